/*
 * Opens the program's window by running the GUI shell once per renderer until one run ends without
 * an error. The renderer order comes from the launch options, the environment and the data folder.
 * Each failed attempt is logged and its error kept, so the caller gets the last one when no
 * renderer runs. A normal close ends the loop at once.
 */
#include "platform/launch.hpp"

#include <png.h>

#include <cstdlib>

#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "app/renderer.hpp"
#include "automation/launch_options.hpp"
#include "platform/gui_shell.hpp"
#include "resources/icon.hpp"
#include "window/hooks.hpp"

namespace kalvor::platform {

std::optional<app::RgbaImage> decode_png(std::span<const unsigned char> png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
    // The format must be set before the size is computed, since PNG_IMAGE_SIZE depends on it: 256
    // x 256 as RGBA gives 262144 bytes.
    image.format = PNG_FORMAT_RGBA;
    app::RgbaImage out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

std::optional<app::RgbaImage> program_icon() { return decode_png(resource_icon()); }

std::optional<std::string> launch_window(const LaunchOptions& options) {
    using namespace kalvor::app;
    window::window_hooks().started_renderer = started_renderer;
    const auto requested = requested_renderer(options.renderer, std::getenv("KALVOR_RENDERER"));
    const std::vector<RendererId> order = plan_renderers_in(data_folder(), requested);

    std::optional<std::string> last_error;
    for (RendererId id : order) {
        // Set before run_gui, so the current renderer is already the one being tried while its
        // window runs.
        set_current_renderer(id);
        WindowSettings settings;
        settings.title = app_title();
        settings.app_id = program_name();
        if (options.size) {
            settings.width = options.size->first;
            settings.height = options.size->second;
        }
        settings.icon = program_icon();  // a window without an icon when it does not decode
        settings.renderer = id;
        const LaunchOptions attempt = options;  // each attempt starts from the options as given
        auto error = run_gui(settings, attempt);
        const std::string name(renderer_short_name(id));
        if (!error) {
            append_log("closed normally (renderer " + name + ")");
            return std::nullopt;
        }
        append_log("renderer " + name + " did not start: " + *error);
        // The message is moved out only after the log line above has read it.
        last_error = std::move(error);
    }
    return last_error;
}

}  // namespace kalvor::platform
