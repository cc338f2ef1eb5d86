#include "platform/launch.hpp"

#include <cstdlib>

#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "app/renderer.hpp"
#include "automation/launch_options.hpp"
#include "platform/gui_shell.hpp"
#include "window/hooks.hpp"

namespace kalvor::platform {

std::optional<std::string> launch_window(const LaunchOptions& options) {
    using namespace kalvor::app;
    window::window_hooks().started_renderer = started_renderer;
    const auto requested = requested_renderer(options.renderer, std::getenv("KALVOR_RENDERER"));
    const std::vector<RendererId> order = plan_renderers_in(data_folder(), requested);

    std::optional<std::string> last_error;
    for (RendererId id : order) {
        set_current_renderer(id);
        WindowSettings settings;
        settings.title = app_title();
        settings.app_id = program_name();
        if (options.size) {
            settings.width = options.size->first;
            settings.height = options.size->second;
        }
        settings.renderer = id;
        const LaunchOptions attempt = options;  // each attempt starts from the options as given
        auto error = run_gui(settings, attempt);
        const std::string name(renderer_short_name(id));
        if (!error) {
            append_log("closed normally (renderer " + name + ")");
            return std::nullopt;
        }
        append_log("renderer " + name + " did not start: " + *error);
        last_error = std::move(error);
    }
    return last_error;
}

}  // namespace kalvor::platform
