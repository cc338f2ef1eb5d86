// The model's compute dispatch: one fixed row per capability, matched by exact id.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "core/engine.hpp"
#include "procedure.hpp"

namespace bayes {

inline constexpr std::size_t kMaxInputs = 7;

// The inputs a capability takes, in the model pack's declared order.
class InputNames {
public:
    constexpr InputNames(std::initializer_list<std::string_view> names) {
        for (std::string_view n : names) names_[count_++] = n;
    }
    constexpr const std::string_view* begin() const { return names_.data(); }
    constexpr const std::string_view* end() const { return names_.data() + count_; }
    constexpr std::size_t size() const { return count_; }
    constexpr std::string_view operator[](std::size_t i) const { return names_[i]; }

private:
    std::array<std::string_view, kMaxInputs> names_{};
    std::size_t count_ = 0;
};

struct CapabilityRow {
    std::string_view id;
    ProcedureEntry procedure;
    InputNames inputs;
};

// All rows, sorted by id.
std::span<const CapabilityRow> capability_table();

// The row whose id equals the given bytes exactly, or null.
const CapabilityRow* find_capability_row(std::string_view id);

// The model's compute function (a quorin::ComputeFn): finds the capability's row by its exact
// id, passes its procedure the inputs of the row that the map holds, in the row's order, and
// lets the runner fill the outcome. An id without a row is an internal failure.
void compute_capability(quorin::ComputeOutcome& out, std::string_view id, const quorin::ProcedureInputs& inputs);

// As compute_capability, with the row given: the dispatch step after the id is matched.
void compute_row(const CapabilityRow& row, quorin::ComputeOutcome& out, const quorin::ProcedureInputs& inputs);

// The argument dict of a row's first run: one entry per row input the map holds, in row order.
quorin::PyValue argument_dict(const CapabilityRow& row, const quorin::ProcedureInputs& inputs);

}  // namespace bayes
