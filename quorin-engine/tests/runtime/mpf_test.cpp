// Multiple-precision floats through the operators: arithmetic at 117 bits
// rounded once to a float, the power rules and their messages. Expected values
// from mpmath at 117 bits, converted with float().
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/builtins.hpp"
#include "runtime/fraction.hpp"
#include "runtime/math.hpp"
#include "runtime/mpf.hpp"

namespace quorin {
namespace {

// Runs multiple-precision floats through the ordinary operators, the power function, the
// comparisons and several builtins, and compares the results as text. An mpf on either side of an
// operator takes the operation to higher precision, yet the answer comes back as a plain float, or
// as a complex when the other operand is one. The failing cases matter as much as the numbers:
// division by zero, operands of the wrong type and powers that would leave the real numbers each
// have a fixed error text.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Takes a double, so m(0.1) holds the double nearest to 0.1 and not the decimal fraction.
PyValue m(double x) { return mpf_from_f64(x); }

// The type name in front is what shows that an operation on an mpf gave a float and not another
// mpf.
std::string show(const PyResult& r) {
    if (!r.ok()) return "error " + r.error().text();
    return std::string(py_type_name(r->tag())) + " " + py_repr(*r);
}

TEST(Mpf, ArithmeticGivesFloats) {
    struct Case {
        PyResult result;
        const char* expected;
    };
    // Only the final conversion meets the limits of a double: 1e300 * 1e300 gives inf and 1e-300 *
    // 1e-30 gives 0.0, neither being an error. A zero divisor is an error whatever its sign.
    const Case cases[] = {
        {py_add(m(1), py_int(1)), "float 2.0"},
        {py_truediv(m(1), py_int(3)), "float 0.3333333333333333"},
        {py_add(m(0.1), py_float(0.2)), "float 0.30000000000000004"},
        {py_sub(py_int(1), m(0.25)), "float 0.75"},
        {py_mul(fraction_value(ExactNumber(1, 3)), m(3)), "float 1.0"},
        {py_mul(m(1e-300), m(1e-30)), "float 0.0"},
        {py_mul(m(1e300), m(1e300)), "float inf"},
        {py_add(bigint_to_value(BigInt("1180591620717411303424")), m(0.5)), "float 1.1805916207174113e+21"},
        {py_add(m(1), py_bool(true)), "float 2.0"},
        {py_truediv(m(1), py_int(0)), "error ZeroDivision"},
        {py_truediv(m(1), m(-0.0)), "error ZeroDivision"},
        {py_truediv(m(1), py_float(kInf)), "float 0.0"},
        {py_add(m(1), py_str_from(std::string_view("a"))), "error Type(\"unsupported operand type(s) for +\")"},
        {py_mul(py_none(), m(1)), "error Type(\"unsupported operand type(s) for *\")"},
        {py_add(m(1), py_complex(0, 1)), "complex (1+1j)"},
        {py_neg(m(2)), "float -2.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(c.result), c.expected);
}

TEST(Mpf, Powers) {
    struct Case {
        PyValue base, exponent;
        const char* expected;
    };
    // A negative base accepts an integral float exponent, so -8 ** 3.0 is -512.0, but 0.5 and the
    // large 1e10 are refused. A zero base fails for negative exponents, minus infinity included,
    // and gives 1.0 for exponent 0. 2 ** -1074 must survive as the smallest subnormal, 5e-324.
    const Case cases[] = {
        {m(2), py_int(-2), "float 0.25"},
        {m(-8), py_int(3), "float -512.0"},
        {m(-8), py_float(3.0), "float -512.0"},
        {m(2), py_float(0.5), "float 1.4142135623730951"},
        {m(10), py_float(0.3), "float 1.9952623149688795"},
        {m(2), py_int(1000), "float 1.0715086071862673e+301"},
        {m(2), py_int(2000), "float inf"},
        {m(7), py_int(-200), "float 9.558549579477074e-170"},
        {m(2), py_int(-1074), "float 5e-324"},
        {m(-8), py_float(0.5), "error Unsupported(\"a complex power (mpc) of a negative mpf\")"},
        {m(-kInf), py_float(0.5), "error Unsupported(\"a complex power (mpc) of a negative mpf\")"},
        {m(-2), py_float(1e10), "error Unsupported(\"a complex power (mpc) of a negative mpf\")"},
        {m(0), py_int(-1), "error ZeroDivision"},
        {m(0), py_float(-0.5), "error ZeroDivision"},
        {m(0), py_float(-kInf), "error ZeroDivision"},
        {m(0), py_float(0.5), "float 0.0"},
        {m(0), py_float(kInf), "float 0.0"},
        {m(0), py_int(0), "float 1.0"},
        {py_int(2), m(3), "float 8.0"},
        {m(kInf), py_float(0.5), "float inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(py_pow(c.base, c.exponent)), c.expected) << py_repr(c.base) << " ** " << py_repr(c.exponent);
    // Nan is unequal to itself, so it is tested by kind.
    EXPECT_TRUE(std::isnan(py_pow(m(kNan), py_float(0.5))->float_value()));
}

TEST(Mpf, TextsComparisonsAndBuiltins) {
    EXPECT_EQ(py_repr(m(2.5)), "mpf('2.5')");
    EXPECT_EQ(show(py_lt(m(1), py_int(2))), "bool True");
    EXPECT_EQ(show(py_lt(m(kNan), py_int(2))), "bool False");
    // With a nan, py_lt answers False but py_compare fails. Its error is wrapped in a PyResult for
    // show(); an unexpected success becomes None, which cannot match the expected text.
    EXPECT_EQ(show(py_compare(m(kNan), py_int(2)).ok() ? PyResult(py_none())
                                                       : PyResult(py_compare(m(kNan), py_int(2)).error())),
              "error Unsupported(\"nan or not a number\")");
    EXPECT_TRUE(py_eq(m(2), py_int(2)));
    EXPECT_EQ(show(builtin_float(m(0.1))), "float 0.1");
    EXPECT_EQ(show(math_call("sqrt", m(4))), "float 2.0");
    EXPECT_EQ(show(math_call("floor", m(-1.5))), "int -2");
    // Adding these three as doubles from left to right would give 0.6000000000000001; the sum has
    // to be rounded only once.
    EXPECT_EQ(show(math_fsum(new_list({m(0.1), m(0.2), m(0.3)}))), "float 0.6");
}

// A job thread that uses the library constants releases them when it ends
// (the sanitizer build's leak check sees them otherwise).
TEST(Mpf, ConstantsOfAThreadEndWithIt) {
    std::string got;
    std::thread job([&got] { got = show(py_pow(m(10), py_float(0.3))); });
    // The thread writes got, so it may be read only after the join, which also marks the end of
    // the thread's own constants.
    job.join();
    EXPECT_EQ(got, "float 1.9952623149688795");
}

}  // namespace
}  // namespace quorin
