#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "ask/test_util.hpp"
#include "ask/tokens.hpp"
#include "ask/words.hpp"

using namespace quorin;

namespace {

struct VerbCase {
    const char* question;
    std::size_t verb;        // position of the last question verb, 0 without one
    std::size_t clause_end;  // first clause-ending symbol after it, or the token count
    std::vector<std::string> asked;
};

void PrintTo(const VerbCase& c, std::ostream* os) { ask_test::print_case_name(c.question, os); }

class QuestionVerb : public ::testing::TestWithParam<VerbCase> {};

TEST_P(QuestionVerb, FindsVerbClauseAndAskedPhrase) {
    const VerbCase& c = GetParam();
    const auto tokens = tokenize_text(c.question);
    const auto [v, e] = find_question_verb(tokens);
    EXPECT_EQ(v, c.verb);
    EXPECT_EQ(e, c.clause_end);
    EXPECT_EQ(asked_phrase(tokens), c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    AskedQuantity, QuestionVerb,
    ::testing::Values(
        // What(0) ... 2(12) ?(13)
        VerbCase{"What is the posterior mean of the beta distribution given alpha = 2?", 0, 13, {"posterior", "mean"}},
        // Find(0) the mean ;(3) what(4) is the variance ?(8): the last verb, its own clause
        VerbCase{"Find the mean; what is the variance?", 4, 8, {"variance"}},
        // a comma does not end the clause
        VerbCase{"Given x, compute the rate.", 3, 6, {"rate"}},
        // no verb and an opener: nothing is asked
        VerbCase{"If the mean is 2", 0, 5, {}},
        // without a verb the clause search starts at position 1, past a leading end symbol
        VerbCase{"? mean .", 0, 2, {}}, VerbCase{"", 0, 0, {}}));

// Every form of a word of a kind meets the kind's list, by its stem: the doubts compare word forms so.
TEST(WordKinds, EveryFormOfAListedWordHasItsKind) {
    struct Form {
        const char* said;
        MeaningKind kind;
    };
    for (const auto& [said, kind] :
         {Form{"fail", MeaningKind::OtherOutcome}, Form{"fails", MeaningKind::OtherOutcome},
          Form{"failed", MeaningKind::OtherOutcome}, Form{"failing", MeaningKind::OtherOutcome},
          Form{"failures", MeaningKind::OtherOutcome}, Form{"misses", MeaningKind::OtherOutcome},
          Form{"penalties", MeaningKind::Burden}, Form{"costs", MeaningKind::Burden},
          Form{"losses", MeaningKind::Burden}, Form{"damages", MeaningKind::Burden}, Form{"profits", MeaningKind::Gain},
          Form{"rewards", MeaningKind::Gain}, Form{"squared", MeaningKind::Transform},
          Form{"logarithms", MeaningKind::Transform}}) {
        EXPECT_EQ(meaning_kind_of(said), kind) << said;
        const auto tokens = tokenize_text(std::string("the ") + said + " here");
        const auto at = meaning_kind_at(tokens, 1);
        ASSERT_TRUE(at) << said;
        EXPECT_EQ(at->kind, kind) << said;
        EXPECT_EQ(at->said, said);
    }
    for (const char* word : {"blorvat", "table", "state", "failover"}) EXPECT_FALSE(meaning_kind_of(word)) << word;
    // A symbol written squared says its square.
    const auto squared = meaning_kind_at(tokenize_text("with σ² = 4"), 1);
    ASSERT_TRUE(squared);
    EXPECT_EQ(squared->kind, MeaningKind::Transform);
    EXPECT_EQ(squared->said, "σ²");
}

TEST(WordKinds, StemsMeetAcrossForms) {
    EXPECT_EQ(stem_word("fails"), stem_word("failing"));
    EXPECT_EQ(stem_word("failed"), stem_word("fail"));
    EXPECT_EQ(stem_word("penalties"), stem_word("penalty"));
    EXPECT_NE(stem_word("cost"), stem_word("coast"));
    EXPECT_EQ(stem_word(""), "");
    EXPECT_TRUE(is_share_word("chances"));
    EXPECT_TRUE(is_share_word("proportion"));
    EXPECT_FALSE(is_share_word("factor"));
}

}  // namespace
