// Fences and matrices. Delimiters that must grow are drawn to the exact height, not taken from
// the font, whose brackets come in one size only.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "window/math/layout.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

// Runs from 0 to 1 with zero slope at both ends, so a brace's curls leave the straight stem
// without a kink.
float smooth_step(float q) { return q * q * (3.0f - 2.0f * q); }

// Across the brace's height, as a fraction of its width: a stem at 0.45 that curls out to 0.82 at
// both ends and comes to a point at 0.08 in the middle.
float brace_x(float v) {
    // v is the distance from the brace's middle, 0 there and 1 at the tips. Each curl starts from
    // 0.45 where it meets the stem, so the three pieces join.
    if (v > 0.82f) return 0.45f + 0.37f * smooth_step((v - 0.82f) / 0.18f);
    if (v < 0.18f) return 0.45f - 0.37f * smooth_step((0.18f - v) / 0.18f);
    return 0.45f;
}

// Takes the place of an empty delimiter: it has width but no items and no vertical extent.
MathBox side_gap(float width) {
    MathBox box;
    box.width = width;
    return box;
}

}  // namespace

std::vector<ImVec2> paren_curve_points(float top, float bottom, float W, bool mirrored) {
    std::vector<ImVec2> points;
    points.reserve(17);
    for (int i = 0; i <= 16; ++i) {
        // u runs from 0 at the top to 1 at the bottom, and the sine is zero at both ends and
        // largest halfway. An opening parenthesis therefore goes from 0.7 W at its tips to 0.25 W
        // in the middle, and the mirrored one from 0.3 W to 0.75 W.
        const float u = static_cast<float>(i) / 16.0f;
        const float bulge = 0.45f * W * std::sin(std::numbers::pi_v<float> * u);
        points.emplace_back(mirrored ? 0.3f * W + bulge : 0.7f * W - bulge, top + u * (bottom - top));
    }
    return points;
}

MathBox stretchy_delimiter(const MathContext& context, std::string_view text, float A, float D, float s, ImU32 colour) {
    const float W = 0.45f * s;
    // A and D are distances from the baseline, while top and bottom are y coordinates: A = 30 and
    // D = 10 give top -30, bottom 10 and middle -10, above the baseline.
    const float top = -A, bottom = D, middle = (D - A) / 2.0f;
    // The minimum of 1.3 points takes over below a size of about 17.3, so small formulas keep
    // visible strokes.
    const float stroke = std::max(0.075f * s, 1.3f);
    MathBox box;
    box.width = W;
    box.ascent = A;
    box.descent = D;
    // Drawn shapes carry no colour of their own and take the painter's; the colour argument serves
    // only the text fallback at the end.
    auto line = [&](std::initializer_list<ImVec2> points) { box.items.emplace_back(MathPolyline{points, stroke}); };
    auto at = [&](float fx, float y) { return ImVec2(fx * W, y); };
    if (text == "(" || text == ")") {
        box.items.emplace_back(MathPolyline{paren_curve_points(top, bottom, W, text == ")"), stroke});
    } else if (text == "[") {
        line({at(0.8f, top), at(0.35f, top), at(0.35f, bottom), at(0.8f, bottom)});
    } else if (text == "]") {
        line({at(0.2f, top), at(0.65f, top), at(0.65f, bottom), at(0.2f, bottom)});
    } else if (text == "⌈") {
        line({at(0.8f, top), at(0.35f, top), at(0.35f, bottom)});
    } else if (text == "⌊") {
        line({at(0.35f, top), at(0.35f, bottom), at(0.8f, bottom)});
    } else if (text == "⌉") {
        line({at(0.2f, top), at(0.65f, top), at(0.65f, bottom)});
    } else if (text == "⌋") {
        line({at(0.65f, top), at(0.65f, bottom), at(0.2f, bottom)});
    } else if (text == "|") {
        line({at(0.5f, top), at(0.5f, bottom)});
    } else if (text == "‖") {
        line({at(0.35f, top), at(0.35f, bottom)});
        line({at(0.65f, top), at(0.65f, bottom)});
    } else if (text == "⟨") {
        line({at(0.8f, top), at(0.25f, middle), at(0.8f, bottom)});
    } else if (text == "⟩") {
        line({at(0.2f, top), at(0.75f, middle), at(0.2f, bottom)});
    } else if (text == "{" || text == "}") {
        MathPolyline brace;
        brace.stroke = stroke;
        const float half = (bottom - top) / 2.0f;
        for (int i = 0; i <= 48; ++i) {
            const float y = top + (static_cast<float>(i) / 48.0f) * (bottom - top);
            // Folds both halves onto one profile: v is 1 at the tips and 0 in the middle, where
            // the 25th of the 49 points brings out the brace's tip. A delimiter of no height would
            // divide by zero, so it takes 1 throughout.
            const float v = half > 0.0f ? std::min(1.0f, std::fabs(y - middle) / half) : 1.0f;
            const float f = brace_x(v);
            brace.points.emplace_back((text == "{" ? f : 1.0f - f) * W, y);
        }
        box.items.emplace_back(std::move(brace));
    } else {
        // A delimiter with no drawn shape is set as ordinary text at size s; it keeps that run's
        // own width and extents and does not grow to A and D.
        return layout_text_run(context, text, "math", s, colour);
    }
    return box;
}

MathBox layout_fence(const MathContext& context, std::string_view opening, std::string_view closing,
                     const JsonValue& body, const MathStyle& style) {
    const float s = style.size;
    MathBox inner = layout_node(context, body, style);
    // Copied now because inner is moved into the result before the closing side is built, and both
    // sides must be given the same extents.
    const float a = inner.ascent, d = inner.descent;
    // At size 20 the limit is 23 points: contents of 14.8 + 4.4 = 19.2 keep the font's delimiters,
    // while 18 + 8 = 26 gets drawn ones.
    const bool stretched = a + d > 1.15f * s;
    auto side = [&](std::string_view text) {
        if (text.empty()) return side_gap(0.05f * s);
        if (stretched) {
            // Drawn delimiters reach slightly past the contents and never fall short of a tall,
            // deep character. With s = 20, a = 18 and d = 8 they extend 19.6 above the baseline
            // and 9.6 below.
            return stretchy_delimiter(context, text, std::max(0.74f * s, a) + 0.08f * s,
                                      std::max(0.22f * s, d) + 0.08f * s, s, context.math_colour);
        }
        return layout_text_run(context, text, "math", s, context.math_colour);
    };
    const float margin = (stretched ? 0.10f : 0.04f) * s;
    MathBox box;
    float x = 0.0f;
    for (int part = 0; part < 3; ++part) {
        MathBox piece = part == 0 ? side(opening) : part == 1 ? std::move(inner) : side(closing);
        const float w = piece.width;
        append_box(box, std::move(piece), x, 0.0f);
        x += w;
        if (part < 2) x += margin;
    }
    box.width = x;
    return box;
}

MathBox layout_matrix(const MathContext& context, const JsonValue& rows, std::string_view opening,
                      std::string_view closing, std::string_view alignment, const MathStyle& style) {
    const float s = style.size;
    // Cells keep the full size but leave display style; base_size is passed on so that scripts
    // inside them keep the same lower limit.
    const MathStyle cell_style{s, style.base_size, false};
    std::vector<std::vector<MathBox>> cells;
    std::vector<float> columns;
    for (const JsonValue& row : rows.items()) {
        auto& out = cells.emplace_back();
        for (const JsonValue& cell : row.items()) {
            out.push_back(layout_node(context, cell, cell_style));
            // out has just grown by one, so at most one column is missing. Rows may differ in
            // length; the longest sets the number of columns.
            if (columns.size() < out.size()) columns.push_back(0.0f);
            columns[out.size() - 1] = std::max(columns[out.size() - 1], out.back().width);
        }
    }
    std::vector<float> heights, depths;
    float H = 0.0f;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        // The minimums give an empty or very low row the room of an ordinary line.
        float h = 0.7f * s, e = 0.2f * s;
        for (const MathBox& cell : cells[r]) {
            h = std::max(h, cell.ascent);
            e = std::max(e, cell.descent);
        }
        heights.push_back(h);
        depths.push_back(e);
        H += h + e + (r > 0 ? 0.28f * s : 0.0f);
    }
    // Centred on the axis 0.3 em above the baseline.
    const float z = 0.3f * s + 0.5f * H;
    const bool left = alignment == "l";
    const bool right_left = alignment == "rl";
    auto gap_after = [&](std::size_t k) {
        if (left) return 1.0f * s;
        if (right_left) return k % 2 == 0 ? 1.0f * s : 0.0f;
        return 0.8f * s;
    };
    MathBox matrix;
    float Y = 0.0f;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        // Y is the row's top counted from the matrix's top, and this turns it into a baseline: in
        // the same example the two rows land at -12.8 and 10.8.
        const float y = Y - z + heights[r];
        float x = 0.0f;
        for (std::size_t k = 0; k < cells[r].size(); ++k) {
            MathBox& cell = cells[r][k];
            const float w = cell.width;
            // Offset of the cell inside its column: none for "l", alternately flush right and
            // flush left for "rl", and centred for any other alignment.
            const float o = left ? 0.0f : right_left ? (k % 2 == 0 ? columns[k] - w : 0.0f) : (columns[k] - w) / 2.0f;
            append_box(matrix, std::move(cell), x + o, y);
            x += columns[k] + (k + 1 < columns.size() ? gap_after(k) : 0.0f);
        }
        Y += heights[r] + depths[r] + 0.28f * s;
    }
    for (std::size_t k = 0; k < columns.size(); ++k) {
        matrix.width += columns[k] + (k + 1 < columns.size() ? gap_after(k) : 0.0f);
    }
    // The cells' extents alone can fall short of the minimum row heights, so the whole block's
    // height is claimed here, before the delimiters are sized from it.
    matrix.ascent = std::max(matrix.ascent, z);
    matrix.descent = std::max(matrix.descent, H - z);
    if (opening.empty() && closing.empty()) return matrix;

    const float A = matrix.ascent + 0.06f * s, D = matrix.descent + 0.06f * s;
    MathBox box;
    float x = 0.0f;
    auto delimiter = [&](std::string_view text) {
        // An empty side adds nothing to x, though the 0.18 em beside the matrix stays once the
        // other side has a delimiter.
        if (text.empty()) return;
        MathBox d = stretchy_delimiter(context, text, A, D, s, context.math_colour);
        const float w = d.width;
        append_box(box, std::move(d), x, 0.0f);
        x += w;
    };
    delimiter(opening);
    x += 0.18f * s;
    const float w = matrix.width;
    append_box(box, std::move(matrix), x, 0.0f);
    x += w + 0.18f * s;
    delimiter(closing);
    box.width = x;
    return box;
}

}  // namespace kalvor
