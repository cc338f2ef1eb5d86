// The kalvor program: version line, usage text, headless relaunch, then the window.
#include <cstdio>
#include <string>

#include "app/command_line.hpp"
#include "app/data_folder.hpp"

namespace {

// The window comes with its own layer; until then every attempt to open it fails.
std::string launch_window() { return "no window in this build"; }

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

    const std::string error = launch_window();
    append_log("the window could not open: " + error);
    std::fprintf(stderr, "KALVOR could not open its window: %s\n", error.c_str());
    return 1;
}
