// Principles of reading that stand for what people mean by words rather than by numbers: a prior
// called flat, a fair coin, a count of the other outcome. Each gives an input the value anyone who
// asks the question means, and only where the capability takes that input by its role.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include <string_view>

#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/roles.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool is_word(const Token& t, std::string_view w) { return t.kind == TokenKind::Word && t.text == w; }

// The clause around position i: from the last clause end before it to the first after it.
std::pair<std::size_t, std::size_t> clause_around(const std::vector<Token>& tokens, std::size_t i) {
    std::size_t from = i, to = i + 1;
    while (from > 0 && !is_clause_end_symbol(tokens[from - 1])) --from;
    while (to < tokens.size() && !is_clause_end_symbol(tokens[to])) ++to;
    return {from, to};
}

bool clause_says(const std::vector<Token>& tokens, std::size_t i, std::initializer_list<std::string_view> words) {
    const auto [from, to] = clause_around(tokens, i);
    for (std::size_t k = from; k < to; ++k)
        for (const auto w : words)
            if (is_word(tokens[k], w)) return true;
    return false;
}

// Whether the capability's own method or assumptions say the prior is uniform: a flat prior stated
// then is the capability's own, and tells nothing new.
bool assumes_uniform_prior(const Capability& c) {
    const auto says = [](const std::string& text) {
        return text.find("uniform prior") != std::string::npos || text.find("flat prior") != std::string::npos;
    };
    if (says(c.method)) return true;
    for (const auto& a : c.assumptions)
        if (says(a)) return true;
    return false;
}

}  // namespace

// Principle: a flat or uniform prior on a proportion is Beta(1, 1), to anyone who asks ("with a flat
// prior", "uniform priors on both rates"). A capability that takes a Beta prior gets it; one that
// says itself the prior is uniform has it already; any other cannot take the prior stated (a
// Jeffreys interval, a normal model), so the words stay unread and block the answer rather than be
// answered under a prior the person did not state.
void read_flat_prior(PlacementState& state) {
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (state.used_tokens[i] || !(is_word(tokens[i], "flat") || is_word(tokens[i], "uniform"))) continue;
        // The prior itself: "a flat prior", "uniform Beta prior", "the prior is flat".
        bool prior = false, plural = false;
        for (std::size_t k = i > 3 ? i - 3 : 0; k < tokens.size() && k <= i + 3; ++k) {
            if (is_clause_end_symbol(tokens[k]) && k != i) {
                if (k > i) break;
                prior = plural = false;
                continue;
            }
            if (tokens[k].kind != TokenKind::Word) continue;
            if (fold_word(tokens[k].text) != "prior") continue;
            prior = true;
            plural = plural || tokens[k].text != "prior";
        }
        // "p is uniform on (0, 1)", "uniform between 0 and 1": a proportion's whole range, a flat prior.
        std::vector<std::size_t> range;
        if (i + 2 < tokens.size() && (is_word(tokens[i + 1], "on") || is_word(tokens[i + 1], "over")) &&
            tokens[i + 2].kind == TokenKind::Group) {
            std::string g;
            for (char ch : tokens[i + 2].raw)
                if (ch != ' ') g += ch;
            if (g == "(0,1)" || g == "[0,1]") range = {i + 1, i + 2};
        }
        if (i + 4 < tokens.size() && is_word(tokens[i + 1], "between") && tokens[i + 2].kind == TokenKind::Number &&
            tokens[i + 2].value == 0.0 && is_word(tokens[i + 3], "and") && tokens[i + 4].kind == TokenKind::Number &&
            tokens[i + 4].value == 1.0)
            range = {i + 1, i + 2, i + 3, i + 4};
        if (!prior && range.empty()) continue;
        for (std::size_t k : range) state.used_tokens[k] = true;
        const Capability& c = state.capability;
        const InputDecl* alpha = number_input_with_role(c, role::kBetaAlpha);
        const InputDecl* beta = number_input_with_role(c, role::kBetaBeta);
        state.used_tokens[i] = true;
        if (alpha && beta) {
            place_read_value(state, *alpha, InputValue::real(1.0));
            place_read_value(state, *beta, InputValue::real(1.0));
            continue;
        }
        // Two proportions, each with its prior: "uniform priors on both", "a flat prior for each".
        bool both = false;
        for (const bool lettered : {false, true}) {
            const InputDecl* pair[4];
            for (int which = 0; which < 2; ++which)
                for (int p = 0; p < 2; ++p) {
                    const std::string_view r = p == 0 ? role::kBetaAlpha : role::kBetaBeta;
                    pair[which * 2 + p] = number_input_with_role(
                        c, lettered ? labelled_role(which == 0 ? 'A' : 'B', r) : nth_role(which, r));
                }
            if (!pair[0] || !pair[1] || !pair[2] || !pair[3]) continue;
            // Otherwise one of the two is flat, and its notation or its words say which.
            both = true;
            if (plural || clause_says(tokens, i, {"both", "each", "all", "either"}))
                for (const InputDecl* input : pair) place_read_value(state, *input, InputValue::real(1.0));
        }
        if (!both && !assumes_uniform_prior(c)) ++state.reading.unread;
    }
}

}  // namespace quorin
