// Fractions, radicals and scripts. Expected positions are worked out from the layout rules by
// hand (the constants below are those of the rules), with text widths from the font files.
#include "window/math/math_test_util.hpp"

namespace kalvor {
namespace {

using namespace math_test;

// Checks where the parts of fractions, radicals and scripts land by laying out small JSON formulas
// and comparing runs, bars and polylines with hand-computed points. Text runs are read by their
// position in drawing order, or looked up by their text with the helper here, which returns a
// pointer into the caller's vector. Positions are measured from the baseline with y growing
// downwards, so raised parts have negative y. Most numbers are fractions of the text size written
// out in points, so changing a test's size means working them out again.
const MathText* run_with(const std::vector<MathText>& runs, std::string_view text, std::size_t nth = 0) {
    for (const MathText& t : runs) {
        // nth is only decremented when the text matches, so it counts matches and 0 means the
        // first one.
        if (t.text == text && nth-- == 0) return &t;
    }
    // Marks the test as failed without ending it; the caller then receives null.
    ADD_FAILURE() << "no run " << text;
    return nullptr;
}

TEST(LayoutFraction, DisplayFractionAt21) {
    const MathBox box = lay(R"(["f",["n","1"],["n","2"]])", 21.0f);
    const double w1 = font_width("math", "1", 21), w2 = font_width("math", "2", 21);
    // Side room of 0.12 s = 2.52 on both sides of the wider part. The narrower part is centred in
    // the same width.
    const double W = 2 * 2.52 + std::max(w1, w2);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].size, 21.0f);
    EXPECT_FLOAT_EQ(runs[1].size, 21.0f);
    // Numerator: bar centre 6.3, half bar 0.5775, gap 3.36, the digit's descent 0.42.
    EXPECT_NEAR(baseline_of(runs[0], "math"), -(6.3 + 0.5775 + 3.36 + 0.42), kTol * 21);
    EXPECT_NEAR(runs[0].pos.x, (W - w1) / 2, kTol * 21);
    // The denominator hangs from the bar's lower edge: -5.7225, plus the gap of 3.36 and the
    // digit's ascent of 0.74 x 21 = 15.54, gives 13.1775.
    EXPECT_NEAR(baseline_of(runs[1], "math"), 0.5775 - 6.3 + 3.36 + 15.54, kTol * 21);
    const auto bars = shapes_of<MathRect>(box);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(bars[0].min.y, -6.3 - 0.5775, kTol);
    EXPECT_NEAR(bars[0].max.y - bars[0].min.y, 1.155, kTol);
    // The bar starts 0.06 s in from the box's edge, so it reaches 1.26 past the wider part on
    // either side.
    EXPECT_NEAR(bars[0].min.x, 1.26, kTol);
    EXPECT_NEAR(bars[0].max.x, W - 1.26, kTol * 21);
    EXPECT_NEAR(box.width, W, kTol * 21);
    EXPECT_NEAR(box.ascent, 10.6575 + 15.54, kTol * 21);
    EXPECT_NEAR(box.descent, 13.1775 + 0.42, kTol * 21);
    EXPECT_FALSE(box.single_letter);
}

// Outside display the parts shrink to 0.71 of the size and the gap to 0.1 s. The bar would be
// 0.055 x 10 = 0.55 thick but is held at one point.
TEST(LayoutFraction, SmallFractionHasScriptSizedPartsAndAOnePointBar) {
    const MathBox box = lay(R"(["f",["n","1"],["n","2"]])", 10.0f, false);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].size, 7.1f);
    // axis 3, half bar 0.5, gap 1.0, descent 0.02 x 7.1
    EXPECT_NEAR(baseline_of(runs[0], "math"), -(3 + 0.5 + 1 + 0.142), kTol * 10);
    EXPECT_NEAR(baseline_of(runs[1], "math"), 0.5 - 3 + 1 + 0.74 * 7.1, kTol * 10);
    const auto bars = shapes_of<MathRect>(box);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(bars[0].max.y - bars[0].min.y, 1.0, kTol);
    EXPECT_NEAR(bars[0].min.x, 0.6, kTol);
}

// Only the integer 0 removes the bar; 0.0 and the string "0" keep it. The box stays exactly the
// same size, so the room for the bar is still reserved.
TEST(LayoutFraction, ThirdArgumentZeroDropsOnlyTheBar) {
    const MathBox with_bar = lay(R"(["f",["n","1"],["n","2"],0.0])", 21.0f);
    const MathBox without = lay(R"(["f",["n","1"],["n","2"],0])", 21.0f);
    EXPECT_EQ(shapes_of<MathRect>(with_bar).size(), 1u);
    EXPECT_EQ(shapes_of<MathRect>(without).size(), 0u);
    EXPECT_EQ(with_bar.width, without.width);
    EXPECT_EQ(with_bar.ascent, without.ascent);
    EXPECT_EQ(with_bar.descent, without.descent);
    EXPECT_EQ(shapes_of<MathRect>(lay(R"(["f",["n","1"],["n","2"],"0"])")).size(), 1u);
}

// The parts of a display fraction keep the full size but are no longer in display themselves. The
// inner fraction therefore sets its digits at 0.71 x 21 = 14.91 while the 3 stays at 21.
TEST(LayoutFraction, FractionInsideADisplayFractionShrinks) {
    const MathBox box = lay(R"(["f",["f",["n","1"],["n","2"]],["n","3"]])", 21.0f);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FLOAT_EQ(run_with(runs, "1")->size, 14.91f);
    EXPECT_FLOAT_EQ(run_with(runs, "2")->size, 14.91f);
    EXPECT_FLOAT_EQ(run_with(runs, "3")->size, 21.0f);
}

TEST(LayoutRadical, SquareRootOfTwoAt20) {
    const MathBox box = lay(R"(["q",["n","2"]])", 20.0f);
    const double w = font_width("math", "2", 20);
    const auto signs = shapes_of<MathPolyline>(box);
    ASSERT_EQ(signs.size(), 1u);
    // hook k 12.4, top T = 14.8 + 3.2, bottom B = 0.8 + 0.4, stroke 1.2
    const double expect[5][2] = {{0, -5.4}, {2.232, -7.2}, {5.952, 1.2}, {12.4, -18}, {12.4 + w + 2, -18}};
    // The sign is one stroke: start of the hook, its small peak, the bottom, the corner, the end
    // of the overline. The first x values are 0.18 and 0.48 of the hook's 12.4, the first heights
    // 0.3 and 0.4 of T = 18.
    ASSERT_EQ(signs[0].points.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(signs[0].points[i].x, expect[i][0], kTol * 20) << i;
        EXPECT_NEAR(signs[0].points[i].y, expect[i][1], kTol * 20) << i;
    }
    EXPECT_NEAR(signs[0].stroke, 1.2, kTol);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].pos.x, 13.4, kTol * 20);  // 0.05 s after the corner
    // The overline runs 2 points past the radicand, and another 1.2 closes the box.
    EXPECT_NEAR(box.width, 12.4 + w + 3.2, kTol * 20);
    // The stroke's thickness is added above the overline, whereas the descent is simply the sign's
    // lowest point.
    EXPECT_NEAR(box.ascent, 18 + 1.2, kTol * 20);
    EXPECT_NEAR(box.descent, 1.2, kTol * 20);
}

TEST(LayoutRadical, IndexShiftsTheSignOnlyByItsExcessWidth) {
    struct Case {
        const char* json;
        const char* index;
    } cases[] = {{R"(["q",["i","x"],["n","3"]])", "3"}, {R"(["q",["i","x"],["n","10"]])", "10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const MathBox box = lay(c.json, 20.0f);
        // Two script steps below 20, with half the base size as the floor. 10.082 is just above
        // the floor of 10, so the floor does not apply.
        const double index_size = std::max(0.71 * 0.71 * 20, 10.0);  // 10.082
        const double wi = font_width("math", c.index, index_size);
        // An index may use up to 0.35 of the hook, 4.34 points, for nothing. Only the width beyond
        // that moves the sign: one 6 points wide would shift it by 1.66.
        const double o = std::max(0.0, wi - 0.35 * 12.4);
        const auto runs = texts_of(box);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_NEAR(runs[0].size, index_size, kTol);
        const double T = 0.54 * 20 + 3.2;
        // For an x, T = 10.8 + 3.2 = 14, so the index's baseline is 2.1 + 2 + 0.2 = 4.3 above the
        // row's.
        EXPECT_NEAR(baseline_of(runs[0], "math"), -(0.15 * T + 2 + 0.02 * index_size), kTol * 20);
        EXPECT_NEAR(shapes_of<MathPolyline>(box)[0].points[0].x, o, kTol * 20);
        EXPECT_NEAR(runs[1].pos.x, o + 12.4 + 1, kTol * 20);
    }
    // A narrow index leaves the sign where it is.
    const MathBox narrow = lay(R"(["q",["i","x"],["r","."]])", 20.0f);
    EXPECT_EQ(shapes_of<MathPolyline>(narrow)[0].points[0].x, 0.0f);
}

// One base with its scripts. The family names the font the base's width is measured in; the fonts
// of the scripts are picked in the loop.
struct ScriptCase {
    const char* name;
    const char* json;
    const char* base_family;
    const char* base;
    const char* sup;  // null: none
    const char* sub;
    // The gap is counted from the base's right edge. U is how far the superscript's baseline is
    // raised and D how far the subscript's is lowered; a script that is absent leaves its value at
    // 0, unchecked.
    double sup_x_gap, U, D;  // in points, at size 20
};

TEST(LayoutScripts, PlacementTable) {
    // A superscript rises 0.42 s = 8.4, or the base's ascent less 0.3 s if that is more. An x
    // gives only 10.8 - 6 = 4.8, so 8.4 stands; a digit gives 14.8 - 6 = 8.8 and wins.
    const double x_asc = 10.8, n_asc = 14.8;
    (void)x_asc;
    // In "^_" nodes the subscript comes before the superscript. With a y above, the script bottoms
    // out at 8.4 - 3.124 = 5.276 while the 1 below would reach up to 10.508 - 5 = 5.508. Opening
    // the required 2.4 between them pushes the subscript from 5 to 7.632.
    const ScriptCase cases[] = {
        {"subscript 0.02 s after x", R"(["_",["i","x"],["n","1"]])", "math-it", "x", nullptr, "1", 0, 0, 3.6},
        {"superscript 0.06 s after a single letter", R"(["^",["i","x"],["n","2"]])", "math-it", "x", "2", nullptr, 1.2,
         8.4, 0},
        {"superscript 0.02 s after a number; raised above a tall base", R"(["^",["n","10"],["n","2"]])", "math", "10",
         "2", nullptr, 0.4, n_asc - 6, 0},
        {"both: subscript dropped to 0.25 s", R"(["^_",["i","x"],["n","1"],["n","2"]])", "math-it", "x", "2", "1", 1.2,
         8.4, 5},
        {"both: a deep superscript pushes the subscript down for clearance", R"(["^_",["i","x"],["n","1"],["i","y"]])",
         "math-it", "x", "y", "1", 1.2, 8.4, 5 + (2.4 - ((8.4 - 0.22 * 14.2) - (0.74 * 14.2 - 5)))},
        {"subscript pushed by a deep base", R"(["_",["i","y"],["i","a"]])", "math-it", "y", nullptr, "a", 0, 0,
         4.4 + 1.2},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MathBox box = lay(c.json, 20.0f);
        const auto runs = texts_of(box);
        const double w = font_width(c.base_family, c.base, 20);
        // The scripts share the space after the base, so the one that reaches further sets the
        // width.
        double extent = 0;
        if (c.sup) {
            // A superscript is drawn straight after the base and a subscript last, which is why
            // the two are fetched from different ends.
            const MathText* sup = &runs[1];
            EXPECT_EQ(sup->text, c.sup);
            EXPECT_FLOAT_EQ(sup->size, 14.2f);
            EXPECT_NEAR(sup->pos.x, w + c.sup_x_gap, kTol * 20);
            // The y here and the a below are the only italic scripts in the table, and each family
            // has its own baseline and widths.
            const char* fam = std::string_view(c.sup) == "y" ? "math-it" : "math";
            EXPECT_NEAR(baseline_of(*sup, fam), -c.U, kTol * 20);
            extent = std::max(extent, c.sup_x_gap + font_width(fam, c.sup, 14.2));
        }
        if (c.sub) {
            const MathText* sub = &runs.back();
            EXPECT_EQ(sub->text, c.sub);
            // The subscript stays 0.02 s = 0.4 from the base even when a superscript is set
            // further out for the letter's slant.
            EXPECT_NEAR(sub->pos.x, w + 0.4, kTol * 20);
            const char* fam = std::string_view(c.sub) == "a" ? "math-it" : "math";
            EXPECT_NEAR(baseline_of(*sub, fam), c.D, kTol * 20);
            extent = std::max(extent, 0.4 + font_width(fam, c.sub, 14.2));
        }
        // The last 0.04 s = 0.8 is the space that follows ordinary scripts.
        EXPECT_NEAR(box.width, w + extent + 0.8, kTol * 20);
        EXPECT_FALSE(box.single_letter);
    }
}

TEST(LayoutScripts, PrimeHugsTheBaseWithNoScriptSpace) {
    const MathBox box = lay(R"(["^",["i","f"],["r","′"]])", 20.0f);
    const double wf = font_width("math-it", "f", 20);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, "′");
    // A prime is set at 0.92 s instead of 0.71 s and raised by only 0.06 s = 1.2.
    EXPECT_FLOAT_EQ(runs[1].size, 18.4f);
    EXPECT_NEAR(runs[1].pos.x, wf + 3.4, kTol * 20);
    EXPECT_NEAR(baseline_of(runs[1], "math"), -1.2, kTol * 20);
    EXPECT_NEAR(box.width, wf + 3.4 + font_width("math", "′", 18.4), kTol * 20);
    // After a word (not a single letter) the prime sits 0.04 s away.
    const MathBox after_number = lay(R"(["^",["n","10"],["r","′"]])", 20.0f);
    EXPECT_NEAR(texts_of(after_number)[1].pos.x, font_width("math", "10", 20) + 0.8, kTol * 20);
}

// A prime that leads a superscript row is taken out and set against the base. What remains is then
// placed as an ordinary superscript on the base and prime together.
TEST(LayoutScripts, PrimeThenTheRestOfTheSuperscript) {
    const MathBox box = lay(R"(["^",["i","f"],["g",[["r","′"],["n","2"]]]])", 20.0f);
    const double after_prime = font_width("math-it", "f", 20) + 3.4 + font_width("math", "′", 18.4);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].text, "2");
    EXPECT_FLOAT_EQ(runs[2].size, 14.2f);
    EXPECT_NEAR(runs[2].pos.x, after_prime + 0.4, kTol * 20);           // the prime ends the letter's slant
    EXPECT_NEAR(baseline_of(runs[2], "math"), -(14.8 - 6), kTol * 20);  // f is tall
    EXPECT_NEAR(box.width, after_prime + 0.4 + font_width("math", "2", 14.2) + 0.8, kTol * 20);
    // A prime with a subscript: the subscript follows the prime.
    const MathBox both = lay(R"(["^_",["i","f"],["n","1"],["r","′"]])", 20.0f);
    EXPECT_NEAR(texts_of(both)[2].pos.x, after_prime + 0.4, kTol * 20);
}

// The script replaces the operator's own limit, so the 9 must vanish. Both formulas should go
// through the same layout, hence the exact comparisons.
TEST(LayoutScripts, ScriptsOnABigOperatorAreItsLimits) {
    const MathBox scripted = lay(R"(["_",["L","∑",["n","9"],null],["i","i"]])", 21.0f);
    const MathBox limits = lay(R"(["L","∑",["i","i"],null])", 21.0f);
    // Guards the loop below, which reads both lists with one index.
    ASSERT_EQ(scripted.items.size(), limits.items.size());
    EXPECT_EQ(scripted.width, limits.width);
    EXPECT_EQ(scripted.ascent, limits.ascent);
    EXPECT_EQ(scripted.descent, limits.descent);
    const auto a = texts_of(scripted), b = texts_of(limits);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].pos.x, b[i].pos.x);
        EXPECT_EQ(a[i].pos.y, b[i].pos.y);
    }
}

// Each level is 0.71 of the one above: 21, 14.91, 10.5861. The next would be about 7.52 and is
// held at 21 / 2 = 10.5.
TEST(LayoutScripts, NestedScriptsStopShrinkingAtHalfTheBaseSize) {
    const MathBox box = lay(R"(["^",["i","x"],["^",["i","y"],["^",["i","z"],["n","2"]]]])", 21.0f);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FLOAT_EQ(runs[0].size, 21.0f);
    EXPECT_FLOAT_EQ(runs[1].size, 14.91f);
    EXPECT_FLOAT_EQ(runs[2].size, 10.5861f);
    EXPECT_FLOAT_EQ(runs[3].size, 10.5f);
    // A base size that is not a number sets no floor and must not spread into the result, which
    // stays 0.71 x 20.
    EXPECT_FLOAT_EQ(script_size(20.0f, std::numeric_limits<float>::quiet_NaN()), 14.2f);
}

}  // namespace
}  // namespace kalvor
