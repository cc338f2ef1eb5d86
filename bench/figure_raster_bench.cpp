// Rasterising one 520 x 340 figure at scale 2 (1040 x 680 pixels), light and dark; and the
// figure thread's whole work when a shown figure is redrawn 960 pixels wide.
#include <benchmark/benchmark.h>

#include <string>

#include "app/compute.hpp"
#include "app/figure_draw.hpp"
#include "app/figure_pictures.hpp"

namespace {

std::string figure() {
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340" viewBox="0 0 520 340">)"
        R"(<style>.axis{stroke:#85828f;stroke-width:1}.label{font-family:sans-serif;font-size:12px;fill:#7f7c8a}</style>)"
        R"(<line class="axis" x1="40" y1="300" x2="500" y2="300"/><line class="axis" x1="40" y1="300" x2="40" y2="20"/>)";
    std::string d = "M40,300";
    for (int i = 1; i <= 200; ++i) d += " L" + std::to_string(40 + i * 2.3) + "," + std::to_string(300 - (i % 37) * 7);
    svg += R"(<path d=")" + d + R"(" stroke="#3366cc" stroke-width="2" fill="none"/>)";
    for (int i = 0; i < 6; ++i)
        svg += R"(<text class="label" x=")" + std::to_string(40 + i * 90) + R"(" y="318">θ = 0.)" + std::to_string(i) +
               "</text>";
    svg += R"(<text x="260" y="14" text-anchor="middle" font-weight="bold">Posterior density</text></svg>)";
    return svg;
}

void BM_RasterizeFigure1040x680(benchmark::State& state) {
    const std::string svg = figure();
    const bool dark = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(kalvor::app::rasterize_figure(svg, dark, 2.0f));
}
BENCHMARK(BM_RasterizeFigure1040x680)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Redrawing one figure at 960 px: the first figure of a worked example as the engine drew it,
// drawn again 960 pixels wide (as the enlarged window of a 1320 x 860 window asks), light and dark.
void BM_RedrawingOneFigureAt960px(benchmark::State& state, const char* capability) {
    const std::optional<kalvor::CapabilityForm> form = kalvor::open_capability_record(capability);
    const bayes::ModelDescriptor& descriptor = bayes::builtin_models().front();
    if (!form) {
        state.SkipWithError("no such capability");
        return;
    }
    auto [result, request] = kalvor::compute_answer(descriptor, *form);
    const auto figures = kalvor::app::draw_answer_figures(descriptor.engine, request, false, 2.0f);
    if (!result.solved || figures.empty() || !figures.front().picture) {
        state.SkipWithError("no figure");
        return;
    }
    kalvor::app::PictureWish wish;
    wish.width = 960;
    wish.dark = state.range(0) != 0;
    wish.natural_width = figures.front().picture->svg_width;
    for (auto _ : state) {
        auto reply = kalvor::app::draw_wished_picture(figures.front().svg, wish);
        if (!reply.picture) state.SkipWithError("not drawn");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK_CAPTURE(BM_RedrawingOneFigureAt960px, beta_credible_interval, "beta_credible_interval")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedrawingOneFigureAt960px, beta_binomial_posterior, "beta_binomial_posterior")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
