// Raw input values as question reading writes them into JSON.
#pragma once

#include "base/json.hpp"
#include "core/input.hpp"

namespace quorin {

// Int as its decimal text, Float as the shortest round-trip text (null when not finite),
// Text as a string, a JSON value copied.
JsonValue input_value_to_json(const InputValue& value);

}  // namespace quorin
