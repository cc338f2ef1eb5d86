// One output shaded over a 15 x 15 grid of two inputs, every cell a nested solve of the same
// capability, with the inputs given marked.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"
#include "model_figures/sweeps.hpp"

namespace bayes::figs {

namespace {
// Fifteen points an axis means up to 225 nested solves a figure. The count is odd so that step k =
// 7 is the middle one, which puts the given input at the centre of a linear or logarithmic grid.
// The zero case of the linear grid divides by 7.0, half of 14, and has to change together with
// this number.
constexpr int kGridSize = 15;
// Compared with character_count, so it limits characters and not bytes.
constexpr std::size_t kLongestAxisLabel = 46;
constexpr std::size_t kFewestCells = 4;

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "λ1" is three
// bytes but counts as 2, so Greek letters do not use up the label limit twice.
std::size_t character_count(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

// Builds the ascending values of one axis around the given input x. Only the Log mode sets
// grid.log, which curve_figure later passes on to the panel and reads for the caption. An empty
// result means that no usable axis exists, and the caller then gives up the whole figure.
std::optional<SweepGrid> log_sweep_grid(GridMode mode, double x) {
    SweepGrid grid;
    // Held as a double so that k / last is a real division; it runs from 0 at k = 0 to exactly 1
    // at k = 14.
    const double last = kGridSize - 1;
    switch (mode) {
        case GridMode::Probability:
            // The given x plays no part here: the values run from 0.02 to 0.98 in steps of 0.96 /
            // 14, with 0.5 in the middle, and leave out the end points 0 and 1.
            for (int k = 0; k < kGridSize; ++k) grid.values.push_back(0.02 + k * 0.96 / last);
            break;
        case GridMode::Linear:
            // Half and one and a half times zero would collapse the axis to a single point, so
            // zero gets the fixed range -1 to 1.
            if (x == 0) {
                for (int k = 0; k < kGridSize; ++k) grid.values.push_back(-1 + k / 7.0);
            } else {
                // The min and max keep the grid ascending for a negative input: x = -2 gives the
                // ends -1 and -3, so lo = -3 and hi = -1, and k = 7 lands on -2.
                const double lo = std::min(0.5 * x, 1.5 * x), hi = std::max(0.5 * x, 1.5 * x);
                for (int k = 0; k < kGridSize; ++k) grid.values.push_back(lo + (k / last) * (hi - lo));
            }
            break;
        case GridMode::Log: {
            // Written as a negation so that NaN is turned away together with zero and negative
            // inputs.
            if (!(x > 0)) return std::nullopt;
            // One decade to each side: x = 5 gives 0.5 to 50, a ratio of 100, and at k = 7 the
            // power 100^0.5 = 10 leads back to 5.
            const double lo = x / 10, hi = 10 * x;
            // For an extremely small x the tenth underflows to zero and hi / lo would divide by
            // it, so the steps are then even instead of geometric.
            const bool even = !(lo > 0) || !(hi > 0);
            for (int k = 0; k < kGridSize; ++k)
                grid.values.push_back(even ? lo + (k / last) * (hi - lo) : lo * std::pow(hi / lo, k / last));
            grid.log = true;
            break;
        }
    }
    // Values past the largest double would reach the captions and the axes as "inf".
    for (double v : grid.values)
        if (!std::isfinite(v)) return std::nullopt;
    return grid;
}

// Looks up the wording for a symbol in the capability whose key is the one being solved. Inputs
// and outputs are searched separately because the caller says which kind it means; a symbol that
// is not found comes back as its own text, so captions never have a gap.
std::string symbol_meaning(const SolveContext& context, std::string_view symbol, bool is_input) {
    for (const quorin::Capability& cap : context.engine.procedures) {
        if (cap.key != context.key) continue;
        if (is_input) {
            for (const auto& d : cap.inputs)
                if (d.symbol == symbol) return d.meaning;
        } else {
            for (const auto& d : cap.outputs)
                if (d.symbol == symbol) return d.meaning;
        }
        // The first capability with the key settles the search, even when it does not list the
        // symbol.
        break;
    }
    return std::string(symbol);
}

std::string axis_label(const SolveContext& context, std::string_view symbol) {
    std::string meaning = symbol_meaning(context, symbol, true);
    // Drops a parenthesis at the end of the meaning, from its first " (" on, to shorten the label
    // before its length is measured.
    if (auto cut = meaning.find(" ("); cut != std::string::npos) meaning.resize(cut);
    std::string label = std::string(symbol) + ": " + meaning;
    return character_count(label) <= kLongestAxisLabel ? label : std::string(symbol);
}

// Takes the first and last values as the range, which holds only for sorted values; log_sweep_grid
// delivers them ascending.
std::string range_text(const std::vector<double>& values) {
    if (values.empty()) return {};
    return f4(values.front()) + " to " + f4(values.back());
}

// Solves the capability again for each pair of grid values with the other inputs unchanged, and
// shades the output. A missing input or output, an unusable grid or too few filled cells gives no
// figure.
std::optional<Figure> curve_figure(SolveContext& context, std::string_view x_input, GridMode x_mode,
                                   std::string_view y_input, GridMode y_mode, std::string_view output_symbol,
                                   std::string_view title) {
    auto x = number_input(context, x_input), y = number_input(context, y_input);
    auto z0 = output(context, output_symbol);
    if (!x || !y || !z0) return std::nullopt;
    auto gx = log_sweep_grid(x_mode, *x), gy = log_sweep_grid(y_mode, *y);
    if (!gx || !gy) return std::nullopt;

    // The outer index follows the x grid and the inner one the y grid; an empty optional is a
    // blank cell.
    std::vector<std::vector<std::optional<double>>> field;
    std::size_t filled = 0;
    // Cells whose solve was never made: the request's time ran out first. They are no refusal.
    std::size_t not_computed = 0;
    // NaN stands for no value seen yet. The isnan tests below let the first number replace it, and
    // a NaN cell cannot displace a number already found.
    double lo = NAN, hi = NAN;
    for (double a : gx->values) {
        auto& row = field.emplace_back();
        for (double b : gy->values) {
            std::optional<double> cell;
            // The counter tells two kinds of failure apart: if it has not moved after an empty
            // answer, the solve was never made; if it has moved, the model refused the inputs.
            const std::size_t solves_before = context.solves;
            if (auto answer = context.solve_again_with_numbers({{std::string(x_input), a}, {std::string(y_input), b}}))
                cell = quorin::answer_number(*answer, output_symbol);
            else if (context.solves == solves_before)
                ++not_computed;
            if (cell) {
                ++filled;
                if (std::isnan(lo) || *cell < lo) lo = *cell;
                if (std::isnan(hi) || *cell > hi) hi = *cell;
            }
            row.push_back(cell);
        }
    }
    if (filled < kFewestCells) return std::nullopt;
    // Logarithmic shading needs a smallest value above zero, which also makes log10 defined for
    // the filled cells. With lo = 0.001 and hi = 2 the ratio is 2000 and the logarithm is used. lo
    // and hi themselves stay untransformed, so the caption quotes them in the output's own units.
    const bool by_log = lo > 0 && hi / lo > 1000;
    if (by_log)
        for (auto& row : field)
            for (auto& cell : row)
                if (cell) cell = std::log10(*cell);

    const std::string heading = std::string(output_symbol) + " = " + f4(*z0) + (by_log ? " (shaded by log10)" : "");
    auto body = quorin::heatmap_panel(gx->values, gy->values, field, *x, *y, axis_label(context, x_input),
                                      axis_label(context, y_input), heading, gx->log, gy->log);
    if (body.empty()) return std::nullopt;
    // A field cut short says so, in the picture and in the caption, and calls only the cells whose
    // solve was made and refused the model's refusals.
    const std::size_t cells = gx->values.size() * gy->values.size();
    // A cell not computed is never filled, so the subtraction cannot go below zero. With 225
    // cells, 25 not computed and 190 filled, 10 were refused.
    const std::size_t refused = cells - not_computed - filled;
    std::string blank_cells = "a blank cell: inputs the model refuses";
    if (not_computed > 0) {
        quorin::push_time_limit_note(body);
        // With 25 of 225 cells not computed this reads "after 200 of the 225 computations"; the
        // branches below keep singular and plural right.
        blank_cells = "the work stopped at the time limit after " + std::to_string(cells - not_computed) + " of the " +
                      std::to_string(cells) + " computations, and " +
                      (not_computed == 1 ? std::string("the cell not computed stays blank")
                                         : "the " + std::to_string(not_computed) + " cells not computed stay blank");
        if (refused == 1) blank_cells += "; the other blank cell: inputs the model refuses";
        if (refused > 1)
            blank_cells += "; the other " + std::to_string(refused) + " blank cells: inputs the model refuses";
    }
    const std::string caption =
        symbol_meaning(context, output_symbol, false) + " (" + std::string(output_symbol) + ") over " +
        std::string(x_input) + " from " + range_text(gx->values) + " and " + std::string(y_input) + " from " +
        range_text(gy->values) + (gx->log || gy->log ? " (logarithmic axes)" : "") + ": each of the " +
        std::to_string(filled) + " shaded cells is one computation of the model, darker for a larger value (" +
        (by_log ? "shaded by the logarithm of the value, " : "") + "from " + f4(lo) + " to " + f4(hi) + "; " +
        blank_cells + "). Marked: the inputs given, " + std::string(output_symbol) + " = " + f4(*z0) + ".";
    return quorin::make_figure(context, "field", title, 340, caption, body);
}

// The dispatcher's calls: which two inputs span each field.
Slot bayes_factor_field_figure(SolveContext& context) {
    // The prior sweeps its fixed probability range, while the Bayes factor is a ratio and spans a
    // decade to each side of the one given.
    return curve_figure(context, "prior", GridMode::Probability, "bayes_factor", GridMode::Log, "posterior",
                        "Posterior probability over the prior and the Bayes factor");
}

Slot likelihood_ratio_field_figure(SolveContext& context) {
    return curve_figure(context, "prior", GridMode::Probability, "likelihood_ratio", GridMode::Log, "posterior",
                        "Post-test probability over the pre-test probability and the likelihood ratio");
}

Slot polynomial_moments_field_figure(SolveContext& context) {
    // The sd has to be positive and suits a logarithmic axis; the mean may be zero or negative,
    // which only the linear grid accepts.
    return curve_figure(context, "sd", GridMode::Log, "mean", GridMode::Linear, "variance",
                        "Variance of a polynomial of a normal variable over its sd and mean");
}

Slot integration_limits_field_figure(SolveContext& context) {
    // Integration limits may be zero or negative, so both axes are linear.
    return curve_figure(context, "upper", GridMode::Linear, "lower", GridMode::Linear, "estimate",
                        "Monte Carlo estimate over the integration limits");
}

}  // namespace bayes::figs
