// Big operators and accents, positions worked out by hand from the layout rules.
#include <cmath>
#include <numbers>

#include "window/math/math_test_util.hpp"

namespace kalvor {
namespace {

using namespace math_test;

// Lays out big operators and accented bodies from small JSON nodes, takes the text runs and drawn
// shapes out of the returned box and compares them with positions computed from font widths and
// fixed fractions of the text size. y grows downwards from the baseline, so a point above it is
// negative, while a box's ascent and descent are both distances counted away from it. The operator
// tests cover limits set below, limits at the side and bare signs. The accent tests cover where a
// mark is centred, how wide it gets and which shapes draw it.
TEST(LayoutBigOperator, DisplaySumWithItsLimitCentredBelow) {
    const MathBox box = lay(R"(["L","∑",["g",[["i","j"]]],null])", 21.0f);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].size, 30.45f);
    // The sign is 1.45 x 21 = 30.45 and its limit 0.71 x 21 = 14.91. The wider of the two sets the
    // column both are centred in.
    const double ws = font_width("math", "∑", 30.45), wj = font_width("math-it", "j", 14.91);
    const double W = std::max(ws, wj);
    // Nominal ascent 0.77 x 30.45 and descent 0.25 x 30.45 centred on the axis 6.3 above.
    const double y0 = -6.3 + (23.4465 - 7.6125) / 2;
    EXPECT_NEAR(baseline_of(runs[0], "math"), y0, kTol * 30);
    EXPECT_NEAR(runs[0].pos.x, (W - ws) / 2, kTol * 30);
    // With y0 = -6.3 + 7.917 = 1.617 the sign ends at 9.2295. The limit follows after a gap of
    // 0.12 x 21 = 2.52 and its own ascent of 8.0514, so its baseline is at about 19.80.
    const double sign_bottom = 7.6125 + y0;
    EXPECT_NEAR(baseline_of(runs[1], "math-it"), sign_bottom + 2.52 + 0.54 * 14.91, kTol * 30);
    EXPECT_NEAR(runs[1].pos.x, (W - wj) / 2, kTol * 30);
    EXPECT_NEAR(box.width, W + 2.1, kTol * 30);
    EXPECT_NEAR(box.ascent, 23.4465 - y0, kTol * 30);
    EXPECT_NEAR(box.descent, sign_bottom + 2.52 + 0.54 * 14.91 + 0.22 * 14.91, kTol * 30);
}

TEST(LayoutBigOperator, InlineSumTakesItsLimitAtTheSide) {
    const MathBox box = lay(R"(["L","∑",["g",[["i","j"]]],null])", 21.0f, false);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].size, 23.1f);
    const double ws = font_width("math", "∑", 23.1);
    // The same centring on the axis with the inline scale 1.1: -6.3 + (17.787 - 5.775) / 2 =
    // -0.294.
    const double y0 = -6.3 + (0.77 * 23.1 - 0.25 * 23.1) / 2;
    EXPECT_NEAR(runs[1].pos.x, ws, kTol * 30);
    // A side limit hangs from the sign's bottom: 5.775 - 0.294 = 5.481, up by 0.1 s = 2.1, then
    // down by half the limit's ascent, 4.026, which gives about 7.41.
    EXPECT_NEAR(baseline_of(runs[1], "math-it"), 0.25 * 23.1 + y0 - 2.1 + 0.5 * 0.54 * 14.91, kTol * 30);
    EXPECT_NEAR(box.width, ws + font_width("math-it", "j", 14.91) + 0.12 * 21, kTol * 30);
}

TEST(LayoutBigOperator, BareSignIsWiderByTheOperatorSpace) {
    // With both limits null only the trailing space is added to the sign: 0.1 s = 2.1 in display
    // but 0.12 s = 2.52 inline.
    const double display = font_width("math", "∏", 21 * 1.45), inline_ = font_width("math", "∏", 21 * 1.1);
    EXPECT_NEAR(lay(R"(["L","∏",null,null])", 21.0f).width, display + 0.1 * 21, kTol * 30);
    EXPECT_NEAR(lay(R"(["L","∏",null,null])", 21.0f, false).width, inline_ + 0.12 * 21, kTol * 30);
}

TEST(LayoutBigOperator, IntegralLimitsStayAtTheSideEvenInDisplay) {
    const MathBox box = lay(R"(["L","∫",["n","0"],["n","1"]])", 21.0f);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 3u);
    const double s = 21, scale = 1.75;
    EXPECT_FLOAT_EQ(runs[0].size, 36.75f);
    const double A = 0.93 * s * scale, N = 0.26 * s * scale;
    const double y0 = -0.3 * s + (A - N) / 2;
    const double w = font_width("math", "∫", s * scale);
    // Extents of the sign once it is shifted by y0 = 6.011: a = 28.166 above the baseline and d =
    // 15.566 below. Both ends are then 21.866 from the axis at 6.3 above, which is what the
    // centring must give.
    const double a = A - y0, d = N + y0;
    // The node names the lower limit first, but the runs come out as sign, upper, lower. The text
    // check on "1" guards that order.
    const MathText& upper = runs[1];
    const MathText& lower = runs[2];
    EXPECT_EQ(upper.text, "1");
    EXPECT_NEAR(upper.pos.x, w, kTol * 30);  // right at the sign's edge
    EXPECT_NEAR(baseline_of(upper, "math"), -(a - 0.35 * s + 0.02 * 14.91), kTol * 30);
    EXPECT_NEAR(lower.pos.x, w - 0.18 * s, kTol * 30);  // tucked under the slant
    EXPECT_NEAR(baseline_of(lower, "math"), d - 0.1 * s + 0.5 * 0.74 * 14.91, kTol * 30);
    // The width is measured to the end of the upper limit, because the lower one starts 0.18 s =
    // 3.78 further left.
    EXPECT_NEAR(box.width, w + font_width("math", "1", 14.91) + 0.12 * s, kTol * 30);
}

TEST(LayoutBigOperator, OperatorWordKeepsItsSizeAndLimitsBelowEvenInline) {
    // Both modes must give the same numbers, down to the trailing 0.1 s = 2.1. A sign such as ∑
    // would change its scale, its limit's place and its trailing space.
    for (bool display : {true, false}) {
        SCOPED_TRACE(display);
        const MathBox box = lay(R"(["L","max",["g",[["^",["i","a"],["r","′"]]]],null])", 21.0f, display);
        const auto runs = texts_of(box);
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[0].text, "max");
        EXPECT_FLOAT_EQ(runs[0].size, 21.0f);
        // A word stands on the baseline and is not centred on the axis as a sign is.
        EXPECT_NEAR(baseline_of(runs[0], "math"), 0.0, kTol * 21);
        const double wm = font_width("math", "max", 21);
        // The prime starts 0.17 of the limit's size after the single letter and is set at 0.92 of
        // that size. It adds no script space at the end, so the limit's width stops at the prime.
        const double wa = font_width("math-it", "a", 14.91) + 0.17 * 14.91 + font_width("math", "′", 0.92 * 14.91);
        const double W = std::max(wm, wa);
        EXPECT_NEAR(runs[1].pos.x, (W - wa) / 2, kTol * 21);
        // Below the word's estimated descent (0.02 s) by the gap 0.12 s and the limit's ascent,
        // which the raised prime sets.
        const double limit_ascent = std::max(0.54 * 14.91, 0.54 * 0.92 * 14.91 + 0.06 * 14.91);
        EXPECT_NEAR(baseline_of(runs[1], "math-it"), 0.42 + 2.52 + limit_ascent, kTol * 21);
        EXPECT_NEAR(box.width, W + 2.1, kTol * 21);
    }
}

TEST(LayoutAccent, BarOverASingleLetterFollowsItsSlant) {
    struct Case {
        const char* json;
        // How far, in points, the mark moves right of the body's centre: 0.08 x 20 = 1.6 for a
        // bare letter, nothing once the letter is wrapped in a row.
        double shift;
    } cases[] = {{R"(["a","bar",["i","x"]])", 1.6}, {R"(["a","bar",["g",[["i","x"]]]])", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const MathBox box = lay(c.json, 20.0f);
        const double w = font_width("math-it", "x", 20);
        // The half-width is 0.45 of the body but at least 0.18 s = 3.6, a floor that counts for
        // bodies narrower than 8 points.
        const double centre = w / 2 + c.shift, h = std::max(3.6, 0.45 * w);
        const auto bars = shapes_of<MathRect>(box);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_NEAR(bars[0].min.x, centre - h, kTol * 20);
        EXPECT_NEAR(bars[0].max.x, centre + h, kTol * 20);
        EXPECT_NEAR(bars[0].max.y, -(10.8 + 2), kTol * 20);
        EXPECT_NEAR(bars[0].min.y, -(10.8 + 2 + 1), kTol * 20);
        // The mark may reach past the body without widening the box, so neighbours keep the
        // spacing of the bare letter.
        EXPECT_NEAR(box.width, w, kTol * 20);
        // The room above the body is a fixed 0.32 s = 6.4, more than the 3 points the bar and its
        // gap take up.
        EXPECT_NEAR(box.ascent, 10.8 + 0.32 * 20, kTol * 20);
        EXPECT_NEAR(box.descent, 0.4, kTol);
        EXPECT_FALSE(box.single_letter);
        // The body is drawn first.
        EXPECT_TRUE(std::holds_alternative<MathText>(box.items.front()));
    }
}

TEST(LayoutAccent, HatHalfWidthIsBoundedBelowAndAbove) {
    const MathBox theta = lay(R"(["a","hat",["i","θ"]])", 20.0f);
    const double w = font_width("math-it", "θ", 20);
    const auto hat = shapes_of<MathPolyline>(theta);
    ASSERT_EQ(hat.size(), 1u);
    ASSERT_EQ(hat[0].points.size(), 3u);
    // The feet of the hat stand 0.1 s = 2 above the body and the tip 0.16 s = 3.2 higher, on the
    // same slanted centre as the bar.
    const double c = w / 2 + 1.6, h = std::max(3.6, 0.45 * w);
    EXPECT_NEAR(hat[0].points[0].x, c - h, kTol * 20);
    EXPECT_NEAR(hat[0].points[1].x, c, kTol * 20);
    EXPECT_NEAR(hat[0].points[1].y, -(10.8 + 2 + 3.2), kTol * 20);
    EXPECT_NEAR(hat[0].points[2].x, c + h, kTol * 20);
    EXPECT_NEAR(hat[0].stroke, 1.0, kTol);
    // Over a 200-point body the half-width stops at 2 s = 40.
    const auto wide = shapes_of<MathPolyline>(lay(R"(["a","hat",["s",10]])", 20.0f));
    EXPECT_NEAR(wide[0].points[2].x - wide[0].points[0].x, 80.0, kTol * 20);
}

TEST(LayoutAccent, EveryMarkByName) {
    // Body ["s",1]: 20 wide, no ascent, not a letter: c = 10, h = 9, F = 2, t = 1.
    struct Case {
        const char* name;
        // How many shapes of each kind the mark must add; a 0 makes a stray shape of that kind
        // fail too.
        int polylines, discs, rings, rects;
    } cases[] = {
        {"hat", 1, 0, 0, 0},  {"bar", 0, 0, 0, 1},  {"vec", 2, 0, 0, 0},   {"dot", 0, 1, 0, 0},
        {"ddot", 0, 2, 0, 0}, {"ring", 0, 0, 1, 0}, {"tilde", 1, 0, 0, 0}, {"", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = std::string(R"(["a",")") + c.name + R"(",["s",1]])";
        const MathBox box = lay(json, 20.0f);
        const auto lines = shapes_of<MathPolyline>(box);
        const auto discs = shapes_of<MathDisc>(box);
        const auto rings = shapes_of<MathRing>(box);
        EXPECT_EQ(static_cast<int>(lines.size()), c.polylines);
        EXPECT_EQ(static_cast<int>(discs.size()), c.discs);
        EXPECT_EQ(static_cast<int>(rings.size()), c.rings);
        EXPECT_EQ(static_cast<int>(shapes_of<MathRect>(box).size()), c.rects);
        const std::string_view name = c.name;
        if (name == "vec") {
            // The shaft ends at c + h = 19, halfway up a 3.2 high mark (2 + 1.6). The head is a
            // second polyline whose ends lie 2.4 back and 1.6 to either side of the shaft.
            EXPECT_NEAR(lines[0].points[1].x, 19.0, kTol);
            EXPECT_NEAR(lines[0].points[1].y, -3.6, kTol);
            EXPECT_NEAR(lines[1].points[0].x, 19.0 - 2.4, kTol);
            EXPECT_NEAR(lines[1].points[0].y, -3.6 - 1.6, kTol);
            EXPECT_NEAR(lines[1].points[2].y, -3.6 + 1.6, kTol);
        } else if (name == "dot") {
            EXPECT_NEAR(discs[0].centre.x, 10.0, kTol);
            EXPECT_NEAR(discs[0].centre.y, -3.2, kTol);
            EXPECT_NEAR(discs[0].radius, 1.1, kTol);
        } else if (name == "ddot") {
            // The two dots sit 0.12 s = 2.4 to either side of the centre, left one first.
            EXPECT_NEAR(discs[0].centre.x, 7.6, kTol);
            EXPECT_NEAR(discs[1].centre.x, 12.4, kTol);
        } else if (name == "ring") {
            EXPECT_NEAR(rings[0].centre.y, -3.8, kTol);
            EXPECT_NEAR(rings[0].radius, 1.6, kTol);
            EXPECT_NEAR(rings[0].stroke, 0.8, kTol);
        } else if (name != "hat" && name != "bar") {
            ASSERT_EQ(lines[0].points.size(), 13u);
            // One full sine period in 12 steps of 1.5 points from x = 1 to 19. The wave rises
            // first: i = 3 gives x = 5.5, y = -4.8, and i = 9 dips to -2.4.
            for (int i = 0; i <= 12; ++i) {
                EXPECT_NEAR(lines[0].points[i].x, 1.0 + i * 18.0 / 12, kTol);
                EXPECT_NEAR(lines[0].points[i].y, -3.6 - 1.2 * std::sin(2 * std::numbers::pi * i / 12), kTol);
            }
        }
        // The body has no ascent, so this is the reserved 0.32 s alone, the same whichever mark is
        // drawn.
        EXPECT_NEAR(box.ascent, 0.32 * 20, kTol);
    }
}

}  // namespace
}  // namespace kalvor
