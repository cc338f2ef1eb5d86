// Beta function, regularized incomplete beta (continued fraction by the modified
// Lentz method), and the Beta quantile and density; the numbers come from the double
// kernels of double_kernels.cpp.
#include <cmath>
#include <limits>

#include "kit/double_kernels.hpp"
#include "kit/kit.hpp"

namespace bayes::kit {

V tiny_constant() { return V(1e-300); }

V log_beta(const V& a, const V& b) {
    kernels::spend(3);
    return V(kernels::log_beta(to_float(a).float_value(), to_float(b).float_value()));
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
    // The units are those of the step-by-step evaluation: 15 before the fraction (14 with
    // a given complement), 3 after it; the fraction charges its own.
    V y = y_given.is_none() ? V(1.0) - x : y_given;
    if (x <= V(0.0)) return {V(0.0), V(1.0)};
    if (y <= V(0.0)) return {V(1.0), V(0.0)};
    kernels::spend(15);
    kernels::Beta beta(to_float(a).float_value(), to_float(b).float_value());
    kernels::Tails t = beta.tails(to_float(x).float_value(), to_float(y).float_value());
    return {V(t.lower), V(t.upper)};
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
    double pv = to_float(p).float_value();
    if (std::isnan(pv)) return V(1.0);
    kernels::spend(4);
    return V(kernels::Beta(to_float(a).float_value(), to_float(b).float_value()).quantile(pv, 1.0 - pv));
}

V beta_upper_quantile(const V& q, const V& a, const V& b) {
    if (q <= V(0.0)) return V(1.0);
    if (V(1.0) <= q) return V(0.0);
    double qv = to_float(q).float_value();
    kernels::spend(4);
    return V(kernels::Beta(to_float(a).float_value(), to_float(b).float_value()).quantile(1.0 - qv, qv));
}

}  // namespace bayes::kit
