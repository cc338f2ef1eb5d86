// Question reading: a typed question read into one capability with input values, solved, and
// answered with the ask reply (a JSON object).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/forms.hpp"
#include "ask/index.hpp"
#include "base/json.hpp"
#include "core/input.hpp"

namespace quorin {

struct Capability;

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

struct FormMatch {
    const QuestionForm* form;
    std::vector<InputEntry> inputs;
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
// The full reply of one reading; solves it through the engine when it is complete.
JsonValue reading_reply(const Engine& engine, const Reading& reading, std::string_view reader_tag,
                        std::vector<JsonValue> alternatives);
std::vector<JsonValue> alternative_entries(const Engine& engine, const std::vector<std::string>& keys);
// (name, "formula" | "procedure"), or two empty texts for a key the engine does not hold.
std::pair<std::string, std::string> capability_name_kind(const Engine& engine, std::string_view key);
JsonValue strings_to_json_array(const std::vector<std::string>& texts);
const Capability* find_capability(const std::vector<Capability>& capabilities, std::string_view key);

// The form stage: the reply decided by the documented forms that matched.
JsonValue form_stage(const Engine& engine, const std::vector<FormMatch>& matches,
                     const std::vector<Token>& question_tokens, const std::vector<Token>& core_tokens);
bool inputs_equal(const std::vector<InputEntry>& a, const std::vector<InputEntry>& b);

// Words that turn a question's meaning in a way word reading cannot follow.
bool is_negation_word(std::string_view piece);
// One line of the QUORIN_ASK_DEBUG diagnostics.
std::string reading_diagnostic_line(const Reading& reading);
// Writes the lines of the first readings when QUORIN_ASK_DEBUG is exactly "1".
void write_reading_diagnostics(const std::vector<Reading>& readings);

// The folded, distinct, non-stop words of a question's core, at most 60.
std::vector<std::string> question_search_terms(const std::vector<Token>& core);

}  // namespace quorin
