#include "app/command_line.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/catalog.hpp"

extern char** environ;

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

Args relaunch_arguments(const Args& args) {
    Args out;
    for (const auto& a : args)
        if (a != "--headless") out.push_back(a);
    return out;
}

SpawnResult run_under_xvfb(const std::string& program, const Args& args) {
    std::vector<std::string> argv_text = {"xvfb-run", "-a", "-s", "-screen 0 3840x2160x24 -nolisten tcp", program};
    for (const auto& a : relaunch_arguments(args)) argv_text.push_back(a);
    std::vector<char*> argv;
    for (auto& s : argv_text) argv.push_back(s.data());
    argv.push_back(nullptr);

    SpawnResult r;
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, "xvfb-run", nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        r.error = std::strerror(err);
        return r;
    }
    r.started = true;
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) {
            r.status = 1;
            return r;
        }
    }
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 1;
    return r;
}

void relaunch_headless(const Args& args) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string program = ec || self.empty() ? std::string("kalvor") : self.string();
    std::fflush(stdout);
    const SpawnResult r = run_under_xvfb(program, args);
    if (!r.started) {
        std::fprintf(stderr, "--headless needs xvfb-run (package xvfb) when there is no display: %s\n",
                     r.error.c_str());
        std::exit(2);
    }
    std::exit(r.status);
}

}  // namespace kalvor::app
