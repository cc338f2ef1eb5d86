/*
 * Maps an outcome code to the heading shown in its place, by a linear search of a fixed table that
 * keeps no state.
 */
#include "app/outcome_labels.hpp"

#include <array>
#include <utility>

namespace kalvor {

std::string_view status_label(std::string_view outcome) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLabels = {{
        {"SOLVED", "Answer"},
        {"AMBIGUOUS", "More than one reading"},
        {"NO_SOLUTION", "No admissible answer"},
        {"OUT_OF_SCOPE", "Outside this model"},
        {"MISSING_INPUT", "A value is missing"},
        {"INVALID_INPUT", "An input cannot be used"},
        {"UNRECOGNIZED_FORMAT", "Not understood"},
    }};
    for (const auto& [code, label] : kLabels) {
        if (code == outcome) return label;
    }
    // An empty or unlisted code ends here, so a caller gets a usable heading either way.
    return "Not computed";
}

}  // namespace kalvor
