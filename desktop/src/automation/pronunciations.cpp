/*
 * Replaces written forms by spoken ones in a single pass from left to right. The text is split
 * into code points with byte offsets, the entries are compared code point by code point, and
 * whatever does not match is copied by its offsets. Spoken text goes straight to the output and is
 * not searched again, so one entry cannot change what another produced.
 */
#include "automation/pronunciations.hpp"

#include <unicode/uchar.h>

#include "automation/text.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"

namespace kalvor {

namespace {

// Decides where words begin and end; a hyphen or an underscore is neither letter nor number and so
// separates words.
bool is_alphanumeric(char32_t c) {
    const auto u = static_cast<UChar32>(c);
    if (u_isUAlphabetic(u)) return true;
    const auto type = u_charType(u);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

struct Char {
    char32_t cp;
    std::size_t begin;  // byte offset in the text
};

}  // namespace

std::string apply_pronunciations(const std::vector<Pronunciation>& pronunciations, std::string_view text) {
    if (pronunciations.empty()) return std::string(text);

    // Characters with their byte offsets, so that what is copied stays byte for byte as given.
    std::vector<Char> chars;
    chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(text, i);
        chars.push_back({c.cp, i});
        i += c.len;
    }
    // One past the last character gives the text's size, which ends the slice of the last
    // character.
    const auto offset = [&](std::size_t k) { return k < chars.size() ? chars[k].begin : text.size(); };
    std::vector<std::vector<char32_t>> written;
    written.reserve(pronunciations.size());
    for (const Pronunciation& p : pronunciations) written.push_back(text_chars(p.written));

    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < chars.size()) {
        const char32_t here = chars[i].cp;
        // A word may also start right after a digit: in "5km" the "km" qualifies, and with
        // "kilometres" as its spoken form the result is "5 kilometres", the space being added
        // below.
        const bool may_start = i == 0 || !is_alphanumeric(chars[i - 1].cp) ||
                               (quorin::is_ascii_digit(chars[i - 1].cp) && !quorin::is_ascii_digit(here));
        std::size_t matched = 0;
        const Pronunciation* entry = nullptr;
        if (may_start) {
            for (std::size_t e = 0; e < pronunciations.size() && !entry; ++e) {
                const std::vector<char32_t>& w = written[e];
                if (w.empty() || i + w.size() > chars.size()) continue;
                bool same = true;
                for (std::size_t k = 0; k < w.size() && same; ++k) same = chars[i + k].cp == w[k];
                const std::size_t end = i + w.size();
                // The end has no such exception for digits: "km" does not match in "km2".
                if (same && (end == chars.size() || !is_alphanumeric(chars[end].cp))) {
                    entry = &pronunciations[e];
                    matched = w.size();
                }
            }
        }
        if (entry) {
            if (i > 0 && quorin::is_ascii_digit(chars[i - 1].cp)) out += ' ';
            out += entry->spoken;
            i += matched;
        } else {
            out.append(text.substr(chars[i].begin, offset(i + 1) - chars[i].begin));
            ++i;
        }
    }
    return out;
}

}  // namespace kalvor
