#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "ask/index.hpp"
#include "ask/place.hpp"
#include "ask/test_util.hpp"
#include "core/engine.hpp"
#include "core/pack.hpp"

using namespace quorin;

namespace {

// A capability with two outputs and inputs whose meanings overlap the outputs', and one whose
// only output is a qualified "lower bound".
const Engine& fixture() {
    static const Engine engine = [] {
        return ask_test::engine_from_pack(R"({"kinds": {}, "relations": [], "procedures": [
          {"key": "normal", "name": "Normal posterior", "topic": "inference", "primary": "mean",
           "keywords": ["conjugate update"],
           "inputs": [{"symbol": "mu0", "type": "number", "meaning": "prior mean"},
                      {"symbol": "tau", "type": "number", "meaning": "prior standard deviation"},
                      {"symbol": "xbar", "type": "number", "meaning": "average of the observations"}],
           "outputs": [{"symbol": "mean", "meaning": "posterior mean"},
                       {"symbol": "var", "meaning": "posterior variance"}]},
          {"key": "lower", "name": "Beta credible interval", "topic": "credible_intervals", "primary": "lower",
           "inputs": [{"symbol": "a", "type": "number", "meaning": "alpha of the beta posterior"}],
           "outputs": [{"symbol": "lower", "meaning": "lower bound of the credible interval"}]}]})");
    }();
    return engine;
}

const CapabilityIndex& index() {
    static const CapabilityIndex ix = build_capability_index(fixture());
    return ix;
}

const char* const kNoTarget = "the question does not name a result this capability gives";
const char* const kNoPhrase = "the question does not say which quantity it asks for";
const char* const kPosteriorUnsaid = "the result is the 'posterior' one, which the question does not say";

struct AskedCase {
    const char* key;
    const char* question;
    std::optional<std::string> target;
    float adjustment;
    std::vector<std::string> doubts;  // of both stages, in order
};

void PrintTo(const AskedCase& c, std::ostream* os) { ask_test::print_case_name(c.question, os); }

class AskedQuantity : public ::testing::TestWithParam<AskedCase> {};

TEST_P(AskedQuantity, TargetAdjustmentAndDoubts) {
    const auto& c = GetParam();
    const Capability* cap = find_capability(fixture().procedures, c.key);
    ASSERT_TRUE(cap);
    const auto tokens = tokenize_text(c.question);
    const QuestionShape shape = read_question_shape(tokens);
    const CapabilityWords words = capability_words_of(fixture(), *cap);
    PlacementState state{index(), fixture(), *cap, tokens, shape, words, std::vector<bool>(tokens.size(), false),
                         {},      {}};
    check_target(state);
    check_asked_quantity(state);
    EXPECT_EQ(state.reading.target, c.target);
    EXPECT_EQ(state.reading.score_adjustment, c.adjustment);
    EXPECT_EQ(state.reading.doubts, c.doubts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AskedQuantity,
    ::testing::Values(
        // both asked words name the primary output: 2 + 1.5
        AskedCase{"normal", "What is the posterior mean?", "mean", 3.5f, {}},
        AskedCase{"normal", "What is the posterior variance?", "var", 2.0f, {}},
        // a hyphenated asked word is fine when each of its pieces is a word of the capability
        AskedCase{"normal", "What is the posterior-mean?", "mean", 1.5f, {}},
        AskedCase{"normal",
                  "What is the credible-mean?",
                  "mean",
                  1.5f,
                  {kPosteriorUnsaid, "the asked 'credible-mean' is not a word of this capability"}},
        // "prior mean" shares two words with the input mu0 and one with the target
        AskedCase{"normal",
                  "What is the prior mean?",
                  "mean",
                  2.5f,
                  {kPosteriorUnsaid, "the asked quantity is the input mu0",
                   "the asked 'prior' is not a word of this capability"}},
        // tau would share two words as well: only the first such input is named
        AskedCase{"normal",
                  "What is the prior standard mean?",
                  "mean",
                  2.5f,
                  {kPosteriorUnsaid, "the asked quantity is the input mu0",
                   "the asked 'prior' is not a word of this capability"}},
        AskedCase{
            "normal", "What is x?", std::nullopt, 0.0f, {kNoTarget, "the asked quantity is written as the symbol 'x'"}},
        AskedCase{"normal",
                  "What is the kurtosis?",
                  std::nullopt,
                  0.0f,
                  {kNoTarget, "the asked 'kurtosis' is not a word of this capability"}},
        // the keyword words count for the asked word
        AskedCase{"normal", "What is the conjugate posterior mean?", "mean", 3.5f, {}},
        // of-words: every piece must be named somewhere by the capability
        AskedCase{"normal",
                  "What is the posterior mean of the gamma distribution?",
                  "mean",
                  3.5f,
                  {"the question asks about a result of 'gamma', which this capability does not name"}},
        AskedCase{"normal", "What is the posterior mean of the prior?", "mean", 3.5f, {}},
        // a statement has no asked phrase: no head or of-word doubts
        AskedCase{"normal", "Suppose alpha is 2 and beta is 3.", std::nullopt, 0.0f, {kNoTarget, kNoPhrase}},
        // "lower" qualifies the only output; a question that never says it gets the doubt
        AskedCase{"lower", "What is the lower bound?", "lower", 3.5f, {}},
        AskedCase{"lower",
                  "What is the bound?",
                  "lower",
                  2.5f,
                  {"the result is the 'lower' one, which the question does not say"}},
        AskedCase{"lower", "Lower limits aside, what is the bound?", "lower", 2.5f, {}}));

}  // namespace
