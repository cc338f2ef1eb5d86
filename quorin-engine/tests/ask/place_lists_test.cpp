#include <gtest/gtest.h>

#include <map>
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

// A handful of procedures whose list inputs show the rules: one vector, two vectors told apart
// by their words, two vectors that the same words name, no list input, and a matrix behind an
// optional or a required vector.
const Engine& fixture() {
    static const Engine engine = [] {
        return ask_test::engine_from_pack(R"({"kinds": {}, "relations": [], "procedures": [
          {"key": "counts", "name": "Dirichlet posterior", "primary": "mean",
           "inputs": [{"symbol": "alpha", "type": "number", "meaning": "prior concentration"},
                      {"symbol": "counts", "type": "vector", "meaning": "observed counts"}],
           "outputs": [{"symbol": "mean", "meaning": "posterior mean"}]},
          {"key": "two_lists", "name": "Discrete Bayes update", "primary": "post",
           "inputs": [{"symbol": "priors", "type": "vector", "meaning": "prior probabilities"},
                      {"symbol": "likelihoods", "type": "vector", "meaning": "likelihoods of the evidence"}],
           "outputs": [{"symbol": "post", "meaning": "posterior probabilities"}]},
          {"key": "twin_lists", "name": "Two arm comparison", "primary": "d",
           "inputs": [{"symbol": "x", "type": "vector", "meaning": "counts of the first arm"},
                      {"symbol": "y", "type": "vector", "meaning": "counts of the second arm"}],
           "outputs": [{"symbol": "d", "meaning": "difference"}]},
          {"key": "scalar", "name": "Gamma rate", "primary": "rate",
           "inputs": [{"symbol": "shape", "type": "number", "meaning": "prior shape"}],
           "outputs": [{"symbol": "rate", "meaning": "posterior rate"}]},
          {"key": "optional_vector", "name": "Correlated propagation", "primary": "var",
           "inputs": [{"symbol": "w", "type": "vector", "meaning": "weights", "required": false},
                      {"symbol": "cov", "type": "matrix", "meaning": "covariance matrix"}],
           "outputs": [{"symbol": "var", "meaning": "variance"}]},
          {"key": "required_vector", "name": "Weighted propagation", "primary": "var",
           "inputs": [{"symbol": "w", "type": "vector", "meaning": "weights"},
                      {"symbol": "cov", "type": "matrix", "meaning": "covariance matrix"}],
           "outputs": [{"symbol": "var", "meaning": "variance"}]}]})");
    }();
    return engine;
}

const CapabilityIndex& index() {
    static const CapabilityIndex ix = build_capability_index(fixture());
    return ix;
}

struct ListsResult {
    std::map<std::string, std::string> placed;  // symbol -> JSON text
    std::size_t unread = 0;
    std::vector<std::string> doubts;
    std::vector<std::string> used;  // raw texts of the used tokens, in order
};

ListsResult run_lists(const char* key, const char* question, const std::map<std::string, InputValue>& before = {}) {
    const Capability* c = find_capability(fixture().procedures, key);
    if (!c) throw std::runtime_error(key);
    const auto tokens = tokenize_text(question);
    const QuestionShape shape = read_question_shape(tokens);
    const CapabilityWords words = capability_words_of(fixture(), *c);
    PlacementState state{index(), fixture(), *c, tokens, shape, words, std::vector<bool>(tokens.size(), false), {}, {}};
    for (const auto& [symbol, value] : before) state.placed_values.insert_or_assign(symbol, value);
    place_lists(state);
    ListsResult r;
    for (const auto& [symbol, value] : state.placed_values)
        if (!before.contains(symbol)) r.placed[symbol] = json_write(input_value_to_json(value));
    r.unread = state.reading.unread;
    r.doubts = state.reading.doubts;
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if (state.used_tokens[k]) r.used.push_back(tokens[k].raw);
    return r;
}

using Placed = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

struct ListCase {
    const char* key;
    const char* question;
    Placed placed;
    std::size_t unread;
    Texts doubts;
    Texts used;
};

void PrintTo(const ListCase& c, std::ostream* os) { ask_test::print_case_name(c.question, os); }

const char* const kPairs = "points written as pairs are read only by a documented form";
const char* const kNotNumbers = "a list that is not a list of numbers";
const char* const kUnclear = "which list is which is not clear from the words before them";

class StatedLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(StatedLists, PlacesListsAndCountsTheRest) {
    const auto& c = GetParam();
    const auto r = run_lists(c.key, c.question);
    EXPECT_EQ(r.placed, c.placed);
    EXPECT_EQ(r.unread, c.unread);
    EXPECT_EQ(r.doubts, c.doubts);
    EXPECT_EQ(r.used, c.used);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatedLists,
    ::testing::Values(
        // groups, bracketed and parenthesised, keep their number texts
        ListCase{"counts", "Counts [3, 5, 7] with alpha 1", {{"counts", "[3,5,7]"}}, 0, {}, {"[3, 5, 7]"}},
        ListCase{"counts", "counts (0.2, 0.8)", {{"counts", "[0.2,0.8]"}}, 0, {}, {"(0.2, 0.8)"}},
        // a run of numbers: commas and one closing "and"; the joiners stay free
        ListCase{"counts", "counts 3, 5, 7 and 2", {{"counts", "[3.0,5.0,7.0,2.0]"}}, 0, {}, {"3", "5", "7", "2"}},
        ListCase{"counts", "values 1, 2, 3", {{"counts", "[1.0,2.0,3.0]"}}, 0, {}, {"1", "2", "3"}},
        ListCase{"counts", "counts 1, 2, and 3", {{"counts", "[1.0,2.0,3.0]"}}, 0, {}, {"1", "2", "3"}},
        // a number that a comma follows after the "and" begins something else; 4, 5 is too short
        ListCase{"counts", "1, 2, 3 and 4, 5", {{"counts", "[1.0,2.0,3.0]"}}, 0, {}, {"1", "2", "3"}},
        // runs of one or two numbers stay free for the number stage
        ListCase{"counts", "values 1 and 2", {}, 0, {}, {}}, ListCase{"counts", "alpha 2, counts 4", {}, 0, {}, {}},
        ListCase{"counts", "alpha 2", {}, 0, {}, {}},
        // a run needs a list input; a group is read whatever the inputs
        ListCase{"scalar", "shapes 1, 2, 3 and 4", {}, 0, {}, {}},
        ListCase{"scalar", "shape [1, 2]", {}, 1, {}, {"[1, 2]"}},
        // two parenthesised groups: the pairs doubt once per group; one list finds no input
        ListCase{
            "counts", "points (1, 2) and (3, 4)", {{"counts", "[1,2]"}}, 1, {kPairs, kPairs}, {"(1, 2)", "(3, 4)"}},
        ListCase{"scalar", "points (1, 2) and (3, 4)", {}, 2, {kPairs, kPairs}, {"(1, 2)", "(3, 4)"}},
        ListCase{"counts", "counts [a, b]", {}, 0, {kNotNumbers}, {"[a, b]"}},
        ListCase{"counts", "counts [1, 2] and [x]", {{"counts", "[1,2]"}}, 0, {kNotNumbers}, {"[1, 2]", "[x]"}},
        // two lists placed by the words before them, in either order
        ListCase{"two_lists",
                 "priors [0.5, 0.5] and likelihoods [0.2, 0.6]",
                 {{"priors", "[0.5,0.5]"}, {"likelihoods", "[0.2,0.6]"}},
                 0,
                 {},
                 {"[0.5, 0.5]", "[0.2, 0.6]"}},
        ListCase{"two_lists",
                 "likelihoods [0.2, 0.6] and priors [0.5, 0.5]",
                 {{"priors", "[0.5,0.5]"}, {"likelihoods", "[0.2,0.6]"}},
                 0,
                 {},
                 {"[0.2, 0.6]", "[0.5, 0.5]"}},
        ListCase{"two_lists",
                 "likelihoods 0.2, 0.6, 0.2 and priors 0.5, 0.25, 0.25",
                 {{"priors", "[0.5,0.25,0.25]"}, {"likelihoods", "[0.2,0.6,0.2]"}},
                 0,
                 {},
                 {"0.2", "0.6", "0.2", "0.5", "0.25", "0.25"}},
        // no words before the lists: in order, without a doubt
        ListCase{"two_lists",
                 "[0.2, 0.6] [0.5, 0.5]",
                 {{"priors", "[0.2,0.6]"}, {"likelihoods", "[0.5,0.5]"}},
                 0,
                 {},
                 {"[0.2, 0.6]", "[0.5, 0.5]"}},
        // the same words before both lists name both inputs: the doubt, then question order
        ListCase{"twin_lists",
                 "counts [1, 2] and counts [3, 4]",
                 {{"x", "[1,2]"}, {"y", "[3,4]"}},
                 0,
                 {kUnclear},
                 {"[1, 2]", "[3, 4]"}},
        // a matrix passes an optional vector; a required vector in its way leaves it unread
        ListCase{
            "optional_vector", "covariance [[1, 2], [3, 4]]", {{"cov", "[[1,2],[3,4]]"}}, 0, {}, {"[[1, 2], [3, 4]]"}},
        ListCase{"required_vector", "covariance [[1, 2], [3, 4]]", {}, 1, {}, {"[[1, 2], [3, 4]]"}},
        // with two lists the words decide first, and only a list of the input's shape scores
        ListCase{"required_vector",
                 "covariance [[1, 2], [3, 4]] weights [1, 1]",
                 {{"w", "[1,1]"}, {"cov", "[[1,2],[3,4]]"}},
                 0,
                 {},
                 {"[[1, 2], [3, 4]]", "[1, 1]"}}));

TEST(StatedLists, InputsPlacedEarlierAreNotListInputs) {
    // priors came with its symbol; both lists now compete for the one list input left
    const auto r = run_lists("two_lists", "[0.2, 0.6] and [0.1, 0.9]", {{"priors", InputValue::text("placed")}});
    EXPECT_EQ(r.placed, (Placed{{"likelihoods", "[0.2,0.6]"}}));
    EXPECT_EQ(r.unread, 1u);
    EXPECT_EQ(r.doubts, Texts{});
}

TEST(StatedLists, UsedTokensAreNotReadAgain) {
    const Capability* c = find_capability(fixture().procedures, "counts");
    const auto tokens = tokenize_text("counts [1, 2] and 3, 4, 5");
    const QuestionShape shape = read_question_shape(tokens);
    const CapabilityWords words = capability_words_of(fixture(), *c);
    PlacementState state{index(), fixture(), *c, tokens, shape, words, std::vector<bool>(tokens.size(), false), {}, {}};
    state.used_tokens[1] = true;  // the group, taken with a symbol
    state.used_tokens[3] = true;  // the 3
    place_lists(state);
    // what is left, 4, 5, is too short for a run
    EXPECT_TRUE(state.placed_values.empty());
    EXPECT_EQ(state.reading.unread, 0u);
    EXPECT_EQ(state.reading.doubts, Texts{});
    EXPECT_FALSE(state.used_tokens[5]);
    EXPECT_FALSE(state.used_tokens[7]);
}

}  // namespace
