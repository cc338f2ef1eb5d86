// Symbolic values in the value runtime: the payload blocks of tags 15 and 16, the conversions
// between values and expressions, the argument decoding that the module functions share, and
// the module functions themselves (sym_call).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/value.hpp"
#include "symbolic/expr.hpp"
#include "symbolic/poly.hpp"

namespace quorin {

// Hands the runtime the symbolic operations it calls for values of tags 15 and 16 (text,
// truth, equality, numbers, operators, methods). Idempotent and cheap; making a symbolic value
// does it too, so no symbolic value ever meets the runtime's refusing defaults.
void install_symbolic();

struct SymBlock final : PyBlock {
    SymExpr expr;
    explicit SymBlock(SymExpr e) : expr(std::move(e)) {}
};

struct PolyBlock final : PyBlock {
    Poly poly;
    explicit PolyBlock(Poly p) : poly(std::move(p)) {}
};

PyValue sym_value(SymExpr x);
PyValue poly_value(Poly p);
// Each requires the matching tag.
inline const SymExpr& sym_of(const PyValue& v) { return v.block_as<SymBlock>().expr; }
inline const Poly& poly_of(const PyValue& v) { return v.block_as<PolyBlock>().poly; }

// The expression of a polynomial value, its symbolic coefficients included.
SymExpr poly_value_expr(const Poly& p);

// bool, int, big int, Fraction, finite float exactly; a symbolic expression itself; else none.
std::optional<SymExpr> py_to_exact(const PyValue& v);
// As py_to_exact, and a polynomial as its expression; Type "cannot use {} as an expression".
PyExpected<SymExpr> to_sym_expr(const PyValue& v);
// The operand as a polynomial over g (a polynomial value as it is), or none.
std::optional<Poly> poly_coeffs_of(std::string_view g, const PyValue& v);
// A str's text, or a bare symbol's name; Type "a variable is expected".
PyExpected<std::string> variable_name_of(const PyValue& v);
// Type "sympy.{}() missing an argument" for an empty list.
PyExpected<PyValue> first_argument(std::span<const PyValue> args, std::string_view function);
PyError type_error(std::string_view text);
PyError poly_without_generator_error();  // Unsupported "Poly without a generator"
PyError eval_needs_point_error();        // Type "eval() needs a point"
PyError sign_unsupported_error();        // Unsupported "sign"
// One substitution per (key, value) pair in order; the first failure.
PyExpected<std::vector<Substitution>> substitutions_from_pairs(std::span<const std::pair<PyValue, PyValue>> pairs);

// The module functions by name: S, N, sqrt, the elementary functions, sign, prod, diff, Poly.
PyResult sym_call(std::string_view name, std::span<const PyValue> args);

// Methods of symbolic and polynomial values.
PyResult sym_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);
PyResult poly_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);

// The operators with a symbolic or polynomial operand: "+", "-", "*", "/", "**".
PyResult sym_operator(const PyValue& a, const PyValue& b, std::string_view op);

}  // namespace quorin
