// Text forms of values and the number texts.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "runtime/fraction.hpp"
#include "runtime/number_text.hpp"
#include "runtime/value.hpp"

namespace quorin {
namespace {

// Pins the text forms of numbers, strings and containers, the parser for float texts, and the
// conversion of big integers and fractions to doubles. Most tests are tables of a value and its
// exact text, chosen around the points where the form changes or the rounding turns. Nan and the
// sign of zero are checked apart where needed, since an ordinary comparison cannot see them.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FloatRepr, PythonForms) {
    struct Case {
        double x;
        const char* text;
    };
    // The pairs mark where the notation switches: 1e15 is still written out and 1e16 takes an
    // exponent, and at the small end 0.0001 is written out while 0.00001 becomes 1e-05. Exponents
    // have at least two digits, and whole numbers keep ".0".
    const Case cases[] = {
        {0.1, "0.1"},
        {1e16, "1e+16"},
        {1e15, "1000000000000000.0"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e-5, "1.5e-05"},
        {1e-7, "1e-07"},
        {2.5, "2.5"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {123.25, "123.25"},
        {100.0, "100.0"},
        {1234567890123456.0, "1234567890123456.0"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-1.5, "-1.5"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {kNaN, "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(float_repr(c.x), c.text) << c.text;
}

TEST(FormatSignificant, GeneralFormat) {
    struct Case {
        double x;
        unsigned n;
        const char* text;
    };
    // The choice of notation is made after rounding: an exponent form is used below -4 or from n
    // upwards. So 9.9999 at 3 digits becomes 10 and stays plain, 0.000099999 at 2 digits rounds up
    // to 0.0001 and stays plain too, but 123.456 at 1 digit has exponent 2 and gives 1e+02. Asking
    // for 20 digits shows the double's exact value beyond its shortest repr.
    const Case cases[] = {
        {2.5, 1, "2"},  // ties to even
        {0.00012345, 2, "0.00012"},
        {123456, 2, "1.2e+05"},
        {-0.0, 6, "-0"},
        {0.0, 6, "0"},
        {0.1, 6, "0.1"},
        {1234567.0, 6, "1.23457e+06"},
        {0.0001234, 4, "0.0001234"},
        {100.0, 6, "100"},
        {1e16, 17, "10000000000000000"},
        {0.5, 0, "0.5"},  // N = 0 counts as 1
        {1e-5, 3, "1e-05"},
        {9.9999, 3, "10"},
        {123.456, 1, "1e+02"},
        {0.000099999, 2, "0.0001"},
        {1.5e300, 20, "1.5000000000000000788e+300"},
        {5e-324, 3, "4.94e-324"},
        {kNaN, 4, "nan"},
        {-kInf, 4, "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_significant(c.x, c.n), c.text) << c.x << " " << c.n;
}

TEST(StrRepr, QuotesAndEscapes) {
    // Double quotes are used only when the text has a single quote and no double quote; with both,
    // as in the next case, single quotes stay and the inner one is escaped.
    EXPECT_EQ(str_repr("a'b"), "\"a'b\"");
    EXPECT_EQ(str_repr("a'b\"c"), "'a\\'b\"c'");
    EXPECT_EQ(str_repr("\t\n\r"), "'\\t\\n\\r'");
    EXPECT_EQ(str_repr("\x1b\x7f"), "'\\x1b\\x7f'");
    // A printable character beyond ASCII stays as it is; the backslash is doubled.
    EXPECT_EQ(str_repr("é\\"), "'é\\\\'");
    EXPECT_EQ(str_repr(""), "''");
}

TEST(IntText, DecimalAndLimit) {
    // The smallest value has no positive counterpart in 64 bits, so negating it before writing the
    // digits would overflow.
    EXPECT_EQ(int_to_decimal(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    BigInt p4299, p4300, p5000;
    // 10 ** 4299 has 4300 digits, the most allowed, and 10 ** 4300 has one too many.
    mpz_ui_pow_ui(p4299.get_mpz_t(), 10, 4299);
    mpz_ui_pow_ui(p4300.get_mpz_t(), 10, 4300);
    mpz_ui_pow_ui(p5000.get_mpz_t(), 10, 5000);
    auto ok = bigint_to_decimal(p4299);
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.value().size(), 4300u);
    // Negating a GMP number gives an expression object, so a BigInt is built from it explicitly.
    auto neg = bigint_to_decimal(BigInt(-p4299));
    ASSERT_TRUE(neg.ok());  // the sign is not a digit
    EXPECT_EQ(neg.value().size(), 4301u);
    auto over = bigint_to_decimal(p4300);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error(), PyError::value("Exceeds the limit (4300 digits) for integer string conversion; use "
                                           "sys.set_int_max_str_digits() to increase the limit"));
    // repr and str have no way to return an error here, so past the limit they give the size: 5000
    // * log2(10) is about 16609.6, hence 16610 bits.
    EXPECT_EQ(py_repr(bigint_to_value(p5000)), "<int of 16610 bits>");
    EXPECT_EQ(py_str(bigint_to_value(p5000)), "<int of 16610 bits>");
    EXPECT_EQ(py_repr(bigint_to_value(p4299)).size(), 4300u);
}

TEST(ParseFloatText, PythonFloatRules) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // An underscore counts only between two digits, so "1_e5" fails while "1_000.5" passes. Values
    // out of range are still valid texts: 1e400 gives inf and 1e-400 gives 0.0. 2.5e-324 is just
    // over half the smallest subnormal and so rounds up to it. Surrounding white space may be
    // Unicode.
    const Case cases[] = {
        {" 1_000.5 ", 1000.5},
        {"1__0", std::nullopt},
        {"_1", std::nullopt},
        {"1_", std::nullopt},
        {"1_e5", std::nullopt},
        {"-Infinity", -kInf},
        {"inF", kInf},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0.0},
        {"2.5e-324", 5e-324},
        {"1E5", 100000.0},
        {"\u2003 7\u3000", 7.0},
        {"0000.1e-3", 0.0001},
        {"1.5.2", std::nullopt},
        {"1e+-5", std::nullopt},
    };
    for (const Case& c : cases) {
        auto v = parse_float_text(c.text);
        // Stops at a mismatch, because below it both optionals are read on the strength of one
        // check.
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v) {
            EXPECT_EQ(*v, *c.value) << c.text;
        }
    }
    auto nan = parse_float_text("+nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    // The sign must survive underflow; -0.0 equals 0.0, so only signbit can show it.
    EXPECT_TRUE(std::signbit(*parse_float_text("-1e-400")));
}

TEST(PyRepr, Containers) {
    // The comma is what sets a tuple of one apart from a value in parentheses.
    EXPECT_EQ(py_repr(new_tuple({py_int(1)})), "(1,)");
    EXPECT_EQ(py_repr(new_tuple({})), "()");
    EXPECT_EQ(py_repr(new_tuple({py_int(1), py_str_from("a")})), "(1, 'a')");
    // An empty set needs its own form, since {} is the empty dict.
    EXPECT_EQ(py_repr(new_set_unchecked({})), "set()");
    EXPECT_EQ(py_repr(new_set_unchecked({py_int(2), py_float(0.5)})), "{2, 0.5}");
    EXPECT_EQ(py_repr(new_dict({})), "{}");
    EXPECT_EQ(py_repr(new_dict({{py_str_from("k"), new_list({py_none(), py_bool(true)})}})), "{'k': [None, True]}");
    // At the top level str gives the bare text; quotes appear in repr and for strings inside
    // containers.
    EXPECT_EQ(py_str(py_str_from("it's")), "it's");
    EXPECT_EQ(py_repr(py_str_from("it's")), "\"it's\"");
}

TEST(PyRepr, ComplexNumbers) {
    struct Case {
        double re, im;
        const char* text;
    };
    // The real part is left out only when it is a positive zero: (0.0, 2.0) gives 2j, but (-0.0,
    // 1.0) keeps its sign as (-0+1j). Whole parts are written without ".0".
    const Case cases[] = {
        {0.0, 0.0, "0j"},      {-0.0, 1.0, "(-0+1j)"},  {1.5, -2.0, "(1.5-2j)"}, {0.0, 2.0, "2j"},
        {0.0, -2.0, "-2j"},    {1.0, 2.0, "(1+2j)"},    {1.0, kNaN, "(1+nanj)"}, {1.0, -kInf, "(1-infj)"},
        {0.0, 1e16, "1e+16j"}, {-0.0, -0.0, "(-0-0j)"},
    };
    for (const Case& c : cases) EXPECT_EQ(py_repr(py_complex(c.re, c.im)), c.text) << c.text;
}

TEST(PyRepr, Fractions) {
    EXPECT_EQ(py_str(fraction_value(ExactNumber(3))), "3");
    EXPECT_EQ(py_str(fraction_value(ExactNumber(-1, 2))), "-1/2");
    // str drops a denominator of 1, while repr always writes both numbers.
    EXPECT_EQ(py_repr(fraction_value(ExactNumber(-1, 2))), "Fraction(-1, 2)");
    EXPECT_EQ(py_repr(fraction_value(ExactNumber(3))), "Fraction(3, 1)");
}

TEST(RatioToF64, CorrectlyRoundedEverywhere) {
    // 2**53 + 1 lies halfway between two doubles: ties to even.
    EXPECT_EQ(bigint_to_f64(BigInt("9007199254740993")), 9007199254740992.0);
    // This one is 2**53 + 3, halfway between 2**53 + 2 and 2**53 + 4; the even neighbour is now
    // the upper one, so a conversion that just truncates fails here.
    EXPECT_EQ(bigint_to_f64(BigInt("9007199254740995")), 9007199254740996.0);
    // Just above the halfway point: the sticky bit rounds up (GMP's own conversion truncates).
    EXPECT_EQ(bigint_to_f64(BigInt("18014398509481987")), 18014398509481988.0);
    EXPECT_EQ(exact_to_f64(ExactNumber(1, 3)), 1.0 / 3.0);
    EXPECT_EQ(exact_to_f64(ExactNumber(-2, 7)), -2.0 / 7.0);
    // Subnormal results are rounded once: 3 * 2**-1076 is 0.75 ulp of the smallest subnormal.
    BigInt den;
    mpz_ui_pow_ui(den.get_mpz_t(), 2, 1076);
    EXPECT_EQ(ratio_to_f64(BigInt(3), den), 5e-324);
    EXPECT_EQ(ratio_to_f64(BigInt(2), den), 0.0);  // exactly half: ties to even
    // A sixth of the... smallest subnormal's half is far below the tie, so this goes to zero.
    EXPECT_EQ(ratio_to_f64(BigInt(1), BigInt(3) * den), 0.0);
    BigInt huge;
    mpz_ui_pow_ui(huge.get_mpz_t(), 10, 400);
    EXPECT_TRUE(std::isinf(bigint_to_f64(huge)));
    // Both operands are beyond the range of a double, yet their quotient is exactly 10. Converting
    // each one first would give inf / inf, which is nan.
    EXPECT_EQ(ratio_to_f64(huge, huge / 10), 10.0);
}

}  // namespace
}  // namespace quorin
