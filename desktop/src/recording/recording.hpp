// A video of the window made during an automation run, one composed frame at a time: frames go
// to ffmpeg's pipe, or to PNG files with a frame list, or nowhere (they are still counted).
// The video's time is counted in frames written, never in wall-clock time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "automation/picture.hpp"
#include "base/json.hpp"
#include "recording/narration_settings.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

// Positions and rectangles as fractions of the captured window picture.
struct FracPoint {
    float x = 0, y = 0;
    friend bool operator==(const FracPoint&, const FracPoint&) = default;
};
struct FracRect {
    float x = 0, y = 0, w = 1, h = 1;
    friend bool operator==(const FracRect&, const FracRect&) = default;
};

struct HighlightRing {
    FracRect rect;
    std::uint64_t first = 0;
    std::uint64_t end = 0;  // the first frame after it
};
struct ClickMarker {
    FracPoint at;
    std::uint64_t frame = 0;
};
struct CaptionOverlay {
    RgbaImage picture;
    std::vector<std::uint8_t> premultiplied;  // the picture as the compositor draws it
    std::uint64_t first = 0, end = 0;
    std::int32_t left = 0;
    float lower = 0, upper = 0;  // top edges in pixels
    float position = 0;          // 0 lower, 1 upper
};
struct FadeOverlay {
    RgbaImage picture;  // the output size
    std::vector<std::uint8_t> premultiplied;
    std::uint64_t start = 0;
};
struct FrameCache {
    std::vector<std::uint8_t> pixels;
    std::uint64_t hash = 0;
    std::string key;
};
struct CaptionCue {
    std::uint64_t first = 0, end = 0;
    std::string text;
};
struct NarrationCue {
    std::uint64_t first = 0, last = 0;
    std::string text;
};
// A spoken text: mono 16-bit samples, placed at the frame at which it was spoken.
struct NarrationClip {
    std::uint64_t first = 0;
    std::vector<std::int16_t> samples;
    std::uint32_t rate = 0;
};
struct ChapterMark {
    std::uint64_t frame = 0;
    std::string title;
};

// Where the frames go. Destroying it finishes the file it writes (ffmpeg's input is closed and
// the child waited for; the frame list is ended and written), so that a recording dropped on any
// way out still leaves a usable video.
class VideoOutput;

struct Recording {
    std::unique_ptr<VideoOutput> output;  // none: frames are written nowhere

    std::uint32_t fps = 30;
    std::uint32_t width = 0, height = 0;  // every frame's size
    RgbaImage captured;                   // the last window picture, alpha 255
    std::uint64_t screen_generation = 1;
    FracRect zoom;
    bool dark = false;

    std::uint64_t frames_written = 0;
    std::uint64_t digest = 0xcbf29ce484222325ull;
    std::uint64_t distinct_frames = 0;

    std::optional<HighlightRing> ring;
    std::optional<ClickMarker> click;
    std::optional<FracPoint> pointer;
    std::optional<FracRect> target;
    bool pointer_shown = true;  // the recording option "pointer"
    std::optional<CaptionOverlay> caption;
    std::optional<FadeOverlay> fade;
    std::optional<FrameCache> cache;

    std::vector<NarrationClip> clips;
    std::vector<NarrationCue> narration_cues;
    std::vector<CaptionCue> caption_cues;
    std::vector<ChapterMark> chapters;
    NarrationSettings narration;
    std::uint64_t narration_mark = 0;  // the frame at which the narration spoken so far ends
    std::uint64_t unspoken = 0;

    Recording();
    Recording(Recording&&) noexcept;
    Recording& operator=(Recording&&) noexcept;
    ~Recording();
};

struct RecordingOptions {
    bool pointer = true;
    bool frames = false;  // PNG frames even when ffmpeg is there
};

// The ffmpeg arguments of the frame pipe, program not included.
std::vector<std::string> pipe_arguments(std::uint32_t width, std::uint32_t height, std::uint32_t fps,
                                        const std::filesystem::path& video);
// out/intro.mp4 gives out/intro_frames.
std::filesystem::path frames_folder_for(const std::filesystem::path& video);

// An empty video path gives a recording without output. The picture fixes the video's size.
Result<Recording> start_recording(const std::filesystem::path& video, std::uint32_t fps, RecordingOptions options,
                                  bool dark, const RgbaImage& picture);
Status write_frame(Recording& rec);
Status hold_seconds(Recording& rec, float seconds);
// Writes `count` frames, stopping at the first failure.
Status write_frames(Recording& rec, std::uint64_t count);
// An incomplete picture (fewer bytes than its size) is ignored.
void set_screen_pixels(Recording& rec, const RgbaImage& picture);
Status start_chapter(Recording& rec, std::string_view title);
// Adds a chapter at the current frame: trimmed, ignored when empty.
void add_chapter(Recording& rec, std::string_view title);
quorin::JsonValue file_result(const std::filesystem::path& path);

std::vector<std::uint8_t> base_frame(const Recording& rec);
Status emit_frame(Recording& rec, std::vector<std::uint8_t> pixels, const std::string& key);
std::uint64_t frame_hash(std::span<const std::uint8_t> bytes);

// What the end of a recording adds beside the video; each may be empty.
struct FinishHooks {
    // Subtitles, chapters and the narration script; members go into the result.
    std::function<Status(const Recording&, const std::filesystem::path& video, quorin::JsonValue& result)> side_files;
    // The narration track, or none when nothing was spoken.
    std::function<Result<std::optional<std::filesystem::path>>(const Recording&, const std::filesystem::path& video)>
        narration_track;
    // Mixes the track into the video; the measured loudness, if any.
    std::function<Result<std::optional<double>>(const std::string& ffmpeg, const std::filesystem::path& video,
                                                const std::filesystem::path& track, std::optional<float> target)>
        mix;
};

// Holds the last picture until the caption and the narration have run their time, closes the
// output and reports on it. The recording is gone afterwards, whatever the outcome.
Result<quorin::JsonValue> finish_recording(Recording rec, const FinishHooks& hooks = {});
std::string make_video_command(std::uint32_t fps, const std::filesystem::path& video);
std::string mux_command(const std::filesystem::path& video, const std::filesystem::path& track);

}  // namespace kalvor::recording
