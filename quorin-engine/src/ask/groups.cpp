// Principles of reading for tables told group by group in sentences: a matrix whose rows are
// groups ("trajectory 1 ..., trajectory 2 ...", "action 1, 0 in state 1 ...") and the likelihoods
// of a signal told one outcome at a time ("good with probability 0.8 if wet and 0.2 if dry").
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/ask.hpp"
#include "ask/lists.hpp"
#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/roles.hpp"
#include "ask/tokens.hpp"
#include "ask/units.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

// What the input's meaning says each row or each column is: "one row per trajectory" gives
// "trajectory" (folded); empty when it says none.
static std::string one_per(const InputDecl& input, std::string_view what) {
    const std::string meaning = to_lower(input.meaning);
    const std::string lead = "one " + std::string(what) + " per ";
    const auto at = meaning.find(lead);
    if (at == std::string::npos) return {};
    std::size_t end = at + lead.size();
    while (end < meaning.size() && std::isalpha(static_cast<unsigned char>(meaning[end]))) ++end;
    return fold_word(meaning.substr(at + lead.size(), end - at - lead.size()));
}

std::string rows_named_by(const InputDecl& input) { return one_per(input, "row"); }

namespace {

// The number a group's mark says: "1", "one", "A" (from 1 to 9; A to H).
std::optional<int> mark_number(const Token& t) {
    if (t.kind == TokenKind::Word && t.raw.size() == 1 && t.raw[0] >= 'A' && t.raw[0] <= 'H') return t.raw[0] - 'A' + 1;
    if (t.kind == TokenKind::Number) {
        const auto k = exact_whole_number(t.raw);  // "3.0" is a value, never a mark
        if (k && *k >= 1 && *k <= 99 && t.raw == std::to_string(*k)) return static_cast<int>(*k);
        return std::nullopt;
    }
    static constexpr std::string_view kWords[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    for (int k = 0; k < 9; ++k)
        if (t.text == kWords[k]) return k + 1;
    return std::nullopt;
}

bool ends_sentence(const Token& t) { return t.kind == TokenKind::Symbol && in_list(t.raw, {".", "?", "!"}); }

struct Mark {
    std::size_t start = 0, from = 0;   // where the mark starts; where its group's values may start
    std::optional<std::size_t> label;  // the number that marks it, read with it
    int k = 0;
};

// The marks "noun k" ("trajectory 2", "action B") and "k-th noun" ("second trajectory") in written order.
std::vector<Mark> marks_of(const PlacementState& state, const std::string& noun) {
    static constexpr std::string_view kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
    const auto& tokens = state.tokens;
    std::vector<Mark> marks;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || fold_word(tokens[i].text) != noun) continue;
        if (const auto k = mark_number(tokens[i + 1]); k && !state.used_tokens[i + 1]) {
            marks.push_back({i, i + 2, i + 1, *k});
            continue;
        }
        for (int k = 0; i > 0 && k < 6; ++k)
            if (tokens[i - 1].text == kOrdinals[k]) marks.push_back({i - 1, i + 1, std::nullopt, k + 1});
    }
    return marks;
}

struct GroupValues {
    std::vector<double> values;
    std::vector<std::size_t> numbers, marks;  // the values' positions; the column marks' numbers
    bool sound = true;
};

// The values of one group, told from tokens[from] to tokens[to] (exclusive): every number not yet
// read, past asides in brackets; "state 2" of the column's noun is a mark, numbered in order.
GroupValues group_values(const PlacementState& state, std::size_t from, std::size_t to, const std::string& column) {
    const auto& tokens = state.tokens;
    GroupValues g;
    int depth = 0;
    for (std::size_t k = from; k < to && g.sound; ++k) {
        const Token& t = tokens[k];
        if (t.raw == "(") ++depth;
        if (t.raw == ")" && depth > 0) --depth;
        if (depth > 0) continue;
        if (t.kind == TokenKind::Group) g.sound = false;
        if (t.kind != TokenKind::Number || state.used_tokens[k]) continue;
        if (!column.empty() && k > 0 && tokens[k - 1].kind == TokenKind::Word && fold_word(tokens[k - 1].text) == column) {
            const auto m = mark_number(t);
            g.sound = m && *m == static_cast<int>(g.marks.size()) + 1;
            g.marks.push_back(k);
            continue;
        }
        if (k + 1 < tokens.size() && tokens[k + 1].raw == "%") g.sound = false;  // a share, not a cell
        g.values.push_back(t.value);
        g.numbers.push_back(k);
    }
    // The column marks, when told, name each value's column.
    if (!g.marks.empty() && g.marks.size() != g.values.size()) g.sound = false;
    return g;
}

// Rows each followed by its ordinal, in order: "1.0, 1.8, 1.2 for the first trajectory and 2.0, 2.6, 2.1
// for the second"; the rows' noun after the first ordinal.
std::vector<std::vector<std::size_t>> rows_with_ordinals(const PlacementState& state, const std::string& noun) {
    const auto& tokens = state.tokens;
    static constexpr std::string_view kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
    std::vector<std::vector<std::size_t>> rows;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Number || state.used_tokens[k]) continue;
        auto run = number_run(state.tokens, state.used_tokens, k);
        const std::size_t e = run.back() + 1;
        const bool ordinal = run.size() >= 2 && e + 2 < tokens.size() && tokens[e].text == "for" &&
                             tokens[e + 1].text == "the" && rows.size() < std::size(kOrdinals) &&
                             tokens[e + 2].text == kOrdinals[rows.size()];
        if (!ordinal) {
            if (!rows.empty()) break;
            k = run.back();
            continue;
        }
        if (rows.empty() && (e + 3 >= tokens.size() || fold_word(tokens[e + 3].text) != noun)) return {};
        if (!rows.empty()) {  // only words and separators since the last row
            for (std::size_t j = rows.back().back() + 1; j < k; ++j)
                if (tokens[j].kind == TokenKind::Number || tokens[j].kind == TokenKind::Group || ends_sentence(tokens[j]))
                    return {};
            if (run.size() != rows[0].size()) return {};
        }
        rows.push_back(std::move(run));
        k = e + 2;
    }
    if (rows.size() < 2) return {};
    return rows;
}

// Rows of one length joined by "and" or ";" right after the rows' noun ("Trajectory outputs: 5.0,
// 5.4, 4.9, 6.1 and 4.8, 5.3, 4.6, 5.8"): the rows, or nothing.
std::vector<std::vector<std::size_t>> unmarked_rows(const PlacementState& state, const std::string& noun) {
    const auto& tokens = state.tokens;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
        if (tokens[p].kind != TokenKind::Word || fold_word(tokens[p].text) != noun) continue;
        std::size_t q = p + 1;
        while (q < tokens.size() && (tokens[q].kind == TokenKind::Word || tokens[q].raw == ":" || tokens[q].raw == ","))
            ++q;
        if (q >= tokens.size() || tokens[q].kind != TokenKind::Number) continue;
        std::vector<std::vector<std::size_t>> rows;
        for (;;) {
            auto run = number_run(state.tokens, state.used_tokens, q);
            if (run.size() < 2) return {};
            rows.push_back(std::move(run));
            std::size_t next = rows.back().back() + 1;
            if (next < tokens.size() && (tokens[next].text == "and" || tokens[next].raw == ";")) {
                ++next;
                if (next < tokens.size() && tokens[next].text == "and") ++next;
            } else {
                break;
            }
            if (next >= tokens.size() || tokens[next].kind != TokenKind::Number) return {};
            q = next;
        }
        const std::size_t after = rows.back().back() + 1;
        if (after < tokens.size() && tokens[after].kind == TokenKind::Number) return {};
        if (rows.size() < 2) return {};
        for (const auto& r : rows)
            if (r.size() != rows[0].size()) return {};
        return rows;
    }
    return {};
}

}  // namespace

// Principle rows_told_group_by_group: a matrix whose meaning says "one row per X" is told group by
// group, each group named by X and its number in written order ("trajectory 1: ...; trajectory 2:
// ...", "Trajectory one gave outputs 10.0, 11.2 ... and trajectory two gave 9.5, ...", "action 1,
// 0 in state 1 and 10 in state 2; action 2, 4 and 3"), or as runs of one length joined by "and"
// right after X ("Trajectory outputs: 5.0, 5.4 and 4.8, 5.3"), or each followed by its ordinal ("...
// for the first trajectory and ... for the second"). A group's values are the numbers
// from its mark to the next mark (the last to the sentence's end), an aside in brackets left out;
// "state 2" of the columns' own noun is a mark. Every group holds as many values, or none is read.
void read_rows_told_by_group(PlacementState& state) {
    const auto& tokens = state.tokens;
    for (const auto& input : state.capability.inputs) {
        if (input.type != "matrix" || state.placed_values.contains(input.symbol)) continue;
        const std::string noun = one_per(input, "row");
        if (noun.empty()) continue;
        const std::string column = one_per(input, "column");
        const auto marks = marks_of(state, noun);
        std::vector<GroupValues> groups;
        std::vector<std::size_t> labels;
        bool sound = marks.size() >= 2;
        for (std::size_t g = 0; sound && g < marks.size(); ++g) {
            sound = marks[g].k == static_cast<int>(g) + 1;
            const std::size_t from = marks[g].from;
            std::size_t to = g + 1 < marks.size() ? marks[g + 1].start : tokens.size();
            if (g + 1 == marks.size())
                for (std::size_t k = from; k < to; ++k)
                    if (ends_sentence(tokens[k]) || tokens[k].raw == ";") to = k;
            if (!sound || from > to) break;
            groups.push_back(group_values(state, from, to, column));
            if (marks[g].label) labels.push_back(*marks[g].label);
            sound = groups.back().sound && groups.back().values.size() >= 2 &&
                    groups.back().values.size() == groups[0].values.size();
        }
        if (!sound || groups.empty()) {
            groups.clear();
            labels.clear();
            auto runs = unmarked_rows(state, noun);
            if (runs.empty()) runs = rows_with_ordinals(state, noun);
            for (const auto& run : runs) {
                GroupValues g;
                for (const std::size_t k : run) {
                    g.values.push_back(tokens[k].value);
                    g.numbers.push_back(k);
                }
                groups.push_back(std::move(g));
            }
            if (groups.empty()) continue;
        }
        JsonValue matrix = JsonValue::array();
        for (const auto& g : groups) {
            JsonValue row = JsonValue::array();
            for (const double v : g.values) row.push(json_number_from_double(v));
            matrix.push(std::move(row));
        }
        place_read_value(state, input, InputValue::json_value(std::move(matrix)));
        for (const auto& g : groups) {
            for (const std::size_t k : g.numbers) state.used_tokens[k] = true;
            for (const std::size_t k : g.marks) state.used_tokens[k] = true;
        }
        for (const std::size_t k : labels) state.used_tokens[k] = true;
        return;
    }
}

}  // namespace quorin

namespace quorin {

namespace {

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

// The number of a numbered variable ("x2" gives 2), its letter the same as `letter`'s when set.
std::optional<int> variable_number(const std::string& name, char& letter) {
    if (name.size() < 2 || name.size() > 3 || !std::all_of(name.begin() + 1, name.end(), [](char c) {
            return is_ascii_digit(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (letter && l != letter) return std::nullopt;
    letter = l;
    const int n = std::stoi(name.substr(1));
    if (n < 1) return std::nullopt;
    return n;
}

// The numbers of a term's variables in order ("x2*x1" gives 1, 2), each of the power 1.
std::optional<std::vector<int>> term_numbers(const FormulaTerm& term, char& letter) {
    std::vector<int> numbers;
    for (const auto& [name, power] : term.factors) {
        const auto n = variable_number(name, letter);
        if (!n || power != 1) return std::nullopt;
        numbers.push_back(*n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A linear formula's coefficients by its inputs' numbers: each term one numbered input, written
// once, numbered up to `most`; the list is as long as the highest number.
std::optional<std::vector<double>> coefficients_by_number(const Formula& f, char& letter, std::size_t most) {
    std::vector<double> by_number;
    std::vector<bool> seen;
    for (const auto& term : f.terms) {
        const auto n = term_numbers(term, letter);
        if (!n || n->size() != 1 || static_cast<std::size_t>(n->front()) > most) return std::nullopt;
        const std::size_t at = static_cast<std::size_t>(n->front()) - 1;
        if (by_number.size() <= at) by_number.resize(at + 1, 0.0), seen.resize(at + 1, false);
        if (seen[at]) return std::nullopt;
        seen[at] = true;
        by_number[at] = term.coefficient;
    }
    return by_number;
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
    bool twice = false;
    const auto found = moments_by_label(tokens, named, twice);
    // Said twice, or half said: nothing for sure.
    for (const auto& m : found)
        if (twice || !m || !m->mean || !m->sd) return true;
    // "the first-order index of v": the formula's order numbers the letters, as it does their
    // coefficients, so an index asked of a letter is that input's, first-order unless "total" is
    // said; two letters, or an index of two kinds, name no one result.
    const auto [v, e] = find_question_verb(tokens);
    std::optional<std::size_t> letter;
    bool total = false, first = false, interaction = false;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (named(k) && letter && tokens[*letter].raw != tokens[k].raw) return true;
        if (named(k)) letter = k;
        interaction = interaction || tokens[k].text == "interaction";
        total = total || tokens[k].text.starts_with("total");
        first = first || in_list(tokens[k].text, {"first-order", "first", "main"});
    }
    if (letter) {
        const bool second = tokens[*letter].raw == names[1];
        const std::string_view asked = total ? (second ? role::kTotalIndexOfSecond : role::kTotalIndexOfFirst)
                                             : (second ? role::kFirstOrderIndexOfSecond : role::kFirstOrderIndexOfFirst);
        const OutputDecl* out = output_with_role(c, asked);
        if ((total && first) || interaction || !out) return true;
        state.notation_target = out->symbol;
        state.used_tokens[*letter] = true;
    }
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

JsonValue number_list(const std::vector<double>& values) {
    JsonValue list = JsonValue::array();
    for (const double v : values) list.push(json_number_from_double(v));
    return list;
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
        auto row = coefficients_by_number(f, in_letter, 9);
        if (!out || *out != static_cast<int>(rows.size()) + 1 || !row) return;
        width = std::max(width, row->size());
        rows.push_back(std::move(*row));
    }
    if (out_letter == in_letter) return;
    JsonValue matrix = JsonValue::array();
    for (auto& row : rows) {
        row.resize(width, 0.0);
        matrix.push(number_list(row));
    }
    place_read_value(state, *map, InputValue::json_value(std::move(matrix)));
    for (const auto& [left, f] : formulas)
        for (std::size_t k = left; k < f.end; ++k) state.used_tokens[k] = true;
}

}  // namespace

bool is_variable_name(const Token& t) {
    if (t.kind != TokenKind::Word || t.raw.empty() || t.raw.size() > 3) return false;
    const unsigned char first = static_cast<unsigned char>(t.raw[0]);
    if (!std::isalpha(first)) return false;
    for (std::size_t k = 1; k < t.raw.size(); ++k)
        if (!is_ascii_digit(static_cast<unsigned char>(t.raw[k]))) return false;
    // One letter alone names a variable; "a" and "I" are words.
    return t.raw.size() > 1 || (t.raw != "a" && t.raw != "A" && t.raw != "I");
}

// "y = 2*x1 + 3*x2 - x3": a linear model's coefficients, by the inputs' numbers. "y = 2 x1 + x2 +
// 0.5*x1*x2": two inputs and their interaction. "Y = 1 + 3X + X^2": a polynomial, constant first.
void read_model_formula(PlacementState& state) {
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
    const Formula& formula = formulas[0].second;
    const std::size_t start = formulas[0].first;
    const Capability& c = state.capability;
    char letter = 0;
    const InputDecl* into = vector_input_with_role(c, role::kPolynomialCoefficients);
    std::optional<std::vector<double>> list;
    if (into) {
        list = polynomial_coefficients(formula);
    } else if ((into = vector_input_with_role(c, role::kLinearCoefficients))) {
        list = coefficients_by_number(formula, letter, formula.terms.size());
    } else if (const InputDecl *a1 = number_input_with_role(c, role::kFirstCoefficient),
                                *a2 = number_input_with_role(c, role::kSecondCoefficient),
                                *a12 = number_input_with_role(c, role::kInteractionCoefficient);
               a1 && a2 && a12 && formula.terms.size() == 3) {
        if (place_lettered_interaction(state, formula, start)) return;
        std::array<std::optional<double>, 3> a;  // x1, x2, x1*x2
        for (const auto& term : formula.terms) {
            const auto numbers = term_numbers(term, letter);
            if (!numbers) return;
            const std::size_t slot = *numbers == std::vector<int>{1} ? 0 : *numbers == std::vector<int>{2} ? 1
                                     : *numbers == std::vector<int>{1, 2}                              ? 2
                                                                                                       : 3;
            if (slot == 3 || a[slot]) return;
            a[slot] = term.coefficient;
        }
        for (const auto& [input, v] : {std::pair{a1, a[0]}, {a2, a[1]}, {a12, a[2]}})
            place_read_value(state, *input, InputValue::real(*v));
        for (std::size_t k = start; k < formula.end; ++k) state.used_tokens[k] = true;
        return;
    }
    if (!into || !list) return;
    place_read_value(state, *into, InputValue::json_value(number_list(*list)));
    // Its signs and variables are read with it: they ask for no operation.
    for (std::size_t k = start; k < formula.end; ++k) state.used_tokens[k] = true;
}

}  // namespace quorin

namespace quorin {

namespace {

// One likelihood told under its state: "0.8 if wet", "80% of the time when there is oil".
struct Cell {
    double value = 0.0;
    std::size_t number = 0, end = 0;  // the value's position; past its state's words
    std::size_t state = 0;            // which of the states
    std::vector<std::size_t> marks;   // "in state 2": the state's number
    std::optional<std::size_t> negation;  // "when there isn't": the other state, by this word
};

std::optional<Cell> cell_at(const PlacementState& state, std::size_t k,
                            const std::vector<std::vector<std::string>>& states) {
    const auto& tokens = state.tokens;
    if (tokens[k].kind != TokenKind::Number || state.used_tokens[k]) return std::nullopt;
    Cell c;
    c.number = k;
    std::size_t j = k + 1;
    const bool percent = j < tokens.size() && tokens[j].raw == "%";
    if (percent) ++j;
    c.value = percent ? tokens[k].value / 100.0 : tokens[k].value;
    if (j + 2 < tokens.size() && tokens[j].text == "of" && tokens[j + 1].text == "the" && tokens[j + 2].text == "time")
        j += 3;
    const std::size_t from = j;
    const std::string label = state_label(tokens, j, c.marks);
    if (label.empty()) return std::nullopt;
    // "0.1 when there isn't", "when it's not": of two states, the one the row did not name yet.
    if (states.size() == 2 && is_negation_word(without_apostrophes(label)) && j == from + 3) {
        c.negation = j - 1;
        c.end = j;
        return c;
    }
    std::optional<std::size_t> named;
    for (std::size_t s = 0; s < states.size(); ++s) {
        if (std::find(states[s].begin(), states[s].end(), label) == states[s].end()) continue;
        if (named) return std::nullopt;  // a word of two states names neither
        named = s;
    }
    if (!named) return std::nullopt;
    c.state = *named;
    c.end = j;
    return c;
}

bool joins_cells(const Token& t) { return t.raw == "," || t.text == "and" || t.text == "or"; }

}  // namespace

// Principle signal_rows_by_state: what a test or survey reads is told one reading at a time, each
// with its chance under every state the payoffs named ("comes out good with probability 0.8 if wet
// and 0.2 if dry, and bad with 0.2 if wet and 0.8 if dry"); a reading told by its chances alone
// follows the states in the order the first one named them ("unfavourable with probabilities 0.2
// and 0.7"), and "otherwise" names the reading that takes what is left. Each state's chances must
// add up to 1 over the readings, or nothing is read.
void read_signal_rows(PlacementState& state, const std::vector<std::vector<std::string>>& states) {
    const auto& tokens = state.tokens;
    const InputDecl* likelihoods = input_with_role(state.capability, role::kSignalLikelihoods);
    if (!likelihoods || likelihoods->type != "matrix" || state.placed_values.contains(likelihoods->symbol) ||
        states.size() < 2)
        return;
    const std::size_t n = states.size();
    std::vector<std::vector<double>> rows;
    std::vector<std::size_t> read, negations;
    std::vector<std::size_t> first_order;  // the states in the order the first row told them
    std::size_t last = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        auto c = cell_at(state, k, states);
        if (!c) continue;
        std::vector<double> row(n, -1.0);
        std::vector<std::size_t> order;
        while (c) {
            if (c->negation) {  // the state other than the one told before
                if (order.size() != 1) return;
                c->state = 1 - order[0];
                negations.push_back(*c->negation);
            }
            if (row[c->state] >= 0.0) break;
            row[c->state] = c->value;
            order.push_back(c->state);
            read.push_back(c->number);
            read.insert(read.end(), c->marks.begin(), c->marks.end());
            k = c->end;
            if (order.size() == n) break;
            std::size_t next = k;
            while (next < tokens.size() && joins_cells(tokens[next])) ++next;
            if (next == k || next >= tokens.size()) return;
            c = cell_at(state, next, states);
        }
        if (order.size() != n) return;  // a reading told under some states only
        if (rows.empty()) first_order = order;
        rows.push_back(std::move(row));
        last = k;
        // "..., and unfavourable with probabilities 0.2 and 0.7": the next reading by its chances alone.
        std::size_t at = k;
        while (at < tokens.size() && (tokens[at].kind == TokenKind::Word || tokens[at].raw == ",") &&
               !in_list(tokens[at].text, {"if", "when", "in", "under"}))
            ++at;
        if (at == k || at >= tokens.size() || tokens[at].kind != TokenKind::Number || state.used_tokens[at] ||
            cell_at(state, at, states))
            continue;
        std::vector<std::size_t> bare;
        std::size_t q = at;
        while (q < tokens.size() && tokens[q].kind == TokenKind::Number && !state.used_tokens[q]) {
            bare.push_back(q);
            ++q;
            if (q < tokens.size() && tokens[q].raw == "%") return;
            if (q < tokens.size() && joins_cells(tokens[q])) ++q;
            if (q < tokens.size() && tokens[q].text == "and") ++q;
        }
        if (bare.size() != n || (q < tokens.size() && !is_clause_end_symbol(tokens[q]) && tokens[q].raw != "," &&
                                 tokens[q].raw != "(" && tokens[q].raw != ")"))
            return;
        std::vector<double> told(n, 0.0);
        for (std::size_t s = 0; s < n; ++s) told[first_order[s]] = tokens[bare[s]].value;
        rows.push_back(std::move(told));
        read.insert(read.end(), bare.begin(), bare.end());
        last = k = bare.back();
    }
    if (rows.empty()) return;
    // "(unfavourable otherwise)": the reading that takes the rest, said in the last row's sentence.
    for (std::size_t k = last; k < tokens.size() && !(tokens[k].kind == TokenKind::Symbol && in_list(tokens[k].raw, {".", "?", "!"}));
         ++k) {
        if (tokens[k].kind == TokenKind::Number && !state.used_tokens[k] &&
            std::find(read.begin(), read.end(), k) == read.end())
            return;  // more values than the rows told
        if (tokens[k].text != "otherwise") continue;
        // "and no-go otherwise": the reading's name, negation and all.
        for (std::size_t j = last; j < k; ++j)
            for (const auto& piece : word_pieces(std::vector<Token>{tokens[j]}))
                if (is_negation_word(piece)) negations.push_back(j);
        std::vector<double> rest(n, 1.0);
        for (const auto& r : rows)
            for (std::size_t s = 0; s < n; ++s) rest[s] -= r[s];
        rows.push_back(std::move(rest));
        break;
    }
    // "comes back positive with probability 0.8 when there is oil and 0.1 when there isn't": a test
    // told by one reading reads the other the rest of the time.
    if (rows.size() == 1) {
        std::vector<double> rest(n, 1.0);
        for (std::size_t s = 0; s < n; ++s) rest[s] -= rows[0][s];
        rows.push_back(std::move(rest));
    }
    if (rows.size() < 2) return;
    for (std::size_t s = 0; s < n; ++s) {
        double sum = 0.0;
        for (const auto& r : rows) {
            if (!(r[s] >= -1e-12 && r[s] <= 1.0 + 1e-12)) return;
            sum += r[s];
        }
        if (std::fabs(sum - 1.0) > 1e-9) return;
    }
    JsonValue matrix = JsonValue::array();
    for (const auto& r : rows) {
        JsonValue line = JsonValue::array();
        // 1 - 0.8 is 0.19999999999999996: the rest is written as the chance it stands for.
        for (const double v : r) line.push(json_number_from_double(std::round(v * 1e12) / 1e12));
        matrix.push(std::move(line));
    }
    place_read_value(state, *likelihoods, InputValue::json_value(std::move(matrix)));
    for (const std::size_t k : read) state.used_tokens[k] = true;
    state.reading.negations_read.insert(state.reading.negations_read.end(), negations.begin(), negations.end());
}

}  // namespace quorin

namespace quorin {

namespace {

bool is_loss_word(std::string_view w) { return in_list(w, {"lose", "loses", "losing", "lost", "minus", "loss"}); }

// One group's values and, for each, the words that say what it is: those since the previous value
// (at most three) and the word right after it.
struct GroupItems {
    std::vector<std::size_t> numbers;
    std::vector<std::vector<std::string>> words;
    std::optional<std::size_t> mark;
};

std::optional<GroupItems> group_items(const PlacementState& state, std::size_t from, std::size_t to, int index) {
    const auto& tokens = state.tokens;
    GroupItems g;
    // "stratum 2: ...": the group's number is its mark.
    if (from + 1 < to && tokens[from].kind == TokenKind::Word && tokens[from + 1].kind == TokenKind::Number &&
        !state.used_tokens[from + 1] && mark_number(tokens[from + 1]) == index + 1) {
        g.mark = from + 1;
        from += 2;
    }
    std::vector<std::string> pending;
    std::size_t said_after = to;  // the word after a value, said of that value only
    for (std::size_t k = from; k < to; ++k) {
        const Token& t = tokens[k];
        if (k == said_after) continue;
        if (t.kind == TokenKind::Group || (t.kind == TokenKind::Number && state.used_tokens[k])) return std::nullopt;
        if (t.kind == TokenKind::Word) {
            const std::string w = fold_word(without_apostrophes(t.text));
            if (is_loss_word(w) || is_negation_word(w)) return std::nullopt;  // a value whose sign the words change
            if (!is_stop_word(w)) pending.push_back(w);
            continue;
        }
        if (t.kind != TokenKind::Number) continue;
        if (t.value < 0.0) return std::nullopt;
        if (pending.size() > 3) pending.erase(pending.begin(), pending.end() - 3);
        if (k + 1 < to && tokens[k + 1].kind == TokenKind::Word) {
            const std::string after = fold_word(tokens[k + 1].text);
            if (!is_stop_word(after)) pending.push_back(after);
            said_after = k + 1;
        }
        g.numbers.push_back(k);
        g.words.push_back(std::move(pending));
        pending.clear();
    }
    // "60% and 40% of the stock": shares and nothing else are one list across the groups, no group's
    // own values.
    if (g.numbers.size() >= 2 &&
        std::all_of(g.numbers.begin(), g.numbers.end(), [&](std::size_t k) { return k + 1 < to && tokens[k + 1].raw == "%"; }))
        return std::nullopt;
    return g;
}

}  // namespace

// Principle lists_told_group_by_group: parallel lists (a stratum's size, mean and sd) are told one
// group at a time, the groups set apart by ";" and each telling its values in the same order ("100
// households with mean 250 and sd 40; 60 with mean 310 and sd 55; 40 with mean 180 and sd 30").
// The i-th values of the groups are one list, named by the words around them in any group; each
// list goes to the one list input its words name (words that several inputs share name none), and
// one list that no word names to the one required list input left. Values whose sign a word may
// change ("loses 50") are never read this way.
void read_lists_told_by_group(PlacementState& state) {
    const auto& tokens = state.tokens;
    std::vector<const InputDecl*> inputs;
    for (const auto& in : state.capability.inputs)
        if (in.type == "vector" && !state.placed_values.contains(in.symbol)) inputs.push_back(&in);
    if (inputs.size() < 2) return;
    // The groups: those of one sentence set apart by ";", or else sentences in a row, each a group.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> candidates, by_sentence(1);
    for (std::size_t start = 0; start < tokens.size();) {
        std::size_t end = start;
        while (end < tokens.size() && !ends_sentence(tokens[end])) ++end;
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        std::size_t from = start;
        for (std::size_t k = start; k <= end; ++k)
            if (k == end || tokens[k].raw == ";") spans.emplace_back(from, k), from = k + 1;
        if (spans.size() >= 2) candidates.push_back(std::move(spans));
        else by_sentence.back().push_back(spans.front());
        start = end + 1;
    }
    candidates.insert(candidates.end(), by_sentence.begin(), by_sentence.end());
    for (const auto& spans : candidates) {
        std::vector<GroupItems> groups;
        bool sound = true;
        for (std::size_t g = 0; g < spans.size() && sound; ++g) {
            auto items = group_items(state, spans[g].first, spans[g].second, static_cast<int>(groups.size()));
            // Told sentence by sentence: the groups are the run of sentences that tell values, up to one
            // that tells none.
            if (&spans == &candidates.back() && items && items->numbers.empty()) {
                if (groups.empty()) continue;
                break;
            }
            sound = items && items->numbers.size() >= 2 &&
                    (groups.empty() || items->numbers.size() == groups[0].numbers.size());
            if (sound) groups.push_back(std::move(*items));
        }
        if (!sound || groups.size() < 2) continue;
        const std::size_t m = groups[0].numbers.size();
        if (m > inputs.size()) continue;
        // The words of each input that no other candidate input says.
        std::vector<WordSet> own;
        for (const auto* in : inputs) own.push_back(input_word_set(state.capability, *in));
        for (std::size_t a = 0; a < own.size(); ++a)
            for (std::size_t b = 0; b < own.size(); ++b)
                if (a != b)
                    for (const auto& w : input_word_set(state.capability, *inputs[b])) own[a].erase(w);
        std::vector<std::optional<std::size_t>> to(m);
        std::vector<bool> taken(inputs.size(), false);
        std::vector<std::size_t> silent;
        for (std::size_t c = 0; c < m && sound; ++c) {
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                bool named = false;
                for (const auto& g : groups)
                    for (const auto& w : g.words[c]) named = named || own[i].contains(w);
                if (!named) continue;
                if (to[c] && *to[c] != i) sound = false;  // words of two inputs
                to[c] = i;
            }
            if (!to[c]) {
                silent.push_back(c);
            } else if (taken[*to[c]]) {
                sound = false;
            } else {
                taken[*to[c]] = true;
            }
        }
        if (!sound || silent.size() > 2) return;
        // The lists no word names: one that sums to 1 is the one input said to, and one other list
        // is the one required input left.
        const auto sums_to_one = [&](std::size_t c) {
            double sum = 0.0;
            for (const auto& g : groups) sum += fraction_at(tokens, g.numbers[c]);
            return std::fabs(sum - 1.0) <= 1e-9;
        };
        for (const bool summed : {true, false})
            for (const std::size_t c : silent) {
                if (to[c] || (summed && (silent.size() == 1 || !sums_to_one(c)))) continue;
                std::optional<std::size_t> left;
                for (std::size_t i = 0; i < inputs.size(); ++i) {
                    const bool says_sum = reading_names_contain(*inputs[i], "sum to 1");
                    if (taken[i] || !inputs[i]->required || (says_sum && !sums_to_one(c)) || (summed && !says_sum))
                        continue;
                    if (left) return;
                    left = i;
                }
                if (!left) return;
                to[c] = left;
                taken[*left] = true;
            }
        for (std::size_t c = 0; c < m; ++c) {
            JsonValue list = JsonValue::array();
            for (const auto& g : groups) list.push(json_number_from_double(fraction_at(tokens, g.numbers[c])));
            place_read_value(state, *inputs[*to[c]], InputValue::json_value(std::move(list)));
        }
        for (const auto& g : groups) {
            for (const std::size_t k : g.numbers) state.used_tokens[k] = true;
            if (g.mark) state.used_tokens[*g.mark] = true;
        }
        return;
    }
}

}  // namespace quorin

namespace quorin {

// Principle numbered_marks: "store 1 ... store 2", "day 1: ...; day 2: ..." number the things a story
// tells apart, in order from 1; such a number names a thing and is no stated value. Read only for
// a noun that no input taking one number is called by (a shape 1 and a shape 2 may be values), each
// number right after the noun and without a unit or a percent sign, first said in the order 1, 2, ...
std::optional<std::string> numbered_noun(const Capability& capability, const std::vector<Token>& tokens,
                                         std::size_t before) {
    WordSet input_words;  // of the inputs that take one number: "shape 1" may be one's value
    for (const auto& in : capability.inputs)
        if (in.type != "vector" && in.type != "matrix")
            for (const auto& w : input_word_set(capability, in)) input_words.insert(w);
    std::optional<std::string> found;
    for (std::size_t i = 0; i + 1 < before && i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || tokens[i + 1].kind != TokenKind::Number || tokens[i + 1].raw != "1")
            continue;
        const std::string noun = fold_word(tokens[i].text);
        if (is_stop_word(noun) || input_words.contains(noun) || (found && *found == noun)) continue;
        int next = 1;
        bool sound = true;
        for (std::size_t k = i; k + 1 < tokens.size() && sound; ++k) {
            if (tokens[k].kind != TokenKind::Word || fold_word(tokens[k].text) != noun) continue;
            const Token& n = tokens[k + 1];
            const auto m = n.kind == TokenKind::Number ? exact_whole_number(n.raw) : std::nullopt;
            if (!m) continue;
            const bool plain = k + 2 >= tokens.size() ||
                               (tokens[k + 2].raw != "%" && number_is_pure(scan_unit_after(tokens, tokens.size(), k + 1)));
            sound = plain && n.raw == std::to_string(*m) && *m >= 1 && *m <= next;
            if (sound && *m == next && k < before) ++next;
        }
        if (!sound || next < 3) continue;
        if (found) return std::nullopt;  // two nouns numbered alike say nothing for sure
        found = noun;
    }
    return found;
}

bool names_numbered_things(const Capability& capability, const Token& word) {
    if (word.kind != TokenKind::Word || fold_word(word.text) == word.text) return false;
    const std::string noun = fold_word(word.text);
    if (is_stop_word(noun) || is_dataset_word(noun)) return false;  // "values 1, 2, 3" are values
    for (const auto& in : capability.inputs)
        if (input_word_set(capability, in).contains(noun)) return false;
    return true;
}

void read_numbered_marks(PlacementState& state) {
    const auto& tokens = state.tokens;
    const auto noun = numbered_noun(state.capability, tokens, tokens.size());
    if (!noun) return;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
        if (tokens[k].kind == TokenKind::Word && fold_word(tokens[k].text) == *noun &&
            tokens[k + 1].kind == TokenKind::Number)
            state.used_tokens[k + 1] = true;
}

}  // namespace quorin

namespace quorin {

// Principle numbered_marks, for a list: "0.2 from urn 1, 0.5 from urn 2 and 0.8 from urn 3", "machine 1
// turns out 50% of them, machine 2 30% and machine 3 20%" tell one list item by item, each value
// beside its thing's number, all on the same side: the values in the numbers' order, from the first.
std::optional<std::vector<std::size_t>> items_by_numbered_marks(const PlacementState& state, std::size_t first,
                                                                const std::optional<std::string>& noun) {
    const auto& tokens = state.tokens;
    std::vector<std::size_t> marks;  // each thing's first mention: where its mark starts and ends
    std::vector<std::size_t> mark_ends;
    if (noun) {
        for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
            if (tokens[k].kind == TokenKind::Word && fold_word(tokens[k].text) == *noun &&
                tokens[k + 1].raw == std::to_string(marks.size() + 1)) {
                marks.push_back(k);
                mark_ends.push_back(k + 1);
            }
    } else {
        // "A makes 50% of them, B 30% and C 20%", "60% go to the first, 25% to the second and 15% to
        // the third": capitals from A, or ordinals, said in order.
        static constexpr std::string_view kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
        // The things may be named again for a second list ("2% of A's parts and 5% of B's"): the marks
        // said nearest before the list's first value.
        for (const bool lettered : {true, false}) {
            marks.clear();
            for (std::size_t k = first > 6 ? first - 6 : 0; k < tokens.size() && marks.size() < 6; ++k) {
                std::string raw = tokens[k].raw;  // "A's" names A
                if (raw.size() == 3 && raw.ends_with("'s")) raw.resize(1);
                const bool next = lettered ? raw == std::string(1, static_cast<char>('A' + marks.size()))
                                           : tokens[k].text == kOrdinals[marks.size()] && k > 0 &&
                                                 tokens[k - 1].text == "the";
                if (tokens[k].kind == TokenKind::Word && next) marks.push_back(lettered ? k : k - 1);
            }
            if (marks.size() >= 2) break;
        }
        if (marks.size() < 2) return std::nullopt;
        for (const std::size_t m : marks) mark_ends.push_back(tokens[m].text == "the" ? m + 1 : m);
    }
    if (marks.empty()) return std::nullopt;
    const auto filler = [&](std::size_t k) {
        return tokens[k].kind == TokenKind::Word && !is_negation_word(without_apostrophes(tokens[k].text));
    };
    // The value right before a mark ("0.2 from urn 1", "0.1 from a type 1 bag") or right after it
    // ("machine 2 30%", "machine 1 turns out 50%"), past a few words.
    const auto before = [&](std::size_t mark) -> std::optional<std::size_t> {
        std::size_t k = mark;
        for (int words = 0; k > 0 && words <= 5; ++words) {
            --k;
            if (tokens[k].raw == "%" && k > 0) --k;
            if (tokens[k].kind == TokenKind::Number) return state.used_tokens[k] ? std::nullopt : std::optional(k);
            if (!filler(k)) return std::nullopt;
        }
        return std::nullopt;
    };
    const auto after = [&](std::size_t end) -> std::optional<std::size_t> {
        for (std::size_t k = end + 1; k < tokens.size() && k <= end + 4; ++k) {
            if (tokens[k].kind == TokenKind::Number) return state.used_tokens[k] ? std::nullopt : std::optional(k);
            if (!filler(k)) return std::nullopt;
        }
        return std::nullopt;
    };
    for (const bool value_first : {true, false}) {
        std::vector<std::size_t> values;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const auto v = value_first ? before(marks[i]) : after(mark_ends[i]);
            if (!v || (!values.empty() && *v <= values.back())) break;
            values.push_back(*v);
        }
        if (values.size() != marks.size() || values.empty() || values[0] != first) continue;
        const auto percent = [&](std::size_t v) { return v + 1 < tokens.size() && tokens[v + 1].raw == "%"; };
        for (const std::size_t v : values)
            if (percent(v) != percent(values[0])) return std::nullopt;
        return values;
    }
    return std::nullopt;
}

}  // namespace quorin
