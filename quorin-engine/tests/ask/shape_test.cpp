#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "ask/shape.hpp"

using namespace quorin;

namespace {

struct WholeCase {
    const char* question;
    std::vector<std::string> said;  // the wholes, as written
    std::vector<bool> parameters;
    std::vector<bool> counts{};  // a count of a total, where the row says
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
    if (!c.counts.empty()) {
        std::vector<bool> counts;
        for (const auto& w : shape.wholes) counts.push_back(w.counts);
        EXPECT_EQ(counts, c.counts);
    }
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
        WholeCase{"counts (2, 1)", {}, {}},
        // A count of a total, its total written with a separator too; not a run of slashes, nor words between.
        WholeCase{"prevalence 1 in 400", {"1 in 400"}, {false}, {true}},
        WholeCase{"3 per 1,000 people", {"3 per 1,000"}, {false}, {true}},
        WholeCase{"5 out of 2000 and 1/5", {"5 out of 2000", "1/5"}, {false, false}, {true, true}},
        WholeCase{"2 of every 9", {"2 of every 9"}, {false}, {true}}, WholeCase{"counts 10/5/3", {}, {}},
        WholeCase{"18 successes in 25 trials", {}, {}}));

// The words said next to a value that name it, and those that only say how it is laid out.
struct NamingCase {
    const char* question;
    std::size_t value;  // which stated value, counted from 0
    const char* naming;
    const char* layout;
};

void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.question; }

class NamingWords : public testing::TestWithParam<NamingCase> {};

TEST_P(NamingWords, AreReadThroughAsidesAndClauses) {
    const auto& c = GetParam();
    const auto tokens = tokenize_text(c.question);
    const QuestionShape shape = read_question_shape(tokens);
    ASSERT_LT(c.value, shape.values.size());
    const auto said = [&](const std::vector<std::size_t>& at) {
        std::string out;
        for (std::size_t k : at) out += (out.empty() ? "" : " ") + tokens[k].raw;
        return out;
    };
    EXPECT_EQ(said(shape.values[c.value].naming), c.naming);
    EXPECT_EQ(said(shape.values[c.value].layout), c.layout);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NamingWords,
    testing::Values(
        // Before it, through an aside or an apposition on its layout, a partition and its coordination.
        NamingCase{"Outlay table (rows are plans, columns are states): [[1, 2], [3, 4]]", 0, "Outlay table",
                   "rows are plans columns are states"},
        NamingCase{"Quorbles, rows actions and columns states: [[1, 2], [3, 4]]", 0, "Quorbles",
                   "rows actions and columns states"},
        NamingCase{"Fees by action and state [[1, 2], [3, 4]]", 0, "Fees", "action and state"},
        NamingCase{"Fees (per action and state): [[1, 2], [3, 4]]", 0, "Fees", "action and state"},
        NamingCase{"Costs (USD) [[1, 2], [3, 4]]", 0, "Costs USD", ""},
        NamingCase{"Charges in dollars [[1, 2], [3, 4]]", 0, "Charges in dollars", ""},
        // A subject that is a clause, with what each part costs.
        NamingCase{"What each of our two plans costs, by state, is [[1, 2], [3, 4]]", 0, "What each costs",
                   "of our two plans by state"},
        NamingCase{"The matrix that shows what each plan earns in each state is [[1, 2], [3, 4]]", 0,
                   "The matrix that shows what each earns", "plan each state"},
        // After it: an aside's head, a clause named by its verb, a plural noun; not a clause of its own.
        NamingCase{"Break-even probability for [[1, 2], [3, 4]] (profits after fees)?", 0, "profits", ""},
        NamingCase{"[9, 1] are what the bet costs us, with probabilities [0.5, 0.5]", 0, "what the bet costs us", ""},
        NamingCase{"We saw 4, 6 and 5 quorbles", 2, "quorbles", ""},
        NamingCase{"Payoffs [[1, -2], [3, 4]] (a minus sign marks a loss)", 0, "Payoffs", ""},
        NamingCase{"Payoffs [[1, -2], [3, 4]] equally good", 0, "Payoffs", ""},
        // Not past a verb that opens a clause of its own, nor a subject pronoun.
        NamingCase{"Combine the values [1, 2] with standard uncertainties [0.1, 0.2]", 1, "standard uncertainties", ""},
        NamingCase{"Over 5 days I counted 2, 0 and 1 dead bees", 1, "dead bees", ""},
        NamingCase{"Over 5 days I counted 2, 0 and 1 dead bees", 2, "dead bees", ""},
        NamingCase{"Calls received each day: [3, 5, 4]", 0, "Calls received each", "day"}));

// One name for every value, read through quotes, dashes and set phrases, a verb that links it, the order
// "respectively" gives, a calling and a title: the words that name it, those that lay it out, what it is measured
// in or how it was had, and a title a name after it replaces.
struct OneNameCase {
    const char* question;
    std::size_t value;  // which stated value, counted from 0
    const char* naming;
    const char* measure = "";
    const char* title = "";
    bool respective = false;
};

void PrintTo(const OneNameCase& c, std::ostream* os) { *os << c.question; }

class OneName : public testing::TestWithParam<OneNameCase> {};

TEST_P(OneName, IsReadThroughPunctuationVerbsAndOrder) {
    const auto& c = GetParam();
    const auto tokens = tokenize_text(c.question);
    const QuestionShape shape = read_question_shape(tokens);
    ASSERT_LT(c.value, shape.values.size());
    const StatedValue& v = shape.values[c.value];
    const auto said = [&](const std::vector<std::size_t>& at) {
        std::string out;
        for (std::size_t k : at) out += (out.empty() ? "" : " ") + tokens[k].raw;
        return out;
    };
    EXPECT_EQ(said(v.naming), c.naming);
    EXPECT_EQ(said(v.measure), c.measure);
    EXPECT_EQ(said(v.title), c.title);
    EXPECT_EQ(v.respective, c.respective);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneName,
    testing::Values(
        // Quotes of every kind are transparent.
        OneNameCase{"Florbs \"quindles\" [[1, 2], [3, 4]]", 0, "Florbs quindles"},
        OneNameCase{"Plans: \u2018quindles\u2019 [[1, 2], [3, 4]]", 0, "quindles"},
        OneNameCase{"The \u00abquindles\u00bb [1, 2, 3]", 0, "The quindles"},
        OneNameCase{"The `quindles` [1, 2, 3]", 0, "The quindles"},
        // A dash of any kind, or a phrase that says the value follows, links it as a colon does.
        OneNameCase{"Quindles \u2014 [1, 2, 3]", 0, "Quindles"},
        OneNameCase{"Quindles -- [1, 2, 3]", 0, "Quindles"},
        OneNameCase{"Quindles \u2015 [1, 2, 3]", 0, "Quindles"},
        OneNameCase{"The quindles are as follows: [1, 2, 3]", 0, "The quindles"},
        OneNameCase{"The quindles, namely [1, 2, 3]", 0, "The quindles"},
        OneNameCase{"The quindles, i.e. [1, 2, 3]", 0, "The quindles"},
        OneNameCase{"The quindles, that is [1, 2, 3]", 0, "The quindles"},
        // "Respectively" pairs names with values in order, said before them or after.
        OneNameCase{"The quindles and the florbs are [1, 2] and [3, 4] respectively", 0, "quindles", "", "", true},
        OneNameCase{"The quindles and the florbs are [1, 2] and [3, 4] respectively", 1, "florbs", "", "", true},
        OneNameCase{"[1, 2] and [3, 4] are the quindles and florbs respectively", 1, "florbs", "", "", true},
        OneNameCase{"With the zorp values and the degrees of florb, [1] and [10] respectively", 1,
                    "degrees of florb", "", "", true},
        // A calling names it.
        OneNameCase{"The numbers that we call quindles are [1, 2, 3]", 0, "The numbers quindles"},
        OneNameCase{"[1, 2, 3], called quindles by some", 0, "quindles"},
        // A title before a colon that a name after the value replaces.
        OneNameCase{"Florb test: [1, 2, 3] (quindles)", 0, "quindles", "", "Florb test"},
        OneNameCase{"Zorp florbs: [1, 2, 3]", 0, "Zorp florbs"},
        // A measure and how the values were had are no name.
        OneNameCase{"The quindles are, in millimetres, [1, 2, 3]", 0, "The quindles in", "millimetres"},
        OneNameCase{"The estimated quindles [1, 2, 3]", 0, "The quindles", "estimated"},
        // A verb that links a subject or a noun to it.
        OneNameCase{"The quindles came to [1, 2, 3]", 0, "The quindles", "came"},
        OneNameCase{"Quindles given by [1, 2, 3]", 0, "Quindles", "given"},
        OneNameCase{"The quindles were recorded as [1, 2, 3]", 0, "The quindles", "recorded"},
        OneNameCase{"Use [1, 2, 3] as the quindles", 0, "quindles"},
        OneNameCase{"Take [1, 2, 3] to be the quindles", 0, "quindles"},
        OneNameCase{"We recorded quindles of [1, 2, 3]", 0, "quindles", "recorded"},
        // What a copula after a value says it is belongs to that value, not to the next.
        OneNameCase{"[1, 2] are the quindles of the florbs [3, 4]", 0, "quindles"},
        OneNameCase{"[1, 2] are the quindles of the florbs [3, 4]", 1, "the florbs"},
        // Past a comma, the noun after the previous value is not this one's name.
        OneNameCase{"12 quindles, 20 florbs", 1, "florbs"},
        // A possessive, an aside that only counts, a value in brackets of its own.
        OneNameCase{"The firm's quindles [1, 2, 3]", 0, "The firm's quindles"},
        OneNameCase{"[1, 2, 3] (number of the quindles)", 0, "number of the quindles"},
        OneNameCase{"The quindles ([1, 2, 3])", 0, "The quindles"},
        // A run of numbers is named after its last number.
        OneNameCase{"We saw 4, 6 and 5 quindles", 0, "quindles"}));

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

// The stated value written as `raw`.
const StatedValue* value_written(const std::vector<Token>& tokens, const QuestionShape& shape, const char* raw) {
    for (const auto& v : shape.values)
        if (tokens[v.at].raw == raw) return &v;
    return nullptr;
}

struct ValueCase {
    const char* question;
    const char* value;  // the raw text of the value's token
    const char* name;   // the words that name it, as written
    const char* head;   // ... those that say what it is
    const char* after;  // the words after it
    const char* aside;
    const char* symbol;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.question; }

class StatedValues : public testing::TestWithParam<ValueCase> {};

TEST_P(StatedValues, AreQualifiedWhereTheyStand) {
    const auto& c = GetParam();
    const auto tokens = tokenize_text(c.question);
    const QuestionShape shape = read_question_shape(tokens);
    const StatedValue* v = value_written(tokens, shape, c.value);
    ASSERT_TRUE(v);
    EXPECT_EQ(stated_value(shape, v->at), v);
    EXPECT_EQ(words(tokens, v->name), c.name);
    EXPECT_EQ(words(tokens, v->head), c.head);
    EXPECT_EQ(words(tokens, v->after), c.after);
    EXPECT_EQ(words(tokens, v->aside), c.aside);
    EXPECT_EQ(v->symbol ? tokens[*v->symbol].raw : "", c.symbol);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatedValues,
    testing::Values(
        // Through "of" where a noun phrase goes on ("of one observation"), not where another begins.
        ValueCase{"Prior sd 2, known variance of one observation 4, data [1, 2].", "4",
                  "known variance of one observation", "known variance", ", data", "", ""},
        ValueCase{"Certainty equivalent under log utility of outcomes [30, 120]?", "[30, 120]", "outcomes", "outcomes",
                  "", "", ""},
        // Past the words that link it, and through a table to what it holds.
        ValueCase{"The likelihoods are [0.3, 0.6] and the priors are [0.5, 0.5].", "[0.3, 0.6]", "The likelihoods",
                  "The likelihoods", "and the priors are", "", ""},
        ValueCase{"Cost table [[1, 2], [3, 4]]: which action?", "[[1, 2], [3, 4]]", "Cost table", "Cost", ":", "", ""},
        ValueCase{"A table of regrets [[1, 2], [3, 4]].", "[[1, 2], [3, 4]]", "A table of regrets", "regrets", "", "",
                  ""},
        // Its symbol; what follows across a comma, but never into the asking clause.
        ValueCase{"odds = 4, against the event. What is the probability?", "4", "odds", "odds", ", against the event",
                  "", "odds"},
        ValueCase{"n = 20, what is the mean?", "20", "n", "n", ",", "", "n"},
        // A parenthesis, a relative clause and an appositive.
        ValueCase{"sigma = 16 (the variance of one draw), level 0.9", "16", "sigma", "sigma",
                  "( the variance of one draw ) , level", "the variance of one draw", "sigma"},
        ValueCase{"Known sigma of 225, which is the variance, prior mean 100.", "225", "Known sigma", "Known sigma",
                  ", which is the variance , prior mean", "which is the variance", ""},
        ValueCase{"rate 0.5, the hourly rate, and shape 2", "0.5", "rate", "rate", ", the hourly rate , and shape",
                  "the hourly rate", ""},
        // A copula's subject, through the phrases that say which part ("of each", "in each", "by state")
        // and a possessive, and through the words between a copula and a colon.
        ValueCase{"The cost of each action in each state is [[1, 2], [3, 4]].", "[[1, 2], [3, 4]]",
                  "The cost of each action in each state", "The cost", "", "", ""},
        ValueCase{"Each action's losses by state are [[1, 2], [3, 4]].", "[[1, 2], [3, 4]]",
                  "Each action's losses by state", "Each action's losses", "", "", ""},
        ValueCase{"The data variance is known: 9.", "9", "The data variance", "The data variance", "", "", ""},
        ValueCase{"The odds against rain tomorrow are 4.", "4", "The odds against rain tomorrow", "The odds", "", "",
                  ""},
        ValueCase{"Integration range: [1, 3].", "[1, 3]", "Integration range", "Integration range", "", "", "range"},
        // Not back across a verb before the noun that names it; through "between".
        ValueCase{"Risk tolerance 500 faces outcomes [0, 1000].", "[0, 1000]", "outcomes", "outcomes", "", "", ""},
        ValueCase{"Waiting times between failures [3, 5, 2].", "[3, 5, 2]", "Waiting times between failures",
                  "Waiting times", "", "", ""}));

struct AfterCase {
    const char* question;
    const char* value;
    const char* trailing;    // the words right after it
    const char* noun_after;  // the noun phrase after it that may name it
    const char* complement;  // what a copula after it says it is
};

void PrintTo(const AfterCase& c, std::ostream* os) { *os << c.question; }

class WordsAfterAValue : public testing::TestWithParam<AfterCase> {};

TEST_P(WordsAfterAValue, StopAtTheFirstWordOrThePhraseItOpens) {
    const auto& c = GetParam();
    const auto tokens = tokenize_text(c.question);
    const QuestionShape shape = read_question_shape(tokens);
    const StatedValue* v = value_written(tokens, shape, c.value);
    ASSERT_TRUE(v);
    EXPECT_EQ(words(tokens, {v->at + 1, v->trailing}), c.trailing);
    EXPECT_EQ(words(tokens, v->noun_after), c.noun_after);
    EXPECT_EQ(words(tokens, v->complement), c.complement);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WordsAfterAValue,
    testing::Values(
        AfterCase{"A log shows 4 successes in 9 trials.", "4", "successes", "successes", ""},
        // The noun of the next value is not this one's.
        AfterCase{"Gamma shape 2 rate 1.", "2", "", "", ""},
        AfterCase{"A positive test with likelihood ratio 8 follows a negative history.", "8", "follows", "follows", ""},
        AfterCase{"Odds of 4 against correspond to what probability?", "4", "against correspond to", "", ""},
        // A phrase after the value up to an aside; what a copula after it says.
        AfterCase{"Payoffs [[1, 2], [3, 4]] under the maximin rule (best worst case): which action?",
                  "[[1, 2], [3, 4]]", "under the maximin rule", "", ""},
        AfterCase{"Payoffs [[1, 2], [3, 4]] are costs in dollars.", "[[1, 2], [3, 4]]", "are costs in dollars", "",
                  "costs"}));

struct ClauseCase {
    const char* question;
    const char* clause;     // the asking clause, as written
    const char* condition;  // the condition it sets
};

void PrintTo(const ClauseCase& c, std::ostream* os) { *os << c.question; }

class AskingClause : public testing::TestWithParam<ClauseCase> {};

TEST_P(AskingClause, IsTheLastThatSaysMoreThanValues) {
    const auto& c = GetParam();
    const auto tokens = tokenize_text(c.question);
    const QuestionShape shape = read_question_shape(tokens);
    EXPECT_EQ(words(tokens, {shape.clause_from, shape.clause_end}), c.clause);
    EXPECT_EQ(words(tokens, shape.condition), c.condition);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AskingClause,
    testing::Values(
        // Without a question verb: the last clause or sentence, past a clause that only tells values.
        ClauseCase{"Rule of succession: 7 successes in 10 trials. Chance of failure next time?",
                   "Chance of failure next time", ""},
        ClauseCase{"Laplace rule - 7 successes in 10 trials - failure next?", "failure next", ""},
        ClauseCase{"Posterior mean: prior shape 2, prior rate 1; counts 3, 4.",
                   "Posterior mean : prior shape 2 , prior rate 1 ; counts 3 , 4 .", ""},
        ClauseCase{"Variance of the Ishigami function with a = 6 when x3 is fixed?",
                   "Variance of the Ishigami function with a = 6 when x3 is fixed ?", "when x3 is fixed"},
        // With one: from the verb to the end of its clause; a condition after the asked words only.
        ClauseCase{"Odds 4. What is the probability that a person who tests positive is healthy? Thanks",
                   "What is the probability that a person who tests positive is healthy",
                   "who tests positive is healthy"},
        ClauseCase{"If p = 0.3, what is the probability, given that it fails?",
                   "what is the probability , given that it fails", ""},
        ClauseCase{"What is the variance when x3 is fixed, and the mean?",
                   "What is the variance when x3 is fixed , and the mean", "when x3 is fixed"}));

// The words right after a value stop at a comma, "and", a colon or the name of the next value.
TEST(QuestionShape, TrailingWordsStopBeforeTheNextValuesName) {
    const auto tokens =
        tokenize_text("Bayes factor 4 in favour of the null and prior 0.5, 7 with variance 4: a = [1, 2]: variance?");
    const QuestionShape shape = read_question_shape(tokens);
    std::vector<std::string> trailing;
    for (const auto& v : shape.values) trailing.push_back(words(tokens, {v.at + 1, v.trailing}));
    EXPECT_EQ(trailing, (std::vector<std::string>{"in favour of the null", "", "with", "", ""}));
}

TEST(QuestionShape, ReadsTheAskedPhraseOnce) {
    const auto tokens = tokenize_text("Priors [0.5, 0.5]. What is the posterior probability of the best model?");
    const QuestionShape shape = read_question_shape(tokens);
    EXPECT_TRUE(shape.has_verb);
    EXPECT_EQ(shape.asked.head, (std::vector<std::string>{"posterior", "probability"}));
    EXPECT_EQ(shape.asked.of_words, (std::vector<std::string>{"best", "model"}));
    EXPECT_TRUE(shape.folded.contains("prior"));
}

}  // namespace
