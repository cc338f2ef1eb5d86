#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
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
          {"key": "bare", "name": "Bare", "primary": "m1",
           "outputs": [{"symbol": "m1", "meaning": "mean"}, {"symbol": "m2", "meaning": "mean"}]},
          {"key": "named", "name": "Named", "primary": "post",
           "outputs": [{"symbol": "post", "meaning": "posterior mean of p"},
                       {"symbol": "posterior_mean", "meaning": "any text"}]},
          {"key": "evidence", "name": "Evidence", "primary": "prob",
           "outputs": [{"symbol": "prob", "meaning": "P(p_A > p_B) or y"},
                       {"symbol": "m", "meaning": "prior mean and prior variance"},
                       {"symbol": "rate", "meaning": "rate"}]},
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

struct AskedCase {
    const char* key;
    const char* question;
    const char* expected;  // the asked output's symbol, or "none"
};

void PrintTo(const AskedCase& c, std::ostream* os) { *os << c.key << ": " << c.question; }

class AskedOutputCases : public ::testing::TestWithParam<AskedCase> {};

TEST_P(AskedOutputCases, Chooses) {
    const AskedCase& c = GetParam();
    EXPECT_EQ(asked(c.key, c.question), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    AskedOutput, AskedOutputCases,
    ::testing::Values(
        // both bounds are named by "bound"; two asked words held against one decide
        AskedCase{"interval", "What is the upper bound of the interval?", "upper"},
        AskedCase{"interval", "What is the lower bound?", "lower"},
        // equal evidence and other words on both sides: none; a meaning without other words wins
        AskedCase{"means", "What is the mean?", "none"}, AskedCase{"plain", "What is the mean?", "m2"},
        // equal evidence and no other words on either side: none
        AskedCase{"bare", "What is the mean?", "none"},
        // a one-letter asked word is still the selected word
        AskedCase{"pq", "what is p", "p"},
        // two one-letter words: the clause rule, which ties here
        AskedCase{"pq", "what is p q", "none"}, AskedCase{"pq", "what is the quantile q x", "q"},
        // the clause rule with one output: any shared word ("chance") names it
        AskedCase{"succession", "Is the chance right?", "p_next"},
        // the last head word of the name: the primary output
        AskedCase{"succession", "What is the rule?", "p_next"}, AskedCase{"succession", "What is the law?", "none"},
        // symbol pieces name both outputs, which hold every asked word and other words ("label P" among them)
        AskedCase{"ab", "What is the prob b greater?", "none"}, AskedCase{"none", "What is the mean?", "none"},
        AskedCase{"none", "Verify it", "none"}));

TEST(AskedOutput, AskedWordsAndNamedOutputs) {
    using V = std::vector<std::string>;
    EXPECT_EQ(asked_words({"posterior-means", "the"}), (V{"posterior-mean", "posterior", "mean"}));
    EXPECT_EQ(asked_words({"data", "mu"}), (V{"mu"}));
    const Capability* c = find_capability(fixture().procedures, "ab");
    EXPECT_EQ(outputs_named_by(*c, "probability"), (std::vector<std::size_t>{}));
    EXPECT_EQ(outputs_named_by(*c, "greater"), (std::vector<std::size_t>{0, 1}));
}

struct NamedCase {
    const char* word;
    std::vector<std::size_t> positions;
};

void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.word; }

class OutputsNamedBy : public ::testing::TestWithParam<NamedCase> {};

// Outputs "post" (meaning "posterior mean of p") and "posterior_mean" (meaning "any text").
TEST_P(OutputsNamedBy, Lists) {
    const Capability* c = find_capability(fixture().procedures, "named");
    ASSERT_TRUE(c);
    EXPECT_EQ(outputs_named_by(*c, GetParam().word), GetParam().positions);
}

INSTANTIATE_TEST_SUITE_P(AskedOutputSearch, OutputsNamedBy,
                         ::testing::Values(
                             // the meaning's last head word ("of" ends the head), and the symbol's pieces
                             NamedCase{"mean", {0, 1}},
                             // not the meaning's first head word; only the second output's symbol piece
                             NamedCase{"posterior", {1}},
                             // an of-word names nothing
                             NamedCase{"p", {}}));

struct EvidenceCase {
    const char* what;
    std::size_t position;  // of the output in "evidence"
    const char* selected;
    std::vector<std::string> asked;
    // (matched, other words), or nothing when the output is passed over
    std::optional<std::pair<std::size_t, std::size_t>> counts;
};

void PrintTo(const EvidenceCase& c, std::ostream* os) { *os << c.what; }

class OutputEvidenceCases : public ::testing::TestWithParam<EvidenceCase> {};

TEST_P(OutputEvidenceCases, Counts) {
    const EvidenceCase& c = GetParam();
    const Capability* cap = find_capability(fixture().procedures, "evidence");
    ASSERT_TRUE(cap);
    auto ev = output_evidence(*cap, output_word_sets(*cap), {c.position}, c.selected, c.asked);
    if (!c.counts) {
        EXPECT_TRUE(ev.empty());
        return;
    }
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].matched, c.counts->first);
    EXPECT_EQ(ev[0].other_words, c.counts->second);
    EXPECT_EQ(ev[0].symbol, cap->outputs[c.position].symbol);
}

INSTANTIATE_TEST_SUITE_P(
    AskedOutputSearch, OutputEvidenceCases,
    ::testing::Values(
        // "P(p_A > p_B) or y": the words p, p_a, p_b, y and the entry "label P"; "or" is a stop word,
        // the lower-case one-letter "y" makes no label entry
        EvidenceCase{"upper_case_letter_is_a_label", 0, "prob", {"prob"}, std::pair<std::size_t, std::size_t>{1, 5}},
        // "prior mean and prior variance": prior counts once among the other words
        EvidenceCase{"repeated_meaning_word_once", 1, "m", {"m"}, std::pair<std::size_t, std::size_t>{1, 3}},
        // asked words are not other words
        EvidenceCase{"asked_words_left_out", 1, "m", {"m", "prior"}, std::pair<std::size_t, std::size_t>{2, 2}},
        // a repeated asked word counts each time it is held
        EvidenceCase{
            "repeated_asked_word_twice", 2, "rate", {"rate", "rate"}, std::pair<std::size_t, std::size_t>{2, 0}},
        // an output whose word set lacks the selected word gives no evidence
        EvidenceCase{"selected_word_not_held", 2, "mean", {"mean"}, std::nullopt}));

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
