// Whether a video that ffmpeg wrote is whole. ffmpeg can end with status 0 and leave a file cut
// short (Debian's ffmpeg does on a full disk: it writes the index last and only says so on its
// standard error), so its exit status alone never says that a video will play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kalvor::recording {

// Reads `size` bytes at `offset` into `out`; false when they cannot all be read.
using ReadAt = std::function<bool(std::uint64_t offset, std::uint8_t* out, std::size_t size)>;

// The top-level boxes of an MP4 (or QuickTime) file of `size` bytes: each header lies inside the
// file, each box ends inside it, the last exactly at its end, and the file holds "moov" (the index
// a player needs) and "mdat" (the pictures). A problem text when it is not whole: "it is empty",
// "it has no moov box", "the mdat box at byte 40 runs past the end of the file" and the like.
std::optional<std::string> mp4_problem(std::uint64_t size, const ReadAt& read_at);
std::optional<std::string> mp4_problem(std::span<const std::uint8_t> bytes);

// Whether ffmpeg wrote the file in that family: its name ends in ".mp4", ".m4v", ".m4a", ".mov",
// ".3gp" or ".3g2" (any case; ffmpeg chooses the format by the name), or it begins with an "ftyp"
// box.
bool is_mp4_family(const std::filesystem::path& path, std::span<const std::uint8_t> first_bytes);

// A finished video file checked as far as its format allows: the box walk for the MP4 family;
// for any other format only that it is not empty. "it cannot be read: {}" when it cannot be opened.
std::optional<std::string> video_file_problem(const std::filesystem::path& path);

// Why a video that ffmpeg ended with status 0 is not whole, or nothing. `ffmpeg_errors` is what it
// printed at "-loglevel error" (nothing in a run that went well): the MP4 family is judged by its
// boxes, any other format, whose structure is not read here, also by those errors. The reason is
// ffmpeg's last line when it printed one ("Error closing file v.mp4: No space left on device"),
// else "the file is not a whole video ({problem})".
std::optional<std::string> unfinished_video(const std::filesystem::path& path, std::string_view ffmpeg_errors);

}  // namespace kalvor::recording
