// Curves over one swept input and fields over two inputs, checked by their texts, grids and
// nested solves. Expected numbers: gen/sweep_values.py (mpmath).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model_figures/capability_figures.hpp"
#include "model_figures/figure_fixture.hpp"
#include "model_figures/sweeps.hpp"

namespace {

using namespace bayes::figure_test::prelude;

// ---- Curves over one input ----

TEST(SweepFigure, WorkedExamplesByTheirTexts) {
    // One row per capability. The svg_texts may appear in any order, and those without a closing
    // "<" fix just the start of a label. The caption is compared as a prefix, so text may follow
    // it. The solves are exact: a curve that needs its own run at each point adds its points (50
    // pre-test values for two results make 100, 14 degrees of freedom at two levels make 28),
    // while 41 runs serve two curves when one answer holds both values.
    struct Case {
        const char* key;
        const char* inputs;
        const char* slug;
        const char* title;
        std::vector<const char*> svg_texts;  // heading, legend, mark label, axis labels
        const char* caption;
        std::size_t solves;
    } cases[] = {
        {"likelihood_ratios",
         R"({"sensitivity": 0.9, "specificity": 0.8})",
         "likelihood-ratios-curves",
         "Pre-test to post-test probability for both results",
         {">LR+ = 4.5, LR- = 0.125<", ">after a positive re", ">after a negative re", ">no test<", ">0.29 to 0.6476<",
          ">Pre-test probability<", ">Post-test probability<"},
         "How far a test result moves a probability: the computed likelihood ratios of a test with sensitivity 0.9 "
         "and specificity 0.8 (LR+ = 4.5, LR- = 0.125, diagnostic odds ratio 36) turned into post-test "
         "probabilities by the model's posterior-from-likelihood-ratio capability at 50 pre-test values. Marked: "
         "pre-test 0.29 becomes 0.6476 after a positive result.",
         100},
        {"posterior_model_probabilities",
         R"({"log_evidences": [-1, -1]})",
         "posterior-model-probabilities-curves",
         "Posterior model probability against the evidence difference",
         {">P(model 1) = 0.5<", ">equal priors<", ">priors 0.8, 0.2<", ">difference 0<",
          ">Log evidence of model 1 minus model 2<"},
         "The posterior probability of model 1 of two as the difference of their natural-log evidences runs from -6 "
         "to 6, for equal priors and for priors 0.8, 0.2, every value computed by the model. Marked: the log "
         "evidences given, -1, -1 (difference 0), give 0.5.",
         98},
        {"diagnostic_test_predictive_values",
         R"({"prevalence": 0.01, "sensitivity": 0.9, "specificity": 0.95})",
         "diagnostic-test-predictive-values-curves",
         "Predictive values of a test against prevalence",
         {">PPV = 0.1538, NPV = 0.9989<", ">positive predictive", ">prevalence 0.01<", ">Prevalence<",
          ">Predictive value<"},
         "Positive and negative predictive values of a test with sensitivity 0.9 and specificity 0.95 over "
         "prevalences from 0.001 to 0.999, each computed by the model: a positive result means little when the "
         "condition is rare. Marked: prevalence 0.01, computed PPV 0.1538 (NPV 0.9989, P(positive) = 0.0585).",
         41},
        {"lognormal_propagation",
         R"({"mu": 0, "sigma": 1})",
         "lognormal-propagation-curves",
         "Exact against linearised uncertainty of exp(X)",
         {">exact 2.161, first order 1<", ">exact<", ">first order<", ">σ = 1<", ">σ of X<"},
         "The standard deviation of Y = exp(X) for normal X with mean μ = 0 as σ runs from 0.05 to 1.5: exact and "
         "first-order (linearised) values, each computed by the model; they agree for small σ and part as it grows. "
         "Marked: σ = 1: exact 2.161, first order 1 (means 1.649 and 1).",
         41},
        {"uncertainty_product_correlated",
         R"({"a": 1, "ua": 0.1, "b": 1, "ub": 0.1, "rho": 1})",
         "uncertainty-product-correlated-curves",
         "Product and quotient uncertainty against correlation",
         {">u(a·b) = 0.2, u(a/b) = 0<", ">u(a·b)<", ">u(a/b)<", ">ρ = 1<", ">Correlation ρ<"},
         "Uncertainties of the product and the quotient of a = 1 ± 0.1 and b = 1 ± 0.1 as their correlation runs "
         "from -1 to 1, each computed by the model: positive correlation inflates the product's uncertainty and "
         "cancels the quotient's. Marked: ρ = 1: u(a·b) = 0.2, u(a/b) = 0.",
         41},
        {"product_of_normals_exact_moments",
         R"({"mean_x": 0, "sd_x": 1, "mean_y": 0, "sd_y": 1})",
         "product-of-normals-exact-moments-curves",
         "Exact against first-order uncertainty of a product",
         {">exact 1, first order 0<", ">sd of X = 1<", ">Standard deviation of X·Y<"},
         "The standard deviation of the product of independent normals X (mean 0) and Y (mean 0, sd 1) as the sd "
         "of X runs from 0.06 to 3: exact and first-order values, each computed by the model. Marked: the sd of X "
         "given, 1: exact 1, first order 0.",
         41},
        {"welch_satterthwaite_expanded_uncertainty",
         R"({"uncertainties": [1], "dof": [10], "level": 0.95})",
         "welch-satterthwaite-expanded-uncertainty-curves",
         "Coverage factor against degrees of freedom",
         {">k = 2.228, U = 2.228<", ">level 0.95<", ">level 0.99<", ">ν = 10<", ">Effective degrees of freedom<"},
         "The coverage factor k that turns a combined standard uncertainty into an expanded one, against the "
         "degrees of freedom (14 values from 2 to 1000, levels 0.95 and 0.99; each computed by the model): few "
         "degrees of freedom need a large k. Marked: the inputs given, 10 effective degrees of freedom: k = 2.228, "
         "expanded uncertainty 2.228.",
         28},
    };
    // The marked values can be checked by hand. LR+ is 0.9/0.2 = 4.5, and a pre-test 0.29 has odds
    // 0.4085, times 4.5 gives 1.838, a probability of 0.6476. For the predictive values, 0.01·0.9
    // = 0.009 true and 0.99·0.05 = 0.0495 false positives make P(positive) = 0.0585 and PPV =
    // 0.009/0.0585 = 0.1538.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto d = draw(c.key, c.inputs);
        // An assertion and not an expectation, because figures[0] is read next and the list may be
        // empty.
        ASSERT_EQ(d.figures.size(), 1u);
        const Figure& f = d.figures[0];
        EXPECT_EQ(f.slug, c.slug);
        EXPECT_EQ(f.kind, "curves");
        EXPECT_EQ(f.title, c.title);
        EXPECT_TRUE(has(f.svg, "viewBox=\"0 0 520 340\""));
        for (const char* text : c.svg_texts) EXPECT_TRUE(has(f.svg, text)) << text;
        EXPECT_TRUE(f.caption.starts_with(c.caption)) << f.caption;
        // A changed count means that the grid, the number of curves or the sharing of answers
        // between curves has changed, even if the picture still looks right.
        EXPECT_EQ(d.solves, c.solves);
    }
}

TEST(SweepFigure, CurveNamesAndRangesFollowTheInputs) {
    // These rows pin the parts of a figure that depend on the request: the name of a curve, the
    // second curve chosen beside it and the range of the swept axis.
    struct Case {
        const char* key;
        const char* inputs;
        std::vector<const char*> texts;  // in the svg or the caption
    } cases[] = {
        {"posterior_model_probabilities",
         R"({"log_evidences": [-1, -3], "priors": [0.3, 0.7]})",
         {">priors 0.3, 0.7<", "for priors 0.3, 0.7 and for priors 0.8, 0.2", "-1, -3 (difference 2)"}},
        {"welch_satterthwaite_expanded_uncertainty",
         R"({"uncertainties": [1], "dof": [10], "level": 0.99})",
         {">level 0.99<", ">level 0.95<", "levels 0.99 and 0.95;"}},
        {"welch_satterthwaite_expanded_uncertainty",
         R"({"uncertainties": [1], "dof": [10], "level": 0.9})",
         {">level 0.9<", ">level 0.99<", "levels 0.9 and 0.99;"}},
        {"welch_satterthwaite_expanded_uncertainty",
         R"({"uncertainties": [1, 2], "dof": [10, 4]})",
         {">level 0.95<", ">level 0.99<", "levels 0.95 and 0.99;"}},
        {"diagnostic_test_predictive_values",
         R"({"prevalence": 0.5, "sensitivity": 0.9, "specificity": 0.95})",
         {"over prevalences from 0.001 to 0.999"}},
        {"diagnostic_test_predictive_values",
         R"({"prevalence": 0.00001, "sensitivity": 0.9, "specificity": 0.95})",
         {"over prevalences from 1e-06 to 0.999"}},
        {"lognormal_propagation", R"({"mu": 0, "sigma": 0.2})", {"as σ runs from 0.05 to 1.5:"}},
        {"lognormal_propagation", R"({"mu": 0, "sigma": 2})", {"as σ runs from 0.1 to 3:"}},
        {"lognormal_propagation", R"({"mu": 0, "sigma": 4})", {"as σ runs from 0.2 to 6:"}},
    };
    // The second coverage level is 0.99, or 0.95 when 0.99 is the one given; without a level the
    // first is 0.95. The prevalence axis starts at 0.001 or, for a smaller input, at a tenth of
    // it: 0.00001 gives 1e-06. The σ axis keeps 0.05 to 1.5 for small σ and grows with larger
    // ones, so σ = 4 gives 0.2 to 6 and the marked point stays inside.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs);
        auto d = draw(c.key, c.inputs);
        ASSERT_EQ(d.figures.size(), 1u);
        for (const char* text : c.texts)
            EXPECT_TRUE(has(d.figures[0].svg, text) || has(d.figures[0].caption, text)) << text;
    }
}

// The solve counts show where each drawing gives up, which matters because nested solves made
// before that point are spent for nothing.
TEST(SweepFigure, MissingValuesGiveNoFigureAfterTheSolvesMade) {
    // The sensitivity is read only after the 100 nested solves.
    auto lr = draw("likelihood_ratios", R"({"sensitivity": 0.9, "specificity": 0.8})", "sensitivity");
    EXPECT_TRUE(lr.figures.empty());
    EXPECT_EQ(lr.solves, 100u);

    auto dx = draw("diagnostic_test_predictive_values",
                   R"({"prevalence": 0.01, "sensitivity": 0.9, "specificity": 0.95})", "prevalence");
    EXPECT_TRUE(dx.figures.empty());
    // Here the missing value is noticed before the sweep starts, unlike the sensitivity above.
    EXPECT_EQ(dx.solves, 0u);

    // The curve shows model 1 of two against a single evidence difference, which three models do
    // not have.
    auto three = draw("posterior_model_probabilities", R"({"log_evidences": [-1, -2, -3]})");
    EXPECT_TRUE(three.figures.empty());
    EXPECT_EQ(three.solves, 0u);
}

// Of the two keys, one keeps a line that needs no solve and the other has curves made of solves
// alone; neither may yield a nearly empty picture.
TEST(SweepFigure, NoCurveOfThreePointsWhenEverySolveIsRefused) {
    // With no nested solve left, "no test" still has its two points, which is not enough.
    for (const char* key : {"likelihood_ratios", "lognormal_propagation"}) {
        // The string_view makes this a comparison of characters; two const char* would be compared
        // by address.
        auto s = solve_request(key, key == std::string_view("likelihood_ratios")
                                        ? R"({"sensitivity": 0.9, "specificity": 0.8})"
                                        : R"({"mu": 0, "sigma": 1})");
        ASSERT_EQ(s->answer.outcome, "SOLVED");
        // The last argument is the number of nested solves allowed. The answer itself is complete,
        // so only the sweep can fail.
        quorin::SolveContext spent(s->context->engine, s->context->key, s->inputs, s->answer, std::nullopt, 0);
        EXPECT_TRUE(capability_figures(spent).empty()) << key;
        // A refused solve is not counted, so the counter stays at 0 even though the drawing asked
        // for some.
        EXPECT_EQ(spent.solves, 0u);
    }
}

// ---- Fields over two inputs ----

TEST(FieldFigure, WorkedExamplesByTheirTexts) {
    // Unlike the curves, no solve count is listed, since the four fields share the same 15 x 15
    // grid.
    struct Case {
        const char* key;
        const char* inputs;
        const char* slug;
        const char* title;
        std::vector<const char*> svg_texts;
        const char* caption;
    } cases[] = {
        {"posterior_from_bayes_factor",
         R"({"bayes_factor": 3, "prior": 0.5})",
         "posterior-from-bayes-factor-field",
         "Posterior probability over the prior and the Bayes factor",
         {">posterior = 0.75<", ">prior: prior probability of H1<", ">bayes_factor<",
          ">light 0.006085 to dark 0.9993<"},
         "Posterior probability of H1 (posterior) over prior from 0.02 to 0.98 and bayes_factor from 0.3 to 30 "
         "(logarithmic axes): each of the 225 shaded cells is one computation of the model, darker for a larger value "
         "(from 0.006085 to 0.9993; a blank cell: inputs the model refuses). Marked: the inputs given, posterior = "
         "0.75."},
        {"posterior_from_likelihood_ratio",
         R"({"prior": 0.2, "likelihood_ratio": 6})",
         "posterior-from-likelihood-ratio-field",
         "Post-test probability over the pre-test probability and the likelihood ratio",
         {">posterior = 0.6<", ">prior: pre-test<", ">likelihood_ratio: likelihood ratio<"},
         "Post-test (posterior) probability (posterior) over prior from 0.02 to 0.98 and likelihood_ratio from 0.6 "
         "to 60 (logarithmic axes): each of the 225 shaded cells is one computation of the model, darker for a "
         "larger value (from 0.0121 to 0.9997; a blank cell: inputs the model refuses). Marked: the inputs given, "
         "posterior = 0.6."},
        {"polynomial_of_normal_moments",
         R"({"coefficients": [1, 2, 3], "mean": 0, "sd": 1})",
         "polynomial-of-normal-moments-field",
         "Variance of a polynomial of a normal variable over its sd and mean",
         {">variance = 22 (shaded by log10)<", ">sd: standard deviation of X<", ">mean: mean of X<"},
         "Var[Y] (variance) over sd from 0.1 to 10 and mean from -1 to 1 (logarithmic axes): each of "
         "the 225 shaded cells is one computation of the model, darker for a larger value (shaded by the logarithm "
         "of the value, from 0.002616 to 1.864e+05; a blank cell: inputs the model refuses). Marked: the inputs "
         "given, variance = 22."},
        {"monte_carlo_integration",
         R"({"values": [1, 3], "lower": 0, "upper": 2})",
         "monte-carlo-integration-field",
         "Monte Carlo estimate over the integration limits",
         {">estimate = 4<", ">upper: upper limit b<", ">lower: lower limit a<", ">light 0.2857 to dark 8<"},
         "(b - a) times the mean of f (estimate) over upper from 1 to 3 and lower from -1 "
         "to 1: each of the 224 shaded cells is one computation of the model, darker for a larger value (from "
         "0.2857 to 8; a blank cell: inputs the model refuses). Marked: the inputs given, estimate = 4."},
    };
    // The marks and ranges follow from the inputs. Prior odds of 1 times 3 give the posterior 3/4
    // = 0.75. The variance of 1 + 2X + 3X² at mean 0 and sd 1 is 4 + 18 = 22. The integral is (2 -
    // 0) times the mean 2 = 4; its largest cell is (3 - (-1))·2 = 8 and its smallest, one grid
    // step of 1/7 wide, 2/7 = 0.2857.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto d = draw(c.key, c.inputs);
        ASSERT_EQ(d.figures.size(), 1u);
        const Figure& f = d.figures[0];
        EXPECT_EQ(f.slug, c.slug);
        EXPECT_EQ(f.kind, "field");
        EXPECT_EQ(f.title, c.title);
        for (const char* text : c.svg_texts) EXPECT_TRUE(has(f.svg, text)) << text;
        EXPECT_TRUE(f.caption.starts_with(c.caption)) << f.caption;
        // Refused inputs count as solves too: the Monte Carlo field shades 224 cells but still
        // makes 225 runs.
        EXPECT_EQ(d.solves, 225u);
    }
    // The refused cell (upper = lower = 1) is blank: 224 cells drawn.
    auto mc = draw("monte_carlo_integration", R"({"values": [1, 3], "lower": 0, "upper": 2})");
    ASSERT_EQ(mc.figures.size(), 1u);
    // upper runs from 1 to 3 and lower from -1 to 1, so the two limits meet in this one grid point
    // and nowhere else.
    EXPECT_EQ(count_of(mc.figures[0].svg, "<rect class=\"quorinp-hp\""), 224u);
}

// The request's time runs out after `made` nested solves, as the figures entry's clock refuses them
// (counted, not timed): the cells never computed are not the model's refusals. The column of
// upper = 1 ends in the one refused cell (lower = 1), the 15th solve.
TEST(FieldFigure, CutByTheTimeLimitBlamesNoInput) {
    // shaded is made less the refused cell once the 15th solve is reached: 9 gives 9, 30 gives 29
    // and 224 gives 223. The cells never computed are 225 - made, thus 216, 195 and 1, the last
    // with singular wording. With 3 or 0 solves there is too little to draw.
    struct Case {
        std::size_t made;
        std::size_t shaded;  // 0: no figure
        const char* blanks;  // the caption's words on the blank cells
    } cases[] = {
        {9, 9,
         "; the work stopped at the time limit after 9 of the 225 computations, and the 216 cells not computed "
         "stay blank). "},
        {30, 29,
         "; the work stopped at the time limit after 30 of the 225 computations, and the 195 cells not "
         "computed stay blank; the other blank cell: inputs the model refuses). "},
        {224, 223,
         "; the work stopped at the time limit after 224 of the 225 computations, and the cell not "
         "computed stays blank; the other blank cell: inputs the model refuses). "},
        {3, 0, ""},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        auto s = solve_request("monte_carlo_integration", R"({"values": [1, 3], "lower": 0, "upper": 2})");
        ASSERT_EQ(s->answer.outcome, "SOLVED");
        quorin::SolveContext& context = *s->context;
        // made is copied, but context is captured by reference since its counter must be read anew
        // at each call. The function is stored in that same context, so the reference lives as
        // long as its user. The test ">=" lets exactly made solves through.
        context.refuse_more = [&context, made = c.made] { return context.solves >= made; };
        std::vector<Figure> figures = capability_figures(context);
        // The limit must be used up fully and not exceeded, also in the cases that end without a
        // figure.
        EXPECT_EQ(context.solves, c.made);
        if (c.shaded == 0) {
            EXPECT_TRUE(figures.empty());
            continue;
        }
        ASSERT_EQ(figures.size(), 1u);
        const Figure& f = figures[0];
        expect_drawable(f);
        bayes::figure_test::save_png_if_asked(f.svg, "field-cut-after-" + std::to_string(c.made));
        EXPECT_EQ(count_of(f.svg, "<rect class=\"quorinp-hp\""), c.shaded);
        EXPECT_TRUE(has(f.svg, ">stopped at the time limit<"));
        EXPECT_TRUE(has(f.caption, "each of the " + std::to_string(c.shaded) + " shaded cells")) << f.caption;
        EXPECT_TRUE(has(f.caption, c.blanks)) << f.caption;
        // This is the wording of a complete field. In a cut one it would put the cells that were
        // never computed down to the model.
        EXPECT_FALSE(has(f.caption, "a blank cell: inputs the model refuses")) << f.caption;
    }
    // Not cut: the picture has no such note.
    auto whole = draw("monte_carlo_integration", R"({"values": [1, 3], "lower": 0, "upper": 2})");
    ASSERT_EQ(whole.figures.size(), 1u);
    EXPECT_FALSE(has(whole.figures[0].svg, "time limit"));
    EXPECT_FALSE(has(whole.figures[0].caption, "time limit"));
}

TEST(FieldFigure, NoFieldWithoutItsInputsOrGrid) {
    // The prior of the Bayes-factor capability is optional: without it, no field and no solve.
    auto no_prior = draw("posterior_from_bayes_factor", R"({"bayes_factor": 3})");
    EXPECT_TRUE(no_prior.figures.empty());
    EXPECT_EQ(no_prior.solves, 0u);
    // A likelihood ratio of 0 has no logarithmic grid.
    auto zero = draw("posterior_from_likelihood_ratio", R"({"prior": 0.2, "likelihood_ratio": 0})");
    EXPECT_TRUE(zero.figures.empty());
    EXPECT_EQ(zero.solves, 0u);
    // A grid past the largest double would write "inf" into the caption.
    auto huge = draw("posterior_from_bayes_factor", R"({"bayes_factor": 1e308, "prior": 0.5})");
    // The logarithmic grid reaches ten times the input, here 1e309, which a double can only hold
    // as infinity.
    EXPECT_TRUE(huge.figures.empty());
}

TEST(FieldFigure, GridsOfTheThreeModes) {
    using bayes::figs::GridMode;
    using bayes::figs::log_sweep_grid;
    // middle is the eighth of 15 values and belongs to the input itself, except in Probability
    // mode, where the range is fixed.
    struct Case {
        GridMode mode;
        double x;
        double first, middle, last;
        bool log;
    } cases[] = {
        {GridMode::Probability, 123, 0.02, 0.5, 0.98, false},
        {GridMode::Linear, 2, 1, 2, 3, false},
        {GridMode::Linear, -2, -3, -2, -1, false},
        {GridMode::Linear, 0, -1, 0, 1, false},
        {GridMode::Log, 3, 0.3, 3, 30, true},
        // x / 10 is 0: evenly spaced from 0.
        {GridMode::Log, 5e-324, 0, 2.5e-323, 5e-323, true},
    };
    // Probability ignores x, so 123 still gives 0.02 to 0.98. Linear goes half of |x| to either
    // side, so -2 gives -3 to -1 in rising order, and a width of 1 replaces the zero width at x =
    // 0. Log goes from x/10 to 10x.
    for (const Case& c : cases) {
        auto g = log_sweep_grid(c.mode, c.x);
        // The grid is optional, so it has to be checked before the lines below dereference it.
        ASSERT_TRUE(g) << c.x;
        ASSERT_EQ(g->values.size(), 15u);
        EXPECT_NEAR(g->values.front(), c.first, 1e-12 * std::fabs(c.first));
        // For 2.5e-323 the relative tolerance underflows to 0; the added 1e-323, about two steps
        // of the smallest double, leaves room for rounding there.
        EXPECT_NEAR(g->values[7], c.middle, 1e-12 * std::fabs(c.middle) + 1e-323);
        EXPECT_NEAR(g->values.back(), c.last, 1e-12 * std::fabs(c.last));
        // The flag follows the mode and not the spacing: it stays true for 5e-324, whose grid is
        // evenly spaced.
        EXPECT_EQ(g->log, c.log);
    }
    // Four inputs without a grid: zero and a negative number have no logarithm, 10 · 1e308
    // overflows, and so does 1.5 · -1.7e308 at the lower end of the linear range.
    EXPECT_FALSE(log_sweep_grid(GridMode::Log, 0));
    EXPECT_FALSE(log_sweep_grid(GridMode::Log, -1));
    EXPECT_FALSE(log_sweep_grid(GridMode::Log, 1e308));
    EXPECT_FALSE(log_sweep_grid(GridMode::Linear, -1.7e308));
}

TEST(FieldFigure, AxisLabelsFromTheDeclaredMeanings) {
    auto s = solve_request("posterior_from_bayes_factor", R"({"bayes_factor": 3, "prior": 0.5})");
    using bayes::figs::axis_label;
    // A label is the name, a colon and the declared meaning, as long as the whole is short enough
    // for the axis; this one has 30 characters.
    EXPECT_EQ(axis_label(*s->context, "prior"), "prior: prior probability of H1");
    // "bayes_factor: Bayes factor BF10 in favour of H1" has 47 characters.
    EXPECT_EQ(axis_label(*s->context, "bayes_factor"), "bayes_factor");
    // Without a declaration the name stands in for the meaning, so the label repeats it and is
    // never left empty after the colon.
    EXPECT_EQ(axis_label(*s->context, "undeclared"), "undeclared: undeclared");
    EXPECT_EQ(bayes::figs::symbol_meaning(*s->context, "posterior", false), "posterior probability of H1");
    // The text takes the ends of the grid and leaves out the middle; 30.000000001 is rounded, so
    // the small errors of a computed grid do not reach the caption.
    EXPECT_EQ(bayes::figs::range_text({0.3, 3, 30.000000001}), "0.3 to 30");
}

}  // namespace
