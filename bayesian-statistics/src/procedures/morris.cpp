// Morris screening: mean, mean absolute value and standard deviation of the elementary
// effects read from one-at-a-time trajectories of model outputs.
#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

V morris_elementary_effects_body(const V& outputs, const V& delta_in) {
    V Y = require_matrix(outputs, "the model outputs", V(), V());
    V delta = require_positive(delta_in, "the step delta");
    std::vector<std::vector<V>> y;
    for (const V& row : Y.items()) y.push_back(row.items());
    V r = len(Y);
    V k = len(Y[V(0)]) - V(1);
    if (r < V(2) || k < V(1)) raise_value("give at least 2 trajectories, each with k + 1 >= 2 outputs");
    const size_t inputs = y[0].size() - 1;
    std::vector<V> mu, mu_star, sigma;
    for (size_t j = 0; j < inputs; ++j) {
        std::vector<V> effects, sizes;
        for (const auto& row : y) effects.push_back((row[j + 1] - row[j]) / delta);
        V list = V::list(effects);
        V mean = mean_of_list(list);
        for (const V& e : effects) sizes.push_back(abs(e));
        std::vector<V> deviations, squares;
        for (const V& e : effects) deviations.push_back(e - mean);
        V scale = power_of_two_scale(deviations);  // squares that do not underflow
        for (const V& e : deviations) squares.push_back(pow(e * scale, V(2)));
        mu.push_back(mean);
        mu_star.push_back(mean_of_list(V::list(std::move(sizes))));
        sigma.push_back(sqrt(fsum(squares) / (r - V(1))) / scale);
    }
    return V::dict({{"mu", V::list(std::move(mu))},
                    {"mu_star", V::list(std::move(mu_star))},
                    {"sigma", V::list(std::move(sigma))}});
}

PyResult morris_elementary_effects(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V outputs = d["outputs"], delta = d["delta"];
        return morris_elementary_effects_body(outputs, delta);
    });
}

}  // namespace bayes
