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

// Principle: "not correlated", "they aren't dependent" restate the independence that the capability
// assumes, in the negated words of its opposite; only such words, and only of such a capability.
bool restates_assumed_independence(const Capability& capability, const std::vector<Token>& tokens, std::size_t from,
                                   std::size_t to) {
    const bool assumed = std::any_of(capability.assumptions.begin(), capability.assumptions.end(),
                                     [](const std::string& a) { return a.find("independent") != std::string::npos; });
    if (!assumed) return false;
    bool opposite = false;
    for (std::size_t j = from; j < to; ++j) {
        const std::string w = without_apostrophes(tokens[j].text);
        if (tokens[j].kind != TokenKind::Word) return false;
        if (in_list(w, {"correlated", "dependent"})) {
            opposite = true;
        } else if (!is_negation_word(w) && !in_list(w, {"they", "are", "is", "the", "inputs", "two", "and"})) {
            return false;
        }
    }
    return opposite;
}

// Principle: a clause that says what the story does not give ("with no distribution given", "it
// doesn't say which distribution", "the supplier gives no distribution", "no information on the
// shape") states no value, so it cannot turn one
// around; what it lacks must still come from elsewhere, or the reading asks for it.
bool says_not_given(const std::vector<Token>& tokens, std::size_t negation, std::size_t to) {
    // "the supplier gives no distribution", "with no information on the distribution"
    if (negation > 0 && tokens[negation].text == "no" && in_list(tokens[negation - 1].text, {"gives", "give", "gave"}))
        return true;
    if (negation + 1 < to && in_list(tokens[negation + 1].text, {"information", "details", "indication"})) return true;
    for (std::size_t j = negation + 1; j < to; ++j)
        if (tokens[j].kind == TokenKind::Word &&
            in_list(tokens[j].text, {"given", "stated", "specified", "provided", "quoted", "mentioned", "available",
                                     "say", "says", "state", "states", "specify", "specifies"}))
            return true;
    return false;
}

// The tokens outside the spans read past, [from, to) each and in order, with their positions;
// `comma_goes` drops the comma before a span that a clause end follows.
void keep_outside(const std::vector<Token>& tokens, const std::vector<std::pair<std::size_t, std::size_t>>& spans,
                  SaidWithout& said, bool comma_goes) {
    std::size_t s = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (s < spans.size() && k == spans[s].first) {
            k = spans[s++].second - 1;
            // The comma before a clause ruled out goes with it.
            if (comma_goes && !said.tokens.empty() && said.tokens.back().raw == "," && k + 1 < tokens.size() &&
                is_clause_end_symbol(tokens[k + 1])) {
                said.tokens.pop_back();
                said.original.pop_back();
            }
            continue;
        }
        said.tokens.push_back(tokens[k]);
        said.original.push_back(k);
    }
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
        // "±0.05 mm with no information on the distribution": what is not given starts its own clause.
        if (says_not_given(tokens, k, to))
            for (std::size_t j = k; j > from; --j)
                if (w_is(tokens, j - 1, "with") || w_is(tokens, j - 1, "and")) {
                    from = j - 1;
                    break;
                }
        bool plain = true;  // words only (and the value set aside), and one negation
        for (std::size_t j = from; j < to; ++j)
            plain = plain && (tokens[j].kind == TokenKind::Word || tokens[j].raw == "'" || tokens[j].raw == "\u2019" ||
                              tokens[j].raw == "-" || (set_aside && (tokens[j].kind == TokenKind::Number ||
                                                                     tokens[j].raw == "%"))) &&
                    (j == k || tokens[j].kind != TokenKind::Word || !is_negation_word(without_apostrophes(tokens[j].text)));
        if (!plain || from == to) continue;
        // ", not the first-order approximation": after the asked result, another one ruled out; so does
        // the asker refusing one ("I don't want the first-order approximation").
        const std::string first = without_apostrophes(tokens[from].text);
        const bool refused = k + 1 < to && in_list(first, {"i", "we"}) &&
                             in_list(tokens[k + 1].text, {"want", "need"}) && from + 1 == k;
        const bool alternative =
            (tokens[k].text == "not" && from == k && k > 0 && tokens[k - 1].raw == "," && k > v && k < e + 1) ||
            refused;
        if (alternative) {
            said.alternatives.emplace_back(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                                           tokens.begin() + static_cast<std::ptrdiff_t>(to));
        } else {
            if (to > v && from < e) continue;  // the asked clause itself
            // Said of the asker ("I don't have ...", "we must pick with no idea of ..."), never of the
            // story's data; or an alternative set aside ("instead of cutting equal tails").
            const std::string subject = without_apostrophes(tokens[from].text);
            const bool asker = in_list(subject, {"i", "we", "im", "were", "ive", "weve", "id", "wed"});
            if (restates_assumed_independence(capability, tokens, from, to)) {
                spans.emplace_back(from, to);
                said.negations.push_back(k);
                k = to;
                continue;
            }
            if (!asker && !set_aside && !says_not_given(tokens, k, to)) continue;
            if (!own) own = capability_words_all(capability, set_aside);
            WordSet outside;
            for (std::size_t j = 0; j < tokens.size(); ++j)
                if ((j < from || j >= to) && tokens[j].kind == TokenKind::Word)
                    for (auto& w : text_words(without_apostrophes(tokens[j].text))) outside.insert(std::move(w));
            bool names = false;
            for (const auto& w : content_words(tokens, from, to)) names = names || (own->contains(w) && !outside.contains(w));
            if (names && !says_not_given(tokens, k, to)) continue;
        }
        spans.emplace_back(from, to);
        said.negations.push_back(k);
        k = to;
    }
    if (spans.empty()) return {};
    keep_outside(tokens, spans, said, true);
    return said;
}

// Principle aside_read_past: an aside in brackets describes the word or the result it follows
// and asks nothing of its own, when it spells out that word ("HDI (highest density interval)"),
// says what the result is of or where it stands ("sd (of the normal centred at the mode)",
// "break-even probability (where expected values are equal)"), or speaks of the asker ("upper
// limit (the lower one I have)"); what an aside adds after a comma is told of it ("estimate (the
// integral, with its standard error to follow)"). Read as they are, their words would name another
// result than the one asked. Only asides of words: one with a value or a formula states something.
SaidWithout aside_read_past(const std::vector<Token>& tokens) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // read past, [from, to)
    for (std::size_t open = 1; open < tokens.size(); ++open) {
        if (tokens[open].raw != "(" || !tokens[open].spaced) continue;
        std::size_t close = open + 1, comma = 0;
        bool words_only = true;
        for (; close < tokens.size() && tokens[close].raw != ")"; ++close) {
            const Token& t = tokens[close];
            if (t.raw == "," && comma == 0) comma = close;
            words_only = words_only && (t.kind == TokenKind::Word || in_list(t.raw, {",", "-", "'", "\u2019"}));
        }
        if (close >= tokens.size() || close < open + 2 || !words_only) continue;
        // Spelled out: the initials of its words are the word before it.
        std::string initials;
        for (std::size_t k = open + 1; k < close; ++k)
            for (const auto& piece : split_folded_words(tokens[k].text, '-'))
                if (!piece.empty()) initials += piece[0];
        const std::string before = fold_word(tokens[open - 1].text);
        if (tokens[open - 1].kind == TokenKind::Word && initials.size() >= 2 && initials == before) {
            spans.emplace_back(open, close + 1);
            open = close;
            continue;
        }
        // The rest only where the aside closes the question.
        std::size_t end = close + 1;
        while (end < tokens.size() && is_clause_end_symbol(tokens[end])) ++end;
        if (end != tokens.size()) continue;
        const std::string first = without_apostrophes(tokens[open + 1].text);
        bool asker = false;
        for (std::size_t k = open + 1; k < close; ++k)
            asker = asker || in_list(without_apostrophes(tokens[k].text),
                                     {"i", "we", "my", "our", "me", "us", "im", "ive", "id", "weve", "wed"});
        if (asker || in_list(first, {"of", "for", "where", "when", "which", "that", "whose", "at"}))
            spans.emplace_back(open, close + 1);
        else if (comma > 0 && comma + 1 < close)
            spans.emplace_back(comma, close);
        open = close;
    }
    if (spans.empty()) return {};
    SaidWithout said;
    keep_outside(tokens, spans, said, false);
    return said;
}

bool rules_out_other_results(const Capability& capability, const SaidWithout& said,
                             const std::optional<std::string>& target) {
    if (said.alternatives.empty()) return true;
    // With no result named, the answer leads with the primary one: that is what must not be ruled out.
    const std::string& shown = target ? *target : capability.primary;
    WordSet asked, others;
    for (const auto& out : capability.outputs)
        for (auto& w : reading_words(out)) (out.symbol == shown ? asked : others).insert(std::move(w));
    // Principle: ruling out what the capability does not give is harmless ("the exact sd, not a
    // simulation estimate"): no word of the clause is one of the capability's, not even by its stem
    // ("linearised" of "linear propagation"), so no result of it is what the asker sets aside.
    const WordSet all = capability_words_all(capability, false);
    const auto of_capability = [&](const std::string& w) {
        if (all.contains(w)) return true;
        if (w.size() < 6) return false;
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& c) { return c.size() >= 6 && c.compare(0, 6, w, 0, 6) == 0; });
    };
    for (const auto& clause : said.alternatives) {
        bool other = false, foreign = true;
        for (const auto& w : content_words(clause, 0, clause.size())) {
            if (asked.contains(w)) return false;
            other = other || others.contains(w);
            foreign = foreign && !of_capability(w);
        }
        if (!other && !foreign) return false;
    }
    return true;
}

}  // namespace quorin
