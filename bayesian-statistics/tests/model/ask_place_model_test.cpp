// Whole numbers too large for a double or for a 64-bit integer, read from questions to the
// model's integer inputs: the written number reaches the procedure exactly, or not at all.
#include <gtest/gtest.h>

#include <string>

#include "ask/ask.hpp"
#include "base/json.hpp"
#include "lib.hpp"

namespace {

using quorin::JsonValue;

std::string field(const JsonValue& object, const char* key) {
    const JsonValue* v = object.find(key);
    return v ? (v->is_string() ? v->text() : quorin::json_write(*v)) : std::string("absent");
}

TEST(AskIntegerInputs, TheWrittenNumberOrNothing) {
    struct Case {
        const char* question;
        const char* trials;  // as the reply's inputs hold it
        const char* outcome;
    };
    const Case cases[] = {
        // a double would make it 9007199254740992
        {"What is the posterior mean of the beta binomial posterior with alpha = 2, beta = 3, successes = 7, "
         "trials = 9007199254740993?",
         "9007199254740993", "SOLVED"},
        // past the 64-bit range: never clamped to it; left out, and the reading asks for trials
        {"What is the posterior mean of the beta binomial posterior with alpha = 2, beta = 3, 7 successes and "
         "100000000000000000000 trials?",
         "absent", "NEEDS_INPUT"},
    };
    for (const auto& c : cases) {
        const JsonValue reply = quorin::ask_question(bayes::model_engine(), c.question);
        ASSERT_EQ(field(reply, "capability"), "beta_binomial_posterior") << quorin::json_write(reply);
        EXPECT_EQ(field(*reply.find("inputs"), "trials"), c.trials) << c.question;
        EXPECT_EQ(field(reply, "outcome"), c.outcome) << quorin::json_write(reply);
    }
}

}  // namespace
