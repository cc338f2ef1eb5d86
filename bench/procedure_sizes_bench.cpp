// The procedures at their largest inputs, beyond the worked examples that model_solve_bench
// times: Gauss-Hermite at its largest rule (n = 40) and a Halton point at a large index and
// dimension, each run twice as the runner does for the residual check.
#include <benchmark/benchmark.h>

#include <string_view>
#include <utility>
#include <vector>

#include "procedures/procedures.hpp"

namespace {

using bayes::V;
using Entry = quorin::PyResult (*)(quorin::PyValue);
using Args = std::vector<std::pair<std::string_view, V>>;

void run_twice(benchmark::State& state, Entry entry, const Args& args) {
    for (auto _ : state) {
        quorin::PyResult first = entry(V::dict(args).py());
        quorin::PyResult second = entry(V::dict(args).py());
        if (!first.ok() || !second.ok()) state.SkipWithError("the procedure failed");
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
    }
}

#define CASE(label, entry, ...)                                                                           \
    void BM_entry_##label(benchmark::State& state) { run_twice(state, bayes::entry, Args{__VA_ARGS__}); } \
    BENCHMARK(BM_entry_##label)->Unit(benchmark::kMicrosecond)

CASE(gauss_hermite_rule_40, gauss_hermite_rule, {"n", V(40)});
CASE(halton_point_largest, halton_point, {"index", V(10000000)}, {"dimension", V(20)});

}  // namespace

BENCHMARK_MAIN();
