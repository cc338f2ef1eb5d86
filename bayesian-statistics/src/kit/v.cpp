// The façade's operations: each forwards to the value runtime and throws its error.
#include "kit/v.hpp"

#include <cmath>
#include <cstdio>

#include "runtime/builtins.hpp"
#include "runtime/math.hpp"
#include "runtime/math_f64.hpp"
#include "runtime/methods.hpp"

namespace bayes {

using quorin::PyTag;

void raise(PyError error) { throw PyFail{std::move(error)}; }
void raise_value(std::string message) { raise(PyError::value(std::move(message))); }

void detail::raise_work_limit() { raise(quorin::work_limit_error()); }

namespace {

// The counterpart of unwrap for runtime results that are not a PyValue, such as item vectors,
// integers and doubles: the value is moved out, or the error is thrown as PyFail.
template <class T>
T unwrap_expected(quorin::PyExpected<T> r) {
    if (!r.ok()) raise(std::move(r).error());
    return std::move(r).value();
}

}  // namespace

V V::boolean(bool b) { return V(quorin::py_bool(b)); }
V V::str(std::string_view text) { return V(quorin::py_str_from(text)); }

V V::list(std::vector<V> items) {
    std::vector<PyValue> raw;
    raw.reserve(items.size());
    // Moving the item selects the rvalue overload of py(), which hands over the PyValue instead of
    // a const reference to it. The vector was taken by value, so the caller's own copy is
    // untouched.
    for (V& item : items) raw.push_back(std::move(item).py());
    return V(quorin::new_list(std::move(raw)));
}

V V::tuple(std::vector<V> items) {
    std::vector<PyValue> raw;
    raw.reserve(items.size());
    for (V& item : items) raw.push_back(std::move(item).py());
    return V(quorin::new_tuple(std::move(raw)));
}

V V::dict(std::vector<std::pair<std::string_view, V>> pairs) {
    std::vector<std::pair<PyValue, PyValue>> raw;
    raw.reserve(pairs.size());
    for (auto& [key, value] : pairs) raw.emplace_back(quorin::py_str_from(key), std::move(value).py());
    return V(quorin::new_dict(std::move(raw)));
}

V V::dict_from(std::vector<std::pair<V, V>> pairs) {
    std::vector<std::pair<PyValue, PyValue>> raw;
    raw.reserve(pairs.size());
    for (auto& [key, value] : pairs) raw.emplace_back(std::move(key).py(), std::move(value).py());
    return V(quorin::new_dict(std::move(raw)));
}

std::vector<V> V::items() const {
    std::vector<PyValue> raw = unwrap_expected(quorin::collect_items(v_));
    // The move iterators build each V through its PyValue&& constructor, so the collected values
    // are not copied a second time.
    return std::vector<V>(std::make_move_iterator(raw.begin()), std::make_move_iterator(raw.end()));
}

std::vector<std::pair<V, V>> V::dict_items() const {
    std::vector<std::pair<V, V>> out;
    // The kind is checked before dict() is called on the value; anything that is not a dict ends
    // here as a type error.
    if (!is_dict()) raise(PyError::type("object has no method 'items'"));
    quorin::PyDict& d = v_.dict();
    // The read access lives until the function returns, so it covers both the size and the loop.
    // The pairs are copied into out, and the caller needs no access of its own to use them.
    quorin::SharedAccess read(d.access);
    out.reserve(d.pairs.size());
    for (const auto& [key, value] : d.pairs) out.emplace_back(V(key), V(value));
    return out;
}

V V::operator[](const V& key) const { return unwrap(quorin::py_getitem(v_, key.v_)); }

V V::get(std::string_view key, V fallback) const {
    PyValue args[2] = {quorin::py_str_from(key), std::move(fallback).py()};
    return unwrap(quorin::call_method(v_, "get", args));
}

long long V::as_i64() const { return unwrap_expected(quorin::py_as_i64(v_)); }

V negate_slow(const V& a) { return unwrap(quorin::py_neg(a.py())); }
V pow(const V& a, const V& b) { return unwrap(quorin::py_pow(a.py(), b.py())); }

// py_eq yields a plain bool and not a result that can fail, so there is nothing to unwrap.
bool equal_slow(const V& a, const V& b) { return quorin::py_eq(a.py(), b.py()); }

V math(const char* name, const V& x) { return unwrap(quorin::math_call(name, x.py())); }

namespace {

// A float argument goes straight to the math module's kernel for the name, resolved
// once; any other argument takes the whole math_call path (big ints, bools, refusals).
V math_kernel(const char* name, quorin::MathF64Fn kernel, const V& x) {
    // A name without a kernel also takes the general path, so the pointer is never called when
    // null.
    if (!x.is_float() || !kernel) return math(name, x);
    quorin::MathF64 r = kernel(x.float_value());
    switch (r.status) {
        case quorin::MathStatus::Ok: return V(r.value);
        // raise does not return, so this case cannot run on into the next one. Overflow leaves the
        // switch and reaches the raise below it, which also closes the function for the compiler.
        case quorin::MathStatus::Domain: raise(PyError::value("math domain error"));
        case quorin::MathStatus::Overflow: break;
    }
    raise(PyError::overflow());
}

// The macro's argument serves both as the C++ function name and, through #fn, as the name looked
// up in the math module, so the two must be spelled alike. The static is initialised at the first
// call, once even when several threads arrive together.
#define BAYES_MATH_FUNCTION(fn)                                                 \
    V fn(const V& x) {                                                          \
        static const quorin::MathF64Fn kernel = quorin::math_f64_function(#fn); \
        return math_kernel(#fn, kernel, x);                                     \
    }

}  // namespace

// Expanded after the unnamed namespace has closed, so that these functions have external linkage
// and match their declarations in v.hpp.
BAYES_MATH_FUNCTION(lgamma)
BAYES_MATH_FUNCTION(log)
BAYES_MATH_FUNCTION(log1p)
BAYES_MATH_FUNCTION(exp)
BAYES_MATH_FUNCTION(sqrt)
BAYES_MATH_FUNCTION(erfc)

#undef BAYES_MATH_FUNCTION

bool isfinite_slow(const V& x) { return unwrap(quorin::math_call("isfinite", x.py())).py().bool_value(); }

V abs_slow(const V& x) { return unwrap(quorin::builtin_abs(x.py())); }
// Whatever comes back is a float, so callers may read float_value() directly; a float argument
// skips the runtime call.
V to_float(const V& x) { return x.is_float() ? x : unwrap(quorin::builtin_float(x.py())); }
V to_int(const V& x) { return unwrap(quorin::builtin_int(x.py())); }

V vmax(const V& a, const V& b) {
    PyValue args[2] = {a.py(), b.py()};
    return unwrap(quorin::builtin_min_max(args, true));
}

// Passes a span of one argument, the list itself, where the overload above passes two values to
// compare. log_sum_exp relies on the error for an empty list when no weight is positive.
V vmax(const V& iterable) { return unwrap(quorin::builtin_min_max({&iterable.py(), 1}, true)); }

V len(const V& x) { return unwrap(quorin::builtin_len(x.py())); }

V fsum(const std::vector<V>& items) {
    std::vector<PyValue> raw;
    raw.reserve(items.size());
    for (const V& item : items) raw.push_back(item.py());
    // Wrapping the new list in a V selects the overload below, so both forms end in the same
    // runtime sum.
    return fsum(V(quorin::new_list(std::move(raw))));
}

V fsum(const V& iterable) { return unwrap(quorin::math_fsum(iterable.py())); }

std::string format(const V& x, std::string_view spec) {
    if (spec.empty()) return quorin::py_str(x.py());
    if (spec == "r") return quorin::py_repr(x.py());
    // The general formats the kit uses on floats (".12g", ".6g"); glibc's printf gives
    // Python's text for them.
    double d = unwrap_expected(quorin::py_as_f64(x.py()));
    // The spec becomes part of the printf format, ".12g" turning into "%.12g", so it has to
    // describe exactly one conversion of a double. With it 1/3 prints as 0.333333333333.
    std::string fmt = "%" + std::string(spec);
    char text[64];
    // snprintf bounds the text by the buffer: at most 63 characters and the terminator are
    // written, and anything longer is cut.
    std::snprintf(text, sizeof text, fmt.c_str(), d);
    return text;
}

}  // namespace bayes
