// The speech program's WAV files and ffmpeg's loudness report are written by outside programs:
// any bytes. Checks that a refusal is one of the known problems, that an accepted clip has a rate
// and a length that can be held, that the samples never come from outside the file, that trimming
// keeps every loud sample, and that measurements are finite.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "recording/speech_wav.hpp"

using namespace kalvor::recording;

namespace {

bool known_problem(const std::string& m) {
    return m == "not a WAV file" || m == "no fmt chunk" || m == "bad fmt" || m == "no data chunk" ||
           m.rfind("only 16-bit PCM is read (format ", 0) == 0 || m == "the fmt chunk gives no channels" ||
           (m.rfind("sample rate ", 0) == 0 && m.ends_with(" (1 to 192000 a second are read)")) ||
           m.ends_with(" s of speech (at most 600 s is read)");
}

std::size_t loud_count(const std::vector<std::int16_t>& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](std::int16_t v) { return std::abs(static_cast<int>(v)) >= 181; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto wav = parse_speech_wav(std::span(data, size));
    if (!wav) {
        if (!known_problem(wav.error().message)) std::abort();
    } else {
        // Every sample takes at least two bytes after the 12-byte header and two chunk headers.
        if (size < 36 || wav->samples.size() > (size - 36) / 2) std::abort();
        // A clip that is read can be placed and played: a rate that is neither 0 nor beyond any
        // audio, and no longer than any one text is spoken. It may be empty.
        if (wav->rate == 0 || wav->rate > kMaxSpeechRate) std::abort();
        if (wav->samples.size() > std::size_t{kMaxSpeechSeconds} * wav->rate) std::abort();
        const auto trimmed = trim_silence(wav->samples, wav->rate);
        if (trimmed.size() > wav->samples.size()) std::abort();
        if (std::search(wav->samples.begin(), wav->samples.end(), trimmed.begin(), trimmed.end()) ==
                wav->samples.end() &&
            !trimmed.empty())
            std::abort();
        if (loud_count(trimmed) != loud_count(wav->samples)) std::abort();
    }

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto block = find_loudness_block(text)) {
        if (!block->is_object()) std::abort();
        for (const char* key : {"input_i", "input_tp", "input_lra", "input_thresh", "target_offset"})
            if (auto v = measurement_value(*block, key); v && !std::isfinite(*v)) std::abort();
    }
    return 0;
}
