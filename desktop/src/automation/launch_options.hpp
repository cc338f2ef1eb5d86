// What main hands to the window launch and, copied per start attempt, to the app creator.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "automation/script.hpp"

namespace kalvor {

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
    std::optional<float> scale;
    std::optional<std::pair<float, float>> size;
};

}  // namespace kalvor
