// The narration step: silent narration's timing, the WAV reader, the speech cache and the
// text-to-speech program run through stand-in programs. Digests: gen/narration_expected.py.
#include "recording/narration.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "recording/captions.hpp"
#include "recording_test_util.hpp"
#include "test_files.hpp"

namespace kalvor::recording {
namespace {

using namespace testing;
using quorin::json_write;
using test::process_gone;

Recording silent_recording(std::uint32_t fps) {
    auto rec = start_recording("", fps, {}, false, solid(16, 9, 40, 40, 40));
    EXPECT_TRUE(rec.ok());
    return std::move(*rec);
}

// A WAV file built field by field, so each test can break exactly one thing.
struct WavBuilder {
    std::string bytes = std::string("RIFF") + std::string(4, '\0') + "WAVE";
    void u16(std::string& out, unsigned v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    void u32(std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    WavBuilder& chunk(const std::string& id, const std::string& body, std::optional<std::uint32_t> size = {}) {
        bytes += id;
        u32(bytes, size.value_or(static_cast<std::uint32_t>(body.size())));
        bytes += body;
        if (body.size() % 2) bytes.push_back('\0');
        return *this;
    }
    WavBuilder& fmt(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits) {
        std::string b;
        u16(b, tag);
        u16(b, channels);
        u32(b, rate);
        u32(b, rate * channels * bits / 8);
        u16(b, channels * bits / 8);
        u16(b, bits);
        return chunk("fmt ", b);
    }
    WavBuilder& data(const std::vector<std::int16_t>& samples) {
        std::string b;
        for (auto s : samples) u16(b, static_cast<std::uint16_t>(s));
        return chunk("data", b);
    }
    std::span<const std::uint8_t> span() const {
        return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    }
};

std::string wav_file(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
    WavBuilder w;
    w.fmt(1, 1, rate, 16).data(samples);
    return w.bytes;
}

TEST(SpeechWav, Reading) {
    struct Case {
        const char* name;
        WavBuilder wav;
        std::vector<std::int16_t> samples;
        std::string problem;
        std::uint32_t rate = 8000;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"stereo averages toward zero", WavBuilder().fmt(1, 2, 8000, 16).data({100, 301, -3, 0}), {200, -1}, ""});
    cases.push_back({"extensible format", WavBuilder().fmt(0xFFFE, 1, 8000, 16).data({5, -5}), {5, -5}, ""});
    cases.push_back(
        {"8-bit", WavBuilder().fmt(1, 1, 8000, 8).data({1}), {}, "only 16-bit PCM is read (format 1, 8 bits)"});
    cases.push_back(
        {"float", WavBuilder().fmt(3, 1, 8000, 32).data({1}), {}, "only 16-bit PCM is read (format 3, 32 bits)"});
    // Every clip that can be read is read: any number of channels, any rate from 1 to 192000 a
    // second, no samples at all. Refused is only what could not be read without dividing by
    // zero, never ending (a rate of 0 made the narration endless) or running out of memory (a rate
    // of 0xFFFFFFFF once asked for gigabytes of track at "record stop"; a clip too long to hold).
    cases.push_back({"no channels", WavBuilder().fmt(1, 0, 8000, 16).data({1}), {}, "the fmt chunk gives no channels"});
    cases.push_back({"nine channels", WavBuilder().fmt(1, 9, 8000, 16).data({1, 2, 3, 4, 5, 6, 7, 8, 9}), {5}, ""});
    cases.push_back({"65535 channels at their lowest",
                     WavBuilder().fmt(1, 65535, 8000, 16).data(std::vector<std::int16_t>(65535, -32768)),
                     {-32768},
                     ""});
    cases.push_back({"65535 channels, less than one frame", WavBuilder().fmt(1, 65535, 8000, 16).data({1, 2, 3}), {}, ""});
    cases.push_back(
        {"rate 0", WavBuilder().fmt(1, 1, 0, 16).data({1}), {}, "sample rate 0 (1 to 192000 a second are read)"});
    cases.push_back({"rate 0xFFFFFFFF",
                     WavBuilder().fmt(1, 1, 0xFFFFFFFF, 16).data({1}),
                     {},
                     "sample rate 4294967295 (1 to 192000 a second are read)"});
    cases.push_back({"rate 192001", WavBuilder().fmt(1, 1, 192001, 16).data({1}), {},
                     "sample rate 192001 (1 to 192000 a second are read)"});
    cases.push_back({"rate 1", WavBuilder().fmt(1, 1, 1, 16).data({4, -4}), {4, -4}, "", 1});
    cases.push_back({"rate 4000", WavBuilder().fmt(1, 1, 4000, 16).data({7}), {7}, "", 4000});
    cases.push_back({"rate 192000", WavBuilder().fmt(1, 1, 192000, 16).data({7}), {7}, "", 192000});
    cases.push_back({"no samples", WavBuilder().fmt(1, 1, 8000, 16).data({}), {}, ""});
    {
        WavBuilder w;
        w.fmt(1, 2, 8000, 16).chunk("data", std::string("\x02\x00", 2));
        cases.push_back({"half a stereo frame", w, {}, ""});
    }
    {
        // Eleven minutes of silence at 8000 a second: longer than any one text is spoken.
        WavBuilder w;
        w.fmt(1, 1, 8000, 16).chunk("data", "", 8000u * 2 * 660);
        w.bytes += std::string(8000u * 2 * 660, '\0');
        cases.push_back({"too long", w, {}, "660 s of speech (at most 600 s is read)"});
    }
    cases.push_back({"600 s at 1 a second", WavBuilder().fmt(1, 1, 1, 16).data(std::vector<std::int16_t>(600, 3)),
                     std::vector<std::int16_t>(600, 3), "", 1});
    cases.push_back({"601 s at 1 a second", WavBuilder().fmt(1, 1, 1, 16).data(std::vector<std::int16_t>(601, 3)), {},
                     "601 s of speech (at most 600 s is read)"});
    cases.push_back({"no data", WavBuilder().fmt(1, 1, 8000, 16), {}, "no data chunk"});
    cases.push_back({"no fmt", WavBuilder().chunk("LIST", "abcd").data({1}), {}, "no fmt chunk"});
    cases.push_back({"short fmt", WavBuilder().chunk("fmt ", std::string(14, '\0')).data({1}), {}, "bad fmt"});
    // Both data chunks are read; the last one counts.
    cases.push_back({"last data counts", WavBuilder().fmt(1, 1, 8000, 16).data({1, 2}).data({7}), {7}, ""});
    // An odd chunk is padded by one byte before the next.
    cases.push_back({"odd chunk padded", WavBuilder().chunk("junk", "abc").fmt(1, 1, 8000, 16).data({9}), {9}, ""});
    {
        // A data size past the end of the file: the samples end with the file, the half sample dropped.
        WavBuilder w;
        w.fmt(1, 1, 8000, 16).chunk("data", std::string("\x01\x00\x02\x00\x03", 5), 1000);
        w.bytes.pop_back();  // the pad byte
        cases.push_back({"data runs past the end", w, {1, 2}, ""});
    }
    {
        WavBuilder w;
        w.fmt(1, 2, 8000, 16).chunk("data", std::string("\x02\x00\x04\x00\x06\x00", 6));
        cases.push_back({"partial stereo frame dropped", w, {3}, ""});
    }
    {
        WavBuilder w;
        w.bytes = "RIFF\0\0\0\0WAVX";
        cases.push_back({"not WAVE", w, {}, "not a WAV file"});
        w.bytes = "RIFF";
        cases.push_back({"too short", w, {}, "not a WAV file"});
        w.bytes = std::string("RIFF\0\0\0\0WAVEfmt ", 16);
        cases.push_back({"under 20 bytes", w, {}, "no fmt chunk"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wav = parse_speech_wav(c.wav.span());
        if (c.problem.empty()) {
            ASSERT_TRUE(wav.ok()) << wav.error().message;
            EXPECT_EQ(wav->samples, c.samples);
            EXPECT_EQ(wav->rate, c.rate);
        } else {
            ASSERT_FALSE(wav.ok());
            EXPECT_EQ(wav.error().message, c.problem);
        }
    }
}

TEST(SpeechWav, FileMessagesNameThePath) {
    TempDir dir;
    auto missing = read_speech_wav(dir / "none.wav");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, "could not read " + (dir / "none.wav").string() + ": No such file or directory");
    write_text(dir / "bad.wav", "RIFF");
    auto bad = read_speech_wav(dir / "bad.wav");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().message, (dir / "bad.wav").string() + ": not a WAV file");
}

TEST(SpeechWav, TrimSilence) {
    // 100 samples a second: 5 samples (50 ms) are kept on each side of the loud part.
    std::vector<std::int16_t> s(60, 0);
    s[20] = 200;
    s[30] = -181;
    s[25] = 180;  // quiet
    auto t = trim_silence(s, 100);
    ASSERT_EQ(t.size(), 21u);  // 15 .. 35
    EXPECT_EQ(t[5], 200);
    EXPECT_EQ(t[15], -181);

    std::vector<std::int16_t> edges(10, 0);
    edges[1] = 1000;
    edges[8] = 1000;
    EXPECT_EQ(trim_silence(edges, 100).size(), 10u);  // clamped at both ends

    std::vector<std::int16_t> quiet{1, -180, 180, 0};
    EXPECT_EQ(trim_silence(quiet, 100), quiet);
}

TEST(SpeechCache, DigestAndFolder) {
    const std::vector<std::string> espeak{"espeak-ng", "--stdin", "-w", "{wav}"};
    EXPECT_EQ(speech_digest(espeak, "Hello there."), "d052696b2d7dd44a");
    EXPECT_EQ(speech_digest(espeak, ""), "52f6566de0ada2f2");
    EXPECT_EQ(speech_digest({"say"}, "Größe"), "ad1dd8009984d1a4");

    NarrationSettings s;
    {
        EnvVar tmp("TMPDIR", std::string("/var/tmpx"));
        EXPECT_EQ(speech_cache_folder(s), fs::path("/var/tmpx/kalvor-tts-cache"));
    }
    {
        EnvVar tmp("TMPDIR", std::nullopt);
        EXPECT_EQ(speech_cache_folder(s), fs::path("/tmp/kalvor-tts-cache"));
    }
    s.cache = "out/tts-cache";
    EXPECT_EQ(speech_cache_folder(s), fs::path("out/tts-cache"));
}

TEST(NarrateStep, SilentNarration) {
    Recording rec = silent_recording(24);
    NarrationSettings settings;  // no command line, no reason
    NarrationRun run;
    std::vector<std::string> warnings;
    run.warn = [&](std::string_view w) { warnings.emplace_back(w); };

    auto r = narrate_step(&rec, settings, run, "  Compute the posterior mean now ", std::nullopt, false);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(json_write(*r),
              "{\"seconds\":2.45,\"spoken\":false,\"note\":\"no text-to-speech program: the video stays silent here; "
              "the text goes into the subtitles and the narration script\"}");
    EXPECT_EQ(rec.frames_written, 0u);
    EXPECT_EQ(rec.narration_mark, 59u);  // 2.45 s × 24 = 58.8
    ASSERT_EQ(rec.narration_cues.size(), 1u);
    EXPECT_EQ(rec.narration_cues[0].first, 0u);
    EXPECT_EQ(rec.narration_cues[0].last, 55u);  // (0.3 + 2) s × 24 = 55.2
    EXPECT_EQ(rec.narration_cues[0].text, "Compute the posterior mean now");
    EXPECT_TRUE(rec.clips.empty());
    EXPECT_EQ(rec.unspoken, 1u);

    // The next text waits for the first to end; one word takes 0.8 s, not 0.4 s.
    auto second = narrate_step(&rec, settings, run, "Next", std::nullopt, true);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(json_write(*second->find("seconds")), "1.25");
    EXPECT_EQ(rec.narration_cues[1].first, 59u);
    EXPECT_EQ(rec.narration_cues[1].last, 59u + 26u);   // 1.1 s × 24 = 26.4
    EXPECT_EQ(rec.narration_mark, 59u + 30u);           // 1.25 s × 24
    EXPECT_EQ(rec.frames_written, rec.narration_mark);  // waited
    EXPECT_EQ(rec.unspoken, 2u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "narration: no text-to-speech program; the video is made silent, with subtitles and a narration "
              "script\n");

    // A new run warns again, with the settings' reason.
    NarrationRun next_run;
    next_run.warn = run.warn;
    settings.reason = "the voice v.onnx is not there";
    auto third = narrate_step(&rec, settings, next_run, "Again", std::nullopt, false);
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third->find("note")->text(),
              "the voice v.onnx is not there: the video stays silent here; the text goes into the subtitles and the "
              "narration script");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1].rfind("narration: the voice v.onnx is not there; ", 0), 0u);
}

TEST(NarrateStep, WaitsForTheCaptionAndShowsItsOwn) {
    Recording rec = silent_recording(10);
    ASSERT_TRUE(show_caption(rec, "An earlier caption", 2).ok());  // ends at frame 20
    NarrationSettings settings;
    NarrationRun run;
    run.warn = [](std::string_view) {};
    auto r = narrate_step(&rec, settings, run, "one two three four five", std::string("Shown"), false);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(rec.narration_cues[0].first, 20u);
    ASSERT_TRUE(rec.caption);
    EXPECT_EQ(rec.caption->first, 20u);
    EXPECT_EQ(rec.caption->end, 20u + 25u);  // the text's 2.45 s at 10 fps, rounded

    // A blank caption text shows nothing new.
    auto blank = narrate_step(&rec, settings, run, "six", std::string("  "), false);
    ASSERT_TRUE(blank.ok());
    EXPECT_EQ(rec.caption->end, 45u);
    EXPECT_EQ(rec.caption_cues.size(), 2u);
}

TEST(NarrateStep, NothingRecorded) {
    NarrationSettings settings;
    NarrationRun run;
    auto r = narrate_step(nullptr, settings, run, "Hello", std::nullopt, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "nothing is being recorded");
    EXPECT_FALSE(run.warned);
}

// A stand-in speech program: counts its runs, keeps its arguments and the text it was given, and
// copies a prepared WAV file to the path after "-w".
struct FakeSpeech {
    TempDir dir;
    fs::path program = dir / "fake-tts";
    fs::path cache = dir / "cache";
    FakeSpeech(const std::string& wav_bytes, const std::string& extra = "") {
        write_text(dir / "voice.wav", wav_bytes);
        std::string body = "#!/bin/sh\necho run >> '" + (dir / "runs").string() + "'\n";
        body += "printf '%s\\n' \"$@\" > '" + (dir / "argv").string() + "'\n";
        body += "cat > '" + (dir / "stdin").string() + "'\n";
        body += extra;
        body += "while [ \"$1\" != -w ]; do shift; done\ncp '" + (dir / "voice.wav").string() + "' \"$2\"\n";
        write_text(program, body);
        ::chmod(program.c_str(), 0755);
    }
    NarrationSettings settings() const {
        NarrationSettings s;
        s.command = std::vector<std::string>{program.string(), "--stdin", "-w", "{wav}", "--note={wav}"};
        s.cache = cache;
        return s;
    }
    std::size_t runs() const { return lines_of(read_text(dir / "runs")).size(); }
};

TEST(NarrateStep, SpokenThroughTheCache) {
    // 0.5 s of speech at 8000 per second, framed by silence that is trimmed to 50 ms.
    std::vector<std::int16_t> samples(7200, 0);
    for (int i = 1600; i < 5600; ++i) samples[i] = (i % 2) ? 5000 : -5000;
    FakeSpeech tts(wav_file(samples, 8000));
    NarrationSettings settings = tts.settings();
    settings.pronunciations = {{"SQL", "sequel"}};
    Recording rec = silent_recording(10);
    NarrationRun run;

    auto r = narrate_step(&rec, settings, run, "Run SQL now", std::nullopt, false);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(json_write(*r), "{\"seconds\":1.05,\"spoken\":true}");  // 0.6 s + 0.45
    EXPECT_EQ(read_text(tts.dir / "stdin"), "Run sequel now\n");
    const std::string digest = speech_digest(*settings.command, "Run sequel now");
    EXPECT_TRUE(fs::exists(tts.cache / (digest + ".wav")));
    // "{wav}" stands anywhere in an argument; the part file is named after the digest.
    auto argv = lines_of(read_text(tts.dir / "argv"));
    ASSERT_EQ(argv.size(), 4u);
    EXPECT_EQ(fs::path(argv[2]).filename(), digest + ".part.wav");
    EXPECT_EQ(fs::path(argv[2]).parent_path().parent_path(), tts.cache);
    EXPECT_EQ(argv[3], "--note=" + argv[2]);
    EXPECT_FALSE(fs::exists(fs::path(argv[2]).parent_path()));  // the part's folder is gone
    ASSERT_EQ(rec.clips.size(), 1u);
    EXPECT_EQ(rec.clips[0].samples.size(), 4800u);
    EXPECT_EQ(rec.clips[0].rate, 8000u);
    EXPECT_EQ(rec.clips[0].first, 0u);
    EXPECT_EQ(rec.narration_mark, 11u);  // 1.05 s at 10 fps, rounded half away
    EXPECT_EQ(rec.narration_cues[0].last, 9u);
    EXPECT_EQ(rec.narration_cues[0].text, "Run SQL now");
    EXPECT_EQ(rec.unspoken, 0u);

    // The same text again comes from the cache; a spoken form changed by a pronunciation is new.
    ASSERT_TRUE(narrate_step(&rec, settings, run, "Run SQL now", std::nullopt, false).ok());
    EXPECT_EQ(tts.runs(), 1u);
    EXPECT_EQ(rec.clips[1].first, 11u);
    ASSERT_TRUE(narrate_step(&rec, settings, run, "Run sql now", std::nullopt, false).ok());
    EXPECT_EQ(tts.runs(), 2u);
    EXPECT_FALSE(run.warned);

    // Without a recording the speech is still made and kept.
    auto none = narrate_step(nullptr, settings, run, "Only cached", std::nullopt, false);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().message, "nothing is being recorded");
    EXPECT_TRUE(fs::exists(tts.cache / (speech_digest(*settings.command, "Only cached") + ".wav")));
}

TEST(NarrateStep, ProgramFailures) {
    const std::string good = wav_file({1000, -1000}, 8000);
    struct Case {
        const char* name;
        std::string wav;
        std::string extra;  // shell lines run before the file is written
        std::string message;
    };
    const std::vector<Case> cases = {
        {"fails with a message", good, "echo 'first line' >&2\nprintf ' bad voice \\n\\n' >&2\nexit 3\n",
         "the text-to-speech program failed (3): bad voice"},
        {"writes no file", good, "exit 0\n", "the text-to-speech program failed (0): it wrote no file"},
        {"killed", good, "kill -9 $$\n", "the text-to-speech program failed (signal 9): "},
        {"writes a bad file", "RIFFxxxxWAVX", "", "the text-to-speech program wrote no usable speech: not a WAV file"},
        {"writes a rate of 0", wav_file({1000, -1000}, 0), "",
         "the text-to-speech program wrote no usable speech: sample rate 0 (1 to 192000 a second are read)"},
        // A child left behind that holds standard error is not waited for, and does not outlive it.
        {"leaves a child holding standard error", good,
         "sleep 1000 &\necho $! > \"$(dirname \"$0\")/child\"\n"
         "echo 'no voice here' >&2\nexit 4\n",
         "the text-to-speech program failed (4): no voice here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSpeech tts(c.wav, c.extra);
        Recording rec = silent_recording(10);
        NarrationRun run;
        const auto settings = tts.settings();
        auto r = narrate_step(&rec, settings, run, "Hello", std::nullopt, false);
        ASSERT_FALSE(r.ok());
        std::string expected = c.message;
        const std::string entry = (tts.cache / (speech_digest(*settings.command, "Hello") + ".wav")).string();
        if (expected.rfind("{entry}", 0) == 0) expected = entry + expected.substr(7);
        EXPECT_EQ(r.error().message, expected);
        EXPECT_TRUE(rec.narration_cues.empty());
        // Nothing of a failed text stays in the cache: no entry to fail the same way next time,
        // no part folder.
        EXPECT_TRUE(fs::is_empty(tts.cache)) << c.name;
        if (fs::exists(tts.dir / "child")) {
            EXPECT_TRUE(process_gone(std::stoi(read_text(tts.dir / "child"))));
        }
    }

    NarrationSettings missing;
    TempDir dir;
    missing.command = std::vector<std::string>{(dir / "no-such-tts").string(), "{wav}"};
    missing.cache = dir / "cache";
    NarrationRun run;
    Recording rec = silent_recording(10);
    auto r = narrate_step(&rec, missing, run, "Hello", std::nullopt, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "could not start the text-to-speech program " + (dir / "no-such-tts").string() +
                                     ": No such file or directory");

    write_text(dir / "file", "x");
    missing.cache = dir / "file" / "cache";
    r = narrate_step(&rec, missing, run, "Hello", std::nullopt, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message.rfind("could not make " + (dir / "file" / "cache").string() + ": ", 0), 0u);
}

// A program that never ends is stopped at the time limit, with what it started; so is one that
// leaves a child running after it has written its file.
TEST(NarrateStep, TheProgramHasATimeLimit) {
    const std::string good = wav_file({1000, -1000}, 8000);
    FakeSpeech tts(good, "sleep 1000 &\necho $! > \"$(dirname \"$0\")/child\"\nwait\n");
    NarrationSettings settings = tts.settings();
    settings.time_limit = std::chrono::milliseconds(500);
    NarrationRun run;
    Recording rec = silent_recording(10);
    auto r = narrate_step(&rec, settings, run, "Hello", std::nullopt, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "the text-to-speech program did not finish within 0.5 s and was stopped");
    EXPECT_TRUE(process_gone(std::stoi(read_text(tts.dir / "child"))));
    EXPECT_TRUE(fs::is_empty(tts.cache));

    FakeSpeech leaves(good, "sleep 1000 >&2 &\necho $! > \"$(dirname \"$0\")/child\"\n");
    auto spoken = narrate_step(&rec, leaves.settings(), run, "Hello", std::nullopt, false);
    ASSERT_TRUE(spoken.ok()) << spoken.error().message;
    EXPECT_TRUE(process_gone(std::stoi(read_text(leaves.dir / "child"))));
}

// What a speech program may write and the reader takes: no samples at all (the text then lasts
// only its pause), and a rate under 8000 a second.
TEST(NarrateStep, AnEmptyClipAndASlowOne) {
    FakeSpeech empty(wav_file({}, 8000));
    NarrationRun run;
    Recording rec = silent_recording(10);
    auto r = narrate_step(&rec, empty.settings(), run, "Hello", std::nullopt, false);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(json_write(*r), "{\"seconds\":0.45,\"spoken\":true}");
    ASSERT_EQ(rec.clips.size(), 1u);
    EXPECT_TRUE(rec.clips[0].samples.empty());
    EXPECT_EQ(rec.narration_mark, 5u);           // 0.45 s at 10 fps, 4.5 rounded half away
    EXPECT_EQ(rec.narration_cues[0].last, 3u);  // the pause counts up to 0.3 s

    // 0.5 s at 4000 a second, loud throughout, so nothing is trimmed.
    std::vector<std::int16_t> loud(2000);
    for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = (i % 2) ? 5000 : -5000;
    FakeSpeech slow(wav_file(loud, 4000));
    r = narrate_step(&rec, slow.settings(), run, "Hello", std::nullopt, false);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(json_write(*r), "{\"seconds\":0.95,\"spoken\":true}");
    EXPECT_EQ(rec.clips[1].rate, 4000u);
    EXPECT_EQ(rec.clips[1].samples.size(), 2000u);
    EXPECT_EQ(rec.clips[1].first, 5u);
}

// A text or caption with a NUL character is refused before the program is run: nothing is spoken,
// cached, waited for or noted.
TEST(NarrateStep, ATextWithANulSpeaksNothing) {
    FakeSpeech tts(wav_file({1000, -1000}, 8000));
    NarrationRun run;
    Recording rec = silent_recording(10);
    rec.narration_mark = 4;
    const std::string nul("a\0b", 3);
    struct Case {
        Recording* rec;
        std::string text;
        std::optional<std::string> caption;
        const char* message;
    };
    const std::vector<Case> cases = {
        {&rec, nul, std::nullopt, "the narration text holds a NUL character"},
        {&rec, "Hello", nul, "the caption holds a NUL character"},
        {nullptr, nul, std::nullopt, "the narration text holds a NUL character"},
    };
    for (const Case& c : cases) {
        auto r = narrate_step(c.rec, tts.settings(), run, c.text, c.caption, true);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, c.message);
    }
    EXPECT_EQ(tts.runs(), 0u);
    EXPECT_FALSE(fs::exists(tts.cache));
    EXPECT_EQ(rec.frames_written, 0u);
    EXPECT_EQ(rec.narration_mark, 4u);
    EXPECT_TRUE(rec.clips.empty());
    EXPECT_TRUE(rec.narration_cues.empty());
    EXPECT_TRUE(rec.caption_cues.empty());
}

// A cached clip that does not read as speech is dropped and the text spoken again, instead of
// failing every run the same way.
TEST(NarrateStep, ABadCachedClipIsSpokenAgain) {
    FakeSpeech tts(wav_file({1000, -1000}, 8000));
    const NarrationSettings settings = tts.settings();
    fs::create_directories(tts.cache);
    const fs::path entry = tts.cache / (speech_digest(*settings.command, "Hello") + ".wav");
    write_text(entry, wav_file({1000, -1000}, 0));
    NarrationRun run;
    Recording rec = silent_recording(10);
    auto r = narrate_step(&rec, settings, run, "Hello", std::nullopt, false);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(tts.runs(), 1u);
    EXPECT_EQ(read_text(entry), wav_file({1000, -1000}, 8000));
}

TEST(NarrateStep, DefaultCacheMustBePrivate) {
    FakeSpeech tts(wav_file({1000, -1000}, 8000));
    NarrationSettings settings = tts.settings();
    settings.cache.reset();
    EnvVar tmp("TMPDIR", tts.dir.path.string());
    const fs::path folder = tts.dir / "kalvor-tts-cache";
    NarrationRun run;
    Recording rec = silent_recording(10);

    ASSERT_TRUE(narrate_step(&rec, settings, run, "Hello", std::nullopt, false).ok());
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    // A folder others can write to could hold planted speech: it is not used.
    fs::permissions(folder, fs::perms::all);
    auto r = narrate_step(&rec, settings, run, "Hello", std::nullopt, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "could not make " + folder.string() + ": it is not a private folder of this user");

    fs::remove_all(folder);
    fs::create_directory_symlink(tts.dir / "cache", folder);
    fs::create_directory(tts.dir / "cache");
    r = narrate_step(&rec, settings, run, "Hello", std::nullopt, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "could not make " + folder.string() + ": it is not a private folder of this user");
}

TEST(NarrateStep, CountWords) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0}, {"   ", 0}, {"one", 1}, {" a  b\tc\n", 3}, {"a\u00a0b", 2}, {"a\u3000b\u2028c", 3}, {"3.5 km/h", 2},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(count_words(text), words) << text;
}

}  // namespace
}  // namespace kalvor::recording
