// The graph figure: a network of edges given as an input or computed as an answer value.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "base/textspan.hpp"
#include "core/coerce.hpp"
#include "core/solve_context.hpp"
#include "figures/shaped.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// graph_figure draws nothing when there are more than 60 edges or 32 nodes. read_edges also takes
// no more than 60 items from any one output.
constexpr std::size_t kMaxEdges = 60;
constexpr std::size_t kMaxNodes = 32;

// Gives the first declaration whose symbol matches, or null when the name is not declared. The
// pointer refers into ctx.inputs, so it holds only while that list stays unchanged.
const InputDecl* first_decl(const AnswerContext& ctx, std::string_view name) {
    for (const InputDecl& d : ctx.inputs)
        if (d.symbol == name) return &d;
    return nullptr;
}

// The type test comes first, so callers can probe a JSON value of any kind and read an empty
// result as "not an integer".
std::optional<std::int64_t> json_i64(const JsonValue& v) { return v.is_number() ? v.as_i64() : std::nullopt; }

// Names are compared as text throughout, so a number is turned into its JSON text: the node 3
// becomes "3" and can match the "3" that answer_marks builds from an integer.
std::string node_name_of(const JsonValue& v) { return v.is_string() ? v.text() : json_write(v); }

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// "2" or "+2" below `rows`; an empty name, a lone sign or any other character is no row.
std::optional<std::size_t> row_number(const std::string& name, std::size_t rows) {
    std::string_view t = name;
    // std::from_chars accepts no leading plus sign, so it has to go first. Only one is removed:
    // "++2" still fails the digit test below.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    for (char c : t)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t n = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    // Too many digits for 64 bits give an error code here and so no row. Rows count from zero:
    // with 3 rows, "0" to "2" are rows and "3" is not.
    if (ec != std::errc() || p != t.data() + t.size() || n >= rows) return std::nullopt;
    return static_cast<std::size_t>(n);
}

// The pieces of a listed text: split at ",", ";" and blanks, trimmed, empty pieces dropped.
std::vector<std::string> listed_names(const std::string& text) {
    // The text "a, b;c" is cut at the comma, the blank and the semicolon; the empty piece between
    // the comma and the blank is dropped, which leaves a, b and c.
    std::vector<std::string> out;
    std::string piece;
    auto flush = [&] {
        // The trimmed view points into piece, so it must be copied to the output before piece is
        // cleared.
        const std::string_view t = trim_unicode_white_space(piece);
        if (!t.empty()) out.emplace_back(t);
        piece.clear();
    };
    for (char c : text) {
        if (c == ',' || c == ';' || c == ' ')
            flush();
        else
            piece += c;
    }
    // The last piece has no separator after it and would be lost without this call.
    flush();
    return out;
}

struct GraphEdges {
    std::vector<Edge> edges;
    std::string source;  // the input or output they came from
    // Chooses the wording of the title in graph_figure: a given network or a computed one.
    bool from_inputs = false;
};

// The edges of the first input of type edges, else those of the outputs named for edges; none
// for an output item that is not a pair.
std::optional<GraphEdges> read_edges(const AnswerContext& ctx) {
    GraphEdges g;
    for (const InputEntry& e : ctx.request_inputs) {
        const InputDecl* d = first_decl(ctx, e.name);
        if (!d || d->type != "edges") continue;
        CoerceResult r = coerce_input(*d, e.value);
        // An input declared as edges that cannot be coerced is passed over, and the search goes on
        // with the next one.
        if (!r || r.value().tag() != TypedInputTag::Edges) continue;
        const auto& given = std::get<std::vector<Edge>>(r.value().value);
        // An empty edge list leaves from_inputs false, so the outputs are searched next, but the
        // break below still ends the search of the inputs.
        if (!given.empty()) {
            g.edges = given;
            g.source = e.name;
            g.from_inputs = true;
        }
        break;
    }
    if (!g.from_inputs) {
        for (const AnswerOutput& o : ctx.outputs) {
            if (o.name.find("edge") == std::string::npos || !o.value.is_array()) continue;
            const auto& items = o.value.items();
            for (std::size_t i = 0; i < items.size() && i < kMaxEdges; ++i) {
                const JsonValue& item = items[i];
                // One item that is not a pair gives up the whole figure, since graph_figure
                // returns nothing when this result is empty. Elements after the second are
                // ignored, and edges read from outputs carry no weight.
                if (!item.is_array() || item.items().size() < 2) return std::nullopt;
                g.edges.push_back(Edge{node_name_of(item.items()[0]), node_name_of(item.items()[1]), std::nullopt});
            }
            g.source = o.name;
        }
    }
    return g;
}

// Coordinates from a matrix input whose rows the node names number (the last such matrix).
std::optional<std::vector<std::pair<double, double>>> given_coordinates(const AnswerContext& ctx,
                                                                        const std::vector<std::string>& nodes) {
    std::optional<std::vector<std::pair<double, double>>> placed;
    for (const InputEntry& e : ctx.request_inputs) {
        const InputDecl* d = first_decl(ctx, e.name);
        if (!d || d->type != "matrix") continue;
        CoerceResult r = coerce_input(*d, e.value);
        if (!r || r.value().tag() != TypedInputTag::Matrix) continue;
        const auto& m = std::get<std::vector<std::vector<double>>>(r.value().value);
        // Only the first row's width is tested here; the rows that nodes refer to are checked one
        // by one below.
        if (m.empty() || m.front().size() != 2) continue;
        std::vector<std::pair<double, double>> at;
        bool all = true;
        for (const std::string& name : nodes) {
            const auto row = row_number(name, m.size());
            // It is all or nothing: a single node whose name is not a row number rejects the
            // matrix, because a half-placed graph could not be drawn.
            if (!row || m[*row].size() < 2) {
                all = false;
                break;
            }
            at.emplace_back(m[*row][0], m[*row][1]);
        }
        // A later matrix that fits replaces an earlier one; one that does not fit leaves the
        // earlier placement alone.
        if (all) placed = std::move(at);
    }
    return placed;
}

// What the answer says of the nodes: those it names (filled) and a value per node.
struct AnswerMarks {
    std::vector<std::string> filled;
    // Set together with value_texts. draw_nodes then reads value_texts by node index, so there
    // must be one text per node.
    std::optional<std::string> values_name;
    std::vector<std::string> value_texts;
};

AnswerMarks answer_marks(const AnswerContext& ctx, const std::vector<std::string>& nodes) {
    AnswerMarks marks;
    const std::size_t n = nodes.size();
    for (const AnswerOutput& o : ctx.outputs) {
        if (o.value.is_array()) {
            const auto& items = o.value.items();
            if (items.empty() || items.size() > 64) continue;
            // An item that is neither a string nor an integer becomes an empty entry, which keeps
            // all_nodes false for the array.
            std::vector<std::optional<std::string>> names;
            for (const JsonValue& item : items) {
                if (item.is_string())
                    names.emplace_back(item.text());
                else if (auto k = json_i64(item))
                    names.emplace_back(std::to_string(*k));
                else
                    names.emplace_back(std::nullopt);
            }
            const bool all_nodes =
                std::all_of(names.begin(), names.end(), [&](const auto& s) { return s && contains(nodes, *s); });
            // An array with as many items as there are nodes is read as values, unless every item
            // is itself a node name. With nodes 1, 2 and 3, the output 0.5, 1.2, 3 gives values,
            // while 3, 1, 2 counts as names. Only the first such output is used.
            if (!marks.values_name && items.size() == n && !all_nodes) {
                if (auto xs = finite_numbers_from_values(items)) {
                    marks.values_name = o.name;
                    for (double x : *xs) marks.value_texts.push_back(format_significant(x, 3));
                    continue;
                }
            }
            // An array with as many items as there are nodes is left out, since filling every node
            // would set none apart.
            if (all_nodes && items.size() < n)
                for (const auto& s : names)
                    if (!contains(marks.filled, *s)) marks.filled.push_back(*s);
        } else if (o.value.is_string() || json_i64(o.value)) {
            const std::string text = o.value.is_string() ? o.value.text() : std::to_string(*json_i64(o.value));
            if (!contains(nodes, text)) continue;
            // The words are looked for anywhere in the output's name. The break keeps a name such
            // as best_node, which holds two of them, from adding the node twice.
            for (const char* word : {"best", "most", "node", "nearest", "farthest"})
                if (o.name.find(word) != std::string::npos) {
                    marks.filled.push_back(text);
                    break;
                }
        }
    }
    return marks;
}

// Nodes named by the inputs other than the edges' (ringed).
std::vector<std::string> ringed_nodes(const AnswerContext& ctx, const std::vector<std::string>& nodes,
                                      const std::string& source) {
    std::vector<std::string> ringed;
    for (const InputEntry& e : ctx.request_inputs) {
        // The edge input names nodes by its nature, so it must not ring them.
        if (e.name == source) continue;
        const InputDecl* d = first_decl(ctx, e.name);
        if (!d) continue;
        std::vector<std::string> names;
        if (d->type == "text" || d->type == "integer" || d->type == "vector") {
            names = listed_names(display_text_of_input(e.value).value_or(""));
        } else if (d->type == "number") {
            names.emplace_back(trim_unicode_white_space(display_text_of_input(e.value).value_or("")));
        } else {
            continue;
        }
        // An input rings nodes only when every piece is a node and there are fewer pieces than
        // nodes. With nodes a, b and c, "a, b" rings two and "a, x" rings none. An empty list
        // passes this test but adds nothing.
        if (names.size() >= nodes.size() ||
            !std::all_of(names.begin(), names.end(), [&](const std::string& s) { return contains(nodes, s); }))
            continue;
        for (const std::string& s : names)
            if (!contains(ringed, s)) ringed.push_back(s);
    }
    return ringed;
}

// The nodes' places in the picture: the given coordinates in a frame, else a circle.
std::vector<std::pair<double, double>> node_positions(
    const std::optional<std::vector<std::pair<double, double>>>& placed, std::size_t n) {
    std::vector<std::pair<double, double>> pos;
    if (!placed) {
        // The nodes are spread evenly by angle, starting at the top and going clockwise because y
        // grows downwards. With four nodes, the first lies at (300, 56) and the second at (436.25,
        // 165). The horizontal radius is the larger one.
        for (std::size_t i = 0; i < n; ++i) {
            const double a =
                2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n) - std::numbers::pi / 2;
            pos.emplace_back(300 + 136.25 * std::cos(a), 165 + 109 * std::sin(a));
        }
        return pos;
    }
    std::vector<double> xs, ys;
    for (const auto& [x, y] : *placed) {
        xs.push_back(x);
        ys.push_back(y);
    }
    // The frame is made from all the coordinates before any is converted. The result keeps the
    // order of the nodes, which the drawing functions index by.
    const PlaneFrame frame = plane_frame(xs, ys);
    for (const auto& [x, y] : *placed) pos.emplace_back(frame.px(x), frame.py(y));
    return pos;
}

void draw_edges(std::string& body, const std::vector<Edge>& edges, const std::vector<std::string>& nodes,
                const std::vector<std::pair<double, double>>& pos) {
    // A name that is not in the list would give an index past the end of pos, so nodes must have
    // been collected from these same edges.
    auto index_of = [&](const std::string& s) {
        return static_cast<std::size_t>(std::find(nodes.begin(), nodes.end(), s) - nodes.begin());
    };
    for (const Edge& e : edges) {
        const auto [x1, y1] = pos[index_of(e.first)];
        const auto [x2, y2] = pos[index_of(e.second)];
        body += "<line class=\"quorinp-k\" x1=\"" + svg_num1(x1) + "\" y1=\"" + svg_num1(y1) + "\" x2=\"" +
                svg_num1(x2) + "\" y2=\"" + svg_num1(y2) + "\"/>";
        // Above 30 edges no weights are written. graph_figure repeats this limit when it words the
        // caption, so the two must change together.
        if (edges.size() <= 30 && e.weight)
            body += "<text class=\"quorinp-vt\" x=\"" + svg_num1((x1 + x2) / 2 + 4) + "\" y=\"" +
                    svg_num1((y1 + y2) / 2 - 4) + "\" text-anchor=\"middle\">" +
                    xml_escape(format_significant(*e.weight, 4)) + "</text>";
    }
}

void draw_nodes(std::string& body, const std::vector<std::string>& nodes,
                const std::vector<std::pair<double, double>>& pos, const AnswerMarks& marks,
                const std::vector<std::string>& ringed) {
    const std::size_t n = nodes.size();
    // Beyond 16 nodes the circles shrink from radius 13 to 9. The ring and the value text are
    // placed relative to this radius and follow it.
    const double r = n <= 16 ? 13 : 9;
    for (std::size_t i = 0; i < n; ++i) {
        const auto [x, y] = pos[i];
        if (contains(ringed, nodes[i]))
            body += "<circle class=\"quorinp-k\" cx=\"" + svg_num1(x) + "\" cy=\"" + svg_num1(y) + "\" r=\"" +
                    svg_num1(r + 5) + "\"/>";
        // The name is written in a near-black over the node: the label grey of its class would
        // vanish on the grey of an unfilled node, in either theme.
        body += std::string("<circle class=\"") + (contains(marks.filled, nodes[i]) ? "quorinp-d" : "quorinp-d4") +
                "\" cx=\"" + svg_num1(x) + "\" cy=\"" + svg_num1(y) + "\" r=\"" + svg_num_plain(r) +
                "\"/><text class=\"quorinp-bt\" style=\"fill:#19171f\" x=\"" + svg_num1(x) + "\" y=\"" +
                svg_num1(y + 4.5) + "\" text-anchor=\"middle\">" + xml_escape(shorten_text(nodes[i], 4)) + "</text>";
        if (marks.values_name)
            body += "<text class=\"quorinp-vt\" x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(y + r + 15) +
                    "\" text-anchor=\"middle\">" + xml_escape(marks.value_texts[i]) + "</text>";
    }
}

}  // namespace

std::optional<FigurePiece> graph_figure(const AnswerContext& ctx) {
    const std::optional<GraphEdges> graph = read_edges(ctx);
    if (!graph) return std::nullopt;
    // These names refer into graph, which must therefore stay alive until the end of the function.
    const auto& [edges, source, from_inputs] = *graph;
    if (edges.empty() || edges.size() > kMaxEdges) return std::nullopt;
    // Nodes are listed in the order in which the edges first mention them: b-a, a-c gives b, a, c.
    // Positions and value texts are matched to nodes by this index.
    std::vector<std::string> nodes;
    for (const Edge& e : edges)
        for (const std::string* n : {&e.first, &e.second})
            if (!contains(nodes, *n)) nodes.push_back(*n);
    if (nodes.size() > kMaxNodes) return std::nullopt;
    const std::size_t n = nodes.size();
    const auto placed = given_coordinates(ctx, nodes);
    const AnswerMarks marks = answer_marks(ctx, nodes);
    const std::vector<std::string> ringed = ringed_nodes(ctx, nodes, source);

    std::string body;
    plot_heading(body, ctx.answer_label);
    const auto pos = node_positions(placed, n);
    // SVG paints in document order, so the edges go first and the node circles cover their ends.
    draw_edges(body, edges, nodes, pos);
    draw_nodes(body, nodes, pos, marks, ringed);

    // The test is whether a weight is present, not its value, so a weight of 0 counts. If only
    // some edges have weights, those are still drawn, but the caption does not mention them.
    const bool weights_written =
        edges.size() <= 30 && std::all_of(edges.begin(), edges.end(), [](const Edge& e) { return e.weight; });
    FigurePiece piece;
    piece.body = std::move(body);
    piece.title = from_inputs ? "The network of " + source + " (" + std::to_string(n) + " nodes, " +
                                    std::to_string(edges.size()) + " edges)"
                              : "The computed " + source + " as a graph";
    piece.caption = "The " + std::to_string(edges.size()) + " edges as given" +
                    (weights_written ? " (weights written on them)" : "") + ", drawn " +
                    (placed ? "at the given coordinates" : "with the nodes on a circle") + ".";
    auto joined = [](const std::vector<std::string>& list) {
        std::string s;
        for (std::size_t i = 0; i < list.size(); ++i) s += (i ? ", " : "") + list[i];
        return s;
    };
    if (!marks.filled.empty()) piece.caption += " Filled: nodes named by the answer (" + joined(marks.filled) + ").";
    if (!ringed.empty()) piece.caption += " Ringed: nodes named in the inputs (" + joined(ringed) + ").";
    if (marks.values_name) piece.caption += " Under each node: its " + *marks.values_name + ".";
    return piece;
}

}  // namespace quorin
