/*
 * Builds the JSON script a lesson's child run is given, from the course defaults and the lesson's
 * own script. compose_lesson_script first settles the source, a file or an inline list of steps,
 * and with it the folder that relative narration paths count from. It then lays the source over
 * the defaults part by part, fixes the video's name and fills in a speech cache. Options and
 * narration are checked for NUL before the script is handed back, and a failure comes back as text
 * naming the lesson.
 */
#include "recording/lesson_script.hpp"

#include "app/files.hpp"
#include "automation/script.hpp"
#include "recording/narration_settings.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

using quorin::json_member;
using quorin::JsonValue;

namespace {

constexpr std::size_t kMaxTextFileBytes = std::size_t{64} << 20;

}  // namespace

Result<std::string> read_text_file(const std::filesystem::path& path) {
    return app::read_utf8_file(path, {kMaxTextFileBytes});
}

std::string resolve_path(const std::filesystem::path& folder, std::string_view text) {
    // An absolute text goes back byte for byte, while a joined one passes through lossy_utf8,
    // because a folder's native name need not be valid UTF-8. Folder "/c" and text "a.json" give
    // "/c/a.json", and so does folder "/c/".
    if (!text.empty() && text.front() == '/') return std::string(text);
    const std::string& f = folder.native();
    std::string joined;
    if (f.empty()) {
        joined = std::string(text);
    } else {
        joined = f;
        if (joined.back() != '/') joined += '/';
        joined += text;
    }
    return lossy_utf8(joined);
}

JsonValue resolve_narration_paths(const JsonValue& narration, const std::filesystem::path& folder) {
    JsonValue out = narration;
    if (!out.is_object()) return out;
    for (auto& [key, value] : out.members()) {
        if ((key == "piper" || key == "voice" || key == "pronunciations" || key == "cache") && value.is_string())
            value = JsonValue::string(resolve_path(folder, value.text()));
    }
    return out;
}

JsonValue merge_objects(const JsonValue* base, const JsonValue* overlay) {
    // Null or a non-object counts as empty on either side, so a failed member lookup can be passed
    // straight in. A nested object is replaced whole: {"a":{"x":1}} under {"a":{"y":2}} gives
    // {"a":{"y":2}}.
    JsonValue out = base && base->is_object() ? *base : JsonValue::object();
    if (!out.is_object()) out = JsonValue::object();
    if (overlay && overlay->is_object())
        for (const auto& [key, value] : overlay->members()) out.set(key, value);
    return out;
}

Result<JsonValue> compose_lesson_script(const JsonValue& course, const JsonValue& lesson, const std::string& id,
                                        const std::filesystem::path& course_folder,
                                        const std::filesystem::path& out_folder) {
    const std::string lesson_name = "lesson " + id + ": ";
    JsonValue source;
    std::filesystem::path script_folder = course_folder;
    const JsonValue* script = json_member(&lesson, "script");
    const JsonValue* steps = json_member(&lesson, "steps");
    if (script && script->is_string()) {
        const std::string path = resolve_path(course_folder, script->text());
        auto text = read_text_file(path);
        if (!text) return Failure{lesson_name + "could not read " + path + ": " + text.error().message};
        quorin::JsonParsed parsed = quorin::json_parse(*text);
        if (!parsed) return Failure{lesson_name + path + ": " + parsed.error->message()};
        // A script file may be a bare list of steps; wrapping it lets the code below look up
        // members by name in both forms.
        if (parsed.value.is_array()) {
            source = JsonValue::object();
            source.add("steps", std::move(parsed.value));
        } else {
            source = std::move(parsed.value);
        }
        script_folder = std::filesystem::path(path).parent_path();
    } else if (steps && steps->is_array()) {
        source = JsonValue::object();
        source.add("steps", *steps);
    } else {
        return Failure{lesson_name + "give \"script\" (a file) or \"steps\" (a list)"};
    }

    static const JsonValue kNoDefaults = JsonValue::object();
    const JsonValue* found_defaults = json_member(&course, "defaults");
    const JsonValue* defaults = found_defaults ? found_defaults : &kNoDefaults;

    JsonValue out = JsonValue::object();
    for (const char* key : {"size", "theme", "renderer", "scale"}) {
        if (const JsonValue* v = json_member(&source, key))
            out.add(key, *v);
        else if (const JsonValue* d = json_member(defaults, key))
            out.add(key, *d);
    }

    const JsonValue* source_record = json_member(&source, "record");
    JsonValue record = merge_objects(json_member(defaults, "record"),
                                     source_record && source_record->is_object() ? source_record : nullptr);
    // Set after the merge, so a "file" from the defaults or the script is replaced: lesson "intro"
    // records to "intro.mp4".
    record.set("file", JsonValue::string(id + ".mp4"));
    out.add("record", std::move(record));

    const JsonValue* dn = json_member(defaults, "narration");
    const JsonValue* sn = json_member(&source, "narration");
    // Both sides are resolved before they are merged, since afterwards nothing would tell which
    // folder a relative path came from.
    const JsonValue a = resolve_narration_paths(dn ? *dn : JsonValue::object(), course_folder);
    const JsonValue b = resolve_narration_paths(sn ? *sn : JsonValue::object(), script_folder);
    JsonValue narration = merge_objects(&a, &b);
    // Filled in after the merge, so a cache named by the defaults or the script wins over this
    // one.
    if (!narration.find("cache")) narration.add("cache", JsonValue::string(path_text(out_folder / "tts-cache")));
    out.add("narration", std::move(narration));

    // The lesson's run would refuse these only after its folder and script are written.
    if (auto st = refuse_nul_in_options(out); !st) return Failure{lesson_name + st.error().message};
    if (auto st = refuse_nul_in_narration(*out.find("narration")); !st) return Failure{lesson_name + st.error().message};

    const JsonValue* source_steps = json_member(&source, "steps");
    if (!source_steps) return Failure{lesson_name + "the script has no \"steps\""};
    out.add("steps", *source_steps);
    return out;
}

std::string course_json_text(const JsonValue& value) { return quorin::json_write_pretty(value) + "\n"; }

}  // namespace kalvor::recording
