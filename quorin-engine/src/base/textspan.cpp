/*
 * Trims white space, reads small number words, and builds quoted or joined strings. The trimming
 * functions return views into the caller's bytes, so a result lasts only as long as that text,
 * while quoting and joining build new strings. Unicode trimming decodes character by character and
 * asks ICU about each one; the ASCII variant compares bytes. No state is kept between calls.
 */
#include "base/textspan.hpp"

#include <unicode/uchar.h>

#include <charconv>
#include <cstdint>
#include <iterator>

namespace quorin {

bool is_unicode_white_space(char32_t cp) { return u_isUWhiteSpace(static_cast<UChar32>(cp)); }

std::string_view trim_unicode_white_space(std::string_view s) {
    return trim_end_unicode_white_space(trim_start_unicode_white_space(s));
}

std::string_view trim_start_unicode_white_space(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        const Utf8Char c = utf8_char_at(s, begin);
        if (!is_unicode_white_space(c.cp)) break;
        begin += c.len;
    }
    return s.substr(begin);
}

// Scans forward, because characters vary in length, and moves the end past each character that is
// not white space. For "a b " the end goes 1, then 3, giving "a b"; all-blank text leaves it at 0.
std::string_view trim_end_unicode_white_space(std::string_view s) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Char c = utf8_char_at(s, i);
        i += c.len;
        if (!is_unicode_white_space(c.cp)) end = i;
    }
    return s.substr(0, end);
}

std::string_view trim_ascii_space(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::size_t first = s.find_first_not_of(kBlanks);
    // Without this return, all-blank or empty input would pass npos to substr, which throws.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::optional<int> number_word_value(std::string_view lower) {
    static constexpr std::string_view kUnits[] = {
        "zero", "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",
        "ten",  "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static constexpr std::string_view kTens[] = {"twenty", "thirty",  "forty",  "fifty",
                                                 "sixty",  "seventy", "eighty", "ninety"};
    for (std::size_t i = 0; i < std::size(kUnits); ++i)
        if (kUnits[i] == lower) return static_cast<int>(i);
    // Only whole words match, so "fifty" (index 3) gives 20 + 30 = 50, but "fifty one" gives
    // nothing.
    for (std::size_t i = 0; i < std::size(kTens); ++i)
        if (kTens[i] == lower) return static_cast<int>(20 + 10 * i);
    return std::nullopt;
}

namespace {

bool prints(UChar32 c) {
    // Must come before the switch: the plain blank is itself a space separator, a class refused
    // below.
    if (c == U' ') return true;
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR: return false;
        default: return true;
    }
}

void append_hex_escape(std::string& out, UChar32 c) {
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
        // Moves i past the sequence just read, so start to i spans its bytes; c is negative when
        // they are malformed.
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
        // Skipping index 0 puts separators only between texts.
        if (k) out += sep;
        out += texts[k];
    }
    return out;
}

}  // namespace quorin
