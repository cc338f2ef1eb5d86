// Typesetting the model's formulas: every formula and condition tree of the built-in document
// measured as the self-test does, and the fonts installed and rasterised as at start-up.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "app/model_doc.hpp"
#include "window/fonts.hpp"
#include "window/math/fonts.hpp"
#include "window/math/layout.hpp"

namespace {

// Times two parts of showing formulas: measuring every formula and condition tree of one model,
// and installing the fonts and building their atlas. Measuring needs an ImGui context and built
// fonts but no window, and fonts() prepares these on first use and returns the same set
// afterwards.
struct Fonts {
    ImGuiContext* context;
    kalvor::MathFonts set;
};

const Fonts& fonts() {
    // A static local, so the set-up runs once, on the first call.
    static const Fonts made = [] {
        Fonts f{ImGui::CreateContext(), {}};
        ImGuiIO& io = ImGui::GetIO();
        // A null name keeps ImGui from reading or writing its settings file.
        io.IniFilename = nullptr;
        kalvor::window::install_fonts(*io.Fonts);
        // The glyph sizes come from the built atlas, so it is built before the math fonts are
        // fetched for measuring.
        io.Fonts->Build();
        f.set = kalvor::installed_math_fonts();
        return f;
    }();
    return made;
}

void BM_MeasureEveryFormulaOfTheModel(benchmark::State& state) {
    const kalvor::ModelData& model = kalvor::model_data(*kalvor::builtin_model_index("bayesian_statistics"));
    const kalvor::MathFonts math = fonts().set;
    std::size_t trees = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter gives the trees of one pass.
        trees = 0;
        for (const auto& [id, cap] : model.caps) {
            benchmark::DoNotOptimize(kalvor::measure_formula(math, *cap.math, 21.0f));
            ++trees;
            for (const auto& cond : cap.cond_math) {
                // A condition may have no tree; it is neither measured nor counted.
                if (!cond) continue;
                benchmark::DoNotOptimize(kalvor::measure_formula(math, *cond, 15.5f));
                ++trees;
            }
        }
    }
    state.counters["trees"] = static_cast<double>(trees);
}
BENCHMARK(BM_MeasureEveryFormulaOfTheModel)->Unit(benchmark::kMillisecond);

void BM_InstallFontsAndBuildAtlas(benchmark::State& state) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    for (auto _ : state) {
        // Without this the fonts would pile up and each iteration would build a larger atlas.
        io.Fonts->Clear();
        kalvor::window::install_fonts(*io.Fonts);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels makes ImGui build the atlas, so rasterising and the conversion to
        // RGBA are both timed.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        state.counters["atlas_w"] = w;
        state.counters["atlas_h"] = h;
    }
    ImGui::DestroyContext(context);
}
BENCHMARK(BM_InstallFontsAndBuildAtlas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
