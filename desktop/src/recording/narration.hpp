// Narration spoken into a recording: the text-to-speech program run from its argument list, a
// cache of the WAV files it wrote (a text is spoken once per command line), and silent narration
// with an estimated time when there is no program.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "recording/narration_settings.hpp"
#include "recording/recording.hpp"
#include "recording/speech_wav.hpp"

namespace kalvor::recording {

// What an automation run keeps across its narration steps.
struct NarrationRun {
    bool warned = false;  // the silent-narration warning was printed
    // Where the warning goes; empty: standard error.
    std::function<void(std::string_view)> warn;
};

// "narrate" and a title's narration. Without a recording (rec null) the speech is still made and
// cached, then the step fails with "nothing is being recorded". The result is {"seconds",
// "spoken"} with a "note" when the text was not spoken.
Result<quorin::JsonValue> narrate_step(Recording* rec, const NarrationSettings& settings, NarrationRun& run,
                                       std::string_view text, const std::optional<std::string>& caption, bool wait);

// The file read and parsed; problems are "could not read {}: {}" and "{path}: {problem}".
Result<SpeechWav> read_speech_wav(const std::filesystem::path& path);

// The cache entry's name: FNV-1a 64 over the command line and the spoken text, 16 hex digits.
std::string speech_digest(const std::vector<std::string>& command, std::string_view spoken);
// The settings' cache folder, else "kalvor-tts-cache" in TMPDIR (or /tmp).
std::filesystem::path speech_cache_folder(const NarrationSettings& settings);
// The clip of a text: from the cache, or spoken by the program within the time limit and kept
// there when it reads as speech. A cache entry that does not is removed and spoken again.
Result<SpeechWav> speak_text(const std::vector<std::string>& command, const std::filesystem::path& cache,
                             bool private_cache, std::string_view spoken,
                             std::chrono::milliseconds limit = kSpeechTimeLimit);

// Runs of characters between white space.
std::size_t count_words(std::string_view text);

}  // namespace kalvor::recording
