// What the window waits for after a long list is typed: the compute job as the window runs it
// (the solve, then the figures entry, then every figure rasterised at scale 2) for
// monte_carlo_integration with 10 to 100,000 values, and for sobol_indices_g_function with 10 to
// 50,000 entries of a (the most its list takes). Counters: the figures the job drew, those with a
// picture, and the time of the solve alone (solve_ms).
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <string>

#include "app/app_ops.hpp"
#include "app/compute.hpp"

namespace {

// f(x) = exp(-x) sin(3x) + 1 at n evenly spaced points of [0, 2], as the field shows them.
std::string values_text(std::size_t n) {
    std::string text;
    text.reserve(n * 20);
    char buf[32];
    for (std::size_t i = 0; i < n; ++i) {
        const double x = 2.0 * (static_cast<double>(i) + 0.5) / static_cast<double>(n);
        const double y = std::exp(-x) * std::sin(3 * x) + 1;
        const auto end = std::to_chars(buf, buf + sizeof buf, y).ptr;
        if (i) text += ", ";
        text.append(buf, end);
    }
    return text;
}

// The first five inputs important (a = 0 to 4), the rest of little weight (a = 50 to 99), so
// that the variance stays finite however long the list.
std::string g_function_a_text(std::size_t n) {
    std::string text;
    text.reserve(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        if (i) text += ", ";
        text += std::to_string(i < 5 ? i : 50 + i % 50);
    }
    return text;
}

void compute_job(benchmark::State& state, const char* key, const char* row, const std::string& value) {
    std::optional<kalvor::CapabilityForm> form = kalvor::open_capability_record(key);
    kalvor::InputRow* input = form ? form->find_row(row) : nullptr;
    if (!input) {
        state.SkipWithError("no such row");
        return;
    }
    input->value = value;
    const bayes::ModelDescriptor& descriptor = bayes::builtin_models().front();

    const auto solve_start = std::chrono::steady_clock::now();
    if (const auto [result, request] = kalvor::compute_answer(descriptor, *form); !result.solved) {
        state.SkipWithError(("not solved: " + result.message).c_str());
        return;
    }
    state.counters["solve_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - solve_start).count();

    std::size_t figures = 0, pictures = 0;
    for (auto _ : state) {
        kalvor::app::ComputedMessage m = kalvor::app::run_compute_job(descriptor, *form, false, 1);
        if (!m.result.solved) state.SkipWithError("not solved");
        figures = m.figures.size();
        pictures = 0;
        for (const auto& f : m.figures) pictures += f.picture ? 1 : 0;
        benchmark::DoNotOptimize(m);
    }
    state.counters["figures"] = static_cast<double>(figures);
    state.counters["pictures"] = static_cast<double>(pictures);
}

void BM_ComputeJobLongList(benchmark::State& state) {
    compute_job(state, "monte_carlo_integration", "values", values_text(static_cast<std::size_t>(state.range(0))));
}

void BM_ComputeJobGFunction(benchmark::State& state) {
    compute_job(state, "sobol_indices_g_function", "a", g_function_a_text(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ComputeJobGFunction)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_ComputeJobLongList)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
