// scripts/run as a newcomer meets it without a display: it says how to run the window on a virtual
// screen (the command, to be pasted as it is, passes on exactly the arguments given) and which
// script to try headless; that script is in the repository and reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "automation/script.hpp"
#include "test_files.hpp"

#ifndef KALVOR_SOURCE_DIR
#error "KALVOR_SOURCE_DIR names the source tree, where scripts/ and docs/ lie"
#endif

namespace kalvor {
namespace {

struct Ran {
    int status = -1;
    std::string err;
};

// scripts/run with no display; nothing is built (it stops before).
Ran run_without_display(const std::string& args) {
    test::TempDir t;
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY bash " + std::string(KALVOR_SOURCE_DIR) +
                                "/scripts/run " + args + " 2> " + (t.path / "err").string() + " > /dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::read(t.path / "err")};
}

std::string virtual_screen_line(const std::string& err) {
    const std::size_t at = err.find("xvfb-run ");
    return at == std::string::npos ? std::string() : err.substr(at, err.find('\n', at) - at);
}

TEST(RunScript, WithoutADisplayItSaysWhatToRun) {
    Ran r = run_without_display("");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(virtual_screen_line(r.err), "xvfb-run -a -s \"-screen 0 1400x900x24\" scripts/run") << r.err;
    EXPECT_NE(r.err.find("scripts/run --script docs/tour.json --headless --out tour"), std::string::npos) << r.err;

    r = run_without_display("--open bayesian_statistics/beta_hdi --ask 'a b'");
    EXPECT_EQ(virtual_screen_line(r.err),
              "xvfb-run -a -s \"-screen 0 1400x900x24\" scripts/run --open bayesian_statistics/beta_hdi --ask a\\ b")
        << r.err;
}

// The tour that the message names reads as a script, and shows the window's main parts.
TEST(RunScript, TheTourIsAScript) {
    const std::string text = test::read(std::string(KALVOR_SOURCE_DIR) + "/docs/tour.json");
    const Result<Script> script = load_script(text);
    ASSERT_TRUE(script) << script.error().message;
    std::size_t screenshots = 0;
    for (const Step& step : script->steps) screenshots += step.action.is<Action::Screenshot>();
    EXPECT_GE(screenshots, 4u);
    EXPECT_TRUE(script->steps.back().action.is<Action::Quit>());
}

}  // namespace
}  // namespace kalvor
