#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::app {

using Args = std::vector<std::string>;

inline constexpr std::string_view kVersion = "1.5.0";
inline constexpr std::string_view kModelId = "bayesian_statistics";
// Short name of the direct OpenGL renderer (the window launch also takes "opengl" for it).
inline constexpr std::string_view kDirectGlRenderer = "gldirect";

std::string app_title();
std::string program_name();
std::string version_line();  // with its line end
std::string usage_text();    // six lines, each with its line end

// The argument after the first one equal to `name`; none when there is none or it is last.
std::optional<std::string> option_value(const Args& args, std::string_view name);
bool has_flag(const Args& args, std::string_view name);
std::vector<std::string> option_values(const Args& args, std::string_view name);

// Every argument but those equal to "--headless", in order; one that is the value of the option
// before it ("--out --headless") is kept.
Args relaunch_arguments(const Args& args);

struct ExitStatus;

// What the relaunch exits with, from how xvfb-run ended: the program's exit code, or 1 when the
// program (or xvfb-run) ended by a signal.
int relaunch_status(const ExitStatus& xvfb_run);

struct SpawnResult {
    bool started = false;
    int status = 0;     // the exit status to pass on (`relaunch_status`)
    std::string error;  // the system's error text when not started
};

// Runs xvfb-run (found on PATH) around `program` with the given arguments, as a list, no shell,
// in a process group of its own. A stop signal to this process reaches the program, which
// finishes its files; the group is ended a minute later at the latest, and when xvfb-run ends.
SpawnResult run_under_xvfb(const std::string& program, const Args& args);

// Returns when a display exists; otherwise runs the program again under xvfb-run and ends the
// process with the child's status (1 when it ended by a signal; 2 with a message when xvfb-run
// cannot start), or by the stop signal this process was given, once the child has ended.
void relaunch_headless(const Args& args);

}  // namespace kalvor::app
