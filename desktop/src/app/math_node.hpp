// The math node tree: a typeset formula written as nested JSON arrays, ["tag", arguments...].
#pragma once

#include <optional>
#include <string>

#include "base/json.hpp"

namespace kalvor {

// Checks a whole tree, depth first in argument order; the first fault found, or nothing.
// Every user of a tree runs this before laying it out, and falls back to plain text on a fault.
std::optional<std::string> validate_math_node(const quorin::JsonValue& node);

// Whether a fraction ["f", num, den, third] draws its bar: only a third argument that is a JSON
// number written as the integer 0 ("0", "-0"; not "0.0", "0e0", "\"0\"") hides it.
bool fraction_has_bar(const quorin::JsonValue* third);

}  // namespace kalvor
