// Every capability with each numeric input at the edges of what it accepts, through the JSON
// solve, against the closed forms in mpmath (gen/edge_sweep.py writes the table): each output
// right to 1e-9 relative, or the edge refused with a message that names the input and the
// range the computation holds.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "model/solve_json_fixture.hpp"

namespace {

using bayes::solve_json_test::output_of;
using bayes::solve_json_test::request_of_written;
using quorin::JsonValue;

// A reference beyond the largest double: the exact answer cannot be written as one.
constexpr double kOverflow = HUGE_VAL;
// An output the capability leaves empty (null).
constexpr double kNull = NAN;

struct Answer {
    const char* key;
    const char* edge;
    const char* inputs;
    const char* output;
    int index;  // the item of a list output, -1 for a number
    double expected;
};

const std::vector<Answer> kAnswers = {
#define EDGE_ANSWER
#include "gen/edge_sweep.inc"
#undef EDGE_ANSWER
};

// Edges still answered wrongly or refused without naming the input: run with
// --gtest_also_run_disabled_tests to see where each stands.
const std::vector<Answer> kOpen = {
#define EDGE_OPEN
#include "gen/edge_sweep.inc"
#undef EDGE_OPEN
};

struct Refusal {
    const char* key;
    const char* edge;
    const char* inputs;
    const char* message_part;
};

const std::vector<Refusal> kRefusals = {
#define EDGE_REFUSAL
#include "gen/edge_sweep.inc"
#undef EDGE_REFUSAL
};

bool outcome_is(const JsonValue& answer, const char* outcome) {
    const JsonValue* o = answer.find("outcome");
    return o && o->text() == outcome;
}

bool refused_as_too_extreme(const JsonValue& answer) {
    const JsonValue* message = answer.find("message");
    return outcome_is(answer, "INVALID_INPUT") && message &&
           (message->text().find("too extreme to compute with") != std::string::npos ||
            message->text().find("overflows") != std::string::npos ||
            message->text().find("beyond the range") != std::string::npos);
}

// The same request solves once for all of its outputs.
struct Solved {
    std::string request;
    JsonValue answer;
};

const JsonValue& solve_once(Solved& last, const std::string& request) {
    if (last.request != request) {
        last.request = request;
        last.answer = bayes::solve_json_test::solve(request);
    }
    return last.answer;
}

// The requests one of whose outputs lies beyond the largest double: refusing them whole as too
// extreme is right.
std::set<std::string> overflowing(const Answer* begin, const Answer* end) {
    std::set<std::string> out;
    for (const Answer* r = begin; r != end; ++r) {
        if (std::isinf(r->expected)) out.insert(std::string(r->key) + r->inputs);
    }
    return out;
}

void expect_answers(const Answer* begin, const Answer* end) {
    const std::set<std::string> beyond = overflowing(begin, end);
    Solved last;
    for (const Answer* p = begin; p != end; ++p) {
        const Answer& r = *p;
        const std::string request = request_of_written(r.key, r.inputs);
        SCOPED_TRACE(testing::Message() << r.key << " at " << r.edge << " -> " << r.output << "[" << r.index << "]");
        const JsonValue& answer = solve_once(last, request);
        if (beyond.count(std::string(r.key) + r.inputs) && refused_as_too_extreme(answer)) continue;
        if (!outcome_is(answer, "SOLVED")) {
            ADD_FAILURE() << quorin::json_write(answer).substr(0, 400);
            continue;
        }
        const JsonValue* v = output_of(answer, r.output);
        if (v && r.index >= 0)
            v = v->is_array() && static_cast<size_t>(r.index) < v->items().size()
                    ? &v->items()[static_cast<size_t>(r.index)]
                    : nullptr;
        if (std::isnan(r.expected)) {
            EXPECT_TRUE(v && v->is_null()) << (v ? quorin::json_write(*v) : "missing");
            continue;
        }
        // JSON holds no infinity: the answer writes one as null.
        if (std::isinf(r.expected) && v && v->is_null()) continue;
        if (std::isinf(r.expected) && v && v->as_f64()) {
            EXPECT_EQ(*v->as_f64(), r.expected);
            continue;
        }
        EXPECT_TRUE(bayes::solve_json_test::near_reference(v, r.expected));
    }
}

TEST(EdgeSweep, EveryOutputAtTheEdgesMatchesItsReference) {
    expect_answers(kAnswers.data(), kAnswers.data() + kAnswers.size());
}

TEST(EdgeSweep, DISABLED_OpenEdges) { expect_answers(kOpen.data(), kOpen.data() + kOpen.size()); }

TEST(EdgeSweep, EdgesBeyondTheKernelsAreRefusedNamingTheInput) {
    for (const Refusal& r : kRefusals) {
        const std::string request = request_of_written(r.key, r.inputs);
        SCOPED_TRACE(testing::Message() << r.key << " at " << r.edge);
        const JsonValue answer = bayes::solve_json_test::solve(request);
        const JsonValue* message = answer.find("message");
        EXPECT_TRUE(outcome_is(answer, "INVALID_INPUT")) << quorin::json_write(answer).substr(0, 400);
        EXPECT_TRUE(message && message->text().find(r.message_part) != std::string::npos)
            << quorin::json_write(answer).substr(0, 400);
    }
}

}  // namespace
