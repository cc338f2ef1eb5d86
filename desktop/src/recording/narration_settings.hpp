// How narration is spoken: the text-to-speech command line (or why there is none), the
// pronunciation list, the speech cache, the loudness target and the pause after each text.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/pronunciations.hpp"
#include "automation/result.hpp"
#include "base/json.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

// How long the text-to-speech program may take for one text before it is stopped.
inline constexpr std::chrono::milliseconds kSpeechTimeLimit{120'000};
// The largest pronunciation file that is read.
inline constexpr std::size_t kMaxPronunciationFile = std::size_t{4} << 20;

struct NarrationSettings {
    std::string voice_name;
    std::vector<Pronunciation> pronunciations;  // longest written form first
    // The program first; an argument "{wav}" stands for the file it must write.
    std::optional<std::vector<std::string>> command;
    std::optional<std::string> reason;  // why there is no command line
    std::optional<std::filesystem::path> cache;
    std::optional<float> loudness = -16.0f;  // LUFS; none: no normalisation
    float pad = 0.45f;                       // seconds of silence after each text
    std::chrono::milliseconds time_limit = kSpeechTimeLimit;
};

inline NarrationSettings clone_narration(const NarrationSettings& s) { return s; }

// What the reader asks of the world around it, so that it can be run without one.
struct NarrationWorld {
    std::function<std::optional<std::string>(const char*)> getenv;
    std::function<bool(const std::filesystem::path&)> exists;  // links followed
    // Reads a whole text file within its limit, or gives why not.
    std::function<Result<std::string>(const std::filesystem::path&)> read_file;
    // Whether "piper --help" from the PATH can be started at all.
    std::function<bool()> piper_on_path;
};
// The process environment, the file system and the PATH.
const NarrationWorld& real_world();

// Every name of a narration object reaches a file or a program ("piper", "voice", "cache",
// "pronunciations", the words of "command", and "voice_name", written beside the video): one that
// holds a NUL byte is refused before anything is read, looked for or run.
Status refuse_nul_in_narration(const quorin::JsonValue& narration);
// A missing value reads as an empty object. A malformed object is a message; a program or voice
// that cannot be found only sets the reason.
Result<NarrationSettings> parse_narration(const std::optional<quorin::JsonValue>& value,
                                          const std::filesystem::path& script_folder,
                                          const NarrationWorld& world = real_world());
// The settings of a script run (or of control mode, with no value): read as above, the cache
// folder defaulting to "tts-cache" in the out folder.
Result<NarrationSettings> narration_for_run(const std::optional<quorin::JsonValue>& value,
                                            const std::filesystem::path& script_folder,
                                            const std::filesystem::path& out_folder,
                                            const NarrationWorld& world = real_world());
Result<std::vector<Pronunciation>> read_pronunciations(const quorin::JsonValue& value);
std::filesystem::path resolve_script_path(const std::filesystem::path& script_folder, const std::string& path);
// The voice file's stem with every trailing ".onnx" removed; empty without a file name.
std::string voice_name_of(const std::filesystem::path& voice);

}  // namespace kalvor::recording
