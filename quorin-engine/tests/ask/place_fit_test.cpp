#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ask/index.hpp"
#include "ask/place.hpp"
#include "ask/test_util.hpp"
#include "core/engine.hpp"
#include "core/pack.hpp"

using namespace quorin;

namespace {

struct Proc {
    std::string key;
    std::string name;
    std::vector<std::string> keywords;
    std::string inputs;  // JSON array text
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string pack_of(const std::vector<Proc>& procs) {
    std::string out = R"({"kinds": {}, "relations": [], "procedures": [)";
    for (std::size_t i = 0; i < procs.size(); ++i) {
        const Proc& p = procs[i];
        std::string kw;
        for (const auto& k : p.keywords) kw += (kw.empty() ? "" : ", ") + quoted(k);
        out += std::string(i ? ", " : "") + R"({"key": )" + quoted(p.key) + R"(, "name": )" + quoted(p.name) +
               R"(, "keywords": [)" + kw + R"(], "inputs": )" + (p.inputs.empty() ? "[]" : p.inputs) +
               R"(, "outputs": []})";
    }
    return out + "]}";
}

Engine load(const std::string& text) { return ask_test::engine_from_pack(text); }

struct Fixture {
    Engine engine;
    CapabilityIndex index;
    explicit Fixture(const std::vector<Proc>& procs)
        : engine(load(pack_of(procs))), index(build_capability_index(engine)) {}

    std::vector<std::string> doubts(const Capability& c, const std::string& question,
                                    void (*stage)(PlacementState&)) const {
        const auto tokens = tokenize_text(question);
        const QuestionShape shape = read_question_shape(tokens);
        const CapabilityWords words = capability_words_of(engine, c);
        PlacementState state{index, engine, c, tokens, shape, words, std::vector<bool>(tokens.size(), false), {}, {}};
        stage(state);
        return state.reading.doubts;
    }
    std::vector<std::string> doubts(const std::string& key, const std::string& question,
                                    void (*stage)(PlacementState&)) const {
        const Capability* c = find_capability(engine.procedures, key);
        if (!c) throw std::runtime_error("no capability " + key);
        return doubts(*c, question, stage);
    }
};

// ---- Words of other capabilities ----

// Twenty capabilities, so that the rare-word threshold is ln(20/15 + 1): "frequent" (15 holders)
// just reaches it, "common" and "total" (16 holders) stay below it.
const Fixture& words_fixture() {
    static const Fixture f = [] {
        std::vector<Proc> procs = {
            {"evpi", "Expected value of perfect information", {"EVPI"}, ""},
            {"loss", "Decision table expected loss", {}, ""},
            {"ratio_means", "Ratio of two means", {}, ""},
            {"smoothing", "Kernel smoothing estimate", {}, ""},
        };
        for (int k = 1; k <= 16; ++k) {
            std::vector<std::string> kw = {"common", "total"};
            if (k <= 15) kw.push_back("frequent");
            procs.push_back({"filler_" + std::to_string(k), "Filler", kw, ""});
        }
        return Fixture(procs);
    }();
    return f;
}

struct WordCase {
    const char* key;
    const char* question;
    const char* word;  // the word the doubt names, or nullptr for no doubt
};

std::ostream& operator<<(std::ostream& os, const WordCase& c) { return os << c.key << ": " << c.question; }

class OtherCapabilityWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(OtherCapabilityWords, Doubt) {
    const WordCase& c = GetParam();
    const auto doubts = words_fixture().doubts(c.key, c.question, check_other_capability_words);
    if (!c.word) {
        EXPECT_TRUE(doubts.empty()) << doubts.front();
    } else {
        EXPECT_EQ(doubts, std::vector<std::string>{std::string("the question asks about '") + c.word +
                                                   "', which this capability does not mention"});
    }
}

const WordCase kWordCases[] = {
    // acronyms, anywhere in the question
    {"loss", "What is the EVPI?", "evpi"},
    {"evpi", "What is the EVPI?", nullptr},
    {"loss", "EVPI aside, what is the expected loss?", "evpi"},
    // an acronym no capability holds: only the asked clause reports it
    {"loss", "What is the XYZ?", "xyz"},
    {"loss", "XYZ aside, what is the expected loss?", nullptr},
    {"loss", "What is the R2 of the loss?", "r2"},
    // the first acronym found wins, before any word of the asked clause
    {"loss", "What is the kernel EVPI?", "evpi"},
    // operation words count however common they are
    {"loss", "What is the ratio of the two means?", "ratio"},
    {"ratio_means", "What is the ratio of the two means?", nullptr},
    {"loss", "What is the total loss?", "total"},
    {"filler_1", "What is the total?", nullptr},
    // operator signs, whatever the capability holds
    {"loss", "What is a/b?", "/"},
    {"ratio_means", "What is the ratio a/b?", "/"},
    {"loss", "What is P(A|B)?", "|"},
    {"loss", "What is 5 - 3?", nullptr},
    // rare words of the asked clause
    {"loss", "What is the kernel smoothing?", "kernel"},
    {"smoothing", "What is the kernel smoothing?", nullptr},
    {"loss", "What is the kernel's loss?", "kernel"},
    {"loss", "What is the common-kernel loss?", "kernel"},
    // outside the asked clause a rare word does not count
    {"loss", "Kernel smoothing aside, what is the expected loss?", nullptr},
    {"loss", "What is the expected loss? Kernel smoothing is used.", nullptr},
    // without a question verb the clause runs from the first token
    {"loss", "Kernel smoothing for the loss", "kernel"},
    // held by 15 capabilities: rare enough; held by 16: not
    {"loss", "What is the frequent loss?", "frequent"},
    {"loss", "What is the common loss?", nullptr},
    // words no capability holds, stop words and one-letter words
    {"loss", "What is the zorbly loss of x?", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, OtherCapabilityWords, ::testing::ValuesIn(kWordCases), [](const auto& info) {
    std::ostringstream os;
    ask_test::print_case_name(std::string(info.param.key) + "_" + info.param.question, &os);
    return os.str() + "_" + std::to_string(info.index);
});

TEST(OtherCapabilityWords, CapabilityWithoutIndexEntryIsNotJudged) {
    const Fixture other({{"elsewhere", "Elsewhere", {}, ""}});
    const Capability& c = other.engine.procedures.front();
    EXPECT_TRUE(words_fixture().doubts(c, "What is the EVPI of a/b?", check_other_capability_words).empty());
}

// ---- Neighbouring capabilities ----

const char* kBetaInputs = R"([{"symbol": "alpha", "type": "number"}, {"symbol": "beta", "type": "number"}])";
const char* kBetaLevelInputs = R"([{"symbol": "alpha", "type": "number"}, {"symbol": "beta", "type": "number"},
                                  {"symbol": "level", "type": "number", "required": false}])";
const char* kCheckInputs = R"([{"symbol": "draws", "type": "vector"}, {"symbol": "observed", "type": "number"}])";
const char* kTestInputs = R"([{"symbol": "draws", "type": "vector"}, {"symbol": "observed", "type": "integer"}])";
const char* kNormalInputs = R"([{"symbol": "mu", "type": "number"}, {"symbol": "sigma", "type": "number"},
                               {"symbol": "n", "type": "integer"}])";

const Fixture& neighbour_fixture() {
    static const Fixture f({
        {"beta_credible", "Beta credible interval", {}, kBetaInputs},
        {"beta_hdi", "Beta highest density interval", {}, kBetaInputs},
        // its required inputs are those of the two above
        {"beta_tailed", "Beta equal-tailed interval", {}, kBetaLevelInputs},
        {"ppc", "Posterior-predictive check", {}, kCheckInputs},
        {"posterior_check", "Posterior check", {}, kCheckInputs},
        {"predictive_test", "Predictive test", {}, kTestInputs},
        {"prior_test", "Prior test", {}, kTestInputs},
        {"normal_interval", "Normal credible interval", {}, kNormalInputs},
    });
    return f;
}

struct NeighbourCase {
    const char* key;
    const char* question;
    const char* word;       // nullptr: no doubt
    const char* neighbour;  // the neighbour's name in the doubt
};

std::ostream& operator<<(std::ostream& os, const NeighbourCase& c) { return os << c.key << ": " << c.question; }

class NeighbourCapabilities : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(NeighbourCapabilities, Doubt) {
    const NeighbourCase& c = GetParam();
    const auto doubts = neighbour_fixture().doubts(c.key, c.question, check_neighbour_capabilities);
    if (!c.word) {
        EXPECT_TRUE(doubts.empty()) << doubts.front();
    } else {
        EXPECT_EQ(doubts, std::vector<std::string>{std::string("the question does not say '") + c.word +
                                                   "', which tells this capability from " + c.neighbour});
    }
}

const NeighbourCase kNeighbourCases[] = {
    // nothing tells the two intervals apart: each names its first telling word in sorted order
    {"beta_credible", "What is the interval of a beta posterior?", "credible", "Beta highest density interval"},
    {"beta_hdi", "What is the interval of a beta posterior?", "density", "Beta credible interval"},
    {"beta_credible", "What is the credible interval of a beta posterior?", nullptr, nullptr},
    {"beta_hdi", "What is the credible interval of a beta posterior?", "density", "Beta credible interval"},
    {"beta_hdi", "What is the highest interval?", nullptr, nullptr},
    {"beta_hdi", "Which interval has the greatest densities?", nullptr, nullptr},
    // neighbours by required inputs count too
    {"beta_tailed", "What is the interval of a beta posterior?", "equal", "Beta credible interval"},
    {"beta_tailed", "What is the equal-tailed interval?", nullptr, nullptr},
    {"beta_tailed", "What is the tailed interval?", nullptr, nullptr},
    // a piece of a hyphenated name is said as a plain word or in the whole hyphenated word
    {"ppc", "What is the posterior-predictive check?", nullptr, nullptr},
    {"ppc", "What is the Posterior-Predictive check?", nullptr, nullptr},
    {"ppc", "Run the predictive check.", nullptr, nullptr},
    {"ppc", "What is the prior-predictive check?", "predictive", "Posterior check"},
    {"ppc", "What is the check?", "predictive", "Posterior check"},
    // a plain name word is said also as a piece of a hyphenated word
    {"predictive_test", "What is the prior-predictive test?", nullptr, nullptr},
    {"predictive_test", "What is the prior test?", "predictive", "Prior test"},
    // a name whose words the neighbour's name all holds has nothing to say
    {"posterior_check", "What is the check?", nullptr, nullptr},
    // inputs of a shape no other capability has
    {"normal_interval", "What is the interval?", nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, NeighbourCapabilities, ::testing::ValuesIn(kNeighbourCases), [](const auto& info) {
    std::ostringstream os;
    ask_test::print_case_name(std::string(info.param.key) + "_" + info.param.question, &os);
    return os.str() + "_" + std::to_string(info.index);
});

// The capability stands among `before` + `after` neighbours that the question tells apart by
// "zeta", followed by one that only "omega" would tell apart; at most 64 neighbours are compared.
std::vector<std::string> crowd_doubts(int before, int after) {
    const char* inputs = R"([{"symbol": "x", "type": "number"}])";
    std::vector<Proc> procs;
    for (int k = 0; k < before; ++k) procs.push_back({"a" + std::to_string(k), "Omega crowd item", {}, inputs});
    procs.push_back({"own", "Zeta omega crowd", {}, inputs});
    for (int k = 0; k < after; ++k) procs.push_back({"b" + std::to_string(k), "Omega crowd item", {}, inputs});
    procs.push_back({"last", "Zeta crowd", {}, inputs});
    const Fixture f(procs);
    return f.doubts("own", "What is the zeta crowd?", check_neighbour_capabilities);
}

TEST(NeighbourCapabilities, AtMost64NeighboursAreCompared) {
    const std::vector<std::string> doubt = {
        "the question does not say 'omega', which tells this capability from Zeta crowd"};
    EXPECT_EQ(crowd_doubts(30, 33), doubt);  // the last is the 64th neighbour
    EXPECT_TRUE(crowd_doubts(30, 34).empty());
    EXPECT_EQ(crowd_doubts(0, 0), doubt);
}

// Both stages run inside place_values, after the values are placed.
TEST(CapabilityFit, PlaceValuesRunsBothStages) {
    const Fixture f({
        {"beta_credible", "Beta credible interval", {}, kBetaInputs},
        {"beta_hdi", "Beta highest density interval", {}, kBetaInputs},
        {"evpi", "Expected value of perfect information", {"EVPI"}, ""},
    });
    const Capability* c = find_capability(f.engine.procedures, "beta_hdi");
    const auto tokens = tokenize_text("What is the EVPI interval of a beta?");
    const Reading r = place_values(f.index, f.engine, *c, tokens, read_question_shape(tokens));
    const auto has = [&](const std::string& d) {
        return std::find(r.doubts.begin(), r.doubts.end(), d) != r.doubts.end();
    };
    EXPECT_TRUE(has("the question asks about 'evpi', which this capability does not mention"));
    EXPECT_TRUE(has("the question does not say 'density', which tells this capability from Beta credible interval"));
}

}  // namespace
