// Measuring a formula with the window's fonts, and the fonts a formula layout draws with.
#pragma once

#include <string>

#include "base/json.hpp"
#include "base/result.hpp"
#include "window/math/box.hpp"

namespace kalvor {

// The math families as the window installed them (window/fonts.hpp); empty lists before that.
MathFonts installed_math_fonts();

struct FormulaExtent {
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
};

// Lays a tree out in display style at size and reports its size, or why it cannot be typeset:
// the validator's message, or "empty or not finite: {w} x {a}+{d}". The fonts' atlas must be built.
quorin::Expected<FormulaExtent, std::string> measure_formula(const MathFonts& fonts, const quorin::JsonValue& tree,
                                                             float size);

// The shortest text that reads back as the same float; "NaN" and "inf" for the special values.
std::string shortest_float_text(float v);

}  // namespace kalvor
