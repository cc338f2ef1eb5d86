// Documented question forms: an example question cut into tokens whose value positions are
// slots, so that a question worded the same way is read exactly, with its own numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ask/tokens.hpp"
#include "base/json.hpp"

namespace quorin {

struct Engine;
struct InputEntry;

enum class SlotTag : unsigned char { Number, Percent, Text, Unit, Element, List, ListText };

// How a slot turns the question's token at its position into a value.
struct SlotKind {
    SlotTag tag = SlotTag::Number;
    bool integer = false;   // Number, Element
    std::string suffix{};   // Text
    bool negate = false;    // Text
    std::string unit{};     // Unit
    std::size_t index = 0;  // Element
    bool bracket = false;   // ListText
};

struct FormInput {
    std::string name;
    std::optional<JsonValue> literal;  // set: the form always gives this value
    SlotKind slot;                     // otherwise: read at `position`
    std::size_t position = 0;
};

struct QuestionForm {
    std::vector<Token> tokens;
    std::vector<bool> exact_spelling;
    std::string outcome;
    std::string key;
    std::vector<FormInput> inputs;
    std::optional<std::string> target;
};

// The tokens that matter: lead phrases and final punctuation cut off.
std::vector<Token> trimmed_tokens(const std::vector<Token>& tokens);

// One raw form of the pack into a checked QuestionForm, or nothing when it is left out.
std::optional<QuestionForm> parse_question_form(const Engine& engine, const JsonValue& raw);

// Form value matching.
std::optional<std::vector<InputEntry>> match_form(const QuestionForm& form, const std::vector<Token>& tokens);
bool is_symbol_token(const Token& t);
std::string strip_whitespace(std::string_view text);
bool json_equal(const JsonValue& a, const JsonValue& b);
bool values_agree(const JsonValue& first, const JsonValue& second, bool quantity);
bool tokens_agree(const std::vector<Token>& a, const std::vector<Token>& b);

}  // namespace quorin
