// Readers of what outside programs write: the speech program's WAV files and the loudness
// measurement that ffmpeg prints. Kept apart from the running of those programs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "automation/result.hpp"
#include "base/json.hpp"

namespace kalvor::recording {

struct SpeechWav {
    std::vector<std::int16_t> samples;  // mono
    std::uint32_t rate = 0;
};
// Beyond any audio that speech is made with. The narration track takes the first clip's rate:
// at the rates the 32-bit field can claim, a second of it would take gigabytes.
inline constexpr std::uint32_t kMaxSpeechRate = 192000;
// No one text is spoken for longer than a step can hold the picture.
inline constexpr std::uint32_t kMaxSpeechSeconds = 600;

// A 16-bit PCM WAV file's samples mixed down to mono; a problem is one of "not a WAV file", "no
// fmt chunk", "bad fmt", "no data chunk", "only 16-bit PCM is read (format {}, {} bits)", and the
// three things that could not be read without dividing by zero, never ending or running out of
// memory: "the fmt chunk gives no channels", "sample rate {} (1 to 192000 a second are read)" and
// "{} s of speech (at most 600 s is read)". Any number of channels and an empty clip are read.
Result<SpeechWav> parse_speech_wav(std::span<const std::uint8_t> bytes);
// Silence before the first and after the last loud sample cut down to 50 ms; all of it when
// nothing is loud.
std::vector<std::int16_t> trim_silence(const std::vector<std::int16_t>& samples, std::uint32_t rate);

// The last loudnorm measurement in ffmpeg's standard error, as a JSON object.
std::optional<quorin::JsonValue> find_loudness_block(std::string_view text);
// A member given as a number or as a text holding one.
std::optional<double> measurement_value(const quorin::JsonValue& object, std::string_view key);

}  // namespace kalvor::recording
