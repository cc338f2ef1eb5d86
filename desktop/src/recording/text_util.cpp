/*
 * Converts numbers, paths and raw bytes into forms the recording code can write out. The UTF-8
 * functions step through bytes with one shared test for invalid input, and file_stem_text uses the
 * lossy one so that odd file names still give valid text. Frame counts pass through round_count,
 * which settles the out-of-range cases.
 */
#include "recording/text_util.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "automation/text.hpp"
#include "base/utf8.hpp"

namespace kalvor::recording {

bool is_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(bytes, i);
        // The length tells a bad byte from a genuine U+FFFD in the text, which takes three bytes.
        if (c.cp == 0xFFFD && c.len == 1 && static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
        i += c.len;
    }
    return true;
}

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const quorin::Utf8Char c = quorin::utf8_char_at(bytes, i);
        if (c.cp == 0xFFFD && c.len == 1 && static_cast<unsigned char>(bytes[i]) >= 0x80)
            quorin::utf8_append(out, 0xFFFD);
        else
            out.append(bytes.substr(i, c.len));
        i += c.len;
    }
    return out;
}

std::uint64_t round_count(double v) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(v > 0)) return 0;
    const double r = std::round(v);
    // As a double this constant is 2^64, the first value the cast could not represent.
    if (r >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(r);
}

double round_half_away(double v) { return std::round(v); }

std::uint64_t frame_count(float seconds, std::uint32_t fps) {
    // 2.5 s at 25 frames a second is 62.5, which gives 63 frames.
    return round_count(static_cast<double>(seconds * static_cast<float>(fps)));
}

std::string shell_quote(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

bool has_file_name(const std::filesystem::path& path) {
    const auto name = path.filename();
    return !name.empty() && name != "." && name != "..";
}

std::string file_stem_text(const std::filesystem::path& path) {
    if (!has_file_name(path)) return "video";
    const std::string name = path.filename().native();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return lossy_utf8(name);
    return lossy_utf8(std::string_view(name).substr(0, dot));
}

std::string short_float(float v) {
    if (v == 0) return "0";
    return plain_number(v);
}

std::string one_decimal(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    // A small negative such as -0.04 prints as "-0.0"; the sign is dropped.
    if (s == "-0.0") s = "0.0";
    return s;
}

}  // namespace kalvor::recording
