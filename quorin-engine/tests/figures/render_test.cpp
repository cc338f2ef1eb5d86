// Figures as a person sees them: every document parses as XML, and librsvg (the renderer the
// desktop uses) draws it at 520 x 340 with ink on the picture. With KALVOR_FIGURE_PNG_DIR set,
// the pictures are also written there as PNG files to look at.
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <libxml/parser.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/solve_context.hpp"
#include "figures/generic.hpp"
#include "figures/kit.hpp"
#include "figures/plot_panel.hpp"
#include "figures/shaped.hpp"
#include "figures_test_util.hpp"
#include "svg_check.hpp"

namespace quorin {
namespace {

using figures_test::engine;
using figures_test::text_input;

// Result of one drawing: the whole-pixel size that librsvg reported for the document, and the
// inked share, from 0 for a blank surface to 1 for a fully covered one.
struct Picture {
    int width = 0;
    int height = 0;
    double ink = 0;  // share of pixels that are not transparent
};

// Parses the markup from memory, draws it at its own size on a transparent surface and counts the
// pixels that were touched. An empty result stands for one of three failures: the document does
// not load, it has no size in pixels, or drawing stops with an error. png_name carries no
// extension, as that is added when the file is written.
std::optional<Picture> rasterise(const std::string& svg, const std::string& png_name) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    gdouble w = 0, h = 0;
    // librsvg answers false here when width and height cannot be turned into pixels, for example
    // when they are percentages. There is then no size to give the surface, so the handle is
    // released and the document counts as not drawable.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        g_object_unref(handle);
        return std::nullopt;
    }
    Picture p;
    // The cast cuts off any fraction, so a document 520.6 wide would be reported as 520.
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(surface);
    // The viewport has the document's own size, so the drawing is neither scaled nor shifted and
    // one user unit falls on one pixel.
    RsvgRectangle viewport{0, 0, w, h};
    // error is still null here, because a load that succeeded leaves it unset; GLib requires that
    // of an error pointer before it is passed on again.
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    // Cairo may hold back drawing, so the surface has to be flushed before its bytes are read
    // directly; otherwise the count could miss marks.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows can be padded, so the next row starts a stride further on, not width * 4 bytes.
    const int stride = cairo_image_surface_get_stride(surface);
    long inked = 0;
    // A new ARGB32 surface starts fully transparent, so a pixel with non-zero alpha was drawn on.
    // A faint, half-transparent pixel counts as much as a solid one.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (data[y * stride + x * 4 + 3] != 0) ++inked;  // alpha of native-endian ARGB
    p.ink = static_cast<double>(inked) / (static_cast<double>(p.width) * p.height);
    // An unset or empty variable writes nothing. The file is written before the drawing result is
    // looked at, so a picture whose drawing broke off can still be opened. Cairo does not create
    // the directory; it has to exist.
    if (const char* dir = std::getenv("KALVOR_FIGURE_PNG_DIR"); dir && *dir)
        cairo_surface_write_to_png(surface, (std::string(dir) + "/" + png_name + ".png").c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    // Tested only after the context, surface and handle are released, so a failed drawing takes
    // the same clean-up path as a good one.
    if (!drawn) return std::nullopt;
    return p;
}

// Builds the pictures in groups: hand-placed marks, chart panels, figures chosen by the engine,
// shaped figures from made-up answers, and figures cut short by the clock. They are gathered in
// one list, and at the end each slug gets its position in front. Adding a figure in the middle
// therefore renumbers the PNG files after it.
std::vector<Figure> sample_figures() {
    std::vector<Figure> out;
    // Every mark and text of the kit on one plot.
    Plot p = new_plot("Sample size n", "Posterior mean <mu> & \"more\"", "Heading", 0, 10, -1, 5, false, true);
    plot_band(p, {{0, 0}, {2, 3}, {4, 4}, {6, 2}}, "quorinp-s");
    plot_area(p, {{6, 0}, {8, 4}, {10, 0}}, "quorinp-s2", "quorinp-k");
    // The NAN at x = 4 is a hole in the curve. It has to break the line and must not be printed as
    // a coordinate, which the rendering test looks for in the markup.
    plot_line(p, {{0, 1}, {2, 2}, {4, NAN}, {6, 3}, {10, 4.5}}, "quorinp-c");
    plot_dashed_line(p, {0, 4}, {10, 0}, "quorinp-c3");
    plot_stems(p, {{1, 2}, {3, -0.5}, {5, 1}}, "quorinp-d2");
    plot_circle(p, "quorinp-d3", 9, 3, 4);
    plot_vline(p, "quorinp-k", "mean 5", 5);
    plot_label(p, "middle", "quorinp-vt", "a label", 0.2, 4.8, 0, 0);
    plot_marker(p, "x = 9.5", 9.5, 4);
    legend_entry(p, {{"posterior", "quorinp-b"}, {"prior", "quorinp-b2"}, {"likelihood", "quorinp-b3"}});
    // A small hand-made answer. It and the inputs are declared before ctx and so outlive it, and
    // the same ctx frames each figure below that goes through make_figure.
    Answer answer;
    answer.value = 0.3;
    answer.solved_for = "mean";
    std::vector<InputEntry> inputs = {text_input("n", "10")};
    SolveContext ctx(engine(), "sample_kit", inputs, answer, std::nullopt);
    out.push_back(make_figure(ctx, "marks", "Every mark & label", 340, "All marks.", finish_plot(p)));

    // A logarithmic axis needs a lower end above 0. From 0.01 to 1000 it spans five decades, and
    // the last line segment, from 10 to 1000, crosses two of them.
    Plot lg = new_plot("Dose", "Effect", "", 0.01, 1000, 0, 1, true, true);
    plot_line(lg, {{0.01, 0.1}, {0.1, 0.3}, {1, 0.5}, {10, 0.8}, {1000, 0.95}}, "quorinp-c2");
    out.push_back(make_figure(ctx, "log", "A logarithmic x axis", 340, "Log.", finish_plot(lg)));

    // No marks are added to this plot, so the frame, the ticks and the row names have to supply
    // the ink by themselves. The third name is long, to show how a wide label fits beside the
    // frame.
    Plot cat = new_category_plot({"alpha", "beta", "a rather long category"}, "Probability", "Categories", 0, 1, true);
    out.push_back(make_figure(ctx, "categories", "Category rows", 340, "Rows.", finish_plot(cat)));

    // A canvas has no axes and no finish step: the helpers append to its markup, which goes into
    // the figure as it stands.
    Canvas canvas;
    value_box(canvas, 40, 200);
    place_label(canvas, "middle", "quorinp-vt", "0.4231", 140, 130);
    plot_outline(canvas.markup, {40, 200, 480, 200});
    out.push_back(make_figure(ctx, "canvas", "A canvas", 340, "Boxes.", canvas.markup));

    // Two awkward bars in one chart: -0.5 hangs below the zero line, and series b has no value for
    // the third group.
    const std::string bars =
        grouped_bar_chart({"one", "two", "three"}, {Series{"a", {1.5, -0.5, 2}}, Series{"b", {1, 2, std::nullopt}}}, {},
                          "Group", "Value", "bars");
    out.push_back(make_figure(ctx, "bars", "Grouped bars", 340, "Bars.", bars));

    // Generic figures of the test capabilities.
    for (const auto& [key, request] : std::vector<std::pair<std::string, std::vector<InputEntry>>>{
             {"shape",
              {text_input("a", "3"), text_input("n", "2"), text_input("v", "1, 2"), text_input("mode", "square")}},
             {"gate", {text_input("x", "3.5")}},
             {"words", {text_input("text", "Hello world"), text_input("k", "3")}},
             {"logic", {text_input("values", "a = 1, b = 0, c = true")}},
             {"logic", {text_input("values", "a=1, b=0, c=0, d=1, e=0, f=1")}},
             {"sat", {text_input("f", "(p or q) and not r")}},
             {"cross", {text_input("mother", "AaBb"), text_input("father", "aaBb")}},
             {"cov", {text_input("s", "-2")}},
             {"pair", {text_input("first", "abcdef"), text_input("second", "xyz")}},
         })
        for (Figure& f :
             auto_figures(engine(), key, request, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt))
            out.push_back(std::move(f));
    // The chart kit's panels.
    std::vector<std::vector<std::optional<double>>> heat(6, std::vector<std::optional<double>>(5));
    // Cells with i + j = 4 stay empty, which makes a diagonal of 5 blanks among the 30 cells. Row
    // i = 0 is zero throughout since sin(0) = 0, and the largest value is sin(1.5) * 5, about
    // 4.99, at i = 3, j = 4.
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 5; ++j)
            if (i + j != 4) heat[i][j] = std::sin(0.5 * static_cast<double>(i)) * static_cast<double>(j + 1);
    // The counts 6 and 5 handed to value_grid match the outer and inner sizes of heat; change them
    // together.
    out.push_back(make_figure(ctx, "heatmap", "A heat map", 340, "Heat.",
                              heatmap_panel(value_grid(6, true, 0.1, 10), value_grid(5, false, 0, 1), heat, 1, 0.5,
                                            "Rate", "Share", "heat map", true, false)));
    // The marked point (2, 4) lies on the curve "up", while "down" has no value at that same x, so
    // a gap and a marker meet in one place.
    out.push_back(make_figure(
        ctx, "series", "Named curves", 340, "Curves.",
        series_plot({NamedCurve{"up", {{1, 1}, {2, 4}, {3, 9}}}, NamedCurve{"down", {{1, 9}, {2, NAN}, {3, 1}}}}, "x",
                    "y", "series", std::pair{2.0, 4.0}, "x = 2", false)));
    out.push_back(make_figure(
        ctx, "scores", "A score table", 340, "Scores.",
        score_table_panel({"Action", "Expected", "Worst"}, {{"treat", "0.82", "-1"}, {"wait", "0.4", "0"}}, 0, "Scores")
            .body));

    // The shaped generic figures, from hand-made answers.
    auto value_of = [](std::string name, std::string_view json, std::string meaning = "") {
        // Every output made here has the unit "1", so no figure separates these values by unit.
        return AnswerOutput{std::move(name), "1", std::move(meaning), json_parse(json).value};
    };
    auto decl_of = [](std::string symbol, std::string type) {
        InputDecl d;
        d.symbol = std::move(symbol);
        d.type = std::move(type);
        d.kind = "number";
        d.required = false;
        return d;
    };
    // Puts together an answer context without running the engine. input_units runs parallel to
    // inputs, one unit for each declaration, so it is sized after the declarations are moved in;
    // sized earlier it would come out empty.
    auto shaped = [&](std::vector<AnswerOutput> outputs, std::vector<InputDecl> decls, std::vector<InputEntry> in) {
        AnswerContext c;
        c.outputs = std::move(outputs);
        c.inputs = std::move(decls);
        c.input_units.assign(c.inputs.size(), "1");
        c.request_inputs = std::move(in);
        c.answer_label = "answer = 1";
        return c;
    };
    std::vector<Figure> generic;
    push_generic_figure(
        "", "graph", generic, "graph",
        graph_figure(shaped({value_of("nearest", "\"C\"")}, {decl_of("g", "edges"), decl_of("s", "text")},
                            {text_input("g", "A-B 4, B-C 2, C-D 1.5, D-A 3, A-C 2.5"), text_input("s", "A")})));
    // Five rows in X match five classes. With w = (1, -1) and b = 0.5 the separating line is x - y
    // + 0.5 = 0, that is y = x + 0.5, and q adds a star at (2, 2).
    push_generic_figure("", "points", generic, "points",
                        vectors_figure(shaped({value_of("cls", R"(["yes","no","yes","no","yes"])")},
                                              {decl_of("X", "matrix"), decl_of("w", "vector"), decl_of("b", "number"),
                                               decl_of("q", "vector")},
                                              {text_input("X", "0 0; 1 2; 2 1; 3 3; 0.5 2.5"), text_input("w", "1, -1"),
                                               text_input("b", "0.5"), text_input("q", "2, 2")})));
    // A default budget is enough, because the empty sweep list asks for no solves. The two roots
    // are conjugates on the unit circle, 0.36 + 0.64 = 1, and the word "radius" in the third
    // meaning brings in the dashed circle.
    EvalBudget no_sweep;
    push_generic_figure("", "complex", generic, "complex",
                        complex_candidate(no_sweep,
                                          shaped({value_of("z1", R"({"re": 0.6, "im": 0.8})"),
                                                  value_of("z2", R"({"re": 0.6, "im": -0.8})"),
                                                  value_of("r", "1", "the spectral radius")},
                                                 {}, {}),
                                          {}));
    push_generic_figure(
        "", "against", generic, "series",
        value_against_figure(shaped(
            {value_of("grid", "[0, 0.25, 0.5, 0.75, 1]"), value_of("density", "[0.1, 0.8, 1.2, 0.8, 0.1]")}, {}, {})));
    for (Figure& f : generic) out.push_back(std::move(f));
    // The loop above moved the figures out but left their emptied shells in the vector; without
    // the clear they would be pushed again with the next group.
    generic.clear();
    push_generic_figure(
        "", "named", generic, "bars",
        named_numbers_figure(
            shaped({value_of("p", R"({"red": 0.2, "green": 0.5, "blue": 0.3})", "probability by colour")}, {}, {}), 2));
    for (Figure& f : generic) out.push_back(std::move(f));

    // Figures whose work the request's clock cut after a count of solves: blank cells and missing
    // points, and the note above the frame.
    generic.clear();
    {
        const std::vector<InputEntry> in = {text_input("a", "3"), text_input("n", "2")};
        const AnswerContext c = *make_answer_context(engine(), "shape", solve(engine(), "shape", in, std::nullopt), in);
        EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, 30, std::nullopt, true);
        reuse_first_solve(budget, 0);
        // Thirteen solves end the work part-way through the grid, so cells that were never
        // computed appear beside cells that were refused.
        figures_test::run_clock_out_after(budget, 13);
        std::vector<SweepSpec> specs = sweep_candidates(c, budget);
        specs[0].lower.reset();  // swept below 0, where the capability refuses
        specs[0].wide = true;
        specs[0].verdict = "level";
        // Two sweep candidates are needed here, one for each axis; the edits above apply to the
        // first only.
        push_generic_figure("", "cut-map", generic, "decision", answer_map_figure(budget, c, specs[0], specs[1]));
    }
    {
        const std::vector<InputEntry> in = {text_input("x", "3.5")};
        const AnswerContext c = *make_answer_context(engine(), "gate", solve(engine(), "gate", in, std::nullopt), in);
        EvalBudget budget = make_eval_budget(engine(), "gate", std::nullopt, std::nullopt, std::nullopt, true);
        reuse_first_solve(budget, 0);
        figures_test::run_clock_out_after(budget, 20);
        SweepSpec spec = sweep_candidates(c, budget)[0];
        // The sweep has to follow the same output that the context picked for plotting.
        spec.plotted = c.plotted;
        push_generic_figure("", "cut-curve", generic, "curve", answer_curve_figure(budget, c, spec, 9));
    }
    {
        const std::vector<InputEntry> in = {text_input("word", "one")};
        const AnswerContext c = *make_answer_context(engine(), "pick", solve(engine(), "pick", in, std::nullopt), in);
        EvalBudget budget = make_eval_budget(engine(), "pick", std::nullopt, std::nullopt, std::nullopt, true);
        reuse_first_solve(budget, 0);
        figures_test::run_clock_out_after(budget, 3);
        push_generic_figure("", "cut-bars", generic, "bars", choice_bars_figure(budget, c));
    }
    // Each of the three cut requests must still yield a figure; one that came back empty would
    // otherwise just be absent from the list. EXPECT is used because ASSERT returns without a
    // value and so cannot stand in a function that returns a vector.
    EXPECT_EQ(generic.size(), 3u);
    for (Figure& f : generic) out.push_back(std::move(f));

    // Several documents of one capability keep their own names when written as pictures.
    for (std::size_t i = 0; i < out.size(); ++i) out[i].slug = std::to_string(i) + "-" + out[i].slug;
    return out;
}

// Runs each sample through the XML check, two text searches and the renderer. The lower bound on
// the count keeps the loop from passing on an almost empty list.
TEST(FigureRendering, EveryFigureParsesAndRasterisesAt520By340) {
    const std::vector<Figure> figures = sample_figures();
    ASSERT_GE(figures.size(), 10u);
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.slug);
        EXPECT_TRUE(well_formed_svg(f.svg));
        EXPECT_EQ(f.svg.find("NaN"), std::string::npos);
        // The closing quote limits the search to attribute values that end in inf, so a word in a
        // label that merely contains those letters does not match.
        EXPECT_EQ(f.svg.find("inf\""), std::string::npos);
        auto picture = rasterise(f.svg, f.slug);
        // ASSERT, not EXPECT: the size and ink checks below dereference picture. The first figure
        // that does not draw therefore ends the test, and the trace names its slug.
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 520);
        EXPECT_EQ(picture->height, 340);
        // One hundredth of 520 x 340 = 176800 pixels is 1768 pixels.
        EXPECT_GT(picture->ink, 0.01);  // more than a blank page with a frame
    }
}

// Shows that the check used above can fail. The first text leaves g unclosed. The second has a
// bare ampersand in the body, which svg_head passes through unchanged; the third has the same
// characters in the title and description, which svg_head escapes itself, while the caller escapes
// the body.
TEST(FigureRendering, BrokenMarkupIsCaught) {
    EXPECT_FALSE(well_formed_svg("<svg><g></svg>"));
    EXPECT_FALSE(well_formed_svg(svg_head("x", "a", "b", 340, "<text>a & b</text>")));
    EXPECT_TRUE(well_formed_svg(svg_head("x", "a & b", "<c>", 340, "<text>" + xml_escape("a & b") + "</text>")));
}

}  // namespace
}  // namespace quorin
