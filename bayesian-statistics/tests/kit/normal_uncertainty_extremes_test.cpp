// Normal-model and uncertainty requests whose squares, precisions or partial products leave the
// range of doubles on the way to an ordinary answer, through the JSON solve, against the closed
// forms in mpmath (gen/normal_uncertainty_extremes.py writes the table): vague and sharp priors,
// coefficients and uncertainties far apart, power-law products in either order, subnormal
// components, Sobol variances below the doubles. Each output is right to 1e-9 relative (or 1e-300
// absolute below the normal range); a request with an output beyond the doubles is answered
// with that output null, or refused as too extreme.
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
    int index;  // the item of a list output, -1 for a number
    double expected;
};

const std::vector<Answer> kAnswers = {
#include "gen/normal_uncertainty_extremes.inc"
};

std::string request_of(const char* key, const char* inputs) {
    return std::string(R"({"key":")") + key + R"(","inputs":)" + inputs + "}";
}

const JsonValue* item_of(const JsonValue* v, int index) {
    if (!v || index < 0) return v;
    if (!v->is_array() || static_cast<size_t>(index) >= v->items().size()) return nullptr;
    return &v->items()[static_cast<size_t>(index)];
}

TEST(NormalUncertaintyExtremes, EveryOutputMatchesItsReference) {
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
        const JsonValue* outcome = answer.find("outcome");
        const JsonValue* message = answer.find("message");
        if (beyond.count(std::string(r.key) + r.inputs) && outcome && outcome->text() == "INVALID_INPUT" && message &&
            message->text().find("too extreme to compute with") != std::string::npos)
            continue;
        if (!outcome || outcome->text() != "SOLVED") {
            ADD_FAILURE() << quorin::json_write(answer).substr(0, 400);
            continue;
        }
        const JsonValue* v = item_of(output_of(answer, r.output), r.index);
        if (std::isinf(r.expected)) {
            EXPECT_TRUE(v && v->is_null()) << (v ? quorin::json_write(*v) : "missing");
            continue;
        }
        EXPECT_TRUE(bayes::solve_json_test::near_reference(v, r.expected));
    }
}

}  // namespace
