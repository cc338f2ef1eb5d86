// Exponentials of log ratios whose result may lie beyond the largest double. The
// runtime's exp refuses such a result with an Overflow error; a ratio that large is
// reported as its limit, positive infinity, and a probability built from it keeps its
// exact value instead of ending the procedure as an internal failure.
#pragma once

#include <limits>

#include "kit/v.hpp"
#include "pymath.hpp"

namespace bayes {

inline V positive_infinity() { return V(std::numeric_limits<double>::infinity()); }

// e^x, or positive infinity where e^x exceeds the largest double.
inline V exp_or_infinity(const V& x) {
  PyResult r = quorin::math_call("exp", x.py());
  if (!r.ok() && r.error().kind == quorin::PyErrorKind::Overflow) return positive_infinity();
  return unwrap(std::move(r));
}

// 1 / (1 + e^-x) with the ints 1; where e^-x overflows the quotient is e^x itself to
// the last bit (1 + e^x rounds to 1), a tiny or subnormal number rather than a failure.
inline V logistic(const V& x) {
  V e = exp_or_infinity(-x);
  if (!isfinite(e)) return exp(x);
  return V(1) / (V(1) + e);
}

}  // namespace bayes
