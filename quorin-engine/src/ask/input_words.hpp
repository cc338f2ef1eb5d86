// What the words said next to a stated value may be, for one input of a capability: its own words and
// those of its kind, the words of the capability's other quantities, and the words that only say how values
// are laid out, measured or observed. Computed once per index, for every input of every procedure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ask/words.hpp"

namespace quorin {

struct Capability;
struct Engine;
struct InputDecl;

struct ListWords {
    WordSet own;                          // stems of the input's own texts and of the words of its kind
    std::vector<WordSet> quantities;      // the stems of each other input and each result of the capability
    WordSet others;                       // stems that name one of those and not this input
    WordSet symbols;                      // other quantities' symbols that are one folded word ("scores")
    WordSet capability;                   // stems of the capability's own texts that name no other quantity
    std::vector<std::string> other_kind;  // stems of the kind opposite to the input's own
    bool data = false;                    // an input of observed data
    bool probability_of_data = false;     // a likelihood: "the probability of the data" names it
    bool other_data = false;              // another input of the capability holds the observed data
};

// The words of one input, which must be one of the capability's own.
ListWords list_words(const Engine& engine, const Capability& capability, const InputDecl& input);
// The words of every input, in declared order.
std::vector<ListWords> list_words_of(const Engine& engine, const Capability& capability);

// The stems of the words the capability's own texts say: its key, name, keywords, templates and example
// questions.
void add_capability_stems(WordSet& stems, const Capability& capability);
// An input of observed data ("observed counts", "simulated outputs").
bool observes_data(const InputDecl& input);
// A stem of a word that says how values are laid out or shown ("actions", "states", "shows").
bool lays_out(std::string_view stem);
// A word that says values are observed data ("measurements").
bool names_data(std::string_view w);
// A stem of a verb that says values were observed ("received", "counted").
bool says_observed(std::string_view stem);

}  // namespace quorin
