// The entries of src/procedures/odds.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: the closed forms in mpmath, rounded to the 12 digits the entries keep
// (gen/closed_forms.py reads this table and checks every row).
TEST(OddsEntries, StatedCasesAndRefusals) {
    run_solved({
        {"odds 0.2",
         probability_to_odds,
         {{"probability", V(0.2)}},
         {{"odds", 0.25}, {"odds_against", 4.0}, {"log_odds", -1.38629436112}}},
        {"odds 0.75",
         probability_to_odds,
         {{"probability", V(0.75)}},
         {{"odds", 3.0}, {"odds_against", 0.333333333333}, {"log_odds", 1.09861228867}}},
        {"odds 0.5",
         probability_to_odds,
         {{"probability", V(0.5)}},
         {{"odds", 1.0}, {"odds_against", 1.0}, {"log_odds", 0.0}}},
        {"probability 3", odds_to_probability, {{"odds", V(3.0)}}, {{"probability", 0.75}, {"complement", 0.25}}},
        {"probability 0.25", odds_to_probability, {{"odds", V(0.25)}}, {{"probability", 0.2}, {"complement", 0.8}}},
        {"probability 0", odds_to_probability, {{"odds", V(0.0)}}, {{"probability", 0.0}, {"complement", 1.0}}},
        {"post-test",
         posterior_from_likelihood_ratio,
         {{"prior", V(0.2)}, {"likelihood_ratio", V(6.0)}},
         {{"posterior", 0.6}, {"prior_odds", 0.25}, {"posterior_odds", 1.5}}},
        {"post-test 0.1 0.2",
         posterior_from_likelihood_ratio,
         {{"prior", V(0.1)}, {"likelihood_ratio", V(0.2)}},
         {{"posterior", 0.0217391304348}, {"prior_odds", 0.111111111111}, {"posterior_odds", 0.0222222222222}}},
        {"post-test ratio 0",
         posterior_from_likelihood_ratio,
         {{"prior", V(0.1)}, {"likelihood_ratio", V(0.0)}},
         {{"posterior", 0.0}, {"prior_odds", 0.111111111111}, {"posterior_odds", 0.0}}},
        {"ratios",
         likelihood_ratios,
         {{"sensitivity", V(0.9)}, {"specificity", V(0.8)}},
         {{"lr_positive", 4.5}, {"lr_negative", 0.125}, {"diagnostic_odds_ratio", 36.0}}},
        {"ratios 2",
         likelihood_ratios,
         {{"sensitivity", V(0.95)}, {"specificity", V(0.9)}},
         {{"lr_positive", 9.5}, {"lr_negative", 0.0555555555556}, {"diagnostic_odds_ratio", 171.0}}},
        {"ratios sensitivity 0",
         likelihood_ratios,
         {{"sensitivity", V(0.0)}, {"specificity", V(0.5)}},
         {{"lr_positive", 0.0}, {"lr_negative", 2.0}, {"diagnostic_odds_ratio", 0.0}}},
    });
    const char* finite = "sensitivity and specificity must be below 1 (and specificity above 0) for finite ratios";
    run_refused({
        {"p 0", probability_to_odds, {{"probability", V(0.0)}}, "the probability must be strictly between 0 and 1"},
        {"p 1", probability_to_odds, {{"probability", V(1.0)}}, "the probability must be strictly between 0 and 1"},
        {"p 1.5", probability_to_odds, {{"probability", V(1.5)}}, "the probability must be strictly between 0 and 1"},
        {"odds -2", odds_to_probability, {{"odds", V(-2.0)}}, "odds must not be negative"},
        {"odds nan", odds_to_probability, {{"odds", V(std::nan(""))}}, "the odds must be a finite number"},
        {"ratio -1",
         posterior_from_likelihood_ratio,
         {{"prior", V(0.1)}, {"likelihood_ratio", V(-1.0)}},
         "a likelihood ratio must not be negative"},
        {"prior 0",
         posterior_from_likelihood_ratio,
         {{"prior", V(0.0)}, {"likelihood_ratio", V(-1.0)}},
         "the pre-test probability must be strictly between 0 and 1"},
        {"prior 1",
         posterior_from_likelihood_ratio,
         {{"prior", V(1.0)}, {"likelihood_ratio", V(2.0)}},
         "the pre-test probability must be strictly between 0 and 1"},
        {"specificity 1", likelihood_ratios, {{"sensitivity", V(0.5)}, {"specificity", V(1.0)}}, finite},
        {"sensitivity 1", likelihood_ratios, {{"sensitivity", V(1.0)}, {"specificity", V(0.5)}}, finite},
        {"specificity 0", likelihood_ratios, {{"sensitivity", V(0.5)}, {"specificity", V(0.0)}}, finite},
        {"specificity 1.2",
         likelihood_ratios,
         {{"sensitivity", V(0.5)}, {"specificity", V(1.2)}},
         "specificity must be a probability between 0 and 1"},
    });
}

// Expected values: the closed forms in mpmath, rounded to the 12 digits the entries keep
// (gen/closed_forms.py reads this table and checks every row).
// Bayes factors beyond the largest double: the factor is reported as its limit,
// positive infinity, beside its exact logarithm, and the posterior probability keeps its
// exact value (here a subnormal number) instead of the procedure failing with Overflow.
TEST(OddsEntries, FactorsBeyondTheDoubleRange) {
    run_solved({
        {"post-test 1e308",
         posterior_from_likelihood_ratio,
         {{"prior", V(0.9)}, {"likelihood_ratio", V(1e308)}},
         {{"posterior", 1.0}, {"prior_odds", 9.0}, {"posterior_odds", kInf}}},
    });
}
}  // namespace
}  // namespace bayes
