// One short recording through the real ffmpeg, probed with ffprobe as a user would check it.
#include <gtest/gtest.h>

#include <map>

#include "recording/captions.hpp"
#include "recording/choreography.hpp"
#include "recording/ffmpeg.hpp"
#include "recording/overlays.hpp"
#include "app/processes.hpp"
#include "recording_test_util.hpp"

namespace kalvor::recording {
namespace {

using namespace testing;

std::map<std::string, std::string> probe(const fs::path& video) {
    auto run = app::run_program(
        {"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=codec_name,width,height,r_frame_rate,nb_read_frames,pix_fmt:format=duration", "-of",
         "default=noprint_wrappers=1", video.string()},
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

}  // namespace
}  // namespace kalvor::recording
