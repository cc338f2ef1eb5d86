// Kullback-Leibler divergences in closed form between two normal and between two beta
// distributions, with the digamma function the beta form needs.
#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"
#include "runtime/builtins.hpp"

namespace bayes {

using namespace kit;

namespace {

V call(const V& fn, std::initializer_list<V> args) {
    std::vector<PyValue> raw;
    for (const V& a : args) raw.push_back(a.py());
    return unwrap(quorin::py_call(fn.py(), raw));
}

}  // namespace

V kl_normal(const V& m_a, const V& s_a, const V& m_b, const V& s_b) {
    V L = log(s_b / s_a);
    V A = s_a * s_a;
    V D = pow(m_a - m_b, V(2));
    V q = (A + D) / ((V(2) * s_b) * s_b);
    return (L + q) - V(0.5);
}

V digamma(V x) {
    V r(0.0);
    while (x < V(10.0)) {
        r = r - V(1.0) / x;
        x = x + V(1.0);
    }
    V f = V(1.0) / (x * x);
    r = r + log(x);
    r = r - V(0.5) / x;
    V h = f * (V(1) / V(132));
    h = V(1) / V(240) - h;
    h = f * h;
    h = V(1) / V(252) - h;
    h = f * h;
    h = V(1) / V(120) - h;
    h = f * h;
    h = V(1) / V(12) - h;
    h = f * h;
    return r - h;
}

namespace {

// The closed form with every lgamma and digamma taken at its argument plus 1, the
// poles' parts gathered in ratios and logarithms: below a shape of 1 the unshifted terms
// grow like 1 / shape and cancel to a few units, losing the digits of the answer.
//   ln Gamma(x) = ln Gamma(x + 1) - ln x,  psi(x) = psi(x + 1) - 1 / x.
V kl_beta_small_shapes(const V& a1, const V& b1, const V& a2, const V& b2) {
    V s1 = a1 + b1;
    V s2 = a2 + b2;
    V one(1.0);
    V poles = ((a2 / a1 + b2 / b1) - one) - s2 / s1;
    V logs = (log(a1 / a2) + log(b1 / b2)) + log(s2 / s1);
    V gammas = ((lgamma(a2 + one) + lgamma(b2 + one)) - lgamma(s2 + one)) -
               ((lgamma(a1 + one) + lgamma(b1 + one)) - lgamma(s1 + one));
    V psis = ((a1 - a2) * digamma(a1 + one) + (b1 - b2) * digamma(b1 + one)) - (s1 - s2) * digamma(s1 + one);
    return ((poles + logs) + gammas) + psis;
}

// The closed form, or, where its squares overflow (means or standard deviations near the
// top of the double range), the same divergence from the ratios to s_b:
// ln(s_b / s_a) + ((s_a / s_b)^2 + ((m_a - m_b) / s_b)^2) / 2 - 1/2.
V kl_normal_in_range(const V& kl, const V& m_a, const V& s_a, const V& m_b, const V& s_b) {
    PyResult plain = guarded([&] { return call(kl, {m_a, s_a, m_b, s_b}); });
    bool overflowed = !plain.ok() && plain.error().kind == quorin::PyErrorKind::Overflow;
    if (!overflowed) {
        V value = unwrap(std::move(plain));
        if (isfinite(value)) return value;
    }
    V L = log(s_b) - log(s_a);
    V r = s_a / s_b;
    V d = m_a / s_b - m_b / s_b;
    V value = (L + (V(0.5) * (r * r) + V(0.5) * (d * d))) - V(0.5);
    if (!isfinite(value)) {
        raise_value(
            "the divergence lies beyond the range of numbers: the means are too far apart for these standard "
            "deviations");
    }
    return value;
}

}  // namespace

PyResult kl_divergence_normal(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V mean1 = d["mean1"], sd1 = d["sd1"], mean2 = d["mean2"], sd2 = d["sd2"];
        V m1 = require_finite(mean1, "mean1");
        V m2 = require_finite(mean2, "mean2");
        V s1 = require_positive(sd1, "sd1");
        V s2 = require_positive(sd2, "sd2");
        V kl(quorin::new_function([](std::span<const PyValue> a) -> PyResult {
            if (a.size() != 4) return PyError::type("kl_normal() takes 4 positional arguments");
            return guarded([&] { return kl_normal(V(a[0]), V(a[1]), V(a[2]), V(a[3])); });
        }));
        V forward = kl_normal_in_range(kl, m1, s1, m2, s2);
        V backward = kl_normal_in_range(kl, m2, s2, m1, s1);
        return V::dict({{"kl_1_to_2", forward}, {"kl_2_to_1", backward}});
    });
}

PyResult kl_divergence_beta(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V alpha1 = d["alpha1"], beta1 = d["beta1"], alpha2 = d["alpha2"], beta2 = d["beta2"];
        V a1 = require_positive(alpha1, "alpha1");
        V b1 = require_positive(beta1, "beta1");
        V a2 = require_positive(alpha2, "alpha2");
        V b2 = require_positive(beta2, "beta2");
        bool small = a1 < V(1.0) || b1 < V(1.0) || a2 < V(1.0) || b2 < V(1.0);
        if (small) return V::dict({{"kl", kl_beta_small_shapes(a1, b1, a2, b2)}});
        V t = log_beta(a2, b2) - log_beta(a1, b1);
        t = t + (a1 - a2) * digamma(a1);
        t = t + (b1 - b2) * digamma(b1);
        V c = ((a2 - a1) + b2) - b1;
        t = t + c * digamma(a1 + b1);
        return V::dict({{"kl", t}});
    });
}

}  // namespace bayes
