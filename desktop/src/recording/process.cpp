/*
 * Starts programs with posix_spawn, moves bytes over their pipes and collects how they ended.
 * spawn_child hands its caller the pid and this side's pipe ends, which the caller must then close
 * and wait for; run_child takes that whole path itself for callers that only want the outcome.
 * Order matters there: a pipe is drained before wait_child, because a child blocked on a full pipe
 * would never end. Failures carry the system's error text, so errno is saved before a later call
 * can change it.
 */
#include "recording/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

extern char** environ;

namespace kalvor::recording {

std::string system_error_text(int error) { return std::strerror(error); }

Result<std::string> read_file(const std::filesystem::path& path, std::size_t max_bytes, std::string_view too_large) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failure{system_error_text(errno)};
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            // Checked before the append, so the text never grows past the limit: with max_bytes
            // 10, a file of 10 bytes is returned and one of 11 fails with too_large.
            if (out.size() + static_cast<std::size_t>(n) > max_bytes) {
                ::close(fd);
                return Failure{std::string(too_large)};
            }
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // close may change errno, so the read's error is kept first.
            const int e = errno;
            ::close(fd);
            return Failure{system_error_text(e)};
        }
    }
    ::close(fd);
    return out;
}

std::string ExitStatus::text() const { return exited ? std::to_string(code) : "signal " + std::to_string(code); }

// Leaves -1 behind, so a second call does nothing and close_all can run over pipes that were never
// made.
void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

namespace {

struct Pipe {
    int read = -1, write = -1;
};

bool make_pipe(Pipe& p) {
    int fds[2];
    // Close-on-exec, so that no later child holds an end open (ffmpeg would never see the end
    // of its frames).
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    p.read = fds[0];
    p.write = fds[1];
    return true;
}

}  // namespace

Result<Child> spawn_child(const std::vector<std::string>& args, SpawnPlan plan) {
    if (args.empty() || args[0].empty()) return Failure{system_error_text(ENOENT)};
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the spawn call.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    Pipe pipes[3];
    const Stdio modes[3] = {plan.in, plan.out, plan.err};
    auto close_all = [&]() {
        for (auto& p : pipes) {
            close_fd(p.read);
            close_fd(p.write);
        }
    };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Inherit adds no action, so that descriptor passes through unchanged. The dup2 copy does not
    // carry close-on-exec while the original does.
    for (int i = 0; i < 3; ++i) {
        if (modes[i] == Stdio::Null) {
            posix_spawn_file_actions_addopen(&actions, i, "/dev/null", i == 0 ? O_RDONLY : O_WRONLY, 0);
        } else if (modes[i] == Stdio::Pipe) {
            if (!make_pipe(pipes[i])) {
                const int e = errno;
                posix_spawn_file_actions_destroy(&actions);
                close_all();
                return Failure{system_error_text(e)};
            }
            posix_spawn_file_actions_adddup2(&actions, i == 0 ? pipes[i].read : pipes[i].write, i);
        }
    }
    // The child starts with the default signal dispositions and mask, whatever this process set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (plan.new_group) {
        // Group 0 makes the child's own pid the id of its group.
        posix_spawnattr_setpgroup(&attr, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attr, flags);

    pid_t pid = -1;
    const bool is_path = args[0].find('/') != std::string::npos;
    // Both calls return the error number instead of setting errno, hence rc below.
    const int rc = is_path ? ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ)
                           : ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        close_all();
        return Failure{system_error_text(rc)};
    }
    Child child;
    child.pid = pid;
    // The child's ends must go here: while this process held the write end of out or err, read_all
    // would never see the end.
    close_fd(pipes[0].read);
    close_fd(pipes[1].write);
    close_fd(pipes[2].write);
    child.in = pipes[0].write;
    child.out = pipes[1].read;
    child.err = pipes[2].read;
    return child;
}

// An interrupted wait is tried again. Success reaps the child, so a pid can be waited for only
// once.
Result<ExitStatus> wait_child(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return Failure{system_error_text(errno)};
    }
    ExitStatus s;
    if (WIFEXITED(status)) {
        s.exited = true;
        s.code = WEXITSTATUS(status);
    } else {
        s.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return s;
}

// A read error ends the loop as the end of the pipe does, and what came before it is returned; a
// negative descriptor gives an empty text.
std::string read_all(int fd) {
    std::string out;
    char buf[8192];
    while (fd >= 0) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close_fd(fd);
    return out;
}

bool write_all(int fd, const void* data, std::size_t size) {
    // SIGPIPE is held back on this thread while writing; one raised by this write is taken off
    // again, so a reader that went away is an EPIPE error and not the end of this process.
    sigset_t pipe_set, old;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    // A SIGPIPE that was pending before this call is not this write's, so it must stay pending
    // afterwards.
    const bool was_pending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_set, &old);
    const auto* p = static_cast<const unsigned char*>(data);
    bool ok = true;
    int error = 0;
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            error = errno;
            break;
        }
        // A pipe may take only a part: when 60 of 100 bytes went, the next turn offers the last
        // 40.
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    // The zero timeout takes the signal off without waiting. This comes before the old mask
    // returns, or an unblocked SIGPIPE would be delivered at that moment.
    if (!ok && error == EPIPE && !was_pending) {
        const timespec zero{0, 0};
        while (sigtimedwait(&pipe_set, nullptr, &zero) < 0 && errno == EINTR) {}
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    // sigtimedwait may have changed errno, so the write's error is put back last.
    if (!ok) errno = error;
    return ok;
}

Result<Finished> run_child(const std::vector<std::string>& args, SpawnPlan plan) {
    auto child = spawn_child(args, plan);
    if (!child) return Failure{child.error().message};
    Finished done;
    // With its input closed, a child that reads it sees the end instead of waiting for data.
    close_fd(child->in);
    if (child->out >= 0 && child->err >= 0) {
        // Not used together; reading one to its end while the other fills up could block.
        close_fd(child->out);
    }
    // The output is dropped; it is read only to keep the child from blocking on a full pipe.
    if (child->out >= 0) read_all(child->out);
    if (child->err >= 0) done.err = read_all(child->err);
    auto status = wait_child(child->pid);
    if (!status) return Failure{status.error().message};
    done.status = *status;
    return done;
}

}  // namespace kalvor::recording
