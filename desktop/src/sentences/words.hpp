// The words of a sentence: cleaning, cutting into words and clauses, and the small text helpers
// the recognizers share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "automation/text.hpp"
#include "base/json.hpp"

namespace kalvor {

using quorin::JsonMember;
using quorin::JsonValue;

// Every comparison with the interpreter's word lists is on `lower`; what is carried into an
// action or a message keeps `written`.
struct SentenceWord {
    std::string lower;
    std::string written;
    friend bool operator==(const SentenceWord&, const SentenceWord&) = default;
};
using Clause = std::vector<SentenceWord>;

SentenceWord sentence_word(std::string_view written);

// A JSON value of the screen state report as plain text: null gives "", a string its text,
// anything else its compact JSON form (a number as it was written).
std::string json_text(const JsonValue& value);
std::string json_text(const JsonValue* value);

// The punctuation spaced out, thousands separators and typographic quotes and dashes folded.
std::string clean_sentence(std::string_view trimmed);
// The words of a trimmed sentence, cleaned, with dimensions and units glued to numbers split off.
std::vector<SentenceWord> sentence_words(std::string_view trimmed);
// Cut at ",", ";", "and", "then", "after that"; "?" dropped; never an empty clause.
std::vector<Clause> cut_clauses(const std::vector<SentenceWord>& words);

// The lower forms joined by single blanks.
std::string joined_lower(const std::vector<SentenceWord>& words);
// The written forms joined by single blanks.
std::string join_written(const std::vector<SentenceWord>& words);

bool has_word(const std::vector<SentenceWord>& words, std::string_view lower);
template <class List>
bool has_any_word(const std::vector<SentenceWord>& words, const List& list) {
    for (const SentenceWord& w : words)
        for (std::string_view entry : list)
            if (w.lower == entry) return true;
    return false;
}
template <class List>
bool is_one_of(std::string_view word, const List& list) {
    for (std::string_view entry : list)
        if (word == entry) return true;
    return false;
}

// A letter: an ASCII letter or any character with the Unicode Alphabetic property.
bool is_letter(char32_t c);
// A letter or a character with a Unicode numeric type (digits of any script, fractions ...).
bool is_letter_or_digit(char32_t c);

// The symbol-like written forms of these clauses, in order: the words that may name an input by
// its symbol (R1, VCC, x_2), not units.
std::vector<std::string> symbol_like_words(const std::vector<Clause>& clauses, std::size_t after);
bool is_symbol_like(const SentenceWord& word);

}  // namespace kalvor
