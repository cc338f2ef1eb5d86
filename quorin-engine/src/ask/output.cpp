/*
 * Works out which output of a capability a question asks for. asked_output drives it: the head
 * words of the asked phrase are folded and filtered, one of them is selected, the outputs it names
 * become candidates, and each candidate is scored on how many asked words it covers and how many
 * extra words it carries. A result is returned only when one output stands out; without a selected
 * word the words of the question's verb clause decide instead. The rest builds the word sets this
 * scoring compares and steps through a capability's inputs by type, with the position held by the
 * caller.
 */
#include "ask/output.hpp"
#include "ask/shape.hpp"
#include "base/utf8.hpp"

#include <algorithm>

#include "ask/index.hpp"
#include "core/engine.hpp"

namespace quorin {

const OutputDecl* find_output(const Capability& capability, std::string_view symbol) {
    for (const auto& out : capability.outputs)
        if (out.symbol == symbol) return &out;
    return nullptr;
}

// Doubled, leading or trailing underscores give empty pieces, which are skipped so that no empty
// word enters the set.
WordSet meaning_and_symbol_words(std::string_view meaning, std::string_view symbol) {
    WordSet s = text_word_set(meaning);
    const std::string low = to_lower(symbol);  // the pieces are views into it
    for (auto piece : split_on(low, '_'))
        if (!piece.empty()) s.insert(fold_word(piece));
    return s;
}

WordSet output_word_set(const OutputDecl& out) {
    WordSet s = meaning_and_symbol_words(out.meaning, out.symbol);
    // For a symbol such as p_value the pieces p and value are already in the set; this adds the
    // joined form, so a question that writes the symbol out in full matches too.
    s.insert(fold_word(to_lower(out.symbol)));
    return s;
}

namespace {

// The folded last head word of a text's quantity phrase, or empty.
std::string last_head_word(std::string_view text) {
    const auto head = phrase_of_text(text).head;
    return head.empty() ? std::string() : fold_word(head.back());
}

bool named_by(const OutputDecl& out, const std::string& word) {
    auto head = last_head_word(out.meaning);
    if (!head.empty() && head == word) return true;
    const std::string low = to_lower(out.symbol);  // the pieces are views into it
    for (auto piece : split_on(low, '_'))
        if (fold_word(piece) == word) return true;
    return false;
}

// Counts matched over the asked list, so a word asked twice counts twice, while other_words counts
// distinct words of the meaning that were not asked.
OutputEvidence evidence_of(const OutputDecl& out, const WordSet& record, const WordSet& asked_set,
                           const std::vector<std::string>& asked) {
    WordSet other;
    for (auto& w : text_words(out.meaning))
        if (!asked_set.contains(w) && !is_dataset_word(w)) other.insert(std::move(w));
    for (const auto& t : tokenize_text(out.meaning)) {
        if (t.kind != TokenKind::Word) continue;
        auto cs = utf8_decode(t.raw);
        // A lone capital letter is counted even if the question has it, so an output with such a
        // label never reaches zero other words. The prefix keeps it apart from the plain folded
        // word.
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

// Scores each output by the words it shares with the verb clause and answers only for a clear
// winner: scores 2 and 1 give the first, while 2 and 2, or all zero, give nothing.
std::optional<std::string> clause_rule(const Capability& c, const std::vector<Token>& tokens,
                                       const QuestionShape* shape) {
    auto [v, e] = shape ? std::pair(shape->verb, shape->verb_end) : find_question_verb(tokens);
    WordSet clause;
    for (std::size_t k = v; k < e && k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        std::string f = fold_word(without_apostrophes(tokens[k].text));
        if (!is_stop_word(f) && !is_dataset_word(f)) clause.insert(std::move(f));
    }
    // The comparison below reads scores[0], so there must be at least one output.
    if (c.outputs.empty()) return std::nullopt;
    std::vector<std::pair<std::size_t, std::size_t>> scores;  // (score, output position)
    for (std::size_t k = 0; k < c.outputs.size(); ++k) {
        WordSet s = text_word_set(c.outputs[k].meaning);
        s.insert(fold_word(to_lower(c.outputs[k].symbol)));
        scores.emplace_back(shared_word_count(s, clause), k);
    }
    std::stable_sort(scores.begin(), scores.end(), [](auto& a, auto& b) { return a.first > b.first; });
    if (scores[0].first > 0 && (scores.size() == 1 || scores[1].first < scores[0].first))
        return c.outputs[scores[0].second].symbol;
    return std::nullopt;
}

}  // namespace

// Order matters, because selected_word searches from the end. If folding changes nothing and no
// word is filtered out, "half-width" gives half-width, half, width, and width is then selected.
std::vector<std::string> asked_words(const std::vector<std::string>& head) {
    std::vector<std::string> out;
    auto keep = [&](std::string w) {
        if (!is_stop_word(w) && !is_dataset_word(w)) out.push_back(std::move(w));
    };
    for (const auto& w : head) {
        keep(fold_word(w));
        if (w.find('-') != std::string::npos)
            for (auto piece : split_on(w, '-'))
                if (!piece.empty()) keep(fold_word(piece));
    }
    return out;
}

// A single asked word is taken even if it is one character long: {t} gives t, {mean, t} gives
// mean, and {s, t} or an empty list gives nothing. Length is in characters, not bytes, so a lone
// Greek letter counts as one.
std::optional<std::string> selected_word(const std::vector<std::string>& asked) {
    if (asked.size() == 1) return asked[0];
    for (auto it = asked.rbegin(); it != asked.rend(); ++it)
        if (utf8_char_count(*it) >= 2) return *it;
    return std::nullopt;
}

std::vector<WordSet> output_word_sets(const Capability& capability) {
    std::vector<WordSet> sets;
    sets.reserve(capability.outputs.size());
    for (const auto& out : capability.outputs) sets.push_back(output_word_set(out));
    return sets;
}

// word_sets is indexed by output position, so it must come from the same capability, and every
// position must be within it. Outputs lacking the selected word are dropped, so the result can be
// shorter than positions; each entry carries its symbol for that reason.
std::vector<OutputEvidence> output_evidence(const Capability& capability, const std::vector<WordSet>& word_sets,
                                            const std::vector<std::size_t>& positions, const std::string& selected,
                                            const std::vector<std::string>& asked) {
    const WordSet asked_set(asked.begin(), asked.end());
    std::vector<OutputEvidence> out;
    for (auto d : positions) {
        if (word_sets[d].empty() || !word_sets[d].contains(selected)) continue;
        out.push_back(evidence_of(capability.outputs[d], word_sets[d], asked_set, asked));
    }
    return out;
}

std::vector<std::size_t> outputs_named_by(const Capability& capability, const std::string& word) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < capability.outputs.size(); ++k)
        if (named_by(capability.outputs[k], word)) out.push_back(k);
    return out;
}

std::optional<std::string> asked_output(const Capability& c, const std::vector<Token>& tokens,
                                        const QuestionShape* shape) {
    const auto asked = asked_words(shape ? shape->asked.head : asked_phrase(tokens));

    const auto selected = selected_word(asked);
    if (!selected) return clause_rule(c, tokens, shape);

    auto positions = outputs_named_by(c, *selected);
    // When the word names no output, all of them compete, and the word-set test in output_evidence
    // narrows them.
    if (positions.empty())
        for (std::size_t k = 0; k < c.outputs.size(); ++k) positions.push_back(k);

    const auto ev = output_evidence(c, output_word_sets(c), positions, *selected, asked);
    if (!ev.empty()) {
        std::size_t m = 0;
        for (const auto& e : ev) m = std::max(m, e.matched);
        // Most matches wins outright; a tie goes to the one output with no other words. With
        // matched 1 and 1 and other_words 1 and 0, the second is chosen.
        std::vector<const OutputEvidence*> best, zero;
        for (const auto& e : ev)
            if (e.matched == m) best.push_back(&e);
        if (best.size() == 1) return best[0]->symbol;
        for (auto* e : best)
            if (e->other_words == 0) zero.push_back(e);
        if (zero.size() == 1) return zero[0]->symbol;
        // A tie that stays open ends here and does not fall through to the name rule, which serves
        // only when no output holds the selected word.
        return std::nullopt;
    }
    // The name rule: the question asks for what the capability's name says it computes.
    if (last_head_word(c.name) == *selected) {
        // The primary is used only if it is a declared output; failing that, a sole output is
        // unambiguous.
        if (find_output(c, c.primary)) return c.primary;
        if (c.outputs.size() == 1) return c.outputs[0].symbol;
    }
    return std::nullopt;
}

namespace {

// Moves pos past each input it looks at, including those it skips, so successive calls never
// return the same input twice. For types number, vector, number and nothing filled, a scalar
// cursor starting at 0 returns the first, then the third, then null. The pointer refers into
// inputs and lasts only while that vector is unchanged.
const InputDecl* next_of(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled,
                         std::initializer_list<std::string_view> types) {
    while (pos < inputs.size()) {
        const InputDecl& in = inputs[pos++];
        if (std::find(types.begin(), types.end(), in.type) != types.end() && !filled.contains(in.symbol)) return &in;
    }
    return nullptr;
}

}  // namespace

// An input with an empty type counts as a scalar.
const InputDecl* next_scalar_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled) {
    return next_of(inputs, pos, filled, {"number", "integer", ""});
}

const InputDecl* next_list_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled) {
    return next_of(inputs, pos, filled, {"vector", "matrix", "edges"});
}

const InputDecl* next_choice_input(const std::vector<InputDecl>& inputs, std::size_t& pos, const WordSet& filled) {
    return next_of(inputs, pos, filled, {"choice"});
}

// Unlike output_word_set, this leaves out the whole symbol, so one with underscores is represented
// by its pieces alone.
WordSet input_word_set(const InputDecl& input) { return meaning_and_symbol_words(input.meaning, input.symbol); }

// The position is not checked here, so it must be below entries.size().
bool any_word_set_contains(const std::vector<IndexEntry>& entries, std::size_t position, std::string_view word) {
    for (const auto& g : entries[position].groups)
        if (g.words.contains(word)) return true;
    return false;
}

}  // namespace quorin
