// The program's modes, in order: version line, usage text, self-test, course build, then a run of
// the window, built from the command line. The neighbours it calls are given as hooks, so that
// main puts the real ones together and tests can watch every mode.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/launch_options.hpp"

namespace kalvor {

// The largest script file that is read.
inline constexpr std::size_t kMaxScriptFile = std::size_t{16} << 20;

struct CourseRequest {
    std::string course_file;
    std::string out;
    std::vector<std::string> only;
    bool headless = false;
};

struct ProgramHooks {
    std::function<int()> run_self_test;
    std::function<int(const CourseRequest&)> run_course;
    // Returns when a display exists; otherwise ends the process.
    std::function<void(const std::vector<std::string>&)> relaunch_headless;
    std::function<void()> install_panic_hook;
    // Reads the script's narration (none when it has none) against the script's folder into
    // the launch options, its cache folder defaulting to out/tts-cache; a message when invalid.
    // Without this hook the narration is not checked.
    std::function<std::optional<std::string>(const std::optional<quorin::JsonValue>& narration,
                                             const std::string& script_folder, const std::string& out,
                                             LaunchOptions& options)>
        read_narration;
    // Opens the window and returns once it has closed; the error text when it could not open.
    std::function<std::optional<std::string>(LaunchOptions& options)> launch_window;
    std::function<void(std::string_view line)> append_log;
};

// The launch options of a window run, or the status to exit with after a message on `err`
// (an unreadable script, a script that does not load, invalid narration).
struct LaunchBuild {
    std::optional<LaunchOptions> options;
    int status = 0;
};
LaunchBuild build_launch_options(const std::vector<std::string>& args, const ProgramHooks& hooks, std::FILE* err);

// "--size" as "<w>x<h>" or "<w>X<h>", sides trimmed; none when a side is not a number.
std::optional<std::pair<float, float>> read_window_size(std::string_view text);
// "--scale" kept only within 0.5 to 4.
std::optional<float> read_window_scale(std::string_view text);
// "--fps": 1 to 120, else 30.
std::uint32_t read_frame_rate(const std::optional<std::string>& text);

// The whole program after its name: every mode, the exit status as the result.
int run_program(const std::vector<std::string>& args, const ProgramHooks& hooks, std::FILE* out, std::FILE* err);

}  // namespace kalvor
