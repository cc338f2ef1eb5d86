// Which output of a capability a question asks for, and the input cursors and word sets that
// question reading shares.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens.hpp"
#include "ask/words.hpp"

namespace quorin {

struct Capability;
struct QuestionShape;
struct InputDecl;

struct OutputEvidence {
    std::size_t matched = 0;
    std::size_t other_words = 0;
    std::string symbol;
};

// The asked words: head words of the asked phrase, folded, with their hyphen pieces.
std::vector<std::string> asked_words(const std::vector<std::string>& head);
// The asked word that selects the output: the one asked word, or else the last of two or more characters.
std::optional<std::string> selected_word(const std::vector<std::string>& asked);
// Positions of the outputs that a word names (by the last head word of the meaning or a symbol piece).
std::vector<std::size_t> outputs_named_by(const Capability& capability, const std::string& word);
struct OutputDecl;
// The first output with that symbol, or nothing.
const OutputDecl* find_output(const Capability& capability, std::string_view symbol);
// The words of a meaning and the folded pieces of a symbol.
WordSet meaning_and_symbol_words(std::string_view meaning, std::string_view symbol);
// An output's words: those of its meaning, the folded pieces of its symbol and the whole symbol.
WordSet output_word_set(const OutputDecl& output);
// Per output, in order, its word set.
std::vector<WordSet> output_word_sets(const Capability& capability);
// The evidence of each listed output whose word set holds the selected word, in list order.
std::vector<OutputEvidence> output_evidence(const Capability& capability, const std::vector<WordSet>& word_sets,
                                            const std::vector<std::size_t>& positions, const std::string& selected,
                                            const std::vector<std::string>& asked);
// The symbol of the output the question asks for, or nothing.
std::optional<std::string> asked_output(const Capability& capability, const std::vector<Token>& tokens,
                                        const QuestionShape* shape = nullptr);

// Input cursors: the next input of a type group whose symbol is not yet filled.
const InputDecl* next_scalar_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled);
const InputDecl* next_list_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled);
const InputDecl* next_choice_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled);
WordSet input_word_set(const InputDecl& input);
// Whether one of the term groups of the index entry at `position` holds the word.
struct IndexEntry;
bool any_word_set_contains(const std::vector<IndexEntry>& entries, std::size_t position, std::string_view word);

}  // namespace quorin
