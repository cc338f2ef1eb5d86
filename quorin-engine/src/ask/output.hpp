// Which output of a capability a question asks for, and the input cursors and word sets that
// question reading shares.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens.hpp"
#include "ask/words.hpp"

namespace quorin {

struct Capability;
struct InputDecl;
struct OutputDecl;

struct OutputEvidence {
    std::size_t matched = 0;
    std::size_t other_words = 0;
    std::string symbol;
};

// The asked words: head words of the asked phrase, folded, with their hyphen pieces.
// The folded last head word of a text's quantity phrase ("interval" of "Equal-tailed credible
// interval of a beta distribution"), or empty.
std::string last_head_word(std::string_view text);
std::vector<std::string> asked_words(const std::vector<std::string>& head);
// "how likely", "how probable", "the chance": a probability asked in other words. The folded word
// as the outputs would say it.
std::string asked_synonym(std::string folded);
// The same for a head word of the asked phrase, which may also be a participle ("centred").
std::string asked_head_word(std::string folded);
// "the first input" names x1, the second x2, the third x3.
std::optional<std::string> ordinal_input(std::string_view ordinal, std::string_view noun);
// Positions of the outputs that a word names (by the last head word of one of its names or a symbol
// piece).
std::vector<std::size_t> outputs_named_by(const Capability& capability, const std::string& word);
// "Which has the highest posterior probability?": "which" standing alone for the story's items asks
// which of them, the result that numbers the one chosen, when a superlative says how it is chosen.
std::optional<std::string> which_one_asked(const Capability& capability, const std::vector<Token>& tokens);
// The family whose distribution the asked phrase names whole ("What Beta distribution do we end up
// with?", "the posterior Gamma"), folded, or nothing.
std::optional<std::string> asked_family(const std::vector<Token>& tokens);
// Whether the capability gives a distribution of that family: its updated distribution's
// parameters, or results whose meanings name the family ("prior Beta alpha").
bool gives_family(const Capability& capability, std::string_view family);
// The symbol of the output the question asks for, or nothing.
std::optional<std::string> asked_output(const Capability& capability, const std::vector<Token>& tokens);
// The asked phrase is the output's own symbol and nothing else ("what is BF10?").
// "a/b" from the operator at tokens[i] between two words, or nothing.
std::optional<std::string> operation_at(const std::vector<Token>& tokens, std::size_t i);
// Whether the output's meaning writes the expression, spaces aside.
bool meaning_writes(const OutputDecl& output, std::string_view expression);
// The output whose meaning writes an operation asked in the question: "the uncertainty of a/b".
std::optional<std::string> expression_output(const Capability& capability, const std::vector<Token>& tokens);
bool asked_by_symbol(const std::vector<Token>& tokens, std::string_view symbol);
// An output written with a star for its "_star" symbol ("mu*" for mu_star), if the question has one.
// "LR-": an output named with its sign.
std::optional<std::string> signed_output(const Capability& capability, const std::vector<Token>& tokens);
std::optional<std::string> starred_output(const Capability& capability, const std::vector<Token>& tokens);

// The folded words of tokens[from, to), hyphenated words whole and by their pieces, as results are
// named.
WordSet said_words(const std::vector<Token>& tokens, std::size_t from, std::size_t to);
// A declaration name's tokens, tokenized once per thread.
const std::vector<Token>& name_tokens(std::string_view name);
// The word a name says a part by: "share" and "proportion" say "fraction".
std::string whole_name_word(std::string w);
// Of the results (those `among` lets in, all when empty) whose names the clause says whole, the one
// whose name says the most words; `words` gets their count.
const OutputDecl* named_most_fully(const Capability& c, const WordSet& clause,
                                   const std::function<bool(const OutputDecl&)>& among = nullptr,
                                   std::size_t* words = nullptr);
// Whether the words say every word of one of the output's names, its head among `head_words`; for a
// plural, up to the "of" that says which one; with `own_names_of`, only names no other output of
// that capability has. `words_said`, when given, is set to the most words a name so said holds.
bool named_in_words(const OutputDecl& out, const WordSet& words, const WordSet& head_words, bool plural = false,
                    const Capability* own_names_of = nullptr, std::size_t* words_said = nullptr);

// What question reading reads for a declared input or output: its meaning, then the other names
// the pack gives it (the words people use for it, which the window never shows).
std::vector<std::string_view> reading_names(const InputDecl& input);
std::vector<std::string_view> reading_names(const OutputDecl& output);
// The folded words of all of them.
std::vector<std::string> reading_words(const InputDecl& input);
std::vector<std::string> reading_words(const OutputDecl& output);
// Whether one of them holds the text (lower case), ignoring case.
bool reading_names_contain(const InputDecl& input, std::string_view lower_text);
bool reading_names_contain(const OutputDecl& output, std::string_view lower_text);

// Input cursors: the next input of a type group whose symbol is not yet filled.
const InputDecl* next_scalar_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled);
const InputDecl* next_list_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled);
const InputDecl* next_choice_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled);
// The words of an input's or an output's names, but for those that spell a sibling's symbol, and the
// pieces of its own symbol.
WordSet input_word_set(const Capability& capability, const InputDecl& input);
WordSet output_word_set(const Capability& capability, const OutputDecl& output);
// The words of what the capability itself is called: its name and its keywords.
WordSet own_name_words(const Capability& capability);
// Whether one of the term groups of the index entry at `position` holds the word.
struct IndexEntry;
bool any_word_set_contains(const std::vector<IndexEntry>& entries, std::size_t position, std::string_view word);

}  // namespace quorin
