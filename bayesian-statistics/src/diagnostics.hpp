// Procedure diagnostics: the texts written to standard error while QUORIN_DEBUG is set.
#pragma once

#include <string>
#include <string_view>

#include "base/textspan.hpp"

namespace bayes {

// Whether QUORIN_DEBUG is in the environment, whatever its value (the empty one too).
// Looked up at each call, so a test or a user can switch it while the program runs.
bool debug_enabled();

// Writes one whole line (the text and a line feed) to standard error in one call.
void debug_line(std::string_view text);

using quorin::quoted_literal;

// The shortest text that reads back as the same double, in positional notation and
// without a trailing ".0": 2.5e-9 gives 0.0000000025, 2.0 gives 2; "NaN", "inf", "-inf".
std::string positional_number(double x);

}  // namespace bayes
