// Lists stated in a question.
#include "ask_place.hpp"

namespace quorin {

void place_lists(PlacementState&) {}

}  // namespace quorin
