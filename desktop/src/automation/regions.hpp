// What automation needs of the window's pictures and named regions: the picture as an image,
// the pixels a region text names, the region an action works on, and typed prefixes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "app/rect.hpp"
#include "app/shell.hpp"
#include "automation/action.hpp"
#include "automation/picture.hpp"
#include "automation/result.hpp"

namespace kalvor {

Result<RgbaImage> picture_to_rgba(const app::RgbaImage& picture);

// A region name of the last frame, or "x,y,w,h" in pixels, kept within the picture.
Result<PixelRect> region_pixels(std::string_view region, const std::map<std::string, app::Rect>& regions,
                                std::uint32_t width, std::uint32_t height, float pixels_per_point);

// The image cut to the rectangle, kept within it.
RgbaImage crop_image(const RgbaImage& image, const PixelRect& rect);

// Word by word for up to 14 words, else 14 evenly spread prefixes; the last is the whole text.
std::vector<std::string> typing_prefixes(std::string_view text);

// The id of the region the action works on, when the last frame registered it.
std::optional<std::string> action_region_id(const app::App& app, const Action& action);

// Rounded half away from zero, as pixel sides are.
float round_half_away(float value);

}  // namespace kalvor
