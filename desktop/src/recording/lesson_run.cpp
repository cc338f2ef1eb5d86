#include "recording/lesson_run.hpp"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

#include "recording/contact_sheet.hpp"
#include "recording/course.hpp"
#include "recording/ffmpeg.hpp"
#include "recording/lesson_metadata.hpp"
#include "recording/lesson_script.hpp"
#include "recording/lesson_thumbnail.hpp"
#include "recording/process.hpp"
#include "recording/text_util.hpp"
#include "recording/recording.hpp"

namespace kalvor::recording {

using quorin::json_member;
using quorin::JsonValue;
namespace fs = std::filesystem;

namespace {

// The process group of the lesson child that runs now, 0 when none; read by the signal handler.
std::atomic<pid_t> g_child_group{0};

// The started child of a lesson: stopped with its whole process group and waited for on every
// way out that has not waited for it already.
class LessonChild {
public:
    LessonChild(pid_t pid, int out) : pid_(pid), out_(out) { g_child_group.store(pid); }
    ~LessonChild() {
        close_fd(out_);
        if (pid_ > 0) stop();
        g_child_group.store(0);
    }
    LessonChild(const LessonChild&) = delete;
    LessonChild& operator=(const LessonChild&) = delete;

    int& out() { return out_; }

    // The raw wait status; the system's error text when the wait fails.
    Result<int> wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) return Failure{system_error_text(errno)};
        }
        pid_ = -1;
        g_child_group.store(0);
        return status;
    }

private:
    // SIGTERM to the group, SIGKILL after five seconds; the group is killed while its leader is
    // still a zombie, so its id cannot have been given to another process yet.
    void stop() {
        ::kill(-pid_, SIGTERM);
        bool ended = false;
        for (int i = 0; i < 250 && !ended; ++i) {
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid_)
                ended = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(-pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        pid_ = -1;
    }

    pid_t pid_;
    int out_;
};

struct ChildOutput {
    std::optional<JsonValue> recording;
    std::optional<std::string> failed_step;
};

void examine_line(const std::string& line, ChildOutput& seen) {
    const quorin::JsonParsed parsed = quorin::json_parse(line);
    if (!parsed) return;
    const JsonValue& v = parsed.value;
    if (const JsonValue* rec = json_member(&v, "recording"); rec && rec->is_object() && rec->find("frames"))
        seen.recording = *rec;
    const JsonValue* ok = json_member(&v, "ok");
    if (ok && ok->is_bool() && !ok->as_bool() && !seen.failed_step) {
        const JsonValue* step = json_member(&v, "step");
        const JsonValue* action = json_member(&v, "action");
        const JsonValue* error = json_member(&v, "error");
        seen.failed_step = "step " + (step ? quorin::json_write(*step) : std::string("null")) + ": " +
                           (action && action->is_string() ? action->text() : std::string()) + " (" +
                           (error && error->is_string() ? error->text() : std::string()) + ")";
    }
}

// Reads the child's output to its end, each line logged as soon as it is read.
ChildOutput read_child_output(int fd, int log) {
    ChildOutput seen;
    std::string pending;
    char buf[16384];
    auto take_line = [&](std::string line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!is_utf8(line)) return false;
        line.push_back('\n');
        write_all(log, line.data(), line.size());  // a failed log write loses the line, not the lesson
        line.pop_back();
        examine_line(line, seen);
        return true;
    };
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return seen;  // a partly read line is dropped
        }
        if (n == 0) break;
        pending.append(buf, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
            if (!take_line(pending.substr(start, nl - start))) return seen;
        }
        pending.erase(0, start);
    }
    if (!pending.empty()) take_line(std::move(pending));
    return seen;
}

std::string signal_name(int sig) {
    const char* abbrev = ::sigabbrev_np(sig);
    return abbrev ? std::string("SIG") + abbrev : std::string("unknown signal");
}

}  // namespace

Result<std::string> this_program() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return Failure{"where is this program? " + ec.message()};
    return self.native();
}

LessonWorld real_lesson_world() {
    LessonWorld w;
    w.own_program = this_program;
    w.find_ffmpeg = find_ffmpeg;
    w.make_thumbnail = make_thumbnail;
    w.make_contact_sheet = make_contact_sheet;
    return w;
}

std::vector<std::string> lesson_child_arguments(const fs::path& script, const fs::path& folder, bool headless) {
    std::vector<std::string> args{"--script", script.native(), "--out", folder.native()};
    if (headless) args.push_back("--headless");
    return args;
}

std::string wait_status_text(int status) {
    if (WIFEXITED(status)) return "exit status: " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        std::string text = "signal: " + std::to_string(WTERMSIG(status)) + " (" + signal_name(WTERMSIG(status)) + ")";
        if (WCOREDUMP(status)) text += " (core dumped)";
        return text;
    }
    return "wait status: " + std::to_string(status);
}

double thumbnail_seconds(const JsonValue& lesson, double video) {
    double at = video * 0.4;
    if (const JsonValue* a = json_member(json_member(&lesson, "thumbnail"), "at"); a && a->is_number()) {
        // A number too large for a double reads as the end of the video.
        at = a->as_f64().value_or(a->text().front() == '-' ? 0.0 : HUGE_VAL);
    }
    const double upper = std::max(0.0, video - 0.1);
    if (!(at >= 0)) at = 0;  // NaN too
    return std::min(at, upper);
}

Result<JsonValue> run_lesson(const JsonValue& course, const JsonValue& lesson, std::uint64_t number,
                             std::uint64_t count, const fs::path& course_folder, const fs::path& out_folder,
                             bool headless, const LessonWorld& world) {
    const JsonValue* id_value = json_member(&lesson, "id");
    if (!id_value || !id_value->is_string()) return Failure{"a lesson has no \"id\""};
    const std::string id = lesson_slug(id_value->text());

    auto script = compose_lesson_script(course, lesson, id, course_folder, out_folder);
    if (!script) return Failure{script.error().message};

    const fs::path folder = out_folder / id;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Failure{"could not make " + path_text(folder) + ": " + ec.message()};

    const fs::path script_path = folder / (id + ".script.json");
    if (auto written = replace_file(script_path, course_json_text(*script)); !written)
        return Failure{"could not write " + path_text(script_path) + ": " + written.error().message};

    auto program = world.own_program();
    if (!program) return Failure{program.error().message};

    const auto render_start = std::chrono::steady_clock::now();
    std::vector<std::string> argv{*program};
    for (auto& a : lesson_child_arguments(script_path, folder, headless)) argv.push_back(std::move(a));
    SpawnPlan plan{Stdio::Null, Stdio::Pipe, Stdio::Inherit};
    plan.new_group = true;
    auto spawned = spawn_child(argv, plan);
    if (!spawned) return Failure{"could not run the lesson's script: " + spawned.error().message};
    LessonChild child(spawned->pid, spawned->out);

    const fs::path log_path = folder / (id + ".log.jsonl");
    const int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (log < 0) return Failure{"could not write " + path_text(log_path) + ": " + system_error_text(errno)};
    if (child.out() < 0) {
        ::close(log);
        return Failure{"no output"};
    }
    const ChildOutput seen = read_child_output(child.out(), log);
    ::close(log);
    close_fd(child.out());
    auto waited = child.wait();
    if (!waited) return Failure{"the lesson's script: " + waited.error().message};

    const std::string log_text = path_text(log_path);
    if (seen.failed_step) return Failure{"lesson " + id + ": " + *seen.failed_step + "; the log is " + log_text};
    if (!(WIFEXITED(*waited) && WEXITSTATUS(*waited) == 0) || !seen.recording)
        return Failure{"lesson " + id + ": the script did not finish (" + wait_status_text(*waited) + "); the log is " +
                       log_text};

    const double render_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - render_start).count();
    const JsonValue& recording = *seen.recording;
    double video_seconds = 0;
    if (const JsonValue* s = recording.find("seconds"); s && s->is_number()) video_seconds = s->as_f64().value_or(0);
    const fs::path video = folder / (id + ".mp4");

    const std::optional<std::string> ffmpeg = world.find_ffmpeg();
    if (!ffmpeg) return Failure{"ffmpeg is needed for a course (thumbnails, contact sheets)"};

    const JsonValue* title_value = json_member(&lesson, "title");
    const std::string title = title_value && title_value->is_string() ? title_value->text() : id;
    const double at = thumbnail_seconds(lesson, video_seconds);
    const JsonValue* thumb = json_member(&lesson, "thumbnail");
    const JsonValue* thumb_title = json_member(thumb, "title");
    const JsonValue* thumb_kicker = json_member(thumb, "kicker");
    const std::string shown_title = thumb_title && thumb_title->is_string() ? thumb_title->text() : title;
    const std::string kicker = thumb_kicker && thumb_kicker->is_string()
                                   ? thumb_kicker->text()
                                   : "Lesson " + std::to_string(number) + " of " + std::to_string(count);
    if (auto made =
            world.make_thumbnail(*ffmpeg, video, shown_title, at, kicker, folder, folder / (id + ".thumbnail.png"));
        !made)
        return Failure{made.error().message};
    if (auto made = world.make_contact_sheet(*ffmpeg, video, folder, video_seconds, folder / (id + ".contact.png"));
        !made)
        return Failure{made.error().message};

    auto metadata = write_lesson_metadata(
        LessonFacts{course, lesson, number, count, id, title, folder, recording, video_seconds, render_seconds});
    if (!metadata) return Failure{metadata.error().message};

    auto copy_or_null = [](const JsonValue* v) { return v ? *v : JsonValue::null(); };
    const JsonValue* chapters_ok = json_member(json_member(&recording, "chapters"), "youtube_ok");
    JsonValue result = JsonValue::object();
    result.add("id", JsonValue::string(id));
    result.add("title", copy_or_null(metadata->find("title")));
    result.add("seconds", seconds_json(video_seconds));
    result.add("metadata", JsonValue::string(id + "/" + id + ".metadata.json"));
    result.add("chapters_youtube_ok",
               JsonValue::boolean(chapters_ok && chapters_ok->is_bool() && chapters_ok->as_bool()));
    result.add("spoken", copy_or_null(json_member(json_member(&recording, "narration"), "spoken")));
    result.add("loudness_lufs", copy_or_null(json_member(json_member(&recording, "audio"), "loudness_lufs")));
    result.add("digest", copy_or_null(recording.find("digest")));
    result.add("render_seconds", copy_or_null(metadata->find("render_seconds")));
    return result;
}

struct StopSignalForwarding::Saved {
    struct sigaction old[3];
};

namespace {

constexpr int kStopSignals[3] = {SIGINT, SIGTERM, SIGHUP};

void forward_and_end(int sig) {
    const pid_t group = g_child_group.load();
    if (group > 0) ::kill(-group, sig);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

StopSignalForwarding::StopSignalForwarding() : saved_(new Saved) {
    struct sigaction sa {};
    sa.sa_handler = forward_and_end;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < 3; ++i) ::sigaction(kStopSignals[i], &sa, &saved_->old[i]);
}

StopSignalForwarding::~StopSignalForwarding() {
    for (int i = 0; i < 3; ++i) ::sigaction(kStopSignals[i], &saved_->old[i], nullptr);
    delete saved_;
}

}  // namespace kalvor::recording
