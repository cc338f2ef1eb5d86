// What ffmpeg leaves as a video is checked box by box before it is reported finished: any bytes,
// as a full disk or a crash may leave them. Checks that the walk never reads outside the file,
// that a problem is one of the known texts, and that a file called whole holds both the index and
// the pictures.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "recording/video_check.hpp"

using namespace kalvor::recording;

namespace {

bool known_problem(const std::string& m) {
    return m == "it is empty" || m == "it has no moov box" || m == "it has no mdat box" ||
           m.starts_with("it ends inside a box header at byte ") || m.ends_with(" runs past the end of the file") ||
           m.ends_with(" is shorter than its header") || m.starts_with("it holds more than ");
}

bool holds(const std::uint8_t* data, std::size_t size, std::string_view tag) {
    return std::string_view(reinterpret_cast<const char*>(data), size).find(tag) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto problem = mp4_problem(size, [&](std::uint64_t offset, std::uint8_t* out, std::size_t n) {
        if (offset > size || size - offset < n) std::abort();  // the walk asked past the end
        std::memcpy(out, data + offset, n);
        return true;
    });
    if (problem) {
        if (!known_problem(*problem)) std::abort();
    } else if (size < 16 || !holds(data, size, "moov") || !holds(data, size, "mdat")) {
        std::abort();
    }
    if (mp4_problem(std::span(data, size)) != problem) std::abort();
    return 0;
}
