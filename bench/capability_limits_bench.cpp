// Every list and matrix capability of the built-in model solved at the size limits its inputs
// declare in the model pack: the time of one request (each must stay well under a second) and
// the answer's outcome as the label.
#include <benchmark/benchmark.h>

#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "core/engine.hpp"
#include "core/request.hpp"
#include "lib.hpp"

namespace {

// Writes a JSON array by calling x with each index from 0 to n - 1. When n is 0, x is not called
// and the text is "[]".
std::string list(std::size_t n, const std::function<double(std::size_t)>& x) {
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ',';
        char buf[32];
        // to_chars writes the shortest text that reads back as the same double and adds no
        // terminator, so the end of the append comes from ptr. That form needs at most 24
        // characters, which is why 32 bytes suffice and the error code is not read.
        out.append(buf, std::to_chars(buf, buf + sizeof buf, x(i)).ptr);
    }
    return out + "]";
}

// Nests list once per row, giving text such as [[0,3],[7,10]]. The inner lambda may capture i and
// x by reference because list finishes with it before returning.
std::string matrix(std::size_t rows, std::size_t columns, const std::function<double(std::size_t, std::size_t)>& x) {
    std::string out = "[";
    for (std::size_t i = 0; i < rows; ++i) {
        if (i) out += ',';
        out += list(columns, [&](std::size_t j) { return x(i, j); });
    }
    return out + "]";
}

// The limit the pack declares for an input: max_length of a list, max_rows of a matrix.
std::size_t limit_of(std::string_view key, std::string_view symbol) {
    // Finds the capability by key, then the input by symbol. max_length is taken first and
    // max_rows only when no length is declared; for square matrices the caller uses that one
    // number for the columns too.
    for (const quorin::Capability& c : bayes::model_engine().procedures) {
        if (c.key != key) continue;
        for (const quorin::InputDecl& d : c.inputs)
            if (d.symbol == symbol)
                return static_cast<std::size_t>(d.max_length ? *d.max_length : d.max_rows.value_or(0));
    }
    // Reached when no capability and input match the two names. The case is then built with n = 0,
    // so its sized lists come out empty.
    return 0;
}

// One request recipe. key and sized must match the model's spelling exactly, since limit_of
// compares them as text. inputs returns the members of the JSON inputs object without the
// surrounding braces, which BM_AtTheLimits adds.
struct Case {
    const char* key;
    const char* sized;  // the input whose limit sets n
    std::function<std::string(std::size_t)> inputs;
};

// Equal probabilities that sum to 1 up to rounding, such as 0.25 for n = 4. The callers evaluate
// it inside the element lambda, so it never divides by zero for an empty list.
double uniform(std::size_t n) { return 1.0 / static_cast<double>(n); }
// Cycles through 1.0, 1.1 and so on up to 1.6, then repeats. The values stay positive, which the
// log utility case depends on.
double varied(std::size_t i) { return 1.0 + static_cast<double>(i % 7) / 10.0; }
// Cycles through 0 to 4. Whole doubles are printed without a decimal point, so the request carries
// them as JSON integers.
double count(std::size_t i) { return static_cast<double>(i % 5); }

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. An entry's position is its benchmark argument: adding or removing one means changing
// the DenseRange bounds below.
const std::vector<Case>& cases() {
    static const std::vector<Case> kCases = {
        {"certainty_equivalent_exponential_utility", "outcomes",
         [](std::size_t n) {
             // The inner lambda captures n because list passes it an index, not the size. A risk
             // tolerance of 500 against outcomes up to 1.6 keeps the exponents small.
             return "\"outcomes\":" + list(n, varied) +
                    ",\"probabilities\":" + list(n, [n](std::size_t) { return uniform(n); }) +
                    ",\"risk_tolerance\":500";
         }},
        {"certainty_equivalent_log_utility", "outcomes",
         [](std::size_t n) {
             return "\"outcomes\":" + list(n, varied) +
                    ",\"probabilities\":" + list(n, [n](std::size_t) { return uniform(n); });
         }},
        {"control_variate_estimate", "y",
         [](std::size_t n) {
             // The i % 3 term stops c from being an exact multiple of y, so the two are correlated
             // but not perfectly. For i = 1, y is 1.1 and c is 1.21 + 1 = 2.21.
             return "\"y\":" + list(n, varied) +
                    ",\"c\":" + list(n, [](std::size_t i) { return varied(i) * 1.1 + static_cast<double>(i % 3); }) +
                    ",\"control_mean\":1.3";
         }},
        {"dirichlet_multinomial_evidence", "alpha",
         [](std::size_t n) {
             return "\"alpha\":" + list(n, [](std::size_t) { return 1.0; }) + ",\"counts\":" + list(n, count);
         }},
        {"dirichlet_multinomial_posterior", "alpha",
         [](std::size_t n) {
             return "\"alpha\":" + list(n, [](std::size_t) { return 1.0; }) + ",\"counts\":" + list(n, count);
         }},
        {"discrete_bayes_posterior", "priors",
         [](std::size_t n) {
             // Equal likelihoods leave the posterior equal to the prior, 1/n for each hypothesis.
             return "\"priors\":" + list(n, [n](std::size_t) { return uniform(n); }) +
                    ",\"likelihoods\":" + list(n, [](std::size_t) { return 0.5; });
         }},
        {"gamma_exponential_posterior", "times",
         [](std::size_t n) { return "\"shape\":2,\"rate\":1,\"times\":" + list(n, varied); }},
        {"gamma_poisson_credible_interval", "counts",
         [](std::size_t n) { return "\"shape\":1,\"rate\":1,\"level\":0.9,\"counts\":" + list(n, count); }},
        {"gamma_poisson_posterior", "counts",
         [](std::size_t n) { return "\"shape\":2,\"rate\":1,\"counts\":" + list(n, count); }},
        {"importance_sampling_estimate", "values",
         [](std::size_t n) {
             // Each importance weight is 0.5/0.25 = 2, so no single sample dominates.
             return "\"values\":" + list(n, varied) +
                    ",\"target_density\":" + list(n, [](std::size_t) { return 0.5; }) +
                    ",\"proposal_density\":" + list(n, [](std::size_t) { return 0.25; });
         }},
        {"inverse_variance_weighted_mean", "values",
         [](std::size_t n) {
             return "\"values\":" + list(n, varied) + ",\"uncertainties\":" + list(n, [](std::size_t) { return 0.1; });
         }},
        {"map_gamma_poisson", "counts",
         [](std::size_t n) { return "\"shape\":2,\"rate\":1,\"counts\":" + list(n, count); }},
        {"monte_carlo_integration", "values",
         [](std::size_t n) { return "\"lower\":0,\"upper\":2,\"values\":" + list(n, varied); }},
        {"normal_inverse_gamma_posterior", "data",
         [](std::size_t n) { return "\"mu0\":0,\"kappa0\":1,\"alpha0\":2,\"beta0\":2,\"data\":" + list(n, varied); }},
        {"normal_normal_posterior", "data",
         [](std::size_t n) { return "\"prior_mean\":0,\"prior_sd\":1,\"sigma\":1,\"data\":" + list(n, varied); }},
        {"posterior_model_probabilities", "log_evidences",
         [](std::size_t n) {
             // Repeats 0, -1, -2, -3, -4. Negating zero gives a negative zero, written as "-0",
             // which is still a valid JSON number.
             return "\"log_evidences\":" + list(n, [](std::size_t i) { return -static_cast<double>(i % 5); });
         }},
        {"sobol_indices_g_function", "a",
         [](std::size_t n) { return "\"a\":" + list(n, [](std::size_t) { return 1e6; }); }},
        {"sobol_indices_linear_model", "coefficients",
         [](std::size_t n) {
             return "\"coefficients\":" + list(n, varied) + ",\"sds\":" + list(n, [](std::size_t) { return 1.0; });
         }},
        {"stratified_sampling_estimate", "weights",
         [](std::size_t n) {
             return "\"weights\":" + list(n, [n](std::size_t) { return uniform(n); }) +
                    ",\"means\":" + list(n, varied) + ",\"sds\":" + list(n, [](std::size_t) { return 1.0; }) +
                    ",\"sizes\":" + list(n, [](std::size_t) { return 10.0; });
         }},
        {"total_probability", "priors",
         [](std::size_t n) {
             return "\"priors\":" + list(n, [n](std::size_t) { return uniform(n); }) +
                    ",\"conditionals\":" + list(n, [](std::size_t) { return 0.5; });
         }},
        {"uncertainty_power_law", "values",
         [](std::size_t n) {
             // The result is a product of n powers, so the values sit close to 1: a thousand
             // factors of 1.0001 give about 1.105, while a thousand of 1.3 would pass 1e113.
             return "\"coefficient\":0.5,\"values\":" + list(n, [](std::size_t) { return 1.0001; }) +
                    ",\"exponents\":" + list(n, [](std::size_t) { return 1.0; }) +
                    ",\"uncertainties\":" + list(n, [](std::size_t) { return 0.01; });
         }},
        {"uncertainty_sum", "values",
         [](std::size_t n) {
             return "\"values\":" + list(n, varied) + ",\"uncertainties\":" + list(n, [](std::size_t) { return 0.1; }) +
                    ",\"coefficients\":" + list(n, [](std::size_t) { return 1.0; });
         }},
        {"welch_satterthwaite_expanded_uncertainty", "uncertainties",
         [](std::size_t n) {
             // With equal components the Welch-Satterthwaite formula gives 10n effective degrees
             // of freedom, and the combined uncertainty is 0.1 times the square root of n.
             return "\"level\":0.95,\"uncertainties\":" + list(n, [](std::size_t) { return 0.1; }) +
                    ",\"dof\":" + list(n, [](std::size_t) { return 10.0; });
         }},
        {"bayes_action_minimum_expected_loss", "losses",
         [](std::size_t n) {
             // A repeatable pattern of whole numbers from 0 to 10 that needs no random source. Row
             // 0 starts 0, 3, 6, 9, 1 and row 1 starts 7, 10, 2, 5, 8, so neighbouring actions
             // differ.
             return "\"losses\":" +
                    matrix(n, n,
                           [](std::size_t i, std::size_t j) { return static_cast<double>((i * 7 + j * 3) % 11); }) +
                    ",\"probabilities\":" + list(n, [n](std::size_t) { return uniform(n); });
         }},
        {"break_even_probability", "payoffs",
         [](std::size_t n) {
             // The row count is fixed at two, the pair of actions being compared, and n sets the
             // number of columns.
             return "\"payoffs\":" + matrix(2, n, [](std::size_t i, std::size_t j) {
                        return static_cast<double>((i * 7 + j * 3) % 11);
                    });
         }},
        {"covariance_propagation_linear", "matrix",
         [](std::size_t n) {
             // The identity is symmetric and positive definite at any size, so it is a valid
             // covariance, and the propagated result is the matrix times its own transpose.
             return "\"matrix\":" +
                    matrix(n, n,
                           [](std::size_t i, std::size_t j) { return static_cast<double>((i * 7 + j * 3) % 11); }) +
                    ",\"covariance\":" + matrix(n, n, [](std::size_t i, std::size_t j) { return i == j ? 1.0 : 0.0; });
         }},
        {"decision_criteria_under_uncertainty", "payoffs",
         [](std::size_t n) {
             // This criterion works from the payoffs alone, so the request carries no
             // probabilities.
             return "\"payoffs\":" +
                    matrix(n, n,
                           [](std::size_t i, std::size_t j) { return static_cast<double>((i * 7 + j * 3) % 11); }) +
                    ",\"criterion\":\"minimax regret\"";
         }},
        {"expected_value_decision", "payoffs",
         [](std::size_t n) {
             return "\"payoffs\":" +
                    matrix(n, n,
                           [](std::size_t i, std::size_t j) { return static_cast<double>((i * 7 + j * 3) % 11); }) +
                    ",\"probabilities\":" + list(n, [n](std::size_t) { return uniform(n); });
         }},
        {"expected_value_of_perfect_information", "payoffs",
         [](std::size_t n) {
             return "\"payoffs\":" +
                    matrix(n, n,
                           [](std::size_t i, std::size_t j) { return static_cast<double>((i * 7 + j * 3) % 11); }) +
                    ",\"probabilities\":" + list(n, [n](std::size_t) { return uniform(n); });
         }},
        {"expected_value_of_sample_information", "payoffs",
         [](std::size_t n) {
             // Each likelihood is 1/n, so rows and columns alike sum to 1. The signal then says
             // nothing about the state and the posterior equals the prior, but the full n by n
             // tables must still be read.
             return "\"payoffs\":" +
                    matrix(n, n,
                           [](std::size_t i, std::size_t j) { return static_cast<double>((i * 7 + j * 3) % 11); }) +
                    ",\"priors\":" + list(n, [n](std::size_t) { return uniform(n); }) +
                    ",\"likelihoods\":" + matrix(n, n, [n](std::size_t, std::size_t) { return uniform(n); });
         }},
        {"morris_elementary_effects", "outputs",
         [](std::size_t n) {
             return "\"delta\":0.5,\"outputs\":" + matrix(n, n, [](std::size_t i, std::size_t j) {
                        return static_cast<double>((i * 7 + j * 3) % 11);
                    });
         }},
        {"uncertainty_linear_correlated", "correlation",
         [](std::size_t n) {
             // An identity correlation reduces this to the uncorrelated case: the combined
             // uncertainty is 0.1 times the square root of n, or 1 for n = 100.
             return "\"values\":" + list(n, [](std::size_t) { return 1.0; }) +
                    ",\"uncertainties\":" + list(n, [](std::size_t) { return 0.1; }) +
                    ",\"coefficients\":" + list(n, [](std::size_t) { return 1.0; }) +
                    ",\"correlation\":" + matrix(n, n, [](std::size_t i, std::size_t j) { return i == j ? 1.0 : 0.0; });
         }},
    };
    return kCases;
}

// The benchmark argument picks a case, limit_of supplies its size, and the request text is built
// once before timing. The timed part therefore covers solve_json from request text to answer text,
// without the cost of writing the lists.
void BM_AtTheLimits(benchmark::State& state) {
    const Case& c = cases()[static_cast<std::size_t>(state.range(0))];
    const std::size_t n = limit_of(c.key, c.sized);
    // Produces {"key":"...","inputs":{...}}. The raw strings avoid escaped quotes, and the final
    // two braces close inputs and then the request.
    const std::string request = std::string(R"({"key":")") + c.key + R"(","inputs":{)" + c.inputs(n) + "}}";
    // Solved once outside the timed loop to obtain the label, so the timed pass is at least the
    // second solve of the same request.
    const std::string answer = quorin::solve_json(bayes::model_engine(), request);
    // Keeps the answer's text up to its value member, at most 100 characters. If there is no such
    // member, find returns npos, the largest size_t, and min settles on 100.
    state.SetLabel(std::string(c.key) + " n=" + std::to_string(n) + " " +
                   answer.substr(0, std::min<std::size_t>(answer.find(",\"value\""), 100)));
    for (auto _ : state) {
        std::string out = quorin::solve_json(bayes::model_engine(), request);
        benchmark::DoNotOptimize(out);
    }
}
// DenseRange includes both ends, so 0 to 31 covers the 32 entries of cases(); a higher argument
// would index past the vector. Iterations(1) makes the reported time that of a single request.
BENCHMARK(BM_AtTheLimits)->DenseRange(0, 31)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
