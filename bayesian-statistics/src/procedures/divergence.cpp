// Kullback-Leibler divergences in closed form between two normal and between two beta
// distributions, with the digamma function the beta form needs.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "kit/double_double.hpp"
#include "kit/double_kernels.hpp"
#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"
#include "runtime/builtins.hpp"

namespace bayes {

using namespace kit;

namespace {

V call(const V& fn, std::initializer_list<V> args) {
    std::vector<PyValue> raw;
    for (const V& a : args) raw.push_back(a.py());
    return unwrap(quorin::py_call(fn.py(), raw));
}

}  // namespace

V kl_normal(const V& m_a, const V& s_a, const V& m_b, const V& s_b) {
    V L = log(s_b / s_a);
    V A = s_a * s_a;
    V D = pow(m_a - m_b, V(2));
    V q = (A + D) / ((V(2) * s_b) * s_b);
    return (L + q) - V(0.5);
}

V digamma(V x) {
    V r(0.0);
    while (x < V(10.0)) {
        r = r - V(1.0) / x;
        x = x + V(1.0);
    }
    V f = V(1.0) / (x * x);
    r = r + log(x);
    r = r - V(0.5) / x;
    V h = f * (V(1) / V(132));
    h = V(1) / V(240) - h;
    h = f * h;
    h = V(1) / V(252) - h;
    h = f * h;
    h = V(1) / V(120) - h;
    h = f * h;
    h = V(1) / V(12) - h;
    h = f * h;
    return r - h;
}

namespace {

// The closed form with every lgamma and digamma taken at its argument plus 1, the
// poles' parts gathered in ratios and logarithms: below a shape of 1 the unshifted terms
// grow like 1 / shape and cancel to a few units, losing the digits of the answer.
//   ln Gamma(x) = ln Gamma(x + 1) - ln x,  psi(x) = psi(x + 1) - 1 / x.
V kl_beta_small_shapes(const V& a1, const V& b1, const V& a2, const V& b2) {
    V s1 = a1 + b1;
    V s2 = a2 + b2;
    V one(1.0);
    V poles = ((a2 / a1 + b2 / b1) - one) - s2 / s1;
    // (the logarithm of a ratio that leaves the doubles, shapes hundreds of orders of magnitude
    // apart, as the difference of the two logarithms)
    auto log_ratio = [](const V& x, const V& y) {
        V r = x / y;
        if (isfinite(r) && V(2.2250738585072014e-308) <= r) return log(r);
        return log(x) - log(y);
    };
    V logs = (log_ratio(a1, a2) + log_ratio(b1, b2)) + log_ratio(s2, s1);
    V gammas = ((lgamma(a2 + one) + lgamma(b2 + one)) - lgamma(s2 + one)) -
               ((lgamma(a1 + one) + lgamma(b1 + one)) - lgamma(s1 + one));
    V psis = ((a1 - a2) * digamma(a1 + one) + (b1 - b2) * digamma(b1 + one)) - (s1 - s2) * digamma(s1 + one);
    return ((poles + logs) + gammas) + psis;
}

constexpr double kEps = 1.1102230246251565e-16;

// KL(N(m_a, s_a) || N(m_b, s_b)) as two terms that cannot cancel: with r = s_a / s_b and
// d = (m_a - m_b) / s_b, (r^2 - 1 - ln r^2) / 2 + d^2 / 2, the first as -log1pmx(r^2 - 1) / 2
// and r^2 - 1 as delta (2 + delta), delta = (s_a - s_b) / s_b, where the two are within half of
// each other; otherwise ln(s_b) - ln(s_a) + r^2 / 2 - 1/2, each logarithm taken alone so that a
// ratio beyond the doubles leaves it finite. Positive infinity where it lies beyond the doubles.
double kl_normal_split(double m_a, double s_a, double m_b, double s_b) {
    kernels::spend(16);
    const double delta = (s_a - s_b) / s_b;
    double spread;
    if (std::fabs(delta) < 0.5) {
        spread = -0.5 * kernels::log1pmx(delta * (2.0 + delta));
    } else {
        const double r = s_a / s_b;
        spread = ((std::log(s_b) - std::log(s_a)) + 0.5 * (r * r)) - 0.5;
    }
    // (the difference of the means first: past the largest double, its halves)
    const double gap = m_a - m_b;
    const double d = std::isfinite(gap) ? gap / s_b : 2.0 * ((0.5 * m_a - 0.5 * m_b) / s_b);
    const double value = spread + 0.5 * (d * d);
    return std::isnan(value) ? std::numeric_limits<double>::infinity() : value;
}

// Whether the closed form's value, (L + q) - 1/2 with L = ln(s_b / s_a), is good to 1e-11:
// its error is a few units of the last place of the largest of L, q and 1/2.
bool kl_normal_held(double value, double s_a, double s_b) {
    double L = std::log(s_b / s_a);
    double q = value + 0.5 - L;
    return 8.0 * kEps * (std::fabs(L) + std::fabs(q) + 0.5) <= 1e-11 * value;
}

// The closed form, or, where its squares or its ratio leave the doubles (means or standard
// deviations near either end of the double range), or where its terms cancel (nearly equal
// normals), the split form above: positive infinity where the divergence itself lies beyond
// the doubles.
V kl_normal_in_range(const V& kl, const V& m_a, const V& s_a, const V& m_b, const V& s_b) {
    PyResult plain = guarded([&] { return call(kl, {m_a, s_a, m_b, s_b}); });
    // A square beyond the largest double, one below the smallest that leaves a division by
    // zero, or a ratio of the standard deviations below it whose logarithm fails.
    const bool out_of_range =
        !plain.ok() &&
        (plain.error().kind == quorin::PyErrorKind::Overflow || plain.error().kind == quorin::PyErrorKind::ZeroDivision ||
         (plain.error().kind == quorin::PyErrorKind::Value && plain.error().message == "math domain error"));
    const double ma = m_a.float_value(), sa = s_a.float_value(), mb = m_b.float_value(), sb = s_b.float_value();
    if (!out_of_range) {
        V value = unwrap(std::move(plain));
        if (isfinite(value) && kl_normal_held(value.float_value(), sa, sb)) return value;
    }
    return V(kl_normal_split(ma, sa, mb, sb));
}

using kernels::DoubleDouble;

// The closed form with its digammas paired: ln B(a2, b2) - ln B(a1, b1)
// - (a1 - a2) (psi(a1 + b1) - psi(a1)) - (b1 - b2) (psi(a1 + b1) - psi(b1)). For a shape of
// 1e300 each digamma term is of size 7e302 where each pair's is of size 1. Nothing where its
// bound of error exceeds 1e-11 of it.
std::optional<double> kl_beta_paired(double a1, double b1, double a2, double b2) {
    if (!(std::isfinite(a1 + b1) && std::isfinite(a2 + b2))) return std::nullopt;
    const kernels::Bounded first = kernels::log_beta_bounded(a1, b1), second = kernels::log_beta_bounded(a2, b2);
    const double rise_a = (a1 - a2) * kernels::digamma_rise(a1, b1);
    const double rise_b = (b1 - b2) * kernels::digamma_rise(b1, a1);
    const double value = ((second.value - first.value) - rise_a) - rise_b;
    // each partial sum rounded once; a rise good to the 20 roundings of its recurrence
    const double error = first.error + second.error + 2.0 * kEps * (std::fabs(first.value) + std::fabs(second.value)) +
                         16.0 * kEps * (std::fabs(rise_a) + std::fabs(rise_b));
    if (!(std::isfinite(value) && error <= 1e-11 * value)) return std::nullopt;
    return value;
}

// The closed form with every log-gamma and digamma in double-double, the sums a1 + b1 and
// a2 + b2 and the coefficients exact; `paired` where that is good and this one is not.
double kl_beta_carried(double a1, double b1, double a2, double b2, const std::optional<double>& paired) {
    kernels::CancellingSum sum;
    const DoubleDouble s1 = kernels::exact_sum(a1, b1), s2 = kernels::exact_sum(a2, b2);
    sum.add_log_gamma(a2);
    sum.add_log_gamma(b2);
    sum.add_log_gamma(s2, -1.0);
    sum.add_log_gamma(a1, -1.0);
    sum.add_log_gamma(b1, -1.0);
    sum.add_log_gamma(s1);
    kernels::spend(120);
    sum.add(kernels::exact_difference(a1, a2) * kernels::digamma_dd(a1));
    sum.add(kernels::exact_difference(b1, b2) * kernels::digamma_dd(b1));
    sum.add((s2 - s1) * kernels::digamma_dd(s1));
    const double allowed = 1e-11 * std::fabs(sum.total().hi);
    if (paired && !(std::isfinite(sum.total().value()) && sum.error_bound() <= allowed)) return *paired;
    return kernels::settled(sum, allowed);
}

// psi^(m)(x) for m >= 1, x > 0: the recurrence up to 20, then the asymptotic series
// (-1)^(m+1) ((m-1)! / x^m + m! / (2 x^(m+1)) + sum of B_2k (2k+m-1)! / ((2k)! x^(2k+m))).
double polygamma(int m, double x) {
    static const double kBernoulli[] = {1.0 / 6, -1.0 / 30, 1.0 / 42, -1.0 / 30, 5.0 / 66, -691.0 / 2730, 7.0 / 6};
    double factorial = 1.0;  // (m - 1)!
    for (int i = 2; i < m; ++i) factorial *= i;
    double shifted = 0.0;
    for (; x < 20.0; x += 1.0) shifted += factorial * m / std::pow(x, m + 1);
    double sum = factorial / std::pow(x, m) + factorial * m / (2.0 * std::pow(x, m + 1));
    double ratio = factorial;  // (2k + m - 1)! / (2k)!, from k = 0
    for (int k = 1; k <= 7; ++k) {
        ratio *= (2.0 * k + m - 2.0) * (2.0 * k + m - 1.0) / ((2.0 * k - 1.0) * (2.0 * k));
        sum += kBernoulli[k - 1] * ratio / std::pow(x, 2 * k + m);
    }
    const double sign = m % 2 == 1 ? 1.0 : -1.0;
    return sign * (sum + shifted);
}

// The divergence of nearly equal Beta distributions from its expansion: with the log-partition
// ln B(a, b) = ln Gamma(a) + ln Gamma(b) - ln Gamma(a + b) the divergence is the remainder of its
// first-order Taylor step, R(a1, a2 - a1) + R(b1, b2 - b1) - R(s1, s2 - s1), where
// R(x, d) = ln Gamma(x + d) - ln Gamma(x) - d psi(x) = sum over m >= 2 of psi^(m-1)(x) d^m / m!.
// Its terms are of the divergence's own size (2.1e-25 for shapes 2 and 2 + 1e-12 beside 3),
// where the closed form's log-gammas cancel them past even 31 digits. Nothing where a step is
// not within 1e-2 of its shape or the bound of its error exceeds 1e-11 of it.
std::optional<double> kl_beta_expanded(double a1, double b1, double a2, double b2) {
    const DoubleDouble s1 = kernels::exact_sum(a1, b1), s2 = kernels::exact_sum(a2, b2);
    const double da = kernels::exact_difference(a2, a1).value(), db = kernels::exact_difference(b2, b1).value();
    const double ds = (s2 - s1).value();
    const double s = s1.hi;
    if (!(std::fabs(da) <= 1e-2 * a1 && std::fabs(db) <= 1e-2 * b1 && std::fabs(ds) <= 1e-2 * s)) return std::nullopt;
    kernels::spend(200);
    constexpr int kOrder = 9;
    double value = 0.0, size = 0.0, truncation = 0.0;
    const double xs[] = {a1, b1, s}, ds_[] = {da, db, ds}, signs[] = {1.0, 1.0, -1.0};
    for (int i = 0; i < 3; ++i) {
        double power = ds_[i], factorial = 1.0;
        for (int m = 2; m <= kOrder + 1; ++m) {
            power *= ds_[i];
            factorial *= m;
            const double term = polygamma(m - 1, xs[i]) * power / factorial;
            if (m == kOrder + 1) {
                truncation += 2.0 * std::fabs(term);
            } else {
                value += signs[i] * term;
                size += std::fabs(term);
            }
        }
    }
    // each term good to a few units (the series of psi to 1e-15 of itself; the steps are exact
    // but for their last rounding), and the sum a1 + b1 taken at its rounded value
    const double error = 16.0 * kEps * size + truncation + std::fabs(polygamma(2, s)) * (ds * ds) * std::fabs(s1.lo);
    if (!(std::isfinite(value) && value > 0.0 && error <= 1e-11 * value)) return std::nullopt;
    return value;
}

// c (psi(x + y) - psi(x)) for c, x, y > 0 with a bound on its error, the pole of psi at a tiny x
// as (c y / (x + y)) / x beside the rise from x + 1: a rise from 1e-313 over 1e-320 is 1.8e306,
// where psi(x) alone lies beyond the doubles.
kernels::Bounded scaled_digamma_rise(double c, double x, double y) {
    if (x >= 1.0) {
        const double value = c * kernels::digamma_rise(x, y);
        return {value, 24.0 * kEps * std::fabs(value)};
    }
    // (c / x first where it stays in range: c times a share of a subnormal x would keep only the
    // subnormal's few bits)
    const double share = y / (x + y), ratio = c / x;
    const double pole = std::isfinite(ratio) ? ratio * share : (c * share) / x;
    const double rest = c * kernels::digamma_rise(x + 1.0, y);
    // (x + 1 rounded moves the rise by at most |psi'(1)| eps)
    const double value = pole + rest;
    return {value, 4.0 * kEps * std::fabs(pole) + 24.0 * kEps * std::fabs(rest) + 2.0 * kEps * c + 2.0 * kEps * std::fabs(value)};
}

// z (ln z - 1 / (2 z) - psi(z)) for z >= 10: the asymptotic series of psi past its logarithm, good
// to 0.03 / z^11.
double digamma_tail(double z) {
    const double w = 1.0 / (z * z);
    return (1.0 / z) * (1.0 / 12 - w * (1.0 / 120 - w * (1.0 / 252 - w * (1.0 / 240 - w * (1.0 / 132)))));
}

// -ln B(a, b) - a (psi(a + b) - psi(a)) - b (psi(a + b) - psi(b)), the part of the divergence that
// depends on the first distribution alone (its negative entropy less the terms in ln x and
// ln(1 - x)), with a bound on its error. For two shapes past 10 from Stirling's series, in which
// its terms of size a ln(a / s) cancel analytically:
//   ln(a b / s) / 2 - ln(2 pi) / 2 - 1/2 - (S(a) + S(b) - S(s)) - (a T(a) + b T(b) - s T(s)),
// S the Stirling correction and T as in digamma_tail; otherwise as it stands.
kernels::Bounded kl_beta_first_part(double a, double b) {
    if (std::min(a, b) >= 10.0) {
        const double small = std::min(a, b), large = std::max(a, b), sum = a + b;
        const double logs = 0.5 * (std::log(small) - std::log1p(small / large));
        const double corrections = (kernels::stirling_correction(a) + kernels::stirling_correction(b)) -
                                   kernels::stirling_correction(sum);
        const double tails = (digamma_tail(a) + digamma_tail(b)) - digamma_tail(sum);
        const double value = ((logs - 0.9189385332046727) - 0.5) - corrections - tails;
        return {value, 4.0 * kEps * (std::fabs(logs) + 1.5 + std::fabs(value)) + 0.1 / std::pow(small, 11) +
                           8.0 * kEps * (std::fabs(corrections) + std::fabs(tails)) + 2.0 * kEps * 0.5};
    }
    const kernels::Bounded log_beta = kernels::log_beta_bounded(DoubleDouble(a), DoubleDouble(b));
    const kernels::Bounded first = scaled_digamma_rise(a, a, b), second = scaled_digamma_rise(b, b, a);
    const double value = (-log_beta.value - first.value) - second.value;
    return {value, log_beta.error + first.error + second.error +
                       4.0 * kEps * (std::fabs(log_beta.value) + std::fabs(first.value) + std::fabs(value))};
}

// The divergence as ln B(a2, b2) + N(a1, b1) + a2 (psi(s1) - psi(a1)) + b2 (psi(s1) - psi(b1)),
// N as in kl_beta_first_part: every term finite and of the size of its contribution where the
// two distributions are far apart, with shapes from subnormal to 1e308 (Beta(1e182, 1e182)
// against Beta(6e-320, 5e-194), where the closed form's digammas lie beyond the doubles).
// Nothing where the bound of its error exceeds 1e-11 of it.
std::optional<double> kl_beta_apart(double a1, double b1, double a2, double b2) {
    kernels::spend(60);
    const kernels::Bounded second = kernels::log_beta_bounded(DoubleDouble(a2), DoubleDouble(b2));
    const kernels::Bounded first = kl_beta_first_part(a1, b1);
    const kernels::Bounded rise_a = scaled_digamma_rise(a2, a1, b1), rise_b = scaled_digamma_rise(b2, b1, a1);
    const double value = ((second.value + first.value) + rise_a.value) + rise_b.value;
    const double error = second.error + first.error + rise_a.error + rise_b.error +
                         4.0 * kEps * (std::fabs(second.value) + std::fabs(first.value) + std::fabs(rise_a.value) +
                                       std::fabs(rise_b.value) + std::fabs(value));
    if (!(std::isfinite(value) && value > 0.0 && error <= 1e-11 * value)) return std::nullopt;
    return value;
}

// ln Gamma(y) - ln Gamma(x) - (y - x) psi(x) for x, y > 0 below 1e-4, the divergence's term of a
// shape pair whose poles rule it: with u = y / x, (u - 1 - ln u) + (ln Gamma(1 + y)
// - ln Gamma(1 + x) - (y - x) psi(1 + x)), the latter psi'(1) (y - x)^2 / 2 to within
// |psi''(1)| |y - x|^3 / 6 (+ the next order). u - 1 - ln u as -log1pmx(u - 1), u - 1 formed
// exactly, for a pair within 1e-16 of each other.
std::optional<kernels::Bounded> kl_beta_pole_pair(double x, double y) {
    if (!(x < 1e-4 && y < 1e-4)) return std::nullopt;
    const double d = kernels::exact_difference(y, x).value();
    const double u1 = d / x;
    double pole;
    if (u1 < 1e300) {
        pole = -kernels::log1pmx(u1);
    } else {
        pole = (y / x - 1.0) - (std::log(y) - std::log(x));
    }
    const double smooth = 0.8224670334241132 * d * d;  // psi'(1) / 2 = pi^2 / 12
    const double error = 4.0 * kEps * (std::fabs(pole) + smooth) + 0.5 * std::fabs(d) * d * d +
                         (std::fabs(u1) < 1e300 ? 0.0 : 4.0 * kEps * (std::fabs(std::log(y)) + std::fabs(std::log(x))));
    return kernels::Bounded{pole + smooth, error};
}

// Where the second shapes of both distributions are tiny beside their first (Beta(1, 7e-305)
// against Beta(2e66, 7e-305), whose divergence is 9.7e-33): the divergence is
//   R(b1, b2) + R(a1, a2) - R(a1 + b1, a2 + b2),  R(x, y) = ln Gamma(y) - ln Gamma(x) - (y - x) psi(x),
// and the difference of the last two, whose terms of size 1e66 cancel, is a step of (b1, b2)
// from (a1, a2): b1 (a2 - a1) psi'(a1) - b2 (psi(a2) - psi(a1)) to within half the largest
// second derivative over the step. Nothing where the bound of its error exceeds 1e-11 of it.
std::optional<double> kl_beta_tiny_pair(double a1, double b1, double a2, double b2) {
    const std::optional<kernels::Bounded> pair = kl_beta_pole_pair(b1, b2);
    if (!pair) return std::nullopt;
    kernels::spend(40);
    const double da = kernels::exact_difference(a2, a1).value();
    // psi'(z) <= 1 / z + 1 / z^2 and |psi''(z)| <= 1 / z^2 + 2 / z^3
    auto p1 = [](double z) { return (1.0 + 1.0 / z) / z; };
    auto p2 = [](double z) { return ((1.0 + 2.0 / z) / z) / z; };
    const double across = b1 * ((da * polygamma(1, a1)));
    const double spread = a2 >= a1 ? kernels::digamma_rise(a1, da) : -kernels::digamma_rise(a2, -da);
    const double along = b2 * spread;
    const double value = pair->value + (across - along);
    const double second_order =
        0.5 * (b1 * (b1 * (p1(a1) + (std::fabs(da) + std::fabs(b2 - b1)) * p2(a1))) + 2.0 * b1 * (b2 * p1(a1)) +
               b2 * (b2 * p1(a2)));
    const double error = pair->error + second_order +
                         24.0 * kEps * (std::fabs(across) + std::fabs(along)) + 2.0 * kEps * std::fabs(value);
    if (!(std::isfinite(value) && value > 0.0 && error <= 1e-11 * value)) return std::nullopt;
    return value;
}

// A bound on the error of the closed form in doubles (either of its two forms): a few units
// of the last place of its largest terms, the digamma series' own error (2.1e-14 at 10,
// falling as x^-12) times each coefficient, and the rounding of the coefficient of
// psi(a1 + b1).
double kl_beta_rounding(double a1, double b1, double a2, double b2) {
    auto psi_error = [](double x) { return 2.1e-14 * (x < 10.0 ? 1.0 : std::pow(10.0 / x, 12)); };
    auto log_beta_size = [](double a, double b) {
        return std::fabs(std::lgamma(a)) + std::fabs(std::lgamma(b)) + std::fabs(std::lgamma(a + b));
    };
    const double s1 = a1 + b1, s2 = a2 + b2;
    const double psi_a = std::fabs(std::log(a1)) + 1.0 / a1, psi_b = std::fabs(std::log(b1)) + 1.0 / b1,
                 psi_s = std::fabs(std::log(s1)) + 1.0 / s1;
    const double terms = log_beta_size(a1, b1) + log_beta_size(a2, b2) + std::fabs(a1 - a2) * psi_a +
                         std::fabs(b1 - b2) * psi_b + std::fabs(s1 - s2) * psi_s + a2 / a1 + b2 / b1 + s2 / s1;
    return 8.0 * kEps * terms + psi_error(a1) * std::fabs(a1 - a2) + psi_error(b1) * std::fabs(b1 - b2) +
           psi_error(s1) * std::fabs(s1 - s2) + 2.0 * kEps * (std::fabs(a2 - a1) + b1 + b2) * psi_s;
}

}  // namespace

PyResult kl_divergence_normal(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V mean1 = d["mean1"], sd1 = d["sd1"], mean2 = d["mean2"], sd2 = d["sd2"];
        V m1 = require_finite(mean1, "mean1");
        V m2 = require_finite(mean2, "mean2");
        V s1 = require_positive(sd1, "sd1");
        V s2 = require_positive(sd2, "sd2");
        V kl(quorin::new_function([](std::span<const PyValue> a) -> PyResult {
            if (a.size() != 4) return PyError::type("kl_normal() takes 4 positional arguments");
            return guarded([&] { return kl_normal(V(a[0]), V(a[1]), V(a[2]), V(a[3])); });
        }));
        V forward = kl_normal_in_range(kl, m1, s1, m2, s2);
        V backward = kl_normal_in_range(kl, m2, s2, m1, s1);
        // One direction beyond the doubles (standard deviations hundreds of orders of magnitude
        // apart) is answered as null beside the other; both only where the means are too far
        // apart for the standard deviations.
        if (!isfinite(forward) && !isfinite(backward)) {
            raise_value(
                "the divergence lies beyond the range of numbers: the means are too far apart for these standard "
                "deviations");
        }
        return V::dict({{"kl_1_to_2", forward}, {"kl_2_to_1", backward}});
    });
}

PyResult kl_divergence_beta(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V alpha1 = d["alpha1"], beta1 = d["beta1"], alpha2 = d["alpha2"], beta2 = d["beta2"];
        V a1 = require_positive(alpha1, "alpha1");
        V b1 = require_positive(beta1, "beta1");
        V a2 = require_positive(alpha2, "alpha2");
        V b2 = require_positive(beta2, "beta2");
        bool small = a1 < V(1.0) || b1 < V(1.0) || a2 < V(1.0) || b2 < V(1.0);
        // (a term of the closed form beyond the doubles, a pole of 1e320, is kept as its error
        // until the forms below have had their say)
        const PyResult plain = guarded([&] {
            if (small) return kl_beta_small_shapes(a1, b1, a2, b2);
            V t = log_beta(a2, b2) - log_beta(a1, b1);
            t = t + (a1 - a2) * digamma(a1);
            t = t + (b1 - b2) * digamma(b1);
            V c = ((a2 - a1) + b2) - b1;
            return t + c * digamma(a1 + b1);
        });
        if (!plain.ok() && quorin::work_budget().exhausted) raise(plain.error());
        V t = plain.ok() ? V(plain.value()) : V(std::numeric_limits<double>::quiet_NaN());
        // Nearly equal distributions, or huge shapes: the terms cancel to the divergence's
        // size, and where doubles cannot hold what is left it is carried in double-double.
        // (Equal distributions give exactly 0 in either form.)
        const double x1 = a1.float_value(), y1 = b1.float_value(), x2 = a2.float_value(), y2 = b2.float_value();
        if (!(x1 == x2 && y1 == y2) &&
            !(isfinite(t) && kl_beta_rounding(x1, y1, x2, y2) <= 1e-11 * t.float_value())) {
            std::optional<double> otherwise = kl_beta_paired(x1, y1, x2, y2);
            if (!otherwise) otherwise = kl_beta_expanded(x1, y1, x2, y2);
            if (!otherwise) otherwise = kl_beta_apart(x1, y1, x2, y2);
            if (!otherwise) otherwise = kl_beta_tiny_pair(x1, y1, x2, y2);
            if (!otherwise) otherwise = kl_beta_tiny_pair(y1, x1, y2, x2);
            if (!otherwise && !plain.ok()) raise(plain.error());
            if (!otherwise && t.float_value() == std::numeric_limits<double>::infinity()) {
                // A term beyond the doubles that no other form brings back (a digamma of a shape
                // of 1e-320 times one of 1e303): the divergence lies beyond them too, shown as null,
                // unless the sum in double-double resolves it.
                const PyResult carried = guarded([&] { return V(kl_beta_carried(x1, y1, x2, y2, otherwise)); });
                if (carried.ok()) {
                    t = V(carried.value());
                } else if (quorin::work_budget().exhausted) {
                    raise(carried.error());
                }
            } else {
                t = V(kl_beta_carried(x1, y1, x2, y2, otherwise));
            }
        }
        return V::dict({{"kl", t}});
    });
}

}  // namespace bayes
