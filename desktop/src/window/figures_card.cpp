// The figures card of the capability page and the enlarged-figure window: each shown picture is
// asked of the figure thread at the width it takes on screen and in the current theme.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/figure_pictures.hpp"
#include "app/figures_layout.hpp"
#include "window/frame_parts.hpp"

namespace kalvor::window {

namespace {

// Small figures on the card and one large figure in a window over the page are drawn from the same
// entries. figures_card lets arrange_figures choose between a grid and tabs, and both end in
// figure_tile, which requests the picture and paints whatever texture the entry holds.
// enlarged_window does the same with the large picture and falls back on the small one. Clicks and
// keys do not alter the page here: they are queued in `f.actions`. What is written directly is the
// picture slots through want_picture, the one-at-a-time flag, and the reset of an enlarged index
// that no longer fits.
void box(ImDrawList* d, ImVec2 a, ImVec2 b, Colour fill, Colour stroke, float radius) {
    d->AddRectFilled(a, b, im(fill), radius);
    d->AddRect(a, b, im(stroke), radius, 0, 1);
}

void busy_spinner(const Palette& p, app::Shell& shell) {
    ImVec2 c = ImGui::GetCursorScreenPos();
    float t = static_cast<float>(ImGui::GetTime());
    ImDrawList* d = ImGui::GetWindowDrawList();
    // The arc spans 4.2 radians, about two thirds of a circle, and turns 6 radians a second, so a
    // turn takes about 1.05 seconds.
    d->PathArcTo(ImVec2(c.x + 9, c.y + 9), 7, t * 6, t * 6 + 4.2f, 16);
    d->PathStroke(im(p.muted), 0, 2);
    ImGui::Dummy(ImVec2(18, 18));
    // The angle comes from the clock, so another frame has to be requested for the spinner to keep
    // moving.
    shell.request_repaint();
}

// Called on each draw of a figure, so a new size, pixel density, theme or computation reaches
// want_picture with the next frame. The small and large pictures have separate slots, which lets
// the enlarged window show the small one while it has no large one.
void ask_for_picture(Frame& f, app::FigureEntry& fig, std::size_t index, bool enlarged, float shown_width) {
    app::App& app = f.app;
    app::PictureWish wish;
    wish.width = app::wanted_picture_width(shown_width, f.shell.pixels_per_point());
    wish.dark = app.dark;
    wish.generation = app.compute_generation;
    wish.index = index;
    wish.enlarged = enlarged;
    wish.natural_width = fig.width;
    app::want_picture(enlarged ? fig.large : fig.small, fig.figure.svg, wish, app.jobs, f.shell.repainter());
}

void not_drawn_text(ImDrawList* d, const Palette& p, const app::Rect& r) {
    // Half of the edges' sum less the text's width centres it: edges 100 and 300 with a text 80
    // wide give (400 - 80) / 2 = 160.
    ImVec2 t = text_size(Face::Regular, 13, app::kFigureNotDrawn);
    paint_text(d, Face::Regular, 13, ImVec2((r.left + r.right - t.x) / 2, (r.top + r.bottom - t.y) / 2), p.bad,
               app::kFigureNotDrawn);
}

void figure_tile(Frame& f, app::CapabilityPage& page, std::size_t i, const app::Rect& tile, bool titled,
                 const app::Rect& visible) {
    const Palette& p = f.palette;
    app::FigureEntry& fig = page.figures[i];
    ImDrawList* d = ImGui::GetWindowDrawList();
    // In the tab layout the chip already carries the title, so the tile is drawn untitled.
    if (titled)
        paint_text_line(d, fig.figure.title, p.muted, true, tile.left + 2, tile.top + 2, 13.5f, tile.width() - 4);
    app::Rect pic = app::tile_picture(tile, titled, fig.width, fig.height);
    ImGui::SetCursorScreenPos(ImVec2(pic.left, pic.top));
    // The generation is part of the ID, so a press begun on one computation's figure does not
    // carry over to the next one's. The remainder keeps the number within int, and the index tells
    // apart buttons that share the label "picture".
    ImGui::PushID(static_cast<int>(f.app.compute_generation % 1000003));
    ImGui::PushID(static_cast<int>(i));
    // The button paints nothing, so it can come first and give the hover state that the border
    // below needs. ImGui does not accept a zero size, hence the minimum of 1.
    bool clicked = ImGui::InvisibleButton("picture", ImVec2(std::max(pic.width(), 1.0f), std::max(pic.height(), 1.0f)));
    bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    ImGui::PopID();
    f.region("figure:" + std::to_string(i + 1), pic, visible);
    // The frame spans the tile's whole width while the picture keeps to `pic`; it is painted first
    // so that the picture lies on top.
    box(d, ImVec2(tile.left, pic.top), ImVec2(tile.right, pic.bottom), p.tile,
        hovered ? scaled(p.accent, 60) : p.border, 10);
    ask_for_picture(f, fig, i, false, pic.width());
    if (fig.small.texture)
        d->AddImage(reinterpret_cast<ImTextureID>(fig.small.texture), ImVec2(pic.left, pic.top),
                    ImVec2(pic.right, pic.bottom));
    else
        not_drawn_text(d, p, pic);
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        if (!fig.figure.caption.empty()) hover_text(fig.figure.caption);
    }
    // Region names and picks count from 1, while `i` counts from 0.
    if (clicked) f.actions.push_back(Action::Enlarge{Pick::number(i + 1)});
}

void figure_tabs(Frame& f, app::CapabilityPage& page, const app::Rect& area, const app::Rect& visible) {
    const Palette& p = f.palette;
    const std::size_t n = page.figures.size();
    // A selection beyond the last figure shows the last: index 5 of 3 figures becomes 2. `n` must
    // not be 0, or n - 1 would wrap around; figures_card calls this only when there are figures.
    const std::size_t shown = std::min(page.selected_figure, n - 1);
    ImGui::SetCursorScreenPos(ImVec2(area.left, area.top));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 6));
    for (std::size_t i = 0; i < n; ++i) {
        std::string label = app::figure_tab_label(page.figures[i].figure.title);
        if (i > 0) {
            // SameLine comes first because it yields the x at which the chip would start; NewLine
            // then undoes it if the text plus 16 points would pass the right edge.
            ImGui::SameLine();
            // The row goes on below rather than past the card's edge.
            if (ImGui::GetCursorScreenPos().x + text_size(Face::Regular, 13, label).x + 16 > area.right)
                ImGui::NewLine();
        }
        std::string id = "figure_tab:" + std::to_string(i + 1);
        Response chip = chip_button(id.c_str(), p, label, i == shown);
        f.region(id, chip.rect(), visible);
        if (chip.clicked) f.actions.push_back(Action::ShowFigure{Pick::number(i + 1)});
    }
    ImGui::PopStyleVar();
    // Chips flow downwards, so the bottom of the last one is the bottom of the tab rows, however
    // many there are.
    float top = ImGui::GetItemRectMax().y + app::kFigureTabGap;
    // If the rows use up the area, the tile gets height 0 rather than a negative one.
    figure_tile(f, page, shown, {area.left, top, area.right, std::max(area.bottom, top)}, false, visible);
}

}  // namespace

void figures_card(Frame& f, app::CapabilityPage& page, const app::Rect& r) {
    if (r.empty()) return;
    const Palette& p = f.palette;
    f.region("figures", r, clip_rect());
    ImDrawList* outer = ImGui::GetWindowDrawList();
    box(outer, ImVec2(r.left, r.top), ImVec2(r.right, r.bottom), p.card, p.border, 14);
    ImGui::SetCursorScreenPos(ImVec2(r.left + 18, r.top + 14));
    // The card's margins are set by hand: 18 at each side and 14 above and below, which is why the
    // child is 36 narrower and 28 lower than the card. Window padding would add to them.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    ImGui::BeginChild("figures", ImVec2(std::max(r.width() - 36, 1.0f), std::max(r.height() - 28, 1.0f)), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    const std::size_t n = page.figures.size();
    label(Face::Bold, 15, p.text, "Figures");
    if (n > 0) {
        ImGui::SameLine();
        label(Face::Regular, 12.5f, p.faint, std::to_string(n));
        const std::string_view hint = "click a figure to enlarge";
        const float hint_w = text_size(Face::Regular, 12, hint).x;
        // Aligns the hint to the right edge, but never left of the cursor, so on a narrow card it
        // does not run over the count.
        ImGui::SameLine(std::max(ImGui::GetWindowContentRegionMax().x - hint_w, ImGui::GetCursorPosX()));
        label(Face::Regular, 12, p.faint, hint);
    }
    ImGui::Dummy(ImVec2(0, 4));
    bool tabs = false;
    if (n == 0) {
        if (page.computing) {
            busy_spinner(p, f.shell);
            ImGui::SameLine();
        }
        label(Face::Regular, 14, p.faint, app::figures_message(page));
    } else {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const ImVec2 room = ImGui::GetContentRegionAvail();
        const app::Rect area{at.x, at.y, at.x + std::max(room.x, 1.0f), at.y + std::max(room.y, 1.0f)};
        const app::Rect visible = clip_rect();
        // The arrangement goes by the first figure's height over width; a figure 400 wide and 300
        // high gives 0.75.
        const app::FiguresArrangement a = app::arrange_figures(
            n, area.width(), area.height(), page.figures.front().height / page.figures.front().width);
        tabs = a.tabs;
        if (tabs) {
            figure_tabs(f, page, area, visible);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                figure_tile(f, page, i, app::grid_tile(area, i, a.columns, n), true, visible);
        }
        // The tiles place the cursor themselves, so it is put back and the whole area claimed as
        // one item.
        ImGui::SetCursorScreenPos(at);
        ImGui::Dummy(ImVec2(area.width(), area.height()));
    }
    // Set on each draw that gets past the empty check, and false when there are no figures.
    f.app.screen.figures_one_at_a_time = tabs;
    // EndChild has to follow BeginChild whatever that returned; the colour and padding pushed
    // before it are popped after.
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

// The caller must make sure `app.enlarged_figure` holds a value, since it is dereferenced without
// a test. One action at most is queued per frame: a button click replaces an arrow key, and
// closing by backdrop or Escape counts only if nothing else was chosen.
void enlarged_window(Frame& f) {
    app::App& app = f.app;
    app::CapabilityPage* page = app::capability_page(app.page);
    // The page may have changed since the figure was opened. Leaving here, before anything is
    // pushed or begun, keeps ImGui's stacks balanced.
    if (!page || *app.enlarged_figure >= page->figures.size()) {
        app.enlarged_figure.reset();
        return;
    }
    std::optional<Action> chosen;
    if (take_key(key_index(ImGuiKey_RightArrow))) chosen = Action::NextFigure{};
    if (take_key(key_index(ImGuiKey_LeftArrow))) chosen = Action::PreviousFigure{};
    const Palette& p = f.palette;
    const std::size_t index = *app.enlarged_figure;
    const std::size_t n = page->figures.size();
    app::FigureEntry& fig = page->figures[index];
    const float z = app::enlarged_zoom(f.screen.width(), f.screen.height(), fig.width, fig.height);
    const ImVec2 shown(z * fig.width, z * fig.height);

    bool backdrop =
        modal_backdrop("##enlarged_backdrop", f.screen, Colour{0, 0, 0, static_cast<std::uint8_t>(p.dark ? 190 : 120)});
    // The pivot of one half centres the window at whatever size it takes from its content.
    ImGui::SetNextWindowPos(ImVec2(f.screen.left + f.screen.width() / 2, f.screen.top + f.screen.height() / 2),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Focus is taken on each frame, which keeps the window in front of the backdrop drawn just
    // before.
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(20, 20));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 16);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, im(p.card));
    ImGui::PushStyleColor(ImGuiCol_Border, im(p.border));
    ImGui::Begin("##enlarged", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_AlwaysAutoResize);

    // Navigation row, laid out from the right: Close, then Next, Previous and the position.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    auto button_width = [&](std::string_view text) {
        return text_size(Face::Regular, 13, text).x + 2 * ImGui::GetStyle().FramePadding.x;
    };
    const std::string position = std::to_string(index + 1) + " of " + std::to_string(n);
    float right_w = button_width("Close");
    // Position, Previous, Next and Close are four items with three gaps between them; a single
    // figure has Close alone.
    if (n > 1)
        right_w += 3 * spacing + button_width("Next \u203a") + button_width("\u2039 Previous") +
                   text_size(Face::Regular, 12.5f, position).x;
    // The row is as wide as the picture, or wider if the title would get less than 80 points. With
    // a picture of 250 and `right_w` 200 the row is 292, which leaves 292 - 200 - 12 = 80 for the
    // title.
    const float row_w = std::max(shown.x, right_w + 12 + 80);
    const float x0 = ImGui::GetCursorPosX();
    label_line(Face::Bold, 17, p.text, fig.figure.title, row_w - right_w - 12);
    ImGui::SameLine(x0 + row_w - right_w);
    auto nav_button = [&](const char* id, std::string_view text, Action action) {
        Response r = outline_button(id, text, p.border, p.muted);
        f.region(id, r.rect());
        if (r.clicked) chosen = std::move(action);
        // Each button leaves the cursor on the row for the next one; the NewLine after Close ends
        // the row.
        ImGui::SameLine();
    };
    if (n > 1) {
        const float y = ImGui::GetCursorPosY();
        // Centres the smaller text in a row 28 high. The saved `y` is restored afterwards, or the
        // buttons would start at the lowered position.
        ImGui::SetCursorPosY(y + (28 - text_size(Face::Regular, 12.5f, position).y) / 2);
        label(Face::Regular, 12.5f, p.faint, position);
        ImGui::SameLine();
        ImGui::SetCursorPosY(y);
        nav_button("previous_button", "\u2039 Previous", Action::PreviousFigure{});
        nav_button("next_button", "Next \u203a", Action::NextFigure{});
    }
    nav_button("close_button", "Close", Action::Close{});
    ImGui::NewLine();
    ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));

    ask_for_picture(f, fig, index, true, shown.x);
    // Until there is a large texture, the small one is stretched to the same size, so the layout
    // does not jump when it is replaced.
    const app::TextureId texture = fig.large.texture ? fig.large.texture : fig.small.texture;
    if (texture) {
        ImGui::Image(reinterpret_cast<ImTextureID>(texture), shown);
        f.region("enlarged_figure", item_rect());
    } else {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // Claims the picture's full size even without a texture, so the window keeps its
        // dimensions.
        ImGui::Dummy(shown);
        not_drawn_text(ImGui::GetWindowDrawList(), p, to_rect(at, ImVec2(at.x + shown.x, at.y + shown.y)));
    }
    if (!fig.figure.caption.empty()) {
        ImGui::Dummy(ImVec2(0, 4 - ImGui::GetStyle().ItemSpacing.y));
        // The window grows with its caption: a long one is cut where the window would leave the
        // screen (20 points of the window's margin and 20 of the screen's below it).
        const float room = f.screen.height() - 40 - ImGui::GetCursorPosY() - 20;
        const float line = text_size(Face::Regular, 13, "Ag").y;
        // At least one line's height is allowed, even when the room is smaller or negative.
        label(Face::Regular, 13, p.muted,
              cut_to_height(Face::Regular, 13, fig.figure.caption, row_w, std::max(room, line)), row_w);
    }
    f.region("enlarged", to_rect(ImGui::GetWindowPos(), ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowWidth(),
                                                               ImGui::GetWindowPos().y + ImGui::GetWindowHeight())));
    // While a popup is open, take_key is not called at all, so Escape is left for the popup.
    bool escape = !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) && take_key(key_index(ImGuiKey_Escape));
    ImGui::End();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(2);
    if (!chosen && (backdrop || escape)) chosen = Action::Close{};
    if (chosen) f.actions.push_back(std::move(*chosen));
}

}  // namespace kalvor::window
