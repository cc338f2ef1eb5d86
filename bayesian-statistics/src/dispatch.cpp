#include "dispatch.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "pyengine.hpp"
#include "runner.hpp"

namespace bayes {
namespace {

constexpr CapabilityRow kRows[] = {
    {"ab_test_probability_beta", &ab_test_probability_beta, {"alpha_a", "beta_a", "alpha_b", "beta_b"}},
    {"bayes_action_minimum_expected_loss", &bayes_action_minimum_expected_loss, {"losses", "probabilities"}},
    {"bayes_factor_binomial_simple", &bayes_factor_binomial_simple, {"successes", "trials", "p0", "p1"}},
    {"bayes_factor_normal_mean", &bayes_factor_normal_mean, {"sample_mean", "n", "sigma", "mu0", "prior_sd"}},
    {"bayes_factor_point_null_binomial", &bayes_factor_point_null_binomial, {"successes", "trials", "p0", "alpha", "beta"}},
    {"bayes_theorem", &bayes_theorem, {"p_a", "p_b_given_a", "p_b_given_not_a"}},
    {"beta_binomial_credible_interval", &beta_binomial_credible_interval, {"alpha", "beta", "successes", "trials", "level"}},
    {"beta_binomial_evidence", &beta_binomial_evidence, {"alpha", "beta", "successes", "trials"}},
    {"beta_binomial_posterior", &beta_binomial_posterior, {"alpha", "beta", "successes", "trials"}},
    {"beta_binomial_predictive", &beta_binomial_predictive, {"alpha", "beta", "future_trials", "future_successes"}},
    {"beta_credible_interval", &beta_credible_interval, {"alpha", "beta", "level"}},
    {"beta_hdi", &beta_hdi, {"alpha", "beta", "level"}},
    {"beta_posterior_tail_probability", &beta_posterior_tail_probability, {"alpha", "beta", "threshold", "successes", "trials"}},
    {"beta_prior_from_mean_sd", &beta_prior_from_mean_sd, {"mean", "sd"}},
    {"break_even_probability", &break_even_probability, {"payoffs"}},
    {"certainty_equivalent_exponential_utility", &certainty_equivalent_exponential_utility, {"outcomes", "probabilities", "risk_tolerance"}},
    {"certainty_equivalent_log_utility", &certainty_equivalent_log_utility, {"outcomes", "probabilities"}},
    {"control_variate_estimate", &control_variate_estimate, {"y", "c", "control_mean"}},
    {"covariance_propagation_linear", &covariance_propagation_linear, {"matrix", "covariance"}},
    {"decision_criteria_under_uncertainty", &decision_criteria_under_uncertainty, {"payoffs", "criterion", "optimism"}},
    {"diagnostic_test_predictive_values", &diagnostic_test_predictive_values, {"prevalence", "sensitivity", "specificity"}},
    {"dirichlet_multinomial_evidence", &dirichlet_multinomial_evidence, {"alpha", "counts"}},
    {"dirichlet_multinomial_posterior", &dirichlet_multinomial_posterior, {"alpha", "counts"}},
    {"discrete_bayes_posterior", &discrete_bayes_posterior, {"priors", "likelihoods"}},
    {"expected_value_decision", &expected_value_decision, {"payoffs", "probabilities"}},
    {"expected_value_of_perfect_information", &expected_value_of_perfect_information, {"payoffs", "probabilities"}},
    {"expected_value_of_sample_information", &expected_value_of_sample_information, {"payoffs", "priors", "likelihoods"}},
    {"gamma_credible_interval", &gamma_credible_interval, {"shape", "rate", "level"}},
    {"gamma_exponential_posterior", &gamma_exponential_posterior, {"shape", "rate", "times"}},
    {"gamma_hdi", &gamma_hdi, {"shape", "rate", "level"}},
    {"gamma_poisson_credible_interval", &gamma_poisson_credible_interval, {"shape", "rate", "counts", "level"}},
    {"gamma_poisson_posterior", &gamma_poisson_posterior, {"shape", "rate", "counts"}},
    {"gamma_poisson_predictive", &gamma_poisson_predictive, {"shape", "rate", "events"}},
    {"gauss_hermite_rule", &gauss_hermite_rule, {"n"}},
    {"halton_point", &halton_point, {"index", "dimension"}},
    {"importance_sampling_estimate", &importance_sampling_estimate, {"values", "target_density", "proposal_density"}},
    {"inverse_variance_weighted_mean", &inverse_variance_weighted_mean, {"values", "uncertainties"}},
    {"jeffreys_interval", &jeffreys_interval, {"successes", "trials", "level"}},
    {"kl_divergence_beta", &kl_divergence_beta, {"alpha1", "beta1", "alpha2", "beta2"}},
    {"kl_divergence_normal", &kl_divergence_normal, {"mean1", "sd1", "mean2", "sd2"}},
    {"laplace_approximation_beta", &laplace_approximation_beta, {"alpha", "beta", "level"}},
    {"likelihood_ratios", &likelihood_ratios, {"sensitivity", "specificity"}},
    {"lognormal_propagation", &lognormal_propagation, {"mu", "sigma"}},
    {"map_beta_binomial", &map_beta_binomial, {"alpha", "beta", "successes", "trials"}},
    {"map_gamma_poisson", &map_gamma_poisson, {"shape", "rate", "counts"}},
    {"monte_carlo_integration", &monte_carlo_integration, {"values", "lower", "upper"}},
    {"monte_carlo_sample_size", &monte_carlo_sample_size, {"sigma", "half_width", "level"}},
    {"morris_elementary_effects", &morris_elementary_effects, {"outputs", "delta"}},
    {"normal_inverse_gamma_posterior", &normal_inverse_gamma_posterior, {"mu0", "kappa0", "alpha0", "beta0", "data", "level"}},
    {"normal_normal_posterior", &normal_normal_posterior, {"prior_mean", "prior_sd", "sigma", "data"}},
    {"normal_normal_summary", &normal_normal_summary, {"prior_mean", "prior_sd", "sigma", "sample_mean", "n", "level"}},
    {"normal_posterior_predictive", &normal_posterior_predictive, {"prior_mean", "prior_sd", "sigma", "sample_mean", "n", "threshold"}},
    {"odds_to_probability", &odds_to_probability, {"odds"}},
    {"polynomial_of_normal_moments", &polynomial_of_normal_moments, {"coefficients", "mean", "sd"}},
    {"posterior_from_bayes_factor", &posterior_from_bayes_factor, {"bayes_factor", "prior"}},
    {"posterior_from_likelihood_ratio", &posterior_from_likelihood_ratio, {"prior", "likelihood_ratio"}},
    {"posterior_model_probabilities", &posterior_model_probabilities, {"log_evidences", "priors"}},
    {"probability_rate_greater_gamma", &probability_rate_greater_gamma, {"shape1", "rate1", "shape2", "rate2"}},
    {"probability_to_odds", &probability_to_odds, {"probability"}},
    {"product_of_normals_exact_moments", &product_of_normals_exact_moments, {"mean_x", "sd_x", "mean_y", "sd_y"}},
    {"rule_of_succession", &rule_of_succession, {"successes", "trials"}},
    {"sequential_test_posterior", &sequential_test_posterior, {"prevalence", "sensitivity", "specificity", "positives", "negatives"}},
    {"sobol_indices_g_function", &sobol_indices_g_function, {"a"}},
    {"sobol_indices_interaction_model", &sobol_indices_interaction_model, {"a1", "a2", "a12", "mean1", "sd1", "mean2", "sd2"}},
    {"sobol_indices_ishigami", &sobol_indices_ishigami, {"a", "b"}},
    {"sobol_indices_linear_model", &sobol_indices_linear_model, {"coefficients", "sds"}},
    {"stratified_sampling_estimate", &stratified_sampling_estimate, {"weights", "means", "sds", "sizes"}},
    {"total_probability", &total_probability, {"priors", "conditionals"}},
    {"treatment_threshold", &treatment_threshold, {"loss_fp", "loss_fn", "probability"}},
    {"type_b_standard_uncertainty", &type_b_standard_uncertainty, {"half_width", "distribution"}},
    {"uncertainty_function", &uncertainty_function, {"x", "ux", "function"}},
    {"uncertainty_linear_correlated", &uncertainty_linear_correlated, {"values", "uncertainties", "correlation", "coefficients"}},
    {"uncertainty_power", &uncertainty_power, {"x", "ux", "exponent"}},
    {"uncertainty_power_law", &uncertainty_power_law, {"coefficient", "values", "exponents", "uncertainties"}},
    {"uncertainty_product_correlated", &uncertainty_product_correlated, {"a", "ua", "b", "ub", "rho"}},
    {"uncertainty_product_quotient", &uncertainty_product_quotient, {"a", "ua", "b", "ub"}},
    {"uncertainty_sum", &uncertainty_sum, {"values", "uncertainties", "coefficients"}},
    {"welch_satterthwaite_expanded_uncertainty", &welch_satterthwaite_expanded_uncertainty, {"uncertainties", "dof", "level"}},
};

constexpr bool sorted_and_distinct() {
    for (std::size_t i = 1; i < std::size(kRows); ++i)
        if (!(kRows[i - 1].id < kRows[i].id)) return false;
    return true;
}
static_assert(std::size(kRows) == 78);
static_assert(sorted_and_distinct(), "the lookup bisects: keep the rows sorted by id");

}  // namespace

std::span<const CapabilityRow> capability_table() { return kRows; }

const CapabilityRow* find_capability_row(std::string_view id) {
    const auto* end = std::end(kRows);
    const auto* it = std::lower_bound(std::begin(kRows), end, id,
                                      [](const CapabilityRow& row, std::string_view key) { return row.id < key; });
    return it != end && it->id == id ? it : nullptr;
}

quorin::PyValue argument_dict(const CapabilityRow& row, const quorin::ProcedureInputs& inputs) {
    std::vector<std::pair<quorin::PyValue, quorin::PyValue>> pairs;
    pairs.reserve(row.inputs.size());
    for (std::string_view name : row.inputs) {
        auto it = inputs.find(std::string(name));
        if (it == inputs.end()) continue;  // absent: the procedure applies its own default
        pairs.emplace_back(quorin::py_str_from(name), quorin::typed_input_to_py(it->second));
    }
    return quorin::new_dict(std::move(pairs));
}

void compute_row(const CapabilityRow& row, quorin::ComputeOutcome& out, const quorin::ProcedureInputs& inputs) {
    quorin::PyResult first = row.procedure(argument_dict(row, inputs));
    run_procedure(row.procedure, out, std::move(first), inputs);
}

void compute_capability(quorin::ComputeOutcome& out, std::string_view id, const quorin::ProcedureInputs& inputs) {
    const CapabilityRow* row = find_capability_row(id);
    if (!row) {
        out = quorin::ComputeOutcome::internal_failure();
        return;
    }
    compute_row(*row, out, inputs);
}

}  // namespace bayes
