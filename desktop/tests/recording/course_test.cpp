// The course build with a stand-in lesson run: lesson ids, selection, lesson lines, the summary,
// the done line and the exit status; courses refused before anything is built.
#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdlib>
#include <string>

#include "automation/script.hpp"
#include "recording/course.hpp"
#include "recording/lesson_script.hpp"
#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

namespace fs = std::filesystem;

using quorin::JsonValue;
using testing::lines_of;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// Pins the rules that turn a lesson's id or title into its folder name: ASCII letters are lowered,
// digits and underscores stay, and a run of other bytes becomes one hyphen, dropped at either end.
// "Beta(2, 3) prior" gives beta-2-3-prior.
TEST(LessonSlug, Table) {
    struct Case {
        const char* text;
        const char* id;
    };
    // Bytes outside ASCII count as separators, so "Über" loses its first letter and "日本語" has
    // nothing left. A text with nothing left falls back to "lesson", while "__" survives because
    // underscores are kept. The literal with \xff is split in two because a following "b" would be
    // read as another hex digit of the escape.
    for (const Case& c : {Case{"  Intro to Bayes!  ", "intro-to-bayes"}, Case{"Über", "ber"}, Case{"A_b--C", "a_b-c"},
                          Case{"!!!", "lesson"}, Case{"", "lesson"}, Case{"\u3000x\u00a0", "x"},
                          Case{"Beta(2, 3) prior", "beta-2-3-prior"}, Case{"__", "__"},
                          Case{"a\xff"
                               "b",
                               "a-b"},
                          Case{"日本語", "lesson"}, Case{"Lesson 10", "lesson-10"}}) {
        EXPECT_EQ(lesson_slug(c.text), c.id) << c.text;
    }
}

// Captured standard output and error of one course run.
struct Captured {
    // In these tests 0 means everything asked for was built, 1 that a lesson or the summary
    // failed, and 2 that the course was refused before a lesson ran.
    int status = 0;
    // Standard output split into lines: one JSON object for a lesson that ran, then the done line.
    std::vector<std::string> out;
    // Kept as one text, so tests can compare the exact message with its final newline.
    std::string err;
};

// Runs run_course in a temporary folder with a lesson run that records its calls and renders
// nothing. The lambda captures this, so a bench has to be used where it was constructed: a copy
// would go on recording into the first bench's list.
struct CourseBench {
    TempDir dir;
    // An entry reads "id n/count", as in "two 2/5", with "?" in place of an id that is missing or
    // not a string.
    std::vector<std::string> built;  // ids of the lessons handed to the lesson run
    // Each lesson's result: {"seconds": lesson "seconds"} unless the lesson has "fail".
    RunLesson run_lesson = [this](const JsonValue&, const JsonValue& lesson, std::uint64_t n, std::uint64_t count,
                                  const fs::path&, const fs::path&, bool) -> Result<JsonValue> {
        const JsonValue* id = lesson.find("id");
        // Recorded before the failure checks below, so a lesson that fails still shows up as
        // handed over.
        built.push_back((id && id->is_string() ? id->text() : "?") + " " + std::to_string(n) + "/" +
                        std::to_string(count));
        // The message appears word for word in the "error" of the lesson's output line, which the
        // tests compare.
        if (!id || !id->is_string()) return Failure{"a lesson has no \"id\""};
        // The text of "fail" becomes the error message, so a course text can choose which lesson
        // breaks and with what words.
        if (const JsonValue* f = lesson.find("fail")) return Failure{f->text()};
        JsonValue r = JsonValue::object();
        r.add("id", *id);
        // Copied without checking its type, so a string or an overflowing number reaches the code
        // that adds up the total.
        if (const JsonValue* s = lesson.find("seconds")) r.add("seconds", *s);
        return r;
    };

    // Writes the course file if course_text is not empty, runs the course and returns what it
    // printed. An empty text leaves the disk alone, which lets a test prepare the file itself or
    // have none at all.
    Captured run(const std::string& course_text, CourseRun how) {
        if (how.course_file.empty()) how.course_file = (dir / "c.json").string();
        if (!course_text.empty()) write_text(how.course_file, course_text);
        char* out_buf = nullptr;
        char* err_buf = nullptr;
        std::size_t out_size = 0, err_size = 0;
        // The memory streams grow their buffers as needed; pointer and size are only dependable
        // after a flush or a close.
        std::FILE* out = ::open_memstream(&out_buf, &out_size);
        std::FILE* err = ::open_memstream(&err_buf, &err_size);
        Captured c;
        c.status = run_course(how, out, err, run_lesson);
        // Both streams are closed before the buffers are read, since closing stores the final
        // pointer and size.
        std::fclose(out);
        std::fclose(err);
        // Built from the size and not from a terminator, so a NUL byte in the output would be kept
        // and not cut the text short.
        c.out = lines_of(std::string(out_buf, out_size));
        c.err = std::string(err_buf, err_size);
        // The buffers of open_memstream belong to the caller and come from malloc, hence free and
        // not delete.
        std::free(out_buf);
        std::free(err_buf);
        return c;
    }
    // Run settings with the out folder inside the bench's folder; the course file stays empty so
    // that run fills in c.json.
    CourseRun to(const std::string& out) {
        CourseRun r;
        r.out = (dir / out).string();
        return r;
    }
};

// Goes through the faults that refuse a course as a whole. For each one the status is 2, standard
// output is empty, no lesson runs and not even the out folder is made.
TEST(Course, RefusedBeforeAnythingIsBuilt) {
    // Exactly the 1000 bytes that are allowed, so one more character goes over the limit.
    const std::string at_limit(1000, 't');
    const std::string long_title = R"({"lessons":[{"id":"a","title":")" + at_limit + "u" + R"("}]})";
    const std::string long_thumbnail_title = R"({"lessons":[{"id":"a","title":")" + at_limit +
                                             R"("},{"id":"b","thumbnail":{"title":")" + at_limit + "\u00e9" + R"("}}]})";
    // The title sits at the limit and the kicker is one byte over, so the message shows that the
    // two are measured separately.
    const std::string long_kicker = R"({"lessons":[{"id":"a","thumbnail":{"title":")" + at_limit + R"(","kicker":")" +
                                    at_limit + "k" + R"("}}]})";
    struct Case {
        const char* name;
        const char* text;  // nullptr: no course file at all
        std::string want;  // "{c}" stands for the course file's path
    };
    // Several entries borrow their text through c_str() from the strings above, which therefore
    // have to outlive this list.
    const std::vector<Case> cases = {
        {"unreadable", nullptr, "could not read the course {c}: No such file or directory\n"},
        {"not JSON", "{\"lessons\": [}", "could not read the course {c}: "},
        {"an array", "[{\"id\":\"a\"}]", "{c}: the course has no \"lessons\" list\n"},
        {"lessons an object", R"({"lessons":{"id":"a"}})", "{c}: the course has no \"lessons\" list\n"},
        {"two lessons, one id", R"({"lessons":[{"id":"Intro"},{"id":"b"},{"id":"intro!"}]})",
         "{c}: lessons 1 and 3 both have the id \"intro\" (each lesson needs its own folder)\n"},
        {"two titles in another script", R"({"lessons":[{"id":"Ärger"},{"id":"Örger"}]})",
         "{c}: lessons 1 and 2 both have the id \"rger\" (each lesson needs its own folder)\n"},
        // Titles drawn on the thumbnail have a caption's limit (a title of a megabyte took minutes).
        {"a title too long", long_title.c_str(), "{c}: lesson a: its \"title\" is at most 1000 bytes long\n"},
        {"a thumbnail title too long", long_thumbnail_title.c_str(),
         "{c}: lesson b: its \"thumbnail\" \"title\" is at most 1000 bytes long\n"},
        {"a kicker too long", long_kicker.c_str(),
         "{c}: lesson a: its \"thumbnail\" \"kicker\" is at most 1000 bytes long\n"},
        // A byte-order mark is no JSON, to the course reader as to a script's.
        {"a byte-order mark", "\xEF\xBB\xBF{\"lessons\": []}",
         "could not read the course {c}: expected value at line 1 column 1\n"},
        // Texts drawn on the thumbnail or written beside the video hold no NUL, as a script's do not.
        {"a NUL in a title", R"({"lessons":[{"id":"a","title":"x"},{"id":"b","title":"\u0000"}]})",
         "{c}: lesson b: its \"title\" holds a NUL character\n"},
        {"a NUL in a thumbnail title", R"({"lessons":[{"id":"a","thumbnail":{"title":"a\u0000b"}}]})",
         "{c}: lesson a: its \"thumbnail\" \"title\" holds a NUL character\n"},
        {"a NUL in a kicker", R"({"lessons":[{"id":"a","thumbnail":{"kicker":"\u0000"}}]})",
         "{c}: lesson a: its \"thumbnail\" \"kicker\" holds a NUL character\n"},
        {"a NUL in a description", R"({"lessons":[{"id":"a","description":"\u0000"}]})",
         "{c}: lesson a: its \"description\" holds a NUL character\n"},
        {"a NUL in the footer", R"({"footer":"\u0000","lessons":[]})", "{c}: its \"footer\" holds a NUL character\n"},
        {"a NUL in the course's title", R"({"course":"\u0000","lessons":[]})",
         "{c}: its \"course\" holds a NUL character\n"},
    };
    // A fresh bench for each case keeps one case's files and recorded lessons from hiding a fault
    // in the next.
    for (const Case& c : cases) {
        CourseBench b;
        const std::string path = (b.dir / "c.json").string();
        if (c.text) write_text(path, c.text);
        // The empty text tells run not to write the file, so the case with a null text really
        // meets a missing c.json.
        Captured got = b.run("", b.to("out"));
        std::string want = c.want;
        // Every expected text has to contain "{c}": without it find returns npos and replace
        // throws.
        want.replace(want.find("{c}"), 3, path);
        EXPECT_EQ(got.status, 2) << c.name;
        // Only the start is compared, because the "not JSON" case leaves out the parser's own
        // words. The other expected texts end in a newline and so cover a whole line.
        EXPECT_EQ(got.err.substr(0, want.size()), want) << c.name;
        EXPECT_TRUE(got.out.empty()) << c.name;
        EXPECT_TRUE(b.built.empty()) << c.name;
        EXPECT_FALSE(fs::exists(b.dir / "out")) << c.name;
    }
}

// Lines and columns count from 1. On the second line the space is column 1, the opening bracket
// column 13 and the stray brace column 14.
TEST(Course, ParserPositionInTheMessage) {
    CourseBench b;
    Captured got = b.run("{\n \"lessons\": [}", b.to("out"));
    EXPECT_NE(got.err.find(" at line 2 column 14\n"), std::string::npos) << got.err;
}

// The lessons without a usable id are all printed as "lesson", yet that shared fallback does not
// count as a duplicate id. Each fails in its own run, and the valid lesson between them is still
// built.
TEST(Course, LessonsWithoutAnIdShareNoFolderAndAreNotRefused) {
    CourseBench b;
    // The second lesson is a bare number and the last has an array as its id, so looking up a
    // member must cope with a value that is not an object.
    Captured got = b.run(R"({"lessons":[{"title":"a"},5,{"id":"b","seconds":1.5},{"id":["x"]}]})", b.to("out"));
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out, (std::vector<std::string>{R"({"lesson":"lesson","ok":false,"error":"a lesson has no \"id\""})",
                                                 R"({"lesson":"lesson","ok":false,"error":"a lesson has no \"id\""})",
                                                 R"({"lesson":"b","ok":true,"result":{"id":"b","seconds":1.5}})",
                                                 R"({"lesson":"lesson","ok":false,"error":"a lesson has no \"id\""})",
                                                 R"({"done":true,"lessons":1,"total_seconds":1.5,"ok":false})"}));
    // The numbers count positions in the whole course, including the lessons that fail, so b is 3
    // of 4.
    EXPECT_EQ(b.built, (std::vector<std::string>{"? 1/4", "? 2/4", "b 3/4", "? 4/4"}));
}

TEST(Course, EmptyCourse) {
    CourseBench b;
    // Neither deep nor deep/out exists yet, so the build has to make the parent folders as well.
    Captured got = b.run(R"({"course":"Bayes","lessons":[]})", b.to("deep/out"));
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, (std::vector<std::string>{R"({"done":true,"lessons":0,"total_seconds":0.0,"ok":true})"}));
    // With no lessons the summary is still written, with a null description and a total of 0.0,
    // which keeps its decimal point.
    EXPECT_EQ(read_text(b.dir / "deep/out/course.json"),
              "{\n  \"course\": \"Bayes\",\n  \"description\": null,\n  \"lessons\": [],\n  \"total_seconds\": 0.0,\n"
              "  \"ok\": true\n}\n");
    EXPECT_EQ(got.err, "");
}

// Checks which lessons are built, how they are numbered and what is summed. The sum takes finite
// numbers only: 12.3456 + 7.0001 = 19.3457 is printed as 19.346, while the string "5" and the
// overflowing 1e999 add nothing.
TEST(Course, SelectionNumbersAndTotals) {
    const std::string course =
        R"({"course":"C","description":{"d":1},"lessons":[{"id":"Intro","seconds":12.3456},)"
        R"({"id":"two","fail":"lesson two: step 1: home (e) failed"},{"id":"three","seconds":7.0001},)"
        R"({"id":"four","seconds":"5"},{"id":"five","seconds":1e999}]})";
    struct Case {
        const char* name;
        std::vector<std::string> only;
        std::vector<std::string> built;
        int status;
        const char* done;
    };
    // Entries of "only" are matched after the same reduction as lesson ids, so "THREE" and "
    // Intro! " find their lessons and a repeat builds nothing twice. A chosen lesson keeps its
    // place in the course: three stays 3/5 though it is built second. Leaving out the failing
    // lesson two turns the status to 0.
    for (const Case& c : {
             Case{"all",
                  {},
                  {"Intro 1/5", "two 2/5", "three 3/5", "four 4/5", "five 5/5"},
                  1,
                  R"({"done":true,"lessons":4,"total_seconds":19.346,"ok":false})"},
             Case{"only, repeated and in other case",
                  {"intro", "Intro", "THREE"},
                  {"Intro 1/5", "three 3/5"},
                  0,
                  R"({"done":true,"lessons":2,"total_seconds":19.346,"ok":true})"},
             Case{"only by its written form",
                  {" Intro! "},
                  {"Intro 1/5"},
                  0,
                  R"({"done":true,"lessons":1,"total_seconds":12.346,"ok":true})"},
         }) {
        CourseBench b;
        CourseRun how = b.to("out");
        how.only = c.only;
        Captured got = b.run(course, how);
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(b.built, c.built) << c.name;
        // Has to stop the test here, because back() on an empty list is undefined.
        ASSERT_FALSE(got.out.empty()) << c.name;
        EXPECT_EQ(got.out.back(), c.done) << c.name;
        // One output line for each lesson that was run, plus the done line.
        EXPECT_EQ(got.out.size(), c.built.size() + 1) << c.name;
        const auto summary = quorin::json_parse(read_text(b.dir / "out/course.json"));
        ASSERT_TRUE(summary) << c.name;
        EXPECT_EQ(quorin::json_write(*summary.value.find("description")), R"({"d":1})");
        // The summary lists only lessons that succeeded. A status other than 0 means here that
        // exactly lesson two failed, hence one entry less.
        EXPECT_EQ(summary.value.find("lessons")->size(), c.built.size() - (c.status ? 1 : 0)) << c.name;
        // The done line carries the summary's values: "ok" when no lesson of this build failed.
        const auto done = quorin::json_parse(got.out.back());
        // Compared as written JSON, so both places must agree in spelling too, such as 2.0 against
        // 2.
        for (const char* key : {"total_seconds", "ok"})
            EXPECT_EQ(quorin::json_write(*summary.value.find(key)), quorin::json_write(*done.value.find(key)))
                << c.name << ": " << key;
    }
    CourseBench b;
    Captured got = b.run(course, b.to("out"));
    // The lesson's failure message is passed on unchanged as "error".
    EXPECT_EQ(got.out[1], R"({"lesson":"two","ok":false,"error":"lesson two: step 1: home (e) failed"})");
    // The line carries the reduced id "intro", while the result keeps the id as the lesson run
    // returned it, "Intro".
    EXPECT_EQ(got.out[0], R"({"lesson":"intro","ok":true,"result":{"id":"Intro","seconds":12.3456}})");
}

// An id that names no lesson is a typing mistake: nothing is built, and the summary of an earlier
// build stays as it was.
TEST(Course, AnOnlyIdThatMatchesNoLessonIsRefused) {
    CourseBench b;
    fs::create_directories(b.dir / "out");
    write_text(b.dir / "out" / "course.json", "earlier");
    CourseRun how = b.to("out");
    // One of the two ids is valid; a single unknown one is enough to refuse the run, and intro is
    // not built either.
    how.only = {"intro", "six"};
    Captured got = b.run(R"({"lessons":[{"id":"Intro"},{"id":"two"}]})", how);
    EXPECT_EQ(got.status, 2);
    // The message lists the ids in their reduced form, so "Intro" appears as intro.
    EXPECT_EQ(got.err, (b.dir / "c.json").string() + ": no lesson has the id \"six\" (the lessons are intro, two)\n");
    EXPECT_TRUE(got.out.empty());
    EXPECT_TRUE(b.built.empty());
    EXPECT_EQ(read_text(b.dir / "out" / "course.json"), "earlier");
}

// A partial build replaces its lessons' entries in the summary and keeps the others, in the
// course's order; the summary is "ok" when no lesson of this build failed, and the done line
// carries its "total_seconds" and "ok".
TEST(Course, APartialBuildKeepsTheOtherLessonsInTheSummary) {
    CourseBench b;
    const std::string course =
        R"({"course":"C","lessons":[{"id":"a","seconds":1},{"id":"b","seconds":2},{"id":"c","seconds":4}]})";
    // The first full build leaves a summary with the seconds 1, 2 and 4, on which the partial
    // builds below depend. Without it there would be nothing to keep.
    ASSERT_EQ(b.run(course, b.to("out")).status, 0);
    const std::string rebuilt =
        R"({"course":"C","lessons":[{"id":"a","seconds":1},{"id":"b","seconds":2.5},{"id":"c","seconds":4}]})";
    CourseRun how = b.to("out");
    how.only = {"b"};
    Captured got = b.run(rebuilt, how);
    EXPECT_EQ(got.status, 0);
    // "lessons" counts only this build, but the total covers the whole summary: 1 + 2.5 + 4 = 7.5.
    EXPECT_EQ(got.out.back(), R"({"done":true,"lessons":1,"total_seconds":7.5,"ok":true})");
    auto summary = quorin::json_parse(read_text(b.dir / "out" / "course.json"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(quorin::json_write(*summary.value.find("lessons")),
              R"([{"id":"a","seconds":1},{"id":"b","seconds":2.5},{"id":"c","seconds":4}])");
    EXPECT_EQ(quorin::json_write(*summary.value.find("total_seconds")), "7.5");
    EXPECT_EQ(quorin::json_write(*summary.value.find("ok")), "true");

    // A rebuild that fails drops that lesson's old entry: its files are no longer those listed.
    how.only = {"c"};
    // This course text gives a and b no seconds. Their entries must therefore come from the
    // summary on disk, not from the course, for the next checks to hold.
    got = b.run(R"({"course":"C","lessons":[{"id":"a"},{"id":"b"},{"id":"c","fail":"broke"}]})", how);
    EXPECT_EQ(got.status, 1);
    summary = quorin::json_parse(read_text(b.dir / "out" / "course.json"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(quorin::json_write(*summary.value.find("lessons")),
              R"([{"id":"a","seconds":1},{"id":"b","seconds":2.5}])");
    EXPECT_EQ(quorin::json_write(*summary.value.find("ok")), "false");
    // No lesson succeeded in this build, so the count is 0, while the kept entries still sum to 1
    // + 2.5 = 3.5.
    EXPECT_EQ(got.out.back(), R"({"done":true,"lessons":0,"total_seconds":3.5,"ok":false})");
}

// With "--out" the course's own folder, a lesson whose script is where the build writes its
// generated script (a script taken from an earlier build) would lose it; so would a pronunciation
// list kept in a lesson folder. Refused before anything is built.
TEST(Course, NeverWritesOverAFileItReads) {
    // All cases share this bench, which works because none of them may build a lesson or change a
    // file.
    CourseBench b;
    fs::create_directories(b.dir / "intro");
    fs::create_directories(b.dir / "two");
    write_text(b.dir / "intro" / "intro.script.json", R"({"steps":["home"]})");
    // The expected messages use the canonical folder, since the paths in them are resolved, while
    // the course file in front of them is printed as it was given.
    struct Case {
        const char* name;
        std::string course;
        std::string message;
    } cases[] = {
        {"a lesson's script", R"({"lessons":[{"id":"intro","script":"intro/intro.script.json"}]})",
         "lesson intro would write " + (fs::canonical(b.dir.path) / "intro" / "intro.script.json").string() +
             " over the script of lesson intro"},
        {"another lesson's pronunciations",
         R"({"defaults":{"narration":{"pronunciations":"two/two.metadata.json"}},)"
         R"("lessons":[{"id":"one","steps":[]},{"id":"two","steps":[]}]})",
         "lesson two would write " + (fs::canonical(b.dir.path) / "two" / "two.metadata.json").string() +
             " over the pronunciations file of lesson one"},
    };
    write_text(b.dir / "two" / "two.metadata.json", "{}");
    for (const Case& c : cases) {
        // A dot makes the bench's own folder the out folder, so lesson folders land beside the
        // course file and its inputs.
        CourseRun how = b.to(".");
        Captured got = b.run(c.course, how);
        EXPECT_EQ(got.status, 2) << c.name;
        EXPECT_EQ(got.err, (b.dir / "c.json").string() + ": " + c.message + "; give \"--out\" another folder\n")
            << c.name;
        EXPECT_TRUE(b.built.empty()) << c.name;
    }
    EXPECT_EQ(read_text(b.dir / "intro" / "intro.script.json"), R"({"steps":["home"]})");
    // Building only the other lesson writes nothing over the script.
    CourseRun how = b.to(".");
    // Only lessons chosen for this run count as writers. Lesson two writes into its own folder, so
    // the script of intro is not in danger and the same course is accepted.
    how.only = {"two"};
    EXPECT_EQ(
        b.run(R"({"lessons":[{"id":"intro","script":"intro/intro.script.json"},{"id":"two","steps":[]}]})", how).status,
        0);
}

// A lesson whose script would not load (a "scale" of 1e308 from the defaults, an unknown action)
// is no reason to refuse the course: each lesson goes to its run, which fails that lesson alone
// (RealCourse.ALessonWhoseScriptDoesNotLoadFailsAlone builds one).
TEST(Course, ALessonWhoseScriptWouldNotLoadIsLeftToItsRun) {
    CourseBench b;
    Captured got = b.run(R"({"defaults":{"scale":1e308},"lessons":[{"id":"a","steps":["home"]}]})", b.to("out"));
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(b.built, (std::vector<std::string>{"a 1/1"}));
    // A second bench starts with an empty list, so the lessons of the first course do not mix into
    // the comparison.
    CourseBench c;
    got = c.run(R"({"lessons":[{"id":"a","steps":["home"]},{"id":"b","steps":["frobnicate"]}]})", c.to("out"));
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(c.built, (std::vector<std::string>{"a 1/2", "b 2/2"}));
}

TEST(Course, FoldersHandedToTheLessonRun) {
    CourseBench b;
    fs::path course_folder, out_folder;
    bool headless = false;
    // Replaces the recording run with one that only notes the folders and the headless flag it
    // receives.
    b.run_lesson = [&](const JsonValue&, const JsonValue&, std::uint64_t, std::uint64_t, const fs::path& cf,
                       const fs::path& of, bool h) -> Result<JsonValue> {
        course_folder = cf;
        out_folder = of;
        headless = h;
        return JsonValue::object();
    };
    fs::create_directories(b.dir / "real");
    // Course file and out folder are both named through this link, and the run must receive the
    // real folders behind it.
    fs::create_directory_symlink(b.dir / "real", b.dir / "link");
    CourseRun how;
    how.course_file = (b.dir / "link" / "c.json").string();
    // The folder sub is not created, so the ".." has to be resolved without it being there.
    how.out = (b.dir / "link" / "sub" / ".." / "out").string();
    how.headless = true;
    ASSERT_EQ(b.run(R"({"lessons":[{"id":"a"}]})", how).status, 0);
    // The expected path is made canonical too, because the temporary folder may itself lie behind
    // a link.
    const fs::path real = fs::canonical(b.dir / "real");
    EXPECT_EQ(course_folder, real);
    EXPECT_EQ(out_folder, real / "out");
    EXPECT_TRUE(headless);
}

// The default out folder is "course": a course file course/course.json would be replaced by the
// summary. Found through the resolved paths (a link, "..") and through another name of the file.
TEST(Course, SummaryWouldReplaceTheCourseFile) {
    struct Case {
        const char* name;
        std::string course_file;
        std::string out;
    };
    CourseBench b;
    fs::create_directories(b.dir / "course" / "sub");
    fs::create_directory_symlink(b.dir / "course", b.dir / "alias");
    write_text(b.dir / "course" / "course.json", R"({"lessons":[{"id":"a"}]})");
    fs::create_directories(b.dir / "other");
    // A hard link is a second name for the same file. Resolving paths cannot show that, so this
    // case needs the files themselves compared.
    fs::create_hard_link(b.dir / "course" / "course.json", b.dir / "other" / "mine.json");
    for (const Case& c : {
             Case{"same path", (b.dir / "course" / "course.json").string(), (b.dir / "course").string()},
             Case{"through a link", (b.dir / "alias" / "course.json").string(),
                  (b.dir / "course" / "sub" / "..").string()},
             Case{"another name of the file", (b.dir / "other" / "mine.json").string(), (b.dir / "course").string()},
         }) {
        CourseRun how;
        how.course_file = c.course_file;
        how.out = c.out;
        // The course files are already in place, and an empty text keeps run from overwriting
        // them.
        Captured got = b.run("", how);
        EXPECT_EQ(got.status, 2) << c.name;
        EXPECT_EQ(got.err, c.course_file +
                               ": the course summary course.json would replace the course file; give \"--out\" "
                               "another folder\n")
            << c.name;
        EXPECT_TRUE(got.out.empty()) << c.name;
        EXPECT_TRUE(b.built.empty()) << c.name;
        // The refusal must come before the summary is written, so the course file keeps its text.
        EXPECT_EQ(read_text(b.dir / "course" / "course.json"), R"({"lessons":[{"id":"a"}]})") << c.name;
    }
    // Beside it, in its own folder, it is fine.
    CourseRun how;
    how.course_file = (b.dir / "course" / "course.json").string();
    // Here the summary goes to course/out/course.json, a different file from course/course.json.
    how.out = (b.dir / "course" / "out").string();
    EXPECT_EQ(b.run("", how).status, 0);
}

TEST(Course, SummaryThatCannotBeWrittenFailsTheCourse) {
    CourseBench b;
    fs::create_directories(b.dir / "out" / "course.json");  // a folder in the summary's place
    Captured got = b.run(R"({"lessons":[{"id":"a","seconds":2}]})", b.to("out"));
    // The lesson has already been built when the summary fails, so the status is 1 and not the 2
    // of a refused course. Its line stays ok, and only the done line turns false.
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err, "could not write " + fs::canonical(b.dir / "out").string() + "/course.json: Is a directory\n");
    EXPECT_EQ(got.out, (std::vector<std::string>{R"({"lesson":"a","ok":true,"result":{"id":"a","seconds":2}})",
                                                 R"({"done":true,"lessons":1,"total_seconds":2.0,"ok":false})"}));
}

TEST(Course, OutFolderThatCannotBeMade) {
    CourseBench b;
    // A plain file stands where a parent folder is needed, so making file/out fails before any
    // lesson runs.
    write_text(b.dir / "file", "x");
    Captured got = b.run(R"({"lessons":[{"id":"a"}]})", b.to("file/out"));
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.err, "could not make " + (b.dir / "file/out").string() + ": Not a directory\n");
    EXPECT_TRUE(got.out.empty());
}

// Tests the sum apart from a course run, rounded to three decimals.
TEST(Course, TotalSecondsRounding) {
    // A null pointer gives a result without "seconds"; otherwise the text is parsed, so a case can
    // supply a value of any JSON type.
    auto result = [](const char* seconds) {
        JsonValue r = JsonValue::object();
        if (seconds) r.add("seconds", quorin::json_parse(seconds).value);
        return r;
    };
    struct Case {
        std::vector<const char*> seconds;
        const char* want;
    };
    // The overflowing number, the string and the missing value are skipped, which leaves 2.0. A
    // sum of -0.0004 rounds to zero and must print as 0.0, without a minus sign.
    for (const Case& c : {Case{{"12.3456", "7.0001"}, "19.346"}, Case{{}, "0.0"}, Case{{"0.0005"}, "0.001"},
                          Case{{"1e999", "\"3\"", nullptr, "2"}, "2.0"}, Case{{"-0.0004"}, "0.0"}}) {
        std::vector<JsonValue> results;
        for (const char* s : c.seconds) results.push_back(result(s));
        EXPECT_EQ(quorin::json_write(total_seconds(results)), c.want);
    }
}

// The course file of the automation guide reads, and each of its lessons with inline steps makes a
// script that the program loads.
TEST(Course, GuideExampleReads) {
    const std::string guide = read_text(fs::path(KALVOR_SOURCE_DIR) / "docs/DESKTOP_AUTOMATION.md");
    std::size_t courses = 0;
    // Walks through the fenced course blocks of the guide; the search goes on from inside the
    // block just read.
    for (std::size_t at = 0; (at = guide.find("```course\n", at)) != std::string::npos;) {
        // The opening fence is ten characters long with its newline: three backticks, "course" and
        // the line break.
        at += 10;
        const std::string text = guide.substr(at, guide.find("```", at) - at);
        ++courses;
        auto course = read_course(text, "guide");
        ASSERT_TRUE(course) << course.error().message;
        const auto& lessons = course->document.find("lessons")->items();
        for (std::size_t i = 0; i < lessons.size(); ++i) {
            // A lesson without inline steps has nothing to compose here and is skipped.
            if (!lessons[i].find("steps")) continue;
            // The ids run parallel to the lessons, so the same index has to be used for both.
            auto script = compose_lesson_script(course->document, lessons[i], course->ids[i], "/c", "/o");
            ASSERT_TRUE(script) << script.error().message;
            auto loaded = load_script(course_json_text(*script));
            EXPECT_TRUE(loaded) << course->ids[i] << ": " << loaded.error().message;
        }
    }
    // Without this the test would pass without checking anything if the guide lost its examples or
    // the fence were renamed.
    EXPECT_GT(courses, 0u);
}

}  // namespace
}  // namespace kalvor::recording
