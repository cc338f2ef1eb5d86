/*
 * Turns values into text under Python's format specifications. py_format picks a route by tag:
 * integers try format_int_spec, floats go to format_float_spec, and a Fraction tries
 * fraction_fixed before it is rounded to a double. An empty optional from the integer or fraction
 * route means "not my kind of spec" and sends the value on to the float route, which is different
 * from a PyError, a final answer. parse_format_spec splits a spec into fields, format_float_core
 * writes the bare number, and pad_aligned adds fill and width last.
 */
#include "runtime/format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "base/textspan.hpp"
#include "runtime/fraction.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// Precisions beyond this are not given a meaning; capping them keeps a stray format specification
// from asking for gigabytes of digits.
constexpr std::uint64_t kMaxFixedPrecision = 65535;
bool is_align(std::string_view c) { return c == "<" || c == ">" || c == "=" || c == "^"; }

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> chars_of(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        // At least one byte is taken each time, so the loop ends even on malformed text. Bytes of
        // the form 10xxxxxx continue a character and are added to it. The views point into s,
        // which must outlive them.
        std::size_t j = i + 1;
        while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

PyError limit_spec_error(std::string_view spec) {
    return PyError::unsupported(fmt::format("format spec {} for this value", spec));
}

// Inserts `sep` between groups of `size` digits counted from the right.
std::string group_digits(std::string_view digits, char sep, std::size_t size) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes in wherever the number of digits still to come is a multiple of size.
        // For "1234567" in threes that is before positions 1 and 4, giving "1,234,567"; the test i
        // > 0 keeps "123" from starting with one.
        if (i > 0 && (n - i) % size == 0) out.push_back(sep);
        out.push_back(digits[i]);
    }
    return out;
}

std::string fixed_text(double x, std::uint64_t p) {
    p = std::min(p, kMaxFixedPrecision);
    // The largest double has 309 digits before the point, so 400 extra bytes also hold the sign
    // and the point, and to_chars cannot run out of room.
    std::string buf(static_cast<std::size_t>(p) + 400, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, static_cast<int>(p));
    return std::string(buf.data(), r.ptr);
}

std::string exponent_text(double x, std::uint64_t p) {
    p = std::min(p, kMaxFixedPrecision);
    // Outside the p decimals there are only a sign, one digit, the point and an exponent such as
    // e+308, which fit easily in 40 bytes.
    std::string buf(static_cast<std::size_t>(p) + 40, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, static_cast<int>(p));
    return std::string(buf.data(), r.ptr);
}

// Meant for values already known not to be finite: whatever is neither NaN nor positive is called
// "-inf".
std::string non_finite_text(double x) { return std::isnan(x) ? "nan" : x > 0 ? "inf" : "-inf"; }

// The raw core form: [+][,][.precision][type].
std::string format_float_core(double x, std::string_view s) {
    bool plus = false, grouping = false;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '+') {
        plus = true;
        ++i;
    }
    if (i < s.size() && s[i] == ',') {
        grouping = true;
        ++i;
    }
    // Everything before the first letter or percent sign is taken as the precision, so ".2f"
    // splits into ".2" and "f".
    std::size_t j = i;
    while (j < s.size() && !((s[j] >= 'a' && s[j] <= 'z') || (s[j] >= 'A' && s[j] <= 'Z') || s[j] == '%')) ++j;
    std::string_view precision_part = s.substr(i, j - i);
    std::string_view type = s.substr(j);
    std::optional<std::uint64_t> precision;
    // A precision that is malformed or too large for 64 bits is no error here: it stays unset and
    // each type's default applies.
    if (precision_part.size() >= 2 && precision_part[0] == '.') {
        std::string_view digits = precision_part.substr(1);
        if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
        bool ok = !digits.empty();
        for (char c : digits) ok = ok && is_ascii_digit(c);
        std::uint64_t p = 0;
        if (ok && std::from_chars(digits.data(), digits.data() + digits.size(), p).ec == std::errc()) precision = p;
    }
    // More than one character left as the type makes the whole spec meaningless, so the plain repr
    // is returned without sign or grouping.
    if (type.size() > 1) return float_repr(x);
    // Setting bit 0x20 folds capitals onto lowercase, so 'F' and 'f' take the same branch. The
    // percent sign already has that bit and is tested on type[0].
    const char t = type.empty() ? '\0' : static_cast<char>(type[0] | 0x20);  // lowercase letters
    std::string out;
    if (type.empty()) {
        // The cap also keeps the cast to unsigned from cutting off a large 64-bit precision.
        out = format_significant(x, static_cast<unsigned>(std::min<std::uint64_t>(precision.value_or(12), 1100)));
        if (grouping) out = group_thousands(out);
    } else if (t == 'g') {
        out = format_significant(x, static_cast<unsigned>(std::min<std::uint64_t>(precision.value_or(6), 1100)));
        if (grouping) out = group_thousands(out);
    } else if (t == 'f') {
        out = std::isfinite(x) ? fixed_text(x, precision.value_or(6)) : non_finite_text(x);
        if (grouping) out = group_thousands(out);
    } else if (type[0] == '%') {
        // Scaling by 100 can overflow a finite x, so finiteness is tested on the product. With
        // ".1%", 0.125 becomes 12.5 and then "12.5%"; the sign is appended after grouping.
        const double y = x * 100.0;
        out = std::isfinite(y) ? fixed_text(y, precision.value_or(6)) : non_finite_text(y);
        if (grouping) out = group_thousands(out);
        out += "%";
    } else if (t == 'e') {
        out = std::isfinite(x) ? exponent_text(x, precision.value_or(6)) : non_finite_text(x);
    } else {
        out = float_repr(x);
    }
    // The plus goes on last, because group_thousands only steps over a leading minus and would
    // find no digits behind a plus.
    if (plus && (out.empty() || out[0] != '-')) out.insert(out.begin(), '+');
    return out;
}

// Rounds q to the nearest integer, ties to even.
BigInt round_half_even(const ExactNumber& q) {
    // After the floor, diff lies in [0, 1) for negative q too, so one comparison with 1/2 decides.
    // 5/2 has floor 2, which is even, and stays 2; 7/2 has floor 3 and goes up to 4; -5/2 has
    // floor -3 and goes up to -2.
    BigInt f = exact_floor(q);
    ExactNumber diff = q - ExactNumber(f);
    int c = cmp(diff, ExactNumber(1, 2));
    if (c > 0 || (c == 0 && mpz_odd_p(f.get_mpz_t()))) f += 1;
    return f;
}

// ".{N}f" or ".+{N}f" with 1 to 16 digits: the Fraction's exact fixed-point text.
std::optional<std::string> fraction_fixed(const ExactNumber& q, std::string_view s) {
    // Specs that don't have this exact shape yield nothing, and py_format then formats the value
    // as a double.
    if (s.size() < 3 || s[0] != '.' || s.back() != 'f') return std::nullopt;
    std::string_view digits = s.substr(1, s.size() - 2);
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    // Sixteen digits always fit a 64-bit unsigned long, so the stoul below cannot throw for range.
    if (digits.empty() || digits.size() > 16) return std::nullopt;
    for (char c : digits)
        if (!is_ascii_digit(c)) return std::nullopt;
    unsigned long n = std::stoul(std::string(digits));
    if (n > kMaxFixedPrecision) return std::nullopt;
    BigInt scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, n);
    // The value is scaled to a whole number and rounded once, exactly. For 1/8 with ".2f" that is
    // 12.5, which rounds to the even 12 and prints as "0.12".
    BigInt r = round_half_even(q * ExactNumber(scale));
    std::string text = bigint_to_decimal_unlimited(abs(r));
    // Zeros are added until one digit stands before the point: 1/20 at two places gives "5", then
    // "005", then "0.05".
    if (text.size() < n + 1) text.insert(0, n + 1 - text.size(), '0');
    if (n > 0) text.insert(text.size() - n, ".");
    // A negative value that rounds to zero keeps its minus: -1/1000 at two places is "-0.00".
    if (sgn(r) < 0 || (sgn(r) == 0 && sgn(q) < 0)) text.insert(text.begin(), '-');
    return text;
}

}  // namespace

// Reads the fields strictly in order, each optional, and returns nothing if characters are left
// over or a limit is passed. It works on whole characters, so a fill may take several bytes.
std::optional<FormatSpec> parse_format_spec(std::string_view spec) {
    FormatSpec f;
    std::vector<std::string_view> c = chars_of(spec);
    std::size_t i = 0;
    // The second character is looked at first, so that an alignment sign can itself be the fill:
    // "<<5" fills with '<'.
    if (c.size() >= 2 && is_align(c[1])) {
        f.fill = std::string(c[0]);
        f.align = c[1][0];
        i = 2;
    } else if (!c.empty() && is_align(c[0])) {
        f.align = c[0][0];
        i = 1;
    }
    if (i < c.size() && (c[i] == "+" || c[i] == "-" || c[i] == " ")) f.sign = c[i++][0];
    // Accepted but not recorded, so it has no effect on the output.
    if (i < c.size() && c[i] == "z") ++i;
    if (i < c.size() && c[i] == "#") {
        f.alternate = true;
        ++i;
    }
    // Only the first zero is a flag; in "08" the 8 that follows is the width.
    if (i < c.size() && c[i] == "0") {
        f.zero = true;
        ++i;
    }
    std::uint64_t width = 0;
    while (i < c.size() && c[i].size() == 1 && is_ascii_digit(c[i][0])) {
        width = width * 10 + static_cast<std::uint64_t>(c[i][0] - '0');
        // Tested after each digit, so a long run of digits cannot overflow width, and padding
        // stays bounded.
        if (width > kMaxFormatWidth) return std::nullopt;
        ++i;
    }
    f.width = width;
    if (i < c.size() && (c[i] == "," || c[i] == "_")) f.grouping = c[i++][0];
    if (i < c.size() && c[i] == ".") {
        ++i;
        std::string digits;
        while (i < c.size() && c[i].size() == 1 && is_ascii_digit(c[i][0])) digits += c[i++];
        if (digits.empty()) return std::nullopt;
        std::uint64_t p = 0;
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), p);
        if (r.ec != std::errc()) return std::nullopt;
        f.precision = p;
    }
    // At most one character may remain, and it is the type.
    if (c.size() - i > 1) return std::nullopt;
    if (i < c.size()) f.type = std::string(c[i]);
    // A leading zero means zeros between sign and digits, but an alignment written out wins over
    // it and keeps its own fill.
    if (!f.align && f.zero) {
        f.fill = "0";
        f.align = '=';
    }
    return f;
}

std::string pad_aligned(const FormatSpec& f, std::string_view sign, std::string_view prefix, std::string_view body,
                        char default_align) {
    // Width is counted in characters, not bytes, so a two-byte é fills one place.
    const std::uint64_t n = utf8_char_count(sign) + utf8_char_count(prefix) + utf8_char_count(body);
    std::string out;
    if (n >= f.width) {
        out.reserve(sign.size() + prefix.size() + body.size());
        out.append(sign).append(prefix).append(body);
        return out;
    }
    const std::uint64_t k = f.width - n;
    auto fill = [&](std::uint64_t count) {
        for (std::uint64_t j = 0; j < count; ++j) out += f.fill;
    };
    switch (f.align.value_or(default_align)) {
        case '<':
            out.append(sign).append(prefix).append(body);
            fill(k);
            break;
        case '=':
            // Padding goes after sign and prefix: "-" and "5" at width 4 with fill '0' give
            // "-005".
            out.append(sign).append(prefix);
            fill(k);
            out.append(body);
            break;
        case '^':
            // An odd remainder goes to the right: of 3 fill characters, 1 comes before the text
            // and 2 after.
            fill(k / 2);
            out.append(sign).append(prefix).append(body);
            fill(k - k / 2);
            break;
        default: fill(k); out.append(sign).append(prefix).append(body);
    }
    return out;
}

// Only the run of digits after an optional minus is grouped; the rest is copied as it is.
// "-1234567.5" gives "-1,234,567.5", and "inf" has no leading digits and comes through unchanged.
std::string group_thousands(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    if (!text.empty() && text[0] == '-') {
        out.push_back('-');
        i = 1;
    }
    std::size_t j = i;
    while (j < text.size() && is_ascii_digit(text[j])) ++j;
    out += group_digits(text.substr(i, j - i), ',', 3);
    out.append(text.substr(j));
    return out;
}

// Has three outcomes: nothing when the spec doesn't parse or its type isn't for integers, an error
// when it is an integer spec that breaks a rule, and otherwise the text.
std::optional<PyExpected<std::string>> format_int_spec(const BigInt& n, std::string_view spec) {
    auto parsed = parse_format_spec(spec);
    if (!parsed) return std::nullopt;
    const FormatSpec& f = *parsed;
    static constexpr std::string_view kIntTypes[] = {"", "b", "c", "d", "n", "o", "x", "X"};
    bool int_type = false;
    for (std::string_view t : kIntTypes) int_type = int_type || f.type == t;
    if (!int_type) return std::nullopt;
    if (f.type == "c") {
        // Refuses anything outside Unicode's range as well as the surrogates 55296 to 57343, which
        // UTF-8 cannot encode. The test must come before get_ui, which ignores the sign and drops
        // high bits.
        if (sgn(n) < 0 || n > 1114111 || (n >= 55296 && n <= 57343))
            return PyExpected<std::string>(PyError::value("%c arg not in range(0x110000)"));
        const unsigned long cp = n.get_ui();
        std::string ch;
        utf8_append(ch, static_cast<char32_t>(cp));
        return PyExpected<std::string>(pad_aligned(f, "", "", ch, '<'));
    }
    if (f.precision)
        return PyExpected<std::string>(PyError::value("Precision not allowed in integer format specifier"));
    if (f.grouping == ',' && !(f.type.empty() || f.type == "d" || f.type == "n"))
        return PyExpected<std::string>(PyError::value(fmt::format("Cannot specify ',' with '{}'.", f.type)));
    // Sign and digits are kept apart so that grouping counts digits only and padding can go
    // between them.
    const BigInt mag = abs(n);
    std::string digits;
    std::string prefix;
    if (f.type == "b" || f.type == "o" || f.type == "x" || f.type == "X") {
        const int base = f.type == "b" ? 2 : f.type == "o" ? 8 : 16;
        digits = mag.get_str(base);
        if (f.type == "X")
            for (char& c : digits)
                if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        // Binary, octal and hex digits group in fours, decimal ones in threes: hex 12345 becomes
        // "1_2345".
        if (f.grouping) digits = group_digits(digits, *f.grouping, 4);
        if (f.alternate) prefix = f.type == "b" ? "0b" : f.type == "o" ? "0o" : f.type == "x" ? "0x" : "0X";
    } else {
        // The conversion to decimal can fail, and that error is the final answer rather than a
        // reason to try the float route.
        auto text = bigint_to_decimal(mag);
        if (!text.ok()) return PyExpected<std::string>(std::move(text).error());
        digits = std::move(text).value();
        if (f.grouping) digits = group_digits(digits, *f.grouping, 3);
    }
    std::string sign = sgn(n) < 0 ? "-" : f.sign == '+' ? "+" : f.sign == ' ' ? " " : "";
    // For 255 with "#06x", prefix "0x" and digits "ff" take 4 places of 6, and the zero flag puts
    // the other two between them: "0x00ff".
    return PyExpected<std::string>(pad_aligned(f, sign, prefix, digits, '>'));
}

std::string format_float_spec(double x, std::string_view spec) {
    if (spec.empty()) return float_repr(x);
    auto parsed = parse_format_spec(spec);
    // Only a spec that needs padding or a space sign is taken apart here. Others, including those
    // that don't parse, go to format_float_core as written.
    if (parsed && (parsed->width > 0 || parsed->align || parsed->sign == ' ')) {
        const FormatSpec& f = *parsed;
        std::string core;
        // The pieces are put together in the order format_float_core reads them, without fill,
        // alignment and width. "+10,.2f" becomes "+,.2f", so 1234.5 gives "+1,234.50", and the
        // padding adds one space in front.
        if (f.sign == '+') core += '+';
        if (f.grouping) core += *f.grouping;
        if (f.precision) core += "." + std::to_string(*f.precision);
        core += f.type;
        std::string result = core.empty() ? float_repr(x) : format_float_core(x, core);
        std::string sign;
        std::string_view body = result;
        // The sign is split off so that zeros can go behind it: -1.5 with "08.2f" gives
        // "-0001.50".
        if (!result.empty() && (result[0] == '-' || result[0] == '+')) {
            sign = result.substr(0, 1);
            body.remove_prefix(1);
        } else if (f.sign == ' ') {
            sign = " ";
        }
        return pad_aligned(f, sign, "", body, '>');
    }
    return format_float_core(x, spec);
}

PyExpected<std::string> py_format(const PyValue& v, std::string_view spec) {
    switch (v.tag()) {
        case PyTag::Bool:
            // Only an empty spec prints the word; with any other, a bool is formatted as an
            // integer, so True with "d" gives "1".
            if (spec.empty()) return std::string(v.bool_value() ? "True" : "False");
            [[fallthrough]];
        case PyTag::Int: {
            const BigInt n(static_cast<long>(v.int_value()));
            // A type such as 'f' is not an integer type, so the result is empty and the value is
            // formatted as a double below.
            if (auto r = format_int_spec(n, spec)) return std::move(*r);
            return format_float_spec(static_cast<double>(v.int_value()), spec);
        }
        case PyTag::BigInt: {
            if (spec.empty() || spec == "d") return bigint_to_decimal(v.bigint());
            if (spec == "," || spec == ",d") {
                PY_TRY(std::string text, bigint_to_decimal(v.bigint()));
                return group_thousands(text);
            }
            if (auto r = format_int_spec(v.bigint(), spec)) return std::move(*r);
            // A big int that cannot be turned into a double ends here with that error.
            PY_TRY(double d, py_as_f64(v));
            return format_float_spec(d, spec);
        }
        case PyTag::Float: return format_float_spec(v.float_value(), spec);
        case PyTag::Complex: {
            if (spec.empty()) return py_str(v);
            std::string re = format_float_spec(v.complex_re(), spec);
            std::string im = format_float_spec(v.complex_im(), spec);
            return re + (!im.empty() && im[0] == '-' ? im : "+" + im) + "j";
        }
        case PyTag::Fraction: {
            if (spec.empty()) return py_str(v);
            // Tried before the conversion to double, so that rounding works on the exact value.
            if (auto text = fraction_fixed(v.fraction(), spec)) return std::move(*text);
            return format_float_spec(exact_to_f64(v.fraction()), spec);
        }
        case PyTag::Str:
            if (spec.empty()) return std::string(v.str());
            // Text takes no spec but the empty one, so even a plain width is reported as
            // unsupported.
            return limit_spec_error(spec);
        default:
            if (spec.empty()) return py_str(v);
            return limit_spec_error(spec);
    }
}

}  // namespace quorin
