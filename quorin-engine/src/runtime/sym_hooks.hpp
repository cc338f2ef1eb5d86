// What the value runtime needs of the symbolic algebra for values of tags 15 (symbolic
// expression) and 16 (polynomial). The algebra itself (SymExpr, Poly and their operations)
// lives in sym.hpp; until it is there, no value of these tags can be made and every symbolic
// operand is refused.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value.hpp"

namespace quorin {

// True for tags 15 and 16.
inline bool is_symbolic(const PyValue& v) { return v.tag() == PyTag::Sym || v.tag() == PyTag::Poly; }

// The printed text of a symbolic value (its repr and str).
std::string sym_value_text(const PyValue& v);
// Truth of a symbolic value: an expression unless it is the rational 0; a polynomial unless empty.
bool sym_value_truthy(const PyValue& v);
// py_eq when either operand is symbolic (polynomials structurally, expressions through their
// exact forms).
bool sym_values_equal(const PyValue& a, const PyValue& b);
// The numeric value of a symbolic expression; Type "Cannot convert expression to float" with a
// free symbol. A polynomial is no number.
PyExpected<double> sym_value_to_f64(const PyValue& v);
// -v for a symbolic value.
PyResult sym_value_neg(const PyValue& v);

PyError type_error(std::string_view text);
PyError eval_needs_point_error();

}  // namespace quorin
