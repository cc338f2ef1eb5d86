// The entries of src/procedures/gamma_poisson.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, gamma-Poisson: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(GammaFamilyEntries, StatedCases) {
    // Poisson counts add their sum to the shape and their number to the rate: 2 + 12 = 14 and 1 +
    // 3 = 4, so the mean is 14 / 4 = 3.5 and the variance 14 / 16. The MAP is (14 - 1) / 4 = 3.25.
    // Exponential times do the reverse, adding their number to the shape and their sum to the
    // rate. The predictive variance is shape * (rate + 1) / rate^2, as in 12 * 5 / 16 = 3.75.
    // rate_ratio_mean is the ratio of the two means, (20 / 10) / (30 / 12) = 0.8, not the mean of
    // the ratio.
    run_solved({
        {"posterior",
         gamma_poisson_posterior,
         {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, 5, 4})}},
         {{"post_shape", 14.0},
          {"post_rate", 4.0},
          {"posterior_mean", 3.5},
          {"posterior_variance", 0.875},
          {"posterior_sd", 0.935414346693}}},
        {"posterior 2",
         gamma_poisson_posterior,
         {{"shape", V(1.0)}, {"rate", V(0.5)}, {"counts", floats({0, 2, 1, 1})}},
         {{"post_shape", 5.0},
          {"post_rate", 4.5},
          {"posterior_mean", 1.11111111111},
          {"posterior_variance", 0.246913580247},
          {"posterior_sd", 0.496903995}}},
        {"posterior count 3.0",
         gamma_poisson_posterior,
         {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3.0, 5, 4})}},
         {{"post_shape", 14.0},
          {"post_rate", 4.0},
          {"posterior_mean", 3.5},
          {"posterior_variance", 0.875},
          {"posterior_sd", 0.935414346693}}},
        {"predictive",
         gamma_poisson_predictive,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(0)}},
         {{"probability", 0.5}, {"prob_at_most", 0.5}, {"predictive_mean", 1.0}, {"predictive_variance", 2.0}}},
        {"predictive 12 4 2",
         gamma_poisson_predictive,
         {{"shape", V(12.0)}, {"rate", V(4.0)}, {"events", V(2)}},
         {{"probability", 0.214404767416},
          {"prob_at_most", 0.448050988319},
          {"predictive_mean", 3.0},
          {"predictive_variance", 3.75}}},
        {"predictive 1 1 1",
         gamma_poisson_predictive,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(1)}},
         {{"probability", 0.25}, {"prob_at_most", 0.75}, {"predictive_mean", 1.0}, {"predictive_variance", 2.0}}},
        {"predictive 3 1 2",
         gamma_poisson_predictive,
         {{"shape", V(3.0)}, {"rate", V(1.0)}, {"events", V(2)}},
         {{"probability", 0.1875}, {"prob_at_most", 0.5}, {"predictive_mean", 3.0}, {"predictive_variance", 6.0}}},
        {"predictive 2.5 0.5 10",
         gamma_poisson_predictive,
         {{"shape", V(2.5)}, {"rate", V(0.5)}, {"events", V(10)}},
         {{"probability", 0.0315579502017},
          {"prob_at_most", 0.90905070552},
          {"predictive_mean", 5.0},
          {"predictive_variance", 15.0}}},
        // Far in the tail the exact sum rounds to 1 and is capped there.
        {"predictive capped",
         gamma_poisson_predictive,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(2000)}},
         {{"probability", 0.0}, {"prob_at_most", 1.0}, {"predictive_mean", 1.0}, {"predictive_variance", 2.0}}},
        {"map",
         map_gamma_poisson,
         {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, 5, 4})}},
         {{"map", 3.25}, {"mle", 4.0}, {"posterior_mean", 3.5}}},
        {"map 2",
         map_gamma_poisson,
         {{"shape", V(1.0)}, {"rate", V(0.5)}, {"counts", floats({0, 2, 1, 1})}},
         {{"map", 0.888888888889}, {"mle", 1.0}, {"posterior_mean", 1.11111111111}}},
        {"exponential",
         gamma_exponential_posterior,
         {{"shape", V(2.0)}, {"rate", V(1.0)}, {"times", floats({0.5, 1.2, 0.8})}},
         {{"post_shape", 5.0},
          {"post_rate", 3.5},
          {"posterior_mean", 1.42857142857},
          {"posterior_variance", 0.408163265306},
          {"posterior_sd", 0.638876565}}},
        {"exponential 2",
         gamma_exponential_posterior,
         {{"shape", V(1.0)}, {"rate", V(2.0)}, {"times", floats({3, 5})}},
         {{"post_shape", 3.0},
          {"post_rate", 10.0},
          {"posterior_mean", 0.3},
          {"posterior_variance", 0.03},
          {"posterior_sd", 0.173205080757}}},
        {"rates equal",
         probability_rate_greater_gamma,
         {{"shape1", V(5.0)}, {"rate1", V(1.0)}, {"shape2", V(5.0)}, {"rate2", V(1.0)}},
         {{"prob_1_greater", 0.5}, {"prob_2_greater", 0.5}, {"rate_ratio_mean", 1.0}}},
        {"rates 20 10 30 12",
         probability_rate_greater_gamma,
         {{"shape1", V(20.0)}, {"rate1", V(10.0)}, {"shape2", V(30.0)}, {"rate2", V(12.0)}},
         {{"prob_1_greater", 0.213790214766}, {"prob_2_greater", 0.786209785234}, {"rate_ratio_mean", 0.8}}},
        {"rates swapped",
         probability_rate_greater_gamma,
         {{"shape1", V(30.0)}, {"rate1", V(12.0)}, {"shape2", V(20.0)}, {"rate2", V(10.0)}},
         {{"prob_1_greater", 0.786209785234}, {"prob_2_greater", 0.213790214766}, {"rate_ratio_mean", 1.25}}},
        {"rates 1 1 1 2",
         probability_rate_greater_gamma,
         {{"shape1", V(1.0)}, {"rate1", V(1.0)}, {"shape2", V(1.0)}, {"rate2", V(2.0)}},
         {{"prob_1_greater", 0.666666666667}, {"prob_2_greater", 0.333333333333}, {"rate_ratio_mean", 2.0}}},
    });
}

// Rows with several faults fix the order of the checks: shape before rate in the posterior, and
// rate1 before shape2 before rate2 in the comparison. The posterior and the MAP speak of "the
// prior shape" while the predictive says "the shape", so the label depends on the entry.
TEST(GammaFamilyEntries, Refusals) {
    // Shared by the posterior and the MAP. The test is for whole values and not for an integer
    // type: 3.0 is accepted in the solved cases, 2.5 is refused here.
    const char* counts = "Poisson counts must be whole numbers >= 0";
    // The MAP is (shape + sum - 1) / rate, which is positive only when shape + sum exceeds 1. A
    // shape of 0.5 with zero counts falls below that, and a shape of 1 with a zero count lands
    // exactly on it; both are refused.
    const char* mode = "the posterior mode is at 0 (shape + sum of counts <= 1): no interior MAP";
    // "map counts first" would also fail the mode condition, so the bad count has to be reported
    // before the mode is looked at. An observed time of 0 is refused, whereas a Poisson count of 0
    // is valid data. The limit on events is inclusive at 1000000: 1000001 is the first value
    // refused, and 1e18, a whole number held as a float, gets the same message.
    run_refused({
        {"negative count",
         gamma_poisson_posterior,
         {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, -5, 4})}},
         counts},
        {"fractional count",
         gamma_poisson_posterior,
         {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({2.5})}},
         counts},
        {"empty counts",
         gamma_poisson_posterior,
         {{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({})}},
         "the counts needs at least 1 values"},
        {"shape before rate",
         gamma_poisson_posterior,
         {{"shape", V(0.0)}, {"rate", V(-1.0)}, {"counts", floats({1})}},
         "the prior shape must be positive"},
        {"map shape",
         map_gamma_poisson,
         {{"shape", V(0.0)}, {"rate", V(1.0)}, {"counts", floats({1})}},
         "the prior shape must be positive"},
        {"map mode below 1",
         map_gamma_poisson,
         {{"shape", V(0.5)}, {"rate", V(1.0)}, {"counts", floats({0, 0})}},
         mode},
        {"map mode exactly 1", map_gamma_poisson, {{"shape", V(1.0)}, {"rate", V(1.0)}, {"counts", floats({0})}}, mode},
        {"map counts first",
         map_gamma_poisson,
         {{"shape", V(0.5)}, {"rate", V(1.0)}, {"counts", floats({0, -1})}},
         counts},
        {"predictive shape",
         gamma_poisson_predictive,
         {{"shape", V(0.0)}, {"rate", V(1.0)}, {"events", V(1)}},
         "the shape must be positive"},
        {"predictive rate",
         gamma_poisson_predictive,
         {{"shape", V(1.0)}, {"rate", V(0.0)}, {"events", V(1)}},
         "the rate must be positive"},
        {"predictive events 1.5",
         gamma_poisson_predictive,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(1.5)}},
         "the number of events must be a whole number >= 0"},
        {"predictive events -1",
         gamma_poisson_predictive,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(-1)}},
         "the number of events must be a whole number >= 0"},
        {"predictive events bound",
         gamma_poisson_predictive,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(1000001)}},
         "the number of events must be at most 1000000"},
        {"predictive events huge",
         gamma_poisson_predictive,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"events", V(1e18)}},
         "the number of events must be at most 1000000"},
        {"negative time",
         gamma_exponential_posterior,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"times", floats({3, -5})}},
         "exponential observations must be positive"},
        {"zero time",
         gamma_exponential_posterior,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"times", floats({0})}},
         "exponential observations must be positive"},
        {"empty times",
         gamma_exponential_posterior,
         {{"shape", V(1.0)}, {"rate", V(1.0)}, {"times", floats({})}},
         "the observed times needs at least 1 values"},
        {"rate1",
         probability_rate_greater_gamma,
         {{"shape1", V(1.0)}, {"rate1", V(0.0)}, {"shape2", V(-1.0)}, {"rate2", V(1.0)}},
         "rate1 must be positive"},
        {"shape2",
         probability_rate_greater_gamma,
         {{"shape1", V(1.0)}, {"rate1", V(1.0)}, {"shape2", V(-1.0)}, {"rate2", V(0.0)}},
         "shape2 must be positive"},
    });
}

// Valid inputs whose arithmetic fails once every check has passed (an incomplete beta at the
// mean of two enormous shapes) are refused with a reason instead of ending as an internal
// failure. A huge rate is no such input: the variance is formed as (shape / rate) / rate, never
// squaring the rate, and underflows to the 0 it is; and a comparison of rates whose Beta tail
// lies below the smallest double is that tail's 0 and 1. Expected values by hand: 14 / 1e200,
// sqrt(14) / 1e200, (1e200 / 1) / (5 / 1).
TEST(GammaFamilyEntries, ExtremeInputsAreRefusedWithAReason) {
    // The reason names the numerical step that failed, since neither shape nor rate breaks a rule
    // of its own.
    const char* converge =
        "the inputs are too extreme to compute with: the incomplete beta function does not converge for them";
    // With equal shapes and equal rates symmetry puts the true answer at 0.5, but the entry does
    // not special-case this and reports that the computation did not converge.
    run_refused({
        {"rate comparison of two shapes 1e200",
         probability_rate_greater_gamma,
         {{"shape1", V(1e200)}, {"rate1", V(1.0)}, {"shape2", V(1e200)}, {"rate2", V(1.0)}},
         converge},
    });
    // The variance 14 / 1e400 underflows to 0 while the standard deviation 3.74e-200 is still
    // representable, so the latter cannot be taken as the root of the computed variance; doing so
    // would return 0. Adding 3 to a rate of 1e200 changes nothing in a double, hence post_rate is
    // exactly 1e200. In the comparisons one huge shape against 5 is solvable: the probabilities
    // are 1 and 0, and the ratio of means is 1e200 / 5 = 2e199 or its inverse.
    run_solved({
        {"gamma rate 1e200",
         gamma_poisson_posterior,
         {{"shape", V(2.0)}, {"rate", V(1e200)}, {"counts", floats({3, 5, 4})}},
         {{"post_shape", 14.0},
          {"post_rate", 1e200},
          {"posterior_mean", 1.4e-199},
          {"posterior_variance", 0.0},
          {"posterior_sd", 3.74165738677e-200}}},
        {"exponential time 1e200",
         gamma_exponential_posterior,
         {{"shape", V(2.0)}, {"rate", V(1.0)}, {"times", floats({1e200})}},
         {{"post_shape", 3.0},
          {"post_rate", 1e200},
          {"posterior_mean", 3e-200},
          {"posterior_variance", 0.0},
          {"posterior_sd", 1.73205080757e-200}}},
        {"rate comparison shape 1e200",
         probability_rate_greater_gamma,
         {{"shape1", V(1e200)}, {"rate1", V(1.0)}, {"shape2", V(5.0)}, {"rate2", V(1.0)}},
         {{"prob_1_greater", 1.0}, {"prob_2_greater", 0.0}, {"rate_ratio_mean", 2e199}}},
        {"rate comparison shape2 1e200",
         probability_rate_greater_gamma,
         {{"shape1", V(5.0)}, {"rate1", V(1.0)}, {"shape2", V(1e200)}, {"rate2", V(1.0)}},
         {{"prob_1_greater", 0.0}, {"prob_2_greater", 1.0}, {"rate_ratio_mean", 5e-200}}},
    });
    // The runtime's work limit is no range problem: it still ends the procedure as itself.
    quorin::WorkBudget& budget = quorin::work_budget();
    // The budget object is reached by reference and outlives this test, so the limit is set
    // relative to the work already counted. An absolute number would make the result depend on
    // what ran earlier.
    budget.limit = budget.counter + 5;
    // Clears the flag so that the failure below stems from this call and not from a state left
    // over.
    budget.exhausted = false;
    // These are the inputs of the first solved "posterior" case, so the small limit is the only
    // thing that can make the call fail.
    PyResult r =
        gamma_poisson_posterior(V::dict({{"shape", V(2.0)}, {"rate", V(1.0)}, {"counts", floats({3, 5, 4})}}).py());
    // The limit is lifted before the check, so that reading the error text and whatever runs later
    // in this process are not held to five units of work.
    budget.limit = std::numeric_limits<std::uint64_t>::max();
    // Lifting the limit does not reset the flag, so it is cleared separately for later calls.
    budget.exhausted = false;
    // The failure must keep its own kind and text. Turning it into one of the "too extreme"
    // refusals would blame the inputs for a limit of the runtime.
    EXPECT_EQ(error_text(r), "Unsupported(\"work limit\")");
}

// An absent argument surfaces as a key error that names the key, unlike the sentences given for
// values that are present but wrong.
TEST(GammaFamilyEntries, MissingRequiredInputsAreKeyErrors) {
    // Both rate and events are absent, and the error names rate, so the entry must look up rate
    // before events. The inner single quotes are part of the expected text.
    EXPECT_EQ(error_text(gamma_poisson_predictive(V::dict({{"shape", V(1.0)}}).py())), "Key(\"'rate'\")");
}
}  // namespace
}  // namespace bayes
