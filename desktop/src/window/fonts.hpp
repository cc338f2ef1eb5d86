// The fonts built into the program, baked into the toolkit's font atlas as the families the pages
// and the formula typesetter draw with, each at a few sizes; text of another size is drawn from
// the nearest baked size at or above it.
#pragma once

#include <imgui.h>

#include <span>

namespace kalvor::window {

// The families: each an ordered list of faces, a glyph missing from one taken from the next.
enum class FontFamily { Proportional, Monospace, Bold, Math, MathItalic, MathBold };

// The size of body text, the toolkit's default font.
inline constexpr float kBodyFontSize = 14.5f;

// The pages' names for the first three.
enum class Face { Regular, Bold, Mono };
FontFamily family_of(Face face);

std::span<const float> font_sizes(FontFamily family);

// Adds every family at its sizes to the atlas and remembers them for `font_for`; the renderer
// builds the atlas afterwards.
void install_fonts(ImFontAtlas& atlas);
// The same on the context's atlas (emptied first); the body text becomes the default font.
void install_fonts(ImGuiIO& io);

// The baked font of the family for text at `size` points (the default font before installation).
ImFont* font_for(FontFamily family, float size);
ImFont* font_for(Face face, float size);

// The glyphs baked for the text families up to 21 points and the formula families: Latin, Greek,
// punctuation, letter-like symbols, arrows, mathematical operators, shapes and the marks the
// pages show; bold and larger text get Latin, Greek, punctuation and the common signs.
const ImWchar* font_glyph_ranges();
const ImWchar* font_text_ranges();
const ImWchar* ranges_for(FontFamily family, float size);

}  // namespace kalvor::window
