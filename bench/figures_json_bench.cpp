// What the figures of an answer cost the user: figures_json for each capability's worked
// example, on the thread that has just solved the request (the solve runs outside the timing,
// as the compute job has made it before asking for figures), the model's figures and the
// generic figures with every sweep included, the clock on. For worst and median over the
// examples: --benchmark_format=json | python3 bench/figures_json_summary.py
#include <benchmark/benchmark.h>

#include <string>

#include "core/request.hpp"
#include "figures/entry.hpp"
#include "lib.hpp"
#include "structured_example.hpp"

namespace {

using namespace quorin;

void figures_of_example(benchmark::State& state, std::string request) {
    const Engine& engine = bayes::model_engine();
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        solve_json(engine, request);
        state.ResumeTiming();
        const std::string reply = figures_json(engine, request);
        bytes = reply.size();
        benchmark::DoNotOptimize(reply.data());
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
}

}  // namespace

int main(int argc, char** argv) {
    const Engine& engine = bayes::model_engine();
    for (const Capability& c : engine.procedures)
        if (auto request = bayes::structured_example_request(c.structured_example))
            benchmark::RegisterBenchmark(("BM_FiguresJson/" + c.key).c_str(), figures_of_example, *request)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
