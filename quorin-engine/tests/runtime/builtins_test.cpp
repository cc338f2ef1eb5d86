// Builtins of the translated procedures; expected results and messages from
// CPython 3.11 except where the runtime's own rules differ (noted per case).
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/builtins.hpp"
#include "runtime/fraction.hpp"
#include "runtime/mpf.hpp"

namespace quorin {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Takes a C string, so the text ends at the first NUL byte.
PyValue s(const char* t) { return py_str_from(std::string_view(t)); }
PyValue list(std::vector<PyValue> v) { return new_list(std::move(v)); }
PyValue tuple(std::vector<PyValue> v) { return new_tuple(std::move(v)); }
// Takes decimal digits with an optional minus sign, for integers that a 64-bit literal cannot
// express.
PyValue big(const char* digits) { return bigint_to_value(BigInt(digits)); }

// Puts the type name before the repr so that values which compare equal in Python still differ
// here, such as "int 1" and "float 1.0". Errors become text too, so a failed call shows its reason
// in the mismatch message instead of being dereferenced.
std::string show(const PyResult& r) {
    if (!r.ok()) return "error " + r.error().text();
    return std::string(py_type_name(r->tag())) + " " + py_repr(*r);
}

void expect_value(const PyResult& r, const std::string& type_and_repr, const std::string& where = "") {
    EXPECT_EQ(show(r), type_and_repr) << where;
}

// The message is compared even when the caller omits it: the default requires an empty message, it
// does not skip the check. The assertion leaves only this helper, which protects the error() reads
// below, and the calling test carries on.
void expect_error(const PyResult& r, PyErrorKind kind, const std::string& message = "", const std::string& where = "") {
    ASSERT_FALSE(r.ok()) << where << " gave " << show(r);
    EXPECT_EQ(r.error().kind, kind) << where << " " << r.error().text();
    EXPECT_EQ(r.error().message, message) << where;
}

// Compares representations rather than values, so 0.0 and -0.0 differ and a result that is off in
// the last bit fails.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Strings are indexed by code point, not by byte: the word has five characters but six UTF-8
// bytes, so -1 is 'o' and both 5 and -6 are out of range. A bool works as index 0 or 1, a float is
// refused, and an integer beyond 64 bits gives Unsupported rather than Index.
TEST(Builtins, GetItem) {
    PyValue word = s("h\u00e9llo");
    expect_value(py_getitem(word, py_int(-1)), "str 'o'");
    expect_value(py_getitem(word, py_int(1)), "str '\u00e9'");
    expect_value(py_getitem(word, py_bool(true)), "str '\u00e9'");
    expect_error(py_getitem(word, py_int(5)), PyErrorKind::Index);
    expect_error(py_getitem(word, py_int(-6)), PyErrorKind::Index);
    expect_error(py_getitem(word, py_float(1.0)), PyErrorKind::Type, "an integer is required");
    expect_error(py_getitem(word, big("100000000000000000000")), PyErrorKind::Unsupported, "an integer beyond 64 bits");

    PyValue l = list({py_int(10), py_int(20), py_int(30)});
    expect_value(py_getitem(l, py_int(-3)), "int 10");
    expect_error(py_getitem(l, py_int(3)), PyErrorKind::Index);
    expect_value(py_getitem(tuple({py_int(1), s("a")}), py_int(1)), "str 'a'");

    // Keys match by Python equality, so 1.0 finds the entry stored under 1. Unlike in CPython, a
    // list may serve as a key and is matched by content. A missing key is reported by its repr,
    // quotes included.
    PyValue d = new_dict({{py_int(1), s("one")}, {list({py_int(2)}), s("list key")}, {s("x"), py_none()}});
    expect_value(py_getitem(d, py_float(1.0)), "str 'one'");
    expect_value(py_getitem(d, list({py_int(2)})), "str 'list key'");
    expect_error(py_getitem(d, s("y")), PyErrorKind::Key, "'y'");
    expect_error(py_getitem(py_int(5), py_int(0)), PyErrorKind::Type, "object is not subscriptable");
}

// The length of a string also counts code points: the accented letter takes two bytes but adds
// one.
TEST(Builtins, Len) {
    expect_value(builtin_len(s("caf\u00e9s")), "int 5");
    expect_value(builtin_len(list({py_int(1), py_int(2)})), "int 2");
    expect_value(builtin_len(new_dict({})), "int 0");
    expect_value(builtin_len(new_set_unchecked({py_int(1)})), "int 1");
    expect_error(builtin_len(py_int(5)), PyErrorKind::Type, "object has no len()");
}

// Identity follows CPython's small-integer cache, in which -5 to 256 are shared: two separate 256s
// are identical and two 257s are not. Lists are identical only when they share a block, so an
// alias matches and another empty list does not. True and 1 are equal but not identical.
TEST(Builtins, Identity) {
    EXPECT_TRUE(py_is(py_int(256), py_int(256)));
    EXPECT_FALSE(py_is(py_int(257), py_int(257)));
    EXPECT_TRUE(py_is(py_int(-5), py_int(-5)));
    EXPECT_FALSE(py_is(py_int(-6), py_int(-6)));
    EXPECT_FALSE(py_is(py_float(1.0), py_float(1.0)));
    EXPECT_TRUE(py_is(py_bool(true), py_bool(true)));
    EXPECT_FALSE(py_is(py_bool(true), py_int(1)));
    EXPECT_TRUE(py_is(py_none(), py_none()));
    PyValue l = list({});
    PyValue alias = l;
    EXPECT_TRUE(py_is(l, alias));
    EXPECT_FALSE(py_is(l, list({})));
    PyValue f = fraction_value(ExactNumber(1, 2));
    EXPECT_FALSE(py_is(f, f));  // never identical, even one block
}

TEST(Builtins, Abs) {
    // The magnitude of INT64_MIN is 2^63, one more than an int64 can hold, so the result has to
    // move to BigInt; negating in 64 bits would overflow.
    expect_value(builtin_abs(py_int(INT64_MIN)), "int 9223372036854775808");
    EXPECT_EQ(builtin_abs(py_int(INT64_MIN))->tag(), PyTag::BigInt);
    expect_value(builtin_abs(py_int(-7)), "int 7");
    expect_value(builtin_abs(py_bool(true)), "int 1");
    expect_value(builtin_abs(big("-100000000000000000000")), "int 100000000000000000000");
    expect_value(builtin_abs(py_float(-0.0)), "float 0.0");
    // The sign has to be cleared even on NaN, which a comparison with zero would miss because such
    // comparisons are false.
    EXPECT_TRUE(std::isnan(builtin_abs(py_float(-kNan))->float_value()));
    EXPECT_FALSE(std::signbit(builtin_abs(py_float(-kNan))->float_value()));
    expect_value(builtin_abs(py_complex(3, 4)), "float 5.0");
    // Exact bits are checked because a plain square root of the summed squares can differ in the
    // last place. For parts of 1e-300 it fails outright, since the squares underflow to zero.
    EXPECT_TRUE(same_bits(builtin_abs(py_complex(1.5, 2.5))->float_value(), 0x1.752e50db3a3a2p+1));
    EXPECT_TRUE(same_bits(builtin_abs(py_complex(1e-300, 1e-300))->float_value(), 0x1.e4e8d12762225p-997));
    // Only an infinite norm of finite parts overflows; 1e308+1e308j has a finite one.
    expect_value(builtin_abs(py_complex(1e308, 1e308)), "float 1.4142135623730951e+308");
    // Here the norm is about 1.7e308 * 1.414 = 2.4e308, above the largest double of about 1.8e308.
    expect_error(builtin_abs(py_complex(1.7e308, -1.7e308)), PyErrorKind::Overflow);
    // An infinite part decides the result even beside a NaN; without one, a NaN part makes the
    // norm NaN.
    expect_value(builtin_abs(py_complex(kInf, kNan)), "float inf");
    expect_value(builtin_abs(py_complex(kNan, 1.0)), "float nan");
    expect_value(builtin_abs(fraction_value(ExactNumber(-7, 2))), "Fraction Fraction(7, 2)");
    expect_value(builtin_abs(mpf_from_f64(-2.5)), "float 2.5");
    expect_value(builtin_abs(mpf_from_f64(-kInf)), "float inf");
    expect_error(builtin_abs(s("x")), PyErrorKind::Type, "unsupported operand for abs");
    expect_error(builtin_abs(py_none()), PyErrorKind::Type, "unsupported operand for abs");
}

// An underscore is allowed only singly and between digits. Surrounding whitespace is stripped,
// including the ideographic space U+3000, but inner spaces are not. Base prefixes and exponents
// are invalid. One past the int64 maximum switches to a big integer instead of failing.
TEST(Builtins, IntFromText) {
    struct Case {
        const char* text;
        const char* result;  // "" for the invalid-literal error
    };
    const Case cases[] = {
        {" 1_000 ", "int 1000"},
        {"-0", "int 0"},
        {"+12", "int 12"},
        {"\u3000 42\n", "int 42"},
        {"-9223372036854775808", "int -9223372036854775808"},
        {"9223372036854775808", "int 9223372036854775808"},
        {"1__0", ""},
        {"_1", ""},
        {"1_", ""},
        {"+", ""},
        {"", ""},
        {"1e3", ""},
        {"0x10", ""},
        {"\u0663\u0664", ""},  // Arabic-Indic digits are not read here
        {"--1", ""},
        {"1 2", ""},
    };
    for (const auto& c : cases) {
        PyValue t = s(c.text);
        if (*c.result) {
            expect_value(builtin_int(t), c.result, c.text);
        } else {
            // The error quotes the repr of the original text, so whitespace and escapes appear as
            // they were passed in.
            expect_error(builtin_int(t), PyErrorKind::Value, "invalid literal for int() with base 10: " + py_repr(t),
                         c.text);
        }
    }
    EXPECT_EQ(builtin_int(big("9223372036854775808"))->tag(), PyTag::BigInt);
    // The limit counts digits only: 4300 are accepted, and the negative text below is reported as
    // having 4301 although it is 4302 characters long.
    PyResult longest = builtin_int(s(std::string(4300, '7').c_str()));
    ASSERT_TRUE(longest.ok());
    EXPECT_EQ(longest->tag(), PyTag::BigInt);
    EXPECT_EQ(mpz_sizeinbase(longest->bigint().get_mpz_t(), 10), 4300u);
    expect_error(builtin_int(s(("-" + std::string(4301, '1')).c_str())), PyErrorKind::Value,
                 "Exceeds the limit (4300 digits) for integer string conversion: value has 4301 digits; use "
                 "sys.set_int_max_str_digits() to increase the limit");
}

// Conversion truncates toward zero, so -3.9 gives -3 and -7/2 gives -3, where flooring would give
// -4 for both.
TEST(Builtins, IntOfNumbers) {
    expect_value(builtin_int(py_float(3.9)), "int 3");
    expect_value(builtin_int(py_float(-3.9)), "int -3");
    // The digits spell out the exact binary value of the double, which is not a 1 followed by 300
    // zeros.
    expect_value(builtin_int(py_float(1e300)),
                 "int "
                 "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750804478640"
                 "43704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953"
                 "234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160");
    // This is below the int64 minimum of about -9.22e18, so a direct cast to a 64-bit integer
    // would be undefined.
    expect_value(builtin_int(py_float(-9.3e18)), "int -9300000000000000000");
    // NaN and infinity fail with different kinds: Value for NaN, Overflow for infinity.
    expect_error(builtin_int(py_float(kNan)), PyErrorKind::Value, "cannot convert float NaN to integer");
    expect_error(builtin_int(py_float(-kInf)), PyErrorKind::Overflow);
    expect_value(builtin_int(fraction_value(ExactNumber(-7, 2))), "int -3");
    expect_value(builtin_int(py_bool(true)), "int 1");
    expect_value(builtin_int(mpf_from_f64(-2.75)), "int -2");
    expect_error(builtin_int(py_none()), PyErrorKind::Type, "unsupported operand for int");
    expect_error(builtin_int(py_complex(1, 0)), PyErrorKind::Type, "unsupported operand for int");
    expect_error(builtin_int(list({})), PyErrorKind::Type, "unsupported operand for int");
}

// Text may carry surrounding whitespace and may spell nan or inf. Unreadable text is a Value
// error, while an operand of the wrong type is a Type error.
TEST(Builtins, Float) {
    EXPECT_TRUE(std::isnan(builtin_float(s(" nan "))->float_value()));
    expect_value(builtin_float(s("1e3")), "float 1000.0");
    expect_value(builtin_float(s("-inf")), "float -inf");
    expect_value(builtin_float(py_int(3)), "float 3.0");
    expect_value(builtin_float(fraction_value(ExactNumber(1, 3))), "float 0.3333333333333333");
    expect_error(builtin_float(s("abc")), PyErrorKind::Value, "could not convert string to float: 'abc'");
    expect_error(builtin_float(py_none()), PyErrorKind::Type, "a number is required");
}

// The flag selects max when true. A single argument is taken as the sequence to search, so a lone
// 5 is not iterable; two or more arguments are themselves the candidates.
TEST(Builtins, MinMax) {
    PyValue empty = list({});
    expect_error(builtin_min_max({&empty, 1}, false), PyErrorKind::Value, "min() arg is an empty sequence");
    expect_error(builtin_min_max({&empty, 1}, true), PyErrorKind::Value, "max() arg is an empty sequence");
    PyValue five = py_int(5);
    expect_error(builtin_min_max({&five, 1}, false), PyErrorKind::Type, "object is not iterable");
    std::vector<PyValue> a = {py_int(1), py_float(1.0)};
    expect_value(builtin_min_max(a, false), "int 1");
    expect_value(builtin_min_max(a, true), "int 1");  // equal candidates: the first wins
    // Together with the pair above this shows that the tie depends on position, not type: the
    // float is returned because it comes first.
    std::vector<PyValue> b = {py_float(1.0), py_int(1)};
    expect_value(builtin_min_max(b, true), "float 1.0");
    std::vector<PyValue> c = {py_int(2), s("a")};
    expect_error(builtin_min_max(c, false), PyErrorKind::Type, "'<' not supported");
    PyValue items = list({py_int(3), py_float(7.5), py_int(-2), py_int(7)});
    expect_value(builtin_min_max({&items, 1}, true), "float 7.5");
    expect_value(builtin_min_max({&items, 1}, false), "int -2");
    expect_value(builtin_min_max(std::vector<PyValue>{s("b"), s("a"), s("c")}, false), "str 'a'");
}

TEST(Builtins, MaxWithKey) {
    // key = len: "bb" and "cc" tie, the first is kept.
    PyValue len_fn = new_function([](std::span<const PyValue> args) { return builtin_len(args[0]); });
    PyValue words = list({s("a"), s("bb"), s("cc"), s("d")});
    expect_value(max_with_key(words, len_fn), "str 'bb'");
    // The counter is captured by reference, so it must outlive the calls. The lambda names its
    // return type because one branch returns an error and the other a value. The error raised for
    // the third item must come back unchanged as the overall result.
    int calls = 0;
    PyValue failing = new_function([&calls](std::span<const PyValue> args) -> PyResult {
        if (++calls == 3) return PyError::value("third");
        return args[0];
    });
    expect_error(max_with_key(list({py_int(1), py_int(2), py_int(3), py_int(4)}), failing), PyErrorKind::Value,
                 "third");
    // Emptiness is checked before the key is used: an empty list with a non-callable key gives the
    // empty-sequence error, and only a list with an item reaches the not-callable error.
    expect_error(max_with_key(list({}), py_int(1)), PyErrorKind::Value, "max() arg is an empty sequence");
    expect_error(max_with_key(list({py_int(1)}), py_int(1)), PyErrorKind::Type, "object is not callable");
}

// The flag asks for descending order.
TEST(Builtins, Sorted) {
    expect_value(builtin_sorted(list({py_int(3), py_int(1), py_int(2)}), true), "list [3, 2, 1]");
    // Ties come out in reverse input order when descending, as if the ascending result were
    // reversed; CPython's reverse=True would keep 1 before 1.0.
    expect_value(builtin_sorted(list({py_int(1), py_float(1.0)}), true), "list [1.0, 1]");
    expect_value(builtin_sorted(list({py_float(2.5), py_int(1), py_int(2), py_float(1.0)}), false),
                 "list [1, 1.0, 2, 2.5]");
    expect_value(builtin_sorted(s("cab"), false), "list ['a', 'b', 'c']");
    expect_error(builtin_sorted(list({py_int(1), s("a")}), false), PyErrorKind::Type, "'<' not supported");
    // Longer than one insertion run: stability across merges.
    std::vector<PyValue> many;
    // Odd positions hold ints and even ones floats, so every value from 0 to 4 occurs in both
    // types. Zeros sit at positions 0, 5, 10 and so on, alternating 0.0 and 0, which makes their
    // original order visible after sorting.
    for (int i = 0; i < 40; ++i) many.push_back(i % 2 ? py_int(i % 5) : py_float(i % 5));
    PyResult sorted = builtin_sorted(list(many), false);
    ASSERT_TRUE(sorted.ok());
    const auto& out = sorted->list().items;
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(py_as_f64(out[i - 1]).value(), py_as_f64(out[i]).value());
    // Among equal values the input order (float, int, float, ...) is kept.
    EXPECT_EQ(py_repr(out[0]), "0.0");
    EXPECT_EQ(py_repr(out[1]), "0");
}

// Pairing stops at the shortest input, so 3 is dropped beside "ab", and no arguments give an empty
// list.
TEST(Builtins, Zip) {
    std::vector<PyValue> args = {list({py_int(1), py_int(2), py_int(3)}), s("ab")};
    expect_value(builtin_zip(args), "list [(1, 'a'), (2, 'b')]");
    expect_value(builtin_zip({}), "list []");
    // The empty first list would already end the pairing, yet the second argument must still be
    // rejected, so iterability is checked for every argument.
    std::vector<PyValue> bad = {list({}), py_int(3)};
    expect_error(builtin_zip(bad), PyErrorKind::Type, "object is not iterable");
}

// Adding in place to a list changes its existing block, so other holders see the new items, and
// the right side may be a tuple. Tuples are immutable and therefore give a new block.
TEST(Builtins, InPlaceAdd) {
    PyValue l = list({py_int(1)});
    PyValue alias = l;
    PyResult r = py_iadd(l, tuple({py_int(2), py_int(3)}));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->same_block(l));
    EXPECT_EQ(py_repr(alias), "[1, 2, 3]");
    // The right side is the list being extended, so the items to append must be fixed beforehand:
    // three items become six, rather than the loop chasing its own growth.
    ASSERT_TRUE(py_iadd(l, l).ok());
    EXPECT_EQ(py_repr(l), "[1, 2, 3, 1, 2, 3]");
    // A string is refused here, although CPython would extend the list with its characters.
    expect_error(py_iadd(l, s("x")), PyErrorKind::Type, "unsupported operand for +");
    expect_value(py_iadd(py_int(2), py_int(3)), "int 5");
    PyValue t = tuple({py_int(1)});
    PyResult t2 = py_iadd(t, tuple({py_int(2)}));
    EXPECT_FALSE(t2->same_block(t));
}

TEST(Builtins, Call) {
    // The lambda reads two arguments without checking the count, so it has to be called with at
    // least two.
    PyValue add = new_function([](std::span<const PyValue> args) { return py_add(args[0], args[1]); });
    std::vector<PyValue> args = {py_int(2), py_int(3)};
    expect_value(py_call(add, args), "int 5");
    expect_error(py_call(py_int(1), args), PyErrorKind::Type, "object is not callable");
}

// Doubles fit int64 in the half-open range from -2^63 up to but excluding 2^63. So -0x1p63 stays
// an Int, while 0x1p63 and -9.3e18 need a BigInt. Integers have no signed zero, so -0.0 becomes
// plain 0.
TEST(Builtins, FloatToInt) {
    EXPECT_EQ(py_repr(float_to_int(-0.0)), "0");
    EXPECT_EQ(py_repr(float_to_int(9.2e18)), "9200000000000000000");
    EXPECT_EQ(float_to_int(-9.3e18).tag(), PyTag::BigInt);
    EXPECT_EQ(py_repr(float_to_int(0x1p63)), "9223372036854775808");
    EXPECT_EQ(py_repr(float_to_int(-0x1p63)), "-9223372036854775808");
    EXPECT_EQ(float_to_int(-0x1p63).tag(), PyTag::Int);
}

}  // namespace
}  // namespace quorin
