// Figures as a person sees them: every document parses as XML, and librsvg (the renderer the
// desktop uses) draws it at 520 x 340 with ink on the picture. With KALVOR_FIGURE_PNG_DIR set,
// the pictures are also written there as PNG files to look at.
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/solve_context.hpp"
#include "figures/generic.hpp"
#include "figures/kit.hpp"
#include "figures/plot_panel.hpp"
#include "figures_test_util.hpp"

namespace quorin {
namespace {

using figures_test::engine;
using figures_test::text_input;

bool well_formed_xml(const std::string& text) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "figure.svg", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    const bool ok = root && std::string(reinterpret_cast<const char*>(root->name)) == "svg";
    xmlFreeDoc(doc);
    return ok;
}

struct Picture {
    int width = 0;
    int height = 0;
    double ink = 0;  // share of pixels that are not transparent
};

std::optional<Picture> rasterise(const std::string& svg, const std::string& png_name) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        g_object_unref(handle);
        return std::nullopt;
    }
    Picture p;
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, w, h};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    long inked = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (data[y * stride + x * 4 + 3] != 0) ++inked;  // alpha of native-endian ARGB
    p.ink = static_cast<double>(inked) / (static_cast<double>(p.width) * p.height);
    if (const char* dir = std::getenv("KALVOR_FIGURE_PNG_DIR"); dir && *dir)
        cairo_surface_write_to_png(surface, (std::string(dir) + "/" + png_name + ".png").c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (!drawn) return std::nullopt;
    return p;
}

std::vector<Figure> sample_figures() {
    std::vector<Figure> out;
    // Every mark and text of the kit on one plot.
    Plot p = new_plot("Sample size n", "Posterior mean <mu> & \"more\"", "Heading", 0, 10, -1, 5, false, true);
    plot_band(p, {{0, 0}, {2, 3}, {4, 4}, {6, 2}}, "quorinp-s");
    plot_area(p, {{6, 0}, {8, 4}, {10, 0}}, "quorinp-s2", "quorinp-k");
    plot_line(p, {{0, 1}, {2, 2}, {4, NAN}, {6, 3}, {10, 4.5}}, "quorinp-c");
    plot_dashed_line(p, {0, 4}, {10, 0}, "quorinp-c3");
    plot_stems(p, {{1, 2}, {3, -0.5}, {5, 1}}, "quorinp-d2");
    plot_circle(p, "quorinp-d3", 9, 3, 4);
    plot_vline(p, "quorinp-k", "mean 5", 5);
    plot_label(p, "middle", "quorinp-vt", "a label", 0.2, 4.8, 0, 0);
    plot_marker(p, "x = 9.5", 9.5, 4);
    legend_entry(p, {{"posterior", "quorinp-b"}, {"prior", "quorinp-b2"}, {"likelihood", "quorinp-b3"}});
    Answer answer;
    answer.value = 0.3;
    answer.solved_for = "mean";
    std::vector<InputEntry> inputs = {text_input("n", "10")};
    SolveContext ctx(engine(), "sample_kit", inputs, answer, std::nullopt);
    out.push_back(make_figure(ctx, "marks", "Every mark & label", 340, "All marks.", finish_plot(p)));

    Plot lg = new_plot("Dose", "Effect", "", 0.01, 1000, 0, 1, true, true);
    plot_line(lg, {{0.01, 0.1}, {0.1, 0.3}, {1, 0.5}, {10, 0.8}, {1000, 0.95}}, "quorinp-c2");
    out.push_back(make_figure(ctx, "log", "A logarithmic x axis", 340, "Log.", finish_plot(lg)));

    Plot cat = new_category_plot({"alpha", "beta", "a rather long category"}, "Probability", "Categories", 0, 1, true);
    out.push_back(make_figure(ctx, "categories", "Category rows", 340, "Rows.", finish_plot(cat)));

    Canvas canvas;
    value_box(canvas, 40, 200);
    place_label(canvas, "middle", "quorinp-vt", "0.4231", 140, 130);
    plot_outline(canvas.markup, {40, 200, 480, 200});
    out.push_back(make_figure(ctx, "canvas", "A canvas", 340, "Boxes.", canvas.markup));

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
    // Several documents of one capability keep their own names when written as pictures.
    for (std::size_t i = 0; i < out.size(); ++i) out[i].slug = std::to_string(i) + "-" + out[i].slug;
    return out;
}

TEST(FigureRendering, EveryFigureParsesAndRasterisesAt520By340) {
    const std::vector<Figure> figures = sample_figures();
    ASSERT_GE(figures.size(), 10u);
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.slug);
        EXPECT_TRUE(well_formed_xml(f.svg));
        EXPECT_EQ(f.svg.find("NaN"), std::string::npos);
        EXPECT_EQ(f.svg.find("inf\""), std::string::npos);
        auto picture = rasterise(f.svg, f.slug);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 520);
        EXPECT_EQ(picture->height, 340);
        EXPECT_GT(picture->ink, 0.01);  // more than a blank page with a frame
    }
}

TEST(FigureRendering, BrokenMarkupIsCaught) {
    EXPECT_FALSE(well_formed_xml("<svg><g></svg>"));
    EXPECT_FALSE(well_formed_xml(svg_head("x", "a", "b", 340, "<text>a & b</text>")));
    EXPECT_TRUE(well_formed_xml(svg_head("x", "a & b", "<c>", 340, "<text>" + xml_escape("a & b") + "</text>")));
}

}  // namespace
}  // namespace quorin
