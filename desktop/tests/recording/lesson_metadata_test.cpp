// The lesson metadata: the description with its chapters and footer, every field with its
// fallback, the files that exist, and the file's text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "recording/lesson_metadata.hpp"
#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

namespace fs = std::filesystem;

using quorin::JsonValue;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// Uses EXPECT because an ASSERT can only return from a function without a result. On bad JSON the
// test is marked as failed but goes on with whatever value the parser left.
JsonValue parse(const std::string& text) {
    auto p = quorin::json_parse(text);
    EXPECT_TRUE(p) << text;
    return p.value;
}

// The parts are trimmed and joined by blank lines. The chapters go in only when they are not blank
// and the ok flag is true.
TEST(LessonMetadata, Description) {
    struct Case {
        const char* description;
        const char* chapters;
        bool ok;
        const char* footer;
        const char* want;
    };
    // The trailing blank line must disappear, so that exactly one blank line stands before the
    // footer.
    const char* chapters = "0:00 Start\n0:12 Prior\n0:30 Posterior\n\n";
    for (const Case& c : {
             Case{"D", chapters, true, "F", "D\n\nChapters\n0:00 Start\n0:12 Prior\n0:30 Posterior\n\nF"},
             Case{"D", chapters, false, "F", "D\n\nF"},
             Case{"  D \n", chapters, true, " \tF\n", "D\n\nChapters\n0:00 Start\n0:12 Prior\n0:30 Posterior\n\nF"},
             Case{"", "", true, "F", "\n\nF"},
             Case{"", chapters, true, "", "\n\nChapters\n0:00 Start\n0:12 Prior\n0:30 Posterior"},
             Case{"", " \n", true, "  ", ""},
             Case{"D\u00a0", "", false, "\u3000", "D"},
         }) {
        EXPECT_EQ(lesson_description(c.description, c.chapters, c.ok, c.footer), c.want) << c.description;
    }
}

TEST(LessonMetadata, SecondsText) {
    struct Case {
        double v;
        const char* want;
    };
    // Whole numbers keep a decimal point, 30 as 30.0, and small ones are written without an
    // exponent, 1e-7 as 0.0000001.
    for (const Case& c : {Case{30, "30.0"}, Case{12.3, "12.3"}, Case{0, "0.0"},
                          Case{2.6666666666666665, "2.6666666666666665"}, Case{1e-7, "0.0000001"}}) {
        EXPECT_EQ(quorin::json_write(seconds_json(c.v)), c.want);
    }
    // JSON has no infinity, so an infinite value becomes null.
    EXPECT_TRUE(seconds_json(HUGE_VAL).is_null());
}

struct Folder {
    TempDir dir;
    // Initialized from dir, so it has to be declared after it: members are initialized in the
    // order of their declaration.
    fs::path folder = dir / "intro";
    Folder() { fs::create_directories(folder); }
};

// Compares the whole object as one text, so the order of the fields is checked along with their
// values.
TEST(LessonMetadata, EveryFieldOfANarratedLesson) {
    Folder f;
    // Five of the nine listed files are created; the other four, such as the vtt subtitles and the
    // log, must come out as null.
    write_text(f.folder / "intro.chapters.txt", "0:00 Start\n0:12 Prior\n0:30 Posterior\n");
    write_text(f.folder / "intro.mp4", "v");
    write_text(f.folder / "intro.srt", "s");
    // The size is what counts here: the 1234 bytes return as "thumbnail_bytes".
    write_text(f.folder / "intro.thumbnail.png", std::string(1234, 'p'));
    write_text(f.folder / "intro.script.json", "{}");
    const JsonValue course =
        parse(R"({"course":"Bayes","footer":"Made offline.","tags":["a"],"language":"de","category_id":"22"})");
    // The null "tags" is present and therefore wins over the course's ["a"]; only a missing field
    // falls back to the course.
    const JsonValue lesson = parse(R"({"id":"Intro","description":"First steps.","tags":null})");
    // The list holds one chapter while the chapters file has three. The expected text shows that
    // "chapters" comes from this record and the description from the file.
    const JsonValue rec = parse(R"({"seconds":42.5,"width":1280,"height":720,"fps":30,"frames":1275,"digest":"00ff",)"
                                R"("chapters":{"youtube_ok":true,"list":["0:00 Start"],"problems":[]},)"
                                R"("narration":{"spoken":2,"voice":"en"},"audio":{"loudness_lufs":-16.02}})");
    // The render time of 12.25 is rounded to one decimal and appears as 12.3, while the duration
    // of 42.5 stays as it is.
    auto m = write_lesson_metadata(LessonFacts{course, lesson, 2, 5, "intro", "Intro", f.folder, rec, 42.5, 12.25});
    ASSERT_TRUE(m) << m.error().message;
    const std::string want =
        R"({"course":"Bayes","lesson":2,"of":5,"id":"intro","title":"Intro",)"
        R"("description":"First steps.\n\nChapters\n0:00 Start\n0:12 Prior\n0:30 Posterior\n\nMade offline.",)"
        R"("summary":"First steps.","tags":null,"language":"de","category_id":"22",)"
        R"("privacy":"private","made_for_kids":false,"duration_seconds":42.5,)"
        R"("files":{"video":"intro.mp4","subtitles_srt":"intro.srt","subtitles_vtt":null,)"
        R"("chapters":"intro.chapters.txt","narration_script":null,"thumbnail":"intro.thumbnail.png",)"
        R"("contact_sheet":null,"script":"intro.script.json","log":null},"thumbnail_bytes":1234,)"
        R"("chapters":["0:00 Start"],"chapters_youtube_ok":true,"chapter_problems":[],)"
        R"("narration":{"spoken":2,"voice":"en"},"audio":{"loudness_lufs":-16.02},)"
        R"("video":{"width":1280,"height":720,"fps":30,"frames":1275,"digest":"00ff"},)"
        R"("render_seconds":12.3,"made_with":"KALVOR Bayesian Statistics 1.5.0"})";
    EXPECT_EQ(quorin::json_write(*m), want);
    // The file holds the returned object in its indented form with a newline at the end.
    EXPECT_EQ(read_text(f.folder / "intro.metadata.json"), quorin::json_write_pretty(*m) + "\n");
}

TEST(LessonMetadata, FallbacksOfABareLesson) {
    Folder f;
    // The course name and the category are numbers, not strings, so they are passed over for the
    // empty text and "27". The tags are valid and are taken from the course.
    const JsonValue course = parse(R"({"course":7,"category_id":22,"tags":["course tag"]})");
    const JsonValue lesson = parse(R"({"id":"b"})");
    const JsonValue rec =
        parse(R"({"frames":10,"chapters":{"youtube_ok":false,"list":["0:00 A"],"problems":["short"]}})");
    // The chapters file exists, but the record says youtube_ok is false, so the description must
    // stay empty.
    write_text(f.folder / "b.chapters.txt", "0:00 A\n");
    auto m = write_lesson_metadata(LessonFacts{course, lesson, 1, 1, "b", "b", f.folder, rec, 30, 12.24});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->find("course")->text(), "");
    EXPECT_EQ(m->find("description")->text(), "");
    EXPECT_EQ(quorin::json_write(*m->find("tags")), R"(["course tag"])");
    EXPECT_EQ(m->find("language")->text(), "en");
    EXPECT_EQ(m->find("category_id")->text(), "27");
    EXPECT_EQ(quorin::json_write(*m->find("duration_seconds")), "30.0");
    EXPECT_EQ(quorin::json_write(*m->find("render_seconds")), "12.2");
    EXPECT_EQ(quorin::json_write(*m->find("chapters")), R"(["0:00 A"])");
    EXPECT_EQ(quorin::json_write(*m->find("chapter_problems")), R"(["short"])");
    EXPECT_FALSE(m->find("chapters_youtube_ok")->as_bool());
    EXPECT_TRUE(m->find("narration")->is_null());
    EXPECT_TRUE(m->find("audio")->is_null());
    // Values missing from the record become null one by one, and the known frame count is kept.
    EXPECT_EQ(quorin::json_write(*m->find("video")),
              R"({"width":null,"height":null,"fps":null,"frames":10,"digest":null})");
    EXPECT_EQ(quorin::json_write(*m->find("thumbnail_bytes")), "0");

    // The tags are a plain string, which is passed through as it stands and not wrapped in a list.
    const JsonValue none = parse(R"({"id":"c","tags":"text tag"})");
    // The course is an array and the record is null, so every lookup in them finds nothing and the
    // defaults have to hold.
    auto n = write_lesson_metadata(LessonFacts{JsonValue::array(), none, 1, 1, "c", "c", f.folder, JsonValue(), 0, 0});
    ASSERT_TRUE(n);
    EXPECT_EQ(quorin::json_write(*n->find("tags")), R"("text tag")");
    EXPECT_EQ(quorin::json_write(*n->find("chapters")), "[]");
    EXPECT_EQ(quorin::json_write(*n->find("chapter_problems")), "[]");
    // No c.chapters.txt was written; the chapters file of lesson b in the same folder must not be
    // picked up.
    EXPECT_TRUE(n->find("files")->find("chapters")->is_null());
}

TEST(LessonMetadata, WriteFailure) {
    Folder f;
    // Opening a folder for writing fails on any account, so this does not depend on file
    // permissions.
    fs::create_directories(f.folder / "d.metadata.json");  // a folder in the file's place
    auto m = write_lesson_metadata(
        LessonFacts{JsonValue::object(), JsonValue::object(), 1, 1, "d", "d", f.folder, JsonValue(), 1, 1});
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message, "could not write " + (f.folder / "d.metadata.json").string() + ": Is a directory");
}

}  // namespace
}  // namespace kalvor::recording
