// The capabilities built on the Beta and Gamma kernels with several inputs extreme together
// (shapes up to 1e15, vanishing shapes beside huge ones or thresholds near 0, counts up to 1e18,
// nearly equal distributions, log factors near 0), through the JSON solve, against mpmath
// (gen/beta_gamma_combinations.py writes the table): each output solved and right to 1e-9
// relative, also where it is a probability far below 1e-3 (below the doubles: within 1e-300).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "model/solve_json_fixture.hpp"

namespace {

using bayes::solve_json_test::output_of;
using quorin::JsonValue;

// A reference beyond the largest double: the answer writes that infinity as null.
constexpr double kOverflow = HUGE_VAL;

struct Answer {
    const char* key;
    const char* what;
    const char* inputs;
    const char* output;
    int index;  // the item of a list output, -1 for a number
    double expected;
};

const std::vector<Answer> kAnswers = {
#define COMBINATION_ANSWER
#include "gen/beta_gamma_combinations.inc"
#undef COMBINATION_ANSWER
};

std::string request_of(const char* key, const char* inputs) {
    const JsonValue parsed = quorin::json_parse(inputs).value;
    std::string body = "{";
    for (const auto& [name, value] : parsed.members()) {
        if (body.size() > 1) body += ",";
        body += quorin::json_write(JsonValue::string(name)) + ":" + quorin::json_write(JsonValue::string(value.text()));
    }
    return std::string(R"({"key":")") + key + R"(","inputs":)" + body + "}}";
}

TEST(BetaGammaCombinations, EveryOutputMatchesItsReference) {
    std::string last_request;
    JsonValue answer;
    for (const Answer& r : kAnswers) {
        const std::string request = request_of(r.key, r.inputs);
        SCOPED_TRACE(testing::Message() << r.key << " " << r.what << " -> " << r.output);
        if (request != last_request) {
            last_request = request;
            answer = bayes::solve_json_test::solve(request);
        }
        const JsonValue* outcome = answer.find("outcome");
        if (!outcome || outcome->text() != "SOLVED") {
            ADD_FAILURE() << quorin::json_write(answer).substr(0, 400);
            continue;
        }
        const JsonValue* v = output_of(answer, r.output);
        if (v && r.index >= 0) {
            v = v->is_array() && static_cast<size_t>(r.index) < v->items().size()
                    ? &v->items()[static_cast<size_t>(r.index)]
                    : nullptr;
        }
        if (std::isinf(r.expected)) {
            EXPECT_TRUE(v && v->is_null()) << (v ? quorin::json_write(*v) : "missing");
            continue;
        }
        EXPECT_TRUE(bayes::solve_json_test::near_reference(v, r.expected));
    }
}

// Where the answer's terms cancel past even 31 digits (two huge shapes beside 1e18 trials at their
// own proportion; P(A > B) of 1e-87 beside a fractional alpha_a), the refusal names the inputs.
TEST(BetaGammaCombinations, WhatCancelsPastThePrecisionIsRefusedNamingTheInputs) {
    const struct {
        const char* key;
        const char* inputs;
        const char* message_part;
    } cases[] = {
        {"bayes_factor_point_null_binomial",
         R"({"successes":"500000000000000000","trials":"1000000000000000000","p0":"0.5","alpha":"1e10","beta":"1e10"})",
         "alpha and beta together with the number of trials"},
        {"beta_binomial_evidence",
         R"({"alpha":"1e15","beta":"1e15","successes":"500000000000000000","trials":"1000000000000000000"})",
         "alpha and beta together with the number of trials"},
        {"ab_test_probability_beta", R"({"alpha_a":"3.5","beta_a":"200","alpha_b":"200","beta_b":"30"})",
         "needs alpha_a to be a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const JsonValue answer = bayes::solve_json_test::solve(request_of(c.key, c.inputs));
        const JsonValue* outcome = answer.find("outcome");
        const JsonValue* message = answer.find("message");
        EXPECT_TRUE(outcome && outcome->text() == "INVALID_INPUT") << quorin::json_write(answer).substr(0, 400);
        EXPECT_TRUE(message &&
                    message->text().find("the inputs are too extreme to compute with: ") != std::string::npos &&
                    message->text().find(c.message_part) != std::string::npos)
            << quorin::json_write(answer).substr(0, 400);
    }
}

}  // namespace
