/*
 * Builds one lesson from start to finish: it composes the lesson's script, runs this same program
 * as a child to record the video, then makes the thumbnail, the contact sheet and the metadata
 * file. The child reports through JSON lines on its standard output, which ChildLines logs and
 * searches for the recording facts and the first failed step. The order matters, since the
 * pictures need the finished video and the metadata lists the files already in the folder. The
 * first failure ends the lesson with a message. LessonWorld supplies the outside calls, so they
 * can be replaced.
 */
#include "recording/lesson_run.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/files.hpp"
#include "app/processes.hpp"
#include "recording/contact_sheet.hpp"
#include "recording/course.hpp"
#include "recording/ffmpeg.hpp"
#include "recording/lesson_metadata.hpp"
#include "recording/lesson_script.hpp"
#include "recording/lesson_thumbnail.hpp"
#include "recording/recording.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

using quorin::json_member;
using quorin::JsonValue;
namespace fs = std::filesystem;

namespace {

// What the child's lines have told so far; both members stay empty until a matching line is seen.
struct ChildOutput {
    std::optional<JsonValue> recording;
    std::optional<std::string> failed_step;
};

// Lines that are not JSON are ignored here, though they are already in the log.
void examine_line(const std::string& line, ChildOutput& seen) {
    const quorin::JsonParsed parsed = quorin::json_parse(line);
    if (!parsed) return;
    const JsonValue& v = parsed.value;
    // Only an object with "frames" counts as the finished recording; a later one replaces an
    // earlier one.
    if (const JsonValue* rec = json_member(&v, "recording"); rec && rec->is_object() && rec->find("frames"))
        seen.recording = *rec;
    const JsonValue* ok = json_member(&v, "ok");
    // The first failed step is kept, as later failures may only follow from it. Step 3 with action
    // "click" and error "not found" reads "step 3: click (not found)".
    if (ok && ok->is_bool() && !ok->as_bool() && !seen.failed_step) {
        const JsonValue* step = json_member(&v, "step");
        const JsonValue* action = json_member(&v, "action");
        const JsonValue* error = json_member(&v, "error");
        seen.failed_step = "step " + (step ? quorin::json_write(*step) : std::string("null")) + ": " +
                           (action && action->is_string() ? action->text() : std::string()) + " (" +
                           (error && error->is_string() ? error->text() : std::string()) + ")";
    }
}

// The child's standard output, line by line: each line logged as soon as it is complete, then
// examined. A line that is not UTF-8 ends the reading (the rest is not taken).
class ChildLines {
public:
    // Holds a reference only, so the log must outlive this object.
    explicit ChildLines(app::StreamFile& log) : log_(log) {}
    void take(std::string_view chunk) {
        if (stopped_) return;
        // Chunks can end in the middle of a line. After {"a" and then :1} with a line break and
        // {"b, one line is handled and {"b waits for the next chunk.
        pending_.append(chunk);
        std::size_t start = 0;
        for (std::size_t nl; (nl = pending_.find('\n', start)) != std::string::npos; start = nl + 1) {
            if (!line(pending_.substr(start, nl - start))) {
                stopped_ = true;
                // What was held back goes too, so finish() has nothing left to examine.
                pending_.clear();
                return;
            }
        }
        pending_.erase(0, start);
    }
    // Call once, after the last chunk: it handles a final line that has no line break and moves
    // the findings out.
    ChildOutput finish() {
        if (!stopped_ && !pending_.empty()) line(std::move(pending_));
        return std::move(seen_);
    }

private:
    // False means the text is not UTF-8; such a line reaches neither the log nor the examination.
    // A carriage return before the line break is dropped.
    bool line(std::string text) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (!is_utf8(text)) return false;
        text.push_back('\n');
        log_.write(text);  // a failed log write loses the line, not the lesson
        // The line break was added for the log alone.
        text.pop_back();
        examine_line(text, seen_);
        return true;
    }
    app::StreamFile& log_;
    std::string pending_;
    ChildOutput seen_;
    bool stopped_ = false;
};

}  // namespace

// On Linux this link names the running executable, so the child is the same program whatever the
// PATH or the current folder.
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

std::string wait_status_text(int status) { return app::ExitStatus::from_wait_status(status).describe(); }

double thumbnail_seconds(const JsonValue& lesson, double video) {
    double at = video * 0.4;
    if (const JsonValue* a = json_member(json_member(&lesson, "thumbnail"), "at"); a && a->is_number()) {
        // A number too large for a double reads as the end of the video.
        at = a->as_f64().value_or(a->text().front() == '-' ? 0.0 : HUGE_VAL);
    }
    const double upper = std::max(0.0, video - 0.1);
    // Written as a negated comparison because every comparison with NaN is false.
    if (!(at >= 0)) at = 0;  // NaN too
    return std::min(at, upper);
}

Result<JsonValue> run_lesson(const JsonValue& course, const JsonValue& lesson, std::uint64_t number,
                             std::uint64_t count, const fs::path& course_folder, const fs::path& out_folder,
                             bool headless, const LessonWorld& world) {
    const JsonValue* id_value = json_member(&lesson, "id");
    if (!id_value || !id_value->is_string()) return Failure{"a lesson has no \"id\""};
    // The slug names both the folder and the files in it, so it must not contain a path separator.
    const std::string id = lesson_slug(id_value->text());

    // Composed before the folder is made, so a lesson whose script is refused gets no folder here.
    auto script = compose_lesson_script(course, lesson, id, course_folder, out_folder);
    if (!script) return Failure{script.error().message};

    const fs::path folder = out_folder / id;
    std::error_code ec;
    // A folder left by an earlier build is no error; its files are replaced as the steps reach
    // them.
    fs::create_directories(folder, ec);
    if (ec) return Failure{"could not make " + path_text(folder) + ": " + ec.message()};

    const fs::path script_path = folder / (id + ".script.json");
    if (auto written = app::replace_file(script_path, course_json_text(*script)); !written)
        return Failure{"could not write " + path_text(script_path) + ": " + written.error().message};

    auto program = world.own_program();
    if (!program) return Failure{program.error().message};

    // The clock covers the child's run, not the pictures made after it.
    const auto render_start = std::chrono::steady_clock::now();
    std::vector<std::string> argv{*program};
    for (auto& a : lesson_child_arguments(script_path, folder, headless)) argv.push_back(std::move(a));
    // Standard output is piped for the JSON lines; standard error goes straight to this program's
    // own.
    auto child = app::Child::start(argv, {app::Stdio::Null, app::Stdio::Pipe, app::Stdio::Inherit});
    if (!child) return Failure{"could not run the lesson's script: " + child.error().message};
    const fs::path log_path = folder / (id + ".log.jsonl");
    auto log = app::StreamFile::create(log_path);
    if (!log) return Failure{"could not write " + path_text(log_path) + ": " + log.error().message};
    // A stop request reaches the child, which finishes its video; it has a while to do so.
    ChildLines lines(*log);
    app::WaitOptions wait;
    wait.on_stop = app::OnStop::Forward;
    wait.stop_grace = std::chrono::seconds(120);
    // Called while wait() runs below, so capturing `lines` by reference is enough.
    wait.on_output = [&lines](std::string_view chunk) { lines.take(chunk); };
    auto waited = child->wait(wait);
    if (!waited) return Failure{"the lesson's script: " + waited.error().message};
    // Only after wait() has returned can the last unfinished line be taken as complete.
    const ChildOutput seen = lines.finish();

    const std::string log_text = path_text(log_path);
    // The most telling cause comes first: a failed step fails the lesson even when the child exits
    // with 0, then a stop signal, then a bad status or no recording facts.
    if (seen.failed_step) return Failure{"lesson " + id + ": " + *seen.failed_step + "; the log is " + log_text};
    if (waited->stopped_by != 0)
        return Failure{"lesson " + id + ": stopped by " + app::signal_name(waited->stopped_by) + "; the log is " +
                       log_text};
    if (!waited->status.success() || !seen.recording)
        return Failure{"lesson " + id + ": the script did not finish (" + waited->status.describe() + "); the log is " +
                       log_text};

    const double render_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - render_start).count();
    const JsonValue& recording = *seen.recording;
    double video_seconds = 0;
    // Without a usable number the length is 0, which puts the thumbnail at the first frame.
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
    // The thumbnail's own title wins, then the lesson's title, then the id.
    const std::string shown_title = thumb_title && thumb_title->is_string() ? thumb_title->text() : title;
    const std::string kicker = thumb_kicker && thumb_kicker->is_string()
                                   ? thumb_kicker->text()
                                   : "Lesson " + std::to_string(number) + " of " + std::to_string(count);
    if (auto made =
            world.make_thumbnail(*ffmpeg, video, shown_title, at, kicker, folder, folder / (id + ".thumbnail.png"));
        !made)
        return Failure{made.error().message};
    std::uint32_t fps = 30;
    if (const JsonValue* f = recording.find("fps"); f && f->is_number())
        fps = static_cast<std::uint32_t>(std::clamp(f->as_f64().value_or(30), 1.0, 120.0));
    if (auto made =
            world.make_contact_sheet(*ffmpeg, video, folder, video_seconds, fps, folder / (id + ".contact.png"));
        !made)
        return Failure{made.error().message};

    // The facts refer to course, lesson and recording without copying them, which is fine for a
    // temporary used only in this call.
    auto metadata = write_lesson_metadata(
        LessonFacts{course, lesson, number, count, id, title, folder, recording, video_seconds, render_seconds});
    if (!metadata) return Failure{metadata.error().message};

    auto copy_or_null = [](const JsonValue* v) { return v ? *v : JsonValue::null(); };
    const JsonValue* chapters_ok = json_member(json_member(&recording, "chapters"), "youtube_ok");
    JsonValue result = JsonValue::object();
    result.add("id", JsonValue::string(id));
    // Title and render time come from the metadata object, so the course summary and the metadata
    // file agree.
    result.add("title", copy_or_null(metadata->find("title")));
    result.add("seconds", seconds_json(video_seconds));
    // Relative to the out folder, with "/" between the parts: lesson "intro" gives
    // "intro/intro.metadata.json".
    result.add("metadata", JsonValue::string(id + "/" + id + ".metadata.json"));
    result.add("chapters_youtube_ok",
               JsonValue::boolean(chapters_ok && chapters_ok->is_bool() && chapters_ok->as_bool()));
    result.add("spoken", copy_or_null(json_member(json_member(&recording, "narration"), "spoken")));
    result.add("loudness_lufs", copy_or_null(json_member(json_member(&recording, "audio"), "loudness_lufs")));
    result.add("digest", copy_or_null(recording.find("digest")));
    result.add("render_seconds", copy_or_null(metadata->find("render_seconds")));
    return result;
}

}  // namespace kalvor::recording
