// The procedure branch of solve: reading the raw inputs with their units and kinds, the
// engine-side checks, and the call of the model's compute function.
#include <algorithm>
#include <cmath>
#include <limits>

#include <unicode/uchar.h>

#include "base/textspan.hpp"
#include "base/utf8.hpp"
#include "core/coerce.hpp"
#include "core/py_json.hpp"
#include "core/solve.hpp"
#include "core/units.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// Only s is folded, and only its ASCII letters, so the second argument must already be in lower
// case.
bool equals_folded(std::string_view s, std::string_view lower) {
    if (s.size() != lower.size()) return false;
    for (std::size_t k = 0; k < s.size(); ++k) {
        char c = s[k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[k]) return false;
    }
    return true;
}

// An optional sign, digits with an optional point and at least one digit, an optional
// exponent; or inf, infinity and nan in any case.
std::optional<double> read_decimal(std::string_view t) {
    // The checks run on the text without its sign, but the parser is given all of t, so the sign
    // still counts.
    std::string_view body = t;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
    if (equals_folded(body, "inf") || equals_folded(body, "infinity") || equals_folded(body, "nan"))
        return parse_float_text(t);
    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." and an
    // empty text are refused.
    std::size_t i = 0, digits = 0;
    while (i < body.size() && is_ascii_digit(body[i])) ++i, ++digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && is_ascii_digit(body[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < body.size() && is_ascii_digit(body[i])) ++i, ++exp_digits;
        // An exponent mark needs digits here, so "2e" is refused. value_with_unit differs: there
        // the "e" is left to begin the unit.
        if (exp_digits == 0) return std::nullopt;
    }
    // The whole text has to be used up; anything left over, as in "3;" or "1.2.3", means it is not
    // a number.
    if (i != body.size()) return std::nullopt;
    return parse_float_text(t);
}

// Builds the list shown when an input name is unknown, in declaration order, for example "m
// (mass), v (speed)".
std::string declared_list(const Capability& cap) {
    std::string out;
    for (const InputDecl& d : cap.inputs) {
        if (!out.empty()) out += ", ";
        out += d.symbol + " (" + d.meaning + ")";
    }
    return out;
}

// hypot avoids the overflow or underflow that squaring very large or very small parts would bring.
double modulus(Complex z) { return std::hypot(z.re, z.im); }

// What has been read so far for one procedure call. Numbers are kept twice: in number_values for
// expressions and conditions, and in inputs, beside the other typed values, for the compute
// function. number_order remembers when each name first came, which a map does not tell.
struct Working {
    QuantityValues number_values;
    std::vector<std::string> number_order;
    std::unordered_map<std::string, std::string> text_inputs;
    ProcedureInputs inputs;

    void set_number(const std::string& name, double v) {
        // This test must come before the assignment below, or the name would always be found and
        // never be listed. A name given twice keeps its first place and takes the later value.
        if (!number_values.contains(name)) number_order.push_back(name);
        number_values[name] = v;
        inputs.insert_or_assign(name, TypedInput::number(v));
    }
    std::vector<std::pair<std::string, double>> si() const {
        std::vector<std::pair<std::string, double>> out;
        out.reserve(number_order.size());
        // at() relies on each listed name having a value, which holds as long as numbers are added
        // through set_number only.
        for (const std::string& n : number_order) out.emplace_back(n, number_values.at(n));
        return out;
    }
};

// A number input with a quantity kind: a number and a unit of that kind's dimension.
std::optional<Answer> read_number_with_unit(const QuantityKind& kind, const InputEntry& entry, Working& w) {
    // The kind's own unit is the default, so a bare "12" is taken as 12 of that unit and goes
    // through the same conversion as a written one.
    auto vu = value_with_unit(entry.value, kind.unit);
    if (!vu) return unit_read_failure_answer(entry.value, kind, entry.name);
    auto scale = parse_unit(vu->second);
    if (!scale) return unit_read_failure_answer(entry.value, kind, entry.name);
    // Comparing dimension exponents lets any unit of the right dimension through, whatever its
    // scale, and stops a time given for a length.
    if (scale->exponents != kind.dim) {
        return answer_with_message(outcome::kInvalidInput, entry.name + " is a " + underscores_to_blanks(kind.name) +
                                                               ": its unit must be like " + kind.unit + ", not '" +
                                                               echoed(vu->second) + "'.");
    }
    double v = vu->first * scale->factor;
    // An offset belongs to a point on a scale and not to a difference between two points. With
    // factor 1 and offset 273.15, a reading of 20 becomes 293.15, but a difference of 20 stays 20.
    if (!kind.difference) v += scale->offset;
    w.set_number(entry.name, v);
    return std::nullopt;
}

bool condition_holds(const ConditionDecl& c, const QuantityValues& values) {
    // NaN stands for "no real value": it remains when the expression cannot be evaluated or its
    // imaginary part is too large, and the condition then fails whatever its operator.
    double v = std::numeric_limits<double>::quiet_NaN();
    auto r = eval_complex(c.diff, values);
    // The allowed imaginary part grows with the real one but never falls below 1e-12: for a real
    // part of 1000 it may reach 1e-9, for 0.001 still 1e-12.
    if (r) v = std::fabs(r->im) <= std::max(std::fabs(r->re), 1.0) * 1e-12 ? r->re : v;
    if (std::isnan(v)) return false;
    if (c.op == ">") return v > 0;
    if (c.op == "<") return v < 0;
    if (c.op == ">=") return v >= 0;
    if (c.op == "<=") return v <= 0;
    // Inequality has a tolerance that the ordering operators lack: a difference of 1e-13 counts as
    // equal here, yet satisfies ">".
    if (c.op == "!=") return std::fabs(v) > 1e-12;
    // An operator not listed above makes the condition fail, so the request is refused instead of
    // going on unchecked.
    return false;
}

// Outputs of a procedure computed by the engine from the pack's expressions.
Answer solve_from_expressions(const Engine& engine, const Capability& cap, const Working& w) {
    std::vector<ValueEntry> values;
    // Output expressions are evaluated from the inputs alone, so one output cannot build on
    // another. This copy gathers inputs and outputs together for the equation check below.
    QuantityValues with_outputs = w.number_values;
    for (const OutputDecl& out : cap.outputs) {
        if (!out.expr) return internal_error_answer();
        auto r = eval_complex(*out.expr, w.number_values);
        if (!r || !std::isfinite(r->re) || !std::isfinite(r->im)) return internal_error_answer();
        // Rounding in complex arithmetic can leave a tiny imaginary part, which is ignored; a
        // larger one means there is no real solution, and the user is told so.
        if (std::fabs(r->im) > std::max(std::fabs(r->re), 1.0) * 1e-12)
            return invalid_input_answer(cap, w.si(), out.symbol + " has no real value for these inputs");
        // A zero or subnormal result may be a true zero or a value too small for a double. The
        // logarithm tells them apart: a magnitude of -400.5 is reported as about 1e-401, while one
        // that is missing or not finite leaves the result as it stands.
        if (r->re == 0.0 || std::fpclassify(r->re) == FP_SUBNORMAL) {
            auto mag = log10_magnitude(*out.expr, w.number_values);
            if (mag && std::isfinite(*mag) && *mag < -307) {
                return invalid_input_answer(
                    cap, w.si(),
                    "with these inputs, " + out.symbol + " comes out at about 1e" +
                        std::to_string(static_cast<long long>(std::floor(*mag))) +
                        ", smaller than the smallest number this program can represent (about 1e-308): it is "
                        "effectively zero");
            }
        }
        // Adding 0.0 turns a negative zero into a plain zero, so the answer does not show "-0".
        JsonValue number = json_f64(r->re + 0.0);
        // The number is read back from its JSON form, so the equations are checked with the value
        // the answer will carry.
        with_outputs[out.symbol] = number.as_f64().value_or(std::numeric_limits<double>::quiet_NaN());
        values.push_back(ValueEntry{out.symbol, std::move(number), unit_of_kind(engine, out.kind)});
    }
    // The largest mismatch over the equations becomes the residual, so one bad equation is enough
    // to miss the limit in solved_answer. Without equations it stays 0.
    double residual = 0.0;
    for (const EquationDecl& eq : cap.equations) {
        auto l = eval_complex(eq.lhs, with_outputs);
        auto r = eval_complex(eq.rhs, with_outputs);
        // A side that cannot be evaluated leaves the mismatch infinite, which no tolerance
        // accepts.
        double res = std::numeric_limits<double>::infinity();
        if (l && r) {
            Complex d{l->re - r->re, l->im - r->im};
            // The gap is relative to the size of both sides, with a floor of 1 that makes it
            // absolute for small ones. Sides 100 and 100.001 give 0.001 / 200.001, about 5e-6,
            // well above 1e-9.
            res = modulus(d) / std::max(modulus(*l) + modulus(*r), 1.0);
        }
        if (std::isnan(res)) continue;
        residual = std::max(residual, res);
    }
    return solved_answer(cap, std::move(values), w.si(), w.number_order, residual, w.number_values, w.text_inputs,
                         engine);
}

}  // namespace

std::optional<double> read_plain_number(const InputValue& value) {
    switch (value.kind()) {
        case InputKind::Int: return static_cast<double>(value.int_value());
        case InputKind::Float: return value.float_value();
        case InputKind::Bool: return value.json().as_bool() ? 1.0 : 0.0;
        case InputKind::Text: break;
        default: return std::nullopt;
    }
    // White space is dropped wherever it stands, so "2 5" reads as 25 and "1 / 4" as 0.25.
    const std::string& raw = value.text_value();
    std::string t;
    t.reserve(raw.size());
    // utf8_next moves i past one character, and the bytes from start to i are copied unchanged, so
    // characters of several bytes stay whole.
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t start = i;
        if (!is_unicode_white_space(utf8_next(raw, i))) t.append(raw, start, i - start);
    }
    // The split is at the first slash. In "1/2/3" the denominator would be "2/3", which
    // read_decimal refuses, and a zero denominator is refused before the division.
    if (std::size_t slash = t.find('/'); slash != std::string::npos) {
        auto num = read_decimal(std::string_view(t).substr(0, slash));
        auto den = read_decimal(std::string_view(t).substr(slash + 1));
        if (!num || !den || *den == 0.0) return std::nullopt;
        return *num / *den;
    }
    if (t.empty()) return std::nullopt;
    // A letter other than an exponent's refuses the text, so "inf" and "3 m" are no numbers.
    for (std::size_t i = 0; i < t.size();) {
        char32_t c = utf8_next(t, i);
        if (c < 0x80) {
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (letter && c != 'e' && c != 'E') return std::nullopt;
        } else if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) {
            return std::nullopt;
        }
    }
    // An "e" may still stand in the wrong place; read_decimal refuses "e5" because no digit comes
    // before the exponent.
    return read_decimal(t);
}

std::optional<std::pair<double, std::string>> value_with_unit(const InputValue& value, std::string_view default_unit) {
    switch (value.kind()) {
        case InputKind::Int: return std::pair{static_cast<double>(value.int_value()), std::string(default_unit)};
        case InputKind::Float: return std::pair{value.float_value(), std::string(default_unit)};
        case InputKind::Text: break;
        default: return std::nullopt;
    }
    std::string_view s = value.text_value();
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = i;
        // The look-ahead uses j, so i still points at the first character that is not white space
        // when the loop ends.
        if (!is_unicode_white_space(utf8_next(s, j))) break;
        i = j;
    }
    std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && is_ascii_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        std::size_t k = i + 1, frac = 0;
        while (k < s.size() && is_ascii_digit(s[k])) ++k, ++frac;
        // The point is taken only with a digit on one side of it: "5." reads as 5, while a lone
        // "." leaves no digits and is refused below.
        if (digits + frac > 0) {
            i = k;
            digits += frac;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        std::size_t exp_digits = 0;
        while (k < s.size() && is_ascii_digit(s[k])) ++k, ++exp_digits;
        // The exponent is taken only when digits follow, so "2e3 m" is 2000 with unit "m", while
        // "3eV" is 3 with unit "eV".
        if (exp_digits > 0) i = k;
    }
    auto x = parse_float_text(s.substr(start, i - start));
    if (!x) return std::nullopt;
    std::string_view unit = trim_unicode_white_space(s.substr(i));
    return std::pair{*x, unit.empty() ? std::string(default_unit) : std::string(unit)};
}

// The steps run in a fixed order and the first failure is the answer: find the capability, read
// each input, look for missing ones, check whole numbers, then conditions, and only then compute.
// Later steps rely on the earlier ones, since conditions and expressions work on values already
// converted by their units.
Answer solve_procedure(const Engine& engine, std::string_view key, const std::vector<InputEntry>& inputs) {
    const Capability* found = nullptr;
    for (const Capability& c : engine.procedures)
        if (c.key == key) {
            found = &c;
            break;
        }
    if (!found) return answer_with_message(outcome::kInvalidInput, "unknown capability '" + echoed(key) + "'");
    const Capability& cap = *found;
    Working w;

    for (const InputEntry& entry : inputs) {
        const InputDecl* decl = nullptr;
        for (const InputDecl& d : cap.inputs)
            if (d.symbol == entry.name) {
                decl = &d;
                break;
            }
        if (!decl)
            return answer_with_message(outcome::kInvalidInput, "'" + echoed(entry.name) + "' is not an input of " +
                                                                   cap.key + ". It takes: " + declared_list(cap) + ".");
        if (decl->type.empty() || decl->type == "number") {
            // The end iterator stands for "no unit handling". It is chosen for the kind "number"
            // and also results when the engine does not know the kind; both then go to the plain
            // reading.
            auto kind = decl->kind == "number" ? engine.kinds.end() : engine.kinds.find(decl->kind);
            if (kind != engine.kinds.end()) {
                if (auto failed = read_number_with_unit(kind->second, entry, w)) return std::move(*failed);
                continue;
            }
            auto v = read_plain_number(entry.value);
            if (!v)
                return answer_with_message(outcome::kInvalidInput,
                                           entry.name + "=" + echoed_input_text(entry.value) + " is not a number.");
            w.set_number(entry.name, *v);
            continue;
        }
        // Expressions work on numbers only, so without a native compute function a choice is the
        // one other type accepted. Native capabilities take whatever coerce_input can produce.
        if (decl->type == "choice" || cap.native) {
            CoerceResult r = coerce_input(*decl, entry.value);
            // The coercion's own message is preferred because it can be more exact; the general
            // one below is used when it gives none.
            if (!r && r.error().message) return answer_with_message(outcome::kInvalidInput, *r.error().message + ".");
            if (!r)
                return answer_with_message(outcome::kInvalidInput, entry.name + ": expected a " + decl->type +
                                                                       ", got " + echoed_input_text(entry.value) + ".");
            const TypedInput& typed = r.value();
            // The text has to be copied out before the next line, which moves the value away from
            // the result that typed refers to.
            if (typed.tag() == TypedInputTag::Text) w.text_inputs[entry.name] = std::get<2>(typed.value);
            w.inputs.insert_or_assign(entry.name, std::move(r).value());
            continue;
        }
        return answer_with_message(outcome::kInvalidInput,
                                   entry.name + ": a " + decl->type + " input is not supported by this build.");
    }

    // All missing inputs are gathered before answering, so the user can supply them in one go. The
    // test uses w.inputs because it holds numbers and typed values alike.
    std::string missing, meanings;
    for (const InputDecl& d : cap.inputs) {
        if (!d.required || w.inputs.contains(d.symbol)) continue;
        if (!missing.empty()) {
            missing += ", ";
            meanings += "; ";
        }
        missing += d.symbol;
        meanings += d.meaning;
    }
    if (!missing.empty())
        return answer_with_message(outcome::kNeedsInput, cap.key + " needs " + missing + " (" + meanings +
                                                             "). Example: " + cap.structured_example + ".");

    for (const InputDecl& d : cap.inputs) {
        if (d.kind != "integer") continue;
        auto it = w.number_values.find(d.symbol);
        if (it == w.number_values.end()) continue;
        // Written as a negated equality so that NaN, which equals nothing, is refused too: 3.0
        // passes, 2.5 and NaN do not.
        if (!(it->second == std::trunc(it->second)))
            return invalid_input_answer(cap, w.si(), d.symbol + " must be a whole number");
    }
    // Conditions are tested before any computing, so neither the expressions nor the compute
    // function run on inputs that break them.
    for (const ConditionDecl& c : cap.conditions)
        if (!condition_holds(c, w.number_values))
            return invalid_input_answer(cap, w.si(), "the condition " + c.text + " does not hold for these inputs");

    if (!cap.native) return solve_from_expressions(engine, cap, w);
    if (!engine.compute) return internal_error_answer();
    ComputeOutcome out;
    engine.compute(out, cap.key, w.inputs);
    // An InvalidInput result carries a message for the user, whereas an internal failure is
    // answered in general terms without it.
    switch (out.kind) {
        case ComputeOutcomeKind::InvalidInput: return invalid_input_answer(cap, w.si(), out.message);
        case ComputeOutcomeKind::InternalFailure: return internal_error_answer();
        case ComputeOutcomeKind::Outputs: break;
    }
    // The reported residual goes along with the outputs, so a native result must meet the same
    // limit as one computed from expressions.
    return solved_answer(cap, records_to_value_entries(out.records, cap, engine), w.si(), w.number_order, out.residual,
                         w.number_values, w.text_inputs, engine);
}

}  // namespace quorin
