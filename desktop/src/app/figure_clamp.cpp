/*
 * Limits the numbers inside a piece of text so that a drawing library is not handed huge
 * coordinates. The text is scanned one character at a time while a pending token gathers what may
 * be a number; at each boundary the token is checked, written out as it stands or replaced, and
 * emptied. Characters outside tokens pass through unchanged and in order.
 */
#include "app/figure_clamp.hpp"
#include "base/textspan.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kalvor::app {
namespace {

// Largest magnitude let through; a value exactly at the bound is kept as written.
constexpr double kBound = 100000.0;

// Strict decimal form: optional sign, digits with at most one point, optional exponent with
// at least one digit. strtod alone would also take "inf", "nan" and hex.
bool read_decimal(const std::string& token, double& value) {
    std::size_t i = 0;
    const std::size_t n = token.size();
    if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        char c = token[i];
        if (quorin::is_ascii_digit(c)) {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < n && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        for (; i < n && quorin::is_ascii_digit(token[i]); ++i) ++exp_digits;
        if (exp_digits == 0) return false;
    }
    // Anything left over after the number makes the whole token unreadable, so "1.2.3" is refused
    // at its second point.
    if (i != n) return false;
    // from_chars rejects a leading '+'.
    const char* first = token.data() + (token[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(first, token.data() + n, value);
    // 1e999 becomes infinite and is later written as "0", while 1e-999 becomes 0.0, which lies
    // within the bound, so its own text is kept.
    if (ec == std::errc::result_out_of_range) {
        // Overflow reads as infinite; underflow is a tiny number that stays as written.
        bool negative = token[0] == '-';
        std::size_t e = token.find_first_of("eE");
        bool big = e != std::string::npos && token.find('-', e) == std::string::npos;
        value = big ? (negative ? -HUGE_VAL : HUGE_VAL) : 0.0;
        return true;
    }
    return ec == std::errc() && ptr == token.data() + n;
}

}  // namespace

// A token that is no decimal number, such as a lone "-", is copied as it is. For readable ones,
// 250000 gives "100000", -250000 gives "-100000" and 99999.5 keeps its spelling.
void clamp_number_token(std::string& token, std::string& out) {
    if (token.empty()) return;
    double value = 0.0;
    if (!read_decimal(token, value) || std::fabs(value) <= kBound) {
        out += token;
    } else if (std::isinf(value)) {
        out += '0';
    } else {
        out += short_decimal_text(value < 0 ? -kBound : kBound);
    }
    token.clear();
}

std::string clamp_figure_numbers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::string token;
    for (char c : text) {
        if (quorin::is_ascii_digit(c) || c == '.') {
            token += c;
        } else if (c == '+' || c == '-') {
            // A sign belongs to the token at its start or right after an exponent letter, as in
            // "1e-5". Elsewhere it ends the number before it, and "10-250000" becomes "10-100000".
            if (token.empty() || token.back() == 'e' || token.back() == 'E') {
                token += c;
            } else {
                clamp_number_token(token, out);
                out += c;
            }
        } else if ((c == 'e' || c == 'E') && !token.empty()) {
            token += c;
        } else {
            clamp_number_token(token, out);
            out += c;
        }
    }
    // Text that ends in a number has no later character to flush it.
    clamp_number_token(token, out);
    return out;
}

std::string short_decimal_text(double value) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string s(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    // Zeros are stripped only when there is a point, so 100000.00 shortens to "100000" and no
    // further, and 1.50 to "1.5".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

}  // namespace kalvor::app
