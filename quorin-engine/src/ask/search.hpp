// Scoring and ranking capabilities against query words, and the capability search.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index.hpp"

namespace quorin {

struct WordMatch {
    std::string word;
    float weight;
};
using MatchList = std::vector<WordMatch>;

struct ScoredEntry {
    std::size_t position;
    float score;
};

MatchList match_vocabulary(const std::vector<std::string>& vocabulary, std::string_view word, bool open);
std::vector<ScoredEntry> score_capabilities(const CapabilityIndex& index, const std::vector<MatchList>& query);

// The search results as compact JSON text, best first.
std::string search_capabilities(std::string_view query, std::size_t limit);
std::string search_index(const CapabilityIndex& index, std::string_view query, std::size_t limit);
// The score as the results write it: rounded to 3 decimals, shortest text, ".0" on whole values.
std::string search_score_text(float score);

}  // namespace quorin
