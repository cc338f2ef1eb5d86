// Choosing among the readings of a question.
#include "ask/choose.hpp"
#include "core/solve.hpp"

#include <algorithm>

#include "ask/output.hpp"
#include "core/engine.hpp"

namespace quorin {

// Decides which reading of a question is answered, or whether the user is asked to choose.
// choose_reading expects the order made here, since it takes the first reading as the strongest
// and the first complete one as the best. It then looks for complete readings that rival the best,
// and for a stronger incomplete one above it. Either can turn the reply into an ambiguous one
// without an answer.
void sort_readings(std::vector<Reading>& readings) {
    std::stable_sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.key < b.key;
    });
}

// Gives nothing when the key is not among the procedures, no target is set, the output is not
// found or its meaning has no head words. Callers take that as unknown, not as a match.
std::optional<std::vector<std::string>> asked_quantity_words(const std::vector<Capability>& procedures,
                                                             const Reading& reading) {
    const Capability* c = find_capability(procedures, reading.key);
    const OutputDecl* out = c && reading.target ? find_output(*c, *reading.target) : nullptr;
    if (!out) return std::nullopt;
    std::vector<std::string> words;
    for (const auto& h : phrase_of_text(out->meaning).head) words.push_back(fold_word(h));
    if (words.empty()) return std::nullopt;
    return words;
}

std::vector<std::string> keys_with_input_signature(const CapabilityIndex& index, const std::vector<InputDecl>& inputs) {
    const InputSignature all = input_signature(inputs, false);
    const InputSignature required = input_signature(inputs, true);
    std::vector<std::string> keys;
    // A key found under both signatures is listed once, at its first place.
    for (const InputSignature* sig : {&all, &required}) {
        auto it = index.capabilities_by_signature.find(*sig);
        if (it == index.capabilities_by_signature.end()) continue;
        for (const auto& k : it->second)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
    return keys;
}

namespace {

// Two readings whose quantity is unknown are not the same: both must have words, in the same
// order.
bool same_quantity_words(const std::vector<Capability>& procedures, const Reading& a, const Reading& b) {
    const auto aw = asked_quantity_words(procedures, a);
    if (!aw) return false;
    const auto bw = asked_quantity_words(procedures, b);
    return bw && *aw == *bw;
}

// Tells whether the top reading differs from the best only in ways the question may not settle:
// its capability takes inputs of the same shapes and it asks for the same quantity.
bool same_inputs_and_quantity(const CapabilityIndex& index, const Engine& engine, const Reading& top,
                              const Reading& best) {
    const Capability* c = find_capability(engine.procedures, best.key);
    if (!c) return false;
    const auto keys = keys_with_input_signature(index, c->inputs);
    return std::find(keys.begin(), keys.end(), top.key) != keys.end() &&
           same_quantity_words(engine.procedures, top, best);
}

std::vector<std::string> closest_keys(const CapabilityIndex& index, const std::vector<ScoredEntry>& ranked,
                                      std::size_t n) {
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < ranked.size() && k < n; ++k) keys.push_back(index.entries[ranked[k].position].key);
    return keys;
}

// A complete reading after the best that rivals it: near its score, or within half of it while
// asking for the same quantity.
bool rivals_best(const std::vector<Capability>& procedures, const Reading& c, const Reading& b) {
    // With a best score of 10, a complete reading at 9 is a rival outright (10.8). One at 6 misses
    // that test (7.2) but passes the second (12), so it is a rival only with the same target or
    // quantity words. One at 4 is never a rival.
    if (!c.complete()) return false;
    if (c.score * 1.2f >= b.score) return true;
    return c.score * 2.0f >= b.score &&
           ((c.target && b.target && *c.target == *b.target) || same_quantity_words(procedures, c, b));
}

// The reply of `shown` turned into a question back to the user: no answer is shown.
void mark_ambiguous(JsonValue& reply, std::string message) {
    // The reply was built as a normal one, so its outcome and message are overwritten and any
    // answer is removed.
    reply.set("outcome", JsonValue::string(std::string(outcome::kAmbiguous)));
    std::erase_if(reply.members(), [](const JsonMember& m) { return m.first == "answer"; });
    reply.set("message", JsonValue::string(std::move(message)));
}

}  // namespace

JsonValue choose_reading(const CapabilityIndex& index, const Engine& engine, const std::vector<Reading>& readings,
                         const std::vector<ScoredEntry>& ranked, const std::vector<std::string>& notes) {
    // The notes say why formula reading gave nothing, so they go into the message, and the four
    // best word matches are offered instead.
    if (readings.empty()) {
        const std::string why = notes.empty() ? std::string() : " (" + join_texts(notes, "; ") + ")";
        JsonValue r = short_reply(outcome::kOutOfScope, "No capability of this model reads this question" + why +
                                                            ". Search the capabilities, or use a documented example.");
        r.add("alternatives", JsonValue::array(alternative_entries(engine, closest_keys(index, ranked, 4))));
        return r;
    }

    const Reading& top = readings.front();
    auto best_it = std::find_if(readings.begin(), readings.end(), [](const Reading& r) { return r.complete(); });
    // Nothing is complete, so the strongest reading is shown with what it lacks, beside up to four
    // readings of other capabilities.
    if (best_it == readings.end()) {
        std::vector<std::string> keys;
        for (std::size_t k = 1; k < readings.size() && keys.size() < 4; ++k)
            if (readings[k].key != top.key) keys.push_back(readings[k].key);
        return reading_reply(engine, top, "reader", alternative_entries(engine, keys));
    }
    const std::size_t best_pos = static_cast<std::size_t>(best_it - readings.begin());
    const Reading& best = *best_it;

    std::vector<std::string> rivals;
    // The search starts after the best because every reading before it is incomplete and could not
    // be a rival.
    for (std::size_t k = best_pos + 1; k < readings.size(); ++k)
        if (rivals_best(engine.procedures, readings[k], best)) rivals.push_back(readings[k].key);

    if (rivals.empty()) {
        // Keys are compared, not positions: an incomplete reading of the same capability ranked
        // higher is no reason to ask.
        if (top.key == best.key) return reading_reply(engine, best, "reader", {});
        // With the best complete reading at 4, an incomplete top at 6 or more makes the reply a
        // question. A top at 5 does so only if it shares the inputs and the quantity; otherwise
        // the complete reading is answered.
        const float stronger = best.score * 1.5f;
        if (top.score >= stronger || same_inputs_and_quantity(index, engine, top, best)) {
            JsonValue r = reading_reply(engine, top, "reader", alternative_entries(engine, {best.key}));
            mark_ambiguous(r, "This could be " + capability_name_kind(engine, top.key).first + " or " +
                                  capability_name_kind(engine, best.key).first + ": choose one.");
            return r;
        }
        return reading_reply(engine, best, "reader", {});
    }

    // The message names the best reading together with its rivals, while the alternatives hold
    // only the rivals, since the reply itself is built from the best.
    std::vector<std::string> group{best.key};
    group.insert(group.end(), rivals.begin(), rivals.end());
    JsonValue r = reading_reply(engine, best, "reader", alternative_entries(engine, rivals));
    mark_ambiguous(r,
                   "This question can be read by several capabilities (" + join_texts(group, ", ") + "): choose one.");
    return r;
}

}  // namespace quorin
