/*
 * Greedy matching over a score matrix: each round takes the highest positive score among the open
 * rows and columns, then either pairs it or blocks its row or its column because a rival comes too
 * close. A paired or blocked row or column is not picked from again, so the candidates shrink
 * every round until none is left.
 */
#include "ask/margin.hpp"

#include <algorithm>

namespace quorin {

namespace {

// A row shorter than the first has no score in the missing columns.
float score_at(const std::vector<std::vector<float>>& m, std::size_t r, std::size_t c) {
    return c < m[r].size() ? m[r][c] : 0.0f;
}

}  // namespace

MarginAssignment assign_by_margin(const std::vector<std::vector<float>>& scores, float factor) {
    const std::size_t rows = scores.size();
    const std::size_t cols = rows == 0 ? 0 : scores[0].size();
    std::vector<bool> row_free(rows, true), row_blocked(rows, false);
    std::vector<bool> col_free(cols, true), col_blocked(cols, false);
    MarginAssignment out;

    // Each round pairs or blocks at least one row or column, so rows + cols rounds are enough.
    const std::size_t rounds = (rows == 0 || cols == 0) ? 0 : rows + cols;
    for (std::size_t round = 0; round < rounds; ++round) {
        bool found = false;
        std::size_t br = 0, bc = 0;
        float best = 0.0f;
        // The strict comparison keeps the first of equal scores: lowest row, then lowest column.
        for (std::size_t r = 0; r < rows; ++r) {
            if (!row_free[r] || row_blocked[r]) continue;
            for (std::size_t c = 0; c < cols; ++c) {
                if (!col_free[c] || col_blocked[c]) continue;
                const float s = score_at(scores, r, c);
                // NaN fails both comparisons, so it is never the best entry.
                if (s > 0.0f && (!found || s > best)) {
                    found = true;
                    best = s;
                    br = r;
                    bc = c;
                }
            }
        }
        if (!found) break;

        // std::max keeps the rival so far against a NaN.
        float row_rival = 0.0f, col_rival = 0.0f;
        // Rivals are sought in every row and column, paired and blocked ones included, so an
        // earlier pairing does not make a later one look clearer.
        for (std::size_t c = 0; c < cols; ++c)
            if (c != bc) row_rival = std::max(row_rival, score_at(scores, br, c));
        for (std::size_t r = 0; r < rows; ++r)
            if (r != br) col_rival = std::max(col_rival, score_at(scores, r, bc));

        // With factor 1.25 and best 0.8, a rival of 0.7 blocks (0.875 > 0.8) and one of 0.6 does
        // not (0.75).
        if (row_rival * factor > best) {
            row_blocked[br] = true;
        } else if (col_rival * factor > best) {
            col_blocked[bc] = true;
        } else {
            out.pairs.emplace_back(br, bc);
            row_free[br] = false;
            col_free[bc] = false;
        }
    }

    // Blocking leaves the free flag set, so blocked rows and columns are reported here too.
    for (std::size_t r = 0; r < rows; ++r)
        if (row_free[r]) out.free_rows.push_back(r);
    for (std::size_t c = 0; c < cols; ++c)
        if (col_free[c]) out.free_columns.push_back(c);
    return out;
}

}  // namespace quorin
