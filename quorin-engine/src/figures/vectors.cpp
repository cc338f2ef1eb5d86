// The vectors figure: rows of a two-column matrix as points, or two-entry vectors as arrows.
#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "core/coerce.hpp"
#include "core/solve_context.hpp"
#include "figures/plot_panel.hpp"
#include "figures/shaped.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// Draws two-dimensional data in a plane. The request inputs are coerced to their declared types
// and sorted into two-entry vectors and one two-column matrix. A matrix leads to a scatter of its
// rows, with labels, further point sets, stars and a separating line added where the context holds
// them; without one, vectors of the answer and inputs of the same unit become arrows from the
// origin. Both ways first gather all coordinates to fix the frame, and then append SVG to one body
// in drawing order, so later shapes lie on top.
constexpr std::string_view kPointClasses[] = {"quorinp-d", "quorinp-d2", "quorinp-d3", "quorinp-d4"};
// Indexed by the arrow's position modulo 3, so the two answer arrays must keep the same length.
constexpr std::string_view kAnswerLines[] = {"quorinp-c", "quorinp-c2", "quorinp-c3"};
constexpr std::string_view kAnswerDots[] = {"quorinp-d", "quorinp-d2", "quorinp-d3"};

// One two-entry vector, from an input or from the answer. The flag matters because an input and an
// output may share a name: it tells unit_of where to look, and selects the line and dot classes.
struct VectorItem {
    std::string name;
    double x = 0;
    double y = 0;
    bool answer = false;
};

using Points = std::vector<std::pair<double, double>>;

// The declaration that counts for an input: the first of its symbol.
const InputDecl* decl_of(const AnswerContext& ctx, std::string_view name, std::size_t* position = nullptr) {
    for (std::size_t i = 0; i < ctx.inputs.size(); ++i)
        if (ctx.inputs[i].symbol == name) {
            // Written only on a match, so a caller must test the returned pointer before using the
            // position.
            if (position) *position = i;
            return &ctx.inputs[i];
        }
    return nullptr;
}

// Gives the input in its declared type, or nothing when it has no declaration or cannot be
// coerced. Callers then pass over that input instead of giving up the figure.
std::optional<TypedInput> coerced(const AnswerContext& ctx, const InputEntry& e) {
    const InputDecl* d = decl_of(ctx, e.name);
    if (!d) return std::nullopt;
    CoerceResult r = coerce_input(*d, e.value);
    if (!r) return std::nullopt;
    return std::move(r).value();
}

std::string sig4(double x) { return format_significant(x, 4); }

std::string star_path(double px, double py) {
    // The corners are in pen order, not in order around the rim: top, lower right, upper left,
    // upper right, lower left. Each stroke crosses the star, and Z closes the fifth one.
    const std::pair<double, double> p[] = {
        {px, py - 9}, {px + 8, py + 6}, {px - 8, py - 3}, {px + 8, py - 3}, {px - 8, py + 6}};
    std::string d = "M" + svg_num1(p[0].first) + "," + svg_num1(p[0].second);
    for (int i = 1; i < 5; ++i) d += " L" + svg_num1(p[i].first) + "," + svg_num1(p[i].second);
    return "<path class=\"quorinp-m\" d=\"" + d + " Z\"/>";
}

// Opens a group that hides whatever falls outside the rectangle from 96 to 504 across and 44 to
// 278 down. The id must read the same in both places, and whoever appends this must append the
// closing tag of the group too.
const char* kClipOpen =
    "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
    "<g clip-path=\"url(#CLIPID)\">";

}  // namespace

// Accepts a value only as a full rectangle of 1 to 40 rows and 1 to 40 columns; one bad row
// rejects the whole. Callers may therefore use front() and index every row up to the width of the
// first.
std::optional<std::vector<std::vector<double>>> matrix_of_value(const JsonValue& value) {
    if (!value.is_array() || value.items().empty() || value.items().size() > 40) return std::nullopt;
    std::vector<std::vector<double>> rows;
    for (const JsonValue& row : value.items()) {
        if (!row.is_array()) return std::nullopt;
        auto xs = finite_numbers_from_values(row.items());
        if (!xs || xs->empty() || xs->size() > 40) return std::nullopt;
        if (!rows.empty() && xs->size() != rows.front().size()) return std::nullopt;
        rows.push_back(std::move(*xs));
    }
    return rows;
}

namespace {

using PointSet = std::pair<std::string, Points>;

// The two-entry input vectors, and the first input matrix of two columns and 3 to 400 rows.
void read_request_inputs(const AnswerContext& ctx, std::vector<VectorItem>& vectors, std::optional<PointSet>& matrix) {
    for (const InputEntry& e : ctx.request_inputs) {
        auto typed = coerced(ctx, e);
        if (!typed) continue;
        if (typed->tag() == TypedInputTag::Vector) {
            const auto& v = std::get<std::vector<double>>(typed->value);
            if (v.size() == 2) vectors.push_back(VectorItem{e.name, v[0], v[1], false});
        } else if (typed->tag() == TypedInputTag::Matrix && !matrix) {
            const auto& m = std::get<std::vector<std::vector<double>>>(typed->value);
            // The row count is tested before front(), which needs at least one row.
            if (m.size() >= 3 && m.size() <= 400 && m.front().size() == 2) {
                Points rows;
                // Rows of another length than the first have no second column to plot.
                for (const auto& row : m) rows.emplace_back(row.at(0), row.size() > 1 ? row[1] : NAN);
                matrix.emplace(e.name, std::move(rows));
            }
        }
    }
}

// Networks are the graph figure's.
bool has_network_input(const AnswerContext& ctx) {
    // Compares declared types directly, so an edges input counts even if its value could not be
    // coerced.
    for (const InputEntry& e : ctx.request_inputs)
        for (const InputDecl& d : ctx.inputs)
            if (d.symbol == e.name && d.type == "edges") return true;
    return false;
}

// A label per row, from the answer first, else from an input vector of one entry per row;
// the name of the list they came from, or none.
std::optional<std::string> row_labels(const AnswerContext& ctx, std::size_t count, std::vector<std::string>& labels) {
    for (const AnswerOutput& o : ctx.outputs) {
        if (!o.value.is_array() || o.value.items().size() != count) continue;
        const auto& items = o.value.items();
        if (!std::all_of(items.begin(), items.end(), [](const JsonValue& v) { return v.is_number() || v.is_string(); }))
            continue;
        // Labels are added only once a list has been accepted. On success there is thus exactly
        // one per row, which points_figure relies on when it reads labels[i]; otherwise the vector
        // stays empty.
        for (const JsonValue& v : items) {
            if (v.is_string()) {
                labels.push_back(v.text());
            } else {
                auto x = v.as_f64();
                labels.push_back(x && std::isfinite(*x) ? sig4(*x) : "0");
            }
        }
        return o.name;
    }
    for (const InputEntry& e : ctx.request_inputs) {
        auto typed = coerced(ctx, e);
        if (!typed || typed->tag() != TypedInputTag::Vector) continue;
        const auto& v = std::get<std::vector<double>>(typed->value);
        if (v.size() != count) continue;
        // Numbers become text of four significant digits, so values that differ only beyond those
        // fall into one category.
        for (double x : v) labels.push_back(sig4(x));
        return e.name;
    }
    return std::nullopt;
}

// The other sets of points, drawn as squares: two-column matrices of the answer, and input
// matrices of two columns and at most 20 rows beside the plotted one.
std::vector<PointSet> square_sets(const AnswerContext& ctx, const std::string& matrix_name) {
    std::vector<PointSet> squares;
    for (const AnswerOutput& o : ctx.outputs)
        if (auto m = matrix_of_value(o.value); m && m->front().size() == 2) {
            Points pts;
            for (const auto& row : *m) pts.emplace_back(row[0], row[1]);
            squares.emplace_back(o.name, std::move(pts));
        }
    for (const InputEntry& e : ctx.request_inputs) {
        // The matrix already drawn as circles must not appear again as squares.
        if (e.name == matrix_name) continue;
        auto typed = coerced(ctx, e);
        if (!typed || typed->tag() != TypedInputTag::Matrix) continue;
        const auto& m = std::get<std::vector<std::vector<double>>>(typed->value);
        if (m.empty() || m.size() > 20 || m.front().size() != 2) continue;
        Points pts;
        for (const auto& row : m) pts.emplace_back(row.at(0), row.size() > 1 ? row[1] : NAN);
        squares.emplace_back(e.name, std::move(pts));
    }
    return squares;
}

// The input "b" of a separating line w.x + b = 0, read as its leading number.
std::optional<double> offset_input(const AnswerContext& ctx) {
    // The first input of that name decides: if no number can be read from it, there is no offset
    // and so no line.
    for (const InputEntry& e : ctx.request_inputs)
        if (e.name == "b") {
            if (auto t = display_text_of_input(e.value))
                if (auto nu = leading_number(*t)) return nu->first;
            return std::nullopt;
        }
    return std::nullopt;
}

// The dashed line w.x + b = 0 across the frame; whether it could be drawn.
bool draw_separating_line(std::string& body, const PlaneFrame& f, std::pair<double, double> w, double b) {
    const auto [w1, w2] = w;
    std::optional<std::pair<std::pair<double, double>, std::pair<double, double>>> ends;
    // Solves for y at both edges of the frame: w = (1, 2) and b = -4 over x from 0 to 4 give (0,
    // 2) and (4, 0). With w2 practically zero the line is vertical at x = -b / w1, so w = (2, 0)
    // and b = -6 give x = 3. If both are zero there is no line. The tiny threshold keeps the
    // division away from zero.
    if (std::fabs(w2) > 1e-300)
        ends = {{f.x.lo, -(w1 * f.x.lo + b) / w2}, {f.x.hi, -(w1 * f.x.hi + b) / w2}};
    else if (std::fabs(w1) > 1e-300)
        ends = {{-b / w1, f.y.lo}, {-b / w1, f.y.hi}};
    if (!ends) return false;
    const double x1 = f.px(ends->first.first), y1 = f.py(ends->first.second);
    const double x2 = f.px(ends->second.first), y2 = f.py(ends->second.second);
    // A very small divisor can still overflow, and an infinite or NaN coordinate must not reach
    // the SVG text.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    body += "<line class=\"quorinp-c4\" stroke-dasharray=\"6 4\" x1=\"" + svg_num1(x1) + "\" y1=\"" + svg_num1(y1) +
            "\" x2=\"" + svg_num1(x2) + "\" y2=\"" + svg_num1(y2) + "\"/>";
    return true;
}

// The rows of a two-column matrix as points, coloured by their labels, with the other point
// sets as squares, the other input vectors as stars and the line w.x + b = 0.
FigurePiece points_figure(const AnswerContext& ctx, const PointSet& matrix, const std::vector<VectorItem>& vectors) {
    const auto& [matrix_name, rows] = matrix;
    std::vector<std::string> labels;
    const std::optional<std::string> labels_name = row_labels(ctx, rows.size(), labels);
    const std::vector<PointSet> squares = square_sets(ctx, matrix_name);
    std::optional<std::pair<double, double>> w;
    std::vector<VectorItem> stars;
    for (const VectorItem& v : vectors) {
        // A vector of this name gives the direction of the separating line and is not drawn as a
        // star. The first one counts.
        if (v.name == "w") {
            if (!w) w = std::pair{v.x, v.y};
        } else {
            stars.push_back(v);
        }
    }
    const std::optional<double> b = w ? offset_input(ctx) : std::nullopt;

    std::vector<double> xs, ys;
    auto take = [&](double x, double y) {
        xs.push_back(x);
        ys.push_back(y);
    };
    // Rows, squares and stars all take part in the frame, so it is computed only after they are
    // known. The separating line does not; it is fitted to the finished frame.
    for (const auto& [x, y] : rows) take(x, y);
    for (const auto& [name, pts] : squares)
        for (const auto& [x, y] : pts) take(x, y);
    for (const VectorItem& s : stars) take(s.x, s.y);
    const PlaneFrame f = plane_frame(xs, ys);

    std::string body;
    draw_axes(body, f.x, f.y, "First column", "Second column", ctx.answer_label);
    body += kClipOpen;
    // Drawn first, so that the points lie over the line. The result is kept because the caption
    // may mention the line only if it was drawn.
    const bool line = w && b && draw_separating_line(body, f, *w, *b);
    std::vector<std::string> categories;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string_view cls = "quorinp-d";
        if (labels_name) {
            // Categories are numbered in order of first appearance: the labels 1, 2, 1 give the
            // classes quorinp-d, quorinp-d2, quorinp-d. A fifth category takes the first class
            // again.
            auto it = std::find(categories.begin(), categories.end(), labels[i]);
            if (it == categories.end()) {
                categories.push_back(labels[i]);
                it = categories.end() - 1;
            }
            cls = kPointClasses[static_cast<std::size_t>(it - categories.begin()) % 4];
        }
        body += "<circle class=\"" + std::string(cls) + "\" cx=\"" + svg_num1(f.px(rows[i].first)) + "\" cy=\"" +
                svg_num1(f.py(rows[i].second)) + "\" r=\"5\"/>";
    }
    for (const auto& [name, pts] : squares)
        for (std::size_t i = 0; i < pts.size() && i < 40; ++i)
            body += "<rect class=\"quorinp-k\" x=\"" + svg_num1(f.px(pts[i].first) - 6) + "\" y=\"" +
                    svg_num1(f.py(pts[i].second) - 6) + "\" width=\"12\" height=\"12\"/>";
    for (const VectorItem& s : stars) body += star_path(f.px(s.x), f.py(s.y));
    // Ends the clipping before the legend is added, so the legend is not cut at the frame.
    body += "</g>";
    // Beyond four categories classes repeat and a legend would be ambiguous, so it is left out.
    // The limit also keeps kPointClasses[k] in range.
    if (labels_name && categories.size() <= 4) {
        std::vector<LegendEntry> legend;
        for (std::size_t k = 0; k < categories.size(); ++k)
            legend.push_back(LegendEntry{*labels_name + " " + categories[k], std::string(kPointClasses[k])});
        push_legend(body, legend);
    }

    FigurePiece piece;
    piece.body = std::move(body);
    piece.title = "The points of " + matrix_name + " in the plane";
    piece.caption = "The " + std::to_string(rows.size()) + " rows of " + matrix_name +
                    " as points (first column across, second up)";
    if (labels_name) piece.caption += ", coloured by " + *labels_name;
    piece.caption += ".";
    for (const auto& [name, pts] : squares)
        piece.caption += " Squares: " + name + " (" + std::to_string(pts.size()) + " points).";
    for (const VectorItem& s : stars)
        piece.caption += " Star: " + s.name + " = (" + sig4(s.x) + ", " + sig4(s.y) + ").";
    if (line) piece.caption += " Line: where w.x + b = 0.";
    return piece;
}

// The unit of a vector: its output's, or its input's.
std::string unit_of(const AnswerContext& ctx, const VectorItem& v) {
    if (v.answer) {
        for (const AnswerOutput& o : ctx.outputs)
            if (o.name == v.name) return o.unit;
        return "";
    }
    std::size_t position = 0;
    // decl_of must run first, as it sets the position. Units are matched to declarations by index,
    // and an input past the end of the unit list has none.
    if (decl_of(ctx, v.name, &position) && position < ctx.input_units.size()) return ctx.input_units[position];
    return "";
}

// Where an arrow's label goes: beside its tip, at the end or the start side of the text. Where
// that label would run into another, over the y axis' numbers or across the frame, it takes the
// other side of its tip, or a line further down or up, or stands over the tip moved along its
// line into the frame.
struct ArrowLabel {
    // The anchor point of the text: its left end when start is true, its right end otherwise.
    double x = 0;
    double y = 0;
    bool start = true;
};

ArrowLabel place_arrow_label(const std::string& label, double px, double py, std::vector<TextBox>& placed) {
    // A rough width of 7.6 per character picks the side. At px = 100 a label of ten characters
    // ends at 183 and starts right of the tip at 107; at px = 480 it would end at 563, past 516,
    // so it ends left of the tip at 473.
    const double w = 7.6 * static_cast<double>(utf8_char_count(label));
    ArrowLabel at{px + 7 + w <= 516 ? px + 7 : std::max(px - 7, w + 4), std::max(py - 7, 16.0), px + 7 + w <= 516};
    const double drawn = drawn_text_width("quorinp-bt", label);
    // Turns an anchor and baseline into the box the text covers, 10.2 above the baseline and 2.9
    // below, using the drawn width instead of the rough one.
    const auto box_at = [&](bool from_start, double x, double y) {
        const double left = from_start ? x : x - drawn;
        return TextBox{left, y - 10.2, left + drawn, y + 2.9};
    };
    const auto free_at = [&](const TextBox& b) {
        return b.left >= kFrameLeft && b.right <= 516 && b.top >= kFrameTop + 1 && b.bottom <= kFrameBottom - 1 &&
               std::none_of(placed.begin(), placed.end(), [&](const TextBox& t) { return t.meets(b); });
    };
    if (!free_at(box_at(at.start, at.x, at.y))) {
        // Tries up to twelve other baselines, the nearest first. For a tip at py = 150 the first
        // choice was 143, and then come 166, 129, 180, 115 and so on. If none is free, the first
        // choice stands, even if it overlaps.
        for (int step = 0; step < 12; ++step) {
            // Below the tip's dot first, then above the first line, alternately further away.
            const double rank = static_cast<double>(step / 2);
            const double y = step % 2 == 0 ? py + 16 + 14 * rank : std::max(py - 7, 16.0) - 14 * (rank + 1);
            bool found = false;
            // Centres the label over the tip and shifts it into the frame. The inner max covers a
            // label wider than the frame, since std::clamp needs its upper bound not to be below
            // the lower one.
            const double over = std::clamp(px - drawn / 2, kFrameLeft, std::max(kFrameLeft, 516 - drawn));
            const bool start = at.start;
            // On each baseline the preferred side comes first, then the other side, then the
            // centred place.
            for (const auto& [from_start, x] : {std::pair{start, start ? px + 7 : px - 7},
                                                std::pair{!start, start ? px - 7 : px + 7}, std::pair{true, over}}) {
                if (free_at(box_at(from_start, x, y))) {
                    at = ArrowLabel{x, y, from_start};
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
    }
    // Recorded even when no free place was found, so later labels keep clear of it. Placement thus
    // depends on the order of the vectors.
    placed.push_back(box_at(at.start, at.x, at.y));
    return at;
}

// Two-entry vectors of the answer and of the inputs in the first answer vector's unit, as arrows
// from the origin; none without an answer vector and a second vector.
std::optional<FigurePiece> arrows_figure(const AnswerContext& ctx, std::vector<VectorItem> vectors) {
    for (const AnswerOutput& o : ctx.outputs) {
        if (!o.value.is_array() || o.value.items().empty() || o.value.items().size() > 400) continue;
        auto xs = finite_numbers_from_values(o.value.items());
        // Answers are appended after the inputs, and the flag marks them for the unit lookup and
        // the styling.
        if (xs && xs->size() == 2) vectors.push_back(VectorItem{o.name, (*xs)[0], (*xs)[1], true});
    }
    const auto first_answer =
        std::find_if(vectors.begin(), vectors.end(), [](const VectorItem& v) { return v.answer; });
    if (first_answer != vectors.end()) {
        // Copied before the erase below, which moves the elements and makes first_answer unusable.
        const std::string unit = unit_of(ctx, *first_answer);
        std::erase_if(vectors, [&](const VectorItem& v) { return unit_of(ctx, v) != unit; });
    }
    // Zero vectors are named, not drawn.
    std::vector<std::string> zeros;
    // Runs after the unit filter, so the caption names only zero vectors of the unit being drawn.
    std::erase_if(vectors, [&](const VectorItem& v) {
        if (v.x != 0 || v.y != 0) return false;
        zeros.push_back(v.name);
        return true;
    });
    // Checked after both removals, because either can leave too little: an answer of (0, 0) beside
    // two inputs leaves no answer arrow, and so no figure.
    if (vectors.size() < 2 ||
        std::none_of(vectors.begin(), vectors.end(), [](const VectorItem& v) { return v.answer; }))
        return std::nullopt;
    if (vectors.size() > 5) vectors.resize(5);

    // The lists start with the origin so that the tail of the arrows is part of the frame.
    std::vector<double> xs{0}, ys{0};
    for (const VectorItem& v : vectors) {
        xs.push_back(v.x);
        ys.push_back(v.y);
    }
    const PlaneFrame f = plane_frame(xs, ys);
    std::string body;
    draw_axes(body, f.x, f.y, "First entry", "Second entry", ctx.answer_label);
    const double ox = f.px(0), oy = f.py(0);
    std::string listed;
    std::vector<TextBox> placed;
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        const VectorItem& v = vectors[i];
        const double px = f.px(v.x), py = f.py(v.y);
        const std::string label = v.name + " (" + sig4(v.x) + ", " + sig4(v.y) + ")";
        const ArrowLabel at = place_arrow_label(label, px, py, placed);
        // The index counts inputs as well, so with one input first the first answer takes the
        // second answer class. Inputs share one class of their own.
        body += "<line class=\"" + std::string(v.answer ? kAnswerLines[i % 3] : "quorinp-c4") + "\" x1=\"" +
                svg_num1(ox) + "\" y1=\"" + svg_num1(oy) + "\" x2=\"" + svg_num1(px) + "\" y2=\"" + svg_num1(py) +
                "\"/><circle class=\"" + std::string(v.answer ? kAnswerDots[i % 3] : "quorinp-d4") + "\" cx=\"" +
                svg_num1(px) + "\" cy=\"" + svg_num1(py) + "\" r=\"4.5\"/><text class=\"quorinp-bt\" x=\"" +
                svg_num1(at.x) + "\" y=\"" + svg_num1(at.y) + "\" text-anchor=\"" + (at.start ? "start" : "end") +
                "\">" + xml_escape(label) + "</text>";
        listed += (i ? ", " : "") + v.name + " = (" + sig4(v.x) + ", " + sig4(v.y) + ")";
    }
    FigurePiece piece;
    piece.body = std::move(body);
    piece.title = "The vectors in the plane";
    piece.caption = "Each vector drawn from the origin: " + listed + " (answers drawn bold).";
    if (!zeros.empty()) {
        std::string names;
        for (std::size_t i = 0; i < zeros.size(); ++i) names += (i ? ", " : "") + zeros[i];
        piece.caption += " Zero (not drawn): " + names + ".";
    }
    return piece;
}

}  // namespace

std::optional<FigurePiece> vectors_figure(const AnswerContext& ctx) {
    std::vector<VectorItem> vectors;
    std::optional<PointSet> matrix;
    read_request_inputs(ctx, vectors, matrix);
    // Comes before both drawings, so an edges input rules out this figure even when a matrix or
    // vectors were found.
    if (has_network_input(ctx)) return std::nullopt;
    // A matrix takes precedence, and the two-entry vectors then serve as stars or as the line's
    // direction instead of arrows.
    if (matrix) return points_figure(ctx, *matrix, vectors);
    return arrows_figure(ctx, std::move(vectors));
}

}  // namespace quorin
