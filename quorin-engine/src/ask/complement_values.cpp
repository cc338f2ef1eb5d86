// Values told through their complement: "a false positive rate of 15%", "odds against of 3 to 1",
// "at the 5% significance level", "12 failures in 30 trials", "97% are healthy". A word around a
// value that turns it into another quantity (its complement, its reciprocal, its negative) is read
// when the turn is sure, and otherwise blocks the answer: a value read as the quantity it is the
// complement of is the worst answer a reader can give.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/notation.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/roles.hpp"
#include "ask/words.hpp"
#include "core/coerce.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool is_word(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Word;
}

bool is_number(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Number;
}

bool starts_with_any(std::string_view w, std::initializer_list<std::string_view> stems) {
    for (const auto s : stems)
        if (w.starts_with(s)) return true;
    return false;
}

// The sentence or ";"-piece around position i: [from, to).
std::pair<std::size_t, std::size_t> clause_of(const std::vector<Token>& tokens, std::size_t i) {
    std::size_t from = i, to = i + 1;
    while (from > 0 && !is_clause_end_symbol(tokens[from - 1])) --from;
    while (to < tokens.size() && !is_clause_end_symbol(tokens[to])) ++to;
    return {from, to};
}

// The words said of one count: back to the last break before it, forward through "of [the] n" to
// the next break ("12 of 80 shipments were late", "Of 30 devices, 4 failed").
std::pair<std::size_t, std::size_t> phrase_of_count(const std::vector<Token>& tokens, std::size_t i) {
    const auto breaks = [&](std::size_t k) {
        return tokens[k].kind == TokenKind::Number || is_clause_end_symbol(tokens[k]) ||
               in_list(tokens[k].raw, {",", ":"}) || in_list(tokens[k].text, {"and", "but", "while", "with"});
    };
    std::size_t from = i, to = i + 1;
    while (from > 0 && !breaks(from - 1)) --from;
    if (to + 1 < tokens.size() && tokens[to].text == "out" && tokens[to + 1].text == "of") ++to;  // "8 out of 40"
    if (to < tokens.size() && tokens[to].text == "of") {
        std::size_t j = to + 1;
        // "2 of the next 5 fail": which trials they are does not end the count's words.
        while (is_word(tokens, j) && in_list(tokens[j].text, {"the", "my", "our", "their", "his", "her", "next", "last",
                                                              "following", "coming", "first"}))
            ++j;
        if (is_number(tokens, j)) to = j + 1;
    }
    while (to < tokens.size() && !breaks(to)) ++to;
    return {from, to};
}

// The event whose chance is asked, as the story names it: "the probability of tails", "the no-show
// rate", "MAP of the tails probability", "P(tails)", "probability the next run jams". Each word with
// whether it is negated ("no-show"). Words too general to name an outcome are left out.
std::vector<std::pair<std::string, bool>> asked_event_words(const std::vector<Token>& tokens) {
    std::vector<std::pair<std::string, bool>> out;
    const auto add = [&](std::size_t k) {
        if (!is_word(tokens, k)) return;
        std::string w = without_apostrophes(tokens[k].text);
        bool negated = false;
        for (std::string_view p : {"no-", "non-", "non"})
            if (w.size() > p.size() + 2 && w.starts_with(p)) {
                w = w.substr(p.size());
                negated = true;
                break;
            }
        if (utf8_char_count(w) < 3 || is_stop_word(w) ||
            in_list(fold_word(w), {"success", "event", "outcome", "posterior", "prior", "mean", "true", "underlying",
                                   "estimated", "expected", "average", "overall", "predictive", "base", "map", "next",
                                   "unknown", "long-run", "one", "being", "getting", "random", "single"}))
            return;
        out.emplace_back(fold_word(w), negated);
    };
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string f = fold_word(tokens[k].text);
        if (tokens[k].raw == "P" && k + 2 < tokens.size() && tokens[k + 1].raw == "(") add(k + 2);
        // "the rule of succession for the next student being late" asks the chance of being late.
        const bool succession = f == "succession" && is_word(tokens, k + 1) && tokens[k + 1].text == "for";
        if (!succession && !in_list(f, {"probability", "chance", "rate", "proportion", "fraction", "share", "odds"}))
            continue;
        if (k > 0 && !succession) add(k - 1);  // "the tails probability", "the loss rate"
        std::size_t j = k + 1;
        if (is_word(tokens, j) && in_list(tokens[j].text, {"of", "that", "for"})) ++j;
        while (is_word(tokens, j) && in_list(tokens[j].text, {"a", "an", "the", "it", "its", "getting", "being"})) ++j;
        // "the next run jams", "the next student being late": what the next one does.
        if (is_word(tokens, j) && tokens[j].text == "next") {
            j += 2;
            while (is_word(tokens, j) && in_list(tokens[j].text, {"is", "be", "being", "will", "was", "gets", "turns"})) ++j;
        }
        if ((k + 1 < tokens.size() && in_list(tokens[k + 1].text, {"of", "that"})) || succession) add(j);
        else if (is_word(tokens, k + 1) && tokens[k + 1].text == "the" && is_word(tokens, k + 2) && tokens[k + 2].text == "next")
            add(j);
    }
    return out;
}

bool any_word_in(const std::vector<Token>& tokens, std::size_t from, std::size_t to, bool (*says)(std::string_view)) {
    for (std::size_t k = from; k < to && k < tokens.size(); ++k)
        // Whole words: "defect-free" says no defect.
        if (tokens[k].kind == TokenKind::Word && says(without_apostrophes(tokens[k].text))) return true;
    return false;
}

bool any_word_outside(const std::vector<Token>& tokens, std::size_t from, std::size_t to,
                      bool (*says)(std::string_view)) {
    return any_word_in(tokens, 0, from, says) || any_word_in(tokens, to, tokens.size(), says);
}

std::optional<double> scalar_of(const InputValue& v) {
    switch (v.kind()) {
        case InputKind::Int: return static_cast<double>(v.int_value());
        case InputKind::Float: return v.float_value();
        case InputKind::Number: {
            auto x = read_number_element(v, "");
            if (x) return *x;
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

bool same(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(a)); }

// The number a token stands for as a share: "15%" is 0.15.
bool token_is(const std::vector<Token>& tokens, std::size_t k, double v) {
    return same(tokens[k].value, v) || same(fraction_at(tokens, k), v);
}

// Whether the number at k went into some input: a placer marked it, or an input holds its value
// (the reader of free numbers places without marking).
bool number_placed(const PlacementState& state, std::size_t k) {
    if (state.used_tokens[k]) return true;
    if (state.tokens[k].kind != TokenKind::Number) return false;
    for (const auto& [symbol, value] : state.placed_values) {
        if (const auto v = scalar_of(value)) {
            if (token_is(state.tokens, k, *v)) return true;
        } else if (const auto list = input_list_form(value)) {
            for (const auto& e : *list)
                if (const auto x = scalar_of(e); x && token_is(state.tokens, k, *x)) return true;
        }
    }
    return false;
}

std::optional<double> placed_scalar(const PlacementState& state, const InputDecl* input) {
    if (!input) return std::nullopt;
    auto it = state.placed_values.find(input->symbol);
    if (it == state.placed_values.end()) return std::nullopt;
    return scalar_of(it->second);
}

void doubt_reading(Reading& reading, std::string text) {
    for (const auto& d : reading.doubts)
        if (d == text) return;
    reading.doubts.push_back(std::move(text));
}

void doubt(PlacementState& state, std::string text) {
    for (const auto& d : state.reading.doubts)
        if (d == text) return;
    state.reading.doubts.push_back(std::move(text));
}

// The number a phrase at [k, e) tells: right after it ("a false positive rate of 15%", "significance
// level 0.05") or right before it ("15% false positive rate", "a 5% significance level").
std::optional<std::size_t> number_told_by(const std::vector<Token>& tokens, std::size_t k, std::size_t e) {
    std::size_t j = e;
    for (int skip = 0; skip < 3 && is_word(tokens, j) &&
                       in_list(tokens[j].text, {"of", "is", "was", "at", "about", "around", "only", "just", "be"});
         ++skip)
        ++j;
    if (j < tokens.size() && in_list(tokens[j].raw, {"=", ":"})) ++j;
    if (is_number(tokens, j)) return j;
    std::size_t b = k;
    while (b > 0 && is_word(tokens, b - 1) && in_list(tokens[b - 1].text, {"a", "the"})) --b;
    if (b >= 2 && tokens[b - 1].raw == "%" && is_number(tokens, b - 2)) return b - 2;
    if (b >= 1 && is_number(tokens, b - 1)) return b - 1;
    return std::nullopt;
}

// A share that is no share (above 1, below 0) is no complement of one either.
std::optional<double> share_at(const std::vector<Token>& tokens, std::size_t k) {
    const double v = fraction_at(tokens, k);
    if (!(v >= 0.0 && v <= 1.0)) return std::nullopt;
    return v;
}

// One minus the share at k, to the digits it is written with: 97% leaves 0.03, not 0.0300000000000000266.
std::optional<double> complement_at(const std::vector<Token>& tokens, std::size_t k) {
    const auto v = share_at(tokens, k);
    if (!v) return std::nullopt;
    const std::string& raw = tokens[k].raw;
    if (raw.find_first_of("eE") != std::string::npos) return 1.0 - *v;
    const auto dot = raw.find('.');
    int digits = dot == std::string::npos ? 0 : static_cast<int>(raw.size() - dot - 1);
    if (k + 1 < tokens.size() && tokens[k + 1].raw == "%") digits += 2;
    if (digits > 15) return 1.0 - *v;
    const double scale = std::pow(10.0, digits);
    return std::round((1.0 - *v) * scale) / scale;
}

// Principle rate_told_by_its_error: a test's "false positive rate" is the share of those without
// the condition it calls positive, one minus its specificity; its "false negative rate" one minus
// its sensitivity. Doctors and engineers state a test by its errors as often as by its rates.
struct ErrorRate {
    std::optional<std::size_t> number;  // none when the rate is named, not told ("what is the false positive rate?")
    bool positive;                      // a false positive rate; else a false negative one
    double rate = 0.0;                  // one minus the error rate: the rate itself
};

std::vector<ErrorRate> error_rates_named(const std::vector<Token>& tokens) {
    std::vector<ErrorRate> found;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!is_word(tokens, k)) continue;
        const std::string& w = tokens[k].text;
        std::optional<bool> positive;
        std::size_t e = k + 1;
        if (w == "fpr" || w == "fnr") {
            positive = w == "fpr";
        } else if (w == "false" && is_word(tokens, k + 1) &&
                   in_list(tokens[k + 1].text, {"positive", "negative", "alarm"})) {
            positive = tokens[k + 1].text != "negative";
            e = k + 2;
        } else if (in_list(w, {"false-positive", "false-negative", "false-alarm"})) {
            positive = w != "false-negative";
        }
        if (!positive) continue;
        const bool rate =
            e < tokens.size() && in_list(tokens[e].text, {"rate", "rates", "fraction", "proportion", "probability"});
        if (rate) ++e;
        const auto n = number_told_by(tokens, k, e);
        if (n && clause_of(tokens, k) == clause_of(tokens, *n)) {
            if (const auto c = complement_at(tokens, *n)) found.push_back(ErrorRate{n, *positive, *c});
        } else if (rate || w == "fpr" || w == "fnr") {
            found.push_back(ErrorRate{std::nullopt, *positive});
        }
    }
    return found;
}

// Principle odds_against: odds of a to b against an event are b to a for it ("the odds against the
// horse winning are 3 to 1": a chance of 1/4). The reciprocal is read for a capability that takes
// odds in favour; a value told as odds against anything else stays a doubt.
struct OddsAgainst {
    std::size_t first, second;  // second == first when no "to b" follows
    double in_favour;
};

std::optional<OddsAgainst> odds_against_told(const std::vector<Token>& tokens, std::size_t k) {
    // "odds against ... are 3 to 1", "odds of 3 to 1 against", "3:1 against"
    const auto [from, to] = clause_of(tokens, k);
    std::optional<OddsAgainst> found;
    for (std::size_t i = from; i < to; ++i) {
        if (!is_number(tokens, i)) continue;
        if (found) return std::nullopt;  // more than one pair: not sure which
        std::size_t j = i + 1;
        const bool pair = j + 1 < to && (tokens[j].text == "to" || tokens[j].raw == ":") && is_number(tokens, j + 1);
        const double a = tokens[i].value, b = pair ? tokens[j + 1].value : 1.0;
        if (!(a > 0.0) || !(b >= 0.0)) return std::nullopt;
        found = OddsAgainst{i, pair ? j + 1 : i, b / a};
        if (pair) i = j + 1;
    }
    return found;
}

std::optional<std::size_t> odds_against_at(const std::vector<Token>& tokens) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!is_word(tokens, k) || tokens[k].text != "against") continue;
        const auto [from, to] = clause_of(tokens, k);
        bool odds = false, favour = false;  // odds both against and in favour: which is told is unsure
        for (std::size_t j = from; j < to; ++j) {
            odds = odds || (is_word(tokens, j) && tokens[j].text == "odds");
            favour = favour || (is_word(tokens, j) && in_list(tokens[j].text, {"favour", "favor"}));
        }
        if (odds && !favour) return k;
        if (odds) return std::nullopt;
    }
    return std::nullopt;
}

// Principle coefficient_told_by_its_complement: a level told as the share it leaves out, "at the 5%
// significance level", is a level of 0.95, and a Hurwicz "pessimism coefficient of 0.3" an optimism
// of 0.7. Each word names the input whose complement it tells.
struct ToldByComplement {
    std::string_view word;  // the word in the question
    std::string_view role;  // the input it is the complement of
};
constexpr ToldByComplement kToldByComplement[] = {
    {"significance", role::kLevel},
    {"pessimism", role::kOptimism},
};

const InputDecl* complement_input(const Capability& capability, const ToldByComplement& told) {
    return scalar_input_with_role(capability, told.role);
}

std::vector<std::pair<std::size_t, const ToldByComplement*>> coefficients_told(const std::vector<Token>& tokens) {
    std::vector<std::pair<std::size_t, const ToldByComplement*>> found;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!is_word(tokens, k)) continue;
        for (const auto& told : kToldByComplement) {
            if (tokens[k].text != told.word) continue;
            std::size_t e = k + 1;
            if (is_word(tokens, e) && in_list(tokens[e].text, {"level", "coefficient", "index", "weight"})) ++e;
            auto n = number_told_by(tokens, k, e);
            // "at the 1% level of significance"
            if (!n && k >= 2 && tokens[k - 1].text == "of" && tokens[k - 2].text == "level")
                n = number_told_by(tokens, k - 2, k - 1);
            if (n && clause_of(tokens, k) == clause_of(tokens, *n)) found.emplace_back(*n, &told);
        }
    }
    return found;
}

// Principle count_of_the_other_outcome: a count is of the outcome its own words name. "12 failures
// in 30 trials", "I missed 7 of 30", "12 of 80 shipments were late" count the outcome other than a
// success; read as successes they answer for the wrong outcome, unless the question speaks of that
// outcome's own rate ("the failure rate"). "All but 3 of 25 responded" counts 22 who responded.
bool says_other_outcome(std::string_view w) {
    return starts_with_any(w, {"fail", "miss", "cancel"}) ||
           in_list(w, {"late", "lost", "lose", "loses", "losing", "burned", "burnt", "died", "broke", "defaulted",
                       "churned"});
}

bool says_good_outcome(std::string_view w);

// The two sides of an outcome, by the words people use for each: "76 were fine" against "the defect
// rate", "45 survived" against "the death rate", "30 of 40 succeeded" against "the failure rate". A
// count whose side differs from the side of the rate the question speaks of counts the other outcome.
bool says_good_side(std::string_view w) {
    return says_good_outcome(w) || starts_with_any(w, {"surviv", "recover", "respond", "respons", "opened", "saved"}) ||
           ((w.starts_with("success") || w.starts_with("succeed")) && !w.starts_with("succession")) ||
           starts_with_any(w, {"sprout", "germinat", "hatch", "smooth", "tolerat", "punctual"}) ||
           in_list(w, {"save", "saves", "survive", "won", "win", "wins", "hit", "hits", "made", "cured", "healed",
                       "showed", "show", "shows", "attended", "renewed", "stayed", "retained", "retention", "converted",
                       "grew", "on-time", "live", "alive", "living"});
}

bool says_bad_outcome(std::string_view w);

bool says_bad_side(std::string_view w) {
    return says_bad_outcome(w) ||
           starts_with_any(w, {"unsuccess", "concede", "unopen", "no-show", "noshow", "jam", "delay", "intoleran",
                               "stillb"}) ||
           in_list(w, {"let", "absent", "dropped", "dropout", "dropouts", "quit", "relapsed", "leaked", "spoiled",
                       "loss", "losses"});
}

// A negation in the count's own words ("12 didn't show up", "170 weren't opened") turns its side.
bool says_negation(std::string_view w) { return is_negation_word(without_apostrophes(std::string(w))); }

bool says_bad_outcome(std::string_view w) {
    if (w.ends_with("-free")) return false;
    return says_other_outcome(w) || starts_with_any(w, {"defect", "fault", "reject", "broke"}) ||
           in_list(w, {"bad", "died", "die", "dies", "dead", "death", "deaths", "mortality", "unsuccessful", "burn",
                       "burns", "burned", "burnt", "churn", "default", "defaults", "defaulted"});
}

// Principle share_of_the_other_outcome: "99% of their parts are good" tells the share of good
// parts; a question that asks of the defective ones wants its complement, which a list of shares
// cannot be told to be by any reader of lists, so the answer waits.
bool says_good_outcome(std::string_view w) {
    return in_list(w, {"good", "pass", "passes", "passed", "work", "works", "working", "acceptable", "fine",
                       "non-defective", "nondefective", "defect-free", "free", "ok", "flawless", "sound"});
}

// Principle share_of_those_without_the_condition: "97% of people do not have the disease", "95%
// are disease-free" tell the share without the condition, the complement of its prevalence. Said
// of a test's results ("test negative"), such words name whom a rate is of, and are read there.
bool says_without_condition(std::string_view w) {
    return in_list(w, {"healthy", "uninfected", "unaffected", "disease-free", "free"}) ||
           (w.size() > 5 && w.ends_with("-free"));
}

bool says_of_a_test(std::string_view w) {
    return starts_with_any(w, {"positiv", "negativ", "sensitiv", "specific", "detect", "flag", "clear", "correct",
                               "result", "identif", "catch", "pick", "rule"}) ||
           in_list(w, {"rate", "rates"});
}

// "do not have the disease", "don't have it", "doesn't carry the gene".
bool says_not_having(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k + 1 < to && k + 1 < tokens.size(); ++k)
        if (is_word(tokens, k) && is_negation_word(without_apostrophes(tokens[k].text)) && is_word(tokens, k + 1) &&
            in_list(tokens[k + 1].text, {"have", "has", "carry", "carries", "had"}))
            return true;
    return false;
}

// Principle chances_of_the_other_outcome: chances told for each hypothesis or part are of the event
// their own words name ("A's batches pass our test 90% of the time, B's 60%"). What was seen ("This
// batch failed", "I hear nothing") or what is asked ("on what fraction of days am I on time?") on
// the other side of that event wants each chance's complement; the reader cannot be sure that every
// chance was told of one side, so the answer waits.
struct Side {
    bool good = false, bad = false, negated = false;
};

bool says_on_time(const std::vector<Token>& tokens, std::size_t k) {
    return k + 1 < tokens.size() && tokens[k].text == "on" && tokens[k + 1].text == "time";
}

Side side_of(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    Side s;
    for (std::size_t k = from; k < to && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        const std::string w = without_apostrophes(tokens[k].text);
        s.good = s.good || says_good_side(w) || says_on_time(tokens, k);
        s.bad = s.bad || says_bad_side(w);
        s.negated = s.negated || w == "nothing" || w == "none" || (is_negation_word(w) && w != "without");
    }
    return s;
}

bool shares_a_content_word(const std::vector<Token>& tokens, std::pair<std::size_t, std::size_t> a,
                           std::pair<std::size_t, std::size_t> b) {
    for (std::size_t i = a.first; i < a.second; ++i) {
        if (tokens[i].kind != TokenKind::Word || is_stop_word(tokens[i].text) || tokens[i].text.size() < 3) continue;
        for (std::size_t j = b.first; j < b.second; ++j)
            if (tokens[j].kind == TokenKind::Word && fold_word(tokens[j].text) == fold_word(tokens[i].text))
                return true;
    }
    return false;
}

bool on_other_sides(const std::vector<Token>& tokens, std::pair<std::size_t, std::size_t> told,
                    std::pair<std::size_t, std::size_t> seen) {
    const Side a = side_of(tokens, told.first, told.second), b = side_of(tokens, seen.first, seen.second);
    const bool a_good = a.good != a.negated && !a.bad, a_bad = a.bad != a.negated && !a.good;
    const bool b_good = b.good != b.negated && !b.bad, b_bad = b.bad != b.negated && !b.good;
    if ((a_good && b_bad) || (a_bad && b_good)) return true;
    // "the chance I'd hear barking ... I hear nothing": the same event, one side negated.
    return !a.good && !a.bad && !b.good && !b.bad && a.negated != b.negated &&
           shares_a_content_word(tokens, told, seen);
}

// Principle gains_are_no_losses: a table told as gains, profits or payoffs is no table of losses;
// read as one it picks the worst action. Its negative is a loss table only to a reader who knows
// that every entry is a gain, so the answer waits.
bool says_gain(std::string_view w) {
    return starts_with_any(w, {"payoff", "pay-off"}) ||
           in_list(w, {"gain", "gains", "profit", "profits", "reward", "rewards", "revenue", "revenues", "utility",
                       "utilities", "income", "earnings", "returns"});
}

bool says_loss(std::string_view w) {
    return w.starts_with("loss") || in_list(w, {"cost", "costs", "regret", "regrets", "penalty", "penalties", "lose"});
}

// Principle prior_of_the_null: "the prior probability of the null is 0.8" tells the prior of H0; a
// capability that takes the prior of H1 reads its complement, 0.2, when only two hypotheses stand.
std::optional<std::size_t> null_prior_told(const std::vector<Token>& tokens, std::size_t i) {
    bool null = false, prior = false;
    for (std::size_t back = 1; back <= 7 && back <= i; ++back) {
        const Token& t = tokens[i - back];
        if (t.kind == TokenKind::Number || is_clause_end_symbol(t) || t.raw == "," || t.text == "and") break;
        const std::string w = t.text;
        if (in_list(w, {"h1", "alternative", "h₁", "ha", "alternate"})) return std::nullopt;
        null = null || in_list(w, {"null", "h0", "h₀"});
        prior = prior || w == "prior";
    }
    // "a prior probability of 0.4 for H1": the hypothesis named after the value owns it.
    for (std::size_t k = i + 1; k < tokens.size() && k <= i + 3 && tokens[k].kind == TokenKind::Word; ++k)
        if (in_list(tokens[k].text, {"h1", "alternative", "h₁", "ha", "alternate"})) return std::nullopt;
    if (null && prior) return i;
    return std::nullopt;
}

}  // namespace

// The readers of a value told through its complement, run before any other placer claims it.
void read_values_told_through_their_complement(PlacementState& state) {
    const auto& tokens = state.tokens;
    const Capability& capability = state.capability;
    const InputDecl* with = number_input_with_role(capability, role::kRateWithCondition);
    const InputDecl* without = number_input_with_role(capability, role::kRateWithoutCondition);
    if (with && without)
        for (const auto& rate : error_rates_named(tokens)) {
            if (!rate.number || state.used_tokens[*rate.number]) continue;
            place_read_value(state, rate.positive ? *without : *with, InputValue::real(rate.rate));
            state.used_tokens[*rate.number] = true;
        }
    if (const InputDecl* odds = number_input_with_role(capability, role::kOdds))
        if (const auto k = odds_against_at(tokens))
            if (const auto told = odds_against_told(tokens, *k);
                told && !state.used_tokens[told->first] && !state.used_tokens[told->second]) {
                place_read_value(state, *odds, InputValue::real(told->in_favour));
                state.used_tokens[told->first] = state.used_tokens[told->second] = true;
            }
    for (const auto& [n, told] : coefficients_told(tokens)) {
        const InputDecl* input = complement_input(capability, *told);
        const auto c = complement_at(tokens, n);
        if (!input || !c || state.used_tokens[n]) continue;
        place_read_value(state, *input, InputValue::real(*c));
        state.used_tokens[n] = true;
    }
}

// An error rate asked of a capability that takes the test's rates is one minus an input, no result:
// the false discovery rate answers "what is the false positive rate?" wrongly.
void check_error_rate_asked(PlacementState& state) {
    const Capability& capability = state.capability;
    if (!number_input_with_role(capability, role::kRateWithCondition) ||
        !number_input_with_role(capability, role::kRateWithoutCondition))
        return;
    for (const auto& rate : error_rates_named(state.tokens)) {
        if (rate.number) continue;
        const std::string_view named = rate.positive ? "false positive rate" : "false negative rate";
        bool given = false;
        for (const auto& out : capability.outputs)
            given = given ||
                    (state.reading.target && out.symbol == *state.reading.target && reading_names_contain(out, named));
        if (!given) doubt(state, "the asked " + std::string(named) + " is one minus a rate of the test");
    }
}

// What the readers above could not read for sure: each value told through its complement and placed
// as the quantity itself blocks the answer, and the complements that are sure are read.
void check_values_told_through_their_complement(PlacementState& state) {
    const auto& tokens = state.tokens;
    const Capability& capability = state.capability;

    // A test's error rate placed where the reader above did not read it.
    const InputDecl* with = number_input_with_role(capability, role::kRateWithCondition);
    const InputDecl* without = number_input_with_role(capability, role::kRateWithoutCondition);
    if (with && without)
        for (const auto& rate : error_rates_named(tokens)) {
            if (!rate.number) continue;
            const auto placed = placed_scalar(state, rate.positive ? without : with);
            if (number_placed(state, *rate.number) && !(placed && same(*placed, rate.rate)))
                doubt(state, "an error rate of the test is not its rate");
        }
    bool gives_odds_against = false;  // "what are the odds against?" asks, and tells nothing
    for (const auto& out : capability.outputs)
        gives_odds_against = gives_odds_against || reading_names_contain(out, "odds against");
    if (const auto k = odds_against_at(tokens); k && !gives_odds_against) {
        const auto told = odds_against_told(tokens, *k);
        const auto placed = placed_scalar(state, number_input_with_role(capability, role::kOdds));
        const auto [from, to] = clause_of(tokens, *k);
        for (std::size_t i = from; i < to; ++i)
            if (tokens[i].kind == TokenKind::Number && number_placed(state, i) &&
                !(told && placed && same(*placed, told->in_favour)))
                doubt(state, "odds against are not odds in favour");
    }
    for (const auto& [n, told] : coefficients_told(tokens)) {
        const auto placed = placed_scalar(state, complement_input(capability, *told));
        const auto c = complement_at(tokens, n);
        if (number_placed(state, n) && !(placed && c && same(*placed, *c)))
            doubt(state, "a value told as " + std::string(told->word) + " is not the value of its complement");
    }

    // Counts of the other outcome, and "all but k of n": of the trials seen, and of those to come
    // ("exactly 2 of the next 5 fail").
    for (const auto [successes_role, trials_role] :
         {std::pair{role::kSuccesses, role::kTrials}, std::pair{role::kFutureSuccesses, role::kFutureTrials}}) {
        const InputDecl* successes = scalar_input_with_role(capability, successes_role);
        const InputDecl* trials = scalar_input_with_role(capability, trials_role);
        if (const auto s = placed_scalar(state, successes)) {
            // The count read as successes is of the other outcome only when every number it could have
            // come from is: "7 successes and 7 failures" has its successes.
            bool of_other = false, of_own = false;
            const auto event = asked_event_words(tokens);
            // The words that name what a whole number counts ("7 successes and 13 failures"): no rate.
            std::vector<bool> counted(tokens.size(), false);
            for (std::size_t j = 0; j < tokens.size(); ++j)
                if (is_number(tokens, j) && tokens[j].value == std::floor(tokens[j].value) &&
                    !(j + 1 < tokens.size() && tokens[j + 1].raw == "%"))
                {
                    for (std::size_t k = j + 1; k < tokens.size() && k <= j + 2 && tokens[k].kind == TokenKind::Word;
                         ++k)
                        counted[k] = true;
                    // "heads 14 times and tails 6 times": the side named right before its count
                    if (j > 0 && tokens[j - 1].kind == TokenKind::Word) counted[j - 1] = true;
                }
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                if (!is_number(tokens, i) || !same(tokens[i].value, *s)) continue;
                if (i >= 2 && tokens[i - 1].text == "but" && tokens[i - 2].text == "all") {
                    const auto n = placed_scalar(state, trials);
                    if (!n || *n < *s || any_word_in(tokens, 0, tokens.size(), says_bad_outcome))
                        doubt(state, "a count told as all but some is not the count of successes");
                    else
                        state.placed_values[successes->symbol] =
                            InputValue::integer(static_cast<std::int64_t>(*n - *s));
                    of_other = of_own = false;
                    break;
                }
                const auto [from, to] = phrase_of_count(tokens, i);
                // The sides of the count's own words and of the rest of the question.
                // "not more than 3" bounds the count; it says no other outcome.
                bool negated = false;
                for (std::size_t k = from; k < to; ++k)
                    negated = negated ||
                              (is_word(tokens, k) && says_negation(tokens[k].text) &&
                               !(is_word(tokens, k + 1) && in_list(tokens[k + 1].text, {"more", "less", "fewer", "over",
                                                                                        "under", "above", "below"})));
                const bool count_good = any_word_in(tokens, from, to, says_good_side) != negated;
                const bool count_bad = any_word_in(tokens, from, to, says_bad_side) != negated;
                // The rest: the words of neither this count nor any other.
                bool rest_good = false, rest_bad = false;
                for (std::size_t k = 0; k < tokens.size(); ++k) {
                    if ((k >= from && k < to) || counted[k] || tokens[k].kind != TokenKind::Word) continue;
                    const std::string w = without_apostrophes(tokens[k].text);
                    rest_good = rest_good || says_good_side(w);
                    rest_bad = rest_bad || says_bad_side(w);
                }
                const bool sides_differ = (count_good && !count_bad && rest_bad && !rest_good) ||
                                          (count_bad && !count_good && rest_good && !rest_bad);
                // The side of the event whose chance is asked ("the tails probability", "the no-show
                // rate") against the count's: "10 tosses with 7 heads", "72 showed up" count the other.
                bool event_good = false, event_bad = false;
                for (const auto& [w, negated_event] : event) {
                    const bool good = says_good_side(w), bad = says_bad_side(w);
                    if (good != bad) ((good != negated_event) ? event_good : event_bad) = true;
                }
                const bool on_time = std::adjacent_find(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                                                        tokens.begin() + static_cast<std::ptrdiff_t>(to),
                                                        [](const Token& a, const Token& b) {
                                                            return a.text == "on" && b.text == "time";
                                                        }) != tokens.begin() + static_cast<std::ptrdiff_t>(to);
                const bool own_good = count_good || on_time;
                // A coin's two faces are two outcomes too.
                const auto face = [](std::string_view w) {
                    return in_list(w, {"heads", "head"}) ? 1 : in_list(w, {"tails", "tail"}) ? 2 : 0;
                };
                int count_face = 0, event_face = 0;
                for (std::size_t k = from; k < to; ++k) count_face |= face(tokens[k].text);
                for (const auto& [w, negated_event] : event) event_face |= face(w);
                const bool named_other = (own_good && !count_bad && event_bad && !event_good) ||
                                         (count_bad && !own_good && event_good && !event_bad) ||
                                         ((count_face == 1 || count_face == 2) && (event_face | count_face) == 3);
                if (named_other || sides_differ || (negated && !any_word_outside(tokens, from, to, says_negation)) ||
                    (any_word_in(tokens, from, to, says_other_outcome) &&
                     !any_word_outside(tokens, from, to, says_bad_outcome)))
                    of_other = true;
                else
                    of_own = true;
            }
            if (of_other && !of_own)
                doubt(state, "the count is of the outcome other than the one whose chance is asked");
        }
    }

    // Chances of each part told of the other outcome than the one seen or asked.
    if (const InputDecl* chances = vector_input_with_role(capability, role::kEventChances)) {
        const auto it = state.placed_values.find(chances->symbol);
        const JsonValue* list = it != state.placed_values.end() && it->second.is_json() ? &it->second.json() : nullptr;
        // Where the list is told: its values in order, in one clause.
        std::optional<std::size_t> first;
        for (std::size_t i = 0; list && list->is_array() && list->size() > 0 && i < tokens.size() && !first; ++i) {
            if (!is_number(tokens, i)) continue;
            std::size_t at = 0;
            const auto [from, to] = clause_of(tokens, i);
            for (std::size_t j = i; j < to && at < list->size(); ++j) {
                if (!is_number(tokens, j)) continue;
                const auto v = list->items()[at].as_f64();
                if (!v || !token_is(tokens, j, *v)) break;
                ++at;
            }
            if (at == list->size()) first = i;
        }
        if (first) {
            const auto told = clause_of(tokens, *first);
            bool other = false;
            // What was seen: a sentence of the story that tells no number; and what is asked, when it
            // is the event's own chance (a posterior asks of the parts: "which machine made it?").
            const bool event_asked = output_with_role(capability, role::kPB) != nullptr;
            const auto [v, e] = find_question_verb(tokens);
            for (std::size_t k = 0; k < tokens.size() && !other;) {
                const auto piece = clause_of(tokens, k);
                bool numbers = false;
                for (std::size_t j = piece.first; j < piece.second; ++j) numbers = numbers || is_number(tokens, j);
                const bool asked = v >= piece.first && v < piece.second;
                if (piece != told && !numbers && (event_asked || !asked)) other = on_other_sides(tokens, told, piece);
                k = piece.second + 1;
            }
            if (other) doubt(state, "the chances are told of another outcome than the one seen or asked");
        }
    }

    // The prevalence: "97% do not have it" tells 0.03.
    const InputDecl* prevalence = scalar_input_with_role(capability, role::kPrevalence);
    const bool tells_condition = with || without || prevalence || input_with_role(capability, role::kPA);
    bool converted_prevalence = false;
    // A table of gains read as losses: the words that name the table, right before it.
    if (const InputDecl* losses = input_with_role(capability, role::kLosses);
        losses && state.placed_values.contains(losses->symbol))
        for (std::size_t g = 0; g < tokens.size(); ++g) {
            if (tokens[g].kind != TokenKind::Group) continue;
            bool gain = false, loss = false;
            for (std::size_t back = 1; back <= 4 && back <= g && !is_clause_end_symbol(tokens[g - back]); ++back) {
                const Token& t = tokens[g - back];
                const auto words = t.kind == TokenKind::Group ? tokenize_text(t.raw) : std::vector<Token>{t};
                gain = gain || any_word_in(words, 0, words.size(), says_gain);
                loss = loss || any_word_in(words, 0, words.size(), says_loss);
            }
            if (gain && !loss) doubt(state, "a table of gains is not a table of losses");
        }
    const InputDecl* prior_h1 = scalar_input_with_role(capability, role::kPriorOfAlternative);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Word || tokens[i].kind == TokenKind::Symbol) continue;
        if (tokens[i].kind == TokenKind::Number ? !number_placed(state, i) : !state.used_tokens[i]) continue;
        const auto [from, to] = clause_of(tokens, i);
        // A share of items told of the good ones, asked of the bad: "99% of their parts are good".
        bool share_of = false;
        for (std::size_t k = from; k + 2 < to; ++k)
            share_of = share_of || (is_number(tokens, k) && tokens[k + 1].raw == "%" && tokens[k + 2].text == "of");
        if (share_of && i + 1 < to && tokens[i + 1].raw == "%" && any_word_in(tokens, i, to, says_good_outcome) &&
            !any_word_in(tokens, from, to, says_bad_outcome) && any_word_outside(tokens, from, to, says_bad_outcome))
            doubt(state, "the shares are of the outcome other than the one asked");
        // A share of those without the condition.
        // Its own words: from the last break before it to the clause's end or a comma.
        std::size_t own_from = i, own_to = i + 1;
        while (own_from > from && tokens[own_from - 1].kind != TokenKind::Number && tokens[own_from - 1].raw != "," &&
               !in_list(tokens[own_from - 1].text, {"and", "but", "while"}))
            --own_from;
        while (own_to < to && tokens[own_to].raw != ",") ++own_to;
        // A rate of the test among those without the condition ("correct 80% of the time when the
        // patient is healthy") is the specificity, read as such, and no share of people.
        const InputDecl* specificity = number_input_with_role(state.capability, role::kRateWithoutCondition);
        const auto as_specificity = specificity ? placed_scalar(state, specificity) : std::nullopt;
        bool only_token = as_specificity && token_is(tokens, i, *as_specificity);
        for (std::size_t k = 0; only_token && k < tokens.size(); ++k)
            only_token = k == i || tokens[k].kind != TokenKind::Number || !token_is(tokens, k, *as_specificity);
        if (tells_condition && !only_token &&
            (any_word_in(tokens, i + 1, own_to, says_without_condition) || says_not_having(tokens, i + 1, own_to)) &&
            !any_word_in(tokens, own_from, own_to, says_of_a_test)) {
            const auto placed = placed_scalar(state, prevalence);
            const auto c = complement_at(tokens, i);
            if (placed && c && token_is(tokens, i, *placed) && !converted_prevalence) {
                state.placed_values[prevalence->symbol] = InputValue::real(*c);
                converted_prevalence = true;
            } else if (!(converted_prevalence && placed && c && same(*placed, *c))) {
                doubt(state, "the share is of those without the condition");
            }
        }
        // The prior of the null read as that of the alternative.
        if (prior_h1 && tokens[i].kind == TokenKind::Number && null_prior_told(tokens, i)) {
            const auto placed = placed_scalar(state, prior_h1);
            const auto c = complement_at(tokens, i);
            if (placed && c && token_is(tokens, i, *placed))
                state.placed_values[prior_h1->symbol] = InputValue::real(*c);
            else if (!(placed && c && same(*placed, *c)))
                doubt(state, "the prior is of the null");
        } else if (prior_h1 && tokens[i].kind == TokenKind::Number) {
            // "I was 75% sure the null hypothesis was true", "an 80% chance the drug does nothing": a
            // chance told in a sentence of the null alone, however worded, is no prior of H1.
            const auto placed = placed_scalar(state, prior_h1);
            const auto [cf, ct] = clause_of(tokens, i);
            bool null = false, alternative = false;
            for (std::size_t k = cf; k < ct; ++k) {
                const std::string& w = tokens[k].text;
                null = null || in_list(w, {"null", "h0", "h₀", "nothing"}) ||
                       (w == "no" && k + 1 < ct && in_list(tokens[k + 1].text, {"effect", "difference", "change"}));
                alternative = alternative || in_list(w, {"h1", "h₁", "alternative", "alternate", "ha"});
            }
            if (placed && token_is(tokens, i, *placed) && null && !alternative)
                doubt(state, "the chance told is of the null");
        }
    }
}

// Items named twice, the second time each with its value, in another order than the first: "red,
// green and blue ... 10% for blue, 5% for green and 2% for red", "70% adults and 30% children ... 12%
// in children and 4% in adults". A list read in the order those values are written is then not in
// the items' order. Names are words said exactly twice; a name's value is the number told with it,
// not across a comma or an "and".
bool items_told_out_of_order(const std::vector<Token>& tokens, const Reading& reading) {
    std::map<std::string, std::vector<std::size_t>> at;
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if (is_word(tokens, k) && utf8_char_count(tokens[k].text) >= 3 && !is_stop_word(tokens[k].text))
            at[tokens[k].text].push_back(k);
    const auto boundary = [&](std::size_t j) {
        return tokens[j].raw == "," || tokens[j].text == "and" || tokens[j].raw == ";" || tokens[j].raw == ":" ||
               is_clause_end_symbol(tokens[j]);
    };
    const auto value_with = [&](std::size_t k) -> std::optional<double> {
        for (std::size_t d = 1; d <= 3; ++d) {
            if (k >= d) {
                if (boundary(k - d)) break;
                if (is_number(tokens, k - d)) return tokens[k - d].value;
            }
        }
        for (std::size_t d = 1; d <= 3 && k + d < tokens.size(); ++d) {
            if (boundary(k + d)) break;
            if (is_number(tokens, k + d)) return tokens[k + d].value;
        }
        return std::nullopt;
    };
    std::vector<std::pair<std::size_t, std::size_t>> names;  // first and second place of each
    for (const auto& [word, places] : at)
        if (places.size() == 2 && value_with(places[1])) names.emplace_back(places[0], places[1]);
    if (names.size() < 2) return false;
    std::sort(names.begin(), names.end());
    // Every name said once before any is said again, so that the two tellings are two lists.
    for (std::size_t k = 1; k < names.size(); ++k)
        if (names[k].first > names[0].second) return false;
    std::vector<double> named, written;  // the values in the names' first order, and as written
    for (const auto& n : names) named.push_back(*value_with(n.second));
    std::sort(names.begin(), names.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    for (const auto& n : names) written.push_back(*value_with(n.second));
    if (named == written) return false;
    const auto holds = [&](const std::vector<double>& values) {
        return std::any_of(reading.inputs.begin(), reading.inputs.end(), [&](const InputEntry& in) {
            if (!in.value.is_json() || !in.value.json().is_array() || in.value.json().size() != values.size()) return false;
            for (std::size_t k = 0; k < values.size(); ++k) {
                const auto v = in.value.json().items()[k].as_f64();
                if (!v || !(same(*v, values[k]) || same(*v, values[k] / 100.0))) return false;
            }
            return true;
        });
    };
    return holds(written) && !holds(named);
}

// Principles of values told otherwise than the capability takes them, checked on every reading,
// the measured formula's too:
// - count_of_readings_is_no_dof: "from 10 repeated readings" tells a count, whose degrees of freedom
//   are one fewer; read as degrees of freedom (or in the place of an uncertainty) it answers wrongly.
// - level_told_by_its_risk: "with only a 1% risk of exceeding it" tells the chance outside, the
//   complement of a level.
// - list_told_in_reverse: "listed in reverse order", "from x3 back to x1", and lists told for their
//   items out of order ("for the third, first and second value", "for x2 and x1 respectively").
// - level_told_one_sided: "a 95% upper bound (one-sided)" is the end of a 90% two-sided interval.
void check_values_told_otherwise(const Capability& capability, const std::vector<Token>& tokens, Reading& reading) {
    const auto has = [&](std::string_view role) {
        const InputDecl* input = input_with_role(capability, role);
        if (!input) return false;
        for (const auto& in : reading.inputs)
            if (in.name == input->symbol) return true;
        return false;
    };
    const auto says = [&](std::initializer_list<std::string_view> words) {
        return std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) { return in_list(t.text, words); });
    };
    if (has(role::kDegreesOfFreedom))
        for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
            if (is_number(tokens, k) || tokens[k].kind == TokenKind::Group)  // "from [6, 21] readings"
                for (std::size_t j = k + 1; j <= k + 2 && j < tokens.size() && is_word(tokens, j); ++j)
                    if (in_list(tokens[j].text, {"readings", "observations", "measurements", "weighings", "repeats",
                                                 "repetitions", "replicates", "determinations"})) {
                        doubt_reading(reading, "a count of readings is not degrees of freedom");
                        break;
                    }
    if (const InputDecl* level = scalar_input_with_role(capability, role::kLevel))
        for (const auto& in : reading.inputs)
            if (in.name == level->symbol && scalar_of(in.value) && *scalar_of(in.value) < 0.5 &&
                says({"risk", "outside", "exceed", "exceeding", "exceeds", "beyond", "miss", "missing", "leaves",
                      "leaving", "excludes", "excluding"}))
                doubt_reading(reading, "the level is told by the chance of falling outside it");
    if (has(role::kLevel) && (says({"one-sided", "one-tailed"}) || std::adjacent_find(tokens.begin(), tokens.end(), [](const Token& a, const Token& b) {
                                  return a.text == "one" && in_list(b.text, {"sided", "tailed"});
                              }) != tokens.end()))
        doubt_reading(reading, "a one-sided level is not the level of the two-sided interval");
    // expanded_uncertainty_told: "3.0 ± 0.2 (k = 2 expanded)" tells an expanded uncertainty, which
    // no input of standard uncertainties takes as it is.
    {
        const auto [v, e] = find_question_verb(tokens);
        bool expanded = false;
        for (std::size_t k = 0; k < tokens.size(); ++k)
            expanded = expanded || ((k < v || k >= e) && in_list(tokens[k].text, {"expanded", "coverage"}));
        if (expanded)
            for (const auto& in : reading.inputs)
                for (const auto& d : capability.inputs)
                    if (d.symbol == in.name && reading_names_contain(d, "uncertainty") &&
                        !reading_names_contain(d, "expanded")) {
                        doubt_reading(reading, "an expanded uncertainty is not the standard uncertainty " + d.symbol);
                        break;
                    }
    }
    // odds_told_for_a_probability and reciprocal_told: "pre-test odds 0.25" is no prior probability,
    // "a risk-aversion coefficient 0.005" no risk tolerance, "precision 4" no variance.
    for (const auto& in : reading.inputs) {
        const InputDecl* decl = nullptr;
        for (const auto& d : capability.inputs)
            if (d.symbol == in.name) decl = &d;
        const auto v = decl ? scalar_of(in.value) : std::nullopt;
        if (!v) continue;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if (!is_number(tokens, k) || !token_is(tokens, k, *v)) continue;
            bool odds = false, aversion = false, precision = false;
            for (std::size_t b = 1; b <= 3 && b <= k && is_word(tokens, k - b); ++b) {
                odds = odds || tokens[k - b].text == "odds";
                aversion = aversion || tokens[k - b].text.find("aversion") != std::string::npos;
                precision = precision || tokens[k - b].text == "precision";
            }
            if ((odds && !reading_names_contain(*decl, "odds")) ||
                (aversion && reading_names_contain(*decl, "tolerance")) ||
                (precision && !reading_names_contain(*decl, "precision") &&
                 (reading_names_contain(*decl, "variance") || reading_names_contain(*decl, "standard deviation"))))
                doubt_reading(reading, "a value told as " + std::string(odds ? "odds" : aversion ? "an aversion" : "a precision") +
                                           " is not the input " + decl->symbol);
        }
    }
    // value_told_as_another_quantity: the words before a value or list name what it is. "With
    // variances [0.01, 0.04]" are no standard uncertainties, "weights [25, 100]" none either, nor
    // "relative uncertainties of 1% and 2%"; a cost table is no table of payoffs.
    for (const auto& in : reading.inputs) {
        const InputDecl* decl = nullptr;
        for (const auto& d : capability.inputs)
            if (d.symbol == in.name) decl = &d;
        if (!decl) continue;
        const auto says_of = [&](std::string_view t) {
            return reading_names_contain(*decl, t) || to_lower(decl->role).find(t) != std::string::npos;
        };
        const bool spread = says_of("standard deviation") || says_of("uncertaint");
        const bool payoff = says_of("payoff");
        const bool half = says_of("half-width");
        const bool optimism = says_of("optimism");
        if (!spread && !payoff && !half && !optimism) continue;
        std::optional<double> first = scalar_of(in.value);
        if (!first && in.value.is_json()) {
            const JsonValue* item = &in.value.json();
            while (item->is_array() && item->size() > 0) item = &item->items().front();
            first = item->as_f64();
        }
        if (!first) continue;
        const auto told_here = [&](std::size_t k) {
            if (is_number(tokens, k)) return token_is(tokens, k, *first);
            if (tokens[k].kind != TokenKind::Group) return false;
            const std::string& raw = tokens[k].raw;
            const std::size_t at = raw.find_first_not_of("[( ");
            if (at == std::string::npos) return false;
            char* end = nullptr;
            const double v = std::strtod(raw.c_str() + at, &end);
            return end != raw.c_str() + at && same(v, *first);
        };
        std::string kind;
        for (std::size_t k = 0; k < tokens.size() && kind.empty(); ++k) {
            if (!told_here(k)) continue;
            // "weight 0.7 on the worst outcome" is the pessimism of the Hurwicz criterion.
            if (optimism)
                for (std::size_t a = k + 1; a < tokens.size() && a <= k + 5 && !is_clause_end_symbol(tokens[a]); ++a)
                    if (in_list(tokens[a].text, {"worst", "pessimism", "pessimistic", "minimum"})) kind = "a pessimism";
            for (std::size_t b = 1; b <= 16 && b <= k && kind.empty(); ++b) {
                const Token& t = tokens[k - b];
                // A level inside the words ("the full width of the 95% interval") tells no value.
                if (t.kind == TokenKind::Number && tokens[k - b + 1].raw == "%" && b > 1) continue;
                if (is_clause_end_symbol(t) || t.kind == TokenKind::Number || t.kind == TokenKind::Group) break;
                const std::string& w = t.text;
                // The nearest word that names the input's own quantity tells the value as it: "fill
                // weights have a known sd of 4 g". Unless it is qualified otherwise: "relative
                // standard uncertainties".
                if (spread && in_list(w, {"sd", "sds", "deviation", "deviations", "uncertainty", "uncertainties",
                                          "error", "errors", "sigma"})) {
                    for (std::size_t q = b + 1; q <= b + 2 && q <= k && is_word(tokens, k - q); ++q)
                        if (in_list(tokens[k - q].text, {"relative", "fractional", "percentage"}) && !says_of("relative"))
                            kind = "a relative uncertainty";
                    break;
                }
                if (half && (w == "full" || (w == "width" && !(b + 1 <= k && tokens[k - b - 1].text == "half"))))
                    kind = "a full width";
                if (half && in_list(w, {"half-width", "half"})) break;
                if (payoff && (w.starts_with("payoff") || in_list(w, {"profit", "profits", "gain", "gains"}))) break;
                if (spread && in_list(w, {"variance", "variances"}) && !says_of("variance")) kind = "a variance";
                if (spread && in_list(w, {"weight", "weights"}) && !says_of("weight")) kind = "a weight";
                if (spread && w == "relative" && !says_of("relative")) kind = "a relative uncertainty";
                if (payoff && in_list(w, {"cost", "costs", "loss", "losses"}) && !says_of("cost") && !says_of("loss"))
                    kind = "a cost";
            }
        }
        // A variance of 1 is an sd of 1.
        if (kind == "a variance" && scalar_of(in.value) && (*scalar_of(in.value) == 1.0 || *scalar_of(in.value) == 0.0))
            kind.clear();
        if (!kind.empty()) doubt_reading(reading, "a value told as " + kind + " is not the input " + decl->symbol);
    }
    // A list written after its input's own symbol ("y = 2.1, 2.9, ... and c = 1, 2, ...") is that
    // input's, whatever the words around it say.
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (!is_word(tokens, k) || tokens[k + 1].raw != "=" || !is_number(tokens, k + 2)) continue;
        for (const auto& in : reading.inputs) {
            if (to_lower(in.name) != tokens[k].text || !in.value.is_json() || !in.value.json().is_array()) continue;
            const auto& items = in.value.json().items();
            const auto first = items.empty() ? std::nullopt : items.front().as_f64();
            if (!first || !token_is(tokens, k + 2, *first))
                doubt_reading(reading, "the list written after '" + tokens[k].raw + "' is read as another input");
        }
    }
    // Two inputs named by their symbols, and two values, in one clause with "respectively": "8 and 2
    // for beta and alpha respectively", "rate and shape equal to 2 and 5 respectively". The values go
    // to the inputs in the order the names are told.
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (tokens[k + 1].text != "and" || !is_word(tokens, k) || !is_word(tokens, k + 2)) continue;
        const auto scalar_named = [&](const std::string& w) -> std::optional<double> {
            for (const auto& in : reading.inputs)
                if (to_lower(in.name) == w) return scalar_of(in.value);
            return std::nullopt;
        };
        const auto a = scalar_named(tokens[k].text), b = scalar_named(tokens[k + 2].text);
        if (!a || !b || *a == *b) continue;
        const auto [from, to] = clause_of(tokens, k);
        const bool respectively = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                                              tokens.begin() + static_cast<std::ptrdiff_t>(to),
                                              [](const Token& t) { return t.text == "respectively"; });
        if (!respectively) continue;
        for (std::size_t j = from; j + 2 < to; ++j)
            if (is_number(tokens, j) && tokens[j + 1].text == "and" && is_number(tokens, j + 2) &&
                token_is(tokens, j, *b) && token_is(tokens, j + 2, *a))
                doubt_reading(reading, "the values told respectively are read in another order than their names");
    }
    // Items told by letters in an order their values do not follow: "for variants B and A
    // respectively", "Variants B and A ended with ...".
    // Lists have their own reader of "respectively"; a pair of items' values has none.
    const bool lists = std::any_of(reading.inputs.begin(), reading.inputs.end(),
                                   [](const InputEntry& in) { return in.value.is_json() && in.value.json().is_array(); });
    for (std::size_t k = 0; k + 2 < tokens.size() && !lists; ++k)
        if (tokens[k].raw == "B" && tokens[k + 1].text == "and" && tokens[k + 2].raw == "A")
            doubt_reading(reading, "the items are told in another order than their values");
    bool reverse = says({"reverse", "reversed", "backwards"});
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
        reverse = reverse || (tokens[k].text == "back" && tokens[k + 1].text == "to");
    // Items named in a row after "for", or before "respectively": their places, in the order told.
    const auto place_of = [](const std::string& w) -> std::optional<int> {
        static constexpr std::array<std::string_view, 6> kOrdinals = {"first", "second", "third", "fourth", "fifth",
                                                                      "sixth"};
        for (std::size_t k = 0; k < kOrdinals.size(); ++k)
            if (w == kOrdinals[k]) return static_cast<int>(k) + 1;
        if (w == "middle") return 50;
        if (w == "last") return 100;
        // "x2": a letter and a short number
        if (w.size() >= 2 && w.size() <= 4 && std::isalpha(static_cast<unsigned char>(w[0])) &&
            w.find_first_not_of("0123456789", 1) == std::string::npos) {
            int n = 0;
            for (std::size_t k = 1; k < w.size(); ++k) n = 10 * n + (w[k] - '0');
            return n;
        }
        return std::nullopt;
    };
    for (std::size_t k = 0; k < tokens.size() && !reverse; ++k) {
        if (!place_of(tokens[k].text) || (k > 0 && place_of(tokens[k - 1].text))) continue;
        std::vector<int> places;
        std::size_t j = k;
        for (; j < tokens.size(); ++j) {
            if (const auto p = place_of(tokens[j].text)) places.push_back(*p);
            else if (tokens[j].raw != "," && tokens[j].text != "and") break;
        }
        std::size_t before = k;
        while (before > 0 && in_list(tokens[before - 1].text, {"the", "to"})) --before;
        const bool told_for = (before > 0 && tokens[before - 1].text == "for") ||
                              (j < tokens.size() && tokens[j].text == "respectively");
        reverse = told_for && places.size() > 1 && !std::is_sorted(places.begin(), places.end());
    }
    if (reverse && lists) doubt_reading(reading, "a list is told in reverse order");
    if (lists && items_told_out_of_order(tokens, reading))
        doubt_reading(reading, "the items' values are told in another order than the items were named");
}

std::optional<std::string> units_told_apart(const std::vector<Token>& tokens) {
    // A unit word: its dimension and its scale within it.
    const auto unit = [](std::string_view w) -> std::optional<std::pair<char, double>> {
        static const std::pair<std::string_view, std::pair<char, double>> kUnits[] = {
            {"mm", {'L', 1e-3}},         {"millimetre", {'L', 1e-3}}, {"millimetres", {'L', 1e-3}},
            {"millimeter", {'L', 1e-3}}, {"millimeters", {'L', 1e-3}}, {"cm", {'L', 1e-2}},
            {"centimetre", {'L', 1e-2}}, {"centimetres", {'L', 1e-2}}, {"m", {'L', 1.0}},
            {"metre", {'L', 1.0}},       {"metres", {'L', 1.0}},      {"meter", {'L', 1.0}},
            {"meters", {'L', 1.0}},      {"km", {'L', 1e3}},          {"mg", {'M', 1e-3}},
            {"g", {'M', 1.0}},           {"gram", {'M', 1.0}},        {"grams", {'M', 1.0}},
            {"kg", {'M', 1e3}},          {"ms", {'T', 1e-3}},         {"s", {'T', 1.0}},
            {"seconds", {'T', 1.0}},     {"min", {'T', 60.0}},        {"minutes", {'T', 60.0}},
            {"h", {'T', 3600.0}},        {"hours", {'T', 3600.0}},    {"thousands", {'$', 1e3}},
            {"millions", {'$', 1e6}},    {"dollars", {'$', 1.0}},     {"euros", {'$', 1.0}},
        };
        for (const auto& [name, u] : kUnits)
            if (w == name) return u;
        return std::nullopt;
    };
    std::map<char, std::vector<double>> told;  // dimension: the scales the values are told in
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (!is_number(tokens, k) && tokens[k].kind != TokenKind::Group) continue;
        std::size_t j = k + 1;
        // "in thousands of dollars": a scale told of the values.
        if (j + 1 < tokens.size() && tokens[j].text == "in") ++j;
        if (const auto u = unit(tokens[j].text))
            told[u->first].push_back(u->second);
    }
    for (const auto& [dimension, scales] : told)
        for (const double s : scales)
            if (s != scales.front()) return std::string("values of one kind are told in two units");
    // Asked in a unit: "..., in metres?", "in dollars?", and at the question's end after a word,
    // wherever the asked clause was found ("Type B: ..., standard uncertainty in grams?").
    const auto [v, e] = find_question_verb(tokens);
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
        if (tokens[k].text == "in" &&
            ((k >= v && k + 1 < e) || (k > 0 && tokens[k - 1].kind == TokenKind::Word &&
                                       (k + 2 == tokens.size() || is_clause_end_symbol(tokens[k + 2])))))
            if (const auto u = unit(tokens[k + 1].text)) {
                const auto it = told.find(u->first);
                if (it != told.end() && it->second.front() != u->second)
                    return std::string("the result is asked in another unit than its values are told in");
            }
    return std::nullopt;
}

// Principle: hypotheses keep their labels. "H0: failure probability 0.1 vs H1: failure probability
// 0.2" gives the null the value its label is written with, however the words between are read; a
// reading that gives either side the other's value waits.
void check_hypotheses_as_labelled(PlacementState& state) {
    const InputDecl* null = number_input_with_role(state.capability, role::kNullValue);
    const InputDecl* alternative = number_input_with_role(state.capability, role::kAlternativeValue);
    if (!null || !alternative) return;
    const auto& tokens = state.tokens;
    const auto labelled = [&](std::string_view label) -> std::optional<double> {
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].kind != TokenKind::Word || tokens[i].text != label) continue;
            for (std::size_t k = i + 1; k < tokens.size() && k <= i + 6; ++k) {
                if (tokens[k].kind == TokenKind::Word && in_list(tokens[k].text, {"h0", "h1", "vs", "versus", "against"}))
                    break;
                if (tokens[k].kind != TokenKind::Number) continue;
                const bool percent = k + 1 < tokens.size() && tokens[k + 1].raw == "%";
                return percent ? tokens[k].value / 100.0 : tokens[k].value;
            }
        }
        return std::nullopt;
    };
    const auto p0 = placed_scalar(state, null), p1 = placed_scalar(state, alternative);
    const auto h0 = labelled("h0"), h1 = labelled("h1");
    if (!p0 || !p1 || !h0 || !h1 || *h0 == *h1) return;
    if (std::fabs(*p0 - *h1) < 1e-12 && std::fabs(*p1 - *h0) < 1e-12)
        doubt(state, "the hypotheses' values are not read as they are labelled");
}

// Principle: a value written with an input's symbol ("b = 3 ± 0.1 and a = 12 ± 0.3") is that
// input's, whatever order the values come in; a reading that placed it in another input waits.
void check_symbols_as_written(PlacementState& state) {
    const auto& tokens = state.tokens;
    // "sigma^2 = 16", "σ² = 16": a value told for the square of an input's symbol is not its own.
    const auto symbol_of = [](std::string_view w) -> std::string_view {
        if (w == "\xCF\x83") return "sigma";
        if (w == "\xCF\x84") return "tau";
        return w;
    };
    for (std::size_t k = 0; k + 4 < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || tokens[k + 1].raw != "^" || tokens[k + 2].raw != "2" ||
            tokens[k + 3].raw != "=" || !is_number(tokens, k + 4))
            continue;
        const auto input = std::find_if(state.capability.inputs.begin(), state.capability.inputs.end(),
                                        [&](const InputDecl& in) { return in.symbol == symbol_of(tokens[k].text); });
        if (input == state.capability.inputs.end()) continue;
        if (const auto placed = placed_scalar(state, &*input); placed && *placed == tokens[k + 4].value) {
            doubt(state, "a value told for the square of a symbol is read as the symbol's own");
            return;
        }
    }
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || tokens[k + 1].raw != "=" || !is_number(tokens, k + 2)) continue;
        if (k > 0 && (tokens[k - 1].raw == "(" || tokens[k - 1].raw == "^")) continue;  // "u(a) = 0.1"
        const auto input = std::find_if(state.capability.inputs.begin(), state.capability.inputs.end(),
                                        [&](const InputDecl& in) { return in.symbol == tokens[k].raw; });
        if (input == state.capability.inputs.end()) continue;
        const auto placed = placed_scalar(state, &*input);
        const bool percent = k + 3 < tokens.size() && tokens[k + 3].raw == "%";
        const double told = percent ? tokens[k + 2].value / 100.0 : tokens[k + 2].value;
        if (placed && std::fabs(*placed - told) > 1e-12 * std::max(1.0, std::fabs(told)) &&
            std::fabs(*placed - tokens[k + 2].value) > 1e-12 * std::max(1.0, std::fabs(told))) {
            doubt(state, "a value is placed in another input than the symbol it is written with");
            return;
        }
    }
}

}  // namespace quorin
