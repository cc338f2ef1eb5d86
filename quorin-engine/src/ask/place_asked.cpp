// Whether the capability gives the quantity the question asks for: the asked output, its
// qualifiers, the asked phrase against the target and the inputs, and the asked words against
// the capability's own words.
#include <string>
#include <string_view>
#include <vector>

#include "ask/doubts.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "base/utf8.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

// The words a capability answers to for its asked quantity: name, topic, keywords and the target.
WordSet capability_words(const Capability& capability, const std::optional<std::string>& target) {
    WordSet cw;
    add_text_words(cw, capability.name);
    add_text_words(cw, capability.topic);
    for (const auto& k : capability.keywords) add_text_words(cw, k);
    if (const OutputDecl* out = target ? find_output(capability, *target) : nullptr) cw.merge(output_word_set(*out));
    return cw;
}

// The doubt about the first head word the capability does not answer to, if any.
std::optional<std::string> head_word_doubt(const std::vector<std::string>& head, const WordSet& cw) {
    for (const auto& h : head) {
        const std::string w = fold_word(h);
        if (passed_over(w)) continue;
        if (utf8_char_count(w) < 3) return "the asked quantity is written as the symbol '" + w + "'";
        bool fine = cw.contains(w);
        if (!fine && h.find('-') != std::string::npos) {
            fine = true;
            for (auto piece : split_on(h, '-')) {
                const std::string f = fold_word(piece);
                if (utf8_char_count(f) >= 3 && !passed_over(f) && !cw.contains(f)) {
                    fine = false;
                    break;
                }
            }
        }
        if (!fine) return "the asked '" + w + "' is not a word of this capability";
    }
    return std::nullopt;
}

std::optional<std::string> of_word_doubt(const std::vector<std::string>& of_words, const WordSet& ns) {
    for (const auto& o : of_words)
        for (const auto& piece : split_folded_words(o, '-')) {
            if (passed_over(piece)) continue;
            if (!ns.contains(piece))
                return "the question asks about a result of '" + piece + "', which this capability does not name";
        }
    return std::nullopt;
}

}  // namespace

void check_target(PlacementState& state) {
    auto& reading = state.reading;
    reading.target = asked_output(state.capability, state.tokens, &state.shape);
    // Named by the first part of its symbol only: left unnamed, so the answer leads with the
    // primary result, and no doubt is said.
    if (reading.target && named_by_first_part(state.capability, state.shape, *reading.target)) {
        reading.target.reset();
        return;
    }
    if (!reading.target) {
        reading.doubts.emplace_back("the question does not name a result this capability gives");
        return;
    }
    if (const OutputDecl* out = find_output(state.capability, *reading.target))
        if (auto missing = unsaid_qualifier(*out, state.shape.folded))
            reading.doubts.push_back("the result is the '" + *missing + "' one, which the question does not say");
}

void check_asked_quantity(PlacementState& state) {
    const Capability& capability = state.capability;
    auto& reading = state.reading;
    const QuantityPhrase& phrase = state.shape.asked;
    if (phrase.head.empty()) reading.doubts.emplace_back("the question does not say which quantity it asks for");

    if (reading.target) {
        WordSet aw;
        for (const auto& h : phrase.head) add_content_word(aw, h);
        for (const auto& o : phrase.of_words) add_content_word(aw, o);
        WordSet tw;
        for (const auto& out : capability.outputs)
            if (out.symbol == *reading.target) {
                add_text_words(tw, out.meaning);
                tw.insert(fold_word(to_lower(out.symbol)));
            }
        const std::size_t n = shared_word_count(aw, tw);
        reading.score_adjustment = static_cast<float>(n);
        if (*reading.target == capability.primary) reading.score_adjustment += 1.5f;
        for (const auto& input : capability.inputs)
            if (shared_word_count(aw, input_word_set(input)) > n) {
                reading.doubts.push_back("the asked quantity is the input " + input.symbol);
                break;
            }
    }

    if (!phrase.head.empty())
        if (auto doubt = head_word_doubt(phrase.head, capability_words(capability, reading.target)))
            reading.doubts.push_back(std::move(*doubt));
    if (!phrase.of_words.empty())
        if (auto doubt = of_word_doubt(phrase.of_words, capability_vocabulary(capability)))
            reading.doubts.push_back(std::move(*doubt));
    check_asked_result({state.tokens, state.shape, state.capability, state.words}, state.reading);
}

}  // namespace quorin
