// Generic figures of shaped inputs and outputs: truth tables, genotypes, matrix outputs and the
// prefixes of two texts, on the test capabilities of figures_test_util.hpp.
#include <gtest/gtest.h>

#include "figures/generic.hpp"
#include "figures/plot_panel.hpp"
#include "figures_test_util.hpp"
#include "text_count.hpp"

namespace quorin {
namespace {

using figures_test::engine;
using figures_test::text_input;

// Checks figures by their titles, captions, drawn marks and number of solves. context_of solves a
// capability once and turns the answer into a context; budget_for makes the budget that the
// further solves of a figure are charged to. A typical test hands both to a figure function and
// compares the result with values worked out from the rules in compute. Other tests set a solve
// limit just below the need and expect the figure, or one part of it, to be left out. The grid
// tests at the end call the drawing functions directly, with no engine.
AnswerContext context_of(const char* key, const std::vector<InputEntry>& inputs) {
    Answer a = solve(engine(), key, inputs, std::nullopt);
    EXPECT_EQ(a.outcome, "SOLVED") << key << ": " << a.message;
    auto ctx = make_answer_context(engine(), key, a, inputs);
    EXPECT_TRUE(ctx);
    // The checks above don't stop the test, and a function that returns a value can't use the
    // ASSERT forms, so a failure hands back an empty context.
    return ctx ? *ctx : AnswerContext{};
}

// Sets no solve limit of its own. The answer for the inputs as entered is reused at no charge,
// which is why expected counts below are often one less than the number of cells.
EvalBudget budget_for(const char* key) {
    EvalBudget b = make_eval_budget(engine(), key, std::nullopt, std::nullopt, std::nullopt, false);
    reuse_first_solve(b, 0);
    return b;
}

TEST(TruthTable, AssignmentRowsAndTheUsersRow) {
    const AnswerContext ctx = context_of("logic", {text_input("values", "a = 1, b = 0")});
    EvalBudget budget = budget_for("logic");
    auto piece = truth_table_figure(budget, ctx);
    ASSERT_TRUE(piece);
    EXPECT_EQ(budget.evaluations, 3u);  // the user's row (1, 0) is not solved again
    EXPECT_EQ(piece->title, "Truth table: result for every value of a, b");
    EXPECT_EQ(piece->caption,
              "First and not second for each of the 4 assignments of 0 and 1 to a, b, each computed with that "
              "assignment as values and your other inputs as entered; 1 of 4 give a nonzero value. Ringed row: your "
              "values (a = 1, b = 0) gives result = 1.");
    // One assignment in four gives 1 and three give 0, matching the two counts. The closing quote
    // in the pattern keeps the shorter class name from also matching the longer one.
    EXPECT_EQ(count_of(piece->body, "class=\"quorinp-b4\""), 3u);
    EXPECT_EQ(count_of(piece->body, "class=\"quorinp-b\""), 1u);
    EXPECT_EQ(count_of(piece->body, "<rect class=\"quorinp-k\""), 1u);
}

TEST(TruthTable, ValuesKeepTheirStyle) {
    // Every row text is read back by the capability: a value rewritten in another style than
    // true/false, t/f or 1/0 would read as false and change the count.
    const AnswerContext ctx = context_of("logic", {text_input("values", "x = True; y = T; z = TRUE")});
    EvalBudget budget = budget_for("logic");
    auto piece = truth_table_figure(budget, ctx);
    ASSERT_TRUE(piece);
    // x on with y off holds for both values of z, so 2 of 8 rows are true. The entered row has y
    // on, so its own result is 0.
    EXPECT_NE(piece->caption.find("; 2 of 8 give a nonzero value. Ringed row: your values (x = True; y = T; z = "
                                  "TRUE) gives result = 0."),
              std::string::npos)
        << piece->caption;
}

TEST(TruthTable, FiveVariablesMakeAKarnaughMap) {
    const AnswerContext ctx = context_of("logic", {text_input("values", "a=1, b=0, c=0, d=0, e=0")});
    EvalBudget budget = budget_for("logic");
    auto piece = truth_table_figure(budget, ctx);
    ASSERT_TRUE(piece);
    // Five variables make 32 cells, less the entered one.
    EXPECT_EQ(budget.evaluations, 31u);
    EXPECT_NE(piece->caption.find("to a, b, c, d, e (cells ordered as a Karnaugh map), each"), std::string::npos);
    // a = 1 with b = 0 leaves three variables free, which gives 2 * 2 * 2 = 8 true cells.
    EXPECT_NE(piece->caption.find("; 8 of 32 give a nonzero value. Ringed cell:"), std::string::npos);
    EXPECT_EQ(count_of(piece->body, "class=\"quorinp-b4\"") + count_of(piece->body, "class=\"quorinp-b\""), 32u);
    // Columns in Gray-code order.
    EXPECT_NE(piece->body.find(">000</text>"), std::string::npos);

    // One solve short of the need: the figure is dropped as a whole and not drawn with a gap.
    EvalBudget poor = make_eval_budget(engine(), "logic", std::nullopt, 30, std::nullopt, false);
    reuse_first_solve(poor, 0);
    EXPECT_FALSE(truth_table_figure(poor, ctx));  // 31 rows to solve, 30 allowed
}

TEST(TruthTable, FormulaColumnAndRingedWitness) {
    const AnswerContext ctx = context_of("sat", {text_input("f", "p and not q")});
    EvalBudget budget = budget_for("sat");
    auto piece = truth_table_figure(budget, ctx);
    ASSERT_TRUE(piece);
    // The entered text has names in it while the solved rows have 0 and 1 in their place, so the
    // reused first answer saves none of the four.
    EXPECT_EQ(budget.evaluations, 6u);  // "1", then "0", then the four rows
    EXPECT_EQ(piece->title, "Truth table of f over p, q");
    EXPECT_EQ(piece->caption,
              "Every assignment of true (1) and false (0) to p, q (4 rows), each computed with the variables of f "
              "replaced by those values. Column f: the formula's value in that row; 1 of 4 rows make it true. "
              "Ringed: witness (p = 1, q = 0).");
}

TEST(TruthTable, NothingWithoutBooleanTexts) {
    const AnswerContext ctx = context_of("words", {text_input("text", "hello"), text_input("k", "1")});
    EvalBudget budget = budget_for("words");
    EXPECT_FALSE(truth_table_figure(budget, ctx));
    // The inputs alone rule the figure out, before a single solve is spent.
    EXPECT_EQ(budget.evaluations, 0u);
}

TEST(GenotypeFigures, BarsAndGrid) {
    const AnswerContext ctx = context_of("cross", {text_input("mother", "Aa"), text_input("father", "aa")});
    EvalBudget budget = budget_for("cross");
    const auto pieces = genotype_figure(budget, ctx);
    ASSERT_EQ(pieces.size(), 2u);
    // Three bars and nine cells, each part less the entered pair. The bars for father AA and Aa
    // are also cells of the grid's Aa row and are charged again there.
    EXPECT_EQ(budget.evaluations, 2u + 8u);
    EXPECT_EQ(pieces[0].title, "Chance of a recessive child for each genotype of each gene of father");
    // The chance is 0.5 for mother Aa times 1 for father aa.
    EXPECT_EQ(pieces[0].caption,
              "Each bar: chance of a recessive child with one gene of father changed to the genotype under it, every "
              "other gene and input as you entered them. Highlighted: your father = aa, which gives p = 0.5.");
    for (const char* label : {">AA</text>", ">Aa</text>", ">aa</text>"})
        EXPECT_NE(pieces[0].body.find(label), std::string::npos) << label;
    EXPECT_EQ(count_of(pieces[0].body, "class=\"quorinp-b\""), 1u);
    EXPECT_EQ(pieces[1].title, "Chance of a recessive child for every genotype of the first gene of mother and father");
    EXPECT_NE(pieces[1].body.find(">mother AA</text>"), std::string::npos);
    EXPECT_NE(pieces[1].body.find(">..her aa</text>"), std::string::npos);  // column labels keep their ends
    // The pattern is left open after the h, so it counts cells of either sign.
    EXPECT_EQ(count_of(pieces[1].body, "<rect class=\"quorinp-h"), 9u);

    // The capability reads just the first gene, yet the bars must cover both genes of father,
    // changed one at a time.
    const AnswerContext two_genes = context_of("cross", {text_input("mother", "AaBb"), text_input("father", "aabb")});
    EvalBudget b2 = budget_for("cross");
    const auto p2 = genotype_figure(b2, two_genes);
    ASSERT_FALSE(p2.empty());
    for (const char* label : {">AA<", ">Aa<", ">aa<", ">BB<", ">Bb<", ">bb<"})
        EXPECT_NE(p2[0].body.find(label), std::string::npos) << label;

    // Pairs that the capability solves but that don't read as matching genotypes: two genes
    // against one, an odd letter, two different letters as one gene, a space inside, and nine
    // genes against one.
    for (const auto& [m, f] : std::vector<std::pair<const char*, const char*>>{
             {"AaBb", "Aa"}, {"Aab", "aa"}, {"AB", "aa"}, {"A a", "aa"}, {"AaBbCcDdEeFfGgHhIi", "aa"}}) {
        const AnswerContext c = context_of("cross", {text_input("mother", m), text_input("father", f)});
        EvalBudget b = budget_for("cross");
        EXPECT_TRUE(genotype_figure(b, c).empty()) << m << " " << f;
    }
}

TEST(GenotypeFigures, TheBudgetDecidesEachPart) {
    const AnswerContext ctx = context_of("cross", {text_input("mother", "Aa"), text_input("father", "aa")});
    // The bars and the grid together need 2 + 8 = 10 solves, so a limit of 9 stops the grid but
    // not the bars.
    EvalBudget budget = make_eval_budget(engine(), "cross", std::nullopt, 9, std::nullopt, false);
    reuse_first_solve(budget, 0);
    const auto pieces = genotype_figure(budget, ctx);  // 2 for the bars leave 7: no grid
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NE(pieces[0].title.find("each genotype of each gene"), std::string::npos);
}

TEST(MatrixOutput, GridOfTheFirstMatrix) {
    const AnswerContext ctx = context_of("cov", {text_input("s", "2")});
    // Takes no budget: the matrix is drawn from the answer already in the context.
    auto piece = matrix_output_figure(ctx);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->title, "The computed covariance matrix (2 x 2)");
    EXPECT_EQ(piece->caption, "Each cell is one entry of C for your inputs (row by row; shade by size and sign).");
    // With s = 2 the entries are 2, 1, 1 and 2, all positive.
    EXPECT_EQ(count_of(piece->body, "class=\"quorinp-hp\""), 4u);

    // The first three outputs are passed over: edge_weights although it is a full 2 x 2 matrix of
    // numbers, the single cell, and the one with a text among its entries. The fourth is drawn and
    // its description becomes the title.
    AnswerContext shapes;
    shapes.outputs = {AnswerOutput{"edge_weights", "", "", json_parse("[[1, 2], [3, 4]]").value},
                      AnswerOutput{"one", "", "", json_parse("[[1]]").value},
                      AnswerOutput{"ragged", "", "", json_parse("[[1, \"x\"]]").value},
                      AnswerOutput{"row", "", "the row", json_parse("[[1, -2]]").value}};
    auto row = matrix_output_figure(shapes);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, "The row, as computed (1 x 2)");
    // Of the two entries, -2 is the negative one.
    EXPECT_EQ(count_of(row->body, "class=\"quorinp-hn\""), 1u);
}

TEST(PrefixGrid, TwoTextsGiveAGrid) {
    const AnswerContext ctx = context_of("pair", {text_input("first", "abcd"), text_input("second", "xyz")});
    EvalBudget budget = budget_for("pair");
    // The sweep declines two texts without spending anything, since the count after the grid is
    // still 11.
    EXPECT_FALSE(prefix_sweep_figure(budget, ctx));
    auto piece = prefix_grid_figure(budget, ctx);
    ASSERT_TRUE(piece);
    EXPECT_EQ(budget.evaluations, 11u);  // 4 x 3 cells, the full texts reused
    EXPECT_EQ(piece->title, "Product of the lengths for the prefixes of first and second");
    EXPECT_EQ(piece->caption,
              "Each cell: product of the lengths for the first letters of first (row, its last "
              "letters shown) and of second (column); the bottom-right cell is your full input.");
    // Prefixes have at least one letter, so each of the 12 products is positive.
    EXPECT_EQ(count_of(piece->body, "<rect class=\"quorinp-hp\""), 12u);

    EvalBudget poor = make_eval_budget(engine(), "pair", std::nullopt, 8, std::nullopt, false);
    reuse_first_solve(poor, 0);
    EXPECT_FALSE(prefix_grid_figure(poor, ctx));  // floor(sqrt(8)) = 2 prefixes a side are too few
}

// ---- Grid panels ----

TEST(GridPanels, HeatGridGeometry) {
    const std::string three = signed_heat_grid({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {"a"}, {"x"}, "");
    // The pitch is 70 with a gap of 1: the square is 69 wide and its number sits at 202 + 35 =
    // 237.
    EXPECT_NE(three.find("<rect class=\"quorinp-hp\" x=\"202.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\" "
                         "fill-opacity=\"0.21\"/><text class=\"quorinp-ht\" x=\"237.0\" y=\"91.9\" "
                         "text-anchor=\"middle\" font-size=\"14\">1</text>"),
              std::string::npos)
        << three.substr(0, 400);
    const std::string signs = signed_heat_grid({{-2, 1, NAN}}, {}, {}, "");
    EXPECT_NE(signs.find("class=\"quorinp-hn\""), std::string::npos);
    // The opacities in this test fit 0.12 + 0.78 * |v| / largest: -2 of 2 gives 0.90, 1 of 2 gives
    // 0.51, and 1 of 9 above gives 0.21. NaN gets a class of its own.
    EXPECT_NE(signs.find("fill-opacity=\"0.90\""), std::string::npos);
    EXPECT_NE(signs.find("fill-opacity=\"0.51\""), std::string::npos);
    EXPECT_NE(signs.find("<rect class=\"quorinp-f\""), std::string::npos);
    // With 156 cells the numbers are left out, and after one row is removed 144 cells still show
    // them. The labels are empty, so each text counted is a cell's number.
    std::vector<std::vector<double>> big(13, std::vector<double>(12, 1.0));
    EXPECT_EQ(count_of(signed_heat_grid(big, {}, {}, ""), "<text"), 0u);
    big.pop_back();
    EXPECT_EQ(count_of(signed_heat_grid(big, {}, {}, ""), "<text"), 144u);
    // The limit includes the two dots, leaving four letters of the end; a text that just fits is
    // unchanged.
    EXPECT_EQ(tail_label("abcdefgh", 6), "..efgh");
    EXPECT_EQ(tail_label("abcdefgh", 8), "abcdefgh");
}

TEST(GridPanels, TruthTableAndKarnaughLayout) {
    // Four rows for two variables, the last without a value, which is printed as a dash; the row
    // with index 2 is ringed.
    const std::string table = truth_table_grid({"a", "b"}, {Series{"out", {0, 1, 1, std::nullopt}}}, 2, "");
    // rh 24, cw 72, y0 124, x0 152, fs 14
    EXPECT_NE(table.find("<text class=\"quorinp-bt\" x=\"188.0\" y=\"141.3\" text-anchor=\"middle\" "
                         "font-size=\"14\">a</text>"),
              std::string::npos)
        << table.substr(0, 300);
    EXPECT_NE(table.find(">-</text>"), std::string::npos);
    // The ring lies below the heading and two rows: 124 + 3 * 24 = 196. Its width is three columns
    // of 72 plus 2 on either side, 220.
    EXPECT_NE(table.find("<rect class=\"quorinp-k\" x=\"150.0\" y=\"196.0\" width=\"220.0\" height=\"24.0\"/>"),
              std::string::npos);
    // The first name takes the highest bit here, the reverse of the row numbering in sat. Width 0
    // gives an empty text.
    EXPECT_EQ(bits_text(6, 3), "110");
    EXPECT_EQ(bits_text(1, 3), "001");
    EXPECT_EQ(bits_text(5, 0), "");

    std::vector<std::optional<double>> values(8);
    // Index 7 is 111: a = 1 selects the second row, and b, c = 11 is the third column in Gray
    // order, though it would be the fourth in counting order.
    values[7] = 7;
    const std::string map = karnaugh_grid({"a", "b", "c"}, values, std::nullopt, "");
    // Column headings 00, 01, 11, 10; the cell of row 1, column 2 holds row index 7.
    const std::size_t h00 = map.find(">00</text>"), h01 = map.find(">01</text>"), h11 = map.find(">11</text>"),
                      h10 = map.find(">10</text>");
    EXPECT_TRUE(h00 < h01 && h01 < h11 && h11 < h10);
    EXPECT_NE(map.find("<rect class=\"quorinp-b\" x=\"310.0\" y=\"122.0\""), std::string::npos) << map;
}

}  // namespace
}  // namespace quorin
