// A count of successes and the trials it is a count of, however a sentence relates the two.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/roles.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

// A count, the whole it is of, and whether the trials are still to come ("5 more shots", "the next
// 10"). `span` marks every token between the two as read ("7 heads out of 25").
struct CountOfWhole {
    std::size_t count = 0;
    std::size_t whole = 0;
    bool to_come = false;
    bool span = false;
};

using Tokens = std::vector<Token>;

bool free_number(const PlacementState& state, std::size_t k) {
    return k < state.tokens.size() && state.tokens[k].kind == TokenKind::Number && !state.used_tokens[k];
}

// A word of the outcome counted as failure: "tails", "failures", "misses".
bool is_failure_word(const Token& t) {
    return t.kind == TokenKind::Word &&
           in_list(fold_word(t.text), {fold_word("failure"), fold_word("tails"), fold_word("misses"), fold_word("miss")});
}

// A verb of something done: "clicked", "passed", and the common past tenses not ending in -ed.
bool is_past_deed(std::string_view w) {
    return (w.size() > 4 && w.ends_with("ed")) ||
           in_list(w, {"had", "were", "was", "did", "said", "got", "came", "went", "grew", "broke", "fell", "won",
                       "lost", "made", "took", "sold", "held", "kept", "ran", "left", "hit", "sent", "shown"});
}

bool is_possessive(std::string_view w) { return in_list(w, {"its", "her", "his", "their", "my", "our", "your"}); }

// "10 more shots", "5 further trials", "the next 10", "another 20": trials still to come.
bool whole_to_come(const Tokens& tokens, std::size_t whole) {
    return (whole + 1 < tokens.size() && in_list(tokens[whole + 1].text, {"more", "further"})) ||
           (whole > 0 && in_list(tokens[whole - 1].text, {"next", "another"}));
}

// "7 out of 25", "7 heads out of 25", "3 defective units out of 50", "3 of 150", "17 of its 18
// attempts", "51 of the 60 I planted", "27 conversions from 150", "14 conversions among 40".
std::optional<CountOfWhole> count_out_of_whole(const PlacementState& state, std::size_t i) {
    const Tokens& tokens = state.tokens;
    if (i + 2 >= tokens.size() || !free_number(state, i)) return std::nullopt;
    const auto joins = [](const Token& t) { return in_list(t.text, {"out", "of", "from", "among"}); };
    std::size_t j = i + 1;
    if (tokens[j].kind == TokenKind::Word && !joins(tokens[j])) ++j;  // a noun
    // Two words only before "out of".
    if (j + 2 < tokens.size() && j == i + 2 && tokens[j].kind == TokenKind::Word && !joins(tokens[j]) &&
        tokens[j + 1].text == "out")
        ++j;
    if (j + 1 < tokens.size() && tokens[j].text == "out") ++j;
    if (j >= tokens.size()) return std::nullopt;
    // "from" and "among" only after the thing counted ("in" is count_in_whole's).
    const bool from = in_list(tokens[j].text, {"from", "among"}) && j == i + 2;
    const bool possessive =
        j + 2 < tokens.size() && tokens[j].text == "of" &&
        ((tokens[j + 1].text == "the" && j == i + 1 && j + 3 < tokens.size() && tokens[j + 3].kind == TokenKind::Word &&
          tokens[j + 3].text != "next") ||
         (is_possessive(tokens[j + 1].text) && tokens[j + 1].text != "your"));
    // "14 of my last 50 patients", "17 of her first 20 attempts": which ones the whole is.
    const bool which = possessive && j + 3 < tokens.size() &&
                       in_list(tokens[j + 2].text, {"last", "first", "past", "previous", "latest"});
    const std::size_t whole = possessive ? (which ? j + 3 : j + 2) : j + 1;
    if ((tokens[j].text != "of" && !from) || !free_number(state, whole)) return std::nullopt;
    // "3 of 150" alone, without "out", only right after the count: "2 of the 5" is no fraction.
    if (!from && tokens[j - 1].text != "out" && j != i + 1) return std::nullopt;
    // "the 5th of 10" or "3 of 4.5%" is no count out of trials.
    if (whole + 1 < tokens.size() && tokens[whole + 1].raw == "%") return std::nullopt;
    return CountOfWhole{i, whole, false, true};
}

// "12 clicks in 50 views", "9 good parts in its first 9 runs", "62 times in 100 tosses", "7 heads in
// 20 Bernoulli trials":
// the count with the one or two words of what it counts, then "in" and the whole it was counted
// among. A count in a stretch of time ("12 calls in 4 hours") is a rate, not a count of trials.
std::optional<CountOfWhole> count_in_whole(const PlacementState& state, std::size_t i) {
    const Tokens& tokens = state.tokens;
    if (!free_number(state, i)) return std::nullopt;
    std::size_t j = i + 1;
    while (j < tokens.size() && j <= i + 2 && tokens[j].kind == TokenKind::Word && !is_phrase_break_word(tokens[j].text))
        ++j;
    if (j == i + 1 || j >= tokens.size() || tokens[j].text != "in") return std::nullopt;
    std::size_t whole = j + 1;
    if (whole < tokens.size() && (tokens[whole].text == "the" || is_possessive(tokens[whole].text))) ++whole;
    if (whole < tokens.size() && in_list(tokens[whole].text, {"first", "last", "past", "previous", "latest"})) ++whole;
    if (whole + 1 >= tokens.size() || !free_number(state, whole) || tokens[whole + 1].kind != TokenKind::Word ||
        is_time_unit_word(tokens[whole + 1].text))
        return std::nullopt;
    return CountOfWhole{i, whole, false, true};
}

// "7/20 patients responded", "went 7/20 attempts": a count over its whole, said of things counted,
// where "1/3 chance" or "p = 1/2" is a fraction.
std::optional<CountOfWhole> count_slash_whole(const PlacementState& state, std::size_t i) {
    const Tokens& tokens = state.tokens;
    if (i + 3 >= tokens.size() || !free_number(state, i) || tokens[i + 1].raw != "/" || tokens[i + 1].spaced ||
        tokens[i + 2].spaced || !free_number(state, i + 2) || tokens[i + 3].kind != TokenKind::Word)
        return std::nullopt;
    const std::string& w = tokens[i + 3].text;
    const bool things = w.size() > 3 && w.back() == 's' && fold_word(w) != w;
    if (!things && !(w.size() > 4 && w.ends_with("ed"))) return std::nullopt;
    return CountOfWhole{i, i + 2, false, true};
}

// "The sun has risen on each of the 5000 days I've kept records", "in all of its 12 runs": every one
// of the whole, the count the whole itself. Last of the relations, so that a count told with the
// whole ("each of the 20 patients ... 7 responded") claims it first.
std::optional<CountOfWhole> each_of_whole(const PlacementState& state, std::size_t i) {
    const Tokens& tokens = state.tokens;
    if (i + 3 >= tokens.size() || !in_list(tokens[i].text, {"on", "in"}) || !in_list(tokens[i + 1].text, {"each", "all"}) ||
        tokens[i + 2].text != "of")
        return std::nullopt;
    std::size_t w = i + 3;
    if (w < tokens.size() && (tokens[w].text == "the" || is_possessive(tokens[w].text))) ++w;
    if (w + 1 >= tokens.size() || !free_number(state, w) || tokens[w + 1].kind != TokenKind::Word) return std::nullopt;
    return CountOfWhole{w, w};
}

// "A coin is tossed 20 times and lands heads 14 times", "I flipped it 50 times and got heads 31
// times": what was done so many times, then what came of it so many times, in one sentence. A
// multiple ("3 times as likely") counts nothing, nor a list of counts ("8, 12 and 10 times").
std::optional<CountOfWhole> times_of_times(const PlacementState& state, std::size_t i) {
    const Tokens& tokens = state.tokens;
    const auto times_at = [&](std::size_t k) {
        return free_number(state, k) && k > 0 && k + 1 < tokens.size() && tokens[k + 1].text == "times" &&
               tokens[k - 1].kind == TokenKind::Word && !in_list(tokens[k - 1].text, {"and", "or", "than", "to"});
    };
    if (!times_at(i) || i + 2 >= tokens.size() || !in_list(tokens[i + 2].raw, {"and", ",", ";", "but"}))
        return std::nullopt;
    // The whole is the sentence's first number, said of no outcome: "heads 14 times and tails 6
    // times" are two outcomes.
    for (std::size_t k = i; k-- > 0 && tokens[k].raw != "." && tokens[k].raw != "?";)
        if (tokens[k].kind == TokenKind::Number) return std::nullopt;
    const InputDecl* successes = input_with_role(state.capability, role::kSuccesses);
    if (is_failure_word(tokens[i - 1]) ||
        (successes && input_word_set(state.capability, *successes).contains(fold_word(tokens[i - 1].text))))
        return std::nullopt;
    std::optional<std::size_t> count;
    for (std::size_t k = i + 3; k + 1 < tokens.size() && tokens[k].raw != "." && tokens[k].raw != "?"; ++k) {
        if (tokens[k].kind != TokenKind::Number) continue;
        if (count || !times_at(k)) return std::nullopt;  // any other number in between, or two outcomes
        if (k + 2 < tokens.size() && in_list(tokens[k + 2].text, {"as", "more", "less", "higher", "lower"}))
            return std::nullopt;
        count = k;
    }
    // "lands tails 6 times" counts the other outcome.
    if (!count || is_failure_word(tokens[*count - 1])) return std::nullopt;
    return CountOfWhole{*count, i};
}

// "Out of 85 central lines we audited, 3 had an infection", "Of 40 patients discharged last month,
// 6 were readmitted", "Among the 200 we surveyed, 48 said yes", "After 200 visitors, 30 signed up":
// the whole first, the count right after the comma that ends its phrase. A bare "of", "among" or
// "after" only where it opens its sentence.
std::optional<CountOfWhole> out_of_whole_first(const PlacementState& state, std::size_t i) {
    const Tokens& tokens = state.tokens;
    std::size_t w = i + 2;  // the whole
    if (i + 1 < tokens.size() && tokens[i].text == "out" && tokens[i + 1].text == "of") {
    } else if (in_list(tokens[i].text, {"of", "among", "after"}) && (i == 0 || is_clause_end_symbol(tokens[i - 1]) || tokens[i - 1].raw == ":")) {
        w = i + 1;
        // "After 3 weeks, 12 recovered" says when, not of what.
        if (tokens[i].text == "after" && w + 1 < tokens.size() && is_time_unit_word(tokens[w + 1].text))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (w < tokens.size() && tokens[w].text == "the") ++w;
    if (w < tokens.size() && in_list(tokens[w].text, {"last", "first", "past", "previous"})) ++w;  // "Of the last 50"
    if (w + 2 >= tokens.size() || !free_number(state, w)) return std::nullopt;
    std::size_t k = w + 1;
    while (k < tokens.size() && k <= w + 9 && tokens[k].kind == TokenKind::Word) ++k;
    if (k + 2 >= tokens.size() || tokens[k].raw != "," || !free_number(state, k + 1) ||
        tokens[k + 2].kind != TokenKind::Word)
        return std::nullopt;
    return CountOfWhole{k + 1, w};
}

// "exactly 8 of her next 10 free throws", "3 out of the next 5".
std::optional<CountOfWhole> count_of_next(const PlacementState& state, std::size_t i) {
    const Tokens& tokens = state.tokens;
    if (i + 3 >= tokens.size() || !free_number(state, i)) return std::nullopt;
    std::size_t j = i + 1;
    if (tokens[j].text == "out") ++j;
    if (j >= tokens.size() || tokens[j].text != "of") return std::nullopt;
    ++j;
    if (j < tokens.size() && (tokens[j].text == "the" || is_possessive(tokens[j].text))) ++j;
    if (j + 1 >= tokens.size() || tokens[j].text != "next" || !free_number(state, j + 1)) return std::nullopt;
    return CountOfWhole{i, j + 1, true};
}

// "If she takes 5 more shots, ... at most 3 of them?": the count points back at the trials to come.
std::optional<CountOfWhole> more_then_count_of_them(const PlacementState& state, std::size_t i) {
    const Tokens& tokens = state.tokens;
    if (i + 1 >= tokens.size() || !free_number(state, i) || !whole_to_come(tokens, i)) return std::nullopt;
    for (std::size_t k = i + 2; k + 2 < tokens.size(); ++k)
        if (free_number(state, k) && tokens[k + 1].text == "of" && in_list(tokens[k + 2].text, {"them", "those", "these"}))
            return CountOfWhole{k, i, true};
    return std::nullopt;
}

// "We treated 30 patients ... and 21 of them responded", "40 patients, 29 of whom respond", "500
// parts, of which 12 were defective": the count points back at the whole, the number right before
// it in its sentence, said with what it counts.
std::optional<CountOfWhole> count_of_them(const PlacementState& state, std::size_t i) {
    const Tokens& tokens = state.tokens;
    if (i < 2 || i + 1 >= tokens.size() || !free_number(state, i)) return std::nullopt;
    const bool after = i + 2 < tokens.size() && tokens[i + 1].text == "of" &&
                       in_list(tokens[i + 2].text, {"them", "those", "these", "whom", "which"});
    const bool before = tokens[i - 2].text == "of" && in_list(tokens[i - 1].text, {"whom", "which"}) &&
                        tokens[i + 1].kind == TokenKind::Word;
    if (!after && !before) return std::nullopt;
    std::size_t p = i;
    while (p > 0 && tokens[p - 1].kind != TokenKind::Number && tokens[p - 1].kind != TokenKind::Group &&
           !is_clause_end_symbol(tokens[p - 1]))
        --p;
    if (p == 0 || !free_number(state, p - 1) || tokens[p].kind != TokenKind::Word) return std::nullopt;
    return CountOfWhole{i, p - 1, whole_to_come(tokens, p - 1)};
}

// "We inspected 400 parts and found 15 defective", "a batch of 250 units turned up 3 defective
// ones", "we polled 600 voters and 318 said yes", "we shipped 40 releases and 6 had a bug": the
// whole said as what was looked at or done, the count as what was found in it.
std::optional<CountOfWhole> found_in_whole(const PlacementState& state, std::size_t i) {
    const Tokens& tokens = state.tokens;
    if (i + 3 >= tokens.size() || !free_number(state, i)) return std::nullopt;
    const std::string& before = i > 0 ? tokens[i - 1].text : tokens[i].text;
    // "We shipped 40 releases and 6 had a bug": any past deed of ours done to the whole.
    // So is a thing sent to the whole: "our newsletter went to 60 people ... and 18 clicked".
    const bool our_deed = i > 1 && ((before.size() > 4 && before.ends_with("ed") &&
                                     in_list(tokens[i - 2].text, {"we", "i", "they", "she", "he"})) ||
                                    (before == "to" && is_past_deed(tokens[i - 2].text)));
    const bool looked_at =
        our_deed ||
        in_list(before, {"inspected", "checked", "tested", "examined", "sampled", "screened", "audited", "polled",
                         "surveyed", "interviewed", "treated", "enrolled"}) ||
        (before == "of" && i > 1 && in_list(tokens[i - 2].text, {"batch", "lot", "sample", "shipment"}));
    // "400 parts", "120 parts from the new supplier": what was looked at, up to what was found.
    std::size_t j = i + 1;
    for (std::size_t nouns = 0; nouns < 6 && j < tokens.size() && tokens[j].kind == TokenKind::Word &&
                                !in_list(tokens[j].text, {"and", "turned", "found", "had", "contained", "were", "was"});
         ++nouns)
        ++j;
    // "20 patients were treated; 7 responded": the deed told of the whole, the count in the next clause.
    if (j > i + 1 && j + 3 < tokens.size() && in_list(tokens[j].text, {"were", "was"}) &&
        tokens[j + 1].text.size() > 4 && tokens[j + 1].text.ends_with("ed") &&
        (in_list(tokens[j + 2].raw, {";", ",", ".", "and"})) && free_number(state, j + 3) &&
        j + 4 < tokens.size() && tokens[j + 4].kind == TokenKind::Word && !is_phrase_break_word(tokens[j + 4].text))
        return CountOfWhole{j + 3, i};
    if (!looked_at || i == 0) return std::nullopt;
    if (j + 1 < tokens.size() && tokens[j].text == "and") ++j;
    // "She attempted 40 three-pointers and hit 12": our deed again, and the count it came to.
    if (our_deed && tokens[j - 1].text == "and" && j + 1 < tokens.size() && tokens[j].kind == TokenKind::Word &&
        !is_phrase_break_word(tokens[j].text) && free_number(state, j + 1) &&
        (j + 2 >= tokens.size() || is_clause_end_symbol(tokens[j + 2]) || tokens[j + 2].kind == TokenKind::Word))
        return CountOfWhole{j + 1, i};
    // "We polled 600 voters and 318 said yes": the count as the subject of what they did.
    // After a deed of ours only a count that did something: "6 had", "45 were opened", "51 sprouted".
    if (j > 0 && tokens[j - 1].text == "and" && free_number(state, j) && j + 1 < tokens.size() &&
        tokens[j + 1].kind == TokenKind::Word &&
        (our_deed ? is_past_deed(tokens[j + 1].text) : !is_phrase_break_word(tokens[j + 1].text)))
        return CountOfWhole{j, i};
    if (j + 1 < tokens.size() && tokens[j].text == "turned" && tokens[j + 1].text == "up")
        ++j;
    else if (j >= tokens.size() || !in_list(tokens[j].text, {"found", "had", "contained", "saw", "got"}))
        return std::nullopt;
    const std::size_t k = j + 1;
    if (k + 1 >= tokens.size() || !free_number(state, k) || tokens[k + 1].kind != TokenKind::Word) return std::nullopt;
    return CountOfWhole{k, i};
}

using CountRelation = std::optional<CountOfWhole> (*)(const PlacementState&, std::size_t);

// The ways a sentence relates a count to its whole, in the order they claim their numbers: the
// count written with its whole before one that points back at a whole said earlier.
constexpr CountRelation kRelations[] = {count_out_of_whole,      out_of_whole_first, count_of_next,
                                        more_then_count_of_them, count_of_them,      found_in_whole,
                                        count_in_whole,          times_of_times,     count_slash_whole,
                                        each_of_whole};

// The count and its whole for the two scalar inputs of those roles: whole numbers as written, the
// count no more than the whole; otherwise the numbers stay free and block the answer.
bool place_count_of(PlacementState& state, std::string_view count_role, std::string_view whole_role,
                    const CountOfWhole& m) {
    const InputDecl* count_input = scalar_input_with_role(state.capability, count_role);
    const InputDecl* whole_input = scalar_input_with_role(state.capability, whole_role);
    if (!count_input || !whole_input) return false;
    const auto k = exact_whole_number(state.tokens[m.count].raw);
    const auto n = exact_whole_number(state.tokens[m.whole].raw);
    if (!k || !n || *k < 0 || *k > *n) return false;
    place_read_count(state, *count_input, *k);
    place_read_count(state, *whole_input, *n);
    return true;
}

}  // namespace

void place_read_count(PlacementState& state, const InputDecl& input, std::int64_t count) {
    place_read_value(state, input,
                     input.type == "integer" ? InputValue::integer(count) : InputValue::real(static_cast<double>(count)));
}

// Principle: a count relates to its whole. A count of successes is of a count of trials by "of",
// "out of", "from", "among", "in", by pointing back ("21 of them"), by what was found in what was
// looked at, or by what came of a deed done so many times ("tossed 20 times and lands heads 14
// times"); the trials are past ones, or to come when the whole says so ("the next 10", "5 more
// shots"), and go to the inputs of those roles only. A count of trials to come is never read as the
// data already seen, so a predictive question is not answered as a posterior.
void read_count_of_whole(PlacementState& state) {
    const Capability& c = state.capability;
    const bool past = scalar_input_with_role(c, role::kSuccesses) && scalar_input_with_role(c, role::kTrials);
    const bool future =
        scalar_input_with_role(c, role::kFutureSuccesses) && scalar_input_with_role(c, role::kFutureTrials);
    if (!past && !future) return;
    // "6 tails out of 20 ... the probability of heads": a count of the other outcome, in a story
    // that names the success too, is no count of successes.
    const InputDecl* successes = input_with_role(c, past ? role::kSuccesses : role::kFutureSuccesses);
    const WordSet success_words = word_set_from_words(reading_words(*successes));
    const bool success_named = std::any_of(state.tokens.begin(), state.tokens.end(), [&](const Token& t) {
        return t.kind == TokenKind::Word && success_words.contains(fold_word(t.text));
    });
    for (const CountRelation relation : kRelations)
        for (std::size_t i = 0; i < state.tokens.size(); ++i) {
            const auto m = relation(state, i);
            if (!m) continue;
            if (success_named && m->count + 1 < state.tokens.size() && is_failure_word(state.tokens[m->count + 1]))
                continue;
            const bool placed = m->to_come ? place_count_of(state, role::kFutureSuccesses, role::kFutureTrials, *m)
                                           : place_count_of(state, role::kSuccesses, role::kTrials, *m);
            if (!placed) continue;
            state.used_tokens[m->count] = state.used_tokens[m->whole] = true;
            if (m->span)
                for (std::size_t k = m->count; k <= m->whole; ++k) state.used_tokens[k] = true;
        }
}

// Principle: counts of the two outcomes make the trials. "7 successes and 13 failures", "31 heads
// and 19 tails" (the other outcome by its name), "18 units passed QA and 6 failed", "18 patients
// responded and 7 did not", "45 said yes and 15 didn't" (the other outcome as the first failing or
// not happening): the first count is the successes, the two together the trials. Not when the story
// names the other outcome anywhere else ("the failure rate", "the probability of tails"): then which
// of the two is the success is not told.
void read_two_outcomes(PlacementState& state) {
    const InputDecl* successes = scalar_input_with_role(state.capability, role::kSuccesses);
    const InputDecl* trials = scalar_input_with_role(state.capability, role::kTrials);
    if (!successes || !trials) return;
    const Tokens& tokens = state.tokens;
    const auto word = [&](std::size_t k) {
        return k < tokens.size() && tokens[k].kind == TokenKind::Word ? fold_word(without_apostrophes(tokens[k].text))
                                                                      : std::string();
    };
    const auto whole = [&](std::size_t k) { return free_number(state, k) && exact_whole_number(tokens[k].raw); };
    // The successes by the words that name them ("heads", "hits"), the other outcome by its own.
    const WordSet success_words = word_set_from_words(reading_words(*successes));
    const auto is_success_word = [&](std::size_t k) {
        return success_words.contains(word(k)) || word(k) == fold_word("success");
    };
    // The failure said right after the second count: its tokens, or 0 when none.
    const auto failure_verb = [&](std::size_t k) -> std::size_t {
        const std::string w = word(k);
        if (w == fold_word("failed") || w == fold_word("didnt")) return 1;
        if ((w == fold_word("did") || w == fold_word("were")) && word(k + 1) == fold_word("not")) return 2;
        return 0;
    };
    for (std::size_t c = 0; c + 3 < tokens.size(); ++c) {
        if (!whole(c) || tokens[c + 1].kind != TokenKind::Word) continue;
        // The other count: "7 successes and 13 failures" (one word apart), or after "and" within a
        // few words, followed by the failure ("18 units passed QA and 6 failed").
        std::size_t m = 0, said = 0;
        bool by_name = false;
        // "heads 14 times and tails 6 times": each outcome before its count.
        const bool before = c > 0 && c + 1 < tokens.size() && is_success_word(c - 1) && tokens[c + 1].text == "times";
        if (is_success_word(c + 1) || before) {
            // "31 heads and 19 tails", "7 successes, 13 failures": the next number in the clause.
            for (std::size_t k = c + 2; k < tokens.size() && k <= c + 4 && !is_clause_end_symbol(tokens[k]); ++k)
                if (tokens[k].kind == TokenKind::Number) {
                    if (whole(k) && (before ? is_failure_word(tokens[k - 1]) && k + 1 < tokens.size() &&
                                                  tokens[k + 1].text == "times"
                                            : k + 1 < tokens.size() && is_failure_word(tokens[k + 1])))
                        m = k;
                    break;
                }
            by_name = m != 0;
            said = by_name ? 1 : 0;
        }
        if (!by_name) {
            std::size_t j = c + 1;
            while (j < tokens.size() && j <= c + 7 && tokens[j].kind == TokenKind::Word && tokens[j].text != "and") ++j;
            if (j + 2 >= tokens.size() || tokens[j].text != "and" || j == c + 1 || !whole(j + 1)) continue;
            m = j + 1;
            said = failure_verb(m + 1);
            if (!said) continue;
        }
        // The other outcome told nowhere else in the story.
        const std::size_t at = before ? m - 1 : m + 1;
        const std::string failure = word(at);
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if ((k > m && k <= m + said) || (before && k == at)) continue;
            const std::string w = word(k);
            if (w.empty()) continue;
            if (w == failure || w.starts_with(fold_word("fail")) || (said == 2 && w == fold_word("not"))) return;
        }
        const auto k = exact_whole_number(tokens[c].raw);
        const auto n = exact_whole_number(tokens[m].raw);
        if (*k < 0 || *n < 0) return;
        place_read_count(state, *successes, *k);
        place_read_count(state, *trials, *k + *n);
        state.used_tokens[c] = state.used_tokens[m] = true;
        if (!by_name)
            for (std::size_t k = m + 1; k <= m + said; ++k) state.reading.negations_read.push_back(k);
        return;
    }
}

}  // namespace quorin
