// Whether the question fits this capability rather than another: a word the question uses that
// belongs to other capabilities only, and capabilities with the same inputs that nothing in the
// question tells apart from this one.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ask/choose.hpp"
#include "ask/index.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/structure.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

// Words that name an arithmetic operation: asked of a capability that never says them, they
// point to another one however common they are in the model.
constexpr std::array<std::string_view, 30> OPERATION_WORDS = {
    "divided", "divide",     "ratio",    "times",       "plus",       "minus",    "multiplied", "multiply",
    "product", "squared",    "square",   "root",        "twice",      "double",   "triple",     "half",
    "adding",  "add",        "subtract", "subtracting", "difference", "quotient", "reciprocal", "inverse",
    "percent", "percentage", "fraction", "proportion",  "total",      "combined"};

// Neighbours compared at most, so that a crowded input shape costs a bounded amount.
constexpr std::size_t kMaxNeighbours = 64;

// The letter a parameter is written with ("the interval for mu") names no other capability.
// So do "versus", which only sets two things against each other, and "measured", which only says
// how a result is given.
bool names_no_capability(std::string_view w) {
    return w == "mu" || w == "theta" || w == "lambda" || w == "versus" || w == "vs" || w == fold_word("measured");
}

bool is_operation_word(std::string_view w) {
    return std::find(OPERATION_WORDS.begin(), OPERATION_WORDS.end(), w) != OPERATION_WORDS.end();
}

// Two or more characters, each an upper-case letter or a digit 0-9 (EVPI, KL, R2).
bool is_acronym(const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    const std::u32string chars = utf8_decode(t.raw);
    if (chars.size() < 2) return false;
    return std::all_of(chars.begin(), chars.end(),
                       [](char32_t c) { return is_ascii_digit(c) || is_upper_letter(c); });
}

bool has_letter(std::string_view raw) {
    const std::u32string chars = utf8_decode(raw);
    return std::any_of(chars.begin(), chars.end(), [](char32_t c) { return is_letter(c); });
}

std::optional<std::size_t> entry_position(const CapabilityIndex& index, std::string_view key) {
    for (std::size_t i = 0; i < index.entries.size(); ++i)
        if (index.entries[i].key == key) return i;
    return std::nullopt;
}

// ln(N / 15 + 1): an index word weighs at least this when at most 15 capabilities hold it.
float rare_word_threshold(const CapabilityIndex& index) {
    return std::log(static_cast<float>(index.entries.size()) / 15.0f + 1.0f);
}

// The first word that other capabilities use and this one does not: an acronym anywhere, or in
// the asked clause an operator sign, an operation word or a rare word.
std::optional<std::string> other_capability_word(PlacementState& state, std::size_t pos) {
    const auto& entries = state.index.entries;
    const auto& weights = state.index.word_weights;
    const auto& tokens = state.tokens;
    const auto lacks = [&](std::string_view w) { return !any_word_set_contains(entries, pos, w); };

    // The capability's own output symbols ("S12", "BF01") are its words too.
    const auto own_symbol = [&](std::string_view w) {
        return std::any_of(state.capability.outputs.begin(), state.capability.outputs.end(),
                           [&](const OutputDecl& o) { return fold_word(to_lower(o.symbol)) == w; });
    };
    // "hypotheses H1, H2, H3", "models M1, M2 and M3": numbered labels of a run of items, whatever
    // other capabilities mean by one of them.
    const auto numbered_label = [&](const Token& t) {
        const std::size_t digits = t.raw.find_first_of("0123456789");
        if (digits == 0 || digits == std::string::npos) return false;
        const std::string_view stem = std::string_view(t.raw).substr(0, digits);
        return std::any_of(tokens.begin(), tokens.end(), [&](const Token& o) {
            return &o != &t && o.kind == TokenKind::Word && o.raw != t.raw && o.raw.starts_with(stem) &&
                   o.raw.size() > stem.size() &&
                   o.raw.find_first_not_of("0123456789", stem.size()) == std::string::npos;
        });
    };
    for (const auto& t : tokens) {
        if (!is_acronym(t) || !has_letter(t.raw)) continue;
        std::string w = fold_word(t.text);
        if (weights.contains(w) && lacks(w) && !own_symbol(w) && !numbered_label(t)) return w;
    }

    // Principle: what a capability assumes is its own word ("independent inputs" of a linear model's
    // Sobol indices): saying it asks for nothing else.
    WordSet assumed;
    for (const auto& a : state.capability.assumptions)
        for (auto& w : text_words(a)) assumed.insert(std::move(w));
    const float t = rare_word_threshold(state.index);
    const auto [v, e] = find_question_verb(tokens);
    const WordSet& told = story_subject_words(state);
    // Inside parentheses opened after a space: an aside ("the prior sample size (alpha + beta)"),
    // not a function's arguments as in P(A|B).
    std::size_t depth = 0;
    const auto [chosen_from, chosen_to] = chosen_action_words(tokens);
    // "What does that come to on the log-odds scale?": the frame of the scale asks nothing else.
    std::pair<std::size_t, std::size_t> scale_span{0, 0};
    measured_as(tokens, v, e, &scale_span);
    // Principle: an apposition restates the result named before it. "The mode of Beta(3.5, 7.5), the
    // point the approximation is built around": a comma, "the", a noun and a clause about it.
    std::size_t restated = e;
    if (state.reading.target)
        for (std::size_t i = v; i + 3 < e && i + 3 < tokens.size() && restated == e; ++i)
            if (tokens[i].raw == "," && tokens[i + 1].text == "the" && tokens[i + 2].kind == TokenKind::Word &&
                in_list(tokens[i + 3].text, {"the", "that", "which", "where", "at", "whose"}))
                restated = i;
    for (std::size_t i = v; i < restated && i < tokens.size(); ++i) {
        if (state.used_tokens[i]) continue;  // read as a value or a formula
        if (i >= chosen_from && i < chosen_to) continue;  // the asker's name for the action chosen
        if (i >= state.described.first && i < state.described.second) continue;  // a result told again
        if (names_which_option(state, i)) continue;          // "which crop is best": the option chosen
        // "whose probability I estimate at 15%": a word right after its subject is the story's verb.
        if (i > v && in_list(tokens[i - 1].text, {"i", "we", "i'd", "we'd", "i’d", "we’d"})) continue;
        if (i >= scale_span.first && i < scale_span.second) continue;
        const Token& tok = tokens[i];
        if (tok.raw == "(" && (tok.spaced || depth > 0)) ++depth;
        if (tok.raw == ")" && depth > 0) --depth;
        if (tok.kind == TokenKind::Symbol) {
            if (depth > 0) continue;
            // "+/-" is a plus-minus sign.
            const auto joined = [&](std::size_t a, const char* x, const char* y) {
                return a + 1 < tokens.size() && tokens[a].raw == x && tokens[a + 1].raw == y && !tokens[a + 1].spaced;
            };
            if (joined(i, "+", "/") || (i > 0 && joined(i - 1, "+", "/"))) continue;
            // "KL(P || Q)": a double bar separates a divergence's arguments, it conditions nothing.
            const bool double_bar = tok.raw == "|" && ((i > 0 && tokens[i - 1].raw == "|") ||
                                                       (i + 1 < tokens.size() && tokens[i + 1].raw == "|"));
            // "LR+": the sign belongs to the name it follows.
            if ((tok.raw == "+" || tok.raw == "-") && !tok.spaced && i > 0 && is_acronym(tokens[i - 1])) continue;
            // "mu*": the star belongs to the symbol it follows.
            const bool star = tok.raw == "*" && !tok.spaced && i > 0 && tokens[i - 1].kind == TokenKind::Word;
            // "alpha + beta": an operation that the asked result is written with. Only the asked
            // result's own: "a/b" asks for the quotient, not the product.
            const auto written_here = [&] {
                const auto expression = operation_at(tokens, i);
                return expression &&
                       std::any_of(state.capability.outputs.begin(), state.capability.outputs.end(), [&](const OutputDecl& o) {
                           return (state.reading.target == o.symbol || state.whole_result) &&
                                  meaning_writes(o, *expression);
                       });
            };
            // "P(H1 | data)": the bar of a chance written in notation says "given", as the asked
            // result's meaning does.
            const auto given_in_notation = [&] {
                std::size_t b = i;
                while (b > 0 && tokens[b - 1].raw != "(" && tokens[b - 1].raw != ")") --b;
                const bool chance = b > 1 && tokens[b - 1].raw == "(" && in_list(tokens[b - 2].raw, {"P", "p", "Pr"});
                return chance && std::any_of(state.capability.outputs.begin(), state.capability.outputs.end(),
                                             [&](const OutputDecl& o) {
                                                 return state.reading.target == o.symbol &&
                                                        o.meaning.find("given") != std::string::npos;
                                             });
            };
            if ((tok.raw == "/" || tok.raw == "+" || (tok.raw == "*" && !star) ||
                 (tok.raw == "|" && !double_bar && !given_in_notation())) &&
                !written_here())
                return tok.raw;
            continue;
        }
        if (tok.kind != TokenKind::Word) continue;
        // "20 percent" is a number's percent sign, not an operation asked for.
        if (i > 0 && tokens[i - 1].kind == TokenKind::Number && (tok.text == "percent" || tok.text == "percentage"))
            continue;
        if (i > 1 && tokens[i - 2].kind == TokenKind::Number && tokens[i - 1].text == "percentage") continue;
        // The asking verb ("Propagate ...", "State the mode") asks nothing of its own.
        if (i == v && is_question_verb(tok.text)) continue;
        // "How does it compare": the whole answer, both results, is given.
        if (state.whole_result && in_list(tok.text, {"compare", "compares", "compared"})) continue;
        if (in_purpose_phrase(tokens, i)) continue;
        if (own_symbol(fold_word(tok.text))) continue;
        if (i > 0 && tokens[i - 1].text == "how" && (tok.text == "many" || tok.text == "much")) continue;
        if (i > 0 && ordinal_input(tokens[i - 1].text, fold_word(tok.text))) continue;  // "the first input"
        if (i + 1 < tokens.size() && ordinal_input(tok.text, fold_word(without_possessive(tokens[i + 1].text))))
            continue;
        // "these two moments": a count after "these" or "those" points back at what was told.
        if (i > 0 && in_list(tokens[i - 1].text, {"these", "those"}) &&
            in_list(tok.text, {"two", "three", "four", "five", "six"})) continue;
        if (tok.text == "best" && i + 1 < tokens.size() && tokens[i + 1].text == "guess") continue;  // an estimate
        if (i > 0 && names_hypothesis_side(tokens[i - 1].text, tok.text)) continue;  // "the null hypothesis"
        // "Which model ends up most probable?": a verb with its particle, not an end of an interval.
        if (i + 1 < tokens.size() && (tokens[i + 1].text == "up" || tokens[i + 1].text == "out") &&
            in_list(tok.text, {"ends", "end", "ended", "turns", "turned", "comes", "came"}))
            continue;
        const bool acronym = is_acronym(tok);
        for (auto piece : split_on(tok.text, '-')) {
            std::string w = asked_synonym(fold_word(without_apostrophes(piece)));
            if (is_stop_word(w) || utf8_char_count(w) < 2 || names_no_capability(w) || told.contains(w) ||
                assumed.contains(w))
                continue;
            if (acronym || is_operation_word(w)) {
                if (lacks(w)) return w;
                continue;
            }
            auto it = weights.find(w);
            if (it != weights.end() && it->second >= t && lacks(w) && !word_only_of_ruled_out(state, w)) return w;
        }
    }
    return std::nullopt;
}

}  // namespace

void check_other_capability_words(PlacementState& state) {
    const auto pos = entry_position(state.index, state.capability.key);
    if (!pos) return;
    if (auto w = other_capability_word(state, *pos))
        state.reading.doubts.push_back("the question asks about '" + written_word(*w, state.tokens) +
                                       "', which this capability does not mention");
}

void check_neighbour_capabilities(PlacementState& state) {
    const auto keys = keys_with_input_signature(state.index, state.capability.inputs);
    if (keys.size() < 2) return;

    // A compound that opens a twin's name, and this one's never says, names the twin: "95%
    // equal-tailed: the width?" is not asked of the highest-density interval.
    const auto names = [](const Capability& c, std::string_view w) {
        if (to_lower(c.name).find(w) != std::string::npos) return true;
        return std::any_of(c.keywords.begin(), c.keywords.end(),
                           [&](const std::string& k) { return to_lower(k).find(w) != std::string::npos; });
    };
    for (const auto& t : state.tokens) {
        if (t.kind != TokenKind::Word || t.text.find('-') == std::string::npos || names(state.capability, t.text)) continue;
        for (const auto& key : keys)
            if (const Capability* twin = find_capability(state.engine.procedures, key);
                twin && twin != &state.capability && to_lower(twin->name).starts_with(t.text)) {
                state.reading.doubts.push_back("the question says '" + t.raw + "', which names " + twin->name);
                return;
            }
    }

    // A: every plain piece; B: whole words that are not hyphenated; C: hyphenated words whole.
    WordSet said_pieces;
    // A word that asks in other words says what it stands for: "how likely" says "probability".
    for (const auto& p : word_pieces(state.tokens)) {
        said_pieces.insert(fold_word(p));
        said_pieces.insert(asked_synonym(fold_word(p)));
    }
    WordSet said_plain;
    WordSet said_hyphenated;
    for (const auto& t : state.tokens) {
        if (t.kind != TokenKind::Word) continue;
        std::string w = without_apostrophes(t.text);
        if (t.text.find('-') == std::string::npos)
            said_plain.insert(fold_word(w));
        else
            said_hyphenated.insert(std::move(w));
    }
    // "the highest expected value" says what "best" and "maximizes" say of a value; "the higher
    // expected return" of two options says it too.
    static const std::array<std::string_view, 9> kMost = {"highest", "largest", "greatest", "maximum", "maximize",
                                                          "maximise", "higher", "larger", "greater"};
    const bool says_most = std::any_of(kMost.begin(), kMost.end(),
                                       [&](std::string_view w) { return said_pieces.contains(fold_word(w)); });
    const auto is_said = [&](const ContentWord& d) {
        if (says_most && (d.word == fold_word("best") || d.word == fold_word("maximizes"))) return true;
        if (d.whole) return said_plain.contains(d.word) || said_hyphenated.contains(*d.whole);
        return said_pieces.contains(d.word);
    };

    // Asked for by an output's own symbol ("BF10"), the capability is told from any that lacks it.
    const bool by_symbol = state.reading.target && (asked_by_symbol(state.tokens, *state.reading.target) ||
                                                    state.notation_target == state.reading.target);
    // The asked result's last word, when this capability's asked output says it: a neighbour none
    // of whose outputs say it cannot give what is asked ("the diagnostic odds ratio").
    // So does any other asked word the asked output says ("the overall probability").
    const std::vector<ContentWord> own = content_words_of_text(state.capability.name);
    bool told_by_asked = false;  // the asked words below tell twins apart
    std::vector<std::string> asked_said;
    if (state.reading.target) {
        const auto asked = asked_words(asked_phrase(state.tokens));
        WordSet named;
        for (const auto& c : own) named.insert(c.word);
        for (const auto& out : state.capability.outputs) {
            if (asked.empty() || out.symbol != *state.reading.target) continue;
            const WordSet says = output_word_set(state.capability, out);
            if (!state.whole_result && says.contains(asked.back())) told_by_asked = true;
            // Asked for by the capability's name, only a word the name lacks tells it from a twin.
            for (const auto& w : asked)
                if (says.contains(w) && (!state.whole_result || !named.contains(w))) asked_said.push_back(w);
        }
        // "the probability that a randomly picked part is defective": a word of the asked clause that
        // the asked output says and the name does not.
        {
            const auto [v, e] = find_question_verb(state.tokens);
            for (const auto& out : state.capability.outputs) {
                if (out.symbol != *state.reading.target) continue;
                const WordSet says = output_word_set(state.capability, out);
                for (std::size_t k = v; k < e && k < state.tokens.size(); ++k) {
                    if (state.tokens[k].kind != TokenKind::Word) continue;
                    const std::string w = fold_word(without_apostrophes(state.tokens[k].text));
                    if (is_content_word(w) && says.contains(w) && !named.contains(w) &&
                        std::find(asked_said.begin(), asked_said.end(), w) == asked_said.end())
                        asked_said.push_back(w);
                }
            }
        }
        if (state.whole_result && !asked_said.empty()) told_by_asked = true;
    }

    // An acronym among this capability's keywords ("KL"), said as a word: too short to be a content
    // word of any name, it still tells the capability from a neighbour that does not hold it.
    std::vector<std::string> acronyms_said;
    for (const auto& keyword : state.capability.keywords) {
        const auto kt = tokenize_text(keyword);
        // "KL", "D_KL": letters, none lower case.
        if (kt.size() != 1 || kt[0].kind != TokenKind::Word || !has_letter(kt[0].raw)) continue;
        const std::u32string chars = utf8_decode(kt[0].raw);
        if (std::any_of(chars.begin(), chars.end(), [](char32_t c) { return is_letter(c) && !is_upper_letter(c); }))
            continue;
        if (std::any_of(state.tokens.begin(), state.tokens.end(),
                        [&](const Token& t) { return t.kind == TokenKind::Word && t.text == kt[0].text; }))
            acronyms_said.push_back(kt[0].text);
    }
    const auto holds_acronym = [](const Capability& c, const std::string& a) {
        for (const auto& keyword : c.keywords)
            for (const auto& t : tokenize_text(keyword))
                if (t.text == a) return true;
        for (const auto& t : tokenize_text(c.name))
            if (t.text == a) return true;
        return false;
    };

    // "One of three urns ... the chance of drawing a red ball": a neighbour that cannot do without an
    // input this capability lacks, none of whose own words the question says, while it says a word
    // of its own for each input of this capability that the neighbour lacks, is given nothing it
    // could read.
    const auto named_apart = [&](const Capability& from, const Capability& to) {
        const auto theirs = [&](const std::string& w) {
            return std::any_of(to.inputs.begin(), to.inputs.end(),
                               [&](const InputDecl& in) { return input_word_set(to, in).contains(w); });
        };
        bool all_said = true;
        bool none_said = false;
        for (const auto& in : from.inputs) {
            if (!in.required || std::any_of(to.inputs.begin(), to.inputs.end(),
                                            [&](const InputDecl& o) { return o.symbol == in.symbol; }))
                continue;
            bool distinct = false;
            bool said = false;
            for (const auto& w : input_word_set(from, in)) {
                if (!is_content_word(w) || theirs(w)) continue;
                distinct = true;
                said = said || said_pieces.contains(w);
            }
            all_said = all_said && said;
            none_said = none_said || (distinct && !said);
        }
        return std::pair{all_said, none_said};
    };
    const auto lacks_its_input = [&](const Capability& neighbour) {
        return named_apart(neighbour, state.capability).second && named_apart(state.capability, neighbour).first;
    };

    // Principle: a rare word of the capability's own keywords, said in the asked clause, tells it from
    // a neighbour as its name does: "the central 95% interval" is the equal-tailed one, "the
    // narrowest interval" the highest-density one. Only a word at most three capabilities use, and
    // none of the neighbour's name and keywords.
    std::vector<std::string> keyword_words_asked;
    {
        const auto [v, e] = find_question_verb(state.tokens);
        WordSet asked;
        for (std::size_t k = v; k < e && k < state.tokens.size(); ++k)
            if (state.tokens[k].kind == TokenKind::Word)
                for (auto& w : text_words(without_apostrophes(state.tokens[k].text))) asked.insert(std::move(w));
        const float rare = std::log(static_cast<float>(state.index.entries.size()) / 3.0f + 1.0f);
        for (const auto& keyword : state.capability.keywords)
            for (auto& w : text_words(keyword)) {
                const auto weight = state.index.word_weights.find(w);
                if (asked.contains(w) && weight != state.index.word_weights.end() && weight->second >= rare)
                    keyword_words_asked.push_back(std::move(w));
            }
    }
    const auto told_by_keyword = [&](const Capability& neighbour) {
        const WordSet theirs = own_name_words(neighbour);
        return std::any_of(keyword_words_asked.begin(), keyword_words_asked.end(),
                           [&](const std::string& w) { return !theirs.contains(w); });
    };

    // A neighbour that cannot give the family's distribution asked is no twin.
    const auto family = asked_family(state.tokens);
    std::optional<StoryStructure> story;
    std::size_t compared = 0;
    for (const auto& key : keys) {
        if (key == state.capability.key) continue;
        if (compared++ == kMaxNeighbours) break;
        const Capability* neighbour = find_capability(state.engine.procedures, key);
        if (!neighbour || (family && !gives_family(*neighbour, *family))) continue;
        if (by_symbol && std::none_of(neighbour->outputs.begin(), neighbour->outputs.end(),
                                      [&](const OutputDecl& o) { return o.symbol == *state.reading.target; }))
            continue;
        if (told_by_asked) {
            WordSet their_results;
            for (const auto& o : neighbour->outputs)
                for (auto& w : output_word_set(*neighbour, o)) their_results.insert(w);
            if (std::any_of(asked_said.begin(), asked_said.end(),
                            [&](const std::string& w) { return !their_results.contains(w); }))
                continue;
        }
        if (std::any_of(acronyms_said.begin(), acronyms_said.end(),
                        [&](const std::string& a) { return !holds_acronym(*neighbour, a); }))
            continue;
        WordSet theirs;
        for (auto& c : content_words_of_text(neighbour->name)) theirs.insert(std::move(c.word));
        std::vector<ContentWord> telling;
        for (const auto& d : own)
            if (!theirs.contains(d.word)) telling.push_back(d);
        if (telling.empty()) continue;
        std::sort(telling.begin(), telling.end());
        if (std::none_of(telling.begin(), telling.end(), is_said) && !lacks_its_input(*neighbour) &&
            !told_by_keyword(*neighbour)) {
            // A neighbour that the story's structure rules out is no twin, whatever words it shares.
            if (!story) story = read_story_structure(state.tokens);
            if (ruled_out_by_structure(*neighbour, *story, nullptr, &state.capability, &state.reading)) continue;
            state.reading.doubts.push_back("the question does not say '" +
                                           written_word(telling.front().word, state.capability.name) +
                                           "', which tells this capability from " + neighbour->name);
            return;
        }
    }
}

}  // namespace quorin
