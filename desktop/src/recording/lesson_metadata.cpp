/*
 * Gathers what is known about a finished lesson into one JSON object and writes it beside the
 * lesson's other files. Values come from the course, the lesson, the child's recording facts and
 * the files found in the folder, with a fallback where a member is absent. write_lesson_metadata
 * must therefore run after the files it lists have been made. The small helpers turn an absent or
 * unusable value into a fallback or a JSON null.
 */
#include "recording/lesson_metadata.hpp"

#include <sys/stat.h>

#include <cmath>

#include "app/command_line.hpp"
#include "app/files.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"
#include "recording/lesson_script.hpp"
#include "recording/recording.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

using quorin::json_member;
using quorin::JsonValue;

namespace {

// A value of another type counts as absent: a number where a text belongs gives the fallback, not
// its digits.
std::string text_or(const JsonValue* v, std::string_view fallback) {
    return v && v->is_string() ? v->text() : std::string(fallback);
}

// Unlike text_or, this copies whatever is there without looking at its type.
JsonValue copy_or(const JsonValue* v, JsonValue fallback) { return v ? *v : std::move(fallback); }

}  // namespace

// Joins up to three parts with blank lines between them. "Intro ", the chapters "0:00 Start" and
// the footer "Bye" give Intro, a blank line, Chapters, 0:00 Start, a blank line, Bye. Chapters are
// left out unless chapters_ok is set, and blank chapters or a blank footer add no heading or gap.
std::string lesson_description(std::string_view description, std::string_view chapters, bool chapters_ok,
                               std::string_view footer) {
    std::string out(quorin::trim_unicode_white_space(description));
    if (chapters_ok && !quorin::trim_unicode_white_space(chapters).empty()) {
        out += "\n\nChapters\n";
        // Only the end is trimmed, so the list's own leading characters stay as the file has them.
        out += quorin::trim_end_unicode_white_space(chapters);
    }
    if (!quorin::trim_unicode_white_space(footer).empty()) {
        out += "\n\n";
        out += quorin::trim_unicode_white_space(footer);
    }
    return out;
}

JsonValue present_file(const std::filesystem::path& folder, const std::string& name) {
    struct stat st;
    if (::stat((folder / name).c_str(), &st) == 0) return JsonValue::string(name);
    return JsonValue::null();
}

JsonValue seconds_json(double seconds) {
    if (!std::isfinite(seconds)) return JsonValue::null();
    std::string text = plain_number(seconds);
    // Keeps the number recognisable as a fraction for readers that tell 12 from 12.0.
    if (text.find('.') == std::string::npos) text += ".0";
    return JsonValue::number_text(text);
}

Result<JsonValue> write_lesson_metadata(const LessonFacts& f) {
    const std::string& id = f.id;
    std::string chapters_text;
    // A chapters file that cannot be read is no failure: the text stays empty and the description
    // goes without a list.
    if (auto read = read_text_file(f.folder / (id + ".chapters.txt"))) chapters_text = *read;
    const JsonValue* rec_chapters = json_member(&f.recording, "chapters");
    const JsonValue* ok_flag = json_member(rec_chapters, "youtube_ok");
    // Only a true boolean counts; an absent flag or one of another type means no chapters in the
    // description.
    const bool chapters_ok = ok_flag && ok_flag->is_bool() && ok_flag->as_bool();
    const std::string footer = text_or(json_member(&f.course, "footer"), "");
    const std::string description = text_or(json_member(&f.lesson, "description"), "");
    std::uint64_t thumbnail_bytes = 0;
    struct stat st;
    // The size stays 0 when there is no thumbnail.
    if (::stat((f.folder / (id + ".thumbnail.png")).c_str(), &st) == 0)
        thumbnail_bytes = static_cast<std::uint64_t>(st.st_size);

    JsonValue m = JsonValue::object();
    m.add("course", JsonValue::string(text_or(json_member(&f.course, "course"), "")));
    m.add("lesson", JsonValue::number(f.number));
    m.add("of", JsonValue::number(f.count));
    m.add("id", JsonValue::string(id));
    m.add("title", JsonValue::string(f.title));
    m.add("description", JsonValue::string(lesson_description(description, chapters_text, chapters_ok, footer)));
    // The lesson's own description as given, without the chapters and footer joined in above.
    m.add("summary", JsonValue::string(description));
    const JsonValue* tags = json_member(&f.lesson, "tags");
    // The lesson's tags replace the course's and are not merged with them, so an empty list in the
    // lesson leaves the video without tags.
    if (!tags) tags = json_member(&f.course, "tags");
    m.add("tags", copy_or(tags, JsonValue::array()));
    m.add("language", JsonValue::string(text_or(json_member(&f.course, "language"), "en")));
    m.add("category_id", JsonValue::string(text_or(json_member(&f.course, "category_id"), "27")));
    m.add("privacy", JsonValue::string("private"));
    m.add("made_for_kids", JsonValue::boolean(false));
    m.add("duration_seconds", seconds_json(f.video_seconds));
    JsonValue files = JsonValue::object();
    const std::pair<const char*, const char*> names[] = {{"video", ".mp4"},
                                                         {"subtitles_srt", ".srt"},
                                                         {"subtitles_vtt", ".vtt"},
                                                         {"chapters", ".chapters.txt"},
                                                         {"narration_script", ".narration.txt"},
                                                         {"thumbnail", ".thumbnail.png"},
                                                         {"contact_sheet", ".contact.png"},
                                                         {"script", ".script.json"},
                                                         {"log", ".log.jsonl"}};
    // Each entry is a name or null by what exists at this moment; a file made later would stay
    // null.
    for (const auto& [key, ending] : names) files.add(key, present_file(f.folder, id + ending));
    m.add("files", std::move(files));
    m.add("thumbnail_bytes", JsonValue::number(thumbnail_bytes));
    m.add("chapters", copy_or(json_member(rec_chapters, "list"), JsonValue::array()));
    m.add("chapters_youtube_ok", JsonValue::boolean(chapters_ok));
    m.add("chapter_problems", copy_or(json_member(rec_chapters, "problems"), JsonValue::array()));
    m.add("narration", copy_or(json_member(&f.recording, "narration"), JsonValue::null()));
    m.add("audio", copy_or(json_member(&f.recording, "audio"), JsonValue::null()));
    JsonValue video = JsonValue::object();
    for (const char* key : {"width", "height", "fps", "frames", "digest"})
        video.add(key, copy_or(json_member(&f.recording, key), JsonValue::null()));
    m.add("video", std::move(video));
    // Kept to a tenth of a second: 83.26 becomes 832.6, then 833, then 83.3.
    m.add("render_seconds", seconds_json(round_half_away(f.render_seconds * 10.0) / 10.0));
    m.add("made_with", JsonValue::string(app::app_title() + " " + std::string(app::kVersion)));

    // The file is written last, from the complete object, and the same object is returned so the
    // caller can reuse its values.
    const std::filesystem::path file = f.folder / (id + ".metadata.json");
    if (auto written = app::replace_file(file, course_json_text(m)); !written)
        return Failure{"could not write " + path_text(file) + ": " + written.error().message};
    return m;
}

}  // namespace kalvor::recording
