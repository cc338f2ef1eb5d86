// Normalising expression text into Python syntax, and cutting it into tokens.
#include <array>

#include <unicode/uchar.h>

#include "base/fault.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"
#include "runtime/regex.hpp"
#include "runtime/str_text.hpp"
#include "symbolic/reader.hpp"

namespace quorin {

// The table serves three users: build looks up the code of a call, the power pattern is made from
// the names, and the identifier pass uses them to tell functions from variables. The static
// storage keeps the returned span valid. log and ln share one code, whose derivative is 1/u, so
// log is the natural logarithm.
std::span<const SymFunctionEntry> sym_function_table() {
    static constexpr std::array<SymFunctionEntry, 19> table = {{
        {"arcsin", SymFn::Asin}, {"arccos", SymFn::Acos}, {"arctan", SymFn::Atan}, {"sinh", SymFn::Sinh},
        {"cosh", SymFn::Cosh},   {"tanh", SymFn::Tanh},   {"asin", SymFn::Asin},   {"acos", SymFn::Acos},
        {"atan", SymFn::Atan},   {"sqrt", std::nullopt},  {"sin", SymFn::Sin},     {"cos", SymFn::Cos},
        {"tan", SymFn::Tan},     {"sec", SymFn::Sec},     {"csc", SymFn::Csc},     {"cot", SymFn::Cot},
        {"exp", SymFn::Exp},     {"log", SymFn::Log},     {"ln", SymFn::Log},
    }};
    return table;
}

namespace {

// A pattern that does not compile is an internal fault, not a refusal of the user's text. That
// also holds for a pattern passed to regex_replace_all.
const CompiledPattern& fixed_pattern(std::string_view pattern) {
    auto p = re_compile(pattern, 0);
    if (!p) internal_fault("a fixed pattern");
    // The thread's cache keeps the pattern alive.
    return **p;
}

// Scans once from left to right and does not search inserted text again. `from` must not be empty:
// pos advances by its length, so an empty one would loop forever.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    // Any hit leaves pos above 0, so 0 means that nothing was found and s can stay as it is.
    if (pos == 0) return;
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

bool is_known_function(std::string_view name) {
    for (const SymFunctionEntry& e : sym_function_table())
        if (e.name == name) return true;
    return false;
}

// Built once from the function table, so a name added there is recognised here too. Group 1 is the
// name, group 2 the digits of the exponent, and the match ends with the opening parenthesis.
const std::string& function_power_pattern() {
    static const std::string pattern = [] {
        std::string names;
        for (const SymFunctionEntry& e : sym_function_table()) {
            if (!names.empty()) names += '|';
            names += e.name;
        }
        return "\\b(" + names + ")\\s*\\*\\*\\s*(\\d+)\\s*\\(";
    }();
    return pattern;
}

// sin**2(x) -> (sin(x))**2, for the first match; false when nothing was rewritten.
bool rewrite_function_power(std::string& s) {
    const CompiledPattern& p = fixed_pattern(function_power_pattern());
    auto m = re_exec(p, ReKind::Search, s, 0);
    if (!m || !*m) return false;
    const ReMatch& match = **m;
    const auto start = static_cast<std::size_t>(match.spans[0].start);
    const auto open = static_cast<std::size_t>(match.spans[0].end) - 1;  // the "(" ending the match
    int depth = 0;
    std::size_t close = std::string::npos;
    // Finds the parenthesis that closes the one at open: depth is 1 after the first character and
    // returns to 0 at its partner. Counting only round ones is enough, because brackets and braces
    // were replaced beforehand.
    for (std::size_t i = open; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        if (s[i] == ')') --depth;
        if (depth == 0) {
            close = i;
            break;
        }
    }
    // An unclosed argument leaves the text unchanged, and the false also ends the passes in
    // normalize_expression_text.
    if (close == std::string::npos) return false;
    const ReSpan name = match.spans[1], digits = match.spans[2];
    // For "sin**2(x)+1", start is 0, open 6 and close 8; the pieces "(", "sin", "(x)", ")**", "2"
    // and "+1" join to "(sin(x))**2+1".
    std::string out = s.substr(0, start);
    out += '(';
    out.append(s, static_cast<std::size_t>(name.start), static_cast<std::size_t>(name.end - name.start));
    out.append(s, open, close - open + 1);
    out += ")**";
    out.append(s, static_cast<std::size_t>(digits.start), static_cast<std::size_t>(digits.end - digits.start));
    out.append(s, close + 1, std::string::npos);
    // The spans are offsets into the old s, so it is replaced only after the last piece is copied.
    s = std::move(out);
    return true;
}

bool all_variable_letters(std::string_view run) {
    for (char c : run)
        if (c != 'x' && c != 'y' && c != 'z' && c != 't' && c != 'e') return false;
    return true;
}

// Makes implied products of letters explicit, so that the parser sees neither a long unknown name
// nor a call: "xy" becomes "x*y" and "x(y+1)" becomes "x*(y+1)". Text between the letter runs is
// copied unchanged.
std::string identifier_pass(const std::string& s) {
    const CompiledPattern& p = fixed_pattern("[A-Za-z_]+");
    auto matches = find_all_matches(p, s);
    if (!matches) return s;
    std::string out;
    std::size_t pos = 0;
    for (const ReMatch& m : *matches) {
        const auto a = static_cast<std::size_t>(m.spans[0].start), b = static_cast<std::size_t>(m.spans[0].end);
        out.append(s, pos, a - pos);
        pos = b;
        const std::string_view run(s.data() + a, b - a);
        const bool paren_after = b < s.size() && s[b] == '(';
        // These names can never be called, so a parenthesis right after one means multiplication.
        if (run == "e" || run == "x" || run == "y" || run == "z" || run == "t" || run == "pi") {
            out += run;
            if (paren_after) out += '*';
        } else if (is_known_function(run)) {
            out += run;
        } else if (all_variable_letters(run)) {
            for (std::size_t i = 0; i < run.size(); ++i) {
                if (i) out += '*';
                out += run[i];
            }
            if (paren_after) out += '*';
        } else {
            // An unknown word is kept whole, so that a later message can name it as it was
            // written.
            out += run;
        }
    }
    out.append(s, pos, std::string::npos);
    return out;
}

// ---------------------------------------------------------------------------------------------
// UTF-8

// Strict decoding; false for an invalid sequence (the base decoder reads it as a one-byte U+FFFD).
bool decode_utf8(std::string_view s, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Char c = utf8_char_at(s, i);
        // A real U+FFFD in the text takes three bytes, so a length of 1 marks a decoding failure.
        if (c.cp == 0xFFFD && c.len == 1) return false;
        out.push_back(c.cp);
        i += c.len;
    }
    return true;
}

void append_utf8(std::string& out, char32_t c) { utf8_append(out, c); }

bool is_alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }
// Covers the Unicode number categories, not just the digits 0 to 9. It is asked only after the
// first character of an identifier.
bool is_numeric(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0; }
bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Longer operators are tried first, or "**" would be read as two "*". i must lie inside t. The
// returned view points into static text and outlives the call; it is empty when no operator starts
// at i.
std::string_view match_operator(const std::u32string& t, std::size_t i) {
    static constexpr std::array<std::string_view, 5> three = {"**=", "//=", ">>=", "<<=", "..."};
    static constexpr std::array<std::string_view, 19> two = {"**", "//", "<<", ">>", "<=", ">=", "==", "!=", "->", ":=",
                                                             "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "@="};
    static constexpr std::string_view one = "+-*/%@&|^~<>()[]{},:.;=";
    auto at = [&](std::string_view op) {
        if (i + op.size() > t.size()) return false;
        for (std::size_t k = 0; k < op.size(); ++k)
            if (t[i + k] != static_cast<char32_t>(op[k])) return false;
        return true;
    };
    for (auto op : three)
        if (at(op)) return op;
    for (auto op : two)
        if (at(op)) return op;
    // The range check must precede the cast, which would cut a code point down to its low byte:
    // U+012B would pass for "+", which is 0x2B.
    if (t[i] < 0x80) {
        const auto pos = one.find(static_cast<char>(t[i]));
        if (pos != std::string_view::npos) return one.substr(pos, 1);
    }
    return {};
}

// The rest of the text after a line break at depth 0: only blank and comment lines.
bool only_comment_lines(const std::u32string& t, std::size_t from) {
    std::string rest;
    for (std::size_t i = from; i < t.size(); ++i) append_utf8(rest, t[i]);
    std::size_t start = 0;
    // start can equal the size for a last empty line; it then becomes size + 1, which ends the
    // loop.
    while (start <= rest.size()) {
        std::size_t end = rest.find('\n', start);
        if (end == std::string::npos) end = rest.size();
        const std::string line =
            text_strip(std::string_view(rest).substr(start, end - start), std::nullopt, true, true);
        if (!line.empty() && line[0] != '#') return false;
        start = end + 1;
    }
    return true;
}

// Position after a string literal that starts with the quote at i; none when it does not end.
std::optional<std::size_t> skip_string(const std::u32string& t, std::size_t i) {
    const char32_t q = t[i];
    // Triple quotes are tested first, as the first two of them would otherwise read as an empty
    // string.
    if (i + 2 < t.size() && t[i + 1] == q && t[i + 2] == q) {
        std::size_t k = i + 3;
        while (k < t.size()) {
            if (t[k] == '\\') {
                // The character after a backslash is skipped unseen, so an escaped quote does not
                // end the literal. k may pass the end, which ends the loop with no result.
                k += 2;
                continue;
            }
            if (k + 2 < t.size() + 0 && t[k] == q && t[k + 1] == q && t[k + 2] == q) return k + 3;
            ++k;
        }
        return std::nullopt;
    }
    std::size_t k = i + 1;
    while (k < t.size()) {
        if (t[k] == '\\') {
            k += 2;
            continue;
        }
        // Only a triple-quoted literal may span lines.
        if (t[k] == '\n') return std::nullopt;
        if (t[k] == q) return k + 1;
        ++k;
    }
    return std::nullopt;
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
    std::u32string ignored;
    return decode_utf8(s, ignored);
}

std::string utf8_lossy(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) utf8_append(out, utf8_next(s, i));
    return out;
}

std::string regex_replace_all(std::string_view pattern, std::string_view replacement, std::string_view subject) {
    const CompiledPattern& p = fixed_pattern(pattern);
    auto r = re_sub_text(p, replacement, subject);
    if (!r) return std::string(subject);
    return std::move(*r);
}

// The order of the steps matters. "sin²(x)(x+1)" first becomes "sin**2(x)(x+1)", then
// "(sin(x))**2(x+1)", and only then does the digit rule insert the last "*", giving
// "(sin(x))**2*(x+1)". Run earlier, that rule would put a "*" between the exponent and the
// argument of sin.
std::string normalize_expression_text(std::string_view text) {
    std::string s = text_strip(text, std::nullopt, true, true);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> replacements = {{
        {"^", "**"},
        {"\u2212", "-"},
        {"\u00B7", "*"},
        {"\u00D7", "*"},
        {"\u03C0", "pi"},
        {"\u00B2", "**2"},
        {"\u00B3", "**3"},
        {"\u03B8", "theta"},
        {"{", "("},
        {"}", ")"},
        {"[", "("},
        {"]", ")"},
    }};
    for (const auto& [from, to] : replacements) replace_all(s, from, to);
    // Each pass rewrites one match, so at most four function powers are handled. A rewritten one
    // no longer has its name directly before "**" and is not found again.
    for (int pass = 0; pass < 4; ++pass)
        if (!rewrite_function_power(s)) break;
    s = identifier_pass(s);
    // The lookahead keeps an exponent part inside its number: "2e5" stays, while "2e" becomes
    // "2*e" and "2x" becomes "2*x".
    s = regex_replace_all("(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])", "\\1*\\2", s);
    // A closing parenthesis followed by a letter, digit or "(" is a product: ")(" becomes ")*(".
    s = regex_replace_all("\\)\\s*([A-Za-z0-9(])", ")*\\1", s);
    return s;
}

// Cuts the text by Python's rules and works on code points, so one index step is one character.
// Every list it returns finishes with an End token; text that cannot be cut gives none.
std::optional<std::vector<ExprToken>> tokenize_expression(std::string_view normalized) {
    std::u32string t;
    if (!decode_utf8(normalized, t)) return std::nullopt;
    std::vector<ExprToken> tokens;
    int depth = 0;
    std::size_t i = 0;
    auto text_of = [&](std::size_t a, std::size_t b) {
        std::string s;
        for (std::size_t k = a; k < b; ++k) append_utf8(s, t[k]);
        return s;
    };
    while (i < t.size()) {
        const char32_t c = t[i];
        if (c == ' ' || c == '\t' || c == '\f') {
            ++i;
        } else if (c == '\n' || c == '\r') {
            // Inside parentheses a line break is mere space. At depth 0 it ends the expression,
            // and only blank or comment lines may follow.
            if (depth > 0) {
                ++i;
                continue;
            }
            if (!only_comment_lines(t, i)) return std::nullopt;
            tokens.push_back({ExprToken::Kind::End, {}});
            return tokens;
        } else if (c == '#') {
            while (i < t.size() && t[i] != '\n') ++i;
        } else if (c == '\\') {
            // A backslash before a line break joins the two lines; anywhere else outside a string
            // it is refused.
            if (i + 1 < t.size() && (t[i + 1] == '\n' || t[i + 1] == '\r')) {
                i += 2;
            } else {
                return std::nullopt;
            }
        } else if (is_ascii_digit(c) || (c == '.' && i + 1 < t.size() && is_ascii_digit(t[i + 1]))) {
            // Letters, dots and underscores are taken greedily, without checking that they form a
            // valid number; the token carries the raw text onward.
            std::size_t k = i;
            while (k < t.size()) {
                const char32_t d = t[k];
                if (is_ascii_letter(d) || is_ascii_digit(d) || d == '.' || d == '_') {
                    ++k;
                } else if ((d == '+' || d == '-') && k > i && (t[k - 1] == 'e' || t[k - 1] == 'E')) {
                    ++k;
                } else {
                    break;
                }
            }
            tokens.push_back({ExprToken::Kind::Number, text_of(i, k)});
            i = k;
        } else if (c == '_' || is_alphabetic(c)) {
            std::size_t k = i;
            while (k < t.size() && (t[k] == '_' || is_alphabetic(t[k]) || is_numeric(t[k]))) ++k;
            // One or two of these letters directly before a quote are a string prefix, as in
            // rb'...', not a name.
            const bool prefix = k - i <= 2 && k < t.size() && (t[k] == '\'' || t[k] == '"') && [&] {
                for (std::size_t m = i; m < k; ++m)
                    if (std::u32string_view(U"rRbBuUfF").find(t[m]) == std::u32string_view::npos) return false;
                return true;
            }();
            if (prefix) {
                auto end = skip_string(t, k);
                if (!end) return std::nullopt;
                tokens.push_back({ExprToken::Kind::String, {}});
                i = *end;
            } else {
                tokens.push_back({ExprToken::Kind::Identifier, text_of(i, k)});
                i = k;
            }
        } else if (c == '\'' || c == '"') {
            auto end = skip_string(t, i);
            if (!end) return std::nullopt;
            tokens.push_back({ExprToken::Kind::String, {}});
            i = *end;
        } else {
            std::string_view op = match_operator(t, i);
            if (op.empty()) return std::nullopt;
            if (op == "(") ++depth;
            // Refused at once, because ")(" would balance to 0 by the end. An opening parenthesis
            // left unclosed is caught after the loop.
            if (op == ")" && --depth < 0) return std::nullopt;
            tokens.push_back({ExprToken::Kind::Operator, std::string(op)});
            i += op.size();
        }
    }
    if (depth != 0) return std::nullopt;
    tokens.push_back({ExprToken::Kind::End, {}});
    return tokens;
}

}  // namespace quorin
