// Naming an input of the open capability by its symbol or by words of its meaning.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sentences/planned_screen.hpp"
#include "sentences/words.hpp"

namespace kalvor {

// The loose form words are compared by: ends trimmed of punctuation, lower case, a plural "s"
// dropped, at most six characters ("resistance" and "resistors" both give "resist").
std::string word_stem(std::string_view text);
// The lower forms of the words that may help to name an input (no stop words, no bare punctuation).
std::vector<std::string> content_words(const std::vector<SentenceWord>& words);
// The stems of the content words, each cut at "-" first.
std::vector<std::string> sentence_stems(const std::vector<SentenceWord>& words);
// The stems of a text's runs of letters and digits.
std::vector<std::string> text_stems(std::string_view text);

struct NoInput {};
struct InputMessage {
    std::string message;
};
using InputResolution = std::variant<NoInput, const PlannedInput*, InputMessage>;

InputResolution resolve_input(const std::vector<PlannedInput>& inputs, const std::vector<SentenceWord>& words);

std::string join_symbols(const std::vector<PlannedInput>& inputs);
bool looks_like_symbol(const std::vector<SentenceWord>& words);

}  // namespace kalvor
