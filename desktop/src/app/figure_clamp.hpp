#pragma once
#include <string>
#include <string_view>

namespace kalvor::app {

// Copies `text`, replacing every number whose magnitude exceeds 100000 by the nearest bound and
// every number that overflows to infinity by "0".
std::string clamp_figure_numbers(std::string_view text);

// Appends the replacement of one pending number token to `out` and empties the token.
void clamp_number_token(std::string& token, std::string& out);

// Fixed notation with two decimals, trailing zeros and a trailing point removed.
std::string short_decimal_text(double value);

}  // namespace kalvor::app
