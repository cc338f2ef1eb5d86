// Greedy assignment of rows to columns by a score margin: a pairing is made only when it
// is clearly better than every rival of its row and of its column, so that unclear cases
// are left open for the caller to report instead of guessed.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace quorin {

struct MarginAssignment {
    std::vector<std::pair<std::size_t, std::size_t>> pairs;  // (row, column), in the order made
    std::vector<std::size_t> free_rows;                      // ascending
    std::vector<std::size_t> free_columns;                   // ascending
};

// Rows of f32 scores; the first row's length is the number of columns. Only scores above 0
// count; NaN is never chosen and never a rival. A rival times `factor` equal to the best
// score does not block the pairing.
MarginAssignment assign_by_margin(const std::vector<std::vector<float>>& scores, float factor);

}  // namespace quorin
