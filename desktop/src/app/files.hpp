// Files the desktop reads and writes, each the one way: a bounded reader that takes only regular
// files up to a stated size and refuses anything larger, and a writer that replaces a file through
// a fresh file beside it, so that a failed write never leaves half a file where the old one was.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "app/result.hpp"

namespace kalvor::app {

using Done = Result<std::monostate>;

// The system's text for an errno value ("No such file or directory").
std::string system_error_text(int error);

// The system reads a name (a path, a program, an argument) up to its first NUL byte, so a name
// from outside that holds one would reach another file or program than the one it spells: it is
// refused whole, "{what} holds a NUL character", before anything is written or run.
Done refuse_nul(std::string_view what, std::string_view name);
// The files below refuse such a path with "its name holds a NUL character".

// "1 MiB", "64 KiB" or "300 bytes".
std::string size_text(std::size_t bytes);

struct ReadLimit {
    std::size_t max_bytes = 0;
    // False: a link at the path is refused (for files in folders that others may write into).
    bool follow_links = true;
    // True: a pipe or a device is read to its end as well, its writer waited for as `cat` waits
    // (a file a person names on the command line, such as `<(...)` or /dev/stdin).
    bool streams = false;
};

// The whole of a regular file. A folder is refused; so are a device or a pipe, without being
// waited on ("it is not a regular file"), unless the limit takes streams; more than the limit is
// refused, never cut ("it is larger than 1 MiB"); otherwise the system's error text.
Result<std::string> read_file(const std::filesystem::path& path, ReadLimit limit);
// The same, as UTF-8 text byte for byte (a byte-order mark stays); "it is not UTF-8 text".
Result<std::string> read_utf8_file(const std::filesystem::path& path, ReadLimit limit);
// The same with a leading byte-order mark dropped.
Result<std::string> read_text_file(const std::filesystem::path& path, ReadLimit limit);

// Writes a new file beside `path` and renames it over `path`: readers see the old file or the new
// one, never half of either, and a full disk or a short write leaves the old file as it was. A
// link at `path` is replaced, not followed; a folder, device or pipe there is refused ("it is not
// a regular file"). The new file has the permission bits `mode` less the process's umask.
Done replace_file(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0666);
// The same with the bytes written by `write` into the open file descriptor; its failure (or a
// failure to close) leaves the old file.
Done replace_file_with(const std::filesystem::path& path, const std::function<Done(int fd)>& write, mode_t mode = 0666);

// Makes sure a helper program (ffmpeg) can be given `path` to write, before it is started: the
// file is created empty when missing; a link, folder, device or pipe there, or a file that cannot
// be opened for writing, is refused with a message.
Done prepare_output_file(const std::filesystem::path& path);

// A file written as it goes (a log of lines): created or emptied, never through a link, and
// closed with the object.
class StreamFile {
public:
    static Result<StreamFile> create(const std::filesystem::path& path, mode_t mode = 0666);
    StreamFile(StreamFile&& other) noexcept;
    StreamFile& operator=(StreamFile&& other) noexcept;
    ~StreamFile();
    // False with errno set when the bytes could not all be written.
    bool write(std::string_view bytes);

private:
    explicit StreamFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Writes every byte; false with errno set on failure. A reader that went away gives EPIPE and
// never a signal.
bool write_all(int fd, const void* data, std::size_t size);
// One write(2), with the same care for a reader that went away.
ssize_t write_some(int fd, const void* data, std::size_t size);
void close_fd(int& fd);

}  // namespace kalvor::app
