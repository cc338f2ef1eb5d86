// The structure of a question, read once and shared by every capability's reading and every doubt:
// where it asks, what it asks for and what its asking clause says of that, its folded words, and the
// numbers that are pieces of a larger written quantity.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ask/words.hpp"

namespace quorin {

// Numbers written as one quantity that the reader cannot read whole: "$2,500", "1 to 4", "3:1",
// "Beta(2, 2)", "1 in 500", "1/3". None of its numbers may be placed alone, but for a share said as a
// count of a total ("18 out of 60"), whose numbers may each be a whole count.
struct WrittenWhole {
    std::size_t from, to;  // its tokens
    std::string said;      // as written
    std::string doubt;     // why it is left unplaced
    bool parameters;       // a distribution's parameters: never a list of data
    bool counts = false;   // a count of a total: its numbers may be counts, never a share or a rate
};

// What the question says of one stated value (a number or a bracketed list), read where it stands,
// whichever input it is later given to. Token ranges are [first, second).
struct StatedValue {
    std::size_t at = 0;                          // its token
    std::pair<std::size_t, std::size_t> before;  // the words before it, back to the last value, comma or "and"
    // The noun phrase that names it, past the words that link it to the value ("sigma = 16", "the
    // likelihoods are [...]"): "known variance of one observation", "table of costs". Its head is the
    // part before an "of", or after it when that part is a table, matrix or list ("costs"): the words
    // that say what the value is.
    std::pair<std::size_t, std::size_t> name{0, 0};
    std::pair<std::size_t, std::size_t> head{0, 0};
    std::pair<std::size_t, std::size_t> after;  // on to the next value or the end of its clause, across a comma
                                                // ("4, against the event"), never into a question verb's clause
    // The end of the words right after it: the first, or the phrase it opens as a preposition or a
    // direction ("4 in favour of the null"), before a comma, "and", an aside or the next name.
    std::size_t trailing = 0;
    // The noun phrase right after it that may name it instead ("4 successes in 9 trials").
    std::pair<std::size_t, std::size_t> noun_after{0, 0};
    // What a copula right after it says it is ("[[...]] are costs in dollars").
    std::pair<std::size_t, std::size_t> complement{0, 0};
    std::pair<std::size_t, std::size_t> aside{0, 0};  // a parenthesis, relative clause or appositive after it
                                                      // ("(the variance of one draw)", ", which is the variance")
    std::optional<std::size_t> symbol;                // the word it is written with ("sigma = 16")
    // Every word said next to it that says what it is: its name back to its clause's start, read through
    // an aside in brackets, an apposition, a coordination inside its phrase ("by action and state"), a
    // colon and a copula, with a subject's relative clause ("the matrix that shows what each plan costs");
    // an aside or noun phrase right after it; what a copula after it says it is, verb and all ("are what
    // the gamble costs us"). Words that say how it is laid out ("rows are actions", "by state", "for
    // each plan") are in `layout` instead: they say nothing of what it is.
    std::vector<std::size_t> naming;
    std::vector<std::size_t> layout;
    std::vector<std::size_t> measure;  // what it is measured in, or how it was had ("in millimetres", "estimated")
    std::vector<std::size_t> title;    // a title before a colon that a name after it replaces
    // Its clause: from its sentence's start or the end of the previous value's words, to its sentence's end or
    // the next value's name. Every word of it must be read before the value is taken as unnamed.
    std::pair<std::size_t, std::size_t> clause{0, 0};
    std::pair<std::size_t, std::size_t> run{0, 0};      // the run of numbers it is one of ("4, 6 and 5"), if any
    std::pair<std::size_t, std::size_t> counted{0, 0};  // the noun after the run's last number: what was counted
    bool respective = false;                            // named by its place in a list said "respectively"
};

// A word token's forms, worked out once: its pieces at hyphens, apostrophes removed, each folded and stemmed.
struct WordForms {
    struct Piece {
        std::string folded, stem;
    };
    std::vector<Piece> pieces;  // none for a token that is no word
};

struct QuestionShape {
    std::size_t verb = 0;      // the last question verb, or 0
    std::size_t verb_end = 0;  // the end of its clause
    bool has_verb = false;     // tokens[verb] is a question verb
    // The asking clause [clause_from, clause_end): from the question verb to the end of its clause;
    // without one, the last clause or sentence that says more than values ("Rule of succession: 7
    // successes in 10 trials. Chance of failure next time?"), else the whole question.
    std::size_t clause_from = 0, clause_end = 0;
    QuantityPhrase asked;      // the asked phrase; empty when the question names none
    bool names_asked = false;  // asked_phrase() found head words
    // What the asking clause says of the asked result: its complement ("that the next trial fails")
    // and predicate ("is worst", "has the largest expected loss"), up to a comma or a condition
    // ("given that each failure costs money"). Holds the asked phrase.
    std::pair<std::size_t, std::size_t> asked_span{0, 0};
    std::pair<std::size_t, std::size_t> predicate{0, 0};
    // A condition that the asking clause sets on what it asks, up to a comma: "when x3 is fixed",
    // "who tests positive is actually healthy".
    std::pair<std::size_t, std::size_t> condition{0, 0};
    std::vector<std::string> pieces;  // word_pieces of the tokens
    std::vector<WordForms> forms;     // one per token
    WordSet folded;                   // fold_word of every piece
    std::vector<WrittenWhole> wholes;
    std::vector<StatedValue> values;  // in question order
};

// What the question says of the value at `position`, or nothing when no value stands there.
const StatedValue* stated_value(const QuestionShape& shape, std::size_t position);

// An article or a possessive that opens a noun phrase ("the", "our").
bool is_determiner(std::string_view w);
// A word for a table's rows or columns ("row", "columns").
bool names_rows_or_columns(std::string_view word);

// A word that holds values rather than saying what they are: "the cost table", "a list of losses".
bool holds_values(std::string_view word);
// ... or a word of the data or of a table's parts: "cost values", "the entries", "rows".
bool holds_any_values(std::string_view word);

// The noun phrase of a value's aside said of the whole value ("(a risk aversion)", "(entries are losses)"), or
// none when the aside is a clause of its own ("(a minus sign marks a loss)"); `whole_value` tells whether it names
// the value and nothing else ("(losses)", "(entries are fees)").
std::pair<std::size_t, std::size_t> aside_name(const std::vector<Token>& tokens, const StatedValue& v,
                                               bool* whole_value = nullptr);

// A word that qualifies a stated value as given to an input whose words are `own`: the words between
// the word of the input's that names the value and the value, that word's own modifier, the word
// attached after the value and those right after it, its aside and its symbol.
struct QualifyingWord {
    std::size_t at;
    bool attached;     // beside the value or its placing word
    bool modifier;     // a modifier of the words that name the value ("negative likelihood ratio")
    bool own = false;  // ... of the input's own words ("lower sample mean 37"), which says which one it is
};
std::vector<QualifyingWord> qualifying_words(const std::vector<Token>& tokens, const StatedValue& v, std::size_t span,
                                             const WordSet& own);

QuestionShape read_question_shape(const std::vector<Token>& tokens);
// Every number and list the question states, in order, each with its one name.
std::vector<StatedValue> stated_values(const std::vector<Token>& tokens);

// The tokens [from, to) as the question writes them.
std::string written(const std::vector<Token>& tokens, std::size_t from, std::size_t to);
// A folded word as the tokens write it ("models" for "model"), looked for from `from` on first; as it
// is when none is found.
std::string as_written(const std::vector<Token>& tokens, const std::string& folded, std::size_t from = 0);
// The words that tell a value: those said around every number and list in [from, to).
WordSet value_telling_words(const std::vector<Token>& tokens, std::size_t from, std::size_t to);
// A clause end, a colon or a spaced dash: what parts one clause from the next.
bool parts_clauses(const Token& t);
// A number or a list.
bool is_value(const Token& t);
// A word read past: a stop word or a word of the data ("value", "data").
bool passed_over(std::string_view w);
// The folded pieces of the words in [from, to), each once, other than those read past and those that
// tell a value: what the words say beyond their values.
std::vector<std::string> words_beyond_values(const std::vector<Token>& tokens, std::size_t from, std::size_t to);

}  // namespace quorin
