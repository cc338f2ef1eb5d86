/*
 * Makes a lesson's thumbnail by laying a drawn SVG over one frame of the video. make_thumbnail
 * grabs the frame into the work folder and reads it back, then has thumbnail_svg build the
 * overlay, which is rasterized at the same size and drawn on top. thumbnail_layout picks the
 * title's size and line breaks first, because the height of that block decides where the kicker
 * and the bar stand.
 */
#include "recording/lesson_thumbnail.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>

#include "recording/captions.hpp"

namespace kalvor::recording {

namespace {

constexpr std::string_view kFamily = "Liberation Sans";
// Text starts at x 64, so a line that fits ends by x 764, before the gradient has faded far.
constexpr float kTitleWidth = 700;

std::string whole(float v) { return std::to_string(static_cast<long long>(round_half_away(v))); }

std::string short_number(float v) { return short_float(v); }

}  // namespace

std::string unicode_upper(std::string_view text) {
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The root locale keeps the result independent of the machine's language; under Turkish rules
    // "i" would become a dotted capital.
    u.toUpper(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

ThumbnailLayout thumbnail_layout(std::string_view title) {
    ThumbnailLayout l;
    float size = 84;
    auto too_large = [&](const std::vector<std::string>& lines) {
        if (lines.size() > 3) return true;
        for (const auto& line : lines)
            if (measure_text(line, size, true) > kTitleWidth) return true;
        return false;
    };
    std::vector<std::string> lines = wrap_text(title, kTitleWidth, size, true);
    // Line breaks depend on the size, so the title is wrapped again after each step down. At 44
    // the loop ends and the lines are taken as they are, even if there are more than three.
    while (too_large(lines) && size > 44) {
        size -= 4;
        lines = wrap_text(title, kTitleWidth, size, true);
    }
    l.font_size = size;
    l.lines = std::move(lines);
    const float s = size;
    const float h = 1.1f * s;
    const float B = static_cast<float>(l.lines.size()) * h;
    // The block is centred, then moved down by a fifth of the size. One line at 84 has h and B of
    // 92.4, so T is 313.8 + 16.8 = 330.6, the kicker's baseline 296.6, the title's 406.2 and the
    // bar's top 449.
    const float T = (720.0f - B) * 0.5f + 0.2f * s;
    l.kicker_y = T - 34.0f;
    for (std::size_t i = 0; i < l.lines.size(); ++i) l.line_y.push_back(T + 0.9f * s + static_cast<float>(i) * h);
    l.bar_y = T + B + 26.0f;
    return l;
}

std::string thumbnail_svg(std::string_view title, std::string_view kicker) {
    const ThumbnailLayout l = thumbnail_layout(title);
    const std::string family(kFamily);
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1280\" height=\"720\">"
        "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\">"
        "<stop offset=\"0\" stop-color=\"#0b0b10\" stop-opacity=\"0.96\"/>"
        "<stop offset=\"0.55\" stop-color=\"#0b0b10\" stop-opacity=\"0.88\"/>"
        "<stop offset=\"0.8\" stop-color=\"#0b0b10\" stop-opacity=\"0.25\"/>"
        "<stop offset=\"1\" stop-color=\"#0b0b10\" stop-opacity=\"0\"/>"
        "</linearGradient></defs>"
        "<rect width=\"1280\" height=\"720\" fill=\"url(#g)\"/>";
    svg += "<text x=\"64\" y=\"" + whole(l.kicker_y) + "\" font-family=\"" + family +
           "\" font-size=\"32\" font-weight=\"700\" fill=\"#f0347a\" letter-spacing=\"1\">" +
           escape_svg_text(unicode_upper(kicker)) + "</text>";
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        svg += "<text x=\"64\" y=\"" + whole(l.line_y[i]) + "\" font-family=\"" + family + "\" font-size=\"" +
               short_number(l.font_size) + "\" font-weight=\"700\" fill=\"#ffffff\">" + escape_svg_text(l.lines[i]) +
               "</text>";
    }
    svg += "<rect x=\"64\" y=\"" + whole(l.bar_y) + "\" width=\"120\" height=\"8\" rx=\"4\" fill=\"#f0347a\"/>";
    svg += "<text x=\"64\" y=\"664\" font-family=\"" + family +
           "\" font-size=\"34\" font-weight=\"700\" fill=\"#eeedf3\">KALVOR</text>";
    svg += "</svg>";
    return svg;
}

Status make_thumbnail(const std::string& ffmpeg, const std::filesystem::path& video, std::string_view title,
                      double seconds, std::string_view kicker, const std::filesystem::path& work_folder,
                      const std::filesystem::path& thumbnail) {
    const std::filesystem::path frame_file = work_folder / "thumb-frame.png";
    if (auto grabbed = grab_frame(ffmpeg, video, seconds, cover_filter(kThumbnailWidth, kThumbnailHeight), frame_file);
        !grabbed)
        return grabbed;
    auto frame = read_picture(frame_file);
    if (!frame) return Failure{frame.error().message};
    // The frame is in memory by now, so a leftover file that cannot be deleted does not cost the
    // thumbnail.
    std::error_code ignored;
    std::filesystem::remove(frame_file, ignored);
    auto overlay = rasterize_svg(thumbnail_svg(title, kicker), kThumbnailWidth, kThumbnailHeight);
    if (!overlay) return Failure{"the thumbnail could not be drawn"};
    draw_over(*frame, *overlay, 0, 0);
    return save_picture(*frame, thumbnail);
}

}  // namespace kalvor::recording
