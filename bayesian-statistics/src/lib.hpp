// The built-in model "bayesian_statistics": its identity and its built-in documents.
#pragma once

#include <string_view>

namespace bayes {

inline constexpr std::string_view kModelId = "bayesian_statistics";

// The model pack, the JSON document the engine builds the model's Engine from.
std::string_view model_pack_json();

}  // namespace bayes
