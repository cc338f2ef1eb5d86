/*
 * Builds the dark and light colour sets and converts between straight colours and ones multiplied
 * by their alpha. make_palette gives straight, opaque colours, scaled turns one into a dimmed
 * premultiplied colour, and packed divides the alpha out again for the toolkit.
 */
#include "window/palette.hpp"

#include <algorithm>
#include <cmath>

namespace kalvor::window {

namespace {
constexpr Colour hex(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255};
}
// Rounds to nearest and clamps, so out-of-range results don't wrap round.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

Colour premultiplied(Colour c) {
    float a = c.a / 255.0f;
    return {channel(c.r * a), channel(c.g * a), channel(c.b * a), c.a};
}

// Expects a straight colour; a premultiplied one would be multiplied by its alpha twice. At 50
// percent, an opaque channel of 200 becomes 100 with alpha 128.
Colour scaled(Colour c, float percent) {
    Colour p = premultiplied(c);
    float f = percent / 100.0f;
    return {channel(p.r * f), channel(p.g * f), channel(p.b * f), channel(p.a * f)};
}

// Expects a premultiplied colour: 100 with alpha 128 comes back as 199.
std::uint32_t packed(Colour c) {
    auto un = [&](std::uint8_t v) -> std::uint32_t {
        // A fully transparent colour has no channels to recover, and dividing by its alpha would
        // be a division by zero.
        if (c.a == 0) return 0;
        return std::min<std::uint32_t>(255, static_cast<std::uint32_t>(std::lround(v * 255.0 / c.a)));
    };
    // The toolkit's layout: A in the high byte, then B, G, R.
    return (std::uint32_t{c.a} << 24) | (un(c.b) << 16) | (un(c.g) << 8) | un(c.r);
}

Palette make_palette(bool dark) {
    Palette p;
    p.dark = dark;
    if (dark) {
        p.background = hex(0x0b0b10);
        p.panel = hex(0x101017);
        p.card = hex(0x15151d);
        p.tile = hex(0x1c1c26);
        p.hover = hex(0x22222e);
        p.border = hex(0x262631);
        p.text = hex(0xeeedf3);
        p.muted = hex(0xa4a1ad);
        p.faint = hex(0x6f6c7a);
        p.accent = hex(0xf0347a);
        p.accent_soft = hex(0x3a1628);
        p.good = hex(0x3ddc97);
        p.bad = hex(0xff867a);
        p.bad_soft = hex(0x34181a);
    } else {
        p.background = hex(0xf6f4ef);
        p.panel = hex(0xefece5);
        p.card = hex(0xffffff);
        p.tile = hex(0xf7f5f1);
        p.hover = hex(0xece8e0);
        p.border = hex(0xe2ded5);
        p.text = hex(0x19171f);
        p.muted = hex(0x57545f);
        p.faint = hex(0x8e8a95);
        p.accent = hex(0xc8155a);
        p.accent_soft = hex(0xfbe4ed);
        p.good = hex(0x0f8055);
        p.bad = hex(0xb03528);
        p.bad_soft = hex(0xfcece9);
    }
    return p;
}

}  // namespace kalvor::window
