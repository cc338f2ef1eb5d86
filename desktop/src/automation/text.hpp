// Small text operations shared by the action readers, the pronunciation list and the sentence
// interpreter: white space in a text, words, characters, case and the number texts of actions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor {

// Whether the text holds Unicode White_Space (tab, line breaks, blank, no-break space,
// ideographic space ...). Trimming, the white-space test and the UTF-8 decoder are base's
// (base/textspan.hpp, base/utf8.hpp).
bool has_white(std::string_view text);

// The pieces between runs of white space, empty pieces dropped; each refers into the text.
std::vector<std::string_view> collect_split(std::string_view text);
// The Unicode scalar values of the text; an invalid byte counts as one U+FFFD.
std::vector<char32_t> text_chars(std::string_view text);

// A to Z become a to z, byte by byte; nothing else changes.
std::string ascii_lower(std::string_view text);
// Full Unicode lower-casing (root locale).
std::string unicode_lower(std::string_view text);

// Decimal digits with an optional leading "+"; nothing for any other text or a value too large.
std::optional<std::uint64_t> read_unsigned(std::string_view text);
// Decimal float syntax: optional sign, digits with an optional point, optional exponent, or
// inf, infinity, nan in any case. No blanks. Too large gives an infinity, too small a zero.
std::optional<float> read_float(std::string_view text);
std::optional<double> read_double(std::string_view text);

// The shortest decimal text that reads back as the same value, never with an exponent
// (300, -300, 1.5, 0.0001); "inf", "-inf" and "nan" for the values that are not finite.
std::string plain_number(float value);
std::string plain_number(double value);

}  // namespace kalvor
