// Equality, conversions, iteration, membership and slices; exact rationals.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "runtime/fraction.hpp"
#include "runtime/mpf.hpp"
#include "runtime/value.hpp"

namespace quorin {
namespace {

// Both constants come from numeric_limits because the tests need real IEEE special values, and
// kNaN compares unequal even to itself.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each pair passed in by these tests is already in lowest terms with a positive denominator, so no
// case depends on the constructor reducing it.
PyValue frac(long n, long d) { return fraction_value(ExactNumber(n, d)); }
// GMP writes the power straight into the BigInt's own storage, so it is exact and never passes
// through a double. 2**64 is already too big for a signed 64-bit integer.
PyValue pow2(unsigned long e) {
    BigInt b;
    mpz_ui_pow_ui(b.get_mpz_t(), 2, e);
    return bigint_to_value(b);
}
// Used with exponent 400, far above the largest double (about 1.8e308), to reach the paths where
// an integer has no finite double value.
PyValue pow10(unsigned long e) {
    BigInt b;
    mpz_ui_pow_ui(b.get_mpz_t(), 10, e);
    return bigint_to_value(b);
}
PyValue ints(std::initializer_list<std::int64_t> xs) {
    std::vector<PyValue> v;
    for (auto x : xs) v.push_back(py_int(x));
    return new_list(std::move(v));
}

TEST(PyEq, Table) {
    // One function value is used on both sides of its row, so the row shows that even the same
    // function does not compare equal to itself.
    const PyValue f = new_function([](std::span<const PyValue>) -> PyResult { return py_none(); });
    // Shared by both operands, so its row shows that list equality compares the elements and takes
    // no shortcut for the same list: the NaN inside makes the list unequal to itself.
    const PyValue nan_list = new_list({py_float(kNaN)});
    struct Case {
        const char* what;
        PyValue a, b;
        bool equal;
    };
    // Precision depends on the kind of integer. The small integer 2**53 + 1 is compared as a
    // double, rounds to 2**53 and so equals 2.0**53, while the big integer 2**64 + 1 is compared
    // exactly and differs from 2.0**64. Fractions are exact too: the double nearest 1/3 is
    // 6004799503160661 / 2**54, slightly below 1/3, so that row is false. Container kinds do not
    // mix, but their elements follow the numeric rules, as in [1, 2] == [1.0, 2].
    const Case cases[] = {
        {"nan == nan", py_float(kNaN), py_float(kNaN), false},
        {"[nan] == same list", nan_list, nan_list, false},
        {"True == 1", py_bool(true), py_int(1), true},
        {"1 == 1.0", py_int(1), py_float(1.0), true},
        {"complex(2, 0) == 2", py_complex(2, 0), py_int(2), true},
        {"complex(2, 1) == 2", py_complex(2, 1), py_int(2), false},
        {"[1, 2] == (1, 2)", ints({1, 2}), new_tuple({py_int(1), py_int(2)}), false},
        {"[1, 2] == [1.0, 2]", ints({1, 2}), new_list({py_float(1.0), py_int(2)}), true},
        {"function == itself", f, f, false},
        {"Fraction(1,2) == 0.5", frac(1, 2), py_float(0.5), true},
        {"Fraction(1,3) == 1/3 as double", frac(1, 3), py_float(1.0 / 3.0), false},
        {"Fraction(2,1) == 2", frac(2, 1), py_int(2), true},
        {"2**64 == 2.0**64", pow2(64), py_float(18446744073709551616.0), true},
        {"2**64 + 1 == 2.0**64", bigint_to_value(BigInt("18446744073709551617")), py_float(18446744073709551616.0),
         false},
        {"2**64 == inf", pow2(64), py_float(kInf), false},
        {"2**53 + 1 == 2.0**53 (as doubles)", py_int(9007199254740993), py_float(9007199254740992.0), true},
        {"None == None", py_none(), py_none(), true},
        {"None == 0", py_none(), py_int(0), false},
        {"'1' == 1", py_str_from("1"), py_int(1), false},
        {"'é' == 'é'", py_str_from("é"), py_str_from("é"), true},
        {"{1: 2, 3: 4} == {3: 4, 1: 2.0}", new_dict({{py_int(1), py_int(2)}, {py_int(3), py_int(4)}}),
         new_dict({{py_int(3), py_int(4)}, {py_int(1), py_float(2.0)}}), true},
        {"{1: 2} == {1: 3}", new_dict({{py_int(1), py_int(2)}}), new_dict({{py_int(1), py_int(3)}}), false},
        {"{1, 2} == {2, 1}", new_set_unchecked({py_int(1), py_int(2)}), new_set_unchecked({py_int(2), py_int(1)}),
         true},
        {"{1, 2} == [1, 2]", new_set_unchecked({py_int(1), py_int(2)}), ints({1, 2}), false},
        {"mpf(1) == 1", mpf_from_f64(1.0), py_int(1), true},
        {"mpf(0.5) == Fraction(1, 2)", mpf_from_f64(0.5), frac(1, 2), true},
        {"mpf(nan) == mpf(nan)", mpf_from_f64(kNaN), mpf_from_f64(kNaN), false},
        {"Fraction(1,2) == 'a'", frac(1, 2), py_str_from("a"), false},
        {"Fraction(1,2) == nan", frac(1, 2), py_float(kNaN), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(py_eq(c.a, c.b), c.equal) << c.what;
        // Equality must be symmetric. Swapping the operands catches a mixed pair that is handled
        // only when one particular kind stands on the left.
        EXPECT_EQ(py_eq(c.b, c.a), c.equal) << c.what << " (swapped)";
    }
}

TEST(CompareExact, InfinitiesNaNAndNonNumbers) {
    // Converting 10**400 to a double would not give a finite value, so this order holds only if
    // infinity is treated as larger than every exact number.
    EXPECT_EQ(*compare_exact(pow10(400), py_float(kInf)), PyOrdering::Less);
    EXPECT_EQ(*compare_exact(py_float(-kInf), pow10(400)), PyOrdering::Less);
    // NaN is a successful result with its own ordering, not an error. Callers have to handle
    // Unordered separately from Less and Greater.
    EXPECT_EQ(*compare_exact(frac(1, 2), py_float(kNaN)), PyOrdering::Unordered);
    // The literal is the double nearest 1/3, which lies just below it, so the exact fraction is
    // greater. Rounding the fraction to a double first would make them equal.
    EXPECT_EQ(*compare_exact(frac(1, 3), py_float(0.3333333333333333)), PyOrdering::Greater);
    auto e = compare_exact(frac(1, 2), py_str_from("a"));
    ASSERT_FALSE(e.ok());
    EXPECT_EQ(e.error(), PyError::type("unsupported operand for <"));
}

TEST(FloatToExact, ExactDyadicValues) {
    // The denominator is 2**55: the result is the exact binary value of the double 0.1, not 1/10.
    // fraction_from_str, tested further down, gives 1/10 for the same input.
    EXPECT_EQ(*float_to_exact(0.1), ExactNumber(BigInt("3602879701896397"), BigInt("36028797018963968")));
    EXPECT_EQ(*float_to_exact(-2.5), ExactNumber(-5, 2));
    // 5e-324 is the smallest positive subnormal, exactly 2**-1074, so this covers the largest
    // power of two a denominator can need.
    ExactNumber tiny = *float_to_exact(5e-324);
    BigInt den;
    mpz_ui_pow_ui(den.get_mpz_t(), 2, 1074);
    EXPECT_EQ(tiny, ExactNumber(BigInt(1), den));
    // The two kinds of non-finite input fail differently: NaN is a value error and infinity an
    // overflow.
    EXPECT_EQ(float_to_exact(kNaN).error(), PyError::value("cannot convert NaN to integer ratio"));
    EXPECT_EQ(float_to_exact(-kInf).error(), PyError::overflow());
}

TEST(PyAsF64, Kinds) {
    EXPECT_EQ(*py_as_f64(py_bool(true)), 1.0);
    EXPECT_EQ(*py_as_f64(py_int(-3)), -3.0);
    EXPECT_EQ(*py_as_f64(frac(1, 3)), 1.0 / 3.0);
    EXPECT_EQ(*py_as_f64(mpf_from_f64(0.25)), 0.25);
    // A power of two needs a single significant bit, so 2**1000 converts without rounding and can
    // be compared with ldexp exactly.
    EXPECT_EQ(*py_as_f64(pow2(1000)), std::ldexp(1.0, 1000));
    // Just below the halfway point between the largest double and 2**1024: rounds down.
    BigInt below = BigInt(1) << 1024;
    below -= BigInt(1) << 970;
    // The largest double is 2**1024 - 2**971, and half a step above it is 2**1024 - 2**970.
    // Subtracting one more leaves the largest integer that still rounds down to a finite double.
    below -= 1;
    EXPECT_EQ(*py_as_f64(bigint_to_value(below)), std::numeric_limits<double>::max());
    EXPECT_EQ(py_as_f64(bigint_to_value(below + 1)).error(), PyError::overflow());  // the tie rounds up, to even
    EXPECT_EQ(py_as_f64(pow10(400)).error(), PyError::overflow());
    EXPECT_EQ(py_as_f64(py_none()).error(), PyError::type("a number is required"));
    // A complex number is refused even when its imaginary part is zero, although py_eq treats
    // complex(2, 0) and 2 as equal.
    EXPECT_EQ(py_as_f64(py_complex(1, 0)).error(), PyError::type("a number is required"));
    EXPECT_EQ(py_as_f64(py_str_from("1")).error(), PyError::type("a number is required"));
}

TEST(PyAsComplex, Kinds) {
    auto c = py_as_complex(frac(1, 2));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->re, 0.5);
    EXPECT_EQ(c->im, 0.0);
    // py_as_complex reports failure as an empty result with no error attached, so a number too
    // large for a double looks the same to the caller as a value that is not a number.
    EXPECT_FALSE(py_as_complex(pow10(400)));
    EXPECT_FALSE(py_as_complex(py_str_from("1")));
}

TEST(CollectItems, KindsAndSnapshots) {
    auto chars = collect_items(py_str_from("héllo"));
    ASSERT_TRUE(chars.ok());
    // The string takes six bytes in UTF-8 because é needs two. Five items show that iteration goes
    // by character, not by byte.
    ASSERT_EQ(chars.value().size(), 5u);
    EXPECT_EQ(chars.value()[1].str(), "é");
    auto keys = collect_items(new_dict({{py_str_from("a"), py_int(1)}, {py_int(2), py_int(3)}}));
    ASSERT_TRUE(keys.ok());
    // A dict yields its keys, not its pairs, in insertion order.
    EXPECT_EQ(py_repr(new_list(keys.value())), "['a', 2]");
    EXPECT_EQ(collect_items(py_int(5)).error(), PyError::type("object is not iterable"));
}

TEST(PyIter, LiveListAndSnapshotDict) {
    PyValue l = ints({1, 2});
    auto it = py_iter(l);
    ASSERT_TRUE(it.ok());
    std::vector<std::int64_t> seen;
    // The list iterator reads the list as it stands at each step, so items appended during the
    // loop are visited too. Seeing 1, 2 and 3 appends 3, 4 and 5; the check for values below 4
    // then stops the growth and lets the loop end.
    while (auto v = iter_next(it.value())) {
        seen.push_back(v->int_value());
        if (v->int_value() < 4) l.list().items.push_back(py_int(v->int_value() + 2));
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));

    PyValue d = new_dict({{py_int(1), py_none()}});
    auto dit = py_iter(d);
    ASSERT_TRUE(dit.ok());
    // The second key is added after the iterator was made. The count of 1 shows that a dict
    // iterator works on the keys taken at creation, unlike the list iterator above.
    d.dict().pairs.emplace_back(py_int(2), py_none());
    int count = 0;
    while (iter_next(dit.value())) ++count;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(py_iter(py_none()).error(), PyError::type("object is not iterable"));
}

TEST(PyContains, Kinds) {
    EXPECT_TRUE(*py_contains(py_str_from("abc"), py_str_from("")));
    EXPECT_TRUE(*py_contains(py_str_from("abc"), py_str_from("bc")));
    EXPECT_FALSE(*py_contains(py_str_from("abc"), py_str_from("ac")));
    EXPECT_EQ(py_contains(py_str_from("abc"), py_int(1)).error(), PyError::type("a str is required"));
    // Keys are matched by numeric equality across kinds, so the integer 2 finds the float key 2.0.
    EXPECT_TRUE(*py_contains(new_dict({{py_float(2.0), py_none()}}), py_int(2)));
    EXPECT_FALSE(*py_contains(new_dict({{py_none(), py_int(2)}}), py_int(2)));  // keys only
    EXPECT_TRUE(*py_contains(ints({1, 2}), py_float(2.0)));
    // Membership follows py_eq, and since NaN equals nothing it is not found even in a list that
    // holds one.
    EXPECT_FALSE(*py_contains(new_list({py_float(kNaN)}), py_float(kNaN)));
    EXPECT_EQ(py_contains(py_int(3), py_int(3)).error(), PyError::type("object is not iterable"));
}

TEST(PySlice, Bounds) {
    // Turns a result or an error into text, so that successful and failing slices can be checked
    // in the same form.
    auto repr = [](const PyResult& r) { return r.ok() ? py_repr(r.value()) : r.error().text(); };
    const PyValue l = ints({1, 2, 3, 4});
    EXPECT_EQ(repr(py_slice(l, -2, std::nullopt)), "[3, 4]");
    // A start beyond the stop gives an empty list; the bounds are not swapped.
    EXPECT_EQ(repr(py_slice(l, 3, 1)), "[]");
    EXPECT_EQ(repr(py_slice(l, 1, 100)), "[2, 3, 4]");
    // Negative bounds count from the end and are then clamped: with four items, -100 becomes 0 and
    // -3 becomes 1, which leaves only the first item.
    EXPECT_EQ(repr(py_slice(l, -100, -3)), "[1]");
    EXPECT_EQ(repr(py_slice(l, std::nullopt, std::nullopt)), "[1, 2, 3, 4]");
    // String bounds count characters. Byte offsets 1 to 3 would cover only the é here.
    EXPECT_EQ(repr(py_slice(py_str_from("aéîo"), 1, 3)), "'éî'");
    EXPECT_EQ(repr(py_slice(new_tuple({py_int(1), py_int(2)}), 1, std::nullopt)), "(2,)");
    // A dict is sliced as the list of its keys, while the tuple and string above keep their own
    // kind.
    EXPECT_EQ(repr(py_slice(new_dict({{py_int(1), py_none()}}), 0, 1)), "[1]");
    EXPECT_EQ(repr(py_slice(py_int(1), 0, 1)), "Type(\"object is not iterable\")");
}

TEST(MathCopysign, SignBits) {
    // -0.0 is not less than zero, so the sign has to be read from the sign bit, not found by a
    // comparison.
    PyResult r = math_copysign(py_int(3), py_float(-0.0));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(py_repr(r.value()), "-3.0");
    // Negating NaN flips its sign bit, and copysign must honour that bit although NaN has no
    // numeric sign.
    PyResult n = math_copysign(py_float(2.0), py_float(-kNaN));
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(py_repr(n.value()), "-2.0");
    EXPECT_EQ(math_copysign(py_str_from("a"), py_int(1)).error(), PyError::type("a number is required"));
}

TEST(Fractions, FromShortestText) {
    struct Case {
        double x;
        const char* num;
        const char* den;
    };
    // The fraction comes from the shortest decimal text of the double, so 0.1 gives 1/10. Results
    // are reduced (-2.5 is -25/10, then -5/2), and -0.0 loses its sign because a fraction has no
    // negative zero.
    const Case cases[] = {
        {0.1, "1", "10"}, {1e-05, "1", "100000"}, {-2.5, "-5", "2"}, {0.0, "0", "1"}, {-0.0, "0", "1"},
    };
    for (const Case& c : cases) {
        auto q = fraction_from_str(c.x);
        ASSERT_TRUE(q) << c.x;
        EXPECT_EQ(q->get_num(), BigInt(c.num)) << c.x;
        EXPECT_EQ(q->get_den(), BigInt(c.den)) << c.x;
    }
    auto big = fraction_from_str(1.5e300);
    ASSERT_TRUE(big);
    BigInt p299;
    mpz_ui_pow_ui(p299.get_mpz_t(), 10, 299);
    // 1.5e300 is 15 * 10**299, an integer, so a positive exponent must scale the numerator and
    // leave the denominator at 1.
    EXPECT_EQ(*big, ExactNumber(BigInt(15 * p299)));
    // The text "5e-324" is read as 5 / 10**324 (reduced), not as the double's exact value.
    auto tiny = fraction_from_str(5e-324);
    ASSERT_TRUE(tiny);
    BigInt den;
    mpz_ui_pow_ui(den.get_mpz_t(), 10, 324);
    EXPECT_EQ(*tiny, exact_ratio(BigInt(5), den));
    EXPECT_FALSE(fraction_from_str(kInf));
    EXPECT_FALSE(fraction_from_str(kNaN));
}

TEST(Fractions, ExactPowersAndRatios) {
    EXPECT_EQ(*exact_pow_int(ExactNumber(2, 3), 3), ExactNumber(8, 27));
    // A negative exponent inverts the base first: (2/3)**-2 is (3/2)**2, or 9/4. The next case
    // also checks that the sign ends up in the numerator.
    EXPECT_EQ(*exact_pow_int(ExactNumber(2, 3), -2), ExactNumber(9, 4));
    EXPECT_EQ(*exact_pow_int(ExactNumber(-2, 3), -3), ExactNumber(-27, 8));
    EXPECT_EQ(exact_pow_int(ExactNumber(0), -1).error(), PyError::zero_division());
    // The limit applies to the size of the exponent in both directions. 100000 itself is still
    // accepted, tested below with base 1 so that the result stays small.
    EXPECT_EQ(exact_pow_int(ExactNumber(1, 2), 100001).error(), PyError::unsupported("an exact power beyond 100000"));
    EXPECT_EQ(exact_pow_int(ExactNumber(1, 2), -100001).error(), PyError::unsupported("an exact power beyond 100000"));
    EXPECT_EQ(*exact_pow_int(ExactNumber(1), 100000), ExactNumber(1));
    // 6/-4 is reduced by 2 and its sign moved to the numerator, giving -3/2.
    ExactNumber r = exact_ratio(BigInt(6), BigInt(-4));
    EXPECT_EQ(r.get_num(), -3);
    EXPECT_EQ(r.get_den(), 2);
    // Floor goes toward negative infinity: -3.5 gives -4, where truncating integer division would
    // give -3.
    EXPECT_EQ(exact_floor(ExactNumber(-7, 2)), -4);
    EXPECT_EQ(exact_floor(ExactNumber(7, 2)), 3);
}

}  // namespace
}  // namespace quorin
