// Tokens and word folding: how question reading and search see any text.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/textspan.hpp"

namespace quorin {

enum class TokenKind : unsigned char { Word, Number, Group, Symbol };

struct Token {
    std::string text;  // lower case (full Unicode mapping)
    std::string raw;   // as written, after character folding
    double value;      // a Number's value; NaN for the other kinds
    bool spaced;       // first token, or whitespace before it
    TokenKind kind;
};

inline constexpr std::size_t kMaxTextChars = 2000;
inline constexpr std::size_t kMaxTokens = 400;

// Cut a text into tokens: at most 400, from at most its first 2,000 characters.
std::vector<Token> tokenize_text(std::string_view text);
// The folded content words of a text, in order, repeats kept.
std::vector<std::string> text_words(std::string_view text);
// The folded form of one lower-case word (Greek letter names, singular nouns).
std::string fold_word(std::string_view word);
// The pieces of the Word tokens cut at hyphens, apostrophes removed, not folded.
std::vector<std::string> word_pieces(const std::vector<Token>& tokens);

extern const std::array<std::string_view, 110> STOP_WORDS;
bool is_stop_word(std::string_view w);

// Character helpers shared by question reading.
bool is_white_space(char32_t c);
bool is_letter(char32_t c);
bool is_upper_letter(char32_t c);
// Full Unicode lower-case mapping.
std::string to_lower(std::string_view s);
// The text with every apostrophe removed.
std::string without_apostrophes(std::string_view s);
// Split at every occurrence of a byte, keeping empty pieces.
std::vector<std::string_view> split_on(std::string_view s, char sep);
// Python's float() on a text of the characters digits, + - . e E; the value is NaN when it does
// not read, and an overflow gives an infinity.
bool reads_as_decimal(std::string_view s);
double decimal_value(std::string_view s);

}  // namespace quorin
