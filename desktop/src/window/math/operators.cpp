// Big operators with their limits, and accents over a body.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "base/utf8.hpp"
#include "window/math/layout.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

// Membership here changes an operator's scale and its nominal height, and keeps its limits at its
// side even in display style.
constexpr std::string_view kIntegrals[] = {"∫", "∬", "∭", "∮", "∯"};

bool is_integral(std::string_view op) {
    return std::find(std::begin(kIntegrals), std::end(kIntegrals), op) != std::end(kIntegrals);
}

}  // namespace

// Either limit may be null. Words, and signs other than integrals in display style, get their
// limits centred above and below; the rest carry them at the right, like scripts.
MathBox layout_big_operator(const MathContext& context, std::string_view op, const JsonValue* lower,
                            const JsonValue* upper, const MathStyle& style) {
    const float s = style.size;
    const MathStyle small{script_size(s, style.base_size), style.base_size, false};
    std::optional<MathBox> low, up;
    if (lower != nullptr) low = layout_node(context, *lower, small);
    if (upper != nullptr) up = layout_node(context, *upper, small);

    // Two or more characters make a word such as "lim", which is set at the plain size and never
    // enlarged.
    const bool word = quorin::utf8_char_count(op) >= 2;
    const bool integral = !word && is_integral(op);
    MathBox sign;
    if (word) {
        sign = layout_text_run(context, op, "math", s, context.math_colour);
    } else {
        // For a display sum at s = 20 the scale is 1.45, so A = 22.33 and N = 7.25. That gives y0
        // = 1.54, ascent 20.79 and descent 8.79, whose midpoint lies 6 above the baseline, which
        // is 0.3 s.
        const float scale = style.display ? (integral ? 1.75f : 1.45f) : (integral ? 1.25f : 1.1f);
        const float A = (integral ? 0.93f : 0.77f) * s * scale;
        const float N = (integral ? 0.26f : 0.25f) * s * scale;
        // Centres the sign's nominal height on the axis, 0.3 em above the baseline.
        const float y0 = -0.3f * s + (A - N) / 2.0f;
        MathBox run = layout_text_run(context, op, "math", s * scale, context.math_colour);
        sign.width = run.width;
        append_box(sign, std::move(run), 0.0f, y0);
        // The nominal extents replace the text run's own, so the limits are spaced from A and N.
        sign.ascent = A - y0;
        sign.descent = N + y0;
    }
    // Copied out because sign is moved into the box before the limits are placed.
    const float w = sign.width, a = sign.ascent, d = sign.descent;
    MathBox box;
    if (word || (style.display && !integral)) {
        // The widest of the three sets the column and the others are centred in it: a sign 20 wide
        // under a limit 30 wide starts at x = 5.
        float W = w;
        if (low) W = std::max(W, low->width);
        if (up) W = std::max(W, up->width);
        const float g = 0.12f * s;
        append_box(box, std::move(sign), (W - w) / 2.0f, 0.0f);
        if (up) {
            // y grows downwards, so this negative offset leaves a gap of g between the bottom of
            // the limit and the top of the sign.
            const float y = -(a + g + up->descent);
            append_box(box, std::move(*up), (W - up->width) / 2.0f, y);
        }
        if (low) {
            const float y = d + g + low->ascent;
            append_box(box, std::move(*low), (W - low->width) / 2.0f, y);
        }
        box.width = W + 0.1f * s;
        return box;
    }
    append_box(box, std::move(sign), 0.0f, 0.0f);
    float widest = 0.0f;
    if (up) {
        widest = std::max(widest, up->width);
        // At most 0.1 s of the limit's descent adds to its raise, so a deep limit reaches down
        // beside the sign instead of climbing.
        const float y = -(a - 0.35f * s + std::min(up->descent, 0.1f * s));
        append_box(box, std::move(*up), integral ? w : w + 0.04f * s, y);
    }
    if (low) {
        widest = std::max(widest, low->width);
        // Under an integral the lower limit tucks in under the slant.
        const float y = d - 0.1f * s + 0.5f * low->ascent;
        append_box(box, std::move(*low), integral ? w - 0.18f * s : w, y);
    }
    // The limits sit one above the other, so only the wider one adds to the width.
    box.width = w + widest + 0.12f * s;
    return box;
}

// The body's own box is extended with the mark, so width and descent stay those of the body. A
// name not matched below gets the wave.
MathBox layout_accent(const MathContext& context, std::string_view name, const JsonValue& body,
                      const MathStyle& style) {
    const float s = style.size;
    MathBox box = layout_node(context, body, style);
    const float w = box.width, a = box.ascent;
    const bool letter = box.single_letter;
    // Cleared so that layout_scripts doesn't add its italic-letter gap after an accented letter.
    box.single_letter = false;
    const float t = std::max(0.05f * s, 1.0f);
    // F is the height at which marks start, 0.1 s above the body; the shapes use -F because up is
    // negative.
    const float F = a + 0.1f * s;
    // Over a lone italic letter the mark follows the slant to the right.
    const float c = 0.5f * w + (letter ? 0.08f * s : 0.0f);
    // Half the mark's width. At s = 20 a body 4 wide gives 3.6, one 10 wide gives 4.5, and one 100
    // wide is held to 40.
    const float h = std::min(std::max(0.18f * s, 0.45f * w), 2.0f * s);
    if (name == "hat") {
        box.items.emplace_back(MathPolyline{{ImVec2(c - h, -F), ImVec2(c, -F - 0.16f * s), ImVec2(c + h, -F)}, t});
    } else if (name == "bar") {
        box.items.emplace_back(MathRect{ImVec2(c - h, -F - t), ImVec2(c + h, -F)});
    } else if (name == "vec") {
        const float y = -F - 0.08f * s;
        box.items.emplace_back(MathPolyline{{ImVec2(c - h, y), ImVec2(c + h, y)}, t});
        box.items.emplace_back(MathPolyline{
            {ImVec2(c + h - 0.12f * s, y - 0.08f * s), ImVec2(c + h, y), ImVec2(c + h - 0.12f * s, y + 0.08f * s)}, t});
    } else if (name == "dot") {
        box.items.emplace_back(MathDisc{ImVec2(c, -F - 0.06f * s), 0.055f * s});
    } else if (name == "ddot") {
        box.items.emplace_back(MathDisc{ImVec2(c - 0.12f * s, -F - 0.06f * s), 0.055f * s});
        box.items.emplace_back(MathDisc{ImVec2(c + 0.12f * s, -F - 0.06f * s), 0.055f * s});
    } else if (name == "ring") {
        box.items.emplace_back(MathRing{ImVec2(c, -F - 0.09f * s), 0.08f * s, 0.8f * t});
    } else {
        const float y = -F - 0.08f * s;
        MathPolyline wave;
        wave.stroke = t;
        // Thirteen points trace one full sine period across the mark; i = 3 is the crest and i = 9
        // the trough.
        for (int i = 0; i <= 12; ++i) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 12.0f;
            wave.points.emplace_back(c - h + static_cast<float>(i) * 2.0f * h / 12.0f, y - 0.06f * s * std::sin(angle));
        }
        box.items.emplace_back(std::move(wave));
    }
    // One allowance serves every mark shape, so the box height doesn't depend on which accent was
    // drawn.
    box.ascent = std::max(a, F + 0.22f * s);
    return box;
}

}  // namespace kalvor
