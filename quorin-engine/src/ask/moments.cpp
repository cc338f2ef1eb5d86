// Moments told the ways people tell them: by the letters their meanings give them ("m = 0.8"), as a
// variance for a capability that takes the sd, and named only after the number ("give or take 0.1
// (she means that as a standard deviation)").
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index.hpp"
#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/units.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool is_word(const Token& t, std::string_view w) { return t.kind == TokenKind::Word && t.text == w; }

// The letter a meaning names its input by: "prior mean m, 0 < m < 1" gives "m". The last word of
// the meaning's first phrase, when it is one or two letters and words name the input before it.
std::optional<std::string> meaning_letter(const InputDecl& input) {
    const std::string& meaning = input.meaning;
    const std::string phrase = meaning.substr(0, meaning.find_first_of(",(;"));
    const auto words = tokenize_text(phrase);
    if (words.size() < 2 || words.back().kind != TokenKind::Word || words[words.size() - 2].kind != TokenKind::Word)
        return std::nullopt;
    const std::string& letter = words.back().text;
    if (letter.empty() || letter.size() > 2) return std::nullopt;
    return letter;
}

// The number told last before position `at` in its sentence, past a parenthesis opened after it.
std::optional<std::size_t> number_before(const PlacementState& state, std::size_t at) {
    const auto& tokens = state.tokens;
    for (std::size_t k = at; k-- > 0;) {
        if (is_clause_end_symbol(tokens[k])) return std::nullopt;
        if (tokens[k].kind != TokenKind::Number) continue;
        if (state.used_tokens[k]) return std::nullopt;
        return k;
    }
    return std::nullopt;
}

}  // namespace

// Principle: the letter an input's meaning names it by is its symbol in the question ("fit a beta
// to m = 0.8 and s = 0.12" for "prior mean m" and "prior standard deviation s"). Only a letter that
// is no capability's symbol, and that names one input of this one.
const InputDecl* input_by_meaning_letter(const PlacementState& state, std::string_view lower) {
    if (state.index.input_symbols.contains(lower)) return nullptr;
    const InputDecl* found = nullptr;
    for (const auto& input : state.capability.inputs) {
        const auto letter = meaning_letter(input);
        if (!letter || *letter != lower) continue;
        if (found) return nullptr;
        found = &input;
    }
    return found;
}

namespace {

// "a beta prior with mean 0.7 and sd 0.12": a number right after the moment's own name is that
// moment, for a capability that takes one mean and one sd by those roles; only when the question
// tells each once, and not as another mean ("a sample mean of 3", "the posterior mean is 2").
void read_moments_by_name(PlacementState& state) {
    const Capability& c = state.capability;
    const std::array<const InputDecl*, 2> into = {number_input_with_role(c, role::kMean), number_input_with_role(c, role::kSd)};
    if (!into[0] || !into[1]) return;
    const auto& tokens = state.tokens;
    std::array<std::vector<std::size_t>, 2> told;
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Number) continue;
        std::size_t w = k;
        while (w > 0 && (is_word(tokens[w - 1], "of") || is_word(tokens[w - 1], "is") || tokens[w - 1].raw == "=" ||
                         tokens[w - 1].raw == ":"))
            --w;
        if (w == 0 || tokens[w - 1].kind != TokenKind::Word) continue;
        const std::string& word = tokens[w - 1].text;
        const int m = word == "mean" ? 0 : (word == "sd" || word == "deviation") ? 1 : -1;
        if (m < 0) continue;
        if (w >= 2 && (is_word(tokens[w - 2], "sample") || is_word(tokens[w - 2], "posterior") ||
                       is_word(tokens[w - 2], "prior") || is_word(tokens[w - 2], "known")))
            return;
        told[static_cast<std::size_t>(m)].push_back(k);
    }
    if (told[0].size() != 1 || told[1].size() != 1) return;
    for (std::size_t m = 0; m < 2; ++m) {
        const std::size_t k = told[m].front();
        if (state.used_tokens[k] || (k + 1 < tokens.size() && tokens[k + 1].raw == "%")) return;
        if (!number_is_pure(scan_unit_after(tokens, tokens.size(), k))) return;
    }
    for (std::size_t m = 0; m < 2; ++m) {
        place_read_value(state, *into[m], InputValue::real(tokens[told[m].front()].value));
        state.used_tokens[told[m].front()] = true;
    }
}

}  // namespace

namespace {

// "N(5, 3^2)": a normal written with its variance as the square of its sd. The mean, the sd and
// where the closing bracket is.
struct SquaredNormal {
    double mean = 0, sd = 0;
    std::size_t end = 0;
};

std::optional<SquaredNormal> normal_with_square(const std::vector<Token>& tokens, std::size_t k) {
    if (k + 7 >= tokens.size() || tokens[k].raw != "N" || tokens[k + 1].raw != "(" || tokens[k + 1].spaced) return std::nullopt;
    if (tokens[k + 2].kind != TokenKind::Number || tokens[k + 3].raw != "," || tokens[k + 4].kind != TokenKind::Number ||
        tokens[k + 5].raw != "^" || tokens[k + 6].raw != "2" || tokens[k + 7].raw != ")" || tokens[k + 4].value <= 0)
        return std::nullopt;
    return SquaredNormal{tokens[k + 2].value, tokens[k + 4].value, k + 7};
}

// Principle: a normal written with its variance as a square ("X ~ N(10, 2^2)", "a prior of
// N(5, 3^2)") has that sd. Labelled X or Y it is that variable's; otherwise it is the one normal
// the capability takes by its mean and sd, or its prior's, when the question writes one.
void read_normal_with_square(PlacementState& state) {
    const Capability& c = state.capability;
    const auto& tokens = state.tokens;
    std::vector<std::pair<std::size_t, SquaredNormal>> found;
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if (const auto n = normal_with_square(tokens, k)) found.emplace_back(k, *n);
    if (found.empty()) return;
    const auto place = [&](std::string_view mean_role, std::string_view sd_role, std::size_t k, const SquaredNormal& n) {
        const InputDecl* mean = number_input_with_role(c, mean_role);
        const InputDecl* sd = number_input_with_role(c, sd_role);
        if (!mean || !sd) return false;
        place_read_value(state, *mean, InputValue::real(n.mean));
        place_read_value(state, *sd, InputValue::real(n.sd));
        for (std::size_t t = k; t <= n.end; ++t) state.used_tokens[t] = true;
        return true;
    };
    bool labelled = true;
    for (const auto& [k, n] : found) {
        // "X ~ N(...)", "Y ~ N(...)".
        const bool x = k >= 2 && tokens[k - 1].raw == "~" && tokens[k - 2].raw == "X";
        const bool y = k >= 2 && tokens[k - 1].raw == "~" && tokens[k - 2].raw == "Y";
        labelled = labelled && (x || y);
        if (x && place(role::kMeanOfX, role::kSdOfX, k, n)) continue;
        if (y && place(role::kMeanOfY, role::kSdOfY, k, n)) continue;
    }
    if (found.size() != 1) return;
    const auto& [k, n] = found.front();
    if (state.used_tokens[k]) return;
    if (!place(role::kMean, role::kSd, k, n)) place(role::kPriorMean, role::kPriorSd, k, n);
}

// "Before measuring, I'd have said her true pressure is normal with mean 125 and sd 10": what was
// believed before the data is the prior, its moments told by name in that sentence.
void read_belief_before_data(PlacementState& state) {
    const Capability& c = state.capability;
    const InputDecl* mean = number_input_with_role(c, role::kPriorMean);
    const InputDecl* sd = number_input_with_role(c, role::kPriorSd);
    if (!mean || !sd) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (!is_word(tokens[i], "before") || (i > 0 && !is_clause_end_symbol(tokens[i - 1]))) continue;
        if (!tokens[i + 1].text.ends_with("ing") && !in_list(tokens[i + 1].text, {"the", "any"})) continue;
        std::array<std::optional<std::size_t>, 2> told;
        bool clash = false;
        std::size_t k = i + 1;
        for (; k < tokens.size() && !is_clause_end_symbol(tokens[k]); ++k) {
            if (tokens[k].kind != TokenKind::Number || state.used_tokens[k]) continue;
            std::size_t w = k;
            while (w > 0 && (is_word(tokens[w - 1], "of") || tokens[w - 1].raw == "=")) --w;
            const std::string& word = w > 0 ? tokens[w - 1].text : std::string();
            const int m = word == "mean" ? 0 : (word == "sd" || word == "deviation") ? 1 : -1;
            if (m < 0) continue;
            clash = clash || told[static_cast<std::size_t>(m)].has_value();
            told[static_cast<std::size_t>(m)] = k;
        }
        if (clash || !told[0] || !told[1]) continue;
        for (std::size_t m = 0; m < 2; ++m) {
            const std::size_t at = *told[m];
            place_read_value(state, m == 0 ? *mean : *sd, InputValue::real(tokens[at].value));
            state.used_tokens[at] = true;
            if (const auto unit = scan_unit_after(tokens, tokens.size(), at))
                for (std::size_t u = at + 1; u <= at + unit->span && u < tokens.size(); ++u) state.used_tokens[u] = true;
        }
    }
}

}  // namespace

// Principle: a moment told in other words is the moment the capability takes. What was believed
// before the data is the prior ("Before measuring, I'd have said ... mean 125 and sd 10"). "x̄ = 54"
// is the sample mean, by the sign statisticians write it with. A variance told for a capability
// that takes the standard deviation and no variance is the sd's square ("mean 0.6 and
// variance 0.01" is an sd of 0.1). A number named only after it is told ("off by much more than
// 0.15, so take that as the standard deviation", "give or take 0.1 (she means that as a standard
// deviation)") is the value of the input those words name.
void read_moments_told_in_words(PlacementState& state) {
    const Capability& c = state.capability;
    const auto& tokens = state.tokens;
    const InputDecl* sd = number_input_with_role(c, role::kSd);
    bool takes_variance = false;
    for (const auto& input : c.inputs)
        for (const auto& w : reading_words(input)) takes_variance = takes_variance || w == "variance";

    const InputDecl* sample_mean = number_input_with_role(c, role::kSampleMean);
    read_normal_with_square(state);
    read_belief_before_data(state);
    read_moments_by_name(state);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        // "x̄ = 54": the sample mean's own sign, a letter with a bar over it.
        if (sample_mean && is_word(tokens[i], "x") && tokens[i + 1].raw == "\u0304" && !tokens[i + 1].spaced &&
            i + 3 < tokens.size() && (tokens[i + 2].raw == "=" || tokens[i + 2].raw == ":") &&
            tokens[i + 3].kind == TokenKind::Number && !state.used_tokens[i + 3] &&
            number_is_pure(scan_unit_after(tokens, tokens.size(), i + 3))) {
            place_read_value(state, *sample_mean, InputValue::real(tokens[i + 3].value));
            for (std::size_t k = i; k <= i + 3; ++k) state.used_tokens[k] = true;
            continue;
        }
        // "variance 0.01", "a variance of 0.01", "variance = 0.01".
        if (sd && !takes_variance && is_word(tokens[i], "variance")) {
            std::size_t v = i + 1;
            while (v < tokens.size() && (is_word(tokens[v], "of") || is_word(tokens[v], "is") || tokens[v].raw == "="))
                ++v;
            if (v < tokens.size() && tokens[v].kind == TokenKind::Number && !state.used_tokens[v] &&
                tokens[v].value >= 0 && (v + 1 >= tokens.size() || tokens[v + 1].raw != "%")) {
                place_read_value(state, *sd, InputValue::real(std::sqrt(tokens[v].value)));
                state.used_tokens[i] = state.used_tokens[v] = true;
            }
            continue;
        }
        // "(she means) that as a standard deviation", "take that as the sd", "which I treat as the sd".
        if (!is_word(tokens[i], "that") && !is_word(tokens[i], "which")) continue;
        std::size_t k = i + 1;
        while (k < tokens.size() && k <= i + 3 && tokens[k].kind == TokenKind::Word && !is_word(tokens[k], "as") &&
               !is_word(tokens[k], "is"))
            ++k;
        if (k < tokens.size() && (is_word(tokens[k], "as") || is_word(tokens[k], "is"))) ++k;
        else continue;
        if (k < tokens.size() && (is_word(tokens[k], "a") || is_word(tokens[k], "an") || is_word(tokens[k], "the"))) ++k;
        // The words up to the end of the clause or the parenthesis name one input, all of them.
        std::vector<std::string> named;
        std::size_t end = k;
        for (; end < tokens.size() && tokens[end].kind == TokenKind::Word; ++end) named.push_back(fold_word(tokens[end].text));
        if (named.empty() || named.size() > 3 ||
            !(end == tokens.size() || is_context_end_symbol(tokens[end]) || tokens[end].raw == ")"))
            continue;
        const InputDecl* input = nullptr;
        bool one = true;
        for (const auto& candidate : c.inputs) {
            if (candidate.type != "number") continue;
            const WordSet words = input_word_set(c, candidate);
            bool all = true;
            for (const auto& w : named) all = all && words.contains(w);
            if (!all) continue;
            one = one && !input;
            input = &candidate;
        }
        if (!input || !one) continue;
        const auto v = number_before(state, i);
        if (!v) continue;
        // "give or take 10 percentage points (she means that as an sd)": a moment of a share told in
        // percent is that share's fraction; a percentage of anything else is no moment.
        const bool percent = *v + 1 < tokens.size() && (tokens[*v + 1].raw == "%" || is_word(tokens[*v + 1], "percent") ||
                                                        is_word(tokens[*v + 1], "percentage"));
        const auto of_a_share = [](const InputDecl* d) {
            if (!d) return false;
            for (std::string_view w : {"proportion", "probability", "rate", "share", "fraction", "percent"})
                if (reading_names_contain(*d, w)) return true;
            return false;
        };
        if (percent && !of_a_share(input) && !of_a_share(number_input_with_role(c, role::kMean))) continue;
        place_read_value(state, *input, InputValue::real(percent ? tokens[*v].value / 100.0 : tokens[*v].value));
        state.used_tokens[*v] = true;
        for (std::size_t w = i; w < end; ++w) state.used_tokens[w] = true;
    }
}

}  // namespace quorin
