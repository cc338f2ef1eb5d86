// Steps a second of the real window driven by a script of 100 cheap steps (none waits for the
// window to settle), started once per iteration under its own display. Needs DISPLAY (run it
// under xvfb-run) and KALVOR (the program; build/desktop/kalvor by default).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void RunnerSteps(benchmark::State& state, const char* renderer) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run");
        return;
    }
    const char* program = std::getenv("KALVOR");
    std::string kalvor = program ? program : "build/desktop/kalvor";
    fs::path script = fs::temp_directory_path() / "kalvor-runner-bench.json";
    {
        std::ofstream out(script);
        out << "[";
        for (int i = 0; i < 100; ++i)
            out << (i ? "," : "") << R"({"action": ")" << (i % 2 ? "nav show" : "home") << R"(", "wait": false})";
        out << "]";
    }
    const std::string command = kalvor + " --renderer " + renderer + " --script " + script.string() + " > /dev/null";
    // The start of the window is outside the steps: a run of an empty plan is timed apart.
    fs::path empty = fs::temp_directory_path() / "kalvor-runner-bench-empty.json";
    std::ofstream(empty) << "[]";
    const std::string empty_command =
        kalvor + " --renderer " + renderer + " --script " + empty.string() + " > /dev/null";
    double step_seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (std::system(empty_command.c_str()) != 0) state.SkipWithError("the empty run failed");
        auto t1 = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("the script failed");
        auto t2 = std::chrono::steady_clock::now();
        step_seconds += std::chrono::duration<double>((t2 - t1) - (t1 - t0)).count();
    }
    state.counters["steps_per_second"] = benchmark::Counter(100.0 * state.iterations() / step_seconds);
}

BENCHMARK_CAPTURE(RunnerSteps, gl, "gl")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunnerSteps, vulkan, "vulkan")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
