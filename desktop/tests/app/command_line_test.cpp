#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "child_process.hpp"
#include "test_files.hpp"
#include "xvfb.hpp"

namespace {

using kalvor::test::read;

namespace fs = std::filesystem;
using namespace kalvor::app;

TEST(CommandLine, OptionReaders) {
    const Args a = {"--out",    "--headless", "--script", "one.json", "--only", "a",
                    "--script", "two.json",   "--only",   "b",        "--only"};
    EXPECT_EQ(option_value(a, "--out"), "--headless");
    EXPECT_TRUE(has_flag(a, "--headless"));
    EXPECT_EQ(option_value(a, "--script"), "one.json");
    EXPECT_EQ(option_values(a, "--only"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(option_value(Args{"--script"}, "--script"), std::nullopt);
    EXPECT_EQ(option_value(Args{"--Script", "x"}, "--script"), std::nullopt);
    EXPECT_FALSE(has_flag(Args{"--headless=1"}, "--headless"));
    // A "--headless" that is "--out"'s value stays, so that the child writes where the parent was
    // told to; the flag itself goes, also when given twice.
    EXPECT_EQ(relaunch_arguments(Args{"--headless", "--out", "--headless", "--do", "x y", "--headless"}),
              (Args{"--out", "--headless", "--do", "x y"}));
    EXPECT_EQ(relaunch_arguments(Args{"--script", "s.json", "--headless", "--headless"}), (Args{"--script", "s.json"}));
}

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

struct Sandbox {
    fs::path dir;
    Sandbox() {
        std::string t = (fs::temp_directory_path() / "kalvor-prog-XXXXXX").string();
        dir = ::mkdtemp(t.data());
        fs::create_directory(dir / "bin");
        fs::create_directory(dir / "data");
    }
    ~Sandbox() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A stand-in xvfb-run that records its arguments, one a line, then ends as told.
    void fake_xvfb(const std::string& ending) {
        const fs::path p = dir / "bin" / "xvfb-run";
        std::ofstream(p) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (dir / "args").string() << "\"\n"
                         << ending << "\n";
        fs::permissions(p, fs::perms::owner_all);
    }
    // Runs the built program with only the given environment; one that has not ended after two
    // minutes is stopped and reports -2.
    ProgramRun run(const Args& args, std::vector<std::string> env) {
        env.push_back("XDG_DATA_HOME=" + (dir / "data").string());
        std::vector<std::string> argv_text = {KALVOR_PROGRAM};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
        ProgramRun r;
        // A signal that ends the program itself is -1, never mistaken for a status it reports.
        if (const pid_t pid =
                kalvor::test::launch({.argv = argv_text, .env = env, .in = "/dev/null", .out = out, .err = err});
            pid > 0) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            int ws = 0;
            pid_t ended = 0;
            while ((ended = ::waitpid(pid, &ws, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (ended == pid) {
                r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
            } else {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &ws, 0);
                r.status = -2;
            }
        }
        r.out = read(out);
        r.err = read(err);
        return r;
    }
    std::string path_env() const { return "PATH=" + (dir / "bin").string(); }
};

// These runs must not open a real window: SDL's dummy video driver has no renderer, so every
// start attempt fails and the program says so.
const char* const kNoWindow = "SDL_VIDEODRIVER=dummy";
const std::string kWindowFailure = "KALVOR could not open its window: ";

TEST(Program, VersionUsageAndWindowFailure) {
    Sandbox box;
    const std::string version = "KALVOR Bayesian Statistics 1.5.0 (model bayesian_statistics)\n";
    const std::string usage_first =
        "usage: kalvor-bayesian-statistics [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] "
        "[--size WxH] [--renderer dx12|vulkan|gl|gldirect] [--screenshot file.png [--enlarge N]]\n";
    const std::string usage_last = "       kalvor-bayesian-statistics --selftest | --version\n";
    struct Case {
        Args args;
        int status;
        bool version, usage, window_failure;
    } cases[] = {
        {{"-V"}, 0, true, false, false},         {{"--help", "-V"}, 0, true, false, false},
        {{"-h"}, 0, false, true, false},         {{"--ask", "--help"}, 0, false, true, false},
        {{"--bogus"}, 1, false, false, true},    {{"--script"}, 1, false, false, true},
        {{"--headless"}, 1, false, false, true},  // nothing to automate: no relaunch
    };
    for (const auto& c : cases) {
        const ProgramRun r = box.run(c.args, {box.path_env(), kNoWindow});
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(r.status, c.status);
        if (c.version) {
            EXPECT_EQ(r.out, version);
        }
        if (c.usage) {
            EXPECT_TRUE(r.out.starts_with(usage_first)) << r.out;
            EXPECT_TRUE(r.out.ends_with(usage_last));
            EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6);
        }
        if (c.window_failure) {
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(r.err.starts_with(kWindowFailure)) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
    const std::string log = read(box.dir / "data" / "kalvor" / "kalvor.log");
    EXPECT_NE(log.find(" UTC the window could not open: "), std::string::npos);
}

// A data folder that is not safe to use (here a link) is refused, and said once: no log, crash
// report or renderer file is kept, where that used to happen without a word.
TEST(Program, ARefusedDataFolderIsSaid) {
    Sandbox box;
    fs::create_directories(box.dir / "linked");
    fs::create_directories(box.dir / "elsewhere");
    fs::create_directory_symlink(box.dir / "elsewhere", box.dir / "linked" / "kalvor");
    const ProgramRun r =
        box.run({"--open", "x/y"}, {box.path_env(), kNoWindow, "XDG_DATA_HOME=" + (box.dir / "linked").string()});
    EXPECT_EQ(r.status, 1);
    const std::string said = refused_data_folder_text(box.dir / "linked" / "kalvor");
    EXPECT_TRUE(r.err.starts_with(said)) << r.err;
    EXPECT_EQ(r.err.find(said, 1), std::string::npos);  // once
    EXPECT_TRUE(fs::is_empty(box.dir / "elsewhere"));
}

TEST(Program, HeadlessRelaunchUnderXvfbRun) {
    Sandbox box;
    const Args args = {"--screenshot", "shot.png", "--headless", "--out", "--headless", "--theme", "a b;c"};
    box.fake_xvfb("exit 7");
    ProgramRun r = box.run(args, {box.path_env()});
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(read(box.dir / "args"), "-a\n-s\n-screen 0 3840x2160x24 -nolisten tcp\n" +
                                          fs::canonical(KALVOR_PROGRAM).string() +
                                          "\n--screenshot\nshot.png\n--out\n--headless\n--theme\na b;c\n");

    // A program ended by a signal, which xvfb-run passes on as 128 and its number, gives 1; so does
    // xvfb-run ended by one. Exit codes pass unchanged.
    for (const auto& [ending, status] : {std::pair<std::string, int>{"/bin/sh -c 'kill -KILL $$'; exit $?", 1},
                                         {"/bin/sh -c 'kill -TERM $$'; exit $?", 1},
                                         {"kill -KILL $$", 1},
                                         {"exit 2", 2},
                                         {"exit 0", 0},
                                         {"exit 128", 128}}) {
        box.fake_xvfb(ending);
        r = box.run(args, {box.path_env()});
        EXPECT_EQ(r.status, status) << ending;
    }

    // A display, even an empty one, means no relaunch.
    fs::remove(box.dir / "args");
    for (const char* display : {"DISPLAY=", "WAYLAND_DISPLAY=wayland-0"}) {
        r = box.run(args, {box.path_env(), display, kNoWindow});
        EXPECT_EQ(r.status, 1) << display;
        EXPECT_TRUE(r.err.starts_with(kWindowFailure)) << r.err;
        EXPECT_FALSE(fs::exists(box.dir / "args"));
    }

    fs::remove(box.dir / "bin" / "xvfb-run");
    r = box.run(args, {box.path_env()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "--headless needs xvfb-run (package xvfb) when there is no display: No such file or directory\n");
}

// Without a display and without --headless the window does not open: the program says how to run
// it and ends, where the toolkit's offscreen driver ran a script unseen and a person's window,
// which nobody could close, for ever. With --headless the script runs under xvfb-run.
TEST(Program, WithoutADisplayTheWindowDoesNotOpen) {
    Sandbox box;
    const fs::path script = box.dir / "steps.json";
    std::ofstream(script) << R"(["open bayesian_statistics/beta_credible_interval", "state s.json"])";
    const std::string out = (box.dir / "out").string();
    const std::string said =
        "KALVOR could not open its window: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); add "
        "--headless to a run with --script, --do, --screenshot or --control, or start the program under xvfb-run\n";
    const Args runs[] = {{},
                         {"--ask", "What is the posterior mean of a Beta(2, 3) prior after 7 successes in 10 trials?"},
                         {"--open", "bayesian_statistics/beta_credible_interval"},
                         {"--script", script.string(), "--out", out},
                         {"--do", "open the beta credible interval", "--out", out},
                         {"--control", "--out", out},
                         {"--screenshot", (box.dir / "out" / "shot.png").string()}};
    // The whole environment of the run: no DISPLAY, no WAYLAND_DISPLAY, no video driver chosen;
    // only the sanitizers' settings of a sanitizer build come through (its leak check reads its
    // suppressions from them), and none of them can open a window.
    std::vector<std::string> env = {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")};
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    for (const Args& args : runs) {
        SCOPED_TRACE(args.empty() ? std::string("no arguments") : args.front());
        const ProgramRun r = box.run(args, env);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, said);
    }
    EXPECT_FALSE(fs::exists(box.dir / "out"));  // nothing ran
    const std::string log = read(box.dir / "data" / "kalvor" / "kalvor.log");
    EXPECT_EQ(log.find("window open"), std::string::npos) << log;
    EXPECT_NE(log.find(" UTC the window could not open: there is no display"), std::string::npos) << log;

    if (!kalvor::test::on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const ProgramRun r = box.run({"--script", script.string(), "--out", out, "--headless"}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{\"done\":true,\"steps\":2,\"ok\":true}"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(box.dir / "out" / "s.json"));
}

TEST(Program, ScriptErrors) {
    Sandbox box;
    const std::string missing = (box.dir / "missing.json").string();
    ProgramRun r = box.run({"--script", missing}, {box.path_env()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "could not read the script " + missing + ": No such file or directory\n");

    const fs::path bad = box.dir / "bad.json";
    std::ofstream(bad) << "{\"steps\": [";
    r = box.run({"--script", bad.string()}, {box.path_env()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.starts_with(bad.string() + ": the script is not valid JSON: ")) << r.err;
}

}  // namespace
