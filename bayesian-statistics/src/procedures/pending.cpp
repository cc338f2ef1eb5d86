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
quorin::PyResult decision_criteria_under_uncertainty(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult expected_value_decision(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult expected_value_of_perfect_information(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult expected_value_of_sample_information(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult gauss_hermite_rule(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult halton_point(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult importance_sampling_estimate(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult kl_divergence_beta(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult kl_divergence_normal(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult monte_carlo_integration(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult monte_carlo_sample_size(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult stratified_sampling_estimate(quorin::PyValue) { return not_yet_written(); }
quorin::PyResult treatment_threshold(quorin::PyValue) { return not_yet_written(); }

}  // namespace bayes
