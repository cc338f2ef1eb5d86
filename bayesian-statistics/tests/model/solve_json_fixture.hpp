// The JSON solve of the built-in model, for end-to-end tests of its procedures.
#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include "base/json.hpp"

namespace bayes::solve_json_test {

// The answer JSON of the engine's JSON solve for a request text, parsed.
quorin::JsonValue solve(std::string_view request);

// The value of an output in an answer's "values" ([name, value] pairs), or null when absent.
const quorin::JsonValue* output_of(const quorin::JsonValue& answer, std::string_view name);

// A number within 1e-9 of a reference, relative; below the normal range, where a double keeps
// fewer digits, within 1e-300 absolute.
testing::AssertionResult near_reference(const quorin::JsonValue* value, double expected);

}  // namespace bayes::solve_json_test
