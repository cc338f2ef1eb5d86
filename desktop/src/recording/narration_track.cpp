#include "recording/narration_track.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/files.hpp"
#include "automation/text.hpp"
#include "recording/ffmpeg.hpp"
#include "recording/side_files.hpp"
#include "recording/text_util.hpp"
#include "recording/video_check.hpp"

namespace kalvor::recording {

using quorin::JsonValue;

namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

std::string two_decimals(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string loudnorm_measure(float target) {
    return "loudnorm=I=" + short_float(target) + ":TP=" + short_float(-1.5f) + ":LRA=" + short_float(11.0f) +
           ":print_format=json";
}

}  // namespace

NarrationTrack narration_track_samples(const Recording& rec) {
    NarrationTrack track;
    if (rec.clips.empty()) return track;
    const double R = rec.clips.front().rate;
    track.rate = rec.clips.front().rate;
    const double fps = rec.fps ? rec.fps : 1;
    const double total = std::ceil(static_cast<double>(rec.frames_written) / fps * R);
    const std::size_t n_track = total > 0 ? static_cast<std::size_t>(total) : 0;
    std::vector<std::int32_t> sums(n_track, 0);
    for (const NarrationClip& clip : rec.clips) {
        const std::size_t n = clip.samples.size();
        if (n == 0) continue;
        const double r = clip.rate;
        const std::uint64_t start = round_count(static_cast<double>(clip.first) / fps * R);
        const double ratio = r / R;
        const double len = std::floor(static_cast<double>(n) / ratio);
        if (!(len >= 1) || start >= n_track) continue;
        const std::size_t length = static_cast<std::size_t>(std::min(len, static_cast<double>(n_track - start)));
        for (std::size_t j = 0; j < length; ++j) {
            std::int64_t value;
            if (clip.rate == track.rate) {
                value = clip.samples[j];
            } else {
                const double p = static_cast<double>(j) * ratio;
                const double k = std::floor(p);
                const std::size_t ki = static_cast<std::size_t>(k);
                const std::size_t i0 = std::min(n - 1, ki), i1 = std::min(n - 1, ki + 1);
                const double v =
                    (static_cast<double>(clip.samples[i1]) - clip.samples[i0]) * (p - k) + clip.samples[i0];
                const double rounded = round_half_away(v);
                value = std::isnan(rounded)
                            ? 0
                            : static_cast<std::int64_t>(
                                  std::clamp(rounded, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                             static_cast<double>(std::numeric_limits<std::int32_t>::max())));
            }
            // Saturating, so that no pile of overlapping clips can wrap a sum around.
            sums[start + j] = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                std::int64_t{sums[start + j]} + value, std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()));
        }
    }
    track.samples.reserve(n_track);
    for (std::int32_t s : sums)
        track.samples.push_back(static_cast<std::int16_t>(std::clamp<std::int32_t>(s, -32768, 32767)));
    return track;
}

std::string track_wav_bytes(const NarrationTrack& track) {
    const std::uint32_t bytes = static_cast<std::uint32_t>(track.samples.size() * 2);
    std::string out;
    out.reserve(44 + bytes);
    out += "RIFF";
    put32(out, 36 + bytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, track.rate);
    put32(out, track.rate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, bytes);
    for (std::int16_t s : track.samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

Result<std::optional<std::filesystem::path>> write_narration_track(const Recording& rec,
                                                                   const std::filesystem::path& video) {
    if (rec.clips.empty()) return std::optional<std::filesystem::path>{};
    const std::filesystem::path path = side_file_path(video, "narration.wav");
    if (auto st = app::replace_file(path, track_wav_bytes(narration_track_samples(rec))); !st)
        return Failure{"could not write " + path_text(path) + ": " + st.error().message};
    return std::optional<std::filesystem::path>{path};
}

std::filesystem::path mux_path(const std::filesystem::path& video) {
    std::filesystem::path p = video;
    return p.replace_extension("mux.mp4");
}

std::vector<std::string> mux_arguments(const std::filesystem::path& video, const std::filesystem::path& track,
                                       const std::string& audio_filter) {
    return quiet_ffmpeg_arguments({"-i", ffmpeg_path_argument(video), "-i", ffmpeg_path_argument(track), "-map",
                                   "0:v", "-map", "1:a", "-c:v", "copy", "-af", audio_filter, "-c:a", "aac", "-b:a",
                                   "160k", "-ar", "48000", "-ac", "2", "-shortest", "-map_metadata", "-1", "-fflags",
                                   "+bitexact", "-flags:a", "+bitexact", "-movflags", "+faststart",
                                   ffmpeg_path_argument(mux_path(video))});
}

namespace {

// Muxes the track into the video through the audio filter and puts the result in the video's place.
Status mux_into_video(const std::string& ffmpeg, const std::filesystem::path& video,
                      const std::filesystem::path& track, const std::string& filter) {
    const std::filesystem::path mux = mux_path(video);
    // A link planted at the mux file's name would have ffmpeg write through it.
    ::unlink(mux.c_str());
    // A failed mux leaves no half-written file beside the video.
    auto fail = [&](std::string message) -> Status {
        ::unlink(mux.c_str());
        return Failure{std::move(message)};
    };
    auto run = run_ffmpeg(ffmpeg, mux_arguments(video, track, filter));
    if (!run) return fail(run.error().message);
    // A mux cut short (a full disk) must not take the place of the whole silent video.
    if (auto why = unfinished_video(mux, *run)) return fail("ffmpeg could not write " + path_text(mux) + ": " + *why);
    if (::rename(mux.c_str(), video.c_str()) != 0)
        return fail("could not replace " + path_text(video) + ": " + app::system_error_text(errno));
    return done();
}

// The integrated loudness of a file's audio, through `filter` when one is given.
Result<double> measured_loudness(const std::string& ffmpeg, const std::filesystem::path& file,
                                 const std::string& filter, float target, bool video) {
    std::vector<std::string> args{"-hide_banner", "-nostats", "-i", ffmpeg_path_argument(file)};
    if (video) args.push_back("-vn");
    args.insert(args.end(), {"-af", (filter.empty() ? "" : filter + ",") + loudnorm_measure(target), "-f", "null", "-"});
    auto err = run_ffmpeg(ffmpeg, args);
    if (!err) return Failure{err.error().message};
    auto block = find_loudness_block(*err);
    if (!block) return Failure{"loudnorm gave no measurement"};
    auto loudness = measurement_value(*block, "input_i");
    if (!loudness) return Failure{"loudnorm gave no measurement"};
    return *loudness;
}

// The gain and the limiter of the mend: peaks held at the true-peak ceiling, so that a gain that
// reaches the target does not clip.
std::string limited_filter(double gain_db) {
    // 0.8414 of full scale is -1.5 dB.
    return "volume=" + two_decimals(gain_db) + "dB,alimiter=limit=0.8414:level=false:latency=true";
}

// The gain in dB with which the limited track measures the target, found by measuring: the limiter
// takes off more the louder the gain, so the loudness grows more slowly than the gain. The best
// gain found is given; whether it reaches the target is judged on the finished video.
Result<double> limited_gain(const std::string& ffmpeg, const std::filesystem::path& track, float target,
                            double track_loudness) {
    constexpr int kRuns = 8;
    constexpr double kAim = 0.25, kMaxGain = 60;
    struct Point {
        double gain, loudness;
    };
    std::optional<Point> below, above, best;
    double gain = std::min<double>(target - track_loudness, kMaxGain);
    for (int run = 0; run < kRuns; ++run) {
        auto loudness = measured_loudness(ffmpeg, track, limited_filter(gain), target, false);
        if (!loudness) return Failure{loudness.error().message};
        const Point p{gain, *loudness};
        if (!best || std::abs(p.loudness - target) < std::abs(best->loudness - target)) best = p;
        if (std::abs(p.loudness - target) <= kAim) break;
        (p.loudness < target ? below : above) = p;
        if (below && above) {
            // Between the two, never at either end, so that the interval shrinks.
            const double span = above->gain - below->gain;
            const double at = below->gain + (target - below->loudness) / (above->loudness - below->loudness) * span;
            gain = std::clamp(at, below->gain + 0.1 * span, above->gain - 0.1 * span);
        } else if (p.loudness < target) {
            if (gain >= kMaxGain) break;
            gain = std::min(kMaxGain, gain + 2 * (target - p.loudness));
        } else {
            gain -= p.loudness - target;
        }
    }
    return best->gain;
}

// Whether loudnorm's linear pass takes these measurements (input_i, input_tp, input_lra,
// input_thresh, target_offset) as they are written into its options: it refuses the whole run
// for a value outside its ranges, and a track louder than 0 LUFS is one.
bool fits_linear_pass(const double (&measured)[5]) {
    constexpr double kLow[5] = {-99, -99, 0, -99, -99}, kHigh[5] = {0, 99, 99, 0, 99};
    for (int i = 0; i < 5; ++i) {
        const double written = std::strtod(two_decimals(measured[i]).c_str(), nullptr);
        if (!(written >= kLow[i] && written <= kHigh[i])) return false;
    }
    return true;
}

}  // namespace

Result<std::optional<double>> mix_narration(const std::string& ffmpeg, const std::filesystem::path& video,
                                            const std::filesystem::path& track, std::optional<float> target) {
    std::string filter = "aresample=48000";
    double measured[5];
    bool linear = false;
    if (target) {
        auto err = run_ffmpeg(ffmpeg, {"-hide_banner", "-nostats", "-i", ffmpeg_path_argument(track), "-af",
                                       loudnorm_measure(*target), "-f", "null", "-"});
        if (!err) return Failure{err.error().message};
        auto block = find_loudness_block(*err);
        if (!block) return Failure{"loudnorm gave no measurement"};
        const char* keys[5] = {"input_i", "input_tp", "input_lra", "input_thresh", "target_offset"};
        for (int i = 0; i < 5; ++i) {
            auto v = measurement_value(*block, keys[i]);
            if (!v) return Failure{std::string("loudnorm gave no ") + keys[i]};
            measured[i] = *v;
        }
        linear = fits_linear_pass(measured);
        if (linear)
            filter = "loudnorm=I=" + short_float(*target) + ":TP=" + short_float(-1.5f) + ":LRA=" + short_float(11.0f) +
                     ":measured_I=" + two_decimals(measured[0]) + ":measured_TP=" + two_decimals(measured[1]) +
                     ":measured_LRA=" + two_decimals(measured[2]) + ":measured_thresh=" + two_decimals(measured[3]) +
                     ":offset=" + two_decimals(measured[4]) + ":linear=true,aresample=48000";
    }
    if (!target || linear) {
        if (auto st = mux_into_video(ffmpeg, video, track, filter); !st) return Failure{st.error().message};
        if (!target) return std::optional<double>{};
        auto loudness = measured_loudness(ffmpeg, video, "", -16.0f, true);
        if (!loudness) return Failure{loudness.error().message};
        if (std::abs(*loudness - *target) <= kLoudnessTolerance) return std::optional<double>{*loudness};
    }

    // loudnorm misses when it cannot apply one gain to the whole track (the peaks would pass the
    // ceiling) and falls back to its dynamic mode: that mode needs 3 s of input and gains slowly
    // on speech with long pauses, so a short narration came out 50 dB too quiet. The track is then
    // brought to the target by one measured gain and a limiter, and the video measured again.
    // A track louder than 0 LUFS (or otherwise outside what the linear pass takes) goes this way at once.
    auto gain = limited_gain(ffmpeg, track, *target, measured[0]);
    if (!gain) return Failure{gain.error().message};
    if (auto st = mux_into_video(ffmpeg, video, track, limited_filter(*gain) + ",aresample=48000"); !st)
        return Failure{st.error().message};
    auto loudness = measured_loudness(ffmpeg, video, "", -16.0f, true);
    if (!loudness) return Failure{loudness.error().message};
    if (std::abs(*loudness - *target) <= kLoudnessTolerance) return std::optional<double>{*loudness};
    return Failure{"the narration measures " + one_decimal(*loudness) + " LUFS in the video, not the target " +
                   short_float(*target) + " LUFS (within " + short_float(static_cast<float>(kLoudnessTolerance)) +
                   " LU)"};
}

}  // namespace kalvor::recording
