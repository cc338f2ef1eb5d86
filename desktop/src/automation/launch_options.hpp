// What a window run is given: the window options of the command line and the plan that drives
// the window (a person, the control channel, or a script).
#pragma once

#include <any>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "automation/script.hpp"

namespace kalvor {

using RecordSettings = RecordOptions;

struct StartPlan {
    struct Interactive {};
    struct Control {
        std::string out;
    };
    struct Scripted {
        Script script;
        std::string out;
    };
    std::variant<Interactive, Control, Scripted> mode = Interactive{};
};

struct LaunchOptions {
    std::optional<std::size_t> enlarge;
    std::optional<std::string> open;
    std::optional<std::string> theme;
    std::optional<std::string> ask;
    std::optional<std::string> renderer;
    StartPlan plan;
    std::optional<float> scale;  // 0.5 to 4
    std::optional<std::pair<float, float>> size;
    // The scripted run's narration settings, as the recording layer's reader made them; held
    // without naming their type, which belongs to a layer above this one.
    std::any narration;
};

// A copy for one window start attempt.
inline StartPlan clone_launch_options(const StartPlan& plan) { return plan; }

// The exit status of an automation run; only the run writes it, main exits with it.
extern std::atomic<std::int32_t> EXIT_STATUS;

}  // namespace kalvor
