// The advance widths of the faces that figure text is drawn with (see face_widths.py).
#pragma once

#include <cstdint>

namespace quorin::face_widths {

struct OtherWidth {
    char32_t code_point;
    std::uint16_t sans, bold;
};

inline constexpr double kUnitsPerEm = 2048;
inline constexpr std::uint16_t kMono = 1233;  // every character of DejaVu Sans Mono
// Characters 32 to 126 of DejaVu Sans and DejaVu Sans Bold.
extern const std::uint16_t kSansAscii[95];
extern const std::uint16_t kSansBoldAscii[95];
// Further characters, ordered by code point.
extern const OtherWidth kOther[165];

}  // namespace quorin::face_widths
