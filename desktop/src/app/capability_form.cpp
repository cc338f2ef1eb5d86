/*
 * Turns an engine formula or procedure into the input form the window shows, and checks search
 * hits against such forms. build_capability_form looks the capability up by key and makes one row
 * per quantity or declared input, taking values, units and the suggested target from the catalog's
 * worked example where there is one. open_capability_record does this for the built-in model, and
 * hit_has_inputs uses it to test whether a hit has the wanted inputs. Titles, topics and paths are
 * derived here too, with plain fallbacks when the catalog has no entry.
 */
#include "app/capability_form.hpp"

#include <algorithm>

#include "app/catalog.hpp"
#include "app/model_doc.hpp"
#include "lib.hpp"

namespace kalvor {

namespace {

// Folds only A to Z; other bytes, including those of non-ASCII letters, must match exactly.
bool ascii_case_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

std::string blanks_for_underscores(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

// Value and unit from the worked example; the unit falls back to the kind's.
void fill_from_example(InputRow& row, const CapData* cap_data) {
    if (cap_data) {
        auto it = cap_data->example.find(row.name);
        if (it != cap_data->example.end()) {
            row.value = it->second.value;
            row.unit = it->second.unit;
        }
    }
    if (row.unit.empty()) row.unit = row.kind_unit;
    // Recorded after the unit fallback, so that a reset brings back the unit the form opened with.
    row.example_value = row.value;
    row.example_unit = row.unit;
}

}  // namespace

InputRow* CapabilityForm::find_row(std::string_view name) {
    for (InputRow& r : rows) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

const InputRow* CapabilityForm::find_row(std::string_view name) const {
    // The cast is sound because the other overload changes nothing itself.
    return const_cast<CapabilityForm*>(this)->find_row(name);
}

std::string kind_unit_of(const std::unordered_map<std::string, quorin::QuantityKind>& kinds,
                         std::string_view kind_name) {
    auto it = kinds.find(std::string(kind_name));
    return it == kinds.end() ? std::string() : it->second.unit;
}

// Formulas are searched before procedures and the first matching key wins, so a key present in
// both opens as a formula. Without cap_data the rows have empty values.
std::optional<CapabilityForm> build_capability_form(const quorin::Engine& engine, const CapData* cap_data,
                                                    std::string_view capability, std::string_view model_id) {
    CapabilityForm form;
    form.capability = capability;
    form.model = model_id;
    for (const quorin::Relation& relation : engine.formulas) {
        if (relation.key != capability) continue;
        // Every variable gets a row, the target included, so the person can choose another one to
        // solve for.
        for (const quorin::Quantity& q : relation.quantities) {
            InputRow row;
            row.name = q.name;
            row.meaning = q.desc.empty() ? blanks_for_underscores(q.kind) : q.desc;
            row.kind_unit = kind_unit_of(engine.kinds, q.kind);
            row.input_type = "number";
            // A variable with a default may be left out; every other one must be given.
            row.required = !q.default_value.has_value();
            fill_from_example(row, cap_data);
            form.rows.push_back(std::move(row));
        }
        const std::optional<std::string>& suggested = cap_data ? cap_data->target : std::nullopt;
        // A suggested target that names no row is passed over for the formula's left side.
        if (suggested && form.find_row(*suggested)) {
            form.target = *suggested;
        } else {
            form.target = relation.lhs;
        }
        form.opened_target = form.target;
        form.is_formula = true;
        return form;
    }
    for (const quorin::Capability& procedure : engine.procedures) {
        if (procedure.key != capability) continue;
        for (const quorin::InputDecl& input : procedure.inputs) {
            InputRow row;
            row.name = input.symbol;
            row.meaning = input.meaning;
            row.kind_unit = kind_unit_of(engine.kinds, input.kind);
            row.input_type = input.type.empty() ? "number" : input.type;
            row.choices = input.choices;
            row.required = input.required;
            fill_from_example(row, cap_data);
            form.rows.push_back(std::move(row));
        }
        // Returned without setting a target or is_formula: a procedure is not solved for one of
        // its rows.
        return form;
    }
    return std::nullopt;
}

std::optional<CapabilityForm> open_capability_record(std::string_view capability) {
    const quorin::Engine& engine = bayes::model_engine();
    const std::optional<std::size_t> index = builtin_model_index(bayes::kModelId);
    // A capability without catalog data still opens, only without example values.
    const CapData* cap_data = index ? model_data(*index).find_cap(capability) : nullptr;
    return build_capability_form(engine, cap_data, capability, bayes::kModelId);
}

std::string capability_title(std::string_view capability, const CapData* cap_data) {
    if (cap_data) return cap_data->name;
    return blanks_for_underscores(capability);
}

std::string capability_topic(std::string_view capability) {
    const IndexModel* model = find_catalog_model(bayes::kModelId);
    const IndexTopic* topic = model ? model->topic_of(capability) : nullptr;
    return topic ? topic->name : std::string();
}

// Splits at the first slash: "a/b/c" gives "a" and "b/c", and "a/" gives an empty second part.
// Both parts are views into path and live no longer than its text.
std::optional<std::pair<std::string_view, std::string_view>> split_capability_path(std::string_view path) {
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return std::pair{path.substr(0, slash), path.substr(slash + 1)};
}

// Reversed by split_capability_path as long as the model id holds no slash.
std::string capability_path(std::string_view model_id, std::string_view capability) {
    std::string path(model_id);
    path += '/';
    path += capability;
    return path;
}

bool hit_has_inputs(const SearchHit& hit, std::span<const std::string> names) {
    // With no names asked for, hits of every model pass, so this test comes before the model
    // check.
    if (names.empty()) return true;
    if (hit.model_id != bayes::kModelId) return false;
    // Builds a whole form for each hit just to read its row names.
    const std::optional<CapabilityForm> form = open_capability_record(hit.key);
    if (!form) return false;
    return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
        return std::any_of(form->rows.begin(), form->rows.end(),
                           [&](const InputRow& row) { return ascii_case_equal(row.name, name); });
    });
}

std::vector<SearchHit> hits_with_inputs(std::span<const SearchHit> hits, std::span<const std::string> names) {
    std::vector<SearchHit> kept;
    for (const SearchHit& hit : hits) {
        if (hit_has_inputs(hit, names)) kept.push_back(hit);
    }
    return kept;
}

}  // namespace kalvor
