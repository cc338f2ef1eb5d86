// Normal-model and uncertainty requests whose squares, precisions or partial products leave the
// range of doubles on the way to an ordinary answer, through the JSON solve, against the closed
// forms in mpmath (gen/normal_uncertainty_extremes.py writes the table): vague and sharp priors,
// coefficients and uncertainties far apart, power-law products in either order, subnormal
// components, Sobol variances below the doubles. Each output is right to 1e-9 relative (or 1e-300
// absolute below the normal range); a request with an output beyond the doubles is answered
// with that output null, or refused as too extreme.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/solve_json_fixture.hpp"

namespace {


constexpr double kOverflow = HUGE_VAL;

struct Answer {
    const char* key;
    const char* inputs;
    const char* output;
    int index;  // the item of a list output, -1 for a number
    double expected;
};

const std::vector<Answer> kAnswers = {
#include "gen/normal_uncertainty_extremes.inc"
};

TEST(NormalUncertaintyExtremes, EveryOutputMatchesItsReference) {
    bayes::solve_json_test::expect_references(bayes::solve_json_test::reference_rows(kAnswers));
}

}  // namespace
