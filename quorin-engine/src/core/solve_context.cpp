/*
 * Serves figure builders with further solves of a request and with its inputs in typed form. A
 * sweep sets one input per point as a number override; overrides become input entries, are merged
 * into a copy of the request's inputs, and reach solve through counted_solve. The count of solves
 * grows only there, so repeats, sweeps and other capabilities draw on one cap. The typed readers
 * go through typed_input, which finds the declaration and coerces the raw value anew at each call.
 * The free functions pull finite numbers out of answers and turn inputs into short caption text.
 */
#include "core/solve_context.hpp"
#include "base/utf8.hpp"

#include <cmath>

#include "core/coerce.hpp"
#include "runtime/number_text.hpp"
#include "runtime/str_text.hpp"

namespace quorin {
namespace {

bool is_solved(const Answer& a) { return a.outcome == outcome::kSolved; }

std::optional<double> finite_number(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    return v.as_f64();  // nothing for a text whose double is not finite
}

}  // namespace

bool SolveContext::may_solve() const {
    // The cap is tested first, so a solve refused by it neither asks refuse_more nor raises
    // cut_solves.
    if (solves >= max_solves) return false;
    if (refuse_more && refuse_more()) {
        ++cut_solves;
        return false;
    }
    return true;
}

std::optional<Answer> SolveContext::counted_solve(std::string_view solve_key,
                                                  const std::vector<InputEntry>& solve_inputs,
                                                  const std::optional<std::string>& solve_target) {
    if (!may_solve()) return std::nullopt;
    // Counted before the call, so a solve that ends without a SOLVED outcome uses up the cap too.
    ++solves;
    Answer a = solve(engine, solve_key, solve_inputs, solve_target);
    if (!is_solved(a)) return std::nullopt;
    return a;
}

std::optional<Answer> SolveContext::solve_again_with(const std::vector<InputEntry>& overrides) {
    if (!may_solve()) return std::nullopt;
    std::vector<InputEntry> changed = inputs;
    // Names already in the list are searched again for each override, appended ones included, so
    // overrides a=1 then a=2 leave a single new entry a=2.
    for (const InputEntry& o : overrides) {
        bool replaced = false;
        for (InputEntry& e : changed) {
            if (e.name == o.name) {
                e.value = o.value;
                replaced = true;
                break;
            }
        }
        if (!replaced) changed.push_back(o);
    }
    // The context only borrows the target as a view, while solve takes an owned string.
    std::optional<std::string> t;
    if (target) t = std::string(*target);
    return counted_solve(key, changed, t);
}

std::optional<Answer> SolveContext::solve_again_with_numbers(const std::vector<NumberOverride>& overrides) {
    std::vector<InputEntry> as_inputs;
    as_inputs.reserve(overrides.size());
    for (const auto& [name, x] : overrides) {
        if (!std::isfinite(x)) return std::nullopt;
        as_inputs.push_back(InputEntry{name, InputValue::real(x)});
    }
    return solve_again_with(as_inputs);
}

std::optional<Answer> SolveContext::solve_other(std::string_view other_key,
                                                const std::vector<InputEntry>& other_inputs) {
    return counted_solve(other_key, other_inputs, std::nullopt);
}

std::vector<std::pair<double, double>> SolveContext::sweep_output(std::string_view input, const std::vector<double>& xs,
                                                                  std::string_view output) {
    std::vector<std::pair<double, double>> points;
    for (double x : xs) {
        // Past the cap every solve gives nothing at once; stop asking.
        if (!may_solve()) break;
        auto a = solve_again_with_numbers({{std::string(input), x}});
        // An x that does not solve leaves a gap and the sweep goes on: with xs 1, 2, 3 and a
        // failure at 2, the points are those for 1 and 3.
        if (!a) continue;
        if (auto y = answer_number(*a, output)) points.emplace_back(x, *y);
    }
    return points;
}

// Only the engine's procedures are searched, so a key that belongs to none of them gives nothing
// for every input name.
std::optional<TypedInput> SolveContext::typed_input(std::string_view name) const {
    const Capability* cap = nullptr;
    for (const Capability& c : engine.procedures) {
        if (c.key == key) {
            cap = &c;
            break;
        }
    }
    if (!cap) return std::nullopt;
    const InputDecl* decl = nullptr;
    for (const InputDecl& d : cap->inputs) {
        if (d.symbol == name) {
            decl = &d;
            break;
        }
    }
    if (!decl) return std::nullopt;
    for (const InputEntry& e : inputs) {
        if (e.name != name) continue;
        CoerceResult typed = coerce_input(*decl, e.value);
        if (!typed) return std::nullopt;
        return std::move(typed).value();
    }
    return std::nullopt;
}

std::optional<std::string> SolveContext::input_text(std::string_view name) const {
    auto t = typed_input(name);
    if (!t || t->tag() != TypedInputTag::Text) return std::nullopt;
    return std::get<std::string>(t->value);
}

std::optional<std::vector<double>> SolveContext::input_vector(std::string_view name) const {
    auto t = typed_input(name);
    if (!t) return std::nullopt;
    // A single number becomes a list of one, 2.5 giving {2.5}, so a builder can treat a scalar and
    // a list alike. An empty vector is passed on as it is, so callers must be ready for zero
    // items.
    switch (t->tag()) {
        case TypedInputTag::Number: {
            double x = std::get<double>(t->value);
            if (!std::isfinite(x)) return std::nullopt;
            return std::vector<double>{x};
        }
        case TypedInputTag::Integer: return std::vector<double>{static_cast<double>(std::get<std::int64_t>(t->value))};
        case TypedInputTag::Vector: {
            auto& v = std::get<std::vector<double>>(t->value);
            for (double x : v)
                if (!std::isfinite(x)) return std::nullopt;
            // The name v refers to data inside the local result, so a plain return would copy the
            // list; the move hands it over.
            return std::move(v);
        }
        default: return std::nullopt;
    }
}

std::optional<std::vector<std::vector<double>>> SolveContext::input_matrix(std::string_view name) const {
    auto t = typed_input(name);
    if (!t || t->tag() != TypedInputTag::Matrix) return std::nullopt;
    auto& rows = std::get<std::vector<std::vector<double>>>(t->value);
    // No rows gives nothing, but rows without items pass this check, so a caller should not index
    // into a row before looking at its size.
    if (rows.empty()) return std::nullopt;
    for (const auto& row : rows)
        for (double x : row)
            if (!std::isfinite(x)) return std::nullopt;
    return std::move(rows);
}

std::optional<double> answer_number(const Answer& answer, std::string_view name) {
    // Once an answer has entries they alone decide: a name not found among them gives nothing,
    // even if solved_for or target matches it.
    if (!answer.values.empty()) {
        for (const ValueEntry& e : answer.values)
            if (e.name == name) return finite_number(e.value);
        return std::nullopt;
    }
    bool named = (answer.solved_for && *answer.solved_for == name) || (answer.target && *answer.target == name);
    if (named && answer.value && std::isfinite(*answer.value)) return *answer.value;
    return std::nullopt;
}

std::optional<std::vector<double>> answer_number_list(const std::vector<ValueEntry>& values, std::string_view name) {
    for (const ValueEntry& e : values) {
        if (e.name != name) continue;
        if (!e.value.is_array() || e.value.items().empty()) return std::nullopt;
        std::vector<double> out;
        out.reserve(e.value.items().size());
        for (const JsonValue& item : e.value.items()) {
            auto x = finite_number(item);
            // One bad item drops the whole list. Skipping it would shift the later items and break
            // their pairing with another list by index.
            if (!x) return std::nullopt;
            out.push_back(*x);
        }
        return out;
    }
    return std::nullopt;
}

// The first entry with the name decides, and a name that is absent counts as not finite.
bool has_finite_input(const std::vector<NumberInput>& inputs, std::string_view name) {
    for (const NumberInput& i : inputs)
        if (i.name == name) return std::isfinite(i.value);
    return false;
}

// Kinds without a short text, such as lists, give nothing, and your_inputs_text then writes
// "(list)" in their place.
std::optional<std::string> display_text_of_input(const InputValue& value) {
    switch (value.kind()) {
        case InputKind::Text: return value.text_value();
        case InputKind::Int: return std::to_string(value.int_value());
        case InputKind::Float:
            // A number too large for a double reads as a non-finite one; its repr would put "nan" or
            // "inf" into a caption.
            if (!std::isfinite(value.float_value())) return std::string("(not finite)");
            return float_repr(value.float_value());
        case InputKind::Bool: return std::string(value.json().as_bool() ? "true" : "false");
        case InputKind::String: return value.json().text();
        default: return std::nullopt;
    }
}

std::string shorten_text(std::string_view text, std::size_t n) {
    if (utf8_char_count(text) <= n) return std::string(text);
    // The subtraction is unsigned and would wrap round to a huge count for n below 3. With n = 28,
    // a text of 40 characters keeps 25 before the dots.
    std::size_t keep = n >= 3 ? n - 3 : 0;
    // The cut is counted in characters and then turned into a byte offset, so it cannot split a
    // multi-byte UTF-8 character.
    std::string_view head = text.substr(0, text_byte_offset(text, keep));
    return text_strip(head, std::nullopt, false, true) + "...";
}

// The leading blank lets the result be appended straight to a caption's sentence. Inputs after the
// eighth are left out without a mark.
std::string your_inputs_text(const std::vector<InputEntry>& inputs) {
    if (inputs.empty()) return "";
    std::string items;
    std::size_t count = 0;
    for (const InputEntry& e : inputs) {
        if (count == 8) break;
        if (count) items += ", ";
        ++count;
        auto shown = display_text_of_input(e.value);
        items += e.name;
        items += " = ";
        items += shown ? shorten_text(*shown, 28) : std::string("(list)");
    }
    return " Your inputs: " + items + ".";
}

std::vector<InputEntry> clone_inputs(const std::vector<InputEntry>& inputs) { return inputs; }

InputValue clone_input_value(const InputValue& value) { return value; }

}  // namespace quorin
