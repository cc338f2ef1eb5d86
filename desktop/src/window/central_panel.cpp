/*
 * Draws the middle of the window: a model's page of topics, or a capability's page with its
 * answer, inputs, figures and explanation, and also the contents of the about box. central_panel
 * picks the page from the app's state, and the capability page measures its own heading before it
 * asks for a layout of the cards below. Edits go straight into the form's rows while they are
 * drawn, but clicks are only queued as actions for the frame. Most cards share one frame with a
 * fixed header, a scrolling body and a stored scroll offset. Clickable areas are also recorded as
 * named regions, cut to what is visible.
 */
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <cmath>

#include "app/app_ops.hpp"
#include "app/catalog.hpp"
#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "app/layout.hpp"
#include "app/text_routines.hpp"
#include "window/frame_parts.hpp"
#include "window/hooks.hpp"
#include "window/page_sections.hpp"

namespace kalvor::window {

namespace {

// Collects what one frame of a capability page asks for. It is handed on after the last card is
// drawn, so the page does not change under cards still to be drawn.
struct PageOutput {
    ActionQueue actions;
    bool inputs_changed = false;
};

void frame_box(ImVec2 a, ImVec2 b, Colour fill, Colour stroke, float radius, float width = 1) {
    ImDrawList* d = ImGui::GetWindowDrawList();
    d->AddRectFilled(a, b, im(fill), radius);
    // A width of 0 leaves the outline out; the message box of a failed answer uses this.
    if (width > 0) d->AddRect(a, b, im(stroke), radius, 0, width);
}

// A section card: its region, its painted frame, a header row, and a body in a scroll area
// whose offset the page memory keeps under `scroll_key`.
template <class Header, class Body>
void card(Frame& f, const char* region, const app::Rect& r, const char* scroll_id, const char* scroll_key,
          Header&& header, Body&& body) {
    // A layout gives an empty rectangle to a card it does not show. Neither the header nor the
    // body runs then, so what they would fill in stays at its initial value.
    if (r.empty()) return;
    const Palette& p = f.palette;
    f.region(region, r, clip_rect());
    frame_box(ImVec2(r.left, r.top), ImVec2(r.right, r.bottom), p.card, p.border, 14);
    ImGui::SetCursorScreenPos(ImVec2(r.left + 18, r.top + 14));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    // The paddings of 18 and 14 are taken off on both sides. The floor of 1 matters because ImGui
    // reads a child size of 0 or less as "use the remaining room".
    ImGui::BeginChild(region, ImVec2(std::max(r.width() - 36, 1.0f), std::max(r.height() - 28, 1.0f)), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    header();
    ImGui::Dummy(ImVec2(0, 4));
    if (scroll_key) {
        // The stored request is applied before the scroll area begins, and the offset is recorded
        // before it ends, while it is still the current window. The outer child does not scroll,
        // so the header stays in place.
        apply_scroll_request(f.app, scroll_key);
        ImGui::BeginChild(scroll_id, ImVec2(0, 0), false);
        body();
        record_scroll(f.app, scroll_key);
        ImGui::EndChild();
    } else {
        body();
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

void status_dot(Colour c) {
    ImVec2 pos = ImGui::GetCursorScreenPos();
    // Painting takes no room in the layout; the dummy reserves the 10 x 10 that the circle then
    // fills.
    ImGui::Dummy(ImVec2(10, 10));
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(pos.x + 5, pos.y + 5), 4.5f, im(c), 16);
}

// Items of a row placed from the right end: the cursor moves to where an item of this width
// ends at the right edge.
void align_right(float width) {
    float right = ImGui::GetWindowContentRegionMax().x;
    // With the right edge at 800, an item 60 wide starts at 740. The maximum keeps an item that is
    // too wide from starting left of the cursor and covering what stands there.
    ImGui::SameLine(std::max(right - width, ImGui::GetCursorPosX()));
}

float outline_width(std::string_view text) {
    // The text at size 13 plus the frame padding on both sides, so that room for an outline button
    // can be set aside before it is drawn.
    return text_size(Face::Regular, 13, text).x + 2 * ImGui::GetStyle().FramePadding.x;
}

// The value, then the unit in a lighter run.
void value_block(const Palette& p, std::string_view value, std::string_view unit, float size, float unit_size,
                 std::string_view gap, float wrap, std::string_view exact, bool one_line) {
    // In one-line mode the value is cut to `wrap` and then measured and painted without wrapping.
    // The hover text carries `exact`, so digits lost to the cut can still be read.
    std::string shown = one_line ? ellipsize(Face::Bold, size, value, wrap) : std::string(value);
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImVec2 vs = text_size(Face::Bold, size, shown, one_line ? 0 : wrap);
    ImVec2 us(0, 0);
    std::string unit_text;
    if (!unit.empty()) {
        unit_text = std::string(gap) + std::string(unit);
        us = text_size(Face::Regular, unit_size, unit_text);
    }
    ImVec2 total(vs.x + us.x, std::max(vs.y, us.y));
    // The text is painted by hand, so it is registered as an item here. Without this the next
    // SameLine and the hover text would refer to whatever item came before.
    ImGui::ItemSize(total);
    ImRect bb(pos, ImVec2(pos.x + total.x, pos.y + total.y));
    ImGui::ItemAdd(bb, 0);
    ImDrawList* d = ImGui::GetWindowDrawList();
    paint_text(d, Face::Bold, size, pos, p.text, shown, one_line ? 0 : wrap);
    // The unit is aligned to the bottom of the value and then raised by a tenth of the value's
    // size, since the larger font has more room under its baseline. With heights 36 and 22 at size
    // 30 it starts 36 - 22 - 3 = 11 below the top.
    if (!unit_text.empty())
        paint_text(d, Face::Regular, unit_size, ImVec2(pos.x + vs.x, pos.y + vs.y - us.y - size * 0.1f), p.muted,
                   unit_text);
    hover_text(exact);
}

void answer_header(Frame& f, const app::CapabilityPage& page) {
    const Palette& p = f.palette;
    // No result yet, a solved one and a failed one each get their own colour and title; a failure
    // takes its title from the outcome.
    Colour c = !page.result ? p.muted : page.result->solved ? p.good : p.bad;
    std::string title = !page.result          ? std::string("Computing")
                        : page.result->solved ? std::string("Answer")
                                              : std::string(app::status_label(page.result->outcome));
    // Lowers only the small dot, so that it sits level with the title; the same 4 is taken back
    // after SameLine.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 4);
    status_dot(c);
    ImGui::SameLine();
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() - 4);
    label(Face::Bold, 15, c, title);
    if (!page.edited) {
        ImGui::SameLine();
        label(Face::Regular, 12, p.faint, "worked example");
    }
    // The spinner moves only if another frame follows, hence the repaint request. The elapsed time
    // gives way to it, and is also left out while an automation plan is present.
    if (page.computing) {
        align_right(18);
        spinner(p.muted);
        f.shell.request_repaint();
    } else if (page.result && page.result->solved && !f.app.automation_plan) {
        std::string t = app::elapsed_text(page.result->elapsed_ms) + " on this computer";
        align_right(text_size(Face::Regular, 12, t).x);
        label(Face::Regular, 12, p.faint, t);
    }
}

void answer_body(Frame& f, const app::CapabilityPage& page, const app::Rect& section, PageOutput& out) {
    const Palette& p = f.palette;
    if (!page.result) {
        label(Face::Regular, 15.5f, p.faint, "The answer appears here.");
        return;
    }
    const app::ComputeResult& r = *page.result;
    float avail = ImGui::GetContentRegionAvail().x;
    if (!r.solved) {
        ImVec2 pos = ImGui::GetCursorScreenPos();
        // The message is measured with the width it is drawn with, because its background has to
        // be painted first and must already have the right height.
        ImVec2 ts = text_size(Face::Regular, 15, r.message, avail - 28);
        frame_box(pos, ImVec2(pos.x + avail, pos.y + ts.y + 20), p.bad_soft, p.bad_soft, 10, 0);
        ImGui::SetCursorScreenPos(ImVec2(pos.x + 14, pos.y + 10));
        label(Face::Regular, 15, p.text, r.message, avail - 28);
        ImGui::SetCursorScreenPos(ImVec2(pos.x, pos.y + ts.y + 20));
        // Moving the cursor alone does not extend ImGui's content area; an item of no size at the
        // new place does.
        ImGui::Dummy(ImVec2(0, 0));
        return;
    }
    bool compact = section.height() < app::kCompactAnswerHeight;
    auto copy_button = [&] {
        Response copy = outline_button("copy", "Copy", p.border, p.muted);
        hover_text("Copy every digit");
        // The button's region is cut to the card less one pixel on each side, and then to the
        // visible part.
        app::Rect inner{section.left + 1, section.top + 1, section.right - 1, section.bottom - 1};
        f.region("copy_button", copy.rect(), inner.intersect(clip_rect()));
        if (copy.clicked) out.actions.push_back(Action::CopyAnswer{});
    };
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const app::AnswerRow& row = r.rows[i];
        std::string value = app::display_value(row.value_text);
        // Rows are told apart by index, so two rows with the same symbol do not share ids.
        ImGui::PushID(static_cast<int>(i));
        if (i == 0 && !compact) {
            label(Face::Mono, 14, p.accent, row.symbol);
            ImGui::SameLine();
            label_line(Face::Regular, 13, p.muted, row.label);
            float size = app::first_value_size(value, false);
            // The unit is set at 0.62 of the value's size, and the value wraps 70 before the edge
            // to leave room for the copy button on the same line.
            value_block(p, value, row.unit, size, size * 0.62f, "  ", avail - 70, row.exact_text, false);
            align_right(outline_width("Copy"));
            copy_button();
            if (r.rows.size() > 1) {
                ImGui::Dummy(ImVec2(0, 6));
                ImGui::Separator();
            }
        } else if (i == 0) {
            label(Face::Mono, 15, p.accent, row.symbol);
            ImGui::SameLine();
            float size = app::first_value_size(value, true);
            value_block(p, value, row.unit, size, 15, "  ", std::max(avail - 150, 10.0f), row.exact_text, true);
            ImGui::SameLine();
            float copy_w = outline_width("Copy");
            // What is left for the label between the value and the copy button, less a gap of 8.
            // With the edge at 800, the cursor at 500 and a button 60 wide, 232 remain; a label
            // cut to 150 then runs from 582 to 732 and the button starts at 740. With 10 or less
            // the label is dropped.
            float room = ImGui::GetWindowContentRegionMax().x - ImGui::GetCursorPosX() - copy_w - 8;
            if (!row.label.empty() && room > 10) {
                std::string cut = ellipsize(Face::Regular, 12.5f, row.label, room);
                align_right(copy_w + 8 + text_size(Face::Regular, 12.5f, cut).x);
                label(Face::Regular, 12.5f, p.muted, cut);
            }
            align_right(copy_w);
            copy_button();
        } else {
            ImVec2 pos = ImGui::GetCursorScreenPos();
            // A fixed column of 70 for the symbol, so the values of the further rows start at the
            // same place.
            ImGui::Dummy(ImVec2(70, 20));
            paint_text_line(ImGui::GetWindowDrawList(), row.symbol, p.accent, false, pos.x, pos.y, 13.5f, 70);
            ImGui::SameLine();
            value_block(p, value, row.unit, 15.5f, 13.5f, " ", std::max(avail / 2, 120.0f), row.exact_text, false);
            if (!row.label.empty()) {
                ImGui::SameLine();
                label_line(Face::Regular, 12.5f, p.faint, row.label);
            }
        }
        ImGui::PopID();
    }
    if (!r.caption.empty()) {
        ImGui::Dummy(ImVec2(0, 4));
        label(Face::Regular, 12.5f, p.faint, r.caption, -1);
    }
    if (!r.assumptions.empty()) {
        std::string text = "Assumes: ";
        // The separator goes before every entry but the first, giving "Assumes: a; b".
        for (std::size_t i = 0; i < r.assumptions.size(); ++i) text += (i ? "; " : "") + r.assumptions[i];
        label(Face::Regular, 12.5f, p.faint, text, -1);
    }
}

void inputs_header(Frame& f, PageOutput& out) {
    const Palette& p = f.palette;
    // The title is lowered by 8 to stand level with the 32 high buttons. align_right stays on this
    // line, so the 8 is taken off again before the buttons are drawn.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 8);
    label(Face::Bold, 15, p.text, "Inputs");
    if (ImGui::GetContentRegionAvail().x > 420) {
        ImGui::SameLine();
        label(Face::Regular, 12, p.faint, "the answer follows every change");
    }
    float compute_w = std::max(96.0f, text_size(Face::Bold, 14.5f, "Compute").x + 24);
    float reset_w = outline_width("Reset");
    float gap = ImGui::GetStyle().ItemSpacing.x;
    // The width of both buttons and the gap is set aside at once, so that the pair ends at the
    // right edge and not just the first button.
    align_right(compute_w + gap + reset_w);
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() - 8);
    Response reset = outline_button("reset_button", "Reset", p.border, p.muted);
    hover_text("Back to the worked example");
    f.region("reset_button", reset.rect(), clip_rect());
    if (reset.clicked) out.actions.push_back(Action::Reset{});
    ImGui::SameLine();
    Response compute = primary_button("compute_button", p, "Compute", true, 96, 32);
    hover_text("Ctrl+Enter");
    f.region("compute_button", compute.rect(), clip_rect());
    if (compute.clicked) out.actions.push_back(Action::Compute{});
}

void find_row(Frame& f, app::CapabilityPage& page, PageOutput& out) {
    const Palette& p = f.palette;
    app::CapabilityForm& form = page.form;
    label(Face::Regular, 15.5f, p.muted, "Find");
    ImGui::SameLine();
    std::string closed;
    if (form.target) {
        // The bare name is the fallback; it stays when no row of the form has the target's name.
        closed = *form.target;
        for (const app::InputRow& row : form.rows)
            if (row.name == *form.target) closed = row.name + "   " + row.meaning;
    }
    ImGui::SetNextItemWidth(std::min(ImGui::GetContentRegionAvail().x - 4, 420.0f));
    // The earlier target is kept for comparison, so opening the list or picking the current entry
    // again does not count as a change.
    std::optional<std::string> before = form.target;
    if (begin_dropdown("##find", closed.c_str())) {
        for (const app::InputRow& row : form.rows) {
            bool selected = form.target && row.name == *form.target;
            if (ImGui::Selectable((row.name + "   " + row.meaning).c_str(), selected) && !selected)
                form.target = row.name;
        }
        ImGui::EndCombo();
    }
    f.region("find", item_rect(), clip_rect());
    if (form.target != before) out.inputs_changed = true;
}

void input_line(Frame& f, app::CapabilityPage& page, std::size_t index, const std::optional<std::string>& focus,
                PageOutput& out) {
    const Palette& p = f.palette;
    app::InputRow& row = page.form.rows[index];
    float avail = ImGui::GetContentRegionAvail().x;
    float name_w = app::input_name_width(avail);
    bool has_unit = app::row_has_unit(row);
    float value_w = app::input_value_width(avail, has_unit);
    ImGui::PushID(static_cast<int>(index));
    // The name is part of the id as well as the index. A different row that comes to stand at this
    // index therefore does not take over the editing state of the old one.
    ImGui::PushID(row.name.c_str());

    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(name_w, 32));
    // Has to be read right after the dummy, because it asks about the last item; the painting
    // below adds none.
    bool name_hovered = ImGui::IsItemHovered();
    std::string meaning = row.meaning + (row.required ? "" : " (optional)");
    {
        ImDrawList* d = ImGui::GetWindowDrawList();
        // Keeps a long name from running into the value box. The meaning gets only what the name
        // leaves of the cell, and the tooltip shows both in full.
        d->PushClipRect(pos, ImVec2(pos.x + name_w, pos.y + 32), true);
        float name_size = text_size(Face::Mono, 13.5f, row.name).x;
        paint_text(d, Face::Mono, 13.5f, ImVec2(pos.x, pos.y + 8), p.accent, row.name);
        paint_text_line(d, meaning, p.muted, false, pos.x + name_size + 6, pos.y + 9, 12.5f, name_w - name_size - 6);
        d->PopClipRect();
    }
    if (name_hovered) tooltip(row.name + ": " + meaning);
    ImGui::SameLine(0, 6);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8, 6));
    if (row.input_type == "boolean" || row.input_type == "choice") {
        std::vector<std::string> options =
            row.input_type == "boolean" ? std::vector<std::string>{"true", "false"} : row.choices;
        // An empty value reads as "default" on an optional row and as "choose" on a required one.
        std::string closed = !row.value.empty() ? row.value : row.required ? "choose" : "default";
        std::string before = row.value;
        ImGui::SetNextItemWidth(value_w + 16);
        if (begin_dropdown("##value", closed.c_str())) {
            // Choosing "default" stores an empty value, and a required row does not offer it.
            if (!row.required && ImGui::Selectable("default", row.value.empty())) row.value.clear();
            for (const std::string& option : options)
                if (ImGui::Selectable(option.c_str(), option == row.value) && option != row.value) row.value = option;
            ImGui::EndCombo();
        }
        if (row.value != before) out.inputs_changed = true;
    } else {
        const char* hint = row.input_type == "vector"   ? "e.g. 1, 2, 3"
                           : row.input_type == "matrix" ? "e.g. [[1, 2], [3, 4]]"
                           : row.required               ? ""
                                                        : "default";
        ImGui::SetNextItemWidth(value_w + 16);
        // Acts on the next item, so nothing may be drawn between this and the value box.
        if (focus && *focus == row.name) ImGui::SetKeyboardFocusHere();
        ImGui::PushFont(font_for(Face::Mono, 14));
        if (text_box("##value", hint, row.value)) out.inputs_changed = true;
        ImGui::PopFont();
        // The box also loses its activity when the user clicks elsewhere. Only together with Enter
        // in the same frame does that count as a wish to compute. The test refers to the last
        // item, so it must stay ahead of the unit box.
        if (ImGui::IsItemDeactivated() &&
            (key_pressed(key_index(ImGuiKey_Enter)) || key_pressed(key_index(ImGuiKey_KeyPadEnter))))
            out.actions.push_back(Action::Compute{});
    }
    if (has_unit) {
        ImGui::SameLine(0, 6);
        ImGui::SetNextItemWidth(74);
        ImGui::PushFont(font_for(Face::Mono, 14));
        if (text_box("##unit", "", row.unit)) out.inputs_changed = true;
        ImGui::PopFont();
        hover_text("Unit (any unit of the same kind, e.g. " + row.kind_unit + ")");
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
    ImGui::PopID();
}

void inputs_body(Frame& f, app::CapabilityPage& page, const std::optional<std::string>& focus,
                 const std::optional<std::string>& scroll_to, PageOutput& out,
                 std::vector<std::pair<std::string, app::Rect>>& regions) {
    const Palette& p = f.palette;
    // Indexes into the form's rows, not copies, so edits reach the form itself. The row that is
    // being solved for is left out, since it is not an input then.
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < page.form.rows.size(); ++i)
        if (!page.form.target || page.form.rows[i].name != *page.form.target) shown.push_back(i);
    if (shown.empty()) {
        label(Face::Regular, 15.5f, p.faint, "This capability needs no inputs.");
        return;
    }
    float width = ImGui::GetContentRegionAvail().x - 6;
    int columns = app::input_columns(width);
    // Two columns share the width less one gap: 906 with a spacing of 8 gives 449 each.
    float column_w = columns == 2 ? (width - ImGui::GetStyle().ItemSpacing.x) / 2 : width;
    app::Rect clip = clip_rect();
    // Each capability's boxes are its own: a box focused on the page before does not carry its
    // focus over to a row of the same name on the next one.
    ImGui::PushID(page.capability.c_str());
    // Goes line by line: five rows in two columns are drawn as 0 and 1, 2 and 3, then 4 alone.
    for (std::size_t k = 0; k < shown.size(); k += columns) {
        for (int c = 0; c < columns && k + c < shown.size(); ++c) {
            std::size_t i = shown[k + c];
            ImGui::PushID(static_cast<int>(k + c));
            if (c > 0) ImGui::SameLine();
            ImGui::BeginGroup();
            ImGui::PushItemWidth(column_w);
            // Holds the group at full column width even when its boxes are narrower, so that the
            // second column starts at the same place on every line.
            ImGui::Dummy(ImVec2(column_w, 0));
            input_line(f, page, i, focus, out);
            ImGui::PopItemWidth();
            ImGui::EndGroup();
            app::Rect r = item_rect();
            const std::string& name = page.form.rows[i].name;
            // Scrolls only when one of two opposite corners is out of view, so a row already
            // visible does not jump. The far corner is tested one pixel inside the row.
            if (scroll_to && *scroll_to == name &&
                (!clip.contains(r.left, r.top) || !clip.contains(r.right - 1, r.bottom - 1)))
                ImGui::ScrollToRect(ImGui::GetCurrentWindow(), ImRect(r.left, r.top, r.right, r.bottom));
            // Only collected here; the caller records them together with the clip of the scroll
            // area.
            regions.emplace_back("input:" + name, r);
            ImGui::PopID();
        }
        ImGui::Dummy(ImVec2(0, 2));
    }
    ImGui::PopID();
}

void draw_section(Frame& f, app::PageTab which, app::CapabilityPage& page, const app::Rect& r,
                  const std::optional<std::string>& focus, PageOutput& out) {
    switch (which) {
        case app::PageTab::Inputs: {
            // The request is good for one frame. Moving out of an optional leaves it holding a
            // moved-from string, so the reset is what really clears it.
            std::optional<std::string> scroll_to = std::move(page.scroll_to_input);
            page.scroll_to_input.reset();
            std::vector<std::pair<std::string, app::Rect>> regions;
            app::Rect visible;
            card(
                f, "inputs", r, "inputs_scroll", "inputs",
                [&] {
                    inputs_header(f, out);
                    if (page.form.is_formula) {
                        find_row(f, page, out);
                        ImGui::Dummy(ImVec2(0, 2));
                    }
                },
                [&] {
                    // The clip is read inside the body, where it is that of the scroll area. Read
                    // outside, it would let rows scrolled out of sight pass as visible.
                    visible = clip_rect();
                    inputs_body(f, page, focus, scroll_to, out, regions);
                });
            for (auto& [id, rect] : regions) f.region(id, rect, visible);
            break;
        }
        case app::PageTab::Figures: figures_card(f, page, r); break;
        case app::PageTab::Explanation:
            card(
                f, "explanation", r, "details", "explanation", [] {}, [&] { explanation_body(f, page); });
            break;
    }
}

void capability_page_contents(Frame& f, app::CapabilityPage& page, const app::Rect& area) {
    const Palette& p = f.palette;
    app::App& app = f.app;
    PageOutput out;
    float page_top = ImGui::GetCursorScreenPos().y;
    const IndexModel* entry = find_catalog_model(page.form.model);
    // A model that is not in the catalogue leaves its name empty, and the topic is still shown.
    section_label(p.faint, (entry ? entry->display : std::string()) + " \u00b7 " + page.topic);
    Response title = label_line(Face::Bold, 23, p.text, page.title, area.width());
    f.region("capability_name", title.rect(), clip_rect());

    bool applies = false, own = false;
    if (app.reading && app.reading_capability && app.reading_capability->first == page.form.model &&
        app.reading_capability->second == page.capability) {
        auto is_page = [&](const app::SearchHit& h) {
            return h.model_id == page.form.model && h.key == page.capability;
        };
        // `own` means the reading chose this very page. `applies` also holds when the page is just
        // one of the reading's alternatives; in both cases the reading must have been recorded for
        // this capability.
        own = is_page(app.reading->capability);
        applies = own || std::any_of(app.reading->alternatives.begin(), app.reading->alternatives.end(), is_page);
    }
    // The purpose gives up its line when the reading box is to be shown and the page has 760 or
    // less in height.
    if (page.cap_data && !page.cap_data->purpose.empty() && !(applies && area.bottom - page_top <= 760)) {
        label_line(Face::Regular, 15.5f, p.muted, page.cap_data->purpose, area.width());
        hover_text(page.cap_data->purpose);
    }
    ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
    if (applies) reading_box(f, page, own, out.actions);

    // Taken after the heading, the purpose and the reading box, so the layout shares out only the
    // height that is really left.
    float y0 = ImGui::GetCursorScreenPos().y;
    // Height over width of the first figure: 300 by 400 gives 0.75. A page without figures passes
    // 1, which also avoids reading an empty list.
    float aspect = page.figures.empty() ? 1 : page.figures.front().height / page.figures.front().width;
    app::CapabilityLayout lay = app::capability_layout(area.left, area.right, y0, area.bottom,
                                                       app::answer_estimate(page.result), page.figures.size(), aspect);
    app.screen.layout = std::string(app::layout_name(lay.kind));
    // Taken out of the app before any card is drawn, so the focus is asked for in one frame and
    // does not pull the cursor back in later ones.
    std::optional<std::string> focus = std::move(app.focus_input);
    app.focus_input.reset();

    auto answer = [&] {
        card(
            f, "answer", lay.answer, "answer_scroll", "answer", [&] { answer_header(f, page); },
            [&] { answer_body(f, page, lay.answer, out); });
    };
    auto tab = [&](const char* id, const std::string& text, bool selected, TabName name) {
        Response r = tab_button(id, p, text, selected);
        f.region(id, r.rect(), clip_rect());
        if (r.clicked) out.actions.push_back(Action::Tab{name});
        // Every tab leaves the cursor on its own line for the next one, which is why each row of
        // tabs is closed with NewLine.
        ImGui::SameLine();
    };
    std::string figures_label = "Figures (" + std::to_string(page.figures.size()) + ")";
    switch (lay.kind) {
        case app::LayoutKind::Narrow: {
            answer();
            ImGui::SetCursorScreenPos(ImVec2(lay.tab_row.left, lay.tab_row.top));
            tab("tab:inputs", "Inputs", page.tab == app::PageTab::Inputs, TabName::Inputs);
            tab("tab:figures", figures_label, page.tab == app::PageTab::Figures, TabName::Figures);
            tab("tab:explanation", "What this means", page.tab == app::PageTab::Explanation, TabName::Explanation);
            ImGui::NewLine();
            // In the narrow layout one section at a time shares the page with the answer, so the
            // focus is passed on only when the inputs are the one shown.
            draw_section(f, page.tab, page, lay.content, page.tab == app::PageTab::Inputs ? focus : std::nullopt, out);
            break;
        }
        case app::LayoutKind::WideTabs: {
            answer();
            draw_section(f, app::PageTab::Inputs, page, lay.inputs, focus, out);
            ImGui::SetCursorScreenPos(ImVec2(lay.tab_row.left, lay.tab_row.top));
            tab("tab:figures", figures_label, page.wide_tab == app::PageTab::Figures, TabName::Figures);
            tab("tab:explanation", "What this means", page.wide_tab == app::PageTab::Explanation, TabName::Explanation);
            ImGui::NewLine();
            // The inputs have their own card here, so the tabs hold only the other two, and any
            // value of wide_tab but Figures shows the explanation. It is a separate field from
            // `tab`, which can also stand on the inputs.
            draw_section(f, page.wide_tab == app::PageTab::Figures ? app::PageTab::Figures : app::PageTab::Explanation,
                         page, lay.content, std::nullopt, out);
            break;
        }
        case app::LayoutKind::Wide:
            answer();
            draw_section(f, app::PageTab::Inputs, page, lay.inputs, focus, out);
            figures_card(f, page, lay.figures);
            draw_section(f, app::PageTab::Explanation, page, lay.explanation, std::nullopt, out);
            break;
    }
    // Several edits in one frame give one notice. It is made before the actions are handed over,
    // so a Compute from the same frame is queued after the change is known.
    if (out.inputs_changed) app::note_input_change(app, f.shell, app::Clock::now());
    for (Action& a : out.actions) f.actions.push_back(std::move(a));
}

}  // namespace

// Shows a header card for the model and under it the topics as tiles in columns, each listing its
// capabilities. An id that is not in the catalogue draws nothing.
void model_page(Frame& f, std::string_view model_id, app::Rect rect) {
    const Palette& p = f.palette;
    const IndexModel* m = find_catalog_model(model_id);
    if (!m) return;
    ImVec2 a(rect.left, rect.top), b(rect.right, rect.top + 122);
    frame_box(a, b, p.card, p.border, 14);
    f.region("model_header", to_rect(a, b), clip_rect());
    ImGui::SetCursorScreenPos(ImVec2(a.x + 18, a.y + 14));
    ImGui::BeginGroup();
    float inner = rect.width() - 36;
    section_label(p.faint, m->field);
    label(Face::Bold, 26, p.text, m->display);
    label_line(Face::Regular, 15.5f, p.muted, m->summary, inner);
    hover_text(m->summary);
    label(Face::Regular, 12.5f, p.accent,
          std::to_string(m->capability_count()) + " capabilities in " + std::to_string(m->topics.size()) +
              " topics \u00b7 version " + m->version);
    ImGui::EndGroup();

    // The header takes 122 and a gap of 14 follows; when no height is left below that, only the
    // header is shown.
    app::Rect body{rect.left, b.y + 14, rect.right, rect.bottom};
    if (body.empty()) return;
    frame_box(ImVec2(body.left, body.top), ImVec2(body.right, body.bottom), p.card, p.border, 14);
    f.region("model", body, clip_rect());
    ImGui::SetCursorScreenPos(ImVec2(body.left + 18, body.top + 14));
    std::optional<std::string> clicked;
    apply_scroll_request(f.app, "model");
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    ImGui::BeginChild(std::string(model_id).c_str(), ImVec2(body.width() - 36, body.height() - 28), false);
    float W = ImGui::GetContentRegionAvail().x - 6;
    int columns = app::model_page_columns(W);
    float gap = ImGui::GetStyle().ItemSpacing.x;
    // Of the width, columns - 1 gaps are taken off and the rest is shared equally: 920 in three
    // columns with a gap of 10 gives 300 each.
    float col_w = (W - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    ImVec2 origin = ImGui::GetCursorScreenPos();
    // For each column, the height at which its next tile starts. Tiles differ in height, so the
    // columns grow independently.
    std::vector<float> bottoms(columns, origin.y);
    app::Rect clip = clip_rect();
    for (std::size_t i = 0; i < m->topics.size(); ++i) {
        const IndexTopic& topic = m->topics[i];
        // Topics are dealt out in turn: with three columns, topics 0, 3 and 6 stand in the first.
        int c = static_cast<int>(i % columns);
        ImVec2 tile(origin.x + c * (col_w + gap), bottoms[c]);
        ImDrawList* d = ImGui::GetWindowDrawList();
        // The height of a tile is known only after its text is laid out, yet its background must
        // lie beneath. The text goes into channel 1, the background later into channel 0, and the
        // merge puts channel 0 first.
        d->ChannelsSplit(2);
        d->ChannelsSetCurrent(1);
        ImGui::SetCursorScreenPos(ImVec2(tile.x + 14, tile.y + 10));
        ImGui::BeginGroup();
        ImGui::PushID(topic.name.c_str());
        ImGui::PushItemWidth(col_w - 28);
        label(Face::Bold, 14.5f, p.text, topic.name);
        ImGui::Dummy(ImVec2(col_w - 28, 2 - ImGui::GetStyle().ItemSpacing.y));
        for (const CatalogCapability& cap : topic.caps) {
            ImGui::SetCursorPosX(ImGui::GetCursorPosX());
            // Each row sits in a child window named after the capability, so the same "row" id can
            // be used for all of them.
            ImGui::BeginChild(cap.id.c_str(), ImVec2(col_w - 28, 27), false, ImGuiWindowFlags_NoScrollbar);
            Response row = list_row("row", p, cap.name, false, false);
            ImGui::EndChild();
            f.region("capability:" + cap.id, row.rect(), clip);
            if (row.clicked) clicked = cap.id;
        }
        ImGui::PopItemWidth();
        ImGui::PopID();
        ImGui::EndGroup();
        // Right after EndGroup the last item is the whole group, so this is the end of the text
        // plus the same 10 as above it. The next tile in the column starts 6 further down.
        float bottom = ImGui::GetItemRectMax().y + 10;
        d->ChannelsSetCurrent(0);
        d->AddRectFilled(tile, ImVec2(tile.x + col_w, bottom), im(p.tile), 10);
        d->ChannelsMerge();
        bottoms[c] = bottom + 6;
    }
    float end = *std::max_element(bottoms.begin(), bottoms.end());
    // The cursor is put under the longest column, and the empty item there makes the scroll range
    // reach that far. Ending at the last tile drawn could cut off a longer neighbour.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, end));
    ImGui::Dummy(ImVec2(0, 0));
    record_scroll(f.app, "model");
    ImGui::EndChild();
    ImGui::PopStyleColor();
    // The click is remembered in the loop and queued once the drawing is finished and the style is
    // restored.
    if (clicked) f.actions.push_back(Action::Open{std::string(model_id), *clicked});
}

void central_panel(Frame& f, app::Rect area) {
    app::App& app = f.app;
    if (app.refusal) not_read_notice(f);
    // Read after the notice is drawn, so that the page starts below it and keeps its lower edge.
    float top = ImGui::GetCursorScreenPos().y;
    app::Rect rest{area.left, top, area.right, area.bottom};
    // The home page is the page of this one model.
    if (std::holds_alternative<app::HomePage>(app.page))
        model_page(f, "bayesian_statistics", rest);
    else if (auto* m = std::get_if<app::ModelPage>(&app.page))
        model_page(f, std::string(m->model), rest);
    else if (app::CapabilityPage* page = app::capability_page(app.page))
        capability_page_contents(f, *page, rest);
}

// Draws the contents of the about box in a column 460 wide and returns true in the frame in which
// Close is clicked; closing is left to the caller.
bool about_contents(Frame& f) {
    const Palette& p = f.palette;
    float w = 460;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
    label(Face::Bold, 24, p.accent, app::app_title());
    label(Face::Regular, 15.5f, p.muted, "Version 1.5.0");
    ImGui::Dummy(ImVec2(w, 8 - ImGui::GetStyle().ItemSpacing.y));
    const auto& models = model_catalog();
    std::uint64_t total = 0;
    for (const IndexModel& m : models) total += m.capability_count();
    std::string line;
    // With a single model its topics and version are named; with several, only the totals over all
    // of them.
    if (models.size() == 1) {
        line = app::group_thousands(total) + " capabilities in " + std::to_string(models.front().topics.size()) +
               " topics (model version " + models.front().version +
               "). The app with every KALVOR model is at https://kalvor.example/.";
    } else {
        line = std::to_string(models.size()) + " models, " + app::group_thousands(total) + " capabilities.";
    }
    label(Face::Regular, 15.5f, p.text, line, w);
    label(Face::Regular, 15.5f, p.text, "Everything is computed on this computer. The app makes no network connection.",
          w);
    ImGui::Dummy(ImVec2(w, 8 - ImGui::GetStyle().ItemSpacing.y));
    section_label(p.faint, "Keyboard");
    label(Face::Regular, 12.5f, p.muted,
          "Enter ask \u00b7 Shift+Enter new line \u00b7 \u2191 \u2193 earlier questions \u00b7 Ctrl+K search \u00b7 "
          "Ctrl+L ask box \u00b7 Ctrl+Enter compute \u00b7 Esc close",
          w);
    ImGui::Dummy(ImVec2(w, 8 - ImGui::GetStyle().ItemSpacing.y));
    section_label(p.faint, "This computer");
    static constexpr std::string_view kDisplay[] = {"Direct3D 12", "Vulkan", "OpenGL ES", "OpenGL"};
    // The hook may be unset, and then no renderer counts as started.
    auto started = window_hooks().started_renderer ? window_hooks().started_renderer() : app::RendererId::None;
    auto si = static_cast<unsigned>(started);
    // The renderer's number is used as an index, so the names above must keep the order of the
    // enum. Anything from 4 up reads as "none".
    std::string drawn = si < 4 ? std::string(kDisplay[si]) : std::string("none");
    label(Face::Regular, 12.5f, p.muted,
          "Drawn with " + drawn + " (" + std::string(renderer_name(f.app.renderer)) + ").", w);
    label(Face::Regular, 12.5f, p.muted, "Crash reports and the log: " + app::data_folder().string(), w);
    ImGui::Dummy(ImVec2(w, 8 - ImGui::GetStyle().ItemSpacing.y));
    label(Face::Regular, 12.5f, p.text, "KALVOR answers questions in Bayesian statistics, offline.", w);
    label(Face::Regular, 11.5f, p.faint, "Made by the KALVOR team.", w);
    ImGui::Dummy(ImVec2(w, 8 - ImGui::GetStyle().ItemSpacing.y));
    align_right(outline_width("Close"));
    // Replaces the position from align_right, so that the button ends where the text column ends
    // and not at the window's edge: a button 60 wide starts 400 from the left.
    ImGui::SetCursorPosX(ImGui::GetCursorStartPos().x + w - outline_width("Close"));
    bool close = outline_button("about_close", "Close", p.border, p.muted).clicked;
    ImGui::PopTextWrapPos();
    return close;
}

}  // namespace kalvor::window
