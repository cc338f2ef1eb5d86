// The chart kit: bars, grids of values, heat maps, curve plots and score tables.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/utf8.hpp"
#include "core/solve_context.hpp"
#include "figures/plot_panel.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

std::string fixed2(double x) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

// Gives an axis some width when its ends coincide, so that positions on it can be told apart: 5
// and 5 become 4.5 and 5.5, and two zeros become -1 and 1.
void widen_degenerate(double& lo, double& hi) {
    if (!(lo < hi) || !std::isfinite(hi - lo)) {
        const double d = lo == 0 ? 1.0 : 0.1 * std::fabs(lo);
        lo -= d;
        hi += d;
    }
}

// The axis of a heat map: from the first to the last coordinate, without margins.
PlotAxis heat_axis(const std::vector<double>& c, bool log, double pixel_lo, double pixel_hi) {
    PlotAxis a{c.front(), c.back(), pixel_lo, pixel_hi, log};
    // A logarithmic axis needs a positive lower end. Coordinates from 0 to 100 therefore start at
    // 10, a tenth of the last one, and if the last is not above the start, the axis runs over one
    // decade.
    if (log) {
        a.lo = c.front() > 0 ? c.front() : c.back() / 10;
        a.hi = c.back() > a.lo ? c.back() : 10 * a.lo;
    } else {
        widen_degenerate(a.lo, a.hi);
    }
    return a;
}

// The edges of cell i: midpoints to the neighbours (geometric means on a logarithmic axis),
// the coordinate itself at either end.
std::pair<double, double> cell_edges(const std::vector<double>& c, std::size_t i, bool log) {
    // Each root on its own: the product of two coordinates near the ends of the double range
    // overflows (or underflows to 0), which would leave the cell without a place.
    auto mid = [&](double a, double b) { return log ? std::sqrt(a) * std::sqrt(b) : (a + b) / 2; };
    // For coordinates 1, 2, 4 the middle cell runs from 1.5 to 3; on a logarithmic axis 1, 10, 100
    // gives about 3.16 to 31.6. The first and last cells stop at their own coordinate, which
    // matches the marginless heat_axis.
    const double lo = i == 0 ? c[0] : mid(c[i - 1], c[i]);
    const double hi = i + 1 == c.size() ? c[i] : mid(c[i], c[i + 1]);
    return {lo, hi};
}

}  // namespace

std::string bar_chart(const std::vector<std::string>& categories, const std::vector<double>& values,
                      const std::vector<std::size_t>& highlight, std::string_view x_label, std::string_view y_label,
                      std::string_view title) {
    // One series of the grouped chart; highlight holds indexes into categories and is passed on
    // unchanged.
    Series series;
    series.values.assign(values.begin(), values.end());
    return grouped_bar_chart(categories, {series}, highlight, x_label, y_label, title);
}

// Returns n values from lo to hi with both ends included, none for n = 0 and just lo for n = 1.
// The early return for one value also keeps the divisor n - 1 from being zero.
std::vector<double> value_grid(std::size_t n, bool geometric, double lo, double hi) {
    std::vector<double> out;
    if (n == 0) return out;
    if (n == 1) return {lo};
    const double d = static_cast<double>(n - 1);
    // Equal ratios need both ends positive; otherwise the steps are equal differences. Three
    // values from 1 to 100 are 1, 10, 100 geometrically and 1, 50.5, 100 evenly.
    const bool geo = geometric && lo > 0 && hi > 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / d;
        out.push_back(geo ? lo * std::pow(hi / lo, t) : lo + t * (hi - lo));
    }
    return out;
}

std::string heatmap_panel(const std::vector<double>& xs, const std::vector<double>& ys,
                          const std::vector<std::vector<std::optional<double>>>& grid, double marker_x, double marker_y,
                          std::string_view x_label, std::string_view y_label, std::string_view title, bool log_x,
                          bool log_y) {
    // An empty string means there is no panel: too few coordinates here, or no usable value in the
    // grid below.
    if (xs.size() < 2 || ys.size() < 2) return {};
    double mn = NAN, mx = NAN;
    // The grid is indexed by x first, then y. The double bounds let it have fewer or more entries
    // than there are coordinates; what has no partner is ignored, here and in the drawing loop
    // alike.
    for (std::size_t i = 0; i < grid.size() && i < xs.size(); ++i)
        for (std::size_t j = 0; j < grid[i].size() && j < ys.size(); ++j) {
            const auto& v = grid[i][j];
            if (!v || std::isnan(*v)) continue;
            if (std::isnan(mn) || *v < mn) mn = *v;
            if (std::isnan(mx) || *v > mx) mx = *v;
        }
    if (std::isnan(mn)) return {};
    // A minimum that is mere rounding beside the maximum, such as 1e-15 against 1, counts as 0 in
    // both the shading and the legend.
    const double base = std::fabs(mn) < 1e-12 * std::fabs(mx) ? 0.0 : mn;
    const PlotAxis xa = heat_axis(xs, log_x, kFrameLeft, kFrameRight);
    // The bottom pixel goes with the low end because SVG's y grows downwards, so larger values are
    // drawn higher.
    const PlotAxis ya = heat_axis(ys, log_y, kFrameBottom, kFrameTop);

    std::string out;
    for (std::size_t i = 0; i < grid.size() && i < xs.size(); ++i) {
        const auto [x0, x1] = cell_edges(xs, i, log_x);
        const double px0 = axis_position(xa, x0), px1 = axis_position(xa, x1);
        for (std::size_t j = 0; j < grid[i].size() && j < ys.size(); ++j) {
            const auto& v = grid[i][j];
            if (!v || std::isnan(*v)) continue;
            const auto [y0, y1] = cell_edges(ys, j, log_y);
            const double py_top = axis_position(ya, y1), py_bottom = axis_position(ya, y0);
            // A cell with no place on a logarithmic axis is left out rather than drawn at NaN.
            if (!std::isfinite(px0) || !std::isfinite(px1) || !std::isfinite(py_top) || !std::isfinite(py_bottom))
                continue;
            // Shades run from 0.08 at the base to 0.90 at the maximum: with 0 to 10, a value of 5
            // gets 0.49. A grid of equal values has no span to divide by and gets 0.5 throughout.
            const double opacity = mx > base ? 0.08 + 0.82 * (*v - base) / (mx - base) : 0.5;
            out += "<rect class=\"quorinp-hp\" x=\"" + svg_num1(px0) + "\" y=\"" + svg_num1(py_top) + "\" width=\"" +
                   svg_num1(std::fabs(px1 - px0) + 0.6) + "\" height=\"" +
                   svg_num1(std::fabs(py_bottom - py_top) + 0.6) + "\" fill-opacity=\"" + fixed2(opacity) + "\"/>";
        }
    }
    // SVG paints in document order, so the axes and the marker must come after the cells to stay
    // visible.
    draw_axes(out, xa, ya, x_label, y_label, title);
    const double px = axis_position(xa, marker_x), py = axis_position(ya, marker_y);
    if (std::isfinite(px) && std::isfinite(py))
        out += "<circle class=\"quorinp-k\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) +
               "\" r=\"8\"/><circle class=\"quorinp-m\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) +
               "\" r=\"4\"/>";
    out += "<text class=\"quorinp-lt\" x=\"504\" y=\"37\" text-anchor=\"end\">" +
           xml_escape("light " + format_significant(base, 4) + " to dark " + format_significant(mx, 4)) + "</text>";
    return out;
}

std::string series_plot(const std::vector<NamedCurve>& curves, std::string_view x_label, std::string_view y_label,
                        std::string_view title, std::optional<std::pair<double, double>> marker,
                        std::string_view marker_label, bool log_x) {
    std::vector<Curve> panel_curves;
    double lo = NAN, hi = NAN;
    auto take_x = [&](double x) {
        if (!std::isfinite(x)) return;
        if (std::isnan(lo) || x < lo) lo = x;
        if (std::isnan(hi) || x > hi) hi = x;
    };
    for (const NamedCurve& c : curves) {
        Curve curve{c.name, {}};
        for (const auto& [x, y] : c.points) {
            // The x counts towards the range even when its y is not finite. Such a point stays in
            // the curve as an empty entry instead of being dropped.
            take_x(x);
            if (std::isfinite(x) && std::isfinite(y))
                curve.points.emplace_back(std::pair{x, y});
            else
                curve.points.emplace_back(std::nullopt);
        }
        panel_curves.push_back(std::move(curve));
    }
    // Widening the range by the marker keeps it inside the plot when it lies beyond the curves. If
    // neither gives a finite x, lo is still NaN and no plot is returned.
    if (marker) take_x(marker->first);
    if (std::isnan(lo)) return {};
    return plot_panel(panel_curves, {}, x_label, lo, hi, y_label, marker, marker_label, title, false, log_x);
}

ScoreTable score_table_panel(const std::vector<std::string>& headings,
                             const std::vector<std::vector<std::string>>& rows, std::optional<std::size_t> highlight,
                             std::string_view title) {
    ScoreTable t;
    std::string& out = t.body;
    const std::size_t columns = std::max<std::size_t>(headings.size(), 1);
    // Columns share 488 units but are at most 140 wide, and the table is centred in 520. Five
    // columns are 97.6 wide and start at x = 16; two are 140 wide and start at 120.
    const double cw = std::min(488.0 / static_cast<double>(columns), 140.0);
    const double width = static_cast<double>(columns) * cw;
    const double left = (520 - width) / 2;
    // Characters that fit a column at 7.6 units apiece, at least 3: a width of 97.6 allows 12 and
    // 140 allows 18.
    const std::size_t k = std::max<std::size_t>(static_cast<std::size_t>(std::floor(cw / 7.6)), 3);
    double y0 = 30;
    if (!title.empty()) {
        out += "<text class=\"quorinp-mt\" x=\"16\" y=\"20\">" + xml_escape(title) + "</text>";
        y0 = 40;
    }
    auto centre = [&](std::size_t j) { return left + (static_cast<double>(j) + 0.5) * cw; };
    for (std::size_t j = 0; j < headings.size(); ++j)
        out += "<text class=\"quorinp-bt\" x=\"" + svg_num1(centre(j)) + "\" y=\"" + svg_num1(y0 + 15) +
               "\" text-anchor=\"middle\">" + xml_escape(shorten_text(headings[j], k)) + "</text>";
    out += "<line class=\"quorinp-g\" x1=\"" + svg_num1(left) + "\" y1=\"" + svg_num1(y0 + 22) + "\" x2=\"" +
           svg_num1(left + width) + "\" y2=\"" + svg_num1(y0 + 22) + "\"/>";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double top = y0 + 22 * static_cast<double>(r + 1);
        if (highlight && *highlight == r)
            out += "<rect class=\"quorinp-ka\" x=\"" + svg_num1(left) + "\" y=\"" + svg_num1(top) + "\" width=\"" +
                   svg_num1(width) + "\" height=\"22\"/>";
        // Cells beyond the number of headings are dropped, since the width was laid out for that
        // many columns; a shorter row leaves its last columns blank.
        for (std::size_t c = 0; c < rows[r].size() && c < columns; ++c)
            out += std::string("<text class=\"") + (c == 0 ? "quorinp-lt" : "quorinp-vt") + "\" x=\"" +
                   svg_num1(centre(c)) + "\" y=\"" + svg_num1(top + 15) + "\" text-anchor=\"middle\">" +
                   xml_escape(shorten_text(rows[r][c], k)) + "</text>";
    }
    // One 22-unit band for the headings and one per row, plus 12 below. With a title and three
    // rows: 40 + 88 + 12 = 140.
    t.height = y0 + 22 * static_cast<double>(rows.size() + 1) + 12;
    return t;
}

}  // namespace quorin
