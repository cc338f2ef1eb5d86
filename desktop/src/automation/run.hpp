// An automation run: a plan of steps or the control channel drives the window one transition a
// frame, and every step ends in one JSON line on standard output.
#pragma once

#include <any>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/app.hpp"
#include "app/shell.hpp"
#include "automation/action.hpp"
#include "automation/control_channel.hpp"
#include "automation/launch_options.hpp"
#include "automation/picture.hpp"
#include "automation/result.hpp"
#include "automation/step.hpp"
#include "base/json.hpp"

namespace kalvor {

using RunClock = std::chrono::steady_clock;

// What the layers above automation lend the runner: sentences and recordings. Empty hooks mean
// the feature is not in this build, and the steps that need it say so.
struct RunnerHooks {
    // A sentence read against the screen state: the planned actions and the interpreter's reply.
    std::function<Result<std::pair<std::vector<Action>, std::optional<std::string>>>(std::string_view sentence,
                                                                                     const quorin::JsonValue& state)>
        interpret;
    // Starts the run's recording from the window's first picture; its result object.
    std::function<Result<quorin::JsonValue>(const std::filesystem::path& file, std::uint32_t fps,
                                            const RecordOptions& options, bool dark, const RgbaImage& picture,
                                            const std::any& narration)>
        record_start;
    // Finishes the recording in progress: {"recording": result}. Called on every way out of a run.
    std::function<Result<quorin::JsonValue>()> record_stop;
    std::function<bool()> recording;        // a recording is in progress
    std::function<double()> video_seconds;  // of the recording in progress
    // The steps that exist for videos (caption, title, narrate, chapter, zoom, highlight, and
    // "wait" while recording); nothing for the others.
    std::function<std::optional<Result<quorin::JsonValue>>(const Action& action, app::App& app, app::Shell& shell)>
        video_step;
    // After a performed step while recording: the new picture is shown and held.
    std::function<Result<std::monostate>(const RgbaImage& picture, bool dark, float hold)> show_and_hold;
};

RunnerHooks& runner_hooks();

struct AfterIdle {
    struct Report {
        std::optional<quorin::JsonValue> value;
    };
    struct ShowAndHold {
        std::optional<quorin::JsonValue> value;
        float hold = 0;
    };
    struct SaveScreenshot {
        std::filesystem::path path;
        std::optional<std::string> region;
    };
    struct StartRecording {
        std::filesystem::path path;
        std::uint32_t fps = 30;
    };
    struct WriteState {
        std::optional<std::filesystem::path> file;
    };
    struct Interpret {
        std::string sentence;
        bool run = true;
    };
    std::variant<Report, ShowAndHold, SaveScreenshot, StartRecording, WriteState, Interpret> kind;
};

struct RunPhase {
    struct Ready {};
    struct WaitingForIdle {
        AfterIdle then;
        RunClock::time_point since;
        RunClock::time_point started;
        std::uint32_t frames = 0;
        bool settle = true;
    };
    struct Sleeping {
        AfterIdle then;
        RunClock::time_point until;
    };
    struct Resizing {
        RunClock::time_point since;
        float width = 0;
        float height = 0;
        std::uint32_t frames = 0;
        float hold = 0;
    };
    struct AwaitingPicture {
        AfterIdle then;
        RunClock::time_point requested;
        bool asked = false;
    };
    struct Finished {};
    using State = std::variant<Ready, WaitingForIdle, Sleeping, Resizing, AwaitingPicture, Finished>;
    State state = Ready{};
};

struct AutomationRun : app::AutomationSlot {
    std::deque<Step> pending;
    std::string current_action;
    std::filesystem::path out_folder = ".";
    std::any narration;
    // The plan, or the control channel when `plan_run` is false.
    std::deque<Step> plan;
    std::shared_ptr<ControlChannel> channel;
    RunPhase phase;
    std::uint64_t step_number = 0;
    std::uint32_t fps = 30;
    float hold = 1.2f;
    RecordOptions recording_options;
    bool failed = false;
    bool plan_run = true;
    std::FILE* out = stdout;

    AutomationRun() = default;
    AutomationRun(const AutomationRun&) = delete;
    AutomationRun& operator=(const AutomationRun&) = delete;
    // A recording still running when the window closes another way is finished, so the video and
    // its frame list and narration are not lost.
    ~AutomationRun() override;

    bool finished() const { return std::holds_alternative<RunPhase::Finished>(phase.state); }
};

// The run that the launch options ask for: none for an interactive window. A control run starts
// the thread that reads standard input.
std::unique_ptr<AutomationRun> make_automation_run(const LaunchOptions& options, app::App& app, app::Shell& shell);

void run_automation_step(AutomationRun& run, app::App& app, app::Shell& shell);

// Whether the window has nothing left to do: no question read, no compute waiting or running, no
// scroll request and no figure being redrawn.
bool window_idle(const app::App& app);

// A file name beginning with "/" as it is, any other inside the out folder; missing folders are
// created.
std::filesystem::path output_path(const std::filesystem::path& out_folder, std::string_view file);

// Step reports and the end of a run.
void write_step_report(AutomationRun& run, app::App& app, app::Shell& shell,
                       const Result<std::optional<quorin::JsonValue>>& result);
void finish_automation(AutomationRun& run, app::Shell& shell);
quorin::JsonValue recording_result(quorin::JsonValue value);
std::string could_not_write(const std::filesystem::path& path, std::string_view error);

// Writes text to a file that may sit in a shared folder: a link planted at the name is replaced,
// never followed.
Result<std::monostate> write_file_no_follow(const std::filesystem::path& path, std::string_view text);

}  // namespace kalvor
