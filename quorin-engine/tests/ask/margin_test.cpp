#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ask/margin.hpp"

using namespace quorin;

namespace {

using Matrix = std::vector<std::vector<float>>;
using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
using Index = std::vector<std::size_t>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct MarginCase {
    std::string name;
    Matrix scores;
    float factor;
    Pairs pairs;
    Index free_rows;
    Index free_columns;
};

void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.name; }

class AskMargin : public ::testing::TestWithParam<MarginCase> {};

TEST_P(AskMargin, Assigns) {
    const auto& c = GetParam();
    const MarginAssignment m = assign_by_margin(c.scores, c.factor);
    EXPECT_EQ(m.pairs, c.pairs);
    EXPECT_EQ(m.free_rows, c.free_rows);
    EXPECT_EQ(m.free_columns, c.free_columns);
}

// f32(1.6) * 1.25 and f32(0.8) * 1.25 round to exactly 2 and 1 in single precision (but not
// in double), so these rivals tie the best score and must not block it.
const MarginCase kCases[] = {
    {"empty", {}, 1.25f, {}, {}, {}},
    {"rows_without_columns", {{}, {}}, 1.25f, {}, {0, 1}, {}},
    {"one_positive", {{0.5f}}, 1.25f, {{0, 0}}, {}, {}},
    {"one_zero", {{0.0f}}, 1.25f, {}, {0}, {0}},
    {"one_negative", {{-1.0f}}, 1.25f, {}, {0}, {0}},
    {"one_nan", {{kNaN}}, 1.25f, {}, {0}, {0}},
    {"row_rival_ties_best", {{2.0f, 1.6f}}, 1.25f, {{0, 0}}, {}, {1}},
    {"column_rival_ties_best", {{1.0f}, {0.8f}}, 1.25f, {{0, 0}}, {1}, {}},
    {"column_blocked_then_nothing_clear", {{2.0f, 1.0f}, {1.9f, 0.1f}}, 1.25f, {}, {0, 1}, {0, 1}},
    {"diagonal_best_first", {{3.0f, 0.0f}, {0.0f, 3.0f}}, 1.25f, {{0, 0}, {1, 1}}, {}, {}},
    {"larger_score_paired_first", {{2.0f, 0.0f}, {0.0f, 5.0f}}, 1.25f, {{1, 1}, {0, 0}}, {}, {}},
    // Of equal best scores the first in row order, then column order, is taken.
    {"tie_first_row_wins", {{1.0f, 1.0f}, {1.0f, 1.0f}}, 1.0f, {{0, 0}, {1, 1}}, {}, {}},
    {"tie_first_column_wins", {{0.0f, 2.0f, 2.0f}}, 1.0f, {{0, 1}}, {}, {0, 2}},
    {"ties_blocked_by_factor", {{1.0f, 1.0f}, {1.0f, 1.0f}}, 1.25f, {}, {0, 1}, {0, 1}},
    // A blocked column leaves the other columns open to other rows.
    {"blocked_column_others_paired", {{2.0f, 0.0f}, {1.9f, 0.0f}, {0.0f, 1.0f}}, 1.25f, {{2, 1}}, {0, 1}, {0}},
    // Both rivals outbid the best: row 0 is blocked first, column 0 only on row 1's turn.
    {"row_blocked_before_column", {{1.0f, 0.9f}, {0.9f, 0.0f}}, 1.25f, {}, {0, 1}, {0, 1}},
    // Rivals count whatever the state of their row or column: column 0 is already taken,
    // yet its 2.5 still outbids row 1's best of 2.
    {"taken_column_still_rivals", {{3.0f, 0.0f}, {2.5f, 2.0f}}, 1.0f, {{0, 0}}, {1}, {1}},
    {"nan_never_best_nor_rival", {{kNaN, 1.0f}}, 1.25f, {{0, 1}}, {}, {0}},
    {"nan_rivals_ignored", {{1.0f, kNaN}, {kNaN, 0.5f}}, 1.25f, {{0, 0}, {1, 1}}, {}, {}},
    {"negative_rivals_ignored", {{1.0f, -5.0f}}, 1.25f, {{0, 0}}, {}, {1}},
    // More rows than columns: the unclear row is left for the caller to report.
    {"extra_row_left_free", {{4.0f, 1.0f}, {1.0f, 4.0f}, {0.5f, 0.5f}}, 1.5f, {{0, 0}, {1, 1}}, {2}, {}},
    // The first row fixes the number of columns; a shorter row scores 0 in the rest.
    {"short_row", {{1.0f, 2.0f}, {3.0f}}, 1.25f, {{1, 0}, {0, 1}}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, AskMargin, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
