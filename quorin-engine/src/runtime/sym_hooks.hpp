// What the value runtime needs of the symbolic algebra for values of tags 15 (symbolic
// expression) and 16 (polynomial). The algebra lives above the runtime (symbolic/), so the
// runtime reaches it through this table of functions, which the algebra installs
// (install_symbolic) before it makes its first value. Until then the defaults refuse every
// symbolic operand, as for a value that has no symbolic form.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/value.hpp"

namespace quorin {

// True for tags 15 and 16.
inline bool is_symbolic(const PyValue& v) { return v.tag() == PyTag::Sym || v.tag() == PyTag::Poly; }

struct SymHooks {
    // The printed text (repr and str).
    std::string (*text)(const PyValue& v);
    // An expression unless it is the rational 0; a polynomial unless it is zero.
    bool (*truthy)(const PyValue& v);
    // py_eq when either operand is symbolic and neither an mpf.
    bool (*equal)(const PyValue& a, const PyValue& b);
    // The numeric value; Type "Cannot convert expression to float" without one.
    PyExpected<double> (*to_f64)(const PyValue& v);
    PyResult (*neg)(const PyValue& v);
    // "+", "-", "*", "/" or "**" with a symbolic operand on either side.
    PyResult (*binop)(const PyValue& a, const PyValue& b, std::string_view op);
    // A method called on a symbolic value.
    PyResult (*method)(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);
    // The exact rational of a symbolic expression that is one.
    std::optional<ExactNumber> (*exact_rational)(const PyValue& v);
};

// Installs the table (kept by address: it must live as long as the process); nullptr restores
// the defaults.
void install_sym_hooks(const SymHooks* hooks);
const SymHooks& sym_hooks();

inline std::string sym_value_text(const PyValue& v) { return sym_hooks().text(v); }
inline bool sym_value_truthy(const PyValue& v) { return sym_hooks().truthy(v); }
inline bool sym_values_equal(const PyValue& a, const PyValue& b) { return sym_hooks().equal(a, b); }
inline PyExpected<double> sym_value_to_f64(const PyValue& v) { return sym_hooks().to_f64(v); }
inline PyResult sym_value_neg(const PyValue& v) { return sym_hooks().neg(v); }
inline PyResult sym_value_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
    return sym_hooks().method(receiver, name, args);
}
inline std::optional<ExactNumber> sym_value_rational(const PyValue& v) { return sym_hooks().exact_rational(v); }

}  // namespace quorin
