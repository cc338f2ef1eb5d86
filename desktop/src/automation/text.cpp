/*
 * Turns raw UTF-8 text into words, characters, lower-case forms and numbers, and writes numbers
 * back as plain decimal text. The functions share no state. The white-space and character
 * functions walk the bytes by the length the decoder reports, so a blank of several bytes is
 * judged as one character. Number reading checks the syntax first and converts afterwards, because
 * `from_chars` alone accepts more forms and may stop early. Number writing takes the shortest
 * scientific digits and moves the point.
 */
#include "automation/text.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "base/textspan.hpp"
#include "base/utf8.hpp"

namespace kalvor {

bool has_white(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(text, i);
        if (quorin::is_unicode_white_space(c.cp)) return true;
        i += c.len;
    }
    return false;
}

std::vector<std::string_view> collect_split(std::string_view text) {
    std::vector<std::string_view> words;
    // `npos` means that no word is open. For "a  b" the first blank closes "a", the second finds
    // nothing to close, and "b" is pushed after the loop.
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < text.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(text, i);
        if (quorin::is_unicode_white_space(c.cp)) {
            if (start != std::string_view::npos) words.push_back(text.substr(start, i - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = i;
        }
        i += c.len;
    }
    if (start != std::string_view::npos) words.push_back(text.substr(start));
    return words;
}

std::vector<char32_t> text_chars(std::string_view text) {
    std::vector<char32_t> chars;
    // A lower bound, since a character takes at most four bytes; text with shorter characters
    // makes the vector grow.
    chars.reserve(text.size() / 4 + 1);
    for (std::size_t i = 0; i < text.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(text, i);
        chars.push_back(c.cp);
        i += c.len;
    }
    return chars;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

std::string unicode_lower(std::string_view text) {
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The root locale keeps the result independent of the user's language. The byte length may
    // change (U+0130 grows from two bytes to three), so offsets into `text` do not fit the result.
    u.toLower(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

std::optional<std::uint64_t> read_unsigned(std::string_view text) {
    // One plus sign is dropped; a second one, or a minus sign, fails the digit test.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (!quorin::all_ascii_digits(text)) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value above 64 bits, such as 18446744073709551616, ends here with an error code, as does a
    // text with no digits left.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

namespace {

// Only `a` is folded, so `b` must be given in lower case.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) { return ascii_lower(a) == b; }

// Whether the text has the decimal float syntax; the sign is left to the caller.
bool float_syntax(std::string_view t) {
    if (equals_ignoring_ascii_case(t, "inf") || equals_ignoring_ascii_case(t, "infinity") ||
        equals_ignoring_ascii_case(t, "nan"))
        return true;
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < t.size() && quorin::is_ascii_digit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && quorin::is_ascii_digit(t[i])) ++i, ++digits;
    }
    // Digits on both sides of the point count together: "5." and ".5" pass, "." and the empty text
    // do not.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < t.size() && quorin::is_ascii_digit(t[i])) ++i, ++exponent_digits;
        // Refuses "1e" and "1e+", where `from_chars` would read the 1 and stop before the e.
        if (exponent_digits == 0) return false;
    }
    return i == t.size();
}

// For a number out of the type's range: whether its magnitude is huge (else it is tiny).
bool magnitude_is_large(std::string_view t) {
    const std::size_t e = t.find_first_of("eE");
    const std::string_view mantissa = t.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view ex = t.substr(e + 1);
        bool negative = false;
        if (!ex.empty() && (ex.front() == '+' || ex.front() == '-')) negative = ex.front() == '-', ex.remove_prefix(1);
        // The cap keeps an exponent of any length from overflowing. The characters are known to be
        // digits, because `float_syntax` has passed the text.
        for (char ch : ex) exponent = std::min(exponent * 10 + (ch - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    // The power of ten of the first non-zero digit: 2 for "123.4", -3 for "0.001". With the
    // exponent added, "0.001e400" gives 397 and is huge, while "1e-400" gives -400 and is tiny.
    const long long position =
        first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    return position + exponent > 0;
}

template <class F>
std::optional<F> read_floating(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // With one sign already removed, this also stops "--1", which `from_chars` would take as -1.
    if (!float_syntax(text)) return std::nullopt;
    F value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // `from_chars` leaves `value` untouched in this case and does not say which end of the range
    // was passed.
    if (ec == std::errc::result_out_of_range) {
        value = magnitude_is_large(text) ? std::numeric_limits<F>::infinity() : F(0);
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

template <class F>
std::string plain_floating(F value) {
    // The layout below needs an exponent, which the texts for nan and infinity lack.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[64];
    // Without a precision this gives the fewest digits that read back as the same value.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    // "-d.ddde+XX": the shortest digits and the decimal exponent, laid out without the exponent.
    const std::size_t e = sci.find('e');
    std::string digits;
    std::string out;
    for (char ch : sci.substr(0, e)) {
        if (ch == '-')
            out.push_back('-');
        else if (ch != '.')
            digits.push_back(ch);
    }
    int exponent = 0;
    std::string_view ex = sci.substr(e + 1);
    // `from_chars` accepts a minus sign but no plus sign.
    if (ex.front() == '+') ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
    if (exponent >= 0) {
        // The number of digits before the point. 300 arrives as "3e+02", so `whole` is 3 and two
        // zeros are appended; 1.5 has `whole` 1 and is split after the 1.
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole);
            out += '.';
            out += digits.substr(whole);
        }
    } else {
        out += "0.";
        // 0.0001 arrives as "1e-04" and gets three zeros between the point and its digit.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

}  // namespace

// The type sets the range: "1e39" is an infinity here but a finite number in `read_double`.
std::optional<float> read_float(std::string_view text) { return read_floating<float>(text); }
std::optional<double> read_double(std::string_view text) { return read_floating<double>(text); }

// Kept apart from the double version, because 0.1f widened to double would print as
// 0.10000000149011612.
std::string plain_number(float value) { return plain_floating(value); }
std::string plain_number(double value) { return plain_floating(value); }

}  // namespace kalvor
