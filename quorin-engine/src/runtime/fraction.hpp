// Exact rationals: the payload of Fraction values and the intermediate of exact arithmetic.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/value.hpp"

namespace quorin {

// n/d reduced, sign on the numerator; d must not be zero.
ExactNumber exact_ratio(const BigInt& n, const BigInt& d);
// q ** n exactly; Unsupported "an exact power beyond 100000" for |n| > 100000, ZeroDivision for 0 ** negative.
PyExpected<ExactNumber> exact_pow_int(const ExactNumber& q, std::int64_t n);
inline constexpr std::int64_t kMaxExactPower = 100000;
// The greatest integer not above q.
BigInt exact_floor(const ExactNumber& q);
PyValue fraction_value(ExactNumber q);
// The exact rational of x's shortest text (0.1 gives 1/10); none for inf and NaN.
std::optional<ExactNumber> fraction_from_str(double x);

}  // namespace quorin
