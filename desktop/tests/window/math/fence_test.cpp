// Fences, drawn delimiters and matrices, positions worked out by hand from the layout rules.
#include <cmath>
#include <numbers>

#include "window/math/math_test_util.hpp"

namespace kalvor {
namespace {

using namespace math_test;

// Layout of bracketed bodies and matrices is checked at size 20 against positions derived from the
// layout rules, with text widths taken from the font advances. A body no taller than the text
// brackets keeps glyphs, while a taller one gets polylines whose points are compared one by one.
// The delimiter functions are also called directly, with chosen extents, so that their shapes can
// be checked without a body. The matrix tests build on the same pieces: column widths, row heights
// and centring come first, and the drawn delimiters then enclose the result.
TEST(LayoutFence, ShortBodyKeepsTextBracketsWithNarrowMargins) {
    const MathBox box = lay(R"j(["d","(",")",["g",[["i","x"]]]])j", 20.0f);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(shapes_of<MathPolyline>(box).empty());
    const double wo = font_width("math", "(", 20), wx = font_width("math-it", "x", 20);
    // The margin beside a text bracket is 0.04 of the size, 0.8 at 20, on both sides of the body.
    EXPECT_NEAR(runs[1].pos.x, wo + 0.8, kTol * 20);
    EXPECT_NEAR(runs[2].pos.x, wo + 0.8 + wx + 0.8, kTol * 20);
    EXPECT_NEAR(box.width, wo + 1.6 + wx + font_width("math", ")", 20), kTol * 20);
    // The brackets set the extents here, 0.74 * 20 = 14.8 up and 0.22 * 20 = 4.4 down, as x
    // reaches just 10.8 and 0.4.
    EXPECT_NEAR(box.ascent, 14.8, kTol * 20);
    EXPECT_NEAR(box.descent, 4.4, kTol * 20);
}

TEST(LayoutFence, TallBodyGetsDrawnParentheses) {
    // The body is laid out alone with the same size and style, so its width and extents can serve
    // as inputs to the expected values.
    const MathBox frac = lay(R"(["f",["n","1"],["n","2"]])", 20.0f);
    const MathBox box = lay(R"j(["d","(",")",["f",["n","1"],["n","2"]]])j", 20.0f);
    const auto curves = shapes_of<MathPolyline>(box);
    ASSERT_EQ(curves.size(), 2u);
    // A drawn delimiter covers at least the extents of a text bracket, then reaches 0.08 of the
    // size, 1.6, beyond them at both ends.
    const double A = std::max(14.8, static_cast<double>(frac.ascent)) + 1.6;
    const double D = std::max(4.4, static_cast<double>(frac.descent)) + 1.6;
    const double W = 9.0;
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const auto& pts = curves[side].points;
        ASSERT_EQ(pts.size(), 17u);
        EXPECT_NEAR(curves[side].stroke, 1.5, kTol);
        // The closing curve starts after the opening one's width of 9, the body, and a margin of 2
        // on each side, wider than the 0.8 beside text brackets.
        const double x0 = side == 0 ? 0.0 : W + 2 + frac.width + 2;
        for (int i = 0; i <= 16; ++i) {
            // Sixteen segments follow a half sine: the bulge is 0 at both ends and 0.45 * 9 = 4.05
            // halfway. The opening curve therefore runs from x 6.3 to 2.25 and back.
            const double u = i / 16.0, bulge = 0.45 * W * std::sin(std::numbers::pi * u);
            EXPECT_NEAR(pts[i].x, x0 + (side == 0 ? 0.7 * W - bulge : 0.3 * W + bulge), kTol * 20);
            EXPECT_NEAR(pts[i].y, -A + u * (A + D), kTol * 20);
        }
    }
    EXPECT_NEAR(box.width, W + 2 + frac.width + 2 + W, kTol * 20);
    EXPECT_NEAR(box.ascent, A, kTol * 20);
    EXPECT_NEAR(box.descent, D, kTol * 20);
}

TEST(LayoutFence, EmptySideSlashesAndBraces) {
    // No opening delimiter: 0.05 s of room, then the margin.
    const MathBox open_empty = lay(R"(["d","","|",["g",[["i","x"]]]])", 20.0f);
    EXPECT_NEAR(texts_of(open_empty)[0].pos.x, 1.0 + 0.8, kTol * 20);

    // Slashes have no drawn form: text even around a tall body.
    const MathBox slashes = lay(R"(["d","/","/",["f",["n","1"],["n","2"]]])", 20.0f);
    EXPECT_TRUE(shapes_of<MathPolyline>(slashes).empty());
    EXPECT_EQ(texts_of(slashes).front().text, "/");

    const MathBox braces = lay(R"(["d","{","}",["f",["n","1"],["n","2"]]])", 20.0f);
    const auto lines = shapes_of<MathPolyline>(braces);
    ASSERT_EQ(lines.size(), 2u);
    // Top and bottom are read from the laid-out box, so these checks tie the curve to the box's
    // own extents and do not test how tall the box is.
    const double W = 9.0, top = -braces.ascent, bottom = braces.descent, middle = (bottom + top) / 2;
    const auto& open = lines[0].points;
    ASSERT_EQ(open.size(), 49u);
    EXPECT_NEAR(open[0].x, 0.82 * W, kTol * 20);
    EXPECT_NEAR(open[0].y, top, kTol * 20);
    // Of the 49 points, number 24 is the tip, at 0.08 * 9 = 0.72 and level with the middle. The
    // ends lie at 7.38 on the body's side.
    EXPECT_NEAR(open[24].x, 0.08 * W, kTol * 20);
    EXPECT_NEAR(open[24].y, middle, kTol * 20);
    EXPECT_NEAR(open[48].x, 0.82 * W, kTol * 20);
    EXPECT_NEAR(open[48].y, bottom, kTol * 20);
    EXPECT_NEAR(open[12].x, 0.45 * W, kTol * 20);  // the stem
    const auto& close = lines[1].points;
    // The closing brace fills the last 9 units of the box. Its fractions mirror the opening ones,
    // 1 - 0.82 = 0.18 and 1 - 0.08 = 0.92.
    const double x0 = braces.width - W;
    EXPECT_NEAR(close[0].x, x0 + 0.18 * W, kTol * 20);
    EXPECT_NEAR(close[24].x, x0 + 0.92 * W, kTol * 20);
}

TEST(StretchyDelimiter, DrawnFormsTable) {
    // A = 10, D = 6 at size 20: W = 9, top -10, bottom 6, middle -2, stroke 1.5.
    struct Case {
        const char* text;
        // One list of points per stroke, in drawing order. The x values are fractions of the width
        // 9, such as 0.8 * 9 = 7.2 and 0.35 * 9 = 3.15; the double bar is the entry with two
        // strokes.
        std::vector<std::vector<ImVec2>> lines;
    } cases[] = {
        {"[", {{{7.2f, -10}, {3.15f, -10}, {3.15f, 6}, {7.2f, 6}}}},
        {"]", {{{1.8f, -10}, {5.85f, -10}, {5.85f, 6}, {1.8f, 6}}}},
        {"⌈", {{{7.2f, -10}, {3.15f, -10}, {3.15f, 6}}}},
        {"⌊", {{{3.15f, -10}, {3.15f, 6}, {7.2f, 6}}}},
        {"⌉", {{{1.8f, -10}, {5.85f, -10}, {5.85f, 6}}}},
        {"⌋", {{{5.85f, -10}, {5.85f, 6}, {1.8f, 6}}}},
        {"|", {{{4.5f, -10}, {4.5f, 6}}}},
        {"‖", {{{3.15f, -10}, {3.15f, 6}}, {{5.85f, -10}, {5.85f, 6}}}},
        {"⟨", {{{7.2f, -10}, {2.25f, -2}, {7.2f, 6}}}},
        {"⟩", {{{1.8f, -10}, {6.75f, -2}, {1.8f, 6}}}},
    };
    const MathContext context = test_context();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MathBox box = stretchy_delimiter(context, c.text, 10.0f, 6.0f, 20.0f, IM_COL32_WHITE);
        // The width follows the size, 0.45 * 20, and not the requested height.
        EXPECT_FLOAT_EQ(box.width, 9.0f);
        EXPECT_FLOAT_EQ(box.ascent, 10.0f);
        EXPECT_FLOAT_EQ(box.descent, 6.0f);
        const auto lines = shapes_of<MathPolyline>(box);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t l = 0; l < lines.size(); ++l) {
            EXPECT_FLOAT_EQ(lines[l].stroke, 1.5f);
            ASSERT_EQ(lines[l].points.size(), c.lines[l].size());
            for (std::size_t i = 0; i < c.lines[l].size(); ++i) {
                EXPECT_NEAR(lines[l].points[i].x, c.lines[l][i].x, 1e-4);
                EXPECT_NEAR(lines[l].points[i].y, c.lines[l][i].y, 1e-4);
            }
        }
    }
    // The stroke never thins below 1.3; a text with no drawn form is a text run of its own size.
    EXPECT_FLOAT_EQ(shapes_of<MathPolyline>(stretchy_delimiter(context, "|", 5, 5, 10, 0))[0].stroke, 1.3f);
    const MathBox slash = stretchy_delimiter(context, "/", 30.0f, 30.0f, 20.0f, IM_COL32_WHITE);
    EXPECT_EQ(texts_of(slash).size(), 1u);
    // The requested 30 up and 30 down are ignored: a glyph is not stretched and reports its usual
    // 14.8.
    EXPECT_NEAR(slash.ascent, 14.8, kTol * 20);
    EXPECT_NEAR(slash.width, font_width("math", "/", 20), kTol * 20);
}

TEST(StretchyDelimiter, ParenCurveIsMirroredForTheClosingOne) {
    const auto open = paren_curve_points(-10, 6, 9, false);
    const auto close = paren_curve_points(-10, 6, 9, true);
    ASSERT_EQ(open.size(), 17u);
    ASSERT_EQ(close.size(), 17u);
    EXPECT_NEAR(open[0].x, 6.3, 1e-5);
    // Halfway, the sine is 1 and the whole bulge of 0.45 * 9 = 4.05 is taken off the starting 0.7
    // * 9 = 6.3.
    EXPECT_NEAR(open[8].x, 6.3 - 4.05, 1e-5);
    EXPECT_NEAR(open[8].y, -2, 1e-5);
    // Mirroring about the middle of the width makes each pair of x values add up to 9, whatever
    // the bulge.
    for (int i = 0; i <= 16; ++i) EXPECT_NEAR(open[i].x + close[i].x, 9.0, 1e-5);
}

TEST(LayoutMatrix, TwoColumnsWithAShortSecondRow) {
    const MathBox box = lay(R"j(["m",[[["i","a"],["i","b"]],[["i","c"]]],"(",")"])j", 20.0f);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 3u);
    const double wa = font_width("math-it", "a", 20), wb = font_width("math-it", "b", 20),
                 wc = font_width("math-it", "c", 20);
    // A column is as wide as its widest cell. The second row has no cell in column 1, so b alone
    // sets that width.
    const double c0 = std::max(wa, wc), c1 = wb;
    // Rows: heights max(14, 0.54 s or 0.74 s) and depths 4; H = (14.8 + 4) + 0.28 s + (14 + 4).
    const double h0 = 14.8, h1 = 14.0, e = 4.0;
    // H is 14.8 + 4 + 5.6 + 14 + 4 = 42.4. The block is centred on the axis, 0.3 of the size above
    // the baseline, so its top lies at z = 6 + 21.2 = 27.2.
    const double H = h0 + e + 5.6 + h1 + e, z = 6 + 0.5 * H;
    const double left = 9 + 3.6;  // the drawn delimiter and the 0.18 s space
    EXPECT_NEAR(runs[0].pos.x, left + (c0 - wa) / 2, kTol * 20);
    // Columns are 0.8 of the size apart, 16 at 20, and cells are centred in them when no alignment
    // is given.
    EXPECT_NEAR(runs[1].pos.x, left + c0 + 16 + (c1 - wb) / 2, kTol * 20);
    EXPECT_NEAR(runs[2].pos.x, left + (c0 - wc) / 2, kTol * 20);  // column 0
    EXPECT_NEAR(baseline_of(runs[0], "math-it"), -z + h0, kTol * 20);
    // The second baseline lies at 14.8 + 4 + 5.6 - 27.2 + 14 = 11.2, below the matrix's own
    // baseline at 0.
    EXPECT_NEAR(baseline_of(runs[2], "math-it"), h0 + e + 5.6 - z + h1, kTol * 20);
    const double width = c0 + 16 + c1;
    EXPECT_NEAR(box.width, left + width + 3.6 + 9, kTol * 20);
    const auto curves = shapes_of<MathPolyline>(box);
    ASSERT_EQ(curves.size(), 2u);
    // The delimiters pass the rows by 0.06 of the size at both ends: 27.2 + 1.2 = 28.4 up and 42.4
    // - 27.2 + 1.2 = 16.4 down.
    EXPECT_NEAR(curves[0].points.front().y, -(z + 1.2), kTol * 20);
    EXPECT_NEAR(curves[0].points.back().y, H - z + 1.2, kTol * 20);
    EXPECT_NEAR(box.ascent, z + 1.2, kTol * 20);
}

TEST(LayoutMatrix, AlignedColumnsRightThenLeft) {
    const MathBox box =
        lay(R"(["m",[[["i","x"],["o","="],["n","1"]],[["i","yy"],["o","="],["n","22"]]],"","","rl"])", 20.0f);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 6u);
    const double c0 = std::max(font_width("math-it", "x", 20), font_width("math-it", "yy", 20));
    const double c1 = font_width("math", "=", 20);
    const double c2 = font_width("math", "22", 20);
    EXPECT_NEAR(runs[0].pos.x, c0 - font_width("math-it", "x", 20), kTol * 20);              // right-aligned
    EXPECT_NEAR(runs[1].pos.x, c0 + 20, kTol * 20);                                          // then 1.0 s
    // The alignment letters repeat along the columns, so the third is right-aligned again: "1"
    // ends where "22" ends. It joins the equals sign directly, while the first two columns are 20
    // apart.
    EXPECT_NEAR(runs[2].pos.x, c0 + 20 + c1 + c2 - font_width("math", "1", 20), kTol * 20);  // no gap
    EXPECT_NEAR(box.width, c0 + 20 + c1 + c2, kTol * 20);
    EXPECT_TRUE(shapes_of<MathPolyline>(box).empty());

    const MathBox left = lay(R"(["m",[[["i","x"],["n","22"]],[["i","yy"],["n","1"]]],"","","l"])", 20.0f);
    const auto lr = texts_of(left);
    EXPECT_NEAR(lr[0].pos.x, 0.0, kTol);
    EXPECT_NEAR(lr[1].pos.x, c0 + 20, kTol * 20);
    // Runs come row by row, so index 3 is the second row's second cell. It starts at the same x as
    // "22" above it, which shows that one letter l serves both columns.
    EXPECT_NEAR(lr[3].pos.x, c0 + 20, kTol * 20);
}

TEST(LayoutMatrix, EmptyMatrixStandsOnTheAxis) {
    const MathBox box = lay(R"(["m",[],"",""])", 20.0f);
    EXPECT_TRUE(box.items.empty());
    EXPECT_EQ(box.width, 0.0f);
    // With H = 0 the top is z = 6, the axis height. The bottom would be 0 - 6 = -6, which is held
    // at 0.
    EXPECT_NEAR(box.ascent, 6.0, kTol);
    EXPECT_EQ(box.descent, 0.0f);
    // With delimiters, they reach 0.06 s beyond it.
    const MathBox fenced = lay(R"(["m",[],"[","]"])", 20.0f);
    EXPECT_NEAR(fenced.width, 9 + 3.6 + 3.6 + 9, kTol * 20);
    EXPECT_NEAR(fenced.ascent, 7.2, kTol);
    // The 1.2 is added after the descent is held at 0; adding it to -6 would give a negative
    // descent.
    EXPECT_NEAR(fenced.descent, 1.2, kTol);
}

}  // namespace
}  // namespace kalvor
