#include "window/widgets.hpp"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

#include "app/text_routines.hpp"
#include "window/theme.hpp"

namespace kalvor::window {

ImU32 im(Colour c) { return IM_COL32(c.r, c.g, c.b, c.a); }
ImVec4 im4(Colour c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

app::Rect clip_rect() {
    ImDrawList* d = ImGui::GetWindowDrawList();
    ImVec2 a = d->GetClipRectMin(), b = d->GetClipRectMax();
    return to_rect(a, b);
}

namespace {

// Wrapped text with its breaks placed between words; the toolkit would also break after a point
// or comma, splitting numbers. The toolkit still breaks a word longer than the width.
std::string words_wrapped(ImFont* f, float size, std::string_view text, float wrap_width) {
    return app::wrap_between_words(text, wrap_width - 1, [&](std::string_view line) {
        return f->CalcTextSizeA(size, FLT_MAX, 0, line.data(), line.data() + line.size()).x;
    });
}

}  // namespace

ImVec2 text_size(Face face, float size, std::string_view text, float wrap_width) {
    ImFont* f = font_for(face, size);
    if (wrap_width > 0) {
        std::string wrapped = words_wrapped(f, size, text, wrap_width);
        return f->CalcTextSizeA(size, FLT_MAX, wrap_width, wrapped.data(), wrapped.data() + wrapped.size());
    }
    return f->CalcTextSizeA(size, FLT_MAX, wrap_width, text.data(), text.data() + text.size());
}

std::string ellipsize_in(ImFont* f, float size, std::string_view text, float max_width) {
    const float scale = size / f->FontSize;
    return app::fit_one_line(text, max_width, "\u2026",
                             [&](char32_t c) { return f->GetCharAdvance(static_cast<ImWchar>(c)) * scale; });
}

std::string ellipsize(Face face, float size, std::string_view text, float max_width) {
    return ellipsize_in(font_for(face, size), size, text, max_width);
}

void paint_text(ImDrawList* draw, Face face, float size, ImVec2 pos, Colour colour, std::string_view text,
                float wrap_width) {
    if (text.empty()) return;
    ImFont* f = font_for(face, size);
    if (wrap_width > 0) {
        std::string wrapped = words_wrapped(f, size, text, wrap_width);
        draw->AddText(f, size, pos, im(colour), wrapped.data(), wrapped.data() + wrapped.size(), wrap_width);
        return;
    }
    draw->AddText(f, size, pos, im(colour), text.data(), text.data() + text.size(), wrap_width);
}

void paint_text_line(ImDrawList* draw, std::string_view text, Colour colour, bool bold, float x, float y, float size,
                     float max_width) {
    Face face = bold ? Face::Bold : Face::Regular;
    std::string line = ellipsize(face, size, text, std::max(max_width, 10.0f));
    paint_text(draw, face, size, ImVec2(x, y), colour, line);
}

Response label(Face face, float size, Colour colour, std::string_view text, float wrap_width) {
    if (wrap_width < 0) wrap_width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    ImVec2 sz = text_size(face, size, text, wrap_width);
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::ItemSize(sz);
    ImRect bb(pos, ImVec2(pos.x + sz.x, pos.y + sz.y));
    ImGui::ItemAdd(bb, 0);
    if (ImGui::IsRectVisible(bb.Min, bb.Max))
        paint_text(ImGui::GetWindowDrawList(), face, size, pos, colour, text, wrap_width);
    return {bb.Min, bb.Max, ImGui::IsItemHovered(), false};
}

Response label_line(Face face, float size, Colour colour, std::string_view text, float max_width) {
    if (max_width <= 0) max_width = ImGui::GetContentRegionAvail().x;
    return label(face, size, colour, ellipsize(face, size, text, std::max(max_width, 10.0f)));
}

namespace {

Response framed_button(const char* id, ImVec2 size, bool enabled = true) {
    ImVec2 pos = ImGui::GetCursorScreenPos();
    if (!enabled) ImGui::BeginDisabled();
    bool clicked = ImGui::InvisibleButton(id, size);
    bool hovered = ImGui::IsItemHovered();
    if (!enabled) ImGui::EndDisabled();
    return {pos, ImVec2(pos.x + size.x, pos.y + size.y), hovered, clicked && enabled};
}

ImVec2 padded(ImVec2 text, float min_w, float min_h) {
    return ImVec2(std::max(text.x + 2 * kButtonPaddingX, min_w), std::max(text.y + 2 * kButtonPaddingY, min_h));
}

void centred_text(ImDrawList* d, Face face, float size, const Response& r, Colour c, std::string_view text) {
    ImVec2 t = text_size(face, size, text);
    ImVec2 pos((r.min.x + r.max.x - t.x) * 0.5f, (r.min.y + r.max.y - t.y) * 0.5f);
    paint_text(d, face, size, pos, c, text);
}

void hand_cursor_if(bool hovered) {
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
}

}  // namespace

Response chip_button(const char* id, const Palette& p, std::string_view text, bool selected) {
    Response r = framed_button(id, padded(text_size(Face::Regular, 13, text), 0, 28));
    ImDrawList* d = ImGui::GetWindowDrawList();
    d->AddRectFilled(r.min, r.max, im(selected ? p.accent_soft : p.tile), 255);
    d->AddRect(r.min, r.max, im(selected ? scaled(p.accent, 50) : p.border), 255, 0, 1);
    centred_text(d, Face::Regular, 13, r, selected ? p.accent : p.text, text);
    hand_cursor_if(r.hovered);
    return r;
}

Response outline_button(const char* id, std::string_view text, Colour stroke, Colour text_colour) {
    Response r = framed_button(id, padded(text_size(Face::Regular, 13, text), 0, 28));
    ImDrawList* d = ImGui::GetWindowDrawList();
    d->AddRect(r.min, r.max, im(stroke), 8, 0, 1);
    centred_text(d, Face::Regular, 13, r, text_colour, text);
    return r;
}

Response primary_button(const char* id, const Palette& p, std::string_view text, bool enabled, float min_width,
                        float min_height) {
    Response r = framed_button(id, padded(text_size(Face::Bold, 14.5f, text), min_width, min_height), enabled);
    ImDrawList* d = ImGui::GetWindowDrawList();
    d->AddRectFilled(r.min, r.max, im(enabled ? kPrimaryFill : p.accent_soft), 10);
    centred_text(d, Face::Bold, 14.5f, r, enabled ? Colour{255, 255, 255, 255} : scaled(p.accent, 75), text);
    hand_cursor_if(r.hovered && enabled);
    return r;
}

Response list_row(const char* id, const Palette& p, std::string_view text, bool selected, bool highlighted) {
    float w = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    Response r = framed_button(id, ImVec2(w, 27));
    if (ImGui::IsRectVisible(r.min, r.max)) {
        ImDrawList* d = ImGui::GetWindowDrawList();
        if (selected)
            d->AddRectFilled(r.min, r.max, im(p.accent_soft), 7);
        else if (r.hovered)
            d->AddRectFilled(r.min, r.max, im(p.hover), 7);
        if (selected)
            d->AddRectFilled(ImVec2(r.min.x, r.min.y + 6), ImVec2(r.min.x + 3, r.min.y + 21), im(p.accent), 2);
        paint_text_line(d, text, selected || highlighted ? p.accent : p.text, false, r.min.x + 10,
                        (r.min.y + r.max.y) * 0.5f - 9, 13.5f, w - 18);
    }
    hand_cursor_if(r.hovered);
    return r;
}

Response tab_button(const char* id, const Palette& p, std::string_view text, bool selected) {
    Response r = framed_button(id, padded(text_size(Face::Regular, 13, text), 0, 28));
    ImDrawList* d = ImGui::GetWindowDrawList();
    d->AddRectFilled(r.min, r.max, im(selected ? p.accent_soft : p.tile), 8);
    d->AddRect(r.min, r.max, im(selected ? scaled(p.accent, 50) : p.border), 8, 0, 1);
    centred_text(d, Face::Regular, 13, r, selected ? p.accent : p.text, text);
    return r;
}

Response frameless_button(const char* id, Face face, float size, Colour colour, std::string_view text) {
    ImVec2 t = text_size(face, size, text);
    Response r = framed_button(id, ImVec2(t.x + 8, std::max(t.y + 8, 28.0f)));
    centred_text(ImGui::GetWindowDrawList(), face, size, r, colour, text);
    return r;
}

std::string upper(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void section_label(Colour colour, std::string_view text) { label(Face::Bold, 11.5f, colour, upper(text)); }

void hover_text(std::string_view text) {
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30);
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
}

Response spinner(Colour colour, float size) {
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(size, size));
    const float t = static_cast<float>(ImGui::GetTime());
    const float start = t * 2 * IM_PI;
    const float sweep = 240.0f / 180.0f * IM_PI * std::sin(t);
    const float radius = size / 2 - 1;
    ImDrawList* d = ImGui::GetWindowDrawList();
    const ImVec2 centre(pos.x + size / 2, pos.y + size / 2);
    d->PathArcTo(centre, radius, std::min(start, start + sweep), std::max(start, start + sweep), 24);
    d->PathStroke(im(colour), 0, std::max(size / 9, 1.5f));
    return {pos, ImVec2(pos.x + size, pos.y + size), ImGui::IsItemHovered(), false};
}

namespace {

// The text the focused box left in its variable at the end of its last frame; only one box has
// the focus at a time.
struct FocusedText {
    ImGuiContext* context = nullptr;
    ImGuiID id = 0;
    std::string text;
};
FocusedText g_focused_text;

// The focused box's own copy of its text becomes `text`, a fresh edit with no undo steps over
// the old text; the box keeps the focus, so no key typed next is lost.
void replace_edited_text(ImGuiInputTextState& state, const std::string& text, BoxCursor cursor) {
    const int units = static_cast<int>(text.size()) + 1;  // a UTF-8 byte gives at most one unit
    state.TextW.resize(units);
    const char* end = nullptr;
    state.CurLenW = ImTextStrFromUtf8(state.TextW.Data, units, text.data(), text.data() + text.size(), &end);
    state.CurLenA = static_cast<int>(end - text.data());
    for (ImVector<char>* copy : {&state.TextA, &state.InitialTextA}) {
        copy->resize(state.CurLenA + 1);
        std::copy(text.data(), end, copy->Data);
        (*copy)[state.CurLenA] = '\0';
    }
    state.TextAIsValid = true;
    state.Stb.undostate.undo_point = 0;
    state.Stb.undostate.undo_char_point = 0;
    state.Stb.undostate.redo_point = STB_TEXTEDIT_UNDOSTATECOUNT;
    state.Stb.undostate.redo_char_point = STB_TEXTEDIT_UNDOCHARCOUNT;
    if (cursor == BoxCursor::SelectAll) {
        state.SelectAll();
    } else {
        state.Stb.cursor = state.CurLenW;
        state.ClearSelection();
        state.Stb.has_preferred_x = 0;
    }
    state.CursorFollow = true;
    state.CursorAnimReset();
}

}  // namespace

bool box_following_outside_text(const char* id, std::string& text, BoxCursor cursor,
                                 const std::function<bool()>& draw) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ImGuiID item = ImGui::GetID(id);
    FocusedText& last = g_focused_text;
    const bool mine = last.context == context && last.id == item;
    if (mine && ImGui::GetActiveID() == item && last.text != text)
        if (ImGuiInputTextState* state = ImGui::GetInputTextState(item)) replace_edited_text(*state, text, cursor);
    const bool changed = draw();
    if (ImGui::IsItemActive())
        last = {context, item, text};
    else if (mine)
        last = {};
    return changed;
}

bool text_box(const char* id, const char* hint, std::string& text) {
    return box_following_outside_text(id, text, BoxCursor::SelectAll,
                                       [&] { return ImGui::InputTextWithHint(id, hint, &text); });
}

bool begin_dropdown(const char* id, const char* shown) {
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, kDropdownMaxHeight));
    return ImGui::BeginCombo(id, shown);
}

}  // namespace kalvor::window
