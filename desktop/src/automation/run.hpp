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

// A rectangle of the window's picture in pixels.
struct PixelBox {
    float x = 0, y = 0, width = 0, height = 0;
};

// The recording half of a run, lent by the recording layer above automation. The run owns it;
// dropping it finishes a recording still in progress.
class RunRecording {
public:
    virtual ~RunRecording() = default;
    virtual bool active() const = 0;
    virtual std::uint64_t frames_written() const = 0;
    virtual std::uint32_t fps() const = 0;
    // Whether the pointer glides to its targets (the recording option "pointer").
    virtual bool pointer_shown() const = 0;
    // {"recording", "width", "height", "fps"}; the picture fixes the video's size.
    virtual Result<quorin::JsonValue> start(const std::filesystem::path& file, std::uint32_t fps,
                                            const RecordOptions& options, bool dark, const RgbaImage& picture) = 0;
    // {"recording": result}. The recording is gone afterwards, whatever the outcome.
    virtual Result<quorin::JsonValue> stop() = 0;
    // The steps that exist for videos, and "wait" while recording; nothing for the others. The
    // region reader gives a region's rectangle in pixels of the window's picture.
    virtual std::optional<Result<quorin::JsonValue>> video_step(
        const Action& action, bool dark, const std::function<Result<PixelBox>(const std::string&)>& region) = 0;
    // The pointer glides to the target, rings it and clicks.
    virtual Result<std::monostate> point_at(const PixelBox& target, bool text_box) = 0;
    // A new picture of the window, held in the video for `hold` seconds.
    virtual Result<std::monostate> show_and_hold(const RgbaImage& picture, bool dark, float hold) = 0;
    virtual void set_dark(bool dark) = 0;
};

// What the layers above automation lend the runner: sentences and recordings. Empty hooks mean
// the feature is not in this build, and the steps that need it say so.
struct RunnerHooks {
    // A sentence read against the screen state: the planned actions and the interpreter's reply.
    std::function<Result<std::pair<std::vector<Action>, std::optional<std::string>>>(std::string_view sentence,
                                                                                     const quorin::JsonValue& state)>
        interpret;
    // The recording side of a new run, with the run's narration settings (empty in control mode)
    // and its out folder.
    std::function<std::unique_ptr<RunRecording>(const std::any& narration, const std::filesystem::path& out_folder)>
        make_recording;
};

RunnerHooks& runner_hooks();

struct RunPhase;

struct AfterIdle {
    struct Report {
        std::optional<quorin::JsonValue> value;
    };
    struct ShowAndHold {
        std::optional<quorin::JsonValue> value;
        std::shared_ptr<RunPhase> resume;  // the phase to go on with instead of a report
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
    // Typing a text into the search or ask box one prefix at a time, while recording.
    struct Typing {
        std::deque<std::string> texts;
        Step step;
        float hold = 0;
        bool wait = true;
        float per_text = 0;
        bool into_ask_box = false;
    };
    struct Finished {};
    using State = std::variant<Ready, WaitingForIdle, Sleeping, Resizing, AwaitingPicture, Typing, Finished>;
    State state = Ready{};
};

struct AutomationRun : app::AutomationSlot {
    // The recording side; none when this build cannot record.
    std::unique_ptr<RunRecording> recording;
    std::deque<Step> pending;
    std::string current_action;
    std::filesystem::path out_folder = ".";
    std::any narration;
    // The plan, or the control channel when `plan_run` is false.
    std::deque<Step> plan;
    std::shared_ptr<ControlChannel> channel;
    std::optional<std::string> last_put_back;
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
    bool recording_active() const { return recording && recording->active(); }
};

// The run that the launch options ask for: none for an interactive window. A control run starts
// the thread that reads standard input.
std::unique_ptr<AutomationRun> make_automation_run(const LaunchOptions& options, app::App& app, app::Shell& shell);

void run_automation_step(AutomationRun& run, app::App& app, app::Shell& shell);

// Whether the window has nothing left to do: no question read, no compute waiting or running, no
// widget action waiting, no scroll request and no figure being redrawn.
bool window_idle(const app::App& app);

// A file name beginning with "/" as it is, any other inside the out folder; missing folders are
// created.
std::filesystem::path output_path(const std::filesystem::path& out_folder, std::string_view file);

// Typing takes 1.6 s of video, shared by the prefixes typed.
float typing_seconds_per_prefix(std::size_t prefixes);
// Whether a "set" whose row is not on screen is put back for one held picture first: only when it
// has no region on screen and is not the step put back last.
bool put_back_filter(bool has_region, const std::optional<std::string>& last_put_back, std::string_view action_text);
// The first name equal to this one ignoring ASCII case.
std::optional<std::size_t> find_row_ignoring_case(const std::vector<std::string>& names, std::string_view name);

// A region's rectangle in pixels of a picture of the whole window (a region name of the last
// frame, or "x,y,w,h" in pixels).
Result<PixelBox> region_rect(const app::App& app, app::Shell& shell, const std::string& region);

// Step reports and the end of a run.
void write_step_report(AutomationRun& run, app::App& app, app::Shell& shell,
                       const Result<std::optional<quorin::JsonValue>>& result);
void finish_automation(AutomationRun& run, app::Shell& shell);
quorin::JsonValue recording_result(quorin::JsonValue value);
std::string could_not_write(const std::filesystem::path& path, std::string_view error);

}  // namespace kalvor
