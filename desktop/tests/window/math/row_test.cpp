// Rows: the automatic spacing around operators, after punctuation and around function names.
// Each case lists its runs and the gap (in ems) expected in front of each; the row's width is the
// runs' widths plus the gaps plus the gap after the last.
#include <string>
#include <vector>

#include "window/math/math_test_util.hpp"

namespace kalvor {
namespace {

using namespace math_test;

// Checks the horizontal spacing of formula rows with a table of JSON rows and the gaps expected in
// them. A single loop lays out each row, walks its text runs with a running pen position built
// from font widths and gaps, and finally compares the row's width with where the pen ended.
// Separate tests cover a word in front of a fenced group and the height and depth of a row. Gaps
// are given in ems, so they are multiplied by the row's size before being compared with positions
// in points.
struct Run {
    const char* family;
    const char* text;
    double gap_before;  // in units of the row's size
};

// One row of the table. The runs must be listed in drawing order, and a spacer in the JSON has no
// run of its own: its width goes into the gap of the run after it.
struct RowCase {
    const char* name;
    const char* json;
    // The row's own text size and the formula's full size. Operator gaps shrink in a row that is
    // smaller than base and not in display: size 14.2 with base 20 uses 0.6 of them.
    float size, base;
    bool display;
    std::vector<Run> runs;
    // Space after the last run, in ems. A comma that ends a row at size 20 adds 0.17 x 20 = 3.4
    // points to the width.
    double gap_after;
};

TEST(LayoutRow, SpacingTable) {
    // 0.168 em, which at size 14.2 is about 2.39 points.
    const double rel = 0.28 * 0.6;  // a relation's gap in a small row
    // The gaps in play are 0.22 around a binary sign, 0.28 around a relation, 0.17 after a comma
    // and 0.2 beside a word. What stands before a sign decides whether it is binary: at the start,
    // or after an opening bracket, a comma or a space, it is unary and gets no gaps. A relation
    // keeps its gaps after a comma, so the two add up to 0.45.
    const std::vector<RowCase> cases = {
        {"binary minus at 20: 4.4 points each side",
         R"(["g",[["i","a"],["o","−"],["n","1"]]])",
         20,
         20,
         true,
         {{"math-it", "a", 0}, {"math", "−", 0.22}, {"math", "1", 0.22}},
         0},
        {"leading sign is tight",
         R"(["g",[["o","−"],["n","1"]]])",
         20,
         20,
         true,
         {{"math", "−", 0}, {"math", "1", 0}},
         0},
        {"sign after an opening bracket is tight",
         R"j(["g",[["r","("],["o","−"],["i","x"],["r",")"]]])j",
         20,
         20,
         true,
         {{"math", "(", 0}, {"math", "−", 0}, {"math-it", "x", 0}, {"math", ")", 0}},
         0},
        {"relation at 20: 5.6 points",
         R"(["g",[["i","n"],["o","="],["n","1"]]])",
         20,
         20,
         true,
         {{"math-it", "n", 0}, {"math", "=", 0.28}, {"math", "1", 0.28}},
         0},
        {"relation in a subscript: gaps times 0.6",
         R"(["g",[["i","n"],["o","="],["n","1"]]])",
         14.2f,
         20,
         false,
         {{"math-it", "n", 0}, {"math", "=", rel}, {"math", "1", rel}},
         0},
        {"display keeps full gaps at any size",
         R"(["g",[["i","n"],["o","+"],["n","1"]]])",
         14.2f,
         20,
         true,
         {{"math-it", "n", 0}, {"math", "+", 0.22}, {"math", "1", 0.22}},
         0},
        {"relation after a comma keeps its gaps; comma adds 0.17",
         R"(["g",[["i","a"],["p",","],["o","<"],["i","b"]]])",
         20,
         20,
         true,
         {{"math-it", "a", 0}, {"math", ",", 0}, {"math", "<", 0.17 + 0.28}, {"math-it", "b", 0.28}},
         0},
        {"plus after a comma is unary",
         R"(["g",[["p",","],["o","+"],["i","b"]]])",
         20,
         20,
         true,
         {{"math", ",", 0}, {"math", "+", 0.17}, {"math-it", "b", 0}},
         0},
        {"comma ending a row still adds its space",
         R"(["g",[["i","s"],["p",","]]])",
         20,
         20,
         true,
         {{"math-it", "s", 0}, {"math", ",", 0}},
         0.17},
        {"comma then identifier",
         R"(["g",[["p",","],["i","s"]]])",
         20,
         20,
         true,
         {{"math", ",", 0}, {"math-it", "s", 0.17}},
         0},
        {"operator after a space is unary",
         R"(["g",[["s",0.25],["o","−"],["n","1"]]])",
         20,
         20,
         true,
         {{"math", "−", 0.25}, {"math", "1", 0}},
         0},
        {"several characters or none: relation gaps",
         R"(["g",[["i","a"],["o","+="],["i","b"],["o",""],["i","c"]]])",
         20,
         20,
         true,
         {{"math-it", "a", 0},
          {"math", "+=", 0.28},
          {"math-it", "b", 0.28},
          {"math", "", 0.28},
          {"math-it", "c", 0.28}},
         0},
        {"word space before ln, none before the bracket",
         R"j(["g",[["i","x"],["r","ln"],["r","("],["i","x"],["r",")"]]])j",
         20,
         20,
         true,
         {{"math-it", "x", 0}, {"math", "ln", 0.2}, {"math", "(", 0}, {"math-it", "x", 0}, {"math", ")", 0}},
         0},
        {"word space after a word before an operand",
         R"(["g",[["r","ln"],["i","x"]]])",
         20,
         20,
         true,
         {{"math", "ln", 0}, {"math-it", "x", 0.2}},
         0},
        {"word space after a closing bracket, not in small sizes reduced",
         R"j(["g",[["r",")"],["r","max"]]])j",
         10,
         20,
         false,
         {{"math", ")", 0}, {"math", "max", 0.2}},
         0},
        {"one letter and letters with a point are not words",
         R"(["g",[["i","x"],["r","T"],["i","y"],["r","rect."],["i","z"]]])",
         20,
         20,
         true,
         {{"math-it", "x", 0}, {"math", "T", 0}, {"math-it", "y", 0}, {"math", "rect.", 0}, {"math-it", "z", 0}},
         0},
        {"loose numbers and strings in a row are skipped",
         R"(["g",[["i","a"],5,"x",[],[3],["o","−"],["n","1"]]])",
         20,
         20,
         true,
         {{"math-it", "a", 0}, {"math", "−", 0.22}, {"math", "1", 0.22}},
         0},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MathBox box = lay(c.json, c.size, c.display, c.base);
        const auto runs = texts_of(box);
        // Has to stop the case on a mismatch, since the loop uses one index for both lists.
        ASSERT_EQ(runs.size(), c.runs.size());
        // The pen position. In the first case a is at 0, the minus at a's width + 4.4, and the 1
        // at that plus the minus's width + 4.4.
        double x = 0.0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            x += c.runs[i].gap_before * c.size;
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_NEAR(runs[i].pos.x, x, kTol * c.size) << "run " << i;
            // A run without characters still has its position and gaps checked, but not its
            // baseline.
            if (*c.runs[i].text) {
                EXPECT_NEAR(baseline_of(runs[i], c.runs[i].family), 0.0, kTol * c.size);
            }
            x += font_width(c.runs[i].family, c.runs[i].text, c.size);
        }
        // x is now the right edge of the last run, so only the closing gap is left to add.
        EXPECT_NEAR(box.width, x + c.gap_after * c.size, kTol * c.size);
        EXPECT_FALSE(box.single_letter);
    }
}

// Contrast with the table's ln case, where the bracket is a plain "r" run and follows the word
// with no space. Here the bracket comes from a fence node and starts 0.2 x 20 = 4 points after the
// word.
TEST(LayoutRow, WordSpaceBeforeAFence) {
    // "d" is an operand kind: Beta and its bracket are set apart by a word space.
    const MathBox box = lay(R"j(["g",[["r","Beta"],["d","(",")",["g",[["i","a"]]]]]])j", 20.0f);
    const auto runs = texts_of(box);
    // The word, two brackets and the letter between them.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].text, "(");
    EXPECT_NEAR(runs[1].pos.x, font_width("math", "Beta", 20) + 0.2 * 20, kTol * 20);
}

TEST(LayoutRow, ExtentIsTheLargestOfTheChildren) {
    // The two extremes come from different children: the digit gives the ascent, 14.8, and the y
    // gives the descent, 4.4.
    const MathBox box = lay(R"(["g",[["i","a"],["n","1"],["i","y"]]])", 20.0f);
    EXPECT_NEAR(box.ascent, 0.74 * 20, kTol);
    EXPECT_NEAR(box.descent, 0.22 * 20, kTol);
    // A row without children is a valid box with no size and nothing to draw, so the zeros are
    // compared exactly.
    const MathBox empty = lay(R"(["g",[]])", 20.0f);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.ascent, 0.0f);
    EXPECT_EQ(empty.descent, 0.0f);
    EXPECT_TRUE(empty.items.empty());
    // A row of one letter is not itself a single letter.
    EXPECT_FALSE(lay(R"(["g",[["i","x"]]])").single_letter);
}

}  // namespace
}  // namespace kalvor
