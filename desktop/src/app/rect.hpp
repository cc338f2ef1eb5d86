// A rectangle of the screen in the toolkit's points (left, top, right, bottom), as the screen
// record, the shell and automation exchange them without depending on the toolkit's types.
#pragma once

#include <algorithm>

namespace kalvor::app {

struct Rect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    // No positive width or no positive height.
    bool empty() const { return !(right > left) || !(bottom > top); }
    bool contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect intersect(const Rect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace kalvor::app
