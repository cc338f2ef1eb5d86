#include "dispatch.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/py_json.hpp"
#include "procedures/procedure_table.hpp"
#include "procedures/procedures.hpp"
#include "runner.hpp"

namespace bayes {
namespace {

#define BAYES_ROW(id, ...) {#id, &id, {__VA_ARGS__}},
constexpr CapabilityRow kRows[] = {BAYES_PROCEDURES(BAYES_ROW)};
#undef BAYES_ROW

constexpr bool sorted_and_distinct() {
    for (std::size_t i = 1; i < std::size(kRows); ++i)
        if (!(kRows[i - 1].id < kRows[i].id)) return false;
    return true;
}
static_assert(std::size(kRows) == 78);
static_assert(sorted_and_distinct(), "the lookup bisects: keep the rows sorted by id");

}  // namespace

std::span<const CapabilityRow> capability_table() { return kRows; }

const CapabilityRow* find_capability_row(std::string_view id) {
    const auto* end = std::end(kRows);
    const auto* it = std::lower_bound(std::begin(kRows), end, id,
                                      [](const CapabilityRow& row, std::string_view key) { return row.id < key; });
    return it != end && it->id == id ? it : nullptr;
}

quorin::PyValue argument_dict(const CapabilityRow& row, const quorin::ProcedureInputs& inputs) {
    std::vector<std::pair<quorin::PyValue, quorin::PyValue>> pairs;
    pairs.reserve(row.inputs.size());
    for (std::string_view name : row.inputs) {
        auto it = inputs.find(std::string(name));
        if (it == inputs.end()) continue;  // absent: the procedure applies its own default
        pairs.emplace_back(quorin::py_str_from(name), quorin::typed_input_to_py(it->second));
    }
    return quorin::new_dict(std::move(pairs));
}

void compute_row(const CapabilityRow& row, quorin::ComputeOutcome& out, const quorin::ProcedureInputs& inputs) {
    quorin::PyResult first = row.procedure(argument_dict(row, inputs));
    run_procedure(row.procedure, out, std::move(first), inputs);
}

void compute_capability(quorin::ComputeOutcome& out, std::string_view id, const quorin::ProcedureInputs& inputs) {
    const CapabilityRow* row = find_capability_row(id);
    if (!row) {
        out = quorin::ComputeOutcome::internal_failure();
        return;
    }
    compute_row(*row, out, inputs);
}

}  // namespace bayes
