// The shaped generic figures (graph, points and vectors, complex plane, lists, named numbers,
// plain numbers, the two-input answer map, prefixes of texts) on small hand-made answers;
// coordinates worked by hand on the frame x 96..504, y 278..44.
#include "figures/shaped.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "figures/genotype.hpp"
#include "figures/plot_panel.hpp"
#include "figures_test_util.hpp"
#include "text_count.hpp"

namespace quorin {
namespace {

using figures_test::engine;
using figures_test::text_input;

// Plain substring search: a match says that the piece occurs somewhere, not where or how often.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Lines of the grid class that are neither vertical nor horizontal grid lines of the axes.
std::size_t stems(const std::string& body) {
    // Works on the printed form of the coordinates. The axis grid writes the frame edges as whole
    // numbers (x1="96", y1="44"), while data marks carry one decimal (278.0), so a stem at the
    // edge is not taken for a grid line. The counts are unsigned: if other lines started at
    // y1="44", the difference could come out too small or wrap round.
    return count_of(body, "<line class=\"quorinp-g\"") - count_of(body, "y1=\"44\" x2") -
           count_of(body, "<line class=\"quorinp-g\" x1=\"96\" y1");
}

// Makes one answer output from JSON text. A literal that does not parse is reported with its text
// but does not stop the test, so later failures in the same test may only be a consequence of it.
AnswerOutput value(std::string name, std::string_view json, std::string unit = "1", std::string meaning = "") {
    JsonParsed p = json_parse(json);
    EXPECT_TRUE(p) << json;
    return AnswerOutput{std::move(name), std::move(unit), std::move(meaning), std::move(p.value)};
}

// The kind is "number" whatever the type says, so in these tests it is the type (edges, matrix,
// vector, text, number) that tells the figures how to read an input.
InputDecl declared(std::string symbol, std::string type, std::string meaning = "") {
    InputDecl d;
    d.symbol = std::move(symbol);
    d.type = std::move(type);
    d.kind = "number";
    d.meaning = std::move(meaning);
    d.required = false;
    return d;
}

// Joins outputs, declarations and request inputs into the context a solve would give. Inputs are
// matched to declarations by symbol, so a declaration without an entry is allowed. Units left out
// are filled with "1", and the resize comes after the declarations are stored so that both lists
// end up equally long.
AnswerContext context(std::vector<AnswerOutput> outputs, std::vector<InputDecl> decls = {},
                      std::vector<InputEntry> inputs = {}, std::vector<std::string> units = {}) {
    AnswerContext ctx;
    ctx.outputs = std::move(outputs);
    ctx.inputs = std::move(decls);
    ctx.request_inputs = std::move(inputs);
    ctx.input_units = std::move(units);
    ctx.input_units.resize(ctx.inputs.size(), "1");
    ctx.answer_label = "x = 1";
    return ctx;
}

// ---- Texts ----

TEST(ShapedTexts, ValueTitlesAndEntryLabels) {
    // A label that already starts with "the", in either case, keeps its words and gets ", as
    // computed"; otherwise the first letter is lowered unless the word is an abbreviation such as
    // GDP. The bare word "the" has nothing after it and counts as an ordinary label. Eighty
    // letters are cut to 67 plus three dots, 70 in all.
    const std::pair<std::string, std::string> titles[] = {
        {"Posterior mean", "The computed posterior mean"},
        {"The posterior mean", "The posterior mean, as computed"},
        {"THE MODE", "THE MODE, as computed"},
        {"GDP growth", "The computed GDP growth"},
        {"the", "The computed the"},
        {std::string(80, 'a'), "The computed " + std::string(67, 'a') + "..."},
    };
    for (const auto& [label, title] : titles) EXPECT_EQ(value_title(label), title) << label;
    // Entries are counted from 0 in code and from 1 in the label; without an index the name stands
    // alone.
    EXPECT_EQ(entry_label("w", 0), "w[1]");
    EXPECT_EQ(entry_label("w", std::nullopt), "w");
    // Only a bracket that follows a space and ends the label is taken as a unit. In the two cases
    // after this one the space is missing, or more words follow, and the label stays whole.
    EXPECT_EQ(strip_unit_suffix("Posterior mean (kg)"), "Posterior mean");
    EXPECT_EQ(strip_unit_suffix("Mean(kg)"), "Mean(kg)");
    EXPECT_EQ(strip_unit_suffix("Mean (kg) of x"), "Mean (kg) of x");
}

TEST(ShapedTexts, LeadingNumbers) {
    // Each case gives a text, the number expected at its start, or none, and what is left once the
    // spaces are trimmed. A rest that begins with an operator or a bracket makes the text an
    // expression, not a number with a unit. 1e400 does not fit a double and is refused, the
    // typographic minus U+2212 works like a hyphen, and in "7e" the e has no digits after it, so
    // it is left as the rest.
    struct Case {
        const char* text;
        std::optional<double> number;
        const char* rest;
    } cases[] = {
        {"0.5", 0.5, ""},
        {" -2.5 kg ", -2.5, "kg"},
        {"\u22123", -3.0, ""},
        {"1e3 m", 1000.0, "m"},
        {"+4", 4.0, ""},
        {"5 * x", std::nullopt, ""},
        {"2 (3)", std::nullopt, ""},
        {"x", std::nullopt, ""},
        {"1e400", std::nullopt, ""},
        {"1.2.3", std::nullopt, ""},
        {".", std::nullopt, ""},
        {"7e", 7.0, "e"},
    };
    for (const Case& c : cases) {
        auto r = leading_number(c.text);
        // Compares presence before value: when both are absent the loop goes on, and when only one
        // is, the test stops before either optional is read.
        ASSERT_EQ(r.has_value(), c.number.has_value()) << c.text;
        if (!r) continue;
        EXPECT_EQ(r->first, *c.number) << c.text;
        EXPECT_EQ(r->second, c.rest) << c.text;
    }
}

TEST(ShapedTexts, ComplexNumbers) {
    const std::pair<std::pair<double, double>, std::string> texts[] = {
        {{1, 2}, "1 + 2i"}, {{0.5, -0.25}, "0.5 - 0.25i"},   {{3, 0}, "3"}, {{3, -0.0}, "3"},
        {{0, 1}, "0 + 1i"}, {{-1.5, 1e-7}, "-1.5 + 1e-07i"},
    };
    // The sign of the imaginary part becomes the operator, so -0.25 reads "- 0.25i". An imaginary
    // part of zero, negative zero included, leaves a plain real number, whereas a real part of
    // zero is still written, as in "0 + 1i".
    for (const auto& [z, text] : texts) EXPECT_EQ(complex_number_text(z.first, z.second), text);
    // Further members beside re and im do no harm, and a plain number is read as a complex one
    // with imaginary part 0. Both parts have to be finite numbers: a missing part, a quoted number
    // or an overflowing one leaves no value at all.
    EXPECT_EQ(complex_value_of(json_parse(R"({"re": 1, "im": 2, "x": "y"})").value), (std::pair{1.0, 2.0}));
    EXPECT_EQ(complex_value_of(json_parse("4.5").value), (std::pair{4.5, 0.0}));
    for (const char* bad :
         {R"({"re": 1})", R"({"re": "1", "im": 2})", R"({"re": 1, "im": 1e400})", "\"1\"", "[1, 2]", "true", "null"})
        EXPECT_FALSE(complex_value_of(json_parse(bad).value)) << bad;
}

// ---- Graph ----

TEST(GraphFigure, ComputedEdgesOnTheEllipse) {
    // Three nodes stand 120 degrees apart. The two positions tested fit a centre of (300, 165)
    // with half-axes 136.25 across and 109 up: A is at 165 - 109 = 56, and B at 300 + 136.25 *
    // 0.866 = 418.0 and 165 + 109 / 2 = 219.5.
    auto piece = graph_figure(context({value("edges", R"([["A","B"],["B","C"]])")}));
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->title, "The computed edges as a graph");
    EXPECT_EQ(piece->caption, "The 2 edges as given, drawn with the nodes on a circle.");
    // A at the top, then clockwise; its name near-black on the grey node, not in the label grey.
    EXPECT_TRUE(has(piece->body,
                    "<circle class=\"quorinp-d4\" cx=\"300.0\" cy=\"56.0\" r=\"13\"/>"
                    "<text class=\"quorinp-bt\" style=\"fill:#19171f\" x=\"300.0\" y=\"60.5\" "
                    "text-anchor=\"middle\">A</text>"));
    EXPECT_TRUE(has(piece->body, "cx=\"418.0\" cy=\"219.5\""));
    // One line for each edge; the closing quote in the pattern keeps longer class names with the
    // same beginning out of the count.
    EXPECT_EQ(count_of(piece->body, "<line class=\"quorinp-k\""), 2u);
}

TEST(GraphFigure, LimitsOfEdgesAndNodes) {
    // One entry with a single end spoils the whole list; the good edge beside it is not drawn
    // alone.
    EXPECT_FALSE(graph_figure(context({value("edges", R"([["A","B"],["A"]])")})));
    EXPECT_FALSE(graph_figure(context({value("answer", R"([["A","B"]])")})));  // not named with "edge"
    // 61 distinct edges of an input: too many.
    std::string edges_text;
    // i % 8 and i / 8 give 61 different pairs from only 16 nodes (n0 to n7 and m0 to m7), so it is
    // the limit on edges that refuses this graph and not the one on nodes.
    for (int i = 0; i < 61; ++i)
        edges_text += std::string(i ? ", " : "") + "n" + std::to_string(i % 8) + "-m" + std::to_string(i / 8);
    EXPECT_FALSE(graph_figure(context({}, {declared("g", "edges")}, {text_input("g", edges_text)})));
    // From an answer value only the first 60 items are read.
    std::string seventy = "[";
    // The same edge seventy times over. Repeats in an answer are kept, which is why 60 lines are
    // expected between just two nodes.
    for (int i = 0; i < 70; ++i) seventy += std::string(i ? "," : "") + "[\"A\",\"B\"]";
    auto sixty = graph_figure(context({value("edges", seventy + "]")}));
    ASSERT_TRUE(sixty);
    EXPECT_EQ(count_of(sixty->body, "<line"), 60u);
    EXPECT_EQ(sixty->caption, "The 60 edges as given, drawn with the nodes on a circle.");
    // 16 edges of 32 distinct nodes are drawn; a 17th edge of two new nodes is too many.
    std::string pairs = "[";
    for (int i = 0; i < 16; ++i)
        pairs += std::string(i ? "," : "") + "[\"a" + std::to_string(i) + "\",\"b" + std::to_string(i) + "\"]";
    // Copied before the seventeenth edge is appended, so that both sides of the limit come from
    // one text: 32 nodes pass, 34 do not.
    const std::string thirty_two = pairs + "]";
    pairs += ",[\"a17\",\"b17\"]]";
    EXPECT_FALSE(graph_figure(context({value("edges", pairs)})));
    EXPECT_TRUE(graph_figure(context({value("edges", thirty_two)})));
}

TEST(GraphFigure, RadiusAndNamesBySize) {
    // 8 edges of 16 nodes, then 17 nodes.
    std::string sixteen = "[", seventeen;
    // The pairs n0-n1, n2-n3 up to n14-n15 share no node, so 8 edges give 16 nodes.
    for (int i = 0; i < 8; ++i)
        sixteen +=
            std::string(i ? "," : "") + "[\"n" + std::to_string(2 * i) + "\",\"n" + std::to_string(2 * i + 1) + "\"]";
    // Built while sixteen still lacks its closing bracket. The extra edge starts at the existing
    // n0, so it adds only one node, "longname", and the total becomes 17.
    seventeen = sixteen + ",[\"n0\",\"longname\"]]";
    sixteen += "]";
    auto small =
        graph_figure(context({value("edges", sixteen)}, {declared("pick", "text")}, {text_input("pick", "n3")}));
    ASSERT_TRUE(small);
    // Up to 16 nodes the radius is 13, from 17 on it is 9. The ring is 5 wider than the node, 13 +
    // 5 = 18 and 9 + 5 = 14, and is printed with a decimal, so the two patterns do not count each
    // other's circles.
    EXPECT_EQ(count_of(small->body, "r=\"13\""), 16u);
    EXPECT_EQ(count_of(small->body, "r=\"18.0\""), 1u);  // the ringed node
    auto large =
        graph_figure(context({value("edges", seventeen)}, {declared("pick", "text")}, {text_input("pick", "n3")}));
    ASSERT_TRUE(large);
    EXPECT_EQ(count_of(large->body, "r=\"9\""), 17u);
    EXPECT_EQ(count_of(large->body, "r=\"14.0\""), 1u);
    // In the smaller nodes a name is held to four characters, so "longname" becomes one letter and
    // three dots.
    EXPECT_TRUE(has(large->body, ">l...</text>"));
    EXPECT_TRUE(has(large->caption, " Ringed: nodes named in the inputs (n3)."));
}

TEST(GraphFigure, FilledRingedAndValuesUnderTheNodes) {
    const auto edges = value("edges", R"([["A","B"],["B","C"]])");
    // What an output or input does to the nodes depends on its name and content. "nearest" fills B
    // while the same value under the plain name "answer" does not. Two outputs that name the same
    // node are both listed. A list that names every node singles none out and leaves no mark. A
    // list with one number for each node is written under the nodes.
    struct Case {
        std::vector<AnswerOutput> more;
        std::vector<InputEntry> inputs;
        std::string caption_tail;
    } cases[] = {
        {{value("nearest", "\"B\"")}, {}, " Filled: nodes named by the answer (B)."},
        {{value("answer", "\"B\"")}, {}, ""},
        {{value("nearest", "\"B\""), value("best_node", "\"B\"")}, {}, " Filled: nodes named by the answer (B, B)."},
        {{value("path", R"(["A","C"])")}, {}, " Filled: nodes named by the answer (A, C)."},
        {{value("path", R"(["A","B","C"])")}, {}, ""},
        {{}, {text_input("pick", "A; C")}, " Ringed: nodes named in the inputs (A, C)."},
        {{}, {text_input("pick", "A, B, C")}, ""},
        {{value("dist", "[0, 1.5, 2.25]")}, {}, " Under each node: its dist."},
    };
    for (const Case& c : cases) {
        std::vector<AnswerOutput> outputs{edges};
        // The edges come first in every case, so the graph stays the same and only the tail of the
        // caption changes.
        outputs.insert(outputs.end(), c.more.begin(), c.more.end());
        auto piece = graph_figure(context(outputs, {declared("pick", "text")}, c.inputs));
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->caption, "The 2 edges as given, drawn with the nodes on a circle." + c.caption_tail);
    }
    auto valued = graph_figure(context({edges, value("dist", "[0, 1.5, 2.25]")}));
    // The value under A stands at 56 + 28 = 84, below the node's lower edge at 56 + 13 = 69.
    EXPECT_TRUE(has(valued->body, "<text class=\"quorinp-vt\" x=\"300.0\" y=\"84.0\" text-anchor=\"middle\">0</text>"));
    EXPECT_TRUE(has(valued->body, ">2.25</text>"));
    // Numbers naming every node are a list of nodes, not values.
    auto numbered = graph_figure(context({value("edges", "[[0,1],[1,2]]"), value("order", "[2, 0, 1]")}));
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->caption, "The 2 edges as given, drawn with the nodes on a circle.");
    // A number input naming a node rings it.
    auto rung = graph_figure(
        context({value("edges", "[[1,2],[2,3]]")}, {declared("start", "number")}, {text_input("start", "2")}));
    // The 2 typed as a number has to match the node whose name came from the JSON number 2.
    EXPECT_TRUE(has(rung->caption, "Ringed: nodes named in the inputs (2)."));
}

TEST(GraphFigure, InputEdgesWithWeightsAndCoordinates) {
    const std::vector<InputDecl> decls = {declared("g", "edges"), declared("xy", "matrix")};
    // No output is needed: the edges are read from the request, and the number after each pair is
    // its weight. The matrix declared beside them has no entry here, so the nodes go on the
    // circle.
    auto weighted = graph_figure(context({}, decls, {text_input("g", "A-B 4, B-C 2.5")}));
    ASSERT_TRUE(weighted);
    EXPECT_EQ(weighted->title, "The network of g (3 nodes, 2 edges)");
    EXPECT_EQ(weighted->caption, "The 2 edges as given (weights written on them), drawn with the nodes on a circle.");
    EXPECT_TRUE(has(weighted->body, ">2.5</text>"));

    // Nodes 1, 2, 3 at rows 1, 2, 3 of a four-row matrix: x 0..2 and y 0..2 around (1, 1).
    auto placed =
        graph_figure(context({value("edges", "[[1,2],[2,3]]")}, decls, {text_input("xy", "9 9; 0 0; 1 2; 2 0")}));
    // Node names are used as row numbers counted from 0: node 1 is "0 0", node 2 is "1 2" and node
    // 3 is "2 0". Row 0, "9 9", belongs to no node and must not widen the view. The half-width
    // 2.0226 is 1.16 * 408 / 234, which makes one unit as long across as up.
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->caption, "The 2 edges as given, drawn at the given coordinates.");
    // span 2, h 1.16: x 1 +- 2.0226, y 1 +- 1.16; node 2 at (1, 2) is drawn at (300, 60.1).
    EXPECT_TRUE(has(placed->body, "cx=\"300.0\" cy=\"60.1\""));
    auto unplaced =
        graph_figure(context({value("edges", R"([[1,2],["x",3]])")}, decls, {text_input("xy", "0 0; 1 1; 2 2; 3 3")}));
    // The node "x" is no row number, so there is no place for it. The whole graph then falls back
    // to the circle; it is not drawn with some nodes placed and others not.
    EXPECT_TRUE(has(unplaced->caption, "with the nodes on a circle"));

    std::string many;
    // 31 different edges, each of weight 1. That is few enough to draw but too many to label, so
    // neither the picture nor the caption speaks of weights.
    for (int i = 0; i < 31; ++i)
        many += std::string(i ? ", " : "") + "n" + std::to_string(i % 8) + "-m" + std::to_string(i / 8) + " 1";
    auto unlabelled = graph_figure(context({}, decls, {text_input("g", many)}));
    ASSERT_TRUE(unlabelled);
    EXPECT_EQ(count_of(unlabelled->body, "quorinp-vt"), 0u);
    EXPECT_FALSE(has(unlabelled->caption, "weights"));
}

// ---- Points and vectors ----

TEST(VectorsFigure, PointMode) {
    // Shared by the cases below. A request may leave out w, b and q, and then the points are drawn
    // without line or star.
    const std::vector<InputDecl> decls = {declared("X", "matrix"), declared("w", "vector"), declared("b", "number"),
                                          declared("q", "vector")};
    auto plain = vectors_figure(context({}, decls, {text_input("X", "0 0; 1 1; 2 0")}));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->title, "The points of X in the plane");
    EXPECT_EQ(plain->caption, "The 3 rows of X as points (first column across, second up).");
    // The closing quote in the pattern matters: without it the class would also match quorinp-d2
    // and the counts by colour would run together.
    EXPECT_EQ(count_of(plain->body, "<circle class=\"quorinp-d\""), 3u);
    EXPECT_FALSE(has(plain->body, "quorinp-lt\" x="));  // no legend

    // Three labels for three rows: a, b, a. Classes take colours in order of appearance, so two
    // points share the first colour, and the legend names each class once.
    auto labelled =
        vectors_figure(context({value("cls", R"(["a","b","a"])")}, decls, {text_input("X", "0 0; 1 1; 2 0")}));
    ASSERT_TRUE(labelled);
    EXPECT_EQ(labelled->caption, "The 3 rows of X as points (first column across, second up), coloured by cls.");
    EXPECT_EQ(count_of(labelled->body, "<circle class=\"quorinp-d\""), 2u);
    EXPECT_EQ(count_of(labelled->body, "<circle class=\"quorinp-d2\""), 1u);
    EXPECT_TRUE(has(labelled->body, ">cls a</text>"));
    EXPECT_TRUE(has(labelled->body, ">cls b</text>"));

    auto five =
        vectors_figure(context({value("cls", "[1,2,3,4,5]")}, decls, {text_input("X", "0 0; 1 1; 2 0; 3 3; 4 4")}));
    ASSERT_TRUE(five);
    // There are four colours, so the fifth class gets the first one again. One colour would then
    // stand for two classes, and no legend is drawn.
    EXPECT_EQ(count_of(five->body, "<circle class=\"quorinp-d\""), 2u);  // the fifth category cycles back
    EXPECT_FALSE(has(five->body, ">cls 1</text>"));

    // Two rows are too few for a picture of points.
    EXPECT_FALSE(vectors_figure(context({}, decls, {text_input("X", "0 0; 1 1")})));
}

TEST(VectorsFigure, SeparatingLineAndStars) {
    const std::vector<InputDecl> decls = {declared("X", "matrix"), declared("w", "vector"), declared("b", "number"),
                                          declared("q", "vector")};
    // Builds the same three points with a chosen w and b. A null b leaves the entry out
    // altogether, which is not the same as an offset of 0.
    auto line_of = [&](const char* w, const char* b) {
        std::vector<InputEntry> in = {text_input("X", "0 0; 1 1; 2 0"), text_input("w", w)};
        if (b) in.push_back(text_input("b", b));
        in.push_back(text_input("q", "1, 0.5"));
        return vectors_figure(context({}, decls, in));
    };
    // The line is x - y + 0.5 = 0, dashed, and q is the star at (1, 0.5). The caption has a
    // sentence for each.
    auto diagonal = line_of("1, -1", "0.5");
    ASSERT_TRUE(diagonal);
    EXPECT_EQ(diagonal->caption,
              "The 3 rows of X as points (first column across, second up). Star: q = (1, 0.5). "
              "Line: where w.x + b = 0.");
    EXPECT_TRUE(has(diagonal->body, "stroke-dasharray=\"6 4\""));
    EXPECT_TRUE(has(diagonal->body, "<path class=\"quorinp-m\" d=\"M"));
    // With w = (0, 0) the equation fixes no direction, so the points stay and the line goes.
    EXPECT_FALSE(has(line_of("0, 0", "0.5")->caption, "Line:"));
    // Without an offset the line is not assumed to pass through the origin; it is left out.
    EXPECT_FALSE(has(line_of("1, -1", nullptr)->caption, "Line:"));
    // w = (1, 0): the vertical line x = -0.5, top to bottom of the frame.
    auto vertical = line_of("1, 0", "0.5");
    // The second part of w is 0, so the equation cannot be solved for y. The ends have to be the
    // full height of the frame, 278 at the bottom and 44 at the top.
    EXPECT_TRUE(has(vertical->body, "y1=\"278.0\""));
    EXPECT_TRUE(has(vertical->body, "y2=\"44.0\""));
}

TEST(VectorsFigure, VectorMode) {
    // The edges declaration is used only in the last check, where the request brings a network.
    const std::vector<InputDecl> decls = {declared("u", "vector"), declared("e", "edges")};
    auto both = vectors_figure(context({value("v", "[3, 4]")}, decls, {text_input("u", "1, 2")}));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->title, "The vectors in the plane");
    EXPECT_EQ(both->caption, "Each vector drawn from the origin: u = (1, 2), v = (3, 4) (answers drawn bold).");
    // The view covers 0 to 4 upwards with a margin, 4 * 1.16 = 4.64 units on 234 pixels, so one
    // unit is 50.4 pixels. With the centre at (1.5, 2), the origin falls on x = 300 - 75.6 = 224.4
    // and y = 161 + 100.9 = 261.9. The tip of u is 50.4 to the right of it and 100.9 above.
    EXPECT_TRUE(has(both->body,
                    "<line class=\"quorinp-c4\" x1=\"224.4\" y1=\"261.9\" x2=\"274.8\" y2=\"161.0\"/>"
                    "<circle class=\"quorinp-d4\""));
    // The answer v has a class of its own for line and tip, which sets it apart from the input u.
    EXPECT_TRUE(has(both->body, "<line class=\"quorinp-c2\""));
    EXPECT_TRUE(has(both->body, "<circle class=\"quorinp-d2\""));
    // Another unit leaves the input out: one vector is too few.
    EXPECT_FALSE(vectors_figure(context({value("v", "[3, 4]", "m")}, decls, {text_input("u", "1, 2")})));
    // A single vector makes no picture, whether it comes from the request or from the answer.
    EXPECT_FALSE(vectors_figure(context({}, decls, {text_input("u", "1, 2")})));
    EXPECT_FALSE(vectors_figure(context({value("v", "[3, 4]")})));
    // A zero vector has no direction and does not count towards the two that are needed.
    EXPECT_FALSE(vectors_figure(context({value("v", "[0, 0]")}, decls, {text_input("u", "1, 2")})));
    // Two non-zero vectors remain beside the zero one, so the figure is drawn and the caption says
    // which vector is absent from it.
    auto zero = vectors_figure(context({value("v", "[3, 4]"), value("p", "[1, 1]")}, decls, {text_input("u", "0, 0")}));
    ASSERT_TRUE(zero);
    EXPECT_TRUE(zero->caption.ends_with(" Zero (not drawn): u."));
    std::vector<AnswerOutput> seven;
    // Seven vectors with different directions, none zero, so only the limit of five can leave some
    // out. The first five are kept, and v5 is already missing from the caption.
    for (int i = 0; i < 7; ++i) seven.push_back(value("v" + std::to_string(i), "[1, " + std::to_string(i + 1) + "]"));
    auto five = vectors_figure(context(seven));
    ASSERT_TRUE(five);
    EXPECT_EQ(count_of(five->body, "r=\"4.5\""), 5u);
    EXPECT_FALSE(has(five->caption, "v5"));
    // A network anywhere in the request is the graph figure's.
    EXPECT_FALSE(
        vectors_figure(context({value("v", "[3, 4]")}, decls, {text_input("u", "1, 2"), text_input("e", "A-B")})));
}

// ---- Complex plane ----

TEST(ComplexPlane, OneValueWithoutASweep) {
    // An untouched budget is enough here: the sweep list is empty, so the figure rests on the
    // answer alone.
    EvalBudget budget;
    auto piece = complex_candidate(budget, context({value("z", R"({"re": 1, "im": 2})")}), {});
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->title, "The roots in the complex plane");
    EXPECT_EQ(piece->caption, "Your inputs give z = 1 + 2i.");
    // The view takes in the origin as well as z: 0 to 2 upwards with margin is 2.32 units on 234
    // pixels, 100.9 pixels a unit. Across, the centre is 0.5, so z lies at 300 + 50.4 = 350.4, and
    // its height is 161 - 100.9 = 60.1. The label starts 9 to the right and 8 above the point.
    EXPECT_TRUE(has(piece->body,
                    "<circle class=\"quorinp-m\" cx=\"350.4\" cy=\"60.1\" r=\"6\"/>"
                    "<text class=\"quorinp-mt\" x=\"359.4\" y=\"52.1\">z = 1 + 2i</text>"));
    // No trace without a sweep, and no unit circle when nothing speaks of a radius.
    EXPECT_FALSE(has(piece->body, "<path"));
    EXPECT_FALSE(has(piece->body, "stroke-dasharray"));
}

TEST(ComplexPlane, TheUnitCircleWhenARadiusIsSpokenOf) {
    EvalBudget budget;
    // Two ways to ask for the circle: an output named exactly "radius", or one whose meaning
    // contains the word.
    for (const auto& radius : {value("radius", "1.5"), value("r", "1.5", "1", "the spectral radius")}) {
        auto piece = complex_candidate(budget, context({value("z", R"({"re": 1, "im": 2})"), radius}), {});
        ASSERT_TRUE(piece);
        EXPECT_TRUE(piece->caption.ends_with(" Dashed: the unit circle."));
        // With the circle in view the height runs from -1 to 2, so 3 * 1.16 = 3.48 units share 234
        // pixels and the radius is 67.2. The middle of the view is 0.5, which puts the circle's
        // centre half a unit lower, at 161 + 33.6 = 194.6.
        EXPECT_TRUE(has(piece->body,
                        "<circle class=\"quorinp-c4\" stroke-dasharray=\"5 4\" cx=\"300.0\" "
                        "cy=\"194.6\" r=\"67.2\"/>"));
    }
    // The name has to match in full and in case, so "Radius" and "radius2" bring no circle.
    for (const auto& other : {value("Radius", "1"), value("radius2", "1")})
        EXPECT_FALSE(has(complex_candidate(budget, context({value("z", R"({"re": 1, "im": 2})"), other}), {})->caption,
                         "Dashed"));
    // The value and the origin coincide, so the data has no extent at all. The view still needs a
    // width, and the point lands in the middle of the frame.
    auto origin = complex_candidate(budget, context({value("z", R"({"re": 0, "im": 0})")}), {});
    EXPECT_TRUE(has(origin->body, "cx=\"300.0\" cy=\"161.0\""));
}

TEST(ComplexPlane, NamesAndPoints) {
    EvalBudget budget;
    // An object with only one of the two parts is no complex number, and with nothing else in the
    // answer there is no figure.
    EXPECT_FALSE(complex_candidate(budget, context({value("z", R"({"re": 1})")}), {}));
    // The text "1" makes a unreadable. It is passed over and b is still drawn, so one bad output
    // does not cost the figure.
    auto unread = complex_candidate(
        budget, context({value("a", R"({"re": "1", "im": 2})"), value("b", R"({"re": 0.5, "im": -0.25})")}), {});
    ASSERT_TRUE(unread);
    EXPECT_EQ(unread->caption, "Your inputs give b = 0.5 - 0.25i.");
    std::vector<AnswerOutput> six;
    // Six equal values; the first four are kept. They are not merged, although they fall on the
    // same point.
    for (int i = 0; i < 6; ++i) six.push_back(value("z" + std::to_string(i), R"({"re": 2, "im": 0})"));
    auto four = complex_candidate(budget, context(six), {});
    EXPECT_EQ(four->caption, "Your inputs give z0 = 2, z1 = 2, z2 = 2, z3 = 2.");
}

TEST(ComplexPlane, SweepValueCounts) {
    // First the solves left, then the sweep values to use. The pairs fit three tenths of the
    // budget, capped at 31: 50 gives 15, 103 gives 30, 104 gives 31. Below that share a sweep
    // still takes 9 values if the budget allows, or as many as are left, and the result does not
    // go under 2.
    const std::pair<std::uint64_t, std::size_t> counts[] = {{0, 2},  {2, 2},   {3, 3},    {9, 9},    {10, 9},
                                                            {33, 9}, {50, 15}, {103, 30}, {104, 31}, {400, 31}};
    for (const auto& [r, n] : counts) EXPECT_EQ(complex_sweep_points(r), n) << r;
}

TEST(ComplexPlane, TracesFollowTheSweep) {
    // "shape" answers no complex value; a sweep of a traced value is checked through the
    // answer curve machinery elsewhere, so here only the sentence of the sweep and its spending.
    AnswerContext ctx = context({value("z", R"({"re": 1, "im": 2})")});
    // The entry has to be present under the name the sweep uses, since each solve replaces a in
    // this request.
    ctx.request_inputs = {text_input("a", "3")};
    SweepSpec a;
    a.input = "a";
    a.label = "Side length";
    a.value = 3;
    a.lower = 0;
    // An allowance of 20 solves: three tenths of it would be 6, so the lower limit of 9 applies.
    EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, 20, std::nullopt, false);
    reuse_first_solve(budget, 0);
    auto piece = complex_candidate(budget, ctx, {a});
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->title, "The roots in the complex plane as a varies");
    // The sweep reaches three quarters of the entered value to either side: 3 - 2.25 = 0.75 and 3
    // + 2.25 = 5.25. The lower bound of 0 does not come into play.
    EXPECT_EQ(piece->caption,
              "Your inputs give z = 1 + 2i. The lines trace each root as a runs from 0.75 to 5.25 (the other "
              "inputs as entered).");
    // The step is 4.5 / 8 = 0.5625, and four steps from 0.75 arrive at exactly 3, so the entered
    // value needs no extra solve.
    EXPECT_EQ(budget.evaluations, 9u);  // 9 evenly spaced values, the entered 3 among them
}

// ---- Lists and numbers ----

TEST(ValueAgainst, PlottedAgainstARisingList) {
    // grid rises from entry to entry and so serves as the x axis; density goes up and down again
    // and is plotted over it. Five points are few enough for a stem and a dot at each.
    auto piece = value_against_figure(
        context({value("grid", "[0, 0.25, 0.5, 0.75, 1]"), value("density", "[0.1, 0.8, 1.2, 0.8, 0.1]")}));
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->title, "Density against grid");
    EXPECT_EQ(piece->caption, "The computed density plotted against grid (5 points, from your inputs).");
    EXPECT_EQ(stems(piece->body), 5u);
    EXPECT_EQ(count_of(piece->body, "r=\"3.5\""), 5u);

    // One rising list and four partners of the same length. Three partners are drawn, so y2 is in
    // the legend and y3 is not. With several curves the title says "Value" and names none of them.
    std::vector<AnswerOutput> four = {value("x", "[1, 2, 3, 4]")};
    for (int i = 0; i < 4; ++i) four.push_back(value("y" + std::to_string(i), "[0.5, 1.5, 2.5, 3.5]"));
    auto three = value_against_figure(context(four));
    ASSERT_TRUE(three);
    EXPECT_EQ(count_of(three->body, "<path class="), 3u);
    EXPECT_TRUE(has(three->body, ">y2</text>"));
    EXPECT_FALSE(has(three->body, ">y3</text>"));
    EXPECT_EQ(three->title, "Value against X");  // a one-letter first word keeps its case

    // Four texts grown in one loop: 41 and 250 entries. The x lists hold whole numbers, and the y
    // lists end in .5 because a list of whole numbers is not accepted as a partner.
    std::string x41 = "[", y41 = "[", x250 = "[", y250 = "[";
    for (int i = 0; i < 250; ++i) {
        const std::string sep = i ? "," : "";
        if (i < 41) {
            x41 += sep + std::to_string(i);
            y41 += sep + std::to_string(i) + ".5";
        }
        x250 += sep + std::to_string(i);
        y250 += sep + std::to_string(i) + ".5";
    }
    auto stemless = value_against_figure(context({value("x", x41 + "]"), value("y", y41 + "]")}));
    // At 41 points the stems are dropped; they would stand too close together.
    EXPECT_EQ(stems(stemless->body), 0u);
    auto capped = value_against_figure(context({value("x", x250 + "]"), value("y", y250 + "]")}));
    // 250 points get 200 dots, the most that are drawn.
    EXPECT_EQ(count_of(capped->body, "r=\"3.5\""), 200u);
}

TEST(ValueAgainst, EveryEntry) {
    // Whole numbers are no partner: the grid is drawn entry by entry.
    auto whole =
        value_against_figure(context({value("grid", "[0, 0.25, 0.5, 0.75, 1]"), value("count", "[5, 4, 3, 2, 1]")}));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->caption, "Every entry of grid as computed for your inputs (5 entries: 0, 0.25, 0.5, 0.75, 1).");
    EXPECT_EQ(whole->title, "The computed grid");
    // A rising list of 3 is never x.
    EXPECT_TRUE(value_against_figure(context({value("a", "[1, 2, 3]"), value("b", "[0.5, 0.5, 0.5]")}))
                    ->caption.starts_with("Every entry of a"));

    // Both lists fall, so neither can be the x axis and the entries themselves are drawn. The
    // first entries differ, 12.25 and 12.5, which lets the caption show whose values it quotes.
    const std::string twelve = "[12.25,11.5,10.5,9.5,8.5,7.5,6.5,5.5,4.5,3.5,2.5,1.5]";
    const std::string down = "[12.5,11.5,10.5,9.5,8.5,7.5,6.5,5.5,4.5,3.5,2.5,1.5]";
    struct Case {
        const char* first;
        const char* second;
        bool grouped;
    } cases[] = {
        {"p_low", "p_mid", false}, {"rate_a", "rate_b", true}, {"low_rate", "high_rate", true}, {"a", "b", true}};
    // Whether two lists share one chart depends on their names. rate_a with rate_b and low_rate
    // with high_rate have a word in common, and a with b are single letters. p_low and p_mid have
    // only the one-letter p in common and stay apart, so the caption then names the first list
    // alone.
    for (const Case& c : cases) {
        auto piece = value_against_figure(context({value(c.first, down), value(c.second, twelve)}));
        ASSERT_TRUE(piece);
        EXPECT_EQ(has(piece->caption, std::string(", ") + c.second), c.grouped) << piece->caption;
        if (c.grouped) {
            // Only the first list is quoted, and only its first eight entries, before the dots
            // take over.
            EXPECT_EQ(piece->caption, std::string("Every entry of ") + c.first + ", " + c.second +
                                          " as computed for your inputs (12 entries, " + c.first +
                                          " first: 12.5, 11.5, 10.5, 9.5, 8.5, 7.5, 6.5, 5.5, ...).");
        }
    }
    // Labels from a string list of the same length.
    std::string labels = "[";
    for (int i = 0; i < 12; ++i) labels += std::string(i ? "," : "") + "\"group" + std::to_string(i) + "\"";
    // The limit is six characters: group0 to group9 fit, while group10 and group11 have seven and
    // are both cut to "gro...".
    auto named = value_against_figure(context({value("v", down), value("names", labels + "]")}));
    EXPECT_TRUE(has(named->body, ">gro...</text>"));  // twelve bars: labels of 6 characters
    // Without a list of names the bars carry their position, counted from 1, so the last of twelve
    // is 12.
    auto numbered = value_against_figure(context({value("v", down)}));
    EXPECT_TRUE(has(numbered->body, ">12</text>"));

    std::string fifty = "[";
    // Runs from 50.5 down to 1.5. Fifty entries are too many for bars, so each becomes a point on
    // a line.
    for (int i = 0; i < 50; ++i) fifty += std::string(i ? "," : "") + std::to_string(50 - i) + ".5";
    auto line = value_against_figure(context({value("v", fifty + "]")}));
    EXPECT_EQ(count_of(line->body, "<circle"), 50u);
    EXPECT_TRUE(line->caption.ends_with(", ...)."));
    // Exactly eight entries: the whole list is quoted and no dots follow.
    auto eight = value_against_figure(context({value("v", "[8.5,7.5,6.5,5.5,4.5,3.5,2.5,1.5]")}));
    EXPECT_TRUE(eight->caption.ends_with("1.5)."));

    std::string big = "[";
    // 401 entries are past the longest list that is drawn. The checks after it refuse a list with
    // a text in it and a list of one entry.
    for (int i = 0; i < 401; ++i) big += std::string(i ? "," : "") + "1";
    EXPECT_FALSE(value_against_figure(context({value("v", big + "]")})));
    EXPECT_FALSE(value_against_figure(context({value("v", R"([1, "x"])")})));
    EXPECT_FALSE(value_against_figure(context({value("v", "[1]")})));
}

TEST(NamedNumbers, NumberedMembersOfAnObject) {
    // Member b holds a text. It is left out of both the bars and the caption, and the remaining
    // two numbers are enough for the figure.
    const auto probs = value("p", R"({"a": 0.2, "b": "x", "c": 0.8})", "1", "probability by name");
    auto piece = named_numbers_figure(context({probs}), 2);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->title, "The computed probability by name");
    EXPECT_EQ(piece->caption, "Probability by name for your inputs: a 0.2, c 0.8.");
    EXPECT_TRUE(has(piece->body, ">a</text>"));
    EXPECT_FALSE(has(piece->body, ">b</text>"));

    // The second argument is the least count of numbers. This object has just one, so it fails at
    // 2 and passes at 1.
    const auto one = value("p", R"({"a": 0.2, "b": "x"})");
    EXPECT_FALSE(named_numbers_figure(context({one}), 2));
    EXPECT_TRUE(named_numbers_figure(context({one}), 1));
    std::string wide = "{";
    // 31 members are too many, although every one is a number.
    for (int i = 0; i < 31; ++i) wide += std::string(i ? "," : "") + "\"m" + std::to_string(i) + "\": 1";
    EXPECT_FALSE(named_numbers_figure(context({value("p", wide + "}")}), 2));
    // An object with both re and im is a complex value and belongs to the complex plane, even when
    // one number would be enough. With im missing, as in the next check, re is a member like any
    // other.
    EXPECT_FALSE(named_numbers_figure(context({value("z", R"({"re": 1, "im": 2})")}), 1));
    EXPECT_TRUE(named_numbers_figure(context({value("z", R"({"re": 1, "x": 2})")}), 1));
}

TEST(SideBySide, NumbersOfOneUnit) {
    // a and b are in metres, t is in seconds. The unit of the first output decides, and values in
    // another unit cannot share its axis, so t is left out.
    const std::vector<AnswerOutput> three = {value("a", "1", "m", "first length"), value("t", "2", "s"),
                                             value("b", "3", "m")};
    auto piece = side_by_side_figure(context(three), 2);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->title, "The computed values side by side");
    // Each entry gives the name and, in brackets, the meaning; an output without a meaning repeats
    // its name, as in "b (b)".
    EXPECT_EQ(piece->caption, "Every answer of one unit for your inputs: a (first length) = 1; b (b) = 3.");
    EXPECT_TRUE(has(piece->body, ">Value (m)</text>"));

    // With different units only one value is left, which is too few when two are asked for and
    // enough when one is.
    const std::vector<AnswerOutput> two = {value("a", "1", "m"), value("t", "2", "s")};
    EXPECT_FALSE(side_by_side_figure(context(two), 2));
    auto single = side_by_side_figure(context(two), 1);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->caption, "The answer for your inputs: a (a) = 1.");
    EXPECT_EQ(single->title, "The computed A");

    std::vector<AnswerOutput> fifteen;
    // Fifteen values of one unit, of which twelve are shown. Their unit is "1", and for that the
    // axis title carries no bracket.
    for (int i = 0; i < 15; ++i) fifteen.push_back(value("v" + std::to_string(i), std::to_string(i)));
    auto twelve = side_by_side_figure(context(fifteen), 2);
    EXPECT_EQ(count_of(twelve->caption, " = "), 12u);
    EXPECT_TRUE(has(twelve->body, ">Value</text>"));
}

// ---- The two-input answer map ----

TEST(AnswerMap, GridSideFromTheEvaluationsLeft) {
    // First the solves left, then the side of the grid. The pairs fit the whole root of three
    // fifths of the budget: 60 gives 36 and so 6, 201 gives 120.6 and so 10, 202 gives 121.2 and
    // so 11. Eleven is the most, 5 the least, and with fewer than 25 solves, too few for a 5 x 5
    // grid, the side is 0 and no map is made.
    const std::pair<std::uint64_t, std::size_t> sides[] = {{0, 0},    {24, 0},   {25, 5},   {30, 5},  {60, 6},
                                                           {201, 10}, {202, 11}, {300, 11}, {400, 11}};
    for (const auto& [e, n] : sides) EXPECT_EQ(answer_map_side(e), n) << e;
    EXPECT_EQ(thin_evenly({1, 2, 3}, 5), (std::vector<double>{1, 2, 3}));
    // Both ends are kept and positions in between are cut to whole numbers: 0, 2.75, 5.5, 8.25 and
    // 11 become entries 0, 2, 5, 8 and 11.
    EXPECT_EQ(thin_evenly({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 5), (std::vector<double>{0, 2, 5, 8, 11}));
}

// A sweep over one input that starts from the entered value v, with 0 as its lower bound. An
// integer sweep moves in whole steps.
SweepSpec spec(std::string name, double v, bool integer) {
    SweepSpec s;
    s.input = std::move(name);
    s.label = s.input == "a" ? "Side length" : "count";
    s.value = v;
    s.integer = integer;
    s.lower = 0;
    return s;
}

TEST(AnswerMap, CategoriesOverTwoInputs) {
    // "shape": level = "high" when a^2 + n > 10. a = 3 sweeps 0.75, 2.25, 3, 3.75, 5.25; n = 2
    // sweeps 0, 2, 4, 6 (whole steps).
    AnswerContext ctx =
        context({value("y", "11", "m", "the size"), value("level", "\"high\"", "1", "Level of the size")}, {},
                {text_input("a", "3"), text_input("n", "2")});
    SweepSpec a = spec("a", 3, false), n = spec("n", 2, true);
    // The map colours its cells by the output named in verdict, here a text with two possible
    // values; y is a number and serves only as context.
    a.verdict = "level";
    EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, 30, std::nullopt, false);
    reuse_first_solve(budget, 0);
    auto piece = answer_map_figure(budget, ctx, a, n);
    ASSERT_TRUE(piece);
    // Thirty solves allow a side of 5, but n has only four whole values in its range, so 5 * 4 =
    // 20 are spent.
    EXPECT_EQ(budget.evaluations, 20u);
    EXPECT_EQ(piece->title, "Level of the size over a and n");
    // The ringed cell is a = 3, n = 2, where 9 + 2 = 11 is above 10, hence "high".
    EXPECT_EQ(piece->caption,
              "Level of the size for 20 5 x 4 combinations of a and n around your inputs (the other inputs as "
              "entered); the ring marks your inputs, which give high. Blank cells admit no answer.");
    // The open pattern matches any class that starts with quorinp-b, so cells of both categories
    // are counted, and so are the two swatches of the legend.
    EXPECT_EQ(count_of(piece->body, "<rect class=\"quorinp-b"), 20u + 2u);  // cells and two legend swatches
    EXPECT_TRUE(has(piece->body, ">low</text>"));
    EXPECT_TRUE(has(piece->body, "<circle class=\"quorinp-k\""));

    // One solve short of the 25 needed. The figure is refused before any work is done, so the
    // budget stays untouched for others.
    EvalBudget short_budget = make_eval_budget(engine(), "shape", std::nullopt, 24, std::nullopt, false);
    reuse_first_solve(short_budget, 0);
    EXPECT_FALSE(answer_map_figure(short_budget, ctx, a, n));
    EXPECT_EQ(short_budget.evaluations, 0u);

    // One category only: no map.
    SweepSpec small_a = spec("a", 1, false);
    small_a.verdict = "level";
    SweepSpec small_n = spec("n", 0, true);
    small_n.upper = 1;
    EvalBudget flat = make_eval_budget(engine(), "shape", std::nullopt, 30, std::nullopt, false);
    reuse_first_solve(flat, 0);
    // a runs up to 1.75 and n up to 1, so the largest size is 3.06 + 1 = 4.06. No cell gets above
    // 10, each one is "low", and a map in a single colour would say nothing.
    EXPECT_FALSE(answer_map_figure(flat, ctx, small_a, small_n));
}

// The request's clock runs out after `made` solves (counted, not timed): the cells it cut were never
// computed and are no refusal; only the cells whose solve ran without an answer admit none. With
// a = 3 swept wide and no bound, the grid is a = -3, 1, 3, 5, 9 by n = 0, 2, 4, 6, solved row by
// row of n; a = -3 is refused (a is at least 0), so the first cell of every row.
TEST(AnswerMap, CutByTheTimeLimitBlamesNoInput) {
    AnswerContext ctx =
        context({value("y", "11", "m", "the size"), value("level", "\"high\"", "1", "Level of the size")}, {},
                {text_input("a", "3"), text_input("n", "2")});
    // The caption is the same in all cases but for the count of cells after head and the sentence
    // about blanks at the end.
    const std::string head = "Level of the size for ";
    const std::string grid =
        " 5 x 4 combinations of a and n around your inputs (the other inputs as entered); the ring marks your inputs, "
        "which give high.";
    // made counts solves, cells counts those that gave an answer. In the refusing cases solves 1,
    // 6, 11 and 16 are the refused ones. After 10 solves that leaves 8 cells, 2 refused and 10 not
    // computed. After 16 it leaves 12, 4 and 4. Seven answers are too few for a map and eight are
    // enough, which is why 7 solves fail without refusals and 9 fail with two.
    struct Case {
        bool refusing;       // a swept wide, below its bound
        std::uint64_t made;  // 0: the clock never runs out
        std::size_t cells;   // 0: no map
        const char* blanks;
    } cases[] = {
        {false, 0, 20, " Blank cells admit no answer."},
        {false, 12, 12,
         " The work stopped at the time limit after 12 of the 20 computations, and the 8 cells not computed stay "
         "blank."},
        {false, 19, 19,
         " The work stopped at the time limit after 19 of the 20 computations, and the cell not computed stays "
         "blank."},
        {false, 7, 0, ""},
        {true, 0, 16, " Blank cells admit no answer."},
        {true, 10, 8,
         " The work stopped at the time limit after 10 of the 20 computations, and the 10 cells not computed stay "
         "blank; the other 2 blank cells admit no answer."},
        {true, 16, 12,
         " The work stopped at the time limit after 16 of the 20 computations, and the 4 cells not computed stay "
         "blank; the other 4 blank cells admit no answer."},
        {true, 9, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.refusing) + " " + std::to_string(c.made));
        SweepSpec a = spec("a", 3, false), n = spec("n", 2, true);
        a.verdict = "level";
        // Only the sweep of a changes. Without its bound and swept wide it reaches twice the
        // entered value to either side, 3 - 6 = -3 to 3 + 6 = 9.
        if (c.refusing) {
            a.lower.reset();
            a.wide = true;
        }
        EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, 30, std::nullopt, true);
        reuse_first_solve(budget, 0);
        // Set after reuse_first_solve and before the map is made; with made = 0 the clock is left
        // alone and all 20 cells are solved.
        if (c.made > 0) figures_test::run_clock_out_after(budget, c.made);
        auto piece = answer_map_figure(budget, ctx, a, n);
        // The solves are spent even where no map comes out, so this is checked before the cases
        // without a figure are skipped.
        EXPECT_EQ(budget.evaluations, c.made > 0 ? c.made : 20u);
        if (c.cells == 0) {
            EXPECT_FALSE(piece);
            continue;
        }
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->caption, head + std::to_string(c.cells) + grid + c.blanks);
        // Neither refused nor uncomputed cells are drawn as coloured rectangles, so only answered
        // cells and the two swatches count.
        EXPECT_EQ(count_of(piece->body, "<rect class=\"quorinp-b"), c.cells + 2u);
        // The legend has its own entry for cells the clock cut, and only when it did run out.
        EXPECT_EQ(has(piece->body, ">stopped at the time limit</text>"), c.made > 0);
    }
}

// ---- Prefixes and genotypes ----

TEST(PrefixTexts, EligibleInputsAndLabels) {
    const std::vector<InputDecl> decls = {declared("t", "text"), declared("u", "text"), declared("v", "text"),
                                          declared("n", "number")};
    struct Case {
        std::string text;
        bool eligible;
    } cases[] = {{"Hello world", true},
                 {"café", true},
                 {"hello2", false},
                 {"well-known", false},
                 {"ab", false},
                 {"abc", true},
                 {std::string(400, 'a'), true},
                 {std::string(401, 'a'), false},
                 {"a\tb c", false},
                 {"ab\u00a9", false},
                 {"\u00aa\u00aab", true}};
    for (const Case& c : cases)
        EXPECT_EQ(prefix_text_inputs(context({}, decls, {text_input("t", c.text)}), 2).size(), c.eligible ? 1u : 0u)
            << c.text;
    // The text would qualify, but its input is declared as a number and is not considered.
    EXPECT_TRUE(prefix_text_inputs(context({}, decls, {text_input("n", "letters")}), 2).empty());
    // The second argument limits how many inputs come back: all three qualify, and the first two
    // are returned in request order.
    const auto two = prefix_text_inputs(
        context({}, decls, {text_input("t", "one"), text_input("u", "two"), text_input("v", "three")}), 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].name, "u");

    // A prefix of up to four letters is written whole; a longer one shows its last four after two
    // dots, so neighbouring labels stay short and still differ at the end.
    EXPECT_EQ(prefix_labels({1, 4, 8}, "bayesian"), (std::vector<std::string>{"b", "baye", "..sian"}));
    // Lengths count letters and not bytes: "caféine" has 7 letters but 8 bytes in UTF-8, and a cut
    // by bytes could split the é.
    EXPECT_EQ(prefix_labels({7}, "caféine"), (std::vector<std::string>{"..éine"}));
    // Each pair is the length of the text and the most prefixes allowed. If all fit, every length
    // is used; otherwise the lengths are spread evenly from 1 to the full text and cut to whole
    // numbers, so 4 letters in 3 steps give 1, 2.5 and 4, that is 1, 2, 4. With room for one or
    // none, the full text alone remains.
    const std::pair<std::pair<std::size_t, std::size_t>, std::vector<std::size_t>> lengths[] = {
        {{5, 40}, {1, 2, 3, 4, 5}}, {{7, 1}, {7}}, {{7, 0}, {7}}, {{4, 3}, {1, 2, 4}}, {{3, 10}, {1, 2, 3}}};
    for (const auto& [args, expected] : lengths) EXPECT_EQ(prefix_lengths(args.first, args.second), expected);
    // The step is 99 / 39 = 2.54, so the first lengths are 1, 3.54, 6.08, 8.62 and 11.15 before
    // the fractions are dropped.
    const auto hundred = prefix_lengths(100, 40);
    EXPECT_EQ((std::vector<std::size_t>(hundred.begin(), hundred.begin() + 5)),
              (std::vector<std::size_t>{1, 3, 6, 8, 11}));
}

TEST(GenotypePieces, ReadingAndRewriting) {
    // The number is the count of genes, with 0 for a text that is refused. A gene is the same
    // letter twice in either case, outer spaces are ignored, and eight genes are the most: the
    // text with nine is refused, as are mixed letters, a letter left over and a digit.
    const std::pair<std::string, std::size_t> genotypes[] = {{"AaBb", 2},
                                                             {"  AaBb ", 2},
                                                             {"aA", 1},
                                                             {"AA", 1},
                                                             {"aa", 1},
                                                             {"AaBbCcDdEeFfGgHh", 8},
                                                             {"Ab", 0},
                                                             {"A", 0},
                                                             {"AaB", 0},
                                                             {"Aa1b", 0},
                                                             {"AaBbCcDdEeFfGgHhIi", 0},
                                                             {"", 0}};
    for (const auto& [text, genes] : genotypes) {
        auto pairs = genotype_pairs(text);
        // A refused text yields no list and an accepted one has at least one gene, so 0 stands for
        // refusal without any doubt.
        EXPECT_EQ(pairs ? pairs->size() : 0u, genes) << text;
    }
    EXPECT_EQ(gene_letters(*genotype_pairs("AaBb")), "ab");
    // The three genotypes run from both capitals to both small letters. The middle one keeps the
    // order in which the letters were given if their case differs, so a and A give "aA"; two
    // letters of the same case give the capital first.
    EXPECT_EQ(gene_genotypes('A', 'a'), (std::array<std::string, 3>{"AA", "Aa", "aa"}));
    EXPECT_EQ(gene_genotypes('a', 'a'), (std::array<std::string, 3>{"AA", "Aa", "aa"}));
    EXPECT_EQ(gene_genotypes('a', 'A'), (std::array<std::string, 3>{"AA", "aA", "aa"}));
    const auto pairs = *genotype_pairs("AaBbCc");
    // Genes are counted from 0. Only the chosen pair is replaced, and the others keep their
    // letters and order.
    EXPECT_EQ(genotype_with_gene(pairs, 1, "BB"), "AaBBCc");
    EXPECT_EQ(genotype_with_gene(pairs, 0, "aa"), "aaBbCc");

    const std::vector<InputDecl> decls = {declared("m", "text"), declared("k", "number"), declared("f", "text")};
    // Three entries are passed over for different reasons: m is a text but no genotype, k is a
    // genotype declared as a number, and x has no declaration. Only f qualifies, and it is
    // returned without its outer spaces.
    const std::vector<InputEntry> inputs = {text_input("m", "12"), text_input("k", "AaBb"), text_input("x", "Aa"),
                                            text_input("f", " AaBb ")};
    // position is handed over by reference and moves past the entry that was found. The second
    // call goes on from there and finds nothing, so a caller can collect two parents with two
    // calls; it must start at 0.
    std::size_t position = 0;
    auto first = next_genotype_input(inputs, decls, position);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "f");
    EXPECT_EQ(first->text, "AaBb");
    EXPECT_FALSE(next_genotype_input(inputs, decls, position));
}

}  // namespace
}  // namespace quorin
