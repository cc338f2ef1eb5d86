// The tests that run the built program (or xvfb-run around it) start it here: its environment
// changed entry by entry, its standard streams on files or a pipe, waited for with a limit.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kalvor::test {

// A wait in a test guards against a hang; it does not time the run. It is ten times what the
// awaited work takes on a quiet machine (`quiet`), so that the run still passes while other
// builds make the machine several times slower (ffmpeg-bound runs went 7 times slower at a load
// of 17 to 26 on 8 cores).
constexpr std::chrono::seconds guard(std::chrono::seconds quiet) { return 10 * quiet; }

// This process's environment with each change made in turn: "NAME=value" sets NAME, a bare
// "NAME" removes it.
inline std::vector<std::string> changed_environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        const auto eq = change.find('=');
        const std::string prefix = change.substr(0, eq) + "=";
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(prefix); });
        if (eq != std::string::npos) env.push_back(change);
    }
    return env;
}

struct Launch {
    // argv[0] with a "/" is a path; any other name is looked up on the PATH.
    std::vector<std::string> argv{};
    std::vector<std::string> env = changed_environment({});
    // Standard input: this file, or the descriptor when it is not -1; neither keeps the test's own.
    std::filesystem::path in{};
    int in_fd = -1;
    // Standard output, and standard error (with the output when empty); the test's own when empty.
    std::filesystem::path out{}, err{};
    bool append = false;
    std::filesystem::path cwd{};
    // The child leads a process group of its own, so that the test can end all it started.
    bool own_group = false;
};

// The child's pid, or -1 when it could not be started.
inline pid_t launch(const Launch& l) {
    std::vector<char*> argv, envp;
    for (const auto& a : l.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : l.env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (l.in_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, l.in_fd, 0);
    } else if (!l.in.empty()) {
        posix_spawn_file_actions_addopen(&actions, 0, l.in.c_str(), O_RDONLY, 0);
    }
    const int flags = O_WRONLY | O_CREAT | (l.append ? O_APPEND : O_TRUNC);
    if (!l.out.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, l.out.c_str(), flags, 0600);
        if (l.err.empty()) posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    if (!l.err.empty()) posix_spawn_file_actions_addopen(&actions, 2, l.err.c_str(), flags, 0600);
    if (!l.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, l.cwd.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (l.own_group) {
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// What a shell reports: the exit status, or 128 and the signal that ended it.
inline int shell_status(int wait_status) {
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// The child's status once it has ended; none while it still runs when the limit has passed.
inline std::optional<int> wait_for(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return shell_status(status);
        if (r < 0 || std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Waits up to the limit, then kills the child; its status either way, -1 when it never started.
inline int wait_or_kill(pid_t pid, std::chrono::milliseconds limit) {
    if (pid < 0) return -1;
    if (const auto status = wait_for(pid, limit)) return *status;
    ::kill(pid, SIGKILL);
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid ? shell_status(status) : -1;
}

// Starts the child and waits for it to end, without a limit.
inline int run_to_end(const Launch& l) {
    const pid_t pid = launch(l);
    if (pid < 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return shell_status(status);
}

}  // namespace kalvor::test
