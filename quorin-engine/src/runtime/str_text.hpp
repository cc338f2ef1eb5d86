// Text kernels of the str methods on UTF-8: Unicode case mapping, White_Space,
// splitting, stripping, searching and widening by character positions.
// Nothing here knows PyValue; pymethods_str.cpp wraps them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// The 25 code points of the Unicode White_Space property (not U+001C..U+001F).
bool is_py_white_space(char32_t c);

// Full Unicode case mappings, as Python's str.upper and str.lower.
std::string text_upper(std::string_view s);
std::string text_lower(std::string_view s);
// Each space-separated piece: first character upper-cased, the rest lowered.
std::string text_title(std::string_view s);

// split() on runs of white space, and split(sep) keeping empty pieces.
std::vector<std::string> text_split_white(std::string_view s);
std::vector<std::string> text_split_sep(std::string_view s, std::string_view sep);

// strip/lstrip/rstrip: without `chars`, white space; with it, its characters.
std::string text_strip(std::string_view s, const std::optional<std::string_view>& chars, bool left, bool right);

// Character position of the first occurrence of `sub` at or after character
// `start` (0 <= start), or -1. A start past the end finds nothing.
std::int64_t text_find(std::string_view s, std::string_view sub, std::int64_t start);
// Non-overlapping occurrences at or after character `start`.
std::int64_t text_count(std::string_view s, std::string_view sub, std::int64_t start);

enum class Justify { Left, Right, Center };
// ljust/rjust/center to `width` characters with the fill character (UTF-8 of one character).
std::string text_justify(std::string_view s, std::int64_t width, std::string_view fill, Justify how);
std::string text_zfill(std::string_view s, std::int64_t width);

// The UTF-8 of the first character (empty for "").
std::string_view text_first_char(std::string_view s);
// Byte offset of character position `pos` (clamped to the end).
std::size_t text_byte_offset(std::string_view s, std::size_t pos);

}  // namespace quorin
