/*
 * Runs a procedure's answer through to the engine's outcome and measures how repeatable it is. An
 * error or a non-dict result ends early; a dict is copied into output records, and then the same
 * entry runs again on arguments rebuilt from the typed inputs. The first result must outlive that
 * second run, because it is the reference the new answer is compared with.
 */
#include "runner.hpp"

#include <limits>
#include <utility>
#include <vector>

#include "core/py_json.hpp"
#include "diagnostics.hpp"
#include "discrepancy.hpp"

namespace bayes {

using quorin::ComputeOutcome;
using quorin::PyErrorKind;
using quorin::PyResult;
using quorin::PyTag;
using quorin::PyValue;

namespace {

constexpr double kResidualBound = 1e-9;

PyValue check_dict(const quorin::ProcedureInputs& inputs) {
    std::vector<std::pair<PyValue, PyValue>> pairs;
    pairs.reserve(inputs.size());
    for (const auto& [symbol, typed] : inputs)
        pairs.emplace_back(quorin::py_str_from(symbol), quorin::typed_input_to_py(typed));
    return quorin::new_dict(std::move(pairs));
}

// The residual of a second run against the first result; the error of whatever failed.
quorin::PyExpected<double> second_run_residual(ProcedureEntry entry, const PyValue& first,
                                               const quorin::ProcedureInputs& inputs) {
    // The arguments are converted again from the typed inputs, so this run does not depend on the
    // dict the first call was given.
    PyResult second = entry(check_dict(inputs));
    if (!second) return std::move(second).error();
    PyResult measured = result_discrepancy(second.value(), first);
    if (!measured) return std::move(measured).error();
    return quorin::py_as_f64(measured.value());
}

}  // namespace

std::string debug_fmt_py_error(const quorin::PyError& e) {
    std::string out = quorin::py_error_kind_name(e.kind);
    switch (e.kind) {
        case PyErrorKind::ZeroDivision:
        case PyErrorKind::Overflow:
        case PyErrorKind::Index: return out;
        default:
            out += '(';
            out += quoted_literal(e.message);
            out += ')';
            return out;
    }
}

void run_procedure(ProcedureEntry entry, ComputeOutcome& out, PyResult first, const quorin::ProcedureInputs& inputs) {
    if (!first) {
        const quorin::PyError& e = first.error();
        if (e.kind == PyErrorKind::Value) {
            out = ComputeOutcome::invalid_input(e.message);
            return;
        }
        if (debug_enabled()) debug_line("internal error: " + debug_fmt_py_error(e));
        out = ComputeOutcome::internal_failure();
        return;
    }
    const PyValue& result = first.value();
    if (!result.is(PyTag::Dict)) {
        out = ComputeOutcome::internal_failure();
        return;
    }

    std::vector<std::pair<PyValue, PyValue>> entries;
    {
        // Read access covers just this copy of the pairs. The scope ends it before the JSON
        // conversion and before the second run, where result_discrepancy is handed the same dict.
        quorin::SharedAccess read(result.dict().access);
        entries = result.dict().pairs;
    }
    std::vector<quorin::OutputRecord> records;
    records.reserve(entries.size());
    for (const auto& [key, value] : entries) records.push_back({quorin::py_str_text(key), quorin::py_to_json(value)});
    entries.clear();

    double residual = std::numeric_limits<double>::quiet_NaN();
    auto r = second_run_residual(entry, result, inputs);
    if (r) {
        residual = *r;
    } else if (debug_enabled()) {
        debug_line("check error: " + debug_fmt_py_error(r.error()));
    }
    // Written as a negated <= so that NaN lands here too: NaN <= 1e-9 is false, and a second run
    // that failed is logged as a failed check.
    if (!(residual <= kResidualBound) && debug_enabled())
        debug_line("check failed: residual " + positional_number(residual));

    out = ComputeOutcome::outputs(std::move(records), residual);
}

}  // namespace bayes
