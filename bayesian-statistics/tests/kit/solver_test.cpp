// The bracketing solver of src/kit/solver.hpp.
#include <gtest/gtest.h>
#include <cmath>

#include "kit/kit.hpp"
#include "kit/test_util.hpp"

namespace bayes {
namespace {

using kit_test::bisection_solve;
using kit_test::error_text;

PyValue function(std::function<PyResult(std::span<const PyValue>)> f) { return quorin::new_function(std::move(f)); }

PyValue linear_tails() {
    // A distribution uniform on [0, 10]: its quantiles lie outside (0, 1) above p = 0.1.
    return function([](std::span<const PyValue> args) -> PyResult {
        double x = args[0].float_value();
        // The solver unpacks a pair, the lower tail first and then the upper.
        return quorin::new_tuple({quorin::py_float(x / 10), quorin::py_float(1 - x / 10)});
    });
}

// The callable keeps the pointer, not the count, so the int behind it must outlive the callable.
PyValue constant_density(double d, int* calls = nullptr) {
    return function([d, calls](std::span<const PyValue>) -> PyResult {
        if (calls) ++*calls;
        return quorin::py_float(d);
    });
}

// The quantile for p = 0.5 is x = 5, but the bracket stops at 1, where the lower tail has only
// reached 0.1. The solve still succeeds and gives the upper edge.
TEST(BisectionSolve, BracketWithoutTheQuantileEndsAtItsEdge) {
    PyResult r = bisection_solve(linear_tails(), constant_density(0.1), quorin::py_float(0.5), quorin::py_float(0.0),
                                 quorin::py_float(1.0), quorin::py_float(0.5));
    ASSERT_EQ(error_text(r), "ok");
    // Doubles just below 1 are about 1.1e-16 apart and those above 2.2e-16, so this accepts 1 or
    // its lower neighbour and nothing above.
    EXPECT_NEAR(r.value().float_value(), 1.0, 2e-16);
}

// The lower tail at the start is 2.5 / 10 = 0.25, exactly p, so no step is needed and the count
// stays at zero.
TEST(BisectionSolve, ExactStartEndsBeforeTheDensityIsCalled) {
    int calls = 0;
    PyResult r = bisection_solve(linear_tails(), constant_density(0.1, &calls), quorin::py_float(0.25),
                                 quorin::py_float(0.0), quorin::py_float(10.0), quorin::py_float(2.5));
    ASSERT_EQ(error_text(r), "ok");
    EXPECT_EQ(r.value().float_value(), 2.5);
    EXPECT_EQ(calls, 0);
}

TEST(BisectionSolve, OpenBracketGrowsOutward) {
    // Exponential tails with a density that gives no step: the point doubles outward,
    // then bisects once the quantile is bracketed.
    PyValue tails = function([](std::span<const PyValue> args) -> PyResult {
        // expm1 keeps the digits of the lower tail near zero, where 1 - exp(-x) would cancel.
        double x = args[0].float_value();
        return quorin::new_tuple({quorin::py_float(-std::expm1(-x)), quorin::py_float(std::exp(-x))});
    });
    PyResult r = bisection_solve(tails, constant_density(0.0), quorin::py_float(0.999), quorin::py_float(0.0),
                                 quorin::py_float(INFINITY), quorin::py_float(0.0));
    ASSERT_EQ(error_text(r), "ok");
    // The density at the quantile, near 6.9, is 0.001, so a rounding error of 1e-16 in p moves x
    // by about 1e-13, inside this tolerance.
    EXPECT_NEAR(r.value().float_value(), -std::log(0.001), 1e-12);
}

// Failures inside the solve come back as results: tails that return three items instead of two,
// then a float given where a callable is needed.
TEST(BisectionSolve, Failures) {
    PyValue three = function([](std::span<const PyValue>) -> PyResult {
        return quorin::new_tuple({quorin::py_float(0), quorin::py_float(0), quorin::py_float(0)});
    });
    EXPECT_EQ(error_text(bisection_solve(three, constant_density(1), quorin::py_float(0.5), quorin::py_float(0.0),
                                         quorin::py_float(1.0), quorin::py_float(0.5))),
              "Value(\"unpack\")");
    EXPECT_EQ(error_text(bisection_solve(quorin::py_float(1), constant_density(1), quorin::py_float(0.5),
                                         quorin::py_float(0.0), quorin::py_float(1.0), quorin::py_float(0.5))),
              "Type(\"object is not callable\")");
}
}  // namespace
}  // namespace bayes
