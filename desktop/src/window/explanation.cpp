// The explanation section: what the answer means, the typeset formula, the purpose and the
// conditions under which the formula holds.
#include <imgui_internal.h>

#include <algorithm>

#include "app/math_node.hpp"
#include "window/math/box.hpp"
#include "window/math/fit.hpp"
#include "window/math/fonts.hpp"
#include "window/page_sections.hpp"

namespace kalvor::window {

namespace {

// Everything here is drawn at the current ImGui cursor, so the order of calls is the order on
// screen. explanation_body picks the parts that have data and passes a width down; each helper
// claims the space it uses. A formula and a condition make the same choice: a math tree that
// passes validate_math_node is fitted and ends in formula_line, and anything else is drawn as
// text. The helpers keep nothing between frames, so a change of width or palette shows on the next
// draw.
constexpr float kFormulaSize = 21.0f;
constexpr float kConditionSize = 15.5f;

// Claims a rectangle for one laid-out line and paints it, clipped to the rectangle grown by 2
// points so that a line still too wide after shrinking is cut at the block's edge.
void formula_line(const FormulaLine& line, float limit, float lead, float extra, Colour colour) {
    const MathBox& box = line.box;
    ImVec2 top = ImGui::GetCursorScreenPos();
    // `extra` adds height and `lead` is the part of it above the text. With lead 2, extra 4,
    // ascent 16 and descent 6 the line is 26 high, the baseline lies 18 below the top, and 2
    // points stay free at each end.
    ImVec2 size(std::min(box.width, limit), box.ascent + box.descent + extra);
    ImGui::ItemSize(size);
    ImRect bb(top, ImVec2(top.x + size.x, top.y + size.y));
    // ItemSize has already moved the cursor, so a line scrolled out of view skips its painting but
    // keeps its height.
    if (!ImGui::ItemAdd(bb, 0)) return;
    ImDrawList* d = ImGui::GetWindowDrawList();
    d->PushClipRect(ImVec2(bb.Min.x - 2, bb.Min.y - 2), ImVec2(bb.Max.x + 2, bb.Max.y + 2), true);
    paint_formula_box(*d, box.items, im(colour), ImVec2(top.x, top.y + lead + box.ascent));
    d->PopClipRect();
}

// The equation as styled runs, for a capability without a typeset formula: plain runs at 20
// points centred on the line, superscripts raised and subscripts lowered at 13.2.
void equation_runs(const std::vector<EqRun>& runs, Colour colour, float avail) {
    struct Piece {
        std::string text;
        float size;
        int align;  // -1 top, 0 centre, 1 bottom
        ImVec2 extent;
    };
    ImFont* font = font_for(Face::Regular, 20);
    std::vector<Piece> pieces;
    for (const EqRun& run : runs) {
        float size = run.style == 1 || run.style == 2 ? 13.2f : 20.0f;
        int align = run.style == 1 ? -1 : run.style == 2 ? 1 : 0;
        // Words of a run may go to the next line; the blank stays with the word before it.
        std::string_view rest = run.text;
        while (!rest.empty()) {
            std::size_t cut = rest.find(' ');
            // The cut falls just after the blank: "a + b" becomes "a ", "+ " and "b". At least one
            // character is taken each time, so the loop ends.
            cut = cut == std::string_view::npos ? rest.size() : cut + 1;
            std::string text(rest.substr(0, cut));
            rest.remove_prefix(cut);
            ImVec2 e = font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
            pieces.push_back({std::move(text), size, align, e});
        }
    }
    // Without this return, an empty equation would still produce one empty line and claim its
    // height.
    if (pieces.empty()) return;
    float line_h = font->CalcTextSizeA(20.0f, FLT_MAX, 0, "Ag").y;
    // Lines of pieces, then painted.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    float x = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The test on x keeps a piece wider than `avail` from leaving an empty line before it.
        // With 100 available and pieces of 60, 30 and 40, the third would reach 130, so the lines
        // are pieces 0 to 1 and piece 2.
        if (x > 0 && x + pieces[i].extent.x > avail) {
            lines.emplace_back(start, i);
            start = i;
            x = 0;
        }
        x += pieces[i].extent.x;
    }
    // The loop closes a line only when another piece overflows it, so the last one is closed here.
    lines.emplace_back(start, pieces.size());
    ImVec2 origin = ImGui::GetCursorScreenPos();
    float widest = 0;
    ImDrawList* d = ImGui::GetWindowDrawList();
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float px = origin.x;
        float top = origin.y + static_cast<float>(l) * line_h;
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
            const Piece& piece = pieces[i];
            float y = piece.align < 0   ? top
                      : piece.align > 0 ? top + line_h - piece.extent.y
                                        : top + (line_h - piece.extent.y) / 2;
            d->AddText(font, piece.size, ImVec2(px, y), im(colour), piece.text.data(),
                       piece.text.data() + piece.text.size());
            px += piece.extent.x;
        }
        widest = std::max(widest, px - origin.x);
    }
    ImVec2 size(widest, line_h * static_cast<float>(lines.size()));
    // AddText does not move the cursor, so the whole block is claimed at the end, once its widest
    // line is known.
    ImGui::ItemSize(size);
    ImGui::ItemAdd(ImRect(origin, ImVec2(origin.x + size.x, origin.y + size.y)), 0);
}

void formula_block(const CapData& cap, const Palette& p, float width) {
    // A false result from validate_math_node lets the tree be typeset; a rejected tree falls
    // through to the runs, which draw nothing if `eq` is empty.
    if (cap.math && !validate_math_node(*cap.math)) {
        const MathContext context{installed_math_fonts(), im(p.text), im(p.text)};
        float limit = std::max(width, 80.0f);
        // Fitted lines stack without style spacing; the 4 extra points of each line separate them.
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
        for (const FormulaLine& line : fit_formula_lines(context, *cap.math, kFormulaSize, limit))
            formula_line(line, limit, 2, 4, p.text);
        ImGui::PopStyleVar();
        return;
    }
    equation_runs(cap.eq, p.text, width);
}

void condition_line(const Palette& p, const quorin::JsonValue& condition, const quorin::JsonValue* tree, float width) {
    float start = ImGui::GetCursorPosX();
    label(Face::Regular, 15.5f, p.accent, "\u2022");
    ImGui::SameLine();
    // The bullet and the spacing after it are taken off the width, so wrapped text stays within
    // the section.
    float rest = std::max(width - (ImGui::GetCursorPosX() - start), 1.0f);
    if (tree) {
        const MathContext context{installed_math_fonts(), im(p.text), im(p.text)};
        float limit = std::max(rest, 80.0f);
        formula_line(fit_condition(context, *tree, kConditionSize, limit), limit, 1, 2, p.text);
        return;
    }
    // A condition that is not a string is shown as its JSON text.
    std::string text = condition.is_string() ? condition.text() : quorin::json_write(condition);
    label(Face::Regular, 15.5f, p.text, text, rest);
}

// A box filled with the tile colour behind what `body` draws, with inner margins.
template <class Body>
void tile_box(const Palette& p, float w, Body&& body) {
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImDrawList* d = ImGui::GetWindowDrawList();
    // The tile's height is known only after the body is drawn. The body therefore goes to channel
    // 1 and the fill to channel 0 afterwards, and the merge puts the fill behind. ImDrawList
    // splits do not nest, so `body` must not split this draw list itself.
    d->ChannelsSplit(2);
    d->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(pos.x + 14, pos.y + 10));
    ImGui::BeginGroup();
    ImGui::PushItemWidth(w - 28);
    // Widens the group to the full inner width even when the content is narrower.
    ImGui::Dummy(ImVec2(std::max(w - 28, 1.0f), 0));
    body(std::max(w - 28, 1.0f));
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    ImVec2 end(pos.x + w, ImGui::GetItemRectMax().y + 10);
    d->ChannelsSetCurrent(0);
    d->AddRectFilled(pos, end, im(p.tile), 10);
    d->ChannelsMerge();
    // Moving the cursor alone does not extend the parent's content; the empty dummy after it
    // registers the tile's bottom edge.
    ImGui::SetCursorScreenPos(ImVec2(pos.x, end.y));
    ImGui::Dummy(ImVec2(0, 0));
}

// Moves the cursor by `points` in total, since ImGui adds the item spacing after the dummy. With a
// spacing of 4, gap(12) makes a dummy of 8, while gap(2) makes one of 0 and still moves 4.
void gap(float points) { ImGui::Dummy(ImVec2(0, std::max(points - ImGui::GetStyle().ItemSpacing.y, 0.0f))); }

}  // namespace

void explanation_body(Frame& f, const app::CapabilityPage& page) {
    const Palette& p = f.palette;
    float width = std::max(ImGui::GetContentRegionAvail().x - 6, 1.0f);
    ImGui::PushItemWidth(width);
    // The group makes the section a single item for the caller; the wrap position and item width
    // pushed around it are popped in reverse order below.
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    if (page.result && page.result->solved && page.result->explanation) {
        label(Face::Bold, 15, p.text, "What this means");
        gap(2);
        label(Face::Regular, 14.5f, p.text, *page.result->explanation, width);
        gap(12);
    }
    if (const CapData* cap = page.cap_data) {
        if (!cap->eq.empty() || cap->math) {
            label(Face::Bold, 15, p.text, "Formula");
            gap(2);
            tile_box(p, width, [&](float inner) { formula_block(*cap, p, inner); });
            gap(8);
        }
        if (!cap->purpose.empty()) {
            label(Face::Regular, 15.5f, p.muted, cap->purpose, width);
            gap(8);
        }
        if (!cap->conditions.empty()) {
            section_label(p.faint, "Holds when");
            for (std::size_t i = 0; i < cap->conditions.size(); ++i) {
                const quorin::JsonValue* tree = nullptr;
                // `cond_math` runs parallel to `conditions` by index but may be shorter or hold
                // empty or null entries. In those cases, or if the tree is rejected, `tree` stays
                // null and the condition is written as text.
                if (i < cap->cond_math.size() && cap->cond_math[i] && !cap->cond_math[i]->is_null() &&
                    !validate_math_node(*cap->cond_math[i]))
                    tree = &*cap->cond_math[i];
                ImGui::PushID(static_cast<int>(i));
                condition_line(p, cap->conditions[i], tree, width);
                ImGui::PopID();
            }
        }
    }
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    ImGui::PopItemWidth();
}

}  // namespace kalvor::window
