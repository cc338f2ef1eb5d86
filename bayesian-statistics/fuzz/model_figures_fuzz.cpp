// libFuzzer target: any inputs given to a capability with figures of the model's own. The
// first byte picks the capability, the rest is the inputs object. A solved request gets a list
// of figures within the 400 nested solves, each a well-formed SVG document showing no
// non-finite number.
#include <libxml/parser.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "core/solve.hpp"
#include "core/solve_context.hpp"
#include "lib.hpp"
#include "model_figures/capability_figures.hpp"

namespace {

const char* const kIds[] = {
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
    // The second table, after the first so that the stored seeds keep their capability.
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

bool non_finite_word(const std::string& text) {
    for (const char* word : {"nan", "NaN", "inf"})
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const bool before = at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1]));
            const bool after = at + 3 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 3]));
            if (!before && !after) return true;
        }
    return false;
}

bool well_formed(const std::string& svg) {
    xmlDocPtr doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "figure.svg", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return false;
    xmlFreeDoc(doc);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const quorin::Engine& engine = bayes::model_engine();
    const char* key = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const quorin::JsonParsed parsed = quorin::json_parse(text);
    if (!parsed || !parsed.value.is_object()) return 0;
    std::vector<quorin::InputEntry> inputs;
    for (const auto& [name, value] : parsed.value.members())
        inputs.push_back(quorin::InputEntry{name, quorin::input_value_from_json(value)});
    const quorin::Answer answer = quorin::solve(engine, key, inputs, std::nullopt);
    if (answer.outcome != quorin::outcome::kSolved) return 0;
    quorin::SolveContext context(engine, key, inputs, answer, std::nullopt);
    for (const quorin::Figure& f : bayes::capability_figures(context)) {
        if (!well_formed(f.svg) || non_finite_word(f.svg) || non_finite_word(f.caption)) std::abort();
    }
    if (context.solves > quorin::kFigureSolveCap) std::abort();
    return 0;
}
