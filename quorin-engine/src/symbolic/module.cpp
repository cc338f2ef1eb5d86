// The symbolic module functions by name.
#include <cmath>
#include <limits>

#include "symbolic/reader.hpp"
#include "symbolic/rewrite.hpp"
#include "symbolic/values.hpp"

namespace quorin {

namespace {

// Runs a symbolic module function chosen by name on Python values. sym_call() is the entry: diff,
// Poly and prod get the whole argument list, while the rest work on the first argument. Most
// routes convert that value to an expression, apply one operation and wrap the result again.
// Failures come back as PyError values in the same result type.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

PyResult module_S(const PyValue& v) {
    if (v.tag() == PyTag::Str) {
        auto r = parse_sym_expr(v.str());
        if (r.index() == 1) return PyError::value(std::get<1>(std::move(r)));
        return sym_value(std::get<0>(std::move(r)));
    }
    // A polynomial is returned as it is, ahead of the conversion to an expression.
    if (v.tag() == PyTag::Poly) return v;
    PY_TRY(SymExpr x, to_sym_expr(v));
    return sym_value(std::move(x));
}

// A failed evaluation is not an error here: NotReal gives a complex NaN, NoValue and
// DivisionByZero a float NaN.
PyResult module_N(const PyValue& v) {
    if (v.tag() == PyTag::Int || v.tag() == PyTag::Float) {
        PY_TRY(double d, py_as_f64(v));
        return py_float(d);
    }
    PY_TRY(SymExpr x, to_sym_expr(v));
    NumericResult r = numeric_value_with(x, no_symbol_values());
    if (r.ok()) return py_float(r.value);
    if (*r.failure == NumericFailure::NotReal) return py_complex(kNaN, kNaN);
    return py_float(kNaN);
}

PyResult module_sign(const PyValue& v) {
    auto x = py_to_exact(v);
    if (!x) return PyError::type("sign() of this value");
    // The sign of a rational is taken exactly, so a value too small for a double, such as
    // 1/10**400, still gives 1 and not 0.
    if (x->is_rational()) return sym_value(SymExpr::integer(sgn(x->value())));
    NumericResult r = numeric_value_with(*x, no_symbol_values());
    if (!r.ok()) return sign_unsupported_error();
    return sym_value(SymExpr::integer(r.value > 0 ? 1 : r.value < 0 ? -1 : 0));
}

PyResult module_prod(std::span<const PyValue> args) {
    PY_TRY(PyValue iterable, first_argument(args, "prod"));
    PY_TRY(std::vector<PyValue> items, collect_items(iterable));
    // Starting from a symbolic 1 makes the product of no items a symbolic 1.
    PyValue acc = sym_value(SymExpr::integer(1));
    for (const PyValue& item : items) {
        PY_TRY(acc, py_mul(acc, item));
    }
    return acc;
}

// A count after a variable: the whole part of its value; a negative count or NaN gives 0.
std::uint64_t derivative_count(double d) {
    // Written as a negation because NaN fails every comparison; "d <= 0" would let it through to
    // the cast.
    if (!(d > 0)) return 0;
    // As a double this literal rounds to 2**64, so whatever passes fits the cast below, which
    // would otherwise be undefined.
    if (d >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(d);
}

PyResult module_diff(std::span<const PyValue> args) {
    PY_TRY(PyValue first, first_argument(args, "diff"));
    PY_TRY(SymExpr e, to_sym_expr(first));
    if (args.size() < 2) return PyError::type("diff() needs a variable");
    std::size_t i = 1;
    // Each round takes a variable and, if a number follows, its count, then differentiates the
    // result of the round before: "x, 2, y" means twice by x, then once by y.
    while (i < args.size()) {
        PY_TRY(std::string var, variable_name_of(args[i]));
        ++i;
        std::uint64_t count = 1;
        if (i < args.size() && (args[i].tag() == PyTag::Int || args[i].tag() == PyTag::Float)) {
            PY_TRY(double d, py_as_f64(args[i]));
            count = derivative_count(d);
            ++i;
        }
        // Beyond the degree of a polynomial every further derivative is 0; any other
        // expression is refused a high order rather than worked on for ever.
        std::uint64_t steps = count;
        // With a degree bound of 3 and a count of 1000, steps becomes 4. The clamp must precede
        // the limit check, or that request would be refused.
        if (auto degree = polynomial_degree_bound(e, var); degree && *degree + 1 < static_cast<double>(steps))
            steps = static_cast<std::uint64_t>(*degree) + 1;
        if (steps > kMaxDerivativeOrder) return PyError::value("the order of a derivative is limited to 64");
        auto d = repeated_derivative(std::move(e), var, steps);
        if (!d) return PyError::value("the derivative is too large to work out");
        e = std::move(*d);
    }
    return sym_value(std::move(e));
}

PyResult module_Poly(std::span<const PyValue> args) {
    PY_TRY(PyValue first, first_argument(args, "Poly"));
    if (args.size() < 2) return poly_without_generator_error();
    PY_TRY(std::string g, variable_name_of(args[1]));
    if (first.tag() == PyTag::Poly) {
        const Poly& p = poly_of(first);
        // An existing polynomial only gets the new generator name; its coefficients are not worked
        // out again.
        if (p.symbolic_coeffs) return poly_value(Poly{{}, g, p.symbolic_coeffs});
        return poly_value(poly_from_coeffs(p.coeffs, g));
    }
    PY_TRY(SymExpr x, to_sym_expr(first));
    auto p = poly_from_expr(x, g);
    if (p.index() == 0) return poly_value(std::get<0>(std::move(p)));
    if (std::get<1>(p) == PolyFailure::NotPolynomial) return PyError::other("PolynomialError");
    // Reached when the failure is not NotPolynomial; the coefficients are then kept as
    // expressions. Zeros are dropped from the back, so a, 0, 0 is stored as a alone.
    auto list = coeff_list_of(x, g);
    while (!list->empty() && list->back().is_zero()) list->pop_back();
    return poly_value(Poly{{}, g, std::make_shared<const std::vector<SymExpr>>(std::move(*list))});
}

// Searches the printed names, so case matters: "Abs" matches and "abs" does not.
std::optional<SymFn> function_code(std::string_view name) {
    for (int i = 0; i < kSymFunctionCount; ++i)
        if (sym_function_name(static_cast<SymFn>(i)) == name) return static_cast<SymFn>(i);
    return std::nullopt;
}

}  // namespace

PyResult sym_call(std::string_view name, std::span<const PyValue> args) {
    if (name == "diff") return module_diff(args);
    if (name == "Poly") return module_Poly(args);
    if (name == "prod") return module_prod(args);
    const bool known = name == "S" || name == "N" || name == "sqrt" || name == "sign" || function_code(name);
    // An unknown name is refused before the arguments are looked at.
    if (!known) return PyError::unsupported("sympy." + std::string(name));
    PY_TRY(PyValue v, first_argument(args, name));
    if (name == "S") return module_S(v);
    if (name == "N") return module_N(v);
    if (name == "sign") return module_sign(v);
    PY_TRY(SymExpr x, to_sym_expr(v));
    if (name == "sqrt") return sym_value(sym_sqrt(x));
    // The lookup cannot be empty here: every other known name has already returned.
    return sym_value(sym_apply_function(*function_code(name), x));
}

}  // namespace quorin
