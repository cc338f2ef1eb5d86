// The parts of one frame, drawn in order by the frame update.
#pragma once

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "app/shell.hpp"
#include "automation/action.hpp"
#include "window/palette.hpp"
#include "window/widgets.hpp"

namespace kalvor::window {

using ActionQueue = std::vector<Action>;

struct Frame {
    app::App& app;
    app::Shell& shell;
    Palette palette;
    ActionQueue actions;  // queued by the widgets, performed after drawing
    app::Rect screen;

    void region(std::string id, const app::Rect& r, const app::Rect& clip) {
        app.screen.register_region(std::move(id), r, clip.intersect(screen));
    }
    void region(std::string id, const app::Rect& r) { region(std::move(id), r, screen); }
};

// Key indices of the letters that the window's shortcuts use, as the shell's input layer numbers
// keys (USB HID usage ids, which SDL's scancodes follow).
inline constexpr int kKeyK = 14;
inline constexpr int kKeyL = 15;

// Whether the key was pressed in this frame; a pressed key is taken, so no widget sees it.
bool take_key(int key_index);
bool key_pressed(int key_index);
int key_index(ImGuiKey key);

void top_bar(Frame& f, bool navigation_shown);
void navigation_panel(Frame& f, app::Rect area);
// The ask box's keys, before the bar is drawn; true when Enter asks.
bool ask_box_keys(Frame& f);
// Returns the bar's height; sets `ask` when the button was clicked.
float ask_bar_height(const Frame& f, bool compact);
void ask_bar(Frame& f, app::Rect area, bool compact, bool& ask);
void central_panel(Frame& f, app::Rect area);
void figures_card(Frame& f, app::CapabilityPage& page, const app::Rect& r);
// Draws the enlarged figure's window while the App names one of the page's figures.
void enlarged_window(Frame& f);
// A window that covers the screen behind a modal window: dims it, takes every pointer event and
// reports a primary click on itself.
bool modal_backdrop(const char* id, const app::Rect& screen, Colour dim);
void model_page(Frame& f, std::string_view model, app::Rect rect);
// Returns true when the window asks to close.
bool about_contents(Frame& f);

// The scroll offset a pending request sets for this area, taking the request.
void apply_scroll_request(app::App& app, std::string_view area);
void record_scroll(app::App& app, std::string_view area);

}  // namespace kalvor::window
