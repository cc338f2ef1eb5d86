// A number said for an input: its value and unit texts for a set action, and the number in the
// input's unit for arithmetic. Units of another quantity, percentages where a value is meant and
// units on pure numbers are refused with a message that says why.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "automation/action.hpp"
#include "sentences/numbers.hpp"
#include "sentences/planned_screen.hpp"

namespace kalvor {

struct UnitBase {
    std::string_view base;
    double factor = 1;  // the unit is factor x base
};
// Only the units the interpreter can relate to each other; any other text gives nothing.
std::optional<UnitBase> unit_base(std::string_view unit);

struct ValueAndUnit {
    std::string value;
    std::optional<std::string> unit;
};
struct ValueMessage {
    std::string message;
};

std::variant<ValueAndUnit, ValueMessage> set_value_and_unit(const PlannedInput& input, const NumberPhrase& phrase);
std::variant<double, ValueMessage> value_in_input_unit(const PlannedInput& input, const NumberPhrase& phrase);
Action set_action(std::string symbol, std::string value, std::optional<std::string> unit);

// True when a number phrase begins at the word after this one.
bool number_follows(const std::vector<SentenceWord>& words, std::size_t position);

}  // namespace kalvor
