// Value placement: one typed question read as one candidate procedure capability. The stages
// run in a fixed order over one shared state; the first four place values, the rest judge how
// well the question fits the capability.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ask/ask.hpp"
#include "ask/units.hpp"

namespace quorin {

struct Capability;
struct Engine;
struct InputDecl;

using PlacedValues = std::unordered_map<std::string, InputValue, StringHash, std::equal_to<>>;

struct PlacementState {
    const CapabilityIndex& index;
    const Engine& engine;
    const Capability& capability;
    const std::vector<Token>& tokens;
    std::vector<bool> used_tokens;               // one flag per token
    PlacedValues placed_values;                  // by input symbol
    Reading reading;                             // unread, doubts, target, score adjustment grow here
    bool whole_result = false;                   // the question asks for what the capability is named for
    std::optional<std::string> notation_target;  // the asked result written in notation: "Find P(A|B)"
    std::optional<std::vector<Token>> purpose;   // "Use ... to choose an action", read as "what action"
    // The doubts (by position in reading.doubts) that only say the asked words name no result of
    // this capability; the whole answer may lift them.
    std::vector<std::size_t> asked_word_doubts;
    std::optional<WordSet> story_subject;  // story_subject_words, once read
};

Reading place_values(const CapabilityIndex& index, const Engine& engine, const Capability& capability,
                     const std::vector<Token>& tokens);

// The stages, in the order place_values runs them.
void place_notation(PlacementState& state);                // Beta(2, 3), Gamma(4, 2), Dirichlet(1, 1, 1)
void place_symbol_values(PlacementState& state);           // alpha = 2, n: 20
void place_lists(PlacementState& state);                   // [1, 2], counts 3, 5 and 7
void place_numbers(PlacementState& state);                 // free numbers by the words around them
void place_choices(PlacementState& state);                 // choice names written in the question
void assemble_reading(PlacementState& state);              // inputs in declared order, needs
void check_target(PlacementState& state);                  // the asked output
void check_other_capability_words(PlacementState& state);  // a word this capability never uses
void check_neighbour_capabilities(PlacementState& state);  // nothing tells it from a twin
void check_asked_quantity(PlacementState& state);          // the asked phrase against the target
void give_whole_answer(PlacementState& state);             // fully read, asked in story words

// The words the story tells its values with, outside the asked clause, that name none of the
// capability's results and no capability: the story's subject, never an asked result.
const WordSet& story_subject_words(PlacementState& state);

// Principles of reading that stand for what people mean, run among the notation readers.
void read_flat_prior(PlacementState& state);     // a flat or uniform prior is Beta(1, 1)
void read_count_of_whole(PlacementState& state);  // 7 of 20, 21 of them, 3 of the next 10
void read_fair_coin(PlacementState& state);      // a fair coin is a probability of 0.5
void read_two_outcomes(PlacementState& state);   // k successes and m failures are k + m trials
void read_point_against_the_rest(PlacementState& state);  // p = 0.5 against p != 0.5: one null value
void read_new_observation_compared(PlacementState& state);  // the next bottle weighs more than 503 g
void read_points_weighed(PlacementState& state);  // the Bayes factor for the coach's 70% over the agent's 50%
void read_named_points(PlacementState& state);
void read_sources_and_their_chances(PlacementState& state);  // lines make 45%, 35%, 20%; defect rates 2%, 3%, 5%  // fair (p = 0.5) or biased (p = 0.65): the biased over the fair
void read_payoff_rows(PlacementState& state);    // corn 20, 60, 40; wheat 30, 45, 35
void read_payoffs_by_state(PlacementState& state);  // if wet, wheat makes 40 and corn 70; if dry, ...
void read_no_chances(PlacementState& state);     // no probabilities, to a capability that takes none
void read_outcomes_with_their_chances(PlacementState& state);  // 50, 100 or 200 with probabilities ...
void read_two_errors_of_acting(PlacementState& state);  // treating the healthy costs 1, missing it 9
// The result a question about acting asks for: "Should I treat?" (when it names no quantity: `bare`)
// asks for the decision, "Which plan should we pick?" for the chosen action.
std::optional<std::string> result_asked_by_whether(const PlacementState& state, bool bare);
void read_sample_summary(PlacementState& state); // "16 bottles averaged 497.5 ml": n and the mean
// "23 chose X, 15 chose Y and 12 chose Z": the values' positions and the numbers labelling them.
std::optional<std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> items_told_one_by_one(
    const PlacementState& state, std::size_t first);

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
