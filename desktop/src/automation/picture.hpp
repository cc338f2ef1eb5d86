// Pictures of the window: RGBA bytes with their size, the rectangles cut from them, and PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "automation/result.hpp"

namespace kalvor {

// Four bytes a pixel (red, green, blue, alpha), rows from the top, each row width * 4 bytes.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;

    std::size_t byte_size() const { return static_cast<std::size_t>(width) * height * 4; }
    // The buffer holds every pixel the size promises.
    bool complete() const { return width > 0 && height > 0 && rgba.size() >= byte_size(); }
};

// Pixels of a picture, origin at the top left; width and height at least 1.
struct PixelRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 1;
    std::uint32_t height = 1;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// 8-bit RGBA, the encoder's default compression. Fails with the encoder's or the system's text;
// the file is replaced whole (app/files.hpp), so a failure leaves the old one as it was.
Result<std::monostate> write_png(const std::filesystem::path& path, const RgbaImage& image);
// The same for pixels held elsewhere (width * height * 4 bytes).
Result<std::monostate> write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                                 const std::uint8_t* rgba);
// Any PNG the decoder reads, as 8-bit RGBA.
Result<RgbaImage> read_png(const std::filesystem::path& path);
// The bytes of a PNG file, bounded as this program's pictures are.
Result<std::string> read_png_file(const std::filesystem::path& path);

struct DecodedPng {
    enum class Problem { None, Unreadable, Empty, TooLarge } problem = Problem::None;
    std::string message;  // the decoder's, for Unreadable
    RgbaImage image;
};
// Pixels beyond `max_pixel_bytes` (width x height x 4) are refused before they are allocated.
DecodedPng decode_png(std::string_view bytes, std::uint64_t max_pixel_bytes);

}  // namespace kalvor
