// The window tests run twice: the outer test starts this test program again under xvfb-run with
// a variable set, and the inner tests, skipped elsewhere, run inside that X server.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace kalvor::test {

// Whether an executable of that name is on PATH.
inline bool on_path(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "");
    for (std::string dir; std::getline(ss, dir, ':');)
        if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Whether this run is the inner one: the outer test's variable is set and there is a display.
inline bool inside_xvfb(const char* variable) {
    return std::getenv(variable) != nullptr && std::getenv("DISPLAY") != nullptr;
}

// Runs this test program again under xvfb-run, on a screen such as "1400x900x24", with
// `variable`=1 and only the tests the filter names; the status std::system gives.
inline int rerun_in_xvfb(const char* variable, std::string_view screen, std::string_view filter) {
    const std::string command = "env " + std::string(variable) + "=1 xvfb-run -a -s '-screen 0 " + std::string(screen) +
                                "' '" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=" + std::string(filter);
    return std::system(command.c_str());
}

}  // namespace kalvor::test
