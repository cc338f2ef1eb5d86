// First-order uncertainty of products, quotients, powers and power laws; the exact
// moments of a product of normals; and the Welch-Satterthwaite expanded uncertainty.
#include <string>

#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"
#include "runtime/math.hpp"

namespace bayes {

using namespace kit;

V require_nonnegative(const V& x, std::string_view description) {
    V value = require_finite(x, description);
    if (value < V(0)) raise_value(std::string(description) + " must not be negative");
    return value;
}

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
    V product_sum = (pow(b * ua, V(2)) + pow(a * ub, V(2))) + ((((V(2) * a) * b) * rho) * ua) * ub;
    V u_product = sqrt(vmax(V(0.0), product_sum));
    V quotient_sum;
    if (V(1e100) < abs(b)) {
        // b^3 would overflow: the cross term as the product of the two relative parts.
        V from_a = ua / b, from_b = (a * ub) / pow(b, V(2));
        quotient_sum = (pow(from_a, V(2)) + pow(from_b, V(2))) - ((V(2) * rho) * from_a) * from_b;
    } else {
        quotient_sum =
            (pow(ua / b, V(2)) + pow((a * ub) / pow(b, V(2)), V(2))) - (((V(2) * (a / pow(b, V(3)))) * rho) * ua) * ub;
    }
    V u_quotient = sqrt(vmax(V(0.0), quotient_sum));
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
    std::vector<V> powers, relative;
    for (size_t i = 0; i < x.size(); ++i) powers.push_back(pow(x[i], p[i]));
    V y = k * unwrap(quorin::math_prod(V::list(std::move(powers)).py()));
    for (size_t i = 0; i < x.size(); ++i) relative.push_back((p[i] * u[i]) / x[i]);
    V rel = root_sum_squares(relative);
    return V::dict({{"value", y}, {"uncertainty", abs(y) * rel}, {"relative_uncertainty", rel}});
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
    // The quantile at p = 0.5 * (1 + level), taken from its upper tail 0.5 * (1 - level):
    // p itself rounds away the digits of a tail near 1e-12 (and is 1.0 beyond 1 - 2^-53).
    V k = student_t_central_quantile(p_level, nu_eff);
    return V::dict({{"combined_uncertainty", sqrt(S) / scale},
                    {"effective_dof", nu_eff},
                    {"coverage_factor", k},
                    {"expanded_uncertainty", k * (sqrt(S) / scale)}});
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
        V uncertainty = abs(n * pow(x, n - V(1))) * ux;
        V relative = V::none();
        if (value != V(0)) {
            relative = uncertainty / abs(value);
        } else if (x != V(0)) {
            relative = (abs(n) * ux) / abs(x);  // x^n underflowed; the ratio |n| u / |x| did not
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
