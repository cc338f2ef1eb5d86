// Values written with their input's symbol: "alpha = 2", "n: 20", "criterion = maximin".
#include "ask/place.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ask/lists.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

const InputDecl* input_by_lower_symbol(const Capability& capability, std::string_view lower) {
    for (const auto& input : capability.inputs)
        if (to_lower(input.symbol) == lower) return &input;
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
        const std::string& sep = tokens[i + 1].raw;
        if (sep != "=" && sep != ":") continue;
        const std::size_t v = i + 2;
        const InputDecl* input = input_by_lower_symbol(state.capability, tokens[i].text);
        if (!input) {
            // Another capability's input: the value is this reading's loss, not a free number.
            const TokenKind k = tokens[v].kind;
            if (state.index.input_symbols.contains(tokens[i].text) && !state.used_tokens[v] &&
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

namespace {

struct Notation {
    std::string_view word;                   // the distribution's name, lower case
    std::array<std::string_view, 2> inputs;  // the inputs its parameters go to, in order
};

// How the model writes these families: a beta by (alpha, beta), a gamma by (shape, rate). A
// normal's N(m, s) is left out: readers differ on whether s is a deviation or a variance.
constexpr std::array<Notation, 2> kNotations = {{{"beta", {"alpha", "beta"}}, {"gamma", {"shape", "rate"}}}};

const InputDecl* number_input(const Capability& capability, std::string_view symbol) {
    for (const auto& input : capability.inputs)
        if (input.symbol == symbol) return input.type == "number" ? &input : nullptr;
    return nullptr;
}

// "KL(posterior || prior)" names which comes first by the bar, whatever order the values are
// written in: an order of mention says nothing then, unless the bar stands between the two.
bool bar_elsewhere(const std::vector<Token>& tokens, std::size_t first, std::size_t second) {
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if (tokens[k].raw == "|" && (k < first || k > second)) return true;
    return false;
}

void place(PlacementState& state, const InputDecl& input, InputValue value) {
    auto [it, fresh] = state.placed_values.try_emplace(input.symbol, value);
    // "points on [0, 2] ... the integral over [0, 2]" says one range twice.
    if (!fresh && !(it->second == value)) state.reading.doubts.push_back(input.symbol + " is given twice");
}

// A count and its whole ("7 out of 25") for the two scalar inputs that take them, when the
// capability has both: whole numbers as written, the count no more than the whole; otherwise the
// numbers stay free and block the answer.
bool place_count_of(PlacementState& state, std::string_view count_symbol, std::string_view whole_symbol,
                    std::size_t count_at, std::size_t whole_at) {
    const InputDecl* count_input = nullptr;
    const InputDecl* whole_input = nullptr;
    for (const auto& input : state.capability.inputs) {
        if (input.symbol == count_symbol && is_scalar_type(input.type)) count_input = &input;
        if (input.symbol == whole_symbol && is_scalar_type(input.type)) whole_input = &input;
    }
    if (!count_input || !whole_input) return false;
    const auto k = exact_whole_number(state.tokens[count_at].raw);
    const auto n = exact_whole_number(state.tokens[whole_at].raw);
    if (!k || !n || *k < 0 || *k > *n) return false;
    auto value = [](const InputDecl& input, std::int64_t c) {
        return input.type == "integer" ? InputValue::integer(c) : InputValue::real(static_cast<double>(c));
    };
    place(state, *count_input, value(*count_input, *k));
    place(state, *whole_input, value(*whole_input, *n));
    return true;
}

bool has_scalar_inputs(const Capability& capability, std::string_view a, std::string_view b) {
    bool has_a = false, has_b = false;
    for (const auto& input : capability.inputs) {
        has_a = has_a || (input.symbol == a && is_scalar_type(input.type));
        has_b = has_b || (input.symbol == b && is_scalar_type(input.type));
    }
    return has_a && has_b;
}

// "7 out of 25", "7 heads out of 25", "3 of 150", "27 conversions from 150": successes out of trials,
// when the capability counts both.
void place_out_of(PlacementState& state) {
    const auto& tokens = state.tokens;
    if (!has_scalar_inputs(state.capability, "successes", "trials")) return;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || state.used_tokens[i]) continue;
        std::size_t j = i + 1;
        const auto joins = [](const Token& t) {
            return t.text == "out" || t.text == "of" || t.text == "from" || t.text == "among";
        };
        if (tokens[j].kind == TokenKind::Word && !joins(tokens[j])) ++j;  // a noun
        // "3 defective units out of 50": two words, only before "out of".
        if (j + 2 < tokens.size() && j == i + 2 && tokens[j].kind == TokenKind::Word && !joins(tokens[j]) &&
            tokens[j + 1].text == "out")
            ++j;
        if (j + 1 < tokens.size() && tokens[j].text == "out") ++j;
        // "27 conversions from 150 visitors", "14 conversions among 40 visitors": only after the
        // thing counted.
        const bool from = (tokens[j].text == "from" || tokens[j].text == "among") && j == i + 2;
        if (j + 1 >= tokens.size() || (tokens[j].text != "of" && !from) || tokens[j + 1].kind != TokenKind::Number ||
            state.used_tokens[j + 1])
            continue;
        const std::size_t t = j + 1;
        // "3 of 150" alone, without "out", only right after the count: "2 of the 5" is no fraction.
        if (!from && tokens[j - 1].text != "out" && j != i + 1) continue;
        // "the 5th of 10" or "3 of 4.5%" is no count out of trials.
        if (t + 1 < tokens.size() && tokens[t + 1].raw == "%") continue;
        if (!place_count_of(state, "successes", "trials", i, t)) continue;
        for (std::size_t m = i; m <= t; ++m) state.used_tokens[m] = true;
    }
}

// "exactly 8 of her next 10 free throws", "3 out of the next 5": future successes out of future
// trials, when the capability predicts both.
void place_out_of_next(PlacementState& state) {
    if (!has_scalar_inputs(state.capability, "future_successes", "future_trials")) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || state.used_tokens[i]) continue;
        std::size_t j = i + 1;
        if (tokens[j].text == "out") ++j;
        if (j >= tokens.size() || tokens[j].text != "of") continue;
        ++j;
        if (j < tokens.size() && (tokens[j].text == "the" || tokens[j].text == "her" || tokens[j].text == "his" ||
                                  tokens[j].text == "their" || tokens[j].text == "my" || tokens[j].text == "your"))
            ++j;
        if (j + 1 >= tokens.size() || tokens[j].text != "next" || tokens[j + 1].kind != TokenKind::Number ||
            state.used_tokens[j + 1])
            continue;
        if (!place_count_of(state, "future_successes", "future_trials", i, j + 1)) continue;
        state.used_tokens[i] = state.used_tokens[j + 1] = true;
    }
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

// "2.0 ± 0.1": a value with its standard uncertainty. Several of them are the capability's
// values and uncertainties lists; otherwise each goes to an input and its "u" partner (a and ua,
// b and ub) in the order both are declared, when there are exactly as many as partners.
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
    for (const auto& input : state.capability.inputs) {
        // A quantity with a unit is read only with its unit, as "mass = 3 kg" is.
        if (dimensioned_kind(state.engine, input.kind)) continue;
        if (input.symbol == "values" && !is_scalar_type(input.type)) values = &input;
        if (input.symbol == "uncertainties" && !is_scalar_type(input.type)) uncertainties = &input;
        if (input.type != "number") continue;
        for (const auto& partner : state.capability.inputs)
            if (partner.type == "number" && partner.symbol == "u" + input.symbol &&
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
        place(state, *values, InputValue::json_value(std::move(xs)));
        place(state, *uncertainties, InputValue::json_value(std::move(us)));
        return;
    }
    // "a rate of about 0.3 give or take 0.1" for a capability that takes a mean and an sd.
    const InputDecl* mean = number_input(state.capability, "mean");
    const InputDecl* sd = number_input(state.capability, "sd");
    if (partners.empty() && pairs.size() == 1 && mean && sd) {
        place(state, *mean, InputValue::real(tokens[pairs[0].first].value));
        place(state, *sd, InputValue::real(tokens[pairs[0].second].value));
        mark(pairs[0]);
        return;
    }
    if (partners.size() != pairs.size()) return;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        place(state, *partners[k].first, InputValue::real(tokens[pairs[k].first].value));
        place(state, *partners[k].second, InputValue::real(tokens[pairs[k].second].value));
        mark(pairs[k]);
    }
}

// "a sample of 16", "25 observations": the sample size, for a capability that counts one.
void place_sample_size(PlacementState& state) {
    const InputDecl* n = nullptr;
    for (const auto& input : state.capability.inputs)
        if (input.symbol == "n" && input.type == "integer" &&
            word_set_from_words(text_words(input.meaning)).contains(fold_word("sample")))
            n = &input;
    if (!n) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || state.used_tokens[i]) continue;
        const bool of_sample = i >= 2 && tokens[i - 1].text == "of" &&
                               (tokens[i - 2].text == "sample" || tokens[i - 2].text == "samples");
        const bool counted = i + 1 < tokens.size() &&
                             (tokens[i + 1].text == "observations" || tokens[i + 1].text == "readings" ||
                              tokens[i + 1].text == "measurements" || tokens[i + 1].text == "data");
        // "n = 25 observations" is read with its symbol.
        if ((!of_sample && !counted) || (i > 0 && (tokens[i - 1].raw == "=" || tokens[i - 1].raw == ":"))) continue;
        const auto count = exact_whole_number(tokens[i].raw);
        if (!count || *count < 1) continue;
        place(state, *n, InputValue::integer(*count));
        state.used_tokens[i] = true;
    }
}

// "within ±0.5 mV": a half-width written alone after its sign, for a capability that takes one.
void place_half_width(PlacementState& state) {
    const InputDecl* half_width = number_input(state.capability, "half_width");
    if (!half_width || dimensioned_kind(state.engine, half_width->kind)) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].raw != "\u00b1" || tokens[i + 1].kind != TokenKind::Number || state.used_tokens[i + 1]) continue;
        if (i > 0 && tokens[i - 1].kind == TokenKind::Number) continue;  // "2.0 ± 0.1" is a value and its uncertainty
        if (i + 2 < tokens.size() && tokens[i + 2].raw == "%") continue;
        place(state, *half_width, InputValue::real(tokens[i + 1].value));
        state.used_tokens[i + 1] = true;
    }
}

// "odds of 4 to 1": the odds in favour, 4/1. Odds "against" turn the other way round, so a ratio
// followed by "against" is left unread.
void place_odds_ratio(PlacementState& state) {
    const InputDecl* odds = number_input(state.capability, "odds");
    if (!odds) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 1; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || tokens[i + 1].text != "to" ||
            tokens[i + 2].kind != TokenKind::Number || state.used_tokens[i] || state.used_tokens[i + 2])
            continue;
        // "odds of 4 to 1", "the odds in favour of the event are 4 to 1": named earlier in its clause.
        bool named = false;
        for (std::size_t k = i; k-- > 0 && i - k <= 8 && !is_clause_end_symbol(tokens[k]);)
            named = named || tokens[k].text == "odds";
        const bool against = i + 3 < tokens.size() && tokens[i + 3].text == "against";
        const double in_favour = tokens[i].value;
        const double of = tokens[i + 2].value;
        if (!named || against || !(of > 0) || !std::isfinite(in_favour / of)) continue;
        place(state, *odds, InputValue::real(in_favour / of));
        for (std::size_t k = i; k <= i + 2; ++k) state.used_tokens[k] = true;
    }
}

// "x squared", "x cubed", "x^3": the exponent of a power.
void place_power_word(PlacementState& state) {
    const InputDecl* exponent = number_input(state.capability, "exponent");
    if (!exponent) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& w = tokens[i].text;
        if (w == "squared" || w == "cubed") place(state, *exponent, InputValue::real(w == "squared" ? 2.0 : 3.0));
        if (tokens[i].raw == "^" && i > 0 && tokens[i - 1].kind == TokenKind::Word && i + 1 < tokens.size() &&
            tokens[i + 1].kind == TokenKind::Number && !state.used_tokens[i + 1]) {
            place(state, *exponent, InputValue::real(tokens[i + 1].value));
            state.used_tokens[i + 1] = true;
        }
    }
}

// "from 0 to 2", "between 0 and 2": the ends of a range, for a capability that takes a lower and
// an upper end.
void place_range(PlacementState& state) {
    const InputDecl* lower = number_input(state.capability, "lower");
    const InputDecl* upper = number_input(state.capability, "upper");
    if (!lower || !upper) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        const bool from = tokens[i].text == "from" && tokens[i + 2].text == "to";
        const bool between = tokens[i].text == "between" && tokens[i + 2].text == "and";
        if ((!from && !between) || tokens[i + 1].kind != TokenKind::Number || tokens[i + 3].kind != TokenKind::Number ||
            state.used_tokens[i + 1] || state.used_tokens[i + 3])
            continue;
        if (i + 4 < tokens.size() && tokens[i + 4].raw == "%") continue;  // "from 1 to 5%" is no plain range
        place(state, *lower, InputValue::real(tokens[i + 1].value));
        place(state, *upper, InputValue::real(tokens[i + 3].value));
        state.used_tokens[i + 1] = state.used_tokens[i + 3] = true;
    }
    // "uniformly on [0, 2]", "over [0, 1]": an interval written as a bracketed pair.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& group = tokens[i + 1];
        if ((tokens[i].text != "on" && tokens[i].text != "over") || group.kind != TokenKind::Group ||
            !group.raw.starts_with('[') || state.used_tokens[i + 1])
            continue;
        const auto list = parse_list_text(group.raw);
        if (!list || !list->is_array() || list->size() != 2) continue;
        const auto a = list->items()[0].as_f64();
        const auto b = list->items()[1].as_f64();
        if (!a || !b) continue;
        place(state, *lower, InputValue::real(*a));
        place(state, *upper, InputValue::real(*b));
        state.used_tokens[i + 1] = true;
    }
}

// "H0: p = 0.5", "H1: mu = 2": the value of a hypothesis, for the input named by the symbol and
// the hypothesis' number (p0, p1, mu0).
void place_hypothesis_values(PlacementState& state) {
    const auto& tokens = state.tokens;
    // "the point null p = 0.5", "null μ = 100": the null's value.
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (tokens[i].text != "null" || tokens[i + 1].kind != TokenKind::Word || tokens[i + 2].raw != "=" ||
            tokens[i + 3].kind != TokenKind::Number || state.used_tokens[i + 3])
            continue;
        const InputDecl* input = number_input(state.capability, fold_word(to_lower(tokens[i + 1].text)) + "0");
        if (!input) continue;
        place(state, *input, InputValue::real(tokens[i + 3].value));
        state.used_tokens[i + 3] = true;
    }
    for (std::size_t i = 0; i + 4 < tokens.size(); ++i) {
        const std::string& h = tokens[i].text;
        if (tokens[i].kind != TokenKind::Word || (h != "h0" && h != "h1") || tokens[i + 1].raw != ":" ||
            tokens[i + 2].kind != TokenKind::Word || tokens[i + 3].raw != "=" || tokens[i + 4].kind != TokenKind::Number ||
            state.used_tokens[i + 4])
            continue;
        const InputDecl* input = number_input(state.capability, to_lower(tokens[i + 2].text) + h.substr(1));
        if (!input) continue;
        place(state, *input, InputValue::real(tokens[i + 4].value));
        state.used_tokens[i + 4] = true;
    }
}

// "N(0, 1)", "N(2, 1)", "the standard normal": a normal whose second parameter is 1, which is its
// sd whether the writer meant a deviation or a variance. For a capability with a mean and an sd, or
// two numbered ones: the first when no number comes before it, the second when none comes after.
void place_unit_normal(PlacementState& state) {
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        double mean = 0.0;
        std::size_t last = i + 1;  // the notation's last token
        if (tokens[i].text == "standard" && tokens[i + 1].text == "normal") {
            // "a standard normal variate with mean 3" is no longer one.
        } else if (tokens[i].raw == "N" && tokens[i + 1].kind == TokenKind::Group && !tokens[i + 1].spaced &&
                   tokens[i + 1].raw.starts_with('(')) {
            const auto list = parse_list_text(tokens[i + 1].raw);
            if (!list || !list->is_array() || list->size() != 2) continue;
            const auto m = list->items()[0].as_f64();
            const auto s = list->items()[1].as_f64();
            if (!m || !s || *s != 1.0) continue;
            mean = *m;
        } else {
            continue;
        }
        if (state.used_tokens[last]) continue;
        const InputDecl* plain[2] = {number_input(state.capability, "mean"), number_input(state.capability, "sd")};
        const InputDecl* first[2] = {number_input(state.capability, "mean1"), number_input(state.capability, "sd1")};
        const InputDecl* second[2] = {number_input(state.capability, "mean2"), number_input(state.capability, "sd2")};
        const InputDecl** into = nullptr;
        if (plain[0] && plain[1]) {
            into = plain;
        } else if (first[0] && first[1] && second[0] && second[1]) {
            bool before = false, after = false;
            for (std::size_t k = 0; k < tokens.size(); ++k)
                if (k != last && (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::Group))
                    (k < i ? before : after) = true;
            if (bar_elsewhere(tokens, i, i)) {
                // the bar says the order, not the place of mention
            } else if (!before) {
                into = first;
            } else if (!after) {
                into = second;
            }
        }
        if (!into) continue;
        place(state, *into[0], InputValue::real(mean));
        place(state, *into[1], InputValue::real(1.0));
        state.used_tokens[last] = true;
    }
}

// "the Bayes factor for p = 0.6 against p = 0.5": two values of one symbol set against each other,
// the first for the alternative (p1) and the second for the null (p0), when the capability takes
// both and not the symbol itself.
void place_hypotheses_against(PlacementState& state) {
    const auto& tokens = state.tokens;
    std::vector<std::size_t> at;  // the values written "s = v"
    std::string symbol;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || tokens[i + 1].raw != "=" || tokens[i + 2].kind != TokenKind::Number ||
            state.used_tokens[i + 2])
            continue;
        const std::string s = to_lower(tokens[i].text);
        if (!symbol.empty() && s != symbol) continue;
        symbol = s;
        at.push_back(i + 2);
    }
    if (at.size() != 2 || number_input(state.capability, symbol) != nullptr) return;
    const InputDecl* alternative = number_input(state.capability, symbol + "1");
    const InputDecl* null = number_input(state.capability, symbol + "0");
    if (!alternative || !null) return;
    bool against = false;
    for (std::size_t k = at[0] + 1; k + 2 < at[1]; ++k) {
        const std::string& w = tokens[k].text;
        if (is_clause_end_symbol(tokens[k])) return;
        against = against || w == "against" || w == "versus" || w == "vs" || w == "over";
    }
    if (!against || at[1] - at[0] > 10) return;
    place(state, *alternative, InputValue::real(tokens[at[0]].value));
    place(state, *null, InputValue::real(tokens[at[1]].value));
    state.used_tokens[at[0]] = state.used_tokens[at[1]] = true;
}

// Two of one family, "Beta(4, 4) and Beta(2, 6)", for a capability that takes two numbered sets
// of its parameters (alpha1 .. beta2, alpha_a .. beta_b): in the order written. Labelled groups
// must be written A before B ("A ~ Beta(3, 5), B ~ Beta(4, 4)"); any other order stays unread.
bool place_numbered_pair(PlacementState& state, const Notation& n, const std::array<std::size_t, 2>& at,
                         const std::array<std::array<double, 2>, 2>& values) {
    const auto& tokens = state.tokens;
    for (const auto& [one, two] : {std::pair<std::string_view, std::string_view>{"1", "2"}, {"_a", "_b"}}) {
        const InputDecl* first[2] = {number_input(state.capability, std::string(n.inputs[0]) + std::string(one)),
                                     number_input(state.capability, std::string(n.inputs[1]) + std::string(one))};
        const InputDecl* second[2] = {number_input(state.capability, std::string(n.inputs[0]) + std::string(two)),
                                      number_input(state.capability, std::string(n.inputs[1]) + std::string(two))};
        if (!first[0] || !first[1] || !second[0] || !second[1]) continue;
        // "the divergence of Beta(2, 6) from Beta(4, 4)" names the first one second.
        for (std::size_t k = at[0] + 1; k < at[1]; ++k)
            if (tokens[k].text == "from") return false;
        if (bar_elsewhere(tokens, at[0], at[1])) return false;
        if (one == "_a") {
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
        place(state, *first[0], InputValue::real(values[0][0]));
        place(state, *first[1], InputValue::real(values[0][1]));
        place(state, *second[0], InputValue::real(values[1][0]));
        place(state, *second[1], InputValue::real(values[1][1]));
        state.used_tokens[at[0]] = state.used_tokens[at[1]] = true;
        return true;
    }
    return false;
}


// "KL(posterior || prior)": the bar names which distribution comes first. The names' positions in
// the expression: where it starts and ends, and the two names.
struct BarNames {
    std::size_t start = 0, end = 0;  // [start, end]: the divergence's name to the closing bracket
    std::size_t first = 0, second = 0;
};

std::optional<BarNames> divergence_bar(const std::vector<Token>& tokens) {
    std::optional<BarNames> found;
    for (std::size_t i = 0; i + 5 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || tokens[i + 1].raw != "(" || tokens[i + 1].spaced ||
            tokens[i + 2].kind != TokenKind::Word)
            continue;
        std::size_t k = i + 3;
        if (tokens[k].raw == "‖") {
            ++k;
        } else if (tokens[k].raw == "|" && k + 1 < tokens.size() && tokens[k + 1].raw == "|") {
            k += 2;
        } else {
            continue;
        }
        if (k + 1 >= tokens.size() || tokens[k].kind != TokenKind::Word || tokens[k + 1].raw != ")") continue;
        if (found || tokens[i + 2].text == tokens[k].text) return std::nullopt;  // two bars say no one order
        found = BarNames{i, k + 1, i + 2, k};
    }
    return found;
}

// A normal's mean and sd from "normal with mean 1 and sd 2", "the standard normal" or "N(3, 1)",
// or a family's two parameters from "Beta(4, 4)", in the tokens [from, to); every number in them
// must be one of those values. The family is "normal" or a notation's word.
struct Described {
    std::string family;
    std::array<double, 2> values{};
    std::vector<std::size_t> used;
};

// A mean and an sd written "mean 1 and sd 2", "mean of 1, standard deviation 2" in the tokens
// [from, to): each number belongs to the word before it, past "of", "=", "is", ":". Any other
// number, or a variance, and there is none.
struct Moments {
    std::optional<double> mean, sd;
    std::vector<std::size_t> used;
};

std::optional<Moments> moments_in(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    Moments m;
    for (std::size_t k = from; k < to; ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Word && (t.text == "variance" || t.text == "precision")) return std::nullopt;
        if (t.kind != TokenKind::Number) continue;
        std::size_t w = k;
        while (w > from && (tokens[w - 1].text == "of" || tokens[w - 1].raw == "=" || tokens[w - 1].text == "is" ||
                            tokens[w - 1].raw == ":"))
            --w;
        if (w == from) return std::nullopt;
        const std::string& word = tokens[w - 1].text;
        if (word == "mean" && !m.mean) {
            m.mean = t.value;
        } else if ((word == "sd" || word == "deviation") && !m.sd) {
            m.sd = t.value;
        } else {
            return std::nullopt;
        }
        m.used.push_back(k);
    }
    return m;
}

std::optional<Described> described_distribution(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    Described d;
    bool normal = false, standard_normal = false;
    std::size_t groups = 0;
    for (std::size_t k = from; k < to; ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Word && t.text == "normal") {
            normal = true;
            standard_normal = standard_normal || (k > from && tokens[k - 1].text == "standard");
        }
        if (t.kind != TokenKind::Group) continue;
        if (++groups > 1 || k == from || tokens[k - 1].kind != TokenKind::Word || t.spaced || !t.raw.starts_with('('))
            return std::nullopt;
        const auto list = parse_list_text(t.raw);
        if (!list || !list->is_array() || list->size() != 2) return std::nullopt;
        const auto a = list->items()[0].as_f64();
        const auto b = list->items()[1].as_f64();
        if (!a || !b) return std::nullopt;
        if (tokens[k - 1].raw == "N" && *b == 1.0) {
            d.family = "normal";
        } else {
            for (const auto& n : kNotations)
                if (tokens[k - 1].text == n.word) d.family = n.word;
            if (d.family.empty()) return std::nullopt;
        }
        d.values = {*a, *b};
        d.used.push_back(k);
    }
    const auto m = moments_in(tokens, from, to);
    if (!m) return std::nullopt;
    if (m->mean || m->sd) {
        if (!d.family.empty() || !m->mean || !m->sd || !normal || standard_normal) return std::nullopt;
        d.family = "normal";
        d.values = {*m->mean, *m->sd};
        d.used = m->used;
    } else if (standard_normal) {
        if (!d.family.empty()) return std::nullopt;
        d.family = "normal";
        d.values = {0.0, 1.0};
    }
    if (d.family.empty()) return std::nullopt;
    return d;
}

// "KL(P || Q) where P = N(0, 1) and Q is a normal with mean 1 and sd 2", "my prior was Beta(1, 1)
// and my posterior is Beta(15, 9) ... KL(posterior || prior)": each name of the bar described once,
// by the words from the name to the next name, clause end or the bar. The first name is
// distribution 1, the second distribution 2.
void place_divergence_pair(PlacementState& state) {
    const auto& tokens = state.tokens;
    const auto bar = divergence_bar(tokens);
    if (!bar) return;
    const std::array<std::string, 2> names = {tokens[bar->first].text, tokens[bar->second].text};
    std::array<std::optional<Described>, 2> described;
    for (int which = 0; which < 2; ++which) {
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if (k >= bar->start && k <= bar->end) continue;
            if (tokens[k].kind != TokenKind::Word || tokens[k].text != names[which]) continue;
            std::size_t to = k + 1;
            while (to < tokens.size() && !is_clause_end_symbol(tokens[to]) && to != bar->start &&
                   tokens[to].text != names[0] && tokens[to].text != names[1])
                ++to;
            auto d = described_distribution(tokens, k + 1, to);
            if (!d) continue;
            if (described[which]) return;  // described twice
            described[which] = std::move(d);
        }
    }
    if (!described[0] || !described[1] || described[0]->family != described[1]->family) return;
    std::array<std::string_view, 2> inputs = {"mean", "sd"};
    for (const auto& n : kNotations)
        if (described[0]->family == n.word) inputs = n.inputs;
    const InputDecl* into[2][2];
    for (int which = 0; which < 2; ++which)
        for (int p = 0; p < 2; ++p) {
            into[which][p] = number_input(state.capability, std::string(inputs[p]) + (which == 0 ? "1" : "2"));
            if (!into[which][p]) return;
        }
    for (int which = 0; which < 2; ++which) {
        for (int p = 0; p < 2; ++p) place(state, *into[which][p], InputValue::real(described[which]->values[p]));
        for (const std::size_t k : described[which]->used) state.used_tokens[k] = true;
    }
}

// A model written as a formula: "y = 2*x1 + 3*x2 - x3", "y = 2 x1 + x2 + 0.5*x1*x2",
// "Y = 1 + 3X + X^2". Each term is a coefficient (1 when none is written) times variables, each
// with a whole power.
struct FormulaTerm {
    double coefficient = 1.0;
    std::vector<std::pair<std::string, int>> factors;  // variable, power
};

struct Formula {
    std::vector<FormulaTerm> terms;
    std::vector<std::size_t> used;  // the number tokens it takes
    std::size_t end = 0;            // one past its last token
};

bool is_variable_name(const Token& t) {
    if (t.kind != TokenKind::Word || t.raw.empty() || t.raw.size() > 3) return false;
    const unsigned char first = static_cast<unsigned char>(t.raw[0]);
    if (!std::isalpha(first)) return false;
    for (std::size_t k = 1; k < t.raw.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t.raw[k]))) return false;
    // One letter alone names a variable; "a" and "I" are words.
    return t.raw.size() > 1 || (t.raw != "a" && t.raw != "A" && t.raw != "I");
}

bool is_times(const Token& t) { return t.raw == "*" || t.raw == "\u00b7" || t.raw == "\u00d7"; }

// The formula whose "=" is at tokens[eq], or nothing when what follows is no sum of such terms.
std::optional<Formula> read_formula(const std::vector<Token>& tokens, std::size_t eq) {
    Formula f;
    std::size_t k = eq + 1;
    bool first = true;
    while (k < tokens.size()) {
        FormulaTerm term;
        if (tokens[k].raw == "+" || tokens[k].raw == "-" || tokens[k].raw == "\u2212") {
            if (tokens[k].raw != "+") term.coefficient = -1.0;
            ++k;
        } else if (!first) {
            break;
        }
        if (k < tokens.size() && tokens[k].kind == TokenKind::Number) {
            if (tokens[k].value < 0) return std::nullopt;  // "+ -2" and the like
            term.coefficient *= tokens[k].value;
            f.used.push_back(k);
            ++k;
            if (k < tokens.size() && is_times(tokens[k])) ++k;
        }
        while (k < tokens.size() && is_variable_name(tokens[k])) {
            int power = 1;
            std::size_t next = k + 1;
            if (next + 1 < tokens.size() && tokens[next].raw == "^" && tokens[next + 1].kind == TokenKind::Number) {
                const double p = tokens[next + 1].value;
                if (p < 1 || p > 6 || std::trunc(p) != p) return std::nullopt;
                power = static_cast<int>(p);
                f.used.push_back(next + 1);
                next += 2;
            }
            term.factors.emplace_back(tokens[k].raw, power);
            k = next;
            if (k + 1 < tokens.size() && is_times(tokens[k]) && is_variable_name(tokens[k + 1])) {
                ++k;
            } else {
                break;
            }
        }
        if (term.factors.empty() && (f.used.empty() || f.used.back() != k - 1)) return std::nullopt;
        f.terms.push_back(std::move(term));
        first = false;
    }
    if (f.terms.size() < 2) return std::nullopt;
    f.end = k;
    return f;
}

const InputDecl* vector_input(const Capability& capability, std::string_view symbol) {
    for (const auto& input : capability.inputs)
        if (input.symbol == symbol) return input.type == "vector" ? &input : nullptr;
    return nullptr;
}

// The coefficients of one variable's polynomial, constant first, or nothing.
std::optional<std::vector<double>> polynomial_coefficients(const Formula& f) {
    std::vector<double> c;
    std::string variable;
    for (const auto& term : f.terms) {
        int power = 0;
        if (term.factors.size() > 1) return std::nullopt;
        if (!term.factors.empty()) {
            if (!variable.empty() && term.factors[0].first != variable) return std::nullopt;
            variable = term.factors[0].first;
            power = term.factors[0].second;
        }
        if (c.size() <= static_cast<std::size_t>(power)) c.resize(power + 1, 0.0);
        if (c[power] != 0.0) return std::nullopt;  // one power written twice
        c[power] = term.coefficient;
    }
    if (variable.empty() || variable.size() > 1) return std::nullopt;
    return c;
}

// The numbered variables x1 .. xn of a formula's terms, each written once: 1-based index by term.
std::optional<int> variable_number(const std::string& name, char& letter) {
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    if (letter && std::tolower(static_cast<unsigned char>(name[0])) != letter) return std::nullopt;
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    const int n = std::stoi(name.substr(1));
    if (n < 1) return std::nullopt;
    return n;
}

// "y = 2*x1 + 3*x2 - x3": a linear model's coefficients, by the inputs' numbers. "y = 2 x1 + x2 +
// 0.5*x1*x2": two inputs and their interaction. "Y = 1 + 3X + X^2": a polynomial, constant first.
void place_model_formula(PlacementState& state) {
    const auto& tokens = state.tokens;
    std::optional<Formula> formula;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].raw != "=" || i == 0 || tokens[i - 1].kind != TokenKind::Word) continue;
        auto f = read_formula(tokens, i);
        if (!f) continue;
        if (formula) return;  // two formulas: which is the model is not read
        formula = std::move(f);
        start = i - 1;
    }
    if (!formula) return;
    const Capability& c = state.capability;
    bool placed = false;
    if (const InputDecl* coefficients = vector_input(c, "coefficients")) {
        if (number_input(c, "mean") && number_input(c, "sd")) {
            if (const auto poly = polynomial_coefficients(*formula)) {
                JsonValue list = JsonValue::array();
                for (const double v : *poly) list.push(json_number_from_double(v));
                place(state, *coefficients, InputValue::json_value(list));
                placed = true;
            }
        } else {
            // Linear: one term per numbered input, no constant, no product.
            std::vector<double> by_number(formula->terms.size(), 0.0);
            std::vector<bool> seen(formula->terms.size(), false);
            char letter = 0;
            bool linear = true;
            for (const auto& term : formula->terms) {
                if (term.factors.size() != 1 || term.factors[0].second != 1) {
                    linear = false;
                    break;
                }
                const auto n = variable_number(term.factors[0].first, letter);
                if (!n || static_cast<std::size_t>(*n) > seen.size() || seen[*n - 1]) {
                    linear = false;
                    break;
                }
                seen[*n - 1] = true;
                by_number[*n - 1] = term.coefficient;
            }
            if (linear) {
                JsonValue list = JsonValue::array();
                for (const double v : by_number) list.push(json_number_from_double(v));
                place(state, *coefficients, InputValue::json_value(list));
                placed = true;
            }
        }
    } else if (const InputDecl *a1 = number_input(c, "a1"), *a2 = number_input(c, "a2"), *a12 = number_input(c, "a12");
               a1 && a2 && a12 && formula->terms.size() == 3) {
        std::array<std::optional<double>, 3> a;  // x1, x2, x1*x2
        char letter = 0;
        for (const auto& term : formula->terms) {
            std::vector<int> numbers;
            for (const auto& [name, power] : term.factors) {
                const auto n = variable_number(name, letter);
                if (!n || power != 1) return;
                numbers.push_back(*n);
            }
            std::sort(numbers.begin(), numbers.end());
            std::size_t slot;
            if (numbers == std::vector<int>{1}) {
                slot = 0;
            } else if (numbers == std::vector<int>{2}) {
                slot = 1;
            } else if (numbers == std::vector<int>{1, 2}) {
                slot = 2;
            } else {
                return;
            }
            if (a[slot]) return;
            a[slot] = term.coefficient;
        }
        place(state, *a1, InputValue::real(*a[0]));
        place(state, *a2, InputValue::real(*a[1]));
        place(state, *a12, InputValue::real(*a[2]));
        placed = true;
    }
    // Its signs and variables are read with it: they ask for no operation.
    if (placed)
        for (std::size_t k = start; k < formula->end; ++k) state.used_tokens[k] = true;
}

// "x1 has mean 1 and sd 0.5, x2 has mean 2 and sd 1", "X has mean 10 and sd 2, Y ...": a
// variable's label says whose mean and sd follow, up to the next label or the end of the clause.
void place_labelled_moments(PlacementState& state) {
    const auto& tokens = state.tokens;
    const Capability& c = state.capability;
    // Numbered inputs are labelled x1 and x2; inputs named for X and Y by those letters.
    const bool numbered = number_input(c, "mean1") != nullptr;
    const char* suffix[2] = {numbered ? "1" : "_x", numbered ? "2" : "_y"};
    const InputDecl* into[2][2];
    for (int n = 0; n < 2; ++n) {
        into[n][0] = number_input(c, std::string("mean") + suffix[n]);
        into[n][1] = number_input(c, std::string("sd") + suffix[n]);
        if (!into[n][0] || !into[n][1]) return;
    }
    const auto label = [&](std::size_t k) -> int {
        const Token& t = tokens[k];
        if (!is_variable_name(t)) return 0;
        if (!numbered) return t.text == "x" ? 1 : t.text == "y" ? 2 : 0;
        if (t.raw.size() != 2) return 0;
        return t.raw[1] == '1' ? 1 : t.raw[1] == '2' ? 2 : 0;
    };
    std::array<std::optional<Moments>, 2> found;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const int n = label(k);
        if (!n) continue;
        std::size_t to = k + 1;
        while (to < tokens.size() && !is_clause_end_symbol(tokens[to]) && !label(to)) ++to;
        auto m = moments_in(tokens, k + 1, to);
        if (!m || m->used.empty()) continue;
        if (found[n - 1]) return;  // said twice
        found[n - 1] = std::move(m);
    }
    for (int n = 0; n < 2; ++n) {
        if (!found[n]) continue;
        if (found[n]->mean) place(state, *into[n][0], InputValue::real(*found[n]->mean));
        if (found[n]->sd) place(state, *into[n][1], InputValue::real(*found[n]->sd));
        for (const std::size_t k : found[n]->used) state.used_tokens[k] = true;
    }
}

// "pays $1000 with probability 0.6 or loses $200 with probability 0.4": each outcome with its
// chance, for a capability that takes the outcomes and their probabilities as two lists.
void place_outcome_chances(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* outcomes = vector_input(state.capability, "outcomes");
    const InputDecl* probabilities = vector_input(state.capability, "probabilities");
    if (!outcomes || !probabilities) return;
    JsonValue values = JsonValue::array(), chances = JsonValue::array();
    std::vector<std::size_t> used;
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || state.used_tokens[i] || tokens[i + 1].text != "with") continue;
        std::size_t k = i + 2;
        if (tokens[k].text != "probability" && tokens[k].text != "chance") continue;
        ++k;
        if (k < tokens.size() && tokens[k].text == "of") ++k;
        if (k >= tokens.size() || tokens[k].kind != TokenKind::Number || state.used_tokens[k]) continue;
        const bool percent = k + 1 < tokens.size() && tokens[k + 1].raw == "%";
        // "loses $200": a loss is a negative outcome. "-$200" and "$-200" are, too.
        std::size_t w = i;
        bool minus = tokens[i].value < 0;
        while (w > 0 && (tokens[w - 1].raw == "$" || tokens[w - 1].raw == "-" || tokens[w - 1].raw == "\u2212" ||
                         tokens[w - 1].text == "a" || tokens[w - 1].text == "an")) {
            if (tokens[w - 1].raw != "$" && tokens[w - 1].kind == TokenKind::Symbol) {
                if (minus) return;
                minus = true;
            }
            --w;
        }
        const std::string& verb = w > 0 ? tokens[w - 1].text : std::string();
        const bool loss = verb == "lose" || verb == "loses" || verb == "losing" || verb == "lost";
        if (loss && minus) return;  // "loses -200" says no one sign
        const double magnitude = std::fabs(tokens[i].value);
        values.push(json_number_from_double(loss || minus ? -magnitude : magnitude));
        chances.push(json_number_from_double(percent ? tokens[k].value / 100.0 : tokens[k].value));
        used.push_back(i);
        used.push_back(k);
    }
    if (values.size() < 2) return;
    place(state, *outcomes, InputValue::json_value(values));
    place(state, *probabilities, InputValue::json_value(chances));
    for (const std::size_t k : used) state.used_tokens[k] = true;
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
        if (k >= tokens.size() || tokens[k].kind != TokenKind::Word || fold_word(tokens[k].text) != n.inputs[p])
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


// Payoffs told in sentences: "Stocks pay 100 if up and -40 if down, bonds pay 50 and 20, cash pays
// 10 either way"; "Launching pays 200 in a boom and -50 in a bust; holding back pays 80 in a boom
// and 30 in a bust". Each action's verb starts a row, each state's label ("if up", "in a boom",
// "in state 1") says its column; the rows that name their states must name the same states in the
// same order, or nothing is read.
struct PayoffEntry {
    double value = 0.0;
    std::string label;  // the state, or empty
};

struct PayoffRow {
    std::vector<PayoffEntry> entries;
    bool constant = false;  // "either way"
    std::size_t last = 0;   // its last token
};

bool is_payoff_verb(std::string_view w) {
    static constexpr std::array<std::string_view, 14> kVerbs = {"pay",  "pays",  "paid",    "give",  "gives",
                                                                "gain", "gains", "earn",    "earns", "return",
                                                                "returns", "yield", "yields", "nets"};
    return std::find(kVerbs.begin(), kVerbs.end(), w) != kVerbs.end();
}

bool is_loss_verb(std::string_view w) { return w == "lose" || w == "loses"; }

bool ends_row_text(const Token& t) { return t.raw == "," || is_clause_end_symbol(t); }

// The state a descriptor names, from tokens[k] on ("if demand is high", "in a boom", "in state 1"):
// its last word, or "state 1"; k moves past it. Empty when none is there.
std::string state_label(const std::vector<Token>& tokens, std::size_t& k, std::vector<std::size_t>& used) {
    if (k >= tokens.size()) return {};
    const std::string& w = tokens[k].text;
    if (w != "if" && w != "in" && w != "when" && w != "under") return {};
    std::size_t j = k + 1;
    std::string label;
    while (j < tokens.size() && tokens[j].kind == TokenKind::Word && tokens[j].text != "and" &&
           tokens[j].text != "or" && tokens[j].text != "but" && !is_payoff_verb(tokens[j].text) &&
           !is_loss_verb(tokens[j].text)) {
        if (tokens[j].text != "a" && tokens[j].text != "an" && tokens[j].text != "the") label = tokens[j].text;
        ++j;
    }
    if ((label == "state" || label == "scenario") && j < tokens.size() && tokens[j].kind == TokenKind::Number) {
        label += " " + tokens[j].raw;
        used.push_back(j);
        ++j;
    }
    if (label.empty()) return {};
    k = j;
    return label;
}

void place_payoff_sentences(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* payoffs = nullptr;
    for (const auto& input : state.capability.inputs)
        if (input.symbol == "payoffs" && input.type == "matrix") payoffs = &input;
    if (!payoffs) return;
    std::vector<PayoffRow> rows;
    std::vector<std::size_t> used;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool loss = is_loss_verb(tokens[i].text);
        if (tokens[i].kind != TokenKind::Word || (!is_payoff_verb(tokens[i].text) && !loss)) continue;
        // "gains 50 if demand is high and loses 20 if it's low": one action, one row.
        bool same_row = !rows.empty() && !rows.back().constant;
        if (same_row)
            for (std::size_t k = rows.back().last + 1; k < i; ++k) same_row = same_row && !ends_row_text(tokens[k]);
        if (!same_row) rows.emplace_back();
        PayoffRow& row = rows.back();
        std::size_t k = i + 1;
        for (;;) {
            if (k < tokens.size() && tokens[k].raw == "$") ++k;
            bool minus = false;
            if (k < tokens.size() && (tokens[k].raw == "-" || tokens[k].raw == "\u2212")) {
                minus = true;
                ++k;
                if (k < tokens.size() && tokens[k].raw == "$") ++k;
            }
            if (k >= tokens.size() || tokens[k].kind != TokenKind::Number || state.used_tokens[k]) break;
            if (k + 1 < tokens.size() && tokens[k + 1].raw == "%") return;  // a share, not a payoff
            if (tokens[k].value < 0) minus = !minus;
            if (minus && loss) return;  // "loses -20" says no one sign
            PayoffEntry e;
            e.value = (minus || loss) ? -std::fabs(tokens[k].value) : std::fabs(tokens[k].value);
            used.push_back(k);
            ++k;
            // "10 either way", "80 in both states", "5 regardless".
            if (k < tokens.size() &&
                ((tokens[k].text == "either" && k + 1 < tokens.size() && tokens[k + 1].text == "way") ||
                 tokens[k].text == "regardless" ||
                 (tokens[k].text == "in" && k + 1 < tokens.size() &&
                  (tokens[k + 1].text == "both" || tokens[k + 1].text == "either" || tokens[k + 1].text == "any")))) {
                row.entries.push_back(std::move(e));
                row.constant = true;
                row.last = k + 1;
                break;
            }
            e.label = state_label(tokens, k, used);
            row.entries.push_back(std::move(e));
            row.last = k - 1;
            if (k + 1 < tokens.size() && (tokens[k].text == "and" || tokens[k].text == "or") &&
                (tokens[k + 1].kind == TokenKind::Number || tokens[k + 1].raw == "$" || tokens[k + 1].raw == "-")) {
                ++k;
                continue;
            }
            break;
        }
        if (row.entries.empty()) rows.pop_back();
    }
    if (rows.size() < 2) return;
    std::size_t columns = 0;
    for (const auto& r : rows) columns = std::max(columns, r.entries.size());
    if (columns < 2) return;
    std::vector<std::string> labels;  // the states, from the rows that name them
    for (const auto& r : rows) {
        if (r.constant) {
            if (r.entries.size() != 1) return;
            continue;
        }
        if (r.entries.size() != columns) return;
        std::vector<std::string> named;
        for (const auto& e : r.entries) named.push_back(e.label);
        const bool all = std::none_of(named.begin(), named.end(), [](const std::string& l) { return l.empty(); });
        const bool none = std::all_of(named.begin(), named.end(), [](const std::string& l) { return l.empty(); });
        if (!all && !none) return;
        if (all) {
            if (std::set<std::string>(named.begin(), named.end()).size() != named.size()) return;
            if (!labels.empty() && labels != named) return;  // "80 in a bust and 200 in a boom"
            labels = named;
        }
    }
    if (labels.empty()) return;  // no row says which column is which state
    JsonValue matrix = JsonValue::array();
    for (const auto& r : rows) {
        JsonValue line = JsonValue::array();
        for (std::size_t c = 0; c < columns; ++c)
            line.push(json_number_from_double(r.constant ? r.entries[0].value : r.entries[c].value));
        matrix.push(std::move(line));
    }
    place(state, *payoffs, InputValue::json_value(std::move(matrix)));
    for (const std::size_t k : used) state.used_tokens[k] = true;

    // "goes up with probability 0.6 and down with probability 0.4", "a boom has probability 0.6 and
    // a bust 0.4": each state's probability by its label, in the states' order.
    const InputDecl* probabilities = vector_input(state.capability, "probabilities");
    if (!probabilities || labels[0].find(' ') != std::string::npos) return;
    bool said = false;  // a probability word anywhere outside the rows
    for (const auto& t : tokens) said = said || t.text == "probability" || t.text == "chance";
    if (!said) return;
    JsonValue chances = JsonValue::array();
    std::vector<std::size_t> taken;
    for (const auto& label : labels) {
        std::optional<std::size_t> found;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if (tokens[k].text != label) continue;
            for (std::size_t j = k + 1; j < tokens.size() && j <= k + 4; ++j) {
                if (ends_row_text(tokens[j]) || tokens[j].text == "and") break;
                if (tokens[j].kind != TokenKind::Number || state.used_tokens[j]) continue;
                if (found && *found != j) return;  // two probabilities for one state
                found = j;
                break;
            }
        }
        if (!found) return;
        const bool percent = *found + 1 < tokens.size() && tokens[*found + 1].raw == "%";
        chances.push(json_number_from_double(percent ? tokens[*found].value / 100.0 : tokens[*found].value));
        taken.push_back(*found);
    }
    place(state, *probabilities, InputValue::json_value(std::move(chances)));
    for (const std::size_t k : taken) state.used_tokens[k] = true;
}

// "P(A) = 0.01, P(B|A) = 0.9 and P(B|not A) = 0.05": an event's probability and the two
// probabilities of another event given it and given its complement, written in notation.
void place_event_probabilities(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* p_a = number_input(state.capability, "p_a");
    const InputDecl* given_a = number_input(state.capability, "p_b_given_a");
    const InputDecl* given_not_a = number_input(state.capability, "p_b_given_not_a");
    if (!p_a || !given_a || !given_not_a) return;
    struct Written {
        std::string event, given;  // given is empty for P(A)
        bool complement = false;
        std::size_t number = 0;
    };
    std::vector<Written> written;
    for (std::size_t i = 0; i + 4 < tokens.size(); ++i) {
        if (tokens[i].raw != "P" || tokens[i + 1].raw != "(" || tokens[i + 1].spaced ||
            tokens[i + 2].kind != TokenKind::Word)
            continue;
        Written w;
        w.event = tokens[i + 2].text;
        std::size_t k = i + 3;
        if (tokens[k].raw == "|") {
            ++k;
            if (k < tokens.size() && (tokens[k].text == "not" || tokens[k].raw == "\u00ac")) {
                w.complement = true;
                ++k;
            }
            if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) continue;
            w.given = tokens[k].text;
            ++k;
            if (k < tokens.size() && tokens[k].raw == "'") {
                if (w.complement) continue;
                w.complement = true;
                ++k;
            }
        }
        if (k + 2 >= tokens.size() || tokens[k].raw != ")" || tokens[k + 1].raw != "=" ||
            tokens[k + 2].kind != TokenKind::Number || state.used_tokens[k + 2])
            continue;
        w.number = k + 2;
        written.push_back(std::move(w));
    }
    if (written.size() != 3) return;
    const Written* prior = nullptr;
    const Written* plain = nullptr;
    const Written* complement = nullptr;
    for (const auto& w : written) {
        const Written*& slot = w.given.empty() ? prior : (w.complement ? complement : plain);
        if (slot) return;
        slot = &w;
    }
    if (!prior || !plain || !complement || plain->given != prior->event || complement->given != prior->event ||
        plain->event != complement->event || plain->event == prior->event)
        return;
    const auto value = [&](const Written* w) {
        const bool percent = w->number + 1 < tokens.size() && tokens[w->number + 1].raw == "%";
        return InputValue::real(percent ? tokens[w->number].value / 100.0 : tokens[w->number].value);
    };
    place(state, *p_a, value(prior));
    place(state, *given_a, value(plain));
    place(state, *given_not_a, value(complement));
    for (const auto* w : {prior, plain, complement}) state.used_tokens[w->number] = true;

    // "Find P(A|B)", "what is P(not A|B)?", "P(B)?": the asked result, in the same letters.
    std::optional<std::string> asked;
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (tokens[i].raw != "P" || tokens[i + 1].raw != "(" || tokens[i + 1].spaced) continue;
        std::size_t k = i + 2;
        bool negated = false;
        if (tokens[k].text == "not" || tokens[k].raw == "\u00ac") {
            negated = true;
            ++k;
        }
        if (k + 1 >= tokens.size() || tokens[k].kind != TokenKind::Word) continue;
        const std::string event = tokens[k].text;
        ++k;
        std::string given;
        if (tokens[k].raw == "|" && k + 2 < tokens.size() && tokens[k + 1].kind == TokenKind::Word) {
            given = tokens[k + 1].text;
            k += 2;
        }
        if (k >= tokens.size() || tokens[k].raw != ")") continue;
        if (k + 1 < tokens.size() && tokens[k + 1].raw == "=") continue;  // a stated value
        std::optional<std::string> symbol;
        if (given == plain->event && event == prior->event) symbol = negated ? "p_not_a_given_b" : "p_a_given_b";
        if (given.empty() && !negated && event == plain->event) symbol = "p_b";
        if (!symbol) return;
        if (asked) return;  // two asked: which is meant is not read
        asked = symbol;
        for (std::size_t j = i; j <= k; ++j) state.used_tokens[j] = true;
    }
    state.notation_target = asked;
}
}  // namespace

void place_notation(PlacementState& state) {
    place_divergence_pair(state);
    place_model_formula(state);
    place_labelled_moments(state);
    place_outcome_chances(state);
    place_payoff_sentences(state);
    place_event_probabilities(state);
    place_out_of(state);
    place_out_of_next(state);
    place_plus_minus(state);
    place_odds_ratio(state);
    place_power_word(state);
    place_range(state);
    place_hypothesis_values(state);
    place_hypotheses_against(state);
    place_unit_normal(state);
    place_half_width(state);
    place_sample_size(state);
    const auto& tokens = state.tokens;
    std::array<std::vector<std::pair<std::size_t, std::array<double, 2>>>, kNotations.size()> written;
    // The numbers of labelled notation, read with it.
    std::vector<std::pair<std::size_t, std::size_t>> labelled_numbers;  // (notation's position, number)
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& name = tokens[i];
        const Token& group = tokens[i + 1];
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
            for (const auto& input : state.capability.inputs)
                if (input.symbol == "alpha" && !is_scalar_type(input.type)) {
                    place(state, input, InputValue::json_value(*list));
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
        const InputDecl* first = number_input(state.capability, n.inputs[0]);
        const InputDecl* second = number_input(state.capability, n.inputs[1]);
        if (first && second) {
            for (const auto& [at, v] : written[f]) {
                place(state, *first, InputValue::real(v[0]));
                place(state, *second, InputValue::real(v[1]));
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
