// The interpreter's picture of the window: built from the screen state report, then changed by
// every action it plans, so that a later clause sees the screen the earlier ones will leave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <span>

#include "app/planned_screen.hpp"
#include "app/search.hpp"
#include "automation/action.hpp"
#include "base/json.hpp"
#include "sentences/words.hpp"

namespace kalvor {

// What the interpreter asks of the program around it: the capability search, the page of a
// capability as it opens, and the figures it would show. `builtin_sentence_services` reaches the
// built-in model; tests install their own.
struct SentenceServices {
    // At most `limit` hits, best score first.
    std::function<std::vector<SearchHit>(std::string_view query, std::size_t limit)> search_model;
    // Makes the planned screen the capability's page as it opens (the worked example's inputs).
    std::function<void(PlannedScreen&, std::string_view model, std::string_view capability)> open_capability;
    // When the figure titles are stale, brings them up to date from the planned inputs.
    std::function<void(PlannedScreen&)> refresh_figure_titles;
    // The hits whose capability has an input named by every symbol, in order.
    std::function<std::vector<SearchHit>(std::span<const SearchHit>, std::span<const std::string>)> hits_with_inputs;
    // The declared outputs of a capability (symbol, meaning, unit; no value), in declaration order.
    std::function<std::vector<PlannedValue>(std::string_view model, std::string_view capability)> capability_outputs;
};

SentenceServices builtin_sentence_services();

// The number of search hits a planned search puts on the planned screen.
inline constexpr std::size_t kPlannedSearchLimit = 60;

PlannedScreen build_planned_screen(const JsonValue& report);
void apply_planned_action(PlannedScreen& screen, const Action& action, const SentenceServices& services);

// Through the services; without them the page opens empty and nothing is searched.
void plan_open_capability(PlannedScreen& screen, std::string_view model, std::string_view capability,
                          const SentenceServices& services);
void refresh_figure_titles(PlannedScreen& screen, const SentenceServices& services);
std::vector<SearchHit> hits_with_inputs(const std::vector<SearchHit>& hits, const std::vector<std::string>& symbols,
                                        const SentenceServices& services);

}  // namespace kalvor
