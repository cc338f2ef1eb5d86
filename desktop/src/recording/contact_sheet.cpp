/*
 * Builds one labelled overview picture from stills of a video. make_contact_sheet runs the chain:
 * times become frame numbers, one ffmpeg run writes those frames as temporary PNGs, and these are
 * read back, deleted and drawn into a grid with the labels on top. The index k ties together a
 * time, its frame number, its cell and its label. The grid steps of 392 and 254 pixels appear in
 * both the cell and the label code and must change together.
 */
#include "recording/contact_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "recording/captions.hpp"
#include "recording/ffmpeg.hpp"

namespace kalvor::recording {

// The half step picks the middle of each of the 24 slices: 120 s has slices of 5 s, giving 2500,
// 7500 and so on up to 117500.
std::array<std::uint64_t, kSheetFrames> contact_sheet_millis(double length) {
    std::array<std::uint64_t, kSheetFrames> out{};
    for (int k = 0; k < kSheetFrames; ++k) out[k] = round_count((k + 0.5) * length / kSheetFrames * 1000.0);
    return out;
}

// Tenths are cut, not rounded, and minutes run on past an hour: 83456 gives "1:23.4", 3600000
// gives "60:00.0".
std::string contact_label_time(std::uint64_t m) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%llu:%02llu.%llu", static_cast<unsigned long long>(m / 60000),
                  static_cast<unsigned long long>((m / 1000) % 60), static_cast<unsigned long long>((m / 100) % 10));
    return buf;
}

// A step is the cell plus 8 pixels across and 38 down, which leaves room for the label. Cell 7 is
// column 1, row 1, at (400, 262); six columns and four rows plus the margin of 8 give exactly 2360
// x 1024.
CellOrigin contact_cell(int k) { return {(k % 6) * 392 + 8, (k / 6) * 254 + 8}; }

std::string contact_labels_svg(const std::array<std::uint64_t, kSheetFrames>& millis) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2360\" height=\"1024\">";
    for (int k = 0; k < kSheetFrames; ++k) {
        const int c = k % 6, r = k / 6;
        // The baseline at 246 lies 22 pixels below the picture, which ends at 8 + 216 = 224. The
        // label holds only digits, a colon and a dot, so it needs no escaping.
        svg += "<text x=\"" + std::to_string(c * 392 + 12) + "\" y=\"" + std::to_string(r * 254 + 246) +
               "\" font-family=\"Liberation Sans\" font-size=\"20\" fill=\"#d6d4dd\">" + contact_label_time(millis[k]) +
               "</text>";
    }
    svg += "</svg>";
    return svg;
}

std::array<std::uint64_t, kSheetFrames> contact_sheet_frame_numbers(
    const std::array<std::uint64_t, kSheetFrames>& millis, double length, std::uint32_t fps) {
    const std::uint64_t rate = std::max<std::uint32_t>(fps, 1);
    // At least 1, so that the unsigned frames - 1 below cannot wrap around.
    const std::uint64_t frames = std::max<std::uint64_t>(round_count(length * static_cast<double>(rate)), 1);
    std::array<std::uint64_t, kSheetFrames> out{};
    // For 10 s at 30 fps the first time, 208 ms, gives frame 6. The limit matters for very short
    // videos: 0.05 s at 25 fps counts as one frame, and the last time, 49 ms, would give frame 1
    // but is held to 0.
    for (int k = 0; k < kSheetFrames; ++k) out[k] = std::min(millis[k] * rate / 1000, frames - 1);
    return out;
}

std::vector<std::string> contact_sheet_arguments(const std::filesystem::path& video,
                                                 const std::vector<std::uint64_t>& frames,
                                                 const std::filesystem::path& work_folder) {
    std::string select = "select=";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i > 0) select += '+';
        // The backslash keeps ffmpeg from reading the comma as the end of the filter, and the plus
        // acts as "or": frames 6 and 18 give select=eq(n\,6)+eq(n\,18).
        select += "eq(n\\," + std::to_string(frames[i]) + ")";
    }
    const std::string cell = std::to_string(kCellWidth) + ":" + std::to_string(kCellHeight);
    // passthrough keeps ffmpeg from filling the gaps between chosen frames with copies, so picture
    // j is frames[j], counted from 0. An 800 x 600 video is scaled to 288 x 216 and padded by 48
    // pixels on each side.
    return quiet_ffmpeg_arguments({"-i",
            ffmpeg_path_argument(video),
            "-vf",
            select + ",scale=" + cell + ":force_original_aspect_ratio=decrease,pad=" + cell +
                ":(ow-iw)/2:(oh-ih)/2:color=0x0b0b10",
            "-fps_mode",
            "passthrough",
            "-frames:v",
            std::to_string(frames.size()),
            "-start_number",
            "0",
            ffmpeg_path_argument(work_folder / "sheet%02d.png")});
}

Status make_contact_sheet(const std::string& ffmpeg, const std::filesystem::path& video,
                          const std::filesystem::path& work_folder, double length, std::uint32_t fps,
                          const std::filesystem::path& sheet) {
    const auto millis = contact_sheet_millis(length);
    const auto numbers = contact_sheet_frame_numbers(millis, length, fps);
    std::vector<std::uint64_t> frames(numbers.begin(), numbers.end());
    // In a short video several times fall on one frame, but select passes a frame only once, so
    // repeats would ask for more pictures than come out. std::unique drops only neighbouring
    // repeats, hence the need for ascending order.
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());  // ascending already

    Picture picture;
    picture.width = kSheetWidth;
    picture.height = kSheetHeight;
    picture.rgba.resize(picture.byte_size());
    // The same colour as the padding in the ffmpeg filter, so padded frames blend into the sheet.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        picture.rgba[i] = 0x0b;
        picture.rgba[i + 1] = 0x0b;
        picture.rgba[i + 2] = 0x10;
        picture.rgba[i + 3] = 255;
    }
    // Must match the sheet%02d.png pattern given to ffmpeg.
    auto frame_file = [&](std::size_t j) {
        char name[32];
        std::snprintf(name, sizeof name, "sheet%02zu.png", j);
        return work_folder / name;
    };
    auto remove_frame_files = [&] {
        // With an error_code, remove does not throw, so a file that was never written does not
        // stop the clean-up.
        std::error_code ignored;
        for (std::size_t j = 0; j < frames.size(); ++j) std::filesystem::remove(frame_file(j), ignored);
    };
    auto run = run_ffmpeg_program(ffmpeg, contact_sheet_arguments(video, frames, work_folder));
    if (!run) return Failure{run.error().message};
    if (!run->success) {
        remove_frame_files();
        return Failure{"ffmpeg failed: " + last_line(run->err)};
    }
    std::vector<Picture> cells;
    for (std::size_t j = 0; j < frames.size(); ++j) {
        auto cell = read_picture(frame_file(j));
        if (!cell) {
            remove_frame_files();
            return Failure{cell.error().message};
        }
        cells.push_back(std::move(*cell));
    }
    // The cells are in memory by now, so the files can go before the drawing, which may still
    // fail.
    remove_frame_files();
    for (int k = 0; k < kSheetFrames; ++k) {
        // Finds the one picture for a repeated frame: numbers 4, 4, 9 become frames 4, 9 and use
        // cells 0, 0, 1. The search always finds a match, since frames was made from numbers.
        const std::size_t j =
            static_cast<std::size_t>(std::lower_bound(frames.begin(), frames.end(), numbers[k]) - frames.begin());
        const CellOrigin at = contact_cell(k);
        draw_over(picture, cells[j], at.x, at.y);
    }
    auto labels = rasterize_svg(contact_labels_svg(millis), kSheetWidth, kSheetHeight);
    if (!labels) return Failure{"the labels could not be drawn"};
    draw_over(picture, *labels, 0, 0);
    return save_picture(picture, sheet);
}

}  // namespace kalvor::recording
