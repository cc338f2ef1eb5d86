// The engine's one door to the figures of an answer: a figures request (the solve request,
// optionally with the budget keys "budget", "ms" and "clock") in, the JSON array of figures
// out. The answer that the JSON solve of the same request text just left in this thread's
// solved-answer slot is reused; the model's figures function (Engine::figures) and the
// generic builders do the drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.hpp"
#include "core/input.hpp"
#include "figures/budget.hpp"
#include "figures/kit.hpp"

namespace quorin {

// Only the first inputs of a figures request are drawn from; the rest are dropped silently.
inline constexpr std::size_t kFigureRequestMaxInputs = 64;

// A figures request as read. A member of the wrong JSON type counts as absent.
struct FigureRequest {
    std::string key;
    std::vector<InputEntry> inputs;  // at most kFigureRequestMaxInputs
    std::optional<std::string> target;
    std::optional<std::uint64_t> budget;  // written as plain decimal digits only
    std::optional<double> ms;             // finite and > 0 only
    bool clock = true;
    // The solved-answer slot's key of this request: its "key", "inputs" and "target" only, so
    // that the budget keys do not hide the solve's answer.
    std::string cache_key;
};

// None for a text that is not one JSON object (or is too large to be a request).
std::optional<FigureRequest> read_figure_request(std::string_view text);

// The figure list as compact JSON: one object per figure with the members slug, kind, title,
// svg and caption in that order; "[]" when there is none.
std::string figures_list_json(const std::vector<Figure>& figures);

// The figures of a request as JSON. Every text gets an array: "[]" for a text that is not a
// JSON object, an unknown capability or a request that does not solve. A broken invariant
// inside a builder is not caught: it reaches the caller's job.
std::string figures_json(const Engine& engine, std::string_view request_text, const FigureWork& work = {});

}  // namespace quorin
