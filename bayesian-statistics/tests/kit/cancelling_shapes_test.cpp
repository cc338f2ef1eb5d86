// The evidences, the beta divergence and the two comparisons of posteriors at shapes tiny, huge
// or both at once, where the closed forms' log-gammas and digammas are far larger than the answer
// (or beyond the doubles) and a logarithm near 0 keeps only its absolute digits: through the JSON
// solve, against the textbook formulas in mpmath (gen/cancelling_shapes.py writes the table), each
// output solved and right to 1e-9 relative, a probability below the doubles within 1e-300.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "model/solve_json_fixture.hpp"

namespace {

using bayes::solve_json_test::output_of;
using quorin::JsonValue;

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

std::string request_of(const char* key, const char* inputs) {
    const JsonValue parsed = quorin::json_parse(inputs).value;
    std::string body = "{";
    for (const auto& [name, value] : parsed.members()) {
        if (body.size() > 1) body += ",";
        body += quorin::json_write(JsonValue::string(name)) + ":" + quorin::json_write(JsonValue::string(value.text()));
    }
    return std::string(R"({"key":")") + key + R"(","inputs":)" + body + "}}";
}

TEST(CancellingShapes, EveryOutputMatchesItsReference) {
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
        EXPECT_TRUE(bayes::solve_json_test::near_reference(output_of(answer, r.output), r.expected));
    }
}

}  // namespace
