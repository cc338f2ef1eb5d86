#include "recording/course.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/files.hpp"
#include "app/processes.hpp"
#include "automation/action_readers.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"
#include "recording/lesson_metadata.hpp"
#include "recording/lesson_run.hpp"
#include "recording/lesson_script.hpp"
#include "recording/recording.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

using quorin::JsonValue;
namespace fs = std::filesystem;

std::string lesson_slug(std::string_view text) {
    text = quorin::trim_unicode_white_space(text);
    std::string out;
    bool dash = false;
    for (std::size_t i = 0; i < text.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(text, i);
        i += c.len;
        char mapped = '-';
        if (c.cp < 128) {
            const char ch = static_cast<char>(c.cp);
            if (ch >= 'A' && ch <= 'Z')
                mapped = static_cast<char>(ch - 'A' + 'a');
            else if ((ch >= 'a' && ch <= 'z') || quorin::is_ascii_digit(ch) || ch == '_')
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
    // The texts a lesson draws on its thumbnail or writes beside its video hold no NUL character,
    // as a script's captions and titles do not: found here, before any lesson is recorded, not when
    // the thumbnail of a recorded lesson cannot be drawn. The course's own texts go into every
    // lesson's metadata.
    auto holds_nul = [](const JsonValue* value) {
        return value && value->is_string() && value->text().find('\0') != std::string::npos;
    };
    for (const char* key : {"course", "footer"})
        if (holds_nul(quorin::json_member(&course.document, key)))
            return Failure{name + ": its \"" + key + "\" holds a NUL character"};
    for (std::size_t i = 0; i < lessons->items().size(); ++i) {
        const JsonValue* lesson = &lessons->items()[i];
        const JsonValue* thumbnail = quorin::json_member(lesson, "thumbnail");
        // The titles are laid out on the thumbnail, as a caption is in the video: held to its
        // limit, so that no lesson spends minutes on a picture.
        struct Text {
            const char* where;
            const JsonValue* value;
            bool drawn;
        };
        for (const Text& t : {Text{"\"title\"", quorin::json_member(lesson, "title"), true},
                              Text{"\"description\"", quorin::json_member(lesson, "description"), false},
                              Text{"\"thumbnail\" \"title\"", quorin::json_member(thumbnail, "title"), true},
                              Text{"\"thumbnail\" \"kicker\"", quorin::json_member(thumbnail, "kicker"), true},
                              // A script's name would be read only up to the NUL: another file.
                              Text{"\"script\"", quorin::json_member(lesson, "script"), false}}) {
            const std::string lesson_text = name + ": lesson " + course.ids[i] + ": its " + t.where;
            if (holds_nul(t.value)) return Failure{lesson_text + " holds a NUL character"};
            if (t.drawn && t.value && t.value->is_string() && t.value->text().size() > kMaxCaptionBytes)
                return Failure{lesson_text + " is at most " + std::to_string(kMaxCaptionBytes) + " bytes long"};
        }
    }
    return course;
}

std::map<std::string, JsonValue> read_summary_entries(std::string_view text) {
    std::map<std::string, JsonValue> out;
    quorin::JsonParsed parsed = quorin::json_parse(text);
    const JsonValue* lessons = parsed ? quorin::json_member(&parsed.value, "lessons") : nullptr;
    if (!lessons || !lessons->is_array()) return out;
    for (const JsonValue& entry : lessons->items())
        if (const JsonValue* id = quorin::json_member(&entry, "id"); id && id->is_string())
            out.emplace(id->text(), entry);
    return out;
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

// Two paths that name one file: the same path once links and ".." are resolved, or one file
// under two names.
bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const fs::path ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    const fs::path cb = fs::weakly_canonical(b, ec);
    if (!ec && ca == cb) return true;
    return fs::equivalent(a, b, ec) && !ec;
}

struct ReadFile {
    fs::path path;
    std::string what;  // "the course file", "the script of lesson intro", ...
};

// Every file the course reads: the course file, each lesson's script and the files its
// narration names. A lesson whose script cannot be read is left to fail on its own.
std::vector<ReadFile> course_inputs(const CourseFile& course, const fs::path& course_file,
                                    const fs::path& course_folder, const fs::path& out_folder) {
    std::vector<ReadFile> inputs{{course_file, "the course file"}};
    const std::vector<JsonValue>& lessons = course.document.find("lessons")->items();
    auto add_narration = [&](const JsonValue* narration, const std::string& whose) {
        if (!narration || !narration->is_object()) return;
        for (const char* key : {"pronunciations", "voice", "piper"})
            if (const JsonValue* v = narration->find(key); v && v->is_string())
                inputs.push_back({v->text(), "the " + std::string(key) + " file of " + whose});
    };
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        const std::string whose = "lesson " + course.ids[i];
        if (const JsonValue* script = quorin::json_member(&lessons[i], "script"); script && script->is_string())
            inputs.push_back({resolve_path(course_folder, script->text()), "the script of " + whose});
        auto composed = compose_lesson_script(course.document, lessons[i], course.ids[i], course_folder, out_folder);
        if (composed) add_narration(composed->find("narration"), whose);
    }
    return inputs;
}

// Every file a built lesson writes into its folder.
std::vector<fs::path> lesson_outputs(const fs::path& out_folder, const std::string& id) {
    const fs::path folder = out_folder / id;
    std::vector<fs::path> out;
    for (const char* ending : {".script.json", ".log.jsonl", ".mp4", ".srt", ".vtt", ".chapters.txt", ".narration.txt",
                               ".narration.wav", ".mux.mp4", ".thumbnail.png", ".contact.png", ".metadata.json"})
        out.push_back(folder / (id + ending));
    out.push_back(folder / "thumb-frame.png");
    for (int k = 0; k < 24; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "sheet%02d.png", k);
        out.push_back(folder / name);
    }
    return out;
}

// The first file that the build would write over a file it reads, as a message.
std::optional<std::string> overwrite_of_input(const std::vector<ReadFile>& inputs, const fs::path& out_folder,
                                              const std::vector<std::string>& built_ids) {
    const fs::path summary = out_folder / "course.json";
    for (const ReadFile& input : inputs)
        if (same_file(summary, input.path))
            return "the course summary course.json would replace " + input.what + "; give \"--out\" another folder";
    for (const std::string& id : built_ids)
        for (const fs::path& written : lesson_outputs(out_folder, id))
            for (const ReadFile& input : inputs)
                if (same_file(written, input.path))
                    return "lesson " + id + " would write " + path_text(written) + " over " + input.what +
                           "; give \"--out\" another folder";
    return std::nullopt;
}

// The entries of an earlier summary in the out folder, by lesson id; none when it cannot be read.
std::map<std::string, JsonValue> earlier_entries(const fs::path& summary) {
    auto text = read_text_file(summary);
    return text ? read_summary_entries(*text) : std::map<std::string, JsonValue>{};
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

    // Which lessons are built: all, or those that "--only" names, each of which must exist.
    std::vector<std::string> only_ids;
    for (const auto& o : run.only) {
        only_ids.push_back(lesson_slug(o));
        if (std::find(course->ids.begin(), course->ids.end(), only_ids.back()) == course->ids.end()) {
            std::string known;
            for (const std::string& id : course->ids) known += (known.empty() ? "" : ", ") + id;
            print_error(err,
                        name + ": no lesson has the id \"" + only_ids.back() + "\" (the lessons are " + known + ")");
            return 2;
        }
    }
    auto selected = [&](const std::string& id) {
        return only_ids.empty() || std::find(only_ids.begin(), only_ids.end(), id) != only_ids.end();
    };
    std::vector<std::string> built_ids;
    for (const std::string& id : course->ids)
        if (selected(id)) built_ids.push_back(id);

    const fs::path planned_out = absolute_or_given(run.out);
    if (auto clash = overwrite_of_input(course_inputs(*course, run.course_file, course_folder, planned_out),
                                        planned_out, built_ids)) {
        print_error(err, name + ": " + *clash);
        return 2;
    }

    std::error_code ec;
    fs::create_directories(run.out, ec);
    if (ec) {
        print_error(err, "could not make " + run.out + ": " + ec.message());
        return 2;
    }
    const fs::path out_folder = absolute_or_given(run.out);

    const RunLesson run_lesson =
        given_run_lesson ? given_run_lesson
                         : RunLesson([world = real_lesson_world()](const JsonValue& c, const JsonValue& l,
                                                                   std::uint64_t n, std::uint64_t count,
                                                                   const fs::path& cf, const fs::path& of, bool h) {
                               return recording::run_lesson(c, l, n, count, cf, of, h, world);
                           });

    const std::vector<JsonValue>& lessons = course->document.find("lessons")->items();
    const fs::path summary_path = out_folder / "course.json";
    // A partial build keeps the other lessons' entries of the summary it replaces.
    std::map<std::string, JsonValue> entries;
    if (!only_ids.empty()) entries = earlier_entries(summary_path);
    std::size_t built = 0;
    bool ok = true;
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        const std::string& id = course->ids[i];
        if (!selected(id)) continue;
        if (app::stop_count() > 0) {
            ok = false;
            break;
        }
        entries.erase(id);
        Result<JsonValue> result =
            run_lesson(course->document, lessons[i], i + 1, lessons.size(), course_folder, out_folder, run.headless);
        JsonValue line = JsonValue::object();
        line.add("lesson", JsonValue::string(id));
        if (result) {
            line.add("ok", JsonValue::boolean(true));
            line.add("result", *result);
            ++built;
            entries[id] = std::move(*result);
        } else {
            line.add("ok", JsonValue::boolean(false));
            line.add("error", JsonValue::string(result.error().message));
            ok = false;
        }
        print_line(out, line);
    }

    // The summary lists the lessons in the course's order; it is "ok" when no lesson of this build
    // failed. The done line says the same.
    std::vector<JsonValue> results;
    for (const std::string& id : course->ids)
        if (auto found = entries.find(id); found != entries.end()) results.push_back(found->second);
    const JsonValue total = total_seconds(results);
    JsonValue summary = JsonValue::object();
    const JsonValue* title = course->document.find("course");
    const JsonValue* description = course->document.find("description");
    summary.add("course", title ? *title : JsonValue::null());
    summary.add("description", description ? *description : JsonValue::null());
    summary.add("lessons", JsonValue::array(std::move(results)));
    summary.add("total_seconds", total);
    summary.add("ok", JsonValue::boolean(ok));
    if (auto written = app::replace_file(summary_path, course_json_text(summary)); !written) {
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
