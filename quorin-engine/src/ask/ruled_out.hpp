// "I don't have beta quantiles handy, so ...", "the exact sd of the product, not the first-order
// approximation": a negated clause that the reading may pass over.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ask/tokens.hpp"

namespace quorin {

struct Capability;

struct SaidWithout {
    std::vector<Token> tokens;          // the question without the clauses read past
    std::vector<std::size_t> original;  // the position in the question of each token
    std::vector<std::size_t> negations; // the negation words so read, by their position in the question
    std::vector<std::vector<Token>> alternatives;  // clauses that rule out another result
};

SaidWithout negation_read_past(const Capability& capability, const std::vector<Token>& tokens);
// Asides in brackets that describe what they follow rather than name what is asked, read past.
SaidWithout aside_read_past(const std::vector<Token>& tokens);
// Whether every clause that rules out a result rules out another one than the target.
bool rules_out_other_results(const Capability& capability, const SaidWithout& said,
                             const std::optional<std::string>& target);

}  // namespace quorin
