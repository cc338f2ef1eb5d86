// Fitting formulas to a column: one line when it fits, lines broken at wide spaces, shrinking.
#include "window/math/fit.hpp"

#include "window/math/math_test_util.hpp"

namespace kalvor {
namespace {

using namespace math_test;

const char* kThreeParts =
    R"(["g",[["i","a"],["o","="],["n","1"],["s",1.0],["i","b"],["o","="],["n","22"],["s",0.99],["i","c"],["o","="],["n","333"]]])";

// Measured in display style, the style in which the fitted lines are expected to match.
float width_at(const char* json, float size) { return lay(json, size, true).width; }

TEST(FitFormulaLines, OneLineWhileItFitsThenBrokenAtWideSpaces) {
    const MathContext context = test_context();
    const float whole = width_at(kThreeParts, 21);
    const float a = width_at(R"(["g",[["i","a"],["o","="],["n","1"]]])", 21);
    const float b = width_at(R"(["g",[["i","b"],["o","="],["n","22"]]])", 21);
    const float c = width_at(R"(["g",[["i","c"],["o","="],["n","333"]]])", 21);
    // The table below adds up part widths, so this first confirms that the parts and the two
    // spaces make the whole: 21 for the 1.0 and 20.79 for the 0.99.
    ASSERT_NEAR(whole, a + 21 + b + 0.99f * 21 + c, 1e-3);

    struct Case {
        float limit;
        // A space where a line breaks belongs to neither line: the split gives a + 21 + b and then
        // c, without the 20.79 between them.
        std::vector<float> widths;  // of the lines, at 21
    } cases[] = {
        {whole + 1, {whole}},
        {a + 21 + b + 21 + c, {whole}},              // the whole fits, as written
        {a + 21 + b + 21 + c - 1, {a + 21 + b, c}},  // the third part goes to a line of its own
        {a + 21 + b - 1, {a, b, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.limit);
        const auto lines = fit_formula_lines(context, tree(kThreeParts), 21, k.limit);
        ASSERT_EQ(lines.size(), k.widths.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Breaking comes before shrinking, so lines that fit after a break keep the full size.
            EXPECT_EQ(lines[i].size, 21.0f);
            EXPECT_NEAR(lines[i].box.width, k.widths[i], 1e-3) << i;
        }
    }
}

TEST(FitFormulaLines, TooWideWithoutBreaksShrinksToTheFloor) {
    const MathContext context = test_context();
    // The 0.5 space is too narrow to break at, which leaves shrinking as the one way to fit.
    const char* unbroken = R"(["g",[["i","a"],["o","="],["n","1234567890"],["s",0.5],["n","1234567890"]]])";
    const float whole = width_at(unbroken, 21);
    const float limit = whole * 0.9f;
    const auto lines = fit_formula_lines(context, tree(unbroken), 21, limit);
    ASSERT_EQ(lines.size(), 1u);
    // The size scales by limit over width, here 0.9 * 21 = 18.9.
    EXPECT_NEAR(lines[0].size, 21 * limit / whole, 1e-3);
    const auto floor = fit_formula_lines(context, tree(unbroken), 21, whole * 0.5f);
    // Half the width would need size 10.5, but the floor is 0.7 * 21 = 14.7.
    EXPECT_FLOAT_EQ(floor[0].size, 0.7f * 21);  // and may stay wider than the column
    EXPECT_GT(floor[0].box.width, whole * 0.5f);
    // A fraction is not a row: it is never broken.
    const auto frac = fit_formula_lines(context, tree(R"(["f",["n","12345678901234567890"],["n","2"]])"), 21, 10);
    ASSERT_EQ(frac.size(), 1u);
    EXPECT_FLOAT_EQ(frac[0].size, 0.7f * 21);
    // Narrow columns count as 80 points.
    const auto narrow = fit_formula_lines(context, tree(R"(["g",[["i","x"]]])"), 21, 5);
    EXPECT_EQ(narrow[0].size, 21.0f);
}

TEST(FitFormulaLines, LeadingWideSpaceStaysWithItsPart) {
    const MathContext context = test_context();
    const char* json = R"(["g",[["s",1.0],["i","a"],["s",1.0],["i","b"]]])";
    const auto lines = fit_formula_lines(context, tree(json), 21, 80);
    ASSERT_EQ(lines.size(), 1u);  // 21 + a + 21 + b fits in 80
    const auto runs = texts_of(lines[0].box);
    ASSERT_EQ(runs.size(), 2u);
    // The leading space neither opens an empty first part nor gets dropped, so a starts at 1.0 *
    // 21.
    EXPECT_NEAR(runs[0].pos.x, 21, 1e-3);
}

TEST(FitCondition, ShrinksInlineDownToThreeQuarters) {
    const MathContext context = test_context();
    const char* json = R"(["g",[["i","n"],["o","≥"],["n","1234567890123"]]])";
    // Conditions are measured in inline style, so this width has to be taken with display off to
    // be a fair limit.
    const float whole = lay(json, 15.5f, false).width;
    // A width exactly equal to the limit counts as fitting, and the size comes back untouched.
    EXPECT_EQ(fit_condition(context, tree(json), 15.5f, whole).size, 15.5f);
    EXPECT_NEAR(fit_condition(context, tree(json), 15.5f, whole * 0.8f).size, 15.5f * 0.8f, 1e-3);
    // The floor is 0.75 * 15.5 = 11.625, higher in proportion than the 0.7 for formulas. Half the
    // width would have asked for 7.75.
    EXPECT_FLOAT_EQ(fit_condition(context, tree(json), 15.5f, whole * 0.5f).size, 11.625f);
}

}  // namespace
}  // namespace kalvor
