/*
 * Turns a request into something a figure test can assert on. JSON text becomes input entries, the
 * model engine solves them, and a SolveContext is built over the stored key, inputs and answer.
 * The two-string draw() runs the figure builder on that context, checks each figure with librsvg
 * and records how many nested solves were spent. The other draw() is the shared rendering step
 * behind rasterises() and save_png_if_asked(), which both own the cairo surface it returns.
 */
#include "model_figures/figure_fixture.hpp"

#include <gtest/gtest.h>

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <fstream>

#include "base/json.hpp"
#include "lib.hpp"
#include "model_figures/capability_figures.hpp"

namespace bayes::figure_test {

using namespace quorin;

std::vector<InputEntry> inputs_of(std::string_view inputs_json) {
    std::vector<InputEntry> inputs;
    // Text that parses to something other than an object yields an empty list, with no test
    // failure raised here.
    const JsonValue parsed = json_parse(inputs_json).value;
    if (parsed.is_object())
        for (const auto& [name, value] : parsed.members())
            inputs.push_back(InputEntry{name, input_value_from_json(value)});
    return inputs;
}

std::unique_ptr<Solved> solve_request(std::string_view key, std::string_view inputs_json,
                                      std::optional<std::string_view> context_key) {
    auto s = std::make_unique<Solved>();
    s->key = std::string(context_key.value_or(key));
    s->inputs = inputs_of(inputs_json);
    s->answer = solve(model_engine(), key, s->inputs, std::nullopt);
    // Built last, from members that are already filled. Tests edit the answer and inputs
    // afterwards and expect the figures to follow, so these must stay the objects the context
    // looks at; the heap allocation keeps their addresses fixed when the pointer moves.
    s->context = std::make_unique<SolveContext>(model_engine(), s->key, s->inputs, s->answer, std::nullopt);
    return s;
}

namespace {
// Returns a surface the caller must destroy, or null when the document cannot be read or rendered.
cairo_surface_t* draw(const std::string& svg) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return nullptr;
    }
    gdouble w = 0, h = 0;
    // A document without a usable pixel size is drawn at 520 by 340, so a missing size alone does
    // not count as undrawable.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1) {
        w = 520;
        h = 340;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, w, h};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    return surface;
}
}  // namespace

bool rasterises(const std::string& svg) {
    cairo_surface_t* surface = draw(svg);
    if (!surface) return false;
    cairo_surface_destroy(surface);
    return true;
}

void save_png_if_asked(const std::string& svg, const std::string& name) {
    const char* dir = std::getenv("KALVOR_FIGURE_PNG_DIR");
    if (!dir || !*dir) return;
    cairo_surface_t* surface = draw(svg);
    if (!surface) return;
    cairo_surface_write_to_png(surface, (std::string(dir) + "/" + name + ".png").c_str());
    cairo_surface_destroy(surface);
    // The document too, for rsvg-convert or a browser.
    std::ofstream(std::string(dir) + "/" + name + ".svg", std::ios::binary) << svg;
}

void expect_drawable(const quorin::Figure& f) {
    EXPECT_TRUE(well_formed_svg(f.svg)) << f.slug;
    EXPECT_TRUE(rasterises(f.svg)) << f.slug;
}

Drawn draw(std::string_view key, std::string_view inputs, std::string_view drop_number) {
    Drawn d;
    d.solved = solve_request(key, inputs);
    EXPECT_EQ(d.solved->answer.outcome, "SOLVED") << key << " " << inputs << ": " << d.solved->answer.message;
    // The number goes after the solve but before the builder runs, so the answer is still SOLVED
    // and just this entry is absent.
    if (!drop_number.empty())
        std::erase_if(d.solved->answer.si, [&](const auto& entry) { return entry.first == drop_number; });
    d.figures = bayes::capability_figures(*d.solved->context);
    d.solves = d.solved->context->solves;
    for (const quorin::Figure& f : d.figures) {
        expect_drawable(f);
        EXPECT_EQ(f.svg.find("NaN"), std::string::npos) << f.slug;
    }
    return d;
}

std::vector<std::string> slugs(const std::vector<quorin::Figure>& figures) {
    std::vector<std::string> out;
    for (const quorin::Figure& f : figures) out.push_back(f.slug);
    return out;
}

}  // namespace bayes::figure_test
