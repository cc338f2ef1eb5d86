/*
 * Draws the search box and, under it, either the hits for the typed text or a tree of topics and
 * capabilities. navigation_panel runs the box first, because the text and focus state it leaves
 * decide the hits, the key handling and which list follows. Choices are not carried out here but
 * queued on the frame's actions. The screen regions and rows are recorded along the way, and
 * app.search_selection links the key handling to the highlighted hit.
 */
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "app/catalog.hpp"
#include "app/window_core.hpp"
#include "app/text_routines.hpp"
#include "window/frame_parts.hpp"

namespace kalvor::window {

namespace {

// The input's state for one frame, captured in search_box and used by navigation_panel once the
// hits are known.
struct BoxState {
    bool active = false;
    bool deactivated = false;
    bool escape = false;  // Escape pressed while the box had the focus
};

// The frame and magnifier are painted by hand, and the input is laid over them with a transparent
// background and no border.
BoxState search_box(Frame& f) {
    const Palette& p = f.palette;
    app::App& app = f.app;
    ImVec2 pos = ImGui::GetCursorScreenPos();
    float w = ImGui::GetContentRegionAvail().x;
    float h = 34;
    ImDrawList* d = ImGui::GetWindowDrawList();
    d->AddRectFilled(pos, ImVec2(pos.x + w, pos.y + h), im(p.tile), 10);
    d->AddRect(pos, ImVec2(pos.x + w, pos.y + h), im(p.border), 10, 0, 1);
    ImVec2 c(pos.x + 10 + 8 - 1.5f, pos.y + h / 2 - 1.5f);
    d->AddCircle(c, 5, im(p.faint), 16, 1.6f);
    d->AddLine(ImVec2(c.x + 3.6f, c.y + 3.6f), ImVec2(c.x + 7, c.y + 7), im(p.faint), 1.8f);
    f.region("search_box", to_rect(pos, ImVec2(pos.x + w, pos.y + h)), clip_rect());

    ImGui::SetCursorScreenPos(ImVec2(pos.x + 10 + 16 + 6, pos.y + (h - ImGui::GetFontSize() - 12) / 2));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, 6));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);
    ImGui::SetNextItemWidth(w - 10 - 16 - 6 - 10);
    // A one-shot request. SetKeyboardFocusHere applies to the next widget, so nothing may be
    // submitted between it and the input.
    if (app.focus_search) {
        ImGui::SetKeyboardFocusHere();
        app.focus_search = false;
    }
    // Escape is taken before the box sees it: the toolkit's editor would put back the text it had
    // when it took the focus and give the focus up.
    const bool escape = ImGui::GetActiveID() == ImGui::GetID("##search") && take_key(key_index(ImGuiKey_Escape));
    // When this reports true the highlight returns to the first hit, since the old index belonged
    // to another list.
    if (box_following_outside_text("##search", app.search_text, BoxCursor::AtEnd, [&] {
            return ImGui::InputTextWithHint("##search", "Search this model   Ctrl+K", &app.search_text);
        }))
        app.search_selection = 0;
    // These queries refer to the last submitted item, so they must come before the Dummy below.
    BoxState state{ImGui::IsItemActive(), ImGui::IsItemDeactivated(), escape};
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    ImGui::SetCursorScreenPos(ImVec2(pos.x, pos.y + h));
    ImGui::Dummy(ImVec2(0, 0));
    return state;
}

// Hits are counted from 0 in the loop and in search_selection, but from 1 in region names and in
// Action::Choose.
void search_results(Frame& f, const std::vector<app::SearchHit>& hits, bool arrows) {
    const Palette& p = f.palette;
    app::App& app = f.app;
    if (hits.empty()) {
        label(Face::Regular, 15.5f, p.muted, "Nothing matches. Try fewer or shorter words.", -1);
        return;
    }
    std::optional<std::size_t> clicked;
    app::Rect clip = clip_rect();
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const app::SearchHit& hit = hits[i];
        float w = ImGui::GetContentRegionAvail().x;
        // The index makes each row's "hit" button a distinct widget.
        ImGui::PushID(static_cast<int>(i));
        ImVec2 pos = ImGui::GetCursorScreenPos();
        bool click = ImGui::InvisibleButton("hit", ImVec2(w, 46));
        bool hovered = ImGui::IsItemHovered();
        ImGui::PopID();
        ImVec2 end(pos.x + w, pos.y + 46);
        f.region("result:" + std::to_string(i + 1), to_rect(pos, end), clip);
        bool selected = i == app.search_selection;
        // Rows out of view skip only the painting; their button and region are still submitted,
        // which keeps the scroll height and the records complete.
        if (ImGui::IsRectVisible(pos, end)) {
            ImDrawList* d = ImGui::GetWindowDrawList();
            if (selected)
                d->AddRectFilled(pos, end, im(p.accent_soft), 8);
            else if (hovered)
                d->AddRectFilled(pos, end, im(p.hover), 8);
            paint_text_line(d, hit.name, selected ? p.accent : p.text, false, pos.x + 10, pos.y + 6, 14, w - 20);
            paint_text_line(d, hit.model_display + " \u00b7 " + hit.topic, p.faint, false, pos.x + 10, pos.y + 26, 12,
                            w - 20);
        }
        if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // Scrolling follows the highlight only in a frame with an arrow key, so it doesn't pull
        // back a list scrolled by the mouse.
        if (hits.size() > 1 && selected && arrows) ImGui::ScrollToRect(ImGui::GetCurrentWindow(), ImRect(pos, end));
        if (click) clicked = i + 1;
    }
    if (clicked) f.actions.push_back(Action::Choose{*clicked});
}

// Nothing is drawn if the catalog lacks the model, and a pending reveal is then left for a later
// frame.
void navigation_list(Frame& f) {
    const Palette& p = f.palette;
    app::App& app = f.app;
    const IndexModel* model = find_catalog_model("bayesian_statistics");
    if (!model) return;
    const app::CapabilityPage* page = app::capability_page(app.page);
    // Taken out and reset so that it acts for one frame. A moved-from optional still holds a
    // value, hence the explicit reset.
    auto reveal = std::move(app.reveal);
    app.reveal.reset();
    std::optional<Action> pending;
    app::Rect clip = clip_rect();
    auto visible = [&](const Response& r) { return !r.rect().intersect(clip).empty(); };

    std::string overview = "Overview \u00b7 " + std::to_string(model->capability_count()) + " capabilities";
    Response over = list_row("overview", p, overview, false, true);
    app.screen.rows.push_back({overview, model->id, app::NavRowKind::Overview, over.rect(), false, visible(over), {}});
    if (over.clicked) pending = Action::Open{model->id, std::nullopt};

    // Which topics are open is kept in ImGui's storage for this window under an id that includes
    // the topic name, so it lasts between frames. Topics start closed.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    for (const IndexTopic& topic : model->topics) {
        ImGui::PushID(topic.name.c_str());
        ImGuiID open_id = ImGui::GetID("open");
        // A reveal opens the topic that holds the capability, even if it had been closed.
        bool revealed = reveal && reveal->first == model->id &&
                        std::any_of(topic.caps.begin(), topic.caps.end(),
                                    [&](const CatalogCapability& c) { return c.id == reveal->second; });
        if (revealed) storage->SetBool(open_id, true);
        bool open = storage->GetBool(open_id, false);
        ImVec2 pos = ImGui::GetCursorScreenPos();
        float w = ImGui::GetContentRegionAvail().x;
        // The local flag changes with the stored one, so the capabilities appear or vanish in the
        // same frame as the click.
        if (ImGui::InvisibleButton("topic", ImVec2(w, 27))) {
            open = !open;
            storage->SetBool(open_id, open);
        }
        Response head{pos, ImVec2(pos.x + w, pos.y + 27), ImGui::IsItemHovered(), false};
        ImDrawList* d = ImGui::GetWindowDrawList();
        if (head.hovered) d->AddRectFilled(head.min, head.max, im(p.hover), 7);
        paint_text(d, Face::Regular, 11, ImVec2(pos.x + 4, pos.y + 7), p.faint, open ? "\u25bc" : "\u25b6");
        paint_text_line(d, topic.name, p.muted, false, pos.x + 20, pos.y + 5, 13.5f, w - 24);
        if (open) {
            ImGui::Indent(10);
            for (const CatalogCapability& cap : topic.caps) {
                bool selected = page && page->form.model == model->id && page->capability == cap.id;
                Response row = list_row(cap.id.c_str(), p, cap.name, selected, false);
                std::string path = model->id + "/" + cap.id;
                app.screen.rows.push_back(
                    {cap.name, path, app::NavRowKind::Capability, row.rect(), selected, visible(row), {}});
                // Centres the open page's row only in the frame that carries the reveal.
                if (selected && reveal) ImGui::SetScrollHereY(0.5f);
                if (row.clicked) pending = Action::Open{model->id, cap.id};
            }
            ImGui::Unindent(10);
        }
        // Recorded after the topic's capabilities although drawn above them, so app.screen.rows is
        // not in top-to-bottom order.
        app.screen.rows.push_back(
            {topic.name, std::nullopt, app::NavRowKind::Topic, head.rect(), false, visible(head), open});
        ImGui::PopID();
    }
    // One Open at most is queued per frame, after the loops have finished with the model and page.
    if (pending) f.actions.push_back(std::move(*pending));
}

}  // namespace

void navigation_panel(Frame& f, app::Rect area) {
    (void)area;
    app::App& app = f.app;
    BoxState box = search_box(f);
    bool focused = box.active;
    bool lost_focus = box.deactivated;
    auto hits = app::search_model(app.search_text, 60);
    bool arrows = false;
    if (focused) {
        if (take_key(key_index(ImGuiKey_DownArrow))) {
            arrows = true;
            // With no hits the test fails and the selection stays put; otherwise it stops at the
            // last hit.
            if (app.search_selection + 1 < hits.size()) ++app.search_selection;
        }
        if (take_key(key_index(ImGuiKey_UpArrow))) {
            arrows = true;
            if (app.search_selection > 0) --app.search_selection;
        }
    }
    if (box.escape) f.actions.push_back(Action::Search{""});
    // Enter makes a single-line input give up its focus, so the choice is tested on the frame of
    // deactivation. Checking the key as well tells Enter from a click elsewhere, and the range
    // check ignores Enter when there are no hits.
    if (lost_focus && (key_pressed(key_index(ImGuiKey_Enter)) || key_pressed(key_index(ImGuiKey_KeyPadEnter))) &&
        app.search_selection < hits.size())
        f.actions.push_back(Action::Choose{app.search_selection + 1});

    ImGui::Dummy(ImVec2(0, 8));
    apply_scroll_request(app, "navigation");
    ImGui::BeginChild("##navigation_list", ImVec2(0, 0), false);
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x - 4);
    // Text made only of spaces counts as no search and shows the tree.
    if (!app::trim_space(app.search_text).empty())
        search_results(f, hits, arrows);
    else
        navigation_list(f);
    ImGui::PopItemWidth();
    // Called before EndChild, while the list is still ImGui's current window.
    record_scroll(app, "navigation");
    ImGui::EndChild();
}

}  // namespace kalvor::window
