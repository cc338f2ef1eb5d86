// The compute driver: the one road from an open capability to the engine's solver and back, as
// display-ready rows, a caption, assumptions and a filled explanation.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/capability_form.hpp"
#include "base/json.hpp"
#include "lib.hpp"

namespace kalvor {

struct CapData;
struct Explain;

struct AnswerRow {
    std::string symbol;
    std::string label;       // the output's meaning, or ""
    std::string value_text;  // as shown
    std::string exact_text;  // full precision, for hovering and copying
    std::string unit;        // "" when the answer gives "1" or nothing

    friend bool operator==(const AnswerRow&, const AnswerRow&) = default;
};

struct ComputeResult {
    std::string outcome;  // "SOLVED", "NEEDS_INPUT", ... ("INTERNAL_ERROR" when the answer has none)
    std::string message;
    std::vector<AnswerRow> rows;  // empty unless solved
    std::string caption;
    std::vector<std::string> assumptions;
    std::optional<std::string> explanation;
    double elapsed_ms = 0.0;
    bool solved = false;
};

// The request text and the explanation context's "inputs" of a form.
struct ComputeRequest {
    std::string text;                  // {"key":...,"inputs":{...},"target":...}, compact
    quorin::JsonValue context_inputs;  // name -> {"value": V, "unit": U}
};
ComputeRequest make_compute_request(const CapabilityForm& form);

// The explanation context's value of a trimmed input text.
quorin::JsonValue context_value(std::string_view trimmed_value, std::string_view input_type);

// The result of an answer text, labelled from the form and the capability's record and with the
// explanation filled from its templates (either may be null). Leaves elapsed_ms at 0.
ComputeResult read_compute_answer(std::string_view answer_text, const CapabilityForm& form,
                                  const quorin::JsonValue& context_inputs, const CapData* cap_data,
                                  const Explain* explain);

// Solves the form on the calling thread. Returns the result and the request text, which the
// figures entry is given later on the same thread so that it reuses the solved answer.
std::pair<ComputeResult, std::string> compute_answer(const bayes::ModelDescriptor& descriptor,
                                                     const CapabilityForm& form);

}  // namespace kalvor
