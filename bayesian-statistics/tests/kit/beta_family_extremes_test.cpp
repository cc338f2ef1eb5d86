// Requests of the beta family whose inputs meet at their extremes together, through the JSON
// solve, against the closed forms in mpmath (gen/beta_family_extremes.py writes the table): the
// predictive and the point-null factor at huge and tiny shapes, quantiles of tiny shapes, a
// standard deviation next to its bound, shapes a unit past 1 or near the largest double,
// divergences of nearly equal distributions, log evidences of -1e6 and comparisons of
// probability 0 and 1. Each output is right to 1e-9 relative (1e-300 absolute below the normal
// range); a probability, a quantile or a divergence never leaves its range; what lies beyond the
// doubles is refused as too extreme or left null.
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
    double expected;
};

const std::vector<Answer> kAnswers = {
#define BETA_FAMILY_ANSWER
#include "gen/beta_family_extremes.inc"
#undef BETA_FAMILY_ANSWER
};

struct Refusal {
    const char* key;
    const char* inputs;
    const char* message_part;
};

const std::vector<Refusal> kRefusals = {
#define BETA_FAMILY_REFUSAL
#include "gen/beta_family_extremes.inc"
#undef BETA_FAMILY_REFUSAL
};

// Outputs that are probabilities or points of the unit interval, and divergences, which are
// never negative.
const std::set<std::string> kUnitInterval = {"probability",    "prob_at_most",   "prob_more", "prob_a_greater",
                                             "prob_b_greater", "posterior_h1",   "map",       "posterior_mean",
                                             "median",         "marginal_likelihood"};
const std::set<std::string> kNonNegative = {"kl", "kl_1_to_2", "kl_2_to_1", "laplace_sd", "bf10", "bf01"};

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

TEST(BetaFamilyExtremes, EveryOutputMatchesItsReference) {
    std::set<std::string> beyond;
    for (const Answer& r : kAnswers)
        if (std::isinf(r.expected)) beyond.insert(std::string(r.key) + r.inputs);
    std::string last_request;
    JsonValue answer;
    for (const Answer& r : kAnswers) {
        const std::string request = request_of(r.key, r.inputs);
        SCOPED_TRACE(testing::Message() << request << " -> " << r.output);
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
        const JsonValue* v = output_of(answer, r.output);
        if (std::isinf(r.expected) && v && v->is_null()) continue;
        EXPECT_TRUE(bayes::solve_json_test::near_reference(v, r.expected));
        if (!v || !v->as_f64()) continue;
        const double got = *v->as_f64();
        if (kUnitInterval.count(r.output)) {
            EXPECT_TRUE(got >= 0.0 && got <= 1.0) << got;
        }
        if (kNonNegative.count(r.output)) {
            EXPECT_GE(got, 0.0);
        }
    }
}

TEST(BetaFamilyExtremes, RefusalsSayWhy) {
    for (const Refusal& r : kRefusals) {
        const std::string request = request_of(r.key, r.inputs);
        SCOPED_TRACE(request);
        const JsonValue answer = bayes::solve_json_test::solve(request);
        EXPECT_TRUE(outcome_is(answer, "INVALID_INPUT")) << quorin::json_write(answer).substr(0, 400);
        EXPECT_NE(message_of(answer).find(r.message_part), std::string::npos) << message_of(answer);
    }
}

}  // namespace
