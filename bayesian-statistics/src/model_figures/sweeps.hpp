// Figures whose every point or cell is a nested solve of the model: curves of outputs over one
// swept input (`sweep_figure`, told apart by the capability key) and a field of one output over
// a 15 x 15 grid of two inputs (`curve_figure`), with the small texts and grids they share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/solve_context.hpp"
#include "figures/kit.hpp"
#include "figures/plot_panel.hpp"

namespace bayes::figs {

// ---- Curves over one swept input ----

// The curves of likelihood_ratios, posterior_model_probabilities, diagnostic_test_predictive_values,
// lognormal_propagation, uncertainty_product_correlated and product_of_normals_exact_moments; any
// other key draws the coverage factor of welch_satterthwaite_expanded_uncertainty.
std::optional<quorin::Figure> sweep_figure(quorin::SolveContext& context);

// One nested solve per grid value with the input replaced; a finite first (second) output adds
// its point to the first (second) curve. The curves are named after the outputs.
std::pair<quorin::NamedCurve, quorin::NamedCurve> two_output_sweep(quorin::SolveContext& context,
                                                                   std::string_view input,
                                                                   const std::vector<double>& grid,
                                                                   std::string_view first, std::string_view second);
// "posterior" of posterior_from_likelihood_ratio for this prior and likelihood ratio.
std::optional<double> posterior_after_likelihood_ratio(quorin::SolveContext& context, double prior, double ratio);

std::string priors_label(const std::vector<double>& priors);
std::string equal_priors_label();
std::string pair_text(double a, double b);
std::string pretest_mark_sentence(double pretest, double posttest);

// ---- Field over two inputs ----

enum class GridMode { Linear = 0, Log = 1, Probability = 2 };

struct SweepGrid {
    std::vector<double> values;  // 15, increasing
    bool log = false;
};

// The 15 values of an input around x; none for a logarithmic grid unless x > 0, and none when
// a value would not be finite.
std::optional<SweepGrid> log_sweep_grid(GridMode mode, double x);
// The declared meaning of an input or output of the context's capability; the symbol itself
// when the capability or the symbol is unknown.
std::string symbol_meaning(const quorin::SolveContext& context, std::string_view symbol, bool is_input);
// "symbol: meaning" with the meaning cut before " (", or the bare symbol beyond 46 characters.
std::string axis_label(const quorin::SolveContext& context, std::string_view symbol);
// "{first} to {last}", 4 significant digits.
std::string range_text(const std::vector<double>& values);

std::optional<quorin::Figure> curve_figure(quorin::SolveContext& context, std::string_view x_input, GridMode x_mode,
                                           std::string_view y_input, GridMode y_mode, std::string_view output,
                                           std::string_view title);

}  // namespace bayes::figs
