// The App's answer to the shell's raw-input hook: while automation drives the window, the
// person's own input is shut out, so that only the script acts on it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kalvor::app {
struct App;
}

namespace kalvor::window {

enum class InputKind {
    Copy,
    Cut,
    Paste,
    Text,
    Key,
    PointerMoved,
    MouseMoved,
    PointerButton,
    PointerGone,
    Zoom,
    InputMethod,
    Touch,
    MouseWheel,
    WindowFocused,
    Screenshot,
};

struct InputEvent {
    InputKind kind = InputKind::Key;
    std::size_t source = 0;  // the shell's own reference to the native event
};

struct Modifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool command = false;
    bool operator==(const Modifiers&) const = default;
};

// One frame's input as the shell collected it, before the toolkit sees it.
struct RawInput {
    std::vector<InputEvent> events;  // in arrival order
    Modifiers modifiers;
    std::vector<std::string> hovered_files;
    std::vector<std::string> dropped_files;
};

// Under automation keeps only the screenshot replies, takes the pointer out of the window,
// releases the modifier keys and forgets hovered and dropped files; otherwise leaves the input.
void filter_raw_input(bool automation_plan, RawInput& input);
void filter_raw_input(const app::App& app, RawInput& input);

}  // namespace kalvor::window
