// The ffmpeg program: found afresh at each use, run from an argument list.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "automation/result.hpp"

namespace kalvor::recording {

// KALVOR_FFMPEG when it names a path that exists (not run), else "ffmpeg" from the PATH when
// "ffmpeg -version" exits with status 0; nothing when ffmpeg is missing. A relative path without
// a "/" is given as "./name", so that it is never looked up on the PATH.
std::optional<std::string> find_ffmpeg();

// A run of ffmpeg to its end, with the null device on standard input and output.
struct Ran {
    bool success = false;
    std::string status;  // "1", "signal 9"
    std::string err;     // its standard error, bytes that are not UTF-8 replaced
};
// Fails only with "could not start ffmpeg: {}".
Result<Ran> run_ffmpeg_program(const std::string& program, const std::vector<std::string>& args);
// Gives its standard error as text, or "could not start ffmpeg: {}" / "ffmpeg failed ({}): {}".
Result<std::string> run_ffmpeg(const std::string& program, const std::vector<std::string>& args);

// The last line of a text after trimming white space at both ends.
std::string last_line(std::string_view text);

// The arguments of an ffmpeg run that writes a file ("-y", "-hide_banner", "-loglevel", "error":
// it replaces the file and prints only errors), then `rest`.
std::vector<std::string> quiet_ffmpeg_arguments(std::vector<std::string> rest);

// A path as one argument of ffmpeg: one that begins with "-" gets "./" before it, so that it is
// never read as an option.
std::string ffmpeg_path_argument(const std::filesystem::path& path);

}  // namespace kalvor::recording
