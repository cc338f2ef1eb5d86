// The asked result told otherwise: named again in brackets or after a dash, or several results
// asked together in one clause.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/words.hpp"
#include "base/utf8.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool passed_over(std::string_view w) { return is_stop_word(w) || is_dataset_word(w); }

Token word_token(std::string_view w) { return Token{std::string(w), std::string(w), 0.0, true, TokenKind::Word}; }

// "what is" and the words, read as a question of their own.
std::vector<Token> what_is(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::vector<Token> q{word_token("what"), word_token("is")};
    q.insert(q.end(), tokens.begin() + static_cast<std::ptrdiff_t>(from),
             tokens.begin() + static_cast<std::ptrdiff_t>(to));
    return q;
}

// The words that restate the asked result, [from, to), at the end of the asked clause [v, e): an
// aside in brackets that closes it, or what follows a dash set apart by spaces or stands between two.
std::optional<std::pair<std::size_t, std::size_t>> restatement(const std::vector<Token>& tokens, std::size_t v,
                                                               std::size_t e) {
    if (e > tokens.size() || e < v + 3) return std::nullopt;
    if (tokens[e - 1].raw == ")") {
        std::size_t depth = 0;
        for (std::size_t k = e - 1; k > v; --k) {
            if (tokens[k].raw == ")") ++depth;
            if (tokens[k].raw == "(" && --depth == 0)
                return tokens[k].spaced && k + 2 < e ? std::optional{std::pair{k + 1, e - 1}} : std::nullopt;
        }
        return std::nullopt;
    }
    // After the last dash, or between the last two: "the shortest interval - the HDI - for the memo".
    std::optional<std::size_t> after;
    for (std::size_t k = e - 1; k > v + 1; --k) {
        const Token& t = tokens[k];
        const bool dash = t.raw == "\u2014" || t.raw == "\u2013" ||
                          (t.raw == "-" && t.spaced && k + 1 < tokens.size() && tokens[k + 1].spaced);
        if (!dash) continue;
        if (after) return k + 1 < *after ? std::optional{std::pair{k + 1, *after}} : std::nullopt;
        after = k;
    }
    return after && *after + 1 < e ? std::optional{std::pair{*after + 1, e}} : std::nullopt;
}

}  // namespace

// A name said whole may say a part by any of its words: "what share of the positive results are
// false positives" says "the fraction of positive results that are false positives", "what share of
// negative results can be trusted" the fraction of them that are correct.
std::string whole_name_word(std::string w) {
    if (in_list(w, {"share", "proportion"})) return "fraction";
    if (in_list(w, {"trusted", "reliable", "right", "true"})) return "correct";  // "can be trusted"
    return w;
}

WordSet said_words(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    WordSet w;
    for (std::size_t k = from; k < to && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        const std::string word = without_apostrophes(tokens[k].text);
        // The most probable said in one word: "the likeliest urn", "the best (top, leading, winning) model".
        if (in_list(word, {"likeliest", "best", "top", "leading", "winning"})) {
            w.insert("most");
            w.insert("probability");
        }
        w.insert(whole_name_word(asked_synonym(fold_word(word))));
        for (auto& piece : split_folded_words(word, '-')) w.insert(whole_name_word(asked_synonym(std::move(piece))));
    }
    return w;
}

// A name's words in an aside are another spelling ("centre (center)"), and what follows a comma is
// told of it, not part of it ("posterior probabilities, in the order of the hypotheses"). Only a
// name in words counts: one written as a formula ("mean(y)") is none, and one that says whose result
// it is by a pronoun ("its posterior probability") is not whole without what the pronoun stands for.
bool named_in_words(const OutputDecl& out, const WordSet& clause, const WordSet& again, bool plural,
                    const Capability* own_names_of, std::size_t* words_said) {
    const auto shared = [&](std::string_view name) {
        for (const auto& other : own_names_of->outputs)
            if (&other != &out)
                for (const auto n : reading_names(other))
                    if (n == name) return true;
        return false;
    };
    bool named = false;
    if (words_said) *words_said = 0;
    for (const auto name : reading_names(out)) {
        if (own_names_of && shared(name)) continue;
        const std::string head = last_head_word(name);
        if (head.empty() || !again.contains(head)) continue;
        bool all = true;
        std::size_t depth = 0, said = 0;
        std::string before_last, last;  // the name's two words before this one, folded
        for (const auto& t : name_tokens(name)) {
            if (t.raw == "," || is_clause_end_symbol(t) || (plural && t.text == "of")) break;
            if (t.raw == "(" && (t.spaced || depth > 0))
                ++depth;
            else if (t.raw == ")" && depth > 0)
                --depth;
            else if (depth == 0 && t.kind != TokenKind::Word)
                all = false;
            if (depth > 0 || t.kind != TokenKind::Word) continue;
            if (t.text == "its" || t.text == "their") {  // whose result it is, said elsewhere
                all = false;
                break;
            }
            // Folded as the clause's words are, so that "most probable" in a name is said by the same
            // words in a question.
            // What is the most probable is what the story calls its items: "the most likely suspect"
            // says "the most probable hypothesis".
            const bool items = before_last == "most" && last == "probability";
            for (auto& piece : split_folded_words(without_apostrophes(t.text), '-')) {
                // "with" and "under" say which of two values is named: the expected value with perfect
                // information is not its value ("of").
                // Nor is a negation passed over: "the probability of no disease" is not of the disease.
                if (piece.empty() || (passed_over(piece) && !in_list(piece, {"with", "under", "no", "not"}))) continue;
                piece = whole_name_word(asked_synonym(std::move(piece)));
                if (items || clause.contains(piece))
                    ++said;
                else
                    all = false;
                before_last = std::exchange(last, piece);
            }
        }
        if (all && !words_said) return true;
        if (all) {
            named = true;
            *words_said = std::max(*words_said, said);
        }
    }
    return named;
}

// Principle: a result told again names it. "What fraction of the output variance does x3 explain on
// its own (its first-order index)?", "How much of Var(y) is the interaction alone - the Sobol
// interaction index?", "What share does the first input carry (S1)?": words in brackets or after a
// dash that close the asked clause restate the result in the capability's own words or by its
// symbol. The one result whose name the whole clause says, its head among the restated words, is
// asked; the words before them only describe it, and ask for nothing else.
std::optional<std::string> result_told_again(PlacementState& state) {
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    auto again = restatement(tokens, v, e);
    if (!again) return std::nullopt;
    // "(the value, not its uncertainty)": what the aside sets aside is no part of what it restates.
    for (std::size_t k = again->first; k < again->second; ++k)
        if (in_list(tokens[k].text, {"not", "never"}) ||
            (k + 1 < again->second && ((tokens[k].text == "rather" && tokens[k + 1].text == "than") ||
                                       (tokens[k].text == "instead" && tokens[k + 1].text == "of")))) {
            std::size_t end = k;
            while (end > again->first && (tokens[end - 1].raw == "," || tokens[end - 1].raw == ";")) --end;
            if (end == again->first) return std::nullopt;
            again->second = end;
            break;
        }
    // "Birge ratio (sqrt of reduced chi-square)?", "upper limit (the lower one I have)?": an aside after
    // a result already named describes it, whatever other result its words name.
    if (again->first > 0 && tokens[again->first - 1].raw == "(") {
        std::vector<Token> without(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(again->first - 1));
        without.insert(without.end(), tokens.begin() + static_cast<std::ptrdiff_t>(again->second + 1), tokens.end());
        // Only a result named by its own name ("Birge ratio", "upper limit"): a paraphrase ("what
        // share of positives truly have the disease (the PPV)") is what the aside names.
        if (auto named = asked_output(state.capability, without))
            if (const OutputDecl* out = find_output(state.capability, *named)) {
                std::vector<std::string> head;
                for (const auto& h : asked_phrase(without)) head.push_back(asked_head_word(fold_word(without_apostrophes(h))));
                bool own_name = false;
                for (const auto name : reading_names(*out)) {
                    const auto words = text_words(name);
                    const auto has = [&](const std::string& h) { return std::find(words.begin(), words.end(), h) != words.end(); };
                    own_name = own_name || (head.size() >= 2 ? std::all_of(head.begin(), head.end(), has)
                                                             : head.size() == 1 && words.size() == 1 && has(head[0]));
                }
                if (own_name) {
                    state.purpose = std::move(without);
                    return named;
                }
            }
    }
    const WordSet restated = said_words(tokens, again->first, again->second);
    // "the uncertainty of the two in series (their sum)": an aside about a plural that the one result
    // asked is not, and that does not say its word, renames what the result is of.
    if (const auto head = asked_phrase(tokens);
        !head.empty() && !restated.contains(fold_word(head.back())) && tokens[again->first].text == "their")
        return std::nullopt;
    const WordSet clause = said_words(tokens, v, e);
    const OutputDecl* found = nullptr;
    std::size_t count = 0;
    for (const auto& out : state.capability.outputs)
        if (restated.contains(fold_word(to_lower(out.symbol))) || named_in_words(out, clause, restated)) {
            found = &out;
            ++count;
        }
    // A name several results share ("total-effect index" of each input's) tells none apart: then
    // only the names each has alone ("total index of x3").
    if (count > 1) {
        count = 0;
        for (const auto& out : state.capability.outputs)
            if (named_in_words(out, clause, restated, false, &state.capability)) {
                found = &out;
                ++count;
            }
    }
    // Told again by the capability's own short name ("- the HDI -"): the whole result, as that name
    // asks it, and the words before only describe it.
    if (count == 0 && restated.size() <= 3)
        for (const auto& k : state.capability.keywords)
            if (utf8_char_count(k) <= 4 && restated.contains(fold_word(to_lower(k)))) {
                state.purpose = what_is(tokens, again->first, again->second);
                state.described = {v, again->first};
                return std::nullopt;
            }
    if (count != 1) return std::nullopt;
    state.purpose = what_is(tokens, again->first, again->second);
    state.described = {v, again->first};
    return found->symbol;
}

namespace {

// "..., and state which is larger": an order to compare what was asked, after "and", or none. The
// position of the "and".
std::optional<std::size_t> comparison_after(const std::vector<Token>& tokens, std::size_t v, std::size_t e) {
    if (v == 0 || v >= tokens.size() || !in_list(tokens[v].text, {"which", "whichever"}) || e > v + 7)
        return std::nullopt;
    bool compares = false;
    for (std::size_t k = v + 1; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) return std::nullopt;
        if (is_size_comparative(tokens[k].text))
            compares = true;
        else if (!in_list(tokens[k].text, {"one", "is", "of", "the", "two", "direction", "way", "them", "it"}))
            return std::nullopt;
    }
    if (!compares) return std::nullopt;
    std::size_t k = v;
    while (k > 0 && in_list(tokens[k - 1].text, {"state", "say", "tell", "report", "note", "show", "me", "us"})) --k;
    return k > 0 && tokens[k - 1].text == "and" ? std::optional{k - 1} : std::nullopt;
}

// The phrases of the asked clause joined by "and" (and by commas before it: "A, B and C"),
// [from, to) each, outside brackets; "both" and an article before each left out.
std::vector<std::pair<std::size_t, std::size_t>> joined_phrases(const std::vector<Token>& tokens, std::size_t from,
                                                                std::size_t to) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::size_t start = from, depth = 0, last_and = from;
    for (std::size_t k = from; k < to; ++k)
        if (tokens[k].text == "and" || (tokens[k].text == "then" && k > from)) last_and = k;
    const auto close = [&](std::size_t end) {
        while (start < end && in_list(tokens[start].text, {"both", "the", "also", "its", "their", "me", "us"})) ++start;
        // "y first, then u(y)": the order says no more than the order told
        while (end > start && (tokens[end - 1].raw == "," || (tokens[end - 1].text == "first" && end < to))) --end;
        if (start < end) out.emplace_back(start, end);
    };
    for (std::size_t k = from; k < to; ++k) {
        if (tokens[k].raw == "(" || tokens[k].raw == "[") ++depth;
        if ((tokens[k].raw == ")" || tokens[k].raw == "]") && depth > 0) --depth;
        // "the sum, then its uncertainty", "width then limits" list them as "and" does
        const bool then = tokens[k].text == "then" && k > from;
        if (depth == 0 && (tokens[k].text == "and" || then || (tokens[k].raw == "," && k < last_and))) {
            close(k);
            start = k + 1;
        }
    }
    close(to);
    return out;
}

}  // namespace

// Principle: results joined by "and" are all asked. "Compute the first-order and total Sobol
// indices", "the posterior mean and the MAP", "KL(p || q) and KL(q || p)": when every joined phrase
// names a result of the capability (a describing word alone, "first-order and total ...", with the
// noun of the last), the whole answer is given, led by the first named. An order to say which is
// larger compares what was asked, which the whole answer shows side by side.
std::optional<std::string> results_asked_together(PlacementState& state) {
    const std::vector<Token>* tokens = &state.tokens;
    auto [v, e] = find_question_verb(*tokens);
    std::vector<Token> before;
    const auto cut = comparison_after(*tokens, v, e);
    if (cut) {
        before.assign(tokens->begin(), tokens->begin() + static_cast<std::ptrdiff_t>(*cut));
        tokens = &before;
        std::tie(v, e) = find_question_verb(before);
    }
    if (v >= tokens->size()) return std::nullopt;
    const bool verb = (*tokens)[v].kind == TokenKind::Word && is_question_verb((*tokens)[v].text);
    const std::size_t from = verb ? asked_phrase_start(*tokens, v, e) : v;
    auto phrases = joined_phrases(*tokens, from, std::min(e, tokens->size()));
    // "Give the posterior shape and rate - the rate first": an order told after a dash is no result
    // asked; it puts the one its words name first.
    // So is one after the last comma: "odds and log-odds, log-odds first", "LR+ and LR-, negative one
    // first please".
    std::vector<std::string> first_words;
    if (!phrases.empty() && phrases.back().second > phrases.back().first + 1 &&
        (*tokens)[phrases.back().second - 1].text == "please")
        --phrases.back().second;
    if (!phrases.empty() && (*tokens)[phrases.back().second - 1].text == "first")
        for (std::size_t k = phrases.back().second - 1; k-- > phrases.back().first + 1;)
            if (in_list((*tokens)[k].raw, {"-", "\u2013", "\u2014", ","})) {
                for (std::size_t j = k + 1; j + 1 < phrases.back().second; ++j)
                    if ((*tokens)[j].kind == TokenKind::Word && !passed_over((*tokens)[j].text) &&
                        !in_list((*tokens)[j].text, {"one", "ones"}))
                        first_words.push_back(fold_word((*tokens)[j].text));
                phrases.back().second = k;
                break;
            }
    // Both directions already read from the notation: only the order to compare them was left.
    if (state.notation_target && state.whole_result) {
        if (!cut || phrases.empty()) return std::nullopt;
        state.purpose = what_is(*tokens, phrases.front().first, phrases.front().second);
        return state.notation_target;
    }
    if (state.notation_target || phrases.empty()) return std::nullopt;
    const Capability& c = state.capability;
    const auto& [last_from, last_to] = phrases.back();
    std::vector<std::string> named;
    std::vector<std::vector<Token>> asked_by;  // the words that asked each one named
    std::optional<std::vector<Token>> first;
    // The result the words name: the one named, or the first of those a plural names.
    // One phrase alone is read here only as a plural of several results that names no one result
    // ("the total Sobol indices"); otherwise the asked words are read as ever.
    const bool alone = phrases.size() == 1;
    const auto named_by_words = [&](const std::vector<Token>& question) -> std::optional<std::string> {
        const std::string& last = question.back().text;
        // A plural noun that ends the asked phrase, not a verb ("... propagation gives").
        const auto head = asked_phrase(question);
        const bool plural = !head.empty() && head.back() == last && last.ends_with("s") && fold_word(last) != last;
        if (alone && !plural) return std::nullopt;  // read as ever
        if (auto target = asked_output(c, question)) return alone ? std::nullopt : target;
        const WordSet words = said_words(question, 2, question.size());
        std::vector<std::string> found;
        for (const auto& out : c.outputs)
            if (named_in_words(out, words, words, plural)) found.push_back(out.symbol);
        if (found.empty() || (!plural && found.size() > 1) || (alone && found.size() < 2)) return std::nullopt;
        return found.front();
    };
    // What the capability itself is called ("its Laplace approximation", "95% HDI"), read only when
    // a phrase is weighed against it.
    std::optional<WordSet> own;
    const auto names_capability = [&](std::size_t p, std::size_t q) {
        if (!own) own = own_name_words(c);
        bool named = false;  // "u(y)" names nothing
        for (std::size_t k = p; k < q; ++k)
            if ((*tokens)[k].kind == TokenKind::Word && is_content_word(fold_word((*tokens)[k].text))) {
                if (!own->contains(fold_word((*tokens)[k].text))) return false;
                named = true;
            }
        return named;
    };
    // "95% HDI, width then limits": a heading that names the capability itself before a list of
    // its results asks them in the list's order.
    if (phrases.size() >= 3 && names_capability(phrases.front().first, phrases.front().second) &&
        (*tokens)[phrases.front().second].raw == ",")
        phrases.erase(phrases.begin());
    for (const auto& [p, q] : phrases) {
        // A value stated ("with a 0.15 probability") is no result asked; a level ("the 95% interval")
        // or a count said as an adjective ("the 5-point rule") is.
        for (std::size_t k = p; k < q; ++k)
            if ((*tokens)[k].kind == TokenKind::Group ||
                ((*tokens)[k].kind == TokenKind::Number &&
                 (k + 1 >= q || ((*tokens)[k + 1].raw != "%" && (*tokens)[k + 1].raw != "-"))))
                return std::nullopt;
        std::vector<Token> question = what_is(*tokens, p, q);
        auto target = named_by_words(question);
        // "the product and its uncertainty": "its" is of the result named before it.
        if (!target && p > 0 && in_list((*tokens)[p - 1].text, {"its", "their"}) && first) {
            std::vector<Token> of = question;
            of.push_back(word_token("of"));
            of.insert(of.end(), first->begin() + 2, first->end());
            target = named_by_words(of);
        }
        if (!target && !alone) target = asked_in_plural(c, question);
        // "first-order and total Sobol indices": a describing word alone takes the last phrase's noun.
        if (!target && q == p + 1 && p < last_from && last_to > last_from + 1) {
            question.insert(question.end(), tokens->begin() + static_cast<std::ptrdiff_t>(last_from + 1),
                            tokens->begin() + static_cast<std::ptrdiff_t>(last_to));
            target = named_by_words(question);
            if (!target) target = asked_in_plural(c, question);
        }
        if (!target) {
            // "expected value and certainty equivalent": the result listed first leads, and unread it
            // leaves none that a later one may take the place of.
            // A first phrase that names the capability itself ("its Laplace approximation, mode and
            // spread") asks the whole, which the others only detail.
            if (named.empty() && p == phrases.front().first && phrases.size() >= 2 && !names_capability(p, q))
                for (std::size_t j = 1; j < phrases.size(); ++j)
                    if (named_by_words(what_is(*tokens, phrases[j].first, phrases[j].second)) ||
                        asked_output(c, what_is(*tokens, phrases[j].first, phrases[j].second))) {
                        state.reading.doubts.emplace_back("the first of the results asked together is not read");
                        break;
                    }
            return std::nullopt;
        }
        if (std::find(named.begin(), named.end(), *target) == named.end()) {
            named.push_back(*target);
            asked_by.push_back(question);
        }
        if (!first) first = std::move(question);
    }
    if (named.size() < 2 && !alone) return std::nullopt;
    state.purpose = std::move(first);
    const std::string* put_first = nullptr;
    std::size_t saying = 0;
    for (const auto& symbol : named)
        for (const auto& out : c.outputs)
            if (out.symbol == symbol && !first_words.empty() &&
                std::all_of(first_words.begin(), first_words.end(),
                            [&](const std::string& w) { return output_word_set(c, out).contains(w); })) {
                put_first = &symbol;
                ++saying;
            }
    if (saying == 1) {
        state.purpose = asked_by[static_cast<std::size_t>(put_first - named.data())];
        return *put_first;
    }
    return named.front();
}

// Principle: two questions joined by "and" ask both results. "What's the observed proportion, and
// what does Laplace's rule give for the next trial?" gives the whole answer, led by the first asked.
std::optional<std::string> questions_asked_together(PlacementState& state) {
    const auto& tokens = state.tokens;
    for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
        // "Probability of exactly 2 events tomorrow? And the predictive mean?": a question that a
        // second one follows with "and" or "also" leads, as one sentence's "..., and what is ..." does.
        // So does one that "also" adds after any stop: "PPV; also NPV.", "MAP, also the MLE".
        const bool next_sentence = (tokens[k - 1].raw == "?" && in_list(tokens[k].text, {"and", "also"})) ||
                                   (in_list(tokens[k - 1].raw, {";", ".", ","}) && tokens[k].text == "also");
        if (!next_sentence &&
            (tokens[k].text != "and" || !in_list(tokens[k + 1].text, {"what", "whats", "what's", "how", "which"})))
            continue;
        std::size_t s = next_sentence ? k - 1 : k;
        while (s > 0 && !is_clause_end_symbol(tokens[s - 1])) --s;
        std::size_t a = k;
        while (a > s && tokens[a - 1].raw == ",") --a;
        std::vector<Token> first(tokens.begin() + static_cast<std::ptrdiff_t>(s),
                                 tokens.begin() + static_cast<std::ptrdiff_t>(a));
        const std::vector<Token> second(tokens.begin() + static_cast<std::ptrdiff_t>(k + 1), tokens.end());
        if (next_sentence) {
            // The first question may hold the story ("What's the predictive sd: prior N(0, 1), ...?").
            first.assign(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(a));
        } else {
            const auto [v, e] = find_question_verb(first);
            if (v >= first.size() || !is_question_verb(first[v].text)) return std::nullopt;
        }
        auto asked = asked_output(state.capability, first);
        const auto then = asked_output(state.capability, second);
        // The one asked first leads; unread, it leaves nothing to lead with. "Which urn is most
        // likely, and how likely is it?" is read by what it chooses among.
        if (const auto [fv, fe] = find_question_verb(first);
            !asked && then && !(fv < first.size() && first[fv].text == "which")) {
            state.reading.doubts.emplace_back("the first of the questions asked together is not read");
            return std::nullopt;
        }
        // One of the two asks what this capability does not give: "Where is the posterior mode, and
        // what is the posterior mean?" of a capability without a mode.
        if (asked.has_value() != then.has_value())
            if (const auto head = asked_phrase(asked ? second : first);
                !head.empty() && state.index.result_words.contains(asked_synonym(fold_word(head.back()))) &&
                std::none_of(state.capability.outputs.begin(), state.capability.outputs.end(), [&](const OutputDecl& o) {
                    return output_word_set(state.capability, o).contains(asked_synonym(fold_word(head.back())));
                }))
                state.reading.doubts.emplace_back(
                    "one of the questions asked together names no result this capability gives");
        // Read first, it leads whether or not the second tells which of its results it asks.
        if (!asked || (then && *asked == *then)) return std::nullopt;
        state.purpose = std::move(first);
        state.whole_result = true;
        return asked;
    }
    return std::nullopt;
}

namespace {

// The words of the result an order puts first, as [from, to): "… the rate first", "I want the ratio
// first.", "…, but first give the Birge ratio."
std::optional<std::pair<std::size_t, std::size_t>> ordered_first(const std::vector<Token>& tokens) {
    std::size_t end = tokens.size();
    while (end > 0 && is_clause_end_symbol(tokens[end - 1])) --end;
    if (end < 2) return std::nullopt;
    // "...; I mostly need the median.": what the last sentence says is needed most comes first.
    {
        std::size_t s = end - 1;
        while (s > 0 && !is_clause_end_symbol(tokens[s - 1])) --s;
        std::size_t k = s;
        if (k + 3 < end && in_list(tokens[k].text, {"i", "we"})) {
            ++k;
            const bool most = in_list(tokens[k].text, {"mostly", "mainly", "especially", "primarily", "chiefly"});
            if (most) ++k;
            if (most && in_list(tokens[k].text, {"need", "want"}) && in_list(tokens[k + 1].text, {"the", "its"}))
                return std::make_pair(k + 2, end);
        }
    }
    if (tokens[end - 1].text == "first") {
        std::size_t from = end - 1;
        while (from > 0 && !is_clause_end_symbol(tokens[from - 1])) --from;
        return std::make_pair(from, end - 1);
    }
    std::size_t f = end - 1;
    while (f > 0 && tokens[f].text != "first" && tokens[f].raw != "," && !is_clause_end_symbol(tokens[f])) --f;
    if (f == 0 || tokens[f].text != "first" ||
        !(tokens[f - 1].raw == "," || is_clause_end_symbol(tokens[f - 1]) || in_list(tokens[f - 1].text, {"but", "then"})))
        return std::nullopt;
    return std::make_pair(f + 1, end);
}

}  // namespace

bool ends_with_an_order_first(const std::vector<Token>& tokens) { return ordered_first(tokens).has_value(); }

// Principle: an order told in a clause of its own, "I want the ratio first.", "Var(y) first.", "…,
// but first give the Birge ratio", asks for the whole answer with the result it names first.
std::optional<std::string> result_asked_first(PlacementState& state) {
    const auto& tokens = state.tokens;
    const auto span = ordered_first(tokens);
    if (!span) return std::nullopt;
    const auto [from, end] = *span;
    // Only a sentence that says no more than the order: no number, no question of its own.
    std::size_t k = from;
    while (k < end && in_list(tokens[k].text, {"i", "we", "want", "need", "would", "like", "please", "give", "show",
                                               "tell", "report", "me", "us", "the", "it", "its"}))
        ++k;
    if (k >= end || from == 0 || end - k > 5) return std::nullopt;
    for (std::size_t j = k; j < end; ++j)
        if (tokens[j].kind == TokenKind::Number || tokens[j].kind == TokenKind::Group ||
            in_list(tokens[j].raw, {"and", "-", "\u2013", "\u2014", ","}))
            return std::nullopt;
    auto question = what_is(tokens, k, end);
    auto target = asked_output(state.capability, question);
    if (!target) return std::nullopt;
    state.purpose = std::move(question);
    state.whole_result = true;
    return target;
}

}  // namespace quorin
