// UTF-8: the engine's one decoder and its small companions. An invalid byte reads as U+FFFD and
// is one character of length 1, so that every reader steps through any text the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorin {

struct Utf8Char {
    char32_t cp;
    std::size_t len;
};

// The character that starts at byte i (i < s.size()).
Utf8Char utf8_char_at(std::string_view s, std::size_t i);
// The character that ends at byte i (0 < i <= s.size()).
Utf8Char utf8_char_before(std::string_view s, std::size_t i);
// The character at i, moving i past it.
inline char32_t utf8_next(std::string_view s, std::size_t& i) {
    const Utf8Char c = utf8_char_at(s, i);
    i += c.len;
    return c.cp;
}
// Appends the UTF-8 of one scalar value.
void utf8_append(std::string& out, char32_t c);
// Unicode scalar values, an invalid byte counting as one.
std::size_t utf8_char_count(std::string_view s);
// At most max_chars characters.
std::u32string utf8_decode(std::string_view s, std::size_t max_chars = static_cast<std::size_t>(-1));
// The first n characters.
std::string_view utf8_first_chars(std::string_view s, std::size_t n);
// "first_value" reads "first value" wherever an identifier is shown or matched as words.
std::string underscores_to_blanks(std::string_view s);

}  // namespace quorin
