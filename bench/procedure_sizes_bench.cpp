// One solve of each decision, Monte Carlo, sampling, quadrature and divergence worked
// example, as the runner does it: the entry on the argument dict, then once more for the
// residual check. Gauss-Hermite also at its largest rule, n = 40.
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

V matrix(std::initializer_list<std::initializer_list<double>> rows) {
  std::vector<V> out;
  for (auto row : rows) out.push_back(floats(row));
  return V::list(std::move(out));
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

#define CASE(label, entry, ...)                                                                   \
  void BM_entry_##label(benchmark::State& state) { run_twice(state, bayes::entry, Args{__VA_ARGS__}); } \
  BENCHMARK(BM_entry_##label)->Unit(benchmark::kMicrosecond)

CASE(expected_value_decision, expected_value_decision, {"payoffs", matrix({{100, -20}, {40, 30}})}, {"probabilities", floats({0.4, 0.6})});
CASE(bayes_action_minimum_expected_loss, bayes_action_minimum_expected_loss, {"losses", matrix({{0, 10}, {5, 0}})}, {"probabilities", floats({0.3, 0.7})});
CASE(expected_value_of_perfect_information, expected_value_of_perfect_information, {"payoffs", matrix({{100, -20}, {40, 30}})}, {"probabilities", floats({0.4, 0.6})});
CASE(decision_criteria_under_uncertainty, decision_criteria_under_uncertainty, {"payoffs", matrix({{100, -20}, {40, 30}, {60, 10}})}, {"criterion", V::str("maximin")});
CASE(treatment_threshold, treatment_threshold, {"loss_fp", V(1.0)}, {"loss_fn", V(9.0)}, {"probability", V(0.15)});
CASE(break_even_probability, break_even_probability, {"payoffs", matrix({{100, -20}, {40, 30}})});
CASE(expected_value_of_sample_information, expected_value_of_sample_information, {"payoffs", matrix({{100, -20}, {40, 30}})}, {"priors", floats({0.4, 0.6})}, {"likelihoods", matrix({{0.8, 0.3}, {0.2, 0.7}})});
CASE(certainty_equivalent_log_utility, certainty_equivalent_log_utility, {"outcomes", floats({100, 400})}, {"probabilities", floats({0.5, 0.5})});
CASE(certainty_equivalent_exponential_utility, certainty_equivalent_exponential_utility, {"outcomes", floats({1000, 0})}, {"probabilities", floats({0.5, 0.5})}, {"risk_tolerance", V(500.0)});
CASE(monte_carlo_integration, monte_carlo_integration, {"values", floats({1, 3})}, {"lower", V(0.0)}, {"upper", V(2.0)});
CASE(monte_carlo_sample_size, monte_carlo_sample_size, {"sigma", V(10.0)}, {"half_width", V(0.5)}, {"level", V(0.95)});
CASE(importance_sampling_estimate, importance_sampling_estimate, {"values", floats({0, 1})}, {"target_density", floats({0.5, 0.5})}, {"proposal_density", floats({0.25, 0.75})});
CASE(control_variate_estimate, control_variate_estimate, {"y", floats({1, 2, 3})}, {"c", floats({1, 2, 3})}, {"control_mean", V(2.5)});
CASE(gauss_hermite_rule, gauss_hermite_rule, {"n", V(2)});
CASE(gauss_hermite_rule_40, gauss_hermite_rule, {"n", V(40)});
CASE(halton_point, halton_point, {"index", V(5)}, {"dimension", V(3)});
CASE(halton_point_largest, halton_point, {"index", V(10000000)}, {"dimension", V(20)});
CASE(stratified_sampling_estimate, stratified_sampling_estimate, {"weights", floats({0.6, 0.4})}, {"means", floats({10, 20})}, {"sds", floats({2, 5})}, {"sizes", floats({30, 20})});
CASE(kl_divergence_normal, kl_divergence_normal, {"mean1", V(0.0)}, {"sd1", V(1.0)}, {"mean2", V(1.0)}, {"sd2", V(1.0)});
CASE(kl_divergence_beta, kl_divergence_beta, {"alpha1", V(2.0)}, {"beta1", V(1.0)}, {"alpha2", V(1.0)}, {"beta2", V(1.0)});

}  // namespace

BENCHMARK_MAIN();
