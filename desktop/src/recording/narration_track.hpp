// The narration clips of a finished recording as one audio track, and the track mixed into the
// video with ffmpeg: loudness measured, then normalised to the target, then muxed as AAC.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "recording/recording.hpp"
#include "recording/speech_wav.hpp"

namespace kalvor::recording {

// The samples of the track: every clip placed at the frame it was spoken, resampled to the first
// clip's rate; sums are limited to the 16-bit range. Empty rate: no clips.
struct NarrationTrack {
    std::vector<std::int16_t> samples;
    std::uint32_t rate = 0;
};
NarrationTrack narration_track_samples(const Recording& rec);
// A mono 16-bit PCM WAV file: the 44-byte header and the samples.
std::string track_wav_bytes(const NarrationTrack& track);

// Writes "{stem}.narration.wav" beside the video; none when nothing was spoken.
Result<std::optional<std::filesystem::path>> write_narration_track(const Recording& rec,
                                                                   const std::filesystem::path& video);
// out/intro.mp4 gives out/intro.mux.mp4.
std::filesystem::path mux_path(const std::filesystem::path& video);
// The ffmpeg arguments of the mux, program not included.
std::vector<std::string> mux_arguments(const std::filesystem::path& video, const std::filesystem::path& track,
                                       const std::string& audio_filter);
// How far the finished video's loudness may lie from the target, in LU (loudness units).
inline constexpr double kLoudnessTolerance = 1.0;
// Normalises the track to the target (none: no normalisation) and muxes it into the video, which
// it replaces; the finished video's measured loudness when there is a target. A video that misses
// the target by more than the tolerance gets the track again through one measured gain and a peak
// limiter; when that misses too, or nothing can be measured, the message says so.
Result<std::optional<double>> mix_narration(const std::string& ffmpeg, const std::filesystem::path& video,
                                            const std::filesystem::path& track, std::optional<float> target);

}  // namespace kalvor::recording
