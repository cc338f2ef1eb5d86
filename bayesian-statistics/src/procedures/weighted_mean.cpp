// The inverse-variance weighted mean of measurements of one quantity, with its
// uncertainty, the chi-square of consistency and the Birge ratio.
#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

V inverse_variance_weighted_mean_body(const V& values, const V& uncertainties) {
    V xs = require_number_list(values, "the measurements", V(), 2);
    V us = require_number_list(uncertainties, "the uncertainties", len(xs), 1);
    std::vector<V> x = xs.items(), u = us.items();
    bool not_positive = false;
    for (const V& ui : u) not_positive = (ui <= V(0)) || not_positive;
    if (not_positive) raise_value("uncertainties must be positive");
    std::vector<V> w;
    for (const V& ui : u) w.push_back(V(1) / pow(ui, V(2)));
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
