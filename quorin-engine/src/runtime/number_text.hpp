// Number texts shared by the whole engine: Python's forms of integers and floats, quoted texts,
// N significant digits and the reading of float texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/error.hpp"

namespace quorin {

// Python's limit on integer string conversion.
inline constexpr std::size_t kIntMaxStrDigits = 4300;

std::string int_to_decimal(std::int64_t n);
// Decimal digits of any integer; Value error beyond 4300 digits.
PyExpected<std::string> bigint_to_decimal(const BigInt& n);
// Decimal digits with no limit (the parts of a Fraction's repr).
std::string bigint_to_decimal_unlimited(const BigInt& n);
// Number of bits of the magnitude (0 for zero).
std::size_t bigint_bit_length(const BigInt& n);

// Python's repr of a float: the shortest text that reads back as the same double.
std::string float_repr(double x);
// A part of a complex number's text: float_repr without a final ".0"; "nan", "inf", "-inf".
std::string complex_part_text(double x);
// Python's repr of a str: quoted, with \t \n \r \\ \xNN escapes.
std::string str_repr(std::string_view text);
// Python's format(x, ".Ng"); N = 0 counts as 1.
std::string format_significant(double x, unsigned n);
// The texts of numbers shown together, such as the outputs of one answer: each with `digits`
// significant digits, or with as many more as it takes where two that differ would read alike or
// their texts would put them nearer or farther apart by more than a quarter of their distance (an
// upper limit beside the width it implies); never more than its shortest round-trip text has.
// Numbers that read apart at `digits` keep exactly that text.
class NumberTexts {
public:
    explicit NumberTexts(unsigned digits) : digits_(digits) {}
    // Numbers that are not finite are left out; repeats count once. With `from`, each number starts
    // from the digits it has there (numbers of a second group shown beside the first).
    NumberTexts(std::vector<double> values, unsigned digits, const NumberTexts* from = nullptr);
    unsigned digits() const { return digits_; }
    // The digit count of x: its own when it is one of the numbers that needed more, else `digits`.
    unsigned digits_of(double x) const;
    std::string text(double x) const { return format_significant(x, digits_of(x)); }

private:
    unsigned digits_;
    std::vector<std::pair<double, unsigned>> raised_;  // ascending in value
};

// The text rules of Python's float(); none when the text is not a float literal.
std::optional<double> parse_float_text(std::string_view text);

// The double nearest to num/den (den > 0), rounded once, ties to even; subnormals included.
// Infinite when the quotient is beyond the double range.
double ratio_to_f64(const BigInt& num, const BigInt& den);
inline double bigint_to_f64(const BigInt& n) { return ratio_to_f64(n, BigInt(1)); }
inline double exact_to_f64(const ExactNumber& q) { return ratio_to_f64(q.get_num(), q.get_den()); }

}  // namespace quorin
