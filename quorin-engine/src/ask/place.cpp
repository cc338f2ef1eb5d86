// Value placement: the frame that runs the stages, the assembly of the reading and the rules by
// which a stated number meets an input's quantity kind.
#include "ask/place.hpp"
#include "ask/value_doubts.hpp"
#include "base/textspan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/engine.hpp"

namespace quorin {

Reading place_values(const CapabilityIndex& index, const Engine& engine, const Capability& capability,
                     const std::vector<Token>& tokens, const QuestionShape& shape) {
    // A capability of another Engine than the index's has its words worked out here.
    std::optional<CapabilityWords> own;
    const CapabilityWords* words = capability_words(index, capability);
    if (!words) words = &own.emplace(capability_words_of(engine, capability));
    PlacementState state{index, engine, capability, tokens, shape, *words, std::vector<bool>(tokens.size(), false),
                         {},    {}};
    state.reading.key = capability.key;
    // A piece of a larger written quantity is never placed alone; a count of a total only as a count,
    // which the number stage alone places.
    for (const auto& whole : shape.wholes) {
        if (whole.parameters) continue;  // the list stage reads these
        for (std::size_t k = whole.from; k < whole.to; ++k) state.used_tokens[k] = true;
        if (whole.counts) continue;
        state.reading.doubts.push_back(whole.doubt);
        ++state.reading.unread;
    }
    place_symbol_values(state);
    place_lists(state);
    for (const auto& whole : shape.wholes)
        if (whole.counts)
            for (std::size_t k = whole.from; k < whole.to; ++k)
                if (tokens[k].kind == TokenKind::Number) state.used_tokens[k] = false;
    place_numbers(state);
    place_choices(state);
    assemble_reading(state);
    check_target(state);
    check_other_capability_words(state);
    check_neighbour_capabilities(state);
    check_asked_quantity(state);
    return std::move(state.reading);
}

ValueContext value_context(const PlacementState& state) {
    return {state.tokens, state.shape, state.capability, state.words};
}

WordSet filled_symbols(const PlacedValues& placed) {
    WordSet filled;
    for (const auto& [symbol, value] : placed) filled.insert(symbol);
    return filled;
}

float rare_word_threshold(const CapabilityIndex& index) {
    return std::log(static_cast<float>(index.entries.size()) / 15.0f + 1.0f);
}

void assemble_reading(PlacementState& state) {
    const WordSet& question_words = state.shape.folded;
    const float threshold = rare_word_threshold(state.index);

    for (const auto& input : state.capability.inputs) {
        auto it = state.placed_values.find(input.symbol);
        if (it != state.placed_values.end()) {
            state.reading.inputs.push_back(InputEntry{input.symbol, it->second});
        } else if (input.required) {
            state.reading.needs.push_back(input.symbol);
        } else if (input.type != "choice") {
            // An optional input left at its default while the question speaks of it.
            for (const auto& w : text_words(input.meaning)) {
                if (is_dataset_word(w) || !question_words.contains(w)) continue;
                auto weight = state.index.word_weights.find(w);
                if (weight == state.index.word_weights.end() || weight->second < threshold) continue;
                state.reading.doubts.push_back("the question mentions '" + w + "' of the optional input " +
                                               input.symbol + ", which is not read");
                break;
            }
        }
    }
}

std::optional<std::int64_t> exact_whole_number(std::string_view raw) {
    std::size_t i = 0;
    bool negative = false;
    if (i < raw.size() && (raw[i] == '+' || raw[i] == '-')) negative = raw[i++] == '-';
    std::string digits;
    std::int64_t fraction_digits = 0;
    while (i < raw.size() && is_ascii_digit(raw[i])) digits += raw[i++];
    if (i < raw.size() && raw[i] == '.') {
        ++i;
        for (; i < raw.size() && is_ascii_digit(raw[i]); ++i, ++fraction_digits) digits += raw[i];
    }
    if (digits.empty()) return std::nullopt;
    std::int64_t exponent = 0;
    if (i < raw.size() && (raw[i] == 'e' || raw[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < raw.size() && (raw[i] == '+' || raw[i] == '-')) exponent_negative = raw[i++] == '-';
        if (i >= raw.size() || !is_ascii_digit(raw[i])) return std::nullopt;
        // Any exponent past a million decides the same way as a million.
        for (; i < raw.size() && is_ascii_digit(raw[i]); ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (raw[i] - '0'), 1'000'000);
        if (exponent_negative) exponent = -exponent;
    }
    if (i != raw.size()) return std::nullopt;

    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    digits.erase(0, first);
    const std::int64_t shift = exponent - fraction_digits;
    if (shift < 0) {
        const std::size_t drop = static_cast<std::size_t>(-shift);
        if (drop >= digits.size()) return std::nullopt;  // a nonzero value below 1
        if (digits.find_first_not_of('0', digits.size() - drop) != std::string::npos) return std::nullopt;
        digits.resize(digits.size() - drop);
    } else {
        if (static_cast<std::int64_t>(digits.size()) + shift > 19) return std::nullopt;
        digits.append(static_cast<std::size_t>(shift), '0');
    }
    unsigned __int128 magnitude = 0;
    for (char c : digits) magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    const unsigned __int128 limit = static_cast<unsigned __int128>(INT64_MAX) + (negative ? 1 : 0);
    if (magnitude > limit) return std::nullopt;
    if (negative) return static_cast<std::int64_t>(-static_cast<__int128>(magnitude));
    return static_cast<std::int64_t>(magnitude);
}

bool takes_a_percentage(const InputDecl& input) {
    if (input.type == "integer") return false;
    if (names_a_share(input.meaning)) return true;
    // Not a transform of another quantity ("target half-width"): a percentage of what it is of; nor a
    // ratio of two ("Bayes factor", "odds"), which is no share.
    for (const auto& h : phrase_of_text(input.meaning).head)
        for (const auto& piece : split_folded_words(h, '-'))
            if (meaning_kind_of(piece) == MeaningKind::Transform || is(Lex::NoShare, piece)) return false;
    return true;
}

const Dimension* dimensioned_kind(const Engine& engine, std::string_view kind) {
    const QuantityKind* k = find_kind(engine, kind);
    return k == nullptr || is_dimensionless(k->dim) ? nullptr : &k->dim;
}

bool unit_fits(const UnitReading& unit, const Dimension& kind) { return same_dimensions(unit.scale.exponents, kind); }

bool number_is_pure(const std::optional<UnitReading>& unit) { return !unit || is_dimensionless(unit->scale.exponents); }

}  // namespace quorin
