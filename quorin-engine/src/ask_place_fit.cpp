// Whether the question fits this capability rather than another.
#include "ask_place.hpp"

namespace quorin {

void check_other_capability_words(PlacementState&) {}

void check_neighbour_capabilities(PlacementState&) {}

}  // namespace quorin
