// Gamma priors on Poisson and exponential rates: the conjugate posteriors, the
// negative-binomial predictive count, the MAP rate and the comparison of two rates.
#include <cmath>
#include <optional>
#include <string>

#include "kit/double_double.hpp"
#include "kit/double_kernels.hpp"

#include "procedures/entry.hpp"
#include "procedures/overflow.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

namespace {

// alpha' / beta'^2 and sqrt(alpha') / beta' beside the posterior parameters, the variance as
// (alpha' / beta') / beta' so that no square of a huge rate leaves the range of doubles.
V gamma_posterior_dict(const V& post_shape, const V& post_rate) {
    return V::dict({{"post_shape", post_shape},
                    {"post_rate", post_rate},
                    {"posterior_mean", post_shape / post_rate},
                    {"posterior_variance", (post_shape / post_rate) / post_rate},
                    {"posterior_sd", sqrt(post_shape) / post_rate}});
}

using kernels::DoubleDouble;
using kernels::exact_sum;

constexpr double kEps = 1.1102230246251565e-16;

struct PredictiveCarried {
    double probability, at_most;
};

// The negative-binomial predictive of k events from its terms' ratios
// P(j + 1) / P(j) = (a + j) / ((j + 1)(b + 1)), walked in double-double from
// P(0) = (b / (b + 1))^a: none of the log-gammas of a huge shape, nor a ln(b / (b + 1)) from a
// rounded quotient.
PredictiveCarried gamma_poisson_predictive_carried(double a, double b, long long k) {
    const DoubleDouble b1 = exact_sum(b, 1.0);
    const DoubleDouble log_first = DoubleDouble(a) * kernels::log_ratio_dd(b, b1);
    kernels::RatioWalk walk;
    kernels::ScaledSum total;
    for (long long j = 0;; ++j) {
        kernels::spend(16);
        total.add(walk);
        if (j == k) break;
        const double dj = static_cast<double>(j);
        const DoubleDouble ratio = exact_sum(a, dj) / (DoubleDouble(dj + 1.0) * b1);
        if (std::fabs(ratio.hi) >= 1e-290) {
            walk.step(ratio);
        } else {
            // A tiny shape over a huge rate (7e-256 / 1e107): the ratio in two steps, so that it
            // does not underflow before the walk takes its power of two apart.
            walk.step(exact_sum(a, dj) / DoubleDouble(dj + 1.0));
            walk.step(DoubleDouble(1.0) / b1);
        }
    }
    double at_most = kernels::finite_or_refused(kernels::exp_dd(log_first + total.log()).value());
    return {kernels::finite_or_refused(kernels::exp_dd(log_first + walk.log()).value()), at_most < 1.0 ? at_most : 1.0};
}

// Whether I_x(a, b), the lower tail of Beta(a, b) at x (y = 1 - x), lies below half the
// smallest subnormal, so that it is 0 to every digit: I_x(a, b) = x^a y^b F / (a B(a, b)) with
// F = 2F1(a + b, 1; a + 1; x), whose terms fall at least by the ratio r = x max(1, (a + b) / (a + 1)),
// so F <= 1 / (1 - r). It settles a point many standard deviations from an enormous shape's
// mean, where the continued fraction does not converge.
bool beta_tail_vanishes(double a, double b, double x, double y) {
    const double r = x * std::fmax(1.0, (a + b) / (a + 1.0));
    if (!(r < 1.0) || !(x > 0.0) || !(y > 0.0)) return false;
    const double lx = x < 0.5 ? std::log(x) : std::log1p(-y);
    const double ly = y < 0.5 ? std::log(y) : std::log1p(-x);
    const double bound = ((a * lx + b * ly) - kernels::log_beta(a, b)) - std::log(a) - std::log1p(-r);
    return bound < -746.0;
}

// Both tails of Beta(a, b) at a point x = e^log_x below the normal doubles (two rates hundreds of
// orders of magnitude apart), where x itself is 0 or subnormal: I_x(a, b) = e^L with
//   L = a ln x + b ln(1 - x) - ln(a B(a, b)) + ln F,  F = 2F1(a + b, 1; a + 1; x),
// ln(a B(a, b)) as the rises ln Gamma(1 + a) - (ln Gamma(b + a) - ln Gamma(b)), free of a term of
// size ln(1 / a), and ln(1 - x) + ln F to first order in x, x (a - a b) / (a + 1); the other tail
// is -expm1(L), which keeps a tiny shape's 1e-155 beside 1. Nothing where (a + b) x is not small
// or the bound of L's error exceeds what the two tails may carry.
std::optional<TailPair> tails_below_normal_point(double a, double b, double log_x, double log_x_error) {
    const double x = std::exp(log_x);
    const double r = x * (a / (a + 1.0) + b / (a + 1.0));
    if (!(r <= 1e-8 && b * x <= 1e-8)) return std::nullopt;
    const kernels::Bounded own = kernels::log_gamma_rise(1.0, a), beside = kernels::log_gamma_rise(b, a);
    const double power = a * log_x;
    const double first_order = (x * (a / (a + 1.0))) * (1.0 - b);
    const double value = ((power - own.value) + beside.value) + first_order;
    const double error = own.error + beside.error + a * log_x_error + r * r + (b * x) * x +
                         4.0 * kEps * (std::fabs(power) + std::fabs(own.value) + std::fabs(beside.value) + std::fabs(value));
    if (!(std::isfinite(value) && value <= 0.0 && (error <= 1e-11 * std::fmin(1.0, -value) || error <= 1e-14))) {
        return std::nullopt;
    }
    return TailPair{V(std::exp(value)), V(-std::expm1(value))};
}

// (a1 / b1) / (a2 / b2), the ratio of two posterior means. Where a mean leaves the normal doubles
// (a shape of 1e-200 over a rate of 1e200) the ratio is formed from the four mantissas and the
// sum of their powers of two, so that it is 0 or infinite only where it is itself beyond the doubles.
V rate_ratio(const V& a1, const V& b1, const V& a2, const V& b2) {
    V m1 = a1 / b1, m2 = a2 / b2;
    const double smallest = 2.2250738585072014e-308;
    auto normal = [&](const V& m) { return std::isfinite(m.float_value()) && m.float_value() >= smallest; };
    if (normal(m1) && normal(m2)) return m1 / m2;
    int e[4] = {0, 0, 0, 0};
    const double m[4] = {std::frexp(a1.float_value(), &e[0]), std::frexp(b1.float_value(), &e[1]),
                         std::frexp(a2.float_value(), &e[2]), std::frexp(b2.float_value(), &e[3])};
    return V(std::ldexp((m[0] / m[1]) / (m[2] / m[3]), (e[0] - e[1]) - (e[2] - e[3])));
}
}  // namespace

V gamma_poisson_log_pmf(const V& a, const V& b, const V& j) {
    V t1 = lgamma(a + j) - lgamma(a);
    V t2 = t1 - lgamma(j + V(1));
    V t3 = t2 + a * log(b / (b + V(1)));
    return t3 - j * log(b + V(1));
}

V probability_rate_greater_gamma_body(const V& shape1, const V& rate1, const V& shape2, const V& rate2) {
    V a1 = require_positive(shape1, "shape1");
    V b1 = require_positive(rate1, "rate1");
    V a2 = require_positive(shape2, "shape2");
    V b2 = require_positive(rate2, "rate2");
    // y is formed directly, not as 1 - x, so the small side keeps its accuracy.
    V x = b1 / (b1 + b2);
    V y = b2 / (b1 + b2);
    if (!isfinite(b1 + b2)) {
        // Two rates near the largest double: their sum overflows, that of their halves does not.
        x = (V(0.5) * b1) / (V(0.5) * b1 + V(0.5) * b2);
        y = (V(0.5) * b2) / (V(0.5) * b1 + V(0.5) * b2);
    }
    const double av = a1.float_value(), bv = a2.float_value(), xv = x.float_value(), yv = y.float_value();
    // Both shapes below 1e-250: Beta(a1, a2) is two point masses, a2 / (a1 + a2) at 0 and
    // a1 / (a1 + a2) at 1, to within a1 |ln x| + a2 |ln y| < 1e-246 of itself wherever x lies.
    const bool point_masses = av < 1e-250 && bv < 1e-250;
    // A point below the normal doubles at either end, from the logarithms of the rates.
    std::optional<TailPair> near_end;
    constexpr double kSmallest = 2.2250738585072014e-308;
    if (!point_masses && (xv < kSmallest || yv < kSmallest)) {
        const double r1 = b1.float_value(), r2 = b2.float_value();
        // ln(r / (r + o)) as -ln(1 + o / r) from the larger rate, whose ratio stays in range
        auto log_share = [](double r, double o) {
            return r >= o ? -std::log1p(o / r) : (std::log(r) - std::log(o)) - std::log1p(r / o);
        };
        const double log_x = log_share(r1, r2), log_y = log_share(r2, r1);
        const double log_error = 4.0 * kEps * (std::fabs(std::log(r1)) + std::fabs(std::log(r2)) + 1.0);
        constexpr double kLogSmallest = -708.3964185322641;  // ln of the smallest normal double
        if (log_x < kLogSmallest) {
            near_end = tails_below_normal_point(av, bv, log_x, log_error);
        } else if (log_y < kLogSmallest) {
            if (std::optional<TailPair> mirrored = tails_below_normal_point(bv, av, log_y, log_error)) {
                near_end = TailPair{mirrored->second, mirrored->first};
            }
        }
    }
    auto [lower, upper] = point_masses ? TailPair{a2 / (a1 + a2), a1 / (a1 + a2)}
                          : near_end                             ? *near_end
                          : beta_tail_vanishes(av, bv, xv, yv)   ? TailPair{V(0.0), V(1.0)}
                          : beta_tail_vanishes(bv, av, yv, xv) ? TailPair{V(1.0), V(0.0)}
                                                               : regularized_incomplete_beta(a1, a2, x, y);
    return V::dict({{"prob_1_greater", upper}, {"prob_2_greater", lower}, {"rate_ratio_mean", rate_ratio(a1, b1, a2, b2)}});
}

PyResult gamma_poisson_posterior(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V shape = d["shape"], rate = d["rate"], counts = d["counts"];
        auto [a, b, xs] = require_gamma_poisson_inputs(shape, rate, counts);
        return gamma_posterior_dict(a + fsum(xs), b + len(xs));
    });
}

PyResult gamma_poisson_predictive(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V shape = d["shape"], rate = d["rate"], events = d["events"];
        V a = require_positive(shape, "the shape");
        V b = require_positive(rate, "the rate");
        V k = require_whole_number(events, "the number of events", 0);
        // The cumulative sum keeps one term per count up to k, each three log-gamma values:
        // refuse a count that would stall the job or exhaust memory.
        if (V(kMaxSumTerms) < k) {
            raise_value("the number of events must be at most " + std::to_string(kMaxSumTerms));
        }
        V mean = a / b;
        V variance = (a / b) * (V(1) + V(1) / b);
        {
            // A huge shape makes ln Gamma(a + j) - ln Gamma(a) and a ln(b / (b + 1)) lose
            // their digits (the quotient alone carries a rounding of 1e-16 a): where the
            // terms cannot be held to 1e-11 they come from their ratios instead.
            const double av = a.float_value(), bv = b.float_value(), kv = to_float(k).float_value();
            const double rounding =
                kernels::log_gamma_rounding({exact_sum(av, kv), av, exact_sum(kv, 1.0)}) +
                4.0 * kEps * (av * (1.0 + std::fabs(std::log(bv / (bv + 1.0)))) + kv * std::fabs(std::log(bv + 1.0)));
            if (!(rounding <= 1e-11)) {
                PredictiveCarried c = gamma_poisson_predictive_carried(av, bv, k.as_i64());
                return V::dict({{"probability", V(c.probability)},
                                {"prob_at_most", V(c.at_most)},
                                {"predictive_mean", mean},
                                {"predictive_variance", variance}});
            }
        }
        long long count = (k + V(1)).as_i64();
        std::vector<V> terms;
        terms.reserve(static_cast<size_t>(count));
        for (long long j = 0; j < count; ++j) terms.push_back(exp(gamma_poisson_log_pmf(a, b, V(j))));
        V total = fsum(terms);
        V probability = exp(gamma_poisson_log_pmf(a, b, k));
        V at_most = total < V(1.0) ? total : V(1.0);  // min(1.0, total): a tie gives 1.0
        return V::dict({{"probability", probability},
                        {"prob_at_most", at_most},
                        {"predictive_mean", mean},
                        {"predictive_variance", variance}});
    });
}

PyResult map_gamma_poisson(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V shape = d["shape"], rate = d["rate"], counts = d["counts"];
        auto [a, b, xs] = require_gamma_poisson_inputs(shape, rate, counts);
        V post_shape = a + fsum(xs);
        V post_rate = b + len(xs);
        if (post_shape <= V(1)) {
            raise_value("the posterior mode is at 0 (shape + sum of counts <= 1): no interior MAP");
        }
        return V::dict({{"map", (post_shape - V(1)) / post_rate},
                        {"mle", mean_of_list(xs)},
                        {"posterior_mean", post_shape / post_rate}});
    });
}

PyResult gamma_exponential_posterior(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V shape = d["shape"], rate = d["rate"], times = d["times"];
        V a = require_positive(shape, "the prior shape");
        V b = require_positive(rate, "the prior rate");
        V t = require_number_list(times, "the observed times", V(), 1);
        bool bad = false;
        for (const V& x : t.items()) bad = (x <= V(0)) || bad;  // every time is compared
        if (bad) raise_value("exponential observations must be positive");
        return gamma_posterior_dict(a + len(t), b + fsum(t));
    });
}

PyResult probability_rate_greater_gamma(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V shape1 = d["shape1"], rate1 = d["rate1"], shape2 = d["shape2"], rate2 = d["rate2"];
        return probability_rate_greater_gamma_body(shape1, rate1, shape2, rate2);
    });
}

}  // namespace bayes
