// The text files beside a finished video: SubRip and WebVTT subtitles, a chapters file whose
// lines can be pasted into a video description, and the narration script with its times.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "recording/recording.hpp"

namespace kalvor::recording {

// out/intro.mp4 with "srt" gives out/intro.srt.
std::filesystem::path side_file_path(const std::filesystem::path& video, std::string_view suffix);
// h:mm:ss,mmm (separator "," or "."), whole milliseconds.
std::string cue_time(double seconds, char separator);
// m:ss below an hour, h:mm:ss from it on; whole seconds rounded down.
std::string chapter_time(double seconds);
// A text over 42 characters is broken once, at the blank nearest its middle.
std::string break_cue_line(std::string_view text);

// Writes the files and adds "subtitles", "chapters" and "narration" to the result.
Status write_side_files(const Recording& rec, const std::filesystem::path& video, quorin::JsonValue& result);

// The finishing steps: side files, the narration track and the mix, for `finish_recording`.
FinishHooks finish_hooks();

}  // namespace kalvor::recording
