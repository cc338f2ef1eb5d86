// The figures of Bayes' theorem, total probability and discrete posteriors, checked by their
// texts, geometry and nested solves. Expected numbers: gen/odds_values.py (mpmath).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_figures/capability_figures.hpp"
#include "model_figures/figure_fixture.hpp"

namespace {

using namespace bayes::figure_test::prelude;

TEST(BayesTheoremFigure, WorkedExampleToScale) {
    // P(B) = 0.3 × 0.8 + 0.7 × 0.1 = 0.24 + 0.07 = 0.31, and the share inside A is 0.24 / 0.31 =
    // 0.7742.
    auto d = draw("bayes_theorem", R"({"p_a": 0.3, "p_b_given_a": 0.8, "p_b_given_not_a": 0.1})");
    ASSERT_EQ(d.figures.size(), 1u);
    const Figure& f = d.figures[0];
    EXPECT_EQ(f.slug, "bayes-theorem-area");
    EXPECT_EQ(f.kind, "area");
    EXPECT_EQ(f.title, "Bayes' theorem as areas of a unit square");
    EXPECT_TRUE(has(f.svg, "viewBox=\"0 0 520 330\"")) << f.svg.substr(0, 300);
    EXPECT_TRUE(has(f.svg, R"(<text class="quorinp-mt" x="16" y="20">P(A | B) = 0.7742</text>)"));
    // The unit square is drawn 400 wide and 220 high from (60, 60), so its base is at y = 280. The
    // shaded rectangles below are scaled from these numbers; moving or resizing the square changes
    // them all.
    EXPECT_TRUE(has(f.svg, R"(<rect class="quorinp-ka" x="60" y="60" width="400" height="220"/>)"));
    // Column A: width 0.3 × 400 = 120, height 0.8 × 220 = 176, top at 280 - 176 = 104.
    EXPECT_TRUE(has(f.svg, R"(<rect class="quorinp-b" x="60.0" y="104.0" width="120.0" height="176.0"/>)"));
    // Column not A starts where A ends, at 60 + 120 = 180, and takes the other 280 units; its
    // height is 0.1 × 220 = 22, so its top is at 258.
    EXPECT_TRUE(has(f.svg, R"(<rect class="quorinp-b2" x="180.0" y="258.0" width="280.0" height="22.0"/>)"));
    EXPECT_TRUE(has(f.svg, R"(<rect class="quorinp-f" x="60" y="60" width="400" height="220"/>)"));
    for (const char* label :
         {">A: 0.3<", ">not A: 0.7<", ">0.3 × 0.8<", ">0.7 × 0.1<", ">P(B) = 0.31; share inside A: P(A | B) = 0.7742<"})
        EXPECT_TRUE(has(f.svg, label)) << label;
    EXPECT_TRUE(f.caption.starts_with(
        "Bayes' theorem as areas in the unit square, to scale: the width splits the population into A (P(A) = "
        "0.3) and not A; the shaded heights are P(B | A) = 0.8 and P(B | not A) = 0.1. The shaded areas "
        "together are the computed P(B) = 0.31; the share of it inside A is the computed P(A | B) = 0.7742 "
        "(P(not A | B) = 0.2258)."))
        << f.caption;
    // The areas come straight from the inputs and the answer, without a nested solve.
    EXPECT_EQ(d.solves, 0u);
}

TEST(BayesTheoremFigure, NarrowColumnHasNoProductAndOutOfRangeNoFigure) {
    auto narrow = draw("bayes_theorem", R"({"p_a": 0.1, "p_b_given_a": 0.8, "p_b_given_not_a": 0.1})");
    ASSERT_EQ(narrow.figures.size(), 1u);
    EXPECT_TRUE(has(narrow.figures[0].svg, R"(<rect class="quorinp-b" x="60.0" y="104.0" width="40.0")"));
    // At P(A) = 0.1 the column is 40 units wide and its product label is dropped, while the 360
    // units beside it keep theirs. The rectangle itself must still be drawn.
    EXPECT_FALSE(has(narrow.figures[0].svg, ">0.1 × 0.8<"));
    EXPECT_TRUE(has(narrow.figures[0].svg, ">0.9 × 0.1<"));

    // The model may answer for numbers that are no probabilities; the square cannot show them.
    for (const char* inputs : {R"({"p_a": 1.5, "p_b_given_a": 0.2, "p_b_given_not_a": 0.1})",
                               R"({"p_a": 0.5, "p_b_given_a": -0.2, "p_b_given_not_a": 0.1})",
                               R"({"p_a": 0.5, "p_b_given_a": 0.2, "p_b_given_not_a": 2})"}) {
        auto s = solve_request("bayes_theorem", inputs);
        // Whether the model refuses such numbers is not tested here. A refusal is passed over;
        // only a solved answer has to come back without a figure.
        if (s->answer.outcome != "SOLVED") continue;
        EXPECT_TRUE(capability_figures(*s->context).empty()) << inputs;
    }
}

TEST(TotalProbabilityFigure, BarsOfJointsAndTheirSum) {
    // The joints are 0.5 × 0.01 = 0.005, 0.3 × 0.02 = 0.006 and 0.2 × 0.05 = 0.01, which add up to
    // 0.021.
    auto d = draw("total_probability", R"({"priors": [0.5, 0.3, 0.2], "conditionals": [0.01, 0.02, 0.05]})");
    ASSERT_EQ(d.figures.size(), 1u);
    const Figure& f = d.figures[0];
    EXPECT_EQ(f.slug, "total-probability-bars");
    EXPECT_EQ(f.kind, "bars");
    EXPECT_EQ(f.title, "Total probability as a sum of joint probabilities");
    for (const char* text : {">P(B) = 0.021<", ">B and A1<", ">B and A3<", ">P(B)<", ">Probability<"})
        EXPECT_TRUE(has(f.svg, text)) << text;
    EXPECT_TRUE(f.caption.starts_with(
        "The law of total probability for priors 0.5, 0.3, 0.2 and conditionals P(B | A_i) = 0.01, 0.02, 0.05: "
        "the computed joint probabilities 0.005, 0.006, 0.01 and their sum, the computed P(B) = 0.021 "
        "(highlighted)."))
        << f.caption;
    EXPECT_EQ(d.solves, 0u);

    // Twelve parts still draw; thirteen would crowd the axis and give none.
    const std::string twelve =
        R"({"priors": [0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, )"
        R"(0.0625, 0.0625, 0.0625, 0.3125], "conditionals": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]})";
    EXPECT_EQ(draw("total_probability", twelve).figures.size(), 1u);
    // As with the twelve, the priors are sums of powers of two and add up to exactly 1 (12 ×
    // 0.0625 + 0.25), so rounding cannot be what removes the figure.
    const std::string thirteen =
        R"({"priors": [0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, )"
        R"(0.0625, 0.25], "conditionals": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]})";
    EXPECT_TRUE(draw("total_probability", thirteen).figures.empty());
}

TEST(DiscretePosteriorFigures, BarsAndSixStepsOfUpdating) {
    // Prior times likelihood gives 0.05, 0.12 and 0.14 with sum 0.31; dividing by it gives 0.1613,
    // 0.3871 and 0.4516, so H3 overtakes H1, which had the largest prior.
    auto d = draw("discrete_bayes_posterior", R"({"priors": [0.5, 0.3, 0.2], "likelihoods": [0.1, 0.4, 0.7]})");
    // The order counts as well as the number: bars first, then lines. The assertion stops the test
    // before a missing figure is indexed.
    ASSERT_EQ(d.figures.size(), 2u);
    const Figure& bars = d.figures[0];
    EXPECT_EQ(bars.slug, "discrete-bayes-posterior-bars");
    EXPECT_EQ(bars.kind, "bars");
    EXPECT_EQ(bars.title, "Prior and posterior over the hypotheses");
    for (const char* text :
         {">most probable: H3 with 0.4516<", ">H1<", ">H3<", ">prior<", ">posterior<", ">Hypothesis<"})
        EXPECT_TRUE(has(bars.svg, text)) << text;
    EXPECT_TRUE(bars.caption.starts_with(
        "Bayes' rule over 3 hypotheses with priors 0.5, 0.3, 0.2 and likelihoods 0.1, 0.4, 0.7: the computed "
        "posterior probabilities 0.1613, 0.3871, 0.4516 (evidence 0.31); the most probable hypothesis is H3 "
        "with 0.4516."))
        << bars.caption;

    const Figure& lines = d.figures[1];
    EXPECT_EQ(lines.slug, "discrete-bayes-posterior-lines");
    EXPECT_EQ(lines.kind, "lines");
    EXPECT_EQ(lines.title, "Posterior over hypotheses after repeated observations");
    for (const char* text :
         {">the posterior fed back as prior<", ">Number of observations<", ">Posterior probability<", ">H2<"})
        EXPECT_TRUE(has(lines.svg, text)) << text;
    EXPECT_TRUE(
        lines.caption.starts_with("Repeated updating over 3 hypotheses with priors 0.5, 0.3, 0.2 and "
                                  "likelihoods 0.1, 0.4, 0.7: the posterior of each step fed back"));
    // Six updates amount to prior × likelihood to the sixth power: 5e-07, 0.0012288 and 0.0235298,
    // divided by their sum 0.0247591. The first step is the answer itself, which is why only five
    // more solves are needed.
    EXPECT_TRUE(has(lines.caption, "(after 6 steps: 2.019e-05, 0.04963, 0.9503).")) << lines.caption;
    // Steps 2 to 6 are one nested solve each.
    EXPECT_EQ(d.solves, 5u);
}

// The two figures have separate limits: six hypotheses get both, eight only the bars and thirteen
// neither. A single hypothesis, whose posterior stays 1, still gets both.
TEST(DiscretePosteriorFigures, HowManyHypothesesEachSlotTakes) {
    struct Case {
        const char* inputs;
        // The expected slugs in drawing order; an empty list means that no figure may appear.
        std::vector<std::string> slugs;
    } cases[] = {
        {R"({"priors": [0.1875, 0.1875, 0.1875, 0.1875, 0.0625, 0.0625, 0.0625, 0.0625], "likelihoods": [1, 1, 1, 1, 1, 1, 1, 1]})",
         {"discrete-bayes-posterior-bars"}},
        {R"({"priors": [0.125, 0.125, 0.125, 0.125, 0.25, 0.25], "likelihoods": [0.5, 0.5, 0.5, 0.5, 0.5, 0.5]})",
         {"discrete-bayes-posterior-bars", "discrete-bayes-posterior-lines"}},
        {R"({"priors": [0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.25], "likelihoods": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]})",
         {}},
        {R"({"priors": [1], "likelihoods": [0.5]})",
         {"discrete-bayes-posterior-bars", "discrete-bayes-posterior-lines"}},
    };
    for (const Case& c : cases) {
        auto s = solve_request("discrete_bayes_posterior", c.inputs);
        // Recording the failure and going on lets the remaining cases run; an ASSERT here would
        // leave the whole test at the first refusal.
        if (s->answer.outcome != "SOLVED") {
            ADD_FAILURE() << c.inputs << ": " << s->answer.message;
            continue;
        }
        // Comparing whole lists also catches an extra figure or a changed order.
        EXPECT_EQ(slugs(capability_figures(*s->context)), c.slugs) << c.inputs;
        // An upper bound, because the cases without the line figure have no updating steps to
        // solve.
        EXPECT_LE(s->context->solves, 5u);
    }
}

}  // namespace
