// Entries of the capabilities whose procedures are not written yet. Each fails as an internal
// failure, so that every id of the model dispatches. Delete an entry here when its procedure
// is written in its family's file.
#include "procedure.hpp"

namespace bayes {
namespace {

quorin::PyResult not_yet_written() { return quorin::PyError::other("procedure not written yet"); }

}  // namespace

quorin::PyResult bayes_action_minimum_expected_loss(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult break_even_probability(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult certainty_equivalent_exponential_utility(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult certainty_equivalent_log_utility(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult control_variate_estimate(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult covariance_propagation_linear(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult decision_criteria_under_uncertainty(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult expected_value_decision(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult expected_value_of_perfect_information(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult expected_value_of_sample_information(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult gauss_hermite_rule(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult halton_point(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult importance_sampling_estimate(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult inverse_variance_weighted_mean(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult kl_divergence_beta(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult kl_divergence_normal(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult lognormal_propagation(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult monte_carlo_integration(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult monte_carlo_sample_size(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult morris_elementary_effects(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult polynomial_of_normal_moments(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult product_of_normals_exact_moments(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult sobol_indices_g_function(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult sobol_indices_interaction_model(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult sobol_indices_ishigami(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult sobol_indices_linear_model(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult stratified_sampling_estimate(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult treatment_threshold(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult type_b_standard_uncertainty(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult uncertainty_function(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult uncertainty_linear_correlated(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult uncertainty_power(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult uncertainty_power_law(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult uncertainty_product_correlated(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult uncertainty_product_quotient(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult uncertainty_sum(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult welch_satterthwaite_expanded_uncertainty(quorin::PyValue) { return not_yet_written(); }

}  // namespace bayes
