// Solving a request: finding the capability, the Answer with its outcome code, and the
// builders of the standard answers shared by the procedure and formula branches.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "core/engine.hpp"
#include "core/input.hpp"

namespace quorin {

namespace outcome {
inline constexpr std::string_view kSolved = "SOLVED";
inline constexpr std::string_view kNeedsInput = "NEEDS_INPUT";
inline constexpr std::string_view kInvalidInput = "INVALID_INPUT";
inline constexpr std::string_view kOutOfScope = "OUT_OF_SCOPE";
inline constexpr std::string_view kAmbiguous = "AMBIGUOUS";
inline constexpr std::string_view kUnrecognizedFormat = "UNRECOGNIZED_FORMAT";
inline constexpr std::string_view kInternalError = "INTERNAL_ERROR";
}  // namespace outcome

// One output of an answer, written in the answer JSON as [name, value, unit].
struct ValueEntry {
    std::string name;
    JsonValue value;
    std::string unit;
};

// One input as the solve used it: SI value for a number (unit of its kind), NaN and the
// text for a text input.
struct GivenValue {
    std::string name;
    std::string unit;
    double value = 0.0;
    std::string text;
};

struct Answer {
    std::optional<double> value;
    std::string outcome;
    std::string message;
    std::vector<std::pair<std::string, double>> si;
    std::vector<ValueEntry> values;
    std::string phrase;
    std::vector<std::string> assumptions;
    std::string name;
    std::string equation;
    std::vector<GivenValue> given;  // not written to JSON
    std::optional<std::string> unit;
    std::optional<std::string> solved_for;
    std::optional<std::string> target;
};

inline Answer clone_answer(const Answer& a) { return a; }

// The engine's one entry for answering a request.
Answer solve(const Engine& engine, std::string_view key, const std::vector<InputEntry>& inputs,
             const std::optional<std::string>& target);

Answer answer_with_message(std::string_view outcome, std::string message);
Answer invalid_input_answer(const Capability& cap, std::vector<std::pair<std::string, double>> si,
                            std::string_view message);
Answer internal_error_answer();
Answer unit_read_failure_answer(const InputValue& value, const QuantityKind& kind, std::string_view input_name);
std::string unit_of_kind(const Engine& engine, std::string_view kind_name);

std::vector<ValueEntry> records_to_value_entries(const std::vector<OutputRecord>& records, const Capability& cap,
                                                 const Engine& engine);

// The final answer of a procedure: SOLVED when the residual is at most 1e-9.
Answer solved_answer(const Capability& cap, std::vector<ValueEntry> values,
                     std::vector<std::pair<std::string, double>> si, const std::vector<std::string>& number_order,
                     double residual, const std::unordered_map<std::string, double>& number_values,
                     const std::unordered_map<std::string, std::string>& text_inputs, const Engine& engine);

// Which quantity of a formula capability a given input name refers to.
std::optional<std::string> resolve_quantity_name(std::span<const Quantity> quantities, const Engine& engine,
                                                 std::string_view given_name);

// The procedure branch.
Answer solve_procedure(const Engine& engine, std::string_view key, const std::vector<InputEntry>& inputs);

// A number with an optional unit after it ("2.5e3 km/h"); the default unit when none is written.
std::optional<std::pair<double, std::string>> value_with_unit(const InputValue& value, std::string_view default_unit);

// Reads a number input of the kind "number" (or a kind the engine does not know): the
// forgiving reading that drops white space and accepts one "/".
std::optional<double> read_plain_number(const InputValue& value);

}  // namespace quorin
