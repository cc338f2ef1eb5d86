/*
 * Sets a formula at the wanted size and, when it is too wide for the column, breaks it into rows
 * or sets it smaller. fit_formula_lines measures the whole first, then splits a group at its wide
 * spaces, packs the parts into new row nodes and lays each row out afresh. fit_condition never
 * breaks and can only shrink. Layout itself is left to layout_node, which may run several times
 * over the same nodes.
 */
#include "window/math/fit.hpp"

#include <algorithm>

#include "window/math/layout.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

constexpr float kNarrowestColumn = 80.0f;

FormulaLine set_at(const MathContext& context, const JsonValue& tree, float size, bool display) {
    // The size is also the base size, so the lower limit for scripts follows a line that was
    // shrunk.
    return {layout_node(context, tree, MathStyle{size, size, display}), size};
}

// Sets a line again, smaller, when it is wider than the limit.
FormulaLine shrink_to(const MathContext& context, const JsonValue& tree, FormulaLine line, float limit, float floor,
                      bool display) {
    if (!(line.box.width > limit)) return line;
    // One proportional step, not a search: size 20 and width 500 against a limit of 400 give 16.
    // At width 800 the step would give 10, a floor of 14 wins, and the line stays wider than the
    // limit.
    const float size = std::max(line.size * limit / line.box.width, floor);
    return set_at(context, tree, size, display);
}

bool is_group(const JsonValue& tree) {
    const auto& items = tree.items();
    return tree.is_array() && items.size() > 1 && items[0].is_string() && items[0].text() == "g" && items[1].is_array();
}

bool is_break(const JsonValue& node) {
    const auto& items = node.items();
    if (!node.is_array() || items.size() < 2 || !items[0].is_string() || items[0].text() != "s") return false;
    const auto em = items[1].as_f64();
    return em && *em >= 0.99;
}

}  // namespace

std::vector<FormulaLine> fit_formula_lines(const MathContext& context, const JsonValue& tree, float size,
                                           float width_limit) {
    const float limit = std::max(width_limit, kNarrowestColumn);
    const float floor = 0.7f * size;
    FormulaLine whole = set_at(context, tree, size, true);
    std::vector<FormulaLine> lines;
    if (whole.box.width <= limit || !is_group(tree)) {
        lines.push_back(shrink_to(context, tree, std::move(whole), limit, floor, true));
        return lines;
    }

    std::vector<std::vector<JsonValue>> segments(1);
    for (const JsonValue& node : tree.items()[1].items()) {
        if (is_break(node) && !segments.back().empty()) {
            segments.emplace_back();
        } else {
            segments.back().push_back(node);
        }
    }
    // A wide space at the very end of the row opens a part that nothing fills.
    if (segments.back().empty()) segments.pop_back();

    std::vector<JsonValue> rows;
    std::vector<JsonValue> current;
    float used = 0.0f;  // width of the current line: its segments and the ems between them
    for (auto& segment : segments) {
        // Takes a copy of the segment, whose nodes are still needed for the row below.
        JsonValue node = make_row_node(segment);
        const float width = set_at(context, node, size, true).box.width;
        // With size 20 and limit 300, parts of 120 and 140 share a line, 120 + 20 + 140 = 280, and
        // a further 100 starts the next. A part that is too wide by itself still gets a line,
        // since an empty line accepts anything.
        if (!current.empty() && used + size + width > limit) {
            rows.push_back(make_row_node(std::move(current)));
            current.clear();
            used = 0.0f;
        }
        if (!current.empty()) {
            current.push_back(JsonValue::array({JsonValue::string("s"), JsonValue::number_text("1.0")}));
            used += size;
        }
        for (JsonValue& item : segment) current.push_back(std::move(item));
        used += width;
    }
    if (!current.empty()) rows.push_back(make_row_node(std::move(current)));

    for (const JsonValue& row : rows) {
        lines.push_back(shrink_to(context, row, set_at(context, row, size, true), limit, floor, true));
    }
    return lines;
}

FormulaLine fit_condition(const MathContext& context, const JsonValue& tree, float size, float width_limit) {
    const float limit = std::max(width_limit, kNarrowestColumn);
    return shrink_to(context, tree, set_at(context, tree, size, false), limit, 0.75f * size, false);
}

}  // namespace kalvor
