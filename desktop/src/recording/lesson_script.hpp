// The script a lesson's child run is given: the lesson's own script (a file or steps written in
// the lesson) laid over the course defaults, with the video's name fixed and the narration's
// paths made independent of where the script is written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "automation/result.hpp"
#include "base/json.hpp"

namespace kalvor::recording {

// An absolute text unchanged; otherwise joined to the folder with one "/".
std::string resolve_path(const std::filesystem::path& folder, std::string_view text);
// "piper", "voice", "pronunciations" and "cache" texts resolved against the folder.
quorin::JsonValue resolve_narration_paths(const quorin::JsonValue& narration, const std::filesystem::path& folder);
// The base's members, each overlay member replacing in place or added at the end; one level deep.
quorin::JsonValue merge_objects(const quorin::JsonValue* base, const quorin::JsonValue* overlay);

Result<quorin::JsonValue> compose_lesson_script(const quorin::JsonValue& course, const quorin::JsonValue& lesson,
                                                const std::string& lesson_id,
                                                const std::filesystem::path& course_folder,
                                                const std::filesystem::path& out_folder);

// Two-space indented JSON with one newline at the end: the form of every file a course writes.
std::string course_json_text(const quorin::JsonValue& value);

// A file's bytes as UTF-8 text: the system's error text, or a note that it is not UTF-8. A
// byte-order mark stays: the course and its scripts go to the JSON reader as they are, as a
// "--script" file does, and a mark is no JSON.
Result<std::string> read_text_file(const std::filesystem::path& path);

}  // namespace kalvor::recording
