// Principle: a capability is chosen by the structure of the story, not by the words it shares with
// a neighbour. Machines, urns and weather all say "probability" and "defective"; what tells the law
// of total probability from a posterior over the sources is whether an outcome was observed, and
// what tells either from Bayes' theorem for one event is how many sources there are. "p = 0.7 over
// p = 0.5" and "p other than 0.5" share every word of a binomial Bayes factor; one states two points,
// the other a point against everything else. A reading the structure rules out loses its weight and
// says why; when the structure does not decide, the words still do, and a doubt still asks.
#include "ask/structure.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>

#include "ask/choose.hpp"
#include "ask/lists.hpp"
#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/roles.hpp"
#include "ask/words.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool is_word(const Token& t, std::string_view w) { return t.kind == TokenKind::Word && t.text == w; }

// Pieces of the question cut at clause ends, colons and commas: [from, to).
std::vector<std::pair<std::size_t, std::size_t>> pieces_of(const std::vector<Token>& tokens) {
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    std::size_t from = 0;
    for (std::size_t k = 0; k <= tokens.size(); ++k) {
        // "... sent back a defective bolt - what's ...": a dash set apart by spaces ends a piece too.
        const bool dash = k < tokens.size() && (tokens[k].raw == "\u2014" || tokens[k].raw == "\u2013" ||
                                                (tokens[k].raw == "-" && tokens[k].spaced && k + 1 < tokens.size() &&
                                                 tokens[k + 1].spaced));
        if (k < tokens.size() && !is_context_end_symbol(tokens[k]) && tokens[k].raw != ":" && !dash) continue;
        if (k > from) pieces.emplace_back(from, k);
        from = k + 1;
    }
    return pieces;
}

// "I pulled a red ball", "The part we picked is defective", "it is red": a piece with no number,
// outside the asked clause, told after a piece that gives chances of the same thing (a word in
// common). What happened is what the chances are updated on.
bool tells_an_observation(const std::vector<Token>& tokens) {
    const auto [v, e] = find_question_verb(tokens);
    const auto pieces = pieces_of(tokens);
    std::vector<WordSet> with_numbers;
    for (const auto& [from, to] : pieces) {
        bool numbers = false;
        WordSet words;
        for (std::size_t k = from; k < to; ++k) {
            numbers = numbers || tokens[k].kind == TokenKind::Number;
            if (tokens[k].kind == TokenKind::Word) {
                std::string w = fold_word(without_apostrophes(tokens[k].text));
                if (is_content_word(w)) words.insert(std::move(w));
            }
        }
        if (numbers) {
            with_numbers.push_back(std::move(words));
            continue;
        }
        const bool asked = to > v && from < e;
        if (asked || with_numbers.empty()) continue;
        // One word, or one the stem of the other ("defect rates" ... "a defective bolt").
        const auto same = [](const std::string& a, const std::string& b) {
            const std::string& shorter = a.size() < b.size() ? a : b;
            const std::string& longer = a.size() < b.size() ? b : a;
            return a == b || (utf8_char_count(shorter) >= 5 && longer.starts_with(shorter));
        };
        for (const auto& told : with_numbers)
            for (const auto& w : words)
                for (const auto& t : told)
                    if (same(w, t)) return true;
    }
    return false;
}

// The letters a proportion's hypotheses are written with, numbered or not: p, p1, θ0, π.
bool is_proportion_symbol(const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    std::string s = spelled_symbol(t.text);
    while (s.size() > 1 && is_ascii_digit(static_cast<unsigned char>(s.back()))) s.pop_back();
    return in_list(s, {"p", "theta", "pi"});
}

// "different from 0.3", "differing from 25%", "having changed from 10%": the rest set against a point.
bool departs_from(std::string_view w) {
    return in_list(w, {"different", "differs", "differ", "differing", "changed", "deviates", "deviating"});
}

// A hypothesis that is no single value: "p != 0.5", "p ≠ 0.5", "different from 0.3", "something
// other than exactly 2%", "not equal to", or a prior put on the alternative ("p ~ Beta(1, 1) under
// H1", "a uniform prior under the alternative").
bool tells_a_composite_hypothesis(const std::vector<Token>& tokens) {
    bool prior = false, alternative = false;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.raw == "≠" || t.raw == "!=" || t.raw == "<>" || is_word(t, "unequal")) return true;
        if (t.raw == "!" && k + 1 < tokens.size() && tokens[k + 1].raw == "=" && !tokens[k + 1].spaced) return true;
        const std::string w = t.kind == TokenKind::Word ? fold_word(t.text) : t.raw;
        prior = prior || in_list(w, {"prior", "uniform", "beta", "normal", "~"});
        alternative = alternative || in_list(w, {"alternative", "h1"});
        if (k + 1 >= tokens.size()) continue;
        const Token& n = tokens[k + 1];
        if (t.kind == TokenKind::Word && departs_from(t.text) && is_word(n, "from")) return true;
        if (is_word(t, "other") && is_word(n, "than")) return true;
        if (is_word(t, "not") && (is_word(n, "equal") || is_word(n, "equals"))) return true;
    }
    return prior && alternative;
}

// Where "=" stands after a proportion's symbol at k: "p = 0.5", "p(heads) = 0.5".
std::optional<std::size_t> equals_after_symbol(const std::vector<Token>& tokens, std::size_t k) {
    if (!is_proportion_symbol(tokens[k])) return std::nullopt;
    if (k + 1 < tokens.size() && tokens[k + 1].raw == "=") return k + 1;
    if (k + 4 < tokens.size() && tokens[k + 1].raw == "(" && !tokens[k + 1].spaced && tokens[k + 3].raw == ")" &&
        tokens[k + 4].raw == "=")
        return k + 4;
    return std::nullopt;
}

std::size_t point_values_of_a_proportion(const std::vector<Token>& tokens) {
    std::vector<double> values;
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        const auto eq = equals_after_symbol(tokens, k);
        if (!eq || *eq + 1 >= tokens.size() || tokens[*eq + 1].kind != TokenKind::Number) continue;
        const double x = tokens[*eq + 1].value;
        if (!(x > 0.0 && x < 1.0)) continue;
        if (std::find(values.begin(), values.end(), x) == values.end()) values.push_back(x);
    }
    return values.size();
}

// The family a role's parameter belongs to ("Beta alpha of A" to "beta"), or none.
std::string_view family_of_role(std::string_view r) {
    if (r.find("Dirichlet") != std::string_view::npos) return "dirichlet";
    if (r.find("Beta ") != std::string_view::npos) return "beta";
    if (r.find("Gamma ") != std::string_view::npos) return "gamma";
    return {};
}

bool has_role(const Capability& c, std::string_view r) { return input_with_role(c, r) != nullptr; }

// Whether the reading (when one is given) placed the capability's input of the role.
bool placed(const Capability& c, const Reading* reading, std::string_view r) {
    const InputDecl* input = input_with_role(c, r);
    if (!input) return false;
    return !reading || std::any_of(reading->inputs.begin(), reading->inputs.end(),
                                   [&](const InputEntry& e) { return e.name == input->symbol; });
}

// A capability of what comes: a new observation against a value, or successes still to come.
bool predicts(const Capability& c) {
    return has_role(c, role::kComparedValue) || has_role(c, role::kFutureSuccesses) ||
           has_role(c, role::kFutureTrials);
}

// An event and its complement: one P(A), P(B|A) and P(B|not A).
bool takes_event_and_complement(const Capability& c) {
    return has_role(c, role::kPA) && has_role(c, role::kPBGivenNotA);
}

bool takes_sources(const Capability& c) { return has_role(c, role::kPriorProbabilities); }

bool gives_posterior(const Capability& c) {
    return std::any_of(c.outputs.begin(), c.outputs.end(),
                       [](const OutputDecl& o) { return o.meaning.find("posterior") != std::string::npos; });
}

std::vector<double> numbers_of(const InputValue& v) {
    std::vector<double> out;
    if (!v.is_json() || !v.json().is_array()) return out;
    for (const auto& item : v.json().items()) {
        const auto x = item.as_f64();
        if (!x) return {};
        out.push_back(*x);
    }
    return out;
}

// Three or more parts whose chances sum to 1, each with a chance of its own of the outcome.
std::size_t sources_read(const Capability& c, const std::vector<InputEntry>& inputs) {
    const InputDecl* priors = input_with_role(c, role::kPriorProbabilities);
    if (!priors) return 0;
    std::size_t n = 0;
    for (const auto& entry : inputs)
        if (entry.name == priors->symbol) {
            const auto p = numbers_of(entry.value);
            double sum = 0.0;
            for (double x : p) sum += x;
            if (p.size() >= 3 && std::fabs(sum - 1.0) < 1e-9) n = p.size();
        }
    if (n == 0) return 0;
    for (const auto& entry : inputs)
        if (entry.name != priors->symbol && numbers_of(entry.value).size() == n) return n;
    return 0;
}

// Every list read is one of chances (some value strictly between 0 and 1, none outside [0, 1]):
// the story's lists are no counts.
bool lists_are_chances(const std::vector<InputEntry>& inputs) {
    bool any = false;
    for (const auto& entry : inputs) {
        if (!entry.value.is_json() || !entry.value.json().is_array()) continue;
        const auto p = numbers_of(entry.value);
        if (p.empty()) return false;
        const bool inside = std::all_of(p.begin(), p.end(), [](double x) { return x >= 0.0 && x <= 1.0; });
        const bool fraction = std::any_of(p.begin(), p.end(), [](double x) { return x > 0.0 && x < 1.0; });
        if (!inside || !fraction) return false;
        any = true;
    }
    return any;
}

// The value a mention of a point hypothesis gives, at the number tokens[k]: "p = 0.5", "p != 0.5",
// "different from 0.3", "other than exactly 2%", "exactly 0.3"; of a mean only "μ = 0", "theta = 100".
std::optional<double> point_mentioned(const std::vector<Token>& tokens, std::size_t k, bool proportion) {
    if (tokens[k].kind != TokenKind::Number || k == 0) return std::nullopt;
    if (!proportion)
        return k >= 2 && tokens[k - 1].raw == "=" && tokens[k - 2].kind == TokenKind::Word &&
                       in_list(spelled_symbol(tokens[k - 2].text), {"mu", "theta"})
                   ? std::optional(tokens[k].value)
                   : std::nullopt;
    const double x = fraction_at(tokens, k);
    if (!(x > 0.0 && x < 1.0)) return std::nullopt;
    std::size_t m = k - 1;
    if (is_word(tokens[m], "exactly") || is_word(tokens[m], "equal")) {
        if (m == 0 || !(is_word(tokens[m - 1], "than") || is_word(tokens[m - 1], "from") || is_word(tokens[m - 1], "to") ||
                        tokens[m - 1].raw == "="))
            return x;
        --m;
    }
    const Token& t = tokens[m];
    if (t.raw == "≠" || t.raw == "!=") return x;
    if (m > 0 && is_word(t, "from") && tokens[m - 1].kind == TokenKind::Word && departs_from(tokens[m - 1].text))
        return x;
    if (m > 0 && is_word(t, "than") && is_word(tokens[m - 1], "other")) return x;
    if (m > 0 && is_word(t, "to") && is_word(tokens[m - 1], "equal")) return x;
    if (t.raw != "=" || m == 0) return std::nullopt;
    if (tokens[m - 1].raw == "!" || is_proportion_symbol(tokens[m - 1]) ||
        (m >= 4 && equals_after_symbol(tokens, m - 4) == m))
        return x;
    return std::nullopt;  // "H0: response rate = 0.5" is read by its label
}

// "H0: p = 0.5", "the null p = 0.5", "under the alternative p = 0.7": the labels, not the order or
// the names, say which point is which.
bool labels_hypotheses(const std::vector<Token>& tokens) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (is_word(tokens[k], "h0") || is_word(tokens[k], "h1")) return true;
        if (!(is_word(tokens[k], "null") || is_word(tokens[k], "alternative"))) continue;
        for (std::size_t a = k + 1; a < tokens.size() && a <= k + 4 && !is_context_end_symbol(tokens[a]); ++a)
            if (tokens[a].kind == TokenKind::Number) return true;
    }
    return false;
}

enum class Side { Above, Below, AtMost, AtLeast };

struct Comparison {
    std::size_t from, number;  // the comparison's first word and the number it compares with
    Side side;
    std::size_t named = 0;     // where the words naming the new observation start ("next bag off the line")
};

// "more than 503", "> 60", "slower than 400", "at most 4", "no more than 4": the comparison ending
// right before the number at k. "Exactly 4" compares nothing: it is a count of what comes.
std::optional<Comparison> comparison_before(const std::vector<Token>& tokens, std::size_t k) {
    if (k == 0 || tokens[k].kind != TokenKind::Number) return std::nullopt;
    const Token& t = tokens[k - 1];
    if (t.raw == ">" || t.raw == "≥") return Comparison{k - 1, k, t.raw == ">" ? Side::Above : Side::AtLeast};
    if (t.raw == "<" || t.raw == "≤") return Comparison{k - 1, k, t.raw == "<" ? Side::Below : Side::AtMost};
    if (is_word(t, "above") || is_word(t, "over") || is_word(t, "exceeds") || is_word(t, "exceed") ||
        is_word(t, "exceeding"))
        return Comparison{k - 1, k, Side::Above};
    if (is_word(t, "below") || is_word(t, "under")) return Comparison{k - 1, k, Side::Below};
    if (k < 2) return std::nullopt;
    const Token& w = tokens[k - 2];
    if (is_word(t, "most") && is_word(w, "at")) return Comparison{k - 2, k, Side::AtMost};
    if (is_word(t, "least") && is_word(w, "at")) return Comparison{k - 2, k, Side::AtLeast};
    if (!is_word(t, "than") || w.kind != TokenKind::Word) return std::nullopt;
    if (k >= 3 && (is_word(tokens[k - 3], "no") || is_word(tokens[k - 3], "not")) &&
        (is_word(w, "more") || is_word(w, "less") || is_word(w, "fewer")))
        return Comparison{k - 3, k, is_word(w, "more") ? Side::AtMost : Side::AtLeast};
    if (in_list(w.text, {"more", "greater", "larger", "higher", "heavier", "longer", "slower", "bigger", "later",
                         "taller", "wider", "thicker", "deeper", "older"}))
        return Comparison{k - 2, k, Side::Above};
    if (in_list(w.text, {"less", "fewer", "smaller", "lower", "lighter", "shorter", "faster", "earlier", "narrower",
                         "thinner", "shallower", "younger", "cheaper"}))
        return Comparison{k - 2, k, Side::Below};
    return std::nullopt;
}

// A word that puts what is asked in the future: "the next bottle", "tomorrow", "a future patient".
bool is_word_of_what_comes(const Token& t) {
    return t.kind == TokenKind::Word && in_list(t.text, {"next", "future", "tomorrow", "upcoming", "another"});
}

// The comparison of a new observation with a value, in one clause with a word of what comes.
std::optional<Comparison> new_observation_compared(const std::vector<Token>& tokens) {
    std::optional<Comparison> found;
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        const auto c = comparison_before(tokens, k);
        if (!c) continue;
        bool coming = false;
        std::size_t named = c->from;
        for (std::size_t b = c->from; b-- > 0 && !is_clause_end_symbol(tokens[b]);)
            if (is_word_of_what_comes(tokens[b]) && !coming) {
                coming = true;
                named = b;
            }
        for (std::size_t a = k + 1; a < tokens.size() && !is_clause_end_symbol(tokens[a]); ++a)
            coming = coming || is_word_of_what_comes(tokens[a]);
        if (!coming) continue;
        if (found) return std::nullopt;  // two comparisons: which one is asked is not read here
        found = c;
        found->named = named;
    }
    return found;
}

// "the probability that μ is above 60", "the chance the true mean exceeds 503": a comparison said of
// the parameter itself, with no word of what comes in its clause.
bool parameter_compared(const std::vector<Token>& tokens) {
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        const auto c = comparison_before(tokens, k);
        if (!c) continue;
        bool parameter = false, coming = false;
        for (std::size_t b = c->from; b-- > 0 && !is_clause_end_symbol(tokens[b]);) {
            coming = coming || is_word_of_what_comes(tokens[b]);
            if (tokens[b].kind != TokenKind::Word) continue;
            const std::string s = spelled_symbol(tokens[b].text);
            parameter = parameter || in_list(s, {"mu", "theta", "lambda", "mean", "average", "true"});
        }
        if (parameter && !coming) return true;
    }
    return false;
}

}  // namespace

// Principle: what is asked of a new observation is a chance of it against a value. "The probability
// the next bottle weighs more than 503 g", "P(next observation > 60)", "at most 4 calls tomorrow":
// the value compared with is the capability's, and the side of the comparison names the chance
// asked, for a capability that predicts the next observation. A side the capability gives no chance
// of leaves the value unread.
void read_new_observation_compared(PlacementState& state) {
    const Capability& c = state.capability;
    const InputDecl* value = scalar_input_with_role(c, role::kComparedValue);
    if (!value || state.placed_values.contains(value->symbol)) return;
    const auto& tokens = state.tokens;
    const auto compared = new_observation_compared(tokens);
    if (!compared || state.used_tokens[compared->number]) return;
    const bool whole = value->type == "integer";
    const OutputDecl* asked = nullptr;
    switch (compared->side) {
        case Side::Above: asked = output_with_role(c, role::kChanceAbove); break;
        case Side::Below: asked = output_with_role(c, role::kChanceBelow); break;
        // For a measured value "at most" and "below" are one chance; for a count they differ by one.
        case Side::AtMost:
            asked = output_with_role(c, role::kChanceAtMost);
            if (!asked && !whole) asked = output_with_role(c, role::kChanceBelow);
            break;
        case Side::AtLeast:
            if (!whole) asked = output_with_role(c, role::kChanceAbove);
            break;
    }
    if (!asked) return;
    const Token& number = tokens[compared->number];
    if (whole) {
        const auto n = exact_whole_number(number.raw);
        if (!n) return;
        place_read_value(state, *value, InputValue::integer(*n));
    } else {
        place_read_value(state, *value, InputValue::real(number.value));
    }
    // The words between name the observation predicted, the story's and no asked result.
    for (std::size_t k = std::min(compared->named, compared->from); k <= compared->number; ++k)
        if (tokens[k].kind == TokenKind::Word || k >= compared->from) state.used_tokens[k] = true;
    // "at most 2 orders tomorrow": so do the words counted, before the word of what comes.
    for (std::size_t a = compared->number + 1; a < tokens.size() && a <= compared->number + 3; ++a) {
        if (tokens[a].kind != TokenKind::Word) break;
        if (!is_word_of_what_comes(tokens[a])) continue;
        for (std::size_t k = compared->number + 1; k <= a; ++k) state.used_tokens[k] = true;
        break;
    }
    state.notation_target = asked->symbol;
}

namespace {

// The null and the alternative value of a capability that takes both, neither placed yet, in a
// story whose own labels (H0, H1, "null") do not already say which is which.
std::optional<std::pair<const InputDecl*, const InputDecl*>> unplaced_points(const PlacementState& state) {
    const InputDecl* null = number_input_with_role(state.capability, role::kNullValue);
    const InputDecl* alternative = number_input_with_role(state.capability, role::kAlternativeValue);
    if (!null || !alternative || state.placed_values.contains(null->symbol) ||
        state.placed_values.contains(alternative->symbol) || labels_hypotheses(state.tokens))
        return std::nullopt;
    return std::pair{null, alternative};
}

// A value told as what someone claims or what is meant to be: "our supplier claims a defect rate of
// 2%", "the line is supposed to put 500 g in every bag".
bool claimed_at(const std::vector<Token>& tokens, std::size_t k) {
    for (std::size_t b = k; b-- > 0 && !is_clause_end_symbol(tokens[b]);)
        if (tokens[b].kind == TokenKind::Word && in_list(tokens[b].text, {"claim", "claims", "claimed", "says", "insists",
                                                                          "swears", "promises", "advertises", "guarantees",
                                                                          "supposed", "nominal"}))
            return true;
    return false;
}

// A chance written at tokens[k]: "30%" or "0.3", strictly between 0 and 1.
std::optional<double> chance_at(const std::vector<Token>& tokens, std::size_t k) {
    if (tokens[k].kind != TokenKind::Number) return std::nullopt;
    const bool percent = k + 1 < tokens.size() && tokens[k + 1].raw == "%";
    const double x = fraction_at(tokens, k);
    if (!(x > 0.0 && x < 1.0) || (!percent && tokens[k].value >= 1.0)) return std::nullopt;
    return x;
}

// The unread chances of the story outside any bracket, where a family's parameters are written.
std::vector<std::size_t> chances_outside_brackets(const PlacementState& state) {
    std::vector<std::size_t> out;
    std::size_t depth = 0;
    for (std::size_t k = 0; k < state.tokens.size(); ++k) {
        const std::string& r = state.tokens[k].raw;
        if (r == "(" || r == "[") ++depth;
        if ((r == ")" || r == "]") && depth > 0) --depth;
        if (depth == 0 && !state.used_tokens[k] && chance_at(state.tokens, k)) out.push_back(k);
    }
    return out;
}

// "The historical response rate is 25%, so the null is p = 0.25", "her agent says it's only 50%":
// a point's chance told once more in the story is the same point said again.
void points_said_again(PlacementState& state, std::initializer_list<double> points) {
    for (const std::size_t k : chances_outside_brackets(state))
        if (std::any_of(points.begin(), points.end(), [&](double p) { return std::fabs(*chance_at(state.tokens, k) - p) <= 1e-12; }))
            state.used_tokens[k] = true;
}

}  // namespace

// Principle: two points named by what they stand for are weighed as the question names them. "Is
// my coin fair (p = 0.5) or biased toward heads with p = 0.65? ... the Bayes factor for the biased
// hypothesis over the fair one": each value is named by the words told with it, and the one the
// asked clause names first (the other only after "over", "against", "versus", "to" or not at all)
// is the alternative. For a capability that takes a null and an alternative value; a name that both
// share, or an asked clause that names neither, leaves the values to the other readers.
void read_named_points(PlacementState& state) {
    const auto unplaced = unplaced_points(state);
    if (!unplaced) return;
    const auto [null, alternative] = *unplaced;
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    struct Point {
        std::size_t at;  // the symbol of "p = 0.5"
        double value;
        WordSet names;
    };
    std::vector<Point> points;
    const auto is_boundary = [](const Token& t) {
        return is_context_end_symbol(t) ||
               (t.kind == TokenKind::Word && in_list(t.text, {"or", "and", "versus", "vs", "against", "over"}));
    };
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (!is_proportion_symbol(tokens[k]) || tokens[k + 1].raw != "=" || tokens[k + 2].kind != TokenKind::Number ||
            state.used_tokens[k + 2] || (k >= v && k < e))
            continue;
        const double x = tokens[k + 2].value;
        if (!(x > 0.0 && x < 1.0)) continue;
        Point p{k, x, {}};
        for (std::size_t b = k; b-- > 0 && !is_boundary(tokens[b]);)
            if (tokens[b].kind == TokenKind::Word && !is_proportion_symbol(tokens[b])) {
                std::string w = fold_word(without_apostrophes(tokens[b].text));
                if (is_content_word(w)) p.names.insert(std::move(w));
            }
        points.push_back(std::move(p));
    }
    // "Hypothesis A says her make rate is 0.8, hypothesis B says 0.6": a labelled hypothesis and the
    // one value told in its piece.
    if (points.empty())
        for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
            if (!(is_word(tokens[k], "hypothesis") || is_word(tokens[k], "theory")) ||
                tokens[k + 1].kind != TokenKind::Word || (k >= v && k < e))
                continue;
            std::optional<std::size_t> at;
            std::size_t numbers = 0;
            for (std::size_t m = k + 2; m < tokens.size() && !is_context_end_symbol(tokens[m]) &&
                                        !is_word(tokens[m], tokens[k].text);
                 ++m)
                if (tokens[m].kind == TokenKind::Number) {
                    ++numbers;
                    at = m;
                }
            if (numbers != 1 || state.used_tokens[*at] || !(tokens[*at].value > 0.0 && tokens[*at].value < 1.0)) continue;
            Point p{*at - 2, tokens[*at].value, {}};
            p.names.insert(tokens[k + 1].raw);  // as written: the label "A" is no article
            points.push_back(std::move(p));
        }
    if (points.size() != 2 || points[0].value == points[1].value) return;
    // The names that tell the two apart, as the asked clause says them, in order.
    std::vector<std::pair<std::size_t, int>> said;  // (position, which point)
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        const std::string w = fold_word(without_apostrophes(tokens[k].text));
        const auto names = [&](const Point& p) { return p.names.contains(w) || p.names.contains(tokens[k].raw); };
        const bool first = names(points[0]), second = names(points[1]);
        if (first != second) said.emplace_back(k, first ? 0 : 1);
    }
    if (said.empty()) return;
    const int asked = said.front().second;
    for (const auto& [k, which] : said) {
        if (which == asked) continue;
        // The other named again is weighed against the first: "over the fair one".
        bool set_against = false;
        for (std::size_t b = said.front().first; b < k; ++b)
            set_against = set_against || (tokens[b].kind == TokenKind::Word &&
                                          in_list(tokens[b].text, {"over", "against", "versus", "vs", "to", "than"}));
        if (!set_against) return;
    }
    place_read_value(state, *alternative, InputValue::real(points[static_cast<std::size_t>(asked)].value));
    place_read_value(state, *null, InputValue::real(points[static_cast<std::size_t>(1 - asked)].value));
    for (const auto& p : points) state.used_tokens[p.at + 2] = true;
}

// Principle: an ordered pair of hypotheses keeps the order in which it is written, and the words
// that govern it say which order that is. Weighing ("the Bayes factor for p = 0.6 against p = 0.5",
// "how strongly do the data favour p = 0.7 over p = 0.5", "for my 5% hypothesis against their 2%",
// "the coach's 70% over the agent's 50%") puts the favoured, alternative value first; testing ("test
// p = 0.5 against p = 0.7", "comparing p = 0.5 versus p = 0.7") puts the tested null first. Both or
// neither said, the values stay unread, which blocks the answer. The pair is two values of one
// symbol, or two chances in the asked clause; the same chances told in the story are said again.
void read_points_weighed(PlacementState& state) {
    const auto unplaced = unplaced_points(state);
    if (!unplaced) return;
    const auto [null, alternative] = *unplaced;
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    // Two values of one symbol that is none of the capability's inputs ("p = 0.6 against p = 0.5"),
    // or else the first two chances of the asked clause.
    std::vector<std::size_t> at;
    std::string symbol;
    for (std::size_t k = 2; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Number || tokens[k - 1].raw != "=" || tokens[k - 2].kind != TokenKind::Word ||
            state.used_tokens[k])
            continue;
        const std::string s = to_lower(tokens[k - 2].text);
        if ((!symbol.empty() && s != symbol) || std::any_of(state.capability.inputs.begin(), state.capability.inputs.end(),
                                                            [&](const InputDecl& d) { return to_lower(d.symbol) == s; }))
            continue;
        symbol = s;
        at.push_back(k);
    }
    const bool written = at.size() == 2;
    if (!written) at.clear();
    for (std::size_t k = v; !written && k < e && k < tokens.size() && at.size() < 2; ++k)
        if (chance_at(tokens, k) && !state.used_tokens[k]) at.push_back(k);
    if (at.size() != 2) return;
    const auto value = [&](std::size_t k) { return written ? tokens[k].value : *chance_at(tokens, k); };
    const std::array<double, 2> x = {value(at[0]), value(at[1])};
    if (x[0] == x[1] || at[1] - at[0] > 10) return;
    bool against = false;
    for (std::size_t k = at[0] + 1; k < at[1]; ++k) {
        if (is_clause_end_symbol(tokens[k])) return;
        against = against || (tokens[k].kind == TokenKind::Word && in_list(tokens[k].text, {"over", "against", "versus", "vs"}));
    }
    if (!against) return;
    const auto any_of_words = [&](std::size_t from, std::size_t to, std::initializer_list<std::string_view> words) {
        for (std::size_t k = from; k < to; ++k)
            if (tokens[k].kind == TokenKind::Word && in_list(tokens[k].text, words)) return true;
        return false;
    };
    const std::initializer_list<std::string_view> weighing = {"factor", "bf", "bf10", "favour", "favor", "favours",
                                                              "favors", "support"};
    const std::initializer_list<std::string_view> testing = {"test", "testing", "tested", "compare", "comparing", "null"};
    const std::size_t from = written ? 0 : std::min(v, at[0]);
    bool weighed = any_of_words(from, at[0], weighing);
    const bool tested = any_of_words(from, written ? at[0] : std::min(e, tokens.size()), testing);
    // "p = 0.8 against p = 0.5 after 7 of 10: Bayes factor?" asks the factor after the pair.
    if (!weighed && !tested && written) weighed = any_of_words(0, tokens.size(), {"factor", "bf10"});
    if (weighed == tested) return;
    const std::size_t first_alternative = weighed ? 0 : 1;
    place_read_value(state, *alternative, InputValue::real(x[first_alternative]));
    place_read_value(state, *null, InputValue::real(x[1 - first_alternative]));
    state.used_tokens[at[0]] = state.used_tokens[at[1]] = true;
    points_said_again(state, {x[0], x[1]});
}

// "Which warehouse most likely shipped it?", after an outcome observed: the capability's result of
// the most probable source, or none.
const OutputDecl* most_probable_source_asked(const Capability& c, const std::vector<Token>& tokens) {
    if (!takes_sources(c) || !gives_posterior(c) || !tells_an_observation(tokens)) return nullptr;
    const auto [v, e] = find_question_verb(tokens);
    bool which = false, most = false;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        which = which || is_word(tokens[k], "which");
        most = most || (is_word(tokens[k], "most") && k + 1 < tokens.size() &&
                        (is_word(tokens[k + 1], "likely") || is_word(tokens[k + 1], "probable")));
    }
    if (!which || !most) return nullptr;
    const auto map = std::find_if(c.outputs.begin(), c.outputs.end(), [](const OutputDecl& o) {
        return o.meaning.find("most probable") != std::string::npos;
    });
    return map == c.outputs.end() ? nullptr : &*map;
}

// The story's chances, in order, as two runs of one length, and the numbers 1 to n that label the
// sources; false when any other number stands in the story or a chance in the asked clause.
bool sources_shape(const std::vector<Token>& tokens, const std::vector<bool>* used, std::vector<std::size_t>& chances,
                   std::vector<std::size_t>& labels) {
    const auto [v, e] = find_question_verb(tokens);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Number || (used && (*used)[k])) continue;
        const bool percent = k + 1 < tokens.size() && tokens[k + 1].raw == "%";
        const bool decimal = tokens[k].raw.find('.') != std::string::npos;
        const double x = tokens[k].value;
        if ((percent && x >= 0.0 && x <= 100.0) || (decimal && x >= 0.0 && x <= 1.0)) {
            if (k >= v && k < e) return false;
            chances.push_back(k);
        } else if (!percent && !decimal && x == static_cast<double>(labels.size() + 1)) {
            labels.push_back(k);
        } else {
            return false;
        }
    }
    const std::size_t n = chances.size() / 2;
    return n >= 2 && chances.size() == 2 * n && (labels.empty() || labels.size() == n);
}

// Principle: a story of sources tells the share of each and then the chance of the outcome from
// each. "Lines 1, 2 and 3 make 45%, 35% and 20% of our output, with defect rates 2%, 3% and 5%", "I
// drive 60% of days, take the bus 30% and cycle 10%; I'm late on 10% of driving days, 20% of bus
// days and 5% of cycling days", "Machine A makes 60% of parts and machine B 40%; 2% of A's parts and
// 5% of B's are defective": the story's chances, in the order told, are two runs of one length, and
// the run that sums to 1 is the sources' shares. Numbers 1 to n written in order among them label the
// sources. For a capability that takes the shares and one list more; any other number, a chance in
// the asked clause, or two runs that both (or neither) sum to 1 leave the values to other readers.
void read_sources_and_their_chances(PlacementState& state) {
    const Capability& c = state.capability;
    const InputDecl* priors = vector_input_with_role(c, role::kPriorProbabilities);
    if (!priors || !priors->required || state.placed_values.contains(priors->symbol)) return;
    const InputDecl* other = nullptr;
    for (const auto& input : c.inputs) {
        if (&input == priors || !input.required) continue;
        if (other || input.type != "vector") return;
        other = &input;
    }
    if (!other || state.placed_values.contains(other->symbol)) return;
    const auto& tokens = state.tokens;
    std::vector<std::size_t> chances, labels;
    if (!sources_shape(tokens, &state.used_tokens, chances, labels)) return;
    const std::size_t n = chances.size() / 2;
    const auto value = [&](std::size_t k) {
        return fraction_at(tokens, k);
    };
    std::array<JsonValue, 2> runs = {JsonValue::array(), JsonValue::array()};
    std::array<double, 2> sums = {0.0, 0.0};
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t i = 0; i < n; ++i) {
            const double x = value(chances[r * n + i]);
            sums[r] += x;
            runs[r].push(json_number_from_double(x));
        }
    const bool first = std::fabs(sums[0] - 1.0) < 1e-9, second = std::fabs(sums[1] - 1.0) < 1e-9;
    if (first == second) return;
    // "60% from North, 25% from North": a source named twice is no list of distinct sources.
    const auto name_of = [&](std::size_t k) -> std::string {
        for (std::size_t d = 1; d <= 3; ++d)
            for (const std::size_t m : {k + d, k >= d ? k - d : tokens.size()}) {
                if (m >= tokens.size() || tokens[m].kind != TokenKind::Word || m == 0) continue;
                if (is_clause_end_symbol(tokens[m - 1]) || tokens[m - 1].raw == ":") continue;  // a sentence's first word
                const std::u32string chars = utf8_decode(tokens[m].raw);
                if (!chars.empty() && is_upper_letter(chars[0])) return tokens[m].raw;
            }
        return {};
    };
    std::vector<std::string> names;
    for (std::size_t i = 0; i < n; ++i) {
        std::string name = name_of(chances[(first ? 0 : n) + i]);
        if (name.empty()) continue;
        if (std::find(names.begin(), names.end(), name) != names.end()) return;
        names.push_back(std::move(name));
    }
    // After an outcome observed, "which warehouse most likely shipped it?" asks for the most probable
    // source, whatever the verb.
    if (const OutputDecl* map = most_probable_source_asked(c, tokens)) {
        state.notation_target = map->symbol;
        const auto [v, e] = find_question_verb(tokens);
        for (std::size_t k = v; k < e && k < tokens.size(); ++k)
            if (tokens[k].kind == TokenKind::Word) state.used_tokens[k] = true;
    }
    place_read_value(state, *priors, InputValue::json_value(std::move(runs[first ? 0 : 1])));
    place_read_value(state, *other, InputValue::json_value(std::move(runs[first ? 1 : 0])));
    for (const std::size_t k : chances) state.used_tokens[k] = true;
    for (const std::size_t k : labels) state.used_tokens[k] = true;
    // The word the labels number ("type 2", "urn 3") names the sources wherever it stands ("the
    // posterior probability of each type"): the story's, never an asked result.
    WordSet named;
    for (const std::size_t k : labels)
        if (k > 0 && tokens[k - 1].kind == TokenKind::Word) named.insert(fold_word(tokens[k - 1].text));
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if (tokens[k].kind == TokenKind::Word && named.contains(fold_word(tokens[k].text))) state.used_tokens[k] = true;
    if (named.empty()) return;
    WordSet told = story_subject_words(state);
    for (const auto& w : named) told.insert(w);
    state.story_subject = std::move(told);
}

// Principle: one share said for several numbered things at once is each one's share. "Model 1 a 50%
// chance and models 2 and 3 25% each", "the first model 0.5 and the other two 0.25 each",
// "hypotheses 2, 3 and 4 get 0.1 each": the things' numbers or ordinals put the shares in order,
// and "the other two" are the next ones. Every thing from 1 on has one share, the shares make a
// whole, and "each" follows a share said for several; otherwise nothing is read.
void read_shares_told_each(PlacementState& state) {
    const InputDecl* priors = vector_input_with_role(state.capability, role::kPriorProbabilities);
    if (!priors || state.placed_values.contains(priors->symbol)) return;
    const auto& tokens = state.tokens;
    std::size_t first = 1;  // the thing numbered 1 names the others' noun: "model 1"
    while (first < tokens.size() && (tokens[first].raw != "1" || tokens[first - 1].kind != TokenKind::Word)) ++first;
    const std::string noun = first < tokens.size() ? fold_word(tokens[first - 1].text) : std::string();
    static constexpr std::array<std::string_view, 6> kOrdinals = {"first", "second", "third", "fourth", "fifth", "sixth"};
    std::map<std::int64_t, double> shares;
    std::vector<std::size_t> read;
    bool each = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::vector<std::int64_t> labels;  // "models 2 and 3", "the first", "the other two"
        std::size_t j = i + 1;
        const auto ordinal = std::find(kOrdinals.begin(), kOrdinals.end(), tokens[i].text);
        const auto count = i + 1 < tokens.size() ? number_word_value(tokens[i + 1].text) : std::nullopt;
        if (tokens[i].kind == TokenKind::Word && !noun.empty() && fold_word(tokens[i].text) == noun) {
            for (; j < tokens.size() && (tokens[j].raw == "," || is_word(tokens[j], "and") || tokens[j].kind == TokenKind::Number); ++j)
                if (const auto n = exact_whole_number(tokens[j].raw); n && !chance_at(tokens, j)) labels.push_back(*n);
                else if (tokens[j].kind == TokenKind::Number) break;
        } else if (ordinal != kOrdinals.end() && i > 0 && is_word(tokens[i - 1], "the")) {
            labels.push_back(ordinal - kOrdinals.begin() + 1);
        } else if ((is_word(tokens[i], "other") || is_word(tokens[i], "remaining")) && count && *count > 1) {
            for (int n = 0; n < *count; ++n) labels.push_back((shares.empty() ? 0 : shares.rbegin()->first) + 1 + n);
            ++j;
        }
        while (j < tokens.size() && j <= i + 2 * labels.size() + 4 && tokens[j].kind == TokenKind::Word) ++j;
        if (labels.empty() || j >= tokens.size() || !chance_at(tokens, j)) continue;  // named, no share
        const std::size_t after = j + (j + 1 < tokens.size() && tokens[j + 1].raw == "%" ? 2 : 1);
        const bool said_each = after < tokens.size() && is_word(tokens[after], "each");
        if (labels.size() > 1 && !said_each) return;
        each = each || said_each;
        for (const auto label : labels)
            if (!shares.emplace(label, *chance_at(tokens, j)).second) return;
        for (std::size_t m = i + 1; m <= j; ++m)
            if (tokens[m].kind == TokenKind::Number) read.push_back(m);
        i = j;
    }
    double sum = 0.0;
    JsonValue list = JsonValue::array();
    for (const auto& [label, share] : shares) {
        if (label != static_cast<std::int64_t>(list.size()) + 1) return;
        sum += share;
        list.push(json_number_from_double(share));
    }
    if (!each || std::fabs(sum - 1.0) > 1e-9) return;
    place_read_value(state, *priors, InputValue::json_value(std::move(list)));
    for (const std::size_t m : read) state.used_tokens[m] = true;
}

// Principle: a point null is one value however often it is said. "Testing p = 0.5 against
// p != 0.5", "different from 0.3 versus exactly 0.3", "H0: response rate = 0.5 against a uniform
// prior": in a story that sets a point against the rest, every mention of the point is the null
// value, for a capability that takes a null and no second point. Two different values leave it to
// the other readers.
void read_point_against_the_rest(PlacementState& state) {
    const Capability& c = state.capability;
    const InputDecl* null = number_input_with_role(c, role::kNullValue);
    if (!null || input_with_role(c, role::kAlternativeValue)) return;
    // Of a proportion the capability counts successes; of a mean ("favour μ = 0") the point is
    // written with the mean's letter.
    const bool proportion = input_with_role(c, role::kSuccesses) != nullptr;
    const auto& tokens = state.tokens;
    if (!tells_a_composite_hypothesis(tokens)) return;
    std::vector<std::size_t> at;
    std::optional<double> value;
    const auto mention = [&](std::size_t from, std::size_t to, double x) {
        if (value && std::fabs(*value - x) > 1e-12) return false;
        value = x;
        for (std::size_t k = from; k <= to; ++k) at.push_back(k);
        return true;
    };
    // Even chances: "a 50/50 split" and a fair coin are the point itself; "starting from even odds",
    // "I start at 50/50 between the claim being right and wrong" are the hypotheses' prior odds of 1,
    // which the capability's result is given at, said again.
    const bool at_even_odds = std::any_of(c.outputs.begin(), c.outputs.end(), [](const OutputDecl& o) {
        return o.meaning.find("prior odds 1") != std::string::npos;
    });
    const bool coin = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return is_word(t, "coin"); });
    for (std::size_t k = 0; k < tokens.size() && proportion; ++k) {
        if ((is_word(tokens[k], "fair") || is_word(tokens[k], "unbiased")) && coin && !mention(k, k, 0.5)) return;
        const auto end = state.used_tokens[k] ? std::nullopt : even_chances_at(tokens, k);
        // "70/30" makes a whole too, but no even one.
        if (!end || (*end == k + 2 && tokens[k].value != tokens[k + 2].value)) continue;
        bool prior = *end + 1 < tokens.size() && is_word(tokens[*end + 1], "between");
        for (std::size_t b = k; b <= *end; ++b) prior = prior || is_word(tokens[b], "odds");
        for (std::size_t b = k; b-- > 0 && k - b <= 3;)
            prior = prior || (tokens[b].kind == TokenKind::Word &&
                              in_list(tokens[b].text, {"start", "starts", "starting", "started", "prior", "priori"}));
        if (*end + 1 < tokens.size() && is_word(tokens[*end + 1], "split")) {
            if (!mention(k, *end, 0.5)) return;
        } else if (prior && at_even_odds) {
            for (std::size_t b = k; b <= *end; ++b) state.used_tokens[b] = true;
        }
        k = *end;
    }
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (state.used_tokens[k]) continue;
        const auto x = point_mentioned(tokens, k, proportion);
        if (x && !mention(k, k, *x)) return;
    }
    // "Our supplier claims a defect rate of 2%", "the vendor says 1%": the one chance the story
    // tells, by what someone claims, is the point tested.
    const auto [v, e] = find_question_verb(tokens);
    for (const std::size_t k : chances_outside_brackets(state)) {
        if (!proportion || value || (k >= v && k < e)) continue;
        if (!claimed_at(tokens, k) || !mention(k, k, *chance_at(tokens, k))) return;
    }
    if (!value) return;
    if (const auto it = state.placed_values.find(null->symbol);
        it != state.placed_values.end() && !(it->second == InputValue::real(*value)))
        return;
    place_read_value(state, *null, InputValue::real(*value));
    for (const std::size_t k : at) state.used_tokens[k] = true;
    if (!proportion) return;
    points_said_again(state, {*value});
}

// Principle: the labels, not the order or the names, say which point is which. "H0: p = 0.5",
// "under H1 p = 0.7", "the point null p = 0.5", "H0: p(heads) = 0.5", "H0: the population mean is
// 100": the one value told right after a hypothesis' label, by "=", "is" or "equals" in the label's
// own clause, is that hypothesis' value. Any other word right before the value ("below", "not",
// "than") or a sign ("≠", "~") says no single value, and another input's symbol says another value.
// A prior under the alternative "centred at 100", "normal around 0" or "normal with mean 100", on
// the null's own value, says that value again.
void read_points_by_their_labels(PlacementState& state) {
    const Capability& c = state.capability;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        const bool null = in_list(tokens[i].text, {"h0", "null"});
        if (!null && !in_list(tokens[i].text, {"h1", "alternative"})) continue;
        const InputDecl* input = number_input_with_role(c, null ? role::kNullValue : role::kAlternativeValue);
        if (!input) continue;
        const std::size_t from = tokens[i + 1].raw == ":" ? i + 2 : i + 1;
        std::size_t n = from;
        for (; n < tokens.size() && n < from + 7 && tokens[n].kind != TokenKind::Number; ++n) {
            const Token& t = tokens[n];
            if (t.kind != TokenKind::Word && t.raw != "=" && t.raw != "(" && t.raw != ")") break;
            const std::string s = spelled_symbol(t.text);
            if (t.kind == TokenKind::Word && std::any_of(c.inputs.begin(), c.inputs.end(), [&](const InputDecl& d) {
                    return &d != input && to_lower(d.symbol) == s;
                }))
                break;
        }
        if (n == from || n >= tokens.size() || tokens[n].kind != TokenKind::Number || state.used_tokens[n]) continue;
        if (tokens[n - 1].raw != "=" && !is_word(tokens[n - 1], "is") && !is_word(tokens[n - 1], "equals")) continue;
        place_read_value(state, *input, InputValue::real(fraction_at(tokens, n)));
        state.used_tokens[n] = true;
    }
    const InputDecl* null = input_with_role(c, role::kNullValue);
    const auto it = null ? state.placed_values.find(null->symbol) : state.placed_values.end();
    if (it == state.placed_values.end()) return;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const std::string& w = tokens[i].text;
        const bool around = w == "around" && i > 0 && in_list(tokens[i - 1].text, {"normal", "prior", "distributed"});
        const bool with_mean = w == "mean" && i > 1 && tokens[i - 1].text == "with" && tokens[i - 2].text == "normal";
        // "The line is supposed to put 500 g in every bag. ... H0: mean = 500 g": the null said again.
        if (tokens[i].kind == TokenKind::Number && !state.used_tokens[i] && claimed_at(tokens, i) &&
            it->second == InputValue::real(fraction_at(tokens, i)))
            state.used_tokens[i] = true;
        if (!in_list(w, {"centred", "centered", "centre", "center"}) && !around && !with_mean) continue;
        std::size_t k = around ? i : i + 1;
        if (k < tokens.size() && in_list(tokens[k].text, {"at", "on", "around"})) ++k;
        if (k < tokens.size() && tokens[k].kind == TokenKind::Number && !state.used_tokens[k] &&
            it->second == InputValue::real(tokens[k].value))
            state.used_tokens[k] = true;
    }
}

// "She tested positive, then negative, then positive", "first test positive, second test positive":
// results of a test told one by one, outside the asked clause. "Positive" naming a rate, a value or a
// ratio ("false positive", "positive predictive value") tells no result.
std::size_t results_told(const std::vector<Token>& tokens) {
    const auto [v, e] = find_question_verb(tokens);
    std::size_t n = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if ((k >= v && k < e) || !(is_word(tokens[k], "positive") || is_word(tokens[k], "negative"))) continue;
        if (k > 0 && in_list(tokens[k - 1].text, {"false", "true"})) continue;
        // "a negative result twice": the result's own noun tells no other thing.
        const std::size_t after = k + 1 < tokens.size() && in_list(tokens[k + 1].text, {"result", "results"}) ? k + 2 : k + 1;
        if (after < tokens.size() && tokens[after].kind == TokenKind::Word &&
            !in_list(tokens[after].text, {"then", "and", "again", "on", "twice", "both", "each", "every"}))
            continue;
        // "positive both times", "negative on both occasions", "two mammograms, both negative": a word
        // of repeating beside the result tells several results.
        bool repeated = false;
        for (std::size_t j = k >= 3 ? k - 3 : 0; j < tokens.size() && j <= after + 3; ++j) {
            if (j != k && is_clause_end_symbol(tokens[j])) {
                if (j > k) break;
                repeated = false;  // what an earlier sentence said
                continue;
            }
            repeated = repeated || in_list(tokens[j].text, {"twice", "both", "each", "every"});
        }
        n += repeated ? 2 : 1;
    }
    return n;
}

namespace {

StoryStructure read_story_structure_in(const std::vector<Token>& tokens) {
    StoryStructure s;
    for (const auto& t : tokens)
        if (t.kind == TokenKind::Word) s.said.insert(fold_word(without_apostrophes(t.text)));
    for (const auto& piece : word_pieces(tokens)) s.said.insert(fold_word(to_lower(piece)));
    s.observed = tells_an_observation(tokens);
    s.point_values = point_values_of_a_proportion(tokens);
    s.composite = tells_a_composite_hypothesis(tokens);
    s.compared = new_observation_compared(tokens).has_value();
    s.parameter_compared = parameter_compared(tokens);
    s.results = results_told(tokens);
    return s;
}

}  // namespace

// Asked of one question by many readings: the last one is remembered per thread, checked against
// the tokens it was read from.
const StoryStructure& read_story_structure(const std::vector<Token>& tokens) {
    struct Remembered {
        std::vector<std::pair<std::string, TokenKind>> tokens;
        StoryStructure story;
        bool read = false;
    };
    thread_local Remembered r;
    const bool same = r.read && r.tokens.size() == tokens.size() &&
                      std::equal(tokens.begin(), tokens.end(), r.tokens.begin(),
                                 [](const Token& t, const auto& k) { return t.kind == k.second && t.raw == k.first; });
    if (same) return r.story;
    r.story = read_story_structure_in(tokens);
    r.read = true;
    r.tokens.clear();
    for (const auto& t : tokens) r.tokens.emplace_back(t.raw, t.kind);
    return r.story;
}

std::optional<std::string> ruled_out_by_structure(const Capability& c, const StoryStructure& story,
                                                  const Reading* reading, const Capability* chosen,
                                                  const Reading* chosen_reading) {
    // A question about a new observation against a value is asked of a capability that predicts it.
    if (story.compared && !predicts(c) && chosen && placed(*chosen, chosen_reading, role::kComparedValue))
        return std::string("the question asks about a new observation, which this capability does not predict");
    // Nor is a chance of the parameter itself ("that μ is above 60") one of a new observation.
    if (story.parameter_compared && has_role(c, role::kComparedValue))
        return std::string("the question compares the parameter, not a new observation, with the value");
    // Two results of a test or more are no single test's predictive values.
    if (story.results >= 2 && has_role(c, role::kRateWithCondition) && !has_role(c, role::kPositives))
        return "the story tells " + std::to_string(story.results) + " test results, and this capability takes one";
    // Three sources or more are no event and its complement.
    if (story.sources >= 3 && takes_event_and_complement(c))
        return "the story weighs " + std::to_string(story.sources) + " sources, not one event and its complement";
    // Nor are they one prior and one ratio: a capability that takes no sources and still needs
    // values has not read the story ("a bag is one of three types, with prior probabilities 0.5,
    // 0.3 and 0.2").
    if (story.sources >= 3 && reading && !reading->needs.empty() && !takes_sources(c))
        return "the story weighs " + std::to_string(story.sources) + " sources, which this capability does not take";
    // An outcome observed after the chances of each source asks what it tells of the sources.
    if (story.observed && takes_sources(c) && !gives_posterior(c) && chosen && takes_sources(*chosen) &&
        gives_posterior(*chosen))
        return std::string("the story observes an outcome, and this capability gives no posterior");
    if (!reading && story.observed && !takes_sources(c) && chosen && takes_sources(*chosen) && gives_posterior(*chosen) &&
        chosen_reading && sources_read(*chosen, chosen_reading->inputs) >= 2)
        return std::string("the story observes an outcome of sources, which this capability does not weigh");
    // Two point values of a proportion and nothing else are two simple hypotheses; a point against
    // everything else is a point null.
    const bool null = has_role(c, role::kNullValue);
    const bool alternative = has_role(c, role::kAlternativeValue);
    if (null && !alternative && story.point_values >= 2 && !story.composite)
        return std::string("the story states two point values, not a point against a prior");
    if (null && alternative && story.composite && story.point_values <= 1)
        return std::string("the story sets a point against other values, not against a second point");
    // Waiting times are never 0: a list with a 0 among its values counts events ("the last 6 weeks
    // gave 2, 0, 4, 1").
    if (const InputDecl* times = input_with_role(c, role::kWaitingTimes)) {
        const auto has_zero = [](const Reading* r, const InputDecl* input) {
            if (!r || !input) return false;
            return std::any_of(r->inputs.begin(), r->inputs.end(), [&](const InputEntry& e) {
                const auto v = numbers_of(e.value);
                return e.name == input->symbol && std::find(v.begin(), v.end(), 0.0) != v.end();
            });
        };
        if (has_zero(reading, times) ||
            (!reading && chosen && has_zero(chosen_reading, input_with_role(*chosen, role::kEventCounts))))
            return std::string("a value of 0 is no waiting time");
    }
    // Evidences as logarithms, in a story that names no logarithm: its lists are chances.
    if (has_role(c, role::kLogEvidences) && !story.said.contains("log") && !story.said.contains("ln") &&
        !story.said.contains("logarithm"))
        return std::string("the story names no logarithm of an evidence");
    // A story that sets a point against the rest asks a test of that point: a neighbour that takes
    // no point to test is no twin of a capability that read it.
    if (!reading && story.composite && chosen && placed(*chosen, chosen_reading, role::kNullValue) &&
        !has_role(c, role::kNullValue))
        return std::string("the story tests a point value, which this capability does not take");
    // A family's parameters that the story neither states nor names.
    for (const auto& input : c.inputs) {
        const std::string_view family = family_of_role(input.role);
        if (family.empty() || !input.required || story.said.contains(std::string(family))) continue;
        if (reading) {
            if (std::find(reading->needs.begin(), reading->needs.end(), input.symbol) == reading->needs.end())
                continue;
        } else if (!chosen_reading || !lists_are_chances(chosen_reading->inputs)) {
            continue;
        }
        return "the story names no " + std::string(family) + " distribution";
    }
    return std::nullopt;
}

// The distributions a capability's name says it models: "Gamma-Poisson", "Gamma-exponential".
WordSet families_named(const Capability& c) {
    static constexpr std::array<std::string_view, 10> kFamilies = {
        "poisson", "exponential", "binomial", "multinomial", "normal", "lognormal", "gamma", "beta", "dirichlet",
        "uniform"};
    WordSet out;
    for (const auto& t : tokenize_text(c.name))
        for (auto piece : split_on(t.text, '-'))
            if (std::find(kFamilies.begin(), kFamilies.end(), piece) != kFamilies.end()) out.insert(std::string(piece));
    return out;
}

bool word_only_of_ruled_out(const PlacementState& state, std::string_view word) {
    // Only for a story of sources, where the structure is read from the values themselves.
    const std::size_t sources = sources_read(state.capability, state.reading.inputs);
    if (sources < 3) return false;
    StoryStructure story = read_story_structure(state.tokens);
    story.sources = sources;
    bool held = false;
    for (std::size_t k = 0; k < state.index.entries.size(); ++k) {
        if (!any_word_set_contains(state.index.entries, k, word)) continue;
        const Capability* other = find_capability(state.engine.procedures, state.index.entries[k].key);
        if (!other || other == &state.capability) return false;
        if (!ruled_out_by_structure(*other, story, nullptr, &state.capability, &state.reading)) return false;
        held = true;
    }
    return held;
}

void weigh_by_story_structure(const CapabilityIndex& index, const Engine& engine, const std::vector<Token>& tokens,
                              std::vector<Reading>& readings) {
    StoryStructure story = read_story_structure(tokens);
    // A story told in a capability's shape is read by the capabilities of that shape, though no word
    // of theirs ranked them: sources told as two runs of chances ("three warehouses ship 45%, 35% and
    // 20%"), or a point set against the rest ("is that real evidence against a 50/50 split? ... a
    // uniform prior under the alternative"). Sources stay below the readings the words ranked: one
    // of theirs that asks something still makes the person choose. A prior put on the alternative
    // beside a point is no story of any other capability, and its reading is chosen.
    const auto read_by_shape = [&](auto&& fits, float weight) {
        if (readings.empty() || std::any_of(readings.begin(), readings.end(), [&](const Reading& r) {
                const Capability* c = find_capability(engine.procedures, r.key);
                return c && fits(*c);
            }))
            return;
        const float top = readings.front().score;
        for (const auto& c : engine.procedures) {
            if (!fits(c)) continue;
            Reading r = place_values(index, engine, c, tokens);
            if (!r.needs.empty() || r.unread != 0) continue;
            r.score = weight * top;
            readings.push_back(std::move(r));
        }
    };
    // Evidences' optional priors make no story of sources.
    if (std::vector<std::size_t> chances, labels; sources_shape(tokens, nullptr, chances, labels))
        read_by_shape([](const Capability& c) {
            const InputDecl* priors = input_with_role(c, role::kPriorProbabilities);
            return priors && priors->required;
        }, 0.5f);
    if (story.composite)
        read_by_shape([](const Capability& c) {
            return has_role(c, role::kNullValue) && !has_role(c, role::kAlternativeValue);
        }, 0.7f);
    // The sources' chances read by a capability that gives no posterior, in a story that observes an
    // outcome: the neighbour taking the same values that does is read too, though its words may
    // rank it out of sight ("which supplier did the faulty chip come from").
    if (story.observed) {
        const std::size_t n = readings.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Capability* c = find_capability(engine.procedures, readings[k].key);
            if (!c || !takes_sources(*c) || gives_posterior(*c) || !readings[k].needs.empty()) continue;
            for (const auto& key : keys_with_input_signature(index, c->inputs)) {
                const Capability* other = find_capability(engine.procedures, key);
                if (!other || !takes_sources(*other) || !gives_posterior(*other)) continue;
                if (std::any_of(readings.begin(), readings.end(), [&](const Reading& r) { return r.key == key; }))
                    continue;
                Reading r = place_values(index, engine, *other, tokens);
                r.score = readings[k].score;
                readings.push_back(std::move(r));
            }
        }
    }
    // The capabilities the structure fits, which the others are ruled out beside.
    const Capability* posterior_of_sources = nullptr;
    const Capability* predictor = nullptr;
    for (const auto& r : readings) {
        const Capability* c = find_capability(engine.procedures, r.key);
        if (!c) continue;
        story.sources = std::max(story.sources, sources_read(*c, r.inputs));
        if (!posterior_of_sources && takes_sources(*c) && gives_posterior(*c)) posterior_of_sources = c;
        if (!predictor && r.needs.empty() && placed(*c, &r, role::kComparedValue)) predictor = c;
    }
    // Principle: the family the story names tells twins apart. "Treating the gaps as exponential,
    // with a Gamma prior", "a gamma prior on the weekly rate with shape 3 and rate 1": of two
    // readings, one whose name says a family the story names and the other's lacks, and that placed
    // every value, while the other's says one the story never names, is the story's.
    const auto all_placed = [](const Reading& r) { return r.needs.empty() && r.unread == 0; };
    for (auto& b : readings) {
        const Capability* cb = find_capability(engine.procedures, b.key);
        if (!cb || !(b.complete() || !all_placed(b))) continue;
        const WordSet theirs = families_named(*cb);
        for (const auto& a : readings) {
            const Capability* ca = find_capability(engine.procedures, a.key);
            if (!ca || ca == cb || !(a.complete() || (all_placed(a) && !all_placed(b)))) continue;
            const WordSet ours = families_named(*ca);
            const bool told = std::any_of(ours.begin(), ours.end(), [&](const std::string& f) {
                return story.said.contains(f) && !theirs.contains(f);
            });
            const bool untold = std::any_of(theirs.begin(), theirs.end(), [&](const std::string& f) {
                return !story.said.contains(f) && !ours.contains(f);
            });
            if (!told || !untold) continue;
            b.doubts.push_back("the story names no " + *std::find_if(theirs.begin(), theirs.end(), [&](const std::string& f) {
                return !story.said.contains(f) && !ours.contains(f);
            }) + " distribution");
            b.score *= 0.25f;
            break;
        }
    }
    for (auto& r : readings) {
        const Capability* c = find_capability(engine.procedures, r.key);
        if (!c) continue;
        // After an outcome observed, the chance asked of a source is its posterior, said or not; and
        // the verb of "which warehouse most likely shipped it" asks nothing of its own.
        if (story.observed && takes_sources(*c) && gives_posterior(*c))
            std::erase_if(r.doubts, [](const std::string& d) {
                return d.starts_with("the result is the 'posterior' one");
            });
        if (const OutputDecl* map = most_probable_source_asked(*c, tokens); map && r.target == map->symbol)
            std::erase_if(r.doubts, [](const std::string& d) { return d.starts_with("the asked '"); });
        auto why = ruled_out_by_structure(*c, story, &r, posterior_of_sources, nullptr);
        if (!why) why = ruled_out_by_structure(*c, story, &r, predictor, nullptr);
        if (!why) continue;
        r.doubts.push_back(std::move(*why));
        r.score *= 0.25f;
    }
    sort_readings(readings);
}

}  // namespace quorin
