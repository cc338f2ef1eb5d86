/*
 * Turns a raw input value into JSON by its kind; a kind other than text, integer or float hands
 * over its own JSON.
 */
#include "ask/inputs.hpp"

#include "ask/lists.hpp"

namespace quorin {

JsonValue input_value_to_json(const InputValue& value) {
    switch (value.kind()) {
        case InputKind::Text: return JsonValue::string(value.text_value());
        case InputKind::Int: return JsonValue::number(value.int_value());
        case InputKind::Float: return json_number_from_double(value.float_value());
        default: return value.json();
    }
}

}  // namespace quorin
