// The normal model: the precision-weighted update of a normal mean with known sigma, its
// summaries and posterior predictive, and the normal-inverse-gamma update for unknown
// mean and variance.
#include <algorithm>
#include <cmath>
#include <string>

#include "procedures/entry.hpp"
#include "procedures/overflow.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

std::pair<V, V> normal_posterior_update(const V& prior_mean, const V& prior_sd, const V& sigma, const V& sample_mean,
                                        const V& n) {
    V prior_precision = V(1) / pow(prior_sd, V(2));
    V data_precision = n / pow(sigma, V(2));
    V precision = prior_precision + data_precision;
    V v = V(1) / precision;
    V prior_part = prior_mean / pow(prior_sd, V(2));
    V data_part = (n * sample_mean) / pow(sigma, V(2));
    V m = v * (prior_part + data_part);
    // A mean over a huge variance underflows (or one over a tiny variance overflows) before v
    // brings it back: there the mean is taken as the precision-weighted average of the two
    // means, whose weights lie in [0, 1].
    auto lost = [](const V& part, const V& numerator) {
        const double x = std::fabs(part.float_value());
        return !std::isfinite(x) || (x < 2.2250738585072014e-308 && numerator.float_value() != 0.0);
    };
    if (lost(prior_part, prior_mean) || lost(data_part, to_float(n) * sample_mean)) {
        m = (prior_precision * v) * prior_mean + (data_precision * v) * sample_mean;
    }
    // A precision beyond the largest double leaves v = 0 and m = 0 * inf = NaN; such a
    // posterior is no answer.
    if (!(V(0.0) < v) || !isfinite(m)) raise_value(kOutOfRangeMessage);
    return {m, v};
}

namespace {

constexpr double kSmallestNormal = 2.2250738585072014e-308;

bool normal_double(double x) { return std::isfinite(x) && std::fabs(x) >= kSmallestNormal; }

// The posterior of the normal update with what the bodies report beside it: its standard
// deviation and the weight of the prior mean (the shrinkage).
struct NormalPosterior {
    V mean, variance, sd, prior_weight;
    bool scaled;
};

// The update from the precisions 1 / s^2 and n / g^2 written as a mantissa times a power of
// two: a vague prior (s = 1e200) or a tiny sigma has a square, or a precision, outside the
// doubles although the posterior is ordinary. The weights of the two means lie in [0, 1];
// the variance alone may leave the range (then infinite or 0) while its root does not.
NormalPosterior scaled_normal_update(const V& prior_mean, const V& prior_sd, const V& sigma, const V& sample_mean,
                                     const V& n) {
    int es = 0, eg = 0, en = 0;
    const double ms = std::frexp(prior_sd.float_value(), &es);
    const double mg = std::frexp(sigma.float_value(), &eg);
    const double q0 = 1.0 / (ms * ms);
    const double q1 = std::frexp(to_float(n).float_value() / (mg * mg), &en);
    const int e0 = -2 * es, e1 = en - 2 * eg;
    int top = std::max(e0, e1);
    if (top % 2 != 0) ++top;  // even, so that the root of the variance scales exactly
    const double p0 = std::ldexp(q0, e0 - top), p1 = std::ldexp(q1, e1 - top);
    const double precision = p0 + p1;
    // Each mean times its weight with the weight's power of two joined to the mean's, so that a
    // weight below the normal doubles does not lose the digits of a huge mean.
    auto weighted = [&](double q, int e, double x) {
        int ex = 0;
        const double mx = std::frexp(x, &ex);
        return std::ldexp((q / precision) * mx, e - top + ex);
    };
    const double w0 = p0 / precision;
    const double mean = weighted(q0, e0, prior_mean.float_value()) + weighted(q1, e1, sample_mean.float_value());
    return {V(mean), V(std::ldexp(1.0 / precision, -top)), V(std::ldexp(1.0 / std::sqrt(precision), -top / 2)), V(w0),
            true};
}

NormalPosterior normal_posterior(const V& prior_mean, const V& prior_sd, const V& sigma, const V& sample_mean,
                                 const V& n) {
    const double s = prior_sd.float_value(), g = sigma.float_value(), nd = to_float(n).float_value();
    const double p0 = 1.0 / (s * s), p1 = nd / (g * g);
    if (!normal_double(s * s) || !normal_double(g * g) || !normal_double(p0) || !normal_double(p1) ||
        !normal_double(1.0 / (p0 + p1)))
        return scaled_normal_update(prior_mean, prior_sd, sigma, sample_mean, n);
    auto [m, v] = normal_posterior_update(prior_mean, prior_sd, sigma, sample_mean, n);
    return {m, v, V(), V(), false};
}

}  // namespace

NormalPrior require_normal_prior(const V& prior_mean, const V& prior_sd, const V& sigma) {
    V m = require_finite(prior_mean, "the prior mean");
    V s = require_positive(prior_sd, "the prior standard deviation");
    V g = require_positive(sigma, "sigma");
    return {m, s, g};
}

V normal_posterior_predictive_body(const V& prior_mean, const V& prior_sd, const V& sigma, const V& sample_mean,
                                   const V& n_in, const V& threshold) {
    auto [m, s, g] = require_normal_prior(prior_mean, prior_sd, sigma);
    V mean = require_finite(sample_mean, "the sample mean");
    V n = require_whole_number(n_in, "the sample size", 1);
    V c = require_finite(threshold, "the threshold");
    NormalPosterior post = normal_posterior(m, s, g, mean, n);
    const V& mu = post.mean;
    V sd = post.scaled ? V(std::hypot(post.sd.float_value(), g.float_value())) : sqrt(post.variance + g * g);
    V z = (c - mu) / sd;
    V r = kit::sqrt2_constant();
    return V::dict({{"predictive_mean", mu},
                    {"predictive_sd", sd},
                    {"prob_above", V(0.5) * erfc(z / r)},
                    {"prob_below", V(0.5) * erfc((-z) / r)}});
}

V normal_normal_summary_body(const V& prior_mean, const V& prior_sd, const V& sigma, const V& sample_mean,
                             const V& n_in, const V& level) {
    auto [m, s, g] = require_normal_prior(prior_mean, prior_sd, sigma);
    V mean = require_finite(sample_mean, "the sample mean");
    V n = require_whole_number(n_in, "the sample size", 1);
    V c = credibility_level(level);
    NormalPosterior post = normal_posterior(m, s, g, mean, n);
    const V& mu = post.mean;
    V z = normal_central_quantile(c);
    V sd = post.scaled ? post.sd : sqrt(post.variance);
    V shrinkage = post.scaled ? post.prior_weight : ((g * g) / n) / ((g * g) / n + s * s);
    return V::dict({{"posterior_mean", mu},
                    {"posterior_sd", sd},
                    {"lower", mu - z * sd},
                    {"upper", mu + z * sd},
                    {"shrinkage", shrinkage}});
}

V normal_normal_posterior_body(const V& prior_mean, const V& prior_sd, const V& sigma, const V& data) {
    auto [m, s, g] = require_normal_prior(prior_mean, prior_sd, sigma);
    V xs = require_number_list(data, "the data", V(), 1);
    V mean = mean_of_list(xs);
    V n = len(xs);
    NormalPosterior post = normal_posterior(m, s, g, mean, n);
    V sd = post.scaled ? post.sd : sqrt(post.variance);
    if (!isfinite(post.variance)) {
        raise_value(
            "the prior standard deviation and sigma are too extreme to compute with: the posterior variance exceeds "
            "the largest floating-point number");
    }
    return V::dict({{"posterior_mean", post.mean}, {"posterior_sd", sd}, {"posterior_variance", post.variance}});
}

V normal_inverse_gamma_posterior_body(const V& mu0, const V& kappa0, const V& alpha0, const V& beta0, const V& data,
                                      const V& level) {
    V m0 = require_finite(mu0, "mu0");
    V k0 = require_positive(kappa0, "kappa0");
    V a0 = require_positive(alpha0, "alpha0");
    V b0 = require_positive(beta0, "beta0");
    V xs = require_number_list(data, "the data", V(), 1);
    V c = credibility_level(level);
    V n = len(xs);
    V mean = mean_of_list(xs);
    std::vector<V> squares;
    for (const V& x : xs.items()) squares.push_back(pow(x - mean, V(2)));
    V S = fsum(squares);
    V kappa_n = k0 + n;
    V alpha_n = a0 + n / V(2);
    V mu_n = ((k0 * m0) + (n * mean)) / kappa_n;
    V gap = mean - m0;
    PyResult square = guarded([&] { return pow(gap, V(2)); });
    if (!square.ok() && square.error().kind != quorin::PyErrorKind::Overflow) raise(std::move(square).error());
    V shift;
    if (square.ok() && (normal_double(V(square.value()).float_value()) || gap == V(0.0))) {
        shift = ((k0 * n) * V(std::move(square).value())) / (V(2) * kappa_n);
    } else {
        // (mean - mu0)^2 outside the doubles (1e229 apart) while kappa0 n / kappa_n brings the term
        // back (kappa0 = 4e-187): the weight first, then the gap twice.
        V weight = (k0 * n) / (V(2) * kappa_n);
        shift = (weight * abs(gap)) * abs(gap);
    }
    V beta_n = (b0 + S / V(2)) + shift;
    V scale = sqrt(beta_n / (alpha_n * kappa_n));
    V t = student_t_central_quantile(c, V(2) * alpha_n);
    V sigma2_mean = V(1) < alpha_n ? beta_n / (alpha_n - V(1)) : V::none();
    return V::dict({{"mu_n", mu_n},
                    {"kappa_n", kappa_n},
                    {"alpha_n", alpha_n},
                    {"beta_n", beta_n},
                    {"sigma2_mean", sigma2_mean},
                    {"lower", mu_n - t * scale},
                    {"upper", mu_n + t * scale}});
}

PyResult normal_posterior_predictive(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V prior_mean = d["prior_mean"], prior_sd = d["prior_sd"], sigma = d["sigma"];
        V sample_mean = d["sample_mean"], n = d["n"], threshold = d["threshold"];
        return normal_posterior_predictive_body(prior_mean, prior_sd, sigma, sample_mean, n, threshold);
    });
}

PyResult normal_normal_summary(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V prior_mean = d["prior_mean"], prior_sd = d["prior_sd"], sigma = d["sigma"];
        V sample_mean = d["sample_mean"], n = d["n"];
        V level = d.get("level", V());
        return normal_normal_summary_body(prior_mean, prior_sd, sigma, sample_mean, n, level);
    });
}

PyResult normal_normal_posterior(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V prior_mean = d["prior_mean"], prior_sd = d["prior_sd"], sigma = d["sigma"], data = d["data"];
        return normal_normal_posterior_body(prior_mean, prior_sd, sigma, data);
    });
}

PyResult normal_inverse_gamma_posterior(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V mu0 = d["mu0"], kappa0 = d["kappa0"], alpha0 = d["alpha0"], beta0 = d["beta0"];
        V data = d["data"];
        V level = d.get("level", V());
        return normal_inverse_gamma_posterior_body(mu0, kappa0, alpha0, beta0, data, level);
    });
}

}  // namespace bayes
