// What a number says of how the others are counted rather than a value of its own ("index counting
// from 0"), and a count said as an adjective ("the 3-dimensional sequence").
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/units.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool is_word(const Token& t, std::string_view w) { return t.kind == TokenKind::Word && t.text == w; }

// Where the input's meaning says its numbering starts: "index of the point (0, 1, 2, ...)".
std::optional<int> counts_from(const InputDecl& input) {
    if (input.type != "integer") return std::nullopt;
    if (input.meaning.find("(0, 1, 2") != std::string::npos) return 0;
    if (input.meaning.find("(1, 2, 3") != std::string::npos) return 1;
    return std::nullopt;
}

}  // namespace

// Principle: a number that says where counting starts is no value. "index 10 (counting from 0)",
// "indexed from 0", "zero-based" tell how the index is written: read when they agree with where the
// capability's own index starts, and left unread otherwise, since the index written then is not
// the one the capability takes.
void read_index_origin(PlacementState& state) {
    const auto& tokens = state.tokens;
    std::optional<int> origin;
    for (const auto& input : state.capability.inputs)
        if (const auto o = counts_from(input)) origin = o;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (!(is_word(tokens[i], "counting") || is_word(tokens[i], "counted") || is_word(tokens[i], "indexed") ||
              is_word(tokens[i], "numbered") || is_word(tokens[i], "starting") || is_word(tokens[i], "starts")) ||
            !(is_word(tokens[i + 1], "from") || is_word(tokens[i + 1], "at")))
            continue;
        const std::size_t v = i + 2;
        if (tokens[v].kind != TokenKind::Number || state.used_tokens[v]) continue;
        if (!origin || !(tokens[v].value == 0.0 || tokens[v].value == 1.0)) continue;
        if (tokens[v].value != static_cast<double>(*origin)) {
            state.used_tokens[v] = true;
            ++state.reading.unread;
            continue;
        }
        state.used_tokens[i] = state.used_tokens[i + 1] = state.used_tokens[v] = true;
    }
}

// Principle: a count said as an adjective is the count it names: "the 3-dimensional Halton
// sequence" has dimension 3, as "a 2-input model" has two inputs. The word after the hyphen is the
// adjective of a word naming a whole-number input ("dimensional" of "dimension").
void read_count_as_adjective(PlacementState& state) {
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || state.used_tokens[i] || tokens[i + 1].raw != "-" ||
            tokens[i + 1].spaced || tokens[i + 2].spaced || tokens[i + 2].kind != TokenKind::Word)
            continue;
        const std::string& adjective = tokens[i + 2].text;
        if (adjective.size() < 6 || !adjective.ends_with("al")) continue;
        const std::string noun = adjective.substr(0, adjective.size() - 2);
        const InputDecl* input = nullptr;
        bool one = true;
        for (const auto& candidate : state.capability.inputs) {
            if (candidate.type != "integer" || !input_word_set(state.capability, candidate).contains(noun)) continue;
            one = one && !input;
            input = &candidate;
        }
        const auto n = exact_whole_number(tokens[i].raw);
        if (!input || !one || !n || *n < 1) continue;
        place_read_value(state, *input, InputValue::integer(*n));
        state.used_tokens[i] = state.used_tokens[i + 1] = state.used_tokens[i + 2] = true;
    }
}

}  // namespace quorin

namespace quorin {

// Principle: a number that tells of a list the question gives is no value of its own: the total
// of a list of counts ("In 30 rolls the faces come up 4, 6, 5, 3, 7 and 5 times") when it is their
// sum, and a range numbering its items ("the faces 1 to 6") when it runs from 1 to their number.
bool tells_of_a_list(PlacementState& state, std::size_t p) {
    const auto& tokens = state.tokens;
    const auto n = exact_whole_number(tokens[p].raw);
    if (!n || *n < 1 || p + 1 >= tokens.size()) return false;
    std::vector<std::int64_t> sums;
    std::vector<std::size_t> lengths;
    for (const auto& [symbol, value] : state.placed_values) {
        if (!value.is_json() || !value.json().is_array() || value.json().size() < 2) continue;
        lengths.push_back(value.json().size());
        std::int64_t sum = 0;
        bool whole = true;
        for (const auto& item : value.json().items()) {
            const auto x = item.as_f64();
            whole = whole && x && *x >= 0 && *x == static_cast<double>(static_cast<std::int64_t>(*x));
            if (whole) sum += static_cast<std::int64_t>(*x);
        }
        if (whole) sums.push_back(sum);
    }
    // "1 to 6", "1-6": the range's first number, after the word it numbers; its last is read with it.
    if (*n == 1 && p > 0 && tokens[p - 1].kind == TokenKind::Word && p + 2 < tokens.size() &&
        (is_word(tokens[p + 1], "to") || tokens[p + 1].raw == "-" || tokens[p + 1].raw == "\u2013") &&
        tokens[p + 2].kind == TokenKind::Number)
        if (const auto last = exact_whole_number(tokens[p + 2].raw))
            for (const std::size_t length : lengths)
                if (static_cast<std::int64_t>(length) == *last) {
                    state.used_tokens[p + 2] = true;
                    return true;
                }
    // "30 rolls", "in 30 draws": a total, a whole number before the plural noun it counts.
    if (*n < 2 || tokens[p + 1].kind != TokenKind::Word || !number_is_pure(scan_unit_after(tokens, tokens.size(), p)))
        return false;
    const std::string& noun = tokens[p + 1].text;
    if (noun.size() < 4 || noun.back() != 's' || fold_word(noun) == noun) return false;
    return std::find(sums.begin(), sums.end(), *n) != sums.end();
}

}  // namespace quorin

namespace quorin {

// Principle: a span of time that bounds the event ("the chance of a seal failing within 5 years")
// says what the event is, not a value, for a capability that measures nothing in units of time and
// takes no list (counts per interval, whose interval the span may tell).
void read_window_of_event(PlacementState& state) {
    for (const auto& input : state.capability.inputs)
        if (dimensioned_kind(state.engine, input.kind) || input.type == "vector" || input.type == "matrix") return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (!is_word(tokens[i], "within") || tokens[i + 1].kind != TokenKind::Number || state.used_tokens[i + 1]) continue;
        if (!in_list(fold_word(tokens[i + 2].text), {"year", "month", "week", "day", "hour", "minute"})) continue;
        state.used_tokens[i + 1] = true;
    }
}

}  // namespace quorin
