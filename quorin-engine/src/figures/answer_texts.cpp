/*
 * Turns a solved answer into a flat list of named outputs and writes the texts that figures show
 * for them. resolve_with_inputs builds the list; the plotting and label functions then look
 * outputs up in it by name, where the first match wins. For consistent digits, answer_number_texts
 * must gather the numbers of the whole answer before output_line writes single lines with the
 * result. The functions keep no state between calls, and a value that cannot be read gives none
 * instead of an error. The label functions at the end work on UTF-8 characters, not bytes.
 */
#include "figures/answer_texts.hpp"

#include <unicode/uchar.h>

#include <cmath>

#include "base/textspan.hpp"
#include "core/solve_context.hpp"
#include "runtime/number_text.hpp"
#include "runtime/str_text.hpp"

namespace quorin {

namespace {

// The pointer refers into engine.procedures and is valid only while that vector is unchanged. Null
// means that the key is no procedure, which sends resolve_with_inputs to the formulas.
const Capability* procedure_of(const Engine& engine, std::string_view key) {
    for (const Capability& c : engine.procedures)
        if (c.key == key) return &c;
    return nullptr;
}

// The common gate for numbers in plots, lists and complex parts: infinities, NaN and numbers
// without a double reading all give none, so callers need no check of their own.
std::optional<double> finite_number(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    auto x = v.as_f64();
    if (!x || !std::isfinite(*x)) return std::nullopt;
    return x;
}

std::string unit_suffix_text(std::string_view unit) {
    if (unit.empty() || unit == "1") return "";
    return " " + std::string(unit);
}

// Returns a pointer into the caller's vector, so it must not outlive it; null when no output has
// the name.
const AnswerOutput* first_named(const std::vector<AnswerOutput>& outputs, std::string_view name) {
    for (const AnswerOutput& o : outputs)
        if (o.name == name) return &o;
    return nullptr;
}

}  // namespace

// A procedure yields one output per values entry in the answer's order, and an entry that the
// capability does not declare is kept with an empty meaning. Any other key yields at most one
// output, built from the answer's single value.
std::vector<AnswerOutput> resolve_with_inputs(const Engine& engine, std::string_view key, const Answer& answer) {
    std::vector<AnswerOutput> out;
    if (const Capability* cap = procedure_of(engine, key)) {
        for (const ValueEntry& e : answer.values) {
            AnswerOutput o{e.name, e.unit, "", e.value};
            for (const OutputDecl& d : cap->outputs)
                if (d.symbol == e.name) {
                    o.meaning = d.meaning;
                    break;
                }
            out.push_back(std::move(o));
        }
        return out;
    }
    // The engine's Answer names the capability in `name`; the reported quantity is solved_for.
    const std::string name = answer.solved_for.value_or("");
    std::string meaning;
    for (const Relation& r : engine.formulas) {
        if (r.key != key) continue;
        for (const Quantity& q : r.quantities)
            if (q.name == name) {
                meaning = q.desc;
                break;
            }
        // Only the first relation with this key is consulted; if it lacks the quantity, the
        // meaning stays empty.
        break;
    }
    // JSON has no number for infinity or NaN, so such a value, like a missing one, leaves the list
    // empty.
    if (answer.value && std::isfinite(*answer.value))
        out.push_back(
            AnswerOutput{name, answer.unit.value_or(""), meaning, JsonValue::number_text(float_repr(*answer.value))});
    return out;
}

// One unreadable item rejects the whole list, so the positions in the result match those in the
// input. An empty input gives an empty list, not none.
std::optional<std::vector<double>> json_number_list(const std::vector<JsonValue>& items) {
    std::vector<double> out;
    out.reserve(items.size());
    for (const JsonValue& v : items) {
        auto x = finite_number(v);
        if (!x) return std::nullopt;
        out.push_back(*x);
    }
    return out;
}

// The limit counts characters, so 48 two-byte letters still pass at 96 bytes. An empty string has
// no short text, and neither has a number.
std::optional<std::string> short_value_text(const JsonValue& value) {
    if (value.is_bool()) return std::string(value.as_bool() ? "yes" : "no");
    if (value.is_string()) {
        const std::size_t n = utf8_char_count(value.text());
        if (n >= 1 && n <= 48) return value.text();
    }
    return std::nullopt;
}

std::optional<std::pair<double, double>> complex_from_json(const JsonValue& value) {
    if (!value.is_object()) return std::nullopt;
    const JsonValue* re = value.find("re");
    const JsonValue* im = value.find("im");
    if (!re || !im) return std::nullopt;
    auto r = finite_number(*re);
    auto i = finite_number(*im);
    if (!r || !i) return std::nullopt;
    return std::pair{*r, *i};
}

std::string complex_text(double re, double im) {
    if (im == 0) return format_significant(re, 4);
    // The sign becomes the separator and the magnitude is written without it, so 1 and -2 read "1
    // - 2i" and not "1 + -2i".
    return format_significant(re, 4) + (im < 0 ? " - " : " + ") + format_significant(std::fabs(im), 4) + "i";
}

namespace {

// Walks lists and objects depth first and appends to out without clearing it, so that one vector
// can collect the numbers of several outputs. Strings, booleans and nulls add nothing.
void collect_finite_numbers(const JsonValue& value, std::vector<double>& out) {
    if (auto x = finite_number(value)) {
        out.push_back(*x);
    } else if (value.is_array()) {
        for (const JsonValue& item : value.items()) collect_finite_numbers(item, out);
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.members()) collect_finite_numbers(item, out);
    }
}

}  // namespace

NumberTexts answer_number_texts(const std::vector<AnswerOutput>& outputs) {
    std::vector<double> numbers;
    for (const AnswerOutput& o : outputs) collect_finite_numbers(o.value, numbers);
    return NumberTexts(std::move(numbers), 4);
}

NumberTexts answer_number_texts(const Answer& answer) {
    std::vector<double> numbers;
    for (const ValueEntry& e : answer.values) collect_finite_numbers(e.value, numbers);
    // The single value counts only when there are no values entries.
    if (answer.values.empty() && answer.value) numbers.push_back(*answer.value);
    return NumberTexts(std::move(numbers), 4);
}

std::optional<std::string> output_line(const AnswerOutput& o) { return output_line(o, NumberTexts(4)); }

// Tries the forms in a fixed order: number, complex object, list of numbers, then short text. A
// list that is empty, longer than 400 items or not all finite numbers matches no form and gives
// none.
std::optional<std::string> output_line(const AnswerOutput& o, const NumberTexts& numbers) {
    const std::string unit = unit_suffix_text(o.unit);
    if (auto v = finite_number(o.value)) return o.name + " = " + numbers.text(*v) + unit;
    if (auto c = complex_from_json(o.value)) {
        const auto [re, im] = *c;
        if (im == 0) return o.name + " = " + numbers.text(re);
        return o.name + " = " + numbers.text(re) + (im < 0 ? " - " : " + ") + numbers.text(std::fabs(im)) + "i";
    }
    if (o.value.is_array() && !o.value.items().empty() && o.value.items().size() <= 400) {
        if (auto xs = json_number_list(o.value.items())) {
            std::string shown;
            for (std::size_t i = 0; i < xs->size() && i < 4; ++i) {
                if (i) shown += ", ";
                shown += numbers.text((*xs)[i]);
            }
            // The dots appear from five items on: 1, 2, 3, 4 is shown in full, while 1, 2, 3, 4, 5
            // reads "[1, 2, 3, 4, ...]".
            return o.name + " = [" + shown + (xs->size() >= 5 ? ", ..." : "") + "]" + unit;
        }
    }
    if (auto t = short_value_text(o.value)) return o.name + " = " + *t;
    return std::nullopt;
}

// ref.element counts from 0 here, while the label functions add 1 for the reader. The size check
// must come before the indexing, because a list may be shorter in one answer than in another.
std::optional<double> plotted_output_value(const std::vector<AnswerOutput>& outputs, const OutputRef& ref) {
    const AnswerOutput* o = first_named(outputs, ref.name);
    if (!o) return std::nullopt;
    if (!ref.element) return finite_number(o->value);
    if (!o->value.is_array() || o->value.items().size() <= *ref.element) return std::nullopt;
    return finite_number(o->value.items()[*ref.element]);
}

std::string plotted_output_label(const std::vector<AnswerOutput>& outputs, const OutputRef& ref) {
    const AnswerOutput* o = first_named(outputs, ref.name);
    const std::string entry = ref.element ? ", entry " + std::to_string(*ref.element + 1) : "";
    const std::string base = (o && !o->meaning.empty()) ? o->meaning : ref.name;
    const std::string unit = (o && !o->unit.empty() && o->unit != "1") ? " (" + o->unit + ")" : "";
    // Only the base text is shortened, so a long meaning cannot push out the entry number or the
    // unit. Meaning "weights", element 2 and unit "kg" give "Weights, entry 3 (kg)".
    return shorten_text(capitalise_first(base), 48) + entry + unit;
}

std::string ref_short_name(const OutputRef& ref) {
    if (!ref.element) return ref.name;
    return ref.name + "[" + std::to_string(*ref.element + 1) + "]";
}

// ---- Label texts ----

std::string capitalise_first(std::string_view text) {
    if (text.empty()) return "";
    const Utf8Char c = utf8_char_at(text, 0);
    // The upper-case form can differ in byte length, so the rest is cut by the length of the
    // original character.
    return text_upper(text.substr(0, c.len)) + std::string(text.substr(c.len));
}

// Examines the first word before changing anything: it must begin with an upper-case letter and go
// on in lower-case letters alone. "Posterior mean" becomes "posterior mean", while "Post-test
// odds" stays because the hyphen is not a lower-case letter.
std::string lowercase_first(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Char c = utf8_char_at(text, i);
        if (!is_py_white_space(c.cp)) break;
        i += c.len;
    }
    if (i >= text.size()) return std::string(text);
    std::size_t end = i;
    std::size_t chars = 0;
    bool rest_lower = true;
    while (end < text.size()) {
        const Utf8Char c = utf8_char_at(text, end);
        if (is_py_white_space(c.cp)) break;
        if (chars == 0) {
            if (!u_isupper(static_cast<UChar32>(c.cp))) return std::string(text);
        } else if (!u_islower(static_cast<UChar32>(c.cp))) {
            rest_lower = false;
        }
        ++chars;
        end += c.len;
    }
    // A single capital such as the "A" in "A value" may be a symbol, and mixed case such as "CPU"
    // an abbreviation; lowering either would change what it says.
    if (chars == 1 || !rest_lower) return std::string(text);
    // Leading white space is the text's first character, which has no lower case to take.
    if (i > 0) return std::string(text);
    const Utf8Char first = utf8_char_at(text, 0);
    return text_lower(text.substr(0, first.len)) + std::string(text.substr(first.len));
}

// Scans the first word and gives up at the first character that is neither a lower-case letter nor
// a joiner after a letter. Joiners are not counted, so "x-y" has two letters and is capitalised,
// "p value" has one and stays, and "x^n" stops at the caret.
std::string sentence_start(std::string_view text) {
    std::size_t letters = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = utf8_char_at(text, i);
        if (is_py_white_space(c.cp)) break;
        const bool joiner = letters > 0 && (c.cp == '-' || c.cp == '\'');
        if (!joiner && !u_islower(static_cast<UChar32>(c.cp))) return std::string(text);
        letters += !joiner;
        i += c.len;
    }
    return letters >= 2 ? capitalise_first(text) : std::string(text);
}

std::string drop_parenthetical(std::string_view text) {
    if (text.empty() || text.back() != ')') return std::string(text);
    // The last " (" is taken, so of two trailing groups only the final one goes: "Rate (a) (kg)"
    // becomes "Rate (a)". The space is part of the match, which leaves "f(x)" whole.
    const std::size_t p = text.rfind(" (");
    if (p == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, p));
}

// The text is shortened first, so the added words come on top of the 70. "the mean" gives "The
// mean, as computed" and "Posterior mean" gives "The computed posterior mean".
std::string computed_value_phrase(std::string_view text) {
    const std::string t = shorten_text(text, 70);
    if (t.size() >= 4 && text_lower(std::string_view(t).substr(0, 4)) == "the ")
        return capitalise_first(t) + ", as computed";
    return "The computed " + lowercase_first(t);
}

std::string output_label_by_name(const std::vector<AnswerOutput>& outputs, std::string_view name) {
    const AnswerOutput* o = first_named(outputs, name);
    if (!o) return "";
    return o->meaning.empty() ? o->name : o->meaning;
}

// Walks the half-open range and stops at the end of choices if `to` lies beyond it. results and
// not_computed may be shorter than choices: a missing result reads "no answer", and a missing mark
// counts as not cut.
std::vector<std::string> choice_value_texts(const std::vector<std::string>& choices,
                                            const std::vector<std::optional<double>>& results, std::size_t from,
                                            std::size_t to, const std::vector<bool>& not_computed) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < to && i < choices.size(); ++i) {
        const bool has = i < results.size() && results[i];
        // A result takes precedence over the mark, so a choice that has a value is shown with it
        // even if it is also marked.
        const bool cut = !has && i < not_computed.size() && not_computed[i];
        out.push_back(choices[i] + ": " +
                      (has ? format_significant(*results[i], 4) : std::string(cut ? "not computed" : "no answer")));
    }
    return out;
}

}  // namespace quorin
