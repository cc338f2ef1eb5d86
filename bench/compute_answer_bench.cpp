// What the window waits for after an input changes: the compute driver on one worked example
// (request, JSON solve, rows labelled from the model document, explanation filled).
#include <benchmark/benchmark.h>

#include <string>

#include "app/compute.hpp"

namespace {

void BM_ComputeAnswer(benchmark::State& state, const char* capability) {
    const std::optional<kalvor::CapabilityForm> form = kalvor::open_capability_record(capability);
    if (!form) {
        state.SkipWithError("no such capability");
        return;
    }
    const bayes::ModelDescriptor& descriptor = bayes::builtin_models().front();
    for (auto _ : state) {
        auto result = kalvor::compute_answer(descriptor, *form);
        if (!result.first.solved) state.SkipWithError("not solved");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(BM_ComputeAnswer, rule_of_succession, "rule_of_succession")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComputeAnswer, beta_binomial_posterior, "beta_binomial_posterior")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComputeAnswer, beta_hdi, "beta_hdi")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
