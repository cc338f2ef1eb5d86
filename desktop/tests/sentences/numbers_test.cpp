/*
 * Checks how numbers and units are read from the words of a sentence and written back as text. The
 * first two tests cover the strict test for decimals and the short number format. The others split
 * a sentence into words, read a number phrase or a unit from a given position, and check how many
 * words it took, so that a reader could go on after it. Values are compared exactly, without a
 * tolerance.
 */
#include "sentences/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace kalvor {
namespace {

std::vector<SentenceWord> words_of(std::string_view text) { return sentence_words(text); }

// The text must be a decimal from end to end, with at most one sign. A point needs digits after it
// but not before it, so ".5" passes and "5." fails. An exponent needs digits too, and blanks,
// grouping marks and hexadecimal are refused.
TEST(SentencePlainNumber, AcceptsOnlyFullDecimals) {
    struct Case {
        const char* text;
        bool plain;
    };
    const Case cases[] = {
        {"3", true},     {".5", true},     {"1e5", true},  {"-2.5", true}, {"+3", true},    {"1E-3", true},
        {"0.", false},   {"5.", false},    {"inf", false}, {"nan", false}, {"--5", false},  {"1,000", false},
        {"", false},     {"-", false},     {".", false},   {"1e", false},  {"1e+", false},  {"1.2.3", false},
        {"0x10", false}, {"1_000", false}, {"+-1", false}, {" 1", false},  {"1.5e3", true}, {"-.5", true},
    };
    for (const Case& c : cases) EXPECT_EQ(is_plain_number(c.text), c.plain) << c.text;
}

// Digits before the point are kept even beyond six: -1234567.8 only loses its fraction and becomes
// "-1234568". Exponents start at 1e9 and below 0.0001. That choice is made before rounding, so
// 0.00009999999 gives "1e-4" while 0.0001 stays as it is. 99999.95 gives "99999.9" because the
// nearest double lies just under the halfway point.
TEST(SentenceNumberText, SixSignificantDigits) {
    // Rows from gen/number_texts.py.
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2.0, "2"},
        {0.1 + 0.2, "0.3"},
        {-1234567.8, "-1234568"},
        {1e9, "1e9"},
        {1e-5, "1e-5"},
        {1234.5678, "1234.57"},
        {100.0, "100"},
        {0.000123456, "0.000123456"},
        {123456789.0, "123456789"},
        {1.5e9, "1.5e9"},
        {0.000025, "2.5e-5"},
        {1e-7, "1e-7"},
        {0.0001, "0.0001"},
        {999999999.4, "999999999"},
        {-0.5, "-0.5"},
        {2345.0, "2345"},
        {1.25, "1.25"},
        {1.0 / 3.0, "0.333333"},
        {-2.0 / 3.0 * 1e-3, "-0.000666667"},
        {6.02214076e23, "6.02214e23"},
        {-1.6e-19, "-1.6e-19"},
        {99999.95, "99999.9"},
        {0.00009999999, "1e-4"},
        {1e300 * 10, "1e301"},
    };
    for (const Case& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
    // Both zeros lose their sign, and infinity and NaN are written as "0" too, so the text alone
    // does not tell them from a real zero.
    EXPECT_EQ(number_text(0.0), "0");
    EXPECT_EQ(number_text(-0.0), "0");
    EXPECT_EQ(number_text(1.0 / 0.0), "0");
    EXPECT_EQ(number_text(std::nan("")), "0");
}

// Reading stops at the first word that does not fit and keeps what came before: "one hundred and
// five" gives 100 from two words. "one million two hundred thousand" adds 1000000 and 200 * 1000.
// "half" needs company: "half an" works, and so does "half" at position 1 after "a", but not
// "half" alone.
TEST(SentenceNumberPhrase, ReadsDigitsAndWords) {
    struct Case {
        const char* sentence;
        // Index of the word to start from. One past the last word is allowed and finds no number.
        std::size_t position;
        std::optional<double> value;
        // Digits keep their spelling, as in "1E3", apart from a dropped plus sign; spoken numbers
        // are written out in digits.
        const char* text;
        // Counts the unit's words as well. "10 per cent" takes three, and "10%" takes two because
        // the sign is a word of its own.
        std::size_t words;
        std::optional<std::string> unit;
    };
    const Case cases[] = {
        {"3", 0, 3, "3", 1, {}},
        {"+3", 0, 3, "3", 1, {}},
        {"++3", 0, {}, "", 0, {}},  // a second sign is not a number
        {"-0.5", 0, -0.5, "-0.5", 1, {}},
        {"1E3", 0, 1000, "1E3", 1, {}},
        {"twenty one", 0, 21, "21", 2, {}},
        {"twenty-one", 0, {}, "", 0, {}},
        {"two thousand three hundred forty five", 0, 2345, "2345", 6, {}},
        {"one million two hundred thousand", 0, 1200000, "1200000", 5, {}},
        {"one hundred and five", 0, 100, "100", 2, {}},
        {"a hundred", 0, 100, "100", 2, {}},
        {"a thousand", 0, 1000, "1000", 2, {}},
        {"a million", 0, 1e6, "1000000", 2, {}},
        {"a hundred point five", 0, 100, "100", 2, {}},
        {"hundred", 0, {}, "", 0, {}},
        {"a", 0, {}, "", 0, {}},
        {"one point two five", 0, 1.25, "1.25", 4, {}},
        {"zero point zero five", 0, 0.05, "0.05", 4, {}},
        {"one point", 0, 1, "1", 1, {}},
        {"one point ten", 0, 1, "1", 1, {}},  // ten is no digit
        {"point five", 0, {}, "", 0, {}},
        {"one half", 0, 0.5, "0.5", 2, {}},
        {"a half", 1, 0.5, "0.5", 1, {}},
        {"half an", 0, 0.5, "0.5", 2, {}},
        {"half", 0, {}, "", 0, {}},
        {"two half", 0, 2, "2", 1, {}},
        {"ten kohm", 0, 10, "10", 2, "kohm"},
        {"10 per cent", 0, 10, "10", 3, "%"},
        {"10%", 0, 10, "10", 2, "%"},
        {"4.7 k ohms", 0, 4.7, "4.7", 3, "kohm"},
        {"set it to five", 3, 5, "5", 1, {}},
        {"five", 1, {}, "", 0, {}},
        {"thousand five", 0, {}, "", 0, {}},
        {"zero", 0, 0, "0", 1, {}},
    };
    for (const Case& c : cases) {
        const std::vector<SentenceWord> words = words_of(c.sentence);
        const std::optional<NumberPhrase> phrase = read_number_phrase(words, c.position);
        // Stops the test at the first mismatch, since the lines below read both the phrase and the
        // expected value.
        ASSERT_EQ(phrase.has_value(), c.value.has_value()) << c.sentence;
        if (!phrase) continue;
        EXPECT_EQ(phrase->value, *c.value) << c.sentence;
        EXPECT_EQ(phrase->text, c.text) << c.sentence;
        EXPECT_EQ(phrase->words, c.words) << c.sentence;
        EXPECT_EQ(phrase->unit, c.unit) << c.sentence;
    }
}

TEST(SentenceNumberPhrase, WordsThatAreNoNumbers) {
    // The sentence reader drops a final point and grouping commas, so these come only as words.
    for (const char* word : {"5.", "1,000", "1.2.3", "inf", "--5"}) {
        // Builds the word directly, past the splitting that would otherwise alter it.
        const std::vector<SentenceWord> words{sentence_word(word)};
        EXPECT_FALSE(read_number_phrase(words, 0)) << word;
    }
}

// Size is no reason to refuse a plain number. Too large a value comes back as infinity, so a
// caller that needs a finite number must test for it.
TEST(SentenceNumberPhrase, HugeAndTinyPlainNumbers) {
    const std::vector<SentenceWord> big = words_of("1e999");
    ASSERT_TRUE(read_number_phrase(big, 0));
    EXPECT_TRUE(std::isinf(read_number_phrase(big, 0)->value));
    const std::vector<SentenceWord> tiny = words_of("-1e-999");
    ASSERT_TRUE(read_number_phrase(tiny, 0));
    // Holds for a negative zero as well, because the two zeros compare equal.
    EXPECT_EQ(read_number_phrase(tiny, 0)->value, 0.0);
}

// Case is kept apart where it changes the unit: "M" and "m" are both known, "mohm" is not "Mohm",
// and "MW" is refused though "mW" is known. The prefix may be a word of its own, so "k ohms" takes
// two words. Both the Greek letter and the ohm names end up as "ohm", and the micro sign becomes
// "u".
TEST(SentenceSpokenUnit, NamesAndSpellings) {
    struct Case {
        const char* words;
        std::optional<std::string> unit;
        std::size_t used;
    };
    const Case cases[] = {
        {"kilohms", "kohm", 1},
        {"k ohms", "kohm", 2},
        {"k", "k", 1},
        {"kilo \u03c9", "kohm", 2},
        {"K\u03a9", "kohm", 1},
        {"per cent", "%", 2},
        {"per second", {}, 0},
        {"M\u03a9", "Mohm", 1},
        {"m\u03a9", {}, 0},
        {"M\u03c9", "Mohm", 1},
        {"mohm", "mohm", 1},
        {"Mohm", "Mohm", 1},
        {"M ohm", "Mohm", 2},
        {"M", "M", 1},
        {"m", "m", 1},
        {"A", "A", 1},
        {"a", {}, 0},
        {"nA", "nA", 1},
        {"NA", {}, 0},
        {"mW", "mW", 1},
        {"MW", {}, 0},
        {"KM/H", "KM/H", 1},
        {"kPa", "kPa", 1},
        {"KG", "KG", 1},
        {"\u00b5s", "us", 1},
        {"us", "us", 1},
        {"\u00b0", "deg", 1},
        {"\u00b0C", "\u00b0C", 1},
        {"millivolts", "mV", 1},
        {"microamperes", "uA", 1},
        {"microamperess", {}, 0},  // 13 bytes
        {"MHz", "MHz", 1},
        {"rad/s", "rad/s", 1},
        {"ohms", "ohm", 1},
        {"meters", {}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<SentenceWord> words = words_of(c.words);
        const std::optional<SpokenUnit> unit = spoken_unit(words, 0);
        ASSERT_EQ(unit.has_value(), c.unit.has_value()) << c.words;
        if (!unit) continue;
        EXPECT_EQ(unit->unit, *c.unit) << c.words;
        EXPECT_EQ(unit->words, c.used) << c.words;
    }
    // A position past the last word finds no unit.
    EXPECT_FALSE(spoken_unit(words_of("ohm"), 1));
}

}  // namespace
}  // namespace kalvor
