// Redrawing a figure's pictures at the width and theme they are shown: when the figure thread is
// started, what its reply does to the slot, and the two ways a redraw can fail (the drawing, or
// the thread itself).
#include "app/figure_pictures.hpp"

#include <gtest/gtest.h>

#include "app/app_ops.hpp"
#include "app/fake_shell.hpp"

namespace kalvor::app {
namespace {

const std::string kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340"><rect width="520" height="340" fill="#c8155a"/></svg>)";

// Thread bodies are kept to be run when the test says, or refused.
struct Threads {
    std::vector<std::function<void()>> bodies;
    bool refuse = false;
    Threads() {
        set_job_thread_starter([this](std::function<void()> body) {
            if (refuse) return false;
            bodies.push_back(std::move(body));
            return true;
        });
    }
    ~Threads() { set_job_thread_starter({}); }
    void run_all() {
        auto b = std::move(bodies);
        bodies.clear();
        for (auto& f : b) f();
    }
};

struct FigurePictures : ::testing::Test {
    Threads threads;
    test::FakeShell shell;
    App app;
    CapabilityPage* page = nullptr;

    void SetUp() override {
        open_capability(app, shell, "bayesian_statistics", "beta_credible_interval", false);
        page = capability_page(app.page);
        ASSERT_NE(page, nullptr);
        ComputedMessage m;
        m.generation = app.compute_generation;
        m.result.solved = true;
        for (int i = 0; i < 2; ++i) {
            DrawnFigure f;
            f.title = "figure " + std::to_string(i + 1);
            f.svg = kSvg;
            m.figures.push_back(f);
        }
        apply_job_message(app, shell, std::move(m));
        ASSERT_EQ(page->figures.size(), 2u);
    }

    PictureWish wish(std::uint32_t width, bool dark, std::size_t index = 0, bool enlarged = false) {
        PictureWish w;
        w.width = width;
        w.dark = dark;
        w.generation = app.compute_generation;
        w.index = index;
        w.enlarged = enlarged;
        return w;
    }
    bool want(std::uint32_t width, bool dark, std::size_t index = 0, bool enlarged = false) {
        FigureEntry& f = page->figures[index];
        return want_picture(enlarged ? f.large : f.small, f.figure.svg, wish(width, dark, index, enlarged), app.jobs,
                            [] {});
    }
    void deliver() {
        threads.run_all();
        drain_jobs(app, shell);
    }
    PictureSlot& small(std::size_t index = 0) { return page->figures[index].small; }
};

TEST_F(FigurePictures, OneRedrawAtATimeAndNoneForWhatIsShown) {
    EXPECT_TRUE(want(480, true));
    EXPECT_FALSE(want(480, true));   // pending
    EXPECT_FALSE(want(960, false));  // a changed wish waits for the reply
    EXPECT_EQ(threads.bodies.size(), 1u);
    EXPECT_TRUE(picture_pending(small()));
    deliver();
    EXPECT_NE(small().texture, 0u);
    EXPECT_EQ(small().drawn_width, 480u);
    EXPECT_TRUE(small().drawn_dark);
    EXPECT_TRUE(picture_pending(small()));  // the wish that changed meanwhile is still to come
    EXPECT_FALSE(want(480, true));          // drawn at 480 dark: nothing to do
    EXPECT_FALSE(picture_pending(small()));
    EXPECT_TRUE(threads.bodies.empty());
    EXPECT_TRUE(want(480, false));  // the theme changed
    EXPECT_EQ(threads.bodies.size(), 1u);
}

TEST_F(FigurePictures, TheThreadDrawsAtTheScaleOfTheWantedWidth) {
    FigureDrawnMessage m = draw_wished_picture(kSvg, wish(1040, false, 1, true));
    ASSERT_TRUE(m.picture);
    EXPECT_EQ(m.picture->width, 1040u);  // 520 wide at scale 2
    EXPECT_EQ(m.picture->height, 680u);
    EXPECT_EQ(m.width, 1040u);
    EXPECT_EQ(m.index, 1u);
    EXPECT_TRUE(m.enlarged);
    EXPECT_FALSE(draw_wished_picture("<svg", wish(480, false)).picture);
}

TEST_F(FigurePictures, StaleRepliesAreDropped) {
    ASSERT_TRUE(want(480, true));
    auto bodies = std::move(threads.bodies);
    threads.bodies.clear();
    start_compute(app, shell);  // a new computation: the running reply is of an older generation
    threads.bodies.clear();     // its compute job is not run
    for (auto& b : bodies) b();
    drain_jobs(app, shell);
    EXPECT_EQ(small().texture, 0u);
    EXPECT_TRUE(small().redraw);  // stays waiting until the new result replaces the figures
    // A reply naming a figure beyond the list is dropped too.
    FigureDrawnMessage beyond = draw_wished_picture(kSvg, wish(480, true, 7));
    beyond.generation = app.compute_generation;
    apply_job_message(app, shell, beyond);
    EXPECT_EQ(page->figures[1].small.texture, 0u);
}

TEST_F(FigurePictures, AFailedRedrawKeepsTheOldPictureAndIsNotAskedAgain) {
    ASSERT_TRUE(want(480, true));
    deliver();
    const TextureId first = small().texture;
    ASSERT_NE(first, 0u);
    page->figures[0].figure.svg = "<svg";  // from now on every drawing of it fails
    ASSERT_TRUE(want(960, true));
    deliver();
    EXPECT_EQ(small().texture, first);
    EXPECT_TRUE(shell.freed.empty());
    EXPECT_TRUE(app.retired_textures.empty());
    EXPECT_FALSE(want(960, true));
    EXPECT_FALSE(picture_pending(small()));
    EXPECT_TRUE(threads.bodies.empty());
}

// A figure that can never be drawn has no texture at all: it is not asked for again every frame,
// only when its width or theme changes.
TEST_F(FigurePictures, AFigureThatNeverDrawsIsNotRetriedEveryFrame) {
    page->figures[1].figure.svg = "not svg";
    ASSERT_TRUE(want(480, true, 1));
    deliver();
    EXPECT_EQ(small(1).texture, 0u);
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(want(480, true, 1));
    EXPECT_TRUE(threads.bodies.empty());
    EXPECT_FALSE(picture_pending(small(1)));
    EXPECT_TRUE(want(528, true, 1));  // wider
    deliver();
    EXPECT_TRUE(want(528, false, 1));  // other theme
    deliver();
    EXPECT_FALSE(want(528, false, 1));
    // The enlarged slot keeps its own record.
    EXPECT_TRUE(want(528, false, 1, true));
}

TEST_F(FigurePictures, AThreadThatCannotStartLeavesNothingWaiting) {
    threads.refuse = true;
    EXPECT_FALSE(want(480, true));
    EXPECT_FALSE(small().redraw);
    EXPECT_FALSE(picture_pending(small()));  // shown as not drawn, not waited for
    EXPECT_EQ(small().texture, 0u);
    threads.refuse = false;
    EXPECT_FALSE(want(480, true));  // not tried again at once
    EXPECT_TRUE(want(480, false));  // but when the wish changes
}

TEST_F(FigurePictures, ThePicturesOfARedrawAreNamedAndTheOldOneFreed) {
    ASSERT_TRUE(want(480, true));
    deliver();
    const TextureId first = small().texture;
    ASSERT_TRUE(want(480, false));
    deliver();
    EXPECT_NE(small().texture, first);
    ASSERT_EQ(app.retired_textures.size(), 1u);
    EXPECT_EQ(app.retired_textures[0], first);
}

}  // namespace
}  // namespace kalvor::app
