// Whether the capability gives the quantity the question asks for.
#include "ask_place.hpp"

namespace quorin {

void check_target(PlacementState&) {}

void check_asked_quantity(PlacementState&) {}

}  // namespace quorin
