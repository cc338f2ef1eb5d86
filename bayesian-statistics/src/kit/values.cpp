// The kit on plain runtime values: failures come back as values, and the
// distributions are handed around as callable values of the runtime.
#include "kit/kit.hpp"
#include "kit/solver.hpp"

namespace bayes {

namespace {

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

V bisection_solve(const V& tails, const V& density, const V& p, const V& lo, const V& hi, const V& x0) {
    auto tail_pair = [&](const V& x) -> TailPair {
        std::vector<V> items = call(tails, x).items();
        if (items.size() != 2) raise(PyError::value("unpack"));
        return {items[0], items[1]};
    };
    return solve_quantile(
        tail_pair, [&](const V& x) { return call(density, x); }, p, lo, hi, x0);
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

}  // namespace bayes
