// The conjugate beta-binomial family: posterior, evidence, MAP estimate, predictive
// counts, tail probability, A/B comparison and the rule of succession.
#include <algorithm>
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

V beta_binomial_posterior_body(const V& alpha, const V& beta, const V& successes, const V& trials) {
    auto [a, b, k, n] = require_successes_trials(alpha, beta, successes, trials);
    V post_alpha = plus_whole(a, k);
    V post_beta = plus_whole(b, n - k);
    V mean = post_alpha / (post_alpha + post_beta);
    V variance, sd;
    if (V(1e-100) <= post_alpha && post_alpha <= V(1e100) && V(1e-100) <= post_beta && post_beta <= V(1e100)) {
        variance = (post_alpha * post_beta) / (pow(post_alpha + post_beta, V(2)) * ((post_alpha + post_beta) + V(1)));
        sd = sqrt(variance);
    } else {
        // Past these shapes the product and the cube of their sum leave the range of doubles:
        // the two shares of the sum instead, each at most 1, and the root from their roots.
        V sum = post_alpha + post_beta;
        variance = ((post_alpha / sum) * (post_beta / sum)) / (sum + V(1));
        sd = ((sqrt(post_alpha) / sqrt(sum)) * (sqrt(post_beta) / sqrt(sum))) / sqrt(sum + V(1));
    }
    return V::dict({{"post_alpha", post_alpha},
                    {"post_beta", post_beta},
                    {"posterior_mean", mean},
                    {"posterior_variance", variance},
                    {"posterior_sd", sd}});
}

namespace {

using kernels::DoubleDouble;
using kernels::exact_sum;

constexpr double kEps = 1.1102230246251565e-16;

// The arguments of the log-gammas of the evidence, each exact: n + 1, k + 1, n - k + 1,
// a + k, b + n - k, a + b + n, a, b, a + b.
struct EvidenceArguments {
    DoubleDouble n1, k1, f1, ak, bf, abn, a, b, ab;
};

EvidenceArguments evidence_arguments(double a, double b, const DoubleDouble& k, const DoubleDouble& n,
                                     const DoubleDouble& f) {
    DoubleDouble ab = exact_sum(a, b);
    return {n + DoubleDouble(1.0),
            k + DoubleDouble(1.0),
            f + DoubleDouble(1.0),
            DoubleDouble(a) + k,
            DoubleDouble(b) + f,
            ab + n,
            a,
            b,
            ab};
}

// The same from log-betas, whose large terms cancel analytically: ln B(a + k, b + n - k)
// - ln B(k + 1, n - k + 1) - ln(n + 1) - ln B(a, b). With a shape of 1e300 its log-gammas are
// of size 7e302, its log-betas of size (n + 1) 690. Nothing where its bound of error exceeds
// what the result may carry.
std::optional<double> log_evidence_from_log_betas(const EvidenceArguments& x) {
    const kernels::Bounded posterior = kernels::log_beta_bounded(x.ak, x.bf);
    const kernels::Bounded choose = kernels::log_beta_bounded(x.k1, x.f1);
    const kernels::Bounded prior = kernels::log_beta_bounded(x.a, x.b);
    const double log_n1 = std::log(x.n1.hi) + x.n1.lo / x.n1.hi;
    const double value = ((posterior.value - choose.value) - log_n1) - prior.value;
    const double error =
        posterior.error + choose.error + prior.error +
        2.0 * kEps *
            (std::fabs(posterior.value) + std::fabs(choose.value) + std::fabs(log_n1) + std::fabs(prior.value));
    const double allowed =
        std::fabs(value) > 745.0 ? 1e-11 * std::fabs(value) : kernels::log_result_tolerance(value);
    if (!(std::isfinite(value) && error <= allowed)) return std::nullopt;
    return value;
}

// The same from Stirling's series, where the log-gammas' terms of size (shape + count) ln(shape +
// count) cancel analytically (D(x, h) = ln Gamma(x + h) - ln Gamma(x) - h ln x, s = a + b): for
// two large shapes
//   ln C(n, k) + k ln(a / s) + (n - k) ln(b / s) + D(a, k) + D(b, n - k) - D(s, n),
// and for two large counts
//   (a - 1) ln(k + 1) + (b - 1) ln(n - k + 1) - (s - 1) ln(n + 1) - ln B(a, b)
//   + D(k + 1, a - 1) + D(n - k + 1, b - 1) - D(n + 1, s - 1),
// which for a uniform prior is -ln(n + 1) exactly. Nothing where neither form's bound of error
// is within what the result may carry.
std::optional<double> log_evidence_expanded(double a, double b, const DoubleDouble& k, const DoubleDouble& n,
                                            const DoubleDouble& f) {
    std::optional<double> best;
    double best_error = 0.0;
    // beyond e^-745 the evidence is 0 whatever the last digits of its logarithm: 1e-11 of that
    auto tolerance = [](double value) {
        return std::fabs(value) > 745.0 ? 1e-11 * std::fabs(value) : kernels::log_result_tolerance(value);
    };
    auto consider = [&](double value, double error) {
        if (std::isfinite(value) && error <= tolerance(value) && (!best || error < best_error)) {
            best = value;
            best_error = error;
        }
    };
    const double kv = k.hi, fv = f.hi, nv = n.hi;
    const double count_rounding = std::fabs(k.lo) + std::fabs(f.lo) + std::fabs(n.lo);
    const double s = a + b;
    if (std::min(a, b) >= 10.0 && nv < 1e6) {
        // (no data on one side: C(n, k) is 1 and its logarithm exactly 0)
        const bool one_sided = kv == 0.0 || fv == 0.0;
        const double choose =
            one_sided ? 0.0 : (kernels::lgamma(nv + 1.0) - kernels::lgamma(kv + 1.0)) - kernels::lgamma(fv + 1.0);
        const double choose_size =
            one_sided ? 0.0 : kernels::lgamma(nv + 1.0) + kernels::lgamma(kv + 1.0) + kernels::lgamma(fv + 1.0) + nv;
        const DoubleDouble sum = exact_sum(a, b);
        // ln(a / s) = -ln(1 + b / a): no rounding of s, whose error times n would swamp a
        // logarithm of -1e-13 from shapes 1e14 apart
        const double t1 = kv == 0.0 ? 0.0 : -kv * std::log1p(b / a);
        const double t2 = fv == 0.0 ? 0.0 : -fv * std::log1p(a / b);
        const kernels::Bounded d1 = kernels::log_gamma_rise_remainder(a, kv);
        const kernels::Bounded d2 = kernels::log_gamma_rise_remainder(b, fv);
        const kernels::Bounded d3 = kernels::log_gamma_rise_remainder(sum.hi, nv);
        const double value = (choose + (t1 + t2)) + ((d1.value + d2.value) - d3.value);
        const double error = 4.0 * kEps * (choose_size + std::fabs(t1) + std::fabs(t2) + std::fabs(value)) + d1.error +
                             d2.error + d3.error + (nv / a + (std::fabs(sum.lo) / sum.hi) * (nv / sum.hi)) * nv;
        consider(value, error);
    }
    if (std::min(a, b) >= 10.0 && nv >= 1e6) {
        // The same with counts of 1e6 and more: ln C(n, k) and the terms k ln(a / s) of size up to
        // 1e21 in double-double (two shapes of 1e38 beside 2^53 + 1 trials give -18.4).
        kernels::CancellingSum terms;
        if (kv > 0.0 && fv > 0.0) {
            terms.add_log_gamma(n + DoubleDouble(1.0));
            terms.add_log_gamma(k + DoubleDouble(1.0), -1.0);
            terms.add_log_gamma(f + DoubleDouble(1.0), -1.0);
        }
        const DoubleDouble sum = exact_sum(a, b);
        if (kv > 0.0) terms.add(-(k * kernels::log_ratio_dd(sum, DoubleDouble(a))));
        if (fv > 0.0) terms.add(-(f * kernels::log_ratio_dd(sum, DoubleDouble(b))));
        const kernels::Bounded d1 = kernels::log_gamma_rise_remainder(a, kv);
        const kernels::Bounded d2 = kernels::log_gamma_rise_remainder(b, fv);
        const kernels::Bounded d3 = kernels::log_gamma_rise_remainder(sum.hi, nv);
        const double rises = (d1.value + d2.value) - d3.value;
        terms.add(DoubleDouble(rises));
        // D's slopes: psi(x + h) - ln x in h (about h / x), and about (h / x)^2 / 2 in x
        const double error = terms.error_bound() + d1.error + d2.error + d3.error +
                             4.0 * kEps * (std::fabs(d1.value) + std::fabs(d2.value) + std::fabs(d3.value)) +
                             2.0 * count_rounding * (nv / std::min(a, b)) + std::fabs(sum.lo) * (nv / sum.hi) * (nv / sum.hi);
        consider(terms.total().value(), error);
    }
    // Data on one side only, its count n far below the shape p it joins (the other shape o): the
    // evidence's logarithm is -(integral over t in (0, n) of psi(p + t + o) - psi(p + t)), the
    // midpoint rule's n (psi(p + n / 2 + o) - psi(p + n / 2)) to a relative (n / p)^2; no log-gamma
    // of size p ln p, nor of size ln(1 / o) for a tiny o.
    if ((kv == 0.0 || fv == 0.0) && nv > 0.0) {
        const double p = kv == 0.0 ? b : a, o = kv == 0.0 ? a : b;
        if (p >= 10.0 && nv <= 1e-7 * p) {
            const double value = -nv * kernels::digamma_rise(p + 0.5 * nv, o);
            consider(value, std::fabs(value) * ((nv / p) * (nv / p) + 32.0 * kEps + count_rounding / nv));
        }
    }
    if (kv >= 10.0 && fv >= 10.0 && kv + a >= 10.0 && fv + b >= 10.0) {
        const double k1 = (k + DoubleDouble(1.0)).hi, f1 = (f + DoubleDouble(1.0)).hi, n1 = (n + DoubleDouble(1.0)).hi;
        const double lk = (a - 1.0) * std::log(k1), lf = (b - 1.0) * std::log(f1), ln = (s - 1.0) * std::log(n1);
        const double prior = kernels::log_beta(a, b);
        const kernels::Bounded d1 = kernels::log_gamma_rise_remainder(k1, a - 1.0);
        const kernels::Bounded d2 = kernels::log_gamma_rise_remainder(f1, b - 1.0);
        const kernels::Bounded d3 = kernels::log_gamma_rise_remainder(n1, s - 1.0);
        const double value = (((lk + lf) - ln) - prior) + ((d1.value + d2.value) - d3.value);
        const double error =
            4.0 * kEps * (std::fabs(lk) + std::fabs(lf) + std::fabs(ln) + std::fabs(prior) + std::fabs(value) + 1.0) +
            d1.error + d2.error + d3.error + 2.0 * count_rounding * (s + 1.0) / kv;
        consider(value, error);
    }
    // One count small beside a huge other (3 successes in 1e18 trials): with the small count c of
    // shape g and the large one m of shape e, ln C(n, c) = ln Gamma(m + 1 + c) - ln Gamma(m + 1)
    // - ln Gamma(c + 1) and ln Gamma(e + m) - ln Gamma(e + m + g + c) cancel analytically:
    //   c ln((m + 1) / (e + m)) - g ln(e + m) + ln Gamma(g + c) - ln Gamma(c + 1) - ln B(e, g)
    //   + D(m + 1, c) - D(e + m, g + c),
    // where ln Gamma(g + c) - ln B(e, g) - g ln(e + m) is taken as the rise of ln Gamma from g
    // over c and the one from e over g, the latter with g ln(e + m) as D(e, g) - g ln(1 + m / e)
    // for e >= 10: no term of size ln(1 / g) for a tiny g (whose evidence may be 1 - 1e-300).
    auto lopsided = [&](double g, double c, double e, double m) {
        if (!(m >= 10.0 && e + m >= 10.0 && g <= e + m)) return;
        const kernels::Bounded rise = kernels::log_gamma_rise(g, c);
        const kernels::ShiftedRise shape = kernels::log_gamma_rise_shifted(e, g, m);
        const double factorial = kernels::lgamma(c + 1.0);
        // (ln((m + 1) / (e + m)) from its logarithms where a huge e leaves the ratio's log1p at -1;
        // no count, no term)
        const double ratio = (1.0 - e) / (e + m);
        const double shift = c == 0.0 ? 0.0 : c * (ratio > -0.5 ? std::log1p(ratio) : std::log(m + 1.0) - std::log(e + m));
        const kernels::Bounded d1 = kernels::log_gamma_rise_remainder(m + 1.0, c);
        const kernels::Bounded d2 = kernels::log_gamma_rise_remainder(e + m, g + c);
        const double value = (((shift + rise.value) + shape.value) - factorial) + (d1.value - d2.value);
        // The rounded large count moves the value by its slope in m: c (e - 1) / ((m + 1) (e + m))
        // from the shift, g / (e + m) from the shape's rise, and (c / m)^2 + ((g + c) / (e + m))^2
        // from the remainders; a tiny g keeps its digits beside 2^53 + 1 trials.
        const double slope = c * (std::fabs(e - 1.0) / (e + m)) / (m + 1.0) + g / (e + m) + (c / m) * (c / m) +
                             ((g + c) / (e + m)) * ((g + c) / (e + m));
        const double error = 4.0 * kEps *
                                 (std::fabs(rise.value) + shape.size + std::fabs(factorial) + std::fabs(shift) +
                                  std::fabs(value)) +
                             rise.error + shape.error + d1.error + d2.error + 2.0 * count_rounding * slope;
        consider(value, error);
    };
    if (kv < 10.0) lopsided(a, kv, b, fv);
    if (fv < 10.0) lopsided(b, fv, a, kv);
    return best;
}

// ln C(n, k) + ln B(a + k, b + n - k) - ln B(a, b) with every log-gamma in double-double, or
// from the log-betas or the expansions where only they hold it.
double log_evidence_carried(const EvidenceArguments& x, double a, double b, const DoubleDouble& k,
                            const DoubleDouble& n, const DoubleDouble& f) {
    kernels::CancellingSum sum;
    for (const DoubleDouble& plus : {x.n1, x.ak, x.bf, x.ab}) sum.add_log_gamma(plus);
    for (const DoubleDouble& minus : {x.k1, x.f1, x.abn, x.a, x.b}) sum.add_log_gamma(minus, -1.0);
    // beyond e^-745 the evidence is 0 whatever the last digits of its logarithm: 1e-11 of that
    const double total = sum.total().hi;
    const double allowed =
        std::fabs(total) > 745.0 ? 1e-11 * std::fabs(total) : kernels::log_result_tolerance(total);
    std::optional<double> otherwise = log_evidence_from_log_betas(x);
    if (!otherwise && !(std::isfinite(sum.total().value()) && sum.error_bound() <= allowed)) {
        otherwise = log_evidence_expanded(a, b, k, n, f);
    }
    return kernels::settled_log(sum, allowed, otherwise);
}

struct Carried {
    DoubleDouble value;
    double error;  // a bound, absolute
};

// ln of B(a, c + d) / B(a, c), the first term of a sum over Beta functions, in double-double:
// ln Gamma(c + d) - ln Gamma(a + c + d) - ln Gamma(c) + ln Gamma(a + c), exactly formed. Past
// shapes of about 1e20 the log-gammas outgrow even 31 digits (those of 1e300 are 7e302); there
// the two log-betas, whose large terms cancel analytically, give it to 1e-15 of their size, or
// better the rises below.
Carried log_beta_shift(double a, double c, double d) {
    kernels::CancellingSum sum;
    const DoubleDouble cd = exact_sum(c, d);
    sum.add_log_gamma(cd);
    sum.add_log_gamma(DoubleDouble(a) + cd, -1.0);
    sum.add_log_gamma(c, -1.0);
    sum.add_log_gamma(exact_sum(a, c));
    if (sum.error_bound() <= 1e-13) return {sum.total(), sum.error_bound()};
    const double shifted = kernels::log_beta(a, c + d), plain = kernels::log_beta(a, c);
    Carried best{DoubleDouble(shifted - plain), 8.0 * kEps * (std::fabs(shifted) + std::fabs(plain) + 1.0)};
    // As two rises of the log-gamma, whose terms of size (shape) ln(shape) cancel analytically
    // (D as in log_gamma_rise_remainder): a shape of 1e20 beside one of 1e18 leaves the
    // log-betas, of size 5e19, nothing of a shift of -4.6. Over d,
    //   ln Gamma(c + d) - ln Gamma(c) - (ln Gamma(a + c + d) - ln Gamma(a + c)),
    // or over a, ln Gamma(a + c) - ln Gamma(c) - (ln Gamma(a + c + d) - ln Gamma(c + d))
    //   = -a ln((c + d) / c) + D(c, a) - D(c + d, a),
    // the latter's logarithm in double-double (a P(B > A) within 1e-9 of 1 keeps its complement).
    const DoubleDouble ac = exact_sum(a, c);
    if (ac.hi >= 10.0 && std::isfinite(ac.hi)) {
        const kernels::Bounded upper = kernels::log_gamma_rise_remainder(ac.hi, d);
        double value, error;
        if (c >= 10.0) {
            const kernels::Bounded lower = kernels::log_gamma_rise_remainder(c, d);
            const double spread = d * std::log1p(a / c);
            value = (lower.value - upper.value) - spread;
            error = lower.error + upper.error + 4.0 * kEps * (std::fabs(spread) + std::fabs(value));
        } else {
            const kernels::Bounded lower = kernels::log_gamma_rise(c, d);
            const double spread = d * std::log(ac.hi);
            value = (lower.value - spread) - upper.value;
            error = lower.error + upper.error + 4.0 * kEps * (std::fabs(lower.value) + std::fabs(spread) + std::fabs(value));
        }
        error += d * (std::fabs(ac.lo) / ac.hi);  // (whose product may leave the doubles)
        if (std::isfinite(value) && error < best.error) best = {DoubleDouble(value), error};
    }
    if (c >= 10.0 && std::isfinite(cd.hi)) {
        const kernels::Bounded near = kernels::log_gamma_rise_remainder(c, a);
        const kernels::Bounded far = kernels::log_gamma_rise_remainder(cd.hi, a);
        const DoubleDouble spread = DoubleDouble(a) * kernels::log_ratio_dd(cd, DoubleDouble(c));
        const DoubleDouble value = DoubleDouble(near.value - far.value) - spread;
        const double error = near.error + far.error + 2.0 * kEps * std::fabs(near.value - far.value) +
                             1e-30 * std::fabs(spread.hi) + a * (std::fabs(cd.lo) / cd.hi) * 1e-16;
        if (std::isfinite(value.hi) && error < best.error) best = {value, error};
    }
    return best;
}

struct PredictiveCarried {
    double probability, at_most, more;
};

// walk.step(numerator / denominator) where the quotient itself may leave the doubles (a shape of
// 1e261 over one of 1e-312): its mantissas' quotient, then its power of two in parts.
void step_by_quotient(kernels::RatioWalk& walk, const DoubleDouble& numerator, const DoubleDouble& denominator) {
    const DoubleDouble q = numerator / denominator;
    if (std::isfinite(q.hi) && std::fabs(q.hi) >= 0x1p-900 && std::fabs(q.hi) <= 0x1p900) {
        walk.step(q);
        return;
    }
    int en = 0, ed = 0;
    std::frexp(numerator.hi, &en);
    std::frexp(denominator.hi, &ed);
    const DoubleDouble mn(std::ldexp(numerator.hi, -en), std::ldexp(numerator.lo, -en));
    const DoubleDouble md(std::ldexp(denominator.hi, -ed), std::ldexp(denominator.lo, -ed));
    walk.step(mn / md);
    for (long long e = static_cast<long long>(en) - ed; e != 0;) {
        const long long part = std::clamp(e, -400LL, 400LL);
        walk.step(DoubleDouble(std::ldexp(1.0, static_cast<int>(part))));
        e -= part;
    }
}

// The beta-binomial predictive of j in m from its terms' ratios
// P(i + 1) / P(i) = (m - i)(a + i) / ((i + 1)(b + m - i - 1)), walked in double-double from
// P(0): neither the log-gammas of size m ln m nor their rounding. The terms sum to 1, so each is
// its walked value over the walked total: P(0) itself, ln B(a, b + m) - ln B(a, b), is never
// needed, whose log-betas of size a ln a leave nothing of it at shapes of 1e15 (where the
// predictive is all but binomial).
PredictiveCarried beta_binomial_predictive_carried(double a, double b, long long m, long long j) {
    kernels::RatioWalk walk;
    kernels::ScaledSum low, high;
    DoubleDouble log_at_j;
    for (long long i = 0; i <= m; ++i) {
        kernels::spend(24);
        (i <= j ? low : high).add(walk);
        if (i == j) {
            log_at_j = walk.log();
        }
        if (i == m) break;
        const double di = static_cast<double>(i);
        const DoubleDouble numerator = DoubleDouble(static_cast<double>(m - i)) * exact_sum(a, di);
        const DoubleDouble denominator = DoubleDouble(di + 1.0) * exact_sum(b, static_cast<double>(m - i - 1));
        if (std::isfinite(numerator.hi)) {
            step_by_quotient(walk, numerator, denominator);
        } else {
            // (m - i) / (i + 1), then (a + i) / (b + m - i - 1): their product left the doubles
            walk.step(DoubleDouble(static_cast<double>(m - i)) / DoubleDouble(di + 1.0));
            step_by_quotient(walk, exact_sum(a, di), exact_sum(b, static_cast<double>(m - i - 1)));
        }
    }
    // ln of the total from the larger of its two parts and that part's share of it
    const double low_share = share(low, high), high_share = share(high, low);
    const DoubleDouble log_total = low_share >= 0.5 ? low.log() - kernels::log_dd(low_share)
                                                    : high.log() - kernels::log_dd(high_share);
    const double probability = std::fmin(kernels::exp_dd(log_at_j - log_total).value(), low_share);
    return {kernels::finite_or_refused(probability), kernels::finite_or_refused(low_share),
            kernels::finite_or_refused(high_share)};
}

// P(B > A) for A ~ Beta(a_a, b_a), B ~ Beta(a_b, b_b), a_b whole: the sum over i < a_b of
// B(a_a + i, b_a + b_b) / ((b_b + i) B(1 + i, b_b) B(a_a, b_a)), walked in double-double by
// its ratios (a_a + i)(b_b + i) / ((a_a + b_a + b_b + i)(1 + i)) from B(a_a, b_a + b_b) / B(a_a, b_a).
Carried b_greater_carried(double a_a, double b_a, double a_b, double b_b) {
    const Carried first = log_beta_shift(a_a, b_a, b_b);
    const DoubleDouble& log_first = first.value;
    const DoubleDouble s = exact_sum(a_a, b_a) + DoubleDouble(b_b);
    const long long count = static_cast<long long>(a_b);
    kernels::RatioWalk walk;
    kernels::ScaledSum total;
    for (long long i = 0;; ++i) {
        kernels::spend(24);
        total.add(walk);
        if (i + 1 >= count) break;
        const double di = static_cast<double>(i);
        // as (a_a + i) / (s + i), at most 1, times (b_b + i) / (1 + i): the products of shapes of
        // 1e232 and 1e116 would leave the doubles
        walk.step((exact_sum(a_a, di) / (s + DoubleDouble(di))) * (exact_sum(b_b, di) / DoubleDouble(1.0 + di)));
    }
    // (a logarithm past -746 is a sum below the doubles, 0 to every digit, whose exponential
    // in double-double would leave them on its way)
    const DoubleDouble log_sum = log_first + total.log();
    const DoubleDouble sum = log_sum.hi < -746.0 ? DoubleDouble(0.0) : kernels::exp_dd(log_sum);
    kernels::finite_or_refused(sum.value());
    // the error of its logarithm is a relative one of the sum, which is at most 1
    const double log_error = 1e-30 * (std::fabs(log_first.hi) + 400.0 + static_cast<double>(count)) + first.error;
    return {sum, log_error * std::fmin(1.0, 2.0 * sum.hi)};
}

// P(A > B) = 1 - sum over i < a_b of t_i for a vanishing a_a (the t_i as above). With
// c = b_a, d = b_b: ln t_0 = ln B(a_a, c + d) - ln B(a_a, c) = -a_a (psi(c + d + s) - psi(c + s))
// for some s in (0, a_a), so 1 - t_0 = a_a (psi(c + d) - psi(c)) to a relative
// a_a (psi(c + d) - psi(c)) plus the most the rise can move over s, relative to it; each later
// t_i is t_0 times a walk whose first ratio holds a_a.
// In double-double 1 - s is lost below 1e-32; this keeps every digit. Nothing where the bound
// of its error exceeds 1e-11 of it.
std::optional<double> a_greater_vanishing(double a_a, double b_a, long long count, double b_b) {
    const double rise = kernels::digamma_rise(b_a, b_b);
    // A rise below the doubles puts P(A > B), at most a_a times it, there too.
    if (rise == 0.0 && a_a <= 1e-15) return 0.0;
    const double first_order = a_a * rise;
    // psi(c + d + s) - psi(c + s) moves from the rise by at most s min(psi'(c), d |psi''(c)|),
    // with psi'(c) <= 1 / c + 1 / c^2 and |psi''(c)| <= 1 / c^2 + 2 / c^3.
    const double c = b_a, d = b_b;
    const double variation = a_a * std::fmin(1.0 / c + 1.0 / (c * c), d * (1.0 / (c * c) + 2.0 / (c * c * c)));
    // (the same over the rise with 1 / c taken out first, where a tiny c puts its square beyond
    // the doubles)
    const double share = std::isfinite(variation)
                             ? variation / rise
                             : (a_a / c) * std::fmin((1.0 + 1.0 / c) / rise, d * ((1.0 / c + 2.0 / (c * c)) / rise));
    const double neglected = first_order + share;
    if (!(neglected <= 1e-13)) return std::nullopt;
    // Everything over a_a, whose product with it may lie below the doubles (a_a of 1e-300 beside
    // a rise of 1e-300): `later` is the walk's sum over a_a, its first ratio holding a_a.
    double later = 0.0, term = 1.0;
    const double s = (a_a + b_a) + b_b;
    for (long long i = 0; i + 1 < count; ++i) {
        kernels::spend(12);
        const double di = static_cast<double>(i);
        term *= i == 0 ? b_b / s : ((a_a + di) * (b_b + di)) / ((s + di) * (1.0 + di));
        later += term;
    }
    // t_0 = 1 - first_order to within the neglected part
    const double value = rise - (1.0 - first_order) * later;
    const double error =
        rise * (neglected + 16.0 * kEps) + later * (4.0 * kEps * static_cast<double>(count) + first_order);
    // Where the first-order terms cancel (a walk as long as the rise) the result may still lie
    // far below the doubles, its bound of error with it: 0 to within 1e-300 is an answer.
    if (a_a * error <= 1e-300) return a_a * std::fmax(value, 0.0);
    if (!(value > 0.0 && error <= 1e-11 * value)) return std::nullopt;
    return a_a * value;
}

// P(A > B) for a vanishing b_b, B all but a point mass at 1: to first order in b_b,
//   b_b (psi(a_a + b_a) - psi(b_a) - sum over 1 <= i < a_b of E[A^i] / i),
// E[A^i] = prod over k < i of (a_a + k) / (a_a + b_a + k), since psi(a_a + b_a) - psi(b_a) is
// E[-ln(1 - A)] = sum over i >= 1 of E[A^i] / i: t_0 is 1 - b_b times the rise and each later
// t_i is b_b E[A^i] / i, each to a relative b_b (the rise + ln a_b + 2 + 1 / b_a). In
// double-double 1 - s is lost below 1e-32; this keeps every digit. Nothing where the bound of
// its error exceeds 1e-11 of it.
std::optional<double> a_greater_point_b(double a_a, double b_a, long long count, double b_b) {
    const double rise = kernels::digamma_rise(b_a, a_a);
    double head = 0.0, moment = 1.0;
    for (long long i = 1; i < count; ++i) {
        kernels::spend(8);
        const double di = static_cast<double>(i);
        moment /= 1.0 + b_a / (a_a + (di - 1.0));
        head += moment / di;
    }
    const double bracket = rise - head;
    const double size = rise + head;
    const double relative = b_b * (rise + std::log(static_cast<double>(count)) + 2.0 + 1.0 / b_a);
    const double error = size * (2.0 * relative + 16.0 * kEps + 4.0 * kEps * static_cast<double>(count));
    if (!(bracket > 0.0 && std::isfinite(error) && error <= 1e-11 * bracket)) return std::nullopt;
    return b_b * bracket;
}

// Whether P(A > B) lies below 1e-300, where it is 0 to the precision of any probability the
// doubles hold: P(A > B) <= P(A > t) + P(B <= t) for every t, tried at points between the two
// means, spaced evenly and evenly in their logarithms.
bool a_greater_negligible(double a_a, double b_a, double a_b, double b_b) {
    const double mean_a = a_a / (a_a + b_a), mean_b = a_b / (a_b + b_b);
    if (!(mean_a < mean_b)) return false;
    constexpr double kLogNegligible = -692.0;  // ln 1e-300 less a margin for the sum of two tails
    try {
        const kernels::Beta first(a_a, b_a), second(a_b, b_b);
        for (int spacing = 0; spacing < 2; ++spacing) {
            for (int i = 1; i < 32; ++i) {
                kernels::spend(64);
                const double f = i / 32.0;
                const double t = spacing == 0 ? mean_a + (mean_b - mean_a) * f
                                              : std::exp(std::log(mean_a) + (std::log(mean_b) - std::log(mean_a)) * f);
                if (!(t > 0.0 && t < 1.0)) continue;
                const double y = 1.0 - t;
                const kernels::Tails above = first.tails(t, y), below = second.tails(t, y);
                const double larger = std::fmax(above.log_upper, below.log_lower);
                const double smaller = std::fmin(above.log_upper, below.log_lower);
                if (larger + std::log1p(std::exp(smaller - larger)) < kLogNegligible) return true;
            }
        }
    } catch (PyFail&) {
        if (quorin::work_budget().exhausted) throw;
        return false;  // a tail the kernels cannot give decides nothing
    }
    return false;
}

}  // namespace

V beta_binomial_evidence_body(const V& alpha, const V& beta, const V& successes, const V& trials) {
    auto [a, b, k, n] = require_successes_trials(alpha, beta, successes, trials);
    V log_evidence;
    if (n < V(100)) {
        V log_choose = (lgamma(n + V(1)) - lgamma(k + V(1))) - lgamma((n - k) + V(1));
        log_evidence = (log_choose + log_beta(plus_whole(a, k), plus_whole(b, n - k))) - log_beta(a, b);
    } else {
        // ln C(n, k) = -ln(n + 1) - ln B(k + 1, n - k + 1). Its log-beta is as large as
        // n, so it is set against the posterior's log-beta first (they cancel exactly for
        // a uniform prior), before the small terms join: three log-gamma values of size
        // n ln n would leave an error of about n ln n * 2^-53 in the evidence.
        V ratio = log_beta(plus_whole(a, k), plus_whole(b, n - k)) - log_beta(k + V(1), (n - k) + V(1));
        log_evidence = (ratio - log(n + V(1))) - log_beta(a, b);
    }
    // Where the log-gammas are so large (or their arguments so rounded) that their sum
    // cannot be held to 1e-11, it is carried in double-double instead.
    const double av = to_float(a).float_value(), bv = to_float(b).float_value();
    const DoubleDouble kd = whole_dd(k), nd = whole_dd(n), fd = whole_dd(n - k);
    const EvidenceArguments x = evidence_arguments(av, bv, kd, nd, fd);
    const double rounding = kernels::log_gamma_rounding({x.n1, x.k1, x.f1, x.ak, x.bf, x.abn, x.a, x.b, x.ab});
    const double plain = log_evidence.float_value();
    if (!(rounding <= (std::fabs(plain) > 745.0 ? 1e-11 * std::fabs(plain) : kernels::log_result_tolerance(plain)))) {
        log_evidence = V(
            naming_the_inputs(kit::kCountsCancelMessage, [&] { return log_evidence_carried(x, av, bv, kd, nd, fd); }));
    }
    return V::dict({{"marginal_likelihood", exp(log_evidence)}, {"log_marginal_likelihood", log_evidence}});
}

V map_beta_binomial_body(const V& alpha, const V& beta, const V& successes, const V& trials) {
    auto [a, b, k, n] = require_successes_trials(alpha, beta, successes, trials);
    V A = plus_whole(a, k);
    V B = plus_whole(b, n - k);
    if (A <= V(1) || B <= V(1)) {
        raise_value(
            "the posterior mode lies on the boundary (alpha + k <= 1 or beta + n - k <= 1): no "
            "interior MAP");
    }
    // The posterior shapes and their excesses over 1 carried exactly (alpha + k, and a mode
    // from shapes a unit past 1 that (A + B) - 2 would round), quartered where their sum
    // passes the largest double (two shapes of 1e308).
    if (A.float_value() >= 2.0 && B.float_value() >= 2.0 && std::isfinite(A.float_value() + B.float_value())) {
        // shapes at least 2 apart from 1 and a sum in range: the plain quotients keep every digit
        V map = (A - V(1)) / ((A + B) - V(2));
        V mle = n == V(0) ? V::none() : k / n;
        V mean = A / (A + B);
        return V::dict({{"map", map}, {"mle", mle}, {"posterior_mean", mean}});
    }
    kernels::spend(16);
    const DoubleDouble shape_a = DoubleDouble(to_float(a).float_value()) + whole_dd(k);
    const DoubleDouble shape_b = DoubleDouble(to_float(b).float_value()) + whole_dd(n - k);
    const bool quartered = !std::isfinite(shape_a.hi + shape_b.hi);
    auto scaled = [quartered](const DoubleDouble& x) {
        return quartered ? DoubleDouble(0.25 * x.hi, 0.25 * x.lo) : x;
    };
    const DoubleDouble above_a = scaled(shape_a - DoubleDouble(1.0)), above_b = scaled(shape_b - DoubleDouble(1.0));
    V map((above_a / (above_a + above_b)).value());
    V mle = n == V(0) ? V::none() : k / n;
    V mean((scaled(shape_a) / (scaled(shape_a) + scaled(shape_b))).value());
    return V::dict({{"map", map}, {"mle", mle}, {"posterior_mean", mean}});
}

V beta_binomial_predictive_body(const V& alpha, const V& beta, const V& future_trials, const V& future_successes) {
    V a = require_positive(alpha, "alpha");
    V b = require_positive(beta, "beta");
    V m = require_whole_number(future_trials, "the number of future trials", 1);
    V j = require_whole_number(future_successes, "the number of future successes", 0);
    if (m < j) raise_value("future successes cannot exceed future trials");
    // Every term is kept and costs five log-gamma values: refuse a count that would
    // stall the job or exhaust memory.
    if (V(kMaxSumTerms) < m) {
        raise_value("the number of future trials must be at most " + std::to_string(kMaxSumTerms));
    }

    auto log_choose = [&](const V& i) { return (lgamma(m + V(1)) - lgamma(i + V(1))) - lgamma((m - i) + V(1)); };
    // b + (m - i) rounded once: (b + m) - i loses a tiny b to 0 at i = m.
    auto pmf = [&](const V& i) {
        return exp((log_choose(i) + log_beta(a + i, plus_whole(b, m - i))) - log_beta(a, b));
    };

    long long jj = j.as_i64();
    long long mm = m.as_i64();
    V mean = (m * a) / (a + b);
    {
        // Each term's log-gammas are of size m ln m (and a + i is rounded): where they cannot
        // give a term to 1e-11, the terms come from their ratios instead.
        const double av = a.float_value(), bv = b.float_value(), mv = static_cast<double>(mm);
        const DoubleDouble m1 = exact_sum(mv, 1.0), ab = exact_sum(av, bv);
        const double rounding = kernels::log_gamma_rounding(
            {m1, m1, m1, exact_sum(av, mv), exact_sum(bv, mv), ab + DoubleDouble(mv), av, bv, ab});
        if (!(rounding <= 1e-11)) {
            PredictiveCarried c = beta_binomial_predictive_carried(av, bv, mm, jj);
            return V::dict({{"probability", V(c.probability)},
                            {"prob_at_most", V(c.at_most)},
                            {"prob_more", V(c.more)},
                            {"predictive_mean", mean}});
        }
    }
    std::vector<V> low;
    low.reserve(static_cast<size_t>(jj + 1));
    for (long long i = 0; i < jj + 1; ++i) low.push_back(pmf(V(i)));
    std::vector<V> high;
    high.reserve(static_cast<size_t>(mm - jj));
    for (long long i = jj + 1; i < mm + 1; ++i) high.push_back(pmf(V(i)));
    V s_low = fsum(low);
    V s_high = fsum(high);
    V probability = pmf(j);
    V at_most = s_low / (s_low + s_high);
    V more = s_high / (s_low + s_high);
    return V::dict(
        {{"probability", probability}, {"prob_at_most", at_most}, {"prob_more", more}, {"predictive_mean", mean}});
}

V beta_posterior_tail_probability_body(const V& alpha, const V& beta, const V& threshold, const V& successes,
                                       const V& trials) {
    V k0 = successes.truthy() ? successes : V(0);
    V n0 = trials.truthy() ? trials : V(0);
    auto [a, b, k, n] = require_successes_trials(alpha, beta, k0, n0);
    V c = require_probability(threshold, "the threshold", true);
    V post_alpha = plus_whole(a, k);
    V post_beta = plus_whole(b, n - k);
    auto [lower, upper] = regularized_incomplete_beta(post_alpha, post_beta, c);
    return V::dict({{"prob_above", upper}, {"prob_below", lower}});
}

V ab_test_probability_beta_body(const V& alpha_a, const V& beta_a, const V& alpha_b, const V& beta_b) {
    V aA = require_positive(alpha_a, "alpha_a");
    V bA = require_positive(beta_a, "beta_a");
    V bB = require_positive(beta_b, "beta_b");
    V nB = require_whole_number(alpha_b, "alpha_b", 1);
    // The exact sum has alpha_b terms of three log-beta values each.
    if (V(kMaxSumTerms) < nB) {
        raise_value("alpha_b must be at most " + std::to_string(kMaxSumTerms));
    }
    long long count = nB.as_i64();
    // Huge shapes leave each term's log-betas (of size a ln a) a rounding far above 1e-11; and
    // 1 - s keeps only 1e-16 / (1 - s) of its digits. There the sum is walked in double-double,
    // and a P(A > B) too small even for that is summed for itself where alpha_a is whole.
    const double aa = aA.float_value(), ba = bA.float_value(), bb = bB.float_value();
    const double terms_count = to_float(nB).float_value();
    const DoubleDouble sum_ab = exact_sum(aa, ba), sum_b = exact_sum(ba, bb);
    const double rounding = kernels::log_gamma_rounding(
                                {exact_sum(aa, terms_count), sum_b, sum_ab + exact_sum(bb, terms_count),
                                 exact_sum(1.0, terms_count), bb, exact_sum(bb, terms_count + 1.0), aa, ba, sum_ab}) +
                            4.0 * kEps * std::fabs(std::log(bb + terms_count));
    // (Where the rounding alone rules the plain sum out, its million log-betas are not formed.)
    if (rounding <= 1e-11) {
        std::vector<V> terms;
        terms.reserve(static_cast<size_t>(count));
        for (long long ii = 0; ii < count; ++ii) {
            V i(ii);
            V t = ((log_beta(aA + i, bA + bB) - log(bB + i)) - log_beta(V(1) + i, bB)) - log_beta(aA, bA);
            terms.push_back(exp(t));
        }
        V s = fsum(terms);
        const double sv = s.float_value();
        if ((rounding + kEps) * sv <= 1e-11 * (1.0 - sv)) {
            return V::dict({{"prob_a_greater", V(1.0) - s}, {"prob_b_greater", s}});
        }
    }
    const Carried b_greater = b_greater_carried(aa, ba, terms_count, bb);

    double a_greater = (DoubleDouble(1.0) - b_greater.value).value();
    if (!(b_greater.error <= 1e-11 * a_greater)) {
        if (aa == std::floor(aa) && aa <= static_cast<double>(kMaxSumTerms)) {
            a_greater = b_greater_carried(terms_count, bb, aa, ba).value.value();
        } else if (std::optional<double> vanishing = a_greater_vanishing(aa, ba, count, bb)) {
            a_greater = *vanishing;
        } else if (std::optional<double> point = a_greater_point_b(aa, ba, count, bb)) {
            a_greater = *point;
        } else if (a_greater_negligible(aa, ba, terms_count, bb)) {
            a_greater = 0.0;
        } else {
            raise_value(
                "the inputs are too extreme to compute with: P(A > B) lies below the precision of 1 - P(B > A), and "
                "its own sum needs alpha_a to be a whole number");
        }
    }
    return V::dict({{"prob_a_greater", V(a_greater)}, {"prob_b_greater", V(b_greater.value.value())}});
}

PyResult beta_binomial_posterior(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], beta = d["beta"], successes = d["successes"], trials = d["trials"];
        return beta_binomial_posterior_body(alpha, beta, successes, trials);
    });
}

PyResult beta_binomial_evidence(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], beta = d["beta"], successes = d["successes"], trials = d["trials"];
        return beta_binomial_evidence_body(alpha, beta, successes, trials);
    });
}

PyResult map_beta_binomial(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], beta = d["beta"], successes = d["successes"], trials = d["trials"];
        return map_beta_binomial_body(alpha, beta, successes, trials);
    });
}

PyResult beta_binomial_predictive(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], beta = d["beta"];
        V future_trials = d["future_trials"], future_successes = d["future_successes"];
        return beta_binomial_predictive_body(alpha, beta, future_trials, future_successes);
    });
}

PyResult beta_posterior_tail_probability(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], beta = d["beta"], threshold = d["threshold"];
        V successes = d.get("successes", V(0));
        V trials = d.get("trials", V(0));
        return beta_posterior_tail_probability_body(alpha, beta, threshold, successes, trials);
    });
}

PyResult ab_test_probability_beta(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha_a = d["alpha_a"], beta_a = d["beta_a"], alpha_b = d["alpha_b"], beta_b = d["beta_b"];
        return ab_test_probability_beta_body(alpha_a, beta_a, alpha_b, beta_b);
    });
}

PyResult rule_of_succession(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V successes = d["successes"], trials = d["trials"];
        V n = require_whole_number(trials, "the number of trials", 0);
        V k = require_whole_number(successes, "the number of successes", 0);
        if (n < k) raise_value("successes cannot exceed trials");
        V p_next = (k + V(1.0)) / (n + V(2.0));
        V mle = n.truthy() ? k / n : V::none();
        return V::dict({{"p_next", p_next}, {"mle", mle}});
    });
}

}  // namespace bayes
