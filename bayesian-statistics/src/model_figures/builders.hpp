// The builders of both tables of capabilities, each from a solve context to one figure
// slot; capability_figures runs them in slot order.
#pragma once

#include <optional>

#include "core/solve_context.hpp"
#include "figures/kit.hpp"

namespace bayes::figs {

using Slot = std::optional<quorin::Figure>;

// Beta side of the three shared builders, told apart from the gamma side by the id.
Slot credible_interval_figure(quorin::SolveContext& context);
Slot hdi_figure(quorin::SolveContext& context);
Slot map_figure(quorin::SolveContext& context);

Slot jeffreys_figure(quorin::SolveContext& context);
Slot beta_binomial_intervals_figure(quorin::SolveContext& context);
Slot beta_posterior_density_figure(quorin::SolveContext& context);
Slot beta_posterior_mean_grid_figure(quorin::SolveContext& context);
Slot beta_tail_figure(quorin::SolveContext& context);

Slot beta_binomial_evidence_figure(quorin::SolveContext& context);
Slot beta_binomial_predictive_figure(quorin::SolveContext& context);
Slot bayes_factor_counts_figure(quorin::SolveContext& context);
Slot sequential_test_figure(quorin::SolveContext& context);

Slot beta_prior_figure(quorin::SolveContext& context);
Slot laplace_figure(quorin::SolveContext& context);
Slot kl_beta_figure(quorin::SolveContext& context);
Slot ab_test_figure(quorin::SolveContext& context);

Slot gamma_posterior_figure(quorin::SolveContext& context);
Slot gamma_poisson_intervals_figure(quorin::SolveContext& context);
Slot gamma_poisson_predictive_figure(quorin::SolveContext& context);
Slot rate_greater_figure(quorin::SolveContext& context);

Slot normal_posterior_figure(quorin::SolveContext& context);
Slot normal_predictive_figure(quorin::SolveContext& context);
Slot normal_inverse_gamma_figure(quorin::SolveContext& context);
Slot kl_normal_figure(quorin::SolveContext& context);

Slot gauss_hermite_figure(quorin::SolveContext& context);
Slot measurement_intervals_figure(quorin::SolveContext& context);

Slot bayes_theorem_figure(quorin::SolveContext& context);
Slot total_probability_figure(quorin::SolveContext& context);
Slot discrete_posterior_bars_figure(quorin::SolveContext& context);
Slot discrete_posterior_updating_figure(quorin::SolveContext& context);

Slot expected_loss_figure(quorin::SolveContext& context);
// The three decision ids by name; Morris screening for any other id.
Slot decision_matrix_figure(quorin::SolveContext& context);
Slot criteria_table_figure(quorin::SolveContext& context);
Slot evpi_figure(quorin::SolveContext& context);
Slot evsi_bars_figure(quorin::SolveContext& context);
Slot break_even_figure(quorin::SolveContext& context);
Slot certainty_equivalent_figure(quorin::SolveContext& context);

Slot covariance_ellipse_figure(quorin::SolveContext& context);

// Fields over two inputs (sweeps.hpp has the curves over one input, `sweep_figure`).
Slot bayes_factor_field_figure(quorin::SolveContext& context);
Slot likelihood_ratio_field_figure(quorin::SolveContext& context);
Slot polynomial_moments_field_figure(quorin::SolveContext& context);
Slot integration_limits_field_figure(quorin::SolveContext& context);
Slot dirichlet_evidence_figure(quorin::SolveContext& context);
Slot dirichlet_whiskers_figure(quorin::SolveContext& context);
Slot dirichlet_means_figure(quorin::SolveContext& context);
Slot normal_summary_figure(quorin::SolveContext& context);

Slot control_variate_figure(quorin::SolveContext& context);
Slot halton_figure(quorin::SolveContext& context);
Slot importance_sampling_figure(quorin::SolveContext& context);
// uncertainty_power and (any other id) uncertainty_function.
Slot slope_figure(quorin::SolveContext& context);
Slot power_law_figure(quorin::SolveContext& context);
Slot product_quotient_figure(quorin::SolveContext& context);
// The Ishigami and interaction-model ids, and the linear model for any other id.
Slot sobol_figure(quorin::SolveContext& context);
Slot g_function_figure(quorin::SolveContext& context);

}  // namespace bayes::figs
