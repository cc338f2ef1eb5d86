// Figures of the answer's own numbers: lists against lists or entry by entry, the numbered
// members of an object, and plain numbers of one unit side by side.
#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "core/solve_context.hpp"
#include "figures/plot_panel.hpp"
#include "figures/shaped.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// Turns the numbers in an answer's outputs into figure pieces, each an SVG body with a title and a
// caption. For lists, value_against_figure collects the numeric ones in output order, looks for a
// rising one that others can be plotted against, and falls back to charting the entries of the
// first list. The two other entry points read the outputs directly, one for objects with number
// members, one for plain numbers grouped by unit. All three return nothing when no output fits,
// and keep the order of the outputs, so the earlier output wins where several would do.
constexpr std::string_view kPathClasses[] = {"quorinp-c", "quorinp-c2", "quorinp-c3"};
// The three class arrays are indexed by a partner's position, so they must stay as long as the
// limit of three in partners_of.
constexpr std::string_view kDotClasses[] = {"quorinp-d", "quorinp-d2", "quorinp-d3"};
constexpr std::string_view kSwatchClasses[] = {"quorinp-b", "quorinp-b2", "quorinp-b3"};

// Pairs an output with its entries as doubles, where numbers[i] is entry i. The pointer is
// borrowed from the context's outputs, so a list must not outlive them.
struct NumericList {
    const AnswerOutput* value;
    std::vector<double> numbers;
};

// 3.0 and -2.0 count as whole, 2.5 does not. An infinity or NaN does not either, since the
// subtraction then gives NaN.
bool whole(double v) { return v - std::trunc(v) == 0; }
bool all_whole(const std::vector<double>& v) { return std::all_of(v.begin(), v.end(), whole); }

std::vector<NumericList> numeric_lists(const std::vector<AnswerOutput>& values) {
    std::vector<NumericList> out;
    for (const AnswerOutput& o : values) {
        if (!o.value.is_array()) continue;
        const auto& items = o.value.items();
        // One entry gives nothing to compare, and the upper limit bounds the size of the drawing.
        if (items.size() < 2 || items.size() > 400) continue;
        if (auto xs = finite_numbers_from_values(items)) out.push_back(NumericList{&o, std::move(*xs)});
    }
    return out;
}

// Decodes UTF-8 into code points, so that related_names compares characters rather than bytes and
// cannot cut one in half.
std::vector<char32_t> scalars(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Char c = utf8_char_at(s, i);
        out.push_back(static_cast<char32_t>(c.cp));
        i += c.len;
    }
    return out;
}

// Guesses from the names whether two lists belong in one chart: "price_low" and "price_high" share
// their first three characters, "net_tax" and "old_tax" their last three. Two very short names
// such as "x" and "y" say too little to tell them apart and count as related.
bool related_names(std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (a.size() < 3 && b.size() < 3) return true;
    const auto x = scalars(a), y = scalars(b);
    // Both lengths are checked first because begin() + 3 and end() - 3 are valid only from three
    // characters on.
    if (x.size() >= 3 && y.size() >= 3) {
        if (std::equal(x.begin(), x.begin() + 3, y.begin())) return true;
        if (std::equal(x.end() - 3, x.end(), y.end() - 3)) return true;
    }
    return false;
}

void widen(double& lo, double& hi) {
    if (!(lo < hi) || !std::isfinite(hi - lo)) {
        const double d = lo == 0 ? 1.0 : 0.1 * std::fabs(lo);
        lo -= d;
        hi += d;
    }
    // The margin is 6% of the range on both sides, so 0..10 becomes -0.6..10.6.
    const double m = 0.06 * (hi - lo);
    lo -= m;
    hi += m;
}

std::string joined(const std::vector<std::string>& texts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) out += sep;
        out += texts[i];
    }
    return out;
}

// An object with both "re" and "im" is one complex number, not a set of named numbers to chart,
// whatever other members it has.
bool is_complex_object(const JsonValue& v) { return v.is_object() && v.find("re") && v.find("im"); }

// Gives no value for anything but a number that converts to a finite double, so the callers can
// drop an entry with a plain test.
std::optional<double> finite(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    auto x = v.as_f64();
    if (!x || !std::isfinite(*x)) return std::nullopt;
    return x;
}

// The lists compatible with a base list (the same length, unit and wholeness, related names),
// the base itself first, at most `count`.
std::vector<const NumericList*> compatible_series(const std::vector<NumericList>& lists, const NumericList& base,
                                                  std::size_t count) {
    std::vector<const NumericList*> out;
    // The base passes its own tests and is picked up at its place in the list. It comes out first
    // because the caller passes the front of the same lists.
    for (const NumericList& l : lists) {
        if (out.size() == count) break;
        // Whole and fractional lists are kept apart, so counts do not share a chart with measured
        // values.
        if (l.numbers.size() != base.numbers.size() || l.value->unit != base.value->unit ||
            all_whole(l.numbers) != all_whole(base.numbers) || !related_names(l.value->name, base.value->name))
            continue;
        out.push_back(&l);
    }
    return out;
}

// Up to three other lists of the rising list's length (not whole numbers) to plot against it.
std::vector<const NumericList*> partners_of(const std::vector<NumericList>& lists, const NumericList& x) {
    const auto& xv = x.numbers;
    std::vector<const NumericList*> partners;
    if (xv.size() < 4) return partners;
    // The rise must be strict: 1, 2, 2, 3 is refused, because two values at the same x would make
    // the curve jump.
    for (std::size_t i = 1; i < xv.size(); ++i)
        if (!(xv[i] > xv[i - 1])) return partners;
    for (const NumericList& y : lists) {
        if (partners.size() == 3) break;
        // The list itself is left out by its name. Equal length is what lets against_rising_list
        // read y.numbers[i] for every index of x.
        if (y.value->name == x.value->name || y.numbers.size() != xv.size() || all_whole(y.numbers)) continue;
        partners.push_back(&y);
    }
    return partners;
}

// The partners as curves with a dot (and a stem from 0 for at most 40 points) at each value.
FigurePiece against_rising_list(const AnswerContext& ctx, const NumericList& x,
                                const std::vector<const NumericList*>& partners) {
    const auto& xv = x.numbers;
    FigurePiece piece;
    double xlo = xv.front(), xhi = xv.front();
    for (double v : xv) {
        xlo = std::min(xlo, v);
        xhi = std::max(xhi, v);
    }
    widen(xlo, xhi);
    // Starting from 0 keeps zero inside the y range, where the stems begin: values from 3 to 5
    // give 0..5, widened to -0.3..5.3. The x range has no such need and follows its data.
    double ylo = 0, yhi = 0;
    for (const NumericList* p : partners)
        for (double v : p->numbers) {
            ylo = std::min(ylo, v);
            yhi = std::max(yhi, v);
        }
    widen(ylo, yhi);
    const PlotAxis xa{xlo, xhi, kFrameLeft, kFrameRight, false};
    // The low end goes to the bottom of the frame because SVG's y grows downwards.
    const PlotAxis ya{ylo, yhi, kFrameBottom, kFrameTop, false};
    const std::string x_label = value_axis_label(ctx.outputs, x.value->name);
    // Several partners may differ in name and unit, so they share a neutral label and the legend
    // tells them apart.
    const std::string y_label =
        partners.size() == 1 ? value_axis_label(ctx.outputs, partners[0]->value->name) : std::string("Value");
    std::string body;
    draw_axes(body, xa, ya, x_label, y_label, ctx.answer_label);
    const double zero = axis_position(ya, 0);
    std::vector<LegendEntry> legend;
    std::vector<std::string> names;
    for (std::size_t k = 0; k < partners.size(); ++k) {
        const NumericList& y = *partners[k];
        std::vector<std::optional<std::pair<double, double>>> pts;
        // Every point is filled here, which is why the loop below can read pts[i] without testing
        // it.
        for (std::size_t i = 0; i < xv.size(); ++i) pts.emplace_back(std::pair{xv[i], y.numbers[i]});
        body += "<path class=\"" + std::string(kPathClasses[k]) + "\" d=\"" + curve_path_data(pts, xa, ya) + "\"/>";
        // Dots stop after 200 points, but the path above still runs through all of them.
        for (std::size_t i = 0; i < pts.size() && i < 200; ++i) {
            const double px = axis_position(xa, pts[i]->first), py = axis_position(ya, pts[i]->second);
            if (pts.size() <= 40)
                body += "<line class=\"quorinp-g\" x1=\"" + svg_num1(px) + "\" y1=\"" + svg_num1(zero) + "\" x2=\"" +
                        svg_num1(px) + "\" y2=\"" + svg_num1(py) + "\"/>";
            body += "<circle class=\"" + std::string(kDotClasses[k]) + "\" cx=\"" + svg_num1(px) + "\" cy=\"" +
                    svg_num1(py) + "\" r=\"3.5\"/>";
        }
        legend.push_back(LegendEntry{y.value->name, std::string(kSwatchClasses[k])});
        names.push_back(y.value->name);
    }
    if (partners.size() >= 2) push_legend(body, legend);
    piece.body = std::move(body);
    piece.title = shorten_text(strip_unit_suffix(y_label), 50) + " against " +
                  lowercase_first(shorten_text(strip_unit_suffix(x_label), 50));
    piece.caption = "The computed " + joined(names, " and ") + " plotted against " + x.value->name + " (" +
                    std::to_string(xv.size()) + " points, from your inputs).";
    return piece;
}

// Every entry of the first list, with up to two companions, as bars (or a curve past 40 entries).
FigurePiece entries_figure(const AnswerContext& ctx, const std::vector<NumericList>& lists) {
    FigurePiece piece;
    // Needs at least one list; value_against_figure returns before this call when there is none.
    const NumericList& first = lists.front();
    const auto group = compatible_series(lists, first, 3);
    const std::size_t n = first.numbers.size();
    std::vector<std::string> categories;
    for (const AnswerOutput& o : ctx.outputs) {
        // Entry names come from the first output array of the same length made up of strings
        // alone. A list of three prices beside "red", "green", "blue" gets those as its
        // categories.
        if (!o.value.is_array() || o.value.items().size() != n) continue;
        const auto& items = o.value.items();
        if (!std::all_of(items.begin(), items.end(), [](const JsonValue& v) { return v.is_string(); })) continue;
        for (const JsonValue& v : items) categories.push_back(shorten_text(v.text(), 10));
        break;
    }
    // Without such names the entries are numbered from 1.
    if (categories.empty())
        for (std::size_t i = 0; i < n; ++i) categories.push_back(std::to_string(i + 1));
    std::string y_label;
    if (group.size() == 1) {
        y_label = value_axis_label(ctx.outputs, first.value->name);
    } else {
        const std::string& unit = first.value->unit;
        // A unit of "1" means no unit, so it is not put in the label.
        y_label = "Value" + (unit.empty() || unit == "1" ? std::string() : " (" + unit + ")");
    }
    std::vector<std::string> names;
    for (const NumericList* l : group) names.push_back(l->value->name);
    if (n <= 40) {
        std::vector<Series> series;
        for (const NumericList* l : group)
            series.push_back(Series{l->value->name, {l->numbers.begin(), l->numbers.end()}});
        piece.body = grouped_bar_chart(categories, series, {}, "Entry", y_label, ctx.answer_label, &ctx.numbers);
    } else {
        std::vector<Curve> curves;
        for (const NumericList* l : group) {
            Curve c{l->value->name, {}};
            // The x values are i + 1, matching the axis from 1 to n and the numbering of the bars.
            for (std::size_t i = 0; i < n; ++i)
                c.points.emplace_back(std::pair{static_cast<double>(i + 1), l->numbers[i]});
            curves.push_back(std::move(c));
        }
        piece.body = plot_panel(curves, {}, "Entry", 1, static_cast<double>(n), y_label, std::nullopt, "",
                                ctx.answer_label, true, false);
    }
    piece.title = group.size() == 1 ? value_title(strip_unit_suffix(y_label)) : "The computed " + joined(names, ", ");
    std::vector<std::string> shown;
    // The caption quotes the first list alone, up to eight values. With n = 8 it is complete; from
    // 9 on, ", ..." marks the cut.
    for (std::size_t i = 0; i < n && i < 8; ++i) shown.push_back(ctx.numbers.text(first.numbers[i]));
    piece.caption = "Every entry of " + joined(names, ", ") + " as computed for your inputs (" + std::to_string(n) +
                    " entries" + (group.size() > 1 ? ", " + first.value->name + " first" : std::string()) + ": " +
                    joined(shown, ", ") + (n >= 9 ? ", ..." : "") + ").";
    return piece;
}

}  // namespace

std::optional<FigurePiece> value_against_figure(const AnswerContext& ctx) {
    const std::vector<NumericList> lists = numeric_lists(ctx.outputs);
    if (lists.empty()) return std::nullopt;
    // The first rising list with a partner decides, so a later pair is not considered.
    for (const NumericList& x : lists) {
        const std::vector<const NumericList*> partners = partners_of(lists, x);
        if (!partners.empty()) return against_rising_list(ctx, x, partners);
    }
    return entries_figure(ctx, lists);
}

std::optional<FigurePiece> named_numbers_figure(const AnswerContext& ctx, std::size_t minimum) {
    for (const AnswerOutput& o : ctx.outputs) {
        if (!o.value.is_object() || is_complex_object(o.value)) continue;
        const auto& members = o.value.members();
        // Tested again below, since members that are not finite numbers drop out. With a minimum
        // of 3, an object of four members holding two numbers passes here, fails there, and the
        // search goes on to the next output.
        if (members.size() < minimum || members.size() > 30) continue;
        std::vector<std::string> categories, listed;
        Series series{o.name, {}};
        for (const auto& [name, value] : members)
            if (auto x = finite(value)) {
                // Categories, values and caption entries are added together so that they stay
                // aligned. The name is shortened under its bar and given in full in the caption.
                categories.push_back(shorten_text(name, 10));
                series.values.push_back(*x);
                listed.push_back(name + " " + ctx.numbers.text(*x));
            }
        if (categories.size() < minimum) continue;
        const std::string y_label = value_axis_label(ctx.outputs, o.name);
        FigurePiece piece;
        piece.body = grouped_bar_chart(categories, {series}, {}, "", y_label, ctx.answer_label, &ctx.numbers);
        piece.title = value_title(strip_unit_suffix(y_label));
        piece.caption =
            capitalise_first(strip_unit_suffix(y_label)) + " for your inputs: " + joined(listed, ", ") + ".";
        return piece;
    }
    return std::nullopt;
}

std::optional<FigurePiece> side_by_side_figure(const AnswerContext& ctx, std::size_t minimum) {
    std::vector<std::pair<const AnswerOutput*, double>> numbers;
    for (const AnswerOutput& o : ctx.outputs)
        if (auto x = finite(o.value)) numbers.emplace_back(&o, *x);
    if (numbers.empty()) return std::nullopt;
    // The largest group of one unit; the unit met first wins a tie.
    std::size_t best = 0, best_size = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::size_t size = static_cast<std::size_t>(std::count_if(
            numbers.begin(), numbers.end(), [&](const auto& p) { return p.first->unit == numbers[i].first->unit; }));
        // The strict comparison settles ties: for the units m, s, s, m both groups count 2, and m
        // stays because it was met first.
        if (size > best_size) {
            best = i;
            best_size = size;
        }
    }
    if (best_size < minimum) return std::nullopt;
    const std::string unit = numbers[best].first->unit;
    std::vector<std::pair<const AnswerOutput*, double>> shown;
    // At most twelve bars are drawn, in output order, while best_size still counts the whole
    // group.
    for (const auto& p : numbers)
        if (p.first->unit == unit && shown.size() < 12) shown.push_back(p);
    std::vector<std::string> categories, listed;
    Series series;
    for (const auto& [o, x] : shown) {
        categories.push_back(shorten_text(o->name, 12));
        series.values.push_back(x);
        listed.push_back(o->name + " (" + (o->meaning.empty() ? o->name : o->meaning) +
                         ") = " + ctx.numbers.text(x));
    }
    const std::string y_label = unit.empty() || unit == "1" ? std::string("Value") : "Value (" + unit + ")";
    FigurePiece piece;
    piece.body = grouped_bar_chart(categories, {series}, {}, "", y_label, ctx.answer_label, &ctx.numbers);
    // A group of one takes its title from its own label; shown[0] exists because best_size is then
    // 1.
    piece.title = best_size == 1 ? value_title(strip_unit_suffix(value_axis_label(ctx.outputs, shown[0].first->name)))
                                 : std::string("The computed values side by side");
    piece.caption = std::string(best_size == 1 ? "The answer" : "Every answer of one unit") +
                    " for your inputs: " + joined(listed, "; ") + ".";
    return piece;
}

}  // namespace quorin
