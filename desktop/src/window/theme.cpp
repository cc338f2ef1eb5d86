/*
 * Turns the palette into the toolkit's styles and keeps one for each theme. Applying a theme
 * rewrites the chosen style's visuals, puts the sizes on both and, in the variant for the current
 * context, copies the chosen style into it. The animation time and the text cursor's blinking live
 * outside the styles, so a theme change leaves them alone.
 */
#include "window/theme.hpp"

#include "window/fonts.hpp"

#include <algorithm>
#include <cmath>

namespace kalvor::window {
namespace {

ImVec4 v(Colour c) { return to_toolkit(c); }

// A colour slot not assigned here keeps what the style held before, which for the process-wide
// pair is the toolkit's own dark or light default.
void set_visuals(ImGuiStyle& style, bool dark) {
    const Palette p = make_palette(dark);
    ImVec4* c = style.Colors;
    const ImVec4 none(0, 0, 0, 0);
    c[ImGuiCol_Text] = v(p.text);
    c[ImGuiCol_TextDisabled] = v(p.faint);
    c[ImGuiCol_WindowBg] = v(p.background);  // panels; floating windows push `card`
    c[ImGuiCol_ChildBg] = none;
    c[ImGuiCol_PopupBg] = v(p.card);
    c[ImGuiCol_Border] = v(p.border);
    c[ImGuiCol_BorderShadow] = none;
    c[ImGuiCol_FrameBg] = v(p.tile);
    c[ImGuiCol_FrameBgHovered] = v(p.hover);
    c[ImGuiCol_FrameBgActive] = v(p.hover);
    c[ImGuiCol_TitleBg] = v(p.card);
    c[ImGuiCol_TitleBgActive] = v(p.card);
    c[ImGuiCol_TitleBgCollapsed] = v(p.card);
    c[ImGuiCol_MenuBarBg] = v(p.panel);
    // Scroll bars in the background colours, not the foreground ones.
    c[ImGuiCol_ScrollbarBg] = v(p.panel);
    c[ImGuiCol_ScrollbarGrab] = v(p.hover);
    c[ImGuiCol_ScrollbarGrabHovered] = v(p.border);
    c[ImGuiCol_ScrollbarGrabActive] = v(p.border);
    c[ImGuiCol_CheckMark] = v(p.accent);
    c[ImGuiCol_SliderGrab] = v(p.accent);
    c[ImGuiCol_SliderGrabActive] = v(p.accent);
    c[ImGuiCol_Button] = v(p.tile);
    c[ImGuiCol_ButtonHovered] = v(p.hover);
    c[ImGuiCol_ButtonActive] = v(p.hover);
    c[ImGuiCol_Header] = v(p.accent_soft);
    c[ImGuiCol_HeaderHovered] = v(p.hover);
    c[ImGuiCol_HeaderActive] = v(p.hover);
    c[ImGuiCol_Separator] = v(p.border);
    // Scaling lowers the alpha together with the channels: an opaque accent at 60 % has alpha 153,
    // and after conversion the same hue at 0.6.
    c[ImGuiCol_SeparatorHovered] = v(scaled(p.accent, 60));
    c[ImGuiCol_SeparatorActive] = v(p.accent);
    c[ImGuiCol_ResizeGrip] = v(p.border);
    c[ImGuiCol_ResizeGripHovered] = v(scaled(p.accent, 60));
    c[ImGuiCol_ResizeGripActive] = v(p.accent);
    c[ImGuiCol_Tab] = v(p.tile);
    c[ImGuiCol_TabHovered] = v(p.hover);
    c[ImGuiCol_TabActive] = v(p.accent_soft);
    c[ImGuiCol_TabUnfocused] = v(p.tile);
    c[ImGuiCol_TabUnfocusedActive] = v(p.accent_soft);
    c[ImGuiCol_PlotLines] = v(p.accent);
    c[ImGuiCol_PlotLinesHovered] = v(p.accent);
    c[ImGuiCol_PlotHistogram] = v(p.accent);
    c[ImGuiCol_PlotHistogramHovered] = v(p.accent);
    c[ImGuiCol_TableHeaderBg] = v(p.tile);
    c[ImGuiCol_TableBorderStrong] = v(p.border);
    c[ImGuiCol_TableBorderLight] = v(p.border);
    c[ImGuiCol_TableRowBg] = none;
    c[ImGuiCol_TableRowBgAlt] = v(p.panel);
    // The selection lies behind text, so it is translucent: an opaque accent gets alpha 102 in the
    // dark theme and 56 in the light one.
    c[ImGuiCol_TextSelectedBg] = v(scaled(p.accent, dark ? 40 : 22));
    c[ImGuiCol_DragDropTarget] = v(p.accent);
    c[ImGuiCol_NavHighlight] = v(p.accent);
    c[ImGuiCol_NavWindowingHighlight] = v(p.accent);
    c[ImGuiCol_NavWindowingDimBg] = ImVec4(0, 0, 0, dark ? 0.55f : 0.25f);
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, dark ? 0.55f : 0.25f);
    style.FrameRounding = 8;
    style.GrabRounding = 8;
    style.ChildRounding = 8;
    style.TabRounding = 8;
    style.WindowRounding = 14;
    style.PopupRounding = 10;
    style.WindowBorderSize = 1;
    style.PopupBorderSize = 1;
    style.FrameBorderSize = 1;
}

// Starts at the interactive value; `reset_context_state` and `restore_context_state` switch it
// between zero and that value.
float g_animation_time = kAnimationSeconds;

// The app's sizes and spacing, the same in both themes.
void set_sizes(ImGuiStyle& style) {
    style.ItemSpacing = ImVec2(8, 8);
    // The toolkit sizes a widget by its text and inner space alone: the vertical space is what
    // makes a widget in the body text the least height.
    style.FramePadding = ImVec2(kButtonPaddingX, std::max(kButtonPaddingY, (kMinWidgetHeight - kBodyFontSize) / 2));
    style.ScrollbarSize = 10;
    style.ScrollbarRounding = 5;
    style.GrabMinSize = 12;
    style.WindowMenuButtonPosition = ImGuiDir_None;
}

}  // namespace

ImVec4 to_toolkit(Colour c) {
    // Without this a fully transparent colour would be divided by zero below.
    if (c.a == 0) return ImVec4(0, 0, 0, 0);
    const float a = c.a / 255.0f;
    // Undoes the premultiplication: a channel of 64 under alpha 128 gives 0.5. Rounding can leave
    // a channel slightly above its alpha, hence the limit of 1.
    const auto straight = [a](std::uint8_t channel) { return std::min(1.0f, channel / 255.0f / a); };
    return ImVec4(straight(c.r), straight(c.g), straight(c.b), a);
}

void apply_theme(ThemeStyles& styles, bool dark) {
    set_visuals(dark ? styles.dark : styles.light, dark);
    set_sizes(styles.dark);
    set_sizes(styles.light);
    styles.dark_in_use = dark;
}

void apply_theme(bool dark) {
    // One pair per process: the window thread alone draws.
    static ThemeStyles styles = [] {
        // The toolkit's defaults fill the slots that `set_visuals` leaves out, so they must be in
        // place before the first theme is applied.
        ThemeStyles s;
        ImGui::StyleColorsDark(&s.dark);
        ImGui::StyleColorsLight(&s.light);
        return s;
    }();
    apply_theme(styles, dark);
    // The whole style is replaced, not merged. Call this outside any pushed style variable or
    // colour, since the later pop would write an earlier value into the new style.
    ImGui::GetStyle() = dark ? styles.dark : styles.light;
}

float animation_time() { return g_animation_time; }

void reset_context_state() {
    // Both this and its counterpart write to the current context, which must exist by then; the
    // setting does not carry over to another context.
    ImGui::GetIO().ConfigInputTextCursorBlink = false;
    g_animation_time = 0;
}

void restore_context_state() {
    ImGui::GetIO().ConfigInputTextCursorBlink = true;
    g_animation_time = kAnimationSeconds;
}

}  // namespace kalvor::window
