/*
 * Builds exact rationals on GMP, from a pair of integers, by raising to an integer power, or from
 * a double read through its decimal text, and turns them into values or integers. Results stay in
 * lowest terms with a positive denominator, the form GMP's rational arithmetic expects of its
 * operands. One limit, kMaxExactPower, bounds both the exponent of a power and the power of ten in
 * a text.
 */
#include "runtime/fraction.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "base/textspan.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

ExactNumber exact_ratio(const BigInt& n, const BigInt& d) {
    ExactNumber q(n, d);
    // The constructor stores the pair as given; this divides out the common factor and moves the
    // sign up, so 6/-4 becomes -3/2.
    q.canonicalize();
    return q;
}

PyExpected<ExactNumber> exact_pow_int(const ExactNumber& q, std::int64_t n) {
    // Checked first, so that negating n below cannot overflow.
    if (n < -kMaxExactPower || n > kMaxExactPower) return PyError::unsupported("an exact power beyond 100000");
    ExactNumber base = q;
    unsigned long e = static_cast<unsigned long>(n < 0 ? -n : n);
    if (n < 0) {
        if (sgn(q) == 0) return PyError::zero_division();
        base = 1 / q;  // gmpxx keeps the sign on the numerator
    }
    ExactNumber r;
    // (-2/3) ** -3 has the base -3/2 here and gives -27/8. An exponent of 0 gives 1/1, for a zero
    // base too.
    mpz_pow_ui(r.get_num_mpz_t(), base.get_num_mpz_t(), e);
    mpz_pow_ui(r.get_den_mpz_t(), base.get_den_mpz_t(), e);
    return r;  // powers of coprime parts stay coprime
}

BigInt exact_floor(const ExactNumber& q) {
    BigInt r;
    // Rounds toward minus infinity: -7/2 gives -4.
    mpz_fdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
    return r;
}

PyValue fraction_value(ExactNumber q) { return PyValue::from_block(PyTag::Fraction, new FractionBlock(std::move(q))); }

namespace {

std::optional<ExactNumber> exact_from_text(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n')) t.remove_suffix(1);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    ExactNumber result;
    if (auto slash = t.find('/'); slash != std::string_view::npos) {
        std::string_view a = t.substr(0, slash), b = t.substr(slash + 1);
        if (!all_ascii_digits(a) || !all_ascii_digits(b)) return std::nullopt;
        BigInt n{std::string(a)}, d{std::string(b)};
        if (sgn(d) == 0) return std::nullopt;
        result = exact_ratio(n, d);
    } else {
        std::string_view mantissa = t, exponent_text;
        bool has_exponent = false;
        if (auto e = t.find_first_of("eE"); e != std::string_view::npos) {
            mantissa = t.substr(0, e);
            exponent_text = t.substr(e + 1);
            has_exponent = true;
        }
        std::int64_t exponent = 0;
        if (has_exponent) {
            std::string_view digits = exponent_text;
            bool neg_exp = false;
            if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
                neg_exp = digits[0] == '-';
                digits.remove_prefix(1);
            }
            if (!all_ascii_digits(digits)) return std::nullopt;
            std::uint64_t mag = 0;
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), mag);
            // The limit lets mag be negated as a signed number.
            if (r.ec != std::errc() || mag > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
            exponent = neg_exp ? -static_cast<std::int64_t>(mag) : static_cast<std::int64_t>(mag);
        }
        std::string_view int_part = mantissa, frac_part;
        if (auto dot = mantissa.find('.'); dot != std::string_view::npos) {
            int_part = mantissa.substr(0, dot);
            frac_part = mantissa.substr(dot + 1);
        }
        for (char c : int_part)
            if (c < '0' || c > '9') return std::nullopt;
        for (char c : frac_part)
            if (c < '0' || c > '9') return std::nullopt;
        std::string digits = std::string(int_part) + std::string(frac_part);
        // Leading zeros must go: gmpxx detects the base from the prefix and would read the 0125 of
        // "0.125" as octal.
        std::size_t nz = digits.find_first_not_of('0');
        BigInt n = nz == std::string::npos ? BigInt(0) : BigInt(digits.substr(nz));
        std::int64_t scale = 0;
        // The digits are read as one integer, so each fraction digit lowers the exponent by one:
        // "1.25e-3" gives 125 and the scale -5, hence 125/100000 = 1/800.
        if (__builtin_sub_overflow(exponent, static_cast<std::int64_t>(frac_part.size()), &scale)) return std::nullopt;
        if (scale > kMaxExactPower || scale < -kMaxExactPower) return std::nullopt;
        BigInt p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
        // With a scale of 0 or more the result is an integer and needs no reducing.
        result = scale >= 0 ? ExactNumber(BigInt(n * p)) : exact_ratio(n, p);
    }
    // A rational has no negative zero, so "-0.0" ends as plain 0.
    if (negative) result = -result;
    return result;
}

}  // namespace

std::optional<ExactNumber> fraction_from_str(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    // Going through the text avoids the double's binary value, which for 0.1 is
    // 3602879701896397/36028797018963968.
    return exact_from_text(float_repr(x));
}

}  // namespace quorin
