// The formula reader: the term rules of the model pack ("terms", "labels") and the readings of
// the formula capabilities that a question names.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ask/ask.hpp"
#include "ask/search.hpp"
#include "ask/words.hpp"
#include "core/units.hpp"

namespace quorin {

struct Engine;

struct FormulaReadings {
    std::vector<Reading> readings;  // in ranked order
    std::vector<std::string> notes;
};

// One number stated in the question.
struct StatedQuantity {
    std::string text;  // the number as written, then a blank and its unit when one follows
    std::vector<ContextWord> context;
    Dimension dimension{};  // all zero for a bare number
};

// What the term rules make of one question; the same for every formula capability.
struct FormulaFacts {
    std::vector<std::string> question_words;
    std::vector<std::string> notes;
    WordSet context_tags;
    std::vector<StatedQuantity> stated;
    std::vector<std::string> asked_words;  // in question order, "how" first when the question opens with it
    WordSet asked_set;                     // folded, without stop words
    std::optional<std::pair<std::string, std::string>> label;  // (kind, role)
    WordSet label_words;
    std::vector<std::string> remaining_asked;  // asked words the label did not cover, sorted
};

FormulaFacts formula_question_facts(const Engine& engine, const std::vector<Token>& tokens);

// `tokens` are the whole question's; `ranked` is the capability ranking of its words.
FormulaReadings read_formulas(const CapabilityIndex& index, const Engine& engine, const std::vector<Token>& tokens,
                              const std::vector<ScoredEntry>& ranked);

}  // namespace quorin
