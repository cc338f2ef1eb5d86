/*
 * Checks how numbers are written as text and read back, and how UTF-8 text is trimmed, split,
 * decoded and lowercased. Most checks walk a table or list of literals and name the failing entry
 * in the message. The number tables go through the readers first, so a broken reader fails the
 * writing test too. Readers report bad syntax as an empty optional, while a well-formed number out
 * of range still gives a value.
 */
#include "automation/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/textspan.hpp"

namespace kalvor {
namespace {

// Both fields are strings: `value` is parsed into the type under test, so one struct serves float
// and double, and `text` is the exact output expected.
struct PlainCase {
    const char* value;
    const char* text;
};

// From gen/plain_numbers.py (shortest float32 digits found with struct, laid out by Decimal).
constexpr PlainCase kPlainF32[] = {
    {"300", "300"},
    {"-300", "-300"},
    {"1.5", "1.5"},
    {"1600", "1600"},
    {"0.1", "0.1"},
    {"1e-10", "0.0000000001"},
    {"3e38", "300000000000000000000000000000000000000"},
    {"3.4028234663852886e38", "340282350000000000000000000000000000000"},
    {"1.401298464324817e-45", "0.000000000000000000000000000000000000000000001"},
    {"600", "600"},
    {"1.2", "1.2"},
    {"-120.5", "-120.5"},
    {"0.001", "0.001"},
    {"123456789", "123456790"},
    {"16777217", "16777216"},
};

constexpr PlainCase kPlainF64[] = {
    {"1600", "1600"},
    {"0.1", "0.1"},
    {"1e22", "10000000000000000000000"},
    {"1600.5", "1600.5"},
    {"123456789012345678", "123456789012345680"},
    {"2.5e-7", "0.00000025"},
};

// The digits are the fewest that identify the value in its own type, padded with zeros in place of
// an exponent. As a float, 123456789 becomes 123456792; the eight digits 12345679 are enough to
// find it again, so the text is 123456790.
TEST(PlainNumber, ShortestWithoutExponent) {
    for (const PlainCase& c : kPlainF32) {
        const std::optional<float> v = read_float(c.value);
        ASSERT_TRUE(v) << c.value;
        EXPECT_EQ(plain_number(*v), c.text) << c.value;
        // Both sides are optionals, so text that could not be read back fails here as well.
        // 16777217 has no float of its own and is already 16777216 on both sides.
        EXPECT_EQ(read_float(plain_number(*v)), v) << "reads back: " << c.value;
    }
    for (const PlainCase& c : kPlainF64) {
        const std::optional<double> v = read_double(c.value);
        ASSERT_TRUE(v) << c.value;
        EXPECT_EQ(plain_number(*v), c.text) << c.value;
    }
}

TEST(PlainNumber, NotFinite) {
    EXPECT_EQ(plain_number(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(plain_number(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(plain_number(std::numeric_limits<float>::quiet_NaN()), "nan");
    // Compared as text because -0.0f == 0.0f, so a comparison of numbers would miss a lost sign.
    EXPECT_EQ(plain_number(-0.0f), "-0");
}

TEST(ReadFloat, Syntax) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // An empty `{}` means the text must be refused. Whole-text matching is required: a blank at
    // either end or a trailing letter refuses it.
    const Case cases[] = {
        {"1.5", 1.5f},  {"+2", 2.0f},      {"-3", -3.0f},  {"1.", 1.0f},    {".5", 0.5f}, {"1e3", 1000},
        {"1E+3", 1000}, {"2.5e-1", 0.25f}, {"", {}},       {"+", {}},       {".", {}},    {"e5", {}},
        {"1e", {}},     {"1e+", {}},       {" 1", {}},     {"1 ", {}},      {"0x10", {}}, {"1,5", {}},
        {"--1", {}},    {"+-1", {}},       {"nan(1)", {}}, {"infinit", {}}, {"1.5s", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_float(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReadFloat, SpecialValuesAndRange) {
    for (const char* text : {"inf", "INF", "Infinity", "+inf"}) {
        const std::optional<float> v = read_float(text);
        ASSERT_TRUE(v) << text;
        EXPECT_TRUE(std::isinf(*v) && *v > 0) << text;
    }
    ASSERT_TRUE(read_float("-inf"));
    EXPECT_TRUE(std::isinf(*read_float("-inf")) && *read_float("-inf") < 0);
    ASSERT_TRUE(read_float("NaN"));
    // NaN is unequal even to itself, so EXPECT_EQ cannot be used here.
    EXPECT_TRUE(std::isnan(*read_float("NaN")));
    // Beyond the range of the type: infinite when huge, zero when tiny, as decimal readers do.
    EXPECT_EQ(read_float("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(read_float("-1e39"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(read_float("1e-60"), 0.0f);
    EXPECT_EQ(read_float("0.000001e-60"), 0.0f);
    // The exponent alone overflows an int, yet the result must still be infinity, not a refusal or
    // a wrapped exponent.
    EXPECT_EQ(read_float("123456e99999999999999999999"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(read_double("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read_double("1e-400"), 0.0);
}

TEST(ReadUnsigned, DigitsWithOptionalPlus) {
    EXPECT_EQ(read_unsigned("0"), 0u);
    EXPECT_EQ(read_unsigned("+3"), 3u);
    EXPECT_EQ(read_unsigned("18446744073709551615"), 18446744073709551615u);
    // The long entry is one more than the largest 64-bit value accepted above; it must be refused,
    // not wrapped to 0. The last entry is a digit outside ASCII.
    for (const char* text : {"", "+", "-1", "18446744073709551616", "1.0", " 1", "1 ", "++1", "1e3", "٣"})
        EXPECT_FALSE(read_unsigned(text)) << text;
}

TEST(Text, UnicodeWhiteSpace) {
    // Tab, line breaks, no-break space and ideographic space are all white space.
    EXPECT_EQ(quorin::trim_unicode_white_space("\t\n\v\f\r a b\u00a0\u3000"), "a b");
    EXPECT_EQ(quorin::trim_start_unicode_white_space("\u2003x "), "x ");
    EXPECT_EQ(quorin::trim_end_unicode_white_space(" x\u2028"), " x");
    EXPECT_EQ(quorin::trim_unicode_white_space("   "), "");
    EXPECT_TRUE(has_white("my\u00a0video"));
    EXPECT_FALSE(has_white("my_video"));
    // Runs of white space count as one separator and the ends add no empty words.
    const std::vector<std::string_view> words = collect_split("  one\ttwo\u3000three  ");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], "one");
    EXPECT_EQ(words[1], "two");
    EXPECT_EQ(words[2], "three");
    EXPECT_TRUE(collect_split(" \n ").empty());
}

TEST(Text, CharactersAndCase) {
    EXPECT_EQ(text_chars("é"), std::vector<char32_t>{U'é'});
    EXPECT_EQ(text_chars("a😀"), (std::vector<char32_t>{U'a', U'😀'}));
    // The byte 0xFF never occurs in valid UTF-8; it decodes to one replacement character instead
    // of failing.
    EXPECT_EQ(text_chars("\xff"), std::vector<char32_t>{0xFFFD});
    EXPECT_TRUE(text_chars("").empty());
    EXPECT_EQ(ascii_lower("ÉCOLE Ab"), "École ab");  // only A to Z change
    EXPECT_EQ(unicode_lower("ÉCOLE Ab"), "école ab");
    EXPECT_EQ(unicode_lower("ΣΟΦΙΑ"), "σοφια");
}

}  // namespace
}  // namespace kalvor
