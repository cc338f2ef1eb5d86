// The runner's idle test waits for pictures still to come: a redraw on its way, and the enlarged
// figure's picture before its window has asked for it.
#include <gtest/gtest.h>

#include "app/app_ops.hpp"
#include "app/fake_shell.hpp"
#include "app/figure_pictures.hpp"
#include "automation/run.hpp"

namespace kalvor {
namespace {

struct Idle : ::testing::Test {
    test::FakeShell shell;
    app::App app;
    app::CapabilityPage* page = nullptr;
    void SetUp() override {
        app::set_job_thread_starter([](std::function<void()>) { return true; });
        app::open_capability(app, shell, "bayesian_statistics", "beta_credible_interval", false);
        page = app::capability_page(app.page);
        ASSERT_NE(page, nullptr);
        page->figures.resize(2);
    }
    void TearDown() override { app::set_job_thread_starter({}); }
};

TEST_F(Idle, PicturesStillToComeKeepTheWindowBusy) {
    EXPECT_TRUE(window_idle(app));
    page->figures[1].small.redraw = std::make_pair(480u, true);
    EXPECT_FALSE(window_idle(app));
    page->figures[1].small.redraw.reset();
    // Wished but neither shown nor failed: the request is still to be made.
    page->figures[1].small.wanted = std::make_pair(480u, true);
    EXPECT_FALSE(window_idle(app));
    page->figures[1].small.failed = std::make_pair(480u, true);
    EXPECT_TRUE(window_idle(app));
}

// A picture wished another width and then hidden (another tab) is not waited for: wishes last one frame.
TEST_F(Idle, APictureNoLongerShownIsNotWaitedFor) {
    page->figures[0].small.wanted = std::make_pair(528u, false);
    EXPECT_FALSE(window_idle(app));
    app::forget_picture_wishes(*page);
    EXPECT_TRUE(window_idle(app));
}

TEST_F(Idle, TheEnlargedFigureIsBusyUntilItsWindowHasAskedForItsPicture) {
    app.dark = true;
    app.enlarged_figure = 0;
    app::PictureSlot& large = page->figures[0].large;
    EXPECT_FALSE(window_idle(app));
    large.wanted = std::make_pair(960u, true);
    large.texture = 5;
    large.drawn_width = 960;
    large.drawn_dark = true;
    EXPECT_TRUE(window_idle(app));
    app.dark = false;  // the theme changed; the window has not asked in the new one yet
    EXPECT_FALSE(window_idle(app));
}

}  // namespace
}  // namespace kalvor
