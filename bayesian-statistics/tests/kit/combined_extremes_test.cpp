// Requests in which several inputs are extreme together, through the JSON solve, against the
// closed forms in mpmath (gen/combined_extremes.py writes the table): a log prior beside a huge
// log evidence, products that leave the double range on the way to an ordinary answer, sums of
// products and differences that cancel, products and quotients of tiny numbers, a decision at
// the last bit of its threshold. Each output is right to 1e-9 relative (or 1e-300 absolute below
// the normal range), and what lies beyond the doubles is refused as too extreme or left null.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "model/solve_json_fixture.hpp"

namespace {

using bayes::solve_json_test::output_of;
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

std::string request_of(const char* key, const char* inputs) {
    return std::string(R"({"key":")") + key + R"(","inputs":)" + inputs + "}";
}

bool outcome_is(const JsonValue& answer, const char* outcome) {
    const JsonValue* o = answer.find("outcome");
    return o && o->text() == outcome;
}

std::string message_of(const JsonValue& answer) {
    const JsonValue* m = answer.find("message");
    return m ? m->text() : "";
}

// The item of a list output, counting a matrix's entries row by row.
const JsonValue* item_of(const JsonValue* v, int index) {
    if (!v || index < 0) return v;
    if (!v->is_array()) return nullptr;
    int at = 0;
    for (const JsonValue& x : v->items()) {
        if (x.is_array()) {
            for (const JsonValue& y : x.items())
                if (at++ == index) return &y;
        } else if (at++ == index) {
            return &x;
        }
    }
    return nullptr;
}

TEST(CombinedExtremes, EveryOutputMatchesItsReference) {
    std::set<std::string> beyond;
    for (const Answer& r : kAnswers)
        if (std::isinf(r.expected)) beyond.insert(std::string(r.key) + r.inputs);
    std::string last_request;
    JsonValue answer;
    for (const Answer& r : kAnswers) {
        const std::string request = request_of(r.key, r.inputs);
        SCOPED_TRACE(testing::Message() << request << " -> " << r.output << "[" << r.index << "]");
        if (request != last_request) {
            last_request = request;
            answer = bayes::solve_json_test::solve(request);
        }
        if (beyond.count(std::string(r.key) + r.inputs) && outcome_is(answer, "INVALID_INPUT") &&
            message_of(answer).find("too extreme to compute with") != std::string::npos)
            continue;
        if (!outcome_is(answer, "SOLVED")) {
            ADD_FAILURE() << quorin::json_write(answer).substr(0, 400);
            continue;
        }
        const JsonValue* v = item_of(output_of(answer, r.output), r.index);
        if (std::isinf(r.expected) && v && v->is_null()) continue;
        EXPECT_TRUE(bayes::solve_json_test::near_reference(v, r.expected));
    }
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
    for (const Refusal& r : kRefusals) {
        const std::string request = request_of(r.key, r.inputs);
        SCOPED_TRACE(request);
        const JsonValue answer = bayes::solve_json_test::solve(request);
        EXPECT_TRUE(outcome_is(answer, "INVALID_INPUT")) << quorin::json_write(answer).substr(0, 400);
        EXPECT_NE(message_of(answer).find(r.message_part), std::string::npos) << message_of(answer);
    }
}

}  // namespace
