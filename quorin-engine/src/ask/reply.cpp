// The ask reply: the JSON object that answers every question.
#include <cmath>

#include "ask/ask.hpp"
#include "ask/lists.hpp"
#include "core/engine.hpp"
#include "core/solve.hpp"

namespace quorin {

namespace {

// Keeps the order of the texts; an empty list gives an empty array, and callers that want the
// member left out test for that themselves.
JsonValue strings_to_json_array(const std::vector<std::string>& texts) {
    JsonValue arr = JsonValue::array();
    for (const auto& t : texts) arr.push(JsonValue::string(t));
    return arr;
}

JsonValue optional_text(const std::optional<std::string>& t) { return t ? JsonValue::string(*t) : JsonValue::null(); }

// The outcome, message, value and unit members are present in every answer, with null for a
// missing value or unit. The later members appear only when there is something to put in them, so
// a reader of the JSON must test for their presence.
JsonValue answer_object(const Answer& a) {
    JsonValue o = JsonValue::object();
    o.add("outcome", JsonValue::string(a.outcome));
    o.add("message", JsonValue::string(a.message));
    o.add("value", a.value ? json_number_from_double(*a.value) : JsonValue::null());
    o.add("unit", optional_text(a.unit));
    if (a.solved_for) o.add("solved_for", JsonValue::string(*a.solved_for));
    if (!a.si.empty()) {
        JsonValue arr = JsonValue::array();
        // Each entry is a two-element array, name then number, so the order of a.si survives in
        // the reply.
        for (const auto& [name, x] : a.si)
            arr.push(JsonValue::array({JsonValue::string(name), json_number_from_double(x)}));
        o.add("si", std::move(arr));
    }
    if (!a.values.empty()) {
        JsonValue arr = JsonValue::array();
        // Entries here have three elements: name, value, unit. The value is already a JsonValue
        // and goes in as it is, so it need not be a single number.
        for (const auto& v : a.values)
            arr.push(JsonValue::array({JsonValue::string(v.name), v.value, JsonValue::string(v.unit)}));
        o.add("values", std::move(arr));
    }
    if (a.target) o.add("target", JsonValue::string(*a.target));
    if (!a.phrase.empty()) o.add("phrase", JsonValue::string(a.phrase));
    if (!a.assumptions.empty()) o.add("assumptions", strings_to_json_array(a.assumptions));
    if (!a.name.empty()) o.add("name", JsonValue::string(a.name));
    if (!a.equation.empty()) o.add("equation", JsonValue::string(a.equation));
    return o;
}

}  // namespace

// Kinds other than text, integer and float fall to the default, which hands over the JSON the
// value itself supplies. A new InputKind with its own accessor needs a case here, or it takes that
// path too.
JsonValue input_value_to_json(const InputValue& value) {
    switch (value.kind()) {
        case InputKind::Text: return JsonValue::string(value.text_value());
        case InputKind::Int: return JsonValue::number(value.int_value());
        case InputKind::Float: return json_number_from_double(value.float_value());
        default: return value.json();
    }
}

// For replies with no capability to show: capability and target are null and inputs is an empty
// object, so these members exist here just as they do in reading_reply.
JsonValue short_reply(std::string_view outcome, std::string_view message) {
    JsonValue r = JsonValue::object();
    r.add("outcome", JsonValue::string(std::string(outcome)));
    r.add("capability", JsonValue::null());
    r.add("inputs", JsonValue::object());
    r.add("target", JsonValue::null());
    r.add("message", JsonValue::string(std::string(message)));
    return r;
}

// The pointer refers to an element of the vector passed in, so it lasts only as long as that
// vector is neither changed nor destroyed. Null means no such key.
const Capability* find_capability(const std::vector<Capability>& capabilities, std::string_view key) {
    for (const auto& c : capabilities)
        if (c.key == key) return &c;
    return nullptr;
}

const Relation* find_formula(const std::vector<Relation>& formulas, std::string_view key) {
    for (const auto& r : formulas)
        if (r.key == key) return &r;
    return nullptr;
}

const QuantityKind* find_kind(const Engine& engine, std::string_view name) {
    auto it = engine.kinds.find(std::string(name));
    return it == engine.kinds.end() ? nullptr : &it->second;
}

// Formulas are searched before procedures, so a key present in both counts as a formula. An
// unknown key gives two empty strings rather than an error.
std::pair<std::string, std::string> capability_name_kind(const Engine& engine, std::string_view key) {
    if (const Relation* r = find_formula(engine.formulas, key)) return {r->name, "formula"};
    if (const Capability* c = find_capability(engine.procedures, key)) return {c->name, "procedure"};
    return {};
}

// Keeps the order of the keys. A key the engine doesn't know still gets an entry, with an empty
// name.
std::vector<JsonValue> alternative_entries(const Engine& engine, const std::vector<std::string>& keys) {
    std::vector<JsonValue> out;
    for (const auto& k : keys) {
        JsonValue o = JsonValue::object();
        o.add("capability", JsonValue::string(k));
        o.add("name", JsonValue::string(capability_name_kind(engine, k).first));
        out.push_back(std::move(o));
    }
    return out;
}

// Builds the members common to both results first, then branches: an incomplete reading ends with
// needs_input wording and is never solved, while a complete one is passed to solve and carries its
// answer.
JsonValue reading_reply(const Engine& engine, const Reading& reading, std::string_view reader_tag,
                        std::vector<JsonValue> alternatives) {
    auto [name, kind] = capability_name_kind(engine, reading.key);
    const bool formula = kind == "formula";

    JsonValue inputs = JsonValue::object();
    for (const auto& in : reading.inputs) inputs.set(in.name, input_value_to_json(in.value));

    JsonValue request = JsonValue::object();
    request.add("key", JsonValue::string(reading.key));
    // The inputs are copied here because the reply takes them by move further down; swapping the
    // two would leave the request with a moved-from value.
    request.add("inputs", inputs);
    // A procedure's request has a null target even if the reading holds one; the reply's own
    // target member still shows what was read.
    request.add("target", formula && reading.target ? JsonValue::string(*reading.target) : JsonValue::null());

    JsonValue r = JsonValue::object();
    r.add("capability", JsonValue::string(reading.key));
    r.add("name", JsonValue::string(name));
    r.add("kind", JsonValue::string(kind));
    r.add("inputs", std::move(inputs));
    r.add("target", optional_text(reading.target));
    r.add("request", std::move(request));
    r.add("reading", JsonValue::string(std::string(reader_tag)));
    if (!alternatives.empty()) r.add("alternatives", JsonValue::array(std::move(alternatives)));

    if (!reading.complete()) {
        // Collects the reasons for the message. With needs of "mass" and "speed" and one unread
        // value, the brackets hold "it needs: mass, speed; 1 stated value(s) could not be placed".
        std::vector<std::string> parts;
        if (!reading.needs.empty()) parts.push_back("it needs: " + join_texts(reading.needs, ", "));
        if (reading.unread > 0)
            parts.push_back(std::to_string(reading.unread) + " stated value(s) could not be placed");
        for (const auto& d : reading.doubts) parts.push_back(d);
        r.add("outcome", JsonValue::string(std::string(outcome::kNeedsInput)));
        r.add("needs", strings_to_json_array(reading.needs));
        r.add("message",
              JsonValue::string("This looks like " + name + ", but the question could not be read completely (" +
                                join_texts(parts, "; ") + "). Check the inputs and solve it from the form."));
        return r;
    }
    // Matches the target in the request, so solving the request again asks for the same thing.
    std::optional<std::string> target = formula ? reading.target : std::nullopt;
    Answer a = solve(engine, reading.key, reading.inputs, target);
    r.add("outcome", JsonValue::string(a.outcome));
    // A solved reply is headed by the capability's name alone; the message from solve remains
    // inside the answer object. Other outcomes bring that message to the top level.
    r.add("message", JsonValue::string(a.outcome == outcome::kSolved ? name + "." : a.message));
    r.add("answer", answer_object(a));
    return r;
}

}  // namespace quorin
