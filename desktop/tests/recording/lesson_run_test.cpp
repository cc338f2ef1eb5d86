// One lesson built with a stand-in child (a shell script in place of this program) and stand-in
// ffmpeg or picture makers: the child's arguments, its reports read back, every failure's message,
// the thumbnail's time and kicker, and the child stopped when the lesson fails after starting it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "course_test_util.hpp"
#include "recording/frame_grab.hpp"
#include "recording/lesson_run.hpp"

namespace kalvor::recording {
namespace {

namespace fs = std::filesystem;

using quorin::JsonValue;
using testing::lines_of;
using testing::picture_ffmpeg;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// A parse failure is only reported with the text; the test goes on with whatever value came back,
// so malformed input here shows up as a first failure followed by others.
JsonValue parse(const std::string& text) {
    auto p = quorin::json_parse(text);
    EXPECT_TRUE(p) << text;
    return p.value;
}

// A complete "record stop" report with the values the tests trace: 12.0 seconds gives the
// thumbnail time 4.800 and the sheet length 12.000, and fps 30 reaches the contact sheet. It holds
// no newline, so it compares directly with a log line once "\n" is added. It names intro.mp4, but
// the child only prints this line and writes no such video.
constexpr const char* kRecording =
    R"({"step":3,"action":"record stop","ok":true,"recording":{"file":"intro.mp4","seconds":12.0,"width":1280,)"
    R"("height":720,"fps":30,"frames":360,"digest":"00000000000000ff","chapters":{"youtube_ok":true,"list":[],)"
    R"("problems":[]},"narration":{"spoken":2},"audio":{"loudness_lufs":-16.1}}})";

// Holds one temporary folder, the shell script that plays the child, and a world whose functions
// note their arguments instead of making pictures. Those functions capture this object's address,
// so a Bench must stay where it was built and must not be copied or moved. The order of the first
// members matters too: out and child are initialised from dir.
struct Bench {
    TempDir dir;
    fs::path out = dir / "out";
    fs::path child = dir / "child";
    LessonWorld world;
    // Arguments of the last thumbnail request, in the order ffmpeg, video, title, seconds, kicker,
    // work folder, target. Tests read positions 2, 3 and 4 directly, so a new argument belongs at
    // the end. Empty means that no thumbnail was asked for.
    std::vector<std::string> thumbnail_call;
    // Arguments of the last contact sheet request: ffmpeg, video, work folder, length, frames per
    // second, target.
    std::vector<std::string> sheet_call;

    // The child: the shell text of its body; it logs its arguments to args.txt first.
    explicit Bench(const std::string& body) {
        // Only the outer folder is made here. The folder of the lesson itself is left to the run,
        // which lets tests check that a refused lesson leaves out empty.
        fs::create_directories(out);
        // One argument goes on each line, so that lines_of gives the argument list back. The
        // redirection belongs to the whole loop, so every start of the child creates the file,
        // even without arguments; a missing args.txt therefore proves that the child never
        // started.
        write_text(child, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                              (dir / "args.txt").string() + "'\n" + body);
        ::chmod(child.c_str(), 0755);
        // The path is read when the function is called. The shebang line and mode 0755 together
        // let the script be started like a program.
        world.own_program = [this]() -> Result<std::string> { return child.string(); };
        world.find_ffmpeg = [] { return std::optional<std::string>("ffmpeg-stand-in"); };
        world.make_thumbnail = [this](const std::string& ffmpeg, const fs::path& video, std::string_view title,
                                      double seconds, std::string_view kicker, const fs::path& work,
                                      const fs::path& thumbnail) -> Status {
            // Numbers are kept as text with three decimals, so the tests compare strings such as
            // "4.800" and not floating-point values.
            thumbnail_call = {
                ffmpeg,        video.string(),    std::string(title), three_decimals(seconds), std::string(kicker),
                work.string(), thumbnail.string()};
            return done();
        };
        // Like the thumbnail function, it reports success without writing a picture, so a passing
        // lesson in these tests proves the calls and not the files.
        world.make_contact_sheet = [this](const std::string& ffmpeg, const fs::path& video, const fs::path& work,
                                          double length, std::uint32_t fps, const fs::path& sheet) -> Status {
            sheet_call = {ffmpeg,        video.string(), work.string(), three_decimals(length), std::to_string(fps),
                          sheet.string()};
            return done();
        };
    }
    // With the defaults a lesson is number 1 of 2, hence the kicker "Lesson 1 of 2". The folder of
    // the course is dir, while out is read from the member at each call, so a test can point it
    // elsewhere before running.
    Result<JsonValue> run(const std::string& lesson, bool headless = false, std::uint64_t number = 1,
                          std::uint64_t count = 2) {
        return run_lesson(parse(R"({"course":"C"})"), parse(lesson), number, count, dir.path, out, headless, world);
    }
    fs::path folder(const std::string& id) const { return out / id; }
    // Returned as text because the failure messages quote the path of the log.
    std::string log(const std::string& id) const { return (out / id / (id + ".log.jsonl")).string(); }
};

// Shell text that prints one line unchanged. The quoted 'EOF' keeps the shell from expanding
// dollar signs, backslashes or backquotes in the JSON; the line itself must not be EOF.
std::string say(const std::string& line) { return "cat <<'EOF'\n" + line + "\nEOF\n"; }

TEST(LessonRun, BuildsALesson) {
    // The output mixes what a reader has to cope with: a line that is not JSON and ends in CR LF,
    // a small recording result before the real one, a later "recording" without "frames", and a
    // last line without a newline.
    Bench b(say(R"({"step":1,"action":"home","ok":true})") + "printf 'not json\\r\\n'\n" +
            say(R"({"step":2,"action":"record stop","ok":true,"recording":{"frames":1,"seconds":1.0}})") +
            say(kRecording) + say(R"({"step":4,"action":"x","ok":true,"recording":{"seconds":99}})") +
            "printf '{\"done\":true,\"steps\":4,\"ok\":true}'\n");
    // The id is written "Intro", yet the folder and the files below are all named "intro".
    auto r = b.run(R"({"id":"Intro","title":"Intro to Bayes","steps":["home"]})");
    ASSERT_TRUE(r) << r.error().message;
    const fs::path folder = b.folder("intro");
    EXPECT_EQ(
        lines_of(read_text(b.dir / "args.txt")),
        (std::vector<std::string>{"--script", (folder / "intro.script.json").string(), "--out", folder.string()}));
    const JsonValue script = parse(read_text(folder / "intro.script.json"));
    EXPECT_EQ(script.find("record")->find("file")->text(), "intro.mp4");
    // Every line is kept in order, also the one that is not JSON. The carriage return is gone, and
    // the last line has gained the newline that the child did not print.
    EXPECT_EQ(read_text(folder / "intro.log.jsonl"),
              std::string(R"({"step":1,"action":"home","ok":true})") + "\nnot json\n" +
                  R"({"step":2,"action":"record stop","ok":true,"recording":{"frames":1,"seconds":1.0}})" + "\n" +
                  kRecording + "\n" + R"({"step":4,"action":"x","ok":true,"recording":{"seconds":99}})" + "\n" +
                  R"({"done":true,"steps":4,"ok":true})" + "\n");
    // The later recording result with "frames" is the one used.
    EXPECT_EQ(b.thumbnail_call,
              (std::vector<std::string>{"ffmpeg-stand-in", (folder / "intro.mp4").string(), "Intro to Bayes", "4.800",
                                        "Lesson 1 of 2", folder.string(), (folder / "intro.thumbnail.png").string()}));
    // The sheet gets the whole length and the frame rate of the same recording result, not the 1.0
    // seconds of step 2 or the 99 of step 4.
    EXPECT_EQ(b.sheet_call,
              (std::vector<std::string>{"ffmpeg-stand-in", (folder / "intro.mp4").string(), folder.string(), "12.000",
                                        "30", (folder / "intro.contact.png").string()}));
    // The render time differs from run to run, so it is checked to be a number and then set to
    // null in a copy. The rest of the result can then be compared as one exact text, including the
    // order of its keys.
    JsonValue result = *r;
    ASSERT_TRUE(result.find("render_seconds") && result.find("render_seconds")->is_number());
    result.set("render_seconds", JsonValue::null());
    EXPECT_EQ(quorin::json_write(result),
              R"({"id":"intro","title":"Intro to Bayes","seconds":12.0,"metadata":"intro/intro.metadata.json",)"
              R"("chapters_youtube_ok":true,"spoken":2,"loudness_lufs":-16.1,"digest":"00000000000000ff",)"
              R"("render_seconds":null})");
    const JsonValue metadata = parse(read_text(folder / "intro.metadata.json"));
    EXPECT_EQ(metadata.find("title")->text(), "Intro to Bayes");
    // Equal to the last digit, which would not hold if the metadata and the returned result each
    // took their own time.
    EXPECT_EQ(quorin::json_write(*metadata.find("render_seconds")), quorin::json_write(*r->find("render_seconds")));
}

TEST(LessonRun, HeadlessIsPassedOnLast) {
    Bench b(say(kRecording));
    // The lesson has an empty list of steps and still succeeds: the child's report and exit status
    // decide, not the number of steps.
    ASSERT_TRUE(b.run(R"({"id":"intro","steps":[]})", true));
    EXPECT_EQ(lines_of(read_text(b.dir / "args.txt")).back(), "--headless");
}

TEST(LessonRun, FailuresOfTheChild) {
    struct Case {
        const char* name;
        std::string body;
        std::string want;  // "{log}" stands for the log's path
    };
    // A failed report wins over everything printed after it: step 4 is named although step 5 fails
    // as well. A missing step is shown as null, a missing action or error as nothing. Without a
    // failed report the lesson needs both a recording with "frames" and exit status 0, so status 0
    // alone fails, and so does a full recording followed by exit 2 or signal 9.
    const std::vector<Case> cases = {
        {"first failed step named, not the last line",
         say(R"({"step":3,"action":"home","ok":true})") +
             say(R"j({"step":4,"action":"set x 2","ok":false,"error":"no capability is open (open one first)"})j") +
             say(R"({"step":5,"action":"compute","ok":false,"error":"later"})") +
             say(R"({"done":true,"steps":4,"ok":false})") + "exit 1\n",
         "lesson intro: step 4: set x 2 (no capability is open (open one first)); the log is {log}"},
        {"failed report without a step",
         say(R"({"action":"record stop","ok":false,"error":"ffmpeg: gone"})") + "exit 1\n",
         "lesson intro: step null: record stop (ffmpeg: gone); the log is {log}"},
        {"failed report with nothing else", say(R"({"ok":false})"), "lesson intro: step null:  (); the log is {log}"},
        {"exit 0 without a recording", say(R"({"done":true,"steps":0,"ok":true})"),
         "lesson intro: the script did not finish (exit status: 0); the log is {log}"},
        {"recording without frames", say(R"({"recording":{"seconds":3}})"),
         "lesson intro: the script did not finish (exit status: 0); the log is {log}"},
        {"exit status 2 after a recording", say(kRecording) + "exit 2\n",
         "lesson intro: the script did not finish (exit status: 2); the log is {log}"},
        {"ended by a signal", say(kRecording) + "kill -KILL $$\n",
         "lesson intro: the script did not finish (signal: 9 (SIGKILL)); the log is {log}"},
        // Writes after the reader stopped fail with EPIPE (SIGPIPE is ignored, as this program does).
        {"reading stops at a line that is not UTF-8",
         "trap '' PIPE\n" + say(R"({"done":true})") + "printf '\\377\\n'\n" + say(R"({"ok":false,"step":9})") +
             say(kRecording) + "exit 0\n",
         "lesson intro: the script did not finish (exit status: 0); the log is {log}"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so no log or argument file of an earlier child can satisfy
        // the checks.
        Bench b(c.body);
        auto r = b.run(R"({"id":"intro","steps":["home"]})");
        ASSERT_FALSE(r) << c.name;
        std::string want = c.want;
        // The path is known only once the temporary folder exists. Each expected message must
        // contain "{log}": without it find gives npos, and replace would throw.
        want.replace(want.find("{log}"), 5, b.log("intro"));
        EXPECT_EQ(r.error().message, want) << c.name;
        // The child's failure is noticed before any work on the video, so there is neither a
        // thumbnail request nor metadata.
        EXPECT_TRUE(b.thumbnail_call.empty()) << c.name;
        EXPECT_FALSE(fs::exists(b.folder("intro") / "intro.metadata.json")) << c.name;
    }
    // What the reader stopped at is not in the log.
    Bench b("trap '' PIPE\n" + say(R"({"done":true})") + "printf '\\377\\n'\n" + say(kRecording));
    ASSERT_FALSE(b.run(R"({"id":"intro","steps":[]})"));
    // The valid recording printed after the bad line is missing as well, which is why the lesson
    // fails although the child printed a complete result.
    EXPECT_EQ(read_text(b.log("intro")), "{\"done\":true}\n");
}

// The blocks follow the order of a run: the id, the source of the steps, the folder, the script
// file, the program's path, the start of the child, ffmpeg and the pictures. Each checks what has
// been left on disk when that stage fails.
TEST(LessonRun, FailuresBeforeAndAfterTheChild) {
    {
        Bench b(say(kRecording));
        EXPECT_EQ(b.run(R"({"steps":[]})").error().message, "a lesson has no \"id\"");
        // A number is not turned into a name: 7 gives the same message as no id at all.
        EXPECT_EQ(b.run(R"({"id":7,"steps":[]})").error().message, "a lesson has no \"id\"");
        EXPECT_TRUE(fs::is_empty(b.out));
        EXPECT_EQ(b.run(R"({"id":"intro"})").error().message,
                  "lesson intro: give \"script\" (a file) or \"steps\" (a list)");
        // The script is composed before the lesson's folder is made, so a lesson without a source
        // leaves nothing behind.
        EXPECT_TRUE(fs::is_empty(b.out));
        EXPECT_FALSE(fs::exists(b.dir / "args.txt"));
    }
    {
        Bench b(say(kRecording));
        write_text(b.dir / "file", "x");
        // With a regular file as the output folder, making a folder below it fails with ENOTDIR.
        // That also holds for a user whom file permissions do not stop.
        b.out = b.dir / "file";
        EXPECT_EQ(b.run(R"({"id":"intro","steps":[]})").error().message,
                  "could not make " + (b.dir / "file" / "intro").string() + ": Not a directory");
    }
    {
        Bench b(say(kRecording));
        // A folder already standing at the script's path makes the write fail with EISDIR.
        fs::create_directories(b.folder("intro") / "intro.script.json");
        EXPECT_EQ(b.run(R"({"id":"intro","steps":[]})").error().message,
                  "could not write " + (b.folder("intro") / "intro.script.json").string() + ": Is a directory");
    }
    {
        Bench b(say(kRecording));
        // This message arrives unchanged, without "lesson intro:" in front.
        b.world.own_program = []() -> Result<std::string> { return Failure{"where is this program? gone"}; };
        EXPECT_EQ(b.run(R"({"id":"intro","steps":[]})").error().message, "where is this program? gone");
        // Here the path is delivered but names no file, so the failure comes from starting the
        // child and carries the system's text for ENOENT.
        b.world.own_program = [&]() -> Result<std::string> { return (b.dir / "missing").string(); };
        EXPECT_EQ(b.run(R"({"id":"intro","steps":[]})").error().message,
                  "could not run the lesson's script: No such file or directory");
        // Neither failure leaves a log, since the child was never running.
        EXPECT_FALSE(fs::exists(b.log("intro")));
    }
    {
        // Without ffmpeg the child has run and its log is kept; nothing is made from the video.
        Bench b(say(kRecording));
        b.world.find_ffmpeg = [] { return std::optional<std::string>(); };
        EXPECT_EQ(b.run(R"({"id":"intro","steps":[]})").error().message,
                  "ffmpeg is needed for a course (thumbnails, contact sheets)");
        EXPECT_EQ(read_text(b.log("intro")), std::string(kRecording) + "\n");
        EXPECT_TRUE(b.thumbnail_call.empty());
        EXPECT_FALSE(fs::exists(b.folder("intro") / "intro.metadata.json"));
    }
    {
        Bench b(say(kRecording));
        b.world.make_contact_sheet = [](const std::string&, const fs::path&, const fs::path&, double, std::uint32_t,
                                        const fs::path&) -> Status { return Failure{"ffmpeg failed: no frame"}; };
        EXPECT_EQ(b.run(R"({"id":"intro","steps":[]})").error().message, "ffmpeg failed: no frame");
        // The thumbnail was requested before the sheet failed; the metadata comes after both and
        // is therefore missing.
        EXPECT_FALSE(b.thumbnail_call.empty());
        EXPECT_FALSE(fs::exists(b.folder("intro") / "intro.metadata.json"));
    }
}

TEST(LessonRun, FilesAndMessagesUseTheSlug) {
    // The id is trimmed, put in lower case, joined with hyphens and loses its "!", giving
    // "intro-to-bayes".
    Bench b(say(R"({"step":1,"action":"home","ok":false,"error":"e"})"));
    auto r = b.run(R"({"id":"  Intro to Bayes! ","steps":[]})");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "lesson intro-to-bayes: step 1: home (e); the log is " + b.log("intro-to-bayes"));
    // The script file stays after the child has failed, next to the log that the message names.
    EXPECT_TRUE(fs::exists(b.folder("intro-to-bayes") / "intro-to-bayes.script.json"));
}

TEST(LessonRun, ThumbnailTimeAndKicker) {
    struct Case {
        const char* lesson;
        const char* seconds;
        std::uint64_t number, count;
        const char* at;
        const char* title;
        const char* kicker;
    };
    // Without a usable "at" the picture is taken at 0.4 of the length: 12.0 gives 4.800. A given
    // time is held between 0 and 0.1 seconds before the end, so 100 and 1e999 both become 11.900
    // and -5 becomes 0.000. For 0.05 seconds that upper limit is below zero, and the result is
    // 0.000. The text "3" is no number and leaves the default, just as the kicker 7 does. The
    // title comes from the thumbnail, then the lesson, then the id.
    for (const Case& c : {
             Case{R"({"id":"a","steps":[]})", "12.0", 2, 5, "4.800", "a", "Lesson 2 of 5"},
             Case{R"({"id":"a","title":"T","steps":[],"thumbnail":{"at":100}})", "12.0", 1, 1, "11.900", "T",
                  "Lesson 1 of 1"},
             Case{R"({"id":"a","steps":[],"thumbnail":{"at":"3","kicker":"Start","title":"Shown"}})", "12.0", 3, 4,
                  "4.800", "Shown", "Start"},
             Case{R"({"id":"a","steps":[],"thumbnail":{"at":-5,"kicker":7}})", "12.0", 2, 5, "0.000", "a",
                  "Lesson 2 of 5"},
             Case{R"({"id":"a","steps":[],"thumbnail":{"at":1e999}})", "12.0", 2, 5, "11.900", "a", "Lesson 2 of 5"},
             Case{R"({"id":"a","steps":[]})", "0.05", 2, 5, "0.000", "a", "Lesson 2 of 5"},
             Case{R"({"id":"a","steps":[]})", "\"ten\"", 2, 5, "0.000", "a", "Lesson 2 of 5"},
         }) {
        // The seconds are pasted in as raw JSON, which lets one case supply the text "ten" instead
        // of a number. The lesson still succeeds then, with time 0.000.
        Bench b(say(std::string(R"({"recording":{"frames":1,"seconds":)") + c.seconds + "}}"));
        ASSERT_TRUE(b.run(c.lesson, false, c.number, c.count)) << c.lesson;
        EXPECT_EQ(b.thumbnail_call[3], c.at) << c.lesson;
        EXPECT_EQ(b.thumbnail_call[2], c.title) << c.lesson;
        EXPECT_EQ(b.thumbnail_call[4], c.kicker) << c.lesson;
    }
}

// A log that cannot be created fails the lesson after its child started: the child is stopped
// and waited for, not left running or unreaped.
TEST(LessonRun, ChildStoppedAndWaitedForWhenTheLogFails) {
    // With exec the shell becomes the sleep itself, so the process that is stopped is the one that
    // would run on for 30 seconds, and no grandchild is left behind.
    Bench b("exec sleep 30\n");
    // A folder in the place of the log makes opening it fail.
    fs::create_directories(b.folder("intro") / "intro.log.jsonl");
    auto r = b.run(R"({"id":"intro","steps":[]})");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "could not write " + b.log("intro") + ": Is a directory");
    int status = 0;
    // A result of 0 would mean a child still running, and a positive one a child that had ended
    // without being waited for. The check covers the whole process, so children left over from
    // other tests would fail it too.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);  // no child of this process, running or ended
    EXPECT_EQ(errno, ECHILD);
}

// The whole road with the real thumbnail and contact sheet made through a stand-in ffmpeg.
TEST(LessonRun, PicturesAndMetadataFromTheVideo) {
    Bench b(say(kRecording));
    const fs::path ffmpeg = picture_ffmpeg(b.dir);
    // This replaces every function of the Bench, including the two that note their arguments. The
    // child and ffmpeg must be set after it, or the run would look for the real ones.
    b.world = real_lesson_world();
    b.world.own_program = [&]() -> Result<std::string> { return b.child.string(); };
    b.world.find_ffmpeg = [&] { return std::optional<std::string>(ffmpeg.string()); };
    auto r = b.run(R"({"id":"intro","title":"Beta priors","steps":[]})");
    ASSERT_TRUE(r) << r.error().message;
    const fs::path folder = b.folder("intro");
    // Both pictures are decoded again, so a file that merely exists under the right name is not
    // enough.
    auto thumb = read_picture(folder / "intro.thumbnail.png");
    auto sheet = read_picture(folder / "intro.contact.png");
    ASSERT_TRUE(thumb && sheet);
    EXPECT_EQ(thumb->width, 1280u);
    EXPECT_EQ(thumb->height, 720u);
    EXPECT_EQ(sheet->width, 2360u);
    EXPECT_EQ(sheet->height, 1024u);
    const JsonValue metadata = parse(read_text(folder / "intro.metadata.json"));
    // Names are given relative to the lesson's folder. The child wrote no video, subtitles,
    // chapters or narration script, so those entries are null instead of naming absent files.
    EXPECT_EQ(quorin::json_write(*metadata.find("files")),
              R"({"video":null,"subtitles_srt":null,"subtitles_vtt":null,"chapters":null,"narration_script":null,)"
              R"("thumbnail":"intro.thumbnail.png","contact_sheet":"intro.contact.png","script":"intro.script.json",)"
              R"("log":"intro.log.jsonl"})");
    EXPECT_EQ(metadata.find("thumbnail_bytes")->as_count(), fs::file_size(folder / "intro.thumbnail.png"));
    std::vector<std::string> left;
    // The order of a directory listing is unspecified, hence the sort. The exact list also shows
    // that the work on the pictures left no temporary files in this folder.
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"intro.contact.png", "intro.log.jsonl", "intro.metadata.json",
                                              "intro.script.json", "intro.thumbnail.png"}));
}

TEST(LessonRun, WaitStatusTexts) {
    // The numbers are raw wait statuses as Linux lays them out: the exit code sits in the second
    // byte, so 3 << 8 is 768 and means exit 3. A signal sits in the low seven bits, and 0x80 marks
    // a core dump, so SIGSEGV | 0x80 is 139.
    EXPECT_EQ(wait_status_text(0), "exit status: 0");
    EXPECT_EQ(wait_status_text(3 << 8), "exit status: 3");
    EXPECT_EQ(wait_status_text(SIGKILL), "signal: 9 (SIGKILL)");
    EXPECT_EQ(wait_status_text(SIGSEGV | 0x80), "signal: 11 (SIGSEGV) (core dumped)");
}

}  // namespace
}  // namespace kalvor::recording
