// Region texts and named regions turned into pixels of a picture; the prefixes typed into a box.
// Expected rectangles are worked by hand from the clamping rule: x0 = max(x, 0), width =
// min(W - x0, max(w, 1)), and the same for y.
#include "automation/regions.hpp"

#include <gtest/gtest.h>

#include "app/app.hpp"
#include "app/page.hpp"

namespace kalvor {
namespace {

// Each rectangle is two corners in points, not a corner and a size: 10.2 to 110.2 is 100 points
// wide and 20 to 50 is 30 high. The map sorts by name, which is why the error texts below list
// about_button before ask_box.
const std::map<std::string, app::Rect> kRegions{{"ask_box", {10.2f, 20, 110.2f, 50}}, {"about_button", {0, 0, 30, 20}}};

TEST(RegionPixels, TextsAndNames) {
    struct Case {
        std::string text;
        std::uint32_t width, height;
        float ppp;
        std::optional<PixelRect> rect;
        std::string message;
    };
    // A part that is not a number is dropped, so "10, 20, abc, 300, 200" still gives four numbers,
    // while "10,20,300" gives three and fails as an unknown name. Names must match in case. A
    // region that starts inside the window is cut at its edge (1320 - 1300 = 20 wide); one that
    // starts outside is an error.
    const Case cases[] = {
        {"10, 20, 300, 200", 1320, 800, 1, PixelRect{10, 20, 300, 200}, ""},
        {"10, 20, abc, 300, 200", 1320, 800, 1, PixelRect{10, 20, 300, 200}, ""},
        {"-50, -50, 100, 100", 1320, 800, 1, PixelRect{0, 0, 100, 100}, ""},
        {"1300, 10, 100, 100", 1320, 800, 1, PixelRect{1300, 10, 20, 100}, ""},
        {"5, 5, 0, 0", 1320, 800, 1, PixelRect{5, 5, 1, 1}, ""},
        // 10.2 points at 1.5 pixels a point: 15.3, rounded to 15; 100 points wide: 150.
        {"ask_box", 1320, 800, 1.5f, PixelRect{15, 30, 150, 45}, ""},
        {"5000, 10, 100, 100", 1320, 800, 1, std::nullopt, "the region \"5000, 10, 100, 100\" is outside the window"},
        {"10, 900, 100, 100", 1320, 800, 1, std::nullopt, "the region \"10, 900, 100, 100\" is outside the window"},
        {"10,20,300", 1320, 800, 1, std::nullopt,
         "no region \"10,20,300\" on screen: give x,y,w,h in pixels or one of about_button, ask_box"},
        {"Ask_box", 1320, 800, 1, std::nullopt,
         "no region \"Ask_box\" on screen: give x,y,w,h in pixels or one of about_button, ask_box"},
    };
    for (const Case& c : cases) {
        auto r = region_pixels(c.text, kRegions, c.width, c.height, c.ppp);
        if (c.rect) {
            ASSERT_TRUE(r) << c.text << ": " << r.error().message;
            EXPECT_EQ(*r, *c.rect) << c.text;
        } else {
            ASSERT_FALSE(r) << c.text;
            EXPECT_EQ(r.error().message, c.message);
        }
    }
}

TEST(RegionPixels, PictureAndCrop) {
    app::RgbaImage picture{3, 2, std::vector<std::uint8_t>(3 * 2 * 4)};
    // Each byte holds its own index, so the cut shows where its bytes came from. Row 1 starts at
    // byte 3 * 4 = 12 and its column 1 at 16; the 5 by 5 asked for shrinks to 2 by 1, which is
    // bytes 16 to 23.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i);
    auto image = picture_to_rgba(picture);
    ASSERT_TRUE(image);
    RgbaImage cut = crop_image(*image, PixelRect{1, 1, 5, 5});
    EXPECT_EQ(cut.width, 2u);
    EXPECT_EQ(cut.height, 1u);
    EXPECT_EQ(cut.rgba, (std::vector<std::uint8_t>{16, 17, 18, 19, 20, 21, 22, 23}));

    // One byte short of 3 * 2 * 4 = 24, the buffer no longer fits the stated size and is refused
    // with the same message as an empty picture.
    picture.pixels.pop_back();
    EXPECT_EQ(picture_to_rgba(picture).error().message, "the picture has no pixels");
    EXPECT_EQ(picture_to_rgba(app::RgbaImage{}).error().message, "the picture has no pixels");
}

TEST(TypingPrefixes, WordByWordUpToFourteen) {
    EXPECT_EQ(typing_prefixes("What is the posterior mean"),
              (std::vector<std::string>{"What", "What is", "What is the", "What is the posterior",
                                        "What is the posterior mean"}));
    EXPECT_EQ(typing_prefixes("alone"), (std::vector<std::string>{"alone"}));
    // A prefix ends before each space, so the second of two spaces adds one that differs from the
    // first by a space alone.
    EXPECT_EQ(typing_prefixes("a  b"), (std::vector<std::string>{"a", "a ", "a  b"}));
    // 28 words are twice the limit of 14, so each prefix grows by two words: the first ends in w2,
    // the last in w28.
    std::string words;
    for (int i = 1; i <= 28; ++i) words += (i > 1 ? " w" : "w") + std::to_string(i);
    auto prefixes = typing_prefixes(words);
    ASSERT_EQ(prefixes.size(), 14u);
    for (std::size_t j = 0; j < 14; ++j) {
        std::string last = "w" + std::to_string(2 * (j + 1));
        EXPECT_TRUE(prefixes[j].ends_with(last)) << prefixes[j];
    }
    EXPECT_EQ(prefixes.back(), words);
}

TEST(ActionRegionId, OnlyRegionsOfTheLastFrame) {
    app::App app;
    auto& regions = app.previous_screen.regions;
    regions["input:alpha"] = {};
    regions["Input:beta"] = {};
    regions["reading:1"] = {};
    regions["home_button"] = {};
    auto id = [&](std::string_view line) { return action_region_id(app, *parse_action(line)); };
    EXPECT_EQ(id("set Alpha 2"), "input:alpha");
    // The symbol may differ in case, as Alpha did, but the key's "input:" part may not.
    EXPECT_EQ(id("set beta 2"), std::nullopt);
    EXPECT_EQ(id("home"), "home_button");
    EXPECT_EQ(id("reading 1"), "reading:1");
    // With both regions present, the closest reading's is taken before the plain one.
    regions["closest:1"] = {};
    EXPECT_EQ(id("reading 1"), "closest:1");
    EXPECT_EQ(id("reading posterior"), std::nullopt);
    EXPECT_EQ(id("figure 2"), std::nullopt);  // no page, so no figures
    EXPECT_EQ(id("compute"), std::nullopt);   // not drawn last frame
    EXPECT_EQ(id("wait 10"), std::nullopt);
    EXPECT_EQ(id("close reading"), std::nullopt);
}

}  // namespace
}  // namespace kalvor
