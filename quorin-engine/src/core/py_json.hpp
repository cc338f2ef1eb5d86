// The two conversions at the border between the engine and the model's procedures: coerced
// inputs into values, and result values into JSON.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/engine.hpp"
#include "runtime/value.hpp"

namespace quorin {

// Never fails: what JSON cannot carry (NaN, infinities, functions, patterns, big ints beyond
// 4300 digits) becomes null.
JsonValue py_to_json(const PyValue& v);
std::vector<JsonValue> py_list_to_json(std::span<const PyValue> items);

PyValue typed_input_to_py(const TypedInput& input);

// The shortest decimal text that reads back as the same finite double, in the JSON form
// 1.0, 0.25, 1e-7, 1.5e300; "-0.0" for negative zero.
std::string json_f64_text(double x);
// A JSON number for a finite double, null otherwise.
JsonValue json_f64(double x);

}  // namespace quorin
