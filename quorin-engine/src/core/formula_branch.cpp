/*
 * Takes a request's raw inputs for one relation to an answer: SI values, the quantity to compute,
 * the numeric solve and the text of the result. formula_branch drives it: read_given fills a
 * GivenQuantities, the target is resolved, apply_defaults fills gaps, and solve_formula_for runs
 * once only the target is unknown. The order matters, because a default must not fill a requested
 * target. A root is tested against the relation's residual before root_answer reports it, and the
 * other outcomes are worded by formula_outcome_message. Refusals are ordinary answers with a code;
 * internal_fault is kept for data that contradicts itself.
 */
#include "core/formula_branch.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/fault.hpp"
#include "base/textspan.hpp"
#include "core/coerce.hpp"
#include "core/units.hpp"
#include "runtime/number_text.hpp"

namespace quorin {
namespace {

constexpr const char* kCannotAllHold = "These inputs cannot all hold at once: check each value and its unit.";

const QuantityKind& kind_of(const Engine& engine, const Quantity& q) {
    auto it = engine.kinds.find(q.kind);
    if (it == engine.kinds.end()) internal_fault("formula quantity " + q.name + " has unknown kind " + q.kind);
    return it->second;
}

std::string description(const Quantity& q) {
    if (!q.desc.empty()) return q.desc;
    return underscores_to_blanks(q.kind);
}

// The leading blank belongs to the suffix, so callers append it straight to a number: 3 gives '3
// m/s', while a quantity with unit 1 or no unit stays '3'.
std::string unit_suffix(const Engine& engine, const Quantity& q) {
    const std::string& unit = kind_of(engine, q).unit;
    if (unit.empty() || unit == "1") return "";
    return " " + unit;
}

// Completes the phrase 'it must be ...'. Sign words other than these two, such as the 'any' that
// relation_reader fills in, give the neutral 'valid'.
std::string sign_phrase(const Quantity& q) {
    if (q.sign == "positive") return "greater than zero";
    if (q.sign == "nonnegative") return "zero or more";
    return "valid";
}

// Compares exponents only, so km/h passes for a speed in m/s; factor and offset play no part here.
bool same_dimension(const UnitScale& unit, const QuantityKind& kind) {
    for (std::size_t i = 0; i < kBaseDims; ++i)
        if (!(unit.exponents[i] == kind.dim[i])) return false;
    return true;
}

std::string value_text(const Engine& engine, const Quantity& q, double x) {
    return format_significant(x, 4) + unit_suffix(engine, q);
}

// Rounds down, so that the printed power of ten does not exceed the magnitude: 400.7 gives 400 and
// -320.5 gives -321.
std::string whole_exponent(double m) { return fmt::format("{:.0f}", std::floor(m)); }

Answer plain_with(std::string_view outcome, std::string message, const std::string& target,
                  const std::vector<std::pair<std::string, double>>& si) {
    Answer a = answer_with_message(outcome, std::move(message));
    a.solved_for = target;
    a.si = si;
    return a;
}

}  // namespace

std::string quantity_list_text(const Relation& relation, const Engine& engine) {
    std::vector<std::string> items;
    for (const Quantity& q : relation.quantities) {
        // Looked up directly, not through kind_of: this text goes into refusals, and an unknown
        // kind only leaves the unit blank here instead of ending in a fault.
        auto kind = engine.kinds.find(q.kind);
        std::string unit = kind == engine.kinds.end() ? std::string() : kind->second.unit;
        std::string role = q.role == "plain" ? std::string() : "/" + q.role;
        items.push_back(fmt::format("{} ({}{}, {})", q.name, underscores_to_blanks(q.kind), role, unit));
    }
    return join_texts(items, ", ");
}

// Gives the sentence only; formula_branch puts the relation's name before it. Each outcome type
// has its own branch, chosen at compile time, and the quantity it names is looked up in the
// relation for its description, unit and sign word.
std::string formula_outcome_message(const Relation& relation, const Engine& engine, const FormulaOutcome& outcome,
                                    const QuantityDisplayTexts& display_texts) {
    using O = FormulaOutcome;
    auto quantity = [&](const std::string& name) -> const Quantity& {
        const Quantity* q = find_quantity(relation, name);
        if (!q) internal_fault("formula outcome names no quantity: " + name);
        return *q;
    };
    return std::visit(
        [&](const auto& o) -> std::string {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, O::InputBreaksSign>) {
                const Quantity& q = quantity(o.quantity);
                // Prefers the value as it was given: an input of -3 km is echoed as '-3 km', not
                // as '-3000 m'.
                auto shown = display_texts.find(q.name);
                std::string given = shown != display_texts.end() ? shown->second : value_text(engine, q, o.value);
                return fmt::format("{} ({}) must be {}, but it was given as {}. Check this input.", description(q),
                                   q.name, sign_phrase(q), given);
            } else if constexpr (std::is_same_v<T, O::RootsBreakSign>) {
                const Quantity& q = quantity(o.target);
                // Only the first root is shown. The fallback to zero keeps front() from being
                // called on an empty list, which is undefined.
                double first = o.roots.empty() ? 0.0 : o.roots.front();
                return fmt::format(
                    "with these inputs, {} ({}) would come out as {}, which is impossible: it must be {}. {}",
                    description(q), q.name, value_text(engine, q, first), sign_phrase(q), kCannotAllHold);
            } else if constexpr (std::is_same_v<T, O::NoRealRoot>) {
                const Quantity& q = quantity(o.target);
                return fmt::format(
                    "with these inputs, no real value of {} ({}) satisfies the formula (it would need, for example, "
                    "the square root or logarithm of a negative number, or a division by zero). {}",
                    description(q), q.name, kCannotAllHold);
            } else if constexpr (std::is_same_v<T, O::SeveralRoots>) {
                const Quantity& q = quantity(o.target);
                std::vector<std::string> roots;
                for (double r : o.roots) roots.push_back(value_text(engine, q, r));
                return fmt::format(
                    "these inputs allow {} values of {} ({}): {}. The formula alone cannot choose between them; use a "
                    "capability or a condition that tells them apart.",
                    o.roots.size(), description(q), q.name, join_texts(roots, ", "));
            } else if constexpr (std::is_same_v<T, O::BeyondRange>) {
                const Quantity& q = quantity(o.target);
                // The sign of the logarithm tells overflow from underflow: 400.7 reads 'about
                // 1e400', too large, and -320.5 reads 'about 1e-321', effectively zero.
                if (o.log10_magnitude >= 0)
                    return fmt::format(
                        "with these inputs, {} ({}) comes out at about 1e{}{}, larger than the largest number this "
                        "program can represent (about 1e308).",
                        description(q), q.name, whole_exponent(o.log10_magnitude), unit_suffix(engine, q));
                return fmt::format(
                    "with these inputs, {} ({}) comes out at about 1e{}{}, smaller than the smallest number this "
                    "program can represent (about 1e-308): it is effectively zero.",
                    description(q), q.name, whole_exponent(o.log10_magnitude), unit_suffix(engine, q));
            } else if constexpr (std::is_same_v<T, O::NoDigitSurvives>) {
                const Quantity& q = quantity(o.target);
                return fmt::format(
                    "with these inputs {} ({}) cannot be computed reliably: nearly equal quantities cancel in the "
                    "formula and no digit of the result survives in double precision. Check each value and its unit.",
                    description(q), q.name);
            } else if constexpr (std::is_same_v<T, O::BeyondRangeWrongSign>) {
                const Quantity& q = quantity(o.target);
                return fmt::format(
                    "with these inputs, {} ({}) would come out at about {}1e{}{}, which is impossible: it "
                    "must be {}. {}",
                    description(q), q.name, o.sign < 0 ? "-" : "", whole_exponent(o.log10_magnitude),
                    unit_suffix(engine, q), sign_phrase(q), kCannotAllHold);
            } else {
                // Solved lands here, and formula_branch never passes one on. An outcome type newly
                // added to the variant would also compile into this branch and fault at run time,
                // so it needs a branch of its own above.
                internal_fault("a solved formula outcome has no message");
            }
        },
        outcome.v);
}

namespace {

// What a request gives a relation: SI values by quantity, the texts they were given as, the
// quantities given in order (defaults included) and the assumptions the answer states.
struct GivenQuantities {
    QuantityValues values;
    QuantityDisplayTexts display;
    // Holds each name once, by first mention, and sets the order of the answer's given and si
    // lists.
    std::vector<std::string> given;
    std::vector<std::string> assumptions;
};

// Reads the inputs into SI values of their quantities; the refusal of the first that cannot be.
std::optional<Answer> read_given(const Engine& engine, const Relation& relation, const std::vector<InputEntry>& inputs,
                                 GivenQuantities& g) {
    for (const InputEntry& entry : inputs) {
        auto name = resolve_quantity_name(relation.quantities, engine, entry.name);
        if (!name)
            return answer_with_message(outcome::kInvalidInput,
                                       fmt::format("'{}' is not an input of {}. It takes: {}.", echoed(entry.name),
                                                   relation.key, quantity_list_text(relation, engine)));
        const Quantity& q = *find_quantity(relation, *name);
        const QuantityKind& kind = kind_of(engine, q);
        auto read = value_with_unit(entry.value, kind.unit);
        if (!read) return unit_read_failure_answer(entry.value, kind, entry.name);
        auto unit = parse_unit(read->second);
        if (!unit) return unit_read_failure_answer(entry.value, kind, entry.name);
        // Must come before the conversion: a mass given for a length would otherwise be scaled by
        // its own factor and pass as a number of metres.
        if (!same_dimension(*unit, kind))
            return answer_with_message(outcome::kInvalidInput,
                                       fmt::format("{} is a {}: its unit must be like {}, not '{}'.", entry.name,
                                                   underscores_to_blanks(kind.name), kind.unit, echoed(read->second)));
        // A quantity named twice is listed once but takes the later value and text: v=3 then v=4
        // leaves one entry with 4.
        if (g.values.find(*name) == g.values.end()) g.given.push_back(*name);
        // The factor comes first and the offset is in SI units: 20 °C becomes 20 * 1 + 273.15 =
        // 293.15 K. For a kind that is a difference the offset is left out, and 20 °C stays 20 K.
        double si = read->first * unit->factor;
        if (!kind.difference) si += unit->offset;
        g.values[*name] = si;
        g.display[*name] = std::string(trim_ascii_space(format_significant(read->first, 6) + " " + read->second));
    }
    return std::nullopt;
}

// Defaults for the quantities left without a value (not the target).
void apply_defaults(const Engine& engine, const Relation& relation, const std::optional<std::string>& target,
                    GivenQuantities& g) {
    for (const Quantity& q : relation.quantities) {
        // Skips a quantity without a default, one already given, since the input wins, and the
        // requested target, whose default would leave nothing to solve for.
        if (!q.default_value || g.values.count(q.name) || (target && *target == q.name)) continue;
        auto unit = parse_unit(q.default_value->unit);
        // A default whose unit does not parse is passed over, and the quantity then counts as
        // missing.
        if (!unit) continue;
        // A difference takes no offset, as it does for a given value: 5 °C of warming is 5 K.
        double si = q.default_value->value * unit->factor;
        if (!kind_of(engine, q).difference) si += unit->offset;
        g.values[q.name] = si;
        g.given.push_back(q.name);
        const std::string assumption = q.default_value->assumption.value_or("");
        g.display[q.name] = "default: " + assumption;
        g.assumptions.push_back(q.default_value->assumption ? assumption : "default " + q.name);
    }
}

// The answer that asks for the quantities missing beside the target, with an example call.
Answer needs_input_answer(const Engine& engine, const Relation& relation, const std::optional<std::string>& target,
                          const std::vector<std::string>& others) {
    std::vector<std::string> needed;
    for (const std::string& m : others) {
        const Quantity& q = *find_quantity(relation, m);
        needed.push_back(fmt::format("{} ({}, {})", q.name, q.desc.empty() ? q.kind : q.desc, kind_of(engine, q).unit));
    }
    // With no target settled, the example leaves out the relation's left side, which
    // formula_branch also prefers as a target.
    const std::string& left_out = target ? *target : relation.lhs;
    std::vector<std::string> example;
    for (const Quantity& q : relation.quantities)
        if (q.name != left_out) example.push_back(fmt::format("{}='... {}'", q.name, kind_of(engine, q).unit));
    return answer_with_message(
        outcome::kNeedsInput, fmt::format("{} needs {}. Example: solve({}, {}).", relation.key,
                                          join_texts(needed, ", "), str_repr(relation.key), join_texts(example, ", ")));
}

// The refusal of a root of which at most a few digits survive the cancellation in the formula.
std::string cancellation_message(const Engine& engine, const Relation& relation, const Quantity& tq, double v,
                                 long digits) {
    // With one digit or none, no number is shown; from two digits up, the value is printed with
    // just the certain ones.
    if (digits <= 1)
        return fmt::format(
            "{}: with these inputs {} ({}) cannot be computed reliably: nearly equal quantities cancel in "
            "the formula. Give the inputs with more significant digits, or check that they are not almost "
            "equal by mistake.",
            relation.name, description(tq), tq.name);
    return fmt::format(
        "{0}: with these inputs only about {1} significant digits of {2} ({3}) are certain (nearly "
        "equal quantities cancel in the formula): {2} \u2248 {4}{5}. Give the inputs with more "
        "significant digits, or check that they are not almost equal by mistake.",
        relation.name, digits, description(tq), tq.name, format_significant(v, static_cast<unsigned>(digits)),
        unit_suffix(engine, tq));
}

// The answer of a root: solved where it satisfies the relation and the relation's dimensions agree.
Answer root_answer(const Engine& engine, const Relation& relation, const Quantity& tq, double v, bool ok,
                   GivenQuantities& g, std::vector<std::pair<std::string, double>> si) {
    // Both are needed to claim success: a root that misses the relation, or any root of a relation
    // whose dimensions do not agree, is reported as an internal error that carries the inputs but
    // no value.
    const bool solved_ok = ok && relation.dimensions_consistent;
    Answer a = answer_with_message(solved_ok ? outcome::kSolved : outcome::kInternalError, "");
    if (solved_ok) a.value = v;
    a.si = std::move(si);
    a.phrase = description(tq);
    a.assumptions = std::move(g.assumptions);
    if (!relation.requires_.empty()) {
        std::vector<std::string> situation;
        for (const std::string& r : relation.requires_) situation.push_back(underscores_to_blanks(r));
        a.assumptions.push_back("the situation is: " + join_texts(situation, ", "));
    }
    a.name = relation.name;
    a.equation = relation.equation;
    for (const std::string& name : g.given) {
        const Quantity& q = *find_quantity(relation, name);
        auto shown = g.display.find(name);
        a.given.push_back(GivenValue{name, kind_of(engine, q).unit, g.values.at(name),
                                     shown != g.display.end() ? shown->second : std::string()});
    }
    a.unit = kind_of(engine, tq).unit;
    a.solved_for = tq.name;
    a.target = tq.name;
    return a;
}

}  // namespace

Answer formula_branch(const Engine& engine, const Relation& relation, const std::vector<InputEntry>& inputs,
                      const std::optional<std::string>& request_target) {
    const std::string& key = relation.key;
    GivenQuantities g;
    if (auto refused = read_given(engine, relation, inputs, g)) return std::move(*refused);

    std::optional<std::string> target;
    if (request_target) {
        target = resolve_quantity_name(relation.quantities, engine, *request_target);
        if (!target)
            return answer_with_message(outcome::kInvalidInput,
                                       fmt::format("target '{}' is not a quantity of {}. It has: {}.",
                                                   echoed(*request_target), key, quantity_list_text(relation, engine)));
        // Tested before apply_defaults, while the values hold only what the request gave: a
        // quantity with a default may be asked for, one given as an input may not.
        if (g.values.count(*target))
            return answer_with_message(outcome::kInvalidInput,
                                       fmt::format("{} is given as an input and asked for as the target.", *target));
    }
    // The relation's own assumptions go in first, since this assignment would wipe out those that
    // apply_defaults adds.
    g.assumptions = relation.assumptions;
    apply_defaults(engine, relation, target, g);

    // What is missing decides the target when the request does not.
    std::vector<std::string> missing;
    for (const Quantity& q : relation.quantities)
        if (!g.values.count(q.name)) missing.push_back(q.name);
    // A single gap is the target, whichever quantity it is; with several, the left side is taken
    // if it is among them. Given only t in v = s / t, both v and s are missing, v becomes the
    // target and s is asked for.
    if (!target) {
        if (missing.size() == 1)
            target = missing.front();
        else if (std::find(missing.begin(), missing.end(), relation.lhs) != missing.end())
            target = relation.lhs;
    }
    // Happens only without a requested target, which cannot be in the values at this point: a
    // given one was refused and its default was skipped. Defaults count as given here, so they can
    // close the last gap too.
    if (missing.empty())
        return answer_with_message(
            outcome::kInvalidInput,
            fmt::format("every quantity of {} is given; leave out the one to compute (or pass target=).", key));
    std::vector<std::string> others;
    for (const std::string& m : missing)
        if (!target || m != *target) others.push_back(m);
    if (!target || !others.empty()) return needs_input_answer(engine, relation, target, others);

    std::vector<std::pair<std::string, double>> si;
    for (const std::string& name : g.given) si.emplace_back(name, g.values.at(name));
    const std::string& tname = *target;
    const Quantity& tq = *find_quantity(relation, tname);
    FormulaOutcome outcome = solve_formula_for(relation, tname, g.values);

    // A root, judged by how many of its digits survive.
    if (const auto* solved = std::get_if<FormulaOutcome::Solved>(&outcome.v)) {
        const double v = solved->value;
        // The root goes into a copy, so that g.values keeps only what was given.
        QuantityValues trial = g.values;
        trial[tname] = v;
        auto rr = relative_residual(relation, trial);
        // A residual that cannot be evaluated finitely proves nothing about the root, so it is
        // treated as no root and falls through to the messages below. The assignment ends the life
        // of what solved points to, so nothing may be read through it afterwards.
        if (!rr) {
            outcome = FormulaOutcome{FormulaOutcome::NoRealRoot{tname}};
        } else {
            // Accepts a residual within four times its own error bound, or tiny in any case: 3e-8
            // with a bound of 1e-8 passes, as 3e-8 <= 4e-8, while 1e-6 with the same bound fails
            // both tests.
            const bool ok = rr->first <= 4 * rr->second || rr->first <= 1e-9;
            // Relative error of the root. A zero root counts as exact, which also avoids a
            // division by zero.
            const double u = v == 0 ? 0.0 : solved->error_bound / std::fabs(v);
            // A root that failed the residual test skips this refusal and goes on to root_answer
            // as an internal error, which a cancellation message would hide.
            if (ok && u > 1e-5 && relation.dimensions_consistent) {
                // Certain digits from the relative error: 2e-3 gives about 2.7, so 2 digits. An
                // infinite error bound gives minus infinity, which must become 0 before the cast,
                // since casting it to long is undefined.
                const double d = std::floor(-std::log10(u));
                const long digits = std::isnan(d) || d < 0 ? 0 : static_cast<long>(d);
                return plain_with(outcome::kOutOfScope, cancellation_message(engine, relation, tq, v, digits), tname,
                                  si);
            }
            return root_answer(engine, relation, tq, v, ok, g, std::move(si));
        }
    }

    // Broken sign words and a missing real root stay invalid input. The local variable outcome
    // does not hide the namespace outcome, since lookup before :: skips variables.
    std::string_view code = outcome::kInvalidInput;
    if (std::holds_alternative<FormulaOutcome::SeveralRoots>(outcome.v))
        code = outcome::kAmbiguous;
    else if (std::holds_alternative<FormulaOutcome::BeyondRange>(outcome.v) ||
             std::holds_alternative<FormulaOutcome::NoDigitSurvives>(outcome.v))
        code = outcome::kOutOfScope;
    return plain_with(
        code, fmt::format("{}: {}", relation.name, formula_outcome_message(relation, engine, outcome, g.display)),
        tname, si);
}

}  // namespace quorin
