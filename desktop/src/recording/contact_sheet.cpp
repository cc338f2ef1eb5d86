#include "recording/contact_sheet.hpp"

#include <cmath>
#include <cstdio>

#include "recording/captions.hpp"

namespace kalvor::recording {

std::array<std::uint64_t, kSheetFrames> contact_sheet_millis(double length) {
    std::array<std::uint64_t, kSheetFrames> out{};
    for (int k = 0; k < kSheetFrames; ++k) out[k] = round_count((k + 0.5) * length / kSheetFrames * 1000.0);
    return out;
}

std::string contact_label_time(std::uint64_t m) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%llu:%02llu.%llu", static_cast<unsigned long long>(m / 60000),
                  static_cast<unsigned long long>((m / 1000) % 60), static_cast<unsigned long long>((m / 100) % 10));
    return buf;
}

CellOrigin contact_cell(int k) { return {(k % 6) * 392 + 8, (k / 6) * 254 + 8}; }

std::string contact_labels_svg(const std::array<std::uint64_t, kSheetFrames>& millis) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2360\" height=\"1024\">";
    for (int k = 0; k < kSheetFrames; ++k) {
        const int c = k % 6, r = k / 6;
        svg += "<text x=\"" + std::to_string(c * 392 + 12) + "\" y=\"" + std::to_string(r * 254 + 246) +
               "\" font-family=\"Liberation Sans\" font-size=\"20\" fill=\"#d6d4dd\">" + contact_label_time(millis[k]) +
               "</text>";
    }
    svg += "</svg>";
    return svg;
}

Status make_contact_sheet(const std::string& ffmpeg, const std::filesystem::path& video,
                          const std::filesystem::path& work_folder, double length, const std::filesystem::path& sheet) {
    const auto millis = contact_sheet_millis(length);
    Picture picture;
    picture.width = kSheetWidth;
    picture.height = kSheetHeight;
    picture.rgba.resize(picture.byte_size());
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        picture.rgba[i] = 0x0b;
        picture.rgba[i + 1] = 0x0b;
        picture.rgba[i + 2] = 0x10;
        picture.rgba[i + 3] = 255;
    }
    for (int k = 0; k < kSheetFrames; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "sheet%02d.png", k);
        const std::filesystem::path frame_file = work_folder / name;
        const double seconds = static_cast<double>(millis[k]) / 1000.0;
        if (auto grabbed = grab_frame(ffmpeg, video, seconds, "scale=384:216", frame_file); !grabbed) return grabbed;
        auto frame = read_picture(frame_file);
        if (!frame) return Failure{frame.error().message};
        std::error_code ignored;
        std::filesystem::remove(frame_file, ignored);
        const CellOrigin at = contact_cell(k);
        draw_over(picture, *frame, at.x, at.y);
    }
    auto labels = rasterize_svg(contact_labels_svg(millis), kSheetWidth, kSheetHeight);
    if (!labels) return Failure{"the labels could not be drawn"};
    draw_over(picture, *labels, 0, 0);
    return save_picture(picture, sheet);
}

}  // namespace kalvor::recording
