#include <cstdio>
#include <cstdlib>
// Free numbers placed by the words around them, and choices by their names.
#include "ask/place.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ask/margin.hpp"
#include "ask/output.hpp"
#include "ask/roles.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

struct FreeNumber {
    std::size_t position;
    std::optional<UnitReading> unit;
    bool percent;  // a share: written with a percent sign, or as "2 in 1000"
    std::vector<ContextWord> context;
    std::optional<double> share = std::nullopt;  // "2 in 1000": the share it writes
};

// "affects 2 in 1000 people": a share written as a count in a whole, the number of tokens after
// the first number that it spans, or 0. Not before a count of trials ("7 in 20 tosses").
std::size_t share_after(const std::vector<Token>& tokens, std::size_t p) {
    if (p + 2 >= tokens.size() || tokens[p + 1].text != "in" || tokens[p + 2].kind != TokenKind::Number) return 0;
    const auto a = exact_whole_number(tokens[p].raw);
    const auto b = exact_whole_number(tokens[p + 2].raw);
    if (!a || !b || *a <= 0 || *a >= *b) return 0;
    if (p + 3 < tokens.size())
        for (std::string_view w : {"trial", "toss", "flip", "attempt", "draw", "time", "tries", "game"})
            if (tokens[p + 3].text.starts_with(w)) return 0;
    return 2;
}

WordSet filled_symbols(const PlacedValues& placed) {
    WordSet filled;
    for (const auto& [symbol, value] : placed) filled.insert(symbol);
    return filled;
}

// How many tokens after the number at p say it is a percentage: "%", "percent", "percentage points".
std::size_t percent_after(const std::vector<Token>& tokens, std::size_t p) {
    if (p + 1 >= tokens.size()) return 0;
    if (tokens[p + 1].raw == "%" || tokens[p + 1].text == "percent") return 1;
    if (tokens[p + 1].text == "percentage" && p + 2 < tokens.size() &&
        (tokens[p + 2].text == "points" || tokens[p + 2].text == "point"))
        return 2;
    return 0;
}

// A percentage stands for a share, a rate, a probability or a level, never for a half-width or a
// mean ("a 95% half-width of 0.01" gives the 95% to the level or to nothing).
bool takes_percent(const InputDecl& input) {
    for (std::string_view w : {"percent", "fraction", "probability", "proportion", "rate", "level", "share"})
        if (reading_names_contain(input, w)) return true;
    return false;
}

// The meaning names no particular quantity ("value", "x").
bool meaning_is_generic(const InputDecl& input) {
    for (const auto& w : reading_words(input))
        if (!is_dataset_word(w) && utf8_char_count(w) >= 2) return false;
    return true;
}

// The tokens with the head words of the asked phrase blanked out (a symbol that the context
// scan passes over).
std::vector<Token> without_asked_phrase(const std::vector<Token>& tokens) {
    std::vector<Token> out = tokens;
    const auto head = asked_phrase(tokens);
    if (head.empty()) return out;
    const auto [v, e] = find_question_verb(tokens);
    // Without a question verb nothing is asked: "the posterior mean is 4" describes the number.
    const bool verb = asks_as_verb(tokens, v);
    if (!verb) return out;
    std::size_t j = 0;
    std::size_t k = verb ? asked_phrase_start(tokens, v, e) : v;
    const auto blank = [&](std::size_t at) {
        out[at] = Token{"\u00b7", "\u00b7", tokens[at].value, tokens[at].spaced, TokenKind::Symbol};
    };
    for (; k < e && k < tokens.size() && j < head.size(); ++k) {
        if (tokens[k].kind == TokenKind::Word && without_apostrophes(tokens[k].text) == head[j]) {
            blank(k);
            ++j;
        } else if (j > 0) {
            break;
        }
    }
    // "into odds in favour": the words after "in" say which result, as the head does.
    if (j == head.size() && k < e && k < tokens.size() && tokens[k].text == "in") {
        const auto phrase = read_quantity_phrase(tokens, k - j, e);
        blank(k++);
        for (std::size_t w = 0; w < phrase.of_words.size() && k < e && tokens[k].kind == TokenKind::Word; ++k) {
            if (without_apostrophes(tokens[k].text) == phrase.of_words[w]) ++w;
            blank(k);
        }
    }
    return out;
}

// The position of the preposition that ends the words describing the number at `position`: the
// first one past a content word of its own ("H1" in "in favour of H1 is 6" is too short to be one). In "a beta
// posterior with alpha 12" the number is described by "alpha", not by "beta posterior"; in "a mean of 2" the "of" comes
// before any such word.
std::optional<std::size_t> phrase_start(const std::vector<Token>& tokens, std::size_t position) {
    static constexpr std::array<std::string_view, 13> kConnectors = {
        "with", "of", "for", "from", "given", "under", "after", "before", "in", "at", "on", "to", "by"};
    // "the probability of disease after 2 positive tests": a connector right before the number, with
    // the words after it naming it, starts its phrase; the asked words before are not its own.
    std::size_t next = position + 1 + percent_after(tokens, position);  // past "%" or "percent"
    // "a known sd of 6 mmHg": the unit names no number, whatever its letters.
    if (next == position + 1)
        if (const auto unit = scan_unit_after(tokens, tokens.size(), position); unit && !number_is_pure(unit))
            next += unit->span;
    if (position > 0 && next < tokens.size() && tokens[next].kind == TokenKind::Word &&
        std::find(kConnectors.begin(), kConnectors.end(), tokens[position - 1].text) != kConnectors.end() &&
        !is_phrase_break_word(tokens[next].text) && is_content_word(fold_word(without_apostrophes(tokens[next].text))))
        return position - 1;
    bool own_word = false;
    // "a pre-test probability of pulmonary embolism of 25%", "the chance of appendicitis at 40%": what
    // the number follows is itself "of" something, and the whole names the number.
    bool of_of = position > 0 && (tokens[position - 1].text == "of" || tokens[position - 1].text == "at");
    for (std::size_t k = position; k-- > 0;) {
        if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::Group) break;
        if (tokens[k].kind != TokenKind::Word) continue;
        if (own_word && std::find(kConnectors.begin(), kConnectors.end(), tokens[k].text) != kConnectors.end()) {
            if (of_of && tokens[k].text == "of" && k + 1 < position - 1) {
                of_of = false;
                continue;
            }
            return k;
        }
        own_word = own_word || is_content_word(fold_word(without_apostrophes(tokens[k].text)));
    }
    return std::nullopt;
}

// "(failures per 1000 hours)", "(cases per 100,000 people)": a power of ten after "per" and before
// a word, in brackets that hold words and that number alone.
bool unit_scale_aside(const std::vector<Token>& tokens, std::size_t p) {
    if (p == 0 || tokens[p - 1].text != "per" || p + 1 >= tokens.size() || tokens[p + 1].kind != TokenKind::Word)
        return false;
    const double v = tokens[p].value;
    if (!(v >= 10.0) || std::pow(10.0, std::round(std::log10(v))) != v) return false;
    std::size_t open = p;
    while (open > 0 && p - open <= 4 && tokens[open - 1].kind == TokenKind::Word) --open;
    if (open == 0 || tokens[open - 1].raw != "(") return false;
    std::size_t close = p + 1;
    while (close < tokens.size() && close - p <= 4 && tokens[close].kind == TokenKind::Word) ++close;
    return close < tokens.size() && tokens[close].raw == ")";
}

// The context words of the number, read as if a comma stood at the start of its own phrase.
// `copy` is made from `tokens` the first time a phrase start is marked, and restored after.
std::vector<ContextWord> own_context_words(const std::vector<Token>& tokens, std::optional<std::vector<Token>>& copy,
                                           std::size_t position, std::size_t span) {
    const auto cut = phrase_start(tokens, position);
    if (!cut) return value_context_words(tokens, position, span);
    if (!copy) copy = tokens;
    Token& t = (*copy)[*cut];
    const Token kept = t;
    t = Token{",", ",", kept.value, kept.spaced, TokenKind::Symbol};
    auto words = value_context_words(*copy, position, span);
    t = kept;
    return words;
}

// "a normal with mean 0 and sd 2 to one with mean 0 and sd 1": the first and the second of two
// inputs of one role ("first mean", "second mean"), which the words cannot tell apart, take the two
// numbers best named by them in the order written. Not when the question itself orders them
// otherwise ("second ... first", "from").
void split_numbered_twins(const std::vector<Token>& tokens, const std::vector<FreeNumber>& numbers,
                          const std::vector<const InputDecl*>& columns, std::vector<std::vector<float>>& scores) {
    std::size_t first_word = tokens.size(), second_word = tokens.size();
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].text == "first" && first_word == tokens.size()) first_word = k;
        if (tokens[k].text == "second" && second_word == tokens.size()) second_word = k;
    }
    if (second_word < first_word) return;
    for (std::size_t c1 = 0; c1 < columns.size(); ++c1) {
        const std::string& r1 = columns[c1]->role;
        if (!r1.starts_with("first ")) continue;
        const std::string r2 = nth_role(1, std::string_view(r1).substr(6));
        std::size_t c2 = columns.size();
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c]->role == r2 && columns[c]->type == columns[c1]->type) c2 = c;
        if (c2 == columns.size()) continue;
        std::vector<std::size_t> rows;
        for (std::size_t r = 0; r < numbers.size(); ++r) {
            const float s = scores[r][c1];
            if (!(s > 0.0f) || s != scores[r][c2]) continue;
            bool best = true;
            for (std::size_t c = 0; c < columns.size(); ++c) best = best && !(scores[r][c] > s);
            if (best) rows.push_back(r);
        }
        if (rows.size() != 2) continue;
        // "to one with mean 0 from one with mean 1" names the first one second; "KL(posterior ||
        // prior)" names the order by its bar, not by the place of mention.
        bool from_between = false;
        for (std::size_t k = numbers[rows[0]].position + 1; k < numbers[rows[1]].position; ++k)
            from_between = from_between || tokens[k].text == "from";
        bool bar = false;
        for (const auto& t : tokens) bar = bar || t.raw == "|" || t.raw == "‖";
        if (from_between || bar) continue;
        scores[rows[0]][c2] = 0.0f;
        scores[rows[1]][c1] = 0.0f;
    }
}

// "a normal prior with mean 100 and sd 10": every value listed after "with" belongs to the prior,
// though "sd 10" past the "and" no longer sees the word. Not past a comma, where the list may
// have moved on ("..., data mean 53"). So does a value after "a prior centred at 10 with" or
// "a prior centred on the null value with".
bool described_as_prior(const std::vector<Token>& tokens, std::size_t position) {
    std::size_t k = position;
    for (std::size_t steps = 0; k > 0 && steps < 12; ++steps) {
        const Token& t = tokens[--k];
        if (t.kind == TokenKind::Word && t.text == "with") {
            for (std::size_t j = k, words = 0; j > 0 && words < 7; ++words) {
                const Token& o = tokens[--j];
                if (o.kind == TokenKind::Number) continue;
                if (o.kind != TokenKind::Word) break;
                if (o.text == "prior") return true;
            }
            return false;
        }
        if (t.kind == TokenKind::Number || (t.kind == TokenKind::Word && t.text != "of" && t.text != "for"))
            continue;
        return false;
    }
    return false;
}

// "A sample of 16 has mean 53": the subject of "has" says whose mean it is, though "16" stops the
// words around 53 before it. Only the words that name a whose: sample, prior, posterior.
std::optional<std::string> owner_with_has(const std::vector<Token>& tokens, std::size_t position) {
    std::size_t k = position;
    for (std::size_t words = 0; k > 0 && words < 4; ++words) {
        const Token& t = tokens[--k];
        if (t.kind != TokenKind::Word) return std::nullopt;
        // "a sample of 16 gave a mean of 56"
        if (in_list(t.text, {"has", "have", "had", "gave", "gives", "showed", "shows"})) {
            for (std::size_t j = k, seen = 0; j > 0 && seen < 5; ++seen) {
                const Token& o = tokens[--j];
                if (o.kind == TokenKind::Number || o.raw == "=") continue;  // "a sample of (n =) 16 has"
                if (o.kind != TokenKind::Word) return std::nullopt;
                for (const char* w : {"sample", "prior", "posterior"})
                    if (o.text == w) return fold_word(w);
                // "25 observations have mean 104": the data are the sample.
                for (const char* w : {"observations", "measurements", "readings"})
                    if (o.text == w) return std::string("sample");
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// "Prior on the mean: mean 50, sd 10.": a sentence titled "Prior ...:" says what its numbers are of.
bool titled_prior(const std::vector<Token>& tokens, std::size_t position) {
    std::size_t start = position;
    bool colon = false;
    while (start > 0 && !is_clause_end_symbol(tokens[start - 1])) {
        colon = colon || tokens[start - 1].raw == ":";
        --start;
    }
    return colon && tokens[start].text == "prior";
}

// "The Bayes factor in favour of the alternative is 4.5", "the Bayes factor for H1 over H0 came out
// as 6": the subject of the verb names the number, though its own words stop at "of" or "over".
// The first content words of the subject, from the start of its clause.
std::vector<ContextWord> subject_of_copula(const std::vector<Token>& tokens, std::size_t position) {
    std::size_t k = position;
    // "is about 25%"
    if (k >= 2 &&
        in_list(tokens[k - 1].text, {"about", "around", "roughly", "approximately", "exactly", "only", "just"}))
        --k;
    if (k >= 2 && tokens[k - 1].text == "as" && tokens[k - 2].text == "out") k -= 1;
    if (k >= 2 && tokens[k - 1].text == "out" && (tokens[k - 2].text == "came" || tokens[k - 2].text == "comes")) {
        k -= 2;
    } else if (k >= 1 && in_list(tokens[k - 1].text, {"is", "was", "equals"})) {
        k -= 1;
    } else if (k >= 1 && tokens[k - 1].text == "at") {
        // "I put this patient's pre-test probability of PE at about 15%": what a valuing verb puts at
        // the number is named by the words between them, up to their "of"; a possessor names nothing.
        std::size_t verb = k - 1;
        while (verb > 0 && tokens[verb - 1].kind == TokenKind::Word &&
               !in_list(tokens[verb - 1].text, {"put", "puts", "set", "sets", "peg", "pegs", "place", "places",
                                                "estimate", "estimates", "estimated", "reckon", "reckons"}))
            --verb;
        if (verb == 0 || tokens[verb - 1].kind != TokenKind::Word) return {};
        std::size_t end = verb;
        while (end < k - 1 && tokens[end].text != "of") ++end;
        std::vector<ContextWord> out;
        for (std::size_t j = end; j-- > verb && out.size() < 3;) {
            if (tokens[j].text.ends_with("'s") || tokens[j].text.ends_with("\u2019s")) continue;
            auto pieces = split_on(tokens[j].text, '-');
            for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
                std::string f = fold_word(without_apostrophes(*p));
                if (is_content_word(f)) out.push_back({std::move(f), 0.8f});
            }
        }
        return out;
    } else {
        return {};
    }
    std::size_t start = k;
    while (start > 0) {
        const Token& t = tokens[start - 1];
        if (t.kind != TokenKind::Word || in_list(t.text, {"and", "if", "when", "but", "while", "that", "where"}))
            break;
        --start;
        // "Our agronomist reckons the germination rate of this seed lot is ...": the subject starts
        // at its determiner, one not inside a phrase of a preposition ("of this seed lot").
        if (in_list(t.text, {"the", "a", "an", "my", "our", "their", "his", "her", "its", "this"}) &&
            (start == 0 || !in_list(tokens[start - 1].text, {"of", "for", "in", "on", "at", "with", "from", "to", "by",
                                                             "among", "under", "over"})))
            break;
    }
    std::vector<ContextWord> out;
    for (std::size_t j = start; j < k && out.size() < 3; ++j)
        for (auto piece : split_on(tokens[j].text, '-')) {
            std::string f = fold_word(without_apostrophes(piece));
            if (is_content_word(f)) out.push_back({std::move(f), 0.8f});
        }
    return out;
}

}  // namespace

namespace {

bool said_again(const PlacementState& state, std::size_t p) {
    const auto& tokens = state.tokens;
    if (p == 0 || tokens[p - 1].kind != TokenKind::Word) return false;
    const InputValue value = InputValue::real(tokens[p].value);
    const auto it = state.placed_values.find(fold_word(to_lower(tokens[p - 1].text)));
    if (it != state.placed_values.end()) return it->second == value;
    for (const auto& input : state.capability.inputs) {
        const auto placed = state.placed_values.find(input.symbol);
        if (placed == state.placed_values.end() || !(placed->second == value)) continue;
        const WordSet words = input_word_set(state.capability, input);
        for (std::size_t k = p; k > 0 && k + 3 > p && tokens[k - 1].kind == TokenKind::Word; --k) {
            const std::string w = fold_word(without_apostrophes(tokens[k - 1].text));
            if (!words.contains(w)) continue;
            // Only by a word that no input still without a value has: "with mean 1" may be a mean to come.
            bool open = false;
            for (const auto& other : state.capability.inputs)
                open = open || (!state.placed_values.contains(other.symbol) &&
                                input_word_set(state.capability, other).contains(w));
            if (!open) return true;
        }
    }
    return false;
}

}  // namespace

void place_numbers(PlacementState& state) {
    const auto& tokens = state.tokens;
    const auto& weights = state.index.word_weights;
    const auto& inputs = state.capability.inputs;

    // "Importance sampling with 4 draws: values 1.2, 0.8, 2.5 and 1.9 ...": a whole number before a
    // word, as long as a list the question gives, counts that list's items.
    std::vector<std::size_t> list_lengths, row_lengths;
    for (const auto& [symbol, value] : state.placed_values)
        if (value.is_json() && value.json().is_array()) {
            list_lengths.push_back(value.json().size());
            for (const auto& row : value.json().items())
                if (row.is_array()) row_lengths.push_back(row.size());
        }
    const auto counts_a_list = [&](std::size_t p) {
        const auto n = exact_whole_number(tokens[p].raw);
        if (!n || *n < 1 || p + 1 >= tokens.size()) return false;
        // "a 2-input model", "on 2 inputs": the model's inputs, one fewer than the values of a row
        // that starts from a base point, or as many as a list has.
        std::size_t w = p + 1;
        if (tokens[w].raw == "-" && !tokens[w].spaced && w + 1 < tokens.size()) ++w;
        const std::string noun = fold_word(tokens[w].text);
        if (tokens[w].kind == TokenKind::Word && (noun == "input" || noun == "variable" || noun == "factor")) {
            const auto k = static_cast<std::size_t>(*n);
            for (const std::size_t length : row_lengths)
                if (length == k + 1) return true;
            return std::find(list_lengths.begin(), list_lengths.end(), k) != list_lengths.end();
        }
        if (*n < 2 || tokens[p + 1].kind != TokenKind::Word || is_phrase_break_word(tokens[p + 1].text)) return false;
        // "known to be 4 g" measures; it counts nothing.
        if (!number_is_pure(scan_unit_after(tokens, tokens.size(), p))) return false;
        return std::find(list_lengths.begin(), list_lengths.end(), static_cast<std::size_t>(*n)) != list_lengths.end();
    };

    std::optional<std::vector<Token>> scratch;
    std::vector<FreeNumber> numbers;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
        if (tokens[p].kind != TokenKind::Number || state.used_tokens[p]) continue;
        if (p > 0 && tokens[p - 1].raw == "^") continue;  // an exponent, as in x^2
        if (counts_a_list(p) || tells_of_a_list(state, p)) {
            state.used_tokens[p] = true;
            continue;
        }
        // "after raising input 1, then input 2": a number after "input" names one of the model's.
        if (p > 0 && tokens[p - 1].kind == TokenKind::Word && exact_whole_number(tokens[p].raw) &&
            (tokens[p - 1].text == "input" || tokens[p - 1].text == "variable" || tokens[p - 1].text == "factor") &&
            !row_lengths.empty()) {
            state.used_tokens[p] = true;
            continue;
        }
        // "trajectory 1: 3.0, 3.5, 2.8": a row's number before its colon labels it.
        if (p > 0 && p + 2 < tokens.size() && tokens[p - 1].kind == TokenKind::Word && tokens[p + 1].raw == ":" &&
            !tokens[p + 1].spaced && tokens[p + 2].spaced && tokens[p + 2].kind == TokenKind::Number &&
            state.used_tokens[p + 2] && exact_whole_number(tokens[p].raw)) {
            state.used_tokens[p] = true;
            continue;
        }
        // "a Gamma(3, 1) prior (shape 3, rate 1)", "a N(10, 1) prior (sd 1)", "H0: the mean is exactly
        // 10": a value said again, by its input's own name or by a word of its input just before it.
        if (said_again(state, p) || prior_mean_said_again(state, p)) {
            state.used_tokens[p] = true;
            continue;
        }
        // "H1: mu ~ N(10, tau^2)": the mean of a normal whose spread is written as a symbol is that
        // normal's mean and no other input, whatever words stand around it; the same value placed
        // already says it again.
        const auto spread_as_symbol = [&] {
            std::size_t k = p + 2;
            for (; k < tokens.size() && tokens[k].raw != ")"; ++k)
                if (tokens[k].kind == TokenKind::Number && tokens[k - 1].raw != "^") return false;
            return k < tokens.size() && k > p + 2;
        };
        if (p >= 2 && tokens[p - 1].raw == "(" && !tokens[p - 1].spaced && in_list(tokens[p - 2].text, {"n", "normal"}) &&
            p + 2 < tokens.size() && tokens[p + 1].raw == "," && spread_as_symbol()) {
            if (std::none_of(state.placed_values.begin(), state.placed_values.end(), [&](const auto& pv) {
                    return pv.second.kind() == InputKind::Float && pv.second.float_value() == tokens[p].value;
                }))
                ++state.reading.unread;
            state.used_tokens[p] = true;
            continue;
        }
        // "Payoffs (in $1000s)": the scale the values are written in, not a value.
        if (p + 1 < tokens.size() && tokens[p + 1].raw == "s" && !tokens[p + 1].spaced && p > 0 &&
            (tokens[p - 1].text == "in" || (tokens[p - 1].raw == "$" && p > 1 && tokens[p - 2].text == "in")) &&
            (tokens[p].raw == "100" || tokens[p].raw == "1000" || tokens[p].raw == "1,000" ||
             tokens[p].raw == "1000000")) {
            state.used_tokens[p] = true;
            continue;
        }
        // "the failure rate (failures per 1000 hours)": an aside that tells the unit a rate is in, a
        // power of ten per a word, with no other number in its brackets.
        if (unit_scale_aside(tokens, p)) {
            state.used_tokens[p] = true;
            continue;
        }
        // "between midnight and 1 am": a time of day says when, not how much.
        if (p + 1 < tokens.size() && in_list(tokens[p + 1].text, {"am", "pm", "o'clock", "oclock"}) &&
            tokens[p].value >= 1 && tokens[p].value <= 12 && exact_whole_number(tokens[p].raw)) {
            state.used_tokens[p] = true;
            continue;
        }
        // "Exercise 4.3: ...", "Problem 2." opening the question number the exercise, not a value.
        if (p == 1 && tokens[0].kind == TokenKind::Word && p + 1 < tokens.size() &&
            (tokens[p + 1].raw == ":" || tokens[p + 1].raw == ".") &&
            in_list(tokens[0].text, {"exercise", "problem", "example", "question", "task"})) {
            state.used_tokens[p] = true;
            continue;
        }
        // "20%", "20 percent", "12 percentage points", "2 in 1000".
        const std::size_t share_span = share_after(tokens, p);
        const std::size_t percent_span = share_span ? share_span : percent_after(tokens, p);
        FreeNumber n{p, share_span ? std::nullopt : scan_unit_after(tokens, tokens.size(), p), percent_span > 0, {}};
        if (share_span) {
            n.share = tokens[p].value / tokens[p + 2].value;
            state.used_tokens[p + 2] = true;  // the whole is part of the share
        }
        const std::size_t span = n.percent ? percent_span : n.unit ? n.unit->span : 0;
        n.context = own_context_words(tokens, scratch, p, span);
        if (described_as_prior(tokens, p) || titled_prior(tokens, p) || told_before_the_data(tokens, p))
            n.context.push_back({"prior", 0.8f});
        if (auto owner = owner_with_has(tokens, p)) n.context.push_back({std::move(*owner), 0.8f});
        for (auto& w : subject_of_copula(tokens, p))
            if (std::none_of(n.context.begin(), n.context.end(), [&](const ContextWord& c) { return c.word == w.word; }))
                n.context.push_back(std::move(w));
        // "a 10% chance of sepsis": a chance told of a value is its probability, as when asked.
        const auto said = [&](const std::string& w) {
            return std::any_of(n.context.begin(), n.context.end(), [&](const ContextWord& c) { return c.word == w; });
        };
        if (const std::string probability = fold_word("probability"); !said(probability))
            for (std::size_t c = 0, size = n.context.size(); c < size; ++c)
                if (n.context[c].word == fold_word("chance")) {
                    n.context.push_back({probability, n.context[c].weight});
                    break;
                }
        numbers.push_back(std::move(n));
    }

    std::vector<const InputDecl*> columns;
    {
        const WordSet filled = filled_symbols(state.placed_values);
        std::size_t cursor = 0;
        while (const InputDecl* input = next_scalar_input(inputs, cursor, filled)) columns.push_back(input);
    }
    std::vector<WordSet> column_words;
    std::vector<const Dimension*> column_dims;
    for (const InputDecl* input : columns) {
        column_words.push_back(input_word_set(state.capability, *input));
        column_dims.push_back(dimensioned_kind(state.engine, input->kind));
    }

    // "a known sd of 4 g, a prior mean of 500 g and sd 2 g, bags averaging 498.5 g": every number
    // written with a unit in one and the same unit measures one quantity, whose means, sds and
    // thresholds the capability takes as plain numbers in that unit. One unit said once ("mean 130
    // and sd 10 mmHg") is said of the pair it ends as well.
    std::optional<std::string> one_unit;
    {
        std::size_t with_unit = 0;
        bool same = true;
        const auto count_unit = [&](const std::optional<UnitReading>& unit) {
            if (!unit || is_dimensionless(unit->scale.exponents)) return;
            ++with_unit;
            if (!one_unit) one_unit = unit->text;
            same = same && unit->text == *one_unit;
        };
        for (const auto& n : numbers) count_unit(n.unit);
        // Numbers already read ("16 bottles averaged 497.5 ml") still say what the unit measures.
        for (std::size_t p = 0; p < tokens.size(); ++p)
            if (tokens[p].kind == TokenKind::Number && state.used_tokens[p] &&
                std::none_of(numbers.begin(), numbers.end(), [&](const FreeNumber& n) { return n.position == p; }))
                count_unit(scan_unit_after(tokens, tokens.size(), p));
        if (!same || with_unit < 1) one_unit.reset();
    }
    // Inputs that measure the quantity (its means, sds, thresholds), as their meanings say.
    std::vector<bool> measured(columns.size(), false);
    if (one_unit)
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const InputDecl& input = *columns[c];
            if (reading_names_contain(input, "probabilit") || reading_names_contain(input, "proportion")) continue;
            for (const char* w : {"mean", "standard deviation", "threshold", "value"})
                measured[c] = measured[c] || reading_names_contain(input, w);
        }
    // Whether the number may stand for the input at all, whatever the words say.
    auto admissible = [&](const FreeNumber& n, std::size_t c) {
        const Dimension* dim = column_dims[c];
        const bool in_one_unit = !dim && one_unit && n.unit && n.unit->text == *one_unit && measured[c];
        if (!in_one_unit && (dim ? !(n.unit && unit_fits(*n.unit, *dim)) : !number_is_pure(n.unit))) return false;
        if (columns[c]->type == "integer") return !n.percent && exact_whole_number(tokens[n.position].raw).has_value();
        if (n.percent && !takes_percent(*columns[c])) return false;
        return true;
    };

    std::vector<std::vector<float>> scores(numbers.size(), std::vector<float>(columns.size(), 0.0f));
    for (std::size_t r = 0; r < numbers.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (admissible(numbers[r], c)) scores[r][c] = context_score(numbers[r].context, column_words[c], weights);

    split_numbered_twins(tokens, numbers, columns, scores);
    MarginAssignment m = assign_by_margin(scores, 1.5f);

    // "5 future trials, 3 future successes": a word two inputs share ("future") weighs so much more
    // than the words that tell them apart that neither number wins by the margin. The numbers left
    // are weighed again, by the words each input has alone.
    if (!m.free_rows.empty() && !m.free_columns.empty()) {
        std::vector<WordSet> own_words(columns.size());
        for (std::size_t c : m.free_columns)
            for (const auto& w : column_words[c]) {
                bool shared = false;
                for (std::size_t o = 0; o < columns.size() && !shared; ++o)
                    shared = o != c && column_words[o].contains(w);
                if (!shared) own_words[c].insert(w);
            }
        std::vector<std::vector<float>> own(m.free_rows.size(), std::vector<float>(m.free_columns.size(), 0.0f));
        bool any_shared = false;
        for (std::size_t i = 0; i < m.free_rows.size(); ++i)
            for (std::size_t j = 0; j < m.free_columns.size(); ++j) {
                const std::size_t r = m.free_rows[i], c = m.free_columns[j];
                // Only a number said with both kinds of word: one the inputs share and one its own.
                const float alone =
                    scores[r][c] > 0.0f ? context_score(numbers[r].context, own_words[c], weights) : 0.0f;
                own[i][j] = scores[r][c] > alone && alone > 0.0f ? alone : 0.0f;
                any_shared = any_shared || own[i][j] > 0.0f;
            }
        if (any_shared) {
            const MarginAssignment again = assign_by_margin(own, 1.5f);
            if (!again.pairs.empty()) {
                for (const auto& [i, j] : again.pairs) m.pairs.emplace_back(m.free_rows[i], m.free_columns[j]);
                std::vector<std::size_t> rows, cols;
                for (std::size_t i : again.free_rows) rows.push_back(m.free_rows[i]);
                for (std::size_t j : again.free_columns) cols.push_back(m.free_columns[j]);
                m.free_rows = std::move(rows);
                m.free_columns = std::move(cols);
            }
        }
    }

    std::vector<std::size_t> missing;
    for (std::size_t c : m.free_columns)
        if (columns[c]->required) missing.push_back(c);

    // The same value said twice in words that fit the one input left ("must be above 70% ... the
    // chance it is below 70%?"), and fit no other better, is that input's one value, said again.
    if (m.free_rows.size() >= 2 && missing.size() == 1) {
        const std::size_t c = missing.front();
        const auto value_of = [&](const FreeNumber& n) {
            return n.percent ? tokens[n.position].value / 100.0 : tokens[n.position].value;
        };
        const double first = value_of(numbers[m.free_rows.front()]);
        const bool once = std::all_of(m.free_rows.begin(), m.free_rows.end(), [&](std::size_t r) {
            const FreeNumber& n = numbers[r];
            if (n.share || (n.unit && !n.percent) || value_of(n) != first || !admissible(n, c) || !(scores[r][c] > 0.0f))
                return false;
            for (std::size_t o = 0; o < columns.size(); ++o)
                if (o != c && scores[r][o] >= scores[r][c]) return false;
            return true;
        });
        if (once) {
            m.pairs.emplace_back(m.free_rows.front(), c);
            m.free_rows.clear();
            missing.clear();
        }
    }

    // "a known sd of 2 ... a prior with sd 1": the one number left is best named by the one input
    // left, and the inputs that rivalled it each took a number their words name far better.
    if (m.free_rows.size() == 1 && missing.size() == 1) {
        const std::size_t r = m.free_rows.front();
        const std::size_t c = missing.front();
        const float own = scores[r][c];
        bool settled = own > 0.0f;
        for (std::size_t o = 0; settled && o < columns.size(); ++o) {
            if (o == c || !(scores[r][o] * 1.5f > own)) continue;
            if (own < scores[r][o]) settled = false;
            const auto taken = std::find_if(m.pairs.begin(), m.pairs.end(),
                                            [&](const auto& pair) { return pair.second == o; });
            settled = settled && taken != m.pairs.end() && scores[taken->first][o] >= scores[r][o] * 1.5f;
        }
        if (settled) {
            m.pairs.emplace_back(r, c);
            m.free_rows.clear();
            missing.clear();
        }
    }

    // One leftover number and one missing input: the number goes there when nothing speaks
    // against it, neither a unit, nor a meaning that names a quantity, nor a result's words.
    if (m.free_rows.size() == 1 && missing.size() == 1) {
        const std::size_t r = m.free_rows.front();
        const std::size_t c = missing.front();
        const FreeNumber& n = numbers[r];
        const InputDecl& input = *columns[c];
        bool lone = true;
        for (float s : scores[r]) lone = lone && s == 0.0f;
        lone = lone && column_dims[c] == nullptr;
        lone = lone && (input.type != "integer" || exact_whole_number(tokens[n.position].raw).has_value());
        lone = lone && (!n.unit || is_dimensionless(n.unit->scale.exponents));
        // "about 70% of my ewes", "a population where 5% have the disease": a share of a group,
        // that nothing else claims, is the one proportion or prevalence the question leaves.
        const auto meaning_words = reading_words(input);
        const bool share_of_group =
            n.percent && std::any_of(meaning_words.begin(), meaning_words.end(),
                                     [](const std::string& w) { return w == "proportion" || w == "prevalence"; });
        lone = lone && (meaning_is_generic(input) || share_of_group);
        for (const auto& output : state.capability.outputs) {
            if (!lone) break;
            lone = context_score(n.context, word_set_from_words(reading_words(output)), weights) == 0.0f;
        }
        if (lone) {
            m.pairs.emplace_back(r, c);
            m.free_rows.clear();
        }
    }

    // "Jeffreys interval, 90%, for 7 out of 20": a percentage that no word describes, the only
    // number left, is the level when the level is not given otherwise.
    if (m.free_rows.size() == 1 && numbers[m.free_rows.front()].percent) {
        const std::size_t r = m.free_rows.front();
        bool wordless = true;
        for (float s : scores[r]) wordless = wordless && s == 0.0f;
        for (std::size_t c : m.free_columns)
            if (wordless && columns[c]->role == role::kLevel && admissible(numbers[r], c)) {
                m.pairs.emplace_back(r, c);
                m.free_rows.clear();
                break;
            }
    }

    // A number taken for an input while the words around it name a result: say so, keep it.
    // The words of what the question asks for ("what are the odds for a probability of 0.2")
    // name the result asked, not the number.
    const std::vector<Token> unasked = m.pairs.empty() ? std::vector<Token>() : without_asked_phrase(tokens);
    std::optional<std::vector<Token>> unasked_scratch;
    WordSet name_words;
    if (!m.pairs.empty()) {
        for (auto& w : content_words_of_text(state.capability.name)) name_words.insert(std::move(w.word));
        for (const auto& keyword : state.capability.keywords)
            for (auto& w : content_words_of_text(keyword)) name_words.insert(std::move(w.word));
    }
    for (const auto& [r, c] : m.pairs) {
        const FreeNumber& n = numbers[r];
        // "the approximate 95% interval": a level is always said with the result it belongs to.
        if (n.percent && columns[c]->role == role::kLevel) continue;
        const float own = context_score(n.context, column_words[c], weights);
        const std::size_t span = n.share ? 2 : n.percent ? percent_after(tokens, n.position) : n.unit ? n.unit->span : 0;
        auto around = own_context_words(unasked, unasked_scratch, n.position, span);
        // "at most 3 successes": the bound is said of the result and of the count alike. The words of
        // the capability's name ("a beta prior whose mean is 20%") say what the question is about,
        // not which of its results a number is.
        std::erase_if(around, [&](const ContextWord& w) {
            return in_list(w.word, {"most", "least", "more", "fewer", "less", "exactly"}) ||
                   name_words.contains(w.word);
        });
        for (const auto& output : state.capability.outputs) {
            if (context_score(around, output_word_set(state.capability, output), weights) > own) {
                state.reading.doubts.push_back("the words before " + tokens[n.position].raw +
                                               " describe a result, not " + columns[c]->symbol);
                break;
            }
        }
    }

    for (const auto& [r, c] : m.pairs) {
        const FreeNumber& n = numbers[r];
        const Token& tok = tokens[n.position];
        const InputDecl& input = *columns[c];
        InputValue value;
        if (n.share) {
            value = InputValue::real(*n.share);
        } else if (column_dims[c]) {
            value = InputValue::text(tok.raw + " " + n.unit->text);
        } else if (n.percent && !reading_names_contain(input, "percent")) {
            value = InputValue::real(tok.value / 100.0);
        } else if (input.type == "integer") {
            // Exact, never rounded or clamped: admissible() and the lone-number rule only let
            // through a number that a 64-bit integer holds as written.
            value = InputValue::integer(*exact_whole_number(tok.raw));
        } else {
            value = InputValue::real(tok.value);
        }
        state.placed_values.insert_or_assign(input.symbol, std::move(value));
    }
    // Principle: a value said again is read once. "Roll it out only if the rate is above 10% ... how
    // likely is it that the rate is over 10%?" states one threshold twice: a plain number equal to
    // the value already placed in an input, whose own words fit that input, is that value and no
    // other.
    std::erase_if(m.free_rows, [&](std::size_t r) {
        const FreeNumber& again = numbers[r];
        if ((again.unit && !again.percent) || again.share) return false;
        const double value = again.percent ? tokens[again.position].value / 100.0 : tokens[again.position].value;
        for (const auto& input : state.capability.inputs) {
            const auto placed = state.placed_values.find(input.symbol);
            if (placed == state.placed_values.end() || !(placed->second == InputValue::real(value))) continue;
            if (context_score(again.context, input_word_set(state.capability, input), weights) > 0.0f) return true;
        }
        return false;
    });
    state.reading.unread += m.free_rows.size();
}

void place_choices(PlacementState& state) {
    const std::vector<std::string> pieces = word_pieces(state.tokens);
    std::vector<std::string> folded;
    folded.reserve(pieces.size());
    for (const auto& p : pieces) folded.push_back(fold_word(p));

    auto written_exactly = [&](const std::string& choice) {
        const std::vector<std::string> words = name_words(choice);
        if (words.empty()) return false;
        return std::search(pieces.begin(), pieces.end(), words.begin(), words.end()) != pieces.end();
    };

    const WordSet filled = filled_symbols(state.placed_values);
    std::size_t cursor = 0;
    while (const InputDecl* input = next_choice_input(state.capability.inputs, cursor, filled)) {
        const auto& choices = input->choices;
        std::vector<std::size_t> matched;
        for (std::size_t k = 0; k < choices.size(); ++k)
            if (written_exactly(choices[k]) ||
                (k < input->choice_names.size() &&
                 std::any_of(input->choice_names[k].begin(), input->choice_names[k].end(), written_exactly)))
                matched.push_back(k);
        if (matched.empty()) {
            // Folded words, so that "count" finds the choice "counts".
            std::size_t from = 0;
            while (from < choices.size()) {
                const std::vector<std::string> rest(choices.begin() + static_cast<std::ptrdiff_t>(from), choices.end());
                const auto name = find_name_in_words(rest, folded);
                if (!name) break;
                const std::size_t at =
                    from + static_cast<std::size_t>(std::find(rest.begin(), rest.end(), *name) - rest.begin());
                matched.push_back(at);
                from = at + 1;
            }
        }
        if (matched.size() == 1)
            state.placed_values.insert_or_assign(input->symbol, InputValue::text(choices[matched.front()]));
        else if (matched.size() > 1)
            state.reading.doubts.push_back("several values of " + input->symbol + " are written");
    }
}

}  // namespace quorin
