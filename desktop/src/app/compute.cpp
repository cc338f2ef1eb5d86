/*
 * Computes what a capability form asks for and turns the answer into what the page shows.
 * compute_answer writes the form as a JSON request, has the engine solve it, and reads the JSON
 * answer back into labelled rows, a caption, assumptions and an explanation. The inputs are
 * prepared twice in one pass: as texts with their units for the engine, and as typed values with
 * separate units for the explanation templates. Document records are looked up for the built-in
 * model alone; without them, labels come from the form and there is no explanation.
 */
#include "app/compute.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "app/model_doc.hpp"
#include "base/textspan.hpp"
#include "core/explain.hpp"
#include "core/request.hpp"

namespace kalvor {

namespace {

using quorin::JsonValue;

// Folds A to Z only, so the result does not depend on the locale; other bytes must match exactly.
bool ascii_case_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// A missing member and one of another type both read as "", so callers cannot tell them apart.
std::string text_member(const JsonValue& object, std::string_view key) {
    const JsonValue* v = object.find(key);
    return v && v->is_string() ? v->text() : std::string();
}

JsonValue value_with_unit(JsonValue value, std::string unit) {
    JsonValue entry = JsonValue::object();
    entry.add("value", std::move(value));
    entry.add("unit", JsonValue::string(std::move(unit)));
    return entry;
}

// `numbers` must have been made from the whole set of values shown together. JSON text is the
// fallback for a value that has no explanation text.
std::string shown_text(const JsonValue& v, const quorin::NumberTexts& numbers) {
    if (v.is_null()) return "none";
    if (v.is_bool()) return v.as_bool() ? "true" : "false";
    if (std::optional<std::string> text = quorin::explain_value_text(v, numbers)) return *std::move(text);
    return quorin::json_write(v);
}

// A number keeps the text it has in the answer, with no rounding for display, unlike shown_text.
std::string exact_text(const JsonValue& v) {
    if (v.is_string() || v.is_number()) return v.text();
    return quorin::json_write(v);
}

struct AnswerValue {
    std::string name;
    JsonValue value;
    std::string unit;
};

// Accepts two shapes: a non-empty "values" list of arrays such as ["mean", 0.4, "1"], or a single
// "value" with its "target" and "unit". An item with missing or mistyped parts still yields an
// entry with those parts left at their defaults. An empty list falls through to the single value,
// and a null value gives no entries.
std::vector<AnswerValue> answer_values(const JsonValue& answer, const CapabilityForm& form) {
    std::vector<AnswerValue> values;
    const JsonValue* list = answer.find("values");
    if (list && list->is_array() && list->size() > 0) {
        for (const JsonValue& item : list->items()) {
            AnswerValue v;
            if (item.is_array()) {
                const auto& parts = item.items();
                if (parts.size() > 0 && parts[0].is_string()) v.name = parts[0].text();
                if (parts.size() > 1) v.value = parts[1];
                if (parts.size() > 2 && parts[2].is_string()) v.unit = parts[2].text();
            }
            values.push_back(std::move(v));
        }
        return values;
    }
    const JsonValue* value = answer.find("value");
    if (value && !value->is_null()) {
        AnswerValue v;
        const JsonValue* target = answer.find("target");
        if (target && target->is_string()) {
            v.name = target->text();
        } else {
            v.name = form.target ? *form.target : std::string("value");
        }
        v.value = *value;
        v.unit = text_member(answer, "unit");
        values.push_back(std::move(v));
    }
    return values;
}

}  // namespace

// Types an edited text for the explanation by trying boolean words, whole numbers, decimals and
// then plain text. A boolean input holding neither word goes on to the number tests, so "1"
// becomes a number.
JsonValue context_value(std::string_view v, std::string_view input_type) {
    if (input_type == "boolean") {
        if (ascii_case_equal(v, "true")) return JsonValue::boolean(true);
        if (ascii_case_equal(v, "false")) return JsonValue::boolean(false);
    }
    const bool minus = !v.empty() && v[0] == '-';
    const std::string_view unsigned_part = !v.empty() && (v[0] == '+' || v[0] == '-') ? v.substr(1) : v;
    if (!unsigned_part.empty() &&
        std::all_of(unsigned_part.begin(), unsigned_part.end(), [](char c) { return quorin::is_ascii_digit(c); })) {
        // Whole numbers are handled as text and skip the double conversion, so long ones keep
        // every digit. Leading zeros and a plus sign are dropped: "+007" gives "7", and "-000"
        // gives "-0".
        const std::size_t first = unsigned_part.find_first_not_of('0');
        std::string digits = first == std::string_view::npos ? "0" : std::string(unsigned_part.substr(first));
        return JsonValue::number_text(minus ? "-" + digits : digits);
    }
    // Keeps out forms that strtod would accept but that are not plain decimals, such as "inf",
    // "nan" and "0x10".
    const bool number_chars =
        !unsigned_part.empty() && (quorin::is_ascii_digit(unsigned_part[0]) || unsigned_part[0] == '.') &&
        std::all_of(unsigned_part.begin(), unsigned_part.end(), [](char c) {
            return quorin::is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
        });
    if (number_chars) {
        const std::string whole(v);
        char* end = nullptr;
        const double d = std::strtod(whole.c_str(), &end);
        // Text that strtod reads only in part, such as "1-2", and values beyond a double's range,
        // such as "1e999", stay strings.
        if (end == whole.c_str() + whole.size() && std::isfinite(d)) {
            char buf[64];
            // Writes the shortest text that reads back as the same double, so "2.50" becomes
            // "2.5".
            const auto r = std::to_chars(buf, buf + sizeof buf, d);
            return JsonValue::number_text(std::string(buf, r.ptr));
        }
    }
    return JsonValue::string(std::string(v));
}

// Leaves out the target, which is the quantity to solve for, and blank rows, so the engine sees
// them as absent rather than as empty texts. A row with value " 2 " and unit "m" is sent as "2 m",
// while its context entry holds the number 2 and the unit "m" apart.
ComputeRequest make_compute_request(const CapabilityForm& form) {
    JsonValue inputs = JsonValue::object();
    JsonValue context = JsonValue::object();
    for (const InputRow& row : form.rows) {
        if (form.target && *form.target == row.name) continue;
        const std::string_view value = quorin::trim_unicode_white_space(row.value);
        if (value.empty()) continue;
        std::string text(value);
        std::string context_unit;
        if (!row.unitless()) {
            const std::string_view unit = quorin::trim_unicode_white_space(row.unit);
            if (!unit.empty()) {
                text += ' ';
                text += unit;
            }
            context_unit = unit;
        }
        inputs.set(row.name, JsonValue::string(std::move(text)));
        context.set(row.name, value_with_unit(context_value(value, row.input_type), std::move(context_unit)));
    }
    JsonValue request = JsonValue::object();
    request.add("key", JsonValue::string(form.capability));
    request.add("inputs", std::move(inputs));
    request.add("target", form.target ? JsonValue::string(*form.target) : JsonValue::null());
    return {quorin::json_write(request), std::move(context)};
}

// An answer that does not parse, or has no text outcome, counts as INTERNAL_ERROR. Any outcome but
// SOLVED returns early with just the outcome and message filled in.
ComputeResult read_compute_answer(std::string_view answer_text, const CapabilityForm& form,
                                  const JsonValue& context_inputs, const CapData* cap_data, const Explain* explain) {
    ComputeResult result;
    quorin::JsonParsed parsed = quorin::json_parse(answer_text);
    const JsonValue answer = parsed ? std::move(parsed.value) : JsonValue::null();
    const JsonValue* outcome = answer.find("outcome");
    result.outcome = outcome && outcome->is_string() ? outcome->text() : std::string("INTERNAL_ERROR");
    result.message = text_member(answer, "message");
    result.solved = result.outcome == "SOLVED";
    if (!result.solved) return result;

    std::vector<AnswerValue> values = answer_values(answer, form);
    // The card shows the answer's numbers together: those that differ must read apart.
    std::vector<const JsonValue*> shown_values;
    // These pointers lead into `values`, which must not grow while they are in use. Its values are
    // moved out only in the explanation step, after the rows have been built.
    for (const AnswerValue& v : values) shown_values.push_back(&v.value);
    const quorin::NumberTexts numbers = quorin::explain_number_texts(shown_values);
    for (const AnswerValue& v : values) {
        AnswerRow row;
        row.symbol = v.name;
        // The document's output first: an output may share its symbol with an input ("mean" of
        // a transformed variable), and the input's meaning would then label it wrongly. A formula's
        // solved quantity has no output record and takes its row's meaning.
        const Output* output = nullptr;
        if (cap_data) {
            for (const Output& out : cap_data->outputs) {
                if (out.symbol == v.name) {
                    output = &out;
                    break;
                }
            }
        }
        if (output) {
            row.label = output->meaning;
        } else if (const InputRow* input = form.find_row(v.name)) {
            row.label = input->meaning;
        }
        row.value_text = shown_text(v.value, numbers);
        row.exact_text = exact_text(v.value);
        // The unit "1" marks a plain number, so the row shows none.
        row.unit = v.unit == "1" ? std::string() : v.unit;
        result.rows.push_back(std::move(row));
    }

    const std::string name = text_member(answer, "name");
    const std::string equation = text_member(answer, "equation");
    // The equation is added only when it says more than the name; otherwise the caption would
    // repeat itself.
    result.caption = !equation.empty() && equation != name ? name + ": " + equation : name;

    if (const JsonValue* list = answer.find("assumptions")) {
        for (const JsonValue& item : list->items()) {
            if (item.is_string()) result.assumptions.push_back(item.text());
        }
    }

    if (explain) {
        JsonValue outputs = JsonValue::object();
        for (AnswerValue& v : values) outputs.set(v.name, value_with_unit(std::move(v.value), v.unit));
        JsonValue context = JsonValue::object();
        context.add("inputs", context_inputs.is_object() ? context_inputs : JsonValue::object());
        context.add("outputs", std::move(outputs));
        // The standard template is tried first; the short one serves when that is absent, empty or
        // cannot be filled. If neither works, the explanation stays unset.
        for (const std::optional<std::string>* tmpl : {&explain->standard, &explain->short_text}) {
            if (!*tmpl || (*tmpl)->empty()) continue;
            if (std::optional<std::string> filled = quorin::fill_explanation(**tmpl, context)) {
                result.explanation = std::move(filled);
                break;
            }
        }
    }
    return result;
}

std::pair<ComputeResult, std::string> compute_answer(const bayes::ModelDescriptor& descriptor,
                                                     const CapabilityForm& form) {
    const quorin::Engine& engine = descriptor.engine();
    ComputeRequest request = make_compute_request(form);

    // The elapsed time covers the engine's solve alone, not building the request or reading the
    // answer.
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = quorin::solve_json(engine, request.text);
    const auto stop = std::chrono::steady_clock::now();

    const CapData* cap_data = nullptr;
    const Explain* explain = nullptr;
    // Keeps another model's capability with the same id from being labelled with this model's
    // document.
    if (descriptor.id == bayes::kModelId) {
        if (const std::optional<std::size_t> index = builtin_model_index(descriptor.id)) {
            const ModelData& data = model_data(*index);
            cap_data = data.find_cap(form.capability);
            explain = data.find_explain(form.capability);
        }
    }
    ComputeResult result = read_compute_answer(answer, form, request.context_inputs, cap_data, explain);
    result.elapsed_ms = std::chrono::duration<double, std::milli>(stop - start).count();
    // The request text is moved out last, since the solve above reads it.
    return {std::move(result), std::move(request.text)};
}

}  // namespace kalvor
