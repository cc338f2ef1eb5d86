// Question reading and search over the built-in model: what a person waits for after typing.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "ask/ask.hpp"
#include "ask/index.hpp"
#include "ask/search.hpp"
#include "core/engine.hpp"
#include "core/pack.hpp"
#include "lib.hpp"

namespace {

// Hands out a reference to the engine that bayes::model_engine() owns, and callers bind it with
// const auto&, so no engine is copied.
const quorin::Engine& model() { return bayes::model_engine(); }

// Calls build_capability_index directly, not capability_index_for, so a full build is paid on each
// pass of the loop. DoNotOptimize keeps the compiler from dropping a result that is otherwise
// unused.
void BM_BuildIndex(benchmark::State& state) {
    const auto& e = model();
    for (auto _ : state) {
        auto ix = quorin::build_capability_index(e);
        benchmark::DoNotOptimize(ix);
    }
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state, const char* query) {
    const auto& e = model();
    // Fetched before the loop so the timing covers search_index alone. ix is dereferenced on each
    // pass and has to stay in scope until the loop ends.
    auto ix = quorin::capability_index_for(e);
    for (auto _ : state) {
        // The limit of 20 is the same for all three queries, so their times differ by the query
        // text and what it matches.
        auto out = quorin::search_index(*ix, query, 20);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK_CAPTURE(BM_Search, one_word, "posterior")->Unit(benchmark::kMicrosecond);
// The text stops inside its third word, as a search box would send it between keystrokes.
BENCHMARK_CAPTURE(BM_Search, typing, "beta credible int")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, long_text,
                  "what is the posterior probability of a hypothesis given a bayes factor and a prior probability")
    ->Unit(benchmark::kMicrosecond);

void BM_AskQuestion(benchmark::State& state, const char* question) {
    const auto& e = model();
    // The returned index is dropped because the call is made for its effect: without it, the first
    // timed question could carry the cost of the build.
    quorin::capability_index_for(e);  // built once, as in the program
    for (auto _ : state) {
        auto reply = quorin::ask_question(e, question);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK_CAPTURE(BM_AskQuestion, documented_form,
                  "Beta-binomial posterior with alpha = 4, beta = 3, successes = 12, trials = 20.")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AskQuestion, long_vector_form,
                  "Posterior over discrete hypotheses with priors [0.1, 0.2, 0.7] and likelihoods [0.3, 0.5, 0.9]?")
    ->Unit(benchmark::kMicrosecond);
// Holds no numbers at all, so there are no values to place in any capability's inputs.
BENCHMARK_CAPTURE(BM_AskQuestion, no_form, "What is the chance that the coin is biased after many heads?")
    ->Unit(benchmark::kMicrosecond);
// Word reading: no documented form matches, so the best capabilities are each read by value placement.
BENCHMARK_CAPTURE(BM_AskQuestion, word_reading_solved,
                  "With prior alpha = 2 and beta = 3, I saw 7 successes in 10 trials. What is the posterior mean?")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(
    BM_AskQuestion, word_reading_lists,
    "With a Dirichlet prior alpha [1, 1, 1] and observed counts [10, 5, 3], what are the posterior means?")
    ->Unit(benchmark::kMicrosecond);
// Lists named through an aside, an apposition, a partition and a clause after them: every word next to
// each list is read and judged.
BENCHMARK_CAPTURE(BM_AskQuestion, word_reading_named_lists,
                  "Profits (rows: actions, columns: states) [[40, 15], [25, 30]] (net of fees), and what each state "
                  "is worth, by action, is unknown; state probabilities [0.4, 0.6] are what the forecast gives us. "
                  "Which action has the best expected value?")
    ->Unit(benchmark::kMicrosecond);
// Eight numbers in one sentence (0.01, 0.95, 0.9, 2, 1, 0.5, 4 and 3), each with its own nearby
// words to weigh.
BENCHMARK_CAPTURE(BM_AskQuestion, word_reading_long,
                  "A disease has prevalence 0.01 and the test has sensitivity 0.95 and specificity 0.9, and after "
                  "2 positive results and 1 negative result with a prior of 0.5 and a likelihood ratio of 4 and "
                  "a Bayes factor of 3, what is the positive predictive value of the test for the patient?")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
