/*
 * Checks what opening a capability does to the state of a screen, and how figure titles marked
 * stale are settled afterwards. A screen full of leftovers goes in, plan_open_capability changes
 * it in place, and the checks separate what must be cleared from what must survive. Opening only
 * marks the figures stale; refresh_figure_titles acts on that mark later and drops it even when
 * the titles stay as they were.
 */
#include "app/planned_screen.hpp"

#include <gtest/gtest.h>

namespace kalvor {
namespace {

// The fields that opening must clear get non-empty values here, so a forgotten reset fails a check
// instead of passing on a default. The search text and the version are set for the opposite
// reason: they must come through unchanged.
PlannedScreen busy_screen() {
    PlannedScreen s;
    s.view = "home";
    s.capability_name = "old";
    s.inputs = {{"x", "m", "1", "", "number", {}, false}};
    s.answer_state = "solved";
    s.answer_values = {{"p", "m", "1", ""}};
    s.figure_titles = {"old figure"};
    s.enlarged_figure = 2;
    s.banner = true;
    s.other_readings = {"r"};
    s.closest = {"c"};
    s.explanation_text = "text";
    s.search_text = "kept";
    s.version = "1.5.0";
    s.find = true;
    return s;
}

TEST(PlannedScreen, OpenBuiltInCapability) {
    PlannedScreen s = busy_screen();
    plan_open_capability(s, "bayesian_statistics", "decision_criteria_under_uncertainty");
    EXPECT_EQ(s.view, "capability");
    EXPECT_EQ(s.model_id, "bayesian_statistics");
    EXPECT_EQ(s.capability_path, "bayesian_statistics/decision_criteria_under_uncertainty");
    EXPECT_EQ(s.capability_name, "Decision under uncertainty: maximin, maximax, Laplace, minimax regret, Hurwicz");
    // Stops the test on a wrong count, because the checks below index the second row. The leftover
    // row "x" must be gone, not joined by the new ones.
    ASSERT_EQ(s.inputs.size(), 3u);
    EXPECT_EQ(s.inputs[1].symbol, "criterion");
    EXPECT_EQ(s.inputs[1].value, "maximin");
    EXPECT_EQ(s.inputs[1].type, "choice");
    EXPECT_EQ(s.inputs[1].choices.size(), 5u);
    for (const PlannedInput& in : s.inputs) {
        EXPECT_FALSE(in.has_unit);  // unitless rows, although their unit field holds "1"
        EXPECT_EQ(in.unit, "");
    }
    EXPECT_FALSE(s.find);
    EXPECT_TRUE(s.answer_state.empty());
    EXPECT_TRUE(s.answer_values.empty());
    EXPECT_TRUE(s.figure_titles.empty());
    EXPECT_TRUE(s.figures_stale);
    EXPECT_FALSE(s.enlarged_figure);
    EXPECT_FALSE(s.banner);
    EXPECT_TRUE(s.other_readings.empty());
    EXPECT_TRUE(s.closest.empty());
    EXPECT_FALSE(s.explanation_text);
    EXPECT_TRUE(s.screen_changed);
    EXPECT_EQ(s.search_text, "kept");
    EXPECT_EQ(s.version, "1.5.0");
}

TEST(PlannedScreen, OpenElsewhere) {
    // The first pair has a known key under another model, the second an unknown key under the
    // known model. Both still open, with the leftover name and inputs emptied.
    for (auto [model, capability] :
         {std::pair{"other_model", "rule_of_succession"}, std::pair{"bayesian_statistics", "no_such_capability"}}) {
        PlannedScreen s = busy_screen();
        plan_open_capability(s, model, capability);
        EXPECT_EQ(s.view, "capability");
        EXPECT_EQ(s.capability_path, std::string(model) + "/" + capability);
        EXPECT_TRUE(s.inputs.empty());
        EXPECT_EQ(s.capability_name, "");
        EXPECT_TRUE(s.figures_stale);
    }
}

TEST(PlannedScreen, RefreshWithoutWork) {
    PlannedScreen s;
    s.figure_titles = {"kept"};
    s.capability_path = "bayesian_statistics/rule_of_succession";
    refresh_figure_titles(s);  // not stale: nothing happens
    EXPECT_EQ(s.figure_titles, (std::vector<std::string>{"kept"}));

    // Each path fails at a different step: no slash to split at, another model, an unknown key.
    for (const char* path : {"no slash", "other/rule_of_succession", "bayesian_statistics/no_such"}) {
        s.capability_path = path;
        s.figures_stale = true;
        refresh_figure_titles(s);
        EXPECT_FALSE(s.figures_stale) << path;
        EXPECT_EQ(s.figure_titles, (std::vector<std::string>{"kept"})) << path;
    }
    s.capability_path.reset();
    s.figures_stale = true;
    refresh_figure_titles(s);
    EXPECT_FALSE(s.figures_stale);

    // Planned values that do not solve leave the titles as they were.
    plan_open_capability(s, "bayesian_statistics", "rule_of_succession");
    // Set after opening, because opening empties the titles. Opening also leaves the stale mark
    // on, so the refresh below has work to do.
    s.figure_titles = {"kept"};
    s.inputs[0].value = "99";
    s.inputs.push_back({"unknown", "", "5", "kg", "number", {}, true});
    refresh_figure_titles(s);
    EXPECT_FALSE(s.figures_stale);
    EXPECT_EQ(s.figure_titles, (std::vector<std::string>{"kept"}));
}

}  // namespace
}  // namespace kalvor
