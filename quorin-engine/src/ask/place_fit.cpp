// Whether the question fits this capability rather than another: a word the question uses that
// belongs to other capabilities only, and capabilities with the same inputs that nothing in the
// question tells apart from this one.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ask/choose.hpp"
#include "ask/doubts.hpp"
#include "ask/index.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "base/utf8.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

// Words that name an arithmetic operation: asked of a capability that never says them, they
// point to another one however common they are in the model.
constexpr std::array<std::string_view, 30> OPERATION_WORDS = {
    "divided", "divide",     "ratio",    "times",       "plus",       "minus",    "multiplied", "multiply",
    "product", "squared",    "square",   "root",        "twice",      "double",   "triple",     "half",
    "adding",  "add",        "subtract", "subtracting", "difference", "quotient", "reciprocal", "inverse",
    "percent", "percentage", "fraction", "proportion",  "total",      "combined"};

// Neighbours compared at most, so that a crowded input shape costs a bounded amount.
constexpr std::size_t kMaxNeighbours = 64;

bool is_operation_word(std::string_view w) {
    return std::find(OPERATION_WORDS.begin(), OPERATION_WORDS.end(), w) != OPERATION_WORDS.end();
}

// Two or more characters, each an upper-case letter or a digit 0-9 (EVPI, KL, R2).
bool is_acronym(const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    const std::u32string chars = utf8_decode(t.raw);
    if (chars.size() < 2) return false;
    return std::all_of(chars.begin(), chars.end(),
                       [](char32_t c) { return (c >= '0' && c <= '9') || is_upper_letter(c); });
}

bool has_letter(std::string_view raw) {
    const std::u32string chars = utf8_decode(raw);
    return std::any_of(chars.begin(), chars.end(), [](char32_t c) { return is_letter(c); });
}

std::optional<std::size_t> entry_position(const CapabilityIndex& index, std::string_view key) {
    for (std::size_t i = 0; i < index.entries.size(); ++i)
        if (index.entries[i].key == key) return i;
    return std::nullopt;
}

// The first word that other capabilities use and this one does not: an acronym anywhere, or in
// the asked clause an operator sign, an operation word or a rare word.
std::optional<std::string> other_capability_word(const PlacementState& state, std::size_t pos) {
    const auto& entries = state.index.entries;
    const auto& weights = state.index.word_weights;
    const auto& tokens = state.tokens;
    const auto lacks = [&](std::string_view w) { return !any_word_set_contains(entries, pos, w); };

    for (const auto& t : tokens) {
        if (!is_acronym(t) || !has_letter(t.raw)) continue;
        std::string w = fold_word(t.text);
        if (weights.contains(w) && lacks(w)) return w;
    }

    const float t = rare_word_threshold(state.index);
    for (std::size_t i = state.shape.verb; i < state.shape.verb_end && i < tokens.size(); ++i) {
        const Token& tok = tokens[i];
        if (tok.kind == TokenKind::Symbol) {
            if (tok.raw == "/" || tok.raw == "+" || tok.raw == "*" || tok.raw == "|") return tok.raw;
            continue;
        }
        if (tok.kind != TokenKind::Word) continue;
        const bool acronym = is_acronym(tok);
        for (auto piece : split_on(tok.text, '-')) {
            std::string w = fold_word(without_apostrophes(piece));
            if (is_stop_word(w) || utf8_char_count(w) < 2) continue;
            if (acronym || is_operation_word(w)) {
                if (lacks(w)) return w;
                continue;
            }
            auto it = weights.find(w);
            if (it != weights.end() && it->second >= t && lacks(w)) return w;
        }
    }
    return std::nullopt;
}

}  // namespace

void check_other_capability_words(PlacementState& state) {
    const auto pos = entry_position(state.index, state.capability.key);
    if (!pos) return;
    auto word = other_capability_word(state, *pos);
    if (!word) word = choice_of_another(state.index, {state.tokens, state.shape, state.capability, state.words}, *pos);
    if (word)
        state.reading.doubts.push_back("the question asks about '" + *word +
                                       "', which this capability does not mention");
}

namespace {

// The words said outside the names of stated values: what the question asks of, not what it calls its values
// ("The counts are [10, 5, 3]. Dirichlet-multinomial posterior ..."), plain and hyphenated.
std::pair<WordSet, WordSet> asked_words_of(const PlacementState& state) {
    std::vector<bool> naming(state.tokens.size(), false);
    for (const auto& v : state.shape.values) {
        for (std::size_t k = v.name.first; k < v.name.second; ++k) naming[k] = true;
        for (std::size_t k : v.naming) naming[k] = true;
    }
    WordSet asked_plain, asked_hyphenated;
    for (std::size_t k = 0; k < state.tokens.size(); ++k) {
        const Token& t = state.tokens[k];
        if (t.kind != TokenKind::Word || naming[k]) continue;
        std::string w = without_apostrophes(t.text);
        if (t.text.find('-') == std::string::npos) {
            asked_plain.insert(fold_word(w));
        } else {
            for (auto piece : split_on(w, '-')) asked_plain.insert(fold_word(piece));
            asked_hyphenated.insert(std::move(w));
        }
    }
    return {std::move(asked_plain), std::move(asked_hyphenated)};
}

// Its form is not filled for a question asked of another capability.
void empty_the_form(Reading& r, const Capability& capability) {
    r.unread += r.inputs.size();
    r.inputs.clear();
    r.needs.clear();
    for (const auto& input : capability.inputs)
        if (input.required) r.needs.push_back(input.symbol);
}

}  // namespace

void check_neighbour_capabilities(PlacementState& state) {
    const auto keys = keys_with_input_signature(state.index, state.capability.inputs);
    if (keys.size() < 2) return;

    // A: every plain piece; B: whole words that are not hyphenated; C: hyphenated words whole.
    const WordSet& said_pieces = state.shape.folded;
    WordSet said_plain;
    WordSet said_hyphenated;
    for (const auto& t : state.tokens) {
        if (t.kind != TokenKind::Word) continue;
        std::string w = without_apostrophes(t.text);
        if (t.text.find('-') == std::string::npos)
            said_plain.insert(fold_word(w));
        else
            said_hyphenated.insert(std::move(w));
    }
    const auto is_said = [&](const ContentWord& d) {
        if (d.whole) return said_plain.contains(d.word) || said_hyphenated.contains(*d.whole);
        return said_pieces.contains(d.word);
    };

    // The same, said outside the words that name a stated value.
    const auto [asked_plain, asked_hyphenated] = asked_words_of(state);
    const auto is_asked = [&](const ContentWord& d) {
        return asked_plain.contains(d.word) || (d.whole && asked_hyphenated.contains(*d.whole));
    };
    const CapabilityWords* own_words = capability_words(state.index, state.capability);
    const std::vector<ContentWord> own = own_words ? own_words->name : content_words_of_text(state.capability.name);
    WordSet ours;
    for (const auto& d : own) ours.insert(d.word);
    std::optional<std::string> asked_of_another;
    std::size_t compared = 0;
    for (const auto& key : keys) {
        if (key == state.capability.key) continue;
        if (compared++ == kMaxNeighbours) break;
        const Capability* neighbour = find_capability(state.engine.procedures, key);
        if (!neighbour) continue;
        const CapabilityWords* neighbour_words = capability_words(state.index, *neighbour);
        const std::vector<ContentWord> their_name =
            neighbour_words ? neighbour_words->name : content_words_of_text(neighbour->name);
        WordSet theirs;
        for (const auto& c : their_name) theirs.insert(c.word);
        std::vector<ContentWord> telling;
        for (const auto& d : own)
            if (!theirs.contains(d.word)) telling.push_back(d);
        if (telling.empty()) continue;
        std::sort(telling.begin(), telling.end());
        if (std::none_of(telling.begin(), telling.end(), is_said)) {
            state.reading.doubts.push_back(
                "the question does not say '" +
                to_lower(as_written(tokenize_text(state.capability.name), telling.front().word)) +
                "', which tells this capability from " + neighbour->name);
            return;
        }
        // Asked of the neighbour by a word of its own, while this one's words name only values that the
        // neighbour takes too ("The counts are [...]. Dirichlet-multinomial posterior ...").
        if (asked_of_another) continue;
        WordSet computed;
        if (!neighbour_words)
            for (const auto& input : neighbour->inputs) {
                add_text_words(computed, input.meaning);
                extend_split_folded(computed, to_lower(input.symbol), '_');
            }
        const WordSet& their_inputs = neighbour_words ? neighbour_words->input_words : computed;
        if (std::any_of(telling.begin(), telling.end(), [&](const ContentWord& d) {
                return is_asked(d) || (is_said(d) && !their_inputs.contains(d.word));
            }))
            continue;
        std::vector<ContentWord> theirs_telling;
        for (const auto& c : their_name)
            if (!ours.contains(c.word) && is_asked(c)) theirs_telling.push_back(c);
        if (theirs_telling.empty()) continue;
        std::sort(theirs_telling.begin(), theirs_telling.end());
        asked_of_another = "the question says '" + to_lower(as_written(state.tokens, theirs_telling.front().word)) +
                           "', which tells " + neighbour->name + " from this capability";
    }
    if (!asked_of_another) return;
    state.reading.doubts.push_back(std::move(*asked_of_another));
    empty_the_form(state.reading, state.capability);
}

}  // namespace quorin
