/*
 * Formats numbers, durations and readings, and trims, cuts, checks and wraps UTF-8 text for
 * display. The functions share no state and return either new strings or views into their input,
 * which must then outlive the result. A character here means a code point, counted by its first
 * byte, and the cutting functions build on first_chars. Wrapping and fitting get their widths from
 * a callback, so they need no font of their own.
 */
#include "app/text_routines.hpp"

#include <cmath>
#include <cstdio>

#include "base/textspan.hpp"
#include "base/utf8.hpp"

namespace kalvor::app {

// "12.0" becomes "12" and "-3.0" becomes "-3". Text such as "1.5.0" stays whole, because what
// precedes the ending is not all digits.
std::string trim_point_zero(std::string_view text) {
    if (text.size() > 2 && text.ends_with(".0")) {
        std::string_view head = text.substr(0, text.size() - 2);
        std::string_view digits = head.starts_with('-') ? head.substr(1) : head;
        if (quorin::all_ascii_digits(digits)) return std::string(head);
    }
    return std::string(text);
}

std::vector<std::string> reading_value_lines(const std::vector<ReadInput>& inputs) {
    std::vector<std::string> lines;
    lines.reserve(inputs.size());
    for (const ReadInput& in : inputs) {
        // A reading named Load with value "12.0" and unit "kN" gives "Load = 12 kN".
        std::string line = in.name + " = " + trim_point_zero(in.value);
        if (!in.unit.empty()) line += " " + in.unit;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string group_thousands(std::uint64_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains. In 1234567 that is before
        // index 1 and index 4, giving 1,234,567; i > 0 keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string elapsed_text(double ms) {
    char buf[64];
    // The ranges are chosen before rounding, so 0.999 prints as "1.00 ms" and 99.96 as "100.0 ms".
    if (ms < 1)
        std::snprintf(buf, sizeof buf, "%.2f ms", ms);
    else if (ms < 100)
        std::snprintf(buf, sizeof buf, "%.1f ms", ms);
    else
        std::snprintf(buf, sizeof buf, "%.0f ms", ms);
    return buf;
}

namespace {
// UTF-8 continuation bytes have the bit form 10xxxxxx; any other byte begins a character.
bool starts_char(unsigned char c) { return (c & 0xC0) != 0x80; }
}  // namespace

std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += starts_char(c);
    return n;
}

std::string_view first_chars(std::string_view text, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (starts_char(static_cast<unsigned char>(text[i]))) {
            // Tested before counting, so the cut falls just before character n + 1 and never
            // inside one. With n = 2, "aéb" is cut at byte 3, as é takes two bytes; n = 0 gives an
            // empty view.
            if (seen == n) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

std::string display_value(std::string_view value, std::size_t limit) {
    // Only the characters shown are read: the value of a long list runs to megabytes, every frame.
    const std::string_view head = first_chars(value, limit);
    if (head.size() == value.size()) return std::string(value);
    return std::string(head) + " \u2026";
}

std::string left_out_note(std::size_t count) {
    return " (" + group_thousands(count) + (count == 1 ? " more character)" : " more characters)");
}

// Unlike display_value this reads the whole text, because the note needs the total. "abcdef" with
// limit 4 gives "abcd… (2 more characters)".
std::string cut_with_count(std::string_view text, std::size_t limit) {
    const std::size_t total = char_count(text);
    if (total <= limit) return std::string(text);
    return std::string(first_chars(text, limit)) + "\u2026" + left_out_note(total - limit);
}

namespace {

// Unicode White_Space and the separators U+001C to U+001F, which Python's str.strip also takes.
bool strip_space(char32_t c) { return quorin::is_unicode_white_space(c) || (c >= 0x1C && c <= 0x1F); }

}  // namespace

bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte tells the length of the sequence; 0 marks a byte that cannot begin one,
        // such as a stray continuation byte.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Refuses values written with more bytes than needed, surrogates, and values past the end
        // of Unicode. The bytes C0 80 decode to 0, which is below 0x80 and so fails for length 2.
        if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

std::string_view trim_space(std::string_view text) {
    while (!text.empty()) {
        const quorin::Utf8Char c = quorin::utf8_char_at(text, 0);
        if (!strip_space(c.cp)) break;
        text.remove_prefix(c.len);
    }
    while (!text.empty()) {
        const quorin::Utf8Char c = quorin::utf8_char_before(text, text.size());
        if (!strip_space(c.cp)) break;
        text.remove_suffix(c.len);
    }
    return text;
}

std::string wrap_between_words(std::string_view text, float width,
                               const std::function<float(std::string_view)>& measure) {
    std::string out;
    out.reserve(text.size());
    while (true) {
        std::size_t nl = text.find('\n');
        std::string_view para = text.substr(0, nl);
        std::size_t line_start = out.size();
        std::size_t pos = 0;
        bool first = true;
        // The test is <= so that a blank at the end still yields its empty last word and the blank
        // is kept.
        while (pos <= para.size()) {
            std::size_t blank = para.find(' ', pos);
            if (blank == std::string_view::npos) blank = para.size();
            std::string_view word = para.substr(pos, blank - pos);
            if (!first) {
                std::size_t before = out.size();
                out += ' ';
                out += word;
                // The word is added first and the line measured with it; if it is too wide, the
                // blank before the word becomes the line break. At width 10 with one unit per
                // letter, "hello big world" becomes "hello big" and "world". A single word wider
                // than the limit stays whole. Blanks are only replaced, so the output is as long
                // as the input.
                if (!word.empty() && before > line_start && measure(std::string_view(out).substr(line_start)) > width) {
                    out[before] = '\n';
                    line_start = before + 1;
                }
            } else {
                out += word;
                first = false;
            }
            pos = blank + 1;
        }
        if (nl == std::string_view::npos) break;
        out += '\n';
        text.remove_prefix(nl + 1);
    }
    return out;
}

std::string fit_one_line(std::string_view text, float max_width, std::string_view ellipsis,
                         const std::function<float(char32_t)>& advance) {
    if (const std::size_t nl = text.find('\n'); nl != std::string_view::npos) text = text.substr(0, nl);
    auto walk = [&](std::string_view s, auto&& each) {
        for (std::size_t i = 0; i < s.size();) {
            const quorin::Utf8Char c = quorin::utf8_char_at(s, i);
            // A step of at least one byte keeps the loop moving if no length is reported.
            const std::size_t len = c.len ? c.len : 1;
            each(static_cast<char32_t>(c.cp), i + len);
            i += len;
        }
    };
    float dots = 0;
    walk(ellipsis, [&](char32_t c, std::size_t) { dots += advance(c); });
    float width = 0;
    std::size_t cut = 0;
    walk(text, [&](char32_t c, std::size_t end) {
        width += advance(c);
        // Remembers the longest start that leaves room for the ellipsis. With five characters of
        // width 10, an ellipsis of 10 and a limit of 40, three characters are kept; at 50 the
        // whole text fits and the cut is not used. If not even one character fits beside it, the
        // ellipsis stands alone.
        if (width + dots <= max_width) cut = end;
    });
    if (width <= max_width) return std::string(text);
    return std::string(text.substr(0, cut)) + std::string(ellipsis);
}

}  // namespace kalvor::app
