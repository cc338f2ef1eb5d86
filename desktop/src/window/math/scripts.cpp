// Fractions, roots and sub- and superscripts: material set above and below the baseline, shrunk.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "window/math/layout.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

constexpr std::string_view kPrimes[] = {"′", "″", "‴"};

// Display style is switched off for nested parts, while base_size is carried along because
// script_size takes its lower bound from it.
MathStyle reduced(const MathStyle& style, float size) { return {size, style.base_size, false}; }

// Matches only an "r" node whose whole text is one of the prime characters.
bool is_prime_node(const JsonValue& node) {
    const auto& items = node.items();
    if (!node.is_array() || items.size() < 2 || !items[0].is_string() || items[0].text() != "r") return false;
    if (!items[1].is_string()) return false;
    for (std::string_view p : kPrimes) {
        if (items[1].text() == p) return true;
    }
    return false;
}

bool is_tag(const JsonValue& node, std::string_view tag) {
    return node.is_array() && !node.items().empty() && node.items()[0].is_string() && node.items()[0].text() == tag;
}

}  // namespace

// With base_size 20, sizes go 20, 14.2, 10.08 and then stay at 10, so deep nesting stops
// shrinking.
float script_size(float s, float base_size) {
    const float floor = 0.5f * base_size;
    const float shrunk = 0.71f * s;
    // A NaN base_size gives no lower bound, and the shrunk size is used as it is.
    if (std::isnan(floor)) return shrunk;
    return std::max(shrunk, floor);
}

// Without the bar the parts keep the same positions. In display style they stay at full size, but
// with display off, so a fraction nested inside them shrinks.
MathBox layout_fraction(const MathContext& context, const JsonValue& numerator, const JsonValue& denominator,
                        bool draw_bar, const MathStyle& style) {
    const float s = style.size;
    const MathStyle parts = reduced(style, style.display ? s : script_size(s, style.base_size));
    MathBox num = layout_node(context, numerator, parts);
    MathBox den = layout_node(context, denominator, parts);
    const float axis = 0.3f * s;
    const float t = std::max(0.055f * s, 1.0f);
    const float h = t / 2.0f;
    const float g = (style.display ? 0.16f : 0.10f) * s;
    const float p = 0.12f * s;
    const float W = 2.0f * p + std::max(num.width, den.width);
    MathBox box;
    // At s = 20 in display style, axis = 6, h = 0.55 and g = 3.2. A numerator with descent 5 lands
    // at -14.75 and a denominator with ascent 14 at 11.75, each leaving g between itself and the
    // bar.
    const float num_x = (W - num.width) / 2.0f, num_y = -(axis + h + g + num.descent);
    const float den_x = (W - den.width) / 2.0f, den_y = h - axis + g + den.ascent;
    append_box(box, std::move(num), num_x, num_y);
    append_box(box, std::move(den), den_x, den_y);
    // The bar is centred on the axis and stops p / 2 short of the box on both sides, which keeps
    // neighbouring fractions' bars apart.
    if (draw_bar) box.items.emplace_back(MathRect{ImVec2(p / 2.0f, -axis - h), ImVec2(W - p / 2.0f, h - axis)});
    box.width = W;
    return box;
}

// index may be null, and then the sign starts at x = 0.
MathBox layout_radical(const MathContext& context, const JsonValue& radicand, const JsonValue* index,
                       const MathStyle& style) {
    const float s = style.size;
    MathBox r = layout_node(context, radicand, style);
    const float k = 0.62f * s;
    const float T = r.ascent + 0.16f * s;
    const float B = 0.04f * s + r.descent;
    MathBox box;
    float o = 0.0f;
    if (index != nullptr) {
        // The index is reduced twice, like a script of a script.
        const float second = script_size(script_size(s, style.base_size), style.base_size);
        MathBox idx = layout_node(context, *index, reduced(style, second));
        // The index may overlap the first 0.35 k of the sign, and only the excess moves the sign
        // right. At s = 20, k is 12.4, so an index 10 wide shifts it by 5.66 and one 4 wide by
        // nothing.
        o = std::max(0.0f, idx.width - 0.35f * k);
        const float y = -(0.15f * T + 0.1f * s + idx.descent);
        append_box(box, std::move(idx), 0.0f, y);
    }
    const float stroke = std::max(0.06f * s, 1.0f);
    const float rw = r.width;
    // One stroke draws the short lead-in, the drop to B, the rise to T and the line over the
    // radicand, which overhangs it by 0.05 s at each end.
    box.items.emplace_back(
        MathPolyline{{ImVec2(o, -0.3f * T), ImVec2(o + 0.18f * k, -0.4f * T), ImVec2(o + 0.48f * k, B),
                      ImVec2(o + k, -T), ImVec2(o + k + rw + 0.1f * s, -T)},
                     stroke});
    append_box(box, std::move(r), o + k + 0.05f * s, 0.0f);
    box.width = o + k + rw + 0.16f * s;
    // Items added directly carry no extent into the box, so the sign's height and depth are
    // entered by hand.
    box.ascent = std::max(box.ascent, T + stroke);
    box.descent = std::max(box.descent, B);
    return box;
}

// Sets the base, then a leading prime if there is one, then whatever scripts remain. Both script
// pointers may be null.
MathBox layout_scripts(const MathContext& context, const JsonValue& base, const JsonValue* subscript,
                       const JsonValue* superscript, const MathStyle& style) {
    // Operators place their own limits, so this comes before any prime handling and a prime on an
    // operator is laid out as its upper limit.
    if (is_tag(base, "L")) {
        const auto& items = base.items();
        const std::string_view op = items.size() > 1 && items[1].is_string() ? std::string_view(items[1].text()) : "";
        return layout_big_operator(context, op, subscript, superscript, style);
    }
    const float s = style.size;
    MathBox box = layout_node(context, base, style);
    bool letter = box.single_letter;
    // The box now stands for base and scripts together, so an enclosing layout must not treat it
    // as a lone letter; the local copy still guides the gaps here.
    box.single_letter = false;
    float w = box.width;

    // A prime hugs its base at almost full size instead of being set as a shrunk superscript.
    JsonValue rest;
    if (superscript != nullptr) {
        const JsonValue* prime = nullptr;
        const std::vector<JsonValue>* row = nullptr;
        // The prime may be the whole superscript or the first entry of a "g" group. For a group of
        // a prime and "2", the prime is set beside the base and the "2" goes on as the
        // superscript.
        if (is_prime_node(*superscript)) {
            prime = superscript;
        } else if (is_tag(*superscript, "g") && superscript->items().size() > 1 &&
                   !superscript->items()[1].items().empty() && is_prime_node(superscript->items()[1].items()[0])) {
            row = &superscript->items()[1].items();
            prime = &row->front();
        }
        if (prime != nullptr) {
            MathBox mark = layout_text_run(context, prime->items()[1].text(), "math", 0.92f * s, context.math_colour);
            const float x = w + (letter ? 0.17f : 0.04f) * s;
            // Moving w past the mark makes the remaining scripts, the subscript included, start to
            // the right of the prime.
            w = x + mark.width;
            append_box(box, std::move(mark), x, -0.06f * s);
            superscript = nullptr;
            if (row != nullptr && row->size() > 1) {
                // rest is declared outside this block because superscript points to it until the
                // layout below.
                rest = make_row_node(std::vector<JsonValue>(row->begin() + 1, row->end()));
                superscript = &rest;
            }
            if (superscript == nullptr && subscript == nullptr) {
                box.width = w;
                return box;
            }
            // The prime's own gap has already allowed for the letter's slant.
            letter = false;
        }
    }

    const MathStyle small = reduced(style, script_size(s, style.base_size));
    std::optional<MathBox> sup, sub;
    if (superscript != nullptr) sup = layout_node(context, *superscript, small);
    if (subscript != nullptr) sub = layout_node(context, *subscript, small);
    // U is how far the superscript is raised and D how far the subscript is lowered. Tall or deep
    // bases increase them, and so do scripts that would otherwise cross the baseline region too
    // far.
    float U = std::max(0.42f * s, box.ascent - 0.3f * s);
    if (sup) U = std::max(U, sup->descent + 0.25f * s);
    float D = std::max(0.18f * s, box.descent + 0.06f * s);
    if (sub) D = std::max(D, sub->ascent - 0.55f * s);
    if (sup && sub) {
        D = std::max(D, 0.25f * s);
        // At s = 20 with U = 8.4, a superscript descent of 3, a subscript ascent of 10 and D = 5,
        // the clearance is 0.4. The minimum is 2.4, so D grows to 7; the superscript doesn't move.
        const float clearance = (U - sup->descent) - (sub->ascent - D);
        if (clearance < 0.12f * s) D += 0.12f * s - clearance;
    }
    float extent = 0.0f;
    if (sup) {
        const float gap = (letter ? 0.06f : 0.02f) * s;
        extent = std::max(extent, gap + sup->width);
        append_box(box, std::move(*sup), w + gap, -U);
    }
    if (sub) {
        extent = std::max(extent, 0.02f * s + sub->width);
        append_box(box, std::move(*sub), w + 0.02f * s, D);
    }
    // The scripts share one column after the base, so the wider one decides the width.
    box.width = w + extent + 0.04f * s;
    return box;
}

}  // namespace kalvor
