// Principle negation_read_past: a negation stops word reading because it may turn what the
// question states around; a negated clause that states nothing the capability reads cannot. "I
// don't have beta quantiles handy, so I'd like to approximate it" says why the person asks, and
// "the exact sd of the product XY, not the first-order approximation" rules out a result the
// capability also gives, the one its name sets the asked one against. Such a clause is read past:
// the first only when the asker says it of themselves ("I", "we") or sets an alternative aside
// ("instead of cutting equal tails"), outside the asked clause, with no
// number and no word of the capability (its name, method, assumptions, inputs and results; only its
// inputs and results for an alternative set aside, which is another method) that the question does
// not also say outside it; the
// second only when it follows the asked result after a comma and names another of the
// capability's results than the one asked. The rest of the question must then decide the reading
// by itself.
#include "ask/ruled_out.hpp"

#include <algorithm>

#include "ask/ask.hpp"
#include "ask/output.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

void add_words(WordSet& set, std::string_view text) {
    for (auto& w : text_words(text)) set.insert(std::move(w));
}

// The capability's words: its inputs and results, and unless only those are asked for, its name,
// method, keywords and assumptions.
WordSet capability_words_all(const Capability& c, bool values_only) {
    WordSet ws;
    if (!values_only) {
        add_words(ws, c.name);
        add_words(ws, c.topic);
        add_words(ws, c.method);
        for (const auto& k : c.keywords) add_words(ws, k);
        for (const auto& a : c.assumptions) add_words(ws, a);
    }
    for (const auto& in : c.inputs)
        for (auto& w : reading_words(in)) ws.insert(std::move(w));
    for (const auto& out : c.outputs)
        for (auto& w : reading_words(out)) ws.insert(std::move(w));
    return ws;
}

bool w_is(const std::vector<Token>& tokens, std::size_t k, std::string_view w) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Word && tokens[k].text == w;
}

bool is_clause_break(const std::vector<Token>& tokens, std::size_t k) {
    const Token& t = tokens[k];
    if (t.kind != TokenKind::Word) return is_clause_end_symbol(t) || in_list(t.raw, {",", ";", ":", "(", ")"});
    return in_list(t.text, {"so", "but", "because", "since", "although", "though", "while"});
}

// The content words of tokens [from, to), folded, hyphenated words also by their pieces.
std::vector<std::string> content_words(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::vector<std::string> out;
    for (std::size_t k = from; k < to; ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        const std::string w = without_apostrophes(tokens[k].text);
        if (is_negation_word(w)) continue;
        for (auto& f : text_words(w)) out.push_back(std::move(f));
    }
    return out;
}

// The clause says only that what the capability's name or keywords call unknown is not known: no
// number, a negation and "known", and every other word one of those the name says unknown.
bool restates_unknown(const Capability& capability, const std::vector<Token>& tokens, std::size_t from,
                      std::size_t to) {
    WordSet unknown;
    const auto add_after_unknown = [&](std::string_view text) {
        const auto words = text_words(text);
        for (std::size_t k = 0; k < words.size(); ++k)
            if (words[k] == "unknown")
                for (std::size_t j = k + 1; j < words.size(); ++j) unknown.insert(words[j]);
    };
    add_after_unknown(capability.name);
    for (const auto& kw : capability.keywords) add_after_unknown(kw);
    if (unknown.empty()) return false;
    bool known = false, negated = false, named = false;
    for (std::size_t j = from; j < to; ++j) {
        if (tokens[j].kind != TokenKind::Word) return false;
        const std::string w = without_apostrophes(tokens[j].text);
        if (is_negation_word(w) || w == "neither" || w == "nor") {
            negated = true;
            continue;
        }
        if (in_list(w, {"known", "know", "knows"})) {
            known = true;
            continue;
        }
        for (const auto& f : text_words(w)) {
            if (!unknown.contains(f)) return false;
            named = true;
        }
    }
    return known && negated && named;
}

}  // namespace

SaidWithout negation_read_past(const Capability& capability, const std::vector<Token>& tokens) {
    SaidWithout said;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // clauses read past, [from, to)
    const auto [v, e] = find_question_verb(tokens);
    std::optional<WordSet> own;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || !is_negation_word(without_apostrophes(tokens[k].text))) continue;
        std::size_t from = k, to = k + 1;
        while (from > 0 && !is_clause_break(tokens, from - 1)) --from;
        while (to < tokens.size() && !is_clause_break(tokens, to)) ++to;
        // "instead of cutting equal tails I'd like ...": the alternative set aside ends where the
        // asker speaks again.
        const bool set_aside = (w_is(tokens, k, "instead") && w_is(tokens, k + 1, "of")) ||
                               (w_is(tokens, k, "rather") && w_is(tokens, k + 1, "than"));
        if (set_aside) {
            from = k;
            to = k + 2;
            while (to < tokens.size() && tokens[to].kind == TokenKind::Word && !is_clause_break(tokens, to) &&
                   !in_list(without_apostrophes(tokens[to].text), {"i", "we", "id", "im", "ill", "wed", "you", "lets"}))
                ++to;
            // "b = 0.05 instead of the usual 0.1": the value set aside goes with it.
            if (to < tokens.size() && tokens[to].kind == TokenKind::Number) {
                std::size_t end = to + 1;
                if (end < tokens.size() && tokens[end].raw == "%") ++end;
                if (end == tokens.size() || is_clause_break(tokens, end) || tokens[end].text == "and") to = end;
            }
        }
        // "Neither the mean nor the variance is known": what the capability's name calls unknown.
        if (restates_unknown(capability, tokens, from, to)) {
            if (to > v && from < e) continue;
            spans.emplace_back(from, to);
            for (std::size_t j = from; j < to; ++j)
                if (tokens[j].kind == TokenKind::Word && is_negation_word(without_apostrophes(tokens[j].text)))
                    said.negations.push_back(j);
            k = to;
            continue;
        }
        bool plain = true;  // words only (and the value set aside), and one negation
        for (std::size_t j = from; j < to; ++j)
            plain = plain && (tokens[j].kind == TokenKind::Word || tokens[j].raw == "'" || tokens[j].raw == "\u2019" ||
                              tokens[j].raw == "-" || (set_aside && (tokens[j].kind == TokenKind::Number ||
                                                                     tokens[j].raw == "%"))) &&
                    (j == k || tokens[j].kind != TokenKind::Word || !is_negation_word(without_apostrophes(tokens[j].text)));
        if (!plain || from == to) continue;
        // ", not the first-order approximation": after the asked result, another one ruled out.
        const bool alternative = tokens[k].text == "not" && from == k && k > 0 && tokens[k - 1].raw == "," && k > v &&
                                 k < e + 1;
        if (alternative) {
            said.alternatives.emplace_back(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                                           tokens.begin() + static_cast<std::ptrdiff_t>(to));
        } else {
            if (to > v && from < e) continue;  // the asked clause itself
            // Said of the asker ("I don't have ...", "we must pick with no idea of ..."), never of the
            // story's data; or an alternative set aside ("instead of cutting equal tails").
            const std::string subject = without_apostrophes(tokens[from].text);
            const bool asker = in_list(subject, {"i", "we", "im", "were", "ive", "weve", "id", "wed"});
            if (!asker && !set_aside) continue;
            if (!own) own = capability_words_all(capability, set_aside);
            WordSet outside;
            for (std::size_t j = 0; j < tokens.size(); ++j)
                if ((j < from || j >= to) && tokens[j].kind == TokenKind::Word)
                    for (auto& w : text_words(without_apostrophes(tokens[j].text))) outside.insert(std::move(w));
            bool names = false;
            for (const auto& w : content_words(tokens, from, to)) names = names || (own->contains(w) && !outside.contains(w));
            if (names) continue;
        }
        spans.emplace_back(from, to);
        said.negations.push_back(k);
        k = to;
    }
    if (spans.empty()) return {};
    std::size_t s = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (s < spans.size() && k == spans[s].first) {
            k = spans[s++].second - 1;
            // The comma before a clause ruled out goes with it.
            if (!said.tokens.empty() && said.tokens.back().raw == "," && k + 1 < tokens.size() &&
                is_clause_end_symbol(tokens[k + 1])) {
                said.tokens.pop_back();
                said.original.pop_back();
            }
            continue;
        }
        said.tokens.push_back(tokens[k]);
        said.original.push_back(k);
    }
    return said;
}

bool rules_out_other_results(const Capability& capability, const SaidWithout& said,
                             const std::optional<std::string>& target) {
    if (said.alternatives.empty()) return true;
    if (!target) return false;
    WordSet asked, others;
    for (const auto& out : capability.outputs)
        for (auto& w : reading_words(out)) (out.symbol == *target ? asked : others).insert(std::move(w));
    for (const auto& clause : said.alternatives) {
        bool other = false;
        for (const auto& w : content_words(clause, 0, clause.size())) {
            if (asked.contains(w)) return false;
            other = other || others.contains(w);
        }
        if (!other) return false;
    }
    return true;
}

}  // namespace quorin
