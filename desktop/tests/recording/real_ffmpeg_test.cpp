// One short recording through the real ffmpeg, probed with ffprobe as a user would check it.
#include <gtest/gtest.h>

#include <map>

#include "app/processes.hpp"
#include "recording/captions.hpp"
#include "recording/choreography.hpp"
#include "recording/contact_sheet.hpp"
#include "recording/ffmpeg.hpp"
#include "recording/lesson_thumbnail.hpp"
#include "recording/overlays.hpp"
#include "recording/video_check.hpp"
#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

using namespace testing;

std::map<std::string, std::string> probe(const fs::path& video) {
    auto run = app::run_program({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                 "stream=codec_name,width,height,r_frame_rate,nb_read_frames,pix_fmt:format=duration",
                                 "-of", "default=noprint_wrappers=1", video.string()},
                                {app::Stdio::Null, app::Stdio::Pipe, app::Stdio::Null});
    std::map<std::string, std::string> out;
    if (!run) return out;
    const std::string& text = run->out;
    for (const std::string& line : lines_of(text)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

TEST(RealFfmpeg, ShortRecordingProbes) {
    EnvVar env("KALVOR_FFMPEG", std::nullopt);
    if (!find_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    const fs::path video = dir / "clips/intro.mp4";
    auto rec = start_recording(video, 30, {}, false, gradient(161, 97));
    ASSERT_TRUE(rec.ok()) << rec.error().message;
    ASSERT_TRUE(title_card(*rec, "Intro", "a short test", 0.5f, std::string("Intro")).ok());  // 15 frames
    ASSERT_TRUE(show_caption(*rec, "A caption", 1).ok());
    ASSERT_TRUE(point_at_target(*rec, FracRect{0.6f, 0.2f, 0.3f, 0.2f}, false).ok());  // 21 + 11
    ASSERT_TRUE(zoom_to(*rec, FracRect{0.6f, 0.2f, 0.3f, 0.2f}, 0.3f).ok());           // 9
    ASSERT_TRUE(hold_seconds(*rec, 0.5f).ok());                                        // 15
    ASSERT_TRUE(zoom_to(*rec, std::nullopt, 0.3f).ok());                               // 9
    auto result = finish_recording(std::move(*rec));
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(quorin::json_write(*result->find("frames")), "80");
    EXPECT_EQ(result->find("file")->text(), video.string());

    auto p = probe(video);
    EXPECT_EQ(p["codec_name"], "h264");
    // The odd size is padded to even for the encoder.
    EXPECT_EQ(p["width"], "162");
    EXPECT_EQ(p["height"], "98");
    EXPECT_EQ(p["pix_fmt"], "yuv420p");
    EXPECT_EQ(p["r_frame_rate"], "30/1");
    EXPECT_EQ(p["nb_read_frames"], "80");
    EXPECT_NEAR(std::stod(p["duration"].empty() ? "0" : p["duration"]), 80 / 30.0, 0.05);
}

// The box walk against what the real ffmpeg writes: its whole video passes, and the same file cut
// anywhere (as a full disk leaves it) does not.
TEST(RealFfmpeg, AVideoCutAnywhereIsNotWhole) {
    EnvVar env("KALVOR_FFMPEG", std::nullopt);
    if (!find_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    auto rec = start_recording(dir / "v.mp4", 10, {}, false, gradient(160, 96));
    ASSERT_TRUE(rec.ok()) << rec.error().message;
    ASSERT_TRUE(hold_seconds(*rec, 1).ok());
    ASSERT_TRUE(finish_recording(std::move(*rec)).ok());
    const std::string whole = read_text(dir / "v.mp4");
    ASSERT_GT(whole.size(), 100u);
    EXPECT_EQ(video_file_problem(dir / "v.mp4"), std::nullopt);
    for (std::size_t size : {whole.size() - 1, whole.size() * 3 / 4, whole.size() / 2, std::size_t{100}, std::size_t{20}}) {
        write_text(dir / "cut.mp4", whole.substr(0, size));
        EXPECT_NE(video_file_problem(dir / "cut.mp4"), std::nullopt) << size << " of " << whole.size() << " bytes";
    }
}

// The course pictures from a real video of a 16:10 window at 5 frames a second, 3 s long: the
// contact sheet's last time (2.938 s) lies after the last frame's start (2.8 s) and used to ask
// ffmpeg for a frame that does not exist; the thumbnail kept the aspect (a square stays square)
// instead of stretching 1280 x 800 to 1280 x 720.
TEST(RealFfmpeg, CoursePicturesOfAShort16By10Video) {
    EnvVar env("KALVOR_FFMPEG", std::nullopt);
    const auto ffmpeg = find_ffmpeg();
    if (!ffmpeg) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    RgbaImage window = solid(1280, 800, 0, 0, 0);
    for (std::uint32_t y = 300; y < 500; ++y)  // a white square of 200 at the right
        for (std::uint32_t x = 1000; x < 1200; ++x)
            std::fill_n(&window.rgba[(static_cast<std::size_t>(y) * 1280 + x) * 4], 3, std::uint8_t{255});
    auto rec = start_recording(dir / "v.mp4", 5, {}, false, window);
    ASSERT_TRUE(rec.ok()) << rec.error().message;
    ASSERT_TRUE(hold_seconds(*rec, 3).ok());
    auto result = finish_recording(std::move(*rec));
    ASSERT_TRUE(result.ok()) << result.error().message;

    ASSERT_TRUE(make_contact_sheet(*ffmpeg, dir / "v.mp4", dir.path, 3.0, 5, dir / "sheet.png"));
    auto sheet = read_picture(dir / "sheet.png");
    ASSERT_TRUE(sheet);
    // The last cell holds a frame: its middle row crosses the square.
    const auto& c = contact_cell(23);
    int bright = 0;
    for (std::uint32_t x = 0; x < 384; ++x)
        bright += sheet->rgba[((static_cast<std::size_t>(c.y) + 108) * sheet->width + c.x + x) * 4] > 128;
    EXPECT_GT(bright, 40);

    ASSERT_TRUE(make_thumbnail(*ffmpeg, dir / "v.mp4", "T", 1.0, "K", dir.path, dir / "thumb.png"));
    auto thumb = read_picture(dir / "thumb.png");
    ASSERT_TRUE(thumb);
    int rows = 0;
    for (std::uint32_t y = 0; y < 720; ++y) rows += thumb->rgba[(static_cast<std::size_t>(y) * 1280 + 1100) * 4] > 128;
    EXPECT_NEAR(rows, 200, 4);  // 180 when stretched
}

}  // namespace
}  // namespace kalvor::recording
