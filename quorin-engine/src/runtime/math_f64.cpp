/*
 * Computes the math module's functions on plain doubles and GMP integers. A name is looked up in
 * one static table, and the kernel found there returns a value together with a status, so errors
 * travel as data rather than exceptions. Kernels refuse arguments outside the domain, and several
 * report an infinite result of a finite argument as overflow. The sums and norms carry the
 * rounding errors of their steps along and add them back at the end, which relies on strict IEEE
 * double arithmetic in the order written.
 */
#include "runtime/math_f64.hpp"

#include <cmath>
#include <cstring>
#include <limits>

#include <mpfr.h>

namespace quorin {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

constexpr double kPi = 3.141592653589793;
constexpr double kLogPi = 1.1447298858494002;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kLog10Of2 = 0.3010299956639812;

// Python's Lanczos approximation: g and the coefficients of the rational
// function, numerator and denominator, lowest power first.
constexpr double kLanczosG = 6.024680040776729583740234375;
// Exactly kLanczosG - 0.5, so that math_gamma forms a + g - 0.5 with a single rounding, whose
// error it can recover.
constexpr double kLanczosGMinusHalf = 5.524680040776729583740234375;
constexpr int kLanczosN = 13;
constexpr double kLanczosNum[kLanczosN] = {
    23531376880.41076,  42919803642.6491,   35711959237.35567,  17921034426.03721,  6039542586.352028,
    1439720407.3117216, 248874557.86205417, 31426415.585400194, 2876370.6289353725, 186056.26539522348,
    8071.672002365816,  210.82427775157936, 2.5066282746310002};
// The expanded product a(a + 1)...(a + 11): the coefficient of a is 11! = 39916800, and that of
// the eleventh power is 1 + 2 + ... + 11 = 66.
constexpr double kLanczosDen[kLanczosN] = {0.0,        39916800.0, 120543840.0, 150917976.0, 105258076.0,
                                           45995730.0, 13339535.0, 2637558.0,   357423.0,    32670.0,
                                           1925.0,     66.0,       1.0};

// gamma(n) = (n - 1)! for n = 1 .. 23; every entry is exact in a double.
constexpr int kGammaIntegral = 23;
constexpr double kFactorials[kGammaIntegral] = {
    1.0,
    1.0,
    2.0,
    6.0,
    24.0,
    120.0,
    720.0,
    5040.0,
    40320.0,
    362880.0,
    3628800.0,
    39916800.0,
    479001600.0,
    6227020800.0,
    87178291200.0,
    1307674368000.0,
    20922789888000.0,
    355687428096000.0,
    6402373705728000.0,
    121645100408832000.0,
    2432902008176640000.0,
    51090942171709440000.0,
    1124000727777607680000.0,
};

MathF64 ok(double v) { return {MathStatus::Ok, v}; }
MathF64 domain() { return {MathStatus::Domain, kNan}; }
MathF64 overflow() { return {MathStatus::Overflow, kInf}; }

// exp, expm1, sinh, cosh: an infinite result of a finite argument is an
// overflow, a NaN result of a finite argument a domain error.
MathF64 range_checked(double x, double r) {
    // An infinite argument may have an infinite result: exp(inf) is inf, not an overflow.
    if (std::isfinite(x)) {
        if (std::isinf(r)) return overflow();
        if (std::isnan(r)) return domain();
    }
    return ok(r);
}

// The comparison is false for NaN and for -0.0, so both reach std::sqrt and come back unchanged.
MathF64 f_sqrt(double x) { return x < 0.0 ? domain() : ok(std::sqrt(x)); }
MathF64 f_exp(double x) { return range_checked(x, std::exp(x)); }
MathF64 f_expm1(double x) { return range_checked(x, std::expm1(x)); }
// Zero is refused along with the negatives, so the library's -inf at the pole does not get out;
// log1p does the same at -1 and atanh at 1 and -1.
MathF64 f_log(double x) { return x <= 0.0 ? domain() : ok(std::log(x)); }
MathF64 f_log2(double x) { return x <= 0.0 ? domain() : ok(std::log2(x)); }
MathF64 f_log10(double x) { return x <= 0.0 ? domain() : ok(std::log10(x)); }
MathF64 f_log1p(double x) { return x <= -1.0 ? domain() : ok(std::log1p(x)); }
MathF64 f_sin(double x) { return std::isinf(x) ? domain() : ok(std::sin(x)); }
MathF64 f_cos(double x) { return std::isinf(x) ? domain() : ok(std::cos(x)); }
MathF64 f_tan(double x) { return std::isinf(x) ? domain() : ok(std::tan(x)); }
MathF64 f_asin(double x) { return (std::isnan(x) || std::fabs(x) > 1.0) ? domain() : ok(std::asin(x)); }
MathF64 f_acos(double x) { return (std::isnan(x) || std::fabs(x) > 1.0) ? domain() : ok(std::acos(x)); }
MathF64 f_atan(double x) { return ok(std::atan(x)); }
MathF64 f_sinh(double x) { return range_checked(x, std::sinh(x)); }
MathF64 f_cosh(double x) { return range_checked(x, std::cosh(x)); }
MathF64 f_tanh(double x) { return ok(std::tanh(x)); }
MathF64 f_asinh(double x) { return ok(std::asinh(x)); }
MathF64 f_acosh(double x) { return x < 1.0 ? domain() : ok(std::acosh(x)); }
MathF64 f_atanh(double x) { return std::fabs(x) >= 1.0 ? domain() : ok(std::atanh(x)); }
MathF64 f_erf(double x) { return ok(std::erf(x)); }
MathF64 f_erfc(double x) { return ok(std::erfc(x)); }
MathF64 f_fabs(double x) { return ok(std::fabs(x)); }
MathF64 f_radians(double x) { return ok(x * kDegToRad); }
MathF64 f_degrees(double x) { return ok(x * kRadToDeg); }

struct NamedF64 {
    std::string_view name;
    MathF64 (*fn)(double);
};

// The three public lookups share this table, so an entry added here is known to all of them.
constexpr NamedF64 kF64Table[] = {
    {"sqrt", f_sqrt},       {"exp", f_exp},        {"expm1", f_expm1},      {"log", f_log},     {"log2", f_log2},
    {"log10", f_log10},     {"log1p", f_log1p},    {"sin", f_sin},          {"cos", f_cos},     {"tan", f_tan},
    {"asin", f_asin},       {"acos", f_acos},      {"atan", f_atan},        {"sinh", f_sinh},   {"cosh", f_cosh},
    {"tanh", f_tanh},       {"asinh", f_asinh},    {"acosh", f_acosh},      {"atanh", f_atanh}, {"erf", f_erf},
    {"erfc", f_erfc},       {"gamma", math_gamma}, {"lgamma", math_lgamma}, {"fabs", f_fabs},   {"radians", f_radians},
    {"degrees", f_degrees},
};

const NamedF64* find_f64(std::string_view name) {
    for (const auto& e : kF64Table)
        if (e.name == name) return &e;
    return nullptr;
}

// Products of consecutive integers lo..hi (inclusive), split in the middle so
// that the big multiplications are balanced.
mpz_class range_product(std::uint64_t lo, std::uint64_t hi) {
    // The empty product is 1; comb_u64 relies on it when it asks for 2..1.
    if (lo > hi) return 1;
    if (hi - lo < 16) {
        mpz_class acc = 1;
        for (std::uint64_t v = lo;; ++v) {
            mpz_mul_ui(acc.get_mpz_t(), acc.get_mpz_t(), static_cast<unsigned long>(v));
            // Leaving before the increment keeps v from wrapping when hi is the largest 64-bit
            // number.
            if (v == hi) break;
        }
        return acc;
    }
    std::uint64_t mid = lo + (hi - lo) / 2;
    return range_product(lo, mid) * range_product(mid + 1, hi);
}

}  // namespace

bool is_math_f64_name(std::string_view name) { return find_f64(name) != nullptr; }

MathF64Fn math_f64_function(std::string_view name) {
    const NamedF64* e = find_f64(name);
    return e ? e->fn : nullptr;
}

std::optional<MathF64> math_f64_by_name(std::string_view name, double x) {
    const NamedF64* e = find_f64(name);
    if (!e) return std::nullopt;
    return e->fn(x);
}

// Computes sin(pi * x) by reducing x first: fmod is exact, while reducing pi * x would magnify the
// error of pi. The nearest half step n picks a shifted form whose argument stays within pi/4 of
// zero. For x = 1.25, y is 1.25 and n is 3, giving -cos(-pi/4), about -0.7071.
double math_sinpi(double x) {
    double y = std::fmod(std::fabs(x), 2.0);
    int n = static_cast<int>(std::round(2.0 * y));
    double r = 0.0;
    switch (n) {
        case 0: r = std::sin(kPi * y); break;
        case 1: r = std::cos(kPi * (y - 0.5)); break;
        case 2: r = std::sin(kPi * (1.0 - y)); break;
        case 3: r = -std::cos(kPi * (y - 1.5)); break;
        case 4: r = std::sin(kPi * (y - 2.0)); break;
        default: break;
    }
    // The sine is odd, so the sign dropped by fabs is put back here.
    return std::copysign(1.0, x) * r;
}

double math_lanczos_sum(double a) {
    double num = 0.0, den = 0.0;
    // Small a uses Horner's rule from the highest power. The other branch starts at the lowest and
    // divides by a at each step, which yields both polynomials over the twelfth power of a; that
    // factor cancels in the quotient.
    if (a < 5.0) {
        for (int i = kLanczosN - 1; i >= 0; --i) {
            num = num * a + kLanczosNum[i];
            den = den * a + kLanczosDen[i];
        }
    } else {
        // Evaluated in 1/a: numerator and denominator scale alike and nothing overflows.
        for (int i = 0; i < kLanczosN; ++i) {
            num = num / a + kLanczosNum[i];
            den = den / a + kLanczosDen[i];
        }
    }
    return num / den;
}

MathF64 math_gamma(double x) {
    if (!std::isfinite(x)) {
        if (std::isnan(x)) return ok(x);
        if (x > 0.0) return ok(x);
        return domain();
    }
    if (x == 0.0) return domain();
    if (x == std::floor(x)) {
        if (x < 0.0) return domain();
        // gamma(5) reads entry 4, which is 4! = 24. Larger integers go on to the approximation.
        if (x <= kGammaIntegral) return ok(kFactorials[static_cast<int>(x) - 1]);
    }
    double a = std::fabs(x);
    // This close to zero gamma(x) equals 1/x to double precision. The reciprocal can still
    // overflow, as for 1e-310.
    if (a < 1e-20) {
        double r = 1.0 / x;
        return std::isinf(r) ? overflow() : ok(r);
    }
    if (a > 200.0) {
        // Far below zero the result underflows to a zero, and the division gives it the right
        // sign: at -200.5 math_sinpi returns -1, so the result is -0.0.
        if (x < 0.0) return ok(0.0 / math_sinpi(x));
        return overflow();
    }
    double y = a + kLanczosGMinusHalf;
    double z;
    // z is the rounding error of y, scaled; it corrects the exp/pow below.
    if (a > kLanczosGMinusHalf) {
        double q = y - a;
        z = q - kLanczosGMinusHalf;
    } else {
        double q = y - kLanczosGMinusHalf;
        z = q - a;
    }
    z = z * kLanczosG / y;
    double r;
    if (x < 0.0) {
        // Reflection: gamma(-a) = -pi / (a * sin(pi * a) * gamma(a)). The factors of gamma(a) thus
        // appear inverted, and the correction by z is subtracted instead of added.
        r = -kPi / math_sinpi(a) / a * std::exp(y) / math_lanczos_sum(a);
        r -= z * r;
        if (a < 140.0) {
            r /= std::pow(y, a - 0.5);
        } else {
            double p = std::pow(y, a / 2.0 - 0.25);
            r /= p;
            r /= p;
        }
    } else {
        r = math_lanczos_sum(a) / std::exp(y);
        r += z * r;
        if (a < 140.0) {
            r *= std::pow(y, a - 0.5);
        } else {
            // The full power can overflow where gamma does not: at a = 170.5 it is near 1e382. Two
            // factors with half the exponent, here 85 each, stay in range.
            double p = std::pow(y, a / 2.0 - 0.25);
            r *= p;
            r *= p;
        }
    }
    if (std::isinf(r)) return overflow();
    return ok(r);
}

MathF64 math_lgamma(double x) {
    if (!std::isfinite(x)) {
        if (std::isnan(x)) return ok(x);
        // Both infinities give +inf.
        return ok(kInf);
    }
    // Returns an exact 0 for 1 and 2, where the approximation could leave a small residue, and
    // refuses the poles at zero and the negative integers.
    if (x == std::floor(x) && x <= 2.0) {
        if (x <= 0.0) return domain();
        return ok(0.0);
    }
    double a = std::fabs(x);
    if (a < 1e-20) return ok(-std::log(a));
    // The logarithm of math_gamma's formula, log(sum) + (a - 0.5) * log(y) - y with y = a + g -
    // 0.5. The final -y is split into -g here and the -1 inside the next product, and no large
    // power is formed.
    double r = std::log(math_lanczos_sum(a)) - kLanczosG;
    r += (a - 0.5) * (std::log(a + kLanczosG - 0.5) - 1);
    // The reflection formula in logarithms. The fabs drops the sign, so the result is the
    // logarithm of |gamma(x)|.
    if (x < 0.0) r = kLogPi - std::log(std::fabs(math_sinpi(a))) - std::log(a) - r;
    if (std::isinf(r)) return overflow();
    return ok(r);
}

double bigint_log(const mpz_class& v, int which) {
    mpfr_t t;
    // 53 bits match a double's precision, but MPFR's exponent range is far wider, so an integer
    // beyond the largest double is rounded rather than made infinite.
    mpfr_init2(t, 53);
    mpfr_set_z(t, v.get_mpz_t(), MPFR_RNDN);
    long e = 0;
    // The rounding happened in mpfr_set_z, so m is that double exactly, in [0.5, 1).
    double m = mpfr_get_d_2exp(&e, t, MPFR_RNDN);
    mpfr_clear(t);
    double ed = static_cast<double>(e);
    // Adds the logarithm of the mantissa to that of 2^e. For 2**2000, m is 0.5 and e is 2001, so
    // base 2 gives -1 + 2001 = 2000.
    switch (which) {
        case 0: return std::log(m) + std::log(2.0) * ed;
        case 1: return std::log2(m) + 1.0 * ed;
        default: return std::log10(m) + kLog10Of2 * ed;
    }
}

double fsum_f64(const double* xs, std::size_t n) {
    // For finite input without overflow, the partials add up exactly to the items read so far, in
    // increasing magnitude. That is why 1e16, 1, -1e16 gives 1.0, where plain addition gives 0.0.
    std::vector<double> p;
    for (std::size_t k = 0; k < n; ++k) {
        // A NaN among the partials (from an infinite summand or an intermediate overflow) makes
        // every later summand NaN on its way through them, and each is kept as one more partial:
        // the sum is NaN, known now rather than after a walk through ever more partials.
        if (!p.empty() && !std::isfinite(p.back())) {
            for (double y : p)
                if (std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
        }
        double x = xs[k];
        std::size_t i = 0;
        for (std::size_t j = 0; j < p.size(); ++j) {
            double y = p[j];
            // The formula for lo is exact only when x is the larger in magnitude.
            if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
            double hi = x + y;
            double lo = y - (hi - x);
            // Zero remainders are dropped. Since i never passes j, writing in place overwrites
            // only partials already read.
            if (lo != 0.0) p[i++] = lo;
            x = hi;
        }
        p.resize(i);
        p.push_back(x);
    }
    if (p.empty()) return 0.0;
    std::size_t m = p.size();
    double hi = p[--m];
    double lo = 0.0;
    // Adds from the largest partial down and stops at the first inexact step; what lies below can
    // matter only for a tie.
    while (m > 0) {
        double x = hi;
        double y = p[--m];
        hi = x + y;
        lo = y - (hi - x);
        if (lo != 0.0) break;
    }
    // Round half-even correctly when the remaining partials push the tie one way.
    if (m > 0 && ((lo < 0.0 && p[m - 1] < 0.0) || (lo > 0.0 && p[m - 1] > 0.0))) {
        double y = lo * 2.0;
        double x = hi + y;
        // Equality shows that lo was exactly half a step, a tie that went the wrong way. For
        // 1e-16, 1, 1e16 the loop stops with hi = 1e16 and lo = 1; the leftover 1e-16 breaks the
        // tie, and hi becomes 1e16 + 2.
        if (y == x - hi) hi = x;
    }
    return hi;
}

double vector_norm(double* v, std::size_t n, bool nan_seen, double max) {
    // An infinity wins even when a NaN is present, so this test comes before the one for NaN.
    if (std::isinf(max)) return max;
    if (nan_seen) return kNan;
    if (max == 0.0 || n <= 1) return max;
    int e = 0;
    std::frexp(max, &e);
    if (e < -1023) {
        // 2^-e would overflow: lift everything into the normal range first.
        const double up = std::ldexp(1.0, 1022);
        for (std::size_t i = 0; i < n; ++i) v[i] *= up;
        return vector_norm(v, n, false, max * up) * std::ldexp(1.0, -1022);
    }
    // A power of two moves the largest value into [0.5, 1), so the squares cannot overflow. For 3
    // and 4 the scale is 1/8: the squares of 0.375 and 0.5 add to 0.390625, the root is 0.625, and
    // dividing by 1/8 gives 5.
    double scale = std::ldexp(1.0, -e);
    // Starting at 1.0 keeps csum at least as large as each square, which the exact error formula
    // for sm_lo requires. The 1.0 is taken off again before each use.
    double csum = 1.0, frac1 = 0.0, frac2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        double x = v[i] * scale;
        double pr_hi = x * x;
        // The fused multiply-add gives the part of the square that rounding cut off.
        double pr_lo = std::fma(x, x, -pr_hi);
        double sm_hi = csum + pr_hi;
        double sm_lo = (csum - sm_hi) + pr_hi;
        csum = sm_hi;
        frac1 += pr_lo;
        frac2 += sm_lo;
    }
    double h = std::sqrt(csum - 1.0 + (frac1 + frac2));
    {
        // Subtracts h * h through the same accumulators, so that x becomes the true sum minus h
        // squared; a Newton step then corrects h by x / (2h).
        double pr_hi = -h * h;
        double pr_lo = std::fma(-h, h, -pr_hi);
        double sm_hi = csum + pr_hi;
        double sm_lo = (csum - sm_hi) + pr_hi;
        csum = sm_hi;
        frac1 += pr_lo;
        frac2 += sm_lo;
    }
    double x = csum - 1.0 + (frac1 + frac2);
    h += x / (2.0 * h);
    return h / scale;
}

CombResult comb_u64(std::int64_t n_signed, std::int64_t k_signed) {
    CombResult out;
    const std::uint64_t n = static_cast<std::uint64_t>(n_signed);
    const std::uint64_t k = static_cast<std::uint64_t>(k_signed);
    if (k > n) {
        out.small = 0;
        return out;
    }
    // comb(n, k) equals comb(n, n - k), so the shorter product is enough.
    const std::uint64_t m = std::min(k, n - k);
    const std::uint64_t bound = static_cast<std::uint64_t>(INT64_MAX) / (n + 1);
    unsigned __int128 acc = 1;
    bool fast = true;
    for (std::uint64_t i = 1; i <= m; ++i) {
        // After step i, acc is comb(n, i), so the division leaves no remainder. For n = 5 and k =
        // 3, m is 2 and acc goes 1, 5, 10.
        acc = acc * (n - i + 1) / i;
        if (acc > bound) {
            fast = false;
            break;
        }
    }
    if (fast) {
        out.small = static_cast<std::int64_t>(acc);
        return out;
    }
    // Limits the number of factors, and with it the length of the estimating loop below.
    if (m > 200000) {
        out.status = CombStatus::TooBig;
        return out;
    }
    double est = -0.0;
    // Estimates the bits of the numerator before the division by m!, so the limit applies to the
    // largest intermediate rather than to the smaller result.
    for (std::uint64_t j = 0; j < m; ++j) est += std::log2(static_cast<double>(n - j));
    if (est > 4194304.0) {
        out.status = CombStatus::TooBig;
        return out;
    }
    mpz_class num = range_product(n - m + 1, n);
    mpz_class den = range_product(2, m);
    // mpz_divexact is correct only when nothing remains, which holds because m! divides every
    // product of m consecutive integers.
    mpz_divexact(num.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
    // The quick loop gives up early, so a result may still fit: comb(66, 33) exceeds the bound
    // there but comes back as small.
    if (mpz_fits_slong_p(num.get_mpz_t())) {
        out.small = mpz_get_si(num.get_mpz_t());
    } else {
        out.status = CombStatus::Big;
        out.big = std::move(num);
    }
    return out;
}

mpz_class mpz_from_integral_double(double t) {
    mpz_class r;
    // An infinity or NaN has no integer value, so t must be finite. The double's own value is
    // taken: 1e23 gives 99999999999999991611392.
    mpz_set_d(r.get_mpz_t(), t);  // exact: t has no fractional part
    return r;
}

}  // namespace quorin
