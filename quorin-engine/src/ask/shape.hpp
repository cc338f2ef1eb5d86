// The structure of a question, read once and shared by every capability's reading and every doubt:
// where it asks, what it asks for and what its asking clause says of that, its folded words, and the
// numbers that are pieces of a larger written quantity.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ask/words.hpp"

namespace quorin {

// Numbers written as one quantity that the reader cannot read whole: "$2,500", "1 to 4", "3:1",
// "Beta(2, 2)". None of its numbers may be placed alone.
struct WrittenWhole {
    std::size_t from, to;  // its tokens
    std::string said;      // as written
    std::string doubt;     // why it is left unplaced
    bool parameters;       // a distribution's parameters: never a list of data
};

struct QuestionShape {
    std::size_t verb = 0;         // the last question verb, or 0
    std::size_t verb_end = 0;     // the end of its clause
    std::size_t clause_end = 0;   // ... or of the question when it has no question verb
    bool has_verb = false;        // tokens[verb] is a question verb
    std::size_t clause_from = 0;  // the asking clause [clause_from, clause_end)
    QuantityPhrase asked;         // the asked phrase; empty when the question names none
    bool names_asked = false;     // asked_phrase() found head words
    // What the asking clause says of the asked result: its complement ("that the next trial fails")
    // and predicate ("is worst", "has the largest expected loss"), up to a comma or a condition
    // ("given that each failure costs money"). Holds the asked phrase.
    std::pair<std::size_t, std::size_t> asked_span{0, 0};
    std::pair<std::size_t, std::size_t> predicate{0, 0};
    std::vector<std::string> pieces;  // word_pieces of the tokens
    WordSet folded;                   // fold_word of every piece
    std::vector<WrittenWhole> wholes;
};

QuestionShape read_question_shape(const std::vector<Token>& tokens);

}  // namespace quorin
