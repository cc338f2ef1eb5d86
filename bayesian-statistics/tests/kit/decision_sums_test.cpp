// Decision and screening requests whose sums of products cancel, through the JSON solve, against
// the textbook forms in mpmath (gen/decision_sums.py writes the table): each output right to 1e-9
// relative (or 1e-300 absolute), where rounding each product, mixture or effect before the sum
// would leave only the roundings. And refusals of inputs that take the arithmetic out of the
// doubles, whose message names those inputs.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "model/solve_json_fixture.hpp"

namespace {

using bayes::solve_json_test::output_of;
using quorin::JsonValue;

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

std::string request_of(const char* key, const char* inputs) {
    return std::string(R"({"key":")") + key + R"(","inputs":)" + inputs + "}";
}

std::string text_of(const JsonValue& answer, const char* member) {
    const JsonValue* m = answer.find(member);
    return m ? m->text() : "";
}

const JsonValue* item_of(const JsonValue* v, int index) {
    if (!v || index < 0) return v;
    if (!v->is_array() || static_cast<size_t>(index) >= v->items().size()) return nullptr;
    return &v->items()[static_cast<size_t>(index)];
}

TEST(DecisionSums, EveryOutputMatchesItsReference) {
    std::string last_request;
    JsonValue answer;
    for (const Answer& r : kAnswers) {
        const std::string request = request_of(r.key, r.inputs);
        SCOPED_TRACE(testing::Message() << request << " -> " << r.output << "[" << r.index << "]");
        if (request != last_request) {
            last_request = request;
            answer = bayes::solve_json_test::solve(request);
        }
        ASSERT_EQ(text_of(answer, "outcome"), "SOLVED") << quorin::json_write(answer).substr(0, 400);
        EXPECT_TRUE(bayes::solve_json_test::near_reference(item_of(output_of(answer, r.output), r.index), r.expected));
    }
}

TEST(DecisionSums, RefusalsNameTheInputsBehindThem) {
    for (const Refusal& r : kRefusals) {
        const std::string request = request_of(r.key, r.inputs);
        SCOPED_TRACE(request);
        const JsonValue answer = bayes::solve_json_test::solve(request);
        EXPECT_EQ(text_of(answer, "outcome"), "INVALID_INPUT") << quorin::json_write(answer).substr(0, 400);
        const std::string message = text_of(answer, "message");
        for (const char* text : r.texts) EXPECT_NE(message.find(text), std::string::npos) << message;
    }
}

}  // namespace
