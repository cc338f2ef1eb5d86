// The request of a capability's structured example: "solve('key', a=1, b='2, 3')" read
// into the JSON request {"key": "key", "inputs": {"a": "1", "b": "2, 3"}}, every value as
// its text. Tests and benchmarks use it to solve every capability of the model.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dispatch.hpp"

namespace bayes {

// The request text, or nothing when the example is not a call of that form.
std::optional<std::string> structured_example_request(std::string_view example);

// Whether the row's procedure is written: a placeholder answers every argument dict
// with the Other error "procedure not written yet".
bool procedure_written(const CapabilityRow& row);

}  // namespace bayes
