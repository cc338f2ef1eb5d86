// The runner driven frame by frame against a shell that hands back pictures: the step reports,
// the end of a run and its exit status, screenshots and state files, control lines.
#include "automation/run.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/app_ops.hpp"
#include "app/fake_shell.hpp"
#include "app/page.hpp"
#include "automation/screen_state.hpp"

namespace kalvor {
namespace {

namespace fs = std::filesystem;
using quorin::JsonValue;

// A request travels through two calls: the first take_screenshot after it returns nothing and
// fills `ready`, the next one returns that picture. A runner that expected its picture in the same
// frame would fail here.
struct PictureShell : test::FakeShell {
    bool asked = false;
    std::optional<app::RgbaImage> ready;
    void request_screenshot() override { asked = true; }
    std::optional<app::RgbaImage> take_screenshot() override {
        // Delivered in the frame after the request, as the real shell does.
        auto out = std::move(ready);
        // Moving from an optional leaves it engaged, so without the reset the emptied picture
        // would be handed out again in the next frame.
        ready.reset();
        if (asked) {
            asked = false;
            ready = app::RgbaImage{40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 200)};
        }
        return out;
    }
    void set_inner_size(float, float) override {}  // the screen is as small as it is
};

// The run writes its reports to `out` and its files below `dir`; a test drives it and then reads
// the reports back with lines(). The shell and the app belong to the fixture, so they outlive a
// run made inside a test.
struct Runner : ::testing::Test {
    fs::path dir;
    std::FILE* out = std::tmpfile();
    PictureShell shell;
    app::App app;

    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "kalvor-run-XXXXXX").string();
        // mkdtemp writes the final name into the buffer it is given, hence the mutable string.
        dir = ::mkdtemp(t.data());
        // The exit status is global to the process, so a value left by an earlier test has to be
        // cleared.
        EXIT_STATUS.store(0);
    }
    void TearDown() override {
        std::fclose(out);
        fs::remove_all(dir);
    }

    // Each line must parse, since the result is used unchecked. The steps carry no hold time of
    // their own and wait for the window to settle; tests that need something else push their steps
    // by hand.
    std::unique_ptr<AutomationRun> plan(const std::vector<std::string>& lines) {
        auto run = std::make_unique<AutomationRun>();
        run->out = out;
        run->out_folder = dir;
        for (const auto& l : lines) run->plan.push_back(Step{*parse_action(l), std::nullopt, true});
        // Starting from 1 makes a later 0 proof that the run itself set the status, and leaves 1
        // in place when a step fails.
        EXIT_STATUS.store(1);
        return run;
    }
    // Frames until the run ends (or 3 s pass).
    void drive(AutomationRun& run) {
        // Room for the first search, which builds the question index (seconds in the sanitizer
        // build on a loaded machine); a run that finishes ends the loop at once.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Running out of time is not reported here; it shows in the callers' checks, as a missing
        // report line.
        while (!run.finished() && std::chrono::steady_clock::now() < deadline) {
            run_automation_step(run, app, shell);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Reads from the start of the file, so a second call gives the earlier reports again. A report
    // has to fit in the 64 KiB buffer, or fgets would hand it over in pieces that do not parse.
    std::vector<JsonValue> lines() {
        std::fflush(out);
        std::rewind(out);
        std::vector<JsonValue> got;
        char buffer[1 << 16];
        while (std::fgets(buffer, sizeof buffer, out)) got.push_back(quorin::json_parse(buffer).value);
        return got;
    }
    // Comparing the written form checks the order of the keys and the form of the numbers (800.0,
    // not 800) along with the values.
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
    // "steps" counts the steps taken, the failed one included; "home" after it is neither taken
    // nor reported.
    EXPECT_EQ(text(got[2]), R"({"done":true,"steps":2,"ok":false})");
    EXPECT_EQ(EXIT_STATUS.load(), 1);
}

TEST_F(Runner, QuitReportsThenEnds) {
    auto run = plan({"quit", "home"});
    drive(*run);
    auto got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(text(got[0]), R"({"step":1,"action":"quit","ok":true})");
    // Quitting is a success: the plan ends early with status 0, and the "home" left over is not
    // counted.
    EXPECT_EQ(text(got[1]), R"({"done":true,"steps":1,"ok":true})");
    EXPECT_EQ(EXIT_STATUS.load(), 0);
}

TEST_F(Runner, ScreenshotsAndStateFiles) {
    // The shell's picture is 40 by 30. The second region fits inside it, and the third starts at x
    // = 500, past the right edge, so its step fails and leaves no file. The shots folder does not
    // exist beforehand: the runner has to make it.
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
    // The link dangles. Nothing else creates target.json, so finding it afterwards would mean that
    // the state was written through the link.
    fs::create_symlink(dir / "target.json", dir / "planted.json");
    auto run = plan({"state home.json", "state planted.json"});
    drive(*run);
    auto got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].find("file")->text(), (dir / "home.json").string());
    std::ifstream in(dir / "home.json");
    std::stringstream ss;
    ss << in.rdbuf();
    // The state file is indented by two spaces for reading, unlike the reports, which take one
    // line each.
    EXPECT_TRUE(ss.str().starts_with("{\n  \"app\": {\n    \"title\": ")) << ss.str().substr(0, 60);
    EXPECT_TRUE(ss.str().ends_with("}\n"));
    // The link is replaced by the state, not followed.
    EXPECT_EQ(got[1].find("file")->text(), (dir / "planted.json").string());
    EXPECT_FALSE(fs::is_symlink(dir / "planted.json"));
    EXPECT_FALSE(fs::exists(dir / "target.json"));
}

TEST_F(Runner, ResizeBeyondTheScreenGivesTheNote) {
    // The shell ignores size requests, so the window stays at 1280 by 800. The step still counts
    // as ok and reports the real size with the note.
    auto run = plan({"resize 5000x4000"});
    // The wait gives up after 600 frames or 10 s; frames are cheap here.
    for (int i = 0; i < 700 && !run->finished(); ++i) run_automation_step(*run, app, shell);
    // The 700 frames above cover the 600 of the wait and those around it; this finishes the run if
    // it is still going.
    drive(*run);
    auto got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(
        text(got[0]),
        R"x({"step":1,"action":"resize 5000x4000","ok":true,"width":1280.0,"height":800.0,"note":"the window could not take that size here (the screen may be smaller)"})x");
}

TEST_F(Runner, ControlLinesEachGetOneReportWithState) {
    // Built by hand because plan() would set the exit status to 1, and the last check relies on
    // the 0 from SetUp.
    auto run = std::make_unique<AutomationRun>();
    run->out = out;
    run->out_folder = dir;
    run->plan_run = false;
    run->channel = std::make_shared<ControlChannel>();
    for (std::string_view l : {"", "   ", "fly away", "{\"action\": \"wait\", \"ms\": 700000}", "\"home\""})
        run->channel->send({ControlMessage::Kind::Line, std::string(l)});
    // Seven messages give four reports: the two blank lines are passed over without using a step
    // number, and End closes the run without a "done" line. A line that could not be read does get
    // a number and an error.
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
    // 700000 ms is longer than a wait may be. The refusal does not end the run, as it would in a
    // plan: "home", here a bare JSON string, is still taken.
    EXPECT_FALSE(got[1].find("ok")->as_bool());
    EXPECT_TRUE(got[2].find("ok")->as_bool());
    EXPECT_EQ(got[3].find("error")->text(), "the line is not valid UTF-8");
    EXPECT_EQ(EXIT_STATUS.load(), 0);  // control mode leaves it
    EXPECT_TRUE(shell.closed);
}

// Logs what the runner asks of a recording; frames are only counted, at 30 a second.
struct CountingRecording : RunRecording {
    bool running = false;
    // Points to a counter in the test, because the recording itself is gone by the time the count
    // is checked.
    int* stops = nullptr;
    // The runner's video_seconds come from this count divided by fps(), so each method below that
    // stands for video time has to add to it.
    std::uint64_t frames = 0;
    std::vector<std::string> log;
    bool active() const override { return running; }
    std::uint64_t frames_written() const override { return frames; }
    std::uint32_t fps() const override { return 30; }
    bool pointer_shown() const override { return true; }
    Result<JsonValue> start(const fs::path& file, std::uint32_t fps, const RecordOptions&, bool,
                            const RgbaImage& picture) override {
        // The asked rate goes into the log alone; fps() stays 30, so the seconds in the reports
        // count at 30 even after a start at 24.
        running = true;
        log.push_back("start " + file.filename().string() + " " + std::to_string(fps) + " " +
                      std::to_string(picture.width));
        return JsonValue::object({{"recording", JsonValue::string(file.filename().string())}});
    }
    // Counts before it clears `running`; the null result appears in the report as
    // "recording":null.
    Result<JsonValue> stop() override {
        if (stops) ++*stops;
        running = false;
        log.push_back("stop");
        return recording_result(JsonValue::null());
    }
    std::optional<Result<JsonValue>> video_step(const Action& action, bool,
                                                const std::function<Result<PixelBox>(const std::string&)>&) override {
        // A wait is turned into frames at once, 1500 ms into 1500 * 30 / 1000 = 45, and the null
        // adds no field to the report. For other actions the empty optional leaves the work to the
        // runner.
        if (const auto* w = action.get<Action::Wait>()) {
            frames += w->milliseconds * 30 / 1000;
            return JsonValue::null();
        }
        return std::nullopt;
    }
    Result<std::monostate> point_at(const PixelBox& box, bool text_box) override {
        log.push_back("point " + std::to_string(static_cast<int>(box.x)) + (text_box ? " box" : ""));
        // A fixed cost for moving the pointer, so that the expected seconds can be worked out by
        // hand.
        frames += 32;
        return std::monostate{};
    }
    Result<std::monostate> show_and_hold(const RgbaImage&, bool, float hold) override {
        char text[32];
        std::snprintf(text, sizeof text, "hold %.2f", hold);
        log.push_back(text);
        // Rounded, not cut, so that a float slightly below a whole number does not lose a frame:
        // 0.80 s is 24 frames, 0.40 s is 12.
        frames += static_cast<std::uint64_t>(std::lround(hold * 30));
        return std::monostate{};
    }
    void set_dark(bool) override {}
};

// A step that does not wait for the window to settle is reported in the frame after it was taken,
// and the next step is taken in that same frame.
TEST_F(Runner, CheapStepsTakeOneFrameEach) {
    // The steps are pushed by hand because those made by plan() wait for the window to settle.
    auto run = plan({});
    for (int i = 0; i < 10; ++i)
        run->plan.push_back(Step{*parse_action(i % 2 ? "nav show" : "home"), std::nullopt, false});
    int frames = 0;
    while (!run->finished() && frames < 100) {
        run_automation_step(*run, app, shell);
        ++frames;
    }
    // Frame 1 takes step 1, frames 2 to 10 each report one step and take the next, and frame 11
    // reports step 10 and ends the run. The 11 lines are ten reports and the "done" line.
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(lines().size(), 11u);
}

// What the runner answers to the recording steps with and without a recording (and without a
// recording layer at all), each the first step of its own plan.
TEST_F(Runner, RecordingStepMessages) {
    // None leaves the run without a recording object, Idle gives it one that is not active, and
    // Running one that is.
    enum class Recorder { None, Idle, Running };
    struct Case {
        const char* line;
        Recorder recorder;
        // Null stands for the shared note below, with the action's text worked out from the line.
        const char* report;
    };
    const std::string note = R"("ok":true,"note":"not recording: this shows only in a video"})";
    const Case cases[] = {
        {"record start a.mp4", Recorder::None,
         R"({"step":1,"action":"record start a.mp4","ok":false,"error":"recording is not available in this build"})"},
        {"record stop", Recorder::None,
         R"({"step":1,"action":"record stop","ok":false,"error":"nothing is being recorded"})"},
        {"record stop", Recorder::Idle,
         R"({"step":1,"action":"record stop","ok":false,"error":"nothing is being recorded"})"},
        {"record start a.mp4", Recorder::Running,
         R"x({"step":1,"action":"record start a.mp4","ok":false,"error":"a recording is running already (record stop first)","video_seconds":0.0})x"},
        {"record stop", Recorder::Running, R"({"step":1,"action":"record stop","ok":true,"recording":null})"},
        {"caption hello", Recorder::Idle, nullptr},
        {"title Hello", Recorder::Idle, nullptr},
        {"narrate hello", Recorder::None, nullptr},
        {"chapter Two", Recorder::Idle, nullptr},
        {"zoom out", Recorder::Idle, nullptr},
        {"highlight content", Recorder::Idle, nullptr},
    };
    for (const Case& c : cases) {
        // A new file for each case, since lines() reads from the start. It has to be in place
        // before plan(), which copies the pointer into the run; TearDown closes the last one.
        std::fclose(out);
        out = std::tmpfile();
        auto run = plan({c.line});
        if (c.recorder != Recorder::None) {
            auto rec = std::make_unique<CountingRecording>();
            rec->running = c.recorder == Recorder::Running;
            run->recording = std::move(rec);
        }
        drive(*run);
        auto got = lines();
        ASSERT_FALSE(got.empty()) << c.line;
        // A report shows the action in its normal form, not as typed: caption hello becomes
        // caption "hello", and json_write then escapes the quotes.
        std::string want = c.report ? std::string(c.report)
                                    : R"({"step":1,"action":)" +
                                          quorin::json_write(JsonValue::string(action_text(*parse_action(c.line)))) +
                                          "," + note;
        EXPECT_EQ(text(got[0]), want) << c.line;
    }
}

TEST_F(Runner, RecordStartTakesThePictureAndTheFps) {
    auto run = plan({"record start clips/a.mp4 24", "wait 1500"});
    auto rec = std::make_unique<CountingRecording>();
    // The run takes ownership, so the log is read through this reference, valid while the run
    // keeps its recording.
    CountingRecording& film = *rec;
    run->recording = std::move(rec);
    drive(*run);
    auto got = lines();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(text(got[0]),
              R"({"step":1,"action":"record start clips/a.mp4 24","ok":true,"recording":"a.mp4","video_seconds":0.0})");
    EXPECT_EQ(run->fps, 24u);
    EXPECT_TRUE(fs::is_directory(dir / "clips"));
    // A wait while recording is video time: 45 frames at once, 1.5 s.
    EXPECT_EQ(text(got[1]), R"({"step":2,"action":"wait 1500","ok":true,"video_seconds":1.5})");
    // The plan ends with the recording still active, so the runner stops it and reports that on a
    // line without a step number, before the "done" line.
    EXPECT_EQ(text(got[2]), R"({"action":"record stop","ok":true,"recording":null})");
    EXPECT_EQ(film.log, (std::vector<std::string>{"start a.mp4 24 40", "stop"}));
}

// Typing shows each prefix for an equal share of 1.6 s of video; the search runs once, at the end.
TEST_F(Runner, SearchIsTypedWordByWordWhileRecording) {
    auto run = plan({});
    // The 0.0 is the step's own hold, seen as the final "hold 0.00"; steps without one are held
    // for 1.20 s.
    run->plan.push_back(Step{*parse_action("search credible interval"), 0.0f, true});
    auto rec = std::make_unique<CountingRecording>();
    rec->running = true;
    CountingRecording& film = *rec;
    run->recording = std::move(rec);
    // Gives the pointer its target: the log's "point 10 box" is this rectangle's left edge.
    // Nothing is drawn in this test, so the region has to be planted.
    app.previous_screen.regions["search_box"] = app::Rect{10, 20, 210, 50};
    drive(*run);
    // Two words make two prefixes, each shown for 1.6 / 2 = 0.80 s.
    EXPECT_EQ(film.log, (std::vector<std::string>{"point 10 box", "hold 0.80", "hold 0.80", "hold 0.00", "stop"}));
    EXPECT_EQ(app.search_text, "credible interval");
    auto got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].find("ok")->as_bool()) << text(got[0]);
    EXPECT_TRUE(got[0].find("results"));
    EXPECT_EQ(*got[0].find("video_seconds")->as_f64(), 2.667);  // 32 + 24 + 24 frames
}

// A "set" whose row is not on screen is put back once: the page scrolls to it, its picture is
// held 0.4 s, and the step is taken again under the same number.
TEST_F(Runner, SetIsPutBackOnceWhenItsRowIsNotOnScreen) {
    // The starter claims success but drops the job, so no compute ever finishes and the loop below
    // has to clear its traces by hand. It is a global setting, put back after the run.
    app::set_job_thread_starter([](std::function<void()>) { return true; });
    auto run = plan({"open bayesian_statistics/beta_credible_interval", "set ALPHA 6"});
    auto rec = std::make_unique<CountingRecording>();
    rec->running = true;
    CountingRecording& film = *rec;
    run->recording = std::move(rec);
    // Runs up to the start of step 2. Clearing the computing flag, the figures and the last edit
    // makes the page look settled; otherwise the "open" step would go on waiting for a result that
    // cannot come.
    while (!run->finished() && run->step_number < 2) {
        run_automation_step(*run, app, shell);
        if (auto* page = app::capability_page(app.page)) {
            page->computing = false;  // no compute job runs here
            page->figures.clear();
            app.last_edit.reset();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    drive(*run);
    app::set_job_thread_starter({});
    const app::CapabilityPage* page = app::capability_page(app.page);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->scroll_to_input, "alpha");
    // The runner remembers the step it put back, which is how the second attempt goes through
    // instead of scrolling again.
    EXPECT_EQ(run->last_put_back, "set ALPHA 6");
    // In order: the hold of "open", the picture of the scrolled page, and the hold of "set" once
    // it has been taken.
    EXPECT_EQ(film.log, (std::vector<std::string>{"hold 1.20", "hold 0.40", "hold 1.20", "stop"}));
    auto got = lines();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(*got[1].find("step")->as_count(), 2u);
    EXPECT_TRUE(got[1].find("ok")->as_bool()) << text(got[1]);
}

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
    // Destroying the run is what stops the recording, exactly once.
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(lines().empty());  // nothing more is written
}

TEST(WindowIdle, AQueuedWidgetActionIsBusy) {
    app::App app;
    EXPECT_TRUE(window_idle(app));
    // One queued action is enough to make an otherwise idle app busy.
    app.queued_actions = 1;
    EXPECT_FALSE(window_idle(app));
}

TEST_F(Runner, VideoStepsWithoutRecording) {
    // A caption outside a recording is no failure, so the plan goes on; "record stop" with nothing
    // to stop is one and ends it.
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
