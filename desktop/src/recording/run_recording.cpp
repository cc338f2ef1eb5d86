/*
 * Carries an automation run's film requests to the free recording functions, which work on one
 * optional slot that is empty while nothing is being recorded. Narration settings either come with
 * the run or are read at the first start, and later recordings and narration steps share them.
 * Boxes arrive in window pixels and are turned into fractions of the last captured picture before
 * they go further. Explicit stopping and destruction go through the same stop operation.
 */
#include "recording/run_recording.hpp"

#include <cstdio>

namespace kalvor::recording {

using quorin::JsonValue;

RunRecorder::RunRecorder(std::optional<NarrationSettings> settings, std::filesystem::path out_folder)
    : settings_(std::move(settings)), out_folder_(std::move(out_folder)) {}

// A recording still running is finished with its side files, not merely dropped.
RunRecorder::~RunRecorder() {
    if (!slot_) return;
    auto stopped = record_stop(slot_);
    // A destructor has no caller to hand the failure to, so it is printed.
    if (!stopped) std::fprintf(stderr, "recording: %s\n", stopped.error().message.c_str());
}

std::uint64_t RunRecorder::frames_written() const { return slot_ ? slot_->frames_written : 0; }
std::uint32_t RunRecorder::fps() const { return slot_ ? slot_->fps : 0; }
bool RunRecorder::pointer_shown() const { return slot_ && slot_->pointer_shown; }

Result<JsonValue> RunRecorder::start(const std::filesystem::path& file, std::uint32_t fps, const RecordOptions& options,
                                     bool dark, const RgbaImage& picture) {
    // Settings once read stay for later recordings. A failed read leaves them empty, so the next
    // start tries again.
    if (!settings_) {
        auto read = narration_for_run(std::nullopt, out_folder_, out_folder_);
        if (!read) return Failure{read.error().message};
        settings_ = std::move(*read);
    }
    return record_start(slot_, file, fps, RecordingOptions{options.pointer, options.frames}, dark, picture, *settings_);
}

Result<JsonValue> RunRecorder::stop() { return record_stop(slot_); }

// Needs a running recording, since the slot is dereferenced unchecked; point_at returns before
// this call when there is none.
FracRect RunRecorder::to_frame(const PixelBox& box) const {
    const RgbaImage& captured = slot_->captured;
    return frame_rect(box.x, box.y, box.width, box.height, captured.width, captured.height);
}

std::optional<Result<JsonValue>> RunRecorder::video_step(
    const Action& action, bool dark, const std::function<Result<PixelBox>(const std::string&)>& region) {
    VideoStepContext ctx{slot_, dark, nullptr, nullptr};
    // The callbacks borrow this object and the caller's region function, so the context must not
    // outlive this call.
    ctx.narrate = [this](Recording& rec, const std::string& text, const std::optional<std::string>& caption,
                         bool wait) -> Result<JsonValue> {
        if (!settings_) return Failure{"narration is not available"};
        return narrate_step(&rec, *settings_, narration_run_, text, caption, wait);
    };
    ctx.region = [&](const std::string& id) -> Result<FracRect> {
        auto box = region(id);
        if (!box) return Failure{box.error().message};
        return to_frame(*box);
    };
    return perform_video_step(action, ctx);
}

Result<std::monostate> RunRecorder::point_at(const PixelBox& target, bool text_box) {
    // Pointing without a recording counts as success, so the runner need not ask first.
    if (!slot_) return done();
    return point_at_target(*slot_, to_frame(target), text_box);
}

Result<std::monostate> RunRecorder::show_and_hold(const RgbaImage& picture, bool dark, float hold) {
    // The qualifier is needed: the bare name would find this member instead of the free function.
    return recording::show_and_hold(slot_, picture, dark, hold);
}

void RunRecorder::set_dark(bool dark) {
    if (slot_) slot_->dark = dark;
}

std::unique_ptr<RunRecording> make_run_recording(const std::any& narration, const std::filesystem::path& out_folder) {
    std::optional<NarrationSettings> settings;
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing; the settings then stay empty until start reads them.
    if (const auto* given = std::any_cast<NarrationSettings>(&narration)) settings = *given;
    return std::make_unique<RunRecorder>(std::move(settings), out_folder);
}

}  // namespace kalvor::recording
