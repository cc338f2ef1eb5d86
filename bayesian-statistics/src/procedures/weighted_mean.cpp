// The inverse-variance weighted mean of measurements of one quantity, with its
// uncertainty, the chi-square of consistency and the Birge ratio.
#include <cmath>
#include <limits>

#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

namespace {

// x_i - m for the weighted mean m of the x with weights w summing to S, from the data centred
// on the value of the largest weight: m - x_k = sum w_j (x_j - x_k) / S keeps the digits that m,
// rounded to a unit of its own size, loses (a measurement whose tiny uncertainty pins m to
// within 1e-237 of it would otherwise count the rounding of m, weighted by 1e230). Plain
// differences where the centred ones leave the range of doubles.
std::vector<V> residuals_of(const std::vector<V>& x, const std::vector<V>& w, const V& S, const V& m) {
    size_t k = 0;
    for (size_t i = 1; i < w.size(); ++i) {
        if (w[k] < w[i]) k = i;
    }
    std::vector<V> centred, shares, out;
    bool finite = true;
    for (const V& xi : x) {
        centred.push_back(xi - x[k]);
        finite = finite && isfinite(centred.back());
    }
    if (finite) {
        for (size_t i = 0; i < x.size(); ++i) shares.push_back(w[i] * centred[i]);
        V shift = fsum(shares) / S;
        finite = isfinite(shift);
        for (size_t i = 0; finite && i < x.size(); ++i) out.push_back(centred[i] - shift);
    }
    if (!finite) {
        out.clear();
        for (const V& xi : x) out.push_back(xi - m);
    }
    return out;
}

// The same with the uncertainties scaled by a power of two that brings the smallest near 1:
// weights 1 / u^2 of uncertainties near 1e-170 (or 1e170) leave the range of doubles though
// the mean and its uncertainty do not. The chi-square is summed as ((x - m) / u)^2.
V weighted_mean_scaled(const std::vector<V>& x, const std::vector<V>& u) {
    double smallest = u[0].float_value();
    for (const V& ui : u) smallest = std::fmin(smallest, ui.float_value());
    int e = 0;
    std::frexp(smallest, &e);
    // The scaled uncertainties by ldexp: 2^-e itself lies beyond the doubles for a subnormal u.
    std::vector<V> w, weighted, residuals;
    for (const V& ui : u) w.push_back(pow(V(1) / V(std::ldexp(ui.float_value(), -e)), V(2)));
    V S = fsum(w);
    for (size_t i = 0; i < x.size(); ++i) weighted.push_back(w[i] * x[i]);
    V m = fsum(weighted) / S;
    const std::vector<V> d = residuals_of(x, w, S, m);
    std::vector<V> r;
    // A square beyond the largest double is a chi-square beyond it: infinite, not an error.
    for (size_t i = 0; i < x.size(); ++i) {
        r.push_back(d[i] / u[i]);
        residuals.push_back(V(r.back().float_value() * r.back().float_value()));
    }
    bool beyond = false;
    for (const V& r2 : residuals) beyond = beyond || !isfinite(r2);
    V chi_square = beyond ? V(std::numeric_limits<double>::infinity()) : fsum(residuals);
    // The Birge ratio from the residuals scaled by a power of two: it is a normal number where
    // the chi-square, its square, lies below the smallest double.
    V birge = beyond ? chi_square : root_sum_squares(r) / sqrt(V(static_cast<long long>(x.size() - 1)));
    return V::dict({{"weighted_mean", m},
                    {"uncertainty", V(std::ldexp((V(1) / sqrt(S)).float_value(), e))},
                    {"chi_square", chi_square},
                    {"birge_ratio", birge}});
}

}  // namespace

V inverse_variance_weighted_mean_body(const V& values, const V& uncertainties) {
    V xs = require_number_list(values, "the measurements", V(), 2);
    V us = require_number_list(uncertainties, "the uncertainties", len(xs), 1);
    std::vector<V> x = xs.items(), u = us.items();
    bool not_positive = false;
    for (const V& ui : u) not_positive = (ui <= V(0)) || not_positive;
    if (not_positive) raise_value("uncertainties must be positive");
    std::vector<V> w;
    bool in_range = true;
    for (const V& ui : u) {
        PyResult weight = guarded([&] { return V(1) / pow(ui, V(2)); });
        if (!weight.ok()) {
            const quorin::PyErrorKind kind = weight.error().kind;
            if (kind != quorin::PyErrorKind::Overflow && kind != quorin::PyErrorKind::ZeroDivision) {
                raise(std::move(weight).error());
            }
            in_range = false;
            break;
        }
        w.push_back(V(std::move(weight).value()));
        const double wi = w.back().float_value();
        in_range = in_range && std::isfinite(wi) && wi >= 2.2250738585072014e-308;
    }
    if (!in_range) return weighted_mean_scaled(x, u);
    V S = fsum(w);
    std::vector<V> weighted;
    for (size_t i = 0; i < x.size(); ++i) weighted.push_back(w[i] * x[i]);
    V total = fsum(weighted);
    if (!isfinite(total)) return weighted_mean_scaled(x, u);  // a product w x beyond the range
    for (size_t i = 0; i < x.size(); ++i) {
        // A product w x below the normal doubles (w = 1e-163, x = 2e-262) loses the mean's digits;
        // the scaled weights keep the largest near 1.
        const double product = std::fabs(weighted[i].float_value());
        if (x[i].float_value() != 0.0 && product < 2.2250738585072014e-308) return weighted_mean_scaled(x, u);
    }
    V m = total / S;
    std::vector<V> residuals, ratios;
    const std::vector<V> d = residuals_of(x, w, S, m);
    bool squares_in_range = true;
    for (size_t i = 0; i < x.size(); ++i) {
        const double dv = d[i].float_value();
        squares_in_range =
            squares_in_range && std::isfinite(dv * dv) && (dv == 0.0 || dv * dv >= 2.2250738585072014e-308);
    }
    auto shares = [&] {
        if (ratios.empty()) {
            for (size_t i = 0; i < x.size(); ++i) ratios.push_back(d[i] / u[i]);
        }
        return ratios;
    };
    if (squares_in_range) {
        for (size_t i = 0; i < x.size(); ++i) residuals.push_back(w[i] * pow(d[i], V(2)));
    } else {
        // A residual whose square leaves the range of doubles though its share (d / u)^2 does
        // not: the shares, infinite only where the chi-square is.
        for (const V& r : shares()) residuals.push_back(V(r.float_value() * r.float_value()));
    }
    bool beyond = false;
    for (const V& t : residuals) beyond = beyond || !isfinite(t);
    V chi_square = beyond ? V(std::numeric_limits<double>::infinity()) : fsum(residuals);
    V n_minus_1 = len(xs) - V(1);
    // A chi-square below the smallest double (or lost to 0 there) has a root that is not.
    V birge = beyond || chi_square.float_value() >= 2.2250738585072014e-308
                  ? sqrt(chi_square / n_minus_1)
                  : root_sum_squares(shares()) / sqrt(n_minus_1);
    return V::dict(
        {{"weighted_mean", m}, {"uncertainty", V(1) / sqrt(S)}, {"chi_square", chi_square}, {"birge_ratio", birge}});
}

PyResult inverse_variance_weighted_mean(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V values = d["values"], uncertainties = d["uncertainties"];
        return inverse_variance_weighted_mean_body(values, uncertainties);
    });
}

}  // namespace bayes
