// The model's procedure entries, one per capability, each named by its capability id.
//
// An entry takes over the argument dict (str keys: the input symbols), reads it without
// changing it, and gives a dict keyed by the capability's output symbols in the model pack's
// order, or a PyError: a Value error is the user's invalid input, any other error an internal
// failure. Entries live in procedures/<family>.cpp.
#pragma once

#include "runtime/value.hpp"

namespace bayes {

using ProcedureEntry = quorin::PyResult (*)(quorin::PyValue args);

quorin::PyResult ab_test_probability_beta(quorin::PyValue args);
quorin::PyResult bayes_action_minimum_expected_loss(quorin::PyValue args);
quorin::PyResult bayes_factor_binomial_simple(quorin::PyValue args);
quorin::PyResult bayes_factor_normal_mean(quorin::PyValue args);
quorin::PyResult bayes_factor_point_null_binomial(quorin::PyValue args);
quorin::PyResult bayes_theorem(quorin::PyValue args);
quorin::PyResult beta_binomial_credible_interval(quorin::PyValue args);
quorin::PyResult beta_binomial_evidence(quorin::PyValue args);
quorin::PyResult beta_binomial_posterior(quorin::PyValue args);
quorin::PyResult beta_binomial_predictive(quorin::PyValue args);
quorin::PyResult beta_credible_interval(quorin::PyValue args);
quorin::PyResult beta_hdi(quorin::PyValue args);
quorin::PyResult beta_posterior_tail_probability(quorin::PyValue args);
quorin::PyResult beta_prior_from_mean_sd(quorin::PyValue args);
quorin::PyResult break_even_probability(quorin::PyValue args);
quorin::PyResult certainty_equivalent_exponential_utility(quorin::PyValue args);
quorin::PyResult certainty_equivalent_log_utility(quorin::PyValue args);
quorin::PyResult control_variate_estimate(quorin::PyValue args);
quorin::PyResult covariance_propagation_linear(quorin::PyValue args);
quorin::PyResult decision_criteria_under_uncertainty(quorin::PyValue args);
quorin::PyResult diagnostic_test_predictive_values(quorin::PyValue args);
quorin::PyResult dirichlet_multinomial_evidence(quorin::PyValue args);
quorin::PyResult dirichlet_multinomial_posterior(quorin::PyValue args);
quorin::PyResult discrete_bayes_posterior(quorin::PyValue args);
quorin::PyResult expected_value_decision(quorin::PyValue args);
quorin::PyResult expected_value_of_perfect_information(quorin::PyValue args);
quorin::PyResult expected_value_of_sample_information(quorin::PyValue args);
quorin::PyResult gamma_credible_interval(quorin::PyValue args);
quorin::PyResult gamma_exponential_posterior(quorin::PyValue args);
quorin::PyResult gamma_hdi(quorin::PyValue args);
quorin::PyResult gamma_poisson_credible_interval(quorin::PyValue args);
quorin::PyResult gamma_poisson_posterior(quorin::PyValue args);
quorin::PyResult gamma_poisson_predictive(quorin::PyValue args);
quorin::PyResult gauss_hermite_rule(quorin::PyValue args);
quorin::PyResult halton_point(quorin::PyValue args);
quorin::PyResult importance_sampling_estimate(quorin::PyValue args);
quorin::PyResult inverse_variance_weighted_mean(quorin::PyValue args);
quorin::PyResult jeffreys_interval(quorin::PyValue args);
quorin::PyResult kl_divergence_beta(quorin::PyValue args);
quorin::PyResult kl_divergence_normal(quorin::PyValue args);
quorin::PyResult laplace_approximation_beta(quorin::PyValue args);
quorin::PyResult likelihood_ratios(quorin::PyValue args);
quorin::PyResult lognormal_propagation(quorin::PyValue args);
quorin::PyResult map_beta_binomial(quorin::PyValue args);
quorin::PyResult map_gamma_poisson(quorin::PyValue args);
quorin::PyResult monte_carlo_integration(quorin::PyValue args);
quorin::PyResult monte_carlo_sample_size(quorin::PyValue args);
quorin::PyResult morris_elementary_effects(quorin::PyValue args);
quorin::PyResult normal_inverse_gamma_posterior(quorin::PyValue args);
quorin::PyResult normal_normal_posterior(quorin::PyValue args);
quorin::PyResult normal_normal_summary(quorin::PyValue args);
quorin::PyResult normal_posterior_predictive(quorin::PyValue args);
quorin::PyResult odds_to_probability(quorin::PyValue args);
quorin::PyResult polynomial_of_normal_moments(quorin::PyValue args);
quorin::PyResult posterior_from_bayes_factor(quorin::PyValue args);
quorin::PyResult posterior_from_likelihood_ratio(quorin::PyValue args);
quorin::PyResult posterior_model_probabilities(quorin::PyValue args);
quorin::PyResult probability_rate_greater_gamma(quorin::PyValue args);
quorin::PyResult probability_to_odds(quorin::PyValue args);
quorin::PyResult product_of_normals_exact_moments(quorin::PyValue args);
quorin::PyResult rule_of_succession(quorin::PyValue args);
quorin::PyResult sequential_test_posterior(quorin::PyValue args);
quorin::PyResult sobol_indices_g_function(quorin::PyValue args);
quorin::PyResult sobol_indices_interaction_model(quorin::PyValue args);
quorin::PyResult sobol_indices_ishigami(quorin::PyValue args);
quorin::PyResult sobol_indices_linear_model(quorin::PyValue args);
quorin::PyResult stratified_sampling_estimate(quorin::PyValue args);
quorin::PyResult total_probability(quorin::PyValue args);
quorin::PyResult treatment_threshold(quorin::PyValue args);
quorin::PyResult type_b_standard_uncertainty(quorin::PyValue args);
quorin::PyResult uncertainty_function(quorin::PyValue args);
quorin::PyResult uncertainty_linear_correlated(quorin::PyValue args);
quorin::PyResult uncertainty_power(quorin::PyValue args);
quorin::PyResult uncertainty_power_law(quorin::PyValue args);
quorin::PyResult uncertainty_product_correlated(quorin::PyValue args);
quorin::PyResult uncertainty_product_quotient(quorin::PyValue args);
quorin::PyResult uncertainty_sum(quorin::PyValue args);
quorin::PyResult welch_satterthwaite_expanded_uncertainty(quorin::PyValue args);

}  // namespace bayes
