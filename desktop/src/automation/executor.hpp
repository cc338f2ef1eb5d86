// Performs the actions that change what the window shows, for the window's own widgets and for
// automation alike. Runs on the window thread only.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "app/app.hpp"
#include "app/shell.hpp"
#include "automation/action.hpp"
#include "base/json.hpp"

namespace kalvor {

struct ActionSuccess {
    std::optional<quorin::JsonValue> value;  // none stands for null
};
struct ActionFailure {
    std::string message;
};
// The action is the runner's own (waits, screenshots, recording ...): nothing was done.
struct ActionNotMine {};

using ActionResult = std::variant<ActionSuccess, ActionFailure, ActionNotMine>;

ActionResult execute_action(app::App& app, app::Shell& shell, const Action& action);

// Model and capability names as a person may write them, folded for comparison.
std::string fold_name(std::string_view text);

}  // namespace kalvor
