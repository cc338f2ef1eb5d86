// Fitting typeset formulas to a column: long formulas break into lines at their wide spaces, and
// lines still too wide shrink, down to a floor.
#pragma once

#include <vector>

#include "base/json.hpp"
#include "window/math/box.hpp"

namespace kalvor {

struct FormulaLine {
    MathBox box;
    float size = 0.0f;  // the size the line was set at
};

// A capability's formula in display style at size, in as many lines as the width limit needs
// (a limit below 80 points counts as 80). A "g" formula breaks where its top row has a space of
// at least 0.99 em; lines are packed greedily with one em between their parts; a line still too
// wide is set smaller, at no less than 70 % of the size. The tree must have passed validation.
std::vector<FormulaLine> fit_formula_lines(const MathContext& context, const quorin::JsonValue& tree, float size,
                                           float width_limit);

// A condition inline at size, shrunk to the width limit (at least 80) but not below 75 % of it.
FormulaLine fit_condition(const MathContext& context, const quorin::JsonValue& tree, float size, float width_limit);

}  // namespace kalvor
