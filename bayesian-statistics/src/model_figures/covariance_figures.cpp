// The one-standard-deviation ellipses of a covariance before and after a linear map, drawn to
// the same scale on both axes so that their shape and tilt are true.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"

namespace bayes::figs {

namespace {
// One step is 360 / 72 = 5 degrees. The loop runs from 0 to 72 inclusive, giving 73 points, and
// the last angle repeats the first so that the outline closes.
constexpr int kEllipseSteps = 72;
// The width over the height of the kit's plot frame (408 / 234): one unit is as long across as up.
constexpr double kFrameWidthOverHeight = 1.7435897435897436;

// Reads the whole text as one double or gives nothing. from_chars skips no leading space, and the
// check of the end position rejects leftovers, so "1.5" is read while "1.5x" is refused, as is a
// value out of range.
std::optional<double> read_double(std::string_view text) {
    double x = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, x, std::chars_format::general);
    if (error != std::errc() || at != end) return std::nullopt;
    return x;
}

// The larger of the two, a NaN on either side ignored.
double max_ignoring_nan(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b); }
}  // namespace

// Turns a JSON array of arrays into rows of numbers. One row that isn't an array rejects the whole
// value, but an item that can't be read is merely dropped, so rows may come out shorter than they
// were. Callers must therefore check the shape before they index.
std::optional<std::vector<std::vector<double>>> json_number_rows(const quorin::JsonValue& array) {
    if (!array.is_array()) return std::nullopt;
    std::vector<std::vector<double>> rows;
    for (const quorin::JsonValue& item : array.items()) {
        if (!item.is_array()) return std::nullopt;
        std::vector<double> row;
        for (const quorin::JsonValue& v : item.items()) {
            if (v.is_number()) {
                if (auto x = read_double(v.text()); x && std::isfinite(*x)) row.push_back(*x);
            } else if (v.is_string()) {
                // Text items may also spell inf or nan, which from_chars accepts, and these are
                // kept; ellipse_points turns such a matrix down later.
                if (auto x = read_double(v.text())) row.push_back(*x);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Maps the unit circle through the lower Cholesky factor of the top-left 2 by 2 block. For [[4,
// 2], [2, 3]], l11 = 2, l21 = 2 / 2 = 1 and l22 = sqrt(3 - 1) = 1.414, so angle 0 gives the point
// (2, 1) and 90 degrees gives (0, 1.414).
std::optional<Points> ellipse_points(const std::vector<std::vector<double>>& covariance) {
    if (covariance.size() < 2 || covariance[0].size() < 2 || covariance[1].size() < 2) return std::nullopt;
    const double a = covariance[0][0], b = covariance[0][1], c = covariance[1][0], d = covariance[1][1];
    // Written as a negated comparison so that a NaN is rejected too; a plain a <= 0 would let it
    // through.
    if (!(a > 0)) return std::nullopt;
    // The factor needs a symmetric matrix, so the two off-diagonal entries are averaged.
    const double s = (b + c) * 0.5;
    // A positive determinant keeps the root for l22 real, since d - l21 * l21 equals (a * d - s *
    // s) / a. A perfectly correlated pair has determinant 0 and gets no ellipse.
    if (!(a * d > s * s)) return std::nullopt;
    const double l11 = std::sqrt(a), l21 = s / l11, l22 = std::sqrt(d - l21 * l21);
    if (!std::isfinite(l11) || !std::isfinite(l21) || !std::isfinite(l22)) return std::nullopt;
    Points points;
    for (int k = 0; k <= kEllipseSteps; ++k) {
        const double theta = (static_cast<double>(k) / kEllipseSteps) * 6.283185307179586;
        points.emplace_back(l11 * std::cos(theta), l21 * std::cos(theta) + l22 * std::sin(theta));
    }
    return points;
}

double largest_abs_coordinate(const Points& a, const Points& b) {
    double m = 0;
    for (const Points* list : {&a, &b})
        for (const auto& [x, y] : *list) m = max_ignoring_nan(max_ignoring_nan(m, std::fabs(x)), std::fabs(y));
    return m;
}

Slot covariance_ellipse_figure(SolveContext& context) {
    auto matrix = context.input_matrix("matrix"), covariance = context.input_matrix("covariance");
    if (!matrix || !covariance) return std::nullopt;
    const quorin::JsonValue* output_value = nullptr;
    for (const quorin::ValueEntry& e : context.answer.values)
        if (e.name == "output_covariance") {
            // Points into the answer's own values, so it must be used while those stay unchanged;
            // the rows are copied out just below.
            output_value = &e.value;
            break;
        }
    if (!output_value) return std::nullopt;
    auto output_rows = json_number_rows(*output_value);
    auto u = quorin::answer_number_list(context.answer.values, "uncertainties");
    if (!output_rows || !u) return std::nullopt;
    auto two_by_two = [](const std::vector<std::vector<double>>& m) {
        return m.size() == 2 && m[0].size() == 2 && m[1].size() == 2;
    };
    if (!two_by_two(*covariance) || !two_by_two(*output_rows) || u->size() != 2) return std::nullopt;
    auto before = ellipse_points(*covariance), after = ellipse_points(*output_rows);
    if (!before || !after) return std::nullopt;
    const double u1 = (*u)[0], u2 = (*u)[1];
    // The half-height covers both ellipses and both bars plus 15 percent. A largest coordinate of
    // 2 gives r = 2.3, and the x axis then runs to 2.3 * 1.7436 = 4.01 on either side.
    const double r = max_ignoring_nan(max_ignoring_nan(largest_abs_coordinate(*before, *after), u1), u2) * 1.15;
    if (!std::isfinite(r) || !(r > 0)) return std::nullopt;
    Plot plot =
        quorin::new_plot("First component", "Second component", "output uncertainties " + f4(u1) + ", " + f4(u2),
                         -r * kFrameWidthOverHeight, r * kFrameWidthOverHeight, -r, r, false, false);
    quorin::plot_area(plot, *before, "quorinp-s3", "quorinp-c3");
    quorin::plot_area(plot, *after, "quorinp-s", "quorinp-c");
    // An ellipse from ellipse_points reaches sqrt(a) across and sqrt(d) up, so bars of those
    // lengths end level with its outermost points.
    quorin::plot_line(plot, {{-u1, 0}, {u1, 0}}, "quorinp-c2");
    quorin::plot_line(plot, {{0, -u2}, {0, u2}}, "quorinp-c2");
    quorin::legend_entry(
        plot, {{"input Σ", "quorinp-b3"}, {"output A Σ Aᵀ", "quorinp-b"}, {"± uncertainties", "quorinp-b2"}});
    const std::string caption =
        "Linear propagation of a covariance: the input covariance " + matrix_text(*covariance) +
        " through the matrix A = " + matrix_text(*matrix) + " gives the computed output covariance " +
        matrix_text(*output_rows) + " and uncertainties " + f4(u1) + ", " + f4(u2) +
        " (green bars along the axes). Each ellipse is the one-standard-deviation contour of its covariance matrix "
        "(from its Cholesky factor); the tilt shows the correlation.";
    return quorin::make_figure(context, "ellipses", "Uncertainty ellipses before and after a linear map", 340, caption,
                               quorin::finish_plot(plot));
}

}  // namespace bayes::figs
