// Layout of math node trees into boxes. Every operation takes a tree that passed
// validate_math_node; layout never fails, and a node it does not know is an empty box.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "window/math/box.hpp"

namespace kalvor {

MathBox layout_node(const MathContext& context, const quorin::JsonValue& node, const MathStyle& style);

// glyph_class: "prose" for the interface font, otherwise "math", "math-it" or "math-bf".
MathBox layout_text_run(const MathContext& context, std::string_view text, std::string_view glyph_class, float size,
                        ImU32 colour);

MathBox layout_row(const MathContext& context, const std::vector<quorin::JsonValue>& row, const MathStyle& style);

MathBox layout_fraction(const MathContext& context, const quorin::JsonValue& numerator,
                        const quorin::JsonValue& denominator, bool draw_bar, const MathStyle& style);
MathBox layout_radical(const MathContext& context, const quorin::JsonValue& radicand, const quorin::JsonValue* index,
                       const MathStyle& style);
MathBox layout_scripts(const MathContext& context, const quorin::JsonValue& base, const quorin::JsonValue* subscript,
                       const quorin::JsonValue* superscript, const MathStyle& style);

MathBox layout_big_operator(const MathContext& context, std::string_view op, const quorin::JsonValue* lower,
                            const quorin::JsonValue* upper, const MathStyle& style);
MathBox layout_accent(const MathContext& context, std::string_view name, const quorin::JsonValue& body,
                      const MathStyle& style);

MathBox layout_fence(const MathContext& context, std::string_view opening, std::string_view closing,
                     const quorin::JsonValue& body, const MathStyle& style);
// A delimiter drawn to reach from A above to D below the baseline; texts with no drawn form are
// set as text.
MathBox stretchy_delimiter(const MathContext& context, std::string_view text, float A, float D, float s, ImU32 colour);
MathBox layout_matrix(const MathContext& context, const quorin::JsonValue& rows, std::string_view opening,
                      std::string_view closing, std::string_view alignment, const MathStyle& style);
// 17 points of a drawn parenthesis from top to bottom; ")" is the mirrored one.
std::vector<ImVec2> paren_curve_points(float top, float bottom, float W, bool mirrored);

// Size of the scripts of a node of size s: 0.71 s, but never below half the formula's size.
float script_size(float s, float base_size);

}  // namespace kalvor
