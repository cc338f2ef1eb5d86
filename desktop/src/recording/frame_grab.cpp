/*
 * Takes one frame out of a video with ffmpeg, and reads, writes and blends PNG pictures held in
 * memory as RGBA bytes. grab_frame leaves its frame as a file, which read_picture can load;
 * draw_over then lays one picture over another, and save_picture writes the result. Pictures are
 * checked for completeness before their pixels are touched, because the blending indexes the
 * buffers directly.
 */
#include "recording/frame_grab.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/files.hpp"
#include "recording/ffmpeg.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

namespace {

// Larger pictures than this are refused before their pixels are allocated: a small hostile file
// can promise gigabytes. (The widest picture it lets through is 536,870,911 pixels.)
constexpr std::uint64_t kMaxPictureBytes = (std::uint64_t{1} << 31) - 1;

}  // namespace

std::string three_decimals(double seconds) {
    // NaN and infinity would print as words that ffmpeg cannot read as a time, so they become
    // "0.000".
    if (!std::isfinite(seconds)) seconds = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", seconds);
    return buf;
}

std::string cover_filter(std::uint32_t width, std::uint32_t height) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    // Scaling with "increase" makes both sides at least as large as asked, so the crop has enough
    // to cut from: a 1600x900 frame for 400x400 becomes about 711x400, then loses its sides.
    return "scale=" + w + ":" + h + ":force_original_aspect_ratio=increase,crop=" + w + ":" + h;
}

std::vector<std::string> grab_frame_arguments(const std::filesystem::path& video, double seconds,
                                              const std::string& scale, const std::filesystem::path& frame) {
    // "-ss" stands before "-i" so that ffmpeg seeks in the input instead of decoding and dropping
    // everything before that time.
    return quiet_ffmpeg_arguments({"-ss",
            three_decimals(seconds),
            "-i",
            ffmpeg_path_argument(video),
            "-frames:v",
            "1",
            "-vf",
            scale,
            ffmpeg_path_argument(frame)});
}

Status grab_frame(const std::string& ffmpeg, const std::filesystem::path& video, double seconds,
                  const std::string& scale, const std::filesystem::path& frame) {
    auto run = run_ffmpeg_program(ffmpeg, grab_frame_arguments(video, seconds, scale, frame));
    if (!run) return Failure{run.error().message};
    if (!run->success) return Failure{"ffmpeg failed: " + last_line(run->err)};
    return done();
}

Result<Picture> read_picture(const std::filesystem::path& path) {
    const std::string where = "could not read " + path_text(path) + ": ";
    auto bytes = read_png_file(path);
    if (!bytes) return Failure{where + bytes.error().message};
    DecodedPng png = decode_png(*bytes, kMaxPictureBytes);
    switch (png.problem) {
        case DecodedPng::Problem::None: return std::move(png.image);
        case DecodedPng::Problem::Unreadable: return Failure{where + png.message};
        case DecodedPng::Problem::Empty: return Failure{"empty picture"};
        // Too large a picture leaves the switch for the shared failure at the end.
        case DecodedPng::Problem::TooLarge: break;
    }
    return Failure{"picture"};
}

Status save_picture(const Picture& picture, const std::filesystem::path& path) {
    if (picture.rgba.empty() || !picture.complete()) return Failure{"picture size"};
    auto written = write_png(path, picture);
    if (!written) return Failure{"could not write " + path_text(path) + ": " + written.error().message};
    return done();
}

void draw_over(Picture& dst, const Picture& src, std::int64_t x, std::int64_t y) {
    if (!dst.complete() || !src.complete()) return;
    // The loops run over the overlap of both pictures in dst coordinates. With x = -10 they start
    // at column 0, which reads source column 10; without an overlap they do not run.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(x + src.width, dst.width);
    const std::int64_t y1 = std::min<std::int64_t>(y + src.height, dst.height);
    for (std::int64_t row = y0; row < y1; ++row) {
        for (std::int64_t col = x0; col < x1; ++col) {
            const std::uint8_t* s = &src.rgba[(static_cast<std::size_t>(row - y) * src.width + (col - x)) * 4];
            std::uint8_t* d = &dst.rgba[(static_cast<std::size_t>(row) * dst.width + col) * 4];
            const std::uint32_t sa = s[3];
            if (sa == 0) continue;
            if (sa == 255) {
                std::memcpy(d, s, 4);
                continue;
            }
            // In 255ths: out_a = sa + da (255 - sa) / 255, colours weighted by their coverage.
            const std::uint32_t da = d[3];
            const std::uint32_t dw = da * (255 - sa);  // in 255^2ths
            // At least 255 here, since sa is not 0, so the divisions below are defined.
            const std::uint32_t oa2 = sa * 255 + dw;   // out alpha in 255^2ths
            for (int c = 0; c < 3; ++c) {
                // Example: s 200 with sa 128 over d 100 with da 255 gives dw 32385, oa2 65025 and
                // num 9766500, which rounds to 150. The sum is at most 255 * 65025, so it fits in
                // 32 bits.
                const std::uint32_t num = s[c] * sa * 255 + d[c] * dw;
                d[c] = static_cast<std::uint8_t>((num + oa2 / 2) / oa2);
            }
            // Written after the colours; adding 127 rounds to the nearest step.
            d[3] = static_cast<std::uint8_t>((oa2 + 127) / 255);
        }
    }
}

}  // namespace kalvor::recording
