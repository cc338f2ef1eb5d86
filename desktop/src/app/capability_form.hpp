// An open capability as the compute driver and the inputs section see it: one row per declared
// input, filled from the worked example, and the quantity to solve for.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/search.hpp"
#include "core/engine.hpp"

namespace kalvor {

struct InputRow {
    std::string name;       // the input's symbol; unique within a form
    std::string meaning;    // its label
    std::string kind_unit;  // the unit of its quantity kind; "" or "1" means the row has no unit
    std::string input_type;
    std::vector<std::string> choices;  // a choice input's values, in declared order
    std::string value;                 // as edited
    std::string unit;                  // as edited
    std::string example_value;         // as loaded from the worked example
    std::string example_unit;
    bool required = true;

    bool unitless() const { return kind_unit.empty() || kind_unit == "1"; }
    friend bool operator==(const InputRow&, const InputRow&) = default;
};

struct CapabilityForm {
    std::string capability;
    std::vector<InputRow> rows;  // in declared order
    std::optional<std::string> target;
    std::optional<std::string> opened_target;
    std::string model;
    bool is_formula = false;

    InputRow* find_row(std::string_view name);
    const InputRow* find_row(std::string_view name) const;
    friend bool operator==(const CapabilityForm&, const CapabilityForm&) = default;
};

// The unit text of a quantity kind, or "" when the table has no such kind.
std::string kind_unit_of(const std::unordered_map<std::string, quorin::QuantityKind>& kinds,
                         std::string_view kind_name);

// A fresh form of the built-in model's capability, filled from its worked example; none when the
// engine has no capability of that id.
std::optional<CapabilityForm> open_capability_record(std::string_view capability);

// The same, against any engine and worked example (the pieces open_capability_record puts
// together; the model's own records are the only ones the program uses).
struct CapData;
std::optional<CapabilityForm> build_capability_form(const quorin::Engine& engine, const CapData* cap_data,
                                                    std::string_view capability, std::string_view model_id);

// The title of a capability: its name in the model document, else the id with blanks for "_".
std::string capability_title(std::string_view capability, const CapData* cap_data);
// The first catalog topic of the built-in model that lists the capability, or "".
std::string capability_topic(std::string_view capability);

// "<model>/<capability>" split at its first "/"; none when there is no "/".
std::optional<std::pair<std::string_view, std::string_view>> split_capability_path(std::string_view path);
std::string capability_path(std::string_view model_id, std::string_view capability);

// Whether the hit's capability has a row for every name (ASCII letters compared without case).
// With no names, every hit qualifies; otherwise only hits of the built-in model can.
bool hit_has_inputs(const SearchHit& hit, std::span<const std::string> names);
// The hits that qualify, in order.
std::vector<SearchHit> hits_with_inputs(std::span<const SearchHit> hits, std::span<const std::string> names);

}  // namespace kalvor
