// The inverse-variance weighted mean of measurements of one quantity, with its
// uncertainty, the chi-square of consistency and the Birge ratio.
#include <cmath>
#include <limits>

#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

namespace {

// The same with the uncertainties scaled by a power of two that brings the smallest near 1:
// weights 1 / u^2 of uncertainties near 1e-170 (or 1e170) leave the range of doubles though
// the mean and its uncertainty do not. The chi-square is summed as ((x - m) / u)^2.
V weighted_mean_scaled(const std::vector<V>& x, const std::vector<V>& u) {
    double smallest = u[0].float_value();
    for (const V& ui : u) smallest = std::fmin(smallest, ui.float_value());
    int e = 0;
    std::frexp(smallest, &e);
    const V scale(std::ldexp(1.0, -e));
    std::vector<V> w, weighted, residuals;
    for (const V& ui : u) w.push_back(pow(V(1) / (ui * scale), V(2)));
    V S = fsum(w);
    for (size_t i = 0; i < x.size(); ++i) weighted.push_back(w[i] * x[i]);
    V m = fsum(weighted) / S;
    // A square beyond the largest double is a chi-square beyond it: infinite, not an error.
    for (size_t i = 0; i < x.size(); ++i) {
        const V r = (x[i] - m) / u[i];
        residuals.push_back(V(r.float_value() * r.float_value()));
    }
    bool beyond = false;
    for (const V& r2 : residuals) beyond = beyond || !isfinite(r2);
    V chi_square = beyond ? V(std::numeric_limits<double>::infinity()) : fsum(residuals);
    // The Birge ratio from the residuals scaled by a power of two: it is a normal number where
    // the chi-square, its square, lies below the smallest double.
    std::vector<V> r;
    for (size_t i = 0; i < x.size(); ++i) r.push_back((x[i] - m) / u[i]);
    V birge = beyond ? chi_square : root_sum_squares(r) / sqrt(V(static_cast<long long>(x.size() - 1)));
    return V::dict({{"weighted_mean", m},
                    {"uncertainty", (V(1) / sqrt(S)) / scale},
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
    V m = fsum(weighted) / S;
    std::vector<V> residuals;
    for (size_t i = 0; i < x.size(); ++i) residuals.push_back(w[i] * pow(x[i] - m, V(2)));
    V chi_square = fsum(residuals);
    return V::dict({{"weighted_mean", m},
                    {"uncertainty", V(1) / sqrt(S)},
                    {"chi_square", chi_square},
                    {"birge_ratio", sqrt(chi_square / (len(xs) - V(1)))}});
}

PyResult inverse_variance_weighted_mean(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V values = d["values"], uncertainties = d["uncertainties"];
        return inverse_variance_weighted_mean_body(values, uncertainties);
    });
}

}  // namespace bayes
