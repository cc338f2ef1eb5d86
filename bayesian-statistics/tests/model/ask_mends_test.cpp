// Questions the stated reading would answer, wrongly: each is a question other than the one the
// reading answers, or puts a value where it does not belong. Each now ends asking for the inputs,
// with the doubt that says why.
#include <gtest/gtest.h>

#include <string>

#include "ask/ask.hpp"
#include "lib.hpp"

namespace {

struct Mend {
    const char* question;
    const char* said;  // a part of the reply's message
    const char* key;   // the capability the reply names, "" for any
};

void PrintTo(const Mend& m, std::ostream* os) { *os << m.question; }

const Mend kMends[] = {
    // Without a question verb the asked phrase was the heading ("Gauss-Hermite rule"): its nodes were
    // given for the weights asked after the colon, and the G-function's variance for its indices.
    {"Gauss-Hermite rule with 5 nodes: weights?", "the question does not say which quantity it asks for",
     "gauss_hermite_rule"},
    {"Sobol G-function with a = [0, 1, 4.5, 9]. Total-order indices?",
     "the question does not say which quantity it asks for", "sobol_indices_g_function"},
    {"Probability 0.25: odds?", "the question does not say which quantity it asks for", ""},
    // Asked twice, the first one after the colon before the question verb of the second.
    {"Payoffs [[5, 1], [2, 4]], probabilities [0.3, 0.7]: best expected value; also which action.",
     "the question does not say which quantity it asks for", "expected_value_decision"},
    // A word of the asking sentence names another result than the one the reading gives.
    {"Three candidate models have log marginal likelihoods of -102.3, -100.1 and -101.7 (natural logs) and prior "
     "probabilities 0.5, 0.3 and 0.2. Compute the posterior probability of each model.",
     "the asked 'model' is a word of another result, not of best_probability", "posterior_model_probabilities"},
    {"What is the probability of the complement if the odds in favour are 0.6?",
     "the asked 'complement' is a word of another result, not of probability", "odds_to_probability"},
    {"Prevalence 4%, sensitivity 90%, specificity 92%. What is the probability that a random patient gets a negative "
     "result?",
     "the asked 'negative' is a word of another result, not of p_positive", "diagnostic_test_predictive_values"},
    {"Ishigami function at a = 7, b = 0.1 -- how much variance is due to x1 alone?",
     "the asked 'x1' is a word of another result, not of variance", "sobol_indices_ishigami"},
    {"Laplace criterion, payoffs [[20, 5], [12, 12]]. What is the value of the chosen action?",
     "the asked 'value' is a word of another result, not of best_action", "decision_criteria_under_uncertainty"},
    // What the capability is named for is its whole answer, not the prior sample size.
    {"Mean 0.35 and sd 0.12: what Beta prior is that?",
     "the question asks for what this capability is named for, not for prior_sample_size", "beta_prior_from_mean_sd"},
    // A choice's name is no word of a number near it: 0.7 is the weight of the worst outcome, the
    // complement of the optimism, and "sin" told no value of x in degrees.
    {"Payoffs [[12, 3, 7], [9, 9, 2], [4, 6, 11]]. Hurwicz criterion placing weight 0.7 on the worst outcome. Which "
     "action is chosen?",
     "1 stated value(s) could not be placed", "decision_criteria_under_uncertainty"},
    {"sin of an angle measured as 30 degrees with a standard uncertainty of 1 degree. What is the uncertainty of "
     "sin(theta)?",
     "could not be placed", ""},
    // A bound: P(X <= 4), not P(X = 4).
    {"With a Gamma(shape=6, rate=2) posterior, what is the probability of 4 or fewer events in the next period?",
     "the bound 'fewer' said with 4 is not read", ""},
    // A criterion no capability knows, answered as the break-even probability.
    {"Payoffs [[18, 2], [8, 10]] \u2014 use the Savage criterion. Which action?",
     "the question names 'Savage', which this reader does not know", ""},
    // The stated reading asked the engine for P(disease | positive) here.
    {"Sensitivity 0.9, specificity 0.95, prevalence 1%. A patient tests negative. What is the probability that she has "
     "the disease?",
     "could not be read completely", ""},
};

class Mends : public testing::TestWithParam<Mend> {};

TEST_P(Mends, TheReplyAsksForTheInputs) {
    const Mend& m = GetParam();
    const quorin::JsonValue r = quorin::ask_question(bayes::model_engine(), m.question);
    const quorin::JsonValue* outcome = r.find("outcome");
    const quorin::JsonValue* message = r.find("message");
    const quorin::JsonValue* key = r.find("capability");
    ASSERT_TRUE(outcome && message && key) << quorin::json_write(r);
    EXPECT_EQ(outcome->text(), "NEEDS_INPUT") << quorin::json_write(r);
    EXPECT_NE(message->text().find(m.said), std::string::npos) << message->text();
    if (*m.key) {
        EXPECT_EQ(key->text(), m.key);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Mends, testing::ValuesIn(kMends));

// A whole number that a double does not hold is placed as written, never as the double nearest it.
TEST(Mends, AWholeNumberIsPlacedAsWritten) {
    const quorin::JsonValue r =
        quorin::ask_question(bayes::model_engine(),
                             "What is the posterior mean of p after 3 successes in 9007199254740993 trials with a "
                             "Beta(1, 1) prior?");
    const quorin::JsonValue* inputs = r.find("inputs");
    ASSERT_TRUE(inputs) << quorin::json_write(r);
    const quorin::JsonValue* trials = inputs->find("trials");
    ASSERT_TRUE(trials) << quorin::json_write(r);
    EXPECT_EQ(quorin::json_write(*trials), "9007199254740993");
}

}  // namespace
