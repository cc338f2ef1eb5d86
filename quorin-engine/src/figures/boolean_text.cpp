/*
 * Two hand-written scanners that read truth assignments and boolean formulas out of text. Each
 * walks the text once with a byte index and returns none at the first thing it cannot read, so the
 * caller gets a complete reading or nothing. The positions they report are byte offsets into the
 * text passed in and fit no trimmed or re-cased copy. formula_variables sorts tokens into kinds
 * and leaves their order and nesting unchecked.
 */
#include "figures/boolean_text.hpp"

#include <unicode/uchar.h>

#include <algorithm>

#include "base/textspan.hpp"

namespace quorin {

namespace {

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Changes ASCII letters only, so the length stays the same and the bytes of other characters pass
// through untouched.
std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool is_white(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace

// Reads separator, name, "=" or ":", value, and repeats until the text ends. "p = true, q:0" gives
// p with the range 4 to 8 and q with 12 to 13, the end being exclusive.
std::optional<std::vector<Assignment>> assignment_list(std::string_view text) {
    if (text.empty() || text.size() > kBooleanTextMaxBytes) return std::nullopt;
    std::vector<Assignment> out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (true) {
        while (i < n && (is_white(text[i]) || text[i] == ',' || text[i] == ';')) ++i;
        if (i >= n) break;
        if (!(ascii_letter(text[i]) || text[i] == '_')) return std::nullopt;
        const std::size_t name_start = i;
        while (i < n && (ascii_letter(text[i]) || is_ascii_digit(text[i]) || text[i] == '_')) ++i;
        std::string name(text.substr(name_start, i - name_start));
        while (i < n && is_white(text[i])) ++i;
        if (i >= n || (text[i] != '=' && text[i] != ':')) return std::nullopt;
        ++i;
        while (i < n && is_white(text[i])) ++i;
        const std::size_t value_start = i;
        while (i < n && (ascii_letter(text[i]) || is_ascii_digit(text[i]))) ++i;
        if (i == value_start) return std::nullopt;
        const std::string value = ascii_lower(text.substr(value_start, i - value_start));
        // The scan above takes the whole run of letters and digits, so "true1" is refused as one
        // word instead of being read as "true" with a rest.
        if (value != "true" && value != "false" && value != "1" && value != "0" && value != "t" && value != "f")
            return std::nullopt;
        // Names are compared with their case, so "p" and "P" are two variables, but a second "p"
        // refuses the text.
        for (const Assignment& a : out)
            if (a.name == name) return std::nullopt;
        // Checked before the push, so six pairs pass and the seventh refuses the text.
        if (out.size() == kBooleanMaxVariables) return std::nullopt;
        out.push_back(Assignment{std::move(name), value_start, i});
    }
    // Reached with nothing read when the text holds only blanks and separators.
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<FormulaReading> formula_variables(std::string_view text) {
    if (text.size() > kBooleanTextMaxBytes) return std::nullopt;
    FormulaReading reading;
    std::size_t operators = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        // i stands on a character boundary at each turn, since every step advances by a decoded
        // length or over ASCII characters. Adding a token must keep this.
        const Utf8Char c = utf8_char_at(text, i);
        const char32_t cp = c.cp;
        if (is_unicode_white_space(cp) || cp == '(' || cp == ')') {
            i += c.len;
            continue;
        }
        switch (cp) {
            case '!':
            case '&':
            case '^':
            case '|':
            case '~':
            case 0x00AC:
            case 0x2192:
            case 0x2194:
            case 0x21D2:
            case 0x21D4:
            case 0x2227:
            case 0x2228:
            case 0x2295:
                ++operators;
                i += c.len;
                continue;
            default: break;
        }
        // These two count only as the start of "->" or "=>"; alone, or doubled as in "==", they
        // refuse the text.
        if (cp == '-' || cp == '=') {
            if (i + 1 < n && text[i + 1] == '>') {
                ++operators;
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (cp == '<') {
            // The bound on i + 2 protects both look-aheads, so a text that ends in "<-" is refused
            // without reading past its end.
            if (i + 2 < n && (text[i + 1] == '-' || text[i + 1] == '=') && text[i + 2] == '>') {
                ++operators;
                i += 3;
                continue;
            }
            return std::nullopt;
        }
        if (cp >= '0' && cp <= '9') {
            if (cp != '0' && cp != '1') return std::nullopt;
            if (i + 1 < n) {
                const Utf8Char next = utf8_char_at(text, i + 1);
                // Only a 0 or 1 standing alone is a constant. "10", "1.5" and "0x" are refused
                // here, since they are numbers or names rather than truth values.
                if (next.cp == '.' || next.cp == '_' || u_isalnum(static_cast<UChar32>(next.cp))) return std::nullopt;
            }
            i += 1;
            continue;
        }
        if (cp == '_' || u_isalpha(static_cast<UChar32>(cp))) {
            const std::size_t start = i;
            i += c.len;
            while (i < n) {
                const Utf8Char w = utf8_char_at(text, i);
                if (w.cp != '_' && !u_isalnum(static_cast<UChar32>(w.cp))) break;
                i += w.len;
            }
            const std::string_view word = text.substr(start, i - start);
            const std::string folded = ascii_lower(word);
            static constexpr std::string_view kOperatorWords[] = {"or",  "and",  "not",  "xor",    "iff",
                                                                  "nor", "nand", "xnor", "implies"};
            // Compared in lower case, so "AND" is an operator too and can never be a variable.
            // Variables keep their own case.
            if (std::find(std::begin(kOperatorWords), std::end(kOperatorWords), folded) != std::end(kOperatorWords)) {
                ++operators;
                continue;
            }
            if (folded == "true" || folded == "false") continue;
            // Each appearance is recorded with its place, while the list of variables is reduced
            // to distinct names after the loop.
            reading.occurrences.push_back(VariableOccurrence{start, i, std::string(word)});
            reading.variables.emplace_back(word);
            continue;
        }
        return std::nullopt;
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first.
    std::sort(reading.variables.begin(), reading.variables.end());
    reading.variables.erase(std::unique(reading.variables.begin(), reading.variables.end()), reading.variables.end());
    // The count is checked after duplicates are gone, so "p or p" has one variable. A lone word
    // such as "p" has no operator and "true and false" no variable, and neither is taken as a
    // formula.
    if (operators == 0 || reading.variables.empty() || reading.variables.size() > kBooleanMaxVariables)
        return std::nullopt;
    return reading;
}

}  // namespace quorin
