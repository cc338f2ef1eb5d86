// The course file: read and checked, each lesson's id made, and each lesson's script composed
// from the course defaults and its inline steps (script files are not read here); and the same text
// read as the summary of an earlier build. A course that reads starts with no byte-order mark and
// has no text that a lesson draws or writes beside its video holding a NUL.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "recording/course.hpp"
#include "recording/lesson_script.hpp"
#include "recording/narration_settings.hpp"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void check_no_nul(const quorin::JsonValue* value) {
    check(!value || !value->is_string() || value->text().find('\0') == std::string::npos);
}

void check_slug(const std::string& id) {
    check(!id.empty() && id.front() != '-' && id.back() != '-');
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        check((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-');
        if (c == '-') check(id[i + 1] != '-');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kalvor::recording;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_slug(lesson_slug(text));
    check(lesson_slug(lesson_slug(text)) == lesson_slug(text));

    // The same text as the summary of an earlier build, read for a partial rebuild.
    for (const auto& [id, entry] : read_summary_entries(text)) {
        const quorin::JsonValue* own = entry.find("id");
        check(own && own->is_string() && own->text() == id);
    }

    auto course = read_course(text, "c.json");
    if (!course) {
        check(!course.error().message.empty());
        return 0;
    }
    check(!text.starts_with("\xEF\xBB\xBF"));
    check_no_nul(quorin::json_member(&course->document, "course"));
    check_no_nul(quorin::json_member(&course->document, "footer"));
    const auto& lessons = course->document.find("lessons")->items();
    check(course->ids.size() == lessons.size());
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        check_slug(course->ids[i]);
        const quorin::JsonValue* thumbnail = quorin::json_member(&lessons[i], "thumbnail");
        for (const quorin::JsonValue* t :
             {quorin::json_member(&lessons[i], "title"), quorin::json_member(&lessons[i], "description"),
              quorin::json_member(thumbnail, "title"), quorin::json_member(thumbnail, "kicker"),
              quorin::json_member(&lessons[i], "script")})
            check_no_nul(t);
        quorin::JsonValue lesson = lessons[i];
        if (lesson.is_object()) {
            auto& m = lesson.members();
            std::erase_if(m, [](const quorin::JsonMember& x) { return x.first == "script"; });
        }
        auto script = compose_lesson_script(course->document, lesson, course->ids[i], "/course", "/out");
        if (!script) {
            check(script.error().message.rfind("lesson " + course->ids[i] + ": ", 0) == 0);
            continue;
        }
        const auto& members = script->members();
        check(members.size() >= 3);
        check(members[members.size() - 3].first == "record" && members[members.size() - 2].first == "narration" &&
              members.back().first == "steps");
        const quorin::JsonValue* file = script->find("record")->find("file");
        check(file && file->text() == course->ids[i] + ".mp4");
        check(script->find("narration")->find("cache") != nullptr);
        check(refuse_nul_in_narration(*script->find("narration")).ok());
        const auto back = quorin::json_parse(course_json_text(*script));
        check(back && back.value == *script);
    }
    return 0;
}
