/*
 * Turns a unit text into a UnitScale. normalise rewrites typographic signs to ASCII, tokenize cuts
 * the result into tokens, and a recursive descent combines the scales of the single words.
 * parse_unit_expr applies * and / from left to right, parse_factor reads one word, 1 or bracket
 * with its power, and the two call each other for nested brackets, sharing one position. Dimension
 * exponents stay exact fractions, computed in 128 bits and checked against 64, while factors are
 * doubles. So "km/h" gives factor 1000 / 3600, length 1 and time -1.
 */
#include "core/units.hpp"

#include "base/textspan.hpp"

#include <unicode/uchar.h>

#include <cmath>
#include <limits>

namespace quorin {
namespace {

// The limits are held as 128-bit values so that comparisons such as kI64Max + 1 are made without
// overflow.
constexpr __int128 kI64Min = std::numeric_limits<std::int64_t>::min();
constexpr __int128 kI64Max = std::numeric_limits<std::int64_t>::max();

bool is_ascii_letter(char32_t cp) { return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'); }

bool is_alphanumeric(char32_t cp) {
    // ASCII is answered without the Unicode tables. Beyond it, letters and digits are not enough:
    // letter numbers and other numbers count too, so "½" is alphanumeric here.
    if (cp < 0x80) return is_ascii_letter(cp) || is_ascii_digit(cp);
    const auto c = static_cast<UChar32>(cp);
    if (u_isUAlphabetic(c)) return true;
    const auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// ASCII letters and the four signs that unit words may hold: ° µ Ω μ.
bool is_word_char(char32_t cp) {
    return is_ascii_letter(cp) || cp == 0x00B0 || cp == 0x00B5 || cp == 0x03A9 || cp == 0x03BC;
}

// Optional "+" or "-", then decimal digits only.
std::optional<std::int64_t> read_i64(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // A lone sign, like an empty text, is no number.
    if (s.empty()) return std::nullopt;
    __int128 value = 0;
    for (const char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
        // Magnitudes up to 2^63 pass here because the sign is applied later, and -2^63 is a valid
        // result. Stopping at once above that also keeps value * 10 far inside 128 bits, however
        // long the text is.
        if (value > kI64Max + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Catches the one magnitude the loop lets through for a positive number: 9223372036854775808
    // is refused, with a minus it is accepted.
    if (value < kI64Min || value > kI64Max) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

Failure not_a_unit(std::string_view source) { return Failure{"not a unit: " + std::string(source)}; }

// One row per symbol. The exponents follow the order of BaseDim, because scale_of and the code
// after it address them by index, and factor leads to the SI unit with kg as the mass base, which
// is why "g" has 0.001.
struct SymbolRow {
    std::string_view symbol;
    double factor;
    std::array<std::int64_t, kBaseDims> exponents;  // kg m s A K mol cd rad
    bool prefixable;
};

constexpr double kPi = 3.141592653589793;

// Matching is by exact bytes, so case matters: "cal" is 4.184 and "Cal" is 4184. The first
// matching row wins, so a repeated symbol further down would have no effect. "rpm" carries an
// angle exponent and the factor 2π/60, which keeps it a different dimension from "Hz".
constexpr SymbolRow kSymbols[] = {
    {"%", 0.01, {0, 0, 0, 0, 0, 0, 0, 0}, false},
    {"A", 1, {0, 0, 0, 1, 0, 0, 0, 0}, true},
    {"C", 1, {0, 0, 1, 1, 0, 0, 0, 0}, true},
    {"F", 1, {-1, -2, 4, 2, 0, 0, 0, 0}, true},
    {"H", 1, {1, 2, -2, -2, 0, 0, 0, 0}, true},
    {"J", 1, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"K", 1, {0, 0, 0, 0, 1, 0, 0, 0}, true},
    {"L", 0.001, {0, 3, 0, 0, 0, 0, 0, 0}, true},
    {"N", 1, {1, 1, -2, 0, 0, 0, 0, 0}, true},
    {"S", 1, {-1, -2, 3, 2, 0, 0, 0, 0}, true},
    {"T", 1, {1, 0, -2, -1, 0, 0, 0, 0}, true},
    {"V", 1, {1, 2, -3, -1, 0, 0, 0, 0}, true},
    {"W", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"g", 0.001, {1, 0, 0, 0, 0, 0, 0, 0}, true},
    {"h", 3600, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"m", 1, {0, 1, 0, 0, 0, 0, 0, 0}, true},
    {"s", 1, {0, 0, 1, 0, 0, 0, 0, 0}, true},
    {"t", 1000, {1, 0, 0, 0, 0, 0, 0, 0}, false},
    {"VA", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"eV", 1.602176634e-19, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"Pa", 1, {1, -1, -2, 0, 0, 0, 0, 0}, true},
    {"Wb", 1, {1, 2, -2, -1, 0, 0, 0, 0}, true},
    {"cd", 1, {0, 0, 0, 0, 0, 0, 1, 0}, false},
    {"yd", 0.9144, {0, 1, 0, 0, 0, 0, 0, 0}, false},
    {"kg", 1, {1, 0, 0, 0, 0, 0, 0, 0}, false},
    {"Wh", 3600, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"mi", 1609.344, {0, 1, 0, 0, 0, 0, 0, 0}, false},
    {"Nm", 1, {1, 2, -2, 0, 0, 0, 0, 0}, false},
    {"hp", 745.6998715822702, {1, 2, -3, 0, 0, 0, 0, 0}, false},
    {"hr", 3600, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"yr", 31557600, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"ft", 0.3048, {0, 1, 0, 0, 0, 0, 0, 0}, false},
    {"Hz", 1, {0, 0, -1, 0, 0, 0, 0, 0}, true},
    {"\u03A9", 1, {1, 2, -3, -2, 0, 0, 0, 0}, true},
    {"mol", 1, {0, 0, 0, 0, 0, 1, 0, 0}, true},
    {"day", 86400, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"atm", 101325, {1, -1, -2, 0, 0, 0, 0, 0}, false},
    {"bar", 100000, {1, -1, -2, 0, 0, 0, 0, 0}, true},
    {"ohm", 1, {1, 2, -3, -2, 0, 0, 0, 0}, true},
    {"mph", 0.44704, {0, 1, -1, 0, 0, 0, 0, 0}, false},
    {"cal", 4.184, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"Cal", 4184, {1, 2, -2, 0, 0, 0, 0, 0}, false},
    {"rpm", 0.10471975511965977, {0, 0, -1, 0, 0, 0, 0, 1}, false},
    {"VAr", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"var", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"mho", 1, {-1, -2, 3, 2, 0, 0, 0, 0}, false},
    {"rad", 1, {0, 0, 0, 0, 0, 0, 0, 1}, true},
    {"min", 60, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"mmHg", 133.322387415, {1, -1, -2, 0, 0, 0, 0, 0}, false},
};

struct Prefix {
    std::string_view text;
    double value;
};

// Each prefix is one character, though not always one byte, and no text appears twice; read_word
// relies on both. The micro sign and the Greek mu are separate code points with the same value.
constexpr Prefix kPrefixes[] = {
    {"G", 1e9},       {"M", 1e6},       {"k", 1e3},  {"c", 1e-2},  {"m", 1e-3},  {"u", 1e-6},
    {"\u00B5", 1e-6}, {"\u03BC", 1e-6}, {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15},
};

// The caller passes the factor separately so that a prefix can already be multiplied in; the table
// exponents become whole fractions n/1.
UnitScale scale_of(const UnitDef& def, double factor) {
    UnitScale u;
    for (std::size_t i = 0; i < kBaseDims; ++i) u.exponents[i] = Exponent{def.exponents[i], 1};
    u.factor = factor;
    return u;
}

UnitScale angle_scale(double factor) {
    UnitScale u;
    u.exponents[static_cast<std::size_t>(BaseDim::Angle)] = Exponent{1, 1};
    u.factor = factor;
    return u;
}

// Tries the exact symbol first, then the angle and Celsius words, and a prefix last. The order
// lets "kg" and "min" be read as whole symbols before their first letter is considered as a
// prefix.
Result<UnitScale> read_word(const std::string& word) {
    if (auto def = lookup_unit_symbol(word)) return scale_of(*def, def->factor);
    // These words are not in the symbol table, so the prefix step below cannot find them either:
    // "mdeg" is an unknown unit.
    if (word == "\u00B0" || word == "deg") return angle_scale(kPi / 180.0);
    if (word == "rev") return angle_scale(2.0 * kPi);
    if (word == "\u00B0C" || word == "degC") {
        UnitScale u;
        u.exponents[static_cast<std::size_t>(BaseDim::Temperature)] = Exponent{1, 1};
        // The factor stays 1, so 25 °C becomes 25 * 1 + 273.15 = 298.15 K.
        u.offset = 273.15;
        return u;
    }
    const Utf8Char first = utf8_char_at(word, 0);
    // A word of one character has nothing left for a prefix to act on. The length in bytes comes
    // from the decoded character, since "µ" takes two.
    if (first.len < word.size()) {
        const std::string_view head = std::string_view(word).substr(0, first.len);
        for (const Prefix& prefix : kPrefixes) {
            if (prefix.text != head) continue;
            auto def = lookup_unit_symbol(std::string_view(word).substr(first.len));
            // For "kWh" the head is "k" and the rest "Wh", giving 1000 * 3600 = 3.6e6. "mkg" fails
            // because the row for "kg" is not prefixable.
            if (def && def->prefixable) return scale_of(*def, prefix.value * def->factor);
            // No other prefix has the same text, so the search can end here.
            break;
        }
    }
    return Failure{"unknown unit: " + word};
}

// Every dimension exponent of u multiplied by e; nothing on overflow.
std::optional<UnitScale> raise(UnitScale u, Exponent e) {
    for (Exponent& x : u.exponents) {
        auto product = exponent_mul(x, e);
        if (!product) return std::nullopt;
        x = *product;
    }
    // The division is by e.q, which is above 0 in a reduced exponent. For "cm^2" the factor is
    // 0.01^2 = 1e-4.
    u.factor = std::pow(u.factor, static_cast<double>(e.p) / static_cast<double>(e.q));
    u.offset = 0.0;
    return u;
}

// Dimension exponents are added for a product and subtracted for a quotient. The offsets of both
// sides are dropped, so the caller must have refused offset units first, as parse_unit_expr does.
std::optional<UnitScale> combine(const UnitScale& left, const UnitScale& right, bool divide) {
    UnitScale u;
    for (std::size_t i = 0; i < kBaseDims; ++i) {
        auto e = divide ? exponent_sub(left.exponents[i], right.exponents[i])
                        : exponent_add(left.exponents[i], right.exponents[i]);
        if (!e) return std::nullopt;
        u.exponents[i] = *e;
    }
    u.factor = divide ? left.factor / right.factor : left.factor * right.factor;
    u.offset = 0.0;
    return u;
}

// Reads one operand and an optional power. On entry pos is the first unread token; on success it
// stands after the last token used, and after a failure its value means nothing.
Result<UnitScale> parse_factor(const UnitTokens& t, std::size_t& pos) {
    if (pos >= t.tokens.size()) return not_a_unit(t.source);
    const UnitToken& token = t.tokens[pos];
    std::optional<Result<UnitScale>> primary;
    switch (token.kind) {
        case UnitTokenKind::One:
            ++pos;
            primary.emplace(UnitScale{});
            break;
        case UnitTokenKind::Word:
            ++pos;
            primary.emplace(read_word(token.text));
            break;
        case UnitTokenKind::LParen: {
            ++pos;
            // The inner expression stops at the first token that is not * or /, which has to be
            // the closing bracket. Each level uses up a character, so the length limit in
            // parse_unit also bounds the depth of this recursion.
            auto inner = parse_unit_expr(t, pos);
            if (!inner) return inner;
            if (pos >= t.tokens.size() || t.tokens[pos].kind != UnitTokenKind::RParen) {
                return Failure{"unbalanced parenthesis"};
            }
            ++pos;
            primary.emplace(std::move(inner));
            break;
        }
        default: return not_a_unit(t.source);
    }
    if (!*primary) return std::move(*primary);
    // One power is read per operand. In "m^2^3" the second power is left over, and parse_unit then
    // refuses the text.
    if (pos < t.tokens.size() && t.tokens[pos].kind == UnitTokenKind::Power) {
        std::string_view text = t.tokens[pos].text;
        text.remove_prefix(1);  // the "^"
        ++pos;
        // The tokenizer has already checked that brackets pair up, so they can be stripped from
        // both ends: "^( -1 / 2 )" becomes "-1/2" once the inner spaces are gone as well.
        while (!text.empty() && (text.front() == ' ' || text.front() == '(' || text.front() == ')')) {
            text.remove_prefix(1);
        }
        while (!text.empty() && (text.back() == ' ' || text.back() == '(' || text.back() == ')')) {
            text.remove_suffix(1);
        }
        std::string compact;
        for (const char ch : text) {
            if (ch != ' ') compact += ch;
        }
        const auto exponent = parse_exponent(compact);
        if (!exponent) return not_a_unit(t.source);
        const UnitScale& base = primary->value();
        // With an offset the conversion is not a pure multiplication, so a power has no single
        // factor. Brackets keep the offset, so "(°C)^2" is refused like "°C^2".
        if (base.offset != 0.0) return Failure{"an offset unit cannot be raised to a power"};
        auto raised = raise(base, *exponent);
        if (!raised) return not_a_unit(t.source);
        return *raised;
    }
    return std::move(*primary);
}

// The power token starting at s[i] == '^', or 0 when the text there starts none.
std::size_t power_token_length(std::string_view s, std::size_t i) {
    // j runs ahead of i, and the result is the distance between them in bytes, with "^" included.
    // Two forms are taken: a bracketed integer or fraction such as "^(-1/2)", and a bare integer
    // or decimal such as "^-2" or "^1.5".
    std::size_t j = i + 1;
    auto digits = [&](std::size_t& k) {
        const std::size_t start = k;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
        return k > start;
    };
    auto skip_space = [&](std::size_t& k) {
        while (k < s.size()) {
            const Utf8Char c = utf8_char_at(s, k);
            if (!is_unicode_white_space(c.cp)) break;
            k += c.len;
        }
    };
    if (j < s.size() && s[j] == '(') {
        ++j;
        skip_space(j);
        if (j < s.size() && s[j] == '-') ++j;
        if (!digits(j)) return 0;
        skip_space(j);
        if (j < s.size() && s[j] == '/') {
            ++j;
            skip_space(j);
            if (!digits(j)) return 0;
            skip_space(j);
        }
        if (j >= s.size() || s[j] != ')') return 0;
        return j + 1 - i;
    }
    // Without brackets a slash does not belong to the power, because it means division: in "m^2/s"
    // the token is "^2".
    if (j < s.size() && s[j] == '-') ++j;
    if (!digits(j)) return 0;
    // The dot is taken only when a digit follows; otherwise the token ends before it and tokenize
    // refuses the dot.
    if (j + 1 < s.size() && s[j] == '.' && s[j + 1] >= '0' && s[j + 1] <= '9') {
        ++j;
        digits(j);
    }
    return j - i;
}

// Nothing when a character starts no token.
std::optional<std::vector<UnitToken>> tokenize(std::string_view s) {
    std::vector<UnitToken> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        const Utf8Char c = utf8_char_at(s, i);
        if (is_unicode_white_space(c.cp)) {
            i += c.len;
            continue;
        }
        // Inside the switch, continue goes on with the next round of the while loop, so only
        // characters without a case of their own reach the word reader below.
        switch (c.cp) {
            case '(':
                tokens.push_back({UnitTokenKind::LParen, "("});
                ++i;
                continue;
            case ')':
                tokens.push_back({UnitTokenKind::RParen, ")"});
                ++i;
                continue;
            case '*':
                tokens.push_back({UnitTokenKind::Star, "*"});
                ++i;
                continue;
            case '/':
                tokens.push_back({UnitTokenKind::Slash, "/"});
                ++i;
                continue;
            case '%':
                tokens.push_back({UnitTokenKind::Word, "%"});
                ++i;
                continue;
            case '1': {
                if (i + 1 < s.size()) {
                    const Utf8Char next = utf8_char_at(s, i + 1);
                    // The one number allowed as an operand is a bare 1, as in "1/s". "10", "1.5"
                    // and "1m" are refused here rather than split into two tokens.
                    if (is_alphanumeric(next.cp) || next.cp == '.' || next.cp == '_') return std::nullopt;
                }
                tokens.push_back({UnitTokenKind::One, "1"});
                ++i;
                continue;
            }
            case '^': {
                const std::size_t len = power_token_length(s, i);
                if (len == 0) return std::nullopt;
                tokens.push_back({UnitTokenKind::Power, std::string(s.substr(i, len))});
                i += len;
                continue;
            }
            default: break;
        }
        if (!is_word_char(c.cp)) return std::nullopt;
        // A word runs as far as word characters go, so "kWh" is one token. A digit ends it: in
        // "m2" the 2 starts no token and the whole text is refused.
        std::size_t end = i;
        while (end < s.size()) {
            const Utf8Char w = utf8_char_at(s, end);
            if (!is_word_char(w.cp)) break;
            end += w.len;
        }
        tokens.push_back({UnitTokenKind::Word, std::string(s.substr(i, end - i))});
        i = end;
    }
    return tokens;
}

std::string normalise(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = utf8_char_at(text, i);
        switch (c.cp) {
            case 0x00B2: out += "^2"; break;
            case 0x00B3: out += "^3"; break;
            case 0x00B7:
            case 0x22C5: out += '*'; break;
            case 0x2212: out += '-'; break;
            default: out.append(text.substr(i, c.len));
        }
        i += c.len;
    }
    // A second pass turns "**" into "^", so "m**2" and "m²" both reach the tokenizer as "m^2".
    // Going byte by byte is enough, as no byte of a multi-byte UTF-8 character equals '*'.
    std::string powers;
    powers.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '*' && i + 1 < out.size() && out[i + 1] == '*') {
            powers += '^';
            ++i;
        } else {
            powers += out[i];
        }
    }
    return std::string(trim_unicode_white_space(powers));
}

}  // namespace

std::optional<Exponent> make_exponent(__int128 p, __int128 q) {
    if (q == 0) return std::nullopt;
    // The sign moves to the numerator, so 3/-6 becomes -3/6 and then, divided by the common
    // divisor 3, -1/2.
    if (q < 0) p = -p, q = -q;
    unsigned __int128 a = p < 0 ? static_cast<unsigned __int128>(-p) : static_cast<unsigned __int128>(p);
    unsigned __int128 b = static_cast<unsigned __int128>(q);
    // Euclid's algorithm on the magnitudes. For p = 0 it ends with a = q, which reduces zero to
    // 0/1.
    while (b != 0) {
        const unsigned __int128 r = a % b;
        a = b;
        b = r;
    }
    const auto g = static_cast<__int128>(a);  // never 0, since q != 0
    p /= g;
    q /= g;
    // The range is checked after reducing, so large intermediate products are accepted when their
    // reduced form fits.
    if (p < kI64Min || p > kI64Max || q > kI64Max) return std::nullopt;
    return Exponent{static_cast<std::int64_t>(p), static_cast<std::int64_t>(q)};
}

// |a.p * b.q| and |b.p * a.q| are each below 2^126, so their sum stays inside 128 bits.
std::optional<Exponent> exponent_add(Exponent a, Exponent b) {
    return make_exponent(static_cast<__int128>(a.p) * b.q + static_cast<__int128>(b.p) * a.q,
                         static_cast<__int128>(a.q) * b.q);
}

std::optional<Exponent> exponent_sub(Exponent a, Exponent b) {
    return make_exponent(static_cast<__int128>(a.p) * b.q - static_cast<__int128>(b.p) * a.q,
                         static_cast<__int128>(a.q) * b.q);
}

std::optional<Exponent> exponent_mul(Exponent a, Exponent b) {
    // Both products stay within 2^126 in magnitude, so nothing overflows before make_exponent
    // reduces them: 2/3 * 3/2 gives 6/6, then 1/1.
    return make_exponent(static_cast<__int128>(a.p) * b.p, static_cast<__int128>(a.q) * b.q);
}

std::optional<UnitDef> lookup_unit_symbol(std::string_view symbol) {
    for (const SymbolRow& row : kSymbols) {
        if (row.symbol == symbol) return UnitDef{row.exponents, row.factor, row.prefixable};
    }
    return std::nullopt;
}

std::optional<Exponent> parse_exponent(std::string_view text) {
    text = trim_unicode_white_space(text);
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        const auto p = read_i64(trim_unicode_white_space(text.substr(0, slash)));
        const auto q = read_i64(trim_unicode_white_space(text.substr(slash + 1)));
        if (!p || !q || *q == 0) return std::nullopt;
        return make_exponent(*p, *q);
    }
    if (const auto dot = text.find('.'); dot != std::string_view::npos) {
        std::string_view whole = text.substr(0, dot);
        // The sign is taken from the text and applied at the end, because the digits are read
        // without it and "-0" would lose it. "-0.5" is read as digits 05 over 10, giving -5/10 =
        // -1/2.
        const bool negative = !text.empty() && text.front() == '-';
        while (!whole.empty() && (whole.front() == '+' || whole.front() == '-')) whole.remove_prefix(1);
        const std::string_view decimals = text.substr(dot + 1);
        // With at most 18 decimals the scale is at most 10^18, which fits 64 bits; read_i64
        // refuses digits that are too many in total.
        if (decimals.size() > 18) return std::nullopt;
        const auto d = read_i64(std::string(whole) + std::string(decimals));
        if (!d) return std::nullopt;
        __int128 scale = 1;
        for (std::size_t k = 0; k < decimals.size(); ++k) scale *= 10;
        return make_exponent(negative ? -static_cast<__int128>(*d) : *d, scale);
    }
    const auto n = read_i64(text);
    if (!n) return std::nullopt;
    return Exponent{*n, 1};
}

// The running result is always the left side, so "J/kg*K" means (J/kg)*K. The loop leaves any
// other token unread for the caller to judge: a closing bracket for parse_factor, a leftover for
// parse_unit.
Result<UnitScale> parse_unit_expr(const UnitTokens& t, std::size_t& pos) {
    auto left = parse_factor(t, pos);
    if (!left) return left;
    UnitScale acc = *left;
    while (pos < t.tokens.size() &&
           (t.tokens[pos].kind == UnitTokenKind::Star || t.tokens[pos].kind == UnitTokenKind::Slash)) {
        const bool divide = t.tokens[pos].kind == UnitTokenKind::Slash;
        ++pos;
        auto right = parse_factor(t, pos);
        if (!right) return right;
        // An offset unit may stand alone or in brackets only; even "1/°C" is refused.
        if (acc.offset != 0.0 || right->offset != 0.0) {
            return Failure{"an offset unit cannot be combined with another unit"};
        }
        auto combined = combine(acc, *right, divide);
        if (!combined) return not_a_unit(t.source);
        acc = *combined;
    }
    return acc;
}

Result<UnitScale> parse_unit(std::string_view text) {
    const std::string normal = normalise(text);
    // The length is counted in characters after normalising, so "²" counts as two.
    if (normal.empty() || utf8_char_count(normal) > 60) return Failure{"empty or oversized unit"};
    auto tokens = tokenize(normal);
    if (!tokens) return not_a_unit(text);
    // The source is the caller's text, not the normalised one, so the message quotes what was
    // entered.
    const UnitTokens t{std::move(*tokens), text};
    std::size_t pos = 0;
    auto result = parse_unit_expr(t, pos);
    if (!result) return result;
    // Tokens left over mean that the grammar stopped early, as for "kg m" without an operator or
    // "m)" with a stray bracket.
    if (pos != t.tokens.size()) return not_a_unit(text);
    return result;
}

}  // namespace quorin
