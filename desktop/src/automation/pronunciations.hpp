// Spoken forms for narration: whole-word occurrences of written forms ("km", "CI", "p") are
// replaced by the way they are to be spoken.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvor {

struct Pronunciation {
    std::string written;
    std::string spoken;
};

// The entries are tried in order at each place where a word may start; the first whose written
// form stands there as a whole word wins. Entries with an empty written form are skipped.
std::string apply_pronunciations(const std::vector<Pronunciation>& pronunciations, std::string_view text);

}  // namespace kalvor
