/*
 * Draws the box where a question is typed, with its button and status line, and handles the box's
 * keys. ask_box_keys runs before ask_bar in a frame: it recognizes the box by the id the previous
 * drawing stored, and changes the text in the app, which the drawing then takes over.
 * ask_bar_height gives the space to reserve and must add up the same parts as ask_bar draws.
 * Asking is only reported, through the return value of the one and the `ask` reference of the
 * other.
 */
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "app/app_ops.hpp"
#include "app/layout.hpp"
#include "app/text_routines.hpp"
#include "window/frame_parts.hpp"

namespace kalvor::window {

namespace {

constexpr const char* kAskBox = "##ask_box";
constexpr float kBoxFont = 15.5f;

// The box's id as the last frame drew it; the keys are handled before the box is drawn again.
ImGuiID g_ask_box_id = 0;
ImGuiID ask_box_id() { return g_ask_box_id; }

bool ask_box_focused() {
    ImGuiID id = ask_box_id();
    // The id is 0 until the box has been drawn once, and ImGui's active id is also 0 when nothing
    // is active; without the first test the two would match.
    return id != 0 && ImGui::GetActiveID() == id;
}

}  // namespace

bool ask_box_keys(Frame& f) {
    app::App& app = f.app;
    if (!ask_box_focused()) return false;
    ImGuiIO& io = ImGui::GetIO();
    bool ask = false;
    // Shift+Enter is left to the editor, which makes it a new line. take_key comes last in each
    // condition, so it is not reached while the other conditions fail.
    if (!io.KeyShift && !io.KeyCtrl && !io.KeySuper &&
        (take_key(key_index(ImGuiKey_Enter)) || take_key(key_index(ImGuiKey_KeyPadEnter))))
        ask = true;
    bool browsing = app.history_position.has_value();
    // With a line break in the text, the up arrow has to move the cursor between lines, so the
    // history is kept out of it.
    bool no_break = app.ask_text.find('\n') == std::string::npos;
    if (!io.KeyCtrl && !io.KeySuper && no_break && !app.question_history.empty() &&
        (app.ask_text.empty() || browsing) && take_key(key_index(ImGuiKey_UpArrow))) {
        // Up starts at the newest question and stops at the oldest: with three questions it gives
        // 2, 1, 0 and then 0 again.
        std::size_t i =
            browsing ? (*app.history_position > 0 ? *app.history_position - 1 : 0) : app.question_history.size() - 1;
        app.history_position = i;
        app.ask_text = app.question_history[i];
    }
    if (app.history_position && !io.KeyCtrl && !io.KeySuper && take_key(key_index(ImGuiKey_DownArrow))) {
        // Down past the newest question leaves the history and empties the box: from index 2 of
        // three, next is 3, which is out of range.
        std::size_t next = *app.history_position + 1;
        if (next < app.question_history.size()) {
            app.history_position = next;
            app.ask_text = app.question_history[next];
        } else {
            app.history_position.reset();
            app.ask_text.clear();
        }
    }
    // The box, drawn next, takes the new text into its own copy and keeps the focus.
    return ask;
}

// The sum is 8 above the card, the card, 4 + 20 for the status line when it shows, and 10 below. A
// changed size in ask_bar has to be changed here too.
float ask_bar_height(const Frame& f, bool compact) {
    float line = text_size(Face::Regular, kBoxFont, "Ag").y;
    float box = (compact ? 1 : 2) * line + 8 + 4;
    float card = std::max(box, 42.0f) + 20;
    bool status = !compact || f.app.reading_in_progress;
    return 8 + card + (status ? 4 + 20 : 0) + 10;
}

void ask_bar(Frame& f, app::Rect area, bool compact, bool& ask) {
    (void)area;
    const Palette& p = f.palette;
    app::App& app = f.app;
    bool focused = ask_box_focused();
    float avail = ImGui::GetContentRegionAvail().x;
    // The card grows to 1040 at most and is centred: 1240 available gives a margin of 100 on each
    // side.
    float W = std::min(avail, 1040.0f);
    float M = std::max((avail - W) / 2, 0.0f);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + M);
    ImVec2 card_min = ImGui::GetCursorScreenPos();
    float line = text_size(Face::Regular, kBoxFont, "Ag").y;
    float box_h = (compact ? 1 : 2) * line + 8;
    float inner_h = std::max(box_h + 4, 42.0f);
    ImVec2 card_max(card_min.x + W, card_min.y + inner_h + 20);
    ImDrawList* d = ImGui::GetWindowDrawList();
    d->AddRectFilled(ImVec2(card_min.x, card_min.y + 4), ImVec2(card_max.x, card_max.y + 4),
                     IM_COL32(0, 0, 0, p.dark ? 45 : 9), 16);
    d->AddRectFilled(card_min, card_max, im(p.card), 16);
    if (focused)
        d->AddRect(card_min, card_max, im(scaled(p.accent, 80)), 16, 0, 1.5f);
    else
        d->AddRect(card_min, card_max, im(p.border), 16, 0, 1);

    // Room for the text: the card less 16 on the left, 10 on the right, the 96 wide button and a
    // gap of 12. A card of 1040 leaves 906.
    float E = W - 16 - 10 - 96 - 12;
    std::string hint = app::ask_hint(app::example_question(app), compact, E);
    ImGui::SetCursorScreenPos(ImVec2(card_min.x + 16, card_min.y + 10 + (inner_h - box_h) / 2));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 4));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild("ask_scroll", ImVec2(E, std::min(box_h, 132.0f)), false, ImGuiWindowFlags_NoScrollbar);
    ImGui::PushFont(font_for(Face::Regular, kBoxFont));
    // The focus call acts on the next item, so it must come before the editor; clearing the flag
    // makes it happen once.
    if (app.focus_ask) {
        ImGui::SetKeyboardFocusHere();
        app.focus_ask = false;
    }
    // Taken inside the child window, because ImGui builds an id from the window it is asked in.
    // Asked outside, it would not match the editor's own id.
    g_ask_box_id = ImGui::GetID(kAskBox);
    ImVec2 box_pos = ImGui::GetCursorScreenPos();
    // A question taken from the history, or the box emptied by asking, is there to be edited
    // further: the cursor goes to its end.
    if (box_following_outside_text(kAskBox, app.ask_text, BoxCursor::AtEnd, [&] {
            // The editor does not wrap: it scrolls sideways after the cursor, so that what is
            // typed at the end of a long question stays in view.
            return ImGui::InputTextMultiline(kAskBox, &app.ask_text, ImVec2(E, box_h));
        }))
        app.history_position.reset();
    // ImGui's multi-line editor has no hint of its own, so the hint is painted over the empty box,
    // 4 down to match the frame padding.
    if (app.ask_text.empty())
        paint_text(ImGui::GetWindowDrawList(), Face::Regular, kBoxFont, ImVec2(box_pos.x, box_pos.y + 4), p.faint, hint,
                   compact ? 0 : E);
    ImGui::PopFont();
    ImGui::EndChild();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);

    ImGui::SetCursorScreenPos(ImVec2(card_max.x - 10 - 96, card_min.y + 10 + (inner_h - 42) / 2));
    bool has_text = !app::trim_space(app.ask_text).empty();
    Response button = primary_button("ask_button", p, app.reading_in_progress ? "Reading" : "Ask", has_text, 96, 42);
    hover_text("Enter");
    // `ask` is only set here and not cleared, so a request already in it is kept.
    if (button.clicked) ask = true;
    f.region("ask_button", button.rect());
    f.region("ask_box", to_rect(card_min, card_max));

    ImGui::SetCursorScreenPos(ImVec2(card_min.x, card_max.y + 4));
    // The same condition as in ask_bar_height. The repaint request below keeps the spinner turning
    // while no input arrives.
    if (!compact || app.reading_in_progress) {
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + 6);
        if (app.reading_in_progress) {
            spinner(p.muted);
            ImGui::SameLine();
            label(Face::Regular, 12, p.muted, "Reading the question");
            f.shell.request_repaint();
        } else {
            label(Face::Regular, 12, p.faint,
                  "Enter to ask  \u00b7  Shift+Enter for a new line  \u00b7  \u2191 \u2193 earlier questions  \u00b7  "
                  "Ctrl+K search");
        }
    }
}

}  // namespace kalvor::window
