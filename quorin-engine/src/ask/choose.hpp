// Choosing among the readings of a question: their order, the rivals of the best complete
// reading, and the reply that the choice gives.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/ask.hpp"
#include "ask/search.hpp"

namespace quorin {

// Score descending, then key ascending by bytes; stable.
void sort_readings(std::vector<Reading>& readings);
// The folded head words of the meaning of the output the reading asks for.
std::optional<std::vector<std::string>> asked_quantity_words(const std::vector<Capability>& procedures,
                                                             const Reading& reading);
// The capabilities that take inputs of the same shapes: all inputs first, then the required ones.
std::vector<std::string> keys_with_input_signature(const CapabilityIndex& index, const std::vector<InputDecl>& inputs);
// The reply for the sorted readings of word reading; `notes` are those of the term rules.
JsonValue choose_reading(const CapabilityIndex& index, const Engine& engine, const std::vector<Reading>& readings,
                         const std::vector<ScoredEntry>& ranked, const std::vector<std::string>& notes);

}  // namespace quorin
