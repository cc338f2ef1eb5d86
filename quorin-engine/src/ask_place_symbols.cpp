// Values written with their input's symbol.
#include "ask_place.hpp"

namespace quorin {

void place_symbol_values(PlacementState&) {}

}  // namespace quorin
