// Helpers shared by the decision procedures: validating a decision table with its state
// probabilities, expected values per action, and the index of the best value.
#include "kit/kit.hpp"
#include "runtime/builtins.hpp"

namespace bayes::kit {

std::pair<V, V> check_decision_table(const V& matrix, const V& probabilities, std::string_view description) {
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
    V indices = V::list(range_list(0, n, 1));
    // The key of an index is sign * values[i]; the runtime's max keeps the first index
    // on a tie, and a NaN key neither replaces the held index nor is replaced.
    V key(quorin::new_function([sign, values](std::span<const PyValue> args) -> PyResult {
        V i = args.empty() ? V() : V(args[0]);
        return guarded([&] { return sign * values[i]; });
    }));
    return unwrap(quorin::max_with_key(indices.py(), key.py()));
}

std::vector<V> range_list(long long start, long long stop, long long step) {
    std::vector<V> out;
    long long i = start;
    // Stops before a step would leave the 64-bit range as well as at `stop`.
    while (step > 0 ? i < stop : step < 0 && i > stop) {
        out.emplace_back(i);
        if (__builtin_add_overflow(i, step, &i)) break;
    }
    return out;
}

}  // namespace bayes::kit
