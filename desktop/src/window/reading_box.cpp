/*
 * Draws the two boxes that answer a typed question: one for a question that was read, with its
 * outcome and other readings, and one for a question that was refused, with its closest matches.
 * Both lay out their contents first, inside a group on the upper draw channel, and paint the frame
 * beneath afterwards, because the height is known only then. Clicks change nothing here: they
 * become actions, put on the frame's queue or on the one passed in. Clickable parts and the boxes
 * themselves are also registered as named regions of the frame. The caller must make sure that the
 * reading or the refusal exists, since both are dereferenced unchecked.
 */
#include "window/page_sections.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <optional>

#include "app/reading_text.hpp"
#include "app/text_routines.hpp"
#include "automation/screen_state.hpp"

namespace kalvor::window {

namespace {

constexpr float kCloseButtonHeight = 28;  // the least height of a frameless button

// The fill goes in before the stroke, so the one-pixel border stays visible on top of it.
void frame_box(ImVec2 a, ImVec2 b, Colour fill, Colour stroke, float radius) {
    ImDrawList* d = ImGui::GetWindowDrawList();
    d->AddRectFilled(a, b, im(fill), radius);
    d->AddRect(a, b, im(stroke), radius, 0, 1);
}

// An item of the wrapping row: on the current line when it fits, else on the next.
void row_item(float width, bool first) {
    if (first) return;
    // SameLine moves the cursor behind the last item, so the space measured next is what that line
    // still has; NewLine then gives the line up. The item itself must therefore follow straight
    // after this call.
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < width) ImGui::NewLine();
}

// Must agree with the width `tab_button` gives itself, or tabs wrap too early or run over the
// edge. With a frame padding of 12, a text 50 wide needs 74.
float tab_width(std::string_view text) {
    return text_size(Face::Regular, 13, text).x + 2 * ImGui::GetStyle().FramePadding.x;
}

// The question in italics, cut to one line.
void question_line(const Palette& p, std::string_view question, float width) {
    ImFont* font = font_for(FontFamily::MathItalic, 15.5f);
    const float size = 14.5f;
    auto measure = [&](std::string_view s) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
    };
    // The measured, registered and painted text is this cut one, so the item is no wider than what
    // is seen.
    const std::string shown = ellipsize_in(font, size, question, width);
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImVec2 sz(measure(shown), font->CalcTextSizeA(size, FLT_MAX, 0, "Ag").y);
    // The text is painted straight into the draw list, so the layout has to be told of it:
    // ItemSize advances the cursor and ItemAdd makes it the last item. The height comes from fixed
    // letters and so does not depend on the question.
    ImGui::ItemSize(sz);
    ImGui::ItemAdd(ImRect(pos, ImVec2(pos.x + sz.x, pos.y + sz.y)), 0);
    ImGui::GetWindowDrawList()->AddText(font, size, pos, im(p.muted), shown.data(), shown.data() + shown.size());
}

void outcome_row(const Palette& p, const app::CapabilityPage& page, const app::QuestionReading& r, bool own) {
    label(Face::Regular, 12.5f, p.faint, app::reading_lead_word(r, own));
    ImGui::SameLine();
    label(Face::Bold, 15.5f, p.accent, page.title);
    // The values read from the question belong to the reading's own page; on another page the
    // user's choice is named instead. Without values the row ends after the title.
    std::string values = own ? app::read_values_text(r.inputs) : std::string("(your choice)");
    if (values.empty()) return;
    row_item(text_size(Face::Regular, 12.5f, values).x, false);
    // After `row_item` this is either the rest of the line or a whole new one, and longer values
    // wrap inside it. The floor of 1 matters because `label` takes 0 as no wrapping and a negative
    // width as all the space available.
    label(Face::Regular, 12.5f, p.muted, values, std::max(ImGui::GetContentRegionAvail().x, 1.0f));
}

void other_readings_row(Frame& f, const std::vector<app::SearchHit>& others, const std::vector<std::string>& titles,
                        float room, ActionQueue& out) {
    const Palette& p = f.palette;
    label(Face::Regular, 12.5f, p.faint, "Other readings");
    app::Rect clip = clip_rect();
    // Either a tab for each reading or, when the estimated width does not fit the room, a single
    // button that opens them as a menu. Both send the same action for the same reading.
    if (app::other_readings_inline(room, app::other_readings_estimate(titles))) {
        for (std::size_t i = 0; i < others.size(); ++i) {
            row_item(tab_width(titles[i]), false);
            // Names and picks count from 1: the entry at index 0 is "reading:1" and sends number
            // 1.
            std::string id = "reading:" + std::to_string(i + 1);
            Response tab = tab_button(id.c_str(), p, titles[i], false);
            f.region(id, tab.rect(), clip);
            if (tab.clicked) out.push_back(Action::Reading{Pick::number(i + 1)});
        }
        return;
    }
    std::string menu = app::readings_menu_label(others.size());
    row_item(text_size(Face::Regular, 13, menu).x, false);
    Response button = frameless_button("readings_menu", Face::Regular, 13, p.accent, menu);
    f.region("readings_menu", button.rect(), clip);
    if (button.clicked) ImGui::OpenPopup("other_readings");
    // The constraint applies to the next window begun, so it has to stand directly before the
    // popup.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(520, FLT_MAX));
    if (ImGui::BeginPopup("other_readings")) {
        for (std::size_t i = 0; i < others.size(); ++i) {
            // A button's identity comes from its text, so two readings with equal titles would
            // clash without the index pushed here.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Button(titles[i].c_str())) {
                out.push_back(Action::Reading{Pick::number(i + 1)});
                ImGui::CloseCurrentPopup();
            }
            ImGui::PopID();
        }
        ImGui::EndPopup();
    }
}

}  // namespace

void not_read_notice(Frame& f) {
    const Palette& p = f.palette;
    app::App& app = f.app;
    app::QuestionRefusal refusal = *app.refusal;
    ImVec2 pos = ImGui::GetCursorScreenPos();
    float w = ImGui::GetContentRegionAvail().x;
    float inner = std::max(w - 32, 1.0f);
    ImDrawList* d = ImGui::GetWindowDrawList();
    // Channel 1 is painted over channel 0 after the merge, whatever the order of drawing. That
    // lets the frame wait until the contents have been measured; every split needs its merge
    // before the draw list is used normally again.
    d->ChannelsSplit(2);
    d->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(pos.x + 16, pos.y + 12));
    ImGui::BeginGroup();
    ImGui::PushItemWidth(inner);
    // An empty item of full width, so that the group spans the box even when its texts are short.
    ImGui::Dummy(ImVec2(inner, 0));
    bool close = false;
    std::optional<std::size_t> chosen;
    Response header = label(Face::Bold, 15, p.bad, app::kNotReadHeader);
    // The close button is taller than the header: centred on it, it does not push the next line down.
    ImGui::SameLine();
    // For a header from y 100 to 118 the centre is 109, so the 28 high button starts at 95.
    ImGui::SetCursorScreenPos(
        ImVec2(pos.x + 16 + inner - 20, (header.min.y + header.max.y) / 2 - kCloseButtonHeight / 2));
    if (frameless_button("close_not_read", Face::Regular, 14, p.muted, "\u2715").clicked) close = true;
    hover_text("Close");
    ImGui::SetCursorScreenPos(ImVec2(header.min.x, header.max.y + ImGui::GetStyle().ItemSpacing.y));
    question_line(p, app.last_question, inner);
    label(Face::Regular, 15.5f, p.text, refusal.message, inner);
    if (!refusal.closest.empty()) {
        ImGui::Dummy(ImVec2(0, std::max(2 - ImGui::GetStyle().ItemSpacing.y, 0.0f)));
        label(Face::Regular, 12.5f, p.muted, app::kClosestLabel);
        const app::CapabilityPage* page = app::capability_page(app.page);
        app::Rect clip = clip_rect();
        for (std::size_t i = 0; i < refusal.closest.size(); ++i) {
            const app::SearchHit& hit = refusal.closest[i];
            row_item(tab_width(hit.name), false);
            // The match whose page is open already is shown as selected; both the model and the
            // capability must agree.
            bool open = page && page->form.model == hit.model_id && page->capability == hit.key;
            std::string id = "closest:" + std::to_string(i + 1);
            Response tab = tab_button(id.c_str(), p, hit.name, open);
            f.region(id, tab.rect(), clip);
            if (tab.clicked) chosen = i + 1;
        }
        label(Face::Regular, 12, p.faint, app::kClosestFootnote, inner);
    }
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    // The last item is now the whole group, so its bottom plus the 12 used at the top gives the
    // box's lower edge.
    ImVec2 end(pos.x + w, ImGui::GetItemRectMax().y + 12);
    d->ChannelsSetCurrent(0);
    frame_box(pos, end, p.bad_soft, scaled(p.bad, 35), 12);
    d->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(pos.x, end.y));
    // Moving the cursor alone does not extend the window's content; an item placed there does,
    // even an empty one.
    ImGui::Dummy(ImVec2(0, 0));
    f.region("not_read", to_rect(pos, end), clip_rect());
    ImGui::Dummy(ImVec2(0, 10 - ImGui::GetStyle().ItemSpacing.y));
    if (close) f.actions.push_back(Action::CloseReading{});
    if (chosen) f.actions.push_back(Action::Reading{Pick::number(*chosen)});
}

// `own` decides whether the read values or "(your choice)" are shown, and the reading's message
// can appear only when it is true.
void reading_box(Frame& f, const app::CapabilityPage& page, bool own, ActionQueue& out) {
    const Palette& p = f.palette;
    const app::QuestionReading& r = *f.app.reading;
    ImVec2 pos = ImGui::GetCursorScreenPos();
    float w = ImGui::GetContentRegionAvail().x;
    float inner = std::max(w - 32, 1.0f);
    ImDrawList* d = ImGui::GetWindowDrawList();
    d->ChannelsSplit(2);
    d->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(pos.x + 16, pos.y + 8));
    ImGui::BeginGroup();
    // Tighter lines inside this box. The pop comes before the final gap is computed, which
    // therefore uses the normal spacing again.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 4));
    ImGui::Dummy(ImVec2(inner, 0));
    float left = ImGui::GetCursorScreenPos().x;
    label(Face::Regular, 12.5f, p.faint, "Your question");
    ImGui::SameLine();
    // What "Your question" and the spacing leave of the line. With an inner width of 600 and 98
    // used, 502 remain, and the question gets 468 so that the close button has its place.
    float rest = inner - (ImGui::GetCursorScreenPos().x - left);
    label_line(Face::Regular, 14, p.text, f.app.last_question, std::max(rest - 34, 40.0f));
    // The line may have been cut, so the tooltip carries the whole question.
    hover_text(f.app.last_question);
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(left + inner - 20, ImGui::GetCursorScreenPos().y));
    if (frameless_button("close_reading", Face::Regular, 14, p.muted, "\u2715").clicked)
        out.push_back(Action::CloseReading{});
    hover_text("Close");
    outcome_row(p, page, r, own);
    // The message is left out when the page already shows it: that is, when its result is unsolved
    // and has the same text apart from outer blanks. With no result, a solved one or a different
    // text it is shown.
    bool show_message =
        !r.message.empty() && own && !r.answered &&
        (!page.result || page.result->solved || app::trim_space(page.result->message) != app::trim_space(r.message));
    if (show_message) label(Face::Regular, 15.5f, p.bad, r.message, inner);
    std::vector<app::SearchHit> others = list_other_readings(r, page.form.model, page.capability);
    if (!others.empty()) {
        // `titles` runs parallel to `others`: the same index must mean the same reading, since the
        // row takes its text from one and its count from the other.
        std::vector<std::string> titles;
        for (const app::SearchHit& h : others) titles.push_back(app::other_reading_title(h, page.form.model));
        float room = inner - 120;
        other_readings_row(f, others, titles, room, out);
    }
    ImGui::PopStyleVar();
    ImGui::EndGroup();
    ImVec2 end(pos.x + w, ImGui::GetItemRectMax().y + 8);
    d->ChannelsSetCurrent(0);
    frame_box(pos, end, p.card, p.border, 12);
    d->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(pos.x, end.y));
    ImGui::Dummy(ImVec2(0, 0));
    f.region("reading", to_rect(pos, end), clip_rect());
    ImGui::Dummy(ImVec2(0, 10 - ImGui::GetStyle().ItemSpacing.y));
}

}  // namespace kalvor::window
