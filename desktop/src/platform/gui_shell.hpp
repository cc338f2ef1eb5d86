// The GUI shell: one native window on one renderer, running the App until the window closes.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/shell.hpp"

namespace kalvor::app {
struct App;
}

namespace kalvor {
struct LaunchOptions;
}

namespace kalvor::platform {

struct WindowSettings {
    std::string title;
    std::string app_id;
    float width = 1320;  // inner size, points
    float height = 860;
    float min_width = 640;
    float min_height = 480;
    std::optional<app::RgbaImage> icon;
    app::RendererId renderer = app::RendererId::Vulkan;
};

// For tests and benchmarks: stop after a number of frames, draw without waiting for input, act on
// the App before a frame and see each drawn frame.
struct RunLimits {
    int max_frames = 0;       // 0: until the window is closed
    bool continuous = false;  // draw frame after frame
    std::function<void(app::App&, app::Shell&, int frame)> before_frame;
    std::function<void(int frame)> after_frame;
};

// Runs the window until it is closed: none then, else why the renderer could not run.
std::optional<std::string> run_gui(const WindowSettings& settings, const LaunchOptions& options,
                                   const RunLimits& limits = {});

}  // namespace kalvor::platform
