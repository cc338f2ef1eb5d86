// "If a child tests negative, what's the chance they don't have strep?": the people without a
// story's condition, named by a negation, read as the capability's own word for them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "ask/tokens.hpp"

namespace quorin {

struct Capability;
struct PlacementState;

struct SaidAsComplement {
    std::vector<Token> tokens;          // the question with each negated condition said in the capability's word
    std::vector<std::size_t> original;  // the position in the question of each token
    std::vector<std::size_t> negations; // the negation words so read, by their position in the question
};

SaidAsComplement negation_names_the_complement(const Capability& capability, const std::vector<Token>& tokens);
// The role of the result a question asks in words of two events' letters ("the probability of not A
// once we've observed B"), with the negation read; empty when it asks none.
std::string_view event_chance_asked_in_words(PlacementState& state, std::string_view event, std::string_view given);
// A doubt when the asked clause is of those without the condition and the chosen result is not.
void check_complement_asked(PlacementState& state);
// A test's two rates told in a story ("picks up 86% of real cases").
void read_rates_of_a_test(PlacementState& state);
// A doubt when the asked clause's "who" clause says something the chosen result is not given.
void check_whom_the_chance_is_of(PlacementState& state);

}  // namespace quorin
