// Posterior approximation and prior elicitation: the Laplace approximation of a Beta
// posterior, and the Beta prior with a stated mean and standard deviation.
#include <cmath>

#include "kit/double_double.hpp"
#include "kit/double_kernels.hpp"
#include "procedures/entry.hpp"
#include "procedures/overflow.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

PyResult laplace_approximation_beta(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], beta = d["beta"];
        V level = d.get("level", V());
        V a = require_positive(alpha, "alpha");
        V b = require_positive(beta, "beta");
        V c = credibility_level(level);
        if (a <= V(1) || b <= V(1)) {
            raise_value("the Laplace approximation needs an interior mode: alpha > 1 and beta > 1");
        }
        // alpha - 1 and beta - 1 are exact; their sum is carried in double-double, so that
        // shapes a few units past 1 keep their mode ((a + b) - 2 would round 3 2^-52 to 2^-50),
        // and halved where it passes the largest double (two shapes of 1e308).
        kernels::spend(12);
        const double av = a.float_value(), bv = b.float_value();
        kernels::DoubleDouble above_a = kernels::exact_difference(av, 1.0), above_b = kernels::exact_difference(bv, 1.0);
        double halving = 1.0;
        if (!std::isfinite(av + bv)) {
            halving = 0.5;
            above_a = kernels::DoubleDouble(0.5 * above_a.hi, 0.5 * above_a.lo);
            above_b = kernels::DoubleDouble(0.5 * above_b.hi, 0.5 * above_b.lo);
        }
        const kernels::DoubleDouble sum = above_a + above_b;
        V mode((above_a / sum).value());
        // 1 - mode from beta itself: a mode within 1e-16 of 1 would leave 0 (beta just above 1),
        // and mode (1 - mode) / s underflows for a huge beta where its root does not.
        V complement((above_b / sum).value());
        V spread = mode * complement;
        // (a subnormal product would keep too few digits: the product of the roots instead)
        V root = spread < V(1e-290) ? sqrt(mode) * sqrt(complement) : sqrt(spread);
        V sd = halving == 1.0 ? root / sqrt(V(sum.value())) : (root / sqrt(V(sum.value()))) * V(std::sqrt(halving));
        V z = normal_central_quantile(c);
        return V::dict({{"mode", mode}, {"laplace_sd", sd}, {"lower", mode - z * sd}, {"upper", mode + z * sd}});
    });
}

PyResult beta_prior_from_mean_sd(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V mean = d["mean"], sd = d["sd"];
        V m = require_probability(mean, "the prior mean", true);
        V s = require_positive(sd, "the prior standard deviation");
        // m (1 - m) - s^2 formed exactly: near its bound the difference keeps only the units of
        // the last place a double difference leaves (answers of exactly 2^-52 times m). Both are
        // taken with s scaled into [1/2, 1), so that neither square leaves the doubles on the way.
        kernels::spend(24);
        const double mv = m.float_value(), sv = s.float_value();
        int exponent = 0, mean_exponent = 0;
        const double scaled = std::frexp(sv, &exponent);
        const double mean_scaled = std::frexp(mv, &mean_exponent);
        const kernels::DoubleDouble square = kernels::exact_product(scaled, scaled);
        const kernels::DoubleDouble rest = kernels::exact_difference(1.0, mv);
        const kernels::DoubleDouble bound = kernels::DoubleDouble(mean_scaled) * rest;
        const int shift = mean_exponent - 2 * exponent;
        const kernels::DoubleDouble bound_scaled(std::ldexp(bound.hi, shift), std::ldexp(bound.lo, shift));
        auto too_small = [] {
            raise_value(
                "the prior standard deviation is too small: alpha and beta would exceed the "
                "range of floating-point numbers");
        };
        // A standard deviation so small that the parameters pass the largest double is refused.
        if (!std::isfinite(bound_scaled.hi)) too_small();
        const kernels::DoubleDouble excess = bound_scaled - square;
        if (!(excess.hi > 0.0)) {
            raise_value("the variance must be smaller than mean x (1 - mean) for a beta distribution");
        }
        const kernels::DoubleDouble size = excess / square;
        V nu(size.value());
        if (!isfinite(nu)) too_small();
        const kernels::DoubleDouble alpha_scaled = kernels::DoubleDouble(mean_scaled) * size;
        V alpha_out(std::ldexp(alpha_scaled.value(), mean_exponent));
        V beta_out((rest * size).value());
        return V::dict({{"alpha", alpha_out}, {"beta", beta_out}, {"prior_sample_size", nu}});
    });
}

}  // namespace bayes
