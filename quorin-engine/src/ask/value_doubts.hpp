// Doubts about a stated value about to be given to an input: its one name, read in the question's shape,
// judged against the input's words. A doubt leaves the value unplaced; none places one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ask/input_words.hpp"
#include "ask/shape.hpp"

namespace quorin {

struct Capability;
struct InputDecl;

// What the doubts about a value read: the question, its shape and the capability's words.
struct ValueContext {
    const std::vector<Token>& tokens;
    const QuestionShape& shape;
    const Capability& capability;
    const CapabilityWords& words;
};

// A number or list at `position` (spanning `span` more tokens) about to be given to `input`: a word said with
// it that makes it another quantity than the input's (another kind, another quantity of the capability, a
// word nobody uses for a list), a symbol with another subscript, or, for a list named by nothing, a word of its
// clause left unread.
std::optional<std::string> said_with_doubt(const ValueContext& cx, std::size_t position, std::size_t span,
                                           const InputDecl& input);

// A list found as a run of numbers that stops short of the run the question says ("5.1, 4.9, 5.0 and 5.2,"):
// its numbers are placed together or not at all.
std::optional<std::string> part_of_a_run(const ValueContext& cx, std::size_t first, std::size_t last);

// The runs of numbers named after their last number ("4, 6 and 5 quorbles") of which some numbers and not all
// are among `placed`: the first position of each. They are placed whole or not at all.
std::vector<std::size_t> runs_read_in_part(const ValueContext& cx, const std::vector<std::size_t>& placed);
// What is said of such a run.
std::string run_read_in_part(const ValueContext& cx, std::size_t first);

}  // namespace quorin
