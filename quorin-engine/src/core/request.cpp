#include "core/request.hpp"

#include <cmath>

#include "base/fault.hpp"
#include "runtime/value.hpp"
#include "core/py_json.hpp"

namespace quorin {

namespace {

struct SolvedAnswerCache {
    bool holding = false;
    bool busy = false;  // borrow flag: set while the slot is being replaced
    Answer answer;
    std::string key;
    std::uint64_t work = 0;
};

SolvedAnswerCache& solved_slot() {
    thread_local SolvedAnswerCache slot;
    return slot;
}

void put_number(std::string& out, const std::optional<double>& x) {
    if (x && std::isfinite(*x))
        out += json_f64_text(*x);
    else
        out += "null";
}

void put_key(std::string& out, std::string_view key, bool& first) {
    if (!first) out += ',';
    first = false;
    json_write_string(out, key);
    out += ':';
}

std::vector<InputEntry> read_inputs(const JsonValue* inputs) {
    std::vector<InputEntry> out;
    if (!inputs) return out;
    if (inputs->is_object()) {
        out.reserve(inputs->members().size());
        for (const auto& [name, value] : inputs->members()) out.push_back(InputEntry{name, input_value_from_json(value)});
    } else if (inputs->is_array()) {
        out.reserve(inputs->items().size());
        for (const JsonValue& e : inputs->items()) {
            if (!e.is_array()) {
                out.push_back(InputEntry{std::string(), InputValue()});
                continue;
            }
            const auto& pair = e.items();
            std::string name = !pair.empty() && pair[0].is_string() ? pair[0].text() : std::string();
            InputValue value = pair.size() > 1 ? input_value_from_json(pair[1]) : InputValue();
            out.push_back(InputEntry{std::move(name), std::move(value)});
        }
    }
    return out;
}

}  // namespace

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

void write_assumptions_field(std::string& out, const std::vector<std::string>& assumptions, bool first) {
    put_key(out, "assumptions", first);
    out += '[';
    for (std::size_t k = 0; k < assumptions.size(); ++k) {
        if (k) out += ',';
        json_write_string(out, assumptions[k]);
    }
    out += ']';
}

std::string make_request_cache_key(const JsonValue& request) {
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

std::string solve_json(const Engine& engine, std::string_view request_text) {
    JsonParsed parsed = json_parse(request_text);
    if (!parsed) {
        Answer a = answer_with_message(outcome::kUnrecognizedFormat, "not a JSON request: " + parsed.error->message());
        std::string out = "{";
        bool first = true;
        put_key(out, "outcome", first);
        json_write_string(out, a.outcome);
        put_key(out, "message", first);
        json_write_string(out, a.message);
        out += '}';
        return out;
    }
    const JsonValue& request = parsed.value;
    const JsonValue* inputs_member = request.is_object() ? request.find("inputs") : nullptr;
    std::vector<InputEntry> inputs = read_inputs(inputs_member);
    std::string key;
    std::optional<std::string> target;
    if (request.is_object()) {
        if (const JsonValue* k = request.find("key"); k && k->is_string()) key = k->text();
        if (const JsonValue* t = request.find("target"); t && t->is_string()) target = t->text();
    }

    const std::uint64_t before = work_budget().counter;
    Answer answer = solve(engine, key, inputs, target);
    const std::uint64_t work = work_budget().counter - before;  // wraps like the counter

    SolvedAnswerCache& slot = solved_slot();
    if (slot.busy) internal_fault("the solved-answer slot was used while it was being replaced");
    slot.busy = true;
    if (answer.outcome == outcome::kSolved) {
        slot.answer = clone_answer(answer);
        slot.key = make_request_cache_key(request);
        slot.work = work;
        slot.holding = true;
    } else {
        slot.answer = Answer{};
        slot.key.clear();
        slot.work = 0;
        slot.holding = false;
    }
    slot.busy = false;
    return write_answer_json(answer);
}

std::optional<std::pair<Answer, std::uint64_t>> cached_solved_answer(std::string_view key) {
    SolvedAnswerCache& slot = solved_slot();
    if (slot.busy) internal_fault("the solved-answer slot was read while it was being replaced");
    if (!slot.holding || slot.key != key) return std::nullopt;
    return std::pair{clone_answer(slot.answer), slot.work};
}

}  // namespace quorin
