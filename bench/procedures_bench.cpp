// One solve of each inference capability's worked example, as the runner does it: the
// entry on the argument dict, then once more for the residual check.
#include <benchmark/benchmark.h>

#include <string_view>
#include <utility>
#include <vector>

#include "procedures/procedures.hpp"

namespace {

using bayes::V;
using Entry = quorin::PyResult (*)(quorin::PyValue);
using Args = std::vector<std::pair<std::string_view, V>>;

V floats(std::initializer_list<double> xs) {
  std::vector<V> items;
  for (double x : xs) items.emplace_back(x);
  return V::list(std::move(items));
}

// One iteration covers two full calls, so the reported time is for the pair and not for a single
// solve. The results are checked for success only; their numbers are not compared with each other
// or with an expected answer.
void run_twice(benchmark::State& state, Entry entry, const Args& args) {
  for (auto _ : state) {
    quorin::PyResult first = entry(V::dict(args).py());
    // Builds a fresh dict, so the second call shares no argument object with the first and the
    // cost of building it is counted twice.
    quorin::PyResult second = entry(V::dict(args).py());
    if (!first.ok() || !second.ok()) state.SkipWithError("the worked example failed");
    benchmark::DoNotOptimize(first);
    benchmark::DoNotOptimize(second);
  }
}

// The name serves both as the entry in bayes and as the suffix of the benchmark function, so an
// entry can appear only once here; a second case for it would define the same function again. The
// arguments are variadic because the commas inside braces would otherwise split them into separate
// macro parameters. The caller's semicolon ends the registration.
#define WORKED_EXAMPLE(name, ...)                                                         \
  void BM_entry_##name(benchmark::State& state) { run_twice(state, bayes::name, Args{__VA_ARGS__}); } \
  BENCHMARK(BM_entry_##name)->Unit(benchmark::kMicrosecond)

// The counts add to the prior shapes: Beta(2 + 7, 2 + 3) = Beta(9, 5), with mean 9 / 14, about
// 0.643.
WORKED_EXAMPLE(beta_binomial_posterior, {"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7)}, {"trials", V(10)});
WORKED_EXAMPLE(beta_binomial_evidence, {"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(3)}, {"trials", V(12)});
// Same data as the posterior case, but the mode is wanted: (9 - 1) / (14 - 2) = 0.667.
WORKED_EXAMPLE(map_beta_binomial, {"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7)}, {"trials", V(10)});
WORKED_EXAMPLE(beta_binomial_predictive, {"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(4)}, {"future_successes", V(2)});
WORKED_EXAMPLE(beta_posterior_tail_probability, {"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(0.3)});
WORKED_EXAMPLE(ab_test_probability_beta, {"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1.0)}, {"beta_b", V(1.0)});
WORKED_EXAMPLE(rule_of_succession, {"successes", V(7)}, {"trials", V(10)});
WORKED_EXAMPLE(beta_credible_interval, {"alpha", V(1.0)}, {"beta", V(1.0)}, {"level", V(0.9)});
// No trials leave the flat prior unchanged, so the interval is 0.05 to 0.95, as in the case above.
WORKED_EXAMPLE(beta_binomial_credible_interval, {"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(0)}, {"trials", V(0)}, {"level", V(0.9)});
WORKED_EXAMPLE(gamma_credible_interval, {"shape", V(1.0)}, {"rate", V(1.0)}, {"level", V(0.9)});
// One observed count of 0 adds nothing to the shape and 1 to the rate, giving Gamma(1, 2).
WORKED_EXAMPLE(gamma_poisson_credible_interval, {"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({0})}, {"level", V(0.9)});
WORKED_EXAMPLE(beta_hdi, {"alpha", V(2.0)}, {"beta", V(2.0)}, {"level", V(0.5)});
WORKED_EXAMPLE(gamma_hdi, {"shape", V(5.0)}, {"rate", V(2.0)}, {"level", V(0.95)});
WORKED_EXAMPLE(jeffreys_interval, {"successes", V(7)}, {"trials", V(50)}, {"level", V(0.95)});
// Three counts that sum to 12 give shape 2 + 12 = 14 and rate 1 + 3 = 4, so the mean is 3.5.
WORKED_EXAMPLE(gamma_poisson_posterior, {"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, 5, 4})});
WORKED_EXAMPLE(gamma_poisson_predictive, {"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(0)});
WORKED_EXAMPLE(map_gamma_poisson, {"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, 5, 4})});
WORKED_EXAMPLE(gamma_exponential_posterior, {"shape", V(2.0)}, {"rate", V(1.0)}, {"times", floats({0.5, 1.2, 0.8})});
WORKED_EXAMPLE(probability_rate_greater_gamma, {"shape1", V(5.0)}, {"rate1", V(1.0)}, {"shape2", V(5.0)}, {"rate2", V(1.0)});
WORKED_EXAMPLE(dirichlet_multinomial_posterior, {"alpha", floats({1, 1, 1})}, {"counts", floats({10, 5, 3})});
WORKED_EXAMPLE(dirichlet_multinomial_evidence, {"alpha", floats({1, 1, 1})}, {"counts", floats({2, 1, 0})});
WORKED_EXAMPLE(bayes_theorem, {"p_a", V(0.3)}, {"p_b_given_a", V(0.8)}, {"p_b_given_not_a", V(0.1)});
WORKED_EXAMPLE(total_probability, {"priors", floats({0.5, 0.3, 0.2})}, {"conditionals", floats({0.01, 0.02, 0.05})});
// The products 0.05, 0.12 and 0.14 sum to 0.31, which turns the last prior of 0.2 into about 0.45.
WORKED_EXAMPLE(discrete_bayes_posterior, {"priors", floats({0.5, 0.3, 0.2})}, {"likelihoods", floats({0.1, 0.4, 0.7})});
WORKED_EXAMPLE(diagnostic_test_predictive_values, {"prevalence", V(0.01)}, {"sensitivity", V(0.9)}, {"specificity", V(0.95)});
// Each positive multiplies the odds by 0.9 / 0.05 = 18. Odds of 1/99 become 324 / 99, about 3.27,
// or a probability near 0.77.
WORKED_EXAMPLE(sequential_test_posterior, {"prevalence", V(0.01)}, {"sensitivity", V(0.9)}, {"specificity", V(0.95)}, {"positives", V(2)}, {"negatives", V(0)});
WORKED_EXAMPLE(probability_to_odds, {"probability", V(0.2)});
WORKED_EXAMPLE(odds_to_probability, {"odds", V(3.0)});
WORKED_EXAMPLE(posterior_from_likelihood_ratio, {"prior", V(0.2)}, {"likelihood_ratio", V(6.0)});
WORKED_EXAMPLE(likelihood_ratios, {"sensitivity", V(0.9)}, {"specificity", V(0.8)});
WORKED_EXAMPLE(bayes_factor_binomial_simple, {"successes", V(1)}, {"trials", V(1)}, {"p0", V(0.5)}, {"p1", V(0.8)});
WORKED_EXAMPLE(bayes_factor_point_null_binomial, {"successes", V(1)}, {"trials", V(1)}, {"p0", V(0.5)});
WORKED_EXAMPLE(bayes_factor_normal_mean, {"sample_mean", V(0.0)}, {"n", V(1)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1.0)});
WORKED_EXAMPLE(posterior_from_bayes_factor, {"bayes_factor", V(6.0)}, {"prior", V(0.5)});
WORKED_EXAMPLE(posterior_model_probabilities, {"log_evidences", floats({-1, -1})});
WORKED_EXAMPLE(laplace_approximation_beta, {"alpha", V(3.0)}, {"beta", V(3.0)}, {"level", V(0.95)});
// The total shape is 0.3 * 0.7 / 0.01 - 1 = 20, which splits into Beta(6, 14).
WORKED_EXAMPLE(beta_prior_from_mean_sd, {"mean", V(0.3)}, {"sd", V(0.1)});
// The posterior mean is 0.5, equal to the threshold, so half of the predictive probability lies on
// each side.
WORKED_EXAMPLE(normal_posterior_predictive, {"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4)}, {"threshold", V(0.5)});
WORKED_EXAMPLE(normal_normal_summary, {"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4)});
WORKED_EXAMPLE(normal_normal_posterior, {"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(1.0)}, {"data", floats({1.2})});
WORKED_EXAMPLE(normal_inverse_gamma_posterior, {"mu0", V(0.0)}, {"kappa0", V(1.0)}, {"alpha0", V(2.0)}, {"beta0", V(2.0)}, {"data", floats({1, -1})});

WORKED_EXAMPLE(uncertainty_sum, {"values", floats({10, 4})}, {"uncertainties", floats({0.3, 0.4})}, {"coefficients", floats({1, -1})});
// The correlation adds 2 * 0.5 * 0.3 * 0.4 = 0.12 to 0.09 + 0.16, giving a variance of 0.37.
WORKED_EXAMPLE(uncertainty_linear_correlated, {"values", floats({10, 20})}, {"uncertainties", floats({0.3, 0.4})}, {"correlation", V::list({floats({1, 0.5}), floats({0.5, 1})})}, {"coefficients", floats({1, 1})});
WORKED_EXAMPLE(covariance_propagation_linear, {"matrix", V::list({floats({1, 1}), floats({1, -1})})}, {"covariance", V::list({floats({0.04, 0.01}), floats({0.01, 0.09})})});
WORKED_EXAMPLE(uncertainty_product_quotient, {"a", V(12.0)}, {"ua", V(0.3)}, {"b", V(4.0)}, {"ub", V(0.2)});
WORKED_EXAMPLE(uncertainty_product_correlated, {"a", V(1.0)}, {"ua", V(0.1)}, {"b", V(1.0)}, {"ub", V(0.1)}, {"rho", V(1.0)});
WORKED_EXAMPLE(uncertainty_power, {"x", V(3.0)}, {"ux", V(0.1)}, {"exponent", V(2.0)});
WORKED_EXAMPLE(uncertainty_power_law, {"coefficient", V(0.5)}, {"values", floats({2, 3})}, {"exponents", floats({1, 2})}, {"uncertainties", floats({0.02, 0.06})});
// With both means at zero a first-order estimate of the variance is 0, while the exact variance is
// 1.
WORKED_EXAMPLE(product_of_normals_exact_moments, {"mean_x", V(0.0)}, {"sd_x", V(1.0)}, {"mean_y", V(0.0)}, {"sd_y", V(1.0)});
WORKED_EXAMPLE(welch_satterthwaite_expanded_uncertainty, {"uncertainties", floats({1})}, {"dof", floats({10})}, {"level", V(0.95)});
WORKED_EXAMPLE(uncertainty_function, {"x", V(2.5)}, {"ux", V(0.05)}, {"function", V::str("ln")});
WORKED_EXAMPLE(type_b_standard_uncertainty, {"half_width", V(0.5)}, {"distribution", V::str("rectangular")});
WORKED_EXAMPLE(lognormal_propagation, {"mu", V(0.0)}, {"sigma", V(1.0)});
WORKED_EXAMPLE(polynomial_of_normal_moments, {"coefficients", floats({1, 2, 3})}, {"mean", V(0.0)}, {"sd", V(1.0)});
WORKED_EXAMPLE(inverse_variance_weighted_mean, {"values", floats({5.1, 4.9})}, {"uncertainties", floats({0.1, 0.1})});
WORKED_EXAMPLE(sobol_indices_linear_model, {"coefficients", floats({1, 1})}, {"sds", floats({3, 4})});
WORKED_EXAMPLE(sobol_indices_ishigami, {"a", V(7.0)}, {"b", V(0.1)});
// Only the product term is present and both means are zero, so all the variance comes from the
// interaction and the first-order shares are 0.
WORKED_EXAMPLE(sobol_indices_interaction_model, {"a1", V(0.0)}, {"a2", V(0.0)}, {"a12", V(1.0)}, {"mean1", V(0.0)}, {"sd1", V(1.0)}, {"mean2", V(0.0)}, {"sd2", V(1.0)});
WORKED_EXAMPLE(sobol_indices_g_function, {"a", floats({0})});
WORKED_EXAMPLE(morris_elementary_effects, {"outputs", V::list({floats({1, 3, 4}), floats({2, 3, 7}), floats({0, 1, 1})})}, {"delta", V(0.5)});

}  // namespace

BENCHMARK_MAIN();
