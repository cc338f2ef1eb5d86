// A whole lesson video at a glance: 24 frames at even intervals in 6 columns and 4 rows on a dark
// sheet of 2360 x 1024 pixels, each labelled with its time.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "recording/frame_grab.hpp"

namespace kalvor::recording {

inline constexpr std::uint32_t kSheetWidth = 2360;
inline constexpr std::uint32_t kSheetHeight = 1024;
inline constexpr int kSheetFrames = 24;

// Whole milliseconds of frame k: (k + 0.5) x length / 24 seconds, rounded.
std::array<std::uint64_t, kSheetFrames> contact_sheet_millis(double length);
// "1:23.4": minutes, seconds in two digits, tenths.
std::string contact_label_time(std::uint64_t millis);
// The 24 labels as one SVG of the sheet's size.
std::string contact_labels_svg(const std::array<std::uint64_t, kSheetFrames>& millis);
struct CellOrigin {
    std::int64_t x, y;
};
CellOrigin contact_cell(int k);

Status make_contact_sheet(const std::string& ffmpeg, const std::filesystem::path& video,
                          const std::filesystem::path& work_folder, double length, const std::filesystem::path& sheet);

}  // namespace kalvor::recording
