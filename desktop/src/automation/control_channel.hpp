// The control channel: lines of standard input, read on their own thread and handed to the
// window thread, which takes at most one a frame.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "automation/result.hpp"
#include "automation/step.hpp"

namespace kalvor {

// Longer lines are refused whole: a client that sends megabytes without a line break is broken.
inline constexpr std::size_t kMaxControlLine = 1 << 20;

struct ControlMessage {
    enum class Kind { Line, Unreadable, End };
    Kind kind = Kind::End;
    std::string text;  // the line without its ending; for Unreadable, the reason
};

// One line as read (without "\n"): one trailing "\r" is removed; a line that is too long or not
// UTF-8 becomes an unreadable line that still gets its own report.
ControlMessage control_message(std::string_view raw, bool too_long);

// Cuts a byte stream into lines; the part of an over-long line past the limit is dropped.
class LineSplitter {
public:
    explicit LineSplitter(std::size_t limit = kMaxControlLine) : limit_(limit) {}
    // Each complete line goes to `emit`; false from `emit` stops the feeding.
    bool feed(std::string_view bytes, const std::function<bool(ControlMessage)>& emit);
    // The last line when the input ended without a line break.
    std::optional<ControlMessage> finish();

private:
    std::size_t limit_;
    std::string line_;
    bool too_long_ = false;
};

// A control line, trimmed and not empty, as a step: JSON when it begins with "{" or a double
// quote, else the one-line form.
Result<Step> read_control_step(std::string_view line);

class ControlChannel {
public:
    // False when the receiver is gone (the window has closed).
    bool send(ControlMessage message);
    // Nothing when no message waits.
    std::optional<ControlMessage> try_receive();
    void close_receiver();

private:
    std::mutex mutex_;
    std::deque<ControlMessage> queue_;
    bool receiver_gone_ = false;
};

// Reads `fd` until its end on a detached thread named "control-input", waking the window after
// every line through `wake`, which must be callable from any thread.
void start_control_input(std::shared_ptr<ControlChannel> channel, std::function<void()> wake, int fd = 0);

}  // namespace kalvor
