// Double-double numbers (an unevaluated sum hi + lo of two doubles, about 31 significant
// digits) and the few functions the kit needs in them: the logarithm, log-gamma and digamma.
//
// They serve the results whose log-gamma terms are many orders of magnitude larger than the
// result itself (evidences and Bayes factors of huge counts, divergences of nearly equal
// distributions): there the terms cancel in 31 digits instead of 16, and the sums of huge and
// small arguments (alpha + k) are carried exactly.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace bayes::kit::kernels {

struct DoubleDouble {
    double hi = 0.0, lo = 0.0;

    DoubleDouble() = default;
    DoubleDouble(double x) : hi(x) {}  // NOLINT(google-explicit-constructor): a double is exact here
    DoubleDouble(double h, double l) : hi(h), lo(l) {}

    double value() const { return hi + lo; }
};

// The exact sum and difference of two doubles (Knuth), and the exact product (through fma).
inline DoubleDouble exact_sum(double a, double b) {
    double s = a + b;
    double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
inline DoubleDouble exact_difference(double a, double b) { return exact_sum(a, -b); }
inline DoubleDouble exact_product(double a, double b) {
    double p = a * b;
    return {p, std::fma(a, b, -p)};
}
// hi + lo renormalised, |hi| >= |lo|.
inline DoubleDouble quick_sum(double a, double b) {
    double s = a + b;
    return {s, b - (s - a)};
}

inline DoubleDouble operator+(const DoubleDouble& a, const DoubleDouble& b) {
    DoubleDouble s = exact_sum(a.hi, b.hi);
    DoubleDouble t = exact_sum(a.lo, b.lo);
    s = quick_sum(s.hi, s.lo + t.hi);
    return quick_sum(s.hi, s.lo + t.lo);
}
inline DoubleDouble operator-(const DoubleDouble& a) { return {-a.hi, -a.lo}; }
inline DoubleDouble operator-(const DoubleDouble& a, const DoubleDouble& b) { return a + (-b); }
inline DoubleDouble operator*(const DoubleDouble& a, const DoubleDouble& b) {
    DoubleDouble p = exact_product(a.hi, b.hi);
    return quick_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
DoubleDouble operator/(const DoubleDouble& a, const DoubleDouble& b);

// ln(1 + u) for |u| <= 1/2, and ln x for x > 0 (the double's ln elsewhere: an infinity or NaN).
DoubleDouble log1p_dd(const DoubleDouble& u);
DoubleDouble log_dd(const DoubleDouble& x);
// e^x to 31 digits (a double's e^x, corrected by the double-double logarithm of it).
DoubleDouble exp_dd(const DoubleDouble& x);
// ln(x / y) for x, y > 0, through ln(1 + (x - y) / y) where the two are close.
DoubleDouble log_ratio_dd(const DoubleDouble& x, const DoubleDouble& y);
// ln Gamma(x) and psi(x) for x > 0 (an infinity or NaN elsewhere).
DoubleDouble lgamma_dd(const DoubleDouble& x);
DoubleDouble digamma_dd(const DoubleDouble& x);

// A sum of double-double terms with a bound on its rounding error: each term is good to
// about 1e-30 of its magnitude (of at least 100 for a log-gamma, whose recurrence below 32
// cancels terms of that size).
class CancellingSum {
public:
    void add(const DoubleDouble& term);
    // + sign * ln Gamma(x).
    void add_log_gamma(const DoubleDouble& x, double sign = 1.0);
    const DoubleDouble& total() const { return total_; }
    double error_bound() const;

private:
    DoubleDouble total_;
    double magnitude_ = 0.0;
};

// The sum as a double, refused as too extreme where the bound of its error exceeds
// `allowed`: even 31 digits cannot resolve what is left after its terms cancel.
double settled(const CancellingSum& sum, double allowed);
// The value, refused as too extreme where it left the range of doubles.
double finite_or_refused(double value);
// The same for the logarithm of a factor or an evidence, which is exactly 0 where it
// vanishes within its error bound: such a sum leaves zero only by an identity of its terms
// (no data, a factor of exactly 1), for at double arguments its first-order terms cannot
// otherwise come within 1e-30 of their size of cancelling. (A divergence, whose least values
// are of second order, has no such rule.)
double settled_log(const CancellingSum& sum, double allowed);
// The same, or `otherwise` where one is given and the sum is not within `allowed` (also where
// the sum's value lies within its bound of 0).
double settled_log(const CancellingSum& sum, double allowed, const std::optional<double>& otherwise);

// The terms T_0 r_0 r_1 ... of a sequence given by the ratios of its successive terms, each
// relative to T_0 as a double-double times a power of two, so that neither the terms nor
// their sums leave the range of doubles however long the sequence.
class RatioWalk {
public:
    void step(const DoubleDouble& ratio);
    const DoubleDouble& term() const { return term_; }
    long long exponent() const { return exponent_; }
    // ln of the current term over T_0.
    DoubleDouble log() const;

private:
    DoubleDouble term_{1.0};
    long long exponent_ = 0;
};

// A sum of positive terms t 2^e, kept the same way.
class ScaledSum {
public:
    void add(const DoubleDouble& t, long long e);
    void add(const RatioWalk& walk) { add(walk.term(), walk.exponent()); }
    bool empty() const { return mantissa_.hi == 0.0; }
    // ln of the sum (not empty).
    DoubleDouble log() const;
    // a / (a + b), as a double.
    friend double share(const ScaledSum& a, const ScaledSum& b);

private:
    DoubleDouble mantissa_;
    long long exponent_ = 0;
};

// The largest error a logarithm L may carry when L, e^L and 1 / (1 + e^-L) are answered:
// 1e-11 absolute (e^L to 1e-11 relative) and 1e-11 of L itself.
double log_result_tolerance(double log_value);

// A bound on the error of a sum of log-gamma values computed in doubles at these arguments,
// each given exactly as hi + lo and rounded to hi: 4 eps |ln Gamma(x)| for the function and
// the sum (with x (|ln x| + 1) + |ln x| for |ln Gamma(x)|), and |psi(x)| 2 |lo| for the rounding
// (an argument formed in two steps rounds twice).
double log_gamma_rounding(std::initializer_list<DoubleDouble> arguments);

// A value computed in doubles with a bound on its error, absolute.
struct Bounded {
    double value, error;
};

// ln B(x, y) by the double kernel log_beta at the arguments rounded to hi, whose large terms
// cancel analytically (a shape of 1e300 and one of 1 give about -690, where their log-gammas
// are of size 7e302), with a bound on its error: the kernel's own and the rounding of the
// arguments, which moves the result by |psi(x) - psi(x + y)| |lo| <= (ln(1 + y / x) + 1 / x) |lo|.
Bounded log_beta_bounded(const DoubleDouble& x, const DoubleDouble& y);

// (1 + u) ln(1 + u) - u for u > -1, without cancellation near 0 (about u^2 / 2 there).
double one_plus_log_minus(double u);

// ln Gamma(x + h) - ln Gamma(x) - h ln x for x >= 10 and x + h >= 10, with a bound on its
// error: x phi(h / x) - ln(1 + h / x) / 2 plus the difference of the Stirling corrections at
// x + h and x, phi as above. The terms of size h ln x that the log-gammas carry cancel
// analytically, so that a rise of 5 on a shape of 1e14 comes out as its 1e-13.
Bounded log_gamma_rise_remainder(double x, double h);

// ln Gamma(x + h) - ln Gamma(x) for x, h > 0 with a bound on its error: h ln x + D(x, h) from
// x = 10 on, -ln(1 + h / x) + h psi(1 + x + h / 2) where both are below 1e-8, h psi(x + h / 2)
// where h is below 1e-4 of x (x + h may round to x), the log-gammas' difference otherwise; none
// of them overflows where ln Gamma(x + h) alone would.
Bounded log_gamma_rise(double x, double h);

// ln Gamma(e + g) - ln Gamma(e) - g ln(e + m) for e, g > 0 and m >= 0, with the size of its
// terms and a bound on its error: from e = 10 on as D(e, g) - g ln(1 + m / e), D as above, so that
// neither a term of size e ln e (a huge e) nor one of size ln(1 / g) (a tiny g) is formed.
struct ShiftedRise {
    double value, size, error;
};
ShiftedRise log_gamma_rise_shifted(double e, double g, double m);

// psi(x + y) - psi(x) for x, y > 0, good to a few units of its own last place also where y is
// far below x: past x = 20 from the differences of the asymptotic series' terms.
double digamma_rise(double x, double y);

}  // namespace bayes::kit::kernels
