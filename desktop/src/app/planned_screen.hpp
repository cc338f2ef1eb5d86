// The sentence interpreter's picture of the window, and the two operations on it that need the
// application core: opening a capability as a fresh page would, and working out the titles of
// the figures the planned capability would show.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor {

struct PlannedInput {
    std::string symbol;
    std::string meaning;
    std::string value;
    std::string unit;  // "" for a row without a unit
    std::string type;
    std::vector<std::string> choices;
    bool has_unit = false;

    friend bool operator==(const PlannedInput&, const PlannedInput&) = default;
};

struct PlannedValue {
    std::string symbol;
    std::string meaning;
    std::string value;
    std::string unit;
};

struct SearchChoice {
    std::string name;
    std::string path;  // "<model>/<capability>"
};

struct PlannedScreen {
    std::string view;  // "home", "model" or "capability"
    bool dark = true;
    std::optional<std::string> model_id;
    std::optional<std::string> capability_path;
    std::string capability_name;
    bool find = false;  // the page offers a choice of the quantity to solve for (a formula)
    std::vector<PlannedInput> inputs;
    std::string answer_state;
    std::vector<PlannedValue> answer_values;
    std::string answer_message;
    std::vector<std::string> figure_titles;
    bool figures_one_at_a_time = false;
    std::optional<std::size_t> current_figure;
    std::optional<std::size_t> enlarged_figure;
    bool about_open = false;
    std::string search_text;
    std::vector<SearchChoice> search_results;
    std::vector<std::string> other_readings;
    std::vector<std::string> closest;
    bool banner = false;  // a question's reading or not-read notice is on screen
    std::optional<std::string> explanation_text;
    std::vector<std::string> regions;
    std::string version;
    std::vector<std::string> path_names;
    bool tabs = false;
    bool figures_stale = false;
    bool screen_changed = false;
    std::optional<std::string> last_input_set;
};

// The screen as a freshly opened page of the capability shows it: the worked example's inputs
// (without the row solved for), no answer, no figure titles (marked stale), nothing enlarged,
// no banner. A capability the built-in model does not have leaves a page without inputs.
void plan_open_capability(PlannedScreen& screen, std::string_view model_id, std::string_view capability);

// When the figure titles are stale: computes the planned capability with the planned values and,
// when solved, replaces the titles with those of its figures. Clears the stale mark either way.
void refresh_figure_titles(PlannedScreen& screen);

}  // namespace kalvor
