// The decision-analysis figures, checked by their texts and the nested solves they spend.
// Expected numbers worked by hand from the tables (the worked examples of each capability).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_figures/capability_figures.hpp"
#include "model_figures/figure_fixture.hpp"
#include "model_figures/pieces.hpp"

namespace {

using namespace bayes::figure_test::prelude;

// Runs decision requests written as JSON through to finished drawings, and compares titles,
// captions and SVG fragments with values worked out by hand. The usual path is draw, which returns
// the figures together with the count of nested solves spent on them. Where the solve budget
// itself is under test, solve_request comes first, the context's counter is then raised, and
// capability_figures is called on that context. The slugs or the figure count are asserted before
// a figure is indexed, so a missing drawing stops the test instead of reading past the end. The
// shared fragment below has no braces, because each caller adds its own and may append further
// fields.
constexpr const char* kPayoffs = R"("payoffs": [[100, -20], [40, 30]])";

TEST(DecisionTexts, MatrixTextAndCountVectors) {
    using bayes::figs::matrix_text;
    EXPECT_EQ(matrix_text({{100, -20}, {40, 30}}), "[[100, -20], [40, 30]]");
    // Numbers are written with four significant digits, so 1234567 becomes 1.235e+06 here, and
    // captions quoting a table lose the digits beyond that.
    EXPECT_EQ(matrix_text({{1234567}}), "[[1.235e+06]]");
    // One empty row and no rows at all must stay distinguishable in the text.
    EXPECT_EQ(matrix_text({{}}), "[[]]");
    EXPECT_EQ(matrix_text({}), "[]");

    // The recursion's working prefix is passed by reference and has to be handed back empty, since
    // the later calls reuse the same vector.
    std::vector<double> partial;
    std::vector<std::vector<double>> out;
    bayes::figs::enumerate_count_vectors(2, 3, partial, out);
    // Two observations over three categories give C(4, 2) = 6 vectors, with the earlier categories
    // emptied last. The order matters as well as the content, because the comparison is element by
    // element.
    const std::vector<std::vector<double>> expected{{2, 0, 0}, {1, 1, 0}, {1, 0, 1}, {0, 2, 0}, {0, 1, 1}, {0, 0, 2}};
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(partial.empty());
    out.clear();
    // A total of zero still has one split, the all-zero vector, so the result must not be empty.
    bayes::figs::enumerate_count_vectors(0, 3, partial, out);
    EXPECT_EQ(out, (std::vector<std::vector<double>>{{0, 0, 0}}));
    out.clear();
    bayes::figs::enumerate_count_vectors(5, 1, partial, out);
    EXPECT_EQ(out, (std::vector<std::vector<double>>{{5}}));
}

TEST(ExpectedValueFigures, PayoffLinesAndMatrices) {
    // By hand: action 1 is worth 0.4 x 100 - 0.6 x 20 = 28 and action 2 is worth 0.4 x 40 + 0.6 x
    // 30 = 34, so action 2 is best.
    auto d = draw("expected_value_decision", std::string("{") + kPayoffs + R"(, "probabilities": [0.4, 0.6]})");
    ASSERT_EQ(slugs(d), (std::vector<std::string>{"expected-value-decision-lines", "expected-value-decision-matrix"}));
    const Figure& lines = d.figures[0];
    EXPECT_EQ(lines.title, "Expected payoff of each action against the state probability");
    for (const char* text : {">action 2 at P(state 1) = 0.4: 34<", ">p = 0.4<", ">best value<", ">action 1<",
                             ">Probability of state 1<", ">Expected payoff<"})
        EXPECT_TRUE(has(lines.svg, text)) << text;
    EXPECT_TRUE(lines.caption.starts_with(
        "Expected payoff of each action of the table [[100, -20], [40, 30]] (rows: actions, columns: states) as the "
        "probability of state 1 runs from 0 to 1, each of the 41 points computed by the model; the last line is the "
        "best action's value. Marked: the probabilities given, 0.4, 0.6: computed expected_values 28, 34, best action "
        "2 with 34."))
        << lines.caption;

    const Figure& matrix = d.figures[1];
    EXPECT_EQ(matrix.kind, "matrix");
    EXPECT_EQ(matrix.title, "Best action by expected value: the payoff table and the expected values");
    EXPECT_TRUE(has(matrix.svg, ">best action 2, value 34<"));
    // The table's one negative cell has to pick up the class of the second colour.
    EXPECT_TRUE(has(matrix.svg, "class=\"quorinp-hn\""));  // the -20 payoff
    EXPECT_TRUE(matrix.caption.starts_with(
        "The matrices as heat maps (rows and columns numbered; each cell shaded by its magnitude, negative values in "
        "the second colour; each panel shaded by its own largest magnitude): payoffs (input); expected_values "
        "(computed). Computed with them: best_action = 2, best_expected_value = 34; probabilities given: 0.4, 0.6."))
        << matrix.caption;
    // One solve per value of p yields the expected values of both actions, and the heat maps add
    // none because they reuse the answer already computed.
    EXPECT_EQ(d.solves, 41u);
}

// The same two figures with the sense reversed: the smallest value wins. Action 1 loses 0.7 x 10 =
// 7 and action 2 loses 0.3 x 5 = 1.5, so the Bayes action is 2 and its risk 1.5.
TEST(ExpectedValueFigures, LossFormOfTheWorkedExample) {
    auto d =
        draw("bayes_action_minimum_expected_loss", R"({"losses": [[0, 10], [5, 0]], "probabilities": [0.3, 0.7]})");
    ASSERT_EQ(d.figures.size(), 2u);
    EXPECT_EQ(d.figures[0].title, "Expected loss of each action and the Bayes action");
    EXPECT_TRUE(has(d.figures[0].svg, ">action 2 at P(state 1) = 0.3: 1.5<"));
    EXPECT_TRUE(has(d.figures[0].svg, ">Bayes risk<"));
    EXPECT_TRUE(has(d.figures[0].caption,
                    "Expected loss of each action of the table [[0, 10], [5, 0]] (rows: actions, columns: states)"));
    EXPECT_TRUE(has(d.figures[0].caption,
                    "the last line is the smallest (the Bayes risk). Marked: the probabilities given, 0.3, 0.7: "
                    "computed expected_losses 7, 1.5, Bayes action 2 with 1.5."));
    const Figure& matrix = d.figures[1];
    EXPECT_EQ(matrix.title, "Bayes action: the loss table and the expected losses");
    EXPECT_TRUE(has(matrix.svg, "viewBox=\"0 0 520 232\""));
    EXPECT_TRUE(has(matrix.svg, ">Bayes action 2, risk 1.5<"));
    EXPECT_TRUE(has(matrix.caption,
                    ": losses (input); expected_losses (computed). Computed with them: bayes_action = 2, bayes_risk = "
                    "1.5; probabilities given: 0.3, 0.7."));
}

// The line figure needs a single axis p with P(state 2) = 1 - p, which three states do not offer.
// When it is left out, no solves may be spent on it.
TEST(ExpectedValueFigures, ShapesTheLinesCannotShow) {
    // Three states, or seven actions: the heat maps alone.
    auto three =
        draw("expected_value_decision", R"({"payoffs": [[1, 2, 3], [3, 2, 1]], "probabilities": [0.25, 0.25, 0.5]})");
    EXPECT_EQ(slugs(three), (std::vector<std::string>{"expected-value-decision-matrix"}));
    EXPECT_EQ(three.solves, 0u);
    auto seven =
        draw("expected_value_decision",
             R"({"payoffs": [[1, 0], [2, 0], [3, 0], [4, 0], [5, 0], [6, 0], [7, 0]], "probabilities": [0.5, 0.5]})");
    EXPECT_EQ(slugs(seven), (std::vector<std::string>{"expected-value-decision-matrix"}));
}

// By hand for the rows (100, -20), (40, 30), (60, 10): the minima -20, 30, 10 make action 2 the
// maximin choice. The means 40, 35, 35 make action 1 best for laplace, and for hurwicz at 0.5 too.
// The column maxima 100 and 30 give largest regrets of 50, 60 and 40, so minimax regret picks
// action 3.
TEST(CriteriaTableFigure, FiveRowsAndTheOutlinedOne) {
    auto d = draw("decision_criteria_under_uncertainty",
                  R"({"payoffs": [[100, -20], [40, 30], [60, 10]], "criterion": "maximin"})");
    ASSERT_EQ(d.figures.size(), 1u);
    const Figure& f = d.figures[0];
    EXPECT_EQ(f.slug, "decision-criteria-under-uncertainty-table");
    EXPECT_EQ(f.kind, "table");
    EXPECT_EQ(f.title, "Action scores under five decision criteria");
    for (const char* text : {">criterion given: maximin<", ">action 3<", ">best<", ">hurwicz 0.5<",
                             ">minimax r"})  // the kit shortens long labels
        EXPECT_TRUE(has(f.svg, text)) << text;
    EXPECT_TRUE(f.caption.starts_with(
        "The score of each action of the payoff table [[100, -20], [40, 30], [60, 10]] under five criteria (Hurwicz "
        "optimism 0.5), every score computed by the model; the regret row is minimised, the others maximised. Best "
        "action: maximin: action 2; maximax: action 1; laplace: action 1; minimax regret: action 3; hurwicz: action "
        "1. Outlined: the criterion given."))
        << f.caption;
    // One solve per criterion, including the criterion that was given.
    EXPECT_EQ(d.solves, 5u);

    // A given optimism replaces the 0.5 in both the row label and the caption.
    auto optimist = draw("decision_criteria_under_uncertainty",
                         R"({"payoffs": [[100, -20], [40, 30], [60, 10]], "criterion": "hurwicz", "optimism": 0.6})");
    ASSERT_EQ(optimist.figures.size(), 1u);
    EXPECT_TRUE(has(optimist.figures[0].svg, ">hurwicz 0.6<"));
    EXPECT_TRUE(has(optimist.figures[0].caption, "(Hurwicz optimism 0.6)"));

    auto seven =
        draw("decision_criteria_under_uncertainty",
             R"({"payoffs": [[1, 0], [2, 0], [3, 0], [4, 0], [5, 0], [6, 0], [7, 0]], "criterion": "laplace"})");
    // Seven actions are too many for the table, and that is decided before any solve is spent.
    EXPECT_TRUE(seven.figures.empty());
    EXPECT_EQ(seven.solves, 0u);
}

TEST(CriteriaTableFigure, OneCriterionSolvedGivesNone) {
    auto s = solve_request("decision_criteria_under_uncertainty",
                           R"({"payoffs": [[100, -20], [40, 30]], "criterion": "maximin"})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    // Leaves room for one nested solve where the table needs five. A partly filled table must not
    // be drawn, so the result is empty.
    s->context->solves = s->context->max_solves - 1;
    EXPECT_TRUE(capability_figures(*s->context).empty());
}

// Knowing the state, one takes 100 in state 1 and 30 in state 2: 0.4 x 100 + 0.6 x 30 = 58.
// Without that knowledge the best is 34, which leaves EVPI = 24, the height of the shaded gap at p
// = 0.4.
TEST(InformationFigures, PerfectInformationBand) {
    auto d = draw("expected_value_of_perfect_information",
                  std::string("{") + kPayoffs + R"(, "probabilities": [0.4, 0.6]})");
    ASSERT_EQ(d.figures.size(), 1u);
    const Figure& f = d.figures[0];
    EXPECT_EQ(f.slug, "expected-value-of-perfect-information-band");
    EXPECT_EQ(f.title, "Value of perfect information across state probabilities");
    for (const char* text : {">EVPI = 24 at p = 0.4<", ">34 to 58<", ">with perfect inform", ">without<"})
        EXPECT_TRUE(has(f.svg, text)) << text;
    EXPECT_TRUE(f.caption.starts_with(
        "For the payoff table [[100, -20], [40, 30]]: the expected payoff with perfect information about the state "
        "and the best expected payoff without it, over the probability of state 1 (41 computations each); the shaded "
        "gap is the expected value of perfect information. Marked: the probabilities given, 0.4, 0.6, computed values "
        "58 and 34, EVPI = 24."))
        << f.caption;
    EXPECT_EQ(d.solves, 41u);
}

TEST(InformationFigures, SampleInformationBarsWithAndWithoutTheNestedPerfectOne) {
    // Likelihood rows are signals and columns are states, so each column sums to 1. Signal 1 has
    // joint weights 0.32 and 0.18, where action 1 earns 32 - 3.6 = 28.4. Signal 2 has 0.08 and
    // 0.42, where action 2 earns 3.2 + 12.6 = 15.8. Together that is 44.2, or 10.2 more than the
    // 34 without information.
    const std::string inputs =
        std::string("{") + kPayoffs + R"(, "priors": [0.4, 0.6], "likelihoods": [[0.8, 0.3], [0.2, 0.7]]})";
    auto d = draw("expected_value_of_sample_information", inputs);
    ASSERT_EQ(slugs(d), (std::vector<std::string>{"expected-value-of-sample-information-bars",
                                                  "expected-value-of-sample-information-matrix"}));
    EXPECT_TRUE(has(d.figures[0].svg, ">EVSI = 10.2<"));
    EXPECT_TRUE(has(d.figures[0].svg, ">perfect i"));  // the bar label, shortened by the kit
    EXPECT_TRUE(has(d.figures[0].svg, ">58<"));
    EXPECT_TRUE(d.figures[0].caption.starts_with(
        "For the payoff table [[100, -20], [40, 30]], priors 0.4, 0.6 and a signal with likelihoods [[0.8, 0.3], "
        "[0.2, 0.7]]: the computed expected payoff without information 34, with the sample information 44.2 (EVSI = "
        "10.2) and, from the model's perfect-information capability, 58 (EVPI = 24): sample information is worth at "
        "most the perfect kind."))
        << d.figures[0].caption;
    EXPECT_TRUE(has(d.figures[1].svg, ">EVSI = 10.2<"));
    EXPECT_TRUE(has(d.figures[1].caption,
                    ": payoffs (input); likelihoods (input); signal_probabilities (computed). Computed with them: evsi "
                    "= 10.2, ev_with_information = 44.2, ev_without_information = 34; priors given: 0.4, 0.6."));
    // The single nested solve is the perfect-information one behind the third bar; the other
    // numbers come from the answer itself.
    EXPECT_EQ(d.solves, 1u);

    // The nested perfect-information solve refused: two bars, and the caption ends at the EVSI.
    auto s = solve_request("expected_value_of_sample_information", inputs);
    // The budget is used up only after the request has been solved, so its own answer stays
    // available and both figures must still appear.
    s->context->solves = s->context->max_solves;
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_FALSE(has(figures[0].svg, ">perfect i"));
    EXPECT_FALSE(has(figures[0].svg, ">58<"));
    // The full stop straight after the bracket shows that the sentence was closed there and not
    // cut off in the middle.
    EXPECT_TRUE(has(figures[0].caption, "(EVSI = 10.2)."));
    EXPECT_FALSE(has(figures[0].caption, "perfect kind"));
}

// The lines are 120p - 20 and 10p + 30. They meet at p = 50/110 = 0.4545, where both are worth
// 34.55, and the steeper line of action 1 lies higher to the right of it.
TEST(BreakEvenFigure, TwoLinesCrossAtTheComputedPoint) {
    auto d = draw("break_even_probability", std::string("{") + kPayoffs + "}");
    ASSERT_EQ(d.figures.size(), 1u);
    const Figure& f = d.figures[0];
    EXPECT_EQ(f.slug, "break-even-probability-lines");
    EXPECT_EQ(f.title, "Break-even probability between two actions");
    EXPECT_TRUE(has(f.svg, ">break-even p = 0.4545, value 34.55<"));
    EXPECT_TRUE(has(f.svg, ">p = 0.4545<"));
    EXPECT_TRUE(f.caption.starts_with(
        "The two actions of the payoff table [[100, -20], [40, 30]]: their expected payoffs over the probability of "
        "state 1 (from the model's expected-value capability, 41 values of p) cross at the computed break-even "
        "probability 0.4545, where both are worth 34.55; action 1 is preferred above it."))
        << f.caption;
    EXPECT_EQ(d.solves, 41u);
}

TEST(CertaintyEquivalentFigure, BothUtilities) {
    // By hand: u(1000) = 1 - exp(-2) = 0.8647 and u(0) = 0, so the expected utility is 0.4323.
    // Inverting gives -500 ln(1 - 0.4323) = 283.1, which is 216.9 below the expected value 500.
    auto e = draw("certainty_equivalent_exponential_utility",
                  R"({"outcomes": [1000, 0], "probabilities": [0.5, 0.5], "risk_tolerance": 500})");
    ASSERT_EQ(e.figures.size(), 1u);
    const Figure& f = e.figures[0];
    EXPECT_EQ(f.slug, "certainty-equivalent-exponential-utility-utility");
    EXPECT_EQ(f.title, "Certainty equivalent and risk premium on the utility curve");
    for (const char* text : {">CE = 283.1, risk premium 216.9<", ">CE 283.1<", ">EV 500<", ">Outcome x<"})
        EXPECT_TRUE(has(f.svg, text)) << text;
    EXPECT_TRUE(f.caption.starts_with(
        "A lottery with outcomes 1000, 0 and probabilities 0.5, 0.5: the utility 1 - exp(-x/500) is drawn from the "
        "model's expected utility of a sure outcome at 61 values. The computed expected utility 0.4323 sits on the "
        "chord (dashed) at the expected value 500; the sure amount with the same utility is the computed certainty "
        "equivalent 283.1, and the gap is the computed risk premium 216.9."))
        << f.caption;
    // 61 curve points, the two chord ends and the two outcome dots.
    EXPECT_EQ(e.solves, 65u);

    // With log utility the certainty equivalent is the geometric mean, sqrt(100 x 400) = 200,
    // against an expected value of 250.
    auto l = draw("certainty_equivalent_log_utility", R"({"outcomes": [100, 400], "probabilities": [0.5, 0.5]})");
    ASSERT_EQ(l.figures.size(), 1u);
    EXPECT_TRUE(has(l.figures[0].svg, ">CE = 200, risk premium 50<"));
    EXPECT_TRUE(has(l.figures[0].caption, "the utility ln x is drawn"));

    // Equal outcomes leave the curve no width to span, so the figure is dropped before any solve
    // is made.
    auto equal = draw("certainty_equivalent_exponential_utility",
                      R"({"outcomes": [5, 5], "probabilities": [0.5, 0.5], "risk_tolerance": 1})");
    EXPECT_TRUE(equal.figures.empty());
    EXPECT_EQ(equal.solves, 0u);
}

}  // namespace
