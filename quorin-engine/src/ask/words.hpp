// Question vocabulary: the fixed word lists, content words, the asked phrase of a question,
// the weighted words around a stated value, and word-set operations.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ask/tokens.hpp"

namespace quorin {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
// Only membership is ever asked of a word set, never its order.
using WordSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;
using WordWeights = std::unordered_map<std::string, float, StringHash, std::equal_to<>>;

// Whether the word is one of these.
bool in_list(std::string_view w, std::initializer_list<std::string_view> list);
bool is_phrase_break_word(std::string_view w);
// "larger", "smallest": a word that picks by size.
bool is_size_comparative(std::string_view w);
// Principle: a family named with its prior, posterior, distribution or parameters ("What Beta prior
// parameters match?", "the posterior Beta distribution", "the updated Beta") is the distribution,
// not its parameter of the same name. Last in the phrase, only a capital names the family: "the
// updated Beta", but "posterior beta" is the parameter. `capital`: the asked clause writes a
// family's name with one (`family_capitalised` of the clause tokens[from, to)).
bool names_family(std::string_view prev, std::string_view word, std::string_view next, bool capital);
bool family_capitalised(const std::vector<Token>& tokens, std::size_t from, std::size_t to);
// The head without the words that name a family.
std::vector<std::string> without_family(const std::vector<std::string>& head, bool capital);
bool is_time_unit_word(std::string_view w);  // "minutes", "days", "hrs": a plural unit of time
bool is_phrase_filler_word(std::string_view w);
bool is_phrase_connector(std::string_view w);
bool is_of_phrase_skip_word(std::string_view w);
bool is_question_verb(std::string_view w);
// Whether the word at i asks as a verb: a question verb, but not one that only heads a list of nouns
// ("Estimate and ESS?").
bool asks_as_verb(const std::vector<Token>& tokens, std::size_t i);
// A verb that orders a result when it opens a sentence: "Combine the measurements into ...".
bool is_imperative_verb(std::string_view w);
// Where the asked phrase starts, for the clause [v, e) that find_question_verb gives.
std::size_t asked_phrase_start(const std::vector<Token>& tokens, std::size_t v, std::size_t e);
bool is_statement_opener(std::string_view w);
bool is_dataset_word(std::string_view w);
// "D(P || Q)", "E[Y]": a one- or two-letter word right before a bracket, notation for a result.
bool names_by_notation(const std::vector<Token>& tokens, std::size_t i);
bool is_clause_end_symbol(const Token& t);
// Whether the token at i is in a phrase that says what the result is for ("for model comparison").
bool in_purpose_phrase(const std::vector<Token>& tokens, std::size_t i);
bool is_context_end_symbol(const Token& t);

struct ContentWord {
    std::string word;
    std::optional<std::string> whole;  // the hyphenated word it was cut from
    friend bool operator<(const ContentWord& a, const ContentWord& b);
};

bool is_content_word(std::string_view w);

// "the null hypothesis", "the alternative hypotheses": the noun says no more than its side does.
bool names_hypothesis_side(std::string_view before, std::string_view word);
void add_content_word(WordSet& set, std::string_view w);
// The next word of the list (from `pos`) that passes the content-word test and is not excluded.
std::optional<std::string> next_content_word(const std::vector<std::string>& words, std::size_t& pos,
                                             const WordSet& excluded);
// The next word of the list (from `pos`) that is neither a stop word nor a data-set word.
std::optional<std::string> next_kept_word(const std::vector<std::string>& words, std::size_t& pos);
std::vector<ContentWord> content_words_of_text(std::string_view text);

// The noun phrase read at a position.
struct QuantityPhrase {
    std::vector<std::string> head;      // at most 8
    std::vector<std::string> of_words;  // at most 6
};

struct ContextWord {
    std::string word;
    float weight;
};

// (position of the last question verb or 0, end of its clause)
std::pair<std::size_t, std::size_t> find_question_verb(const std::vector<Token>& tokens);

// "Which order size maximizes expected profit?": the words between "which" and a verb of choosing
// ("maximizes", "minimises") name the action chosen, whatever the asker calls it. Their range, or
// an empty one.
std::pair<std::size_t, std::size_t> chosen_action_words(const std::vector<Token>& tokens);
QuantityPhrase read_quantity_phrase(const std::vector<Token>& tokens, std::size_t start, std::size_t end);
std::vector<std::string> asked_phrase(const std::vector<Token>& tokens);
// The words of a scale or a measure the asked clause [v, e) names its result by ("on the log-odds
// scale"), or none.
// `span`, when given, gets the tokens from the clause's start to the scale's end.
std::vector<std::string> measured_as(const std::vector<Token>& tokens, std::size_t v, std::size_t e,
                                     std::pair<std::size_t, std::size_t>* span = nullptr);
std::vector<ContextWord> value_context_words(const std::vector<Token>& tokens, std::size_t position, std::size_t span);
float context_score(const std::vector<ContextWord>& words, const WordSet& set, const WordWeights& weights);

// Word-set operations.
WordSet word_set_from_words(std::vector<std::string> words);
std::vector<std::string> name_words(std::string_view text);
std::optional<std::string> find_name_in_words(const std::vector<std::string>& names,
                                              const std::vector<std::string>& question_words);
std::vector<std::string> split_folded_words(std::string_view text, char sep);
void extend_split_folded(WordSet& set, std::string_view text, char sep);
std::size_t shared_word_count(const WordSet& a, const WordSet& b);
// Words of A that B lacks, other than "how" (in the set's own order).
std::vector<std::string> new_words(const WordSet& a, const WordSet& b);

}  // namespace quorin
