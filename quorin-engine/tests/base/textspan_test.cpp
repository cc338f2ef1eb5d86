#include "base/textspan.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace quorin {
namespace {

// Expected values worked by hand from the character lists in the header comments.
TEST(TextHelpers, Trims) {
    struct Case {
        std::string_view text, unicode, start, end, ascii;
    };
    const Case cases[] = {
        {"", "", "", "", ""},
        {" \t\n", "", "", "", ""},
        {"  a b  ", "a b", "a b  ", "  a b", "a b"},
        // NO-BREAK SPACE and IDEOGRAPHIC SPACE are Unicode white space, not C blanks.
        {"\u00a0x\u3000", "x", "x\u3000", "\u00a0x", "\u00a0x\u3000"},
        // \v and \f are both; U+200B ZERO WIDTH SPACE is neither.
        {"\v\fy\u200b", "y\u200b", "y\u200b", "\v\fy\u200b", "y\u200b"},
        // An invalid byte is no white space.
        {" \xff ", "\xff", "\xff ", " \xff", "\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trim_unicode_white_space(c.text), c.unicode);
        EXPECT_EQ(trim_start_unicode_white_space(c.text), c.start);
        EXPECT_EQ(trim_end_unicode_white_space(c.text), c.end);
        EXPECT_EQ(trim_ascii_space(c.text), c.ascii);
    }
}

TEST(TextHelpers, Digits) {
    static_assert(is_ascii_digit('0') && is_ascii_digit('9') && !is_ascii_digit('/') && !is_ascii_digit(':'));
    EXPECT_FALSE(is_ascii_digit(U'\u0663'));  // ARABIC-INDIC DIGIT THREE
    const std::pair<std::string_view, bool> cases[] = {
        {"", false}, {"0", true}, {"0123456789", true}, {"12a", false}, {"-1", false}, {"1.5", false}, {" 1", false},
    };
    for (const auto& [text, all] : cases) EXPECT_EQ(all_ascii_digits(text), all) << text;
}

TEST(TextHelpers, NumberWords) {
    const std::pair<std::string_view, std::optional<int>> cases[] = {
        {"zero", 0},      {"one", 1},       {"nine", 9},        {"ten", 10},   {"twelve", 12},
        {"thirteen", 13}, {"nineteen", 19}, {"twenty", 20},     {"forty", 40}, {"ninety", 90},
        {"hundred", {}},  {"Two", {}},      {"twenty-one", {}}, {"", {}},      {"fourty", {}},
    };
    for (const auto& [word, value] : cases) EXPECT_EQ(number_word_value(word), value) << word;
}

}  // namespace
}  // namespace quorin
