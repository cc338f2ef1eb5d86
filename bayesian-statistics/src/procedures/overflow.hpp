// Exponentials of log ratios whose result may lie beyond the largest double. The
// runtime's exp refuses such a result with an Overflow error; a ratio that large is
// reported as its limit, positive infinity, and a probability built from it keeps its
// exact value instead of ending the procedure as an internal failure.
#pragma once

#include <limits>
#include <utility>

#include "kit/v.hpp"
#include "procedures/entry.hpp"
#include "runtime/math.hpp"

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

using kit::kOutOfRangeMessage;

// Once an entry's checks have passed, the only runtime errors its arithmetic can meet
// come from the limits of floating point: a square or exponential beyond the largest
// double (Overflow), a divisor that underflowed to zero (ZeroDivision), or an incomplete
// beta whose continued fraction does not settle for enormous parameters. Those are the
// user's extreme input, refused with this reason, not a defect of the engine; any other
// error gives null.
inline const char* out_of_range_message(const PyError& e) {
    if (e.kind == quorin::PyErrorKind::Overflow || e.kind == quorin::PyErrorKind::ZeroDivision)
        return kOutOfRangeMessage;
    if (e.kind == quorin::PyErrorKind::Other && e.message == "ArithmeticError")
        return "the inputs are too extreme to compute with: the incomplete beta function does not "
               "converge for them";
    return nullptr;
}

// Runs an entry, refusing those errors with their reason; every other error passes unchanged.
template <class Body>
PyResult run_entry_in_range(Body&& body) {
    return run_entry([&] {
        try {
            return std::forward<Body>(body)();
        } catch (PyFail& fail) {
            if (const char* message = out_of_range_message(fail.error)) raise_value(message);
            throw;
        }
    });
}

}  // namespace bayes
