/*
 * Turns a typed sentence into words, and words into clauses, for the recognizers. sentence_words
 * first cleans the text so that punctuation stands alone, then splits it into chunks, and
 * add_chunk separates sizes and units that are glued to numbers. cut_clauses runs on that result
 * and relies on commas and semicolons being words of their own. The remaining helpers join words,
 * test characters, and pick out words that look like symbols.
 */
#include "sentences/words.hpp"

#include <unicode/uchar.h>

#include "base/textspan.hpp"
#include "base/utf8.hpp"
#include "sentences/numbers.hpp"

namespace kalvor {

namespace {

bool ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The characters allowed after a number for the rest to count as a unit glued to it.
bool unit_char(char32_t c) {
    if (ascii_letter(c)) return true;
    if (c == '/' || c == '%' || c == 0x00B0 || c == 0x00B5 || c == 0x03A9) return true;
    // The lower bound keeps ASCII digits and signs out, so a rest such as "m/s2" is not taken as a
    // unit and its chunk stays whole.
    return c > 0x00A9 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

// The length of the number at the start of a chunk: sign, digits and points, a complete exponent.
std::size_t numeric_prefix(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t run = i;
    while (i < s.size() && (quorin::is_ascii_digit(s[i]) || s[i] == '.')) ++i;
    if (i == run) return i;
    // An exponent counts only when digits follow it. "5e3" is taken whole, but in "5eV" the prefix
    // ends after the 5 and "eV" is left over as a possible unit.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t digits = j;
        while (j < s.size() && quorin::is_ascii_digit(s[j])) ++j;
        if (j > digits) i = j;
    }
    return i;
}

void add_chunk(std::string_view chunk, std::vector<SentenceWord>& out) {
    // One closing full stop goes, so "3." becomes "3"; the size test leaves a lone "." for the
    // check below to drop.
    if (chunk.size() > 1 && chunk.back() == '.') chunk.remove_suffix(1);
    while (!chunk.empty() && chunk.front() == '\'') chunk.remove_prefix(1);
    while (!chunk.empty() && chunk.back() == '\'') chunk.remove_suffix(1);
    if (chunk.empty() || chunk == ".") return;

    // 1600x1000 and 3X4: the window size and dimensions read as three words.
    const std::size_t x = chunk.find_first_of("xX");
    // An x at either end is not a dimension: "x2" and "10x" go on to the number test below.
    if (x != std::string_view::npos && x != 0 && x + 1 != chunk.size()) {
        bool digits = true;
        for (std::size_t i = 0; i < chunk.size() && digits; ++i)
            if (i != x && !quorin::is_ascii_digit(chunk[i])) digits = false;
        if (digits) {
            out.push_back(sentence_word(chunk.substr(0, x)));
            out.push_back({"x", "x"});
            out.push_back(sentence_word(chunk.substr(x + 1)));
            return;
        }
    }

    // "50kg" becomes "50" and "kg". The split needs a plain number in front and nothing but unit
    // characters behind it; otherwise the chunk is kept as one word.
    const std::size_t prefix = numeric_prefix(chunk);
    if (prefix > 0 && prefix < chunk.size() && is_plain_number(chunk.substr(0, prefix))) {
        bool unit = true;
        const std::string_view rest = chunk.substr(prefix);
        for (std::size_t i = 0; i < rest.size() && unit;) {
            const quorin::Utf8Char c = quorin::utf8_char_at(rest, i);
            unit = unit_char(c.cp);
            // Steps by the length of the decoded character, so a degree sign or a Greek letter is
            // tested as one character and not byte by byte.
            i += c.len;
        }
        if (unit) {
            out.push_back(sentence_word(chunk.substr(0, prefix)));
            out.push_back(sentence_word(rest));
            return;
        }
    }
    out.push_back(sentence_word(chunk));
}

}  // namespace

SentenceWord sentence_word(std::string_view written) { return {unicode_lower(written), std::string(written)}; }

std::string json_text(const JsonValue& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.text();
    return json_write(value);
}

std::string json_text(const JsonValue* value) { return value ? json_text(*value) : std::string(); }

std::string clean_sentence(std::string_view trimmed) {
    const std::vector<char32_t> chars = text_chars(trimmed);
    std::string out;
    out.reserve(trimmed.size() + 16);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        switch (c) {
            case '!':
            case '"':
            case '(':
            case ')':
            case ';':
            case '?':
            case '=':
                out += ' ';
                out += static_cast<char>(c);
                out += ' ';
                break;
            case ',': {
                // A comma is dropped only between a digit and exactly three digits. "1,234,567"
                // becomes 1234567, because the second comma ends the first group of three, while
                // "1,23" and "1,2345" are parted at the comma.
                const bool thousands = i > 0 && quorin::is_ascii_digit(chars[i - 1]) && i + 3 < chars.size() &&
                                       quorin::is_ascii_digit(chars[i + 1]) && quorin::is_ascii_digit(chars[i + 2]) &&
                                       quorin::is_ascii_digit(chars[i + 3]) &&
                                       (i + 4 >= chars.size() || !quorin::is_ascii_digit(chars[i + 4]));
                if (!thousands) out += " , ";
                break;
            }
            // A long dash becomes a blank, so a range written with one comes out as two words.
            case 0x2013:
            case 0x2014: out += ' '; break;
            case 0x2018:
            case 0x2019: out += '\''; break;
            case 0x201C:
            case 0x201D: out += '"'; break;
            case 0x00D7: out += " x "; break;
            default: quorin::utf8_append(out, c);
        }
    }
    return out;
}

std::vector<SentenceWord> sentence_words(std::string_view trimmed) {
    const std::string cleaned = clean_sentence(trimmed);
    std::vector<SentenceWord> words;
    for (std::string_view chunk : collect_split(cleaned)) add_chunk(chunk, words);
    return words;
}

std::vector<Clause> cut_clauses(const std::vector<SentenceWord>& words) {
    std::vector<Clause> clauses;
    Clause current;
    auto end_clause = [&] {
        // Empty runs are skipped, so ", and then" in a row cuts once. The clear afterwards puts
        // the moved-from vector back into a known empty state.
        if (!current.empty()) clauses.push_back(std::move(current));
        current.clear();
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i].lower;
        if (w == "," || w == ";" || w == "and" || w == "then") {
            end_clause();
        } else if (w == "after" && i + 1 < words.size() && words[i + 1].lower == "that") {
            end_clause();
            // Steps over "that" as well; an "after" without it is an ordinary word and stays in
            // the clause.
            ++i;
        } else if (w == "?") {
            continue;
        } else {
            current.push_back(words[i]);
        }
    }
    end_clause();
    return clauses;
}

std::string joined_lower(const std::vector<SentenceWord>& words) {
    std::string out;
    for (const SentenceWord& w : words) {
        if (!out.empty()) out += ' ';
        out += w.lower;
    }
    return out;
}

std::string join_written(const std::vector<SentenceWord>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += ' ';
        out += words[i].written;
    }
    return out;
}

bool has_word(const std::vector<SentenceWord>& words, std::string_view lower) {
    for (const SentenceWord& w : words)
        if (w.lower == lower) return true;
    return false;
}

bool is_letter(char32_t c) {
    return ascii_letter(c) || (c > 0x7F && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC));
}

bool is_letter_or_digit(char32_t c) {
    if (ascii_letter(c) || quorin::is_ascii_digit(c)) return true;
    if (c <= 0x7F) return false;
    const auto cp = static_cast<UChar32>(c);
    // The numeric type also takes in characters such as fractions and superscripts, which are not
    // alphabetic.
    return u_hasBinaryProperty(cp, UCHAR_ALPHABETIC) || u_getIntPropertyValue(cp, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool is_symbol_like(const SentenceWord& word) {
    const std::string& s = word.written;
    // Six bytes at most; since the loop below lets only ASCII through, that is also six
    // characters.
    if (s.empty() || s.size() > 6) return false;
    if (!((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'))) return false;
    bool digit = false;
    int capitals = 0;
    for (char c : s) {
        if (quorin::is_ascii_digit(c)) {
            digit = true;
        } else if (c >= 'A' && c <= 'Z') {
            ++capitals;
        } else if (!((c >= 'a' && c <= 'z') || c == '_')) {
            return false;
        }
    }
    // Shape decides first: a digit or at least two capitals. "R1", "x_2" and "VCC" pass, "Rin" and
    // "gain" do not.
    if (!digit && !(s.size() > 1 && capitals >= 2)) return false;
    const std::vector<SentenceWord> alone{word};
    // A word that passes on shape may still read as a unit when it stands alone, and then it does
    // not count as a symbol.
    return !spoken_unit(alone, 0).has_value();
}

std::vector<std::string> symbol_like_words(const std::vector<Clause>& clauses, std::size_t after) {
    std::vector<std::string> out;
    // Starts behind the clause at `after`, so that clause's own words are not collected.
    for (std::size_t c = after + 1; c < clauses.size(); ++c)
        for (const SentenceWord& w : clauses[c])
            if (is_symbol_like(w)) out.push_back(w.written);
    return out;
}

}  // namespace kalvor
