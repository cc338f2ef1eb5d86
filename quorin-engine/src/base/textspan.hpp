// The small text helpers every reader shares: white space, digits and number words.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.hpp"

namespace quorin {

bool is_unicode_white_space(char32_t cp);
// Without Unicode White_Space at both ends, at the start, at the end.
std::string_view trim_unicode_white_space(std::string_view s);
std::string_view trim_start_unicode_white_space(std::string_view s);
std::string_view trim_end_unicode_white_space(std::string_view s);
// Without the C locale's blanks (space, \t \n \v \f \r) at both ends.
std::string_view trim_ascii_space(std::string_view s);

// '0' to '9' only: a digit of another script is not read as one.
constexpr bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
// A text of one or more ASCII digits and nothing else.
constexpr bool all_ascii_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!is_ascii_digit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The value of an English number word in lower case, "zero" to "nineteen" and the tens
// "twenty" to "ninety"; none for any other text.
std::optional<int> number_word_value(std::string_view lower);
// The text in double quotes for diagnostic lines: \" and \\ escaped, \t \r \n \0 for those
// controls, and \u{hex} for any other character that does not print or that combines with the
// one before it (an invalid byte as U+FFFD); everything else, non-ASCII included, unchanged.
std::string quoted_literal(std::string_view text);
// The texts with the separator between each two.
std::string join_texts(const std::vector<std::string>& texts, std::string_view sep);

}  // namespace quorin
