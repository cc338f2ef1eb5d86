// The two-input answer map: the category that the answer gives over a grid of two inputs.
#include <algorithm>
#include <cmath>

#include "core/solve_context.hpp"
#include "figures/plot_panel.hpp"
#include "figures/shaped.hpp"

namespace quorin {

namespace {

// Solves the capability at the points of a two-input grid and colours each cell by the short text
// of the output that x.verdict names. answer_map_figure first sizes the grid from the evaluations
// left in the EvalBudget, then solves cell by cell, and only afterwards draws cells, axes, marker,
// legend and caption. Solving draws on that shared budget, so the size is fixed before the first
// solve. Categories are numbered in order of first appearance, and that number picks the class
// here and the legend entry. The four classes are the upper bound on categories.
constexpr std::string_view kCategoryClasses[] = {"quorinp-b", "quorinp-b2", "quorinp-b3", "quorinp-b4"};

// Pads the value range by 6% on both sides, so 0 to 10 becomes -0.6 to 10.6. A range without width
// is opened first: a single 5 becomes 4.5 to 5.5, then 4.44 to 5.56. Needs a non-empty list in
// ascending order, since only its first and last values are read.
PlotAxis map_axis(const std::vector<double>& v, double pixel_lo, double pixel_hi) {
    double lo = v.front(), hi = v.back();
    if (!(lo < hi) || !std::isfinite(hi - lo)) {
        const double p = lo == 0 ? 1.0 : 0.1 * std::fabs(lo);
        lo -= p;
        hi += p;
    }
    const double m = 0.06 * (hi - lo);
    return PlotAxis{lo - m, hi + m, pixel_lo, pixel_hi, false};
}

// Edges lie midway between neighbours, and the outermost cells mirror the half gap on their inner
// side. The values 1, 2, 4 give 0.5 to 1.5, 1.5 to 3 and 3 to 5, so adjacent cells share an edge
// even when the steps are uneven.
std::pair<double, double> map_cell_edges(const std::vector<double>& v, std::size_t i) {
    const std::size_t n = v.size();
    if (n == 1) return {v[0], v[0]};
    const double lo = i == 0 ? v[0] - (v[1] - v[0]) / 2 : (v[i - 1] + v[i]) / 2;
    const double hi = i + 1 == n ? v[i] + (v[i] - v[i - 1]) / 2 : (v[i] + v[i + 1]) / 2;
    return {lo, hi};
}

}  // namespace

// Picks n positions by integer division, which keeps both the first and the last value: 10 values
// thinned to 4 take the indices 0, 3, 6, 9. The division comes after the product so that rounding
// does not add up. More values than n also means that front() exists when n is 0.
std::vector<double> thin_evenly(const std::vector<double>& values, std::size_t n) {
    if (values.size() <= n) return values;
    if (n < 2) return {values.front()};
    std::vector<double> out;
    const std::size_t l = values.size();
    for (std::size_t i = 0; i < n; ++i) out.push_back(values[i * (l - 1) / (n - 1)]);
    return out;
}

std::string sweep_axis_label(const SweepSpec& spec) { return x_axis_label(spec); }

std::string value_meaning(const std::vector<AnswerOutput>& values, std::string_view name) {
    for (const AnswerOutput& o : values)
        if (o.name == name) return o.meaning.empty() ? o.name : o.meaning;
    return std::string(name);
}

// Gives a text only for booleans and short strings, because short_value_text has none for numbers,
// lists or objects. A missing name or output gives none too.
std::optional<std::string> category_of_value(const std::vector<AnswerOutput>& values,
                                             const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    for (const AnswerOutput& o : values)
        if (o.name == *name) return short_value_text(o.value);
    return std::nullopt;
}

// Spends 60% of the remaining evaluations, or up to 25 when that is more, and at most 121. With
// 100 left, 60 may be spent and the side is 7; with 25 left, all 25 go into a side of 5; with 24
// the root falls below 5, and 0 tells the caller to draw no map.
std::size_t answer_map_side(std::uint64_t e) {
    std::uint64_t m = std::max<std::uint64_t>(std::min<std::uint64_t>(e, 25),
                                              static_cast<std::uint64_t>(0.6 * static_cast<double>(e)));
    m = std::min<std::uint64_t>(m, 121);
    const auto s = static_cast<std::size_t>(std::floor(std::sqrt(static_cast<double>(m))));
    if (s < 5) return 0;
    return std::min<std::size_t>(s, 11);
}

std::optional<FigurePiece> answer_map_figure(EvalBudget& budget, const AnswerContext& ctx, const SweepSpec& x,
                                             const SweepSpec& y) {
    const std::size_t n = answer_map_side(remaining_evaluations(budget));
    if (n == 0 || !x.verdict) return std::nullopt;
    // Thinning bounds each axis at n values whatever the sweep returns, so the loop below makes at
    // most n * n solves, the number that answer_map_side allowed for.
    const std::vector<double> xs = thin_evenly(sweep_values(x, n - 1), n);
    const std::vector<double> ys = thin_evenly(sweep_values(y, n - 1), n);
    if (xs.empty() || ys.empty()) return std::nullopt;

    struct Cell {
        std::size_t i, j;
        std::size_t category;
    };
    std::vector<std::string> categories;
    std::vector<Cell> cells;
    // Cells that the budget cut (refused, or stopped at its work allowance): they are no answer of
    // the capability, and the caption must not say that these inputs admit none.
    std::size_t not_computed = 0;
    for (std::size_t j = 0; j < ys.size(); ++j)
        for (std::size_t i = 0; i < xs.size(); ++i) {
            auto inputs = inputs_with_sweep_value(ctx.request_inputs, x, xs[i]);
            inputs = inputs_with_sweep_value(inputs, y, ys[j]);
            const std::uint64_t solves_before = budget.evaluations;
            auto answer = budgeted_solve(budget, inputs);
            if (!answer) {
                // An unchanged evaluation count means that the solve was refused before it ran. A
                // solve that ran to its end without an answer is not counted here and stays blank
                // as a genuine "no answer".
                if (budget.evaluations == solves_before || budget.last_hit_limit) ++not_computed;
                continue;
            }
            const auto values = resolve_with_inputs(*budget.engine, budget.key, *answer);
            const auto text = category_of_value(values, x.verdict);
            if (!text) continue;
            auto it = std::find(categories.begin(), categories.end(), *text);
            if (it == categories.end()) {
                // A fifth category has no class in kCategoryClasses, so the whole figure is given
                // up rather than one colour used twice.
                if (categories.size() == 4) return std::nullopt;
                categories.push_back(*text);
                // push_back may reallocate the vector and invalidate the iterator, so it is taken
                // afresh before the index is computed from it.
                it = categories.end() - 1;
            }
            cells.push_back(Cell{i, j, static_cast<std::size_t>(it - categories.begin())});
        }
    if (categories.size() < 2 || cells.size() < 8) return std::nullopt;

    const PlotAxis xa = map_axis(xs, kFrameLeft, kFrameRight);
    // The bottom pixel is passed as the low end so that larger values lie higher. This is why the
    // upper edge of a cell gives its top, y0, below.
    const PlotAxis ya = map_axis(ys, kFrameBottom, kFrameTop);
    std::string body;
    for (const Cell& c : cells) {
        const auto [left, right] = map_cell_edges(xs, c.i);
        const auto [lower, upper] = map_cell_edges(ys, c.j);
        // Outer cells reach half a step past the last value, which can exceed the 6% margin: for
        // 0, 1, 2, 3, 4 the cell ends at 4.5 but the axis at 4.24. The clamp keeps the rectangles
        // inside the plot area.
        const double x0 = std::max(axis_position(xa, left), 96.0), x1 = std::min(axis_position(xa, right), 504.0);
        const double y0 = std::max(axis_position(ya, upper), 44.0), y1 = std::min(axis_position(ya, lower), 278.0);
        // Written as negated comparisons so that a NaN position is skipped as well as an empty
        // rectangle.
        if (!(x1 > x0) || !(y1 > y0)) continue;
        body += "<rect class=\"" + std::string(kCategoryClasses[c.category]) + "\" x=\"" + svg_num1(x0) + "\" y=\"" +
                svg_num1(y0) + "\" width=\"" + svg_num1(x1 - x0) + "\" height=\"" + svg_num1(y1 - y0) + "\"/>";
    }
    // SVG paints in document order, so axes and marker must follow the cells or the rectangles
    // would cover them.
    draw_axes(body, xa, ya, sweep_axis_label(x), sweep_axis_label(y), "");
    const double px = axis_position(xa, x.value), py = axis_position(ya, y.value);
    body += "<circle class=\"quorinp-k\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) +
            "\" r=\"8\"/><circle class=\"quorinp-m\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) + "\" r=\"4\"/>";
    std::vector<LegendEntry> legend;
    for (std::size_t k = 0; k < categories.size(); ++k)
        legend.push_back(LegendEntry{categories[k], std::string(kCategoryClasses[k])});
    push_legend(body, legend);
    const std::size_t grid = xs.size() * ys.size();
    std::string blank_cells = " Blank cells admit no answer.";
    if (not_computed > 0) {
        push_time_limit_note(body);
        // What remains after the drawn and the uncomputed cells: with a grid of 49, 40 cells
        // stored and 3 not computed, 6 are left, and the text says 46 of the 49 computations were
        // made.
        const std::size_t refused = grid - not_computed - cells.size();
        blank_cells = " The work stopped at the time limit after " + std::to_string(grid - not_computed) + " of the " +
                      std::to_string(grid) + " computations, and " +
                      (not_computed == 1 ? std::string("the cell not computed stays blank")
                                         : "the " + std::to_string(not_computed) + " cells not computed stay blank");
        if (refused == 1) blank_cells += "; the other blank cell admits no answer";
        if (refused > 1) blank_cells += "; the other " + std::to_string(refused) + " blank cells admit no answer";
        blank_cells += ".";
    }

    // x.verdict can be dereferenced because the function has already returned when it is empty.
    const std::string heading = capitalise_first(value_meaning(ctx.outputs, *x.verdict));
    FigurePiece piece;
    piece.body = std::move(body);
    piece.title = shorten_text(heading, 50) + " over " + input_short_name(x) + " and " + input_short_name(y);
    piece.caption = heading + " for " + std::to_string(cells.size()) + " " + std::to_string(xs.size()) + " x " +
                    std::to_string(ys.size()) + " combinations of " + input_short_name(x) + " and " +
                    input_short_name(y) +
                    " around your inputs (the other inputs as entered); the ring marks your inputs, which give " +
                    category_of_value(ctx.outputs, x.verdict).value_or("") + "." + blank_cells;
    return piece;
}

}  // namespace quorin
