/*
 * Starts child programs with chosen standard streams, feeds and drains their pipes while they run,
 * and ends them together with their process group. Child::start spawns the program and returns an
 * owner of its pid and pipe ends; wait runs one poll loop over exit, output, input, time limit and
 * stop requests, then reaps the child. Destroying or overwriting an owner whose child was not
 * reaped ends that child. Stop requests reach the loop through two atomics shared by the whole
 * process, and they stay set until cleared.
 */
#include "app/processes.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>

#include "app/files.hpp"

extern char** environ;

namespace kalvor::app {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::atomic<int> g_stop_signal{0};
std::atomic<unsigned> g_stop_count{0};
// A signal handler may touch only lock-free atomics; a lock could be held by the very thread it
// interrupted.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free);

// The signal is stored before the count rises, so a reader that sees the new count also finds a
// signal at least that recent.
void on_stop_signal(int signal) {
    g_stop_signal.store(signal);
    g_stop_count.fetch_add(1);
}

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

// The existing flags are read first, since F_SETFL replaces the whole set. A negative descriptor
// stands for a stream that has no pipe.
void set_nonblocking(int fd) {
    if (fd < 0) return;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Gives a descriptor that polls readable when the child ends, or -1 where the system has none;
// callers then fall back to short timed checks.
int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    return fd >= 0 ? static_cast<int>(fd) : -1;
#else
    (void)pid;
    return -1;
#endif
}

// Whether the child has ended, leaving it a zombie: its process group id stays reserved until
// it is reaped, so signalling the group cannot reach a stranger.
bool has_ended(pid_t pid) {
    // With WNOHANG, waitid also returns 0 while the child still runs, leaving si_pid 0, so the pid
    // comparison tells the two cases apart. WNOWAIT leaves the reaping to a later waitpid.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Reads what the pipe holds now; false once its end is reached (or it fails).
bool read_available(int fd, const std::function<void(std::string_view)>& take) {
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            take(std::string_view(buf, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // An empty but open pipe gives EAGAIN and counts as true; end of file (n is 0) and other
        // errors give false, which tells the caller to close it. The descriptor must be
        // non-blocking, or the loop would hang once the pipe is drained.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

}  // namespace

std::string signal_name(int signal) {
    const char* abbrev = ::sigabbrev_np(signal);
    // sigabbrev_np leaves out the prefix and gives null for an unknown number: 15 yields "TERM",
    // hence "SIGTERM".
    return abbrev ? std::string("SIG") + abbrev : std::string("unknown signal");
}

std::string ExitStatus::text() const { return exited ? std::to_string(code) : "signal " + std::to_string(code); }

// A child killed by signal 9 reads "signal: 9 (SIGKILL)", and one that returned 2 reads "exit
// status: 2".
std::string ExitStatus::describe() const {
    if (exited) return "exit status: " + std::to_string(code);
    std::string text = "signal: " + std::to_string(code) + " (" + signal_name(code) + ")";
    if (core_dumped) text += " (core dumped)";
    return text;
}

ExitStatus ExitStatus::from_wait_status(int status) {
    ExitStatus s;
    if (WIFEXITED(status)) {
        s.exited = true;
        s.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        s.code = WTERMSIG(status);
        s.core_dumped = WCOREDUMP(status);
    }
    return s;
}

Result<Child> Child::start(const std::vector<std::string>& args, ChildStreams streams) {
    if (args.empty() || args[0].empty()) return Failure{system_error_text(ENOENT)};
    // The program would get each word only up to its first NUL byte: another command than asked.
    for (const auto& a : args)
        if (a.find('\0') != std::string::npos) return Failure{"a word of its command line holds a NUL character"};
    std::vector<char*> argv;
    // The pointers reach into args, which outlives the spawn call; the cast only meets the
    // signature of posix_spawn.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    Pipe pipes[3];
    const Stdio modes[3] = {streams.in, streams.out, streams.err};
    auto close_all = [&]() {
        for (auto& p : pipes) {
            close_fd(p.read);
            close_fd(p.write);
        }
    };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A mode that is neither Null nor Pipe adds no action, so the child inherits this process's
    // own descriptor for that stream.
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
            // The duplicate on 0, 1 or 2 does not carry close-on-exec, so it survives into the
            // program while the original pipe ends close there.
            posix_spawn_file_actions_adddup2(&actions, i == 0 ? pipes[i].read : pipes[i].write, i);
        }
    }
    // The child starts with the default signal dispositions and mask, whatever this process set,
    // and leads a process group of its own.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // Group 0 means a new group numbered by the child's own pid, which is why later calls can
    // signal the whole group as -pid_.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = -1;
    // A name with a slash is run as that path; a bare name is looked up in PATH by posix_spawnp.
    const bool is_path = args[0].find('/') != std::string::npos;
    const int rc = is_path ? ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ)
                           : ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The spawn calls return the error number itself, so errno is not consulted.
    if (rc != 0) {
        close_all();
        return Failure{system_error_text(rc)};
    }
    Child child;
    child.pid_ = pid;
    child.pidfd_ = open_pidfd(pid);
    // The parent drops the child's ends. If it kept a write end, reading out_ or err_ would never
    // reach end of file.
    close_fd(pipes[0].read);
    close_fd(pipes[1].write);
    close_fd(pipes[2].write);
    child.in_ = pipes[0].write;
    child.out_ = pipes[1].read;
    child.err_ = pipes[2].read;
    // Reads never block: what a pipe holds is taken as it comes, and nothing waits for a writer
    // that may never close its end.
    set_nonblocking(child.out_);
    set_nonblocking(child.err_);
    return child;
}

Child::Child(Child&& other) noexcept
    : pid_(other.pid_), pidfd_(other.pidfd_), in_(other.in_), out_(other.out_), err_(other.err_) {
    // The source is emptied so that its destructor neither closes these descriptors nor kills the
    // child.
    other.pid_ = other.pidfd_ = other.in_ = other.out_ = other.err_ = -1;
}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        // The child held until now is ended and reaped before its pid is overwritten; this can
        // take the two-second grace period.
        release();
        pid_ = other.pid_;
        pidfd_ = other.pidfd_;
        in_ = other.in_;
        out_ = other.out_;
        err_ = other.err_;
        other.pid_ = other.pidfd_ = other.in_ = other.out_ = other.err_ = -1;
    }
    return *this;
}

Child::~Child() { release(); }

// The pipes close first, so a child waiting for input sees its end and may leave by itself. The
// pidfd closes last because terminate still polls it.
void Child::release() {
    close_fd(in_);
    close_fd(out_);
    close_fd(err_);
    if (pid_ > 0) end(milliseconds(2000));
    close_fd(pidfd_);
}

bool Child::write_input(const void* data, std::size_t size) { return write_all(in_, data, size); }

void Child::close_input() { close_fd(in_); }

// Asks the group to stop, kills what remains after the grace period and reaps the child, so no
// zombie is left. Setting pid_ to -1 makes a second call harmless.
void Child::end(milliseconds grace) {
    if (pid_ <= 0) return;
    terminate(grace);
    // The child is a zombie or still running: its group id cannot have been given to another.
    ::kill(-pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
}

// Returns once the child has ended or the grace period is over, without reaping it or forcing it;
// the callers follow up with SIGKILL and waitpid.
void Child::terminate(milliseconds grace) {
    if (!has_ended(pid_)) {
        ::kill(-pid_, SIGTERM);
        const auto until = Clock::now() + grace;
        while (!has_ended(pid_) && Clock::now() < until) {
            if (pidfd_ >= 0) {
                pollfd p{pidfd_, POLLIN, 0};
                ::poll(&p, 1, 20);
            } else {
                std::this_thread::sleep_for(milliseconds(10));
            }
        }
    }
}

// Exit is checked before the limit, so a child found ended at the deadline is not reported as
// timed out. A Failure from poll leaves pid_ set, and the destructor then ends the child.
Result<Ended> Child::wait(const WaitOptions& options) {
    Ended ended;
    if (pid_ <= 0) return Failure{system_error_text(ECHILD)};
    const auto start = Clock::now();
    const bool limited = options.limit.has_value();
    const Clock::time_point deadline = limited ? start + *options.limit : start;
    std::optional<Clock::time_point> forward_deadline;
    // Starting from 0 rather than the current count means that a stop requested before this call
    // is still acted on.
    unsigned handled_stops = 0;

    auto take_out = [&](std::string_view chunk) {
        if (options.on_output)
            options.on_output(chunk);
        else
            ended.out.append(chunk);
    };
    auto take_err = [&](std::string_view chunk) {
        ended.err.append(chunk);
        // Only the tail is kept: with keep_error 10 and 12 bytes held, the first 2 are dropped.
        if (ended.err.size() > options.keep_error) ended.err.erase(0, ended.err.size() - options.keep_error);
    };
    // The input: the given bytes, then whatever arrives on `input_from`.
    std::string pending(options.input);
    std::size_t written = 0;
    int input_from = options.input_from;
    const bool feeding = in_ >= 0 && (!pending.empty() || input_from >= 0);
    // A full pipe must not block the loop, or a child that is itself blocked writing output would
    // never be drained and both would stall.
    if (feeding) set_nonblocking(in_);

    for (;;) {
        if (has_ended(pid_)) break;
        const auto now = Clock::now();
        if (limited && now >= deadline) {
            ended.timed_out = true;
            terminate(milliseconds(2000));
            break;
        }
        if (options.on_stop != OnStop::Ignore && stop_count() > handled_stops) {
            handled_stops = stop_count();
            const int signal = stop_signal();
            if (options.on_stop == OnStop::End) {
                ended.stopped_by = signal;
                terminate(milliseconds(2000));
                break;
            }
            if (options.forward)
                options.forward(signal);
            else
                ::kill(-pid_, signal);
            // Set at the first forwarded stop only, so repeated stops are passed on but do not
            // extend the child's grace period.
            if (!forward_deadline) forward_deadline = now + options.stop_grace;
        }
        if (forward_deadline && now >= *forward_deadline) {
            ended.stopped_by = stop_signal();
            terminate(milliseconds(2000));
            break;
        }

        std::vector<pollfd> fds;
        if (pidfd_ >= 0) fds.push_back({pidfd_, POLLIN, 0});
        if (out_ >= 0) fds.push_back({out_, POLLIN, 0});
        if (err_ >= 0) fds.push_back({err_, POLLIN, 0});
        const bool to_write = in_ >= 0 && written < pending.size();
        if (to_write) fds.push_back({in_, POLLOUT, 0});
        // More input is read only after the earlier bytes are written, which keeps pending to one
        // 4096-byte chunk beyond the initial input.
        if (input_from >= 0 && !to_write) fds.push_back({input_from, POLLIN, 0});
        // The cap bounds how late a stop is noticed if its signal lands between the check above
        // and poll. Without a pidfd it also bounds how late the child's exit is seen, hence the
        // shorter time.
        auto wait_ms = pidfd_ >= 0 ? milliseconds(100) : milliseconds(20);
        // Rounded up so that 0.4 ms left becomes 1 ms; rounding down would give 0 and spin until
        // the deadline.
        if (limited) wait_ms = std::min(wait_ms, std::chrono::ceil<milliseconds>(deadline - now));
        if (forward_deadline) wait_ms = std::min(wait_ms, std::chrono::ceil<milliseconds>(*forward_deadline - now));
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait_ms.count(), 0)));
        if (ready < 0 && errno != EINTR) return Failure{system_error_text(errno)};
        if (ready <= 0) continue;
        // The list was built before poll, and handling one entry may close another's descriptor,
        // so the branches check again that theirs is open.
        for (const pollfd& p : fds) {
            if (p.revents == 0) continue;
            if (p.fd == out_ && out_ >= 0) {
                if (!read_available(out_, take_out)) close_fd(out_);
            } else if (p.fd == err_ && err_ >= 0) {
                if (!read_available(err_, take_err)) close_fd(err_);
            } else if (p.fd == in_ && in_ >= 0) {
                const ssize_t n = write_some(in_, pending.data() + written, pending.size() - written);
                if (n > 0) {
                    written += static_cast<std::size_t>(n);
                } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
                    // The child no longer takes input, for example because it closed its end. That
                    // is recorded, not treated as failure, and its output is still collected.
                    ended.input_error = errno;
                    close_fd(in_);
                    input_from = -1;
                }
                if (in_ >= 0 && written == pending.size() && input_from < 0) close_fd(in_);
            } else if (p.fd == input_from) {
                char buf[4096];
                const ssize_t n = ::read(input_from, buf, sizeof buf);
                if (n > 0) {
                    pending.erase(0, written);
                    written = 0;
                    pending.append(buf, static_cast<std::size_t>(n));
                } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                    input_from = -1;
                    // Closing passes the end of input on to the child. Bytes still pending are
                    // written first, and the write branch then closes the pipe.
                    if (written == pending.size()) close_fd(in_);
                }
            }
        }
    }
    // What the pipes hold now is the child's last word; a grandchild that still holds them open
    // is not waited for.
    if (out_ >= 0) read_available(out_, take_out);
    if (err_ >= 0) read_available(err_, take_err);
    close_fd(out_);
    close_fd(err_);
    close_fd(in_);
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);  // what is left of the group; the child is a zombie or gone
        int status = 0;
        pid_t r;
        while ((r = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {}
        if (r < 0) {
            const int e = errno;
            pid_ = -1;
            return Failure{system_error_text(e)};
        }
        ended.status = ExitStatus::from_wait_status(status);
        pid_ = -1;
    }
    return ended;
}

Result<Ended> run_program(const std::vector<std::string>& args, ChildStreams streams, const WaitOptions& options) {
    auto child = Child::start(args, streams);
    if (!child) return Failure{child.error().message};
    // With nothing to send, the pipe is closed at once; a child that reads to the end of its input
    // would otherwise wait forever.
    if (streams.in == Stdio::Pipe && options.input.empty() && options.input_from < 0) child->close_input();
    return child->wait(options);
}

void install_stop_signals() {
    struct sigaction sa {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART resumes most interrupted system calls, but poll still returns EINTR, so the wait
    // loop rechecks for stops promptly.
    sa.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &sa, nullptr);
}

int stop_signal() { return g_stop_signal.load(); }

unsigned stop_count() { return g_stop_count.load(); }

void request_stop(int signal) { on_stop_signal(signal); }

void clear_stop_request() {
    g_stop_signal.store(0);
    g_stop_count.store(0);
}

// Ends the process by the signal itself, so its parent sees a signal death rather than an ordinary
// exit. Streams are flushed first because such a death skips that.
void end_by_signal(int signal) {
    std::fflush(nullptr);
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    // Reached only if the raised signal did not end the process; the shell convention then gives
    // 130 for SIGINT (2).
    std::_Exit(128 + signal);
}

}  // namespace kalvor::app
