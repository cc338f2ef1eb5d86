// Figures of uncertainty propagation that re-solve the capability with one source of
// uncertainty at a time: the slope that carries u(x) into u(f), the contributions of the
// inputs of a power law, and the relative uncertainties of a product and a quotient.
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
// 60 steps make 61 points, because the loop over k includes both ends. The caption spells out that
// 61, so the two must change together.
constexpr int kSlopeSteps = 60;
constexpr std::size_t kLeastSlopePoints = 10;
// Each input costs one more solve and takes one bar, so the limit means at most 10 extra solves
// and 11 bars with the total.
constexpr std::size_t kMostPowerLawInputs = 10;

// Where f changes sign between two neighbouring points and the model's value half-way is further
// from 0 than at either, f passes a pole there (tan at pi/2, 1/x at 0): a gap is put in, so that
// the curve is broken there instead of joined across. One more solve for each change of sign.
Points broken_at_poles(SolveContext& context, const Points& points) {
    Points out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        out.push_back(points[i]);
        if (i + 1 == points.size()) break;
        const auto [xa, ya] = points[i];
        const auto [xb, yb] = points[i + 1];
        // A zero or NaN at either point makes this test fail, so such a pair costs no extra solve
        // and is joined as it stands.
        if (!(ya * yb < 0)) continue;
        const Points middle = context.sweep_output("x", {(xa + xb) / 2}, "value");
        // No value at the midpoint counts as a pole too. For tan between 1.5 and 1.7 the ends are
        // about 14.1 and -7.7 and the middle, at 1.6, about -34.2, so a gap goes in. For f = x
        // between -1 and 2 the middle is 0.5, below 2, and the curve stays joined.
        if (middle.empty() || std::fabs(middle[0].second) >= std::max(std::fabs(ya), std::fabs(yb)))
            out.emplace_back((xa + xb) / 2, NAN);
    }
    return out;
}

// The gaps from broken_at_poles carry NaN as their y. Plain std::min and std::max give a result
// that depends on argument order when one side is NaN, which could spoil the axis range.
double min_ignoring_nan(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b); }
double max_ignoring_nan(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b); }
}  // namespace

// Sweeps x through the capability to get the curve, then lays the bands x ± u and f ± u(f) over
// it. A zero u(x) gives no figure, since the range and the vertical band would have no width.
Slot slope_figure(SolveContext& context) {
    auto x = number_input(context, "x"), u = number_input(context, "ux");
    auto f = output(context, "value"), uf = output(context, "uncertainty");
    if (!x || !u || !f || !uf || !(*u > 0)) return std::nullopt;

    // Four uncertainties to each side leave the band a quarter of the range: x = 10 with u = 0.5
    // sweeps 8 to 12, and the band runs from 9.5 to 10.5.
    const double lo = *x - 4 * *u, hi = *x + 4 * *u;
    std::vector<double> grid;
    for (int k = 0; k <= kSlopeSteps; ++k) grid.push_back(lo + (hi - lo) * k / kSlopeSteps);
    const Points swept = context.sweep_output("x", grid, "value");
    if (swept.size() < kLeastSlopePoints) return std::nullopt;
    const Points points = broken_at_poles(context, swept);

    // Starting from f ± u(f) keeps the whole horizontal band in the frame even where the curve
    // covers less height. The curve's points can only widen it.
    double ymin = *f - *uf, ymax = *f + *uf;
    for (const auto& p : points) {
        ymin = min_ignoring_nan(ymin, p.second);
        ymax = max_ignoring_nan(ymax, p.second);
    }
    // The ends are real swept points, never NaN gaps, because broken_at_poles puts a gap only
    // between two neighbours.
    const double x0 = points.front().first, xn = points.back().first;
    Plot plot = quorin::new_plot("x", "f(x)", "f = " + f4(*f) + " ± " + f4(*uf), x0, xn, ymin, ymax, false, true);
    // Each band spans the frame across. Its ends are the frame's own edges: an overhang measured in
    // the other axis' units can map to millions of pixels, and the renderer then drops the band.
    quorin::plot_area(plot, {{*x - *u, plot.y.lo}, {*x + *u, plot.y.lo}, {*x + *u, plot.y.hi}, {*x - *u, plot.y.hi}},
                      "quorinp-s3", "");
    quorin::plot_area(plot,
                      {{plot.x.lo, *f - *uf}, {plot.x.hi, *f - *uf}, {plot.x.hi, *f + *uf}, {plot.x.lo, *f + *uf}},
                      "quorinp-s2", "");
    quorin::plot_line(plot, points, "quorinp-c");
    quorin::plot_marker(plot, "x = " + f4(*x) + " ± " + f4(*u), *x, *f);

    // The key decides which input names the subject: the power needs a numeric exponent, any other
    // capability a function text. Without it there is no figure.
    const bool power = context.key == "uncertainty_power";
    std::string subject;
    if (power) {
        auto exponent = number_input(context, "exponent");
        if (!exponent) return std::nullopt;
        subject = "x^" + f4(*exponent);
    } else {
        auto function = context.input_text("function");
        if (!function) return std::nullopt;
        subject = "the function " + *function;
    }
    const std::string caption = "Uncertainty of " + subject +
                                ": f is drawn from the model's value at 61 points around x = " + f4(*x) +
                                "; the vertical band is the stated x ± u(x) = " + f4(*x) + " ± " + f4(*u) +
                                ", the horizontal band the computed f = " + f4(*f) + " ± " + f4(*uf) +
                                ". The slope of f at x carries one band into the other.";
    return quorin::make_figure(
        context, "propagation",
        std::string("An uncertainty carried through ") + (power ? "a power" : "a function") + " by its slope", kHeight,
        caption, quorin::finish_plot(plot));
}

// Solves once per input with the other uncertainties at zero, then sets those results beside the
// answer's own total. A single failed solve drops the whole figure, not just its bar.
Slot power_law_figure(SolveContext& context) {
    auto values = context.input_vector("values"), uncertainties = context.input_vector("uncertainties");
    auto r = output(context, "relative_uncertainty");
    if (!values || !uncertainties || !r) return std::nullopt;
    const std::size_t n = values->size();
    if (uncertainties->size() != n || n > kMostPowerLawInputs) return std::nullopt;

    std::vector<double> alone;
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < n; ++i) {
        // With uncertainties 0.1, 0.2 and 0.3, the pass for i = 1 solves with 0, 0.2 and 0. The
        // length must stay n to match the values.
        std::vector<double> one(n, 0.0);
        one[i] = (*uncertainties)[i];
        auto solved = context.solve_again_with({InputEntry{"uncertainties", vector_input_value(one)}});
        if (!solved) return std::nullopt;
        auto ri = quorin::answer_number(*solved, "relative_uncertainty");
        if (!ri) return std::nullopt;
        alone.push_back(*ri);
        labels.push_back("x" + std::to_string(i + 1) + " alone");
    }
    // The caption lists the single contributions without the total, so the total is added to a
    // copy. It lands at index n, the index passed to bar_chart.
    std::vector<double> bars = alone;
    bars.push_back(*r);
    labels.push_back("all together");

    auto value = output(context, "value"), uncertainty = output(context, "uncertainty");
    if (!value || !uncertainty) return std::nullopt;
    const std::string body = quorin::bar_chart(labels, bars, {n}, "", "Relative uncertainty of y",
                                               "y = " + f4(*value) + " ± " + f4(*uncertainty));
    auto coefficient = number_input(context, "coefficient");
    auto exponents = context.input_vector("exponents");
    if (!coefficient || !exponents || body.empty()) return std::nullopt;
    const std::string caption = "The power law y = " + f4(*coefficient) + " · Π x_i^n_i with values " +
                                vector_text(*values) + ", exponents " + vector_text(*exponents) +
                                " and uncertainties " + vector_text(*uncertainties) +
                                ": the relative uncertainty of y computed with only one input uncertain at a time (" +
                                vector_text(alone) + "), and with all together, " + f4(*r) + " (y = " + f4(*value) +
                                " ± " + f4(*uncertainty) + "): the contributions add in quadrature.";
    return quorin::make_figure(context, "bars", "Contributions to the uncertainty of a power law", kHeight, caption,
                               body);
}

// Compares the answer with two further solves, each with one uncertainty set to zero. The relative
// uncertainties divide by the product and the quotient, so a zero in either gives no figure.
Slot product_quotient_figure(SolveContext& context) {
    auto a = number_input(context, "a"), ua = number_input(context, "ua"), b = number_input(context, "b"),
         ub = number_input(context, "ub");
    auto product = output(context, "product"), u_product = output(context, "u_product"),
         quotient = output(context, "quotient"), u_quotient = output(context, "u_quotient");
    if (!a || !ua || !b || !ub || !product || !u_product || !quotient || !u_quotient) return std::nullopt;
    if (*product == 0 || *quotient == 0) return std::nullopt;

    std::vector<std::string> categories;
    // The order matters: index 0 takes the first of the pair from relative_uncertainties, the
    // product's, and index 1 the quotient's.
    std::vector<quorin::Series> series{{"product", {}}, {"quotient", {}}};
    // A solve without a usable pair is skipped before anything is appended, so the categories and
    // both series keep equal lengths. Only that group of bars is lost.
    auto add = [&](std::string_view name, const std::optional<Answer>& answer) {
        if (!answer) return;
        auto pair = relative_uncertainties(*answer);
        if (!pair) return;
        categories.emplace_back(name);
        series[0].values.emplace_back(pair->first);
        series[1].values.emplace_back(pair->second);
    };
    // Setting ub to zero is what leaves a alone uncertain, and the reverse below. To first order,
    // a = 10 ± 0.3 and b = 5 ± 0.2 give 0.03, 0.04 and, together, 0.05.
    add("a uncertain", context.solve_again_with_numbers({{"ub", 0.0}}));
    add("b uncertain", context.solve_again_with_numbers({{"ua", 0.0}}));
    add("both", context.answer);
    const std::string body = quorin::grouped_bar_chart(categories, series, {}, "", "Relative uncertainty",
                                                       "a·b = " + f4(*product) + " ± " + f4(*u_product));
    if (body.empty()) return std::nullopt;
    const std::string caption =
        "Relative uncertainties (computed uncertainty divided by computed value) for a = " + f4(*a) + " ± " + f4(*ua) +
        " and b = " + f4(*b) + " ± " + f4(*ub) +
        ": with only a uncertain, only b uncertain, and both. Computed product " + f4(*product) + " ± " +
        f4(*u_product) + " and quotient " + f4(*quotient) + " ± " + f4(*u_quotient) +
        ": product and quotient share the same relative uncertainty.";
    return quorin::make_figure(context, "bars", "Relative uncertainty of a product and a quotient", kHeight, caption,
                               body);
}

}  // namespace bayes::figs
