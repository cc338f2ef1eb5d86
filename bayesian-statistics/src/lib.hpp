// The built-in model "bayesian_statistics": its registration with the engine.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "core/engine.hpp"

namespace bayes {

inline constexpr std::string_view kModelId = "bayesian_statistics";

// The model pack, the JSON document the engine builds the model's Engine from.
std::string_view model_pack_json();

// The model document, the JSON document the desktop describes the model's capabilities from.
std::string_view model_document_json();

// The model's Engine, built from the model pack on first use with the model's compute and
// figures functions installed; shared and read-only until the process ends. A pack that does
// not read raises the internal fault "the bundled model data is valid: ..." on the calling
// thread, and the next call tries again.
const quorin::Engine& model_engine();

// How many times model_engine has built the Engine in this process (1 once it is ready).
int model_engine_builds();

// The initialiser behind model_engine, for any pack text.
std::unique_ptr<quorin::Engine> init_engine_from(std::string_view pack_text);

// How the desktop knows a built-in model.
struct ModelDescriptor {
    std::string_view id;
    const quorin::Engine& (*engine)();
    std::string_view document;  // the model document (JSON) for the pages
};

// The program's built-in models: this one.
std::span<const ModelDescriptor> builtin_models();

}  // namespace bayes
