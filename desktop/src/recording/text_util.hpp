// Numbers and texts the recording writes: frame counts from seconds, paths as text, stems.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "app/files.hpp"
#include "automation/result.hpp"

namespace kalvor::recording {

// Success or a message for a person.
using Status = Result<std::monostate>;
inline Status done() { return std::monostate{}; }

// A text that goes into a video or beside it (a caption, a title, a chapter title, a narration
// text) is refused the same way as a name: a NUL character can be neither drawn, spoken nor
// written into a subtitle or chapter line.
using app::refuse_nul;

// Whether the bytes are UTF-8 text throughout.
bool is_utf8(std::string_view bytes);
// Bytes that are not UTF-8 become U+FFFD.
std::string lossy_utf8(std::string_view bytes);
inline std::string path_text(const std::filesystem::path& p) { return lossy_utf8(p.native()); }

// Nearest whole number, halves away from zero; negative and NaN give 0, huge values saturate.
std::uint64_t round_count(double v);
// Nearest whole number, halves away from zero (for pixel positions).
double round_half_away(double v);
// A duration's frame count: seconds times the frame rate (in 32-bit floats), rounded.
std::uint64_t frame_count(float seconds, std::uint32_t fps);

// The file name without its last extension; the whole name when it has no "." or starts with
// its only "."; "video" when the path has no file name.
std::string file_stem_text(const std::filesystem::path& path);
// One word for a POSIX shell, in single quotes: nothing inside is expanded when it is pasted.
std::string shell_quote(std::string_view text);
bool has_file_name(const std::filesystem::path& path);

// The shortest decimal text that reads back as the same 32-bit float, whole numbers without a
// point (34, 1.5, 1.3333334).
std::string short_float(float v);
// Exactly one decimal (12.0, 517.5).
std::string one_decimal(double v);

}  // namespace kalvor::recording
