// Records of the compute driver, the question reader, the search and the capability page that
// the window is built against until their own headers arrive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/model_doc.hpp"

namespace kalvor::app {

struct AnswerRow {
    std::string symbol;
    std::string label;
    std::string value_text;
    std::string exact_text;
    std::string unit;
};

// A default-made result already reads as unsolved with no time spent, so a failing path needs to
// set just the outcome and the message.
struct ComputeResult {
    std::string outcome;
    std::string message;
    std::vector<AnswerRow> rows;
    std::string caption;
    std::vector<std::string> assumptions;
    std::optional<std::string> explanation;
    double elapsed_ms = 0;
    bool solved = false;
};

// The value and unit are the editable pair, and the example pair keeps what the form was opened
// with. open_capability_record fills both from the same entry.
struct InputRow {
    std::string name;
    std::string meaning;
    std::string kind_unit;
    std::string input_type;
    std::vector<std::string> choices;
    std::string value;
    std::string unit;
    std::string example_value;
    std::string example_unit;
    bool required = false;
};

struct CapabilityForm {
    std::string capability;
    std::vector<InputRow> rows;
    std::optional<std::string> target;
    std::optional<std::string> opened_target;
    std::string model;
    bool is_formula = false;
};

// The key holds the capability id, the same text that open_capability_record looks up.
struct SearchHit {
    std::string model_id;
    std::string model_display;
    std::string key;
    std::string name;
    std::string topic;
    float score = 0;
};

struct ReadInput {
    std::string name;
    std::string value;
    std::string unit;
};

// The reading of an accepted question; QuestionResult holds either this or a QuestionRefusal, so
// callers must check which one they have.
struct QuestionReading {
    SearchHit capability;
    std::vector<ReadInput> inputs;
    std::vector<SearchHit> alternatives;
    std::string outcome;
    std::string message;
    std::vector<std::string> needs;
    std::optional<std::string> target;
    bool answered = false;
};

// The closest list may be empty, as it is in read_question's fixed refusal.
struct QuestionRefusal {
    std::string message;
    std::vector<SearchHit> closest;
};

using QuestionResult = std::variant<QuestionReading, QuestionRefusal>;

// The id is a view and owns nothing, so the text behind it must outlive the descriptor.
struct ModelDescriptor {
    std::string_view id;
};

}  // namespace kalvor::app
