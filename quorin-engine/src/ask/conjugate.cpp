// A conjugate update told as a prior and counts: the posterior a capability takes is the prior's
// parameters plus the counts, and a posterior stated with the prior and counts behind it is one
// value, not three.
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "ask/lists.hpp"
#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool is_word(const Token& t, std::string_view w) { return t.kind == TokenKind::Word && t.text == w; }

// "45 signups out of 1000 visitors", "18 successes out of 25", "60 of 1000", "12 successes in 20
// trials": a count, at most two words, "out of", "of" or (after a word) "in", and its whole.
struct CountOfWhole {
    std::int64_t k = 0, n = 0;
    std::size_t at = 0, whole = 0;  // the two numbers' positions
};

std::vector<CountOfWhole> counts_of_wholes(const PlacementState& state) {
    const auto& tokens = state.tokens;
    std::vector<CountOfWhole> found;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || state.used_tokens[i]) continue;
        std::size_t k = i + 1;
        while (k < tokens.size() && k <= i + 2 && tokens[k].kind == TokenKind::Word && !is_word(tokens[k], "out") &&
               !is_word(tokens[k], "of") && !is_word(tokens[k], "in"))
            ++k;
        if (k < tokens.size() && is_word(tokens[k], "out")) ++k;
        if (k >= tokens.size() || !(is_word(tokens[k], "of") || (is_word(tokens[k], "in") && k > i + 1))) continue;
        ++k;
        if (k >= tokens.size() || tokens[k].kind != TokenKind::Number || state.used_tokens[k]) continue;
        if (k + 1 < tokens.size() && tokens[k + 1].raw == "%") continue;
        const auto a = exact_whole_number(tokens[i].raw);
        const auto b = exact_whole_number(tokens[k].raw);
        if (!a || !b || *a < 0 || *b < *a) continue;
        found.push_back({*a, *b, i, k});
        i = k;
    }
    return found;
}

// The flat prior's words ("uniform priors on both", "a flat prior"): the positions of "flat" or
// "uniform" next to "prior".
std::vector<std::size_t> flat_prior_words(const PlacementState& state) {
    const auto& tokens = state.tokens;
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (state.used_tokens[i] || !(is_word(tokens[i], "flat") || is_word(tokens[i], "uniform"))) continue;
        for (std::size_t k = i + 1; k < tokens.size() && k <= i + 3; ++k)
            if (tokens[k].kind == TokenKind::Word && fold_word(tokens[k].text) == "prior") {
                found.push_back(i);
                break;
            }
    }
    return found;
}

}  // namespace

// Principle: a conjugate update told as a prior and counts gives the posterior a capability takes.
// "Starting from uniform priors on both signup rates, variant A got 45 signups out of 1000 visitors
// and variant B got 60 out of 1000" is Beta(1 + 45, 1 + 955) for A and Beta(1 + 60, 1 + 940) for B,
// for a capability whose Beta parameters are each variant's posterior. Each count is labelled by
// the letter told before it; both letters, once each, or nothing is read.
void read_update_of_labelled_priors(PlacementState& state) {
    const Capability& c = state.capability;
    std::array<std::array<const InputDecl*, 2>, 2> into{};
    for (int which = 0; which < 2; ++which)
        for (int p = 0; p < 2; ++p) {
            const char label = which == 0 ? 'A' : 'B';
            into[which][p] = number_input_with_role(c, labelled_role(label, p == 0 ? role::kBetaAlpha : role::kBetaBeta));
            if (!into[which][p] || !reading_names_contain(*into[which][p], "posterior")) return;
            // The prior read as flat, and nothing else yet.
            const auto placed = state.placed_values.find(into[which][p]->symbol);
            if (placed == state.placed_values.end() || !(placed->second == InputValue::real(1.0)))
                return;
        }
    const auto& tokens = state.tokens;
    const auto counts = counts_of_wholes(state);
    if (counts.size() != 2) return;
    std::array<std::optional<CountOfWhole>, 2> labelled;
    std::size_t from = 0;
    for (const auto& count : counts) {
        std::optional<int> label;
        for (std::size_t k = count.at; k-- > from;) {
            if (tokens[k].kind == TokenKind::Word && (tokens[k].raw == "A" || tokens[k].raw == "B")) {
                label = tokens[k].raw == "A" ? 0 : 1;
                break;
            }
            if (is_clause_end_symbol(tokens[k])) break;
        }
        if (!label || labelled[static_cast<std::size_t>(*label)]) return;
        labelled[static_cast<std::size_t>(*label)] = count;
        from = count.whole + 1;
    }
    for (int which = 0; which < 2; ++which) {
        const CountOfWhole& count = *labelled[static_cast<std::size_t>(which)];
        const double posterior[2] = {1.0 + static_cast<double>(count.k), 1.0 + static_cast<double>(count.n - count.k)};
        for (int p = 0; p < 2; ++p)
            state.placed_values.insert_or_assign(into[which][p]->symbol, InputValue::real(posterior[p]));
        state.used_tokens[count.at] = state.used_tokens[count.whole] = true;
    }
}

// Principle: a posterior stated with the prior and counts behind it is the posterior. "With a
// uniform prior and 18 successes out of 25, my posterior is Beta(19, 8)" tells one Beta, for a
// capability that takes one and no counts; the prior and the counts are the story of how it came,
// read when they add up to it (1 + 18 and 1 + 7) and left unread when they do not.
void read_posterior_with_its_story(PlacementState& state) {
    const Capability& c = state.capability;
    const InputDecl* alpha = number_input_with_role(c, role::kBetaAlpha);
    const InputDecl* beta = number_input_with_role(c, role::kBetaBeta);
    if (!alpha || !beta || input_with_role(c, role::kSuccesses) || input_with_role(c, role::kTrials)) return;
    const auto& tokens = state.tokens;
    // The stated posterior: "posterior is Beta(19, 8)", "a Beta(19, 8) posterior".
    std::optional<std::array<double, 2>> posterior;
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Group || tokens[k].spaced || !is_word(tokens[k - 1], "beta")) continue;
        bool named = k + 1 < tokens.size() && is_word(tokens[k + 1], "posterior");
        for (std::size_t b = k >= 5 ? k - 5 : 0; b + 1 < k && !named; ++b) named = is_word(tokens[b], "posterior");
        if (!named) continue;
        const auto list = parse_list_text(tokens[k].raw);
        if (!list || !list->is_array() || list->size() != 2) return;
        const auto a = list->items()[0].as_f64();
        const auto b = list->items()[1].as_f64();
        if (!a || !b || posterior) return;
        posterior = std::array<double, 2>{*a, *b};
    }
    if (!posterior) return;
    const auto flat = flat_prior_words(state);
    const auto counts = counts_of_wholes(state);
    if (flat.size() != 1 || counts.size() != 1) return;
    const CountOfWhole& count = counts.front();
    if (1.0 + static_cast<double>(count.k) != (*posterior)[0] ||
        1.0 + static_cast<double>(count.n - count.k) != (*posterior)[1])
        return;
    state.used_tokens[flat.front()] = state.used_tokens[count.at] = state.used_tokens[count.whole] = true;
}

}  // namespace quorin
