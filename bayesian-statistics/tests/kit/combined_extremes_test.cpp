// Requests in which several inputs are extreme together, through the JSON solve, against the
// closed forms in mpmath (gen/combined_extremes.py writes the table): a log prior beside a huge
// log evidence, products that leave the double range on the way to an ordinary answer, sums of
// products and differences that cancel, products and quotients of tiny numbers, a decision at
// the last bit of its threshold. Each output is right to 1e-9 relative (or 1e-300 absolute below
// the normal range), and what lies beyond the doubles is refused as too extreme or left null.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "model/solve_json_fixture.hpp"

namespace {

using bayes::solve_json_test::output_of;
using bayes::solve_json_test::request_of;
using quorin::JsonValue;

constexpr double kOverflow = HUGE_VAL;

struct Answer {
    const char* key;
    const char* inputs;
    const char* output;
    int index;  // the item of a list output (a matrix row by row), -1 for a number
    double expected;
};

const std::vector<Answer> kAnswers = {
#define COMBINED_ANSWER
#include "gen/combined_extremes.inc"
#undef COMBINED_ANSWER
};

struct Decision {
    const char* key;
    const char* inputs;
    const char* output;
    const char* text;
};

const std::vector<Decision> kDecisions = {
#define COMBINED_DECISION
#include "gen/combined_extremes.inc"
#undef COMBINED_DECISION
};

struct Refusal {
    const char* key;
    const char* inputs;
    const char* message_part;
};

const std::vector<Refusal> kRefusals = {
#define COMBINED_REFUSAL
#include "gen/combined_extremes.inc"
#undef COMBINED_REFUSAL
};

TEST(CombinedExtremes, EveryOutputMatchesItsReference) {
    bayes::solve_json_test::expect_references(bayes::solve_json_test::reference_rows(kAnswers));
}

TEST(CombinedExtremes, DecisionsCompareWithTheExactThreshold) {
    for (const Decision& r : kDecisions) {
        const std::string request = request_of(r.key, r.inputs);
        SCOPED_TRACE(request);
        const JsonValue answer = bayes::solve_json_test::solve(request);
        const JsonValue* v = output_of(answer, r.output);
        ASSERT_TRUE(v && v->is_string()) << quorin::json_write(answer).substr(0, 400);
        EXPECT_EQ(v->text(), r.text);
    }
}

TEST(CombinedExtremes, WholeNumbersPastSixtyFourBitsAreRefusedNamingTheInput) {
    for (const Refusal& r : kRefusals) bayes::solve_json_test::expect_refused(r.key, r.inputs, {r.message_part});
}

}  // namespace
