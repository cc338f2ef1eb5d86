// Figures of Monte Carlo estimation: the control-variate estimate along the regression line,
// the first Halton points in the unit square and the densities behind importance weights.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figures/plot_panel.hpp"
#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"

namespace bayes::figs {

namespace {
constexpr double kHeight = 340;
constexpr std::size_t kSweepPoints = 21;
constexpr std::int64_t kHaltonPoints = 128;
// With fewer solved points than this the pattern would not show, and the figure is left out.
constexpr std::size_t kLeastHaltonPoints = 16;
// The bar chart has a group for each draw; longer lists give no figure rather than a shortened
// one.
constexpr std::size_t kMostDraws = 12;
// The unit square drawn square: 408 pixels across the frame for 234 up, centred on x = 0.5.
constexpr double kSquareLeft = -0.3717948717948718;
// The two ends lie 1.74359 apart, which is 408 / 234, so one unit is 234 pixels in both
// directions. If the frame changes size, both constants have to be worked out again.
constexpr double kSquareRight = 1.3717948717948718;

// Smallest and largest of the values, NaN passed over; nothing when none is a number.
std::optional<std::pair<double, double>> extent(const std::vector<double>& values) {
    std::optional<std::pair<double, double>> e;
    for (double v : values) {
        // A NaN taken as the first value would stay for good, because comparisons with it are
        // false and std::min and std::max would keep returning it.
        if (std::isnan(v)) continue;
        if (!e)
            e = {v, v};
        else
            e = {std::min(e->first, v), std::max(e->second, v)};
    }
    return e;
}

// Takes the optional answer as it comes from a solve, so a failed solve, a missing point and a
// point with fewer than two coordinates all end in the same empty result.
std::optional<std::pair<double, double>> first_two(const std::optional<Answer>& answer) {
    if (!answer) return std::nullopt;
    auto point = quorin::answer_number_list(answer->values, "point");
    if (!point || point->size() < 2) return std::nullopt;
    return std::pair{(*point)[0], (*point)[1]};
}
}  // namespace

// Draws the estimate as a function of the known control mean, by sweeping that one input, over the
// paired draws. Reading the line at the given mean shows how the plain mean of y is corrected.
Slot control_variate_figure(SolveContext& context) {
    auto y = context.input_vector("y"), c = context.input_vector("c");
    auto mu = number_input(context, "control_mean");
    auto estimate = output(context, "estimate"), coefficient = output(context, "coefficient"),
         plain = output(context, "plain_estimate"), factor = output(context, "variance_reduction");
    if (!y || !c || !mu || !estimate || !coefficient || !plain || !factor) return std::nullopt;
    // The draws are plotted as pairs (c[i], y[i]), so the lists must be equally long.
    if (y->size() < 2 || y->size() != c->size()) return std::nullopt;

    std::vector<double> xs = *c;
    // The known mean may lie outside the draws; including it keeps its vertical line and the
    // marker within the axis.
    xs.push_back(*mu);
    auto x_extent = extent(xs);
    if (!x_extent) return std::nullopt;
    // A tenth of the range on each side: draws and mean from 1 to 3 give an axis from 0.8 to 3.2.
    // The tiny floor gives a width when the values all coincide.
    const double pad = std::max(0.1 * (x_extent->second - x_extent->first), 1e-9);
    const double lo = x_extent->first - pad, hi = x_extent->second + pad;

    // The line is not computed from the coefficient here but comes from the model's own estimates
    // at 21 control means across the axis.
    const Points line =
        context.sweep_output("control_mean", quorin::value_grid(kSweepPoints, false, lo, hi), "estimate");
    if (line.size() < 2) return std::nullopt;
    std::vector<double> ys = *y;
    // The line can rise above or fall below the draws at the ends of the axis, so its values count
    // towards the vertical range too.
    for (const auto& p : line) ys.push_back(p.second);
    auto y_extent = extent(ys);
    if (!y_extent) return std::nullopt;

    Plot plot =
        quorin::new_plot("Control c", "Draw y", "estimate " + f4(*estimate) + " (plain mean " + f4(*plain) + ")", lo,
                         hi, y_extent->first, y_extent->second, false, true);
    quorin::plot_line(plot, line, "quorinp-c");
    // Level across the full width, since the plain mean does not depend on the control mean; its
    // gap to the marker is the correction.
    quorin::plot_dashed_line(plot, {lo, *plain}, {hi, *plain}, "quorinp-c4");
    for (std::size_t i = 0; i < y->size(); ++i) quorin::plot_circle(plot, "quorinp-d4", (*c)[i], (*y)[i], 4.0);
    quorin::plot_vline(plot, "quorinp-c3", "known mean " + f4(*mu), *mu);
    quorin::plot_marker(plot, f4(*estimate), *mu, *estimate);

    const std::string caption =
        "A control-variate estimate for the paired draws y = " + vector_text(*y) + " and c = " + vector_text(*c) +
        " with the known mean of c = " + f4(*mu) +
        ": the line is the model's estimate for every known mean of c (slope = the computed coefficient " +
        f4(*coefficient) + "); read at the known mean it gives the computed estimate " + f4(*estimate) +
        " instead of the plain mean " + f4(*plain) + " (dashed); computed variance factor " + f4(*factor) + ".";
    return quorin::make_figure(context, "fit", "Control variate: correcting the mean along the regression line",
                               kHeight, caption, quorin::finish_plot(plot));
}

// Solves the first 128 indices in two dimensions, whatever dimension was given, because the
// picture needs exactly two coordinates. Failed points are skipped, and the caption counts those
// that were obtained.
Slot halton_figure(SolveContext& context) {
    auto index = input_whole_number(context, "index");
    if (!index) return std::nullopt;

    Points points;
    std::optional<std::pair<double, double>> marked;
    for (std::int64_t i = 1; i <= kHaltonPoints; ++i) {
        auto point = first_two(context.solve_again_with({int_input("index", i), int_input("dimension", 2)}));
        if (!point) continue;
        points.push_back(*point);
        // A given index from 1 to 128 is picked up in passing and needs no further solve.
        if (i == *index) marked = point;
    }
    // The given index outside the drawn ones, or its solve failed: its own point, in two dimensions.
    if (!marked) marked = first_two(context.solve_again_with({int_input("dimension", 2)}));
    if (points.size() < kLeastHaltonPoints) return std::nullopt;

    Plot plot;
    plot.x = quorin::PlotAxis{kSquareLeft, kSquareRight, quorin::kFrameLeft, quorin::kFrameRight, false};
    plot.y = quorin::PlotAxis{0, 1, quorin::kFrameBottom, quorin::kFrameTop, false};
    quorin::draw_axes(plot.axes, plot.x, plot.y, "First coordinate (base 2)", "Second coordinate (base 3)",
                      "the first 128 points");
    // The frame is wider than the unit square, so the square itself is outlined to show where the
    // points can lie.
    quorin::plot_area(plot, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "", "quorinp-c4");
    for (const auto& [x, y] : points) quorin::plot_circle(plot, "quorinp-d4", x, y, 2.6);
    std::string marked_text;
    // If the given point could not be obtained, the figure still appears, without the marker and
    // without its sentence in the caption.
    if (marked) {
        quorin::plot_marker(plot, "index " + std::to_string(*index), marked->first, marked->second);
        marked_text = " Marked: index " + std::to_string(*index) + ", point (" + f4(marked->first) + ", " +
                      f4(marked->second) + ").";
    }
    const std::string caption = "The first " + std::to_string(points.size()) +
                                " points of the two-dimensional Halton sequence (bases 2 and 3), each computed by the "
                                "model: they fill the unit square evenly, without the clumps and gaps of random "
                                "points." +
                                marked_text;
    return quorin::make_figure(context, "points", "Halton points filling the unit square", kHeight, caption,
                               quorin::finish_plot(plot));
}

// Sets target and proposal density side by side for each draw, so that the ratio behind its weight
// can be seen. The estimates and the effective sample size are taken from the answer and not
// recomputed from the bars.
Slot importance_sampling_figure(SolveContext& context) {
    auto values = context.input_vector("values"), target = context.input_vector("target_density"),
         proposal = context.input_vector("proposal_density");
    if (!values || !target || !proposal) return std::nullopt;
    const std::size_t n = values->size();
    // The three lists describe the same draws by position and must agree in length.
    if (target->size() != n || proposal->size() != n || n > kMostDraws) return std::nullopt;
    std::vector<std::string> labels;
    for (double v : *values) labels.push_back("x = " + f4(v));
    auto estimate = output(context, "estimate");
    if (!estimate) return std::nullopt;
    std::vector<quorin::Series> series{{"target p", {}}, {"proposal q", {}}};
    for (std::size_t i = 0; i < n; ++i) {
        // Position i in both series belongs to labels[i], so the three lists have to grow in the
        // same order.
        series[0].values.emplace_back((*target)[i]);
        series[1].values.emplace_back((*proposal)[i]);
    }
    auto ess = output(context, "effective_sample_size");
    if (!ess) return std::nullopt;
    const std::string body = quorin::grouped_bar_chart(labels, series, {}, "Draw", "Density",
                                                       "estimate " + f4(*estimate) + ", ESS " + f4(*ess));
    auto unnormalised = output(context, "unnormalized_estimate");
    // The unnormalised estimate appears only in the caption, yet without it there is no figure, as
    // the sentence would be incomplete.
    if (!unnormalised || body.empty()) return std::nullopt;
    const std::string caption =
        "Importance sampling with draws whose values are " + vector_text(*values) + ", target densities " +
        vector_text(*target) + " and proposal densities " + vector_text(*proposal) +
        ": where the target is higher than the proposal a draw counts more. Computed: self-normalised estimate " +
        f4(*estimate) + ", unnormalised " + f4(*unnormalised) + ", effective sample size " + f4(*ess) + ".";
    return quorin::make_figure(context, "bars", "Target and proposal densities of the draws", kHeight, caption, body);
}

}  // namespace bayes::figs
