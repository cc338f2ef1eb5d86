/*
 * Finds the capability a key names and passes the inputs to the procedure or the formula branch;
 * the other functions build the answers and look up the units these need. resolve_quantity_name is
 * separate from that path: it matches a name given by the user to one of a list of quantities,
 * trying stricter readings before looser ones.
 */
#include "core/solve.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <cmath>

#include "core/coerce.hpp"
#include "core/formula_branch.hpp"
#include "runtime/str_text.hpp"

namespace quorin {

namespace {

// The first declaration with the symbol wins. The pointer leads into cap and is valid only as long
// as cap is.
const OutputDecl* find_output(const Capability& cap, std::string_view symbol) {
    for (const OutputDecl& o : cap.outputs)
        if (o.symbol == symbol) return &o;
    return nullptr;
}

const InputDecl* find_input(const Capability& cap, std::string_view symbol) {
    for (const InputDecl& d : cap.inputs)
        if (d.symbol == symbol) return &d;
    return nullptr;
}

}  // namespace

Answer solve(const Engine& engine, std::string_view key, const std::vector<InputEntry>& inputs,
             const std::optional<std::string>& target) {
    // Procedures are searched first, so one that shares its key with a formula hides the formula.
    // The target is not passed to procedures; only the formula branch receives it.
    for (const Capability& cap : engine.procedures)
        if (cap.key == key) return solve_procedure(engine, key, inputs);
    for (const Relation& rel : engine.formulas) {
        if (rel.key != key) continue;
        return formula_branch(engine, rel, inputs, target);
    }
    return answer_with_message(outcome::kInvalidInput, "unknown capability '" + echoed(key) + "'");
}

Answer answer_with_message(std::string_view outcome, std::string message) {
    Answer a;
    a.outcome = std::string(outcome);
    a.message = std::move(message);
    return a;
}

// The message is put between the capability's name and a full stop, so it has to come without its
// own: "Beam" and "L must be positive" give "Beam: L must be positive."
Answer invalid_input_answer(const Capability& cap, std::vector<std::pair<std::string, double>> si,
                            std::string_view message) {
    Answer a = answer_with_message(outcome::kInvalidInput, cap.name + ": " + std::string(message) + ".");
    a.si = std::move(si);
    a.solved_for = cap.primary;
    return a;
}

Answer internal_error_answer() {
    return answer_with_message(outcome::kInternalError,
                               "Internal error: this is a defect in the engine, not a property of your question. "
                               "Please report it with the question.");
}

Answer unit_read_failure_answer(const InputValue& value, const QuantityKind& kind, std::string_view input_name) {
    // A kind named electric_current with unit A ends the message with "a unit of electric current
    // (e.g. '3 A')."
    return answer_with_message(outcome::kInvalidInput, "cannot read " + echoed(input_name) + "=" +
                                                           echoed_input_text(value) + ": give a number and a unit of " +
                                                           underscores_to_blanks(kind.name) + " (e.g. '3 " + kind.unit +
                                                           "').");
}

std::string unit_of_kind(const Engine& engine, std::string_view kind_name) {
    // Plain numbers have no unit; a kind the engine does not know gives the same empty text rather
    // than an error.
    if (kind_name == "number") return {};
    auto it = engine.kinds.find(std::string(kind_name));
    if (it == engine.kinds.end()) return {};
    return it->second.unit;
}

std::vector<ValueEntry> records_to_value_entries(const std::vector<OutputRecord>& records, const Capability& cap,
                                                 const Engine& engine) {
    std::vector<ValueEntry> out;
    out.reserve(records.size());
    for (const OutputRecord& r : records) {
        // A record whose symbol is not declared as an output is kept, with an empty unit.
        const OutputDecl* decl = find_output(cap, r.symbol);
        out.push_back(ValueEntry{r.symbol, r.value, decl ? unit_of_kind(engine, decl->kind) : std::string()});
    }
    return out;
}

Answer solved_answer(const Capability& cap, std::vector<ValueEntry> values,
                     std::vector<std::pair<std::string, double>> si, const std::vector<std::string>& number_order,
                     double residual, const std::unordered_map<std::string, double>& number_values,
                     const std::unordered_map<std::string, std::string>& text_inputs, const Engine& engine) {
    Answer a;
    const OutputDecl* primary = find_output(cap, cap.primary);
    // Always set, even to an empty text, so the answer JSON shows "" here and not null.
    a.unit = unit_of_kind(engine, primary ? primary->kind : std::string_view());
    std::optional<double> candidate;
    // Has to run before values is moved into the answer. The search ends at the first entry named
    // as the primary; if that entry is not a number, the answer can still be solved, with no
    // single value but with the full list.
    for (const ValueEntry& e : values) {
        if (e.name != cap.primary) continue;
        if (e.value.is_number()) candidate = e.value.as_f64();
        break;
    }
    // A residual of 3e-10 passes and 2e-9 does not. NaN fails the comparison too and lands in the
    // else branch, where value and values stay empty while the descriptive fields below are still
    // filled in.
    if (residual <= 1e-9) {
        a.outcome = std::string(outcome::kSolved);
        a.value = candidate;
        a.values = std::move(values);
    } else {
        a.outcome = std::string(outcome::kInternalError);
        a.message = "I computed a value but it did not pass the checks, so I am not showing it.";
    }
    a.si = std::move(si);
    a.phrase = cap.outputs.empty() ? std::string() : cap.outputs.front().meaning;
    a.assumptions = cap.assumptions;
    a.name = cap.name;
    a.equation = cap.method;
    a.solved_for = cap.primary;
    a.target = cap.primary;

    // The given values come in a fixed order: numbers in number_order, then texts in the order of
    // the declarations, then the remaining texts by name. NaN in the number field marks a text or
    // a number that was not found.
    for (const std::string& name : number_order) {
        const InputDecl* decl = find_input(cap, name);
        auto it = number_values.find(name);
        a.given.push_back(GivenValue{name, decl ? unit_of_kind(engine, decl->kind) : std::string(),
                                     it == number_values.end() ? std::nan("") : it->second, std::string()});
    }
    std::vector<std::string> declared;
    for (const InputDecl& d : cap.inputs) {
        auto it = text_inputs.find(d.symbol);
        if (it == text_inputs.end()) continue;
        // A symbol declared twice is listed once.
        if (std::find(declared.begin(), declared.end(), d.symbol) != declared.end()) continue;
        declared.push_back(d.symbol);
        a.given.push_back(GivenValue{d.symbol, {}, std::nan(""), it->second});
    }
    std::vector<std::string> others;
    for (const auto& [name, text] : text_inputs)
        if (std::find(declared.begin(), declared.end(), name) == declared.end()) others.push_back(name);
    // An unordered_map has no defined order, so without the sort equal requests could list these
    // differently.
    std::sort(others.begin(), others.end());
    for (const std::string& name : others) a.given.push_back(GivenValue{name, {}, std::nan(""), text_inputs.at(name)});
    return a;
}

std::optional<std::string> resolve_quantity_name(std::span<const Quantity> quantities, const Engine& engine,
                                                 std::string_view given_name) {
    // An exact name wins before any folding, so quantities whose names differ only in case stay
    // distinct.
    for (const Quantity& q : quantities)
        if (q.name == given_name) return q.name;
    std::string folded = underscores_to_blanks(text_lower(text_strip(given_name, std::nullopt, true, true)));

    // Gives no name both when nothing matches and when several do, so an ambiguous name is not
    // settled by position in the list.
    auto unique = [&](auto&& pred) -> std::optional<std::string> {
        const Quantity* found = nullptr;
        for (const Quantity& q : quantities) {
            if (!pred(q)) continue;
            if (found) return std::nullopt;
            found = &q;
        }
        if (!found) return std::nullopt;
        return found->name;
    };
    // Tells "none" from "several", which unique reports alike.
    auto count = [&](auto&& pred) {
        std::size_t n = 0;
        for (const Quantity& q : quantities) n += pred(q) ? 1 : 0;
        return n;
    };

    // A slash means kind/role and settles the matter here, with no later attempt. The parts are
    // compared as given, without folding; "force/" asks for kind force with role plain.
    if (std::size_t slash = given_name.find('/'); slash != std::string_view::npos) {
        std::string_view kind = given_name.substr(0, slash);
        std::string_view role = given_name.substr(slash + 1);
        if (role.empty()) role = "plain";
        return unique([&](const Quantity& q) { return q.kind == kind && q.role == role; });
    }
    // Kinds are compared with underscores, so "Electric Current" is tried as electric_current. No
    // match or several matches move on to the labels.
    std::string as_kind = folded;
    std::replace(as_kind.begin(), as_kind.end(), ' ', '_');
    if (auto r = unique([&](const Quantity& q) { return q.kind == as_kind; })) return r;

    if (!engine.labels.empty()) {
        if (auto it = engine.labels.find(folded); it != engine.labels.end()) {
            // Named copies: a lambda may not capture a structured binding before C++20 in every compiler.
            const std::string& kind = it->second.first;
            const std::string& role = it->second.second;
            auto by_role = [&](const Quantity& q) { return q.kind == kind && q.role == role; };
            // Once a quantity has both the label's kind and role, only such quantities count, and
            // two of them give no result. The kind alone decides only when none has that role.
            // Either way a known label ends the search before the descriptions.
            if (count(by_role) > 0) return unique(by_role);
            return unique([&](const Quantity& q) { return q.kind == kind; });
        }
    }
    // Last resort: the description, compared without regard to case. Empty descriptions are left
    // out, since a blank name would otherwise match them.
    return unique([&](const Quantity& q) { return !q.desc.empty() && text_lower(q.desc) == folded; });
}

}  // namespace quorin
