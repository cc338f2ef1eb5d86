// Every capability's worked example through the figures entry, as the compute job asks for
// it: the reply is a JSON array of figures, each an SVG document that parses as XML and that
// librsvg draws at its size with ink on it. With KALVOR_FIGURE_PNG_DIR set, the pictures are
// written there as PNG files to look at.
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "base/json.hpp"
#include "core/request.hpp"
#include "figures/entry.hpp"
#include "lib.hpp"
#include "structured_example.hpp"
#include "svg_check.hpp"

namespace {

using namespace quorin;

// The share of the picture's pixels that librsvg inked; -1 when it could not draw it.
double rasterised_ink(const std::string& svg, const std::string& png_name) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return -1;
    }
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1) {
        g_object_unref(handle);
        return -1;
    }
    const int width = static_cast<int>(w), height = static_cast<int>(h);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, w, h};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    long inked = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (data[y * stride + x * 4 + 3] != 0) ++inked;
    if (const char* dir = std::getenv("KALVOR_FIGURE_PNG_DIR"); dir && *dir)
        cairo_surface_write_to_png(surface, (std::string(dir) + "/" + png_name + ".png").c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return drawn ? static_cast<double>(inked) / (static_cast<double>(width) * height) : -1;
}

TEST(FiguresJsonOfTheModel, EveryWorkedExampleDraws) {
    const Engine& engine = bayes::model_engine();
    std::size_t examples = 0, figures = 0;
    for (const Capability& c : engine.procedures) {
        auto request = bayes::structured_example_request(c.structured_example);
        ASSERT_TRUE(request) << c.key;
        SCOPED_TRACE(c.key);
        ++examples;
        ASSERT_TRUE(solve_json(engine, *request).starts_with(R"({"outcome":"SOLVED")"));
        const std::string reply = figures_json(engine, *request);
        const JsonParsed parsed = json_parse(reply);
        ASSERT_TRUE(parsed) << reply.substr(0, 200);
        ASSERT_TRUE(parsed.value.is_array());
        EXPECT_FALSE(parsed.value.items().empty());
        EXPECT_LE(parsed.value.items().size(), 8u);
        for (const JsonValue& f : parsed.value.items()) {
            ASSERT_TRUE(f.is_object());
            ASSERT_EQ(f.members().size(), 5u);
            const std::string& slug = f.find("slug")->text();
            const std::string& svg = f.find("svg")->text();
            SCOPED_TRACE(slug);
            ++figures;
            EXPECT_TRUE(well_formed_svg(svg));
            EXPECT_EQ(svg.find("NaN"), std::string::npos);
            EXPECT_GT(rasterised_ink(svg, slug), 0.0);
        }
    }
    EXPECT_EQ(examples, engine.procedures.size());
    std::printf("%zu figures for %zu worked examples\n", figures, examples);
}

TEST(FiguresJsonOfTheModel, AFreshThreadSolvesAgainAndDrawsTheSame) {
    const Engine& engine = bayes::model_engine();
    const std::string request = R"({"key": "odds_to_probability", "inputs": {"odds": "3"}, "clock": false})";
    solve_json(engine, request);
    const std::string here = figures_json(engine, request);
    std::string there;
    std::thread([&] { there = figures_json(engine, request); }).join();
    EXPECT_NE(here, "[]");
    EXPECT_EQ(here, there);
}

}  // namespace
