// The kit's one root finder: a safeguarded Newton iteration with bisection as its
// fallback, inverting a distribution given its tails and density.
#pragma once

#include <limits>

#include "kit/v.hpp"

namespace bayes::kit {

// Finds x with P(X <= x) = p inside the bracket (lo, hi); hi may be infinite.
// `tails(x)` gives the tail pair (lower, upper) as a std::pair<V, V>, `density(x)` a V.
// The lower tail is used for p <= 0.5 and the upper one above, so that a small tail
// keeps its relative accuracy. Reaching the iteration limit is not an error: the last
// candidate is returned.
template <class Tails, class Density>
V solve_quantile(Tails&& tails, Density&& density, const V& p, V lo, V hi, const V& x0) {
    const bool lower = p <= V(0.5);
    const V target = lower ? p : V(1.0) - p;
    auto objective = [&](const V& x) -> V {
        auto pair = tails(x);
        return lower ? pair.first - target : target - pair.second;
    };

    V x;
    if (lo < x0 && x0 < hi) {
        x = x0;
    } else if (isfinite(hi)) {
        x = V(0.5) * (lo + hi);
    } else {
        x = lo + V(1.0);
    }
    for (int iteration = 0; iteration < 400; ++iteration) {
        V fx = objective(x);
        if (fx == V(0.0)) return x;
        if (V(0.0) < fx) {
            hi = x;
        } else {
            lo = x;  // a NaN objective moves the lower end
        }
        V d = density(x);
        V xn;
        if (V(0.0) < d && isfinite(d)) {
            xn = x - fx / d;
        } else {
            xn = V(std::numeric_limits<double>::quiet_NaN());
        }
        if (!(lo < xn && xn < hi)) {
            // No usable Newton step: split a finite bracket, push an open one outward.
            if (isfinite(hi)) {
                xn = V(0.5) * (lo + hi);
            } else {
                xn = vmax(V(2.0) * x, x + V(1.0));
            }
        }
        if (abs(xn - x) <= V(2e-16) * abs(x) || xn == lo || xn == hi) return xn;
        x = xn;
    }
    return x;
}

}  // namespace bayes::kit
