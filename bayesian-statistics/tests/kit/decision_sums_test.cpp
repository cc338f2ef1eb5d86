// Decision and screening requests whose sums of products cancel, through the JSON solve, against
// the textbook forms in mpmath (gen/decision_sums.py writes the table): each output right to 1e-9
// relative (or 1e-300 absolute), where rounding each product, mixture or effect before the sum
// would leave only the roundings. And refusals of inputs that take the arithmetic out of the
// doubles, whose message names those inputs.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "model/solve_json_fixture.hpp"

namespace {


[[maybe_unused]] constexpr double kOverflow = HUGE_VAL;

struct Answer {
    const char* key;
    const char* inputs;
    const char* output;
    int index;  // the item of a list output, -1 for a number
    double expected;
};

const std::vector<Answer> kAnswers = {
#define DECISION_SUMS_ANSWER
#include "gen/decision_sums.inc"
#undef DECISION_SUMS_ANSWER
};

struct Refusal {
    const char* key;
    const char* inputs;
    std::vector<const char*> texts;
};

const std::vector<Refusal> kRefusals = {
#define DECISION_SUMS_REFUSAL
#include "gen/decision_sums.inc"
#undef DECISION_SUMS_REFUSAL
};

TEST(DecisionSums, EveryOutputMatchesItsReference) {
    bayes::solve_json_test::expect_references(bayes::solve_json_test::reference_rows(kAnswers));
}

TEST(DecisionSums, RefusalsNameTheInputsBehindThem) {
    for (const Refusal& r : kRefusals) bayes::solve_json_test::expect_refused(r.key, r.inputs, r.texts);
}

}  // namespace
