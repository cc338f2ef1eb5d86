// Value placement: the frame that runs the stages, the assembly of the reading and the rules by
// which a stated number meets an input's quantity kind.
#include "ask_place.hpp"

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
    for (const auto& input : state.capability.inputs) {
        auto it = state.placed_values.find(input.symbol);
        if (it != state.placed_values.end()) {
            state.reading.inputs.push_back(InputEntry{input.symbol, it->second});
        } else if (input.required) {
            state.reading.needs.push_back(input.symbol);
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
