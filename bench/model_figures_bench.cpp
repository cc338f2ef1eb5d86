// What the model's own figures cost: each capability's worked example, solved once
// outside the timing as the compute job has done, then its figures drawn with every nested
// solve they make; and the whole figures entry for it (the model's figures, then the generic
// ones) as the desktop asks for it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/request.hpp"
#include "core/solve.hpp"
#include "core/solve_context.hpp"
#include "figures/entry.hpp"
#include "lib.hpp"
#include "model_figures/capability_figures.hpp"
#include "structured_example.hpp"

namespace {

using namespace quorin;

void model_figures(benchmark::State& state, std::string key, std::vector<InputEntry> inputs) {
    const Engine& engine = bayes::model_engine();
    const Answer answer = solve(engine, key, inputs, std::nullopt);
    std::size_t figures = 0, solves = 0;
    for (auto _ : state) {
        SolveContext context(engine, key, inputs, answer, std::nullopt);
        auto drawn = bayes::capability_figures(context);
        figures = drawn.size();
        solves = context.solves;
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["figures"] = static_cast<double>(figures);
    state.counters["solves"] = static_cast<double>(solves);
}

void figures_entry(benchmark::State& state, std::string request) {
    const Engine& engine = bayes::model_engine();
    std::size_t length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        solve_json(engine, request);
        state.ResumeTiming();
        const std::string listed = figures_json(engine, request);
        length = listed.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["bytes"] = static_cast<double>(length);
}

}  // namespace

int main(int argc, char** argv) {
    const Engine& engine = bayes::model_engine();
    for (const std::string_view key : bayes::own_figure_keys()) {
        for (const Capability& c : engine.procedures) {
            if (c.key != key) continue;
            auto request = bayes::structured_example_request(c.structured_example);
            if (!request) continue;
            std::vector<InputEntry> inputs;
            const JsonValue parsed = json_parse(*request).value;
            if (const JsonValue* in = parsed.find("inputs"); in && in->is_object())
                for (const auto& [name, value] : in->members())
                    inputs.push_back(InputEntry{name, input_value_from_json(value)});
            benchmark::RegisterBenchmark(("BM_ModelFigures/" + c.key).c_str(), model_figures, c.key, inputs)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_FiguresEntry/" + c.key).c_str(), figures_entry, *request)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
