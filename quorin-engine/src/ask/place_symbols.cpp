// Values written with their input's symbol: "alpha = 2", "n: 20", "criterion = maximin".
#include "base/textspan.hpp"
#include "ask/place.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ask/lists.hpp"
#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/roles.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

const InputDecl* input_by_lower_symbol(const Capability& capability, std::string_view lower) {
    for (const auto& input : capability.inputs)
        if (to_lower(input.symbol) == lower) return &input;
    return nullptr;
}

// "A = [[1, 1], [1, -1]]": the one input whose meaning calls it by this capital letter ("matrix A: one
// row per output"), as the formula it belongs to writes it.
const InputDecl* input_by_letter_in_meaning(const Capability& capability, std::string_view raw) {
    if (raw.size() != 1 || raw[0] < 'A' || raw[0] > 'Z') return nullptr;
    const InputDecl* found = nullptr;
    for (const auto& input : capability.inputs) {
        const std::string& m = input.meaning;
        bool names = false;
        for (std::size_t at = m.find(raw); at != std::string::npos && !names; at = m.find(raw, at + 1))
            names = at > 0 && m[at - 1] == ' ' && (at + 1 == m.size() || m[at + 1] == ' ' || m[at + 1] == ':');
        if (!names) continue;
        if (found) return nullptr;
        found = &input;
    }
    return found;
}

// The standard uncertainty of the measured value written with this symbol ("u(a)", "u_a"): the
// input of that role declared right after it.
const InputDecl* uncertainty_of(const Capability& capability, std::string_view written) {
    const auto& inputs = capability.inputs;
    for (std::size_t k = 0; k + 1 < inputs.size(); ++k)
        if (inputs[k].role == role::kMeasured && to_lower(inputs[k].symbol) == written &&
            inputs[k + 1].role == role::kUncertainty && inputs[k + 1].type == "number")
            return &inputs[k + 1];
    return nullptr;
}

// A word value stands alone: it ends the question or its clause, or "and" follows it.
bool word_value_ends_there(const std::vector<Token>& tokens, std::size_t v) {
    if (v + 1 >= tokens.size()) return true;
    const Token& next = tokens[v + 1];
    const std::string& r = next.raw;
    return r == "!" || r == "," || r == "." || r == ";" || r == "?" || next.text == "and";
}

// An integer input takes the number as a Float, as any number input does, while the double is
// the written number. Where the double rounded it ("9007199254740993", "4503599627370496.5")
// coercion would take the rounded whole number without a word: the exact whole number is given
// instead, or nothing, and the number is left free.
std::optional<InputValue> integer_input_value(const Token& tok) {
    const double x = tok.value;
    const auto exact = exact_whole_number(tok.raw);
    if (exact) {
        // The cast is defined on [-2^63, 2^63); a double outside it is not the written int64.
        if (x >= -9223372036854775808.0 && x < 9223372036854775808.0 && static_cast<std::int64_t>(x) == *exact)
            return InputValue::real(x);
        return InputValue::integer(*exact);
    }
    // Not whole as written, or past the 64-bit range: the Float lets coercion refuse it, unless
    // the double came out whole within the range coercion takes.
    if (std::trunc(x) == x && std::fabs(x) <= 9007199254740992.0) return std::nullopt;
    return InputValue::real(x);
}

bool is_scalar_type(std::string_view type) { return type.empty() || type == "integer" || type == "number"; }

// The value the token at v gives the input, or nothing (a doubt may say why).
std::optional<InputValue> symbol_value(PlacementState& state, const InputDecl& input, std::size_t v) {
    const auto& tokens = state.tokens;
    const Token& tok = tokens[v];
    switch (tok.kind) {
        case TokenKind::Word:
            if (input.type != "choice" && input.type != "text") return std::nullopt;
            if (word_value_ends_there(tokens, v)) return InputValue::text(tok.raw);
            state.reading.doubts.push_back(input.symbol + " is written as an expression this reader does not read");
            return std::nullopt;
        case TokenKind::Number: {
            if (!is_scalar_type(input.type)) return std::nullopt;
            const auto unit = scan_unit_after(tokens, tokens.size(), v);
            if (const Dimension* dim = dimensioned_kind(state.engine, input.kind)) {
                if (!unit || !unit_fits(*unit, *dim)) {
                    state.reading.doubts.push_back(input.symbol + " needs a unit of its kind");
                    return std::nullopt;
                }
                for (std::size_t k = v + 1; k <= v + unit->span && k < tokens.size(); ++k) state.used_tokens[k] = true;
                return InputValue::text(tok.raw + " " + unit->text);
            }
            if (!number_is_pure(unit)) {
                state.reading.doubts.push_back(input.symbol + " is a pure number, but a unit is written after it");
                return std::nullopt;
            }
            if (v + 1 < tokens.size() && tokens[v + 1].raw == "%") {
                state.used_tokens[v + 1] = true;
                return InputValue::real(tok.value / 100.0);
            }
            if (input.type == "integer") return integer_input_value(tok);
            return InputValue::real(tok.value);
        }
        case TokenKind::Group:
            if (is_scalar_type(input.type)) return std::nullopt;
            if (auto list = parse_list_text(tok.raw)) return InputValue::json_value(std::move(*list));
            return std::nullopt;
        case TokenKind::Symbol: break;
    }
    return std::nullopt;
}

}  // namespace

void place_symbol_values(PlacementState& state) {
    const auto& tokens = state.tokens;
    if (tokens.size() < 3) return;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        // "u(a) = 0.3", "u_a = 0.3": the standard uncertainty of a.
        if (tokens[i].text == "u" && i + 5 < tokens.size() && tokens[i + 1].raw == "(" && !tokens[i + 1].spaced &&
            tokens[i + 2].kind == TokenKind::Word && tokens[i + 3].raw == ")" && tokens[i + 4].raw == "=" &&
            tokens[i + 5].kind == TokenKind::Number && !state.used_tokens[i + 5]) {
            if (const InputDecl* input = uncertainty_of(state.capability, tokens[i + 2].text);
                input && !state.placed_values.contains(input->symbol)) {
                if (auto value = symbol_value(state, *input, i + 5)) {
                    state.placed_values.insert_or_assign(input->symbol, std::move(*value));
                    for (std::size_t k = i; k <= i + 5; ++k) state.used_tokens[k] = true;
                }
            }
            continue;
        }
        const InputDecl* underscored = nullptr;  // "u_a"
        if (tokens[i].text.size() == 3 && tokens[i].text[0] == 'u' && tokens[i].text[1] == '_')
            underscored = uncertainty_of(state.capability, tokens[i].text.substr(2));
        const std::string& sep = tokens[i + 1].raw;
        if (sep != "=" && sep != ":") continue;
        const std::size_t v = i + 2;
        // "decision A: 50, 20, -10": a row's label, its list after it, not a symbol's value.
        if (sep == ":" && i > 0 && tokens[i - 1].kind == TokenKind::Word && v + 2 < tokens.size() &&
            tokens[v + 1].raw == "," && tokens[v + 2].kind == TokenKind::Number)
            continue;
        const InputDecl* input = underscored ? underscored : input_by_lower_symbol(state.capability, tokens[i].text);
        // Principle: a Greek letter and its subscript name the input their spelled form names (μ0, κ₀).
        if (!input) input = input_by_lower_symbol(state.capability, spelled_symbol(tokens[i].text));
        // A prior's letter written without its subscript 0 ("shape α = 2" for α₀), when no input is
        // the bare letter's.
        if (!input && spelled_symbol(tokens[i].text) != tokens[i].text)
            input = input_by_lower_symbol(state.capability, spelled_symbol(tokens[i].text) + "0");
        if (!input) input = input_by_meaning_letter(state, tokens[i].text);
        if (!input) input = input_by_letter_in_meaning(state.capability, tokens[i].raw);
        if (!input) {
            // "... with a flat prior: 95% interval": a colon that opens the asked clause, whose
            // value is said of what the capability itself is called, gives no symbol a value.
            if (sep == ":" && v + 2 < tokens.size() && tokens[v + 1].raw == "%" && tokens[v + 2].kind == TokenKind::Word &&
                own_name_words(state.capability).contains(fold_word(tokens[v + 2].text)))
                continue;
            // Another capability's input: the value is this reading's loss, not a free number.
            const TokenKind k = tokens[v].kind;
            if ((state.index.input_symbols.contains(tokens[i].text) ||
                 state.index.input_symbols.contains(spelled_symbol(tokens[i].text))) &&
                !state.used_tokens[v] &&
                (k == TokenKind::Number || k == TokenKind::Group)) {
                state.used_tokens[v] = true;
                ++state.reading.unread;
            }
            continue;
        }
        if (state.used_tokens[v]) continue;  // read with its notation: "Gamma(shape = 15, rate = 4)"
        auto value = symbol_value(state, *input, v);
        if (!value) continue;
        auto [it, fresh] = state.placed_values.try_emplace(input->symbol, *value);
        if (!fresh) {
            state.reading.doubts.push_back(input->symbol + " is given twice");
            it->second = std::move(*value);
        }
        for (std::size_t k = i; k <= v; ++k) state.used_tokens[k] = true;
    }
}

}  // namespace quorin

namespace quorin {

void place_read_value(PlacementState& state, const InputDecl& input, InputValue value) {
    auto [it, fresh] = state.placed_values.try_emplace(input.symbol, value);
    // "points on [0, 2] ... the integral over [0, 2]" says one range twice.
    if (!fresh && !(it->second == value)) state.reading.doubts.push_back(input.symbol + " is given twice");
}

namespace {

// "KL(posterior || prior)" names which comes first by the bar, whatever order the values are
// written in: an order of mention says nothing then, unless the bar stands between the two.
bool bar_elsewhere(const std::vector<Token>& tokens, std::size_t first, std::size_t second) {
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if ((tokens[k].raw == "|" || tokens[k].raw == "‖") && (k < first || k > second)) return true;
    return false;
}

// The position of the uncertainty in "v ± u" or "v give or take u" written from `i`, or 0.
std::size_t plus_minus_at(const std::vector<Token>& tokens, std::size_t i) {
    if (tokens[i].kind != TokenKind::Number || i + 2 >= tokens.size()) return 0;
    std::size_t u = 0;
    if (tokens[i + 1].raw == "\u00b1") u = i + 2;
    if (i + 4 < tokens.size() && tokens[i + 1].text == "give" && tokens[i + 2].text == "or" && tokens[i + 3].text == "take")
        u = i + 4;
    if (u == 0 || tokens[u].kind != TokenKind::Number) return 0;
    // "2.0 ± 0.1%" is a relative uncertainty, not the standard one.
    if (u + 1 < tokens.size() && tokens[u + 1].raw == "%") return 0;
    return u;
}

// "2.0 ± 0.1": a value with its standard uncertainty. Several of them are the capability's lists of
// measured values and uncertainties; otherwise each goes to a measured value and the uncertainty
// declared right after it, in the order both are declared, when there are exactly as many as pairs.
void place_plus_minus(PlacementState& state) {
    const auto& tokens = state.tokens;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
        if (const std::size_t u = plus_minus_at(tokens, i); u && !state.used_tokens[i] && !state.used_tokens[u]) {
            pairs.emplace_back(i, u);
            i = u;
        }
    if (pairs.empty()) return;
    const InputDecl* values = nullptr;
    const InputDecl* uncertainties = nullptr;
    std::vector<std::pair<const InputDecl*, const InputDecl*>> partners;
    const auto& inputs = state.capability.inputs;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const InputDecl& input = inputs[k];
        // A quantity with a unit is read only with its unit, as "mass = 3 kg" is.
        if (dimensioned_kind(state.engine, input.kind)) continue;
        if (input.role == role::kMeasured && !is_scalar_type(input.type)) values = &input;
        if (input.role == role::kUncertainty && !is_scalar_type(input.type)) uncertainties = &input;
        if (input.type != "number" || input.role != role::kMeasured || k + 1 == inputs.size()) continue;
        const InputDecl& partner = inputs[k + 1];
        if (partner.type == "number" && partner.role == role::kUncertainty &&
            !dimensioned_kind(state.engine, partner.kind))
            partners.emplace_back(&input, &partner);
    }
    auto mark = [&](const std::pair<std::size_t, std::size_t>& p) {
        for (std::size_t k = p.first; k <= p.second; ++k) state.used_tokens[k] = true;
    };
    if (values && uncertainties && pairs.size() >= 2) {
        JsonValue xs = JsonValue::array();
        JsonValue us = JsonValue::array();
        for (const auto& p : pairs) {
            xs.push(json_number_from_double(tokens[p.first].value));
            us.push(json_number_from_double(tokens[p.second].value));
            mark(p);
        }
        place_read_value(state, *values, InputValue::json_value(std::move(xs)));
        place_read_value(state, *uncertainties, InputValue::json_value(std::move(us)));
        return;
    }
    // "a rate of about 0.3 give or take 0.1" for a capability that takes a mean and an sd.
    const InputDecl* mean = number_input_with_role(state.capability, role::kMean);
    const InputDecl* sd = number_input_with_role(state.capability, role::kSd);
    if (partners.empty() && pairs.size() == 1 && mean && sd) {
        place_read_value(state, *mean, InputValue::real(tokens[pairs[0].first].value));
        place_read_value(state, *sd, InputValue::real(tokens[pairs[0].second].value));
        mark(pairs[0]);
        return;
    }
    if (partners.size() != pairs.size()) return;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        place_read_value(state, *partners[k].first, InputValue::real(tokens[pairs[k].first].value));
        place_read_value(state, *partners[k].second, InputValue::real(tokens[pairs[k].second].value));
        mark(pairs[k]);
    }
}

// "within ±0.5 mV": a half-width written alone after its sign, for a capability that takes one.
void place_half_width(PlacementState& state) {
    const InputDecl* half_width = number_input_with_role(state.capability, role::kHalfWidth);
    if (!half_width || dimensioned_kind(state.engine, half_width->kind)) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].raw != "\u00b1" || tokens[i + 1].kind != TokenKind::Number || state.used_tokens[i + 1]) continue;
        if (i > 0 && tokens[i - 1].kind == TokenKind::Number) continue;  // "2.0 ± 0.1" is a value and its uncertainty
        if (i + 2 < tokens.size() && tokens[i + 2].raw == "%") continue;
        place_read_value(state, *half_width, InputValue::real(tokens[i + 1].value));
        state.used_tokens[i + 1] = true;
    }
}

// "positive on 2 independent tests", "came up positive on 3 separate tests": the number of positive
// results, for a capability that counts them.
void place_positive_on(PlacementState& state) {
    const InputDecl* positives = scalar_input_with_role(state.capability, role::kPositives);
    if (!positives) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (tokens[i].text != "positive" || tokens[i + 1].text != "on" || tokens[i + 2].kind != TokenKind::Number ||
            state.used_tokens[i + 2])
            continue;
        const auto n = exact_whole_number(tokens[i + 2].raw);
        if (!n || *n < 1) continue;
        bool tests = false;
        for (std::size_t k = i + 3; k < tokens.size() && k <= i + 6 && tokens[k].kind == TokenKind::Word; ++k)
            tests = tests || fold_word(tokens[k].text) == "test";
        if (!tests) continue;
        place_read_count(state, *positives, *n);
        state.used_tokens[i + 2] = true;
    }
}

// "results positive, negative, positive": the results one by one, counted, for a capability that
// takes the numbers of positive and negative results. One such run only.
void place_result_sequence(PlacementState& state) {
    const InputDecl* positives = scalar_input_with_role(state.capability, role::kPositives);
    const InputDecl* negatives = scalar_input_with_role(state.capability, role::kNegatives);
    if (!positives || !negatives || state.placed_values.contains(positives->symbol) ||
        state.placed_values.contains(negatives->symbol))
        return;
    const auto& tokens = state.tokens;
    std::optional<std::pair<std::int64_t, std::int64_t>> found;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].text != "positive" && tokens[i].text != "negative") continue;
        std::int64_t pos = 0, neg = 0;
        std::size_t k = i, items = 0;
        while (k < tokens.size() && (tokens[k].text == "positive" || tokens[k].text == "negative")) {
            (tokens[k].text == "positive" ? pos : neg) += 1;
            ++items;
            std::size_t next = k + 1;
            while (next < tokens.size() &&
                   (tokens[next].raw == "," || tokens[next].text == "then" || tokens[next].text == "and"))
                ++next;
            if (next == k + 1) break;  // nothing joins a next result
            k = next;
        }
        if (items >= 3) {
            if (found) return;
            found = std::pair{pos, neg};
        }
        i = k;
    }
    if (!found) return;
    place_read_count(state, *positives, found->first);
    place_read_count(state, *negatives, found->second);
    // "tested three times": the count of the results just read, said in a word.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const auto count = number_word_value(tokens[i].text);
        if (count && tokens[i + 1].text == "times" && *count == found->first + found->second)
            ++state.reading.spelled_read;
    }
}

// Principle results_counted_in_words: "positive twice and negative once", "two positive results and
// one negative", "two came back positive and one negative": each kind of result with its count,
// the count before the kind or as "twice" after it. Each kind counted once at most; a kind that
// names something else ("positive predictive value") is no result.
void read_results_counted_in_words(PlacementState& state) {
    const InputDecl* positives = scalar_input_with_role(state.capability, role::kPositives);
    const InputDecl* negatives = scalar_input_with_role(state.capability, role::kNegatives);
    if (!positives || state.placed_values.contains(positives->symbol) ||
        (negatives && state.placed_values.contains(negatives->symbol)))
        return;
    const auto& tokens = state.tokens;
    const auto count_at = [&](std::size_t k) -> std::optional<std::int64_t> {
        if (tokens[k].kind == TokenKind::Number) {
            const auto n = exact_whole_number(tokens[k].raw);
            if (n && *n >= 0 && *n <= 1000 && !state.used_tokens[k]) return *n;
            return std::nullopt;
        }
        if (tokens[k].kind != TokenKind::Word) return std::nullopt;
        if (tokens[k].text == "once") return 1;
        if (tokens[k].text == "twice") return 2;
        if (tokens[k].text == "thrice") return 3;
        if (const auto v = number_word_value(tokens[k].text); v && *v >= 0 && *v <= 12) return *v;
        return std::nullopt;
    };
    std::array<std::optional<std::int64_t>, 2> counts;  // positive, negative
    std::vector<std::size_t> used;
    int spelled = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string word = fold_word(tokens[i].text);
        const bool positive = word == "positive";
        if (!positive && word != "negative") continue;
        if (i + 1 < tokens.size() &&
            in_list(tokens[i + 1].text, {"predictive", "likelihood", "rate", "rates", "ratio", "value", "values", "test"}))
            continue;
        std::optional<std::size_t> at;
        // "positive twice", "negative 3 times"
        if (i + 1 < tokens.size() && (tokens[i + 1].text == "once" || tokens[i + 1].text == "twice" ||
                                      tokens[i + 1].text == "thrice"))
            at = i + 1;
        else if (i + 2 < tokens.size() && tokens[i + 2].text == "times" && count_at(i + 1))
            at = i + 1;
        // "two positive", "two came back positive": the nearest count before, within its clause.
        for (std::size_t k = i; !at && k-- > 0 && i - k <= 4;) {
            if (is_clause_end_symbol(tokens[k]) || tokens[k].text == "positive" || tokens[k].text == "negative") break;
            if (tokens[k].kind == TokenKind::Number && !count_at(k)) break;
            if (count_at(k) && (k + 1 >= tokens.size() || tokens[k + 1].text != "times")) at = k;
        }
        if (!at) continue;
        auto& count = counts[positive ? 0 : 1];
        if (count) return;  // a kind counted twice
        count = count_at(*at);
        used.push_back(*at);
        if (tokens[*at].kind == TokenKind::Word) ++spelled;
    }
    if (!counts[0] || (counts[1] && !negatives)) return;
    // Any other count in words ("two inconclusive results") may count results too: read none.
    const std::int64_t total = *counts[0] + counts[1].value_or(0);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || std::find(used.begin(), used.end(), k) != used.end()) continue;
        const auto c = count_at(k);
        if (c && *c != total && tokens[k].text != "one") return;
    }
    place_read_count(state, *positives, *counts[0]);
    if (counts[1]) place_read_count(state, *negatives, *counts[1]);
    for (const std::size_t k : used) state.used_tokens[k] = true;
    state.reading.spelled_read += spelled;
    // "tested three times", "of the three runs": the count of the results just read, said in a word.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const auto n = number_word_value(tokens[i].text);
        if (n && *n == total && std::find(used.begin(), used.end(), i) == used.end()) ++state.reading.spelled_read;
    }
}

// "odds of 4 to 1", "odds of 3:1", "3 to 1 in favour": the odds in favour, 4/1. Odds against are read
// before, as told through their complement.
void place_odds_ratio(PlacementState& state) {
    const InputDecl* odds = number_input_with_role(state.capability, role::kOdds);
    if (!odds) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 1; i + 2 < tokens.size(); ++i) {
        const bool colon = tokens[i + 1].raw == ":" && !tokens[i + 1].spaced && !tokens[i + 2].spaced;
        if (tokens[i].kind != TokenKind::Number || (tokens[i + 1].text != "to" && !colon) ||
            tokens[i + 2].kind != TokenKind::Number || state.used_tokens[i] || state.used_tokens[i + 2])
            continue;
        // "odds of 4 to 1", "the odds in favour of the event are 4 to 1": named earlier in its clause.
        bool named = false;
        for (std::size_t k = i; k-- > 0 && i - k <= 8 && !is_clause_end_symbol(tokens[k]);)
            named = named || tokens[k].text == "odds";
        // "3 to 1 in favour of winning" says which way round as "odds in favour" does.
        named = named || (i + 4 < tokens.size() && tokens[i + 3].text == "in" &&
                          (tokens[i + 4].text == "favour" || tokens[i + 4].text == "favor"));
        const double in_favour = tokens[i].value;
        const double of = tokens[i + 2].value;
        if (!named || !(of > 0) || !std::isfinite(in_favour / of)) continue;
        place_read_value(state, *odds, InputValue::real(in_favour / of));
        for (std::size_t k = i; k <= i + 2; ++k) state.used_tokens[k] = true;
    }
}

// "x squared", "x cubed", "x^3": the exponent of a power.
void place_power_word(PlacementState& state) {
    const InputDecl* exponent = number_input_with_role(state.capability, role::kExponent);
    if (!exponent) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& w = tokens[i].text;
        if (w == "squared" || w == "cubed") place_read_value(state, *exponent, InputValue::real(w == "squared" ? 2.0 : 3.0));
        if (tokens[i].raw == "^" && i > 0 && tokens[i - 1].kind == TokenKind::Word && i + 1 < tokens.size() &&
            tokens[i + 1].kind == TokenKind::Number && !state.used_tokens[i + 1]) {
            place_read_value(state, *exponent, InputValue::real(tokens[i + 1].value));
            state.used_tokens[i + 1] = true;
        }
    }
}

// "from 0 to 2", "between 0 and 2": the ends of a range, for a capability that takes a lower and
// an upper end.
void place_range(PlacementState& state) {
    const InputDecl* lower = number_input_with_role(state.capability, role::kLowerEnd);
    const InputDecl* upper = number_input_with_role(state.capability, role::kUpperEnd);
    if (!lower || !upper) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        const bool from = tokens[i].text == "from" && tokens[i + 2].text == "to";
        const bool between = tokens[i].text == "between" && tokens[i + 2].text == "and";
        if ((!from && !between) || tokens[i + 1].kind != TokenKind::Number || tokens[i + 3].kind != TokenKind::Number ||
            state.used_tokens[i + 1] || state.used_tokens[i + 3])
            continue;
        if (i + 4 < tokens.size() && tokens[i + 4].raw == "%") continue;  // "from 1 to 5%" is no plain range
        place_read_value(state, *lower, InputValue::real(tokens[i + 1].value));
        place_read_value(state, *upper, InputValue::real(tokens[i + 3].value));
        state.used_tokens[i + 1] = state.used_tokens[i + 3] = true;
    }
    // "uniformly on [0, 2]", "over [0, 1]", "random points in [0, 2]": an interval written as a
    // bracketed pair; the same ends said again as "from 0 to 2" are one range.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& group = tokens[i + 1];
        if (!in_list(tokens[i].text, {"on", "over", "in", "within"}) || group.kind != TokenKind::Group ||
            !group.raw.starts_with('[') || state.used_tokens[i + 1])
            continue;
        const auto list = parse_list_text(group.raw);
        if (!list || !list->is_array() || list->size() != 2) continue;
        const auto a = list->items()[0].as_f64();
        const auto b = list->items()[1].as_f64();
        if (!a || !b) continue;
        place_read_value(state, *lower, InputValue::real(*a));
        place_read_value(state, *upper, InputValue::real(*b));
        state.used_tokens[i + 1] = true;
    }
}

// A normal written "N(m, 1)" or "N(m, s^2)" at tokens[i]: its mean, its sd and its last token. A
// second parameter of 1 is the sd whether the writer meant a deviation or a variance; a squared one
// says the variance outright. "N(0, 4)" says neither and is not read.
struct NormalNotation {
    double mean, sd;
    std::size_t last;
};

std::optional<NormalNotation> normal_notation_at(const std::vector<Token>& tokens, std::size_t i) {
    if (i + 1 >= tokens.size() || tokens[i].raw != "N" || tokens[i + 1].spaced) return std::nullopt;
    if (tokens[i + 1].kind == TokenKind::Group) {
        if (!tokens[i + 1].raw.starts_with('(')) return std::nullopt;
        const auto list = parse_list_text(tokens[i + 1].raw);
        if (!list || !list->is_array() || list->size() != 2) return std::nullopt;
        const auto m = list->items()[0].as_f64();
        const auto s = list->items()[1].as_f64();
        if (!m || !s || *s != 1.0) return std::nullopt;
        return NormalNotation{*m, 1.0, i + 1};
    }
    // "N(1, 0.5^2)" and "N(1, 0.5²)" are no group: ( 1 , 0.5 ^ 2 )
    if (i + 8 > tokens.size()) return std::nullopt;
    const Token* t = &tokens[i + 1];
    const bool shape = t[0].raw == "(" && t[1].kind == TokenKind::Number && t[2].raw == "," &&
                       t[3].kind == TokenKind::Number && t[4].raw == "^" && !t[4].spaced &&
                       t[5].kind == TokenKind::Number && t[5].value == 2.0 && !t[5].spaced && t[6].raw == ")";
    if (!shape || !(t[3].value > 0.0)) return std::nullopt;
    return NormalNotation{t[1].value, t[3].value, i + 7};
}

// "N(0, 1)", "N(2, 0.5^2)", "the standard normal", for a capability with a mean and an sd, or two
// numbered ones: labelled "x1 ~", "x2 ~", else the first when no number comes before it, the
// second when none comes after.
void place_unit_normal(PlacementState& state) {
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        double mean = 0.0, sd = 1.0;
        std::size_t last = i + 1;  // the notation's last token
        if (tokens[i].text == "standard" && tokens[i + 1].text == "normal") {
            // "a standard normal variate with mean 3" is no longer one.
        } else if (const auto n = normal_notation_at(tokens, i)) {
            mean = n->mean;
            sd = n->sd;
            last = n->last;
        } else {
            continue;
        }
        if (state.used_tokens[last]) continue;
        // "under H1 mu ~ N(10, 1)", "a N(0, 1) prior": the prior's mean and sd, where the capability
        // takes a prior sd, with its prior mean or the null value that is also the prior's mean.
        if (const InputDecl* prior_sd = number_input_with_role(state.capability, role::kPriorSd); prior_sd) {
            bool prior = last + 1 < tokens.size() && tokens[last + 1].text == "prior";
            for (std::size_t k = i, n = 0; k > 0 && n < 6 && !is_clause_end_symbol(tokens[k - 1]); --k, ++n)
                prior = prior || tokens[k - 1].text == "prior" || tokens[k - 1].text == "h1" ||
                        tokens[k - 1].text == "alternative";
            const InputDecl* prior_mean = number_input_with_role(state.capability, role::kPriorMean);
            if (!prior_mean) prior_mean = number_input_with_role(state.capability, role::kNullValue);
            if (prior && prior_mean && tokens[i].raw == "N") {
                place_read_value(state, *prior_mean, InputValue::real(mean));
                place_read_value(state, *prior_sd, InputValue::real(sd));
                for (std::size_t k = i + 1; k <= last; ++k) state.used_tokens[k] = true;
                continue;
            }
        }
        const Capability& c = state.capability;
        const InputDecl* plain[2] = {number_input_with_role(c, role::kMean), number_input_with_role(c, role::kSd)};
        const InputDecl* first[2] = {number_input_with_role(c, role::kFirstMean),
                                     number_input_with_role(c, role::kFirstSd)};
        const InputDecl* second[2] = {number_input_with_role(c, role::kSecondMean),
                                      number_input_with_role(c, role::kSecondSd)};
        const InputDecl** into = nullptr;
        if (plain[0] && plain[1]) {
            into = plain;
        } else if (first[0] && first[1] && second[0] && second[1]) {
            bool before = false, after = false;
            for (std::size_t k = 0; k < tokens.size(); ++k)
                if ((k < i || k > last) && (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::Group))
                    (k < i ? before : after) = true;
            // "x1 ~ N(1, 0.5^2)": the variable's own number
            const std::string label = i >= 2 && tokens[i - 1].raw == "~" ? tokens[i - 2].text : std::string();
            const bool labelled =
                label.size() >= 2 && label.size() <= 3 && std::isalpha(static_cast<unsigned char>(label[0]));
            if (bar_elsewhere(tokens, i, i)) {
                // the bar says the order, not the place of mention
            } else if (labelled && (label.back() == '1' || label.back() == '2')) {
                into = label.back() == '1' ? first : second;
            } else if (!before) {
                into = first;
            } else if (!after) {
                into = second;
            }
        }
        if (!into) {
            // "the Gauss-Hermite rule for expectations under N(0, 1)": the standard normal of a
            // capability that works under it and takes no mean or sd.
            const bool standard = mean == 0.0 && sd == 1.0 && !plain[0] && !plain[1] && !first[0] && !second[0] &&
                                  to_lower(state.capability.name).find("normal") != std::string::npos;
            if (standard)
                for (std::size_t k = i + 1; k <= last; ++k) state.used_tokens[k] = true;
            continue;
        }
        place_read_value(state, *into[0], InputValue::real(mean));
        place_read_value(state, *into[1], InputValue::real(sd));
        for (std::size_t k = i + 1; k <= last; ++k) state.used_tokens[k] = true;
    }
}

// Two of one family, "Beta(4, 4) and Beta(2, 6)", for a capability that takes two sets of its
// parameters, the first and the second or those of A and B: in the order written. Labelled groups
// must be written A before B ("A ~ Beta(3, 5), B ~ Beta(4, 4)"); any other order stays unread.
bool place_numbered_pair(PlacementState& state, const Notation& n, const std::array<std::size_t, 2>& at,
                         const std::array<std::array<double, 2>, 2>& values) {
    const auto& tokens = state.tokens;
    for (const bool lettered : {false, true}) {
        const auto input = [&](int which, int p) {
            return number_input_with_role(state.capability, lettered ? labelled_role(which == 0 ? 'A' : 'B', n.roles[p])
                                                                     : nth_role(which, n.roles[p]));
        };
        const InputDecl* first[2] = {input(0, 0), input(0, 1)};
        const InputDecl* second[2] = {input(1, 0), input(1, 1)};
        if (!first[0] || !first[1] || !second[0] || !second[1]) continue;
        // "the divergence of Beta(2, 6) from Beta(4, 4)" names the first one second.
        for (std::size_t k = at[0] + 1; k < at[1]; ++k)
            if (tokens[k].text == "from") return false;
        if (bar_elsewhere(tokens, at[0], at[1])) return false;
        if (lettered) {
            // The labels A and B near the groups, in the order written: only A then B.
            const std::size_t from = at[0] >= 4 ? at[0] - 4 : 0;
            const std::size_t to = std::min(tokens.size(), at[1] + 5);
            bool seen_b = false;
            for (std::size_t k = from; k < to; ++k) {
                if (tokens[k].kind != TokenKind::Word) continue;
                if (tokens[k].raw == "B") seen_b = true;
                if (tokens[k].raw == "A" && seen_b) return false;
            }
        }
        place_read_value(state, *first[0], InputValue::real(values[0][0]));
        place_read_value(state, *first[1], InputValue::real(values[0][1]));
        place_read_value(state, *second[0], InputValue::real(values[1][0]));
        place_read_value(state, *second[1], InputValue::real(values[1][1]));
        state.used_tokens[at[0]] = state.used_tokens[at[1]] = true;
        return true;
    }
    return false;
}


// "Gamma(shape 34, rate 12)", "Beta(α = 2, β = 3)": a family's parameters each written with its
// name, in the family's own order, from the bracket at tokens[open]: the two values and where
// their numbers stand, or nothing.
struct Labelled {
    std::array<double, 2> values{};
    std::array<std::size_t, 2> numbers{};
};

std::optional<Labelled> labelled_parameters(const std::vector<Token>& tokens, const Notation& n, std::size_t open) {
    if (open + 1 >= tokens.size() || tokens[open].raw != "(" || tokens[open].spaced) return std::nullopt;
    Labelled l;
    std::size_t k = open + 1;
    for (std::size_t p = 0; p < 2; ++p) {
        if (k >= tokens.size() || tokens[k].kind != TokenKind::Word || fold_word(tokens[k].text) != n.names[p])
            return std::nullopt;
        ++k;
        if (k < tokens.size() && (tokens[k].raw == "=" || tokens[k].raw == ":")) ++k;
        if (k >= tokens.size() || tokens[k].kind != TokenKind::Number) return std::nullopt;
        l.values[p] = tokens[k].value;
        l.numbers[p] = k;
        ++k;
        if (k >= tokens.size() || tokens[k].raw != (p == 0 ? "," : ")")) return std::nullopt;
        ++k;
    }
    return l;
}

// "a beta distribution with shape parameters 6 and 3": Beta(6, 3) in words, the two numbers in the
// notation's order. Only a beta's: a gamma's two parameters may be a rate or a scale.
std::optional<Labelled> parameters_in_words(const std::vector<Token>& tokens, std::size_t name) {
    if (tokens[name].text != "beta") return std::nullopt;
    std::size_t k = name + 1;
    if (k < tokens.size() && in_list(tokens[k].text, {"distribution", "prior", "posterior", "density"})) ++k;
    if (k < tokens.size() && tokens[k].text == "with") ++k;
    if (k < tokens.size() && tokens[k].text == "shape") ++k;
    if (k >= tokens.size() || tokens[k].text != "parameters") return std::nullopt;
    ++k;
    if (k < tokens.size() && tokens[k].text == "of") ++k;
    if (k + 2 >= tokens.size() || tokens[k].kind != TokenKind::Number || tokens[k + 2].kind != TokenKind::Number ||
        (tokens[k + 1].text != "and" && tokens[k + 1].raw != ","))
        return std::nullopt;
    if (k + 3 < tokens.size() &&
        (tokens[k + 3].kind == TokenKind::Number || tokens[k + 3].raw == "," || tokens[k + 3].text == "and"))
        return std::nullopt;  // a longer list is no pair of parameters
    Labelled l;
    l.values = {tokens[k].value, tokens[k + 2].value};
    l.numbers = {k, k + 2};
    return l;
}

// Principle family_told_in_words: "gamma with shape 30 and rate 6", "a gamma prior on the weekly
// rate, shape 3 and rate 1", "a beta prior with alpha 2 and beta 5": a family named in words and
// then each of its parameters by its own name is the notation written out. The names say which
// number is which, so the order they come in does not matter; a parameter the family does not take
// by that name ("scale 3") leaves both numbers unread. Story words may stand between the family and
// its parameters, but no number and no end of a clause.
std::optional<Labelled> family_told_in_words(const std::vector<Token>& tokens, const Notation& n, std::size_t name) {
    if (tokens[name].kind != TokenKind::Word || tokens[name].text != n.word ||
        (name + 1 < tokens.size() && tokens[name + 1].raw == "("))
        return std::nullopt;  // "Gamma(shape 1, rate 2)" is read as the notation it is
    // "normal-inverse-gamma", "inverse gamma": the name of another family.
    if (name > 0 && (tokens[name - 1].text == "inverse" || (tokens[name - 1].raw == "-" && !tokens[name].spaced)))
        return std::nullopt;
    // The value after a parameter's name: "rate 1", "rate = 1", "a rate of 1".
    const auto value_after = [&](std::size_t k) -> std::optional<std::size_t> {
        ++k;
        while (k < tokens.size() && (tokens[k].raw == "=" || tokens[k].raw == ":" || tokens[k].text == "of" ||
                                     tokens[k].text == "is"))
            ++k;
        if (k >= tokens.size() || tokens[k].kind != TokenKind::Number) return std::nullopt;
        if (k + 1 < tokens.size() && tokens[k + 1].raw == "%") return std::nullopt;
        return k;
    };
    const auto parameter = [&](std::size_t k) -> int {
        if (tokens[k].kind != TokenKind::Word) return -1;
        const std::string w = fold_word(tokens[k].text);
        return w == n.names[0] ? 0 : w == n.names[1] ? 1 : -1;
    };
    std::size_t k = name + 1;
    std::optional<std::size_t> first;
    int which = -1;
    for (; k < tokens.size() && k <= name + 9; ++k) {
        if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::Group ||
            is_clause_end_symbol(tokens[k]))
            return std::nullopt;
        which = parameter(k);
        if (which >= 0 && (first = value_after(k))) break;  // "on the weekly rate with ...": a story word
    }
    if (!first) return std::nullopt;
    k = *first + 1;
    if (k < tokens.size() && tokens[k].raw == ",") ++k;
    if (k < tokens.size() && tokens[k].text == "and") ++k;
    if (k < tokens.size() && (tokens[k].text == "a" || tokens[k].text == "an")) ++k;
    if (k >= tokens.size() || parameter(k) != 1 - which) return std::nullopt;
    const auto second = value_after(k);
    if (!second) return std::nullopt;
    if (*second + 1 < tokens.size() && tokens[*second + 1].kind == TokenKind::Number) return std::nullopt;
    Labelled l;
    l.values[which] = tokens[*first].value;
    l.values[1 - which] = tokens[*second].value;
    l.numbers = {*first, *second};
    return l;
}

}  // namespace

void place_notation(PlacementState& state) {
    read_divergence_direction(state);
    read_model_formula(state);
    read_labelled_moments(state);
    read_scale_bounds(state);
    read_outcomes_with_their_chances(state);
    read_payoff_rows(state);
    read_payoffs_by_state(state);
    read_rows_told_by_group(state);
    read_lists_told_by_group(state);
    read_numbered_marks(state);
    read_no_chances(state);
    read_two_errors_of_acting(state);
    read_sources_and_their_chances(state);
    read_shares_told_each(state);
    place_event_probabilities(state);
    place_story_probabilities(state);
    place_labelled_chances(state);
    read_trials_to_come(state);
    read_unknown_told_as_negation(state);
    read_time_that_defines_the_outcome(state);
    read_count_of_whole(state);
    place_plus_minus(state);
    place_odds_ratio(state);
    place_positive_on(state);
    place_result_sequence(state);
    read_results_counted_in_words(state);
    place_power_word(state);
    place_range(state);
    read_point_against_the_rest(state);
    read_new_observation_compared(state);
    read_points_weighed(state);
    read_named_points(state);
    read_points_by_their_labels(state);
    place_unit_normal(state);
    place_half_width(state);
    read_sample_summary(state);
    read_moments_told_in_words(state);
    read_index_origin(state);
    read_window_of_event(state);
    read_count_as_adjective(state);
    read_symmetric_prior(state);
    read_two_outcomes(state);
    read_posterior_with_its_story(state);
    read_symmetric_dirichlet(state);
    read_share_in_each_tail(state);
    read_flat_prior(state);
    read_update_of_labelled_priors(state);
    const auto& tokens = state.tokens;
    std::array<std::vector<std::pair<std::size_t, std::array<double, 2>>>, kNotations.size()> written;
    // The numbers of labelled notation, read with it.
    std::vector<std::pair<std::size_t, std::size_t>> labelled_numbers;  // (notation's position, number)
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& name = tokens[i];
        const Token& group = tokens[i + 1];
        if (const auto l = parameters_in_words(tokens, i);
            l && !state.used_tokens[l->numbers[0]] && !state.used_tokens[l->numbers[1]]) {
            static_assert(kNotations[0].word == std::string_view("beta"));
            written[0].push_back({l->numbers[0], l->values});
            labelled_numbers.emplace_back(l->numbers[0], l->numbers[1]);
            continue;
        }
        bool told = false;
        for (std::size_t f = 0; f < kNotations.size() && !told; ++f)
            if (const auto l = family_told_in_words(tokens, kNotations[f], i);
                l && !state.used_tokens[l->numbers[0]] && !state.used_tokens[l->numbers[1]]) {
                const std::size_t at = std::min(l->numbers[0], l->numbers[1]);
                written[f].push_back({at, l->values});
                labelled_numbers.emplace_back(at, std::max(l->numbers[0], l->numbers[1]));
                told = true;
            }
        if (told) continue;
        if (name.kind == TokenKind::Word && group.raw == "(" && !state.used_tokens[i + 1]) {
            for (std::size_t f = 0; f < kNotations.size(); ++f) {
                if (name.text != kNotations[f].word) continue;
                if (const auto l = labelled_parameters(tokens, kNotations[f], i + 1)) {
                    written[f].push_back({i + 1, l->values});
                    for (const std::size_t k : l->numbers) labelled_numbers.emplace_back(i + 1, k);
                }
            }
            continue;
        }
        if (name.kind != TokenKind::Word || group.kind != TokenKind::Group || group.spaced ||
            !group.raw.starts_with('(') || state.used_tokens[i + 1])
            continue;
        const auto list = parse_list_text(group.raw);
        if (!list || !list->is_array()) continue;
        const auto& items = list->items();
        if (name.text == "dirichlet") {
            // Dirichlet(1, 2, 3): the prior concentrations, when the capability takes them as a list.
            if (const InputDecl* input = input_with_role(state.capability, role::kDirichlet);
                input && !is_scalar_type(input->type)) {
                place_read_value(state, *input, InputValue::json_value(*list));
                state.used_tokens[i + 1] = true;
            }
            continue;
        }
        for (std::size_t f = 0; f < kNotations.size(); ++f) {
            if (name.text != kNotations[f].word || items.size() != 2) continue;
            const auto a = items[0].as_f64();
            const auto b = items[1].as_f64();
            if (a && b) written[f].push_back({i + 1, {*a, *b}});
        }
    }
    for (std::size_t f = 0; f < kNotations.size(); ++f) {
        const Notation& n = kNotations[f];
        const InputDecl* first = number_input_with_role(state.capability, n.roles[0]);
        const InputDecl* second = number_input_with_role(state.capability, n.roles[1]);
        if (first && second) {
            for (const auto& [at, v] : written[f]) {
                place_read_value(state, *first, InputValue::real(v[0]));
                place_read_value(state, *second, InputValue::real(v[1]));
                state.used_tokens[at] = true;
            }
        } else if (written[f].size() == 2) {
            place_numbered_pair(state, n, {written[f][0].first, written[f][1].first},
                                {written[f][0].second, written[f][1].second});
        }
        // Otherwise another capability's parameters: the groups stay unread and block the answer.
    }
    for (const auto& [at, number] : labelled_numbers)
        if (state.used_tokens[at]) state.used_tokens[number] = true;
}

}  // namespace quorin
