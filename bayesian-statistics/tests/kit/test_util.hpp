// Small helpers shared by the kit and procedure tests.
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/kit.hpp"
#include "kit/v.hpp"

namespace bayes::kit_test {

// A procedure entry and the named arguments of its dict, in order.
using Entry = PyResult (*)(PyValue);
using Args = std::vector<std::pair<std::string_view, V>>;

inline V floats(std::initializer_list<double> xs) {
    std::vector<V> items;
    for (double x : xs) items.emplace_back(x);
    return V::list(std::move(items));
}

inline V matrix(std::initializer_list<std::initializer_list<double>> rows) {
    std::vector<V> out;
    for (auto row : rows) out.push_back(floats(row));
    return V::list(std::move(out));
}

// Runs façade code and gives its value or its error as a result.
template <class F>
PyResult run(F&& f) {
    return guarded([&] { return V(f()); });
}

// The kit's root finder on plain runtime values (callables for the tails and the density), its
// failure as a value.
inline PyResult bisection_solve(PyValue tails, PyValue density, PyValue p, PyValue lo, PyValue hi, PyValue x0) {
    return guarded([&] { return kit::bisection_solve(V(tails), V(density), V(p), V(lo), V(hi), V(x0)); });
}

// The diagnostic text of a failed result ("Value(\"...\")", "ZeroDivision"), or "ok".
std::string error_text(const PyResult& r);
// The kind name of a failed result, or "ok".
std::string error_kind(const PyResult& r);
// The message of a Value error, or a text that says what came instead.
std::string value_error(const PyResult& r);

// An entry's call that must fail with a Value error carrying exactly this message.
struct RefusedCase {
    const char* name;
    Entry entry;
    Args args;
    const char* message;
};

inline void run_refused(const std::vector<RefusedCase>& cases) {
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(value_error(c.entry(V::dict(c.args).py())), c.message);
    }
}

// A kit check that must fail with a Value error carrying exactly this message, or pass.
struct CheckCase {
    const char* name;
    std::function<V()> check;
    const char* message;  // nullptr: accepted
};

inline void run_check_cases(const std::vector<CheckCase>& cases) {
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        PyResult r = run(c.check);
        if (c.message) {
            EXPECT_EQ(value_error(r), c.message);
        } else {
            EXPECT_EQ(error_kind(r), "ok");
        }
    }
}

inline void expect_close(double actual, double expected, double relative) {
    if (std::isinf(expected) || expected == 0.0) {
        EXPECT_EQ(actual, expected);
        return;
    }
    EXPECT_NEAR(actual, expected, std::fabs(expected) * relative)
        << "relative error " << std::fabs(actual - expected) / std::fabs(expected);
}

inline void expect_close(const V& actual, double expected, double relative) {
    ASSERT_TRUE(actual.is_float());
    expect_close(actual.float_value(), expected, relative);
}

}  // namespace bayes::kit_test
