/*
 * Turns bytes and text from other programs into checked values and reports bad input through the
 * return value. parse_speech_wav walks the chunks first and judges the format afterwards, so the
 * sample loop runs on a known frame size. trim_silence then suits its samples and rate.
 * Separately, find_loudness_block cuts a JSON object out of mixed text and measurement_value reads
 * single members of such an object.
 */
#include "recording/speech_wav.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/textspan.hpp"

namespace kalvor::recording {

using quorin::JsonValue;

namespace {

// Does no bounds check: the caller must know that four bytes lie at `at`.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool tag_at(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
    return std::equal(tag.begin(), tag.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, std::uint8_t c) { return static_cast<std::uint8_t>(a) == c; });
}

}  // namespace

Result<SpeechWav> parse_speech_wav(std::span<const std::uint8_t> b) {
    const std::size_t size = b.size();
    if (size < 12 || !tag_at(b, 0, "RIFF") || !tag_at(b, 8, "WAVE")) return Failure{"not a WAV file"};
    if (size < 20) return Failure{"no fmt chunk"};
    struct Format {
        std::uint16_t tag, channels, bits;
        std::uint32_t rate;
    };
    std::optional<Format> format;
    std::optional<std::pair<std::size_t, std::size_t>> data;  // first byte, end
    std::size_t at = 12;
    // `at` never passes `size`, since the loop breaks before storing a larger offset, so the
    // subtraction cannot wrap. A later "fmt " or "data" chunk replaces an earlier one.
    while (size - at >= 8) {
        const std::uint64_t length = le32(b, at + 4);
        const std::size_t body = at + 8;
        // A length claiming more than the file holds is cut to the bytes present, so an oversized
        // data chunk still yields its samples.
        const std::size_t inside = static_cast<std::size_t>(std::min<std::uint64_t>(length, size - body));
        if (tag_at(b, at, "fmt ")) {
            if (inside < 16) return Failure{"bad fmt"};
            format = Format{le16(b, body), le16(b, body + 2), le16(b, body + 14), le32(b, body + 4)};
        } else if (tag_at(b, at, "data")) {
            data = {body, body + inside};
        }
        // Chunks are padded to an even size: a length of 5 moves on by 6. The 64-bit sum keeps a
        // length near the 32-bit maximum from wrapping.
        const std::uint64_t next = body + length + (length & 1);
        if (next > size) break;
        at = static_cast<std::size_t>(next);
    }
    if (!format) return Failure{"no fmt chunk"};
    if (!data) return Failure{"no data chunk"};
    if ((format->tag != 1 && format->tag != 0xFFFE) || format->bits != 16)
        return Failure{"only 16-bit PCM is read (format " + std::to_string(format->tag) + ", " +
                       std::to_string(format->bits) + " bits)"};
    if (format->channels == 0) return Failure{"the fmt chunk gives no channels"};
    // A rate of 0 would make the text last forever; one beyond any audio, a track of gigabytes.
    if (format->rate == 0 || format->rate > kMaxSpeechRate)
        return Failure{"sample rate " + std::to_string(format->rate) + " (1 to " + std::to_string(kMaxSpeechRate) +
                       " a second are read)"};
    SpeechWav wav;
    wav.rate = format->rate;
    const std::size_t frame = std::size_t{format->channels} * 2;
    // Leftover bytes are dropped: 10 bytes of stereo at 4 bytes a frame give 2 frames.
    const std::size_t frames = (data->second - data->first) / frame;
    if (frames > std::size_t{kMaxSpeechSeconds} * format->rate)
        return Failure{std::to_string(frames / format->rate) + " s of speech (at most " +
                       std::to_string(kMaxSpeechSeconds) + " s is read)"};
    wav.samples.reserve(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        std::int64_t sum = 0;
        const std::size_t first = data->first + f * frame;
        for (std::size_t c = 0; c < format->channels; ++c) sum += static_cast<std::int16_t>(le16(b, first + c * 2));
        // The mean fits 16 bits again; division truncates toward zero, so 100 and -3 give 48.
        wav.samples.push_back(static_cast<std::int16_t>(sum / static_cast<std::int64_t>(format->channels)));
    }
    return wav;
}

// At a rate of 16000 the margin m is 800 samples: with loud samples from 5000 to 20000, a long
// enough clip keeps 4200 up to but not including 20801.
std::vector<std::int16_t> trim_silence(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
    auto loud = [](std::int16_t s) { return std::abs(static_cast<int>(s)) >= 181; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) return samples;
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    const std::size_t m = rate / 20;
    const std::size_t a = static_cast<std::size_t>(first - samples.begin());
    // Turns a reverse offset into an index: in 10 samples, offset 2 is index 7. The early return
    // above guarantees that the reverse search finds a sample.
    const std::size_t z = samples.size() - 1 - static_cast<std::size_t>(last - samples.rbegin());
    const std::size_t start = a > m ? a - m : 0;
    const std::size_t end = std::min(samples.size(), z + m + 1);
    return {samples.begin() + static_cast<std::ptrdiff_t>(start), samples.begin() + static_cast<std::ptrdiff_t>(end)};
}

// Pairs the last "{" with the first "}" after it, which suits a flat object but not a nested one.
// Text cut off before the "}" gives nothing.
std::optional<JsonValue> find_loudness_block(std::string_view text) {
    const std::size_t open = text.rfind('{');
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) return std::nullopt;
    auto parsed = quorin::json_parse(text.substr(open, close - open + 1));
    if (!parsed) return std::nullopt;
    return std::move(parsed.value);
}

std::optional<double> measurement_value(const JsonValue& object, std::string_view key) {
    const JsonValue* v = object.find(key);
    if (!v) return std::nullopt;
    if (v->is_number()) return v->as_f64();
    if (!v->is_string()) return std::nullopt;
    const std::string_view t = quorin::trim_unicode_white_space(v->text());
    if (t.empty()) return std::nullopt;
    double d = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    // The whole trimmed text must be a finite number: "-23.0 LUFS" is refused, and so is "-inf",
    // which from_chars itself accepts.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

}  // namespace kalvor::recording
