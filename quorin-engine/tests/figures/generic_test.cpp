// The generic figures: the figure list, the answer context, candidates, probing, the answer
// curve and the entry, on the test capabilities of figures_test_util.hpp.
#include "figures/generic.hpp"

#include <gtest/gtest.h>

#include "core/solve_context.hpp"
#include "figures_test_util.hpp"
#include "text_count.hpp"

namespace quorin {
namespace {

using figures_test::engine;
using figures_test::text_input;

// Body and caption are the same for each piece, so a difference between two listed figures can
// come only from the title or from what push_generic_figure adds.
FigurePiece piece(std::string title) { return FigurePiece{std::move(title), "<rect/>", "Caption."}; }

TEST(GenericFigureList, SlugsAndTheLimitOfFour) {
    std::vector<Figure> list;
    // The first argument is a note appended to the piece's own caption; its leading space is what
    // separates the two sentences in the expected result, because nothing is inserted between
    // them.
    push_generic_figure(" Your inputs: a = 1.", "beta-credible-interval", list, "curve", piece("One"));
    ASSERT_EQ(list.size(), 1u);
    // The slug is the key, "-live-" and the figure's position in the list counted from 1. The id
    // inside the drawing uses the same key and position but leaves out "live".
    EXPECT_EQ(list[0].slug, "beta-credible-interval-live-1");
    EXPECT_EQ(list[0].kind, "curve");
    EXPECT_EQ(list[0].caption, "Caption. Your inputs: a = 1.");
    EXPECT_NE(list[0].svg.find("aria-labelledby=\"quorinr-beta-credible-interval-1-t\""), std::string::npos);
    EXPECT_NE(list[0].svg.find("viewBox=\"0 0 520 340\""), std::string::npos);
    // An empty piece means that a builder had nothing to draw. It is skipped without using up a
    // number or one of the four places.
    push_generic_figure("", "k", list, "bars", std::nullopt);
    EXPECT_EQ(list.size(), 1u);
    push_generic_figure("", "k", list, "bars", piece("Two"));
    EXPECT_EQ(list[1].caption, "Caption.");
    push_generic_figure("", "k", list, "bars", piece("Three"));
    push_generic_figure("", "k", list, "bars", piece("Four"));
    // The number follows the length of the list and not the key: this is only the third figure
    // under "k", but the fourth in the list.
    EXPECT_EQ(list[3].slug, "k-live-4");
    // The fifth piece is dropped and the earlier ones stay, so whichever builder is called first
    // has priority for the four places.
    push_generic_figure("", "k", list, "bars", piece("Five"));
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3].title, "Four");
}

// Uses EXPECT because the ASSERT macros of gtest return without a value and therefore compile only
// in void functions. A failed solve is reported with its key and message, and the answer is still
// returned.
Answer solved(const char* key, const std::vector<InputEntry>& inputs) {
    Answer a = solve(engine(), key, inputs, std::nullopt);
    EXPECT_EQ(a.outcome, "SOLVED") << key << ": " << a.message;
    return a;
}

// Solves the inputs first and builds the context from that answer, so entered inputs and answer
// belong together. If no context comes back, the failure is recorded and an empty context is
// returned, so the optional is not dereferenced while empty.
AnswerContext context_of(const char* key, const std::vector<InputEntry>& inputs) {
    auto ctx = make_answer_context(engine(), key, solved(key, inputs), inputs);
    EXPECT_TRUE(ctx);
    return ctx ? *ctx : AnswerContext{};
}

TEST(AnswerContextTest, PlottedLabelAndVerdict) {
    const AnswerContext ctx = context_of("shape", {text_input("a", "3")});
    ASSERT_EQ(ctx.plotted.size(), 1u);
    EXPECT_EQ(ctx.plotted[0], (OutputRef{"y", std::nullopt}));
    EXPECT_EQ(ctx.primary, "y");
    // The label joins the primary output and the text output with a semicolon and two spaces; y is
    // 3 squared with its unit.
    EXPECT_EQ(ctx.answer_label, "y = 9 m;  level = low");
    EXPECT_EQ(ctx.verdict, "level");
    // Six inputs are listed although the request enters only a, so this list must not be taken for
    // the inputs that were supplied.
    EXPECT_EQ(ctx.inputs.size(), 6u);
}

// Sharing a unit with the solved output is needed but not enough. y2 joins y, both being in m; z
// is in s and stays out; y3 is in m too, yet at 1000 against 9 it is left out.
TEST(AnswerContextTest, OutputsOfOneUnitAreDrawnTogether) {
    Answer a;
    a.outcome = "SOLVED";
    a.solved_for = "y";
    a.values = {
        ValueEntry{"y_form", JsonValue::string("closed"), ""}, ValueEntry{"y", json_parse("9").value, "m"},
        ValueEntry{"y2", json_parse("100").value, "m"},        ValueEntry{"y3", json_parse("1000").value, "m"},
        ValueEntry{"z", json_parse("5").value, "s"},           ValueEntry{"ok_exact", JsonValue::string("x"), ""},
        ValueEntry{"flag", JsonValue::boolean(true), ""}};
    auto ctx = make_answer_context(engine(), "shape", a, {});
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->plotted, (std::vector<OutputRef>{{"y", std::nullopt}, {"y2", std::nullopt}}));
    // The boolean becomes the verdict although two text outputs stand before it in the values,
    // while the label takes y_form as its second part.
    EXPECT_EQ(ctx->verdict, "flag");
    EXPECT_EQ(ctx->answer_label, "y = 9 m;  y_form = closed");
}

TEST(AnswerContextTest, ListOutputsWhenNoNumberIsThere) {
    // With no solved_for and no plain number, entries of a list are plotted instead. The list of
    // seven is passed over as a whole, and of the five entries in w the first four are taken, with
    // indexes counted from 0.
    Answer a;
    a.outcome = "SOLVED";
    a.values = {ValueEntry{"long", json_parse("[1,2,3,4,5,6,7]").value, ""},
                ValueEntry{"w", json_parse("[0.1,0.2,0.3,0.4,0.5]").value, ""}};
    auto ctx = make_answer_context(engine(), "shape", a, {});
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->plotted, (std::vector<OutputRef>{{"w", 0}, {"w", 1}, {"w", 2}, {"w", 3}}));
    // An answer can be SOLVED and still have nothing to plot. Then there is no context at all, so
    // callers have to test the optional even after a successful solve.
    Answer none;
    none.outcome = "SOLVED";
    EXPECT_FALSE(make_answer_context(engine(), "shape", none, {}));
}

// ---- Candidates ----

struct CandidateFixture : ::testing::Test {
    // Filled by hand through declare and not by a solve, so the candidate tests can use inputs
    // that no model of the test engine has to accept. gtest builds a new fixture for each test, so
    // nothing carries over.
    AnswerContext ctx;
    // No explicit evaluation limit is given here, so the number of candidates is not cut by a
    // small budget; tests that need such a cut make their own.
    EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, std::nullopt, std::nullopt, false);

    // Pushes one entry onto each of three vectors, which keeps declaration, unit and entered value
    // at the same index. The meaning "the " plus the name is what the expected labels begin with.
    // The unit is left empty, so any unit found later comes from the entered text.
    void declare(const std::string& name, const std::string& type, std::string text) {
        InputDecl d;
        d.symbol = name;
        d.type = type;
        d.meaning = "the " + name;
        ctx.inputs.push_back(d);
        ctx.input_units.push_back("");
        ctx.request_inputs.push_back(text_input(name, std::move(text)));
    }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        // The candidates are computed anew on each call, so labels reflects whatever has been
        // declared or reset since the last one.
        for (const SweepSpec& s : sweep_candidates(ctx, budget)) out.push_back(s.label);
        return out;
    }
};

TEST_F(CandidateFixture, NumbersInsideAText) {
    // The minus sign counts as an operator and not as part of the number: the third candidate is
    // 12, not -12. The exponent 2 and the coefficient 3 are candidates like the constant.
    declare("f", "text", "x^2 + 3x - 12");
    const auto specs = sweep_candidates(ctx, budget);
    ASSERT_EQ(specs.size(), 3u);
    EXPECT_EQ(specs[0].value, 2);
    EXPECT_EQ(specs[1].value, 3);
    EXPECT_EQ(specs[2].value, 12);
    EXPECT_EQ(specs[2].label, "the number 12 in the f (x^2 + 3x - 12)");
    EXPECT_TRUE(specs[2].integer);
    EXPECT_EQ(input_short_name(specs[2]), "the number in f");
    // Only the digits of the chosen number are replaced. Writing 15 for 12 keeps the minus sign,
    // the spaces and the other two numbers, so the text remains the same expression.
    const auto written = inputs_with_sweep_value(ctx.request_inputs, specs[2], 15);
    EXPECT_EQ(written[0].value.text_value(), "x^2 + 3x - 15");
}

TEST_F(CandidateFixture, TextsWithoutWholeNumbersOrWithFormulas) {
    // A decimal such as 0.5 must not be split into 0 and 5, and the seven digits of 1234567 give
    // no candidate either.
    declare("f", "text", "0.5 and 1234567");
    declare("g", "text", "p and not q");
    // The 1 and the 0 are whole numbers, but they stand in assignments to p and q, and such a text
    // offers nothing to sweep.
    declare("h", "text", "p = 1, q = 0");
    EXPECT_TRUE(labels().empty());
}

TEST_F(CandidateFixture, VectorsAndMatrices) {
    // The vector has ten entries and only the first six are offered. The matrix declared after it
    // gets no candidate here, although alone it gives four, as the next step shows.
    declare("v", "vector", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
    declare("M", "matrix", "1 2 3; 4 5 6");
    EXPECT_EQ(labels(), (std::vector<std::string>{"the v, entry 1", "the v, entry 2", "the v, entry 3",
                                                  "the v, entry 4", "the v, entry 5", "the v, entry 6"}));
    // Resetting the context removes the vector, so the matrix is seen by itself. Four of its six
    // entries are offered, read row by row.
    ctx = AnswerContext{};
    declare("M", "matrix", "1 2 3; 4 5 6");
    EXPECT_EQ(labels(), (std::vector<std::string>{"the M, row 1 column 1", "the M, row 1 column 2",
                                                  "the M, row 1 column 3", "the M, row 2 column 1"}));
    const auto specs = sweep_candidates(ctx, budget);
    // The index is flat, counted from 0 along the rows: row 2, column 1 is 1 * 3 + 0 = 3. The
    // column count is kept because the way back needs it: 3 / 3 = 1 and 3 % 3 = 0 give M[2,1] once
    // both are counted from 1.
    EXPECT_EQ(specs[3].index, 3u);
    EXPECT_EQ(specs[3].columns, 3u);
    EXPECT_EQ(input_short_name(specs[3]), "M[2,1]");

    ctx = AnswerContext{};
    std::string big;
    // Builds 30 rows of 20 numbers, 600 entries in all. A matrix of this size gives no candidates,
    // not even its first four.
    for (int r = 0; r < 30; ++r) {
        if (r) big += "; ";
        for (int c = 0; c < 20; ++c) big += (c ? " " : "") + std::to_string(r + c);
    }
    declare("M", "matrix", big);
    EXPECT_TRUE(labels().empty());
}

TEST_F(CandidateFixture, MergeOrderAndBudgetCut) {
    // Nine numbers, five numbers inside a text and an integer entered with a unit compete for ten
    // places. All nine plain numbers get in, the text fills the last place with its first number,
    // and k is not among the ten.
    for (int i = 1; i <= 9; ++i) declare("x" + std::to_string(i), "number", std::to_string(i));
    declare("t", "text", "1 2 3 4 5");
    declare("k", "integer", "7 kg");
    auto names = labels();
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[8], "the x9");
    EXPECT_EQ(names[9], "the number 1 in the t (1 2 3 4 5)");

    // A tenth of the evaluation limit is the number of candidates kept, but at least one: 25 / 10
    // gives 2, while 3 / 10 gives 0 and is raised to 1.
    EvalBudget small = make_eval_budget(engine(), "shape", std::nullopt, 25, std::nullopt, false);
    EXPECT_EQ(sweep_candidates(ctx, small).size(), 2u);
    EvalBudget tiny = make_eval_budget(engine(), "shape", std::nullopt, 3, std::nullopt, false);
    EXPECT_EQ(sweep_candidates(ctx, tiny).size(), 1u);
}

TEST_F(CandidateFixture, NumberWithUnitKeepsItForWriteBack) {
    declare("m", "number", "5 kg");
    const auto specs = sweep_candidates(ctx, budget);
    ASSERT_EQ(specs.size(), 1u);
    // The declared unit is empty, so kg can only come from the entered text. It has to be kept
    // beside the value, since the sweep works on the bare number 5 while the request must again be
    // written with its unit, as in 7.25 kg.
    EXPECT_EQ(specs[0].request_unit, "kg");
    EXPECT_EQ(specs[0].unit, "kg");
    EXPECT_EQ(inputs_with_sweep_value(ctx.request_inputs, specs[0], 7.25)[0].value.text_value(), "7.25 kg");
}

TEST_F(CandidateFixture, GraphNodesAreNotSwept) {
    // Both src and n hold 2, which is also the name of a node in g. Only n stays a candidate, so
    // agreeing with a node name is not by itself enough to exclude an input.
    declare("src", "number", "2");
    declare("n", "integer", "2");
    declare("g", "edges", R"([["1", "2"], ["2", "3"]])");
    // declare can only enter plain text, so the edge list is replaced by its parsed form to reach
    // the candidates as structured data.
    ctx.request_inputs.back().value = InputValue::json_value(json_parse(R"([["1", "2"], ["2", "3"]])").value);
    EXPECT_EQ(labels(), (std::vector<std::string>{"the n"}));
}

// ---- Probing ----

std::vector<std::string> input_names(const std::vector<SweepSpec>& specs) {
    std::vector<std::string> out;
    for (const SweepSpec& s : specs) out.push_back(input_short_name(s));
    return out;
}

TEST(Probing, IgnoredInputsAreDroppedAndTheRestRanked) {
    // z is entered but has no part in y, so its trials leave the answer unchanged and it is
    // dropped. The others rank by how far they move y: at 0.6 of their values v[2] moves it by 1.6
    // and v[1] by 0.4, while n goes in whole steps and so moves it by at least 1.
    const std::vector<InputEntry> inputs = {text_input("a", "3"), text_input("z", "5"), text_input("n", "2"),
                                            text_input("v", "1, 2")};
    const AnswerContext ctx = context_of("shape", inputs);
    EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, std::nullopt, std::nullopt, false);
    // The context already holds the answer for the entered inputs. Registering it leaves the
    // evaluation count at zero and lets the entered point be used without a second solve, which
    // the exact counts in the tests below depend on.
    reuse_first_solve(budget, 0);
    auto ranked = probe_candidates(ctx, budget, sweep_candidates(ctx, budget));
    // y = a^2 + n + v1 + 2 v2 = 16: a moves it most (0.6a: 3.24 + 7 = 10.24), then v[2], n, v[1].
    EXPECT_EQ(input_names(ranked), (std::vector<std::string>{"a", "v[2]", "n", "v[1]"}));
    EXPECT_EQ(ranked[0].plotted, ctx.plotted);
    EXPECT_EQ(ranked[0].verdict, "level");  // no text changed, so the context's verdict
    // These flags mark a candidate that needed a special kind of trial. Here ordinary trials
    // around the entered value were enough, so none is set.
    EXPECT_FALSE(ranked[0].step || ranked[0].wide || ranked[0].log || ranked[0].scan);
}

TEST(Probing, QuickModePresets) {
    const std::vector<InputEntry> inputs = {text_input("a", "10"), text_input("n", "25")};
    const AnswerContext ctx = context_of("shape", inputs);
    EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, 5, std::nullopt, false);
    reuse_first_solve(budget, 0);
    auto specs = probe_candidates(ctx, budget, sweep_candidates(ctx, budget));
    ASSERT_EQ(specs.size(), 1u);  // 5 evaluations keep max(1, 5 / 10) candidates
    // With so small a budget the candidate carries fixed values to sweep, here 0.7 and 1.3 times
    // the entered 10.
    EXPECT_EQ(specs[0].preset, (std::vector<double>{7, 13}));
    // A preset overrides the requested nine points: the result is the two preset values with the
    // entered 10 put in at its place in ascending order.
    EXPECT_EQ(sweep_values(specs[0], 9), (std::vector<double>{7, 10, 13}));

    EvalBudget two = make_eval_budget(engine(), "shape", std::nullopt, 2, std::nullopt, false);
    reuse_first_solve(two, 0);
    std::vector<SweepSpec> integer = sweep_candidates(ctx, two);
    // A limit of 2 keeps one candidate, which is a, so n cannot be reached through the list. The
    // entry is therefore overwritten with a spec for a that is turned by hand into an integer of
    // value 25.
    integer[0] = sweep_candidates(ctx, budget)[0];
    integer[0].integer = true;
    integer[0].value = 25;
    auto presets = probe_candidates(ctx, two, integer);
    // The presets are ordered by usefulness and not by size, so that a cut after any of them still
    // leaves spread values. The first three are a half, a quarter and three quarters of 25,
    // rounded: 12.5 to 13, 6.25 to 6 and 18.75 to 19.
    EXPECT_EQ(presets[0].preset, (std::vector<double>{13, 6, 19, 3, 9, 2, 22, 1}));
}

TEST(Probing, ZeroIsProbedInItsOrder) {
    const AnswerContext ctx = context_of("shape", {text_input("a", "0"), text_input("mode", "flat")});
    EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, std::nullopt, std::nullopt, false);
    reuse_first_solve(budget, 0);
    // mode "flat" ignores a: every set is tried and the candidate dropped.
    EXPECT_TRUE(probe_candidates(ctx, budget, sweep_candidates(ctx, budget)).empty());
    // {-0.5, 0.5}, {-0.05, 0.05}, {-0.5, 0.5} step 0.5, {-1, 1} step 1, {-3, 3} wide, no log set
    // at 0; a is at least 0, so only the positive trials cost a solve.
    EXPECT_EQ(budget.evaluations, 5u);
}

TEST(Probing, IntegerProbesStayInTheProbeRange) {
    // The trials 15 and 35 are 0.6 and 1.4 times 25 and already whole. Since they move the answer,
    // no further set is tried, which is why the count stops at two.
    const AnswerContext ctx = context_of("shape", {text_input("a", "0"), text_input("n", "25")});
    EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, std::nullopt, std::nullopt, false);
    reuse_first_solve(budget, 0);
    auto specs = sweep_candidates(ctx, budget);
    specs.erase(specs.begin());  // n alone
    auto ranked = probe_candidates(ctx, budget, specs);
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(budget.evaluations, 2u);  // 15 and 35 moved the answer at once
}

// ---- Answer curves ----

TEST(AnswerCurve, PointCounts) {
    // r is the number of evaluations left. In these rows neither count exceeds r, and both level
    // off: the first pass at 41 points and the second at 29, so a larger budget does not make a
    // curve ever finer.
    struct Case {
        std::uint64_t r;
        std::size_t first, second;
    } cases[] = {{0, 0, 0}, {5, 5, 5}, {9, 9, 9}, {20, 9, 12}, {100, 40, 29}, {200, 41, 29}, {400, 41, 29}};
    for (const Case& c : cases) {
        EXPECT_EQ(first_curve_points(c.r), c.first) << c.r;
        EXPECT_EQ(second_curve_points(c.r), c.second) << c.r;
    }
}

// Runs the whole chain from candidates to ranking and returns the candidate of the given rank. If
// too few survive, the failure is recorded and an empty spec is returned in place of an access
// past the end.
SweepSpec probed(const AnswerContext& ctx, EvalBudget& budget, std::size_t which = 0) {
    auto ranked = probe_candidates(ctx, budget, sweep_candidates(ctx, budget));
    EXPECT_GT(ranked.size(), which);
    return ranked.size() > which ? ranked[which] : SweepSpec{};
}

TEST(AnswerCurve, SweepOfANumberInput) {
    const AnswerContext ctx = context_of("shape", {text_input("a", "3")});
    EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, std::nullopt, std::nullopt, false);
    reuse_first_solve(budget, 0);
    const SweepSpec spec = probed(ctx, budget);
    // Probing has already spent evaluations, so the cost of the curve is measured as a difference.
    const std::uint64_t before = budget.evaluations;
    auto piece = answer_curve_figure(budget, ctx, spec, 9);
    ASSERT_TRUE(piece);
    EXPECT_EQ(budget.evaluations - before, 8u);  // nine points, the entered value reused
    EXPECT_EQ(piece->title, "The size as side length varies");
    // The range is 0.25 to 1.75 times the entered 3. Nine points over it lie 0.5625 apart, and the
    // fifth is 0.75 + 4 * 0.5625 = 3, so the entered value falls on the grid and saves one solve.
    EXPECT_EQ(piece->caption,
              "The size as a runs from 0.75 to 5.25, every other input as you entered it (9 solutions). "
              "Marked: your a = 3 gives y = 9. Shaded by level of the size: low, high.");
    EXPECT_EQ(count_of(piece->body, "<circle class=\"quorinp-d\""), 9u);
    EXPECT_EQ(count_of(piece->body, "<circle class=\"quorinp-m\""), 1u);
    EXPECT_NE(piece->body.find(">y = 9 at a = 3</text>"), std::string::npos);
    EXPECT_NE(piece->body.find("class=\"quorinp-s\""), std::string::npos);
    EXPECT_NE(piece->body.find(">The size (m)</text>"), std::string::npos);
    EXPECT_EQ(piece->body.find("time limit"), std::string::npos);
}

TEST(AnswerCurve, NarrowAnswersGetARefinementPass) {
    const AnswerContext ctx = context_of("gate", {text_input("x", "3.5")});
    EvalBudget budget = make_eval_budget(engine(), "gate", std::nullopt, std::nullopt, std::nullopt, false);
    reuse_first_solve(budget, 0);
    // The spec skips probing, so evaluations count from zero and belong to the curve alone.
    // Probing would also have filled in the plotted outputs, so these must be copied from the
    // context by hand.
    SweepSpec spec = sweep_candidates(ctx, budget)[0];
    spec.plotted = ctx.plotted;
    const std::uint64_t r = remaining_evaluations(budget);
    auto piece = answer_curve_figure(budget, ctx, spec, 9);
    ASSERT_TRUE(piece);
    // 9 points of which only the entered one answers, then m - 1 = 24 more between 2.84375 and
    // 4.15625 in steps of 0.0525, of which 3.00125 .. 3.99875 answer.
    EXPECT_EQ(budget.evaluations, 8u + 24u);
    EXPECT_LT(budget.evaluations, r);
    // The count of 21 is the 20 refinement values that answer plus the entered 3.5, which is not
    // on the refined grid. The range in the caption is that of the answered values and not of the
    // values tried.
    EXPECT_NE(piece->caption.find("Root of x minus three as x runs from 3.001 to 3.999, every other input as you "
                                  "entered it (21 solutions)."),
              std::string::npos)
        << piece->caption;
}

TEST(AnswerCurve, ValuesThatTakeTooLongAreCounted) {
    const AnswerContext ctx = context_of("slow", {text_input("x", "1")});
    EvalBudget budget = make_eval_budget(engine(), "slow", std::nullopt, std::nullopt, std::nullopt, false);
    reuse_first_solve(budget, 0);
    SweepSpec spec = sweep_candidates(ctx, budget)[0];
    spec.plotted = ctx.plotted;
    auto piece = answer_curve_figure(budget, ctx, spec, 9);
    ASSERT_TRUE(piece);
    // Eight of the nine values answer and the ninth is left out as too long to compute. The
    // caption counts it apart, so that the gap is explained and not taken for a value without an
    // answer.
    EXPECT_NE(piece->caption.find("(8 solutions). 1 value that would take too long to compute here is left out."),
              std::string::npos)
        << piece->caption;
}

// The request's clock runs out after `made` solves (counted, not timed): the values it cut were
// never computed, so the figure says that its work stopped there and blames no input for them.
TEST(AnswerCurve, CutByTheTimeLimitBlamesNoInput) {
    struct Case {
        const char* key;
        std::vector<InputEntry> inputs;
        bool scan;
        std::uint64_t made;
        const char* caption;
    } cases[] = {
        // a = 3 over 0.75 .. 5.25 in 9 values, coarse to fine: 0.75, 5.25, (3), 1.875 are solved.
        {"shape",
         {text_input("a", "3")},
         false,
         3,
         "The size as a runs from 0.75 to 5.25, every other input as you entered it (4 solutions). The work stopped "
         "at the time limit after 3 of the 8 computations, and the 5 values not computed are left out. Marked: your "
         "a = 3 gives y = 9. Shaded by level of the size: low, high."},
        {"shape",
         {text_input("a", "3")},
         false,
         7,
         "The size as a runs from 0.75 to 5.25, every other input as you entered it (8 solutions). The work stopped "
         "at the time limit after 7 of the 8 computations, and the value not computed is left out. Marked: your a = "
         "3 gives y = 9. Shaded by level of the size: low, high."},
        // The 8 values of the first pass are all refused; the refinement's 24 values from 2.896 in steps
        // of 0.0525 answer from its third (3.001) on, and the clock stops it after its 12th (3.474).
        {"gate",
         {text_input("x", "3.5")},
         false,
         20,
         "Root of x minus three as x runs from 3.001 to 3.5, every other input as you entered it (11 solutions). The "
         "work stopped at the time limit after 20 of the 32 computations, and the 12 values not computed are left "
         "out. Marked: your x = 3.5 gives y = 0.7071."},
        // Whole steps out from n = 25: 24, 26, 23, 27, 22 are solved; 10 more could have answered.
        {"shape",
         {text_input("a", "3"), text_input("n", "25")},
         true,
         5,
         "The size as n runs from 22 to 27, every other input as you entered it (6 solutions). The work stopped at "
         "the time limit after 5 of the 15 computations, and the 10 values not computed are left out. Marked: your "
         "n = 25 gives y = 34."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.made));
        const AnswerContext ctx = context_of(c.key, c.inputs);
        EvalBudget budget = make_eval_budget(engine(), c.key, std::nullopt, std::nullopt, std::nullopt, true);
        reuse_first_solve(budget, 0);
        // Candidates follow the order of the inputs, so index 1 is n in the scan case and index 0
        // is the first input in the others.
        SweepSpec spec = sweep_candidates(ctx, budget)[c.scan ? 1 : 0];
        spec.plotted = ctx.plotted;
        // Set by hand because probing is skipped; without a verdict the caption could not name the
        // levels low and high.
        spec.verdict = ctx.verdict;
        spec.scan = c.scan;
        // Must come before the figure is drawn and after the first solve is registered, so that
        // only solves made for the curve are counted toward the cut.
        figures_test::run_clock_out_after(budget, c.made);
        auto piece = answer_curve_figure(budget, ctx, spec, 9);
        ASSERT_TRUE(piece);
        // Once the clock has run out no further solve may be started, so the count equals the
        // allowed number exactly.
        EXPECT_EQ(budget.evaluations, c.made);
        EXPECT_EQ(piece->caption, c.caption);
        // The cut is also written into the drawing itself, once, so that it is seen even without
        // the caption.
        EXPECT_EQ(count_of(piece->body, ">stopped at the time limit</text>"), 1u);
    }
}

TEST(AnswerCurve, FlatOrUnansweredGivesNothing) {
    // In mode flat y does not depend on a, so the curve would be a level line. The spec is taken
    // straight from the candidates, because probing would have dropped it before the curve builder
    // could be tested.
    const AnswerContext ctx = context_of("shape", {text_input("a", "3"), text_input("mode", "flat")});
    EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, std::nullopt, std::nullopt, false);
    reuse_first_solve(budget, 0);
    SweepSpec spec = sweep_candidates(ctx, budget)[0];
    spec.plotted = ctx.plotted;
    EXPECT_FALSE(answer_curve_figure(budget, ctx, spec, 9));
    // With neither a plotted output nor a verdict there is nothing a curve could show, and the
    // builder must return no figure.
    spec.plotted.clear();
    spec.verdict.reset();
    EXPECT_FALSE(answer_curve_figure(budget, ctx, spec, 9));
}

// ---- Choices, texts, genotypes ----

TEST(ChoiceBars, EveryChoiceWithTheEnteredOneHighlighted) {
    const AnswerContext ctx = context_of("shape", {text_input("a", "3"), text_input("mode", "linear")});
    EvalBudget budget = make_eval_budget(engine(), "shape", std::nullopt, std::nullopt, std::nullopt, false);
    reuse_first_solve(budget, 0);
    auto piece = choice_bars_figure(budget, ctx);
    ASSERT_TRUE(piece);
    EXPECT_EQ(budget.evaluations, 2u);  // "linear" is the entered "Linear": no solve for it
    EXPECT_EQ(piece->title, "The size for each choice of the mode");
    EXPECT_EQ(piece->caption,
              "The size for every choice of mode, every other input as you entered it (highlighted: your choice). "
              "square: 9; Linear: 9; flat: 7.");
    // The class quorinp-b marks the bar of the entered choice and quorinp-b4 the others, so three
    // choices give one and two.
    EXPECT_EQ(count_of(piece->body, "class=\"quorinp-b\""), 1u);
    EXPECT_EQ(count_of(piece->body, "class=\"quorinp-b4\""), 2u);

    // A shortage of evaluations known beforehand gives no figure at all. This differs from a clock
    // that runs out midway, where the choices already solved are still drawn.
    EvalBudget poor = make_eval_budget(engine(), "shape", std::nullopt, 2, std::nullopt, false);
    reuse_first_solve(poor, 0);
    poor.evaluations = 1;  // one left: three choices need two
    EXPECT_FALSE(choice_bars_figure(poor, ctx));
}

// The request's clock runs out after `made` solves (counted, not timed): the choices it cut were
// never computed, so they are no refusal; only "three", whose solve ran, has no answer. With "one"
// entered, the choices two to five are solved in order.
TEST(ChoiceBars, CutByTheTimeLimitBlamesNoInput) {
    const AnswerContext ctx = context_of("pick", {text_input("word", "one")});
    const std::string head =
        "The place for every choice of word, every other input as you entered it (highlighted: your choice). ";
    struct Case {
        std::uint64_t made;  // 0: the clock never runs out
        std::size_t bars;    // bars other than the entered choice's
        const char* rest;
    } cases[] = {
        {0, 3, "one: 1; two: 2; three: no answer; four: 4; five: 5."},
        {1, 1,
         "one: 1; two: 2; three: not computed; four: not computed; five: not computed. The work stopped at the time "
         "limit after 1 of the 4 computations, and the 3 choices not computed have no bar."},
        {2, 1,
         "one: 1; two: 2; three: no answer; four: not computed; five: not computed. The work stopped at the time "
         "limit after 2 of the 4 computations, and the 2 choices not computed have no bar."},
        {3, 2,
         "one: 1; two: 2; three: no answer; four: 4; five: not computed. The work stopped at the time limit after 3 "
         "of the 4 computations, and the choice not computed has no bar."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        EvalBudget budget = make_eval_budget(engine(), "pick", std::nullopt, std::nullopt, std::nullopt, true);
        reuse_first_solve(budget, 0);
        if (c.made > 0) figures_test::run_clock_out_after(budget, c.made);
        auto piece = choice_bars_figure(budget, ctx);
        ASSERT_TRUE(piece);
        // Without a cut all four choices other than the entered one are solved, and "three" costs
        // an evaluation although it has no answer.
        EXPECT_EQ(budget.evaluations, c.made > 0 ? c.made : 4u);
        EXPECT_EQ(piece->title, "The place for each choice of the word");
        EXPECT_EQ(piece->caption, head + c.rest);
        EXPECT_EQ(count_of(piece->body, "class=\"quorinp-b\""), 1u);
        // The bars do not simply follow the number of solves: after two solves there is still one
        // bar besides the entered choice's, because the second solve was the refusal of "three".
        EXPECT_EQ(count_of(piece->body, "class=\"quorinp-b4\""), c.bars);
        EXPECT_EQ(count_of(piece->body, ">stopped at the time limit</text>"), c.made > 0 ? 1u : 0u);
    }
}

TEST(TextFigures, LetterShiftsAndPrefixes) {
    const AnswerContext ctx = context_of("words", {text_input("text", "Hello"), text_input("k", "3")});
    auto shifts = letter_shifts_figure(ctx);
    ASSERT_TRUE(shifts);
    EXPECT_EQ(shifts->title, "How far each letter of text moves");
    EXPECT_EQ(shifts->caption,
              "For each letter of text and the same position of code: how many places along the "
              "alphabet (A to Z, wrapping round) it moved.");
    // Each of the five letters carries its own shift as a label, so a shift of 3 appears five
    // times.
    EXPECT_EQ(count_of(shifts->body, "text-anchor=\"middle\">3</text>"), 5u);

    // A shift by 26 goes once round the alphabet and leaves every letter in place, so there is no
    // movement to show.
    const AnswerContext same = context_of("words", {text_input("text", "Hello"), text_input("k", "26")});
    EXPECT_FALSE(letter_shifts_figure(same));
    // Fifty letters exceed what is drawn. The figure keeps the first 40 and says so in its
    // caption, so it is not taken for the whole text.
    const AnswerContext longer = context_of("words", {text_input("text", std::string(50, 'a')), text_input("k", "1")});
    auto long_piece = letter_shifts_figure(longer);
    ASSERT_TRUE(long_piece);
    EXPECT_NE(long_piece->caption.find(" it moved (first 40 letters)."), std::string::npos);

    EvalBudget budget = make_eval_budget(engine(), "words", std::nullopt, std::nullopt, std::nullopt, false);
    reuse_first_solve(budget, 0);
    auto prefix = prefix_sweep_figure(budget, ctx);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(budget.evaluations, 4u);  // five prefixes, the full text reused
    EXPECT_EQ(prefix->caption,
              "Number of letters for the first 1, 2, ... letters of text; the last point is your "
              "full input (length = 5).");
}

TEST(GenotypeFigures, NoFigureWithoutTwoGenotypesOfOneGene) {
    // Only one input looks like a genotype, and a cross needs two. This builder returns a list
    // because one request can give several figures, so having nothing to show is an empty list and
    // not an empty optional.
    const AnswerContext ctx = context_of("words", {text_input("text", "Aa"), text_input("k", "1")});
    EvalBudget budget = make_eval_budget(engine(), "words", std::nullopt, std::nullopt, std::nullopt, false);
    EXPECT_TRUE(genotype_figure(budget, ctx).empty());
}

// ---- The entry ----

std::vector<Figure> model_figures(SolveContext& ctx) {
    std::vector<Figure> out;
    // Six model figures, of which number 1 has NaN in a text and number 2 an infinite coordinate.
    // Both kinds of value that is not finite must be filtered out, leaving 0, 3, 4 and 5.
    for (int i = 0; i < 6; ++i) {
        const std::string body = i == 1 ? "<text>NaN</text>" : i == 2 ? "<circle cx=\"inf\"/>" : "<rect/>";
        out.push_back(make_figure(ctx, "m" + std::to_string(i), "Model " + std::to_string(i), 340, "C.", body));
    }
    return out;
}

// The truth table comes before the genotype figures, so that the cap of four keeps it.
TEST(AutoFigures, TheTruthTableBeforeTheGenotypes) {
    const std::vector<InputEntry> inputs = {text_input("mother", "Aa"), text_input("father", "aa"),
                                            text_input("gate", "a = 1, b = 0")};
    const auto figures =
        auto_figures(engine(), "cross", inputs, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt);
    std::vector<std::string> kinds;
    for (const Figure& f : figures) kinds.push_back(f.kind);
    // The whole list is compared, so the order is checked as well as the absence of any further
    // figure.
    EXPECT_EQ(kinds, (std::vector<std::string>{"truth", "punnett", "punnett"}));
}

TEST(AutoFigures, ModelFiguresFirstThenAtMostFourGeneric) {
    // Works on a copy, so the model's figure function is attached for this test only and the
    // engine used by the other tests stays without one.
    Engine with_model = engine();
    with_model.figures = &model_figures;
    const std::vector<InputEntry> inputs = {text_input("a", "3"), text_input("n", "2"), text_input("v", "1, 2"),
                                            text_input("mode", "square")};
    const auto figures =
        auto_figures(with_model, "shape", inputs, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt);
    ASSERT_GE(figures.size(), 5u);
    std::vector<std::string> slugs;
    for (const Figure& f : figures) slugs.push_back(f.slug);
    EXPECT_EQ(slugs[0], "shape-m0");
    // Dropped model figures leave gaps in the numbering: each remaining one keeps its own slug, so
    // m3 follows m0.
    EXPECT_EQ(slugs[1], "shape-m3");
    EXPECT_EQ(slugs[2], "shape-m4");
    EXPECT_EQ(slugs[3], "shape-m5");
    // The generic figures count from 1 on their own, whatever number of model figures stands
    // before them.
    EXPECT_EQ(slugs[4], "shape-live-1");
    EXPECT_EQ(figures[4].kind, "curve");
    // The limit of four applies to the generic figures alone: four remaining model figures plus at
    // most four generic ones make eight.
    EXPECT_LE(figures.size(), 8u);
    EXPECT_EQ(figures[5].kind, "bars");
    for (const Figure& f : figures) EXPECT_EQ(f.svg.find("NaN"), std::string::npos) << f.slug;
}

TEST(AutoFigures, RequestsThatCannotBeAnswered) {
    // Here x = 9 has no answer, and the result is an empty list, so a caller needs no separate
    // error path for figures.
    EXPECT_TRUE(auto_figures(engine(), "gate", {text_input("x", "9")}, std::nullopt, std::nullopt, std::nullopt, true,
                             std::nullopt)
                    .empty());
    EXPECT_TRUE(
        auto_figures(engine(), "nothing", {}, std::nullopt, std::nullopt, std::nullopt, true, std::nullopt).empty());
    // Budget 0: the answer's own solve is the one evaluation, so nothing is left to sweep; the
    // answer's single number still gets its bar.
    const auto unswept =
        auto_figures(engine(), "shape", {text_input("a", "3")}, std::nullopt, 0, std::nullopt, true, std::nullopt);
    ASSERT_EQ(unswept.size(), 1u);
    EXPECT_EQ(unswept[0].kind, "bars");
    EXPECT_EQ(unswept[0].title, "The size, as computed");
}

TEST(AutoFigures, ACachedAnswerCostsNoSolve) {
    const std::vector<InputEntry> inputs = {text_input("a", "3")};
    // The answer must come from the same key and inputs as the request below, since it stands in
    // for the first solve. Making it here is not charged to the budget of auto_figures.
    CachedSolve cached{solved("shape", inputs), 100};
    // With a budget of 1 the one evaluation goes to the curve, whose two points are too few:
    // only the bar of the answer's single number is left.
    const auto no_curve = auto_figures(engine(), "shape", inputs, std::nullopt, 1, std::nullopt, true, cached);
    ASSERT_EQ(no_curve.size(), 1u);
    EXPECT_EQ(no_curve[0].kind, "bars");
    // The same cached answer with no explicit limit leaves enough evaluations for a complete
    // generic figure, which shows that the missing curve above was due to the budget and not to
    // the cache.
    const auto figures = auto_figures(engine(), "shape", inputs, std::nullopt, std::nullopt, std::nullopt, true,
                                      CachedSolve{solved("shape", inputs), 100});
    ASSERT_FALSE(figures.empty());
    EXPECT_EQ(figures[0].slug, "shape-live-1");
}

}  // namespace
}  // namespace quorin
