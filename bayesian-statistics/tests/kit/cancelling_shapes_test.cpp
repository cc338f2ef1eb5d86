// The evidences, the beta divergence and the two comparisons of posteriors at shapes tiny, huge
// or both at once, where the closed forms' log-gammas and digammas are far larger than the answer
// (or beyond the doubles) and a logarithm near 0 keeps only its absolute digits: through the JSON
// solve, against the textbook formulas in mpmath (gen/cancelling_shapes.py writes the table), each
// output solved and right to 1e-9 relative, a probability below the doubles within 1e-300.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/solve_json_fixture.hpp"

namespace {

struct Answer {
    const char* key;
    const char* what;
    const char* inputs;
    const char* output;
    int index;  // unused: every output here is a number
    double expected;
};

const std::vector<Answer> kAnswers = {
#define CANCELLING_ANSWER
#include "gen/cancelling_shapes.inc"
#undef CANCELLING_ANSWER
};

TEST(CancellingShapes, EveryOutputMatchesItsReference) {
    bayes::solve_json_test::expect_references(bayes::solve_json_test::reference_rows(kAnswers));
}

}  // namespace
