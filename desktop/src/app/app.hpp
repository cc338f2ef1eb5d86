// The window's state. The window thread alone owns the App: the frame update, the App's own
// operations and the action executor change it; background jobs only send messages to it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/jobs.hpp"
#include "app/page.hpp"
#include "app/screen_record.hpp"
#include "app/shell.hpp"
#include "app/window_core.hpp"

namespace kalvor::app {

// The automation run in progress. Its contents belong to the automation layer, which derives
// from this; the App only holds it.
struct AutomationSlot {
    virtual ~AutomationSlot() = default;
};

using Clock = std::chrono::steady_clock;

struct App {
    std::optional<std::size_t> history_position;
    std::optional<std::size_t> enlarged_figure;
    std::optional<std::size_t> pending_enlarge;
    Page page = HomePage{};
    std::shared_ptr<JobChannel> jobs;  // the window receives here; jobs get copies to send
    std::unique_ptr<AutomationSlot> automation;
    std::string search_text;
    std::string ask_text;
    std::vector<std::string> question_history;
    std::string last_question;
    ScreenRecord screen;
    ScreenRecord previous_screen;
    std::optional<ScrollRequest> scroll_request;
    // Actions the widgets chose in this frame and the executor has not performed yet.
    std::size_t queued_actions = 0;
    bool automation_plan = false;
    std::optional<QuestionReading> reading;
    std::optional<QuestionRefusal> refusal;
    std::optional<std::string> focus_input;
    std::optional<std::pair<std::string, std::string>> reading_capability;
    std::optional<std::pair<std::string, std::string>> reveal;
    std::optional<Clock::time_point> last_edit;
    std::size_t search_selection = 0;
    std::uint64_t question_generation = 0;
    std::uint64_t compute_generation = 0;
    // The newest compute generation where compute jobs can read it: a job that is no longer the
    // newest stops its figure work, whose result the window would drop anyway.
    std::shared_ptr<std::atomic<std::uint64_t>> newest_compute = std::make_shared<std::atomic<std::uint64_t>>(0);
    bool dark = true;
    bool focus_search = false;
    bool focus_ask = true;
    bool reading_in_progress = false;
    bool about_open = false;
    std::optional<bool> navigation_shown;
    RendererId renderer = RendererId::None;
    // Textures of pictures no longer shown, freed by the next frame.
    std::vector<TextureId> retired_textures;

    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;
};

inline constexpr std::size_t kQuestionHistoryLimit = 100;
inline constexpr auto kComputeDelay = std::chrono::milliseconds(350);

}  // namespace kalvor::app
