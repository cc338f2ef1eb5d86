// Lists stated in a question: bracketed or parenthesised groups and runs of numbers, given to
// the capability's list inputs by the words before them, or else in order.
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "ask/lists.hpp"
#include "ask/margin.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/value_doubts.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

// A bound that a question of at most 400 tokens never reaches.
constexpr std::size_t kMaxRunNumbers = 2000;

struct StatedList {
    std::size_t position;  // the group token, or the first number of the run
    JsonValue value;
    std::size_t last = position;  // the last number of the run
};

bool has_list_input(const Capability& capability) {
    return std::any_of(capability.inputs.begin(), capability.inputs.end(), takes_a_list);
}

bool fits(const JsonValue& list, const InputDecl& input) {
    const std::size_t depth = list_depth(list);
    if (input.type == "vector") return depth == 1;
    return (input.type == "matrix" || input.type == "edges") && depth == 2;
}

// An input of observed data ("observed counts", "the observations").
bool is_data_input(const InputDecl& input) {
    const auto words = text_words(input.meaning);
    return std::any_of(words.begin(), words.end(),
                       [](const std::string& w) { return w == "observed" || is_dataset_word(w); });
}

bool opens_pair(const Token& t) { return t.kind == TokenKind::Group && t.raw.starts_with('('); }

// The positions of a run of numbers joined by commas and at most one closing "and", starting
// at `first`: "3, 5, 7 and 2". A number that a comma follows after the "and" starts something
// else ("1, 2, 3 and 4, 5"), so the run stops before it.
std::vector<std::size_t> number_run(const std::vector<Token>& tokens, const std::vector<bool>& used,
                                    std::size_t first) {
    const std::size_t n = tokens.size();
    std::vector<std::size_t> run{first};
    for (;;) {
        std::size_t q = run.back() + 1;
        bool passed = false;
        if (q < n && tokens[q].raw == ",") {
            ++q;
            passed = true;
        }
        bool and_passed = false;
        if (q < n && tokens[q].text == "and") {
            ++q;
            passed = and_passed = true;
            if (q + 1 < n && tokens[q + 1].raw == ",") break;
        }
        if (!passed) break;
        if (q >= n || tokens[q].kind != TokenKind::Number || used[q]) break;
        if (run.size() == kMaxRunNumbers) break;
        run.push_back(q);
        if (and_passed) break;
    }
    return run;
}

std::vector<StatedList> find_lists(PlacementState& state) {
    const auto& tokens = state.tokens;
    const bool list_input = has_list_input(state.capability);
    std::size_t pair_groups = 0;
    for (const auto& t : tokens)
        if (opens_pair(t)) ++pair_groups;

    std::vector<StatedList> lists;
    std::size_t p = 0;
    while (p < tokens.size()) {
        const Token& t = tokens[p];
        if (state.used_tokens[p]) {
            ++p;
            continue;
        }
        if (t.kind == TokenKind::Group) {
            if (opens_pair(t) && pair_groups >= 2)
                state.reading.doubts.emplace_back("points written as pairs are read only by a documented form");
            if (auto list = parse_list_text(t.raw))
                lists.push_back({p, std::move(*list)});
            else
                state.reading.doubts.emplace_back("a list that is not a list of numbers");
            state.used_tokens[p] = true;
            ++p;
            continue;
        }
        if (t.kind == TokenKind::Number && list_input) {
            auto run = number_run(tokens, state.used_tokens, p);
            if (run.size() >= 3) {
                JsonValue value = JsonValue::array();
                for (auto k : run) {
                    value.push(json_number_from_double(tokens[k].value));
                    state.used_tokens[k] = true;
                }
                lists.push_back({p, std::move(value), run.back()});
                p = run.back() + 1;
                continue;
            }
        }
        ++p;
    }
    return lists;
}

// A list said with a word that makes it another quantity ("variances [...]" for standard
// uncertainties) is left unplaced. Whether the input is taken: a list that is no data at all (an
// interval's ends, a distribution's parameters) leaves it to the next list.
bool place_list(PlacementState& state, const StatedList& list, const InputDecl& input) {
    // A distribution's parameters ("Gamma(2, 1)") may be a prior's, never the data.
    const auto whole = std::find_if(state.shape.wholes.begin(), state.shape.wholes.end(),
                                    [&](const WrittenWhole& w) { return w.parameters && w.to == list.position + 1; });
    // Two numbers over which something runs ("over [0, 2]", "x in [1, 3]", "integration range: [1, 3]")
    // are an interval's ends, never the data.
    const StatedValue* stated = stated_value(state.shape, list.position);
    const auto is_interval = [](std::string_view w) { return is(Lex::Interval, w) || is(Lex::Interval, fold_word(w)); };
    bool interval = list.position > 0 && is(Lex::IntervalPreposition, state.tokens[list.position - 1].text);
    if (stated)
        for (std::size_t k = stated->head.first; k < stated->head.second; ++k)
            interval = interval || is_interval(state.tokens[k].text);
    interval = interval && list.value.size() == 2;
    std::optional<std::string> doubt;
    bool data = true;  // the list is a list of values at all
    if (whole != state.shape.wholes.end() && is_data_input(input)) {
        doubt = whole->doubt;
        data = false;
    } else if (interval && is_data_input(input)) {
        doubt = "'" + state.tokens[list.position].raw + "' gives the ends of an interval, not a list of data";
        data = false;
    } else {
        const ValueContext cx = value_context(state);
        doubt = part_of_a_run(cx, list.position, list.last);
        if (!doubt) doubt = said_with_doubt(cx, list.position, 0, input);
    }
    if (doubt) {
        state.reading.doubts.push_back(std::move(*doubt));
        ++state.reading.unread;
        return data;
    }
    state.placed_values.insert_or_assign(input.symbol, InputValue::json_value(list.value));
    return true;
}

// Places every list when the words before the lists pair each one clearly with an input; the
// lists stay for the placement in order otherwise.
bool place_by_words(PlacementState& state, const std::vector<StatedList>& lists,
                    const std::vector<const InputDecl*>& inputs) {
    std::vector<WordSet> input_words;
    input_words.reserve(inputs.size());
    for (const auto* input : inputs) input_words.push_back(input_word_set(*input));

    std::vector<std::vector<float>> rows;
    bool any_score = false;
    for (const auto& list : lists) {
        const auto context = value_context_words(state.tokens, list.position, 0);
        auto& row = rows.emplace_back();
        for (std::size_t c = 0; c < inputs.size(); ++c) {
            const float s =
                fits(list.value, *inputs[c]) ? context_score(context, input_words[c], state.index.word_weights) : 0.0f;
            any_score = any_score || s > 0.0f;
            row.push_back(s);
        }
    }
    const auto m = assign_by_margin(rows, 1.25f);
    if (m.free_rows.empty()) {
        for (auto [row, column] : m.pairs) place_list(state, lists[row], *inputs[column]);
        return true;
    }
    if (any_score) state.reading.doubts.emplace_back("which list is which is not clear from the words before them");
    return false;
}

void place_in_order(PlacementState& state, const std::vector<StatedList>& lists,
                    const std::vector<const InputDecl*>& inputs) {
    std::size_t k = 0;
    for (const auto& list : lists) {
        // An optional input that does not take this shape is passed over.
        while (k < inputs.size() && !fits(list.value, *inputs[k]) && !inputs[k]->required) ++k;
        if (k < inputs.size() && fits(list.value, *inputs[k])) {
            if (place_list(state, list, *inputs[k])) ++k;
        } else {
            ++state.reading.unread;
        }
    }
}

}  // namespace

void place_lists(PlacementState& state) {
    const auto lists = find_lists(state);
    if (lists.empty()) return;

    const WordSet placed = filled_symbols(state.placed_values);
    std::vector<const InputDecl*> inputs;
    std::size_t pos = 0;
    while (const InputDecl* input = next_list_input(state.capability.inputs, pos, placed)) inputs.push_back(input);

    if (lists.size() >= 2 && inputs.size() >= 2 && place_by_words(state, lists, inputs)) return;
    place_in_order(state, lists, inputs);
}

}  // namespace quorin
