// The App's answer to the shell's raw-input hook: while automation drives the window, the
// person's own input is shut out, so that only the script acts on it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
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

// One event of the native queue as the frame's split sees it.
struct QueuedInput {
    enum class Kind { Key, Text, Button, Other };
    Kind kind = Kind::Other;
    int key = 0;            // Key: the key's code
    bool down = false;      // Key, Button: pressed (true) or released
    bool modifier = false;  // Key: Shift, Ctrl, Alt or the command key
    bool repeat = false;    // Key: the repeat of a key held down

    static QueuedInput press(int key) { return {Kind::Key, key, true}; }
    static QueuedInput release(int key) { return {Kind::Key, key, false}; }
    static QueuedInput text() { return {Kind::Text}; }
};

// How many events from the front of the queue one frame takes; the rest wait for the next frame.
// The toolkit sees a key only as its state at the start of a frame, and within a frame it applies
// typed text before key presses and every key with the modifiers held at the end: a key pressed
// and released within one frame would be lost, and text, keys, modifiers and clicks that follow
// each other within one frame could act in another order. So a frame ends before a key changes a
// second time (its release is seen in the next frame), before text that follows another key's
// press, before a modifier changes after a press or text, and between a click and keys. However
// slow a frame, every key is seen, in order. A repeat of a key other than a modifier begins a frame
// of its own: the display library gives a release and a press within 2 ms as one repeat, so a
// repeat may stand for a key pressed again. The first event is always taken.
std::size_t events_for_one_frame(std::span<const QueuedInput> queue);

// The key of the repeat that begins a frame's events (a key other than a modifier), which the
// toolkit must see as pressed anew in that frame, although it never saw the key go up.
std::optional<int> pressed_again(std::span<const QueuedInput> frame);

// Under automation keeps only the screenshot replies, takes the pointer out of the window,
// releases the modifier keys and forgets hovered and dropped files; otherwise leaves the input.
void filter_raw_input(bool automation_plan, RawInput& input);
void filter_raw_input(const app::App& app, RawInput& input);

}  // namespace kalvor::window
