// The figures card and the enlarged window in whole frames drawn without a renderer: the regions
// they register, tiles or tabs, and the pictures they ask the figure thread for.
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/app_ops.hpp"
#include "app/fake_shell.hpp"
#include "automation/launch_options.hpp"
#include "window/frame.hpp"

namespace kalvor::window {
namespace {

struct FiguresFrames : ::testing::Test {
    ImGuiContext* context = nullptr;
    test::FakeShell shell;
    std::unique_ptr<app::App> app;
    int threads = 0;

    FiguresFrames() {
        app::set_job_thread_starter([this](std::function<void()>) {
            ++threads;
            return true;
        });
        context = ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetIO().DeltaTime = 1.0f / 60;
    }
    ~FiguresFrames() override {
        ImGui::DestroyContext(context);
        app::set_job_thread_starter({});
    }

    // A capability page whose computation brought `count` figures, each with a picture drawn
    // 1040 pixels wide in the dark theme.
    app::CapabilityPage& open_with_figures(float width, float height, std::size_t count, bool pictures = true) {
        shell.screen = {0, 0, width, height};
        LaunchOptions options;
        options.theme = "dark";
        app = create_app(shell, options, app::RendererId::Gl);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        app::open_capability(*app, shell, "bayesian_statistics", "beta_credible_interval", false);
        app::ComputedMessage m;
        m.generation = app->compute_generation;
        m.dark = true;
        m.result.solved = true;
        m.result.outcome = "SOLVED";
        auto picture = std::make_shared<app::FigurePicture>();
        picture->width = 1040;
        picture->height = 680;
        picture->svg_width = 520;
        picture->svg_height = 340;
        picture->rgba.assign(1040u * 680u * 4u, 255);
        for (std::size_t i = 0; i < count; ++i) {
            app::DrawnFigure f;
            f.title = "Figure number " + std::to_string(i + 1) + " with a title longer than thirty-four characters";
            f.svg = "<svg/>";
            if (pictures) f.picture = picture;
            m.figures.push_back(f);
        }
        app::apply_job_message(*app, shell, std::move(m));
        threads = 0;
        return *app::capability_page(app->page);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ImGui::GetIO().DisplaySize = ImVec2(shell.screen.width(), shell.screen.height());
            ImGui::NewFrame();
            frame_update(*app, shell);
            ImGui::Render();
        }
    }
    bool has(std::string_view id) const { return app->screen.region(id) != nullptr; }
};

TEST_F(FiguresFrames, AWideCardShowsATileForEveryFigure) {
    app::CapabilityPage& page = open_with_figures(2400, 1400, 3);
    frames(3);
    ASSERT_EQ(app->screen.layout, "wide");
    for (const char* id : {"figures", "figure:1", "figure:2", "figure:3"}) EXPECT_TRUE(has(id)) << id;
    EXPECT_FALSE(has("figure_tab:1"));
    EXPECT_FALSE(app->screen.figures_one_at_a_time);
    // Each tile asks once for its picture at its own width; the compute job's 1040 pixels differ.
    EXPECT_EQ(threads, 3);
    for (const app::FigureEntry& f : page.figures) {
        ASSERT_TRUE(f.small.redraw);
        EXPECT_EQ(f.small.redraw->first % 48, 0u);
        EXPECT_TRUE(f.small.redraw->second);
        EXPECT_FALSE(f.large.redraw);
    }
}

TEST_F(FiguresFrames, ANarrowCardShowsTabsAndOnlyTheSelectedFigure) {
    app::CapabilityPage& page = open_with_figures(1320, 860, 3);
    page.selected_figure = 7;  // beyond the last: the last is shown
    frames(3);
    EXPECT_TRUE(app->screen.figures_one_at_a_time);
    for (const char* id : {"figure_tab:1", "figure_tab:2", "figure_tab:3", "figure:3"}) EXPECT_TRUE(has(id)) << id;
    EXPECT_FALSE(has("figure:1"));
    EXPECT_EQ(threads, 1);
    EXPECT_TRUE(page.figures[2].small.redraw);
}

TEST_F(FiguresFrames, TheEnlargedWindowAsksForItsLargePicture) {
    app::CapabilityPage& page = open_with_figures(1320, 860, 3);
    app->enlarged_figure = 2;
    frames(2);
    for (const char* id : {"enlarged", "enlarged_figure", "close_button", "next_button", "previous_button"})
        EXPECT_TRUE(has(id)) << id;
    ASSERT_TRUE(page.figures[2].large.redraw);
    // 520 x 340 in 1320 x 860 is shown about 915 points wide: 960 pixels at one pixel a point.
    EXPECT_EQ(page.figures[2].large.redraw->first, 960u);
    // Until the large picture comes the small one stands in.
    const app::Rect* r = app->screen.region("enlarged_figure");
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->width(), 914.6, 1);
}

TEST_F(FiguresFrames, AThemeChangeRedrawsTheEnlargedPictureAndKeepsTheOldOneMeanwhile) {
    app::CapabilityPage& page = open_with_figures(1320, 860, 2);
    // The page lets go of its first pictures once their textures hold them: the reply brings its own.
    auto picture = std::make_shared<app::FigurePicture>();
    picture->width = 1920;
    picture->height = 1256;
    picture->svg_width = 520;
    picture->svg_height = 340;
    picture->rgba.assign(1920u * 1256u * 4u, 255);
    app->enlarged_figure = 0;
    frames(2);
    app::FigureDrawnMessage reply;
    reply.generation = app->compute_generation;
    reply.enlarged = true;
    reply.width = 960;
    reply.dark = true;
    reply.picture = picture;
    app::apply_job_message(*app, shell, reply);
    const app::TextureId dark_picture = page.figures[0].large.texture;
    ASSERT_NE(dark_picture, 0u);
    threads = 0;
    app->dark = false;
    frames(1);
    ASSERT_TRUE(page.figures[0].large.redraw);
    EXPECT_EQ(*page.figures[0].large.redraw, std::make_pair(960u, false));
    EXPECT_EQ(page.figures[0].large.texture, dark_picture);
    EXPECT_TRUE(has("enlarged_figure"));
}

TEST_F(FiguresFrames, AFigureWithoutAPictureSaysSo) {
    app::CapabilityPage& page = open_with_figures(2400, 1400, 2, false);
    EXPECT_FLOAT_EQ(page.figures[0].width, 520);
    EXPECT_FLOAT_EQ(page.figures[0].height, 340);
    frames(2);
    EXPECT_TRUE(has("figure:1"));  // its tile still works
    app->enlarged_figure = 0;
    frames(2);
    EXPECT_TRUE(has("enlarged"));
    EXPECT_FALSE(has("enlarged_figure"));
}

TEST_F(FiguresFrames, OneFigureHasNoNextOrPrevious) {
    open_with_figures(1320, 860, 1);
    app->enlarged_figure = 0;
    frames(2);
    EXPECT_TRUE(has("close_button"));
    EXPECT_FALSE(has("next_button"));
    EXPECT_FALSE(has("previous_button"));
}

}  // namespace
}  // namespace kalvor::window
