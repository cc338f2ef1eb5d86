// The math module on values: argument conversion, result kinds, exact integer
// and Fraction paths, and the aggregates. Expected values from CPython 3.11
// unless the runtime's own rule differs (noted).
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/fraction.hpp"
#include "runtime/math.hpp"

namespace quorin {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Builds integers too large for a literal. The sign is a separate flag because GMP's function
// takes an unsigned base: big_pow(10, 30, true) is -10**30.
PyValue big_pow(unsigned long base, unsigned long e, bool negative = false) {
    BigInt v;
    mpz_ui_pow_ui(v.get_mpz_t(), base, e);
    if (negative) v = -v;
    return bigint_to_value(std::move(v));
}

// Turns a result into one string so that a table can state success and failure in the same column.
// The type name is included because the kind of number matters: "int 4" and "float 4.0" must not
// pass for each other.
std::string show(const PyResult& r) {
    // Must come first, since the result may be dereferenced only when it holds a value.
    if (!r.ok()) return "error " + r.error().text();
    return std::string(py_type_name(r->tag())) + " " + py_repr(*r);
}

// One call of math_call. The expected text is a plain pointer that owns nothing, so whatever it
// points to has to outlive the table.
struct Case {
    const char* name;
    PyValue x;
    const char* expected;  // type and repr, or "error " and the error text
};

TEST(MathCall, ConversionsKindsAndErrors) {
    // floor(1e300) must return the exact integer the double holds, not 10**300, which is why other
    // digits follow the run of zeros. The adjacent literals join into one string, and it is
    // declared before the table because a row keeps its c_str().
    const std::string e1e300 =
        "int "
        "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750804478640437044438"
        "32"
        "88387817694252323536043057564479218478670698284838720092657580373783023379478809005936895323497079994508111903"
        "8967"
        "640880074652742780142494579258788820056842838115669472196386865459400540160";
    // Some rows make sense in pairs. sqrt(10**400) overflows because the integer doesn't fit a
    // double, but log of the same integer succeeds. isinf(10**400) overflows too, so it doesn't
    // count the integer as infinite. For the fraction -7/2, floor gives -4 while ceil and trunc
    // give -3. Of the two unsupported names, hypot gets a number and is reported by name, whereas
    // pow gets a string and fails on the argument first.
    const std::vector<Case> cases = {
        {"sqrt", py_float(-0.0), "float -0.0"},
        {"sqrt", py_int(-1), "error Value(\"math domain error\")"},
        {"sqrt", py_float(kNan), "float nan"},
        {"sqrt", py_int(16), "float 4.0"},
        {"sqrt", fraction_value(ExactNumber(1, 4)), "float 0.5"},
        {"log", py_int(0), "error Value(\"math domain error\")"},
        {"log", py_int(-1), "error Value(\"math domain error\")"},
        {"log", py_float(kNan), "float nan"},
        {"log1p", py_int(-1), "error Value(\"math domain error\")"},
        {"log1p", py_float(-0.5), "float -0.6931471805599453"},
        {"log", big_pow(10, 400), "float 921.0340371976182"},
        {"log10", big_pow(10, 400), "float 400.0"},
        {"log2", big_pow(2, 2000), "float 2000.0"},
        {"log", big_pow(10, 400, true), "error Value(\"math domain error\")"},
        {"log", big_pow(10, 30), "float 69.07755278982137"},  // fits a double: the float rule
        {"sqrt", big_pow(10, 400), "error Overflow"},
        {"asin", py_float(kNan), "error Value(\"math domain error\")"},  // the runtime's rule; CPython gives nan
        {"acosh", py_float(kNan), "float nan"},
        {"atanh", py_int(1), "error Value(\"math domain error\")"},
        {"sin", py_float(kInf), "error Value(\"math domain error\")"},
        {"exp", py_int(1000), "error Overflow"},
        {"exp", py_float(kInf), "float inf"},
        {"exp", py_float(-kInf), "float 0.0"},
        {"cosh", py_int(1000), "error Overflow"},
        {"floor", py_float(-2.5), "int -3"},
        {"ceil", py_float(-2.5), "int -2"},
        {"trunc", py_float(-2.5), "int -2"},
        {"floor", py_float(1e300), e1e300.c_str()},
        {"floor", py_bool(true), "int 1"},
        {"ceil", py_int(7), "int 7"},
        {"floor", fraction_value(ExactNumber(-7, 2)), "int -4"},
        {"ceil", fraction_value(ExactNumber(-7, 2)), "int -3"},
        {"trunc", fraction_value(ExactNumber(-7, 2)), "int -3"},
        {"floor", py_float(kNan), "error Value(\"cannot convert float NaN to integer\")"},
        {"floor", py_float(kInf), "error Overflow"},
        {"ceil", big_pow(10, 30, true), "int -1000000000000000000000000000000"},
        {"gamma", py_int(0), "error Value(\"math domain error\")"},
        {"gamma", py_int(-1), "error Value(\"math domain error\")"},
        {"gamma", py_float(-kInf), "error Value(\"math domain error\")"},
        {"gamma", py_int(23), "float 1.1240007277776077e+21"},
        {"gamma", py_float(171.5), "float 9.483367566824801e+307"},
        {"gamma", py_int(172), "error Overflow"},
        {"gamma", py_float(-200.5), "float -0.0"},
        {"lgamma", py_int(1), "float 0.0"},
        {"lgamma", py_int(2), "float 0.0"},
        {"lgamma", py_int(0), "error Value(\"math domain error\")"},
        {"lgamma", py_int(-3), "error Value(\"math domain error\")"},
        {"lgamma", py_float(-kInf), "float inf"},
        {"lgamma", py_float(0.5), "float 0.5723649429247004"},
        {"lgamma", py_float(2.5e305), "float 1.7555118602376454e+308"},
        {"lgamma", py_float(2.6e305), "error Overflow"},
        {"erfc", py_float(0.5), "float 0.4795001221869535"},
        {"isfinite", py_int(5), "bool True"},
        {"isnan", py_float(kNan), "bool True"},
        {"isinf", py_float(-kInf), "bool True"},
        {"isinf", big_pow(10, 400), "error Overflow"},
        {"isnan", py_str_from(std::string_view("x")), "error Type(\"a number is required\")"},
        {"radians", py_int(180), "float 3.141592653589793"},
        {"degrees", py_float(1.0), "float 57.29577951308232"},
        {"fabs", py_int(-3), "float 3.0"},
        {"hypot", py_int(1), "error Unsupported(\"math.hypot\")"},
        {"pow", py_str_from(std::string_view("x")),
         "error Type(\"a number is required\")"},  // converted before the name
    };
    // show returns a std::string, so the comparison with the char pointer is by content and not by
    // address.
    for (const auto& c : cases)
        EXPECT_EQ(show(math_call(c.name, c.x)), c.expected) << c.name << "(" << py_repr(c.x) << ")";
}

// Covers what the value layer adds to comb_u64: accepting or refusing argument types, and turning
// statuses into Python errors.
TEST(MathAggregates, Comb) {
    struct C {
        PyValue n, k;
        const char* expected;
    };
    // A bool counts as an integer, but 2.0 is refused although it is whole. With both arguments
    // negative the error names n, so n is checked before k. An argument beyond 64 bits and a
    // result too large to compute give the same Unsupported text.
    const std::vector<C> cases = {
        {py_int(5), py_int(2), "int 10"},
        {py_int(5), py_int(0), "int 1"},
        {py_int(5), py_int(5), "int 1"},
        {py_int(5), py_int(7), "int 0"},
        {py_int(0), py_int(0), "int 1"},
        {py_bool(true), py_bool(true), "int 1"},
        {py_int(-1), py_int(2), "error Value(\"n must be a non-negative integer\")"},
        {py_int(3), py_int(-1), "error Value(\"k must be a non-negative integer\")"},
        {py_int(-1), py_int(-1), "error Value(\"n must be a non-negative integer\")"},
        {py_float(2.0), py_int(1), "error Type(\"an integer is required\")"},
        {py_int(2), py_float(1.0), "error Type(\"an integer is required\")"},
        {big_pow(2, 70), py_int(1), "error Unsupported(\"an integer beyond 64 bits\")"},
        {py_int(60), py_int(30), "int 118264581564861424"},
        {py_int(62), py_int(31), "int 465428353255261088"},
        {py_int(67), py_int(33), "int 14226520737620288370"},
        {py_int(1000000000), py_int(200001), "error Unsupported(\"an integer beyond 64 bits\")"},
        {py_int(4000000), py_int(200000), "error Unsupported(\"an integer beyond 64 bits\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(math_comb(c.n, c.k)), c.expected) << py_repr(c.n) << " " << py_repr(c.k);
    // Both representations print as "int" in show, so the tag has to be checked on its own. C(67,
    // 33) is above INT64_MAX and needs a BigInt, while C(62, 31) must stay a plain Int.
    EXPECT_EQ(math_comb(py_int(67), py_int(33))->tag(), PyTag::BigInt);
    EXPECT_EQ(math_comb(py_int(62), py_int(31))->tag(), PyTag::Int);
    // Kept in a variable so that ok() can be checked before the big integer inside is read.
    PyResult big = math_comb(py_int(100000), py_int(50000));
    ASSERT_TRUE(big.ok());
    EXPECT_EQ(mpz_sizeinbase(big->bigint().get_mpz_t(), 2), 99992u);
}

TEST(MathAggregates, Fsum) {
    // The parameter has a fixed type so that the calls below can pass braced lists, which an auto
    // parameter could not deduce.
    auto floats = [](std::vector<double> xs) { return list_from_floats(xs); };
    EXPECT_EQ(show(math_fsum(floats(std::vector<double>(10, 0.1)))), "float 1.0");
    EXPECT_EQ(show(math_fsum(floats({1e100, 1.0, -1e100}))), "float 1.0");
    EXPECT_EQ(show(math_fsum(floats({}))), "float 0.0");
    EXPECT_EQ(show(math_fsum(floats({kInf}))), "float inf");
    // With other items an infinity, and an overflowing partial sum, give NaN (CPython: inf, OverflowError).
    EXPECT_EQ(show(math_fsum(floats({kInf, 1.0}))), "float nan");
    EXPECT_EQ(show(math_fsum(floats({1e308, 1e308}))), "float nan");
    // Items of mixed types are converted one by one: 1 + 0.5 + 1 = 2.5, with the bool True
    // counting as 1.
    EXPECT_EQ(show(math_fsum(new_list({py_int(1), fraction_value(ExactNumber(1, 2)), py_bool(true)}))), "float 2.5");
    EXPECT_EQ(show(math_fsum(new_list({py_int(1), py_str_from(std::string_view("a"))}))),
              "error Type(\"a number is required\")");
    // The argument itself fails here, not an item, and the message says so.
    EXPECT_EQ(show(math_fsum(py_int(3))), "error Type(\"object is not iterable\")");
}

TEST(MathAggregates, Prod) {
    // The empty product is the integer 1, not 1.0, so the start value must not force the result to
    // a float.
    EXPECT_EQ(show(math_prod(new_list({}))), "int 1");
    // The running product begins as an int and becomes a float as soon as a float item is
    // multiplied in.
    EXPECT_EQ(show(math_prod(new_list({py_int(2), py_float(3.5)}))), "float 7.0");
    // 10**20 is already beyond 64 bits, and 3 * 10**40 must keep each digit, so these items may
    // not pass through doubles.
    EXPECT_EQ(show(math_prod(new_list({big_pow(10, 20), big_pow(10, 20), py_int(3)}))),
              "int 30000000000000000000000000000000000000000");
    // The text is that of a failed multiplication, unlike fsum above, which demands a number of
    // each item.
    EXPECT_EQ(show(math_prod(new_list({py_int(2), py_none()}))), "error Type(\"unsupported operand for *\")");
}

// Starts from Python values, so conversion, signs, and the search for the maximum and for NaNs now
// happen inside math_hypot and not in the test.
TEST(MathAggregates, Hypot) {
    EXPECT_EQ(show(math_hypot({})), "float 0.0");
    std::vector<PyValue> a = {py_int(3), py_int(4)};
    EXPECT_EQ(show(math_hypot(a)), "float 5.0");
    // With a single item the norm is its absolute value, so the sign has to go even where nothing
    // needs adding.
    std::vector<PyValue> b = {py_int(-3)};
    EXPECT_EQ(show(math_hypot(b)), "float 3.0");
    // The infinity decides although a NaN follows it; the next case shows that a NaN next to a
    // finite item does come through.
    std::vector<PyValue> c = {py_float(kInf), py_float(kNan)};
    EXPECT_EQ(show(math_hypot(c)), "float inf");
    std::vector<PyValue> d = {py_float(kNan), py_int(1)};
    EXPECT_EQ(show(math_hypot(d)), "float nan");
    // The squares would overflow, but the norm, about 1.41e308, is still below the largest double
    // and must come out finite.
    std::vector<PyValue> e = {py_float(1e308), py_float(1e308)};
    EXPECT_EQ(show(math_hypot(e)), "float 1.4142135623730951e+308");
    std::vector<PyValue> f = {py_int(1), py_str_from(std::string_view("a"))};
    EXPECT_EQ(show(math_hypot(f)), "error Type(\"a number is required\")");
}

}  // namespace
}  // namespace quorin
