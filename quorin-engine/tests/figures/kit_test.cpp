// The figure kit: document, axes and ticks, marks, labels and legend. Expected texts are
// worked by hand from the coordinate rules (frame x 96..504, y 278..44).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/solve_context.hpp"
#include "figures/kit.hpp"
#include "text_count.hpp"

namespace quorin {
namespace {

TEST(FigureDocument, XmlEscapeKeepsApostropheAndEscapesAmpersandOnce) {
    EXPECT_EQ(xml_escape("<&\""), "&lt;&amp;&quot;");
    EXPECT_EQ(xml_escape("a > b's"), "a &gt; b's");
    EXPECT_EQ(xml_escape("&amp;"), "&amp;amp;");
    // Characters XML forbids become blanks; tab, line feed, carriage return and other text stay.
    EXPECT_EQ(xml_escape("05. \f0\x01\x1f|\t\n\r|\xEF\xBF\xBE\xEF\xBF\xBF|\xEF\xBF\xBD\xC3\xA9"),
              "05.  0  |\t\n\r|  |\xEF\xBF\xBD\xC3\xA9");
}

TEST(FigureDocument, NumberTexts) {
    struct Case {
        double x;
        const char* one_decimal;
    } cases[] = {{96, "96.0"},
                 {161, "161.0"},
                 {0.25, "0.2"},
                 {0.35, "0.3"},
                 {-0.04, "-0.0"},
                 {87.5, "87.5"},
                 {1e21, "1000000000000000000000.0"},
                 {NAN, "NaN"},
                 {INFINITY, "inf"},
                 {-INFINITY, "-inf"}};
    // 0.35 is 0.34999999999999997779... in binary, so it rounds down; 0.25 is a tie and goes to even.
    for (const Case& c : cases) EXPECT_EQ(svg_num1(c.x), c.one_decimal) << c.x;
    EXPECT_EQ(svg_num_plain(340), "340");
    EXPECT_EQ(svg_num_plain(0.1), "0.1");
    EXPECT_EQ(svg_num_plain(1e-7), "0.0000001");
}

TEST(FigureDocument, StyleSheetHasItsThirtyTwoRules) {
    const std::string_view sheet = figure_style_sheet();
    EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '}'), 32);
    EXPECT_TRUE(sheet.starts_with(".quorinp-g{stroke:#8a879455;stroke-width:1}"));
    EXPECT_TRUE(sheet.ends_with(".quorinp-ht{fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace}"));
}

TEST(FigureDocument, SvgHeadWritesTheExactHead) {
    const std::string svg = svg_head("quorinm-x-y", "<&\"'", "desc", 339.5, "<g clip-path=\"url(#CLIPID)\"/>");
    const std::string head =
        "<svg class=\"quorinp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"quorinm-x-y-t\" "
        "aria-describedby=\"quorinm-x-y-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, "
        "sans-serif\" font-size=\"12\" width=\"520\" height=\"340\"><style>";
    EXPECT_TRUE(svg.starts_with(head)) << svg.substr(0, 300);
    EXPECT_NE(svg.find("</style><title id=\"quorinm-x-y-t\">&lt;&amp;&quot;'</title><desc id=\"quorinm-x-y-d\">desc"
                       "</desc><g clip-path=\"url(#quorinm-x-y-k)\"/></svg>"),
              std::string::npos);
}

TEST(FigureDocument, SvgHeadHeightAndClipIds) {
    struct Case {
        double height;
        const char* text;
    } cases[] = {{339.5, "340"}, {340.4, "340"}, {340.5, "341"}, {200, "200"}};
    for (const Case& c : cases) {
        const std::string svg = svg_head("i", "", "", c.height, "");
        EXPECT_NE(svg.find(std::string("viewBox=\"0 0 520 ") + c.text + "\""), std::string::npos) << c.height;
        EXPECT_NE(svg.find(std::string("height=\"") + c.text + "\""), std::string::npos) << c.height;
    }
    const std::string twice = svg_head("d", "", "", 340, "CLIPID|CLIPIDCLIPID");
    EXPECT_NE(twice.find("d-k|d-kd-k</svg>"), std::string::npos);
    const std::string none = svg_head("d", "", "", 340, "<rect/>");
    EXPECT_NE(none.find("</desc><rect/></svg>"), std::string::npos);
}

struct FigureFixture : ::testing::Test {
    Engine engine;
    std::vector<InputEntry> inputs;
    Answer answer;
    Figure make(std::string_view key, std::string_view caption) {
        SolveContext ctx(engine, key, inputs, answer, std::nullopt);
        return make_figure(ctx, "density", "T", 340, caption, "<rect/>");
    }
};

TEST_F(FigureFixture, SlugAndDocumentId) {
    Figure f = make("beta_credible_interval", "C.");
    EXPECT_EQ(f.slug, "beta-credible-interval-density");
    EXPECT_EQ(f.kind, "density");
    EXPECT_NE(f.svg.find("aria-labelledby=\"quorinm-beta-credible-interval-density-t\""), std::string::npos);
    EXPECT_EQ(make("plain", "C.").slug, "plain-density");
}

TEST_F(FigureFixture, SiClause) {
    answer.value = 1234.5678;
    answer.unit = "m";
    answer.solved_for = "x";
    answer.name = "Some capability";  // the display name never names the quantity
    EXPECT_EQ(make("k", "C.").caption, "C. In SI units: x = 1235 m.");
    answer.unit = "1";
    EXPECT_EQ(make("k", "C.").caption, "C. In SI units: x = 1235.");
    answer.unit.reset();
    EXPECT_EQ(make("k", "C.").caption, "C. In SI units: x = 1235.");

    answer.value = 0.5;
    EXPECT_EQ(make("k", "It is 0.5.").caption, "It is 0.5.");
    EXPECT_EQ(make("k", "It is 0.50.").caption, "It is 0.50.");

    answer.value = NAN;
    EXPECT_EQ(make("k", "C.").caption, "C.");
    answer.value = 2.0;
    answer.solved_for.reset();
    EXPECT_EQ(make("k", "C.").caption, "C.");
}

TEST_F(FigureFixture, InputsSentenceFollowsTheClause) {
    answer.value = 2.0;
    answer.solved_for = "x";
    inputs.push_back(InputEntry{"a", InputValue::text("3")});
    const Figure f = make("k", "C.");
    EXPECT_EQ(f.caption, "C. In SI units: x = 2. Your inputs: a = 3.");
    EXPECT_NE(f.svg.find("<desc id=\"quorinm-k-density-d\">C. In SI units: x = 2. Your inputs: a = 3.</desc>"),
              std::string::npos);
}

// ---- Axes and ticks ----

TEST(PlotAxes, TickValues) {
    struct Case {
        double lo, hi;
        bool log;
        std::vector<double> ticks;
    } cases[] = {
        {0, 10, false, {0, 2, 4, 6, 8, 10}},
        {-0.6, 10.6, false, {0, 2, 4, 6, 8, 10}},
        {0, 1, false, {0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}},
        {0, 7, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {0, 8, false, {0, 2, 4, 6, 8}},
        {5, 5, false, {5}},
        {0.01, 1000, true, {0.01, 0.1, 1, 10, 100, 1000}},
        {1, 1e12, true, {1, 1000, 1e6, 1e9, 1e12}},
        {2, 8, true, {4}},
    };
    for (const Case& c : cases) {
        PlotAxis a{c.lo, c.hi, 96, 504, c.log};
        const auto ticks = tick_values(a);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.lo << ".." << c.hi;
        for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_DOUBLE_EQ(ticks[i], c.ticks[i]) << c.lo << ".." << c.hi;
    }
}

TEST(PlotAxes, TickLabelsOfTheTable) {
    // 0.2 steps added up: the labels still read with four digits.
    Plot p = new_plot("", "", "", 0, 1, 0, 1, false, false);
    for (const char* label : {">0<", ">0.2<", ">0.4<", ">0.6<", ">0.8<", ">1<"})
        EXPECT_NE(p.axes.find(label), std::string::npos) << label;
    Plot logp = new_plot("", "", "", 1, 1e12, 0, 1, true, false);
    for (const char* label : {">1<", ">1000<", ">1e+06<", ">1e+09<", ">1e+12<"})
        EXPECT_NE(logp.axes.find(label), std::string::npos) << label;
    // Padded 0..10 puts a tick at 0 that reads "0", not "-0".
    Plot padded = new_plot("", "", "", 0, 10, 0, 1, false, true);
    EXPECT_EQ(count_of(padded.axes, ">-0<"), 0u);
}

// Ticks of a narrow range far from 0 read the same with four digits (a gamma density of shape 1e12
// labelled every tick "1e+12", a Beta of (1e12, 3) every tick "1"): they get the digits that tell
// them apart, and only as many as that takes.
TEST(PlotAxes, TickLabelsThatWouldRepeatGetMoreDigits) {
    const struct {
        std::vector<double> values;
        std::vector<std::string> labels;
    } cases[] = {
        {{0, 0.2, 0.4}, {"0", "0.2", "0.4"}},
        {{999996000000, 999998000000, 1e12, 1000002000000}, {"9.99996e+11", "9.99998e+11", "1e+12", "1.000002e+12"}},
        {{0.999999999996, 0.999999999998, 1}, {"0.999999999996", "0.999999999998", "1"}},
        {{1.00001, 1.00002}, {"1.00001", "1.00002"}},
        {{1, std::nextafter(1.0, 2.0)}, {"1", "1.0000000000000002"}},
        {{5, 5}, {"5", "5"}},  // one value twice stays as it is
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(tick_labels(c.values), c.labels);
    std::string out;
    draw_axes(out, PlotAxis{999993000000, 1000007000000, 96, 504, false}, PlotAxis{0, 1, 278, 44, false}, "", "", "");
    // y labels too wide for the room left of the frame read as differences from the lowest tick,
    // written once above them.
    std::string narrow;
    draw_axes(narrow, std::nullopt, PlotAxis{999999.99, 1000000, 278, 44, false}, "", "Posterior mean", "");
    EXPECT_NE(narrow.find(">+999999.99<"), std::string::npos) << narrow;
    EXPECT_NE(narrow.find(">0.002<"), std::string::npos) << narrow;
    EXPECT_EQ(narrow.find(">999999.992<"), std::string::npos) << narrow;
    // Every other label may be left out for room; none is written twice.
    EXPECT_LE(count_of(out, ">1e+12<"), 1u) << out;
    EXPECT_NE(out.find("e+11<"), std::string::npos) << out;
}

// A logarithmic range whose low end underflows to 0 (posteriors of 1e-323 and below): ticks whose
// position is not finite are left out instead of writing "inf" into the markup.
TEST(PlotAxes, LogRangeDownToZeroDrawsNoNonFiniteTick) {
    for (double lo : {0.0, 4.9e-324}) {
        std::string out;
        draw_axes(out, PlotAxis{lo, 1, 96, 504, true}, PlotAxis{lo, 1, 278, 44, true}, "", "", "");
        EXPECT_EQ(out.find("inf"), std::string::npos) << lo << out;
        EXPECT_EQ(out.find("nan"), std::string::npos) << lo << out;
    }
}

TEST(PlotAxes, NewPlotAxesMarkup) {
    Plot p = new_plot("", "", "", 0, 10, 0, 1, false, false);
    EXPECT_NE(p.axes.find("<line class=\"quorinp-g\" x1=\"96.0\" y1=\"44\" x2=\"96.0\" y2=\"278\"/>"
                          "<text class=\"quorinp-t\" x=\"96.0\" y=\"298\" text-anchor=\"middle\">0</text>"),
              std::string::npos);
    EXPECT_NE(p.axes.find("<line class=\"quorinp-g\" x1=\"96\" y1=\"44.0\" x2=\"504\" y2=\"44.0\"/>"
                          "<text class=\"quorinp-t\" x=\"90\" y=\"49.0\" text-anchor=\"end\">1</text>"),
              std::string::npos);
    EXPECT_NE(p.axes.find("<rect class=\"quorinp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"),
              std::string::npos);
}

TEST(PlotAxes, RangePreparation) {
    struct Case {
        double lo, hi;
        bool log, pad;
        double want_lo, want_hi;
    } cases[] = {
        {5, 5, false, false, 4.5, 5.5}, {0, 0, false, false, -1, 1},        {0, 10, false, true, -0.6, 10.6},
        {0, 50, true, false, 5, 50},    {1, 100, true, true, 1 / 1.3, 130}, {10, 10, true, false, 10, 100},
    };
    for (const Case& c : cases) {
        Plot p = new_plot("", "", "", c.lo, c.hi, 0, 1, c.log, c.pad);
        EXPECT_DOUBLE_EQ(p.x.lo, c.want_lo) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(p.x.hi, c.want_hi) << c.lo << ".." << c.hi;
    }
}

// Titles keep to the picture by the faces' widths (DejaVu Sans Bold at 15 units: "x" 1321/2048 of
// them, "y" 1335/2048, "." 778/2048; worked by hand): the x title, centred at 300, has 432 units,
// 42 x and "..." (423.5); the y title, centred at 161, 314 units, 30 y and "..." (310.4). A short
// heading stays whole; a long one ends inside the picture (420 units of 15-unit monospace, 0.602
// of the size a character: 46 characters).
TEST(PlotAxes, LabelsAreShortenedAndHeadingKept) {
    const std::string x70(70, 'x');
    const std::string y40(40, 'y');
    Plot p = new_plot(x70, y40, "Heading & more", 0, 1, 0, 1, false, false);
    EXPECT_NE(p.axes.find("<text class=\"quorinp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">" +
                          std::string(42, 'x') + "...</text>"),
              std::string::npos);
    EXPECT_NE(p.axes.find("<text class=\"quorinp-l\" transform=\"translate(16,161.0) rotate(-90)\" "
                          "text-anchor=\"middle\">" +
                          std::string(30, 'y') + "...</text>"),
              std::string::npos);
    EXPECT_NE(p.axes.find("<text class=\"quorinp-mt\" x=\"96\" y=\"20\">Heading &amp; more</text>"), std::string::npos);
    // A short x title stays whole.
    EXPECT_NE(new_plot("Success probability", "", "", 0, 1, 0, 1, false, false).axes.find(">Success probability<"),
              std::string::npos);
    const std::string long_heading = "certainty_equivalent = 283.1;  expected_utility = 0.4323";
    EXPECT_NE(new_plot("", "", long_heading, 0, 1, 0, 1, false, false)
                  .axes.find(">certainty_equivalent = 283.1;  expected_uti...</text>"),
              std::string::npos);
}

// Tick labels too wide for their ticks are thinned out (the grid lines stay), and the last one is
// moved back inside the picture: the ticks 1e+300 to 1.6e+300 stand 68 units apart, and their
// labels of 8 characters of 14-unit monospace are 67.4 wide, with 6 to keep between them.
TEST(PlotAxes, TickLabelsKeepApartAndInside) {
    Plot p = new_plot("", "", "", 1e300, 1.6e300, 0, 1, false, false);
    EXPECT_EQ(count_of(p.axes, "<line class=\"quorinp-g\" x1=\""), 7u + 6);  // x by 1e+299, y 0 to 1 by 0.2
    EXPECT_NE(p.axes.find(">1e+300</text>"), std::string::npos);
    EXPECT_EQ(p.axes.find(">1.1e+300</text>"), std::string::npos);
    EXPECT_NE(p.axes.find(">1.2e+300</text>"), std::string::npos);
    EXPECT_NE(p.axes.find(">1.6e+300</text>"), std::string::npos);
    // 1.6e+300 stands at the frame's right end, 504: its centre moves to 520 - 4 - 33.7.
    EXPECT_NE(p.axes.find("x=\"482.3\" y=\"298\" text-anchor=\"middle\">1.6e+300<"), std::string::npos);
}

TEST(PlotAxes, CategoryPlotRows) {
    Plot p = new_category_plot({"first", "second", "a very long name"}, "x", "", 0, 1, false);
    EXPECT_NE(p.axes.find("x=\"90.0\" y=\"87.5\" text-anchor=\"end\">first</text>"), std::string::npos);
    EXPECT_NE(p.axes.find("x=\"90.0\" y=\"165.5\" text-anchor=\"end\">second</text>"), std::string::npos);
    EXPECT_NE(p.axes.find("x=\"90.0\" y=\"243.5\" text-anchor=\"end\">a very l...</text>"), std::string::npos);
    EXPECT_EQ(p.y.pixel_lo, 44);
    EXPECT_DOUBLE_EQ(axis_position(p.y, 0), 83);
}

TEST(PlotAxes, FinishPlotOrder) {
    Plot p = new_plot("", "", "", 0, 10, 0, 10, false, false);
    p.under = "U";
    p.marks = "M";
    p.top = "T";
    const std::string body = finish_plot(p);
    EXPECT_EQ(body, p.axes +
                        "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
                        "<g clip-path=\"url(#CLIPID)\">UM</g>T");
}

// ---- Marks ----

Plot unit_plot() { return new_plot("", "", "", 0, 10, 0, 10, false, false); }

TEST(PlotMarks, LinePathTexts) {
    Plot p = unit_plot();
    plot_line(p, {{0, 0}, {5, 10}, {10, 0}}, "quorinp-c");
    EXPECT_EQ(p.marks, "<path class=\"quorinp-c\" d=\"M96.0,278.0 L300.0,44.0 L504.0,278.0\"/>");

    Plot gap = unit_plot();
    plot_line(gap, {{0, 0}, {5, NAN}, {10, 0}, {5, 5}}, "quorinp-c2");
    EXPECT_EQ(gap.marks, "<path class=\"quorinp-c2\" d=\"M96.0,278.0 M504.0,278.0 L300.0,161.0\"/>");

    Plot single = unit_plot();
    plot_line(single, {{5, 5}}, "c");
    EXPECT_EQ(single.marks, "<path class=\"c\" d=\"M300.0,161.0\"/>");

    Plot empty = unit_plot();
    plot_line(empty, {{NAN, 1}}, "c");
    EXPECT_EQ(empty.marks, "");
}

TEST(PlotMarks, LogAxisLeavesOutPointsWithoutPlace) {
    Plot p = new_plot("", "", "", 1, 100, 0, 10, true, false);
    plot_line(p, {{0, 1}, {10, 5}}, "c");
    EXPECT_EQ(p.marks, "<path class=\"c\" d=\"M300.0,161.0\"/>");
    p.y.log = true;
    p.y.lo = 1;
    p.y.hi = 100;
    plot_band(p, {{1, 2}, {10, 3}}, "s");
    EXPECT_EQ(p.under, "");
}

TEST(PlotMarks, DashedLineBandAreaCircleStems) {
    Plot p = unit_plot();
    plot_dashed_line(p, {0, 0}, {10, 10}, "quorinp-k");
    EXPECT_EQ(p.marks, "<path stroke-dasharray=\"6 4\" class=\"quorinp-k\" d=\"M96.0,278.0 L504.0,44.0\"/>");

    Plot b = unit_plot();
    plot_band(b, {{0, 5}, {10, 10}}, "quorinp-s");
    EXPECT_EQ(b.under, "<path class=\"quorinp-s\" d=\"M96.0,278.0 L96.0,161.0 L504.0,44.0 L504.0,278.0 Z\"/>");

    Plot a = unit_plot();
    plot_area(a, {{0, 0}, {10, 0}}, "f", "o");
    EXPECT_EQ(a.under + a.marks, "");
    plot_area(a, {{0, 0}, {10, 0}, {5, 10}}, "f", "");
    EXPECT_EQ(a.under, "<path class=\"f\" d=\"M96.0,278.0 L504.0,278.0 L300.0,44.0 Z\"/>");
    EXPECT_EQ(a.marks, "");

    Plot c = unit_plot();
    plot_circle(c, "quorinp-d", 5, 5, 4);
    EXPECT_EQ(c.marks, "<circle class=\"quorinp-d\" cx=\"300.0\" cy=\"161.0\" r=\"4.0\"/>");

    Plot s = unit_plot();
    plot_stems(s, {{5, 5}}, "quorinp-d2");
    EXPECT_EQ(s.marks,
              "<line class=\"quorinp-k\" x1=\"300.0\" y1=\"278.0\" x2=\"300.0\" y2=\"161.0\"/>"
              "<circle class=\"quorinp-d2\" cx=\"300.0\" cy=\"161.0\" r=\"3.6\"/>");
}

TEST(PlotMarks, VerticalLineAndItsLabel) {
    Plot p = unit_plot();
    plot_vline(p, "quorinp-k", "mean", 5);
    EXPECT_EQ(p.marks, "<path class=\"quorinp-k\" stroke-dasharray=\"6 4\" d=\"M300.0,44 L300.0,278\"/>");
    EXPECT_EQ(p.top, "<text class=\"quorinp-lt\" x=\"305.0\" y=\"58.0\" text-anchor=\"start\">mean</text>");

    Plot right = unit_plot();
    plot_vline(right, "quorinp-k", "0123456789", 10);
    EXPECT_EQ(right.top, "<text class=\"quorinp-lt\" x=\"499.0\" y=\"58.0\" text-anchor=\"end\">0123456789</text>");

    Plot outside = unit_plot();
    plot_vline(outside, "k", "x", 10.1);
    EXPECT_EQ(outside.marks + outside.top, "");
}

// ---- Labels, markers, legend ----

TEST(PlotLabels, ClampedInsideTheFrame) {
    // x 0..408 maps a data x to 96 + x, so the data point x = 4 sits at 100.
    Plot p = new_plot("", "", "", 0, 408, 0, 234, false, false);
    plot_label(p, "middle", "quorinp-lt", "abc", 4, 117, 0, 0);
    EXPECT_EQ(p.top, "<text class=\"quorinp-lt\" x=\"108.8\" y=\"161.0\" text-anchor=\"middle\">abc</text>");
    p.top.clear();
    plot_label(p, "start", "quorinp-lt", "a", 4, 234, 0, -14);  // Y' = 30
    EXPECT_NE(p.top.find("y=\"57.0\""), std::string::npos);
    p.top.clear();
    plot_label(p, "start", "quorinp-lt", "a", 4, 0, 0, 22);  // Y' = 300
    EXPECT_NE(p.top.find("y=\"274.0\""), std::string::npos);
    p.top.clear();
    plot_label(p, "start", "quorinp-lt", "", 4, 0, 0, 0);
    EXPECT_EQ(p.top, "");
}

TEST(PlotLabels, MarkerLabelSide) {
    Plot p = new_plot("", "", "", 0, 408, 0, 234, false, false);
    plot_marker(p, "0.5", 384, 117);  // X = 480
    EXPECT_EQ(p.top,
              "<circle class=\"quorinp-m\" cx=\"480.0\" cy=\"161.0\" r=\"6\"/>"
              "<text class=\"quorinp-mt\" x=\"470.0\" y=\"152.0\" text-anchor=\"end\">0.5</text>");
    Plot q = new_plot("", "", "", 0, 408, 0, 234, false, false);
    plot_marker(q, "0.5", 104, 117);  // X = 200
    EXPECT_NE(q.top.find("x=\"210.0\" y=\"152.0\" text-anchor=\"start\""), std::string::npos);

    // A marker label is 15-unit monospace, 9.03 units a character: 20 characters at X = 330 would end
    // at 330 + 10 + 180.6 = 520.6, past the frame, so the label stands left of the marker (7.9 a
    // character, the old estimate, had put it right).
    Plot r = new_plot("", "", "", 0, 408, 0, 234, false, false);
    plot_marker(r, "posterior_mean = 0.6", 234, 117);  // X = 330
    EXPECT_NE(r.top.find("x=\"320.0\" y=\"152.0\" text-anchor=\"end\">posterior_mean = 0.6<"), std::string::npos)
        << r.top;
    // Where another text stands, the label takes the free side: here below the marker.
    Plot s = new_plot("", "", "", 0, 408, 0, 234, false, false);
    plot_vline(s, "quorinp-c4", "known mean 5", 384);  // its label at the top, left of the line
    plot_marker(s, "0.5", 384, 214);                   // X = 480, Y = 64: its label would be at 57
    EXPECT_NE(s.top.find("x=\"470.0\" y=\"86.0\" text-anchor=\"end\">0.5<"), std::string::npos) << s.top;
}

TEST(PlotLabels, LegendPlacement) {
    Plot p = unit_plot();
    legend_entry(p, {{"a", "quorinp-b"}, {"bb", "quorinp-b2"}});
    EXPECT_NE(p.top.find("<rect class=\"quorinp-b2\" x=\"460.0\" y=\"28\" width=\"12\" height=\"10\"/>"
                         "<text class=\"quorinp-lt\" x=\"476.0\" y=\"37\">bb</text>"),
              std::string::npos);
    EXPECT_NE(p.top.find("<rect class=\"quorinp-b\" x=\"423.0\" y=\"28\" width=\"12\" height=\"10\"/>"
                         "<text class=\"quorinp-lt\" x=\"439.0\" y=\"37\">a</text>"),
              std::string::npos);

    Plot five = unit_plot();
    legend_entry(five, {{"one", "c1"}, {"two", "c2"}, {"", "c9"}, {"three", "c3"}, {"four", "c4"}, {"five", "c5"}});
    EXPECT_EQ(count_of(five.top, "<rect"), 4u);
    EXPECT_EQ(five.top.find(">one<"), std::string::npos);
    EXPECT_EQ(five.top.find("c9"), std::string::npos);
}

TEST(PlotLabels, CanvasTextsAndBoxes) {
    Canvas c;
    place_label(c, "end", "quorinp-lt", "abcde", 10, 5);
    EXPECT_EQ(c.markup, "<text class=\"quorinp-lt\" x=\"40.0\" y=\"14.0\" text-anchor=\"end\">abcde</text>");
    Canvas box;
    value_box(box, 10, 100);
    EXPECT_EQ(box.markup,
              "<rect class=\"quorinp-ka\" x=\"10.0\" y=\"70.0\" width=\"100.0\" height=\"110.0\"/>"
              "<rect class=\"quorinp-k\" x=\"10.0\" y=\"70.0\" width=\"100.0\" height=\"110.0\" rx=\"4\"/>");
    std::string out;
    plot_outline(out, {1, 2, 3, 4});
    EXPECT_EQ(out, "<path class=\"quorinp-k\" d=\"M1.0,2.0 L3.0,4.0\"/>");
    EXPECT_DOUBLE_EQ(estimated_text_width("quorinp-vt", "ab"), 15.8);
    EXPECT_DOUBLE_EQ(estimated_text_width("quorinp-lt", "é"), 7.2);
}

// A text cut to a width: the text itself when it fits, else its most characters that fit
// followed by "...", less the white space before the dots. The monospace class "quorinp-vt" draws
// every character 1233/2048 of 13 units wide (7.8267), so 19 characters fit in 156 units and 20
// do not; worked by hand.
TEST(PlotLabels, FittedTextKeepsTheMostCharactersThatFit) {
    struct Case {
        std::string text;
        double width;
        std::string shown;
    };
    const std::string nineteen = "abcdefghijklmnopqrs";
    const Case cases[] = {
        {nineteen, 156, nineteen},
        {nineteen + "t", 156, "abcdefghijklmnop..."},
        {"abcdefghijklmn   pqrstuvwxyz", 156, "abcdefghijklmn..."},
        {"first order 0.5, 0.25; total 0.75, 0.5", 110, "first order..."},
        {"abc", 10, "..."},
        {"abcdefghij", 10, "..."},
        {"", 156, ""},
        {"ééééééééééééééééééééé", 156, "éééééééééééééééé..."},
    };
    for (const Case& c : cases) EXPECT_EQ(fitted_text("quorinp-vt", c.text, c.width), c.shown) << c.text;
}

// Whatever the text, its characters are measured once each (and the dots once), never again
// for each shorter try; and the cut is the one that shortening character by character finds.
TEST(PlotLabels, CuttingToFitMeasuresEachCharacterOnce) {
    std::size_t measured = 0;
    auto advance = [&measured](char32_t cp) {
        ++measured;
        return cp == U'W' ? 3.0 : cp == U'i' ? 0.5 : 1.0;
    };
    std::string long_text;
    for (int i = 0; i < 20000; ++i) long_text += "iW ab";
    const std::string cut = cut_to_fit(long_text, advance, [](double w) { return w <= 98; });
    EXPECT_EQ(measured, long_text.size() + 1);
    // Each "iW ab" is 6.5 wide: 14 of them (91) and "iW" (3.5) with the dots (3) make 97.5; the
    // blank after them fits too but is dropped, and an "a" would pass 98.
    std::string expected;
    for (int i = 0; i < 14; ++i) expected += "iW ab";
    EXPECT_EQ(cut, expected + "iW...");

    // Against the cut found by trying every shorter text, over widths and texts with blanks.
    auto width_of = [](std::string_view t) {
        double w = 0;
        for (char c : t) w += c == 'W' ? 3.0 : c == 'i' ? 0.5 : 1.0;
        return w;
    };
    for (const std::string text : {"iW  ab W", "   ", "W", "abcd", "ab  cdWWi  iii", "Wi Wi Wi Wi"}) {
        for (double width = 0; width <= 16; width += 0.5) {
            auto fits = [width](double w) { return w <= width; };
            std::string tried = text;
            if (width_of(text) > width) {
                std::size_t n = text.size();
                do tried = shorten_text(text, --n);
                while (n > 3 && width_of(tried) > width);
            }
            EXPECT_EQ(cut_to_fit(text, [](char32_t c) { return c == U'W' ? 3.0 : c == U'i' ? 0.5 : 1.0; }, fits),
                      tried)
                << text << " at " << width;
        }
    }
}

}  // namespace
}  // namespace quorin
