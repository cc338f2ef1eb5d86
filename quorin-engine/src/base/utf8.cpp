/*
 * Decodes UTF-8 text into Unicode characters and encodes characters back into bytes. utf8_char_at
 * makes the validity checks, and the functions that count, cut, decode or look backward step by
 * the length it returns, so they agree on where a character begins. That length is at least 1,
 * which is what brings their loops to the end of the text.
 */
#include "base/utf8.hpp"

#include <algorithm>

namespace quorin {

Utf8Char utf8_char_at(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return {0xFFFD, 1};
    }
    // A character cut off by the end of the text gives up only its lead byte. This test also keeps
    // s[i + k] below inside the text.
    if (i + len > s.size()) return {0xFFFD, 1};
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // The bytes C1 81 would give 0x41, below the two-byte minimum 0x80, so a character has just
    // one accepted spelling.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, 1};
    return {cp, len};
}

Utf8Char utf8_char_before(std::string_view s, std::size_t i) {
    // A valid character ends here only if its lead byte, at most 3 bytes back, decodes to exactly
    // this end; otherwise the last byte alone is the (invalid) character.
    std::size_t start = i - 1;
    while (start > 0 && i - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    const Utf8Char c = utf8_char_at(s, start);
    // For 'A' followed by a lone 0x80 and i = 2, start steps back to 'A', whose length 1 ends at 1
    // and not at 2.
    if (start + c.len == i) return c;
    return {0xFFFD, 1};
}

void utf8_append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::size_t utf8_char_count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += utf8_char_at(s, i).len) ++n;
    return n;
}

std::u32string utf8_decode(std::string_view s, std::size_t max_chars) {
    std::u32string out;
    // A character takes at least one byte, so the byte count bounds the result even with the
    // default, unlimited max_chars.
    out.reserve(std::min(s.size(), max_chars));
    std::size_t i = 0;
    while (i < s.size() && out.size() < max_chars) out.push_back(utf8_next(s, i));
    return out;
}

std::string_view utf8_first_chars(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; i < s.size() && k < n; ++k) i += utf8_char_at(s, i).len;
    return s.substr(0, i);
}

std::string underscores_to_blanks(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

}  // namespace quorin
