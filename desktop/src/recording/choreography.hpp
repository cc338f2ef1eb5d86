// An automation run filmed: the pointer's glide and click before an action, the video time of
// waits and typing, and the steps that exist only for videos. The runner reaches these through
// its hooks; everything here works on the recording alone, with window facts passed in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/action.hpp"
#include "automation/picture.hpp"
#include "base/json.hpp"
#include "recording/recording.hpp"
#include "recording/side_files.hpp"

namespace kalvor::recording {

inline constexpr std::string_view kAlreadyRecording = "a recording is running already (record stop first)";
inline constexpr std::string_view kNothingRecorded = "nothing is being recorded";
inline constexpr std::string_view kNotRecordingNote = "not recording: this shows only in a video";

// Words / 2.6 + 1, at least 2.5 seconds.
float reading_seconds(std::string_view text);
// round(fps * milliseconds / 1000) frames: a wait holds the video while no real time passes.
Status hold_for_wait(std::uint64_t milliseconds, Recording& rec);
// A rectangle in pixels of a picture as fractions of it; a side of 0 counts as 1.
FracRect frame_rect(float x, float y, float w, float h, std::uint32_t width, std::uint32_t height);
// With the pointer shown, the pointer glides to the target (towards the right end of a text box for "search" and
// "ask", else its centre), rings it and clicks, writing the frames of 0.7 s and the click.
Status point_at_target(Recording& rec, FracRect target, bool text_box);

// The run's one recording, if any, and what the window tells the video steps.
struct VideoStepContext {
    std::optional<Recording>& recording;
    bool dark = false;  // the window's theme now
    // A region of the window in frame coordinates, or the region reader's message.
    std::function<Result<FracRect>(const std::string& region)> region;
    // Speaks a text into the recording; its result object may carry "seconds".
    std::function<Result<quorin::JsonValue>(Recording&, const std::string& text,
                                            const std::optional<std::string>& caption, bool block)>
        narrate;
};

// "caption", "title", "narrate", "chapter", "zoom", "highlight" and, while recording, "wait":
// the step's result or message. Nothing for any other action, and for "wait" without a
// recording (a wait in real time).
std::optional<Result<quorin::JsonValue>> perform_video_step(const Action& action, VideoStepContext& ctx);

// "record start" once the window's picture has arrived: {"recording", "width", "height", "fps"}.
Result<quorin::JsonValue> record_start(std::optional<Recording>& slot, const std::filesystem::path& video,
                                       std::uint32_t fps, RecordingOptions options, bool dark, const RgbaImage& picture,
                                       const NarrationSettings& narration);
// "record stop" and the end of a run: {"recording": the recording result}. The recording is
// gone afterwards, whatever the outcome.
Result<quorin::JsonValue> record_stop(std::optional<Recording>& slot, const FinishHooks& hooks = finish_hooks());
// After an action while recording: the new picture is shown and held.
Status show_and_hold(std::optional<Recording>& slot, const RgbaImage& picture, bool dark, float hold);

}  // namespace kalvor::recording
