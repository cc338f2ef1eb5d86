// Number lists written in questions ("[0.2, 0.8]", "(1, 2, 3)", "[[1, 2], [3, 4]]"), units written
// after numbers ("5 km/h", "20 °C", "15 %") and the comparison of such values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens.hpp"
#include "base/json.hpp"
#include "core/units.hpp"

namespace quorin {

// A JSON array of numbers (or of nested arrays, at most three levels), or nothing.
std::optional<JsonValue> parse_list_text(std::string_view text);
// 0 for a value that is not a list, 1 for an empty list, else 1 + the depth of the first item.
std::size_t list_depth(const JsonValue& v);
// Numbers within a relative 1e-9; arrays of equal length element by element.
bool number_lists_agree(const JsonValue& a, const JsonValue& b);
// Two finite doubles within a relative tolerance, scaled by max(|x|, |y|, 1e-300).
bool numbers_agree(double x, double y, double tolerance);
// A JSON number's text read as a double; NaN when it does not read or is not finite.
double json_number_value(const JsonValue& v);
// A JSON number holding the shortest text that reads back as the same double.
JsonValue json_number_from_double(double x);
// The shortest round-trip text of a finite double, positional, with ".0" on whole values.
std::string shortest_positional(double x);

struct UnitReading {
    std::string text;      // the unit's raw token texts joined
    std::size_t span = 0;  // tokens after the number (1 to 7)
    UnitScale scale;
};

// The longest run of tokens after the number at `position` whose joined text is a unit.
std::optional<UnitReading> scan_unit_after(const std::vector<Token>& tokens, std::size_t count, std::size_t position);
bool same_dimensions(const Dimension& a, const Dimension& b);
bool is_dimensionless(const Dimension& d);

}  // namespace quorin
