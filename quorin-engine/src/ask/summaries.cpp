// Samples told by their summary rather than their values: how many there were and what they
// averaged, in the words people report a sample with.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ask/notation.hpp"
#include "ask/place.hpp"
#include "ask/roles.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool is_word(const Token& t, std::string_view w) { return t.kind == TokenKind::Word && t.text == w; }

// A count written as a numeral or spelled ("ten trials"), with whether it was spelled.
std::optional<std::pair<std::int64_t, bool>> count_at(const Token& t) {
    static constexpr std::array<std::string_view, 13> kSpelled = {"zero", "one",   "two",   "three",  "four",
                                                                  "five", "six",   "seven", "eight",  "nine",
                                                                  "ten",  "eleven", "twelve"};
    if (t.kind == TokenKind::Number) {
        const auto n = exact_whole_number(t.raw);
        if (n && *n >= 1) return std::pair{*n, false};
        return std::nullopt;
    }
    for (std::size_t k = 0; k < kSpelled.size(); ++k)
        if (t.kind == TokenKind::Word && t.text == kSpelled[k] && k >= 1)
            return std::pair{static_cast<std::int64_t>(k), true};
    return std::nullopt;
}

// The word that says a sample's average: "averaged", "an average of", "a mean (drop) of".
bool says_average(const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    const std::string& w = t.text;
    return w == "averaged" || w == "averaging" || w == "average" || w == "averages" || w == "mean";
}

// "16 bottles", "25 replicate measurements", "ten trials": a count followed within three words by
// a plural noun, so that it counts things rather than measures them.
bool counts_things(const std::vector<Token>& tokens, std::size_t i) {
    for (std::size_t k = i + 1; k < tokens.size() && k <= i + 3; ++k) {
        if (tokens[k].kind != TokenKind::Word) return false;
        const std::string& w = tokens[k].text;
        if (says_average(tokens[k])) return false;
        if (w == "people" || (w.size() > 3 && w.back() == 's' && fold_word(w) != w)) return true;
    }
    return false;
}

bool in_clause_with_prior(const std::vector<Token>& tokens, std::size_t i) {
    std::size_t from = i, to = i + 1;
    while (from > 0 && !is_clause_end_symbol(tokens[from - 1])) --from;
    while (to < tokens.size() && !is_clause_end_symbol(tokens[to])) ++to;
    for (std::size_t k = from; k < to; ++k)
        if (tokens[k].kind == TokenKind::Word && fold_word(tokens[k].text) == "prior") return true;
    return false;
}

}  // namespace

// Principle: a sample told by its size and its average ("a sample of 16 bottles averaged 497.5 ml",
// "ten trials averaged 320 ms", "the mean of 25 measurements was 10.4", "25 patients had a mean
// drop of 3.2") gives the sample size and the sample mean, for a capability that takes the sample
// by its summary. The count counts things (a plural noun follows it) and the average is said of
// them in the same clause; a clause that speaks of a prior tells the prior's mean, not the sample's.
// "a sample of 16" and "25 observations" alone still give the size.
void read_sample_summary(PlacementState& state) {
    const InputDecl* n = input_with_role(state.capability, role::kSampleSize);
    if (!n || n->type != "integer") return;
    const InputDecl* mean = number_input_with_role(state.capability, role::kSampleMean);
    if (mean && dimensioned_kind(state.engine, mean->kind)) mean = nullptr;
    const auto& tokens = state.tokens;

    // The first free number after an average word, past words and "=" only ("a mean drop in
    // systolic pressure of x̄ = 3.2 mmHg"), in the same clause.
    const auto average_value = [&](std::size_t a) -> std::optional<std::size_t> {
        for (std::size_t k = a + 1; k < tokens.size() && k <= a + 9; ++k) {
            const Token& t = tokens[k];
            if (t.kind == TokenKind::Number) {
                if (state.used_tokens[k] || (k + 1 < tokens.size() && tokens[k + 1].raw == "%")) return std::nullopt;
                return k;
            }
            if (t.kind == TokenKind::Word && !says_average(t) && !is_word(t, "prior")) continue;
            // "x̄ = 3.2": the mean's own sign and an equals sign.
            if (t.kind == TokenKind::Symbol && !is_context_end_symbol(t) && t.raw != "(" && t.raw != ")") continue;
            return std::nullopt;
        }
        return std::nullopt;
    };
    const auto place_mean = [&](std::size_t v) {
        state.used_tokens[v] = true;
        if (const auto unit = scan_unit_after(tokens, tokens.size(), v))
            for (std::size_t k = v + 1; k <= v + unit->span && k < tokens.size(); ++k) state.used_tokens[k] = true;
        place_read_value(state, *mean, InputValue::real(tokens[v].value));
    };
    const auto place_size = [&](std::size_t i, std::pair<std::int64_t, bool> count) {
        place_read_value(state, *n, InputValue::integer(count.first));
        state.used_tokens[i] = true;
        if (count.second) ++state.reading.spelled_read;
    };

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (state.used_tokens[i]) continue;
        const auto count = count_at(tokens[i]);
        if (!count) continue;
        // "n = 25" is read by its symbol.
        if (i >= 2 && (tokens[i - 1].raw == "=" || tokens[i - 1].raw == ":") &&
            state.index.input_symbols.contains(tokens[i - 2].text))
            continue;
        const bool numeral = !count->second;
        const bool of_sample = numeral && i >= 2 && tokens[i - 1].text == "of" &&
                               (tokens[i - 2].text == "sample" || tokens[i - 2].text == "samples");
        const bool counted = numeral && i + 1 < tokens.size() &&
                             (tokens[i + 1].text == "observations" || tokens[i + 1].text == "readings" ||
                              tokens[i + 1].text == "measurements" || tokens[i + 1].text == "data");
        std::optional<std::size_t> value;
        if (mean && counts_things(tokens, i) && !in_clause_with_prior(tokens, i)) {
            // "16 bottles averaged 497.5": the average said after the count, in its clause.
            for (std::size_t k = i + 1; k < tokens.size() && !is_clause_end_symbol(tokens[k]) && !value; ++k) {
                if (tokens[k].kind == TokenKind::Number) break;
                if (says_average(tokens[k])) value = average_value(k);
            }
            // "the mean of 25 measurements was 10.4": the average said before it.
            if (!value && i >= 2 && tokens[i - 1].text == "of" && says_average(tokens[i - 2]))
                for (std::size_t k = i + 1; k < tokens.size() && k <= i + 6 && !value; ++k) {
                    if (tokens[k].kind == TokenKind::Number || is_clause_end_symbol(tokens[k])) break;
                    if (is_word(tokens[k], "was") || is_word(tokens[k], "is") || tokens[k].raw == "=" ||
                        tokens[k].raw == ":")
                        value = average_value(k);
                }
        }
        if (value) {
            place_size(i, *count);
            place_mean(*value);
        } else if (of_sample || counted) {
            place_size(i, *count);
        }
    }
}

}  // namespace quorin
