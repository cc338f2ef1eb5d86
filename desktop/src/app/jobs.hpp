// The job channel: finished background work comes back to the window thread as one message per
// job. Many threads send; only the window thread receives, without ever waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/window_core.hpp"
#include "app/figure_draw.hpp"

namespace kalvor::app {

struct ComputedMessage {
    ComputeResult result;
    std::vector<DrawnFigure> figures;
    std::uint64_t generation = 0;
    bool dark = false;
};

struct ReadMessage {
    std::string question;
    QuestionResult result;
    std::uint64_t generation = 0;
};

struct FigureDrawnMessage {
    std::shared_ptr<const FigurePicture> picture;  // none when the figure could not be drawn
    std::uint64_t generation = 0;
    std::size_t index = 0;
    std::uint32_t width = 0;
    bool enlarged = false;
    bool dark = false;
};

using JobMessage = std::variant<ComputedMessage, ReadMessage, FigureDrawnMessage>;

class JobChannel {
public:
    void send(JobMessage message);
    std::optional<JobMessage> try_receive();
    // Messages sent after this are dropped: the window has gone.
    void close();

private:
    std::mutex mutex_;
    std::deque<JobMessage> queue_;
    bool closed_ = false;
};

// The sending end as jobs hold it; sending never blocks and fails silently once closed.
using JobSender = std::shared_ptr<JobChannel>;

// Starts a detached thread with a 64 MiB stack; false (and nothing runs) when the system refuses.
bool start_job_thread(std::function<void()> body);
// Replaces how job threads are started (tests run jobs inline or refuse them); an empty function
// brings back real threads.
void set_job_thread_starter(std::function<bool(std::function<void()>)> starter);

// How many job threads are running now. The process must not end through the destructors of
// its static objects while one runs: the job may still be using them.
std::size_t running_job_threads();

// The stack size of every job thread.
inline constexpr std::size_t kJobStackBytes = 64u << 20;

}  // namespace kalvor::app
