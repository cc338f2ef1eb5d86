// The complex-plane figure: complex answer values as markers, traced while an input is swept.
#include <algorithm>
#include <cmath>

#include "core/solve_context.hpp"
#include "figures/plot_panel.hpp"
#include "figures/shaped.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// Indexed with k % 4 in complex_plane_figure, so the array must keep four entries; a fifth trace
// would take the first class again.
constexpr std::string_view kTraceClasses[] = {"quorinp-c", "quorinp-c2", "quorinp-c3", "quorinp-c4"};

// The first output of that name decides. If its value does not read as a complex number the result
// is none, and a later output of the same name is not tried.
std::optional<std::pair<double, double>> first_complex_named(const std::vector<AnswerOutput>& values,
                                                             const std::string& name) {
    for (const AnswerOutput& o : values)
        if (o.name == name) return complex_value_of(o.value);
    return std::nullopt;
}

}  // namespace

// A finite plain number counts as a complex value with imaginary part 0, so 2 gives (2, 0). A
// traced output that turns into a plain number during the sweep therefore still adds its point to
// the trace.
std::optional<std::pair<double, double>> complex_value_of(const JsonValue& value) {
    if (value.is_number()) {
        auto x = value.as_f64();
        if (x && std::isfinite(*x)) return std::pair{*x, 0.0};
        return std::nullopt;
    }
    return complex_from_json(value);
}

std::string complex_number_text(double re, double im) { return complex_text(re, im); }

std::string complex_plane_figure(const std::vector<ComplexTrace>& traces, const std::vector<ComplexPoint>& points,
                                 bool circle, std::string_view title) {
    // Seeding both lists with 0 keeps the origin among the framed values and gives plane_frame
    // something to work on even without traces and points.
    std::vector<double> xs{0}, ys{0};
    for (const ComplexTrace& t : traces)
        for (const auto& [re, im] : t.numbers) {
            xs.push_back(re);
            ys.push_back(im);
        }
    for (const ComplexPoint& p : points) {
        xs.push_back(p.re);
        ys.push_back(p.im);
    }
    if (circle) {
        // The pairs (-1, -1) and (1, 1) carry the extremes of the unit circle on both axes, so the
        // frame is chosen with the whole circle in mind.
        xs.insert(xs.end(), {-1.0, 1.0});
        ys.insert(ys.end(), {-1.0, 1.0});
    }
    const PlaneFrame f = plane_frame(xs, ys);
    std::string body;
    draw_axes(body, f.x, f.y, "Real part", "Imaginary part", title);
    // CLIPID is a placeholder that svg_head replaces with an id made from the figure's own, so
    // several figures on one page do not share a clip path.
    body +=
        "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
        "<g clip-path=\"url(#CLIPID)\">";
    // The radius is the pixel length of one unit along x. The circle agrees with the imaginary
    // axis as long as plane_frame gives both axes the same scale.
    if (circle)
        body += "<circle class=\"quorinp-c4\" stroke-dasharray=\"5 4\" cx=\"" + svg_num1(f.px(0)) + "\" cy=\"" +
                svg_num1(f.py(0)) + "\" r=\"" + svg_num1(std::fabs(f.px(1) - f.px(0))) + "\"/>";
    for (std::size_t k = 0; k < traces.size(); ++k) {
        std::vector<std::optional<std::pair<double, double>>> pts(traces[k].numbers.begin(), traces[k].numbers.end());
        const std::string d = curve_path_data(pts, f.x, f.y);
        if (!d.empty()) body += "<path class=\"" + std::string(kTraceClasses[k % 4]) + "\" d=\"" + d + "\"/>";
    }
    body += "</g>";
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ComplexPoint& p = points[i];
        const double px = f.px(p.re), py = f.py(p.im);
        // Markers come after the clipped group is closed, so the clip rectangle does not cut a
        // marker or its label. The 16 per index spreads labels of points lying close together: at
        // py = 100 the first three baselines are 92, 108 and 124.
        body += "<circle class=\"quorinp-m\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) +
                "\" r=\"6\"/><text class=\"quorinp-mt\" x=\"" + svg_num1(px + 9) + "\" y=\"" +
                svg_num1(py - 8 + 16 * static_cast<double>(i)) + "\">" +
                xml_escape(p.name + " = " + complex_number_text(p.re, p.im)) + "</text>";
    }
    return body;
}

// Takes 30 percent of the remaining evaluations, but at least nine while that many remain, within
// 2 to 31. So r = 20 gives 9, r = 45 gives 13 and r = 200 gives 31. Even r = 0 gives 2; the budget
// test in the sweep loop does the refusing.
std::size_t complex_sweep_points(std::uint64_t r) {
    std::uint64_t n = std::max<std::uint64_t>(std::min<std::uint64_t>(r, 9),
                                              static_cast<std::uint64_t>(0.3 * static_cast<double>(r)));
    if (n < 3) n = 2;
    return static_cast<std::size_t>(std::min<std::uint64_t>(n, 31));
}

std::optional<FigurePiece> complex_candidate(EvalBudget& budget, const AnswerContext& ctx,
                                             const std::vector<SweepSpec>& ranked) {
    // 1. The names.
    std::vector<std::string> names;
    // An output qualifies here by having both members, whether or not they read as numbers; the
    // first four such outputs are taken.
    for (const AnswerOutput& o : ctx.outputs) {
        if (names.size() == 4) break;
        if (o.value.is_object() && o.value.find("re") && o.value.find("im")) names.push_back(o.name);
    }
    if (names.empty()) return std::nullopt;
    // 2. The points.
    std::vector<ComplexPoint> points;
    for (const std::string& name : names)
        if (auto c = first_complex_named(ctx.outputs, name)) points.push_back(ComplexPoint{name, c->first, c->second});
    // Values that are named but none of which reads give no figure.
    if (points.empty()) return std::nullopt;
    // 3. The traces.
    std::vector<ComplexTrace> traces;
    // Traces run parallel to names, while points may be shorter because unreadable values were
    // left out. An index into one list must not be used for the other.
    for (const std::string& name : names) traces.push_back(ComplexTrace{name, {}});
    const SweepSpec* swept = ranked.empty() ? nullptr : &ranked.front();
    if (swept) {
        const std::vector<double> xs = sweep_values(*swept, complex_sweep_points(remaining_evaluations(budget)));
        std::vector<std::pair<double, std::vector<std::optional<std::pair<double, double>>>>> records;
        // Solves follow bisection_order and not the axis, so that order also decides which
        // positions are done when the budget stops the loop. Each record keeps its x for the sort
        // below.
        for (std::size_t i : bisection_order(xs.size())) {
            if (budget_refuses(budget)) break;
            auto answer = budgeted_solve(budget, inputs_with_sweep_value(ctx.request_inputs, *swept, xs[i]));
            if (!answer) continue;
            const auto values = resolve_with_inputs(*budget.engine, budget.key, *answer);
            // One entry per name, none included, so that at[k] belongs to names[k].
            std::vector<std::optional<std::pair<double, double>>> at;
            for (const std::string& name : names) at.push_back(first_complex_named(values, name));
            records.emplace_back(xs[i], std::move(at));
        }
        // Restores the order along the swept input; without it the line would jump between points
        // in solve order.
        std::stable_sort(records.begin(), records.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [x, at] : records)
            for (std::size_t k = 0; k < names.size(); ++k)
                if (at[k]) traces[k].numbers.push_back(*at[k]);
    }
    // 4. The unit circle when a radius is spoken of.
    const bool circle = std::any_of(ctx.outputs.begin(), ctx.outputs.end(), [](const AnswerOutput& o) {
        return o.meaning.find("radius") != std::string::npos || o.name == "radius";
    });
    FigurePiece piece;
    piece.body = complex_plane_figure(traces, points, circle, ctx.answer_label);
    piece.title = swept ? "The roots in the complex plane as " + input_short_name(*swept) + " varies"
                        : "The roots in the complex plane";
    std::string listed;
    for (std::size_t i = 0; i < points.size(); ++i)
        listed += (i ? ", " : "") + points[i].name + " = " + complex_number_text(points[i].re, points[i].im);
    piece.caption = "Your inputs give " + listed + ".";
    if (swept) {
        const auto [lo, hi] = sweep_range(*swept);
        piece.caption += " The lines trace each root as " + input_short_name(*swept) + " runs from " +
                         format_significant(lo, 4) + " to " + format_significant(hi, 4) +
                         " (the other inputs as entered).";
    }
    if (circle) piece.caption += " Dashed: the unit circle.";
    return piece;
}

}  // namespace quorin
