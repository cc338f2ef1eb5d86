// Values written in notation or told in sentences: "pays $1000 with probability 0.6",
// "P(B|not A) = 0.05".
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
#include "ask/complement.hpp"
#include "ask/lists.hpp"
#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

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
    if (!asked)  // the same, asked in words: "the probability of not A once we've observed B"
        if (const auto role = event_chance_asked_in_words(state, prior->event, plain->event); !role.empty())
            if (const auto* output = output_with_role(state.capability, role)) asked = output->symbol;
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
    if (!asks_as_verb(tokens, v)) return;
    // The asked event: the asked clause's words after "probability" or "chance".
    std::vector<std::string> event;
    bool after_head = false;
    for (std::size_t k = v + 1; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        const std::string w = fold_word(without_apostrophes(tokens[k].text));
        if (asked_synonym(w) == "probability") {  // "how likely is it now that ..." asks it too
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
