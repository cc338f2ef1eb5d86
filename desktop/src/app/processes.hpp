// Helper programs (ffmpeg, the speech program, xvfb-run, this program for each lesson): started
// from an argument list, never through a shell, each leading a process group of its own, so that
// a terminal's Ctrl+C reaches this program alone and the program ends the helper with everything
// it started; waited for with an optional time limit while its pipes are drained, without waiting
// for a grandchild that still holds one; and told apart by how it ended, an exit status or a
// signal. SIGINT, SIGTERM and SIGHUP become a stop request that every wait honours.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/result.hpp"

namespace kalvor::app {

enum class Stdio { Null, Inherit, Pipe };

struct ExitStatus {
    bool exited = false;  // false: ended by a signal
    int code = 0;         // the exit status, or the signal number
    bool core_dumped = false;
    bool success() const { return exited && code == 0; }
    // "1", or "signal 9"
    std::string text() const;
    // "exit status: 1", or "signal: 9 (SIGKILL)" with " (core dumped)"
    std::string describe() const;
    // What a shell reports: the exit status, or 128 and the signal number.
    int shell_status() const { return exited ? code : 128 + code; }
    static ExitStatus from_wait_status(int wait_status);
};

// "SIGTERM", or "unknown signal".
std::string signal_name(int signal);

struct ChildStreams {
    Stdio in = Stdio::Null;
    Stdio out = Stdio::Null;
    Stdio err = Stdio::Null;
};

// What becomes of the child when this program is asked to stop while it waits.
enum class OnStop {
    Ignore,   // wait on: the child finishes what this program needs (a video being closed)
    End,      // end its process group at once
    Forward,  // pass the signal on, then wait up to the grace time before ending the group
};

struct WaitOptions {
    // From the start of the wait; the child's group is ended when it passes.
    std::optional<std::chrono::milliseconds> limit;
    OnStop on_stop = OnStop::End;
    // Forward: how the signal is passed on (by default to the child's whole group), and how long
    // the child then has before its group is ended.
    std::function<void(int signal)> forward;
    std::chrono::milliseconds stop_grace{60000};
    // Standard output as it arrives; without it the output is kept whole in `Ended::out`.
    std::function<void(std::string_view chunk)> on_output;
    // Written to the child's standard input pipe as it takes them, which is then closed.
    std::string_view input;
    // Copied to the child's standard input pipe as it arrives (a terminal), until its end.
    int input_from = -1;
    // Standard error beyond this is dropped from the front: the last lines say why.
    std::size_t keep_error = 64 * 1024;
};

struct Ended {
    ExitStatus status;
    std::string out;
    std::string err;
    bool timed_out = false;
    int stopped_by = 0;   // the stop signal whose request ended it, 0 when none did
    int input_error = 0;  // errno when the input could not all be written (EPIPE: not taken)
};

// A started child. Destroying one that still runs ends its group and reaps it.
class Child {
public:
    // args[0] is the program: a text with a "/" is a path, any other is looked up on the PATH.
    // Fails with the system's error text when the program cannot be started.
    static Result<Child> start(const std::vector<std::string>& args, ChildStreams streams);

    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    ~Child();

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }
    // The write end of a standard input pipe: writes block until the child takes the bytes.
    // False with errno set when they could not all be written (EPIPE: the child went away).
    bool write_input(const void* data, std::size_t size);
    void close_input();
    int input_fd() const { return in_; }
    // The read end of a standard error pipe (reads do not block), handed over to the caller, who
    // reads and closes it; -1 when there is none. `wait` then no longer reads it.
    int take_error() { return std::exchange(err_, -1); }

    // Waits until the child itself has ended; then reads what its pipes hold already, ends what
    // is left of its group (a background grandchild) and reaps it. Fails only when the wait fails.
    Result<Ended> wait(const WaitOptions& options = {});
    // Ends the group now: SIGTERM, SIGKILL after `grace`; reaps the child.
    void end(std::chrono::milliseconds grace);

private:
    Child() = default;
    void release();
    // SIGTERM to the group, then up to `grace` for the child to end; it is not reaped.
    void terminate(std::chrono::milliseconds grace);
    pid_t pid_ = -1;
    int pidfd_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
};

// Starts the program and waits for it.
Result<Ended> run_program(const std::vector<std::string>& args, ChildStreams streams, const WaitOptions& options = {});

// SIGINT, SIGTERM and SIGHUP set the stop request instead of ending the process (SDL and other
// libraries then leave them alone). Safe to call more than once.
void install_stop_signals();
// The last stop signal received, 0 when none; how many have come.
int stop_signal();
unsigned stop_count();
// As a handler does; for tests, and `clear_stop_request` to start again.
void request_stop(int signal);
void clear_stop_request();
// Puts back the signal's default action and raises it: the caller sees the process end by it.
[[noreturn]] void end_by_signal(int signal);

}  // namespace kalvor::app
