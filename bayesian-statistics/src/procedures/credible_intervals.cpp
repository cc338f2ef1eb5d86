// Credible intervals: equal-tailed intervals of Beta and Gamma posteriors, highest-
// density intervals, and the Jeffreys interval of a binomial proportion.
#include "kit/double_kernels.hpp"
#include "procedures/entry.hpp"
#include "procedures/overflow.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

namespace {

// The tail mass of an equal-tailed interval on each side: 0.5 * (1 - c), the difference
// formed first (so c = 0.9 gives 0.04999999999999999, not 0.05). The upper limit is the
// quantile whose upper tail is this mass, never the one at 0.5 * (1 + c): for c near 1
// forming 1 - 0.5 * (1 + c) again would lose the mass's digits.
V tail_probability(const V& c) { return V(0.5) * (V(1) - c); }

}  // namespace

// Checks the shapes before the level, so a bad alpha is reported ahead of a bad level. The two
// limits each cut off the same posterior mass: at level 0.5 the lower is the 0.25 quantile and the
// upper leaves 0.25 above it. The beta-binomial body reuses this for its posterior.
V beta_credible_interval_body(const V& alpha, const V& beta, const V& level) {
    V a = require_positive(alpha, "alpha");
    V b = require_positive(beta, "beta");
    V c = credibility_level(level);
    V lower = beta_quantile(tail_probability(c), a, b);
    V upper = beta_upper_quantile(tail_probability(c), a, b);
    // The median depends on the shapes alone, so changing the level never moves it.
    V median = beta_quantile(V(0.5), a, b);
    return V::dict({{"lower", lower}, {"upper", upper}, {"median", median}});
}

// Conjugate update: successes are added to alpha and failures to beta. With alpha = beta = 1, 7
// successes in 10 trials give Beta(8, 4), whose interval the plain Beta body then computes.
V beta_binomial_credible_interval_body(const V& alpha, const V& beta, const V& successes, const V& trials,
                                       const V& level) {
    auto [a, b, k, n] = require_successes_trials(alpha, beta, successes, trials);
    V post_alpha = plus_whole(a, k);
    V post_beta = plus_whole(b, n - k);
    V inner = beta_credible_interval_body(post_alpha, post_beta, level);
    // The inner result also holds a median, which is not passed on here.
    V lower = inner["lower"];
    V upper = inner["upper"];
    return V::dict({{"post_alpha", post_alpha}, {"post_beta", post_beta}, {"lower", lower}, {"upper", upper}});
}

// Returns the checked prior and counts in the order shape, rate, counts, which the caller's
// structured binding relies on.
GammaPoissonInputs require_gamma_poisson_inputs(const V& shape, const V& rate, const V& counts) {
    V a = require_positive(shape, "the prior shape");
    V b = require_positive(rate, "the prior rate");
    V xs = require_number_list(counts, "the counts", V(), 1);
    bool bad = false;
    for (const V& x : xs.items()) {
        bool flag = x < V(0);
        // Truncation tests for wholeness: 3.0 equals its integer part and passes, 2.5 becomes 2
        // and is flagged. A negative count is already flagged and skips the conversion.
        if (!flag) flag = !(x == to_int(x));
        bad = bad || flag;  // every flag is formed before any is tested
    }
    if (bad) raise_value("Poisson counts must be whole numbers >= 0");
    return {a, b, xs};
}

V gamma_poisson_credible_interval_body(const V& shape, const V& rate, const V& counts, const V& level) {
    auto [a, b, xs] = require_gamma_poisson_inputs(shape, rate, counts);
    V c = credibility_level(level);
    // The shape grows by the total count and the rate by one per observation. A prior of shape 2
    // and rate 0.5 with counts 3, 1, 4 gives shape 10 and rate 3.5.
    V post_shape = a + fsum(xs);
    V post_rate = b + len(xs);
    // The quantile is taken at unit rate. Dividing by the rate rescales it, since a gamma variable
    // of rate r is a unit-rate one divided by r.
    V lower = gamma_quantile(tail_probability(c), post_shape) / post_rate;
    V upper = gamma_upper_quantile(tail_probability(c), post_shape) / post_rate;
    return V::dict({{"post_shape", post_shape}, {"post_rate", post_rate}, {"lower", lower}, {"upper", upper}});
}

PyResult beta_credible_interval(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], beta = d["beta"];
        // An omitted level is passed on as None, leaving its treatment to credibility_level.
        V level = d.get("level", V());
        return beta_credible_interval_body(alpha, beta, level);
    });
}

PyResult beta_binomial_credible_interval(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], beta = d["beta"], successes = d["successes"], trials = d["trials"];
        V level = d.get("level", V());
        return beta_binomial_credible_interval_body(alpha, beta, successes, trials, level);
    });
}

PyResult gamma_credible_interval(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V shape_in = d["shape"], rate_in = d["rate"];
        V level = d.get("level", V());
        // Checks start only after all keys are read, so a missing key is reported before a bad
        // value.
        V shape = require_positive(shape_in, "the shape");
        V rate = require_positive(rate_in, "the rate");
        V c = credibility_level(level);
        V lower = gamma_quantile(tail_probability(c), shape) / rate;
        V upper = gamma_upper_quantile(tail_probability(c), shape) / rate;
        V median = gamma_quantile(V(0.5), shape) / rate;
        return V::dict({{"lower", lower}, {"upper", upper}, {"median", median}});
    });
}

PyResult gamma_poisson_credible_interval(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V shape = d["shape"], rate = d["rate"], counts = d["counts"];
        V level = d.get("level", V());
        return gamma_poisson_credible_interval_body(shape, rate, counts, level);
    });
}

PyResult beta_hdi(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha_in = d["alpha"], beta_in = d["beta"];
        V level = d.get("level", V());
        V a = require_positive(alpha_in, "alpha");
        V b = require_positive(beta_in, "beta");
        V c = credibility_level(level);
        // At a shape of exactly 1 the density is flat or peaks at an end of [0, 1], as Beta(1, 3)
        // does at 0, so there is no interior mode to build the interval around.
        if (a <= V(1) || b <= V(1)) {
            raise_value(
                "the highest-density interval is computed for unimodal Beta with alpha > 1 and "
                "beta > 1");
        }
        kernels::spend(8);
        kernels::Interval hdi = kernels::beta_hdi(a.float_value(), b.float_value(), c.float_value());
        // The width is the kernel's own value, not upper minus lower formed again from the rounded
        // limits.
        return V::dict({{"lower", V(hdi.lower)}, {"upper", V(hdi.upper)}, {"width", V(hdi.width)}});
    });
}

PyResult gamma_hdi(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V shape_in = d["shape"], rate_in = d["rate"];
        V level = d.get("level", V());
        V shape = require_positive(shape_in, "the shape");
        V rate = require_positive(rate_in, "the rate");
        V c = credibility_level(level);
        // Shape 1 is the exponential, whose density is highest at 0, so it is refused along with
        // smaller shapes.
        if (shape <= V(1)) {
            raise_value("the highest-density interval is computed for a unimodal gamma with shape > 1");
        }
        kernels::spend(8);
        // The level comes before the rate here. All three arguments are plain doubles, so a
        // swapped pair would still compile.
        kernels::Interval hdi = kernels::gamma_hdi(shape.float_value(), c.float_value(), rate.float_value());
        return V::dict({{"lower", V(hdi.lower)}, {"upper", V(hdi.upper)}, {"width", V(hdi.width)}});
    });
}

PyResult jeffreys_interval(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V successes = d["successes"], trials = d["trials"];
        V level = d.get("level", V());
        V n = require_whole_number(trials, "the number of trials", 1);
        V k = require_whole_number(successes, "the number of successes", 0);
        // Keeps n - k from going negative, so the second posterior shape below is at least 1/2.
        if (n < k) raise_value("successes cannot exceed trials");
        V c = credibility_level(level);
        // The posterior under the Jeffreys prior is Beta(k + 1/2, n - k + 1/2); at k = 0 or
        // k = n the interval is closed by the boundary itself.
        V lower(0.0);
        // With no successes the lower limit stays 0, but the upper still cuts only half of 1 - c.
        // For k = 0, n = 10 at level 0.95 the interval therefore holds 0.975 of Beta(0.5, 10.5).
        if (!(k == V(0))) {
            V p = tail_probability(c);
            V a = k + V(0.5);
            V b = (n - k) + V(0.5);
            lower = beta_quantile(p, a, b);
        }
        V upper(1.0);
        // The mirror case: when every trial succeeds the upper limit stays 1 and only the lower
        // tail is cut.
        if (!(k == n)) {
            V q = tail_probability(c);
            V a = k + V(0.5);
            V b = (n - k) + V(0.5);
            upper = beta_upper_quantile(q, a, b);
        }
        // The two half counts add 1 to the denominator, so the mean stays strictly between 0 and
        // 1: no successes in 10 trials give 0.5 / 11, about 0.045.
        V mean = (k + V(0.5)) / (n + V(1.0));
        return V::dict({{"lower", lower}, {"upper", upper}, {"posterior_mean", mean}});
    });
}

}  // namespace bayes
