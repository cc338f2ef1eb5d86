#include "ask/words.hpp"
#include "base/utf8.hpp"

#include <libstemmer.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>

namespace quorin {

bool in_list(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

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

bool is_phrase_connector(std::string_view w) { return in_list(w, {"of", "in", "for", "about", "around"}); }

bool is_of_phrase_skip_word(std::string_view w) {
    return in_list(w, {"a", "an", "of", "the", "its", "for", "this", "each", "these", "their"});
}

bool is_question_verb(std::string_view w) {
    return in_list(w, {"how", "what", "find", "give", "which", "state", "obtain", "compute", "express", "predict",
                       "estimate", "evaluate", "calculate", "determine"});
}

bool is_statement_opener(std::string_view w) {
    return in_list(w,
                   {"verify",   "check",  "show", "prove", "decide", "test",  "confirm", "is",    "are",     "does",
                    "do",       "can",    "will", "would", "should", "could", "if",      "given", "suppose", "assume",
                    "consider", "let",    "use",  "using", "with",   "for",   "in",      "a",     "an",      "there",
                    "we",       "i",      "you",  "they",  "it",     "here",  "this",    "that",  "these",   "those",
                    "imagine",  "assess", "tell", "say",   "on",     "at",    "after",   "when",  "two",     "three"});
}

bool is_dataset_word(std::string_view w) {
    return in_list(
        w, {"set",    "data",   "list",    "item",    "value",     "given",      "score",       "point",      "these",
            "those",  "above",  "below",   "entry",   "group",     "sample",     "number",      "series",     "result",
            "figure", "record", "dataset", "reading", "following", "collection", "observation", "measurement"});
}

bool is_clause_end_symbol(const Token& t) {
    return t.kind == TokenKind::Symbol && in_list(t.raw, {".", "?", "!", ";"});
}

bool is_context_end_symbol(const Token& t) {
    return t.kind == TokenKind::Symbol && in_list(t.raw, {".", "?", "!", ";", ","});
}

// The lists of the doubts where a stated reading answers another question (doubts.cpp), each kept
// beside the stated lists above.

// Auxiliaries that make a later question verb of the same clause the question's own ("what does
// the rule give").
bool is_auxiliary_verb(std::string_view w) {
    return in_list(w,
                   {"do", "does", "did", "will", "would", "can", "could", "should", "shall", "may", "might", "must"});
}

// The question verbs that ask rather than command.
bool is_asking_word(std::string_view w) { return in_list(w, {"what", "which", "how"}); }

// Words that go on to the next item of a list of things asked.
bool is_list_word(std::string_view w) { return in_list(w, {"and", "or", "then", "also"}); }

// A bound on a number.
constexpr std::string_view BOUND_PHRASES[] = {
    "or more",       "or fewer",     "or less",     "or greater", "or higher",   "or lower",     "or above",
    "or below",      "or over",      "or under",    "or worse",   "or better",   "and above",    "and over",
    "and more",      "and higher",   "and greater", "and up",     "and upwards", "and beyond",   "and below",
    "and under",     "and fewer",    "and less",    "and lower",  "at least",    "at most",      "no more than",
    "no fewer than", "no less than", "more than",   "fewer than", "less than",   "greater than", "higher than",
    "lower than",    "up to"};

// The kinds of word that change what a value or an asked result means, one list of English words
// each (folded when compared; an entry of two words is said as a phrase).
// ("not", "without" and the other negations are the stated reader's own doubt, said of the whole
// question.)
constexpr std::string_view OTHER_OUTCOME_WORDS[] = {
    "non",     "fail",  "failure",  "lose",       "losing",   "lost",         "loser",        "miss",        "missed",
    "missing", "wrong", "negative", "complement", "opposite", "unsuccessful", "unfavourable", "unfavorable", "null"};
constexpr std::string_view TRANSFORM_WORDS[] = {
    "squared",    "square",    "root",     "sqrt", "log",    "log10", "ln",   "logarithm", "logit",         "inverse",
    "reciprocal", "precision", "variance", "half", "double", "twice", "cube", "degree",    "standard error"};
// The outcomes that have another, which the words above turn round.
constexpr std::string_view OUTCOME_WORDS[] = {"success",  "successes", "succeed", "successful", "favour", "favor",
                                              "positive", "win",       "winning", "event",      "events", "hit"};
// The shares, which a percentage can be.
constexpr std::string_view SHARE_WORDS[] = {"probability", "probabilities", "proportion", "fraction",  "share",
                                            "percent",     "percentage",    "prevalence", "frequency", "chance"};
// A direction or an extreme, lower side and higher side.
constexpr std::string_view LOWER_WORDS[] = {"below", "smaller", "smallest", "lower",   "lowest", "less",
                                            "least", "fewer",   "fewest",   "minimum", "worse",  "against"};
constexpr std::string_view HIGHER_WORDS[] = {"above",   "higher",   "highest", "larger",  "largest",
                                             "greater", "greatest", "bigger",  "biggest", "exceed",
                                             "maximum", "best",     "upper",   "most",    "top"};
// The words of a burden and of a gain: where an input's texts name one, every word of its kind names
// that input's values too.
constexpr std::string_view BURDEN_WORDS[] = {"cost",   "loss", "regret",    "penalty", "expense", "damage",
                                             "charge", "fee",  "liability", "fine",    "spending"};
constexpr std::string_view GAIN_WORDS[] = {"payoff", "gain",     "profit", "reward", "revenue", "income",
                                           "return", "earnings", "yield",  "prize",  "winnings"};
// Weights of the cautious side where an optimism is read.
constexpr std::string_view CAUTION_WORDS[] = {"caution",     "cautious",  "cautiousness", "pessimism",
                                              "pessimistic", "pessimist", "worst",        "conservatism"};

// What a time is said with ("waiting times", "durations", "hours"): the kind of an observed value
// that counts are not.
constexpr std::string_view TIME_WORDS[] = {"time",   "duration", "lifetime", "wait", "waiting", "gap",
                                           "delay",  "interval", "second",   "minute", "hour",  "day",
                                           "week",   "month",    "year",     "elapsed"};

namespace {

using Entries = std::vector<std::vector<std::string>>;  // the stems of the words of each entry of a list

template <std::size_t N>
Entries stemmed_entries(const std::string_view (&words)[N]) {
    Entries entries;
    for (auto entry : words) {
        std::vector<std::string> stems;
        for (auto w : split_on(entry, ' ')) stems.push_back(stem_word(w));
        entries.push_back(std::move(stems));
    }
    return entries;
}

struct KindList {
    MeaningKind kind;
    Entries entries;
};

template <std::size_t N>
KindList kind_list(MeaningKind kind, const std::string_view (&words)[N]) {
    return {kind, stemmed_entries(words)};
}

std::string stemmed_piece(std::string_view piece) { return stem_word(without_apostrophes(piece)); }

// The words of an entry said from tokens[from] on: as written, or nothing.
std::optional<std::string> entry_said_at(const std::vector<Token>& tokens, std::size_t from,
                                         const std::vector<std::string>& entry) {
    std::string said;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        if (from + i >= tokens.size() || tokens[from + i].kind != TokenKind::Word ||
            stemmed_piece(tokens[from + i].text) != entry[i])
            return std::nullopt;
        said += (i ? " " : "") + tokens[from + i].raw;
    }
    return said;
}

// The word at k as written, with the bound it is a word of ("at most", not "most").
std::string bound_said_at(const std::vector<Token>& tokens, std::size_t k) {
    for (std::size_t j = k - std::min<std::size_t>(k, 2); j <= k; ++j)
        if (const auto bound = bound_phrase_at(tokens, j))
            if (j + static_cast<std::size_t>(std::count(bound->begin(), bound->end(), ' ')) + 1 > k) return *bound;
    return tokens[k].raw;
}

const std::vector<KindList>& kind_lists() {
    static const std::vector<KindList> lists = {kind_list(MeaningKind::OtherOutcome, OTHER_OUTCOME_WORDS),
                                                kind_list(MeaningKind::Transform, TRANSFORM_WORDS),
                                                kind_list(MeaningKind::Lower, LOWER_WORDS),
                                                kind_list(MeaningKind::Higher, HIGHER_WORDS),
                                                kind_list(MeaningKind::Caution, CAUTION_WORDS),
                                                kind_list(MeaningKind::Burden, BURDEN_WORDS),
                                                kind_list(MeaningKind::Gain, GAIN_WORDS)};
    return lists;
}

}  // namespace

namespace {

template <std::size_t N>
std::vector<std::string> stems_of(const std::string_view (&words)[N]) {
    std::vector<std::string> stems;
    for (auto w : words) stems.push_back(stem_word(w));
    return stems;
}

}  // namespace

bool names_an_outcome(const WordSet& stems) {
    static const auto outcomes = stems_of(OUTCOME_WORDS);
    return std::any_of(outcomes.begin(), outcomes.end(), [&](const std::string& w) { return stems.contains(w); });
}

bool is_money_word(std::string_view word) {
    return in_list(fold_word(to_lower(word)), {"dollar", "usd", "eur", "euro", "gbp", "pound", "cent", "yen",
                                               "thousand", "million", "billion", "k", "$", "\u20ac", "\u00a3"});
}

bool is_time_word(std::string_view stem) {
    static const auto times = stems_of(TIME_WORDS);
    return std::find(times.begin(), times.end(), stem) != times.end();
}

const std::vector<std::string>& share_stems() {
    static const auto shares = stems_of(SHARE_WORDS);
    return shares;
}

bool is_share_word(std::string_view word) {
    const auto& stems = share_stems();
    return std::find(stems.begin(), stems.end(), stem_word(word)) != stems.end();
}

bool holds_kind_word(const WordSet& stems, const KindWord& kw) {
    // A square is a variance.
    return stems.contains(kw.word) || (kw.word == stem_word("squared") && stems.contains(stem_word("variance")));
}

bool turns_a_number(std::string_view stem) {
    return stem == stem_word("negative") || stem == stem_word("complement") || stem == stem_word("opposite");
}

bool names_a_share(std::string_view text) {
    const auto tokens = tokenize_text(text);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        // "P(positive|condition)": a probability written as one.
        if (tokens[k].raw == "P" && k + 1 < tokens.size() && tokens[k + 1].raw.starts_with('(') &&
            !tokens[k + 1].spaced)
            return true;
        if (std::find(std::begin(SHARE_WORDS), std::end(SHARE_WORDS), tokens[k].text) != std::end(SHARE_WORDS))
            return true;
    }
    return false;
}

std::optional<MeaningKind> meaning_kind_of(std::string_view word) {
    const std::string stem = stem_word(word);
    for (const auto& list : kind_lists())
        for (const auto& entry : list.entries)
            if (entry.size() == 1 && entry[0] == stem) return list.kind;
    return std::nullopt;
}

std::vector<std::string> kind_stems(MeaningKind kind) {
    std::vector<std::string> stems;
    for (const auto& list : kind_lists())
        if (list.kind == kind)
            for (const auto& entry : list.entries)
                if (entry.size() == 1) stems.push_back(entry[0]);
    return stems;
}

std::optional<KindWord> meaning_kind_at(const std::vector<Token>& tokens, std::size_t k) {
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) return std::nullopt;
    // A symbol written squared ("σ²") says its square.
    if (tokens[k].text.ends_with("\u00b2"))
        return KindWord{MeaningKind::Transform, stem_word("squared"), tokens[k].raw};
    std::vector<std::string> pieces;
    for (auto piece : split_on(tokens[k].text, '-'))
        // "logged", "logging": a record kept, not a logarithm.
        if (!(piece.starts_with("logg") || piece == "logbook")) pieces.push_back(stemmed_piece(piece));
    for (const auto& list : kind_lists())
        for (const auto& entry : list.entries) {
            if (entry.size() == 1) {
                if (std::find(pieces.begin(), pieces.end(), entry[0]) != pieces.end())
                    return KindWord{list.kind, entry[0], bound_said_at(tokens, k)};
                continue;
            }
            // A phrase: the word at k is one of its words, the others stand beside it as written.
            for (std::size_t at = 0; at < entry.size() && at <= k; ++at)
                if (auto said = entry_said_at(tokens, k - at, entry)) return KindWord{list.kind, entry[at], *said};
        }
    return std::nullopt;
}

std::optional<std::string> bound_phrase_at(const std::vector<Token>& tokens, std::size_t k) {
    static const Entries bounds = stemmed_entries(BOUND_PHRASES);
    for (const auto& entry : bounds)
        if (auto said = entry_said_at(tokens, k, entry)) return said;
    return std::nullopt;
}

std::string stem_word(std::string_view word) {
    // A stemmer is not safe to share between threads: one per thread that reads questions, with the
    // stems it gave, since the doubts ask for the same few words again and again.
    struct Stemmer {
        sb_stemmer* stemmer = sb_stemmer_new("english", nullptr);
        std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> stems;
        ~Stemmer() { sb_stemmer_delete(stemmer); }
    };
    thread_local Stemmer own;
    if (word.empty() || !own.stemmer) return std::string(word);
    if (const auto it = own.stems.find(word); it != own.stems.end()) return it->second;
    const sb_symbol* stem =
        sb_stemmer_stem(own.stemmer, reinterpret_cast<const sb_symbol*>(word.data()), static_cast<int>(word.size()));
    if (!stem) return std::string(word);
    if (own.stems.size() > 8192) own.stems.clear();
    return own.stems
        .emplace(word, std::string(reinterpret_cast<const char*>(stem),
                                   static_cast<std::size_t>(sb_stemmer_length(own.stemmer))))
        .first->second;
}

WordSet stem_set(const WordSet& words) {
    WordSet stems;
    for (const auto& w : words) stems.insert(stem_word(w));
    return stems;
}

bool operator<(const ContentWord& a, const ContentWord& b) {
    if (a.word != b.word) return a.word < b.word;
    if (a.whole.has_value() != b.whole.has_value()) return !a.whole.has_value();
    if (a.whole && b.whole) return *a.whole < *b.whole;
    return false;
}

bool is_content_word(std::string_view w) { return utf8_char_count(w) >= 3 && !is_stop_word(w) && !is_dataset_word(w); }

void add_content_word(WordSet& set, std::string_view w) {
    std::string f = fold_word(w);
    if (is_stop_word(f) || is_dataset_word(f)) return;
    set.insert(std::move(f));
}

std::optional<std::string> next_content_word(const std::vector<std::string>& words, std::size_t& pos,
                                             const WordSet& excluded) {
    while (pos < words.size()) {
        const auto& w = words[pos++];
        if (is_content_word(w) && !excluded.contains(w)) return w;
    }
    return std::nullopt;
}

std::optional<std::string> next_kept_word(const std::vector<std::string>& words, std::size_t& pos) {
    while (pos < words.size()) {
        const auto& w = words[pos++];
        if (!is_stop_word(w) && !is_dataset_word(w)) return w;
    }
    return std::nullopt;
}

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
            if (is_content_word(f) && !is_stop_word(w)) out.push_back({std::move(f), std::nullopt});
        }
    }
    return out;
}

std::pair<std::size_t, std::size_t> find_question_verb(const std::vector<Token>& tokens) {
    if (tokens.empty()) return {0, 0};
    std::size_t v = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Word && is_question_verb(tokens[i].text)) v = i;
    std::size_t e = tokens.size();
    for (std::size_t i = v + 1; i < tokens.size(); ++i)
        if (is_clause_end_symbol(tokens[i])) {
            e = i;
            break;
        }
    return {v, e};
}

QuantityPhrase read_quantity_phrase(const std::vector<Token>& tokens, std::size_t start, std::size_t end) {
    QuantityPhrase q;
    const std::size_t limit = std::min(end, tokens.size());
    std::size_t i = start;
    while (i < limit) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Word) {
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
        if (q.head.size() == 8) break;
    }
    if (i < limit && is_phrase_connector(tokens[i].text)) {
        ++i;
        while (i < limit && q.of_words.size() < 6) {
            const Token& t = tokens[i];
            if (t.kind != TokenKind::Word) break;
            std::string w = without_apostrophes(t.text);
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
    for (auto piece : split_on(t.text, '-')) {
        std::string f = fold_word(without_apostrophes(piece));
        if (!is_stop_word(f)) out.push_back({std::move(f), weight});
    }
}

}  // namespace

bool ends_value_words(const Token& t) {
    if (t.kind == TokenKind::Number || t.kind == TokenKind::Group) return true;
    if (is_context_end_symbol(t)) return true;
    return t.text == "and";
}

std::vector<ContextWord> value_context_words(const std::vector<Token>& tokens, std::size_t position, std::size_t span) {
    std::vector<ContextWord> out;
    std::size_t n = 0;
    for (std::size_t k = position; k > 0 && n < 6; --k) {
        const Token& t = tokens[k - 1];
        if (ends_value_words(t)) break;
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
        if (!set.contains(cw.word) || counted.contains(cw.word)) continue;
        counted.insert(cw.word);
        float mult = 1.0f;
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

std::vector<std::string> name_words(std::string_view text) {
    std::string low = to_lower(text);
    for (auto& ch : low)
        if (ch == '-' || ch == '_') ch = ' ';
    std::vector<std::string> out;
    for (const auto& t : tokenize_text(low))
        if (t.kind == TokenKind::Word) out.push_back(without_apostrophes(t.text));
    return out;
}

std::optional<std::string> find_name_in_words(const std::vector<std::string>& names,
                                              const std::vector<std::string>& question_words) {
    for (const auto& name : names) {
        std::vector<std::string> folded;
        for (const auto& w : name_words(name)) folded.push_back(fold_word(w));
        const std::size_t k = folded.size();
        if (k == 0) continue;
        for (std::size_t s = 0; s + k <= question_words.size(); ++s)
            if (std::equal(folded.begin(), folded.end(), question_words.begin() + static_cast<std::ptrdiff_t>(s)))
                return name;
    }
    return std::nullopt;
}

std::vector<std::string> split_folded_words(std::string_view text, char sep) {
    std::vector<std::string> out;
    for (auto piece : split_on(text, sep)) out.push_back(fold_word(piece));
    return out;
}

void extend_split_folded(WordSet& set, std::string_view text, char sep) {
    for (auto piece : split_on(text, sep)) set.insert(fold_word(piece));
}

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
