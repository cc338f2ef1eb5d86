/*
 * Encodes, decodes, trims, counts and quotes UTF-8 text, with ICU supplying the character
 * properties. Trimming and counting walk the text through utf8_char_at, which turns a malformed
 * byte into U+FFFD of length 1, so a walk moves forward on bad input as well. Quoting decodes with
 * ICU's own macro instead and escapes what would not show up clearly.
 */
#include "textspan.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cstdint>

namespace quorin {

// The code point is not checked, so the caller must pass a valid one. U+00E9 takes the two-byte
// branch and becomes C3 A9.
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

// Requires i < s.size(). Failures consume a single byte, so the bytes after a broken lead byte are
// examined again on their own.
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
    if (i + len > s.size()) return {0xFFFD, 1};
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, and is replaced.
    // Surrogates and values above U+10FFFF are replaced too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, 1};
    return {cp, len};
}

bool is_unicode_white_space(char32_t cp) { return u_isUWhiteSpace(static_cast<UChar32>(cp)); }

std::string_view trim_unicode_white_space(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        // A malformed byte reads as U+FFFD, which is not white space, so trimming stops there and
        // keeps it.
        const Utf8Char c = utf8_char_at(s, begin);
        if (!is_unicode_white_space(c.cp)) break;
        begin += c.len;
    }
    // Forward scan: the end of the last character that is not white space.
    std::size_t end = begin;
    for (std::size_t i = begin; i < s.size();) {
        const Utf8Char c = utf8_char_at(s, i);
        i += c.len;
        if (!is_unicode_white_space(c.cp)) end = i;
    }
    return s.substr(begin, end - begin);
}

std::size_t utf8_char_count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += utf8_char_at(s, i).len) ++n;
    return n;
}

namespace {

bool prints(UChar32 c) {
    // The plain space must be let through first, because its category is the space separator
    // refused below. Other spaces, such as U+00A0, are escaped.
    if (c == U' ') return true;
    switch (u_charType(c)) {
        case U_CONTROL_CHAR: case U_FORMAT_CHAR: case U_SURROGATE: case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED: case U_LINE_SEPARATOR: case U_PARAGRAPH_SEPARATOR: case U_SPACE_SEPARATOR:
            return false;
        default:
            return true;
    }
}

void append_hex_escape(std::string& out, UChar32 c) {
    // Room enough for the at most eight hex digits of a 32-bit value, so the conversion cannot run
    // out of space.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint32_t>(c), 16);
    out += "\\u{";
    out.append(buf, r.ptr);
    out += '}';
}

}  // namespace

std::string quoted_literal(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto n = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < n) {
        const std::int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0) {
            // Not UTF-8: show the replacement character's escape rather than raw bytes.
            append_hex_escape(out, 0xFFFD);
            continue;
        }
        switch (c) {
            case U'"': out += "\\\""; continue;
            case U'\\': out += "\\\\"; continue;
            case U'\t': out += "\\t"; continue;
            case U'\r': out += "\\r"; continue;
            case U'\n': out += "\\n"; continue;
            case 0: out += "\\0"; continue;
            default: break;
        }
        if (!prints(c) || u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND)) {
            append_hex_escape(out, c);
        } else {
            out.append(text.data() + start, static_cast<std::size_t>(i - start));
        }
    }
    out += '"';
    return out;
}

std::string join_texts(const std::vector<std::string>& texts, std::string_view sep) {
    std::string out;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (k) out += sep;
        out += texts[k];
    }
    return out;
}

}  // namespace quorin
