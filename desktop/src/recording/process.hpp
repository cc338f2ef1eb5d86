// Child processes started from an argument list (never through a shell), with their standard
// streams on the null device, inherited, or on a pipe to this process.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/result.hpp"

namespace kalvor::recording {

enum class Stdio { Null, Inherit, Pipe };

struct SpawnPlan {
    Stdio in = Stdio::Null;
    Stdio out = Stdio::Null;
    Stdio err = Stdio::Null;
    // The child leads a process group of its own, so that it can be stopped with everything it
    // started.
    bool new_group = false;
};

struct Child {
    pid_t pid = -1;
    int in = -1;   // write end when the plan asked for a pipe
    int out = -1;  // read ends
    int err = -1;
};

struct ExitStatus {
    bool exited = false;  // false: ended by a signal
    int code = 0;         // the exit status, or the signal number
    bool success() const { return exited && code == 0; }
    // "1", or "signal 9"
    std::string text() const;
};

// args[0] is the program: a text with a "/" is a path, any other is looked up on the PATH.
// Fails with the system's error text when the program cannot be started.
Result<Child> spawn_child(const std::vector<std::string>& args, SpawnPlan plan);
// Waits for the child to end; the system's error text when the wait fails.
Result<ExitStatus> wait_child(pid_t pid);
// Reads a pipe to its end, then closes it.
std::string read_all(int fd);
// Writes every byte; false with errno set on failure. A reader that went away gives EPIPE and
// never a signal.
bool write_all(int fd, const void* data, std::size_t size);
void close_fd(int& fd);
std::string system_error_text(int error);
// A whole file, or `too_large` when it holds more than `max_bytes` (a device that never ends,
// such as /dev/zero, must not take all memory).
Result<std::string> read_file(const std::filesystem::path& path, std::size_t max_bytes, std::string_view too_large);

// Runs the program to its end with its streams as given (a pipe on standard error is read
// whole). Fails only when it cannot be started.
struct Finished {
    ExitStatus status;
    std::string err;
};
Result<Finished> run_child(const std::vector<std::string>& args, SpawnPlan plan);

}  // namespace kalvor::recording
