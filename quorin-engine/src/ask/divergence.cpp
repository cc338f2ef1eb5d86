// An asymmetric measure of two distributions: which one it measures from which, read from how the
// question names the two.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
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

// One distribution as the question describes it: by notation ("N(0, 1)", "Beta(2, 20)") or by
// its moments ("normal with mean 2.5 and sd 0.5", "mean 2, sd 1").
struct Argument {
    std::string family;  // "normal" or a notation's word
    std::array<double, 2> values{};
    std::size_t from = 0, to = 0;  // its tokens, [from, to)
    std::vector<std::size_t> used;
};

// The word a moment's number is told with ("mean 2", "sd of 1", "standard deviation = 1.5",
// "(mean -1, sd 0.5)"): 0 for a mean, 1 for an sd, 2 for any other word such as a variance.
int moment_of(const std::vector<Token>& tokens, std::size_t k, std::size_t& word) {
    std::size_t w = k;
    while (w > 0 && (is_word(tokens[w - 1], "of") || is_word(tokens[w - 1], "is") || tokens[w - 1].raw == "=" ||
                     tokens[w - 1].raw == ":"))
        --w;
    if (w == 0 || tokens[w - 1].kind != TokenKind::Word) return -1;
    word = w - 1;
    const std::string folded = fold_word(tokens[w - 1].text);
    if (folded == "mean" || folded == "mu") return 0;
    if (folded == "sd" || folded == "deviation" || folded == "sigma") return 1;
    return 2;
}

// "both written as (mean, sd)": the question says how its N(a, b) is to be read.
bool says_mean_and_sd(const std::vector<Token>& tokens) {
    for (std::size_t k = 0; k + 4 < tokens.size(); ++k)
        if (tokens[k].raw == "(" && is_word(tokens[k + 1], "mean") && tokens[k + 2].raw == "," &&
            (is_word(tokens[k + 3], "sd") || is_word(tokens[k + 3], "standard")))
            return true;
    return false;
}

// "N(1, 4), where 4 is the variance": the question says the second parameter is a variance.
std::optional<std::size_t> says_variance(const std::vector<Token>& tokens, double value) {
    for (std::size_t k = 0; k + 3 < tokens.size(); ++k)
        if (tokens[k].kind == TokenKind::Number && tokens[k].value == value && is_word(tokens[k + 1], "is") &&
            (is_word(tokens[k + 2], "variance") || (is_word(tokens[k + 2], "the") && is_word(tokens[k + 3], "variance"))))
            return k;
    return std::nullopt;
}

// Every distribution described, in written order; nothing when a moment is told without its
// partner or a number is told as another moment (a variance).
std::optional<std::vector<Argument>> described_arguments(const std::vector<Token>& tokens) {
    const bool mean_and_sd = says_mean_and_sd(tokens);
    std::vector<Argument> found;
    std::optional<Argument> open;  // a normal whose mean or sd is told so far
    std::array<bool, 2> told{};
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Group && k > 0 && !t.spaced && t.raw.starts_with('(') &&
            tokens[k - 1].kind == TokenKind::Word) {
            const auto list = parse_list_text(t.raw);
            if (!list || !list->is_array() || list->size() != 2) continue;
            const auto a = list->items()[0].as_f64();
            auto b = list->items()[1].as_f64();
            if (!a || !b) continue;
            Argument arg;
            if (tokens[k - 1].raw == "N") {
                // N(m, s) is a mean and a variance to some readers: only s = 1 or the question's own
                // word settles it.
                const auto variance = *b != 1.0 && !mean_and_sd ? says_variance(tokens, *b) : std::nullopt;
                if (*b != 1.0 && !mean_and_sd && !variance) return std::nullopt;
                arg.family = "normal";
                if (variance) {
                    b = std::sqrt(*b);
                    arg.used.push_back(*variance);
                }
            } else {
                for (const auto& n : kNotations)
                    if (tokens[k - 1].text == n.word) arg.family = n.word;
                if (arg.family.empty()) continue;
            }
            if (open) return std::nullopt;
            arg.values = {*a, *b};
            arg.from = k - 1;
            arg.to = k + 1;
            arg.used.push_back(k);
            found.push_back(std::move(arg));
            continue;
        }
        // "the standard normal": mean 0 and sd 1.
        if (is_word(t, "normal") && k > 0 && is_word(tokens[k - 1], "standard")) {
            if (open) return std::nullopt;
            found.push_back(Argument{"normal", {0.0, 1.0}, k - 1, k + 1, {}});
            continue;
        }
        if (t.kind != TokenKind::Number) continue;
        std::size_t word = k;
        const int m = moment_of(tokens, k, word);
        if (m < 0) continue;
        if (m == 2) {
            // A number told by another word: whatever it is, it is no mean or sd of the pair.
            if (open) return std::nullopt;
            continue;
        }
        if (!open) {
            open = Argument{"normal", {}, word, k + 1, {}};
            told = {false, false};
        }
        if (told[static_cast<std::size_t>(m)]) return std::nullopt;
        told[static_cast<std::size_t>(m)] = true;
        open->values[static_cast<std::size_t>(m)] = t.value;
        open->from = std::min(open->from, word);
        open->to = k + 1;
        open->used.push_back(k);
        if (told[0] && told[1]) {
            found.push_back(std::move(*open));
            open.reset();
        }
    }
    if (open) return std::nullopt;
    return found;
}

// "KL(q || p)", "D(P ‖ Q)": the two names a divergence is written with, and where it stands.
struct Bar {
    std::size_t start = 0, end = 0;  // the name before the bracket to the closing bracket
    std::array<std::string, 2> names;
};

std::vector<Bar> bars_in(const std::vector<Token>& tokens) {
    std::vector<Bar> bars;
    for (std::size_t i = 0; i + 5 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || tokens[i + 1].raw != "(" || tokens[i + 1].spaced ||
            tokens[i + 2].kind != TokenKind::Word)
            continue;
        std::size_t k = i + 3;
        if (tokens[k].raw == "‖") {
            ++k;
        } else if (tokens[k].raw == "|" && tokens[k + 1].raw == "|") {
            k += 2;
        } else {
            continue;
        }
        if (k + 1 >= tokens.size() || tokens[k].kind != TokenKind::Word || tokens[k + 1].raw != ")") continue;
        bars.push_back(Bar{i, k + 1, {tokens[i + 2].text, tokens[k].text}});
    }
    return bars;
}

// The story's other words for the names people give the two: what was believed before the data
// and after it, what is true and what a model assumes.
bool names_the_same(std::string_view name, const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    if (t.text == name) return true;
    struct Alias {
        std::string_view name;
        std::array<std::string_view, 4> words;
    };
    static constexpr std::array<Alias, 4> kAliases = {{{"prior", {"before", "", "", ""}},
                                                       {"posterior", {"after", "afterwards", "updated", ""}},
                                                       {"truth", {"true", "actual", "", ""}},
                                                       {"model", {"assumed", "assumes", "approximation", "approximating"}}}};
    for (const auto& a : kAliases)
        if (a.name == name)
            for (const auto w : a.words)
                if (!w.empty() && t.text == w) return true;
    return false;
}

bool is_ordinal(const Token& t, int& which) {
    if (is_word(t, "first")) return (which = 0), true;
    if (is_word(t, "second")) return (which = 1), true;
    return false;
}

// What tells one described distribution from the other, in the words around it.
struct Told {
    std::optional<std::string> name;  // one of the bars' names
    std::optional<int> ordinal;       // "first", "second"
    std::vector<std::size_t> words;
    bool clash = false;               // two names or two ordinals
};

}  // namespace

// Principle: the direction of an asymmetric measure is read from how the question names its two
// arguments. A divergence of two distributions is not the divergence the other way round, so the
// two described ("p, normal with mean 2.5 and sd 0.5", "Prior N(0, 3)", "Beta(2, 20) before the
// campaign") are numbered only by what the question says of them: by ordinals ("First normal: ...",
// "as the second"), else by the order of a written divergence ("KL(posterior ‖ prior)"), else by
// "in that order". Numbered by ordinals, the written divergence asks which way round ("the reverse
// KL, KL(q || p)"), and both ways written ask for both. Anything less certain is left to the other
// readers, and a direction the capability cannot give stays unread.
bool read_divergence_direction(PlacementState& state) {
    const Capability& c = state.capability;
    const OutputDecl* forward = output_with_role(c, role::kDivergenceFirstFromSecond);
    const OutputDecl* backward = output_with_role(c, role::kDivergenceSecondFromFirst);
    const auto& tokens = state.tokens;
    const auto args = described_arguments(tokens);
    if (!args || args->size() != 2 || (*args)[0].family != (*args)[1].family) return false;
    std::array<std::string_view, 2> roles = {role::kMean, role::kSd};
    for (const auto& n : kNotations)
        if ((*args)[0].family == n.word) roles = n.roles;
    const InputDecl* into[2][2];
    for (int which = 0; which < 2; ++which)
        for (int p = 0; p < 2; ++p)
            if (!(into[which][p] = number_input_with_role(c, nth_role(which, roles[p])))) return false;

    const std::vector<Bar> bars = bars_in(tokens);
    // Without the divergence's roles, only a written divergence numbers the two.
    if (!forward && !backward && bars.empty()) return false;
    const auto in_bar = [&](std::size_t k) {
        return std::any_of(bars.begin(), bars.end(), [&](const Bar& b) { return k >= b.start && k <= b.end; });
    };
    std::vector<std::string> names;
    for (const auto& b : bars)
        for (const auto& n : b.names)
            if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);

    // Each distribution's words: from the end of the one before (or its clause's start) to the start
    // of the next (or its clause's end). Between the two, a name right after notation ("Beta(1, 1)
    // prior") is the first's, and the rest splits at the last "and", "but" or clause end.
    const auto separates = [&](const Token& t) {
        return is_clause_end_symbol(t) || is_word(t, "and") || is_word(t, "but") || is_word(t, "while");
    };
    const Argument& a0 = (*args)[0];
    const Argument& a1 = (*args)[1];
    std::size_t from0 = a0.from;
    while (from0 > 0 && !is_clause_end_symbol(tokens[from0 - 1])) --from0;
    std::size_t to1 = a1.to;
    while (to1 < tokens.size() && !is_clause_end_symbol(tokens[to1])) ++to1;
    std::size_t split = a0.to;
    if (split < a1.from && tokens[split].kind == TokenKind::Word &&
        std::any_of(names.begin(), names.end(), [&](const std::string& n) { return names_the_same(n, tokens[split]); }))
        ++split;
    for (std::size_t k = a1.from; k > split; --k)
        if (separates(tokens[k - 1])) {
            split = k - 1;
            break;
        }
    const std::array<std::array<std::size_t, 2>, 2> spans = {{{from0, split}, {split, to1}}};
    std::array<Told, 2> told;
    for (int which = 0; which < 2; ++which) {
        const Argument& arg = (*args)[static_cast<std::size_t>(which)];
        for (std::size_t k = spans[which][0]; k < spans[which][1]; ++k) {
            if ((k >= arg.from && k < arg.to) || in_bar(k)) continue;
            Told& t = told[static_cast<std::size_t>(which)];
            if (int o = 0; is_ordinal(tokens[k], o)) {
                t.clash = t.clash || (t.ordinal && *t.ordinal != o);
                t.ordinal = o;
                t.words.push_back(k);
                continue;
            }
            for (const auto& n : names)
                if (names_the_same(n, tokens[k])) {
                    t.clash = t.clash || (t.name && *t.name != n);
                    t.name = n;
                    t.words.push_back(k);
                }
        }
        if (told[static_cast<std::size_t>(which)].clash) return false;
    }

    // The two as written, each by its name, an ordinal in a bar ("KL(second ‖ first)") naming the
    // one so numbered.
    const auto written = [&](const std::string& name) -> std::optional<int> {
        for (int which = 0; which < 2; ++which) {
            const Told& t = told[static_cast<std::size_t>(which)];
            if ((t.name && *t.name == name) || (t.ordinal && ((name == "first" && *t.ordinal == 0) ||
                                                              (name == "second" && *t.ordinal == 1))))
                return which;
        }
        return std::nullopt;
    };
    std::vector<std::array<int, 2>> directions;  // each bar's two, by written position
    for (const auto& b : bars) {
        const auto x = written(b.names[0]);
        const auto y = written(b.names[1]);
        if (!x || !y || *x == *y) return false;
        directions.push_back({*x, *y});
    }
    std::vector<std::size_t> read_words;
    // "the KL divergence from the true distribution to the model": what the words after "from" name
    // is the first, as in KL(truth || model); each phrase names one of the two, by a word of its own
    // or by being it.
    for (std::size_t f = 0; f < tokens.size(); ++f) {
        if (!is_word(tokens[f], "from")) continue;
        bool of_divergence = false;
        for (std::size_t k = f; k-- > 0 && !is_clause_end_symbol(tokens[k]);)
            of_divergence = of_divergence || is_word(tokens[k], "divergence") || is_word(tokens[k], "kl");
        std::size_t t = f + 1;
        while (t < tokens.size() && !is_clause_end_symbol(tokens[t]) && !is_word(tokens[t], "to")) ++t;
        if (!of_divergence || t >= tokens.size() || !is_word(tokens[t], "to")) continue;
        std::size_t e = t + 1;
        while (e < tokens.size() && !is_context_end_symbol(tokens[e])) ++e;
        const auto named_by = [&](std::size_t from, std::size_t to) -> std::optional<int> {
            std::optional<int> found;
            for (int which = 0; which < 2; ++which) {
                const Argument& arg = (*args)[static_cast<std::size_t>(which)];
                bool names = arg.from >= from && arg.to <= to;
                for (std::size_t w = spans[which][0]; w < spans[which][1] && !names; ++w) {
                    if ((w >= arg.from && w < arg.to) || tokens[w].kind != TokenKind::Word || is_stop_word(tokens[w].text))
                        continue;
                    for (std::size_t k = from; k < to && !names; ++k) names = names_the_same(tokens[w].text, tokens[k]);
                }
                if (!names) continue;
                if (found) return std::nullopt;
                found = which;
            }
            return found;
        };
        const auto x = named_by(f + 1, t);
        const auto y = named_by(t + 1, e);
        if (!x || !y || *x == *y) return false;
        directions.push_back({*x, *y});
        for (std::size_t k = f; k < e; ++k)
            if (tokens[k].kind == TokenKind::Word) read_words.push_back(k);
    }
    bool reverse = false, in_that_order = false;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (is_word(tokens[k], "reverse") || is_word(tokens[k], "reversed")) {
            reverse = true;
            read_words.push_back(k);
        }
        if (k + 2 < tokens.size() && is_word(tokens[k], "in") && is_word(tokens[k + 1], "that") &&
            is_word(tokens[k + 2], "order")) {
            in_that_order = true;
            read_words.insert(read_words.end(), {k, k + 1, k + 2});
        }
    }

    // first[w]: whether the distribution written at w is distribution 1.
    int first_written = -1;
    const bool ordinals = told[0].ordinal && told[1].ordinal && (forward || backward);
    if (ordinals) {
        if (*told[0].ordinal == *told[1].ordinal) return false;
        first_written = *told[0].ordinal == 0 ? 0 : 1;
    } else if (!directions.empty()) {
        if (reverse) return false;  // the reverse of what, when nothing numbers the two
        first_written = directions.front()[0];
    } else if (in_that_order && (forward || backward)) {
        first_written = 0;
    } else {
        return false;
    }

    // The asked way round: each written divergence's, and "reverse" the one from the second.
    bool asks_forward = false, asks_backward = false;
    for (const auto& d : directions) (d[0] == first_written ? asks_forward : asks_backward) = true;
    if (reverse) {
        if (asks_forward) return false;
        asks_backward = true;
    }
    // A pack that says not which way its result measures reads only the numbering.
    if ((asks_backward && !backward) || (asks_forward && !forward && backward)) return false;

    for (int which = 0; which < 2; ++which) {
        const Argument& arg = (*args)[static_cast<std::size_t>(which)];
        const int number = which == first_written ? 0 : 1;
        for (int p = 0; p < 2; ++p)
            place_read_value(state, *into[number][p], InputValue::real(arg.values[static_cast<std::size_t>(p)]));
        for (const std::size_t k : arg.used) state.used_tokens[k] = true;
        for (const std::size_t k : told[static_cast<std::size_t>(which)].words) state.used_tokens[k] = true;
    }
    for (const std::size_t k : read_words) state.used_tokens[k] = true;
    // Named again anywhere ("when the assumed model is used in place of the truth"), a name still
    // names one of the two.
    for (std::size_t k = 0; k < tokens.size(); ++k)
        for (const auto& n : names)
            if ((written(n) || n == "first" || n == "second") && names_the_same(n, tokens[k])) state.used_tokens[k] = true;
    if (asks_forward && asks_backward) {
        state.notation_target = c.primary;
        state.whole_result = true;
    } else if (asks_backward) {
        state.notation_target = backward->symbol;
    } else if (!directions.empty() && forward) {
        state.notation_target = forward->symbol;
    }
    return true;
}

}  // namespace quorin
