// Operators, the work budget, ordering, powers, modulo and floor division.
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "runtime/fraction.hpp"
#include "runtime/mpf.hpp"
#include "runtime/value.hpp"

namespace quorin {
namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// -2**63 has no positive counterpart in 64 bits, so negating it, dividing it by -1 or taking 1
// from it leaves the Int range. The tables use it to check that such results come back as a BigInt
// and do not wrap.
const std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

using BinOp = PyResult (*)(const PyValue&, const PyValue&);

// Takes decimal text because the values do not fit a C++ integer literal. It goes through
// bigint_to_value, as pow2 and pow10 do, and the tables check the tag of the result, not that of
// an operand built this way.
PyValue big(const char* digits) { return bigint_to_value(BigInt(digits)); }
// The pair is handed on as given, with no reduction in this helper. Callers pass it in lowest
// terms with a positive denominator, for example frac(-7, 2) and not frac(7, -2).
PyValue frac(long n, long d) { return fraction_value(ExactNumber(n, d)); }
// GMP writes 2**e straight into the storage of b, so huge operands such as 2**4194304 are built
// without calling py_pow or py_mul, the functions under test.
PyValue pow2(unsigned long e) {
    BigInt b;
    mpz_ui_pow_ui(b.get_mpz_t(), 2, e);
    return bigint_to_value(b);
}
PyValue pow10(unsigned long e) {
    BigInt b;
    mpz_ui_pow_ui(b.get_mpz_t(), 10, e);
    return bigint_to_value(b);
}
// Builds lists of ints. A list that needs a float or nan element is made with new_list at the
// place of use.
PyValue list_of(std::initializer_list<std::int64_t> xs) {
    std::vector<PyValue> v;
    for (auto x : xs) v.push_back(py_int(x));
    return new_list(std::move(v));
}
// The helper does nothing about duplicates before it calls new_set_unchecked, so pass distinct
// values, as the callers do. Order may vary: {1, 2} and {2, 1} are both used to check that sets
// compare by content.
PyValue set_of(std::initializer_list<std::int64_t> xs) {
    std::vector<PyValue> v;
    for (auto x : xs) v.push_back(py_int(x));
    return new_set_unchecked(std::move(v));
}

// A case: a op b gives a value with this repr and tag, or this error text.
struct OpCase {
    const char* what;
    // A plain function pointer, so one table can mix operators as long as they take two values and
    // return a PyResult.
    BinOp op;
    PyValue a, b;
    const char* repr;  // expected repr, or the error's text when tag is absent
    // Selects the branch in run_cases: a tag means success with that repr and type, an empty
    // optional means failure with that error text.
    std::optional<PyTag> tag;
};

// Calls each operator once and checks either the value or the error text. The ASSERT checks return
// from this helper on failure, so the remaining rows of that table are not run, while a wrong repr
// or tag is reported and the loop goes on. The row's label is added to each message, since the
// line number alone would not tell which row failed.
void run_cases(std::initializer_list<OpCase> cases) {
    for (const OpCase& c : cases) {
        PyResult r = c.op(c.a, c.b);
        if (c.tag) {
            // The success check comes first because the lines below read r.value(). The streamed
            // text is evaluated on failure alone, so r.error() is read just when there is an
            // error.
            ASSERT_TRUE(r.ok()) << c.what << ": " << r.error().text();
            EXPECT_EQ(py_repr(r.value()), c.repr) << c.what;
            // The repr cannot tell Int from BigInt, as both print plain digits. The tag check is
            // what shows that 9223372036854775807 came back as an Int and 9223372036854775808 as a
            // BigInt.
            EXPECT_EQ(r.value().tag(), *c.tag) << c.what;
        } else {
            ASSERT_FALSE(r.ok()) << c.what << " gave " << py_repr(r.value());
            EXPECT_EQ(r.error().text(), c.repr) << c.what;
        }
    }
}

// Short aliases for the last column of the tables. They convert to the optional tag of OpCase, so
// a row can hold either one of these or E.
constexpr auto I = PyTag::Int;
constexpr auto B = PyTag::BigInt;
constexpr auto F = PyTag::Float;
constexpr auto C = PyTag::Complex;
constexpr auto Q = PyTag::Fraction;
constexpr auto S = PyTag::Str;
constexpr auto L = PyTag::List;
constexpr auto T = PyTag::Tuple;
constexpr auto St = PyTag::Set;
constexpr auto Bo = PyTag::Bool;
// Default-constructed and therefore empty, which is the condition run_cases tests to take its
// error branch.
const std::optional<PyTag> E;  // an error is expected

// Integer results take the smallest fitting form: 2**64 - (2**63 + 1) is 2**63 - 1 and comes back
// as an Int, though its left operand is beyond 64 bits. Fractions stay Fractions even when whole,
// so 1/2 + 1/2 is Fraction(1, 1), but a float operand turns the result into a float.
TEST(PyArith, AddSubMul) {
    // Some rows pin rules that differ from Python. Subtracting lists gives a set, so [1, 2, 2, 3]
    // - [3] is {1, 2}, and neither a tuple operand nor a bool count is accepted for repetition.
    // Overflow has two outcomes: 10**400 + 0.5 is an error because the integer does not fit a
    // double, while 1e308 * 10 is float arithmetic and gives inf.
    run_cases({
        {"2**62 + 2**62", py_add, pow2(62), pow2(62), "9223372036854775808", B},
        {"-2**63 - 1", py_sub, py_int(kMin64), py_int(1), "-9223372036854775809", B},
        {"2**64 - 2**63 - 1 is an int again", py_sub, pow2(64), big("9223372036854775809"), "9223372036854775807", I},
        {"2**64 - 2**64", py_sub, pow2(64), pow2(64), "0", I},
        {"-2**63 + 0 via big", py_add, big("-9223372036854775809"), py_int(1), "-9223372036854775808", I},
        {"3**20 * 3**20", py_mul, py_int(3486784401), py_int(3486784401), "12157665459056928801", B},
        {"True + True", py_add, py_bool(true), py_bool(true), "2", I},
        {"True * 3.5", py_mul, py_bool(true), py_float(3.5), "3.5", F},
        {"2 * 0.5", py_mul, py_int(2), py_float(0.5), "1.0", F},
        {"3 * 0.1", py_mul, py_int(3), py_float(0.1), "0.30000000000000004", F},
        {"1.0 + 2**70", py_add, py_float(1.0), pow2(70), "1.1805916207174113e+21", F},
        {"2**70 * 1.5", py_mul, pow2(70), py_float(1.5), "1.770887431076117e+21", F},
        {"10**400 + 0.5", py_add, pow10(400), py_float(0.5), "Overflow", E},
        {"inf - inf", py_sub, py_float(kInf), py_float(kInf), "nan", F},
        {"1e308 * 10", py_mul, py_float(1e308), py_int(10), "inf", F},
        {"Fraction(1,3) + Fraction(1,6)", py_add, frac(1, 3), frac(1, 6), "Fraction(1, 2)", Q},
        {"Fraction(1,2) + Fraction(1,2) stays a Fraction", py_add, frac(1, 2), frac(1, 2), "Fraction(1, 1)", Q},
        {"Fraction(1,2) * 2", py_mul, frac(1, 2), py_int(2), "Fraction(1, 1)", Q},
        {"Fraction(1,2) + 0.5", py_add, frac(1, 2), py_float(0.5), "1.0", F},
        {"Fraction(1,2) - 2**70", py_sub, frac(1, 2), pow2(70), "Fraction(-2361183241434822606847, 2)", Q},
        {"(1+2j) + 1", py_add, py_complex(1, 2), py_int(1), "(2+2j)", C},
        {"(1+2j) * (3-1j)", py_mul, py_complex(1, 2), py_complex(3, -1), "(5+5j)", C},
        {"Fraction(1,2) * 2j", py_mul, frac(1, 2), py_complex(0, 2), "1j", C},
        {"'ab' + 'c'", py_add, py_str_from("ab"), py_str_from("c"), "'abc'", S},
        {"'ab' * 3", py_mul, py_str_from("ab"), py_int(3), "'ababab'", S},
        {"'ab' * -1", py_mul, py_str_from("ab"), py_int(-1), "''", S},
        {"3 * [1, 2]", py_mul, py_int(3), list_of({1, 2}), "[1, 2, 1, 2, 1, 2]", L},
        {"[1] * 0", py_mul, list_of({1}), py_int(0), "[]", L},
        {"[1] + [2, 3]", py_add, list_of({1}), list_of({2, 3}), "[1, 2, 3]", L},
        {"(1,) + (2,)", py_add, new_tuple({py_int(1)}), new_tuple({py_int(2)}), "(1, 2)", T},
        {"[1, 2, 2, 3] - [3]", py_sub, list_of({1, 2, 2, 3}), list_of({3}), "{1, 2}", St},
        {"[] - []", py_sub, list_of({}), list_of({}), "set()", St},
        {"{1} - {1}", py_sub, set_of({1}), set_of({1}), "set()", St},
        {"{1, 2} - [2.0]", py_sub, set_of({1, 2}), new_list({py_float(2.0)}), "{1}", St},
        {"(1, 2) * 2", py_mul, new_tuple({py_int(1), py_int(2)}), py_int(2), "Type(\"unsupported operand for *\")", E},
        {"'ab' * True", py_mul, py_str_from("ab"), py_bool(true), "Type(\"unsupported operand for *\")", E},
        {"[1] + (2,)", py_add, list_of({1}), new_tuple({py_int(2)}), "Type(\"unsupported operand for +\")", E},
        {"{1} + {2}", py_add, set_of({1}), set_of({2}), "Type(\"unsupported operand for +\")", E},
        {"'a' + 1", py_add, py_str_from("a"), py_int(1), "Type(\"unsupported operand for +\")", E},
        {"{} - {}", py_sub, new_dict({}), new_dict({}), "Type(\"unsupported operand for -\")", E},
        {"None * 2", py_mul, py_none(), py_int(2), "Type(\"unsupported operand for *\")", E},
        {"2**4194304 * 2**4194304", py_mul, pow2(4194304), pow2(4194304), "Unsupported(\"an integer beyond 64 bits\")",
         E},
    });
}

// A power 2**n has n + 1 bits. So 2**4194302 * 2 = 2**4194303 has exactly 4194304 bits and passes,
// and 2**4194303 * 2 has 4194305 and is refused. Powers have a different edge, see
// IntegerPowerCapIsExact.
TEST(PyArith, CapOfProductsIsExact) {
    // 4,194,304 bits are accepted, one more is refused.
    PyResult ok = py_mul(pow2(4194302), py_int(2));
    ASSERT_TRUE(ok.ok());
    // mpz_sizeinbase is exact for base 2, so this is the true bit length and not an estimate.
    EXPECT_EQ(mpz_sizeinbase(ok.value().bigint().get_mpz_t(), 2), 4194304u);
    PyResult over = py_mul(pow2(4194303), py_int(2));
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error(), beyond_64_bits_error());
}

// Dividing two integers gives a float even when the quotient is whole. 10**400 / 10**399 must be
// 10.0 although neither operand fits a double, so converting both operands first would break it;
// 10**400 / 3 is an Overflow because the quotient itself is too large.
TEST(PyArith, TrueDivision) {
    // The zero check covers 0, 0.0, -0.0 and False, and it applies to Fraction and complex
    // dividends too. A nan divisor is not zero, so 1.0 / nan gives nan. For complex values, (1+1j)
    // / 2j is (1+1j) * -1j / 2 = 0.5-0.5j.
    run_cases({
        {"1 / 2", py_truediv, py_int(1), py_int(2), "0.5", F},
        {"1 / 3", py_truediv, py_int(1), py_int(3), "0.3333333333333333", F},
        {"1 / 0", py_truediv, py_int(1), py_int(0), "ZeroDivision", E},
        {"1.0 / 0.0", py_truediv, py_float(1.0), py_float(0.0), "ZeroDivision", E},
        {"1.0 / -0.0", py_truediv, py_float(1.0), py_float(-0.0), "ZeroDivision", E},
        {"1.0 / nan", py_truediv, py_float(1.0), py_float(kNaN), "nan", F},
        {"1 / False", py_truediv, py_int(1), py_bool(false), "ZeroDivision", E},
        {"10**400 / 10**399", py_truediv, pow10(400), pow10(399), "10.0", F},
        {"10**400 / 3", py_truediv, pow10(400), py_int(3), "Overflow", E},
        {"10**30 / 7", py_truediv, pow10(30), py_int(7), "1.4285714285714285e+29", F},
        {"1 / (3 * 10**20)", py_truediv, py_int(1), big("300000000000000000000"), "3.3333333333333333e-21", F},
        {"2**70 / 0", py_truediv, pow2(70), py_int(0), "ZeroDivision", E},
        {"Fraction(1,2) / Fraction(1,4)", py_truediv, frac(1, 2), frac(1, 4), "Fraction(2, 1)", Q},
        {"Fraction(1,2) / 0", py_truediv, frac(1, 2), py_int(0), "ZeroDivision", E},
        {"3 / Fraction(3, 2)", py_truediv, py_int(3), frac(3, 2), "Fraction(2, 1)", Q},
        {"(1+2j) / 0", py_truediv, py_complex(1, 2), py_int(0), "ZeroDivision", E},
        {"complex(1,1) / complex(0,2)", py_truediv, py_complex(1, 1), py_complex(0, 2), "(0.5-0.5j)", C},
        {"'a' / 2", py_truediv, py_str_from("a"), py_int(2), "Type(\"unsupported operand for /\")", E},
    });
}

TEST(PyArith, SetItem) {
    PyValue l = list_of({1, 2, 3});
    // The copy shares its list with l. A write through l must be visible through alias, which the
    // check after the first assignment relies on.
    PyValue alias = l;
    // A negative index counts from the end: with length 3, -1 becomes 3 - 1 = 2, so the 3 is
    // replaced by 9.
    ASSERT_TRUE(py_setitem(l, py_int(-1), py_int(9)).ok());
    EXPECT_EQ(py_repr(alias), "[1, 2, 9]");
    // For length 3 the valid indices are -3 to 2. This call and the next one use the nearest
    // values outside, 3 and -4.
    EXPECT_EQ(py_setitem(l, py_int(3), py_int(0)).error(), PyError::index());
    EXPECT_EQ(py_setitem(l, py_int(-4), py_int(0)).error(), PyError::index());
    // A float is refused as an index even when its value is whole, so 0.0 does not stand for 0.
    EXPECT_EQ(py_setitem(l, py_float(0.0), py_int(0)).error(), PyError::type("an integer is required"));
    // An index beyond 64 bits is reported as such, not as an index out of range.
    EXPECT_EQ(py_setitem(l, pow2(70), py_int(0)).error(), beyond_64_bits_error());
    // A bool is accepted as an index, unlike as a repetition count in py_mul: True addresses
    // element 1.
    ASSERT_TRUE(py_setitem(l, py_bool(true), py_int(7)).ok());
    // Also shows that the four refused writes left the list as it was.
    EXPECT_EQ(py_repr(l), "[1, 7, 9]");

    PyValue d = new_dict({{py_int(1), py_str_from("a")}});
    // 1.0 equals the existing key 1, so the value is replaced and no second entry appears. The
    // first key object stays, which is why the repr shows 1 and not 1.0.
    ASSERT_TRUE(py_setitem(d, py_float(1.0), py_str_from("b")).ok());
    ASSERT_TRUE(py_setitem(d, py_str_from("k"), py_none()).ok());
    EXPECT_EQ(py_repr(d), "{1: 'b', 'k': None}");

    // Strings, tuples and sets are refused by the container's type, with one shared message, even
    // though index 0 would exist in the string and the tuple.
    for (const PyValue& c : {py_str_from("ab"), new_tuple({py_int(1)}), set_of({1})})
        EXPECT_EQ(py_setitem(c, py_int(0), py_int(0)).error(),
                  PyError::type("object does not support item assignment"));
}

// Sets a limit three units ahead, uses them up, then checks which operators are refused and which
// carry on. The state is reached through a reference and outlives the test, so it is put back at
// the end.
TEST(WorkBudget, RefusesAfterTheLimitWhilePowersGoOn) {
    WorkBudget& wb = work_budget();
    // The counter keeps its value from earlier tests, so limits and totals are measured from this
    // starting point and not from zero.
    const std::uint64_t c0 = wb.counter;
    wb.limit = c0 + 3;
    wb.exhausted = false;
    // These three calls, two arithmetic and one comparison, use up the three units. The third
    // still succeeds and leaves exhausted false, so the flag is raised by the first call past the
    // limit, not by the one that reaches it.
    EXPECT_TRUE(py_add(py_float(1), py_float(2)).ok());
    EXPECT_TRUE(py_mul(py_int(2), py_int(3)).ok());
    EXPECT_TRUE(py_lt(py_int(2), py_int(3)).ok());
    EXPECT_FALSE(wb.exhausted);
    const BinOp budgeted[] = {py_add, py_sub, py_mul, py_truediv, py_lt, py_le};
    // The operands would be valid for all six operators, so the failure can come from nothing but
    // the budget.
    for (BinOp op : budgeted) {
        PyResult r = op(py_float(1), py_float(2));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), work_limit_error());
    }
    EXPECT_TRUE(wb.exhausted);
    // A refused operation looks at nothing: even a Type error is not reached.
    EXPECT_EQ(py_add(py_none(), py_none()).error(), work_limit_error());
    // Power, modulo, floor division, negation and py_compare still work with the budget exhausted,
    // because they do not consult it.
    EXPECT_TRUE(py_pow(py_int(2), py_int(10)).ok());
    EXPECT_TRUE(py_mod(py_int(7), py_int(2)).ok());
    EXPECT_TRUE(py_floordiv(py_int(7), py_int(2)).ok());
    EXPECT_TRUE(py_neg(py_int(7)).ok());
    auto cmp = py_compare(py_int(1), py_int(2));
    EXPECT_TRUE(cmp.ok());
    // The 7 are the six refused calls of the loop and the refused addition of two None values. The
    // five calls after them add nothing.
    EXPECT_EQ(wb.counter - c0, 3u + 7u);  // every budgeted call counted, refused ones too
    // Lifts the limit so that later tests in this process are not refused. The counter is left as
    // it is, which is why tests compare differences.
    wb.limit = std::numeric_limits<std::uint64_t>::max();
    wb.exhausted = false;
}

// Counts units by difference in two groups: calls that charge the budget, then calls that must
// leave it untouched.
TEST(WorkBudget, EveryBudgetedCallSpendsOneUnitEvenOnError) {
    WorkBudget& wb = work_budget();
    std::uint64_t c0 = wb.counter;
    (void)py_lt(py_none(), py_int(1));
    (void)py_le(set_of({1}), list_of({1}));
    (void)py_add(frac(1, 2), py_float(0.5));  // the Fraction goes to float and adds again
    // The comparison with None and the one of a set with a list fail, yet cost one unit each. The
    // addition costs two, as it runs once for the Fraction and once more for the floats: 1 + 1 + 2
    // = 4.
    EXPECT_EQ(wb.counter - c0, 4u);
    c0 = wb.counter;
    (void)py_compare(py_int(1), py_int(2));
    (void)py_eq(py_int(1), py_int(2));
    (void)py_pow(py_int(2), py_int(2));
    // Three-way comparison, equality and power are free, so code that uses them in a loop does not
    // move the counter.
    EXPECT_EQ(wb.counter, c0);
}

// An Int meets a float as a float: 9007199254740993 is 2**53 + 1, which rounds to 2**53, so < is
// False and <= is True against 9007199254740992.0. Big integers and Fractions compare exactly: the
// double 0.3333333333333333 lies just below 1/3, so 1/3 < it is False.
TEST(PyOrdering, LtAndLe) {
    // With nan, Int and Float operands give False but a big integer gives an Unsupported error.
    // For two sets, < means proper subset and <= means subset. A set against a list names the
    // operator used in its error, while other mismatches say '<' even for <=, as in 1 <= 'a'.
    run_cases({
        {"1 < 2.5", py_lt, py_int(1), py_float(2.5), "True", Bo},
        {"2**63 < 1e19 exactly", py_lt, pow2(63), py_float(1.0e19), "True", Bo},
        {"9007199254740993 < 9007199254740992.0 as floats", py_lt, py_int(9007199254740993),
         py_float(9007199254740992.0), "False", Bo},
        {"9007199254740993 <= 9007199254740992.0 as floats", py_le, py_int(9007199254740993),
         py_float(9007199254740992.0), "True", Bo},
        {"2**53 + 1 big path", py_lt, pow2(64), py_float(18446744073709551616.0), "False", Bo},
        {"nan < 1.0", py_lt, py_float(kNaN), py_float(1.0), "False", Bo},
        {"nan <= nan", py_le, py_float(kNaN), py_float(kNaN), "False", Bo},
        {"1 < nan", py_lt, py_int(1), py_float(kNaN), "False", Bo},
        {"2**70 < nan", py_lt, pow2(70), py_float(kNaN), "Unsupported(\"nan\")", E},
        {"Fraction(1,3) < 0.3333333333333333", py_lt, frac(1, 3), py_float(0.3333333333333333), "False", Bo},
        {"'a' < 'b'", py_lt, py_str_from("a"), py_str_from("b"), "True", Bo},
        {"'a' <= 'a'", py_le, py_str_from("a"), py_str_from("a"), "True", Bo},
        {"[1, 2] < [1, 3]", py_lt, list_of({1, 2}), list_of({1, 3}), "True", Bo},
        {"{1} < {1, 2}", py_lt, set_of({1}), set_of({1, 2}), "True", Bo},
        {"{1, 2} < {1, 2}", py_lt, set_of({1, 2}), set_of({1, 2}), "False", Bo},
        {"{1, 2} <= {2, 1}", py_le, set_of({1, 2}), set_of({2, 1}), "True", Bo},
        {"{1} < [1]", py_lt, set_of({1}), list_of({1}), "Type(\"unsupported operand for <\")", E},
        {"[1] <= {1}", py_le, list_of({1}), set_of({1}), "Type(\"unsupported operand for <=\")", E},
        {"None < 1", py_lt, py_none(), py_int(1), "Type(\"'<' not supported\")", E},
        {"1 <= 'a'", py_le, py_int(1), py_str_from("a"), "Type(\"'<' not supported\")", E},
        {"True < 2", py_lt, py_bool(true), py_int(2), "True", Bo},
    });
}

// py_compare returns Less, Equal or Greater, and nan fits none of them, so nan is an error where
// py_lt on the same floats answers False. The error also comes out of nested values, as [nan]
// against [1.0] shows.
TEST(PyOrdering, Compare) {
    struct Case {
        const char* what;
        PyValue a, b;
        // Empty when the comparison must fail; the error field is then the expected value, and it
        // is ignored otherwise.
        std::optional<PyOrdering> order;
        PyError error;
    };
    // Filler for the rows that succeed; it is not compared with anything.
    const PyError none;
    // Sequences are decided by the first unequal element and then by length, so [1, 2] is greater
    // than [1]. Elements compare by value across types, which makes (1, 2.0) equal to (1, 2). In
    // the byte order of strings, 'é' starts with 0xC3 in UTF-8 and so follows 'z', which is 0x7A.
    const Case cases[] = {
        {"10**30 vs inf", pow10(30), py_float(kInf), PyOrdering::Less, none},
        {"-inf vs Fraction", py_float(-kInf), frac(1, 2), PyOrdering::Less, none},
        {"Fraction(1,3) vs 0.3333333333333333", frac(1, 3), py_float(0.3333333333333333), PyOrdering::Greater, none},
        {"Fraction(1,2) vs 0.5", frac(1, 2), py_float(0.5), PyOrdering::Equal, none},
        {"'a' vs 'b'", py_str_from("a"), py_str_from("b"), PyOrdering::Less, none},
        {"'ab' vs 'a'", py_str_from("ab"), py_str_from("a"), PyOrdering::Greater, none},
        {"'é' vs 'z' by bytes", py_str_from("é"), py_str_from("z"), PyOrdering::Greater, none},
        {"[1, 2] vs [1, 3]", list_of({1, 2}), list_of({1, 3}), PyOrdering::Less, none},
        {"[1, 2] vs [1]", list_of({1, 2}), list_of({1}), PyOrdering::Greater, none},
        {"(1, 2.0) vs (1, 2)", new_tuple({py_int(1), py_float(2.0)}), new_tuple({py_int(1), py_int(2)}),
         PyOrdering::Equal, none},
        {"nan vs 1.0", py_float(kNaN), py_float(1.0), std::nullopt, PyError::unsupported("nan")},
        {"Fraction vs nan", frac(1, 2), py_float(kNaN), std::nullopt, PyError::unsupported("nan")},
        {"[1] vs (1,)", list_of({1}), new_tuple({py_int(1)}), std::nullopt, PyError::type("'<' not supported")},
        {"None vs 1", py_none(), py_int(1), std::nullopt, PyError::type("'<' not supported")},
        {"1+2j vs 1", py_complex(1, 2), py_int(1), std::nullopt, PyError::type("'<' not supported")},
        {"Fraction vs 1+2j", frac(1, 2), py_complex(1, 2), std::nullopt, PyError::type("unsupported operand for <")},
        {"[nan] vs [1.0]", new_list({py_float(kNaN)}), new_list({py_float(1.0)}), std::nullopt,
         PyError::unsupported("nan")},
        {"mpf(1) vs 2", mpf_from_f64(1.0), py_int(2), PyOrdering::Less, none},
        {"mpf(1) vs 'a'", mpf_from_f64(1.0), py_str_from("a"), std::nullopt,
         PyError::unsupported("nan or not a number")},
    };
    for (const Case& c : cases) {
        auto r = py_compare(c.a, c.b);
        if (c.order) {
            ASSERT_TRUE(r.ok()) << c.what << ": " << r.error().text();
            EXPECT_EQ(*r, *c.order) << c.what;
        } else {
            ASSERT_FALSE(r.ok()) << c.what;
            // Compares the whole error, not just its text as run_cases does.
            EXPECT_EQ(r.error(), c.error) << c.what;
        }
    }
}

// A negative exponent turns an integer power into a float, but keeps a Fraction exact: (1/2) ** -2
// is Fraction(4, 1). Base -1 depends on the parity of the exponent alone, so the huge exponents
// 10**20 and 10**20 + 1 give 1 and -1 and are not refused for size.
TEST(PyPow, Powers) {
    // A negative base with a fractional exponent goes to complex: -8 has modulus 8 and angle pi,
    // so its cube root has modulus 2 and angle pi/3, about 1+1.732j. Float powers raise Overflow
    // for 10.0 ** 400, unlike the inf of py_mul, and underflow quietly to 0.0 for 10.0 ** -400. In
    // labels such as -2 ** 63 the base is -2.
    run_cases({
        {"2 ** 10", py_pow, py_int(2), py_int(10), "1024", I},
        {"2 ** 64", py_pow, py_int(2), py_int(64), "18446744073709551616", B},
        {"-2 ** 63", py_pow, py_int(-2), py_int(63), "-9223372036854775808", I},
        {"3 ** 40", py_pow, py_int(3), py_int(40), "12157665459056928801", B},
        {"-3 ** 41", py_pow, py_int(-3), py_int(41), "-36472996377170786403", B},
        {"2 ** -1", py_pow, py_int(2), py_int(-1), "0.5", F},
        {"0 ** 0", py_pow, py_int(0), py_int(0), "1", I},
        {"0 ** -1", py_pow, py_int(0), py_int(-1), "ZeroDivision", E},
        {"-1 ** 10**20", py_pow, py_int(-1), pow10(20), "1", I},
        {"-1 ** (10**20 + 1)", py_pow, py_int(-1), big("100000000000000000001"), "-1", I},
        {"2 ** 2**32", py_pow, py_int(2), pow2(32), "Unsupported(\"an integer beyond 64 bits\")", E},
        {"2 ** 4194305", py_pow, py_int(2), py_int(4194305), "Unsupported(\"an integer beyond 64 bits\")", E},
        {"2**70 ** 2**70", py_pow, pow2(70), pow2(70), "Unsupported(\"an integer beyond 64 bits\")", E},
        {"2**70 ** 2**64", py_pow, pow2(70), pow2(64), "Unsupported(\"an integer beyond 64 bits\")", E},
        {"2**70 ** 2", py_pow, pow2(70), py_int(2), "1393796574908163946345982392040522594123776", B},
        {"2**70 ** -1", py_pow, pow2(70), py_int(-1), "8.470329472543003e-22", F},
        {"Fraction(2,3) ** 2", py_pow, frac(2, 3), py_int(2), "Fraction(4, 9)", Q},
        {"Fraction(1,2) ** -2", py_pow, frac(1, 2), py_int(-2), "Fraction(4, 1)", Q},
        {"Fraction(1,2) ** 100001", py_pow, frac(1, 2), py_int(100001), "Unsupported(\"an exact power beyond 100000\")",
         E},
        {"Fraction(0) ** -1", py_pow, frac(0, 1), py_int(-1), "ZeroDivision", E},
        {"2 ** Fraction(-2)", py_pow, py_int(2), frac(-2, 1), "Fraction(1, 4)", Q},
        {"2 ** Fraction(3)", py_pow, py_int(2), frac(3, 1), "8", I},
        {"2 ** Fraction(1,2)", py_pow, py_int(2), frac(1, 2), "1.4142135623730951", F},
        {"Fraction(1,4) ** 0.5", py_pow, frac(1, 4), py_float(0.5), "0.5", F},
        {"'a' ** Fraction(1)", py_pow, py_str_from("a"), frac(1, 1), "Type(\"unsupported operand for **\")", E},
        {"-8 ** (1/3)", py_pow, py_int(-8), py_float(1.0 / 3.0), "(1.0000000000000002+1.7320508075688772j)", C},
        {"-8.0 ** 2.0", py_pow, py_float(-8.0), py_float(2.0), "64.0", F},
        {"1.0 ** nan", py_pow, py_float(1.0), py_float(kNaN), "1.0", F},
        {"nan ** 0", py_pow, py_float(kNaN), py_int(0), "1.0", F},
        {"2.0 ** nan", py_pow, py_float(2.0), py_float(kNaN), "nan", F},
        {"10.0 ** 400", py_pow, py_float(10.0), py_int(400), "Overflow", E},
        {"10.0 ** -400", py_pow, py_float(10.0), py_int(-400), "0.0", F},
        {"0.0 ** -1.5", py_pow, py_float(0.0), py_float(-1.5), "ZeroDivision", E},
        {"inf ** 2", py_pow, py_float(kInf), py_int(2), "inf", F},
        {"1j ** 2", py_pow, py_complex(0, 1), py_int(2), "(-1+0j)", C},
        {"0j ** -1", py_pow, py_complex(0, 0), py_int(-1), "ZeroDivision", E},
        {"(1+2j) ** 3", py_pow, py_complex(1, 2), py_int(3), "(-11-2j)", C},
        {"(1+2j) ** -2", py_pow, py_complex(1, 2), py_int(-2), "(-0.12-0.16j)", C},
        {"(2+1j) ** 0.5", py_pow, py_complex(2, 1), py_float(0.5), "(1.455346690225355+0.34356074972251244j)", C},
        {"(1+2j) ** (0.5+1j)", py_pow, py_complex(1, 2), py_complex(0.5, 1),
         "(0.1042330549168707+0.48309593926990946j)", C},
        {"0j ** 0j", py_pow, py_complex(0, 0), py_complex(0, 0), "(1+0j)", C},
        {"0j ** 2.5", py_pow, py_complex(0, 0), py_float(2.5), "0j", C},
        {"(1e200+1e200j) ** 2", py_pow, py_complex(1e200, 1e200), py_int(2), "Overflow", E},
        {"None ** 2", py_pow, py_none(), py_int(2), "Type(\"unsupported operand for **\")", E},
    });
}

// 2**4194304 has 4194305 bits, one more than py_mul accepts. The Powers table refuses exponent
// 4194305, so the two tests together fix the edge for base 2.
TEST(PyPow, IntegerPowerCapIsExact) {
    PyResult r = py_pow(py_int(2), py_int(4194304));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(mpz_sizeinbase(r.value().bigint().get_mpz_t(), 2), 4194305u);
}

// The quotient is rounded down and the remainder is a - b * quotient, so it takes the sign of the
// divisor. For 7 and -2 the quotient is floor(-3.5) = -4 and the remainder 7 - 8 = -1; C++ integer
// division would truncate to -3 and leave 1.
TEST(PyModFloordiv, FlooredResults) {
    // 1.5 // 0.1 is 14.0 because the double 0.1 is slightly more than a tenth and does not fit
    // fifteen times. Floor division of Fractions gives an Int and modulo a Fraction: -7/2 over 1/3
    // is -10.5, floored to -11, leaving -7/2 + 11/3 = 1/6. The lowest 64-bit value divided by -1
    // must become 2**63 as a BigInt, since native division overflows there.
    run_cases({
        {"7 % -2", py_mod, py_int(7), py_int(-2), "-1", I},
        {"-7 % 2", py_mod, py_int(-7), py_int(2), "1", I},
        {"-7 // 2", py_floordiv, py_int(-7), py_int(2), "-4", I},
        {"7 // 2", py_floordiv, py_int(7), py_int(2), "3", I},
        {"7.5 % -2", py_mod, py_float(7.5), py_int(-2), "-0.5", F},
        {"-7.5 // 2", py_floordiv, py_float(-7.5), py_int(2), "-4.0", F},
        {"7.5 // -2", py_floordiv, py_float(7.5), py_int(-2), "-4.0", F},
        {"-0.0 % 5.0", py_mod, py_float(-0.0), py_float(5.0), "0.0", F},
        {"5.0 % -inf", py_mod, py_float(5.0), py_float(-kInf), "-inf", F},
        {"1.5 // 0.1", py_floordiv, py_float(1.5), py_float(0.1), "14.0", F},
        {"1.5 % 0.1", py_mod, py_float(1.5), py_float(0.1), "0.09999999999999992", F},
        {"-1e-300 // 1e300", py_floordiv, py_float(-1e-300), py_float(1e300), "-1.0", F},
        {"0.0 // -3.0", py_floordiv, py_float(0.0), py_float(-3.0), "-0.0", F},
        {"1 % 0.0", py_mod, py_int(1), py_float(0.0), "ZeroDivision", E},
        {"1 // -0.0", py_floordiv, py_int(1), py_float(-0.0), "ZeroDivision", E},
        {"1 % 0", py_mod, py_int(1), py_int(0), "ZeroDivision", E},
        {"2**70 // 0", py_floordiv, pow2(70), py_int(0), "ZeroDivision", E},
        {"min64 // -1", py_floordiv, py_int(kMin64), py_int(-1), "9223372036854775808", B},
        {"min64 % -1", py_mod, py_int(kMin64), py_int(-1), "0", I},
        {"2**100 // -3", py_floordiv, pow2(100), py_int(-3), "-422550200076076467165567735126", B},
        {"2**100 % -3", py_mod, pow2(100), py_int(-3), "-2", I},
        {"-2**100 % 7", py_mod, big("-1267650600228229401496703205376"), py_int(7), "5", I},
        {"Fraction(7,2) // 1", py_floordiv, frac(7, 2), py_int(1), "3", I},
        {"Fraction(7,2) % 1", py_mod, frac(7, 2), py_int(1), "Fraction(1, 2)", Q},
        {"Fraction(7,2) % 1.0", py_mod, frac(7, 2), py_float(1.0), "0.5", F},
        {"Fraction(-7,2) // Fraction(1,3)", py_floordiv, frac(-7, 2), frac(1, 3), "-11", I},
        {"Fraction(-7,2) % Fraction(1,3)", py_mod, frac(-7, 2), frac(1, 3), "Fraction(1, 6)", Q},
        {"Fraction(1,2) % 0", py_mod, frac(1, 2), py_int(0), "ZeroDivision", E},
        {"'a' % 2", py_mod, py_str_from("a"), py_int(2), "Type(\"unsupported operand for %\")", E},
        {"[1] // 2", py_floordiv, list_of({1}), py_int(2), "Type(\"unsupported operand for //\")", E},
    });
}

// Negation crosses the 64-bit edge both ways: -2**63 becomes a BigInt, and 2**63 shrinks back to
// an Int. A bool becomes an Int and an mpf a Float.
TEST(PyNeg, Negation) {
    // The one-operand form of OpCase, with the same rule that an empty tag means repr holds the
    // error text.
    struct Case {
        const char* what;
        PyValue a;
        const char* repr;
        std::optional<PyTag> tag;
    };
    // The zero rows check the sign bit: 0.0 becomes -0.0, and the imaginary part -0.0 becomes 0.0.
    // Computing 0 - x would give 0.0 for the first.
    const Case cases[] = {
        {"-True", py_bool(true), "-1", I},
        {"-min64", py_int(kMin64), "9223372036854775808", B},
        {"-(2**63)", pow2(63), "-9223372036854775808", I},
        {"-0.0", py_float(0.0), "-0.0", F},
        {"-(1-0j)", py_complex(1, -0.0), "(-1+0j)", C},
        {"-Fraction(1,2)", frac(1, 2), "Fraction(-1, 2)", Q},
        {"-mpf(2)", mpf_from_f64(2.0), "-2.0", F},
        {"-'a'", py_str_from("a"), "Type(\"unsupported operand for unary -\")", E},
    };
    for (const Case& c : cases) {
        PyResult r = py_neg(c.a);
        if (c.tag) {
            ASSERT_TRUE(r.ok()) << c.what;
            EXPECT_EQ(py_repr(r.value()), c.repr) << c.what;
            EXPECT_EQ(r.value().tag(), *c.tag) << c.what;
        } else {
            ASSERT_FALSE(r.ok()) << c.what;
            EXPECT_EQ(r.error().text(), c.repr) << c.what;
        }
    }
}

}  // namespace
}  // namespace quorin
