/*
 * Fills in a PlannedScreen without a window: one function resets it to a capability's opening
 * state, the other works out the figure titles later. They are joined by figures_stale, which
 * opening sets and refreshing clears, so the solve waits until titles are asked for. Both build a
 * form from the capability record, and the screen's inputs carry changed values from the first to
 * the second.
 */
#include "app/planned_screen.hpp"

#include "app/answer_figures.hpp"
#include "app/capability_form.hpp"
#include "app/compute.hpp"
#include "app/model_doc.hpp"
#include "base/json.hpp"
#include "lib.hpp"

namespace kalvor {

namespace {

const bayes::ModelDescriptor& builtin_descriptor() {
    for (const bayes::ModelDescriptor& d : bayes::builtin_models()) {
        if (d.id == bayes::kModelId) return d;
    }
    // Reached when no entry has the expected id; front() needs the list to be non-empty.
    return bayes::builtin_models().front();
}

// null gives "", a string its text, anything else its compact JSON.
std::string json_text(const quorin::JsonValue* v) {
    if (!v || v->is_null()) return {};
    if (v->is_string()) return v->text();
    return quorin::json_write(*v);
}

}  // namespace

void plan_open_capability(PlannedScreen& screen, std::string_view model_id, std::string_view capability) {
    screen.view = "capability";
    screen.model_id = std::string(model_id);
    screen.capability_path = capability_path(model_id, capability);
    screen.capability_name.clear();
    screen.find = false;
    screen.inputs.clear();
    screen.answer_state.clear();
    screen.answer_values.clear();
    screen.other_readings.clear();
    screen.closest.clear();
    screen.banner = false;
    screen.figure_titles.clear();
    screen.figures_stale = true;
    screen.enlarged_figure.reset();
    screen.explanation_text.reset();
    screen.screen_changed = true;

    // For another model the page keeps its view and path, but the name and inputs stay empty.
    if (model_id != bayes::kModelId) return;
    const std::optional<CapabilityForm> form = open_capability_record(capability);
    if (!form) return;
    screen.find = form->is_formula;
    const std::optional<std::size_t> index = builtin_model_index(bayes::kModelId);
    const CapData* cap_data = index ? model_data(*index).find_cap(capability) : nullptr;
    if (cap_data) screen.capability_name = cap_data->name;
    for (const InputRow& row : form->rows) {
        // The row solved for is not an input: with rows a, b and c and target c, only a and b are
        // listed.
        if (form->target && *form->target == row.name) continue;
        PlannedInput input;
        input.symbol = row.name;
        input.meaning = row.meaning;
        input.value = row.value;
        input.has_unit = !row.unitless();
        if (input.has_unit) input.unit = row.unit;
        input.type = row.input_type;
        input.choices = row.choices;
        screen.inputs.push_back(std::move(input));
    }
}

void refresh_figure_titles(PlannedScreen& screen) {
    if (!screen.figures_stale) return;
    // Cleared before the checks below, so a failed or unsolved attempt is not repeated until the
    // titles are marked stale again.
    screen.figures_stale = false;
    if (!screen.capability_path) return;
    const auto parts = split_capability_path(*screen.capability_path);
    if (!parts || parts->first != bayes::kModelId) return;
    std::optional<CapabilityForm> form = open_capability_record(parts->second);
    if (!form) return;
    for (const PlannedInput& input : screen.inputs) {
        InputRow* row = form->find_row(input.symbol);
        // A symbol the form lacks is skipped; form rows without a planned input keep their opening
        // values.
        if (!row) continue;
        row->value = input.value;
        if (input.has_unit) row->unit = input.unit;
    }
    const bayes::ModelDescriptor& descriptor = builtin_descriptor();
    const auto [result, request] = compute_answer(descriptor, *form);
    if (!result.solved) return;
    const quorin::JsonParsed list = quorin::json_parse(answer_figures_json(descriptor.engine(), request));
    std::vector<std::string> titles;
    if (list && list.value.is_array()) {
        for (const quorin::JsonValue& figure : list.value.items()) titles.push_back(json_text(figure.find("title")));
    }
    screen.figure_titles = std::move(titles);
}

}  // namespace kalvor
