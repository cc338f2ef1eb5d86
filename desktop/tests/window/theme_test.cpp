#include "window/theme.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace kalvor::window;

bool same_colours(const ImGuiStyle& a, const ImGuiStyle& b) { return std::memcmp(a.Colors, b.Colors, sizeof a.Colors) == 0; }

// Expected values worked by hand: round(channel * p / 100).
TEST(Theme, ColourAtPercent) {
    struct Case {
        Rgba8 colour;
        int percent;
        Rgba8 expected;
    };
    const Case cases[] = {
        {{0xF0, 0x34, 0x7A, 255}, 60, {144, 31, 73, 153}},   // the hover outline, dark accent
        {{0xC8, 0x15, 0x5A, 255}, 22, {44, 5, 20, 56}},      // light selection: 44.0, 4.62, 19.8, 56.1
        {{0xF0, 0x34, 0x7A, 255}, 40, {96, 21, 49, 102}},    // dark selection: 96, 20.8, 48.8, 102
        {{0xC8, 0x15, 0x5A, 255}, 75, {150, 16, 68, 191}},   // disabled button label: 150, 15.75, 67.5, 191.25
        {{1, 3, 5, 255}, 50, {1, 2, 3, 128}},                // halves round away from zero: 0.5, 1.5, 2.5, 127.5
        {{10, 20, 30, 40}, 0, {0, 0, 0, 0}},
        {{200, 200, 200, 255}, 200, {255, 255, 255, 255}},   // limited to 255
    };
    for (const Case& c : cases) {
        const Rgba8 got = colour_at(c.colour, c.percent);
        EXPECT_EQ(got, c.expected) << c.percent << "%: " << int(got.r) << ' ' << int(got.g) << ' ' << int(got.b) << ' '
                                   << int(got.a);
    }
}

TEST(Theme, PremultipliedColourDrawnStraight) {
    const ImVec4 v = to_toolkit(Rgba8{144, 31, 73, 153});
    EXPECT_NEAR(v.x * 255, 240, 0.01);
    EXPECT_NEAR(v.y * 255, 51.67, 0.01);
    EXPECT_NEAR(v.z * 255, 121.67, 0.01);
    EXPECT_NEAR(v.w, 0.6, 1e-6);
    const ImVec4 clear = to_toolkit(Rgba8{0, 0, 0, 0});
    EXPECT_EQ(clear.w, 0.0f);
}

TEST(Theme, EachThemeKeepsItsOwnStyle) {
    ThemeStyles styles;
    apply_theme(styles, true);
    const ImGuiStyle dark_once = styles.dark;
    apply_theme(styles, true);
    EXPECT_TRUE(same_colours(styles.dark, dark_once));

    ImGuiStyle marked = styles.dark;
    marked.Colors[ImGuiCol_Text] = ImVec4(0.5f, 0.5f, 0.5f, 1);
    styles.dark = marked;
    apply_theme(styles, false);
    EXPECT_TRUE(same_colours(styles.dark, marked)) << "the light theme changed the dark style";
    EXPECT_FALSE(styles.dark_in_use);
    apply_theme(styles, true);
    EXPECT_TRUE(same_colours(styles.dark, dark_once));

    // Both themes carry the app's sizes, whichever was applied.
    ThemeStyles fresh;
    apply_theme(fresh, false);
    for (const ImGuiStyle* s : {&fresh.dark, &fresh.light}) {
        EXPECT_EQ(s->ItemSpacing.x, 8);
        EXPECT_EQ(s->FramePadding.x, 12);
        EXPECT_EQ(s->ScrollbarSize, 10);
    }
}

TEST(Theme, TableColoursReachTheToolkit) {
    ThemeStyles styles;
    apply_theme(styles, false);
    apply_theme(styles, true);
    const auto expect_rgb = [](const ImVec4& v, int r, int g, int b) {
        EXPECT_NEAR(v.x * 255, r, 0.01);
        EXPECT_NEAR(v.y * 255, g, 0.01);
        EXPECT_NEAR(v.z * 255, b, 0.01);
    };
    expect_rgb(styles.dark.Colors[ImGuiCol_WindowBg], 0x0B, 0x0B, 0x10);
    expect_rgb(styles.dark.Colors[ImGuiCol_PopupBg], 0x15, 0x15, 0x1D);
    expect_rgb(styles.dark.Colors[ImGuiCol_FrameBg], 0x1C, 0x1C, 0x26);
    expect_rgb(styles.light.Colors[ImGuiCol_Text], 0x19, 0x17, 0x1F);
    expect_rgb(styles.light.Colors[ImGuiCol_Border], 0xE2, 0xDE, 0xD5);
    EXPECT_NEAR(styles.dark.Colors[ImGuiCol_TextSelectedBg].w, 102 / 255.0, 1e-6);
    EXPECT_NEAR(styles.light.Colors[ImGuiCol_TextSelectedBg].w, 56 / 255.0, 1e-6);
    EXPECT_EQ(styles.dark.WindowRounding, 14);
    EXPECT_EQ(styles.light.PopupRounding, 10);
    EXPECT_EQ(styles.dark.FrameRounding, 8);
}

}  // namespace
