// Procedure diagnostics: the texts written to standard error while QUORIN_DEBUG is set.
#pragma once

#include <string>
#include <string_view>

namespace bayes {

// Whether QUORIN_DEBUG is in the environment, whatever its value (the empty one too).
// Looked up at each call, so a test or a user can switch it while the program runs.
bool debug_enabled();

// Writes one whole line (the text and a line feed) to standard error in one call.
void debug_line(std::string_view text);

// The text in double quotes: \" and \\ escaped, \t \r \n \0 for those controls, and
// \u{hex} for any other character that does not print or that combines with the one
// before it; everything else, non-ASCII included, unchanged.
std::string quoted_literal(std::string_view text);

// The shortest text that reads back as the same double, in positional notation and
// without a trailing ".0": 2.5e-9 gives 0.0000000025, 2.0 gives 2; "NaN", "inf", "-inf".
std::string positional_number(double x);

}  // namespace bayes
