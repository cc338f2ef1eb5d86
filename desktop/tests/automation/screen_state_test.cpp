// The screen state of the home page with the built-in catalog, and the number forms the report
// uses. Counts come from the catalog file read by hand: 12 topics, 78 capabilities.
#include "automation/screen_state.hpp"

#include <gtest/gtest.h>

#include "app/fake_shell.hpp"
#include "app/page.hpp"

namespace kalvor {
namespace {

using quorin::JsonValue;

// The member names are compared as an ordered list, and the nested objects as written JSON text.
// Adding, renaming or moving a member of the report therefore fails here even when its values are
// right.
TEST(ScreenState, HomePage) {
    app::App app;
    test::FakeShell shell;
    // Regions are given as corners, while the report gives position and size: {1, 2, 3, 4} comes
    // out as [1, 2, 3-1, 4-2] = [1.0,2.0,2.0,2.0]. A region that starts at the origin reads the
    // same in both forms, so the second one is the real check.
    app.previous_screen.regions["ask_box"] = {0, 0, 100, 20};
    app.previous_screen.regions["about_button"] = {1, 2, 3, 4};
    JsonValue s = screen_state(app, shell);
    std::vector<std::string> keys;
    for (const auto& m : s.members()) keys.push_back(m.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"app", "window", "view", "model", "path", "search", "navigation", "ask",
                                              "not_read", "model_page", "about", "idle", "rects"}));
    EXPECT_EQ(quorin::json_write(*s.find("app")),
              R"({"title":"KALVOR Bayesian Statistics","version":"1.5.0","models":1})");
    EXPECT_EQ(s.find("view")->text(), "model");
    EXPECT_EQ(
        quorin::json_write(*s.find("model")),
        R"({"id":"bayesian_statistics","name":"Bayesian Statistics","field":"Mathematics & Statistics","version":"1.5.0"})");
    const JsonValue& page = *s.find("model_page");
    EXPECT_EQ(page.find("topics")->items().size(), 12u);
    EXPECT_EQ(*page.find("capabilities")->as_count(), 78u);
    // The regions come out in name order, although ask_box was put in first.
    EXPECT_EQ(quorin::json_write(*s.find("rects")),
              R"({"about_button":[1.0,2.0,2.0,2.0],"ask_box":[0.0,0.0,100.0,20.0]})");
    EXPECT_EQ(
        quorin::json_write(*s.find("window")),
        R"({"width":1280.0,"height":800.0,"pixels_per_point":1.0,"theme":"dark","navigation":true,"renderer":"none"})");
    EXPECT_TRUE(s.find("idle")->as_bool());
    EXPECT_TRUE(s.find("search")->find("results")->items().empty());
}

// The limit is 900 wide and belongs to the shown side: 899.5 hides the navigation and 900 shows
// it.
TEST(ScreenState, NavigationFollowsTheWidthOnAuto) {
    app::App app;
    test::FakeShell shell;
    shell.screen = {0, 0, 899.5f, 600};
    EXPECT_FALSE(screen_state(app, shell).find("window")->find("navigation")->as_bool());
    shell.screen = {0, 0, 900, 600};
    EXPECT_TRUE(screen_state(app, shell).find("window")->find("navigation")->as_bool());
}

// A whole float keeps a ".0", and 0.1f is written as "0.1" rather than with the digits of its
// double value. JSON has no infinity or NaN, so those become null.
TEST(ScreenState, FloatForms) {
    EXPECT_EQ(float_json(1320).text(), "1320.0");
    EXPECT_EQ(float_json(1.5f).text(), "1.5");
    EXPECT_EQ(float_json(0.1f).text(), "0.1");
    EXPECT_TRUE(float_json(std::numeric_limits<float>::infinity()).is_null());
    EXPECT_TRUE(float_json(std::numeric_limits<float>::quiet_NaN()).is_null());
}

// The reading now in use is left out and the rest keep their order, the reading's own capability
// first. With "A" in use that leaves "R", then "B".
TEST(ScreenState, OtherReadings) {
    auto hit = [](std::string key) {
        app::SearchHit h;
        h.model_id = "bayesian_statistics";
        h.key = std::move(key);
        return h;
    };
    app::QuestionReading r;
    r.capability = hit("R");
    r.alternatives = {hit("A"), hit("B")};
    auto keys = [](const std::vector<app::SearchHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.key);
        return out;
    };
    EXPECT_EQ(keys(list_other_readings(r, "bayesian_statistics", "R")), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(keys(list_other_readings(r, "bayesian_statistics", "A")), (std::vector<std::string>{"R", "B"}));
}

}  // namespace
}  // namespace kalvor
