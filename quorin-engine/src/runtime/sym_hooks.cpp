#include "runtime/sym_hooks.hpp"

#include <string>

namespace quorin {

// No symbolic value exists until the algebra is built: these answer as for a value that has no
// symbolic form.

std::string sym_value_text(const PyValue& v) { return v.tag() == PyTag::Poly ? "Poly()" : "<symbolic>"; }

bool sym_value_truthy(const PyValue&) { return true; }

bool sym_values_equal(const PyValue&, const PyValue&) { return false; }

PyExpected<double> sym_value_to_f64(const PyValue& v) {
    if (v.tag() == PyTag::Poly) return PyError::type("a number is required");
    return PyError::type("Cannot convert expression to float");
}

PyResult sym_value_neg(const PyValue&) { return unsupported_operand("unary -"); }

std::optional<PyResult> sym_binop(const PyValue& a, const PyValue& b, std::string_view op) {
    if (!is_symbolic(a) && !is_symbolic(b)) return std::nullopt;
    return PyResult(unsupported_operand(op));
}

PyError type_error(std::string_view text) { return PyError::type(std::string(text)); }

PyError eval_needs_point_error() { return PyError::type("eval() needs a point"); }

}  // namespace quorin
