// Morris screening: mean, mean absolute value and standard deviation of the elementary
// effects read from one-at-a-time trajectories of model outputs.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include <gmpxx.h>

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

struct Screening {
    double mu, mu_star, sigma;
};

// m 2^e of a nonzero integer, |m| in [1/2, 1).
double mantissa_of(const mpz_class& z, long* exponent) { return mpz_get_d_2exp(exponent, z.get_mpz_t()); }

double ldexp_wide(double x, long e) { return std::ldexp(x, static_cast<int>(std::clamp(e, -5000L, 5000L))); }

// The three measures of input j from the differences of the outputs as whole multiples of the
// smallest unit in the last place among them: sums of the differences and of their squares are
// exact, and mu, mu* and sigma are rounded only at the end. This is where the effects or their
// squares leave the double range (outputs of 1e200 and 1e-300 in one trajectory, steps of 1e298)
// and 31 digits do not reach.
std::optional<Screening> effects_in_whole_units(const std::vector<std::vector<V>>& y, size_t j, double d) {
    int lowest = std::numeric_limits<int>::max();
    for (const auto& row : y) {
        for (size_t at : {j, j + 1}) {
            if (!row[at].is_float()) return std::nullopt;
            const double x = row[at].float_value();
            if (x != 0.0) lowest = std::min(lowest, std::max(std::ilogb(x) - 52, -1074));
        }
    }
    const double r = static_cast<double>(y.size());
    if (lowest == std::numeric_limits<int>::max()) return Screening{0.0, 0.0, 0.0};
    auto whole = [&](double x) {
        int e = 0;
        const double m = std::frexp(x, &e);
        mpz_class z(std::ldexp(m, 53));
        const int shift = e - 53 - lowest;
        if (shift >= 0) {
            mpz_mul_2exp(z.get_mpz_t(), z.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
        } else {
            mpz_tdiv_q_2exp(z.get_mpz_t(), z.get_mpz_t(), static_cast<mp_bitcnt_t>(-shift));
        }
        return z;
    };
    mpz_class sum(0), sizes(0), squares(0);
    for (const auto& row : y) {
        const mpz_class difference = whole(row[j + 1].float_value()) - whole(row[j].float_value());
        kernels::spend(4 + mpz_size(difference.get_mpz_t()));
        sum += difference;
        sizes += abs(difference);
        squares += difference * difference;
    }
    // r times the sum of squared deviations, exactly
    const mpz_class spread = static_cast<long>(y.size()) * squares - sum * sum;
    int ed = 0;
    const double md = std::frexp(d, &ed);
    auto mean_of = [&](const mpz_class& z) {
        if (sgn(z) == 0) return 0.0;
        long e = 0;
        const double m = mantissa_of(z, &e);
        return ldexp_wide(m / (r * md), e + lowest - ed);
    };
    Screening out{mean_of(sum), mean_of(sizes), 0.0};
    if (sgn(spread) > 0) {
        long e = 0;
        double m = mantissa_of(spread, &e);
        if (e % 2 != 0) {
            m *= 2.0;
            e -= 1;
        }
        out.sigma = ldexp_wide(std::sqrt(m) / (std::sqrt(r * (r - 1.0)) * md), e / 2 + lowest - ed);
    }
    // A measure beyond the largest double is infinite, which the answer refuses as such.
    return out;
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
        for (const V& e : effects) sizes.push_back(abs(e));
        if (auto exact = effects_exactly(y, j, delta)) {
            mu.emplace_back(exact->first);
            mu_star.push_back(mean_of_list(V::list(std::move(sizes))));
            sigma.emplace_back(exact->second);
            continue;
        }
        if (auto whole = effects_in_whole_units(y, j, delta.float_value())) {
            mu.emplace_back(whole->mu);
            mu_star.emplace_back(whole->mu_star);
            sigma.emplace_back(whole->sigma);
            continue;
        }
        V mean = mean_of_list(V::list(effects));
        std::vector<V> deviations, squares;
        for (const V& e : effects) deviations.push_back(e - mean);
        V scale = power_of_two_scale(deviations);  // squares that do not underflow
        for (const V& e : deviations) squares.push_back(pow(e * scale, V(2)));
        V spread = sqrt(fsum(squares) / (r - V(1))) / scale;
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
