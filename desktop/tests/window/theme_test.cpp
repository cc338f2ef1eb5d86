/*
 * Checks the colours and sizes the app hands to Dear ImGui, and how they look in a real drop-down
 * list. Most tests call apply_theme on a local ThemeStyles, which holds a dark and a light style
 * side by side, and read the styles back without a toolkit context. The drop-down test needs a
 * context of its own and plays several frames with a simulated mouse.
 */
#include "window/theme.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "window/fonts.hpp"
#include "window/widgets.hpp"

namespace {

using namespace kalvor::window;

// Compares the whole colour table byte by byte, which is stricter than comparing numbers: 0.0 and
// -0.0 count as different. Sizes and rounding are not looked at.
bool same_colours(const ImGuiStyle& a, const ImGuiStyle& b) {
    return std::memcmp(a.Colors, b.Colors, sizeof a.Colors) == 0;
}

// Worked by hand: #F0347A at 60 % is round(240, 52, 122, 255 x 0.6) = (144, 31, 73, 153) premultiplied,
// which the toolkit gets back as straight (240, 51.67, 121.67) at alpha 0.6.
TEST(Theme, PremultipliedColourDrawnStraight) {
    const Colour outline = scaled(Colour{0xF0, 0x34, 0x7A, 255}, 60);
    EXPECT_EQ(outline, (Colour{144, 31, 73, 153}));
    const ImVec4 v = to_toolkit(outline);
    // The premultiplied bytes are already rounded, so the division by alpha does not give back the
    // exact source: 31 / 153 x 255 is 51.67, not 52, and 73 / 153 x 255 is 121.67, not 122.
    EXPECT_NEAR(v.x * 255, 240, 0.01);
    EXPECT_NEAR(v.y * 255, 51.67, 0.01);
    EXPECT_NEAR(v.z * 255, 121.67, 0.01);
    EXPECT_NEAR(v.w, 0.6, 1e-6);
    // With alpha 0 there is nothing to divide by and no colour to recover, so only the alpha is
    // checked.
    const ImVec4 clear = to_toolkit(Colour{0, 0, 0, 0});
    EXPECT_EQ(clear.w, 0.0f);
}

TEST(Theme, EachThemeKeepsItsOwnStyle) {
    ThemeStyles styles;
    apply_theme(styles, true);
    const ImGuiStyle dark_once = styles.dark;
    apply_theme(styles, true);
    EXPECT_TRUE(same_colours(styles.dark, dark_once));

    // A grey text colour marks the dark style. It must survive applying the light theme, and then
    // vanish when the dark theme is applied again, because applying a theme writes its colours
    // afresh.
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
    // Both themes are applied so that both colour tables are filled before either is read.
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

// The sizes and spacing the app asks of the toolkit, the same in both themes: a widget in the body
// text is 30 points high, its text 12 points from its sides.
TEST(Theme, SizesOfBothStyles) {
    ThemeStyles styles;
    apply_theme(styles, true);
    for (const ImGuiStyle* style : {&styles.dark, &styles.light}) {
        EXPECT_EQ(kBodyFontSize + 2 * style->FramePadding.y, 30.0f);
        EXPECT_EQ(style->FramePadding.x, 12.0f);
        EXPECT_EQ(style->ItemSpacing.x, 8.0f);
        EXPECT_EQ(style->ItemSpacing.y, 8.0f);
        EXPECT_EQ(style->ScrollbarSize, 10.0f);
        EXPECT_EQ(style->GrabMinSize, 12.0f);
    }
}

// A long drop-down list stops at 320 points and scrolls.
TEST(Theme, DropDownListsStopAt320Points) {
    // The context in use before is put back at the end, so other tests in this process are not
    // affected. Destroying the current context leaves none current, hence the restore comes last.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Keeps the toolkit from reading or writing a settings file, which could carry window
    // positions from one run to the next.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(800, 1200);
    io.DeltaTime = 1.0f / 60;
    install_fonts(io);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels builds the font atlas; no renderer does it here, and a frame needs it.
    // The pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    apply_theme(true);
    ImVec2 combo;
    // Set only while the list is open, so if the click never opens it the value stays 0 and the
    // final check fails.
    float list_height = 0;
    auto frame = [&] {
        ImGui::NewFrame();
        ImGui::Begin("page");
        if (begin_dropdown("##choice", "one")) {
            for (int i = 0; i < 60; ++i) ImGui::Selectable(("choice " + std::to_string(i)).c_str());
            // Between opening and EndCombo the current window is the list itself, so this is the
            // height of the list and not of the page.
            list_height = ImGui::GetWindowHeight();
            ImGui::EndCombo();
        }
        combo = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2,
                       (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
        ImGui::End();
        ImGui::Render();
    };
    // The order matters: the first frame lays out the box and yields its centre, the second moves
    // the pointer there, the third presses, and the release follows in a later frame so that the
    // toolkit sees both changes. The extra frames let the list open and settle at its final size.
    frame();
    io.MousePos = combo;
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(list_height, kDropdownMaxHeight);
    ImGui::DestroyContext(context);
    ImGui::SetCurrentContext(previous);
}

}  // namespace
