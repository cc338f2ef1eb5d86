// Opens the program's window, trying the renderers in order until one runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/shell.hpp"

namespace kalvor {
struct LaunchOptions;
}

namespace kalvor::platform {

// A PNG file's pixels as 8-bit RGBA; none when it does not decode.
std::optional<app::RgbaImage> decode_png(std::span<const unsigned char> png);

// The program's icon (256 x 256, built into the program), decoded afresh for each window.
std::optional<app::RgbaImage> program_icon();

// Blocks while the window is open: none after it was closed, else the last renderer's error.
std::optional<std::string> launch_window(const LaunchOptions& options);

}  // namespace kalvor::platform
