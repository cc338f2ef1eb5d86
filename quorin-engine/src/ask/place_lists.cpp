// Lists stated in a question: bracketed or parenthesised groups and runs of numbers, given to
// the capability's list inputs by the words before them, or else in order.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/textspan.hpp"
#include "ask/lists.hpp"
#include "ask/margin.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/tokens.hpp"
#include "ask/units.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

// "E[Y]": a bracket of no digits right after a one- or two-letter word writes an expectation, not a
// list.
bool names_expectation(const std::vector<Token>& tokens, std::size_t p) {
    const Token& t = tokens[p];
    return p > 0 && t.raw.starts_with('[') && names_by_notation(tokens, p - 1) &&
           std::none_of(t.raw.begin(), t.raw.end(), [](char c) { return is_ascii_digit(static_cast<unsigned char>(c)); });
}

// A bound that a question of at most 400 tokens never reaches.
constexpr std::size_t kMaxRunNumbers = 2000;

struct StatedList {
    std::size_t position;  // the group token, or the first number of the run
    JsonValue value;
    std::size_t end = position;  // the group token, or the last number of the run
};

bool is_list_type(std::string_view type) { return type == "vector" || type == "matrix" || type == "edges"; }

bool has_list_input(const Capability& capability) {
    for (const auto& input : capability.inputs)
        if (is_list_type(input.type)) return true;
    return false;
}

bool fits(const JsonValue& list, const InputDecl& input) {
    const std::size_t depth = list_depth(list);
    if (input.type == "vector") return depth == 1;
    return (input.type == "matrix" || input.type == "edges") && depth == 2;
}

// "(1, 2)": a point written as a pair; "(15, 9, 6)" and "(p1, p2, p3)" are none.
bool opens_pair(const Token& t) {
    if (t.kind != TokenKind::Group || !t.raw.starts_with('(')) return false;
    const auto list = parse_list_text(t.raw);
    return !list || !list->is_array() || list->size() == 2;
}

// Two numbers joined by "and" ("probabilities 0.4 and 0.6") are a list only when the words just
// before them name a list input of the capability: "between 0 and 3" stays two numbers. A pair told
// with a pair of its items' attributes ("values 12.4 and 8.7 with standard uncertainties 0.3 and
// 0.2") is a list when that one is.
bool pair_named_as_list(const PlacementState& state, std::size_t first) {
    const auto& tokens = state.tokens;
    const std::size_t sign = first + 1 < tokens.size() && tokens[first + 1].raw == "%" ? 1 : 0;  // "60% and 40%"
    if (first + 2 + 2 * sign >= tokens.size() || tokens[first + 1 + sign].text != "and") return false;
    if (std::size_t k = first + 3 + 2 * sign; !sign && k < tokens.size() && tokens[k].text == "with") {
        while (++k < tokens.size() && k < first + 8 && tokens[k].kind == TokenKind::Word) {}
        if (k + 2 < tokens.size() && tokens[k].kind == TokenKind::Number && !state.used_tokens[k] &&
            pair_named_as_list(state, k))
            return true;
    }
    // The words before the pair (weights 1 and 0.8) and the one right after it (weight 1.5).
    std::vector<ContextWord> before;
    for (auto& w : value_context_words(tokens, first, 2 + 2 * sign))
        if (w.weight != 0.5f) before.push_back(std::move(w));
    if (before.empty()) return false;
    const WordSet filled = [&] {
        WordSet f;
        for (const auto& [symbol, value] : state.placed_values) f.insert(symbol);
        return f;
    }();
    std::size_t cursor = 0;
    while (const InputDecl* input = next_list_input(state.capability.inputs, cursor, filled))
        if (input->type == "vector" &&
            context_score(before, input_word_set(state.capability, *input), state.index.word_weights) > 0.0f)
            return true;
    return false;
}

}  // namespace

// The positions of a run of numbers joined by commas and at most one closing "and", starting
// at `first`: "3, 5, 7 and 2". A number that a comma follows after the "and" starts something
// else ("1, 2, 3 and 4, 5"), so the run stops before it.
std::vector<std::size_t> number_run(const std::vector<Token>& tokens, const std::vector<bool>& used,
                                    std::size_t first) {
    const std::size_t n = tokens.size();
    std::vector<std::size_t> run{first};
    // "50%, 30% and 20%": every number of the run has its percent sign, or none has.
    const bool percent = first + 1 < n && tokens[first + 1].raw == "%";
    // "$310, $450 and $280": a currency's sign before every number, when the first has it.
    const std::string sign_before = first > 0 && in_list(tokens[first - 1].raw, {"$", "\u20ac", "\u00a3"})
                                        ? tokens[first - 1].raw
                                        : std::string();
    // "12.3 cm, 4.5 cm and 7.8 cm": every number but the last has the same one-word unit, or none has.
    std::size_t unit_span = 0;
    if (!percent)
        if (const auto unit = scan_unit_after(tokens, n, first); unit && unit->span == 1) unit_span = 1;
    // Items each told by a label of their own ("10 red, 4 green and 6 blue") are read by
    // items_told_one_by_one.
    // "counts 4 6 2 5 3": numbers set apart by spaces alone, at least three in a row.
    if (!percent && !unit_span && first + 2 < n && tokens[first + 1].kind == TokenKind::Number &&
        tokens[first + 2].kind == TokenKind::Number && tokens[first + 1].spaced && tokens[first + 2].spaced) {
        for (std::size_t q = first + 1; q < n && tokens[q].kind == TokenKind::Number && tokens[q].spaced && !used[q];
             ++q) {
            if (run.size() == kMaxRunNumbers) break;
            run.push_back(q);
        }
        return run;
    }
    for (;;) {
        std::size_t q = run.back() + 1;
        if (percent) ++q;
        if (unit_span) {
            if (q >= n || tokens[q].raw != tokens[first + 1].raw) break;
            ++q;
        }
        bool passed = false;
        if (q < n && tokens[q].raw == ",") {
            ++q;
            passed = true;
        }
        bool and_passed = false;
        if (q < n && tokens[q].text == "and") {
            ++q;
            passed = and_passed = true;
            // "1, 2 and 3, 4" says no one list; "1, 0.5 and 2, what ..." ends its list there.
            if (q + 2 < n && tokens[q + 1].raw == "," && tokens[q + 2].kind == TokenKind::Number) break;
        }
        if (!passed) break;
        if (!sign_before.empty() && q < n && tokens[q].raw == sign_before) ++q;
        if (q >= n || tokens[q].kind != TokenKind::Number || used[q]) break;
        if (percent != (q + 1 < n && tokens[q + 1].raw == "%")) break;
        // The last may carry the unit or not: "12.3 cm, 4.5 cm and 7.8" reads the same.
        if (unit_span && q + 1 < n && tokens[q + 1].kind == TokenKind::Word &&
            tokens[q + 1].raw != tokens[first + 1].raw && scan_unit_after(tokens, n, q))
            break;
        if (run.size() == kMaxRunNumbers) break;
        run.push_back(q);
        if (and_passed) break;
    }
    return run;
}

namespace {

std::vector<StatedList> find_lists(PlacementState& state) {
    const auto& tokens = state.tokens;
    const bool list_input = has_list_input(state.capability);
    std::size_t pair_groups = 0;
    for (const auto& t : tokens)
        if (opens_pair(t)) ++pair_groups;

    std::vector<StatedList> lists;
    bool pairs_doubted = false;  // one doubt however many pairs the question writes
    std::optional<std::optional<std::string>> numbered;  // the noun of numbered things, once read
    std::size_t p = 0;
    while (p < tokens.size()) {
        const Token& t = tokens[p];
        if (state.used_tokens[p]) {
            ++p;
            continue;
        }
        if (t.kind == TokenKind::Group) {
            if (opens_pair(t) && pair_groups >= 2 && !pairs_doubted) {
                state.reading.doubts.emplace_back("points written as pairs are read only by a documented form");
                pairs_doubted = true;
            }
            // "Gamma(2, 1)", "Dirichlet(1, 1, 1)": a distribution named by its parameters, which the
            // notation reads for a capability that takes them; to any other they are no list of
            // values, and they stay unread.
            if (p > 0 && !t.spaced && t.raw.starts_with('(') && tokens[p - 1].kind == TokenKind::Word &&
                in_list(tokens[p - 1].text,
                        {"beta", "gamma", "dirichlet", "normal", "lognormal", "poisson", "binomial"})) {
                state.used_tokens[p] = true;
                ++state.reading.unread;
                ++p;
                continue;
            }
            if (auto list = parse_list_text(t.raw))
                lists.push_back({p, std::move(*list)});
            else if (!names_expectation(tokens, p))
                state.reading.doubts.emplace_back("a list that is not a list of numbers");
            state.used_tokens[p] = true;
            ++p;
            continue;
        }
        if (t.kind == TokenKind::Number && list_input) {
            auto run = number_run(tokens, state.used_tokens, p);
            // "inputs 1, 2 and 3 raised in turn", "Lines 1, 2 and 3 make ..." count things off (numbered
            // things, a plural that names no input); it is no list of values.
            bool counting =
                p > 0 && (in_list(tokens[p - 1].text, {"inputs", "variables", "factors", "input", "variable", "factor"}) ||
                          names_numbered_things(state.capability, tokens[p - 1]));
            for (std::size_t k = 0; counting && k < run.size(); ++k)
                counting = tokens[run[k]].value == static_cast<double>(k + 1);
            if (counting && run.size() >= 2) {
                for (auto k : run) state.used_tokens[k] = true;
                p = run.back() + 1;
                continue;
            }
            if (run.size() < 3)
                if (auto items = items_told_one_by_one(state, p)) {
                    run = std::move(items->first);
                    for (const std::size_t label : items->second) state.used_tokens[label] = true;
                }
            bool marked = false;  // told thing by thing, so a list however short
            if (run.size() < 2 && !numbered)
                numbered = numbered_noun(state.capability, tokens, tokens.size());
            if (run.size() < 2)
                if (auto items = items_by_numbered_marks(state, p, *numbered)) {
                    run = std::move(*items);
                    marked = true;
                }
            if (run.size() >= 3 || (run.size() == 2 && (marked || pair_named_as_list(state, p)))) {
                JsonValue value = JsonValue::array();
                const bool percent = p + 1 < tokens.size() && tokens[p + 1].raw == "%";
                for (auto k : run) {
                    value.push(json_number_from_double(percent ? tokens[k].value / 100.0 : tokens[k].value));
                    state.used_tokens[k] = true;
                }
                lists.push_back({p, std::move(value), percent ? run.back() + 1 : run.back()});
                p = run.back() + 1;
                continue;
            }
        }
        ++p;
    }
    return lists;
}

// Places every list when the words before the lists pair each one clearly with an input; the
// lists stay for the placement in order otherwise.
bool place_by_words(PlacementState& state, const std::vector<StatedList>& lists,
                    const std::vector<const InputDecl*>& inputs) {
    std::vector<WordSet> input_words;
    input_words.reserve(inputs.size());
    for (const auto* input : inputs) input_words.push_back(input_word_set(state.capability, *input));
    std::vector<std::vector<float>> rows;
    bool any_score = false;
    // "regions that hold 50%, 30% and 20% of all farms": a list that no word names but that sums to 1
    // is the one input said to sum to 1.
    std::vector<std::size_t> sums_to_one;
    for (std::size_t c = 0; c < inputs.size(); ++c)
        if (reading_names_contain(*inputs[c], "sum to 1")) sums_to_one.push_back(c);
    const auto name_by_sum = [&] {
        if (sums_to_one.size() != 1) return;
        std::vector<std::size_t> summing;
        for (std::size_t r = 0; r < lists.size(); ++r) {
            if (std::any_of(rows[r].begin(), rows[r].end(), [](float x) { return x > 0.0f; }) ||
                !fits(lists[r].value, *inputs[sums_to_one[0]]) || !lists[r].value.is_array())
                continue;
            double sum = 0.0;
            bool numbers = true;
            for (const auto& item : lists[r].value.items()) {
                const auto x = item.as_f64();
                numbers = numbers && x.has_value();
                if (x) sum += *x;
            }
            if (numbers && std::abs(sum - 1.0) < 1e-9) summing.push_back(r);
        }
        if (summing.size() == 1) rows[summing[0]][sums_to_one[0]] = 1.0f;  // two such say nothing
    };
    const auto score_lists = [&] {
        rows.clear();
        any_score = false;
        for (const auto& list : lists) {
            // The words before the list and those right after it ("4 and 10 degrees of freedom").
            const auto context = value_context_words(state.tokens, list.position, list.end - list.position);
            auto& row = rows.emplace_back();
            for (std::size_t c = 0; c < inputs.size(); ++c) {
                const float s = fits(list.value, *inputs[c])
                                    ? context_score(context, input_words[c], state.index.word_weights)
                                    : 0.0f;
                any_score = any_score || s > 0.0f;
                row.push_back(s);
            }
        }
        name_by_sum();
    };
    // "stratum sample means ..., sample sizes ...": a word that several list inputs say does not
    // tell them apart. Read by the other words alone, each list must still be named by its own
    // words, or they decide nothing.
    WordSet common;
    for (std::size_t a = 0; a < input_words.size(); ++a)
        for (const auto& w : input_words[a])
            for (std::size_t b = a + 1; b < input_words.size(); ++b)
                if (input_words[b].contains(w)) common.insert(w);
    if (!common.empty()) {
        const auto all_words = input_words;
        for (auto& s : input_words)
            for (const auto& w : common) s.erase(w);
        score_lists();
        // One list named by shared words alone is the one left over: the rule for a silent list
        // below places it when the others are placed.
        const auto unnamed = std::count_if(rows.begin(), rows.end(), [](const std::vector<float>& row) {
            return std::none_of(row.begin(), row.end(), [](float x) { return x > 0.0f; });
        });
        const bool each_named = unnamed == 0 || (unnamed == 1 && lists.size() >= 3);
        if (!each_named) input_words = all_words;
        if (!each_named) score_lists();
    } else {
        score_lists();
    }
    auto m = assign_by_margin(rows, 1.25f);
    // "log marginal likelihoods ... of -112.4, ...; prior model probabilities of 0.5, ...": the one list
    // left goes to the one input left when each input that rivalled it took a list its words name
    // clearly better.
    if (m.free_rows.size() == 1 && m.free_columns.size() == 1) {
        const std::size_t r = m.free_rows[0], c = m.free_columns[0];
        bool settled = rows[r][c] > 0.0f && fits(lists[r].value, *inputs[c]);
        for (std::size_t o = 0; settled && o < inputs.size(); ++o) {
            if (o == c || !(rows[r][o] * 1.25f > rows[r][c])) continue;
            const auto taken =
                std::find_if(m.pairs.begin(), m.pairs.end(), [&](const auto& p) { return p.second == o; });
            settled = taken != m.pairs.end() && rows[taken->first][o] >= rows[r][o] * 1.25f;
        }
        if (settled) {
            m.pairs.emplace_back(r, c);
            m.free_rows.clear();
            m.free_columns.clear();
        }
    }
    // "three lengths: 12.3 cm, ... with standard uncertainties 0.2, ...": when the words place every
    // list but one, and that one scores nothing anywhere, the one required input left takes it if it
    // fits.
    // Words that name an input another list took, and names better, name nothing of this one ("values
    // 12.4 and 8.7 with standard uncertainties 0.3 and 0.2").
    if (m.free_rows.size() == 1) {
        const std::size_t r = m.free_rows[0];
        bool silent = true;
        for (std::size_t c = 0; c < inputs.size() && silent; ++c) {
            if (!(rows[r][c] > 0.0f)) continue;
            const auto taken = std::find_if(m.pairs.begin(), m.pairs.end(), [&](const auto& p) { return p.second == c; });
            silent = taken != m.pairs.end() && rows[taken->first][c] >= rows[r][c] * 1.25f;
        }
        std::vector<std::size_t> left;
        for (const std::size_t c : m.free_columns)
            if (inputs[c]->required && fits(lists[r].value, *inputs[c])) left.push_back(c);
        if (silent && left.size() == 1) {
            m.pairs.emplace_back(r, left[0]);
            m.free_rows.clear();
        }
    }
    if (m.free_rows.empty()) {
        for (auto [row, column] : m.pairs)
            state.placed_values.insert_or_assign(inputs[column]->symbol, InputValue::json_value(lists[row].value));
        return true;
    }
    if (any_score) state.reading.doubts.emplace_back("which list is which is not clear from the words before them");
    return false;
}

// A matrix and a vector for a capability that takes one of each: their shapes say which is which.
bool place_by_shape(PlacementState& state, const std::vector<StatedList>& lists,
                    const std::vector<const InputDecl*>& inputs) {
    std::vector<const InputDecl*> into;
    for (const auto& list : lists) {
        const InputDecl* only = nullptr;
        for (const auto* input : inputs) {
            if (!fits(list.value, *input)) continue;
            if (only) return false;
            only = input;
        }
        if (!only || std::find(into.begin(), into.end(), only) != into.end()) return false;
        into.push_back(only);
    }
    for (std::size_t k = 0; k < lists.size(); ++k)
        state.placed_values.insert_or_assign(into[k]->symbol, InputValue::json_value(lists[k].value));
    return true;
}

// One list among several list inputs goes where its words clearly name it: "with probabilities 0.5
// and 0.5" is no list of outcomes. Otherwise it stays for the placement in order.
bool place_one_by_words(PlacementState& state, const StatedList& list, const std::vector<const InputDecl*>& inputs) {
    const auto context = value_context_words(state.tokens, list.position, list.end - list.position);
    std::size_t best = inputs.size();
    float first = 0.0f, second = 0.0f;
    for (std::size_t c = 0; c < inputs.size(); ++c) {
        if (!fits(list.value, *inputs[c])) continue;
        const float s = context_score(context, input_word_set(state.capability, *inputs[c]), state.index.word_weights);
        if (s > first) {
            second = first;
            first = s;
            best = c;
        } else if (s > second) {
            second = s;
        }
    }
    if (best == inputs.size() || !(first > 0.0f) || first < second * 1.25f) return false;
    state.placed_values.insert_or_assign(inputs[best]->symbol, InputValue::json_value(list.value));
    return true;
}

void place_in_order(PlacementState& state, const std::vector<StatedList>& lists,
                    const std::vector<const InputDecl*>& inputs) {
    std::size_t k = 0;
    for (const auto& list : lists) {
        for (;;) {
            if (k == inputs.size()) {
                ++state.reading.unread;
                break;
            }
            const InputDecl& input = *inputs[k];
            if (fits(list.value, input)) {
                state.placed_values.insert_or_assign(input.symbol, InputValue::json_value(list.value));
                ++k;
                break;
            }
            if (input.required) {
                ++state.reading.unread;
                break;
            }
            ++k;  // an optional input that does not take this shape is passed over
        }
    }
}

// "Payoffs, one row per action: [20, 60], [35, 30], [50, 10]": bracketed rows of one length written
// one after another are the rows of one matrix, for a capability that takes one. (Rows told group
// by group in words are read by rows_told_group_by_group.)
std::vector<StatedList> join_rows(PlacementState& state, std::vector<StatedList> lists) {
    const bool takes_matrix = std::any_of(state.capability.inputs.begin(), state.capability.inputs.end(),
                                          [](const InputDecl& in) { return in.type == "matrix"; });
    if (!takes_matrix) return lists;
    const auto& tokens = state.tokens;
    const auto bracketed = [&](const StatedList& l) {
        return tokens[l.position].kind == TokenKind::Group && tokens[l.position].raw.starts_with('[') &&
               list_depth(l.value) == 1;
    };
    const auto separator = [&](std::size_t k) {
        return tokens[k].raw == "," || tokens[k].raw == ";" || tokens[k].text == "and";
    };
    std::vector<StatedList> out;
    for (std::size_t i = 0; i < lists.size();) {
        std::size_t j = i + 1;
        while (j < lists.size() && lists[j].value.size() == lists[i].value.size()) {
            bool joined = false;
            if (bracketed(lists[i]) && bracketed(lists[j])) {
                // only commas and "and" between them, and a row's one-word name before it ("small [20,
                // 20], medium [10, 35]")
                joined = true;
                for (std::size_t k = lists[j - 1].end + 1; k < lists[j].position; ++k)
                    joined =
                        joined && (separator(k) || (k + 1 == lists[j].position && tokens[k].kind == TokenKind::Word &&
                                                    !is_phrase_break_word(tokens[k].text)));
            }
            if (!joined) break;
            ++j;
        }
        if (j - i >= 2) {
            JsonValue rows = JsonValue::array();
            for (std::size_t k = i; k < j; ++k) rows.push(lists[k].value);
            out.push_back({lists[i].position, std::move(rows), lists[j - 1].end});
        } else {
            out.push_back(std::move(lists[i]));
        }
        i = j;
    }
    return out;
}

}  // namespace

static void place_stated_lists(PlacementState& state);

// Principle one_value_for_each: "density 0.25 at each", "0.5 for every draw", "each with weight 2" tell
// one value that every item of a list shares. The items are those of the lists read already, all of
// one length; the value goes to the one list input left that the words before it name.
static void read_one_value_for_each(PlacementState& state) {
    const auto& tokens = state.tokens;
    std::optional<std::size_t> length;
    std::vector<const InputDecl*> left;
    for (const auto& input : state.capability.inputs) {
        if (input.type != "vector") continue;
        const auto placed = state.placed_values.find(input.symbol);
        if (placed == state.placed_values.end()) {
            left.push_back(&input);
            continue;
        }
        if (!placed->second.is_json() || !placed->second.json().is_array()) return;
        const std::size_t size = placed->second.json().size();
        if (length && *length != size) return;
        length = size;
    }
    if (!length || *length < 2 || left.empty()) return;
    const auto is = [&](std::size_t k, std::initializer_list<std::string_view> words) {
        return k < tokens.size() && tokens[k].kind == TokenKind::Word && in_list(tokens[k].text, words);
    };
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Number || state.used_tokens[k]) continue;
        const bool after = is(k + 1, {"each", "apiece"}) ||
                           (is(k + 1, {"at", "for", "in", "on", "to"}) && is(k + 2, {"each", "every", "all"}));
        const bool before = (k >= 2 && is(k - 2, {"each"}) && is(k - 1, {"with", "at", "of"})) ||
                            (k >= 1 && is(k - 1, {"each"}));
        if (!after && !before) continue;
        const auto context = value_context_words(tokens, k, 1);
        const InputDecl* into = nullptr;
        for (const auto* input : left) {
            if (!(context_score(context, input_word_set(state.capability, *input), state.index.word_weights) > 0.0f))
                continue;
            if (into) return;  // words of two lists
            into = input;
        }
        if (!into) return;
        const double v = fraction_at(tokens, k);
        JsonValue list = JsonValue::array();
        for (std::size_t i = 0; i < *length; ++i) list.push(json_number_from_double(v));
        state.placed_values.insert_or_assign(into->symbol, InputValue::json_value(std::move(list)));
        state.used_tokens[k] = true;
        return;
    }
}

void place_lists(PlacementState& state) {
    place_stated_lists(state);
    read_one_value_for_each(state);
}

static void place_stated_lists(PlacementState& state) {
    const auto lists = join_rows(state, find_lists(state));
    if (lists.empty()) return;

    WordSet placed;
    for (const auto& [symbol, value] : state.placed_values) placed.insert(symbol);
    std::vector<const InputDecl*> inputs;
    std::size_t pos = 0;
    while (const InputDecl* input = next_list_input(state.capability.inputs, pos, placed)) inputs.push_back(input);

    if (lists.size() >= 2 && inputs.size() >= 2 && place_by_shape(state, lists, inputs)) return;
    if (lists.size() >= 2 && inputs.size() >= 2 && place_by_words(state, lists, inputs)) return;
    if (lists.size() == 1 && inputs.size() >= 2 && place_one_by_words(state, lists[0], inputs)) return;
    place_in_order(state, lists, inputs);
}

}  // namespace quorin
