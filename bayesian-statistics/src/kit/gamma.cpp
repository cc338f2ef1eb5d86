// Regularized incomplete gamma (series below a + 1, continued fraction above) and the
// quantile of the standard Gamma distribution (rate 1); the numbers come from the
// double kernels of double_kernels.cpp.
#include <cmath>
#include <limits>

#include "kit/double_kernels.hpp"
#include "kit/kit.hpp"

namespace bayes::kit {

TailPair regularized_incomplete_gamma(const V& a, const V& x) {
    if (x <= V(0.0)) return {V(0.0), V(1.0)};
    kernels::spend(6);
    kernels::Tails t = kernels::Gamma(to_float(a).float_value()).tails(to_float(x).float_value());
    return {V(t.lower), V(t.upper)};
}

V gamma_log_density(const V& x, const V& a) { return ((a - V(1.0)) * log(x) - x) - lgamma(a); }

V gamma_pdf(const V& x, const V& a) {
    if (V(0) < x) return exp(gamma_log_density(x, a));
    return V(0.0);
}

V gamma_quantile(const V& p, const V& a) {
    if (p <= V(0.0)) return V(0.0);
    double pv = to_float(p).float_value();
    if (std::isnan(pv)) return V(std::numeric_limits<double>::quiet_NaN());
    kernels::spend(4);
    return V(kernels::Gamma(to_float(a).float_value()).quantile(pv, 1.0 - pv));
}

V gamma_upper_quantile(const V& q, const V& a) {
    if (q <= V(0.0)) return V(std::numeric_limits<double>::infinity());
    double qv = to_float(q).float_value();
    if (std::isnan(qv)) return V(std::numeric_limits<double>::quiet_NaN());
    kernels::spend(4);
    return V(kernels::Gamma(to_float(a).float_value()).quantile(1.0 - qv, qv));
}

}  // namespace bayes::kit
