// Posterior approximation and prior elicitation: the Laplace approximation of a Beta
// posterior, and the Beta prior with a stated mean and standard deviation.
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
        V s = (a + b) - V(2);
        V mode = (a - V(1)) / s;
        // 1 - mode from beta itself: a mode within 1e-16 of 1 would leave 0 (beta just above 1),
        // and mode (1 - mode) / s underflows for a huge beta where its root does not.
        V complement = (b - V(1)) / s;
        V sd = sqrt(mode * complement) / sqrt(s);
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
        V v = s * s;
        if (m * (V(1) - m) <= v) {
            raise_value("the variance must be smaller than mean x (1 - mean) for a beta distribution");
        }
        // A standard deviation whose square underflows would divide by zero, and one whose
        // square is subnormal gives infinite parameters: refuse both.
        if (v == V(0.0)) {
            raise_value(
                "the prior standard deviation is too small: alpha and beta would exceed the "
                "range of floating-point numbers");
        }
        V nu = (m * (V(1) - m)) / (s * s) - V(1);
        if (!isfinite(nu)) {
            raise_value(
                "the prior standard deviation is too small: alpha and beta would exceed the "
                "range of floating-point numbers");
        }
        return V::dict({{"alpha", m * nu}, {"beta", (V(1) - m) * nu}, {"prior_sample_size", nu}});
    });
}

}  // namespace bayes
