// The Monte Carlo figures: the control-variate line, the Halton points and the importance-sampling
// bars, by their texts and nested-solve counts. Expected numbers: gen/sensitivity_values.py.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_figures/capability_figures.hpp"
#include "model_figures/figure_fixture.hpp"

namespace {

using namespace bayes::figure_test::prelude;

TEST(ControlVariateFigure, WorkedExample) {
    // Worked by hand: both means are 2 and y equals c, so the slope is 1 and the estimate is 2 + 1
    // × (2.5 - 2) = 2.5. The draws lie exactly on the line, which leaves the variance factor 0.
    auto s = solve_request("control_variate_estimate", R"({"y": [1, 2, 3], "c": [1, 2, 3], "control_mean": 2.5})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    const Figure& f = figures[0];
    EXPECT_EQ(f.slug, "control-variate-estimate-fit");
    EXPECT_EQ(f.kind, "fit");
    EXPECT_EQ(f.title, "Control variate: correcting the mean along the regression line");
    // These are the nested solves made while drawing: the line is swept through the model at 21
    // known means, not computed from the slope in the answer.
    EXPECT_EQ(s->context->solves, 21u);
    expect_drawable(f);
    // The enclosing > and < pin a whole text element. Without them "2.5" would also be found
    // inside "known mean 2.5", and a missing label could go unnoticed.
    for (const char* text : {">estimate 2.5 (plain mean 2)<", ">Control c<", ">Draw y<", ">known mean 2.5<", ">2.5<"})
        EXPECT_TRUE(has(f.svg, text)) << text;
    EXPECT_EQ(count_of(f.svg, "class=\"quorinp-d4\""), 3u);      // one circle per draw
    EXPECT_EQ(count_of(f.svg, "stroke-dasharray=\"6 4\""), 2u);  // the plain mean and the known mean
    // Only the start of the caption is fixed, so text after "variance factor 0." can change
    // without failing here.
    EXPECT_TRUE(f.caption.starts_with(
        "A control-variate estimate for the paired draws y = 1, 2, 3 and c = 1, 2, 3 with the known mean of c = 2.5: "
        "the line is the model's estimate for every known mean of c (slope = the computed coefficient 1); read at the "
        "known mean it gives the computed estimate 2.5 instead of the plain mean 2 (dashed); computed variance factor "
        "0."))
        << f.caption;
}

TEST(ControlVariateFigure, KnownMeanFarOutsideTheDraws) {
    // Means are 2.75 for y and 2.5 for c; the cross products sum to 5.5 and the squares of c to 5,
    // giving slope 1.1. The estimate is 2.75 + 1.1 × (100 - 2.5) = 110, far above every y, so both
    // axes must stretch beyond the draws.
    auto s =
        solve_request("control_variate_estimate", R"({"y": [1, 2, 3, 5], "c": [1, 3, 2, 4], "control_mean": 100})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(s->context->solves, 21u);
    expect_drawable(figures[0]);
    // The x axis reaches the known mean: 1 to 100 padded by 9.9 on each side.
    for (const char* text : {">estimate 110 (plain mean 2.75)<", ">known mean 100<", ">110<", ">100<"})
        EXPECT_TRUE(has(figures[0].svg, text)) << text;
    EXPECT_TRUE(has(figures[0].caption, "(slope = the computed coefficient 1.1)")) << figures[0].caption;
}

TEST(ControlVariateFigure, RefusedInputs) {
    // One pair of draws, or lists of different lengths, reach the figure only through a changed answer.
    auto s = solve_request("control_variate_estimate", R"({"y": [1, 2, 3], "c": [1, 2, 3], "control_mean": 2.5})");
    // The original SOLVED answer is paired with inputs it does not belong to, so the figure code
    // has to check the lists itself: first too few pairs for a slope, then three y against two c.
    for (const char* inputs :
         {R"({"y": [1], "c": [1], "control_mean": 2.5})", R"({"y": [1, 2, 3], "c": [1, 2], "control_mean": 2.5})"}) {
        SCOPED_TRACE(inputs);
        auto changed = bayes::figure_test::inputs_of(inputs);
        quorin::SolveContext context(s->context->engine, s->key, changed, s->answer, std::nullopt);
        EXPECT_TRUE(capability_figures(context).empty());
        // Zero solves shows that the inputs are turned down before the sweep begins, not after its
        // solves have failed.
        EXPECT_EQ(context.solves, 0u);
    }
    // All sweep solves but one failing: no line, no figure.
    quorin::SolveContext short_of_solves(s->context->engine, s->key, s->inputs, s->answer, std::nullopt, 1);
    EXPECT_TRUE(capability_figures(short_of_solves).empty());
}

TEST(HaltonFigure, MarkedIndexAndSolveCounts) {
    struct Case {
        const char* inputs;
        // Nested solves expected while drawing. The 128 points cost one each, and the marked index
        // costs one more unless it is among them.
        std::size_t solves;
        const char* marked;
    };
    // Index 5 is 101 in base 2 and 12 in base 3; mirrored behind the point these give 0.625 and
    // 2/3 + 1/9 = 0.7778. It lies within the 128 points, so no extra solve is needed. Index 500
    // lies beyond them and index 0 before them, since the loop covers 1 to 128, so both take a
    // 129th. The differing dimensions do not matter: the figure keeps to bases 2 and 3.
    const Case cases[] = {
        {R"({"index": 5, "dimension": 3})", 128, " Marked: index 5, point (0.625, 0.7778)."},
        {R"({"index": 500, "dimension": 7})", 129, " Marked: index 500, point (0.1855, 0.8176)."},
        {R"({"index": 0, "dimension": 1})", 129, " Marked: index 0, point (0, 0)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs);
        auto s = solve_request("halton_point", c.inputs);
        ASSERT_EQ(s->answer.outcome, "SOLVED");
        auto figures = capability_figures(*s->context);
        ASSERT_EQ(figures.size(), 1u);
        const Figure& f = figures[0];
        EXPECT_EQ(f.slug, "halton-point-points");
        EXPECT_EQ(f.kind, "points");
        EXPECT_EQ(f.title, "Halton points filling the unit square");
        EXPECT_EQ(s->context->solves, c.solves);
        expect_drawable(f);
        EXPECT_TRUE(f.caption.starts_with(
            std::string("The first 128 points of the two-dimensional Halton sequence (bases 2 and 3), each computed by "
                        "the model: they fill the unit square evenly, without the clumps and gaps of random points.") +
            c.marked))
            << f.caption;
        // The count stays 128 even for indices 0 and 500, whose points are outside the loop, so
        // the mark itself must not use this class.
        EXPECT_EQ(count_of(f.svg, "class=\"quorinp-d4\""), 128u);
        for (const char* text :
             {">the first 128 points<", ">First coordinate (base 2)<", ">Second coordinate (base 3)<"})
            EXPECT_TRUE(has(f.svg, text)) << text;
    }
}

TEST(HaltonFigure, TooFewPointsOrNoWholeIndex) {
    auto s = solve_request("halton_point", R"({"index": 5, "dimension": 2})");
    // 15 points drawn: no figure; 16: a figure that counts them (and marks index 5 from the loop).
    quorin::SolveContext fifteen(s->context->engine, s->key, s->inputs, s->answer, std::nullopt, 15);
    EXPECT_TRUE(capability_figures(fifteen).empty());
    quorin::SolveContext sixteen(s->context->engine, s->key, s->inputs, s->answer, std::nullopt, 16);
    auto figures = capability_figures(sixteen);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_TRUE(figures[0].caption.starts_with("The first 16 points of")) << figures[0].caption;
    // With all 16 solves spent on the loop, the mark can appear only because index 5 is taken from
    // the points already computed.
    EXPECT_TRUE(has(figures[0].caption, " Marked: index 5, point (0.625, 0.7778)."));
    EXPECT_TRUE(has(figures[0].svg, ">the first 128 points<"));

    // A fractional index has no digits to mirror, so it must be refused before the loop; the zero
    // solve count below checks that.
    auto fractional = bayes::figure_test::inputs_of(R"({"index": 2.5, "dimension": 2})");
    quorin::SolveContext context(s->context->engine, s->key, fractional, s->answer, std::nullopt);
    EXPECT_TRUE(capability_figures(context).empty());
    EXPECT_EQ(context.solves, 0u);
}

// Builds a JSON list of n copies of item: list_of(3, "1") gives "[1, 1, 1]", and n = 0 gives "[]".
// The item is copied into a std::string because a string_view cannot be appended to a literal with
// +.
std::string list_of(std::size_t n, std::string_view item) {
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) out += (i ? ", " : "") + std::string(item);
    return out + "]";
}

TEST(ImportanceSamplingFigure, WorkedExampleAndDrawCounts) {
    // The weights p/q are 2 and 2/3. Self-normalised: (2/3) / (8/3) = 0.25; unnormalised: (2/3) /
    // 2 = 0.3333; effective sample size: (8/3)² / (4 + 4/9) = 1.6.
    auto s = solve_request("importance_sampling_estimate",
                           R"({"values": [0, 1], "target_density": [0.5, 0.5], "proposal_density": [0.25, 0.75]})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    const Figure& f = figures[0];
    EXPECT_EQ(f.slug, "importance-sampling-estimate-bars");
    EXPECT_EQ(f.kind, "bars");
    EXPECT_EQ(f.title, "Target and proposal densities of the draws");
    // The bars need only the inputs and the finished answer, so nothing is solved again.
    EXPECT_EQ(s->context->solves, 0u);
    expect_drawable(f);
    for (const char* text : {">estimate 0.25, ESS 1.6<", ">x = 0<", ">x = 1<", ">target p<", ">proposal q<"})
        EXPECT_TRUE(has(f.svg, text)) << text;
    EXPECT_TRUE(f.caption.starts_with(
        "Importance sampling with draws whose values are 0, 1, target densities 0.5, 0.5 and proposal densities 0.25, "
        "0.75: where the target is higher than the proposal a draw counts more. Computed: self-normalised estimate "
        "0.25, unnormalised 0.3333, effective sample size 1.6."))
        << f.caption;

    // Twelve draws are the most that get a figure. The model still solves thirteen, so the empty
    // result comes from the figure's own limit and not from a refused request.
    for (auto [n, drawn] : {std::pair<std::size_t, bool>{12, true}, {13, false}}) {
        const std::string inputs = "{\"values\": " + list_of(n, "1") + ", \"target_density\": " + list_of(n, "0.5") +
                                   ", \"proposal_density\": " + list_of(n, "0.25") + "}";
        auto many = solve_request("importance_sampling_estimate", inputs);
        ASSERT_EQ(many->answer.outcome, "SOLVED") << n;
        auto figs = capability_figures(*many->context);
        ASSERT_EQ(figs.size(), drawn ? 1u : 0u) << n;
        if (drawn) {
            // Every value is 1, so each draw has the same label and the count shows that no group
            // of bars is left out.
            EXPECT_EQ(count_of(figs[0].svg, ">x = 1<"), 12u);
        }
    }
    // A target list one entry short of the values.
    auto shorter = bayes::figure_test::inputs_of(
        R"({"values": [0, 1], "target_density": [0.5], "proposal_density": [0.25, 0.75]})");
    // The answer for the full lists is reused, which leaves the length check to the figure code.
    quorin::SolveContext context(s->context->engine, s->key, shorter, s->answer, std::nullopt);
    EXPECT_TRUE(capability_figures(context).empty());
}

}  // namespace
