#include "window/raw_input.hpp"

#include <algorithm>
#include <optional>

#include "app/app.hpp"

namespace kalvor::window {

std::size_t events_for_one_frame(std::span<const QueuedInput> queue) {
    using Kind = QueuedInput::Kind;
    std::vector<int> changed;  // keys that went down or up in this frame
    int presses = 0;           // keys other than modifiers, and pointer buttons, pressed in this frame
    int pressed_key = -1;      // the key of the first press
    const QueuedInput* last_key = nullptr;
    bool text = false;
    bool clicked = false;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const QueuedInput& e = queue[i];
        switch (e.kind) {
            case Kind::Key:
                last_key = &e;
                if (e.repeat && e.modifier) break;
                // The display library reports a release and a press of one key within 2 ms as a
                // repeat and drops the release: the repeat begins a frame of its own, where the
                // toolkit sees it as a new press (see `pressed_again`).
                if (e.repeat && i > 0) return i;
                if (std::find(changed.begin(), changed.end(), e.key) != changed.end()) return i;
                if (e.modifier) {
                    if (presses > 0 || text) return i;
                } else if (e.down) {
                    if (clicked) return i;
                    if (presses++ == 0) pressed_key = e.key;
                }
                changed.push_back(e.key);
                break;
            case Kind::Text: {
                // The text of the one key pressed comes with it, also while the key repeats.
                const bool own = presses == 1 && last_key && last_key->down && last_key->key == pressed_key;
                if (presses > 0 && !own) return i;
                text = true;
                break;
            }
            case Kind::Button:
                if (!e.down) break;
                if (presses > 0 || text) return i;
                clicked = true;
                if (presses++ == 0) pressed_key = -1;
                break;
            case Kind::Other: break;
        }
    }
    return queue.size();
}

std::optional<int> pressed_again(std::span<const QueuedInput> frame) {
    if (frame.empty()) return std::nullopt;
    const QueuedInput& e = frame.front();
    if (e.kind != QueuedInput::Kind::Key || !e.repeat || e.modifier || !e.down) return std::nullopt;
    return e.key;
}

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
