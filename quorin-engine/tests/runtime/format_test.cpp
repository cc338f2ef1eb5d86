// format(value, spec): integers, floats, fractions, complex numbers and the refusals.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "runtime/format.hpp"
#include "runtime/fraction.hpp"

namespace quorin {
namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Shared by the table of successes and the table of refusals. The label only appears in failure
// messages, and text is either the expected output or the expected error text.
struct FormatCase {
    const char* what;
    PyValue value;
    const char* spec;
    const char* text;
};

// Takes decimal digits because a value such as 2**70 does not fit the 64-bit integer that py_int
// receives.
PyValue big(const char* digits) { return bigint_to_value(BigInt(digits)); }

// The value and the type letter together choose the path. Integers given a float type are
// formatted as floats, booleans count as 1 or 0 once a type is present, and with an empty spec
// every kind here falls back to its plain text.
TEST(PyFormat, Texts) {
    // Width counts the sign and any prefix, and zero padding goes between the sign and the digits:
    // -42 with 08d is -0000042. Underscores group decimal digits by three but binary and hex
    // digits by four. Ties round to even, so 12.5 gives 12 and 13.5 gives 14. Fractions with a
    // fixed precision do the same (5/2 gives 2, 7/2 gives 4) and keep the minus sign when they
    // round to zero, as -1/1000 does with .2f.
    const FormatCase cases[] = {
        {"5", py_int(5), ".2f", "5.00"},
        {"5", py_int(5), "08.3f", "0005.000"},
        {"5", py_int(5), "+d", "+5"},
        {"5", py_int(5), "#x", "0x5"},
        {"255", py_int(255), "_b", "1111_1111"},
        {"1234567", py_int(1234567), ",d", "1,234,567"},
        {"-42", py_int(-42), "08d", "-0000042"},
        {"42", py_int(42), "<6d", "42    "},
        {"42", py_int(42), "*^7", "**42***"},
        {"-42", py_int(-42), " d", "-42"},
        {"42", py_int(42), " d", " 42"},
        {"255", py_int(255), "#o", "0o377"},
        {"255", py_int(255), "#b", "0b11111111"},
        {"255", py_int(255), "X", "FF"},
        {"255", py_int(255), "#X", "0XFF"},
        {"-255", py_int(-255), "#x", "-0xff"},
        {"-7", py_int(-7), "+x", "-7"},
        {"65", py_int(65), "c", "A"},
        {"65", py_int(65), ">3c", "  A"},
        {"128512", py_int(128512), "c", "\U0001F600"},
        {"123456789", py_int(123456789), "_d", "123_456_789"},
        {"0xdeadbeef", py_int(3735928559), "_x", "dead_beef"},
        {"7", py_int(7), "e", "7.000000e+00"},
        {"7", py_int(7), "%", "700.000000%"},
        {"True", py_bool(true), "", "True"},
        {"True", py_bool(true), "d", "1"},
        {"False", py_bool(false), ".1f", "0.0"},
        {"3.14159", py_float(3.14159), ".2f", "3.14"},
        {"3.14159", py_float(3.14159), ">8.2f", "    3.14"},
        {"3.14159", py_float(3.14159), "^9.1f", "   3.1   "},
        {"3.14159", py_float(3.14159), "+.1e", "+3.1e+00"},
        {"3.14159", py_float(3.14159), ".3", "3.14"},
        {"3.14159", py_float(3.14159), "", "3.14159"},
        {"3.14159", py_float(3.14159), ".12g", "3.14159"},
        {"1234567.891", py_float(1234567.891), ",.2f", "1,234,567.89"},
        {"0.25", py_float(0.25), ".1%", "25.0%"},
        {"nan", py_float(kNaN), ".2f", "nan"},
        {"-0.0", py_float(-0.0), ".1f", "-0.0"},
        {"2.5", py_float(2.5), "g", "2.5"},
        {"1e-10", py_float(1e-10), "e", "1.000000e-10"},
        {"12345.678", py_float(12345.678), "E", "1.234568e+04"},  // uppercase types write lowercase
        {"inf", py_float(kInf), "e", "inf"},
        {"-inf", py_float(-kInf), ".2%", "-inf%"},
        {"1.5", py_float(1.5), "+", "+1.5"},
        {"1.5", py_float(1.5), " ", " 1.5"},
        {"nan", py_float(kNaN), "+", "+nan"},
        {"-1.5", py_float(-1.5), "=+10.2f", "-     1.50"},
        {"1.5", py_float(1.5), "010.3f", "000001.500"},
        {"1.5", py_float(1.5), "<7", "1.5    "},
        {"-3.25", py_float(-3.25), " ^9.1f", "  -3.2   "},
        {"1e20", py_float(1e20), ",.0f", "100,000,000,000,000,000,000"},
        {"1234.5", py_float(1234.5), ">12,.1f", "     1,234.5"},
        // Without a width, alignment or blank sign the text is read by the core rules, where
        // "#.0" is no precision part.
        {"1.0", py_float(1.0), "#.0f", "1.000000"},
        {"1.2345e-05", py_float(0.000012345), ".3g", "1.23e-05"},
        {"123456789.0", py_float(123456789.0), ",g", "1.23457e+08"},
        {"1.5", py_float(1.5), "x", "1.5"},  // an unknown letter gives the repr
        {"3.0", py_float(3.0), "n", "3.0"},
        {"12.5", py_float(12.5), ".0f", "12"},
        {"13.5", py_float(13.5), ".0f", "14"},
        {"0.125", py_float(0.125), ".2f", "0.12"},
        {"1e100", py_float(1e100), ".3f",
         "10000000000000000159028911097599180468360808563945281389781327557747838772170381060813469985856815104.000"},
        {"2**70", big("1180591620717411303424"), ",", "1,180,591,620,717,411,303,424"},
        {"2**70", big("1180591620717411303424"), "x", "400000000000000000"},
        {"2**70", big("1180591620717411303424"), "e", "1.180592e+21"},
        {"Fraction(1, 3)", fraction_value(ExactNumber(1, 3)), ".5f", "0.33333"},
        {"Fraction(5, 2)", fraction_value(ExactNumber(5, 2)), ".0f", "2"},
        {"Fraction(7, 2)", fraction_value(ExactNumber(7, 2)), ".0f", "4"},
        {"Fraction(-1, 1000)", fraction_value(ExactNumber(-1, 1000)), ".2f", "-0.00"},
        {"Fraction(-5, 2)", fraction_value(ExactNumber(-5, 2)), ".3f", "-2.500"},
        {"Fraction(1, 3)", fraction_value(ExactNumber(1, 3)), ".3", "0.333"},  // not the exact form: as a float
        {"Fraction(1, 3)", fraction_value(ExactNumber(1, 3)), "", "1/3"},
        {"complex(1, -2)", py_complex(1, -2), ".1f", "1.0-2.0j"},
        {"complex(1, -2)", py_complex(1, -2), "", "(1-2j)"},
        {"None", py_none(), "", "None"},
        {"'ab'", py_str_from("ab"), "", "ab"},
        // A width above 1048576 makes the format specification invalid: the raw text is read by the core rules.
        {"2.5", py_float(2.5), "2000000.1f", "2.500000"},
    };
    for (const FormatCase& c : cases) {
        auto r = py_format(c.value, c.spec);
        // Stops before value() is read from a failed result, and prints the error text so that the
        // failing row can be identified.
        ASSERT_TRUE(r.ok()) << c.what << " spec " << c.spec << ": " << r.error().text();
        EXPECT_EQ(r.value(), c.text) << c.what << " spec " << c.spec;
    }
}

TEST(PyFormat, Refusals) {
    // Kept in one place because several rows expect this same long message.
    const std::string limit =
        "Exceeds the limit (4300 digits) for integer string conversion; use sys.set_int_max_str_digits() to "
        "increase the limit";
    BigInt huge;
    // 10**4300 is a one followed by 4300 zeros, so it has 4301 digits, just one more than the
    // limit allows.
    mpz_ui_pow_ui(huge.get_mpz_t(), 10, 4300);
    const PyValue h = bigint_to_value(huge);
    const FormatCase cases[] = {
        {"5", py_int(5), ".2", "Value(\"Precision not allowed in integer format specifier\")"},
        {"5", py_int(5), ",x", "Value(\"Cannot specify ',' with 'x'.\")"},
        {"5", py_int(5), ",b", "Value(\"Cannot specify ',' with 'b'.\")"},
        {"-1", py_int(-1), "c", "Value(\"%c arg not in range(0x110000)\")"},
        {"0xD800", py_int(0xD800), "c", "Value(\"%c arg not in range(0x110000)\")"},
        {"0x110000", py_int(0x110000), "c", "Value(\"%c arg not in range(0x110000)\")"},
        {"'ab'", py_str_from("ab"), ">5", "Unsupported(\"format spec >5 for this value\")"},
        {"[]", new_list({}), "s", "Unsupported(\"format spec s for this value\")"},
        {"None", py_none(), ".2f", "Unsupported(\"format spec .2f for this value\")"},
        {"10**4300", h, "", ""},
        {"10**4300", h, "d", ""},
        {"10**4300", h, ",", ""},
        {"10**4300", h, ">5d", ""},
    };
    for (const FormatCase& c : cases) {
        auto r = py_format(c.value, c.spec);
        ASSERT_FALSE(r.ok()) << c.what << " spec " << c.spec;
        // A row whose text starts with the terminator has no message of its own and is checked
        // against the digit limit error instead.
        const std::string expected = *c.text ? std::string(c.text) : PyError::value(limit).text();
        EXPECT_EQ(r.error().text(), expected) << c.what << " spec " << c.spec;
    }
    // The limit is only decimal: other bases print every digit.
    auto hex = py_format(h, "x");
    ASSERT_TRUE(hex.ok());
    // GMP's own base 16 text serves as the reference, so the complete output is compared and not
    // just its length.
    EXPECT_EQ(hex.value(), huge.get_str(16));
    // A big int beyond the double range in a float form.
    BigInt over;
    // 10**400 has 401 digits, well within the decimal digit limit, so the refusal below can only
    // come from the conversion to a double.
    mpz_ui_pow_ui(over.get_mpz_t(), 10, 400);
    auto e = py_format(bigint_to_value(over), ".2f");
    ASSERT_FALSE(e.ok());
    EXPECT_EQ(e.error(), PyError::overflow());
}

TEST(PyFormat, HugePrecisions) {
    // Counts beyond a double's exact expansion write that expansion.
    EXPECT_EQ(py_format(py_float(0.1), ".2000g").value(), "0.1000000000000000055511151231257827021181583404541015625");
    // The double 1e300 is an integer with 301 digits. The requested precision exceeds that count,
    // so g writes them all without an exponent or a decimal point.
    EXPECT_EQ(py_format(py_float(1e300), ".4000000000g").value().size(), 301u);
    // Precisions with no fixed meaning stay within bounds instead of exhausting memory.
    EXPECT_TRUE(py_format(py_float(0.5), ".99999999999999f").ok());
    // This precision is 2**64 - 1, the largest unsigned 64-bit value, where adding even one for
    // the leading digit would wrap around to zero.
    EXPECT_TRUE(py_format(py_float(0.5), ".18446744073709551615e").ok());
    // 1/3 has no finite decimal expansion to stop at, so the precision itself has to be bounded.
    // Only success is checked, which leaves the length of the text open.
    EXPECT_TRUE(py_format(fraction_value(ExactNumber(1, 3)), ".9999999999999999f").ok());
}

TEST(PyFormat, ParseSpec) {
    // Uses every part of a spec at once, in the order the grammar requires: fill, alignment, sign,
    // alternate form, zero flag, width, grouping, precision and type.
    auto f = parse_format_spec("*<+#012,.3f");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fill, "*");
    EXPECT_EQ(f->align, '<');
    EXPECT_EQ(f->sign, '+');
    EXPECT_TRUE(f->alternate);
    // The zero flag is recorded, but it does not replace a fill and alignment that were given
    // explicitly.
    EXPECT_TRUE(f->zero);
    EXPECT_EQ(f->width, 12u);
    EXPECT_EQ(f->grouping, ',');
    EXPECT_EQ(f->precision, 3u);
    EXPECT_EQ(f->type, "f");
    auto z = parse_format_spec("08");
    ASSERT_TRUE(z);
    // With no explicit alignment, a leading zero sets the fill to 0 and the alignment to =, which
    // puts the padding after the sign.
    EXPECT_EQ(z->fill, "0");
    EXPECT_EQ(z->align, '=');
    auto u = parse_format_spec("é^5");
    ASSERT_TRUE(u);
    // The fill is held as a string because one character may take several bytes in UTF-8, as é
    // does.
    EXPECT_EQ(u->fill, "é");
    // Width 5 less two characters of text leaves three fills. Centring puts the odd one on the
    // right, so one goes before and two after. The spec's own ^ takes priority over the > passed
    // as the last argument.
    EXPECT_EQ(pad_aligned(*u, "", "", "ab", '>'), "éabéé");
    // A point must be followed by digits, and the next case shows that only one type letter is
    // accepted.
    EXPECT_FALSE(parse_format_spec(".f"));
    EXPECT_FALSE(parse_format_spec("ff"));
    // One above the largest accepted width, 1048576, which the next line shows is still valid.
    EXPECT_FALSE(parse_format_spec("1048577"));
    EXPECT_TRUE(parse_format_spec("1048576"));
    // Twenty nines exceed 2**64 - 1, so the precision cannot be held in 64 bits and the spec is
    // rejected instead of wrapping to a smaller number.
    EXPECT_FALSE(parse_format_spec(".99999999999999999999f"));
}

TEST(PyFormat, GroupThousands) {
    // Only the digits before the point are grouped; the sign and the fraction are copied
    // unchanged.
    EXPECT_EQ(group_thousands("-1234567.891"), "-1,234,567.891");
    EXPECT_EQ(group_thousands("123"), "123");
    // The exponent's digits are not part of the integer part, so text in exponent form comes back
    // as it was.
    EXPECT_EQ(group_thousands("1.5e+07"), "1.5e+07");
    // Text without digits passes through untouched, so callers need not filter out NaN first.
    EXPECT_EQ(group_thousands("nan"), "nan");
}

}  // namespace
}  // namespace quorin
