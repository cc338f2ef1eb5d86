// Measurements and the formula that combines them: "m = 2.0 kg (standard uncertainty 0.05 kg), v = 3.0 m/s
// ± 0.1; E = ½mv²". The formula's shape (a power, a function of one quantity, a product or a quotient
// of two, a power-law product, a linear sum) decides the capability; the story's words do not.
#pragma once

#include <optional>
#include <string_view>

#include "ask/ask.hpp"

namespace quorin {

struct Capability;
struct Engine;

struct MeasuredReading {
    // The one complete reading, or none when the question states no such model, leaves a number
    // unexplained, or more or fewer than one capability takes its shape.
    std::optional<Reading> reading;
    // Measured quantities and a formula over them were written, read or not: then no other reading
    // may take the measurements as if the formula were not there.
    bool formula_written = false;
};

MeasuredReading read_measured_formula(const Engine& engine, std::string_view question);
// Whether the capability takes measured values with their uncertainties.
bool takes_measurements(const Capability& capability);

}  // namespace quorin
