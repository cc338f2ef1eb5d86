// Counting a piece of text in a drawing or a reply, for the test programs of every component.
#pragma once

#include <cstddef>
#include <string_view>

// Occurrences of `piece` in `text`, overlapping ones included ("aa" stands twice in "aaa").
inline std::size_t count_of(std::string_view text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}
