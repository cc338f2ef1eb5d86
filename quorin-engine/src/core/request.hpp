// The JSON face of solve: a request text in, an answer text out, and the per-thread slot that
// keeps the last solved answer for the figures entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.hpp"
#include "core/engine.hpp"
#include "core/solve.hpp"

namespace quorin {

// A request longer than this, or holding more values (numbers, texts, lists, objects), is
// refused before it is read. Every real request fits many times over; the limits bound the
// memory and the time that reading one can take.
inline constexpr std::size_t kRequestMaxBytes = std::size_t{16} << 20;
inline constexpr std::size_t kRequestMaxValues = 1'000'000;

// Parses, reads the inputs, solves, remembers a solved answer and writes the answer JSON.
// Every text gets an answer; nothing is thrown: a failure inside, even of memory, is the
// internal-error answer.
std::string solve_json(const Engine& engine, std::string_view request_text);

// An upper bound of the number of JSON values in a text, counted without reading it.
std::size_t request_values_bound(std::string_view text);

// The compact JSON text of [key, inputs, target] of a parsed request (null for an absent member).
std::string make_request_cache_key(const JsonValue& request);

std::string write_answer_json(const Answer& answer);
void write_assumptions_field(std::string& out, const std::vector<std::string>& assumptions, bool first);

// The answer stored by the last JSON solve on this thread when it was SOLVED and its key text
// is byte-equal to `key`, with the work units that solve spent.
std::optional<std::pair<Answer, std::uint64_t>> cached_solved_answer(std::string_view key);

}  // namespace quorin
