// Entries of the capabilities whose procedures are not written yet. Each fails as an internal
// failure, so that every id of the model dispatches. Move an entry out of here into its
// family's file (procedures/<family>.cpp) when its procedure is written.
#include "procedure.hpp"

namespace bayes::procedures {
namespace {

quorin::PyResult not_yet_written() { return quorin::PyError::other("procedure not written yet"); }

}  // namespace

quorin::PyResult ab_test_probability_beta(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult bayes_action_minimum_expected_loss(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult bayes_factor_binomial_simple(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult bayes_factor_normal_mean(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult bayes_factor_point_null_binomial(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult bayes_theorem(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult beta_binomial_credible_interval(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult beta_binomial_evidence(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult beta_binomial_posterior(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult beta_binomial_predictive(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult beta_credible_interval(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult beta_hdi(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult beta_posterior_tail_probability(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult beta_prior_from_mean_sd(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult break_even_probability(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult certainty_equivalent_exponential_utility(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult certainty_equivalent_log_utility(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult control_variate_estimate(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult covariance_propagation_linear(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult decision_criteria_under_uncertainty(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult diagnostic_test_predictive_values(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult dirichlet_multinomial_evidence(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult dirichlet_multinomial_posterior(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult discrete_bayes_posterior(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult expected_value_decision(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult expected_value_of_perfect_information(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult expected_value_of_sample_information(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult gamma_credible_interval(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult gamma_exponential_posterior(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult gamma_hdi(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult gamma_poisson_credible_interval(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult gamma_poisson_posterior(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult gamma_poisson_predictive(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult gauss_hermite_rule(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult halton_point(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult importance_sampling_estimate(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult inverse_variance_weighted_mean(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult jeffreys_interval(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult kl_divergence_beta(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult kl_divergence_normal(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult laplace_approximation_beta(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult likelihood_ratios(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult lognormal_propagation(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult map_beta_binomial(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult map_gamma_poisson(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult monte_carlo_integration(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult monte_carlo_sample_size(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult morris_elementary_effects(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult normal_inverse_gamma_posterior(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult normal_normal_posterior(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult normal_normal_summary(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult normal_posterior_predictive(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult odds_to_probability(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult polynomial_of_normal_moments(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult posterior_from_bayes_factor(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult posterior_from_likelihood_ratio(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult posterior_model_probabilities(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult probability_rate_greater_gamma(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult probability_to_odds(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult product_of_normals_exact_moments(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult rule_of_succession(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult sequential_test_posterior(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult sobol_indices_g_function(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult sobol_indices_interaction_model(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult sobol_indices_ishigami(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult sobol_indices_linear_model(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult stratified_sampling_estimate(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult total_probability(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult treatment_threshold(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult type_b_standard_uncertainty(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult uncertainty_function(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult uncertainty_linear_correlated(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult uncertainty_power(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult uncertainty_power_law(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult uncertainty_product_correlated(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult uncertainty_product_quotient(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult uncertainty_sum(const quorin::PyValue&) { return not_yet_written(); }
quorin::PyResult welch_satterthwaite_expanded_uncertainty(const quorin::PyValue&) { return not_yet_written(); }

}  // namespace bayes::procedures
