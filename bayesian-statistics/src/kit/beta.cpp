// Beta function, regularized incomplete beta (continued fraction by the modified
// Lentz method), and the Beta quantile and density.
#include <limits>

#include "kit/kit.hpp"
#include "kit/solver.hpp"

namespace bayes::kit {

V tiny_constant() { return V(1e-300); }

V log_beta(const V& a, const V& b) {
  V u = lgamma(a);
  V v = lgamma(b);
  return (u + v) - lgamma(a + b);
}

namespace {

// Keeps a Lentz denominator away from zero: below the floor it becomes the positive
// floor, whatever its sign.
void guard(V& v) {
  V tiny = tiny_constant();
  if (abs(v) < tiny) v = tiny;
}

}  // namespace

V incomplete_beta_fraction(const V& a, const V& b, const V& x) {
  V qab = a + b;
  V qap = a + V(1.0);
  V qam = a - V(1.0);
  V c(1.0);
  V d = V(1.0) - (qab * x) / qap;
  guard(d);
  d = V(1.0) / d;
  V h = d;
  for (long long i = 1; i < 100000; ++i) {
    // m and 2m are whole numbers far below 2^53: as floats they give the same results
    // as the ints the runtime would promote, without the mixed-kind path.
    V m(static_cast<double>(i));
    V m2 = V(2.0) * m;
    V aa = ((m * (b - m)) * x) / ((qam + m2) * (a + m2));
    d = V(1.0) + aa * d;
    guard(d);
    c = V(1.0) + aa / c;
    guard(c);
    d = V(1.0) / d;
    h = h * (d * c);
    V numerator = (-(a + m)) * (qab + m);
    aa = (numerator * x) / ((a + m2) * (qap + m2));
    d = V(1.0) + aa * d;
    guard(d);
    c = V(1.0) + aa / c;
    guard(c);
    d = V(1.0) / d;
    V de = d * c;
    h = h * de;
    if (abs(de - V(1.0)) < V(3e-16)) return h;
  }
  raise(quorin::PyError::other("ArithmeticError"));
}

TailPair regularized_incomplete_beta(const V& a, const V& b, const V& x, const V& y_given) {
  V y = y_given.is_none() ? V(1.0) - x : y_given;
  if (x <= V(0.0)) return {V(0.0), V(1.0)};
  if (y <= V(0.0)) return {V(1.0), V(0.0)};
  V ax = a * log(x);
  V by = b * log(y);
  V lf = (ax + by) - log_beta(a, b);
  V switch_point = (a + V(1.0)) / ((a + b) + V(2.0));
  if (x < switch_point) {
    V front = exp(lf);
    V h = incomplete_beta_fraction(a, b, x);
    V lower = (front * h) / a;
    return {lower, V(1.0) - lower};
  }
  // I_x(a, b) = 1 - I_y(b, a): the upper tail is computed directly here. A NaN x lands
  // here too and fails in the fraction.
  V front = exp(lf);
  V h = incomplete_beta_fraction(b, a, y);
  V upper = (front * h) / b;
  return {V(1.0) - upper, upper};
}

V beta_pdf(const V& x, const V& a, const V& b) {
  if (x <= V(0.0) || V(1.0) <= x) {
    if ((x <= V(0.0) && a < V(1)) || (V(1.0) <= x && b < V(1))) {
      return V(std::numeric_limits<double>::infinity());
    }
    if ((x <= V(0.0) && a == V(1)) || (V(1.0) <= x && b == V(1))) return exp(-log_beta(a, b));
    return V(0.0);
  }
  V first = (a - V(1.0)) * log(x);
  V second = (b - V(1.0)) * log1p(-x);
  return exp((first + second) - log_beta(a, b));
}

V beta_quantile(const V& p, const V& a, const V& b) {
  if (p <= V(0.0)) return V(0.0);
  if (V(1.0) <= p) return V(1.0);
  V mean = a / (a + b);
  return solve_quantile([&](const V& x) { return regularized_incomplete_beta(a, b, x); },
                        [&](const V& x) { return beta_pdf(x, a, b); }, p, V(0.0), V(1.0), mean);
}

}  // namespace bayes::kit
