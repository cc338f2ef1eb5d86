#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "ask/output.hpp"
#include "ask/test_util.hpp"
#include "core/engine.hpp"
#include "core/pack.hpp"

using namespace quorin;

namespace {

const Engine& fixture() {
    static const Engine engine = [] {
        return ask_test::engine_from_pack(R"({"kinds": {}, "relations": [], "procedures": [
          {"key": "interval", "name": "Beta credible interval", "primary": "lower",
           "outputs": [{"symbol": "lower", "meaning": "lower bound of the interval"},
                       {"symbol": "upper", "meaning": "upper bound of the interval"}]},
          {"key": "means", "name": "Means", "primary": "m1",
           "outputs": [{"symbol": "m1", "meaning": "mean of the posterior"},
                       {"symbol": "m2", "meaning": "mean of prior samples"}]},
          {"key": "plain", "name": "Plain", "primary": "m1",
           "outputs": [{"symbol": "m1", "meaning": "mean of the posterior"},
                       {"symbol": "m2", "meaning": "mean"}]},
          {"key": "pq", "name": "Pq", "primary": "p",
           "outputs": [{"symbol": "p", "meaning": "probability p"}, {"symbol": "q", "meaning": "quantile q"}]},
          {"key": "succession", "name": "Rule of succession", "primary": "p_next",
           "outputs": [{"symbol": "p_next", "meaning": "chance that the next trial succeeds"}]},
          {"key": "ab", "name": "AB", "primary": "prob_b_greater",
           "outputs": [{"symbol": "prob_a_greater", "meaning": "P(p_A > p_B), the probability that A beats B"},
                       {"symbol": "prob_b_greater", "meaning": "P(p_B > p_A), the probability that B beats A"}]},
          {"key": "none", "name": "Nothing", "outputs": []},
          {"key": "inputs", "name": "Inputs",
           "inputs": [{"symbol": "a", "type": "number"}, {"symbol": "v", "type": "vector"},
                      {"symbol": "n", "type": "integer"}, {"symbol": "c", "type": "choice"},
                      {"symbol": "sigma_prior", "meaning": "prior standard deviation"}]}]})");
    }();
    return engine;
}

std::string asked(const char* key, const char* question) {
    const Capability* c = find_capability(fixture().procedures, key);
    EXPECT_TRUE(c) << key;
    auto r = asked_output(*c, tokenize_text(question));
    return r ? *r : std::string("none");
}

TEST(AskedOutput, Cases) {
    // both bounds are named by "bound"; two asked words held against one decide
    EXPECT_EQ(asked("interval", "What is the upper bound of the interval?"), "upper");
    EXPECT_EQ(asked("interval", "What is the lower bound?"), "lower");
    // equal evidence and other words on both sides: none; a meaning without other words wins
    EXPECT_EQ(asked("means", "What is the mean?"), "none");
    EXPECT_EQ(asked("plain", "What is the mean?"), "m2");
    // a one-letter asked word is still the selected word
    EXPECT_EQ(asked("pq", "what is p"), "p");
    // two one-letter words: the clause rule, which ties here
    EXPECT_EQ(asked("pq", "what is p q"), "none");
    EXPECT_EQ(asked("pq", "what is the quantile q x"), "q");
    // the last head word of the name: the primary output
    EXPECT_EQ(asked("succession", "What is the rule?"), "p_next");
    EXPECT_EQ(asked("succession", "What is the law?"), "none");
    // symbol pieces name both outputs, which hold every asked word and other words ("label P" among them)
    EXPECT_EQ(asked("ab", "What is the prob b greater?"), "none");
    EXPECT_EQ(asked("none", "What is the mean?"), "none");
    EXPECT_EQ(asked("none", "Verify it"), "none");
}

TEST(AskedOutput, AskedWordsAndNamedOutputs) {
    using V = std::vector<std::string>;
    EXPECT_EQ(asked_words({"posterior-means", "the"}), (V{"posterior-mean", "posterior", "mean"}));
    EXPECT_EQ(asked_words({"data", "mu"}), (V{"mu"}));
    const Capability* c = find_capability(fixture().procedures, "ab");
    EXPECT_EQ(outputs_named_by(*c, "probability"), (std::vector<std::size_t>{}));
    EXPECT_EQ(outputs_named_by(*c, "greater"), (std::vector<std::size_t>{0, 1}));
}

TEST(AskInputs, CursorsAndWordSets) {
    const Capability* c = find_capability(fixture().procedures, "inputs");
    ASSERT_TRUE(c);
    WordSet filled{"n"};
    std::size_t pos = 0;
    std::vector<std::string> scalars;
    while (const InputDecl* in = next_scalar_input(c->inputs, pos, filled)) scalars.push_back(in->symbol);
    EXPECT_EQ(scalars, (std::vector<std::string>{"a", "sigma_prior"}));
    pos = 0;
    EXPECT_EQ(next_list_input(c->inputs, pos, filled)->symbol, "v");
    EXPECT_EQ(next_list_input(c->inputs, pos, filled), nullptr);
    pos = 0;
    EXPECT_EQ(next_choice_input(c->inputs, pos, WordSet{})->symbol, "c");
    EXPECT_EQ(input_word_set(c->inputs[4]), (WordSet{"prior", "standard", "deviation", "sigma"}));
}

}  // namespace
