// The runner driven frame by frame against a shell that hands back pictures: the step reports,
// the end of a run and its exit status, screenshots and state files, control lines.
#include "automation/run.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/fake_shell.hpp"
#include "app/page.hpp"
#include "automation/screen_state.hpp"

namespace kalvor {
namespace {

namespace fs = std::filesystem;
using quorin::JsonValue;

struct PictureShell : test::FakeShell {
    bool asked = false;
    std::optional<app::RgbaImage> ready;
    void request_screenshot() override { asked = true; }
    std::optional<app::RgbaImage> take_screenshot() override {
        // Delivered in the frame after the request, as the real shell does.
        auto out = std::move(ready);
        ready.reset();
        if (asked) {
            asked = false;
            ready = app::RgbaImage{40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 200)};
        }
        return out;
    }
    void set_inner_size(float, float) override {}  // the screen is as small as it is
};

struct Runner : ::testing::Test {
    fs::path dir;
    std::FILE* out = std::tmpfile();
    PictureShell shell;
    app::App app;

    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "kalvor-run-XXXXXX").string();
        dir = ::mkdtemp(t.data());
        EXIT_STATUS.store(0);
    }
    void TearDown() override {
        std::fclose(out);
        fs::remove_all(dir);
    }

    std::unique_ptr<AutomationRun> plan(const std::vector<std::string>& lines) {
        auto run = std::make_unique<AutomationRun>();
        run->out = out;
        run->out_folder = dir;
        for (const auto& l : lines) run->plan.push_back(Step{*parse_action(l), std::nullopt, true});
        EXIT_STATUS.store(1);
        return run;
    }
    // Frames until the run ends (or 3 s pass).
    void drive(AutomationRun& run) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!run.finished() && std::chrono::steady_clock::now() < deadline) {
            run_automation_step(run, app, shell);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::vector<JsonValue> lines() {
        std::fflush(out);
        std::rewind(out);
        std::vector<JsonValue> got;
        char buffer[1 << 16];
        while (std::fgets(buffer, sizeof buffer, out)) got.push_back(quorin::json_parse(buffer).value);
        return got;
    }
    static std::string text(const JsonValue& v) { return quorin::json_write(v); }
};

TEST_F(Runner, EmptyPlanEndsInTheFirstFrame) {
    auto run = plan({});
    run_automation_step(*run, app, shell);
    EXPECT_TRUE(run->finished());
    auto got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(text(got[0]), R"({"done":true,"steps":0,"ok":true})");
    EXPECT_EQ(EXIT_STATUS.load(), 0);
    EXPECT_TRUE(shell.closed);
}

TEST_F(Runner, FailedStepEndsThePlanAndSkipsTheRest) {
    auto run = plan({"wait 0", "open nowhere", "home"});
    drive(*run);
    auto got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(text(got[0]), R"({"step":1,"action":"wait 0","ok":true})");
    EXPECT_EQ(text(got[1]),
              R"({"step":2,"action":"open nowhere","ok":false,"error":"no model \"nowhere\" in this app"})");
    EXPECT_EQ(text(got[2]), R"({"done":true,"steps":2,"ok":false})");
    EXPECT_EQ(EXIT_STATUS.load(), 1);
}

TEST_F(Runner, QuitReportsThenEnds) {
    auto run = plan({"quit", "home"});
    drive(*run);
    auto got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(text(got[0]), R"({"step":1,"action":"quit","ok":true})");
    EXPECT_EQ(text(got[1]), R"({"done":true,"steps":1,"ok":true})");
    EXPECT_EQ(EXIT_STATUS.load(), 0);
}

TEST_F(Runner, ScreenshotsAndStateFiles) {
    auto run =
        plan({"screenshot shots/whole.png", "screenshot part.png 5, 5, 10, 8", "screenshot x.png 500, 5, 10, 8"});
    drive(*run);
    auto got = lines();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(text(got[0]), R"({"step":1,"action":"screenshot shots/whole.png","ok":true,"file":")" +
                                (dir / "shots/whole.png").string() + R"(","width":40,"height":30,"renderer":"none"})");
    EXPECT_EQ(*got[1].find("width")->as_count(), 10u);
    EXPECT_EQ(*got[1].find("height")->as_count(), 8u);
    EXPECT_EQ(got[2].find("error")->text(), "the region \"500, 5, 10, 8\" is outside the window");
    EXPECT_TRUE(fs::exists(dir / "shots/whole.png"));
    EXPECT_FALSE(fs::exists(dir / "x.png"));

    auto state = read_png(dir / "part.png");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->width, 10u);
}

TEST_F(Runner, StateFileIsIndentedAndNoPlantedLinkIsFollowed) {
    fs::create_symlink(dir / "target.json", dir / "planted.json");
    auto run = plan({"state home.json", "state planted.json"});
    drive(*run);
    auto got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].find("file")->text(), (dir / "home.json").string());
    std::ifstream in(dir / "home.json");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_TRUE(ss.str().starts_with("{\n  \"app\": {\n    \"title\": ")) << ss.str().substr(0, 60);
    EXPECT_TRUE(ss.str().ends_with("}\n"));
    EXPECT_TRUE(got[1].find("error")->text().starts_with("could not write " + (dir / "planted.json").string()));
    EXPECT_FALSE(fs::exists(dir / "target.json"));
}

TEST_F(Runner, ResizeBeyondTheScreenGivesTheNote) {
    auto run = plan({"resize 5000x4000"});
    // The wait gives up after 600 frames or 10 s; frames are cheap here.
    for (int i = 0; i < 700 && !run->finished(); ++i) run_automation_step(*run, app, shell);
    drive(*run);
    auto got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(
        text(got[0]),
        R"x({"step":1,"action":"resize 5000x4000","ok":true,"width":1280.0,"height":800.0,"note":"the window could not take that size here (the screen may be smaller)"})x");
}

TEST_F(Runner, ControlLinesEachGetOneReportWithState) {
    auto run = std::make_unique<AutomationRun>();
    run->out = out;
    run->out_folder = dir;
    run->plan_run = false;
    run->channel = std::make_shared<ControlChannel>();
    for (std::string_view l : {"", "   ", "fly away", "{\"action\": \"wait\", \"ms\": 700000}", "\"home\""})
        run->channel->send({ControlMessage::Kind::Line, std::string(l)});
    run->channel->send({ControlMessage::Kind::Unreadable, "the line is not valid UTF-8"});
    run->channel->send({ControlMessage::Kind::End, {}});
    drive(*run);
    auto got = lines();
    ASSERT_EQ(got.size(), 4u);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(*got[i].find("step")->as_count(), i + 1);
        EXPECT_TRUE(got[i].find("state")) << i;
    }
    EXPECT_EQ(got[0].find("action")->text(), "fly away");
    EXPECT_FALSE(got[1].find("ok")->as_bool());
    EXPECT_TRUE(got[2].find("ok")->as_bool());
    EXPECT_EQ(got[3].find("error")->text(), "the line is not valid UTF-8");
    EXPECT_EQ(EXIT_STATUS.load(), 0);  // control mode leaves it
    EXPECT_TRUE(shell.closed);
}

// Counts what the runner asks of a recording; frames are only counted.
struct CountingRecording : RunRecording {
    bool running = false;
    int* stops = nullptr;
    std::uint64_t frames = 0;
    bool active() const override { return running; }
    std::uint64_t frames_written() const override { return frames; }
    std::uint32_t fps() const override { return 30; }
    bool pointer_shown() const override { return true; }
    Result<JsonValue> start(const fs::path&, std::uint32_t, const RecordOptions&, bool, const RgbaImage&) override {
        running = true;
        return JsonValue::object();
    }
    Result<JsonValue> stop() override {
        ++*stops;
        running = false;
        return recording_result(JsonValue::null());
    }
    std::optional<Result<JsonValue>> video_step(const Action&, bool,
                                                const std::function<Result<PixelBox>(const std::string&)>&) override {
        return std::nullopt;
    }
    Result<std::monostate> point_at(const PixelBox&, bool) override { return std::monostate{}; }
    Result<std::monostate> show_and_hold(const RgbaImage&, bool, float) override { return std::monostate{}; }
    void set_dark(bool) override {}
};

TEST_F(Runner, RecordingIsFinishedWhenTheWindowClosesAnotherWay) {
    int stops = 0;
    {
        auto run = plan({"wait idle"});
        auto rec = std::make_unique<CountingRecording>();
        rec->running = true;
        rec->stops = &stops;
        run->recording = std::move(rec);
        run_automation_step(*run, app, shell);
        EXPECT_FALSE(run->finished());
    }  // the window closed with the run and its recording under way
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(lines().empty());  // nothing more is written
}

TEST(WindowIdle, AQueuedWidgetActionIsBusy) {
    app::App app;
    EXPECT_TRUE(window_idle(app));
    app.queued_actions = 1;
    EXPECT_FALSE(window_idle(app));
}

TEST_F(Runner, VideoStepsWithoutRecording) {
    auto run = plan({"caption hello", "record stop"});
    drive(*run);
    auto got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(
        text(got[0]),
        R"({"step":1,"action":"caption \"hello\"","ok":true,"note":"not recording: this shows only in a video"})");
    EXPECT_EQ(got[1].find("error")->text(), "nothing is being recorded");
}

}  // namespace
}  // namespace kalvor
