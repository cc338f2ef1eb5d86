#include "runtime/number_text.hpp"

#include <locale.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "base/textspan.hpp"

namespace quorin {

std::string int_to_decimal(std::int64_t n) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

std::size_t bigint_bit_length(const BigInt& n) {
    if (sgn(n) == 0) return 0;
    return mpz_sizeinbase(n.get_mpz_t(), 2);
}

std::string bigint_to_decimal_unlimited(const BigInt& n) { return n.get_str(10); }

PyExpected<std::string> bigint_to_decimal(const BigInt& n) {
    auto limit_error = [] {
        return PyError::value(fmt::format(
            "Exceeds the limit ({} digits) for integer string conversion; use sys.set_int_max_str_digits() to "
            "increase the limit",
            kIntMaxStrDigits));
    };
    // 14285 bits hold at most 4300 digits; 14289 bits need at least 4302. Between, count.
    std::size_t bits = bigint_bit_length(n);
    if (bits > 14288) return limit_error();
    std::string text = n.get_str(10);
    if (bits >= 14285) {
        std::size_t digits = text.size() - (text[0] == '-' ? 1 : 0);
        if (digits > kIntMaxStrDigits) return limit_error();
    }
    return text;
}

namespace {

// Digits and decimal exponent of |x| from to_chars' scientific form.
struct Decimal {
    std::string digits;  // no point, at least one digit
    long exponent = 0;   // of the first digit
};

Decimal split_scientific(const char* b, const char* e) {
    Decimal d;
    const char* p = b;
    while (p < e && *p != 'e') {
        if (*p != '.') d.digits.push_back(*p);
        ++p;
    }
    if (p < e) d.exponent = std::strtol(p + 1, nullptr, 10);
    return d;
}

Decimal shortest_digits(double ax) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, ax, std::chars_format::scientific);
    *r.ptr = '\0';  // split_scientific reads the exponent with strtol, which needs the terminator
    Decimal d = split_scientific(buf, r.ptr);
    return d;
}

Decimal rounded_digits(double ax, unsigned n) {
    std::string buf(static_cast<std::size_t>(n) + 32, '\0');
    auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::scientific, static_cast<int>(n - 1));
    return split_scientific(buf.data(), r.ptr);
}

void append_exponent(std::string& out, long e) {
    out.push_back('e');
    out.push_back(e < 0 ? '-' : '+');
    long ae = e < 0 ? -e : e;
    if (ae < 10) out.push_back('0');
    out += std::to_string(ae);
}

}  // namespace

std::string float_repr(double x) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    if (x == 0.0) return std::signbit(x) ? "-0.0" : "0.0";
    Decimal d = shortest_digits(std::fabs(x));
    const std::string& g = d.digits;
    const long n = static_cast<long>(g.size());
    const long e = d.exponent;
    std::string out;
    if (x < 0) out.push_back('-');
    if (e < -4 || e >= 16) {
        out.push_back(g[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(g, 1, std::string::npos);
        }
        append_exponent(out, e);
    } else if (e < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out += g;
    } else if (e + 1 < n) {
        out.append(g, 0, static_cast<std::size_t>(e + 1));
        out.push_back('.');
        out.append(g, static_cast<std::size_t>(e + 1), std::string::npos);
    } else {
        out += g;
        out.append(static_cast<std::size_t>(e + 1 - n), '0');
        out += ".0";
    }
    return out;
}

std::string complex_part_text(double x) {
    std::string t = float_repr(x);
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
    return t;
}

std::string str_repr(std::string_view text) {
    const bool has_single = text.find('\'') != std::string_view::npos;
    const bool has_double = text.find('"') != std::string_view::npos;
    const char quote = (has_single && !has_double) ? '"' : '\'';
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(quote);
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (ch == quote) {
                    out.push_back('\\');
                    out.push_back(ch);
                } else if (c < 32 || c == 127) {
                    out += fmt::format("\\x{:02x}", c);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back(quote);
    return out;
}

std::string format_significant(double x, unsigned n) {
    if (n == 0) n = 1;
    // A double's exact decimal expansion has fewer than 800 significant digits and its decimal
    // exponent lies below 400, so any larger count writes the same text.
    if (n > 1100) n = 1100;
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    if (x == 0.0) return std::signbit(x) ? "-0" : "0";
    Decimal d = rounded_digits(std::fabs(x), n);
    std::string& g = d.digits;
    const long e = d.exponent;
    std::string out;
    if (x < 0) out.push_back('-');
    auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        return s;
    };
    if (e >= -4 && e < static_cast<long>(n)) {
        if (e >= 0) {
            out.append(g, 0, static_cast<std::size_t>(e + 1));
            std::string rest = trimmed(g.substr(static_cast<std::size_t>(e + 1)));
            if (!rest.empty()) {
                out.push_back('.');
                out += rest;
            }
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out += trimmed(g);
        }
    } else {
        out.push_back(g[0]);
        std::string rest = trimmed(g.substr(1));
        if (!rest.empty()) {
            out.push_back('.');
            out += rest;
        }
        append_exponent(out, e);
    }
    return out;
}

namespace {

// The digit count of x's shortest round-trip text.
unsigned shortest_digit_count(double x) {
    if (x == 0.0) return 1;
    return static_cast<unsigned>(shortest_digits(std::fabs(x)).digits.size());
}

// The value x's text with n digits stands for.
double shown_value(double x, unsigned n) {
    const std::string t = format_significant(x, n);
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

// The place value of the last digit of x written with n digits; 0 for 0, which is written exactly.
double last_digit_value(double x, unsigned n) {
    if (x == 0.0) return 0;
    return std::pow(10.0, std::floor(std::log10(std::fabs(x))) - static_cast<double>(n) + 1);
}

// Whether a < b, shown as ta and tb, read as different and about as far apart as they are.
bool read_apart(double a, double ta, double b, double tb) {
    const double gap = b - a;
    // Numbers a whole double range apart cannot be misread as near.
    if (!std::isfinite(gap)) return true;
    return ta < tb && std::fabs((tb - ta) - gap) <= gap / 4;
}

}  // namespace

NumberTexts::NumberTexts(std::vector<double> values, unsigned digits, const NumberTexts* from) : digits_(digits) {
    std::erase_if(values, [](double v) { return !std::isfinite(v); });
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const std::size_t n = values.size();
    std::vector<unsigned> shown(n, digits);
    if (from)
        for (std::size_t i = 0; i < n; ++i) shown[i] = std::max(digits, from->digits_of(values[i]));
    // What each text stands for and the most digits it may take, worked out only for the numbers
    // that come near a neighbour: ordinary answers never need them.
    std::vector<double> value_shown(n, std::numeric_limits<double>::quiet_NaN());
    std::vector<unsigned> most(n, 0);
    auto shown_at = [&](std::size_t i) {
        if (std::isnan(value_shown[i])) value_shown[i] = shown_value(values[i], shown[i]);
        return value_shown[i];
    };
    auto most_at = [&](std::size_t i) {
        if (most[i] == 0) most[i] = std::max(shown[i], shortest_digit_count(values[i]));
        return most[i];
    };
    // A text of d digits is within half a unit of its d-th digit, at most 5 x 10^-d of its number:
    // neighbours at least 20 x 10^-d of their sizes' sum apart read apart whatever their digits.
    auto surely_apart = [&](std::size_t i) {
        const unsigned d = std::min(shown[i - 1], shown[i]);
        return values[i] - values[i - 1] >= 20 * std::pow(10.0, -static_cast<double>(d)) *
                                                (std::fabs(values[i - 1]) + std::fabs(values[i]));
    };
    // Neighbours are enough: once each reads below the next, no two texts are alike. Each round
    // gives one digit more to the coarser text of every pair that does not yet read apart (to both
    // when their last digits weigh alike); at their shortest round-trip texts two numbers always
    // read apart, so the rounds end.
    std::vector<bool> short_of(n);
    while (true) {
        std::fill(short_of.begin(), short_of.end(), false);
        for (std::size_t i = 1; i < n; ++i) {
            if (surely_apart(i) || read_apart(values[i - 1], shown_at(i - 1), values[i], shown_at(i))) continue;
            const bool can_a = shown[i - 1] < most_at(i - 1), can_b = shown[i] < most_at(i);
            const double ua = last_digit_value(values[i - 1], shown[i - 1]);
            const double ub = last_digit_value(values[i], shown[i]);
            if (can_a && (!can_b || ua >= ub)) short_of[i - 1] = true;
            if (can_b && (!can_a || ub >= ua)) short_of[i] = true;
        }
        bool raised = false;
        for (std::size_t i = 0; i < n; ++i)
            if (short_of[i]) {
                value_shown[i] = shown_value(values[i], ++shown[i]);
                raised = true;
            }
        if (!raised) break;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (shown[i] != digits) raised_.emplace_back(values[i], shown[i]);
}

unsigned NumberTexts::digits_of(double x) const {
    auto it = std::lower_bound(raised_.begin(), raised_.end(), x,
                               [](const std::pair<double, unsigned>& p, double v) { return p.first < v; });
    return it != raised_.end() && it->first == x ? it->second : digits_;
}

namespace {

// Python's white space for str.strip() and float(): Unicode White_Space plus U+001C..U+001F.
bool is_py_space(char32_t c) {
    if (c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F)) return true;
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes the character that ends at `end` (exclusive); length 0 when the bytes are not UTF-8.
char32_t last_char(std::string_view s, std::size_t& len) {
    std::size_t i = s.size();
    std::size_t start = i - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 && i - start < 4) --start;
    len = i - start;
    unsigned char b0 = static_cast<unsigned char>(s[start]);
    char32_t c;
    if (len == 1) return b0;
    if (len == 2)
        c = b0 & 0x1F;
    else if (len == 3)
        c = b0 & 0x0F;
    else
        c = b0 & 0x07;
    for (std::size_t k = start + 1; k < i; ++k) c = (c << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return c;
}

char32_t first_char(std::string_view s, std::size_t& len) {
    unsigned char b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        len = 1;
        return b0;
    }
    std::size_t n = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
    if (n > s.size()) {
        len = 1;
        return 0xFFFD;
    }
    char32_t c = b0 & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    len = n;
    return c;
}

double strtod_c(const std::string& s) {
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(s.c_str(), nullptr, c_locale);
}

}  // namespace

std::optional<double> parse_float_text(std::string_view text) {
    std::size_t len = 0;
    while (!text.empty() && is_py_space(first_char(text, len))) text.remove_prefix(len);
    while (!text.empty() && is_py_space(last_char(text, len))) text.remove_suffix(len);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower == "inf" || lower == "infinity") return negative ? -HUGE_VAL : HUGE_VAL;
    if (lower == "nan") return std::nan("");
    std::string body;
    body.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '_') {
            if (i == 0 || i + 1 == text.size() || !is_ascii_digit(text[i - 1]) || !is_ascii_digit(text[i + 1]))
                return std::nullopt;
            continue;
        }
        body.push_back(c);
    }
    bool any_digit = false;
    for (char c : body) {
        if (is_ascii_digit(c))
            any_digit = true;
        else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
            return std::nullopt;
    }
    if (!any_digit || body.empty()) return std::nullopt;
    char first = body[0];
    if (first == 'e' || first == 'E' || first == '+' || first == '-') return std::nullopt;
    double v = 0.0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (r.ptr != body.data() + body.size()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range)
        v = strtod_c(body);  // gives inf or a (signed) 0
    else if (r.ec != std::errc())
        return std::nullopt;
    return negative ? -v : v;
}

double ratio_to_f64(const BigInt& num, const BigInt& den) {
    const int sign = sgn(num);
    if (sign == 0) return 0.0;
    BigInt a = abs(num);
    BigInt d = den;
    const long nb = static_cast<long>(mpz_sizeinbase(a.get_mpz_t(), 2));
    const long db = static_cast<long>(mpz_sizeinbase(d.get_mpz_t(), 2));
    const double signed_inf = sign < 0 ? -HUGE_VAL : HUGE_VAL;
    if (nb - db > 1026) return signed_inf;
    if (nb - db < -1080) return sign < 0 ? -0.0 : 0.0;
    // Scale so that the quotient has 55 or 56 bits; the remainder is the sticky bit.
    const long s = 55 - (nb - db);
    if (s >= 0)
        a <<= static_cast<mp_bitcnt_t>(s);
    else
        d <<= static_cast<mp_bitcnt_t>(-s);
    BigInt q, r;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), a.get_mpz_t(), d.get_mpz_t());
    const std::uint64_t Q = mpz_get_ui(q.get_mpz_t());
    const bool sticky = sgn(r) != 0;
    const long L = 64 - __builtin_clzll(Q);
    const long E = L - 1 - s;  // the value lies in [2^E, 2^(E+1))
    if (E > 1023) return signed_inf;
    const long keep = E >= -1022 ? 53 : E + 1075;  // bits the double can hold there
    const long shift = L - keep;
    double result;
    if (shift > L) {
        result = 0.0;
    } else {
        std::uint64_t M = shift >= 64 ? 0 : (Q >> shift);
        const bool guard = (Q >> (shift - 1)) & 1u;
        const bool rest = sticky || (shift >= 2 && (Q & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0);
        if (guard && (rest || (M & 1u))) ++M;
        result = std::ldexp(static_cast<double>(M), static_cast<int>(shift - s));
    }
    return sign < 0 ? -result : result;
}

}  // namespace quorin
