// Whether the capability gives the quantity the question asks for: the asked output, its
// qualifiers, the asked phrase against the target and the inputs, and the asked words against
// the capability's own words.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ask/output.hpp"
#include "ask/place.hpp"
#include "base/utf8.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

const OutputDecl* find_output(const Capability& capability, std::string_view symbol) {
    for (const auto& out : capability.outputs)
        if (out.symbol == symbol) return &out;
    return nullptr;
}

void insert_all(WordSet& set, std::vector<std::string> words) {
    for (auto& w : words) set.insert(std::move(w));
}

// The question's folded words.
WordSet question_words(const std::vector<Token>& tokens) {
    WordSet q;
    for (const auto& piece : word_pieces(tokens)) q.insert(fold_word(piece));
    return q;
}

bool passed_over(std::string_view w) { return is_stop_word(w) || is_dataset_word(w); }

// The words a capability answers to for its asked quantity: name, topic, keywords and the target.
WordSet capability_words(const Capability& capability, const std::optional<std::string>& target) {
    WordSet cw;
    insert_all(cw, text_words(capability.name));
    insert_all(cw, text_words(capability.topic));
    for (const auto& k : capability.keywords) insert_all(cw, text_words(k));
    if (target)
        if (const OutputDecl* out = find_output(capability, *target)) {
            insert_all(cw, text_words(out->meaning));
            const std::string low = to_lower(out->symbol);
            for (auto piece : split_on(low, '_'))
                if (!piece.empty()) cw.insert(fold_word(piece));
            cw.insert(fold_word(low));
        }
    return cw;
}

// Everything the capability names: its name, outputs, inputs and keywords.
WordSet capability_vocabulary(const Capability& capability) {
    WordSet ns;
    insert_all(ns, text_words(capability.name));
    for (const auto& out : capability.outputs) {
        insert_all(ns, text_words(out.meaning));
        ns.insert(fold_word(to_lower(out.symbol)));
    }
    for (const auto& input : capability.inputs) insert_all(ns, text_words(input.meaning));
    for (const auto& k : capability.keywords) insert_all(ns, text_words(k));
    return ns;
}

bool opens_clause(const Token& t) {
    return t.kind == TokenKind::Symbol && (is_clause_end_symbol(t) || t.raw == ":" || (t.raw == "-" && t.spaced));
}

// Without a question verb the asked phrase is read from the first word; when the question goes on
// in a clause of its own ("Gauss-Hermite rule with 5 nodes: weights?"), the opening words are a
// heading, and what is asked stands in a clause the phrase does not read.
bool goes_on_after_its_opening(const std::vector<Token>& tokens) {
    bool opened = false;
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        if (opened && tokens[k].kind == TokenKind::Word) return true;
        opened = opened || opens_clause(tokens[k]);
    }
    return false;
}

// After a colon, words that end in a clause of their own before the question verb ask too ("Payoffs
// ...: best expected value; also which action"): two things are asked, and the phrase reads one.
bool asks_before_its_verb(const std::vector<Token>& tokens, std::size_t v) {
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

QuantityPhrase question_asked_phrase(const std::vector<Token>& tokens) {
    if (asked_phrase(tokens).empty()) return {};
    auto [v, e] = find_question_verb(tokens);
    const bool verb = tokens[v].kind == TokenKind::Word && is_question_verb(tokens[v].text);
    if (verb ? asks_before_its_verb(tokens, v) : goes_on_after_its_opening(tokens)) return {};
    return read_quantity_phrase(tokens, verb ? v + 1 : v, e);
}

WordSet output_words(const OutputDecl& out) {
    WordSet w = word_set_from_words(text_words(out.meaning));
    const std::string low = to_lower(out.symbol);
    for (auto piece : split_on(low, '_'))
        if (!piece.empty()) w.insert(fold_word(piece));
    w.insert(fold_word(low));
    return w;
}

// The doubt about the first head word the capability does not answer to, if any.
std::optional<std::string> head_word_doubt(const std::vector<std::string>& head, const WordSet& cw) {
    for (const auto& h : head) {
        const std::string w = fold_word(h);
        if (passed_over(w)) continue;
        if (utf8_char_count(w) < 3) return "the asked quantity is written as the symbol '" + w + "'";
        bool fine = cw.contains(w);
        if (!fine && h.find('-') != std::string::npos) {
            fine = true;
            for (auto piece : split_on(h, '-')) {
                const std::string f = fold_word(piece);
                if (utf8_char_count(f) >= 3 && !passed_over(f) && !cw.contains(f)) {
                    fine = false;
                    break;
                }
            }
        }
        if (!fine) return "the asked '" + w + "' is not a word of this capability";
    }
    return std::nullopt;
}

std::optional<std::string> of_word_doubt(const std::vector<std::string>& of_words, const WordSet& ns) {
    for (const auto& o : of_words)
        for (const auto& piece : split_folded_words(o, '-')) {
            if (passed_over(piece)) continue;
            if (!ns.contains(piece))
                return "the question asks about a result of '" + piece + "', which this capability does not name";
        }
    return std::nullopt;
}

// A word of the question that the target's words lack and another result's hold: the question
// asks for that result ("the posterior probability of each model" is no best model's probability,
// "the probability that a patient gets a negative result" no chance of a positive one). The words
// looked at are those of the sentence that asks, the words passed over before its asked phrase
// ("the value of the chosen action") among them. A word that tells a value ("with prior alpha 2")
// names the input it is of instead, unless it is a word of the asked phrase itself.
std::optional<std::string> other_result_doubt(const PlacementState& state, const QuantityPhrase& phrase) {
    const Capability& capability = state.capability;
    const auto& tokens = state.tokens;
    const OutputDecl* target = find_output(capability, *state.reading.target);
    if (!target) return std::nullopt;
    const WordSet own = output_words(*target);
    WordSet asked;
    for (const auto& h : phrase.head) add_content_word(asked, h);
    for (const auto& o : phrase.of_words) add_content_word(asked, o);
    std::vector<WordSet> inputs;
    WordSet choice_words;  // a choice is told in words: they name it, not a result
    for (const auto& input : capability.inputs) {
        inputs.push_back(input_word_set(input));
        if (input.type != "choice") continue;
        for (const auto& w : inputs.back()) choice_words.insert(w);
        for (const auto& choice : input.choices)
            for (const auto& w : name_words(choice)) choice_words.insert(fold_word(w));
    }
    WordSet telling;
    for (std::size_t p = 0; p < tokens.size(); ++p)
        if (tokens[p].kind == TokenKind::Number || tokens[p].kind == TokenKind::Group)
            for (auto& c : value_context_words(tokens, p, 0)) telling.insert(std::move(c.word));
    const auto [v, e] = find_question_verb(tokens);
    const bool verb = tokens[v].kind == TokenKind::Word && is_question_verb(tokens[v].text);
    std::size_t from = v;
    while (from > 0 && !(tokens[from - 1].kind == TokenKind::Symbol &&
                         (tokens[from - 1].raw == "." || tokens[from - 1].raw == "?" || tokens[from - 1].raw == "!")))
        --from;
    // The fillers passed over before the asked phrase's first word.
    std::vector<std::string> fillers;
    for (std::size_t k = verb ? v + 1 : v; k < e && k < tokens.size() && tokens[k].kind == TokenKind::Word; ++k) {
        std::string w = without_apostrophes(tokens[k].text);
        if (!is_phrase_filler_word(w)) break;
        fillers.push_back(fold_word(w));
    }
    // What names another result: the head of its meaning or its symbol; and what its meaning says
    // it is of, unless the capability's name says that too ("median of the distribution", in the
    // credible interval of a beta distribution).
    const std::vector<std::string> name_words_folded = text_words(capability.name);
    const WordSet name(name_words_folded.begin(), name_words_folded.end());
    WordSet named, of;
    for (const auto& out : capability.outputs) {
        if (&out == target) continue;
        const auto meaning = tokenize_text(out.meaning);
        const QuantityPhrase q = read_quantity_phrase(meaning, 0, meaning.size());
        for (const auto& h : q.head) named.insert(fold_word(h));
        for (const auto& o : q.of_words) of.insert(fold_word(o));
        named.insert(fold_word(to_lower(out.symbol)));
    }
    const auto names_another = [&](const std::string& w) -> std::optional<std::string> {
        if (named.contains(w) || (of.contains(w) && !name.contains(w)))
            return "the asked '" + w + "' is a word of another result, not of " + target->symbol;
        return std::nullopt;
    };
    for (const auto& w : fillers)
        if (!own.contains(w))
            if (auto d = names_another(w)) return d;
    for (std::size_t k = from; k < e && k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind != TokenKind::Word) continue;
        const std::string w = fold_word(without_apostrophes(t.text));
        if (passed_over(w) || own.contains(w) || utf8_char_count(w) < 2) continue;
        if (choice_words.contains(w)) continue;
        if (!asked.contains(w) && telling.contains(w) &&
            std::any_of(inputs.begin(), inputs.end(), [&](const WordSet& in) { return in.contains(w); }))
            continue;
        if (auto d = names_another(w)) return d;
    }
    return std::nullopt;
}

// The folded head words of a text's quantity phrase.
std::vector<std::string> folded_head(std::string_view text) {
    const auto tokens = tokenize_text(text);
    std::vector<std::string> out;
    for (const auto& h : read_quantity_phrase(tokens, 0, tokens.size()).head)
        if (!is_stop_word(h)) out.push_back(fold_word(h));
    return out;
}

// The question asks for what the capability is named for ("what Beta prior is that?"), and the
// target is another result than the primary one that the selected word names only as the first
// part of its symbol (prior_sample_size): the question asked for no such result.
std::optional<std::string> named_for_doubt(const PlacementState& state, const QuantityPhrase& phrase) {
    const Capability& c = state.capability;
    const std::string& target = *state.reading.target;
    std::vector<std::string> asked_head;
    for (const auto& h : phrase.head)
        if (!is_stop_word(h)) asked_head.push_back(fold_word(h));
    if (target == c.primary || asked_head.empty() || asked_head != folded_head(c.name)) return std::nullopt;
    const OutputDecl* out = find_output(c, target);
    if (!out) return std::nullopt;
    const auto meaning_head = folded_head(out->meaning);
    const auto pieces = split_folded_words(to_lower(out->symbol), '_');
    const std::string& word = asked_head.back();
    // Named by the first part of its symbol, which says what kind of result it is, not what it is.
    if (std::find(meaning_head.begin(), meaning_head.end(), word) != meaning_head.end() ||
        std::find(pieces.begin(), pieces.end() - 1, word) == pieces.end() - 1)
        return std::nullopt;
    return "the question asks for what this capability is named for, not for " + target;
}

}  // namespace

void check_target(PlacementState& state) {
    auto& reading = state.reading;
    reading.target = asked_output(state.capability, state.tokens);
    if (!reading.target) {
        reading.doubts.emplace_back("the question does not name a result this capability gives");
        return;
    }
    const OutputDecl* out = find_output(state.capability, *reading.target);
    if (!out) return;
    const auto meaning = tokenize_text(out->meaning);
    const auto head = read_quantity_phrase(meaning, 0, meaning.size()).head;
    if (head.size() < 2) return;
    // "lower bound": every head word before the last says which of several results is meant.
    const WordSet q = question_words(state.tokens);
    for (std::size_t k = 0; k + 1 < head.size(); ++k) {
        const auto pieces = split_folded_words(head[k], '-');
        std::size_t pos = 0;
        if (auto missing = next_content_word(pieces, pos, q)) {
            reading.doubts.push_back("the result is the '" + *missing + "' one, which the question does not say");
            return;
        }
    }
}

void check_asked_quantity(PlacementState& state) {
    const Capability& capability = state.capability;
    auto& reading = state.reading;
    const QuantityPhrase phrase = question_asked_phrase(state.tokens);
    if (phrase.head.empty()) reading.doubts.emplace_back("the question does not say which quantity it asks for");

    if (reading.target) {
        WordSet aw;
        for (const auto& h : phrase.head) add_content_word(aw, h);
        for (const auto& o : phrase.of_words) add_content_word(aw, o);
        WordSet tw;
        for (const auto& out : capability.outputs)
            if (out.symbol == *reading.target) {
                insert_all(tw, text_words(out.meaning));
                tw.insert(fold_word(to_lower(out.symbol)));
            }
        const std::size_t n = shared_word_count(aw, tw);
        reading.score_adjustment = static_cast<float>(n);
        if (*reading.target == capability.primary) reading.score_adjustment += 1.5f;
        for (const auto& input : capability.inputs)
            if (shared_word_count(aw, input_word_set(input)) > n) {
                reading.doubts.push_back("the asked quantity is the input " + input.symbol);
                break;
            }
    }

    if (!phrase.head.empty())
        if (auto doubt = head_word_doubt(phrase.head, capability_words(capability, reading.target)))
            reading.doubts.push_back(std::move(*doubt));
    if (!phrase.of_words.empty())
        if (auto doubt = of_word_doubt(phrase.of_words, capability_vocabulary(capability)))
            reading.doubts.push_back(std::move(*doubt));
    if (reading.target) {
        if (auto doubt = other_result_doubt(state, phrase)) reading.doubts.push_back(std::move(*doubt));
        if (auto doubt = named_for_doubt(state, phrase)) reading.doubts.push_back(std::move(*doubt));
    }
}

}  // namespace quorin
