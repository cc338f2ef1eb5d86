// What one frame drew: screen regions by id, scroll offsets by scroll-area name, the navigation
// rows, the capability page's layout and how its figures were shown. Automation reads the last
// complete record; the frame being drawn fills the current one.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/rect.hpp"

namespace kalvor::app {

enum class NavRowKind { Overview, Topic, Capability };

struct NavRow {
    std::string label;
    std::optional<std::string> target;  // model id (overview) or capability path (capability)
    NavRowKind kind = NavRowKind::Topic;
    Rect rect;
    bool selected = false;
    bool visible = false;
    std::optional<bool> expanded;  // topic rows only
};

std::string_view nav_row_kind_name(NavRowKind kind);  // "overview", "topic", "capability"

struct ScreenRecord {
    std::vector<NavRow> rows;
    std::map<std::string, float> scroll_offsets;
    std::string layout;  // "narrow", "wide", "wide, figures and explanation as tabs" or empty
    std::map<std::string, Rect> regions;
    bool figures_one_at_a_time = false;

    // Stores the rectangle cut to `clip` under the id, unless nothing of it is left.
    void register_region(std::string id, const Rect& rect, const Rect& clip);
    void record_scroll_offset(std::string name, float offset) { scroll_offsets[std::move(name)] = offset; }
    const Rect* region(std::string_view id) const;
};

struct ScrollRequest {
    enum class Mode { By, Top, Bottom };
    std::string area;
    Mode mode = Mode::By;
    float amount = 0;
};

// The offset that a request sets for its area, given the area's offset in the last frame (none
// when it was not drawn then).
float requested_offset(const ScrollRequest& request, std::optional<float> previous_offset);

// The scroll areas that scroll requests can reach.
inline constexpr std::string_view kScrollAreas[] = {"navigation", "model", "answer", "inputs", "explanation"};

}  // namespace kalvor::app
