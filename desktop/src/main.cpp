// The kalvor program: version line, usage text, headless relaunch, then the window.
#include <cstdio>
#include <string>

#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "automation/launch_options.hpp"
#include "platform/launch.hpp"

namespace {

// The window's options as far as the window reads them; the full command line comes with main's modes.
kalvor::LaunchOptions window_options(const kalvor::app::Args& args) {
    using kalvor::app::option_value;
    kalvor::LaunchOptions options;
    options.open = option_value(args, "--open");
    options.theme = option_value(args, "--theme");
    options.ask = option_value(args, "--ask");
    options.renderer = option_value(args, "--renderer");
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kalvor::app;
    const Args args(argv + (argc > 0 ? 1 : 0), argv + argc);

    if (has_flag(args, "-V") || has_flag(args, "--version")) {
        std::fputs(version_line().c_str(), stdout);
        return 0;
    }
    if (has_flag(args, "-h") || has_flag(args, "--help")) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }

    const bool automated = option_value(args, "--script") || has_flag(args, "--control") ||
                           option_value(args, "--screenshot") || option_value(args, "--do");
    if (automated && has_flag(args, "--headless")) relaunch_headless(args);

    set_crash_title(app_title());
    install_panic_hook();

    const auto failure = kalvor::platform::launch_window(window_options(args));
    if (!failure) return 0;
    const std::string& error = *failure;
    append_log("the window could not open: " + error);
    std::fprintf(stderr, "KALVOR could not open its window: %s\n", error.c_str());
    return 1;
}
