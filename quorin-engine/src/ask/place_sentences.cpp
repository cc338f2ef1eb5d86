// Values written in notation or told in sentences: "y = 2*x1 + 3*x2", "pays $1000 with probability
// 0.6", "P(B|not A) = 0.05".
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/textspan.hpp"
#include "ask/lists.hpp"
#include "ask/notation.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

// A mean and an sd written "mean 1 and sd 2", "mean of 1, standard deviation 2" in the tokens
// [from, to): each number belongs to the word before it, past "of", "=", "is", ":". Any other
// number ("variance 4") and there is none.
struct Moments {
    std::optional<double> mean, sd;
    std::vector<std::size_t> used;
};

std::optional<Moments> moments_in(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    Moments m;
    for (std::size_t k = from; k < to; ++k) {
        const Token& t = tokens[k];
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
        if (!is_ascii_digit(static_cast<unsigned char>(t.raw[k]))) return false;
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
            // "0.5*x1*x2", and "0.8 x1 x2" written as a product is.
            if (k + 1 < tokens.size() && is_times(tokens[k]) && is_variable_name(tokens[k + 1])) {
                ++k;
            } else if (k >= tokens.size() || !is_variable_name(tokens[k])) {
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

// Principle inputs_named_by_letters: "y = 3u + 2v + 1.5uv, with u having mean 1 and sd 0.5 and v having
// mean 2 and sd 1" names its two inputs by letters. The first linear term's letter is the first input,
// the other the second, and the product of the two is the interaction; each letter's mean and sd are
// read after its name, up to the other's. Every term placed and both letters' moments read, or
// nothing is: the moments' order alone never says whose they are.
bool place_lettered_interaction(PlacementState& state, const Formula& formula, std::size_t start) {
    const auto& tokens = state.tokens;
    const Capability& c = state.capability;
    std::array<std::string, 2> names;
    std::array<std::optional<double>, 3> a;  // the first letter's, the second's, their product's
    std::size_t linear = 0;
    for (const auto& term : formula.terms)
        if (term.factors.size() == 1 && term.factors[0].first.size() == 1 && term.factors[0].second == 1) {
            if (linear == 2) return false;
            names[linear] = term.factors[0].first;
            a[linear++] = term.coefficient;
        }
    if (linear != 2 || names[0] == names[1] || !std::isalpha(static_cast<unsigned char>(names[0][0])) ||
        !std::isalpha(static_cast<unsigned char>(names[1][0])))
        return false;
    std::size_t end = formula.end;
    for (std::size_t t = 0; t < formula.terms.size(); ++t) {
        const auto& term = formula.terms[t];
        if (term.factors.size() == 1 && term.factors[0].first.size() == 1) continue;
        std::string product;
        for (const auto& [name, power] : term.factors) {
            if (power != 1) return false;
            product += name;
        }
        // "1.5uv": the two letters written as one word end the formula's reading there.
        if (product.empty() && t + 1 == formula.terms.size() && end < tokens.size() && !tokens[end].spaced &&
            tokens[end].kind == TokenKind::Word)
            product = tokens[end++].raw;
        if (a[2] || (product != names[0] + names[1] && product != names[1] + names[0])) return false;
        a[2] = term.coefficient;
    }
    if (!a[2]) return false;
    const auto named = [&](std::size_t k) -> int {
        if (k >= start && k < end) return 0;
        return tokens[k].raw == names[0] ? 1 : tokens[k].raw == names[1] ? 2 : 0;
    };
    std::array<std::optional<Moments>, 2> found;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const int n = named(k);
        if (!n) continue;
        std::size_t to = k + 1;
        while (to < tokens.size() && !is_clause_end_symbol(tokens[to]) && !named(to)) ++to;
        auto m = moments_in(tokens, k + 1, to);
        if (!m || m->used.empty()) continue;
        if (found[n - 1] || !m->mean || !m->sd) return true;  // said twice, or half said: nothing for sure
        found[n - 1] = std::move(m);
    }
    if (!found[0] || !found[1]) return true;
    // "the first-order index of v": the results are named by the inputs' numbers, which the letters
    // never say for sure.
    const auto [v, e] = find_question_verb(tokens);
    for (std::size_t k = v; k < e && k < tokens.size(); ++k)
        if (named(k)) return true;
    const std::array<std::string_view, 7> roles = {role::kFirstCoefficient, role::kSecondCoefficient,
                                                   role::kInteractionCoefficient, role::kFirstMean,
                                                   role::kFirstSd, role::kSecondMean, role::kSecondSd};
    const std::array<double, 7> values = {*a[0], *a[1], *a[2], *found[0]->mean, *found[0]->sd, *found[1]->mean,
                                          *found[1]->sd};
    for (std::size_t r = 0; r < roles.size(); ++r) {
        const InputDecl* input = number_input_with_role(c, roles[r]);
        if (!input) return true;
        place_read_value(state, *input, InputValue::real(values[r]));
    }
    for (std::size_t k = start; k < end; ++k) state.used_tokens[k] = true;
    for (const auto& m : found)
        for (const std::size_t k : m->used) state.used_tokens[k] = true;
    return true;
}

// Principle rows_told_group_by_group, for a linear map: "y1 = x1 + x2 and y2 = x1 - 2*x2" tells the
// matrix whose rows are the outputs, one equation per row, the left sides numbered in order and each
// term one numbered input, written once.
void place_linear_map(PlacementState& state, const std::vector<std::pair<std::size_t, Formula>>& formulas) {
    const auto& tokens = state.tokens;
    const InputDecl* map = nullptr;
    for (const auto& in : state.capability.inputs)
        if (in.type == "matrix" && rows_named_by(in) == "output" && !state.placed_values.contains(in.symbol)) map = &in;
    if (!map) return;
    std::vector<std::vector<double>> rows;
    std::size_t width = 0;
    char out_letter = 0, in_letter = 0;
    for (const auto& [left, f] : formulas) {
        const auto out = variable_number(tokens[left].raw, out_letter);
        if (!out || *out != static_cast<int>(rows.size()) + 1) return;
        std::vector<double> row;
        for (const auto& term : f.terms) {
            if (term.factors.size() != 1 || term.factors[0].second != 1) return;
            const auto n = variable_number(term.factors[0].first, in_letter);
            if (!n || *n > 9) return;
            if (row.size() < static_cast<std::size_t>(*n)) row.resize(*n, 0.0);
            if (row[*n - 1] != 0.0) return;  // one input written twice
            row[*n - 1] = term.coefficient;
        }
        width = std::max(width, row.size());
        rows.push_back(std::move(row));
    }
    if (out_letter == in_letter) return;
    JsonValue matrix = JsonValue::array();
    for (auto& row : rows) {
        row.resize(width, 0.0);
        JsonValue line = JsonValue::array();
        for (const double v : row) line.push(json_number_from_double(v));
        matrix.push(std::move(line));
    }
    place_read_value(state, *map, InputValue::json_value(std::move(matrix)));
    for (const auto& [left, f] : formulas)
        for (std::size_t k = left; k < f.end; ++k) state.used_tokens[k] = true;
}

}  // namespace

// "y = 2*x1 + 3*x2 - x3": a linear model's coefficients, by the inputs' numbers. "y = 2 x1 + x2 +
// 0.5*x1*x2": two inputs and their interaction. "Y = 1 + 3X + X^2": a polynomial, constant first.
void place_model_formula(PlacementState& state) {
    const auto& tokens = state.tokens;
    std::vector<std::pair<std::size_t, Formula>> formulas;  // (the left side's position, the formula)
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].raw != "=" || i == 0 || tokens[i - 1].kind != TokenKind::Word) continue;
        if (auto f = read_formula(tokens, i)) formulas.emplace_back(i - 1, std::move(*f));
    }
    if (formulas.size() > 1) {
        place_linear_map(state, formulas);
        return;  // two formulas otherwise: which is the model is not read
    }
    if (formulas.empty()) return;
    std::optional<Formula> formula = std::move(formulas[0].second);
    const std::size_t start = formulas[0].first;
    const Capability& c = state.capability;
    bool placed = false;
    if (const InputDecl* coefficients = vector_input_with_role(c, role::kPolynomialCoefficients)) {
        if (const auto poly = polynomial_coefficients(*formula)) {
            JsonValue list = JsonValue::array();
            for (const double v : *poly) list.push(json_number_from_double(v));
            place_read_value(state, *coefficients, InputValue::json_value(list));
            placed = true;
        }
    } else if (const InputDecl* coefficients = vector_input_with_role(c, role::kLinearCoefficients)) {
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
            place_read_value(state, *coefficients, InputValue::json_value(list));
            placed = true;
        }
    } else if (const InputDecl *a1 = number_input_with_role(c, role::kFirstCoefficient),
                                *a2 = number_input_with_role(c, role::kSecondCoefficient),
                                *a12 = number_input_with_role(c, role::kInteractionCoefficient);
               a1 && a2 && a12 && formula->terms.size() == 3) {
        if (place_lettered_interaction(state, *formula, start)) return;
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
        place_read_value(state, *a1, InputValue::real(*a[0]));
        place_read_value(state, *a2, InputValue::real(*a[1]));
        place_read_value(state, *a12, InputValue::real(*a[2]));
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
    // The first and second are labelled x1 and x2; those of x and y by those letters.
    const bool numbered = number_input_with_role(c, role::kFirstMean) != nullptr;
    const std::array<std::array<std::string_view, 2>, 2> roles =
        numbered ? std::array<std::array<std::string_view, 2>, 2>{{{role::kFirstMean, role::kFirstSd},
                                                                   {role::kSecondMean, role::kSecondSd}}}
                 : std::array<std::array<std::string_view, 2>, 2>{{{role::kMeanOfX, role::kSdOfX},
                                                                   {role::kMeanOfY, role::kSdOfY}}};
    const InputDecl* into[2][2];
    for (int n = 0; n < 2; ++n) {
        into[n][0] = number_input_with_role(c, roles[n][0]);
        into[n][1] = number_input_with_role(c, roles[n][1]);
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
        if (found[n]->mean) place_read_value(state, *into[n][0], InputValue::real(*found[n]->mean));
        if (found[n]->sd) place_read_value(state, *into[n][1], InputValue::real(*found[n]->sd));
        for (const std::size_t k : found[n]->used) state.used_tokens[k] = true;
    }
}

namespace {
bool is_payoff_verb(std::string_view w);
}  // namespace

// "pays $1000 with probability 0.6 or loses $200 with probability 0.4": each outcome with its
// chance, for a capability that takes the outcomes and their probabilities as two lists.
void place_outcome_chances(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* outcomes = vector_input_with_role(state.capability, role::kOutcomes);
    const InputDecl* probabilities = vector_input_with_role(state.capability, role::kOutcomeProbabilities);
    if (!outcomes || !probabilities) return;
    JsonValue values = JsonValue::array(), chances = JsonValue::array();
    std::vector<std::size_t> used;
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || state.used_tokens[i]) continue;
        // "100 (thousand $) with probability 0.6": a unit in brackets stands between.
        std::size_t with = i + 1;
        if (tokens[with].raw == "(")
            while (with + 1 < tokens.size() && with < i + 5 && tokens[with].raw != ")" &&
                   tokens[with + 1].kind != TokenKind::Number)
                ++with;
        if (tokens[with].raw == ")") ++with;
        if (with + 2 >= tokens.size()) continue;
        std::size_t k = with + 1;
        // "1000 w.p. 0.4": the abbreviation says "with probability", in one token or in its pieces.
        std::string abbreviation;
        std::size_t end = with;
        for (; end < tokens.size() && end < with + 4 && abbreviation.size() < 4; ++end) {
            if (end > with && tokens[end].spaced) break;
            abbreviation += tokens[end].raw;
        }
        const bool percent_first = tokens[with].text == "with" && k + 2 < tokens.size() &&
                                   tokens[k].kind == TokenKind::Number && tokens[k + 1].raw == "%" &&
                                   in_list(tokens[k + 2].text, {"probability", "chance"});
        if (abbreviation == "w.p." || abbreviation == "w.p") {
            k = end;
        } else if (percent_first) {
            // "$80,000 with 70% probability": the chance before its word; k stays at it.
        } else {
            if (tokens[with].text != "with") continue;
            if (tokens[k].text != "probability" && tokens[k].text != "chance") continue;
            ++k;
        }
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
        // "loses us $10,000": whom the outcome falls on may stand between the verb and its value.
        if (w > 1 && in_list(tokens[w - 1].text, {"us", "me", "you", "them", "him", "her"})) --w;
        const std::string& verb = w > 0 ? tokens[w - 1].text : std::string();
        const bool loss = verb == "lose" || verb == "loses" || verb == "losing" || verb == "lost";
        if (loss && minus) return;  // "loses -200" says no one sign
        // A loss or cost said elsewhere in the value's clause may change its sign in a way this
        // reader does not follow ("we end up losing about $10,000"): no outcome is read then.
        if (!loss)
            for (std::size_t b = w; b > 0 && w - b < 6; --b) {
                const Token& t = tokens[b - 1];
                if (t.kind == TokenKind::Number || t.raw == "," || t.raw == ";" || t.raw == ".") break;
                if (in_list(t.text, {"lose", "loses", "losing", "lost", "loss", "cost", "costs", "costing",
                                     "owe", "owes", "minus", "deficit"}))
                    return;
            }
        const double magnitude = std::fabs(tokens[i].value);
        values.push(json_number_from_double(loss || minus ? -magnitude : magnitude));
        chances.push(json_number_from_double(percent ? tokens[k].value / 100.0 : tokens[k].value));
        used.push_back(i);
        used.push_back(k);
    }
    // "pays $1000 with probability 0.6 and nothing otherwise": the rest of the chance pays 0;
    // "... and loses $200 otherwise" pays -200.
    if (values.size() == 1 && chances.items()[0].as_f64())
        for (std::size_t e = 1; e < tokens.size(); ++e) {
            const bool nothing_otherwise = tokens[e].text == "otherwise" &&
                                           (tokens[e - 1].text == "nothing" ||
                                            (e + 1 < tokens.size() && tokens[e + 1].text == "nothing"));
            const bool value_otherwise = tokens[e].text == "otherwise" && tokens[e - 1].kind == TokenKind::Number &&
                                         !state.used_tokens[e - 1] && tokens[e - 1].value >= 0;
            const double c = *chances.items()[0].as_f64();
            if ((!nothing_otherwise && !value_otherwise) || !(c > 0.0 && c < 1.0)) continue;
            double rest = 0.0;
            if (value_otherwise) {
                std::size_t w = e - 1;
                if (w > 0 && tokens[w - 1].raw == "$") --w;
                const std::string& verb = w > 0 ? tokens[w - 1].text : std::string();
                const bool loss = verb == "lose" || verb == "loses" || verb == "losing";
                // "pays $100 with probability 0.5 and $0 otherwise": the first outcome's verb.
                if (!loss && !is_payoff_verb(verb) && verb != "and" && verb != "or") break;  // no outcome
                rest = loss ? -tokens[e - 1].value : tokens[e - 1].value;
                used.push_back(e - 1);
            }
            values.push(json_number_from_double(rest));
            chances.push(json_number_from_double(1.0 - c));
            break;
        }
    // "wealth 50000 or 150000, each with probability 0.5" or "..., probability 0.5 each": the
    // outcomes before, one chance for all.
    if (values.size() == 0)
        for (std::size_t e = 1; e + 3 < tokens.size(); ++e) {
            std::size_t chance = 0;
            if (tokens[e].text == "each" && tokens[e + 1].text == "with" && tokens[e + 2].text == "probability")
                chance = e + 3;
            if (tokens[e].text == "probability" && tokens[e + 2].text == "each") chance = e + 1;
            if (chance == 0 || tokens[chance].kind != TokenKind::Number || state.used_tokens[chance]) continue;
            std::vector<std::size_t> run;
            std::size_t k = e;
            if (tokens[k - 1].raw == ",") --k;
            while (k > 0 && tokens[k - 1].kind == TokenKind::Number && !state.used_tokens[k - 1]) {
                run.insert(run.begin(), k - 1);
                k -= 1;
                if (k > 0 && tokens[k - 1].raw == "$") --k;
                if (k == 0 || (tokens[k - 1].text != "or" && tokens[k - 1].text != "and" && tokens[k - 1].raw != ","))
                    break;
                --k;
                if (k > 0 && tokens[k - 1].raw == "$") --k;
            }
            if (run.size() < 2) return;
            for (const std::size_t r : run) {
                values.push(json_number_from_double(tokens[r].value));
                chances.push(json_number_from_double(tokens[chance].value));
                used.push_back(r);
            }
            used.push_back(chance);
            break;
        }
    if (values.size() < 2) return;
    place_read_value(state, *outcomes, InputValue::json_value(values));
    place_read_value(state, *probabilities, InputValue::json_value(chances));
    for (const std::size_t k : used) state.used_tokens[k] = true;
}

namespace {

// Payoffs told in sentences: "Stocks pay 100 if up and -40 if down, bonds pay 50 and 20, cash pays
// 10 either way"; "Launching pays 200 in a boom and -50 in a bust; holding back pays 80 in a boom
// and 30 in a bust". Each action's verb starts a row, each state's label ("if up", "in a boom",
// "in state 1") says its column; the rows that name their states must name the same states in the
// same order, or nothing is read.
struct PayoffEntry {
    double value = 0.0;
    std::string label;  // the state, or empty
    std::vector<std::string> words;  // all the content words that name the state
};

struct PayoffRow {
    std::vector<PayoffEntry> entries;
    bool constant = false;  // "either way"
    std::size_t first = 0;  // its verb
    std::size_t last = 0;   // its last token
};

bool is_payoff_verb(std::string_view w) {
    static constexpr std::array<std::string_view, 19> kVerbs = {
        "pay",   "pays",    "paid",    "give",  "gives",  "gain", "gains", "earn", "earns", "return",
        "returns", "yield", "yields", "nets", "make", "makes", "get", "gets", "brings"};
    return std::find(kVerbs.begin(), kVerbs.end(), w) != kVerbs.end();
}

bool is_loss_verb(std::string_view w) { return w == "lose" || w == "loses"; }

// What a loss table's entries are told by: "costs 80 if bacterial".
bool is_cost_verb(std::string_view w) { return w == "cost" || w == "costs"; }

// "either way", "regardless", "in both states", "whatever happens", up to the row's end and after
// at most a few words ("10 from licensing whatever happens"); k moves past it.
bool says_every_state(const std::vector<Token>& tokens, std::size_t& k) {
    for (std::size_t j = k; j < tokens.size() && j <= k + 3 && tokens[j].kind == TokenKind::Word; ++j) {
        const std::string& w = tokens[j].text;
        const std::string next = j + 1 < tokens.size() ? tokens[j + 1].text : std::string();
        if ((w == "either" && next == "way") || (w == "whatever" && next == "happens") ||
            (w == "in" && in_list(next, {"both", "either", "any"}))) {
            k = j + 2;
            return true;
        }
        // "costs 8 whether it's worn or fine": to the end of the clause.
        if (w == "whether" && j == k) {
            while (k < tokens.size() && tokens[k].raw != "," && !is_clause_end_symbol(tokens[k])) ++k;
            return true;
        }
        if (w == "regardless") {
            k = j + 1;
            return true;
        }
    }
    return false;
}

bool ends_row_text(const Token& t) { return t.raw == "," || is_clause_end_symbol(t); }

}  // namespace

// The state a descriptor names, from tokens[k] on ("if demand is high", "in a boom", "in state 1"):
// its last word, or "state 1"; k moves past it. Empty when none is there.
std::string state_label(const std::vector<Token>& tokens, std::size_t& k, std::vector<std::size_t>& used,
                        std::vector<std::string>* words) {
    if (k >= tokens.size()) return {};
    // "20 (dry) or 50 (wet)": the state in brackets after its value.
    if (k + 2 < tokens.size() && tokens[k].raw == "(" && tokens[k + 1].kind == TokenKind::Word &&
        tokens[k + 2].raw == ")" && !is_stop_word(tokens[k + 1].text)) {
        if (words) words->push_back(tokens[k + 1].text);
        k += 3;
        return tokens[k - 2].text;
    }
    const std::string& w = tokens[k].text;
    if (w != "if" && w != "in" && w != "when" && w != "under") return {};
    std::size_t j = k + 1;
    std::string label;
    while (j < tokens.size() && tokens[j].kind == TokenKind::Word && tokens[j].text != "and" &&
           tokens[j].text != "or" && tokens[j].text != "but" && !is_payoff_verb(tokens[j].text) &&
           !is_loss_verb(tokens[j].text)) {
        // "in a weak one": the noun that "one" stands for is the other states' too.
        if (!in_list(tokens[j].text, {"a", "an", "the", "one"})) label = tokens[j].text;
        if (words && !is_stop_word(without_apostrophes(tokens[j].text))) words->push_back(tokens[j].text);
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

namespace {

// "60 if not", "0 if it isn't": a state named as the negation of the other.
bool negation_label(const std::string& label) { return is_negation_word(without_apostrophes(label)); }

}  // namespace

void place_payoff_sentences(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* payoffs = input_with_role(state.capability, role::kPayoffs);
    // A loss table is told alike, each action's losses by what it costs.
    const bool losses = !payoffs && (payoffs = input_with_role(state.capability, role::kLosses));
    if (!payoffs || payoffs->type != "matrix" || state.placed_values.contains(payoffs->symbol)) return;
    std::vector<PayoffRow> rows;
    std::vector<std::size_t> used, negations;
    std::vector<std::pair<std::string, std::size_t>> told;  // a state's chance told with it
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool loss = !losses && is_loss_verb(tokens[i].text);
        // "has a loss of 4 if the load is light": what the action costs, told by its noun.
        const bool cost = is_cost_verb(tokens[i].text) ||
                          (tokens[i].text == "of" && i > 0 && in_list(tokens[i - 1].text, {"loss", "cost", "harm"}));
        if (tokens[i].kind != TokenKind::Word || (losses ? !cost : !is_payoff_verb(tokens[i].text) && !loss))
            continue;
        // "if we don't launch we get 0": a negation in the action's own words names that action.
        for (std::size_t k = i; k-- > (rows.empty() ? 0 : rows.back().last + 1);) {
            if (is_clause_end_symbol(tokens[k])) break;
            if (tokens[k].kind == TokenKind::Word && is_negation_word(without_apostrophes(tokens[k].text)))
                negations.push_back(k);
        }
        // "gains 50 if demand is high and loses 20 if it's low": one action, one row.
        // "Action 1 pays ...": the action's number is its label.
        if (i >= 2 && tokens[i - 1].kind == TokenKind::Number &&
            (tokens[i - 2].text == "action" || tokens[i - 2].text == "option" || tokens[i - 2].text == "decision"))
            used.push_back(i - 1);
        // "not drilling pays 0 either way": an action named by its negation is that action.
        for (std::size_t k = i; k > 0 && tokens[k - 1].kind == TokenKind::Word; --k)
            if (is_negation_word(without_apostrophes(tokens[k - 1].text))) negations.push_back(k - 1);
        bool same_row = !rows.empty() && !rows.back().constant;
        if (same_row)
            for (std::size_t k = rows.back().last + 1; k < i; ++k) same_row = same_row && !ends_row_text(tokens[k]);
        if (!same_row) {
            rows.emplace_back();
            rows.back().first = i;
        }
        PayoffRow& row = rows.back();
        std::size_t k = i + 1;
        if (tokens[i].text == "brings" && k < tokens.size() && tokens[k].text == "in") ++k;  // "brings in 10"
        for (;;) {
            if (k < tokens.size() && tokens[k].raw == "+") ++k;  // "+100"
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
            if (says_every_state(tokens, k)) {
                row.entries.push_back(std::move(e));
                row.constant = true;
                row.last = k - 1;
                break;
            }
            e.label = state_label(tokens, k, used, &e.words);
            // "200 if the economy is strong (probability 0.4)": the state's chance told with it.
            if (!e.label.empty() && k < tokens.size() && tokens[k].raw == "(") {
                std::size_t j = k + 1;
                std::optional<std::size_t> n;
                bool said = false;
                for (; j < tokens.size() && j <= k + 5 && tokens[j].raw != ")"; ++j) {
                    if (tokens[j].kind == TokenKind::Number && !n && !state.used_tokens[j]) n = j;
                    else if (tokens[j].raw == "%" || in_list(tokens[j].text, {"probability", "chance", "likely"})) said = true;
                    else break;
                }
                if (j < tokens.size() && tokens[j].raw == ")" && n && said) {
                    told.emplace_back(e.label, *n);
                    k = j + 1;
                }
            }
            row.entries.push_back(std::move(e));
            row.last = k - 1;
            if (k + 1 < tokens.size() && (tokens[k].text == "and" || tokens[k].text == "or") &&
                (tokens[k + 1].kind == TokenKind::Number || tokens[k + 1].raw == "$" || tokens[k + 1].raw == "-" ||
                 tokens[k + 1].raw == "+")) {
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
    std::vector<std::vector<std::string>> named_by;  // each state's words, in the first row that names them
    for (auto& r : rows) {
        // "not drilling pays 0": one value named under no state is paid under every state.
        if (r.entries.size() == 1 && r.entries[0].label.empty()) r.constant = true;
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
            if (labels.empty())
                for (const auto& e : r.entries) named_by.push_back(e.words);
            labels = named;
        }
    }
    if (labels.empty()) return;  // no row says which column is which state
    // Of two states, one named as the other's negation ("90 if the company does well and 60 if not")
    // is that state; two such name none.
    const auto negated = std::count_if(labels.begin(), labels.end(), negation_label);
    if (negated > 0 && (labels.size() != 2 || negated != 1)) return;
    JsonValue matrix = JsonValue::array();
    for (const auto& r : rows) {
        JsonValue line = JsonValue::array();
        for (std::size_t c = 0; c < columns; ++c)
            line.push(json_number_from_double(r.constant ? r.entries[0].value : r.entries[c].value));
        matrix.push(std::move(line));
    }
    place_read_value(state, *payoffs, InputValue::json_value(std::move(matrix)));
    for (const std::size_t k : used) state.used_tokens[k] = true;
    if (negated)
        for (const auto& r : rows)
            if (!r.constant)
                for (std::size_t k = r.first; k <= r.last && k < tokens.size(); ++k)
                    if (tokens[k].kind == TokenKind::Word && negation_label(tokens[k].text) && k > 0 &&
                        in_list(tokens[k - 1].text, {"if", "it", "not"}))
                        negations.push_back(k);
    // "At what probability of state 1 ...": the states' numbers are labels wherever they stand.
    if (labels[0].starts_with("state "))
        for (std::size_t k = 1; k < tokens.size(); ++k)
            if (tokens[k - 1].text == "state" && tokens[k].kind == TokenKind::Number &&
                std::find(labels.begin(), labels.end(), "state " + tokens[k].raw) != labels.end())
                state.used_tokens[k] = true;
    std::vector<std::vector<std::string>> by_label;
    for (const auto& l : labels) by_label.push_back({l});
    read_signal_rows(state, by_label);

    state.reading.negations_read.insert(state.reading.negations_read.end(), negations.begin(), negations.end());

    // The chances told with the states: each state's, or one of two.
    if (!told.empty()) {
        const InputDecl* probabilities = vector_input_with_role(state.capability, role::kStateProbabilities);
        if (!probabilities) probabilities = vector_input_with_role(state.capability, role::kPriorProbabilities);
        if (!probabilities || state.placed_values.contains(probabilities->symbol)) return;
        std::vector<std::optional<double>> chance(labels.size());
        for (const auto& [label, n] : told) {
            const auto at = std::find(labels.begin(), labels.end(), label);
            const double p = fraction_at(tokens, n);
            if (at == labels.end() || chance[at - labels.begin()] || !(p > 0.0 && p < 1.0)) return;
            chance[at - labels.begin()] = p;
        }
        double sum = 0.0;
        std::size_t missing = 0;
        for (const auto& c : chance) c ? void(sum += *c) : void(++missing);
        if (missing > 1 || (missing == 0 && std::fabs(sum - 1.0) > 1e-9) || (missing == 1 && !(sum < 1.0))) return;
        JsonValue list = JsonValue::array();
        for (const auto& c : chance) list.push(json_number_from_double(c ? *c : 1.0 - sum));
        place_read_value(state, *probabilities, InputValue::json_value(std::move(list)));
        for (const auto& [label, n] : told) state.used_tokens[n] = true;
        return;
    }
    // "goes up with probability 0.6 and down with probability 0.4", "a boom has a 60% chance":
    // each state's chance by its label, in the states' order.
    std::vector<std::vector<std::string>> own;
    for (const auto& label : labels) own.push_back(negation_label(label) ? std::vector<std::string>{} : std::vector{label});
    read_state_chances(state, own, *std::min_element(used.begin(), used.end()), rows.back().last);
}

// "P(A) = 0.01, P(B|A) = 0.9 and P(B|not A) = 0.05": an event's probability and the two
// probabilities of another event given it and given its complement, written in notation.
void place_event_probabilities(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* p_a = number_input_with_role(state.capability, role::kPA);
    const InputDecl* given_a = number_input_with_role(state.capability, role::kPBGivenA);
    const InputDecl* given_not_a = number_input_with_role(state.capability, role::kPBGivenNotA);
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
    place_read_value(state, *p_a, value(prior));
    place_read_value(state, *given_a, value(plain));
    place_read_value(state, *given_not_a, value(complement));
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
        std::string_view asked_role;
        if (given == plain->event && event == prior->event) asked_role = negated ? role::kPNotAGivenB : role::kPAGivenB;
        if (given.empty() && !negated && event == plain->event) asked_role = role::kPB;
        const OutputDecl* output = output_with_role(state.capability, asked_role);
        if (!output) return;
        const std::optional<std::string> symbol = output->symbol;
        if (asked) return;  // two asked: which is meant is not read
        asked = symbol;
        for (std::size_t j = i; j <= k; ++j) state.used_tokens[j] = true;
    }
    state.notation_target = asked;
}

// "It rains on 30% of days. On rainy days the forecast predicts rain 80% of the time, but on dry
// days 10% of the time. ... what's the probability it rains?": an event's chance told as a story.
// Only in this shape: three chances, one alone in its sentence and two in another, the asked
// clause naming the event; the lone one is P(A), the pair P(B|A) then P(B|not A). The lone
// sentence and the first of the pair must name the event, and the words right after the second
// must not, so a story told the other way round stays unread.
void place_story_probabilities(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* p_a = number_input_with_role(state.capability, role::kPA);
    const InputDecl* given_a = number_input_with_role(state.capability, role::kPBGivenA);
    const InputDecl* given_not_a = number_input_with_role(state.capability, role::kPBGivenNotA);
    if (!p_a || !given_a || !given_not_a || state.placed_values.contains(p_a->symbol)) return;
    const auto [v, e] = find_question_verb(tokens);
    if (v >= tokens.size() || tokens[v].kind != TokenKind::Word || !is_question_verb(tokens[v].text)) return;
    // The asked event: the asked clause's words after "probability" or "chance".
    std::vector<std::string> event;
    bool after_head = false;
    for (std::size_t k = v + 1; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        const std::string w = fold_word(without_apostrophes(tokens[k].text));
        if (w == "probability" || w == "chance") {
            after_head = true;
            continue;
        }
        if (after_head && utf8_char_count(w) >= 4 && !is_stop_word(w)) event.push_back(w.substr(0, 4));
    }
    if (event.empty()) return;
    const auto names_event = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < tokens.size(); ++k)
            if (tokens[k].kind == TokenKind::Word)
                for (const auto& stem : event)
                    if (fold_word(without_apostrophes(tokens[k].text)).starts_with(stem)) return true;
        return false;
    };
    // The chances, by sentence; every number in the question must be one.
    struct Chance {
        std::size_t number, sentence_start, sentence_end;
        double value;
    };
    std::vector<Chance> chances;
    std::size_t start = 0;
    for (std::size_t k = 0; k <= tokens.size(); ++k) {
        if (k < tokens.size() && !is_clause_end_symbol(tokens[k])) continue;
        if (k < tokens.size() && tokens[k].raw == ",") continue;
        for (std::size_t j = start; j < k; ++j) {
            if (tokens[j].kind == TokenKind::Group) return;
            if (tokens[j].kind != TokenKind::Number) continue;
            if (state.used_tokens[j]) return;
            const double value = fraction_at(tokens, j);
            if (!(value > 0.0 && value < 1.0)) return;
            chances.push_back({j, start, k, value});
        }
        start = k + 1;
    }
    if (chances.size() != 3) return;
    const Chance* lone = nullptr;
    const Chance* pair[2] = {nullptr, nullptr};
    for (const auto& c : chances) {
        const auto same = std::count_if(chances.begin(), chances.end(),
                                        [&](const Chance& o) { return o.sentence_start == c.sentence_start; });
        if (same == 1) {
            if (lone) return;
            lone = &c;
        } else if (same == 2) {
            (pair[0] ? pair[1] : pair[0]) = &c;
        } else {
            return;
        }
    }
    if (!lone || !pair[1] || (lone->sentence_start <= v && v < lone->sentence_end) ||
        (pair[0]->sentence_start <= v && v < pair[0]->sentence_end))
        return;
    const auto after = [&](const Chance& c, std::size_t words) {
        return std::min(c.sentence_end, c.number + 2 + words);
    };
    if (!names_event(lone->sentence_start, lone->sentence_end) ||
        !names_event(pair[0]->sentence_start, after(*pair[0], 5)) || names_event(pair[1]->number + 1, after(*pair[1], 3)))
        return;
    place_read_value(state, *p_a, InputValue::real(lone->value));
    place_read_value(state, *given_a, InputValue::real(pair[0]->value));
    place_read_value(state, *given_not_a, InputValue::real(pair[1]->value));
    for (const auto& c : chances) state.used_tokens[c.number] = true;
    // "2% of emails that are not spam", "8% of those who don't": the negation after the second
    // chance names the complement that chance is of, as the pair's order already says.
    for (std::size_t k = pair[1]->number + 1; k < pair[1]->sentence_end; ++k) {
        if (tokens[k].kind != TokenKind::Word || !is_negation_word(without_apostrophes(tokens[k].text))) continue;
        if (names_event(k + 1, std::min(k + 4, pair[1]->sentence_end)) || k + 1 == pair[1]->sentence_end)
            state.reading.negations_read.push_back(k);
        break;
    }
    // The asked clause names the event of the lone chance, given what the pair is about.
    if (const OutputDecl* asked = output_with_role(state.capability, role::kPAGivenB)) state.notation_target = asked->symbol;
}

// "P(theta1) = 0.35 and P(theta2) = 0.65", "P(oil) = 0.3, P(dry) = 0.7": the states' chances, each
// written in notation by its own label, in the order written. They must sum to 1, and go to the
// capability's one list of state probabilities (or of priors when it has no such list).
void place_labelled_chances(PlacementState& state) {
    const auto& tokens = state.tokens;
    if (input_with_role(state.capability, role::kPA)) return;  // an event's chances, read as such
    const InputDecl* into = vector_input_with_role(state.capability, role::kStateProbabilities);
    if (!into) into = vector_input_with_role(state.capability, role::kOutcomeProbabilities);
    if (!into) into = vector_input_with_role(state.capability, role::kPriorProbabilities);
    if (!into || state.placed_values.contains(into->symbol)) return;
    std::vector<std::string> labels;
    std::vector<std::size_t> at;
    JsonValue values = JsonValue::array();
    double sum = 0.0;
    for (std::size_t i = 0; i + 5 < tokens.size(); ++i) {
        if (tokens[i].raw != "P" || tokens[i + 1].raw != "(" || tokens[i + 1].spaced ||
            tokens[i + 2].kind != TokenKind::Word || tokens[i + 3].raw != ")" || tokens[i + 4].raw != "=" ||
            tokens[i + 5].kind != TokenKind::Number)
            continue;
        if (state.used_tokens[i + 5]) return;
        if (std::find(labels.begin(), labels.end(), tokens[i + 2].text) != labels.end()) return;
        const double v = tokens[i + 5].value;
        if (!(v >= 0.0 && v <= 1.0)) return;
        labels.push_back(tokens[i + 2].text);
        at.push_back(i + 5);
        values.push(json_number_from_double(v));
        sum += v;
    }
    if (labels.size() < 2 || std::fabs(sum - 1.0) > 1e-9) return;
    place_read_value(state, *into, InputValue::json_value(values));
    for (const std::size_t k : at) state.used_tokens[k] = true;
}

}  // namespace quorin
