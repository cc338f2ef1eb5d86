// Quantiles of the standard normal and Student t distributions; the numbers come from
// the double kernels of double_kernels.cpp.
#include "kit/double_kernels.hpp"
#include "kit/kit.hpp"

namespace bayes::kit {

namespace {

// The test is negated so that a NaN, for which both comparisons are false, is refused along with 0
// and 1. The result is a float, which the callers rely on when they read float_value().
V require_open_probability(const V& p) {
    if (!(V(0.0) < p && p < V(1.0))) {
        raise_value("a probability strictly between 0 and 1 is required");
    }
    return to_float(p);
}

V pi_value() { return V(3.141592653589793); }

}  // namespace

V half_log_two_pi() { return V(0.9189385332046727); }
V sqrt2_constant() { return V(1.4142135623730951); }

V normal_pdf(const V& x) { return exp(((-V(0.5)) * x) * x - half_log_two_pi()); }

TailPair normal_cdf(const V& x) {
    // Each tail has its own erfc call: at x = 10 the upper tail is about 7.6e-24, which 1 - lower
    // would round to 0.
    V lower = V(0.5) * erfc((-x) / sqrt2_constant());
    V upper = V(0.5) * erfc(x / sqrt2_constant());
    return {lower, upper};
}

V normal_quantile(const V& p_in) {
    V p = require_open_probability(p_in);
    kernels::spend(4);
    double pv = p.float_value();
    return V(kernels::normal_quantile(pv, 1.0 - pv));
}

V student_t_pdf(const V& x, const V& nu) {
    // Works in logarithms because the gamma function itself overflows a double for arguments above
    // about 171. For nu = 1 and x = 0, t3 is about -1.1447 and the result is 1/pi, about 0.3183.
    V t1 = lgamma(V(0.5) * (nu + V(1)));
    V t2 = t1 - lgamma(V(0.5) * nu);
    V t3 = t2 - V(0.5) * log(nu * pi_value());
    V t4 = t3 - (V(0.5) * (nu + V(1))) * log1p((x * x) / nu);
    return exp(t4);
}

TailPair student_t_cdf(const V& x, const V& nu) {
    // z and its complement w are formed separately so that w keeps its accuracy far out.
    V z = nu / (nu + x * x);
    V w = (x * x) / (nu + x * x);
    V I = regularized_incomplete_beta(V(0.5) * nu, V(0.5), z, w).first;
    if (V(0) < x) return {V(1.0) - V(0.5) * I, V(0.5) * I};
    return {V(0.5) * I, V(1.0) - V(0.5) * I};
}

V student_t_quantile(const V& p_in, const V& nu) {
    V p = require_open_probability(p_in);
    kernels::spend(4);
    double pv = p.float_value();
    return V(kernels::student_t_quantile(pv, 1.0 - pv, to_float(nu).float_value()));
}

V normal_central_quantile(const V& c_in) {
    V c = require_open_probability(c_in);
    kernels::spend(4);
    return V(kernels::normal_central_quantile(c.float_value()));
}

V student_t_central_quantile(const V& c_in, const V& nu) {
    V c = require_open_probability(c_in);
    kernels::spend(4);
    return V(kernels::student_t_central_quantile(c.float_value(), to_float(nu).float_value()));
}

}  // namespace bayes::kit
