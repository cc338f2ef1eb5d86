// How far a procedure's second result lies from its first: the residual of the runner's check.
#pragma once

#include "runtime/value.hpp"

namespace bayes {

// A float: numbers by their relative difference |a - b| / max(1e-15, |a|, |b|), dicts (same
// keys in the same order) and lists or tuples (same length, interchangeable) by their largest
// member, None and str by agreement (0.0 or 1.0); any other mismatch, a value that is not a
// number, and a number that is not finite unless both are the same infinity give 1.0.
// Errors: Overflow for an integer beyond the doubles, and the thread's "work limit", which
// the measure spends from as the runtime's operators do (one unit each for the subtraction
// and the division of two numbers, one per comparison inside a maximum).
quorin::PyResult result_discrepancy(const quorin::PyValue& a, const quorin::PyValue& b);

}  // namespace bayes
