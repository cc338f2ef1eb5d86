// The formula branch of solve: raw inputs to SI quantity values, the quantity to compute,
// defaults, what is missing, the numeric solve and the answer with its texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/formula.hpp"
#include "core/solve.hpp"

namespace quorin {

Answer formula_branch(const Engine& engine, const Relation& relation, const std::vector<InputEntry>& inputs,
                      const std::optional<std::string>& target);

// Quantity name to the text that tells how its value came in ("3 km", "default: ...").
using QuantityDisplayTexts = std::unordered_map<std::string, std::string>;

// The reader's text for an outcome other than Solved.
std::string formula_outcome_message(const Relation& relation, const Engine& engine, const FormulaOutcome& outcome,
                                    const QuantityDisplayTexts& display_texts);

// "v (speed, m/s), t (time, s)": every quantity with its kind, role and unit.
std::string quantity_list_text(const Relation& relation, const Engine& engine);

}  // namespace quorin
