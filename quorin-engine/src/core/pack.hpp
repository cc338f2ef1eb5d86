// The model pack reader: the JSON document of a model's capabilities read into an Engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "core/engine.hpp"
#include "core/expr.hpp"

namespace quorin {

// Reads a model pack (the model's initialiser passes its built-in text). Stops at the first
// defect and returns its text; both function slots of the result are empty.
Result<Engine> load_pack(std::string_view pack_text);

// One element of the pack's "relations" array.
Result<Relation> relation_reader(const JsonValue& element);

// The string under key, or the empty text when absent or not a string.
std::string pack_text_field(const JsonValue& object, std::string_view key);
// The strings of the array under key, skipping other elements; empty when not an array.
std::vector<std::string> pack_text_list(const JsonValue& object, std::string_view key);
// The expressions of a JSON array; "expected a list" when the value is not an array (null for an absent key).
Result<std::vector<Expr>> pack_expr_list(const JsonValue* value);

}  // namespace quorin
