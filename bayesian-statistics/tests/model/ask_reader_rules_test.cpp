// The question reader on the model's own data: readings that a plain fault of a rule used to
// block or get wrong, each with the question that shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "lib.hpp"

namespace {

std::string member(const quorin::JsonValue& reply, const char* key) {
    const quorin::JsonValue* v = reply.find(key);
    return v ? quorin::json_write(*v) : "absent";
}

std::size_t count_of(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

struct Answered {
    const char* why;
    const char* question;
    const char* key;
    const char* inputs;
    const char* target;
};

const std::vector<Answered> kAnswered = {
    {"an interval asked as a whole, its level written as a percentage",
     "What is the 95% credible interval of a beta distribution with alpha 3 and beta 9?", "beta_credible_interval",
     R"({"alpha":3.0,"beta":9.0,"level":0.95})", "lower"},
    {"the elements of Beta(a, b) in a documented form, confirmed by a check that changes both",
     "What is the credible interval of Beta(13, 31)?", "beta_credible_interval", R"({"alpha":13.0,"beta":31.0})",
     "lower"},
    {"'state' after 'first' is a noun, not the verb that opens the asked phrase",
     "At what probability of the first state are the two actions with payoffs [[100, 0], [40, 60]] equally good?",
     "break_even_probability", R"({"payoffs":[[100,0],[40,60]]})", "break_even"},
    {"'what's' asks as 'what' does",
     "What's the positive predictive value with prevalence 0.01, sensitivity 0.95 and specificity 0.9?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.01,"sensitivity":0.95,"specificity":0.9})", "ppv"},
    {"'test' before the sensitivity no longer speaks for the prevalence",
     "The test has sensitivity 0.95 and specificity 0.9 and the prevalence is 0.01. What is the positive predictive "
     "value?",
     "diagnostic_test_predictive_values", R"({"prevalence":0.01,"sensitivity":0.95,"specificity":0.9})", "ppv"},
    {"a short asked word that the capability uses ('KL') is no bare symbol",
     "What is the KL divergence between beta distributions with alpha1 = 2, beta1 = 3, alpha2 = 4 and beta2 = 5?",
     "kl_divergence_beta", R"({"alpha1":2.0,"beta1":3.0,"alpha2":4.0,"beta2":5.0})", "kl"},
    {"two numbers joined by 'and' after the name of a list input are that list",
     "Which action has the best expected value with payoffs [[10, 0], [4, 6]] and probabilities 0.3 and 0.7?",
     "expected_value_decision", R"({"payoffs":[[10,0],[4,6]],"probabilities":[0.3,0.7]})", ""},
    {"the asked 'odds' describe the result, not the number after 'probability of'",
     "What are the odds for a probability of 0.2?", "probability_to_odds", R"({"probability":0.2})", "odds"},
    {"'beta prior' past 'with' does not describe the mean",
     "What is the prior sample size of a beta prior with mean 0.3 and standard deviation 0.1?",
     "beta_prior_from_mean_sd", R"({"mean":0.3,"sd":0.1})", "prior_sample_size"},
    {"the optional input's meaning sharing the capability's own words raises no doubt",
     "What is the lower limit of the Jeffreys interval for 3 successes in 20 trials?", "jeffreys_interval",
     R"({"successes":3,"trials":20})", "lower"},
    {"a prior written Beta(a, b) outside a documented form",
     "My prior is Beta(2, 2) and I observe 7 heads in 10 flips. What is the posterior mean?", "beta_binomial_posterior",
     R"({"alpha":2.0,"beta":2.0,"successes":7,"trials":10})", "posterior_mean"},
    {"Gamma(a, b) as shape and rate, and a last sentence without a verb that names the result",
     "Gamma(3, 2) prior on a Poisson rate, observed counts 4, 6, 5 and 3. Posterior mean of the rate?",
     "gamma_poisson_posterior", R"({"shape":3.0,"rate":2.0,"counts":[4.0,6.0,5.0,3.0]})", "posterior_mean"},
    {"'k out of n' as successes and trials", "What is the Jeffreys interval for 7 out of 25?", "jeffreys_interval",
     R"({"successes":7,"trials":25})", "lower"},
    {"Dirichlet(a, b, c) as the prior concentrations",
     "With a Dirichlet(1, 1, 1) prior and counts [3, 5, 2], what are the posterior means?",
     "dirichlet_multinomial_posterior", R"({"alpha":[1,1,1],"counts":[3,5,2]})", ""},
    {"values with their uncertainties go to each input and its 'u' partner in order",
     "A length is 2.0 \u00b1 0.1 and a width is 3.0 \u00b1 0.2. What is the uncertainty of the area?",
     "uncertainty_product_quotient", R"({"a":2.0,"ua":0.1,"b":3.0,"ub":0.2})", "u_product"},
    {"an interval asked by name, from a capability whose primary result is not one of its ends",
     "What is the 90% interval of the Laplace approximation of a beta posterior with alpha 20 and beta 10?",
     "laplace_approximation_beta", R"({"alpha":20.0,"beta":10.0,"level":0.9})", "lower"},
    {"odds written as a ratio", "What is the probability for odds of 3 to 2?", "odds_to_probability", R"({"odds":1.5})",
     "probability"},
    {"'squared' as the exponent of a power", "What is the uncertainty of x squared with x = 3.0 and ux = 0.1?",
     "uncertainty_power", R"({"x":3.0,"ux":0.1,"exponent":2.0})", "uncertainty"},
    {"several values with their uncertainties are the two lists",
     "What is the weighted mean of 5.2 \u00b1 0.1, 5.5 \u00b1 0.2 and 5.4 \u00b1 0.3?",
     "inverse_variance_weighted_mean", R"({"values":[5.2,5.5,5.4],"uncertainties":[0.1,0.2,0.3]})", "weighted_mean"},
};

// Notation that belongs to another capability's inputs, or is written twice, never gives an answer.
const std::vector<const char*> kNotationRefused = {
    "What is the probability that rate 1 exceeds rate 2 with Gamma(3, 2) and Gamma(5, 4)?",
    "My prior is Beta(2, 2), later Beta(3, 3), and I observe 7 heads in 10 flips. What is the posterior mean?",
    "What is the Jeffreys interval for 7.5 out of 25?",
    "What is the probability of exactly 2 successes in 5 future trials with Gamma(3, 7)?",
    // Odds against are the other way round.
    "What is the probability for odds of 3 to 2 against?",
    // A relative uncertainty is no standard uncertainty.
    "What is the uncertainty of ln(x) for 5 \u00b1 4%?",
    // Three values with uncertainties for two inputs and their partners: no order says which.
    "Sides 2.0 \u00b1 0.1, 3.0 \u00b1 0.2 and 4.0 \u00b1 0.1: what is the uncertainty of the product?",
};

TEST(ReaderRules, ReadAsIntended) {
    const quorin::Engine& e = bayes::model_engine();
    for (const auto& a : kAnswered) {
        SCOPED_TRACE(std::string(a.why) + ": " + a.question);
        const quorin::JsonValue r = quorin::ask_question(e, a.question);
        EXPECT_EQ(member(r, "outcome"), "\"SOLVED\"") << member(r, "message");
        EXPECT_EQ(member(r, "capability"), std::string("\"") + a.key + "\"");
        EXPECT_EQ(member(r, "inputs"), a.inputs);
        if (*a.target) EXPECT_EQ(member(r, "target"), std::string("\"") + a.target + "\"");
    }
}

TEST(ReaderRules, NotationForOtherInputsIsNotAnswered) {
    for (const char* q : kNotationRefused) {
        const quorin::JsonValue r = quorin::ask_question(bayes::model_engine(), q);
        EXPECT_NE(member(r, "outcome"), "\"SOLVED\"") << q << "\n" << quorin::json_write(r);
    }
}

TEST(ReaderRules, NamedOutputsAreNotTheWholeResult) {
    // "indices" name the first-order and total indices, not the primary variance: no answer.
    const quorin::JsonValue r =
        quorin::ask_question(bayes::model_engine(), "What are the Sobol indices of the G function with a = [0, 1, 9]?");
    EXPECT_NE(member(r, "outcome"), "\"SOLVED\"") << quorin::json_write(r);
}

TEST(ReaderRules, AnOutputNamedAfterOfIsNotTheWholeResult) {
    // The primary result is the product's uncertainty: a question about the quotient's is never
    // answered with it.
    const quorin::JsonValue r = quorin::ask_question(
        bayes::model_engine(), "What is the uncertainty of the quotient with a = 10, ua = 0.5, b = 4 and ub = 0.2?");
    if (member(r, "outcome") == "\"SOLVED\"") EXPECT_EQ(member(r, "target"), "\"u_quotient\"") << quorin::json_write(r);
}

TEST(ReaderRules, AnIntegrationRangeIsNotTheDataList) {
    const quorin::JsonValue r = quorin::ask_question(
        bayes::model_engine(), "Estimate the integral between 0 and 2 from the function values 1.2, 0.8, 1.5 and 1.1.");
    if (member(r, "outcome") == "\"SOLVED\"")
        EXPECT_EQ(member(r, "inputs"), R"({"values":[1.2,0.8,1.5,1.1],"lower":0.0,"upper":2.0})");
    const quorin::JsonValue* inputs = r.find("inputs");
    ASSERT_TRUE(inputs);
    if (const quorin::JsonValue* values = inputs->find("values")) EXPECT_EQ(values->size(), 4u);
}

TEST(ReaderRules, APercentageIsNeverAHalfWidth) {
    const quorin::JsonValue r = quorin::ask_question(
        bayes::model_engine(), "How many Monte Carlo draws do I need for a 95% half-width of 0.01 with sigma 2?");
    const quorin::JsonValue* inputs = r.find("inputs");
    ASSERT_TRUE(inputs);
    if (const quorin::JsonValue* hw = inputs->find("half_width")) EXPECT_EQ(quorin::json_write(*hw), "0.01");
}

TEST(ReaderRules, MessagesSayEachDoubtOnceInWords) {
    const quorin::Engine& e = bayes::model_engine();
    const std::string pairs =
        member(quorin::ask_question(e, "How different are Beta(4, 4), Beta(2, 6) and Beta(1, 1) in KL divergence?"), "message");
    EXPECT_EQ(count_of(pairs, "points written as pairs"), 1u) << pairs;

    const std::string said = member(
        quorin::ask_question(e,
                             "The sample mean is 1.2 from n = 25 observations with known sigma 2. Test mu0 = 0 with a "
                             "normal prior of sd 1 on the mean under the alternative. What is the evidence ratio?"),
        "message");
    EXPECT_NE(said.find("'bayes'"), std::string::npos) << said;
    EXPECT_EQ(said.find("'baye'"), std::string::npos) << said;
}

}  // namespace
