// The JSON solve of the built-in model, for end-to-end tests of its procedures.
#pragma once

#include <string_view>

#include "base/json.hpp"

namespace bayes::solve_json_test {

// The answer JSON of the engine's JSON solve for a request text, parsed.
quorin::JsonValue solve(std::string_view request);

// The value of an output in an answer's "values" ([name, value] pairs), or null when absent.
const quorin::JsonValue* output_of(const quorin::JsonValue& answer, std::string_view name);

}  // namespace bayes::solve_json_test
