// Frame grabs, PNG files, the thumbnail and the contact sheet, with a stand-in ffmpeg that logs its
// arguments and copies a prepared frame where the real one would write it. Numbers from
// gen/course_numbers.py.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "course_test_util.hpp"
#include "recording/contact_sheet.hpp"
#include "recording/frame_grab.hpp"
#include "recording/lesson_thumbnail.hpp"

namespace kalvor::recording {
namespace {

namespace fs = std::filesystem;

using testing::calls;
using testing::lines_of;
using testing::picture_ffmpeg;
using testing::read_text;
using testing::solid;
using testing::TempDir;
using testing::write_text;

// Points at the four bytes of pixel (x, y), with no bounds check. The cast makes the index
// arithmetic size_t instead of 32 bits. The pointer is good only while the picture lives and its
// pixels are not resized.
const std::uint8_t* px(const Picture& p, std::uint32_t x, std::uint32_t y) {
    return &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
}

TEST(FrameGrab, ArgumentsTimesWithThreeDecimals) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Times are rounded to the millisecond and written with all three decimals, so 0.0416 becomes
    // 0.042 and 12 becomes 12.000.
    for (const Case& c : {Case{12, "12.000"}, Case{0.0416, "0.042"}, Case{4.8, "4.800"}, Case{0, "0.000"}}) {
        // -ss stands before -i, which makes ffmpeg seek in the input instead of decoding and
        // dropping everything up to that time.
        EXPECT_EQ(grab_frame_arguments("/v/a.mp4", c.seconds, "scale=1280:720", "/v/f.png"),
                  (std::vector<std::string>{"-y", "-hide_banner", "-loglevel", "error", "-ss", c.text, "-i", "/v/a.mp4",
                                            "-frames:v", "1", "-vf", "scale=1280:720", "/v/f.png"}))
            << c.seconds;
    }
    // A relative name that starts with "-" is never read as an option.
    EXPECT_EQ(grab_frame_arguments("-v.mp4", 1, "s", "-f.png")[7], "./-v.mp4");
    // Index 7 is the input after -i and index 12 the output at the end; both get the ./ in front.
    EXPECT_EQ(grab_frame_arguments("-v.mp4", 1, "s", "-f.png")[12], "./-f.png");
}

TEST(FrameGrab, FfmpegFailures) {
    TempDir dir;
    const fs::path ok = picture_ffmpeg(dir, 1);
    EXPECT_EQ(grab_frame(ok.string(), "v.mp4", 1, "scale=384:216", dir / "f.png").error().message,
              "ffmpeg failed: frame 1 failed");
    // A program that fails without printing still gives an error, with nothing after the prefix.
    // One that cannot be started has its own message with the system's reason.
    write_text(dir / "quiet", "#!/bin/sh\nexit 1\n");
    ::chmod((dir / "quiet").c_str(), 0755);
    EXPECT_EQ(grab_frame((dir / "quiet").string(), "v.mp4", 1, "s", dir / "f.png").error().message, "ffmpeg failed: ");
    EXPECT_EQ(grab_frame((dir / "missing").string(), "v.mp4", 1, "s", dir / "f.png").error().message,
              "could not start ffmpeg: No such file or directory");
}

TEST(PictureFiles, ReadSaveAndTheirMessages) {
    TempDir dir;
    EXPECT_EQ(read_picture(dir / "none.png").error().message,
              "could not read " + (dir / "none.png").string() + ": No such file or directory");
    write_text(dir / "text.png", "not a picture");
    EXPECT_EQ(
        read_picture(dir / "text.png").error().message.rfind("could not read " + (dir / "text.png").string() + ": ", 0),
        0u);
    Picture short_of_pixels = solid(4, 4, 1, 2, 3);
    // A 4 by 4 picture needs 64 bytes. The mismatch has to be caught before encoding, for an
    // encoder that goes by width and height would read past the end of a shorter buffer.
    short_of_pixels.rgba.resize(10);
    EXPECT_EQ(save_picture(short_of_pixels, dir / "s.png").error().message, "picture size");
    EXPECT_EQ(save_picture(Picture{}, dir / "s.png").error().message, "picture size");
    EXPECT_EQ(save_picture(solid(2, 2, 1, 2, 3), dir / "no" / "s.png").error().message,
              "could not write " + (dir / "no" / "s.png").string() + ": No such file or directory");
    // An alpha of 100 checks that the colours come back as they were, not multiplied by the alpha
    // on the way.
    ASSERT_TRUE(save_picture(solid(3, 2, 9, 8, 7, 100), dir / "s.png"));
    const auto back = read_picture(dir / "s.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3u);
    EXPECT_EQ(back->height, 2u);
    EXPECT_EQ(back->rgba, solid(3, 2, 9, 8, 7, 100).rgba);
}

TEST(PictureFiles, DrawOverBlendsAndClips) {
    Picture dst = solid(4, 3, 0, 0, 255);
    Picture src = solid(2, 2, 255, 0, 0, 128);
    // The source covers columns 3 and 4 and rows -1 and 0, so its lower left pixel is the one that
    // fits. Alpha 128 of 255 gives red 128 and leaves blue at 255 * 127 / 255 = 127, and the
    // result stays opaque.
    draw_over(dst, src, 3, -1);  // one pixel of it lands, at (3, 0)
    EXPECT_EQ(std::vector<int>(px(dst, 3, 0), px(dst, 3, 0) + 4), (std::vector<int>{128, 0, 127, 255}));
    EXPECT_EQ(std::vector<int>(px(dst, 3, 1), px(dst, 3, 1) + 4), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(std::vector<int>(px(dst, 2, 0), px(dst, 2, 0) + 4), (std::vector<int>{0, 0, 255, 255}));
    Picture clear = solid(2, 2, 9, 9, 9, 0);
    draw_over(dst, clear, 0, 0);
    EXPECT_EQ(px(dst, 0, 0)[2], 255);
}

TEST(ContactSheet, TimesAndLabels) {
    struct Case {
        double length;
        std::uint64_t first, second, last;
        const char* first_label;
        const char* last_label;
    };
    // The length is cut into 24 equal parts and each time is the middle of its part: for 2 s the
    // first is 2000 / 48 = 41.7, rounded to 42, and the last is 47 * 2000 / 48 = 1958.3, rounded
    // to 1958. A negative length is treated like 0.
    for (const Case& c : {Case{24, 500, 1500, 23500, "0:00.5", "0:23.5"}, Case{2, 42, 125, 1958, "0:00.0", "0:01.9"},
                          Case{0, 0, 0, 0, "0:00.0", "0:00.0"}, Case{-3, 0, 0, 0, "0:00.0", "0:00.0"}}) {
        const auto ms = contact_sheet_millis(c.length);
        EXPECT_EQ(ms[0], c.first) << c.length;
        EXPECT_EQ(ms[1], c.second) << c.length;
        EXPECT_EQ(ms[23], c.last) << c.length;
        EXPECT_EQ(contact_label_time(ms[0]), c.first_label);
        EXPECT_EQ(contact_label_time(ms[23]), c.last_label);
    }
    // Tenths are cut, not rounded: 83456 ms is 1 minute and 23.456 s and shows as 23.4, so a label
    // does not run ahead of its time.
    EXPECT_EQ(contact_label_time(83456), "1:23.4");
    EXPECT_EQ(contact_label_time(5070), "0:05.0");
    EXPECT_EQ(contact_label_time(600000), "10:00.0");

    const std::string svg = contact_labels_svg(contact_sheet_millis(24));
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2360\" height=\"1024\">", 0), 0u);
    EXPECT_NE(svg.find("<text x=\"12\" y=\"246\" font-family=\"Liberation Sans\" font-size=\"20\" "
                       "fill=\"#d6d4dd\">0:00.5</text>"),
              std::string::npos);
    // Cells stand six to a row, 392 apart across and 254 down, starting at (8, 8). Cell 7 is
    // therefore in column 1 and row 1, at (400, 262), and its label starts 4 to the right with its
    // baseline 238 below, at (404, 500).
    EXPECT_NE(svg.find("<text x=\"404\" y=\"500\" font-family=\"Liberation Sans\" font-size=\"20\" "
                       "fill=\"#d6d4dd\">0:07.5</text>"),
              std::string::npos);
    EXPECT_NE(svg.find("<text x=\"1972\" y=\"1008\" font-family=\"Liberation Sans\" font-size=\"20\" "
                       "fill=\"#d6d4dd\">0:23.5</text></svg>"),
              std::string::npos);
    EXPECT_EQ(contact_cell(7).x, 400);
    EXPECT_EQ(contact_cell(7).y, 262);
    EXPECT_EQ(contact_cell(23).x, 1968);
    EXPECT_EQ(contact_cell(23).y, 770);
}

// The frame on screen at each time, never past the last one: at 5 frames a second a 3 s video has
// frames 0 to 14, and its last time (2.938 s) shows frame 14 (the time itself lies after the last
// frame's start at 2.8 s, which asked ffmpeg for a frame that does not exist).
TEST(ContactSheet, FrameNumbersFallInsideTheVideo) {
    struct Case {
        double length;
        std::uint32_t fps;
        std::uint64_t first, second, last;
    };
    // A time becomes a frame number by multiplying it by the rate and dropping the fraction: 1958
    // ms at 30 is 58.74, so frame 58. Rounding to the nearest would turn 2.938 s * 5 = 14.69 into
    // 15, one past the end of the 3 s video.
    for (const Case& c : {Case{24, 30, 15, 45, 705}, Case{3, 5, 0, 0, 14}, Case{5, 7, 0, 2, 34}, Case{2, 30, 1, 3, 58},
                          Case{0, 30, 0, 0, 0}, Case{0.1, 30, 0, 0, 2}}) {
        const auto n = contact_sheet_frame_numbers(contact_sheet_millis(c.length), c.length, c.fps);
        EXPECT_EQ(n[0], c.first) << c.length << " s at " << c.fps;
        EXPECT_EQ(n[1], c.second) << c.length << " s at " << c.fps;
        EXPECT_EQ(n[23], c.last) << c.length << " s at " << c.fps;
        const std::uint64_t frames = static_cast<std::uint64_t>(std::llround(c.length * c.fps));
        // A video of length 0 has no frames, yet its times still map to frame 0, so the bound is
        // at least 1.
        for (std::uint64_t f : n) EXPECT_LT(f, std::max<std::uint64_t>(frames, 1)) << c.length << " s at " << c.fps;
    }
}

TEST(ContactSheet, MadeFromOneRunOfFfmpeg) {
    TempDir dir;
    const fs::path ffmpeg = picture_ffmpeg(dir);
    fs::create_directories(dir / "work");
    ASSERT_TRUE(make_contact_sheet(ffmpeg.string(), dir / "v.mp4", dir / "work", 24, 30, dir / "sheet.png"));
    const auto c = calls(dir);
    ASSERT_EQ(c.size(), 1u);
    std::string select = "select=";
    // The middle of each second at 30 frames a second is frame 15, 45, 75 and so on. The comma is
    // escaped because a bare one would end the filter in an ffmpeg filter chain, and the plus
    // signs join the conditions like an or.
    for (int k = 0; k < 24; ++k) select += (k ? "+" : "") + std::string("eq(n\\,") + std::to_string(15 + 30 * k) + ")";
    // passthrough keeps ffmpeg from repeating frames to fill the gaps between the picked ones, so
    // the numbered files follow the picks one to one.
    EXPECT_EQ(c[0], (std::vector<std::string>{
                        "-y", "-hide_banner", "-loglevel", "error", "-i", (dir / "v.mp4").string(), "-vf",
                        select + ",scale=384:216:force_original_aspect_ratio=decrease,pad=384:216:(ow-iw)/2:(oh-ih)/2:"
                                 "color=0x0b0b10",
                        "-fps_mode", "passthrough", "-frames:v", "24", "-start_number", "0",
                        (dir / "work" / "sheet%02d.png").string()}));
    EXPECT_TRUE(fs::is_empty(dir / "work"));  // frame files are gone

    const auto sheet = read_picture(dir / "sheet.png");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->width, 2360u);
    EXPECT_EQ(sheet->height, 1024u);
    EXPECT_EQ(std::vector<int>(px(*sheet, 0, 0), px(*sheet, 0, 0) + 4), (std::vector<int>{0x0b, 0x0b, 0x10, 255}));
    // The frame of cell 7 from (400, 262) to (783, 477); the gap after it is the background.
    EXPECT_EQ(std::vector<int>(px(*sheet, 400, 262), px(*sheet, 400, 262) + 3), (std::vector<int>{200, 60, 30}));
    // A frame is 384 by 216, so its last pixel is at 400 + 383 and 262 + 215.
    EXPECT_EQ(std::vector<int>(px(*sheet, 783, 477), px(*sheet, 783, 477) + 3), (std::vector<int>{200, 60, 30}));
    EXPECT_EQ(std::vector<int>(px(*sheet, 784, 477), px(*sheet, 784, 477) + 3), (std::vector<int>{0x0b, 0x0b, 0x10}));
    // The label under cell 0 (baseline 246 from x 12) is drawn in light text.
    int light = 0;
    // The frame above ends at row 223, so its red of 200 is not counted here. The background's red
    // is 11, far below the limit of 150.
    for (std::uint32_t y = 228; y < 248; ++y)
        for (std::uint32_t x = 12; x < 80; ++x) light += px(*sheet, x, y)[0] > 150;
    EXPECT_GT(light, 20);
}

// A short video shows one frame at several times: each is asked for once and drawn in every cell
// that shows it.
TEST(ContactSheet, AFrameShownAtSeveralTimesIsTakenOnce) {
    TempDir dir;
    const fs::path ffmpeg = picture_ffmpeg(dir);
    // 0.4 s at 5 frames a second are two frames. The last of the 24 times is 392 ms, and 392 ms *
    // 5 = 1.96 still falls on frame 1, so two files have to fill all the cells.
    ASSERT_TRUE(make_contact_sheet(ffmpeg.string(), dir / "v.mp4", dir.path, 0.4, 5, dir / "sheet.png"));
    const auto c = calls(dir);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0][7].rfind("select=eq(n\\,0)+eq(n\\,1),scale=", 0), 0u) << c[0][7];
    EXPECT_EQ(c[0][11], "2");
    const auto sheet = read_picture(dir / "sheet.png");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(std::vector<int>(px(*sheet, 1968, 770), px(*sheet, 1968, 770) + 3), (std::vector<int>{200, 60, 30}));
}

TEST(ContactSheet, AFailureEndsIt) {
    {
        TempDir dir;
        // ffmpeg itself fails: its message is passed on, it is not run a second time and no sheet
        // is left behind.
        const fs::path ffmpeg = picture_ffmpeg(dir, 1);
        EXPECT_EQ(
            make_contact_sheet(ffmpeg.string(), dir / "v.mp4", dir.path, 24, 30, dir / "sheet.png").error().message,
            "ffmpeg failed: frame 1 failed");
        EXPECT_EQ(calls(dir).size(), 1u);
        EXPECT_FALSE(fs::exists(dir / "sheet.png"));
    }
    {
        TempDir dir;
        // ffmpeg reports success but the first frame file is not there. The sheet is given up
        // instead of saved with an empty cell.
        const fs::path ffmpeg = picture_ffmpeg(dir, 0, 1);
        EXPECT_EQ(
            make_contact_sheet(ffmpeg.string(), dir / "v.mp4", dir.path, 24, 30, dir / "sheet.png").error().message,
            "could not read " + (dir / "sheet00.png").string() + ": No such file or directory");
        EXPECT_FALSE(fs::exists(dir / "sheet.png"));
    }
}

TEST(Thumbnail, LayoutOfTheTitle) {
    const ThumbnailLayout one = thumbnail_layout("Beta priors");
    EXPECT_EQ(one.font_size, 84);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_EQ(round_half_away(one.kicker_y), 297);
    EXPECT_EQ(round_half_away(one.line_y[0]), 406);
    EXPECT_EQ(round_half_away(one.bar_y), 449);

    std::string words;
    for (int i = 0; i < 40; ++i) words += "Bayes ";
    const ThumbnailLayout many = thumbnail_layout(words);
    const ThumbnailLayout two = thumbnail_layout("Odds, evidence and the posterior");
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.font_size, 84);
    // A second line moves the kicker up by 47 and the bar down by 46, so the block grows about
    // equally both ways. The bar is 43 below the last baseline in both layouts.
    EXPECT_EQ(round_half_away(two.kicker_y), 250);
    EXPECT_EQ(round_half_away(two.line_y[1]), 452);
    EXPECT_EQ(round_half_away(two.bar_y), 495);
    // A long title gets a smaller font, and at 44 it can still take more than three lines.
    EXPECT_EQ(many.font_size, 44);
    EXPECT_GT(many.lines.size(), 3u);

    // The kicker is drawn in capitals, while the title keeps its case and has its markup
    // characters escaped.
    const std::string svg = thumbnail_svg("P < & > Q", "lesson 2 of 5");
    EXPECT_NE(svg.find(">LESSON 2 OF 5</text>"), std::string::npos);
    EXPECT_NE(svg.find("<text x=\"64\" y=\"297\" font-family=\"Liberation Sans\" font-size=\"32\" font-weight=\"700\" "
                       "fill=\"#f0347a\" letter-spacing=\"1\">LESSON 2 OF 5</text>"),
              std::string::npos);
    EXPECT_NE(svg.find("font-size=\"84\" font-weight=\"700\" fill=\"#ffffff\">P &lt; &amp; &gt; Q</text>"),
              std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"64\" y=\"449\" width=\"120\" height=\"8\" rx=\"4\" fill=\"#f0347a\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("<text x=\"64\" y=\"664\" font-family=\"Liberation Sans\" font-size=\"34\" font-weight=\"700\" "
                       "fill=\"#eeedf3\">KALVOR</text></svg>"),
              std::string::npos);
    // One letter can become two, so capitals cannot be made character by character in place.
    EXPECT_EQ(unicode_upper("straße über"), "STRASSE ÜBER");
}

TEST(Thumbnail, FrameDarkenedOnTheLeft) {
    TempDir dir;
    const fs::path ffmpeg = picture_ffmpeg(dir);
    ASSERT_TRUE(
        make_thumbnail(ffmpeg.string(), dir / "v.mp4", "Beta priors", 4.8, "Lesson 1 of 2", dir.path, dir / "t.png"));
    const auto c = calls(dir);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0][5], "4.800");
    // Scaled to cover 1280 x 720 and cut from the centre: a 16:10 window is not stretched.
    EXPECT_EQ(c[0][11], "scale=1280:720:force_original_aspect_ratio=increase,crop=1280:720");
    EXPECT_EQ(c[0][12], (dir / "thumb-frame.png").string());
    // The grabbed frame is a work file and is removed once the thumbnail is made.
    EXPECT_FALSE(fs::exists(dir / "thumb-frame.png"));
    const auto t = read_picture(dir / "t.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 1280u);
    EXPECT_EQ(t->height, 720u);
    // Frame (20, 120, 200): at the left edge 96 % of #0b0b10 over it; the right edge untouched.
    EXPECT_NEAR(px(*t, 2, 700)[2], 0.96 * 0x10 + 0.04 * 200, 2);
    // Blue tells the two apart: the frame has 200 and the overlay 16, so the left edge comes to
    // 0.96 * 16 + 0.04 * 200 = 23.4 while the right edge keeps 200.
    EXPECT_NEAR(px(*t, 1279, 10)[2], 200, 1);
    EXPECT_EQ(px(*t, 1279, 10)[3], 255);
    // The accent bar (#f0347a) from y 449 for 8 rows, x 64 to 184.
    EXPECT_EQ(std::vector<int>(px(*t, 120, 452), px(*t, 120, 452) + 3), (std::vector<int>{0xf0, 0x34, 0x7a}));
}

TEST(Thumbnail, NoFrameWritten) {
    TempDir dir;
    // The run succeeds without leaving a frame, so the failure appears when the file is read, and
    // the message names that file.
    const fs::path ffmpeg = picture_ffmpeg(dir, 0, 1);
    EXPECT_EQ(make_thumbnail(ffmpeg.string(), dir / "v.mp4", "T", 1, "K", dir.path, dir / "t.png").error().message,
              "could not read " + (dir / "thumb-frame.png").string() + ": No such file or directory");
}

}  // namespace
}  // namespace kalvor::recording
