// Subtitle entries made from timed cue texts: long texts are cut at sentence ends, then at
// clause marks, then between words, and the cue's time is shared out by characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::recording {

// Characters per entry; longer texts are cut.
inline constexpr std::size_t subtitle_limit = 84;

struct Cue {
    std::string text;
    double start = 0, end = 0;  // seconds
};
struct SubtitleEntry {
    std::string text;
    double start = 0, end = 0;  // seconds
};

bool is_white_space(char32_t c);
// Pieces ending after a mark that is last or followed by white space, trimmed, empty ones dropped.
std::vector<std::string> split_at_marks(std::string_view text, std::u32string_view marks);
std::vector<SubtitleEntry> subtitle_entries(const std::vector<Cue>& cues);

}  // namespace kalvor::recording
