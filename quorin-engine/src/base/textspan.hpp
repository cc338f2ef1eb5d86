// Small helpers over UTF-8 text for the engine's readers of units and pack texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.hpp"

namespace quorin {

bool is_unicode_white_space(char32_t cp);
// Without Unicode White_Space at both ends.
std::string_view trim_unicode_white_space(std::string_view s);
// The text in double quotes for diagnostic lines: \" and \\ escaped, \t \r \n \0 for those
// controls, and \u{hex} for any other character that does not print or that combines with the
// one before it (an invalid byte as U+FFFD); everything else, non-ASCII included, unchanged.
std::string quoted_literal(std::string_view text);
// The texts with the separator between each two.
std::string join_texts(const std::vector<std::string>& texts, std::string_view sep);

}  // namespace quorin
