// Stand-ins for the compute driver, the question reader and the search, so that the window can
// run before they are joined in: every capability opens from its worked example, and nothing
// computes.
#include "app/core_pending.hpp"

#include <algorithm>

#include "app/catalog.hpp"

namespace kalvor::app {

// The descriptor is a function-local static, so callers can hold the reference for the rest of the
// process, and its id views a string literal that lives just as long.
const ModelDescriptor& builtin_descriptor() {
    static const ModelDescriptor d{"bayesian_statistics"};
    return d;
}

// Answers without reading the descriptor. The result keeps solved at false and has no rows, and
// the second half of the pair, where the request text belongs, carries the form's capability id.
std::pair<ComputeResult, std::string> compute_answer(const ModelDescriptor&, const CapabilityForm& form) {
    ComputeResult r;
    r.outcome = "INTERNAL_ERROR";
    r.message = "Computing is not joined in yet.";
    return {r, form.capability};
}

std::vector<DrawnFigure> draw_answer_figures(const ModelDescriptor&, std::string_view, bool, float) { return {}; }

QuestionResult read_question(std::string_view) {
    return QuestionRefusal{
        "No model reads this question. Try other words, use a worked example's wording, or search "
        "on the left.",
        {}};
}

// Plain substring search, case included, over capability names and ids, in catalog order and with
// the same score of 1 for each hit.
std::vector<SearchHit> search_model(std::string_view query, std::size_t limit) {
    std::vector<SearchHit> hits;
    const IndexModel* m = find_catalog_model("bayesian_statistics");
    // An empty or blank query gives no hits. The test also guards the substr below, which would
    // throw if no non-blank character were found.
    if (!m || query.find_first_not_of(" \t") == std::string_view::npos) return hits;
    std::string q(query.substr(query.find_first_not_of(" \t")));
    for (const IndexTopic& t : m->topics)
        for (const CatalogCapability& c : t.caps)
            if (c.name.find(q) != std::string::npos || c.id.find(q) != std::string::npos)
                if (hits.size() < limit) hits.push_back({m->id, m->display, c.id, c.name, t.name, 1});
    return hits;
}

// Builds a form from the capability's worked example, or none when the model index or the
// capability is not found. Target stays unset and is_formula false.
std::optional<CapabilityForm> open_capability_record(std::string_view capability) {
    auto index = builtin_model_index("bayesian_statistics");
    if (!index) return std::nullopt;
    const CapData* cap = model_data(*index).find_cap(capability);
    if (!cap) return std::nullopt;
    CapabilityForm f;
    f.capability = std::string(capability);
    f.model = "bayesian_statistics";
    std::vector<std::string> names;
    for (const auto& [name, entry] : cap->example) names.push_back(name);
    // Sorting by name fixes the row order, whatever order the example map is walked in.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const ExampleEntry& e = cap->example.at(name);
        InputRow row;
        row.name = name;
        row.meaning = name;
        row.kind_unit = "1";
        row.input_type = "number";
        // Current and example values start out equal, as do the units; an example without a unit
        // gets "1", so a row's unit is not empty.
        row.value = row.example_value = e.value;
        row.unit = row.example_unit = e.unit.empty() ? "1" : e.unit;
        row.required = true;
        f.rows.push_back(std::move(row));
    }
    return f;
}

std::string status_label(std::string_view outcome) {
    if (outcome == "SOLVED") return "Answer";
    return "Not computed";
}

// Only a JSON string yields text; other kinds give two empty strings, and the unit half is empty
// in both cases.
std::pair<std::string, std::string> value_and_unit_text(const quorin::JsonValue& value) {
    if (value.is_string()) return {std::string(value.text()), ""};
    return {"", ""};
}

void warm_up_search() {}

}  // namespace kalvor::app
