// A whole lesson video at a glance: 24 frames at even intervals in 6 columns and 4 rows on a dark
// sheet of 2360 x 1024 pixels, each labelled with its time.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "recording/frame_grab.hpp"

namespace kalvor::recording {

inline constexpr std::uint32_t kSheetWidth = 2360;
inline constexpr std::uint32_t kSheetHeight = 1024;
inline constexpr int kSheetFrames = 24;
inline constexpr std::uint32_t kCellWidth = 384;
inline constexpr std::uint32_t kCellHeight = 216;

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

// The frame on screen at each of the 24 times of a video of `length` seconds at `fps` frames a
// second: frame floor(t x fps), never past the last one, so every time falls inside the video.
std::array<std::uint64_t, kSheetFrames> contact_sheet_frame_numbers(
    const std::array<std::uint64_t, kSheetFrames>& millis, double length, std::uint32_t fps);
// ffmpeg's arguments (after the program) that write the given frames, in ascending order and
// each once, fitted into a 384 x 216 cell without stretching, as sheet00.png, sheet01.png, ...
// in the work folder: one run for the whole sheet.
std::vector<std::string> contact_sheet_arguments(const std::filesystem::path& video,
                                                 const std::vector<std::uint64_t>& frames,
                                                 const std::filesystem::path& work_folder);

Status make_contact_sheet(const std::string& ffmpeg, const std::filesystem::path& video,
                          const std::filesystem::path& work_folder, double length, std::uint32_t fps,
                          const std::filesystem::path& sheet);

}  // namespace kalvor::recording
