/*
 * Connects formula layout to the window's installed fonts and measures a formula without painting
 * it. measure_formula validates the tree, lays it out in display style and reports either its
 * extent or the reason it has none.
 */
#include "window/math/fonts.hpp"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "app/math_node.hpp"
#include "window/fonts.hpp"
#include "window/math/layout.hpp"

namespace kalvor {

namespace {

std::vector<const ImFont*> family_fonts(window::FontFamily family) {
    std::vector<const ImFont*> fonts;
    for (float size : window::font_sizes(family)) {
        // Sizes without a font are skipped and the order is kept, since MathFonts::pick expects
        // the smallest first.
        if (const ImFont* font = window::font_for(family, size)) fonts.push_back(font);
    }
    return fonts;
}

}  // namespace

MathFonts installed_math_fonts() {
    using window::FontFamily;
    // Filled by position, so the order must follow the fields of MathFonts.
    return {family_fonts(FontFamily::Proportional), family_fonts(FontFamily::Math),
            family_fonts(FontFamily::MathItalic), family_fonts(FontFamily::MathBold)};
}

std::string shortest_float_text(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float, so
    // 0.1f becomes "0.1".
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

quorin::Expected<FormulaExtent, std::string> measure_formula(const MathFonts& fonts, const quorin::JsonValue& tree,
                                                             float size) {
    // Must come before the layout, which answers a malformed node with an empty box and no reason.
    if (auto fault = validate_math_node(tree)) return *fault;
    const MathContext context{fonts, IM_COL32_WHITE, IM_COL32_WHITE};
    const MathBox box = layout_node(context, tree, MathStyle{size, size, true});
    if (!std::isfinite(box.width) || !std::isfinite(box.ascent) || !std::isfinite(box.descent) || box.width <= 0.0f) {
        return fmt::format("empty or not finite: {} x {}+{}", shortest_float_text(box.width),
                           shortest_float_text(box.ascent), shortest_float_text(box.descent));
    }
    return FormulaExtent{box.width, box.ascent, box.descent};
}

}  // namespace kalvor
