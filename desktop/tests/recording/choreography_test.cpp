/*
 * Checks how pointer glides, clicks, waits and reading times turn into frames, and then how the
 * same kind of steps behave when they arrive as action text or JSON. The step tests share a
 * fixture that keeps the recording in an optional slot: starting fills it, stopping empties it,
 * and the steps act on whatever it holds. Lengths in seconds become whole frames, so expected
 * counts depend on the frame rate. Within one test the counts add up from step to step, which
 * makes the order of the calls part of each expectation.
 */
#include "recording/choreography.hpp"

#include "automation/run.hpp"
#include "automation/step.hpp"
#include "recording/overlays.hpp"

#include <gtest/gtest.h>

#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

using namespace testing;
using quorin::json_write;
using quorin::JsonValue;

Recording blank(std::uint32_t fps = 30) {
    auto rec = start_recording("", fps, {}, false, solid(64, 36, 40, 40, 40));
    EXPECT_TRUE(rec.ok());
    return std::move(*rec);
}

// A text takes one second plus its words at 2.6 a second, but at least 2.5 s: 13 words give 13 /
// 2.6 + 1 = 6, while two words would give 1.77 and get the minimum. Tabs and newlines separate
// words too, so the last row counts 14.
TEST(Choreography, ReadingSeconds) {
    struct Case {
        const char* text;
        float seconds;
    } cases[] = {
        {"", 2.5f},
        {"two words", 2.5f},
        {"one two three four five six seven eight nine ten eleven twelve thirteen", 6.0f},
        {"  a\tb\nc  d e f g h i j k l m n  ", 13 / 2.6f + 1 + 1 / 2.6f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(reading_seconds(c.text), c.seconds) << c.text;
}

TEST(Choreography, GlideRingAndClickAtThirtyFramesASecond) {
    Recording rec = blank(30);
    ASSERT_TRUE(hold_seconds(rec, 1).ok());  // 30 frames before the glide
    const FracRect box{0.2f, 0.1f, 0.4f, 0.1f};
    ASSERT_TRUE(point_at_target(rec, box, true).ok());
    // The glide takes 21 frames, 0.7 s, and the click is shown for 11 more. The ring comes on 10
    // frames into the glide and stays for 42 frames, 1.4 s, past its end.
    EXPECT_EQ(rec.frames_written, 30u + 21 + 11);
    ASSERT_TRUE(rec.ring);
    EXPECT_EQ(rec.ring->first, 30u + 10);
    EXPECT_EQ(rec.ring->end, 30u + 21 + 42);
    EXPECT_EQ(rec.target, box);
    ASSERT_TRUE(rec.click);
    EXPECT_EQ(rec.click->frame, 30u + 21);
    // Towards the right end of the text box.
    EXPECT_FLOAT_EQ(rec.click->at.x, 0.2f + 0.86f * 0.4f);
    // In a text box the pointer aims at 86 % of the width and 60 % of the height, here (0.544,
    // 0.16); with the flag false it aims at the centre.
    EXPECT_FLOAT_EQ(rec.click->at.y, 0.1f + 0.6f * 0.1f);
    EXPECT_EQ(rec.pointer, rec.click->at);

    // The next glide starts where the pointer is, to the centre of a button.
    const FracRect button{0.6f, 0.6f, 0.2f, 0.2f};
    ASSERT_TRUE(point_at_target(rec, button, false).ok());
    EXPECT_FLOAT_EQ(rec.pointer->x, 0.7f);
    EXPECT_FLOAT_EQ(rec.pointer->y, 0.7f);
}

// At this rate the 0.7 s glide rounds to one frame and the click's share to none. The ring starts
// at 0, since half of one frame is 0 in whole numbers, and ends at 2, one frame after the glide.
TEST(Choreography, GlideAtOneFrameASecond) {
    Recording rec = blank(1);
    ASSERT_TRUE(point_at_target(rec, FracRect{0, 0, 0.5f, 0.5f}, false).ok());
    EXPECT_EQ(rec.frames_written, 1u);  // one glide frame, no click frames
    EXPECT_EQ(rec.ring->first, 0u);
    EXPECT_EQ(rec.ring->end, 2u);
    EXPECT_EQ(rec.click->frame, 1u);
}

// A hidden pointer is no error: the call succeeds, but it writes no frame and leaves the ring and
// the position unset.
TEST(Choreography, NoGlideWithoutThePointer) {
    Recording rec = blank(30);
    rec.pointer_shown = false;
    ASSERT_TRUE(point_at_target(rec, FracRect{0, 0, 0.5f, 0.5f}, false).ok());
    EXPECT_EQ(rec.frames_written, 0u);
    EXPECT_FALSE(rec.ring);
    EXPECT_FALSE(rec.pointer);
}

TEST(Choreography, GlideStartsFromTheMiddleBelowCentre) {
    Recording rec = blank(10);  // N = 7: the first position is e(1/7) of the way
    ASSERT_TRUE(point_at_target(rec, FracRect{0.9f, 0.9f, 0.1f, 0.1f}, false).ok());
    // Ended at the centre of the target after starting at (0.5, 0.62).
    EXPECT_FLOAT_EQ(rec.pointer->x, 0.95f);
    EXPECT_FLOAT_EQ(rec.pointer->y, 0.95f);
}

TEST(Choreography, WaitsAndTyping) {
    Recording rec = blank(30);
    ASSERT_TRUE(hold_for_wait(1500, rec).ok());
    EXPECT_EQ(rec.frames_written, 45u);
    // Milliseconds become frames by rounding to the nearest, so a wait of less than half a frame
    // writes nothing.
    ASSERT_TRUE(hold_for_wait(16, rec).ok());  // 0.48 frames
    EXPECT_EQ(rec.frames_written, 45u);
    ASSERT_TRUE(hold_for_wait(17, rec).ok());  // 0.51
    EXPECT_EQ(rec.frames_written, 46u);
    // The 1.6 s are shared out over the prefixes, and a count of 0 gets the whole time instead of
    // a division by zero.
    EXPECT_FLOAT_EQ(typing_seconds_per_prefix(0), 1.6f);
    EXPECT_FLOAT_EQ(typing_seconds_per_prefix(4), 0.4f);
}

// With the first argument true the answer is no. Otherwise it is yes when the optional text is
// missing or differs from the last argument.
TEST(Choreography, PutBack) {
    EXPECT_TRUE(put_back_filter(false, std::nullopt, "set n 10"));
    EXPECT_FALSE(put_back_filter(true, std::nullopt, "set n 10"));
    EXPECT_FALSE(put_back_filter(false, std::string("set n 10"), "set n 10"));
    EXPECT_TRUE(put_back_filter(false, std::string("set k 3"), "set n 10"));
    const std::vector<std::string> rows = {"alpha", "N", "n"};
    // The first match in row order wins, even though row 2 has the very same case.
    EXPECT_EQ(find_row_ignoring_case(rows, "n"), 1u);
    EXPECT_EQ(find_row_ignoring_case(rows, "ALPHA"), 0u);
    EXPECT_EQ(find_row_ignoring_case(rows, "beta"), std::nullopt);
}

TEST(Choreography, FrameRectangles) {
    // Positions and sizes are divided by the frame's sides: 160 / 640 and 90 / 360 are both 0.25.
    EXPECT_EQ(frame_rect(160, 90, 320, 180, 640, 360), (FracRect{0.25f, 0.25f, 0.5f, 0.5f}));
    EXPECT_EQ(frame_rect(3, 4, 5, 6, 0, 0), (FracRect{3, 4, 5, 6}));  // a side of 0 counts as 1
}

struct StepFixture : ::testing::Test {
    std::optional<Recording> slot;
    std::vector<std::string> regions_asked;
    // The context sees slot itself, not a copy, so a recording started later is visible to the
    // steps. After it come the dark flag, the region lookup, which notes each name it is asked
    // for, and the narration callback, which is null until a test sets one.
    VideoStepContext ctx{
        slot, false,
        [this](const std::string& r) -> Result<FracRect> {
            regions_asked.push_back(r);
            if (r == "ask_box") return FracRect{0.1f, 0.1f, 0.3f, 0.05f};
            return Failure{"no region \"" + r + "\" on screen: give x,y,w,h in pixels or one of ask_box"};
        },
        nullptr};

    // A line that begins with a brace is read as a JSON step, otherwise as action text; it must
    // not be empty, since front() is called on it. What perform_video_step returns is a result
    // inside an optional: no value means the action is not a video step, while a failure inside
    // means the step was handled and refused.
    Result<JsonValue> run(const std::string& line) {
        Result<Action> action = Failure{"unread"};
        if (line.front() == '{') {
            auto step = parse_step(quorin::json_parse(line).value);
            if (step) action = step->action;
        } else {
            action = parse_action(line);
        }
        EXPECT_TRUE(action.ok()) << line;
        if (!action) return Failure{"unread"};
        auto r = perform_video_step(*action, ctx);
        EXPECT_TRUE(r.has_value()) << line;
        return r ? *r : Result<JsonValue>(Failure{"not a video step"});
    }
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves just this helper,
    // not the test that called it.
    void start(std::uint32_t fps = 30) {
        ASSERT_TRUE(record_start(slot, "", fps, {}, false, solid(64, 36, 1, 2, 3), NarrationSettings{}).ok());
    }
};

TEST_F(StepFixture, WithoutARecordingVideoStepsOnlyNote) {
    for (const char* line : {"caption \"hello\"", "title \"Intro\"", "chapter One", "zoom ask_box", "highlight ask_box",
                             "narrate \"hello\""}) {
        auto r = run(line);
        ASSERT_TRUE(r.ok()) << line;
        EXPECT_EQ(json_write(*r), "{\"note\":\"not recording: this shows only in a video\"}") << line;
    }
    // Zoom and highlight answer with the note before they look up their region, so the name in
    // them is not checked here.
    EXPECT_TRUE(regions_asked.empty());
    // A wait is a wait in real time, and other actions are not video steps.
    EXPECT_FALSE(perform_video_step(*parse_action("wait 1500"), ctx));
    EXPECT_FALSE(perform_video_step(*parse_action("compute"), ctx));
}

TEST_F(StepFixture, StartAndStopMessages) {
    auto stop = record_stop(slot);
    ASSERT_FALSE(stop.ok());
    EXPECT_EQ(stop.error().message, "nothing is being recorded");

    NarrationSettings narration;
    narration.voice_name = "amy";
    auto started = record_start(slot, "", 12, {}, true, solid(64, 36, 1, 2, 3), narration);
    ASSERT_TRUE(started.ok());
    EXPECT_EQ(json_write(*started), "{\"recording\":\"\",\"width\":64,\"height\":36,\"fps\":12}");
    EXPECT_EQ(slot->narration.voice_name, "amy");
    EXPECT_TRUE(slot->dark);

    auto again = record_start(slot, "", 30, {}, false, solid(64, 36, 1, 2, 3), narration);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().message, "a recording is running already (record stop first)");
    // The refused start leaves the running recording as it was.
    EXPECT_EQ(slot->fps, 12u);

    // Half a second at 12 frames a second is 6, and the dark flag passed here replaces the one
    // given at the start.
    ASSERT_TRUE(show_and_hold(slot, solid(64, 36, 9, 9, 9), false, 0.5f).ok());
    EXPECT_EQ(slot->frames_written, 6u);
    EXPECT_FALSE(slot->dark);

    auto stopped = record_stop(slot);
    ASSERT_TRUE(stopped.ok());
    EXPECT_FALSE(slot);
    EXPECT_EQ(json_write(*stopped->find("recording")->find("frames")), "6");
}

TEST_F(StepFixture, VideoStepsWhileRecording) {
    start();
    auto wait = run("wait 1500");
    ASSERT_TRUE(wait.ok());
    EXPECT_TRUE(wait->is_null());
    EXPECT_EQ(slot->frames_written, 45u);

    // Without a length the caption stays for its reading time. Showing it writes none of its own
    // frames: the 180 are written when the next caption comes.
    ASSERT_TRUE(run("caption \"one two three four five six seven eight nine ten eleven twelve thirteen\"").ok());
    EXPECT_EQ(slot->caption->end - slot->caption->first, 180u);  // 6 s read
    ASSERT_TRUE(run("caption \"short\" 1s").ok());
    EXPECT_EQ(slot->frames_written, 45u + 180);  // the first ran its time

    ASSERT_TRUE(run("highlight ask_box").ok());
    EXPECT_EQ(slot->frames_written, 225u + 45);
    auto missing = run("highlight nowhere");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, "no region \"nowhere\" on screen: give x,y,w,h in pixels or one of ask_box");

    ASSERT_TRUE(run("zoom ask_box").ok());
    // The failed highlight has written nothing, so the count goes on from 270. The zoom takes 27
    // frames, 0.9 s.
    EXPECT_EQ(slot->frames_written, 270u + 27);
    EXPECT_EQ(slot->zoom, zoom_target(FracRect{0.1f, 0.1f, 0.3f, 0.05f}));
    ASSERT_TRUE(run("zoom out 0.5s").ok());
    EXPECT_EQ(slot->zoom, (FracRect{0, 0, 1, 1}));
    EXPECT_EQ(slot->frames_written, 297u + 15);

    ASSERT_TRUE(run("chapter Second part").ok());
    EXPECT_EQ(slot->chapters.back().title, "Second part");
}

TEST_F(StepFixture, TitleHeldAsLongAsItsNarration) {
    start();
    // Acts as speech of 5 s, 150 frames from the current one. The title passes no caption and does
    // not ask to block, so the frames are left for the card to write while the speech runs.
    ctx.narrate = [](Recording& rec, const std::string& text, const std::optional<std::string>& caption,
                     bool block) -> Result<JsonValue> {
        EXPECT_FALSE(caption);
        EXPECT_FALSE(block);
        rec.narration_cues.push_back({rec.frames_written, rec.frames_written + 150, text});
        rec.narration_mark = rec.frames_written + 150;
        return JsonValue::object({{"seconds", JsonValue::number_text("5")}});
    };
    ctx.dark = true;
    auto r = run(R"({"action": "title", "title": "Intro", "narrate": "Welcome to the course", "seconds": 2})");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(json_write(*r), "{\"seconds\":5}");
    // The 5 s reported by the narration replace the 2 s of the step, so 150 frames are written
    // instead of 60.
    EXPECT_EQ(slot->frames_written, 150u);
    EXPECT_TRUE(slot->dark);

    ctx.narrate = [](Recording&, const std::string&, const std::optional<std::string>&, bool) -> Result<JsonValue> {
        return JsonValue::object();  // no "seconds": the title keeps its own
    };
    ASSERT_TRUE(run(R"({"action": "title", "title": "Next", "narrate": "Then"})").ok());
    // 90 more frames: 3 s is the length when neither the step nor the narration gives one. The
    // earlier mark at 150 has been reached by now, so it adds no wait.
    EXPECT_EQ(slot->frames_written, 240u);
}

// A NUL character can be neither drawn, spoken nor written into a subtitle or a chapter line. The
// action readers refuse such texts; a step that reaches the recording with one anyway is refused
// before it writes a frame or notes anything (a chapter title once reached the chapters file with
// the NUL byte in it, and a refused title left its chapter and its spoken narration behind).
TEST_F(StepFixture, ATextWithANulIsRefusedBeforeAnything) {
    start();
    // Its 30 frames are still unwritten, so a step that got as far as replacing it would move
    // frames_written off 0.
    ASSERT_TRUE(run("caption \"on screen\" 1s").ok());  // a new caption would first let it run out
    int spoken = 0;
    ctx.narrate = [&spoken](Recording&, const std::string&, const std::optional<std::string>&,
                            bool) -> Result<JsonValue> {
        ++spoken;
        return JsonValue::object();
    };
    // The length is given because a plain C string would end at the NUL and leave just the first
    // letter.
    const std::string nul("a\0b", 3);
    // In the first title both the title and the chapter hold the NUL and the title is named, so it
    // is checked before the chapter. The other titles spoil one text each.
    const std::vector<std::pair<Action, std::string>> cases = {
        {Action::Chapter{nul}, "the chapter title holds a NUL character"},
        {Action::Caption{nul, 2.0f}, "the caption holds a NUL character"},
        {Action::Title{nul, "", "Welcome", nul, std::nullopt}, "the title holds a NUL character"},
        {Action::Title{"Intro", nul, "Welcome", "Intro", std::nullopt}, "the line under the title holds a NUL character"},
        {Action::Title{"Intro", "", "Welcome", nul, std::nullopt}, "the chapter title holds a NUL character"},
        {Action::Title{"Intro", "", nul, "Intro", std::nullopt}, "the narration text holds a NUL character"},
    };
    for (const auto& [action, message] : cases) {
        auto r = perform_video_step(action, ctx);
        ASSERT_TRUE(r.has_value()) << message;
        ASSERT_FALSE(r->ok()) << message;
        EXPECT_EQ(r->error().message, message);
    }
    EXPECT_EQ(spoken, 0);
    EXPECT_EQ(slot->frames_written, 0u);
    EXPECT_TRUE(slot->chapters.empty());
    EXPECT_EQ(slot->caption_cues.size(), 1u);
    EXPECT_TRUE(slot->narration_cues.empty());
}

}  // namespace
}  // namespace kalvor::recording
