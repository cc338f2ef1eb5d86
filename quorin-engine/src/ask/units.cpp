/*
 * Joins the tokens after a number one at a time, keeping the longest join that parses as a unit,
 * and compares dimensions.
 */
#include "ask/units.hpp"

namespace quorin {

std::optional<UnitReading> scan_unit_after(const std::vector<Token>& tokens, std::size_t count, std::size_t position) {
    std::optional<UnitReading> best;
    std::string buffer;
    for (std::size_t i = 1; i <= 7; ++i) {
        std::size_t p = position + i;
        if (p >= count || p >= tokens.size()) break;
        const Token& t = tokens[p];
        // Only the first token may stand apart from what precedes it: "5 km / h" stops before the
        // slash and gives "km".
        if (i >= 2 && t.spaced) break;
        switch (t.kind) {
            case TokenKind::Symbol:
                if (std::string_view("/^*()\u00b0%-").find(t.raw) == std::string_view::npos) return best;
                if (i == 1 && t.raw != "%" && t.raw != "\u00b0") return best;
                break;
            case TokenKind::Group: return best;
            case TokenKind::Number:
                if (i == 1) return best;
                break;
            case TokenKind::Word: break;
        }
        buffer += t.raw;
        char last = buffer.back();
        // A join left open is not parsed: at "km/" the earlier "km" stays best until "km/h"
        // replaces it.
        if (last == '(' || last == '*' || last == '-' || last == '/' || last == '^') continue;
        // A join that fails to parse leaves the shorter reading in place and the scan goes on.
        if (auto scale = parse_unit(buffer); scale.ok()) best = UnitReading{buffer, i, *scale};
    }
    return best;
}

bool same_dimensions(const Dimension& a, const Dimension& b) { return a == b; }

bool is_dimensionless(const Dimension& d) { return d == Dimension{}; }

}  // namespace quorin
