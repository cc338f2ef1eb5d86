// Small text routines of the pages: read values as shown, grouped counts, times, cut values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_core.hpp"

namespace kalvor::app {

// "3.0" gives "3" and "-12.0" gives "-12"; any other text comes back unchanged.
std::string trim_point_zero(std::string_view text);

// "name = value unit" (or "name = value" without a unit) per read value, ".0" trimmed.
std::vector<std::string> reading_value_lines(const std::vector<ReadInput>& inputs);

// Digits grouped by three with commas: 1234567 gives "1,234,567".
std::string group_thousands(std::uint64_t n);

// "0.42 ms", "12.3 ms", "250 ms": two decimals below 1, one below 100, none above.
std::string elapsed_text(double milliseconds);

// The value as the answer shows it: at most `limit` characters, then a blank and "…".
std::string display_value(std::string_view value, std::size_t limit = 1500);

// Text the window shows where it cannot grow without bound (a tooltip, the enlarged figure's
// caption): whole when it has at most `limit` characters, else its first `limit` characters, "…"
// and how many characters were left out: "… (12,345 more characters)".
std::string cut_with_count(std::string_view text, std::size_t limit);

// The words of the cut: " (12,345 more characters)", "character" for one.
std::string left_out_note(std::size_t count);

// Number of Unicode scalar values in UTF-8 text (bytes that do not start a character are
// not counted).
std::size_t char_count(std::string_view text);

// The first `n` characters of UTF-8 text.
std::string_view first_chars(std::string_view text, std::size_t n);

// The text with its blanks turned into line breaks where a line would grow wider than `width` by
// `measure`, so that lines break between words only (never inside a number such as 0.347296). A
// word wider than the width keeps a line of its own.
std::string wrap_between_words(std::string_view text, float width,
                               const std::function<float(std::string_view)>& measure);

// The first line of `text` as it fits into `max_width`: whole when it does, else cut between
// characters and followed by `ellipsis` so that both fit. Each character is measured once, by
// `advance`, so a long text costs time in proportion to its length.
std::string fit_one_line(std::string_view text, float max_width, std::string_view ellipsis,
                         const std::function<float(char32_t)>& advance);

// Well-formed UTF-8: no overlong form, surrogate, value past U+10FFFF or cut sequence.
bool valid_utf8(std::string_view text);

// Trimmed of ASCII and Unicode white space at both ends.
std::string_view trim_space(std::string_view text);

}  // namespace kalvor::app
