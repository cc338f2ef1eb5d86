// A real course of two short lessons built by the real program: each lesson a child run under
// xvfb-run that records the window through ffmpeg and speaks with espeak-ng; then every file of
// every lesson is checked, the pictures by size and the video with ffprobe.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/processes.hpp"
#include "base/json.hpp"
#include "recording/frame_grab.hpp"
#include "recording_test_util.hpp"
#include "child_process.hpp"
#include "xvfb.hpp"

namespace kalvor::recording {
namespace {

namespace fs = std::filesystem;
using quorin::JsonValue;
using testing::lines_of;
using testing::read_text;
using testing::TempDir;
using test::on_path;

// Runs the program with no display, so that every lesson child starts its own virtual one.
int run_without_display(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    return kalvor::test::run_to_end({.argv = args,
                             .env = kalvor::test::changed_environment({"DISPLAY", "WAYLAND_DISPLAY"}),
                             .in = "/dev/null",
                             .out = out,
                             .err = err});
}

JsonValue parse(const std::string& text) {
    auto p = quorin::json_parse(text);
    EXPECT_TRUE(p) << text;
    return p.value;
}

// ffprobe's answer for the video's streams: "codec_type,width,height" lines and the duration.
std::string probe(const fs::path& video) {
    auto run = app::run_program({"ffprobe", "-v", "error", "-show_entries",
                                 "stream=codec_type,width,height:format=duration", "-of", "csv=p=0", video.string()},
                                {app::Stdio::Null, app::Stdio::Pipe, app::Stdio::Null});
    return run ? run->out : std::string();
}

TEST(RealCourse, TwoLessonsRecordedNarratedAndPictured) {
    for (const char* program : {"ffmpeg", "ffprobe", "xvfb-run", "espeak-ng"})
        if (!on_path(program)) GTEST_SKIP() << program << " is not installed";
    TempDir dir;
    const fs::path fixture = fs::path(KALVOR_SOURCE_DIR) / "desktop/tests/recording/fixtures/course";
    fs::copy(fixture, dir / "course", fs::copy_options::recursive);
    const fs::path out = dir / "built";
    const int status = run_without_display(
        {KALVOR_PROGRAM, "--course", (dir / "course" / "course.json").string(), "--out", out.string(), "--headless"},
        dir / "stdout.txt", dir / "stderr.txt");
    if (const char* keep = std::getenv("KALVOR_KEEP_COURSE")) {
        fs::remove_all(keep);
        fs::copy(dir.path, keep, fs::copy_options::recursive);
    }
    const std::vector<std::string> lines = lines_of(read_text(dir / "stdout.txt"));
    ASSERT_EQ(status, 0) << read_text(dir / "stdout.txt") << read_text(dir / "stderr.txt");
    ASSERT_EQ(lines.size(), 3u);

    const JsonValue summary = parse(read_text(out / "course.json"));
    EXPECT_EQ(summary.find("course")->text(), "Bayes on one screen");
    ASSERT_EQ(summary.find("lessons")->size(), 2u);
    EXPECT_TRUE(summary.find("ok")->as_bool());
    const JsonValue done = parse(lines[2]);
    EXPECT_EQ(quorin::json_write(*done.find("total_seconds")), quorin::json_write(*summary.find("total_seconds")));
    EXPECT_EQ(done.find("lessons")->as_count(), 2u);

    const std::vector<std::string> ids = {"beta-interval", "bayes-theorem"};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        SCOPED_TRACE(id);
        const JsonValue line = parse(lines[i]);
        EXPECT_EQ(line.find("lesson")->text(), id);
        ASSERT_TRUE(line.find("ok")->as_bool()) << lines[i];
        const JsonValue& result = *line.find("result");
        const fs::path folder = out / id;
        for (const char* ending : {".script.json", ".log.jsonl", ".mp4", ".srt", ".vtt", ".narration.txt",
                                   ".thumbnail.png", ".contact.png", ".metadata.json"})
            EXPECT_TRUE(fs::is_regular_file(folder / (id + ending))) << ending;
        EXPECT_FALSE(fs::exists(folder / "thumb-frame.png"));
        EXPECT_FALSE(fs::exists(folder / "sheet00.png"));
        EXPECT_TRUE(fs::is_directory(out / "tts-cache"));

        const double seconds = result.find("seconds")->as_f64().value_or(0);
        EXPECT_GT(seconds, 3.0);
        EXPECT_LT(seconds, 60.0);
        EXPECT_EQ(result.find("spoken")->as_count(), 1u);

        const auto thumbnail = read_picture(folder / (id + ".thumbnail.png"));
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->width, 1280u);
        EXPECT_EQ(thumbnail->height, 720u);
        const auto sheet = read_picture(folder / (id + ".contact.png"));
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->width, 2360u);
        EXPECT_EQ(sheet->height, 1024u);

        const std::string probed = probe(folder / (id + ".mp4"));
        EXPECT_NE(probed.find("video,1280,800"), std::string::npos) << probed;
        EXPECT_NE(probed.find("audio"), std::string::npos) << probed;

        const JsonValue metadata = parse(read_text(folder / (id + ".metadata.json")));
        EXPECT_EQ(metadata.find("lesson")->as_count(), i + 1);
        EXPECT_EQ(metadata.find("of")->as_count(), 2u);
        EXPECT_EQ(metadata.find("course")->text(), "Bayes on one screen");
        EXPECT_NE(metadata.find("description")->text().find("Made offline with KALVOR."), std::string::npos);
        EXPECT_EQ(metadata.find("video")->find("width")->as_count(), 1280u);
        EXPECT_EQ(metadata.find("video")->find("height")->as_count(), 800u);
        EXPECT_EQ(metadata.find("video")->find("fps")->as_count(), 15u);
        EXPECT_EQ(metadata.find("files")->find("video")->text(), id + ".mp4");
        EXPECT_EQ(metadata.find("thumbnail_bytes")->as_count(), fs::file_size(folder / (id + ".thumbnail.png")));
        const JsonValue script = parse(read_text(folder / (id + ".script.json")));
        EXPECT_EQ(script.find("record")->find("file")->text(), id + ".mp4");
        EXPECT_EQ(script.find("narration")->find("cache")->text(), (fs::canonical(out) / "tts-cache").string());
        EXPECT_NE(read_text(folder / (id + ".srt")).find("-->"), std::string::npos);
    }
    const JsonValue second = parse(read_text(out / "bayes-theorem" / "bayes-theorem.metadata.json"));
    EXPECT_EQ(quorin::json_write(*second.find("tags")), R"(["bayes theorem"])");
}

// A lesson whose script does not load fails on its own line, as the program run on that script
// says; the other lesson is built and the course ends with status 1 (it used to be refused whole,
// status 2, nothing built). Then "--only" the good lesson into a fresh folder: the summary and the
// done line agree, "ok" and seconds (the summary used to say "ok": false for the lesson left out).
TEST(RealCourse, ALessonWhoseScriptDoesNotLoadFailsAlone) {
    for (const char* program : {"ffmpeg", "ffprobe", "xvfb-run"})
        if (!on_path(program)) GTEST_SKIP() << program << " is not installed";
    TempDir dir;
    testing::write_text(dir / "course.json", R"({"defaults": {"size": "640x480", "record": {"fps": 10, "hold": 0.3}},
        "lessons": [{"id": "a", "steps": ["home", "wait 1000"]}, {"id": "b", "steps": ["home", "# c", "frobnicate"]}]})");
    auto build = [&](const fs::path& out, const std::vector<std::string>& more) {
        std::vector<std::string> args = {KALVOR_PROGRAM, "--course", (dir / "course.json").string(), "--out",
                                         out.string(), "--headless"};
        args.insert(args.end(), more.begin(), more.end());
        return run_without_display(args, dir / "stdout.txt", dir / "stderr.txt");
    };
    // The summary's "total_seconds" and "ok", and the done line's.
    auto agree = [](const JsonValue& summary, const JsonValue& done) {
        for (const char* key : {"total_seconds", "ok"})
            EXPECT_EQ(quorin::json_write(*summary.find(key)), quorin::json_write(*done.find(key))) << key;
    };

    const fs::path all = dir / "all";
    EXPECT_EQ(build(all, {}), 1) << read_text(dir / "stderr.txt");
    std::vector<std::string> lines = lines_of(read_text(dir / "stdout.txt"));
    ASSERT_EQ(lines.size(), 3u) << read_text(dir / "stdout.txt") << read_text(dir / "stderr.txt");
    EXPECT_TRUE(parse(lines[0]).find("ok")->as_bool()) << lines[0];
    const fs::path folder = fs::canonical(all) / "b";
    EXPECT_EQ(lines[1], R"({"lesson":"b","ok":false,"error":"lesson b: the script did not finish (exit status: 2); )"
                        R"(the log is )" +
                            (folder / "b.log.jsonl").string() + R"("})");
    EXPECT_NE(read_text(dir / "stderr.txt")
                  .find((folder / "b.script.json").string() +
                        ": step 3: unknown action \"frobnicate\" (docs/DESKTOP_AUTOMATION.md lists them)\n"),
              std::string::npos)
        << read_text(dir / "stderr.txt");
    JsonValue done = parse(lines[2]);
    EXPECT_EQ(done.find("lessons")->as_count(), 1u);
    EXPECT_FALSE(done.find("ok")->as_bool());
    JsonValue summary = parse(read_text(all / "course.json"));
    ASSERT_EQ(summary.find("lessons")->size(), 1u);
    EXPECT_EQ(summary.find("lessons")->items()[0].find("id")->text(), "a");
    agree(summary, done);
    EXPECT_TRUE(fs::is_regular_file(all / "a" / "a.thumbnail.png"));

    const fs::path only = dir / "only";
    EXPECT_EQ(build(only, {"--only", "a"}), 0) << read_text(dir / "stderr.txt");
    lines = lines_of(read_text(dir / "stdout.txt"));
    ASSERT_EQ(lines.size(), 2u) << read_text(dir / "stdout.txt");
    done = parse(lines[1]);
    EXPECT_TRUE(done.find("ok")->as_bool());
    summary = parse(read_text(only / "course.json"));
    EXPECT_TRUE(summary.find("ok")->as_bool());
    agree(summary, done);
    EXPECT_GT(done.find("total_seconds")->as_f64().value_or(0), 0.0);
}

// A text that the lesson would draw on its thumbnail or write beside its video and that holds a NUL
// character refuses the course as it is read, as a script refuses such a caption: status 2, one
// message naming the lesson and the field, and nothing recorded (the lesson used to be recorded
// first and then fail with "the thumbnail could not be drawn").
TEST(RealCourse, ATextWithANulIsRefusedBeforeAnythingIsRecorded) {
    struct Case {
        const char* lesson;  // the members of the one lesson "a", after its "id" and "steps"
        const char* course;  // members of the course before "lessons"
        const char* message;
    } cases[] = {
        {R"("title": "Intro\u0000duction")", "", R"(lesson a: its "title" holds a NUL character)"},
        {R"("thumbnail": {"title": "\u0000"})", "", R"(lesson a: its "thumbnail" "title" holds a NUL character)"},
        {R"("thumbnail": {"at": 1, "kicker": "Part\u00001"})", "",
         R"(lesson a: its "thumbnail" "kicker" holds a NUL character)"},
        {R"("description": "x\u0000")", "", R"(lesson a: its "description" holds a NUL character)"},
        {R"("title": "Intro")", R"("footer": "\u0000",)", R"(its "footer" holds a NUL character)"},
        {R"("title": "Intro")", R"("course": "A\u0000B",)", R"(its "course" holds a NUL character)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        const fs::path course = dir / "course.json";
        const std::string defaults = R"("defaults": {"size": "640x480", "record": {"fps": 10, "hold": 0.3}})";
        const std::string lesson = R"({"id": "a", "steps": ["home", "wait 500"], )" + std::string(c.lesson) + "}";
        testing::write_text(course, "{" + std::string(c.course) + defaults + R"(, "lessons": [)" + lesson + "]}");
        const int status = run_without_display(
            {KALVOR_PROGRAM, "--course", course.string(), "--out", (dir / "built").string(), "--headless"},
            dir / "stdout.txt", dir / "stderr.txt");
        EXPECT_EQ(status, 2);
        EXPECT_EQ(read_text(dir / "stderr.txt"), course.string() + ": " + c.message + "\n");
        EXPECT_EQ(read_text(dir / "stdout.txt"), "");
        EXPECT_FALSE(fs::exists(dir / "built"));
    }
}

// A byte-order mark is no JSON, to the course reader as to "--script": a course file that starts
// with one is refused at line 1 column 1 (status 2, nothing built), and a lesson whose script file
// starts with one fails on its own line with the same words, before its run starts; "--script" says
// the same of that file (both used to be read as if the mark were not there).
TEST(RealCourse, AByteOrderMarkIsNoJsonAsForAScript) {
    TempDir dir;
    const fs::path folder = fs::canonical(dir.path);
    const std::string bom = "\xEF\xBB\xBF";
    const std::string defaults = R"("defaults": {"size": "640x480", "record": {"fps": 10, "hold": 0.3}})";
    testing::write_text(dir / "marked.json",
                        bom + "{" + defaults + R"(, "lessons": [{"id": "a", "steps": ["home"]}]})");
    testing::write_text(dir / "steps.json", bom + R"(["home", "wait 500"])");
    testing::write_text(dir / "course.json", "{" + defaults + R"(, "lessons": [{"id": "b", "script": "steps.json"}]})");
    auto run = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv = {KALVOR_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_without_display(argv, dir / "stdout.txt", dir / "stderr.txt");
    };
    const std::string at_start = "expected value at line 1 column 1";

    EXPECT_EQ(run({"--course", (folder / "marked.json").string(), "--out", (folder / "one").string(), "--headless"}),
              2);
    EXPECT_EQ(read_text(dir / "stderr.txt"),
              "could not read the course " + (folder / "marked.json").string() + ": " + at_start + "\n");
    EXPECT_EQ(read_text(dir / "stdout.txt"), "");
    EXPECT_FALSE(fs::exists(dir / "one"));

    EXPECT_EQ(run({"--course", (folder / "course.json").string(), "--out", (folder / "two").string(), "--headless"}),
              1);
    EXPECT_EQ(read_text(dir / "stdout.txt"), R"({"lesson":"b","ok":false,"error":"lesson b: )" +
                                                 (folder / "steps.json").string() + ": " + at_start + "\"}\n" +
                                                 R"({"done":true,"lessons":0,"total_seconds":0.0,"ok":false})" + "\n");
    EXPECT_FALSE(fs::exists(dir / "two" / "b"));

    EXPECT_EQ(run({"--script", (folder / "steps.json").string(), "--headless", "--out", (folder / "three").string()}),
              2);
    EXPECT_EQ(read_text(dir / "stderr.txt"),
              (folder / "steps.json").string() + ": the script is not valid JSON: " + at_start + "\n");
}

}  // namespace
}  // namespace kalvor::recording
