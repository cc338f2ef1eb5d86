#include "recording/course.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "automation/text.hpp"
#include "recording/lesson_metadata.hpp"
#include "recording/lesson_run.hpp"
#include "recording/lesson_script.hpp"
#include "recording/recording.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

using quorin::JsonValue;
namespace fs = std::filesystem;

std::string lesson_slug(std::string_view text) {
    text = trim(text);
    std::string out;
    bool dash = false;
    for (std::size_t i = 0; i < text.size();) {
        const TextChar c = char_at(text, i);
        i += c.len;
        char mapped = '-';
        if (c.cp < 128) {
            const char ch = static_cast<char>(c.cp);
            if (ch >= 'A' && ch <= 'Z')
                mapped = static_cast<char>(ch - 'A' + 'a');
            else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')
                mapped = ch;
        }
        if (mapped == '-') {
            dash = !out.empty();
            continue;
        }
        if (dash) out.push_back('-');
        dash = false;
        out.push_back(mapped);
    }
    return out.empty() ? std::string("lesson") : out;
}

Result<CourseFile> read_course(std::string_view text, const std::string& name) {
    quorin::JsonParsed parsed = quorin::json_parse(text);
    if (!parsed) return Failure{"could not read the course " + name + ": " + parsed.error->message()};
    CourseFile course;
    course.document = std::move(parsed.value);
    const JsonValue* lessons = course.document.is_object() ? course.document.find("lessons") : nullptr;
    if (!lessons || !lessons->is_array()) return Failure{name + ": the course has no \"lessons\" list"};
    // Lessons whose ids meet would write into one folder, the later replacing the earlier while
    // both report success. Lessons without a text "id" write nothing and are left to fail alone.
    std::map<std::string, std::size_t> first_with;
    for (std::size_t i = 0; i < lessons->items().size(); ++i) {
        const JsonValue& lesson = lessons->items()[i];
        const JsonValue* id = lesson.is_object() ? lesson.find("id") : nullptr;
        const bool named = id && id->is_string();
        course.ids.push_back(lesson_slug(named ? id->text() : std::string_view()));
        if (!named) continue;
        const auto [at, added] = first_with.emplace(course.ids.back(), i + 1);
        if (!added)
            return Failure{name + ": lessons " + std::to_string(at->second) + " and " + std::to_string(i + 1) +
                           " both have the id \"" + course.ids.back() + "\" (each lesson needs its own folder)"};
    }
    return course;
}

JsonValue total_seconds(const std::vector<JsonValue>& results) {
    double sum = 0;
    for (const JsonValue& r : results) {
        const JsonValue* s = r.is_object() ? r.find("seconds") : nullptr;
        if (!s || !s->is_number()) continue;
        if (const std::optional<double> v = s->as_f64(); v && std::isfinite(*v)) sum += *v;
    }
    return seconds_json(round_half_away(sum * 1000.0) / 1000.0 + 0.0);  // no "-0.0"
}

namespace {

void print_line(std::FILE* out, const JsonValue& v) {
    std::string line = quorin::json_write(v);
    line.push_back('\n');
    std::fputs(line.c_str(), out);
    std::fflush(out);
}

void print_error(std::FILE* err, const std::string& message) {
    std::fputs((message + "\n").c_str(), err);
    std::fflush(err);
}

fs::path absolute_or_given(const fs::path& p) {
    if (p.empty()) return p;
    std::error_code ec;
    fs::path canonical = fs::canonical(p, ec);
    return ec ? p : canonical;
}

// Whether the summary in the out folder would be the course file itself (by its resolved path,
// or by being the same file under another name).
bool summary_is_course_file(const fs::path& course_file, const fs::path& out) {
    std::error_code ec;
    const fs::path summary = out / "course.json";
    const fs::path a = fs::weakly_canonical(course_file, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(summary, ec);
    if (!ec && a == b) return true;
    return fs::equivalent(course_file, summary, ec) && !ec;
}

}  // namespace

int run_course(const CourseRun& run, std::FILE* out, std::FILE* err, const RunLesson& given_run_lesson) {
    const std::string& name = run.course_file;
    auto text = read_text_file(run.course_file);
    if (!text) {
        print_error(err, "could not read the course " + name + ": " + text.error().message);
        return 2;
    }
    auto course = read_course(*text, name);
    if (!course) {
        print_error(err, course.error().message);
        return 2;
    }
    const fs::path course_folder = absolute_or_given(fs::path(run.course_file).parent_path());
    if (summary_is_course_file(run.course_file, run.out)) {
        print_error(err, name +
                             ": the course summary course.json would replace the course file; give \"--out\" "
                             "another folder");
        return 2;
    }

    std::error_code ec;
    fs::create_directories(run.out, ec);
    if (ec) {
        print_error(err, "could not make " + run.out + ": " + ec.message());
        return 2;
    }
    const fs::path out_folder = absolute_or_given(run.out);

    std::vector<std::string> only_ids;
    for (const auto& o : run.only) only_ids.push_back(lesson_slug(o));

    const RunLesson run_lesson =
        given_run_lesson ? given_run_lesson
                         : RunLesson([world = real_lesson_world()](const JsonValue& c, const JsonValue& l,
                                                                   std::uint64_t n, std::uint64_t count,
                                                                   const fs::path& cf, const fs::path& of, bool h) {
                               return recording::run_lesson(c, l, n, count, cf, of, h, world);
                           });
    StopSignalForwarding forwarding;

    const std::vector<JsonValue>& lessons = course->document.find("lessons")->items();
    std::vector<JsonValue> results;
    bool ok = true;
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        const std::string& id = course->ids[i];
        if (!only_ids.empty() && std::find(only_ids.begin(), only_ids.end(), id) == only_ids.end()) continue;
        Result<JsonValue> result =
            run_lesson(course->document, lessons[i], i + 1, lessons.size(), course_folder, out_folder, run.headless);
        JsonValue line = JsonValue::object();
        line.add("lesson", JsonValue::string(id));
        if (result) {
            line.add("ok", JsonValue::boolean(true));
            line.add("result", *result);
            results.push_back(std::move(*result));
        } else {
            line.add("ok", JsonValue::boolean(false));
            line.add("error", JsonValue::string(result.error().message));
            ok = false;
        }
        print_line(out, line);
    }

    const JsonValue total = total_seconds(results);
    JsonValue summary = JsonValue::object();
    const JsonValue* title = course->document.find("course");
    const JsonValue* description = course->document.find("description");
    summary.add("course", title ? *title : JsonValue::null());
    summary.add("description", description ? *description : JsonValue::null());
    const std::size_t built = results.size();
    summary.add("lessons", JsonValue::array(std::move(results)));
    summary.add("total_seconds", total);
    summary.add("ok", JsonValue::boolean(ok));
    const fs::path summary_path = out_folder / "course.json";
    if (auto written = replace_file(summary_path, course_json_text(summary)); !written) {
        print_error(err, "could not write " + path_text(summary_path) + ": " + written.error().message);
        ok = false;
    }

    JsonValue done_line = JsonValue::object();
    done_line.add("done", JsonValue::boolean(true));
    done_line.add("lessons", JsonValue::number(static_cast<std::uint64_t>(built)));
    done_line.add("total_seconds", total);
    done_line.add("ok", JsonValue::boolean(ok));
    print_line(out, done_line);
    return ok ? 0 : 1;
}

}  // namespace kalvor::recording
