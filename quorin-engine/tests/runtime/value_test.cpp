// The value model: kinds, sharing, truth, 64-bit conversion and error texts.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "runtime/fraction.hpp"
#include "runtime/value.hpp"

namespace quorin {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The digits pass through bigint_to_value, so a number that fits 64 bits would come back tagged
// Int. Callers that want a BigInt must give one beyond that range, as the tests do with 2**70.
PyValue big(const char* digits) { return bigint_to_value(BigInt(digits)); }

TEST(PyValue, ScalarsAreInlineAndBlocksAreShared) {
    EXPECT_FALSE(py_int(5).is_shared());
    EXPECT_FALSE(py_float(1.5).is_shared());
    EXPECT_FALSE(py_complex(1, 2).is_shared());
    PyValue s = py_str_from("héllo");
    EXPECT_TRUE(s.is_shared());
    PyValue t = py_clone(s);
    EXPECT_TRUE(t.same_block(s));
    // The count is the number of handles: s and its clone t make two. The copy u below raises it
    // to three, and the end of its scope gives that reference back.
    EXPECT_EQ(s.block()->refs, 2u);
    {
        PyValue u = t;
        EXPECT_EQ(s.block()->refs, 3u);
    }
    EXPECT_EQ(s.block()->refs, 2u);
    EXPECT_EQ(s.str(), "héllo");
}

TEST(PyValue, ListMutationIsSeenThroughEveryHandle) {
    PyValue l = new_list({py_int(1)});
    PyValue alias = py_clone(l);
    // collect_items takes the elements out as they are now, so the tuple keeps one item while the
    // push_back on the next line shows through alias.
    PyValue frozen = new_tuple(*collect_items(l));
    l.list().items.push_back(py_int(2));
    EXPECT_EQ(py_repr(alias), "[1, 2]");
    EXPECT_EQ(py_repr(frozen), "(1,)");
}

TEST(PyValue, NewDictKeepsRepeatedKeysAndFindsTheFirst) {
    // 1 and 1.0 are equal keys, yet construction stores both pairs in the order given. Only item
    // assignment looks for an equal key.
    PyValue d = new_dict({{py_int(1), py_str_from("a")}, {py_float(1.0), py_str_from("b")}});
    EXPECT_EQ(d.dict().pairs.size(), 2u);
    EXPECT_EQ(py_repr(d), "{1: 'a', 1.0: 'b'}");
    // Item assignment replaces the first equal key's value and keeps that key.
    ASSERT_TRUE(py_setitem(d, py_bool(true), py_str_from("c")).ok());
    EXPECT_EQ(py_repr(d), "{1: 'c', 1.0: 'b'}");
}

TEST(PyValue, ListFromFloats) {
    EXPECT_EQ(py_repr(list_from_floats({})), "[]");
    const double xs[] = {0.5, -2.0};
    EXPECT_EQ(py_repr(list_from_floats(xs)), "[0.5, -2.0]");
}

TEST(PyValue, BigIntResultsInTheInt64RangeAreInts) {
    // The first value is the lowest 64-bit integer, -2**63, and still an Int. 2**63 and -2**63 - 1
    // each lie one step outside the range and stay BigInt.
    EXPECT_EQ(bigint_to_value(BigInt("-9223372036854775808")).tag(), PyTag::Int);
    EXPECT_EQ(bigint_to_value(BigInt(0)).tag(), PyTag::Int);
    EXPECT_EQ(bigint_to_value(BigInt("9223372036854775808")).tag(), PyTag::BigInt);
    EXPECT_EQ(bigint_to_value(BigInt("-9223372036854775809")).tag(), PyTag::BigInt);
}

TEST(PyValue, Truthiness) {
    struct Case {
        const char* what;
        PyValue v;
        bool truth;
    };
    const Case cases[] = {
        {"None", py_none(), false},
        {"False", py_bool(false), false},
        {"0", py_int(0), false},
        {"-3", py_int(-3), true},
        {"2**70", big("1180591620717411303424"), true},
        {"nan", py_float(kNaN), true},
        {"-0.0", py_float(-0.0), false},
        {"0j", py_complex(0.0, 0.0), false},
        {"complex(0, nan)", py_complex(0.0, kNaN), true},
        {"Fraction(0)", fraction_value(ExactNumber(0)), false},
        {"Fraction(1, 3)", fraction_value(ExactNumber(1, 3)), true},
        {"''", py_str_from(""), false},
        {"'a'", py_str_from("a"), true},
        {"[]", new_list({}), false},
        {"[0]", new_list({py_int(0)}), true},
        {"()", new_tuple({}), false},
        {"{}", new_dict({}), false},
        {"set()", new_set_unchecked({}), false},
        {"function", new_function([](std::span<const PyValue>) -> PyResult { return py_none(); }), true},
    };
    // Numbers are false only when they equal zero: -0.0 does, NaN does not, and one nonzero or NaN
    // part makes a complex true. Containers go by emptiness, so [0] is true although its item is
    // false.
    for (const Case& c : cases) EXPECT_EQ(py_truthy(c.v), c.truth) << c.what;
}

TEST(PyValue, AsI64) {
    EXPECT_EQ(*py_as_i64(py_bool(true)), 1);
    EXPECT_EQ(*py_as_i64(py_int(-7)), -7);
    auto big_err = py_as_i64(big("1180591620717411303424"));
    ASSERT_FALSE(big_err.ok());
    // The two failures differ in kind: an integer that is too large is unsupported, while a float
    // is a type error even when its value is whole, as 1.0 is.
    EXPECT_EQ(big_err.error(), PyError::unsupported("an integer beyond 64 bits"));
    auto float_err = py_as_i64(py_float(1.0));
    ASSERT_FALSE(float_err.ok());
    EXPECT_EQ(float_err.error(), PyError::type("an integer is required"));
}

TEST(PyValue, ErrorTexts) {
    EXPECT_EQ(PyError::zero_division().text(), "ZeroDivision");
    EXPECT_EQ(PyError::index().text(), "Index");
    EXPECT_EQ(PyError::overflow().text(), "Overflow");
    EXPECT_EQ(PyError::type("object is not iterable").text(), "Type(\"object is not iterable\")");
    // The message is put in double quotes, with inner double quotes, backslashes and newlines
    // escaped. Single quotes pass through unchanged.
    EXPECT_EQ(PyError::key("'a\"b'\n").text(), "Key(\"'a\\\"b'\\n\")");
    EXPECT_EQ(PyError::value("x\\y").text(), "Value(\"x\\\\y\")");
}

TEST(PyValue, FunctionCallsItsOperation) {
    PyValue captured = py_int(10);
    PyValue f = new_function([captured](std::span<const PyValue> args) -> PyResult {
        return py_add(captured, args.empty() ? py_int(0) : args[0]);
    });
    PyValue arg = py_int(5);
    // The span only views arg, so arg must outlive the call. The captured 10 plus 5 gives 15; an
    // empty span would add 0 instead.
    PyResult r = f.function()(std::span<const PyValue>(&arg, 1));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(py_repr(r.value()), "15");
    EXPECT_FALSE(py_eq(f, f));  // functions equal nothing, themselves included
}

TEST(PyValue, AccessStateReturnsToZero) {
    PyValue l = new_list({py_int(1), new_list({})});
    (void)py_repr(l);
    (void)py_truthy(l);
    (void)py_eq(l, l);
    (void)collect_items(l);
    // A read that left the counter raised would make a later change to the list fail, as the next
    // test shows.
    EXPECT_EQ(l.list().access, 0);
}

TEST(PyValue, ChangingAListWhileItIsReadIsAFault) {
    PyValue l = new_list({py_int(1)});
    // The guard needs a name: an unnamed temporary would end before py_setitem runs. Declared
    // after l, it is also destroyed first, while the list's counter still exists.
    SharedAccess reading(l.list().access);
    EXPECT_THROW(py_setitem(l, py_int(0), py_int(2)), InternalFault);
}

}  // namespace
}  // namespace quorin
