// The inference procedure entries called directly with argument dicts: every worked
// example and stated case, every quoted refusal, and the entry contract (missing
// inputs, defaults, key order, the first failing check wins).
#include <cmath>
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

// One expected key and value of a result dict. Its position in the list matters too, because
// results are compared item by item in order.
struct Output {
  const char* key;
  std::optional<double> value;  // nullopt: None
};

// A call with valid inputs and the complete result it must give. An output left out of the list
// makes the case fail on the item count, so a new key in an entry needs a new value in each of its
// rows.
struct SolvedCase {
  const char* name;
  Entry entry;
  Args args;
  std::vector<Output> outputs;
};

// Compares a result dict with the expected list: the same number of items, the same keys in the
// same order, and equal values. It returns void because the ASSERT macros need that. A failed
// ASSERT leaves this helper and not the calling test, so the loop over the cases goes on with the
// next one.
void expect_outputs(const PyResult& r, const std::vector<Output>& outputs) {
  // Must come before r.value(), which is there to read only after a successful call. On a refusal
  // the comparison prints the error text.
  ASSERT_EQ(error_text(r), "ok");
  V result(r.value());
  std::vector<std::pair<V, V>> items = result.dict_items();
  // Stops here on a different item count, because the loop below indexes both lists with the same
  // i.
  ASSERT_EQ(items.size(), outputs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    EXPECT_EQ(format(items[i].first, ""), outputs[i].key);
    const V& v = items[i].second;
    // An expected None is tested before the type check, since None would fail is_float.
    if (!outputs[i].value) {
      EXPECT_TRUE(v.is_none()) << outputs[i].key;
    } else {
      // The type is part of the contract: an integer 9 in place of 9.0 fails even though the
      // numbers are equal. The posterior case covers this, where alpha = 2.0 and the whole number
      // 7 give post_alpha 9.0.
      ASSERT_TRUE(v.is_float()) << outputs[i].key << " = " << format(v, "r");
      // Exact equality works because the results are rounded to 12 significant digits, and a
      // literal with the same digits reads back as the same double. An unrounded result such as
      // 9.0 / 14 would not equal 0.642857142857.
      EXPECT_EQ(v.float_value(), *outputs[i].value) << outputs[i].key << " = " << format(v, "r");
    }
  }
}

TEST(InferenceEntries, WorkedExamplesAndStatedCases) {
  // With alpha = beta = 2 and 7 of 10 the posterior is Beta(9, 5): its mean is 9 / 14, its
  // variance 45 / (196 * 15) and its mode 8 / 12. Without trials the mle is None, as 0 / 0 has no
  // value. Under a uniform prior each of the 5 outcomes of 4 future trials has probability 0.2, so
  // at most 2 successes has 0.6. Counts 3, 5, 4 turn shape 2 and rate 1 into 14 and 4. Jeffreys
  // adds 0.5 to each side, 7.5 / 51 = 0.147058823529, and its limits are exactly 0 or 1 when no
  // trial or every trial succeeds.
  const std::vector<SolvedCase> cases = {
      {"posterior", beta_binomial_posterior, {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7)}, {"trials", V(10)}},
       {{"post_alpha", 9.0}, {"post_beta", 5.0}, {"posterior_mean", 0.642857142857},
        {"posterior_variance", 0.015306122449}, {"posterior_sd", 0.123717914826}}},
      {"posterior no data", beta_binomial_posterior, {{"alpha", V(2.5)}, {"beta", V(4.0)}, {"successes", V(0)}, {"trials", V(0)}},
       {{"post_alpha", 2.5}, {"post_beta", 4.0}, {"posterior_mean", 0.384615384615},
        {"posterior_variance", 0.0315581854043}, {"posterior_sd", 0.177646236674}}},
      {"evidence", beta_binomial_evidence, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(3)}, {"trials", V(12)}},
       {{"marginal_likelihood", 0.0769230769231}, {"log_marginal_likelihood", -2.56494935746}}},
      {"evidence no data", beta_binomial_evidence, {{"alpha", V(3.0)}, {"beta", V(0.5)}, {"successes", V(0)}, {"trials", V(0)}},
       {{"marginal_likelihood", 1.0}, {"log_marginal_likelihood", 0.0}}},
      {"map", map_beta_binomial, {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7)}, {"trials", V(10)}},
       {{"map", 0.666666666667}, {"mle", 0.7}, {"posterior_mean", 0.642857142857}}},
      {"map no data", map_beta_binomial, {{"alpha", V(1.5)}, {"beta", V(1.5)}, {"successes", V(0)}, {"trials", V(0)}},
       {{"map", 0.5}, {"mle", std::nullopt}, {"posterior_mean", 0.5}}},
      {"map successes as float", map_beta_binomial, {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7.0)}, {"trials", V(10)}},
       {{"map", 0.666666666667}, {"mle", 0.7}, {"posterior_mean", 0.642857142857}}},
      {"predictive", beta_binomial_predictive, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(4)}, {"future_successes", V(2)}},
       {{"probability", 0.2}, {"prob_at_most", 0.6}, {"prob_more", 0.4}, {"predictive_mean", 2.0}}},
      {"predictive 8 4", beta_binomial_predictive, {{"alpha", V(8.0)}, {"beta", V(4.0)}, {"future_trials", V(5)}, {"future_successes", V(3)}},
       {{"probability", 0.274725274725}, {"prob_at_most", 0.516483516484}, {"prob_more", 0.483516483516},
        {"predictive_mean", 3.33333333333}}},
      {"predictive all", beta_binomial_predictive, {{"alpha", V(2.0)}, {"beta", V(3.0)}, {"future_trials", V(1)}, {"future_successes", V(1)}},
       {{"probability", 0.4}, {"prob_at_most", 1.0}, {"prob_more", 0.0}, {"predictive_mean", 0.4}}},
      {"tail", beta_posterior_tail_probability, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(0.3)}},
       {{"prob_above", 0.7}, {"prob_below", 0.3}}},
      {"tail 8 4", beta_posterior_tail_probability, {{"alpha", V(8.0)}, {"beta", V(4.0)}, {"threshold", V(0.5)}},
       {{"prob_above", 0.88671875}, {"prob_below", 0.11328125}}},
      {"tail counts", beta_posterior_tail_probability,
       {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(0.6)}, {"successes", V(7)}, {"trials", V(10)}},
       {{"prob_above", 0.7037157376}, {"prob_below", 0.2962842624}}},
      {"tail zero counts", beta_posterior_tail_probability,
       {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(0.3)}, {"successes", V(0)}, {"trials", V(0)}},
       {{"prob_above", 0.7}, {"prob_below", 0.3}}},
      {"ab", ab_test_probability_beta, {{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1.0)}, {"beta_b", V(1.0)}},
       {{"prob_a_greater", 0.5}, {"prob_b_greater", 0.5}}},
      {"ab 2", ab_test_probability_beta, {{"alpha_a", V(2.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1.0)}, {"beta_b", V(1.0)}},
       {{"prob_a_greater", 0.666666666667}, {"prob_b_greater", 0.333333333333}}},
      {"ab large", ab_test_probability_beta, {{"alpha_a", V(21.0)}, {"beta_a", V(81.0)}, {"alpha_b", V(31.0)}, {"beta_b", V(71.0)}},
       {{"prob_a_greater", 0.0523968966476}, {"prob_b_greater", 0.947603103352}}},
      {"ab fractional alpha_a", ab_test_probability_beta, {{"alpha_a", V(1.5)}, {"beta_a", V(1.0)}, {"alpha_b", V(1.0)}, {"beta_b", V(1.0)}},
       {{"prob_a_greater", 0.6}, {"prob_b_greater", 0.4}}},
      {"succession", rule_of_succession, {{"successes", V(7)}, {"trials", V(10)}}, {{"p_next", 0.666666666667}, {"mle", 0.7}}},
      {"succession none", rule_of_succession, {{"successes", V(0)}, {"trials", V(0)}}, {{"p_next", 0.5}, {"mle", std::nullopt}}},
      {"succession all", rule_of_succession, {{"successes", V(9)}, {"trials", V(9)}}, {{"p_next", 0.909090909091}, {"mle", 1.0}}},
      {"beta ci", beta_credible_interval, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"level", V(0.9)}},
       {{"lower", 0.05}, {"upper", 0.95}, {"median", 0.5}}},
      {"beta ci 3 9", beta_credible_interval, {{"alpha", V(3.0)}, {"beta", V(9.0)}, {"level", V(0.95)}},
       {{"lower", 0.0602177341729}, {"upper", 0.51775585236}, {"median", 0.235785526636}}},
      {"beta ci default level", beta_credible_interval, {{"alpha", V(3.0)}, {"beta", V(9.0)}},
       {{"lower", 0.0602177341729}, {"upper", 0.51775585236}, {"median", 0.235785526636}}},
      {"bb ci", beta_binomial_credible_interval,
       {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(0)}, {"trials", V(0)}, {"level", V(0.9)}},
       {{"post_alpha", 1.0}, {"post_beta", 1.0}, {"lower", 0.05}, {"upper", 0.95}}},
      {"bb ci 7 10", beta_binomial_credible_interval,
       {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7)}, {"trials", V(10)}, {"level", V(0.95)}},
       {{"post_alpha", 9.0}, {"post_beta", 5.0}, {"lower", 0.385738338249}, {"upper", 0.86142066111}}},
      {"gamma ci", gamma_credible_interval, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"level", V(0.9)}},
       {{"lower", 0.0512932943876}, {"upper", 2.99573227355}, {"median", 0.69314718056}}},
      {"gamma ci rate 2", gamma_credible_interval, {{"shape", V(1.0)}, {"rate", V(2.0)}, {"level", V(0.9)}},
       {{"lower", 0.0256466471938}, {"upper", 1.49786613678}, {"median", 0.34657359028}}},
      {"gamma ci 3 0.5", gamma_credible_interval, {{"shape", V(3.0)}, {"rate", V(0.5)}, {"level", V(0.9)}},
       {{"lower", 1.63538289433}, {"upper", 12.5915872437}, {"median", 5.34812062745}}},
      {"gp ci", gamma_poisson_credible_interval, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({0})}, {"level", V(0.9)}},
       {{"post_shape", 1.0}, {"post_rate", 2.0}, {"lower", 0.0256466471938}, {"upper", 1.49786613678}}},
      {"gp ci 3 5 4", gamma_poisson_credible_interval,
       {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, 5, 4})}, {"level", V(0.95)}},
       {{"post_shape", 14.0}, {"post_rate", 4.0}, {"lower", 1.91348256908}, {"upper", 5.55759897954}}},
      {"gp ci negative zero count", gamma_poisson_credible_interval,
       {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({-0.0})}, {"level", V(0.9)}},
       {{"post_shape", 1.0}, {"post_rate", 2.0}, {"lower", 0.0256466471938}, {"upper", 1.49786613678}}},
      {"beta hdi", beta_hdi, {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"level", V(0.5)}},
       {{"lower", 0.326351822333}, {"upper", 0.673648177667}, {"width", 0.347296355334}}},
      {"beta hdi 3 9", beta_hdi, {{"alpha", V(3.0)}, {"beta", V(9.0)}, {"level", V(0.95)}},
       {{"lower", 0.0405551664084}, {"upper", 0.483723659323}, {"width", 0.443168492915}}},
      {"beta hdi 2 2", beta_hdi, {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"level", V(0.95)}},
       {{"lower", 0.0942993240502}, {"upper", 0.90570067595}, {"width", 0.8114013519}}},
      {"gamma hdi", gamma_hdi, {{"shape", V(5.0)}, {"rate", V(2.0)}, {"level", V(0.95)}},
       {{"lower", 0.603480050997}, {"upper", 4.71510849128}, {"width", 4.11162844028}}},
      {"gamma hdi 1.5", gamma_hdi, {{"shape", V(1.5)}, {"rate", V(1.0)}, {"level", V(0.95)}},
       {{"lower", 0.0015796647118}, {"upper", 3.90841724327}, {"width", 3.90683757856}}},
      {"jeffreys", jeffreys_interval, {{"successes", V(7)}, {"trials", V(50)}, {"level", V(0.95)}},
       {{"lower", 0.0648717011505}, {"upper", 0.255325028156}, {"posterior_mean", 0.147058823529}}},
      {"jeffreys none", jeffreys_interval, {{"successes", V(0)}, {"trials", V(20)}, {"level", V(0.9)}},
       {{"lower", 0.0}, {"upper", 0.0904764265379}, {"posterior_mean", 0.0238095238095}}},
      {"jeffreys all", jeffreys_interval, {{"successes", V(20)}, {"trials", V(20)}, {"level", V(0.9)}},
       {{"lower", 0.909523573462}, {"upper", 1.0}, {"posterior_mean", 0.97619047619}}},
      {"jeffreys 1 of 1", jeffreys_interval, {{"successes", V(1)}, {"trials", V(1)}, {"level", V(0.95)}},
       {{"lower", 0.14674631631}, {"upper", 1.0}, {"posterior_mean", 0.75}}},
      {"jeffreys 0 of 1", jeffreys_interval, {{"successes", V(0)}, {"trials", V(1)}, {"level", V(0.95)}},
       {{"lower", 0.0}, {"upper", 0.85325368369}, {"posterior_mean", 0.25}}},
      {"jeffreys symmetric", jeffreys_interval, {{"successes", V(5)}, {"trials", V(10)}},
       {{"lower", 0.223528670253}, {"upper", 0.776471329747}, {"posterior_mean", 0.5}}},
  };
  // The name goes into the trace because a failure inside the shared helper would otherwise show
  // the helper's own line and not the case.
  for (const SolvedCase& c : cases) {
    SCOPED_TRACE(c.name);
    expect_outputs(c.entry(V::dict(c.args).py()), c.outputs);
  }
}

// A call that must be refused, with the complete message expected. There is no place for partial
// results: a refused call gives an error and no dict.
struct RefusedCase {
  const char* name;
  Entry entry;
  Args args;
  // Compared as a whole, so a change of wording in an entry has to be repeated here.
  const char* message;
};

// Covers the limits of each input and, through rows with two faults, the order in which an entry
// checks them. Both the message and that order count as behaviour.
TEST(InferenceEntries, QuotedRefusals) {
  // The level limits are open: 0 and 1 themselves are refused, and so is 95 given as a percentage.
  const char* level_message = "the credibility level must be strictly between 0 and 1 (0.95 for 95%)";
  // Both parameters must exceed 1, so alpha = 1 is refused even with beta = 2. At alpha <= 1 the
  // density does not rise from zero at the left end, and an interval with equal density at both
  // limits need not exist.
  const char* hdi_beta = "the highest-density interval is computed for unimodal Beta with alpha > 1 and beta > 1";
  // Shape 1 is the exponential density, highest at 0 and falling from there, so the limit is
  // strict here as well.
  const char* hdi_gamma = "the highest-density interval is computed for a unimodal gamma with shape > 1";
  // The mode (alpha + k - 1) / (alpha + beta + n - 2) is interior only if both posterior
  // parameters exceed 1. With a uniform prior, 0 of 10 gives alpha + k = 1 and 10 of 10 gives beta
  // + n - k = 1, and these are the two boundary rows.
  const char* boundary =
      "the posterior mode lies on the boundary (alpha + k <= 1 or beta + n - k <= 1): no interior MAP";
  // Rows with two faults fix the order. The trials are checked before the successes (2.5 and -3),
  // the counts before the tail threshold, beta_b before alpha_b, and the counts before the level
  // of the credible intervals. In beta_hdi positivity and the level come before the unimodal
  // limit: alpha = 0.5 with level 2.0 reports the level, and alpha = -1 reports the sign. A
  // boolean level is refused although Python treats True as the number 1. Only alpha_b must be
  // whole among the four A/B parameters shown: the solved cases accept alpha_a = 1.5.
  const std::vector<RefusedCase> cases = {
      {"posterior too many", beta_binomial_posterior, {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(12)}, {"trials", V(10)}},
       "successes cannot exceed trials"},
      {"posterior alpha first", beta_binomial_posterior, {{"alpha", V(-1.0)}, {"beta", V(2.0)}, {"successes", V(12)}, {"trials", V(10)}},
       "alpha must be positive"},
      {"evidence beta", beta_binomial_evidence, {{"alpha", V(1.0)}, {"beta", V(0.0)}, {"successes", V(1)}, {"trials", V(2)}},
       "beta must be positive"},
      {"map boundary k", map_beta_binomial, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(0)}, {"trials", V(10)}}, boundary},
      {"map boundary n - k", map_beta_binomial, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(10)}, {"trials", V(10)}}, boundary},
      {"map too many", map_beta_binomial, {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(11)}, {"trials", V(10)}},
       "successes cannot exceed trials"},
      {"map trials first", map_beta_binomial, {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(-3)}, {"trials", V(2.5)}},
       "the number of trials must be a whole number >= 0"},
      {"map alpha", map_beta_binomial, {{"alpha", V(0.0)}, {"beta", V(2.0)}, {"successes", V(1)}, {"trials", V(2)}},
       "alpha must be positive"},
      {"predictive too many", beta_binomial_predictive, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(3)}, {"future_successes", V(4)}},
       "future successes cannot exceed future trials"},
      {"predictive no trials", beta_binomial_predictive, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(0)}, {"future_successes", V(0)}},
       "the number of future trials must be a whole number >= 1"},
      {"predictive negative successes", beta_binomial_predictive,
       {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(3)}, {"future_successes", V(-1)}},
       "the number of future successes must be a whole number >= 0"},
      {"tail threshold 0", beta_posterior_tail_probability, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(0.0)}},
       "the threshold must be strictly between 0 and 1"},
      {"tail threshold 1", beta_posterior_tail_probability, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(1.0)}},
       "the threshold must be strictly between 0 and 1"},
      {"tail threshold after counts", beta_posterior_tail_probability,
       {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(1.5)}, {"successes", V(5)}, {"trials", V(3)}},
       "successes cannot exceed trials"},
      {"ab alpha_b 3.5", ab_test_probability_beta, {{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(3.5)}, {"beta_b", V(1.0)}},
       "alpha_b must be a whole number >= 1"},
      {"ab alpha_b 0", ab_test_probability_beta, {{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(0.0)}, {"beta_b", V(1.0)}},
       "alpha_b must be a whole number >= 1"},
      {"ab beta_b before alpha_b", ab_test_probability_beta, {{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(0.0)}, {"beta_b", V(0.0)}},
       "beta_b must be positive"},
      {"succession too many", rule_of_succession, {{"successes", V(12)}, {"trials", V(10)}}, "successes cannot exceed trials"},
      {"beta ci level 1", beta_credible_interval, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"level", V(1.0)}}, level_message},
      {"beta ci level 0", beta_credible_interval, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"level", V(0.0)}}, level_message},
      {"beta ci level 95", beta_credible_interval, {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"level", V(95.0)}}, level_message},
      {"beta ci alpha before level", beta_credible_interval, {{"alpha", V(0.0)}, {"beta", V(1.0)}, {"level", V(2.0)}},
       "alpha must be positive"},
      {"bb ci too many", beta_binomial_credible_interval,
       {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(5)}, {"trials", V(3)}, {"level", V(2.0)}},
       "successes cannot exceed trials"},
      {"bb ci fractional", beta_binomial_credible_interval,
       {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(2.5)}, {"trials", V(3)}},
       "the number of successes must be a whole number >= 0"},
      {"gamma ci rate", gamma_credible_interval, {{"shape", V(1.0)}, {"rate", V(0.0)}}, "the rate must be positive"},
      {"gamma ci shape", gamma_credible_interval, {{"shape", V(-2.0)}, {"rate", V(1.0)}}, "the shape must be positive"},
      {"gp ci fractional count", gamma_poisson_credible_interval, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({2.5})}},
       "Poisson counts must be whole numbers >= 0"},
      {"gp ci negative count", gamma_poisson_credible_interval, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({-1})}},
       "Poisson counts must be whole numbers >= 0"},
      {"gp ci empty", gamma_poisson_credible_interval, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({})}},
       "the counts needs at least 1 values"},
      {"gp ci shape first", gamma_poisson_credible_interval, {{"shape", V(0.0)}, {"rate", V(1.0)}, {"counts", floats({2.5})}},
       "the prior shape must be positive"},
      {"gp ci rate", gamma_poisson_credible_interval, {{"shape", V(1.0)}, {"rate", V(-1.0)}, {"counts", floats({1})}},
       "the prior rate must be positive"},
      {"gp ci counts before level", gamma_poisson_credible_interval,
       {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({2.5})}, {"level", V(1.0)}},
       "Poisson counts must be whole numbers >= 0"},
      {"gp ci level", gamma_poisson_credible_interval,
       {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({2})}, {"level", V(1.0)}}, level_message},
      {"gp ci level bool", gamma_poisson_credible_interval,
       {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({2})}, {"level", V::boolean(true)}},
       "level must be a finite number"},
      {"beta hdi alpha 1", beta_hdi, {{"alpha", V(1.0)}, {"beta", V(2.0)}}, hdi_beta},
      {"beta hdi beta 0.5", beta_hdi, {{"alpha", V(2.0)}, {"beta", V(0.5)}}, hdi_beta},
      {"beta hdi level first", beta_hdi, {{"alpha", V(0.5)}, {"beta", V(2.0)}, {"level", V(2.0)}}, level_message},
      {"beta hdi alpha negative", beta_hdi, {{"alpha", V(-1.0)}, {"beta", V(2.0)}}, "alpha must be positive"},
      {"gamma hdi shape 1", gamma_hdi, {{"shape", V(1.0)}, {"rate", V(1.0)}}, hdi_gamma},
      {"gamma hdi rate first", gamma_hdi, {{"shape", V(0.5)}, {"rate", V(0.0)}}, "the rate must be positive"},
      {"jeffreys no trials", jeffreys_interval, {{"successes", V(0)}, {"trials", V(0)}},
       "the number of trials must be a whole number >= 1"},
      {"jeffreys trials first", jeffreys_interval, {{"successes", V(-1)}, {"trials", V(0)}},
       "the number of trials must be a whole number >= 1"},
      {"jeffreys too many", jeffreys_interval, {{"successes", V(9)}, {"trials", V(5)}, {"level", V(2.0)}},
       "successes cannot exceed trials"},
      {"jeffreys fractional", jeffreys_interval, {{"successes", V(2.5)}, {"trials", V(5)}},
       "the number of successes must be a whole number >= 0"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // value_error ties the refusal to the kind of error as well as to its text, so a missing key
    // with similar wording would not pass for a refused value.
    EXPECT_EQ(value_error(c.entry(V::dict(c.args).py())), c.message);
  }
}

TEST(InferenceEntries, MissingRequiredInputIsAKeyError) {
  // beta is left out from the middle of the inputs while the others are valid, so the report can
  // concern nothing else.
  PyResult r = beta_binomial_posterior(V::dict({{"alpha", V(2.0)}, {"successes", V(1)}, {"trials", V(2)}}).py());
  // The inner quotes come from the way a Python KeyError shows its key, as a repr.
  EXPECT_EQ(error_text(r), "Key(\"'beta'\")");
  // The first missing input in reading order is the one reported.
  EXPECT_EQ(error_text(beta_hdi(V::dict({}).py())), "Key(\"'alpha'\")");
}

// The arguments are looked up by name. Neither their order nor a key the entry does not know may
// change the result or cause a refusal.
TEST(InferenceEntries, KeyOrderAndExtraKeysChangeNothing) {
  // No level is given here, while the second call states 0.95. Equal results therefore also
  // confirm the default level.
  PyResult a = jeffreys_interval(V::dict({{"successes", V(7)}, {"trials", V(50)}}).py());
  PyResult b = jeffreys_interval(
      V::dict({{"unused", V::str("x")}, {"trials", V(50)}, {"level", V(0.95)}, {"successes", V(7)}}).py());
  // The printed dicts are compared, which covers the keys, their order and the values in one step.
  EXPECT_EQ(format(V(a.value()), "r"), format(V(b.value()), "r"));
}

// Inputs that would make a finite sum take an unreasonable number of terms are
// refused instead of stalling the compute job or exhausting memory.
TEST(InferenceEntries, HugeSumCountsAreRefused) {
  // The successes are valid here, so the size limit is the one check that can refuse the call.
  EXPECT_EQ(value_error(beta_binomial_predictive(
                V::dict({{"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(1000000000000LL)}, {"future_successes", V(2)}})
                    .py())),
            "the number of future trials must be at most 1000000");
  // alpha_b is the parameter with a bound because it sets the length of the sum; 1e12 is a whole
  // number and passes the earlier whole-number check.
  EXPECT_EQ(value_error(ab_test_probability_beta(
                V::dict({{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1e12)}, {"beta_b", V(1.0)}}).py())),
            "alpha_b must be at most 1000000");
  // One above the limit, so the bound is pinned at exactly 1000000 and not merely somewhere below
  // 1e12.
  EXPECT_EQ(value_error(ab_test_probability_beta(
                V::dict({{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1000001.0)}, {"beta_b", V(1.0)}}).py())),
            "alpha_b must be at most 1000000");
  // The specified checks still come first.
  EXPECT_EQ(value_error(beta_binomial_predictive(
                V::dict({{"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(1000000000000LL)},
                         {"future_successes", V(2000000000000LL)}}).py())),
            "future successes cannot exceed future trials");
  // Long sums below the bound stay exact: P(p_B > p_A) for Beta(1000, 1) against a
  // uniform p_A is 1000 / 1001.
  PyResult long_sum = ab_test_probability_beta(
      V::dict({{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1000.0)}, {"beta_b", V(1.0)}}).py());
  // Guards the read of the value in the next check.
  ASSERT_EQ(error_text(long_sum), "ok");
  // 1000 / 1001 = 0.999000999000999..., which becomes 0.999000999001 at 12 digits. A thousand
  // terms may not lose enough accuracy to change the last of them.
  EXPECT_EQ(V(long_sum.value())["prob_b_greater"].float_value(), 0.999000999001);
}

// Barely above the unimodal limit the lower limit lies below the smallest float: the
// objective is never positive, so the search halves its upper end at every iteration.
TEST(InferenceEntries, HighestDensityAtTheUnimodalLimit) {
  // alpha = 1.001 is just inside the limit that the refusals test at 1.0. The level is left to its
  // default of 0.95, which the quantile below has to match.
  PyResult beta = beta_hdi(V::dict({{"alpha", V(1.001)}, {"beta", V(3.0)}}).py());
  ASSERT_EQ(error_text(beta), "ok");
  // The starting upper end for the lower limit: no more than 1 - level of the probability can lie
  // below the interval. It is formed as 1 - 0.95 and not written as 0.05, because the subtraction
  // gives 0.05000000000000004 in binary, and the comparison below is exact.
  double start = kit::beta_quantile(V(1) - V(0.95), V(1.001), V(3.0)).float_value();
  double lower = V(beta.value())["lower"].float_value();
  // The expected limit is the starting point halved 201 times. ldexp changes just the exponent, so
  // the halvings add no rounding error of their own. Printing with 12 digits and reading the text
  // back applies the same rounding as the entry, which makes exact equality possible. A change in
  // the number of iterations of the search shows up here.
  EXPECT_EQ(lower, std::stod(format(V(std::ldexp(start, -201)), ".12g")));

  // The same situation for the gamma density, with a shape barely above 1.
  PyResult gamma = gamma_hdi(V::dict({{"shape", V(1.001)}, {"rate", V(1.0)}, {"level", V(0.95)}}).py());
  ASSERT_EQ(error_text(gamma), "ok");
  V g(gamma.value());
  // The lower limit is held to a range of two powers of ten and not to an exact value. It is tiny
  // but must stay above zero.
  EXPECT_GT(g["lower"].float_value(), 1e-93);
  EXPECT_LT(g["lower"].float_value(), 1e-91);
  // At shape 1 the interval would run from 0 to -ln(0.05) = 2.99573, so with shape 1.001 the upper
  // limit must lie close to that.
  EXPECT_NEAR(g["upper"].float_value(), 2.99767, 1e-5);
}

// A gamma variable with twice the rate is the same variable divided by 2, so both limits and the
// width must halve. This checks the search without relying on tabulated values.
TEST(InferenceEntries, GammaHighestDensityScalesWithTheRate) {
  V slow(gamma_hdi(V::dict({{"shape", V(5.0)}, {"rate", V(2.0)}, {"level", V(0.95)}}).py()).value());
  V fast(gamma_hdi(V::dict({{"shape", V(5.0)}, {"rate", V(4.0)}, {"level", V(0.95)}}).py()).value());
  // The width is checked along with the limits, since it is a separate output with its own
  // rounding.
  for (const char* key : {"lower", "upper", "width"}) {
    // The upper limit for rate 2 is 4.71510849128, so rate 4 should give about 2.35755424564. A
    // tolerance is needed because both results are rounded to 12 digits before they are compared,
    // and half of a rounded number can differ in the last digit from the rounded half.
    kit_test::expect_close(fast[key], slow[key].float_value() / 2, 1e-11);
  }
}

}  // namespace
}  // namespace bayes
