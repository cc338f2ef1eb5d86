// The pages' sizes and positions as closed formulas of the space they get, so that they can be
// checked without drawing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/window_core.hpp"
#include "app/rect.hpp"

namespace kalvor::app {

// The height the answer section would like for the page's result (none before the first).
float answer_estimate(const std::optional<ComputeResult>& result);

enum class LayoutKind { Narrow, Wide, WideTabs };
std::string_view layout_name(LayoutKind kind);  // "narrow", "wide", "wide, figures and explanation as tabs"

// Where the capability page puts its sections in the area from (x0, y0) to (x1, y1). Rectangles a
// layout does not use stay empty.
struct CapabilityLayout {
    LayoutKind kind = LayoutKind::Narrow;
    Rect answer;
    Rect tab_row;  // narrow: the three tabs; wide with tabs: the two tabs of the right column
    Rect content;  // under the tab row: the section of the chosen tab
    Rect inputs;   // wide layouts
    Rect figures;  // "wide" only
    Rect explanation;
};

// `aspect` is the first figure's height over its width (unused without figures).
CapabilityLayout capability_layout(float x0, float x1, float y0, float y1, float answer_estimate,
                                   std::size_t figure_count, float aspect);

// The side of one figure with `columns` columns in an area `height` high and `width` wide.
float figure_size(std::size_t columns, float height, std::size_t count, float width, float aspect);

// The navigation panel shows when chosen, else when the window is at least 900 points wide.
bool navigation_visible(std::optional<bool> chosen, float screen_width);

// Input rows per line: two from a body width of 820 points.
int input_columns(float body_width);
// The width of an input line's name area.
float input_name_width(float available);
// The width of an input's value editor (text width, without the editor's margins).
float input_value_width(float available, bool has_unit);

// Topic columns of the model page: one per 340 points, 1 to 3.
int model_page_columns(float width);

// The example question as the empty ask box shows it; cut in a compact window.
std::string ask_hint(std::string_view example, bool compact, float box_width);

// Below this height the answer section shows its first row compactly.
inline constexpr float kCompactAnswerHeight = 170;
// The first answer value's size: tall or compact form, short or long value.
float first_value_size(std::string_view display_value, bool compact);

}  // namespace kalvor::app
