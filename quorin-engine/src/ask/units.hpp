// Units written after numbers in questions ("5 km/h", "20 °C", "15 %").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ask/tokens.hpp"
#include "core/units.hpp"

namespace quorin {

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
