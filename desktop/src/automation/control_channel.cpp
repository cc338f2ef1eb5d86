/*
 * Turns raw input bytes into messages for the window thread. The detached reader hands each chunk
 * to a LineSplitter, which carries an unfinished line over to the next chunk; a finished line is
 * checked, queued under the channel's mutex and followed by a wake call. The receiving side takes
 * messages oldest first, and once it has closed the channel, the next refused send stops the
 * reader. Turning a line's text into a step is a separate call, not made by the reader.
 */
#include "automation/control_channel.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "app/text_routines.hpp"
#include "base/json.hpp"

namespace kalvor {

ControlMessage control_message(std::string_view raw, bool too_long) {
    if (too_long)
        return {ControlMessage::Kind::Unreadable,
                "the line is longer than " + std::to_string(kMaxControlLine) + " bytes"};
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (!app::valid_utf8(raw)) return {ControlMessage::Kind::Unreadable, "the line is not valid UTF-8"};
    return {ControlMessage::Kind::Line, std::string(raw)};
}

bool LineSplitter::feed(std::string_view bytes, const std::function<bool(ControlMessage)>& emit) {
    while (!bytes.empty()) {
        std::size_t nl = bytes.find('\n');
        std::string_view part = bytes.substr(0, nl);
        if (!too_long_) {
            // The length is tested before the append, so line_ never grows past limit_. With a
            // limit of 10 and 8 bytes held, a part of 3 drops the held bytes and sets too_long_;
            // what follows is skipped up to the line break.
            if (line_.size() + part.size() > limit_) {
                too_long_ = true;
                line_.clear();
            } else {
                line_.append(part);
            }
        }
        // The unfinished part waits in line_ for the next feed or for finish.
        if (nl == std::string_view::npos) return true;
        bytes.remove_prefix(nl + 1);
        ControlMessage m = control_message(line_, too_long_);
        line_.clear();
        too_long_ = false;
        if (!emit(std::move(m))) return false;
    }
    return true;
}

std::optional<ControlMessage> LineSplitter::finish() {
    // An over-long tail has an empty line_, so the flag must be tested too or its report would be
    // lost.
    if (line_.empty() && !too_long_) return std::nullopt;
    ControlMessage m = control_message(line_, too_long_);
    line_.clear();
    too_long_ = false;
    return m;
}

bool ControlChannel::send(ControlMessage message) {
    std::lock_guard lock(mutex_);
    if (receiver_gone_) return false;
    queue_.push_back(std::move(message));
    return true;
}

std::optional<ControlMessage> ControlChannel::try_receive() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    ControlMessage m = std::move(queue_.front());
    queue_.pop_front();
    return m;
}

void ControlChannel::close_receiver() {
    std::lock_guard lock(mutex_);
    // Flag and queue change under one lock, so no message can be queued after the close.
    receiver_gone_ = true;
    queue_.clear();
}

Result<Step> read_control_step(std::string_view line) {
    if (!line.empty() && (line.front() == '{' || line.front() == '"')) {
        quorin::JsonParsed parsed = quorin::json_parse(line);
        if (!parsed) return Failure{"not valid JSON: " + parsed.error->message()};
        return parse_step(parsed.value);
    }
    auto action = parse_action(line);
    if (!action) return Failure{action.error().message};
    return Step{std::move(*action), std::nullopt, true};
}

void start_control_input(std::shared_ptr<ControlChannel> channel, std::function<void()> wake, int fd) {
    std::thread([channel = std::move(channel), wake = std::move(wake), fd] {
        pthread_setname_np(pthread_self(), "control-input");
        LineSplitter splitter;
        auto emit = [&](ControlMessage m) {
            if (!channel->send(std::move(m))) return false;
            wake();
            return true;
        };
        char buffer[65536];
        bool open = true;
        while (open) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // End of input and any read error but EINTR leave the loop with open still true, so
            // the unfinished last line and the End message still go out.
            if (n <= 0) break;
            open = splitter.feed(std::string_view(buffer, static_cast<std::size_t>(n)), emit);
        }
        if (!open) return;  // the window has closed
        if (auto last = splitter.finish()) {
            if (!emit(std::move(*last))) return;
        }
        channel->send(ControlMessage{ControlMessage::Kind::End, {}});
        wake();
    }).detach();
}

}  // namespace kalvor
