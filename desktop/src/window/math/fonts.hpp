// The program's built-in fonts, registered with the GUI toolkit, and measuring a formula with them.
#pragma once

#include <imgui.h>

#include <string>

#include "base/json.hpp"
#include "base/result.hpp"
#include "window/math/box.hpp"

namespace kalvor {

// The toolkit fonts of the families the window asks for; each lists its faces in order of
// preference, a glyph missing from one coming from the next.
struct FontSet {
    ImFont* proportional = nullptr;  // the interface font, also the words in formulas
    ImFont* monospace = nullptr;
    ImFont* bold = nullptr;
    ImFont* math = nullptr;
    ImFont* math_it = nullptr;
    ImFont* math_bf = nullptr;

    MathFonts math_fonts() const { return {proportional, math, math_it, math_bf}; }
};

// Sizes at which the families are rasterised (times raster_scale); any size can be drawn, these
// are only where they look sharpest.
inline constexpr float kProportionalRasterSize = 16.0f;
inline constexpr float kMonospaceRasterSize = 15.0f;
inline constexpr float kBoldRasterSize = 22.0f;
inline constexpr float kMathRasterSize = 22.0f;

// Replaces the atlas's fonts by the program's families; the toolkit takes them into use from its
// next frame (the backend builds the atlas; measuring alone needs io.Fonts->Build()). The
// proportional family becomes the default font.
FontSet install_fonts(ImGuiIO& io, float raster_scale = 1.0f);

// The families of an atlas set up by install_fonts (all null when it was not).
FontSet installed_fonts(const ImFontAtlas& atlas);

struct FormulaExtent {
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
};

// Lays a tree out in display style at size and reports its size, or why it cannot be typeset:
// the validator's message, or "empty or not finite: {w} x {a}+{d}". The atlas must be built.
quorin::Expected<FormulaExtent, std::string> measure_formula(const MathFonts& fonts, const quorin::JsonValue& tree,
                                                             float size);

// The shortest text that reads back as the same float; "NaN" and "inf" for the special values.
std::string shortest_float_text(float v);

}  // namespace kalvor
