// Principle negation_names_the_complement: in a story of a condition and a test, "they don't have
// it", "kids who don't have strep", "people without cancer", "free of the condition", "cancer-free"
// and "the child is clear" name one set, the people without the condition, as plainly as "healthy" does. A
// capability whose own words name that set ("healthy") reads them as that word: with "tests
// negative" they ask for the chance of being without it, and as a rate of negative results they
// state the specificity. The negation is read only where what it negates is the story's condition:
// the capability's own word for it, a word the story says someone has or is ("not infected" beside
// "3% are infected"), or "it"; any other negation still stops word reading.
#include "ask/complement.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "ask/ask.hpp"
#include "ask/output.hpp"
#include "ask/notation.hpp"
#include "ask/place.hpp"
#include "ask/roles.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

constexpr std::string_view kComplementWords[] = {"healthy", "disease-free", "unaffected"};

struct OwnWords {
    std::string complement;     // the capability's own word for those without the condition, or none
    WordSet condition;          // its inputs' words for the condition ("condition", "disease")
};

OwnWords read_own_words(const Capability& capability) {
    OwnWords own;
    const auto says = [](std::string_view name, std::string_view w) {
        for (const auto& t : name_tokens(name))
            if (t.kind == TokenKind::Word && t.text == w) return true;
        return false;
    };
    for (const auto w : kComplementWords) {
        for (const auto& out : capability.outputs)
            for (const auto name : reading_names(out))
                if (own.complement.empty() && says(name, w)) own.complement = w;
        for (const auto& in : capability.inputs)
            for (const auto name : reading_names(in))
                if (own.complement.empty() && says(name, w)) own.complement = w;
    }
    if (own.complement.empty()) return own;
    for (const auto& in : capability.inputs)
        for (const auto name : reading_names(in))
            for (const auto& t : name_tokens(name))
                if (t.kind == TokenKind::Word && (t.text == "condition" || t.text == "disease")) own.condition.insert(t.text);
    return own;
}

// Read once per thread for each capability, and again when its key or its counts of inputs and
// results differ (a freed capability's address may be reused by another).
const OwnWords& own_words(const Capability& capability) {
    struct Remembered {
        std::string key;
        std::size_t inputs = 0, outputs = 0;
        OwnWords words;
    };
    thread_local std::unordered_map<const Capability*, Remembered> memo;
    Remembered& r = memo[&capability];
    if (r.key != capability.key || r.inputs != capability.inputs.size() || r.outputs != capability.outputs.size())
        r = Remembered{capability.key, capability.inputs.size(), capability.outputs.size(), read_own_words(capability)};
    return r.words;
}

std::string complement_word(const Capability& capability) { return own_words(capability).complement; }

bool is_word(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Word;
}

bool says_having(std::string_view w) {
    return in_list(w, {"have", "has", "had", "having", "carry", "carries", "carrying", "got"});
}

// Words the story says someone has, outside a negation: "strep" of "30% of kids have strep", "the
// condition" of "1 in 200 patients has the condition"; what the test is for; and the capability's
// own "condition".
WordSet conditions_had(const Capability& capability, const std::vector<Token>& tokens) {
    WordSet had = own_words(capability).condition;
    // What the test is for: "the rapid strep test", "a colon cancer screening test", "a test for HIV".
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!is_word(tokens, k) || !in_list(tokens[k].text, {"test", "screening", "screen"})) continue;
        if (k > 0 && is_word(tokens, k - 1) && !in_list(tokens[k - 1].text, {"the", "a", "an", "this", "our", "my", "rapid"}))
            had.insert(tokens[k - 1].text);
        if (is_word(tokens, k + 1) && tokens[k + 1].text == "for" && is_word(tokens, k + 2)) had.insert(tokens[k + 2].text);
    }
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (!is_word(tokens, k) || !says_having(tokens[k].text)) continue;
        if (k > 0 && is_negation_word(without_apostrophes(tokens[k - 1].text))) continue;
        std::size_t j = k + 1;
        if (is_word(tokens, j) && in_list(tokens[j].text, {"the", "a", "an"})) ++j;
        if (is_word(tokens, j)) had.insert(tokens[j].text);
    }
    return had;
}

// Where the condition named from `k` ends (one past it), or none when none is named there: "it",
// "strep", "the condition", "cancer".
std::optional<std::size_t> condition_at(const std::vector<Token>& tokens, std::size_t k, const WordSet& had) {
    if (is_word(tokens, k) && in_list(tokens[k].text, {"the", "a", "an", "any"})) ++k;
    if (is_word(tokens, k) && (tokens[k].text == "it" || had.contains(tokens[k].text))) return k + 1;
    return std::nullopt;
}

bool says_being(std::string_view w) {
    return in_list(w, {"is", "are", "be", "was", "were", "being", "'s", "s"});
}

// Whether the story says, outside a negation, that someone is what the word says: "3% are infected".
bool said_to_be(const std::vector<Token>& tokens, std::string_view w) {
    for (std::size_t k = 1; k < tokens.size(); ++k)
        if (is_word(tokens, k) && tokens[k].text == w && says_being(tokens[k - 1].text)) return true;
    return false;
}

}  // namespace

SaidAsComplement negation_names_the_complement(const Capability& capability, const std::vector<Token>& tokens) {
    SaidAsComplement said;
    const std::string word = complement_word(capability);
    if (word.empty()) return said;
    const WordSet had = conditions_had(capability, tokens);
    bool any = false;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        std::optional<std::size_t> end;  // one past the words that name the set, when they do
        std::optional<std::size_t> negation;
        const std::string w = is_word(tokens, k) ? without_apostrophes(tokens[k].text) : std::string();
        if (w == "without") {
            end = condition_at(tokens, k + 1, had);
            negation = k;
        } else if (!w.empty() && is_negation_word(w) && w != "no") {
            // "don't have it", "does not actually have strep", "doesn't really have the condition"
            std::size_t j = k + 1;
            if (is_word(tokens, j) && in_list(tokens[j].text, {"really", "actually", "truly", "in"})) ++j;
            if (is_word(tokens, j) && says_having(tokens[j].text)) end = condition_at(tokens, j + 1, had);
            // "people who are not infected", where the story says others "are infected"
            if (!end && k > 0 && says_being(tokens[k - 1].text) && is_word(tokens, j) &&
                said_to_be(tokens, tokens[j].text))
                end = j + 1;
            negation = k;
        } else if (w == "free" && is_word(tokens, k + 1) && tokens[k + 1].text == "of") {
            end = condition_at(tokens, k + 2, had);  // "free of the condition"
        } else if (w.size() > 5 && w.ends_with("-free") && w != word &&
                   (had.contains(w.substr(0, w.size() - 5)) || w.substr(0, w.size() - 5) == "condition")) {
            end = k + 1;  // "cancer-free", "strep-free"
        } else if (w == "clear" && k > 0 && says_being(tokens[k - 1].text) &&
                   (k + 1 == tokens.size() || !is_word(tokens, k + 1))) {
            end = k + 1;  // "the child is clear."
        }
        if (!end) {
            said.tokens.push_back(tokens[k]);
            said.original.push_back(k);
            continue;
        }
        any = true;
        if (negation) said.negations.push_back(*negation);
        said.tokens.push_back(Token{word, word, tokens[k].value, tokens[k].spaced, TokenKind::Word});
        said.original.push_back(k);
        k = *end - 1;
    }
    if (!any) return {};
    return said;
}

// Principle: a chance asked in words is the chance written in notation with the same letters. "What's
// the probability of not A once we've observed B?" is P(not A|B), "how likely is A given B" P(A|B):
// the story wrote its events as letters, so the letters say which result, and a "not" before the
// event's letter names its complement as plainly as notation does.
std::string_view event_chance_asked_in_words(PlacementState& state, std::string_view event, std::string_view given) {
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    const auto letter = [&](std::size_t k, std::string_view which) {
        return is_word(tokens, k) && tokens[k].text == which && tokens[k].raw.size() == 1;
    };
    std::size_t k = v;
    while (k < e && k < tokens.size() &&
           !(is_word(tokens, k) && in_list(fold_word(tokens[k].text), {"probability", "chance", "likely", "probable"})))
        ++k;
    if (k + 2 >= e || k + 2 >= tokens.size()) return {};
    ++k;
    if (is_word(tokens, k) && in_list(tokens[k].text, {"of", "that", "is"})) ++k;
    std::optional<std::size_t> negation;
    if (is_word(tokens, k) && tokens[k].text == "not") negation = k++;
    if (!letter(k, event)) return {};
    // Once the other event is seen: "given B", "once we've observed B", "after seeing B", "if B". The
    // condition may run past the asked clause ("once we've ..."), to the sentence's end.
    std::size_t j = k + 1;
    if (!is_word(tokens, j) || !in_list(tokens[j].text, {"given", "once", "after", "if", "when"})) return {};
    const auto ends = [&](std::size_t at) { return at >= tokens.size() || is_context_end_symbol(tokens[at]); };
    while (!ends(j) && !letter(j, given) && j < k + 8) {
        if (is_word(tokens, j) && is_negation_word(without_apostrophes(tokens[j].text))) return {};  // "given not B"
        ++j;
    }
    if (!letter(j, given)) return {};
    // "once B has been seen": what follows the letter says only that it happened.
    for (std::size_t a = j + 1; !ends(a); ++a)
        if (!is_word(tokens, a) || tokens[a].raw.size() == 1 || is_negation_word(without_apostrophes(tokens[a].text)))
            return {};
    if (negation) state.reading.negations_read.push_back(*negation);
    return negation ? role::kPNotAGivenB : role::kPAGivenB;
}

// Those without the condition, asked of, are asked of by the result chosen: "of those who test
// negative, what share are healthy?" is no share of positive results.
void check_complement_asked(PlacementState& state) {
    auto& reading = state.reading;
    if (!reading.target || complement_word(state.capability).empty()) return;
    const auto [v, e] = find_question_verb(state.tokens);
    bool asked = false;
    for (std::size_t k = v; k < e && k < state.tokens.size(); ++k)
        for (const auto w : kComplementWords) asked = asked || state.tokens[k].text == w;
    if (!asked) return;
    for (const auto& out : state.capability.outputs)
        if (out.symbol == *reading.target)
            for (const auto name : reading_names(out))
                for (const auto& t : name_tokens(name))
                    for (const auto w : kComplementWords)
                        if (t.text == w) return;
    reading.doubts.emplace_back("the question asks about those without the condition, which the result " +
                                *reading.target + " is not of");
}

// Principle chance_of_the_second_state: a result that is the chance of the first of two states
// (the break-even probability) answers "at what chance of rain?" only when rain is the state of the
// first payoff. Asked of the state of the second payoff ("80 if it shines and -20 if it rains") it is
// the complement, which the answer does not give.
void check_chance_of_the_second_state(PlacementState& state) {
    const OutputDecl* first_state = output_with_role(state.capability, role::kChanceOfFirstState);
    if (!first_state || !state.reading.target || *state.reading.target != first_state->symbol) return;
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    const auto word = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Word; };
    const auto same = [](const std::string& a, const std::string& b) {
        return a == b || (std::min(a.size(), b.size()) >= 4 && (a.starts_with(b) || b.starts_with(a)));
    };
    // The state asked: "chance of rain", "probability of a dry season", "probability of state B".
    std::optional<std::string> asked;
    for (std::size_t k = v; k + 2 < e && k + 2 < tokens.size() && !asked; ++k)
        if (in_list(tokens[k].text, {"probability", "chance", "likelihood"}) && tokens[k + 1].text == "of") {
            std::size_t w = k + 2;
            while (word(w) && in_list(tokens[w].text, {"a", "an", "the", "state"})) ++w;
            if (w < e && word(w)) asked = tokens[w].text;
        }
    if (!asked) return;
    // The words of the first two payoffs' conditions ("80 if it shines", "-20 if it rains"), or the
    // two states named ("states A and B").
    std::vector<std::vector<std::string>> conditions;
    for (std::size_t k = 0; k + 1 < tokens.size() && conditions.size() < 2; ++k) {
        if (k >= v && k < e) continue;
        if (word(k) && tokens[k].text == "states" && word(k + 1) && word(k + 2) && tokens[k + 2].text == "and" &&
            word(k + 3)) {
            conditions = {{tokens[k + 1].text}, {tokens[k + 3].text}};
            break;
        }
        if (tokens[k].kind != TokenKind::Number || !in_list(tokens[k + 1].text, {"if", "when", "in", "under"})) continue;
        std::vector<std::string> words;
        for (std::size_t j = k + 2; word(j); ++j) words.push_back(tokens[j].text);
        conditions.push_back(std::move(words));
    }
    if (conditions.size() < 2) return;
    const auto says = [&](const std::vector<std::string>& words) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return same(w, *asked); });
    };
    if (says(conditions[1]) && !says(conditions[0]))
        state.reading.doubts.emplace_back("the chance is asked of the second state, and the result is of the first");
}

// "What is the chance that someone who has the disease tests positive?": a relative clause says
// whom the chance is of, so the result must be one given what it says; the chance of a result
// given the condition is the test's own rate, an input, never the chance of the condition given
// the result nor that of a result at all.
void check_whom_the_chance_is_of(PlacementState& state) {
    auto& reading = state.reading;
    if (!reading.target) return;
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    std::size_t who = e;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k)
        if (tokens[k].text == "who") {
            who = k;
            break;
        }
    if (who >= e) return;
    bool gives_given = false;  // some result of the capability is named as given something
    for (const auto& out : state.capability.outputs)
        for (const auto name : reading_names(out))
            for (const auto& t : name_tokens(name)) gives_given = gives_given || t.text == "given";
    if (!gives_given) return;
    std::size_t k = who + 1;
    while (k < e && (is_negation_word(without_apostrophes(tokens[k].text)) ||
                     in_list(tokens[k].text, {"really", "actually", "truly", "do", "does", "did"})))
        ++k;
    std::size_t main = e;
    for (++k; k < e && k < tokens.size(); ++k)
        if (in_list(tokens[k].text, {"has", "have", "is", "are", "was", "were", "gets", "get", "tests", "test",
                                     "receives", "will", "would", "does"})) {
            main = k;
            break;
        }
    if (main >= e) return;  // no predicate after the clause: "the share of those who test negative"
    WordSet relative;
    for (std::size_t j = who + 1; j < main; ++j)
        if (tokens[j].kind == TokenKind::Word && !is_stop_word(tokens[j].text)) relative.insert(fold_word(tokens[j].text));
    for (const auto& out : state.capability.outputs) {
        if (out.symbol != *reading.target) continue;
        for (const auto name : reading_names(out)) {
            const auto& ts = name_tokens(name);
            for (std::size_t g = 0; g < ts.size(); ++g) {
                if (ts[g].text != "given") continue;
                for (std::size_t j = g + 1; j < ts.size(); ++j)
                    if (ts[j].kind == TokenKind::Word && !is_stop_word(ts[j].text) &&
                        relative.contains(fold_word(ts[j].text)))
                        return;
            }
        }
    }
    reading.doubts.emplace_back("the result " + *reading.target + " is not the chance given what the relative clause says");
}

// Principle rates_of_a_test: a story tells a test's two rates by what it does with whom: "picks up
// 86% of real cases", "catches 85% of cancers", "is positive in 90% of those who have it" is the
// rate of positive results with the condition; "comes back negative for 95% of kids who don't have
// strep", "correctly clears 97% of people who are healthy" the rate of negative results without
// it. A percentage goes to a rate only when its clause says both what the test does and of whom,
// and each rate is told once.
void read_rates_of_a_test(PlacementState& state) {
    const InputDecl* with = number_input_with_role(state.capability, role::kRateWithCondition);
    const InputDecl* without = number_input_with_role(state.capability, role::kRateWithoutCondition);
    const std::string word = complement_word(state.capability);
    if (!with || !without || word.empty()) return;
    const auto& tokens = state.tokens;
    const WordSet had = conditions_had(state.capability, tokens);
    std::optional<std::size_t> found[2];
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || tokens[i + 1].raw != "%" || state.used_tokens[i]) continue;
        std::size_t from = i, to = i + 2;
        const auto breaks = [&](std::size_t k) {
            return tokens[k].kind == TokenKind::Number || is_clause_end_symbol(tokens[k]) ||
                   in_list(tokens[k].raw, {",", ";", ":"}) || in_list(tokens[k].text, {"and", "but", "while"});
        };
        while (from > 0 && !breaks(from - 1)) --from;
        while (to < tokens.size() && !breaks(to)) ++to;
        bool positive = false, negative = false, of_condition = false, of_healthy = false;
        for (std::size_t k = from; k < i; ++k) {
            const std::string& w = tokens[k].text;
            positive = positive || in_list(w, {"positive", "catches", "catch", "picks", "detects", "detect", "flags",
                                               "identifies", "finds"});
            negative = negative || in_list(w, {"negative", "clears", "clear", "rules"});
        }
        // Of whom: right after the percentage, "of", "in" or "for" and the set.
        std::size_t k = i + 2;
        if (k < to && in_list(tokens[k].text, {"of", "in", "for", "among"})) {
            for (std::size_t j = k + 1; j < to && j <= k + 6; ++j) {
                const std::string w = without_apostrophes(tokens[j].text);
                of_healthy = of_healthy || w == word;
                const std::string one = w.size() > 1 && w.back() == 's' ? w.substr(0, w.size() - 1) : w;
                of_condition = of_condition || w == "cases" || had.contains(w) || had.contains(one) ||
                               (w == "it" && j > 0 && says_having(tokens[j - 1].text));
            }
        }
        int slot = -1;
        if (positive && !negative && of_condition && !of_healthy) slot = 0;
        if (negative && !positive && of_healthy && !of_condition) slot = 1;
        // "right 95% of the time when there's cancer and 90% of the time when there isn't": a test
        // right with the condition is positive, right without it negative. The second rate shares the
        // first's verb, and its negation names the complement of the condition just told.
        const auto accuracy = [&](std::size_t a, std::size_t b) {
            for (std::size_t j = a; j < b; ++j)
                if (in_list(tokens[j].text, {"right", "correct", "accurate", "correctly"})) return true;
            return false;
        };
        std::size_t when = i + 2;
        if (when + 2 < to && tokens[when].text == "of" && tokens[when + 1].text == "the" &&
            tokens[when + 2].text == "time")
            when += 3;
        if (slot < 0 && !positive && !negative && when < to && in_list(tokens[when].text, {"when", "if"}) &&
            (accuracy(from, i) || (found[0] && accuracy(0, *found[0])))) {
            std::size_t j = when + 1;
            while (j < to &&
                   in_list(without_apostrophes(tokens[j].text),
                           {"there", "theres", "it", "its", "they", "the", "patient", "someone", "is", "s", "'"}))
                ++j;
            if (j < to && says_having(tokens[j].text)) j = condition_at(tokens, j + 1, had) ? j + 1 : to;
            if (j + 1 == to && is_negation_word(without_apostrophes(tokens[j].text)) && found[0]) {
                slot = 1;  // "when there isn't", "when they don't"
                state.reading.negations_read.push_back(j);
            } else if (j < to && tokens[j].text == word) {
                slot = 1;  // "when the patient is healthy"
            } else if (j < to && condition_at(tokens, j, had)) {
                slot = 0;
            }
        }
        if (slot < 0) continue;
        if (found[slot]) return;  // a rate told twice: neither for sure
        found[slot] = i;
    }
    for (int slot = 0; slot < 2; ++slot) {
        if (!found[slot]) continue;
        const InputDecl* input = slot == 0 ? with : without;
        if (state.placed_values.contains(input->symbol)) continue;
        place_read_value(state, *input, InputValue::real(tokens[*found[slot]].value / 100.0));
        state.used_tokens[*found[slot]] = true;
    }
}

}  // namespace quorin
