// Value placement: one typed question read as one candidate procedure capability. The stages
// run in a fixed order over one shared state; the first four place values, the rest judge how
// well the question fits the capability.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ask/ask.hpp"
#include "ask/input_words.hpp"
#include "ask/lists.hpp"
#include "ask/shape.hpp"

namespace quorin {

struct Capability;
struct Engine;
struct InputDecl;

using PlacedValues = std::unordered_map<std::string, InputValue, StringHash, std::equal_to<>>;

// The symbols of the inputs that hold a value.
WordSet filled_symbols(const PlacedValues& placed);

struct PlacementState {
    const CapabilityIndex& index;
    const Engine& engine;
    const Capability& capability;
    const std::vector<Token>& tokens;
    const QuestionShape& shape;
    const CapabilityWords& words;   // the capability's words, worked out once
    std::vector<bool> used_tokens;  // one flag per token
    PlacedValues placed_values;     // by input symbol
    Reading reading;                // unread, doubts, target, score adjustment grow here
};

// What the doubts about a stated value read of the state.
struct ValueContext;
ValueContext value_context(const PlacementState& state);

Reading place_values(const CapabilityIndex& index, const Engine& engine, const Capability& capability,
                     const std::vector<Token>& tokens, const QuestionShape& shape);

// The stages, in the order place_values runs them.
void place_symbol_values(PlacementState& state);           // alpha = 2, n: 20
void place_lists(PlacementState& state);                   // [1, 2], counts 3, 5 and 7
void place_numbers(PlacementState& state);                 // free numbers by the words around them
void place_choices(PlacementState& state);                 // choice names written in the question
void assemble_reading(PlacementState& state);              // inputs in declared order, needs
void check_target(PlacementState& state);                  // the asked output
void check_other_capability_words(PlacementState& state);  // a word this capability never uses
void check_neighbour_capabilities(PlacementState& state);  // nothing tells it from a twin
void check_asked_quantity(PlacementState& state);          // the asked phrase against the target

// A percentage is a share: never a count, nor a transform of another quantity ("target half-width")
// unless its words name a share.
bool takes_a_percentage(const InputDecl& input);

// ln(N / 15 + 1): a word's weight is ln(N / df + 1), so an index word weighs at least this when at
// most 15 capabilities hold it.
float rare_word_threshold(const CapabilityIndex& index);

// How a stated number meets an input's quantity kind.
// The kind's dimension, when the engine has the kind and it is not dimensionless.
const Dimension* dimensioned_kind(const Engine& engine, std::string_view kind);
bool unit_fits(const UnitReading& unit, const Dimension& kind);
// No unit after the number, or a unit whose exponents are all zero.
bool number_is_pure(const std::optional<UnitReading>& unit);
// A number's raw text read exactly, when it is a whole number that a signed 64-bit integer holds.
// The token's double cannot say this: "9007199254740993" and "4503599627370496.5" both read as
// whole doubles that are not the written number, and 1e20 is whole but fits no integer input.
std::optional<std::int64_t> exact_whole_number(std::string_view raw);

}  // namespace quorin
