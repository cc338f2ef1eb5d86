// The engine's figure list of a solved request, asked on the thread that solved it so that the
// figures entry reuses the answer.
#pragma once

#include <string>
#include <string_view>

#include "core/engine.hpp"
#include "figures/budget.hpp"

namespace kalvor {

// The JSON text of the figure array for the request text; "[]" when the engine gives none.
std::string answer_figures_json(const quorin::Engine& engine, std::string_view request_text,
                                const quorin::FigureWork& work = {});

}  // namespace kalvor
