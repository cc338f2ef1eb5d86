// The model's figures function: the figures a capability draws of its own, before the
// engine's generic figures. The registration stores `capability_figures` in the Engine as its
// FiguresFn; the engine's figures entry calls it once per figures request with the request's
// SolveContext, whose nested solves (solve_again_with, solve_other, sweep_output, ...) all
// count against the one limit of 400 for the request.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/solve_context.hpp"
#include "figures/kit.hpp"

namespace bayes {

// The figures of the capability named by context.key, matched by exact id. Never fails:
// whatever a figure lacks removes that figure; an unknown id gives an empty list.
std::vector<quorin::Figure> capability_figures(quorin::SolveContext& context);
// The ids of the capabilities that draw figures of their own, in a fixed order: new ones come
// last, so that a fuzz seed that picks one by position keeps its capability.
std::span<const std::string_view> own_figure_keys();

}  // namespace bayes
