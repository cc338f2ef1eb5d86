// Choosing among the readings of a question.
#include "ask_choose.hpp"

#include <algorithm>

#include "engine.hpp"

namespace quorin {

// Puts the highest score first. Equal scores are ordered by the bytes of the key, so the result
// does not depend on the order in which the readings were found, unless score and key are both
// equal; those keep their order.
void sort_readings(std::vector<Reading>& readings) {
    std::stable_sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) {
        if (a.score != b.score) return a.score > b.score;
        return bytes_less(a.key, b.key);
    });
}

// The remaining readings keep their order. With no formulas in the engine, none of them matches
// and the list ends up empty.
void keep_formula_readings(std::vector<Reading>& readings, const Engine& engine) {
    std::erase_if(readings, [&](const Reading& r) {
        return std::none_of(engine.formulas.begin(), engine.formulas.end(),
                            [&](const Relation& f) { return f.key == r.key; });
    });
}

// Finds the output that the reading targets and returns the folded head words of its meaning.
// There is no answer when the capability is unknown or has no outputs, when the reading has no
// target or one that is no output's symbol, or when the meaning yields no head word.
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

// Looks up two signatures, one of the full input list and one of the required inputs, and joins
// the keys found under them.
std::vector<std::string> keys_with_input_signature(const CapabilityIndex& index, const std::vector<InputDecl>& inputs) {
    auto all = input_signature(inputs, false);
    // The extra pair marks a signature of the full input list, so that it cannot be mistaken for a
    // signature of required inputs in the same map. The index must have been built with the same
    // mark.
    all.emplace_back("*", "all");
    const InputSignature required = input_signature(inputs, true);
    std::vector<std::string> keys;
    for (const InputSignature* sig : {static_cast<const InputSignature*>(&all), &required}) {
        auto it = index.capabilities_by_signature.find(*sig);
        if (it == index.capabilities_by_signature.end()) continue;
        // A capability can be listed under both signatures; its key is kept once, at its first
        // place, so matches on the full list come first.
        for (const auto& k : it->second)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
    return keys;
}

// The inputs are compared from the side of `best`: `top` must be among the capabilities that share
// its signature. Then both must ask for the same quantity, meaning the same folded words in the
// same order. If the words of either cannot be found, the answer is false, so two unknown
// quantities do not count as equal.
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

// Takes the first n entries as they stand, so `ranked` must already be sorted with the best first,
// and its positions must be valid indexes into the entries. A shorter ranking gives fewer keys.
std::vector<std::string> closest_keys(const CapabilityIndex& index, const std::vector<ScoredEntry>& ranked,
                                      std::size_t n) {
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < ranked.size() && k < n; ++k) keys.push_back(index.entries[ranked[k].position].key);
    return keys;
}

JsonValue choose_reading(const CapabilityIndex& index, const Engine& engine, const std::vector<Reading>& readings,
                         const std::vector<ScoredEntry>& ranked, const std::vector<std::string>& notes) {
    (void)readings;
    (void)notes;
    JsonValue r = short_reply("OUT_OF_SCOPE", "No capability of this model reads this question. Search the "
                                              "capabilities, or use a documented example.");
    r.add("alternatives", JsonValue::array(alternative_entries(engine, closest_keys(index, ranked, 4))));
    return r;
}

}  // namespace quorin
