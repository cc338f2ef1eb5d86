/*
 * Takes a JSON request text through size limits, parsing, solving and writing, and keeps the last
 * solved answer of the thread. solve_json wraps the whole path in a catch; solve_json_unguarded
 * does the steps, whose order matters because the inputs are moved out of the parsed request. The
 * slot is filled under the text from make_request_cache_key, and cached_solved_answer finds it
 * again only on the same thread and with the same text.
 */
#include "core/request.hpp"

#include <cmath>

#include "base/fault.hpp"
#include "core/py_json.hpp"
#include "runtime/value.hpp"

namespace quorin {

namespace {

// The other fields have a meaning only while holding is true. key is the text from
// make_request_cache_key, and work is what the solve added to the work counter.
struct SolvedAnswerCache {
    bool holding = false;
    bool busy = false;  // borrow flag: set while the slot is being replaced
    Answer answer;
    std::string key;
    std::uint64_t work = 0;
};

SolvedAnswerCache& solved_slot() {
    // Each thread gets its own slot on first use, so no lock is needed and an answer stored on one
    // thread is not found from another.
    thread_local SolvedAnswerCache slot;
    return slot;
}

void put_number(std::string& out, const std::optional<double>& x) {
    // json_f64_text needs a finite number, so NaN and infinities are written as null, like an
    // absent value.
    if (x && std::isfinite(*x))
        out += json_f64_text(*x);
    else
        out += "null";
}

// first belongs to the caller and is cleared by the first key, so every later key of the object
// gets its comma.
void put_key(std::string& out, std::string_view key, bool& first) {
    if (!first) out += ',';
    first = false;
    json_write_string(out, key);
    out += ':';
}

// The values are moved out of the parsed request: a long list is not held twice.
std::vector<InputEntry> take_inputs(JsonValue* inputs) {
    std::vector<InputEntry> out;
    if (!inputs) return out;
    // Two shapes are read: an object such as {"m": 3} and a list of pairs such as [["m", 3]].
    // Anything else gives no inputs.
    if (inputs->is_object()) {
        out.reserve(inputs->members().size());
        for (auto& [name, value] : inputs->members())
            out.push_back(InputEntry{std::move(name), input_value_from_json(std::move(value))});
    } else if (inputs->is_array()) {
        out.reserve(inputs->items().size());
        for (JsonValue& e : inputs->items()) {
            // An element that is not a pair keeps its place as an entry with an empty name and
            // value instead of being dropped unnoticed.
            if (!e.is_array()) {
                out.push_back(InputEntry{std::string(), InputValue()});
                continue;
            }
            auto& pair = e.items();
            // A name that is not a string becomes empty, a missing value becomes the default one,
            // and elements after the second are ignored.
            std::string name = !pair.empty() && pair[0].is_string() ? pair[0].text() : std::string();
            InputValue value = pair.size() > 1 ? input_value_from_json(std::move(pair[1])) : InputValue();
            out.push_back(InputEntry{std::move(name), std::move(value)});
        }
    }
    return out;
}

std::string refusal_json(std::string message) {
    return write_answer_json(answer_with_message(outcome::kInvalidInput, std::move(message)));
}

// Leaves busy as it is; the catch in solve_json resets that flag itself.
void empty_slot(SolvedAnswerCache& slot) noexcept {
    slot.answer = Answer{};
    slot.key.clear();
    slot.work = 0;
    slot.holding = false;
}

}  // namespace

// outcome, message, value and unit are always written, with null for a missing value or unit. The
// other fields appear only when they are set or not empty, so a reader has to expect their
// absence.
std::string write_answer_json(const Answer& a) {
    std::string out = "{";
    bool first = true;
    put_key(out, "outcome", first);
    json_write_string(out, a.outcome);
    put_key(out, "message", first);
    json_write_string(out, a.message);
    put_key(out, "value", first);
    put_number(out, a.value);
    put_key(out, "unit", first);
    if (a.unit)
        json_write_string(out, *a.unit);
    else
        out += "null";
    if (a.solved_for) {
        put_key(out, "solved_for", first);
        json_write_string(out, *a.solved_for);
    }
    if (!a.si.empty()) {
        put_key(out, "si", first);
        out += '[';
        // Written as a list of [name, number] pairs, which keeps the order of the vector.
        for (std::size_t k = 0; k < a.si.size(); ++k) {
            if (k) out += ',';
            out += '[';
            json_write_string(out, a.si[k].first);
            out += ',';
            put_number(out, a.si[k].second);
            out += ']';
        }
        out += ']';
    }
    if (!a.values.empty()) {
        put_key(out, "values", first);
        out += '[';
        for (std::size_t k = 0; k < a.values.size(); ++k) {
            if (k) out += ',';
            out += '[';
            json_write_string(out, a.values[k].name);
            out += ',';
            json_write_to(out, a.values[k].value);
            out += ',';
            json_write_string(out, a.values[k].unit);
            out += ']';
        }
        out += ']';
    }
    if (a.target) {
        put_key(out, "target", first);
        json_write_string(out, *a.target);
    }
    if (!a.phrase.empty()) {
        put_key(out, "phrase", first);
        json_write_string(out, a.phrase);
    }
    if (!a.assumptions.empty()) {
        // The callee gets a copy of first and cannot clear it, so the flag is cleared here by
        // hand.
        write_assumptions_field(out, a.assumptions, first);
        first = false;
    }
    if (!a.name.empty()) {
        put_key(out, "name", first);
        json_write_string(out, a.name);
    }
    if (!a.equation.empty()) {
        put_key(out, "equation", first);
        json_write_string(out, a.equation);
    }
    out += '}';
    return out;
}

// Writes the field even for an empty list, as "assumptions":[]; leaving it out is the caller's
// decision.
void write_assumptions_field(std::string& out, const std::vector<std::string>& assumptions, bool first) {
    put_key(out, "assumptions", first);
    out += '[';
    for (std::size_t k = 0; k < assumptions.size(); ++k) {
        if (k) out += ',';
        json_write_string(out, assumptions[k]);
    }
    out += ']';
}

// An upper bound of the number of JSON values in a text, counted without reading it: every
// value but the first follows a "," or opens a list or an object.
std::size_t request_values_bound(std::string_view text) {
    // {"a":[1,2]} gives 1, plus one each for "{", "[" and ",", so 4, which is exact. An empty list
    // counts as 2, which is why the result is only a bound.
    std::size_t n = 1;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Steps over the escaped character, so that \" does not end the string and commas
            // later in it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == ',' || c == '[' || c == '{') {
            ++n;
        }
    }
    return n;
}

// A request with key "k", inputs {"m":3} and no target gives ["k",{"m":3},null]. An absent target
// and an explicit null therefore share one key.
std::string make_request_cache_key(const JsonValue& request) {
    // Static because the lambda returns a reference to it.
    static const JsonValue kNull;
    auto member = [&](std::string_view name) -> const JsonValue& {
        if (!request.is_object()) return kNull;
        const JsonValue* v = request.find(name);
        return v ? *v : kNull;
    };
    std::string out = "[";
    json_write_to(out, member("key"));
    out += ',';
    json_write_to(out, member("inputs"));
    out += ',';
    json_write_to(out, member("target"));
    out += ']';
    return out;
}

namespace {

std::string solve_json_unguarded(const Engine& engine, std::string_view request_text) {
    // Both limits are tested before json_parse, since parsing is what would take the memory. A
    // request exactly at a limit is still read.
    if (request_text.size() > kRequestMaxBytes)
        return refusal_json("the request is too large: " + std::to_string(request_text.size()) + " bytes, at most " +
                            std::to_string(kRequestMaxBytes) + " are read");
    if (request_values_bound(request_text) > kRequestMaxValues)
        return refusal_json("the request is too large: it holds more than " + std::to_string(kRequestMaxValues) +
                            " values");
    JsonParsed parsed = json_parse(request_text);
    if (!parsed) {
        Answer a = answer_with_message(outcome::kUnrecognizedFormat, "not a JSON request: " + parsed.error->message());
        // This answer holds only outcome and message, without the null value and unit that
        // write_answer_json would add.
        std::string out = "{";
        bool first = true;
        put_key(out, "outcome", first);
        json_write_string(out, a.outcome);
        put_key(out, "message", first);
        json_write_string(out, a.message);
        out += '}';
        return out;
    }
    JsonValue& request = parsed.value;
    // The key text is taken before the inputs are moved out of the request.
    std::string key_text = make_request_cache_key(request);
    JsonValue* inputs_member = request.is_object() ? request.find("inputs") : nullptr;
    std::vector<InputEntry> inputs = take_inputs(inputs_member);
    std::string key;
    std::optional<std::string> target;
    // A key that is not a string becomes empty and such a target counts as absent. JSON that is
    // not an object reaches solve with an empty key and no inputs.
    if (request.is_object()) {
        if (JsonValue* k = request.find("key"); k && k->is_string()) key = k->text();
        if (JsonValue* t = request.find("target"); t && t->is_string()) target = t->text();
    }
    // Frees the parsed tree before the solve. From here on request is an empty value and
    // inputs_member points to nothing usable.
    parsed = JsonParsed{};

    const std::uint64_t before = work_budget().counter;
    Answer answer = solve(engine, key, inputs, target);
    // Unsigned subtraction stays right across a wrap: from 2^64 - 2 to 3 gives 5.
    const std::uint64_t work = work_budget().counter - before;  // wraps like the counter
    inputs.clear();
    std::string text = write_answer_json(answer);

    SolvedAnswerCache& slot = solved_slot();
    if (slot.busy) internal_fault("the solved-answer slot was used while it was being replaced");
    if (answer.outcome == outcome::kSolved) {
        // Copied before the slot is touched, so that a failure here leaves it consistent.
        Answer copy = clone_answer(answer);
        slot.busy = true;
        slot.answer = std::move(copy);
        slot.key = std::move(key_text);
        slot.work = work;
        slot.holding = true;
        slot.busy = false;
    } else {
        // An unsolved answer also clears what an earlier request stored. Requests refused or not
        // parsed returned before this point and leave the slot as it was.
        empty_slot(slot);
    }
    return text;
}

}  // namespace

std::string solve_json(const Engine& engine, std::string_view request_text) {
    try {
        return solve_json_unguarded(engine, request_text);
    } catch (...) {
        // Memory ran out or an internal fault was raised: the caller still gets an answer,
        // and no half-replaced slot is left behind.
        SolvedAnswerCache& slot = solved_slot();
        empty_slot(slot);
        slot.busy = false;
        return write_answer_json(internal_error_answer());
    }
}

std::optional<std::pair<Answer, std::uint64_t>> cached_solved_answer(std::string_view key) {
    SolvedAnswerCache& slot = solved_slot();
    if (slot.busy) internal_fault("the solved-answer slot was read while it was being replaced");
    if (!slot.holding || slot.key != key) return std::nullopt;
    // Hands out a copy, so the slot can serve the same key again.
    return std::pair{clone_answer(slot.answer), slot.work};
}

}  // namespace quorin
