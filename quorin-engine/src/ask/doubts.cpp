#include "ask/doubts.hpp"

#include <algorithm>
#include <string_view>

#include "ask/ask.hpp"
#include "ask/index.hpp"
#include "ask/input_words.hpp"
#include "ask/output.hpp"
#include "ask/shape.hpp"
#include "base/utf8.hpp"
#include "core/engine.hpp"
#include "core/units.hpp"

namespace quorin {

namespace {

template <class T, class V>
bool holds(const std::vector<T>& list, const V& w) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

bool is_article(std::string_view w) { return is(Lex::Article, w); }

// The words of a text in order, lowered or as written.
std::vector<std::string> words_of(const std::vector<Token>& tokens, bool as_written = false) {
    std::vector<std::string> out;
    for (const auto& t : tokens)
        if (t.kind == TokenKind::Word) out.push_back(as_written ? t.raw : t.text);
    return out;
}

// A result named by its meaning ("the probability that the next trial succeeds"), past its asides
// ("post-test (posterior) probability"); when the meaning opens with a formula, by the words after
// it ("P(p > c), posterior probability above the threshold") or else by the formula ("P(J <= j)").
std::string result_named(const OutputDecl& out) {
    const auto tokens = tokenize_text(out.meaning);
    std::vector<std::string> words;
    std::size_t k = 0, comma = 0;
    while (comma < tokens.size() && tokens[comma].raw != ",") ++comma;
    bool cut = false;  // at a formula
    for (bool after = false; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.raw == "(" && !words.empty()) {  // an aside
            while (k + 1 < tokens.size() && tokens[k + 1].raw != ")") ++k;
            ++k;
            continue;
        }
        // "exp(", "sigma^2", "alpha' =": a formula from here on.
        const bool formula = k + 1 < tokens.size() && !tokens[k + 1].spaced &&
                             (tokens[k + 1].raw == "(" || tokens[k + 1].raw == "^" || tokens[k + 1].raw == "'");
        const bool symbol = utf8_char_count(t.raw) < 2 && !is_article(t.text);
        if (t.kind != TokenKind::Word || symbol || formula || t.raw.find_first_of("_'") != std::string::npos) {
            cut = !words.empty() || after || comma + 1 >= tokens.size() || is_negation_word(tokens[comma + 1].text);
            if (cut) break;
            k = comma;  // the words after the formula
            after = true;
            continue;
        }
        words.push_back(t.raw);
    }
    // Nor a trailing symbol ("diagnostic odds ratio LR+ / LR-").
    const auto capitals = [](const std::string& w) {
        return w.size() > 1 &&
               std::all_of(w.begin(), w.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '+'; });
    };
    while (!words.empty() && (is_article(words.back()) || is_phrase_break_word(words.back()) || capitals(words.back())))
        words.pop_back();
    if (!words.empty() && is(Lex::ResultLead, words.front())) words.erase(words.begin());
    // A formula with no word but a short name ("U = k u_c", "Var y"), by its symbol when that is
    // written in words (expanded_uncertainty); a probability by its formula.
    const auto pieces = split_on(out.symbol, '_');
    if (cut && (words.empty() || (words.size() == 1 && utf8_char_count(words[0]) < 4)) &&
        !out.meaning.starts_with("P(") && std::all_of(pieces.begin(), pieces.end(), [](std::string_view p) {
            return p.size() > 3 && std::all_of(p.begin(), p.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        }))
        words.assign(pieces.begin(), pieces.end());
    if (words.empty()) return out.meaning.substr(0, out.meaning.find(", "));
    std::string said = "the";
    for (const auto& w : words) said += " " + w;
    return said;
}

// The asked content words of a phrase, in order and each once: its head words and of-words, folded,
// with the pieces of hyphenated words.
std::vector<std::string> asked_content_words(const QuantityPhrase& phrase) {
    std::vector<std::string> out;
    for (const auto* words : {&phrase.head, &phrase.of_words})
        for (auto& w : asked_words(*words))
            if (!holds(out, w)) out.push_back(std::move(w));
    return out;
}

// A word of the asked phrase that the answered result lacks and another holds, when that other holds
// more of the phrase's words.
std::optional<std::string> word_of_a_fuller_result(const Capability& capability, const QuantityPhrase& phrase,
                                                   const OutputDecl& answered) {
    const auto asked = asked_content_words(phrase);
    const auto covered = [&](const WordSet& words) {
        return std::count_if(asked.begin(), asked.end(), [&](const std::string& w) { return words.contains(w); });
    };
    const WordSet own = output_word_set(answered);
    const auto ours = covered(own);
    if (ours == static_cast<std::ptrdiff_t>(asked.size())) return std::nullopt;  // none holds more
    for (const auto& other : capability.outputs) {
        if (&other == &answered) continue;
        const WordSet theirs = output_word_set(other);
        if (covered(theirs) <= ours) continue;
        for (const auto& w : asked)
            if (theirs.contains(w) && !own.contains(w)) return w;
    }
    return std::nullopt;
}

// The result that the words [from, to) ask for, when they name another than the answered one, with
// the words that name it.
std::optional<std::string> another_result_asked(const Capability& capability, const std::vector<Token>& tokens,
                                                std::size_t from, std::size_t to, const OutputDecl& answered,
                                                bool own_clause = false) {
    // Read up to the end of its own phrase: a comma, a clause or the next item of a list parts it.
    for (std::size_t k = from + 1; k < to; ++k)
        if (parts_clauses(tokens[k]) || tokens[k].raw == "," || is_list_word(tokens[k].text)) {
            to = k;
            break;
        }
    const std::vector<Token> words(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                                   tokens.begin() + static_cast<std::ptrdiff_t>(to));
    // A phrase that names the value written after it ("Known: sigma 2, ...") asks for nothing.
    const auto phrase = read_quantity_phrase(words, 0, words.size());
    if (const std::size_t n = phrase.head.size();
        n > 0 && phrase.at[n - 1] + 1 < words.size() &&
        (is_value(words[phrase.at[n - 1] + 1]) || words[phrase.at[n - 1] + 1].raw == "="))
        return std::nullopt;
    const auto asked = asked_output(capability, words);
    std::string said;
    for (const auto& w : asked_phrase(words)) said += (said.empty() ? "" : " ") + w;
    // What it asks for is a result of its own, or, where it names none this capability gives, a
    // quantity this reading cannot answer ("the regret-based choice ..., and what is its maximum regret?").
    if (asked) return *asked == answered.symbol ? std::nullopt : std::optional(said.empty() ? *asked : said);
    if (!own_clause) return std::nullopt;
    const WordSet results = capability_vocabulary(capability);
    for (const auto& w : asked_words(asked_phrase(words)))
        if (is_content_word(w) && !results.contains(w)) return said;
    return std::nullopt;
}

// Two things asked: words before the question verb that name another result than the answered
// one: after another question verb of the same sentence ("At what probability of the first state
// ...": the noun "state" is no verb, but the reader reads after it), after a question verb written
// with an apostrophe ("what's the observed proportion, and what does Laplace's rule give"), or
// after a colon, in a clause of their own ("Payoffs ...: best expected value; also which action").
std::optional<std::string> asks_before_its_verb(const Capability& capability, const std::vector<Token>& tokens,
                                                const QuestionShape& shape, const OutputDecl& answered) {
    if (!shape.names_asked) return std::nullopt;  // nothing read after it to mistake
    const std::size_t v = shape.verb;
    const auto doubt = [&](const std::string& said) {
        return "the question asks for '" + said + "' before '" + tokens[v].raw +
               "', which is read as its question verb";
    };
    // The question verb before it in the same sentence: an imperative asks on its own; "what",
    // "which" and "how" ask on their own unless an auxiliary makes the later verb theirs ("what does
    // Laplace's rule give") and nothing parts the two.
    bool auxiliary = false, parted = false;
    for (std::size_t k = v; k > 0; --k) {
        const Token& t = tokens[k - 1];
        if (is_clause_end_symbol(t)) break;
        if (t.kind == TokenKind::Symbol && (t.raw == "," || t.raw == ":")) parted = true;
        if (t.kind != TokenKind::Word) continue;
        if (is_list_word(t.text)) parted = true;
        auxiliary = auxiliary || is_auxiliary_verb(t.text);
        if (!is_question_verb(t.text) || (is_asking_word(t.text) && !parted && auxiliary)) continue;
        // A word read as the verb that asks nothing ("state", "estimate") may be the earlier phrase's
        // noun ("Find the self-normalised estimate").
        if (auto said = another_result_asked(capability, tokens, k - 1, v, answered, parted && is_asking_word(t.text)))
            return doubt(*said);
        if (is_asking_word(tokens[v].text)) continue;
        if (auto said = another_result_asked(capability, tokens, k - 1, v + 1, answered)) return doubt(*said);
        // ... or a result's own name ("Estimate the integral ...: estimate and standard error?").
        if (another_result_asked(capability, tokens, v, v + 1, answered))
            return "the word '" + tokens[v].raw + "', read as the question verb, names another result than " +
                   result_named(answered);
    }
    for (std::size_t k = 0; k < v; ++k) {
        const Token& t = tokens[k];
        if (t.kind != TokenKind::Word) continue;
        const auto apostrophe = t.text.find('\'');
        if (apostrophe != std::string::npos && apostrophe > 0 && is_question_verb(t.text.substr(0, apostrophe)))
            if (auto said = another_result_asked(capability, tokens, k + 1, v, answered)) return doubt(*said);
    }
    std::size_t colon = v;
    for (std::size_t k = v; k > 0; --k) {
        const Token& t = tokens[k - 1];
        if (t.kind == TokenKind::Symbol && (t.raw == "." || t.raw == "?" || t.raw == "!")) break;
        if (t.kind == TokenKind::Symbol && t.raw == ":") {
            colon = k - 1;
            break;
        }
    }
    bool words = false;
    for (std::size_t k = colon + 1; k < v; ++k) {
        if (tokens[k].kind == TokenKind::Word) words = true;
        if (!words || !parts_clauses(tokens[k])) continue;
        if (auto said = another_result_asked(capability, tokens, colon + 1, k, answered)) return doubt(*said);
        return std::nullopt;
    }
    return std::nullopt;
}

// A question without a question verb reads its asked phrase from its first word; when it goes on in
// a clause of its own ("Gauss-Hermite rule with 5 nodes: weights?"), the last clause may ask for
// another result than the opening words name, or for none this capability gives.
std::optional<std::string> last_clause_doubt(const AskedContext& state, const OutputDecl& answered) {
    const auto& tokens = state.tokens;
    const Capability& capability = state.capability;
    const auto [last, end] = std::pair(state.shape.clause_from, state.shape.clause_end);
    if (last == 0) return std::nullopt;
    const std::vector<Token> clause(tokens.begin() + static_cast<std::ptrdiff_t>(last),
                                    tokens.begin() + static_cast<std::ptrdiff_t>(end));
    const auto ends_asking = [&](const OutputDecl& other) {
        return "the question ends asking for " + result_named(other) + ", not " + result_named(answered);
    };
    // No result named by the clause's phrase: its words, other than those that tell a value.
    const auto words = words_beyond_values(clause, 0, clause.size());
    // A clause that only tells values ("; prior shape 2, prior rate 1.") asks nothing.
    if (words.empty()) return std::nullopt;
    if (auto asked = asked_output(capability, clause)) {
        if (*asked != answered.symbol)
            if (const OutputDecl* other = find_output(capability, *asked)) return ends_asking(*other);
        const auto [v, e] = find_question_verb(clause);
        if (auto w = word_of_a_fuller_result(capability, read_quantity_phrase(clause, 0, e), answered))
            return "the asked '" + as_written(clause, *w) + "' is a word of another result, not of " +
                   result_named(answered);
        return std::nullopt;
    }
    // Another result's meaning said word for word ("expected value"), fillers and all.
    const auto clause_words = words_of(clause);
    for (const auto& other : capability.outputs) {
        const auto meaning = words_of(tokenize_text(other.meaning));
        if (&other != &answered && !meaning.empty() &&
            std::search(clause_words.begin(), clause_words.end(), meaning.begin(), meaning.end()) != clause_words.end())
            return ends_asking(other);
    }
    const WordSet said(words.begin(), words.end());
    const std::size_t n = shared_word_count(said, output_word_set(answered));
    for (const auto& other : capability.outputs)
        if (&other != &answered && shared_word_count(said, output_word_set(other)) > n) return ends_asking(other);
    for (const auto& input : capability.inputs)
        if (shared_word_count(said, input_word_set(input)) > n)
            return "the asked quantity is the input " + input.symbol;
    if (n == 0) {
        const WordSet vocabulary = capability_vocabulary(capability);
        for (const auto& w : words)
            if (!vocabulary.contains(w))
                return "the asked '" + as_written(clause, w) + "' is not a word of this capability";
    }
    return std::nullopt;
}

// What the answered result is of, written as a symbol with a power ("posterior mean of sigma^2"),
// when the asking clause says neither the symbol with it nor, in the asked phrase, a quantity that
// the capability's texts name and no result's meaning does ("the variance" of "unknown mean and
// variance"): the question asks of the bare symbol ("of sigma, the standard deviation"), or,
// when neither it nor the capability says the symbol at all, of something else.
std::optional<std::string> of_what_doubt(const AskedContext& state, const OutputDecl& answered) {
    const auto meaning = tokenize_text(answered.meaning);
    const auto of_words = read_quantity_phrase(meaning, 0, meaning.size()).of_words;
    const auto powered = [&](std::size_t k) {
        return meaning[k].kind == TokenKind::Word && meaning[k + 1].raw == "^" && holds(of_words, meaning[k].text);
    };
    std::size_t first = 0;
    while (first + 2 < meaning.size() && !powered(first)) ++first;
    if (first + 2 >= meaning.size()) return std::nullopt;  // the usual case: read nothing more
    const auto& tokens = state.tokens;
    const Capability& capability = state.capability;
    WordSet named = text_word_set(capability.name), results;
    for (const auto& input : capability.inputs) add_text_words(named, input.meaning);
    for (const auto& out : capability.outputs) add_text_words(results, out.meaning);
    bool quantity_said = false;
    for (const auto* words : {&state.shape.asked.head, &state.shape.asked.of_words})
        for (const auto& w : *words)
            quantity_said = quantity_said || (named.contains(fold_word(w)) && !results.contains(fold_word(w)));
    for (std::size_t k = first; k + 2 < meaning.size() && !quantity_said; ++k) {
        const Token& t = meaning[k];
        if (!powered(k)) continue;
        const std::string w = fold_word(t.text);
        std::optional<std::size_t> bare;
        bool meant = false;
        for (std::size_t j = state.shape.clause_from; j < state.shape.clause_end && !meant; ++j) {
            // "sigma^2", "sigma squared", "σ²"
            std::string_view said = tokens[j].text;
            const bool superscript = said.ends_with("\u00b2");
            if (superscript) said.remove_suffix(std::string_view("\u00b2").size());
            if (tokens[j].kind != TokenKind::Word || fold_word(to_lower(said)) != w) continue;
            meant =
                superscript || (j + 1 < tokens.size() && (tokens[j + 1].raw == "^" || tokens[j + 1].text == "squared"));
            if (!meant) bare = j;
        }
        if (meant) continue;
        const std::string symbol = t.raw + "^" + meaning[k + 2].raw;
        if (bare)
            return "the result is " + result_named(answered) + " of '" + symbol + "', not of '" + tokens[*bare].raw +
                   "'";
        if (state.shape.folded.contains(w) || named.contains(w)) continue;
        return "the result is " + result_named(answered) + " of '" + t.raw + "', which the question does not say";
    }
    return std::nullopt;
}

// A result that is the probability of a comparison ("P(X <= k)"), read from its meaning.
bool probability_of_comparison(const OutputDecl& out) {
    const auto tokens = tokenize_text(out.meaning);
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].raw != "P" || tokens[k + 1].raw != "(" || tokens[k + 1].spaced) continue;
        for (std::size_t j = k + 2; j < tokens.size() && tokens[j].raw != ")"; ++j)
            if (tokens[j].raw == "<" || tokens[j].raw == ">" || tokens[j].raw == "\u2264" || tokens[j].raw == "\u2265")
                return true;
    }
    return false;
}

// A bound said with the asked quantity ("the probability of 4 events or more") changes which result
// is asked, when the answered one is a probability and the capability's results are probabilities of
// comparisons themselves (P(X = k) beside P(X <= k)).
std::optional<std::string> bound_doubt(const AskedContext& state, const OutputDecl& answered) {
    const auto& outputs = state.capability.outputs;
    if (!answered.meaning.starts_with("P(") && !names_a_share(answered.meaning)) return std::nullopt;
    if (std::none_of(outputs.begin(), outputs.end(), probability_of_comparison)) return std::nullopt;
    for (std::size_t k = state.shape.asked_span.first; k < state.shape.asked_span.second; ++k)
        if (auto bound = bound_phrase_at(state.tokens, k)) return "the bound '" + *bound + "' is not read";
    return std::nullopt;
}

bool lower_side(MeaningKind kind) {
    return kind == MeaningKind::Lower || kind == MeaningKind::Caution || kind == MeaningKind::Burden;
}

// The side that the direction words at `at` take together: each word of the lower side turns it,
// so that "least expected loss" is the better side and "largest expected loss" the worse; none
// without a direction word.
std::optional<MeaningKind> side_of_words(const std::vector<Token>& tokens, const std::vector<std::size_t>& at) {
    bool any = false, lower = false;
    for (std::size_t k : at) {
        const auto kw = meaning_kind_at(tokens, k);
        if (!kw || kw->kind == MeaningKind::Transform || kw->kind == MeaningKind::OtherOutcome ||
            kw->kind == MeaningKind::Gain)
            continue;
        any = true;
        lower = lower != lower_side(kw->kind);
    }
    if (!any) return std::nullopt;
    return lower ? MeaningKind::Lower : MeaningKind::Higher;
}

// The side of a direction that a result's meaning takes: "P(X > x)" higher, "P(X < x)" lower, else
// its words; a meaning of "its ..." takes the side of the result before it, which it is of.
std::optional<MeaningKind> side_of(const Capability& capability, const OutputDecl& out) {
    const OutputDecl* of = &out;
    if (of->meaning.starts_with("its ") && of != &capability.outputs.front()) --of;
    const auto tokens = tokenize_text(of->meaning);
    std::vector<std::size_t> at;
    for (std::size_t k = 0, note = 0; k < tokens.size(); ++k) {
        // A note ("(alpha_n > 1)") says when the result holds, not its side.
        if (note > 0 || (tokens[k].raw == "(" && (k == 0 || tokens[k].spaced))) {
            note += tokens[k].raw == "(" ? 1 : tokens[k].raw == ")" ? -1 : 0;
            continue;
        }
        if (tokens[k].raw == ">" || tokens[k].raw == "\u2265") return MeaningKind::Higher;
        if (tokens[k].raw == "<" || tokens[k].raw == "\u2264") return MeaningKind::Lower;
        at.push_back(k);
    }
    return side_of_words(tokens, at);
}

// A symbol written with a power or as a function at `k` ("sigma^2", "log(theta)"), as written, with
// the position after it.
std::optional<std::pair<std::string, std::size_t>> formula_at(const std::vector<Token>& tokens, std::size_t k) {
    if (tokens[k].kind != TokenKind::Word || k + 2 >= tokens.size() || tokens[k + 1].spaced) return std::nullopt;
    if (tokens[k + 1].raw == "^" && tokens[k + 2].kind == TokenKind::Number)
        return std::pair{tokens[k].raw + "^" + tokens[k + 2].raw, k + 3};
    if (tokens[k + 1].raw != "(") return std::nullopt;
    std::string said = tokens[k].raw + "(";
    for (std::size_t j = k + 2; j < tokens.size() && j < k + 8; ++j) {
        if (tokens[j].raw == ")") return std::pair{said + ")", j + 1};
        said += (tokens[j].spaced && said.back() != '(' ? " " : "") + tokens[j].raw;
    }
    return std::nullopt;
}

// A symbol with a power or a function that the asking clause names without a value ("sigma^2?", not
// "u(x) = 0.05") and the meaning of another result holds, when the answered one's does not.
std::optional<std::string> asked_symbol_doubt(const AskedContext& state, const OutputDecl& answered) {
    const auto holds_formula = [](const OutputDecl& out, const std::string& said) {
        const auto meaning = tokenize_text(out.meaning);
        for (std::size_t k = 0; k < meaning.size(); ++k)
            if (const auto f = formula_at(meaning, k); f && f->first == said) return true;
        return false;
    };
    const auto& tokens = state.tokens;
    for (std::size_t k = state.shape.clause_from; k < state.shape.clause_end; ++k) {
        const auto f = formula_at(tokens, k);
        if (!f || holds_formula(answered, f->first)) continue;
        if (f->second < tokens.size() &&
            (is_value(tokens[f->second]) || tokens[f->second].raw == "=" || tokens[f->second].raw == "^"))
            continue;
        for (const auto& other : state.capability.outputs)
            if (&other != &answered && holds_formula(other, f->first))
                return "the asked '" + f->first + "' is of " + result_named(other) + ", not of " +
                       result_named(answered);
    }
    return std::nullopt;
}

// A condition that the asking clause sets ("when x3 is fixed", "who tests positive is actually
// healthy") on a result whose meaning holds none ("variance of f"): a word of it that tells no value
// and is not the result's own says that another result is asked.
std::optional<std::string> asked_condition_doubt(const AskedContext& state, const OutputDecl& answered,
                                                 const std::vector<Token>& meaning) {
    const auto [from, to] = state.shape.condition;
    if (from == to || std::any_of(meaning.begin(), meaning.end(), [](const Token& t) {
            return t.raw.find('|') != std::string::npos || is(Lex::Conditioned, t.text);
        }))
        return std::nullopt;
    // A word of another of the capability's quantities sets it ("when x3 is fixed"); words of none
    // say something of their own ("where each failure costs money").
    const WordSet own = output_word_set(answered), vocabulary = state.words.vocabulary;
    for (const auto& w : words_beyond_values(state.tokens, from + 1, to))
        if (!own.contains(w) && vocabulary.contains(w))
            return result_named(answered) + " holds no condition '" + written(state.tokens, from, to) + "'";
    return std::nullopt;
}

// A result that holds only under a condition of its meaning ("action preferred when P(state 1)
// exceeds it"), asked in a clause that says neither a word of the condition nor its direction; or a
// condition asked of a result that holds none.
std::optional<std::string> condition_doubt(const AskedContext& state, const OutputDecl& answered) {
    const auto meaning = tokenize_text(answered.meaning);
    std::size_t k = 0;
    for (int depth = 0; k < meaning.size(); ++k) {
        depth += meaning[k].raw == "(" ? 1 : meaning[k].raw == ")" ? -1 : 0;
        if (depth == 0 && is(Lex::HoldsWhen, meaning[k].text)) break;
    }
    if (k == meaning.size()) return asked_condition_doubt(state, answered, meaning);
    std::vector<std::size_t> at;
    WordSet words;
    for (std::size_t j = k + 1; j < meaning.size(); ++j) {
        at.push_back(j);
        if (meaning[j].kind == TokenKind::Word && !passed_over(meaning[j].text))
            words.insert(fold_word(meaning[j].text));
    }
    const auto side = side_of_words(meaning, at);
    const auto& tokens = state.tokens;
    for (std::size_t j = state.shape.clause_from; j < state.shape.clause_end; ++j) {
        if (tokens[j].kind != TokenKind::Word) continue;
        if (words.contains(fold_word(tokens[j].text))) return std::nullopt;
        if (side && side_of_words(tokens, {j}) == side) return std::nullopt;
    }
    return "the result holds only " + answered.meaning.substr(answered.meaning.find(" " + meaning[k].raw + " ") + 1) +
           ", which the question does not say";
}

// A word of a kind that changes which result is asked: the other outcome where the asking clause
// says what is asked ("that the next trial fails", not "given that each failure costs money"); a
// transform, a direction against the answered result's own side or a cautious weight among the
// asked words or in what the clause says of them ("the worst expected value", "which action is
// worst"). Words said with a value qualify that value, and words the answered result or the
// capability's name hold are its own.
std::optional<std::string> asked_kind_doubt(const Capability& capability, const std::vector<Token>& tokens,
                                            const QuestionShape& shape, const OutputDecl& answered) {
    const auto [from, to] = shape.asked_span;
    std::vector<std::size_t> asked = shape.asked.at;
    for (std::size_t k = shape.predicate.first; k < shape.predicate.second; ++k) asked.push_back(k);
    const WordSet own = stem_set(output_word_set(answered));
    std::optional<WordSet> name;
    std::optional<bool> outcomes;
    for (std::size_t k = from; k < to; ++k) {
        const auto kw = meaning_kind_at(tokens, k);
        if (!kw || kw->kind == MeaningKind::Gain || holds_kind_word(own, *kw)) continue;
        if (kw->kind != MeaningKind::OtherOutcome && !holds(asked, k)) continue;
        // A quantity of no outcome ("failure rate" of a rate of events) has no opposite to ask for.
        if (kw->kind == MeaningKind::OtherOutcome && !turns_a_number(kw->word)) {
            if (!outcomes) outcomes = names_an_outcome(stem_set(capability_vocabulary(capability)));
            if (!*outcomes) continue;
        }
        if (kw->kind != MeaningKind::OtherOutcome && kw->kind != MeaningKind::Transform && k > from &&
            meaning_kind_at(tokens, k - 1) && kw->kind != MeaningKind::Burden)
            continue;  // "the best worst case": what the first direction is said of
        if (kw->kind != MeaningKind::OtherOutcome && kw->kind != MeaningKind::Transform) {
            const auto side = side_of(capability, answered);
            const auto wanted = side_of_words(tokens, asked);
            if (side && wanted && lower_side(*side) == lower_side(*wanted)) continue;
        }
        // The capability's name and its choices ("uncertainty of ln(x)") are its own words; a name
        // that says both outcomes ("positive and negative predictive values") says neither.
        if (!name) {
            WordSet words = text_word_set(capability.name);
            for (const auto& input : capability.inputs)
                for (const auto& choice : input.choices) words.insert(fold_word(to_lower(choice)));
            name = stem_set(words);
        }
        if (name->contains(kw->word) && kw->kind != MeaningKind::OtherOutcome) continue;
        // A word that names a value of the clause, or stands right after one, qualifies that value.
        if (std::any_of(shape.values.begin(), shape.values.end(), [&](const StatedValue& v) {
                return (k >= v.name.first && k < v.at) || (k > v.at && k < v.trailing) ||
                       (k >= v.aside.first && k < v.aside.second);
            }))
            continue;
        if (kw->kind == MeaningKind::OtherOutcome)
            return "the word '" + kw->said + "' asks for the opposite of " + result_named(answered);
        return "the word '" + kw->said + "' asks for another result than " + result_named(answered);
    }
    return std::nullopt;
}

// Two results whose meanings hold the same words in another order (KL(N1 || N2), KL(N2 || N1)):
// the words that tell them apart, said in the other result's order.
std::optional<std::string> order_doubt(const Capability& capability, const std::vector<Token>& tokens,
                                       const QuestionShape& shape, const OutputDecl& answered) {
    const auto labels = [](const std::string& raw) {
        std::vector<std::string> out{raw};
        if (const auto at = raw.rfind('_'); at != std::string::npos && at + 1 < raw.size())
            out.push_back(raw.substr(at + 1));
        return out;
    };
    if (std::none_of(capability.outputs.begin(), capability.outputs.end(), [&](const OutputDecl& o) {
            return &o != &answered && o.meaning.size() == answered.meaning.size();
        }))
        return std::nullopt;
    const auto ours = words_of(tokenize_text(answered.meaning), true);
    const std::size_t from = shape.clause_from, to = shape.clause_end;
    // A label is a word ("N1", "lambda_1") or a number that follows a word ("rate 1"), never a value
    // ("rate1 = 1").
    const auto first_said = [&](const std::vector<std::string>& names) {
        for (std::size_t k = from; k < to; ++k) {
            const Token& t = tokens[k];
            const bool label = t.kind == TokenKind::Word ||
                               (t.kind == TokenKind::Number && k > 0 && tokens[k - 1].kind == TokenKind::Word &&
                                !is_phrase_break_word(tokens[k - 1].text));
            if (label && holds(names, t.raw)) return k;
        }
        return to;
    };
    // A direction word of the lower side between the labels says them in the other order: "lambda_2
    // is smaller than lambda_1" asks what "lambda_1 exceeds lambda_2" asks.
    const auto turned = [&](std::size_t a, std::size_t b) {
        for (std::size_t k = std::min(a, b) + 1; k < std::max(a, b); ++k) {
            if (tokens[k].raw == "<" || tokens[k].raw == "\u2264") return true;
            if (const auto kw = meaning_kind_at(tokens, k); kw && kw->kind == MeaningKind::Lower) return true;
        }
        return false;
    };
    const bool ours_turned =
        answered.meaning.find('<') != std::string::npos || answered.meaning.find("\u2264") != std::string::npos;
    for (const auto& other : capability.outputs) {
        // The same words in another order make a meaning of the same length.
        if (&other == &answered || other.meaning.size() != answered.meaning.size()) continue;
        const auto theirs = words_of(tokenize_text(other.meaning), true);
        if (ours.size() != theirs.size() || ours == theirs ||
            !std::is_permutation(ours.begin(), ours.end(), theirs.begin()))
            continue;
        std::size_t i = 0;
        while (ours[i] == theirs[i]) ++i;
        const std::size_t ours_at = first_said(labels(ours[i]));
        const std::size_t theirs_at = first_said(labels(theirs[i]));
        if (ours_at == to || theirs_at == to) continue;
        if ((theirs_at < ours_at) != (turned(ours_at, theirs_at) != ours_turned))
            return "the question says '" + tokens[theirs_at].raw + "' and '" + tokens[ours_at].raw + "' as in " +
                   other.meaning + ", not as in " + answered.meaning;
    }
    return std::nullopt;
}

// A word of the asked phrase that another result holds and the answered one lacks, when that result
// holds more of the asked words ("the posterior probability of each model" is no best model's
// probability); a filler passed over before the phrase that heads another result ("the value of the
// chosen action"); or a word after the phrase that says what another result is of ("how much
// variance is due to x1 alone").
std::optional<std::string> other_result_doubt(const AskedContext& state, const OutputDecl& answered) {
    const Capability& capability = state.capability;
    const auto& tokens = state.tokens;
    const WordSet own = output_word_set(answered);
    const bool verb = state.shape.has_verb;
    const std::size_t start = verb ? state.shape.verb + 1 : 0, e = state.shape.verb_end;
    const auto doubt = [&](const std::string& w) {
        return "the asked '" + as_written(tokens, w, start) + "' is a word of another result, not of " +
               result_named(answered);
    };
    QuantityPhrase phrase = state.shape.asked;
    // An extreme of the answered result's own side picks out the one it is of, said in the of-phrase
    // or in a relative clause on it ("the posterior probability of the most probable model", "of the
    // model that comes out on top").
    const auto side = side_of(capability, answered);
    std::vector<std::size_t> picked(phrase.at.begin() + static_cast<std::ptrdiff_t>(phrase.head.size()),
                                    phrase.at.end());
    if (!picked.empty() && picked.back() + 1 < tokens.size() && is(Lex::RelativeOpener, tokens[picked.back() + 1].text))
        for (std::size_t k = picked.back() + 1; k < state.shape.clause_end && tokens[k].raw != ","; ++k)
            picked.push_back(k);
    const auto wanted = side_of_words(tokens, picked);
    if (side && wanted && lower_side(*side) == lower_side(*wanted))
        phrase.of_words.clear();
    else
        picked.clear();

    if (auto w = word_of_a_fuller_result(capability, phrase, answered)) return doubt(*w);

    // What the other results are called, read only when a word might be theirs.
    std::optional<std::pair<WordSet, WordSet>> named;  // heads and symbols, of-words
    const auto others = [&]() -> const std::pair<WordSet, WordSet>& {
        if (!named) {
            named.emplace();
            for (const auto& other : capability.outputs) {
                if (&other == &answered) continue;
                const QuantityPhrase q = phrase_of_text(other.meaning);
                for (const auto& h : q.head) named->first.insert(fold_word(h));
                for (const auto& o : q.of_words) named->second.insert(fold_word(o));
                named->first.insert(fold_word(to_lower(other.symbol)));
            }
        }
        return *named;
    };
    for (std::size_t k = start; k < e && k < tokens.size() && tokens[k].kind == TokenKind::Word; ++k) {
        const std::string w = without_apostrophes(tokens[k].text);
        if (!is_phrase_filler_word(w)) break;
        // An item of its own in a list of asked results ("Value and uncertainty of ...").
        if (k + 1 < e && (tokens[k + 1].raw == "," || is_list_word(tokens[k + 1].text))) continue;
        const std::string f = fold_word(w);
        if (is_stop_word(f) && !is_dataset_word(f)) continue;  // "the", not "value"
        if (!own.contains(f) && others().first.contains(f)) return doubt(f);
    }

    if (!verb) return std::nullopt;
    std::optional<std::vector<std::string>> name;
    std::optional<WordSet> telling;
    for (std::size_t k = start; k < e && k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        // A list of asked results is read for its first: what comes after "and" asks next.
        if (t.kind == TokenKind::Symbol && (t.raw == "," || t.raw == ";")) break;
        if (t.kind != TokenKind::Word) continue;
        if (is_list_word(t.text)) break;
        const std::string w = fold_word(without_apostrophes(t.text));
        if (passed_over(w) || own.contains(w) || holds(picked, k) || !others().second.contains(w)) continue;
        if (!name) name = text_words(capability.name);
        if (!telling) telling = value_telling_words(tokens, 0, tokens.size());
        if (!holds(*name, w) && !telling->contains(w)) return doubt(w);
    }
    return std::nullopt;
}

}  // namespace

bool named_by_first_part(const Capability& capability, const QuestionShape& shape, const std::string& target) {
    const auto selected = selected_word(asked_words(shape.asked.head));
    const OutputDecl* out = find_output(capability, target);
    if (!selected || !out) return false;
    const auto pieces = split_folded_words(to_lower(out->symbol), '_');
    if (pieces.size() < 2 || !std::count(pieces.begin(), pieces.end() - 1, *selected) || pieces.back() == *selected)
        return false;
    const auto head = phrase_of_text(out->meaning).head;
    return std::none_of(head.begin(), head.end(), [&](const std::string& h) { return fold_word(h) == *selected; });
}

// Asked in the plural ("what are the posterior probabilities?") of a result that is one of them ("its
// posterior probability") while another result's meaning says the plural.
std::optional<std::string> plural_doubt(const AskedContext& state, const OutputDecl& answered) {
    const auto& head = state.shape.asked.head;
    const std::string asked = head.empty() ? std::string() : to_lower(head.back());
    const auto last = [](const OutputDecl& out) {
        const auto h = phrase_of_text(out.meaning).head;
        return h.empty() ? std::string() : to_lower(h.back());
    };
    if (asked.empty() || fold_word(asked) == asked || last(answered) == asked) return std::nullopt;
    for (const auto& other : state.capability.outputs)
        if (last(other) == asked)
            return "the asked '" + head.back() + "' are " + result_named(other) + ", not " + result_named(answered);
    return std::nullopt;
}

// A noun read as the question verb ("at what probability of the first state are ..."): the asking word
// before it asks for the primary result.
bool primary_asked_before_a_noun(const AskedContext& state) {
    const auto& tokens = state.tokens;
    const std::size_t v = state.shape.verb;
    if (v == 0 || !is(Lex::AskedLead, tokens[v - 1].text)) return false;
    for (std::size_t k = v - 1; k > 0; --k) {
        if (is_clause_end_symbol(tokens[k - 1])) return false;
        if (tokens[k - 1].kind != TokenKind::Word || !is_asking_word(tokens[k - 1].text)) continue;
        const std::vector<Token> words(tokens.begin() + static_cast<std::ptrdiff_t>(k - 1),
                                       tokens.begin() + static_cast<std::ptrdiff_t>(v));
        return asked_output(state.capability, words) == state.capability.primary;
    }
    return false;
}

void check_asked_result(const AskedContext& state, Reading& reading) {
    const auto& tokens = state.tokens;
    // Left unnamed, the answer leads with the primary result the question asks for; what is read after
    // the noun asks nothing.
    if (reading.target && state.shape.has_verb && primary_asked_before_a_noun(state)) {
        reading.target.reset();
        return;
    }
    // A result named by the asked words, or the primary one left to lead the answer by a target
    // that was unnamed.
    const bool unnamed = !reading.target && std::none_of(reading.doubts.begin(), reading.doubts.end(), [](auto& d) {
        return d == "the question does not name a result this capability gives";
    });
    // The result the answer leads with: the asked one, or the primary one when none is named.
    const OutputDecl* answered = find_output(state.capability, reading.target.value_or(state.capability.primary));
    if (answered && state.shape.has_verb)
        if (auto d = asks_before_its_verb(state.capability, tokens, state.shape, *answered))
            reading.doubts.push_back(std::move(*d));
    if (!answered) return;
    if (auto d = asked_symbol_doubt(state, *answered)) reading.doubts.push_back(std::move(*d));
    if (!reading.target && !unnamed) return;
    if (!state.shape.has_verb)
        if (auto d = last_clause_doubt(state, *answered)) reading.doubts.push_back(std::move(*d));
    if (auto d = of_what_doubt(state, *answered)) reading.doubts.push_back(std::move(*d));
    if (auto d = bound_doubt(state, *answered)) reading.doubts.push_back(std::move(*d));
    if (auto d = condition_doubt(state, *answered)) reading.doubts.push_back(std::move(*d));
    if (auto d = asked_kind_doubt(state.capability, tokens, state.shape, *answered))
        reading.doubts.push_back(std::move(*d));
    if (auto d = order_doubt(state.capability, tokens, state.shape, *answered)) reading.doubts.push_back(std::move(*d));
    if (auto d = other_result_doubt(state, *answered)) reading.doubts.push_back(std::move(*d));
    if (auto d = plural_doubt(state, *answered)) reading.doubts.push_back(std::move(*d));
}

std::optional<std::string> unsaid_qualifier(const OutputDecl& out, const WordSet& said) {
    const auto head = phrase_of_text(out.meaning).head;
    for (std::size_t k = 0, pos = 0; k + 1 < head.size(); ++k, pos = 0)
        if (auto missing = next_content_word(split_folded_words(head[k], '-'), pos, said)) return missing;
    return std::nullopt;
}

std::optional<std::string> choice_of_another(const CapabilityIndex& index, const AskedContext& state, std::size_t own) {
    const auto& entries = index.entries;
    // The words of other capabilities' choices that the question says and this capability lacks.
    WordSet theirs;
    for (const auto& [w, keys] : index.choice_words)
        if (state.shape.folded.contains(w) && !any_word_set_contains(entries, own, w)) theirs.insert(w);
    if (theirs.empty()) return std::nullopt;
    const auto& tokens = state.tokens;
    std::optional<WordSet> vocabulary;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || !theirs.contains(fold_word(without_apostrophes(tokens[k].text))))
            continue;
        // The criterion's own name, written before it ("the Savage criterion") or after its "of": one
        // this capability's words say ("the expected value criterion") is one it takes.
        std::size_t from = k, to = k + 1;
        while (from > 0 && from + 3 > k && tokens[from - 1].kind == TokenKind::Word &&
               !is_article(tokens[from - 1].text) && !is_phrase_break_word(tokens[from - 1].text))
            --from;
        if (from == k && to < tokens.size() && tokens[to].text == "of") {
            from = to = k + 2;
            while (to < tokens.size() && to < k + 5 && tokens[to].kind == TokenKind::Word &&
                   !is_phrase_break_word(tokens[to].text) && !is_clause_end_symbol(tokens[to]))
                ++to;
        }
        bool taken = from < k || to > k + 1;
        for (std::size_t j = from; j < to && taken; ++j) {
            if (j == k) continue;
            if (!vocabulary) {
                vocabulary = state.words.vocabulary;
                add_text_words(*vocabulary, state.capability.topic);
            }
            for (const auto& piece : split_folded_words(without_apostrophes(tokens[j].text), '-'))
                taken = taken && (passed_over(piece) || vocabulary->contains(piece));
        }
        if (taken) continue;
        std::string said;
        for (std::size_t j = std::min(from, k); j < std::max(to, k + 1); ++j)
            if (tokens[j].kind == TokenKind::Word) said += (said.empty() ? "" : " ") + tokens[j].raw;
        return said;
    }
    return std::nullopt;
}

std::optional<std::string> form_target(const Capability& capability, const std::vector<Token>& tokens,
                                       std::optional<std::string> target) {
    if (!target) return target;
    const OutputDecl* out = find_output(capability, *target);
    if (!out) return std::nullopt;
    // Asked by its symbol ("What is the PPV?"), or the primary result of a capability the question
    // names ("Kay of x = 5?").
    const QuestionShape shape = read_question_shape(tokens);
    const auto asked_by_phrase = asked_words(shape.asked.head);
    if (holds(asked_by_phrase, fold_word(to_lower(out->symbol)))) return target;
    const auto name_head = phrase_of_text(capability.name).head;
    const auto selected = selected_word(asked_by_phrase);
    if (*target == capability.primary && selected && !name_head.empty() && fold_word(name_head.back()) == *selected)
        return target;
    if (named_by_first_part(capability, shape, *target) ||
        (shape.has_verb && asks_before_its_verb(capability, tokens, shape, *out)))
        return std::nullopt;
    // A qualifier of the result ("odds" of the diagnostic odds ratio) that the question does not say.
    if (unsaid_qualifier(*out, shape.folded)) return std::nullopt;
    // An asked word the result lacks while another holds more of them ("posterior mean rate").
    if (word_of_a_fuller_result(capability, shape.asked, *out)) return std::nullopt;
    if (asked_kind_doubt(capability, tokens, shape, *out) || order_doubt(capability, tokens, shape, *out))
        return std::nullopt;
    return target;
}

}  // namespace quorin
