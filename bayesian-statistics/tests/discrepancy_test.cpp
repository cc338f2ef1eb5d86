/*
 * Checks the measure of how far two results lie apart: 0 for agreement, 1 for values that cannot
 * be compared, and otherwise |a - b| divided by the larger magnitude. Short builders make runtime
 * values, a Case pairs two of them with an expected float, and expect_case runs the pair and
 * compares. Containers are compared member by member and report their largest discrepancy.
 * Separate tests cover the inputs that end in an error: an integer too large for a double, and a
 * spent work budget, which with_units arranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "discrepancy.hpp"
#include "runtime/fraction.hpp"
#include "runtime/value.hpp"

namespace {

using namespace quorin;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

PyValue f(double x) { return py_float(x); }
PyValue s(std::string_view t) { return py_str_from(t); }
PyValue list(std::vector<PyValue> v) { return new_list(std::move(v)); }
PyValue tuple(std::vector<PyValue> v) { return new_tuple(std::move(v)); }
PyValue dict(std::vector<std::pair<PyValue, PyValue>> v) { return new_dict(std::move(v)); }
// 2^1100 is beyond the largest double, which lies just under 2^1024, so turning it into a float
// must fail with an overflow.
PyValue huge() { return new_bigint_block(BigInt(1) << 1100); }
PyValue half() { return fraction_value(ExactNumber(1, 2)); }

struct Case {
    const char* name;
    // Functions rather than ready values: each operand is built inside expect_case, and a named
    // builder such as huge can be listed directly.
    std::function<PyValue()> a, b;
    double expected;
    double tolerance = 0.0;  // relative
};

void expect_case(const Case& c) {
    SCOPED_TRACE(c.name);
    PyResult r = bayes::result_discrepancy(c.a(), c.b());
    ASSERT_TRUE(r.ok()) << r.error().text();
    ASSERT_TRUE(r->is_float());
    const double got = r->float_value();
    // Infinity needs the exact comparison, because EXPECT_NEAR would subtract inf from inf and get
    // NaN. Otherwise the tolerance is scaled by the expected value, so 1e-5 with 1e-9 allows an
    // error of 1e-14.
    if (std::isinf(c.expected) || c.tolerance == 0.0) {
        EXPECT_EQ(got, c.expected);
    } else {
        EXPECT_NEAR(got, c.expected, c.expected * c.tolerance);
    }
}

// Worked values: 1 against 2 is 1/2 = 0.5, 1.0 against -1.0 is 2/1 = 2.0, and 5e-16 against -5e-16
// is 1e-15/1e-15 = 1.0, so the measure may exceed 1. Equal infinities agree, while a NaN counts as
// 1.0 even against another NaN. The 1e-3 tolerance for 1.0 + 1e-12 absorbs the rounding of that
// sum, as doubles near 1 are about 2.2e-16 apart.
TEST(ResultDiscrepancy, Numbers) {
    const Case cases[] = {
        {"1 against 1.0", [] { return py_int(1); }, [] { return f(1.0); }, 0.0},
        {"True against 1", [] { return py_bool(true); }, [] { return py_int(1); }, 0.0},
        {"0.0 against -0.0", [] { return f(0.0); }, [] { return f(-0.0); }, 0.0},
        {"Fraction 1/2 against 0.5", half, [] { return f(0.5); }, 0.0},
        {"Fraction 1/2 against 1", half, [] { return py_int(1); }, 0.5},
        {"1 against 2", [] { return py_int(1); }, [] { return py_int(2); }, 0.5},
        {"1.0 against -1.0", [] { return f(1.0); }, [] { return f(-1.0); }, 2.0},
        {"5e-16 against -5e-16", [] { return f(5e-16); }, [] { return f(-5e-16); }, 1.0},
        // The scale never drops below 1e-15.
        {"1e-20 against 2e-20", [] { return f(1e-20); }, [] { return f(2e-20); }, 1e-5, 1e-9},
        {"0.0 against 1e-16", [] { return f(0.0); }, [] { return f(1e-16); }, 0.1, 1e-9},
        {"1.0 against 1.0 + 1e-12", [] { return f(1.0); }, [] { return f(1.0 + 1e-12); }, 1e-12, 1e-3},
        {"difference overflows", [] { return f(1.5e308); }, [] { return f(-1.5e308); }, kInf},
        {"NaN against NaN", [] { return f(kNaN); }, [] { return f(kNaN); }, 1.0},
        {"NaN against 1.0", [] { return f(kNaN); }, [] { return f(1.0); }, 1.0},
        {"1.0 against NaN", [] { return f(1.0); }, [] { return f(kNaN); }, 1.0},
        {"inf against inf", [] { return f(kInf); }, [] { return f(kInf); }, 0.0},
        {"inf against -inf", [] { return f(kInf); }, [] { return f(-kInf); }, 1.0},
        {"inf against 1e308", [] { return f(kInf); }, [] { return f(1e308); }, 1.0},
        {"1e308 against inf", [] { return f(1e308); }, [] { return f(kInf); }, 1.0},
    };
    for (const Case& c : cases) expect_case(c);
}

// Where no numeric distance applies, the answer is 0.0 or 1.0. Equal complex numbers and equal
// sets still give 1.0, so agreement is not plain equality.
TEST(ResultDiscrepancy, DecidedByAgreement) {
    const Case cases[] = {
        {"None against None", [] { return py_none(); }, [] { return py_none(); }, 0.0},
        {"None against 0", [] { return py_none(); }, [] { return py_int(0); }, 1.0},
        {"None against empty str", [] { return py_none(); }, [] { return s(""); }, 1.0},
        {"None against empty list", [] { return py_none(); }, [] { return list({}); }, 1.0},
        {"same strs", [] { return s("treat"); }, [] { return s("treat"); }, 0.0},
        {"different strs", [] { return s("treat"); }, [] { return s("do not treat"); }, 1.0},
        {"str one against int 1", [] { return s("1"); }, [] { return py_int(1); }, 1.0},
        {"equal complex numbers", [] { return py_complex(1, 2); }, [] { return py_complex(1, 2); }, 1.0},
        {"equal sets", [] { return new_set_unchecked({py_int(1)}); }, [] { return new_set_unchecked({py_int(1)}); },
         1.0},
        // The first argument's failed conversion decides; the second is never converted.
        {"complex against a huge integer", [] { return py_complex(1, 0); }, huge, 1.0},
    };
    for (const Case& c : cases) expect_case(c);
}

// Lists and tuples are interchangeable, but a dict is not, and dict keys must match in order as
// well as by name. In the last case the members give 0.5, 0 and 0.75, and the largest is returned.
TEST(ResultDiscrepancy, Containers) {
    const Case cases[] = {
        {"two empty dicts", [] { return dict({}); }, [] { return dict({}); }, 0.0},
        {"two empty lists", [] { return list({}); }, [] { return list({}); }, 0.0},
        {"empty list against empty tuple", [] { return list({}); }, [] { return tuple({}); }, 0.0},
        {"empty dict against empty list", [] { return dict({}); }, [] { return list({}); }, 1.0},
        {"empty list against one item", [] { return list({}); }, [] { return list({f(1)}); }, 1.0},
        {"list against tuple, same items",
         [] {
             return list({f(1), s("x")});
         },
         [] {
             return tuple({py_int(1), s("x")});
         },
         0.0},
        {"two items against three",
         [] {
             return list({f(1), f(2)});
         },
         [] {
             return list({f(1), f(2), f(3)});
         },
         1.0},
        {"keys in another order",
         [] {
             return dict({{s("x"), f(1)}, {s("y"), f(2)}});
         },
         [] {
             return dict({{s("y"), f(2)}, {s("x"), f(1)}});
         },
         1.0},
        {"a key missing",
         [] {
             return dict({{s("x"), f(1)}});
         },
         [] {
             return dict({{s("x"), f(1)}, {s("y"), f(2)}});
         },
         1.0},
        {"nested list, largest member",
         [] {
             return dict({{s("v"), list({f(1.0), f(2.0)})}});
         },
         [] {
             return dict({{s("v"), list({f(1.0), f(2.0 + 1e-10)})}});
         },
         5e-11, 1e-4},
        {"largest of several members",
         [] {
             return list({f(1), f(1), f(4)});
         },
         [] {
             return list({f(2), f(1), f(1)});
         },
         0.75},
    };
    for (const Case& c : cases) expect_case(c);
}

// An integer beyond the double range must surface as an Overflow error and not be folded into 1.0,
// whether it stands first, second or inside a list.
TEST(ResultDiscrepancy, OverflowOfAHugeIntegerIsAnError) {
    struct ErrorCase {
        const char* name;
        std::function<PyValue()> a, b;
    };
    const ErrorCase cases[] = {
        {"huge first", huge, [] { return f(1.0); }},
        {"huge second after a number", [] { return f(1.0); }, huge},
        // The walk does not stop at the first pair's 1.0.
        {"complex then huge, in lists",
         [] {
             return list({py_complex(1, 0), huge()});
         },
         [] {
             return list({py_complex(1, 0), huge()});
         }},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        PyResult r = bayes::result_discrepancy(c.a(), c.b());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind, PyErrorKind::Overflow);
    }
}

// Runs the measure with exactly `units` work units left on this thread.
PyResult with_units(std::uint64_t units, const PyValue& a, const PyValue& b) {
    // The limit is set relative to the running counter, so earlier work does not count. Restoring
    // the copy rewinds the counter; the two lines after it lift the limit and clear the flag, so
    // that a spent budget cannot fail a later test.
    WorkBudget saved = work_budget();
    work_budget().limit = work_budget().counter + units;
    PyResult r = bayes::result_discrepancy(a, b);
    work_budget() = saved;
    work_budget().limit = std::numeric_limits<std::uint64_t>::max();
    work_budget().exhausted = false;
    return r;
}

TEST(ResultDiscrepancy, SpendsTheWorkBudgetLikeTheOperators) {
    // Two numbers: subtraction, two comparisons for the scale, division.
    EXPECT_TRUE(with_units(4, f(1.0), f(2.0)).ok());
    PyResult short_one = with_units(3, f(1.0), f(2.0));
    ASSERT_FALSE(short_one.ok());
    EXPECT_EQ(short_one.error(), work_limit_error());

    // Two lists of two numbers: 4 + 4, then one comparison for the larger member.
    PyValue a = list({f(1), f(2)}), b = list({f(1), f(3)});
    // Nine units is the exact price: 9 must pass and 8 must fail, so a change in the number of
    // charged operations shows up here.
    EXPECT_TRUE(with_units(9, a, b).ok());
    EXPECT_FALSE(with_units(8, a, b).ok());

    // Agreement costs nothing.
    EXPECT_TRUE(with_units(0, s("a"), s("b")).ok());
    EXPECT_TRUE(with_units(0, f(kInf), f(kInf)).ok());
    EXPECT_TRUE(with_units(0, list({}), list({})).ok());
}

}  // namespace
