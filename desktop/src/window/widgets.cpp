/*
 * Holds the text and button primitives the pages draw with, and the text box that follows changes
 * made outside it. Wrapped text goes through a cache shared by measuring, painting and cutting, so
 * a text is broken once and these agree on its lines. Buttons share one scheme: an invisible
 * toolkit button takes the space and the clicks, and the look is painted over the rectangle it
 * returns. The cache and the remembered text of the focused box are plain globals, tied to the
 * current toolkit context and meant for one drawing thread.
 */
#include "window/widgets.hpp"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

#include "app/text_routines.hpp"
#include "window/theme.hpp"

namespace kalvor::window {

ImU32 im(Colour c) { return IM_COL32(c.r, c.g, c.b, c.a); }
ImVec4 im4(Colour c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

// The clip rectangle in force at this moment, so a call inside a pushed clip gets the narrower
// one.
app::Rect clip_rect() {
    ImDrawList* d = ImGui::GetWindowDrawList();
    ImVec2 a = d->GetClipRectMin(), b = d->GetClipRectMax();
    return to_rect(a, b);
}

namespace {

// Text wrapped between words (the toolkit would also break after a point or comma, splitting
// numbers), once per change of the text, its font or its width rather than once per frame: a page
// with a long list wraps tens of thousands of characters. The toolkit still breaks a word longer
// than the width.
struct Wrapped {
    ImFont* font = nullptr;
    float size = 0;
    float width = 0;
    std::string source;
    std::string text;                  // the source with blanks turned into line breaks
    std::vector<std::size_t> starts;   // where each line of `text` starts, and its end
    std::vector<float> tops;           // each line's top below the first, and the height
    ImVec2 extent;
    int used = 0;                      // the frame that last asked for it
};

// The context and frame number of the last call tell when the entries have gone stale.
struct WrapCache {
    ImGuiContext* context = nullptr;
    int frame = -1;
    std::unordered_multimap<std::size_t, Wrapped> entries;
};
WrapCache g_wrap_cache;

// The key only narrows the search. Different texts may share one, which is why the entries sit in
// a multimap and `wrapped` compares the real values.
std::size_t wrap_key(ImFont* f, float size, float width, std::string_view text) {
    std::size_t h = std::hash<std::string_view>{}(text);
    for (std::size_t part : {std::hash<const void*>{}(f), std::hash<float>{}(size), std::hash<float>{}(width)})
        h ^= part + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

// The reference stays good when further texts are added, because the map's elements do not move.
// Entries are erased at the first call of a new frame or for another context, so it must not be
// kept beyond the current frame.
const Wrapped& wrapped(ImFont* f, float size, std::string_view text, float wrap_width) {
    WrapCache& cache = g_wrap_cache;
    ImGuiContext* context = ImGui::GetCurrentContext();
    const int frame = ImGui::GetFrameCount();
    // Entries hold font pointers that belong to a context. A new context may get the address of an
    // old one, and then a frame count that has gone backwards gives it away.
    if (cache.context != context || frame < cache.frame) {
        cache.entries.clear();
        cache.context = context;
    }
    // Runs once a frame, at its first wrapped text. In frame 100 a text last used in 99 stays and
    // one last used in 98 goes.
    if (frame != cache.frame) {
        cache.frame = frame;
        // Texts not drawn in the last frame are dropped once many have gathered (a window being
        // resized asks for every width once).
        if (cache.entries.size() > 256)
            std::erase_if(cache.entries, [&](const auto& e) { return e.second.used < frame - 1; });
    }
    const std::size_t key = wrap_key(f, size, wrap_width, text);
    auto [first, last] = cache.entries.equal_range(key);
    for (auto it = first; it != last; ++it) {
        Wrapped& w = it->second;
        if (w.font == f && w.size == size && w.width == wrap_width && w.source == text) {
            w.used = frame;
            return w;
        }
    }
    Wrapped w;
    w.font = f;
    w.size = size;
    w.width = wrap_width;
    w.source = std::string(text);
    // Breaking one pixel early leaves slack when the toolkit wraps the result again at the full
    // width, so a line that just fits is not broken a second time.
    w.text = app::wrap_between_words(text, wrap_width - 1, [&](std::string_view line) {
        return f->CalcTextSizeA(size, FLT_MAX, 0, line.data(), line.data() + line.size()).x;
    });
    w.extent = f->CalcTextSizeA(size, FLT_MAX, wrap_width, w.text.data(), w.text.data() + w.text.size());
    float top = 0;
    for (std::size_t start = 0;;) {
        std::size_t end = w.text.find('\n', start);
        if (end == std::string::npos) end = w.text.size();
        w.starts.push_back(start);
        w.tops.push_back(top);
        top += f->CalcTextSizeA(size, FLT_MAX, wrap_width, w.text.data() + start, w.text.data() + end).y;
        if (end == w.text.size()) break;
        start = end + 1;
    }
    // One past the end, as if a break followed the last line too: `starts[i + 1] - 1` is then the
    // end of line i for every line.
    w.starts.push_back(w.text.size() + 1);
    w.tops.push_back(top);
    w.used = frame;
    return cache.entries.emplace(key, std::move(w))->second;
}

// At most this many bytes go to the toolkit in one call: it reserves four vertices a byte at
// once, and one call may not pass 65,536 vertices with 16-bit indices.
constexpr std::size_t kTextBytesPerCall = 8000;

// The lines of wrapped text that meet the draw list's clip rectangle, painted a few lines at a
// time: the toolkit would otherwise emit every line above the visible part as well.
void paint_wrapped(ImDrawList* draw, ImFont* f, float size, ImVec2 pos, ImU32 colour, const Wrapped& w) {
    const ImVec2 clip_min = draw->GetClipRectMin(), clip_max = draw->GetClipRectMax();
    const std::size_t lines = w.starts.size() - 1;
    const float* tops = w.tops.data();
    std::size_t line = static_cast<std::size_t>(std::upper_bound(tops, tops + lines, clip_min.y - pos.y) - tops);
    line = line > 0 ? line - 1 : 0;
    while (line < lines && pos.y + tops[line] <= clip_max.y) {
        // Lines join the batch while they start inside the clip and the batch stays within the
        // byte limit. The first is taken unconditionally, so the outer loop always advances.
        std::size_t end = line + 1;
        while (end < lines && pos.y + tops[end] <= clip_max.y &&
               w.starts[end + 1] - 1 - w.starts[line] <= kTextBytesPerCall)
            ++end;
        const char* begin = w.text.data() + w.starts[line];
        // Leaves out the break that ends the batch; the next batch is placed by its own top
        // instead.
        const char* stop = w.text.data() + w.starts[end] - 1;
        // A single line longer than a call may take is cut; a line is never that wide on screen.
        if (static_cast<std::size_t>(stop - begin) > kTextBytesPerCall) stop = begin + kTextBytesPerCall;
        // The width is passed on so that a word too long for a line breaks here just as it did
        // when it was measured.
        draw->AddText(f, size, ImVec2(pos.x, pos.y + tops[line]), colour, begin, stop, w.width);
        line = end;
    }
}

}  // namespace

// Only a positive wrap width wraps and uses the cache; otherwise the text breaks at its own line
// breaks alone and is measured anew each time.
ImVec2 text_size(Face face, float size, std::string_view text, float wrap_width) {
    ImFont* f = font_for(face, size);
    if (wrap_width > 0) return wrapped(f, size, text, wrap_width).extent;
    return f->CalcTextSizeA(size, FLT_MAX, wrap_width, text.data(), text.data() + text.size());
}

std::string ellipsize_in(ImFont* f, float size, std::string_view text, float max_width) {
    // Advances are stored for the font's own size. In a font of 20 drawn at 15, an advance of 8
    // counts as 6.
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
        paint_wrapped(draw, f, size, pos, im(colour), wrapped(f, size, text, wrap_width));
        return;
    }
    draw->AddText(f, size, pos, im(colour), text.data(), text.data() + text.size(), wrap_width);
}

// A text that fits comes back unchanged. Otherwise the result is the whole lines before the last
// visible one, that line shortened with an ellipsis, and a note of how many characters were left
// out.
std::string cut_to_height(Face face, float size, std::string_view text, float wrap_width, float max_height) {
    ImFont* f = font_for(face, size);
    const Wrapped& w = wrapped(f, size, text, wrap_width);
    if (w.extent.y <= max_height) return std::string(text);
    // `tops[last + 2]` is the bottom of the line after `last`. With tops 0, 20, 40 and 60 and a
    // height of 45, the second line ends at 40 and is kept, while the third would end at 60.
    const std::size_t lines = w.starts.size() - 1;
    // The last line shown: the lowest that still ends within the height, the first at least.
    std::size_t last = 0;
    while (last + 1 < lines && w.tops[last + 2] <= max_height) ++last;
    // The wrapped text has the source's bytes, its blanks turned into breaks: offsets are shared.
    const std::size_t begin = w.starts[last], end = w.starts[last + 1] - 1;
    const std::string_view head = text.substr(0, begin);
    const std::string_view line = text.substr(begin, end - begin);
    const std::size_t total = app::char_count(text);
    const std::string_view ellipsis = "\u2026";
    // The final count depends on the cut, and the cut on the note's width. The note for the total
    // breaks the circle: the real number is never larger.
    const std::string widest_note = app::left_out_note(total);
    const float room = wrap_width - 1 - f->CalcTextSizeA(size, FLT_MAX, 0, widest_note.c_str()).x -
                       f->CalcTextSizeA(size, FLT_MAX, 0, ellipsis.data(), ellipsis.data() + ellipsis.size()).x;
    std::string cut = ellipsize_in(f, size, line, std::max(room, 10.0f));
    // The last visible line may fit uncut, but text below it is still missing, so it gets the
    // ellipsis all the same.
    if (!cut.ends_with(ellipsis)) cut += ellipsis;
    // The ellipsis is not part of the source, hence the one taken off: 40 characters before the
    // line and 11 in the cut make 50 kept, so of 100 the note counts 50.
    const std::size_t kept = app::char_count(head) + app::char_count(cut) - 1;
    return std::string(head) + cut + app::left_out_note(total - kept);
}

// Paints without taking any layout space; the caller must have reserved it. Text that is too wide
// ends in an ellipsis.
void paint_text_line(ImDrawList* draw, std::string_view text, Colour colour, bool bold, float x, float y, float size,
                     float max_width) {
    Face face = bold ? Face::Bold : Face::Regular;
    std::string line = ellipsize(face, size, text, std::max(max_width, 10.0f));
    paint_text(draw, face, size, ImVec2(x, y), colour, line);
}

// A negative wrap width means all the space left, 0 means no wrapping. The item has no id, so it
// reports hovering but never a click.
Response label(Face face, float size, Colour colour, std::string_view text, float wrap_width) {
    if (wrap_width < 0) wrap_width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    ImVec2 sz = text_size(face, size, text, wrap_width);
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::ItemSize(sz);
    ImRect bb(pos, ImVec2(pos.x + sz.x, pos.y + sz.y));
    ImGui::ItemAdd(bb, 0);
    // Text scrolled out of view has already taken its space above, so skipping the paint leaves
    // the scroll height and the returned rectangle as they are.
    if (ImGui::IsRectVisible(bb.Min, bb.Max))
        paint_text(ImGui::GetWindowDrawList(), face, size, pos, colour, text, wrap_width);
    return {bb.Min, bb.Max, ImGui::IsItemHovered(), false};
}

Response label_line(Face face, float size, Colour colour, std::string_view text, float max_width) {
    // Zero or less means the width available; the shortened text is then laid out as an ordinary
    // label.
    if (max_width <= 0) max_width = ImGui::GetContentRegionAvail().x;
    return label(face, size, colour, ellipsize(face, size, text, std::max(max_width, 10.0f)));
}

namespace {

// Paints nothing: callers draw over the returned rectangle. The size must not be zero, which the
// toolkit's invisible button does not accept. A disabled button still takes its space but reports
// no click.
Response framed_button(const char* id, ImVec2 size, bool enabled = true) {
    ImVec2 pos = ImGui::GetCursorScreenPos();
    if (!enabled) ImGui::BeginDisabled();
    bool clicked = ImGui::InvisibleButton(id, size);
    bool hovered = ImGui::IsItemHovered();
    if (!enabled) ImGui::EndDisabled();
    return {pos, ImVec2(pos.x + size.x, pos.y + size.y), hovered, clicked && enabled};
}

// A text of 40 by 13 with a least height of 28 gives 64 by 28: the padding sets the width, the
// minimum the height.
ImVec2 padded(ImVec2 text, float min_w, float min_h) {
    return ImVec2(std::max(text.x + 2 * kButtonPaddingX, min_w), std::max(text.y + 2 * kButtonPaddingY, min_h));
}

// A text larger than the button sticks out equally on both sides; nothing is cut here.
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
    // The draw list limits the radius to what the rectangle allows, so this large value gives
    // fully round ends at any size.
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
    // Disabled, the button changes both its fill and its text colour; the click is already
    // suppressed by `framed_button`.
    d->AddRectFilled(r.min, r.max, im(enabled ? kPrimaryFill : p.accent_soft), 10);
    centred_text(d, Face::Bold, 14.5f, r, enabled ? Colour{255, 255, 255, 255} : scaled(p.accent, 75), text);
    hand_cursor_if(r.hovered && enabled);
    return r;
}

Response list_row(const char* id, const Palette& p, std::string_view text, bool selected, bool highlighted) {
    // At least 1, since in a window with no room left the button's width would otherwise reach
    // zero or less.
    float w = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    Response r = framed_button(id, ImVec2(w, 27));
    // Rows out of view keep their place and their button, and only the painting is saved, which
    // matters in long lists.
    if (ImGui::IsRectVisible(r.min, r.max)) {
        ImDrawList* d = ImGui::GetWindowDrawList();
        if (selected)
            d->AddRectFilled(r.min, r.max, im(p.accent_soft), 7);
        else if (r.hovered)
            d->AddRectFilled(r.min, r.max, im(p.hover), 7);
        // Selection adds this bar and the fill; a row that is merely highlighted changes its text
        // colour alone. The bar runs from 6 to 21 of the 27, leaving 6 at both ends.
        if (selected)
            d->AddRectFilled(ImVec2(r.min.x, r.min.y + 6), ImVec2(r.min.x + 3, r.min.y + 21), im(p.accent), 2);
        paint_text_line(d, text, selected || highlighted ? p.accent : p.text, false, r.min.x + 10,
                        (r.min.y + r.max.y) * 0.5f - 9, 13.5f, w - 18);
    }
    hand_cursor_if(r.hovered);
    return r;
}

// `tab_width` in the reading box predicts this width for its wrapping rows, so the text size and
// padding have to change in both places.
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
    // Four pixels of room on each side of the text: 16 high text would give 24, so the least
    // height of 28 applies.
    Response r = framed_button(id, ImVec2(t.x + 8, std::max(t.y + 8, 28.0f)));
    centred_text(ImGui::GetWindowDrawList(), face, size, r, colour, text);
    return r;
}

std::string upper(std::string_view text) {
    std::string s(text);
    // The cast is needed because `toupper` is undefined for the negative values a plain char can
    // hold. It works byte by byte, so letters outside ASCII are not reliably raised.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void section_label(Colour colour, std::string_view text) { label(Face::Bold, 11.5f, colour, upper(text)); }

void tooltip(std::string_view text) {
    // Limits the length before the toolkit lays the text out; the wrap position below then grows
    // with the font, 450 wide at a font size of 15.
    const std::string shown = app::cut_with_count(text, kTooltipChars);
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30);
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

void hover_text(std::string_view text) {
    // Asks about the item submitted last, so it belongs directly after the widget it explains.
    if (ImGui::IsItemHovered()) tooltip(text);
}

Response spinner(Colour colour, float size) {
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(size, size));
    const float t = static_cast<float>(ImGui::GetTime());
    // The start goes round once a second while the arc's length swings between 240 degrees either
    // way with the sine of the time. A negative sweep runs backwards from the start, so the two
    // ends are sorted before the arc is drawn.
    const float start = t * 2 * IM_PI;
    const float sweep = 240.0f / 180.0f * IM_PI * std::sin(t);
    // The pixel taken off makes room for the stroke: size 18 gives radius 8 and a stroke 2 wide.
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
// Written after a box has been drawn and compared before it is drawn again, so a difference means
// the variable was changed from outside in between.
FocusedText g_focused_text;

// The focused box's own copy of its text becomes `text`, a fresh edit with no undo steps over
// the old text; the box keeps the focus, so no key typed next is lost.
void replace_edited_text(ImGuiInputTextState& state, const std::string& text, BoxCursor cursor) {
    // The extra unit is for the terminator. Characters of several bytes leave some units unused,
    // so the real length is taken from the conversion.
    const int units = static_cast<int>(text.size()) + 1;  // a UTF-8 byte gives at most one unit
    state.TextW.resize(units);
    const char* end = nullptr;
    state.CurLenW = ImTextStrFromUtf8(state.TextW.Data, units, text.data(), text.data() + text.size(), &end);
    // `end` is where the conversion stopped, so the byte length matches the characters actually
    // taken over.
    state.CurLenA = static_cast<int>(end - text.data());
    // The second copy is what the toolkit goes back to when the edit is cancelled; renewing it too
    // keeps Escape from bringing the old text back.
    for (ImVector<char>* copy : {&state.TextA, &state.InitialTextA}) {
        copy->resize(state.CurLenA + 1);
        std::copy(text.data(), end, copy->Data);
        (*copy)[state.CurLenA] = '\0';
    }
    state.TextAIsValid = true;
    // Undo records hold positions in the old text and would damage the new one. Undo points at the
    // start and redo points at the end of their buffers mean that both are empty.
    state.Stb.undostate.undo_point = 0;
    state.Stb.undostate.undo_char_point = 0;
    state.Stb.undostate.redo_point = STB_TEXTEDIT_UNDOSTATECOUNT;
    state.Stb.undostate.redo_char_point = STB_TEXTEDIT_UNDOCHARCOUNT;
    // With everything selected the next key typed replaces the new text; otherwise the cursor goes
    // to its end and typing continues it.
    if (cursor == BoxCursor::SelectAll) {
        state.SelectAll();
    } else {
        state.Stb.cursor = state.CurLenW;
        state.ClearSelection();
        state.Stb.has_preferred_x = 0;
    }
    // Scrolls the box to the cursor's new place, which may lie far from the old one.
    state.CursorFollow = true;
    state.CursorAnimReset();
}

}  // namespace

// `draw` must submit the input box under this same `id` and the same id stack, and as its last
// item: the state is looked up by the id, and the focus is asked of the last item. It returns what
// `draw` reports, so replacing the text from outside does not itself count as a change.
bool box_following_outside_text(const char* id, std::string& text, BoxCursor cursor,
                                 const std::function<bool()>& draw) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ImGuiID item = ImGui::GetID(id);
    FocusedText& last = g_focused_text;
    const bool mine = last.context == context && last.id == item;
    // Has to happen before drawing: a focused box works on its own copy and would write it back
    // over the outside change. In the first frame of focus nothing is remembered yet, so nothing
    // is replaced.
    if (mine && ImGui::GetActiveID() == item && last.text != text)
        if (ImGuiInputTextState* state = ImGui::GetInputTextState(item)) replace_edited_text(*state, text, cursor);
    const bool changed = draw();
    // Stores the text after this frame's typing, so the user's own edits are not taken for outside
    // changes next time. A box without focus clears the record only if it is its own; another box
    // may have claimed it already.
    if (ImGui::IsItemActive())
        last = {context, item, text};
    else if (mine)
        last = {};
    return changed;
}

bool text_box(const char* id, const char* hint, std::string& text) {
    // A text set from outside arrives selected, ready to be typed over.
    return box_following_outside_text(id, text, BoxCursor::SelectAll,
                                       [&] { return ImGui::InputTextWithHint(id, hint, &text); });
}

bool begin_dropdown(const char* id, const char* shown) {
    // Limits the list that the combo opens next, which scrolls beyond that height. As with the
    // toolkit's own call, the caller ends the combo only when this returned true.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, kDropdownMaxHeight));
    return ImGui::BeginCombo(id, shown);
}

}  // namespace kalvor::window
