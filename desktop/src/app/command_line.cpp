#include "app/command_line.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/catalog.hpp"
#include "app/files.hpp"
#include "app/processes.hpp"

namespace kalvor::app {

std::string app_title() {
    const IndexModel* model = find_catalog_model(kModelId);
    return model ? "KALVOR " + model->display : std::string("KALVOR");
}

std::string program_name() { return "kalvor-bayesian-statistics"; }

std::string version_line() {
    return app_title() + " " + std::string(kVersion) + " (model " + std::string(kModelId) + ")\n";
}

std::string usage_text() {
    const std::string p = program_name();
    const std::string pad = "       ";
    return "usage: " + p +
           " [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] [--size WxH] "
           "[--renderer dx12|vulkan|gl|" +
           std::string(kDirectGlRenderer) + "] [--screenshot file.png [--enlarge N]]\n" + pad + p +
           " --script tour.json [--out <folder>] [--headless] [--record video.mp4 [--fps N] [--frames]]\n" + pad + p +
           " --do \"open the beta credible interval and set alpha to 2\" [--plan] [--open <model>/<capability>] [--headless]\n" + pad +
           p + " --control [--out <folder>] [--headless]\n" + pad + p +
           " --course course.json --out <folder> [--headless] [--only <lesson id>]\n" + pad + p +
           " --selftest | --version\n";
}

std::optional<std::string> option_value(const Args& args, std::string_view name) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end() || it + 1 == args.end()) return std::nullopt;
    return *(it + 1);
}

bool has_flag(const Args& args, std::string_view name) {
    return std::find(args.begin(), args.end(), name) != args.end();
}

std::vector<std::string> option_values(const Args& args, std::string_view name) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) out.push_back(args[i + 1]);
    return out;
}

namespace {

// Options that take the next argument as their value.
constexpr std::string_view kValueOptions[] = {"--open",       "--theme",   "--ask",    "--size",   "--renderer",
                                              "--screenshot", "--enlarge", "--script", "--out",    "--record",
                                              "--fps",        "--do",      "--scale",  "--course", "--only"};

bool takes_value(std::string_view option) {
    return std::find(std::begin(kValueOptions), std::end(kValueOptions), option) != std::end(kValueOptions);
}

// The running program's path, or none.
std::optional<std::filesystem::path> own_program() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return std::nullopt;
    return self;
}

// The process group of a process, from /proc (the command name in parentheses may hold blanks).
std::optional<pid_t> process_group_of(const std::filesystem::path& stat_file) {
    auto text = read_file(stat_file, {4096});
    if (!text) return std::nullopt;
    const std::size_t close = text->rfind(')');
    if (close == std::string::npos) return std::nullopt;
    char state = 0;
    long parent = 0, group = 0;
    if (std::sscanf(text->c_str() + close + 1, " %c %ld %ld", &state, &parent, &group) != 3) return std::nullopt;
    return static_cast<pid_t>(group);
}

// Hands a stop signal to this program running inside xvfb-run's group, so that it finishes what
// it writes; the virtual display (also in the group) must stay up until it has. Before the
// program has started there is nothing to finish, and the whole group gets the signal.
void forward_to_program(pid_t group, int signal) {
    const auto self = own_program();
    bool found = false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (process_group_of(entry.path() / "stat") != group) continue;
        std::error_code link_ec;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", link_ec);
        if (!self || link_ec || exe != *self) continue;
        ::kill(static_cast<pid_t>(std::stol(name)), signal);
        found = true;
    }
    if (!found) ::kill(-group, signal);
}

}  // namespace

int relaunch_status(const ExitStatus& xvfb_run) {
    // xvfb-run, a shell script, passes on a program ended by a signal as 128 and its number; this
    // program's own exit codes are small.
    if (!xvfb_run.exited || xvfb_run.code > 128) return 1;
    return xvfb_run.code;
}

Args relaunch_arguments(const Args& args) {
    Args out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A "--headless" that is an option's value ("--out --headless") stays: the child needs
        // it as that value, and with the virtual display it does not relaunch again.
        const bool a_value = i > 0 && takes_value(args[i - 1]);
        if (args[i] != "--headless" || a_value) out.push_back(args[i]);
    }
    return out;
}

SpawnResult run_under_xvfb(const std::string& program, const Args& args) {
    std::vector<std::string> argv = {"xvfb-run", "-a", "-s", "-screen 0 3840x2160x24 -nolisten tcp", program};
    for (const auto& a : relaunch_arguments(args)) argv.push_back(a);

    // xvfb-run, the display server and the program lead a group of their own, which a terminal's
    // Ctrl+C does not reach: this process passes stop signals on, and ends the group when done.
    // A terminal's lines for the control channel are passed on through a pipe, since a process
    // outside the terminal's foreground group may not read it.
    const bool relay = ::isatty(0) == 1 && has_flag(args, "--control");
    SpawnResult r;
    auto child = Child::start(argv, {relay ? Stdio::Pipe : Stdio::Inherit, Stdio::Inherit, Stdio::Inherit});
    if (!child) {
        r.error = child.error().message;
        return r;
    }
    r.started = true;
    WaitOptions wait;
    wait.on_stop = OnStop::Forward;
    wait.forward = [group = child->pid()](int signal) { forward_to_program(group, signal); };
    wait.input_from = relay ? 0 : -1;
    auto ended = child->wait(wait);
    if (!ended) {
        r.status = 1;
        return r;
    }
    r.status = relaunch_status(ended->status);
    return r;
}

void relaunch_headless(const Args& args) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
    const auto self = own_program();
    const std::string program = self ? self->string() : std::string("kalvor");
    std::fflush(stdout);
    install_stop_signals();
    const SpawnResult r = run_under_xvfb(program, args);
    if (!r.started) {
        std::fprintf(stderr, "--headless needs xvfb-run (package xvfb) when there is no display: %s\n",
                     r.error.c_str());
        std::exit(2);
    }
    // Stopped by a signal: the caller sees this process end by it, once everything has ended.
    if (const int signal = stop_signal()) end_by_signal(signal);
    std::exit(r.status);
}

}  // namespace kalvor::app
