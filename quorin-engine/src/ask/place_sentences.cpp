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
