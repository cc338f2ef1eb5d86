// What the words said next to a stated value may be, for one input of a capability: its own words and
// those of its kind, the words of the capability's other quantities, and the words that only say how values
// are laid out, measured or observed. Computed once per index, for every input of every procedure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/words.hpp"

namespace quorin {

struct Capability;
struct Engine;
struct InputDecl;

struct InputWords {
    WordSet own;                          // stems of the input's own texts and of the words of its kind
    WordSet head;                         // stems of what it is: its meaning's head and its symbol's pieces
    std::vector<WordSet> quantities;      // the stems of each other input and each result of the capability
    std::vector<WordSet> meanings;        // the stems of every word of each other input's and result's texts
    WordSet others;                       // stems that name one of those and not this input
    WordSet said_of_others;               // stems their texts say and this input's do not, but for its layout
    WordSet symbols;                      // other quantities' symbols that are one folded word ("scores")
    WordSet capability;                   // stems of the capability's own texts that name no other quantity
    std::vector<std::string> other_kind;  // stems of the kind opposite to the input's own
    bool data = false;                    // an input of observed data
    bool probability_of_data = false;     // a likelihood: "the probability of the data" names it
    bool other_data = false;              // another input of the capability holds the observed data
    bool list = false;                    // it takes a vector, a matrix or edges
    bool whole = false;                   // it takes a whole number: a count
    bool counts = false;                  // its words say it counts
    // Its texts as a value's name is judged against them.
    WordSet texts;                         // input_word_set of the input
    WordSet text_stems;                    // their stems
    std::vector<Token> meaning;            // its meaning's tokens
    WordSet head_words;                    // the folded pieces of its meaning's head (and a transform's symbol)
    std::optional<std::string> transform;  // a transform its head says, as written ("half-width")
    std::vector<std::string> nouns;        // the content words of its head
    std::optional<std::string> compound;   // the last word of its head when a compound ("pseudo-observations")
    bool favours = false;                  // in favour of an event it does not name ("odds in favour")
};

// What the readings of one procedure compare the question's words with, worked out once, when the index is
// built.
struct CapabilityWords {
    std::vector<ContentWord> name;   // content_words_of_text of its name
    WordSet input_words;             // the text words of its inputs' meanings and their symbols' pieces
    std::vector<InputWords> inputs;  // one per input, in declared order
    WordSet vocabulary;              // everything it names: its name, outputs, inputs and keywords
    WordSet name_stems;              // the stems of the words of its name
    WordSet said;                    // the vocabulary and the stems of every text it says
};

CapabilityWords capability_words_of(const Engine& engine, const Capability& capability);

// An input of type vector, matrix or edges.
bool takes_a_list(const InputDecl& input);
// Everything the capability names: its name, outputs, inputs and keywords.
WordSet capability_vocabulary(const Capability& capability);

// The stems of the words the capability's own texts say: its key, name, keywords, templates and example
// questions.
void add_capability_stems(WordSet& stems, const Capability& capability);
// An input of observed data ("observed counts", "simulated outputs").
bool observes_data(const InputDecl& input);
// A stem of a word that says how values are laid out or shown ("actions", "states", "shows").
bool lays_out(std::string_view stem);
// A word that says values are observed data ("measurements").
bool names_data(std::string_view w);
// A participle that says values were observed ("received", "counted").
bool says_observed(std::string_view word);

}  // namespace quorin
