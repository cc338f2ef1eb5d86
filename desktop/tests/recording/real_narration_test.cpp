// A narrated recording made with the real espeak-ng and ffmpeg, checked with ffprobe and by the
// files beside the video, as a user would check them.
#include <gtest/gtest.h>

#include <map>

#include "app/processes.hpp"
#include "recording/captions.hpp"
#include "recording/ffmpeg.hpp"
#include "recording/narration.hpp"
#include "recording/narration_track.hpp"
#include "recording/recording.hpp"
#include "recording/side_files.hpp"
#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

using namespace testing;

bool runs(const std::vector<std::string>& args) {
    auto r = app::run_program(args, {});
    return r && r->status.success();
}

// Every stream as its "key=value" lines, and the container's duration.
std::vector<std::map<std::string, std::string>> probe_streams(const fs::path& video, double& duration) {
    auto run = app::run_program({"ffprobe", "-v", "error", "-show_entries",
                                 "stream=codec_type,codec_name,sample_rate,channels,duration:format=duration", "-of",
                                 "default=noprint_wrappers=0", video.string()},
                                {app::Stdio::Null, app::Stdio::Pipe, app::Stdio::Null});
    std::vector<std::map<std::string, std::string>> streams;
    duration = 0;
    if (!run) return streams;
    const std::string& text = run->out;
    bool in_format = false;
    for (const std::string& line : lines_of(text)) {
        if (line == "[STREAM]") streams.emplace_back();
        in_format = line == "[FORMAT]" || (in_format && line != "[/FORMAT]");
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (in_format && line.substr(0, eq) == "duration")
            duration = std::stod(line.substr(eq + 1));
        else if (!streams.empty())
            streams.back()[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return streams;
}

TEST(RealNarration, TwoSpokenSentencesMixedIntoTheVideo) {
    EnvVar env("KALVOR_FFMPEG", std::nullopt);
    if (!find_ffmpeg() || !runs({"espeak-ng", "--version"})) GTEST_SKIP() << "ffmpeg or espeak-ng is not installed";
    TempDir dir;
    const fs::path video = dir / "lesson.mp4";
    NarrationSettings settings;
    settings.command = std::vector<std::string>{"espeak-ng", "--stdin", "-w", "{wav}"};
    settings.voice_name = "espeak-ng";
    settings.cache = dir / "tts-cache";
    NarrationRun run;

    auto rec = start_recording(video, 30, {}, false, gradient(161, 97));
    ASSERT_TRUE(rec.ok()) << rec.error().message;
    rec->narration = settings;
    ASSERT_TRUE(title_card(*rec, "Posterior", "a narrated test", 0.5f, std::string("Start")).ok());
    auto first = narrate_step(&*rec, settings, run, "The posterior mean is zero point four.",
                              std::string("Posterior mean 0.4"), false);
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_EQ(first->find("spoken")->as_bool(), true);
    const std::uint64_t second_at = rec->narration_mark;
    ASSERT_TRUE(start_chapter(*rec, "Interval").ok());
    auto second =
        narrate_step(&*rec, settings, run, "Ninety five percent lies inside the interval.", std::nullopt, true);
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_GE(rec->frames_written, second_at);
    ASSERT_EQ(rec->clips.size(), 2u);
    EXPECT_EQ(rec->clips[0].rate, 22050u);  // espeak-ng's own rate
    const std::uint64_t frames = rec->frames_written;

    auto result = finish_recording(std::move(*rec), finish_hooks());
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(quorin::json_write(*result->find("frames")), std::to_string(frames));
    const quorin::JsonValue* audio = result->find("audio");
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->find("codec")->text(), "aac");
    EXPECT_EQ(quorin::json_write(*audio->find("loudness_target_lufs")), "-16");
    auto lufs = audio->find("loudness_lufs")->as_f64();
    ASSERT_TRUE(lufs);
    EXPECT_NEAR(*lufs, -16.0, 1.5);
    EXPECT_FALSE(fs::exists(dir / "lesson.narration.wav"));  // mixed, then removed
    EXPECT_FALSE(fs::exists(dir / "lesson.mux.mp4"));

    double duration = 0;
    auto streams = probe_streams(video, duration);
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0]["codec_type"], "video");
    EXPECT_EQ(streams[1]["codec_type"], "audio");
    EXPECT_EQ(streams[1]["codec_name"], "aac");
    EXPECT_EQ(streams[1]["sample_rate"], "48000");
    EXPECT_EQ(streams[1]["channels"], "2");
    EXPECT_NEAR(duration, static_cast<double>(frames) / 30, 0.1);
    EXPECT_NEAR(std::stod(streams[1]["duration"]), static_cast<double>(frames) / 30, 0.1);

    const std::string srt = read_text(dir / "lesson.srt");
    EXPECT_NE(srt.find("The posterior mean is zero point four."), std::string::npos) << srt;
    // Over 42 characters: broken once, at the blank nearest the middle.
    EXPECT_NE(srt.find("Ninety five percent lies\ninside the interval."), std::string::npos) << srt;
    EXPECT_EQ(read_text(dir / "lesson.vtt").rfind("WEBVTT", 0), 0u);
    EXPECT_NE(read_text(dir / "lesson.vtt").find("Ninety five percent"), std::string::npos);
    const std::string script = read_text(dir / "lesson.narration.txt");
    EXPECT_NE(script.find("The posterior mean is zero point four."), std::string::npos) << script;
    const std::string chapters = read_text(dir / "lesson.chapters.txt");
    EXPECT_NE(chapters.find("0:00 Start"), std::string::npos) << chapters;
    EXPECT_NE(chapters.find("Interval"), std::string::npos) << chapters;
    EXPECT_EQ(quorin::json_write(*result->find("narration")->find("spoken")), "2");

    // A second recording of the same texts speaks nothing new: both come from the cache.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "tts-cache")) ++entries;
    EXPECT_EQ(entries, 2u);
}

// ffmpeg's volumedetect of a file's audio: its loudest sample in dB below full scale.
std::optional<double> max_volume(const fs::path& file) {
    auto run = app::run_program({"ffmpeg", "-hide_banner", "-nostats", "-i", file.string(), "-vn", "-af",
                                 "volumedetect", "-f", "null", "-"},
                                {app::Stdio::Null, app::Stdio::Null, app::Stdio::Pipe});
    if (!run) return std::nullopt;
    const std::string key = "max_volume: ";
    const auto at = run->err.find(key);
    if (at == std::string::npos) return std::nullopt;
    return std::stod(run->err.substr(at + key.size()));
}

// One narration of any length reaches the loudness target, or the recording fails and says why.
// loudnorm alone left a clip under 3 s some 50 dB too quiet, and sparse speech in longer videos
// 2 to 4 LU short, while the recording reported success.
TEST(RealNarration, AnyLengthReachesTheLoudnessTarget) {
    EnvVar env("KALVOR_FFMPEG", std::nullopt);
    if (!find_ffmpeg() || !runs({"espeak-ng", "--version"})) GTEST_SKIP() << "ffmpeg or espeak-ng is not installed";
    struct Case {
        const char* text;
        double at, seconds;  // when it is said, how long the video is
        float target;
        bool reached;
    };
    const std::vector<Case> cases = {
        {"Hello there.", 0, 1.2, -16, true},  {"Hello there.", 0, 2.9, -16, true},
        {"Welcome.", 0, 3.1, -16, true},      {"Welcome.", 3, 5, -16, true},
        {"Here is the answer.", 0.5, 2, -23, true}, {"Hello there.", 0, 1.2, -40, true},
        // Speech held under -1.5 dBTP cannot be made this loud.
        {"Hello there.", 0, 1.2, -5, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.at) + " s of " + std::to_string(c.seconds) +
                     " s, target " + std::to_string(c.target));
        const fs::path video = dir / "short.mp4";
        NarrationSettings settings;
        settings.command = std::vector<std::string>{"espeak-ng", "--stdin", "-w", "{wav}"};
        settings.cache = dir / "tts-cache";
        settings.loudness = c.target;
        settings.pad = 0;
        NarrationRun run;
        auto rec = start_recording(video, 30, {}, false, gradient(64, 48));
        ASSERT_TRUE(rec.ok()) << rec.error().message;
        rec->narration = settings;
        ASSERT_TRUE(write_frames(*rec, static_cast<std::uint64_t>(c.at * 30)).ok());
        auto said = narrate_step(&*rec, settings, run, c.text, std::nullopt, true);
        ASSERT_TRUE(said.ok()) << said.error().message;
        const auto total = static_cast<std::uint64_t>(c.seconds * 30 + 0.5);
        ASSERT_LE(rec->frames_written, total);
        ASSERT_TRUE(write_frames(*rec, total - rec->frames_written).ok());

        auto result = finish_recording(std::move(*rec), finish_hooks());
        if (!c.reached) {
            ASSERT_FALSE(result.ok());
            const std::string& why = result.error().message;
            EXPECT_EQ(why.rfind("the narration measures ", 0), 0u) << why;
            EXPECT_TRUE(why.ends_with(" LUFS in the video, not the target -5 LUFS (within 1 LU)")) << why;
            continue;
        }
        ASSERT_TRUE(result.ok()) << result.error().message;
        EXPECT_EQ(quorin::json_write(*result->find("frames")), std::to_string(total));
        auto lufs = result->find("audio")->find("loudness_lufs")->as_f64();
        ASSERT_TRUE(lufs);
        EXPECT_NEAR(*lufs, c.target, kLoudnessTolerance);
        // The loudest sample tells the same from outside: speech at -16 LUFS peaks a few dB under
        // full scale, never 50 dB under it; and it stays under the -1.5 dBTP ceiling.
        auto peak = max_volume(video);
        ASSERT_TRUE(peak);
        EXPECT_GT(*peak, c.target + 8);
        EXPECT_LT(*peak, -1.0);
    }
}

}  // namespace
}  // namespace kalvor::recording
