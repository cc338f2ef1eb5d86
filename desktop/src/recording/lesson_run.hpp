// One lesson of a course: its script written into the lesson folder, this program run on it as a
// child that records the video, the child's step reports kept as the log, then the thumbnail, the
// contact sheet and the metadata made from the finished video.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "automation/result.hpp"
#include "base/json.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

// What a lesson run reaches outside itself; the real ones by default, stand-ins in tests.
struct LessonWorld {
    // The program run as each lesson's child.
    std::function<Result<std::string>()> own_program;
    std::function<std::optional<std::string>()> find_ffmpeg;
    std::function<Status(const std::string& ffmpeg, const std::filesystem::path& video, std::string_view title,
                         double seconds, std::string_view kicker, const std::filesystem::path& work_folder,
                         const std::filesystem::path& thumbnail)>
        make_thumbnail;
    std::function<Status(const std::string& ffmpeg, const std::filesystem::path& video,
                         const std::filesystem::path& work_folder, double length, std::uint32_t fps,
                         const std::filesystem::path& sheet)>
        make_contact_sheet;
};
LessonWorld real_lesson_world();

// "/proc/self/exe" read; "where is this program? {}" when it cannot be.
Result<std::string> this_program();

// The child's arguments after the program.
std::vector<std::string> lesson_child_arguments(const std::filesystem::path& script,
                                                const std::filesystem::path& folder, bool headless);
// "exit status: 1", or "signal: 9 (SIGKILL)" with " (core dumped)" when a core was dumped.
std::string wait_status_text(int wait_status);
// The thumbnail's time: "at" when a number, else 0.4 of the video, within 0 .. seconds - 0.1.
double thumbnail_seconds(const quorin::JsonValue& lesson, double video_seconds);

// The lesson result, or why the lesson failed.
Result<quorin::JsonValue> run_lesson(const quorin::JsonValue& course, const quorin::JsonValue& lesson,
                                     std::uint64_t number, std::uint64_t count,
                                     const std::filesystem::path& course_folder,
                                     const std::filesystem::path& out_folder, bool headless,
                                     const LessonWorld& world = real_lesson_world());

}  // namespace kalvor::recording
