// The ffmpeg program: found afresh at each use, run from an argument list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "automation/result.hpp"

namespace kalvor::recording {

// KALVOR_FFMPEG when it names a path that exists (not run), else "ffmpeg" from the PATH when
// "ffmpeg -version" exits with status 0; nothing when ffmpeg is missing. A relative path without
// a "/" is given as "./name", so that it is never looked up on the PATH.
std::optional<std::string> find_ffmpeg();

// Runs ffmpeg to its end with the null device on standard input and output. Gives its standard
// error as text, or "could not start ffmpeg: {}" / "ffmpeg failed ({}): {}".
Result<std::string> run_ffmpeg(const std::string& program, const std::vector<std::string>& args);

// The last line of a text after trimming white space at both ends.
std::string last_line(std::string_view text);

}  // namespace kalvor::recording
