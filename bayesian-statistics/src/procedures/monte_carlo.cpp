// Monte Carlo estimators over values the user supplies (nothing is drawn here): plain
// integration with its standard error, the number of draws for a target accuracy,
// importance sampling and control variates.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <gmpxx.h>

#include "kit/double_double.hpp"
#include "kit/double_kernels.hpp"
#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"
#include "runtime/math.hpp"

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
            return std::pair{m, sqrt(fsum(squares) / (n - V(1)))};
        };
        V width = b - a;
        PyResult plain = guarded([&] {
            auto [m, s] = deviation(xs.items());
            return V::dict({{"estimate", width * m}, {"standard_error", (width * s) / sqrt(n)}, {"n", n}});
        });
        if (!out_of_range(plain) && (!plain.ok() || all_finite(V(plain.value())))) {
            if (!plain.ok()) return unwrap(std::move(plain));
            V answer(std::move(plain).value());
            if (!(answer["standard_error"] == V(0.0))) return answer;
            // Deviations so small that their squares underflowed: the same sum on values scaled
            // by a power of two, and back.
            double factor = scale_for(xs.items());
            V s = deviation(scaled(xs.items(), factor)).second;
            return V::dict({{"estimate", answer["estimate"]},
                            {"standard_error", ((width * s) / sqrt(n)) * V(1.0 / factor)},
                            {"n", n}});
        }
        // Values near the top of the double range: the squared deviations overflow, though
        // the answer may not; the values are scaled by a power of two and back.
        double factor = scale_for(xs.items());
        auto [m, s] = deviation(scaled(xs.items(), factor));
        V back(1.0 / factor);
        V estimate = (width * m) * back;
        V standard_error = ((width * s) / sqrt(n)) * back;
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
// normal doubles, or where the exact deviations of a control vanish (the plain sums then stand).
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
    for (size_t i = 0; i < y.size(); ++i) {
        if (!y[i].is_float() || !c[i].is_float()) return std::nullopt;
        if (!in_range(y[i].float_value()) || !in_range(c[i].float_value())) return std::nullopt;
        sy = sy + DoubleDouble(y[i].float_value());
        sc = sc + DoubleDouble(c[i].float_value());
    }
    const DoubleDouble n(static_cast<double>(y.size()));
    const DoubleDouble y_bar = sy / n, c_bar = sc / n;
    DoubleDouble scc(0.0), scy(0.0);
    double size = 0.0;
    for (size_t i = 0; i < y.size(); ++i) {
        size += c[i].float_value() * c[i].float_value();
        const DoubleDouble dc = DoubleDouble(c[i].float_value()) - c_bar;
        const DoubleDouble dy = DoubleDouble(y[i].float_value()) - y_bar;
        scc = scc + dc * dc;
        scy = scy + dy * dc;
    }
    // Distinct doubles differ by at least 2^-53 of their size, so a control that varies at all
    // has Scc above 1e-33 of sum c^2; what lies below 1e-50 of it is the 31-digit mean's rounding.
    if (!(scc.hi > 1e-50 * size)) return std::nullopt;
    const DoubleDouble b = scy / scc;
    const DoubleDouble estimate = y_bar - b * (c_bar - DoubleDouble(mu.float_value()));
    const double bv = b.hi + b.lo, ev = estimate.hi + estimate.lo;
    if (!std::isfinite(bv) || !std::isfinite(ev)) return std::nullopt;
    return std::pair{bv, ev};
}

// The estimate, the coefficient and 1 - r^2 in exact rationals, for values spread over the whole
// double range: the scaled sums keep each value's digits, but where the correction cancels the
// mean to 1e-170 of its size, or r^2 comes within 1e-50 of 1, only exact sums keep the result.
// Only the few draws at the ends of the range come here; the cost grows with their number, so
// that past 2000 draws the scaled sums stand.
void refine_exactly(const std::vector<V>& y, const std::vector<V>& c, const V& mu, V* estimate, V* b, V* factor) {
    if (y.size() > 2000 || !mu.is_float()) return;
    kernels::spend(200 * y.size());
    mpq_class sy(0), sc(0);
    std::vector<mpq_class> yq, cq;
    for (size_t i = 0; i < y.size(); ++i) {
        if (!y[i].is_float() || !c[i].is_float()) return;
        yq.emplace_back(y[i].float_value());
        cq.emplace_back(c[i].float_value());
        sy += yq.back();
        sc += cq.back();
    }
    const mpq_class n(static_cast<long>(y.size()));
    const mpq_class y_bar = sy / n, c_bar = sc / n;
    mpq_class scc(0), syy(0), scy(0);
    for (size_t i = 0; i < y.size(); ++i) {
        const mpq_class dy = yq[i] - y_bar, dc = cq[i] - c_bar;
        scc += dc * dc;
        syy += dy * dy;
        scy += dy * dc;
    }
    if (sgn(scc) == 0 || sgn(syy) == 0) return;
    const mpq_class slope = scy / scc;
    const mpq_class corrected = y_bar - slope * (c_bar - mpq_class(mu.float_value()));
    const mpq_class left = 1 - (scy * scy) / (scc * syy);
    const double bv = slope.get_d(), ev = corrected.get_d(), fv = left.get_d();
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
        V estimate, b, y_bar, c_bar, factor, scc, syy;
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
        return Sums{estimate, b, y_bar, c_bar, factor, scc, syy};
    };
    auto dict = [](const Sums& r) {
        return V::dict({{"estimate", r.estimate},
                        {"coefficient", r.b},
                        {"plain_estimate", r.y_bar},
                        {"variance_reduction", r.factor}});
    };
    std::vector<V> yv = ys.items(), cv = cs.items();
    constexpr double kSmallestNormal = 2.2250738585072014e-308;
    std::optional<Sums> plain;
    PyResult tried = guarded([&] {
        plain = compute(yv, cv, mu);
        return V();
    });
    if (plain && !plain->flat && isfinite(plain->estimate) && isfinite(plain->b) && isfinite(plain->factor) &&
        !(plain->scc < V(kSmallestNormal)) && !(plain->syy < V(kSmallestNormal))) {
        if (auto exact = regression_exactly(yv, cv, mu)) {
            plain->b = V(exact->first);
            plain->estimate = V(exact->second);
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
    V to_y(1.0 / sy);
    double own = scale_for(cv);
    if ((r.flat || r.scc < V(kSmallestNormal)) && own != sc) {
        // A control mean far larger than the control values: scaled with it, their deviations
        // still square to nothing. The sums come from the control values scaled on their own,
        // and the estimate from the unscaled means.
        Sums s = compute(scaled(yv, sy), scaled(cv, own), V(0.0));
        if (!s.flat) {
            s.b = s.b * (V(own) / V(sy));
            s.y_bar = s.y_bar * to_y;
            s.estimate = corrected_mean(s.y_bar, s.b, s.c_bar * V(1.0 / own), mu);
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
    r.estimate = r.estimate * to_y;
    r.y_bar = r.y_bar * to_y;
    r.b = r.b * (V(sc) / V(sy));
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
