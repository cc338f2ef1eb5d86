// The model document: what the window says about each capability of a built-in model (name,
// purpose, formula, conditions, outputs, worked example, example question) and the explanation
// templates that are filled after a solve. Read once per model, on first use.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/json.hpp"

namespace kalvor {

// One run of a formula's plain form: 0 plain, 1 raised, 2 lowered; any other style shows plain.
struct EqRun {
    std::string text;
    std::uint8_t style = 0;
};

struct Output {
    std::string symbol;   // the output's key in the answer
    std::string meaning;  // its label
    std::string unit;     // empty for none
};

// One worked-example value: the text as typed and its unit (empty for none).
struct ExampleEntry {
    std::string value;
    std::string unit;
};

struct CapData {
    std::string name;
    std::string kind;  // "procedure" or "formula"
    std::string purpose;
    std::vector<EqRun> eq;
    std::optional<quorin::JsonValue> math;  // the formula's math node tree, as written
    std::vector<quorin::JsonValue> conditions;
    std::vector<std::optional<quorin::JsonValue>> cond_math;  // parallel to conditions
    std::vector<Output> outputs;
    std::string question;
    std::optional<std::string> target;
    std::unordered_map<std::string, ExampleEntry> example;
};

struct Explain {
    std::optional<std::string> standard;
    std::optional<std::string> short_text;  // the document's "short"
};

struct ModelData {
    std::string id;
    std::string dist;
    std::string display;
    std::string version;
    std::unordered_map<std::string, CapData> caps;
    std::unordered_map<std::string, Explain> explain;

    const CapData* find_cap(std::string_view capability) const;
    const Explain* find_explain(std::string_view capability) const;
};

// A document read strictly: the record, or what is wrong with the text (for tests and the
// data checks; the program itself never shows it).
struct ModelDocumentRead {
    std::optional<ModelData> data;
    std::string error;
};
ModelDocumentRead read_model_document(std::string_view text);

// The document read as the program reads it: any fault gives the empty record, silently.
ModelData read_model_document_or_empty(std::string_view text);

// The plain form of equation runs: a raised run as "^(" text ")", a lowered one as "_(" text ")".
std::string eq_plain_text(const std::vector<EqRun>& runs);

// Once-only records of a list of documents: each is read on its first lookup, by one thread,
// while others asking for it wait; afterwards every thread shares it without locks.
class ModelDataSlots {
public:
    explicit ModelDataSlots(std::vector<std::string_view> documents);
    const ModelData& get(std::size_t index);
    std::size_t size() const { return documents_.size(); }
    // How many documents have been read so far (each at most once).
    int reads() const { return reads_.load(); }

private:
    struct Slot {
        std::once_flag once;
        ModelData data;
    };
    std::vector<std::string_view> documents_;
    std::unique_ptr<Slot[]> slots_;
    std::atomic<int> reads_{0};
};

// The record of the built-in model at this index of the built-in model list.
const ModelData& model_data(std::size_t index);

// The index of a built-in model by its id (exact bytes), or nothing.
std::optional<std::size_t> builtin_model_index(std::string_view model_id);

}  // namespace kalvor
