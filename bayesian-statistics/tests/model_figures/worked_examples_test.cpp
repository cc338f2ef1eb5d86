// Every capability with figures of the model's own, through the figures entry (figures_json): its worked example draws
// its own figures first, and hostile but valid inputs never give a broken figure. Every figure is well-formed SVG
// without a non-finite number that librsvg draws.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/request.hpp"
#include "figures/entry.hpp"
#include "lib.hpp"
#include "model_figures/capability_figures.hpp"
#include "model_figures/figure_fixture.hpp"
#include "model_figures/own_figure_keys.hpp"
#include "structured_example.hpp"

namespace {

using namespace quorin;
using bayes::figure_test::rasterises;
using bayes::figure_test::well_formed_svg;

// "nan" or "inf" standing alone, as a non-finite number is written.
bool shows_non_finite_word(const std::string& text) {
    for (const char* word : {"nan", "NaN", "inf"}) {
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const bool letter_before = at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1]));
            const std::size_t end = at + 3;
            const bool letter_after = end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]));
            if (!letter_before && !letter_after) return true;
        }
    }
    return false;
}

// The figures entry for one request, as the desktop calls it after a solve. The clock is off
// so that a slow machine draws the same figures.
std::vector<Figure> figures_of(const std::string& request) {
    const Engine& engine = bayes::model_engine();
    solve_json(engine, request);
    JsonValue parsed = json_parse(request).value;
    parsed.add("clock", JsonValue::boolean(false));
    const std::string listed = figures_json(engine, json_write(parsed));
    const JsonParsed list = json_parse(listed);
    EXPECT_TRUE(list && list.value.is_array()) << listed.substr(0, 200);
    std::vector<Figure> figures;
    if (!list || !list.value.is_array()) return figures;
    for (const JsonValue& item : list.value.items()) {
        auto text = [&](const char* name) {
            const JsonValue* v = item.find(name);
            EXPECT_TRUE(v && v->is_string()) << name;
            return v && v->is_string() ? v->text() : std::string();
        };
        figures.push_back(Figure{text("slug"), text("kind"), text("title"), text("svg"), text("caption")});
    }
    return figures;
}

void expect_sound(const std::vector<Figure>& figures, const std::string& name) {
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        SCOPED_TRACE(f.slug);
        EXPECT_TRUE(well_formed_svg(f.svg));
        EXPECT_FALSE(shows_non_finite_word(f.svg));
        EXPECT_FALSE(shows_non_finite_word(f.caption)) << f.caption;
        EXPECT_FALSE(shows_non_finite_word(f.title));
        EXPECT_TRUE(rasterises(f.svg));
        bayes::figure_test::save_png_if_asked(f.svg, name + "-" + std::to_string(i + 1));
    }
}

TEST(ModelFiguresOfWorkedExamples, OwnFiguresFirstAndSound) {
    const Engine& engine = bayes::model_engine();
    for (const char* key : bayes::kOwnFigureKeys) {
        SCOPED_TRACE(key);
        const Capability* cap = nullptr;
        for (const Capability& c : engine.procedures)
            if (c.key == key) cap = &c;
        ASSERT_TRUE(cap);
        auto request = bayes::structured_example_request(cap->structured_example);
        ASSERT_TRUE(request);
        const auto figures = figures_of(*request);
        ASSERT_FALSE(figures.empty());
        // The model's own figures come before the generic ones, whose slugs hold "-live-".
        const std::string prefix = [&] {
            std::string s = key;
            for (char& ch : s)
                if (ch == '_') ch = '-';
            return s + "-";
        }();
        EXPECT_TRUE(figures.front().slug.starts_with(prefix)) << figures.front().slug;
        EXPECT_EQ(figures.front().slug.find("-live-"), std::string::npos) << figures.front().slug;
        expect_sound(figures, key);
    }
}

TEST(ModelFiguresOfWorkedExamples, HostileButValidInputs) {
    const char* const requests[] = {
        R"({"key": "beta_credible_interval", "inputs": {"alpha": 0.001, "beta": 1000000, "level": 0.9999}})",
        R"({"key": "beta_credible_interval", "inputs": {"alpha": 1e6, "beta": 1e6}})",
        R"({"key": "beta_hdi", "inputs": {"alpha": 0.5, "beta": 0.5, "level": 0.01}})",
        R"({"key": "beta_hdi", "inputs": {"alpha": 1, "beta": 1}})",
        R"({"key": "jeffreys_interval", "inputs": {"successes": 0, "trials": 0}})",
        R"({"key": "jeffreys_interval", "inputs": {"successes": 1000000000000, "trials": 1000000000000}})",
        R"({"key": "beta_binomial_credible_interval", "inputs": {"alpha": 1e-3, "beta": 1e-3, "successes": 0, "trials": 1000000}})",
        R"({"key": "beta_binomial_posterior", "inputs": {"alpha": 1e-9, "beta": 1e9, "successes": 0, "trials": 0}})",
        R"({"key": "beta_posterior_tail_probability", "inputs": {"alpha": 1e5, "beta": 1, "threshold": 0.9999}})",
        R"({"key": "beta_posterior_tail_probability", "inputs": {"alpha": 1, "beta": 1, "threshold": 0}})",
        R"({"key": "map_beta_binomial", "inputs": {"alpha": 1, "beta": 1, "successes": 0, "trials": 5}})",
        R"({"key": "beta_binomial_evidence", "inputs": {"alpha": 1e-6, "beta": 1e-6, "successes": 0, "trials": 0}})",
        R"({"key": "beta_binomial_evidence", "inputs": {"alpha": 1, "beta": 1, "successes": 500, "trials": 100000}})",
        R"({"key": "beta_binomial_predictive", "inputs": {"alpha": 1, "beta": 1, "future_trials": 0, "future_successes": 0}})",
        R"({"key": "bayes_factor_binomial_simple", "inputs": {"successes": 0, "trials": 0, "p0": 0.5, "p1": 0.5}})",
        R"({"key": "bayes_factor_point_null_binomial", "inputs": {"successes": 1000, "trials": 1000, "p0": 0.001}})",
        R"({"key": "sequential_test_posterior", "inputs": {"prevalence": 1e-12, "sensitivity": 1, "specificity": 1, "positives": 0}})",
        R"({"key": "beta_prior_from_mean_sd", "inputs": {"mean": 0.999, "sd": 0.0001}})",
        R"({"key": "laplace_approximation_beta", "inputs": {"alpha": 1.5, "beta": 1e6, "level": 0.5}})",
        R"({"key": "kl_divergence_beta", "inputs": {"alpha1": 1e-3, "beta1": 1e3, "alpha2": 1e3, "beta2": 1e-3}})",
        R"({"key": "ab_test_probability_beta", "inputs": {"alpha_a": 1e4, "beta_a": 1, "alpha_b": 1, "beta_b": 1e4}})",
        R"({"key": "gamma_credible_interval", "inputs": {"shape": 1e-4, "rate": 1e8}})",
        R"({"key": "gamma_hdi", "inputs": {"shape": 1e7, "rate": 1e-7, "level": 0.5}})",
        R"({"key": "gamma_poisson_credible_interval", "inputs": {"shape": 1, "rate": 1, "counts": []}})",
        R"({"key": "gamma_poisson_credible_interval", "inputs": {"shape": 1, "rate": 1, "counts": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}})",
        R"({"key": "gamma_poisson_posterior", "inputs": {"shape": 1e-9, "rate": 1e-9, "counts": [1000000]}})",
        R"({"key": "gamma_exponential_posterior", "inputs": {"shape": 1, "rate": 1, "times": [0]}})",
        R"({"key": "gamma_poisson_predictive", "inputs": {"shape": 1e6, "rate": 1e-3, "events": 5}})",
        R"({"key": "gamma_poisson_predictive", "inputs": {"shape": 1, "rate": 1, "events": 1000000000}})",
        R"({"key": "map_gamma_poisson", "inputs": {"shape": 1, "rate": 1, "counts": [0]}})",
        R"({"key": "probability_rate_greater_gamma", "inputs": {"shape1": 1e-3, "rate1": 1e3, "shape2": 1e3, "rate2": 1e-3}})",
        R"({"key": "normal_normal_posterior", "inputs": {"prior_mean": 1e300, "prior_sd": 1e300, "sigma": 1e-300, "data": [1]}})",
        R"({"key": "normal_normal_posterior", "inputs": {"prior_mean": 0, "prior_sd": 1e-9, "sigma": 1e9, "data": []}})",
        R"({"key": "normal_posterior_predictive", "inputs": {"prior_mean": 0, "prior_sd": 1e-300, "sigma": 1e-300, "sample_mean": 0, "n": 1, "threshold": 1e300}})",
        R"({"key": "normal_inverse_gamma_posterior", "inputs": {"mu0": 0, "kappa0": 1e-12, "alpha0": 1e-3, "beta0": 1e12, "data": [5]}})",
        R"({"key": "kl_divergence_normal", "inputs": {"mean1": -1e200, "sd1": 1e-200, "mean2": 1e200, "sd2": 1e200}})",
        R"({"key": "gauss_hermite_rule", "inputs": {"n": 64}})",
        R"({"key": "gauss_hermite_rule", "inputs": {"n": 1000}})",
        R"({"key": "uncertainty_sum", "inputs": {"values": [1], "uncertainties": [0]}})",
        R"({"key": "uncertainty_sum", "inputs": {"values": [], "uncertainties": []}})",
        R"({"key": "uncertainty_sum", "inputs": {"values": [1e308, 1e308], "uncertainties": [1e308, 1e308]}})",
        R"({"key": "inverse_variance_weighted_mean", "inputs": {"values": [1, 1], "uncertainties": [1e-300, 1e300]}})",
        R"({"key": "stratified_sampling_estimate", "inputs": {"weights": [1], "means": [0], "sds": [0], "sizes": [1]}})",
        R"({"key": "bayes_theorem", "inputs": {"p_a": 0, "p_b_given_a": 0, "p_b_given_not_a": 1}})",
        R"({"key": "bayes_theorem", "inputs": {"p_a": 1, "p_b_given_a": 1, "p_b_given_not_a": 0}})",
        R"({"key": "bayes_theorem", "inputs": {"p_a": 1e-300, "p_b_given_a": 1e-300, "p_b_given_not_a": 1e-300}})",
        R"({"key": "total_probability", "inputs": {"priors": [1], "conditionals": [0]}})",
        R"({"key": "total_probability", "inputs": {"priors": [0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.25], "conditionals": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]}})",
        R"({"key": "total_probability", "inputs": {"priors": [0.5, 0.5], "conditionals": [1]}})",
        R"({"key": "discrete_bayes_posterior", "inputs": {"priors": [1], "likelihoods": [1e-300]}})",
        R"({"key": "discrete_bayes_posterior", "inputs": {"priors": [0.5, 0.5], "likelihoods": [1, 0]}})",
        R"({"key": "discrete_bayes_posterior", "inputs": {"priors": [0.125, 0.125, 0.125, 0.125, 0.125, 0.125, 0.25], "likelihoods": [1, 0.5, 0.25, 0.125, 0.1, 0.01, 0.001]}})",
        R"({"key": "discrete_bayes_posterior", "inputs": {"priors": [0.5, 0.5], "likelihoods": [0.1, 0.2, 0.3]}})",
        R"({"key": "expected_value_decision", "inputs": {"payoffs": [[1e308, -1e308], [1e308, 1e308]], "probabilities": [0.5, 0.5]}})",
        R"({"key": "expected_value_decision", "inputs": {"payoffs": [[1, 0], [2, 0], [3, 0], [4, 0], [5, 0], [6, 0], [7, 0]], "probabilities": [0.5, 0.5]}})",
        R"({"key": "expected_value_decision", "inputs": {"payoffs": [[1, 2, 3]], "probabilities": [1, 0, 0]}})",
        R"({"key": "bayes_action_minimum_expected_loss", "inputs": {"losses": [[0, 0], [0, 0]], "probabilities": [1, 0]}})",
        R"({"key": "decision_criteria_under_uncertainty", "inputs": {"payoffs": [[1, 0], [2, 0], [3, 0], [4, 0], [5, 0], [6, 0], [7, 0]], "criterion": "maximin"}})",
        R"({"key": "decision_criteria_under_uncertainty", "inputs": {"payoffs": [[5]], "criterion": "HURWICZ", "optimism": 1}})",
        R"({"key": "expected_value_of_perfect_information", "inputs": {"payoffs": [[0, 0], [0, 0]], "probabilities": [0, 1]}})",
        R"({"key": "expected_value_of_sample_information", "inputs": {"payoffs": [[1, 0], [0, 1]], "priors": [0.5, 0.5], "likelihoods": [[1, 0], [0, 1]]}})",
        R"({"key": "break_even_probability", "inputs": {"payoffs": [[1e-300, 0], [0, 1e-300]]}})",
        R"({"key": "certainty_equivalent_exponential_utility", "inputs": {"outcomes": [1e6, -1e6], "probabilities": [0.5, 0.5], "risk_tolerance": 1e-3}})",
        R"({"key": "certainty_equivalent_exponential_utility", "inputs": {"outcomes": [5, 5], "probabilities": [0.5, 0.5], "risk_tolerance": 1}})",
        R"({"key": "certainty_equivalent_log_utility", "inputs": {"outcomes": [1e-300, 1e300], "probabilities": [0.5, 0.5]}})",
        R"({"key": "certainty_equivalent_log_utility", "inputs": {"outcomes": [1, 100], "probabilities": [1, 0]}})",
        R"({"key": "covariance_propagation_linear", "inputs": {"matrix": [[1e200, 0], [0, 1e-200]], "covariance": [[1e-300, 0], [0, 1e300]]}})",
        R"({"key": "covariance_propagation_linear", "inputs": {"matrix": [[1, 0], [0, 1]], "covariance": [[1, 0.999999999], [0.999999999, 1]]}})",
        R"({"key": "diagnostic_test_predictive_values", "inputs": {"prevalence": 1e-300, "sensitivity": 1, "specificity": 1}})",
        R"({"key": "diagnostic_test_predictive_values", "inputs": {"prevalence": 1, "sensitivity": 0, "specificity": 0}})",
        R"({"key": "diagnostic_test_predictive_values", "inputs": {"prevalence": 0, "sensitivity": 0.5, "specificity": 0.5}})",
        R"({"key": "likelihood_ratios", "inputs": {"sensitivity": 1, "specificity": 1}})",
        R"({"key": "likelihood_ratios", "inputs": {"sensitivity": 1e-300, "specificity": 0.999999999999}})",
        R"({"key": "likelihood_ratios", "inputs": {"sensitivity": 0.5, "specificity": 0.5}})",
        R"({"key": "posterior_model_probabilities", "inputs": {"log_evidences": [1e308, -1e308]}})",
        R"({"key": "posterior_model_probabilities", "inputs": {"log_evidences": [-1000, 0], "priors": [0, 1]}})",
        R"({"key": "posterior_model_probabilities", "inputs": {"log_evidences": [0]}})",
        R"({"key": "posterior_model_probabilities", "inputs": {"log_evidences": [0, 1, 2], "priors": [0.2, 0.3, 0.5]}})",
        R"({"key": "posterior_from_likelihood_ratio", "inputs": {"prior": 1e-300, "likelihood_ratio": 1e300}})",
        R"({"key": "posterior_from_likelihood_ratio", "inputs": {"prior": 0.5, "likelihood_ratio": 0}})",
        R"({"key": "posterior_from_likelihood_ratio", "inputs": {"prior": 0.5, "likelihood_ratio": 5e-324}})",
        R"({"key": "posterior_from_bayes_factor", "inputs": {"bayes_factor": 1e-300, "prior": 0.999999}})",
        R"({"key": "posterior_from_bayes_factor", "inputs": {"bayes_factor": 1e308, "prior": 0.5}})",
        R"({"key": "dirichlet_multinomial_evidence", "inputs": {"alpha": [1e-300, 1e300], "counts": [12, 0]}})",
        R"({"key": "dirichlet_multinomial_evidence", "inputs": {"alpha": [1, 1], "counts": [0, 0]}})",
        R"({"key": "dirichlet_multinomial_evidence", "inputs": {"alpha": [1, 1, 1], "counts": [1e15, 0, 0]}})",
        R"({"key": "dirichlet_multinomial_evidence", "inputs": {"alpha": [1, 1], "counts": [1, 2, 3]}})",
        R"({"key": "dirichlet_multinomial_posterior", "inputs": {"alpha": [1e-300, 1e-300, 1e-300], "counts": [0, 0, 0]}})",
        R"({"key": "dirichlet_multinomial_posterior", "inputs": {"alpha": [1e300, 1], "counts": [1e15, 0]}})",
        R"({"key": "dirichlet_multinomial_posterior", "inputs": {"alpha": [1], "counts": [5]}})",
        R"({"key": "dirichlet_multinomial_posterior", "inputs": {"alpha": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "counts": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]}})",
        R"({"key": "normal_normal_summary", "inputs": {"prior_mean": 0, "prior_sd": 1, "sigma": 1e-300, "sample_mean": 1e300, "n": 1}})",
        R"({"key": "normal_normal_summary", "inputs": {"prior_mean": 0, "prior_sd": 1e300, "sigma": 1, "sample_mean": 0, "n": 9000000000000000000}})",
        R"({"key": "normal_normal_summary", "inputs": {"prior_mean": -1e300, "prior_sd": 1e-300, "sigma": 1e300, "sample_mean": 1e300, "n": 3, "level": 0.999999999}})",
        R"({"key": "lognormal_propagation", "inputs": {"mu": 0, "sigma": 1e-300}})",
        R"({"key": "lognormal_propagation", "inputs": {"mu": 700, "sigma": 30}})",
        R"({"key": "lognormal_propagation", "inputs": {"mu": -1e300, "sigma": 1e300}})",
        R"({"key": "uncertainty_product_correlated", "inputs": {"a": 0, "ua": 0, "b": 1e-300, "ub": 0, "rho": 0}})",
        R"({"key": "uncertainty_product_correlated", "inputs": {"a": 1e300, "ua": 1e300, "b": 1e-300, "ub": 1e300, "rho": -1}})",
        R"({"key": "product_of_normals_exact_moments", "inputs": {"mean_x": 1e300, "sd_x": 1e-300, "mean_y": 1e300, "sd_y": 1e300}})",
        R"({"key": "product_of_normals_exact_moments", "inputs": {"mean_x": 0, "sd_x": 1e308, "mean_y": 0, "sd_y": 1}})",
        R"({"key": "welch_satterthwaite_expanded_uncertainty", "inputs": {"uncertainties": [1e-300], "dof": [1e-300]}})",
        R"({"key": "welch_satterthwaite_expanded_uncertainty", "inputs": {"uncertainties": [1e300, 1e300], "dof": [1e300, 1]}})",
        R"({"key": "welch_satterthwaite_expanded_uncertainty", "inputs": {"uncertainties": [1, 2, 3], "dof": [1, 2], "level": 0.999999}})",
        R"({"key": "polynomial_of_normal_moments", "inputs": {"coefficients": [1e300, 1e300, 1e300, 1e300, 1e300, 1e300, 1e300], "mean": 1e300, "sd": 1e-300}})",
        R"({"key": "polynomial_of_normal_moments", "inputs": {"coefficients": [0], "mean": 0, "sd": 1}})",
        R"({"key": "monte_carlo_integration", "inputs": {"values": [1], "lower": -1e308, "upper": 1e308}})",
        R"({"key": "monte_carlo_integration", "inputs": {"values": [0, 0], "lower": 0, "upper": 1e-300}})",
        R"({"key": "monte_carlo_integration", "inputs": {"values": [-1e300, 1e300], "lower": -1, "upper": 0}})",

        R"({"key": "control_variate_estimate", "inputs": {"y": [1e150, -1e150, 0], "c": [-1e150, 1e150, 1], "control_mean": 0}})",
        R"({"key": "control_variate_estimate", "inputs": {"y": [1, 2, 3], "c": [1, 1, 1.000000000000001], "control_mean": 1e6}})",
        R"({"key": "control_variate_estimate", "inputs": {"y": [1e-300, 2e-300, 4e-300], "c": [1e-300, 3e-300, 2e-300], "control_mean": 0}})",
        R"({"key": "halton_point", "inputs": {"index": 0, "dimension": 20}})",
        R"({"key": "halton_point", "inputs": {"index": 10000000, "dimension": 1}})",
        R"({"key": "importance_sampling_estimate", "inputs": {"values": [1e150, -1e150], "target_density": [1e-100, 1e100], "proposal_density": [1e100, 1e-100]}})",
        R"({"key": "importance_sampling_estimate", "inputs": {"values": [0, 1, 2], "target_density": [0, 0, 1], "proposal_density": [1, 1, 1]}})",
        R"({"key": "importance_sampling_estimate", "inputs": {"values": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13], "target_density": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "proposal_density": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]}})",
        R"({"key": "importance_sampling_estimate", "inputs": {"values": [0, 1], "target_density": [0.5], "proposal_density": [0.25, 0.75]}})",
        R"({"key": "morris_elementary_effects", "inputs": {"outputs": [[1e100, -1e100], [-1e100, 1e100]], "delta": 1e-10}})",
        R"({"key": "morris_elementary_effects", "inputs": {"outputs": [[0, 0], [0, 0]], "delta": 1}})",
        R"({"key": "morris_elementary_effects", "inputs": {"outputs": [[0, 1], [0, 2], [0, 3], [0, 4], [0, 5], [0, 6], [0, 7], [0, 8], [0, 9], [0, 10], [0, 11], [0, 12], [0, 13], [0, 14], [0, 15], [0, 16], [0, 17]], "delta": 1}})",
        R"({"key": "morris_elementary_effects", "inputs": {"outputs": [[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23], [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24]], "delta": 1}})",
        R"({"key": "sobol_indices_g_function", "inputs": {"a": [1e308, 0]}})",
        R"({"key": "sobol_indices_g_function", "inputs": {"a": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}})",
        R"({"key": "sobol_indices_interaction_model", "inputs": {"a1": 1e50, "a2": 1e-50, "a12": 1e50, "mean1": 1e20, "sd1": 1e-50, "mean2": 0, "sd2": 1e50}})",
        R"({"key": "sobol_indices_interaction_model", "inputs": {"a1": 0, "a2": 0, "a12": 0, "mean1": 0, "sd1": 1, "mean2": 0, "sd2": 1}})",
        R"({"key": "sobol_indices_ishigami", "inputs": {"a": 0, "b": 0}})",
        R"({"key": "sobol_indices_ishigami", "inputs": {"a": 1e100, "b": 1e10}})",
        R"({"key": "sobol_indices_linear_model", "inputs": {"coefficients": [0, 0], "sds": [1, 1]}})",
        R"({"key": "sobol_indices_linear_model", "inputs": {"coefficients": [1e100, 1e-100], "sds": [1e50, 1e-50]}})",
        R"({"key": "sobol_indices_linear_model", "inputs": {"coefficients": [1, 1, 1, 1, 1, 1, 1, 1, 1], "sds": [1, 1, 1, 1, 1, 1, 1, 1, 1]}})",
        R"({"key": "uncertainty_function", "inputs": {"x": 1.5, "ux": 0.1, "function": "tan"}})",
        R"({"key": "uncertainty_function", "inputs": {"x": 0.2, "ux": 0.1, "function": "ln"}})",
        R"({"key": "uncertainty_function", "inputs": {"x": 1, "ux": 0, "function": "exp"}})",
        R"({"key": "uncertainty_function", "inputs": {"x": 700, "ux": 100, "function": "exp"}})",
        R"({"key": "uncertainty_function", "inputs": {"x": 1e-300, "ux": 1e-300, "function": "reciprocal"}})",
        R"({"key": "uncertainty_power", "inputs": {"x": 1e100, "ux": 1e100, "exponent": 3}})",
        R"({"key": "uncertainty_power", "inputs": {"x": 1, "ux": 1e-300, "exponent": 1e6}})",
        R"({"key": "uncertainty_power", "inputs": {"x": 2, "ux": 1, "exponent": -1}})",
        R"({"key": "uncertainty_power_law", "inputs": {"coefficient": 1, "values": [1e30, 2], "exponents": [10, 1], "uncertainties": [1e30, 0]}})",
        R"({"key": "uncertainty_power_law", "inputs": {"coefficient": 1, "values": [1, 2], "exponents": [1, 1], "uncertainties": [0, 0]}})",
        R"({"key": "uncertainty_power_law", "inputs": {"coefficient": 1, "values": [1, 2, 3], "exponents": [1, 1], "uncertainties": [0.1, 0.1, 0.1]}})",
        R"({"key": "uncertainty_power_law", "inputs": {"coefficient": 1, "values": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "exponents": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "uncertainties": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]}})",
        R"({"key": "uncertainty_product_quotient", "inputs": {"a": 1, "ua": 0, "b": 1, "ub": 0}})",
        R"({"key": "uncertainty_product_quotient", "inputs": {"a": 1e-150, "ua": 1e150, "b": 1e150, "ub": 1e-150}})",
    };
    for (std::size_t i = 0; i < std::size(requests); ++i) {
        SCOPED_TRACE(requests[i]);
        expect_sound(figures_of(requests[i]), "hostile-" + std::to_string(i + 1));
    }
}

// Found by fuzzing: the model's own figures straight from the solve, for inputs that once wrote a non-finite
// number. Repeated updating drives two posteriors to 1.976e-323 and below, under the logarithmic axis's ticks.
TEST(ModelFiguresOfWorkedExamples, FoundByFuzzing) {
    const std::pair<const char*, const char*> requests[] = {
        {"discrete_bayes_posterior", R"({"priors": [0.5, 0.3, 0.2], "likelihoods": [2.222224444444444e54, 4, 20.7]})"},
        // A duplicated input whose first value overflows: the solve takes the second, the caption shows both.
        {"beta_credible_interval", R"({"alpha": 3, "beta": 7777e777777777777, "beta": 7.8e29})"},
        // A form feed inside a list typed as text: the caption in the SVG's description must stay XML.
        {"map_gamma_poisson", R"({"shape": 2, "rate": 1, "counts": "05. \f0"})"},
    };
    for (const auto& [key, inputs] : requests) {
        SCOPED_TRACE(inputs);
        auto s = bayes::figure_test::solve_request(key, inputs);
        ASSERT_EQ(s->answer.outcome, "SOLVED");
        const auto figures = bayes::capability_figures(*s->context);
        EXPECT_FALSE(figures.empty());
        expect_sound(figures, std::string("fuzz-") + key);
    }
}

}  // namespace
