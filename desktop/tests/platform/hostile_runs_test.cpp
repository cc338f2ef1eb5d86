// The real program run headless (relaunched under xvfb-run, with no display) as a script writer
// meets it on a bad day: a very long question, a stop signal or two Ctrl+C in the middle of a
// narrated recording, speech programs that write nonsense, never end or leave a child behind, and a
// video folder whose name begins with "-". Each run must end within its limit with a clear message
// or the sound result, leave no process of its own running and keep its video whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/json.hpp"
#include "child_process.hpp"
#include "test_files.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kalvor::test::read;
using kalvor::test::TempDir;
using quorin::JsonValue;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool on_path(const char* program) {
    std::stringstream ss(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(ss, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Every process whose environment carries the run's mark: the program, xvfb-run, the X server and
// everything they started. Processes that have ended (zombies) do not count.
std::vector<pid_t> marked(const std::string& mark) {
    std::vector<pid_t> out;
    const std::string needle = "KALVOR_TEST_MARK=" + mark;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = read(entry.path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || (close + 2 < stat.size() && stat[close + 2] == 'Z')) continue;
        const std::string env = read(entry.path() / "environ");
        std::size_t at = 0;
        for (std::size_t end; (end = env.find('\0', at)) != std::string::npos; at = end + 1)
            if (env.compare(at, end - at, needle) == 0) out.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return out;
}

// True once no marked process is left (within a few seconds: the system reaps orphans).
bool none_left(const std::string& mark) {
    for (int i = 0; i < 100; ++i) {
        if (marked(mark).empty()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// The program started as a person starts it from a terminal with no display: in a process group of
// its own (the terminal's foreground group), standard input empty, its output kept in files.
struct ProgramRun {
    TempDir& dir;
    std::string mark;
    pid_t pid = -1;

    ProgramRun(TempDir& d, std::vector<std::string> args, const fs::path& cwd = {},
               const std::vector<std::string>& extra_env = {})
        : dir(d) {
        std::mt19937_64 seed(std::random_device{}());
        mark = std::to_string(seed());
        std::vector<std::string> changes{"DISPLAY", "WAYLAND_DISPLAY", "KALVOR_TEST_MARK=" + mark,
                                         "XDG_DATA_HOME=" + (dir.path / "data").string()};
        changes.insert(changes.end(), extra_env.begin(), extra_env.end());
        args.insert(args.begin(), KALVOR_PROGRAM);
        pid = kalvor::test::launch({.argv = args,
                                    .env = kalvor::test::changed_environment(changes),
                                    .in = "/dev/null",
                                    .out = dir.path / "out.txt",
                                    .err = dir.path / "err.txt",
                                    .cwd = cwd,
                                    .own_group = true});
    }
    ~ProgramRun() {
        if (pid > 0) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        for (pid_t p : marked(mark)) ::kill(p, SIGKILL);  // what a failed test left
    }
    // The exit status (128 + the signal that ended it), or -1 when it is still running.
    int wait(std::chrono::seconds limit) {
        const auto status = kalvor::test::wait_for(pid, limit);
        if (!status) return -1;
        pid = -1;
        return *status;
    }
    std::vector<JsonValue> lines() const {
        std::vector<JsonValue> got;
        std::stringstream ss(read(dir.path / "out.txt"));
        for (std::string line; std::getline(ss, line);)
            if (line.starts_with("{")) got.push_back(quorin::json_parse(line).value);
        return got;
    }
    // The first lines come once the window is up, about 3 s after the start on a quiet machine.
    bool wait_for_lines(std::size_t count, std::chrono::seconds limit = kalvor::test::guard(6s)) const {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (lines().size() >= count) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    std::string output() const { return read(dir.path / "out.txt") + read(dir.path / "err.txt"); }
};

// ffprobe's count of the video's frames; 0 when the file is not a whole video.
int video_frames(const fs::path& video) {
    const std::string command =
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=nb_read_frames -of csv=p=0 '" +
        video.string() + "' 2>/dev/null";
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return 0;
    char buffer[64] = {};
    const bool got = std::fgets(buffer, sizeof buffer, p) != nullptr;
    ::pclose(p);
    return got ? std::atoi(buffer) : 0;
}

// ffprobe's list of the video's streams by kind, one a line.
std::string stream_kinds(const fs::path& video) {
    const std::string command =
        "ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" + video.string() + "' 2>/dev/null";
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    ::pclose(p);
    return out;
}

void write_file(const fs::path& p, const std::string& text, bool executable = false) {
    std::ofstream(p, std::ios::binary) << text;
    if (executable) ::chmod(p.c_str(), 0755);
}

std::string wav_header(std::uint32_t rate, std::uint16_t channels, std::uint32_t data_bytes) {
    std::string b = "RIFF";
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>(v >> 8));
    };
    u32(36 + data_bytes);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    b += "data";
    u32(data_bytes);
    return b;
}

bool tools() { return on_path("xvfb-run") && on_path("ffmpeg") && on_path("ffprobe") && on_path("espeak-ng"); }

// A script that records 640 x 480 at 10 frames a second into v.mp4 and narrates one sentence
// through `program` after waiting `wait_ms`; its path.
std::string narrated_script(const TempDir& dir, const std::string& name, const std::string& program, int wait_ms) {
    write_file(dir.path / name, R"({"size": "640x480", "record": {"file": "v.mp4", "fps": 10},
        "narration": {"command": [")" + program + R"(", "{wav}"]},
        "steps": ["wait )" + std::to_string(wait_ms) + R"(", "narrate Hello there.", "home"]})");
    return (dir.path / name).string();
}

// A question of 100 KB once kept each frame busy for a minute while the notice fitted it on one
// line; it is refused at once and shown cut. A caption of 1 MB in a script is refused when the
// script is read.
TEST(HostileRuns, AVeryLongQuestionOrCaption) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    TempDir dir;
    std::string question;
    while (question.size() < 100000) question += "what is the posterior mean of a long question ";
    const auto start = Clock::now();
    ProgramRun run(dir, {"--renderer", "gl", "--size", "1000x700", "--ask", question, "--screenshot",
                         (dir.path / "long-question.png").string(), "--headless"});
    ASSERT_EQ(run.wait(90s), 0) << run.output();
    // About 3 s on a quiet machine (1 minute when each frame fitted it anew).
    EXPECT_LT(Clock::now() - start, kalvor::test::guard(3s));
    EXPECT_TRUE(fs::exists(dir.path / "long-question.png"));
    EXPECT_TRUE(none_left(run.mark));
    fs::create_directories(fs::path(KALVOR_PROGRAM).parent_path() / "runner-shots");
    fs::copy_file(dir.path / "long-question.png",
                  fs::path(KALVOR_PROGRAM).parent_path() / "runner-shots" / "long-question.png",
                  fs::copy_options::overwrite_existing);

    write_file(dir.path / "caption.json", R"({"steps": ["caption )" + std::string(1 << 20, 'c') + R"("]})");
    ProgramRun script(dir, {"--script", (dir.path / "caption.json").string(), "--headless"});
    EXPECT_EQ(script.wait(60s), 2);
    EXPECT_EQ(read(dir.path / "err.txt"),
              (dir.path / "caption.json").string() + ": step 1: a caption is at most 1000 bytes long\n");
}

// SIGTERM to a headless run in the middle of a narrated recording whose speech program never
// ends: the program hears it, stops the speech program, finishes the video and ends; xvfb-run and
// its X server go with it, and nothing writes to the caller's output afterwards. The run ends by
// the signal it was given.
TEST(HostileRuns, ATerminatedRunLeavesNothingRunning) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    TempDir dir;
    write_file(dir.path / "never", "#!/bin/sh\nsleep 1000 &\nwait\n", true);
    const std::string script = narrated_script(dir, "run.json", (dir.path / "never").string(), 1000);
    ProgramRun run(dir, {"--renderer", "gl", "--script", script, "--out", dir.path.string(), "--headless"});
    ASSERT_TRUE(run.wait_for_lines(2)) << run.output();  // record start and the wait
    std::this_thread::sleep_for(500ms);                  // the narration step is under way
    ::kill(run.pid, SIGTERM);
    EXPECT_EQ(run.wait(60s), 128 + SIGTERM) << run.output();
    EXPECT_TRUE(none_left(run.mark)) << marked(run.mark).size() << " processes left";
    const std::string out = read(dir.path / "out.txt");
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(read(dir.path / "out.txt"), out);  // nobody writes there any more
    // Before it ended, the run said what the stop did: the step it cut short, then the video.
    const auto got = run.lines();
    ASSERT_GE(got.size(), 4u) << out;
    EXPECT_EQ(got[2].find("error")->text(), "the text-to-speech program was stopped (SIGTERM)");
    EXPECT_EQ(got[3].find("action")->text(), "record stop");
    EXPECT_TRUE(got[3].find("ok")->as_bool()) << out;
    EXPECT_EQ(video_frames(dir.path / "v.mp4"), 10) << "the video is not whole";
}

// Ctrl+C twice at the terminal during a recording: it reaches the program (through the
// relaunch), not ffmpeg, so the video is finished whole; it used to be 48 bytes without its index.
TEST(HostileRuns, CtrlCTwiceKeepsTheVideoWhole) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    TempDir dir;
    write_file(dir.path / "slow", "#!/bin/sh\nsleep 1000\n", true);
    const std::string script = narrated_script(dir, "run.json", (dir.path / "slow").string(), 3000);
    ProgramRun run(dir, {"--renderer", "gl", "--script", script, "--out", dir.path.string(), "--headless"});
    ASSERT_TRUE(run.wait_for_lines(2)) << run.output();
    std::this_thread::sleep_for(500ms);
    ::kill(-run.pid, SIGINT);  // the terminal's foreground group
    std::this_thread::sleep_for(50ms);
    ::kill(-run.pid, SIGINT);
    EXPECT_EQ(run.wait(60s), 128 + SIGINT) << run.output();
    EXPECT_TRUE(none_left(run.mark));
    EXPECT_GE(video_frames(dir.path / "v.mp4"), 30) << "the video is not whole";
}

// Speech programs that write nonsense or leave a child behind: a WAV with a sample rate of
// 0xFFFFFFFF is refused with a message that names it (the program used to abort at "record stop"
// and lose the video), nothing of it is cached, and a rerun speaks again; a program that leaves a
// child holding its standard error is not waited for, and the child does not outlive the run.
TEST(HostileRuns, SpeechProgramsThatMisbehave) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    TempDir dir;
    ASSERT_EQ(std::system(("espeak-ng -w '" + (dir.path / "good.wav").string() + "' 'Hello there.'").c_str()), 0);
    write_file(dir.path / "bad.wav", wav_header(0xFFFFFFFF, 1, 4) + std::string("\x10\x27\xf0\xd8", 4));
    write_file(dir.path / "bad-tts",
               "#!/bin/sh\necho run >> '" + (dir.path / "runs").string() + "'\ncp '" + (dir.path / "bad.wav").string() +
                   "' \"$1\"\n",
               true);
    write_file(dir.path / "leaving-tts",
               "#!/bin/sh\nsleep 1000 &\ncp '" + (dir.path / "good.wav").string() + "' \"$1\"\n", true);
    auto script = [&](const char* name, const char* program) {
        return narrated_script(dir, name, (dir.path / program).string(), 500);
    };
    const std::string bad = script("bad.json", "bad-tts");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ProgramRun run(dir, {"--renderer", "gl", "--script", bad, "--out", dir.path.string(), "--headless"});
        // The three narrated runs take 13 s together on a quiet machine.
        EXPECT_EQ(run.wait(kalvor::test::guard(13s)), 1) << run.output();
        const auto got = run.lines();
        ASSERT_EQ(got.size(), 5u) << run.output();
        EXPECT_EQ(got[2].find("error")->text(),
                  "the text-to-speech program wrote no usable speech: sample rate 4294967295 (1 to 192000 a second "
                  "are read)");
        EXPECT_TRUE(got[3].find("ok")->as_bool()) << quorin::json_write(got[3]);  // the video is finished
        EXPECT_TRUE(fs::is_empty(dir.path / "tts-cache"));
        EXPECT_TRUE(none_left(run.mark));
    }
    EXPECT_EQ(read(dir.path / "runs"), "run\nrun\n");  // nothing was kept to fail the rerun

    ProgramRun run(dir, {"--renderer", "gl", "--script", script("leaving.json", "leaving-tts"), "--out",
                         dir.path.string(), "--headless"});
    EXPECT_EQ(run.wait(kalvor::test::guard(13s)), 0) << run.output();
    const auto got = run.lines();
    ASSERT_EQ(got.size(), 6u) << run.output();
    EXPECT_TRUE(got[2].find("spoken")->as_bool());
    EXPECT_TRUE(none_left(run.mark));
}

// A run killed outright, as a crash would end it, leaves none of its own files in the temporary
// folder: the figures' fonts are files in memory (they used to be a 2.6 MB folder left behind).
TEST(HostileRuns, AKilledRunLeavesNoFontFolder) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    TempDir dir;
    fs::create_directories(dir.path / "tmp");
    write_file(dir.path / "run.json",
               R"({"steps": ["open bayesian_statistics/beta_credible_interval", "wait idle", "wait 600000"]})");
    ProgramRun run(dir, {"--renderer", "gl", "--script", (dir.path / "run.json").string(), "--headless"}, {},
                   {"TMPDIR=" + (dir.path / "tmp").string()});
    ASSERT_TRUE(run.wait_for_lines(2)) << run.output();  // the figures are drawn
    for (pid_t p : marked(run.mark)) ::kill(p, SIGKILL);
    run.wait(30s);
    for (const auto& entry : fs::directory_iterator(dir.path / "tmp"))
        EXPECT_FALSE(entry.path().filename().string().starts_with("kalvor-fonts")) << entry.path();
}

// The program under the relaunch killed outright (the system's out-of-memory killer, say): the run
// ends with status 1, as a run that did not finish, and leaves nothing running. It used to end with
// 137, what xvfb-run makes of the signal.
TEST(HostileRuns, AKilledProgramUnderTheRelaunchEndsTheRunWithOne) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    TempDir dir;
    write_file(dir.path / "run.json", R"(["home", "wait 60000"])");
    ProgramRun run(dir, {"--renderer", "gl", "--script", (dir.path / "run.json").string(), "--headless"});
    ASSERT_TRUE(run.wait_for_lines(1)) << run.output();  // the window is up, the long wait under way
    const fs::path program = fs::canonical(KALVOR_PROGRAM);
    pid_t inner = -1;
    for (pid_t p : marked(run.mark)) {
        std::error_code ec;
        if (p != run.pid && fs::read_symlink("/proc/" + std::to_string(p) + "/exe", ec) == program) inner = p;
    }
    ASSERT_GT(inner, 0) << "no program under xvfb-run";
    ::kill(inner, SIGKILL);
    EXPECT_EQ(run.wait(30s), 1) << run.output();
    EXPECT_TRUE(none_left(run.mark)) << marked(run.mark).size() << " processes left";
}

// A video folder named "-x" (the recorder and the sound's mix used to hand ffmpeg "-x/v.mp4" as an
// option), and "--out" given just before "--headless", whose value used to be lost on the relaunch.
TEST(HostileRuns, NamesThatLookLikeOptions) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    TempDir dir;
    write_file(dir.path / "run.json", R"({"size": "640x480", "record": {"file": "v.mp4", "fps": 10},
        "narration": {"command": ["espeak-ng", "--stdin", "-w", "{wav}"]},
        "steps": ["wait 500", "narrate Hello there."]})");
    ProgramRun run(dir, {"--renderer", "gl", "--script", "run.json", "--out", "-x", "--headless"}, dir.path);
    EXPECT_EQ(run.wait(kalvor::test::guard(10s)), 0) << run.output();
    EXPECT_GT(video_frames(dir.path / "-x" / "v.mp4"), 0);
    EXPECT_EQ(stream_kinds(dir.path / "-x" / "v.mp4"), "video\naudio\n");  // the narration is mixed in

    ProgramRun shot(dir,
                    {"--renderer", "gl", "--do", "open the beta credible interval", "--screenshot", "shot.png", "--out",
                     "--headless", "--headless"},
                    dir.path);
    EXPECT_EQ(shot.wait(60s), 0) << shot.output();
    EXPECT_TRUE(fs::exists(dir.path / "--headless" / "shot.png"));
    EXPECT_FALSE(fs::exists(dir.path / "shot.png"));
}

// A small file system mounted for one test (mounting takes root), gone with the object.
struct SmallDisk {
    fs::path path;
    std::string why_not;  // set when it could not be mounted
    SmallDisk(const fs::path& at, std::uintmax_t bytes) : path(at) {
        fs::create_directories(path);
        if (::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + std::to_string(bytes)).c_str()) !=
            0)
            why_not = std::string("no tmpfs could be mounted: ") + std::strerror(errno);
    }
    ~SmallDisk() {
        if (why_not.empty()) ::umount2(path.c_str(), MNT_DETACH);
    }
};

// The length of the first top-level box of that type in an MP4 file, 0 when there is none.
std::uintmax_t box_length(const fs::path& video, const char* type) {
    const std::string bytes = read(video);
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        std::uintmax_t length = 0;
        for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(bytes[at + i]);
        if (bytes.compare(at + 4, 4, type) == 0) return length;
        if (length < 8) return 0;
        at += length;
    }
    return 0;
}

// The video's folder fills up just as ffmpeg writes the video's index (after every picture): then
// Debian's ffmpeg says "No space left on device" and still exits with status 0, leaving a video
// without its index. The run used to report "record stop" as ok and exit 0. Now the step fails
// with ffmpeg's words, which also reach standard error, and the run's status is 1. The same
// still recording is made once on a roomy disk to learn its size; the small disk is a tmpfs
// (mounting takes root) just too small for it. Without root the check is covered by
// Pipe.AVideoCutShortIsAFailure with an ffmpeg that leaves a file cut short.
TEST(HostileRuns, AVideoWhoseIndexFindsTheDiskFull) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    TempDir dir;
    write_file(dir.path / "still.json", R"({"size": "1000x700", "steps": [
        "open bayesian_statistics/beta_credible_interval", "wait idle",
        "record start v.mp4", "wait 21000", "record stop"]})");
    const std::vector<std::string> args{"--renderer", "gl", "--script", (dir.path / "still.json").string(),
                                        "--headless", "--out"};
    auto with_out = [&](const fs::path& out) {
        std::vector<std::string> a = args;
        a.push_back(out.string());
        return a;
    };
    fs::create_directories(dir.path / "roomy");
    {
        ProgramRun run(dir, with_out(dir.path / "roomy"));
        // 21 s of video and its encoding.
        ASSERT_EQ(run.wait(kalvor::test::guard(25s)), 0) << run.output();
    }
    const std::uintmax_t size = fs::file_size(dir.path / "roomy" / "v.mp4");
    const std::uintmax_t index = box_length(dir.path / "roomy" / "v.mp4", "moov");
    // In pages of 4 KiB, less than the whole video but room for all of it before its index.
    const std::uintmax_t disk = (size - 1) / 4096 * 4096;
    ASSERT_LE(size - index, disk) << "an index of " << index << " bytes is too small for this test";

    SmallDisk small(dir.path / "small", disk);
    if (!small.why_not.empty()) GTEST_SKIP() << small.why_not;
    ProgramRun run(dir, with_out(small.path));
    EXPECT_EQ(run.wait(kalvor::test::guard(25s)), 1) << run.output();
    const auto got = run.lines();
    ASSERT_EQ(got.size(), 6u) << run.output();
    const JsonValue& stop = got[4];
    EXPECT_EQ(stop.find("action")->text(), "record stop");
    EXPECT_FALSE(stop.find("ok")->as_bool());
    const std::string video = (small.path / "v.mp4").string();
    const std::string error = stop.find("error") ? stop.find("error")->text() : "";
    EXPECT_TRUE(error.starts_with("ffmpeg could not write " + video + ": ")) << error;
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_FALSE(stop.find("recording"));
    EXPECT_EQ(quorin::json_write(got[5]), R"({"done":true,"steps":5,"ok":false})");
    EXPECT_NE(read(dir.path / "err.txt").find("No space left on device"), std::string::npos);  // ffmpeg's own words
    EXPECT_EQ(video_frames(video), 0) << "a player opens it after all";
}

// A lesson whose video ffmpeg leaves cut short (here an ffmpeg that does so on purpose, as the
// real one does on a full disk) is not built: the course says why and ends with status 1.
TEST(HostileRuns, ALessonWhoseVideoIsCutShort) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    TempDir dir;
    write_file(dir.path / "cut.mp4", std::string("\0\0\0\x10" "ftypisom\0\0\2\0" "\0\0\x20\0" "mdat" "cut", 27));
    write_file(dir.path / "ffmpeg",
               "#!/bin/sh\nfor last; do :; done\ncase \"$last\" in *.mp4) cat > /dev/null; cp '" +
                   (dir.path / "cut.mp4").string() +
                   "' \"$last\"; echo \"Error closing file $last: No space left on device\" >&2;; esac\nexit 0\n",
               true);
    write_file(dir.path / "course.json", R"({"defaults": {"size": "800x600", "record": {"fps": 5}},
        "lessons": [{"id": "cut", "steps": ["wait 1000"]}]})");
    ProgramRun course(dir, {"--course", (dir.path / "course.json").string(), "--out", (dir.path / "built").string(),
                            "--headless"},
                      {}, {"KALVOR_FFMPEG=" + (dir.path / "ffmpeg").string()});
    EXPECT_EQ(course.wait(120s), 1) << course.output();
    const auto lines = course.lines();
    ASSERT_EQ(lines.size(), 2u) << course.output();
    EXPECT_FALSE(lines[0].find("ok")->as_bool());
    const fs::path video = dir.path / "built" / "cut" / "cut.mp4";
    EXPECT_EQ(lines[0].find("error")->text(),
              "lesson cut: step 3: record stop (ffmpeg could not write " + video.string() + ": Error closing file " +
                  video.string() + ": No space left on device); the log is " +
                  (dir.path / "built" / "cut" / "cut.log.jsonl").string());
    EXPECT_FALSE(fs::exists(dir.path / "built" / "cut" / "cut.metadata.json"));
}

}  // namespace

// The system reads a name only up to its first NUL byte: "shot.png\0.evil" was written as
// shot.png, a course lesson's "l_ok.json\0.txt" was built from l_ok.json, and a speech program
// "espeak-ng\0xyz" ran espeak-ng. Every file name, path, command word and setting from a script,
// the control channel or a course is now refused with a message before anything is written or
// run. (Names on the command line cannot hold a NUL: the system ends each argument at one.)
TEST(HostileRuns, ANulInANameIsRefusedBeforeAnythingIsWrittenOrRun) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    struct Case {
        const char* name;
        std::string script;   // a JSON text: each \u0000 is a NUL in the name it is in
        std::string message;  // on standard error
        std::vector<std::string> not_made;  // in the out folder
    };
    const std::vector<Case> cases = {
        {"screenshot file", R"({"steps": [{"action": "screenshot", "file": "shot.png\u0000.evil"}]})",
         "step 1: a screenshot's file name holds a NUL character", {"shot.png"}},
        {"state file", R"({"steps": ["home", {"action": "state", "file": "st.json\u0000.x"}]})",
         "step 2: a state file's name holds a NUL character", {"st.json"}},
        {"record start file", R"({"steps": [{"action": "record", "file": "r.mp4\u0000.x"}, "wait 100"]})",
         "step 1: a recording's file name holds a NUL character", {"r.mp4"}},
        {"a folder in a screenshot's path", R"({"steps": [{"action": "screenshot", "file": "d\u0000e/shot.png"}]})",
         "step 1: a screenshot's file name holds a NUL character", {"d"}},
        {"the record option", R"({"record": "v.mp4\u0000.x", "steps": ["wait 100"]})",
         "\"record\" holds a NUL character", {"v.mp4"}},
        {"the record option's file", R"({"record": {"file": "v.mp4\u0000.x"}, "steps": ["wait 100"]})",
         "\"record\" holds a NUL character", {"v.mp4"}},
        {"the renderer setting", R"({"renderer": "gl\u0000x", "steps": ["wait 100"]})",
         "\"renderer\" holds a NUL character", {}},
        {"the speech program",
         R"({"record": "v.mp4", "narration": {"command": ["espeak-ng\u0000xyz", "--stdin", "-w", "{wav}"]},
             "steps": ["narrate Hello there."]})",
         "narration: a word of \"command\" holds a NUL character", {"v.mp4", "tts-cache"}},
        {"the speech cache", R"({"record": "v.mp4", "narration": {"cache": "c\u0000d"}, "steps": ["wait 100"]})",
         "narration: \"cache\" holds a NUL character", {"v.mp4", "c", "tts-cache"}},
        {"the voice", R"({"narration": {"piper": "/bin/true", "voice": "v\u0000.onnx"}, "steps": ["wait 100"]})",
         "narration: \"voice\" holds a NUL character", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir.path / "s.json", c.script);
        ProgramRun run(dir, {"--renderer", "gl", "--script", "s.json", "--out", "o", "--headless"}, dir.path);
        EXPECT_EQ(run.wait(60s), 2) << run.output();
        EXPECT_NE(read(dir.path / "err.txt").find(c.message), std::string::npos) << run.output();
        EXPECT_TRUE(run.lines().empty()) << run.output();  // no step ran
        for (const std::string& name : c.not_made) EXPECT_FALSE(fs::exists(dir.path / "o" / name)) << name;
        EXPECT_FALSE(fs::exists(dir.path / "o" / "v.mp4"));
    }
}

// The same names sent on the control channel: each line is refused in its step report, the next
// line still runs, and nothing is written under the shorter name.
TEST(HostileRuns, ANulInANameOnTheControlChannel) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    TempDir dir;
    write_file(dir.path / "in.txt", R"({"action": "screenshot", "file": "shot.png\u0000.evil"}
{"action": "state", "file": "st.json\u0000.x"}
{"action": "record", "file": "r.mp4\u0000.x"}
{"action": "do", "text": "take a screenshot called x\u0000y.png"}
)" + std::string("screenshot raw\0.png\n", 20) +
                                         "screenshot fine.png\n");
    struct Expected {
        const char* error;  // none: the step succeeds
    };
    const std::vector<Expected> expected = {
        {"a screenshot's file name holds a NUL character"}, {"a state file's name holds a NUL character"},
        {"a recording's file name holds a NUL character"},  {"a sentence holds a NUL character"},
        {"a screenshot's file name holds a NUL character"}, {nullptr},
    };
    std::vector<std::string> args{KALVOR_PROGRAM, "--renderer", "gl", "--control", "--out", "o", "--headless"};
    const pid_t pid = kalvor::test::launch(
        {.argv = args,
         .env = kalvor::test::changed_environment({"DISPLAY", "WAYLAND_DISPLAY",
                                                   "XDG_DATA_HOME=" + (dir.path / "data").string()}),
         .in = dir.path / "in.txt",
         .out = dir.path / "out.txt",
         .err = dir.path / "err.txt",
         .cwd = dir.path,
         .own_group = true});
    const auto status = kalvor::test::wait_for(pid, 90s);
    if (!status) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(status) << read(dir.path / "err.txt");
    std::vector<JsonValue> reports;
    std::stringstream ss(read(dir.path / "out.txt"));
    for (std::string line; std::getline(ss, line);)
        if (line.starts_with("{\"step\"")) reports.push_back(quorin::json_parse(line).value);
    ASSERT_EQ(reports.size(), expected.size()) << read(dir.path / "out.txt") << read(dir.path / "err.txt");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const JsonValue* ok = reports[i].find("ok");
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->as_bool(), expected[i].error == nullptr) << quorin::json_write(reports[i]);
        if (expected[i].error) {
            EXPECT_EQ(reports[i].find("error")->text(), expected[i].error);
        }
    }
    EXPECT_TRUE(fs::exists(dir.path / "o" / "fine.png"));
    for (const char* name : {"shot.png", "st.json", "r.mp4", "x", "raw"}) EXPECT_FALSE(fs::exists(dir.path / "o" / name)) << name;
}

// A course lesson whose script is named with a NUL is refused with the course, before any lesson
// is built; the same file named plainly builds.
TEST(HostileRuns, ANulInACourseLessonsScript) {
    if (!tools()) GTEST_SKIP() << "xvfb-run, ffmpeg or espeak-ng is not installed";
    TempDir dir;
    write_file(dir.path / "l_ok.json", R"({"size": "640x480", "steps": ["wait 200"]})");
    write_file(dir.path / "course.json", R"({"course": "C", "lessons": [
        {"id": "first", "title": "First", "steps": ["wait 200"]},
        {"id": "l1", "title": "One", "script": "l_ok.json\u0000.txt"}]})");
    ProgramRun run(dir, {"--course", "course.json", "--out", "out", "--headless"}, dir.path);
    EXPECT_EQ(run.wait(120s), 2) << run.output();
    EXPECT_NE(read(dir.path / "err.txt").find("course.json: lesson l1: its \"script\" holds a NUL character"),
              std::string::npos)
        << run.output();
    EXPECT_FALSE(fs::exists(dir.path / "out" / "first"));
    EXPECT_FALSE(fs::exists(dir.path / "out" / "l1"));
}
