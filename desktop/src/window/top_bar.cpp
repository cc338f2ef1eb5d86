/*
 * Draws the window's top bar in one pass from left to right: navigation button, home button, model
 * name, breadcrumb, and at the right end the theme switch and About. Clicks are queued as actions
 * on the frame, so the state read here stays the same for the whole pass. The buttons are also
 * registered as regions under their own names.
 */
#include "app/catalog.hpp"
#include "window/frame_parts.hpp"

namespace kalvor::window {

void top_bar(Frame& f, bool navigation_shown) {
    const Palette& p = f.palette;
    app::App& app = f.app;
    float h = ImGui::GetWindowHeight();
    // SameLine puts the cursor back at the previous item's height, so this has to be called after
    // it and before each item. In a bar 56 high an item of 28 starts at 14.
    auto centre = [&](float item_h) { ImGui::SetCursorPosY((h - item_h) * 0.5f); };

    centre(28);
    Response nav = frameless_button("nav_button", Face::Regular, 16, p.muted, "\u2630");
    // Refers to the item drawn last, so it must follow its button directly.
    hover_text(navigation_shown ? "Hide the navigation" : "Show the navigation");
    f.region("nav_button", nav.rect());
    if (nav.clicked) f.actions.push_back(Action::Nav{navigation_shown ? NavMode::Hide : NavMode::Show});

    ImGui::SameLine();
    centre(28);
    Response home = frameless_button("home_button", Face::Bold, 18, p.accent, "KALVOR");
    hover_text("Home");
    if (home.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    f.region("home_button", home.rect());
    if (home.clicked) f.actions.push_back(Action::Home{});

    // A model that is not in the catalogue just leaves its name out; the rest of the bar moves up
    // beside the home button.
    if (const IndexModel* m = find_catalog_model("bayesian_statistics")) {
        ImGui::SameLine();
        centre(text_size(Face::Regular, 15, m->display).y);
        label(Face::Regular, 15, p.text, m->display);
    }
    ImGui::SameLine(0, 14);

    // The breadcrumb.
    float avail = ImGui::GetContentRegionAvail().x;
    // Keeps 210 free for the buttons at the right: of 700 available the breadcrumb gets 490, and
    // never less than 60.
    float crumb_w = std::max(avail - 210, 60.0f);
    centre(40);
    ImVec2 crumb = ImGui::GetCursorScreenPos();
    // The space is reserved whether or not a page is open, since the breadcrumb itself is painted
    // without layout items.
    ImGui::Dummy(ImVec2(crumb_w, 40));
    if (const app::CapabilityPage* page = app::capability_page(app.page)) {
        ImDrawList* d = ImGui::GetWindowDrawList();
        d->PushClipRect(crumb, ImVec2(crumb.x + crumb_w, crumb.y + 40), true);
        float slash_w = text_size(Face::Regular, 15.5f, "/").x;
        paint_text(d, Face::Regular, 15.5f, ImVec2(crumb.x, crumb.y + 11), p.faint, "/");
        paint_text_line(d, page->title, p.text, false, crumb.x + slash_w + 8, crumb.y + 12, 14, crumb_w - slash_w - 8);
        d->PopClipRect();
    }

    // Right end: About, then the theme switch to its left.
    std::string_view theme_label = app.dark ? "\u2600  Light" : "\u263e  Dark";
    // The buttons are placed from the right, so their widths are needed before they are drawn and
    // must match what `outline_button` computes.
    float about_w = text_size(Face::Regular, 13, "About").x + 2 * ImGui::GetStyle().FramePadding.x;
    float theme_w = text_size(Face::Regular, 13, theme_label).x + 2 * ImGui::GetStyle().FramePadding.x;
    float right = ImGui::GetWindowContentRegionMax().x;
    float gap = ImGui::GetStyle().ItemSpacing.x;
    // With the right edge at 1000, About 60 wide, the switch 80 and a gap of 8, the switch starts
    // at 852 and About at 940.
    ImGui::SameLine(right - about_w - gap - theme_w);
    centre(28);
    Response theme = outline_button("theme_button", theme_label, p.border, p.muted);
    hover_text("Switch the theme");
    f.region("theme_button", theme.rect());
    if (theme.clicked) f.actions.push_back(Action::Theme{app.dark ? ThemeMode::Light : ThemeMode::Dark});
    ImGui::SameLine(right - about_w);
    centre(28);
    Response about = outline_button("about_button", "About", p.border, p.muted);
    f.region("about_button", about.rect());
    if (about.clicked) f.actions.push_back(Action::About{});
}

}  // namespace kalvor::window
