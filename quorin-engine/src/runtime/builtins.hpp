// The Python builtins of the translated procedures: calls, subscription, len,
// is, abs, int, float, min, max, sorted, zip and +=. Each is called directly
// with its arguments already evaluated; there is no lookup by name.
#pragma once

#include <span>

#include "runtime/value.hpp"

namespace quorin {

// f(a, b, ...): Type "object is not callable" for anything but a function.
PyResult py_call(const PyValue& callee, std::span<const PyValue> args);
// obj[key] for str, list, tuple, dict and re.Match.
PyResult py_getitem(const PyValue& obj, const PyValue& key);
PyResult builtin_len(const PyValue& x);
// Python's `is` as this runtime defines identity (small ints cached, shared kinds by block).
bool py_is(const PyValue& a, const PyValue& b);
PyResult builtin_abs(const PyValue& x);
PyResult builtin_int(const PyValue& x);
PyResult builtin_float(const PyValue& x);
// min(...) / max(...): one iterable, or two or more values.
PyResult builtin_min_max(std::span<const PyValue> args, bool is_max);
PyResult max_with_key(const PyValue& iterable, const PyValue& key_fn);
PyResult builtin_sorted(const PyValue& iterable, bool reverse);
PyResult builtin_zip(std::span<const PyValue> args);
// x += y: a list grows in place by a list or tuple; everything else is x + y.
PyResult py_iadd(const PyValue& target, const PyValue& other);

// The exact integer value of a finite integral double, as an int or big int.
PyValue float_to_int(double t);

}  // namespace quorin
