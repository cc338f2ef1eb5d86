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

#include "automation/action.hpp"
#include "base/json.hpp"
#include "sentences/words.hpp"

namespace kalvor {

struct PlannedInput {
    std::string symbol;
    std::string meaning;
    std::string value;
    std::string unit;  // the unit shown, else the default unit
    std::string type;  // "number", "integer", "choice", "boolean" ...
    std::vector<std::string> choices;
    bool has_unit = false;
    friend bool operator==(const PlannedInput&, const PlannedInput&) = default;
};

struct PlannedValue {
    std::string symbol;
    std::string meaning;
    std::string value;
    std::string unit;
    friend bool operator==(const PlannedValue&, const PlannedValue&) = default;
};

struct SearchChoice {
    std::string name;
    std::string path;  // model id "/" capability id
    friend bool operator==(const SearchChoice&, const SearchChoice&) = default;
};

struct PlannedScreen {
    std::string view;
    bool dark = true;
    std::optional<std::string> model_id;
    std::optional<std::string> capability_path;
    std::string capability_name;
    bool find = false;
    std::vector<PlannedInput> inputs;
    std::string answer_state;
    std::vector<PlannedValue> answer_values;
    std::string answer_message;
    std::vector<std::string> figure_titles;
    bool figures_one_at_a_time = false;
    std::optional<std::uint64_t> current_figure;
    std::optional<std::uint64_t> enlarged_figure;
    bool about_open = false;
    std::string search_text;
    std::vector<SearchChoice> search_results;
    std::vector<std::string> other_readings;
    std::vector<std::string> closest;
    bool banner = false;
    std::optional<std::string> explanation;
    std::vector<std::string> regions;
    std::string version;
    std::vector<std::string> path_names;
    bool tabs = false;
    bool figures_stale = false;
    bool screen_changed = false;
    std::optional<std::string> last_input_set;
};

// One capability search hit as the interpreter reads it.
struct SearchCandidate {
    std::string key;  // capability id
    std::string name;
    std::string topic;
    std::string model_display;
    std::string model_id;
    float score = 0;
};

// A capability's page as it opens: its name, its input rows with the worked example's values,
// and whether it offers a choice of the quantity to solve for.
struct CapabilityPage {
    std::string name;
    std::vector<PlannedInput> inputs;
    bool find = false;
};

// What the interpreter asks of the program around it. The window installs the built-in model's
// search, pages and figures; an empty hook finds nothing.
struct SentenceServices {
    // At most `limit` hits, best score first.
    std::function<std::vector<SearchCandidate>(std::string_view query, std::size_t limit)> search_model;
    // Nothing when the model has no such capability (only the built-in model has pages).
    std::function<std::optional<CapabilityPage>(std::string_view model, std::string_view capability)> capability_page;
    // The titles of the figures computed for the planned page with its planned inputs, or nothing
    // when the answer is not solved.
    std::function<std::optional<std::vector<std::string>>(const PlannedScreen&)> figure_titles;
};

// The number of search hits a planned search puts on the planned screen.
inline constexpr std::size_t kPlannedSearchLimit = 60;

PlannedScreen build_planned_screen(const JsonValue& report);
void apply_planned_action(PlannedScreen& screen, const Action& action, const SentenceServices& services);

// The page of that capability with the worked example, the answer and figures cleared.
void plan_open_capability(PlannedScreen& screen, std::string_view model, std::string_view capability,
                          const SentenceServices& services);
// When the figure titles are stale, brings them up to date from the planned inputs.
void refresh_figure_titles(PlannedScreen& screen, const SentenceServices& services);
// The hits whose capability has an input named by every symbol (ASCII case ignored), in order.
std::vector<SearchCandidate> hits_with_inputs(const std::vector<SearchCandidate>& hits,
                                              const std::vector<std::string>& symbols,
                                              const SentenceServices& services);

}  // namespace kalvor
