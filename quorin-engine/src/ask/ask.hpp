// Question reading: a typed question read into one capability with input values, solved, and
// answered with the ask reply (a JSON object).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/index.hpp"
#include "base/json.hpp"
#include "core/input.hpp"

namespace quorin {

struct Capability;
struct QuantityKind;
struct Relation;

// One reading of a question as one capability.
struct Reading {
    std::string key;
    std::vector<InputEntry> inputs;
    std::vector<std::string> needs;
    std::vector<std::string> doubts;
    std::optional<std::string> target;
    std::size_t unread = 0;
    float score = 0.0f;
    float score_adjustment = 0.0f;

    bool complete() const { return needs.empty() && doubts.empty() && unread == 0; }
};

inline constexpr std::size_t kMaxQuestionChars = 2000;
inline constexpr std::size_t kMaxFormMatches = 17;
inline constexpr std::size_t kMaxSearchTerms = 60;
inline constexpr std::size_t kMaxPlacedCapabilities = 12;
inline constexpr std::size_t kMaxDiagnosticReadings = 8;

// The ask reply for a question, read against the process's Engine.
JsonValue ask_question(std::string_view question);
JsonValue ask_question(const Engine& engine, std::string_view question);

// The refusal that names no capability.
JsonValue short_reply(std::string_view outcome, std::string_view message);
// An input value as the reply writes it: Int as its decimal text, Float as the shortest round-trip
// text (null when not finite), Text as a string, a JSON value copied.
JsonValue input_value_to_json(const InputValue& value);
// The full reply of one reading; solves it through the engine when it is complete.
JsonValue reading_reply(const Engine& engine, const Reading& reading, std::string_view reader_tag,
                        std::vector<JsonValue> alternatives);
std::vector<JsonValue> alternative_entries(const Engine& engine, const std::vector<std::string>& keys);
// (name, "formula" | "procedure"), or two empty texts for a key the engine does not hold.
std::pair<std::string, std::string> capability_name_kind(const Engine& engine, std::string_view key);
const Capability* find_capability(const std::vector<Capability>& capabilities, std::string_view key);
const Relation* find_formula(const std::vector<Relation>& formulas, std::string_view key);
const QuantityKind* find_kind(const Engine& engine, std::string_view name);

// Words that turn a question's meaning in a way word reading cannot follow.
bool is_negation_word(std::string_view piece);
// One line of the QUORIN_ASK_DEBUG diagnostics.
std::string reading_diagnostic_line(const Reading& reading);

// The folded, distinct, non-stop words of a question's core, at most 60.
std::vector<std::string> question_search_terms(const std::vector<Token>& core);

}  // namespace quorin
