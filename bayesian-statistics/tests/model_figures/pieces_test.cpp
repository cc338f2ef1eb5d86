// The shared pieces of the model's figures: texts, count grids, densities from quantiles and
// cumulative probabilities, and the interval-row, stem, density and matrix panels.
#include "model_figures/pieces.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/json.hpp"
#include "model_figures/figure_fixture.hpp"
#include "runtime/number_text.hpp"

namespace {

using namespace bayes::figs;
using namespace bayes::figure_test::prelude;

// Texts carry four significant digits, so 0.12345 becomes 12.35, and each ends with a space
// because the caller appends the next word directly. A nan or infinite level still gives a text.
TEST(PercentText, LevelsAsPercentages) {
    const struct {
        double p;
        const char* text;
    } cases[] = {{0.95, "95 % "}, {0.999, "99.9 % "},       {0.12345, "12.35 % "},
                 {0.5, "50 % "},  {std::nan(""), "nan % "}, {std::numeric_limits<double>::infinity(), "inf % "}};
    for (const auto& c : cases) EXPECT_EQ(percent_text(c.p), c.text) << c.p;
}

// Builds a solved answer by hand, so a test can supply values, or leave one out, without running a
// solve. Each number is stored as its decimal text from float_repr.
quorin::Answer answer_with(std::vector<std::pair<const char*, double>> values) {
    quorin::Answer a;
    a.outcome = "SOLVED";
    for (auto [name, v] : values)
        a.values.push_back(quorin::ValueEntry{name, quorin::JsonValue::number_text(quorin::float_repr(v)), ""});
    return a;
}

TEST(RelativeUncertainties, AbsoluteValuesAndZeros) {
    // Each uncertainty is divided by the absolute value of its result: 0.2 / |-4| = 0.05 and 0.5 /
    // 2 = 0.25. Without the absolute value the first ratio would be negative.
    auto r = relative_uncertainties(
        answer_with({{"product", -4}, {"u_product", 0.2}, {"quotient", 2}, {"u_quotient", 0.5}}));
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->first, 0.05);
    EXPECT_DOUBLE_EQ(r->second, 0.25);
    // A quotient of 0 has no relative uncertainty, and that refuses the pair as a whole although
    // the product's ratio, 0.2, exists. A missing u_quotient does the same below.
    EXPECT_FALSE(
        relative_uncertainties(answer_with({{"product", 1}, {"u_product", 0.2}, {"quotient", 0}, {"u_quotient", 1}})));
    EXPECT_FALSE(relative_uncertainties(answer_with({{"product", 1}, {"u_product", 0.2}, {"quotient", 3}})));
}

TEST(CountGrid, SmallLargeAndInsertedCounts) {
    auto zero_to = [](std::int64_t n) {
        std::vector<std::int64_t> v;
        for (std::int64_t i = 0; i <= n; ++i) v.push_back(i);
        return v;
    };
    // Up to 10 every count is on the grid, so the requested 3 is already there and must not appear
    // twice.
    EXPECT_EQ(count_grid(10, 3), zero_to(10));
    EXPECT_EQ(count_grid(-1, 0), std::vector<std::int64_t>{});
    EXPECT_EQ(count_grid(0, 5), std::vector<std::int64_t>{0});
    // 120 / 60 = 2, so the grid steps by two. The requested 7 falls between steps and is inserted
    // after 6, which keeps the grid ascending.
    std::vector<std::int64_t> by_two;
    for (std::int64_t i = 0; i <= 120; i += 2) {
        by_two.push_back(i);
        if (i == 6) by_two.push_back(7);
    }
    EXPECT_EQ(count_grid(120, 7), by_two);
    // Point i is i * 100 / 60, rounded. Point 30 is exactly 50, so the requested count adds
    // nothing and the size stays 61.
    const auto hundred = count_grid(100, 50);
    EXPECT_EQ(hundred.size(), 61u);
    EXPECT_EQ(hundred[1], 2);  // 100 / 60 = 1.67 rounds to 2
    EXPECT_EQ(hundred[3], 5);  // 5.0
    EXPECT_EQ(hundred.back(), 100);
    // A count out of range is not added; huge grids saturate instead of overflowing.
    EXPECT_EQ(count_grid(10, 11), zero_to(10));
    // The double nearest to the largest int64 is 2^63, one past the range, so converting a rounded
    // double back needs a bound. The last point must still be the exact maximum.
    EXPECT_EQ(count_grid(std::numeric_limits<std::int64_t>::max(), 0).back(), std::numeric_limits<std::int64_t>::max());
}

TEST(DensityFromCdf, TinyDecreaseCountsAndIsClamped) {
    // Each neighbouring pair gives one point: the slope, placed at the middle of the pair. The
    // first is (0.3 - 0.1) / 0.1 = 2 at x = 0.05, so four inputs give three points.
    const Points d = density_from_cdf({{0, 0.1}, {0.1, 0.3}, {0.2, 0.29999999999999}, {0.3, 0.5}});
    ASSERT_EQ(d.size(), 3u);
    EXPECT_NEAR(d[0].first, 0.05, 1e-15);
    EXPECT_NEAR(d[0].second, 2.0, 1e-12);
    EXPECT_NEAR(d[1].first, 0.15, 1e-15);
    // The cumulative value drops by about 1e-14 here, which counts as rounding noise. The
    // comparison is exact because the slope is clamped to 0, not left slightly negative.
    EXPECT_EQ(d[1].second, 0.0);
    EXPECT_NEAR(d[2].second, 2.0, 1e-12);
    // A real decrease, a repeated x and too few points give nothing.
    EXPECT_TRUE(density_from_cdf({{0, 0.5}, {1, 0.4}}).empty());
    EXPECT_TRUE(density_from_cdf({{1, 0.1}, {1, 0.4}}).empty());
    EXPECT_TRUE(density_from_cdf({{1, 0.1}}).empty());
}

TEST(DensityFromQuantiles, SkipsPairsWithoutWidth) {
    // Pairs are (probability, quantile), the reverse of density_from_cdf's (x, probability). The
    // first pair has width 0 and the last has width -0.5, so both are skipped. The middle one
    // gives (0.3 - 0.2) / (2 - 1) = 0.1 at 1.5. Unlike density_from_cdf, one bad pair does not
    // empty the result.
    const Points d = density_from_quantiles({{0.1, 1.0}, {0.2, 1.0}, {0.3, 2.0}, {0.5, 1.5}});
    ASSERT_EQ(d.size(), 1u);
    EXPECT_DOUBLE_EQ(d[0].first, 1.5);
    EXPECT_DOUBLE_EQ(d[0].second, 0.1);
}

TEST(CurvePieces, ValueAtClipAndDecrease) {
    const Points c = {{0, 0}, {1, 2}, {2, 2}, {3, 0}};
    // Between points the curve is linear: half-way from 0 to 2 is 1. Outside its x range the value
    // is 0, not the nearest end's value.
    EXPECT_DOUBLE_EQ(curve_value_at(c, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(curve_value_at(c, 2.5), 1.0);
    EXPECT_EQ(curve_value_at(c, -1), 0.0);
    EXPECT_EQ(curve_value_at(c, 4), 0.0);
    // The clipped curve gets a point at each limit and keeps the points between them: -1, 0, 1 and
    // 1.5. The left limit lies outside the curve and takes the value 0; the right one is
    // interpolated on the flat piece, 2.
    const Points clipped = clip_curve(c, -1, 1.5);
    ASSERT_EQ(clipped.size(), 4u);
    EXPECT_EQ(clipped.front(), (std::pair<double, double>{-1, 0}));
    EXPECT_EQ(clipped.back(), (std::pair<double, double>{1.5, 2}));
    EXPECT_TRUE(values_decrease(c));
    // A decrease must be strict, so equal neighbours do not count. Comparisons with nan are false,
    // so a nan is not reported as a decrease either.
    EXPECT_FALSE(values_decrease({{0, 1}, {1, 1}}));
    EXPECT_FALSE(values_decrease({{0, 1}}));
    EXPECT_FALSE(values_decrease({{0, 1}, {1, std::nan("")}}));
}

TEST(DensityPanel, NeedsFourXValuesAndAPositiveDensity) {
    const Points three = {{0, 1}, {1, 2}, {2, 1}};
    EXPECT_FALSE(density_panel({&three}, {}, "θ", ""));
    // The second argument lists further x values to be shown. They count towards the four distinct
    // ones needed: 0, 1 and 2 from the curve, and 3.
    EXPECT_TRUE(density_panel({&three}, {3}, "θ", ""));
    const Points flat = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_FALSE(density_panel({&flat}, {}, "θ", ""));
    // Four points at the same x count as one x value, so there is no range to scale.
    const Points one_x = {{1, 1}, {1, 2}, {1, 1}, {1, 3}};
    EXPECT_FALSE(density_panel({&one_x}, {}, "θ", ""));
    // The nan is ignored, while 3 widens the x range beyond the curve's last point. The y axis
    // starts at 0 and leaves 12 % above the peak: 2 * 1.12 = 2.24.
    auto plot = density_panel({&three}, {std::nan(""), 3}, "θ", "heading");
    ASSERT_TRUE(plot);
    EXPECT_DOUBLE_EQ(plot->x.lo, 0);
    EXPECT_DOUBLE_EQ(plot->x.hi, 3);
    EXPECT_DOUBLE_EQ(plot->y.lo, 0);
    EXPECT_NEAR(plot->y.hi, 2.24, 1e-12);
}

// Rows that are valid in themselves, each one unit wide with no point and no emphasis, so the
// number of rows alone decides whether the panel is drawn.
std::vector<IntervalRow> rows_of(int n) {
    std::vector<IntervalRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({"r" + std::to_string(i), double(i), double(i) + 1, std::nullopt, false});
    return rows;
}

TEST(IntervalRows, LimitsAndReference) {
    const std::vector<IntervalRow> point_row = {{"p", 0.3, 0.3, 0.3, false}};
    // Both limits and the point are 0.3, so the x range has no width. The reference at 0.5
    // supplies one, and the same row can then be drawn.
    EXPECT_FALSE(interval_rows_body(point_row, "Value", "", std::nullopt));
    auto with_reference = interval_rows_body(point_row, "Value", "", 0.5);
    ASSERT_TRUE(with_reference);
    EXPECT_NE(with_reference->find("quorinp-c4"), std::string::npos);
    // Fourteen rows are the most the panel takes.
    EXPECT_TRUE(interval_rows_body(rows_of(14), "Value", "", std::nullopt));
    EXPECT_FALSE(interval_rows_body(rows_of(15), "Value", "", std::nullopt));
    EXPECT_FALSE(interval_rows_body({}, "Value", "", std::nullopt));
    EXPECT_FALSE(interval_rows_body({{"inf", 0, std::numeric_limits<double>::infinity(), {}, false}}, "Value", "", {}));

    std::vector<IntervalRow> two = {{"a", 0.1, 0.25, 0.2, false}, {"b", 0.15, 0.3, std::nullopt, true}};
    auto body = interval_rows_body(two, "Value", "heading", std::nullopt);
    ASSERT_TRUE(body);
    // The first row alone has a point value, so there is one dot; a row without one shows just its
    // bar.
    EXPECT_EQ(count_of(*body, "<circle"), 1u);
    EXPECT_EQ(count_of(*body, "quorinp-c2"), 3u);  // the emphasised bar and its two ticks
    EXPECT_NE(body->find(">[0.1, 0.25]<"), std::string::npos);
    EXPECT_EQ(interval_row_texts(two), (std::vector<std::string>{"a [0.1, 0.25]", "b [0.15, 0.3]"}));
    EXPECT_EQ(exact_interval_clause(0.1, 0.25), "; dots: the exact equal-tailed interval [0.1, 0.25]");
    EXPECT_EQ(coefficients_clause({1, -1, 0.333333}), " and coefficients 1, -1, 0.3333");
    EXPECT_EQ(not_defined_text(), "not defined");
}

TEST(StemsChart, RangesZeroLineLegendAndShift) {
    EXPECT_FALSE(stems_chart_body({{"one", {{1, 1}}}}, "k", "p", "", std::nullopt));
    // All zero: symmetric range and no zero line.
    auto zeros = stems_chart_body({{"", {{0, 0}, {1, 0}}}}, "k", "p", "", std::nullopt);
    ASSERT_TRUE(zeros);
    EXPECT_EQ(zeros->find("quorinp-c4"), std::string::npos);
    // With every value 0 the data give no height to scale by, so the axis is made to run on both
    // sides of 0.
    EXPECT_NE(zeros->find(">-1<"), std::string::npos);  // a tick below the baseline
    // Values of one sign start exactly at 0.
    auto positive = stems_chart_body({{"", {{0, 0.2}, {1, 0.8}}}}, "k", "p", "", std::nullopt);
    ASSERT_TRUE(positive);
    // A tick at -0.2 would mean that the axis had been padded below 0 and the stems no longer
    // stood on the frame's lower edge.
    EXPECT_EQ(positive->find(">-0.2<"), std::string::npos);
    EXPECT_EQ(positive->find("quorinp-c4"), std::string::npos);
    // Both signs: a zero line.
    auto both = stems_chart_body({{"", {{0, -1}, {1, 2}}}}, "k", "p", "", std::nullopt);
    ASSERT_TRUE(both);
    EXPECT_NE(both->find("quorinp-c4"), std::string::npos);
    // Two series of 11 points over 0..10: the second stands 0.25 to the right of the first; a
    // legend of both names and the marker.
    StemSeries a{"first", {}}, b{"second", {}};
    for (int k = 0; k <= 10; ++k) {
        a.points.emplace_back(k, 0.1);
        b.points.emplace_back(k, 0.2);
    }
    auto two = stems_chart_body({a, b}, "k", "p", "", StemMarker{3, 0.1, "k = 3"});
    ASSERT_TRUE(two);
    EXPECT_NE(two->find(">first<"), std::string::npos);
    EXPECT_NE(two->find(">second<"), std::string::npos);
    EXPECT_NE(two->find("quorinp-m"), std::string::npos);
    // x from -0.6 to 10.6 over 408 units: 0.25 is 9.1 units.
    const double unit = 408 / 11.2;
    char first_stem[32], shifted_stem[32];
    // The first stem, k = 0, stands at 96 + 0.6 * 36.43 = 117.9 and its shifted partner at 127.0.
    // The search needs the same one-decimal format as the drawing.
    std::snprintf(first_stem, sizeof first_stem, "x1=\"%.1f\"", 96 + 0.6 * unit);
    std::snprintf(shifted_stem, sizeof shifted_stem, "x1=\"%.1f\"", 96 + 0.85 * unit);
    EXPECT_NE(two->find(first_stem), std::string::npos) << *two;
    EXPECT_NE(two->find(shifted_stem), std::string::npos);
}

TEST(MatrixPanels, LayoutAndLimits) {
    // The last field of a panel is false for a matrix the user gave, which adds "(input)" to its
    // title. The result pairs the drawing with its height.
    auto one = matrix_panels_body({{"m", {{1, 2}, {3, -4}}, std::nullopt, false}}, "head");
    ASSERT_TRUE(one);
    EXPECT_DOUBLE_EQ(one->second, 232);
    EXPECT_NE(one->first.find("x=\"272.0\""), std::string::npos);  // the title's centre
    EXPECT_NE(one->first.find(">m (input)<"), std::string::npos);
    // Negative entries have their own class, and -4 is the one negative entry.
    EXPECT_EQ(count_of(one->first, "quorinp-hn"), 1u);
    std::vector<std::vector<double>> tall(17, std::vector<double>{1});
    EXPECT_FALSE(matrix_panels_body({{"t", tall, std::nullopt, true}}, ""));
    EXPECT_FALSE(matrix_panels_body({{"n", {{1, std::nan("")}}, std::nullopt, true}}, ""));
    EXPECT_FALSE(matrix_panels_body({{"e", {{}, {1}}, std::nullopt, true}}, ""));
    // A zero matrix has no nonzero entry to shade against, yet it is drawn, with both cells at the
    // same faint opacity.
    auto zeros = matrix_panels_body({{"z", {{0, 0}}, std::nullopt, true}}, "");
    ASSERT_TRUE(zeros);
    EXPECT_EQ(count_of(zeros->first, "fill-opacity=\"0.08\""), 2u);
}

TEST(TextPieces, FourDigitTexts) {
    EXPECT_EQ(beta_text(2, 3.14159), "Beta(2, 3.142)");
    EXPECT_EQ(gamma_text(0.5, 1e-7), "Gamma(0.5, 1e-07)");
    EXPECT_EQ(at_level_text(0.95), " at level 0.95");
    EXPECT_EQ(vector_text({}), "");
    EXPECT_EQ(vector_text({1.23456, 2}), "1.235, 2");
    EXPECT_EQ(equal_tailed_note(0.1, 0.9),
              " Dashed verticals: the equal-tailed interval [0.1, 0.9] at the same level, from the model's "
              "credible-interval capability.");
    // JSON has no nan, so that entry is written as null. The whole number 2 stays a float, 2.0.
    const auto v = vector_input_value({0.1, 2, std::nan("")});
    EXPECT_EQ(quorin::json_write(v.json()), "[0.1,2.0,null]");
}

// Two limits that read the same with four digits get the digits that tell them apart.
TEST(TextPieces, IntervalLimitsReadApart) {
    // Both limits get the same number of digits, raised from four until the texts differ.
    // 999998000000 reads 1e+12 up to five digits, and six separate it from 1e12. Equal limits
    // cannot be separated and keep the short text.
    const struct {
        double lower, upper;
        const char* text;
    } cases[] = {
        {0.1, 0.9, "[0.1, 0.9]"},
        {999998000000, 1e12, "[9.99998e+11, 1e+12]"},
        {0.99999999999, 0.999999999999, "[0.99999999999, 1]"},  // 11 digits tell them apart
        {0.5, 0.5, "[0.5, 0.5]"},
        {1, std::nextafter(1.0, 2.0), "[1, 1.0000000000000002]"},
    };
    for (const auto& c : cases) EXPECT_EQ(interval_text(c.lower, c.upper), c.text);
    EXPECT_EQ(equal_tailed_note(999998000000, 1e12),
              " Dashed verticals: the equal-tailed interval [9.99998e+11, 1e+12] at the same level, from the model's "
              "credible-interval capability.");
}

// The densities drawn where the model's quantiles collapse; expected values from mpmath at 50
// digits (gen/density_formulas.py).
TEST(DensityFormulas, LogDensities) {
    // p1 and p2 are the two shapes of a beta, or the shape and the rate of a gamma. The huge
    // parameters test cancellation: for a gamma shape of 1e12 the terms are near 2.7e13, where
    // doubles lie about 0.004 apart, while the result is -14.86. Subtracting such terms directly
    // would miss the tolerance.
    const struct {
        bool beta;
        double p1, p2, x, expected;
    } cases[] = {
        {true, 1e-6, 1e-6, 0.0025, -8.5146960551641514}, {true, 2, 3, 0.3, 0.56758395758459955},
        {true, 1e-4, 1e-4, 0.5, -8.5173318044054124},    {true, 1e12, 3, 0.999999999997, 26.135083626770707},
        {false, 1e-6, 1, 1e-3, -6.9087616095225737},     {false, 50, 2, 20, -3.1175035142020619},
        {false, 1e8, 1e8, 1.0001, 7.7913351737714868},   {false, 1e12, 1, 1000000500000, -14.859449549502254},
    };
    for (const auto& c : cases) {
        const double got = c.beta ? beta_log_density(c.p1, c.p2, c.x) : gamma_log_density(c.p1, c.p2, c.x);
        // The tolerance is relative for results larger than 1 in size and absolute below that, so
        // a logarithm near 0 does not demand impossible accuracy.
        EXPECT_NEAR(got, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected))) << c.p1 << " " << c.p2 << " " << c.x;
    }
}

TEST(DensityFormulas, CollapseAndTheFormulasRange) {
    EXPECT_FALSE(quantiles_collapse({{0.02, 0.1}, {0.5, 0.4}, {0.98, 0.9}}));
    // Two neighbouring levels with the same quantile are a collapse, and so is a nan, which has no
    // order. density_from_quantiles would skip such pairs and lose part of the curve.
    EXPECT_TRUE(quantiles_collapse({{0.02, 0.0}, {0.04, 0.0}, {0.5, 0.5}}));
    EXPECT_TRUE(quantiles_collapse({{0.48, 1.0}, {0.52, 1.0}}));
    EXPECT_TRUE(quantiles_collapse({{0.48, std::nan("")}, {0.52, 1.0}}));

    // The function returns the logarithm of the density, so 0 stands for density 1 and minus
    // infinity for density 0. The first midpoint, 0.0025, is half of a cell of 1/200.
    const auto flat = density_from_formula(0, 1, [](double) { return 0.0; });
    ASSERT_TRUE(flat);
    ASSERT_EQ(flat->size(), static_cast<std::size_t>(kFormulaPoints));
    EXPECT_DOUBLE_EQ(flat->front().first, 0.0025);  // the midpoint of the first cell, never the end
    EXPECT_DOUBLE_EQ(flat->back().first, 0.9975);
    EXPECT_DOUBLE_EQ((*flat)[7].second, 1.0);
    // A range of a few doubles, no range, and a density nowhere positive draw nothing.
    EXPECT_FALSE(density_from_formula(0.5, 0.5 + 100 * 0x1p-53, [](double) { return 0.0; }));
    EXPECT_FALSE(density_from_formula(1, 1, [](double) { return 0.0; }));
    EXPECT_FALSE(density_from_formula(0, 1, [](double) { return -INFINITY; }));
}

TEST(InputWholeNumber, IntegersAndWholeNumbers) {
    auto whole = solve_request("beta_credible_interval", R"({"alpha": 7.0, "beta": 2})");
    // 7.0 is accepted because its value is whole, although it was written as a float.
    EXPECT_EQ(input_whole_number(*whole->context, "alpha"), 7);
    auto fraction = solve_request("beta_credible_interval", R"({"alpha": 7.5, "beta": 2})");
    EXPECT_FALSE(input_whole_number(*fraction->context, "alpha"));
    EXPECT_FALSE(input_whole_number(*fraction->context, "level"));  // not given
    auto counts = solve_request("jeffreys_interval", R"({"successes": 7, "trials": 50})");
    EXPECT_EQ(input_whole_number(*counts->context, "trials"), 50);
}

TEST(Densities, QuantilesOfTheModel) {
    auto s = solve_request("beta_credible_interval", R"({"alpha": 2, "beta": 3})");
    // The context counts solves across the whole test, so the expected counts below are running
    // totals.
    auto& ctx = *s->context;
    auto q = interval_quantiles(ctx, "beta_credible_interval", {float_input("alpha", 2), float_input("beta", 3)});
    ASSERT_TRUE(q);
    // Each solve returns both ends of an equal-tailed interval, hence two quantiles. The median
    // costs no solve of its own.
    EXPECT_EQ(ctx.solves, 30u);
    EXPECT_EQ(q->size(), 61u);  // 30 pairs and the median
    const Points d = density_from_quantiles(*q);
    // 61 quantiles have 60 neighbouring pairs, and all of them have a width here.
    ASSERT_EQ(d.size(), 60u);
    EXPECT_GT(d.front().first, 0);
    EXPECT_LT(d.front().first, 0.01);
    EXPECT_LT(d.back().first, 1);
    EXPECT_GT(d.back().first, 0.95);

    EXPECT_FALSE(normal_density_points(ctx, 0, 0));
    EXPECT_FALSE(normal_density_points(ctx, 0, std::nan("")));
    // A standard deviation of 0 or nan is refused before any solve is spent.
    EXPECT_EQ(ctx.solves, 30u);
    auto n = normal_density_points(ctx, 0, 1);
    ASSERT_TRUE(n);
    EXPECT_EQ(ctx.solves, 60u);
    double peak = 0;
    for (std::size_t i = 0; i < n->size(); ++i) {
        peak = std::max(peak, (*n)[i].second);
        // Equal-tailed limits of a normal around 0 mirror each other, so point i and its
        // counterpart from the end have opposite x.
        const auto& mirror = (*n)[n->size() - 1 - i];
        EXPECT_NEAR((*n)[i].first, -mirror.first, 1e-9);
    }
    // The peak of the standard normal is 0.3989. The drawn values are averages between
    // neighbouring quantiles, so the match is approximate.
    EXPECT_NEAR(peak, 1 / std::sqrt(2 * M_PI), 0.01);

    // Out of solves: every level fails, so there is no curve.
    ctx.solves = ctx.max_solves;
    EXPECT_FALSE(beta_density_points(ctx, 2, 3));
}

}  // namespace
