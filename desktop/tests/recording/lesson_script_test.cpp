// The lesson script: which options it carries, where each comes from, their order, and the
// narration's paths resolved against the folder they were written in.
#include <gtest/gtest.h>

#include <string>

#include "recording/lesson_script.hpp"
#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

namespace fs = std::filesystem;

using quorin::JsonValue;
using testing::TempDir;
using testing::write_text;

// Reports text that does not parse but does not end the test; the value is returned either way.
JsonValue parse(const std::string& text) {
    auto p = quorin::json_parse(text);
    EXPECT_TRUE(p) << text;
    return p.value;
}

TEST(LessonScript, ResolvePath) {
    struct Case {
        const char* folder;
        const char* text;
        const char* want;
    };
    // A slash at the end of the folder is not doubled, an empty folder leaves the name as it is,
    // and an absolute name ignores the folder. An empty name still adds the slash, giving "/c/".
    // The byte FF is not valid UTF-8 and comes out as the replacement character U+FFFD, bytes EF
    // BF BD, so the result can be written as JSON.
    for (const Case& c : {Case{"/c", "v.onnx", "/c/v.onnx"}, Case{"/c/", "v.onnx", "/c/v.onnx"},
                          Case{"", "v.onnx", "v.onnx"}, Case{"/c", "/abs/v", "/abs/v"}, Case{"/c", "", "/c/"},
                          Case{"rel", "a/b", "rel/a/b"}, Case{"/c\xff", "v", "/c\xEF\xBF\xBD/v"}}) {
        EXPECT_EQ(resolve_path(c.folder, c.text), c.want) << c.folder << " " << c.text;
    }
}

TEST(LessonScript, MergeKeepsTheBaseOrderAndIsOneLevelDeep) {
    // "fps" keeps its first place but takes the value 24, and "frames", new in the overlay, goes
    // to the end. "pointer" is replaced as a whole: its "a" is lost, because objects inside are
    // not merged.
    const JsonValue base = parse(R"({"fps":30,"file":"x.mp4","pointer":{"a":1}})");
    const JsonValue overlay = parse(R"({"pointer":{"b":2},"fps":24,"frames":true})");
    EXPECT_EQ(quorin::json_write(merge_objects(&base, &overlay)),
              R"({"fps":24,"file":"x.mp4","pointer":{"b":2},"frames":true})");
    // A value that is not an object counts as an empty one on either side, and so does a null
    // pointer. A wrong type therefore never wipes out the other side.
    const JsonValue text = JsonValue::string("a");
    EXPECT_EQ(quorin::json_write(merge_objects(&text, &overlay)), R"({"pointer":{"b":2},"fps":24,"frames":true})");
    EXPECT_EQ(quorin::json_write(merge_objects(&base, &text)), quorin::json_write(base));
    EXPECT_EQ(quorin::json_write(merge_objects(nullptr, nullptr)), "{}");
}

// One call of compose_lesson_script: the course and the lesson as JSON text, the files it may
// read, and the expected outcome.
struct ComposeCase {
    const char* name;
    const char* course;
    const char* lesson;
    // Files written in the course folder before composing: name, text.
    std::vector<std::pair<const char*, const char*>> files;
    const char* want;  // compact JSON, or the message; "{c}" and "{o}" are the folders
};

// Puts the real folders in place of the marks and leaves "{wav}" alone. Each loop runs until its
// mark is gone, so a folder whose own path contained that mark would keep it going forever.
std::string fill(std::string text, const TempDir& c, const std::string& o) {
    for (std::size_t at; (at = text.find("{c}")) != std::string::npos;) text.replace(at, 3, c.path.string());
    for (std::size_t at; (at = text.find("{o}")) != std::string::npos;) text.replace(at, 3, o);
    return text;
}

TEST(LessonScript, Compose) {
    // The script's options are laid over the course's defaults; the unknown "extra" and the
    // lesson's title are not carried. The recording's file is always set to intro.mp4, while other
    // options such as fps survive. Narration paths are made absolute before merging: the defaults'
    // voice against the course folder, and the pronunciations of sub/one.json against sub. The
    // words of "command" stay as written. The cache becomes {o}/tts-cache only where none is
    // given, and "narration": false does not remove the defaults' voice.
    const std::vector<ComposeCase> cases = {
        {"defaults and script file",
         R"({"defaults":{"size":"1280x720","theme":"dark"}})",
         R"({"script":"one.json"})",
         {{"one.json", R"({"theme":"light","steps":["home"],"extra":1})"}},
         R"({"size":"1280x720","theme":"light","record":{"file":"intro.mp4"},"narration":{"cache":"{o}/tts-cache"},"steps":["home"]})"},
        {"bare array script",
         "{}",
         R"({"script":"one.json"})",
         {{"one.json", R"(["home","compute"])"}},
         R"({"record":{"file":"intro.mp4"},"narration":{"cache":"{o}/tts-cache"},"steps":["home","compute"]})"},
        {"script is a text value",
         "{}",
         R"({"script":"one.json"})",
         {{"one.json", R"("home")"}},
         "lesson intro: the script has no \"steps\""},
        {"script is a number",
         "{}",
         R"({"script":"one.json"})",
         {{"one.json", "5"}},
         "lesson intro: the script has no \"steps\""},
        {"script wins over steps",
         "{}",
         R"({"script":"one.json","steps":["about"]})",
         {{"one.json", R"({"steps":["home"]})"}},
         R"({"record":{"file":"intro.mp4"},"narration":{"cache":"{o}/tts-cache"},"steps":["home"]})"},
        {"script not a text",
         "{}",
         R"({"script":5,"steps":["about"]})",
         {},
         R"({"record":{"file":"intro.mp4"},"narration":{"cache":"{o}/tts-cache"},"steps":["about"]})"},
        {"record merged in the defaults' order",
         R"({"defaults":{"record":{"fps":30,"file":"a.mp4"}}})",
         R"({"script":"one.json"})",
         {{"one.json", R"({"record":{"fps":24},"steps":[]})"}},
         R"({"record":{"fps":24,"file":"intro.mp4"},"narration":{"cache":"{o}/tts-cache"},"steps":[]})"},
        {"record as a file name",
         "{}",
         R"({"script":"one.json"})",
         {{"one.json", R"({"record":"mine.mp4","steps":[]})"}},
         R"({"record":{"file":"intro.mp4"},"narration":{"cache":"{o}/tts-cache"},"steps":[]})"},
        {"narration paths from their own folders",
         R"({"defaults":{"narration":{"voice":"voices/en.onnx","command":["x","{wav}"]}}})",
         R"({"script":"sub/one.json"})",
         {{"sub/one.json", R"({"narration":{"pronunciations":"say.txt","piper":"/usr/bin/piper"},"steps":[]})"}},
         R"({"record":{"file":"intro.mp4"},"narration":{"voice":"{c}/voices/en.onnx","command":["x","{wav}"],"pronunciations":"{c}/sub/say.txt","piper":"/usr/bin/piper","cache":"{o}/tts-cache"},"steps":[]})"},
        {"cache of the defaults kept",
         R"({"defaults":{"narration":{"cache":"cache","voice":"/v.onnx"}}})",
         R"({"steps":[]})",
         {},
         R"({"record":{"file":"intro.mp4"},"narration":{"cache":"{c}/cache","voice":"/v.onnx"},"steps":[]})"},
        {"narration false in the script",
         R"({"defaults":{"narration":{"voice":"v"}}})",
         R"({"script":"one.json"})",
         {{"one.json", R"({"narration":false,"steps":[]})"}},
         R"({"record":{"file":"intro.mp4"},"narration":{"voice":"{c}/v","cache":"{o}/tts-cache"},"steps":[]})"},
        {"defaults not an object",
         R"({"defaults":[1]})",
         R"({"steps":[],"title":"T"})",
         {},
         R"({"record":{"file":"intro.mp4"},"narration":{"cache":"{o}/tts-cache"},"steps":[]})"},
        {"no source", "{}", R"({"title":"T"})", {}, "lesson intro: give \"script\" (a file) or \"steps\" (a list)"},
        {"steps not a list",
         "{}",
         R"({"steps":"home"})",
         {},
         "lesson intro: give \"script\" (a file) or \"steps\" (a list)"},
        {"script missing",
         "{}",
         R"({"script":"none.json"})",
         {},
         "lesson intro: could not read {c}/none.json: No such file or directory"},
        {"script not JSON",
         "{}",
         R"({"script":"bad.json"})",
         {{"bad.json", "{\n  \"steps\": [,]}"}},
         "lesson intro: {c}/bad.json: "},
        {"script not UTF-8",
         "{}",
         R"({"script":"bad.json"})",
         {{"bad.json", "{\"steps\":[\"\xff\"]}"}},
         "lesson intro: could not read {c}/bad.json: it is not UTF-8 text"},
        // Names with a NUL, from the course's defaults or the lesson's script, refused before the
        // lesson's folder and script are written.
        {"speech program of the defaults",
         R"({"defaults":{"narration":{"command":["espeak-ng\u0000x","{wav}"]}}})",
         R"({"steps":["home"]})",
         {},
         "lesson intro: a word of \"command\" holds a NUL character"},
        {"voice of the script",
         "{}",
         R"({"script":"one.json"})",
         {{"one.json", R"({"narration":{"voice":"amy\u0000.onnx"},"steps":["home"]})"}},
         "lesson intro: \"voice\" holds a NUL character"},
        {"renderer of the script",
         "{}",
         R"({"script":"one.json"})",
         {{"one.json", R"({"renderer":"gl\u0000x","steps":["home"]})"}},
         "lesson intro: \"renderer\" holds a NUL character"},
    };
    for (const ComposeCase& c : cases) {
        TempDir dir;
        // Only text for the expected cache path; the folder does not have to exist for composing.
        const std::string out = "/out/folder";
        for (const auto& [name, text] : c.files) {
            // Needed for names such as sub/one.json, whose folder is not there yet.
            fs::create_directories((dir / name).parent_path());
            write_text(dir / name, text);
        }
        auto got = compose_lesson_script(parse(c.course), parse(c.lesson), "intro", dir.path, out);
        const std::string want = fill(c.want, dir, out);
        // A first character "{" marks expected JSON; every expected message starts with "lesson".
        // This works only after fill, and a message starting with a mark would be taken for JSON.
        if (want.front() == '{') {
            ASSERT_TRUE(got) << c.name << ": " << got.error().message;
            EXPECT_EQ(quorin::json_write(*got), want) << c.name;
        } else {
            ASSERT_FALSE(got) << c.name;
            // Only the beginning is compared, since the case with broken JSON leaves out the
            // reader's own words after the path. The messages written out in full are therefore
            // not checked for extra text at their end.
            EXPECT_EQ(got.error().message.substr(0, want.size()), want) << c.name;
        }
    }
}

TEST(LessonScript, JsonReaderPositionInTheMessage) {
    TempDir dir;
    // The fault is the comma: in the second line two spaces, "steps" in quotes, the colon, a space
    // and the bracket fill columns 1 to 12, so it stands at column 13.
    write_text(dir / "bad.json", "{\n  \"steps\": [,]}");
    auto got = compose_lesson_script(JsonValue::object(), parse(R"({"script":"bad.json"})"), "a", dir.path, "/o");
    ASSERT_FALSE(got);
    EXPECT_NE(got.error().message.find(" at line 2 column 13"), std::string::npos) << got.error().message;
    // A byte-order mark is no JSON, as "--script" reads it.
    write_text(dir / "marked.json", "\xEF\xBB\xBF[\"home\"]");
    got = compose_lesson_script(JsonValue::object(), parse(R"({"script":"marked.json"})"), "a", dir.path, "/o");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message,
              "lesson a: " + (dir / "marked.json").string() + ": expected value at line 1 column 1");
}

TEST(LessonScript, FileText) {
    // The number 12.50 must come out with its last zero, so numbers keep the spelling they were
    // read with. Objects are indented by two spaces, empty ones stay on one line as {} or [], and
    // the file ends with a newline.
    const JsonValue script =
        parse(R"({"size":"800x600","record":{"file":"a.mp4","fps":12.50},"narration":{},"steps":[]})");
    EXPECT_EQ(course_json_text(script),
              "{\n  \"size\": \"800x600\",\n  \"record\": {\n    \"file\": \"a.mp4\",\n    \"fps\": 12.50\n  },\n"
              "  \"narration\": {},\n  \"steps\": []\n}\n");
}

}  // namespace
}  // namespace kalvor::recording
