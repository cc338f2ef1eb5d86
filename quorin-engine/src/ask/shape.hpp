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
    bool has_verb = false;        // tokens[verb] is a question verb
    // The asking clause [clause_from, clause_end): from the question verb to the end of its clause;
    // without one, the last clause or sentence that says more than values ("Rule of succession: 7
    // successes in 10 trials. Chance of failure next time?"), else the whole question.
    std::size_t clause_from = 0, clause_end = 0;
    QuantityPhrase asked;         // the asked phrase; empty when the question names none
    bool names_asked = false;     // asked_phrase() found head words
    // What the asking clause says of the asked result: its complement ("that the next trial fails")
    // and predicate ("is worst", "has the largest expected loss"), up to a comma or a condition
    // ("given that each failure costs money"). Holds the asked phrase.
    std::pair<std::size_t, std::size_t> asked_span{0, 0};
    std::pair<std::size_t, std::size_t> predicate{0, 0};
    // A condition that the asking clause sets on what it asks, up to a comma: "when x3 is fixed",
    // "who tests positive is actually healthy".
    std::pair<std::size_t, std::size_t> condition{0, 0};
    std::vector<std::string> pieces;  // word_pieces of the tokens
    WordSet folded;                   // fold_word of every piece
    std::vector<WrittenWhole> wholes;
};

QuestionShape read_question_shape(const std::vector<Token>& tokens);

// The tokens [from, to) as the question writes them.
std::string written(const std::vector<Token>& tokens, std::size_t from, std::size_t to);
// A clause end, a colon or a spaced dash: what parts one clause from the next.
bool parts_clauses(const Token& t);

}  // namespace quorin
