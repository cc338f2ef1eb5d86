#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/shape.hpp"

using namespace quorin;

namespace {

struct WholeCase {
    const char* question;
    std::vector<std::string> said;  // the wholes, as written
    std::vector<bool> parameters;
};

void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.question; }

class WrittenWholes : public testing::TestWithParam<WholeCase> {};

TEST_P(WrittenWholes, AreFoundAsWritten) {
    const auto& c = GetParam();
    const auto tokens = tokenize_text(c.question);
    const QuestionShape shape = read_question_shape(tokens);
    std::vector<std::string> said;
    std::vector<bool> parameters;
    for (const auto& w : shape.wholes) {
        said.push_back(w.said);
        parameters.push_back(w.parameters);
    }
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(parameters, c.parameters);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WrittenWholes,
    testing::Values(
        // Thousands separators, with a currency sign and with several groups.
        WholeCase{"risk tolerance is $2,500.", {"$2,500"}, {false}},
        WholeCase{"1,500,000 draws", {"1,500,000"}, {false}},
        WholeCase{"outcomes 2,500.50 and 3", {"2,500.50"}, {false}},
        // Not separators: spaced, a group of two digits, a decimal before the comma, inside a list.
        WholeCase{"counts 1, 500 and 3", {}, {}}, WholeCase{"counts 10,20,30", {}, {}},
        WholeCase{"values 0.5,500", {}, {}}, WholeCase{"data [1,500, 2]", {}, {}},
        // Ratios, but not a range.
        WholeCase{"pre-test odds of 1 to 4", {"1 to 4"}, {false}}, WholeCase{"odds 3:1", {"3:1"}, {false}},
        WholeCase{"x from 1 to 4", {}, {}}, WholeCase{"between 2 to 3", {}, {}},
        // A distribution's parameters glued to its name; a spaced group is a list.
        WholeCase{"Beta(2, 2) prior", {"Beta(2, 2)"}, {true}},
        WholeCase{"N(0, 1) and Gamma(2, 1)", {"N(0, 1)", "Gamma(2, 1)"}, {true, true}},
        WholeCase{"counts (2, 1)", {}, {}}));

struct AskedCase {
    const char* question;
    const char* span;       // the words of the asked span, as written
    const char* predicate;  // the words of the predicate
};

void PrintTo(const AskedCase& c, std::ostream* os) { *os << c.question; }

std::string words(const std::vector<Token>& tokens, std::pair<std::size_t, std::size_t> range) {
    std::string out;
    for (std::size_t k = range.first; k < range.second; ++k) out += (out.empty() ? "" : " ") + tokens[k].raw;
    return out;
}

class AskedSpan : public testing::TestWithParam<AskedCase> {};

TEST_P(AskedSpan, EndsAtACommaOrACondition) {
    const auto& c = GetParam();
    const auto tokens = tokenize_text(c.question);
    const QuestionShape shape = read_question_shape(tokens);
    EXPECT_EQ(words(tokens, shape.asked_span), c.span);
    EXPECT_EQ(words(tokens, shape.predicate), c.predicate);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AskedSpan,
    testing::Values(AskedCase{"Loss matrix [[0, 1]]: which action is worst?", "which action is worst", "is worst"},
                    AskedCase{"Losses [[0, 1]]: which action has the largest expected loss?",
                              "which action has the largest expected loss", "has the largest expected loss"},
                    AskedCase{
                        "What is the probability that the next trial succeeds, given that each failure costs money?",
                        "What is the probability that the next trial succeeds", ""},
                    AskedCase{"What is the probability that it fails given a success?",
                              "What is the probability that it fails", ""},
                    AskedCase{"Odds 4. What is the probability?", "What is the probability", ""}));

TEST(QuestionShape, ReadsTheAskedPhraseOnce) {
    const auto tokens = tokenize_text("Priors [0.5, 0.5]. What is the posterior probability of the best model?");
    const QuestionShape shape = read_question_shape(tokens);
    EXPECT_TRUE(shape.has_verb);
    EXPECT_EQ(shape.asked.head, (std::vector<std::string>{"posterior", "probability"}));
    EXPECT_EQ(shape.asked.of_words, (std::vector<std::string>{"best", "model"}));
    EXPECT_TRUE(shape.folded.contains("prior"));
}

}  // namespace
