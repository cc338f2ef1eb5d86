// The fonts built into the program, registered with the toolkit as the families the pages and
// the formula typesetter draw with.
#pragma once

#include <imgui.h>

#include <span>
#include <vector>

namespace kalvor::window {

enum class FontFamily { Proportional, Monospace, Bold, Math, MathItalic, MathBold };

// The sizes (points) at which each family is prepared; text at other sizes is drawn from the
// nearest one.
std::span<const float> font_sizes(FontFamily family);

// Adds every family at its sizes to the atlas (the body text, proportional at 14.5, becomes the
// default) and remembers them for `font_for`. The shell builds the atlas afterwards.
void install_fonts(ImFontAtlas& atlas);

// The prepared font of the family nearest to `size` from above (else the largest); null before
// `install_fonts`.
ImFont* font_for(FontFamily family, float size);

// The glyphs prepared for every family: Latin, Greek, punctuation, letter-like symbols, arrows,
// mathematical operators and shapes, and the close mark.
const ImWchar* font_glyph_ranges();

}  // namespace kalvor::window
