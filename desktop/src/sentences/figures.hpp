// Pointing at the figures of the open capability by position or by words of their titles.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sentences/planned_screen.hpp"
#include "sentences/words.hpp"

namespace kalvor {

// "the second", "3rd", "number 4", "#2"; "last" and "bottom" give the count (none when it is 0).
std::optional<std::uint64_t> read_ordinal(const std::vector<SentenceWord>& words, std::uint64_t count);

struct NoFigure {};
struct FigureMessage {
    std::string message;
};
// A position from 1, no particular figure, or a refusal. Brings stale figure titles up to date first.
using FigureReference = std::variant<std::uint64_t, NoFigure, FigureMessage>;
FigureReference resolve_figure(const std::vector<SentenceWord>& words, PlannedScreen& screen,
                               const SentenceServices& services);

}  // namespace kalvor
