// Figures of the Gauss-Hermite rule (stems of nodes and weights for the n given and wider
// rules) and of the three capabilities that combine measurements with uncertainties.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"

namespace bayes::figs {

namespace {
constexpr double kHeight = 340;

// Returns minus infinity for an empty list. NaN entries are passed over, because std::max keeps
// its first argument when the comparison with NaN is false.
double largest(const std::vector<double>& v) {
    double m = -std::numeric_limits<double>::infinity();
    for (double x : v) m = std::max(m, x);
    return m;
}
}  // namespace

// Sets the rule for the given n beside those with two and four times as many nodes. The axes are
// fitted to all the rules collected, so they can be drawn only once the last solve is done.
Slot gauss_hermite_figure(SolveContext& context) {
    auto n = input_whole_number(context, "n");
    if (!n) return std::nullopt;
    struct Rule {
        // The node count of the rule; nodes[j] belongs with weights[j].
        std::int64_t m;
        std::vector<double> nodes, weights;
    };
    std::vector<Rule> rules;
    // The given n comes first, so rules[0] is its rule whenever that one is usable. n = 5 gives 5,
    // 10 and 20 nodes; n = 20 gives 20 and 40, as 80 is over the limit below.
    for (std::int64_t factor : {1, 2, 4}) {
        std::int64_t m;
        // The product is checked for overflow before it is compared, since signed overflow is
        // undefined. A rule below 1 or above 64 nodes is skipped and the others are still tried.
        if (__builtin_mul_overflow(*n, factor, &m) || m < 1 || m > 64) continue;
        // Declared outside the branch below because answer may point into it; inside that block
        // the nested answer would be gone before its lists are read.
        std::optional<Answer> nested;
        const Answer* answer = &context.answer;
        if (factor != 1) {
            nested = context.solve_again_with({int_input("n", m)});
            if (!nested) continue;
            answer = &*nested;
        }
        auto nodes = quorin::answer_number_list(answer->values, "nodes");
        auto weights = quorin::answer_number_list(answer->values, "weights");
        // Nodes and weights are later read with one shared index, so lists of different length
        // cannot be used.
        if (!nodes || !weights || nodes->size() != weights->size()) continue;
        rules.push_back({m, std::move(*nodes), std::move(*weights)});
    }
    if (rules.empty()) return std::nullopt;

    // Starts with an empty range, plus infinity for the minimum and minus infinity for the maxima,
    // so the first number replaces them. The later two are derived from xmin and need it declared
    // first.
    double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin, wmax = -xmin;
    std::vector<std::string> counts, texts;
    for (const Rule& r : rules) {
        for (double x : r.nodes) xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        wmax = std::max(wmax, largest(r.weights));
        counts.push_back(std::to_string(r.m));
        texts.push_back("n = " + std::to_string(r.m) + ": largest node " + f4(largest(r.nodes)) + ", largest weight " +
                        f4(largest(r.weights)));
    }
    // Five per cent of the span, but at least 0.5: nodes from -6 to 6 get 0.6, and a single node
    // still gets an axis of width 1.
    const double pad = std::max(0.05 * (xmax - xmin), 0.5);
    double x_lo = xmin - pad, x_hi = xmax + pad;
    // Catches a range that is empty, not finite, or so far from zero that the padding is lost in
    // rounding. With no nodes, pad is 0.5 and d is 1, so the axis becomes -1.5 to 1.5.
    if (!(x_hi > x_lo) || !std::isfinite(x_hi - x_lo)) {
        const double base = std::fabs(xmin - pad);
        const double d = base == 0 || !std::isfinite(base) ? 1 : 0.1 * base;
        x_lo = (std::isfinite(xmin) ? xmin : 0) - pad - d;
        x_hi = (std::isfinite(xmax) ? xmax : 0) + pad + d;
    }
    double y_lo = 0, y_hi = 1.1 * wmax;
    // Without a positive largest weight the axis would have no height. A largest weight of 0 gives
    // -1 to 1, and so does a maximum that is not finite.
    if (!(y_hi > 0) || !std::isfinite(y_hi)) {
        y_lo = -1;
        y_hi = std::isfinite(y_hi) ? y_hi + 1 : 1;
    }
    Plot plot;
    plot.x = quorin::PlotAxis{x_lo, x_hi, quorin::kFrameLeft, quorin::kFrameRight, false};
    plot.y = quorin::PlotAxis{y_lo, y_hi, quorin::kFrameBottom, quorin::kFrameTop, false};
    quorin::draw_axes(plot.axes, plot.x, plot.y, "Node x", "Weight", std::to_string(*n) + " nodes");
    // These two lists run in parallel: entry i styles the stems of rule i and its legend swatch,
    // so they have to be reordered together.
    constexpr std::string_view kStems[] = {"quorinp-d", "quorinp-d2", "quorinp-d3"};
    constexpr std::string_view kSwatches[] = {"quorinp-b", "quorinp-b2", "quorinp-b3"};
    // The rule of the n given is drawn last, on top.
    for (std::size_t i = rules.size(); i-- > 0;) {
        Points points;
        for (std::size_t j = 0; j < rules[i].nodes.size(); ++j)
            points.emplace_back(rules[i].nodes[j], rules[i].weights[j]);
        quorin::plot_stems(plot, points, kStems[i % 3]);
    }
    std::vector<quorin::LegendItem> legend;
    // The legend runs upwards from the given n, the reverse of the drawing order, but uses the
    // same index i for the style.
    for (std::size_t i = 0; i < rules.size(); ++i)
        legend.push_back({"n = " + std::to_string(rules[i].m), kSwatches[i % 3]});
    quorin::legend_entry(plot, legend);
    const std::string caption = "Gauss-Hermite rules with " + join(counts, ", ") +
                                " nodes (the n given and wider ones): each node with its weight as a stem, all "
                                "computed by the model (" +
                                join(texts, "; ") +
                                "). Wider rules reach further into the tails with ever smaller "
                                "weights.";
    return quorin::make_figure(context, "stems", "Gauss-Hermite nodes and weights", kHeight, caption,
                               quorin::finish_plot(plot));
}

// Each of the three cases fills the rows, the title and the caption, and the drawing at the end is
// shared. The order of rows matters: the entries come first and the combined result last, because
// the heading is read from the last row.
Slot measurement_intervals_figure(SolveContext& context) {
    std::vector<IntervalRow> rows;
    std::string title, caption;
    std::optional<double> reference;
    // Adds rows of value ± half-width, at most twelve of them. It indexes halfs by the length of
    // points, so a caller has to compare the two sizes first, as the three cases do.
    auto entry_rows = [&rows](const std::vector<double>& points, const std::vector<double>& halfs,
                              std::string_view label) {
        for (std::size_t i = 0; i < points.size() && i < 12; ++i)
            rows.push_back({std::string(label) + std::to_string(i + 1), points[i] - halfs[i], points[i] + halfs[i],
                            points[i], false});
    };
    if (context.key == "uncertainty_sum") {
        auto values = context.input_vector("values"), uncertainties = context.input_vector("uncertainties");
        auto value = output(context, "value"), uncertainty = output(context, "uncertainty");
        if (!values || !uncertainties || !value || !uncertainty || values->size() != uncertainties->size())
            return std::nullopt;
        entry_rows(*values, *uncertainties, "x");
        // The result follows the inputs with its last field true; this case sets no reference, so
        // only the other two hand a reference value to the drawing.
        rows.push_back({"y", *value - *uncertainty, *value + *uncertainty, *value, true});
        // Coefficients are optional: without them the caption merely lacks their clause.
        auto coefficients = context.input_vector("coefficients");
        title = "Inputs and result of an uncertain sum";
        caption = "A weighted sum y = Σ c_i x_i of the inputs " + vector_text(*values) +
                  " with standard uncertainties " + vector_text(*uncertainties) +
                  (coefficients ? coefficients_clause(*coefficients) : std::string()) +
                  ", each drawn as value ± uncertainty: the computed y = " + f4(*value) + " ± " + f4(*uncertainty) +
                  ". Uncertainties add in quadrature, so the result is less uncertain than their plain sum.";
    } else if (context.key == "inverse_variance_weighted_mean") {
        auto values = context.input_vector("values"), uncertainties = context.input_vector("uncertainties");
        auto mean = output(context, "weighted_mean"), uncertainty = output(context, "uncertainty");
        if (!values || !uncertainties || !mean || !uncertainty || values->size() != uncertainties->size())
            return std::nullopt;
        entry_rows(*values, *uncertainties, "x");
        rows.push_back({"mean", *mean - *uncertainty, *mean + *uncertainty, *mean, true});
        reference = *mean;
        auto chi_square = output(context, "chi_square");
        if (!chi_square) return std::nullopt;
        // The Birge ratio may be missing and is then worded as not defined, whereas a missing
        // chi-square, just above, drops the figure.
        auto birge = output(context, "birge_ratio");
        title = "Measurements and their inverse-variance weighted mean";
        caption = "The " + std::to_string(values->size()) + " measurements " + vector_text(*values) +
                  " with standard uncertainties " + vector_text(*uncertainties) +
                  ", each drawn as value ± uncertainty, and the computed inverse-variance weighted mean " + f4(*mean) +
                  " ± " + f4(*uncertainty) +
                  " (bottom row and dashed line): the most precise measurement pulls hardest. Computed χ² = " +
                  f4(*chi_square) + ", Birge ratio " + (birge ? f4(*birge) : not_defined_text()) + ".";
    } else {
        // Any remaining key is treated as stratified sampling. Only the means and sds become rows;
        // the weights and sample sizes appear in the caption.
        auto weights = context.input_vector("weights"), means = context.input_vector("means");
        auto sds = context.input_vector("sds"), sizes = context.input_vector("sizes");
        auto estimate = output(context, "estimate"), se = output(context, "standard_error");
        if (!weights || !means || !sds || !sizes || !estimate || !se || means->size() != sds->size() ||
            weights->size() != means->size())
            return std::nullopt;
        entry_rows(*means, *sds, "stratum ");
        // The bottom row spans two standard errors to each side, unlike the strata, which show one
        // sd: an estimate of 10 with standard error 0.5 runs from 9 to 11.
        rows.push_back({"estimate", *estimate - 2 * *se, *estimate + 2 * *se, *estimate, true});
        reference = *estimate;
        title = "Strata and the stratified estimate";
        caption = "Stratified sampling with weights " + vector_text(*weights) + ", stratum means " +
                  vector_text(*means) + ", standard deviations " + vector_text(*sds) + " and sample sizes " +
                  vector_text(*sizes) + ": each stratum's mean ± sd, and the computed overall estimate " +
                  f4(*estimate) + " with standard error " + f4(*se) + " (bottom row: ± 2 standard errors).";
    }
    // The heading below dereferences the point of the last row, so it has to be present.
    if (rows.empty() || !rows.back().point) return std::nullopt;
    const IntervalRow& last = rows.back();
    // The half-width is worked back from the bounds, so it matches the bar drawn. For the
    // stratified case, 9 to 11 reads "± 1", which is two standard errors.
    const std::string heading = last.label + " = " + f4(*last.point) + " ± " + f4((last.upper - last.lower) / 2);
    auto body = interval_rows_body(rows, "Value", heading, reference);
    if (!body) return std::nullopt;
    return quorin::make_figure(context, "intervals", title, kHeight, caption, *body);
}

}  // namespace bayes::figs
