/*
 * Turns list text into JSON arrays of numbers, compares such arrays, writes doubles as number text
 * and finds the unit that follows a value in a token run. List text goes through strict JSON first
 * and a more lenient bracket reader second, and both results must pass the same shape check.
 * Numbers stay as text inside the arrays and become doubles only when compared. The functions
 * share no state, and failure comes back as an empty optional, NaN, null or false.
 */
#include "ask/lists.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "ask/tokens.hpp"

namespace quorin {

namespace {

// Holds for each array on its own, not for the total across nested ones.
constexpr std::size_t kMaxListItems = 2000;

// Only gathers a candidate run: "1-2" passes here and is left for reads_as_decimal to judge.
bool list_char(char c) { return is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }

// The trimmed view points into the same buffer, so the pointer difference is the white space
// skipped; an all-blank rest moves i to the end.
void skip_ws(std::string_view s, std::size_t& i) {
    auto rest = s.substr(i);
    auto t = trim_unicode_white_space(rest);
    i = t.empty() ? s.size() : i + static_cast<std::size_t>(t.data() - rest.data());
}

// Expects i on '[' and leaves it just past the matching ']'. After a failure i stays where reading
// stopped.
std::optional<JsonValue> read_bracket_list(std::string_view s, std::size_t& i, int depth) {
    if (depth > 4 || i >= s.size() || s[i] != '[') return std::nullopt;
    ++i;
    JsonValue arr = JsonValue::array();
    for (;;) {
        skip_ws(s, i);
        if (i < s.size() && s[i] == ']') {  // an empty list, or a comma before the closing bracket
            ++i;
            return arr;
        }
        if (i >= s.size()) return std::nullopt;
        if (s[i] == '[') {
            auto inner = read_bracket_list(s, i, depth + 1);
            if (!inner) return std::nullopt;
            arr.push(std::move(*inner));
        } else {
            std::size_t b = i;
            while (i < s.size() && list_char(s[i])) ++i;
            auto run = s.substr(b, i - b);
            if (run.empty() || !reads_as_decimal(run)) return std::nullopt;
            double v = decimal_value(run);
            if (!std::isfinite(v)) return std::nullopt;
            // Text that is already a JSON number keeps its digits as written; other spellings are
            // rewritten through the double.
            arr.push(json_is_number_text(run) ? JsonValue::number_text(std::string(run)) : json_number_from_double(v));
        }
        if (arr.size() > kMaxListItems) return std::nullopt;
        skip_ws(s, i);
        if (i >= s.size()) return std::nullopt;
        if (s[i] == ',') {
            ++i;
            continue;
        }
        if (s[i] == ']') {
            ++i;
            return arr;
        }
        return std::nullopt;
    }
}

// Nesting may go three levels deep. The bracket reader lets a fourth through, which is refused
// here. Empty lists pass.
bool list_shape(const JsonValue& v, int level) {
    if (!v.is_array() || v.size() > kMaxListItems) return false;
    for (const auto& e : v.items()) {
        if (e.is_number()) continue;
        if (level < 3 && list_shape(e, level + 1)) continue;
        return false;
    }
    return true;
}

}  // namespace

std::optional<JsonValue> parse_list_text(std::string_view text) {
    auto trimmed = trim_unicode_white_space(text);
    std::string rewritten;
    std::string_view src = text;
    // Only the outer pair is rewritten: "(1, 2)" becomes "[1, 2]", while inner parentheses still
    // fail.
    if (utf8_char_count(trimmed) >= 2 && trimmed.front() == '(' && trimmed.back() == ')') {
        rewritten = "[" + std::string(trimmed.substr(1, trimmed.size() - 2)) + "]";
        src = rewritten;
    }
    std::optional<JsonValue> value;
    if (auto parsed = json_parse(src)) {
        value = std::move(parsed.value);
    } else {
        auto t = trim_unicode_white_space(src);
        std::size_t i = 0;
        auto v = read_bracket_list(t, i, 1);
        // Text left after the closing bracket fails the whole reading.
        if (!v || i != t.size()) return std::nullopt;
        value = std::move(v);
    }
    if (!list_shape(*value, 1)) return std::nullopt;
    return value;
}

// The tolerance is relative to the larger magnitude: at 1e-9, 1000000 and 1000000.0005 agree,
// since 0.0005 is under 0.001. The tiny floor keeps the scale above zero when both are 0.
bool numbers_agree(double x, double y, double tolerance) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    double scale = std::max({std::fabs(x), std::fabs(y), 1e-300});
    return std::fabs(x - y) <= tolerance * scale;
}

double json_number_value(const JsonValue& v) {
    if (!v.is_number()) return std::numeric_limits<double>::quiet_NaN();
    double d = decimal_value(v.text());
    return std::isfinite(d) ? d : std::numeric_limits<double>::quiet_NaN();
}

// Lists of different lengths disagree, and so does a number against a list. A number that reads as
// NaN agrees with nothing, itself included.
bool number_lists_agree(const JsonValue& a, const JsonValue& b) {
    if (a.is_array() && b.is_array())
        return std::equal(a.items().begin(), a.items().end(), b.items().begin(), b.items().end(), number_lists_agree);
    if (a.is_number() && b.is_number()) return numbers_agree(json_number_value(a), json_number_value(b), 1e-9);
    return false;
}

// Looks only at first elements, so [1, [2]] has depth 1; an empty list counts as 1.
std::size_t list_depth(const JsonValue& v) {
    if (!v.is_array()) return 0;
    if (v.size() == 0) return 1;
    return 1 + list_depth(v.items()[0]);
}

// Keeps a mark of a floating value in the text: 3 gives "3.0", and "1e+20" becomes "1e20".
JsonValue json_number_from_double(double x) {
    if (!std::isfinite(x)) return JsonValue::null();
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    std::string s(buf, r.ptr);
    if (auto e = s.find("e+"); e != std::string::npos) s.erase(e + 1, 1);
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return JsonValue::number_text(std::move(s));
}

// Never uses an exponent, so the buffer must hold over 300 digits for the largest and smallest
// doubles.
std::string shortest_positional(double x) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    if (s.find('.') == std::string::npos) s += ".0";
    return s;
}

// Tries ever longer runs after the value and keeps the last that parses, with its token count. If
// "kg/m" is followed by a token that breaks the run, "kg/m" stands. The first token may be spaced
// from the value; later ones must touch.
std::optional<UnitReading> scan_unit_after(const std::vector<Token>& tokens, std::size_t count, std::size_t position) {
    std::optional<UnitReading> best;
    std::string buffer;
    for (std::size_t i = 1; i <= 7; ++i) {
        std::size_t p = position + i;
        if (p >= count || p >= tokens.size()) break;
        const Token& t = tokens[p];
        if (i >= 2 && t.spaced) break;
        switch (t.kind) {
            case TokenKind::Symbol:
                if (std::string_view("/^*()\u00b0%-").find(t.raw) == std::string_view::npos) return best;
                if (i == 1 && t.raw != "%" && t.raw != "\u00b0") return best;
                break;
            case TokenKind::Group: return best;
            case TokenKind::Number:
                if (i == 1) return best;
                break;
            case TokenKind::Word: break;
        }
        buffer += t.raw;
        char last = buffer.back();
        // A run ending in an operator or open bracket is unfinished, so it waits for the next
        // token.
        if (last == '(' || last == '*' || last == '-' || last == '/' || last == '^') continue;
        if (auto scale = parse_unit(buffer); scale.ok()) best = UnitReading{buffer, i, *scale};
    }
    return best;
}

bool same_dimensions(const Dimension& a, const Dimension& b) { return a == b; }

bool is_dimensionless(const Dimension& d) { return d == Dimension{}; }

}  // namespace quorin
