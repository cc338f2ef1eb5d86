// What a user waits for: one JSON solve of each inference capability's worked example,
// request text in, answer text out (parse, coercion, the procedure run twice for the
// residual check, answer JSON).
#include <benchmark/benchmark.h>

#include <string>

#include "lib.hpp"
#include "core/request.hpp"

namespace {

// Times one JSON solve for each worked example written out below and checks in every iteration
// that it solved. WORKED_EXAMPLE turns a name and a request into a small function that calls this
// loop, and registers it, so a new case needs one line. The reply is parsed again to read its
// outcome, and that parse is inside the measured time.
void solve_request(benchmark::State& state, const char* request) {
  for (auto _ : state) {
    std::string text = quorin::solve_json(bayes::model_engine(), request);
    quorin::JsonValue answer = quorin::json_parse(text).value;
    const quorin::JsonValue* outcome = answer.find("outcome");
    // A reply without an outcome counts as a failure just like one with another outcome, and the
    // null test must come first.
    if (!outcome || outcome->text() != "SOLVED") state.SkipWithError("the worked example did not solve");
    benchmark::DoNotOptimize(answer);
  }
}

// The name is pasted into the function's name, so it must be a valid identifier and unique in the
// file.
#define WORKED_EXAMPLE(name, request)                                                  \
  void BM_solve_##name(benchmark::State& state) { solve_request(state, request); } \
  BENCHMARK(BM_solve_##name)->Unit(benchmark::kMicrosecond)

// By the conjugate rule the posterior is Beta(2 + 7, 2 + 3) = Beta(9, 5), with mean 9 / 14, about
// 0.643.
WORKED_EXAMPLE(beta_binomial_posterior, R"({"key":"beta_binomial_posterior","inputs":{"alpha":"2","beta":"2","successes":"7","trials":"10"}})");
WORKED_EXAMPLE(beta_binomial_evidence, R"({"key":"beta_binomial_evidence","inputs":{"alpha":"1","beta":"1","successes":"3","trials":"12"}})");
// The same data as the first example; the mode of Beta(9, 5) is (9 - 1) / (14 - 2), about 0.667.
WORKED_EXAMPLE(map_beta_binomial, R"({"key":"map_beta_binomial","inputs":{"alpha":"2","beta":"2","successes":"7","trials":"10"}})");
WORKED_EXAMPLE(beta_binomial_predictive, R"({"key":"beta_binomial_predictive","inputs":{"alpha":"1","beta":"1","future_trials":"4","future_successes":"2"}})");
WORKED_EXAMPLE(beta_posterior_tail_probability, R"({"key":"beta_posterior_tail_probability","inputs":{"alpha":"1","beta":"1","threshold":"0.3"}})");
// Both arms have the same flat prior, so by symmetry either is the larger with probability one
// half.
WORKED_EXAMPLE(ab_test_probability_beta, R"({"key":"ab_test_probability_beta","inputs":{"alpha_a":"1","beta_a":"1","alpha_b":"1","beta_b":"1"}})");
// The rule gives (7 + 1) / (10 + 2), about 0.667.
WORKED_EXAMPLE(rule_of_succession, R"({"key":"rule_of_succession","inputs":{"successes":"7","trials":"10"}})");
WORKED_EXAMPLE(beta_credible_interval, R"({"key":"beta_credible_interval","inputs":{"alpha":"1","beta":"1","level":"0.9"}})");
// With no trials the posterior equals the prior, so this covers the case of no data.
WORKED_EXAMPLE(beta_binomial_credible_interval, R"({"key":"beta_binomial_credible_interval","inputs":{"alpha":"1","beta":"1","successes":"0","trials":"0","level":"0.9"}})");
WORKED_EXAMPLE(gamma_credible_interval, R"({"key":"gamma_credible_interval","inputs":{"shape":"1","rate":"1","level":"0.9"}})");
WORKED_EXAMPLE(gamma_poisson_credible_interval, R"({"key":"gamma_poisson_credible_interval","inputs":{"shape":"1","rate":"1","counts":"0","level":"0.9"}})");
// Beta(2, 2) is symmetric, so its shortest interval is centred on 0.5.
WORKED_EXAMPLE(beta_hdi, R"({"key":"beta_hdi","inputs":{"alpha":"2","beta":"2","level":"0.5"}})");
WORKED_EXAMPLE(gamma_hdi, R"({"key":"gamma_hdi","inputs":{"shape":"5","rate":"2","level":"0.95"}})");
WORKED_EXAMPLE(jeffreys_interval, R"({"key":"jeffreys_interval","inputs":{"successes":"7","trials":"50","level":"0.95"}})");

}  // namespace

BENCHMARK_MAIN();
