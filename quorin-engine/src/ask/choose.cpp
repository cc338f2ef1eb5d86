// Choosing among the readings of a question.
#include "ask/choose.hpp"
#include "core/solve.hpp"

#include <algorithm>

#include "core/engine.hpp"

namespace quorin {

void sort_readings(std::vector<Reading>& readings) {
    std::stable_sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) {
        if (a.score != b.score) return a.score > b.score;
        return bytes_less(a.key, b.key);
    });
}

bool is_formula_key(const Engine& engine, std::string_view key) {
    return std::any_of(engine.formulas.begin(), engine.formulas.end(), [&](const Relation& f) { return f.key == key; });
}

void keep_formula_readings(std::vector<Reading>& readings, const Engine& engine) {
    std::erase_if(readings, [&](const Reading& r) { return !is_formula_key(engine, r.key); });
}

std::optional<std::vector<std::string>> asked_quantity_words(const std::vector<Capability>& procedures,
                                                             const Reading& reading) {
    const Capability* c = find_capability(procedures, reading.key);
    if (!c || c->outputs.empty() || !reading.target) return std::nullopt;
    auto out = std::find_if(c->outputs.begin(), c->outputs.end(),
                            [&](const OutputDecl& o) { return o.symbol == *reading.target; });
    if (out == c->outputs.end()) return std::nullopt;
    const auto tokens = tokenize_text(out->meaning);
    std::vector<std::string> words;
    for (const auto& h : read_quantity_phrase(tokens, 0, tokens.size()).head) words.push_back(fold_word(h));
    if (words.empty()) return std::nullopt;
    return words;
}

std::vector<std::string> keys_with_input_signature(const CapabilityIndex& index, const std::vector<InputDecl>& inputs) {
    auto all = input_signature(inputs, false);
    all.emplace_back("*", "all");
    const InputSignature required = input_signature(inputs, true);
    std::vector<std::string> keys;
    for (const InputSignature* sig : {static_cast<const InputSignature*>(&all), &required}) {
        auto it = index.capabilities_by_signature.find(*sig);
        if (it == index.capabilities_by_signature.end()) continue;
        for (const auto& k : it->second)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
    return keys;
}

bool same_inputs_and_quantity(const CapabilityIndex& index, const Engine& engine, const Reading& top,
                              const Reading& best) {
    const Capability* c = find_capability(engine.procedures, best.key);
    if (!c) return false;
    const auto keys = keys_with_input_signature(index, c->inputs);
    if (std::find(keys.begin(), keys.end(), top.key) == keys.end()) return false;
    const auto a = asked_quantity_words(engine.procedures, top);
    if (!a) return false;
    const auto b = asked_quantity_words(engine.procedures, best);
    return b && *a == *b;
}

std::vector<std::string> closest_keys(const CapabilityIndex& index, const std::vector<ScoredEntry>& ranked,
                                      std::size_t n) {
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < ranked.size() && k < n; ++k) keys.push_back(index.entries[ranked[k].position].key);
    return keys;
}

namespace {

bool same_asked_quantity(const std::vector<Capability>& procedures, const Reading& c, const Reading& b) {
    if (c.target && b.target && *c.target == *b.target) return true;
    const auto cw = asked_quantity_words(procedures, c);
    if (!cw) return false;
    const auto bw = asked_quantity_words(procedures, b);
    return bw && *cw == *bw;
}

// The reply of `shown` turned into a question back to the user: no answer is shown.
void mark_ambiguous(JsonValue& reply, std::string message) {
    reply.set("outcome", JsonValue::string(std::string(outcome::kAmbiguous)));
    std::erase_if(reply.members(), [](const JsonMember& m) { return m.first == "answer"; });
    reply.set("message", JsonValue::string(std::move(message)));
}

}  // namespace

std::optional<std::size_t> next_rival(const std::vector<Capability>& procedures, const std::vector<Reading>& readings,
                                      std::size_t best, std::size_t& cursor) {
    const Reading& b = readings[best];
    while (cursor < readings.size()) {
        const std::size_t k = cursor++;
        const Reading& c = readings[k];
        if (k <= best || !c.complete()) continue;
        const float near = c.score * 1.2f;
        const float within_half = c.score * 2.0f;
        if (near >= b.score) return k;
        if (within_half >= b.score && same_asked_quantity(procedures, c, b)) return k;
    }
    return std::nullopt;
}

JsonValue choose_reading(const CapabilityIndex& index, const Engine& engine, const std::vector<Reading>& readings,
                         const std::vector<ScoredEntry>& ranked, const std::vector<std::string>& notes) {
    if (readings.empty()) {
        const std::string why = notes.empty() ? std::string() : " (" + join_texts(notes, "; ") + ")";
        JsonValue r = short_reply(outcome::kOutOfScope, "No capability of this model reads this question" + why +
                                                            ". Search the capabilities, or use a documented example.");
        r.add("alternatives", JsonValue::array(alternative_entries(engine, closest_keys(index, ranked, 4))));
        return r;
    }

    const Reading& top = readings.front();
    auto best_it = std::find_if(readings.begin(), readings.end(), [](const Reading& r) { return r.complete(); });
    if (best_it == readings.end()) {
        std::vector<std::string> keys;
        for (std::size_t k = 1; k < readings.size() && keys.size() < 4; ++k)
            if (readings[k].key != top.key) keys.push_back(readings[k].key);
        return reading_reply(engine, top, "reader", alternative_entries(engine, keys));
    }
    const std::size_t best_pos = static_cast<std::size_t>(best_it - readings.begin());
    const Reading& best = *best_it;

    std::vector<std::string> rivals;
    std::size_t cursor = best_pos + 1;
    while (auto k = next_rival(engine.procedures, readings, best_pos, cursor)) rivals.push_back(readings[*k].key);

    if (rivals.empty()) {
        if (top.key == best.key) return reading_reply(engine, best, "reader", {});
        const float stronger = best.score * 1.5f;
        if (top.score >= stronger || same_inputs_and_quantity(index, engine, top, best)) {
            JsonValue r = reading_reply(engine, top, "reader", alternative_entries(engine, {best.key}));
            mark_ambiguous(r, "This could be " + capability_name_kind(engine, top.key).first + " or " +
                                  capability_name_kind(engine, best.key).first + ": choose one.");
            return r;
        }
        return reading_reply(engine, best, "reader", {});
    }

    std::vector<std::string> group{best.key};
    group.insert(group.end(), rivals.begin(), rivals.end());
    JsonValue r = reading_reply(engine, best, "reader", alternative_entries(engine, rivals));
    mark_ambiguous(r,
                   "This question can be read by several capabilities (" + join_texts(group, ", ") + "): choose one.");
    return r;
}

}  // namespace quorin
