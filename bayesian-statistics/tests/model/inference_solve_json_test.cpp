// The inference capabilities end to end on the built-in model: request JSON in, answer
// JSON out, through the engine's JSON solve, the compute dispatch and the runner with
// its residual check. Worked examples answer SOLVED with their stated outputs to 12
// significant digits; quoted refusals come back as INVALID_INPUT with their message;
// every capability of the subsystem solves its own structured example from the pack.
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "core/request.hpp"
#include "lib.hpp"

namespace {

using quorin::JsonValue;

JsonValue answer(const std::string& request) {
    auto parsed = quorin::json_parse(quorin::solve_json(bayes::model_engine(), request));
    EXPECT_TRUE(parsed) << request;
    return parsed.value;
}

std::string field(const JsonValue& o, std::string_view key) {
    const JsonValue* v = o.find(key);
    return v ? v->text() : std::string("(absent)");
}

// {"key": id, "inputs": {name: text, ...}} with every input as text, as the desktop
// sends it.
std::string request(std::string_view id, std::vector<std::pair<std::string, std::string>> inputs) {
    std::vector<quorin::JsonMember> members;
    for (auto& [name, text] : inputs) members.push_back({name, JsonValue::string(text)});
    return quorin::json_write(JsonValue::object(
        {{"key", JsonValue::string(std::string(id))}, {"inputs", JsonValue::object(std::move(members))}}));
}

// An expected output: a number, a list of numbers, or null.
struct Out {
    const char* symbol;
    std::optional<double> value;
    std::vector<double> list = {};
};
Out Null(const char* symbol) { return {symbol, std::nullopt}; }
Out List(const char* symbol, std::vector<double> v) { return {symbol, std::nullopt, std::move(v)}; }

struct Solved {
    const char* id;
    std::vector<std::pair<std::string, std::string>> inputs;
    std::vector<Out> outputs;
};

void expect_number(const JsonValue& v, double expected, const char* symbol) {
    ASSERT_TRUE(v.is_number()) << symbol << " = " << quorin::json_write(v);
    EXPECT_EQ(*v.as_f64(), expected) << symbol << " = " << v.text();
}

void expect_solved(const Solved& c) {
    std::string req = request(c.id, c.inputs);
    SCOPED_TRACE(req);
    JsonValue a = answer(req);
    ASSERT_EQ(field(a, "outcome"), "SOLVED") << quorin::json_write(a);
    const JsonValue* values = a.find("values");
    ASSERT_TRUE(values && values->is_array());
    ASSERT_EQ(values->items().size(), c.outputs.size()) << quorin::json_write(a);
    for (size_t i = 0; i < c.outputs.size(); ++i) {
        const Out& o = c.outputs[i];
        const JsonValue& entry = values->items()[i];
        EXPECT_EQ(entry.items()[0].text(), o.symbol);
        const JsonValue& v = entry.items()[1];
        if (o.value) {
            expect_number(v, *o.value, o.symbol);
        } else if (!o.list.empty()) {
            ASSERT_TRUE(v.is_array()) << o.symbol;
            ASSERT_EQ(v.items().size(), o.list.size()) << o.symbol;
            for (size_t j = 0; j < o.list.size(); ++j) expect_number(v.items()[j], o.list[j], o.symbol);
        } else {
            EXPECT_TRUE(v.is_null()) << o.symbol << " = " << quorin::json_write(v);
        }
    }
}

TEST(InferenceSolveJson, WorkedExamplesOfTheLaterFamilies) {
    const std::vector<Solved> cases = {
        {"gamma_poisson_posterior",
         {{"shape", "2"}, {"rate", "1"}, {"counts", "3, 5, 4"}},
         {{"post_shape", 14.0},
          {"post_rate", 4.0},
          {"posterior_mean", 3.5},
          {"posterior_variance", 0.875},
          {"posterior_sd", 0.935414346693}}},
        {"gamma_poisson_posterior",
         {{"shape", "1"}, {"rate", "0.5"}, {"counts", "0, 2, 1, 1"}},
         {{"post_shape", 5.0},
          {"post_rate", 4.5},
          {"posterior_mean", 1.11111111111},
          {"posterior_variance", 0.246913580247},
          {"posterior_sd", 0.496903995}}},
        {"gamma_poisson_predictive",
         {{"shape", "1"}, {"rate", "1"}, {"events", "0"}},
         {{"probability", 0.5}, {"prob_at_most", 0.5}, {"predictive_mean", 1.0}, {"predictive_variance", 2.0}}},
        {"gamma_poisson_predictive",
         {{"shape", "12"}, {"rate", "4"}, {"events", "2"}},
         {{"probability", 0.214404767416},
          {"prob_at_most", 0.448050988319},
          {"predictive_mean", 3.0},
          {"predictive_variance", 3.75}}},
        {"gamma_poisson_predictive",
         {{"shape", "1"}, {"rate", "1"}, {"events", "1"}},
         {{"probability", 0.25}, {"prob_at_most", 0.75}, {"predictive_mean", 1.0}, {"predictive_variance", 2.0}}},
        {"map_gamma_poisson",
         {{"shape", "2"}, {"rate", "1"}, {"counts", "3, 5, 4"}},
         {{"map", 3.25}, {"mle", 4.0}, {"posterior_mean", 3.5}}},
        {"map_gamma_poisson",
         {{"shape", "1"}, {"rate", "0.5"}, {"counts", "0, 2, 1, 1"}},
         {{"map", 0.888888888889}, {"mle", 1.0}, {"posterior_mean", 1.11111111111}}},
        {"gamma_exponential_posterior",
         {{"shape", "2"}, {"rate", "1"}, {"times", "0.5, 1.2, 0.8"}},
         {{"post_shape", 5.0},
          {"post_rate", 3.5},
          {"posterior_mean", 1.42857142857},
          {"posterior_variance", 0.408163265306},
          {"posterior_sd", 0.638876565}}},
        {"gamma_exponential_posterior",
         {{"shape", "1"}, {"rate", "2"}, {"times", "3, 5"}},
         {{"post_shape", 3.0},
          {"post_rate", 10.0},
          {"posterior_mean", 0.3},
          {"posterior_variance", 0.03},
          {"posterior_sd", 0.173205080757}}},
        {"probability_rate_greater_gamma",
         {{"shape1", "5"}, {"rate1", "1"}, {"shape2", "5"}, {"rate2", "1"}},
         {{"prob_1_greater", 0.5}, {"prob_2_greater", 0.5}, {"rate_ratio_mean", 1.0}}},
        {"probability_rate_greater_gamma",
         {{"shape1", "20"}, {"rate1", "10"}, {"shape2", "30"}, {"rate2", "12"}},
         {{"prob_1_greater", 0.213790214766}, {"prob_2_greater", 0.786209785234}, {"rate_ratio_mean", 0.8}}},
        {"probability_rate_greater_gamma",
         {{"shape1", "1"}, {"rate1", "1"}, {"shape2", "1"}, {"rate2", "2"}},
         {{"prob_1_greater", 0.666666666667}, {"prob_2_greater", 0.333333333333}, {"rate_ratio_mean", 2.0}}},
        {"dirichlet_multinomial_posterior",
         {{"alpha", "1, 1, 1"}, {"counts", "10, 5, 3"}},
         {List("post_alpha", {11.0, 6.0, 4.0}),
          List("posterior_means", {0.52380952381, 0.285714285714, 0.190476190476}),
          List("posterior_variances", {0.0113378684807, 0.00927643784787, 0.00700886415172})}},
        {"dirichlet_multinomial_posterior",
         {{"alpha", "2, 2, 2, 2"}, {"counts", "3, 0, 7, 1"}},
         {List("post_alpha", {5.0, 2.0, 9.0, 3.0}),
          List("posterior_means", {0.263157894737, 0.105263157895, 0.473684210526, 0.157894736842}),
          List("posterior_variances", {0.00969529085873, 0.00470914127424, 0.0124653739612, 0.00664819944598})}},
        {"dirichlet_multinomial_evidence",
         {{"alpha", "1, 1, 1"}, {"counts", "2, 1, 0"}},
         {{"probability", 0.1}, {"log_probability", -2.30258509299}}},
        {"dirichlet_multinomial_evidence",
         {{"alpha", "0.5, 0.5"}, {"counts", "3, 3"}},
         {{"probability", 0.09765625}, {"log_probability", -2.32630161961}}},
        {"dirichlet_multinomial_evidence",
         {{"alpha", "1, 1"}, {"counts", "3, 3"}},
         {{"probability", 0.142857142857}, {"log_probability", -1.94591014906}}},
        {"bayes_theorem",
         {{"p_a", "0.3"}, {"p_b_given_a", "0.8"}, {"p_b_given_not_a", "0.1"}},
         {{"p_a_given_b", 0.774193548387}, {"p_b", 0.31}, {"p_not_a_given_b", 0.225806451613}}},
        {"bayes_theorem",
         {{"p_a", "0"}, {"p_b_given_a", "0.9"}, {"p_b_given_not_a", "0.5"}},
         {{"p_a_given_b", 0.0}, {"p_b", 0.5}, {"p_not_a_given_b", 1.0}}},
        {"total_probability",
         {{"priors", "0.5, 0.3, 0.2"}, {"conditionals", "0.01, 0.02, 0.05"}},
         {{"p_b", 0.021}, List("joint", {0.005, 0.006, 0.01})}},
        {"total_probability", {{"priors", "1"}, {"conditionals", "0.3"}}, {{"p_b", 0.3}, List("joint", {0.3})}},
        {"discrete_bayes_posterior",
         {{"priors", "0.5, 0.3, 0.2"}, {"likelihoods", "0.1, 0.4, 0.7"}},
         {List("posterior", {0.161290322581, 0.387096774194, 0.451612903226}),
          {"evidence", 0.31},
          {"map_hypothesis", 3.0},
          {"map_probability", 0.451612903226}}},
        {"discrete_bayes_posterior",
         {{"priors", "0.5, 0.5"}, {"likelihoods", "0.4, 0.4"}},
         {List("posterior", {0.5, 0.5}), {"evidence", 0.4}, {"map_hypothesis", 1.0}, {"map_probability", 0.5}}},
        {"discrete_bayes_posterior",
         {{"priors", "0.5, 0.5"}, {"likelihoods", "2.0, 0.5"}},
         {List("posterior", {0.8, 0.2}), {"evidence", 1.25}, {"map_hypothesis", 1.0}, {"map_probability", 0.8}}},
        {"discrete_bayes_posterior",
         {{"priors", "1.0"}, {"likelihoods", "0.3"}},
         {List("posterior", {1.0}), {"evidence", 0.3}, {"map_hypothesis", 1.0}, {"map_probability", 1.0}}},
        {"diagnostic_test_predictive_values",
         {{"prevalence", "0.01"}, {"sensitivity", "0.9"}, {"specificity", "0.95"}},
         {{"ppv", 0.153846153846},
          {"npv", 0.998937865109},
          {"p_positive", 0.0585},
          {"false_discovery_rate", 0.846153846154},
          {"false_omission_rate", 0.00106213489113}}},
        {"diagnostic_test_predictive_values",
         {{"prevalence", "0.5"}, {"sensitivity", "0.8"}, {"specificity", "0.8"}},
         {{"ppv", 0.8},
          {"npv", 0.8},
          {"p_positive", 0.5},
          {"false_discovery_rate", 0.2},
          {"false_omission_rate", 0.2}}},
        {"diagnostic_test_predictive_values",
         {{"prevalence", "0"}, {"sensitivity", "0.9"}, {"specificity", "0.9"}},
         {{"ppv", 0.0},
          {"npv", 1.0},
          {"p_positive", 0.1},
          {"false_discovery_rate", 1.0},
          {"false_omission_rate", 0.0}}},
        {"sequential_test_posterior",
         {{"prevalence", "0.01"},
          {"sensitivity", "0.9"},
          {"specificity", "0.95"},
          {"positives", "2"},
          {"negatives", "0"}},
         {{"posterior", 0.765957446809}, {"posterior_odds", 3.27272727273}}},
        {"sequential_test_posterior",
         {{"prevalence", "0.01"}, {"sensitivity", "0.9"}, {"specificity", "0.95"}, {"positives", "2"}},
         {{"posterior", 0.765957446809}, {"posterior_odds", 3.27272727273}}},
        {"sequential_test_posterior",
         {{"prevalence", "0.05"},
          {"sensitivity", "0.8"},
          {"specificity", "0.9"},
          {"positives", "1"},
          {"negatives", "1"}},
         {{"posterior", 0.0855614973262}, {"posterior_odds", 0.093567251462}}},
        // Infinite odds travel as null in the answer JSON.
        {"sequential_test_posterior",
         {{"prevalence", "0.3"}, {"sensitivity", "0.9"}, {"specificity", "1"}, {"positives", "1"}},
         {{"posterior", 1.0}, Null("posterior_odds")}},
        {"probability_to_odds",
         {{"probability", "0.2"}},
         {{"odds", 0.25}, {"odds_against", 4.0}, {"log_odds", -1.38629436112}}},
        {"probability_to_odds",
         {{"probability", "0.75"}},
         {{"odds", 3.0}, {"odds_against", 0.333333333333}, {"log_odds", 1.09861228867}}},
        {"probability_to_odds", {{"probability", "0.5"}}, {{"odds", 1.0}, {"odds_against", 1.0}, {"log_odds", 0.0}}},
        {"odds_to_probability", {{"odds", "3"}}, {{"probability", 0.75}, {"complement", 0.25}}},
        {"odds_to_probability", {{"odds", "0.25"}}, {{"probability", 0.2}, {"complement", 0.8}}},
        {"odds_to_probability", {{"odds", "0"}}, {{"probability", 0.0}, {"complement", 1.0}}},
        {"posterior_from_likelihood_ratio",
         {{"prior", "0.2"}, {"likelihood_ratio", "6"}},
         {{"posterior", 0.6}, {"prior_odds", 0.25}, {"posterior_odds", 1.5}}},
        {"posterior_from_likelihood_ratio",
         {{"prior", "0.1"}, {"likelihood_ratio", "0.2"}},
         {{"posterior", 0.0217391304348}, {"prior_odds", 0.111111111111}, {"posterior_odds", 0.0222222222222}}},
        {"likelihood_ratios",
         {{"sensitivity", "0.9"}, {"specificity", "0.8"}},
         {{"lr_positive", 4.5}, {"lr_negative", 0.125}, {"diagnostic_odds_ratio", 36.0}}},
        {"likelihood_ratios",
         {{"sensitivity", "0.95"}, {"specificity", "0.9"}},
         {{"lr_positive", 9.5}, {"lr_negative", 0.0555555555556}, {"diagnostic_odds_ratio", 171.0}}},
        {"likelihood_ratios",
         {{"sensitivity", "0"}, {"specificity", "0.5"}},
         {{"lr_positive", 0.0}, {"lr_negative", 2.0}, {"diagnostic_odds_ratio", 0.0}}},
        {"bayes_factor_binomial_simple",
         {{"successes", "1"}, {"trials", "1"}, {"p0", "0.5"}, {"p1", "0.8"}},
         {{"bf10", 1.6}, {"log10_bf10", 0.204119982656}, {"posterior_h1", 0.615384615385}}},
        {"bayes_factor_binomial_simple",
         {{"successes", "14"}, {"trials", "20"}, {"p0", "0.5"}, {"p1", "0.7"}},
         {{"bf10", 5.18441790453}, {"log10_bf10", 0.714700001797}, {"posterior_h1", 0.838303294597}}},
        {"bayes_factor_point_null_binomial",
         {{"successes", "1"}, {"trials", "1"}, {"p0", "0.5"}},
         {{"bf10", 1.0}, {"bf01", 1.0}, {"log10_bf10", 0.0}, {"posterior_h1", 0.5}}},  // exactly 1
        {"bayes_factor_point_null_binomial",
         {{"successes", "2"}, {"trials", "2"}, {"p0", "0.5"}},
         {{"bf10", 1.33333333333}, {"bf01", 0.75}, {"log10_bf10", 0.124938736608}, {"posterior_h1", 0.571428571429}}},
        {"bayes_factor_point_null_binomial",
         {{"successes", "60"}, {"trials", "100"}, {"p0", "0.5"}},
         {{"bf10", 0.913049778488},
          {"bf01", 1.09523053788},
          {"log10_bf10", -0.0395055445542},
          {"posterior_h1", 0.477274448765}}},
        {"bayes_factor_point_null_binomial",
         {{"successes", "9"}, {"trials", "20"}, {"p0", "0.25"}, {"alpha", "2"}, {"beta", "2"}},
         {{"bf10", 2.50393380516},
          {"bf01", 0.399371580007},
          {"log10_bf10", 0.398622843535},
          {"posterior_h1", 0.714606480714}}},
        {"bayes_factor_normal_mean",
         {{"sample_mean", "0"}, {"n", "1"}, {"sigma", "1"}, {"mu0", "0"}, {"prior_sd", "1"}},
         {{"bf10", 0.707106781187},
          {"bf01", 1.41421356237},
          {"log10_bf10", -0.150514997832},
          {"posterior_h1", 0.414213562373}}},
        {"bayes_factor_normal_mean",
         {{"sample_mean", "101.2"}, {"n", "50"}, {"sigma", "10"}, {"mu0", "100"}, {"prior_sd", "5"}},
         {{"bf10", 0.379837591128},
          {"bf01", 2.63270414345},
          {"log10_bf10", -0.420402056946},
          {"posterior_h1", 0.275277027942}}},
        {"bayes_factor_normal_mean",
         {{"sample_mean", "0.5"}, {"n", "25"}, {"sigma", "2"}, {"mu0", "0"}, {"prior_sd", "1"}},
         {{"bf10", 0.728323941534},
          {"bf01", 1.37301541659},
          {"log10_bf10", -0.137675413642},
          {"posterior_h1", 0.421404763327}}},
        {"posterior_from_bayes_factor",
         {{"bayes_factor", "6"}, {"prior", "0.5"}},
         {{"posterior", 0.857142857143}, {"posterior_odds", 6.0}, {"posterior_h0", 0.142857142857}}},
        {"posterior_from_bayes_factor",
         {{"bayes_factor", "3"}},
         {{"posterior", 0.75}, {"posterior_odds", 3.0}, {"posterior_h0", 0.25}}},
        {"posterior_from_bayes_factor",
         {{"bayes_factor", "0.2"}, {"prior", "0.3"}},
         {{"posterior", 0.0789473684211}, {"posterior_odds", 0.0857142857143}, {"posterior_h0", 0.921052631579}}},
        {"posterior_model_probabilities",
         {{"log_evidences", "-1, -1"}},
         {List("posterior", {0.5, 0.5}), {"best_model", 1.0}, {"best_probability", 0.5}}},
        {"posterior_model_probabilities",
         {{"log_evidences", "-10, -10, -10"}},
         {List("posterior", {0.333333333333, 0.333333333333, 0.333333333333}),
          {"best_model", 1.0},
          {"best_probability", 0.333333333333}}},
        {"posterior_model_probabilities",
         {{"log_evidences", "-1000, -1"}},
         {List("posterior", {0.0, 1.0}), {"best_model", 2.0}, {"best_probability", 1.0}}},
        {"laplace_approximation_beta",
         {{"alpha", "3"}, {"beta", "3"}, {"level", "0.95"}},
         {{"mode", 0.5}, {"laplace_sd", 0.25}, {"lower", 0.010009003865}, {"upper", 0.989990996135}}},
        {"laplace_approximation_beta",
         {{"alpha", "3"}, {"beta", "3"}, {"level", "0.9"}},
         {{"mode", 0.5}, {"laplace_sd", 0.25}, {"lower", 0.0887865932621}, {"upper", 0.911213406738}}},
        {"laplace_approximation_beta",
         {{"alpha", "21"}, {"beta", "11"}},
         {{"mode", 0.666666666667},
          {"laplace_sd", 0.0860662965824},
          {"lower", 0.497979825082},
          {"upper", 0.835353508251}}},
        {"laplace_approximation_beta",
         {{"alpha", "10"}, {"beta", "4"}, {"level", "0.95"}},
         {{"mode", 0.75}, {"laplace_sd", 0.125}, {"lower", 0.505004501932}, {"upper", 0.994995498068}}},
        {"laplace_approximation_beta",
         {{"alpha", "1.5"}, {"beta", "1.5"}},
         {{"mode", 0.5}, {"laplace_sd", 0.5}, {"lower", -0.47998199227}, {"upper", 1.47998199227}}},
        {"beta_prior_from_mean_sd",
         {{"mean", "0.3"}, {"sd", "0.1"}},
         {{"alpha", 6.0}, {"beta", 14.0}, {"prior_sample_size", 20.0}}},
        {"beta_prior_from_mean_sd",
         {{"mean", "0.8"}, {"sd", "0.05"}},
         {{"alpha", 50.4}, {"beta", 12.6}, {"prior_sample_size", 63.0}}},
        {"beta_prior_from_mean_sd",
         {{"mean", "0.51"}, {"sd", "0.1"}},
         {{"alpha", 12.2349}, {"beta", 11.7551}, {"prior_sample_size", 23.99}}},
        {"beta_prior_from_mean_sd",
         {{"mean", "0.8"}, {"sd", "0.169"}},
         {{"alpha", 3.68163579707}, {"beta", 0.920408949266}, {"prior_sample_size", 4.60204474633}}},
        {"normal_posterior_predictive",
         {{"prior_mean", "0"},
          {"prior_sd", "1"},
          {"sigma", "2"},
          {"sample_mean", "1"},
          {"n", "4"},
          {"threshold", "0.5"}},
         {{"predictive_mean", 0.5}, {"predictive_sd", 2.12132034356}, {"prob_above", 0.5}, {"prob_below", 0.5}}},
        {"normal_normal_summary",
         {{"prior_mean", "0"}, {"prior_sd", "1"}, {"sigma", "2"}, {"sample_mean", "1"}, {"n", "4"}},
         {{"posterior_mean", 0.5},
          {"posterior_sd", 0.707106781187},
          {"lower", -0.88590382435},
          {"upper", 1.88590382435},
          {"shrinkage", 0.5}}},
        {"normal_normal_summary",
         {{"prior_mean", "0"}, {"prior_sd", "1"}, {"sigma", "2"}, {"sample_mean", "1"}, {"n", "4"}, {"level", "0.95"}},
         {{"posterior_mean", 0.5},
          {"posterior_sd", 0.707106781187},
          {"lower", -0.88590382435},
          {"upper", 1.88590382435},
          {"shrinkage", 0.5}}},
        {"normal_normal_posterior",
         {{"prior_mean", "0"}, {"prior_sd", "1"}, {"sigma", "1"}, {"data", "1.2"}},
         {{"posterior_mean", 0.6}, {"posterior_sd", 0.707106781187}, {"posterior_variance", 0.5}}},
        {"normal_inverse_gamma_posterior",
         {{"mu0", "0"}, {"kappa0", "1"}, {"alpha0", "2"}, {"beta0", "2"}, {"data", "1, -1"}},
         {{"mu_n", 0.0},
          {"kappa_n", 3.0},
          {"alpha_n", 3.0},
          {"beta_n", 3.0},
          {"sigma2_mean", 1.5},
          {"lower", -1.41272521594},
          {"upper", 1.41272521594}}},
        {"normal_inverse_gamma_posterior",
         {{"mu0", "2"}, {"kappa0", "1"}, {"alpha0", "0.5"}, {"beta0", "2"}, {"data", "2"}},
         {{"mu_n", 2.0},
          {"kappa_n", 2.0},
          {"alpha_n", 1.0},
          {"beta_n", 2.0},
          Null("sigma2_mean"),
          {"lower", -2.30265272975},
          {"upper", 6.30265272975}}},
        // Extreme inputs: a Bayes factor beyond the double range is infinite (null in the
        // JSON) beside its exact logarithm, and the posterior keeps its value.
        {"bayes_factor_binomial_simple",
         {{"successes", "2000"}, {"trials", "2000"}, {"p0", "0.5"}, {"p1", "0.9"}},
         {Null("bf10"), {"log10_bf10", 510.545010207}, {"posterior_h1", 1.0}}},
        {"bayes_factor_normal_mean",
         {{"sample_mean", "60"}, {"n", "1"}, {"sigma", "1"}, {"mu0", "0"}, {"prior_sd", "1"}},
         {Null("bf10"), {"bf01", 0.0}, {"log10_bf10", 390.714518715}, {"posterior_h1", 1.0}}},
        {"posterior_from_bayes_factor",
         {{"bayes_factor", "1e308"}, {"prior", "0.9"}},
         {{"posterior", 1.0}, Null("posterior_odds"), {"posterior_h0", 1.11111111111e-309}}},
    };
    for (const Solved& c : cases) expect_solved(c);
}

struct Refused {
    const char* id;
    std::vector<std::pair<std::string, std::string>> inputs;
    const char* message;
};

TEST(InferenceSolveJson, QuotedRefusalsOfTheLaterFamilies) {
    const std::vector<Refused> cases = {
        {"gamma_poisson_posterior",
         {{"shape", "2"}, {"rate", "1"}, {"counts", "3, -5, 4"}},
         "Poisson counts must be whole numbers >= 0"},
        {"map_gamma_poisson",
         {{"shape", "0.5"}, {"rate", "1"}, {"counts", "0, 0"}},
         "the posterior mode is at 0 (shape + sum of counts <= 1): no interior MAP"},
        {"gamma_poisson_predictive",
         {{"shape", "1"}, {"rate", "1"}, {"events", "2000000"}},
         "the number of events must be at most 1000000"},
        {"gamma_exponential_posterior",
         {{"shape", "2"}, {"rate", "1"}, {"times", "3, -5"}},
         "exponential observations must be positive"},
        {"probability_rate_greater_gamma",
         {{"shape1", "5"}, {"rate1", "0"}, {"shape2", "5"}, {"rate2", "1"}},
         "rate1 must be positive"},
        {"dirichlet_multinomial_posterior",
         {{"alpha", "1, -1, 1"}, {"counts", "2, 1, 0"}},
         "Dirichlet concentrations must be positive"},
        {"dirichlet_multinomial_evidence",
         {{"alpha", "1, 1, 1"}, {"counts", "2, 1.5, 0"}},
         "counts must be whole numbers >= 0"},
        {"bayes_theorem",
         {{"p_a", "0"}, {"p_b_given_a", "0.5"}, {"p_b_given_not_a", "0"}},
         "P(B) is 0: B cannot occur, so P(A|B) is undefined"},
        {"total_probability",
         {{"priors", "0.6, 0.4"}, {"conditionals", "0.1, 1.2"}},
         "the conditional probabilities must be between 0 and 1"},
        {"discrete_bayes_posterior",
         {{"priors", "0, 1"}, {"likelihoods", "1, 0"}},
         "the evidence is 0: no hypothesis gives the observation a positive probability"},
        {"discrete_bayes_posterior",
         {{"priors", "0.5, 0.5"}, {"likelihoods", "0.1, -0.2"}},
         "the likelihoods must not be negative"},
        {"diagnostic_test_predictive_values",
         {{"prevalence", "0"}, {"sensitivity", "0.9"}, {"specificity", "1"}},
         "a positive (or negative) result is impossible with these values: a predictive value is undefined"},
        {"sequential_test_posterior",
         {{"prevalence", "0.1"}, {"sensitivity", "0.9"}, {"specificity", "0.9"}, {"positives", "0"}},
         "at least one test result is needed"},
        {"sequential_test_posterior",
         {{"prevalence", "0.1"}, {"sensitivity", "0"}, {"specificity", "1"}, {"positives", "1"}},
         "this result is impossible with these values"},
        {"sequential_test_posterior",
         {{"prevalence", "0.1"}, {"sensitivity", "1"}, {"specificity", "1"}, {"positives", "1"}, {"negatives", "1"}},
         "this result is impossible with these values"},
        {"odds_to_probability", {{"odds", "-2"}}, "odds must not be negative"},
        {"posterior_from_likelihood_ratio",
         {{"prior", "0.1"}, {"likelihood_ratio", "-1"}},
         "a likelihood ratio must not be negative"},
        {"likelihood_ratios",
         {{"sensitivity", "0.9"}, {"specificity", "1"}},
         "sensitivity and specificity must be below 1 (and specificity above 0) for finite ratios"},
        {"bayes_factor_binomial_simple",
         {{"successes", "5"}, {"trials", "3"}, {"p0", "0.5"}, {"p1", "0.8"}},
         "successes cannot exceed trials"},
        {"posterior_from_bayes_factor", {{"bayes_factor", "-2"}, {"prior", "1.5"}}, "a Bayes factor must be positive"},
        {"laplace_approximation_beta",
         {{"alpha", "1"}, {"beta", "4"}},
         "the Laplace approximation needs an interior mode: alpha > 1 and beta > 1"},
        {"beta_prior_from_mean_sd",
         {{"mean", "0.5"}, {"sd", "0.5"}},
         "the variance must be smaller than mean x (1 - mean) for a beta distribution"},
        {"beta_prior_from_mean_sd",
         {{"mean", "0.3"}, {"sd", "1e-170"}},
         "the prior standard deviation is too small: alpha and beta would exceed the range of floating-point numbers"},
        {"normal_normal_summary",
         {{"prior_mean", "0"}, {"prior_sd", "1"}, {"sigma", "2"}, {"sample_mean", "1"}, {"n", "4"}, {"level", "1"}},
         "the credibility level must be strictly between 0 and 1 (0.95 for 95%)"},
    };
    for (const Refused& c : cases) {
        std::string req = request(c.id, c.inputs);
        SCOPED_TRACE(req);
        JsonValue a = answer(req);
        EXPECT_EQ(field(a, "outcome"), "INVALID_INPUT") << quorin::json_write(a);
        std::string tail = std::string(": ") + c.message + ".";
        std::string message = field(a, "message");
        EXPECT_TRUE(message.size() >= tail.size() &&
                    message.compare(message.size() - tail.size(), tail.size(), tail) == 0)
            << message;
    }
}

// The 41 capabilities of the inference subsystem.
constexpr std::string_view kInference[] = {
    "beta_binomial_posterior",
    "beta_binomial_evidence",
    "map_beta_binomial",
    "beta_binomial_predictive",
    "beta_posterior_tail_probability",
    "ab_test_probability_beta",
    "rule_of_succession",
    "beta_credible_interval",
    "beta_binomial_credible_interval",
    "gamma_credible_interval",
    "gamma_poisson_credible_interval",
    "beta_hdi",
    "gamma_hdi",
    "jeffreys_interval",
    "gamma_poisson_posterior",
    "gamma_poisson_predictive",
    "map_gamma_poisson",
    "gamma_exponential_posterior",
    "probability_rate_greater_gamma",
    "dirichlet_multinomial_posterior",
    "dirichlet_multinomial_evidence",
    "bayes_theorem",
    "total_probability",
    "discrete_bayes_posterior",
    "diagnostic_test_predictive_values",
    "sequential_test_posterior",
    "probability_to_odds",
    "odds_to_probability",
    "posterior_from_likelihood_ratio",
    "likelihood_ratios",
    "bayes_factor_binomial_simple",
    "bayes_factor_point_null_binomial",
    "bayes_factor_normal_mean",
    "posterior_from_bayes_factor",
    "posterior_model_probabilities",
    "laplace_approximation_beta",
    "beta_prior_from_mean_sd",
    "normal_posterior_predictive",
    "normal_normal_summary",
    "normal_normal_posterior",
    "normal_inverse_gamma_posterior",
};

// solve('id', a=1, b='1, 2') as a request with every value as text.
std::string request_of_example(const std::string& example) {
    std::smatch head;
    if (!std::regex_search(example, head, std::regex(R"(solve\('(\w+)')"))) return "";
    std::vector<std::pair<std::string, std::string>> inputs;
    std::regex arg(R"((\w+)=(?:'([^']*)'|([^,)\s]+)))");
    std::string rest = head.suffix();
    for (std::sregex_iterator it(rest.begin(), rest.end(), arg), end; it != end; ++it) {
        const std::smatch& m = *it;
        inputs.emplace_back(m[1], m[2].matched ? m[2].str() : m[3].str());
    }
    return request(head[1].str(), std::move(inputs));
}

TEST(InferenceSolveJson, EveryCapabilitySolvesItsStructuredExample) {
    auto pack = quorin::json_parse(bayes::model_pack_json());
    ASSERT_TRUE(pack);
    const JsonValue* procedures = pack.value.find("procedures");
    ASSERT_TRUE(procedures);
    int solved = 0;
    for (std::string_view id : kInference) {
        SCOPED_TRACE(std::string(id));
        const JsonValue* example = nullptr;
        for (const JsonValue& p : procedures->items()) {
            if (field(p, "key") == id) example = p.find("structured_example");
        }
        ASSERT_TRUE(example && example->is_string());
        std::string req = request_of_example(example->text());
        ASSERT_FALSE(req.empty()) << example->text();
        JsonValue a = answer(req);
        EXPECT_EQ(field(a, "outcome"), "SOLVED") << req << " -> " << quorin::json_write(a);
        solved += field(a, "outcome") == "SOLVED";
    }
    EXPECT_EQ(solved, 41);
}

}  // namespace
