// What the notation stages of value placement share: the families written as Beta(a, b), the
// inputs found by symbol and type, and the one way a read value is placed.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ask/place.hpp"
#include "ask/roles.hpp"

namespace quorin {

struct Notation {
    std::string_view word;                   // the distribution's name, lower case
    std::array<std::string_view, 2> names;   // its parameters as people write them inside the bracket
    std::array<std::string_view, 2> roles;   // the roles of the inputs its parameters go to, in order
};

// The families written by their parameters: a beta by (alpha, beta), a gamma by (shape, rate). A
// normal's N(m, s) is left out: readers differ on whether s is a deviation or a variance.
inline constexpr std::array<Notation, 2> kNotations = {{{"beta", {"alpha", "beta"}, {role::kBetaAlpha, role::kBetaBeta}},
                                                        {"gamma", {"shape", "rate"}, {role::kGammaShape, role::kGammaRate}}}};

// Places a value read from the question; a different value for the same input is a doubt.
void place_read_value(PlacementState& state, const InputDecl& input, InputValue value);
// Places a count, as a whole number or a real as the input is typed.
void place_read_count(PlacementState& state, const InputDecl& input, std::int64_t count);

// The stages that read values told in sentences or notation (place_sentences.cpp), in the order
// place_notation runs them.
void place_event_probabilities(PlacementState& state);  // P(A) = 0.01, P(B|A) = 0.9
void place_story_probabilities(PlacementState& state);  // it rains on 30% of days; on rainy days ...
void place_labelled_chances(PlacementState& state);     // P(oil) = 0.3, P(dry) = 0.7

}  // namespace quorin
