/*
 * Keeps the visible part of each region a frame registers, and works out the offset that a scroll
 * request leads to.
 */
#include "app/screen_record.hpp"

#include <algorithm>

namespace kalvor::app {

std::string_view nav_row_kind_name(NavRowKind kind) {
    switch (kind) {
        case NavRowKind::Overview: return "overview";
        case NavRowKind::Topic: return "topic";
        case NavRowKind::Capability: return "capability";
    }
    return "topic";
}

void ScreenRecord::register_region(std::string id, const Rect& rect, const Rect& clip) {
    Rect cut = rect.intersect(clip);
    // An id registered earlier keeps its old rectangle here, whereas a visible one replaces it.
    if (cut.empty()) return;
    regions[std::move(id)] = cut;
}

const Rect* ScreenRecord::region(std::string_view id) const {
    auto it = regions.find(std::string(id));
    return it == regions.end() ? nullptr : &it->second;
}

float requested_offset(const ScrollRequest& request, std::optional<float> previous_offset) {
    switch (request.mode) {
        case ScrollRequest::Mode::Top: return 0;
        case ScrollRequest::Mode::Bottom:
            // The toolkit holds an area at its end for any offset past it.
            return 10'000'000.0f;
        case ScrollRequest::Mode::By: break;
    }
    // An area not drawn in the last frame counts from 0. Scrolling by -50 from 30 gives 0, not
    // -20.
    return std::max(0.0f, previous_offset.value_or(0.0f) + request.amount);
}

}  // namespace kalvor::app
