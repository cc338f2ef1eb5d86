// The window tests (suites named *Inside) run in a virtual X server: CTest starts each of them
// through tests/in-xvfb, which sets KALVOR_TEST_IN_XVFB and DISPLAY. Run by hand without it, they
// skip.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace kalvor::test {

// Whether an executable of that name is on PATH.
inline bool on_path(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "");
    for (std::string dir; std::getline(ss, dir, ':');)
        if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Whether this run is inside the window tests' virtual X server.
inline bool inside_xvfb() { return std::getenv("KALVOR_TEST_IN_XVFB") != nullptr && std::getenv("DISPLAY") != nullptr; }

inline constexpr const char* kOutsideXvfb =
    "a window test: run it through ctest, or as desktop/tests/in-xvfb 1400x900x24 <test program> --gtest_filter=...";

}  // namespace kalvor::test
