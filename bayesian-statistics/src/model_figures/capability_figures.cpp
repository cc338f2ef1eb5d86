/*
 * Maps a capability id to one or two figure builders and runs them in slot order. A scan of one
 * constant table finds the row whose id equals the context's key, and that row's builders then run
 * in turn on the same SolveContext. A slot that comes back filled is moved into the result; an
 * empty one just shortens the list, so a second builder's figure may end up first. The public list
 * of ids is derived from the same table at compile time, so the two agree in content and order.
 */
#include "model_figures/capability_figures.hpp"

#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"
#include "model_figures/sweeps.hpp"

#include <array>
#include <iterator>
#include <string_view>

namespace bayes {

using quorin::Figure;
using quorin::SolveContext;

namespace {

using Builder = figs::Slot (*)(SolveContext&);

// One row of the table. The id views a string literal, which lives as long as the program, so
// copies of the view may be handed out freely.
struct Entry {
    std::string_view id;
    Builder first;
    // Null for a capability with one builder: such rows leave the field out, and the loop in
    // capability_figures skips the null.
    Builder second = nullptr;
};

// Every capability that draws figures of its own, with its builders in slot order. The fuzz
// target picks a capability by its position here, so new rows go at the end and stored seeds
// keep their capability.
constexpr Entry kTable[] = {
    {"ab_test_probability_beta", figs::ab_test_figure},
    {"bayes_factor_binomial_simple", figs::bayes_factor_counts_figure},
    {"bayes_factor_point_null_binomial", figs::bayes_factor_counts_figure},
    {"beta_binomial_credible_interval", figs::beta_binomial_intervals_figure},
    {"beta_binomial_evidence", figs::beta_binomial_evidence_figure},
    {"beta_binomial_posterior", figs::beta_posterior_density_figure, figs::beta_posterior_mean_grid_figure},
    {"beta_binomial_predictive", figs::beta_binomial_predictive_figure},
    {"beta_credible_interval", figs::credible_interval_figure},
    {"beta_hdi", figs::hdi_figure},
    {"beta_posterior_tail_probability", figs::beta_tail_figure},
    {"beta_prior_from_mean_sd", figs::beta_prior_figure},
    {"gamma_credible_interval", figs::credible_interval_figure},
    {"gamma_exponential_posterior", figs::gamma_posterior_figure},
    {"gamma_hdi", figs::hdi_figure},
    {"gamma_poisson_credible_interval", figs::gamma_poisson_intervals_figure},
    {"gamma_poisson_posterior", figs::gamma_posterior_figure},
    {"gamma_poisson_predictive", figs::gamma_poisson_predictive_figure},
    {"gauss_hermite_rule", figs::gauss_hermite_figure},
    {"inverse_variance_weighted_mean", figs::measurement_intervals_figure},
    {"jeffreys_interval", figs::jeffreys_figure},
    {"kl_divergence_beta", figs::kl_beta_figure},
    {"kl_divergence_normal", figs::kl_normal_figure},
    {"laplace_approximation_beta", figs::laplace_figure},
    {"map_beta_binomial", figs::map_figure},
    {"map_gamma_poisson", figs::map_figure},
    {"normal_inverse_gamma_posterior", figs::normal_inverse_gamma_figure},
    {"normal_normal_posterior", figs::normal_posterior_figure},
    {"normal_posterior_predictive", figs::normal_predictive_figure},
    {"probability_rate_greater_gamma", figs::rate_greater_figure},
    {"sequential_test_posterior", figs::sequential_test_figure},
    {"stratified_sampling_estimate", figs::measurement_intervals_figure},
    {"uncertainty_sum", figs::measurement_intervals_figure},
    {"bayes_theorem", figs::bayes_theorem_figure},
    {"discrete_bayes_posterior", figs::discrete_posterior_bars_figure, figs::discrete_posterior_updating_figure},
    {"total_probability", figs::total_probability_figure},
    {"bayes_action_minimum_expected_loss", figs::expected_loss_figure, figs::decision_matrix_figure},
    {"break_even_probability", figs::break_even_figure},
    {"certainty_equivalent_exponential_utility", figs::certainty_equivalent_figure},
    {"certainty_equivalent_log_utility", figs::certainty_equivalent_figure},
    {"decision_criteria_under_uncertainty", figs::criteria_table_figure},
    {"expected_value_decision", figs::expected_loss_figure, figs::decision_matrix_figure},
    {"expected_value_of_perfect_information", figs::evpi_figure},
    {"expected_value_of_sample_information", figs::evsi_bars_figure, figs::decision_matrix_figure},
    {"covariance_propagation_linear", figs::covariance_ellipse_figure},

    {"diagnostic_test_predictive_values", figs::sweep_figure},
    {"likelihood_ratios", figs::sweep_figure},
    {"posterior_model_probabilities", figs::sweep_figure},
    {"posterior_from_likelihood_ratio", figs::likelihood_ratio_field_figure},
    {"posterior_from_bayes_factor", figs::bayes_factor_field_figure},
    {"dirichlet_multinomial_evidence", figs::dirichlet_evidence_figure},
    {"dirichlet_multinomial_posterior", figs::dirichlet_whiskers_figure, figs::dirichlet_means_figure},
    {"normal_normal_summary", figs::normal_summary_figure},
    {"lognormal_propagation", figs::sweep_figure},
    {"uncertainty_product_correlated", figs::sweep_figure},
    {"product_of_normals_exact_moments", figs::sweep_figure},
    {"welch_satterthwaite_expanded_uncertainty", figs::sweep_figure},
    {"polynomial_of_normal_moments", figs::polynomial_moments_field_figure},
    {"monte_carlo_integration", figs::integration_limits_field_figure},

    {"control_variate_estimate", figs::control_variate_figure},
    {"halton_point", figs::halton_figure},
    {"importance_sampling_estimate", figs::importance_sampling_figure},
    {"morris_elementary_effects", figs::decision_matrix_figure},
    {"sobol_indices_g_function", figs::g_function_figure},
    {"sobol_indices_interaction_model", figs::sobol_figure},
    {"sobol_indices_ishigami", figs::sobol_figure},
    {"sobol_indices_linear_model", figs::sobol_figure},
    {"uncertainty_function", figs::slope_figure},
    {"uncertainty_power", figs::slope_figure},
    {"uncertainty_power_law", figs::power_law_figure},
    {"uncertainty_product_quotient", figs::product_quotient_figure},
};

// The ids alone, copied out at compile time. The array takes its length from the table, so a new
// row needs no second edit, and position i here is position i in the table.
constexpr auto kKeys = [] {
    std::array<std::string_view, std::size(kTable)> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = kTable[i].id;
    return keys;
}();

}  // namespace

// The first row with a matching id decides the result, so a second row with the same id would
// never be reached. Two figures for one capability therefore belong in one row, as first and
// second.
std::vector<Figure> capability_figures(SolveContext& context) {
    for (const Entry& e : kTable) {
        if (e.id != context.key) continue;
        std::vector<Figure> figures;
        // A named local, so it lives until the return and spans both builder calls; an unnamed
        // temporary would be destroyed at the end of this statement.
        const figs::AnswerNumbersInForce numbers(context);
        // The stop test inside runs again before the second builder, so when time runs out between
        // the two, the first figure is still returned.
        for (Builder b : {e.first, e.second}) {
            // A figure is begun only while the request has time and is still wanted, as a
            // generic figure is only begun while its budget lasts.
            if (!b || context.figures_stopped()) continue;
            // A builder reports that it can't draw by an empty slot, never by a blank figure, so
            // nothing is pushed for it.
            if (auto f = b(context)) figures.push_back(std::move(*f));
        }
        // Returns even when the list is empty: a known id whose builders drew nothing ends here
        // and scans no further rows.
        return figures;
    }
    return {};
}

// The span refers to a constant of static storage, so it stays valid after the call and the caller
// owns nothing.
std::span<const std::string_view> own_figure_keys() { return kKeys; }

}  // namespace bayes
