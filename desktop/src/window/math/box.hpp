// Laid-out formulas: boxes of drawing items measured from their baseline, and their painting.
// Lengths are points of the GUI toolkit; y grows downward, so a point above the baseline has y < 0.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.hpp"

namespace kalvor {

// Handed down a formula tree by value.
struct MathStyle {
    float size = 21.0f;
    // The size at the top of the tree: scripts never shrink below half of it.
    float base_size = 21.0f;
    bool display = true;
};

// The fonts of one layout by glyph class: each a family (a toolkit font whose missing glyphs come
// from its next face) prepared at a few sizes, smallest first. A run at any size draws from the
// first prepared at least that large, else the largest, so that text is scaled down, not up.
struct MathFonts {
    std::vector<const ImFont*> prose;    // the interface's proportional family, for "t" words
    std::vector<const ImFont*> math;     // upright
    std::vector<const ImFont*> math_it;  // identifiers
    std::vector<const ImFont*> math_bf;  // bold

    // glyph_class: "prose", "math-it", "math-bf"; anything else is "math". Null when none.
    const ImFont* pick(std::string_view glyph_class, float size) const;
};

struct MathContext {
    MathFonts fonts;
    ImU32 math_colour = IM_COL32_WHITE;
    ImU32 prose_colour = IM_COL32_WHITE;
};

// One text run: glyphs, font and colour fixed at layout time; pos is the run's top-left corner.
struct MathText {
    ImVec2 pos;
    const ImFont* font = nullptr;
    float size = 0.0f;
    ImU32 colour = 0;  // 0 takes the painter's colour
    std::string text;
};
struct MathRect {
    ImVec2 min, max;
};
struct MathPolyline {
    std::vector<ImVec2> points;
    float stroke = 0.0f;
};
struct MathDisc {
    ImVec2 centre;
    float radius = 0.0f;
};
struct MathRing {
    ImVec2 centre;
    float radius = 0.0f;
    float stroke = 0.0f;
};
using MathItem = std::variant<MathText, MathRect, MathPolyline, MathDisc, MathRing>;

struct MathBox {
    std::vector<MathItem> items;
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    // A lone italic letter: scripts, primes and accents leave room for its slant.
    bool single_letter = false;
};

// Moves the source's items by (dx, dy) onto the target and widens the target's vertical extent to
// hold them; the target's width is the caller's to set.
void append_box(MathBox& target, MathBox&& source, float dx, float dy);

// ["g", items]: a row node made of loose nodes.
quorin::JsonValue make_row_node(std::vector<quorin::JsonValue> items);

// Paints a box whose baseline starts at origin; shapes take the colour, text runs keep their own.
void paint_formula_box(ImDrawList& painter, const std::vector<MathItem>& items, ImU32 colour, ImVec2 origin);

}  // namespace kalvor
