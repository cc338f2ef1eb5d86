#include "window/theme.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace kalvor::window;

bool same_colours(const ImGuiStyle& a, const ImGuiStyle& b) {
    return std::memcmp(a.Colors, b.Colors, sizeof a.Colors) == 0;
}

// Worked by hand: #F0347A at 60 % is round(240, 52, 122, 255 x 0.6) = (144, 31, 73, 153) premultiplied,
// which the toolkit gets back as straight (240, 51.67, 121.67) at alpha 0.6.
TEST(Theme, PremultipliedColourDrawnStraight) {
    const Colour outline = scaled(Colour{0xF0, 0x34, 0x7A, 255}, 60);
    EXPECT_EQ(outline, (Colour{144, 31, 73, 153}));
    const ImVec4 v = to_toolkit(outline);
    EXPECT_NEAR(v.x * 255, 240, 0.01);
    EXPECT_NEAR(v.y * 255, 51.67, 0.01);
    EXPECT_NEAR(v.z * 255, 121.67, 0.01);
    EXPECT_NEAR(v.w, 0.6, 1e-6);
    const ImVec4 clear = to_toolkit(Colour{0, 0, 0, 0});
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
