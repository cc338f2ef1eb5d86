// The structure of the story a question tells: how many sources it weighs, whether an outcome was
// observed, how many point values a hypothesis gets, which families of distributions it names.
// Capabilities that share words are told apart by it.
#pragma once

#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "ask/ask.hpp"

namespace quorin {

struct Capability;
struct Engine;

struct StoryStructure {
    bool observed = false;          // an outcome told as having happened after its chances
    std::size_t point_values = 0;   // distinct values written for a proportion: "p = 0.7", "(p = 0.5)"
    bool composite = false;         // a hypothesis that is no point: "p != 0.5", "other than", a prior under H1
    bool compared = false;          // a new observation compared with a value: "the next one above 60"
    bool parameter_compared = false;  // the parameter compared with a value: "that μ is above 60"
    std::size_t sources = 0;        // three or more parts with a chance each, and one more chance per part
    std::size_t results = 0;        // test results told one by one: "positive, then negative"
    WordSet said;                   // the folded words of the question
};

// Remembered for the last question read on this thread, until another is read.
const StoryStructure& read_story_structure(const std::vector<Token>& tokens);

// Why the story's structure rules the capability out, beside `chosen` (a capability the story fits
// and that shares the capability's words; may be null), or none. `reading` is the capability's own
// reading when there is one, `chosen_reading` the chosen one's.
std::optional<std::string> ruled_out_by_structure(const Capability& capability, const StoryStructure& story,
                                                  const Reading* reading, const Capability* chosen,
                                                  const Reading* chosen_reading);

// Whether every other capability that holds the word is one the story's structure rules out beside
// the reading in `state`: such a word points to no other capability ("came from each machine" of
// Bayes' theorem for one event, in a story of three machines).
struct PlacementState;
bool word_only_of_ruled_out(const PlacementState& state, std::string_view word);

// The readings that the story's structure rules out lose their weight and gain the reason as a
// doubt, and the neighbour that the structure fits is read beside them.
void weigh_by_story_structure(const CapabilityIndex& index, const Engine& engine, const std::vector<Token>& tokens,
                              std::vector<Reading>& readings);

}  // namespace quorin
