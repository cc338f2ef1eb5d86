// A symmetric prior told by its one value: "a symmetric Dirichlet prior with every concentration
// equal to 2" over as many categories as the counts have.
#include <optional>
#include <string_view>
#include <vector>

#include "ask/notation.hpp"
#include "ask/words.hpp"
#include "base/textspan.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool is_word(const Token& t, std::string_view w) { return t.kind == TokenKind::Word && t.text == w; }

// "six", "6": a count of categories said with "all" or "each of the".
std::optional<std::size_t> count_at(const Token& t) {
    if (const auto n = t.kind == TokenKind::Word ? number_word_value(t.text) : std::nullopt; n && *n >= 2 && *n <= 12)
        return static_cast<std::size_t>(*n);
    if (t.kind == TokenKind::Number)
        if (const auto n = exact_whole_number(t.raw); n && *n >= 2 && *n <= 1000) return static_cast<std::size_t>(*n);
    return std::nullopt;
}

// The lengths of the lists of counts the question tells outside [from, to): runs of numbers joined
// by commas and "and", and items told one by one.
std::vector<std::size_t> list_lengths(const PlacementState& state, std::size_t from, std::size_t to) {
    const auto& tokens = state.tokens;
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if ((i >= from && i < to) || tokens[i].kind != TokenKind::Number || state.used_tokens[i]) continue;
        std::size_t length = 1, k = i;
        while (true) {
            std::size_t next = k + 1;
            if (next < tokens.size() && tokens[next].raw == ",") ++next;
            if (next < tokens.size() && is_word(tokens[next], "and")) ++next;
            if (next == k + 1 || next >= tokens.size() || tokens[next].kind != TokenKind::Number) break;
            k = next;
            ++length;
        }
        if (length < 3)
            if (const auto items = items_told_one_by_one(state, i)) {
                length = items->first.size();
                k = items->first.back();
            }
        if (length >= 2) lengths.push_back(length);
        i = k;
    }
    return lengths;
}

}  // namespace

// Principle: a symmetric prior is told by its one value. "A symmetric Dirichlet prior with every
// concentration equal to 2", "all six concentration parameters equal to 2" give the value to each
// category: as many as the question says ("all six"), or as the one list of counts has. With no
// such count, or a count the list does not match, the words stay unread.
void read_symmetric_prior(PlacementState& state) {
    const InputDecl* concentrations = input_with_role(state.capability, role::kDirichlet);
    if (!concentrations || concentrations->type != "vector" || state.placed_values.contains(concentrations->symbol))
        return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!is_word(tokens[i], "symmetric") && !is_word(tokens[i], "every") && !is_word(tokens[i], "all") &&
            !is_word(tokens[i], "each"))
            continue;
        // The clause of the prior: it names the Dirichlet or its concentrations.
        std::size_t from = i, to = i + 1;
        while (from > 0 && !is_clause_end_symbol(tokens[from - 1])) --from;
        while (to < tokens.size() && !is_clause_end_symbol(tokens[to])) ++to;
        bool names_prior = false;
        for (std::size_t k = from; k < to; ++k)
            names_prior = names_prior || is_word(tokens[k], "dirichlet") || is_word(tokens[k], "concentration") ||
                          is_word(tokens[k], "concentrations");
        if (!names_prior) continue;
        // "all six", "each of the three": the count of categories, said in the clause.
        std::optional<std::size_t> count;
        std::size_t count_at_k = tokens.size();
        for (std::size_t a = i; a < to && !count; ++a) {
            if (!is_word(tokens[a], "all") && !is_word(tokens[a], "each")) continue;
            std::size_t c = a + 1;
            if (c + 2 < to && is_word(tokens[c], "of") && is_word(tokens[c + 1], "the")) c += 2;
            if (c < to && (count = count_at(tokens[c]))) count_at_k = c;
        }
        // The one value: the only other number of the clause, after the words that say it is equal.
        std::optional<std::size_t> value;
        bool more = false;
        for (std::size_t k = i + 1; k < to; ++k) {
            if (k == count_at_k || tokens[k].kind != TokenKind::Number) continue;
            if (state.used_tokens[k] || value) more = true;
            value = k;
        }
        if (!value || more || tokens[*value].value <= 0 ||
            (*value + 1 < tokens.size() && tokens[*value + 1].raw == "%"))
            continue;
        const auto lengths = list_lengths(state, *value, *value + 1);
        if (!count) {
            if (lengths.size() == 1) count = lengths.front();
        } else if (lengths.size() != 1 || lengths.front() != *count) {
            count.reset();
        }
        if (!count) continue;
        JsonValue alpha = JsonValue::array();
        for (std::size_t k = 0; k < *count; ++k) alpha.push(JsonValue::number_text(tokens[*value].raw));
        place_read_value(state, *concentrations, InputValue::json_value(std::move(alpha)));
        state.used_tokens[*value] = true;
        if (count_at_k < tokens.size()) {
            state.used_tokens[count_at_k] = true;
            if (tokens[count_at_k].kind == TokenKind::Word) ++state.reading.spelled_read;
        }
        return;
    }
}

}  // namespace quorin
