/*
 * Reads whole files under a size limit and writes files either by replacement or in place,
 * reporting trouble as a Failure with a readable text. The readers build on each other: raw bytes,
 * then a UTF-8 check, then removal of a byte order mark. Replacement writes a new file beside the
 * target and renames it over; StreamFile empties the target and writes straight into it. Both
 * kinds of writing can go through write_all, which turns a broken pipe into an errno value.
 */
#include "app/files.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/utf8.hpp"

namespace kalvor::app {

namespace {

constexpr std::string_view kNotRegular = "it is not a regular file";

std::string fresh_suffix() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[8] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet: the clock and the process id still make a name nobody else is likely
        // to pick, and O_EXCL refuses one that is taken.
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        // The nanoseconds stay below 2^30 and the process id sits above bit 32, so neither
        // disturbs the other.
        const unsigned long long mix =
            static_cast<unsigned long long>(ts.tv_nsec) ^ (static_cast<unsigned long long>(::getpid()) << 32);
        std::memcpy(bytes, &mix, sizeof bytes);
    }
    std::string out = ".";
    // The -1 leaves out the string's closing NUL, giving 62 characters; a byte of 62 wraps round
    // to 'a'.
    for (unsigned char b : bytes) out += kChars[b % (sizeof kChars - 1)];
    return out;
}

}  // namespace

std::string system_error_text(int error) { return std::strerror(error); }

Done refuse_nul(std::string_view what, std::string_view name) {
    if (name.find('\0') == std::string_view::npos) return std::monostate{};
    return Failure{std::string(what) + " holds a NUL character"};
}

namespace {
constexpr std::string_view kNulInName = "its name holds a NUL character";
// A path may hold a NUL, but the system calls stop at the first one, so a name like "a", NUL, "b"
// would open "a" instead. Each function that opens a path checks this first.
bool holds_nul(const std::filesystem::path& path) { return path.native().find('\0') != std::string::npos; }
}  // namespace

std::string size_text(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024, kMiB = kKiB * 1024;
    // Larger units are used only when they are exact: 2048 gives "2 KiB", while 1536 stays "1536
    // bytes".
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    // Set to -1 so that a second call cannot close a number the system has since given to another
    // file.
    fd = -1;
}

Result<std::string> read_file(const std::filesystem::path& path, ReadLimit limit) {
    if (holds_nul(path)) return Failure{std::string(kNulInName)};
    // Not blocking, unless streams are read: opening a pipe with no writer would wait for ever.
    const int flags = O_RDONLY | O_CLOEXEC | (limit.streams ? 0 : O_NONBLOCK) | (limit.follow_links ? 0 : O_NOFOLLOW);
    int fd = ::open(path.c_str(), flags);
    // With O_NOFOLLOW a link at the end of the path fails as ELOOP. When links are followed, the
    // same error means too many of them, so the system's text is kept.
    if (fd < 0) return Failure{errno == ELOOP && !limit.follow_links ? "it is a link" : system_error_text(errno)};
    struct stat st {};
    // Asked of the open descriptor, not the path, so the answer is about the very file that is
    // read even if the name changes hands meanwhile.
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        const int e = errno;
        close_fd(fd);
        return Failure{system_error_text(e)};
    }
    // A directory can be opened for reading, so it has to be turned away here, even when streams
    // are allowed.
    if (S_ISDIR(st.st_mode) || (!S_ISREG(st.st_mode) && !limit.streams)) {
        close_fd(fd);
        return Failure{S_ISDIR(st.st_mode) ? system_error_text(EISDIR) : std::string(kNotRegular)};
    }
    const std::string too_large = "it is larger than " + size_text(limit.max_bytes);
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > limit.max_bytes) {
        close_fd(fd);
        return Failure{too_large};
    }
    std::string out;
    // The check above keeps this reservation within the limit.
    if (S_ISREG(st.st_mode)) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            // The size can grow while the file is read, and a stream's is known only at its end:
            // the limit holds for what is read.
            if (out.size() + static_cast<std::size_t>(n) > limit.max_bytes) {
                close_fd(fd);
                return Failure{too_large};
            }
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno == EAGAIN && limit.streams) {
            // A stream handed over in non-blocking mode: wait for its next bytes.
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, -1);
        } else if (errno != EINTR && errno != EAGAIN) {
            const int e = errno;
            close_fd(fd);
            return Failure{system_error_text(e)};
        }
    }
    close_fd(fd);
    return out;
}

Result<std::string> read_utf8_file(const std::filesystem::path& path, ReadLimit limit) {
    auto text = read_file(path, limit);
    if (!text) return text;
    for (std::size_t i = 0; i < text->size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(*text, i);
        // A one-byte U+FFFD marks a bad byte; the real character takes three bytes in UTF-8 and is
        // accepted. Refusing a length of 0 also keeps the loop moving.
        if (c.len == 0 || (c.cp == 0xFFFD && c.len == 1)) return Failure{"it is not UTF-8 text"};
        i += c.len;
    }
    return text;
}

Result<std::string> read_text_file(const std::filesystem::path& path, ReadLimit limit) {
    auto text = read_utf8_file(path, limit);
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

Done replace_file_with(const std::filesystem::path& path, const std::function<Done(int fd)>& write, mode_t mode) {
    if (holds_nul(path)) return Failure{std::string(kNulInName)};
    struct stat st {};
    // lstat looks at a link itself, so a link passes, and the rename later replaces the link and
    // leaves its target alone. A missing file passes too.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return Failure{S_ISDIR(st.st_mode) ? system_error_text(EISDIR) : std::string(kNotRegular)};
    const std::filesystem::path folder = path.parent_path();
    const std::string name = path.filename().native();
    std::filesystem::path part;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Hidden, and named after the file, so that a left-over part is plainly one.
        part = folder / ("." + name + fresh_suffix() + ".part");
        // The part lies in the target's own folder, which keeps the rename within one directory.
        // O_EXCL makes a taken name fail with EEXIST, and only that error leads to another try.
        // The finished file has this mode, less the umask, not the old file's.
        fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) return Failure{system_error_text(errno)};
    }
    if (fd < 0) return Failure{system_error_text(EEXIST)};
    // The callback only borrows the descriptor and must not close it, as that is done next.
    Done written = write(fd);
    // Some file systems report a failed write only at close, so its result is checked before the
    // old file is replaced.
    const int close_error = ::close(fd) != 0 ? errno : 0;
    if (written && close_error != 0) written = Failure{system_error_text(close_error)};
    if (written && ::rename(part.c_str(), path.c_str()) != 0) written = Failure{system_error_text(errno)};
    if (!written) ::unlink(part.c_str());
    return written;
}

Done replace_file(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
    return replace_file_with(
        path,
        [bytes](int fd) -> Done {
            // errno is still that of the failed write, since without_sigpipe puts it back after
            // its own calls.
            if (!write_all(fd, bytes.data(), bytes.size())) return Failure{system_error_text(errno)};
            return std::monostate{};
        },
        mode);
}

Done prepare_output_file(const std::filesystem::path& path) {
    if (holds_nul(path)) return Failure{std::string(kNulInName)};
    // Without O_TRUNC an existing file keeps its content, while a missing one is created empty and
    // stays. O_NONBLOCK makes a pipe without a reader fail at once instead of waiting.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return Failure{errno == ELOOP ? std::string("it is a link") : system_error_text(errno)};
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) return Failure{std::string(kNotRegular)};
    return std::monostate{};
}

Result<StreamFile> StreamFile::create(const std::filesystem::path& path, mode_t mode) {
    if (holds_nul(path)) return Failure{std::string(kNulInName)};
    // O_TRUNC empties an existing file right away, so unlike replace_file the old content is gone
    // even if later writes fail.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) return Failure{system_error_text(errno)};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failure{std::string(kNotRegular)};
    }
    return StreamFile(fd);
}

// The source is left with -1, so its destructor closes nothing and writing to it fails with EBADF.
StreamFile::StreamFile(StreamFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

StreamFile& StreamFile::operator=(StreamFile&& other) noexcept {
    // Without this check a self-move would close the descriptor and then lose it.
    if (this != &other) {
        close_fd(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

StreamFile::~StreamFile() { close_fd(fd_); }

bool StreamFile::write(std::string_view bytes) { return write_all(fd_, bytes.data(), bytes.size()); }

namespace {

// SIGPIPE is held back on this thread while `write` runs; one that it raised is taken off again,
// so a reader that went away is an EPIPE error and not the end of this process.
template <class F>
auto without_sigpipe(F&& write) {
    sigset_t pipe_set, old, pending;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    sigemptyset(&pending);
    sigpending(&pending);
    // A SIGPIPE that was already waiting belongs to someone else and must not be swallowed below.
    const bool was_pending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_set, &old);
    auto result = write();
    const int error = errno;
    if (error == EPIPE && !was_pending) {
        const timespec zero{0, 0};
        // The zero timeout takes the signal if it is there and never waits for one. This must come
        // before the old mask returns, or the signal would be delivered at that moment.
        while (sigtimedwait(&pipe_set, nullptr, &zero) < 0 && errno == EINTR) {}
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return result;
}

}  // namespace

ssize_t write_some(int fd, const void* data, std::size_t size) {
    // A single attempt: the caller has to deal with a short count or EINTR itself.
    return without_sigpipe([&] { return ::write(fd, data, size); });
}

bool write_all(int fd, const void* data, std::size_t size) {
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    return without_sigpipe([&] {
        const auto* p = static_cast<const unsigned char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(fd, p, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write of nothing sets no errno, so one is supplied for callers that turn it
                // into text.
                if (n == 0) errno = EIO;
                return false;
            }
            // A write may take only part: if 4096 of 10000 bytes go out, the next round offers the
            // other 5904.
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        // without_sigpipe judges by errno, so an EPIPE left from an earlier call must not be
        // mistaken for this one's.
        errno = 0;
        return true;
    });
}

}  // namespace kalvor::app
