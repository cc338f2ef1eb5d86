// One JSON solve of each capability of the built-in model on its structured example, as a
// user waits for it: parse, read the inputs, run the procedure twice (answer and residual
// check), write the answer. The benchmarks are registered from the pack at start-up, one
// per capability id, so a new capability is timed without a hand-written entry; one whose
// procedure is still a placeholder or whose example cannot be read reports why it skipped.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "core/request.hpp"
#include "lib.hpp"
#include "structured_example.hpp"

namespace {

void solve_example(benchmark::State& state, std::optional<std::string> request, std::string skipped) {
    if (!request) {
        state.SkipWithError(skipped.c_str());
        return;
    }
    const quorin::Engine& engine = bayes::model_engine();
    const std::string probe = quorin::solve_json(engine, *request);
    if (!probe.starts_with(R"({"outcome":"SOLVED")")) {
        state.SkipWithError(probe.c_str());
        return;
    }
    for (auto _ : state) {
        std::string out = quorin::solve_json(engine, *request);
        benchmark::DoNotOptimize(out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const quorin::Capability& c : bayes::model_engine().procedures) {
        const bayes::CapabilityRow* row = bayes::find_capability_row(c.key);
        std::optional<std::string> request;
        std::string skipped;
        if (!row || !bayes::procedure_written(*row)) {
            skipped = "the procedure is still a placeholder";
        } else if (auto r = bayes::structured_example_request(c.structured_example)) {
            request = std::string(*r);
        } else {
            skipped = "the structured example cannot be read into a request";
        }
        benchmark::RegisterBenchmark(("BM_Solve/" + c.key).c_str(), solve_example, request, skipped)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
