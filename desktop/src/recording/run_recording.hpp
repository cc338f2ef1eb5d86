// The recording half of an automation run: the run's one recording, its narration settings, and
// the film steps the runner asks for, on the recording operations.
#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "automation/run.hpp"
#include "recording/choreography.hpp"
#include "recording/narration.hpp"
#include "recording/narration_settings.hpp"
#include "recording/recording.hpp"

namespace kalvor::recording {

class RunRecorder final : public RunRecording {
public:
    // Without settings, those of a run without narration options are read when the first
    // recording starts (the speech cache in the out folder).
    RunRecorder(std::optional<NarrationSettings> settings, std::filesystem::path out_folder);
    ~RunRecorder() override;

    bool active() const override { return slot_.has_value(); }
    std::uint64_t frames_written() const override;
    std::uint32_t fps() const override;
    bool pointer_shown() const override;
    Result<quorin::JsonValue> start(const std::filesystem::path& file, std::uint32_t fps, const RecordOptions& options,
                                    bool dark, const RgbaImage& picture) override;
    Result<quorin::JsonValue> stop() override;
    std::optional<Result<quorin::JsonValue>> video_step(
        const Action& action, bool dark, const std::function<Result<PixelBox>(const std::string&)>& region) override;
    Result<std::monostate> point_at(const PixelBox& target, bool text_box) override;
    Result<std::monostate> show_and_hold(const RgbaImage& picture, bool dark, float hold) override;
    void set_dark(bool dark) override;

    const std::optional<Recording>& recording() const { return slot_; }

private:
    FracRect to_frame(const PixelBox& box) const;

    std::optional<Recording> slot_;
    std::optional<NarrationSettings> settings_;
    std::filesystem::path out_folder_;
    NarrationRun narration_run_;  // one silent-narration warning a run
};

// The recorder of a new run, with the script's narration settings when the launch options carry them.
std::unique_ptr<RunRecording> make_run_recording(const std::any& narration, const std::filesystem::path& out_folder);

}  // namespace kalvor::recording
