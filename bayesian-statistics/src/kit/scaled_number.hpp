// A double as a mantissa times a power of two with the exponent kept apart, so that products,
// quotients and sums of numbers near the ends of the doubles' range (a square of 1e-310, a
// fourth power of 1e-90) keep their digits until the result is formed.
#pragma once

#include <algorithm>
#include <cmath>

namespace bayes::kit::kernels {

struct ScaledNumber {
    double mantissa;
    long long exponent;

    static ScaledNumber of(double x) {
        if (!std::isfinite(x) || x == 0.0) return {x, 0};
        int e = 0;
        const double m = std::frexp(x, &e);
        return {m, e};
    }
    void normalise() {
        if (!std::isfinite(mantissa) || mantissa == 0.0) return;
        int e = 0;
        mantissa = std::frexp(mantissa, &e);
        exponent += e;
    }
    void multiply(const ScaledNumber& o) {
        mantissa *= o.mantissa;
        exponent += o.exponent;
        normalise();
    }
    void divide(const ScaledNumber& o) {
        mantissa /= o.mantissa;
        exponent -= o.exponent;
        normalise();
    }
    // The nearest double: infinite beyond the largest, 0 below half the smallest.
    double value() const {
        if (!std::isfinite(mantissa) || mantissa == 0.0) return mantissa;
        const long long e = std::clamp<long long>(exponent, -2200, 2200);
        return std::ldexp(mantissa, static_cast<int>(e));
    }
};

inline ScaledNumber operator*(ScaledNumber a, const ScaledNumber& b) {
    a.multiply(b);
    return a;
}

inline ScaledNumber operator/(ScaledNumber a, const ScaledNumber& b) {
    a.divide(b);
    return a;
}

// The sum of finite scaled numbers, each brought to the largest one's power of two (terms more
// than 1100 binary orders below it add nothing a double could hold).
template <class Range>
ScaledNumber scaled_sum(const Range& terms) {
    long long top = 0;
    bool any = false;
    for (const ScaledNumber& t : terms) {
        if (t.mantissa == 0.0) continue;
        top = any ? std::max(top, t.exponent) : t.exponent;
        any = true;
    }
    if (!any) return {0.0, 0};
    double sum = 0.0;
    for (const ScaledNumber& t : terms) {
        if (t.mantissa == 0.0 || t.exponent < top - 1100) continue;
        sum += std::ldexp(t.mantissa, static_cast<int>(t.exponent - top));
    }
    ScaledNumber out{sum, top};
    out.normalise();
    return out;
}

}  // namespace bayes::kit::kernels
