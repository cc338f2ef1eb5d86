// The widgets that give the pages their look, and painters of text at any size. Widgets take
// their place in the toolkit's current layout and report what happened to them.
#pragma once

#include <imgui.h>

#include <functional>
#include <string>
#include <string_view>

#include "app/rect.hpp"
#include "window/fonts.hpp"
#include "window/palette.hpp"

namespace kalvor::window {

struct Response {
    ImVec2 min, max;
    bool hovered = false;
    bool clicked = false;
    app::Rect rect() const { return {min.x, min.y, max.x, max.y}; }
};

ImU32 im(Colour c);
ImVec4 im4(Colour c);
inline app::Rect to_rect(ImVec2 a, ImVec2 b) { return {a.x, a.y, b.x, b.y}; }
inline app::Rect item_rect() { return to_rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()); }
// The visible part of the current window (its clip rectangle).
app::Rect clip_rect();

ImVec2 text_size(Face face, float size, std::string_view text, float wrap_width = 0);
// The text cut to one line of at most `max_width` points, ending in "…" when cut.
std::string ellipsize(Face face, float size, std::string_view text, float max_width);
// The same in a font of the caller's.
std::string ellipsize_in(ImFont* font, float size, std::string_view text, float max_width);

// The text as it fits into `max_height` when wrapped at `wrap_width`: whole when it does, else its
// lines up to the last that fits, that line cut with "…" and the count of characters left out.
std::string cut_to_height(Face face, float size, std::string_view text, float wrap_width, float max_height);

// Paints one line with its top-left corner at (x, y), cut with "…" at max(max_width, 10).
void paint_text_line(ImDrawList* draw, std::string_view text, Colour colour, bool bold, float x, float y, float size,
                     float max_width);
void paint_text(ImDrawList* draw, Face face, float size, ImVec2 pos, Colour colour, std::string_view text,
                float wrap_width = 0);

// A text item of the layout; `wrap_width` 0 keeps it on one line, a negative value wraps at the
// available width.
Response label(Face face, float size, Colour colour, std::string_view text, float wrap_width = 0);
// One line cut with "…" at `max_width` (the available width when 0 or less).
Response label_line(Face face, float size, Colour colour, std::string_view text, float max_width = 0);

Response chip_button(const char* id, const Palette& p, std::string_view label, bool selected);
Response outline_button(const char* id, std::string_view label, Colour stroke, Colour text_colour);
Response primary_button(const char* id, const Palette& p, std::string_view label, bool enabled, float min_width,
                        float min_height);
// A clickable row of the full available width, 27 points high.
Response list_row(const char* id, const Palette& p, std::string_view label, bool selected, bool highlighted);
Response tab_button(const char* id, const Palette& p, std::string_view label, bool selected);
// A button without background or outline.
Response frameless_button(const char* id, Face face, float size, Colour colour, std::string_view label);
// The toolkit's spinner: an arc turning once a second whose length swings, `size` points square
// (18, the height of a widget, by default). The caller keeps the frames coming while it shows.
Response spinner(Colour colour, float size = 18);

// The text in capitals, bold, 11.5 points.
void section_label(Colour colour, std::string_view text);

std::string upper(std::string_view text);

// Where the cursor stands in a focused box whose text was replaced from outside.
enum class BoxCursor { SelectAll, AtEnd };

// Draws a text box over `text` with `draw`, the toolkit's editor of the id `id` in the current
// id scope; returns what `draw` returns. While the box has the keyboard focus the toolkit edits
// its own copy of the text and writes that copy back every frame, so a text put there from
// outside (a reading, a script's step, a key the window handles) would be lost: such a text
// replaces the box's copy before the box takes this frame's keys, and the box keeps the focus.
bool box_following_outside_text(const char* id, std::string& text, BoxCursor cursor,
                                const std::function<bool()>& draw);

// A one-line text box over `text`; true when the person changed it. A text put there from
// outside while it has the focus is shown selected.
bool text_box(const char* id, const char* hint, std::string& text);

// The toolkit's drop-down list, at most kDropdownMaxHeight high; ImGui::EndCombo closes it.
bool begin_dropdown(const char* id, const char* shown);

// A tooltip holds at most this many characters of its text, then "…" and the count left out, so
// that it stays on the screen and within what the toolkit draws in one piece.
inline constexpr std::size_t kTooltipChars = 1000;

// A tooltip with the text, cut to kTooltipChars.
void tooltip(std::string_view text);
// The tooltip while the last item is hovered.
void hover_text(std::string_view text);

}  // namespace kalvor::window
