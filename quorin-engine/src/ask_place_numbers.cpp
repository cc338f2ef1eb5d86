// Free numbers placed by the words around them, and choices by their names.
#include "ask_place.hpp"

namespace quorin {

void place_numbers(PlacementState&) {}

void place_choices(PlacementState&) {}

}  // namespace quorin
