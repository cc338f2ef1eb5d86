// The 1280 x 720 thumbnail of a lesson video: one frame, darkened from the left, with the kicker,
// the title in large bold type, an accent bar and the product word.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "recording/frame_grab.hpp"

namespace kalvor::recording {

inline constexpr std::uint32_t kThumbnailWidth = 1280;
inline constexpr std::uint32_t kThumbnailHeight = 720;

struct ThumbnailLayout {
    float font_size = 84;
    std::vector<std::string> lines;
    float kicker_y = 0;         // baseline
    std::vector<float> line_y;  // baselines
    float bar_y = 0;            // top
};

// The title's size (84 down to 44 in steps of 4) and lines, and where everything stands.
ThumbnailLayout thumbnail_layout(std::string_view title);
// Full Unicode upper-casing.
std::string unicode_upper(std::string_view text);
// The overlay drawn over the frame.
std::string thumbnail_svg(std::string_view title, std::string_view kicker);

Status make_thumbnail(const std::string& ffmpeg, const std::filesystem::path& video, std::string_view title,
                      double seconds, std::string_view kicker, const std::filesystem::path& work_folder,
                      const std::filesystem::path& thumbnail);

}  // namespace kalvor::recording
