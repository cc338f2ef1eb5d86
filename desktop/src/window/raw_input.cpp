#include "window/raw_input.hpp"

#include <algorithm>

#include "app/app.hpp"

namespace kalvor::window {

void filter_raw_input(bool automation_plan, RawInput& input) {
    if (!automation_plan) return;
    std::erase_if(input.events, [](const InputEvent& e) { return e.kind != InputKind::Screenshot; });
    input.events.push_back({InputKind::PointerGone, 0});
    input.modifiers = {};
    input.hovered_files.clear();
    input.dropped_files.clear();
}

void filter_raw_input(const app::App& app, RawInput& input) { filter_raw_input(app.automation_plan, input); }

}  // namespace kalvor::window
