// Lists written in questions, read by word reading on the built-in model.
#include <gtest/gtest.h>

#include <string>

#include "ask/ask.hpp"
#include "base/json.hpp"
#include "lib.hpp"

namespace {

using quorin::JsonValue;

// A string comes back bare and any other value as its JSON text, so one text comparison serves
// both; a missing member reads "absent" instead of crashing the test.
std::string member(const JsonValue& v, const char* key) {
    const JsonValue* m = v.find(key);
    if (!m) return "absent";
    return m->is_string() ? m->text() : quorin::json_write(*m);
}

TEST(ModelLists, TwoListsGoToTheInputsTheirWordsName) {
    const auto reply = quorin::ask_question(
        bayes::model_engine(),
        "What is the posterior over hypotheses with priors [0.5, 0.3, 0.2] and likelihoods [0.1, 0.4, 0.8]?");
    EXPECT_EQ(member(reply, "capability"), "discrete_bayes_posterior");
    EXPECT_EQ(member(reply, "reading"), "reader");
    // Compared as text, so the order of the members counts as well as each list going to its own
    // input.
    EXPECT_EQ(member(reply, "inputs"), R"({"priors":[0.5,0.3,0.2],"likelihoods":[0.1,0.4,0.8]})");
    EXPECT_EQ(member(reply, "outcome"), "SOLVED");
    const JsonValue* answer = reply.find("answer");
    ASSERT_TRUE(answer);
    // Prior times likelihood gives 0.05, 0.12 and 0.16, which sum to 0.33; the third hypothesis
    // has the largest share.
    EXPECT_EQ(member(*answer, "solved_for"), "map_probability");
    // 0.16 / 0.33, to the twelve digits of the result cleaner
    EXPECT_EQ(member(*answer, "value"), "0.484848484848");
}

// The run ends in "and 2" without brackets, and must leave out the shape and rate given before it.
TEST(ModelLists, ARunOfNumbersIsOneList) {
    const auto reply = quorin::ask_question(
        bayes::model_engine(),
        "What is the credible interval for a Poisson rate with shape 2, rate 1 and counts 3, 5, 7 and 2?");
    EXPECT_EQ(member(reply, "capability"), "gamma_poisson_credible_interval");
    const JsonValue* inputs = reply.find("inputs");
    ASSERT_TRUE(inputs);
    // Whole counts are written with a decimal point, so "[3,5,7,2]" would fail here.
    EXPECT_EQ(member(*inputs, "counts"), "[3.0,5.0,7.0,2.0]");
}

}  // namespace
