// Double-double arithmetic after Dekker and Knuth: exact sums and products of two doubles
// (the product's error through fma), and on top of them the logarithm by the series of
// atanh, log-gamma by Stirling's series and digamma by its asymptotic series, both moved
// up past 32 by their recurrences.
#include "kit/double_double.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "kit/double_kernels.hpp"
#include "kit/kit.hpp"
#include "kit/v.hpp"

namespace bayes::kit::kernels {

namespace {

DoubleDouble plus(const DoubleDouble& a, double b) {
    DoubleDouble s = exact_sum(a.hi, b);
    return quick_sum(s.hi, s.lo + a.lo);
}

DoubleDouble divided(const DoubleDouble& a, double b) {
    double q1 = a.hi / b;
    DoubleDouble p = exact_product(q1, b);
    double r = ((a.hi - p.hi) - p.lo) + a.lo;
    return quick_sum(q1, r / b);
}

DoubleDouble times(const DoubleDouble& a, double b) {
    DoubleDouble p = exact_product(a.hi, b);
    return quick_sum(p.hi, p.lo + a.lo * b);
}

// ln 2 and ln(2 pi) / 2 to 32 digits (mpmath).
const DoubleDouble kLogTwo{0.6931471805599453, 2.3190468138462996e-17};
const DoubleDouble kHalfLogTwoPi{0.9189385332046728, -3.8782941580672414e-17};

DoubleDouble reciprocal(double n) { return DoubleDouble(1.0) / DoubleDouble(n); }

// 1 / (2k + 1) for the atanh series, to 32 digits.
const std::array<DoubleDouble, 11>& odd_reciprocals() {
    static const std::array<DoubleDouble, 11> kTable = [] {
        std::array<DoubleDouble, 11> t;
        for (int k = 0; k < 11; ++k) t[static_cast<std::size_t>(k)] = reciprocal(2.0 * k + 1.0);
        return t;
    }();
    return kTable;
}

// Above this every argument of Stirling's series keeps its truncation below 1e-30.
constexpr double kAsymptotic = 32.0;

// c_1 + c_2 w + ... + c_10 w^9 of the asymptotic series in w = 1 / x^2 (coefficients from the
// Bernoulli numbers B_2 .. B_20): the first three in double-double, the rest, below 1e-13 of
// the sum from x = 32 on, in doubles.
struct BernoulliSeries {
    DoubleDouble lead[3];
    double rest[7];

    DoubleDouble at(const DoubleDouble& w) const {
        double r = 0.0;
        for (int k = 6; k >= 0; --k) r = r * w.hi + rest[k];
        return lead[0] + w * (lead[1] + w * (lead[2] + w * DoubleDouble(r)));
    }
};

}  // namespace

DoubleDouble operator/(const DoubleDouble& a, const DoubleDouble& b) {
    double q1 = a.hi / b.hi;
    DoubleDouble r = a - times(b, q1);
    double q2 = r.hi / b.hi;
    r = r - times(b, q2);
    double q3 = r.hi / b.hi;
    return plus(quick_sum(q1, q2), q3);
}

DoubleDouble log1p_dd(const DoubleDouble& u) {
    // ln(1 + u) = 2 atanh(s) = 2 s (1 + w / 3 + w^2 / 5 + ...), s = u / (2 + u), w = s^2 <= 0.04.
    // The terms from w^11 on are below 1e-17 of the sum: they are summed in doubles.
    DoubleDouble s = u / plus(u, 2.0);
    DoubleDouble w = s * s;
    double tail = 0.0;
    for (int k = 30; k >= 11; --k) tail = tail * w.hi + 1.0 / (2.0 * k + 1.0);
    const auto& c = odd_reciprocals();
    DoubleDouble f = c[10] + w * DoubleDouble(tail);
    for (int k = 9; k >= 0; --k) f = c[static_cast<std::size_t>(k)] + w * f;
    return times(s * f, 2.0);
}

namespace {

// ln(1 + j / 64) for j = -19 .. 27, the points that log_dd reduces its argument to.
constexpr int kTableLow = -19, kTableHigh = 27;
const std::array<DoubleDouble, kTableHigh - kTableLow + 1>& log_table() {
    static const auto kTable = [] {
        std::array<DoubleDouble, kTableHigh - kTableLow + 1> t;
        for (int j = kTableLow; j <= kTableHigh; ++j) t[static_cast<std::size_t>(j - kTableLow)] = log1p_dd(j / 64.0);
        return t;
    }();
    return kTable;
}

}  // namespace

DoubleDouble log_dd(const DoubleDouble& x) {
    if (!(x.hi > 0.0) || !std::isfinite(x.hi)) return {std::log(x.hi), 0.0};
    // x = 2^e (m + lo 2^-e) with m in [1/sqrt 2, sqrt 2), and m = c (1 + u) with c = 1 + j / 64
    // the nearest table point: ln x = e ln 2 + ln c + ln(1 + u), |u| < 0.0079, where the atanh
    // series needs three double-double terms.
    int e = 0;
    double m = std::frexp(x.hi, &e);
    if (m < 0.7071067811865476) {
        m *= 2.0;
        --e;
    }
    const int j = static_cast<int>(std::nearbyint((m - 1.0) * 64.0));
    const double c = 1.0 + j / 64.0;
    // m - c is exact (the two are within a factor of 2)
    const DoubleDouble u = divided(exact_sum(m - c, std::ldexp(x.lo, -e)), c);
    const DoubleDouble s = u / plus(u, 2.0);
    const DoubleDouble w = s * s;  // below 1.6e-5
    double tail = 0.0;
    for (int k = 12; k >= 4; --k) tail = tail * w.hi + 1.0 / (2.0 * k + 1.0);
    const auto& coefficients = odd_reciprocals();
    DoubleDouble f = coefficients[3] + w * DoubleDouble(tail);
    for (int k = 2; k >= 0; --k) f = coefficients[static_cast<std::size_t>(k)] + w * f;
    const DoubleDouble log_m = log_table()[static_cast<std::size_t>(j - kTableLow)] + times(s * f, 2.0);
    return times(kLogTwo, static_cast<double>(e)) + log_m;
}

DoubleDouble exp_dd(const DoubleDouble& x) {
    // y = e^hi to a rounding; e^x = y e^d with d = x - ln y, |d| about 1e-16.
    double y = std::exp(x.hi);
    if (!(y > 0.0) || !std::isfinite(y)) return {y, 0.0};
    DoubleDouble d = x - log_dd(y);
    return times(plus(d + times(d * d, 0.5), 1.0), y);
}

DoubleDouble log_ratio_dd(const DoubleDouble& x, const DoubleDouble& y) {
    DoubleDouble u = (x - y) / y;
    if (std::fabs(u.hi) <= 0.5) return log1p_dd(u);
    return log_dd(x) - log_dd(y);
}

DoubleDouble lgamma_dd(const DoubleDouble& x) {
    if (!(x.hi > 0.0) || !std::isfinite(x.hi)) return {std::lgamma(x.hi), 0.0};
    if (x.lo == 0.0 && x.hi == std::floor(x.hi) && x.hi >= 1.0 && x.hi <= 19.0) {
        // ln (x - 1)!, the factorial exact in a double
        double factorial = 1.0;
        for (double k = 2.0; k < x.hi; k += 1.0) factorial *= k;
        return factorial == 1.0 ? DoubleDouble() : log_dd(factorial);
    }
    if (x.hi < kAsymptotic) {
        // ln Gamma(x) = ln Gamma(x + n) - ln(x (x + 1) ... (x + n - 1))
        DoubleDouble product = x;
        DoubleDouble z = x;
        for (z = plus(z, 1.0); z.hi < kAsymptotic; z = plus(z, 1.0)) product = product * z;
        return lgamma_dd(z) - log_dd(product);
    }
    // (x - 1/2) ln x - x + ln(2 pi) / 2 + 1 / (12 x) - 1 / (360 x^3) + 1 / (1260 x^5) - ...
    DoubleDouble main = plus(x, -0.5) * log_dd(x) - x;
    if (x.hi > 1e7) {
        // the correction, below 1e-8, needs no more than a double's digits here
        return (main + kHalfLogTwoPi) + DoubleDouble(stirling_correction(x.hi));
    }
    // B_2k / (2k (2k - 1))
    static const BernoulliSeries kSeries{
        {reciprocal(12.0), -reciprocal(360.0), reciprocal(1260.0)},
        {-1.0 / 1680, 1.0 / 1188, -691.0 / 360360, 1.0 / 156, -3617.0 / 122400, 43867.0 / 244188, -174611.0 / 125400}};
    DoubleDouble inverse = DoubleDouble(1.0) / x;
    return (main + kHalfLogTwoPi) + inverse * kSeries.at(inverse * inverse);
}

DoubleDouble digamma_dd(const DoubleDouble& x) {
    if (!(x.hi > 0.0)) return {std::numeric_limits<double>::quiet_NaN(), 0.0};
    if (!std::isfinite(x.hi)) return {x.hi, 0.0};
    if (x.hi < kAsymptotic) {
        // psi(x) = psi(x + n) - 1 / x - 1 / (x + 1) - ... - 1 / (x + n - 1)
        DoubleDouble sum;
        DoubleDouble z = x;
        for (; z.hi < kAsymptotic; z = plus(z, 1.0)) sum = sum + DoubleDouble(1.0) / z;
        return digamma_dd(z) - sum;
    }
    // ln x - 1 / (2 x) - 1 / (12 x^2) + 1 / (120 x^4) - ...
    // B_2k / (2k)
    static const BernoulliSeries kSeries{
        {reciprocal(12.0), -reciprocal(120.0), reciprocal(252.0)},
        {-1.0 / 240, 1.0 / 132, -691.0 / 32760, 1.0 / 12, -3617.0 / 8160, 43867.0 / 14364, -174611.0 / 6600}};
    DoubleDouble inverse = DoubleDouble(1.0) / x;
    DoubleDouble w = inverse * inverse;
    return (log_dd(x) - times(inverse, 0.5)) - w * kSeries.at(w);
}

// ----------------------------------------------------------------------------- sums

namespace {

constexpr double kRounding = 1e-30;  // relative, for a few double-double operations
// spent per log-gamma: about what the kit's double arithmetic spends on one
constexpr std::uint64_t kLogGammaUnits = 40;

}  // namespace

void CancellingSum::add(const DoubleDouble& term) {
    spend(4);
    total_ = total_ + term;
    magnitude_ += std::fabs(term.hi);
}

void CancellingSum::add_log_gamma(const DoubleDouble& x, double sign) {
    spend(kLogGammaUnits);
    DoubleDouble value = lgamma_dd(x);
    total_ = total_ + (sign < 0.0 ? -value : value);
    magnitude_ += std::max(std::fabs(value.hi), 100.0);
}

namespace {

DoubleDouble scaled(const DoubleDouble& x, long long k) {
    if (k < -1200) return {};
    return {std::ldexp(x.hi, static_cast<int>(k)), std::ldexp(x.lo, static_cast<int>(k))};
}

}  // namespace

void RatioWalk::step(const DoubleDouble& ratio) {
    term_ = term_ * ratio;
    int k = 0;
    std::frexp(term_.hi, &k);
    if (k > 512 || k < -512) {
        term_ = scaled(term_, -k);
        exponent_ += k;
    }
}

DoubleDouble RatioWalk::log() const { return log_dd(term_) + times(kLogTwo, static_cast<double>(exponent_)); }

void ScaledSum::add(const DoubleDouble& t, long long e) {
    if (!(t.hi > 0.0)) return;
    if (empty()) {
        mantissa_ = t;
        exponent_ = e;
    } else if (e > exponent_) {
        mantissa_ = scaled(mantissa_, exponent_ - e) + t;
        exponent_ = e;
    } else {
        mantissa_ = mantissa_ + scaled(t, e - exponent_);
    }
    int k = 0;
    std::frexp(mantissa_.hi, &k);
    if (k > 512) {
        mantissa_ = scaled(mantissa_, -k);
        exponent_ += k;
    }
}

DoubleDouble ScaledSum::log() const { return log_dd(mantissa_) + times(kLogTwo, static_cast<double>(exponent_)); }

double share(const ScaledSum& a, const ScaledSum& b) {
    if (a.empty()) return 0.0;
    if (b.empty()) return 1.0;
    long long shift = b.exponent_ - a.exponent_;
    if (shift > 2200) return 0.0;
    if (shift < -2200) return 1.0;
    // b / a, as a double (an infinity or 0 where it leaves the range)
    double x = std::ldexp((b.mantissa_ / a.mantissa_).value(), static_cast<int>(shift));
    return 1.0 / (1.0 + x);
}

double CancellingSum::error_bound() const { return kRounding * magnitude_; }

double settled_log(const CancellingSum& sum, double allowed) {
    // Zero by an identity only where the sum is resolved at all: terms of 1e302 (a shape of
    // 1e300) leave an error bound far above any logarithm, and 0 there would be a guess.
    if (std::fabs(sum.total().value()) <= sum.error_bound() && sum.error_bound() <= 1e-11) return 0.0;
    return settled(sum, allowed);
}

double settled(const CancellingSum& sum, double allowed) {
    double value = sum.total().value();
    if (!std::isfinite(value) || !std::isfinite(sum.error_bound())) raise_value(kOutOfRangeMessage);
    if (!(sum.error_bound() <= allowed)) raise_value(kCancellationMessage);
    return value;
}

double settled_log(const CancellingSum& sum, double allowed, const std::optional<double>& otherwise) {
    // A form that holds its own bound outranks the rule of zero by an identity: a tiny shape
    // against 2^53 trials leaves a logarithm of -2e-165 that the sum cannot tell from 0.
    const double value = sum.total().value(), bound = sum.error_bound();
    if (otherwise && !(std::isfinite(value) && bound <= allowed)) return *otherwise;
    return settled_log(sum, allowed);
}

double finite_or_refused(double value) {
    if (!std::isfinite(value)) raise_value(kOutOfRangeMessage);
    return value;
}

double log_result_tolerance(double log_value) { return 1e-11 * std::min(1.0, std::fabs(log_value)); }

double log_gamma_rounding(std::initializer_list<DoubleDouble> arguments) {
    constexpr double kEps = 1.1102230246251565e-16;
    double bound = 0.0;
    for (const DoubleDouble& x : arguments) {
        // a NaN argument has no bound, nor has the pole at 0 (ilogb has no exponent for either)
        if (std::isnan(x.hi)) return x.hi;
        if (x.hi == 0.0) return HUGE_VAL;
        // |ln x| < (|e| + 1) ln 2 for x in [2^e, 2^(e + 1)): a bound without a logarithm
        double l = (std::abs(std::ilogb(x.hi)) + 1) * 0.6931471805599453;
        bound += 4.0 * kEps * (x.hi * (l + 1.0) + l + 1.0);
        // (an exact argument has no rounding, also where 1 / x leaves the doubles)
        if (x.lo != 0.0) bound += 2.0 * (l + 1.0 / x.hi + 1.0) * std::fabs(x.lo);
    }
    return bound;
}

Bounded log_beta_bounded(const DoubleDouble& x, const DoubleDouble& y) {
    constexpr double kEps = 1.1102230246251565e-16;
    spend(6);
    const double a = x.hi, b = y.hi;
    const double value = log_beta(a, b);
    const double small = std::min(a, b), large = std::max(a, b);
    double own;
    if (!(large >= 100.0)) {
        // three log-gamma values, a + b rounded once
        own = log_gamma_rounding({a, b, exact_sum(a, b)});
    } else if (small < 10.0 || small < 0.01 * large) {
        // lgamma(small) and the terms of size small ln(large) of Stirling's difference, each
        // good to a unit and rounded a few times at the size of the result
        own = 4.0 * kEps *
              (std::fabs(lgamma(small)) + small * (std::fabs(std::log(large)) + 1.0) + std::fabs(value) + 1.0);
    } else {
        // terms of size a ln(a / s) and b ln(b / s), and the rounding of a / s in each
        own = 4.0 * kEps * ((a + b) + std::fabs(value) + std::log(a + b) + 1.0);
    }
    double rounding = 0.0;
    if (x.lo != 0.0) rounding += std::fabs(x.lo) * (std::log1p(b / a) + 1.0 / a);
    if (y.lo != 0.0) rounding += std::fabs(y.lo) * (std::log1p(a / b) + 1.0 / b);
    return {value, own + rounding};
}

double one_plus_log_minus(double u) {
    if (std::fabs(u) < 0.5) return log1pmx(u) + u * std::log1p(u);
    return (1.0 + u) * std::log1p(u) - u;
}

Bounded log_gamma_rise_remainder(double x, double h) {
    constexpr double kEps = 1.1102230246251565e-16;
    spend(12);
    const double u = h / x;
    const double main = x * one_plus_log_minus(u);
    const double half_log = 0.5 * std::log1p(u);
    const double corrections = stirling_correction(x + h) - stirling_correction(x);
    const double value = (main - half_log) + corrections;
    // Where x + h rounds to x the two corrections are the same double, their difference 0 to
    // within |h S'(x)| <= h / (12 x^2) (a rise of 1e-200 on 1e16 keeps its own size of error).
    const double corrections_error = x + h == x ? std::fabs(h) / (6.0 * x * x)
                                                : 4.0 * kEps * (stirling_correction(x) + stirling_correction(x + h));
    const double error = 8.0 * kEps * (std::fabs(main) + std::fabs(half_log) + std::fabs(value)) + corrections_error;
    return {value, error};
}

Bounded log_gamma_rise(double x, double h) {
    constexpr double kEps = 1.1102230246251565e-16;
    if (x >= 10.0) {
        const Bounded d = log_gamma_rise_remainder(x, h);
        const double lead = h * std::log(x);
        const double value = lead + d.value;
        return {value, d.error + 2.0 * kEps * (std::fabs(lead) + std::fabs(value))};
    }
    if (h == 0.0) return {0.0, 0.0};
    if (x < 1e-8 && h < 1e-8) {
        // Both tiny: the pole's part -ln(1 + h / x) apart, the rest h psi(1 + x + h / 2) from
        // psi(1 + t) = -euler + zeta(2) t - ..., whose next term h (x + h)^2 1.21 is below 1e-16 of h;
        // the log-gammas of size ln(1 / x) would keep only 1e-13 of a rise of -0.01.
        const double pole = -std::log1p(h / x);
        const double rest = h * (-0.5772156649015329 + 1.6449340668482264 * (x + 0.5 * h));
        const double value = pole + rest;
        return {value, 4.0 * kEps * (std::fabs(pole) + std::fabs(rest) + std::fabs(value)) + 1.3 * h * (x + h) * (x + h)};
    }
    if (h <= 1e-4 * x) {
        spend(40);
        // the neglected h^3 psi''(x + h / 2) / 24, |psi''(y)| <= 1 / y^2 + 2 / y^3 (y <= 10 here),
        // as (h / y)^2 (h + 2 h / y) / 24, whose factors stay in range for a y of 1e-200
        const double y = x + 0.5 * h, r = h / y;
        const double value = h * digamma_dd(DoubleDouble(x) + DoubleDouble(0.5 * h)).hi;
        return {value, 4.0 * kEps * std::fabs(value) + r * r * (h + 2.0 * r) / 24.0};
    }
    const double upper = lgamma(x + h), lower = lgamma(x);
    const DoubleDouble sum = exact_sum(x, h);
    const double value = upper - lower;
    // (an exact sum has no rounding, also where 1 / x leaves the doubles)
    return {value, 4.0 * kEps * (std::fabs(upper) + std::fabs(lower) + std::fabs(value)) +
                       (sum.lo == 0.0 ? 0.0 : std::fabs(sum.lo) * (std::fabs(std::log(sum.hi)) + 1.0 / sum.hi))};
}

ShiftedRise log_gamma_rise_shifted(double e, double g, double m) {
    if (e >= 10.0) {
        const Bounded de = log_gamma_rise_remainder(e, g);
        const double shift = g * std::log1p(m / e);
        return {de.value - shift, std::fabs(de.value) + std::fabs(shift), de.error};
    }
    const Bounded direct = log_gamma_rise(e, g);
    const double shift = g * std::log(e + m);
    return {direct.value - shift, std::fabs(direct.value) + std::fabs(shift), direct.error};
}

double digamma_rise(double x, double y) {
    spend(20);
    // psi(z + 1) = psi(z) + 1 / z: the rise over y loses y / (x (x + y)) at each step to 20,
    // where the series' first neglected term moves the rise by below 1e-16 of itself
    double sum = 0.0;
    for (; x < 20.0; x += 1.0) sum += (y / (x + y)) / x;
    // ln z - 1 / (2 z) - sum B_2k / (2k z^2k): with u = 1 / x, v = 1 / (x + y) and
    // d = u - v = y / (x (x + y)), each u^n - v^n is d (u^(n-1) + u^(n-2) v + ... + v^(n-1)).
    const double u = 1.0 / x, v = 1.0 / (x + y), d = (y / (x + y)) / x;
    static constexpr double kCoefficients[] = {1.0 / 12, -1.0 / 120, 1.0 / 252, -1.0 / 240, 1.0 / 132};
    double series = 0.0;
    double p = 1.0, v_power = 1.0;  // (u^n - v^n) / d and v^(n-1), from n = 1
    for (int n = 2; n <= 10; ++n) {
        v_power *= v;
        p = u * p + v_power;
        if (n % 2 == 0) series += kCoefficients[n / 2 - 1] * p;
    }
    return sum + (std::log1p(y / x) + d * (0.5 + series));
}

}  // namespace bayes::kit::kernels
