// The entries of the gamma, Dirichlet, Bayes' theorem, odds, Bayes-factor, approximation
// and normal-model families called with argument dicts: worked examples and stated
// cases, the quoted refusals in their order, and extreme inputs that must end in an
// answer or a clear refusal rather than an internal failure.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kit_test_util.hpp"
#include "procedures/procedures.hpp"

namespace bayes {
namespace {

using kit_test::floats;

using kit_test::error_text;
using kit_test::value_error;

using kit_test::Args;
using kit_test::Entry;
using kit_test::RefusedCase;
using kit_test::run_refused;

// EXPECT_EQ treats equal infinities as equal, so an infinite output can be listed like any other
// expected value.
constexpr double kInf = std::numeric_limits<double>::infinity();

// An expected output: a float, an int, a list of floats, or None.
struct Output {
  const char* key;
  // Set for a float or an int. Left empty, it means a list when list has entries and None when it
  // has not, so an expected empty list cannot be written with this type.
  std::optional<double> value;
  std::vector<double> list = {};
  // Tested before value in expect_outputs, which then reads value without looking whether it is
  // set, so an int entry must carry one.
  bool is_int = false;
};

Output None(const char* key) { return {key, std::nullopt}; }
// The integer travels as a double and is cast back for the comparison, which is exact up to 2^53.
// The uses here are small one-based positions.
Output Int(const char* key, long long v) { return {key, static_cast<double>(v), {}, true}; }
Output List(const char* key, std::vector<double> v) { return {key, std::nullopt, std::move(v)}; }

// One call and its complete answer. The outputs must stand in the order in which the entry returns
// its keys, and a key left out here is a failure.
struct SolvedCase {
  const char* name;
  Entry entry;
  Args args;
  std::vector<Output> outputs;
};

// The comparison is exact, yet the expected numbers carry at most twelve significant digits. An
// entry must therefore return values already rounded that way: the square root of 0.875 is
// expected as 0.935414346693, and the unrounded double would fail. The type is asserted first, so
// an int in place of a float is reported. That assertion leaves only this helper, and the caller
// goes on with the next value.
void expect_float(const V& v, double expected, const char* key) {
  ASSERT_TRUE(v.is_float()) << key << " = " << format(v, "r");
  EXPECT_EQ(v.float_value(), expected) << key << " = " << format(v, "r");
}

// Walks the returned dict and the expected list side by side. The first two assertions guard what
// follows: without a success there is no value to read, and with a shorter dict the index would
// run past its end.
void expect_outputs(const PyResult& r, const std::vector<Output>& outputs) {
  ASSERT_EQ(error_text(r), "ok");
  std::vector<std::pair<V, V>> items = V(r.value()).dict_items();
  ASSERT_EQ(items.size(), outputs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Output& o = outputs[i];
    // Matching by position makes the order of the keys part of the contract, not just their names.
    EXPECT_EQ(format(items[i].first, ""), o.key);
    const V& v = items[i].second;
    // The order of these branches matters: an int also has a value, and None is what remains when
    // neither a value nor a list is given.
    if (o.is_int) {
      ASSERT_TRUE(v.is_int()) << o.key << " = " << format(v, "r");
      EXPECT_EQ(v.as_i64(), static_cast<long long>(*o.value)) << o.key;
    } else if (o.value) {
      expect_float(v, *o.value, o.key);
    } else if (!o.list.empty()) {
      ASSERT_TRUE(v.is_list()) << o.key;
      std::vector<V> got = v.items();
      ASSERT_EQ(got.size(), o.list.size()) << o.key;
      for (size_t j = 0; j < got.size(); ++j) expect_float(got[j], o.list[j], o.key);
    } else {
      EXPECT_TRUE(v.is_none()) << o.key << " = " << format(v, "r");
    }
  }
}

// A failed assertion inside expect_outputs ends the checks of that case only. The loop goes on
// with the next one, and the trace tells which case a message belongs to.
void run_solved(const std::vector<SolvedCase>& cases) {
  for (const SolvedCase& c : cases) {
    SCOPED_TRACE(c.name);
    expect_outputs(c.entry(V::dict(c.args).py()), c.outputs);
  }
}

// A gamma prior with Poisson counts adds the sum of the counts to the shape and their number to
// the rate. Shape 2, rate 1 and counts 3, 5, 4 give 14 and 4, hence mean 14/4 = 3.5, variance
// 14/16 = 0.875 and mode 13/4 = 3.25, while the maximum-likelihood rate is 12/3 = 4. Exponential
// times work the other way round: three times summing to 2.5 raise the shape from 2 to 5 and the
// rate from 1 to 3.5.
TEST(GammaFamilyEntries, StatedCases) {
  // With shape 1 and rate 1 the predictive probability of k events is 0.5^(k+1), so 0 and 1 events
  // give 0.5 and 0.25, and 2000 events underflow to 0.0. The predictive variance exceeds the mean:
  // for shape 12 and rate 4 it is 3 x 5/4 = 3.75. For two rates of shape 1, the chance that the
  // first is greater is rate2/(rate1 + rate2), here 2/3. Swapping the groups must exchange the
  // probabilities, and the mean ratio turns from 2/2.5 = 0.8 into 1.25.
  run_solved({
      {"posterior", gamma_poisson_posterior, {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, 5, 4})}},
       {{"post_shape", 14.0}, {"post_rate", 4.0}, {"posterior_mean", 3.5}, {"posterior_variance", 0.875},
        {"posterior_sd", 0.935414346693}}},
      {"posterior 2", gamma_poisson_posterior, {{"shape", V(1.0)}, {"rate", V(0.5)}, {"counts", floats({0, 2, 1, 1})}},
       {{"post_shape", 5.0}, {"post_rate", 4.5}, {"posterior_mean", 1.11111111111},
        {"posterior_variance", 0.246913580247}, {"posterior_sd", 0.496903995}}},
      {"posterior count 3.0", gamma_poisson_posterior, {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3.0, 5, 4})}},
       {{"post_shape", 14.0}, {"post_rate", 4.0}, {"posterior_mean", 3.5}, {"posterior_variance", 0.875},
        {"posterior_sd", 0.935414346693}}},
      {"predictive", gamma_poisson_predictive, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(0)}},
       {{"probability", 0.5}, {"prob_at_most", 0.5}, {"predictive_mean", 1.0}, {"predictive_variance", 2.0}}},
      {"predictive 12 4 2", gamma_poisson_predictive, {{"shape", V(12.0)}, {"rate", V(4.0)}, {"events", V(2)}},
       {{"probability", 0.214404767416}, {"prob_at_most", 0.448050988319}, {"predictive_mean", 3.0},
        {"predictive_variance", 3.75}}},
      {"predictive 1 1 1", gamma_poisson_predictive, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(1)}},
       {{"probability", 0.25}, {"prob_at_most", 0.75}, {"predictive_mean", 1.0}, {"predictive_variance", 2.0}}},
      {"predictive 3 1 2", gamma_poisson_predictive, {{"shape", V(3.0)}, {"rate", V(1.0)}, {"events", V(2)}},
       {{"probability", 0.1875}, {"prob_at_most", 0.5}, {"predictive_mean", 3.0}, {"predictive_variance", 6.0}}},
      {"predictive 2.5 0.5 10", gamma_poisson_predictive, {{"shape", V(2.5)}, {"rate", V(0.5)}, {"events", V(10)}},
       {{"probability", 0.0315579502017}, {"prob_at_most", 0.90905070552}, {"predictive_mean", 5.0},
        {"predictive_variance", 15.0}}},
      // Far in the tail the exact sum rounds to 1 and is capped there.
      {"predictive capped", gamma_poisson_predictive, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(2000)}},
       {{"probability", 0.0}, {"prob_at_most", 1.0}, {"predictive_mean", 1.0}, {"predictive_variance", 2.0}}},
      {"map", map_gamma_poisson, {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, 5, 4})}},
       {{"map", 3.25}, {"mle", 4.0}, {"posterior_mean", 3.5}}},
      {"map 2", map_gamma_poisson, {{"shape", V(1.0)}, {"rate", V(0.5)}, {"counts", floats({0, 2, 1, 1})}},
       {{"map", 0.888888888889}, {"mle", 1.0}, {"posterior_mean", 1.11111111111}}},
      {"exponential", gamma_exponential_posterior, {{"shape", V(2.0)}, {"rate", V(1.0)}, {"times", floats({0.5, 1.2, 0.8})}},
       {{"post_shape", 5.0}, {"post_rate", 3.5}, {"posterior_mean", 1.42857142857},
        {"posterior_variance", 0.408163265306}, {"posterior_sd", 0.638876565}}},
      {"exponential 2", gamma_exponential_posterior, {{"shape", V(1.0)}, {"rate", V(2.0)}, {"times", floats({3, 5})}},
       {{"post_shape", 3.0}, {"post_rate", 10.0}, {"posterior_mean", 0.3}, {"posterior_variance", 0.03},
        {"posterior_sd", 0.173205080757}}},
      {"rates equal", probability_rate_greater_gamma, {{"shape1", V(5.0)}, {"rate1", V(1.0)}, {"shape2", V(5.0)}, {"rate2", V(1.0)}},
       {{"prob_1_greater", 0.5}, {"prob_2_greater", 0.5}, {"rate_ratio_mean", 1.0}}},
      {"rates 20 10 30 12", probability_rate_greater_gamma,
       {{"shape1", V(20.0)}, {"rate1", V(10.0)}, {"shape2", V(30.0)}, {"rate2", V(12.0)}},
       {{"prob_1_greater", 0.213790214766}, {"prob_2_greater", 0.786209785234}, {"rate_ratio_mean", 0.8}}},
      {"rates swapped", probability_rate_greater_gamma,
       {{"shape1", V(30.0)}, {"rate1", V(12.0)}, {"shape2", V(20.0)}, {"rate2", V(10.0)}},
       {{"prob_1_greater", 0.786209785234}, {"prob_2_greater", 0.213790214766}, {"rate_ratio_mean", 1.25}}},
      {"rates 1 1 1 2", probability_rate_greater_gamma, {{"shape1", V(1.0)}, {"rate1", V(1.0)}, {"shape2", V(1.0)}, {"rate2", V(2.0)}},
       {{"prob_1_greater", 0.666666666667}, {"prob_2_greater", 0.333333333333}, {"rate_ratio_mean", 2.0}}},
  });
}

// Several cases break more than one rule on purpose, and the expected text shows which check must
// come first. A zero shape is named before a negative rate, a negative count before the missing
// interior mode, and rate1 before shape2 before rate2. Swapping checks in an entry changes the
// message and fails here.
TEST(GammaFamilyEntries, Refusals) {
  const char* counts = "Poisson counts must be whole numbers >= 0";
  // The mode (shape + sum - 1) / rate is positive only when shape plus sum exceeds 1. Shape 0.5
  // with counts 0, 0 gives 0.5, and shape 1 with count 0 gives exactly 1. Both are refused, so the
  // boundary itself counts as no interior mode.
  const char* mode = "the posterior mode is at 0 (shape + sum of counts <= 1): no interior MAP";
  // Whole numbers are judged by value and not by type: count 3.0 is accepted above, while count
  // 2.5 and 1.5 events are not. The number of events also has an upper bound, tried with the next
  // integer, 1000001, and with the float 1e18. The lists of counts and of times each need at least
  // one entry.
  run_refused({
      {"negative count", gamma_poisson_posterior, {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, -5, 4})}}, counts},
      {"fractional count", gamma_poisson_posterior, {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({2.5})}}, counts},
      {"empty counts", gamma_poisson_posterior, {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({})}},
       "the counts needs at least 1 values"},
      {"shape before rate", gamma_poisson_posterior, {{"shape", V(0.0)}, {"rate", V(-1.0)}, {"counts", floats({1})}},
       "the prior shape must be positive"},
      {"map shape", map_gamma_poisson, {{"shape", V(0.0)}, {"rate", V(1.0)}, {"counts", floats({1})}},
       "the prior shape must be positive"},
      {"map mode below 1", map_gamma_poisson, {{"shape", V(0.5)}, {"rate", V(1.0)}, {"counts", floats({0, 0})}}, mode},
      {"map mode exactly 1", map_gamma_poisson, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({0})}}, mode},
      {"map counts first", map_gamma_poisson, {{"shape", V(0.5)}, {"rate", V(1.0)}, {"counts", floats({0, -1})}}, counts},
      {"predictive shape", gamma_poisson_predictive, {{"shape", V(0.0)}, {"rate", V(1.0)}, {"events", V(1)}},
       "the shape must be positive"},
      {"predictive rate", gamma_poisson_predictive, {{"shape", V(1.0)}, {"rate", V(0.0)}, {"events", V(1)}},
       "the rate must be positive"},
      {"predictive events 1.5", gamma_poisson_predictive, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(1.5)}},
       "the number of events must be a whole number >= 0"},
      {"predictive events -1", gamma_poisson_predictive, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(-1)}},
       "the number of events must be a whole number >= 0"},
      {"predictive events bound", gamma_poisson_predictive, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(1000001)}},
       "the number of events must be at most 1000000"},
      {"predictive events huge", gamma_poisson_predictive, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(1e18)}},
       "the number of events must be at most 1000000"},
      {"negative time", gamma_exponential_posterior, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"times", floats({3, -5})}},
       "exponential observations must be positive"},
      {"zero time", gamma_exponential_posterior, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"times", floats({0})}},
       "exponential observations must be positive"},
      {"empty times", gamma_exponential_posterior, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"times", floats({})}},
       "the observed times needs at least 1 values"},
      {"rate1", probability_rate_greater_gamma, {{"shape1", V(1.0)}, {"rate1", V(0.0)}, {"shape2", V(-1.0)}, {"rate2", V(1.0)}},
       "rate1 must be positive"},
      {"shape2", probability_rate_greater_gamma, {{"shape1", V(1.0)}, {"rate1", V(1.0)}, {"shape2", V(-1.0)}, {"rate2", V(0.0)}},
       "shape2 must be positive"},
  });
}

// The posterior adds each count to its concentration, and a component's variance is a(S - a) /
// (S^2 (S + 1)) with S the new total. For 11, 6 and 4 the total is 21, so the first mean is 11/21
// and its variance 11 x 10 / (441 x 22) = 0.01134. Without counts the prior comes back:
// concentrations 1 and 3 give 3 / (16 x 5) = 0.0375 for both components.
TEST(DirichletEntries, StatedCasesAndRefusals) {
  // The evidence includes the multinomial coefficient, so it is the probability of the count
  // vector and not of one sequence. Under concentrations 1, 1, 1 the 10 ways to split 3 draws over
  // three categories are equally likely, giving 0.1; with two categories the 7 splits of 6 draws
  // give 1/7. For 0.5, 0.5 with counts 3 and 3 it is 20 x 1.875^2 / 720 = 0.09765625. Zero draws
  // have probability 1 and logarithm 0.
  run_solved({
      {"posterior", dirichlet_multinomial_posterior, {{"alpha", floats({1, 1, 1})}, {"counts", floats({10, 5, 3})}},
       {List("post_alpha", {11.0, 6.0, 4.0}), List("posterior_means", {0.52380952381, 0.285714285714, 0.190476190476}),
        List("posterior_variances", {0.0113378684807, 0.00927643784787, 0.00700886415172})}},
      {"posterior 4", dirichlet_multinomial_posterior, {{"alpha", floats({2, 2, 2, 2})}, {"counts", floats({3, 0, 7, 1})}},
       {List("post_alpha", {5.0, 2.0, 9.0, 3.0}),
        List("posterior_means", {0.263157894737, 0.105263157895, 0.473684210526, 0.157894736842}),
        List("posterior_variances", {0.00969529085873, 0.00470914127424, 0.0124653739612, 0.00664819944598})}},
      {"evidence", dirichlet_multinomial_evidence, {{"alpha", floats({1, 1, 1})}, {"counts", floats({2, 1, 0})}},
       {{"probability", 0.1}, {"log_probability", -2.30258509299}}},
      {"evidence half", dirichlet_multinomial_evidence, {{"alpha", floats({0.5, 0.5})}, {"counts", floats({3, 3})}},
       {{"probability", 0.09765625}, {"log_probability", -2.32630161961}}},
      {"evidence uniform", dirichlet_multinomial_evidence, {{"alpha", floats({1, 1})}, {"counts", floats({3, 3})}},
       {{"probability", 0.142857142857}, {"log_probability", -1.94591014906}}},
      {"evidence no counts", dirichlet_multinomial_evidence, {{"alpha", floats({2.5, 0.5, 1})}, {"counts", floats({0, 0, 0})}},
       {{"probability", 1.0}, {"log_probability", 0.0}}},
      {"posterior no counts", dirichlet_multinomial_posterior, {{"alpha", floats({1, 3})}, {"counts", floats({0, 0.0})}},
       {List("post_alpha", {1.0, 3.0}), List("posterior_means", {0.25, 0.75}), List("posterior_variances", {0.0375, 0.0375})}},
  });
  const char* positive = "Dirichlet concentrations must be positive";
  const char* whole = "counts must be whole numbers >= 0";
  // The length comparison runs before the sign check: concentrations 1, -1, 1 with two counts are
  // refused for the length. A single concentration is refused as well, although it has a matching
  // count. A zero concentration is invalid, but a zero count is not.
  run_refused({
      {"negative alpha", dirichlet_multinomial_posterior, {{"alpha", floats({1, -1, 1})}, {"counts", floats({2, 1, 0})}}, positive},
      {"zero alpha", dirichlet_multinomial_evidence, {{"alpha", floats({1, 0, 1})}, {"counts", floats({2, 1, 0})}}, positive},
      {"fractional count", dirichlet_multinomial_posterior, {{"alpha", floats({1, 1, 1})}, {"counts", floats({2, 1.5, 0})}}, whole},
      {"negative count", dirichlet_multinomial_evidence, {{"alpha", floats({1, 1, 1})}, {"counts", floats({2, -1, 0})}}, whole},
      {"length before sign", dirichlet_multinomial_posterior, {{"alpha", floats({1, -1, 1})}, {"counts", floats({10, 5})}},
       "the counts must have 3 values (one per entry of the other list)"},
      {"one concentration", dirichlet_multinomial_posterior, {{"alpha", floats({1})}, {"counts", floats({1})}},
       "the prior concentrations needs at least 2 values"},
  });
}

TEST(BayesTheoremEntries, StatedCases) {
  // For the diagnostic test, prevalence 0.01 gives true positives 0.009 and false positives 0.99 x
  // 0.05 = 0.0495, so the positive predictive value is 0.009/0.0585. Repeated results multiply the
  // prior odds by one likelihood ratio each: 1/99 x 18^2 = 3.2727 for two positives, and 1/19 x 8
  // x 2/9 = 0.0936 for one of each kind. A kind with zero results must be left out altogether,
  // since with sensitivity 0 and specificity 1 the positive ratio would be 0/0.
  run_solved({
      {"bayes", bayes_theorem, {{"p_a", V(0.3)}, {"p_b_given_a", V(0.8)}, {"p_b_given_not_a", V(0.1)}},
       {{"p_a_given_b", 0.774193548387}, {"p_b", 0.31}, {"p_not_a_given_b", 0.225806451613}}},
      {"bayes prior 0", bayes_theorem, {{"p_a", V(0.0)}, {"p_b_given_a", V(0.7)}, {"p_b_given_not_a", V(0.5)}},
       {{"p_a_given_b", 0.0}, {"p_b", 0.5}, {"p_not_a_given_b", 1.0}}},
      {"total", total_probability, {{"priors", floats({0.5, 0.3, 0.2})}, {"conditionals", floats({0.01, 0.02, 0.05})}},
       {{"p_b", 0.021}, List("joint", {0.005, 0.006, 0.01})}},
      {"total one part", total_probability, {{"priors", floats({1.0})}, {"conditionals", floats({0.3})}},
       {{"p_b", 0.3}, List("joint", {0.3})}},
      {"discrete", discrete_bayes_posterior, {{"priors", floats({0.5, 0.3, 0.2})}, {"likelihoods", floats({0.1, 0.4, 0.7})}},
       {List("posterior", {0.161290322581, 0.387096774194, 0.451612903226}), {"evidence", 0.31}, Int("map_hypothesis", 3),
        {"map_probability", 0.451612903226}}},
      {"discrete tie", discrete_bayes_posterior, {{"priors", floats({0.5, 0.5})}, {"likelihoods", floats({0.4, 0.4})}},
       {List("posterior", {0.5, 0.5}), {"evidence", 0.4}, Int("map_hypothesis", 1), {"map_probability", 0.5}}},
      {"discrete tie behind", discrete_bayes_posterior, {{"priors", floats({0.2, 0.4, 0.4})}, {"likelihoods", floats({0.1, 0.5, 0.5})}},
       {List("posterior", {0.047619047619, 0.47619047619, 0.47619047619}), {"evidence", 0.42}, Int("map_hypothesis", 2),
        {"map_probability", 0.47619047619}}},
      {"discrete densities", discrete_bayes_posterior, {{"priors", floats({0.5, 0.5})}, {"likelihoods", floats({2.0, 0.5})}},
       {List("posterior", {0.8, 0.2}), {"evidence", 1.25}, Int("map_hypothesis", 1), {"map_probability", 0.8}}},
      {"discrete single", discrete_bayes_posterior, {{"priors", floats({1.0})}, {"likelihoods", floats({0.3})}},
       {List("posterior", {1.0}), {"evidence", 0.3}, Int("map_hypothesis", 1), {"map_probability", 1.0}}},
      {"ppv", diagnostic_test_predictive_values, {{"prevalence", V(0.01)}, {"sensitivity", V(0.9)}, {"specificity", V(0.95)}},
       {{"ppv", 0.153846153846}, {"npv", 0.998937865109}, {"p_positive", 0.0585}, {"false_discovery_rate", 0.846153846154},
        {"false_omission_rate", 0.00106213489113}}},
      {"ppv symmetric", diagnostic_test_predictive_values, {{"prevalence", V(0.5)}, {"sensitivity", V(0.8)}, {"specificity", V(0.8)}},
       {{"ppv", 0.8}, {"npv", 0.8}, {"p_positive", 0.5}, {"false_discovery_rate", 0.2}, {"false_omission_rate", 0.2}}},
      {"ppv prevalence 0", diagnostic_test_predictive_values, {{"prevalence", V(0.0)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}},
       {{"ppv", 0.0}, {"npv", 1.0}, {"p_positive", 0.1}, {"false_discovery_rate", 1.0}, {"false_omission_rate", 0.0}}},
      {"sequential", sequential_test_posterior,
       {{"prevalence", V(0.01)}, {"sensitivity", V(0.9)}, {"specificity", V(0.95)}, {"positives", V(2)}, {"negatives", V(0)}},
       {{"posterior", 0.765957446809}, {"posterior_odds", 3.27272727273}}},
      {"sequential default negatives", sequential_test_posterior,
       {{"prevalence", V(0.01)}, {"sensitivity", V(0.9)}, {"specificity", V(0.95)}, {"positives", V(2)}},
       {{"posterior", 0.765957446809}, {"posterior_odds", 3.27272727273}}},
      {"sequential mixed", sequential_test_posterior,
       {{"prevalence", V(0.05)}, {"sensitivity", V(0.8)}, {"specificity", V(0.9)}, {"positives", V(1)}, {"negatives", V(1)}},
       {{"posterior", 0.0855614973262}, {"posterior_odds", 0.093567251462}}},
      {"sequential 3 positives", sequential_test_posterior,
       {{"prevalence", V(0.05)}, {"sensitivity", V(0.8)}, {"specificity", V(0.9)}, {"positives", V(3.0)}},
       {{"posterior", 0.964218455744}, {"posterior_odds", 26.9473684211}}},
      {"sequential sp 1", sequential_test_posterior,
       {{"prevalence", V(0.3)}, {"sensitivity", V(0.9)}, {"specificity", V(1.0)}, {"positives", V(1)}},
       {{"posterior", 1.0}, {"posterior_odds", kInf}}},
      {"sequential se 0", sequential_test_posterior,
       {{"prevalence", V(0.3)}, {"sensitivity", V(0.0)}, {"specificity", V(0.9)}, {"positives", V(2)}},
       {{"posterior", 0.0}, {"posterior_odds", 0.0}}},
      {"sequential impossible positives skipped", sequential_test_posterior,
       {{"prevalence", V(0.5)}, {"sensitivity", V(0.0)}, {"specificity", V(1.0)}, {"positives", V(0)}, {"negatives", V(3)}},
       {{"posterior", 0.5}, {"posterior_odds", 1.0}}},
      {"sequential 2000 positives", sequential_test_posterior,
       {{"prevalence", V(0.5)}, {"sensitivity", V(0.99)}, {"specificity", V(0.5)}, {"positives", V(2000)}},
       {{"posterior", 1.0}, {"posterior_odds", kInf}}},
      {"sequential 2000 negatives", sequential_test_posterior,
       {{"prevalence", V(0.5)}, {"sensitivity", V(0.5)}, {"specificity", V(0.99)}, {"positives", V(0)}, {"negatives", V(2000)}},
       {{"posterior", 0.0}, {"posterior_odds", 0.0}}},
      {"sequential 319 positives", sequential_test_posterior,
       {{"prevalence", V(0.5)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}, {"positives", V(319)}},
       {{"posterior", 1.0}, {"posterior_odds", kInf}}},
      {"sequential 400 negatives", sequential_test_posterior,
       {{"prevalence", V(0.5)}, {"sensitivity", V(0.99)}, {"specificity", V(0.99)}, {"positives", V(0)}, {"negatives", V(400)}},
       {{"posterior", 0.0}, {"posterior_odds", 0.0}}},
  });
  // 318 positives leave the log odds just below 700: finite odds near 1e303.
  PyResult r = sequential_test_posterior(
      V::dict({{"prevalence", V(0.5)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}, {"positives", V(318)}}).py());
  // 318 and 319 positives bracket the switch to infinite odds. Each adds ln 9 = 2.1972 to log odds
  // that start at 0, so 318 reach 698.72 and 319 reach 700.91. The table above expects infinity
  // for 319, although 9^319 is about 2.5e304 and would fit in a double, so the cut-off applies to
  // the logarithm and comes before the overflow limit.
  ASSERT_EQ(error_text(r), "ok");
  // With odds this large the posterior falls short of 1 by less than 1e-303, far below the spacing
  // of doubles near 1, so exactly 1.0 is expected.
  EXPECT_EQ(V(r.value())["posterior"].float_value(), 1.0);
  double odds = V(r.value())["posterior_odds"].float_value();
  // 9^318 is about 2.8e303. A range is enough here: exponentiating a logarithm near 699 magnifies
  // its rounding error, and only finiteness and magnitude matter.
  EXPECT_GT(odds, 1e302);
  EXPECT_LT(odds, 1e304);
}

// P(B) can vanish at either end of the prior: 0 x 0.5 + 1 x 0 and 1 x 0 + 0 x 0.3. Both leave 0/0
// for the posterior. A prior of 0 or 1 passes the range check of Bayes' theorem and of the
// predictive values, but the sequential test needs a prevalence strictly inside the interval.
TEST(BayesTheoremEntries, Refusals) {
  const char* pb0 = "P(B) is 0: B cannot occur, so P(A|B) is undefined";
  // Covers two cases: prevalence 0 with specificity 1 leaves no way to get a positive result, and
  // prevalence 1 with sensitivity 1 leaves none to get a negative. Either one makes a predictive
  // value 0/0, and the whole answer is refused, not only that value.
  const char* ppv = "a positive (or negative) result is impossible with these values: a predictive value is undefined";
  const char* impossible = "this result is impossible with these values";
  // Where two rules are broken the order is fixed: P(B|A) = 1.2 is named before the other
  // conditional -1.0, sensitivity before specificity, and a partition that sums to 0.8 before its
  // length mismatch. The sum is printed in the message, so its formatting is covered too. Zero
  // positives with negatives left out means no results at all, which is refused as well.
  run_refused({
      {"pb 0 prior 0", bayes_theorem, {{"p_a", V(0.0)}, {"p_b_given_a", V(0.5)}, {"p_b_given_not_a", V(0.0)}}, pb0},
      {"pb 0 prior 1", bayes_theorem, {{"p_a", V(1.0)}, {"p_b_given_a", V(0.0)}, {"p_b_given_not_a", V(0.3)}}, pb0},
      {"likelihood first", bayes_theorem, {{"p_a", V(0.3)}, {"p_b_given_a", V(1.2)}, {"p_b_given_not_a", V(-1.0)}},
       "P(B|A) must be a probability between 0 and 1"},
      {"partition sum", total_probability, {{"priors", floats({0.5, 0.3})}, {"conditionals", floats({0.1, 0.2, 0.3})}},
       "the probabilities of the partition must sum to 1 (they sum to 0.8)"},
      {"conditionals length", total_probability, {{"priors", floats({0.6, 0.4})}, {"conditionals", floats({0.1, 0.2, 0.3})}},
       "the conditional probabilities must have 2 values (one per entry of the other list)"},
      {"conditional range", total_probability, {{"priors", floats({0.6, 0.4})}, {"conditionals", floats({0.1, 1.2})}},
       "the conditional probabilities must be between 0 and 1"},
      {"evidence 0", discrete_bayes_posterior, {{"priors", floats({0, 1})}, {"likelihoods", floats({1, 0})}},
       "the evidence is 0: no hypothesis gives the observation a positive probability"},
      {"negative likelihood", discrete_bayes_posterior, {{"priors", floats({0.5, 0.5})}, {"likelihoods", floats({0.1, -0.2})}},
       "the likelihoods must not be negative"},
      {"prior sum", discrete_bayes_posterior, {{"priors", floats({0.5, 0.6})}, {"likelihoods", floats({0.1, 0.2})}},
       "the prior probabilities must sum to 1 (they sum to 1.1)"},
      {"likelihoods length", discrete_bayes_posterior, {{"priors", floats({0.5, 0.3, 0.2})}, {"likelihoods", floats({0.1, 0.2})}},
       "the likelihoods must have 3 values (one per entry of the other list)"},
      {"no positive", diagnostic_test_predictive_values, {{"prevalence", V(0.0)}, {"sensitivity", V(0.9)}, {"specificity", V(1.0)}}, ppv},
      {"no negative", diagnostic_test_predictive_values, {{"prevalence", V(1.0)}, {"sensitivity", V(1.0)}, {"specificity", V(0.5)}}, ppv},
      {"sensitivity first", diagnostic_test_predictive_values,
       {{"prevalence", V(0.1)}, {"sensitivity", V(1.3)}, {"specificity", V(7.0)}}, "sensitivity must be a probability between 0 and 1"},
      {"no results", sequential_test_posterior, {{"prevalence", V(0.1)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}, {"positives", V(0)}},
       "at least one test result is needed"},
      {"impossible positive", sequential_test_posterior,
       {{"prevalence", V(0.1)}, {"sensitivity", V(0.0)}, {"specificity", V(1.0)}, {"positives", V(1)}}, impossible},
      {"prevalence 0", sequential_test_posterior, {{"prevalence", V(0.0)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}, {"positives", V(1)}},
       "prevalence must be strictly between 0 and 1"},
      {"positives 1.5", sequential_test_posterior,
       {{"prevalence", V(0.1)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}, {"positives", V(1.5)}},
       "the number of positive results must be a whole number >= 0"},
      {"negatives -1", sequential_test_posterior,
       {{"prevalence", V(0.1)}, {"sensitivity", V(0.9)}, {"specificity", V(0.9)}, {"positives", V(1)}, {"negatives", V(-1)}},
       "the number of negative results must be a whole number >= 0"},
  });
}

// A positive result that only the condition can give together with a negative one that
// only its absence can give cannot both happen: the answer is a refusal, not the
// posterior 1.0 (or 0.0) that the first kind of result alone would settle.
TEST(BayesTheoremEntries, ResultsImpossibleUnderBothStatusesAreRefused) {
  const char* impossible = "this result is impossible with these values";
  // With sensitivity and specificity both 1, a positive has likelihood ratio 1/0 and a negative
  // 0/1; with both 0 the roles are exchanged. The product of the two is undefined, so both counts
  // have to be examined before either extreme answer is returned.
  run_refused({
      {"perfect test, both results", sequential_test_posterior,
       {{"prevalence", V(0.3)}, {"sensitivity", V(1.0)}, {"specificity", V(1.0)}, {"positives", V(1)}, {"negatives", V(1)}},
       impossible},
      {"inverted test, both results", sequential_test_posterior,
       {{"prevalence", V(0.3)}, {"sensitivity", V(0.0)}, {"specificity", V(0.0)}, {"positives", V(2)}, {"negatives", V(1)}},
       impossible},
  });
  // One kind of result alone still settles the answer.
  run_solved({
      {"perfect test, positives", sequential_test_posterior,
       {{"prevalence", V(0.3)}, {"sensitivity", V(1.0)}, {"specificity", V(1.0)}, {"positives", V(3)}},
       {{"posterior", 1.0}, {"posterior_odds", kInf}}},
      {"perfect test, negatives", sequential_test_posterior,
       {{"prevalence", V(0.3)}, {"sensitivity", V(1.0)}, {"specificity", V(1.0)}, {"positives", V(0)}, {"negatives", V(2)}},
       {{"posterior", 0.0}, {"posterior_odds", 0.0}}},
  });
}

// Odds are p/(1 - p): 0.2 gives 0.2/0.8 = 0.25, odds against of 4 and log odds ln 0.25 = -1.386.
// Updating multiplies: prior 0.2 with ratio 6 has posterior odds 1.5 and probability 1.5/2.5 =
// 0.6. The likelihood ratios for 0.9 and 0.8 are 0.9/0.2 = 4.5 and 0.1/0.8 = 0.125, and their
// quotient is the diagnostic odds ratio 36.
TEST(OddsEntries, StatedCasesAndRefusals) {
  // Zero is accepted where the result stays defined: odds 0, a likelihood ratio of 0 and a
  // sensitivity of 0 give ordinary answers. Probabilities 0 and 1 are refused by the conversion to
  // odds, because the logarithm and one of the two odds would be infinite.
  run_solved({
      {"odds 0.2", probability_to_odds, {{"probability", V(0.2)}},
       {{"odds", 0.25}, {"odds_against", 4.0}, {"log_odds", -1.38629436112}}},
      {"odds 0.75", probability_to_odds, {{"probability", V(0.75)}},
       {{"odds", 3.0}, {"odds_against", 0.333333333333}, {"log_odds", 1.09861228867}}},
      {"odds 0.5", probability_to_odds, {{"probability", V(0.5)}}, {{"odds", 1.0}, {"odds_against", 1.0}, {"log_odds", 0.0}}},
      {"probability 3", odds_to_probability, {{"odds", V(3.0)}}, {{"probability", 0.75}, {"complement", 0.25}}},
      {"probability 0.25", odds_to_probability, {{"odds", V(0.25)}}, {{"probability", 0.2}, {"complement", 0.8}}},
      {"probability 0", odds_to_probability, {{"odds", V(0.0)}}, {{"probability", 0.0}, {"complement", 1.0}}},
      {"post-test", posterior_from_likelihood_ratio, {{"prior", V(0.2)}, {"likelihood_ratio", V(6.0)}},
       {{"posterior", 0.6}, {"prior_odds", 0.25}, {"posterior_odds", 1.5}}},
      {"post-test 0.1 0.2", posterior_from_likelihood_ratio, {{"prior", V(0.1)}, {"likelihood_ratio", V(0.2)}},
       {{"posterior", 0.0217391304348}, {"prior_odds", 0.111111111111}, {"posterior_odds", 0.0222222222222}}},
      {"post-test ratio 0", posterior_from_likelihood_ratio, {{"prior", V(0.1)}, {"likelihood_ratio", V(0.0)}},
       {{"posterior", 0.0}, {"prior_odds", 0.111111111111}, {"posterior_odds", 0.0}}},
      {"ratios", likelihood_ratios, {{"sensitivity", V(0.9)}, {"specificity", V(0.8)}},
       {{"lr_positive", 4.5}, {"lr_negative", 0.125}, {"diagnostic_odds_ratio", 36.0}}},
      {"ratios 2", likelihood_ratios, {{"sensitivity", V(0.95)}, {"specificity", V(0.9)}},
       {{"lr_positive", 9.5}, {"lr_negative", 0.0555555555556}, {"diagnostic_odds_ratio", 171.0}}},
      {"ratios sensitivity 0", likelihood_ratios, {{"sensitivity", V(0.0)}, {"specificity", V(0.5)}},
       {{"lr_positive", 0.0}, {"lr_negative", 2.0}, {"diagnostic_odds_ratio", 0.0}}},
  });
  // The ratios divide by 1 - specificity and by specificity, and the diagnostic ratio divides by
  // the negative ratio, which is 0 at sensitivity 1. Hence those three bounds are excluded, while
  // sensitivity 0 is not.
  const char* finite = "sensitivity and specificity must be below 1 (and specificity above 0) for finite ratios";
  // Odds of NaN need a check of their own: a test for negative odds would let them through,
  // because ordering comparisons with NaN are false. In the prior 0 case the ratio is negative
  // too, and the prior is named first. Specificity 1.2 gets the range message and not the one
  // about finite ratios, so the range is checked earlier.
  run_refused({
      {"p 0", probability_to_odds, {{"probability", V(0.0)}}, "the probability must be strictly between 0 and 1"},
      {"p 1", probability_to_odds, {{"probability", V(1.0)}}, "the probability must be strictly between 0 and 1"},
      {"p 1.5", probability_to_odds, {{"probability", V(1.5)}}, "the probability must be strictly between 0 and 1"},
      {"odds -2", odds_to_probability, {{"odds", V(-2.0)}}, "odds must not be negative"},
      {"odds nan", odds_to_probability, {{"odds", V(std::nan(""))}}, "the odds must be a finite number"},
      {"ratio -1", posterior_from_likelihood_ratio, {{"prior", V(0.1)}, {"likelihood_ratio", V(-1.0)}},
       "a likelihood ratio must not be negative"},
      {"prior 0", posterior_from_likelihood_ratio, {{"prior", V(0.0)}, {"likelihood_ratio", V(-1.0)}},
       "the pre-test probability must be strictly between 0 and 1"},
      {"prior 1", posterior_from_likelihood_ratio, {{"prior", V(1.0)}, {"likelihood_ratio", V(2.0)}},
       "the pre-test probability must be strictly between 0 and 1"},
      {"specificity 1", likelihood_ratios, {{"sensitivity", V(0.5)}, {"specificity", V(1.0)}}, finite},
      {"sensitivity 1", likelihood_ratios, {{"sensitivity", V(1.0)}, {"specificity", V(0.5)}}, finite},
      {"specificity 0", likelihood_ratios, {{"sensitivity", V(0.5)}, {"specificity", V(0.0)}}, finite},
      {"specificity 1.2", likelihood_ratios, {{"sensitivity", V(0.5)}, {"specificity", V(1.2)}},
       "specificity must be a probability between 0 and 1"},
  });
}

// Between two point hypotheses the factor is a ratio of likelihoods: one success gives 0.8/0.5 =
// 1.6, and equal prior odds turn it into 1.6/2.6 = 0.615. Against a beta prior it uses the
// marginal probability, which under a uniform prior is 1/3 for 2 of 2, so the factor is
// (1/3)/(1/4) = 4/3 and its inverse 0.75. For the normal mean with no deviation and unit
// variances, only sqrt(1/2) = 0.7071 remains.
TEST(BayesFactorEntries, StatedCases) {
  // Omitted arguments must behave like their defaults: 2 of 2 gives the same numbers with alpha
  // and beta absent or both 1, and a missing prior counts as 0.5. Model probabilities depend on
  // differences of log evidences: -100 and -101 with priors 0.3 and 0.7 give 0.3/(0.3 + 0.7/e) =
  // 0.538, and a gap of 999 underflows to 0.0. Rounding to significant digits does not clear a
  // tiny result, so a log10 of 1.4e-16 can stand beside a factor of 1.0.
  run_solved({
      {"simple", bayes_factor_binomial_simple, {{"successes", V(1)}, {"trials", V(1)}, {"p0", V(0.5)}, {"p1", V(0.8)}},
       {{"bf10", 1.6}, {"log10_bf10", 0.204119982656}, {"posterior_h1", 0.615384615385}}},
      {"simple 14 of 20", bayes_factor_binomial_simple, {{"successes", V(14)}, {"trials", V(20)}, {"p0", V(0.5)}, {"p1", V(0.7)}},
       {{"bf10", 5.18441790453}, {"log10_bf10", 0.714700001797}, {"posterior_h1", 0.838303294597}}},
      {"simple equal", bayes_factor_binomial_simple, {{"successes", V(3)}, {"trials", V(9)}, {"p0", V(0.4)}, {"p1", V(0.4)}},
       {{"bf10", 1.0}, {"log10_bf10", 0.0}, {"posterior_h1", 0.5}}},
      // The runtime's lgamma(3) lies one rounding step below ln 2, so L is not exactly 0.
      {"point null", bayes_factor_point_null_binomial, {{"successes", V(1)}, {"trials", V(1)}, {"p0", V(0.5)}},
       {{"bf10", 1.0}, {"bf01", 1.0}, {"log10_bf10", 1.44649119983e-16}, {"posterior_h1", 0.5}}},
      {"point null 2 of 2", bayes_factor_point_null_binomial, {{"successes", V(2)}, {"trials", V(2)}, {"p0", V(0.5)}},
       {{"bf10", 1.33333333333}, {"bf01", 0.75}, {"log10_bf10", 0.124938736608}, {"posterior_h1", 0.571428571429}}},
      {"point null 60 of 100", bayes_factor_point_null_binomial, {{"successes", V(60)}, {"trials", V(100)}, {"p0", V(0.5)}},
       {{"bf10", 0.913049778488}, {"bf01", 1.09523053788}, {"log10_bf10", -0.0395055445542}, {"posterior_h1", 0.477274448765}}},
      {"point null beta 2 2", bayes_factor_point_null_binomial,
       {{"successes", V(9)}, {"trials", V(20)}, {"p0", V(0.25)}, {"alpha", V(2.0)}, {"beta", V(2.0)}},
       {{"bf10", 2.50393380516}, {"bf01", 0.399371580007}, {"log10_bf10", 0.398622843535}, {"posterior_h1", 0.714606480714}}},
      {"point null defaults given", bayes_factor_point_null_binomial,
       {{"successes", V(2)}, {"trials", V(2)}, {"p0", V(0.5)}, {"alpha", V(1.0)}, {"beta", V(1.0)}},
       {{"bf10", 1.33333333333}, {"bf01", 0.75}, {"log10_bf10", 0.124938736608}, {"posterior_h1", 0.571428571429}}},
      {"normal mean", bayes_factor_normal_mean,
       {{"sample_mean", V(0.0)}, {"n", V(1)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1.0)}},
       {{"bf10", 0.707106781187}, {"bf01", 1.41421356237}, {"log10_bf10", -0.150514997832}, {"posterior_h1", 0.414213562373}}},
      {"normal mean 101.2", bayes_factor_normal_mean,
       {{"sample_mean", V(101.2)}, {"n", V(50)}, {"sigma", V(10.0)}, {"mu0", V(100.0)}, {"prior_sd", V(5.0)}},
       {{"bf10", 0.379837591128}, {"bf01", 2.63270414345}, {"log10_bf10", -0.420402056946}, {"posterior_h1", 0.275277027942}}},
      {"normal mean 0.5", bayes_factor_normal_mean,
       {{"sample_mean", V(0.5)}, {"n", V(25)}, {"sigma", V(2.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1.0)}},
       {{"bf10", 0.728323941534}, {"bf01", 1.37301541659}, {"log10_bf10", -0.137675413642}, {"posterior_h1", 0.421404763327}}},
      {"from bf", posterior_from_bayes_factor, {{"bayes_factor", V(6.0)}, {"prior", V(0.5)}},
       {{"posterior", 0.857142857143}, {"posterior_odds", 6.0}, {"posterior_h0", 0.142857142857}}},
      {"from bf default prior", posterior_from_bayes_factor, {{"bayes_factor", V(3.0)}},
       {{"posterior", 0.75}, {"posterior_odds", 3.0}, {"posterior_h0", 0.25}}},
      {"from bf 0.2 0.3", posterior_from_bayes_factor, {{"bayes_factor", V(0.2)}, {"prior", V(0.3)}},
       {{"posterior", 0.0789473684211}, {"posterior_odds", 0.0857142857143}, {"posterior_h0", 0.921052631579}}},
      {"from bf 1", posterior_from_bayes_factor, {{"bayes_factor", V(1.0)}, {"prior", V(0.2)}},
       {{"posterior", 0.2}, {"posterior_odds", 0.25}, {"posterior_h0", 0.8}}},
      {"models", posterior_model_probabilities, {{"log_evidences", floats({-1, -1})}},
       {List("posterior", {0.5, 0.5}), Int("best_model", 1), {"best_probability", 0.5}}},
      {"models three", posterior_model_probabilities, {{"log_evidences", floats({-10, -10, -10})}},
       {List("posterior", {0.333333333333, 0.333333333333, 0.333333333333}), Int("best_model", 1),
        {"best_probability", 0.333333333333}}},
      {"models priors", posterior_model_probabilities, {{"log_evidences", floats({-100, -101})}, {"priors", floats({0.3, 0.7})}},
       {List("posterior", {0.538101526224, 0.461898473776}), Int("best_model", 1), {"best_probability", 0.538101526224}}},
      {"models zero prior", posterior_model_probabilities, {{"log_evidences", floats({-5, -3})}, {"priors", floats({1, 0})}},
       {List("posterior", {1.0, 0.0}), Int("best_model", 1), {"best_probability", 1.0}}},
      {"models far apart", posterior_model_probabilities, {{"log_evidences", floats({-1000, -1})}},
       {List("posterior", {0.0, 1.0}), Int("best_model", 2), {"best_probability", 1.0}}},
      {"models positive", posterior_model_probabilities, {{"log_evidences", floats({3, 3})}},
       {List("posterior", {0.5, 0.5}), Int("best_model", 1), {"best_probability", 0.5}}},
  });
}

// Count checks come before the probabilities: 5 successes in 3 trials are refused as such although
// p0 is 0 too, and 0 trials are named before -1 successes. After that p0 precedes p1, and alpha
// precedes beta. For the normal mean, sigma is named before the prior deviation, and a bad Bayes
// factor is named before a bad prior.
TEST(BayesFactorEntries, Refusals) {
  // The priors 1.5 and -0.5 add up to 1, so only a separate sign check can refuse them. Likewise
  // 0.3, 0.3 and 0.4 sum to 1 and fail only for being three entries against two models. An
  // infinite factor gets its own message, distinct from one that is zero or negative.
  run_refused({
      {"too many", bayes_factor_binomial_simple, {{"successes", V(5)}, {"trials", V(3)}, {"p0", V(0.0)}, {"p1", V(0.5)}},
       "successes cannot exceed trials"},
      {"trials 0", bayes_factor_binomial_simple, {{"successes", V(-1)}, {"trials", V(0)}, {"p0", V(0.5)}, {"p1", V(0.5)}},
       "the number of trials must be a whole number >= 1"},
      {"p0 0", bayes_factor_binomial_simple, {{"successes", V(1)}, {"trials", V(3)}, {"p0", V(0.0)}, {"p1", V(1.0)}},
       "p0 must be strictly between 0 and 1"},
      {"p1 1", bayes_factor_binomial_simple, {{"successes", V(1)}, {"trials", V(3)}, {"p0", V(0.5)}, {"p1", V(1.0)}},
       "p1 must be strictly between 0 and 1"},
      {"point null p0 first", bayes_factor_point_null_binomial,
       {{"successes", V(1)}, {"trials", V(3)}, {"p0", V(1.0)}, {"alpha", V(0.0)}}, "p0 must be strictly between 0 and 1"},
      {"point null alpha", bayes_factor_point_null_binomial,
       {{"successes", V(1)}, {"trials", V(3)}, {"p0", V(0.5)}, {"alpha", V(0.0)}, {"beta", V(-1.0)}}, "alpha must be positive"},
      {"point null beta", bayes_factor_point_null_binomial,
       {{"successes", V(1)}, {"trials", V(3)}, {"p0", V(0.5)}, {"beta", V(-1.0)}}, "beta must be positive"},
      {"normal sigma", bayes_factor_normal_mean,
       {{"sample_mean", V(1.0)}, {"n", V(5)}, {"sigma", V(-10.0)}, {"mu0", V(0.0)}, {"prior_sd", V(0.0)}}, "sigma must be positive"},
      {"normal n", bayes_factor_normal_mean,
       {{"sample_mean", V(1.0)}, {"n", V(0)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1.0)}},
       "the sample size must be a whole number >= 1"},
      {"normal prior sd last", bayes_factor_normal_mean,
       {{"sample_mean", V(1.0)}, {"n", V(3)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(0.0)}},
       "the prior standard deviation must be positive"},
      {"bf negative", posterior_from_bayes_factor, {{"bayes_factor", V(-2.0)}, {"prior", V(1.5)}}, "a Bayes factor must be positive"},
      {"bf 0", posterior_from_bayes_factor, {{"bayes_factor", V(0.0)}}, "a Bayes factor must be positive"},
      {"bf infinite", posterior_from_bayes_factor, {{"bayes_factor", V(kInf)}}, "the Bayes factor must be a finite number"},
      {"bf prior 1", posterior_from_bayes_factor, {{"bayes_factor", V(2.0)}, {"prior", V(1.0)}},
       "the prior probability of H1 must be strictly between 0 and 1"},
      {"models single", posterior_model_probabilities, {{"log_evidences", floats({-1})}},
       "the log marginal likelihoods needs at least 2 values"},
      {"models sum", posterior_model_probabilities, {{"log_evidences", floats({-100, -101})}, {"priors", floats({0.3, 0.8})}},
       "the prior model probabilities must sum to 1 (they sum to 1.1)"},
      {"models length", posterior_model_probabilities, {{"log_evidences", floats({-1, -2})}, {"priors", floats({0.3, 0.3, 0.4})}},
       "the prior model probabilities must have 2 values (one per entry of the other list)"},
      {"models negative prior", posterior_model_probabilities, {{"log_evidences", floats({-1, -2})}, {"priors", floats({1.5, -0.5})}},
       "the prior model probabilities must not be negative"},
  });
}

// Bayes factors beyond the largest double: the factor is reported as its limit,
// positive infinity, beside its exact logarithm, and the posterior probability keeps its
// exact value (here a subnormal number) instead of the procedure failing with Overflow.
TEST(BayesFactorEntries, FactorsBeyondTheDoubleRange) {
  // The logarithm cannot be taken from a factor that has already overflowed. 2000 successes give
  // 1.8^2000, whose log10 is 2000 x 0.25527 = 510.545, far over the limit near 308; 2000 failures
  // give 0.2^2000 and a factor of 0.0. With 447 failures the factor 3.6e-313 is subnormal, and
  // since 1 plus the factor rounds to 1, the posterior equals it. For 1e308 and prior odds 9 the
  // odds overflow, but the probability of H0 is still 1/(9e308) = 1.1e-309.
  run_solved({
      {"2000 of 2000", bayes_factor_binomial_simple, {{"successes", V(2000)}, {"trials", V(2000)}, {"p0", V(0.5)}, {"p1", V(0.9)}},
       {{"bf10", kInf}, {"log10_bf10", 510.545010207}, {"posterior_h1", 1.0}}},
      {"0 of 2000", bayes_factor_binomial_simple, {{"successes", V(0)}, {"trials", V(2000)}, {"p0", V(0.5)}, {"p1", V(0.9)}},
       {{"bf10", 0.0}, {"log10_bf10", -1397.94000867}, {"posterior_h1", 0.0}}},
      {"0 of 447", bayes_factor_binomial_simple, {{"successes", V(0)}, {"trials", V(447)}, {"p0", V(0.5)}, {"p1", V(0.9)}},
       {{"bf10", 3.63419362147e-313}, {"log10_bf10", -312.439591938}, {"posterior_h1", 3.63419362147e-313}}},
      {"point null 0 of 2000", bayes_factor_point_null_binomial, {{"successes", V(0)}, {"trials", V(2000)}, {"p0", V(0.9)}},
       {{"bf10", kInf}, {"bf01", 0.0}, {"log10_bf10", 1996.69875291}, {"posterior_h1", 1.0}}},
      {"normal mean 60", bayes_factor_normal_mean,
       {{"sample_mean", V(60.0)}, {"n", V(1)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1.0)}},
       {{"bf10", kInf}, {"bf01", 0.0}, {"log10_bf10", 390.714518715}, {"posterior_h1", 1.0}}},
      // Prior odds times the factor overflow: the posterior is 1, not inf / inf.
      {"from bf 1e308", posterior_from_bayes_factor, {{"bayes_factor", V(1e308)}, {"prior", V(0.9)}},
       {{"posterior", 1.0}, {"posterior_odds", kInf}, {"posterior_h0", 1.11111111111e-309}}},
      {"post-test 1e308", posterior_from_likelihood_ratio, {{"prior", V(0.9)}, {"likelihood_ratio", V(1e308)}},
       {{"posterior", 1.0}, {"prior_odds", 9.0}, {"posterior_odds", kInf}}},
  });
}

// The Laplace normal sits at the mode (alpha - 1)/(alpha + beta - 2), with variance mode x (1 -
// mode) over the same denominator. For 3 and 3 that is 0.5 and 0.25/4 = 0.0625, a deviation of
// 0.25, and 1.96 deviations either way give about 0.01 and 0.99. The limits are not clipped to the
// unit interval: for 1.5 and 1.5 they run from -0.48 to 1.48. Leaving out the level means 0.95, as
// the case with 21 and 11 shows.
TEST(ApproximationEntries, StatedCasesAndRefusals) {
  // The beta prior solves for the sample size mean x (1 - mean) / sd^2 - 1 and divides it
  // according to the mean. Mean 0.3 and deviation 0.1 give 0.21/0.01 - 1 = 20, split into 6 and
  // 14. For 1e-150 the square is 1e-300 and the size comes to 2.1e299, still within range.
  run_solved({
      {"laplace", laplace_approximation_beta, {{"alpha", V(3.0)}, {"beta", V(3.0)}, {"level", V(0.95)}},
       {{"mode", 0.5}, {"laplace_sd", 0.25}, {"lower", 0.010009003865}, {"upper", 0.989990996135}}},
      {"laplace 0.9", laplace_approximation_beta, {{"alpha", V(3.0)}, {"beta", V(3.0)}, {"level", V(0.9)}},
       {{"mode", 0.5}, {"laplace_sd", 0.25}, {"lower", 0.0887865932621}, {"upper", 0.911213406738}}},
      {"laplace 21 11", laplace_approximation_beta, {{"alpha", V(21.0)}, {"beta", V(11.0)}},
       {{"mode", 0.666666666667}, {"laplace_sd", 0.0860662965824}, {"lower", 0.497979825082}, {"upper", 0.835353508251}}},
      {"laplace 10 4", laplace_approximation_beta, {{"alpha", V(10.0)}, {"beta", V(4.0)}, {"level", V(0.95)}},
       {{"mode", 0.75}, {"laplace_sd", 0.125}, {"lower", 0.505004501932}, {"upper", 0.994995498068}}},
      {"laplace 1.5", laplace_approximation_beta, {{"alpha", V(1.5)}, {"beta", V(1.5)}},
       {{"mode", 0.5}, {"laplace_sd", 0.5}, {"lower", -0.47998199227}, {"upper", 1.47998199227}}},
      {"beta prior", beta_prior_from_mean_sd, {{"mean", V(0.3)}, {"sd", V(0.1)}},
       {{"alpha", 6.0}, {"beta", 14.0}, {"prior_sample_size", 20.0}}},
      {"beta prior 0.8", beta_prior_from_mean_sd, {{"mean", V(0.8)}, {"sd", V(0.05)}},
       {{"alpha", 50.4}, {"beta", 12.6}, {"prior_sample_size", 63.0}}},
      {"beta prior 0.51", beta_prior_from_mean_sd, {{"mean", V(0.51)}, {"sd", V(0.1)}},
       {{"alpha", 12.2349}, {"beta", 11.7551}, {"prior_sample_size", 23.99}}},
      {"beta prior 0.169", beta_prior_from_mean_sd, {{"mean", V(0.8)}, {"sd", V(0.169)}},
       {{"alpha", 3.68163579707}, {"beta", 0.920408949266}, {"prior_sample_size", 4.60204474633}}},
      // A tiny deviation whose square is still a normal double stays an answer.
      {"beta prior 1e-150", beta_prior_from_mean_sd, {{"mean", V(0.3)}, {"sd", V(1e-150)}},
       {{"alpha", 6.3e+298}, {"beta", 1.47e+299}, {"prior_sample_size", 2.1e+299}}},
  });
  // At alpha 1 and beta 4 the density has its mode at the end point 0, where the curvature does
  // not describe a peak, so the value 1 itself is excluded.
  const char* interior = "the Laplace approximation needs an interior mode: alpha > 1 and beta > 1";
  // At equality the prior sample size would be 0: mean 0.5 and deviation 0.5 give 0.25/0.25 - 1.
  // The comparison is therefore strict, and the equal case is refused along with the larger one.
  const char* variance = "the variance must be smaller than mean x (1 - mean) for a beta distribution";
  // 1e-170 squares to 1e-340, below the smallest subnormal, and becomes 0. 1e-160 squares to about
  // 1e-320, and 0.21 divided by that is about 2.1e319, which overflows.
  const char* tiny = "the prior standard deviation is too small: alpha and beta would exceed the range of floating-point numbers";
  // For the Laplace entry, the sign of alpha is checked first, then the level, then the interior
  // mode: alpha 0 is named ahead of level 95, and level 95 ahead of beta 0.5. For the beta prior
  // the mean is checked before the deviation, as 1.2 with -1.0 shows.
  run_refused({
      {"laplace alpha 1", laplace_approximation_beta, {{"alpha", V(1.0)}, {"beta", V(4.0)}}, interior},
      {"laplace beta 0.5", laplace_approximation_beta, {{"alpha", V(4.0)}, {"beta", V(0.5)}}, interior},
      {"laplace alpha 0", laplace_approximation_beta, {{"alpha", V(0.0)}, {"beta", V(0.5)}, {"level", V(95.0)}}, "alpha must be positive"},
      {"laplace level", laplace_approximation_beta, {{"alpha", V(3.0)}, {"beta", V(0.5)}, {"level", V(95.0)}},
       "the credibility level must be strictly between 0 and 1 (0.95 for 95%)"},
      {"variance above", beta_prior_from_mean_sd, {{"mean", V(0.5)}, {"sd", V(0.6)}}, variance},
      {"variance equal", beta_prior_from_mean_sd, {{"mean", V(0.5)}, {"sd", V(0.5)}}, variance},
      {"mean 1.2", beta_prior_from_mean_sd, {{"mean", V(1.2)}, {"sd", V(-1.0)}}, "the prior mean must be strictly between 0 and 1"},
      {"mean 0", beta_prior_from_mean_sd, {{"mean", V(0.0)}, {"sd", V(0.1)}}, "the prior mean must be strictly between 0 and 1"},
      {"mean 1", beta_prior_from_mean_sd, {{"mean", V(1.0)}, {"sd", V(0.1)}}, "the prior mean must be strictly between 0 and 1"},
      {"sd 0", beta_prior_from_mean_sd, {{"mean", V(0.5)}, {"sd", V(0.0)}}, "the prior standard deviation must be positive"},
      {"sd -0.1", beta_prior_from_mean_sd, {{"mean", V(0.5)}, {"sd", V(-0.1)}}, "the prior standard deviation must be positive"},
      // The square underflows to 0 (a division by zero) or to a subnormal (infinite
      // parameters): both are refused with a reason.
      {"sd 1e-170", beta_prior_from_mean_sd, {{"mean", V(0.3)}, {"sd", V(1e-170)}}, tiny},
      {"sd 1e-160", beta_prior_from_mean_sd, {{"mean", V(0.3)}, {"sd", V(1e-160)}}, tiny},
  });
}

// Precisions add. Prior deviation 1 has precision 1, and four observations with sigma 2 have 4/4 =
// 1, so the posterior mean is halfway, at 0.5, and the variance is 1/2. The predictive adds the
// noise variance: 0.5 + 4 = 4.5, a deviation of 2.1213. Shrinkage is the weight left on the prior
// mean: with precisions 1/225 and 25/400 it is 0.0664, which pulls 110 towards 100 by 0.664.
TEST(NormalModelEntries, StatedCases) {
  // In the first normal-inverse-gamma case the data 1, -1 raise kappa from 1 by 2, alpha from 2 by
  // 1 and beta from 2 by half the sum of squares, so all end at 3 and the mean variance is 3/(3 -
  // 1) = 1.5. The interval uses a t distribution with 2 x 3 = 6 degrees of freedom and scale
  // sqrt(3/(3 x 3)): 2.4469 x 0.57735 = 1.4127. When alpha ends at 1 that mean does not exist, so
  // None is expected, while the interval still has finite limits.
  run_solved({
      {"predictive", normal_posterior_predictive,
       {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4)}, {"threshold", V(0.5)}},
       {{"predictive_mean", 0.5}, {"predictive_sd", 2.12132034356}, {"prob_above", 0.5}, {"prob_below", 0.5}}},
      {"predictive threshold 2", normal_posterior_predictive,
       {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4)}, {"threshold", V(2.0)}},
       {{"predictive_mean", 0.5}, {"predictive_sd", 2.12132034356}, {"prob_above", 0.239750061093}, {"prob_below", 0.760249938907}}},
      {"predictive far", normal_posterior_predictive,
       {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4)}, {"threshold", V(1e6)}},
       {{"predictive_mean", 0.5}, {"predictive_sd", 2.12132034356}, {"prob_above", 0.0}, {"prob_below", 1.0}}},
      {"summary", normal_normal_summary,
       {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4)}},
       {{"posterior_mean", 0.5}, {"posterior_sd", 0.707106781187}, {"lower", -0.88590382435}, {"upper", 1.88590382435},
        {"shrinkage", 0.5}}},
      {"summary level given", normal_normal_summary,
       {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4.0)}, {"level", V(0.95)}},
       {{"posterior_mean", 0.5}, {"posterior_sd", 0.707106781187}, {"lower", -0.88590382435}, {"upper", 1.88590382435},
        {"shrinkage", 0.5}}},
      {"summary 100", normal_normal_summary,
       {{"prior_mean", V(100.0)}, {"prior_sd", V(15.0)}, {"sigma", V(20.0)}, {"sample_mean", V(110.0)}, {"n", V(25)}},
       {{"posterior_mean", 109.336099585}, {"posterior_sd", 3.8649397584}, {"lower", 101.760956856}, {"upper", 116.911242314},
        {"shrinkage", 0.0663900414938}}},
      {"posterior", normal_normal_posterior, {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(1.0)}, {"data", floats({1.2})}},
       {{"posterior_mean", 0.6}, {"posterior_sd", 0.707106781187}, {"posterior_variance", 0.5}}},
      {"posterior 3", normal_normal_posterior,
       {{"prior_mean", V(10.0)}, {"prior_sd", V(2.0)}, {"sigma", V(3.0)}, {"data", floats({12, 9, 14})}},
       {{"posterior_mean", 10.9523809524}, {"posterior_sd", 1.30930734142}, {"posterior_variance", 1.71428571429}}},
      {"nig", normal_inverse_gamma_posterior,
       {{"mu0", V(0.0)}, {"kappa0", V(1.0)}, {"alpha0", V(2.0)}, {"beta0", V(2.0)}, {"data", floats({1, -1})}},
       {{"mu_n", 0.0}, {"kappa_n", 3.0}, {"alpha_n", 3.0}, {"beta_n", 3.0}, {"sigma2_mean", 1.5}, {"lower", -1.41272521594},
        {"upper", 1.41272521594}}},
      {"nig alpha_n 1", normal_inverse_gamma_posterior,
       {{"mu0", V(2.0)}, {"kappa0", V(1.0)}, {"alpha0", V(0.5)}, {"beta0", V(2.0)}, {"data", floats({2.0})}},
       {{"mu_n", 2.0}, {"kappa_n", 2.0}, {"alpha_n", 1.0}, {"beta_n", 2.0}, None("sigma2_mean"), {"lower", -2.30265272975},
        {"upper", 6.30265272975}}},
  });
}

// Where two inputs are invalid, the expected text fixes the order: the prior deviation comes
// before empty data, mu0 before kappa0, and empty data before a bad level.
TEST(NormalModelEntries, Refusals) {
  const Args base = {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4)}};
  // Copies the valid base and replaces one argument, so that a case differs in a single place. A
  // key that is not in the base changes nothing, which is why level and threshold are appended
  // with push_back instead.
  auto with = [&](std::string_view key, V value) {
    Args a = base;
    for (auto& [k, v] : a)
      if (k == key) v = value;
    return a;
  };
  // A deviation of 1e-200 is positive and passes the sign check, but its square underflows to 0
  // and would then be a divisor. For sigma the other end is tried: 1e200 squares to 1e400 and
  // overflows.
  const char* tiny_prior =
      "the prior standard deviation is too extreme to compute with: its square lies outside the range of floating-point numbers";
  const char* huge_sigma = "sigma is too extreme to compute with: its square lies outside the range of floating-point numbers";
  // The largest double below 1 passes the check on the level itself. A symmetric interval needs
  // the quantile at (1 + level)/2, which rounds to exactly 1, so a later check refuses it with
  // another message. Sample sizes are whole by value: 4.0 is accepted above, 4.5 is not.
  run_refused({
      {"n 0", normal_normal_summary, with("n", V(0)), "the sample size must be a whole number >= 1"},
      {"n 4.5", normal_normal_summary, with("n", V(4.5)), "the sample size must be a whole number >= 1"},
      {"prior sd 0", normal_normal_summary, with("prior_sd", V(0.0)), "the prior standard deviation must be positive"},
      {"level 1", normal_normal_summary, [&] { Args a = base; a.push_back({"level", V(1.0)}); return a; }(),
       "the credibility level must be strictly between 0 and 1 (0.95 for 95%)"},
      {"level rounds to 1", normal_normal_summary,
       [&] { Args a = base; a.push_back({"level", V(std::nextafter(1.0, 0.0))}); return a; }(),
       "a probability strictly between 0 and 1 is required"},
      {"sigma 0", normal_posterior_predictive, [&] { Args a = with("sigma", V(0.0)); a.push_back({"threshold", V(1.0)}); return a; }(),
       "sigma must be positive"},
      {"threshold nan", normal_posterior_predictive,
       [&] { Args a = base; a.push_back({"threshold", V(std::nan(""))}); return a; }(), "the threshold must be a finite number"},
      {"empty data", normal_normal_posterior, {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(1.0)}, {"data", floats({})}},
       "the data needs at least 1 values"},
      {"prior before data", normal_normal_posterior, {{"prior_mean", V(0.0)}, {"prior_sd", V(-1.0)}, {"sigma", V(1.0)}, {"data", floats({})}},
       "the prior standard deviation must be positive"},
      {"nig kappa0", normal_inverse_gamma_posterior,
       {{"mu0", V(0.0)}, {"kappa0", V(0.0)}, {"alpha0", V(2.0)}, {"beta0", V(2.0)}, {"data", floats({1})}}, "kappa0 must be positive"},
      {"nig mu0 first", normal_inverse_gamma_posterior,
       {{"mu0", V(kInf)}, {"kappa0", V(0.0)}, {"alpha0", V(2.0)}, {"beta0", V(2.0)}, {"data", floats({1})}}, "mu0 must be a finite number"},
      {"nig data before level", normal_inverse_gamma_posterior,
       {{"mu0", V(0.0)}, {"kappa0", V(1.0)}, {"alpha0", V(2.0)}, {"beta0", V(2.0)}, {"data", floats({})}, {"level", V(2.0)}},
       "the data needs at least 1 values"},
      // Squares outside the double range would end in a division by zero or an overflow
      // after the checks; they are refused with a reason instead.
      {"tiny prior sd", normal_normal_summary, with("prior_sd", V(1e-200)), tiny_prior},
      {"huge sigma", normal_posterior_predictive, [&] { Args a = with("sigma", V(1e200)); a.push_back({"threshold", V(1.0)}); return a; }(),
       huge_sigma},
      {"tiny prior sd, data", normal_normal_posterior,
       {{"prior_mean", V(0.0)}, {"prior_sd", V(1e-170)}, {"sigma", V(1.0)}, {"data", floats({1})}}, tiny_prior},
      {"tiny prior sd, factor", bayes_factor_normal_mean,
       {{"sample_mean", V(1.0)}, {"n", V(3)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1e-200)}}, tiny_prior},
  });
}

// Valid inputs whose arithmetic leaves the range of doubles once every check has passed
// (a square or quotient beyond the largest double, a divisor underflowed to zero, a
// precision so large that the posterior mean is 0 * inf) are refused with a reason
// instead of ending as an internal failure or as a NaN reported as an answer.
TEST(InferenceFamilies, ExtremeInputsAreRefusedWithAReason) {
  // The general message for values that are acceptable one by one and fail only in combination or
  // when squared. A rate of 1e200 is a valid positive double, but the variance 14/rate^2 needs
  // 1e400.
  const char* range =
      "the inputs are too extreme to compute with: an intermediate value lies outside the range of floating-point numbers";
  // Comparing two gamma rates relies on an iteration that must converge, so a shape of 1e200 gets
  // its own message rather than the one about range.
  const char* converge =
      "the inputs are too extreme to compute with: the incomplete beta function does not converge for them";
  // The two small sigmas fail at different steps. 1e-160 squares to a subnormal near 1e-320, whose
  // reciprocal is already infinite. 1e-154 squares to 1e-308, whose reciprocal 1e308 still fits,
  // and only multiplying by the ten observations overflows. Whether sigma is acceptable thus
  // depends on the number of observations, so a check of sigma alone cannot replace one on the
  // computed values.
  run_refused({
      {"gamma rate 1e200", gamma_poisson_posterior, {{"shape", V(2.0)}, {"rate", V(1e200)}, {"counts", floats({3, 5, 4})}}, range},
      {"exponential time 1e200", gamma_exponential_posterior, {{"shape", V(2.0)}, {"rate", V(1.0)}, {"times", floats({1e200})}}, range},
      {"rate comparison shape 1e200", probability_rate_greater_gamma,
       {{"shape1", V(1e200)}, {"rate1", V(1.0)}, {"shape2", V(5.0)}, {"rate2", V(1.0)}}, converge},
      {"factor mean 1e200", bayes_factor_normal_mean,
       {{"sample_mean", V(1e200)}, {"n", V(1)}, {"sigma", V(1.0)}, {"mu0", V(0.0)}, {"prior_sd", V(1.0)}}, range},
      {"sigma with subnormal square", normal_normal_posterior,
       {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(1e-160)}, {"data", floats({1.2})}}, range},
      {"sigma 1e-154, ten observations", normal_normal_posterior,
       {{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(1e-154)}, {"data", floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}}, range},
      {"nig data 1e200", normal_inverse_gamma_posterior,
       {{"mu0", V(0.0)}, {"kappa0", V(1.0)}, {"alpha0", V(2.0)}, {"beta0", V(2.0)}, {"data", floats({1e200, -1})}}, range},
  });
  // The runtime's work limit is no range problem: it still ends the procedure as itself.
  quorin::WorkBudget& budget = quorin::work_budget();
  // The counter is a running total, so the limit is set five units past its present value, too few
  // for this call to finish. The limit error must pass through the handling of range errors
  // unchanged; reporting it as extreme inputs would blame ordinary data.
  budget.limit = budget.counter + 5;
  budget.exhausted = false;
  PyResult r = gamma_poisson_posterior(V::dict({{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, 5, 4})}}).py());
  // Reset before the assertion, so the budget is unlimited again for later tests whatever the
  // comparison finds.
  budget.limit = std::numeric_limits<std::uint64_t>::max();
  budget.exhausted = false;
  EXPECT_EQ(error_text(r), "Unsupported(\"work limit\")");
}

// A missing required input is not worded like the refusals above: it surfaces as a Key error that
// carries the quoted name of the argument.
TEST(InferenceFamilies, MissingRequiredInputsAreKeyErrors) {
  EXPECT_EQ(error_text(normal_posterior_predictive(
                V::dict({{"prior_mean", V(0.0)}, {"prior_sd", V(1.0)}, {"sigma", V(2.0)}, {"sample_mean", V(1.0)}, {"n", V(4)}}).py())),
            "Key(\"'threshold'\")");
  // Both rate and events are missing. Rate is the one reported, which fixes the order of the
  // lookups.
  EXPECT_EQ(error_text(gamma_poisson_predictive(V::dict({{"shape", V(1.0)}}).py())), "Key(\"'rate'\")");
  // Alpha and beta are absent as well but have defaults, so p0 is the input that fails.
  EXPECT_EQ(error_text(bayes_factor_point_null_binomial(V::dict({{"successes", V(1)}, {"trials", V(2)}}).py())),
            "Key(\"'p0'\")");
}

}  // namespace
}  // namespace bayes
