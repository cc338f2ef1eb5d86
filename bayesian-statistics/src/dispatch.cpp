#include "dispatch.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/py_json.hpp"
#include "procedures/overflow.hpp"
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

namespace {

// Outputs whose positive infinity is a result in its own right: odds of a certainty and Bayes
// factors past the largest double, each given beside a finite measure (the probability, the
// log10 of the factor). The answer writes them as null.
bool infinite_by_design(std::string_view capability, std::string_view output) {
    static constexpr std::pair<std::string_view, std::string_view> kRows[] = {
        {"bayes_factor_binomial_simple", "bf10"},
        {"bayes_factor_binomial_simple", "bf01"},
        {"bayes_factor_normal_mean", "bf10"},
        {"bayes_factor_normal_mean", "bf01"},
        {"bayes_factor_point_null_binomial", "bf10"},
        {"bayes_factor_point_null_binomial", "bf01"},
        {"kl_divergence_normal", "kl_1_to_2"},
        {"kl_divergence_normal", "kl_2_to_1"},
        {"kl_divergence_beta", "kl"},
        {"posterior_from_bayes_factor", "posterior_odds"},
        {"sequential_test_posterior", "posterior_odds"},
    };
    return std::find(std::begin(kRows), std::end(kRows), std::pair{capability, output}) != std::end(kRows);
}

// "undefined" when a value holds a NaN, "infinite" when it holds an infinity and
// `infinity_allowed` is false, else null.
const char* unshowable(const quorin::PyValue& v, bool infinity_allowed) {
    using quorin::PyTag;
    auto of = [&](double x) -> const char* {
        if (std::isnan(x)) return "undefined";
        if (std::isinf(x) && !infinity_allowed) return "infinite";
        return nullptr;
    };
    auto first_of = [&](const auto& items, auto&& value_of) -> const char* {
        for (const auto& e : items)
            if (const char* why = unshowable(value_of(e), infinity_allowed)) return why;
        return nullptr;
    };
    auto self = [](const quorin::PyValue& e) -> const quorin::PyValue& { return e; };
    switch (v.tag()) {
        case PyTag::Float: return of(v.float_value());
        case PyTag::Complex: {
            const char* re = of(v.complex_re());
            return re ? re : of(v.complex_im());
        }
        case PyTag::Fraction:
        case PyTag::Mpf:
        case PyTag::BigInt:
        case PyTag::Sym: {
            // Exact values are shown through the nearest double; past its range they are infinite.
            const quorin::JsonValue j = quorin::py_to_json(v);
            if (j.is_number() && j.as_f64()) return nullptr;
            if (j.is_string()) return nullptr;
            return infinity_allowed ? nullptr : "infinite";
        }
        case PyTag::List:
        case PyTag::Set: {
            quorin::SharedAccess read(v.list().access);
            return first_of(v.list().items, self);
        }
        case PyTag::Tuple: return first_of(v.tuple().items, self);
        case PyTag::Dict: {
            quorin::SharedAccess read(v.dict().access);
            return first_of(v.dict().pairs, [](const auto& p) -> const quorin::PyValue& { return p.second; });
        }
        default: return nullptr;
    }
}

// The refusal of a first result that the answer could not show faithfully: an error that only
// the limits of floating point raise, or an output that is NaN or, unless by design, infinite
// (written as null, it would read as "none").
std::optional<std::string> refusal_of(std::string_view capability, const quorin::PyResult& first) {
    if (!first) {
        if (const char* message = out_of_range_message(first.error())) return std::string(message);
        return std::nullopt;
    }
    if (!first.value().is(quorin::PyTag::Dict)) return std::nullopt;
    quorin::PyDict& dict = first.value().dict();
    quorin::SharedAccess read(dict.access);
    for (const auto& [key, value] : dict.pairs) {
        const std::string name = quorin::py_str_text(key);
        if (const char* why = unshowable(value, infinite_by_design(capability, name)))
            return std::string("the inputs are too extreme to compute with: ") + name + " comes out " + why;
    }
    return std::nullopt;
}

}  // namespace

void compute_row(const CapabilityRow& row, quorin::ComputeOutcome& out, const quorin::ProcedureInputs& inputs) {
    quorin::PyResult first = row.procedure(argument_dict(row, inputs));
    if (auto refusal = refusal_of(row.id, first)) {
        out = quorin::ComputeOutcome::invalid_input(std::move(*refusal));
        return;
    }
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
