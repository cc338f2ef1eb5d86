// Helpers shared by the decision procedures: validating a decision table with its state
// probabilities, expected values per action, and the index of the best value.
#include "kit/kit.hpp"

namespace bayes::kit {

std::pair<V, V> check_decision_table(const V& matrix, const V& probabilities,
                                     std::string_view description) {
  // The table is validated first: a bad table is reported even when the probabilities are bad too.
  V rows = require_matrix(matrix, description, V(), V());
  V states = len(rows[V(0)]);
  V probs = require_probability_vector(probabilities, "the state probabilities", states);
  return {rows, probs};
}

V expected_value_per_action(const V& rows, const V& probabilities) {
  std::vector<V> probs = probabilities.items();
  std::vector<V> out;
  for (const V& row : rows.items()) {
    std::vector<V> entries = row.items();
    size_t n = entries.size() < probs.size() ? entries.size() : probs.size();
    std::vector<V> products;
    products.reserve(n);
    for (size_t i = 0; i < n; ++i) products.push_back(entries[i] * probs[i]);
    out.push_back(fsum(products));
  }
  return V::list(std::move(out));
}

V index_of_best(const V& values, const V& sign) {
  long long n = len(values).as_i64();
  if (n == 0) raise(quorin::PyError::value("max() arg is an empty sequence"));
  // The first index is held; a later one replaces it only when its key is strictly
  // greater, so ties go to the lower index and a NaN key neither wins nor loses.
  long long best = 0;
  V best_key = sign * values[V(0)];
  for (long long i = 1; i < n; ++i) {
    V key = sign * values[V(i)];
    if (best_key < key) {
      best = i;
      best_key = key;
    }
  }
  return V(best);
}

std::vector<V> range_list(long long start, long long stop, long long step) {
  std::vector<V> out;
  if (step > 0) {
    for (long long i = start; i < stop; i += step) out.emplace_back(i);
  } else if (step < 0) {
    for (long long i = start; i > stop; i += step) out.emplace_back(i);
  }
  return out;
}

}  // namespace bayes::kit
