// The dark and light themes: the toolkit's style for each, kept side by side so that switching
// back and forth never loses one of them.
#pragma once

#include <imgui.h>

#include <cstdint>

namespace kalvor::window {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};

// A colour at p %: every premultiplied channel times p/100, rounded, within 0..255.
Rgba8 colour_at(Rgba8 colour, int percent);
// The toolkit blends straight colours; a premultiplied one is turned back for it.
ImVec4 to_toolkit(Rgba8 premultiplied);

struct ThemeColours {
    Rgba8 panel, panel_faint, card, tile, hover, border, text, text_secondary, text_faint, accent, accent_soft, success,
        error, error_soft;
};
const ThemeColours& theme_colours(bool dark);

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
