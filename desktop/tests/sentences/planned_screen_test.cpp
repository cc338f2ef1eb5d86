/*
 * Checks the planned screen, a picture of the window that is built from the program's JSON report
 * and then changed by planned actions. Later parts of a sentence can so be judged against the
 * screen that earlier parts would leave. Search results and pages come from the services passed
 * in, here a fake model with two hits and one page. Figure titles follow in two steps: an action
 * marks them stale, and refresh_figure_titles brings them up to date.
 */
#include "sentences/planned_screen.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace kalvor {
namespace {

using testing::report_of;

PlannedScreen built(std::string_view json) { return build_planned_screen(report_of(json)); }

TEST(SentencePlannedScreen, BuildsFromTheReport) {
    const PlannedScreen s = built(testing::kCapabilityReport);
    EXPECT_EQ(s.view, "capability");
    EXPECT_TRUE(s.dark);
    EXPECT_EQ(s.model_id, "bayesian_statistics");
    EXPECT_EQ(s.capability_path, "bayesian_statistics/beta_credible_interval");
    EXPECT_EQ(s.capability_name, "Equal-tailed credible interval of a beta distribution");
    EXPECT_TRUE(s.tabs);
    ASSERT_EQ(s.inputs.size(), 4u);
    EXPECT_EQ(s.inputs[3], (PlannedInput{"R1", "load resistance", "120", "ohm", "number", {}, true}));
    EXPECT_EQ(s.inputs[0].unit, "");
    EXPECT_FALSE(s.inputs[0].has_unit);
    EXPECT_EQ(s.answer_state, "solved");
    ASSERT_EQ(s.answer_values.size(), 1u);
    EXPECT_EQ(s.answer_values[0].symbol, "lower");
    EXPECT_EQ(s.answer_values[0].value, "0.05");
    EXPECT_EQ(s.figure_titles, std::vector<std::string>{"Equal-tailed credible interval of a Beta density"});
    // Figures are counted from 1, so the only title in the list is figure 1 and not 0.
    EXPECT_EQ(s.current_figure, 1u);
    EXPECT_EQ(s.regions, (std::vector<std::string>{"inputs", "answer", "figures"}));
    EXPECT_EQ(s.version, "2.1.0");
    EXPECT_FALSE(s.banner || s.about_open || s.find || s.figures_stale || s.screen_changed);
}

// A missing or wrongly typed member gives an empty field instead of a failure. The theme is dark
// unless the report says exactly "light", in lower case.
TEST(SentencePlannedScreen, OddReportsGiveEmptyFields) {
    EXPECT_TRUE(built("{}").dark);
    EXPECT_TRUE(built(R"({"window": {"theme": "Light"}})").dark);
    EXPECT_FALSE(built(R"({"window": {"theme": "light"}})").dark);
    EXPECT_FALSE(built(R"({"explanation": {"text": ""}})").explanation_text);
    EXPECT_EQ(built(R"({"explanation": {"text": "Because."}})").explanation_text, "Because.");
    // A position must be written as a whole number, not negative, and must fit its type. 2.0, -1,
    // the text "2" and a number beyond 64 bits all give no position, where a plain 2 is taken.
    EXPECT_FALSE(built(R"({"figures": {"current": 2.0}})").current_figure);
    EXPECT_FALSE(built(R"({"figures": {"current": -1}})").current_figure);
    EXPECT_FALSE(built(R"({"figures": {"current": "2"}})").current_figure);
    EXPECT_FALSE(built(R"({"enlarged": {"index": 99999999999999999999999}})").enlarged_figure);
    EXPECT_EQ(built(R"({"figures": {"current": 2}})").current_figure, 2u);
    EXPECT_TRUE(built(R"({"rects": [{"figures": 1}]})").regions.empty());
    // An empty id is still an id, while a number is none. The version is more lenient: a value
    // that is not text is kept as its JSON form.
    EXPECT_EQ(built(R"({"model": {"id": ""}})").model_id, "");
    EXPECT_FALSE(built(R"({"model": {"id": 7}})").model_id);
    EXPECT_EQ(built(R"({"view": 3, "app": {"version": [1, "a"]}})").version, "[1,\"a\"]");
    // An empty unit falls back on unit_default, and has_unit is false only for the field where
    // both are empty. Choices become text, 2 as "2" and null as "". The bare 5 still makes an
    // input, with empty fields, so positions match those in the report.
    const PlannedScreen units = built(R"({"inputs": {"fields": [
        {"symbol": "m", "unit": "", "unit_default": "kg", "choices": []},
        {"symbol": "n", "unit": "", "unit_default": "", "choices": ["a", 2, null]}, 5]}})");
    ASSERT_EQ(units.inputs.size(), 3u);
    EXPECT_EQ(units.inputs[0].unit, "kg");
    EXPECT_TRUE(units.inputs[0].has_unit);
    EXPECT_FALSE(units.inputs[1].has_unit);
    EXPECT_EQ(units.inputs[1].choices, (std::vector<std::string>{"a", "2", ""}));
    EXPECT_EQ(units.inputs[2].symbol, "");
    // An object under "not_read" is enough for a banner, even an empty one; null under "reading"
    // is not.
    EXPECT_TRUE(built(R"({"not_read": {}})").banner);
    EXPECT_FALSE(built(R"({"reading": null, "about": []})").banner);
    EXPECT_EQ(build_planned_screen(JsonValue::string("not an object")).view, "");
}

// The model is static so that it outlives this call, and services made from it cannot be left
// referring to a destroyed object.
SentenceServices pages_and_search() {
    static const testing::FakeModel model = [] {
        testing::FakeModel m;
        m.hits["hdi"] = {testing::hit("beta_hdi", "Beta HDI hdi", 1.0f), testing::hit("gamma_hdi", "Gamma HDI", 0.5f)};
        m.pages["beta_hdi"] = {"Beta HDI", {{"alpha", "Beta alpha", "2", "", "number", {}, false}}, true};
        return m;
    }();
    SentenceServices s = model.services();
    // Copied before the member is replaced. The new function captures the copy; calling
    // s.search_model through a reference would make it call itself without end.
    const auto search = s.search_model;
    s.search_model = [search](std::string_view query, std::size_t limit) {
        EXPECT_EQ(limit, kPlannedSearchLimit);
        return search(query, limit);
    };
    // Writes the first input's value into the title, so a test can see from the title which value
    // the refresh saw. It does nothing unless the titles are stale.
    s.refresh_figure_titles = [](PlannedScreen& screen) {
        if (!screen.figures_stale) return;
        screen.figures_stale = false;
        if (!screen.inputs.empty()) screen.figure_titles = {"HDI at alpha " + screen.inputs[0].value};
    };
    return s;
}

// The actions run in order on one screen, so each step starts from what the steps before it left.
TEST(SentencePlannedScreen, ApplyingActions) {
    const SentenceServices services = pages_and_search();
    PlannedScreen s = built(testing::kCapabilityReport);

    // A new input value makes the shown answer and figures out of date: the answer is emptied at
    // once, the figures are only marked.
    apply_planned_action(s, Action::Set{"mu", "5", std::nullopt}, services);
    EXPECT_TRUE(s.answer_values.empty());
    EXPECT_EQ(s.answer_state, "");
    EXPECT_TRUE(s.figures_stale);
    EXPECT_EQ(s.last_input_set, "mu");
    // The number and the unit are stored as said, without conversion: 120 ohm becomes 4.7 kohm.
    // Setting inputs does not count as a change of screen.
    apply_planned_action(s, Action::Set{"R1", "4.7", "kohm"}, services);
    EXPECT_EQ(s.inputs[3].value, "4.7");
    EXPECT_EQ(s.inputs[3].unit, "kohm");
    EXPECT_FALSE(s.screen_changed);

    apply_planned_action(s, Action::Search{"hdi"}, services);
    EXPECT_EQ(s.search_text, "hdi");
    ASSERT_EQ(s.search_results.size(), 2u);
    EXPECT_EQ(s.search_results[0].name, "Beta HDI hdi");
    EXPECT_EQ(s.search_results[0].path, "bayesian_statistics/beta_hdi");
    EXPECT_EQ(s.search_results[1].path, "bayesian_statistics/gamma_hdi");
    // Out of range: nothing opens, but the search is gone all the same.
    PlannedScreen out_of_range = s;
    // Done on a copy, because choosing clears the results that the valid choice below still needs.
    apply_planned_action(out_of_range, Action::Choose{3}, services);
    EXPECT_EQ(out_of_range.view, "capability");
    EXPECT_EQ(out_of_range.capability_path, "bayesian_statistics/beta_credible_interval");
    EXPECT_TRUE(out_of_range.search_results.empty());
    EXPECT_EQ(out_of_range.search_text, "");

    // Results are counted from 1. The chosen page replaces the old one, so its single input takes
    // the place of the four and the old figure titles are dropped.
    apply_planned_action(s, Action::Choose{1}, services);
    EXPECT_EQ(s.capability_path, "bayesian_statistics/beta_hdi");
    EXPECT_EQ(s.capability_name, "Beta HDI");
    EXPECT_TRUE(s.find);
    EXPECT_EQ(s.inputs.size(), 1u);
    EXPECT_TRUE(s.figure_titles.empty());
    EXPECT_TRUE(s.screen_changed);
    EXPECT_TRUE(s.search_results.empty());

    apply_planned_action(s, Action::Set{"alpha", "3", std::nullopt}, services);
    refresh_figure_titles(s, services);
    EXPECT_EQ(s.figure_titles, std::vector<std::string>{"HDI at alpha 3"});
    EXPECT_FALSE(s.figures_stale);
    // Reset brings back the 2 that the page came with. The titles still speak of alpha 3, so they
    // have to be marked stale again.
    apply_planned_action(s, Action::Reset{}, services);
    EXPECT_EQ(s.inputs[0].value, "2");
    EXPECT_TRUE(s.figures_stale);

    // A capability the model does not have opens a page without inputs.
    apply_planned_action(s, Action::Open{"bayesian_statistics", "gamma_hdi"}, services);
    EXPECT_TRUE(s.inputs.empty());
    EXPECT_EQ(s.capability_name, "");

    apply_planned_action(s, Action::Enlarge{Pick::number(2)}, services);
    EXPECT_EQ(s.enlarged_figure, 2u);
    // A pick by title that finds no figure must leave the earlier pick of 2 in place.
    apply_planned_action(s, Action::Enlarge{Pick::title("density")}, services);
    EXPECT_EQ(s.enlarged_figure, 2u);
    apply_planned_action(s, Action::About{}, services);
    // One Close is enough for both the enlarged figure and the about window.
    apply_planned_action(s, Action::Close{}, services);
    EXPECT_FALSE(s.enlarged_figure);
    EXPECT_FALSE(s.about_open);

    // Opening a model without a capability clears the capability path. The version describes the
    // app and not the page, so it survives this and going home.
    apply_planned_action(s, Action::Open{"bayesian_statistics", std::nullopt}, services);
    EXPECT_EQ(s.view, "model");
    EXPECT_EQ(s.model_id, "bayesian_statistics");
    EXPECT_FALSE(s.capability_path);
    EXPECT_EQ(s.version, "2.1.0");
    apply_planned_action(s, Action::Home{}, services);
    EXPECT_EQ(s.view, "home");
    EXPECT_FALSE(s.model_id);
    EXPECT_EQ(s.version, "2.1.0");
    EXPECT_TRUE(s.screen_changed);
    // With no capability open there is nothing to reset, and the view must not change.
    apply_planned_action(s, Action::Reset{}, services);
    EXPECT_EQ(s.view, "home");
}

TEST(SentencePlannedScreen, ThemeAndBanner) {
    // Empty services are enough here: theme and banner changes work on the screen alone.
    const SentenceServices none;
    PlannedScreen s = built(R"({"window": {"theme": "light"}, "reading": {}})");
    apply_planned_action(s, Action::Theme{ThemeMode::Dark}, none);
    apply_planned_action(s, Action::Theme{ThemeMode::Toggle}, none);
    EXPECT_FALSE(s.dark);
    apply_planned_action(s, Action::Theme{ThemeMode::Toggle}, none);
    EXPECT_TRUE(s.dark);
    EXPECT_TRUE(s.banner);
    apply_planned_action(s, Action::CloseReading{}, none);
    EXPECT_FALSE(s.banner);
    // A planned search without a search service finds nothing.
    apply_planned_action(s, Action::Search{"x"}, none);
    EXPECT_TRUE(s.search_results.empty());
    EXPECT_FALSE(s.screen_changed);
}

// A hit is kept only if its page has all the named inputs, compared without case. No names keep
// both hits; "alpha" drops gamma_hdi, which has no page; adding "beta" drops beta_hdi too, since
// its only input is alpha.
TEST(SentencePlannedScreen, HitsWithInputs) {
    const SentenceServices services = pages_and_search();
    const std::vector<SearchHit> hits = services.search_model("hdi", kPlannedSearchLimit);
    EXPECT_EQ(hits_with_inputs(hits, {}, services).size(), 2u);
    const std::vector<SearchHit> alpha = hits_with_inputs(hits, {"ALPHA"}, services);
    ASSERT_EQ(alpha.size(), 1u);
    EXPECT_EQ(alpha[0].key, "beta_hdi");
    EXPECT_TRUE(hits_with_inputs(hits, {"alpha", "beta"}, services).empty());
}

}  // namespace
}  // namespace kalvor
