/*
 * Puts an answer's values into words and sets them into the placeholders of a template.
 * fill_explanation first gathers the numbers of the outputs into a NumberTexts, then goes through
 * the template from brace to brace, with read_placeholder deciding whether a brace opens a
 * placeholder or is plain text. A placeholder's entry goes through explain_value_text, which calls
 * itself on lists and objects, and entry_unit supplies the unit. Failure travels upwards as an
 * empty optional, so one null deep inside a list leaves the whole explanation empty.
 */
#include "core/explain.hpp"

#include <cmath>
#include <limits>

#include "base/textspan.hpp"
#include "runtime/number_text.hpp"

namespace quorin {
namespace {

constexpr unsigned kExplainDigits = 6;

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first character is a letter or "_", later ones may be digits too: "x_1" passes, "1x" and ""
// do not. The empty test has to come first because name[0] is read next.
bool is_placeholder_name(std::string_view name) {
    if (name.empty()) return false;
    if (!is_ascii_letter(name[0]) && name[0] != '_') return false;
    for (char c : name.substr(1))
        if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '_') return false;
    return true;
}

// A JSON number as a double: the standard reading of its text, out-of-range texts
// going to the signed infinity (or zero) the text stands for.
double number_value(const JsonValue& v) {
    if (auto d = v.as_f64()) return *d;
    const std::string& t = v.text();
    // The text must be a well-formed number before its sign may decide the result; other text
    // gives NaN, not an infinity.
    if (!json_is_number_text(t)) return std::numeric_limits<double>::quiet_NaN();
    // as_f64 refuses only overflow for a well-formed number text
    double inf = std::numeric_limits<double>::infinity();
    // "1e999" becomes +infinity and "-1e999" becomes -infinity.
    return t[0] == '-' ? -inf : inf;
}

std::optional<double> json_as_double(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    return number_value(v);
}

// Judges the spelling and not the value: "300" counts as an integer, "3e2" and "300.0" do not.
bool written_as_integer(const std::string& text) { return text.find_first_of(".eE") == std::string::npos; }

std::optional<std::string> complex_text(const JsonValue& re, const JsonValue& im, const NumberTexts& numbers) {
    auto a = json_as_double(re);
    auto b = json_as_double(im);
    if (!a || !b) return std::nullopt;
    std::string out = numbers.text(*a);
    // The sign goes into the joining text and the magnitude follows without it, so an imaginary
    // part of -2.5 reads " - 2.5i" and not " + -2.5i". signbit also sees the sign of -0.0, which a
    // comparison with zero would miss.
    out += std::signbit(*b) ? " - " : " + ";
    out += numbers.text(std::fabs(*b));
    out += 'i';
    return out;
}

// The unit text of an entry; nothing for an absent or null unit, for "" and for "1".
std::optional<std::string> entry_unit(const JsonValue& entry) {
    const JsonValue* u = entry.find("unit");
    if (!u || u->is_null()) return std::nullopt;
    // A unit that is not a string is shown as its JSON text instead of being refused.
    std::string text = u->is_string() ? u->text() : json_write(*u);
    if (text.empty() || text == "1") return std::nullopt;
    return text;
}

const JsonValue* find_entry(const JsonValue& map, std::string_view name) {
    return map.is_object() ? map.find(name) : nullptr;
}

// The numbers of a value that are written with significant digits: integers keep their text.
void collect_shown_numbers(const JsonValue& value, std::vector<double>& out) {
    // This walk has to match explain_value_text: a number of an output that is written through
    // NumberTexts there should be gathered here, or it is not compared with its neighbours.
    switch (value.kind()) {
        case JsonKind::Number:
            if (!written_as_integer(value.text())) out.push_back(number_value(value));
            break;
        case JsonKind::Array:
            for (const JsonValue& item : value.items()) collect_shown_numbers(item, out);
            break;
        case JsonKind::Object:
            for (const auto& [key, item] : value.members()) {
                // A complex part is written with significant digits, integer or not.
                if (value.members().size() == 2 && value.find("re") && value.find("im") && item.is_number())
                    out.push_back(number_value(item));
                else
                    collect_shown_numbers(item, out);
            }
            break;
        default: break;
    }
}

}  // namespace

// The name is a view into the given text, so the result is valid only while that text lives.
std::optional<Placeholder> read_placeholder(std::string_view rest) {
    // The first colon may lie far away in ordinary prose; the text before it then equals none of
    // the four kinds and the brace is left as plain text.
    std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view kind_text = rest.substr(0, colon);
    PlaceholderKind kind;
    if (kind_text == "in")
        kind = PlaceholderKind::In;
    else if (kind_text == "out")
        kind = PlaceholderKind::Out;
    else if (kind_text == "val")
        kind = PlaceholderKind::Val;
    else if (kind_text == "unit")
        kind = PlaceholderKind::Unit;
    else
        return std::nullopt;
    std::size_t close = rest.find('}', colon + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view name = rest.substr(colon + 1, close - colon - 1);
    if (!is_placeholder_name(name)) return std::nullopt;
    // For "in:x}" the length is 2 + 1 + 1 + 1 = 5, the colon and the closing brace being the two
    // single ones.
    return Placeholder{kind, name, kind_text.size() + 1 + name.size() + 1};
}

std::optional<std::string> fill_explanation(std::string_view tmpl, const JsonValue& context) {
    // Stands in for a missing or malformed "inputs" or "outputs", so the pointers below are never
    // null. Lookups then fail one by one, and a template without placeholders still comes back
    // unchanged.
    static const JsonValue empty = JsonValue::object();
    const JsonValue* inputs = context.find("inputs");
    const JsonValue* outputs = context.find("outputs");
    if (!inputs || !inputs->is_object()) inputs = &empty;
    if (!outputs || !outputs->is_object()) outputs = &empty;
    // The outputs are one answer's numbers: those that differ read apart, as on the answer card.
    std::vector<const JsonValue*> output_values;
    for (const auto& [name, entry] : outputs->members())
        if (const JsonValue* v = entry.is_object() ? entry.find("value") : nullptr) output_values.push_back(v);
    // Built before the scan starts, because the digits needed to tell two outputs apart depend on
    // all of them.
    const NumberTexts numbers = explain_number_texts(output_values);

    std::string out;
    out.reserve(tmpl.size() + 32);
    bool failed = false;
    std::size_t pos = 0;
    while (true) {
        std::size_t brace = tmpl.find('{', pos);
        if (brace == std::string_view::npos) {
            out.append(tmpl.substr(pos));
            break;
        }
        out.append(tmpl.substr(pos, brace - pos));
        auto ph = read_placeholder(tmpl.substr(brace + 1));
        if (!ph) {
            // The scan resumes right after this one brace, so "{{in:x}" gives a literal "{"
            // followed by the value of x.
            out += '{';
            pos = brace + 1;
            continue;
        }
        // In "a {in:x} b" the brace is at 2 and the length is 5, so the scan goes on at 8, the
        // blank after "}".
        pos = brace + 1 + ph->length;

        const JsonValue* entry = nullptr;
        switch (ph->kind) {
            case PlaceholderKind::In: entry = find_entry(*inputs, ph->name); break;
            case PlaceholderKind::Out: entry = find_entry(*outputs, ph->name); break;
            case PlaceholderKind::Val:
            case PlaceholderKind::Unit:
                // When an output and an input share a name, the output wins.
                entry = find_entry(*outputs, ph->name);
                if (!entry) entry = find_entry(*inputs, ph->name);
                break;
        }
        if (!entry || !entry->is_object()) {
            // The scan runs on after a failure, but the text built so far is dropped at the end.
            failed = true;
            continue;
        }
        std::optional<std::string> unit = entry_unit(*entry);
        // Here a missing unit, or "1", is a failure; after a value it merely adds nothing.
        if (ph->kind == PlaceholderKind::Unit) {
            if (unit)
                out += *unit;
            else
                failed = true;
            continue;
        }
        const JsonValue* value = entry->find("value");
        std::optional<std::string> text = value ? explain_value_text(*value, numbers) : std::nullopt;
        if (!text) {
            failed = true;
            continue;
        }
        out += *text;
        if (unit) {
            out += ' ';
            out += *unit;
        }
    }
    if (failed) return std::nullopt;
    return out;
}

NumberTexts explain_number_texts(const std::vector<const JsonValue*>& values) {
    std::vector<double> numbers;
    for (const JsonValue* v : values)
        if (v) collect_shown_numbers(*v, numbers);
    return NumberTexts(std::move(numbers), kExplainDigits);
}

std::optional<std::string> explain_value_text(const JsonValue& value) {
    return explain_value_text(value, NumberTexts(kExplainDigits));
}

std::optional<std::string> explain_value_text(const JsonValue& value, const NumberTexts& numbers) {
    switch (value.kind()) {
        case JsonKind::Null: return std::nullopt;
        case JsonKind::Bool: return std::string(value.as_bool() ? "yes" : "no");
        case JsonKind::Number: {
            const std::string& t = value.text();
            // Integers bypass double, so a 20-digit integer keeps all its digits.
            if (written_as_integer(t)) return t == "-0" ? std::string("0") : t;
            return numbers.text(number_value(value));
        }
        case JsonKind::String: return value.text();
        case JsonKind::Array: {
            std::string out = "[";
            bool first = true;
            for (const JsonValue& item : value.items()) {
                // One item without a text, such as a null, refuses the whole list.
                auto t = explain_value_text(item, numbers);
                if (!t) return std::nullopt;
                if (!first) out += ", ";
                first = false;
                out += *t;
            }
            out += ']';
            return out;
        }
        case JsonKind::Object: {
            const auto& members = value.members();
            if (members.size() == 2) {
                const JsonValue* re = value.find("re");
                const JsonValue* im = value.find("im");
                // Two members named "re" and "im" settle the form: if either is not a number the
                // result is empty, with no fallback to the "{key: value}" form.
                if (re && im) return complex_text(*re, *im, numbers);
            }
            std::string out = "{";
            bool first = true;
            for (const auto& [key, item] : members) {
                auto t = explain_value_text(item, numbers);
                if (!t) return std::nullopt;
                if (!first) out += ", ";
                first = false;
                out += key;
                out += ": ";
                out += *t;
            }
            out += '}';
            return out;
        }
    }
    return std::nullopt;
}

}  // namespace quorin
