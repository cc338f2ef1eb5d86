#include "ask/input_words.hpp"

#include <algorithm>
#include <utility>

#include "ask/ask.hpp"
#include "ask/output.hpp"
#include "ask/shape.hpp"
#include "base/utf8.hpp"
#include "core/engine.hpp"

namespace quorin {

// The stems of the words the capability's own texts say: its key, name, keywords, templates and example
// questions.
void add_capability_stems(WordSet& stems, const Capability& capability) {
    const auto add = [&](std::string_view text) {
        for (const auto& w : text_words(text)) stems.insert(stem_word(w));
    };
    for (const auto& piece : split_on(capability.key, '_')) add(piece);
    add(capability.name);
    for (const auto& k : capability.keywords) add(k);
    for (const auto& t : capability.templates) add(t);
    for (const auto& q : capability.questions) add(q);
}

// An input of observed data: what its meaning says before any "of" ("observed counts", "simulated outputs",
// "f(x_i) at the draws"), not a likelihood "of the data".
bool observes_data(const InputDecl& input) {
    const auto meaning = tokenize_text(input.meaning);
    for (const auto& t : meaning) {
        // What it is of or under, or an aside, says nothing of what it is ("control values c_i (same draws)").
        if (t.kind == TokenKind::Symbol && t.raw == "(" && t.spaced) break;
        if (t.kind != TokenKind::Word) continue;
        if (is(Lex::MeaningStop, t.text)) break;
        if (is(Lex::ObservedMeaning, t.text)) return true;
    }
    return false;
}

namespace {

// The stems of the content words of a quantity's name: its symbol's pieces and the head of its meaning.
void add_quantity_stems(WordSet& stems, std::string_view symbol, std::string_view meaning) {
    const auto add = [&](std::string_view w) {
        const std::string f = fold_word(to_lower(w));
        if (utf8_char_count(f) >= 3 && !passed_over(f) && f.find_first_of("0123456789") == std::string::npos)
            stems.insert(stem_word(f));
    };
    for (auto piece : split_on(symbol, '_')) add(piece);
    for (const auto& h : phrase_of_text(meaning).head)
        for (auto piece : split_on(h, '-')) add(piece);
}

// The stems of every content word of a quantity's symbol and meaning ("number of the chosen action").
WordSet full_quantity_stems(std::string_view symbol, std::string_view meaning) {
    WordSet stems;
    const auto add = [&](std::string_view w) {
        const std::string f = fold_word(to_lower(w));
        if (utf8_char_count(f) >= 3 && !passed_over(f) && f.find_first_of("0123456789") == std::string::npos)
            stems.insert(stem_word(f));
    };
    for (auto piece : split_on(symbol, '_')) add(piece);
    for (const auto& t : tokenize_text(meaning)) {
        if (t.kind != TokenKind::Word) continue;
        const std::string word = without_apostrophes(t.text);
        for (auto piece : split_on(word, '-')) add(piece);
    }
    return stems;
}

// What the texts that open with a result name ("Exact moments of a polynomial ...", "Sobol indices of a
// linear model"): the noun their opening phrase ends in.
void add_result_noun(WordSet& stems, std::string_view text) {
    const auto head = phrase_of_text(text).head;
    if (head.empty()) return;
    const std::string f = fold_word(to_lower(without_apostrophes(head.back())));
    if (utf8_char_count(f) >= 3 && !passed_over(f)) stems.insert(stem_word(f));
}

}  // namespace

bool lays_out(std::string_view stem) { return is_stem(Lex::Layout, stem); }

bool names_data(std::string_view w) { return is(Lex::DataWord, w); }

bool says_observed(std::string_view word) { return is(Lex::Observing, word); }

namespace {

// What every input of a capability shares: the words of each of its quantities, the nouns its texts open
// with, the stems of its texts and which inputs hold observed data.
struct Shared {
    std::vector<WordSet> inputs, outputs;
    std::vector<WordSet> input_meanings, output_meanings;  // every content word of each
    WordSet results, texts;
    std::vector<bool> data;
};

Shared shared_words(const Capability& capability) {
    Shared sh;
    for (const auto& input : capability.inputs) {
        add_quantity_stems(sh.inputs.emplace_back(), input.symbol, input.meaning);
        sh.input_meanings.push_back(full_quantity_stems(input.symbol, input.meaning));
        sh.data.push_back(observes_data(input));
    }
    for (const auto& out : capability.outputs) {
        add_quantity_stems(sh.outputs.emplace_back(), out.symbol, out.meaning);
        sh.output_meanings.push_back(full_quantity_stems(out.symbol, out.meaning));
    }
    add_result_noun(sh.results, capability.name);
    for (const auto& t : capability.templates) add_result_noun(sh.results, t);
    for (const auto& q : capability.questions) add_result_noun(sh.results, q);
    add_capability_stems(sh.texts, capability);
    return sh;
}

// What a name is judged against: the input's head, the transform it says and the nouns of its head.
void read_texts(InputWords& lw, const InputDecl& input) {
    lw.texts = input_word_set(input);
    lw.text_stems = stem_set(lw.texts);
    lw.meaning = tokenize_text(input.meaning);
    for (const auto& h : read_quantity_phrase(lw.meaning, 0, lw.meaning.size()).head)
        for (auto& piece : split_folded_words(h, '-')) {
            if (meaning_kind_of(piece) == MeaningKind::Transform) lw.transform = h;
            if (is_content_word(piece) && !is(Lex::Container, piece) && piece.find('_') == std::string::npos)
                lw.nouns.push_back(piece);
            lw.head_words.insert(std::move(piece));
        }
    // Not one an aside cuts short ("pre-test (prior) probability").
    const auto phrase = read_quantity_phrase(lw.meaning, 0, lw.meaning.size());
    if (const std::size_t n = phrase.head.size(); n > 0 && phrase.head.back().find('-') != std::string::npos) {
        const std::size_t next = phrase.at[n - 1] + 1;
        const bool aside =
            next + 1 < lw.meaning.size() && lw.meaning[next].raw == "(" && lw.meaning[next + 1].kind == TokenKind::Word;
        if (!aside) lw.compound = phrase.head.back();
    }
    // A symbol that says a transform says what it is of too ("log_evidences": the log of evidences).
    const auto symbol = split_folded_words(to_lower(input.symbol), '_');
    for (const auto& piece : symbol)
        if (meaning_kind_of(piece) == MeaningKind::Transform) {
            if (!lw.transform) lw.transform = piece;
            lw.head_words.insert(symbol.begin(), symbol.end());
        }
    // In favour of the event without naming what it favours ("odds in favour"): a direction said with it is
    // said of that event, whatever the words after it name ("4 against rain").
    for (std::size_t k = 0; k < lw.meaning.size(); ++k)
        if (lw.meaning[k].kind == TokenKind::Word && is(Lex::Favour, lw.meaning[k].text)) {
            lw.favours = k + 1 == lw.meaning.size() || lw.meaning[k + 1].text != "of";
            break;
        }
}

InputWords input_words(const Engine& engine, const Capability& capability, std::size_t at, const Shared& sh) {
    const InputDecl& input = capability.inputs[at];
    InputWords lw;
    WordSet own = input_word_set(input);
    for (auto& piece : split_folded_words(to_lower(input.symbol), '_')) own.insert(std::move(piece));
    own.insert(to_lower(input.kind));
    if (const QuantityKind* kind = find_kind(engine, input.kind)) {
        add_text_words(own, kind->name);
        add_text_words(own, kind->unit);
    }
    for (const auto& w : WordSet(own))
        if (w.find('-') != std::string::npos) extend_split_folded(own, w, '-');
    for (const auto& [one, many] : irregular_plurals())
        if (own.contains(one)) own.insert(std::string(many));
    for (const auto& w : own) lw.own.insert(spelled_stem(w));
    const auto holds = [&](std::string_view w) { return own.contains(fold_word(w)); };
    const bool share = std::any_of(own.begin(), own.end(), [](auto& w) { return is_share_word(w); });
    if (share) lw.own.insert(share_stems().begin(), share_stems().end());
    for (const auto& f : fellow_words())
        if (holds(f.word) && (share || !f.of_a_share))
            for (auto w : f.fellows) lw.own.insert(stem_word(w));
    // Times are said in any unit of time.
    const auto head = phrase_of_text(input.meaning).head;
    if (std::any_of(head.begin(), head.end(), [](auto& w) { return is_time_word(stem_word(fold_word(to_lower(w)))); }))
        lw.own.insert(lexicon_stems(Lex::Time).begin(), lexicon_stems(Lex::Time).end());
    for (const auto kind : {MeaningKind::Burden, MeaningKind::Gain})
        if (std::any_of(own.begin(), own.end(), [&](auto& w) { return meaning_kind_of(w) == kind; })) {
            for (auto& stem : kind_stems(kind)) lw.own.insert(std::move(stem));
            lw.other_kind = kind_stems(kind == MeaningKind::Burden ? MeaningKind::Gain : MeaningKind::Burden);
            break;
        }
    // The likelihood of the data is its probability under each hypothesis.
    lw.probability_of_data = holds("likelihood");
    const auto add_symbol = [&](const std::string& symbol) {
        if (symbol.find('_') == std::string::npos) lw.symbols.insert(fold_word(to_lower(symbol)));
    };
    for (std::size_t i = 0; i < capability.inputs.size(); ++i)
        if (i != at) {
            lw.quantities.push_back(sh.inputs[i]);
            lw.meanings.push_back(sh.input_meanings[i]);
            add_symbol(capability.inputs[i].symbol);
        }
    for (std::size_t i = 0; i < capability.outputs.size(); ++i) {
        lw.quantities.push_back(sh.outputs[i]);
        lw.meanings.push_back(sh.output_meanings[i]);
        add_symbol(capability.outputs[i].symbol);
    }
    for (const auto& stem : sh.results) lw.quantities.push_back({stem});
    for (const auto& q : lw.quantities)
        for (const auto& stem : q)
            if (!lw.own.contains(stem) && !lays_out(stem)) lw.others.insert(stem);
    for (const auto& q : lw.meanings)
        for (const auto& stem : q)
            if (!lw.own.contains(stem) && !lays_out(stem)) lw.said_of_others.insert(stem);
    for (const auto& stem : sh.texts)
        if (!lw.others.contains(stem)) lw.capability.insert(stem);
    for (const auto& h : head)
        for (auto piece : split_on(h, '-')) lw.head.insert(spelled_stem(fold_word(to_lower(piece))));
    for (auto piece : split_on(input.symbol, '_')) lw.head.insert(spelled_stem(fold_word(to_lower(piece))));
    read_texts(lw, input);
    lw.list = takes_a_list(input);
    lw.whole = input.type == "integer";
    lw.counts = lw.own.contains(stem_word("count"));
    lw.data = sh.data[at];
    for (std::size_t i = 0; i < sh.data.size(); ++i) lw.other_data = lw.other_data || (i != at && sh.data[i]);
    return lw;
}

}  // namespace

CapabilityWords capability_words_of(const Engine& engine, const Capability& capability) {
    CapabilityWords words;
    words.name = content_words_of_text(capability.name);
    for (const auto& input : capability.inputs) {
        add_text_words(words.input_words, input.meaning);
        extend_split_folded(words.input_words, to_lower(input.symbol), '_');
    }
    const Shared sh = shared_words(capability);
    for (std::size_t i = 0; i < capability.inputs.size(); ++i)
        words.inputs.push_back(input_words(engine, capability, i, sh));
    words.vocabulary = capability_vocabulary(capability);
    words.name_stems = stem_set(text_word_set(capability.name));
    words.said = words.vocabulary;
    add_capability_stems(words.said, capability);
    return words;
}

bool takes_a_list(const InputDecl& input) {
    return input.type == "vector" || input.type == "matrix" || input.type == "edges";
}

WordSet capability_vocabulary(const Capability& capability) {
    WordSet ns;
    add_text_words(ns, capability.name);
    for (const auto& out : capability.outputs) {
        add_text_words(ns, out.meaning);
        ns.insert(fold_word(to_lower(out.symbol)));
    }
    for (const auto& input : capability.inputs) add_text_words(ns, input.meaning);
    for (const auto& k : capability.keywords) add_text_words(ns, k);
    return ns;
}

}  // namespace quorin
