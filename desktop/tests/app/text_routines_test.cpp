#include "app/text_routines.hpp"

#include <gtest/gtest.h>

namespace kalvor::app {
namespace {

TEST(TrimPointZero, OnlyAfterWholeNumbers) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"3.0", "3"},     {"-12.0", "-12"}, {"2.50", "2.50"}, {"1e5.0", "1e5.0"}, {".0", ".0"},
                 {"-.0", "-.0"},   {"3.00", "3.00"}, {"", ""},         {"10.0", "10"},     {"--1.0", "--1.0"},
                 {"+1.0", "+1.0"}, {"0.0", "0"},     {"a.0", "a.0"}};
    for (const Case& c : cases) EXPECT_EQ(trim_point_zero(c.in), c.out) << c.in;
}

TEST(ReadingValueLines, UnitOnlyWhenGiven) {
    std::vector<ReadInput> in{{"m", "2.0", "kg"}, {"n", "2.0", ""}, {"p", "0.25", ""}};
    EXPECT_EQ(reading_value_lines(in), (std::vector<std::string>{"m = 2 kg", "n = 2", "p = 0.25"}));
}

TEST(GroupThousands, CommasEveryThreeDigits) {
    EXPECT_EQ(group_thousands(0), "0");
    EXPECT_EQ(group_thousands(999), "999");
    EXPECT_EQ(group_thousands(1000), "1,000");
    EXPECT_EQ(group_thousands(1234), "1,234");
    EXPECT_EQ(group_thousands(1234567), "1,234,567");
    EXPECT_EQ(group_thousands(18446744073709551615u), "18,446,744,073,709,551,615");
}

TEST(ElapsedText, DecimalsByMagnitude) {
    EXPECT_EQ(elapsed_text(0.42), "0.42 ms");
    EXPECT_EQ(elapsed_text(12.34), "12.3 ms");
    EXPECT_EQ(elapsed_text(250), "250 ms");
    EXPECT_EQ(elapsed_text(100), "100 ms");
    EXPECT_EQ(elapsed_text(1), "1.0 ms");
}

TEST(DisplayValue, CutAfter1500Characters) {
    EXPECT_EQ(display_value(std::string(1500, '9')), std::string(1500, '9'));
    EXPECT_EQ(display_value(std::string(1501, '9')), std::string(1500, '9') + " \u2026");
    // Characters, not bytes: 1500 two-byte letters stay whole.
    std::string greek;
    for (int i = 0; i < 1500; ++i) greek += "\u03b8";
    EXPECT_EQ(display_value(greek), greek);
    EXPECT_EQ(char_count(greek), 1500u);
}

// Counts worked by hand: what is left out is the total less the limit, in characters.
TEST(CutWithCount, FirstCharactersThenTheCountLeftOut) {
    std::string theta4;
    for (int i = 0; i < 4; ++i) theta4 += "\u03b8";
    struct Case {
        std::string in;
        std::size_t limit;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"", 0, ""},
        {"abc", 3, "abc"},
        {"abcd", 3, "abc\u2026 (1 more character)"},
        {"abcdef", 3, "abc\u2026 (3 more characters)"},
        {"abc", 0, "\u2026 (3 more characters)"},
        {theta4, 3, "\u03b8\u03b8\u03b8\u2026 (1 more character)"},  // characters, not bytes
        {theta4, 4, theta4},
        {std::string(51234, 'x'), 1000, std::string(1000, 'x') + "\u2026 (50,234 more characters)"},
    };
    for (const Case& c : cases) EXPECT_EQ(cut_with_count(c.in, c.limit), c.out) << c.in.size() << " " << c.limit;
}

TEST(TrimSpace, UnicodeBlanks) {
    EXPECT_EQ(trim_space("  a b\t\n"), "a b");
    EXPECT_EQ(trim_space("\u00a0x\u3000"), "x");
    EXPECT_EQ(trim_space(" \u2003 "), "");
}

// Widths by hand: every character is 1 point wide, so a line of n characters is n wide.
TEST(WrapBetweenWords, BreaksOnlyAtBlanks) {
    auto measure = [](std::string_view s) { return static_cast<float>(s.size()); };
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    } cases[] = {
        // The number that used to split after "0.": it moves whole to the next line.
        {"width 0.347296 for Beta", 10, "width\n0.347296\nfor Beta"},
        {"a b c", 3, "a b\nc"},
        {"a b c", 5, "a b c"},
        // A word wider than the line keeps a line of its own.
        {"x 0123456789 y", 4, "x\n0123456789\ny"},
        // Breaks already in the text start a new measure.
        {"ab cd\nef gh", 5, "ab cd\nef gh"},
        {"ab cd ef\ngh", 5, "ab cd\nef\ngh"},
        {"", 5, ""},
        {"one", 0, "one"},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_between_words(c.text, c.width, measure), c.wrapped) << c.text;
}

// One line fitted into a width: whole, or cut between characters with the ellipsis. Each
// character is measured once, so a megabyte costs a megabyte of measuring (the notice once
// measured the whole prefix again for each character it took off: minutes a frame).
TEST(FitOneLine, CutsBetweenCharactersAndMeasuresEachOnce) {
    auto unit = [](char32_t c) { return c == U'\u2026' ? 1.0f : c == U'\u00e9' ? 2.0f : 1.0f; };
    struct Case {
        const char* text;
        float width;
        const char* fitted;
    } cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcde\u2026"},
        {"ab\ncd", 2, "ab"},
        {"\u00e9\u00e9\u00e9", 5, "\u00e9\u00e9\u2026"},
        {"\u00e9\u00e9\u00e9", 4, "\u00e9\u2026"},
        {"abc", 0.5f, "\u2026"},
        {"", 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fit_one_line(c.text, c.width, "\u2026", unit), c.fitted) << c.text;

    const std::string long_text(1 << 20, 'x');
    std::size_t measured = 0;
    const std::string fitted = fit_one_line(long_text, 300, "\u2026", [&](char32_t) {
        ++measured;
        return 1.0f;
    });
    EXPECT_EQ(fitted, std::string(299, 'x') + "\u2026");
    EXPECT_EQ(measured, long_text.size() + 1);
}

}  // namespace
}  // namespace kalvor::app
