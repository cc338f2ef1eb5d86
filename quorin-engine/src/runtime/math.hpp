// The math module of the translated procedures: the one-argument functions by
// name, and the aggregates comb, fsum, prod and hypot as operations of their own.
#pragma once

#include <span>
#include <string_view>

#include "runtime/value.hpp"

namespace quorin {

// math.<name>(x) for the one-argument functions; Unsupported "math.{}" for any other name.
PyResult math_call(std::string_view name, const PyValue& x);

// Exact binomial coefficient, refused beyond the size limits.
PyResult math_comb(const PyValue& n, const PyValue& k);
// Exactly rounded sum of the items as floats.
PyResult math_fsum(const PyValue& iterable);
// Product of the items with the * operator, starting from the int 1.
PyResult math_prod(const PyValue& iterable);
// Euclidean norm of the arguments as floats, accurately scaled.
PyResult math_hypot(std::span<const PyValue> args);

}  // namespace quorin
