// Where the figures card and the enlarged window put their pictures, and what the card says
// without figures. Expected values: tests/app/gen/figures_layout.py, with exact fractions.
#include "app/figures_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/figure_pictures.hpp"

namespace kalvor::app {
namespace {

TEST(FiguresCard, MessageByState) {
    struct Case {
        bool computing;
        std::optional<bool> solved;  // none: no result yet
        std::string_view message;
    } cases[] = {
        {true, std::nullopt, "Drawing the figures"},
        {true, true, "Drawing the figures"},
        {false, std::nullopt, "The figures appear with the answer."},
        {false, true, "No figure is drawn for these inputs."},
        {false, false, "No figure: these inputs were not computed."},
    };
    for (const Case& c : cases) {
        CapabilityPage page;
        page.computing = c.computing;
        if (c.solved) {
            page.result.emplace();
            page.result->solved = *c.solved;
        }
        EXPECT_EQ(figures_message(page), c.message) << c.computing << ' ' << c.solved.value_or(false);
    }
    CapabilityPage with_figure;
    with_figure.figures.emplace_back();
    EXPECT_EQ(figures_message(with_figure), "");
}

TEST(FiguresCard, WantedWidths) {
    struct Case {
        float points, pixels_per_point;
        std::uint32_t pixels;
    } cases[] = {
        {20, 1, 96},      {100, 2, 240}, {64, 1, 96},   {64.5f, 1, 96},  {96, 1, 96},
        {96.01f, 1, 144}, {480, 1, 480}, {915, 1, 960}, {5000, 1, 4096}, {2000, 2.5f, 4096},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wanted_picture_width(c.points, c.pixels_per_point), c.pixels)
            << c.points << " x " << c.pixels_per_point;
    // Widths that are no width at all still ask for the smallest picture, and no width goes past the cap.
    EXPECT_EQ(wanted_picture_width(-300, 1), 96u);
    EXPECT_EQ(wanted_picture_width(std::numeric_limits<float>::quiet_NaN(), 1), 96u);
    EXPECT_EQ(wanted_picture_width(std::numeric_limits<float>::infinity(), 1), 4096u);
    EXPECT_EQ(wanted_picture_width(3e38f, 3e38f), 4096u);
}

TEST(FiguresCard, TabTitlesAreCutAfter34Characters) {
    const std::string a34(34, 'a');
    EXPECT_EQ(figure_tab_label(a34), a34);
    EXPECT_EQ(figure_tab_label(std::string(35, 'b')), std::string(32, 'b') + "\u2026");
    EXPECT_EQ(figure_tab_label(""), "");
    // Characters, not bytes: 34 Greek letters (68 bytes) stay whole; 35 are cut after 32.
    std::string greek34, greek35;
    for (int i = 0; i < 34; ++i) greek34 += "\u03b8";
    greek35 = greek34 + "\u03b8";
    EXPECT_EQ(figure_tab_label(greek34), greek34);
    std::string greek32;
    for (int i = 0; i < 32; ++i) greek32 += "\u03b8";
    EXPECT_EQ(figure_tab_label(greek35), greek32 + "\u2026");
}

TEST(FiguresCard, TilesOrTabs) {
    const float figure = 340.0f / 520.0f;
    struct Case {
        std::size_t count;
        float width, height, aspect;
        bool tabs;
        std::size_t columns;
    } cases[] = {
        {1, 100, 100, figure, false, 1},  // one figure is always a tile, however small
        {2, 400, 500, figure, false, 1},
        {2, 1100, 400, figure, false, 2},
        {2, 700, 1000, figure, false, 1},
        {3, 1100, 400, figure, false, 3},
        {4, 1000, 800, figure, false, 2},
        {2, 524, 572, 1, false, 1},  // one and two columns both give 256: the smaller count
        {2, 400, 300, figure, true, 2},
        {2, 600, 548, 1, false, 2},
    };
    for (const Case& c : cases) {
        FiguresArrangement a = arrange_figures(c.count, c.width, c.height, c.aspect);
        EXPECT_EQ(a.tabs, c.tabs) << c.count << " in " << c.width << " x " << c.height;
        EXPECT_EQ(a.columns, c.columns) << c.count << " in " << c.width << " x " << c.height;
    }
}

TEST(FiguresCard, GridTilesAndPictures) {
    const Rect area{100, 50, 712, 462};  // 612 x 412
    // Three figures in two columns: tiles 300 wide, 200 high, 12 apart.
    EXPECT_EQ(grid_tile(area, 0, 2, 3), (Rect{100, 50, 400, 250}));
    EXPECT_EQ(grid_tile(area, 1, 2, 3), (Rect{412, 50, 712, 250}));
    EXPECT_EQ(grid_tile(area, 2, 2, 3), (Rect{100, 262, 400, 462}));
    // A 520 x 340 figure in a 300 x 200 tile under its title: 176 high, so scale 176/340, centred.
    Rect pic = tile_picture({100, 50, 400, 250}, true, 520, 340);
    EXPECT_FLOAT_EQ(pic.top, 74);
    EXPECT_FLOAT_EQ(pic.height(), 176);
    EXPECT_NEAR(pic.width(), 520.0 * 176 / 340, 1e-3);
    EXPECT_NEAR(pic.left + pic.width() / 2, 250, 1e-3);
    // Under tabs there is no title band; a tile too short still gives 40 points, and the scale
    // stops at 0.05.
    EXPECT_FLOAT_EQ(tile_picture({0, 0, 1000, 10}, false, 520, 340).height(), 40);
    Rect tiny = tile_picture({0, 0, 1, 1000}, false, 520, 340);
    EXPECT_FLOAT_EQ(tiny.width(), 26);
    EXPECT_FLOAT_EQ(tiny.height(), 17);
}

TEST(EnlargedFigure, Zoom) {
    // 520 x 340 in 1320 x 860: min(2.183, 1.7588) -> about 915 x 598, asked for at 960 pixels.
    const float z = enlarged_zoom(1320, 860, 520, 340);
    EXPECT_NEAR(z, 1.758824, 1e-5);
    EXPECT_NEAR(z * 520, 914.588, 1e-2);
    EXPECT_NEAR(z * 340, 598.0, 1e-2);
    EXPECT_EQ(wanted_picture_width(z * 520, 1), 960u);
    EXPECT_FLOAT_EQ(enlarged_zoom(100, 100, 520, 340), 0.2f);
    EXPECT_NEAR(enlarged_zoom(3000, 860, 520, 340), 1.758824, 1e-5);
    // When one bound is not a number the other decides.
    EXPECT_NEAR(enlarged_zoom(1320, std::numeric_limits<float>::quiet_NaN(), 520, 340), 0.86 * 1320 / 520, 1e-4);
}

}  // namespace
}  // namespace kalvor::app
