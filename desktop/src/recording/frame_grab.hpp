// Single frames of a finished video, and the PNG files the course pictures are read from and
// written to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/picture.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

using Picture = RgbaImage;

// The filter that gives a frame the size w x h without stretching it: scaled to cover the size,
// then the centre cut out.
std::string cover_filter(std::uint32_t width, std::uint32_t height);
// Seconds with exactly three decimals (4.8 is "4.800").
std::string three_decimals(double seconds);
// ffmpeg's arguments (after the program) for one frame at `seconds` through the scale filter.
std::vector<std::string> grab_frame_arguments(const std::filesystem::path& video, double seconds,
                                              const std::string& scale, const std::filesystem::path& frame);
// "could not start ffmpeg: {}", or "ffmpeg failed: {}" with the last line of its error output.
Status grab_frame(const std::string& ffmpeg, const std::filesystem::path& video, double seconds,
                  const std::string& scale, const std::filesystem::path& frame);

// Any PNG as 8-bit RGBA: "could not read {}: {}", "empty picture", or "picture" for a size the
// buffer cannot hold.
Result<Picture> read_picture(const std::filesystem::path& path);
// "picture size" when the pixels fall short; "could not write {}: {}" when the file fails.
Status save_picture(const Picture& picture, const std::filesystem::path& path);

// Source-over at full opacity, straight alpha on both sides, `src`'s top left corner at (x, y);
// what falls outside `dst` is dropped.
void draw_over(Picture& dst, const Picture& src, std::int64_t x, std::int64_t y);

}  // namespace kalvor::recording
