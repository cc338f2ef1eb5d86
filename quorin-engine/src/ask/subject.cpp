// Principle story_unknown_words: the asked clause names the story's subject too, and there it is
// no asked result. It says which thing, never which result:
// - the unknown the story infers: what a prior is put on ("a Beta(3, 5) prior on the success
//   probability") and what "true" marks ("the posterior mean for the true mass");
// - the condition a result is asked under: "the Bayes factor for the rate being other than 2%" (or
//   "having changed", "differing from"), "the information lost when the model is used in place of
//   the truth";
// - a thing pointed back at: "the evidence for that model", "each type", said in the story before,
//   or the data "these" points at ("exactly these counts");
// - what a measure is of: "measure how much the data taught us by the KL divergence";
// - the unit of a value read and the label of a thing counted: "came up 8, 12 and 10 times", "the
//   10th part";
// - where counted things come from: "bolts off the line", "patients at the clinic".
// Their words count as the story's subject even when they name another capability (the rate of a
// Poisson model, the models of model probabilities): the capability was chosen and its values read
// by other words. Never a word of the capability's own results.
#include <string>
#include <string_view>
#include <vector>

#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool word_at(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Word;
}

bool is_determiner(std::string_view w) {
    return in_list(
        w, {"the", "a", "an", "my", "our", "its", "their", "his", "her", "your", "this", "that", "these", "those"});
}

// The words of the noun phrase that starts at k, after its determiners: up to the first word that
// cannot be in it.
std::size_t noun_phrase_end(const std::vector<Token>& tokens, std::size_t k) {
    while (word_at(tokens, k) && is_determiner(tokens[k].text)) ++k;
    std::size_t n = 0;
    while (word_at(tokens, k) && n < 4 && !is_stop_word(tokens[k].text) &&
           !in_list(tokens[k].text, {"being", "having", "versus", "vs", "against", "once", "than"})) {
        ++k;
        ++n;
    }
    return k;
}

// A condition's words run to the end of its clause, or to what it is set against.
std::size_t condition_end(const std::vector<Token>& tokens, std::size_t k, std::size_t e) {
    while (k < e && k < tokens.size() && !is_clause_end_symbol(tokens[k]) && tokens[k].raw != "," &&
           !(tokens[k].kind == TokenKind::Word && in_list(tokens[k].text, {"versus", "vs", "against", "and"})))
        ++k;
    return k;
}

}  // namespace

void add_story_unknown_words(PlacementState& state, WordSet& told) {
    const auto& tokens = state.tokens;
    const auto [v, e] = find_question_verb(tokens);
    WordSet own;
    for (const auto& out : state.capability.outputs)
        for (auto& w : reading_words(out)) own.insert(std::move(w));
    const auto add = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < tokens.size(); ++k) {
            if (tokens[k].kind != TokenKind::Word) continue;
            for (auto& piece : split_folded_words(without_apostrophes(tokens[k].text), '-')) {
                if (is_stop_word(piece) || own.contains(piece)) continue;
                // "different from 0.3" is no divergence asked for.
                if (std::string synonym = asked_synonym(piece); synonym != piece && !own.contains(synonym))
                    told.insert(std::move(synonym));
                told.insert(std::move(piece));
            }
        }
    };
    // What was said outside the asked clause, for what the asked clause points back at.
    WordSet said_before;
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if ((k < v || k >= e) && tokens[k].kind == TokenKind::Word) said_before.insert(fold_word(tokens[k].text));
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Number) {
            // "the 10th part": an ordinal's suffix; "8, 12 and 10 times": what a value read counts.
            if (word_at(tokens, k + 1) && !tokens[k + 1].spaced &&
                in_list(tokens[k + 1].text, {"st", "nd", "rd", "th"}))
                add(k + 1, k + 2);
            else if (state.used_tokens[k] && word_at(tokens, k + 1) && !is_stop_word(tokens[k + 1].text))
                add(k + 1, k + 2);
            continue;
        }
        if (t.kind != TokenKind::Word) continue;
        // "a Beta(3, 5) prior on the success probability", "the true mass".
        if (t.text == "prior" && word_at(tokens, k + 1) && in_list(tokens[k + 1].text, {"on", "for", "over"}))
            add(k + 2, noun_phrase_end(tokens, k + 2));
        if (in_list(t.text, {"true", "actual", "underlying", "real"}) && k > 0 &&
            !(word_at(tokens, k + 1) && in_list(tokens[k + 1].text, {"positive", "negative"})) &&
            word_at(tokens, k - 1) && is_determiner(tokens[k - 1].text))
            add(k + 1, noun_phrase_end(tokens, k + 1));
        // "Measure how much the data taught us by the KL divergence": what the measure is of.
        if (t.text == "how" && k >= v && k < e && word_at(tokens, k + 1) &&
            in_list(tokens[k + 1].text, {"much", "far"})) {
            std::size_t by = k + 2;
            while (by < e && by < tokens.size() && !is_clause_end_symbol(tokens[by]) &&
                   !(word_at(tokens, by) && in_list(tokens[by].text, {"by", "with", "using"})))
                ++by;
            if (by < e && by < tokens.size() && word_at(tokens, by)) add(k + 2, by);
        }
        if (k <= v || k >= e) continue;
        // Inside the asked clause, after the result: a condition on it, or the thing it is of.
        // "for the rate being other than 2%", "for her success rate differing from 25%": a verb in
        // -ing after the thing "for" names is a condition on that thing.
        std::size_t thing = k;
        while (thing > v + 1 && word_at(tokens, thing - 1) && !is_stop_word(tokens[thing - 1].text)) --thing;
        std::size_t before = thing;
        while (before > v + 1 && word_at(tokens, before - 1) && is_determiner(tokens[before - 1].text)) --before;
        const bool being = t.text.size() > 4 && t.text.ends_with("ing") && thing < k && before > v &&
                           word_at(tokens, before - 1) && tokens[before - 1].text == "for";
        if (being || (in_list(t.text, {"when", "once", "if"}) && k > v + 1)) {
            add(k + 1, condition_end(tokens, k + 1, e));
            if (being) add(thing, k + 1);
        }
        // "that model", said before; "exactly these counts", "those results": the plural points at the
        // story's data whatever it calls them.
        const bool plural = in_list(t.text, {"these", "those"});
        if ((plural || in_list(t.text, {"that", "this", "each", "every"})) && word_at(tokens, k + 1) &&
            (plural || said_before.contains(fold_word(tokens[k + 1].text)))) {
            add(k + 1, k + 2);
            if (plural && word_at(tokens, k - 1) && in_list(tokens[k - 1].text, {"exactly", "precisely", "just"}))
                add(k - 1, k);
        }
        // "bolts off the line": where the things the story counts come from.
        if (in_list(t.text, {"off", "from", "at"}) && k > v && word_at(tokens, k - 1) &&
            said_before.contains(fold_word(tokens[k - 1].text)) && !own.contains(fold_word(tokens[k - 1].text))) {
            add(k - 1, k);
            add(k + 1, noun_phrase_end(tokens, k + 1));
        }
    }
}

}  // namespace quorin
