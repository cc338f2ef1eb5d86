// The kit on plain runtime values: failures come back as values, and the
// distributions are handed around as callable values of the runtime.
#include <string>

#include "kit/kit.hpp"
#include "kit/solver.hpp"

namespace bayes {

namespace {

std::string text(const PyValue& description) { return quorin::py_str(description); }

V tuple_of(const TailPair& pair) { return V::tuple({pair.first, pair.second}); }

// A callable value of one argument; a missing argument reads as None.
template <class F>
V callable(F f) {
  return V(quorin::new_function([f](std::span<const PyValue> args) -> PyResult {
    V x = args.empty() ? V() : V(args[0]);
    return guarded([&] { return f(x); });
  }));
}

V call(const V& fn, const V& x) {
  if (!fn.py().is(quorin::PyTag::Function)) raise(PyError::type("object is not callable"));
  PyValue arg = x.py();
  return unwrap(fn.py().function()(std::span<const PyValue>(&arg, 1)));
}

}  // namespace

namespace kit {

V bisection_solve(const V& tails, const V& density, const V& p, const V& lo, const V& hi,
                  const V& x0) {
  auto tail_pair = [&](const V& x) -> TailPair {
    std::vector<V> items = call(tails, x).items();
    if (items.size() != 2) raise(PyError::value("unpack"));
    return {items[0], items[1]};
  };
  return solve_quantile(tail_pair, [&](const V& x) { return call(density, x); }, p, lo, hi, x0);
}

V beta_cdf_closure(const V& a, const V& b) {
  return callable([a, b](const V& x) { return tuple_of(regularized_incomplete_beta(a, b, x)); });
}
V beta_pdf_closure(const V& a, const V& b) {
  return callable([a, b](const V& x) { return beta_pdf(x, a, b); });
}
V gamma_cdf_closure(const V& a) {
  return callable([a](const V& x) { return tuple_of(regularized_incomplete_gamma(a, x)); });
}
V gamma_pdf_closure(const V& a) {
  return callable([a](const V& x) { return gamma_pdf(x, a); });
}
V normal_cdf_closure() {
  return callable([](const V& x) { return tuple_of(normal_cdf(x)); });
}
V normal_pdf_closure() {
  return callable([](const V& x) { return normal_pdf(x); });
}
V student_t_cdf_closure(const V& nu) {
  return callable([nu](const V& x) { return tuple_of(student_t_cdf(x, nu)); });
}
V student_t_pdf_closure(const V& nu) {
  return callable([nu](const V& x) { return student_t_pdf(x, nu); });
}

}  // namespace kit

PyResult clean_result(PyValue x) {
  return guarded([&] { return kit::clean_result(V(std::move(x))); });
}
PyResult mean_of_list(PyValue values) {
  return guarded([&] { return kit::mean_of_list(V(std::move(values))); });
}
PyResult require_finite(PyValue x, PyValue description) {
  return guarded([&] { return kit::require_finite(V(std::move(x)), text(description)); });
}
PyResult require_positive(PyValue x, PyValue description) {
  return guarded([&] { return kit::require_positive(V(std::move(x)), text(description)); });
}
PyResult require_whole_number(PyValue x, PyValue description, PyValue minimum) {
  return guarded([&] {
    return kit::require_whole_number(V(std::move(x)), text(description),
                                     static_cast<int>(V(minimum).as_i64()));
  });
}
PyResult require_probability(PyValue x, PyValue description, PyValue strict) {
  return guarded([&] {
    return kit::require_probability(V(std::move(x)), text(description), quorin::py_truthy(strict));
  });
}
PyResult credibility_level(PyValue level) {
  return guarded([&] { return kit::credibility_level(V(std::move(level))); });
}
PyResult require_successes_trials(PyValue alpha, PyValue beta, PyValue successes, PyValue trials) {
  return guarded([&] {
    auto r = kit::require_successes_trials(V(alpha), V(beta), V(successes), V(trials));
    return V::tuple({r.alpha, r.beta, r.successes, r.trials});
  });
}
PyResult require_number_list(PyValue values, PyValue description, PyValue expected,
                             PyValue minimum) {
  return guarded([&] {
    return kit::require_number_list(V(values), text(description), V(expected),
                                    static_cast<int>(V(minimum).as_i64()));
  });
}
PyResult require_probability_vector(PyValue values, PyValue description, PyValue expected) {
  return guarded(
      [&] { return kit::require_probability_vector(V(values), text(description), V(expected)); });
}
PyResult require_matrix(PyValue rows, PyValue description, PyValue row_count,
                        PyValue column_count) {
  return guarded([&] {
    return kit::require_matrix(V(rows), text(description), V(row_count), V(column_count));
  });
}
PyResult bisection_solve(PyValue tails, PyValue density, PyValue p, PyValue lo, PyValue hi,
                         PyValue x0) {
  return guarded(
      [&] { return kit::bisection_solve(V(tails), V(density), V(p), V(lo), V(hi), V(x0)); });
}
PyResult tiny_constant() { return kit::tiny_constant().py(); }
PyResult log_beta(PyValue a, PyValue b) {
  return guarded([&] { return kit::log_beta(V(a), V(b)); });
}
PyResult regularized_incomplete_beta(PyValue a, PyValue b, PyValue x, PyValue y) {
  return guarded([&] { return tuple_of(kit::regularized_incomplete_beta(V(a), V(b), V(x), V(y))); });
}
PyResult incomplete_beta_fraction(PyValue a, PyValue b, PyValue x) {
  return guarded([&] { return kit::incomplete_beta_fraction(V(a), V(b), V(x)); });
}
PyResult beta_quantile(PyValue p, PyValue a, PyValue b) {
  return guarded([&] { return kit::beta_quantile(V(p), V(a), V(b)); });
}
PyResult log_sum_exp(PyValue values, PyValue weights) {
  return guarded([&] { return kit::log_sum_exp(V(values), V(weights)); });
}
PyResult regularized_incomplete_gamma(PyValue a, PyValue x) {
  return guarded([&] { return tuple_of(kit::regularized_incomplete_gamma(V(a), V(x))); });
}
PyResult gamma_log_density(PyValue x, PyValue a) {
  return guarded([&] { return kit::gamma_log_density(V(x), V(a)); });
}
PyResult gamma_quantile(PyValue p, PyValue a) {
  return guarded([&] { return kit::gamma_quantile(V(p), V(a)); });
}
PyResult normal_quantile(PyValue p) {
  return guarded([&] { return kit::normal_quantile(V(p)); });
}
PyResult sqrt2_constant() { return kit::sqrt2_constant().py(); }
PyResult student_t_quantile(PyValue p, PyValue nu) {
  return guarded([&] { return kit::student_t_quantile(V(p), V(nu)); });
}
PyResult check_decision_table(PyValue matrix, PyValue probabilities, PyValue description) {
  return guarded([&] {
    auto [rows, probs] = kit::check_decision_table(V(matrix), V(probabilities), text(description));
    return V::tuple({rows, probs});
  });
}
PyResult expected_value_per_action(PyValue rows, PyValue probabilities) {
  return guarded([&] { return kit::expected_value_per_action(V(rows), V(probabilities)); });
}
PyResult index_of_best(PyValue values, PyValue sign) {
  return guarded([&] { return kit::index_of_best(V(values), V(sign)); });
}
std::vector<PyValue> range_list(long long start, long long stop, long long step) {
  std::vector<PyValue> out;
  for (V& v : kit::range_list(start, stop, step)) out.push_back(std::move(v).py());
  return out;
}

}  // namespace bayes
