// The narration track (placement, resampling, limits, the WAV bytes), the loudness block read
// from ffmpeg's standard error, and the mix run through a stand-in ffmpeg.
// Expected values: gen/narration_expected.py.
#include "recording/narration_track.hpp"

#include <gtest/gtest.h>

#include "recording/side_files.hpp"
#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

using namespace testing;
using quorin::json_write;

// Sets just what the track is built from, the rest of the Recording staying at its defaults.
// Frames over fps gives the track's length in seconds: 90 frames at 30 fps are 3 s.
Recording with_clips(std::uint32_t fps, std::uint64_t frames, std::vector<NarrationClip> clips) {
    Recording rec;
    rec.fps = fps;
    rec.frames_written = frames;
    rec.clips = std::move(clips);
    return rec;
}

TEST(NarrationTrack, ClipPlacedWhereItWasSpoken) {
    std::vector<std::int16_t> clip(22050);
    // The ramp runs from 1 to 1000 and never hits 0, so a zero in the track can only be silence
    // around the clip.
    for (std::size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<std::int16_t>(i % 1000 + 1);
    // The clip starts at frame 30, which at 30 fps is 1 s or sample 22050. It lasts 22050 samples,
    // so it ends at 44099 in a track of 3 * 22050 = 66150.
    auto track = narration_track_samples(with_clips(30, 90, {{30, clip, 22050}}));
    EXPECT_EQ(track.rate, 22050u);
    ASSERT_EQ(track.samples.size(), 66150u);
    EXPECT_EQ(track.samples[22049], 0);
    EXPECT_EQ(track.samples[22050], 1);
    EXPECT_EQ(track.samples[44099], clip.back());
    EXPECT_EQ(track.samples[44100], 0);
    EXPECT_EQ(track.samples[66149], 0);
}

TEST(NarrationTrack, ResampledAndLimited) {
    // The first clip fixes 10 samples a second; a clip at 4 a second is stretched by linear
    // interpolation to floor(4 / 0.4) = 10 samples.
    auto track = narration_track_samples(with_clips(1, 3, {{0, {0}, 10}, {1, {0, 100, -50, 31}, 4}}));
    ASSERT_EQ(track.samples.size(), 30u);
    // Output sample i reads the clip at position 0.4 * i. Sample 3 reads 1.2, so 100 + 0.2 * (-50
    // - 100) = 70; sample 6 reads 2.4 and -17.6 rounds to -18. Positions 3.2 and 3.6 lie past the
    // last sample, which is held at 31.
    const std::vector<std::int16_t> stretched{0, 40, 80, 70, 10, -50, -18, 15, 31, 31};
    EXPECT_EQ(std::vector<std::int16_t>(track.samples.begin() + 10, track.samples.begin() + 20), stretched);
    EXPECT_EQ(track.samples[20], 0);

    // Sums beyond 16 bits are limited, not wrapped; a clip running past the end is cut.
    auto loud = narration_track_samples(
        with_clips(2, 2, {{0, {30000, -30000, 5}, 2}, {0, {30000, -30000}, 2}, {1, {7, 8, 9}, 2}}));
    // Two frames at 2 fps and 2 samples a second leave room for two samples. The second sums to
    // -30000 - 30000 + 7 = -59993 and must come out as -32768. Limiting after each clip instead of
    // once after the whole sum would give -32768 + 7 = -32761.
    EXPECT_EQ(loud.samples, (std::vector<std::int16_t>{32767, -32768}));

    // A clip starting after the end, an empty clip and fps 0 (counted as 1) are harmless.
    auto late = narration_track_samples(with_clips(0, 2, {{0, {}, 4}, {5, {1, 2}, 4}}));
    EXPECT_EQ(late.samples, std::vector<std::int16_t>(8, 0));
}

TEST(NarrationTrack, WavBytes) {
    // Three mono samples take 6 bytes, so the RIFF size is 36 + 6 = 42 (2a) and the byte rate is
    // 22050 * 2 = 44100 (ac44, stored low byte first). The samples follow the 44-byte header, -2
    // as fe ff.
    NarrationTrack t{{1, -2, 32767}, 22050};
    // Python's wave module writes the same file.
    const std::string expected_hex =
        "524946462a00000057415645666d742010000000010001002256000044ac00000200100064617461060000000100feffff7f";
    const std::string bytes = track_wav_bytes(t);
    std::string hex;
    // The bytes must be unsigned: where char is signed, fe would widen to fffffffe and the
    // three-byte buffer would keep its first two digits, "ff".
    for (unsigned char c : bytes) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        hex += b;
    }
    EXPECT_EQ(hex, expected_hex);
}

TEST(NarrationTrack, WrittenBesideTheVideo) {
    TempDir dir;
    // No clips is a success that holds no path, so callers have two things to check: the result,
    // then the optional inside it.
    auto none = write_narration_track(with_clips(30, 30, {}), dir / "intro.mp4");
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(*none);
    EXPECT_FALSE(fs::exists(dir / "intro.narration.wav"));

    auto made = write_narration_track(with_clips(1, 1, {{0, {5}, 4}}), dir / "intro.mp4");
    ASSERT_TRUE(made.ok());
    ASSERT_TRUE(*made);
    EXPECT_EQ(**made, dir / "intro.narration.wav");
    // One second at 4 samples a second gives 4 samples of 2 bytes after the 44-byte header. The
    // clip has one sample; silence fills the rest.
    EXPECT_EQ(read_text(**made).size(), 44u + 8u);

    // A missing folder is not created. The error names the WAV path, not the video path that was
    // passed in.
    auto fails = write_narration_track(with_clips(1, 1, {{0, {5}, 4}}), dir / "missing/intro.mp4");
    ASSERT_FALSE(fails.ok());
    EXPECT_EQ(fails.error().message,
              "could not write " + (dir / "missing/intro.narration.wav").string() + ": No such file or directory");
}

TEST(Loudness, BlockAndValues) {
    // Two blocks, of which the last must win, so -99 may not show up. The second mixes the forms a
    // value can take: quoted numbers, one with spaces around it, a bare number, text and a
    // boolean.
    const std::string err =
        "[Parsed_loudnorm_0 @ 0x55] {\"input_i\": \"-99\"}\n"
        "Stream mapping: ...\n[Parsed_loudnorm_0 @ 0x56] \n{\n\t\"input_i\" : \"-23.54\",\n\t\"input_tp\" : "
        "\" -4.1 \",\n\t\"input_lra\" : 7,\n\t\"input_thresh\" : \"abc\",\n\t\"target_offset\" : true,\n"
        "\t\"normalization_type\" : \"dynamic\"\n}\n";
    auto block = find_loudness_block(err);
    ASSERT_TRUE(block);
    // Quoted and bare numbers both give a value. Text, a boolean and an absent key all give
    // nullopt, so a caller can't tell these apart.
    const std::vector<std::pair<const char*, std::optional<double>>> values = {
        {"input_i", -23.54},
        {"input_tp", -4.1},
        {"input_lra", 7.0},
        {"input_thresh", std::nullopt},
        {"target_offset", std::nullopt},
        {"missing", std::nullopt},
        {"normalization_type", std::nullopt},
    };
    for (const auto& [key, value] : values) EXPECT_EQ(measurement_value(*block, key), value) << key;

    // Only the last text holds a block. The others lack braces, have them in the wrong order,
    // leave one open or hold no valid JSON, and each gives nullopt rather than an error.
    for (const char* text : {"", "no braces", "} {", "{ \"a\": 1", "{ not json }", "{\"a\": {} }"})
        EXPECT_EQ(find_loudness_block(text).has_value(), std::string_view(text) == "{\"a\": {} }") << text;
    // Only the innermost last object is read: loudnorm's block holds no nested objects.
    auto nested = find_loudness_block("{\"a\":{\"b\":1}}");
    ASSERT_TRUE(nested);
    EXPECT_EQ(json_write(*nested), "{\"b\":1}");
}

// A complete video, because the mix checks that the mux is whole before it replaces the video. Its
// bytes differ from the "silent" text the tests start with, so the content of the video path tells
// whether the replacement took place.
const std::string kMuxed = whole_mp4("muxed");

// A stand-in ffmpeg for the mix: logs every run's arguments (a line "--" between runs), makes
// the output file it is given last (kMuxed, or `mux` when given), and prints a loudnorm block on
// standard error.
struct FakeMixer {
    // Must stay declared before program, whose initializer uses it: members are initialized in
    // order of declaration.
    TempDir dir;
    fs::path program = dir / "fake-ffmpeg";
    // The same block and exit status are used for every run, so a test can't give the first and
    // the last measurement different values. The block lands between single quotes in the script
    // and must not contain one.
    explicit FakeMixer(const std::string& block, int status = 0, const std::string& mux = kMuxed) {
        write_text(dir / "muxed.mp4", mux);
        // Each argument gets a line of its own, so paths and filters with spaces stay in one
        // piece. Appending keeps the earlier runs of the same test.
        std::string body = "#!/bin/sh\n{ printf '%s\\n' \"$@\"; echo --; } >> '" + (dir / "runs").string() + "'\n";
        // The empty loop walks over the arguments and leaves the final one in $last. Measuring
        // runs end in "-", match no pattern and create no file.
        body += "for last; do :; done\ncase \"$last\" in *.mux.mp4) cp '" + (dir / "muxed.mp4").string() +
                "' \"$last\";; esac\n";
        // The block is an argument of printf and not its format, so percent signs and backslashes
        // in it are printed as they stand.
        body += "printf '%s\\n' '" + block + "' >&2\nexit " + std::to_string(status) + "\n";
        write_text(program, body);
        ::chmod(program.c_str(), 0755);
    }
    // Each "--" closes a run by opening the next, so the list ends with an empty entry that is
    // dropped at the end: two runs first give three entries. An argument that is itself "--" would
    // split its run.
    std::vector<std::vector<std::string>> runs() const {
        std::vector<std::vector<std::string>> out(1);
        for (const auto& line : lines_of(read_text(dir / "runs"))) {
            if (line == "--")
                out.emplace_back();
            else
                out.back().push_back(line);
        }
        out.pop_back();
        return out;
    }
};

// Some values have one or three decimals so that the second pass shows its formatting to two:
// -4.004 becomes -4.00, 0.555 becomes 0.56 and -33.9 becomes -33.90.
const std::string kBlock =
    "{ \"input_i\" : \"-14.94\", \"input_tp\" : \"-4.004\", \"input_lra\" : \"2.10\", \"input_thresh\" : "
    "\"-33.9\", \"target_offset\" : \"0.555\" }";

TEST(Mix, TwoPassLoudnessThenMux) {
    FakeMixer ffmpeg(kBlock);
    const fs::path video = ffmpeg.dir / "intro.mp4", track = ffmpeg.dir / "intro.narration.wav";
    write_text(video, "silent");
    // The measured -14.94 is 0.44 LU from the target, within the tolerance of 1, so three runs are
    // enough and no gain search follows.
    auto r = mix_narration(ffmpeg.program.string(), video, track, -14.5f);
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(*r);
    EXPECT_DOUBLE_EQ(**r, -14.94);
    EXPECT_EQ(read_text(video), kMuxed);
    EXPECT_FALSE(fs::exists(ffmpeg.dir / "intro.mux.mp4"));
    auto runs = ffmpeg.runs();
    ASSERT_EQ(runs.size(), 3u);
    // The first pass only measures the track: the null output writes no file, and the numbers come
    // back on standard error.
    EXPECT_EQ(runs[0],
              (std::vector<std::string>{"-hide_banner", "-nostats", "-i", track.string(), "-af",
                                        "loudnorm=I=-14.5:TP=-1.5:LRA=11:print_format=json", "-f", "null", "-"}));
    // The measured_* values and the offset come from the first run's block. The picture is copied,
    // not encoded again, and the output goes to the mux file, so the video being read is not
    // written over.
    EXPECT_EQ(runs[1], (std::vector<std::string>{
                           "-y",
                           "-hide_banner",
                           "-loglevel",
                           "error",
                           "-i",
                           video.string(),
                           "-i",
                           track.string(),
                           "-map",
                           "0:v",
                           "-map",
                           "1:a",
                           "-c:v",
                           "copy",
                           "-af",
                           "loudnorm=I=-14.5:TP=-1.5:LRA=11:measured_I=-14.94:measured_TP=-4.00:measured_LRA=2.10:"
                           "measured_thresh=-33.90:offset=0.56:linear=true,aresample=48000",
                           "-c:a",
                           "aac",
                           "-b:a",
                           "160k",
                           "-ar",
                           "48000",
                           "-ac",
                           "2",
                           "-shortest",
                           "-map_metadata",
                           "-1",
                           "-fflags",
                           "+bitexact",
                           "-flags:a",
                           "+bitexact",
                           "-movflags",
                           "+faststart",
                           (ffmpeg.dir / "intro.mux.mp4").string()}));
    // The last pass measures the sound of the finished video, and its input_i is what the mix
    // returns. The input is the video path, so the mux has to be in place by then. I=-16 differs
    // from the target without harm, as input_i describes the input whatever the target is.
    EXPECT_EQ(runs[2],
              (std::vector<std::string>{"-hide_banner", "-nostats", "-i", video.string(), "-vn", "-af",
                                        "loudnorm=I=-16:TP=-1.5:LRA=11:print_format=json", "-f", "null", "-"}));
}

// A video that ends up further from the target than the tolerance is mixed again through a
// measured gain and a limiter; when that does not reach it either, the mix fails and says so
// rather than reporting the loudness it missed.
TEST(Mix, AMissedTargetIsTriedAgainThenRefused) {
    FakeMixer ffmpeg(kBlock);  // every measurement: -14.94 LUFS
    const fs::path video = ffmpeg.dir / "intro.mp4", track = ffmpeg.dir / "intro.narration.wav";
    write_text(video, "silent");
    auto r = mix_narration(ffmpeg.program.string(), video, track, -23.0f);
    ASSERT_FALSE(r.ok());
    // The message rounds the measurement to one decimal, -14.94 to -14.9. The miss is about 8 LU.
    EXPECT_EQ(r.error().message, "the narration measures -14.9 LUFS in the video, not the target -23 LUFS (within 1 LU)");
    auto runs = ffmpeg.runs();
    // Measure, mux, measure the video; then the gain search, one mux and the last measurement.
    ASSERT_GE(runs.size(), 6u);
    // Runs 0 to 2 are the same three as in a mix that succeeds, so the search starts at index 3.
    // Its length is not fixed, which is why the mux and the last measurement are counted from the
    // end.
    const std::vector<std::string>& search = runs[3];
    // The same nine arguments as the first measurement, with the track at index 3 and the filter
    // at 5. The gain in that filter is -23 - (-14.94) = -8.06 dB.
    ASSERT_EQ(search.size(), 9u);
    EXPECT_EQ(search[3], track.string());
    // The gain the first measurement asks for; peaks held at -1.5 dB (10^(-1.5/20) = 0.8414).
    EXPECT_EQ(search[5],
              "volume=-8.06dB,alimiter=limit=0.8414:level=false:latency=true,"
              "loudnorm=I=-23:TP=-1.5:LRA=11:print_format=json");
    const std::vector<std::string>& mux = runs[runs.size() - 2];
    ASSERT_EQ(mux.size(), 34u);
    // Only the start is compared, since the gain in the final mux depends on where the search
    // ended. Index 15 is the audio filter in both kinds of mux.
    EXPECT_EQ(mux[15].rfind("volume=", 0), 0u) << mux[15];
    EXPECT_NE(mux[15].find(",alimiter=limit=0.8414:level=false:latency=true,aresample=48000"), std::string::npos);
    EXPECT_EQ(runs.back()[4], "-vn");
}

// loudnorm's linear pass refuses a measured loudness above 0 LUFS (and any measurement outside its
// ranges) and fails the whole mux: such a track goes straight to the measured gain and limiter.
TEST(Mix, MeasurementsTheLinearPassRefusesTakeTheLimiter) {
    // The measurements are strings, so they reach the block just as ffmpeg would print them. The
    // flag says whether the second run should be the linear loudnorm mux.
    struct Case {
        const char* name;
        const char* i;
        const char* tp;
        const char* lra;
        const char* thresh;
        const char* offset;
        bool linear;
    };
    // The limits apply to the values after rounding to two decimals, as they are passed on: 0.004
    // becomes 0.00 and is accepted, 0.005 becomes 0.01 and is not. One measurement out of range is
    // enough to rule the linear pass out.
    const std::vector<Case> cases = {
        {"quiet speech", "-23.00", "-4.00", "2.00", "-33.00", "0.50", true},
        {"at 0 LUFS", "0.004", "0.90", "0.00", "-10.00", "0.00", true},
        {"a full-scale tone", "3.02", "3.10", "0.00", "-6.98", "-0.52", false},
        {"rounds above 0", "0.005", "0.90", "0.00", "-10.00", "0.00", false},
        {"threshold above 0", "-1.00", "0.90", "0.00", "0.50", "0.00", false},
        {"range beyond 99", "-30.00", "-3.00", "120.00", "-40.00", "0.00", false},
        {"under -99", "-120.00", "-90.00", "0.00", "-130.00", "0.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string block = std::string("{ \"input_i\" : \"") + c.i + "\", \"input_tp\" : \"" + c.tp +
                                  "\", \"input_lra\" : \"" + c.lra + "\", \"input_thresh\" : \"" + c.thresh +
                                  "\", \"target_offset\" : \"" + c.offset + "\" }";
        FakeMixer ffmpeg(block);
        const fs::path video = ffmpeg.dir / "v.mp4";
        write_text(video, "silent");
        (void)mix_narration(ffmpeg.program.string(), video, ffmpeg.dir / "t.wav", -16.0f);
        auto runs = ffmpeg.runs();
        ASSERT_GE(runs.size(), 2u);
        // On the linear path the second run is the mux, with its filter at index 15. Otherwise it
        // is a gain search of nine arguments, so the size must be checked before indexing.
        const bool linear = runs[1].size() > 15 && runs[1][15].starts_with("loudnorm=");
        EXPECT_EQ(linear, c.linear) << runs[1][5];
        // No run may carry measured values here, not only the second: one linear attempt among
        // them would make ffmpeg fail.
        if (!c.linear) {
            for (const auto& run : runs)
                for (const auto& arg : run) EXPECT_EQ(arg.find("measured_I"), std::string::npos) << arg;
            EXPECT_EQ(runs[1][5].rfind("volume=", 0), 0u) << runs[1][5];
        }
        // The fake measures the same loudness whatever the gain, so the mix misses and fails,
        // leaving nothing beside the video.
        EXPECT_FALSE(fs::exists(ffmpeg.dir / "v.mux.mp4"));
    }
}

// Without a target nothing is measured, so text on standard error that holds no loudness block is
// no failure. The result is a success with an empty optional.
TEST(Mix, WithoutTargetOneRun) {
    FakeMixer ffmpeg("no block here");
    const fs::path video = ffmpeg.dir / "intro", track = ffmpeg.dir / "t.wav";
    write_text(video, "silent");
    auto r = mix_narration(ffmpeg.program.string(), video, track, std::nullopt);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_FALSE(*r);
    auto runs = ffmpeg.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0][15], "aresample=48000");
    EXPECT_EQ(runs[0].back(), (ffmpeg.dir / "intro.mux.mp4").string());
    EXPECT_EQ(read_text(video), kMuxed);
}

TEST(Mix, Failures) {
    struct Case {
        const char* name;
        std::string block;
        int status;
        std::string message;
    };
    // Members are read in order and the first bad one is named: input_i is fine in the second
    // case, so input_tp is reported. "-inf", which loudnorm prints for silence, does not count as
    // a number. ffmpeg's own words lose their trailing newlines in the message.
    const std::vector<Case> cases = {
        {"no block", "Error: nothing", 0, "loudnorm gave no measurement"},
        {"member missing", "{\"input_i\": \"-20\"}", 0, "loudnorm gave no input_tp"},
        {"member not a number", "{\"input_i\": \"-inf\", \"input_tp\": 1}", 0, "loudnorm gave no input_i"},
        {"ffmpeg fails", "Invalid data found\n", 1, "ffmpeg failed (1): Invalid data found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMixer ffmpeg(c.block, c.status);
        const fs::path video = ffmpeg.dir / "v.mp4";
        write_text(video, "silent");
        auto r = mix_narration(ffmpeg.program.string(), video, ffmpeg.dir / "t.wav", -16.0f);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, c.message);
        // All these cases stop at the first measurement, before a mux is started.
        EXPECT_EQ(read_text(video), "silent");  // untouched
        EXPECT_FALSE(fs::exists(ffmpeg.dir / "v.mux.mp4"));
    }
    // The extension is replaced, or added when there is none, so "intro" and "intro.mp4" in one
    // folder share a mux file.
    EXPECT_EQ(mux_path("out/intro.mp4"), fs::path("out/intro.mux.mp4"));
    EXPECT_EQ(mux_path("out/intro"), fs::path("out/intro.mux.mp4"));
}

// A mux that ffmpeg ended with status 0 but cut short (a full disk) never takes the place of the
// silent video, which stays whole; the mux file is removed, as after any failed mux.
TEST(Mix, AMuxCutShortKeepsTheSilentVideo) {
    // After the first 16 bytes comes a box header with the size 0x2000 = 8192, but only 4 bytes of
    // content. The box should reach byte 8208 and the file ends at 28. The explicit length 8 keeps
    // the zero bytes, at which a plain C string would end.
    const std::string cut = whole_mp4().substr(0, 16) + std::string("\0\0\x20\0mdat", 8) + "pict";
    struct Case {
        const char* name;
        std::string said;
        std::string why;
    };
    // ffmpeg's own message is preferred as the reason. The result of the box check is used only
    // when standard error holds nothing but the script's empty line.
    const std::vector<Case> cases = {
        {"ffmpeg says why", "Error closing file v.mux.mp4: No space left on device",
         "Error closing file v.mux.mp4: No space left on device"},
        {"ffmpeg says nothing", "", "the file is not a whole video (the mdat box at byte 16 runs past the end of the file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMixer ffmpeg(c.said, 0, cut);
        const fs::path video = ffmpeg.dir / "v.mp4";
        write_text(video, "silent");
        auto r = mix_narration(ffmpeg.program.string(), video, ffmpeg.dir / "t.wav", std::nullopt);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, "ffmpeg could not write " + (ffmpeg.dir / "v.mux.mp4").string() + ": " + c.why);
        EXPECT_EQ(read_text(video), "silent");
        EXPECT_FALSE(fs::exists(ffmpeg.dir / "v.mux.mp4"));
    }
}

TEST(Mix, PlantedLinkAtTheMuxFileIsNotFollowed) {
    FakeMixer ffmpeg(kBlock);
    const fs::path video = ffmpeg.dir / "v.mp4", victim = ffmpeg.dir / "victim";
    write_text(video, "silent");
    write_text(victim, "keep");
    fs::create_symlink(victim, ffmpeg.dir / "v.mux.mp4");
    ASSERT_TRUE(mix_narration(ffmpeg.program.string(), video, ffmpeg.dir / "t.wav", std::nullopt).ok());
    EXPECT_EQ(read_text(victim), "keep");
    EXPECT_EQ(read_text(video), kMuxed);
}

TEST(FinishNarrated, FramesFolderKeepsTheTrack) {
    TempDir dir;
    EnvVar env("KALVOR_FFMPEG", std::nullopt);
    const fs::path video = dir / "intro.mp4";
    auto rec = start_recording(video, 10, RecordingOptions{true, true}, false, solid(8, 8, 1, 2, 3));
    ASSERT_TRUE(rec.ok());
    ASSERT_TRUE(write_frames(*rec, 5).ok());
    // Frame 2 at 10 fps is 0.2 s, which is sample 2 at 10 samples a second.
    rec->clips.push_back({2, {100, 200, 300}, 10});
    rec->narration_cues.push_back({2, 5, "Hello"});
    // Five frames are written and the mark is 8, so finishing has to add three more.
    rec->narration_mark = 8;
    auto result = finish_recording(std::move(*rec), finish_hooks());
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(json_write(*result->find("frames")), "8");  // held to the end of the narration
    const quorin::JsonValue* audio = result->find("audio");
    // With a frames folder no ffmpeg run joins the sound to a video, so the result names the track
    // and the command that would do it.
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->find("track")->text(), (dir / "intro.narration.wav").string());
    EXPECT_EQ(audio->find("mux_command")->text(), mux_command(video, dir / "intro.narration.wav"));
    EXPECT_TRUE(fs::exists(dir / "intro.narration.wav"));
    auto track = read_text(dir / "intro.narration.wav");
    ASSERT_EQ(track.size(), 44u + 16u);  // 8 frames at 10 fps = 0.8 s at 10 samples a second
    // Sample 2 lies 4 bytes into the data, low byte first, so this byte is the clip's first value,
    // 100.
    EXPECT_EQ(static_cast<unsigned char>(track[44 + 4]), 100u);
}

// A stand-in ffmpeg for a whole recording: takes the frames of the pipe, makes the mux file, and
// fails the mix when told to.
fs::path fake_recording_ffmpeg(const fs::path& dir, bool mix_fails) {
    const fs::path program = dir / "fake-ffmpeg";
    write_text(dir / "muxed", kMuxed);
    // Different bytes from the muxed file, so a test can see whether the mix replaced the recorded
    // video.
    write_text(dir / "video", whole_mp4("video"));
    // Unlike FakeMixer, this logs each run on one line with a space after every argument, so a
    // test can search for an option with its value between spaces.
    std::string body = "#!/bin/sh\n{ printf '%s ' \"$@\"; echo; } >> '" + (dir / "runs").string() + "'\n";
    body += "for last; do :; done\ncase \"$last\" in\n*.mux.mp4)";
    body += mix_fails ? " echo 'Conversion failed!' >&2; exit 1;;\n"
                      : " cp '" + (dir / "muxed").string() + "' \"$last\";;\n";
    // The recording run must drain its standard input: a script that exited early would break the
    // pipe while frames are still being written.
    body += "-version) ;;\n*) cat > /dev/null; cp '" + (dir / "video").string() + "' \"$last\";;\nesac\n";
    write_text(program, body);
    ::chmod(program.c_str(), 0755);
    return program;
}

TEST(FinishNarrated, VideoWithoutLoudnessTarget) {
    for (bool mix_fails : {false, true}) {
        SCOPED_TRACE(mix_fails ? "the mix fails" : "the mix works");
        TempDir dir;
        EnvVar env("KALVOR_FFMPEG", fake_recording_ffmpeg(dir.path, mix_fails).string());
        const fs::path video = dir / "intro.mp4";
        auto rec = start_recording(video, 10, {}, false, solid(8, 8, 1, 2, 3));
        ASSERT_TRUE(rec.ok()) << rec.error().message;
        rec->narration.loudness.reset();
        ASSERT_TRUE(write_frames(*rec, 10).ok());
        rec->clips.push_back({0, {100, 200, 300}, 10});
        rec->narration_cues.push_back({0, 5, "Hello"});
        auto result = finish_recording(std::move(*rec), finish_hooks());
        auto runs = lines_of(read_text(dir / "runs"));
        if (mix_fails) {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().message, "ffmpeg failed (1): Conversion failed!");
            EXPECT_TRUE(fs::exists(dir / "intro.narration.wav"));  // kept for another try
            // A failed mix costs only the sound: the recorded video stays as the pipe run left it.
            EXPECT_EQ(read_text(video), whole_mp4("video"));
            continue;
        }
        ASSERT_TRUE(result.ok()) << result.error().message;
        EXPECT_EQ(json_write(*result->find("audio")),
                  "{\"codec\":\"aac\",\"rate\":48000,\"loudness_target_lufs\":null,\"loudness_lufs\":null}");
        // Once its sound is in the video the track is removed, whereas the failed mix keeps it.
        EXPECT_FALSE(fs::exists(dir / "intro.narration.wav"));
        EXPECT_EQ(read_text(video), kMuxed);
        // The pipe, then one mux run with no loudness pass.
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_NE(runs[1].find(" -af aresample=48000 "), std::string::npos) << runs[1];
        // The cue pushed above gives the result its subtitles member, besides the clip that gives
        // it sound.
        EXPECT_NE(result->find("subtitles"), nullptr);
    }
}

}  // namespace
}  // namespace kalvor::recording
