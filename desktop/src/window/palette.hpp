// The colours of the two themes, as the pages draw with them.
#pragma once

#include <cstdint>

namespace kalvor::window {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// The colour at `percent` %: each premultiplied channel scaled and rounded to nearest.
Colour scaled(Colour c, float percent);
// Straight channels to premultiplied ones.
Colour premultiplied(Colour c);
// As the toolkit packs a colour (straight alpha), so a premultiplied colour is first turned back.
std::uint32_t packed(Colour premultiplied_colour);

struct Palette {
    bool dark = true;
    Colour background, panel, card, tile, hover, border, text, muted, faint, accent, accent_soft, good, bad, bad_soft;
};

Palette make_palette(bool dark);

// The strong action colour, the same in both themes.
inline constexpr Colour kPrimaryFill{0xe0, 0x2a, 0x6f, 255};

}  // namespace kalvor::window
