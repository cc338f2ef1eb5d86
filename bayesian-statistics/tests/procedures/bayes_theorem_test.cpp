// The entries of src/procedures/bayes_theorem.cpp called directly with argument dicts.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kit/test_util.hpp"
#include "procedures/procedures.hpp"
#include "procedures/test_util.hpp"

namespace bayes {
namespace {
using kit_test::floats;
using procedure_test::Int;
using procedure_test::List;
using procedure_test::run_solved;

using kit_test::error_text;
using kit_test::value_error;

using kit_test::Args;
using kit_test::Entry;
using kit_test::RefusedCase;
using kit_test::run_refused;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(BayesTheoremEntries, StatedCases) {
    run_solved({
        {"bayes",
         bayes_theorem,
         {{"p_a", V(0.3)}, {"p_b_given_a", V(0.8)}, {"p_b_given_not_a", V(0.1)}},
         {{"p_a_given_b", 0.774193548387}, {"p_b", 0.31}, {"p_not_a_given_b", 0.225806451613}}},
        {"bayes prior 0",
         bayes_theorem,
         {{"p_a", V(0.0)}, {"p_b_given_a", V(0.7)}, {"p_b_given_not_a", V(0.5)}},
         {{"p_a_given_b", 0.0}, {"p_b", 0.5}, {"p_not_a_given_b", 1.0}}},
        {"total",
         total_probability,
         {{"priors", floats({0.5, 0.3, 0.2})}, {"conditionals", floats({0.01, 0.02, 0.05})}},
         {{"p_b", 0.021}, List("joint", {0.005, 0.006, 0.01})}},
        {"total one part",
         total_probability,
         {{"priors", floats({1.0})}, {"conditionals", floats({0.3})}},
         {{"p_b", 0.3}, List("joint", {0.3})}},
        {"discrete",
         discrete_bayes_posterior,
         {{"priors", floats({0.5, 0.3, 0.2})}, {"likelihoods", floats({0.1, 0.4, 0.7})}},
         {List("posterior", {0.161290322581, 0.387096774194, 0.451612903226}),
          {"evidence", 0.31},
          Int("map_hypothesis", 3),
          {"map_probability", 0.451612903226}}},
        {"discrete tie",
         discrete_bayes_posterior,
         {{"priors", floats({0.5, 0.5})}, {"likelihoods", floats({0.4, 0.4})}},
         {List("posterior", {0.5, 0.5}), {"evidence", 0.4}, Int("map_hypothesis", 1), {"map_probability", 0.5}}},
        {"discrete tie behind",
         discrete_bayes_posterior,
         {{"priors", floats({0.2, 0.4, 0.4})}, {"likelihoods", floats({0.1, 0.5, 0.5})}},
         {List("posterior", {0.047619047619, 0.47619047619, 0.47619047619}),
          {"evidence", 0.42},
          Int("map_hypothesis", 2),
          {"map_probability", 0.47619047619}}},
        {"discrete densities",
         discrete_bayes_posterior,
         {{"priors", floats({0.5, 0.5})}, {"likelihoods", floats({2.0, 0.5})}},
         {List("posterior", {0.8, 0.2}), {"evidence", 1.25}, Int("map_hypothesis", 1), {"map_probability", 0.8}}},
        {"discrete single",
         discrete_bayes_posterior,
         {{"priors", floats({1.0})}, {"likelihoods", floats({0.3})}},
         {List("posterior", {1.0}), {"evidence", 0.3}, Int("map_hypothesis", 1), {"map_probability", 1.0}}},
        {"ppv",
         diagnostic_test_predictive_values,
         {{"prevalence", V(0.01)}, {"sensitivity", V(0.9)}, {"specificity", V(0.95)}},
         {{"ppv", 0.153846153846},
          {"npv", 0.998937865109},
          {"p_positive", 0.0585},
          {"false_discovery_rate", 0.846153846154},
          {"false_omission_rate", 0.00106213489113}}},
        {"ppv symmetric",
         diagnostic_test_predictive_values,
         {{"prevalence", V(0.5)}, {"sensitivity", V(0.8)}, {"specificity", V(0.8)}},
         {{"ppv", 0.8},
          {"npv", 0.8},
          {"p_positive", 0.5},
          {"false_discovery_rate", 0.2},
          {"false_omission_rate", 0.2}}},
        {"ppv prevalence 0",
         diagnostic_test_predictive_values,
         {{"prevalence", V(0.0)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}},
         {{"ppv", 0.0},
          {"npv", 1.0},
          {"p_positive", 0.1},
          {"false_discovery_rate", 1.0},
          {"false_omission_rate", 0.0}}},
        {"sequential",
         sequential_test_posterior,
         {{"prevalence", V(0.01)},
          {"sensitivity", V(0.9)},
          {"specificity", V(0.95)},
          {"positives", V(2)},
          {"negatives", V(0)}},
         {{"posterior", 0.765957446809}, {"posterior_odds", 3.27272727273}}},
        {"sequential default negatives",
         sequential_test_posterior,
         {{"prevalence", V(0.01)}, {"sensitivity", V(0.9)}, {"specificity", V(0.95)}, {"positives", V(2)}},
         {{"posterior", 0.765957446809}, {"posterior_odds", 3.27272727273}}},
        {"sequential mixed",
         sequential_test_posterior,
         {{"prevalence", V(0.05)},
          {"sensitivity", V(0.8)},
          {"specificity", V(0.9)},
          {"positives", V(1)},
          {"negatives", V(1)}},
         {{"posterior", 0.0855614973262}, {"posterior_odds", 0.093567251462}}},
        {"sequential 3 positives",
         sequential_test_posterior,
         {{"prevalence", V(0.05)}, {"sensitivity", V(0.8)}, {"specificity", V(0.9)}, {"positives", V(3.0)}},
         {{"posterior", 0.964218455744}, {"posterior_odds", 26.9473684211}}},
        {"sequential sp 1",
         sequential_test_posterior,
         {{"prevalence", V(0.3)}, {"sensitivity", V(0.9)}, {"specificity", V(1.0)}, {"positives", V(1)}},
         {{"posterior", 1.0}, {"posterior_odds", kInf}}},
        {"sequential se 0",
         sequential_test_posterior,
         {{"prevalence", V(0.3)}, {"sensitivity", V(0.0)}, {"specificity", V(0.9)}, {"positives", V(2)}},
         {{"posterior", 0.0}, {"posterior_odds", 0.0}}},
        {"sequential impossible positives skipped",
         sequential_test_posterior,
         {{"prevalence", V(0.5)},
          {"sensitivity", V(0.0)},
          {"specificity", V(1.0)},
          {"positives", V(0)},
          {"negatives", V(3)}},
         {{"posterior", 0.5}, {"posterior_odds", 1.0}}},
        {"sequential 2000 positives",
         sequential_test_posterior,
         {{"prevalence", V(0.5)}, {"sensitivity", V(0.99)}, {"specificity", V(0.5)}, {"positives", V(2000)}},
         {{"posterior", 1.0}, {"posterior_odds", kInf}}},
        {"sequential 2000 negatives",
         sequential_test_posterior,
         {{"prevalence", V(0.5)},
          {"sensitivity", V(0.5)},
          {"specificity", V(0.99)},
          {"positives", V(0)},
          {"negatives", V(2000)}},
         {{"posterior", 0.0}, {"posterior_odds", 0.0}}},
        {"sequential 319 positives",
         sequential_test_posterior,
         {{"prevalence", V(0.5)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}, {"positives", V(319)}},
         {{"posterior", 1.0}, {"posterior_odds", kInf}}},
        {"sequential 400 negatives",
         sequential_test_posterior,
         {{"prevalence", V(0.5)},
          {"sensitivity", V(0.99)},
          {"specificity", V(0.99)},
          {"positives", V(0)},
          {"negatives", V(400)}},
         {{"posterior", 0.0}, {"posterior_odds", 0.0}}},
    });
    // 318 positives leave the log odds just below 700: finite odds near 1e303.
    PyResult r = sequential_test_posterior(
        V::dict({{"prevalence", V(0.5)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}, {"positives", V(318)}})
            .py());
    ASSERT_EQ(error_text(r), "ok");
    EXPECT_EQ(V(r.value())["posterior"].float_value(), 1.0);
    double odds = V(r.value())["posterior_odds"].float_value();
    EXPECT_GT(odds, 1e302);
    EXPECT_LT(odds, 1e304);
}

TEST(BayesTheoremEntries, Refusals) {
    const char* pb0 = "P(B) is 0: B cannot occur, so P(A|B) is undefined";
    const char* ppv =
        "a positive (or negative) result is impossible with these values: a predictive value is undefined";
    const char* impossible = "this result is impossible with these values";
    run_refused({
        {"pb 0 prior 0", bayes_theorem, {{"p_a", V(0.0)}, {"p_b_given_a", V(0.5)}, {"p_b_given_not_a", V(0.0)}}, pb0},
        {"pb 0 prior 1", bayes_theorem, {{"p_a", V(1.0)}, {"p_b_given_a", V(0.0)}, {"p_b_given_not_a", V(0.3)}}, pb0},
        {"likelihood first",
         bayes_theorem,
         {{"p_a", V(0.3)}, {"p_b_given_a", V(1.2)}, {"p_b_given_not_a", V(-1.0)}},
         "P(B|A) must be a probability between 0 and 1"},
        {"partition sum",
         total_probability,
         {{"priors", floats({0.5, 0.3})}, {"conditionals", floats({0.1, 0.2, 0.3})}},
         "the probabilities of the partition must sum to 1 (they sum to 0.8)"},
        {"conditionals length",
         total_probability,
         {{"priors", floats({0.6, 0.4})}, {"conditionals", floats({0.1, 0.2, 0.3})}},
         "the conditional probabilities must have 2 values (one per entry of the other list)"},
        {"conditional range",
         total_probability,
         {{"priors", floats({0.6, 0.4})}, {"conditionals", floats({0.1, 1.2})}},
         "the conditional probabilities must be between 0 and 1"},
        {"evidence 0",
         discrete_bayes_posterior,
         {{"priors", floats({0, 1})}, {"likelihoods", floats({1, 0})}},
         "the evidence is 0: no hypothesis gives the observation a positive probability"},
        {"negative likelihood",
         discrete_bayes_posterior,
         {{"priors", floats({0.5, 0.5})}, {"likelihoods", floats({0.1, -0.2})}},
         "the likelihoods must not be negative"},
        {"prior sum",
         discrete_bayes_posterior,
         {{"priors", floats({0.5, 0.6})}, {"likelihoods", floats({0.1, 0.2})}},
         "the prior probabilities must sum to 1 (they sum to 1.1)"},
        {"likelihoods length",
         discrete_bayes_posterior,
         {{"priors", floats({0.5, 0.3, 0.2})}, {"likelihoods", floats({0.1, 0.2})}},
         "the likelihoods must have 3 values (one per entry of the other list)"},
        {"no positive",
         diagnostic_test_predictive_values,
         {{"prevalence", V(0.0)}, {"sensitivity", V(0.9)}, {"specificity", V(1.0)}},
         ppv},
        {"no negative",
         diagnostic_test_predictive_values,
         {{"prevalence", V(1.0)}, {"sensitivity", V(1.0)}, {"specificity", V(0.5)}},
         ppv},
        {"sensitivity first",
         diagnostic_test_predictive_values,
         {{"prevalence", V(0.1)}, {"sensitivity", V(1.3)}, {"specificity", V(7.0)}},
         "sensitivity must be a probability between 0 and 1"},
        {"no results",
         sequential_test_posterior,
         {{"prevalence", V(0.1)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}, {"positives", V(0)}},
         "at least one test result is needed"},
        {"impossible positive",
         sequential_test_posterior,
         {{"prevalence", V(0.1)}, {"sensitivity", V(0.0)}, {"specificity", V(1.0)}, {"positives", V(1)}},
         impossible},
        {"prevalence 0",
         sequential_test_posterior,
         {{"prevalence", V(0.0)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}, {"positives", V(1)}},
         "prevalence must be strictly between 0 and 1"},
        {"positives 1.5",
         sequential_test_posterior,
         {{"prevalence", V(0.1)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}, {"positives", V(1.5)}},
         "the number of positive results must be a whole number >= 0"},
        {"negatives -1",
         sequential_test_posterior,
         {{"prevalence", V(0.1)},
          {"sensitivity", V(0.9)},
          {"specificity", V(0.9)},
          {"positives", V(1)},
          {"negatives", V(-1)}},
         "the number of negative results must be a whole number >= 0"},
    });
}

// A positive result that only the condition can give together with a negative one that
// only its absence can give cannot both happen: the answer is a refusal, not the
// posterior 1.0 (or 0.0) that the first kind of result alone would settle.
TEST(BayesTheoremEntries, ResultsImpossibleUnderBothStatusesAreRefused) {
    const char* impossible = "this result is impossible with these values";
    run_refused({
        {"perfect test, both results",
         sequential_test_posterior,
         {{"prevalence", V(0.3)},
          {"sensitivity", V(1.0)},
          {"specificity", V(1.0)},
          {"positives", V(1)},
          {"negatives", V(1)}},
         impossible},
        {"inverted test, both results",
         sequential_test_posterior,
         {{"prevalence", V(0.3)},
          {"sensitivity", V(0.0)},
          {"specificity", V(0.0)},
          {"positives", V(2)},
          {"negatives", V(1)}},
         impossible},
    });
    // One kind of result alone still settles the answer.
    run_solved({
        {"perfect test, positives",
         sequential_test_posterior,
         {{"prevalence", V(0.3)}, {"sensitivity", V(1.0)}, {"specificity", V(1.0)}, {"positives", V(3)}},
         {{"posterior", 1.0}, {"posterior_odds", kInf}}},
        {"perfect test, negatives",
         sequential_test_posterior,
         {{"prevalence", V(0.3)},
          {"sensitivity", V(1.0)},
          {"specificity", V(1.0)},
          {"positives", V(0)},
          {"negatives", V(2)}},
         {{"posterior", 0.0}, {"posterior_odds", 0.0}}},
    });
}
}  // namespace
}  // namespace bayes
