// First-order uncertainty of products, quotients, powers and power laws; the exact
// moments of a product of normals; and the Welch-Satterthwaite expanded uncertainty.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "kit/double_kernels.hpp"
#include "kit/scaled_number.hpp"
#include "procedures/entry.hpp"
#include "procedures/overflow.hpp"
#include "procedures/procedures.hpp"
#include "runtime/math.hpp"

namespace bayes {

using namespace kit;
using kernels::ScaledNumber;

V require_nonnegative(const V& x, std::string_view description) {
    V value = require_finite(x, description);
    if (value < V(0)) raise_value(std::string(description) + " must not be negative");
    return value;
}

namespace {

constexpr double kSmallestNormal = 2.2250738585072014e-308;

// Whether a product of nonzero factors, or its square, left the normal range of doubles.
bool lost(double x, bool factors_nonzero) {
    const double square = x * x;
    return !std::isfinite(square) || (factors_nonzero && square < kSmallestNormal);
}

// Whether the plain sums of squares kept their digits: none of their terms left the range.
bool sums_in_range(const V& sums, const V& a, const V& ua, const V& b, const V& ub) {
    const double av = a.float_value(), uav = ua.float_value(), bv = b.float_value(), ubv = ub.float_value();
    for (const V& x : sums.items())
        if (!std::isfinite(x.float_value())) return false;
    if (lost(bv * uav, uav != 0.0) || lost(av * ubv, av != 0.0 && ubv != 0.0)) return false;
    if (lost(uav / bv, uav != 0.0) || lost(bv * bv, true)) return false;
    if (std::fabs(bv) <= 1e100 && lost(bv * bv * bv, true)) return false;
    return !lost((av * ubv) / (bv * bv), av != 0.0 && ubv != 0.0);
}

// sqrt(x^2 + y^2 + 2 rho x y) on x and y scaled by a power of two.
V scaled_root(const V& x, const V& y, const V& rho) {
    // A term beyond the largest double is a root beyond it (rho x y would be 0 * inf).
    if (!isfinite(x) || !isfinite(y)) return V(std::numeric_limits<double>::infinity());
    V scale = power_of_two_scale({x, y});
    V xs = x * scale, ys = y * scale;
    V sum = (pow(xs, V(2)) + pow(ys, V(2))) + ((V(2) * rho) * xs) * ys;
    return sqrt(vmax(V(0.0), sum)) / scale;
}

// x^p for x > 0 as a ScaledNumber: the plain power where it is a normal double, else
// 2^(p log2 x) with the whole part of the exponent kept apart (good to about 1e-13 of itself).
ScaledNumber scaled_power(const V& x, const V& p) {
    PyResult plain = guarded([&] { return pow(x, p); });
    if (plain.ok()) {
        const double v = V(plain.value()).float_value();
        if (std::isfinite(v) && std::fabs(v) >= kSmallestNormal) return ScaledNumber::of(v);
    } else if (plain.error().kind != quorin::PyErrorKind::Overflow) {
        raise(std::move(plain).error());
    }
    int ex = 0;
    double mx = std::frexp(x.float_value(), &ex);
    if (mx < 0.7071067811865476) {
        mx *= 2.0;
        --ex;
    }
    // p log2 x = p (ex + log2 mx) with mx in [0.707, 1.414), its logarithm from log1p(mx - 1) (mx - 1
    // exact), split into a whole number and a remainder.
    const double pv = p.float_value();
    const double whole_ex = std::nearbyint(pv * ex);
    const double rest =
        std::fma(pv, static_cast<double>(ex), -whole_ex) + pv * (std::log1p(mx - 1.0) / 0.6931471805599453);
    const double whole_rest = std::nearbyint(rest);
    const double e = whole_ex + whole_rest;
    if (!(std::fabs(e) < 1e6)) return {e > 0 ? std::numeric_limits<double>::infinity() : 0.0, 0};
    ScaledNumber out{std::exp2(rest - whole_rest), static_cast<long long>(e)};
    out.normalise();
    return out;
}

}  // namespace

V uncertainty_product_correlated_body(const V& a_in, const V& ua_in, const V& b_in, const V& ub_in, const V& rho_in) {
    V a = require_finite(a_in, "a");
    V b = require_finite(b_in, "b");
    V ua = require_nonnegative(ua_in, "u(a)");
    V ub = require_nonnegative(ub_in, "u(b)");
    V rho = require_finite(rho_in.is_none() ? V(0.0) : rho_in, "the correlation");
    if (!(V(-1) <= rho && rho <= V(1))) raise_value("a correlation coefficient lies between -1 and 1");
    if (b == V(0)) raise_value("b must not be 0 (the quotient a/b)");
    // The absolute forms stay defined at a = 0; the clamp turns a sum that rounds just
    // below zero into 0 instead of a square root of a negative number.
    PyResult plain = guarded([&] {
        V product_sum = (pow(b * ua, V(2)) + pow(a * ub, V(2))) + ((((V(2) * a) * b) * rho) * ua) * ub;
        V quotient_sum;
        if (V(1e100) < abs(b)) {
            // b^3 would overflow: the cross term as the product of the two relative parts.
            V from_a = ua / b, from_b = (a * ub) / pow(b, V(2));
            quotient_sum = (pow(from_a, V(2)) + pow(from_b, V(2))) - ((V(2) * rho) * from_a) * from_b;
        } else {
            quotient_sum = (pow(ua / b, V(2)) + pow((a * ub) / pow(b, V(2)), V(2))) -
                           (((V(2) * (a / pow(b, V(3)))) * rho) * ua) * ub;
        }
        return V::list({product_sum, quotient_sum});
    });
    V u_product, u_quotient;
    if (plain.ok() && sums_in_range(V(plain.value()), a, ua, b, ub)) {
        V sums(std::move(plain).value());
        u_product = sqrt(vmax(V(0.0), sums[V(0)]));
        u_quotient = sqrt(vmax(V(0.0), sums[V(1)]));
    } else if (!plain.ok() && plain.error().kind != quorin::PyErrorKind::Overflow &&
               plain.error().kind != quorin::PyErrorKind::ZeroDivision) {
        raise(std::move(plain).error());
    } else {
        // Products and quotients of tiny (or huge) numbers whose squares leave the range of
        // doubles although the uncertainties do not: each sum as the square of a root over
        // terms scaled by a power of two, the quotient's terms formed as u(a) / b and
        // (a / b) (u(b) / b).
        u_product = scaled_root(b * ua, a * ub, rho);
        // (a / b) (u(b) / b) from mantissas and powers of two: a / b may underflow (a = 1e-200,
        // b = 1e200) while the term does not.
        ScaledNumber from_b = ScaledNumber::of(a.float_value());
        from_b.multiply(ScaledNumber::of(ub.float_value()));
        from_b.divide(ScaledNumber::of(b.float_value()));
        from_b.divide(ScaledNumber::of(b.float_value()));
        u_quotient = scaled_root(ua / b, V(from_b.value()), -rho);
    }
    return V::dict({{"product", a * b}, {"u_product", u_product}, {"quotient", a / b}, {"u_quotient", u_quotient}});
}

V uncertainty_product_quotient_body(const V& a, const V& ua, const V& b, const V& ub) {
    return uncertainty_product_correlated_body(a, ua, b, ub, V(0.0));
}

V uncertainty_power_law_body(const V& coefficient, const V& values, const V& exponents, const V& uncertainties) {
    V k = require_finite(coefficient, "the coefficient");
    V xs = require_number_list(values, "the values", V(), 1);
    V ps = require_number_list(exponents, "the exponents", len(xs), 1);
    V us = require_number_list(uncertainties, "the uncertainties", len(xs), 1);
    std::vector<V> x = xs.items(), p = ps.items(), u = us.items();
    bool not_positive = false;
    for (const V& xi : x) not_positive = (xi <= V(0)) || not_positive;
    if (not_positive) raise_value("a power law needs positive values");
    bool negative = false;
    for (const V& ui : u) negative = (ui < V(0)) || negative;
    if (negative) raise_value("uncertainties must not be negative");
    // The product of the powers as a mantissa and a power of two, so that neither a power nor a
    // partial product leaves the range of doubles on the way (1e-200 * 1e-200 * 1e200 in either
    // order). Where every power and partial product is a normal double this is the plain product
    // k * prod(x^p) to the last bit: the scaling only moves exponents.
    ScaledNumber product{1.0, 0};
    std::vector<V> relative;
    for (size_t i = 0; i < x.size(); ++i) product.multiply(scaled_power(x[i], p[i]));
    product.multiply(ScaledNumber::of(k.float_value()));
    bool plain_terms = true;
    for (size_t i = 0; i < x.size(); ++i) {
        const double pu = p[i].float_value() * u[i].float_value();
        const double term = pu / x[i].float_value();
        plain_terms = plain_terms && (pu == 0.0 || (std::isfinite(pu) && std::fabs(pu) >= kSmallestNormal &&
                                                    std::isfinite(term) && std::fabs(term) >= kSmallestNormal));
    }
    if (plain_terms) {
        for (size_t i = 0; i < x.size(); ++i) relative.push_back((p[i] * u[i]) / x[i]);
    } else {
        // p u or p u / x outside the normal doubles (p = 1e200, u = 1e200, x = 1e300): each term as
        // mantissas and a power of two, infinite where the term itself is beyond the doubles.
        for (size_t i = 0; i < x.size(); ++i) {
            ScaledNumber term = ScaledNumber::of(p[i].float_value());
            term.multiply(ScaledNumber::of(u[i].float_value()));
            term.divide(ScaledNumber::of(x[i].float_value()));
            relative.push_back(V(term.value()));
        }
    }
    V rel = root_sum_squares(relative);
    ScaledNumber spread = product;
    spread.mantissa = std::fabs(spread.mantissa);
    spread.multiply(ScaledNumber::of(rel.float_value()));
    return V::dict({{"value", V(product.value())}, {"uncertainty", V(spread.value())}, {"relative_uncertainty", rel}});
}

V product_of_normals_exact_moments_body(const V& mean_x, const V& sd_x, const V& mean_y, const V& sd_y) {
    V mx = require_finite(mean_x, "mean_x");
    V my = require_finite(mean_y, "mean_y");
    V sx = require_positive(sd_x, "sd_x");
    V sy = require_positive(sd_y, "sd_y");
    // The terms scaled by a power of two, so that their squares neither underflow nor overflow.
    std::vector<V> terms = {mx * sy, my * sx, sx * sy};
    V scale = power_of_two_scale(terms);
    V f = pow(terms[0] * scale, V(2)) + pow(terms[1] * scale, V(2));
    V first_scale = power_of_two_scale({terms[0], terms[1]});
    V first = pow(terms[0] * first_scale, V(2)) + pow(terms[1] * first_scale, V(2));
    return V::dict({{"exact_mean", mx * my},
                    {"exact_sd", sqrt(f + pow(terms[2] * scale, V(2))) / scale},
                    {"first_order_sd", sqrt(first) / first_scale}});
}

V welch_satterthwaite_body(const V& uncertainties, const V& dof, const V& level) {
    V cs = require_number_list(uncertainties, "the uncertainty components", V(), 1);
    V nus = require_number_list(dof, "the degrees of freedom", len(cs), 1);
    V p_level = credibility_level(level);
    std::vector<V> c = cs.items(), nu = nus.items();
    bool bad = false;
    for (const V& ci : c) bad = (ci <= V(0)) || bad;
    if (!bad)
        for (const V& ni : nu) bad = (ni <= V(0)) || bad;
    if (bad) raise_value("uncertainty components and degrees of freedom must be positive");
    // The components scaled by a power of two, so that their squares and fourth powers stay
    // in range; the effective degrees of freedom do not depend on the scale.
    V scale = power_of_two_scale(c);
    std::vector<V> squares, quartics;
    for (const V& ci : c) squares.push_back((ci * scale) * (ci * scale));
    V S = fsum(squares);
    for (size_t i = 0; i < c.size(); ++i) quartics.push_back(pow(c[i] * scale, V(4)) / nu[i]);
    V D = fsum(quartics);
    V nu_eff = pow(S, V(2)) / D;
    bool in_range = std::isfinite(nu_eff.float_value()) && nu_eff.float_value() >= kSmallestNormal;
    for (const V& q : quartics) {
        const double term = q.float_value();
        in_range = in_range && term >= kSmallestNormal && std::isfinite(term);
    }
    if (!in_range) {
        // A component's c^4 / nu beyond the largest double (nu = 1.7e-310) or below the smallest
        // (c = 23 beside 3e89, whose nu of 3e-196 still makes it the largest term): every term as
        // a mantissa and a power of two, and S^2 / D formed so.
        std::vector<ScaledNumber> terms;
        for (size_t i = 0; i < c.size(); ++i) {
            const ScaledNumber ci = ScaledNumber::of(c[i].float_value());
            terms.push_back(ci * ci * ci * ci / ScaledNumber::of(nu[i].float_value()));
        }
        int e = 0;
        std::frexp(scale.float_value(), &e);  // scale = 2^(e - 1)
        ScaledNumber total = ScaledNumber::of(S.float_value()) * ScaledNumber::of(S.float_value());
        total.exponent -= 4LL * (e - 1);
        nu_eff = V((total / kernels::scaled_sum(terms)).value());
    }
    // The quantile at p = 0.5 * (1 + level), taken from its upper tail 0.5 * (1 - level):
    // p itself rounds away the digits of a tail near 1e-12 (and is 1.0 beyond 1 - 2^-53).
    V k = student_t_central_quantile(p_level, nu_eff);
    V combined = sqrt(S) / scale;
    V expanded = k * combined;
    const double kv = k.float_value();
    if (kv > 0.0 && kv < kSmallestNormal) {
        // A level so small that the coverage factor is subnormal (1e-320) keeps a few digits of
        // it, and its product with the combined uncertainty no more. The factor is linear in
        // the level there, to about k^2 / nu of itself: the quantile at the level scaled up to a
        // factor of about 2^-600, where that is still below 1e-38, scaled back with the product.
        const int shift = -600 - std::ilogb(kv);
        const double raised =
            kernels::student_t_central_quantile(std::ldexp(p_level.float_value(), shift), nu_eff.float_value());
        ScaledNumber product = ScaledNumber::of(raised) * ScaledNumber::of(combined.float_value());
        product.exponent -= shift;
        expanded = V(product.value());
    }
    return V::dict({{"combined_uncertainty", combined},
                    {"effective_dof", nu_eff},
                    {"coverage_factor", k},
                    {"expanded_uncertainty", expanded}});
}

PyResult uncertainty_product_quotient(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V a = d["a"], ua = d["ua"], b = d["b"], ub = d["ub"];
        return uncertainty_product_quotient_body(a, ua, b, ub);
    });
}

PyResult uncertainty_product_correlated(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V a = d["a"], ua = d["ua"], b = d["b"], ub = d["ub"];
        V rho = d.get("rho", V(0.0));
        return uncertainty_product_correlated_body(a, ua, b, ub, rho);
    });
}

PyResult uncertainty_power(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V x_in = d["x"], ux_in = d["ux"], exponent = d["exponent"];
        V x = require_finite(x_in, "x");
        V ux = require_nonnegative(ux_in, "u(x)");
        V n = require_finite(exponent, "the exponent");
        if (x == V(0) && n < V(1)) raise_value("x must not be 0 for an exponent below 1");
        if (x < V(0) && n != to_int(n)) raise_value("a negative x needs a whole-number exponent");
        V value = pow(x, n);
        PyResult slope = guarded([&] { return abs(n * pow(x, n - V(1))) * ux; });
        V uncertainty;
        if (n == V(0)) {
            uncertainty = V(0.0);  // x^0 is flat, though x^-1 may lie beyond the doubles (x = 2e-322)
        } else if (slope.ok() && (V(slope.value()) != V(0.0) || ux == V(0.0) || x == V(0))) {
            uncertainty = V(std::move(slope).value());
        } else if (!slope.ok() && slope.error().kind != quorin::PyErrorKind::Overflow) {
            raise(std::move(slope).error());
        } else if (value != V(0.0)) {
            // x^(n - 1) beyond the range of doubles (x = 1e-100, n = -3) though x^n and the
            // uncertainty are not: |n| |x^n| (u / |x|).
            uncertainty = abs(n) * (abs(value) * (ux / abs(x)));
        } else {
            // x^n and x^(n - 1) both below the smallest double (x = 8e112, n = -3), the
            // uncertainty not: |n| u |x|^(n - 1) in logarithms.
            uncertainty = exp_or_infinity(log(abs(n)) + (n - V(1)) * log(abs(x)) + log(ux));
        }
        V relative = V::none();
        const double slope_size = std::fabs(uncertainty.float_value());
        if (value != V(0) && (slope_size >= 2.2250738585072014e-308 || ux == V(0.0) || n == V(0))) {
            relative = uncertainty / abs(value);
        } else if (x != V(0)) {
            // The uncertainty, or x^n, underflowed; the ratio |n| u / |x| did not, though |n| u
            // may have (u = 2e-318): from mantissas and powers of two.
            ScaledNumber ratio = ScaledNumber::of(std::fabs(n.float_value()));
            ratio.multiply(ScaledNumber::of(ux.float_value()));
            ratio.divide(ScaledNumber::of(std::fabs(x.float_value())));
            relative = V(ratio.value());
        }
        return V::dict({{"value", value}, {"uncertainty", uncertainty}, {"relative_uncertainty", relative}});
    });
}

PyResult uncertainty_power_law(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V coefficient = d["coefficient"], values = d["values"], exponents = d["exponents"];
        V uncertainties = d["uncertainties"];
        return uncertainty_power_law_body(coefficient, values, exponents, uncertainties);
    });
}

PyResult product_of_normals_exact_moments(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V mean_x = d["mean_x"], sd_x = d["sd_x"], mean_y = d["mean_y"], sd_y = d["sd_y"];
        return product_of_normals_exact_moments_body(mean_x, sd_x, mean_y, sd_y);
    });
}

PyResult welch_satterthwaite_expanded_uncertainty(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V uncertainties = d["uncertainties"], dof = d["dof"];
        V level = d.get("level", V());
        return welch_satterthwaite_body(uncertainties, dof, level);
    });
}

}  // namespace bayes
