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

// The verbs that tell what an action or a bet brings: "pays 100", "gives 5", "loses 20".
bool is_gain_verb(std::string_view w) {
    return in_list(w, {"pay", "pays", "paid", "give", "gives", "earn", "earns", "make", "makes", "get", "gets", "gain",
                       "gains", "return", "returns", "yield", "yields", "nets", "brings"});
}

bool is_lose_verb(std::string_view w) { return in_list(w, {"lose", "loses", "losing"}); }

bool says_loss(const Token& t) { return in_list(t.text, {"lose", "loses", "losing", "lost", "loss", "minus"}); }

struct TableRow {
    std::string label;
    std::vector<std::size_t> numbers;  // token positions of its values
    std::vector<double> values;
    std::size_t first = 0, last = 0;  // its label's position, its last value's position
    std::size_t named_from = 0;       // the first word of its name ("do nothing", "launch now")
    std::vector<std::string> states;  // each value's state, when told with it ("200 if success")
    std::optional<std::size_t> numbered;  // "Option 1:": the number that names the row
    bool colon = false;                   // its name set off by ":" or "="
    std::optional<JsonValue> written;     // its values as a bracketed list, as written
};

// The state told right after a value, from tokens[k] on: "(dry)", "if success", "if demand is
// high"; k moves past it. Empty when none is told there.
std::string state_tag(const std::vector<Token>& tokens, std::size_t& k) {
    if (k + 2 < tokens.size() && tokens[k].raw == "(" && tokens[k + 1].kind == TokenKind::Word && tokens[k + 2].raw == ")") {
        k += 3;
        return tokens[k - 2].text;
    }
    if (k >= tokens.size() || tokens[k].text != "if") return {};
    std::size_t j = k + 1;
    std::string tag;
    while (j < tokens.size() && j <= k + 5 && tokens[j].kind == TokenKind::Word && !in_list(tokens[j].text, {"and", "or", "vs", "versus"})) {
        if (!is_stop_word(tokens[j].text)) tag = tokens[j].text;
        ++j;
    }
    if (tag.empty() || (j < tokens.size() && tokens[j].kind == TokenKind::Word)) return {};
    k = j;
    return tag;
}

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
        !in_list(tokens[j + 1].text, {"or", "and", "under", "if", "when", "while", "vs", "versus"}))
        return std::nullopt;  // a share, or a number with a unit or noun: no cell of a table
    numbers.push_back(j);
    k = j + 1;
    return minus ? -tokens[j].value : tokens[j].value;
}

bool says_chance(const Token& t);

bool separates_values(const Token& t) {
    return t.raw == "," || t.raw == "/" || in_list(t.text, {"or", "and", "vs", "versus"});
}

// The row whose label is the word at tokens[at]: "corn 20, 60, 40", "A: 40, 10, -5", "large 200 /
// -180", "keep running 0 or 50", "launch now 8 vs -3". The values go on while a separator
// (",", "/", "or", "and", "vs") is followed by another value.
std::optional<TableRow> table_row(const PlacementState& state, std::size_t at) {
    const auto& tokens = state.tokens;
    // "with probabilities 0.3, 0.7": chances listed are no row of a table.
    if (tokens[at].kind != TokenKind::Word || says_chance(tokens[at]) || fold_word(tokens[at].text) == "probability")
        return std::nullopt;
    TableRow row;
    row.label = tokens[at].text;
    row.first = at;
    std::size_t k = at + 1;
    // "Option 1: 200 ...", "S1 = 60 / -10": a row named by a number before its colon.
    if (k + 1 < tokens.size() && tokens[k].kind == TokenKind::Number && (tokens[k + 1].raw == ":" || tokens[k + 1].raw == "=")) {
        row.label += " " + tokens[k].raw;
        row.numbered = k++;
    }
    row.colon = k < tokens.size() && (tokens[k].raw == ":" || tokens[k].raw == "=");
    if (row.colon || (k < tokens.size() && in_list(tokens[k].text, {"pays", "earns", "returns", "yields"}))) ++k;
    // "d1 has payoffs 8 (s1) and 2 (s2)".
    else if (k + 1 < tokens.size() && in_list(tokens[k].text, {"has", "have"}) &&
             in_list(fold_word(tokens[k + 1].text), {"payoff", "loss", "profit", "return", "cost"}))
        k += 2;
    // "a1 = [0, 8]", "X (5, 9, 2)": the row's values as a bracketed list.
    if (k < tokens.size() && tokens[k].kind == TokenKind::Group && !state.used_tokens[k])
        if (const auto list = parse_list_text(tokens[k].raw); list && list_depth(*list) == 1 && list->size() >= 2) {
            for (const auto& item : list->items()) row.values.push_back(json_number_value(item));
            row.written = *list;
            row.numbers.push_back(k);
            row.last = k;
            return row;
        }
    for (;;) {
        const auto v = row_value(state, k, row.numbers);
        if (!v) return std::nullopt;
        row.values.push_back(*v);
        row.last = row.numbers.back();
        if (std::string tag = state_tag(tokens, k); !tag.empty()) {
            row.states.push_back(std::move(tag));
            row.last = k - 1;
        }
        if (k + 1 >= tokens.size()) break;
        if (!separates_values(tokens[k])) break;
        std::size_t next = k + 1;
        std::vector<std::size_t> probe;
        if (!row_value(state, next, probe)) break;
        ++k;
    }
    if (row.values.size() < 2) return std::nullopt;
    return row;
}

// Where the next row's label stands after a row that ends at `last`: past a ";", "," or "." (a row
// told as a sentence of its own) and an optional "and".
std::optional<std::size_t> next_label(const std::vector<Token>& tokens, std::size_t last) {
    std::size_t k = last + 1;
    if (k >= tokens.size() ||
        (tokens[k].raw != ";" && tokens[k].raw != "," && tokens[k].raw != "." && tokens[k].text != "and"))
        return std::nullopt;
    if (tokens[k].text != "and") ++k;
    if (k < tokens.size() && tokens[k].text == "and") ++k;
    if (k >= tokens.size()) return std::nullopt;
    return k;
}

bool separates_states(const Token& t) { return t.raw == "/" || in_list(t.text, {"vs", "versus"}); }

// The states a header names: "if demand is low / high", "favourable / unfavourable", "in a wet
// year / dry year" (the noun both share is no state's name), "if the fault is minor vs major",
// "(benign, malignant)", "(weak demand, strong demand)", "if the bearing is good or worn:".
std::vector<std::string> header_states(const std::vector<Token>& tokens, std::size_t before) {
    for (std::size_t s = 1; s + 1 < before; ++s) {
        if (!separates_states(tokens[s]) || tokens[s - 1].kind != TokenKind::Word || tokens[s + 1].kind != TokenKind::Word)
            continue;
        std::vector<std::string> states = {tokens[s - 1].text};
        const bool shared_noun = s >= 2 && s + 2 < tokens.size() && tokens[s + 2].text == tokens[s - 1].text &&
                                 tokens[s - 2].kind == TokenKind::Word;
        if (shared_noun) states = {tokens[s - 2].text};
        std::size_t k = s;
        while (k + 1 < before && separates_states(tokens[k]) && tokens[k + 1].kind == TokenKind::Word) {
            states.push_back(tokens[k + 1].text);
            k += shared_noun ? 3 : 2;
        }
        return states;
    }
    // "(benign, malignant)", "(weak demand, strong demand)": the states listed in brackets before
    // the table, each by its own word.
    for (std::size_t open = before; open-- > 0;) {
        if (tokens[open].raw != "(") continue;
        std::vector<std::vector<std::string>> items(1);
        std::size_t k = open + 1;
        for (; k < before && tokens[k].raw != ")"; ++k) {
            if (tokens[k].raw == "," || tokens[k].raw == "/" || in_list(tokens[k].text, {"and", "or", "vs", "versus"}))
                items.emplace_back();
            else if (tokens[k].kind == TokenKind::Word)
                items.back().push_back(tokens[k].text);
            else
                break;
        }
        if (k >= before || tokens[k].raw != ")" || items.size() < 2) break;
        std::vector<std::string> states;
        const bool shared_last = std::all_of(items.begin(), items.end(), [&](const auto& i) {
            return i.size() == 2 && i.back() == items[0].back();
        });
        for (const auto& item : items) {
            if (item.empty() || (item.size() > 1 && !shared_last)) return {};
            states.push_back(item.front());
        }
        return states;
    }
    // "if the bearing is good or worn: ...": two states named just before the table.
    for (std::size_t colon = before; colon + 3 > before && colon >= 4; --colon)  // the first row's name may be two words
        if (tokens[colon - 1].raw == ":" && in_list(tokens[colon - 3].text, {"or", "vs", "versus"}) &&
            tokens[colon - 2].kind == TokenKind::Word && tokens[colon - 4].kind == TokenKind::Word)
            return {tokens[colon - 4].text, tokens[colon - 2].text};
    return {};
}

// Whether tokens[k] names a state by one of its own words: "rain" names the state told "if it rains";
// "state 1" names the state labelled so.
bool names_state(const std::vector<Token>& tokens, std::size_t k, const std::vector<std::string>& own) {
    if (tokens[k].kind == TokenKind::Number)
        return k > 0 && tokens[k - 1].text == "state" &&
               std::find(own.begin(), own.end(), "state " + tokens[k].raw) != own.end();
    if (tokens[k].kind != TokenKind::Word) return false;
    const std::string w = fold_word(tokens[k].text);
    return std::any_of(own.begin(), own.end(), [&](const std::string& o) { return fold_word(o) == w; });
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
        else if (in_list(w, {"hold", "holding", "held", "wait", "waiting"}) && k + 1 < to &&
                 in_list(tokens[k + 1].text, {"off", "back"}))
            fail = true;  // "if I hold off and there is one"
        else if (negation && act_next && !act) {
            fail = true;
            read.push_back(k);
        } else if (in_list(w, {"untreated", "missing", "miss", "missed", "misses"})) fail = true;
        else if (in_list(w, {"unnecessary", "needless", "unneeded", "unwarranted"})) act = absent = true;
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
                for (int s = 0; s < 2; ++s) named[s] = named[s] || names_state(tokens, k, own[s]);
                // "P(success) = 0.45" says a chance in notation.
                chance = chance || says_chance(tokens[k]) || tokens[k].raw == "%" ||
                         (tokens[k].raw == "P" && k + 1 < to && tokens[k + 1].raw == "(" && !tokens[k + 1].spaced);
            }
            // "a 30% chance it isn't inflamed" tells the other state's chance: no reading for sure.
            const bool negated = std::any_of(tokens.begin() + from, tokens.begin() + to, [](const Token& t) {
                return t.kind == TokenKind::Word && is_negation_word(without_apostrophes(t.text));
            });
            if (numbers.size() == 1 && chance && named[0] != named[1] && !negated) {
                if (found) return;
                found = numbers[0];
                named_state = named[0] ? 0 : 1;
            }
        }
        from = to + 1;
    }
    if (!found) return;
    const double p = fraction_at(tokens, *found);
    if (!(p > 0.0 && p < 1.0)) return;
    JsonValue chances = JsonValue::array();
    chances.push(json_number_from_double(named_state == 0 ? p : 1.0 - p));
    chances.push(json_number_from_double(named_state == 0 ? 1.0 - p : p));
    place_read_value(state, probabilities, InputValue::json_value(std::move(chances)));
    state.used_tokens[*found] = true;
}

namespace {

// A chance at tokens[n]: "0.3", "30%", within [0, 1].
std::optional<double> chance_at(const PlacementState& state, std::size_t n) {
    const auto& tokens = state.tokens;
    if (tokens[n].kind != TokenKind::Number || state.used_tokens[n]) return std::nullopt;
    const double p = fraction_at(tokens, n);
    if (!(p >= 0.0 && p <= 1.0)) return std::nullopt;
    return p;
}

// A state's chance told in brackets after it, from tokens[k] = "(" on: "(40% chance)", "(probability
// 0.4)". Its position, and k moves to the ")"; nothing when the brackets hold anything else.
std::optional<std::size_t> chance_in_brackets(const PlacementState& state, std::size_t& k) {
    const auto& tokens = state.tokens;
    if (k >= tokens.size() || tokens[k].raw != "(") return std::nullopt;
    std::optional<std::size_t> n;
    bool said = false;
    std::size_t j = k + 1;
    for (; j < tokens.size() && j <= k + 5 && tokens[j].raw != ")"; ++j) {
        if (tokens[j].kind == TokenKind::Number && !n) n = j;
        else if (says_chance(tokens[j]) || tokens[j].raw == "%") said = true;
        else return std::nullopt;
    }
    if (j >= tokens.size() || tokens[j].raw != ")" || !n || !said || !chance_at(state, *n)) return std::nullopt;
    k = j;
    return n;
}

// The chances told with the states, at their positions in the states' order: every state's, or
// all but one, whose chance is the rest. Each strictly between 0 and 1.
void place_chances_told(PlacementState& state, const std::vector<std::optional<std::size_t>>& at) {
    const InputDecl* probabilities = vector_input_with_role(state.capability, role::kStateProbabilities);
    if (!probabilities) probabilities = vector_input_with_role(state.capability, role::kPriorProbabilities);
    if (!probabilities || state.placed_values.contains(probabilities->symbol)) return;
    double sum = 0.0;
    std::size_t missing = 0;
    for (const auto& n : at) {
        if (!n) {
            ++missing;
            continue;
        }
        const auto p = chance_at(state, *n);
        if (!p || !(*p > 0.0 && *p < 1.0)) return;
        sum += *p;
    }
    if (missing > 1 || (missing == 0 && std::fabs(sum - 1.0) > 1e-9) || (missing == 1 && !(sum < 1.0))) return;
    JsonValue list = JsonValue::array();
    for (const auto& n : at) list.push(json_number_from_double(n ? *chance_at(state, *n) : 1.0 - sum));
    place_read_value(state, *probabilities, InputValue::json_value(std::move(list)));
    for (const auto& n : at)
        if (n) state.used_tokens[*n] = true;
}

}  // namespace

// Principle state_chances: the chances of a table's states are told by the states' own words,
// outside the table (told from `skip_from` to `skip_to`): each chance just before its state ("70%
// benign, 30% malignant"), or each state followed closely by its chance ("dry with probability 0.3,
// wet with probability 0.7", "a boom has probability 0.6 and a bust 0.4"); with two states, one
// chance says both ("a boom has a 60% chance"). Each state once, and the chances sum to 1, or
// nothing is read.
void read_state_chances(PlacementState& state, const std::vector<std::vector<std::string>>& own,
                        std::size_t skip_from, std::size_t skip_to) {
    const auto& tokens = state.tokens;
    // The states' chances are a decision's, or the priors of one that a test's readings update.
    const InputDecl* probabilities = vector_input_with_role(state.capability, role::kStateProbabilities);
    if (!probabilities) probabilities = vector_input_with_role(state.capability, role::kPriorProbabilities);
    if (!probabilities || own.size() < 2 || state.placed_values.contains(probabilities->symbol)) return;
    const auto names = [&](std::size_t s, std::size_t k) {
        return (k < skip_from || k > skip_to) && names_state(tokens, k, own[s]);
    };
    // Where each state's chance is, by one way of telling: nothing when a state has none or two.
    const auto each_state = [&](auto&& chance_of) -> std::optional<std::vector<std::size_t>> {
        std::vector<std::size_t> found;
        for (std::size_t s = 0; s < own.size(); ++s) {
            std::optional<std::size_t> at;
            for (std::size_t k = 0; k < tokens.size(); ++k) {
                if (!names(s, k)) continue;
                const auto n = chance_of(k);
                if (!n || (at && *at != *n)) {
                    if (n) return std::nullopt;
                    continue;
                }
                at = n;
            }
            if (!at || std::find(found.begin(), found.end(), *at) != found.end()) return std::nullopt;
            found.push_back(*at);
        }
        return found;
    };
    const auto before = [&](std::size_t k) -> std::optional<std::size_t> {
        if (k == 0) return std::nullopt;
        std::size_t n = k - 1;
        if (tokens[n].raw == "%" && n > 0) --n;
        if (!chance_at(state, n)) return std::nullopt;
        return n;
    };
    const auto after = [&](std::size_t k) -> std::optional<std::size_t> {
        for (std::size_t j = k + 1; j < tokens.size() && j <= k + 4; ++j) {
            if (tokens[j].raw == "," || is_clause_end_symbol(tokens[j]) || tokens[j].text == "and") break;
            if (tokens[j].kind == TokenKind::Number) {
                if (!chance_at(state, j)) return std::nullopt;
                return j;
            }
        }
        return std::nullopt;
    };
    for (const auto& found : {each_state(before), each_state(after)}) {
        if (!found) continue;
        JsonValue chances = JsonValue::array();
        double sum = 0.0;
        for (const std::size_t n : *found) {
            sum += *chance_at(state, n);
            chances.push(json_number_from_double(*chance_at(state, n)));
        }
        if (std::fabs(sum - 1.0) > 1e-9) continue;  // not the chances of these states
        place_read_value(state, *probabilities, InputValue::json_value(std::move(chances)));
        for (const std::size_t n : *found) state.used_tokens[n] = true;
        return;
    }
    // "with probabilities 0.3, 0.7", "state probabilities 0.2, 0.5 and 0.3": the chances listed in
    // the states' order, one list only.
    std::optional<std::vector<std::size_t>> listed;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        // The plural of a chance's word (folded, so that no model's name is spelled here).
        const std::string folded = fold_word(tokens[k].text);
        if (!in_list(folded, {"probability", "chance"}) || folded == tokens[k].text || (k >= skip_from && k <= skip_to))
            continue;
        std::vector<std::size_t> run;
        std::size_t j = k + 1;
        if (j < tokens.size() && in_list(tokens[j].text, {"of", "are", "were"})) ++j;
        if (j < tokens.size() && tokens[j].raw == ":") ++j;
        while (j < tokens.size() && chance_at(state, j)) {
            run.push_back(j);
            j += tokens[j + 1 < tokens.size() ? j + 1 : j].raw == "%" ? 2 : 1;
            if (j < tokens.size() && tokens[j].raw == ",") ++j;
            if (j < tokens.size() && tokens[j].text == "and") ++j;
        }
        if (run.size() != own.size()) continue;
        if (listed) return;  // two lists: neither for sure
        listed = std::move(run);
    }
    if (listed) {
        JsonValue chances = JsonValue::array();
        double sum = 0.0;
        for (const std::size_t n : *listed) {
            sum += *chance_at(state, n);
            chances.push(json_number_from_double(*chance_at(state, n)));
        }
        if (std::fabs(sum - 1.0) > 1e-9) return;
        place_read_value(state, *probabilities, InputValue::json_value(std::move(chances)));
        for (const std::size_t n : *listed) state.used_tokens[n] = true;
        return;
    }
    if (own.size() == 2) place_one_chance_of_two_states(state, *probabilities, {own[0], own[1]}, skip_from, skip_to);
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
        // "costs 9", "costs about 2", "has a loss of 45", "a harm of 3", "the harm is 9", "I'd put the
        // harm at 1".
        std::size_t c = i - 1;
        if (in_list(tokens[c].text, {"about", "around", "roughly", "approximately"}) && c > 0) --c;
        if (in_list(tokens[c].text, {"of", "at", "is", "was"}) && c > 0) --c;
        if (tokens[c].text == "be" && c > 1 && in_list(tokens[c - 1].text, {"would", "will"})) c -= 2;
        if (i + 1 < tokens.size() && tokens[i + 1].raw == "%") continue;
        if (!in_list(tokens[c].text, {"cost", "costs", "loss", "harm", "penalty"})) {
            // "the harm of treating without disease is 2": the error told between the cost's noun and
            // its value.
            const std::size_t from = stretch_start(tokens, c);
            std::optional<std::size_t> of;
            for (std::size_t k = from; k + 1 <= c; ++k)
                if (in_list(tokens[k].text, {"cost", "loss", "harm", "penalty"}) && tokens[k + 1].text == "of") of = k + 1;
            if (!of || !in_list(tokens[c + 1].text, {"is", "was", "be"})) continue;
            const ErrorKind kind = error_told(tokens, *of + 1, c + 1, negations);
            if (kind == ErrorKind::None) return;
            auto& slot = found[kind == ErrorKind::ActingInVain ? 0 : 1];
            if (slot) return;
            slot = i;
            continue;
        }
        // The error is told in the stretch before the cost, or before it in the clause: "if I hold
        // off and there is one, the harm is 9".
        ErrorKind kind = error_told(tokens, stretch_start(tokens, c), c, negations);
        if (kind == ErrorKind::None) {
            std::size_t from = c;
            while (from > 0 && !(tokens[from - 1].kind == TokenKind::Symbol &&
                                 in_list(tokens[from - 1].raw, {";", ".", "?", "!", ":"})))
                --from;
            kind = error_told(tokens, from, c, negations);
        }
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

// Principle which_of_the_options: "Which plan ...", "..., which size should we build?", "Which
// option has the smallest expected loss?" asks for the action a decision chooses, and the word after
// "which" names the kind of thing chosen (the story's options), never a result. The clause starts
// with "which" and the word after it is followed by its verb, so that a relative clause ("..., which
// have probabilities 0.2 and 0.8") asks nothing. The position of that word, when so asked.
std::optional<std::size_t> chosen_among(const PlacementState& state) {
    const auto& tokens = state.tokens;
    if (!output_with_role(state.capability, role::kChosenAction)) return std::nullopt;
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (tokens[k].text != "which" || tokens[k + 1].kind != TokenKind::Word) continue;
        const bool starts = k == 0 || (tokens[k - 1].kind == TokenKind::Symbol &&
                                       in_list(tokens[k - 1].raw, {".", "?", "!", ":", ";"}));
        const bool after_comma = k > 0 && tokens[k - 1].raw == ",";
        const bool verb_follows = in_list(tokens[k + 2].text, {"should", "shall", "must", "would", "will", "do", "does",
                                                               "is", "has", "to", "gives", "minimizes", "minimises",
                                                               "maximizes", "maximises"}) ||
                                  tokens[k + 2].raw == "?";
        if (starts || (after_comma && verb_follows && !is_stop_word(tokens[k + 1].text))) return k + 1;
        // "Using maximin, which should I plant?": "which" stands for the option.
        if (after_comma && in_list(tokens[k + 1].text, {"should", "would", "to"})) return k;
    }
    return std::nullopt;
}

bool names_which_option(const PlacementState& state, std::size_t k) {
    const auto among = chosen_among(state);
    if (!among) return false;
    if (k == *among) return true;
    // "which plan is best", "which has the lower expected loss": how it is chosen, said of the option.
    return k > *among && k <= *among + 3 &&
           in_list(state.tokens[k].text, {"best", "better", "optimal", "preferable", "preferred", "lower", "lowest",
                                          "higher", "highest", "smaller", "smallest", "larger", "largest"});
}

// Principle asks_whether_to_act: "Should I treat?", "should we treat or not?" asks for the one
// result whose words name that act (a decision to treat or not), though it names no quantity; a
// question of which option asks for the action a decision chooses.
std::optional<std::string> result_asked_by_whether(const PlacementState& state, bool bare) {
    const auto& tokens = state.tokens;
    if (chosen_among(state)) return output_with_role(state.capability, role::kChosenAction)->symbol;
    // "With a 0.15 probability of disease, should I treat?": a question of whether that follows the
    // condition it is asked under asks the same, whatever that condition names.
    const auto after_condition = [&](std::size_t k) {
        if (k == 0 || tokens[k - 1].raw != ",") return false;
        std::size_t from = k - 1;
        while (from > 0 && !is_clause_end_symbol(tokens[from - 1])) --from;
        return in_list(tokens[from].text, {"with", "given", "if", "at", "since", "assuming"});
    };
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (!bare && !after_condition(k)) continue;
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
           tokens[j].text != "or" && tokens[j].text != "but" && !is_gain_verb(tokens[j].text) &&
           !is_lose_verb(tokens[j].text)) {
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

// The rows of a payoff table told in sentences, each started by its action's verb.
void read_rows_told_by_verbs(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* payoffs = input_with_role(state.capability, role::kPayoffs);
    // A loss table is told alike, each action's losses by what it costs.
    const bool losses = !payoffs && (payoffs = input_with_role(state.capability, role::kLosses));
    if (!payoffs || payoffs->type != "matrix" || state.placed_values.contains(payoffs->symbol)) return;
    std::vector<PayoffRow> rows;
    std::vector<std::size_t> used, negations;
    std::vector<std::pair<std::string, std::size_t>> told;  // a state's chance told with it
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool loss = !losses && is_lose_verb(tokens[i].text);
        // "has a loss of 4 if the load is light": what the action costs, told by its noun.
        const bool cost = in_list(tokens[i].text, {"cost", "costs"}) ||
                          (tokens[i].text == "of" && i > 0 && in_list(tokens[i - 1].text, {"loss", "cost", "harm"}));
        if (tokens[i].kind != TokenKind::Word || (losses ? !cost : !is_gain_verb(tokens[i].text) && !loss))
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
            std::size_t close = k;
            if (!e.label.empty())
                if (const auto n = chance_in_brackets(state, close)) {
                    told.emplace_back(e.label, *n);
                    k = close + 1;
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

    // The chances told with the states: each state's, or all but one.
    if (!told.empty()) {
        std::vector<std::optional<std::size_t>> at(labels.size());
        for (const auto& [label, n] : told) {
            const auto it = std::find(labels.begin(), labels.end(), label);
            if (it == labels.end() || at[it - labels.begin()]) return;
            at[it - labels.begin()] = n;
        }
        place_chances_told(state, at);
        return;
    }
    // "goes up with probability 0.6 and down with probability 0.4", "a boom has a 60% chance":
    // each state's chance by its label, in the states' order.
    std::vector<std::vector<std::string>> own;
    for (const auto& label : labels) own.push_back(negation_label(label) ? std::vector<std::string>{} : std::vector{label});
    read_state_chances(state, own, *std::min_element(used.begin(), used.end()), rows.back().last);
}

}  // namespace

// Principle payoff_rows: a payoff table is told row by row, each action's name followed by one
// value per state ("corn 20, 60, 40; wheat 30, 45, 35", "A: 40, 10, -5; B: ...", "large 200 /
// -180, small 100 / -20"), the rows one after another. Read only when two rows or more, with names
// all different and as many values each, stand together, and only one such table is in the
// question: anything less says no table for sure.
void read_payoff_rows(PlacementState& state) {
    read_rows_told_by_verbs(state);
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
            // Rows told as sentences of their own ("Option 1: ... . Option 2: ...") set their names
            // off with a colon, so that a sentence's list is never read as a row.
            if (!rows.empty() && tokens[rows.back().last + 1].raw == "." && !(rows.back().colon && row->colon)) break;
            row->named_from = std::min(*at, row->first);
            // The first row's name may be of several words too: "do nothing 0 / 20, ...".
            if (rows.empty())
                while (row->named_from > 0 && row->first - row->named_from < 2 &&
                       tokens[row->named_from - 1].kind == TokenKind::Word &&
                       !in_list(tokens[row->named_from - 1].text, {"and", "or"}))
                    --row->named_from;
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
    // States told with each value ("200 if success, -50 if failure") are told alike in every row.
    const bool tagged = !rows[0].states.empty();
    for (const auto& r : rows)
        if (tagged ? r.states != rows[0].states || r.states.size() != r.values.size() : !r.states.empty()) return;
    JsonValue matrix = JsonValue::array();
    for (const auto& r : rows) {
        JsonValue line = JsonValue::array();
        for (const double v : r.values) line.push(json_number_from_double(v));
        matrix.push(r.written ? *r.written : std::move(line));
    }
    place_read_value(state, *payoffs, InputValue::json_value(std::move(matrix)));
    for (const auto& r : rows) {
        for (const std::size_t k : r.numbers) state.used_tokens[k] = true;
        if (r.numbered) state.used_tokens[*r.numbered] = true;
        // An option named by a negation ("do nothing", "don't launch", "ignore it") is that option.
        for (std::size_t k = r.named_from; k < r.numbers[0]; ++k)
            if (tokens[k].kind == TokenKind::Word && is_negation_word(without_apostrophes(tokens[k].text)))
                state.reading.negations_read.push_back(k);
    }

    // The states' chances, by the names the header or the values give them.
    const std::vector<std::string> states = tagged ? rows[0].states : header_states(tokens, rows[0].first);
    if (!states.empty() && states.size() != rows[0].values.size()) return;
    std::vector<std::vector<std::string>> own(rows[0].values.size());  // states named by no word: none
    for (std::size_t s = 0; s < states.size(); ++s) own[s] = {states[s]};
    read_state_chances(state, own, rows[0].first, rows.back().last);
}

namespace {

// The values listed up to tokens[end] (exclusive), back from it: "50,000, 100,000 or 200,000",
// "$50,000 or $200,000", "100 (thousand $)" past its unit in brackets, "..., each". One value alone
// told as a loss ("loses $200", "-$200") is negative (`sign`); a loss told of several says no run.
std::vector<std::size_t> values_listed_before(const PlacementState& state, std::size_t end, double& sign,
                                              std::size_t after = 0) {
    const auto& tokens = state.tokens;
    sign = 1.0;
    std::vector<std::size_t> run;
    std::size_t k = end;
    if (k > 0 && tokens[k - 1].text == "each") --k;
    if (k > 0 && tokens[k - 1].raw == ",") --k;
    if (k > 0 && tokens[k - 1].raw == ")")
        for (std::size_t j = k - 1; j > 0 && j + 5 > k && tokens[j].kind != TokenKind::Number; --j)
            if (tokens[j - 1].raw == "(") {
                k = j - 1;
                break;
            }
    while (k > after && tokens[k - 1].kind == TokenKind::Number && !state.used_tokens[k - 1]) {
        run.insert(run.begin(), k - 1);
        --k;
        if (k > 0 && tokens[k - 1].raw == "$") --k;
        if (k == 0 || !(tokens[k - 1].text == "or" || tokens[k - 1].text == "and" || tokens[k - 1].raw == ",")) break;
        --k;
        if (k > 0 && tokens[k - 1].raw == ",") --k;  // ", or"
        if (k > 0 && tokens[k - 1].raw == "$") --k;
    }
    bool minus = run.size() == 1 && tokens[run[0]].value < 0;
    while (k > 0 && (is_minus(tokens[k - 1]) || tokens[k - 1].raw == "$" || in_list(tokens[k - 1].text, {"a", "an"}))) {
        if (is_minus(tokens[k - 1])) {
            if (minus) return {};
            minus = true;
        }
        --k;
    }
    // "loses us $10,000": whom the outcome falls on may stand between the verb and its value.
    if (k > 1 && in_list(tokens[k - 1].text, {"us", "me", "you", "them", "him", "her"})) --k;
    const bool loss = k > 0 && says_loss(tokens[k - 1]);
    if ((loss || minus) && (run.size() != 1 || (loss && minus))) return {};  // "loses -200" says no one sign
    // A loss or cost said elsewhere in the value's clause may change its sign in a way this reader
    // does not follow ("we end up losing about $10,000"): no outcome is read then.
    if (!loss)
        for (std::size_t b = k; b > 0 && k - b < 6; --b) {
            const Token& t = tokens[b - 1];
            if (t.kind == TokenKind::Number || in_list(t.raw, {",", ";", "."})) break;
            if (says_loss(t) || in_list(t.text, {"cost", "costs", "costing", "owe", "owes", "deficit"})) return {};
        }
    if (loss || minus) sign = -1.0;
    return run;
}

std::optional<std::size_t> chances_start(const std::vector<Token>& tokens, std::size_t k);

// The chances listed from tokens[from] on: "25%, 50% and 25%", "0.2, 0.5 and 0.3"; a number that is
// no chance ("... and 50 with probability 0.4") ends them.
std::vector<double> chances_listed_after(const PlacementState& state, std::size_t from,
                                         std::vector<std::size_t>& numbers) {
    const auto& tokens = state.tokens;
    std::vector<double> chances;
    std::size_t k = from;
    while (k < tokens.size() && tokens[k].kind == TokenKind::Number && !state.used_tokens[k]) {
        const bool percent = k + 1 < tokens.size() && tokens[k + 1].raw == "%";
        if (!chances.empty() && (!(fraction_at(tokens, k) >= 0.0 && fraction_at(tokens, k) <= 1.0) ||
                                 (k + 1 < tokens.size() && chances_start(tokens, k + 1))))
            break;
        chances.push_back(fraction_at(tokens, k));
        numbers.push_back(k);
        k += percent ? 2 : 1;
        if (k < tokens.size() && tokens[k].raw == ",") ++k;
        if (k < tokens.size() && (tokens[k].text == "and" || tokens[k].text == "or")) ++k;
    }
    return chances;
}

// Where the chances start when words of chance start at tokens[k]: "with probability 0.6", "with
// probabilities of 0.2, ...", "with 70% probability", "w.p. 0.4", "probability 0.5 each".
std::optional<std::size_t> chances_start(const std::vector<Token>& tokens, std::size_t k) {
    const auto number = [&](std::size_t j) { return j < tokens.size() && tokens[j].kind == TokenKind::Number; };
    std::string abbreviation;
    std::size_t end = k;
    for (; end < tokens.size() && end < k + 4 && abbreviation.size() < 4 && (end == k || !tokens[end].spaced); ++end)
        abbreviation += tokens[end].raw;
    if (abbreviation == "w.p." || abbreviation == "w.p") return number(end) ? std::optional(end) : std::nullopt;
    if (tokens[k].text == "with" && number(k + 1) && k + 3 < tokens.size() && tokens[k + 2].raw == "%" &&
        in_list(tokens[k + 3].text, {"probability", "chance"}))
        return k + 1;
    const bool with = tokens[k].text == "with";
    const std::size_t word = with ? k + 1 : k;
    if (word >= tokens.size() || !in_list(fold_word(tokens[word].text), {"probability", "chance"})) return std::nullopt;
    std::size_t first = word + 1;
    if (first < tokens.size() && tokens[first].text == "of") ++first;
    if (!number(first)) return std::nullopt;
    // Without "with", only "probability 0.5 each" tells the chance of the values before it.
    if (!with && !(first + 1 < tokens.size() && tokens[first + 1].text == "each")) return std::nullopt;
    return first;
}

// The outcome told for the rest of the chance, in the clause after tokens[from]: "and nothing
// otherwise", "and $0 otherwise", "and loses $200 otherwise", "otherwise we lose the $20k bid cost".
// Its value, and the position of its number when it has one.
std::optional<std::pair<double, std::optional<std::size_t>>> outcome_otherwise(const PlacementState& state,
                                                                                  std::size_t from) {
    const auto& tokens = state.tokens;
    for (std::size_t e = from; e < tokens.size() && !is_clause_end_symbol(tokens[e]); ++e) {
        if (tokens[e].text != "otherwise" || e == 0) continue;
        if (tokens[e - 1].text == "nothing" || (e + 1 < tokens.size() && tokens[e + 1].text == "nothing"))
            return std::pair{0.0, std::optional<std::size_t>()};
        if (tokens[e - 1].kind == TokenKind::Number) {
            // "$0 otherwise", "loses $200 otherwise": the value before, after an outcome's verb.
            std::size_t w = e - 1;
            if (w > 0 && tokens[w - 1].raw == "$") --w;
            const std::string verb = w > 0 ? tokens[w - 1].text : std::string();
            const bool loss = is_lose_verb(verb);
            if (state.used_tokens[e - 1] || tokens[e - 1].value < 0 ||
                (!loss && !is_gain_verb(verb) && verb != "and" && verb != "or"))
                return std::nullopt;
            return std::pair{loss ? -tokens[e - 1].value : tokens[e - 1].value, std::optional(e - 1)};
        }
        bool loss = false;
        for (std::size_t j = e + 1; j < tokens.size() && j <= e + 6 && !is_clause_end_symbol(tokens[j]); ++j) {
            if (says_loss(tokens[j])) loss = true;
            if (tokens[j].kind != TokenKind::Number) continue;
            if (state.used_tokens[j] || (j + 1 < tokens.size() && tokens[j + 1].raw == "%") || (loss && tokens[j].value < 0))
                return std::nullopt;
            return std::pair{loss ? -tokens[j].value : tokens[j].value, std::optional(j)};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// Where a word of even chances ends, when one starts at tokens[k]: "fifty-fifty", "50/50", "50-50",
// "a coin flip", "equally likely", "even odds", "half of the time".
std::optional<std::size_t> even_chances_at(const std::vector<Token>& tokens, std::size_t k) {
    const auto next = [&](std::size_t j, std::initializer_list<std::string_view> words) {
        return j < tokens.size() && in_list(tokens[j].text, words);
    };
    if (tokens[k].text == "fifty-fifty") return k;
    // "50/50", "50-50", and "70/30" of two chances that make a whole.
    if (tokens[k].kind == TokenKind::Number && tokens[k].value > 0 && k + 2 < tokens.size() &&
        (tokens[k + 1].raw == "/" || tokens[k + 1].raw == "-") && !tokens[k + 1].spaced && !tokens[k + 2].spaced &&
        tokens[k + 2].kind == TokenKind::Number && tokens[k + 2].value > 0 && tokens[k].value + tokens[k + 2].value == 100)
        return k + 2;
    // "$0 or $100 with 50% probability each".
    if (tokens[k].kind == TokenKind::Number && tokens[k].value == 50 && next(k + 1, {"%"}) &&
        next(k + 2, {"probability", "chance"}) && next(k + 3, {"each"}))
        return k + 3;
    if (tokens[k].text == "coin" && next(k + 1, {"flip", "toss", "flips", "tosses"})) return k + 1;
    if (tokens[k].text == "equally" && next(k + 1, {"likely", "probable"})) return k + 1;
    if (in_list(tokens[k].text, {"even", "equal"}) && next(k + 1, {"odds", "chance", "chances", "probability"}))
        return k + 1;
    if (tokens[k].text == "half" && next(k + 1, {"of", "the"})) {
        std::size_t j = tokens[k + 1].text == "of" ? k + 2 : k + 1;
        if (next(j, {"the"}) && next(j + 1, {"time"})) return j + 1;
    }
    return std::nullopt;
}

namespace {

// Principle even_chances_of_two_outcomes: a sentence that says its two outcomes are even chances
// ("a bet that leaves me with 40,000 half of the time and 160,000 the other half", "a coin flip
// between ending up with 40,000 and ending up with 160,000", "either $150k or $60k, 50/50") gives
// each a chance of one half. Only when the sentence holds no other number.
bool read_even_chances(PlacementState& state, const InputDecl& outcomes, const InputDecl& probabilities) {
    const auto& tokens = state.tokens;
    for (std::size_t from = 0; from < tokens.size();) {
        std::size_t to = from;
        while (to < tokens.size() && !(tokens[to].kind == TokenKind::Symbol && in_list(tokens[to].raw, {".", "?", "!", ";"})))
            ++to;
        std::optional<std::pair<std::size_t, std::size_t>> marker;
        std::vector<std::size_t> values;
        bool other = false;
        for (std::size_t k = from; k < to; ++k) {
            if (!marker)
                if (const auto end = even_chances_at(tokens, k)) {
                    marker.emplace(k, *end);
                    k = *end;
                    continue;
                }
            if (tokens[k].kind != TokenKind::Number || state.used_tokens[k]) continue;
            if (k + 1 < tokens.size() && tokens[k + 1].raw == "%") other = true;
            values.push_back(k);
        }
        if (marker && !other && values.size() == 2) {
            JsonValue list = JsonValue::array();
            for (const std::size_t v : values) {
                std::size_t w = v;
                while (w > from && (tokens[w - 1].raw == "$" || tokens[w - 1].text == "a")) --w;
                const bool loss = w > from && says_loss(tokens[w - 1]);
                if (loss && tokens[v].value < 0) return false;  // "lose -200" says no one sign
                list.push(json_number_from_double(loss ? -tokens[v].value : tokens[v].value));
            }
            // "a 70/30 gamble between $120,000 and $30,000": the chances in the outcomes' order.
            const bool split = tokens[marker->first].kind == TokenKind::Number && marker->second == marker->first + 2;
            JsonValue halves = JsonValue::array();
            halves.push(json_number_from_double(split ? tokens[marker->first].value / 100.0 : 0.5));
            halves.push(json_number_from_double(split ? tokens[marker->second].value / 100.0 : 0.5));
            place_read_value(state, outcomes, InputValue::json_value(std::move(list)));
            place_read_value(state, probabilities, InputValue::json_value(std::move(halves)));
            for (const std::size_t v : values) state.used_tokens[v] = true;
            // Its words are read with it ("the other half" too): they ask for nothing.
            for (std::size_t k = marker->first; k <= marker->second; ++k) state.used_tokens[k] = true;
            for (std::size_t k = marker->second; k < to; ++k)
                if (tokens[k].text == "half") state.used_tokens[k] = true;
            return true;
        }
        from = to + 1;
    }
    return false;
}

// Principle chance_before_its_outcome: each chance told before its outcome, in the clause that
// tells it ("30% chance of a $200,000 profit, 50% chance of $50,000, and a 20% chance we lose
// $40,000"). Two or more, whose chances sum to 1, or nothing is read.
bool read_chances_before_outcomes(PlacementState& state, const InputDecl& outcomes, const InputDecl& probabilities) {
    const auto& tokens = state.tokens;
    JsonValue values = JsonValue::array(), chances = JsonValue::array();
    std::vector<std::size_t> used;
    double sum = 0.0;
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Number || state.used_tokens[k] || tokens[k + 1].raw != "%" ||
            !in_list(tokens[k + 2].text, {"chance", "probability"}))
            continue;
        bool loss = false;
        std::optional<std::size_t> value;
        for (std::size_t j = k + 3; j < tokens.size() && j <= k + 9; ++j) {
            if (tokens[j].raw == "," || is_clause_end_symbol(tokens[j])) break;
            if (says_loss(tokens[j])) loss = true;
            if (tokens[j].kind == TokenKind::Number) {
                if (state.used_tokens[j] || (j + 1 < tokens.size() && tokens[j + 1].raw == "%")) return false;
                value = j;
                // "a $40,000 loss": the loss after its value.
                if (j + 1 < tokens.size() && says_loss(tokens[j + 1])) loss = true;
                break;
            }
        }
        if (!value) return false;
        if (loss && tokens[*value].value < 0) return false;
        values.push(json_number_from_double(loss ? -tokens[*value].value : tokens[*value].value));
        chances.push(json_number_from_double(tokens[k].value / 100.0));
        sum += tokens[k].value / 100.0;
        used.push_back(k);
        used.push_back(*value);
        k = *value;
    }
    // "a 40% chance we win and make $300k, otherwise we lose the $20k bid cost": the rest of the
    // chance goes to the outcome told after "otherwise".
    if (values.size() == 1 && sum < 1.0)
        if (const auto rest = outcome_otherwise(state, used.back() + 1)) {
            values.push(json_number_from_double(rest->first));
            chances.push(json_number_from_double(1.0 - sum));
            sum = 1.0;
            if (rest->second) used.push_back(*rest->second);
        }
    if (values.size() < 2 || std::fabs(sum - 1.0) > 1e-9) return false;
    place_read_value(state, outcomes, InputValue::json_value(std::move(values)));
    place_read_value(state, probabilities, InputValue::json_value(std::move(chances)));
    for (const std::size_t k : used) state.used_tokens[k] = true;
    return true;
}

}  // namespace

// Principle outcomes_with_their_chances: each outcome, or a list of them, followed by its chance or
// theirs in the same order ("pays $1000 with probability 0.6 or loses $200 with probability 0.4",
// "50,000, 100,000 or 200,000 with probabilities 25%, 50% and 25%", "300 w.p. 0.25", "50000 or
// 150000, each with probability 0.5"), one outcome with the rest of the chance "otherwise", or two
// outcomes called "fifty-fifty" or "equally likely". As many chances as outcomes, or nothing is read.
void read_outcomes_with_their_chances(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* outcomes = vector_input_with_role(state.capability, role::kOutcomes);
    const InputDecl* probabilities = vector_input_with_role(state.capability, role::kOutcomeProbabilities);
    if (!outcomes || !probabilities || state.placed_values.contains(outcomes->symbol) ||
        state.placed_values.contains(probabilities->symbol))
        return;
    JsonValue values = JsonValue::array(), chance_list = JsonValue::array();
    std::vector<std::size_t> used;
    double first_chance = 0.0;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        std::vector<std::size_t> run, numbers;
        std::vector<double> chances;
        double sign = 1.0;
        if (const auto from = chances_start(tokens, i)) {
            // The values after the chances read already.
            run = values_listed_before(state, i, sign, used.empty() ? 0 : used.back() + 1);
            chances = chances_listed_after(state, *from, numbers);
            // "each with probability 0.5", "probability 0.5 each": one chance for every value.
            const bool each = (i > 0 && tokens[i - 1].text == "each") ||
                              (numbers.size() == 1 && numbers[0] + 1 < tokens.size() && tokens[numbers[0] + 1].text == "each");
            if (each && chances.size() == 1) chances.assign(run.size(), chances[0]);
        } else if (values.size() == 0 && (tokens[i].text == "fifty-fifty" ||
                                          (tokens[i].text == "equally" && tokens[i + 1].text == "likely"))) {
            run = values_listed_before(state, i, sign);
            if (run.size() == 2 && sign > 0) chances = {0.5, 0.5};
        } else {
            continue;
        }
        if (run.empty() || run.size() != chances.size()) return;
        if (values.size() == 0) first_chance = chances[0];
        for (const std::size_t r : run) values.push(json_number_from_double(sign < 0 ? -std::fabs(tokens[r].value) : tokens[r].value));
        for (const double c : chances) chance_list.push(json_number_from_double(c));
        used.insert(used.end(), run.begin(), run.end());
        used.insert(used.end(), numbers.begin(), numbers.end());
        if (numbers.empty()) break;  // two outcomes at even chances are the whole story
        i = numbers.back();
    }
    // "pays $1000 with probability 0.6 and nothing otherwise": the rest of the chance.
    if (values.size() == 1 && first_chance > 0.0 && first_chance < 1.0)
        if (const auto rest = outcome_otherwise(state, used.back() + 1)) {
            values.push(json_number_from_double(rest->first));
            chance_list.push(json_number_from_double(1.0 - first_chance));
            if (rest->second) used.push_back(*rest->second);
        }
    if (values.size() >= 2) {
        place_read_value(state, *outcomes, InputValue::json_value(std::move(values)));
        place_read_value(state, *probabilities, InputValue::json_value(std::move(chance_list)));
        for (const std::size_t k : used) state.used_tokens[k] = true;
        return;
    }
    if (values.size() == 1) return;
    if (!read_even_chances(state, *outcomes, *probabilities))
        read_chances_before_outcomes(state, *outcomes, *probabilities);
}

namespace {

bool ends_state_clause(const Token& t) {
    return t.kind == TokenKind::Symbol && in_list(t.raw, {";", ".", "?", "!", "("});
}


// One state's clause: "if demand turns out strong, launching now earns 500 and waiting earns 200".
struct StateClause {
    std::vector<std::string> state_words;  // the content words that name the state
    std::vector<std::size_t> state_negations;  // "if it isn't", "if it doesn't respond"
    std::optional<std::size_t> chance;        // "if it rains tomorrow (40% chance)": its chance, told with it
    std::vector<std::pair<std::string, double>> payoffs;  // (action's words, value), in written order
    std::vector<std::size_t> numbers, negations;
    std::size_t start = 0, end = 0;
};

// A loss table's clauses tell each action's loss by what it costs.
std::optional<StateClause> state_clause(const PlacementState& state, std::size_t at, bool losses) {
    const auto& tokens = state.tokens;
    StateClause c;
    c.start = at;
    std::size_t k = at + 1;
    // "...; otherwise stocks gain 15 and bonds gain 4": the other state, named by no word.
    const bool otherwise = tokens[at].text == "otherwise";
    if (otherwise) {
        c.state_negations.push_back(at);
        c.state_words.push_back("otherwise");
        if (k < tokens.size() && tokens[k].raw == ",") ++k;
        --k;  // the loop below stops at once
    }
    for (; !otherwise && k < tokens.size() && tokens[k].raw != ","; ++k) {
        // "(40% chance)", "(probability 0.4)": the state's chance in brackets.
        if (tokens[k].raw == "(" && !c.chance) {
            c.chance = chance_in_brackets(state, k);
            if (!c.chance) return std::nullopt;
            continue;
        }
        if (tokens[k].kind != TokenKind::Word || ends_state_clause(tokens[k])) return std::nullopt;
        const std::string w = without_apostrophes(tokens[k].text);
        if (is_negation_word(w)) c.state_negations.push_back(k);
        if (!is_stop_word(w) || is_negation_word(w)) c.state_words.push_back(w);  // "if not, ..."
    }
    if (k >= tokens.size() || c.state_words.empty()) return std::nullopt;
    ++k;
    while (k < tokens.size() && !ends_state_clause(tokens[k])) {
        std::string action;
        bool loss = false;
        std::vector<std::size_t> negations;
        const auto verb = [&](std::string_view w) {
            return losses ? in_list(w, {"cost", "costs"}) : is_gain_verb(w) || is_lose_verb(w);
        };
        while (k < tokens.size() && tokens[k].kind == TokenKind::Word) {
            const std::string& w = tokens[k].text;
            if (verb(w)) {
                loss = is_lose_verb(w);
            } else if (!in_list(w, {"me", "us", "only", "about", "in", "still", "also"})) {
                if (!action.empty() && verb(tokens[k - 1].text))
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
        // "launching loses 200 while holding still earns 50".
        if (k < tokens.size() && (in_list(tokens[k].text, {"and", "while", "whereas", "but"}) || tokens[k].raw == ",")) ++k;
        if (k < tokens.size() && in_list(tokens[k].text, {"and", "while", "whereas", "but"})) ++k;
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
    const bool losses = !payoffs && (payoffs = input_with_role(state.capability, role::kLosses));
    if (!payoffs || payoffs->type != "matrix" || state.placed_values.contains(payoffs->symbol)) return;
    std::vector<StateClause> clauses;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // "If demand is high, ...", "In a recession, ...", "otherwise ...".
        if (!in_list(tokens[i].text, {"if", "when", "in", "under", "during", "otherwise"})) continue;
        if (tokens[i].text == "otherwise" && clauses.size() != 1) continue;
        const bool starts = i == 0 || ends_state_clause(tokens[i - 1]) || tokens[i - 1].raw == ",";
        if (!starts) continue;
        auto c = state_clause(state, i, losses);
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
    // "If the appendix is inflamed, ...; if it isn't, ...": of two states, one named as the other's
    // negation is the other state.
    if (clauses.size() == 2 && clauses[0].state_negations.empty() != clauses[1].state_negations.empty())
        for (const auto& c : clauses)
            state.reading.negations_read.insert(state.reading.negations_read.end(), c.state_negations.begin(),
                                                c.state_negations.end());

    // The chances told with the states: each state's, or all but one.
    if (std::any_of(clauses.begin(), clauses.end(), [](const StateClause& c) { return c.chance.has_value(); })) {
        std::vector<std::optional<std::size_t>> at;
        for (const auto& c : clauses) at.push_back(c.chance);
        place_chances_told(state, at);
        return;
    }
    // The states' chances, told by each state's own words; a state named by a negation ("if it
    // isn't inflamed") has none, for its words name the other state.
    std::vector<std::vector<std::string>> own(clauses.size());
    for (std::size_t s = 0; s < clauses.size(); ++s)
        for (const auto& w : clauses[s].state_negations.empty() ? clauses[s].state_words : std::vector<std::string>{})
            if (std::none_of(clauses.begin(), clauses.end(), [&](const StateClause& o) {
                    return &o != &clauses[s] && o.state_negations.empty() &&
                           std::find(o.state_words.begin(), o.state_words.end(), w) != o.state_words.end();
                }))
                own[s].push_back(w);
    // The readings of a test under the states, each state named by its own words.
    read_signal_rows(state, own);
    read_state_chances(state, own, clauses.front().start, clauses.back().end);
}

// Principle bounds_of_a_scale: "on a 0-100 loss scale", "on a scale of 1 to 10", "(in $1000s)": the
// numbers that bound a scale or name the unit say what the values are measured in, and are no values
// themselves.
void read_scale_bounds(PlacementState& state) {
    const auto& tokens = state.tokens;
    const auto number = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Number; };
    const auto to_word = [&](std::size_t k) {
        return k < tokens.size() && (tokens[k].raw == "-" || tokens[k].raw == "\u2013" || tokens[k].text == "to");
    };
    for (std::size_t j = 0; j < tokens.size(); ++j) {
        if (!in_list(tokens[j].text, {"scale", "scales"})) continue;
        std::optional<std::size_t> low;
        // "a 0-100 loss scale": the bounds before, at most one word between.
        for (std::size_t k = j >= 4 ? j - 4 : 0; k + 2 < j && !low; ++k)
            if (number(k) && to_word(k + 1) && number(k + 2) && k + 4 >= j) low = k;
        // "a scale of 0 to 100", "a scale from 1 to 10".
        if (!low && j + 4 < tokens.size() && in_list(tokens[j + 1].text, {"of", "from"}) && number(j + 2) &&
            to_word(j + 3) && number(j + 4))
            low = j + 2;
        if (!low || !(tokens[*low + 2].value > tokens[*low].value) || tokens[*low + 2].value < 0) continue;
        state.used_tokens[*low] = state.used_tokens[*low + 2] = true;
    }
    // "(in $1000s)", "in 1000s of dollars", "in units of 1000": the unit the values are told in.
    for (std::size_t j = 0; j + 2 < tokens.size(); ++j) {
        if (tokens[j].text != "in") continue;
        std::size_t k = j + 1;
        if (tokens[k].raw == "$" || tokens[k].raw == "\u20ac" || tokens[k].raw == "\u00a3") ++k;
        const bool of_units = k + 2 < tokens.size() && tokens[k].text == "units" && tokens[k + 1].text == "of";
        if (of_units) k += 2;
        if (!number(k) || !(tokens[k].value == 1e3 || tokens[k].value == 1e6)) continue;
        if (of_units) {
            state.used_tokens[k] = true;
        } else if (k + 1 < tokens.size() && !tokens[k + 1].spaced && tokens[k + 1].raw == "s") {
            state.used_tokens[k] = state.used_tokens[k + 1] = true;
        }
    }
}

// Principle no_chances_for_a_choice_without_them: "no probabilities are available", "without
// knowing the chances" tells a decision made without them; a capability that takes no probability
// at all reads it as said, while one that does still doubts it.
void read_no_chances(PlacementState& state) {
    const auto& tokens = state.tokens;
    const auto chance_word = [](const std::string& w) {
        return w.starts_with("probabilit") || w.starts_with("chance") || w.starts_with("likelihood") || w == "odds" ||
               w == "likely";
    };
    // "no idea of the demand probabilities", "without knowing the odds": a few words before, in
    // the same clause.
    std::vector<std::size_t> negations;
    for (std::size_t j = 1; j < tokens.size(); ++j) {
        if (!chance_word(tokens[j].text)) continue;
        for (std::size_t k = j; k-- > 0 && j - k <= 5;) {
            if (is_clause_end_symbol(tokens[k]) || tokens[k].raw == ",") break;
            if (tokens[k].kind == TokenKind::Word && is_negation_word(without_apostrophes(tokens[k].text)))
                negations.push_back(k);
        }
    }
    if (negations.empty()) return;
    for (const auto& in : state.capability.inputs)
        if (in.meaning.find("probabilit") != std::string::npos || in.meaning.find("chance") != std::string::npos)
            return;
    state.reading.negations_read.insert(state.reading.negations_read.end(), negations.begin(), negations.end());
}

}  // namespace quorin

namespace quorin {

// Principle numbers_of_the_subject: a number that names what a decision is about ("the pump on line
// 3", "Ward 7 must choose") or says how much of it there is ("I farm 200 acres", "we run 12 stores")
// is no value of the table. Read so only once the table and every required input are read, and only
// in a sentence of its own with no other number and no word of chance or money: every value the
// decision takes is placed already, so the number can be nothing it needs.
void read_numbers_of_the_subject(PlacementState& state) {
    const auto& tokens = state.tokens;
    const InputDecl* table = input_with_role(state.capability, role::kPayoffs);
    if (!table) table = input_with_role(state.capability, role::kLosses);
    if (!table || !state.placed_values.contains(table->symbol)) return;
    // A choice is named, never given by a number, and is read later.
    for (const auto& in : state.capability.inputs)
        if (in.required && in.type != "choice" && !state.placed_values.contains(in.symbol)) return;
    const auto word = [&](std::size_t k) {
        return tokens[k].kind == TokenKind::Word && !is_stop_word(tokens[k].text) && !says_chance(tokens[k]);
    };
    for (std::size_t from = 0; from < tokens.size();) {
        std::size_t to = from;
        while (to < tokens.size() && !(tokens[to].kind == TokenKind::Symbol && in_list(tokens[to].raw, {".", "?", "!", ";"})))
            ++to;
        std::vector<std::size_t> numbers;
        bool valued = false;  // money or chance told in the sentence
        for (std::size_t k = from; k < to; ++k) {
            if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::Group) numbers.push_back(k);
            valued = valued || says_chance(tokens[k]) || says_loss(tokens[k]) || is_gain_verb(tokens[k].text) ||
                     in_list(tokens[k].raw, {"%", "$", "=", "\u20ac", "\u00a3"}) ||
                     in_list(fold_word(tokens[k].text), {"cost", "dollar", "euro", "pound", "thousand", "million", "k",
                                                         "payoff", "profit"});
        }
        const std::size_t k = numbers.empty() ? 0 : numbers[0];
        if (numbers.size() == 1 && !valued && !state.used_tokens[k] && tokens[k].kind == TokenKind::Number &&
            tokens[k].value >= 1 && std::trunc(tokens[k].value) == tokens[k].value) {
            // "line 3", "Ward 7": the number right after the name it ends, at the sentence's start or
            // after a word that places or owns it.
            const bool label = k > from && word(k - 1) &&
                               (k - 1 == from || in_list(tokens[k - 2].text, {"on", "in", "at", "of", "for", "from",
                                                                              "the", "our", "my", "their", "your"}));
            // "farm 200 acres", "run 12 stores", "a team of 40 nurses": how much of the subject there is.
            const bool measure = k > from && k + 1 < to && word(k + 1) && tokens[k + 1].text.ends_with("s") &&
                                 in_list(tokens[k - 1].text, {"farm", "farms", "run", "runs", "own", "owns", "manage",
                                                              "manages", "operate", "operates", "employ", "employs",
                                                              "of", "our", "my", "have", "has"});
            if (label || measure) state.used_tokens[k] = true;
        }
        from = to + 1;
    }
}

}  // namespace quorin

namespace quorin {

// Principle a_story_of_payoffs: a story that tells what each action brings in each state ("launching
// gains 50 if demand is high and loses 20 if it's low; not launching gives 5 either way") is a
// decision, though it names no word of one ("payoff", "expected value"). When no reading the words
// ranked took the table, the capabilities that take a payoff table are read too, and those that
// read the question whole and name the result it asks for stand beside the others, below them.
void read_story_of_payoffs(const CapabilityIndex& index, const Engine& engine, const std::vector<Token>& tokens,
                           std::vector<Reading>& readings) {
    const auto takes_table = [](const Capability& c) {
        const InputDecl* table = input_with_role(c, role::kPayoffs);
        if (!table) table = input_with_role(c, role::kLosses);
        return table && table->type == "matrix" ? table : nullptr;
    };
    if (readings.empty()) return;
    // Only a story that tells what acting gains or loses can hold a table no ranked reading took.
    const bool tells_payoffs = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.kind == TokenKind::Word &&
               (is_gain_verb(t.text) || is_lose_verb(t.text) || says_loss(t) ||
                in_list(fold_word(t.text), {"payoff", "profit", "cost", "gain", "revenue", "return"}));
    });
    if (!tells_payoffs) return;
    for (const auto& r : readings) {
        const Capability* c = find_capability(engine.procedures, r.key);
        if (const InputDecl* table = c ? takes_table(*c) : nullptr)
            if (std::any_of(r.inputs.begin(), r.inputs.end(), [&](const InputEntry& e) { return e.name == table->symbol; }))
                return;
    }
    float top = 0.0f;
    for (const auto& r : readings) top = std::max(top, r.score);
    for (const auto& c : engine.procedures) {
        if (!takes_table(c)) continue;
        Reading r = place_values(index, engine, c, tokens);
        // What it is asked for must be named, for the words chose none of these.
        if (!r.needs.empty() || r.unread != 0 || !r.target) continue;
        r.score = 0.5f * top;
        readings.push_back(std::move(r));
    }
}

}  // namespace quorin
