#include "dispatch.hpp"

#include <algorithm>
#include <charconv>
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

// ---- refusals that name the inputs behind them

constexpr std::string_view kExtremePrefix = "the inputs are too extreme to compute with: ";

// The kit's reasons of a refusal that say the arithmetic left the doubles but not which input
// took it there; a reason that names its inputs (the cancelling counts, P(A > B)) is not among them.
bool is_generic_reason(std::string_view reason) {
    static constexpr std::string_view kGeneric[] = {
        "an intermediate value lies outside the range of floating-point numbers",
        "their terms cancel beyond the precision of floating-point numbers",
        "the quantile lies outside the range of floating-point numbers",
        "the incomplete gamma function does not converge for them",
        "the incomplete beta function does not converge for them",
        "the incomplete beta function loses its accuracy for them",
    };
    for (std::string_view g : kGeneric)
        if (reason == g) return true;
    // An output of the answer that could not be shown.
    return reason.ends_with(" comes out infinite") || reason.ends_with(" comes out undefined");
}

// The refusal to be completed with the inputs behind it, or nothing: the generic reasons above,
// and the runtime's domain error of a logarithm or root whose argument rounding carried past
// its bound (every input has passed its checks by then).
std::optional<std::string> unnamed_reason(const std::string& message) {
    if (message == "math domain error")
        return std::string(kExtremePrefix) +
               "an intermediate value falls outside the domain of a logarithm or square root";
    if (!message.starts_with(kExtremePrefix)) return std::nullopt;
    if (!is_generic_reason(std::string_view(message).substr(kExtremePrefix.size()))) return std::nullopt;
    return message;
}

std::string number_text(double x) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x).ptr;
    return std::string(text, end);
}

// How far a number lies from 1 in decades: 0 for 0, 300 for 1e300 and 1e-300.
double decades(double x) {
    if (x == 0.0 || !std::isfinite(x)) return 0.0;
    return std::fabs(std::log10(std::fabs(x)));
}

struct InputExtreme {
    std::string_view name;
    bool list = false;
    std::size_t count = 0;  // entries of a list
    double value = 0.0;     // the scalar, or the list's entry farthest from 1 in decades
    double decades = 0.0;
};

std::optional<InputExtreme> extreme_of(std::string_view name, const quorin::TypedInput& input) {
    InputExtreme e{name};
    auto see = [&](double x) {
        if (decades(x) > e.decades || e.count == 0) {
            e.value = x;
            e.decades = decades(x);
        }
        ++e.count;
    };
    switch (input.tag()) {
        case quorin::TypedInputTag::Number: see(std::get<0>(input.value)); break;
        case quorin::TypedInputTag::Integer: see(static_cast<double>(std::get<1>(input.value))); break;
        case quorin::TypedInputTag::Vector:
            e.list = true;
            for (double x : std::get<4>(input.value)) see(x);
            break;
        case quorin::TypedInputTag::Matrix:
            e.list = true;
            for (const auto& r : std::get<5>(input.value))
                for (double x : r) see(x);
            break;
        default: return std::nullopt;
    }
    if (e.count == 0) return std::nullopt;
    if (!e.list) e.count = 0;
    return e;
}

// The inputs that take a computation out of the doubles: those beyond 1e15 or below 1e-15 in
// size, and lists so long that their products or sums run away; where no input is that
// extreme, every numeric input with its value (the refusal then comes of how they meet, a
// difference near a bound or a nearly equal pair).
std::string naming_of(const CapabilityRow& row, const quorin::ProcedureInputs& inputs) {
    constexpr double kExtremeDecades = 15.0;
    constexpr std::size_t kLongList = 1000;
    std::vector<InputExtreme> all;
    for (std::string_view name : row.inputs) {
        auto it = inputs.find(std::string(name));
        if (it == inputs.end()) continue;
        if (auto e = extreme_of(name, it->second)) all.push_back(*e);
    }
    auto size_of = [](const InputExtreme& e) {
        return std::string(std::fabs(e.value) < 1.0 ? "too small" : "too large");
    };
    std::vector<std::string> parts;
    for (const InputExtreme& e : all) {
        const std::string name(e.name);
        if (e.decades >= kExtremeDecades) {
            parts.push_back(name + (e.list ? " is a list that holds " : " is ") + number_text(e.value) + ", " +
                            size_of(e));
        } else if (e.list && e.count >= kLongList) {
            parts.push_back(name + " is a list of " + std::to_string(e.count) + " values, too many");
        }
    }
    auto joined = [](const std::vector<std::string>& items) {
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "; " : "") + items[i];
        return out;
    };
    if (!parts.empty()) return " (because " + joined(parts) + ")";
    for (const InputExtreme& e : all)
        parts.push_back(std::string(e.name) + (e.list ? " is a list that reaches " : " is ") + number_text(e.value));
    return parts.empty() ? "" : " (where " + joined(parts) + ")";
}

// A refusal of extreme inputs names the inputs involved and why; one that names an input
// already keeps its words.
void name_the_inputs(const CapabilityRow& row, quorin::ComputeOutcome& out, const quorin::ProcedureInputs& inputs) {
    if (out.kind != quorin::ComputeOutcomeKind::InvalidInput) return;
    if (auto reason = unnamed_reason(out.message)) out.message = *reason + naming_of(row, inputs);
}

}  // namespace

void compute_row(const CapabilityRow& row, quorin::ComputeOutcome& out, const quorin::ProcedureInputs& inputs) {
    quorin::PyResult first = row.procedure(argument_dict(row, inputs));
    if (auto refusal = refusal_of(row.id, first)) {
        out = quorin::ComputeOutcome::invalid_input(std::move(*refusal));
    } else {
        run_procedure(row.procedure, out, std::move(first), inputs);
    }
    name_the_inputs(row, out, inputs);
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
