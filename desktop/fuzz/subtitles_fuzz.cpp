// Cue texts come from scripts and courses: any bytes. Checks that the entries keep every word in
// order, stay within the limit unless one word is longer, and share out the cue's span exactly.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "recording/subtitles.hpp"

using namespace kalvor::recording;

namespace {

std::vector<std::u32string> words(const std::string& text) {
    std::vector<std::u32string> out;
    std::u32string cur;
    for (char32_t c : quorin::utf8_decode(text)) {
        if (is_white_space(c)) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Cue cue{text, 1.25, 7.5};
    const auto entries = subtitle_entries({cue});
    if (entries.empty()) std::abort();
    if (entries.front().start != cue.start || entries.back().end != cue.end) std::abort();
    std::vector<std::u32string> got;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && entries[i].start != entries[i - 1].end) std::abort();
        if (entries[i].end < entries[i].start) std::abort();
        const auto w = words(entries[i].text);
        const std::size_t length = quorin::utf8_char_count(entries[i].text);
        if (length > subtitle_limit && w.size() != 1) std::abort();
        if (entries.size() > 1 && w.empty()) std::abort();
        got.insert(got.end(), w.begin(), w.end());
    }
    if (got != words(text)) std::abort();
    return 0;
}
