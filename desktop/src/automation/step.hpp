// A step of a plan: an action with its hold of video and whether the runner waits for the window
// to settle before it reports the step; read from a JSON string or an action object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/action.hpp"
#include "automation/result.hpp"
#include "base/json.hpp"

namespace kalvor {

struct Step {
    Action action;
    std::optional<float> hold;  // seconds of video after the step, 0 to 600; absent: the run's default
    bool wait = true;

    friend bool operator==(const Step&, const Step&) = default;
};

Result<Step> parse_step(const quorin::JsonValue& value);

// The first of the keys whose value is a string (its text), a number (its text as written) or
// a bool ("true", "false"); nothing when none is, or when the value is not an object.
std::optional<std::string> object_text(const quorin::JsonValue& value, const std::vector<std::string_view>& keys);
// A JSON number's value as a double; numbers too large for a double are infinite.
std::optional<double> number_value(const quorin::JsonValue& v);
// A JSON number written as a whole number from 1.
std::optional<std::uint64_t> count_from_one(const quorin::JsonValue* v);
Result<Pick> pick_from_object(const quorin::JsonValue& value);
// Kept only when not empty after trimming; the text itself stays as it was.
std::optional<std::string> non_blank(std::optional<std::string> text);
// Kept only when not empty and not exactly "out".
std::optional<std::string> zoom_region_filter(std::optional<std::string> text);

}  // namespace kalvor
