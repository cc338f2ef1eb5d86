// Cost of the math module as the procedures reach it: a function by name on a
// float value, and the aggregates on a list of floats.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/math.hpp"

namespace {

void BM_MathCallLgamma(benchmark::State& state) {
    quorin::PyValue x = quorin::py_float(7.25);
    for (auto _ : state) benchmark::DoNotOptimize(quorin::math_call("lgamma", x));
}
BENCHMARK(BM_MathCallLgamma);

void BM_MathCallIsfinite(benchmark::State& state) {
    quorin::PyValue x = quorin::py_float(7.25);
    for (auto _ : state) benchmark::DoNotOptimize(quorin::math_call("isfinite", x));
}
BENCHMARK(BM_MathCallIsfinite);

void BM_MathFsum(benchmark::State& state) {
    std::vector<double> xs;
    for (int i = 0; i < state.range(0); ++i) xs.push_back(1.0 / (i + 1) * (i % 2 ? -1 : 1));
    quorin::PyValue list = quorin::list_from_floats(xs);
    for (auto _ : state) benchmark::DoNotOptimize(quorin::math_fsum(list));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MathFsum)->Arg(1000);

void BM_MathComb(benchmark::State& state) {
    quorin::PyValue n = quorin::py_int(100000), k = quorin::py_int(50000);
    for (auto _ : state) benchmark::DoNotOptimize(quorin::math_comb(n, k));
}
BENCHMARK(BM_MathComb);

}  // namespace
BENCHMARK_MAIN();
