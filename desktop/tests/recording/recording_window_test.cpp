// Videos of the real window: a script records a capability page with a title card, a caption, a
// pointer glide and a wait, and ffprobe reads the MP4; a window closed during a recording still
// leaves a complete video. The outer test starts this program again under xvfb-run, where the
// inner tests (skipped elsewhere) run. The video is kept in <build>/desktop/runner-shots.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/json.hpp"
#include "test_files.hpp"
#include "child_process.hpp"
#include "xvfb.hpp"

namespace {

using kalvor::test::inside_xvfb;
using kalvor::test::on_path;
using kalvor::test::read;
using kalvor::test::TempDir;
using quorin::JsonValue;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program with its standard input on a pipe that the test holds, output into files.
struct Child {
    pid_t pid = -1;
    int input = -1;
    fs::path dir;

    Child(const std::vector<std::string>& args, const fs::path& folder) : dir(folder) {
        std::vector<std::string> argv{KALVOR_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid = kalvor::test::launch({.argv = argv, .in_fd = fds[0], .out = dir / "out.txt", .err = dir / "err.txt"});
        ::close(fds[0]);
        input = fds[1];
    }
    ~Child() {
        close_input();
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    void send(const std::string& line) { (void)!::write(input, line.data(), line.size()); }
    void close_input() {
        if (input >= 0) ::close(input);
        input = -1;
    }
    std::vector<JsonValue> lines() const {
        std::vector<JsonValue> got;
        std::stringstream ss(read(dir / "out.txt"));
        for (std::string line; std::getline(ss, line);)
            if (line.starts_with("{")) got.push_back(quorin::json_parse(line).value);
        return got;
    }
    // Waits until standard output has `count` report lines.
    bool wait_for_lines(std::size_t count, std::chrono::seconds limit = 60s) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (lines().size() >= count) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // The exit status, or -1 when it did not end in time.
    // The longest run here records and mixes for about 15 s on a quiet machine.
    int wait(std::chrono::seconds limit = kalvor::test::guard(15s)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(20ms);
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

// ffprobe's view of the video stream: width, height, r_frame_rate, nb_read_frames, duration.
std::map<std::string, std::string> probe(const fs::path& video) {
    std::map<std::string, std::string> got;
    const std::string command =
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=width,height,r_frame_rate,nb_read_frames:format=duration -of default=nw=1 '" +
        video.string() + "'";
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return got;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        auto eq = line.find('=');
        if (eq != std::string::npos) got[line.substr(0, eq)] = line.substr(eq + 1);
    }
    ::pclose(p);
    return got;
}

double seconds_of(const JsonValue& report) {
    const JsonValue* v = report.find("video_seconds");
    return v && v->as_f64() ? *v->as_f64() : -1;
}

fs::path shots() {
    fs::path d = fs::path(KALVOR_PROGRAM).parent_path() / "runner-shots";
    fs::create_directories(d);
    return d;
}

// Frame counts by hand at 30 fps: the title card 2 s = 60 frames; the caption writes none; "set"
// glides 0.7 s (21 frames), clicks round(10.5) = 11 frames and holds its picture 1.2 s (36 frames),
// 68 in all; "wait 1000" holds 30 frames.
TEST(RecordingInside, AScriptRecordsTheWindow) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    TempDir t;
    std::ofstream(t.path / "film.json") << R"({"size": [1320, 860], "steps": [
        "open bayesian_statistics/beta_credible_interval",
        "record start film.mp4",
        "title Credible intervals | A beta posterior 2s",
        "caption We change alpha and watch the interval move 3s",
        "set alpha 6",
        "wait 1000",
        "record stop"]})";
    Child c({"--renderer", "gl", "--script", (t.path / "film.json").string(), "--out", t.path.string()}, t.path);
    c.close_input();
    ASSERT_EQ(c.wait(), 0) << read(t.path / "out.txt") << read(t.path / "err.txt");
    auto got = c.lines();
    ASSERT_EQ(got.size(), 8u) << read(t.path / "out.txt");
    for (std::size_t i = 0; i < 7; ++i) EXPECT_TRUE(got[i].find("ok")->as_bool()) << quorin::json_write(got[i]);
    EXPECT_FALSE(got[0].find("video_seconds"));
    const JsonValue& started = got[1];
    EXPECT_EQ(started.find("recording")->text(), (t.path / "film.mp4").string());
    EXPECT_EQ(*started.find("width")->as_count(), 1320u);
    EXPECT_EQ(*started.find("height")->as_count(), 860u);
    EXPECT_EQ(*started.find("fps")->as_count(), 30u);
    EXPECT_EQ(seconds_of(got[1]), 0.0);
    EXPECT_EQ(seconds_of(got[2]), 2.0);
    EXPECT_EQ(seconds_of(got[3]), 2.0);
    EXPECT_EQ(seconds_of(got[4]), 4.267);  // 128 frames
    EXPECT_EQ(seconds_of(got[5]), 5.267);  // 158 frames
    EXPECT_FALSE(got[6].find("video_seconds"));
    const JsonValue* result = got[6].find("recording");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result->find("frames")->as_count(), 158u);
    EXPECT_EQ(quorin::json_write(got[7]), R"({"done":true,"steps":7,"ok":true})");

    auto p = probe(t.path / "film.mp4");
    EXPECT_EQ(p["width"], "1320");
    EXPECT_EQ(p["height"], "860");
    EXPECT_EQ(p["r_frame_rate"], "30/1");
    EXPECT_EQ(p["nb_read_frames"], "158");
    EXPECT_NEAR(std::stod(p["duration"].empty() ? "0" : p["duration"]), 158.0 / 30.0, 0.05);
    EXPECT_TRUE(fs::exists(t.path / "film.srt"));
    fs::copy_file(t.path / "film.mp4", shots() / "recording.mp4", fs::copy_options::overwrite_existing);
}

// A title card with narration and a narrate step spoken by espeak-ng: the video gets its sound.
TEST(RecordingInside, NarrationIsSpokenIntoTheVideo) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    if (!on_path("espeak-ng")) GTEST_SKIP() << "espeak-ng is not installed";
    TempDir t;
    std::ofstream(t.path / "said.json") << R"({"size": [960, 640],
        "narration": {"command": ["espeak-ng", "--stdin", "-w", "{wav}"], "voice_name": "espeak-ng"},
        "steps": [
        "record start said.mp4",
        {"action": "title", "title": "Credible intervals", "say": "Welcome.", "seconds": 1},
        {"action": "narrate", "text": "Here is the answer.", "caption": true, "block": true},
        "record stop"]})";
    Child c({"--renderer", "gl", "--script", (t.path / "said.json").string(), "--out", t.path.string()}, t.path);
    c.close_input();
    ASSERT_EQ(c.wait(), 0) << read(t.path / "out.txt") << read(t.path / "err.txt");
    auto got = c.lines();
    ASSERT_EQ(got.size(), 5u);
    for (int i : {1, 2}) {
        EXPECT_TRUE(got[i].find("spoken")->as_bool()) << quorin::json_write(got[i]);
        EXPECT_GT(*got[i].find("seconds")->as_f64(), 0.3);
    }
    std::FILE* p = ::popen(
        ("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" + (t.path / "said.mp4").string() + "'")
            .c_str(),
        "r");
    ASSERT_TRUE(p);
    std::string streams;
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, p)) streams += buffer;
    ::pclose(p);
    EXPECT_EQ(streams, "video\naudio\n");
}

// A script whose only step narrates a short sentence records about a second: loudnorm alone left
// it some 50 dB under the target (-68.5 LUFS against -16, its loudest sample at -53.7 dB) and the
// run reported success. Its sound now reaches the target, as the report and ffmpeg both say.
TEST(RecordingInside, AShortNarrationReachesTheLoudnessTarget) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    if (!on_path("espeak-ng")) GTEST_SKIP() << "espeak-ng is not installed";
    TempDir t;
    std::ofstream(t.path / "hello.json") << R"({"size": [640, 480], "record": "hello.mp4",
        "narration": {"command": ["espeak-ng", "--stdin", "-w", "{wav}"]},
        "steps": [{"action": "narrate", "text": "Hello there.", "block": true}]})";
    Child c({"--renderer", "gl", "--script", (t.path / "hello.json").string(), "--out", t.path.string()}, t.path);
    c.close_input();
    ASSERT_EQ(c.wait(), 0) << read(t.path / "out.txt") << read(t.path / "err.txt");
    const JsonValue* audio = nullptr;
    auto got = c.lines();
    for (const JsonValue& line : got)
        if (const JsonValue* r = line.find("recording")) audio = r->find("audio");
    ASSERT_TRUE(audio) << read(t.path / "out.txt");
    EXPECT_EQ(quorin::json_write(*audio->find("loudness_target_lufs")), "-16");
    const auto lufs = audio->find("loudness_lufs")->as_f64();
    ASSERT_TRUE(lufs);
    EXPECT_NEAR(*lufs, -16.0, 1.0);
    std::FILE* p = ::popen(("ffmpeg -hide_banner -nostats -i '" + (t.path / "hello.mp4").string() +
                            "' -vn -af volumedetect -f null - 2>&1")
                               .c_str(),
                           "r");
    ASSERT_TRUE(p);
    std::string said;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) said += buffer;
    ::pclose(p);
    const auto at = said.find("max_volume: ");
    ASSERT_NE(at, std::string::npos) << said;
    const double peak = std::stod(said.substr(at + 12));
    EXPECT_GT(peak, -8.0) << said;
    EXPECT_LT(peak, -1.0) << said;
}

// A speech program that writes a square wave at full scale: +2.5 LUFS, which loudnorm's linear pass
// refuses (it takes measurements up to 0), so `record stop` failed and left an empty mux file. The
// track is brought down by the measured gain and the limiter instead.
TEST(RecordingInside, ANarrationLouderThanFullScaleIsBroughtDown) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    TempDir t;
    std::ofstream(t.path / "loud.json") << R"({"size": [320, 240], "record": "loud.mp4",
        "narration": {"command": ["sh", "-c",
            "cat >/dev/null; exec ffmpeg -v error -nostdin -f lavfi -i \"$1\" -ac 1 -c:a pcm_s16le -y \"$2\"",
            "sh", "aevalsrc='if(gt(sin(2*PI*2000*t),0),0.999,-0.999)':s=22050:d=1.5", "{wav}"]},
        "steps": [{"action": "narrate", "text": "A tone.", "block": true}]})";
    Child c({"--renderer", "gl", "--script", (t.path / "loud.json").string(), "--out", t.path.string()}, t.path);
    c.close_input();
    ASSERT_EQ(c.wait(), 0) << read(t.path / "out.txt") << read(t.path / "err.txt");
    const JsonValue* audio = nullptr;
    const auto lines = c.lines();  // audio points into them
    for (const JsonValue& line : lines)
        if (const JsonValue* r = line.find("recording")) audio = r->find("audio");
    ASSERT_TRUE(audio) << read(t.path / "out.txt");
    const auto lufs = audio->find("loudness_lufs")->as_f64();
    ASSERT_TRUE(lufs);
    EXPECT_NEAR(*lufs, -16.0, 1.0);
    EXPECT_FALSE(fs::exists(t.path / "loud.mux.mp4"));
    EXPECT_FALSE(fs::exists(t.path / "loud.narration.wav"));
}

// The window closed by the window system while recording: no more lines, but the video is whole.
TEST(RecordingInside, ClosingTheWindowFinishesTheRecording) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    TempDir t;
    Child c({"--renderer", "gl", "--control", "--out", t.path.string()}, t.path);
    c.send("record start closed.mp4\n");
    ASSERT_TRUE(c.wait_for_lines(1)) << read(t.path / "err.txt");
    c.send("caption Still here 1s\nwait 2000\n");
    ASSERT_TRUE(c.wait_for_lines(3));
    ::kill(c.pid, SIGTERM);  // the toolkit turns it into a request to close the window
    EXPECT_EQ(c.wait(), 0);
    auto got = c.lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(seconds_of(got[2]), 2.0);
    auto p = probe(t.path / "closed.mp4");
    EXPECT_EQ(p["r_frame_rate"], "30/1");
    // The 60 frames of the wait, then the last picture held until the caption's second is over.
    EXPECT_EQ(p["nb_read_frames"], "60");
    EXPECT_TRUE(fs::exists(t.path / "closed.srt"));
}

// Control input that ends during a recording finishes it with a line of its own.
TEST(RecordingInside, EndOfControlInputStopsTheRecording) {
    if (!inside_xvfb()) GTEST_SKIP() << kalvor::test::kOutsideXvfb;
    TempDir t;
    Child c({"--renderer", "gl", "--control", "--out", t.path.string()}, t.path);
    c.send("record start ended.mp4 10\nwait 1000\n");
    c.close_input();
    EXPECT_EQ(c.wait(), 0);
    auto got = c.lines();
    ASSERT_EQ(got.size(), 3u) << read(t.path / "out.txt");
    EXPECT_EQ(seconds_of(got[1]), 1.0);
    EXPECT_FALSE(got[2].find("step"));
    EXPECT_EQ(got[2].find("action")->text(), "record stop");
    EXPECT_TRUE(got[2].find("ok")->as_bool());
    EXPECT_EQ(*got[2].find("recording")->find("frames")->as_count(), 10u);
    EXPECT_EQ(probe(t.path / "ended.mp4")["nb_read_frames"], "10");
}

}  // namespace
