// File texts and times worked out by hand from the frame numbers and frame rates below.
#include "recording/side_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

using namespace testing;
using quorin::json_write;

// The two formatters treat fractions differently: cue_time rounds to the nearest millisecond,
// while chapter_time drops the fraction. So 59.9996 s becomes 00:01:00,000 as a cue time but 0:59
// as a chapter time. Negative times clamp to zero, hours grow past two digits, and a chapter time
// shows its hours field only from 3600 s on.
TEST(SideFiles, TimeTexts) {
    const struct {
        double seconds;
        const char* srt;
        const char* vtt;
        const char* chapter;
    } cases[] = {
        {0, "00:00:00,000", "00:00:00.000", "0:00"},
        {3.5, "00:00:03,500", "00:00:03.500", "0:03"},
        {75.9, "00:01:15,900", "00:01:15.900", "1:15"},
        {59.9996, "00:01:00,000", "00:01:00.000", "0:59"},  // milliseconds carry into the minute
        {599.99, "00:09:59,990", "00:09:59.990", "9:59"},
        {3600, "01:00:00,000", "01:00:00.000", "1:00:00"},
        {3725.25, "01:02:05,250", "01:02:05.250", "1:02:05"},
        {360000, "100:00:00,000", "100:00:00.000", "100:00:00"},
        {-2, "00:00:00,000", "00:00:00.000", "0:00"},
    };
    for (const auto& c : cases) {
        // SRT and WebVTT times differ only in the separator before the milliseconds, so one
        // function serves both.
        EXPECT_EQ(cue_time(c.seconds, ','), c.srt) << c.seconds;
        EXPECT_EQ(cue_time(c.seconds, '.'), c.vtt) << c.seconds;
        EXPECT_EQ(chapter_time(c.seconds), c.chapter) << c.seconds;
    }
}

// A text of up to 42 characters stays on one line. A longer one has the blank nearest to h, half
// its length rounded down, turned into a line break, even if that blank is far from the middle.
// The tab case is 43 characters long, so it is over the limit and shows that a tab is no place to
// break.
TEST(SideFiles, BreakCueLine) {
    const std::string a20(20, 'a'), b22(22, 'b'), b21(21, 'b'), c19(19, 'c');
    const struct {
        std::string text, expected;
    } cases[] = {
        {a20 + " " + b21, a20 + " " + b21},            // 42 characters: one line
        {a20 + " " + b22, a20 + "\n" + b22},           // 43: h = 21, the blank at 20
        {std::string(50, 'x'), std::string(50, 'x')},  // no blank
        // 44 characters, blanks at 20 and 24, h = 22: equally near, the earlier wins.
        {a20 + " bbb " + c19, a20 + "\nbbb " + c19},
        // 43 characters of two bytes each before the blank count as characters, not bytes.
        {std::string("\xc3\xa9\xc3\xa9") + " " + std::string(40, 'z'), "\xc3\xa9\xc3\xa9\n" + std::string(40, 'z')},
        {"tab\tonly\tand\tno\tblank\tat\tall\there\tat\tall\tok",
         "tab\tonly\tand\tno\tblank\tat\tall\there\tat\tall\tok"},
    };
    for (const auto& c : cases) EXPECT_EQ(break_cue_line(c.text), c.expected) << c.text;
}

// Only the last extension is replaced, so a.b.mp4 keeps its "a.b". A name that is nothing but a
// leading dot and letters counts as having no extension and gets the suffix appended, and a path
// without a file name falls back to "video".
TEST(SideFiles, PathsBesideTheVideo) {
    const struct {
        const char *video, *suffix, *expected;
    } cases[] = {
        {"out/intro.mp4", "srt", "out/intro.srt"},
        {"out/intro.mp4", "chapters.txt", "out/intro.chapters.txt"},
        {"out/lesson", "srt", "out/lesson.srt"},
        {"out/.mp4", "srt", "out/.mp4.srt"},
        {"out/a.b.mp4", "vtt", "out/a.b.vtt"},
        {"out/", "srt", "out/video.srt"},
        {"intro.mp4", "narration.txt", "intro.narration.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(side_file_path(c.video, c.suffix).string(), c.expected) << c.video;
}

// Shared fixture at 10 frames a second, so frame 35 is 3.5 s. The empty second cue must appear in
// the narration script but not in the subtitles, and the caption must lose to the narration.
Recording narrated_recording() {
    Recording rec;
    rec.fps = 10;
    rec.frames_written = 1200;  // 120 s
    rec.narration_cues = {{0, 35, "Welcome to the tour of the posterior and of its credible interval."},
                          {40, 41, ""},
                          {50, 75, "The mean is 3.5 units."}};
    rec.caption_cues = {{0, 20, "a caption that is not used"}};
    // The marks fall at 0, 15 and 90.5 s of 120 s. That makes three chapters, the first at zero
    // and the shortest 15 s long, so the problem list stays empty.
    rec.chapters = {{0, "Start"}, {150, "Middle part"}, {905, "End"}};
    // The respelling belongs to the voice alone: subtitles keep "posterior", and the script shows
    // the changed wording on an extra line.
    rec.narration.pronunciations = {{"posterior", "poss teerior"}};
    rec.narration.voice_name = "en_GB-alan";
    return rec;
}

TEST(SideFiles, NarratedRecording) {
    TempDir dir;
    Recording rec = narrated_recording();
    // Two clips for three cues give the "spoken":2 expected in the JSON below, next to "texts":3.
    rec.clips.resize(2);
    quorin::JsonValue result = quorin::JsonValue::object();
    ASSERT_TRUE(write_side_files(rec, dir / "intro.mp4", result).ok());
    const std::string d = dir.path.string();
    // 66 characters, h = 33; the blanks sit at 7, 10, 14, 19, 22, 26, 36, 40, 43, 47, 56: 36 is nearest.
    EXPECT_EQ(read_text(dir / "intro.srt"),
              "1\n00:00:00,000 --> 00:00:03,500\nWelcome to the tour of the posterior\nand of its credible "
              "interval.\n\n"
              "2\n00:00:05,000 --> 00:00:07,500\nThe mean is 3.5 units.\n\n");
    // WebVTT carries the same entries as the SRT file, under a header and without the running
    // numbers.
    EXPECT_EQ(read_text(dir / "intro.vtt"),
              "WEBVTT\n\n"
              "00:00:00.000 --> 00:00:03.500\nWelcome to the tour of the posterior\nand of its credible "
              "interval.\n\n"
              "00:00:05.000 --> 00:00:07.500\nThe mean is 3.5 units.\n\n");
    EXPECT_EQ(read_text(dir / "intro.chapters.txt"), "0:00 Start\n0:15 Middle part\n1:30 End\n");
    // The script lists the cues unwrapped, the empty one included. Its times drop fractions, so
    // frames 40 to 41 read 0:04 to 0:04. A "spoken" line follows only where a pronunciation
    // changed the text.
    EXPECT_EQ(read_text(dir / "intro.narration.txt"),
              "[0:00 - 0:03] Welcome to the tour of the posterior and of its credible interval.\n"
              "    spoken: Welcome to the tour of the poss teerior and of its credible interval.\n"
              "[0:04 - 0:04] \n"
              "[0:05 - 0:07] The mean is 3.5 units.\n");
    // The comparison covers the whole text, so key order matters too. Chapter "seconds" keeps the
    // fraction (905 / 10 = 90.5) that "time" drops.
    EXPECT_EQ(json_write(result),
              "{\"subtitles\":{\"srt\":\"" + d + "/intro.srt\",\"vtt\":\"" + d +
                  "/intro.vtt\",\"cues\":2,\"from\":\"narration\"},"
                  "\"chapters\":{\"file\":\"" +
                  d +
                  "/intro.chapters.txt\",\"list\":[{\"seconds\":0,\"time\":\"0:00\",\"title\":\"Start\"},"
                  "{\"seconds\":15,\"time\":\"0:15\",\"title\":\"Middle part\"},"
                  "{\"seconds\":90.5,\"time\":\"1:30\",\"title\":\"End\"}],\"youtube_ok\":true,\"problems\":[]},"
                  "\"narration\":{\"texts\":3,\"script\":\"" +
                  d + "/intro.narration.txt\",\"spoken\":2,\"voice\":\"en_GB-alan\"}}");
}

TEST(SideFiles, UnspokenTextsGetANote) {
    TempDir dir;
    Recording rec = narrated_recording();
    rec.unspoken = 3;
    quorin::JsonValue result = quorin::JsonValue::object();
    ASSERT_TRUE(write_side_files(rec, dir / "intro.mp4", result).ok());
    const auto* narration = result.find("narration");
    ASSERT_NE(narration, nullptr);
    // The fixture names a voice, yet with no clips and all three texts unspoken none was used, so
    // the result reports null.
    EXPECT_EQ(json_write(*narration->find("voice")), "null");
    EXPECT_EQ(narration->find("note")->text(),
              "no text-to-speech program: 3 of 3 texts were not spoken (their time is estimated from the words); the "
              "subtitles and the narration script are written");
    // A reason given by the narration takes the place of the general opening of the note; the
    // count after it stays.
    rec.narration.reason = "piper was not found";
    // A fresh object keeps the note of the first call from being found again. The files of that
    // call are still there, so this one also has to write over existing files.
    result = quorin::JsonValue::object();
    ASSERT_TRUE(write_side_files(rec, dir / "intro.mp4", result).ok());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(result.find("narration")->find("note")->text().rfind("piper was not found: 3 of 3", 0), 0u);
}

TEST(SideFiles, CaptionsWhenNothingIsNarrated) {
    TempDir dir;
    Recording rec;
    rec.fps = 0;  // counts as 1
    rec.frames_written = 9;
    // The double blank and the tab each come out as a single blank, and the empty caption yields
    // no entry, hence one cue in the result.
    rec.caption_cues = {{2, 5, "Type  the\tquestion"}, {6, 6, ""}};
    quorin::JsonValue result = quorin::JsonValue::object();
    ASSERT_TRUE(write_side_files(rec, dir / "v", result).ok());
    EXPECT_EQ(read_text(dir / "v.srt"), "1\n00:00:02,000 --> 00:00:05,000\nType the question\n\n");
    EXPECT_FALSE(fs::exists(dir / "v.narration.txt"));
    EXPECT_FALSE(fs::exists(dir / "v.chapters.txt"));
    EXPECT_EQ(json_write(*result.find("subtitles")->find("cues")), "1");
    EXPECT_EQ(result.find("subtitles")->find("from")->text(), "captions");
    EXPECT_EQ(result.find("narration"), nullptr);
    EXPECT_EQ(result.find("chapters"), nullptr);
}

// Having narration cues at all decides the source, not whether they hold text. An empty narration
// therefore gives no subtitle files instead of falling back to the captions, while its script is
// still written.
TEST(SideFiles, EmptyNarrationTextsHideTheCaptions) {
    TempDir dir;
    Recording rec;
    // The frame rate is left at its default here, and the 0:01 expected below depends on it.
    rec.narration_cues = {{0, 30, ""}};
    rec.caption_cues = {{0, 30, "shown"}};
    quorin::JsonValue result = quorin::JsonValue::object();
    ASSERT_TRUE(write_side_files(rec, dir / "v.mp4", result).ok());
    EXPECT_FALSE(fs::exists(dir / "v.srt"));
    EXPECT_FALSE(fs::exists(dir / "v.vtt"));
    EXPECT_EQ(read_text(dir / "v.narration.txt"), "[0:00 - 0:01] \n");
    EXPECT_EQ(result.find("subtitles"), nullptr);
    EXPECT_EQ(json_write(*result.find("narration")->find("texts")), "1");
}

TEST(SideFiles, NothingToWrite) {
    TempDir dir;
    Recording rec;
    rec.frames_written = 100;
    quorin::JsonValue result = quorin::JsonValue::object();
    ASSERT_TRUE(write_side_files(rec, dir / "v.mp4", result).ok());
    EXPECT_EQ(json_write(result), "{}");
    EXPECT_TRUE(fs::is_empty(dir.path));
}

// Chapter lengths are differences of whole seconds, and the last chapter runs to the end of the
// video. In "late first chapter" that gives 86 − 75 = 11, 97 − 86 = 11 and 100 − 97 = 3, so only C
// is short.
TEST(SideFiles, ChapterProblems) {
    const struct {
        const char* name;
        std::uint32_t fps;
        std::uint64_t frames;
        std::vector<ChapterMark> chapters;
        std::string problems;
    } cases[] = {
        // 0.6 s rounds down to 0: the first check passes; 5 − 0 is below 10.
        {"one chapter",
         10,
         50,
         {{6, "Intro"}},
         "[\"1 chapters; YouTube shows chapters from three\",\"\\\"Intro\\\" is shorter than 10 s\"]"},
        // 0, 12 and 20.5 s in 30 s: 20 − 12 = 8 is short, 30 − 20 = 10 is not.
        {"three chapters", 2, 60, {{0, "A"}, {24, "B"}, {41, "C"}}, "[\"\\\"B\\\" is shorter than 10 s\"]"},
        {"late first chapter",
         1,
         100,
         {{75, "A"}, {86, "B"}, {97, "C"}},
         "[\"the first chapter starts at 1:15, not 0:00\",\"\\\"C\\\" is shorter than 10 s\"]"},
        // A chapter marked after the last frame counts as short, not as a huge length.
        {"chapter after the end", 1, 30, {{0, "A"}, {10, "B"}, {40, "C"}}, "[\"\\\"C\\\" is shorter than 10 s\"]"},
        {"no problem", 1, 30, {{0, "A"}, {10, "B"}, {20, "C"}}, "[]"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that a chapter file from an earlier one cannot satisfy
        // the existence check.
        TempDir dir;
        Recording rec;
        rec.fps = c.fps;
        rec.frames_written = c.frames;
        rec.chapters = c.chapters;
        quorin::JsonValue result = quorin::JsonValue::object();
        // Chapter problems are reported in the result and are not errors: the call succeeds and
        // the file is written all the same.
        ASSERT_TRUE(write_side_files(rec, dir / "v.mp4", result).ok()) << c.name;
        const auto* chapters = result.find("chapters");
        ASSERT_NE(chapters, nullptr) << c.name;
        EXPECT_EQ(json_write(*chapters->find("problems")), c.problems) << c.name;
        EXPECT_EQ(json_write(*chapters->find("youtube_ok")), c.problems == "[]" ? "true" : "false") << c.name;
        EXPECT_TRUE(fs::exists(dir / "v.chapters.txt")) << c.name;
    }
}

// The files are written in the order srt, vtt, chapters. A failure at the second leaves the first
// on disk, never reaches the third, and adds nothing to the result, not even the subtitles entry.
TEST(SideFiles, FirstFileThatCannotBeWrittenEndsIt) {
    TempDir dir;
    Recording rec = narrated_recording();
    fs::create_directory(dir / "intro.vtt");  // a folder where the file should go
    quorin::JsonValue result = quorin::JsonValue::object();
    const Status st = write_side_files(rec, dir / "intro.mp4", result);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().message, "could not write " + (dir / "intro.vtt").string() + ": Is a directory");
    EXPECT_TRUE(fs::exists(dir / "intro.srt"));
    EXPECT_FALSE(fs::exists(dir / "intro.chapters.txt"));
    EXPECT_EQ(json_write(result), "{}");
    // No temporary file is left behind.
    std::size_t entries = 0;
    for (auto& e : fs::directory_iterator(dir.path)) (void)e, ++entries;
    // The two entries are intro.srt and the folder intro.vtt.
    EXPECT_EQ(entries, 2u);

    // Parent folders are not created, so this call already fails at the srt file, the first one
    // written.
    const Status missing = write_side_files(rec, dir / "no/such/intro.mp4", result);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message,
              "could not write " + (dir / "no/such/intro.srt").string() + ": No such file or directory");
}

// Opening the path for writing would go through the link and overwrite its target. The name itself
// must end up as a regular file, with the target unchanged.
TEST(SideFiles, PlantedLinkIsReplacedNotFollowed) {
    TempDir dir;
    write_text(dir / "victim", "keep me");
    fs::create_symlink(dir / "victim", dir / "intro.srt");
    Recording rec = narrated_recording();
    quorin::JsonValue result = quorin::JsonValue::object();
    ASSERT_TRUE(write_side_files(rec, dir / "intro.mp4", result).ok());
    EXPECT_EQ(read_text(dir / "victim"), "keep me");
    EXPECT_FALSE(fs::is_symlink(dir / "intro.srt"));
    EXPECT_EQ(read_text(dir / "intro.srt").rfind("1\n00:00:00,000", 0), 0u);
}

// Runs the whole path from start to finish, to show that finish_recording writes the side files
// itself and puts their entries into its own result.
TEST(SideFiles, FinishingAFramesRecordingWritesThem) {
    TempDir dir;
    auto rec = start_recording(dir / "v.mp4", 10, {.pointer = true, .frames = true}, false, solid(4, 4, 1, 1, 1));
    ASSERT_TRUE(rec.ok());
    // Added before any frame is written, so the mark falls on frame 0 and reads 0:00.
    add_chapter(*rec, "Only");
    ASSERT_TRUE(write_frames(*rec, 20).ok());
    rec->caption_cues = {{0, 20, "Hello"}};
    // The recording is moved into the call, so from here on only the result and the files may be
    // examined. Its 20 frames at 10 a second give the caption's end at 2 s.
    auto result = finish_recording(std::move(*rec), finish_hooks());
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(read_text(dir / "v.srt"), "1\n00:00:00,000 --> 00:00:02,000\nHello\n\n");
    EXPECT_EQ(read_text(dir / "v.chapters.txt"), "0:00 Only\n");
    EXPECT_NE(result->find("subtitles"), nullptr);
    EXPECT_NE(result->find("chapters"), nullptr);
}

}  // namespace
}  // namespace kalvor::recording
