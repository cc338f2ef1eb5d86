// The entries of src/procedures/beta_binomial.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, beta-binomial: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(BetaBinomialEntries, WorkedExamplesAndStatedCases) {
    // Posterior rows add the data to the prior: Beta(2, 2) with 7 of 10 gives 2 + 7 = 9 and 2 + 3
    // = 5, mean 9 / 14 and variance 9 * 5 / (14^2 * 15) = 0.0153. Zero trials are valid input and
    // leave the prior as it was. The mode is (9 - 1) / (14 - 2) = 0.6667, while the mle 7 / 10
    // ignores the prior and is absent (nullopt) when there are no trials, since 0 / 0 has no
    // value. Under a uniform prior, 12 trials have evidence 1 / 13 for any success count.
    const std::vector<SolvedCase> cases = {
        {"posterior",
         beta_binomial_posterior,
         {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7)}, {"trials", V(10)}},
         {{"post_alpha", 9.0},
          {"post_beta", 5.0},
          {"posterior_mean", 0.642857142857},
          {"posterior_variance", 0.015306122449},
          {"posterior_sd", 0.123717914826}}},
        {"posterior no data",
         beta_binomial_posterior,
         {{"alpha", V(2.5)}, {"beta", V(4.0)}, {"successes", V(0)}, {"trials", V(0)}},
         {{"post_alpha", 2.5},
          {"post_beta", 4.0},
          {"posterior_mean", 0.384615384615},
          {"posterior_variance", 0.0315581854043},
          {"posterior_sd", 0.177646236674}}},
        {"evidence",
         beta_binomial_evidence,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(3)}, {"trials", V(12)}},
         {{"marginal_likelihood", 0.0769230769231}, {"log_marginal_likelihood", -2.56494935746}}},
        {"evidence no data",
         beta_binomial_evidence,
         {{"alpha", V(3.0)}, {"beta", V(0.5)}, {"successes", V(0)}, {"trials", V(0)}},
         {{"marginal_likelihood", 1.0}, {"log_marginal_likelihood", 0.0}}},
        {"map",
         map_beta_binomial,
         {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7)}, {"trials", V(10)}},
         {{"map", 0.666666666667}, {"mle", 0.7}, {"posterior_mean", 0.642857142857}}},
        {"map no data",
         map_beta_binomial,
         {{"alpha", V(1.5)}, {"beta", V(1.5)}, {"successes", V(0)}, {"trials", V(0)}},
         {{"map", 0.5}, {"mle", std::nullopt}, {"posterior_mean", 0.5}}},
        {"map successes as float",
         map_beta_binomial,
         {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7.0)}, {"trials", V(10)}},
         {{"map", 0.666666666667}, {"mle", 0.7}, {"posterior_mean", 0.642857142857}}},
        {"predictive",
         beta_binomial_predictive,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(4)}, {"future_successes", V(2)}},
         {{"probability", 0.2}, {"prob_at_most", 0.6}, {"prob_more", 0.4}, {"predictive_mean", 2.0}}},
        {"predictive 8 4",
         beta_binomial_predictive,
         {{"alpha", V(8.0)}, {"beta", V(4.0)}, {"future_trials", V(5)}, {"future_successes", V(3)}},
         {{"probability", 0.274725274725},
          {"prob_at_most", 0.516483516484},
          {"prob_more", 0.483516483516},
          {"predictive_mean", 3.33333333333}}},
        {"predictive all",
         beta_binomial_predictive,
         {{"alpha", V(2.0)}, {"beta", V(3.0)}, {"future_trials", V(1)}, {"future_successes", V(1)}},
         {{"probability", 0.4}, {"prob_at_most", 1.0}, {"prob_more", 0.0}, {"predictive_mean", 0.4}}},
        {"tail",
         beta_posterior_tail_probability,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(0.3)}},
         {{"prob_above", 0.7}, {"prob_below", 0.3}}},
        {"tail 8 4",
         beta_posterior_tail_probability,
         {{"alpha", V(8.0)}, {"beta", V(4.0)}, {"threshold", V(0.5)}},
         {{"prob_above", 0.88671875}, {"prob_below", 0.11328125}}},
        {"tail counts",
         beta_posterior_tail_probability,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(0.6)}, {"successes", V(7)}, {"trials", V(10)}},
         {{"prob_above", 0.7037157376}, {"prob_below", 0.2962842624}}},
        {"tail zero counts",
         beta_posterior_tail_probability,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(0.3)}, {"successes", V(0)}, {"trials", V(0)}},
         {{"prob_above", 0.7}, {"prob_below", 0.3}}},
        {"ab",
         ab_test_probability_beta,
         {{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1.0)}, {"beta_b", V(1.0)}},
         {{"prob_a_greater", 0.5}, {"prob_b_greater", 0.5}}},
        {"ab 2",
         ab_test_probability_beta,
         {{"alpha_a", V(2.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1.0)}, {"beta_b", V(1.0)}},
         {{"prob_a_greater", 0.666666666667}, {"prob_b_greater", 0.333333333333}}},
        {"ab large",
         ab_test_probability_beta,
         {{"alpha_a", V(21.0)}, {"beta_a", V(81.0)}, {"alpha_b", V(31.0)}, {"beta_b", V(71.0)}},
         {{"prob_a_greater", 0.0523968966476}, {"prob_b_greater", 0.947603103352}}},
        {"ab fractional alpha_a",
         ab_test_probability_beta,
         {{"alpha_a", V(1.5)}, {"beta_a", V(1.0)}, {"alpha_b", V(1.0)}, {"beta_b", V(1.0)}},
         {{"prob_a_greater", 0.6}, {"prob_b_greater", 0.4}}},
        {"succession",
         rule_of_succession,
         {{"successes", V(7)}, {"trials", V(10)}},
         {{"p_next", 0.666666666667}, {"mle", 0.7}}},
        {"succession none",
         rule_of_succession,
         {{"successes", V(0)}, {"trials", V(0)}},
         {{"p_next", 0.5}, {"mle", std::nullopt}}},
        {"succession all",
         rule_of_succession,
         {{"successes", V(9)}, {"trials", V(9)}},
         {{"p_next", 0.909090909091}, {"mle", 1.0}}},
    };
    // Some later rows can be checked by hand too. A uniform prior spreads 4 future trials evenly
    // over 0 to 4 successes, so exactly 2 has 1 / 5 and at most 2 has 3 / 5. The tail row with
    // counts turns Beta(1, 1) and 7 of 10 into Beta(8, 4) before it applies the threshold. When
    // p_B is uniform, P(p_A > p_B) is the mean of p_A: 2 / 3 for Beta(2, 1) and 1.5 / 2.5 = 0.6
    // for the fractional row. Succession is (k + 1) / (n + 2), so 9 of 9 gives 10 / 11, not 1.
    run_solved(cases);
}

// Pins the wording of the refusals and the order in which the checks run. A row with one fault
// shows that the check exists; a row with two faults shows which check speaks first. Reordering
// the checks in an entry changes the message a caller sees for the same bad input, and the
// two-fault rows are there to catch that.
TEST(BetaBinomialEntries, QuotedRefusals) {
    // The mode (alpha + k - 1) / (alpha + beta + n - 2) is interior only when both updated
    // parameters exceed 1. With a uniform prior, 0 of 10 leaves alpha + k = 1 and the peak sits at
    // 0; 10 of 10 leaves beta + n - k = 1 and the peak sits at 1. One message names both
    // conditions, so the two boundary rows share this string.
    const char* boundary =
        "the posterior mode lies on the boundary (alpha + k <= 1 or beta + n - k <= 1): no interior MAP";
    // The two-fault rows fix these orders: alpha = -1 with 12 of 10 reports alpha, so the prior is
    // checked before the counts are compared. Trials 2.5 with successes -3 reports the trials.
    // Threshold 1.5 with 5 of 3 reports the counts, so the optional data is checked before the
    // threshold. In the A/B entry beta_b = 0 is reported ahead of alpha_b = 0, although alpha_b
    // comes earlier in the argument list.
    const std::vector<RefusedCase> cases = {
        {"posterior too many",
         beta_binomial_posterior,
         {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(12)}, {"trials", V(10)}},
         "successes cannot exceed trials"},
        {"posterior alpha first",
         beta_binomial_posterior,
         {{"alpha", V(-1.0)}, {"beta", V(2.0)}, {"successes", V(12)}, {"trials", V(10)}},
         "alpha must be positive"},
        {"evidence beta",
         beta_binomial_evidence,
         {{"alpha", V(1.0)}, {"beta", V(0.0)}, {"successes", V(1)}, {"trials", V(2)}},
         "beta must be positive"},
        {"map boundary k",
         map_beta_binomial,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(0)}, {"trials", V(10)}},
         boundary},
        {"map boundary n - k",
         map_beta_binomial,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(10)}, {"trials", V(10)}},
         boundary},
        {"map too many",
         map_beta_binomial,
         {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(11)}, {"trials", V(10)}},
         "successes cannot exceed trials"},
        {"map trials first",
         map_beta_binomial,
         {{"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(-3)}, {"trials", V(2.5)}},
         "the number of trials must be a whole number >= 0"},
        {"map alpha",
         map_beta_binomial,
         {{"alpha", V(0.0)}, {"beta", V(2.0)}, {"successes", V(1)}, {"trials", V(2)}},
         "alpha must be positive"},
        {"predictive too many",
         beta_binomial_predictive,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(3)}, {"future_successes", V(4)}},
         "future successes cannot exceed future trials"},
        {"predictive no trials",
         beta_binomial_predictive,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(0)}, {"future_successes", V(0)}},
         "the number of future trials must be a whole number >= 1"},
        {"predictive negative successes",
         beta_binomial_predictive,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"future_trials", V(3)}, {"future_successes", V(-1)}},
         "the number of future successes must be a whole number >= 0"},
        {"tail threshold 0",
         beta_posterior_tail_probability,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(0.0)}},
         "the threshold must be strictly between 0 and 1"},
        {"tail threshold 1",
         beta_posterior_tail_probability,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(1.0)}},
         "the threshold must be strictly between 0 and 1"},
        {"tail threshold after counts",
         beta_posterior_tail_probability,
         {{"alpha", V(1.0)}, {"beta", V(1.0)}, {"threshold", V(1.5)}, {"successes", V(5)}, {"trials", V(3)}},
         "successes cannot exceed trials"},
        {"ab alpha_b 3.5",
         ab_test_probability_beta,
         {{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(3.5)}, {"beta_b", V(1.0)}},
         "alpha_b must be a whole number >= 1"},
        {"ab alpha_b 0",
         ab_test_probability_beta,
         {{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(0.0)}, {"beta_b", V(1.0)}},
         "alpha_b must be a whole number >= 1"},
        {"ab beta_b before alpha_b",
         ab_test_probability_beta,
         {{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(0.0)}, {"beta_b", V(0.0)}},
         "beta_b must be positive"},
        {"succession too many",
         rule_of_succession,
         {{"successes", V(12)}, {"trials", V(10)}},
         "successes cannot exceed trials"},
    };
    // Several rows sit right on a limit. The threshold is refused at exactly 0 and exactly 1,
    // because the range is open at both ends. Zero future trials are refused, although zero
    // observed trials are accepted by the posterior, evidence and mode entries. An alpha_b of 3.5
    // is refused while an alpha_a of 1.5 is solved in the table above, so the whole-number rule
    // must not be extended to alpha_a.
    run_refused(cases);
}

// An absent input is a different kind of error from a bad value: beta = 0 yields "beta must be
// positive", while leaving beta out yields a key error that names it. The other three inputs are
// present and valid here, so beta is the only thing that can be reported.
TEST(BetaBinomialEntries, MissingRequiredInputIsAKeyError) {
    PyResult r = beta_binomial_posterior(V::dict({{"alpha", V(2.0)}, {"successes", V(1)}, {"trials", V(2)}}).py());
    // The single quotes inside the text belong to the expected value: Python shows the message of
    // a KeyError as the repr of the key, quotes included.
    EXPECT_EQ(error_text(r), "Key(\"'beta'\")");
}

// Inputs that would make a finite sum take an unreasonable number of terms are
// refused instead of stalling the compute job or exhausting memory.
TEST(BetaBinomialEntries, HugeSumCountsAreRefused) {
    // The inputs are otherwise valid, with 2 successes well under the trial count, so the size
    // limit is the only rule that can refuse them. The LL suffix keeps the count a 64-bit literal,
    // since 10^12 does not fit in 32 bits.
    EXPECT_EQ(value_error(beta_binomial_predictive(V::dict({{"alpha", V(1.0)},
                                                            {"beta", V(1.0)},
                                                            {"future_trials", V(1000000000000LL)},
                                                            {"future_successes", V(2)}})
                                                       .py())),
              "the number of future trials must be at most 1000000");
    // 1e12 is a double with a whole value, so it satisfies the "whole number >= 1" rule and
    // reaches the size limit. The limit is on alpha_b.
    EXPECT_EQ(value_error(ab_test_probability_beta(
                  V::dict({{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1e12)}, {"beta_b", V(1.0)}}).py())),
              "alpha_b must be at most 1000000");
    // One above the limit. The 1e12 case alone would still be refused if the limit were loosened
    // to, say, 10^9; this value pins it at 1000000.
    EXPECT_EQ(
        value_error(ab_test_probability_beta(
            V::dict({{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1000001.0)}, {"beta_b", V(1.0)}}).py())),
        "alpha_b must be at most 1000000");
    // The specified checks still come first.
    EXPECT_EQ(value_error(beta_binomial_predictive(V::dict({{"alpha", V(1.0)},
                                                            {"beta", V(1.0)},
                                                            {"future_trials", V(1000000000000LL)},
                                                            {"future_successes", V(2000000000000LL)}})
                                                       .py())),
              "future successes cannot exceed future trials");
    // Long sums below the bound stay exact: P(p_B > p_A) for Beta(1000, 1) against a
    // uniform p_A is 1000 / 1001.
    PyResult long_sum = ab_test_probability_beta(
        V::dict({{"alpha_a", V(1.0)}, {"beta_a", V(1.0)}, {"alpha_b", V(1000.0)}, {"beta_b", V(1.0)}}).py());
    // Stops the test here if the entry refused the input, so that value() below is read only from
    // a successful result.
    ASSERT_EQ(error_text(long_sum), "ok");
    // With p_A uniform, the answer is the mean of p_B, 1000 / 1001 = 0.999000999000999..., which
    // rounds to 0.999000999001 at 12 digits. Exact equality on doubles is intended: the entry's
    // rounded result and this literal are the same decimal, so an error that reaches the twelfth
    // digit fails the test.
    EXPECT_EQ(V(long_sum.value())["prob_b_greater"].float_value(), 0.999000999001);
}
}  // namespace
}  // namespace bayes
