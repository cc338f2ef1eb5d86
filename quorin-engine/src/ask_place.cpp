// Value placement: the frame that runs the stages, the assembly of the reading and the rules by
// which a stated number meets an input's quantity kind.
#include "ask_place.hpp"

#include <cmath>

#include "engine.hpp"

namespace quorin {

Reading place_values(const CapabilityIndex& index, const Engine& engine, const Capability& capability,
                     const std::vector<Token>& tokens) {
    PlacementState state{index, engine, capability, tokens, std::vector<bool>(tokens.size(), false), {}, {}};
    state.reading.key = capability.key;
    place_symbol_values(state);
    place_lists(state);
    place_numbers(state);
    place_choices(state);
    assemble_reading(state);
    check_target(state);
    check_other_capability_words(state);
    check_neighbour_capabilities(state);
    check_asked_quantity(state);
    return std::move(state.reading);
}

void assemble_reading(PlacementState& state) {
    WordSet question_words;
    for (const auto& piece : word_pieces(state.tokens)) question_words.insert(fold_word(piece));
    // A word's weight is ln(N / df + 1), so this lets through the words of at most 15 capabilities.
    const float n = static_cast<float>(state.index.entries.size());
    const float threshold = std::log(n / 15.0f + 1.0f);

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

const Dimension* dimensioned_kind(const Engine& engine, std::string_view kind) {
    auto it = engine.kinds.find(std::string(kind));
    if (it == engine.kinds.end() || is_dimensionless(it->second.dim)) return nullptr;
    return &it->second.dim;
}

bool unit_fits(const UnitReading& unit, const Dimension& kind) { return same_dimensions(unit.scale.exponents, kind); }

bool number_is_pure(const std::optional<UnitReading>& unit) { return !unit || is_dimensionless(unit->scale.exponents); }

}  // namespace quorin
