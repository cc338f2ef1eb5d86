// The lesson's metadata file: what publishing the video needs (title, description with the
// chapter list and the course footer, tags, language, category, privacy), the lesson's file names
// and facts about the recording.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "automation/result.hpp"
#include "base/json.hpp"

namespace kalvor::recording {

std::string lesson_description(std::string_view description, std::string_view chapters, bool chapters_ok,
                               std::string_view footer);
// The name as a JSON text when folder/name exists (links followed), else null.
quorin::JsonValue present_file(const std::filesystem::path& folder, const std::string& name);
// Seconds as the shortest text that reads back to the same double, whole numbers with ".0";
// null when not finite.
quorin::JsonValue seconds_json(double seconds);

struct LessonFacts {
    const quorin::JsonValue& course;
    const quorin::JsonValue& lesson;
    std::uint64_t number = 0;
    std::uint64_t count = 0;
    std::string id;
    std::string title;
    std::filesystem::path folder;
    const quorin::JsonValue& recording;
    double video_seconds = 0;
    double render_seconds = 0;
};

// Writes "{id}.metadata.json" into the lesson folder and gives the object written.
Result<quorin::JsonValue> write_lesson_metadata(const LessonFacts& facts);

}  // namespace kalvor::recording
