// What a person waits for in the window: the first drawn frame after start, the time of one frame
// of a capability page (also of the G-function's page with a long list, and with its first figure
// enlarged), and the memory held after every capability was opened once. Run it on a display,
// e.g. xvfb-run -a -s "-screen 0 1400x900x24" build/bench/window_bench
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_ops.hpp"
#include "app/command_line.hpp"
#include "app/model_doc.hpp"
#include "automation/launch_options.hpp"
#include "platform/gui_shell.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using kalvor::app::RendererId;

constexpr const char* kCapability = "bayesian_statistics/beta_credible_interval";

kalvor::platform::WindowSettings settings(RendererId renderer) {
    kalvor::platform::WindowSettings s;
    s.title = kalvor::app::app_title();
    s.app_id = kalvor::app::program_name();
    s.renderer = renderer;
    return s;
}

double resident_mb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// CPU time of the calling thread: unlike wall time, other processes on the machine barely change it.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// From entering the shell (no window yet) to the end of the first presented frame of a capability page.
void BM_TimeToFirstFrame(benchmark::State& state) {
    const auto renderer = static_cast<RendererId>(state.range(0));
    kalvor::LaunchOptions options;
    options.open = kCapability;
    for (auto _ : state) {
        const auto start = Clock::now();
        double seconds = 0;
        kalvor::platform::RunLimits limits;
        limits.max_frames = 1;
        limits.after_frame = [&](int) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.counters["resident_MB"] = resident_mb();
        };
        if (auto error = kalvor::platform::run_gui(settings(renderer), options, limits)) {
            state.SkipWithError(error->c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// Frames of the open capability page once it has settled (answer shown), drawn back to back.
void BM_CapabilityPageFrame(benchmark::State& state) {
    const auto renderer = static_cast<RendererId>(state.range(0));
    kalvor::LaunchOptions options;
    options.open = kCapability;
    constexpr int kSettle = 30;
    for (auto _ : state) {
        std::vector<double> frames, cpu;
        Clock::time_point last;
        double last_cpu = 0;
        kalvor::platform::RunLimits limits;
        limits.max_frames = kSettle + 200;
        limits.continuous = true;
        limits.after_frame = [&](int frame) {
            const auto now = Clock::now();
            const double now_cpu = thread_cpu_ms();
            if (frame > kSettle) {
                frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                cpu.push_back(now_cpu - last_cpu);
            }
            last = now;
            last_cpu = now_cpu;
        };
        if (auto error = kalvor::platform::run_gui(settings(renderer), options, limits)) {
            state.SkipWithError(error->c_str());
            return;
        }
        std::sort(frames.begin(), frames.end());
        const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / frames.size();
        state.SetIterationTime(mean / 1000.0);
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
        std::sort(cpu.begin(), cpu.end());
        state.counters["window_thread_cpu_ms"] = cpu[cpu.size() / 2];
    }
}

// The first five inputs important (a = 0 to 4), the rest of little weight (a = 50 to 99), as the
// compute job bench types them.
std::string g_function_a_text(std::size_t n) {
    std::string text;
    text.reserve(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        if (i) text += ", ";
        text += std::to_string(i < 5 ? i : 50 + i % 50);
    }
    return text;
}

// Frames of the G-function's page once its answer and figures are shown: the worked example
// (entries 0) or a list of that many entries typed into "a"; with `enlarged` 1 the first figure
// is shown enlarged. Frames are drawn back to back, as while a person moves the pointer.
void BM_GFunctionPageFrame(benchmark::State& state) {
    const auto renderer = static_cast<RendererId>(state.range(0));
    const auto entries = static_cast<std::size_t>(state.range(1));
    const bool enlarged = state.range(2) != 0;
    constexpr int kFrames = 60;
    for (auto _ : state) {
        std::vector<double> frames, cpu;
        Clock::time_point last;
        double last_cpu = 0;
        int settled_at = -1;
        kalvor::platform::RunLimits limits;
        limits.continuous = true;
        limits.before_frame = [&](kalvor::app::App& app, kalvor::app::Shell& shell, int frame) {
            if (frame == 1) {
                kalvor::app::open_capability(app, shell, "bayesian_statistics", "sobol_indices_g_function", true);
                auto* page = kalvor::app::capability_page(app.page);
                if (page && entries > 0) {
                    if (kalvor::InputRow* row = page->form.find_row("a")) row->value = g_function_a_text(entries);
                    kalvor::app::start_compute(app, shell);
                }
                return;
            }
            const auto* page = kalvor::app::capability_page(app.page);
            if (settled_at < 0) {
                if (!page || page->computing || !page->result || page->figures.empty()) return;
                for (const auto& fig : page->figures)
                    if (!fig.small.texture) return;
                if (enlarged) app.enlarged_figure = 0;
                settled_at = frame;
                return;
            }
            if (frame > settled_at + 10 + kFrames) shell.close_window();
        };
        limits.after_frame = [&](int frame) {
            const auto now = Clock::now();
            const double now_cpu = thread_cpu_ms();
            if (settled_at > 0 && frame > settled_at + 10) {
                frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                cpu.push_back(now_cpu - last_cpu);
            }
            last = now;
            last_cpu = now_cpu;
        };
        if (auto error = kalvor::platform::run_gui(settings(renderer), {}, limits)) {
            state.SkipWithError(error->c_str());
            return;
        }
        if (frames.empty()) {
            state.SkipWithError("the page never settled");
            return;
        }
        std::sort(frames.begin(), frames.end());
        const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / frames.size();
        state.SetIterationTime(mean / 1000.0);
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
        state.counters["max_ms"] = frames.back();
        std::sort(cpu.begin(), cpu.end());
        state.counters["window_thread_cpu_ms"] = cpu[cpu.size() / 2];
    }
}

// Every capability opened in turn, one every few frames; once the last page shows its answer and
// the window has had a moment to settle, the process's resident memory and what of it the
// allocator holds (in use, and in use plus free blocks kept).
void BM_MemoryAfterEveryCapability(benchmark::State& state) {
    const auto renderer = static_cast<RendererId>(state.range(0));
    const auto& model = kalvor::model_data(0);
    std::vector<std::string> ids;
    for (const auto& [id, cap] : model.caps) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    constexpr int kFramesEach = 4;
    constexpr auto kSettle = std::chrono::milliseconds(1500);
    for (auto _ : state) {
        double rss = 0, malloc_in_use_mb = 0, malloc_held_mb = 0;
        std::optional<Clock::time_point> answered;
        kalvor::platform::RunLimits limits;
        limits.continuous = true;
        limits.before_frame = [&](kalvor::app::App& app, kalvor::app::Shell& shell, int frame) {
            const int i = (frame - 1) / kFramesEach;
            if ((frame - 1) % kFramesEach == 0 && i < static_cast<int>(ids.size())) {
                kalvor::app::open_capability(app, shell, model.id, ids[i], true);
                return;
            }
            const kalvor::app::CapabilityPage* page = kalvor::app::capability_page(app.page);
            if (i < static_cast<int>(ids.size()) || !page || page->computing) return;
            if (!answered) answered = Clock::now();
            if (Clock::now() - *answered >= kSettle) shell.close_window();
        };
        limits.after_frame = [&](int) {
            rss = resident_mb();
            const struct mallinfo2 m = mallinfo2();
            malloc_in_use_mb = static_cast<double>(m.uordblks + m.hblkhd) / (1 << 20);
            malloc_held_mb = static_cast<double>(m.arena + m.hblkhd) / (1 << 20);
        };
        const auto start = Clock::now();
        if (auto error = kalvor::platform::run_gui(settings(renderer), {}, limits)) {
            state.SkipWithError(error->c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["resident_MB"] = rss;
        state.counters["malloc_in_use_MB"] = malloc_in_use_mb;
        state.counters["malloc_held_MB"] = malloc_held_mb;
        state.counters["capabilities"] = static_cast<double>(ids.size());
    }
}

void renderers(benchmark::internal::Benchmark* b) {
    b->ArgName("renderer");
    for (RendererId r : {RendererId::Vulkan, RendererId::Gl, RendererId::GlDirect}) b->Arg(static_cast<int>(r));
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TimeToFirstFrame)->Apply(renderers)->Iterations(5);
BENCHMARK(BM_CapabilityPageFrame)->Apply(renderers)->Iterations(1);
BENCHMARK(BM_GFunctionPageFrame)
    ->ArgNames({"renderer", "entries", "enlarged"})
    ->ArgsProduct({{static_cast<int>(RendererId::Vulkan), static_cast<int>(RendererId::Gl),
                    static_cast<int>(RendererId::GlDirect)},
                   {0, 10000, 50000},
                   {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_MemoryAfterEveryCapability)->Apply(renderers)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
