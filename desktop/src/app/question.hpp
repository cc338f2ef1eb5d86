// The question reader: a typed question read by the engine into a capability with input values,
// or a refusal with the closest capabilities to offer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/search.hpp"
#include "base/json.hpp"

namespace kalvor {

struct ReadInput {
    std::string name;
    std::string value;
    std::string unit;

    friend bool operator==(const ReadInput&, const ReadInput&) = default;
};

struct QuestionReading {
    SearchHit capability;
    std::vector<ReadInput> inputs;        // in the order of the engine's inputs object
    std::vector<SearchHit> alternatives;  // at most 6, none equal to capability, no two equal
    std::string outcome;
    std::string message;
    std::vector<std::string> needs;
    std::optional<std::string> target;
    bool answered = false;
};

struct QuestionRefusal {
    std::string message;             // never empty
    std::vector<SearchHit> closest;  // at most 6
};

using QuestionResult = std::variant<QuestionReading, QuestionRefusal>;

// A question longer than this is not read (the engine reads 2,000 characters at the most) and is
// shown cut to this length.
inline constexpr std::size_t kMaxQuestionBytes = 10'000;
inline constexpr std::string_view kLongQuestionMessage =
    "This question is longer than 10000 bytes, too long to read. Ask it in fewer words.";

inline constexpr std::string_view kEmptyQuestionMessage = "Type a question, e.g. one of the worked examples.";
inline constexpr std::string_view kNotReadMessage =
    "No model reads this question. Try other words, use a worked example's wording, or search on the left.";

// What the reader asks of the engine; the program's own are the built-in model's.
struct QuestionServices {
    std::function<quorin::JsonValue(std::string_view question)> ask;
    std::function<std::string(std::string_view query, std::size_t limit)> search_text;  // result JSON
    std::function<std::vector<SearchHit>(std::string_view query, std::size_t limit)> search_hits;
};
const QuestionServices& builtin_question_services();

QuestionResult read_question(std::string_view question);
QuestionResult read_question(std::string_view question, const QuestionServices& services);

// A value text and a unit text of one JSON value ("3 kg" gives "3" and "kg").
std::pair<std::string, std::string> value_and_unit_text(const quorin::JsonValue& value);

}  // namespace kalvor
