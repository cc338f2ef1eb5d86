// Text in the video: the caption band near the bottom of the frame and the full-frame title
// card, written as SVG and drawn with the built-in fonts; text is measured and wrapped with the
// same renderer, so lines break where the drawn text would overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recording/recording.hpp"

namespace kalvor::recording {

inline constexpr std::string_view kTextFamily = "Liberation Sans, DejaVu Sans";

// A transparent picture of that size with the SVG drawn at 1:1; none when it cannot be read.
std::optional<RgbaImage> rasterize_svg(std::string_view svg, std::uint32_t width, std::uint32_t height);
float measure_text(std::string_view text, float size, bool bold);
std::vector<std::string> wrap_text(std::string_view text, float max_width, float size, bool bold);
std::string escape_svg_text(std::string_view text);

// The caption band's SVG and its size, for a frame of this size.
struct CaptionLayout {
    std::string svg;
    std::uint32_t width = 0, height = 0;
    float font_size = 0;
    std::vector<std::string> lines;
};
CaptionLayout caption_layout(std::string_view text, std::uint32_t frame_width, std::uint32_t frame_height);
std::string title_card_svg(std::string_view title, std::string_view line, std::uint32_t width, std::uint32_t height,
                           bool dark);

Status show_caption(Recording& rec, std::string_view text, float seconds);
// The texts of a title card, refused as a whole before any of them is used (refuse_nul).
Status check_title_texts(std::string_view title, std::string_view line, const std::optional<std::string>& chapter);
Status title_card(Recording& rec, std::string_view title, std::string_view line, float seconds,
                  const std::optional<std::string>& chapter);

}  // namespace kalvor::recording
