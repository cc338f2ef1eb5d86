// One JSON solve of each capability of the built-in model on its structured example, as a
// user waits for it: parse, read the inputs, run the procedure twice (answer and residual
// check), write the answer. Capabilities whose procedure is still a placeholder are left
// out; each capability registers as it lands.
#include <benchmark/benchmark.h>

#include <string>

#include "lib.hpp"
#include "core/request.hpp"
#include "structured_example.hpp"

namespace {

void solve_example(benchmark::State& state, std::string request) {
    const quorin::Engine& engine = bayes::model_engine();
    const std::string probe = quorin::solve_json(engine, request);
    if (!probe.starts_with(R"({"outcome":"SOLVED")")) state.SkipWithError(probe.c_str());
    for (auto _ : state) {
        std::string out = quorin::solve_json(engine, request);
        benchmark::DoNotOptimize(out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const quorin::Capability& c : bayes::model_engine().procedures) {
        const bayes::CapabilityRow* row = bayes::find_capability_row(c.key);
        if (!row || !bayes::procedure_written(*row)) continue;
        auto request = bayes::structured_example_request(c.structured_example);
        if (!request) continue;
        benchmark::RegisterBenchmark(("BM_Solve/" + c.key).c_str(), solve_example, *request)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
