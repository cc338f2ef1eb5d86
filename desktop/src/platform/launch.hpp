// Opens the program's window, trying the renderers in order until one runs.
#pragma once

#include <optional>
#include <string>

namespace kalvor {
struct LaunchOptions;
}

namespace kalvor::platform {

// Blocks while the window is open: none after it was closed, else the last renderer's error.
std::optional<std::string> launch_window(const LaunchOptions& options);

}  // namespace kalvor::platform
