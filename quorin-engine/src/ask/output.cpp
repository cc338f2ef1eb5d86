#include "ask/output.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "ask/ask.hpp"
#include "ask/index.hpp"
#include "ask/roles.hpp"
#include "core/engine.hpp"

namespace quorin {

std::string last_head_word(std::string_view text) {
    // Asked of the model's names over and over: kept per thread, dropped when it passes 8,192 texts.
    thread_local std::unordered_map<std::string, std::string> remembered;
    if (const auto it = remembered.find(std::string(text)); it != remembered.end()) return it->second;
    auto ts = tokenize_text(text);
    auto q = read_quantity_phrase(ts, 0, ts.size());
    std::string head = q.head.empty() ? std::string() : fold_word(q.head.back());
    if (remembered.size() >= 8192) remembered.clear();
    remembered.emplace(std::string(text), head);
    return head;
}

namespace {

template <class Decl>
std::vector<std::string_view> names_of(const Decl& d) {
    std::vector<std::string_view> names{d.meaning};
    names.insert(names.end(), d.other_names.begin(), d.other_names.end());
    return names;
}

template <class Decl>
std::vector<std::string> words_of(const Decl& d) {
    std::vector<std::string> words = text_words(d.meaning);
    for (const auto& name : d.other_names)
        for (auto& w : text_words(name)) words.push_back(std::move(w));
    return words;
}

template <class Decl>
bool names_contain(const Decl& d, std::string_view lower_text) {
    for (const auto name : names_of(d))
        if (to_lower(name).find(lower_text) != std::string::npos) return true;
    return false;
}

}  // namespace

std::vector<std::string_view> reading_names(const InputDecl& input) { return names_of(input); }
std::vector<std::string_view> reading_names(const OutputDecl& output) { return names_of(output); }
std::vector<std::string> reading_words(const InputDecl& input) { return words_of(input); }
std::vector<std::string> reading_words(const OutputDecl& output) { return words_of(output); }
bool reading_names_contain(const InputDecl& input, std::string_view lower_text) {
    return names_contain(input, lower_text);
}
bool reading_names_contain(const OutputDecl& output, std::string_view lower_text) {
    return names_contain(output, lower_text);
}

namespace {

struct OutputRecordWords {
    WordSet words;
    const std::string* symbol;
};

// An output's words with its whole symbol too ("bf10").
WordSet output_record_words(const Capability& c, const OutputDecl& out) {
    WordSet s = output_word_set(c, out);
    s.insert(fold_word(to_lower(out.symbol)));
    return s;
}

bool named_by(const OutputDecl& out, const std::string& word) {
    for (const auto name : reading_names(out))
        if (const auto head = last_head_word(name); !head.empty() && head == word) return true;
    const std::string low = to_lower(out.symbol);  // the pieces are views into it
    for (auto piece : split_on(low, '_'))
        if (fold_word(piece) == word) return true;
    return false;
}

OutputEvidence evidence(const OutputDecl& out, const WordSet& record, const WordSet& asked_set,
                        const std::vector<std::string>& asked) {
    WordSet other;
    for (auto& w : reading_words(out))
        if (!asked_set.contains(w) && !is_dataset_word(w)) other.insert(std::move(w));
    for (const auto name : reading_names(out))
        for (const auto& t : name_tokens(name)) {
            if (t.kind != TokenKind::Word) continue;
            auto cs = utf8_decode(t.raw);
            if (cs.size() == 1 && is_upper_letter(cs[0])) other.insert("label " + t.raw);
        }
    OutputEvidence e;
    e.other_words = other.size();
    if (!record.empty())
        for (const auto& w : asked)
            if (record.contains(w)) ++e.matched;
    e.symbol = out.symbol;
    return e;
}

std::optional<std::string> clause_rule(const Capability& c, const std::vector<Token>& tokens) {
    auto [v, e] = find_question_verb(tokens);
    WordSet clause;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        std::string f = fold_word(without_apostrophes(tokens[k].text));
        if (!is_stop_word(f) && !is_dataset_word(f)) clause.insert(std::move(f));
    }
    if (c.outputs.empty()) return std::nullopt;
    std::vector<std::pair<std::size_t, std::size_t>> scores;  // (score, output position)
    for (std::size_t k = 0; k < c.outputs.size(); ++k) {
        WordSet s = word_set_from_words(reading_words(c.outputs[k]));
        s.insert(fold_word(to_lower(c.outputs[k].symbol)));
        scores.emplace_back(shared_word_count(s, clause), k);
    }
    if (scores.size() == 1) {
        if (scores[0].first > 0) return c.outputs[0].symbol;
        return std::nullopt;
    }
    std::stable_sort(scores.begin(), scores.end(), [](auto& a, auto& b) { return a.first > b.first; });
    if (scores[0].first > 0 && scores[1].first < scores[0].first) return c.outputs[scores[0].second].symbol;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ordinal_input(std::string_view ordinal, std::string_view noun) {
    if (noun != "input" && noun != "variable" && noun != "factor") return std::nullopt;
    if (ordinal == "first") return "x1";
    if (ordinal == "second") return "x2";
    if (ordinal == "third") return "x3";
    return std::nullopt;
}

// The tokens of a declaration's name, kept per thread by the name's address: the reader tokenizes
// the same few hundred names again for every question. An entry whose text changed (an engine freed
// and another built in its place) is tokenized again; entries are never removed, so a reference
// stays valid while its name lives.
const std::vector<Token>& name_tokens(std::string_view name) {
    thread_local std::unordered_map<const char*, std::pair<std::string, std::vector<Token>>> kept;
    auto& [text, tokens] = kept[name.data()];
    if (text != name || (tokens.empty() && !name.empty())) {
        text = std::string(name);
        tokens = tokenize_text(name);
    }
    return tokens;
}

std::string asked_synonym(std::string folded) {
    if (folded == "likely" || folded == "probable" || folded == "chance") return "probability";
    // Principle: a degree of belief asked is a probability. "How sure can we be that they're
    // disease-free?", "how confident are we that the rate exceeds 10%?" ask the chance of what follows.
    if (folded == "sure" || folded == "confident" || folded == "certain") return "probability";
    if (folded == "updated" || folded == "update") return "posterior";  // "the updated beta parameter"
    if (folded == "peak") return "mode";  // "where does the posterior peak?"
    if (folded == "wide") return "width";  // "how wide is the interval"
    if (folded == "spread") return "deviation";  // "how spread out are the effects", "mode and spread"
    if (folded == "var") return "variance";  // "Var(y)"
    if (folded == "end" || folded == "endpoint") return "limit";  // "the upper end of the interval"
    // "How different are Beta(4, 4) and Beta(2, 6) in KL divergence?", "how many nats apart"
    if (folded == "different" || folded == "apart" || folded == "dissimilar") return "divergence";
    if (folded == "null") return "h0";       // "the Bayes factor in favour of the null"
    if (folded == "alternative") return "h1";
    // Principle: what a decision chooses among is its actions, whatever the story calls them: "the
    // expected payoff of each option", "the strategy with the highest expected value".
    if (folded == "option" || folded == "strategy") return "action";
    return folded;
}

// "Where is the approximating normal centred?": a participle asked for is the noun it makes, the
// centre; only as a head word, since a story's "a prior centred on 0" asks nothing.
std::string asked_head_word(std::string folded) {
    if (folded == "centred" || folded == "centered") return "centre";
    return asked_synonym(std::move(folded));
}

std::vector<std::string> asked_words(const std::vector<std::string>& head) {
    std::vector<std::string> out;
    auto keep = [&](std::string w) {
        w = asked_head_word(std::move(w));
        if (!is_stop_word(w) && !is_dataset_word(w)) out.push_back(std::move(w));
    };
    for (std::size_t k = 0; k < head.size(); ++k) {
        const std::string& w = head[k];
        // "the maximum a posteriori estimate" is the MAP estimate.
        if (w == "maximum" && k + 2 < head.size() && head[k + 1] == "a" && head[k + 2] == "posteriori") {
            keep("map");
            k += 2;
            continue;
        }
        // "the most probable (likely) value" of a parameter is its mode.
        if (w == "most" && k + 2 < head.size() && in_list(head[k + 1], {"probable", "likely"}) &&
            in_list(head[k + 2], {"value", "values"})) {
            keep("mode");
            k += 2;
            continue;
        }
        keep(fold_word(w));
        if (w.find('-') != std::string::npos)
            for (auto piece : split_on(w, '-'))
                if (!piece.empty()) keep(fold_word(piece));
    }
    return out;
}

std::vector<std::size_t> outputs_named_by(const Capability& capability, const std::string& word) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < capability.outputs.size(); ++k)
        if (named_by(capability.outputs[k], word)) out.push_back(k);
    return out;
}

namespace {

// The one output among these whose meaning says the folded word in another form ("intervals" for
// "interval"), or none.
const OutputDecl* only_plural_output(const std::vector<const OutputDecl*>& outputs, const std::string& folded) {
    const OutputDecl* found = nullptr;
    for (const OutputDecl* o : outputs) {
        bool says = false;
        for (const auto name : reading_names(*o))
            for (const auto& t : name_tokens(name))
                says = says || (t.kind == TokenKind::Word && t.text != folded && fold_word(t.text) == folded);
        if (!says) continue;
        if (found) return nullptr;
        found = o;
    }
    return found;
}

// Principle: a relative clause says whom the chance is of, so it is the condition: "the chance
// someone who tests positive has the disease" is the chance of the disease given a positive test,
// not the chance of a positive test. The one result among these whose name says what it is "given"
// in words of the clause after "who"; so does a clause that says "given", "with", "after" or
// "despite" itself ("the chance of disease given a positive result"), or an "if" or "when" that
// opens the sentence ("If a child's test is negative, what's the chance ..."). Two results given the same thing are told apart by what the
// clause says of the rest ("has the disease", "has it", "is healthy"); a word a name negates ("no
// condition") is not one it says.
template <class Evidence>
std::optional<std::string> given_by_relative_clause(const Capability& c, const std::vector<Token>& tokens,
                                                    std::size_t v, std::size_t e, const std::vector<Evidence>& ev) {
    std::size_t who = e;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k)
        if (in_list(tokens[k].text, {"who", "given", "with", "after", "despite"})) who = k;
    // "If a child's test is negative, what's the chance ...": a condition that opens the sentence.
    std::size_t from = who + 1, to = e;
    // "someone who tests positive | has the disease": the relative clause ends where the main
    // predicate's verb begins.
    if (who < e && tokens[who].text == "who") {
        std::size_t k = who + 1;
        while (k < e && (is_negation_word(without_apostrophes(tokens[k].text)) ||
                         in_list(tokens[k].text, {"really", "actually", "truly", "do", "does", "did"})))
            ++k;
        for (++k; k < e && k < tokens.size(); ++k)
            if (in_list(tokens[k].text, {"has", "have", "is", "are", "was", "were", "gets", "get", "tests", "test",
                                         "receives", "will", "would", "does"})) {
                to = k;
                break;
            }
    }
    if (who >= e) {
        std::size_t s = std::min(v, tokens.size());
        while (s > 0 && !in_list(tokens[s - 1].raw, {".", "?", "!", ";", ":"})) --s;
        if (s >= v || !in_list(tokens[s].text, {"if", "when", "once", "after"})) return std::nullopt;
        from = s + 1;
        to = v;
    }
    WordSet relative, clause;
    for (std::size_t k = from; k < to && k < tokens.size(); ++k)
        if (tokens[k].kind == TokenKind::Word && !is_stop_word(tokens[k].text)) relative.insert(fold_word(tokens[k].text));
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (k == who || tokens[k].kind != TokenKind::Word) continue;
        // "someone who tests positive has it": to have, unnegated, is to have the condition.
        if (in_list(tokens[k].text, {"has", "have", "having"}) &&
            !(k > 0 && is_negation_word(without_apostrophes(tokens[k - 1].text))))
            clause.insert("condition");
        if (!is_stop_word(tokens[k].text)) clause.insert(asked_synonym(fold_word(without_apostrophes(tokens[k].text))));
    }
    std::vector<std::pair<std::string, std::size_t>> found;  // (symbol, words of the rest said)
    for (const auto& candidate : ev)
        for (const auto& o : c.outputs) {
            if (o.symbol != candidate.symbol) continue;
            bool given = false;
            std::size_t said = 0;
            for (const auto name : reading_names(o)) {
                const auto& ts = name_tokens(name);
                for (std::size_t k = 0; k < ts.size(); ++k) {
                    if (ts[k].text != "given") continue;
                    bool this_given = false;
                    for (std::size_t j = k + 1; j < ts.size(); ++j)
                        this_given = this_given || (ts[j].kind == TokenKind::Word && !is_stop_word(ts[j].text) &&
                                                    relative.contains(fold_word(ts[j].text)));
                    if (!this_given) continue;
                    given = true;
                    WordSet rest;
                    for (std::size_t j = 0; j < k; ++j)
                        if (ts[j].kind == TokenKind::Word && !is_stop_word(ts[j].text) &&
                            !(j > 0 && is_negation_word(ts[j - 1].text)))
                            rest.insert(asked_synonym(fold_word(ts[j].text)));
                    said = std::max(said, shared_word_count(rest, clause));
                }
            }
            if (given) found.emplace_back(o.symbol, said);
        }
    if (found.empty()) return std::nullopt;
    std::size_t most = 0, ties = 0;
    const std::string* best = nullptr;
    for (const auto& [symbol, said] : found) {
        if (said > most || !best) {
            most = said;
            best = &symbol;
            ties = 1;
        } else if (said == most) {
            ++ties;
        }
    }
    if (ties != 1) return std::nullopt;
    return *best;
}

}  // namespace

namespace {
std::optional<std::string> asked_output_by_words(const Capability& c, const std::vector<Token>& tokens);
// "The Bayes factor for a point null": after "for", the null named with its kind names the test,
// not the side a result favours ("in favour of the point null").
bool names_the_test(const std::vector<Token>& ts, std::size_t k) {
    std::size_t p = k;
    if (ts[k].text == "null" && p > 0 && ts[p - 1].text == "point") --p;
    else if (ts[k].text != "point-null") return false;
    if (p > 0 && in_list(ts[p - 1].text, {"a", "the"})) --p;
    return p > 0 && ts[p - 1].text == "for";
}

}  // namespace

std::optional<std::string> which_one_asked(const Capability& c, const std::vector<Token>& tokens) {
    const auto [v, e] = find_question_verb(tokens);
    if (!(v + 2 < e && e <= tokens.size() && tokens[v].text == "which" &&
          in_list(tokens[v + 1].text, {"has", "is", "gets", "had", "was", "ends", "comes", "scores", "wins"}) &&
          std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(v + 2), tokens.begin() + static_cast<std::ptrdiff_t>(e),
                      [](const Token& t) { return is_size_comparative(t.text) || in_list(t.text, {"most", "best", "least"}); })))
        return std::nullopt;
    const OutputDecl* one = nullptr;
    std::size_t count = 0;
    for (const auto& o : c.outputs)
        if (o.meaning.starts_with("number of the") || o.meaning.starts_with("index of the")) {
            one = &o;
            ++count;
        }
    return count == 1 ? std::optional<std::string>(one->symbol) : std::nullopt;
}

std::optional<std::string> asked_family(const std::vector<Token>& tokens) {
    // Most questions name no family: only those that do read their asked phrase.
    if (std::none_of(tokens.begin(), tokens.end(), [](const Token& t) {
            return t.kind == TokenKind::Word && in_list(fold_word(t.text), {"beta", "gamma", "dirichlet"});
        }))
        return std::nullopt;
    const auto [v, e] = find_question_verb(tokens);
    const auto head = asked_phrase(tokens);
    const bool capital = family_capitalised(tokens, v, e);
    for (std::size_t k = 0; k < head.size(); ++k)
        if (names_family(k > 0 ? head[k - 1] : "", head[k], k + 1 < head.size() ? head[k + 1] : "", capital))
            return fold_word(head[k]);
    return std::nullopt;
}

bool gives_family(const Capability& c, std::string_view family) {
    const auto names = [&](std::string_view text) {
        for (const auto& w : text_words(text))
            if (w == family) return true;
        return false;
    };
    // In a meaning only the capitalised family counts: "beta" alone is the parameter of a formula.
    const auto names_capitalised = [&](std::string_view text) {
        for (const auto& t : tokenize_text(text))
            if (t.kind == TokenKind::Word && t.text == family && t.raw != t.text) return true;
        return false;
    };
    const bool named = names(c.name);
    return std::any_of(c.outputs.begin(), c.outputs.end(), [&](const OutputDecl& o) {
        return (named && o.role == role::kUpdatedParameter) || names_capitalised(o.meaning);
    });
}

std::optional<std::string> asked_output(const Capability& c, const std::vector<Token>& tokens) {
    if (auto named = asked_output_by_words(c, tokens)) return named;
    // "Using the control variate, estimate the mean of y": what is ordered estimated is the
    // capability's estimate, when the words name no one result.
    const auto [v, e] = find_question_verb(tokens);
    const auto head = asked_phrase(tokens);
    // Not "... without the control", which another estimate answers.
    const bool other_way = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return in_list(t.text, {"without", "plain", "naive", "crude", "simple", "ordinary", "standard"});
    });
    if (v < tokens.size() && tokens[v].text == "estimate" && head.size() == 1 && !other_way &&
        in_list(head[0], {"mean", "expectation", "average", "value"}))
        if (const OutputDecl* estimate = output_with_role(c, role::kEstimate)) return estimate->symbol;
    return std::nullopt;
}

namespace {

std::optional<std::string> asked_output_by_words(const Capability& c, const std::vector<Token>& tokens) {
    if (auto starred = starred_output(c, tokens)) return starred;
    if (auto signed_name = signed_output(c, tokens)) return signed_name;
    if (auto written = expression_output(c, tokens)) return written;
    const auto [v, e] = find_question_verb(tokens);
    if (auto one = which_one_asked(c, tokens)) return one;
    const auto head = asked_phrase(tokens);
    // "How much of the variance is due to the interaction?" asks a share of the variance, which is
    // none of the outputs the words name.
    if (!head.empty() && head.front() == "of") return std::nullopt;
    // A family named with its prior, posterior, distribution or parameters is the distribution:
    // asked so and nothing more (its parameters aside), the capability's primary result.
    const bool capital = family_capitalised(tokens, v, e);
    const auto family = [capital](std::string_view prev, std::string_view w, std::string_view next) {
        return names_family(prev, w, next, capital);
    };
    std::vector<std::string> words;
    bool family_named = false;
    for (std::size_t k = 0; k < head.size(); ++k) {
        if (family(k > 0 ? head[k - 1] : "", head[k], k + 1 < head.size() ? head[k + 1] : "")) {
            family_named = true;
            continue;
        }
        words.push_back(head[k]);
    }
    if (family_named && std::all_of(words.begin(), words.end(), [](const std::string& w) {
            return in_list(fold_word(w), {"prior", "posterior", "distribution", "density", "updated"});
        }))
        return c.primary.empty() ? std::nullopt : std::optional<std::string>(c.primary);
    // The asked clause's words, as results are named; read only on the paths that need them.
    std::optional<WordSet> said_here;
    const std::size_t clause_from = v, clause_to = e;  // clang 14 captures no structured binding
    const auto clause_said = [&]() -> const WordSet& {
        if (!said_here) {
            said_here = said_words(tokens, clause_from, clause_to);
            for (std::size_t k = clause_from; k < clause_to && k < tokens.size(); ++k)
                if (family(k > clause_from ? tokens[k - 1].text : "", tokens[k].text,
                           k + 1 < clause_to && k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Word
                               ? tokens[k + 1].text
                               : ""))
                    said_here->erase(fold_word(tokens[k].text));
        }
        return *said_here;
    };
    auto asked = asked_words(words);
    // "How many successes do we expect?" asks for a number of them, the expected one.
    if (!asked.empty() && v + 1 < tokens.size() && tokens[v].text == "how" && tokens[v + 1].text == "many") {
        asked.insert(asked.begin(), "number");
        for (std::size_t k = v + 2; k < e && k < tokens.size(); ++k)
            if (in_list(tokens[k].text, {"expect", "expected", "anticipate"})) {
                asked.insert(asked.begin(), "expected");
                break;
            }
    }
    WordSet asked_set(asked.begin(), asked.end());
    const bool verb = asks_as_verb(tokens, v);
    const auto of_words = read_quantity_phrase(tokens, verb ? asked_phrase_start(tokens, v, e) : v, e).of_words;
    // What the asked quantity is "of" is asked too: "the posterior probability of each model" says
    // nothing that "posterior model probabilities" leaves out, all that "the most probable model's"
    // would add.
    if (!asked.empty())
        for (const auto& o : of_words)
            for (auto& w : asked_words({o})) asked_set.insert(std::move(w));
    // "the first input", "the third variable": the inputs' own names, x1 .. x3.
    {
        std::vector<std::string> words = head;
        words.insert(words.end(), of_words.begin(), of_words.end());
        for (std::size_t k = 0; k + 1 < words.size(); ++k)
            if (const auto x = ordinal_input(words[k], words[k + 1])) asked_set.insert(*x);
    }

    std::optional<std::string> selected;
    if (asked.size() == 1) {
        selected = asked[0];
    } else {
        for (auto it = asked.rbegin(); it != asked.rend(); ++it)
            if (utf8_char_count(*it) >= 2) {
                selected = *it;
                break;
            }
    }
    // "The posterior as odds": what follows "as" is the form the asked quantity is given in, and a
    // result named by that form is the one asked.
    if (selected && !head.empty())
        for (std::size_t k = v + 1; k + 1 < e && k + 1 < tokens.size(); ++k) {
            if (tokens[k].text != "as" || fold_word(without_apostrophes(tokens[k - 1].text)) != fold_word(head.back()))
                continue;
            std::size_t j = k + 1;
            if (j + 1 < e && in_list(tokens[j].text, {"a", "an"})) ++j;
            if (tokens[j].kind != TokenKind::Word) break;
            std::string form = asked_head_word(fold_word(tokens[j].text));
            if (form != *selected && !outputs_named_by(c, form).empty()) {
                asked.push_back(form);
                asked_set.insert(form);
                selected = std::move(form);
            }
            break;
        }
    // "Best score?": a head that says one result's name word for word, and no other's, asks for it,
    // though its last word is too common to weigh elsewhere.
    if (head.size() >= 2) {
        const auto folded = [](std::string_view w) { return asked_head_word(fold_word(without_apostrophes(w))); };
        const OutputDecl* said = nullptr;
        std::size_t count = 0;
        for (const auto& o : c.outputs)
            for (const auto name : reading_names(o)) {
                const auto& ts = name_tokens(name);
                if (ts.size() != head.size() || !std::equal(ts.begin(), ts.end(), head.begin(), [&](const Token& t, const std::string& h) {
                        return t.kind == TokenKind::Word && folded(t.text) == folded(h);
                    }))
                    continue;
                if (said != &o) ++count;
                said = &o;
            }
        if (count == 1) return said->symbol;
    }
    // "the point with index 5 of the Halton sequence": a word too common to weigh is still the
    // name of the one output so called; so is such a word asked alone, "value and uncertainty".
    std::optional<std::string> alone;
    if (head.empty()) {
        std::size_t k = v < tokens.size() && is_question_verb(tokens[v].text) ? asked_phrase_start(tokens, v, e) : v;
        while (k < e && k < tokens.size() && in_list(tokens[k].text, {"is", "are", "the", "its", "their"})) ++k;
        if (k + 1 == e && k < tokens.size() && tokens[k].kind == TokenKind::Word) alone = tokens[k].text;
    }
    if (!selected && (!head.empty() || alone)) {
        const std::string last = fold_word(without_apostrophes(alone ? *alone : head.back()));
        const OutputDecl* named = nullptr;
        std::size_t count = 0;
        for (const auto& out : c.outputs)
            if (fold_word(to_lower(out.symbol)) == last) {
                named = &out;
                ++count;
            }
        if (count == 1 && is_dataset_word(last)) return named->symbol;
    }
    // "What's the total?", "Total mass?": a word the phrase passes over as a qualifier ("the total
    // expected loss") is, asked of nothing a result is named by (the story's own mass), the name of
    // the one result so named whole.
    const auto names_none = [&](const std::string& w) {
        return std::none_of(c.outputs.begin(), c.outputs.end(),
                            [&](const OutputDecl& o) { return output_record_words(c, o).contains(w); });
    };
    if (!selected || names_none(*selected)) {
        const OutputDecl* whole = nullptr;
        std::size_t count = 0;
        for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
            if (tokens[k].kind != TokenKind::Word || !is_phrase_filler_word(tokens[k].text)) continue;
            for (const auto& o : c.outputs)
                for (const auto name : reading_names(o))
                    if (name == tokens[k].text && whole != &o) {
                        whole = &o;
                        ++count;
                    }
        }
        if (count == 1) return whole->symbol;
    }
    if (!selected) return clause_rule(c, tokens);
    // The asked phrase is an output's own symbol ("BF10", "S12"): that output, though other
    // meanings mention it ("1/BF10").
    if (asked.size() == 1) {
        const OutputDecl* by_symbol = nullptr;
        std::size_t count = 0;
        for (const auto& out : c.outputs)
            if (fold_word(to_lower(out.symbol)) == *selected) {
                by_symbol = &out;
                ++count;
            }
        // Unless the asked clause sets a bound that another output says: "the probability of at most
        // 3 successes", "the probability that she makes more than 3".
        std::string bound;
        for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
            const std::string& w = tokens[k].text;
            if ((w == "most" || w == "least") && k > 0 && tokens[k - 1].text == "at") bound = w;
            if ((w == "more" || w == "fewer" || w == "less") && k + 1 < tokens.size() && tokens[k + 1].text == "than")
                bound = k > 0 && in_list(tokens[k - 1].text, {"no", "not"}) ? (w == "more" ? "most" : "least") : w;
            if (w == "exactly") bound = w;
        }
        bool other = false;
        if (count == 1 && !bound.empty()) {
            const WordSet own = output_record_words(c, *by_symbol);
            for (const auto& out : c.outputs)
                other =
                    other || (&out != by_symbol && output_record_words(c, out).contains(bound) && !own.contains(bound));
        }
        // Nor when a longer name of another result, with the asked word in it, is said whole: "the
        // probability of the complement" is not the probability, while "the divisor for the
        // standard uncertainty" is the divisor.
        std::size_t said = 0;
        const OutputDecl* longer = count == 1 ? named_most_fully(c, clause_said(), nullptr, &said)
                                              : nullptr;
        // Said by a name in words, not by a formula ("a / divisor").
        const auto name_says = [&](const OutputDecl& o) {
            for (const auto name : reading_names(o)) {
                const auto& ts = name_tokens(name);
                if (std::any_of(ts.begin(), ts.end(), [](const Token& t) { return t.kind != TokenKind::Word; })) continue;
                for (const auto& t : ts)
                    if (asked_synonym(fold_word(t.text)) == *selected) return true;
            }
            return false;
        };
        if (longer && longer != by_symbol && said > 1 && name_says(*longer)) return longer->symbol;
        if (count == 1 && !other) return by_symbol->symbol;
    }

    // "What posterior probability does each model get?": one for each item asks for the output that
    // lists them, the one whose meaning says the asked word in the plural.
    if (std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(v), tokens.begin() + static_cast<std::ptrdiff_t>(e),
                    [](const Token& t) { return t.text == "each" || t.text == "every"; })) {
        std::vector<const OutputDecl*> all;
        for (const auto& o : c.outputs) all.push_back(&o);
        if (const OutputDecl* plural = only_plural_output(all, *selected)) return plural->symbol;
    }

    std::vector<WordSet> records;
    records.reserve(c.outputs.size());
    for (const auto& out : c.outputs) records.push_back(output_record_words(c, out));

    // A share is named by what its members are: "what share of the positive results are false
    // positives" says the whole "fraction of positive results that are false positives", more than
    // "share of all results that are positive".
    if (in_list(*selected, {"fraction", "share", "proportion", "percentage"})) {
        std::size_t said = 0;
        if (const OutputDecl* full = named_most_fully(c, clause_said(), nullptr, &said); full && said >= 3)
            return full->symbol;
    }
    auto positions = outputs_named_by(c, *selected);
    if (positions.empty())
        for (std::size_t k = 0; k < c.outputs.size(); ++k) positions.push_back(k);

    std::vector<OutputEvidence> ev;
    for (auto d : positions) {
        if (records[d].empty() || !records[d].contains(*selected)) continue;
        ev.push_back(evidence(c.outputs[d], records[d], asked_set, asked));
    }
    if (!ev.empty()) {
        // A result whose name the asked clause says word for word is the one asked, though another
        // shares more words with the question: "the Sobol index of the x1·x2 interaction" says all
        // of "interaction index" and not the "first-order" of "first-order index of x1".
        if (ev.size() > 1)
            if (const auto given = given_by_relative_clause(c, tokens, v, e, ev)) return given;
        // A name several results share ("total-effect index") names none of them alone.
        if (ev.size() > 1) {
            const auto among = [&](const OutputDecl& o) {
                return std::any_of(ev.begin(), ev.end(), [&](const OutputEvidence& x) { return x.symbol == o.symbol; });
            };
            if (const OutputDecl* full = named_most_fully(c, clause_said(), among)) return full->symbol;
        }
        std::size_t m = 0;
        for (const auto& e : ev) m = std::max(m, e.matched);
        std::vector<const OutputEvidence*> best, zero;
        for (const auto& e : ev)
            if (e.matched == m) best.push_back(&e);
        if (best.size() == 1) return best[0]->symbol;
        for (auto* e : best)
            if (e->other_words == 0) zero.push_back(e);
        if (zero.size() == 1) return zero[0]->symbol;
        // "the posterior probabilities": a plural asks for the output whose meaning says it so.
        if (!head.empty() && head.back() != *selected && fold_word(head.back()) == *selected) {
            std::vector<const OutputDecl*> tied;
            for (auto* b : best)
                for (const auto& o : c.outputs)
                    if (o.symbol == b->symbol) tied.push_back(&o);
            if (const OutputDecl* plural = only_plural_output(tied, *selected)) return plural->symbol;
        }
        // The rest of the asked clause may tell them apart: "the probability they have the disease".
        // Whole words on both sides, so that "disease-free" is not "disease".
        const auto whole_words = [&](const std::vector<Token>& ts, std::size_t from, std::size_t to) {
            WordSet w;
            for (std::size_t k = from; k < to && k < ts.size(); ++k)
                if (ts[k].kind == TokenKind::Word && !names_the_test(ts, k) &&
                    !family(k > from ? ts[k - 1].text : "", ts[k].text,
                            k + 1 < to && k + 1 < ts.size() && ts[k + 1].kind == TokenKind::Word ? ts[k + 1].text : "")) {
                    std::string f = asked_synonym(fold_word(without_apostrophes(ts[k].text)));
                    if (!is_stop_word(f)) w.insert(std::move(f));
                }
            return w;
        };
        const WordSet clause = whole_words(tokens, v, e);
        // "If the test says negative, how likely is that to be correct?": the pronoun stands for what
        // the opening condition tells, whose words say which result is meant, after the asked words.
        WordSet condition;
        if (std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(v), tokens.begin() + static_cast<std::ptrdiff_t>(e),
                        [](const Token& t) { return in_list(t.text, {"that", "it", "this"}); })) {
            std::size_t s = std::min(v, tokens.size());
            while (s > 0 && !is_clause_end_symbol(tokens[s - 1])) --s;
            if (s < v && in_list(tokens[s].text, {"if", "when", "once"}))
                for (auto& w : whole_words(tokens, s + 1, v))
                    if (!clause.contains(w)) condition.insert(std::move(w));
        }
        const OutputEvidence* told = nullptr;
        std::size_t most = 0, ties = 0, told_words = 0;
        for (auto* b : best) {
            const OutputDecl* out = nullptr;
            for (const auto& o : c.outputs)
                if (o.symbol == b->symbol) out = &o;
            WordSet said;
            if (out)
                for (const auto name : reading_names(*out)) {
                    const auto& ts = name_tokens(name);
                    for (auto& w : whole_words(ts, 0, ts.size())) said.insert(w);
                }
            const std::size_t asked = shared_word_count(said, clause), told_before = shared_word_count(said, condition);
            const std::size_t n = 2 * asked + told_before;
            if (n > most) {
                most = n;
                told = b;
                told_words = asked + told_before;
                ties = 1;
            } else if (n == most) {
                ++ties;
            }
        }
        if (told && ties == 1 && told_words > m) return told->symbol;
        // "How probable is it now?": "it" is what the question is about, the capability's primary
        // result, when that is among the tied.
        // Not "how likely is it that ...", where "it" stands for what follows.
        bool about_it = false;
        for (std::size_t k = v; k < e && k < tokens.size(); ++k)
            if (tokens[k].text == "it" && (k + 1 == e || (k + 2 == e && tokens[k + 1].text == "now"))) about_it = true;
        if (about_it && head.size() == 1 && (head[0] == "probable" || head[0] == "likely"))
            for (auto* b : best)
                if (b->symbol == c.primary) return c.primary;
        return std::nullopt;
    }
    // The name rule: the question asks for what the capability's name says it computes.
    if (last_head_word(c.name) == *selected && !c.outputs.empty()) {
        for (const auto& out : c.outputs)
            if (out.symbol == c.primary) return c.primary;
        if (c.outputs.size() == 1) return c.outputs[0].symbol;
    }
    return std::nullopt;
}

}  // namespace

// Of the results whose names the clause says whole, the one whose name says the most: "the
// posterior probability of the most probable hypothesis" says all of "posterior probabilities" and
// more. A name two results share names neither, unless nothing else is said whole.
const OutputDecl* named_most_fully(const Capability& c, const WordSet& clause,
                                   const std::function<bool(const OutputDecl&)>& among, std::size_t* words) {
    for (const Capability* own : {static_cast<const Capability*>(nullptr), &c}) {
        const OutputDecl* full = nullptr;
        std::size_t fully_named = 0, longest = 0, as_long = 0;
        for (const auto& o : c.outputs) {
            std::size_t said = 0;
            if ((among && !among(o)) || !named_in_words(o, clause, clause, false, own, &said)) continue;
            ++fully_named;
            if (said > longest) {
                full = &o;
                longest = said;
                as_long = 1;
            } else if (said == longest) {
                ++as_long;
            }
        }
        if (fully_named >= 1 && as_long == 1) {
            if (words) *words = longest;
            return full;
        }
        if (fully_named == 0) break;
    }
    return nullptr;
}

std::optional<std::string> signed_output(const Capability& capability, const std::vector<Token>& tokens) {
    // "the LR-", "LR+": a name with its sign, as an output's meaning writes it.
    const auto [v, e] = find_question_verb(tokens);
    for (std::size_t i = v; i + 1 < e && i + 1 < tokens.size(); ++i) {
        const Token& sign = tokens[i + 1];
        const std::string& raw = tokens[i].raw;
        const bool acronym = tokens[i].kind == TokenKind::Word && raw.size() >= 2 &&
                             std::all_of(raw.begin(), raw.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
        if (!acronym || sign.spaced || (sign.raw != "+" && sign.raw != "-")) continue;
        if (i + 2 < tokens.size() && tokens[i + 2].kind == TokenKind::Number) continue;  // "x-1"
        // Named so ("LR-" itself, or "negative likelihood ratio (LR-)"), not merely mentioned
        // ("LR+ / LR-").
        const std::string name = tokens[i].raw + sign.raw;
        const std::string bracketed = "(" + name + ")";
        const OutputDecl* found = nullptr;
        for (const auto& out : capability.outputs) {
            bool named = false;
            for (const auto n : reading_names(out))
                named = named || n == name || n.find(bracketed) != std::string_view::npos;
            if (!named) continue;
            if (found) return std::nullopt;
            found = &out;
        }
        if (found) return found->symbol;
    }
    return std::nullopt;
}

std::optional<std::string> starred_output(const Capability& capability, const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || tokens[i + 1].raw != "*" || tokens[i + 1].spaced) continue;
        const std::string symbol = fold_word(to_lower(tokens[i].text)) + "_star";  // "μ*" is mu*
        for (const auto& out : capability.outputs)
            if (to_lower(out.symbol) == symbol) return out.symbol;
    }
    return std::nullopt;
}

std::optional<std::string> operation_at(const std::vector<Token>& tokens, std::size_t i) {
    if (i == 0 || i + 1 >= tokens.size() || tokens[i - 1].kind != TokenKind::Word || tokens[i + 1].kind != TokenKind::Word)
        return std::nullopt;
    // "α + β" is written "alpha + beta".
    return fold_word(tokens[i - 1].text) + tokens[i].raw + fold_word(tokens[i + 1].text);
}

bool meaning_writes(const OutputDecl& output, std::string_view expression) {
    for (const auto name : reading_names(output)) {
        std::string text = to_lower(name);
        std::erase(text, ' ');  // "a / b" is "a/b"
        if (text.find(expression) != std::string::npos) return true;
    }
    return false;
}

std::optional<std::string> expression_output(const Capability& capability, const std::vector<Token>& tokens) {
    // "the uncertainty of a/b": an operation on two names, in the asked clause, that exactly one
    // output's meaning writes.
    // Of several that write it ("quotient a/b", "uncertainty of the quotient, u(a/b)"), the one
    // the asked word names.
    const auto [v, e] = find_question_verb(tokens);
    std::vector<const OutputDecl*> writing;
    for (std::size_t i = v + 1; i + 1 < e && i + 1 < tokens.size(); ++i) {
        const std::string& op = tokens[i].raw;
        if (op != "/" && op != "*" && op != "+") continue;
        const auto expression = operation_at(tokens, i);
        if (!expression) continue;
        for (const auto& out : capability.outputs)
            if (meaning_writes(out, *expression) && std::find(writing.begin(), writing.end(), &out) == writing.end())
                writing.push_back(&out);
    }
    if (writing.size() > 1) {
        const auto asked = asked_words(asked_phrase(tokens));
        if (asked.empty()) return std::nullopt;
        std::erase_if(writing,
                      [&](const OutputDecl* o) { return !output_word_set(capability, *o).contains(asked.front()); });
    }
    if (writing.size() != 1) return std::nullopt;
    return writing.front()->symbol;
}

bool asked_by_symbol(const std::vector<Token>& tokens, std::string_view symbol) {
    const auto asked = asked_words(asked_phrase(tokens));
    return asked.size() == 1 && asked[0] == fold_word(to_lower(symbol));
}

namespace {

const InputDecl* next_of(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled,
                         std::initializer_list<std::string_view> types) {
    while (pos < inputs.size()) {
        const InputDecl& in = inputs[pos++];
        bool ok = false;
        for (auto t : types) ok = ok || in.type == t;
        if (ok && !filled.contains(in.symbol)) return &in;
    }
    return nullptr;
}

}  // namespace

const InputDecl* next_scalar_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled) {
    return next_of(inputs, pos, filled, {"number", "integer", ""});
}

const InputDecl* next_list_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled) {
    return next_of(inputs, pos, filled, {"vector", "matrix", "edges"});
}

const InputDecl* next_choice_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled) {
    return next_of(inputs, pos, filled, {"choice"});
}

namespace {

// A declaration's words and the pieces of its symbol. A word of its names that spells a sibling's
// symbol names that sibling, not it: "Beta" of "prior Beta alpha" is the input beta's, "positive" of
// "sensitivity P(positive | condition)" the count of positive results', "rate 1" of "posterior shape
// of rate 1" the input rate1's. Only what a name is named for stays its own: the "probability" of
// "probability of at most j successes" beside an output called probability.
template <class Decl>
WordSet names_and_symbol_words(const Decl& d, const std::vector<std::string>& siblings) {
    WordSet s;
    for (const auto name : reading_names(d))
        for (auto& w : text_words_except_symbols(name, siblings, last_head_word(name))) s.insert(std::move(w));
    const std::string low = to_lower(d.symbol);  // the pieces are views into it
    for (auto piece : split_on(low, '_'))
        if (!piece.empty()) s.insert(fold_word(piece));
    return s;
}

// The word sets of the declarations last asked for, kept per thread: a question's readings ask
// for the same few dozen again and again. A hit must still have the same names, symbol and
// siblings, so a declaration that reuses a freed address is never given another's words.
template <class Decl>
const WordSet& remembered_words(const std::vector<Decl>& all, const Decl& d) {
    struct Remembered {
        std::string meaning, symbol;
        std::vector<std::string> other_names, siblings;  // the siblings' symbols as declared
        WordSet words;
    };
    thread_local std::unordered_map<const void*, Remembered> remembered;
    const auto same_siblings = [&](const std::vector<std::string>& kept) {
        std::size_t k = 0;
        for (const auto& other : all) {
            if (&other == &d) continue;
            if (k == kept.size() || kept[k] != other.symbol) return false;
            ++k;
        }
        return k == kept.size();
    };
    auto [it, fresh] = remembered.try_emplace(&d);
    if (fresh || it->second.meaning != d.meaning || it->second.symbol != d.symbol ||
        it->second.other_names != d.other_names || !same_siblings(it->second.siblings)) {
        if (remembered.size() > 4096) {  // a bound for a process that builds many engines
            remembered.clear();
            it = remembered.try_emplace(&d).first;
        }
        std::vector<std::string> siblings, folded;
        for (const auto& other : all)
            if (&other != &d) {
                siblings.push_back(other.symbol);
                folded.push_back(fold_word(to_lower(other.symbol)));
            }
        WordSet words = names_and_symbol_words(d, folded);
        it->second = {d.meaning, d.symbol, d.other_names, std::move(siblings), std::move(words)};
    }
    return it->second.words;
}

}  // namespace

WordSet own_name_words(const Capability& capability) {
    WordSet own = word_set_from_words(text_words(capability.name));
    for (const auto& k : capability.keywords)
        for (auto& w : text_words(k)) own.insert(std::move(w));
    return own;
}

WordSet input_word_set(const Capability& capability, const InputDecl& input) {
    return remembered_words(capability.inputs, input);
}

WordSet output_word_set(const Capability& capability, const OutputDecl& output) {
    return remembered_words(capability.outputs, output);
}

bool any_word_set_contains(const std::vector<IndexEntry>& entries, std::size_t position, std::string_view word) {
    for (const auto& g : entries[position].groups)
        if (g.words.contains(word)) return true;
    return false;
}

}  // namespace quorin
