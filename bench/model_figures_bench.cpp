// What the model's own figures cost: each capability's worked example, solved once
// outside the timing as the compute job has done, then its figures drawn with every nested
// solve they make; and the whole figures entry for it (the model's figures, then the generic
// ones) as the desktop asks for it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/request.hpp"
#include "core/solve.hpp"
#include "core/solve_context.hpp"
#include "figures/entry.hpp"
#include "lib.hpp"
#include "model_figures/capability_figures.hpp"
#include "structured_example.hpp"

namespace {

using namespace quorin;

const char* const kOwnFigures[] = {
    "ab_test_probability_beta",
    "bayes_factor_binomial_simple",
    "bayes_factor_point_null_binomial",
    "beta_binomial_credible_interval",
    "beta_binomial_evidence",
    "beta_binomial_posterior",
    "beta_binomial_predictive",
    "beta_credible_interval",
    "beta_hdi",
    "beta_posterior_tail_probability",
    "beta_prior_from_mean_sd",
    "gamma_credible_interval",
    "gamma_exponential_posterior",
    "gamma_hdi",
    "gamma_poisson_credible_interval",
    "gamma_poisson_posterior",
    "gamma_poisson_predictive",
    "gauss_hermite_rule",
    "inverse_variance_weighted_mean",
    "jeffreys_interval",
    "kl_divergence_beta",
    "kl_divergence_normal",
    "laplace_approximation_beta",
    "map_beta_binomial",
    "map_gamma_poisson",
    "normal_inverse_gamma_posterior",
    "normal_normal_posterior",
    "normal_posterior_predictive",
    "probability_rate_greater_gamma",
    "sequential_test_posterior",
    "stratified_sampling_estimate",
    "uncertainty_sum",
    "bayes_theorem",
    "discrete_bayes_posterior",
    "total_probability",
    "bayes_action_minimum_expected_loss",
    "break_even_probability",
    "certainty_equivalent_exponential_utility",
    "certainty_equivalent_log_utility",
    "decision_criteria_under_uncertainty",
    "expected_value_decision",
    "expected_value_of_perfect_information",
    "expected_value_of_sample_information",
    "covariance_propagation_linear",

    "diagnostic_test_predictive_values",
    "likelihood_ratios",
    "posterior_model_probabilities",
    "posterior_from_likelihood_ratio",
    "posterior_from_bayes_factor",
    "dirichlet_multinomial_evidence",
    "dirichlet_multinomial_posterior",
    "normal_normal_summary",
    "lognormal_propagation",
    "uncertainty_product_correlated",
    "product_of_normals_exact_moments",
    "welch_satterthwaite_expanded_uncertainty",
    "polynomial_of_normal_moments",
    "monte_carlo_integration",

    "control_variate_estimate",
    "halton_point",
    "importance_sampling_estimate",
    "morris_elementary_effects",
    "sobol_indices_g_function",
    "sobol_indices_interaction_model",
    "sobol_indices_ishigami",
    "sobol_indices_linear_model",
    "uncertainty_function",
    "uncertainty_power",
    "uncertainty_power_law",
    "uncertainty_product_quotient",
};

void model_figures(benchmark::State& state, std::string key, std::vector<InputEntry> inputs) {
    const Engine& engine = bayes::model_engine();
    const Answer answer = solve(engine, key, inputs, std::nullopt);
    std::size_t figures = 0, solves = 0;
    for (auto _ : state) {
        SolveContext context(engine, key, inputs, answer, std::nullopt);
        auto drawn = bayes::capability_figures(context);
        figures = drawn.size();
        solves = context.solves;
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["figures"] = static_cast<double>(figures);
    state.counters["solves"] = static_cast<double>(solves);
}

void figures_entry(benchmark::State& state, std::string request) {
    const Engine& engine = bayes::model_engine();
    std::size_t length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        solve_json(engine, request);
        state.ResumeTiming();
        const std::string listed = figures_json(engine, request);
        length = listed.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["bytes"] = static_cast<double>(length);
}

}  // namespace

int main(int argc, char** argv) {
    const Engine& engine = bayes::model_engine();
    for (const char* key : kOwnFigures) {
        for (const Capability& c : engine.procedures) {
            if (c.key != key) continue;
            auto request = bayes::structured_example_request(c.structured_example);
            if (!request) continue;
            std::vector<InputEntry> inputs;
            const JsonValue parsed = json_parse(*request).value;
            if (const JsonValue* in = parsed.find("inputs"); in && in->is_object())
                for (const auto& [name, value] : in->members())
                    inputs.push_back(InputEntry{name, input_value_from_json(value)});
            benchmark::RegisterBenchmark(("BM_ModelFigures/" + c.key).c_str(), model_figures, c.key, inputs)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_FiguresEntry/" + c.key).c_str(), figures_entry, *request)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
