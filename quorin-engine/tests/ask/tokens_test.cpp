/*
 * Pins down how question text is cut into tokens, and how words, asked phrases and value contexts
 * are then read from it. The table-driven suites share one shape: a case struct, a PrintTo that
 * names the case from its input, a fixture, and one body that runs each row. Token expectations go
 * through describe, which flattens a token list into one string, so a wrong kind, spacing or
 * spelling shows up in a single comparison. Later tests feed tokenize_text's result to the phrase
 * and context readers, while the vocabulary and word-set tests mostly work on plain strings and
 * sets.
 */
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
        // The kind's numeric value is the index here, so the string must keep the order of the
        // TokenKind enumerators. Reordering them would change the letters without a compile error.
        s += "WNGS"[static_cast<int>(t.kind)];
        // The first token of a text counts as spaced although nothing stands before it: "5-3"
        // gives "N::5 S:_- N:_3", where only the minus and the 3 touch their left neighbour.
        s += t.spaced ? "::" : ":_";
        s += t.raw;
    }
    return s;
}

struct TokCase {
    const char* text;
    const char* expected;
};

// GoogleTest finds this overload through the namespace of TokCase, so it has to stay beside the
// struct. Without it the raw bytes of the struct would be printed, pointers included, and these
// can differ from run to run. "(5)" becomes "_285_29".
void PrintTo(const TokCase& c, std::ostream* os) { ask_test::print_case_name(c.text, os); }

class Tokenize : public ::testing::TestWithParam<TokCase> {};

TEST_P(Tokenize, Cuts) { EXPECT_EQ(describe(tokenize_text(GetParam().text)), GetParam().expected) << GetParam().text; }

// A minus joins the number after a symbol or at the start ("x=-2" gives "N:_-2") but stands alone
// after a word or number ("x-2", "3-4"). An exponent is taken only when no letter follows it:
// "1.5e3x" is cut into 1.5 and "e3x". A bracketed list becomes one group, rewritten with ", "
// between items; a lone "(5)", a list with a word in it, or an unclosed "[1, 2" falls back to
// single tokens. Typographic signs are replaced first, so U+2264 yields two symbols, "<" and an
// unspaced "=".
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
    // The bracketed list counts as one token, which makes five. The assertion also guards the
    // fixed indices below.
    ASSERT_EQ(ts.size(), 5u);
    EXPECT_EQ(ts[0].text, "\u03c3");
    EXPECT_EQ(ts[1].value, -5.0);
    EXPECT_EQ(ts[2].value, 200000.0);
    // A word carries NaN as its value, and NaN compares unequal even to itself, hence isnan.
    EXPECT_TRUE(std::isnan(ts[0].value));
    EXPECT_EQ(ts[3].raw, "[A, B]");
    EXPECT_EQ(ts[3].text, "[a, b]");
    EXPECT_EQ(ts[4].text, "stra\u00dfe");
    // the full lower-case mapping, which may change the length
    EXPECT_EQ(tokenize_text("\u0130x")[0].text, "i\u0307x");
}

// The index counts tokens, not characters: in "x=-2" the tokens are "x", "=" and "-2", so the
// number sits at index 2.
struct ValueCase {
    const char* text;
    std::size_t index;
    double value;  // NaN: not a number
};

void PrintTo(const ValueCase& c, std::ostream* os) { ask_test::print_case_name(c.text, os); }

class TokenValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TokenValue, Reads) {
    auto ts = tokenize_text(GetParam().text);
    // Must stop the test on failure, since the next line would otherwise read past the end of the
    // vector.
    ASSERT_LT(GetParam().index, ts.size());
    double v = ts[GetParam().index].value;
    // An expected NaN needs its own branch, because EXPECT_EQ fails for two NaNs.
    if (std::isnan(GetParam().value))
        EXPECT_TRUE(std::isnan(v)) << v;
    else
        EXPECT_EQ(v, GetParam().value);
}

// Overflow is not the same as "no number": "1e400" must read as HUGE_VAL, while a word or a whole
// group reads as NaN.
INSTANTIATE_TEST_SUITE_P(Cases, TokenValue,
                         ::testing::Values(ValueCase{"\u22123", 0, -3.0}, ValueCase{"x=-2", 2, -2.0},
                                           ValueCase{"+.5", 0, 0.5}, ValueCase{"2e5", 0, 200000.0},
                                           ValueCase{"1E-2", 0, 0.01}, ValueCase{"1e400", 0, HUGE_VAL},
                                           ValueCase{"x", 0, NAN}, ValueCase{"(1, 2)", 0, NAN}));

// These cases carry a separate name because their texts run to a thousand characters or more and
// print_case_name shows just the first 48 bytes.
struct CapCase {
    const char* name;
    std::string text;
    std::size_t count;
    std::string last_raw;
};

void PrintTo(const CapCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class TokenizeCaps : public ::testing::TestWithParam<CapCase> {};

TEST_P(TokenizeCaps, Bound) {
    auto ts = tokenize_text(GetParam().text);
    // The expected counts are at least 1, so passing this assertion also makes back() valid on the
    // next line.
    ASSERT_EQ(ts.size(), GetParam().count);
    EXPECT_EQ(ts.back().raw, GetParam().last_raw);
}

std::string repeated(std::string_view piece, int times) {
    std::string s;
    for (int k = 0; k < times; ++k) s += piece;
    return s;
}

// Two limits meet here: 2,000 characters of text and 400 tokens. In the first case 1,999 letters
// and a blank use up the 2,000, so the "b" never becomes a token. The accented row has the same
// count in nearly twice the bytes. 500 times "x " is only 1,000 characters, so there the token
// limit decides; the Greek row passes both limits and still ends at 400.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizeCaps,
    ::testing::Values(
        // the "b" is the 2,001st character
        CapCase{"2500 characters", repeated("a", 1999) + " b" + repeated("a", 499), 1, repeated("a", 1999)},
        CapCase{"characters, not bytes", repeated("\u00e9", 1999) + " b", 1, repeated("\u00e9", 1999)},
        CapCase{"500 one-letter words", repeated("x ", 500), 400, "x"},
        CapCase{"1000 Greek letters", repeated("\u03b1 ", 1000) + "zz", 400, "\u03b1"}));

struct FoldCase {
    const char* word;
    const char* folded;
};

void PrintTo(const FoldCase& c, std::ostream* os) { ask_test::print_case_name(c.word, os); }

class FoldWord : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldWord, Folds) { EXPECT_EQ(fold_word(GetParam().word), GetParam().folded); }

// A single Greek letter folds to its name, two in a row stay as they are. A final "s" is dropped
// except from three-letter words ("gas", "its") and after "s", "i" or "u" ("class", "analysis",
// "status"). "ies" turns into "y" in longer words, but "ties" and "pies" lose just the "s". The
// result need not be a real word, as "baye" shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoldWord,
    ::testing::Values(FoldCase{"\u03c3", "sigma"}, FoldCase{"\u03c3\u03c3", "\u03c3\u03c3"}, FoldCase{"\u00b5", "mu"},
                      FoldCase{"\u0394", "delta"}, FoldCase{"\u03c0", "pi"}, FoldCase{"times", "times"},
                      FoldCase{"cases", "case"}, FoldCase{"gas", "gas"}, FoldCase{"studies", "study"},
                      FoldCase{"ties", "tie"}, FoldCase{"probabilities", "probability"}, FoldCase{"priors", "prior"},
                      FoldCase{"odds", "odd"}, FoldCase{"pies", "pie"}, FoldCase{"bayes", "baye"},
                      FoldCase{"class", "class"}, FoldCase{"analysis", "analysis"}, FoldCase{"status", "status"},
                      FoldCase{"its", "its"}, FoldCase{"\u03b1\u03b2\u03b3s", "\u03b1\u03b2\u03b3"}));

struct WordsCase {
    const char* text;
    std::vector<std::string> words;
};

void PrintTo(const WordsCase& c, std::ostream* os) { ask_test::print_case_name(c.text, os); }

class TextWords : public ::testing::TestWithParam<WordsCase> {};

// Vectors are compared, so order counts: a hyphenated word comes first, then its pieces from left
// to right.
TEST_P(TextWords, ContentWords) { EXPECT_EQ(text_words(GetParam().text), GetParam().words); }

INSTANTIATE_TEST_SUITE_P(Cases, TextWords,
                         ::testing::Values(WordsCase{"What is the mean?", {"mean"}}, WordsCase{"the", {}},
                                           // "whats" is a stop word
                                           WordsCase{"what\u2019s", {}}, WordsCase{"what's", {}}, WordsCase{"", {}},
                                           WordsCase{" \t\n ", {}},
                                           WordsCase{"Posterior-predictive checks",
                                                     {"posterior-predictive", "posterior", "predictive", "check"}},
                                           // a stop-word piece of a hyphenated word is dropped, the whole word kept
                                           WordsCase{"out-of-sample", {"out-of-sample", "sample"}},
                                           // a word whose folded form is a stop word is dropped; a piece is tested
                                           // before it is folded
                                           WordsCase{"values of mean-values", {"mean-value", "mean", "value"}}));

TEST(WordPieces, CutAtHyphens) {
    using V = std::vector<std::string>;
    // Unlike text_words, word_pieces keeps stop words such as "the" and does not return the
    // hyphenated whole. The apostrophe is removed without cutting the word.
    EXPECT_EQ(word_pieces(tokenize_text("Don't use the counter-clockwise rule")),
              (V{"dont", "use", "the", "counter", "clockwise", "rule"}));
}

TEST(Vocabulary, ContentWords) {
    EXPECT_FALSE(is_content_word("data"));
    EXPECT_FALSE(is_content_word("set"));
    EXPECT_FALSE(is_content_word("measurement"));
    EXPECT_TRUE(is_content_word("mean"));
    EXPECT_FALSE(is_content_word("mu"));
    WordSet s;
    // "mu" enters the set although is_content_word has just refused it, so the two functions do
    // not filter alike; "the" and "samples" are left out.
    add_content_word(s, "mu");
    add_content_word(s, "the");
    add_content_word(s, "samples");
    EXPECT_EQ(s, WordSet{"mu"});

    auto cw = content_words_of_text("the posterior-mean of each group");
    ASSERT_EQ(cw.size(), 2u);
    EXPECT_EQ(cw[0].word, "posterior");
    EXPECT_EQ(cw[1].word, "mean");
    // Each piece remembers the hyphenated word it was cut from, which lets a caller tell it from
    // the same word standing alone.
    EXPECT_EQ(cw[1].whole, "posterior-mean");
    EXPECT_TRUE(content_words_of_text("1 + [2] = 3").empty());
    EXPECT_TRUE(content_words_of_text("it's").empty());

    std::vector<std::string> words{"value", "alpha", "mu"};
    std::size_t pos = 0;
    // Nothing is left to return: "alpha" is ruled out by the set passed in, "value" and "mu" by
    // the vocabulary.
    EXPECT_EQ(next_content_word(words, pos, WordSet{"alpha"}), std::nullopt);
    words = {"value", "variance"};
    pos = 0;
    EXPECT_EQ(next_content_word(words, pos, WordSet{}), "variance");
    words = {"the", "mu", "sample", "pi"};
    pos = 0;
    // The calls share pos, which moves past the word returned: the first skips "the" and gives
    // "mu", the second skips "sample" and gives "pi", the third finds the list used up.
    EXPECT_EQ(next_kept_word(words, pos), "mu");
    EXPECT_EQ(next_kept_word(words, pos), "pi");
    EXPECT_EQ(next_kept_word(words, pos), std::nullopt);

    // The word is compared first and the whole only on a tie, where a missing whole sorts before a
    // present one.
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
    // Position 0 can mean a verb at the start or no verb found, so the token itself is tested
    // again. The empty check comes first because ts[v] would be invalid without tokens.
    bool verb = !ts.empty() && ts[v].kind == TokenKind::Word && is_question_verb(ts[v].text);
    auto q = read_quantity_phrase(ts, verb ? v + 1 : 0, e);
    EXPECT_EQ(q.head, c.head) << c.question;
    EXPECT_EQ(q.of_words, c.of_words) << c.question;
    EXPECT_EQ(asked_phrase(ts), c.asked) << c.question;
}

// The head stops at eight words: after the skipped "a", "b" to "i" fill it, and "j" keeps the
// reader from reaching "of", so of_words stays empty. The words after "of" stop at six, "k" to
// "p". A number also ends the head, as in "mean 5 of x". Where no question verb is found, the head
// may hold words while asked_phrase still returns nothing, as for "given the mean".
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
    // Position 4 is the token "2". The nearest word before it comes first with weight 1.0, the
    // next one gets 0.8, and "variance", which belongs to the later value, adds nothing.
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
    // Only words in the set count, and "mean" counts once, with its first weight 1.0 and not the
    // later 1.5. The weight 0.1 of "prior" is raised to 0.5, so the score is 2.0 + 0.4 = 2.4.
    EXPECT_FLOAT_EQ(context_score(words, set, w), 2.0f * 1.0f + 0.5f * 0.8f);
    EXPECT_EQ(context_score(words, WordSet{}, w), 0.0f);
    // A word without an entry weighs 1, which gives 1.0 + 0.8.
    EXPECT_FLOAT_EQ(context_score(words, set, WordWeights{}), 1.8f);
}

TEST(WordSets, Operations) {
    using V = std::vector<std::string>;
    EXPECT_EQ(name_words("two-sided"), (V{"two", "sided"}));
    EXPECT_EQ(name_words("Upper_Tail"), (V{"upper", "tail"}));
    // The words of a name must stand next to each other and in order; the reversed pair below
    // finds nothing.
    EXPECT_EQ(find_name_in_words(V{"two sided", "less"}, V{"the", "two", "sided", "test"}), "two sided");
    EXPECT_EQ(find_name_in_words(V{"two sided"}, V{"sided", "two"}), std::nullopt);
    // An empty name is passed over instead of matching at once. The match is made on folded words,
    // but the name is returned as it was given.
    EXPECT_EQ(find_name_in_words(V{"", "upper tails"}, V{"upper", "tail"}), "upper tails");
    EXPECT_EQ(split_folded_words("a--b", '-'), (V{"a", "", "b"}));
    WordSet s;
    extend_split_folded(s, "alpha_priors", '_');
    EXPECT_EQ(s, (WordSet{"alpha", "prior"}));
    EXPECT_EQ(shared_word_count(WordSet{"a", "b"}, WordSet{}), 0u);
    EXPECT_EQ(shared_word_count(WordSet{"a", "b", "c"}, WordSet{"b", "c", "d"}), 2u);
    // "y" is already known and "how" is dropped although the second set lacks it, so only "x" is
    // new.
    auto nw = new_words(WordSet{"how", "x", "y"}, WordSet{"y"});
    EXPECT_EQ(nw, V{"x"});
}

}  // namespace
