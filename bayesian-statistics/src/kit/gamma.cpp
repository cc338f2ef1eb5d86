// Regularized incomplete gamma (series below a + 1, continued fraction above) and the
// quantile of the standard Gamma distribution (rate 1).
#include "kit/kit.hpp"
#include "kit/solver.hpp"

namespace bayes::kit {

TailPair regularized_incomplete_gamma(const V& a, const V& x) {
  if (x <= V(0.0)) return {V(0.0), V(1.0)};
  V lp = (a * log(x) - x) - lgamma(a);
  if (x < a + V(1.0)) {
    V ap = a;
    V total = V(1.0) / a;
    V delta = total;
    for (int i = 0; i < 100000; ++i) {
      ap = ap + V(1.0);
      delta = delta * (x / ap);
      total = total + delta;
      if (abs(delta) < abs(total) * V(1e-17)) break;
    }
    V p = total * exp(lp);
    return {p, V(1.0) - p};
  }
  V floor = tiny_constant();
  V b = (x + V(1.0)) - a;
  V c = V(1.0) / floor;
  V d = V(1.0) / b;
  V h = d;
  for (long long i = 1; i < 100000; ++i) {
    V iv(static_cast<double>(i));  // exact as a float; avoids the mixed-kind path
    V an = (-iv) * (iv - a);
    b = b + V(2.0);
    d = an * d + b;
    if (abs(d) < floor) d = floor;
    c = b + an / c;
    if (abs(c) < floor) c = floor;
    d = V(1.0) / d;
    V delta = d * c;
    h = h * delta;
    if (abs(delta - V(1.0)) < V(3e-16)) break;
  }
  V q = exp(lp) * h;
  return {V(1.0) - q, q};
}

V gamma_log_density(const V& x, const V& a) { return ((a - V(1.0)) * log(x) - x) - lgamma(a); }

V gamma_pdf(const V& x, const V& a) {
  if (V(0) < x) return exp(gamma_log_density(x, a));
  return V(0.0);
}

V gamma_quantile(const V& p, const V& a) {
  if (p <= V(0.0)) return V(0.0);
  V hi = vmax(V(1.0), a);
  V lower_tail = regularized_incomplete_gamma(a, hi).first;
  while (lower_tail < p && hi < V(1e300)) {
    hi = hi * V(2.0);
    lower_tail = regularized_incomplete_gamma(a, hi).first;
  }
  return solve_quantile([&](const V& x) { return regularized_incomplete_gamma(a, x); },
                        [&](const V& x) { return gamma_pdf(x, a); }, p, V(0.0), hi, a);
}

}  // namespace bayes::kit
