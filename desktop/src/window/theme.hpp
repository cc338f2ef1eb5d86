// The dark and light themes of the toolkit's own widgets: one style for each, kept side by side so
// that switching back and forth never loses one of them. The colours are the Palette's.
#pragma once

#include <imgui.h>

#include "window/palette.hpp"

namespace kalvor::window {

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

}  // namespace kalvor::window
