// The line-chart panel and the grouped bar chart, worked by hand on the frame x 96..504,
// y 278..44.
#include "figures/plot_panel.hpp"
#include "text_count.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quorin {
namespace {

// The x of each point is its index, so n values span 0 to n - 1. The callers pass that same span
// as the panel's x range, which puts the first point on the frame's left edge and the last on its
// right.
Curve line_of(std::vector<double> ys, std::string name = "c") {
    Curve c{std::move(name), {}};
    for (std::size_t i = 0; i < ys.size(); ++i) c.points.emplace_back(std::pair{static_cast<double>(i), ys[i]});
    return c;
}

// The clip group belongs to the curves. With no curve neither its clipPath nor its closing tag may
// appear, while the band rectangles are still drawn.
TEST(PlotPanel, WithoutPointsOnlyBandsAndAxes) {
    const std::string body = plot_panel({}, {{0, "A"}, {1, "A"}}, "x", 0, 1, "y", std::nullopt, "", "", false, false);
    EXPECT_EQ(body.find("clipPath"), std::string::npos);
    EXPECT_EQ(body.find("</g>"), std::string::npos);
    EXPECT_NE(body.find("class=\"quorinp-s\""), std::string::npos);
}

TEST(PlotPanel, DotsWhereDataAreSparse) {
    std::vector<double> twelve(12, 1.0), thirteen(13, 1.0), many(100, 1.0);
    // Index 12 wraps round to twelve[0], so that curve reads 12, 1, 2, ..., 11 while the other
    // climbs from 0 to 12. Both vary, so neither takes the path for constant curves.
    for (std::size_t i = 0; i < 13; ++i) thirteen[i] = twelve[i % 12] = static_cast<double>(i);
    EXPECT_EQ(count_of(plot_panel({line_of(twelve)}, {}, "", 0, 11, "", {}, "", "", false, false), "<circle"), 12u);
    // One point past twelve and the automatic dots stop. The next call sets the first of the two
    // flags, which brings them back for the same data.
    EXPECT_EQ(count_of(plot_panel({line_of(thirteen)}, {}, "", 0, 12, "", {}, "", "", false, false), "<circle"), 0u);
    EXPECT_EQ(count_of(plot_panel({line_of(thirteen)}, {}, "", 0, 12, "", {}, "", "", true, false), "<circle"), 13u);
    // The flag does not mean a dot for each point: 100 points give 64 circles, so a long curve has
    // its dots limited even when they are asked for.
    EXPECT_EQ(count_of(plot_panel({line_of(many)}, {}, "", 0, 99, "", {}, "", "", true, false), "<circle"), 64u);
}

TEST(PlotPanel, LogarithmicYAxisPastThreeDecades) {
    // The ratio 2000 / 1 is more than 1000, so the axis turns logarithmic. The label 10 tells the
    // two scales apart, since a linear axis up to 2000 has steps far wider than that.
    const std::string log = plot_panel({line_of({1, 2000})}, {}, "", 0, 1, "", {}, "", "", false, false);
    EXPECT_NE(log.find(">1000</text>"), std::string::npos);
    EXPECT_NE(log.find(">10</text>"), std::string::npos);
    // A ratio of exactly 1000 stays linear, so the limit is strict. The range 1..1000 is padded by
    // 6% of its length to -58.94..1059.94, which gives ticks every 200.
    const std::string linear = plot_panel({line_of({1, 1000})}, {}, "", 0, 1, "", {}, "", "", false, false);
    EXPECT_NE(linear.find(">200</text>"), std::string::npos);
}

TEST(PlotPanel, ConstantCurveAndTrimming) {
    // A constant 0 widens to -1..1, then to -1.12..1.12: ticks every 0.5.
    const std::string flat = plot_panel({line_of({0, 0, 0})}, {}, "", 0, 2, "", {}, "", "", false, false);
    EXPECT_NE(flat.find(">-0.5</text>"), std::string::npos);
    EXPECT_NE(flat.find(">1</text>"), std::string::npos);
    // 0..18 and 10,000: trimmed to 0..34, padded to -2.04..36.04: ticks every 10 up to 30.
    std::vector<double> ys;
    for (int i = 0; i <= 18; ++i) ys.push_back(i);
    ys.push_back(10000);
    const std::string trimmed = plot_panel({line_of(ys)}, {}, "", 0, 19, "", {}, "", "", false, false);
    // If the 10,000 counted towards the range, the ticks would be thousands apart and no label 30
    // could appear.
    EXPECT_NE(trimmed.find(">30</text>"), std::string::npos);
    EXPECT_EQ(trimmed.find(">40</text>"), std::string::npos);
}

TEST(PlotPanel, BandsAndTheirLegend) {
    const std::vector<BandSample> bands = {{0, "A"}, {1, "A"}, {2, std::nullopt}, {3, "B"}};
    const std::string body = plot_panel({line_of({1, 2, 3, 4})}, bands, "", 0, 3, "", {}, "", "", false, false);
    // One x unit is 408 / 3 = 136 wide. A band reaches halfway to the neighbouring sample, so the
    // two A samples merge into one rectangle from 0 to 1.5, that is 96 to 300.
    EXPECT_NE(body.find("<rect class=\"quorinp-s\" x=\"96.0\" y=\"44\" width=\"204.0\" height=\"234\"/>"),
              std::string::npos);
    // The sample without a label leaves 1.5 to 2.5 unshaded. B starts at 2.5, or 96 + 340 = 436,
    // and ends at the frame's edge, 68 further on.
    EXPECT_NE(body.find("<rect class=\"quorinp-s2\" x=\"436.0\" y=\"44\" width=\"68.0\" height=\"234\"/>"),
              std::string::npos);
    // The legend keeps off the curve: this one rises from the lower left corner, where the legend
    // stands when it can, so the legend takes the upper left (its 2 lines 29 high, 8 below the top).
    EXPECT_NE(body.find("<rect class=\"quorinp-s\" x=\"104\" y=\"56.0\" width=\"12\" height=\"10\"/>"
                        "<text class=\"quorinp-lt\" x=\"120\" y=\"65.0\">A</text>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("<text class=\"quorinp-lt\" x=\"120\" y=\"81.0\">B</text>"), std::string::npos);
    // A falling curve leaves the lower left corner to it.
    const std::string falling = plot_panel({line_of({4, 3, 2, 1})}, bands, "", 0, 3, "", {}, "", "", false, false);
    EXPECT_NE(falling.find("<rect class=\"quorinp-s\" x=\"104\" y=\"245.0\" width=\"12\" height=\"10\"/>"
                           "<text class=\"quorinp-lt\" x=\"120\" y=\"254.0\">A</text>"),
              std::string::npos);
    // The last baseline stands 8 above the frame's bottom, 278 - 8 = 270, and the line for A is 16
    // higher at 254.
    EXPECT_NE(falling.find("<text class=\"quorinp-lt\" x=\"120\" y=\"270.0\">B</text>"), std::string::npos);
}

TEST(PlotPanel, CurvesAcrossAPoleAreNotJoined) {
    const PlotAxis x{0, 1, 96, 504, false};
    const PlotAxis y{-10, 10, 278, 44, false};
    // The first pair falls by the axis's whole span of 20 and is split into two moves. The next
    // falls by 11 and is joined although it also crosses zero, so a change of sign alone does not
    // break a curve. A missing point does.
    EXPECT_EQ(curve_path_data({std::pair{0.0, 10.0}, std::pair{1.0, -10.0}}, x, y), "M96.0,44.0 M504.0,278.0");
    EXPECT_EQ(curve_path_data({std::pair{0.0, 10.0}, std::pair{1.0, -1.0}}, x, y), "M96.0,44.0 L504.0,172.7");
    EXPECT_EQ(curve_path_data({std::pair{0.0, 1.0}, std::nullopt, std::pair{1.0, 2.0}}, x, y),
              "M96.0,149.3 M504.0,137.6");
}

TEST(PlotPanel, MarkerLabelPlacement) {
    const std::string forty(40, 'x');
    // The marker stands at 96 + 0.7576 * 408 = 405.1, with 98.9 units to its right and 309.1 to
    // its left. Forty characters fit on neither side, so the label is centred in the frame, 10
    // above the marker's 161.
    const std::string centred =
        plot_panel({line_of({0, 1})}, {}, "", 0, 1, "", std::pair{0.7576, 0.5}, forty, "", false, false);
    EXPECT_NE(centred.find("x=\"300.0\" y=\"151.0\" text-anchor=\"middle\">" + forty), std::string::npos) << centred;
    // Here the marker is at 452, only 52 units from the right edge. Ten characters do not fit
    // there but do on the left, so the text ends at the marker.
    const std::string left =
        plot_panel({line_of({0, 1})}, {}, "", 0, 1, "", std::pair{0.8725, 0.5}, "0123456789", "", false, false);
    EXPECT_NE(left.find("text-anchor=\"end\">0123456789"), std::string::npos);
}

TEST(GroupedBars, AxesBarsAndLabels) {
    // No categories, or no value in any series, gives an empty string instead of a bare frame.
    EXPECT_EQ(grouped_bar_chart({}, {Series{"a", {1.0}}}, {}, "", "", ""), "");
    EXPECT_EQ(grouped_bar_chart({"x"}, {Series{"a", {std::nullopt}}}, {}, "", "", ""), "");

    const std::string log = grouped_bar_chart({"a", "b"}, {Series{"s", {2.0, 30000.0}}}, {}, "", "", "");
    EXPECT_NE(log.find(">1e+04</text>"), std::string::npos);  // 4 significant digits
    // 20000 / 2 is exactly 10000 and must stay linear. The label 0 shows it, as zero has no place
    // on a logarithmic axis.
    const std::string linear = grouped_bar_chart({"a", "b"}, {Series{"s", {2.0, 20000.0}}}, {}, "", "", "");
    EXPECT_NE(linear.find(">2e+04</text>"), std::string::npos);
    EXPECT_NE(linear.find(">0</text>"), std::string::npos);

    // One category: slot 408, bar width 60 (the cap), drawn 59 wide centred at 300.
    const std::string one = grouped_bar_chart({"only"}, {Series{"s", {0.0}}}, {}, "", "", "");
    EXPECT_NE(one.find("<rect class=\"quorinp-b\" x=\"270.0\""), std::string::npos) << one;
    // A value of 0 would give a bar without height, so 0.5 is drawn instead.
    EXPECT_NE(one.find("width=\"59.0\" height=\"0.5\"/>"), std::string::npos);

    const std::string high =
        grouped_bar_chart({"a", "b", "c", "d", "e"}, {Series{"s", {1.0, 2.0, 3.0, 4.0, 5.0}}}, {2}, "", "", "");
    // The list {2} picks out one category: its bar keeps the usual class and the other four change
    // to quorinp-b4. With an empty list, as above, bars keep the usual class.
    EXPECT_EQ(count_of(high, "class=\"quorinp-b\""), 1u);
    EXPECT_EQ(count_of(high, "class=\"quorinp-b4\""), 4u);

    std::vector<std::string> eight(8, "c"), nine(9, "c");
    const Series s1{"a", std::vector<std::optional<double>>(9, 1.0)};
    const Series s2{"b", std::vector<std::optional<double>>(9, 2.0)};
    // Both series hold nine values, and the ninth is ignored when there are eight categories. That
    // makes 8 * 2 = 16 labelled bars; with nine categories there are 18 and all labels go.
    EXPECT_EQ(count_of(grouped_bar_chart(eight, {s1, s2}, {}, "", "", ""), "class=\"quorinp-bt\""), 16u);
    EXPECT_EQ(count_of(grouped_bar_chart(nine, {s1, s2}, {}, "", "", ""), "class=\"quorinp-bt\""), 0u);

    const std::string negative = grouped_bar_chart({"a"}, {Series{"s", {-2.0}}}, {}, "", "", "");
    // From -2 to 0, padded to -2.12..0.12: the bar hangs from the baseline and its label sits below.
    EXPECT_NE(negative.find("text-anchor=\"middle\">-2</text>"), std::string::npos);
}

TEST(GroupedBars, ValueLabelsOfAnAnswersNumbersReadApart) {
    // 0.25 and 0.249958 both read 0.25 at 4 digits; as an answer's numbers 0.24996 is 4.2e-5 below,
    // as they are. A third bar equal to the first keeps its text.
    const std::vector<Series> bars{Series{"s", {0.25, 0.249958, 0.25}}};
    // At four digits 0.249958 rounds to 0.2500 and prints as 0.25; five digits give 0.24996, the
    // first text that differs. The chart receives this object by pointer, so it has to live
    // through the call.
    const NumberTexts answer({0.25, 0.249958}, 4);
    const std::string near = grouped_bar_chart({"a", "b", "c"}, bars, {}, "", "", "", &answer);
    EXPECT_EQ(count_of(near, "text-anchor=\"middle\">0.25</text>"), 2u) << near;
    EXPECT_EQ(count_of(near, "text-anchor=\"middle\">0.24996</text>"), 1u) << near;
    // Bars of other numbers (a sweep's, a ratio's) keep 4 digits.
    const std::string plain = grouped_bar_chart({"a", "b", "c"}, bars, {}, "", "", "");
    EXPECT_EQ(count_of(plain, "text-anchor=\"middle\">0.25</text>"), 3u) << plain;
}

}  // namespace
}  // namespace quorin
