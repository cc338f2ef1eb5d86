// Double-level kernels behind the kit's distribution functions and quantiles.
//
// Where shapes are moderate the arithmetic is the kit's historical one, step for step,
// so that ordinary answers keep their last bits. For large shapes the prefactor
// x^a (1 - x)^b / B(a, b) is formed around the mean, where the huge terms of
// a ln x + b ln(1 - x) - ln B(a, b) cancel analytically instead of numerically.
#include "kit/double_kernels.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "kit/double_double.hpp"
#include "kit/v.hpp"
#include "runtime/math_f64.hpp"

namespace bayes::kit::kernels {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHalfLogTwoPi = 0.9189385332046727;
constexpr double kLogTwo = 0.6931471805599453;
// Below this largest shape the historical arithmetic is exact enough (its error grows
// with the size of the terms that cancel, about 1e-13 here).
constexpr double kAccurateShape = 100.0;
constexpr long long kFractionLimit = 100000;  // steps of a continued fraction or series
constexpr double kSmallestSubnormal = 4.9406564584124654e-324;
constexpr double kSmallestNormal = 2.2250738585072014e-308;
constexpr long long kAccurateFractionSteps = 30000;
// Past its switch point a fraction may settle slowly: a tail taken there directly is given this
// many steps (where it settles at all it takes a few hundred).
constexpr long long kDirectFractionSteps = 2000;
// A Beta whose larger shape is at least this, and at least 1 / kLimitRatio times the
// smaller one, may take its tails from the Gamma limit.
constexpr double kLimitShape = 1000.0;
constexpr double kLimitRatio = 1e-3;
// From this shape on, the Gamma quantiles and highest-density intervals come from their
// expansions in 1 / sqrt(a) instead of the incomplete gamma function, whose series and
// continued fraction take of order sqrt(a) steps: they stop converging near 2e8 and already
// carry errors of 1e-15 at 1e8, where the expansions are good to 2e-16 even for tails of
// 1e-300.
constexpr double kHugeGammaShape = 1e8;
// From this smaller shape on, the Beta tails near the mean come from their uniform asymptotic
// expansion: the continued fraction takes of order sqrt(shape) steps there and its rounding
// grows with them (1e-8 of a tail at shapes of 1e8), while the expansion's terms fall by
// 1 / shape each.
constexpr double kHugeBetaShape = 1e6;

[[noreturn]] void not_converged_gamma() {
    raise_value(
        "the inputs are too extreme to compute with: the incomplete gamma function does not "
        "converge for them");
}

[[noreturn]] void beyond_range() {
    raise_value(
        "the inputs are too extreme to compute with: the quantile lies outside the range of "
        "floating-point numbers");
}

double checked(quorin::MathF64 r) {
    switch (r.status) {
        case quorin::MathStatus::Ok: return r.value;
        case quorin::MathStatus::Domain: raise(PyError::value("math domain error"));
        case quorin::MathStatus::Overflow: break;
    }
    raise(PyError::overflow());
}

// The modified Lentz evaluation of the incomplete beta's continued fraction, exactly as
// the value-level kernel does it; NaN when it has not settled. `steps` gets the number
// of steps taken.
double beta_fraction(double a, double b, double x, long long& steps, long long limit = kFractionLimit) {
    const double tiny = 1e-300;
    auto guard = [tiny](double& v) {
        if (std::fabs(v) < tiny) v = tiny;
    };
    double qab = a + b;
    double qap = a + 1.0;
    double qam = a - 1.0;
    double c = 1.0;
    double d = 1.0 - (qab * x) / qap;
    guard(d);
    d = 1.0 / d;
    double h = d;
    for (long long i = 1; i < limit; ++i) {
        double m = static_cast<double>(i);
        double m2 = 2.0 * m;
        double aa = ((m * (b - m)) * x) / ((qam + m2) * (a + m2));
        d = 1.0 + aa * d;
        guard(d);
        c = 1.0 + aa / c;
        guard(c);
        d = 1.0 / d;
        h = h * (d * c);
        double numerator = (-(a + m)) * (qab + m);
        aa = (numerator * x) / ((a + m2) * (qap + m2));
        d = 1.0 + aa * d;
        guard(d);
        c = 1.0 + aa / c;
        guard(c);
        d = 1.0 / d;
        double de = d * c;
        h = h * de;
        if (std::fabs(de - 1.0) < 3e-16) {
            steps = i;
            return h;
        }
        if (std::isnan(h)) break;  // terms beyond the double range never settle
    }
    steps = limit - 1;
    return kNaN;
}

// ln x and ln(1 - x) from x and its complement y, each from the smaller of the two.
std::pair<double, double> log_pair(double x, double y) {
    double lx = x < 0.5 ? std::log(x) : std::log1p(-y);
    double ly = y < 0.5 ? std::log(y) : std::log1p(-x);
    return {lx, ly};
}

// r with the upper tail of the standard normal at r close to t (t <= 0.5), good to
// about 3e-3: a starting point only.
double rough_normal_upper(double t) {
    double r = std::sqrt(-2.0 * std::log(t));
    return r - (2.30753 + 0.27061 * r) / (1.0 + (0.99229 + 0.04481 * r) * r);
}

// Safeguarded Newton iteration on an increasing function phi of one variable inside
// the bracket (lo, hi), phi(lo) < 0 < phi(hi) assumed. `eval(z)` returns (phi, phi').
// A Newton step outside the bracket is replaced by bisection. Ends when a Newton step is
// below `tolerance` relative to max(scale, |z|), after taking it (the error is then of
// the order of its square), or when the bracket is that narrow.
template <class Eval>
double newton_in_bracket(Eval&& eval, double z, double lo, double hi, double tolerance, double scale) {
    if (!(lo < z && z < hi)) z = 0.5 * (lo + hi);
    for (int iteration = 0; iteration < 200; ++iteration) {
        auto [phi, slope] = eval(z);
        if (phi == 0.0) return z;
        if (phi < 0.0) {
            lo = z;
        } else {
            hi = z;  // a NaN phi also counts as past the root
        }
        double limit = tolerance * std::max(scale, std::fabs(z));
        double zn = z - phi / slope;
        if (lo <= zn && zn <= hi) {
            if (std::fabs(zn - z) <= limit) return zn;
        } else {
            zn = 0.5 * (lo + hi);
            if (hi - lo <= limit || zn == lo || zn == hi) return zn;
        }
        z = zn;
    }
    return z;
}

// e^(z^2) erfc(z) for z >= 0 with zz = z^2 as the caller has it (the product of the two is
// then erfc(z) itself): far out the asymptotic series, whose terms fall fast from z = 26 on.
double scaled_erfc(double z, double zz) {
    if (z < 26.0) return std::exp(zz) * std::erfc(z);
    const double w = 1.0 / (2.0 * zz);
    double term = 1.0, sum = 1.0;
    for (int k = 1; k < 40; ++k) {
        term *= -(2.0 * k - 1.0) * w;
        sum += term;
        if (std::fabs(term) < 1e-17 * std::fabs(sum)) break;
    }
    return sum / (z * 1.7724538509055160);
}

// ln I_x(a, b) for a point at or below the mean, from the uniform asymptotic expansion for
// large a and b (DiDonato and Morris): f = -(a ln(x / x0) + b ln(y / y0)) >= 0 around the mean
// x0 = a / (a + b), and I_x = (2 / sqrt(pi)) e^-f e^-(the Stirling corrections of B(a, b))
// times a series in powers of 1 / sqrt(min(a, b)) whose first term is e^f erfc(sqrt f) / 2.
double asymptotic_log_lower(double a, double b, double f) {
    constexpr int kTerms = 20;
    constexpr double e0 = 1.1283791670955126;   // 2 / sqrt(pi)
    constexpr double e1 = 0.35355339059327373;  // 2^(-3/2)
    double a0[kTerms + 1], b0[kTerms + 1], c[kTerms + 1], d[kTerms + 1];
    const double z0 = std::sqrt(f);
    const double z = z0 / e1 * 0.5;
    const double z2 = f + f;
    double h, r0, r1, w0;
    if (a < b) {
        h = a / b;
        r0 = 1.0 / (h + 1.0);
        r1 = (b - a) / b;
        w0 = 1.0 / std::sqrt(a * (h + 1.0));
    } else {
        h = b / a;
        r0 = 1.0 / (h + 1.0);
        r1 = (b - a) / a;
        w0 = 1.0 / std::sqrt(b * (h + 1.0));
    }
    a0[0] = r1 * (2.0 / 3.0);
    c[0] = -0.5 * a0[0];
    d[0] = -c[0];
    double j0 = (0.5 / e0) * scaled_erfc(z0, f);
    double j1 = e1;
    double sum = j0 + d[0] * w0 * j1;
    const double correction = (stirling_correction(a) + stirling_correction(b)) - stirling_correction(a + b);
    // A tail below e^-10000 only steers a quantile's iteration, and the powers of 2f the later
    // terms carry would overflow for the shapes that reach it (f of 1e196 beside shapes of 1e200):
    // the first two terms, to (f / min(a, b))^(1/2) relative, give it.
    if (f > 1e4) return ((std::log(e0) - f) - correction) + std::log(sum);
    double s = 1.0, h2 = h * h, hn = 1.0, w = w0, znm1 = z, zn = z2;
    for (int n = 2; n <= kTerms; n += 2) {
        hn *= h2;
        a0[n - 1] = r0 * 2.0 * (h * hn + 1.0) / (n + 2.0);
        const int np1 = n + 1;
        s += hn;
        a0[np1 - 1] = r1 * 2.0 * s / (n + 3.0);
        for (int i = n; i <= np1; ++i) {
            const double r = (i + 1.0) * -0.5;
            b0[0] = r * a0[0];
            for (int m = 2; m <= i; ++m) {
                double bsum = 0.0;
                for (int j = 1; j <= m - 1; ++j) {
                    const int mmj = m - j;
                    bsum += (j * r - mmj) * a0[j - 1] * b0[mmj - 1];
                }
                b0[m - 1] = r * a0[m - 1] + bsum / m;
            }
            c[i - 1] = b0[i - 1] / (i + 1.0);
            double dsum = 0.0;
            for (int j = 1; j <= i - 1; ++j) dsum += d[i - j - 1] * c[j - 1];
            d[i - 1] = -(dsum + c[i - 1]);
        }
        j0 = e1 * znm1 + (n - 1.0) * j0;
        j1 = e1 * zn + n * j1;
        znm1 = z2 * znm1;
        zn = z2 * zn;
        w *= w0;
        const double t0 = d[n - 1] * w * j0;
        w *= w0;
        const double t1 = d[np1 - 1] * w * j1;
        sum += t0 + t1;
        if (std::fabs(t0) + std::fabs(t1) <= 1e-17 * sum) break;
    }
    return ((std::log(e0) - f) - correction) + std::log(sum);
}

constexpr double kEulerGamma = 0.57721566490153286;
// A shape at most this gives its far tail from the first-order forms below (the terms of
// order shape^2 are below 1e-12 of it).
constexpr double kVanishingShape = 1e-6;

// ln Gamma(1 + a) for 0 <= a <= 1e-3: -gamma a + sum of (-1)^k zeta(k) a^k / k, where
// lgamma(1 + a) would lose a to the rounding of 1 + a.
double log_gamma_1p(double a) {
    static const double kZeta[] = {1.6449340668482264, 1.2020569031595943, 1.0823232337111382,
                                   1.0369277551433699, 1.0173430619844491, 1.0083492773819228};
    double sum = 0.0, power = -a;
    for (int k = 2; k <= 7; ++k) {
        power *= -a;
        sum += kZeta[k - 2] * power / k;
    }
    return -kEulerGamma * a + sum;
}

// Q(a, x) of the Gamma for a <= 1e-3 and x < a + 1, where it is the small tail and 1 - P
// keeps none of its digits: Q = -expm1(E) - a e^E sum over n >= 1 of (-x)^n / (n! (a + n)),
// E = a ln x - ln Gamma(1 + a).
double vanishing_gamma_upper(double a, double x) {
    const double e = a * std::log(x) - log_gamma_1p(a);
    double term = 1.0, sum = 0.0;
    for (int n = 1; n < 200; ++n) {
        term *= -x / n;
        const double add = term / (a + n);
        sum += add;
        if (std::fabs(add) <= 1e-17 * std::fabs(sum)) break;
    }
    return -std::expm1(e) - (a * std::exp(e)) * sum;
}

// 1 - I_x(a, b) for a <= kVanishingShape and x below the switch point, where nearly all the
// mass lies below x: I_x = x^a / (a B(a, b)) (1 + a S), S = sum over n >= 1 of
// (1 - b)_n x^n / (n! (a + n)), and ln(1 / (a B(a, b))) = ln Gamma(a + b) - ln Gamma(b)
// - ln Gamma(1 + a) = a psi(b + a / 2) - ln Gamma(1 + a) to order a^3.
double vanishing_beta_far(double a, double b, double x) {
    const double rise = a * digamma_dd(DoubleDouble(b + 0.5 * a)).hi;
    const double e = (a * std::log(x) + rise) - log_gamma_1p(a);
    double term = 1.0, sum = 0.0;
    for (int n = 1; n < 100000; ++n) {
        term *= ((n - b) / n) * x;
        const double add = term / (a + n);
        sum += add;
        if (std::fabs(add) <= 1e-17 * std::fabs(sum) || term == 0.0) break;
    }
    return -std::expm1(e) - (a * std::exp(e)) * sum;
}

}  // namespace

void spend(std::uint64_t n) {
    quorin::WorkBudget& budget = quorin::work_budget();
    budget.counter += n;
    if (budget.counter > budget.limit) [[unlikely]] {
        budget.exhausted = true;
        detail::raise_work_limit();
    }
}

double lgamma(double x) { return checked(quorin::math_lgamma(x)); }

double log1pmx(double t) {
    if (!(std::fabs(t) < 0.5)) return std::log1p(t) - t;
    // ln(1 + t) = 2 atanh(r) with r = t / (2 + t); 2r - t = -t r.
    double r = t / (2.0 + t);
    double r2 = r * r;
    double term = r * r2;
    double sum = 0.0;
    for (int k = 3; k < 200; k += 2) {
        double add = term / k;
        sum += add;
        if (std::fabs(add) <= 1e-17 * std::fabs(sum)) break;
        term *= r2;
    }
    return -t * r + 2.0 * sum;
}

double stirling_correction(double z) {
    double w = 1.0 / (z * z);
    double series =
        1.0 / 12 +
        w * (-1.0 / 360 +
             w * (1.0 / 1260 + w * (-1.0 / 1680 + w * (1.0 / 1188 + w * (-691.0 / 360360 +
                                                                         w * (1.0 / 156 + w * (-3617.0 / 122400)))))));
    return series / z;
}

double log_beta(double a, double b) {
    if (!(std::max(a, b) >= kAccurateShape)) return (lgamma(a) + lgamma(b)) - lgamma(a + b);
    if (a > b) std::swap(a, b);
    // b is large. Both lgamma(b) and lgamma(a + b) are huge; their difference is taken
    // from Stirling's series, where it cancels term by term.
    if (a < 10.0 || a < 0.01 * b) {
        double r = a / b;
        double difference = ((-a * std::log(b) - b * log1pmx(r)) - (a - 0.5) * std::log1p(r)) +
                            (stirling_correction(b) - stirling_correction(a + b));
        return lgamma(a) + difference;
    }
    double s = a + b;
    double ra = a / s;
    return ((kHalfLogTwoPi - 0.5 * std::log(s)) + (a - 0.5) * std::log(ra) + (b - 0.5) * std::log1p(-ra)) +
           ((stirling_correction(a) + stirling_correction(b)) - stirling_correction(s));
}

// ----------------------------------------------------------------------------- Beta

namespace {

// Below this smaller shape the tails of a Beta take their prefactor from ln(a B(a, b)).
constexpr double kTinyShape = 1e-3;

// ln Gamma(x + h) - ln Gamma(x) for 0 < h <= kTinyShape: h psi(x + h / 2), whose error is below
// h^3 |psi''(x)| / 24, where h is below 1e-4; the log-gammas' difference above it.
double log_gamma_small_rise(double x, double h) {
    if (h <= 1e-4) return h * digamma_dd(DoubleDouble(x) + DoubleDouble(0.5 * h)).hi;
    return lgamma(x + h) - lgamma(x);
}

// ln(a B(a, b)) = ln Gamma(1 + a) + ln Gamma(1 + b) - ln Gamma(1 + a + b) + ln(1 + a / b),
// for a <= kTinyShape.
double log_shape_times_beta(double a, double b) {
    const double first = log_gamma_1p(a);
    const double rise = log_gamma_small_rise(1.0 + b, a);
    return (first - rise) + std::log1p(a / b);
}

}  // namespace

Beta::Beta(double a, double b)
    : a_(a),
      b_(b),
      log_beta_(kernels::log_beta(a, b)),
      log_a_beta_(kNaN),
      log_b_beta_(kNaN),
      accurate_(std::max(a, b) >= kAccurateShape) {
    if (std::min(a, b) < kTinyShape && std::max(a, b) < kAccurateShape) {
        log_a_beta_ = a <= kTinyShape ? log_shape_times_beta(a, b) : std::log(a) + log_beta_;
        log_b_beta_ = b <= kTinyShape ? log_shape_times_beta(b, a) : std::log(b) + log_beta_;
    }
    double small = std::min(a, b), huge = std::max(a, b);
    if (huge >= kLimitShape && small <= kLimitRatio * huge) {
        limit_on_b_ = b >= a;
        limit_scale_ = huge + 0.5 * (small - 1.0);
        limit_gamma_.emplace(small);
    }
}

bool Beta::limit_tails(double x, double y, Tails& out) const {
    // With W = -B ln(1 - X) (X the variable seen from the small shape s's end) the density
    // of W is that of Gamma(s) times 1 + (s - 1)(w^2 - s (s + 1)) / (24 B^2) + O(B^-4), so
    // P(W <= w) = P(s, w) - (s - 1) g(w) w (s + 1 + w) / (24 B^2), g the Gamma(s) density.
    // The neglected terms are below M^2 / 500 relative, M = (|s - 1| + 1)(s + 1 + w)^2 / B^2.
    const double s = limit_gamma_->a();
    // The Gamma's own tails do not settle for such a shape: the expansions take it.
    if (s >= kHugeGammaShape) return false;
    const double scale = limit_scale_;
    const double t = limit_on_b_ ? x : y;
    const double w = -scale * std::log1p(-t);
    const double m = (std::fabs(s - 1.0) + 1.0) * ((s + 1.0 + w) / scale) * ((s + 1.0 + w) / scale);
    if (!(w > 0.0) || !(m < 1e-6)) return false;
    Tails g = limit_gamma_->tails(w);
    double k = (s - 1.0) * w * ((s + 1.0 + w) / (24.0 * scale)) / scale;
    if (k != 0.0) {
        double log_density = limit_gamma_->log_pdf(w);
        double rl = k * std::exp(log_density - g.log_lower);
        double ru = k * std::exp(log_density - g.log_upper);
        if (!(std::fabs(rl) < 0.5) || !(std::fabs(ru) < 0.5)) return false;
        g.lower *= 1.0 - rl;
        g.upper *= 1.0 + ru;
        g.log_lower += std::log1p(-rl);
        g.log_upper += std::log1p(ru);
    }
    out = limit_on_b_ ? g : Tails{g.upper, g.lower, g.log_upper, g.log_lower};
    return true;
}

double Beta::huge_lambda(double x, double y) const {
    // lambda = a - (a + b) x = (a + b) y - b: of the point's distance from the mean x itself keeps
    // only the absolute digits, which a product in double-double keeps in turn.
    const DoubleDouble sum = exact_sum(a_, b_);
    return x <= y ? (DoubleDouble(a_) - sum * DoubleDouble(x)).value()
                  : (sum * DoubleDouble(y) - DoubleDouble(b_)).value();
}

double Beta::huge_log_ratio(double lambda) const { return a_ * log1pmx(-lambda / a_) + b_ * log1pmx(lambda / b_); }

bool Beta::asymptotic_tails(double x, double y, Tails& out) const {
    if (!(std::min(a_, b_) >= kHugeBetaShape)) return false;
    const double lambda = huge_lambda(x, y);
    // The expansion is of the tail on the mean's side where the point lies, as a lower tail:
    // of Beta(b, a) at y where the point lies above the mean.
    const bool below = lambda >= 0.0;
    const double first = below ? a_ : b_, second = below ? b_ : a_;
    const double distance = std::fabs(lambda);
    if (!(distance <= 0.03 * std::min(a_, b_))) return false;
    // f = -(a ln(1 + u) + b ln(1 + v)) with u = -lambda / a, v = lambda / b: a u + b v = 0.
    const double f = -huge_log_ratio(lambda);
    spend(200);
    const double log_near = asymptotic_log_lower(first, second, std::max(f, 0.0));
    const double near = std::exp(log_near);
    Tails t{near, 1.0 - near, log_near, std::log1p(-near)};
    out = below ? t : Tails{t.upper, t.lower, t.log_upper, t.log_lower};
    return true;
}

double Beta::log_front(double x, double y) const {
    if (!accurate_) return (a_ * std::log(x) + b_ * std::log(y)) - log_beta_;
    if (a_ < 10.0 || b_ < 10.0 || std::min(a_, b_) < 0.01 * std::max(a_, b_)) {
        auto [lx, ly] = log_pair(x, y);
        return (a_ * lx + b_ * ly) - log_beta_;
    }
    // Around the mean x0 = a / s: a ln(x / x0) + b ln(y / y0) + (a ln x0 + b ln y0 - ln B),
    // the first part by log1p(t) - t (the linear terms cancel), the second from Stirling.
    double s = a_ + b_;
    double x0 = a_ / s;
    double y0 = b_ / s;
    double u = (x - x0) / x0;
    double v = (y - y0) / y0;
    double near = (a_ * log1pmx(u) + b_ * log1pmx(v)) + (a_ * u + b_ * v);
    if (std::min(a_, b_) >= kHugeBetaShape) {
        // The rounding of x0 would move the first part by a u 1e-16, beyond the whole of it for
        // shapes of 1e100: from the point's distance in double-double instead, as the tails take it.
        const double lambda = huge_lambda(x, y);
        if (std::fabs(lambda) < 0.5 * std::min(a_, b_)) near = huge_log_ratio(lambda);
    }
    double centre = 0.5 * ((std::log(a_) + std::log(b_)) - std::log(s)) - kHalfLogTwoPi -
                    ((stirling_correction(a_) + stirling_correction(b_)) - stirling_correction(s));
    return near + centre;
}

double Beta::log_pdf(double x) const {
    if (!accurate_) return ((a_ - 1.0) * std::log(x) + (b_ - 1.0) * std::log1p(-x)) - log_beta_;
    double y = 1.0 - x;
    auto [lx, ly] = log_pair(x, y);
    return log_front(x, y) - lx - ly;
}

double Beta::log_pdf(double x, double y) const {
    auto [lx, ly] = log_pair(x, y);
    if (!accurate_) return ((a_ - 1.0) * lx + (b_ - 1.0) * ly) - log_beta_;
    return log_front(x, y) - lx - ly;
}

Tails Beta::tails(double x, double y) const {
    // Near the small shape's end of a distribution with one huge shape the fraction in the
    // complement loses digits (about 1e-16 / x of them): the Gamma limit holds there instead.
    if (limit_gamma_) {
        Tails limit;
        if (limit_tails(x, y, limit)) return limit;
    }
    {
        Tails near;
        if (asymptotic_tails(x, y, near)) return near;
    }
    double lf = log_front(x, y);
    // ln(x^a y^b / (shape B(a, b))), the tail's prefactor over the fraction
    double powers = 0.0;
    if (!std::isnan(log_a_beta_)) {
        auto [lx, ly] = log_pair(x, y);
        powers = a_ * lx + b_ * ly;
    }
    auto log_prefactor = [&](double shape) {
        if (std::isnan(log_a_beta_)) return lf - std::log(shape);
        return powers - (shape == a_ ? log_a_beta_ : log_b_beta_);
    };
    double switch_point = (a_ + 1.0) / ((a_ + b_) + 2.0);
    long long steps = 0;
    Tails t;
    // The fraction's rounding grows with its length (near the mean of enormous shapes):
    // past this many steps it can exceed 1e-10 of the tail.
    auto check = [](double h, long long steps) {
        if (std::isnan(h)) raise(PyError::other("ArithmeticError"));
        if (steps > kAccurateFractionSteps) {
            raise_value(
                "the inputs are too extreme to compute with: the incomplete beta function loses its "
                "accuracy for them");
        }
    };
    // The fraction's terms overflow for shapes past about 1e154. Below the switch point it is
    // the series 2F1(a + b, 1; a + 1; x), whose terms' ratios stay below (a + b) / (a + b + 2):
    // it lies between 1 and a + b + 2 (1 / (1 - x) for b < 1), and the tail is 0 as a double
    // wherever its prefactor e^lf / a times that bound is below half the smallest subnormal.
    auto underflows = [&](double shape) { return lf - std::log(shape) + std::log((a_ + b_) + 2.0) < -746.0; };
    // The other tail directly where 1 minus this one would keep fewer than 1e-3 of its digits
    // (a shape far below 1 puts nearly all the mass on one side of the switch point), where
    // its own fraction settles within kDirectFractionSteps.
    auto direct = [&](double shape_first, double shape_second, double point, double& tail, double& log_tail) {
        if (!(point < 1.0)) return;  // the fraction at 1 does not settle
        long long other_steps = 0;
        double h = beta_fraction(shape_first, shape_second, point, other_steps, kDirectFractionSteps);
        spend(8 + 36 * static_cast<std::uint64_t>(other_steps));
        if (std::isnan(h)) return;
        if (std::isnan(log_a_beta_)) {
            tail = (std::exp(lf) * h) / shape_first;
            log_tail = lf + std::log(h / shape_first);
        } else {
            log_tail = log_prefactor(shape_first) + std::log(h);
            tail = std::exp(log_tail);
        }
    };
    if (x < switch_point) {
        double h = beta_fraction(a_, b_, x, steps);
        spend(8 + 36 * static_cast<std::uint64_t>(steps));
        if (std::isnan(h) && underflows(a_)) return {0.0, 1.0, lf - std::log(a_), 0.0};
        check(h, steps);
        t.lower = (std::exp(lf) * h) / a_;
        t.log_lower = lf + std::log(h / a_);
        if (!std::isnan(log_a_beta_)) {
            t.log_lower = log_prefactor(a_) + std::log(h);
            t.lower = std::exp(t.log_lower);
        }
        t.upper = 1.0 - t.lower;
        t.log_upper = std::log1p(-t.lower);
        if (t.upper < 1e-3 && a_ <= kVanishingShape) {
            t.upper = vanishing_beta_far(a_, b_, x);
            t.log_upper = std::log(t.upper);
        } else if (t.upper < 1e-3) {
            direct(b_, a_, y, t.upper, t.log_upper);
        }
    } else {
        double h = beta_fraction(b_, a_, y, steps);
        spend(8 + 36 * static_cast<std::uint64_t>(steps));
        if (std::isnan(h) && underflows(b_)) return {1.0, 0.0, 0.0, lf - std::log(b_)};
        check(h, steps);
        t.upper = (std::exp(lf) * h) / b_;
        t.log_upper = lf + std::log(h / b_);
        if (!std::isnan(log_a_beta_)) {
            t.log_upper = log_prefactor(b_) + std::log(h);
            t.upper = std::exp(t.log_upper);
        }
        t.lower = 1.0 - t.upper;
        t.log_lower = std::log1p(-t.upper);
        if (t.lower < 1e-3 && b_ <= kVanishingShape) {
            t.lower = vanishing_beta_far(b_, a_, y);
            t.log_lower = std::log(t.lower);
        } else if (t.lower < 1e-3) {
            direct(a_, b_, x, t.lower, t.log_lower);
        }
    }
    return t;
}

namespace {

// A starting point for the lower-tail quantile of Beta(a, b) at a probability
// alpha <= 0.5, as ln x: the approximation of Majumder and Bhattacharjee, and the
// power law x^a / (a B(a, b)) where the quantile is tiny.
double beta_start(double alpha, double a, double b, double log_beta_ab) {
    double log_power = ((std::log(alpha) + std::log(a)) + log_beta_ab) / a;
    double y = rough_normal_upper(alpha);
    double x;
    if (a > 1.0 && b > 1.0) {
        double r = (y * y - 3.0) / 6.0;
        double s = 1.0 / (2.0 * a - 1.0);
        double t = 1.0 / (2.0 * b - 1.0);
        double h = 2.0 / (s + t);
        double w = y * std::sqrt(h + r) / h - (t - s) * (r + 5.0 / 6.0 - 2.0 / (3.0 * h));
        x = a / (a + b * std::exp(2.0 * w));
    } else {
        double t = 1.0 / (9.0 * b);
        t = 2.0 * b * std::pow(1.0 - t + y * std::sqrt(t), 3.0);
        if (t <= 0.0) {
            x = -std::expm1((std::log1p(-alpha) + std::log(b) + log_beta_ab) / b);
        } else {
            t = (4.0 * a + 2.0 * b - 2.0) / t;
            x = t <= 1.0 ? std::exp(log_power) : 1.0 - 2.0 / (t + 1.0);
        }
    }
    if (!(x > 1e-8 && x < 1.0)) return std::min(log_power, -1e-300);
    return std::log(x);
}

}  // namespace

double Beta::quantile(double p, double q, double* complement) const {
    double ignored = 0.0;
    double& y_out = complement ? *complement : ignored;
    y_out = 1.0;
    if (!(p > 0.0)) return 0.0;
    y_out = 0.0;
    if (!(q > 0.0)) return 1.0;
    // The median of a symmetric Beta is its centre, where either tail is a half and the
    // iteration, on a plateau of density for shapes below 1, is not resolved.
    if (a_ == b_ && p == q) {
        y_out = 0.5;
        return 0.5;
    }
    // Two shapes so large that 40 standard deviations (the distance of a tail of 1e-300) are below
    // 1e-17 of the mean and of its complement: every quantile is the mean to the last digit, where
    // the tails at neighbouring doubles jump from 0 to 1 and the iteration has nothing to resolve.
    if (a_ >= 1e30 && b_ >= 1e30) {
        const double share_b = 1.0 / (1.0 + a_ / b_), share_a = 1.0 / (1.0 + b_ / a_);
        if (40.0 * std::sqrt(share_b / a_) < 1e-17 && 40.0 * std::sqrt(share_a / b_) < 1e-17) {
            y_out = share_b;
            return share_a;
        }
    }
    // One shape s past kHugeGammaShape and the other at least 1e10 times it: W = -B ln(1 - X) is
    // Gamma(s) to within s^2 / B^2 of its quantiles (B as in limit_tails), whose own expansion
    // gives them, where the tails of either distribution would take of order sqrt(s) steps.
    if (limit_gamma_ && limit_gamma_->a() >= kHugeGammaShape && limit_gamma_->a() <= 1e-10 * limit_scale_) {
        const double w = limit_on_b_ ? limit_gamma_->quantile(p, q) : limit_gamma_->quantile(q, p);
        const double near = -std::expm1(-w / limit_scale_), far = std::exp(-w / limit_scale_);
        y_out = limit_on_b_ ? far : near;
        return limit_on_b_ ? near : far;
    }
    const bool lower = p <= q;
    const double target = lower ? p : q;
    const double log_target = std::log(target);
    // A tail whose shape is below kTinyShape is x^s y^o h / (s B(s, o)) on its side of the
    // switch point, and near the mass of its end, o / (s + o), ln(target) and ln(s B(s, o)) =
    // ln Gamma(1 + s) - ln(Gamma(1 + o + s) / Gamma(1 + o)) + ln(1 + s / o) cancel to the size
    // of s ln x, which a shape of 1e-11 holds to 1e-5 only. Their sum is taken whole instead:
    // ln(target (s + o) / o) = ln(1 + (target (s + o) - o) / o), the numerator in double-double.
    const double own = lower ? a_ : b_, other = lower ? b_ : a_;
    double tiny_offset = kNaN;
    if (own <= kTinyShape && !std::isnan(log_a_beta_)) {
        const DoubleDouble excess =
            (exact_product(target, own) + exact_product(target, other)) - DoubleDouble(other);
        tiny_offset = (log_gamma_1p(own) - log_gamma_small_rise(1.0 + other, own)) + std::log1p(excess.value() / other);
    }
    const double switch_point = (a_ + 1.0) / ((a_ + b_) + 2.0);
    // ln(tail) - ln(target) from that sum, NaN where it does not hold. The fraction h there is
    // 2F1(s + o, 1; s + 1; t) = 1 + S at the point t on the shape's side, and S is of the order
    // of (s + o) t, so ln h is taken as log1p(S) from S's own series: h as a double keeps only
    // 1e-16 of it.
    auto tiny_phi = [&](double x, double y) {
        if (std::isnan(tiny_offset) || (x < switch_point) != lower) return kNaN;
        const double t = lower ? x : y;
        const double both = own + other;
        double term = 1.0, sum = 0.0;
        int k = 1;
        for (; k <= 4000; ++k) {
            term *= ((both + (k - 1)) / (own + k)) * t;
            sum += term;
            if (term <= 1e-17 * sum) break;
        }
        spend(8 + 4 * static_cast<std::uint64_t>(k));
        if (k > 4000) return kNaN;
        auto [lx, ly] = log_pair(x, y);
        return ((a_ * lx + b_ * ly) + std::log1p(sum)) - tiny_offset;
    };
    // The variable is ln x for the lower tail and ln(1 - x) for the upper one: the log of
    // the small tail is then close to linear in it, down to subnormal quantiles.
    auto point = [&](double z) -> std::pair<double, double> {
        double e = std::exp(z);
        double m = -std::expm1(z);
        return lower ? std::pair{e, m} : std::pair{m, e};
    };
    auto eval = [&](double z) -> std::pair<double, double> {
        spend(12);
        auto [x, y] = point(z);
        if (!(x > 0.0)) return {lower ? -kInf : kInf, 1.0};
        if (!(y > 0.0)) return {lower ? kInf : -kInf, 1.0};
        double phi = tiny_phi(x, y);
        double log_tail = phi + log_target;
        if (std::isnan(phi)) {
            Tails t = tails(x, y);
            log_tail = lower ? t.log_lower : t.log_upper;
            phi = log_tail - log_target;
        }
        // d ln(tail) / dz = x f(x) / tail (lower) or y f(x) / tail (upper), where
        // x f(x) = x^a y^(b - 1) / B(a, b) and y f(x) = x^(a - 1) y^b / B(a, b)
        auto [lx, ly] = log_pair(x, y);
        double log_slope = (log_front(x, y) - (lower ? ly : lx)) - log_tail;
        return {phi, std::exp(log_slope)};
    };
    // One shape s below 1e-15 and the other at least 1e-3: all but about s (-ln d + psi(other)
    // + gamma) <= 2500 s of the mass lies closer to that shape's end than the last double d
    // before it. Where that bound is short of the target, the quantile is the end itself (the
    // tails there cancel to nothing and the iteration would stall far from it).
    if (lower && b_ < 1e-15 && a_ >= 1e-3 && std::log(2500.0 * b_) < log_target) return 1.0;
    y_out = 1.0;
    if (!lower && a_ < 1e-15 && b_ >= 1e-3 && std::log(2500.0 * a_) < log_target) return 0.0;
    double z0 = lower ? beta_start(target, a_, b_, log_beta_) : beta_start(target, b_, a_, log_beta_);
    double z = newton_in_bracket(eval, z0, -1600.0, 0.0, 1e-12, 1e-300);
    auto [x, y] = point(z);
    // Where the quantile lies below the smallest subnormal the iteration stops at the edge
    // of the doubles, with the lower tail there still above its target (the upper one still
    // below): the quantile is 0.
    if (lower && x > 0.0 && x <= 2 * kSmallestSubnormal && eval(std::log(x)).first > 0.0) x = 0.0;
    if (!lower && x > 0.0 && x < kSmallestNormal && eval(z).first < 0.0) x = 0.0;
    y_out = x == 0.0 ? 1.0 : y;
    return x;
}

// ----------------------------------------------------------------------------- Gamma

// ln Gamma(a) overflows from a = 2.6e305 on; the shapes that take their quantiles from the
// expansions never use it, and their log-density is formed without it.
Gamma::Gamma(double a)
    : a_(a), lgamma_a_(a < kHugeGammaShape ? lgamma(a) : kNaN), accurate_(a >= kAccurateShape) {}

double Gamma::log_front(double x) const {
    if (!accurate_) return (a_ * std::log(x) - x) - lgamma_a_;
    // a ln(x / a) - (x - a) + 0.5 ln(a / 2 pi) - (Stirling correction of a)
    double t = (x - a_) / a_;
    return a_ * log1pmx(t) + (0.5 * std::log(a_) - kHalfLogTwoPi) - stirling_correction(a_);
}

double Gamma::log_pdf(double x) const {
    if (!accurate_) return ((a_ - 1.0) * std::log(x) - x) - lgamma_a_;
    return log_front(x) - std::log(x);
}

Tails Gamma::tails(double x) const {
    Tails t;
    double lp = log_front(x);
    if (x < a_ + 1.0) {
        // For a shape so small that 1 / a overflows, the series is carried times a and the
        // prefactor divided by a: exp(lp) / a = x^a e^-x / Gamma(a + 1).
        const bool scaled = !(1.0 / a_ < kInf);
        if (scaled) lp = (a_ * std::log(x) - x) - lgamma(a_ + 1.0);
        double ap = a_;
        double total = scaled ? 1.0 : 1.0 / a_;
        double delta = total;
        long long i = 0;
        for (; i < kFractionLimit; ++i) {
            ap = ap + 1.0;
            delta = delta * (x / ap);
            total = total + delta;
            if (std::fabs(delta) < std::fabs(total) * 1e-17) break;
        }
        spend(3 + 6 * static_cast<std::uint64_t>(i + 1));
        if (i == kFractionLimit) not_converged_gamma();
        t.lower = total * std::exp(lp);
        t.upper = 1.0 - t.lower;
        t.log_lower = std::log(total) + lp;
        t.log_upper = std::log1p(-t.lower);
        if (t.upper < 1e-3 && a_ <= 1e-3) {
            t.upper = vanishing_gamma_upper(a_, x);
            t.log_upper = std::log(t.upper);
        }
        return t;
    }
    const double floor = 1e-300;
    double b = (x + 1.0) - a_;
    double c = 1.0 / floor;
    double d = 1.0 / b;
    double h = d;
    long long i = 1;
    bool settled = false;
    for (; i < kFractionLimit; ++i) {
        double iv = static_cast<double>(i);
        double an = (-iv) * (iv - a_);
        b = b + 2.0;
        d = an * d + b;
        if (std::fabs(d) < floor) d = floor;
        c = b + an / c;
        if (std::fabs(c) < floor) c = floor;
        d = 1.0 / d;
        double delta = d * c;
        h = h * delta;
        if (std::fabs(delta - 1.0) < 3e-16) {
            settled = true;
            break;
        }
    }
    spend(4 + 12 * static_cast<std::uint64_t>(i));
    if (!settled) not_converged_gamma();
    t.upper = std::exp(lp) * h;
    t.lower = 1.0 - t.upper;
    t.log_upper = lp + std::log(h);
    t.log_lower = std::log1p(-t.upper);
    return t;
}

double Gamma::quantile(double p, double q) const {
    if (!(p > 0.0)) return 0.0;
    if (!(q > 0.0)) return kInf;
    if (a_ >= kHugeGammaShape) {
        // The Cornish-Fisher expansion in 1 / sqrt(a): the terms left out are of order
        // z^5 / a^(3/2), within 2e-16 of the quantile from a = 1e8 on even for z near 38 (a tail
        // of 1e-300) and far below that for ordinary tails.
        const double z = normal_quantile(p, q);
        const double z2 = z * z;
        const double r = std::sqrt(a_);
        const double small =
            (z2 - 1.0) / 3.0 + (z * (z2 - 7.0)) / (36.0 * r) - ((3.0 * z2 + 7.0) * z2 - 16.0) / (810.0 * a_);
        return a_ + (z * r + small);
    }
    const bool lower = p <= q;
    const double target = lower ? p : q;
    const double log_target = std::log(target);
    // Newton on the log of the small tail in z = ln x.
    auto eval = [&](double z) -> std::pair<double, double> {
        spend(12);
        double x = std::exp(z);
        if (!(x > 0.0)) return {-kInf, 1.0};
        if (!(x < kInf)) return {kInf, 1.0};
        Tails t = tails(x);
        double log_tail = lower ? t.log_lower : t.log_upper;
        double log_slope = (z + log_pdf(x)) - log_tail;
        double phi = lower ? log_tail - log_target : log_target - log_tail;
        return {phi, std::exp(log_slope)};
    };
    // Start: the Wilson-Hilferty cube, and for the lower tail the power law
    // x^a / Gamma(a + 1), which never lies above the quantile.
    double n = rough_normal_upper(target);
    if (lower) n = -n;
    double k = 1.0 / (9.0 * a_);
    double cube = 1.0 - k + n * std::sqrt(k);
    double z0 = cube > 0.0 ? std::log(a_) + 3.0 * std::log(cube) : -kInf;
    if (lower) {
        double log_power = (log_target + (lgamma_a_ + std::log(a_))) / a_;
        z0 = std::max(z0, log_power);
    } else if (!(cube > 0.0)) {
        z0 = std::log(std::max(1.0, -log_target - lgamma_a_));
    }
    double z = newton_in_bracket(eval, z0, -1600.0, 710.0, 1e-12, 1e-300);
    double x = std::exp(z);
    if (lower && x > 0.0 && x <= 2 * kSmallestSubnormal && eval(std::log(x)).first > 0.0) x = 0.0;
    if (!lower && !(x < 1.7e308)) beyond_range();
    return x;
}

// ----------------------------------------------------------------------------- normal and t

double normal_log_cdf(double x) {
    if (x > -30.0) {
        if (x > 0.0) return std::log1p(-0.5 * std::erfc(x / 1.4142135623730951));
        return std::log(0.5 * std::erfc(-x / 1.4142135623730951));
    }
    // Far in the lower tail: ln(phi(x) / -x) plus the asymptotic series 1 - 1/x^2 + 3/x^4 - ...
    double w = 1.0 / (x * x);
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < 30; ++k) {
        term *= -(2.0 * k - 1.0) * w;
        sum += term;
        if (std::fabs(term) < 1e-17) break;
    }
    return ((-0.5 * x) * x - std::log(-x)) - kHalfLogTwoPi + std::log(sum);
}

namespace {

// x >= 0 with 1 - Phi(x) = t, t <= 0.5: Newton on ln Phi(-x).
double normal_upper_quantile(double t) {
    if (t == 0.5) return 0.0;
    const double log_target = std::log(t);
    auto eval = [&](double x) -> std::pair<double, double> {
        spend(8);
        double log_tail = normal_log_cdf(-x);
        double log_density = (-0.5 * x) * x - kHalfLogTwoPi;
        // phi increases with x: ln t - ln(1 - Phi(x))
        return {log_target - log_tail, std::exp(log_density - log_tail)};
    };
    return newton_in_bracket(eval, rough_normal_upper(t), 0.0, 40.0, 1e-12, 1e-300);
}

}  // namespace

double normal_quantile(double p, double q) {
    double t = std::min(p, q);
    // Near the centre the quantile is small and 1 - 2t (exact there) is the mass of the
    // central interval it bounds; the tail itself cannot resolve it relative to 1/2.
    double x = t > 0.25 ? normal_central_quantile(1.0 - 2.0 * t) : normal_upper_quantile(t);
    return p <= q ? -x : x;
}

double student_t_quantile(double p, double q, double nu) {
    if (p == q) return 0.0;
    const bool negative = p < q;
    const double target = negative ? p : q;
    if (target > 0.25) {
        double t = student_t_central_quantile(1.0 - 2.0 * target, nu);
        return negative ? -t : t;
    }
    const double log_target = std::log(target);
    const double root_nu = std::sqrt(nu);
    // The upper tail at t > 0 is I_w(nu / 2, 1 / 2) / 2 with w = nu / (nu + t^2).
    Beta beta(0.5 * nu, 0.5);
    const double log_scale = -beta.log_beta() - 0.5 * std::log(nu);  // ln of the density at 0
    auto eval = [&](double z) -> std::pair<double, double> {
        spend(12);
        double t = std::exp(z);
        double r = t / root_nu;
        double log_tail, log1p_r2;
        if (r < 1e100) {
            double r2 = r * r;
            double w = 1.0 / (1.0 + r2);
            double wc = r2 / (1.0 + r2);
            log1p_r2 = std::log1p(r2);
            if (!(wc > 0.0)) return {-kInf, 1.0};
            log_tail = beta.tails(w, wc).log_lower - kLogTwo;
        } else {
            // w = 1 / (1 + r^2) below 1e-200: I_w(nu / 2, 1 / 2) = w^(nu/2) / ((nu / 2) B)
            // to far below the last bit, in logarithms since w itself may underflow.
            log1p_r2 = 2.0 * std::log(r);
            log_tail = ((-0.5 * nu) * log1p_r2 - std::log(0.5 * nu)) - beta.log_beta() - kLogTwo;
        }
        double log_density = log_scale - (0.5 * (nu + 1.0)) * log1p_r2;
        return {log_target - log_tail, std::exp((z + log_density) - log_tail)};
    };
    // Start from the normal quantile with its first Cornish-Fisher term, or from the
    // power law of the far tail (an upper bound) where that is the nearer.
    double n = rough_normal_upper(target);
    double t_normal = n + (n * n * n + n) / (4.0 * nu);
    double log_power = (0.5 * nu * std::log(nu) - beta.log_beta() - std::log(nu) - log_target) / nu;
    double z0 = std::log(t_normal);
    if (log_power < z0 || log_power > std::log(10.0 * root_nu)) z0 = log_power;
    // A quantile beyond the largest double cannot be returned.
    if (eval(709.0).first < 0.0) beyond_range();
    double z = newton_in_bracket(eval, z0, -746.0, 709.0, 1e-12, 1e-300);
    double t = std::exp(z);
    return negative ? -t : t;
}

double normal_central_quantile(double c) {
    // Below 1/2: z^2 / 2 is the c-quantile of Gamma(1/2); above: the upper tail (1 - c) / 2.
    if (c > 0.5) return normal_upper_quantile(0.5 * (1.0 - c));
    // A mass so small that z^2 / 2 would leave the normal doubles: z = sqrt(pi / 2) c (1 + pi c^2 / 12)
    // and the correction lies far below the last bit.
    if (c < 1e-100) return 1.2533141373155003 * c;
    return std::sqrt(2.0 * Gamma(0.5).quantile(c, 1.0 - c));
}

double student_t_central_quantile(double c, double nu) {
    // Below 1/2: t^2 / (nu + t^2) is the c-quantile of Beta(1/2, nu / 2).
    if (c > 0.5) {
        double q = 0.5 * (1.0 - c);
        return student_t_quantile(1.0 - q, q, nu);
    }
    // A mass so small that the density is flat across the interval: c = 2 t f(0) (1 - (nu + 1) t^2 /
    // (6 nu)), and t = c / (2 f(0)) to far below the last bit wherever that correction is below
    // 1e-20, f(0) = 1 / (sqrt(nu) B(1/2, nu / 2)). The Beta quantile cannot resolve such a mass
    // against a tiny nu; the product is taken in logarithms where, for such a nu, B(1/2, nu / 2)
    // ~ 2 / nu exceeds the largest double.
    if (c < 1e-10) {
        const double lb = log_beta(0.5, 0.5 * nu);
        // c raised by 2^600 on the way, so that a subnormal c keeps its digits.
        double flat = std::ldexp(0.5 * std::ldexp(c, 600) * std::sqrt(nu) * std::exp(lb), -600);
        if (!std::isfinite(flat) || flat < 2.2250738585072014e-308)
            flat = std::exp(((std::log(c) - kLogTwo) + 0.5 * std::log(nu)) + lb);
        const double ratio = (flat / nu) * flat;
        if (ratio * (nu + 1.0) < 1e-20) return flat;
    }
    double x = Beta(0.5, 0.5 * nu).quantile(c, 1.0 - c);
    return std::sqrt(nu * (x / (1.0 - x)));
}

// ----------------------------------------------------------------------------- intervals

namespace {

// The highest-density interval of a unimodal density: with m = 1 - c the mass left
// outside, the lower tail mass is t1 = m / (1 + e^-v) and the upper one t2 = m / (1 + e^v),
// each formed without cancellation. g(v) = ln f(u) - ln f(l) falls from +inf to -inf;
// Newton's steps use g'(v) = (t1 t2 / m) (D(u) / f(u) - D(l) / f(l)), D = (ln f)'.
template <class Limits, class LogPdf, class Slope>
Interval solve_hdi(double c, Limits&& limits, LogPdf&& log_pdf, Slope&& slope) {
    const double m = 1.0 - c;
    auto masses = [&](double v) {
        double t1 = m / (1.0 + std::exp(-v));
        double t2 = m / (1.0 + std::exp(v));
        return std::pair{t1, t2};
    };
    auto eval = [&](double v) -> std::pair<double, double> {
        auto [t1, t2] = masses(v);
        auto [l, u] = limits(t1, t2);
        double fl = log_pdf(l);
        double fu = log_pdf(u);
        double g = fu - fl;
        double dl = slope(l) * std::exp(std::log(t1) - fl) * (t2 / m);
        double du = slope(u) * std::exp(std::log(t2) - fu) * (t1 / m);
        // g falls as v grows; the iteration wants a rising function
        return {-g, -(du - dl)};
    };
    double v = newton_in_bracket(eval, 0.0, -1600.0, 1600.0, 1e-12, 1.0);
    auto [t1, t2] = masses(v);
    auto [l, u] = limits(t1, t2);
    // A lower limit below the smallest normal double that still has the lower density
    // lies left of a limit that double cannot hold: it is 0.
    if (l < kSmallestNormal && log_pdf(u) - log_pdf(l) < 0.0) l = 0.0;
    return {l, u, u - l};
}

// For a tiny mass c the interval sits on the mode M with the density nearly constant:
// its width is c / f(M) (1 + k w^2 / 24), k = -(ln f)''(M), to far below 1e-10 relative
// for c <= 1e-6, while its two limits agree in nearly all their digits. `curvature(ln w)`
// gives k w^2. The limits and the width are divided by `rate`; where c / f(M) or that width
// leaves the normal doubles (a subnormal c, a density past the largest double) the width is
// formed in logarithms, which keep its leading digits.
// False where the density changes too fast across the interval (a mode near 0).
template <class Curvature>
bool tiny_mass_hdi(double c, double mode, double log_density_at_mode, Curvature&& curvature, Interval& out,
                   double rate = 1.0) {
    const double log_w = std::log(c) - log_density_at_mode;
    double w = c / std::exp(log_density_at_mode);
    const bool plain = w >= kSmallestNormal && w < kInf;
    if (!plain) w = std::exp(log_w);
    const double correction = curvature(log_w) / 24.0;
    if (!(correction < 1e-8) || !(mode - 0.5 * w > 0.0)) return false;
    w = w * (1.0 + correction);
    double width = w / rate;
    if (!plain || !(width >= kSmallestNormal)) width = std::exp(log_w - std::log(rate)) * (1.0 + correction);
    out = {(mode - 0.5 * w) / rate, (mode + 0.5 * w) / rate, width};
    return true;
}

constexpr double kTinyMass = 1e-6;

// ln f at the mode of Beta(a, b), from A = a - 1 and B = b - 1 (both > 0) and n = A + B given as
// its half (which cannot overflow). For a shape from 10 on, from Stirling's series, in which
// the terms of size A ln A cancel analytically:
// ln f(M) = ln(n + 1) + ln(n / (A B)) / 2 - ln(2 pi) / 2 + S(n) - S(A) - S(B), S the Stirling
// correction, and with the smaller shape s below 10, L the larger,
// ln f(M) = ln(n + 1) + ln(1 + s / L) / 2 + s ln s - s - ln Gamma(s + 1) + S(n) - S(L).
double beta_log_mode_density(const Beta& beta, double A, double B, double half_sum, double mode) {
    const double small = std::min(A, B), large = std::max(A, B);
    if (large < 10.0) return beta.log_pdf(mode);
    const double log_n = std::log(half_sum) + kLogTwo;
    const double log_n1 = log_n + std::log1p(0.5 / half_sum);
    const double n = 2.0 * half_sum;  // infinite past the largest double, where S(n) is 0
    if (small >= 10.0) {
        return (log_n1 + 0.5 * ((log_n - std::log(A)) - std::log(B))) - kHalfLogTwoPi +
               ((stirling_correction(n) - stirling_correction(A)) - stirling_correction(B));
    }
    return (log_n1 + 0.5 * std::log1p(small / large)) + ((small * std::log(small) - small) - lgamma(small + 1.0)) +
           (stirling_correction(n) - stirling_correction(large));
}

// The highest-density interval of Beta(A + 1, B + 1) with both A and B from kHugeBetaShape on,
// from its expansion about the mode M = A / n (n = A + B). With sigma^2 = A B / n^3 and
// ln f(M + sigma y) - ln f(M) = -y^2 / 2 + sum over k >= 3 of s_k y^k,
// s_k = ((-1)^(k+1) p u^(k-2) - q v^(k-2)) / k, p = B / n, q = A / n, u = sqrt(p / A),
// v = sqrt(q / B), the limits are the points of equal density y(-W) and y(W), with
// y(w) = w + s3 w^2 + (5/2 s3^2 + s4) w^3 + (8 s3^3 + 6 s3 s4 + s5) w^4
//        + (231/8 s3^4 + 63/2 s3^2 s4 + 7 s3 s5 + 7/2 s4^2 + s6) w^5,
// and the mass between them is the normal one at W = z + d2 + d4, z the central quantile:
// d2 = 3/2 z (5 s3^2 + 2 s4),
// d4 = z ((930 z^2 + 3465) s3^4 + (1080 z^2 + 3780) s3^2 s4 + (280 z^2 + 840) s3 s5
//        + (104 z^2 + 420) s4^2 + (40 z^2 + 120) s6) / 8.
// The terms left out are of order 1 / min(A, B)^3 relative (below 1e-16 of the width from 1e6
// on even for z = 8.3), and the width comes from the odd part of y, never from the difference
// of the limits, which share all their digits once sigma is below 1e-16 of M.
Interval huge_beta_hdi(double A, double B, double c) {
    const double half_sum = 0.5 * A + 0.5 * B;
    const double p = (0.5 * B) / half_sum, q = (0.5 * A) / half_sum;
    const double u = std::sqrt(p / A), v = std::sqrt(q / B);
    const double s3 = (p * u - q * v) / 3.0;
    const double s4 = -(p * (u * u) + q * (v * v)) / 4.0;
    const double s5 = (p * (u * u * u) - q * (v * v * v)) / 5.0;
    const double s6 = -(p * ((u * u) * (u * u)) + q * ((v * v) * (v * v))) / 6.0;
    const double z = normal_central_quantile(c);
    const double z2 = z * z;
    const double t33 = s3 * s3;
    const double d2 = 1.5 * z * (5.0 * t33 + 2.0 * s4);
    const double d4 = z *
                      ((930.0 * z2 + 3465.0) * (t33 * t33) + (1080.0 * z2 + 3780.0) * (t33 * s4) +
                       (280.0 * z2 + 840.0) * (s3 * s5) + (104.0 * z2 + 420.0) * (s4 * s4) + (40.0 * z2 + 120.0) * s6) /
                      8.0;
    const double w = z + (d2 + d4);
    const double w2 = w * w;
    const double odd =
        w * (1.0 + w2 * ((2.5 * t33 + s4) +
                         w2 * ((28.875 * t33 + 31.5 * s4) * t33 + 7.0 * s3 * s5 + 3.5 * (s4 * s4) + s6)));
    const double even = w2 * (s3 + w2 * ((8.0 * t33 + 6.0 * s4) * s3 + s5));
    const double sigma = (std::sqrt(p) * std::sqrt(q)) / (std::sqrt(half_sum) * 1.4142135623730951);
    return {q + sigma * (even - odd), q + sigma * (even + odd), 2.0 * (sigma * odd)};
}

}  // namespace

Interval beta_hdi(double a, double b, double c) {
    const double A = a - 1.0, B = b - 1.0;
    const double half_sum = 0.5 * A + 0.5 * B;
    // Near 1 a double keeps only absolute digits, and a mode within 1e-3 of 1 leaves the
    // interval between doubles that cannot tell its limits apart (alpha 1e20 puts it within
    // 1e-19 of 1). There the interval is the mirror image of Beta(b, a)'s near 0, where
    // 1 - x keeps every digit.
    if (a > b && (0.5 * B) / half_sum < 1e-3) {
        const Interval mirrored = beta_hdi(b, a, c);
        return {1.0 - mirrored.upper, 1.0 - mirrored.lower, mirrored.width};
    }
    // The mode from a - 1 and b - 1, each exact near 1, where a + b - 2 would round away the
    // digits of both.
    const double mode = (0.5 * A) / half_sum;
    if (c <= kTinyMass) {
        Beta beta(a, b);
        // k w^2 = (w n)^2 n / (A B), in logarithms: w and the mode may each lie far below 1.
        const double log_n = std::log(half_sum) + kLogTwo;
        auto curvature = [&](double log_w) {
            return std::exp((2.0 * (log_w + log_n) + log_n) - (std::log(A) + std::log(B)));
        };
        Interval out;
        if (tiny_mass_hdi(c, mode, beta_log_mode_density(beta, A, B, half_sum, mode), curvature, out)) return out;
    }
    if (std::min(A, B) >= kHugeBetaShape) return huge_beta_hdi(A, B, c);
    Beta beta(a, b);
    // Within 1e-3 of 1 a limit keeps only the absolute digits of 1 - u, and the density there
    // depends on its relative ones: it is taken from the complement the quantile holds.
    double last_upper = kNaN, upper_complement = kNaN;
    auto limits = [&](double t1, double t2) {
        double l = beta.quantile(t1, c + t2);
        double u = beta.quantile(c + t1, t2, &upper_complement);
        last_upper = u;
        return std::pair{l, u};
    };
    auto log_pdf = [&](double x) {
        if (!(x > 0.0) || !(x < 1.0)) return -kInf;
        if (x == last_upper && upper_complement < 1e-3) return beta.log_pdf(x, upper_complement);
        return beta.log_pdf(x);
    };
    auto slope = [&](double x) { return (a - 1.0) / x - (b - 1.0) / (1.0 - x); };
    return solve_hdi(c, limits, log_pdf, slope);
}

Interval gamma_hdi(double a, double c, double rate) {
    auto scaled = [rate](Interval i) { return Interval{i.lower / rate, i.upper / rate, i.width / rate}; };
    if (a >= kHugeGammaShape && c > kTinyMass) {
        // With m = a - 1 and ln f(m) - ln f(m + sqrt(m) y) = w^2 / 2, the limits have equal
        // densities at w = -W and W, y = w + w^2 / (3 r) + w^3 / (36 r^2) - w^4 / (270 r^3)
        // + w^5 / (4320 r^4) (r = sqrt(m)), and the mass between them is the normal one at
        // W = z (1 + 1 / (12 m) + (3 - 2 z^2) / (864 m^2)): limits and width good to order
        // 1 / m^3 relative.
        const double m = a - 1.0;
        const double r = std::sqrt(m);
        const double z = normal_central_quantile(c);
        const double w = z * (1.0 + (1.0 / 12.0 + (3.0 - 2.0 * z * z) / (864.0 * m)) / m);
        const double w2 = w * w;
        const double shift = w2 / 3.0 - (w2 * w2) / (270.0 * m);
        const double spread = r * w + ((w2 * w) / (36.0 * r)) * (1.0 + w2 / (120.0 * m));
        return scaled({m + (shift - spread), m + (shift + spread), 2.0 * spread});
    }
    Gamma gamma(a);
    if (c <= kTinyMass) {
        const double mode = a - 1.0;
        auto curvature = [&](double log_w) { return mode * std::exp(2.0 * (log_w - std::log(mode))); };
        Interval out;
        if (tiny_mass_hdi(c, mode, gamma.log_pdf(mode), curvature, out, rate)) return out;
    }
    auto limits = [&](double t1, double t2) {
        double l = gamma.quantile(t1, c + t2);
        double u = gamma.quantile(c + t1, t2);
        return std::pair{l, u};
    };
    auto log_pdf = [&](double x) {
        if (!(x > 0.0) || !(x < kInf)) return -kInf;
        return gamma.log_pdf(x);
    };
    auto slope = [&](double x) { return (a - 1.0) / x - 1.0; };
    return scaled(solve_hdi(c, limits, log_pdf, slope));
}

}  // namespace bayes::kit::kernels
