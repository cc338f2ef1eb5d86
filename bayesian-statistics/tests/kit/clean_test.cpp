// Tests of src/kit/clean.cpp.
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "kit/kit.hpp"
#include "kit/test_util.hpp"

namespace bayes {
namespace {

using kit_test::floats;

using kit_test::error_kind;
using kit_test::run;
using kit_test::value_error;

// The 12 digits are significant digits, not decimal places: 123456789012345.67 loses its last
// three integer digits, while 3.3333333333333333e-21 keeps twelve threes.
TEST(CleanResult, RoundsFiniteFloatsTo12Digits) {
    struct Case {
        double in, out;
    } cases[] = {
        {0.30000000000000004, 0.3},
        {5.999999999999999, 6.0},
        {1.0 / 3.0, 0.333333333333},
        {2.0 / 3.0, 0.666666666667},
        {123456789.12345679, 123456789.123},
        {123456789012345.67, 123456789012000.0},
        {3.3333333333333333e-21, 3.33333333333e-21},
    };
    for (const Case& c : cases) {
        V cleaned = kit::clean_result(V(c.in));
        ASSERT_TRUE(cleaned.is_float());
        // Exact equality is intended: the result must be the very double that the short decimal
        // literal denotes.
        EXPECT_EQ(cleaned.float_value(), c.out) << c.in;
    }
}

TEST(CleanResult, LeavesOtherValuesAlone) {
    const double inf = std::numeric_limits<double>::infinity();
    V seven = kit::clean_result(V(7));
    EXPECT_TRUE(seven.is_int());
    EXPECT_TRUE(seven == V(7));
    EXPECT_TRUE(kit::clean_result(V::boolean(true)).is_bool());
    EXPECT_TRUE(kit::clean_result(V()).is_none());
    EXPECT_EQ(format(kit::clean_result(V::str("a b")), ""), "a b");
    // NaN is unequal to itself, so it needs isnan here; likewise -0.0 equals 0.0, so only signbit
    // can show below that the sign survived.
    EXPECT_TRUE(std::isnan(kit::clean_result(V(std::nan(""))).float_value()));
    EXPECT_EQ(kit::clean_result(V(inf)).float_value(), inf);
    EXPECT_EQ(kit::clean_result(V(-inf)).float_value(), -inf);
    EXPECT_TRUE(std::signbit(kit::clean_result(V(-0.0)).float_value()));
}

TEST(CleanResult, RebuildsContainersInOrder) {
    // A tuple comes back as a list.
    V cleaned = kit::clean_result(V::tuple({V(0.1 + 0.2), V(2)}));
    ASSERT_TRUE(cleaned.is_list());
    EXPECT_EQ(format(cleaned, "r"), "[0.3, 2]");

    // Kept in its own variable so that it can be inspected again after the dict built from it has
    // been cleaned.
    V inner = V::dict({{"b", V(2.0 / 3.0)}});
    V outer = V::dict({{"a", V::list({V(1.0 / 3.0), inner})}, {"z", V(1)}});
    V out = kit::clean_result(outer);
    EXPECT_EQ(format(out, "r"), "{'a': [0.333333333333, {'b': 0.666666666667}], 'z': 1}");
    // The input is left unchanged.
    EXPECT_EQ(format(inner, "r"), "{'b': 0.6666666666666666}");

    // A float key is not rounded.
    V keyed = V::dict_from({{V(1.0 / 3.0), V(1.0 / 3.0)}});
    // Key and value start as the same double, and only the value is rounded, so lookups by the
    // original key still work.
    EXPECT_EQ(format(kit::clean_result(keyed), "r"), "{0.3333333333333333: 0.333333333333}");
}

TEST(MeanOfList, ExactSumThenDivide) {
    // Adding 0.1 ten times in plain doubles gives 0.9999999999999999, and a tenth of that is not
    // 0.1. The exact sum rounds to 1.0, which divides to 0.1.
    V tenths = V::list(std::vector<V>(10, V(0.1)));
    EXPECT_EQ(kit::mean_of_list(tenths).float_value(), 0.1);
    // An empty list is not caught by a length check; it surfaces as the division by a count of 0.
    EXPECT_EQ(error_kind(run([] { return kit::mean_of_list(V::list({})); })), "ZeroDivision");
}
}  // namespace
}  // namespace bayes
