// The chart kit's panels, worked by hand on the frame x 96..504, y 278..44.
#include <gtest/gtest.h>

#include <cmath>

#include "figures/plot_panel.hpp"
#include "text_count.hpp"

namespace quorin {
namespace {

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST(ChartKit, ValueGrid) {
    struct Case {
        std::size_t n;
        bool geometric;
        double lo, hi;
        std::vector<double> expected;
    } cases[] = {
        {5, true, 1, 16, {1, 2, 4, 8, 16}},
        {5, false, 1, 16, {1, 4.75, 8.5, 12.25, 16}},
        {3, true, 0, 4, {0, 2, 4}},  // a geometric grid needs both ends positive
        {3, true, -1, 4, {-1, 1.5, 4}},
        {2, false, 3, 7, {3, 7}},
        {1, false, 3, 7, {3}},
        {0, false, 3, 7, {}},
    };
    for (const Case& c : cases) {
        const auto got = value_grid(c.n, c.geometric, c.lo, c.hi);
        ASSERT_EQ(got.size(), c.expected.size()) << c.n;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-12) << c.n << " #" << i;
    }
    EXPECT_EQ(value_grid(41, true, 0.01, 100).back(), 100);
}

TEST(ChartKit, BarChartIsOneSeries) {
    EXPECT_EQ(bar_chart({}, {}, {}, "", "", ""), "");
    const std::string all = bar_chart({"a", "b", "c"}, {1, 2, 3}, {}, "", "", "");
    EXPECT_EQ(count_of(all, "<rect class=\"quorinp-b\""), 3u);
    const std::string high = bar_chart({"a", "b", "c"}, {1, 2, 3}, {0}, "", "", "");
    EXPECT_EQ(count_of(high, "<rect class=\"quorinp-b\""), 1u);
    EXPECT_EQ(count_of(high, "<rect class=\"quorinp-b4\""), 2u);
}

TEST(ChartKit, HeatMapShadesAndLegend) {
    // Values 0, 1 and 2 over x 0, 1, 2 and y 0, 1.
    const std::vector<std::vector<std::optional<double>>> grid = {{0.0, std::nullopt}, {1.0, 1.0}, {2.0, 2.0}};
    const std::string body = heatmap_panel({0, 1, 2}, {0, 1}, grid, 1, 0.5, "x", "y", "t", false, false);
    EXPECT_EQ(count_of(body, "<rect class=\"quorinp-hp\""), 5u);
    EXPECT_TRUE(has(body, "fill-opacity=\"0.08\""));
    EXPECT_EQ(count_of(body, "fill-opacity=\"0.49\""), 2u);
    EXPECT_EQ(count_of(body, "fill-opacity=\"0.90\""), 2u);
    EXPECT_TRUE(has(body, ">light 0 to dark 2</text>"));
    // The first cell runs from x 0 to the midpoint 0.5, y 0 to 0.5: pixels 96..198, 161..278.
    EXPECT_TRUE(has(body,
                    "<rect class=\"quorinp-hp\" x=\"96.0\" y=\"161.0\" width=\"102.6\" height=\"117.6\" "
                    "fill-opacity=\"0.08\"/>"));
    EXPECT_TRUE(has(body,
                    "<circle class=\"quorinp-k\" cx=\"300.0\" cy=\"161.0\" r=\"8\"/>"
                    "<circle class=\"quorinp-m\" cx=\"300.0\" cy=\"161.0\" r=\"4\"/>"));

    const std::string flat = heatmap_panel({0, 1}, {0, 1}, {{3.0, 3.0}, {3.0, 3.0}}, 0, 0, "", "", "", false, false);
    EXPECT_EQ(count_of(flat, "fill-opacity=\"0.50\""), 4u);
    EXPECT_TRUE(has(flat, ">light 3 to dark 3</text>"));

    // On a logarithmic x axis from 1 to 4 the middle cell spans sqrt 2 to sqrt 8: pixels 198..402.
    const std::string log = heatmap_panel({1, 2, 4}, {0, 1}, {{1.0}, {1.0}, {1.0}}, 2, 0.5, "", "", "", true, false);
    EXPECT_TRUE(has(log, "<rect class=\"quorinp-hp\" x=\"198.0\" y=\"161.0\" width=\"204.6\""));

    EXPECT_EQ(heatmap_panel({0}, {0, 1}, {{1.0, 1.0}}, 0, 0, "", "", "", false, false), "");
    EXPECT_EQ(heatmap_panel({0, 1}, {0, 1}, {{std::nullopt}}, 0, 0, "", "", "", false, false), "");
    // A marker without a place on the axes is left out rather than written as NaN.
    EXPECT_FALSE(has(heatmap_panel({1, 2}, {1, 2}, {{1.0}}, -1, 1, "", "", "", true, false), "NaN"));
    // Coordinates near either end of the doubles still have cell edges on a logarithmic axis.
    for (double scale : {1e300, 1e-300}) {
        const std::string far = heatmap_panel({1, 2}, {scale, 10 * scale, 100 * scale},
                                              {{1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}}, 1, scale, "", "", "", false, true);
        EXPECT_EQ(count_of(far, "<rect class=\"quorinp-hp\""), 6u) << scale;
    }
}

TEST(ChartKit, SeriesPlot) {
    EXPECT_EQ(series_plot({NamedCurve{"c", {{NAN, 1}}}}, "", "", "", std::nullopt, "", false), "");
    // A single pair (3, 5): x 3..3 widens to 2.7..3.3 and pads to 2.664..3.336, so 3 is the middle.
    const std::string one = series_plot({NamedCurve{"c", {{3, 5}}}}, "", "", "", std::nullopt, "", false);
    EXPECT_TRUE(has(one, "<circle class=\"quorinp-d\" cx=\"300.0\""));
    // A pair that is not finite breaks the curve.
    const std::string broken =
        series_plot({NamedCurve{"c", {{0, 0}, {1, NAN}, {2, 2}, {3, 3}}}}, "", "", "", std::pair{4.0, 1.0}, "m", false);
    const std::size_t path = broken.find("<path");
    ASSERT_NE(path, std::string::npos);
    const std::string d = broken.substr(path, broken.find("/>", path) - path);
    EXPECT_EQ(count_of(d, "M"), 2u);
    EXPECT_EQ(count_of(d, "L"), 1u);
    EXPECT_TRUE(has(broken, ">m</text>"));
}

TEST(ChartKit, ScoreTableSizes) {
    struct Case {
        std::vector<std::string> headings;
        std::string title;
        std::size_t rows;
        std::string first_heading;  // its x and y
        double height;
    } cases[] = {
        {{"a", "b", "c", "d"}, "T", 2, "x=\"77.0\" y=\"55.0\"", 40 + 66 + 12},
        {{"a", "b"}, "", 3, "x=\"190.0\" y=\"45.0\"", 130},
        {{}, "", 1, "", 30 + 44 + 12},
    };
    for (const Case& c : cases) {
        const auto t = score_table_panel(c.headings, std::vector<std::vector<std::string>>(c.rows, {"r", "1"}),
                                         std::nullopt, c.title);
        EXPECT_EQ(t.height, c.height);
        if (!c.headings.empty()) {
            EXPECT_TRUE(has(t.body, c.first_heading)) << t.body;
        }
    }
    // Texts are cut to 16 characters with four columns, 18 with two.
    const auto four = score_table_panel({"a", "b", "c", "d"}, {{std::string(20, 'x'), "1", "2", "3", "4", "5"}}, 0, "");
    EXPECT_TRUE(has(four.body, ">" + std::string(13, 'x') + "...</text>"));
    EXPECT_EQ(count_of(four.body, "class=\"quorinp-vt\""), 3u);  // a longer row shows only four texts
    EXPECT_TRUE(has(four.body, "<rect class=\"quorinp-ka\" x=\"16.0\" y=\"52.0\" width=\"488.0\" height=\"22\"/>"));
    const auto two = score_table_panel({"a", "b"}, {{std::string(20, 'x')}}, std::nullopt, "");
    EXPECT_TRUE(has(two.body, ">" + std::string(15, 'x') + "...</text>"));
    EXPECT_FALSE(has(two.body, "quorinp-vt"));  // a shorter row leaves its last column empty
}

TEST(PlotPanel, DegenerateXRangeAndLogXDots) {
    // x 5..5: 4.5..5.5, padded to 4.44..5.56; the point at 5 is in the middle.
    const Curve c{"c", {std::pair{5.0, 1.0}}};
    EXPECT_TRUE(has(plot_panel({c}, {}, "", 5, 5, "", std::nullopt, "", "", false, false), "cx=\"300.0\""));
    // Points at x <= 0 have no place on a logarithmic x axis: no dot, no NaN.
    const Curve mixed{"c", {std::pair{0.0, 1.0}, std::pair{1.0, 2.0}, std::pair{10.0, 3.0}}};
    const std::string log = plot_panel({mixed}, {}, "", 1, 10, "", std::pair{0.0, 1.0}, "m", "", false, true);
    EXPECT_FALSE(has(log, "NaN"));
    EXPECT_EQ(count_of(log, "r=\"3\""), 2u);
}

}  // namespace
}  // namespace quorin
