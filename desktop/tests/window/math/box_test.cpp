// Leaves of a formula (text runs, spaces), the dispatch on tags, moving boxes and painting.
#include <cmath>
#include <limits>

#include "window/math/math_test_util.hpp"

namespace kalvor {
namespace {

using namespace math_test;

// Formula leaves are laid out from small JSON trees and compared with widths and baselines
// computed from the font files' advances rather than with stored results. Later tests shift a
// hand-built box into another one, then paint items into a private draw list and look at the
// vertices that arrive. Layout puts a box's origin at its left end on the baseline with y growing
// downwards, so ascents become negative y. The painting tests need the shared font context to be
// current before a draw list is built, because the list takes its shared data from that context.
struct LeafCase {
    const char* json;
    const char* family;  // glyph class of the run
    const char* text;
    // Prose is set at 0.94 of the node, so at node size 20 its run has size 18.8 and the other
    // rows keep 20.
    double size_factor;      // run size / node size
    // Multiplied by the run size, not the node size: "x" at 20 rises 0.54 * 20 = 10.8, while the
    // prose run rises 0.54 * 18.8 = 10.152.
    double ascent, descent;  // per run size
    // True in this table just for i nodes holding one character. It counts characters and not
    // bytes, as α and Γ take two bytes in UTF-8, and a k node with one letter does not qualify.
    bool single_letter;
};

TEST(FormulaLeaves, TextRunsTakeTheirFontWidthAndEstimatedExtents) {
    const LeafCase cases[] = {
        {R"(["i","x"])", "math-it", "x", 1.0, 0.54, 0.02, true},
        {R"(["i","α"])", "math-it", "α", 1.0, 0.54, 0.02, true},
        {R"(["i","xy"])", "math-it", "xy", 1.0, 0.54, 0.22, false},
        {R"(["n","1"])", "math", "1", 1.0, 0.74, 0.02, false},
        {R"(["i","a"])", "math-it", "a", 1.0, 0.54, 0.02, true},
        {R"(["i","y"])", "math-it", "y", 1.0, 0.54, 0.22, true},
        {R"(["r","("])", "math", "(", 1.0, 0.74, 0.22, false},
        {R"(["i","Γ"])", "math-it", "Γ", 1.0, 0.74, 0.02, true},
        {R"(["o","≤"])", "math", "≤", 1.0, 0.54, 0.02, false},
        {R"(["p",","])", "math", ",", 1.0, 0.54, 0.22, false},
        {R"(["r","ln"])", "math", "ln", 1.0, 0.74, 0.02, false},
        {R"(["k","x"])", "math-bf", "x", 1.0, 0.54, 0.02, false},
        {R"(["t","prior "])", "prose", "prior ", 0.94, 0.54, 0.22, false},
        {R"(["n","",5])", "math", "", 1.0, 0.54, 0.02, false},
    };
    for (const LeafCase& c : cases) {
        SCOPED_TRACE(c.json);
        const MathBox box = lay(c.json, 20.0f);
        // The tolerance grows with the size because rounding errors in a width do: 2e-4 * 20
        // allows 0.004.
        EXPECT_NEAR(box.width, font_width(c.family, c.text, 20.0 * c.size_factor), kTol * 20);
        EXPECT_NEAR(box.ascent, c.ascent * 20.0 * c.size_factor, kTol);
        EXPECT_NEAR(box.descent, c.descent * 20.0 * c.size_factor, kTol);
        EXPECT_EQ(box.single_letter, c.single_letter);
        const auto runs = texts_of(box);
        // Holds for the empty text too: an n node with "" still yields a run, with extents but no
        // width. The checks below index runs[0], so a wrong count has to stop the test here.
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, c.text);
        EXPECT_FLOAT_EQ(runs[0].size, static_cast<float>(20.0 * c.size_factor));
        EXPECT_FLOAT_EQ(runs[0].pos.x, 0.0f);
        // The run's baseline sits on the box's; an empty run has no glyph to take it from.
        if (*c.text) {
            EXPECT_NEAR(baseline_of(runs[0], c.family), 0.0, kTol);
        } else {
            EXPECT_NEAR(runs[0].pos.y, -0.93 * 20.0, kTol);
        }
        // The font is chosen by the run's own size, so prose in a node of 20 asks for a font fit
        // for 18.8.
        EXPECT_EQ(runs[0].font, test_fonts().math.pick(c.family, runs[0].size));
        const MathContext context = test_context();
        EXPECT_EQ(runs[0].colour, std::string_view(c.family) == "prose" ? context.prose_colour : context.math_colour);
    }
}

// A space is its factor times the size, so 0.25 at 20 gives 5 and -0.25 gives -5. Malformed input
// ends as a box of width 0 without items, which lets layout run on trees that were never
// validated.
TEST(FormulaLeaves, SpacesAndUnknownTagsAreEmptyBoxes) {
    struct Case {
        const char* json;
        float size;
        float width;
    } cases[] = {
        {R"(["s",0.25])", 20.0f, 5.0f},       {R"(["s",1.0])", 21.0f, 21.0f}, {R"(["s",-0.25])", 20.0f, -5.0f},
        {R"(["z","x"])", 20.0f, 0.0f},        {R"("x")", 20.0f, 0.0f},        {R"([])", 20.0f, 0.0f},
        {R"(["^_",["i","x"]])", 20.0f, 0.0f},  // not validated: too few arguments is no node at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const MathBox box = lay(c.json, c.size);
        EXPECT_TRUE(box.items.empty());
        EXPECT_NEAR(box.width, c.width, 1e-5);
        EXPECT_EQ(box.ascent, 0.0f);
        EXPECT_EQ(box.descent, 0.0f);
    }
}

TEST(FormulaLeaves, NegativeSpacePullsTheNextNodeLeft) {
    const MathBox box = lay(R"(["g",[["i","x"],["s",-0.25],["i","y"]]])", 20.0f);
    const auto runs = texts_of(box);
    ASSERT_EQ(runs.size(), 2u);
    // The negative width moves the pen back from the end of x, so y starts 5 units before that end
    // and the two runs may overlap.
    EXPECT_NEAR(runs[1].pos.x, font_width("math-it", "x", 20) - 5.0, kTol * 20);
}

TEST(AppendBox, MovesEveryKindOfItemAndWidensOnlyTheExtent) {
    MathBox source;
    source.items.emplace_back(MathText{ImVec2(1, 2), nullptr, 10.0f, 0, "a"});
    source.items.emplace_back(MathRect{ImVec2(1, 2), ImVec2(3, 4)});
    source.items.emplace_back(MathPolyline{{ImVec2(0, 0), ImVec2(1, 1)}, 2.0f});
    source.items.emplace_back(MathDisc{ImVec2(5, 5), 1.5f});
    source.items.emplace_back(MathRing{ImVec2(6, 6), 2.5f, 0.5f});
    source.width = 100.0f;
    source.ascent = 3.0f;
    source.descent = 1.0f;
    MathBox target;
    target.width = 7.0f;
    target.ascent = 4.0f;
    // Every item moves 10 right and 2 up. The target's width stays 7, so whoever appends has to
    // advance the width itself.
    append_box(target, std::move(source), 10.0f, -2.0f);
    EXPECT_EQ(target.width, 7.0f);
    EXPECT_EQ(target.ascent, 5.0f);   // 3 - (-2)
    EXPECT_EQ(target.descent, 0.0f);  // 1 + (-2) is below the 0 it had
    ASSERT_EQ(target.items.size(), 5u);
    // Source position (1, 2) plus the shift (10, -2) gives (11, 0). Strokes and radii further down
    // are lengths, not places, and must come through unchanged.
    EXPECT_EQ(std::get<MathText>(target.items[0]).pos.x, 11.0f);
    EXPECT_EQ(std::get<MathText>(target.items[0]).pos.y, 0.0f);
    EXPECT_EQ(std::get<MathRect>(target.items[1]).max.x, 13.0f);
    EXPECT_EQ(std::get<MathRect>(target.items[1]).max.y, 2.0f);
    EXPECT_EQ(std::get<MathPolyline>(target.items[2]).points[1].x, 11.0f);
    EXPECT_EQ(std::get<MathPolyline>(target.items[2]).stroke, 2.0f);
    EXPECT_EQ(std::get<MathDisc>(target.items[3]).centre.y, 3.0f);
    EXPECT_EQ(std::get<MathDisc>(target.items[3]).radius, 1.5f);
    EXPECT_EQ(std::get<MathRing>(target.items[4]).centre.x, 16.0f);

    // NaN compares false with everything, so whether a plain maximum keeps the 5 can depend on the
    // order of its operands. The target's own ascent has to survive.
    MathBox nan_source;
    nan_source.ascent = std::numeric_limits<float>::quiet_NaN();
    append_box(target, std::move(nan_source), 0.0f, 0.0f);
    EXPECT_EQ(target.ascent, 5.0f);
}

TEST(AppendBox, MakeRowNodeWrapsItsItems) {
    const auto row = make_row_node({tree(R"(["i","x"])"), tree(R"(["n","2"])")});
    // Compared as JSON text, which pins the shape as well: the items sit in one nested array, and
    // an empty row keeps that array instead of dropping it.
    EXPECT_EQ(quorin::json_write(row), R"(["g",[["i","x"],["n","2"]]])");
    EXPECT_EQ(quorin::json_write(make_row_node({})), R"(["g",[]])");
}

// Painting into a draw list: what reaches the list, counted in vertices.
struct PaintedList {
    ImDrawList list;
    // The shared data belongs to the current ImGui context, so test_fonts() has to run before this
    // constructor.
    PaintedList() : list(ImGui::GetDrawListSharedData()) {
        list._ResetForNewFrame();
        // After the reset the clip rectangle is empty, and ImGui skips text lying outside it, so
        // without this text would add no vertices.
        list.PushClipRectFullScreen();
        // ImGui asserts that the font atlas texture is the current one when text is added.
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    }
};

int vertices_painted(const std::vector<MathItem>& items) {
    // Called for its side effect of making the font context current; the list on the next line
    // depends on it.
    test_fonts();
    PaintedList painted;
    paint_formula_box(painted.list, items, IM_COL32(200, 0, 0, 255), ImVec2(50, 50));
    return painted.list.VtxBuffer.Size;
}

TEST(PaintFormulaBox, EveryKindOfItemDrawsAndDegenerateOnesDoNot) {
    const MathContext context = test_context();
    struct Case {
        const char* what;
        MathItem item;
        // Whether any vertex is expected. Items with NaN in a place or radius, and strokes of zero
        // or negative width, must leave the list untouched.
        bool draws;
    } cases[] = {
        {"text", MathText{ImVec2(0, -16), context.fonts.math.back(), 20.0f, 0, "x+1"}, true},
        {"empty text", MathText{ImVec2(0, -16), context.fonts.math.back(), 20.0f, 0, ""}, false},
        {"text at no place", MathText{ImVec2(0, std::nanf("")), context.fonts.math.back(), 20.0f, 0, "x"}, false},
        {"disc of no size", MathDisc{ImVec2(0, 0), std::nanf("")}, false},
        {"rectangle", MathRect{ImVec2(0, -1), ImVec2(10, 0)}, true},
        {"polyline", MathPolyline{{ImVec2(0, 0), ImVec2(5, -5), ImVec2(10, 0)}, 1.2f}, true},
        {"polyline of width 0", MathPolyline{{ImVec2(0, 0), ImVec2(5, -5)}, 0.0f}, false},
        {"polyline of negative width", MathPolyline{{ImVec2(0, 0), ImVec2(5, -5)}, -1.0f}, false},
        {"disc", MathDisc{ImVec2(0, 0), 1.1f}, true},
        {"ring", MathRing{ImVec2(0, 0), 1.6f, 0.8f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case paints into a fresh list, so a count above zero can come from this item alone.
        EXPECT_EQ(vertices_painted({c.item}) > 0, c.draws);
    }
}

TEST(PaintFormulaBox, ShapesTakeThePainterColourAndTextKeepsItsOwn) {
    const MathContext context = test_context();
    PaintedList painted;
    const ImU32 painter = IM_COL32(200, 0, 0, 255);
    paint_formula_box(painted.list, {MathRect{ImVec2(0, -1), ImVec2(10, 0)}}, painter, ImVec2(50, 50));
    ASSERT_GT(painted.list.VtxBuffer.Size, 0);
    EXPECT_EQ(painted.list.VtxBuffer[0].col, painter);
    EXPECT_EQ(painted.list.VtxBuffer[0].pos.x, 50.0f);
    // The item's top edge at y -1 is added to the origin's 50, giving 49. The origin is thus the
    // baseline's left end, not the box's top corner.
    EXPECT_EQ(painted.list.VtxBuffer[0].pos.y, 49.0f);
    // The first vertex of the text painted next gets this index, which lets the last check tell it
    // from the rectangle's vertices.
    const int before = painted.list.VtxBuffer.Size;
    MathBox run = lay(R"(["i","x"])");
    paint_formula_box(painted.list, run.items, painter, ImVec2(50, 50));
    ASSERT_GT(painted.list.VtxBuffer.Size, before);
    // The text run carries the colour it got during layout, so the painter colour passed above
    // must not reach it.
    EXPECT_EQ(painted.list.VtxBuffer[before].col, context.math_colour);
}

}  // namespace
}  // namespace kalvor
