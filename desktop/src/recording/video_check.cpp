/*
 * Judges whether a video file is complete by walking its top-level boxes through a read callback,
 * so the same walk serves memory and open files and no picture data is loaded. check_video_file
 * opens the file, decides whether the walk applies and records whether it was done.
 * video_file_problem passes on just the problem, while unfinished_video weighs it together with
 * ffmpeg's messages.
 */
#include "recording/video_check.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "app/files.hpp"
#include "recording/ffmpeg.hpp"
#include "recording/text_util.hpp"

namespace kalvor::recording {

namespace {

// ffmpeg writes a handful of top-level boxes; far more than this is not a video of ours, and the
// walk stays short whatever a file claims.
constexpr std::uint64_t kMaxBoxes = 1u << 20;

std::uint64_t big_endian(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

// A type with unprintable bytes is left out of the message, giving "the box at byte 40".
std::string box_name(const std::uint8_t* type, std::uint64_t at) {
    const bool printable = std::all_of(type, type + 4, [](std::uint8_t c) { return c >= 0x20 && c < 0x7f; });
    std::string name = "the ";
    if (printable) name += std::string(reinterpret_cast<const char*>(type), 4) + " ";
    return name + "box at byte " + std::to_string(at);
}

}  // namespace

std::optional<std::string> mp4_problem(std::uint64_t size, const ReadAt& read_at) {
    if (size == 0) return "it is empty";
    bool moov = false, mdat = false;
    std::uint64_t boxes = 0;
    for (std::uint64_t at = 0; at < size;) {
        if (++boxes > kMaxBoxes) return "it holds more than " + std::to_string(kMaxBoxes) + " boxes";
        std::array<std::uint8_t, 16> h{};
        if (size - at < 8) return "it ends inside a box header at byte " + std::to_string(at);
        if (!read_at(at, h.data(), 8)) return "it cannot be read at byte " + std::to_string(at);
        std::uint64_t length = big_endian(h.data(), 4);
        std::uint64_t header = 8;
        if (length == 1) {  // the length follows as 64 bits
            if (size - at < 16) return "it ends inside a box header at byte " + std::to_string(at);
            if (!read_at(at + 8, h.data() + 8, 8)) return "it cannot be read at byte " + std::to_string(at);
            length = big_endian(h.data() + 8, 8);
            header = 16;
        } else if (length == 0) {  // the box runs to the end of the file
            length = size - at;
        }
        const std::uint8_t* type = h.data() + 4;
        // Besides catching a bad length, this guarantees that `at` advances by at least 8 bytes a
        // round.
        if (length < header) return box_name(type, at) + " is shorter than its header";
        // Compared with the bytes left, because at + length could wrap for a huge 64-bit length.
        // In a file of 100 bytes, a box at 40 may be at most 60 long.
        if (length > size - at) return box_name(type, at) + " runs past the end of the file";
        if (std::memcmp(type, "moov", 4) == 0) moov = true;
        if (std::memcmp(type, "mdat", 4) == 0) mdat = true;
        at += length;
    }
    if (!moov) return "it has no moov box";
    if (!mdat) return "it has no mdat box";
    return std::nullopt;
}

std::optional<std::string> mp4_problem(std::span<const std::uint8_t> bytes) {
    return mp4_problem(bytes.size(), [bytes](std::uint64_t offset, std::uint8_t* out, std::size_t size) {
        // The offset is tested first so that the subtraction cannot wrap.
        if (offset > bytes.size() || bytes.size() - offset < size) return false;
        std::memcpy(out, bytes.data() + offset, size);
        return true;
    });
}

bool is_mp4_family(const std::filesystem::path& path, std::span<const std::uint8_t> first_bytes) {
    if (first_bytes.size() >= 8 && std::memcmp(first_bytes.data() + 4, "ftyp", 4) == 0) return true;
    std::string ext = path.extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* e : {".mp4", ".m4v", ".m4a", ".mov", ".3gp", ".3g2"})
        if (ext == e) return true;
    return false;
}

namespace {

// `structure` separates a file whose boxes were examined from one that merely showed no problem,
// which unfinished_video needs to decide how much ffmpeg's messages count.
struct Checked {
    bool structure = false;  // its boxes were walked
    std::optional<std::string> problem;
};

Checked check_video_file(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, which the
    // regular file test below then refuses.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {false, "it cannot be read: " + app::system_error_text(errno)};
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {false, "it cannot be read: " + app::system_error_text(errno)};
    if (!S_ISREG(st.st_mode)) return {false, "it is not a regular file"};
    const auto size = static_cast<std::uint64_t>(st.st_size);
    ReadAt read_at = [fd](std::uint64_t offset, std::uint8_t* out, std::size_t n) {
        std::size_t got = 0;
        // pread may return fewer bytes than asked or be interrupted by a signal, so it is
        // repeated. A return of 0 means the file ended early and counts as failure.
        while (got < n) {
            const ssize_t r = ::pread(fd, out + got, n - got, static_cast<off_t>(offset + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += static_cast<std::size_t>(r);
        }
        return true;
    };
    std::array<std::uint8_t, 8> first{};
    // With fewer than 8 readable bytes the head is empty and the name alone decides the family.
    const std::size_t head = size >= 8 && read_at(0, first.data(), 8) ? 8 : 0;
    if (is_mp4_family(path, std::span(first.data(), head))) return {true, mp4_problem(size, read_at)};
    if (size == 0) return {false, "it is empty"};
    return {};
}

}  // namespace

std::optional<std::string> video_file_problem(const std::filesystem::path& path) {
    return check_video_file(path).problem;
}

std::optional<std::string> unfinished_video(const std::filesystem::path& path, std::string_view ffmpeg_errors) {
    const Checked checked = check_video_file(path);
    const std::string said = last_line(lossy_utf8(ffmpeg_errors));
    // Sound boxes outweigh anything ffmpeg printed, so a warning does not condemn a complete MP4.
    // For other formats any message left in `said` counts as a failure.
    if (!checked.problem && (checked.structure || said.empty())) return std::nullopt;
    if (!said.empty()) return said;
    // `said` is empty here, so the test above has returned already unless a problem is set; that
    // makes the dereference valid.
    return "the file is not a whole video (" + *checked.problem + ")";
}

}  // namespace kalvor::recording
