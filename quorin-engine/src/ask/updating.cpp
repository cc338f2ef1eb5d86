// Bayesian updating told as a person's own story: what they believed before, what happened, what
// is still to come, and what they now believe.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "ask/choose.hpp"
#include "ask/index.hpp"
#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/roles.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

using Tokens = std::vector<Token>;

bool free_whole(const PlacementState& state, std::size_t k) {
    return k < state.tokens.size() && state.tokens[k].kind == TokenKind::Number && !state.used_tokens[k] &&
           exact_whole_number(state.tokens[k].raw).has_value();
}

// The sentence around position i.
std::pair<std::size_t, std::size_t> sentence_around(const Tokens& tokens, std::size_t i) {
    std::size_t from = i, to = i + 1;
    while (from > 0 && !is_clause_end_symbol(tokens[from - 1])) --from;
    while (to < tokens.size() && !is_clause_end_symbol(tokens[to])) ++to;
    return {from, to};
}

// Words that put what a sentence tells after now: "next week", "tomorrow", "scheduled", "about to
// take", "will", "is going to".
bool tells_future(const Tokens& tokens, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
        const std::string& w = tokens[k].text;
        if (in_list(w, {"next", "tomorrow", "upcoming", "scheduled", "planned", "will", "coming"})) return true;
        if (k + 1 < to && in_list(w, {"about", "going", "plan", "plans", "planning"}) && tokens[k + 1].text == "to")
            return true;
    }
    return false;
}

}  // namespace

// Principle: what one believed before the data is the prior. "Before measuring, I'd have said her
// true pressure is normal with mean 125 and sd 10", "Before imaging I put her chance of an embolism
// at about 15%", "Beforehand we believed the mean fill was about 500 g with an sd of 2 g": a value
// told after a word that puts the belief before the data (before, beforehand, a priori, going into,
// prior to, initially), in the same sentence, is said of the prior, as a value after "prior" is.
// "Before 9 am" says when, not what was believed.
bool told_before_the_data(const std::vector<Token>& tokens, std::size_t p) {
    for (std::size_t k = p; k-- > 0;) {
        if (is_clause_end_symbol(tokens[k])) return false;
        const std::string& w = tokens[k].text;
        const bool next_word = k + 1 < p && tokens[k + 1].kind == TokenKind::Word;
        if ((w == "before" && next_word) || in_list(w, {"beforehand", "initially", "priori"})) return true;
        if (next_word &&
            ((w == "going" && tokens[k + 1].text == "into") || (w == "prior" && tokens[k + 1].text == "to")))
            return true;
    }
    return false;
}

// Principle: trials told as still to come are the trials of a prediction. "Next week it goes to a
// test group of 20 people ... exactly 3 of them click", "She has 10 operations scheduled next week
// ... all 10 go well", "he's about to take 10 shots. chance he sinks exactly 7?": a count of things
// in a sentence that puts them after now is the number of trials to come, and the count asked of
// them ("exactly 3", "3 of them", "all 10") the successes to come. Read only for a capability that
// predicts and takes no data already seen, and only when one such count is told: a count told
// without a time to come stays for the other readers.
void read_trials_to_come(PlacementState& state) {
    const Capability& c = state.capability;
    const InputDecl* trials = scalar_input_with_role(c, role::kFutureTrials);
    const InputDecl* successes = scalar_input_with_role(c, role::kFutureSuccesses);
    if (!trials || !successes || input_with_role(c, role::kTrials) || state.placed_values.contains(trials->symbol))
        return;
    const Tokens& tokens = state.tokens;
    // The whole: a count said with what it counts ("20 people", "10 operations").
    std::optional<std::size_t> whole;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (!free_whole(state, i) || tokens[i + 1].kind != TokenKind::Word) continue;
        if (i > 0 && in_list(tokens[i - 1].text, {"exactly", "all", "least", "most", "than"})) continue;
        const auto [from, to] = sentence_around(tokens, i);
        if (!tells_future(tokens, from, to)) continue;
        if (whole) return;  // two counts to come: which is the trials is not told
        whole = i;
    }
    if (!whole) return;
    const auto n = *exact_whole_number(tokens[*whole].raw);
    // The count asked of them, after the whole.
    std::optional<std::size_t> count;
    for (std::size_t k = *whole + 1; k < tokens.size(); ++k) {
        if (!free_whole(state, k)) continue;
        const bool exactly = k > 0 && in_list(tokens[k - 1].text, {"exactly", "all"});
        const bool of_them = k + 2 < tokens.size() && tokens[k + 1].text == "of" &&
                             in_list(tokens[k + 2].text, {"them", "those", "these"});
        if (!exactly && !of_them) continue;
        if (count) return;
        count = k;
    }
    if (!count) return;
    const auto k = *exact_whole_number(tokens[*count].raw);
    if (k < 0 || k > n || (tokens[*count - 1].text == "all" && k != n)) return;
    place_read_count(state, *trials, n);
    place_read_count(state, *successes, k);
    state.used_tokens[*whole] = state.used_tokens[*count] = true;
    if (tokens[*count - 1].text == "exactly" || tokens[*count - 1].text == "all") state.used_tokens[*count - 1] = true;
}

// Principle: the updated belief is asked whole. "What does my updated belief about her percentage
// look like now?", "What does the updated distribution look like?", "Update the prior and give me
// the posterior parameters": the asked clause names the belief after the data (updated, posterior,
// now) as a whole (a belief, a distribution, its parameters, what it looks like), so a capability
// whose results are the parameters of that distribution gives its whole answer, the primary result
// first. That tells it from a neighbour with the same inputs that ends in no such distribution (an
// evidence, an interval, a mode); between two that both do, the story must still tell. Never when a
// word of the asked clause names another result ("the posterior probability that she is above 50%",
// "the chance of exactly 3"), which the primary result would misstate.
void give_updated_belief(PlacementState& state) {
    auto& reading = state.reading;
    const Capability& c = state.capability;
    if (reading.doubts.empty() || !reading.needs.empty() || reading.unread != 0 ||
        !output_with_role(c, role::kUpdatedParameter))
        return;
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    const auto is = [](const std::string& folded, std::initializer_list<std::string_view> words) {
        for (const auto w : words)
            if (folded == fold_word(w)) return true;
        return false;
    };
    WordSet shown;
    for (const auto& out : c.outputs)
        if (out.symbol == c.primary) shown = word_set_from_words(reading_words(out));
    const WordSet& told = story_subject_words(state);
    bool after = false, whole = false;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        const std::string w = fold_word(without_apostrophes(tokens[k].text));
        after = after || is(w, {"updated", "update", "posterior", "now", "revised"});
        whole = whole || is(w, {"belief", "beliefs", "distribution", "posterior", "parameters", "look", "looks"});
        if (is(w, {"posterior", "parameters", "distribution", "belief"}) || is_stop_word(w) || is_dataset_word(w))
            continue;
        if (!shown.contains(w) && !told.contains(w) && state.index.result_words.contains(w)) return;
        if (summary_not_given(c, w)) return;
    }
    if (!after || !whole) return;
    // A neighbour's doubt is lifted when that neighbour ends in no updated distribution.
    const auto tells_from_neighbour = [&](const std::string& doubt) {
        constexpr std::string_view kFrom = "which tells this capability from ";
        const auto at = doubt.find(kFrom);
        if (!doubt.starts_with("the question does not say '") || at == std::string::npos) return false;
        const std::string_view name = std::string_view(doubt).substr(at + kFrom.size());
        for (const auto& key : keys_with_input_signature(state.index, c.inputs))
            if (const Capability* n = find_capability(state.engine.procedures, key); n && n->name == name)
                return output_with_role(*n, role::kUpdatedParameter) == nullptr;
        return false;
    };
    // A twin that ends in an updated distribution too is told apart only by a word of this
    // capability's name that the twin's lacks ("Poisson" of two gamma updates).
    WordSet said;
    for (const auto& piece : word_pieces(tokens)) said.insert(fold_word(piece));
    for (const auto& key : keys_with_input_signature(state.index, c.inputs)) {
        const Capability* n = find_capability(state.engine.procedures, key);
        if (!n || n == &c || !output_with_role(*n, role::kUpdatedParameter)) continue;
        WordSet theirs;
        for (auto& w : content_words_of_text(n->name)) theirs.insert(std::move(w.word));
        bool told_apart = false;
        for (const auto& w : content_words_of_text(c.name))
            told_apart = told_apart || (!theirs.contains(w.word) && said.contains(w.word));
        if (!told_apart) return;
    }
    for (std::size_t d = 0; d < reading.doubts.size(); ++d) {
        const bool asked_word = std::find(state.asked_word_doubts.begin(), state.asked_word_doubts.end(), d) !=
                                state.asked_word_doubts.end();
        if (!asked_word && !tells_from_neighbour(reading.doubts[d])) return;
    }
    reading.doubts.clear();
    state.asked_word_doubts.clear();
    reading.target = c.primary;
    state.whole_result = true;
}

namespace {

bool says_word(const std::string& text, std::string_view word) {
    for (const auto& w : text_words(text))
        if (w == fold_word(word)) return true;
    return false;
}


}  // namespace

// Principle: a negation that says what the capability assumes is read. "Neither the mean nor the
// variance is known", "the variance is not known" tell the unknown mean and variance a capability
// is named for; the negation is the thing read, for a capability whose name or keywords say
// "unknown", and only in a sentence that says "known".
void read_unknown_told_as_negation(PlacementState& state) {
    const Capability& c = state.capability;
    bool unknown = says_word(c.name, "unknown");
    for (const auto& k : c.keywords) unknown = unknown || says_word(k, "unknown");
    if (!unknown) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].text != "known") continue;
        std::size_t from = i;
        while (from > 0 && !is_clause_end_symbol(tokens[from - 1]) && tokens[from - 1].raw != ",") --from;
        for (std::size_t k = from; k < i; ++k)
            if (tokens[k].kind == TokenKind::Word && is_negation_word(fold_word(without_apostrophes(tokens[k].text))))
                state.reading.negations_read.push_back(k);
    }
}

// Principle: values measured in a unit of time are waiting times, never counts of events. "The gaps
// between buses: 7, 12, 4, 9 and 15 minutes" gives a rate's update from waiting times; a capability
// that counts events per interval has its list said in minutes, which it cannot read.
void check_counts_not_times(PlacementState& state) {
    const InputDecl* counts = vector_input_with_role(state.capability, role::kEventCounts);
    if (!counts) return;
    const auto placed = state.placed_values.find(counts->symbol);
    if (placed == state.placed_values.end() || !placed->second.is_json() || !placed->second.json().is_array()) return;
    const auto& values = placed->second.json().items();
    const auto& tokens = state.tokens;
    // A run of the placed values, in order, whose last is followed by a unit of time.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::size_t matched = 0, k = i;
        while (k < tokens.size() && matched < values.size() && tokens[k].kind == TokenKind::Number &&
               values[matched].as_f64() && *values[matched].as_f64() == tokens[k].value) {
            ++matched;
            std::size_t next = k + 1;
            if (matched < values.size()) {
                if (next < tokens.size() && tokens[next].raw == ",") ++next;
                if (next < tokens.size() && tokens[next].text == "and") ++next;
            }
            k = next;
        }
        if (matched != values.size() || k <= i) continue;
        // "30, 45 and 90 minute gaps", "waiting times 3, 1 and 2": a unit of time after them, or the
        // sentence's words of time between events.
        bool times = k < tokens.size() && (is_time_unit_word(tokens[k].text) ||
                                           in_list(tokens[k].text, {"second", "minute", "hour", "day", "week", "month"}));
        for (std::size_t j = i; j > 0 && !times && !is_clause_end_symbol(tokens[j - 1]); --j)
            times = in_list(tokens[j - 1].text, {"waiting", "gaps", "inter-arrival", "interarrival", "lifetimes"});
        for (std::size_t j = k; j < tokens.size() && !times && !is_clause_end_symbol(tokens[j]); ++j)
            times = in_list(tokens[j].text, {"waiting", "gaps", "inter-arrival", "interarrival", "lifetimes"});
        if (times) {
            state.reading.doubts.emplace_back("the values are times, which this capability does not count");
            return;
        }
    }
}

// Principle: a span of time that says when an outcome counts is the story's, not a value. "6 were
// readmitted within 30 days", "relapsed within 12 months", "failed within 2 years": for a capability
// that counts successes in trials, the time after "within" defines the outcome counted.
void read_time_that_defines_the_outcome(PlacementState& state) {
    if (!scalar_input_with_role(state.capability, role::kSuccesses)) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 1; i + 1 < tokens.size(); ++i)
        if (tokens[i - 1].text == "within" && tokens[i].kind == TokenKind::Number && !state.used_tokens[i] &&
            (is_time_unit_word(tokens[i + 1].text) || is_time_unit_word(tokens[i + 1].text + "s")))
            state.used_tokens[i] = true;
}

namespace {

// The counts of the categories: the longest run of numbers ("4, 6, 5, 3, 7 and 5 times") or items
// told one by one ("12 chose chocolate, 7 vanilla and 21 strawberry"), by their positions.
std::vector<std::size_t> category_counts(const PlacementState& state) {
    const auto& tokens = state.tokens;
    std::vector<std::size_t> best;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || state.used_tokens[i]) continue;
        if (auto items = items_told_one_by_one(state, i); items && items->first.size() > best.size())
            best = items->first;
        std::vector<std::size_t> run{i};
        while (true) {
            std::size_t next = run.back() + 1;
            if (next < tokens.size() && tokens[next].raw == ",") ++next;
            if (next < tokens.size() && tokens[next].text == "and") ++next;
            if (next == run.back() + 1 || next >= tokens.size() || tokens[next].kind != TokenKind::Number ||
                state.used_tokens[next])
                break;
            run.push_back(next);
        }
        if (run.size() > best.size()) best = std::move(run);
    }
    return best.size() >= 2 ? best : std::vector<std::size_t>{};
}

// The categories' own numbers ("faces 1 to 6") and their counts' total ("in 30 rolls").
void read_categories_said_again(PlacementState& state, const std::vector<std::size_t>& counts) {
    const auto& tokens = state.tokens;
    const std::size_t categories = counts.size();
    // "faces 1 to 6": the categories numbered, as many as they are.
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Number && tokens[i + 1].text == "to" &&
            tokens[i + 2].kind == TokenKind::Number && tokens[i].value == 1.0 &&
            tokens[i + 2].value == static_cast<double>(categories))
            state.used_tokens[i] = state.used_tokens[i + 2] = true;
    // "In 30 rolls": the counts' total, said again.
    double total = 0.0;
    for (const std::size_t k : counts) total += tokens[k].value;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Number && !state.used_tokens[i] && tokens[i].value == total &&
            exact_whole_number(tokens[i].raw) && tokens[i + 1].kind == TokenKind::Word &&
            std::find(counts.begin(), counts.end(), i) == counts.end())
            state.used_tokens[i] = true;
}

}  // namespace

// Principle: a symmetric Dirichlet prior gives every category the one concentration it states. "A
// symmetric Dirichlet prior with every concentration equal to 2", "all six concentration parameters
// equal to 2", "concentration 1 for each flavour": the concentrations are that value, once for each
// category the counts tell; a number of categories said in words ("all six") must agree with them.
// The categories' own numbers ("faces 1 to 6") label them, and their total ("in 30 rolls") is the
// counts said again; neither is a value of its own.
void read_symmetric_dirichlet(PlacementState& state) {
    const InputDecl* alpha = input_with_role(state.capability, role::kDirichlet);
    if (!alpha || alpha->type != "vector") return;
    const auto counts = category_counts(state);
    if (state.placed_values.contains(alpha->symbol)) {
        if (!counts.empty()) read_categories_said_again(state, counts);
        return;
    }
    const auto& tokens = state.tokens;
    std::optional<std::size_t> value;
    std::optional<int> said_count;
    for (std::size_t i = 0; i < tokens.size() && !value; ++i) {
        const std::string w = fold_word(tokens[i].text);
        if (w != fold_word("concentration") && w != fold_word("concentrations")) continue;
        // The words before it in its clause: "every", "all six", "each", or a "symmetric" prior.
        bool each = false;
        for (std::size_t k = i; k-- > 0 && !is_context_end_symbol(tokens[k]) && k + 8 > i;) {
            const std::string& b = tokens[k].text;
            each = each || in_list(b, {"every", "all", "each", "symmetric"});
            if (auto n = number_word_value(b); n && *n >= 2) said_count = *n;
        }
        for (std::size_t k = 0; k < tokens.size() && !each; ++k) each = tokens[k].text == "symmetric";
        if (!each) return;
        // Its value after "equal to", "=", "of" or "is", past at most two words ("parameters").
        std::size_t k = i + 1;
        while (k < tokens.size() && k < i + 3 && tokens[k].kind == TokenKind::Word &&
               !in_list(tokens[k].text, {"equal", "of", "is", "are", "set", "at"}))
            ++k;
        while (k < tokens.size() && in_list(tokens[k].text, {"equal", "to", "of", "is", "are", "set", "at", "all"}))
            ++k;
        if (k < tokens.size() && tokens[k].raw == "=") ++k;
        if (k < tokens.size() && tokens[k].kind == TokenKind::Number && !state.used_tokens[k]) value = k;
    }
    if (!value) return;
    const std::size_t categories = counts.size();
    if (categories == 0 || (said_count && static_cast<std::size_t>(*said_count) != categories)) return;
    if (said_count) ++state.reading.spelled_read;
    JsonValue one;
    if (const auto whole = exact_whole_number(tokens[*value].raw)) {
        one = JsonValue::number(*whole);
    } else {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, tokens[*value].value).ptr;
        one = JsonValue::number_text(std::string(text, end));
    }
    std::vector<JsonValue> each(categories, one);
    place_read_value(state, *alpha, InputValue::json_value(JsonValue::array(std::move(each))));
    state.used_tokens[*value] = true;
    read_categories_said_again(state, counts);
}

// Principle: a belief said in words and then as a prior is said once. "It works for about 60% of
// patients, say Beta(6, 4)", "about 5 an hour, i.e. Gamma(10, 2)": a proportion or rate equal to
// the mean of the prior placed (to the precision it is written in), told just before it, restates
// that prior.
bool prior_mean_said_again(PlacementState& state, std::size_t p) {
    const auto& tokens = state.tokens;
    const auto placed = [&](std::string_view r) -> std::optional<double> {
        const InputDecl* input = number_input_with_role(state.capability, r);
        if (!input) return std::nullopt;
        const auto it = state.placed_values.find(input->symbol);
        if (it == state.placed_values.end()) return std::nullopt;
        if (it->second.kind() == InputKind::Float) return it->second.float_value();
        if (it->second.kind() == InputKind::Int) return static_cast<double>(it->second.int_value());
        return std::nullopt;
    };
    // Only before the prior's notation, in the same sentence and with no other number between: a
    // threshold or a value after the prior says something new.
    bool before_prior = false;
    for (std::size_t k = p + 1; k < tokens.size() && k < p + 16 && !is_clause_end_symbol(tokens[k]); ++k) {
        if (tokens[k].kind == TokenKind::Number && !(k == p + 2 && tokens[p + 1].text == "in")) break;
        if (in_list(tokens[k].text, {"beta", "gamma"}) && k + 1 < tokens.size() && tokens[k + 1].raw.starts_with('(')) {
            before_prior = true;
            break;
        }
    }
    if (!before_prior) return false;
    // "the 50% credible interval of a Beta(3, 3)", "the HDI at 50% for Beta(4, 4)": a level says
    // which interval, whatever the mean.
    for (std::size_t k = p > 4 ? p - 4 : 0; k < tokens.size() && k <= p + 4; ++k)
        if (in_list(tokens[k].text, {"credible", "interval", "hdi", "hpd", "highest", "equal-tailed", "central",
                                     "confidence", "level", "region", "shortest", "narrowest"}))
            return false;
    std::optional<double> mean;
    if (const auto a = placed(role::kBetaAlpha), b = placed(role::kBetaBeta); a && b && *a + *b > 0)
        mean = *a / (*a + *b);
    if (const auto a = placed(role::kGammaShape), b = placed(role::kGammaRate); !mean && a && b && *b > 0)
        mean = *a / *b;
    if (!mean) return false;
    const bool percent = p + 1 < tokens.size() && tokens[p + 1].raw == "%";
    // "1 in 10": a share.
    const bool share = p + 2 < tokens.size() && tokens[p + 1].text == "in" && tokens[p + 2].kind == TokenKind::Number &&
                       tokens[p + 2].value > 0;
    const double v = share     ? tokens[p].value / tokens[p + 2].value
                     : percent ? tokens[p].value / 100.0
                               : tokens[p].value;
    // Within half the last written digit.
    const auto dot = tokens[p].raw.find('.');
    const std::size_t decimals = dot == std::string::npos ? 0 : tokens[p].raw.size() - dot - 1;
    const double half = share ? 1e-9 : 0.5 * std::pow(10.0, -static_cast<double>(decimals)) / (percent ? 100.0 : 1.0);
    if (std::abs(v - *mean) > half + 1e-12) return false;
    if (share) state.used_tokens[p + 2] = true;  // the whole of the share is part of it
    return true;
}

// Principle: what an equal-tailed interval leaves in each tail says its level. "The 95% interval,
// i.e. 2.5% cut off in each tail", "leaving 5% on either side": the level is one less twice the
// share left out; a level stated too must agree, or the two stay a doubt.
void read_share_in_each_tail(PlacementState& state) {
    const InputDecl* level = number_input_with_role(state.capability, role::kLevel);
    if (!level) return;
    const auto& tokens = state.tokens;
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || state.used_tokens[i] || tokens[i + 1].raw != "%") continue;
        bool each_tail = false;
        for (std::size_t k = i + 2; k + 1 < tokens.size() && k < i + 8 && !is_context_end_symbol(tokens[k]); ++k)
            each_tail = each_tail || (in_list(tokens[k].text, {"each", "either", "both"}) &&
                                      in_list(tokens[k + 1].text, {"tail", "tails", "side", "sides", "end", "ends"}));
        if (!each_tail) continue;
        const double share = tokens[i].value / 100.0;
        if (!(share > 0.0 && share < 0.5)) return;
        place_read_value(state, *level, InputValue::real(1.0 - 2.0 * share));
        state.used_tokens[i] = state.used_tokens[i + 1] = true;
        return;
    }
}

}  // namespace quorin
