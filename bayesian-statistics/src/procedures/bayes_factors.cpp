// Bayes factors and model comparison: binomial data against simple and point-null
// hypotheses, a normal mean by the Savage-Dickey ratio, and posterior probabilities from
// a Bayes factor or from log evidences.
//
// The factors are computed as logarithms and exponentiated last. A factor beyond the
// largest double is reported as positive infinity beside its exact base-10 logarithm,
// and the posterior probability keeps its exact value.
#include <cmath>
#include <optional>

#include "kit/double_double.hpp"
#include "kit/double_kernels.hpp"
#include "kit/scaled_number.hpp"
#include "procedures/entry.hpp"
#include "procedures/overflow.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

namespace {

struct Counts {
    V successes, trials;
};

Counts require_binomial_counts(const V& successes, const V& trials) {
    V n = require_whole_number(trials, "the number of trials", 1);
    V k = require_whole_number(successes, "the number of successes", 0);
    if (n < k) raise_value("successes cannot exceed trials");
    return {k, n};
}

V log10_of(const V& natural_log) { return natural_log / log(V(10)); }

using kernels::DoubleDouble;
using kernels::exact_difference;
using kernels::exact_sum;

constexpr double kEps = 1.1102230246251565e-16;

// What an expanded log factor or evidence may carry: beyond the exponentials' range (|L| > 745,
// where e^L and the posterior are 0, 1 or infinite whatever its last digits) 1e-11 of itself.
double expanded_log_tolerance(double log_value) {
    return std::fabs(log_value) > 745.0 ? 1e-11 * std::fabs(log_value) : kernels::log_result_tolerance(log_value);
}

// Whether a logarithm computed in doubles with this bound of its error is good to 1e-11.
bool held_in_doubles(double log_value, double rounding) { return rounding <= kernels::log_result_tolerance(log_value); }

// k ln(p1 / p0) + (n - k) ln((1 - p1) / (1 - p0)) in double-double, each ratio's logarithm
// formed as ln(1 + (p1 - p0) / p0) where the two are close. Past |L| = 745 the factor and the
// posterior are 0, 1 or infinite whatever L's last digits, and L is good to 1e-11 of its size.
double simple_log_factor_carried(const DoubleDouble& k, const DoubleDouble& f, double p0, double p1) {
    kernels::CancellingSum sum;
    auto add_log_ratio = [&](const DoubleDouble& count, const DoubleDouble& x, const DoubleDouble& y) {
        DoubleDouble u = (x - y) / y;
        if (std::fabs(u.hi) <= 0.5) {
            sum.add(count * kernels::log1p_dd(u));
        } else {
            sum.add(count * kernels::log_dd(x));
            sum.add(-(count * kernels::log_dd(y)));
        }
    };
    add_log_ratio(k, p1, p0);
    add_log_ratio(f, exact_difference(1.0, p1), exact_difference(1.0, p0));
    return kernels::settled_log(sum, expanded_log_tolerance(sum.total().hi));
}

// The same from the log-betas, whose large terms cancel analytically (with a shape of 1e300
// the log-gammas are of size 7e302); nothing where its bound of error exceeds what the result
// may carry.
std::optional<double> point_null_log_factor_from_log_betas(double a, double b, const DoubleDouble& k,
                                                           const DoubleDouble& f, double p0) {
    const kernels::Bounded posterior = kernels::log_beta_bounded(DoubleDouble(a) + k, DoubleDouble(b) + f);
    const kernels::Bounded prior = kernels::log_beta_bounded(a, b);
    const double null_successes = k.value() * std::log(p0), null_failures = f.value() * std::log1p(-p0);
    const double value = ((posterior.value - prior.value) - null_successes) - null_failures;
    const double error = posterior.error + prior.error +
                         2.0 * kEps *
                             (std::fabs(posterior.value) + std::fabs(prior.value) + std::fabs(null_successes) +
                              std::fabs(null_failures));
    if (!(std::isfinite(value) && error <= expanded_log_tolerance(value))) return std::nullopt;
    return value;
}

// The same from Stirling's series, where the log-gammas' terms of size (shape + count) ln(shape
// + count) cancel analytically, leaving terms of the size of the result: for two huge shapes
// (s = a + b, delta = a - s p0)
//   L = k ln(1 + delta / (s p0)) + (n - k) ln(1 - delta / (s (1 - p0))) + D(a, k) + D(b, n - k) - D(s, n),
// and for two large counts (delta = k - n p0)
//   L = (a - 1/2) ln k + (b - 1/2) ln(n - k) - (s - 1/2) ln n + ln(2 pi) / 2 - ln B(a, b)
//       + n p0 phi(delta / (n p0)) + n (1 - p0) phi(-delta / (n (1 - p0))) + D(k, a) + D(n - k, b)
//       - D(n, s) + S(k) + S(n - k) - S(n),
// with D(x, h) = ln Gamma(x + h) - ln Gamma(x) - h ln x, phi(u) = (1 + u) ln(1 + u) - u and S
// Stirling's correction. A prior of Beta(1e14, 1e14) on 5 successes in 10 gives -2.5e-14 so,
// where the log-gammas of size 3e15 leave nothing of it even in 31 digits. Nothing where
// neither form's bound of error is within what the result may carry.
std::optional<double> point_null_log_factor_expanded(double a, double b, const DoubleDouble& k, const DoubleDouble& n,
                                                     const DoubleDouble& f, double p0) {
    const DoubleDouble q = exact_difference(1.0, p0);
    std::optional<double> best;
    double best_error = 0.0;
    auto consider = [&](double value, double error) {
        if (std::isfinite(value) && error <= expanded_log_tolerance(value) && (!best || error < best_error)) {
            best = value;
            best_error = error;
        }
    };
    const double kv = k.hi, fv = f.hi, nv = n.hi;
    // the counts as doubles: their own rounding past 2^53 moves each term by its slope
    const double count_rounding = std::fabs(k.lo) + std::fabs(f.lo) + std::fabs(n.lo);
    if (std::min(a, b) >= 10.0) {
        const DoubleDouble s = exact_sum(a, b);
        const DoubleDouble sp = s * DoubleDouble(p0), sq = s * q;
        const double delta = (DoubleDouble(a) - sp).value();
        const double t1 = kv * std::log1p(delta / sp.value());
        const double t2 = fv * std::log1p(-delta / sq.value());
        const kernels::Bounded d1 = kernels::log_gamma_rise_remainder(a, kv);
        const kernels::Bounded d2 = kernels::log_gamma_rise_remainder(b, fv);
        const kernels::Bounded d3 = kernels::log_gamma_rise_remainder(s.hi, nv);
        const double value = (t1 + t2) + ((d1.value + d2.value) - d3.value);
        const double slope = std::fabs(std::log1p(nv / s.hi)) + std::fabs(std::log1p(delta / sp.value())) +
                             std::fabs(std::log1p(-delta / sq.value()));
        const double error = 4.0 * kEps * (std::fabs(t1) + std::fabs(t2) + std::fabs(value)) + d1.error + d2.error +
                             d3.error + count_rounding * slope + std::fabs(s.lo) * (nv / s.hi) * (nv / s.hi);
        consider(value, error);
    }
    if (kv >= 10.0 && fv >= 10.0) {
        const DoubleDouble np = n * DoubleDouble(p0), nq = n * q;
        const double delta = (k - np).value();
        const double u0 = delta / np.value(), u1 = -delta / nq.value();
        const double spread =
            np.value() * kernels::one_plus_log_minus(u0) + nq.value() * kernels::one_plus_log_minus(u1);
        const double s = a + b;
        const double logs = ((a - 0.5) * std::log(kv) + (b - 0.5) * std::log(fv)) - (s - 0.5) * std::log(nv);
        const double prior = kernels::log_beta(a, b);
        const kernels::Bounded d1 = kernels::log_gamma_rise_remainder(kv, a);
        const kernels::Bounded d2 = kernels::log_gamma_rise_remainder(fv, b);
        const kernels::Bounded d3 = kernels::log_gamma_rise_remainder(nv, s);
        const double corrections =
            (kernels::stirling_correction(kv) + kernels::stirling_correction(fv)) - kernels::stirling_correction(nv);
        const double value =
            ((logs + 0.9189385332046727) - prior) + spread + ((d1.value + d2.value) - d3.value) + corrections;
        const double error =
            4.0 * kEps *
                (std::fabs((a - 0.5) * std::log(kv)) + std::fabs((b - 0.5) * std::log(fv)) +
                 std::fabs((s - 0.5) * std::log(nv)) + std::fabs(prior) + std::fabs(spread) + std::fabs(value) + 1.0) +
            d1.error + d2.error + d3.error + count_rounding * (std::fabs(u0) + std::fabs(u1) + s / kv);
        consider(value, error);
    }
    // One count small beside a huge other (3 successes in 1e18 trials): with the small count c of
    // shape g and probability r, the large count m of shape e and probability 1 - r,
    //   L = ln Gamma(g + c) - ln B(g, e) - (g + c) ln(e + m) - D(e + m, g + c) - c ln r - m ln(1 - r),
    // where ln Gamma(g + c) - ln B(g, e) = (ln Gamma(g + c) - ln Gamma(g)) + (ln Gamma(e + g) -
    // ln Gamma(e)), and the second rise with g ln(e + m) is D(e, g) - g ln(1 + m / e) for e >= 10:
    // no term of size ln(1 / g) for a tiny g, nor of size e ln e for a huge e.
    auto lopsided = [&](double g, double c, double c_lo, double e, double m, double m_lo, double log_r,
                        double log_1mr) {
        // (a small count's shape past the other side's size leaves terms of its own size to cancel)
        if (!(e + m >= 10.0 && g + c >= 0.0 && g <= e + m)) return;
        const kernels::Bounded rise = kernels::log_gamma_rise(g, c);
        const kernels::ShiftedRise shape = kernels::log_gamma_rise_shifted(e, g, m);
        const double spread = c * std::log(e + m);
        const kernels::Bounded d = kernels::log_gamma_rise_remainder(e + m, g + c);
        const double null_small = c * log_r, null_large = m * log_1mr;
        const double value = (((rise.value + shape.value) - spread) - d.value) - (null_small + null_large);
        const double error =
            4.0 * kEps *
                (std::fabs(rise.value) + shape.size + std::fabs(spread) + std::fabs(null_small) +
                 std::fabs(null_large) + std::fabs(value)) +
            rise.error + shape.error + d.error + std::fabs(c_lo) * (std::fabs(log_r) + std::log(e + m) + 1.0) +
            std::fabs(m_lo) * (std::fabs(log_1mr) + (g + c) / (e + m));
        consider(value, error);
    };
    if (kv < 10.0 && fv >= 10.0) lopsided(a, kv, k.lo, b, fv, f.lo, std::log(p0), std::log1p(-p0));
    if (fv < 10.0 && kv >= 10.0) lopsided(b, fv, f.lo, a, kv, k.lo, std::log1p(-p0), std::log(p0));
    return best;
}

// ln B(a + k, b + n - k) - ln B(a, b) - k ln p0 - (n - k) ln(1 - p0), every argument exact and
// every term in double-double; from the expansions or the log-betas where only they hold it.
double point_null_log_factor_carried(double a, double b, const DoubleDouble& k, const DoubleDouble& n,
                                     const DoubleDouble& f, double p0) {
    kernels::CancellingSum sum;
    const DoubleDouble ab = exact_sum(a, b);
    sum.add_log_gamma(DoubleDouble(a) + k);
    sum.add_log_gamma(DoubleDouble(b) + f);
    sum.add_log_gamma(ab + n, -1.0);
    sum.add_log_gamma(a, -1.0);
    sum.add_log_gamma(b, -1.0);
    sum.add_log_gamma(ab);
    sum.add(-(k * kernels::log_dd(p0)));
    sum.add(-(f * kernels::log_dd(exact_difference(1.0, p0))));
    const double allowed = expanded_log_tolerance(sum.total().hi);
    if (!(std::isfinite(sum.total().value()) && sum.error_bound() <= allowed)) {
        if (std::optional<double> expanded = point_null_log_factor_expanded(a, b, k, n, f, p0)) return *expanded;
    }
    return kernels::settled_log(sum, allowed, point_null_log_factor_from_log_betas(a, b, k, f, p0));
}

// ln BF01 of the normal mean in the form that keeps its digits when the factor is within a
// hair of 1: with r = n tau^2 / sigma^2 and z^2 = n (xbar - mu0)^2 / sigma^2,
// ln BF01 = ln(1 + r) / 2 - z^2 r / (2 (1 + r)), both taken as mantissas and powers of two so
// that neither square leaves the doubles. Far from r = 1 the limits: for r below 2^-60,
// r (1 - z^2) / 2 (a vague sigma or a prior sd of 1e-310 gives a factor of 1 to the last bit,
// and its logarithm of the size of r); above 2^60, (ln r - z^2) / 2. Refused where the terms
// cancel (past |ln BF| = 745 the factor is 0 or infinite whatever the logarithm's last digits).
double normal_log_factor_closed(double mean, double n, double sigma, double mu0, double tau) {
    using kernels::ScaledNumber;
    const ScaledNumber sd = ScaledNumber::of(sigma), count = ScaledNumber::of(n);
    const ScaledNumber ratio = ScaledNumber::of(tau) / sd;
    const ScaledNumber r = count * ratio * ratio;
    double shift = mean - mu0;
    int halved = 0;
    if (!std::isfinite(shift)) {
        shift = 0.5 * mean - 0.5 * mu0;
        halved = 1;
    }
    ScaledNumber z2{0.0, 0};
    if (shift != 0.0) {
        ScaledNumber d = ScaledNumber::of(std::fabs(shift)) / sd;
        d.exponent += halved;
        z2 = count * d * d;
    }
    auto refuse_unless_held = [](double terms, double value) {
        kernels::finite_or_refused(value);
        if (!(8.0 * kEps * terms <= expanded_log_tolerance(value))) raise_value(kCancellationMessage);
    };
    if (r.exponent <= -60) {
        // ln(1 + r) = r - r^2/2 and r / (1 + r) = r - r^2 to far below a part in 1e16 of r.
        if (z2.exponent > 60) return -0.5 * (r * z2).value();
        const double z = z2.value(), rv = r.value();
        const double inner = (1.0 - z) + rv * (z - 0.5);
        // (the result is r times inner: inner must hold its digits relative to itself)
        if (!(8.0 * kEps * (1.0 + z) <= 1e-11 * std::fabs(inner))) raise_value(kCancellationMessage);
        ScaledNumber half = r * ScaledNumber::of(std::fabs(inner));
        half.exponent -= 1;
        return std::copysign(half.value(), inner);
    }
    if (r.exponent >= 60) {
        const double log_r = std::log(r.mantissa) + static_cast<double>(r.exponent) * 0.6931471805599453;
        const double spread = z2.value() * (1.0 - 1.0 / r.value());
        const double value = 0.5 * (log_r - spread);
        refuse_unless_held(0.5 * (log_r + spread), value);
        return value;
    }
    const double rv = r.value();
    const double cost = 0.5 * std::log1p(rv);
    const double gain = 0.5 * (z2 * ScaledNumber::of(rv / (1.0 + rv))).value();
    const double value = cost - gain;
    refuse_unless_held(gain + cost, value);
    return value;
}

}  // namespace

V bayes_factor_binomial_simple_body(const V& successes, const V& trials, const V& p0_in, const V& p1_in) {
    auto [k, n] = require_binomial_counts(successes, trials);
    V p0 = require_probability(p0_in, "p0", true);
    V p1 = require_probability(p1_in, "p1", true);
    V success_term = k * (log(p1) - log(p0));
    V failures = n - k;
    V L = success_term + failures * (log1p(-p1) - log1p(-p0));
    {
        const double kv = to_float(k).float_value(), fv = to_float(failures).float_value();
        const double p0v = p0.float_value(), p1v = p1.float_value();
        const double rounding = 4.0 * kEps *
                                (kv * (std::fabs(std::log(p1v)) + std::fabs(std::log(p0v))) +
                                 fv * (std::fabs(std::log1p(-p1v)) + std::fabs(std::log1p(-p0v))));
        if (!held_in_doubles(L.float_value(), rounding)) {
            L = V(simple_log_factor_carried(whole_dd(k), whole_dd(failures), p0v, p1v));
        }
    }
    return V::dict({{"bf10", exp_or_infinity(L)}, {"log10_bf10", log10_of(L)}, {"posterior_h1", logistic(L)}});
}

V bayes_factor_point_null_binomial_body(const V& successes, const V& trials, const V& p0_in, const V& alpha,
                                        const V& beta) {
    auto [k, n] = require_binomial_counts(successes, trials);
    V p0 = require_probability(p0_in, "p0", true);
    V a = require_positive(alpha.is_none() ? V(1.0) : alpha, "alpha");
    V b = require_positive(beta.is_none() ? V(1.0) : beta, "beta");
    V M = log_beta(plus_whole(a, k), plus_whole(b, n - k)) - log_beta(a, b);
    V L = (M - k * log(p0)) - (n - k) * log1p(-p0);
    {
        const double av = to_float(a).float_value(), bv = to_float(b).float_value();
        const double p = p0.float_value();
        const DoubleDouble kd = whole_dd(k), nd = whole_dd(n), f = whole_dd(n - k);
        const DoubleDouble ab = exact_sum(av, bv);
        const double rounding =
            kernels::log_gamma_rounding({DoubleDouble(av) + kd, DoubleDouble(bv) + f, ab + nd, av, bv, ab}) +
            4.0 * kEps * (kd.hi * std::fabs(std::log(p)) + f.hi * std::fabs(std::log1p(-p)));
        if (!held_in_doubles(L.float_value(), rounding)) {
            L = V(naming_the_inputs(kit::kCountsCancelMessage,
                                    [&] { return point_null_log_factor_carried(av, bv, kd, nd, f, p); }));
        }
    }
    return V::dict({{"bf10", exp_or_infinity(L)},
                    {"bf01", exp_or_infinity(-L)},
                    {"log10_bf10", log10_of(L)},
                    {"posterior_h1", logistic(L)}});
}

V bayes_factor_normal_mean_body(const V& sample_mean, const V& n_in, const V& sigma_in, const V& mu0_in,
                                const V& prior_sd) {
    V mean = require_finite(sample_mean, "the sample mean");
    V n = require_whole_number(n_in, "the sample size", 1);
    V sigma = require_positive(sigma_in, "sigma");
    V mu0 = require_finite(mu0_in, "mu0");
    V tau = require_positive(prior_sd, "the prior standard deviation");
    auto answer = [](const V& l01) {
        return V::dict({{"bf10", exp_or_infinity(-l01)},
                        {"bf01", exp_or_infinity(l01)},
                        {"log10_bf10", (-l01) / log(V(10))},
                        {"posterior_h1", logistic(-l01)}});
    };
    auto closed = [&] {
        const double l01 = normal_log_factor_closed(mean.float_value(), to_float(n).float_value(), sigma.float_value(),
                                                    mu0.float_value(), tau.float_value());
        return V(kernels::finite_or_refused(l01));
    };
    // Squares of sigma or tau, or precisions, outside the doubles (a prior sd of 1e-310, a sigma
    // of 1e200) leave the Savage-Dickey ratio without the answer the closed form still has.
    {
        const double s = tau.float_value(), g = sigma.float_value(), nd = to_float(n).float_value();
        const double p0 = 1.0 / (s * s), p1 = nd / (g * g);
        auto normal = [](double x) { return std::isfinite(x) && x >= 2.2250738585072014e-308; };
        if (!normal(s * s) || !normal(g * g) || !normal(p0) || !normal(p1) || !normal(1.0 / (p0 + p1)))
            return answer(closed());
    }
    auto [m, v] = normal_posterior_update(mu0, tau, sigma, mean, n);
    V square = pow(mu0 - m, V(2));
    V P = ((-V(0.5)) * square) / v - V(0.5) * log(v);
    V Q = (-V(0.5)) * log(tau * tau);
    V l01 = P - Q;
    {
        // The Savage-Dickey ratio sets ln v against ln tau^2, which it nearly equals for a
        // tiny prior: there (or where the squared shift underflowed) the closed form instead.
        const double a = std::fabs(((-0.5) * square.float_value()) / v.float_value());
        // v and tau^2 are themselves rounded, by a few units each: ln v - ln tau^2 keeps that
        // much absolute error even where both logarithms are 0.
        const double rounding =
            8.0 * kEps * (a + std::fabs(0.5 * std::log(v.float_value())) + std::fabs(Q.float_value()) + 1.0);
        const bool underflowed = square.float_value() < 2.2250738585072014e-308 && !(mu0 == m);
        if (underflowed || !held_in_doubles(l01.float_value(), rounding)) l01 = closed();
    }
    return answer(l01);
}

V posterior_model_probabilities_body(const V& log_evidences, const V& priors) {
    V L = require_number_list(log_evidences, "the log marginal likelihoods", V(), 2);
    V n = len(L);
    V P = priors.is_none() ? V::list({V(1.0) / n}) * n
                           : require_probability_vector(priors, "the prior model probabilities", n);
    const V minus_infinity = -positive_infinity();
    std::vector<V> ps = P.items(), ls = L.items();
    // The log evidences are shifted by the largest of the models with a positive prior before
    // the log priors join them: beside a log evidence of 1e300 a log prior of -1 would vanish.
    std::vector<V> positive;
    for (size_t i = 0; i < ps.size() && i < ls.size(); ++i) {
        if (V(0) < ps[i]) positive.push_back(ls[i]);
    }
    const V top = vmax(V::list(std::move(positive)));
    std::vector<V> lp;
    for (size_t i = 0; i < ps.size() && i < ls.size(); ++i) {
        lp.push_back(V(0) < ps[i] ? (ls[i] - top) + log(ps[i]) : minus_infinity);
    }
    std::vector<V> kept;
    for (const V& x : lp) {
        if (minus_infinity < x) kept.push_back(x);
    }
    V Z = log_sum_exp(V::list(std::move(kept)));
    std::vector<V> posterior;
    for (const V& x : lp) posterior.push_back(minus_infinity < x ? exp(x - Z) : V(0.0));
    size_t best = 0;
    for (size_t i = 1; i < posterior.size(); ++i) {
        if (posterior[best] < posterior[i]) best = i;
    }
    V best_probability = posterior[best];
    return V::dict({{"posterior", V::list(std::move(posterior))},
                    {"best_model", V(static_cast<long long>(best + 1))},
                    {"best_probability", best_probability}});
}

PyResult bayes_factor_binomial_simple(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V successes = d["successes"], trials = d["trials"], p0 = d["p0"], p1 = d["p1"];
        return bayes_factor_binomial_simple_body(successes, trials, p0, p1);
    });
}

PyResult bayes_factor_point_null_binomial(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V successes = d["successes"], trials = d["trials"], p0 = d["p0"];
        V alpha = d.get("alpha", V(1.0));
        V beta = d.get("beta", V(1.0));
        return bayes_factor_point_null_binomial_body(successes, trials, p0, alpha, beta);
    });
}

PyResult bayes_factor_normal_mean(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V sample_mean = d["sample_mean"], n = d["n"], sigma = d["sigma"], mu0 = d["mu0"];
        V prior_sd = d["prior_sd"];
        return bayes_factor_normal_mean_body(sample_mean, n, sigma, mu0, prior_sd);
    });
}

PyResult posterior_from_bayes_factor(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V bayes_factor = d["bayes_factor"];
        V prior = d.get("prior", V(0.5));
        V bf = require_finite(bayes_factor, "the Bayes factor");
        if (bf <= V(0)) raise_value("a Bayes factor must be positive");
        V p = require_probability(prior.is_none() ? V(0.5) : prior, "the prior probability of H1", true);
        V prior_odds = p / (V(1.0) - p);
        PosteriorFromOdds post = posterior_from_odds(prior_odds, bf);
        return V::dict(
            {{"posterior", post.probability}, {"posterior_odds", post.odds}, {"posterior_h0", post.complement}});
    });
}

PyResult posterior_model_probabilities(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V log_evidences = d["log_evidences"];
        V priors = d.get("priors", V());
        return posterior_model_probabilities_body(log_evidences, priors);
    });
}

}  // namespace bayes
