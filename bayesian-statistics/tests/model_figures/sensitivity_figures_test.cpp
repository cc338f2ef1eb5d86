// The sensitivity figures: Sobol bars of the three model families, the G-function diagram and
// the Morris heat maps. Expected numbers: gen/sensitivity_values.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "model_figures/capability_figures.hpp"
#include "model_figures/figure_fixture.hpp"

namespace {

using namespace bayes::figure_test::prelude;

// Solves sensitivity requests by key and JSON inputs, draws them with capability_figures and
// checks the slug, kind, title, caption and chosen texts or shapes of the SVG. An empty list means
// that no figure could be drawn. The request's context sees later edits of its answer and inputs,
// so the tests remove or replace values in place and draw again; the order of those edits
// therefore matters. The context's solves counter tells how many further model runs a drawing
// needed.
void drop_value(quorin::Answer& answer, std::string_view name) {
    std::erase_if(answer.values, [&](const quorin::ValueEntry& e) { return e.name == name; });
}

// The pointer refers into answer.values, so it holds only until an entry is added or erased; it is
// null when no entry has the name. With duplicate names the first one is returned, whereas
// drop_value erases every match.
quorin::ValueEntry* value_named(quorin::Answer& answer, std::string_view name) {
    for (auto& e : answer.values)
        if (e.name == name) return &e;
    return nullptr;
}

TEST(SobolFigure, IshigamiAndInteractionModel) {
    auto s = solve_request("sobol_indices_ishigami", R"({"a": 7, "b": 0.1})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    const Figure& f = figures[0];
    EXPECT_EQ(f.slug, "sobol-indices-ishigami-bars");
    EXPECT_EQ(f.kind, "bars");
    EXPECT_EQ(f.title, "Sobol indices of the Ishigami function");
    // The bars come from values already in the answer, so drawing them costs no nested solve.
    EXPECT_EQ(s->context->solves, 0u);
    expect_drawable(f);
    for (const char* text : {">variance 13.84<", ">x1<", ">x2<", ">x3<", ">first order S<", ">total ST<", ">Input<",
                             ">Share of the output variance<"})
        EXPECT_TRUE(has(f.svg, text)) << text;
    // The variance is 1/2 + a²/8 + bπ⁴/5 + b²π⁸/18 = 0.5 + 6.125 + 1.948 + 5.271 = 13.84. x2 has
    // 6.125 of it in both indices because it does not interact. x1 and x3 share the interaction
    // part 0.2437: it lifts x1 from 0.3139 to 0.5576 and is all that x3 has.
    EXPECT_TRUE(f.caption.starts_with(
        "First- and total-order Sobol indices of the Ishigami function with a = 7, b = 0.1, as computed: S = 0.3139, "
        "0.4424, 0, ST = 0.5576, 0.4424, 0.2437, variance 13.84. An input whose total index exceeds its first-order "
        "one acts through interactions."))
        << f.caption;
    // One missing index is enough to give up the whole figure; the bars are not drawn from the
    // remaining five.
    drop_value(s->answer, "ST3");
    EXPECT_TRUE(capability_figures(*s->context).empty());

    auto m = solve_request("sobol_indices_interaction_model",
                           R"({"a1": 1, "a2": 2, "a12": 0.5, "mean1": 0, "sd1": 1, "mean2": 1, "sd2": 0.5})");
    ASSERT_EQ(m->answer.outcome, "SOLVED");
    auto bars = capability_figures(*m->context);
    ASSERT_EQ(bars.size(), 1u);
    const Figure& g = bars[0];
    EXPECT_EQ(g.slug, "sobol-indices-interaction-model-bars");
    EXPECT_EQ(g.title, "Main and interaction effects of a two-input model");
    expect_drawable(g);
    // The bars in the order S1, S2, S12, ST1, ST2; only the two total indices highlighted.
    std::size_t at = 0;
    for (const char* label : {">S1<", ">S2<", ">S12<", ">ST1<", ">ST2<"}) {
        // Each search starts at the previous label, so this proves the order and not only the
        // presence of the labels. Not stepping past the last match is enough, since the five
        // labels differ.
        const std::size_t next = g.svg.find(label, at);
        ASSERT_NE(next, std::string::npos) << label;
        at = next;
    }
    // The closing quote is part of the searched text; without it, the plain class would also match
    // the "quorinp-b4" bars.
    EXPECT_EQ(count_of(g.svg, "<rect class=\"quorinp-b4\" "), 3u);
    EXPECT_EQ(count_of(g.svg, "<rect class=\"quorinp-b\" "), 2u);
    // The last plain bar lies before the first highlighted one, so the two groups do not mix.
    EXPECT_LT(g.svg.rfind("<rect class=\"quorinp-b4\" "), g.svg.find("<rect class=\"quorinp-b\" "));
    EXPECT_TRUE(has(g.svg, ">variance 3.312<"));
    // The parts are (1 + 0.5·1)²·1² = 2.25 for x1, (2 + 0.5·0)²·0.5² = 1 for x2 and 0.5²·1²·0.5² =
    // 0.0625 for both together, 3.3125 in all. S1 is 2.25 / 3.3125 = 0.6792, and ST1 adds S12 to
    // it: 0.6981.
    EXPECT_TRUE(g.caption.starts_with(
        "Sobol indices of y = a1 x1 + a2 x2 + a12 x1 x2 with a1 = 1, a2 = 2, a12 = 0.5 and inputs x1 ~ N(0, 1²), "
        "x2 ~ N(1, 0.5²): computed S1 = 0.6792, S2 = 0.3019, S12 = 0.01887, ST1 = 0.6981, ST2 = 0.3208, variance "
        "3.312. Each total index (highlighted) adds the interaction share to the first-order one."))
        << g.caption;
}

TEST(SobolFigure, LinearModelWithAndWithoutTheAddedInput) {
    auto s = solve_request("sobol_indices_linear_model", R"({"coefficients": [1, 1], "sds": [3, 4]})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    const Figure& f = figures[0];
    EXPECT_EQ(f.slug, "sobol-indices-linear-model-bars");
    EXPECT_EQ(f.title, "Variance shares of the inputs of a linear model");
    // The given series is in the answer; only the model with the added input has to be solved.
    EXPECT_EQ(s->context->solves, 1u);
    expect_drawable(f);
    for (const char* text : {">x1<", ">x2<", ">x3<", ">given (variance 25)<", ">with x3 (variance 34)<",
                             ">share of the output variance<", ">First-order index<"})
        EXPECT_TRUE(has(f.svg, text)) << text;
    // Two bars of the given series and three of the added one, each colour also once in the legend.
    EXPECT_EQ(count_of(f.svg, "<rect class=\"quorinp-b\" "), 3u);
    EXPECT_EQ(count_of(f.svg, "<rect class=\"quorinp-b2\" "), 4u);
    // Each input contributes (a·sd)²: 9 and 16 make 25, hence 0.36 and 0.64. The added input
    // brings (2·1.5)² = 9, so the variance becomes 34 and the shares 9/34, 16/34 and 9/34.
    EXPECT_TRUE(f.caption.starts_with(
        "First-order Sobol indices of a linear model y = Σ a_i x_i with independent inputs: the coefficients 1, 1 "
        "with sds 3, 4 give 0.36, 0.64 (variance 25); adding an input with coefficient 2 and sd 1.5 gives 0.2647, "
        "0.4706, 0.2647 (variance 34). Each index is that input's share of the output variance."))
        << f.caption;

    // The added-input solve refused by the spent budget: two categories, one series, no clause.
    quorin::SolveContext spent(s->context->engine, s->key, s->inputs, s->answer, std::nullopt, 0);
    // Only the budget differs from the first drawing, as engine, inputs and answer are shared, so
    // whatever is lost here came from the nested solve.
    auto alone = capability_figures(spent);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_FALSE(has(alone[0].svg, ">x3<"));
    EXPECT_FALSE(has(alone[0].svg, "with x3"));
    // "Each index" must follow the given variance directly, which shows that the clause on the
    // added input is left out whole.
    EXPECT_TRUE(has(alone[0].caption, "give 0.36, 0.64 (variance 25). Each index")) << alone[0].caption;

    auto three = solve_request("sobol_indices_linear_model", R"({"coefficients": [2, 1, 0.5], "sds": [1, 2, 4]})");
    auto with_four = capability_figures(*three->context);
    ASSERT_EQ(with_four.size(), 1u);
    EXPECT_TRUE(has(with_four[0].svg, ">x4<"));
    EXPECT_TRUE(has(with_four[0].svg, ">with x4 (variance 21)<"));
    // The three given inputs contribute 4 each, 12 in all, and the added one again 9: 4/21 =
    // 0.1905 and 9/21 = 0.4286. The added input takes the next free number, here x4.
    EXPECT_TRUE(has(with_four[0].caption, "gives 0.1905, 0.1905, 0.1905, 0.4286 (variance 21)."));

    // Both sides of the size limit: eight inputs are still drawn, nine are solved by the model but
    // get no figure.
    for (auto [n, drawn] : {std::pair<int, bool>{8, true}, {9, false}}) {
        std::string list = "[";
        for (int i = 0; i < n; ++i) list += i ? ", 1" : "1";
        list += "]";
        auto many =
            solve_request("sobol_indices_linear_model", "{\"coefficients\": " + list + ", \"sds\": " + list + "}");
        ASSERT_EQ(many->answer.outcome, "SOLVED") << n;
        EXPECT_EQ(capability_figures(*many->context).size(), drawn ? 1u : 0u) << n;
    }
    // sds of another length than the coefficients.
    auto mismatched = bayes::figure_test::inputs_of(R"({"coefficients": [1, 1], "sds": [3]})");
    quorin::SolveContext context(s->context->engine, s->key, mismatched, s->answer, std::nullopt);
    // The answer is still the valid one of the first request; the unequal lists alone prevent the
    // figure, and they do so before a nested solve is spent.
    EXPECT_TRUE(capability_figures(context).empty());
    EXPECT_EQ(context.solves, 0u);
}

TEST(GFunctionFigure, StatedAndComputedRows) {
    auto s = solve_request("sobol_indices_g_function", R"({"a": [0, 0]})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    const Figure& f = figures[0];
    EXPECT_EQ(f.slug, "sobol-indices-g-function-io");
    EXPECT_EQ(f.kind, "io");
    EXPECT_EQ(f.title, "Sobol indices of the G-function: inputs and results");
    EXPECT_TRUE(has(f.svg, "viewBox=\"0 0 520 250\""));
    EXPECT_EQ(s->context->solves, 0u);
    expect_drawable(f);
    // Rows too long for their box end in "...": "first_order = 0.42..." has exactly the 21
    // characters that the computed box holds. The line under the boxes keeps the full lists.
    for (const char* text :
         {">stated<", ">computed<", ">Sobol indices<", ">a = 0, 0<", ">first_order = 0.42...<",
          ">total_order = 0.57...<", ">variance = 0.7778<", ">first order 0.4286, 0.4286; total 0.5714, 0.5714<",
          "d=\"M315.0,125.0 L307.0,129.5 L307.0,120.5 Z\""})
        EXPECT_TRUE(has(f.svg, text)) << text;
    // With a = 0 each input has the partial variance 1/3, and the total is (4/3)² - 1 = 7/9 =
    // 0.7778. The first-order index is (1/3)/(7/9) = 3/7; the total index adds the interaction 1/9
    // and gives 4/7.
    EXPECT_TRUE(
        f.caption.starts_with("The inputs stated and the results computed by the model: a = 0, 0; first_order "
                              "= 0.4286, 0.4286, total_order = 0.5714, 0.5714, variance = 0.7778."))
        << f.caption;

    // Each row keeps inside its box, whose 156 and 166 units inside hold 19 and 21 characters of the
    // 13-unit monospace face (7.83 units each); the whole lists are under the boxes and in the caption.
    auto four = solve_request("sobol_indices_g_function", R"({"a": [0, 1, 9, 99]})");
    auto long_rows = capability_figures(*four->context);
    ASSERT_EQ(long_rows.size(), 1u);
    // 16 characters, within the 19 of the stated box, so this row stays whole while the computed
    // rows are cut.
    EXPECT_TRUE(has(long_rows[0].svg, ">a = 0, 1, 9, 99<"));
    EXPECT_TRUE(has(long_rows[0].svg, ">first_order = 0.74...<"));
    EXPECT_TRUE(has(long_rows[0].svg, ">total_order = 0.80...<"));
    EXPECT_TRUE(has(long_rows[0].caption, "first_order = 0.7419, 0.1855, 0.007419, 7.419e-05")) << long_rows[0].caption;
}

TEST(GFunctionFigure, ValueTextsAndLimits) {
    auto s = solve_request("sobol_indices_g_function", R"({"a": [0, 0]})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    // A text value is written as its JSON text: 18 characters whole, 19 cut to 15 and "..."; then the
    // row is fitted to its box (21 characters).
    s->answer.values.push_back({"note", quorin::JsonValue::string("abcdefghijklmnop"), ""});
    // Inserting at the front moves "note" from the fourth to the fifth place, beyond the rows that
    // are drawn.
    s->answer.values.insert(s->answer.values.begin(),
                            quorin::ValueEntry{"long", quorin::JsonValue::string("abcdefghijklmnopq"), ""});
    // More than four inputs: only the first four rows.
    for (const char* extra : {"b", "c", "d", "e"}) s->inputs.push_back({extra, quorin::InputValue::real(1)});
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    const std::string& svg = figures[0].svg;
    // Two cuts in a row: the 19-character value becomes 18 characters, which makes a row of 25
    // with "long = ", and this is cut again to 18 characters plus "...", 21 in all. The quote
    // counts as one character although the SVG writes it as &quot;.
    EXPECT_TRUE(has(svg, ">long = &quot;abcdefghij...<")) << svg;
    EXPECT_FALSE(has(svg, ">note = "));  // the fifth entry
    EXPECT_TRUE(has(svg, ">d = <"));
    EXPECT_FALSE(has(svg, ">e = "));
    // With the front entry gone, "note" is the fourth again. Its 18-character value escapes the
    // first cut, but the row of 25 characters still gets the second.
    s->answer.values.erase(s->answer.values.begin());
    auto whole = capability_figures(*s->context);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_TRUE(has(whole[0].svg, ">note = &quot;abcdefghij...<"));

    // A computed number that is not finite, or a missing total index: no figure.
    auto t = solve_request("sobol_indices_g_function", R"({"a": [0, 0]})");
    // 1e999 is a valid JSON number text but lies beyond the largest double, about 1.8e308.
    value_named(t->answer, "variance")->value = quorin::JsonValue::number_text("1e999");
    EXPECT_TRUE(capability_figures(*t->context).empty());
    auto u = solve_request("sobol_indices_g_function", R"({"a": [0, 0]})");
    drop_value(u->answer, "total_order");
    EXPECT_TRUE(capability_figures(*u->context).empty());
}

TEST(MorrisFigure, PanelsAndRefusals) {
    auto s =
        solve_request("morris_elementary_effects", R"({"outputs": [[1, 3, 4], [2, 3, 7], [0, 1, 1]], "delta": 0.5})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    const Figure& f = figures[0];
    EXPECT_EQ(f.slug, "morris-elementary-effects-matrix");
    EXPECT_EQ(f.kind, "matrix");
    EXPECT_EQ(f.title, "Morris elementary-effects screening: the matrices");
    EXPECT_EQ(s->context->solves, 0u);
    expect_drawable(f);
    // A 3 x 3 input panel and the 3 x 2 computed one: 15 cells.
    EXPECT_EQ(count_of(f.svg, "<rect class=\"quorinp-hp\""), 15u);
    for (const char* text : {">mu* = 2.667, 3.333<", ">outputs (input)<", ">mu, mu_star, sigma (computed)<", ">4.163<"})
        EXPECT_TRUE(has(f.svg, text)) << text;
    // An effect is the step between neighbouring columns divided by delta. The first input has
    // 2/0.5, 1/0.5 and 1/0.5, that is 4, 2, 2 with mean 2.667 and sd 1.155; the second has 2, 8, 0
    // with mean 3.333 and sd 4.163. No effect is negative, so mu and mu_star agree.
    EXPECT_TRUE(f.caption.starts_with(
        "The matrices as heat maps (rows and columns numbered; each cell shaded by its magnitude, negative values in "
        "the second colour; each panel shaded by its own largest magnitude): outputs (input); mu, mu_star, sigma "
        "(computed). Computed with them: mu = 2.667, 3.333, mu_star = 2.667, 3.333, sigma = 1.155, 4.163; delta "
        "given: 0.5."))
        << f.caption;

    // Lists of different lengths: the outputs panel alone.
    auto* sigma = value_named(s->answer, "sigma");
    ASSERT_TRUE(sigma);
    // One sigma against two values of mu and mu_star: the three lists no longer form a 3 x 2
    // panel, which leaves the 9 input cells.
    sigma->value = quorin::json_parse("[1.5]").value;
    auto one_panel = capability_figures(*s->context);
    ASSERT_EQ(one_panel.size(), 1u);
    EXPECT_EQ(count_of(one_panel[0].svg, "<rect class=\"quorinp-hp\""), 9u);
    EXPECT_TRUE(has(one_panel[0].caption, "): outputs (input). Computed with them: ")) << one_panel[0].caption;

    // Without a finite delta: no figure.
    auto d =
        solve_request("morris_elementary_effects", R"({"outputs": [[1, 3, 4], [2, 3, 7], [0, 1, 1]], "delta": 0.5})");
    // The request's inputs still carry delta 0.5; removing the entry from the answer is enough to
    // lose the figure.
    std::erase_if(d->answer.si, [](const auto& entry) { return entry.first == "delta"; });
    EXPECT_TRUE(capability_figures(*d->context).empty());

    // 17 trajectories: more rows than a panel may have.
    std::string rows = "[";
    for (int i = 0; i < 17; ++i) rows += std::string(i ? ", " : "") + "[0, " + std::to_string(i) + "]";
    rows += "]";
    auto many = solve_request("morris_elementary_effects", "{\"outputs\": " + rows + ", \"delta\": 1}");
    // The model itself accepts 17 rows, so the empty result below comes from the drawing's limit
    // and not from a refused request.
    ASSERT_EQ(many->answer.outcome, "SOLVED");
    EXPECT_TRUE(capability_figures(*many->context).empty());
}

}  // namespace
