// The formula reader: the term rules of the model pack ("terms", "labels") and the readings of
// the formula capabilities that a question names.
#pragma once

#include <string>
#include <vector>

#include "ask.hpp"
#include "ask_search.hpp"

namespace quorin {

struct FormulaReadings {
    std::vector<Reading> readings;  // in ranked order
    std::vector<std::string> notes;
};

// `tokens` are the whole question's; `ranked` is the capability ranking of its words.
FormulaReadings read_formulas(const CapabilityIndex& index, const Engine& engine, const std::vector<Token>& tokens,
                              const std::vector<ScoredEntry>& ranked);

}  // namespace quorin
