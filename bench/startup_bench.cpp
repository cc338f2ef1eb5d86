// What a one-answer process pays before its first answer: reading the pack into an Engine, and
// the first solve on a fresh engine.
#include <benchmark/benchmark.h>

#include "base/json.hpp"
#include "core/pack.hpp"
#include "lib.hpp"

namespace {

void BM_PackJsonParse(benchmark::State& state) {
    const std::string_view text = bayes::model_pack_json();
    for (auto _ : state) {
        auto v = quorin::json_parse(text);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_PackJsonParse)->Unit(benchmark::kMillisecond);

void BM_EngineBuild(benchmark::State& state) {
    const std::string_view text = bayes::model_pack_json();
    for (auto _ : state) {
        auto engine = bayes::init_engine_from(text);
        benchmark::DoNotOptimize(engine);
    }
}
BENCHMARK(BM_EngineBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
