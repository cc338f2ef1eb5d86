// A thin façade over the value runtime for procedure bodies.
//
// Procedures are written statement by statement over `PyValue`: every + - * / < <=
// must go through the runtime so that the per-thread work budget is spent exactly as
// the runtime defines. `V` wraps one value and forwards its operators to the runtime;
// a runtime error is thrown as `PyFail` and caught at the entry's boundary by
// `guarded`, so that a body reads like the arithmetic it computes and the first error
// met is still the one returned. Nothing outside a procedure body may let `PyFail`
// escape.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value.hpp"

namespace bayes {

using quorin::PyError;
using quorin::PyResult;
using quorin::PyValue;

// The one exception type of the façade: a runtime error on its way to the entry.
struct PyFail {
    PyError error;
};

[[noreturn]] void raise(PyError error);
// A Value error: the user's invalid input, shown with exactly this message.
[[noreturn]] void raise_value(std::string message);

class V {
public:
    V() = default;  // None
    V(const PyValue& v) : v_(v) {}
    V(PyValue&& v) : v_(std::move(v)) {}
    V(double f) : v_(PyValue::from_f64(f)) {}
    V(int i) : v_(PyValue::from_i64(i)) {}
    V(long i) : v_(PyValue::from_i64(i)) {}
    V(long long i) : v_(PyValue::from_i64(i)) {}
    V(bool) = delete;  // a bool is never meant where a number is; use V::boolean

    static V none() { return V(); }
    static V boolean(bool b);
    static V str(std::string_view text);
    static V list(std::vector<V> items);
    static V tuple(std::vector<V> items);
    // A dict keeping the pairs in the given order (keys are str).
    static V dict(std::vector<std::pair<std::string_view, V>> pairs);
    static V dict_from(std::vector<std::pair<V, V>> pairs);

    const PyValue& py() const& { return v_; }
    PyValue py() && { return std::move(v_); }

    bool is_none() const { return v_.is_none(); }
    bool is_bool() const { return v_.is(quorin::PyTag::Bool); }
    bool is_int() const { return v_.is(quorin::PyTag::Int); }  // 64-bit int (not bool)
    bool is_bigint() const { return v_.is(quorin::PyTag::BigInt); }
    bool is_float() const { return v_.is_float(); }
    bool is_number() const { return is_int() || is_bigint() || is_float(); }  // never a bool
    bool is_list() const { return v_.is(quorin::PyTag::List); }
    bool is_tuple() const { return v_.is(quorin::PyTag::Tuple); }
    bool is_dict() const { return v_.is(quorin::PyTag::Dict); }
    bool truthy() const { return quorin::py_truthy(v_); }

    // Items of a list or tuple (the runtime's `collect_items`).
    std::vector<V> items() const;
    // The (key, value) pairs of a dict in insertion order (the dict method "items").
    std::vector<std::pair<V, V>> dict_items() const;
    // The double of a float value.
    double float_value() const { return v_.float_value(); }
    // Item access (`py_getitem`): a dict by key, a list or tuple by int index.
    V operator[](const V& key) const;
    V operator[](std::string_view key) const { return (*this)[V::str(key)]; }
    V operator[](const char* key) const { return (*this)[V::str(key)]; }
    // The dict method "get": the stored value, or `fallback` when the key is absent.
    V get(std::string_view key, V fallback) const;
    // The 64-bit integer of an int (`py_as_i64`).
    long long as_i64() const;

private:
    PyValue v_;
};

[[gnu::always_inline]] inline V unwrap(PyResult r) {
    if (!r.ok()) [[unlikely]]
        raise(std::move(r).error());
    return V(std::move(r).value());
}

// Two floats take the runtime's own fast path inline: one unit through
// `spend_work_unit`, then the IEEE operation, exactly what py_add and the others do for
// them. Every other pair of kinds goes through the runtime's operator.
namespace detail {
[[noreturn]] void raise_work_limit();
[[gnu::always_inline]] inline bool both_float(const V& a, const V& b) { return a.py().is_float() && b.py().is_float(); }
[[gnu::always_inline]] inline void spend() {
    if (!quorin::spend_work_unit()) [[unlikely]]
        raise_work_limit();
}
}  // namespace detail

[[gnu::always_inline]] inline V operator+(const V& a, const V& b) {
    if (detail::both_float(a, b)) {
        detail::spend();
        return V(a.float_value() + b.float_value());
    }
    return unwrap(quorin::py_add(a.py(), b.py()));
}
[[gnu::always_inline]] inline V operator-(const V& a, const V& b) {
    if (detail::both_float(a, b)) {
        detail::spend();
        return V(a.float_value() - b.float_value());
    }
    return unwrap(quorin::py_sub(a.py(), b.py()));
}
[[gnu::always_inline]] inline V operator*(const V& a, const V& b) {
    if (detail::both_float(a, b)) {
        detail::spend();
        return V(a.float_value() * b.float_value());
    }
    return unwrap(quorin::py_mul(a.py(), b.py()));
}
[[gnu::always_inline]] inline V operator/(const V& a, const V& b) {
    if (detail::both_float(a, b) && b.float_value() != 0.0) {
        detail::spend();
        return V(a.float_value() / b.float_value());
    }
    return unwrap(quorin::py_truediv(a.py(), b.py()));
}
V negate_slow(const V& a);
// py_neg: spends nothing; a float's negation inline.
[[gnu::always_inline]] inline V operator-(const V& a) { return a.is_float() ? V(-a.float_value()) : negate_slow(a); }
V pow(const V& a, const V& b);

// Budgeted comparisons; a > b is b < a and a >= b is b <= a, as the runtime counts them.
[[gnu::always_inline]] inline bool operator<(const V& a, const V& b) {
    if (detail::both_float(a, b)) {
        detail::spend();
        return a.float_value() < b.float_value();
    }
    return unwrap(quorin::py_lt(a.py(), b.py())).py().bool_value();
}
[[gnu::always_inline]] inline bool operator<=(const V& a, const V& b) {
    if (detail::both_float(a, b)) {
        detail::spend();
        return a.float_value() <= b.float_value();
    }
    return unwrap(quorin::py_le(a.py(), b.py())).py().bool_value();
}
inline bool operator>(const V& a, const V& b) { return b < a; }
inline bool operator>=(const V& a, const V& b) { return b <= a; }
// py_eq: never fails, spends nothing.
bool equal_slow(const V& a, const V& b);
[[gnu::always_inline]] inline bool operator==(const V& a, const V& b) {
    return detail::both_float(a, b) ? a.float_value() == b.float_value() : equal_slow(a, b);
}
inline bool operator!=(const V& a, const V& b) { return !(a == b); }

// Math functions by name, with the runtime's domain errors.
V math(const char* name, const V& x);
V lgamma(const V& x);
V log(const V& x);
V log1p(const V& x);
V exp(const V& x);
V sqrt(const V& x);
V erfc(const V& x);
bool isfinite_slow(const V& x);
inline bool isfinite(const V& x) { return x.is_float() ? __builtin_isfinite(x.float_value()) : isfinite_slow(x); }

V abs_slow(const V& x);
inline V abs(const V& x) {  // builtin abs
    return x.is_float() ? V(__builtin_fabs(x.float_value())) : abs_slow(x);
}
V to_float(const V& x);               // builtin float
V to_int(const V& x);                 // builtin int
V vmax(const V& a, const V& b);       // builtin max of two values (one comparison)
V vmax(const V& iterable);            // builtin max of the items of a list
V len(const V& x);                    // builtin len, an int
V fsum(const std::vector<V>& items);  // math.fsum: correctly rounded exact sum
V fsum(const V& iterable);
// py_format: the text of a value under a format specification ("" for a str's own text).
std::string format(const V& x, std::string_view spec);

// Runs a body and turns a thrown `PyFail` back into a failed `PyResult`.
template <class F>
PyResult guarded(F&& body) {
    try {
        return PyResult(std::forward<F>(body)().py());
    } catch (PyFail& fail) {
        return PyResult(std::move(fail.error));
    }
}

}  // namespace bayes
