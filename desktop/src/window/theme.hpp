// The dark and light themes of the toolkit's own widgets: one style for each, kept side by side so
// that switching back and forth never loses one of them. The colours are the Palette's.
#pragma once

#include <imgui.h>

#include "window/palette.hpp"

namespace kalvor::window {

// The app's measures of the toolkit's widgets.
inline constexpr float kMinWidgetHeight = 30;  // least height of an interactive widget
inline constexpr float kButtonPaddingX = 12;   // inner space of buttons, left and right
inline constexpr float kButtonPaddingY = 6;    // and above and below their text
inline constexpr float kDropdownMaxHeight = 320;
// The navigation panel's slide, while no automation drives the window.
inline constexpr float kAnimationSeconds = 1.0f / 12;

// A palette colour (premultiplied) as the toolkit takes it: straight alpha.
ImVec4 to_toolkit(Colour premultiplied_colour);

struct ThemeStyles {
    ImGuiStyle dark;
    ImGuiStyle light;
    bool dark_in_use = true;
};

// Replaces the visuals of the chosen theme's style (the other is left as it was) and puts the
// app's sizes and spacing on both.
void apply_theme(ThemeStyles& styles, bool dark);

// The same on the current toolkit context, whose style becomes the chosen one.
void apply_theme(bool dark);

// How long the window's own animations take, in seconds, in either theme.
float animation_time();
// While automation drives the window: no blinking text cursor, and animations and scrolling that
// take no time (this toolkit never animates scrolling), so that pictures depend only on what the
// window shows. A theme installed later keeps these.
void reset_context_state();
// The interactive window's settings again.
void restore_context_state();

}  // namespace kalvor::window
