/*
 * Keeps one process-wide pointer to a table of functions and sends work on symbolic values through
 * it. The pointer starts at a constant default table, so a lookup before any install still finds
 * callable functions. Each lookup loads the pointer again, so an install takes effect from the
 * next call.
 */
#include "runtime/sym_hooks.hpp"

#include <atomic>
#include <string>

namespace quorin {

namespace {

// No symbolic value can exist before the algebra installs its table: these answer as for a
// value that has no symbolic form.
std::string default_text(const PyValue& v) { return v.tag() == PyTag::Poly ? "Poly()" : "<symbolic>"; }
bool default_truthy(const PyValue&) { return true; }
bool default_equal(const PyValue&, const PyValue&) { return false; }
PyExpected<double> default_to_f64(const PyValue& v) {
    if (v.tag() == PyTag::Poly) return PyError::type("a number is required");
    return PyError::type("Cannot convert expression to float");
}
PyResult default_neg(const PyValue&) { return unsupported_operand("unary -"); }
PyResult default_binop(const PyValue&, const PyValue&, std::string_view op) { return unsupported_operand(op); }
PyResult default_method(const PyValue& receiver, std::string_view name, std::span<const PyValue>) {
    const char* family = receiver.tag() == PyTag::Poly ? "polynomial method ." : "expression method .";
    return PyError::unsupported(family + std::string(name));
}
std::optional<ExactNumber> default_exact_rational(const PyValue&) { return std::nullopt; }

// The initialisers are positional, so their order must follow the fields of SymHooks.
constexpr SymHooks kDefaultHooks{default_text, default_truthy, default_equal,  default_to_f64,
                                 default_neg,  default_binop,  default_method, default_exact_rational};

std::atomic<const SymHooks*> g_hooks{&kDefaultHooks};

}  // namespace

void install_sym_hooks(const SymHooks* hooks) {
    // This release store pairs with the acquire load in sym_hooks(): a thread that sees the new
    // pointer also sees the table contents written before it.
    g_hooks.store(hooks ? hooks : &kDefaultHooks, std::memory_order_release);
}

const SymHooks& sym_hooks() { return *g_hooks.load(std::memory_order_acquire); }

// An empty result means neither operand is symbolic and the caller goes on with its own rules; a
// failed operation is a filled optional holding an error.
std::optional<PyResult> sym_binop(const PyValue& a, const PyValue& b, std::string_view op) {
    if (!is_symbolic(a) && !is_symbolic(b)) return std::nullopt;
    return sym_hooks().binop(a, b, op);
}

}  // namespace quorin
