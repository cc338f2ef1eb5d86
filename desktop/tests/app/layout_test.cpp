// Expected sizes worked by hand from the page formulas (figures in the comments).
#include "app/layout.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kalvor::app {
namespace {

// The first value has first_chars digits and later rows have three, since the length of the first
// value changes the estimate. With rows = 0 the result is solved but holds no row.
ComputeResult solved(std::size_t rows, std::size_t first_chars, std::string caption) {
    ComputeResult r;
    r.outcome = "SOLVED";
    r.solved = true;
    for (std::size_t i = 0; i < rows; ++i) r.rows.push_back({"x", "", std::string(i ? 3 : first_chars, '7'), "", ""});
    r.caption = std::move(caption);
    return r;
}

// Leaves solved at its default, so the estimate goes by the length of the message.
ComputeResult refused(std::size_t message_bytes) {
    ComputeResult r;
    r.outcome = "INVALID_INPUT";
    r.message = std::string(message_bytes, 'm');
    return r;
}

// A solved result starts at 142 for one row, gains 14 once the first value passes 40 characters,
// 30 for each further row and 26 for a caption: three rows and a caption give 142 + 2 x 30 + 26 =
// 228. An unsolved one takes 110 plus 20 for each started run of 70 message bytes, so 140 bytes
// count two and 141 count three.
TEST(AnswerEstimate, FollowsTheResult) {
    struct Case {
        const char* what;
        std::optional<ComputeResult> result;
        float expected;
    } cases[] = {
        {"no result", std::nullopt, 150},
        {"one row of 40 characters", solved(1, 40, ""), 142},
        {"one row of 41 characters", solved(1, 41, ""), 156},
        {"three rows and a caption", solved(3, 5, "c"), 142 + 60 + 26},
        {"no rows counts as one", solved(0, 0, ""), 142},
        {"unsolved, 141-byte message", refused(141), 20 * 3 + 110},
        {"unsolved, 140-byte message", refused(140), 20 * 2 + 110},
        {"unsolved, empty message", refused(0), 110},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(answer_estimate(c.result), c.expected) << c.what;
}

// The arguments are left, right, top, bottom, the answer estimate, the number of figures and their
// height over width. A width of exactly 880 is already wide.
TEST(CapabilityLayout, NarrowBelow880) {
    EXPECT_EQ(capability_layout(0, 879, 0, 800, 150, 0, 1).kind, LayoutKind::Narrow);
    EXPECT_NE(capability_layout(0, 880, 0, 800, 150, 0, 1).kind, LayoutKind::Narrow);
    EXPECT_EQ(layout_name(LayoutKind::WideTabs), "wide, figures and explanation as tabs");
}

TEST(CapabilityLayout, NarrowHeights) {
    // H = 800: min(clamp(150, 130, 304), 548) = 150.
    auto tall = capability_layout(10, 600, 100, 900, 150, 0, 1);
    EXPECT_FLOAT_EQ(tall.answer.bottom, 250);
    EXPECT_FLOAT_EQ(tall.tab_row.top, 260);
    EXPECT_FLOAT_EQ(tall.content.top, 302);
    EXPECT_FLOAT_EQ(tall.content.bottom, 900);
    EXPECT_FLOAT_EQ(tall.answer.left, 10);
    EXPECT_FLOAT_EQ(tall.answer.right, 600);
    // H = 300: max(114, 130) = 130 and max(48, 110) = 110.
    auto low = capability_layout(0, 600, 0, 300, 150, 0, 1);
    // On a low page the clamp gives 130, and the second bound, held up at 110, then cuts the
    // answer to 110.
    EXPECT_FLOAT_EQ(low.answer.height(), 110);
}

TEST(CapabilityLayout, WideColumns) {
    struct Case {
        float width, left_column;
    } cases[] = {{1000, 420}, {2000, 600}, {880, 0.42f * 880}, {700 / 0.42f + 1, 600}};
    // The left column takes 0.42 of the width up to 600: 1000 gives 420, while 2000 would give 840
    // and is held at 600. Answer and inputs share that right edge, and the explanation begins
    // after a gap of 14.
    for (const Case& c : cases) {
        auto l = capability_layout(0, c.width, 0, 800, 150, 0, 1);
        EXPECT_FLOAT_EQ(l.answer.right, c.left_column) << c.width;
        EXPECT_FLOAT_EQ(l.inputs.right, c.left_column) << c.width;
        EXPECT_FLOAT_EQ(l.explanation.left, c.left_column + 14) << c.width;
    }
    // The answer takes clamp(E, 140, H / 2) of the left column, the inputs the rest below 14.
    auto l = capability_layout(0, 1000, 0, 800, 500, 0, 1);
    EXPECT_FLOAT_EQ(l.answer.bottom, 400);
    EXPECT_FLOAT_EQ(l.inputs.top, 414);
    EXPECT_FLOAT_EQ(capability_layout(0, 1000, 0, 800, 100, 0, 1).answer.bottom, 140);
}

TEST(CapabilityLayout, WideWithoutFigures) {
    auto l = capability_layout(0, 1000, 0, 800, 150, 0, 1);
    EXPECT_EQ(l.kind, LayoutKind::Wide);
    EXPECT_FLOAT_EQ(l.figures.bottom, 120);  // min(240, 120)
    EXPECT_FLOAT_EQ(l.explanation.top, 134);
    EXPECT_FLOAT_EQ(capability_layout(0, 1000, 0, 300, 150, 0, 1).figures.bottom, 90);  // 0.3 x 300
}

TEST(CapabilityLayout, TabsWhenLowAndFiguresSmall) {
    // W = 880: right column 880 - 383.6 = 496.4 wide; H = 500: G1 = min(320, 316) = 316; four square
    // figures give at best 106.1 (four columns), below 250.
    auto low = capability_layout(0, 880, 0, 500, 150, 4, 1);
    EXPECT_EQ(low.kind, LayoutKind::WideTabs);
    EXPECT_FLOAT_EQ(low.tab_row.bottom, 32);
    EXPECT_FLOAT_EQ(low.content.top, 40);
    EXPECT_FLOAT_EQ(low.content.left, 0.42f * 880 + 14);
    // With 100 points more height both areas stay, though four square figures still cannot reach
    // 250: two columns are at most 224.2 wide, and one column of four would need over 1000 points
    // of height. So small figures alone do not bring the tabs.
    EXPECT_EQ(capability_layout(0, 880, 0, 600, 150, 4, 1).kind, LayoutKind::Wide);
}

TEST(CapabilityLayout, OneFigureShrinksItsArea) {
    // W = 900, H = 800: right column 508 wide, G2 = 512; one 520 x 340 figure: size min(472, 648.5) = 472;
    // the area is 472 x 340/520 + 24 + 70 = 402.615 < 512.
    auto l = capability_layout(0, 900, 0, 800, 150, 1, 340.0f / 520.0f);
    EXPECT_EQ(l.kind, LayoutKind::Wide);
    EXPECT_NEAR(l.figures.bottom, 402.615, 1e-3);
    EXPECT_NEAR(l.explanation.top, 416.615, 1e-3);
}

TEST(FigureSize, SmallerOfWidthAndHeight) {
    // Two columns, four figures: w = (496.4 - 36 - 12) / 2 = 224.2, h = ((316 - 64 - 12) / 2 - 24) / 1 = 96.
    EXPECT_FLOAT_EQ(figure_size(2, 316, 4, 496.4f, 1), 96);
    // Four columns make one row, whose height allows 316 - 64 - 24 = 228, so the width decides:
    // 424.4 / 4 = 106.1.
    EXPECT_FLOAT_EQ(figure_size(4, 316, 4, 496.4f, 1), (496.4f - 36 - 36) / 4);
}

TEST(PageRules, Thresholds) {
    // No choice (nullopt) goes by the width, from 900 up; a given true or false wins over it.
    EXPECT_FALSE(navigation_visible(std::nullopt, 899));
    EXPECT_TRUE(navigation_visible(std::nullopt, 900));
    EXPECT_TRUE(navigation_visible(true, 400));
    EXPECT_FALSE(navigation_visible(false, 1600));

    EXPECT_EQ(input_columns(819), 1);
    EXPECT_EQ(input_columns(820), 2);

    struct Columns {
        float width;
        int columns;
    } cols[] = {{100, 1}, {679, 1}, {680, 2}, {1019, 2}, {1020, 3}, {4000, 3}};
    for (auto c : cols) EXPECT_EQ(model_page_columns(c.width), c.columns) << c.width;

    // The name takes 0.42 of the width, held between 96 and 250: 42 is raised to 96, 210 stands,
    // 420 is cut to 250.
    EXPECT_FLOAT_EQ(input_name_width(100), 96);
    EXPECT_FLOAT_EQ(input_name_width(500), 210);
    EXPECT_FLOAT_EQ(input_name_width(1000), 250);
    // A row with a unit field gives its value editor 80 points less.
    EXPECT_FLOAT_EQ(input_value_width(500, false) - input_value_width(500, true), 80);
    EXPECT_FLOAT_EQ(input_value_width(100, true), 50);

    // The size drops between 40 and 41 characters, the same step at which the answer estimate
    // grows, so the two limits have to agree.
    EXPECT_FLOAT_EQ(first_value_size(std::string(40, '1'), false), 30);
    EXPECT_FLOAT_EQ(first_value_size(std::string(41, '1'), false), 17);
    EXPECT_FLOAT_EQ(first_value_size(std::string(40, '1'), true), 22);
    EXPECT_FLOAT_EQ(first_value_size(std::string(41, '1'), true), 15);
}

TEST(AskHint, CutOnlyInACompactWindow) {
    std::string example(80, 'q');
    EXPECT_EQ(ask_hint(example, false, 500), example);
    // E = 500: floor(67.6) - 18 = 49 characters, then the ellipsis.
    EXPECT_EQ(ask_hint(example, true, 500), std::string(49, 'q') + "\u2026");
    // A narrow box keeps at least 20.
    EXPECT_EQ(ask_hint(example, true, 50), std::string(20, 'q') + "\u2026");
    EXPECT_EQ(ask_hint(std::string(49, 'q'), true, 500), std::string(49, 'q'));
}

}  // namespace
}  // namespace kalvor::app
