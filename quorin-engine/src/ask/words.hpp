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

#include "ask/lexicon.hpp"
#include "ask/tokens.hpp"

namespace quorin {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
// Only membership is ever asked of a word set, never its order.
using WordSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;
using WordWeights = std::unordered_map<std::string, float, StringHash, std::equal_to<>>;

bool in_list(std::string_view w, std::initializer_list<std::string_view> list);
bool is_phrase_break_word(std::string_view w);
bool is_phrase_filler_word(std::string_view w);
bool is_phrase_connector(std::string_view w);
bool is_of_phrase_skip_word(std::string_view w);
bool is_question_verb(std::string_view w);
bool is_statement_opener(std::string_view w);
bool is_dataset_word(std::string_view w);
bool is_clause_end_symbol(const Token& t);
bool is_context_end_symbol(const Token& t);

// The kinds of a word (lexicon.hpp), read for a set of words.
WordSet stem_set(const WordSet& words);
// The stems hold an outcome that has another ("successes", "odds in favour"): only then can a word
// of the other outcome turn them into another quantity.
bool names_an_outcome(const WordSet& stems);
// A word of the other outcome (a stem) that turns a number of no outcome round ("negative 1.5").
bool turns_a_number(std::string_view stem);
// A word of money or of a count of it, in any form ("dollars", "USD", "thousands", "$").
bool is_money_word(std::string_view word);
// The stem of a word for a time ("durations", "hours").
bool is_time_word(std::string_view stem);
// A word for a share ("chance", "proportions"): all of them name one kind of quantity.
bool is_share_word(std::string_view word);
const std::vector<std::string>& share_stems();
// The text names a share, a quantity that a percentage can be ("a probability", "P(positive)").
bool names_a_share(std::string_view text);
// The stems hold the word of a kind, or one it is another word for.
bool holds_kind_word(const WordSet& stems, const KindWord& kw);
// "does", "would": after "what" they make a later question verb the question's own.
bool is_auxiliary_verb(std::string_view w);
// "what", "which", "how": the question verbs that ask rather than command.
bool is_asking_word(std::string_view w);
// "and", "or", "then", "also": the next item of a list of things asked.
bool is_list_word(std::string_view w);

struct ContentWord {
    std::string word;
    std::optional<std::string> whole;  // the hyphenated word it was cut from
    friend bool operator<(const ContentWord& a, const ContentWord& b);
};

bool is_content_word(std::string_view w);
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
    std::vector<std::size_t> at;        // the positions of the head words and then of the of-words
};

struct ContextWord {
    std::string word;
    float weight;
};

// (position of the last question verb or 0, end of its clause)
std::pair<std::size_t, std::size_t> find_question_verb(const std::vector<Token>& tokens);
QuantityPhrase read_quantity_phrase(const std::vector<Token>& tokens, std::size_t start, std::size_t end);
// The noun phrase that opens a whole text ("posterior mean of the rate").
QuantityPhrase phrase_of_text(std::string_view text);
std::vector<std::string> asked_phrase(const std::vector<Token>& tokens);
// A number, a list, a clause end, a comma or "and": where the words said with a value end.
bool ends_value_words(const Token& t);
std::vector<ContextWord> value_context_words(const std::vector<Token>& tokens, std::size_t position, std::size_t span);
float context_score(const std::vector<ContextWord>& words, const WordSet& set, const WordWeights& weights);

// Word-set operations.
WordSet word_set_from_words(std::vector<std::string> words);
// The text_words of a text, as a set or added to one.
WordSet text_word_set(std::string_view text);
void add_text_words(WordSet& set, std::string_view text);
std::vector<std::string> name_words(std::string_view text);
std::optional<std::string> find_name_in_words(const std::vector<std::string>& names,
                                              const std::vector<std::string>& question_words);
std::vector<std::string> split_folded_words(std::string_view text, char sep);
void extend_split_folded(WordSet& set, std::string_view text, char sep);
std::size_t shared_word_count(const WordSet& a, const WordSet& b);
// Words of A that B lacks, other than "how" (in the set's own order).
std::vector<std::string> new_words(const WordSet& a, const WordSet& b);

}  // namespace quorin
