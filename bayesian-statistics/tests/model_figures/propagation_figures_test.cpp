// The propagation figures that re-solve with one source of uncertainty at a time: the slope of
// a power or function, the power-law contributions and the product-and-quotient bars.
// Expected numbers: gen/sensitivity_values.py; the poles worked with CPython's math module.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "model_figures/capability_figures.hpp"
#include "model_figures/figure_fixture.hpp"

namespace {

using namespace bayes::figure_test::prelude;

// The path data of the curve (class "quorinp-c").
std::string curve_path(const std::string& svg) {
    std::smatch m;
    static const std::regex curve("<path class=\"quorinp-c\" d=\"([^\"]*)\"");
    return std::regex_search(svg, m, curve) ? m[1].str() : std::string();
}

TEST(SlopeFigure, WorkedExamples) {
    struct Case {
        const char* key;
        const char* inputs;
        const char* title;
        const char* headline;
        const char* marker;
        const char* caption;
    };
    const Case cases[] = {
        {"uncertainty_power", R"({"x": 3, "ux": 0.1, "exponent": 2})",
         "An uncertainty carried through a power by its slope", ">f = 9 ± 0.6<", ">x = 3 ± 0.1<",
         "Uncertainty of x^2: f is drawn from the model's value at 61 points around x = 3; the vertical band is the "
         "stated x ± u(x) = 3 ± 0.1, the horizontal band the computed f = 9 ± 0.6. The slope of f at x carries one "
         "band into the other."},
        {"uncertainty_function", R"({"x": 2.5, "ux": 0.05, "function": "ln"})",
         "An uncertainty carried through a function by its slope", ">f = 0.9163 ± 0.02<", ">x = 2.5 ± 0.05<",
         "Uncertainty of the function ln: f is drawn from the model's value at 61 points around x = 2.5; the vertical "
         "band is the stated x ± u(x) = 2.5 ± 0.05, the horizontal band the computed f = 0.9163 ± 0.02. The slope of f "
         "at x carries one band into the other."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto s = solve_request(c.key, c.inputs);
        ASSERT_EQ(s->answer.outcome, "SOLVED");
        auto figures = capability_figures(*s->context);
        ASSERT_EQ(figures.size(), 1u);
        const Figure& f = figures[0];
        std::string slug = c.key;
        for (char& ch : slug)
            if (ch == '_') ch = '-';
        EXPECT_EQ(f.slug, slug + "-propagation");
        EXPECT_EQ(f.kind, "propagation");
        EXPECT_EQ(f.title, c.title);
        EXPECT_EQ(s->context->solves, 61u);
        expect_drawable(f);
        EXPECT_TRUE(has(f.svg, c.headline));
        EXPECT_TRUE(has(f.svg, c.marker));
        EXPECT_TRUE(f.caption.starts_with(c.caption)) << f.caption;
        // 61 points in one run; the stated band before the computed one, both before the curve.
        EXPECT_EQ(count_of(curve_path(f.svg), "L"), 60u);
        const auto stated = f.svg.find("class=\"quorinp-s3\""), computed = f.svg.find("class=\"quorinp-s2\""),
                   curve = f.svg.find("<path class=\"quorinp-c\"");
        ASSERT_NE(stated, std::string::npos);
        EXPECT_LT(stated, computed);
        EXPECT_LT(computed, curve);
    }
}

TEST(SlopeFigure, GapsAndRefusals) {
    // ln at 0.2 ± 0.1: the grid runs from -0.2 to 0.6 in steps of 1/75; only the 45 positive values answer, and the
    // x axis starts at the first of them, 0.01333 (padded by 6 % of 0.5867: pixel 117.9).
    auto s = solve_request("uncertainty_function", R"({"x": 0.2, "ux": 0.1, "function": "ln"})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(s->context->solves, 61u);
    const std::string path = curve_path(figures[0].svg);
    EXPECT_EQ(count_of(path, "L"), 44u);
    EXPECT_TRUE(path.starts_with("M117.9,")) << path.substr(0, 40);
    expect_drawable(figures[0]);

    // u(x) = 0: no figure and no solve.
    auto exact = solve_request("uncertainty_power", R"({"x": 3, "ux": 0, "exponent": 2})");
    ASSERT_EQ(exact->answer.outcome, "SOLVED");
    EXPECT_TRUE(capability_figures(*exact->context).empty());
    EXPECT_EQ(exact->context->solves, 0u);
    auto exact_function = solve_request("uncertainty_function", R"({"x": 1, "ux": 0, "function": "exp"})");
    if (exact_function->answer.outcome == "SOLVED") {
        EXPECT_TRUE(capability_figures(*exact_function->context).empty());
    }

    // Fewer than 10 answered points: 9 solves allowed.
    auto worked = solve_request("uncertainty_power", R"({"x": 3, "ux": 0.1, "exponent": 2})");
    quorin::SolveContext nine(worked->context->engine, worked->key, worked->inputs, worked->answer, std::nullopt, 9);
    EXPECT_TRUE(capability_figures(nine).empty());
    quorin::SolveContext ten(worked->context->engine, worked->key, worked->inputs, worked->answer, std::nullopt, 10);
    EXPECT_EQ(capability_figures(ten).size(), 1u);
}

// A curve that changes sign through a pole is broken there, not joined from one branch to the other;
// one that changes sign through 0 is joined. The grid x - 4u to x + 4u has 61 points (steps of
// 8u/60); each change of sign costs one more solve, half-way.
TEST(SlopeFigure, BrokenAtAPole) {
    struct Case {
        const char* inputs;
        std::size_t runs, solves;
    } cases[] = {
        // tan at 1.5 ± 0.1 passes pi/2 between 1.5667 and 1.58 (tan 242.1 and -108.6; half-way -394.2).
        {R"({"x": 1.5, "ux": 0.1, "function": "tan"})", 2, 62},
        // 1/x at 0.05 ± 0.1 passes 0 between -0.003333 and 0.01 (-300 and 100; half-way 300).
        {R"({"x": 0.05, "ux": 0.1, "function": "reciprocal"})", 2, 62},
        // sin at 0 ± 1 changes sign at -pi and pi, smaller half-way (0.05837 and -0.07486, then -0.008259),
        // and at x = 0 itself, where the grid holds the zero.
        {R"({"x": 0, "ux": 1, "function": "sin"})", 1, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs);
        auto s = solve_request("uncertainty_function", c.inputs);
        ASSERT_EQ(s->answer.outcome, "SOLVED");
        auto figures = capability_figures(*s->context);
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_EQ(count_of(curve_path(figures[0].svg), "M"), c.runs);
        EXPECT_EQ(s->context->solves, c.solves);
    }
}

// f large against x: an overhang measured in f would put the computed band's ends millions of
// pixels away, where the renderer drops it. Both bands end at the frame's edges instead.
TEST(SlopeFigure, BandsEndAtTheFrame) {
    auto s = solve_request("uncertainty_power", R"({"x": 10000, "ux": 1, "exponent": 2})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    std::smatch m;
    const std::regex computed(
        "<path class=\"quorinp-s2\" d=\"M96.0,([0-9.]+) L504.0,\\1 L504.0,([0-9.]+) L96.0,\\2 Z\"");
    EXPECT_TRUE(std::regex_search(figures[0].svg, m, computed)) << figures[0].svg;
    const std::regex stated("<path class=\"quorinp-s3\" d=\"M([0-9.]+),278.0 L([0-9.]+),278.0 L\\2,44.0 L\\1,44.0 Z\"");
    EXPECT_TRUE(std::regex_search(figures[0].svg, m, stated));
}

TEST(PowerLawFigure, OneInputUncertainAtATime) {
    struct Case {
        const char* inputs;
        std::size_t solves;
        const char* headline;
        std::vector<const char*> labels;
        const char* caption;
    };
    const Case cases[] = {
        {R"({"coefficient": 0.5, "values": [2, 3], "exponents": [1, 2], "uncertainties": [0.02, 0.06]})",
         2,
         ">y = 9 ± 0.3711<",
         {">x1 alone<", ">x2 alone<", ">all together<"},
         "The power law y = 0.5 · Π x_i^n_i with values 2, 3, exponents 1, 2 and uncertainties 0.02, 0.06: the "
         "relative uncertainty of y computed with only one input uncertain at a time (0.01, 0.04), and with all "
         "together, 0.04123 (y = 9 ± 0.3711): the contributions add in quadrature."},
        {R"({"coefficient": 1, "values": [1, 2, 4], "exponents": [1, -1, 0.5], "uncertainties": [0.1, 0.1, 0.2]})",
         3,
         ">y = 1 ± 0.1146<",
         {">x1 alone<", ">x2 alone<", ">x3 alone<", ">all together<"},
         "The power law y = 1 · Π x_i^n_i with values 1, 2, 4, exponents 1, -1, 0.5 and uncertainties 0.1, 0.1, 0.2: "
         "the relative uncertainty of y computed with only one input uncertain at a time (0.1, 0.05, 0.025), and with "
         "all together, 0.1146 (y = 1 ± 0.1146): the contributions add in quadrature."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs);
        auto s = solve_request("uncertainty_power_law", c.inputs);
        ASSERT_EQ(s->answer.outcome, "SOLVED");
        auto figures = capability_figures(*s->context);
        ASSERT_EQ(figures.size(), 1u);
        const Figure& f = figures[0];
        EXPECT_EQ(f.slug, "uncertainty-power-law-bars");
        EXPECT_EQ(f.kind, "bars");
        EXPECT_EQ(f.title, "Contributions to the uncertainty of a power law");
        EXPECT_EQ(s->context->solves, c.solves);
        expect_drawable(f);
        EXPECT_TRUE(has(f.svg, c.headline));
        for (const char* label : c.labels) EXPECT_TRUE(has(f.svg, label)) << label;
        EXPECT_TRUE(has(f.svg, ">Relative uncertainty of y<"));
        // Only the last bar, all together, is highlighted.
        EXPECT_EQ(count_of(f.svg, "<rect class=\"quorinp-b\" "), 1u);
        EXPECT_EQ(count_of(f.svg, "<rect class=\"quorinp-b4\" "), c.labels.size() - 1);
        EXPECT_LT(f.svg.find("<rect class=\"quorinp-b4\" "), f.svg.find("<rect class=\"quorinp-b\" "));
        EXPECT_TRUE(f.caption.starts_with(c.caption)) << f.caption;
    }
}

TEST(PowerLawFigure, TooManyInputsOrAFailedSolve) {
    auto eleven = solve_request("uncertainty_power_law",
                                R"({"coefficient": 1, "values": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1],
                                    "exponents": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1],
                                    "uncertainties": [0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1]})");
    ASSERT_EQ(eleven->answer.outcome, "SOLVED");
    EXPECT_TRUE(capability_figures(*eleven->context).empty());
    EXPECT_EQ(eleven->context->solves, 0u);

    // Any one single-input solve failing empties the figure.
    auto s =
        solve_request("uncertainty_power_law",
                      R"({"coefficient": 0.5, "values": [2, 3], "exponents": [1, 2], "uncertainties": [0.02, 0.06]})");
    quorin::SolveContext one(s->context->engine, s->key, s->inputs, s->answer, std::nullopt, 1);
    EXPECT_TRUE(capability_figures(one).empty());
    // Lists of different lengths.
    auto mismatched = bayes::figure_test::inputs_of(
        R"({"coefficient": 0.5, "values": [2, 3], "exponents": [1, 2], "uncertainties": [0.02]})");
    quorin::SolveContext context(s->context->engine, s->key, mismatched, s->answer, std::nullopt);
    EXPECT_TRUE(capability_figures(context).empty());
    EXPECT_EQ(context.solves, 0u);
}

TEST(ProductQuotientFigure, WorkedExampleAndFailedSolves) {
    auto s = solve_request("uncertainty_product_quotient", R"({"a": 12, "ua": 0.3, "b": 4, "ub": 0.2})");
    ASSERT_EQ(s->answer.outcome, "SOLVED");
    auto figures = capability_figures(*s->context);
    ASSERT_EQ(figures.size(), 1u);
    const Figure& f = figures[0];
    EXPECT_EQ(f.slug, "uncertainty-product-quotient-bars");
    EXPECT_EQ(f.kind, "bars");
    EXPECT_EQ(f.title, "Relative uncertainty of a product and a quotient");
    EXPECT_EQ(s->context->solves, 2u);
    expect_drawable(f);
    // Relative uncertainties 0.025 (a alone), 0.05 (b alone) and 0.0559 (both), the same for both series.
    for (const char* text : {">a·b = 48 ± 2.683<", ">a uncertain<", ">b uncertain<", ">both<", ">product<",
                             ">quotient<", ">Relative uncertainty<"})
        EXPECT_TRUE(has(f.svg, text)) << text;
    for (const char* value : {"0.025", "0.05", "0.0559"}) {
        const std::regex bar_label(std::string("class=\"quorinp-bt\"[^>]*>") + value + "<");
        EXPECT_EQ(std::distance(std::sregex_iterator(f.svg.begin(), f.svg.end(), bar_label), std::sregex_iterator()), 2)
            << value;
    }
    EXPECT_TRUE(f.caption.starts_with(
        "Relative uncertainties (computed uncertainty divided by computed value) for a = 12 ± 0.3 and b = 4 ± 0.2: "
        "with only a uncertain, only b uncertain, and both. Computed product 48 ± 2.683 and quotient 3 ± 0.1677: "
        "product and quotient share the same relative uncertainty."))
        << f.caption;

    // A failed nested solve leaves out only its category.
    quorin::SolveContext one(s->context->engine, s->key, s->inputs, s->answer, std::nullopt, 1);
    auto with_one = capability_figures(one);
    ASSERT_EQ(with_one.size(), 1u);
    EXPECT_TRUE(has(with_one[0].svg, ">a uncertain<"));
    EXPECT_FALSE(has(with_one[0].svg, ">b uncertain<"));
    quorin::SolveContext none(s->context->engine, s->key, s->inputs, s->answer, std::nullopt, 0);
    auto with_none = capability_figures(none);
    ASSERT_EQ(with_none.size(), 1u);
    EXPECT_FALSE(has(with_none[0].svg, ">a uncertain<"));
    EXPECT_TRUE(has(with_none[0].svg, ">both<"));

    // A product of 0 leaves the figure out.
    auto zero = solve_request("uncertainty_product_quotient", R"({"a": 0, "ua": 0.3, "b": 4, "ub": 0.2})");
    if (zero->answer.outcome == "SOLVED") {
        EXPECT_TRUE(capability_figures(*zero->context).empty());
        EXPECT_EQ(zero->context->solves, 0u);
    }
}

}  // namespace
