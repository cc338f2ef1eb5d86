// The whole "--selftest" run (every capability solved with its figures drawn, the example
// questions read), with two workers as on the CI machines. The report goes to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/self_test.hpp"

namespace {

void BM_SelfTest(benchmark::State& state) {
    kalvor::SelfTestServices services = kalvor::builtin_self_test_services({});
    services.processors = static_cast<unsigned>(state.range(0));
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) benchmark::DoNotOptimize(kalvor::run_self_test(services, sink, sink));
    std::fclose(sink);
}
BENCHMARK(BM_SelfTest)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
