// Morris screening: mean, mean absolute value and standard deviation of the elementary
// effects read from one-at-a-time trajectories of model outputs.
#include <cmath>
#include <optional>
#include <utility>

#include "kit/double_kernels.hpp"
#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

namespace {

// The mean and the standard deviation of the effects of input j from the exact differences
// of the outputs: an effect rounded before the mean is taken keeps only the rounding where
// effects of opposite signs cancel, and the deviations of nearly equal effects keep only
// theirs. The effects are carried to 31 digits; nothing where they leave the range in which
// their squares stay normal (the plain sums then stand).
std::optional<std::pair<double, double>> effects_exactly(const std::vector<std::vector<V>>& y, size_t j,
                                                         const V& delta) {
    using kernels::DoubleDouble;
    if (!delta.is_float()) return std::nullopt;
    const double d = delta.float_value();
    kernels::spend(12 * y.size());
    std::vector<DoubleDouble> effects;
    DoubleDouble sum(0.0);
    for (const auto& row : y) {
        if (!row[j].is_float() || !row[j + 1].is_float()) return std::nullopt;
        const DoubleDouble e = kernels::exact_difference(row[j + 1].float_value(), row[j].float_value()) / d;
        const double size = std::fabs(e.hi);
        if (!std::isfinite(size) || (size != 0.0 && !(size > 1e-140 && size < 1e140))) return std::nullopt;
        effects.push_back(e);
        sum = sum + e;
    }
    const double r = static_cast<double>(y.size());
    const DoubleDouble mean = sum / DoubleDouble(r);
    DoubleDouble squares(0.0);
    for (const DoubleDouble& e : effects) {
        const DoubleDouble deviation = e - mean;
        squares = squares + deviation * deviation;
    }
    const double variance = (squares.hi + squares.lo) / (r - 1.0);
    return std::pair{mean.hi + mean.lo, std::sqrt(variance)};
}

}  // namespace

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
        V spread = sqrt(fsum(squares) / (r - V(1))) / scale;
        if (auto exact = effects_exactly(y, j, delta)) {
            mean = V(exact->first);
            spread = V(exact->second);
        }
        mu.push_back(mean);
        mu_star.push_back(mean_of_list(V::list(std::move(sizes))));
        sigma.push_back(spread);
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
