// The course build ("--course"): every selected lesson of a course file built in turn as a child
// run of this program, one JSON line a lesson, the summary "course.json" and a done line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "automation/result.hpp"
#include "base/json.hpp"

namespace kalvor::recording {

// The lesson id of an "id" text: trimmed, ASCII letters lower-cased, digits and "_" kept, every
// other character a "-", runs of "-" joined and none at the ends; "lesson" when nothing is left.
std::string lesson_slug(std::string_view text);

// A course file read and checked before anything is built.
struct CourseFile {
    quorin::JsonValue document;
    // The id of each element of "lessons"; "lesson" for one without a text "id".
    std::vector<std::string> ids;
};
// Messages name the course by `name`: "could not read the course {}: {}" for JSON faults (a
// byte-order mark among them), "{}: the course has no \"lessons\" list", two lessons with one id,
// and a text of the course or of a lesson that holds a NUL character or a title over its limit.
Result<CourseFile> read_course(std::string_view text, const std::string& name);

// The lessons' entries of a course summary ("course.json" of an earlier build), by lesson id; none
// when it does not read as one.
std::map<std::string, quorin::JsonValue> read_summary_entries(std::string_view text);

using RunLesson = std::function<Result<quorin::JsonValue>(
    const quorin::JsonValue& course, const quorin::JsonValue& lesson, std::uint64_t number, std::uint64_t count,
    const std::filesystem::path& course_folder, const std::filesystem::path& out_folder, bool headless)>;

struct CourseRun {
    std::string course_file;
    std::string out = "course";
    bool headless = false;
    std::vector<std::string> only;
};

// The exit status: 0 when no lesson failed, 1 when one failed (a lesson whose script does not load
// among them) or the summary could not be written, 2 when nothing was built (unreadable course, no
// lessons list, a text that read_course refuses, an "--only" id that names no lesson, a file the
// build would write over a file it reads, two lessons with one id, out folder not made).
int run_course(const CourseRun& run, std::FILE* out, std::FILE* err, const RunLesson& run_lesson = {});

// "total_seconds": the finite "seconds" of the results summed, rounded to milliseconds.
quorin::JsonValue total_seconds(const std::vector<quorin::JsonValue>& results);

}  // namespace kalvor::recording
