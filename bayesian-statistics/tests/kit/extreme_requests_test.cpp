// Requests at the edges of the double range through the JSON solve, each output against its
// 50-digit reference (gen/extreme_requests.py writes the table): huge shapes and counts, tails
// far out, Bayes factors within a hair of 1, divergences of nearly equal distributions,
// probabilities near 0 and 1. Every output is right to 1e-10 relative, and what doubles
// cannot hold that well is refused as too extreme.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "model/solve_json_fixture.hpp"

namespace {

using bayes::solve_json_test::output_of;
using quorin::JsonValue;

struct Reference {
    const char* what;
    const char* key;
    const char* inputs;
    const char* output;
    double expected;
};

const Reference kReferences[] = {
#define EXTREME_ANSWER
#include "gen/extreme_requests.inc"
#undef EXTREME_ANSWER
};

struct Refusal {
    const char* what;
    const char* key;
    const char* inputs;
};

const Refusal kRefusals[] = {
#define EXTREME_REFUSAL
#include "gen/extreme_requests.inc"
#undef EXTREME_REFUSAL
};

std::string request_of(const char* key, const char* inputs) {
    return std::string(R"({"key":")") + key + R"(","inputs":)" + inputs + "}";
}

TEST(ExtremeRequests, EveryOutputMatchesItsReference) {
    for (const Reference& r : kReferences) {
        const std::string request = request_of(r.key, r.inputs);
        SCOPED_TRACE(testing::Message() << r.what << ": " << request << " -> " << r.output);
        const JsonValue answer = bayes::solve_json_test::solve(request);
        const JsonValue* outcome = answer.find("outcome");
        if (!outcome || outcome->text() != "SOLVED") {
            ADD_FAILURE() << quorin::json_write(answer);
            continue;
        }
        const JsonValue* v = output_of(answer, r.output);
        if (!v || !v->is_number()) {
            ADD_FAILURE() << quorin::json_write(answer);
            continue;
        }
        const double got = *v->as_f64();
        const double error = r.expected == 0.0 ? std::fabs(got) : std::fabs(got - r.expected) / std::fabs(r.expected);
        EXPECT_LE(error, 1e-10) << "got " << got << ", relative error " << error;
    }
}

TEST(ExtremeRequests, WhatDoublesCannotHoldIsRefused) {
    for (const Refusal& r : kRefusals) {
        const std::string request = request_of(r.key, r.inputs);
        SCOPED_TRACE(testing::Message() << r.what << ": " << request);
        const JsonValue answer = bayes::solve_json_test::solve(request);
        const JsonValue* outcome = answer.find("outcome");
        const JsonValue* message = answer.find("message");
        EXPECT_TRUE(outcome && outcome->text() == "INVALID_INPUT") << quorin::json_write(answer);
        EXPECT_TRUE(message &&
                    message->text().find("the inputs are too extreme to compute with: ") != std::string::npos)
            << quorin::json_write(answer);
    }
}

}  // namespace
