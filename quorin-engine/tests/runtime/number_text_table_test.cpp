// Number texts and correctly rounded quotients against a table written from Python.
#include <bit>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "runtime/format.hpp"
#include "runtime/number_text.hpp"
#include "runtime/value.hpp"

namespace quorin {
namespace {

// Compares number formatting, parsing and big integer division with tables of expected results.
// Doubles are stored as bit patterns, so each input is exact and does not depend on the parser
// under test. One test writes every double in several formats and reads its repr back to the same
// bits; the other divides pairs of big integers, both directly and through the division operator.
struct NumberTextCase {
    std::uint64_t bits;
    const char* repr;
    const char* g6;
    const char* g12;
    const char* g17;
    const char* f3;  // empty: not in the table
    const char* e2;
    const char* grouped;
    const char* percent;
};

// The operands are decimal strings because they may exceed any built-in integer. When finite is
// false the quotient is too large for a double, and bits is not looked at.
struct RatioCase {
    const char* num;
    const char* den;
    std::uint64_t bits;
    bool finite;
};

#include "number_text_cases.inc"

TEST(NumberTextTable, FloatTextsMatchPython) {
    for (const NumberTextCase& c : kNumberTextCases) {
        const double x = std::bit_cast<double>(c.bits);
        EXPECT_EQ(float_repr(x), c.repr);
        EXPECT_EQ(format_significant(x, 6), c.g6) << c.repr;
        EXPECT_EQ(format_significant(x, 12), c.g12) << c.repr;
        EXPECT_EQ(format_significant(x, 17), c.g17) << c.repr;
        EXPECT_EQ(*py_format(py_float(x), ".2e"), c.e2) << c.repr;
        // Tests the first character, so an empty string skips the check; the pointer itself must
        // not be null.
        if (*c.f3) {
            EXPECT_EQ(*py_format(py_float(x), ".3f"), c.f3) << c.repr;
        }
        if (*c.grouped) {
            EXPECT_EQ(*py_format(py_float(x), ",.2f"), c.grouped) << c.repr;
        }
        if (*c.percent) {
            EXPECT_EQ(*py_format(py_float(x), ".1%"), c.percent) << c.repr;
        }
        // The repr reads back as the same double.
        auto back = parse_float_text(c.repr);
        ASSERT_TRUE(back) << c.repr;
        // Comparing bits also tells -0.0 from 0.0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*back), c.bits) << c.repr;
    }
}

TEST(NumberTextTable, QuotientsAreCorrectlyRounded) {
    for (const RatioCase& c : kRatioCases) {
        const double q = ratio_to_f64(BigInt(c.num), BigInt(c.den));
        PyResult r = py_truediv(bigint_to_value(BigInt(c.num)), bigint_to_value(BigInt(c.den)));
        if (c.finite) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(q), c.bits) << c.num << " / " << c.den;
            ASSERT_TRUE(r.ok()) << c.num << " / " << c.den;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(r.value().float_value()), c.bits) << c.num << " / " << c.den;
        } else {
            // The same overflow shows in two ways: the plain function returns an infinity, while
            // the operator reports an error.
            EXPECT_TRUE(std::isinf(q)) << c.num << " / " << c.den;
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error(), PyError::overflow());
        }
    }
}

}  // namespace
}  // namespace quorin
