// The Dirichlet-multinomial and normal-summary figures, checked by their texts, geometry and
// nested solves. Expected numbers: gen/sweep_values.py (mpmath).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_figures/capability_figures.hpp"
#include "model_figures/figure_fixture.hpp"

namespace {

using namespace bayes::figure_test::prelude;

// Checks the figures for Dirichlet-multinomial evidence and posteriors and for normal summaries by
// their texts, some exact SVG coordinates and the number of nested solves. Requests go through
// draw, except in the table of size limits, which uses solve_request and capability_figures so
// that a refused request can be told apart from a solved one without a figure. The solve counts
// follow from the drawings: two per count vector for the evidence bars, one per multiplier or
// sample size for the curves. A change to a grid or a size limit therefore has to be carried into
// both the counts and the captions.
TEST(DirichletEvidenceFigure, EveryCountVectorUnderTwoPriors) {
    auto d = draw("dirichlet_multinomial_evidence", R"({"alpha": [1, 1, 1], "counts": [2, 1, 0]})");
    ASSERT_EQ(d.figures.size(), 1u);
    const Figure& f = d.figures[0];
    EXPECT_EQ(f.slug, "dirichlet-multinomial-evidence-bars");
    EXPECT_EQ(f.kind, "bars");
    EXPECT_EQ(f.title, "Probability of every count vector under two priors");
    // The labels in order, from 300 down to 003.
    std::size_t at = 0;
    // Each search starts where the previous label was found, so a label that is present but out of
    // order fails too. The labels all differ, so a search cannot match the previous one again.
    for (const char* label :
         {">300<", ">210<", ">201<", ">120<", ">111<", ">102<", ">030<", ">021<", ">012<", ">003<"}) {
        const std::size_t next = f.svg.find(label, at);
        ASSERT_NE(next, std::string::npos) << label;
        at = next;
    }
    for (const char* text :
         {">P(2, 1, 0) = 0.1<", ">Dirichlet(1, 1, 1)<", ">Dirichlet(4, 4, 4)<", ">Counts per category<"})
        EXPECT_TRUE(has(f.svg, text)) << text;
    // Under Dirichlet(1, 1, 1) all count vectors are equally likely, hence 1/10 for the counts
    // given.
    EXPECT_TRUE(f.caption.starts_with(
        "The Dirichlet-multinomial probability of each of the 10 ways to split 3 observations over 3 categories "
        "(each label: the count of every category in turn), under the given Dirichlet(1, 1, 1) prior and a "
        "Dirichlet(4, 4, 4) prior for comparison; each probability computed by the model. The counts given, 2, 1, "
        "0, have probability 0.1."))
        << f.caption;
    // Two solves per count vector.
    EXPECT_EQ(d.solves, 20u);
}

// The number of bars is C(total + k - 1, k - 1) for k categories, and the solves are twice that.
// Totals of 8 over three categories (45 vectors) and 5 over four (56 vectors) already give no
// figure. The first row shows the comparison prior switching to ones when the given prior is all
// fours, so that the two series differ.
TEST(DirichletEvidenceFigure, ComparisonPriorAndSizeLimits) {
    struct Case {
        const char* inputs;
        std::size_t solves;  // 0: no figure
        std::vector<const char*> texts;
    } cases[] = {
        {R"({"alpha": [4, 4, 4], "counts": [2, 1, 0]})", 20, {">Dirichlet(1, 1, 1)<"}},
        // Three categories draw up to a total of 7 (36 vectors), four up to 4 (35 vectors).
        {R"({"alpha": [1, 1, 1], "counts": [7, 0, 0]})", 72, {"each of the 36 ways"}},
        {R"({"alpha": [1, 1, 1], "counts": [8, 0, 0]})", 0, {}},
        {R"({"alpha": [1, 1, 1, 1], "counts": [1, 1, 1, 1]})", 70, {"each of the 35 ways"}},
        {R"({"alpha": [1, 1, 1, 1], "counts": [3, 1, 1, 0]})", 0, {}},
        {R"({"alpha": [1, 1, 1, 1], "counts": [3, 3, 3, 3]})", 0, {}},
        // Two categories with a total of 10 or more: labels joined by commas.
        {R"({"alpha": [2, 3], "counts": [7, 5]})", 26, {">12,0<", ">6,6<", ">0,12<", "each of the 13 ways"}},
        {R"({"alpha": [1, 1], "counts": [0, 0]})", 2, {">00<", "each of the 1 ways to split 0 observations"}},
        {R"({"alpha": [1], "counts": [3]})", 0, {}},
        {R"({"alpha": [1, 1, 1, 1, 1], "counts": [1, 0, 0, 0, 0]})", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs);
        auto s = solve_request("dirichlet_multinomial_evidence", c.inputs);
        // A request may also be refused outright. That is accepted only for rows that expect no
        // figure, and the context is then left alone.
        if (s->answer.outcome != "SOLVED") {
            EXPECT_EQ(c.solves, 0u) << s->answer.message;
            continue;
        }
        auto figures = capability_figures(*s->context);
        EXPECT_EQ(s->context->solves, c.solves);
        // Guards the indexing below. A row with zero solves must keep its list of texts empty, or
        // the loop would read the first element of an empty vector.
        ASSERT_EQ(figures.size(), c.solves ? 1u : 0u);
        for (const char* text : c.texts)
            EXPECT_TRUE(has(figures[0].svg, text) || has(figures[0].caption, text)) << text;
    }
}

// The posterior parameters are prior plus counts, 11, 6 and 4 with sum 21. The first mean is 11/21
// = 0.5238 and its variance 0.5238 x 0.4762 / 22 = 0.01134.
TEST(DirichletPosteriorFigures, WhiskersAndMeansOverM) {
    auto d = draw("dirichlet_multinomial_posterior", R"({"alpha": [1, 1, 1], "counts": [10, 5, 3]})");
    ASSERT_EQ(d.figures.size(), 2u);
    const Figure& bars = d.figures[0];
    EXPECT_EQ(bars.slug, "dirichlet-multinomial-posterior-bars");
    EXPECT_EQ(bars.kind, "bars");
    EXPECT_EQ(bars.title, "Category probabilities after multinomial counts");
    // Row 0 spans -0.3 .. 0.3 of the rows -0.5 .. 2.5 over 234 units. The x axis runs far enough for
    // the first mean's label (6 characters, 47.4 units) to start 6 units after its whisker's cap,
    // 0.5238 + 2 sqrt(0.01134) = 0.7368, and end by 502: to 408 x 0.7368 / 352.6 = 0.8525, past 1.12
    // times that cap (0.8252). The bar is 408 x 0.5238 / 0.8525 = 250.7 long, the cap at 448.6.
    EXPECT_TRUE(has(bars.svg, R"(<rect class="quorinp-b" x="96.0" y="59.6" width="250.7" height="46.8"/>)"))
        << bars.svg;
    // Vertically, three rows share 234 units, 78 each, and the bar takes 0.6 of that, 46.8. Bar
    // and cap are both centred on y = 83.
    EXPECT_TRUE(has(bars.svg, R"(<path class="quorinp-k" d="M448.6,73.6 L448.6,92.4"/>)"));
    EXPECT_TRUE(has(bars.svg, R"(<text class="quorinp-vt" x="454.6" y="87.5" text-anchor="start">0.5238</text>)"));
    EXPECT_EQ(count_of(bars.svg, "<rect class=\"quorinp-b\""), 3u);
    for (const char* text : {">posterior Dirichlet(11, 6, 4)<", ">category 1<", ">category 3<", ">0.5238<", ">0.1905<",
                             ">Posterior mean of the category probability<"})
        EXPECT_TRUE(has(bars.svg, text)) << text;
    EXPECT_TRUE(bars.caption.starts_with(
        "A Dirichlet(1, 1, 1) prior over 3 categories updated with the counts 10, 5, 3: the computed posterior "
        "Dirichlet(11, 6, 4), posterior means 0.5238, 0.2857, 0.1905; whiskers ± 2 posterior standard deviations "
        "(square roots of the computed variances 0.01134, 0.009276, 0.007009)."))
        << bars.caption;

    const Figure& lines = d.figures[1];
    EXPECT_EQ(lines.slug, "dirichlet-multinomial-posterior-lines");
    EXPECT_EQ(lines.kind, "lines");
    EXPECT_EQ(lines.title, "Category means moving from the prior to the observed shares");
    for (const char* text : {">counts 10, 5, 3 times m<", ">Counts multiplied by m<", ">Posterior mean<"})
        EXPECT_TRUE(has(lines.svg, text)) << text;
    // The thin lines are the shares 10/18, 5/18 and 3/18, reached through a solve with huge counts
    // in place of a division. At m = 32 the first mean is 321/579 = 0.5544, still just short of
    // its line at 0.5556.
    EXPECT_TRUE(lines.caption.starts_with(
        "Posterior means of 3 category probabilities under the Dirichlet(1, 1, 1) prior when the counts 10, 5, 3 "
        "are multiplied by m = 1 to 32, each computed by the model: with more data the means leave the prior and "
        "approach the observed shares (thin horizontal lines: the model's means for the counts a million times "
        "over, 0.5556, 0.2778, 0.1667)."))
        << lines.caption;
    // Eleven multipliers and the million-fold counts.
    EXPECT_EQ(d.solves, 12u);
}

// Six categories get both figures, seven and twelve keep the bars alone, and thirteen get neither.
TEST(DirichletPosteriorFigures, HowManyCategoriesEachSlotTakes) {
    struct Case {
        const char* inputs;
        std::vector<std::string> slugs;
    } cases[] = {
        {R"({"alpha": [1, 1, 1, 1, 1, 1], "counts": [1, 2, 3, 4, 5, 6]})",
         {"dirichlet-multinomial-posterior-bars", "dirichlet-multinomial-posterior-lines"}},
        {R"({"alpha": [1, 1, 1, 1, 1, 1, 1], "counts": [1, 2, 3, 4, 5, 6, 7]})",
         {"dirichlet-multinomial-posterior-bars"}},
        {R"({"alpha": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "counts": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]})",
         {"dirichlet-multinomial-posterior-bars"}},
        {R"({"alpha": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "counts": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]})",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs);
        auto d = draw("dirichlet_multinomial_posterior", c.inputs);
        EXPECT_EQ(slugs(d), c.slugs);
        // An upper bound, because the rows differ in which figures they draw; twelve is what the
        // line figure costs.
        EXPECT_LE(d.solves, 12u);
    }
}

// By hand: the prior precision is 1 and the data precision 4/2² = 1, so the mean lies halfway at
// 0.5 and the sd is sqrt(1/2) = 0.7071. The interval is 0.5 ± 1.96 x 0.7071 = [-0.8859, 1.886].
TEST(NormalSummaryFigure, BandOverTheSampleSizes) {
    auto d = draw("normal_normal_summary", R"({"prior_mean": 0, "prior_sd": 1, "sigma": 2, "sample_mean": 1, "n": 4})");
    ASSERT_EQ(d.figures.size(), 1u);
    const Figure& f = d.figures[0];
    EXPECT_EQ(f.slug, "normal-normal-summary-band");
    EXPECT_EQ(f.kind, "band");
    EXPECT_EQ(f.title, "Normal posterior shrinking towards the data as n grows");
    for (const char* text : {">n = 4: mean 0.5, [-0.8859, 1.886]<", ">n = 4<", ">Sample size n<",
                             ">Posterior mean and interval<", "class=\"quorinp-s\"", "class=\"quorinp-c4\""})
        EXPECT_TRUE(has(f.svg, text)) << text;
    EXPECT_TRUE(f.caption.starts_with(
        "A normal prior (mean 0, sd 1) and data with σ = 2 and sample mean 1 (dashed): the model's posterior mean "
        "and credible interval (shaded) for 15 sample sizes from 1 to 100, moving from the prior towards the data. "
        "Marked: n = 4, posterior mean 0.5, interval [-0.8859, 1.886]."))
        << f.caption;
    // 1, 2, 3, 4, 6, 7, 10, 13, 18, 24, 32, 42, 56, 75, 100: n = 4 is among them.
    EXPECT_EQ(d.solves, 15u);
}

TEST(NormalSummaryFigure, SizesLevelAndMissingSampleMean) {
    auto five = draw("normal_normal_summary",
                     R"({"prior_mean": 0, "prior_sd": 1, "sigma": 2, "sample_mean": 1, "n": 5, "level": 0.9})");
    ASSERT_EQ(five.figures.size(), 1u);
    // n = 5 is not one of the 15 regular sizes, so it is added to put the mark on a computed
    // point, at the cost of one more solve.
    EXPECT_EQ(five.solves, 16u);
    EXPECT_TRUE(has(five.figures[0].caption, "posterior mean and 90 % credible interval (shaded) for 16 sample sizes"))
        << five.figures[0].caption;

    auto large =
        draw("normal_normal_summary", R"({"prior_mean": 0, "prior_sd": 1, "sigma": 2, "sample_mean": 1, "n": 1000})");
    ASSERT_EQ(large.figures.size(), 1u);
    // With a large n the axis has to run beyond 100; here it ends at twice n.
    EXPECT_TRUE(has(large.figures[0].caption, "for 18 sample sizes from 1 to 2000,")) << large.figures[0].caption;

    auto no_mean = draw("normal_normal_summary",
                        R"({"prior_mean": 0, "prior_sd": 1, "sigma": 2, "sample_mean": 1, "n": 10})", "sample_mean");
    EXPECT_TRUE(no_mean.figures.empty());
    // n = 10 is on the regular grid, so 15 is the full series: the solves are spent before the
    // figure is given up, and the count records them although nothing is drawn.
    EXPECT_EQ(no_mean.solves, 15u);
}

}  // namespace
