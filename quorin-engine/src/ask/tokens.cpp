/*
 * Turns question text into tokens and words into matchable keys. Text is first folded character by
 * character, so typographic dashes, quotes and comparison signs become their plain forms, and then
 * scanned once from left to right, with the first of five cases that fits taking its characters.
 * Words pass through lower-casing, apostrophe removal, stop-word filtering and plural folding, in
 * that order, when a text is reduced to its telling words. Nothing is kept between calls except
 * the sorted stop-word table, built on first use.
 */
#include "ask/tokens.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/str_text.hpp"

namespace quorin {

// Entries are lower case and compared exactly, so callers must lower-case first. The array length
// has to match the list: a larger number would pad it with empty strings and make the empty word a
// stop word.
const std::array<std::string_view, 110> STOP_WORDS = {
    "a",     "an",     "the",     "of",        "in",        "on",      "at",       "to",     "for",      "and",
    "or",    "is",     "are",     "was",       "were",      "be",      "been",     "by",     "with",     "from",
    "as",    "that",   "this",    "these",     "those",     "it",      "its",      "what",   "which",    "who",
    "whom",  "find",   "compute", "calculate", "determine", "given",   "give",     "using",  "use",      "how",
    "does",  "do",     "if",      "when",      "where",     "there",   "then",     "than",   "into",     "per",
    "has",   "have",   "had",     "will",      "would",     "can",     "could",    "should", "must",     "we",
    "you",   "your",   "our",     "i",         "me",        "my",      "they",     "their",  "he",       "she",
    "his",   "her",    "them",    "so",        "such",      "each",    "any",      "all",    "some",     "about",
    "after", "before", "over",    "under",     "between",   "through", "during",   "out",    "up",       "down",
    "off",   "not",    "no",      "only",      "also",      "very",    "just",     "please", "evaluate", "obtain",
    "get",   "whats",  "what's",  "let",       "suppose",   "assume",  "consider", "value",  "result",   "answer"};

bool is_stop_word(std::string_view w) {
    // Asked for every word of every text the reader looks at: a sorted copy keeps it cheap.
    static const auto sorted = [] {
        // The copy is sorted once, when the static is initialised; binary_search needs the same
        // ordering that sort used.
        auto words = STOP_WORDS;
        std::sort(words.begin(), words.end());
        return words;
    }();
    return std::binary_search(sorted.begin(), sorted.end(), w);
}

bool is_white_space(char32_t c) {
    // ASCII is settled without ICU: the space, and tab through carriage return.
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool is_letter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_upper_letter(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z';
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}

// A character above U+00B1 of the number categories Nd, Nl, No.
static bool is_other_number(char32_t c) {
    // ASCII digits are excluded by this bound, but superscript two (U+00B2) is just above it, so
    // "x²" can stay a single word in tokenize_text.
    if (c <= 0xB1) return false;
    auto t = u_charType(static_cast<UChar32>(c));
    return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

std::string to_lower(std::string_view s) {
    if (std::all_of(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        std::string out(s);
        for (auto& ch : out)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        return out;
    }
    // An invalid byte reads as U+FFFD, as everywhere in the reader; ICU's mapping would keep it.
    std::string valid;
    valid.reserve(s.size());
    // utf8_next advances i itself, which is why the loop has no step of its own.
    for (std::size_t i = 0; i < s.size();) utf8_append(valid, utf8_next(s, i));
    return text_lower(valid);
}

std::string without_apostrophes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // Only the plain apostrophe is dropped; curly ones have already become plain in text that came
    // through tokenize_text.
    for (char ch : s)
        if (ch != '\'') out.push_back(ch);
    return out;
}

std::vector<std::string_view> split_on(std::string_view s, char sep) {
    // The pieces are views into s, so its storage must outlive them. Empty pieces are kept: "a,,b"
    // gives three, and an empty input gives one empty piece.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        auto p = s.find(sep, start);
        if (p == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// Python's float() on the characters digits, + - . e E: sign, mantissa with a digit, optional exponent.
bool reads_as_decimal(std::string_view s) {
    // A digit is required on at least one side of the point, and after an exponent mark: "5.",
    // ".5" and "+1e-3" pass, while ".", "1e" and the empty string fail.
    std::size_t i = 0;
    const auto sign = [&] {
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    };
    const auto digits = [&] {  // whether any were read
        const std::size_t from = i;
        while (i < s.size() && is_ascii_digit(s[i])) ++i;
        return i > from;
    };
    sign();
    bool digit = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        // digits() must come first in this test. With the operands swapped, "1.5" would
        // short-circuit on the digit before the point, leave the 5 unread and fail the final
        // length check.
        digit = digits() || digit;
    }
    if (!digit) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        sign();
        if (!digits()) return false;
    }
    return i == s.size();
}

double decimal_value(std::string_view s) {
    // from_chars takes a leading minus but not a leading plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // A partial read such as "12x" counts as no number. On overflow from_chars still moves ptr
    // past the whole number, so this check does not catch out-of-range values before the next one
    // handles them.
    if (r.ptr != s.data() + s.size()) return std::numeric_limits<double>::quiet_NaN();
    // from_chars refuses overflow and underflow; Python gives inf or 0.
    if (r.ec == std::errc::result_out_of_range) return std::strtod(std::string(s).c_str(), nullptr);
    return r.ec == std::errc() ? v : std::numeric_limits<double>::quiet_NaN();
}

namespace {

// Takes the half-open range [b, e) of code points back to UTF-8; the reserve is only a lower
// bound, since one code point may need several bytes.
std::string encode(const std::u32string& cs, std::size_t b, std::size_t e) {
    std::string out;
    out.reserve(e - b);
    for (std::size_t k = b; k < e; ++k) utf8_append(out, cs[k]);
    return out;
}

// After one of these characters a sign belongs to the number that follows. "x=-3" therefore yields
// -3, while "5-3" yields 5, a minus symbol and 3.
bool opens_signed_number(char32_t prev) {
    switch (prev) {
        case '(':
        case '[':
        case '{':
        case ',':
        case '=':
        case ':':
        case ';':
        case '<':
        case '>': return true;
        default: return false;
    }
}

}  // namespace

std::vector<Token> tokenize_text(std::string_view text) {
    // Character folding of at most the first 2,000 characters.
    std::u32string cs;
    // One input character can fold to two, as U+2264 does, so 2,000 characters need room for at
    // most 4,000.
    cs.reserve(std::min<std::size_t>(text.size(), 4000));
    {
        std::size_t i = 0, n = 0;
        // The limit counts characters read, not characters produced by folding.
        while (i < text.size() && n < kMaxTextChars) {
            char32_t c = utf8_next(text, i);
            ++n;
            switch (c) {
                case 0x00A0: cs.push_back(' '); break;
                case 0x00B7:
                case 0x00D7:
                case 0x22C5: cs.push_back('*'); break;
                // With dashes and the minus sign folded to a hyphen, the number case below can
                // recognise a typographic minus as a sign.
                case 0x2013:
                case 0x2014:
                case 0x2212: cs.push_back('-'); break;
                // A plain apostrophe lets the word case keep "what’s" in one token.
                case 0x2018:
                case 0x2019: cs.push_back('\''); break;
                case 0x201C:
                case 0x201D: cs.push_back('"'); break;
                // Written as two characters so that it gives the same two symbol tokens as a typed
                // "<=".
                case 0x2264:
                    cs.push_back('<');
                    cs.push_back('=');
                    break;
                case 0x2265:
                    cs.push_back('>');
                    cs.push_back('=');
                    break;
                default: cs.push_back(c);
            }
        }
    }
    const std::size_t n = cs.size();
    std::vector<Token> out;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t i = 0;
    while (i < n) {
        // Once the token limit is reached the rest of the text is dropped without any signal to
        // the caller.
        if (out.size() >= kMaxTokens) break;
        char32_t c = cs[i];
        if (is_white_space(c)) {
            ++i;
            continue;
        }
        bool spaced = i == 0 || is_white_space(cs[i - 1]);
        // Parameters come as raw then text, whereas Token is initialised with text first. The
        // lambda captures spaced by reference, so it records whether white space or the start of
        // the text came before this token.
        auto push = [&](std::string raw, std::string text, double value, TokenKind kind) {
            out.push_back(Token{std::move(text), std::move(raw), value, spaced, kind});
        };
        // 1. a parenthesised list of numbers
        if (c == '(') {
            // The scan stops at either parenthesis, so only an innermost pair can form a group: in
            // "(1, (2, 3))" the outer "(" becomes a symbol and "(2, 3)" a group.
            std::size_t j = i + 1;
            while (j < n && cs[j] != '(' && cs[j] != ')') ++j;
            if (j < n && cs[j] == ')') {
                std::string inner = encode(cs, i + 1, j);
                auto pieces = split_on(inner, ',');
                // One number in parentheses is not a list, so "(5)" stays three tokens.
                bool ok = pieces.size() >= 2 && pieces.size() <= 2000;
                std::string joined = "(";
                for (std::size_t k = 0; ok && k < pieces.size(); ++k) {
                    auto p = trim_unicode_white_space(pieces[k]);
                    // An empty piece fails here, so "(1,)" is no group. Accepted lists are
                    // respelled with uniform spacing: "(1,2 ,3)" becomes "(1, 2, 3)" in both raw
                    // and text.
                    ok = reads_as_decimal(p);
                    if (k) joined += ", ";
                    joined += p;
                }
                if (ok) {
                    joined += ")";
                    push(joined, joined, nan, TokenKind::Group);
                    i = j + 1;
                    continue;
                }
            }
            // otherwise a lone "(", a symbol (5.)
        }
        // 2. a bracketed vector or matrix
        if (c == '[') {
            // The scan starts on the opening bracket itself, so depth is 1 before any "]" can
            // lower it. "[[1,2],[3,4]]" closes only at its last bracket and becomes one token; the
            // contents are not checked here.
            std::size_t depth = 0, j = i;
            for (; j < n; ++j) {
                if (cs[j] == '[')
                    ++depth;
                else if (cs[j] == ']' && --depth == 0)
                    break;
            }
            if (j < n) {
                std::string raw = encode(cs, i, j + 1);
                std::string low = to_lower(raw);
                push(std::move(raw), std::move(low), nan, TokenKind::Group);
                i = j + 1;
                continue;
            }
            // otherwise a lone "[", a symbol (5.)
        }
        // 3. a number
        const bool starts_number = is_ascii_digit(c) || (c == '.' && i + 1 < n && is_ascii_digit(cs[i + 1])) ||
                                   ((c == '+' || c == '-') &&
                                    ((i + 1 < n && is_ascii_digit(cs[i + 1])) ||
                                     (i + 2 < n && cs[i + 1] == '.' && is_ascii_digit(cs[i + 2]))) &&
                                    (i == 0 || is_white_space(cs[i - 1]) || opens_signed_number(cs[i - 1])));
        if (starts_number) {
            std::size_t j = i;
            if (cs[j] == '+' || cs[j] == '-') ++j;
            while (j < n && is_ascii_digit(cs[j])) ++j;
            // The point is taken only with a digit after it, so a number ending a sentence, "is
            // 5.", leaves the full stop as its own symbol.
            if (j + 1 < n && cs[j] == '.' && is_ascii_digit(cs[j + 1])) {
                ++j;
                while (j < n && is_ascii_digit(cs[j])) ++j;
            }
            if (j < n && (cs[j] == 'e' || cs[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < n && (cs[k] == '+' || cs[k] == '-')) ++k;
                std::size_t d = k;
                while (d < n && is_ascii_digit(cs[d])) ++d;
                // An exponent needs digits and no letter right after them. "2e5" is one number,
                // but "2e5x" gives 2 and the word "e5x", and "3em" gives 3 and "em".
                if (d > k && !(d < n && is_letter(cs[d]))) j = d;
            }
            std::string raw = encode(cs, i, j);
            double v = decimal_value(raw);
            // The lower-cased text differs from raw only in the exponent mark.
            std::string low = raw;
            for (auto& ch : low)
                if (ch == 'E') ch = 'e';
            push(std::move(raw), std::move(low), v, TokenKind::Number);
            i = j;
            continue;
        }
        // 4. a word
        if (is_letter(c) || c == '_') {
            std::size_t j = i + 1;
            while (j < n) {
                char32_t d = cs[j];
                if (is_letter(d) || is_ascii_digit(d) || d == '_' || is_other_number(d)) {
                    // A hyphen or apostrophe joins only when a letter follows, and both are
                    // consumed together. "chi-square" is one word, while "x-1" gives "x", a minus
                    // symbol and 1.
                    ++j;
                } else if ((d == '-' || d == '\'') && j + 1 < n && is_letter(cs[j + 1])) {
                    j += 2;
                } else {
                    break;
                }
            }
            std::string raw = encode(cs, i, j);
            std::string low = to_lower(raw);
            push(std::move(raw), std::move(low), nan, TokenKind::Word);
            i = j;
            continue;
        }
        // 5. any other character
        std::string raw = encode(cs, i, i + 1);
        std::string low = to_lower(raw);
        push(std::move(raw), std::move(low), nan, TokenKind::Symbol);
        ++i;
    }
    return out;
}

std::string fold_word(std::string_view w) {
    // The whole word must be the letter for its name to replace it. Mu is listed twice because the
    // Greek letter and the micro sign are different code points.
    static constexpr std::pair<std::string_view, std::string_view> greek[] = {
        {"\u03C3", "sigma"}, {"\u03BC", "mu"},    {"\u00B5", "mu"},    {"\u03BB", "lambda"},
        {"\u03B1", "alpha"}, {"\u03B2", "beta"},  {"\u03C1", "rho"},   {"\u03B8", "theta"},
        {"\u03C9", "omega"}, {"\u03B4", "delta"}, {"\u0394", "delta"}, {"\u03C0", "pi"}};
    for (auto& [g, name] : greek)
        if (w == g) return std::string(name);
    // Without this exception the plural rule would turn it into "time".
    if (w == "times") return std::string(w);
    // Length is counted in characters, not bytes, so accented or Greek letters do not make a short
    // word look long enough to fold.
    std::size_t n = utf8_char_count(w);
    if (n < 4) return std::string(w);
    auto ends = [&](std::string_view suf) { return w.size() >= suf.size() && w.substr(w.size() - suf.size()) == suf; };
    // "studies" becomes "study", but four-letter "ties" falls through to the next rule and becomes
    // "tie".
    if (n > 4 && ends("ies")) return std::string(w.substr(0, w.size() - 3)) + "y";
    // "means" becomes "mean"; the excluded endings keep "class", "status" and "analysis" whole.
    if (ends("s") && !ends("ss") && !ends("us") && !ends("is")) return std::string(w.substr(0, w.size() - 1));
    return std::string(w);
}

std::vector<std::string> text_words(std::string_view text) {
    std::vector<std::string> out;
    for (const auto& t : tokenize_text(text)) {
        if (t.kind != TokenKind::Word) continue;
        // Apostrophes go before folding, so "student's" becomes "students" and then "student".
        std::string w = without_apostrophes(t.text);
        std::string f = fold_word(w);
        // Both forms are tested because folding can produce a stop word: "values" is not listed,
        // but "value" is.
        if (!is_stop_word(w) && !is_stop_word(f)) out.push_back(std::move(f));
        // A hyphenated word adds its parts as well as itself: "chi-squares" gives "chi-square",
        // "chi" and "square". Order and repeats are kept.
        if (w.find('-') != std::string::npos) {
            for (auto piece : split_on(w, '-'))
                if (!piece.empty() && !is_stop_word(piece)) out.push_back(fold_word(piece));
        }
    }
    return out;
}

std::vector<std::string> word_pieces(const std::vector<Token>& tokens) {
    std::vector<std::string> out;
    for (const auto& t : tokens) {
        if (t.kind != TokenKind::Word) continue;
        // Unlike text_words, this keeps stop words, leaves plurals unfolded and yields only the
        // parts of a hyphenated word, not the whole.
        for (auto piece : split_on(t.text, '-'))
            if (!piece.empty()) out.push_back(without_apostrophes(piece));
    }
    return out;
}

}  // namespace quorin
