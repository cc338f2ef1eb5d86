// One solve of each inference capability's worked example, as the runner does it: the
// entry on the argument dict, then once more for the residual check.
#include <benchmark/benchmark.h>

#include <string_view>
#include <utility>
#include <vector>

#include "procedures/procedures.hpp"

namespace {

using bayes::V;
using Entry = quorin::PyResult (*)(quorin::PyValue);
using Args = std::vector<std::pair<std::string_view, V>>;

V floats(std::initializer_list<double> xs) {
  std::vector<V> items;
  for (double x : xs) items.emplace_back(x);
  return V::list(std::move(items));
}

void run_twice(benchmark::State& state, Entry entry, const Args& args) {
  for (auto _ : state) {
    quorin::PyResult first = entry(V::dict(args).py());
    quorin::PyResult second = entry(V::dict(args).py());
    if (!first.ok() || !second.ok()) state.SkipWithError("the worked example failed");
    benchmark::DoNotOptimize(first);
    benchmark::DoNotOptimize(second);
  }
}

#define WORKED_EXAMPLE(name, ...)                                                         \
  void BM_entry_##name(benchmark::State& state) { run_twice(state, bayes::name, Args{__VA_ARGS__}); } \
  BENCHMARK(BM_entry_##name)->Unit(benchmark::kMicrosecond)

WORKED_EXAMPLE(beta_binomial_posterior, {"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7)}, {"trials", V(10)});
WORKED_EXAMPLE(beta_binomial_evidence, {"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(3)}, {"trials", V(12)});
WORKED_EXAMPLE(map_beta_binomial, {"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7)}, {"trials", V(10)});
WORKED_EXAMPLE(beta_binomial_predictive, {"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(4)}, {"future_successes", V(2)});
WORKED_EXAMPLE(beta_posterior_tail_probability, {"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(0.3)});
WORKED_EXAMPLE(ab_test_probability_beta, {"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1.0)}, {"beta_b", V(1.0)});
WORKED_EXAMPLE(rule_of_succession, {"successes", V(7)}, {"trials", V(10)});
WORKED_EXAMPLE(beta_credible_interval, {"alpha", V(1.0)}, {"beta", V(1.0)}, {"level", V(0.9)});
WORKED_EXAMPLE(beta_binomial_credible_interval, {"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(0)}, {"trials", V(0)}, {"level", V(0.9)});
WORKED_EXAMPLE(gamma_credible_interval, {"shape", V(1.0)}, {"rate", V(1.0)}, {"level", V(0.9)});
WORKED_EXAMPLE(gamma_poisson_credible_interval, {"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({0})}, {"level", V(0.9)});
WORKED_EXAMPLE(beta_hdi, {"alpha", V(2.0)}, {"beta", V(2.0)}, {"level", V(0.5)});
WORKED_EXAMPLE(gamma_hdi, {"shape", V(5.0)}, {"rate", V(2.0)}, {"level", V(0.95)});
WORKED_EXAMPLE(jeffreys_interval, {"successes", V(7)}, {"trials", V(50)}, {"level", V(0.95)});

}  // namespace

BENCHMARK_MAIN();
