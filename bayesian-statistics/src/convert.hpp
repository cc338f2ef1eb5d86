// Values between the engine's typed inputs, the runtime's values and JSON.
//
// These stand in for the value runtime's own conversions (typed_input_to_py, py_to_json)
// until those exist; the runner and the dispatch call only these two functions.
#pragma once

#include "engine.hpp"
#include "json.hpp"
#include "py.hpp"

namespace bayes {

// Number: float; Integer: int; Text: str; Boolean: bool; Vector: list of floats; Matrix: list
// of lists of floats; Edges: list of (from, to[, weight]) tuples. Fresh blocks every time.
quorin::PyValue to_py(const quorin::TypedInput& input);

// A result value as JSON: NaN and the infinities (and what has no JSON form) give null,
// -0.0 gives 0.0, a dict's keys are their str() texts (a later equal text replaces the value
// and keeps the first place).
quorin::JsonValue to_json(const quorin::PyValue& v);

}  // namespace bayes
