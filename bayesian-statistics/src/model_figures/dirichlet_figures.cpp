// Figures of the Dirichlet-multinomial model and of the normal model from a summary: every count
// vector's probability, category means with whiskers and as the counts grow, and the normal
// posterior as the sample size grows.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "figures/plot_panel.hpp"
#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"

namespace bayes::figs {

namespace {
// The count-vector limits apply one after the other: at most 12 observations keeps the enumeration
// small, and at most 40 vectors then decides whether a chart is drawn at all.
constexpr double kMostObservations = 12;
constexpr std::size_t kMostCountVectors = 40;
constexpr std::size_t kMostCategories = 12;
constexpr std::size_t kMostCategoryLines = 6;
// The ends 1 and 32 are repeated as literals in dirichlet_means_figure, in the span of the limit
// lines and in its caption, so a change here has to be made there too.
constexpr double kMultipliers[] = {1, 1.5, 2, 3, 4, 6, 8, 12, 16, 23, 32};
// Large enough for the counts to swamp an ordinary prior, so a solve at this multiple stands in
// for the limit. The caption spells it out as "a million times over".
constexpr double kManyTimes = 1e6;

std::vector<std::string> numbered_labels(std::size_t n, std::string_view prefix) {
    std::vector<std::string> labels;
    for (std::size_t i = 1; i <= n; ++i) labels.push_back(std::string(prefix) + std::to_string(i));
    return labels;
}

// Below a total of 10 every count is a single digit, so 2, 0, 1 can be run together as "201". From
// 10 on a count may have two digits, and 10, 2, 0 needs its commas to stay readable as "10,2,0".
std::string count_vector_label(const std::vector<double>& counts, double total) {
    std::vector<std::string> parts;
    for (double c : counts) parts.push_back(f4(c));
    return join(parts, total < 10 ? "" : ",");
}

std::vector<double> scaled(const std::vector<double>& v, double m) {
    std::vector<double> out;
    for (double x : v) out.push_back(m * x);
    return out;
}

std::optional<std::vector<double>> list_of(const Answer& answer, std::string_view name) {
    return quorin::answer_number_list(answer.values, name);
}
}  // namespace

std::vector<double> ones_vector(std::size_t n) { return std::vector<double>(n, 1.0); }

// Solves the model twice for each possible count vector, once under the given prior and once under
// a comparison prior, and pairs the results as grouped bars. Returns nothing when an input is
// missing, the case is too large to chart or the chart comes back empty.
Slot dirichlet_evidence_figure(SolveContext& context) {
    auto alpha = context.input_vector("alpha"), counts = context.input_vector("counts");
    auto probability = output(context, "probability");
    if (!alpha || !counts || !probability) return std::nullopt;
    // Negative zero is the exact identity of floating-point addition: adding 0.0 gives 0.0 and
    // adding 3.0 gives 3.0.
    double n = -0.0;
    for (double c : *counts) n += c;
    const std::size_t k = counts->size();
    // The range test is written positively and then negated so that a NaN total, which fails every
    // comparison, is rejected too. It must come before the casts below, which need a finite whole
    // number, and it bounds the enumeration: 12 observations over 4 categories give 455 vectors.
    if (!(n >= 0 && n <= kMostObservations && std::trunc(n) == n) || k < 2 || k > 4) return std::nullopt;
    std::vector<std::vector<double>> vectors;
    std::vector<double> partial;
    enumerate_count_vectors(static_cast<std::int64_t>(n), static_cast<std::int64_t>(k), partial, vectors);
    // Splitting n over k categories gives C(n+k-1, k-1) vectors, so the limit depends on both:
    // with 3 categories, 7 observations give 36 and pass, while 8 give 45 and are dropped.
    if (vectors.size() > kMostCountVectors) return std::nullopt;

    // The comparison prior is all fours, unless that is exactly the given prior. Then it becomes
    // all ones, so that the two series never show the same prior.
    std::vector<double> other(k, 4.0);
    if (*alpha == other) other = ones_vector(k);
    std::vector<std::string> labels;
    quorin::Series given{"Dirichlet(" + vector_text(*alpha) + ")", {}};
    quorin::Series compared{"Dirichlet(" + vector_text(other) + ")", {}};
    // Folds a failed solve and an answer without a probability into the same empty value.
    auto probability_of = [](const std::optional<Answer>& a) -> std::optional<double> {
        return a ? quorin::answer_number(*a, "probability") : std::nullopt;
    };
    // Each pass adds one label and one entry to both series, even when a solve fails, because bars
    // and labels are matched by index.
    for (const auto& v : vectors) {
        labels.push_back(count_vector_label(v, n));
        given.values.push_back(probability_of(context.solve_again_with({InputEntry{"counts", vector_input_value(v)}})));
        compared.values.push_back(probability_of(context.solve_again_with(
            {InputEntry{"counts", vector_input_value(v)}, InputEntry{"alpha", vector_input_value(other)}})));
    }
    auto body = quorin::grouped_bar_chart(labels, {given, compared}, {}, "Counts per category", "Probability",
                                          "P(" + vector_text(*counts) + ") = " + f4(*probability));
    if (body.empty()) return std::nullopt;
    const std::string caption = "The Dirichlet-multinomial probability of each of the " +
                                std::to_string(vectors.size()) + " ways to split " + f4(n) + " observations over " +
                                std::to_string(k) +
                                " categories (each label: the count of every category in turn), under the given "
                                "Dirichlet(" +
                                vector_text(*alpha) + ") prior and a Dirichlet(" + vector_text(other) +
                                ") prior for comparison; each probability computed by the model. The counts given, " +
                                vector_text(*counts) + ", have probability " + f4(*probability) + ".";
    return quorin::make_figure(context, "bars", "Probability of every count vector under two priors", 340, caption,
                               body);
}

// Draws one horizontal bar per category from the posterior means in the answer, with whiskers of
// two standard deviations. It uses the answer already computed and solves nothing again.
Slot dirichlet_whiskers_figure(SolveContext& context) {
    auto post_alpha = list_of(context.answer, "post_alpha"), means = list_of(context.answer, "posterior_means"),
         variances = list_of(context.answer, "posterior_variances");
    if (!post_alpha || !means || !variances) return std::nullopt;
    const std::size_t k = means->size();
    // The loops below index means and variances together, so their lengths must agree. post_alpha
    // is used only as text.
    if (variances->size() != k || k < 1 || k > kMostCategories) return std::nullopt;
    std::vector<double> sd;
    // A small positive start keeps the axis from having zero length when all means and variances
    // are zero.
    double reach = 1e-9;
    for (std::size_t i = 0; i < k; ++i) {
        // A variance below zero is raised to zero before the root. With this argument order a NaN
        // variance stays NaN, and the finite check below then keeps it out of the axis range.
        sd.push_back(std::sqrt(std::max((*variances)[i], 0.0)));
        const double top = (*means)[i] + 2 * sd[i];
        if (std::isfinite(top)) reach = std::max(reach, top);
    }
    // The axis reaches far enough for each mean's label to stand right of its whisker's cap, not
    // on it: the label starts 6 units after the cap and ends by x 502.
    double axis_end = 1.12 * reach;
    // The bound rearranges 408 * top / axis_end + label width <= 400. With top 0.5 and a label 60
    // wide, room is 340 and the axis must reach 408 * 0.5 / 340 = 0.6, more than the default 1.12
    // * 0.5 = 0.56. The largest need over all rows wins.
    for (std::size_t i = 0; i < k; ++i) {
        const double top = (*means)[i] + 2 * sd[i];
        const double room = 400 - quorin::estimated_text_width("quorinp-vt", f4((*means)[i]));
        if (std::isfinite(top) && top > 0 && room > 0) axis_end = std::max(axis_end, 408 * top / room);
    }
    quorin::Plot plot =
        quorin::new_category_plot(numbered_labels(k, "category "), "Posterior mean of the category probability",
                                  "posterior Dirichlet(" + vector_text(*post_alpha) + ")", 0, axis_end, false);
    using quorin::axis_position;
    using quorin::svg_num1;
    for (std::size_t i = 0; i < k; ++i) {
        const double row = static_cast<double>(i), mean = (*means)[i];
        const double x0 = axis_position(plot.x, 0), x1 = axis_position(plot.x, mean);
        const double y0 = axis_position(plot.y, row - 0.3), y1 = axis_position(plot.y, row + 0.3);
        // A non-finite position would be written into the SVG as an invalid number, so such a bar
        // is left out. Taking the minimum and the absolute difference gives a proper corner and
        // non-negative sizes whichever way an axis runs.
        if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))
            plot.marks += "<rect class=\"quorinp-b\" x=\"" + svg_num1(std::min(x0, x1)) + "\" y=\"" +
                          svg_num1(std::min(y0, y1)) + "\" width=\"" + svg_num1(std::fabs(x1 - x0)) + "\" height=\"" +
                          svg_num1(std::fabs(y1 - y0)) + "\"/>";
        // A probability cannot be negative, so the lower whisker stops at 0: mean 0.1 with sd 0.08
        // gives 0 to 0.26 rather than -0.06 to 0.26. The upper end is not cut.
        const double lo = std::max(mean - 2 * sd[i], 0.0), hi = mean + 2 * sd[i];
        quorin::plot_line(plot, {{lo, row}, {hi, row}}, "quorinp-k");
        quorin::plot_line(plot, {{hi, row - 0.12}, {hi, row + 0.12}}, "quorinp-k");
        quorin::plot_line(plot, {{lo, row - 0.12}, {lo, row + 0.12}}, "quorinp-k");
        // The label is anchored at the whisker's upper end, not at the mean. Its offset of 6 is
        // the gap allowed for when axis_end was chosen, so the two must change together.
        quorin::plot_label(plot, "start", "quorinp-vt", f4(mean), hi, row, 6, 4.5);
    }
    auto alpha = context.input_vector("alpha"), counts = context.input_vector("counts");
    if (!alpha || !counts) return std::nullopt;
    const std::string caption = "A Dirichlet(" + vector_text(*alpha) + ") prior over " + std::to_string(k) +
                                " categories updated with the counts " + vector_text(*counts) +
                                ": the computed posterior Dirichlet(" + vector_text(*post_alpha) +
                                "), posterior means " + vector_text(*means) +
                                "; whiskers ± 2 posterior standard deviations (square roots of the computed "
                                "variances " +
                                vector_text(*variances) + ").";
    return quorin::make_figure(context, "bars", "Category probabilities after multinomial counts", 340, caption,
                               quorin::finish_plot(plot));
}

// Solves the model again with the counts scaled by each multiplier and draws one curve per
// category. With prior (1, 1) and counts (3, 1), the first mean goes from 4/6 = 0.667 at m = 1 to
// 97/130 = 0.746 at m = 32, close to the observed share 0.75.
Slot dirichlet_means_figure(SolveContext& context) {
    auto counts = context.input_vector("counts");
    if (!counts || counts->empty() || counts->size() > kMostCategoryLines) return std::nullopt;
    const std::size_t k = counts->size();
    std::vector<quorin::NamedCurve> curves;
    for (const auto& name : numbered_labels(k, "category ")) curves.push_back({name, {}});
    // A list of the wrong length counts as a failure, because callers index the result up to k.
    auto means_for = [&](double m) -> std::optional<std::vector<double>> {
        auto a = context.solve_again_with({InputEntry{"counts", vector_input_value(scaled(*counts, m))}});
        if (!a) return std::nullopt;
        auto means = list_of(*a, "posterior_means");
        if (!means || means->size() != k) return std::nullopt;
        return means;
    };
    // A multiplier whose solve fails is skipped for all categories at once, so the curves always
    // have equally many points and the first can speak for the rest in the length check below.
    for (double m : kMultipliers)
        if (auto means = means_for(m))
            for (std::size_t i = 0; i < k; ++i) curves[i].points.emplace_back(m, (*means)[i]);
    // The limit lines are optional: if this solve fails, the figure is drawn without them and the
    // caption drops its mention. They are appended after the k category curves, unnamed, as flat
    // two-point lines.
    auto limit = means_for(kManyTimes);
    if (limit)
        for (std::size_t i = 0; i < k; ++i) curves.push_back({"", {{1.0, (*limit)[i]}, {32.0, (*limit)[i]}}});
    if (curves.front().points.size() < 4) return std::nullopt;
    auto alpha = context.input_vector("alpha");
    if (!alpha) return std::nullopt;
    auto body = quorin::series_plot(curves, "Counts multiplied by m", "Posterior mean",
                                    "counts " + vector_text(*counts) + " times m", std::nullopt, "", true);
    if (body.empty()) return std::nullopt;
    const std::string tail = limit
                                 ? " (thin horizontal lines: the model's means for the counts a million times over, " +
                                       vector_text(*limit) + ")"
                                 : "";
    const std::string caption = "Posterior means of " + std::to_string(k) +
                                " category probabilities under the Dirichlet(" + vector_text(*alpha) +
                                ") prior when the counts " + vector_text(*counts) +
                                " are multiplied by m = 1 to 32, each computed by the model: with more data the "
                                "means leave the prior and approach the observed shares" +
                                tail + ".";
    return quorin::make_figure(context, "lines", "Category means moving from the prior to the observed shares", 340,
                               caption, body);
}

// Solves the model again over a range of sample sizes, with the other inputs as given, and draws
// the posterior mean inside its interval band. The given n is marked with the values from the
// original answer.
Slot normal_summary_figure(SolveContext& context) {
    auto n = input_whole_number(context, "n");
    auto mean = output(context, "posterior_mean"), lower = output(context, "lower"), upper = output(context, "upper");
    if (!n || !mean || !lower || !upper) return std::nullopt;
    // Kept below the largest whole number a nested solve can take.
    const double big = std::min(std::max(2.0 * static_cast<double>(*n), 100.0), 4.6e18);
    // Starting with the given n puts its marker on a computed point of the curve, even when the
    // grid below misses it.
    std::vector<std::int64_t> sizes{*n};
    // Seventeen sizes spaced evenly in the logarithm, from 1 to big. For n = 20, big is 100 and
    // the grid begins 1, 1, 2, 2, 3 after rounding, hence the duplicates removed below.
    for (int k = 0; k <= 16; ++k) sizes.push_back(static_cast<std::int64_t>(std::round(std::pow(big, k / 16.0))));
    // Sorting must come first, since unique drops only neighbouring duplicates. The ascending
    // order also makes the last point the largest size and lets the lines run left to right.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());

    Points means, lowers, uppers;
    for (std::int64_t s : sizes) {
        auto a = context.solve_again_with({int_input("n", s)});
        if (!a) continue;
        auto m = quorin::answer_number(*a, "posterior_mean"), l = quorin::answer_number(*a, "lower"),
             u = quorin::answer_number(*a, "upper");
        // A size is kept only when all three values exist, so the three curves stay in step.
        if (!m || !l || !u) continue;
        const double x = static_cast<double>(s);
        means.emplace_back(x, *m);
        lowers.emplace_back(x, *l);
        uppers.emplace_back(x, *u);
    }
    if (means.size() <= 4) return std::nullopt;
    auto sample_mean = number_input(context, "sample_mean");
    if (!sample_mean) return std::nullopt;
    double y_lo = means.front().second, y_hi = y_lo;
    for (const Points* curve : {&means, &lowers, &uppers})
        for (const auto& [x, y] : *curve) {
            y_lo = std::min(y_lo, y);
            y_hi = std::max(y_hi, y);
        }
    // The largest size that was actually solved, which can be smaller than big. It sets the axis
    // end, the dashed line and the caption.
    const double largest = means.back().first;
    quorin::Plot plot =
        quorin::new_plot("Sample size n", "Posterior mean and interval",
                         "n = " + std::to_string(*n) + ": mean " + f4(*mean) + ", " + interval_text(*lower, *upper), 1,
                         largest, y_lo, y_hi, true, true);
    // The band is one closed outline: along the upper bounds from left to right, then back along
    // the lower bounds in reverse. Without the reversal the outline would cross itself.
    Points band = uppers;
    band.insert(band.end(), lowers.rbegin(), lowers.rend());
    quorin::plot_area(plot, band, "quorinp-s", "");
    quorin::plot_line(plot, means, "quorinp-c");
    quorin::plot_dashed_line(plot, {1.0, *sample_mean}, {largest, *sample_mean}, "quorinp-c4");
    quorin::plot_marker(plot, "n = " + std::to_string(*n), static_cast<double>(*n), *mean);

    auto level = number_input(context, "level");
    // The level is optional: without it the caption says just "credible interval". The prior and
    // sigma are required, and the figure is dropped if one is missing.
    const std::string level_text = level ? percent_text(*level) : "";
    auto prior_mean = number_input(context, "prior_mean"), prior_sd = number_input(context, "prior_sd"),
         sigma = number_input(context, "sigma");
    if (!prior_mean || !prior_sd || !sigma) return std::nullopt;
    const std::string caption =
        "A normal prior (mean " + f4(*prior_mean) + ", sd " + f4(*prior_sd) + ") and data with σ = " + f4(*sigma) +
        " and sample mean " + f4(*sample_mean) + " (dashed): the model's posterior mean and " + level_text +
        "credible interval (shaded) for " + std::to_string(means.size()) + " sample sizes from 1 to " + f4(largest) +
        ", moving from the prior towards the data. Marked: n = " + std::to_string(*n) + ", posterior mean " +
        f4(*mean) + ", interval " + interval_text(*lower, *upper) + ".";
    return quorin::make_figure(context, "band", "Normal posterior shrinking towards the data as n grows", 340, caption,
                               quorin::finish_plot(plot));
}

}  // namespace bayes::figs
