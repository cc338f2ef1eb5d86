// Every capability's worked example through the figures entry, as the compute job asks for
// it: the reply is a JSON array of figures, each an SVG document that parses as XML and that
// librsvg draws at its size with ink on it. With KALVOR_FIGURE_PNG_DIR set, the pictures are
// written there as PNG files to look at.
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// The figures of the worked example of monte_carlo_integration under the given limits, and the
// number of cells of its field figure (none without one): 224 of its 225 cells, since the model
// refuses the one where both limits are 1.
std::optional<std::size_t> field_cells(const std::string& request, const FigureWork& work) {
    const Engine& engine = bayes::model_engine();
    solve_json(engine, request);
    const JsonParsed parsed = json_parse(figures_json(engine, request, work));
    EXPECT_TRUE(parsed && parsed.value.is_array());
    if (!parsed || !parsed.value.is_array()) return std::nullopt;
    for (const JsonValue& f : parsed.value.items()) {
        if (f.find("kind")->text() != "field") continue;
        const std::string& caption = f.find("caption")->text();
        const std::size_t at = caption.find("each of the ");
        EXPECT_NE(at, std::string::npos) << caption;
        if (at == std::string::npos) return std::nullopt;
        return std::stoul(caption.substr(at + 12));
    }
    return std::nullopt;
}

constexpr const char* kMonteCarloIntegration =
    R"({"key": "monte_carlo_integration", "inputs": {"values": "1, 3", "lower": "0", "upper": "2"}})";
constexpr const char* kMonteCarloIntegrationNoClock =
    R"({"key": "monte_carlo_integration", "inputs": {"values": "1, 3", "lower": "0", "upper": "2"}, "clock": false})";

// The model's own figures stop at their wall clock while the request's clock is on, without
// timing the machine: with no time at all, not one nested solve is made and the field is left
// out, and no figure of the reply says that the model refused inputs; with the clock off the same
// limit does not apply.
TEST(FiguresJsonOfTheModel, TheModelsFiguresStopAtTheirClock) {
    FigureWork no_time;
    no_time.model_clock_micros = 0;
    EXPECT_EQ(field_cells(kMonteCarloIntegration, no_time), std::nullopt);
    const JsonParsed reply = json_parse(figures_json(bayes::model_engine(), kMonteCarloIntegration, no_time));
    ASSERT_TRUE(reply && reply.value.is_array());
    EXPECT_FALSE(reply.value.items().empty());
    for (const JsonValue& f : reply.value.items())
        EXPECT_EQ(f.find("caption")->text().find("refuses"), std::string::npos) << f.find("caption")->text();
    EXPECT_EQ(field_cells(kMonteCarloIntegrationNoClock, no_time), 224u);
    EXPECT_EQ(field_cells(kMonteCarloIntegrationNoClock, FigureWork{}), 224u);
}

// Work that is no longer wanted stops where it stands: the field keeps the cells solved before
// and no solve is made after.
TEST(FiguresJsonOfTheModel, StoppedWorkStopsMidway) {
    std::size_t asked = 0;
    FigureWork work;
    work.stopped = [&] { return ++asked > 40; };
    const std::optional<std::size_t> cells = field_cells(kMonteCarloIntegrationNoClock, work);
    ASSERT_TRUE(cells);
    EXPECT_GE(*cells, 4u);
    EXPECT_LE(*cells, 40u);

    FigureWork stopped;
    stopped.stopped = [] { return true; };
    EXPECT_EQ(field_cells(kMonteCarloIntegrationNoClock, stopped), std::nullopt);
}

// The model's figures of a request under these limits, as (slug, caption, svg); the reply's
// generic figures are left out.
struct ModelFigure {
    std::string slug, caption, svg;
};
std::vector<ModelFigure> model_figures_of(const std::string& request, const FigureWork& work) {
    const Engine& engine = bayes::model_engine();
    solve_json(engine, request);
    const JsonParsed parsed = json_parse(figures_json(engine, request, work));
    EXPECT_TRUE(parsed && parsed.value.is_array());
    std::vector<ModelFigure> out;
    if (!parsed || !parsed.value.is_array()) return out;
    for (const JsonValue& f : parsed.value.items()) {
        const std::string& svg = f.find("svg")->text();
        if (svg.find("\"quorinm-") != std::string::npos)
            out.push_back({f.find("slug")->text(), f.find("caption")->text(), svg});
    }
    return out;
}

// Drawing alone is under the clock too: no model figure is begun once the request's time is up
// or once its figures are no longer wanted, whether it would solve again (the field) or only
// draw (the G-function's diagram, the posterior density); with the clock off the time does not
// count. Work that nobody wants gives no figure at all.
TEST(FiguresJsonOfTheModel, NoModelFigureIsBegunPastTheClockOrOnceStopped) {
    FigureWork no_time;
    no_time.model_clock_micros = 0;
    FigureWork stopped;
    stopped.stopped = [] { return true; };
    const std::string requests[] = {
        kMonteCarloIntegration,
        R"({"key": "sobol_indices_g_function", "inputs": {"a": "0, 1, 4.5, 9, 99"}})",
        R"({"key": "beta_binomial_posterior", "inputs": {"alpha": "2", "beta": "3", "successes": "7", "trials": "10"}})",
    };
    for (const std::string& request : requests) {
        EXPECT_FALSE(model_figures_of(request, FigureWork{}).empty()) << request;
        EXPECT_TRUE(model_figures_of(request, no_time).empty()) << request;
        std::string no_clock = request;
        no_clock.insert(no_clock.size() - 1, R"(, "clock": false)");
        EXPECT_FALSE(model_figures_of(no_clock, no_time).empty()) << no_clock;
        solve_json(bayes::model_engine(), request);
        EXPECT_EQ(figures_json(bayes::model_engine(), request, stopped), "[]") << request;
    }
}

// A model figure whose solves were cut short says so in its picture and its caption, as the
// generic figures do; the field, which says it in its own words, says it once.
TEST(FiguresJsonOfTheModel, AModelFigureCutShortSaysSo) {
    struct Case {
        const char* request;
        int asks;  // how many times the work may be asked whether to go on
    };
    const Case cases[] = {
        {R"({"key": "beta_binomial_predictive", "inputs": {"alpha": "1", "beta": "1", "future_trials": "4",
             "future_successes": "2"}, "clock": false})",
         6},
        {R"({"key": "diagnostic_test_predictive_values", "inputs": {"prevalence": "0.01", "sensitivity": "0.9",
             "specificity": "0.95"}, "clock": false})",
         10},
        {kMonteCarloIntegrationNoClock, 40},
    };
    for (const Case& c : cases) {
        for (const ModelFigure& f : model_figures_of(c.request, FigureWork{})) {
            EXPECT_EQ(f.svg.find("stopped at the time limit"), std::string::npos) << f.slug;
            EXPECT_EQ(f.caption.find("time limit"), std::string::npos) << f.slug;
        }
        int asked = 0;
        FigureWork cut;
        cut.stopped = [&] { return ++asked > c.asks; };
        const std::vector<ModelFigure> figures = model_figures_of(c.request, cut);
        ASSERT_FALSE(figures.empty()) << c.request;
        const ModelFigure& last = figures.back();
        std::size_t notes = 0;
        const std::string note = ">stopped at the time limit</text>";
        for (std::size_t at = last.svg.find(note); at != std::string::npos; at = last.svg.find(note, at + 1))
            ++notes;
        EXPECT_EQ(notes, 1u) << last.slug;
        EXPECT_NE(last.caption.find("stopped at the time limit"), std::string::npos) << last.caption;
    }
}

}  // namespace
