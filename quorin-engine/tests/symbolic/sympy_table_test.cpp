// Tables whose expected values come from SymPy (gen/symbolic_cases.py): printed forms where
// this system's canonical order agrees with SymPy's printer, numeric values everywhere else.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "symbolic/reader.hpp"
#include "symbolic/values.hpp"

namespace quorin {
namespace {

struct ReadPrintCase {
    const char* text;
    const char* printed;
};
struct NumericCase {
    const char* text;
    double value;
};
// A null printed means that only the value is checked. The value belongs to the derivative of the
// given order, taken at the fixed point of value_at_point.
struct DiffCase {
    const char* text;
    const char* variable;
    int order;
    const char* printed;
    double value;
};
struct ExpandCase {
    const char* text;
    const char* printed;
};
struct PolyCase {
    const char* text;
    const char* generator;
    const char* coeffs;
};

#include "symbolic_sympy_cases.inc"

// A text that does not parse is recorded as a failure and yields the undefined expression, so the
// loop of the calling test still reaches its later rows.
SymExpr read(std::string_view s) {
    auto r = parse_sym_expr(s);
    if (r.index() != 0) {
        ADD_FAILURE() << s << ": " << std::get<1>(r);
        return SymExpr::undefined();
    }
    return std::get<0>(r);
}

// The value at x = 7/10, y = 13/10, z = -2/5, t = 21/10, substituted exactly.
double value_at_point(const SymExpr& e) {
    // The coordinates are exact ratios, so rounding enters only in the numeric evaluation that
    // follows, not in the substitution.
    const Substitution point[] = {{"x", SymExpr::ratio(7, 10)},
                                  {"y", SymExpr::ratio(13, 10)},
                                  {"z", SymExpr::ratio(-2, 5)},
                                  {"t", SymExpr::ratio(21, 10)}};
    NumericResult r = numeric_value_with(substitute_symbols(e, point), no_symbol_values());
    // A fatal ASSERT needs a function returning void, so a failed evaluation is recorded here and
    // r.value is returned all the same.
    EXPECT_TRUE(r.ok()) << sym_to_text(e);
    return r.value;
}

void expect_close(double got, double want, const std::string& what) {
    // The tolerance is relative for large values and absolute for small ones: a wanted 2000 allows
    // 2e-9, a wanted 0.001 allows 1e-12.
    EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))) << what;
}

TEST(SymPyTableTest, ReadAndPrinted) {
    for (const auto& c : kReadPrintCases) EXPECT_EQ(sym_to_text(read(c.text)), c.printed) << c.text;
}

TEST(SymPyTableTest, NumericValues) {
    for (const auto& c : kNumericCases) {
        // These rows are evaluated without a substitution, unlike the derivatives and expansions.
        NumericResult r = sym_to_f64(read(c.text), no_symbol_values());
        ASSERT_TRUE(r.ok()) << c.text;
        expect_close(r.value, c.value, c.text);
    }
}

TEST(SymPyTableTest, DerivativesThroughTheModuleFunction) {
    for (const auto& c : kDiffCases) {
        const PyValue args[] = {sym_value(read(c.text)), py_str_from(c.variable), py_int(c.order)};
        PyResult r = sym_call("diff", args);
        ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().text();
        const SymExpr& d = sym_of(*r);
        // The text is compared only where the table gives one; the numeric comparison below runs
        // for every row.
        if (c.printed) {
            EXPECT_EQ(sym_to_text(d), c.printed) << c.text;
        }
        expect_close(value_at_point(d), c.value,
                     std::string(c.text) + " d" + c.variable + "^" + std::to_string(c.order));
    }
}

TEST(SymPyTableTest, Expansions) {
    for (const auto& c : kExpandCases) EXPECT_EQ(sym_to_text(expand_expr(read(c.text))), c.printed) << c.text;
    for (const auto& c : kExpandNumericCases) {
        SymExpr e = expand_expr(read(c.text));
        expect_close(value_at_point(e), c.value, c.text);
    }
}

TEST(SymPyTableTest, PolynomialCoefficients) {
    for (const auto& c : kPolyCases) {
        const PyValue args[] = {sym_value(read(c.text)), py_str_from(c.generator)};
        PyResult r = sym_call("Poly", args);
        ASSERT_TRUE(r.ok()) << c.text;
        std::string coeffs;
        // The separator is left out before the first coefficient, so 1, -2 and 1 become "1 -2 1".
        // The comparison is on exact text, without a tolerance.
        for (const ExactNumber& q : poly_of(*r).coeffs) coeffs += (coeffs.empty() ? "" : " ") + q.get_str();
        EXPECT_EQ(coeffs, c.coeffs) << c.text;
    }
}

}  // namespace
}  // namespace quorin
