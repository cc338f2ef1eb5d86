#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ask/lists.hpp"
#include "ask/test_util.hpp"
#include "ask/tokens.hpp"
#include "ask/words.hpp"
#include "base/utf8.hpp"

using namespace quorin;

namespace {

// Tokens written as "K:raw" with K one of W N G S, and '_' before raw when not spaced.
std::string describe(const std::vector<Token>& ts) {
    std::string s;
    for (const auto& t : ts) {
        if (!s.empty()) s += " ";
        s += "WNGS"[static_cast<int>(t.kind)];
        s += t.spaced ? "::" : ":_";
        s += t.raw;
    }
    return s;
}

struct TokCase {
    const char* text;
    const char* expected;
};

void PrintTo(const TokCase& c, std::ostream* os) { ask_test::print_case_name(c.text, os); }

class Tokenize : public ::testing::TestWithParam<TokCase> {};

TEST_P(Tokenize, Cuts) { EXPECT_EQ(describe(tokenize_text(GetParam().text)), GetParam().expected) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(
    Cases, Tokenize,
    ::testing::Values(
        TokCase{"", ""}, TokCase{" \t\n\u3000 ", ""}, TokCase{"x-2", "W::x S:_- N:_2"},
        TokCase{"3-4", "N::3 S:_- N:_4"}, TokCase{"(1,2, 3)", "G::(1, 2, 3)"}, TokCase{"(5)", "S::( N:_5 S:_)"},
        TokCase{"(a, b)", "S::( W:_a S:_, W::b S:_)"}, TokCase{"1.5e3x", "N::1.5 W:_e3x"},
        TokCase{"posterior-predictive don't", "W::posterior-predictive W::don't"},
        TokCase{"p \u2264 0.05", "W::p S::< S:_= N::0.05"}, TokCase{"2\u22123", "N::2 S:_- N:_3"},
        TokCase{"\u22123", "N::-3"}, TokCase{"a\u2212b", "W::a-b"}, TokCase{"[1, 2; 3, 4]", "G::[1, 2; 3, 4]"},
        TokCase{"[1, 2", "S::[ N:_1 S:_, N::2"}, TokCase{"(0.2, 0.8)", "G::(0.2, 0.8)"},
        TokCase{"(1e-3,2)", "G::(1e-3, 2)"}, TokCase{"(1, x)", "S::( N:_1 S:_, W::x S:_)"}, TokCase{"2e", "N::2 W:_e"},
        TokCase{"2e5", "N::2e5"}, TokCase{"5-3", "N::5 S:_- N:_3"}, TokCase{"(-3", "S::( N:_-3"},
        TokCase{"x=-2, .5 and +.5", "W::x S:_= N:_-2 S:_, N::.5 W::and N::+.5"}, TokCase{"5. end", "N::5 S:_. W::end"},
        TokCase{"a\u00d7b \u2018q\u2019", "W::a S:_* W:_b S::' W:_q S:_'"}, TokCase{"x\u00b2 _id", "W::x\u00b2 W::_id"},
        TokCase{"[[1, 2], [3]]", "G::[[1, 2], [3]]"}, TokCase{"1e5e", "N::1 W:_e5e"},
        TokCase{"a\u00a0b", "W::a W::b"}));

TEST(Tokenize, NumberValuesAndLowerCase) {
    auto ts = tokenize_text("Σ \u2212.5e1 2e5 [A, B] Stra\u00dfe");
    ASSERT_EQ(ts.size(), 5u);
    EXPECT_EQ(ts[0].text, "\u03c3");
    EXPECT_EQ(ts[1].value, -5.0);
    EXPECT_EQ(ts[2].value, 200000.0);
    EXPECT_TRUE(std::isnan(ts[0].value));
    EXPECT_EQ(ts[3].raw, "[A, B]");
    EXPECT_EQ(ts[3].text, "[a, b]");
    EXPECT_EQ(ts[4].text, "stra\u00dfe");
    // the full lower-case mapping, which may change the length
    EXPECT_EQ(tokenize_text("\u0130x")[0].text, "i\u0307x");
}

TEST(Tokenize, Caps) {
    std::string long_text(2500, 'a');
    long_text[1999] = ' ';
    long_text[2000] = 'b';  // beyond the 2,000th character
    auto ts = tokenize_text(long_text);
    ASSERT_EQ(ts.size(), 1u);
    EXPECT_EQ(ts[0].raw, std::string(1999, 'a'));

    std::string many;
    for (int k = 0; k < 500; ++k) many += "x ";
    EXPECT_EQ(tokenize_text(many).size(), 400u);

    // characters, not bytes: 1,000 Greek letters then more
    std::string greek;
    for (int k = 0; k < 1000; ++k) greek += "\u03b1 ";
    greek += "zz";
    auto g = tokenize_text(greek);
    EXPECT_EQ(g.size(), 400u);
    EXPECT_EQ(utf8_char_count(greek), 2002u);
}

struct FoldCase {
    const char* word;
    const char* folded;
};

void PrintTo(const FoldCase& c, std::ostream* os) { ask_test::print_case_name(c.word, os); }

class FoldWord : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldWord, Folds) { EXPECT_EQ(fold_word(GetParam().word), GetParam().folded); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FoldWord,
    ::testing::Values(FoldCase{"\u03c3", "sigma"}, FoldCase{"\u03c3\u03c3", "\u03c3\u03c3"}, FoldCase{"\u00b5", "mu"},
                      FoldCase{"\u0394", "delta"}, FoldCase{"\u03c0", "pi"}, FoldCase{"times", "times"},
                      FoldCase{"cases", "case"}, FoldCase{"gas", "gas"}, FoldCase{"studies", "study"},
                      FoldCase{"ties", "tie"}, FoldCase{"probabilities", "probability"}, FoldCase{"priors", "prior"},
                      FoldCase{"odds", "odd"}, FoldCase{"pies", "pie"}, FoldCase{"bayes", "baye"},
                      FoldCase{"class", "class"}, FoldCase{"analysis", "analysis"}, FoldCase{"status", "status"},
                      FoldCase{"its", "its"}, FoldCase{"\u03b1\u03b2\u03b3s", "\u03b1\u03b2\u03b3"}));

TEST(TextWords, ContentWords) {
    using V = std::vector<std::string>;
    EXPECT_EQ(text_words("What is the mean?"), V{"mean"});
    EXPECT_EQ(text_words("the"), V{});
    EXPECT_EQ(text_words("what's"), V{});
    EXPECT_EQ(text_words(""), V{});
    EXPECT_EQ(text_words("Posterior-predictive checks"),
              (V{"posterior-predictive", "posterior", "predictive", "check"}));
    // a stop-word piece of a hyphenated word is dropped, the whole word kept
    EXPECT_EQ(text_words("out-of-sample"), (V{"out-of-sample", "sample"}));
}

TEST(WordPieces, CutAtHyphens) {
    using V = std::vector<std::string>;
    EXPECT_EQ(word_pieces(tokenize_text("Don't use the counter-clockwise rule")),
              (V{"dont", "use", "the", "counter", "clockwise", "rule"}));
}

TEST(Lists, ParseListText) {
    auto pl = [](const char* s) {
        auto v = parse_list_text(s);
        return v ? json_write(*v) : std::string("none");
    };
    EXPECT_EQ(pl("(0.2, 0.8)"), "[0.2,0.8]");
    EXPECT_EQ(pl("[0.2, 0.8]"), "[0.2,0.8]");
    EXPECT_EQ(pl("(5)"), "[5]");
    EXPECT_EQ(pl("[[[1]]]"), "[[[1]]]");
    EXPECT_EQ(pl("[[[[1]]]]"), "none");
    EXPECT_EQ(pl("[1, 2.5, -3e2]"), "[1,2.5,-3e2]");
    EXPECT_EQ(pl("[1 , 2,]"), "[1,2]");
    EXPECT_EQ(pl("[[1, 2], [3, 4]]"), "[[1,2],[3,4]]");
    EXPECT_EQ(pl("[1, two]"), "none");
    EXPECT_EQ(pl("[1; 2]"), "none");
    EXPECT_EQ(pl("[+1, .5]"), "[1.0,0.5]");
    EXPECT_EQ(pl("[]"), "[]");
    EXPECT_EQ(pl("[1, \"a\"]"), "none");
    EXPECT_EQ(pl("1, 2"), "none");
    std::string big = "[";
    for (int k = 0; k < 2001; ++k) big += k ? ",1" : "1";
    big += "]";
    EXPECT_EQ(pl(big.c_str()), "none");
    big = "[" + big.substr(3);
    EXPECT_NE(pl(big.c_str()), "none");
}

TEST(Lists, Agree) {
    auto n = [](const char* t) { return JsonValue::number_text(t); };
    EXPECT_TRUE(number_lists_agree(n("1.0"), n("1.0000000001")));
    EXPECT_FALSE(number_lists_agree(n("1.0"), n("1.00001")));
    EXPECT_FALSE(number_lists_agree(*parse_list_text("[1, 2]"), *parse_list_text("[1, 2, 3]")));
    EXPECT_TRUE(number_lists_agree(*parse_list_text("[[1, 2]]"), *parse_list_text("([1.0, 2e0])")));
    EXPECT_FALSE(number_lists_agree(JsonValue::string("1"), n("1")));
    EXPECT_FALSE(number_lists_agree(n("1e400"), n("1e400")));
}

TEST(Vocabulary, ContentWords) {
    EXPECT_FALSE(is_content_word("data"));
    EXPECT_FALSE(is_content_word("set"));
    EXPECT_FALSE(is_content_word("measurement"));
    EXPECT_TRUE(is_content_word("mean"));
    EXPECT_FALSE(is_content_word("mu"));
    WordSet s;
    add_content_word(s, "mu");
    add_content_word(s, "the");
    add_content_word(s, "samples");
    EXPECT_EQ(s, WordSet{"mu"});

    auto cw = content_words_of_text("the posterior-mean of each group");
    ASSERT_EQ(cw.size(), 2u);
    EXPECT_EQ(cw[0].word, "posterior");
    EXPECT_EQ(cw[1].word, "mean");
    EXPECT_EQ(cw[1].whole, "posterior-mean");
    EXPECT_TRUE(content_words_of_text("1 + [2] = 3").empty());
    EXPECT_TRUE(content_words_of_text("it's").empty());

    std::vector<std::string> words{"value", "alpha", "mu"};
    std::size_t pos = 0;
    EXPECT_EQ(next_content_word(words, pos, WordSet{"alpha"}), std::nullopt);
    words = {"value", "variance"};
    pos = 0;
    EXPECT_EQ(next_content_word(words, pos, WordSet{}), "variance");
    words = {"the", "mu", "sample", "pi"};
    pos = 0;
    EXPECT_EQ(next_kept_word(words, pos), "mu");
    EXPECT_EQ(next_kept_word(words, pos), "pi");
    EXPECT_EQ(next_kept_word(words, pos), std::nullopt);

    EXPECT_TRUE((ContentWord{"mean", std::nullopt} < ContentWord{"mean", std::string("a")}));
    EXPECT_TRUE((ContentWord{"mea", std::string("z")} < ContentWord{"mean", std::nullopt}));
}

struct PhraseCase {
    const char* question;
    std::vector<std::string> head;
    std::vector<std::string> of_words;  // of the phrase read after the verb
    std::vector<std::string> asked;
};

void PrintTo(const PhraseCase& c, std::ostream* os) { ask_test::print_case_name(c.question, os); }

class AskedPhrase : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(AskedPhrase, Reads) {
    const auto& c = GetParam();
    auto ts = tokenize_text(c.question);
    auto [v, e] = find_question_verb(ts);
    bool verb = !ts.empty() && ts[v].kind == TokenKind::Word && is_question_verb(ts[v].text);
    auto q = read_quantity_phrase(ts, verb ? v + 1 : 0, e);
    EXPECT_EQ(q.head, c.head) << c.question;
    EXPECT_EQ(q.of_words, c.of_words) << c.question;
    EXPECT_EQ(asked_phrase(ts), c.asked) << c.question;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AskedPhrase,
    ::testing::Values(PhraseCase{"What is the posterior mean of the beta distribution given alpha = 2?",
                                 {"posterior", "mean"},
                                 {"beta", "distribution"},
                                 {"posterior", "mean"}},
                      PhraseCase{"Compute the 95% credible interval for theta",
                                 {"credible", "interval"},
                                 {"theta"},
                                 {"credible", "interval"}},
                      PhraseCase{"How many trials are needed?", {"trials"}, {}, {"trials"}},
                      PhraseCase{"Find the mean; what is the variance?", {"variance"}, {}, {"variance"}},
                      PhraseCase{"Verify the mean is 2", {"verify", "the", "mean"}, {}, {}},
                      PhraseCase{"Posterior mean with alpha 2", {"posterior", "mean"}, {}, {"posterior", "mean"}},
                      PhraseCase{"given the mean", {"given", "the", "mean"}, {}, {}},
                      PhraseCase{"2 more", {"more"}, {}, {}}, PhraseCase{"what is mean 5 of x", {"mean"}, {}, {"mean"}},
                      PhraseCase{"what is a b c d e f g h i j of a k l m n o p q r",
                                 {"b", "c", "d", "e", "f", "g", "h", "i"},
                                 {},
                                 {"b", "c", "d", "e", "f", "g", "h", "i"}},
                      PhraseCase{"what is x of a k l m n o p q", {"x"}, {"k", "l", "m", "n", "o", "p"}, {"x"}}));

TEST(ValueContext, WordsAroundAValue) {
    auto ts = tokenize_text("the prior mean is 2 and the variance is 3");
    auto cw = value_context_words(ts, 4, 0);
    ASSERT_EQ(cw.size(), 2u);
    EXPECT_EQ(cw[0].word, "mean");
    EXPECT_EQ(cw[0].weight, 1.0f);
    EXPECT_EQ(cw[1].word, "prior");
    EXPECT_EQ(cw[1].weight, 0.8f);

    ts = tokenize_text("rate 4 successes out-of trials here");
    cw = value_context_words(ts, 1, 0);
    // before: rate (1.0); after: successe (1.5), out/of pieces dropped (0.5), trial (0.5)
    ASSERT_EQ(cw.size(), 3u);
    EXPECT_EQ(cw[1].word, "successe");  // fold_word only drops the final s
    EXPECT_EQ(cw[1].weight, 1.5f);
    EXPECT_EQ(cw[2].word, "trial");
    EXPECT_EQ(cw[2].weight, 0.5f);

    WordSet set{"mean", "prior"};
    WordWeights w{{"mean", 2.0f}, {"prior", 0.1f}};
    std::vector<ContextWord> words{{"mean", 1.0f}, {"prior", 0.8f}, {"mean", 1.5f}, {"other", 1.0f}};
    EXPECT_FLOAT_EQ(context_score(words, set, w), 2.0f * 1.0f + 0.5f * 0.8f);
    EXPECT_EQ(context_score(words, WordSet{}, w), 0.0f);
    EXPECT_FLOAT_EQ(context_score(words, set, WordWeights{}), 1.8f);
}

TEST(WordSets, Operations) {
    using V = std::vector<std::string>;
    EXPECT_EQ(name_words("two-sided"), (V{"two", "sided"}));
    EXPECT_EQ(name_words("Upper_Tail"), (V{"upper", "tail"}));
    EXPECT_EQ(find_name_in_words(V{"two sided", "less"}, V{"the", "two", "sided", "test"}), "two sided");
    EXPECT_EQ(find_name_in_words(V{"two sided"}, V{"sided", "two"}), std::nullopt);
    EXPECT_EQ(find_name_in_words(V{"", "upper tails"}, V{"upper", "tail"}), "upper tails");
    EXPECT_EQ(split_folded_words("a--b", '-'), (V{"a", "", "b"}));
    WordSet s;
    extend_split_folded(s, "alpha_priors", '_');
    EXPECT_EQ(s, (WordSet{"alpha", "prior"}));
    EXPECT_EQ(shared_word_count(WordSet{"a", "b"}, WordSet{}), 0u);
    EXPECT_EQ(shared_word_count(WordSet{"a", "b", "c"}, WordSet{"b", "c", "d"}), 2u);
    auto nw = new_words(WordSet{"how", "x", "y"}, WordSet{"y"});
    EXPECT_EQ(nw, V{"x"});
}

}  // namespace
