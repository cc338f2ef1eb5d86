/*
 * Compares two text helpers with tables of inputs and exact expected outputs. quoted_literal must
 * wrap a string in double quotes and escape the characters that would not show plainly in a
 * message. positional_number must print a double without an exponent, in the fewest digits that
 * still read back to it. The two tables are independent and share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "diagnostics.hpp"

namespace {

TEST(QuotedLiteral, Escapes) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    // The byte count 9 keeps the embedded NUL in the fourth string; built from the literal alone,
    // it would end at the z.
    const Case cases[] = {
        {"", R"("")"},
        {"a number is required", R"("a number is required")"},
        {"say \"hi\" \\ it's", R"("say \"hi\" \\ it's")"},
        {std::string("t\tr\rn\nz\0.", 9), R"("t\tr\rn\nz\0.")"},
        {"bell\x07 del\x7f", R"("bell\u{7} del\u{7f}")"},
        {"caf\u00e9 \u03b1\u2264\u03b2 \u221a", "\"caf\u00e9 \u03b1\u2264\u03b2 \u221a\""},
        {"e\u0301", R"("e\u{301}")"},                   // combining acute accent
        {"zero\u200bwidth", R"("zero\u{200b}width")"},  // format character
        {"no\u00a0break", R"("no\u{a0}break")"},        // space separator other than the blank
        {"line\u2028sep", R"("line\u{2028}sep")"},
        {"\U0001F600", "\"\U0001F600\""},
    };
    for (const Case& c : cases) EXPECT_EQ(bayes::quoted_literal(c.text), c.quoted) << c.quoted;
}

TEST(PositionalNumber, ShortestRoundTripWithoutExponent) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {2.5e-9, "0.0000000025"},
        {2e-9, "0.000000002"},
        {1e-9, "0.000000001"},
        {0.5, "0.5"},
        {2.0, "2"},
        {0.0, "0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1000000000000000000000"},
        {1.5e-12, "0.0000000000015"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(bayes::positional_number(c.x), c.text);
}

}  // namespace
