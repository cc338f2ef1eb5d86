// Monte Carlo estimators over values the user supplies (nothing is drawn here): plain
// integration with its standard error, the number of draws for a target accuracy,
// importance sampling and control variates.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <tuple>

#include <gmpxx.h>

#include "kit/double_double.hpp"
#include "kit/double_kernels.hpp"
#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"
#include "runtime/math.hpp"
#include "runtime/math_f64.hpp"

namespace bayes {

using namespace kit;

namespace {

// 2^-e with 2^(e-1) <= the largest magnitude in `xs` < 2^e (1 when all are 0). Scaling by
// a power of two is exact away from the ends of the double range, so a computation run on
// scaled values and scaled back gives the same bits where the plain one would not have
// overflowed or lost digits in subnormal numbers.
double scale_for(const std::vector<V>& xs) {
    double largest = 0;
    for (const V& x : xs) largest = std::fmax(largest, std::fabs(x.float_value()));
    if (largest == 0) return 1.0;
    int e = 0;
    std::frexp(largest, &e);
    // Values below the normal doubles are brought up by 2^1021 at most: both the factor and its
    // inverse stay finite (2^1033 would be infinite and scale every value to infinity).
    return std::ldexp(1.0, -std::max(e, -1021));
}

std::vector<V> scaled(const std::vector<V>& xs, double factor) {
    std::vector<V> out;
    out.reserve(xs.size());
    for (const V& x : xs) out.push_back(x * V(factor));
    return out;
}

// Whether a failure of the plain arithmetic is one of range (an overflow, or a division
// by a number that underflowed to 0) rather than a refusal or a limit of the budget.
bool out_of_range(const PyResult& r) {
    return !r.ok() &&
           (r.error().kind == quorin::PyErrorKind::Overflow || r.error().kind == quorin::PyErrorKind::ZeroDivision);
}

// y_bar - b (c_bar - mu), the difference and the product carried in double-double: where the
// control mean sits close to the control's average, or the correction nearly cancels the plain
// mean, the rounded steps would leave nothing of the estimate. Beyond the range of doubles it is
// the plain expression.
V corrected_mean(const V& y_bar, const V& b, const V& c_bar, const V& mu) {
    V plain = y_bar - b * (c_bar - mu);
    if (!isfinite(plain) || !y_bar.is_float() || !b.is_float() || !c_bar.is_float() || !mu.is_float()) return plain;
    using kit::kernels::DoubleDouble;
    const DoubleDouble gap = kit::kernels::exact_difference(c_bar.float_value(), mu.float_value());
    const double carried = (DoubleDouble(y_bar.float_value()) - DoubleDouble(b.float_value()) * gap).value();
    return std::isfinite(carried) ? V(carried) : plain;
}

// m 2^e with 1/2 <= |m| < 1 (m = 0 for 0): products and quotients of such terms neither
// overflow nor underflow whatever the exponents.
struct ScaledTerm {
    double mantissa = 0.0;
    long long exponent = 0;
};

ScaledTerm split(double x) {
    int e = 0;
    double m = std::frexp(x, &e);
    return {m, m == 0.0 ? 0 : e};
}

ScaledTerm scaled_quotient(double a, double b) {
    ScaledTerm x = split(a), y = split(b);
    return {x.mantissa / y.mantissa, x.exponent - y.exponent};
}

ScaledTerm scaled_product(const ScaledTerm& x, double b) {
    ScaledTerm y = split(b);
    return {x.mantissa * y.mantissa, x.exponent + y.exponent};
}

ScaledTerm scaled_product(const ScaledTerm& x, const ScaledTerm& y) {
    return {x.mantissa * y.mantissa, x.exponent + y.exponent};
}

// The sum of the terms, correctly rounded relative to the largest of them (terms more than
// the double range below it vanish beside it): the mantissa is the sum over 2^e of the largest.
ScaledTerm scaled_sum(const std::vector<ScaledTerm>& terms) {
    long long top = std::numeric_limits<long long>::min();
    for (const ScaledTerm& t : terms) {
        if (t.mantissa != 0.0) top = std::max(top, t.exponent);
    }
    if (top == std::numeric_limits<long long>::min()) return {};
    std::vector<V> shifted;
    shifted.reserve(terms.size());
    for (const ScaledTerm& t : terms) {
        shifted.push_back(
            V(t.mantissa == 0.0 ? 0.0 : std::ldexp(t.mantissa, static_cast<int>(std::max(t.exponent - top, -4000LL)))));
    }
    return {fsum(shifted).float_value(), top};
}

// x 2^e as a double (0 or an infinity beyond the range).
double ldexp_wide(double x, long long e) { return std::ldexp(x, static_cast<int>(std::clamp(e, -5000LL, 5000LL))); }

bool all_finite(const V& dict) {
    for (const auto& [key, value] : dict.dict_items()) {
        if (value.is_float() && !isfinite(value)) return false;
    }
    return true;
}

}  // namespace

PyResult monte_carlo_integration(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V values = d["values"], lower = d["lower"], upper = d["upper"];
        V xs = require_number_list(values, "the function values", V(), 2);
        V a = require_finite(lower, "the lower limit");
        V b = require_finite(upper, "the upper limit");
        if (b <= a) raise_value("the upper limit must exceed the lower limit");
        V n = len(xs);
        auto deviation = [&](const std::vector<V>& items) {
            V list = V::list(items);
            V m = mean_of_list(list);
            std::vector<V> squares;
            for (const V& x : items) squares.push_back(pow(x - m, V(2)));
            V sum = fsum(squares);
            return std::tuple{m, sqrt(sum / (n - V(1))), sum};
        };
        V width = b - a;
        // (b - a) x 2^k / divisor from the mantissas and exponents of its factors: a width
        // below the normal doubles times a mean or deviation scaled into range keeps its digits,
        // and a product past the largest double that 2^k brings back stays finite on the way.
        // (A width past the largest double is taken from the halves of the limits.)
        ScaledTerm width_term = split(width.float_value());
        if (!isfinite(width)) {
            width_term = split(0.5 * b.float_value() - 0.5 * a.float_value());
            width_term.exponent += 1;
        }
        auto scaled_back = [&](const V& x, int k, double divisor) {
            const ScaledTerm product = scaled_product(width_term, x.float_value());
            return V(ldexp_wide(product.mantissa / divisor, product.exponent + k));
        };
        const double count = static_cast<double>(n.as_i64());
        std::optional<V> plain_sum, plain_mean;
        PyResult plain = guarded([&] {
            auto [m, s, sum] = deviation(xs.items());
            plain_sum = sum;
            plain_mean = m;
            return V::dict({{"estimate", width * m}, {"standard_error", (width * s) / sqrt(n)}, {"n", n}});
        });
        if (!out_of_range(plain) && (!plain.ok() || all_finite(V(plain.value())))) {
            if (!plain.ok()) return unwrap(std::move(plain));
            V answer(std::move(plain).value());
            // A mean below the normal doubles keeps few digits or none: the estimate is the width
            // times the sum of the values, over n.
            V estimate = answer["estimate"];
            if (std::fabs(plain_mean->float_value()) < 0x1p-1022) estimate = scaled_back(fsum(xs), 0, count);
            // Squared deviations below 2^-969 may have lost digits in the subnormal numbers (or
            // underflowed to 0): the same sum on values scaled by a power of two, and back.
            if (!(*plain_sum < V(0x1p-969)))
                return V::dict({{"estimate", estimate}, {"standard_error", answer["standard_error"]}, {"n", n}});
            const double factor = scale_for(xs.items());
            V s = std::get<1>(deviation(scaled(xs.items(), factor)));
            return V::dict({{"estimate", estimate},
                            {"standard_error", scaled_back(s, -std::ilogb(factor), std::sqrt(count))},
                            {"n", n}});
        }
        // Values near the top of the double range: the squared deviations overflow, though
        // the answer may not; the values are scaled by a power of two and back.
        const double factor = scale_for(xs.items());
        auto [m, s, sum] = deviation(scaled(xs.items(), factor));
        const int back = -std::ilogb(factor);
        V estimate = scaled_back(m, back, 1.0);
        V standard_error = scaled_back(s, back, std::sqrt(count));
        if (!isfinite(estimate) || !isfinite(standard_error)) {
            raise_value(
                "the estimate lies beyond the range of numbers: the function values or the interval are too large");
        }
        return V::dict({{"estimate", estimate}, {"standard_error", standard_error}, {"n", n}});
    });
}

PyResult monte_carlo_sample_size(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V sigma = d["sigma"], half_width = d["half_width"];
        V level = d.get("level", V());
        V s = require_positive(sigma, "the standard deviation");
        V e = require_positive(half_width, "the half-width");
        V c = credibility_level(level);
        // The quantile at (1 + c) / 2, formed without rounding (1 + c) / 2: near c = 1 that
        // sum loses the tail's digits, near c = 0 the distance from the centre.
        V z = normal_central_quantile(c);
        if (z == V(0)) {
            // c so small that the quantile underflowed: it is c sqrt(pi / 2) to the last bit
            // (the next term is of order c^3).
            z = c * sqrt(V(M_PI) / V(2.0));
        }
        // Below the normal doubles z s keeps only a few bits of its own: the ratio s / e keeps
        // them all there (both small, it cannot overflow).
        V ratio = z * s;
        ratio = ratio < V(0x1p-1000) ? z * (s / e) : ratio / e;
        PyResult squared = quorin::py_pow(ratio.py(), V(2).py());
        if (!isfinite(ratio) || !squared.ok()) {
            raise_value(
                "the required number of draws lies beyond the range of numbers: the half-width is "
                "too small against the standard deviation");
        }
        V x = unwrap(std::move(squared));
        V draws = math("ceil", x - V(1e-9));
        V target = e / z;
        // A quantile below the normal doubles carries only a few bits: there the target is
        // e / (c sqrt(pi / 2)), formed from c, which keeps all of its own.
        if (z < V(0x1p-1000) && V(0) < c) target = (e / c) / sqrt(V(M_PI) / V(2.0));
        return V::dict({{"draws", draws}, {"z", z}, {"standard_error_target", target}});
    });
}

V importance_sampling_estimate_body(const V& values, const V& target_density, const V& proposal_density) {
    V f = require_number_list(values, "the function values", V(), 2);
    V n = len(f);
    V p = require_number_list(target_density, "the target densities", n, 1);
    V q = require_number_list(proposal_density, "the proposal densities", n, 1);
    std::vector<V> fs = f.items(), ps = p.items(), qs = q.items();
    bool q_positive = true, p_nonnegative = true, p_some = false;
    for (const V& qi : qs) q_positive = q_positive && V(0) < qi;
    for (const V& pi : ps) {
        p_nonnegative = p_nonnegative && V(0) <= pi;
        p_some = p_some || V(0) < pi;
    }
    if (!q_positive || !p_nonnegative || !p_some) {
        raise_value("proposal densities must be positive and target densities non-negative (not all zero)");
    }
    PyResult plain = guarded([&] {
        std::vector<V> w, wf, ww;
        for (size_t i = 0; i < ps.size(); ++i) w.push_back(ps[i] / qs[i]);
        for (size_t i = 0; i < w.size(); ++i) wf.push_back(w[i] * fs[i]);
        for (const V& wi : w) ww.push_back(wi * wi);
        V sw = fsum(w);
        V swf = fsum(wf);
        if (isfinite(swf)) {
            // The roundings of p / q and of w f join the sum as terms of their own (each error
            // through fma), so that values whose weighted shares cancel leave their exact sum.
            const size_t count = wf.size();
            for (size_t i = 0; i < count; ++i) {
                const double wi = w[i].float_value(), fi = fs[i].float_value();
                const double w_low = std::fma(-wi, qs[i].float_value(), ps[i].float_value()) / qs[i].float_value();
                wf.push_back(V(std::fma(wi, fi, -wf[i].float_value())));
                wf.push_back(V(w_low * fi));
            }
            kit::kernels::spend(3 * count);
            swf = fsum(wf);
        }
        V mean = swf / n;
        return V::dict(
            {{"estimate", swf / sw}, {"unnormalized_estimate", mean}, {"effective_sample_size", (sw * sw) / fsum(ww)}});
    });
    if (!out_of_range(plain) && (!plain.ok() || all_finite(V(plain.value())))) return unwrap(std::move(plain));
    // Weights, or their squares, beyond the range of doubles, though the self-normalised
    // estimate and the effective sample size do not depend on their scale: each term is kept
    // as a mantissa and a power of two, and each of the three sums is scaled by its own
    // largest term, so that neither a weight far larger than the others nor a product of a
    // tiny weight and a large value is lost.
    std::vector<ScaledTerm> w, wf, ww;
    for (size_t i = 0; i < fs.size(); ++i) {
        ScaledTerm weight = scaled_quotient(ps[i].float_value(), qs[i].float_value());
        w.push_back(weight);
        wf.push_back(scaled_product(weight, fs[i].float_value()));
        ww.push_back(scaled_product(weight, weight));
    }
    ScaledTerm sw = scaled_sum(w), swf = scaled_sum(wf), sww = scaled_sum(ww);
    V estimate_value(ldexp_wide(swf.mantissa / sw.mantissa, swf.exponent - sw.exponent));
    V unnormalized(ldexp_wide(swf.mantissa / static_cast<double>(fs.size()), swf.exponent));
    V effective(ldexp_wide((sw.mantissa * sw.mantissa) / sww.mantissa, 2 * sw.exponent - sww.exponent));
    V result = V::dict(
        {{"estimate", estimate_value}, {"unnormalized_estimate", unnormalized}, {"effective_sample_size", effective}});
    if (!all_finite(result)) {
        raise_value(
            "the weights p/q lie beyond the range of numbers: the target and proposal densities are too far "
            "apart in size");
    }
    return result;
}

PyResult importance_sampling_estimate(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V values = d["values"], target = d["target_density"], proposal = d["proposal_density"];
        return importance_sampling_estimate_body(values, target, proposal);
    });
}

namespace {

// The coefficient and the estimate from means, deviations and sums carried to 31 digits: the
// products of deviations summed after rounding keep only their roundings where they cancel
// (a control nearly uncorrelated with the outputs), and so does a correction that nearly
// cancels the mean. Nothing where the values lie where squares of their deviations leave the
// normal doubles, or where the sums' error bounds exceed 1e-14 of the coefficient or the estimate
// (the sums cancel beyond 31 digits, or to exactly 0): the exact sums are taken then.
std::optional<std::pair<double, double>> regression_exactly(const std::vector<V>& y, const std::vector<V>& c,
                                                            const V& mu) {
    using kernels::DoubleDouble;
    if (!mu.is_float()) return std::nullopt;
    kernels::spend(20 * y.size());
    auto in_range = [](double x) {
        const double a = std::fabs(x);
        return a == 0.0 || (a > 1e-120 && a < 1e120);
    };
    if (!in_range(mu.float_value())) return std::nullopt;
    DoubleDouble sy(0.0), sc(0.0);
    double y_size = 0.0, c_size = 0.0;
    for (size_t i = 0; i < y.size(); ++i) {
        if (!y[i].is_float() || !c[i].is_float()) return std::nullopt;
        if (!in_range(y[i].float_value()) || !in_range(c[i].float_value())) return std::nullopt;
        sy = sy + DoubleDouble(y[i].float_value());
        sc = sc + DoubleDouble(c[i].float_value());
        y_size += std::fabs(y[i].float_value());
        c_size += std::fabs(c[i].float_value());
    }
    const double count = static_cast<double>(y.size());
    const DoubleDouble n(count);
    const DoubleDouble y_bar = sy / n, c_bar = sc / n;
    DoubleDouble scc(0.0), scy(0.0);
    double size = 0.0, dy_size = 0.0, dc_size = 0.0, products = 0.0;
    for (size_t i = 0; i < y.size(); ++i) {
        size += c[i].float_value() * c[i].float_value();
        const DoubleDouble dc = DoubleDouble(c[i].float_value()) - c_bar;
        const DoubleDouble dy = DoubleDouble(y[i].float_value()) - y_bar;
        scc = scc + dc * dc;
        scy = scy + dy * dc;
        dy_size += std::fabs(dy.hi);
        dc_size += std::fabs(dc.hi);
        products += std::fabs(dy.hi * dc.hi);
    }
    // Distinct doubles differ by at least 2^-53 of their size, so a control that varies at all
    // has Scc above 1e-33 of sum c^2; what lies below 1e-50 of it is the 31-digit mean's rounding.
    if (!(scc.hi > 1e-50 * size)) return std::nullopt;
    const DoubleDouble b = scy / scc;
    const DoubleDouble gap = c_bar - DoubleDouble(mu.float_value());
    const DoubleDouble estimate = y_bar - b * gap;
    const double bv = b.hi + b.lo, ev = estimate.hi + estimate.lo;
    if (!std::isfinite(bv) || !std::isfinite(ev)) return std::nullopt;
    // Each step good to 4 units of 2^-106 of its size, n of them in a sum; the means' errors
    // shift every deviation.
    constexpr double unit = 0x1p-104, tolerance = 1e-14;
    const double steps = (4.0 * count + 8.0) * unit;
    const double y_error = 4.0 * unit * y_size, c_error = 4.0 * unit * c_size;
    const double cy_error = steps * products + y_error * dc_size + c_error * dy_size;
    const double cc_error = steps * scc.hi + 2.0 * c_error * dc_size + count * c_error * c_error;
    if (!(cy_error <= tolerance * std::fabs(scy.hi)) || !(cc_error <= tolerance * scc.hi)) return std::nullopt;
    const double b_error = cy_error / std::fabs(scy.hi) + cc_error / scc.hi + 8.0 * unit;
    const double estimate_error = y_error + std::fabs(bv) * c_error + std::fabs(bv * gap.hi) * (b_error + 8.0 * unit) +
                                  8.0 * unit * std::fabs(ev);
    if (!(estimate_error <= tolerance * std::fabs(ev))) return std::nullopt;
    return std::pair{bv, ev};
}

// Doubles as whole multiples of one power of two, 2^base, the smallest unit in the last place
// among them: sums of them and of their products are then exact integers.
struct WholeUnits {
    std::vector<mpz_class> items;
    long base = 0;
};

WholeUnits in_whole_units(const std::vector<double>& xs) {
    int lowest = std::numeric_limits<int>::max();
    for (double x : xs)
        if (x != 0.0) lowest = std::min(lowest, std::max(std::ilogb(x) - 52, -1074));
    if (lowest == std::numeric_limits<int>::max()) lowest = 0;
    WholeUnits out;
    out.base = lowest;
    out.items.reserve(xs.size());
    for (double x : xs) {
        int e = 0;
        const double m = std::frexp(x, &e);
        out.items.emplace_back(std::ldexp(m, 53));
        mpz_class& z = out.items.back();
        const int shift = e - 53 - lowest;
        if (shift >= 0) {
            mpz_mul_2exp(z.get_mpz_t(), z.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
        } else {
            mpz_tdiv_q_2exp(z.get_mpz_t(), z.get_mpz_t(), static_cast<mp_bitcnt_t>(-shift));
        }
    }
    return out;
}

// num / den 2^e as a double, to well below its last bit (den > 0).
double quotient_wide(const mpz_class& num, const mpz_class& den, long e) {
    if (sgn(num) == 0) return 0.0;
    const long shift = std::max(0L, 70L + static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 2)) -
                                        static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 2)));
    mpz_class q = num;
    mpz_mul_2exp(q.get_mpz_t(), q.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
    mpz_tdiv_q(q.get_mpz_t(), q.get_mpz_t(), den.get_mpz_t());
    long exponent = 0;
    const double m = mpz_get_d_2exp(&exponent, q.get_mpz_t());
    return ldexp_wide(m, exponent + e - shift);
}

// The estimate, the coefficient and 1 - r^2 from exact integer sums, for values spread over the
// whole double range: the scaled sums keep each value's digits, but where the correction cancels
// the mean to 1e-170 of its size, or r^2 comes within 1e-50 of 1, only exact sums keep the result.
// With n times the centred sums, Scy n = n sum y c - sum y sum c and so on, all in whole units.
void refine_exactly(const std::vector<V>& y, const std::vector<V>& c, const V& mu, V* estimate, V* b, V* factor) {
    if (!mu.is_float()) return;
    std::vector<double> yd, cd;
    for (size_t i = 0; i < y.size(); ++i) {
        if (!y[i].is_float() || !c[i].is_float()) return;
        yd.push_back(y[i].float_value());
        cd.push_back(c[i].float_value());
    }
    cd.push_back(mu.float_value());  // the control mean in the control's units
    const WholeUnits yw = in_whole_units(yd);
    WholeUnits cw = in_whole_units(cd);
    const mpz_class m = cw.items.back();
    cw.items.pop_back();
    mpz_class sy(0), sc(0), syy(0), scc(0), scy(0);
    for (size_t i = 0; i < yd.size(); ++i) {
        const mpz_class& yi = yw.items[i];
        const mpz_class& ci = cw.items[i];
        kernels::spend(8 + 2 * (mpz_size(yi.get_mpz_t()) + mpz_size(ci.get_mpz_t())));
        sy += yi;
        sc += ci;
        mpz_addmul(syy.get_mpz_t(), yi.get_mpz_t(), yi.get_mpz_t());
        mpz_addmul(scc.get_mpz_t(), ci.get_mpz_t(), ci.get_mpz_t());
        mpz_addmul(scy.get_mpz_t(), yi.get_mpz_t(), ci.get_mpz_t());
    }
    const long n = static_cast<long>(yd.size());
    const mpz_class ncc = n * scc - sc * sc, nyy = n * syy - sy * sy, ncy = n * scy - sy * sc;
    if (sgn(ncc) == 0 || sgn(nyy) == 0) return;
    // b = Ncy / Ncc in units of 2^(y base - c base); c_bar - mu = (Sc - n m) / n in the control's
    // units, and y_bar - b (c_bar - mu) = (Sy Ncc - Ncy (Sc - n m)) / (n Ncc) in the outputs'.
    const double bv = quotient_wide(ncy, ncc, yw.base - cw.base);
    const mpz_class gap = sc - n * m;
    const double ev = quotient_wide(sy * ncc - ncy * gap, n * ncc, yw.base);
    const double fv = quotient_wide(ncc * nyy - ncy * ncy, ncc * nyy, 0);
    if (!std::isfinite(bv) || !std::isfinite(ev) || !std::isfinite(fv)) return;
    *b = V(bv);
    *estimate = V(ev);
    *factor = V(fv < 0.0 ? 0.0 : fv);
}

}  // namespace

V control_variate_estimate_body(const V& y, const V& c, const V& control_mean) {
    V ys = require_number_list(y, "the outputs", V(), 3);
    V cs = require_number_list(c, "the control values", len(ys), 1);
    V mu = require_finite(control_mean, "the known control mean");
    struct Sums {
        V estimate, b, y_bar, c_bar, factor, scc, syy, scy;
        bool flat = false;  // the outputs or the control do not vary (at this scale)
    };
    auto compute = [](const std::vector<V>& yv, const std::vector<V>& cv, const V& mu) {
        V y_bar = mean_of_list(V::list(yv));
        V c_bar = mean_of_list(V::list(cv));
        std::vector<V> cc, yy, cy;
        for (const V& ci : cv) cc.push_back(pow(ci - c_bar, V(2)));
        for (const V& yi : yv) yy.push_back(pow(yi - y_bar, V(2)));
        V scc = fsum(cc);
        V syy = fsum(yy);
        if (scc == V(0) || syy == V(0)) {
            Sums none;
            none.flat = true;
            return none;
        }
        for (size_t i = 0; i < yv.size(); ++i) cy.push_back((yv[i] - y_bar) * (cv[i] - c_bar));
        V scy = fsum(cy);
        V b = scy / scc;
        V estimate = corrected_mean(y_bar, b, c_bar, mu);
        // 1 - r^2 is a share of a variance and never negative; an exactly linear relation can
        // leave r^2 a unit in the last place above 1, which is the 0 it stands for.
        V factor = V(1) - (scy * scy) / (scc * syy);
        if (factor < V(0)) factor = V(0.0);
        return Sums{estimate, b, y_bar, c_bar, factor, scc, syy, scy};
    };
    auto dict = [](const Sums& r) {
        return V::dict({{"estimate", r.estimate},
                        {"coefficient", r.b},
                        {"plain_estimate", r.y_bar},
                        {"variance_reduction", r.factor}});
    };
    std::vector<V> yv = ys.items(), cv = cs.items();
    constexpr double kSmallestNormal = 2.2250738585072014e-308;
    // The same sums on the doubles themselves, without a runtime value for each step: nothing
    // where a square overflows or a quotient's divisor underflows to 0, whose errors the steps
    // above raise.
    auto compute_floats = [&](const std::vector<V>& yv, const std::vector<V>& cv, const V& mu) -> std::optional<Sums> {
        const size_t count = yv.size();
        std::vector<double> y(count), c(count), cc(count), yy(count), cy(count);
        for (size_t i = 0; i < count; ++i) {
            if (!yv[i].is_float() || !cv[i].is_float()) return std::nullopt;
            y[i] = yv[i].float_value();
            c[i] = cv[i].float_value();
        }
        kernels::spend(8 * count);
        const double n = static_cast<double>(count);
        const double y_bar = quorin::fsum_f64(y.data(), count) / n, c_bar = quorin::fsum_f64(c.data(), count) / n;
        auto square = [](double x, double* out) {
            *out = std::pow(x, 2.0);
            return !(std::isfinite(x) && std::isinf(*out));
        };
        for (size_t i = 0; i < count; ++i) {
            if (!square(c[i] - c_bar, &cc[i]) || !square(y[i] - y_bar, &yy[i])) return std::nullopt;
        }
        const double scc = quorin::fsum_f64(cc.data(), count), syy = quorin::fsum_f64(yy.data(), count);
        Sums out;
        if (scc == 0.0 || syy == 0.0) {
            out.flat = true;
            return out;
        }
        for (size_t i = 0; i < count; ++i) cy[i] = (y[i] - y_bar) * (c[i] - c_bar);
        const double scy = quorin::fsum_f64(cy.data(), count);
        if (scc * syy == 0.0) return std::nullopt;
        const double b = scy / scc;
        double factor = 1.0 - (scy * scy) / (scc * syy);
        if (factor < 0.0) factor = 0.0;
        out.y_bar = V(y_bar);
        out.c_bar = V(c_bar);
        out.b = V(b);
        out.estimate = corrected_mean(out.y_bar, out.b, out.c_bar, mu);
        out.factor = V(factor);
        out.scc = V(scc);
        out.syy = V(syy);
        out.scy = V(scy);
        return out;
    };
    std::optional<Sums> plain = compute_floats(yv, cv, mu);
    PyResult tried = guarded([&] {
        if (!plain) plain = compute(yv, cv, mu);
        return V();
    });
    if (plain && !plain->flat && isfinite(plain->estimate) && isfinite(plain->b) && isfinite(plain->factor) &&
        !(plain->scc < V(kSmallestNormal)) && !(plain->syy < V(kSmallestNormal))) {
        if (auto exact = regression_exactly(yv, cv, mu)) {
            plain->b = V(exact->first);
            plain->estimate = V(exact->second);
        } else {
            refine_exactly(yv, cv, mu, &plain->estimate, &plain->b, &plain->factor);
        }
        return dict(*plain);
    }
    if (!tried.ok() && !out_of_range(tried)) {
        raise(std::move(tried).error());
    }
    // Values so small that their squared deviations are subnormal (or underflow to 0), or
    // so large that they overflow: the sums are formed on values scaled by powers of two,
    // which gives the same bits wherever the plain sums are in range.
    std::vector<V> cm = cv;
    cm.push_back(mu);
    double sy = scale_for(yv), sc = scale_for(cm);
    Sums r = compute(scaled(yv, sy), scaled(cv, sc), mu * V(sc));
    // x 2^k / factor by exponents: 1 / factor itself is infinite for a factor of 2^-1024.
    auto unscale = [](const V& x, double factor, int k = 0) {
        return V(ldexp_wide(x.float_value(), static_cast<long long>(k) - std::ilogb(factor)));
    };
    double own = scale_for(cv);
    if ((r.flat || r.scc < V(kSmallestNormal)) && own != sc) {
        // A control mean far larger than the control values: scaled with it, their deviations
        // still square to nothing. The sums come from the control values scaled on their own,
        // and the estimate from the unscaled means.
        Sums s = compute(scaled(yv, sy), scaled(cv, own), V(0.0));
        if (!s.flat) {
            s.b = unscale(s.b, sy, std::ilogb(own));
            s.y_bar = unscale(s.y_bar, sy);
            s.estimate = corrected_mean(s.y_bar, s.b, unscale(s.c_bar, own), mu);
            refine_exactly(yv, cv, mu, &s.estimate, &s.b, &s.factor);
            if (!isfinite(s.estimate) || !isfinite(s.b)) {
                raise_value(
                    "the estimate lies beyond the range of numbers: the outputs or the control values are too "
                    "large");
            }
            return dict(s);
        }
    }
    if (r.flat) raise_value("the outputs and the control must both vary");
    r.estimate = unscale(r.estimate, sy);
    r.y_bar = unscale(r.y_bar, sy);
    r.b = unscale(r.b, sy, std::ilogb(sc));
    refine_exactly(yv, cv, mu, &r.estimate, &r.b, &r.factor);
    if (!isfinite(r.estimate) || !isfinite(r.b) || !isfinite(r.y_bar)) {
        raise_value("the estimate lies beyond the range of numbers: the outputs or the control values are too large");
    }
    return dict(r);
}

PyResult control_variate_estimate(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V y = d["y"], c = d["c"], control_mean = d["control_mean"];
        return control_variate_estimate_body(y, c, control_mean);
    });
}

}  // namespace bayes
