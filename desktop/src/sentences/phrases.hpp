// Phrases among words, politeness around a request, and the requests this program never does.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "sentences/outcome.hpp"
#include "sentences/words.hpp"

namespace kalvor {

// What the interpreter understands, said when a sentence is empty, not understood, or asks for help.
extern const std::string_view kHelpText;

// The position of the first occurrence of the phrase (words separated by single blanks).
std::optional<std::size_t> find_phrase(const std::vector<SentenceWord>& words, std::string_view phrase);
// True when the phrase stands at the first word.
bool starts_with_phrase(const std::vector<SentenceWord>& words, std::string_view phrase);
// The request without "please", "could you", "for me", "thanks" and the like around it.
std::vector<SentenceWord> strip_politeness(std::vector<SentenceWord> words);
// A refusal when some word asks for what the program never does (install, e-mail, delete ...).
RecognizerOutcome refuse_out_of_scope(const std::vector<SentenceWord>& words);

}  // namespace kalvor
