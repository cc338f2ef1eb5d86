/*
 * Checks how the "narration" value of a script becomes speech settings: the limits and types it
 * accepts, the pronunciation list, the speech command and the cache folder. Most tests send JSON
 * text through the local parse helper, which hands it to parse_narration with a FakeWorld in place
 * of the environment, the disk and the PATH. A wrong value gives an error, while a missing speech
 * program gives valid settings with a reason and no command. One test reads real files through the
 * default world, and narration_for_run is checked for the cache it adds.
 */
#include "recording/narration_settings.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace kalvor::recording {
namespace {

using quorin::json_parse;

// A world with the files and variables a test names, and piper on the PATH only when asked.
struct FakeWorld {
    // Variables by name, and file texts by full path. A path listed in files can be read but does
    // not count as existing.
    std::map<std::string, std::string> env, files;
    // Paths that answer yes when asked whether they exist; this is what the piper program and the
    // voice are checked against.
    std::vector<std::string> existing;
    bool piper = false;

    // The functions refer to this object, so it must outlive the returned world. In return,
    // changes to the maps between two calls take effect at once.
    NarrationWorld world() const {
        return NarrationWorld{
            [this](const char* n) -> std::optional<std::string> {
                auto it = env.find(n);
                if (it == env.end()) return std::nullopt;
                return it->second;
            },
            [this](const std::filesystem::path& p) {
                return std::find(existing.begin(), existing.end(), p.string()) != existing.end();
            },
            [this](const std::filesystem::path& p) -> Result<std::string> {
                auto it = files.find(p.string());
                // The same words the system uses for ENOENT, so the expected messages read like
                // those of a real missing file.
                if (it == files.end()) return Failure{"No such file or directory"};
                return it->second;
            },
            [this]() { return piper; },
        };
    }
};

// An empty folder leaves relative names as they are, which is why the messages below name plain
// p.json.
Result<NarrationSettings> parse(const std::string& json, const FakeWorld& w, const std::string& folder = "") {
    auto v = json_parse(json);
    EXPECT_TRUE(static_cast<bool>(v)) << json;
    return parse_narration(v.value, folder, w.world());
}

TEST(Narration, DefaultsWithoutPiper) {
    FakeWorld w;
    // No narration value at all is accepted. Without a speech program the result still has its
    // defaults, and the reason lists the places where one could have been named.
    auto s = parse_narration(std::nullopt, "", w.world());
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->loudness, -16.0f);
    EXPECT_EQ(s->pad, 0.45f);
    EXPECT_FALSE(s->command);
    EXPECT_FALSE(s->cache);
    EXPECT_EQ(s->reason,
              "no text-to-speech program was found (\"piper\" in the script's narration, KALVOR_PIPER, or "
              "piper on the PATH)");
}

TEST(Narration, RefusedValues) {
    // The limits themselves are allowed, so the cases lie just outside: 5.01 and -0.1 for "pad",
    // -40.5 and -4 for "loudness". 1e400 is beyond the range of a double and is refused like any
    // other number that is too large. "pad" does not accept null, although "loudness" does.
    FakeWorld w;
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"[]", "\"narration\" is an object: {\"piper\": ..., \"voice\": ..., \"pronunciations\": ...}"},
        {"{\"pad\": 5.01}", "\"pad\" is 0 to 5 seconds"},
        {"{\"pad\": -0.1}", "\"pad\" is 0 to 5 seconds"},
        {"{\"pad\": \"1\"}", "\"pad\" is 0 to 5 seconds"},
        {"{\"pad\": null}", "\"pad\" is 0 to 5 seconds"},
        {"{\"pad\": 1e400}", "\"pad\" is 0 to 5 seconds"},
        {"{\"loudness\": true}", "\"loudness\" is -40 to -5 LUFS, or false"},
        {"{\"loudness\": -4}", "\"loudness\" is -40 to -5 LUFS, or false"},
        {"{\"loudness\": -40.5}", "\"loudness\" is -40 to -5 LUFS, or false"},
        {"{\"command\": []}", "\"command\" is a list: the program and its arguments, with {wav} for the file"},
        {"{\"command\": [1]}", "\"command\" is a list: the program and its arguments, with {wav} for the file"},
        {"{\"pronunciation\": {\"B\": 1}}", "\"B\": the spoken form is text"},
        {"{\"pronunciation\": [[\"a\"]]}", "each entry is [\"written\", \"spoken\"]"},
        {"{\"pronunciation\": [[\"a\", 2]]}", "each entry is [\"written\", \"spoken\"]"},
        {"{\"pronunciation\": \"x\"}", "a pronunciation list is an object {\"written\": \"spoken\"}"},
        {"{\"pronunciations\": \"p.json\"}", "could not read p.json: No such file or directory"},
        // A name with a NUL would reach another file or program: refused before any is used.
        {"{\"command\": [\"espeak-ng\\u0000xyz\", \"{wav}\"]}", "a word of \"command\" holds a NUL character"},
        {"{\"command\": [\"say\", \"-o\", \"{wav}\\u0000x\"]}", "a word of \"command\" holds a NUL character"},
        {"{\"piper\": \"/bin/piper\\u0000x\"}", "\"piper\" holds a NUL character"},
        {"{\"voice\": \"amy.onnx\\u0000\"}", "\"voice\" holds a NUL character"},
        {"{\"cache\": \"c\\u0000d\", \"command\": [\"say\"]}", "\"cache\" holds a NUL character"},
        {"{\"pronunciations\": \"p.json\\u0000.txt\"}", "\"pronunciations\" holds a NUL character"},
        {"{\"voice_name\": \"v\\u0000\", \"command\": [\"say\"]}", "\"voice_name\" holds a NUL character"},
    };
    for (const auto& c : cases) {
        auto s = parse(c.json, w);
        ASSERT_FALSE(s.ok()) << c.json;
        // The whole message is compared, so a changed wording has to be changed here too.
        EXPECT_EQ(s.error().message, c.message) << c.json;
    }
}

TEST(Narration, AcceptedValues) {
    FakeWorld w;
    // The upper limit 5 is accepted. In "command" the 3 is dropped because it is not text; a list
    // is refused only when no text remains, as with [1] above. Once a command is given, "voice"
    // plays no part, and the name of the voice is the command's first word, "say".
    auto s = parse(R"({"pad": 5, "loudness": false, "command": ["say", 3, "{wav}"], "voice": "ignored"})", w);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->pad, 5.0f);
    EXPECT_FALSE(s->loudness);
    EXPECT_EQ(s->command, (std::vector<std::string>{"say", "{wav}"}));
    EXPECT_EQ(s->voice_name, "say");
    EXPECT_FALSE(s->reason);

    // null switches the loudness step off just as false does, and a given "voice_name" wins over
    // the command's first word.
    s = parse(R"({"loudness": null, "command": ["say"], "voice_name": "Amy"})", w);
    EXPECT_FALSE(s->loudness);
    EXPECT_EQ(s->voice_name, "Amy");

    s = parse(R"({"loudness": -23.5, "command": "not a list"})", w);
    EXPECT_EQ(s->loudness, -23.5f);
    EXPECT_TRUE(s->reason);  // an ignored "command": piper is looked for
}

TEST(Narration, PronunciationLists) {
    FakeWorld w;
    // The key starting with an underscore is treated as a note and skipped, while an empty spoken
    // form is kept, so "A" can be silenced.
    auto s = parse(R"({"pronunciation": {"_note": "text", "SQL": "sequel", "A": ""}})", w);
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s->pronunciations.size(), 2u);
    EXPECT_EQ(s->pronunciations[0].written, "SQL");
    EXPECT_EQ(s->pronunciations[1].written, "A");

    // An entry with nothing written is dropped, since there would be nothing to find in the text.
    s = parse(R"({"pronunciation": [["e.g.", "for example"], ["", "x"]]})", w);
    ASSERT_EQ(s->pronunciations.size(), 1u);
    EXPECT_EQ(s->pronunciations[0].spoken, "for example");

    // Longest first by characters, then in byte order; equals keep their order.
    s = parse(R"({"pronunciation": [["ab", "1"], ["é", "2"], ["abc", "3"], ["aa", "4"], ["ab", "5"]]})", w);
    // "abc" has three characters and leads. Among those with two, "aa" sorts before "ab", and the
    // two "ab" entries stay in their order, 1 before 5. "é" takes two bytes but is one character,
    // so it comes last; counting bytes would have put it among the others.
    std::vector<std::string> order;
    for (const auto& p : s->pronunciations) order.push_back(p.spoken);
    EXPECT_EQ(order, (std::vector<std::string>{"3", "4", "1", "5", "2"}));

    // A file beside the script, read when "pronunciations" is a text; the inline list is then unread.
    w.files["/work/course/words.json"] = R"({"CI": "credible interval"})";
    s = parse(R"({"pronunciations": "words.json", "pronunciation": 5})", w, "/work/course");
    ASSERT_TRUE(s.ok()) << s.error().message;
    EXPECT_EQ(s->pronunciations[0].spoken, "credible interval");
    w.files["/work/course/bad.json"] = "{";
    s = parse(R"({"pronunciations": "bad.json"})", w, "/work/course");
    ASSERT_FALSE(s.ok());
    // A search from the end limited to position 0 tests only the beginning; the words after the
    // path belong to the JSON reader.
    EXPECT_EQ(s.error().message.rfind("/work/course/bad.json: ", 0), 0u) << s.error().message;
}

// The real world's reader of a pronunciation file is bounded: a device that never ends or a pipe
// nobody writes to is refused at once (the first grew memory without bound, the second blocked the
// run before its first step), and so is a file over 4 MiB.
TEST(Narration, APronunciationFileIsReadWithinLimits) {
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test programs running at the same time apart. An empty TMPDIR counts as
    // unset.
    const std::filesystem::path dir =
        std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("kalvor-words-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    // One byte more than allowed: 4 << 20 is 4194304, and the file has 4194305 spaces.
    std::ofstream(dir / "big.json") << std::string((std::size_t{4} << 20) + 1, ' ');
    // A byte-order mark in front is skipped in a pronunciation file, so this one must load.
    std::ofstream(dir / "bom.json") << "\xEF\xBB\xBF{\"CI\": \"credible interval\"}";
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {"/dev/zero", "could not read /dev/zero: it is not a regular file"},
        {(dir / "fifo.json").string(), "could not read " + (dir / "fifo.json").string() + ": it is not a regular file"},
        {(dir / "big.json").string(), "could not read " + (dir / "big.json").string() + ": it is larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        // The path is pasted into the JSON unescaped, so the temporary folder's name must not
        // contain quotes or backslashes.
        auto s = parse_narration(json_parse(R"({"pronunciations": ")" + c.file + R"("})").value, "");
        ASSERT_FALSE(s.ok()) << c.file;
        EXPECT_EQ(s.error().message, c.message);
    }
    auto bom = parse_narration(json_parse(R"({"pronunciations": ")" + (dir / "bom.json").string() + R"("})").value, "");
    ASSERT_TRUE(bom.ok()) << bom.error().message;
    EXPECT_EQ(bom->pronunciations.at(0).spoken, "credible interval");
    std::filesystem::remove_all(dir);
}

TEST(Narration, FindingPiperAndTheVoice) {
    FakeWorld w;
    w.existing = {"/opt/piper/piper", "/work/course/voices/amy.onnx", "/v/en_US-amy-medium.onnx"};
    // The relative voice is joined to the script's folder. The numbers become options in a fixed
    // order, and 1.0 is written as "1". The speaker is given as the text "2" and not as a number,
    // so no option for it appears in the command.
    auto s = parse(R"({"piper": "/opt/piper/piper", "voice": "voices/amy.onnx", "length_scale": 1.1,
                       "noise_scale": 0.667, "speaker": "2", "sentence_silence": 1.0})",
                   w, "/work/course");
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s->command);
    EXPECT_EQ(*s->command, (std::vector<std::string>{"/opt/piper/piper", "--model", "/work/course/voices/amy.onnx",
                                                     "--output_file", "{wav}", "--quiet", "--length_scale", "1.1",
                                                     "--noise_scale", "0.667", "--sentence_silence", "1"}));
    EXPECT_EQ(s->voice_name, "amy");

    // With an empty narration these variables supply the program, the voice and the cache. Their
    // relative paths are not joined to the script's folder, unlike those written in the script.
    w.env["KALVOR_PIPER"] = "/opt/piper/piper";
    w.env["KALVOR_PIPER_VOICE"] = "/v/en_US-amy-medium.onnx";
    w.env["KALVOR_TTS_CACHE"] = "relative/cache";
    s = parse("{}", w, "/work/course");
    ASSERT_TRUE(s->command);
    EXPECT_EQ((*s->command)[2], "/v/en_US-amy-medium.onnx");  // unchanged, not joined to the folder
    EXPECT_EQ(s->voice_name, "en_US-amy-medium");
    EXPECT_EQ(s->cache, std::filesystem::path("relative/cache"));
    // The script's own cache wins over KALVOR_TTS_CACHE and is resolved against the folder.
    s = parse(R"({"cache": "tts"})", w, "/work/course");
    EXPECT_EQ(s->cache, std::filesystem::path("/work/course/tts"));

    struct Case {
        const char* json;
        bool piper_on_path;
        const char* reason;
    } reasons[] = {
        {R"({"piper": "/nowhere/piper"})", false, "the Piper program /nowhere/piper is not there"},
        {R"({})", true, "no voice is given (\"voice\" in the script's narration, or KALVOR_PIPER_VOICE)"},
        {R"({"voice": "/nowhere/v.onnx"})", true, "the voice /nowhere/v.onnx is not there"},
    };
    // All of these succeed without a command. A program named in the script must exist, while for
    // piper on the PATH the search goes on to the voice, which must be given and must exist.
    for (const auto& c : reasons) {
        FakeWorld bare;
        bare.piper = c.piper_on_path;
        auto r = parse(c.json, bare);
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE(r->command);
        EXPECT_EQ(r->reason, c.reason);
    }
    FakeWorld on_path;
    on_path.piper = true;
    on_path.existing = {"/v/a.onnx.onnx"};
    s = parse(R"({"voice": "/v/a.onnx.onnx"})", on_path);
    // Piper found on the PATH is called by its bare name and not by a full path. The name of the
    // voice loses both ".onnx" endings.
    EXPECT_EQ((*s->command)[0], "piper");
    EXPECT_EQ(s->voice_name, "a");
}

TEST(Narration, RunSettingsCacheInTheOutFolder) {
    FakeWorld w;
    // A run always has a cache: without a setting it is tts-cache in the output folder, and an
    // empty output folder means the current one, "./tts-cache". KALVOR_TTS_CACHE comes before that
    // default. parse_narration alone leaves the cache unset.
    auto s = narration_for_run(std::nullopt, "", "lessons/one", w.world());
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->cache, std::filesystem::path("lessons/one/tts-cache"));
    EXPECT_EQ(narration_for_run(std::nullopt, "", "", w.world())->cache, std::filesystem::path("./tts-cache"));
    w.env["KALVOR_TTS_CACHE"] = "/var/cache/tts";
    EXPECT_EQ(narration_for_run(std::nullopt, "", "out", w.world())->cache, std::filesystem::path("/var/cache/tts"));
    // Errors of the parsing come through unchanged; the added cache does not hide them.
    auto bad = narration_for_run(json_parse("{\"pad\": 9}").value, "", "out", w.world());
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().message, "\"pad\" is 0 to 5 seconds");
}

TEST(Narration, VoiceNames) {
    // The folder goes first, then a ".json" ending and every ".onnx", so "x.onnx.onnx.json" gives
    // "x". A path ending in a slash has no file name, and ".onnx" alone has nothing left; both
    // give an empty name.
    EXPECT_EQ(voice_name_of("en_US-amy-medium.onnx"), "en_US-amy-medium");
    EXPECT_EQ(voice_name_of("x.onnx.onnx.json"), "x");
    EXPECT_EQ(voice_name_of("voices/"), "");
    EXPECT_EQ(voice_name_of(".onnx"), "");
    EXPECT_EQ(resolve_script_path("/a", "/b/c"), std::filesystem::path("/b/c"));
    EXPECT_EQ(resolve_script_path("", "b"), std::filesystem::path("b"));
}

}  // namespace
}  // namespace kalvor::recording
