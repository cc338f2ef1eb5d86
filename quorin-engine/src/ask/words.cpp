/*
 * Turns question text and token lists into things that can be compared: classified words, noun
 * phrases, weighted context words and word sets. Fixed lists and lexicon lookups decide what a
 * word is. The phrase readers walk a token vector by index with those tests, and the content-word
 * functions fold a word and drop it if it says nothing about the subject. Set lookups compare
 * exact strings, so the two sides must have been folded or stemmed in the same way before they
 * meet. Functions with a `pos` argument keep their place in the caller's variable, so repeated
 * calls walk one list to its end.
 */
#include "ask/words.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>

namespace quorin {

// The match is exact and case-sensitive. The word lists in this file are in lower case, so a word
// with a capital letter is found in none of them.
bool in_list(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// These words end a phrase that already has a head word. Some of them, such as "is", "that" and
// "would", are filler words too: read_quantity_phrase skips them before the head and stops at them
// after it.
bool is_phrase_break_word(std::string_view w) {
    return in_list(
        w,
        {"given",  "with", "when",   "if",     "where",  "using", "that",   "which", "whose",  "assuming", "for",
         "from",   "of",   "in",     "at",     "to",     "by",    "on",     "after", "before", "under",    "between",
         "while",  "as",   "than",   "and",    "or",     "is",    "are",    "was",   "were",   "be",       "will",
         "does",   "do",   "would",  "should", "can",    "could", "must",   "has",   "have",   "had",      "about",
         "around", "over", "across", "among",  "within", "per",   "versus", "vs",    "into",   "onto",     "through"});
}

bool is_phrase_filler_word(std::string_view w) {
    return in_list(w,
                   {"a",        "is",        "an",        "be",          "are",          "was",    "the",    "its",
                    "new",      "were",      "this",      "that",        "will",         "much",   "many",   "their",
                    "these",    "would",     "value",     "exact",       "total",        "values", "needed", "required",
                    "expected", "resulting", "numerical", "approximate", "corresponding"});
}

// Each connector is also a break word. That is what stops the head loop of read_quantity_phrase on
// it, so that the of-part can start there; a connector missing from the break list would be
// swallowed into the head.
bool is_phrase_connector(std::string_view w) { return in_list(w, {"of", "in", "for", "about", "around"}); }

// "of" and "for" are break words as well, so inside an of-part this test has to come before
// is_phrase_break_word.
bool is_of_phrase_skip_word(std::string_view w) {
    return in_list(w, {"a", "an", "of", "the", "its", "for", "this", "each", "these", "their"});
}

bool is_question_verb(std::string_view w) {
    return in_list(w, {"how", "what", "find", "give", "which", "state", "obtain", "compute", "express", "predict",
                       "estimate", "evaluate", "calculate", "determine"});
}

// Consulted by asked_phrase when a text has no question verb: a text that opens with one of these
// words is a statement or a command, not a bare noun phrase.
bool is_statement_opener(std::string_view w) {
    return in_list(w,
                   {"verify",   "check",  "show", "prove", "decide", "test",  "confirm", "is",    "are",     "does",
                    "do",       "can",    "will", "would", "should", "could", "if",      "given", "suppose", "assume",
                    "consider", "let",    "use",  "using", "with",   "for",   "in",      "a",     "an",      "there",
                    "we",       "i",      "you",  "they",  "it",     "here",  "this",    "that",  "these",   "those",
                    "imagine",  "assess", "tell", "say",   "on",     "at",    "after",   "when",  "two",     "three"});
}

// Words for the data itself rather than for a quantity. The content-word functions drop them along
// with the stop words, since they would match almost any question.
bool is_dataset_word(std::string_view w) {
    return in_list(
        w, {"set",    "data",   "list",    "item",    "value",     "given",      "score",       "point",      "these",
            "those",  "above",  "below",   "entry",   "group",     "sample",     "number",      "series",     "result",
            "figure", "record", "dataset", "reading", "following", "collection", "observation", "measurement"});
}

bool is_clause_end_symbol(const Token& t) {
    return t.kind == TokenKind::Symbol && in_list(t.raw, {".", "?", "!", ";"});
}

// The clause-end symbols plus the comma: a comma separates the words of two values but does not
// end the clause of a question.
bool is_context_end_symbol(const Token& t) {
    return t.kind == TokenKind::Symbol && in_list(t.raw, {".", "?", "!", ";", ","});
}

bool is_auxiliary_verb(std::string_view w) { return is(Lex::Auxiliary, w); }

bool is_asking_word(std::string_view w) { return is(Lex::Asking, w); }

bool is_list_word(std::string_view w) { return is(Lex::ListWord, w); }

bool names_an_outcome(const WordSet& stems) {
    const auto& outcomes = lexicon_stems(Lex::Outcome);
    return std::any_of(outcomes.begin(), outcomes.end(), [&](const std::string& w) { return stems.contains(w); });
}

// Lowers the word first, so "USD" and "usd" get the same answer. The neighbouring lexicon tests
// pass their word on as given.
bool is_money_word(std::string_view word) { return is(Lex::Money, to_lower(word)); }

bool is_time_word(std::string_view stem) { return is_stem(Lex::Time, stem); }

const std::vector<std::string>& share_stems() { return lexicon_stems(Lex::Share); }

bool is_share_word(std::string_view word) { return is(Lex::Share, word); }

bool holds_kind_word(const WordSet& stems, const KindWord& kw) {
    // A square is a variance; a natural log is a log.
    if (stems.contains(kw.word)) return true;
    // The literals are stemmed here too, because the set holds stems and not the words as written.
    if (kw.word == stem_word("squared") && stems.contains(stem_word("variance"))) return true;
    const auto& logs = lexicon_stems(Lex::NaturalLog);
    // The kind itself must be one of the listed log words before the set is searched for another
    // of them; without that first test, a log word in the set would satisfy every kind.
    return std::find(logs.begin(), logs.end(), kw.word) != logs.end() &&
           std::any_of(logs.begin(), logs.end(), [&](const std::string& w) { return stems.contains(w); });
}

bool turns_a_number(std::string_view stem) { return is_stem(Lex::TurnsNumber, stem); }

bool names_a_share(std::string_view text) {
    const auto tokens = tokenize_text(text);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        // "P(positive|condition)": a probability written as one.
        if (tokens[k].raw == "P" && k + 1 < tokens.size() && tokens[k + 1].raw.starts_with('(') &&
            !tokens[k + 1].spaced)
            return true;
        // The words as the class writes them, not every word of their stems ("shared").
        if (tokens[k].kind == TokenKind::Word && is_entry(Lex::Share, tokens[k].text)) return true;
    }
    return false;
}

// Words that share a stem collapse into one entry, so the result can be smaller than the input.
WordSet stem_set(const WordSet& words) {
    WordSet stems;
    for (const auto& w : words) stems.insert(stem_word(w));
    return stems;
}

// A strict order over both fields: by word, then a plain word before one cut from a hyphenated
// word, then by the hyphenated word. Two equal entries give false both ways, as sorting and
// ordered containers require.
bool operator<(const ContentWord& a, const ContentWord& b) {
    if (a.word != b.word) return a.word < b.word;
    if (a.whole.has_value() != b.whole.has_value()) return !a.whole.has_value();
    if (a.whole && b.whole) return *a.whole < *b.whole;
    return false;
}

// The length is counted in characters, not bytes, so a two-letter word with accents is still too
// short.
bool is_content_word(std::string_view w) { return utf8_char_count(w) >= 3 && !is_stop_word(w) && !is_dataset_word(w); }

// The tests run on the folded form, and there is no minimum length here, so a two-letter word that
// is_content_word refuses can enter the set.
void add_content_word(WordSet& set, std::string_view w) {
    std::string f = fold_word(w);
    if (is_stop_word(f) || is_dataset_word(f)) return;
    set.insert(std::move(f));
}

std::optional<std::string> next_content_word(const std::vector<std::string>& words, std::size_t& pos,
                                             const WordSet& excluded) {
    while (pos < words.size()) {
        // The position moves on before the test, so a returned word is not seen again by the next
        // call and a refused one is not retried. Once the list is used up, further calls keep
        // giving nullopt.
        const auto& w = words[pos++];
        if (is_content_word(w) && !excluded.contains(w)) return w;
    }
    return std::nullopt;
}

// The same walk as next_content_word, without its minimum length and its excluded set.
std::optional<std::string> next_kept_word(const std::vector<std::string>& words, std::size_t& pos) {
    while (pos < words.size()) {
        const auto& w = words[pos++];
        if (!is_stop_word(w) && !is_dataset_word(w)) return w;
    }
    return std::nullopt;
}

// A hyphenated word gives one entry per piece that passes, each carrying the whole word:
// "half-life" can give "half" and "life", both with "half-life" as their whole. A plain word gives
// at most one entry, with no whole.
std::vector<ContentWord> content_words_of_text(std::string_view text) {
    std::vector<ContentWord> out;
    for (const auto& t : tokenize_text(text)) {
        if (t.kind != TokenKind::Word) continue;
        std::string w = without_apostrophes(t.text);
        if (w.find('-') != std::string::npos) {
            for (auto piece : split_on(w, '-')) {
                std::string f = fold_word(piece);
                if (is_content_word(f)) out.push_back({std::move(f), w});
            }
        } else {
            std::string f = fold_word(w);
            // The unfolded word is tested against the stop words as well, since folding may give a
            // stop word a form that the list does not hold.
            if (is_content_word(f) && !is_stop_word(w)) out.push_back({std::move(f), std::nullopt});
        }
    }
    return out;
}

// For "Given a prior, what is the mean?" the tokens run from "Given" at 0 to "?" at 8, with the
// comma as token 3, and the result is {4, 8}. A first value of 0 means either a verb at the start
// or no verb, so the caller has to test that token again.
std::pair<std::size_t, std::size_t> find_question_verb(const std::vector<Token>& tokens) {
    if (tokens.empty()) return {0, 0};
    std::size_t v = 0;
    // There is no early exit: a later verb replaces an earlier one, because the request often
    // follows the facts.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Word && is_question_verb(tokens[i].text)) v = i;
    // Without a closing symbol after the verb, the clause runs to the end of the tokens.
    std::size_t e = tokens.size();
    for (std::size_t i = v + 1; i < tokens.size(); ++i)
        if (is_clause_end_symbol(tokens[i])) {
            e = i;
            break;
        }
    return {v, e};
}

// Reads a head and then an optional part after a connector. "posterior mean of the rate" gives the
// head {posterior, mean}, the of-words {rate} and the positions {0, 1, 4}. Each kept word adds one
// position, so `at` is as long as both word lists together.
QuantityPhrase read_quantity_phrase(const std::vector<Token>& tokens, std::size_t start, std::size_t end) {
    QuantityPhrase q;
    const std::size_t limit = std::min(end, tokens.size());
    std::size_t i = start;
    while (i < limit) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Word) {
            // Once the head has begun, any token that is not a word ends it. Before that, numbers,
            // apostrophes and percent signs are stepped over, and another symbol ends the reading
            // with an empty head.
            if (!q.head.empty()) break;
            if (t.kind == TokenKind::Number || t.raw == "'" || t.raw == "%") {
                ++i;
                continue;
            }
            break;
        }
        std::string w = without_apostrophes(t.text);
        if (q.head.empty()) {
            if (is_phrase_filler_word(w)) {
                ++i;
                continue;
            }
        } else if (is_phrase_break_word(w)) {
            break;
        }
        q.head.push_back(std::move(w));
        q.at.push_back(i);
        ++i;
        // The index has already moved past the eighth word, so a connector right after a full head
        // is still seen below.
        if (q.head.size() == 8) break;
    }
    // The head loop stops on a connector without consuming it. If it stopped on something else,
    // such as "with" or a comma, there is no of-part.
    if (i < limit && is_phrase_connector(tokens[i].text)) {
        ++i;
        while (i < limit && q.of_words.size() < 6) {
            const Token& t = tokens[i];
            if (t.kind != TokenKind::Word) break;
            std::string w = without_apostrophes(t.text);
            // Skipping before the break test lets the part run on through "for": "mean of the rate
            // for each plant" gives the of-words {rate, plant}.
            if (is_of_phrase_skip_word(w)) {
                ++i;
                continue;
            }
            if (is_phrase_break_word(w)) break;
            q.of_words.push_back(std::move(w));
            q.at.push_back(i);
            ++i;
        }
    }
    return q;
}

QuantityPhrase phrase_of_text(std::string_view text) {
    const auto tokens = tokenize_text(text);
    return read_quantity_phrase(tokens, 0, tokens.size());
}

// Returns the head words after the last question verb. Without such a verb the text is read from
// its start, provided it opens with a word that is not a statement opener. For the example at
// find_question_verb it skips "is" and "the" and returns {mean}.
std::vector<std::string> asked_phrase(const std::vector<Token>& tokens) {
    if (tokens.empty()) return {};
    auto [v, e] = find_question_verb(tokens);
    std::size_t start;
    if (tokens[v].kind == TokenKind::Word && is_question_verb(tokens[v].text)) {
        start = v + 1;
    } else {
        if (tokens[0].kind != TokenKind::Word || is_statement_opener(tokens[0].text)) return {};
        start = 0;
    }
    return read_quantity_phrase(tokens, start, e).head;
}

namespace {

// Appends the folded pieces of a word token that are not stop words.
void append_context_word(std::vector<ContextWord>& out, const Token& t, float weight) {
    // A hyphenated token can add several entries of the same weight, but the caller counts it as
    // one place.
    for (auto piece : split_on(t.text, '-')) {
        std::string f = fold_word(without_apostrophes(piece));
        if (!is_stop_word(f)) out.push_back({std::move(f), weight});
    }
}

}  // namespace

bool ends_value_words(const Token& t) {
    // Beyond another number or list, the words are taken to belong to that value and not to this
    // one.
    if (t.kind == TokenKind::Number || t.kind == TokenKind::Group) return true;
    if (is_context_end_symbol(t)) return true;
    return t.text == "and";
}

std::vector<ContextWord> value_context_words(const std::vector<Token>& tokens, std::size_t position, std::size_t span) {
    std::vector<ContextWord> out;
    std::size_t n = 0;
    // Counting down with k - 1 as the index keeps the unsigned index from wrapping below zero; a
    // value at position 0 has no words before it.
    for (std::size_t k = position; k > 0 && n < 6; --k) {
        const Token& t = tokens[k - 1];
        if (ends_value_words(t)) break;
        // Symbols that do not end the context are stepped over without using up a place.
        if (t.kind == TokenKind::Symbol) continue;
        append_context_word(out, t, n < 2 ? 1.0f : 0.8f);
        ++n;
    }
    std::size_t m = 0;
    for (std::size_t k = position + span + 1; k < tokens.size() && m < 3; ++k) {
        const Token& t = tokens[k];
        if (ends_value_words(t)) break;
        if (t.kind == TokenKind::Symbol) continue;
        append_context_word(out, t, m == 0 ? 1.5f : 0.5f);
        ++m;
    }
    return out;
}

float context_score(const std::vector<ContextWord>& words, const WordSet& set, const WordWeights& weights) {
    if (words.empty() || set.empty()) return 0.0f;
    float total = 0.0f;
    WordSet counted;
    for (const auto& cw : words) {
        // A repeated word counts once, with the weight of its first appearance. In the order of
        // value_context_words the words before the value come first, so a word on both sides takes
        // its weight from before.
        if (!set.contains(cw.word) || counted.contains(cw.word)) continue;
        counted.insert(cw.word);
        float mult = 1.0f;
        // A word without a stored weight counts as 1. A stored weight below 0.5 is raised to it,
        // so a common word of weight 0.2 right after the value still adds 0.5 * 1.5 = 0.75.
        if (auto it = weights.find(cw.word); it != weights.end()) mult = std::max(it->second, 0.5f);
        total += mult * cw.weight;
    }
    return total;
}

WordSet word_set_from_words(std::vector<std::string> words) {
    WordSet s;
    s.reserve(words.size());
    for (auto& w : words) s.insert(std::move(w));
    return s;
}

WordSet text_word_set(std::string_view text) { return word_set_from_words(text_words(text)); }

void add_text_words(WordSet& set, std::string_view text) {
    for (auto& w : text_words(text)) set.insert(std::move(w));
}

// Hyphens and underscores become spaces before the text is cut into tokens, so "log_rate" gives
// "log" and "rate". The words are lowered but not folded.
std::vector<std::string> name_words(std::string_view text) {
    std::string low = to_lower(text);
    for (auto& ch : low)
        if (ch == '-' || ch == '_') ch = ' ';
    std::vector<std::string> out;
    for (const auto& t : tokenize_text(low))
        if (t.kind == TokenKind::Word) out.push_back(without_apostrophes(t.text));
    return out;
}

// Looks for the words of a name as an unbroken run in the question. The question words must be
// folded already; the names are folded here. The first name in the list that matches wins, not the
// longest, so the order of `names` matters when one name is part of another.
std::optional<std::string> find_name_in_words(const std::vector<std::string>& names,
                                              const std::vector<std::string>& question_words) {
    for (const auto& name : names) {
        std::vector<std::string> folded;
        for (const auto& w : name_words(name)) folded.push_back(fold_word(w));
        const std::size_t k = folded.size();
        // A name without words would match everywhere, since an empty range equals any other.
        if (k == 0) continue;
        // The bound is written as a sum because size() - k would wrap round when the name is
        // longer than the question.
        for (std::size_t s = 0; s + k <= question_words.size(); ++s)
            if (std::equal(folded.begin(), folded.end(), question_words.begin() + static_cast<std::ptrdiff_t>(s)))
                return name;
    }
    return std::nullopt;
}

// Keeps the order and the repeats of the pieces, which extend_split_folded loses by putting them
// into a set.
std::vector<std::string> split_folded_words(std::string_view text, char sep) {
    std::vector<std::string> out;
    for (auto piece : split_on(text, sep)) out.push_back(fold_word(piece));
    return out;
}

void extend_split_folded(WordSet& set, std::string_view text, char sep) {
    for (auto piece : split_on(text, sep)) set.insert(fold_word(piece));
}

// The count is the same whichever set comes first, but the loop runs over `a`, so the smaller set
// is the cheaper first argument.
std::size_t shared_word_count(const WordSet& a, const WordSet& b) {
    if (b.empty()) return 0;
    std::size_t n = 0;
    for (const auto& w : a)
        if (b.contains(w)) ++n;
    return n;
}

std::vector<std::string> new_words(const WordSet& a, const WordSet& b) {
    std::vector<std::string> out;
    for (const auto& w : a)
        if (!b.contains(w) && w != "how") out.push_back(w);
    return out;
}

}  // namespace quorin
