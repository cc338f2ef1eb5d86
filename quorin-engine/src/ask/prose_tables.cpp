// Principles of reading for decisions told in prose: a payoff table written row by row after each
// action's name, the one chance of a two-state story, the two errors of a treatment decision.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ask/lists.hpp"
#include "ask/ask.hpp"
#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/roles.hpp"
#include "ask/tokens.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

struct TableRow {
    std::string label;
    std::vector<std::size_t> numbers;  // token positions of its values
    std::vector<double> values;
    std::size_t first = 0, last = 0;  // its label's position, its last value's position
};

bool is_minus(const Token& t) { return t.raw == "-" || t.raw == "\u2212"; }

// A value of a row from tokens[k] on: "$40", "-5", "- $5"; k moves past it.
std::optional<double> row_value(const PlacementState& state, std::size_t& k, std::vector<std::size_t>& numbers) {
    const auto& tokens = state.tokens;
    std::size_t j = k;
    bool minus = false;
    if (j < tokens.size() && tokens[j].raw == "$") ++j;
    if (j < tokens.size() && is_minus(tokens[j])) {
        minus = true;
        ++j;
        if (j < tokens.size() && tokens[j].raw == "$") ++j;
    }
    if (j >= tokens.size() || tokens[j].kind != TokenKind::Number || state.used_tokens[j]) return std::nullopt;
    if (j + 1 < tokens.size() && (tokens[j + 1].raw == "%" || tokens[j + 1].kind == TokenKind::Word) &&
        !in_list(tokens[j + 1].text, {"or", "and", "vs", "versus", "under", "if", "when", "while"}))
        return std::nullopt;  // a share, or a number with a unit or noun: no cell of a table
    numbers.push_back(j);
    k = j + 1;
    return minus ? -tokens[j].value : tokens[j].value;
}

// The row whose label is the word at tokens[at]: "corn 20, 60, 40", "A: 40, 10, -5", "large 200 /
// -180", "keep running 0 or 50". The values go on while a ",", "/", "or" or "and" is followed by
// another value.
std::optional<TableRow> table_row(const PlacementState& state, std::size_t at) {
    const auto& tokens = state.tokens;
    if (tokens[at].kind != TokenKind::Word) return std::nullopt;
    TableRow row;
    row.label = tokens[at].text;
    row.first = at;
    std::size_t k = at + 1;
    if (k < tokens.size() && (tokens[k].raw == ":" || in_list(tokens[k].text, {"pays", "earns", "returns", "yields"})))
        ++k;
    for (;;) {
        const auto v = row_value(state, k, row.numbers);
        if (!v) return std::nullopt;
        row.values.push_back(*v);
        row.last = row.numbers.back();
        if (k + 1 >= tokens.size()) break;
        const Token& sep = tokens[k];
        if (sep.raw != "," && sep.raw != "/" && !in_list(sep.text, {"or", "and", "vs", "versus"})) break;
        std::size_t next = k + 1;
        std::vector<std::size_t> probe;
        if (!row_value(state, next, probe)) break;
        ++k;
    }
    if (row.values.size() < 2) return std::nullopt;
    return row;
}

// Where the next row's label stands after a row that ends at `last`: past a ";" or "," and an
// optional "and".
std::optional<std::size_t> next_label(const std::vector<Token>& tokens, std::size_t last) {
    std::size_t k = last + 1;
    if (k >= tokens.size() || (tokens[k].raw != ";" && tokens[k].raw != "," && tokens[k].text != "and"))
        return std::nullopt;
    if (tokens[k].text != "and") ++k;
    if (k < tokens.size() && tokens[k].text == "and") ++k;
    if (k >= tokens.size()) return std::nullopt;
    return k;
}

// The states a header names with slashes: "if demand is low / high", "favourable / unfavourable",
// "in a wet year / dry year" (the noun both share is no state's name), "under dry / normal / wet".
std::vector<std::string> slashed_states(const std::vector<Token>& tokens, std::size_t before) {
    for (std::size_t s = 1; s + 1 < before; ++s) {
        if (tokens[s].raw != "/" || tokens[s - 1].kind != TokenKind::Word || tokens[s + 1].kind != TokenKind::Word)
            continue;
        std::vector<std::string> states = {tokens[s - 1].text};
        const bool shared_noun = s >= 2 && s + 2 < tokens.size() && tokens[s + 2].text == tokens[s - 1].text &&
                                 tokens[s - 2].kind == TokenKind::Word;
        if (shared_noun) states = {tokens[s - 2].text};
        std::size_t k = s;
        while (k + 1 < before && tokens[k].raw == "/" && tokens[k + 1].kind == TokenKind::Word) {
            states.push_back(tokens[k + 1].text);
            k += shared_noun ? 3 : 2;
        }
        return states;
    }
    // "Losses (benign, malignant): ...": the states in brackets just before the table.
    if (before >= 6 && tokens[before - 1].raw == ":" && tokens[before - 2].raw == ")" &&
        tokens[before - 3].kind == TokenKind::Word && tokens[before - 4].raw == "," &&
        tokens[before - 5].kind == TokenKind::Word && tokens[before - 6].raw == "(")
        return {tokens[before - 5].text, tokens[before - 3].text};
    // "if the bearing is good or worn: ...", "strong vs weak: ...": two states named just before the table.
    for (std::size_t colon = before; colon + 3 > before && colon >= 4; --colon)  // the first row's name may be two words
        if (tokens[colon - 1].raw == ":" && in_list(tokens[colon - 3].text, {"or", "vs", "versus"}) &&
            tokens[colon - 2].kind == TokenKind::Word && tokens[colon - 4].kind == TokenKind::Word)
            return {tokens[colon - 4].text, tokens[colon - 2].text};
    return {};
}

// "70% good, 30% worn": each state's chance written just before its name, outside the table.
std::optional<std::vector<std::size_t>> chances_before_state_names(const PlacementState& state,
                                                                   const std::vector<std::string>& states,
                                                                   std::size_t /*after*/) {
    const auto& tokens = state.tokens;
    std::vector<std::size_t> found;
    for (const auto& name : states) {
        std::optional<std::size_t> at;
        for (std::size_t k = 1; k < tokens.size(); ++k) {
            if (tokens[k].text != name) continue;
            std::size_t n = k - 1;
            if (tokens[n].raw == "%" && n > 0) --n;
            if (tokens[n].kind != TokenKind::Number || state.used_tokens[n]) continue;
            if (at) return std::nullopt;  // two chances for one state
            at = n;
        }
        if (!at) return std::nullopt;
        found.push_back(*at);
    }
    return found;
}

bool says_chance(const Token& t) {
    return in_list(t.text, {"probability", "chance", "chances", "likely", "likelihood", "time", "odds"});
}

// The stretch of a sentence that tells one error's cost: back from the cost's number to the last
// ",", ";" or sentence end.
std::size_t stretch_start(const std::vector<Token>& tokens, std::size_t number) {
    std::size_t from = number;
    while (from > 0 && !(tokens[from - 1].kind == TokenKind::Symbol &&
                         in_list(tokens[from - 1].raw, {",", ";", ".", "?", "!", ":"})))
        --from;
    return from;
}

bool is_act_word(std::string_view w) {
    return in_list(w, {"treat", "treating", "treated", "treatment", "start", "starting", "give", "giving", "operate",
                       "operating", "act", "acting", "intervene", "intervening", "prescribe", "prescribing"});
}

// What a stretch says of the two errors: acting on someone without the condition ("treating a
// patient who doesn't have the disease", "treating someone who turns out healthy"), or not acting
// on someone with it ("failing to treat one who has it", "not treating a patient who does have it",
// "leaving a real infection untreated", "missing the disease"). The negations it reads that way
// go to `negations`.
enum class ErrorKind { None, ActingInVain, FailingToAct };

ErrorKind error_told(const std::vector<Token>& tokens, std::size_t from, std::size_t to,
                     std::vector<std::size_t>& negations) {
    bool act = false, absent = false, fail = false;
    std::vector<std::size_t> read;
    for (std::size_t k = from; k < to; ++k) {
        const std::string& w = tokens[k].text;
        const bool negation = is_negation_word(without_apostrophes(w));
        const bool act_next = k + 1 < to && (is_act_word(tokens[k + 1].text) ||
                                             (k + 2 < to && tokens[k + 1].text == "to" && is_act_word(tokens[k + 2].text)));
        if (in_list(w, {"failing", "fail", "fails", "failure", "withholding", "withhold"}) && act_next) fail = true;
        else if (negation && act_next && !act) {
            fail = true;
            read.push_back(k);
        } else if (in_list(w, {"untreated", "missing", "miss", "missed", "misses"})) fail = true;
        else if (is_act_word(w)) act = true;
        else if (act && (negation || in_list(w, {"healthy", "disease-free", "well"}))) {
            absent = true;
            if (negation) read.push_back(k);
        }
    }
    if (fail == (act && absent)) return ErrorKind::None;  // neither error, or both in one stretch
    negations.insert(negations.end(), read.begin(), read.end());
    return fail ? ErrorKind::FailingToAct : ErrorKind::ActingInVain;
}

}  // namespace

// Principle one_chance_of_two_states: with two states, one stated chance says both ("Low demand
// has probability 0.4", "Wet years happen 40% of the time", "P(good market) = 0.4"): the sentence,
// outside the table told from `skip_from` to `skip_to`, holds one number and a word of chance, and
// names one state alone by its own words. Two such sentences say nothing for sure.
void place_one_chance_of_two_states(PlacementState& state, const InputDecl& probabilities,
                                    const std::array<std::vector<std::string>, 2>& own, std::size_t skip_from,
                                    std::size_t skip_to) {
    const auto& tokens = state.tokens;
    std::optional<std::size_t> found;
    int named_state = 0;
    for (std::size_t from = 0; from < tokens.size();) {
        std::size_t to = from;
        while (to < tokens.size() && !(tokens[to].kind == TokenKind::Symbol && in_list(tokens[to].raw, {".", "?", "!", ";"})))
            ++to;
        if (from > skip_to || to < skip_from) {
            std::vector<std::size_t> numbers;
            bool named[2] = {false, false}, chance = false;
            for (std::size_t k = from; k < to; ++k) {
                if (tokens[k].kind == TokenKind::Number && !state.used_tokens[k]) numbers.push_back(k);
                for (int s = 0; s < 2; ++s)
                    named[s] = named[s] || std::find(own[s].begin(), own[s].end(), tokens[k].text) != own[s].end();
                chance = chance || says_chance(tokens[k]) || tokens[k].raw == "%" ||
                         (tokens[k].raw == "P" && k + 1 < to && tokens[k + 1].raw == "(");
            }
            if (numbers.size() == 1 && chance && named[0] != named[1]) {
                if (found) return;
                found = numbers[0];
                named_state = named[0] ? 0 : 1;
            }
        }
        from = to + 1;
    }
    if (!found) return;
    const bool percent = *found + 1 < tokens.size() && tokens[*found + 1].raw == "%";
    const double p = percent ? tokens[*found].value / 100.0 : tokens[*found].value;
    if (!(p > 0.0 && p < 1.0)) return;
    JsonValue chances = JsonValue::array();
    chances.push(json_number_from_double(named_state == 0 ? p : 1.0 - p));
    chances.push(json_number_from_double(named_state == 0 ? 1.0 - p : p));
    place_read_value(state, probabilities, InputValue::json_value(std::move(chances)));
    state.used_tokens[*found] = true;
}

// Principle two_errors_of_acting: a decision to act is told by what each error costs, in words:
// acting on someone who turns out not to have the condition, and failing to act on someone who
// has it. Each cost ("costs 9", "a loss of 45", "costs about 2 units") goes to its error; the
// negations that say which error it is are read, not doubted. Both errors must be told once each.
void read_two_errors_of_acting(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* in_vain = number_input_with_role(state.capability, role::kLossActingInVain);
    const InputDecl* failing = number_input_with_role(state.capability, role::kLossFailingToAct);
    if (!in_vain || !failing) return;
    std::optional<std::size_t> found[2];
    std::vector<std::size_t> negations;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || state.used_tokens[i]) continue;
        // "costs 9", "costs about 2", "has a loss of 45", "a harm of 3".
        std::size_t c = i - 1;
        if (in_list(tokens[c].text, {"about", "around", "roughly", "approximately"}) && c > 0) --c;
        if (tokens[c].text == "of" && c > 0) --c;
        if (!in_list(tokens[c].text, {"cost", "costs", "loss", "harm", "penalty"})) continue;
        if (i + 1 < tokens.size() && tokens[i + 1].raw == "%") continue;
        const std::size_t from = stretch_start(tokens, c);
        const ErrorKind kind = error_told(tokens, from, c, negations);
        if (kind == ErrorKind::None) return;  // a cost of something else: no reading for sure
        auto& slot = found[kind == ErrorKind::ActingInVain ? 0 : 1];
        if (slot) return;  // one error told twice
        slot = i;
    }
    if (!found[0] || !found[1]) return;
    place_read_value(state, *in_vain, InputValue::real(tokens[*found[0]].value));
    place_read_value(state, *failing, InputValue::real(tokens[*found[1]].value));
    state.used_tokens[*found[0]] = state.used_tokens[*found[1]] = true;
    state.reading.negations_read.insert(state.reading.negations_read.end(), negations.begin(), negations.end());
}

// Principle asks_whether_to_act: "Should I treat?", "should we treat or not?" asks for the one
// result whose words name that act (a decision to treat or not), though it names no quantity; a
// question that starts "Which plan ...", "Which crop ..." asks for the action a decision chooses.
std::optional<std::string> result_asked_by_whether(const PlacementState& state, bool bare) {
    const auto& tokens = state.tokens;
    if (const OutputDecl* chosen = output_with_role(state.capability, role::kChosenAction))
        for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
            if (tokens[k].text == "which" && tokens[k + 1].kind == TokenKind::Word &&
                (k == 0 || (tokens[k - 1].kind == TokenKind::Symbol && in_list(tokens[k - 1].raw, {".", "?", "!", ":", ";"}))))
                return chosen->symbol;
    if (!bare) return std::nullopt;
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (!in_list(tokens[k].text, {"should", "shall", "must"}) ||
            !in_list(tokens[k + 1].text, {"i", "we", "you", "they", "he", "she"}) || tokens[k + 2].kind != TokenKind::Word)
            continue;
        const std::string act = fold_word(tokens[k + 2].text);
        std::optional<std::string> found;
        for (const auto& out : state.capability.outputs) {
            const auto words = reading_words(out);
            if (std::find(words.begin(), words.end(), act) == words.end()) continue;
            if (found) return std::nullopt;  // two results name the act
            found = out.symbol;
        }
        if (found) return found;
    }
    return std::nullopt;
}

// Principle payoff_rows: a payoff table is told row by row, each action's name followed by one
// value per state ("corn 20, 60, 40; wheat 30, 45, 35", "A: 40, 10, -5; B: ...", "large 200 /
// -180, small 100 / -20"), the rows one after another. Read only when two rows or more, with names
// all different and as many values each, stand together, and only one such table is in the
// question: anything less says no table for sure.
void read_payoff_rows(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* payoffs = input_with_role(state.capability, role::kPayoffs);
    if (!payoffs) payoffs = input_with_role(state.capability, role::kLosses);  // a loss table is told alike
    if (!payoffs || payoffs->type != "matrix" || state.placed_values.contains(payoffs->symbol)) return;
    std::vector<std::vector<TableRow>> tables;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!tables.empty() && i <= tables.back().back().last) continue;
        std::vector<TableRow> rows;
        std::optional<std::size_t> at = i;
        while (at) {
            auto row = table_row(state, *at);
            // "option B pays 9, 9 or 6": the name's last word labels the row.
            if (!row && rows.size() > 0 && *at + 1 < tokens.size() && tokens[*at].kind == TokenKind::Word)
                row = table_row(state, *at + 1);
            if (!row) break;
            at = next_label(tokens, row->last);
            rows.push_back(std::move(*row));
        }
        if (rows.size() >= 2) tables.push_back(std::move(rows));
    }
    if (tables.size() != 1) return;
    const auto& rows = tables[0];
    std::set<std::string> labels;
    for (const auto& r : rows) {
        if (r.values.size() != rows[0].values.size()) return;
        labels.insert(r.label);
    }
    if (labels.size() != rows.size()) return;  // "action 1, 0 ...; action 2, 4 and 3" numbers its rows
    JsonValue matrix = JsonValue::array();
    for (const auto& r : rows) {
        JsonValue line = JsonValue::array();
        for (const double v : r.values) line.push(json_number_from_double(v));
        matrix.push(std::move(line));
    }
    place_read_value(state, *payoffs, InputValue::json_value(std::move(matrix)));
    for (const auto& r : rows)
        for (const std::size_t k : r.numbers) state.used_tokens[k] = true;

    // The states' chances: by their names ("70% good, 30% worn"), or one chance of two states.
    const InputDecl* probabilities = vector_input_with_role(state.capability, role::kStateProbabilities);
    if (!probabilities || rows[0].values.size() != 2 || state.placed_values.contains(probabilities->symbol)) return;
    const std::vector<std::string> states = slashed_states(tokens, rows[0].first);
    if (states.size() != 2 || states[0] == states[1]) return;
    if (const auto named = chances_before_state_names(state, states, rows.back().last)) {
        JsonValue chances = JsonValue::array();
        double sum = 0.0;
        for (const std::size_t n : *named) {
            const bool percent = tokens[n + 1].raw == "%";
            const double p = percent ? tokens[n].value / 100.0 : tokens[n].value;
            sum += p;
            chances.push(json_number_from_double(p));
        }
        if (std::fabs(sum - 1.0) > 1e-9) return;  // not the chances of the two states
        place_read_value(state, *probabilities, InputValue::json_value(std::move(chances)));
        for (const std::size_t n : *named) state.used_tokens[n] = true;
        return;
    }
    place_one_chance_of_two_states(state, *probabilities, {{{states[0]}, {states[1]}}}, rows[0].first,
                                   rows.back().last);
}

namespace {

// The values listed up to tokens[end] (exclusive), back from it: "50,000, 100,000 or 200,000",
// "$50,000 or $200,000"; empty when a value is used or a loss is told among them.
std::vector<std::size_t> values_listed_before(const PlacementState& state, std::size_t end) {
    const auto& tokens = state.tokens;
    std::vector<std::size_t> run;
    std::size_t k = end;
    if (k > 0 && tokens[k - 1].raw == ",") --k;
    while (k > 0 && tokens[k - 1].kind == TokenKind::Number && !state.used_tokens[k - 1]) {
        run.insert(run.begin(), k - 1);
        --k;
        if (k > 0 && tokens[k - 1].raw == "$") --k;
        if (k == 0 || !(tokens[k - 1].text == "or" || tokens[k - 1].text == "and" || tokens[k - 1].raw == ",")) break;
        --k;
        if (k > 0 && tokens[k - 1].raw == ",") --k;  // ", or"
        if (k > 0 && tokens[k - 1].raw == "$") --k;
    }
    if (k > 0 && in_list(tokens[k - 1].text, {"lose", "loses", "losing", "lost", "minus"})) return {};
    return run;
}

// The chances listed from tokens[from] on: "25%, 50% and 25%", "0.2, 0.5 and 0.3".
std::vector<double> chances_listed_after(const PlacementState& state, std::size_t from,
                                         std::vector<std::size_t>& numbers) {
    const auto& tokens = state.tokens;
    std::vector<double> chances;
    std::size_t k = from;
    while (k < tokens.size() && tokens[k].kind == TokenKind::Number && !state.used_tokens[k]) {
        const bool percent = k + 1 < tokens.size() && tokens[k + 1].raw == "%";
        chances.push_back(percent ? tokens[k].value / 100.0 : tokens[k].value);
        numbers.push_back(k);
        k += percent ? 2 : 1;
        if (k < tokens.size() && tokens[k].raw == ",") ++k;
        if (k < tokens.size() && (tokens[k].text == "and" || tokens[k].text == "or")) ++k;
    }
    return chances;
}

}  // namespace

// Principle outcomes_with_their_chances: the outcomes listed, then their chances listed in the same
// order ("wealth of 50,000, 100,000 or 200,000 with probabilities 25%, 50% and 25%"), or two outcomes
// called "fifty-fifty" or "equally likely". As many chances as outcomes, or nothing is read.
void read_outcomes_with_their_chances(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* outcomes = vector_input_with_role(state.capability, role::kOutcomes);
    const InputDecl* probabilities = vector_input_with_role(state.capability, role::kOutcomeProbabilities);
    if (!outcomes || !probabilities || state.placed_values.contains(outcomes->symbol) ||
        state.placed_values.contains(probabilities->symbol))
        return;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        std::vector<std::size_t> run, numbers;
        std::vector<double> chances;
        if (tokens[i].text == "with" && in_list(fold_word(tokens[i + 1].text), {"probability", "chance"})) {
            run = values_listed_before(state, i);
            chances = chances_listed_after(state, i + 2, numbers);
        } else if (tokens[i].text == "fifty-fifty" ||
                   (tokens[i].text == "equally" && tokens[i + 1].text == "likely")) {
            run = values_listed_before(state, i);
            if (run.size() == 2) chances = {0.5, 0.5};
        } else {
            continue;
        }
        if (run.size() < 2 || run.size() != chances.size()) return;
        JsonValue values = JsonValue::array(), chance_list = JsonValue::array();
        for (const std::size_t r : run) values.push(json_number_from_double(tokens[r].value));
        for (const double c : chances) chance_list.push(json_number_from_double(c));
        place_read_value(state, *outcomes, InputValue::json_value(std::move(values)));
        place_read_value(state, *probabilities, InputValue::json_value(std::move(chance_list)));
        for (const std::size_t r : run) state.used_tokens[r] = true;
        for (const std::size_t n : numbers) state.used_tokens[n] = true;
        return;
    }
}

namespace {

bool ends_state_clause(const Token& t) {
    return t.kind == TokenKind::Symbol && in_list(t.raw, {";", ".", "?", "!", "("});
}

bool is_gain_verb(std::string_view w) {
    return in_list(w, {"pay", "pays", "earn", "earns", "make", "makes", "get", "gets", "gain", "gains", "return",
                       "returns", "yield", "yields", "nets", "brings"});
}

bool is_lose_verb(std::string_view w) { return in_list(w, {"lose", "loses", "losing"}); }

// One state's clause: "if demand turns out strong, launching now earns 500 and waiting earns 200".
struct StateClause {
    std::vector<std::string> state_words;  // the content words that name the state
    std::vector<std::pair<std::string, double>> payoffs;  // (action's words, value), in written order
    std::vector<std::size_t> numbers, negations;
    std::size_t start = 0, end = 0;
};

std::optional<StateClause> state_clause(const PlacementState& state, std::size_t at) {
    const auto& tokens = state.tokens;
    StateClause c;
    c.start = at;
    std::size_t k = at + 1;
    for (; k < tokens.size() && tokens[k].raw != ","; ++k) {
        if (tokens[k].kind != TokenKind::Word || ends_state_clause(tokens[k])) return std::nullopt;
        const std::string w = without_apostrophes(tokens[k].text);
        if (!is_stop_word(w)) c.state_words.push_back(w);
    }
    if (k >= tokens.size() || c.state_words.empty()) return std::nullopt;
    ++k;
    while (k < tokens.size() && !ends_state_clause(tokens[k])) {
        std::string action;
        bool loss = false;
        std::vector<std::size_t> negations;
        while (k < tokens.size() && tokens[k].kind == TokenKind::Word) {
            const std::string& w = tokens[k].text;
            if (is_gain_verb(w) || is_lose_verb(w)) {
                loss = is_lose_verb(w);
            } else if (!in_list(w, {"me", "us", "only", "about", "in", "still", "also"})) {
                if (!action.empty() && (is_gain_verb(tokens[k - 1].text) || is_lose_verb(tokens[k - 1].text)))
                    return std::nullopt;  // words after the verb other than these: no payoff said plainly
                if (is_negation_word(without_apostrophes(w))) negations.push_back(k);
                action += (action.empty() ? "" : " ") + w;
            }
            ++k;
        }
        if (k < tokens.size() && tokens[k].raw == "$") ++k;
        if (action.empty() || k >= tokens.size() || tokens[k].kind != TokenKind::Number || state.used_tokens[k])
            return std::nullopt;
        if (k + 1 < tokens.size() && tokens[k + 1].raw == "%") return std::nullopt;
        if (loss && tokens[k].value < 0) return std::nullopt;  // "loses -100" says no one sign
        c.payoffs.emplace_back(action, loss ? -tokens[k].value : tokens[k].value);
        c.numbers.push_back(k);
        c.negations.insert(c.negations.end(), negations.begin(), negations.end());
        ++k;
        if (k < tokens.size() && (tokens[k].text == "and" || tokens[k].text == "while" || tokens[k].raw == ",")) ++k;
        if (k < tokens.size() && tokens[k].text == "and") ++k;
    }
    if (c.payoffs.size() < 2) return std::nullopt;
    c.end = k;
    return c;
}

}  // namespace

// Principle payoffs_by_state: a payoff table told state by state, each state's clause giving every
// action's payoff ("If demand turns out strong, launching now earns 500 and waiting earns 200; if
// demand is weak, launching now loses 100 and waiting earns 50"). Every clause must name the same
// actions, each once; an action named with a negation ("not drilling") is read as that action.
void read_payoffs_by_state(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* payoffs = input_with_role(state.capability, role::kPayoffs);
    if (!payoffs || payoffs->type != "matrix" || state.placed_values.contains(payoffs->symbol)) return;
    std::vector<StateClause> clauses;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!in_list(tokens[i].text, {"if", "when"})) continue;
        const bool starts = i == 0 || ends_state_clause(tokens[i - 1]) || tokens[i - 1].raw == ",";
        if (!starts) continue;
        auto c = state_clause(state, i);
        if (!c) continue;
        i = c->end;
        clauses.push_back(std::move(*c));
    }
    if (clauses.size() < 2) return;
    std::vector<std::string> actions;
    for (const auto& [a, v] : clauses[0].payoffs) {
        if (std::find(actions.begin(), actions.end(), a) != actions.end()) return;
        actions.push_back(a);
    }
    JsonValue matrix = JsonValue::array();
    for (const auto& a : actions) {
        JsonValue line = JsonValue::array();
        for (const auto& c : clauses) {
            if (c.payoffs.size() != actions.size()) return;
            const auto it = std::find_if(c.payoffs.begin(), c.payoffs.end(), [&](const auto& p) { return p.first == a; });
            if (it == c.payoffs.end()) return;
            line.push(json_number_from_double(it->second));
        }
        matrix.push(std::move(line));
    }
    place_read_value(state, *payoffs, InputValue::json_value(std::move(matrix)));
    for (const auto& c : clauses) {
        for (const std::size_t k : c.numbers) state.used_tokens[k] = true;
        state.reading.negations_read.insert(state.reading.negations_read.end(), c.negations.begin(), c.negations.end());
    }

    // The readings of a test under the states, each state named by its own words.
    std::vector<std::vector<std::string>> own(clauses.size());
    for (std::size_t s = 0; s < clauses.size(); ++s)
        for (const auto& w : clauses[s].state_words) {
            bool shared = false;
            for (std::size_t o = 0; o < clauses.size(); ++o)
                shared = shared || (o != s && std::find(clauses[o].state_words.begin(), clauses[o].state_words.end(),
                                                        w) != clauses[o].state_words.end());
            if (!shared) own[s].push_back(w);
        }
    read_signal_rows(state, own);

    // The one chance of two states, told of the state whose own words the sentence says.
    const InputDecl* probabilities = vector_input_with_role(state.capability, role::kStateProbabilities);
    if (!probabilities) probabilities = vector_input_with_role(state.capability, role::kPriorProbabilities);
    if (!probabilities || clauses.size() != 2 || state.placed_values.contains(probabilities->symbol)) return;
    place_one_chance_of_two_states(state, *probabilities, {own[0], own[1]}, clauses.front().start, clauses.back().end);
}

// Principle no_chances_for_a_choice_without_them: "no probabilities are available", "without
// knowing the chances" tells a decision made without them; a capability that takes no probability
// at all reads it as said, while one that does still doubts it.
void read_no_chances(PlacementState& state) {
    const auto& tokens = state.tokens;
    const auto chance_word = [](const std::string& w) {
        return w.starts_with("probabilit") || w.starts_with("chance") || w.starts_with("likelihood");
    };
    std::vector<std::size_t> negations;
    for (std::size_t j = 1; j < tokens.size(); ++j) {
        if (!chance_word(tokens[j].text)) continue;
        for (std::size_t k = j > 3 ? j - 3 : 0; k < j; ++k)
            if (tokens[k].kind == TokenKind::Word && is_negation_word(without_apostrophes(tokens[k].text)))
                negations.push_back(k);
    }
    if (negations.empty()) return;
    for (const auto& in : state.capability.inputs)
        if (in.meaning.find("probabilit") != std::string::npos || in.meaning.find("chance") != std::string::npos)
            return;
    state.reading.negations_read.insert(state.reading.negations_read.end(), negations.begin(), negations.end());
}

}  // namespace quorin
