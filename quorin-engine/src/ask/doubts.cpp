#include "ask/doubts.hpp"

#include <algorithm>
#include <string_view>

#include "ask/index.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "base/utf8.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool is_question_verb_at(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Word && is_question_verb(tokens[k].text);
}

bool is_value(const Token& t) { return t.kind == TokenKind::Number || t.kind == TokenKind::Group; }

bool passed_over(std::string_view w) { return is_stop_word(w) || is_dataset_word(w); }

QuantityPhrase phrase_of_text(std::string_view text) {
    const auto tokens = tokenize_text(text);
    return read_quantity_phrase(tokens, 0, tokens.size());
}

std::vector<std::string> folded(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    out.reserve(words.size());
    for (const auto& w : words) out.push_back(fold_word(w));
    return out;
}

bool holds(const std::vector<std::string>& list, std::string_view w) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// The words that tell a value: those said around every number and list of the question.
WordSet value_telling_words(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    WordSet telling;
    for (std::size_t p = from; p < to && p < tokens.size(); ++p)
        if (is_value(tokens[p]))
            for (auto& c : value_context_words(tokens, p, 0)) telling.insert(std::move(c.word));
    return telling;
}

// The asked content words of a phrase, in order: its head words and of-words, folded, with the
// pieces of hyphenated words.
std::vector<std::string> asked_content_words(const QuantityPhrase& phrase) {
    std::vector<std::string> out;
    const auto add = [&](std::string_view w) {
        std::string f = fold_word(w);
        if (!passed_over(f) && !holds(out, f)) out.push_back(std::move(f));
    };
    for (const auto* words : {&phrase.head, &phrase.of_words})
        for (const auto& w : *words) {
            add(w);
            if (w.find('-') != std::string::npos)
                for (auto piece : split_on(w, '-'))
                    if (!piece.empty()) add(piece);
        }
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

// The asked word that asked_output selects.
std::optional<std::string> selected_word(const std::vector<std::string>& asked) {
    if (asked.size() == 1) return asked[0];
    for (auto it = asked.rbegin(); it != asked.rend(); ++it)
        if (utf8_char_count(*it) >= 2) return *it;
    return std::nullopt;
}

// The target a reading's answer leads with: the asked one, or the primary one when none is named.
const OutputDecl* answered_output(const Capability& capability, const std::optional<std::string>& target) {
    return find_output(capability, target ? *target : capability.primary);
}

bool opens_clause(const Token& t) {
    return t.kind == TokenKind::Symbol &&
           (is_clause_end_symbol(t) || t.raw == ":" || ((t.raw == "-" || t.raw == "\u2014") && t.spaced));
}

// Two things asked: another question verb in the same sentence ("At what probability of the first
// state ...": the noun "state" is no verb, but the reader reads after it), a question verb written
// with an apostrophe before it ("what's the observed proportion, and what does Laplace's rule
// give"), or words after a colon that end in a clause of their own before the question verb
// ("Payoffs ...: best expected value; also which action").
bool asks_before_its_verb(const std::vector<Token>& tokens, std::size_t v) {
    if (asked_phrase(tokens).empty()) return false;  // nothing read after it to mistake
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
        if (!is_question_verb(t.text)) continue;
        if (!is_asking_word(t.text) || parted || !auxiliary) return true;
    }
    for (std::size_t k = 0; k < v; ++k) {
        const Token& t = tokens[k];
        if (t.kind != TokenKind::Word) continue;
        const auto apostrophe = t.text.find('\'');
        if (apostrophe != std::string::npos && apostrophe > 0 && is_question_verb(t.text.substr(0, apostrophe)))
            return true;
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
        if (words && opens_clause(tokens[k])) return true;
    }
    return false;
}

// A question without a question verb reads its asked phrase from its first word; when it goes on in
// a clause of its own ("Gauss-Hermite rule with 5 nodes: weights?"), the last clause may ask for
// another result than the opening words name, or for none this capability gives.
std::optional<std::string> last_clause_doubt(const PlacementState& state, const OutputDecl& answered) {
    const auto& tokens = state.tokens;
    const Capability& capability = state.capability;
    std::size_t last = 0;
    for (std::size_t k = 1; k < tokens.size(); ++k)
        if (opens_clause(tokens[k]))
            for (std::size_t j = k + 1; j < tokens.size(); ++j)
                if (tokens[j].kind == TokenKind::Word) {
                    last = k + 1;
                    break;
                }
    if (last == 0) return std::nullopt;
    const std::vector<Token> clause(tokens.begin() + static_cast<std::ptrdiff_t>(last), tokens.end());
    if (auto asked = asked_output(capability, clause)) {
        if (*asked != answered.symbol) return "the question ends asking for " + *asked + ", not " + answered.symbol;
        const auto [v, e] = find_question_verb(clause);
        if (auto w = word_of_a_fuller_result(capability, read_quantity_phrase(clause, 0, e), answered))
            return "the asked '" + *w + "' is a word of another result, not of " + answered.symbol;
        return std::nullopt;
    }
    // Another result's meaning said word for word ("expected value"), fillers and all.
    std::vector<std::string> clause_words;
    for (const auto& t : clause)
        if (t.kind == TokenKind::Word) clause_words.push_back(t.text);
    for (const auto& other : capability.outputs) {
        std::vector<std::string> meaning;
        for (const auto& t : tokenize_text(other.meaning))
            if (t.kind == TokenKind::Word) meaning.push_back(t.text);
        if (&other != &answered && !meaning.empty() &&
            std::search(clause_words.begin(), clause_words.end(), meaning.begin(), meaning.end()) != clause_words.end())
            return "the question ends asking for " + other.symbol + ", not " + answered.symbol;
    }
    // No result named by the clause's phrase: its words, other than those that tell a value.
    const WordSet telling = value_telling_words(clause, 0, clause.size());
    std::vector<std::string> words;
    for (const auto& t : clause) {
        if (t.kind != TokenKind::Word) continue;
        for (auto piece : split_on(t.text, '-')) {
            std::string w = fold_word(without_apostrophes(piece));
            if (!w.empty() && !passed_over(w) && !telling.contains(w) && !holds(words, w))
                words.push_back(std::move(w));
        }
    }
    if (words.empty()) return std::nullopt;
    const WordSet said(words.begin(), words.end());
    const std::size_t n = shared_word_count(said, output_word_set(answered));
    for (const auto& other : capability.outputs)
        if (&other != &answered && shared_word_count(said, output_word_set(other)) > n)
            return "the question ends asking for " + other.symbol + ", not " + answered.symbol;
    for (const auto& input : capability.inputs)
        if (shared_word_count(said, input_word_set(input)) > n)
            return "the asked quantity is the input " + input.symbol;
    if (n == 0) {
        const WordSet vocabulary = capability_vocabulary(capability);
        for (const auto& w : words)
            if (!vocabulary.contains(w)) return "the asked '" + w + "' is not a word of this capability";
    }
    return std::nullopt;
}

// What the answered result is of, written as a symbol ("posterior mean of sigma^2"), when neither
// the question nor the capability's name and inputs say it: the question asks for a result of
// something else.
std::optional<std::string> of_what_doubt(const PlacementState& state, const OutputDecl& answered) {
    if (answered.meaning.find('^') == std::string::npos) return std::nullopt;
    const auto meaning = tokenize_text(answered.meaning);
    const auto of_words = read_quantity_phrase(meaning, 0, meaning.size()).of_words;
    for (std::size_t k = 0; k + 1 < meaning.size(); ++k) {
        // Written as a symbol: "sigma^2", not "the chosen action".
        const Token& t = meaning[k];
        if (t.kind != TokenKind::Word || meaning[k + 1].raw != "^" || !holds(of_words, t.text)) continue;
        const std::string w = fold_word(t.text);
        WordSet told;
        for (const auto& piece : word_pieces(state.tokens)) told.insert(fold_word(piece));
        for (auto& n : text_words(state.capability.name)) told.insert(std::move(n));
        for (const auto& input : state.capability.inputs)
            for (auto& n : text_words(input.meaning)) told.insert(std::move(n));
        if (!told.contains(w)) return "the result is the one of '" + w + "', which the question does not say";
    }
    return std::nullopt;
}

// A bound said in the asking clause ("4 events or more") changes which result is asked, when the
// capability's results are bounds themselves (P(X = k) beside P(X <= k)).
std::optional<std::string> bound_doubt(const PlacementState& state) {
    const bool compares = std::any_of(state.capability.outputs.begin(), state.capability.outputs.end(), [](auto& out) {
        const std::string_view m = out.meaning;
        return m.find('<') != std::string_view::npos || m.find('>') != std::string_view::npos ||
               m.find("\u2264") != std::string_view::npos || m.find("\u2265") != std::string_view::npos;
    });
    if (!compares) return std::nullopt;
    const auto [from, to] = asking_clause(state.tokens);
    for (std::size_t k = from; k < to; ++k)
        if (auto bound = bound_phrase_at(state.tokens, k)) return "the bound '" + *bound + "' is not read";
    return std::nullopt;
}

// The asking clause says the opposite of a word of the answered result ("the next trial fails" of
// the probability that it succeeds).
std::optional<std::string> complement_doubt(const std::vector<Token>& tokens, const OutputDecl& answered) {
    const auto own = text_words(answered.meaning);
    const auto [from, to] = asking_clause(tokens);
    std::optional<WordSet> telling;
    for (std::size_t k = from; k < to; ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        for (auto piece : split_on(tokens[k].text, '-')) {
            const std::string w = fold_word(without_apostrophes(piece));
            if (w.empty() || holds(own, w)) continue;
            for (const auto& o : own) {
                if (!are_complements(w, o)) continue;
                if (!telling) telling = value_telling_words(tokens, 0, tokens.size());
                if (!telling->contains(w)) return "the word '" + w + "' asks for the opposite of " + answered.symbol;
            }
        }
    }
    return std::nullopt;
}

// Two results whose meanings hold the same words in another order (KL(N1 || N2), KL(N2 || N1)):
// the words that tell them apart, said in the other result's order.
std::optional<std::string> order_doubt(const Capability& capability, const std::vector<Token>& tokens,
                                       const OutputDecl& answered) {
    const auto words_of = [](std::string_view meaning) {
        std::vector<std::string> raw;
        for (const auto& t : tokenize_text(meaning))
            if (t.kind == TokenKind::Word) raw.push_back(t.raw);
        return raw;
    };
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
    const auto ours = words_of(answered.meaning);
    const auto clause = asking_clause(tokens);
    const std::size_t from = clause.first, to = clause.second;
    const auto first_said = [&](const std::vector<std::string>& names) {
        for (std::size_t k = from; k < to; ++k)
            if (holds(names, tokens[k].raw)) return k;
        return to;
    };
    for (const auto& other : capability.outputs) {
        // The same words in another order make a meaning of the same length.
        if (&other == &answered || other.meaning.size() != answered.meaning.size()) continue;
        const auto theirs = words_of(other.meaning);
        if (ours.size() != theirs.size() || ours == theirs ||
            !std::is_permutation(ours.begin(), ours.end(), theirs.begin()))
            continue;
        std::size_t i = 0;
        while (ours[i] == theirs[i]) ++i;
        const std::size_t ours_at = first_said(labels(ours[i]));
        const std::size_t theirs_at = first_said(labels(theirs[i]));
        if (ours_at < to && theirs_at < ours_at)
            return "the question says '" + tokens[theirs_at].raw + "' before '" + tokens[ours_at].raw + "', as " +
                   other.symbol + " has them, not " + answered.symbol;
    }
    return std::nullopt;
}

// A word of the asked phrase that another result holds and the answered one lacks, when that result
// holds more of the asked words ("the posterior probability of each model" is no best model's
// probability); a filler passed over before the phrase that heads another result ("the value of the
// chosen action"); or a word after the phrase that says what another result is of ("how much
// variance is due to x1 alone").
std::optional<std::string> other_result_doubt(const PlacementState& state, const OutputDecl& answered) {
    const Capability& capability = state.capability;
    const auto& tokens = state.tokens;
    const auto doubt = [&](const std::string& w) {
        return "the asked '" + w + "' is a word of another result, not of " + answered.symbol;
    };
    const WordSet own = output_word_set(answered);
    const auto [v, e] = find_question_verb(tokens);
    const bool verb = is_question_verb_at(tokens, v);
    const std::size_t start = verb ? v + 1 : 0;
    const QuantityPhrase phrase =
        asked_phrase(tokens).empty() ? QuantityPhrase{} : read_quantity_phrase(tokens, start, e);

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
        if (passed_over(w) || own.contains(w) || !others().second.contains(w)) continue;
        if (!name) name = text_words(capability.name);
        if (!telling) telling = value_telling_words(tokens, 0, tokens.size());
        if (!holds(*name, w) && !telling->contains(w)) return doubt(w);
    }
    return std::nullopt;
}

struct SaidWord {
    std::string word;  // folded
    std::size_t position;
    bool after;
};

// The words said with a value, as the stated context words are read (at most six word tokens
// before it and three after, up to a value, a comma, a clause end or "and"), less those after it
// that stand next to the following value, which belong to it ("7 with variance 4").
std::vector<SaidWord> words_said_with(const std::vector<Token>& tokens, std::size_t position, std::size_t span) {
    std::vector<SaidWord> words;
    const auto ends = [](const Token& t) { return is_value(t) || is_context_end_symbol(t) || t.text == "and"; };
    const auto take = [&](std::size_t k, bool after) {
        for (auto piece : split_on(tokens[k].text, '-')) {
            std::string f = fold_word(without_apostrophes(piece));
            if (!is_stop_word(f)) words.push_back({std::move(f), k, after});
        }
    };
    std::size_t n = 0;
    for (std::size_t k = position; k > 0 && n < 6; --k) {
        if (ends(tokens[k - 1])) break;
        if (tokens[k - 1].kind != TokenKind::Word) continue;
        take(k - 1, false);
        ++n;
    }
    std::size_t next = tokens.size();
    std::size_t m = 0;
    for (std::size_t k = position + span + 1; k < tokens.size() && m < 3; ++k) {
        if (ends(tokens[k])) break;
        if (tokens[k].kind != TokenKind::Word) continue;
        take(k, true);
        ++m;
    }
    for (std::size_t k = position + span + 1; k < tokens.size(); ++k)
        if (is_value(tokens[k])) {
            next = k;
            break;
        }
    std::size_t taken = 0;
    std::size_t theirs_from = next;
    for (std::size_t k = next; next < tokens.size() && k > position + span + 1 && taken < 2; --k)
        if (tokens[k - 1].kind == TokenKind::Word) {
            theirs_from = k - 1;
            ++taken;
        }
    std::erase_if(words, [&](const SaidWord& w) { return w.after && w.position >= theirs_from; });
    return words;
}

// The positions of the asked phrase's head words.
std::pair<std::size_t, std::size_t> asked_head_span(const std::vector<Token>& tokens) {
    const auto head = asked_phrase(tokens);
    if (head.empty()) return {0, 0};
    const auto [v, e] = find_question_verb(tokens);
    for (std::size_t k = is_question_verb_at(tokens, v) ? v + 1 : 0; k < e && k < tokens.size(); ++k)
        if (tokens[k].kind == TokenKind::Word && without_apostrophes(tokens[k].text) == head.front())
            return {k, k + head.size()};
    return {0, 0};
}

}  // namespace

std::pair<std::size_t, std::size_t> asking_clause(const std::vector<Token>& tokens) {
    const auto [v, e] = find_question_verb(tokens);
    if (!is_question_verb_at(tokens, v)) return {0, tokens.size()};
    return {v, e};
}

std::optional<std::string> said_with_doubt(const PlacementState& state, std::size_t position, std::size_t span,
                                           const InputDecl& input) {
    const auto& tokens = state.tokens;
    const std::string& raw = tokens[position].raw;
    const auto said = words_said_with(tokens, position, span);
    const WordSet own = input_word_set(input);
    // A word of what the question asks ("Posterior variances with prior Dirichlet(2, 2, 2, 2)") says
    // nothing of the value.
    std::optional<std::pair<std::size_t, std::size_t>> asked;
    for (const auto& c : said) {
        if (!is_meaning_changing_word(c.word) || own.contains(c.word)) continue;
        if (!asked) asked = asked_head_span(tokens);
        if (c.position < asked->first || c.position >= asked->second)
            return "the word '" + c.word + "' said with " + raw + " is not read";
    }

    // The words that placed it: at least one a whole word of the input's, or a piece said with all
    // its fellows.
    WordSet said_set;
    for (const auto& c : said) said_set.insert(c.word);
    WordSet whole;
    std::vector<std::pair<std::string, std::vector<std::string>>> compounds;  // as written, folded pieces
    for (const auto& t : tokenize_text(input.meaning)) {
        if (t.kind != TokenKind::Word) continue;
        const std::string w = without_apostrophes(t.text);
        if (w.find('-') == std::string::npos) {
            whole.insert(fold_word(w));
            continue;
        }
        compounds.emplace_back(w, split_folded_words(w, '-'));
    }
    // A piece of the symbol is a word of its own ("sd" of prior_sd), unless the meaning holds it only
    // inside a hyphenated word that the symbol merely spells with "_" (half_width).
    for (const auto& piece : split_folded_words(to_lower(input.symbol), '_'))
        if (!piece.empty() &&
            std::none_of(compounds.begin(), compounds.end(), [&](const auto& c) { return holds(c.second, piece); }))
            whole.insert(piece);
    std::optional<std::string> piece_doubt;
    for (const auto& c : said) {
        if (!own.contains(c.word)) continue;
        if (whole.contains(c.word)) return std::nullopt;
        for (const auto& [written, pieces] : compounds) {
            if (!holds(pieces, c.word)) continue;
            if (std::all_of(pieces.begin(), pieces.end(),
                            [&](const std::string& p) { return p.empty() || said_set.contains(p); }))
                return std::nullopt;
            if (!piece_doubt)
                piece_doubt = "the word '" + c.word + "' said with " + raw + " is only a piece of '" + written + "'";
        }
    }
    return piece_doubt;
}

bool named_by_first_part(const Capability& capability, const std::vector<Token>& tokens, const std::string& target) {
    const auto selected = selected_word(asked_words(asked_phrase(tokens)));
    const OutputDecl* out = find_output(capability, target);
    if (!selected || !out) return false;
    const auto pieces = split_folded_words(to_lower(out->symbol), '_');
    if (pieces.size() < 2 || !std::count(pieces.begin(), pieces.end() - 1, *selected) || pieces.back() == *selected)
        return false;
    return !holds(folded(phrase_of_text(out->meaning).head), *selected);
}

void check_asked_result(PlacementState& state) {
    auto& reading = state.reading;
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    if (is_question_verb_at(tokens, v) && asks_before_its_verb(tokens, v))
        reading.doubts.emplace_back("the question asks for something before its question verb too");
    // A result named by the asked words, or the primary one left to lead the answer by a target
    // that was unnamed.
    const bool unnamed = !reading.target && std::none_of(reading.doubts.begin(), reading.doubts.end(), [](auto& d) {
        return d == "the question does not name a result this capability gives";
    });
    if (!reading.target && !unnamed) return;
    const OutputDecl* answered = answered_output(state.capability, reading.target);
    if (!answered) return;
    if (!is_question_verb_at(tokens, v))
        if (auto d = last_clause_doubt(state, *answered)) reading.doubts.push_back(std::move(*d));
    if (auto d = of_what_doubt(state, *answered)) reading.doubts.push_back(std::move(*d));
    if (auto d = bound_doubt(state)) reading.doubts.push_back(std::move(*d));
    if (auto d = complement_doubt(tokens, *answered)) reading.doubts.push_back(std::move(*d));
    if (auto d = order_doubt(state.capability, tokens, *answered)) reading.doubts.push_back(std::move(*d));
    if (auto d = other_result_doubt(state, *answered)) reading.doubts.push_back(std::move(*d));
}

std::optional<std::string> choice_of_another(const PlacementState& state) {
    // The names of choice inputs, with the capabilities that take them.
    std::vector<std::pair<std::string, std::vector<std::string>>> choices;
    for (const auto& c : state.engine.procedures)
        for (const auto& input : c.inputs) {
            if (input.type != "choice") continue;
            const std::string w = fold_word(to_lower(input.symbol));
            auto it = std::find_if(choices.begin(), choices.end(), [&](const auto& p) { return p.first == w; });
            if (it == choices.end()) it = choices.insert(choices.end(), {w, {}});
            it->second.push_back(c.key);
        }
    if (choices.empty()) return std::nullopt;
    const auto& entries = state.index.entries;
    std::size_t own = entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key == state.capability.key) own = i;
    if (own == entries.size()) return std::nullopt;
    for (const auto& piece : word_pieces(state.tokens)) {
        const std::string w = fold_word(piece);
        const auto it = std::find_if(choices.begin(), choices.end(), [&](const auto& p) { return p.first == w; });
        if (it == choices.end() || any_word_set_contains(entries, own, w)) continue;
        bool only_theirs = true;
        for (std::size_t i = 0; i < entries.size() && only_theirs; ++i)
            if (any_word_set_contains(entries, i, w)) only_theirs = holds(it->second, entries[i].key);
        if (only_theirs) return w;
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
    const auto asked_by_phrase = asked_words(asked_phrase(tokens));
    if (holds(asked_by_phrase, fold_word(to_lower(out->symbol)))) return target;
    const auto name_head = phrase_of_text(capability.name).head;
    const auto selected = selected_word(asked_by_phrase);
    if (*target == capability.primary && selected && !name_head.empty() && fold_word(name_head.back()) == *selected)
        return target;
    const auto [v, e] = find_question_verb(tokens);
    if (named_by_first_part(capability, tokens, *target) ||
        (is_question_verb_at(tokens, v) && asks_before_its_verb(tokens, v)))
        return std::nullopt;
    // A qualifier of the result ("odds" of the diagnostic odds ratio) that the question does not say.
    WordSet q;
    for (const auto& piece : word_pieces(tokens)) q.insert(fold_word(piece));
    const auto head = phrase_of_text(out->meaning).head;
    for (std::size_t k = 0; k + 1 < head.size(); ++k) {
        const auto pieces = split_folded_words(head[k], '-');
        std::size_t pos = 0;
        if (next_content_word(pieces, pos, q)) return std::nullopt;
    }
    // An asked word the result lacks while another holds more of them ("posterior mean rate").
    const QuantityPhrase phrase = asked_phrase(tokens).empty()
                                      ? QuantityPhrase{}
                                      : read_quantity_phrase(tokens, is_question_verb_at(tokens, v) ? v + 1 : 0, e);
    if (word_of_a_fuller_result(capability, phrase, *out)) return std::nullopt;
    if (complement_doubt(tokens, *out) || order_doubt(capability, tokens, *out)) return std::nullopt;
    return target;
}

}  // namespace quorin
