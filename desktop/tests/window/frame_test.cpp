// Whole frames drawn by the toolkit without a renderer: which regions a page registers, the layout
// it chooses, and the keys that act on the window.
#include "window/frame.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>

#include "app/app_ops.hpp"
#include "app/fake_shell.hpp"
#include "app/jobs.hpp"
#include "automation/executor.hpp"
#include "automation/launch_options.hpp"
#include "automation/screen_state.hpp"
#include "window/theme.hpp"

namespace kalvor::window {
namespace {

constexpr int kEscape = 41;  // the key numbers the shell's input layer uses
constexpr int kEnter = 40;
constexpr int kEnd = 77;

struct Frames : ::testing::Test {
    ImGuiContext* context = nullptr;
    test::FakeShell shell;
    std::unique_ptr<app::App> app;
    int jobs = 0;

    Frames() {
        app::set_job_thread_starter([this](std::function<void()>) {
            ++jobs;
            return true;
        });
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DeltaTime = 1.0f / 60;
        io.KeyMap[ImGuiKey_Escape] = kEscape;
        io.KeyMap[ImGuiKey_Enter] = kEnter;
        io.KeyMap[ImGuiKey_End] = kEnd;
    }
    ~Frames() override {
        ImGui::DestroyContext(context);
        app::set_job_thread_starter({});
    }

    void start(float width, float height, LaunchOptions options = {}) {
        shell.screen = {0, 0, width, height};
        app = create_app(shell, options, app::RendererId::Gl);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void frame() {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(shell.screen.width(), shell.screen.height());
        ImGui::NewFrame();
        frame_update(*app, shell);
        ImGui::Render();
    }

    // One frame with Ctrl+Enter held down.
    void press_ctrl_enter() {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = true;
        io.KeysDown[kEnter] = true;
        frame();
        io.KeysDown[kEnter] = false;
        io.KeyCtrl = false;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    bool has(std::string_view id) const { return app->screen.region(id) != nullptr; }
};

TEST_F(Frames, TheHomePageRegistersItsRegions) {
    start(1280, 800);
    frames(2);
    for (const char* id : {"top_bar", "navigation", "content", "ask_box", "ask_button", "search_box", "nav_button",
                           "home_button", "theme_button", "about_button", "model_header", "model"})
        EXPECT_TRUE(has(id)) << id;
    EXPECT_TRUE(app->screen.layout.empty());
    // Every region lies on the screen.
    for (const auto& [id, r] : app->screen.regions) {
        EXPECT_GE(r.left, 0) << id;
        EXPECT_LE(r.right, 1280) << id;
        EXPECT_FALSE(r.empty()) << id;
    }
    // The navigation list records its overview and topic rows.
    ASSERT_FALSE(app->screen.rows.empty());
    EXPECT_EQ(app->screen.rows.front().kind, app::NavRowKind::Overview);
}

// At 60 frames a second the slide takes five frames (1/12 s); the ask bar starts where the panel ends.
TEST_F(Frames, TheNavigationSlidesOut) {
    start(1280, 800);
    frames(2);
    ASSERT_TRUE(has("navigation"));
    const float shown = app->screen.region("ask_box")->left;
    app->navigation_shown = false;
    std::vector<float> lefts;
    for (int i = 0; i < 6; ++i) {
        frame();
        EXPECT_FALSE(has("navigation"));
        lefts.push_back(app->screen.region("ask_box")->left);
    }
    EXPECT_LT(lefts.front(), shown);
    EXPECT_GT(lefts.front(), lefts.back());
    EXPECT_TRUE(std::is_sorted(lefts.rbegin(), lefts.rend()));
    EXPECT_FLOAT_EQ(lefts[4], lefts[5]);  // settled after five frames
    app->navigation_shown = true;
    frame();
    EXPECT_FALSE(has("navigation"));  // an empty panel while it slides in
    frames(5);
    EXPECT_TRUE(has("navigation"));
    EXPECT_FLOAT_EQ(app->screen.region("ask_box")->left, shown);
}

// The person drags the panel's right edge; the width stays within 230 to 440 points and is kept.
TEST_F(Frames, TheNavigationPanelIsResizedByDraggingItsEdge) {
    start(1280, 800);
    frames(2);
    ASSERT_EQ(app->screen.region("navigation")->right, 280);
    const float y = 400;
    auto drag = [&](float from, float to) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(from, y);
        frames(2);
        io.MouseDown[0] = true;
        frame();
        io.MousePos = ImVec2(to, y);
        frames(2);
        io.MouseDown[0] = false;
        frames(2);
        return app->screen.region("navigation")->right;
    };
    EXPECT_EQ(drag(278, 358), 360);
    EXPECT_EQ(app->screen.region("content")->left, 360);  // the page gives way
    EXPECT_EQ(drag(358, 700), 440);
    EXPECT_EQ(drag(438, 20), 230);
    // A press elsewhere in the panel does not move its edge.
    EXPECT_EQ(drag(150, 400), 230);
    // A press in the frame the pointer reaches the edge grabs it too.
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(600, y);
    frames(2);
    io.MousePos = ImVec2(229, y);
    io.MouseDown[0] = true;
    frame();
    io.MousePos = ImVec2(309, y);
    frames(2);
    io.MouseDown[0] = false;
    frames(2);
    EXPECT_EQ(app->screen.region("navigation")->right, 310);
    // Hidden and shown again, it keeps its width.
    app->navigation_shown = false;
    frames(8);
    app->navigation_shown = true;
    frames(8);
    EXPECT_EQ(app->screen.region("navigation")->right, 310);
}

TEST_F(Frames, AnAutomationPlanCannotResizeTheNavigationPanel) {
    LaunchOptions options;
    options.plan.mode = StartPlan::Control{"."};
    start(1280, 800, options);
    frames(2);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(278, 400);
    frames(2);
    io.MouseDown[0] = true;
    frame();
    io.MousePos = ImVec2(378, 400);
    frames(2);
    io.MouseDown[0] = false;
    frames(2);
    EXPECT_EQ(app->screen.region("navigation")->right, 280);
}

// While automation drives the window nothing moves in time: the panel is gone or back at once.
TEST_F(Frames, TheNavigationDoesNotSlideUnderAutomation) {
    start(1280, 800);
    frames(2);
    reset_context_state();
    app->navigation_shown = false;
    frame();
    const float at_once = app->screen.region("ask_box")->left;
    frames(8);
    EXPECT_EQ(app->screen.region("ask_box")->left, at_once);
    app->navigation_shown = true;
    frame();
    EXPECT_TRUE(has("navigation"));
    restore_context_state();
}

TEST_F(Frames, TheNavigationHidesBelow900Points) {
    start(899, 800);
    frames(2);
    EXPECT_FALSE(has("navigation"));
    EXPECT_TRUE(has("content"));
}

TEST_F(Frames, ACapabilityPageChoosesItsLayoutByWidth) {
    LaunchOptions options;
    options.open = "bayesian_statistics/beta_credible_interval";
    start(1280, 800, options);
    EXPECT_EQ(jobs, 2);  // the search warm-up, and the computation "--open" starts at once
    frames(2);
    // 1280 - 280 (navigation) - 36 (margins) = 964 points: wide.
    EXPECT_EQ(app->screen.layout, "wide");
    for (const char* id :
         {"answer", "inputs", "explanation", "figures", "capability_name", "compute_button", "reset_button"})
        EXPECT_TRUE(has(id)) << id;

    shell.screen = {0, 0, 1100, 800};
    frames(2);
    EXPECT_EQ(app->screen.layout, "narrow");
    EXPECT_TRUE(has("tab:inputs"));
    EXPECT_TRUE(has("tab:explanation"));
    EXPECT_TRUE(has("inputs"));
    EXPECT_FALSE(has("explanation"));
}

TEST_F(Frames, EscapeClosesTheAboutWindow) {
    start(1280, 800);
    app->about_open = true;
    frames(2);
    EXPECT_TRUE(has("about"));
    ImGui::GetIO().KeysDown[kEscape] = true;
    frame();
    ImGui::GetIO().KeysDown[kEscape] = false;
    EXPECT_FALSE(app->about_open);
    frame();
    EXPECT_FALSE(has("about"));
}

TEST_F(Frames, CtrlEnterComputesOnACapabilityPage) {
    LaunchOptions options;
    options.open = "bayesian_statistics/rule_of_succession";
    start(1280, 800, options);
    frames(2);
    std::uint64_t before = app->compute_generation;
    press_ctrl_enter();
    EXPECT_EQ(app->compute_generation, before + 1);
    frame();
    EXPECT_EQ(app->compute_generation, before + 1);
}

TEST_F(Frames, AnswerAndDelayFollowTheJobs) {
    LaunchOptions options;
    options.open = "bayesian_statistics/rule_of_succession";
    start(1280, 800, options);
    app::ComputedMessage m;
    m.generation = app->compute_generation;
    m.result.outcome = "SOLVED";
    m.result.solved = true;
    m.result.rows = {{"p", "probability", "0.5", "0.5", ""}};
    app->jobs->send(m);
    frames(2);
    const app::CapabilityPage* page = app::capability_page(app->page);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->computing);
    EXPECT_TRUE(has("copy_button"));
}

TEST_F(Frames, ThemeAndAskOptions) {
    LaunchOptions options;
    options.theme = "Dark";  // not exactly "dark": the toolkit's default, which is dark here
    options.ask = "   ";
    start(1280, 800, options);
    EXPECT_TRUE(app->dark);
    EXPECT_TRUE(app->focus_ask);
    EXPECT_EQ(app->question_generation, 0u);
    options.theme = "light";
    options.plan.mode = StartPlan::Control{"out"};
    app = create_app(shell, options, app::RendererId::Vulkan);
    EXPECT_FALSE(app->dark);
    EXPECT_FALSE(app->focus_ask);
    EXPECT_TRUE(app->automation_plan);
    EXPECT_EQ(shell.context_resets, 1);
}

app::SearchHit hit(std::string key, std::string name) {
    return {"bayesian_statistics", "Bayesian Statistics", std::move(key), std::move(name), "", 0};
}

// A question read into the open page, with other readings whose titles fit on the row or not.
TEST_F(Frames, OtherReadingsInlineOrAsAMenu) {
    start(1280, 800);
    app::open_capability(*app, shell, "bayesian_statistics", "beta_hdi", false);
    app::QuestionReading r;
    r.capability = hit("beta_hdi", "Highest-density interval of a beta distribution");
    r.alternatives = {hit("beta_credible_interval", "Short one"), hit("beta_mean", "Other")};
    r.outcome = "SOLVED";
    app->reading = r;
    app->reading_capability = {"bayesian_statistics", "beta_hdi"};
    app->last_question = "hdi of beta 2 2";
    frames(2);
    EXPECT_TRUE(has("reading"));
    EXPECT_TRUE(has("reading:1"));
    EXPECT_TRUE(has("reading:2"));
    EXPECT_FALSE(has("readings_menu"));

    // Six long titles cannot fit beside each other: one menu button stands for them.
    for (int i = 0; i < 4; ++i)
        app->reading->alternatives.push_back(hit("cap" + std::to_string(i), std::string(60, 'x')));
    frames(1);
    EXPECT_TRUE(has("readings_menu"));
    EXPECT_FALSE(has("reading:1"));

    app->reading->alternatives.clear();
    frames(1);
    EXPECT_TRUE(has("reading"));
    EXPECT_FALSE(has("readings_menu"));
    EXPECT_FALSE(has("reading:1"));
}

// A question read incompletely, as the ask bar's job brings it: the page is drawn filled, with the
// reader's message where the answer would be and no figure, and computes only on Ctrl+Enter.
TEST_F(Frames, AnIncompleteReadingWaitsForCtrlEnter) {
    start(1280, 800);
    frames(2);
    app::QuestionReading r;
    r.capability = hit("beta_credible_interval", "Credible interval");
    r.inputs = {{"alpha", "6", ""}, {"beta", "2", ""}};
    r.outcome = "NEEDS_INPUT";
    r.message = "This looks like Credible interval, but the question could not be read completely.";
    const int jobs_before = jobs;
    app->jobs->send(app::ReadMessage{"a question", r, ++app->question_generation});
    frames(3);
    EXPECT_EQ(jobs, jobs_before);
    const quorin::JsonValue state = screen_state(*app, shell);
    EXPECT_EQ(quorin::json_write(*state.find("answer")),
              R"({"state":"refused","title":"Not computed","outcome":"NEEDS_INPUT","worked_example":false,)"
              R"("message":"This looks like Credible interval, but the question could not be read completely."})");
    EXPECT_EQ(*state.find("figures")->find("count")->as_count(), 0u);
    EXPECT_TRUE(has("reading"));
    EXPECT_FALSE(has("copy_button"));

    press_ctrl_enter();
    EXPECT_EQ(jobs, jobs_before + 1);
    EXPECT_TRUE(app::capability_page(app->page)->computing);
}

TEST_F(Frames, NotReadNoticeOffersTheClosestCapabilities) {
    start(1280, 800);
    app::open_capability(*app, shell, "bayesian_statistics", "beta_hdi", false);
    app->last_question = "purple elephants";
    app->refusal = app::QuestionRefusal{"No model reads this question.",
                                        {hit("beta_hdi", "Highest-density interval"), hit("beta_mean", "Beta mean")}};
    frames(2);
    EXPECT_TRUE(has("not_read"));
    EXPECT_TRUE(has("closest:1"));
    EXPECT_TRUE(has("closest:2"));
    EXPECT_FALSE(has("closest:3"));

    app->refusal->closest.clear();
    frames(1);
    EXPECT_TRUE(has("not_read"));
    EXPECT_FALSE(has("closest:1"));
}

// The person's cursor is in a row's box, with text typed there, when a value for that row comes
// from outside: a script's or control line's "set", or a question's reading. The toolkit's box
// used to write its own text back over the new value, which the form then lost. Now the box shows
// the new value and keeps the focus: the person's next keys edit that value.
TEST_F(Frames, AFocusedBoxTakesAValueGivenFromOutside) {
    auto reading = [this](std::string key, std::vector<app::ReadInput> inputs) {
        app::QuestionReading r;
        r.capability = hit(std::move(key), "");
        r.inputs = std::move(inputs);
        r.outcome = "SOLVED";
        r.answered = true;
        app->jobs->send(app::ReadMessage{"a question", r, ++app->question_generation});
    };
    struct Case {
        const char* what;
        const char* page;  // the capability open while the person types
        const char* row;
        std::function<void()> give;  // puts the value into the row from outside
        const char* given;
        bool same_box;  // the row stays on the same page, so its box keeps the focus
    } cases[] = {
        {"set", "monte_carlo_sample_size", "half_width",
         [&] { execute_action(*app, shell, *parse_action("set half_width 0.05")); }, "0.05", true},
        {"reading of the open capability", "monte_carlo_sample_size", "half_width",
         [&] {
             reading("monte_carlo_sample_size", {{"sigma", "10", ""}, {"half_width", "0.05", ""}});
         },
         "0.05", true},
        // The row of the same name on the next page (the first question's page, then the second's).
        {"reading of another capability", "beta_hdi", "alpha",
         [&] {
             reading("beta_credible_interval", {{"alpha", "6", ""}, {"beta", "2", ""}});
         },
         "6", false},
    };
    ImGuiIO& io = ImGui::GetIO();
    auto type = [&](char c) {
        io.AddInputCharacter(static_cast<unsigned>(c));
        frame();
    };
    auto row_value = [&](std::string_view name) {
        for (const app::InputRow& row : app::capability_page(app->page)->form.rows)
            if (row.name == name) return row.value;
        return std::string("(no row)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchOptions options;
        options.open = std::string("bayesian_statistics/") + c.page;
        start(1280, 800, options);
        frames(2);
        app->focus_input = c.row;  // as a reading that needs it focuses it
        frames(3);
        ASSERT_NE(ImGui::GetActiveID(), 0u);
        type('3');
        ASSERT_EQ(row_value(c.row), "3");

        c.give();
        frames(3);
        EXPECT_EQ(row_value(c.row), c.given);
        if (c.same_box) {
            EXPECT_NE(ImGui::GetActiveID(), 0u);
            io.KeysDown[kEnd] = true;
            frame();
            io.KeysDown[kEnd] = false;
            type('7');
            EXPECT_EQ(row_value(c.row), std::string(c.given) + "7");
        } else {
            type('7');
            EXPECT_EQ(row_value(c.row), c.given);  // the box of the page before took the key with it
        }
        ImGui::ClearActiveID();
        frame();
    }
}

}  // namespace
}  // namespace kalvor::window
