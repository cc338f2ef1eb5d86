// Requests of the beta family whose inputs meet at their extremes together, through the JSON
// solve, against the closed forms in mpmath (gen/beta_family_extremes.py writes the table): the
// predictive and the point-null factor at huge and tiny shapes, quantiles of tiny shapes, a
// standard deviation next to its bound, shapes a unit past 1 or near the largest double,
// divergences of nearly equal distributions, log evidences of -1e6 and comparisons of
// probability 0 and 1. Each output is right to 1e-9 relative (1e-300 absolute below the normal
// range); a probability, a quantile or a divergence never leaves its range; what lies beyond the
// doubles is refused as too extreme or left null.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/solve_json_fixture.hpp"

namespace {


constexpr double kOverflow = HUGE_VAL;

struct Answer {
    const char* key;
    const char* inputs;
    const char* output;
    double expected;
};

const std::vector<Answer> kAnswers = {
#define BETA_FAMILY_ANSWER
#include "gen/beta_family_extremes.inc"
#undef BETA_FAMILY_ANSWER
};

struct Refusal {
    const char* key;
    const char* inputs;
    const char* message_part;
};

const std::vector<Refusal> kRefusals = {
#define BETA_FAMILY_REFUSAL
#include "gen/beta_family_extremes.inc"
#undef BETA_FAMILY_REFUSAL
};

// Outputs that are probabilities or points of the unit interval, and divergences, which are
// never negative.
const std::set<std::string> kUnitInterval = {"probability",    "prob_at_most",   "prob_more", "prob_a_greater",
                                             "prob_b_greater", "posterior_h1",   "map",       "posterior_mean",
                                             "median",         "marginal_likelihood"};
const std::set<std::string> kNonNegative = {"kl", "kl_1_to_2", "kl_2_to_1", "laplace_sd", "bf10", "bf01"};

TEST(BetaFamilyExtremes, EveryOutputMatchesItsReference) {
    bayes::solve_json_test::expect_references(
        bayes::solve_json_test::reference_rows(kAnswers),
        [](const bayes::solve_json_test::ReferenceRow& r, double got) {
            const std::string output(r.output);
            if (kUnitInterval.count(output)) {
                EXPECT_TRUE(got >= 0.0 && got <= 1.0) << got;
            }
            if (kNonNegative.count(output)) {
                EXPECT_GE(got, 0.0);
            }
        });
}

TEST(BetaFamilyExtremes, RefusalsSayWhy) {
    for (const Refusal& r : kRefusals) bayes::solve_json_test::expect_refused(r.key, r.inputs, {r.message_part});
}

}  // namespace
