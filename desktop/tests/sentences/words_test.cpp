/*
 * Checks the path from a typed sentence to its clauses and symbols, mostly with tables of inputs
 * and expected texts. sentence_words cuts a sentence into words, cut_clauses groups those words,
 * and symbol_like_words picks names such as R1 out of the clauses, so the later tests rest on the
 * splitting the first table pins down. Two conversions, JSON to text and text to code points, are
 * checked on their own at the end.
 */
#include "sentences/words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/textspan.hpp"

namespace kalvor {
namespace {

std::vector<std::string> written(const std::vector<SentenceWord>& words) {
    std::vector<std::string> out;
    for (const SentenceWord& w : words) out.push_back(w.written);
    return out;
}

using Texts = std::vector<std::string>;

TEST(SentenceWords, CleaningAndSplitting) {
    struct Case {
        const char* sentence;
        Texts words;
    };
    // A comma joins digits only before groups of exactly three: 1,000 becomes 1000, while 1,5 and
    // 10,0000 fall into three words. An x between two numbers is a word of its own, yet 3x4b and
    // 3x4x5 stay whole. Letters after a number split off, as 1e5kg gives 1e5 and kg, but 4G2 is
    // kept.
    const Case cases[] = {
        {"Set R1 to 120ohm", {"Set", "R1", "to", "120", "ohm"}},
        {"resize to 1600x1000", {"resize", "to", "1600", "x", "1000"}},
        {"resize to 1600\u00d71000", {"resize", "to", "1600", "x", "1000"}},
        {"1600X1000", {"1600", "x", "1000"}},
        {"x4 3x4b 3x4x5", {"x4", "3x4b", "3x4x5"}},
        // Not a dimension, but a number with letters after it.
        {"4x 4G", {"4", "x", "4", "G"}},
        {"1,000", {"1000"}},
        {"1,000,000 and 12,345.5", {"1000000", "and", "12345.5"}},
        {"1,5", {"1", ",", "5"}},
        {"10,0000", {"10", ",", "0000"}},
        {",000", {",", "000"}},
        {"Dark mode.", {"Dark", "mode"}},
        {".", {}},
        {"'hello'", {"hello"}},
        {"''", {}},
        {"2.5kg 10% 5\u00b0C 3k\u03a9 4.7\u00b5F",
         {"2.5", "kg", "10", "%", "5", "\u00b0C", "3", "k\u03a9", "4.7", "\u00b5F"}},
        {"1/2 4G2 -x 1e5kg 2e", {"1/2", "4G2", "-x", "1e5", "kg", "2", "e"}},
        {"5.kg", {"5.kg"}},  // "5." is no plain number
        {"what?(now)", {"what", "?", "(", "now", ")"}},
        {"a=b!", {"a", "=", "b", "!"}},
        {"\u201cquoted\u201d it\u2019s", {"\"quoted\"", "it's"}},
        {"one\u2013two\u2014three", {"one", "two", "three"}},
        {"\u00a0 tabs\tand\u3000spaces \u2003", {"tabs", "and", "spaces"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(sentence_words(quorin::trim_unicode_white_space(c.sentence))), c.words) << c.sentence;
}

TEST(SentenceWords, LowerFormsUseFullUnicodeCase) {
    const std::vector<SentenceWord> words = sentence_words("R1 \u00c9T\u00c9 K\u03a9 STRASSE");
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].lower, "r1");
    EXPECT_EQ(words[1].lower, "\u00e9t\u00e9");
    EXPECT_EQ(words[2].lower, "k\u03c9");
    EXPECT_EQ(words[3].lower, "strasse");
    // The sign between dimensions is normalised in the written form too, so a typed capital X is
    // gone from both.
    const std::vector<SentenceWord> dims = sentence_words("3X4");
    EXPECT_EQ(dims[1].lower, "x");
    EXPECT_EQ(dims[1].written, "x");
}

TEST(SentenceWords, Clauses) {
    struct Case {
        const char* sentence;
        std::vector<Texts> clauses;
    };
    // Joining words and punctuation vanish, and empty clauses with them, so ", and ; then quit"
    // leaves one clause. A lone "after" does not cut; "after that" does.
    const Case cases[] = {
        {"open credible intervals and then compute", {{"open", "credible", "intervals"}, {"compute"}}},
        {"compute, after that take a screenshot", {{"compute"}, {"take", "a", "screenshot"}}},
        {"compute after the reset", {{"compute", "after", "the", "reset"}}},
        {"after that", {}},
        {", and ; then quit", {{"quit"}}},
        {"what is it?", {{"what", "is", "it"}}},
        {"dark and light", {{"dark"}, {"light"}}},
        {"1,5", {{"1"}, {"5"}}},
        {"a; b then c", {{"a"}, {"b"}, {"c"}}},
    };
    for (const Case& c : cases) {
        std::vector<Texts> got;
        for (const Clause& clause : cut_clauses(sentence_words(c.sentence))) got.push_back(written(clause));
        EXPECT_EQ(got, c.clauses) << c.sentence;
    }
}

TEST(SentenceWords, SymbolLike) {
    struct Case {
        const char* word;
        bool symbol;
    };
    // Capitals alone are not enough: VCC and AB pass, KM and GHZ do not.
    const Case cases[] = {
        {"R1", true},    {"VCC", true},    {"x_2", true},    {"mu0", true},  {"x", false},   {"Rc", false},
        {"kohm", false}, {"prior", false}, {"alpha", false}, {"MHz", false}, {"KM", false},  {"A1b2c3d", false},
        {"2R", false},   {"R-1", false},   {"AB", true},     {"mA", false},  {"kHz", false}, {"GHZ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_symbol_like(sentence_word(c.word)), c.symbol) << c.word;

    const std::vector<Clause> clauses = cut_clauses(sentence_words("open posterior and set mu0 to 2 and R1 VCC"));
    EXPECT_EQ(symbol_like_words(clauses, 0), (Texts{"mu0", "R1", "VCC"}));
    // The clause at the given index is itself left out: 0 above finds the symbols of clauses 1 and
    // 2, while 2, the last, finds nothing although it holds R1 and VCC.
    EXPECT_EQ(symbol_like_words(clauses, 2), Texts{});
    EXPECT_EQ(symbol_like_words(cut_clauses(sentence_words("open x and set alpha to 2")), 0), Texts{});
}

TEST(SentenceTextConversions, JsonText) {
    const auto text_of = [](std::string_view json) { return json_text(quorin::json_parse(json).value); };
    EXPECT_EQ(text_of("null"), "");
    EXPECT_EQ(text_of("\"\""), "");
    EXPECT_EQ(text_of("\"a \\\"b\\\"\""), "a \"b\"");
    // Numbers keep their source spelling, trailing zero included; arrays and objects lose only
    // white space, and their keys stay in order.
    EXPECT_EQ(text_of("2.50"), "2.50");
    EXPECT_EQ(text_of("-1e5"), "-1e5");
    EXPECT_EQ(text_of("true"), "true");
    EXPECT_EQ(text_of("[1, \"a\"]"), "[1,\"a\"]");
    EXPECT_EQ(text_of("{ \"b\": 1, \"a\": [ ] }"), "{\"b\":1,\"a\":[]}");
    EXPECT_EQ(json_text(nullptr), "");
}

TEST(SentenceTextConversions, TextChars) {
    EXPECT_EQ(text_chars(""), std::vector<char32_t>{});
    // One element per code point, not per UTF-8 byte: this letter takes two bytes, the emoji below
    // four.
    EXPECT_EQ(text_chars("\u00e9"), std::vector<char32_t>{0xE9});
    EXPECT_EQ(text_chars("a\U0001F600"), (std::vector<char32_t>{'a', 0x1F600}));
}

}  // namespace
}  // namespace kalvor
