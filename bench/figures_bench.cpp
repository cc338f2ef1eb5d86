// What a figure costs the user: the generic figures of each capability's worked example (all
// probing and sweeping solves included, the answer taken from the solved-answer slot as the
// compute job does), and one generic figure rasterised at 520 x 340 by librsvg.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/request.hpp"
#include "figures/generic.hpp"
#include "lib.hpp"
#include "structured_example.hpp"

namespace {

using namespace quorin;

// Times the generic figures of every capability that has a worked example, and the drawing of one
// such figure by librsvg. An Example keeps the request text beside its parsed inputs, because the
// text is what gets solved and looked up while the inputs go to the figure code. The order
// matters: solve_json runs first and leaves its answer in a slot, then figures_of takes the answer
// from there. main registers one benchmark per example.
struct Example {
    std::string key;
    std::string request;
    std::vector<InputEntry> inputs;
};

Example example_of(const std::string& key, const std::string& request) {
    Example e{key, request, {}};
    const JsonValue parsed = json_parse(request).value;
    // A request without an inputs object leaves the list empty.
    if (const JsonValue* in = parsed.find("inputs"); in && in->is_object())
        for (const auto& [name, value] : in->members())
            e.inputs.push_back(InputEntry{name, input_value_from_json(value)});
    return e;
}

std::vector<Figure> figures_of(const Engine& engine, const Example& e) {
    std::optional<CachedSolve> cached;
    // The key is made from the same request text that was solved, so it finds that answer. If the
    // slot holds nothing for it, cached stays empty and auto_figures is called without a ready
    // answer.
    if (auto slot = cached_solved_answer(make_request_cache_key(json_parse(e.request).value)))
        cached = CachedSolve{std::move(slot->first), slot->second};
    return auto_figures(engine, e.key, e.inputs, std::nullopt, std::nullopt, std::nullopt, true, std::move(cached));
}

// The solve runs outside the timing, as the compute job has done it before asking for figures.
void generic_figures(benchmark::State& state, Example e) {
    const Engine& engine = bayes::model_engine();
    std::size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Solved again in every iteration, with the clock stopped, so that each figure request
        // finds a fresh answer in the slot.
        const std::string answer = solve_json(engine, e.request);
        state.ResumeTiming();
        auto figures = figures_of(engine, e);
        // Overwritten each time, so the counter shows the figures of one request and not a sum
        // over iterations.
        count = figures.size();
        benchmark::DoNotOptimize(figures);
    }
    state.counters["figures"] = static_cast<double>(count);
}

void rasterise(benchmark::State& state) {
    const Engine& engine = bayes::model_engine();
    // The lambda searches the procedures by key for the example text, which is then turned into a
    // request.
    const Example e = example_of("beta_credible_interval", *bayes::structured_example_request([&] {
                                     for (const Capability& c : engine.procedures)
                                         if (c.key == "beta_credible_interval") return c.structured_example;
                                     return std::string();
                                 }()));
    // Called for its effect on the slot, which figures_of reads next.
    solve_json(engine, e.request);
    const auto figures = figures_of(engine, e);
    if (figures.empty()) {
        state.SkipWithError("no figure to draw");
        return;
    }
    // A reference into figures, which therefore has to outlive the loop.
    const std::string& svg = figures.front().svg;
    for (auto _ : state) {
        // The SVG is parsed anew in each iteration, so the time covers parsing as well as drawing.
        RsvgHandle* handle =
            rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 520, 340);
        cairo_t* cr = cairo_create(surface);
        // The viewport matches the surface in size, so the figure is fitted to the whole image.
        RsvgRectangle viewport{0, 0, 520, 340};
        rsvg_handle_render_document(handle, cr, &viewport, nullptr);
        // Cairo requires a flush before the pixels are read directly, so that pending drawing has
        // reached them.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        // Everything created in the iteration is released in it; otherwise memory would grow with
        // the iteration count.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        g_object_unref(handle);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Engine& engine = bayes::model_engine();
    for (const Capability& c : engine.procedures) {
        auto request = bayes::structured_example_request(c.structured_example);
        // Capabilities whose example yields no request get no benchmark.
        if (!request) continue;
        benchmark::RegisterBenchmark(("BM_GenericFigures/" + c.key).c_str(), generic_figures,
                                     example_of(c.key, *request))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_RasteriseFigure520x340", rasterise)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
