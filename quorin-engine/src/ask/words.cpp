#include "ask/words.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <unordered_map>

namespace quorin {

bool in_list(std::string_view w, std::initializer_list<std::string_view> list) {
    for (auto s : list)
        if (s == w) return true;
    return false;
}

bool is_time_unit_word(std::string_view w) {
    return in_list(w, {"seconds", "secs", "minutes", "mins", "hours", "hrs", "days", "nights", "weeks", "months",
                       "years"});
}

bool is_phrase_break_word(std::string_view w) {
    return in_list(
        w, {"given", "with", "when", "if", "where", "using", "that", "which", "whose", "assuming", "for", "from", "of",
            "in", "at", "to", "by", "on", "after", "before", "under", "between", "while", "as", "than", "and", "or",
            "is", "are", "was", "were", "be", "will", "does", "do", "would", "should", "can", "could", "must", "has",
            "have", "had", "about", "around", "over", "across", "among", "within", "per", "versus", "vs", "into",
            "onto", "through", "against",
            // Verbs that end the asked noun phrase: "which beta prior matches that?"
            "matches", "encodes", "corresponds", "fits", "describes", "represents", "yields", "gives", "makes", "gets",
            "match", "encode", "correspond",
            // "which action maximises the expected payoff"
            "maximizes", "maximises", "minimizes", "minimises", "maximize", "maximise", "minimize", "minimise",
            // "which action wins?", "what standard uncertainty goes in my budget?"
            "wins", "win", "goes", "ends", "comes", "turns", "looks", "seems",
            // "what does the posterior look like?"
            "look",
            // "what should the first-order indices come out as?"
            "come",
            // "what is its posterior probability now?"
            "now",
            // "the chance she makes 4 of 5": a pronoun starts what the quantity is about.
            "she", "he", "they", "it", "we", "you", "someone",
            // "the chance the next one works"
            "one",
            // "BF10 testing the point null ...", "the Bayes factor comparing H1 with H0"
            "testing", "comparing"});
}

bool is_phrase_filler_word(std::string_view w) {
    return in_list(w, {"a", "is", "an", "be", "are", "was", "the", "its", "new", "were", "this", "that", "will", "much",
                       "many", "their", "these", "would", "value", "exact", "total", "values", "needed", "required",
                       "expected", "resulting", "numerical", "approximate", "corresponding",
                       // "Work out its likelihood ratios"
                       "out",
                       // "What should the first-order indices come out as?"
                       "should", "does", "do", "did", "can", "could", "must", "might"});
}

bool names_hypothesis_side(std::string_view before, std::string_view word) {
    return (word == "hypothesis" || word == "hypotheses") && (before == "null" || before == "alternative");
}

bool is_phrase_connector(std::string_view w) { return in_list(w, {"of", "in", "for", "about", "around"}); }

bool is_of_phrase_skip_word(std::string_view w) {
    return in_list(w, {"a", "an", "of", "the", "its", "for", "this", "each", "these", "their"});
}

bool is_question_verb(std::string_view w) {
    // "what's" and "whats" ask as "what" does.
    if (w == "whats") w = "what";
    for (std::string_view s : {std::string_view("'s"), std::string_view("\u2019s")})
        if (w.size() > s.size() && w.substr(w.size() - s.size()) == s) w.remove_suffix(s.size());
    return in_list(w, {"how", "what", "where", "find", "give", "tell", "which", "state", "obtain", "compute", "express",
                       "predict", "estimate", "evaluate", "calculate", "determine"}) ||
           is_imperative_verb(w);
}

bool asks_as_verb(const std::vector<Token>& tokens, std::size_t i) {
    if (i >= tokens.size() || tokens[i].kind != TokenKind::Word || !is_question_verb(tokens[i].text)) return false;
    // "..., sizes [20, 30]: estimate?": a verb with nothing to act on is the noun.
    if (i + 1 == tokens.size() || is_clause_end_symbol(tokens[i + 1])) return false;
    // "Estimate and ESS?", "estimate and standard error": a verb joined by "and" to what is no verb
    // ("compute and report the mean") is a noun listed with others.
    const bool opens = i == 0 || is_clause_end_symbol(tokens[i - 1]) || in_list(tokens[i - 1].raw, {":", ","});
    return !(i + 2 < tokens.size() && tokens[i + 1].text == "and" && tokens[i + 2].kind == TokenKind::Word &&
             (is_clause_end_symbol(tokens[i + 3 < tokens.size() ? i + 3 : i + 2]) ||
              (opens && !is_question_verb(tokens[i + 2].text) && !is_imperative_verb(tokens[i + 2].text))));
}

bool is_imperative_verb(std::string_view w) {
    return in_list(w,
                   {"use", "turn", "apply", "match", "update", "elicit", "combine", "convert", "summarize", "propagate",
                    "approximate", "need", "want", "fit", "derive", "work", "report", "construct", "build"});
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
    // Asked of the model's names again by every reading: a thread's answers are kept, as text_words'.
    thread_local std::unordered_map<std::string, std::vector<ContentWord>> known;
    const std::string key(text);
    if (const auto it = known.find(key); it != known.end()) return it->second;
    if (known.size() > 8192) known.clear();
    std::vector<ContentWord>& out = known[key];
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

namespace {
std::pair<std::size_t, std::size_t> find_question_verb_in(const std::vector<Token>& tokens);
}  // namespace

// Asked many times of one question by every capability's reading: the last answer is remembered per
// thread, checked against the tokens it was found in.
std::pair<std::size_t, std::size_t> find_question_verb(const std::vector<Token>& tokens) {
    struct Remembered {
        std::vector<std::pair<std::string, TokenKind>> tokens;
        std::pair<std::size_t, std::size_t> verb{0, 0};
    };
    thread_local Remembered r;
    const bool same = r.tokens.size() == tokens.size() &&
                      std::equal(tokens.begin(), tokens.end(), r.tokens.begin(),
                                 [](const Token& t, const auto& k) { return t.kind == k.second && t.raw == k.first; });
    if (same) return r.verb;
    r.verb = find_question_verb_in(tokens);
    r.tokens.clear();
    for (const auto& t : tokens) r.tokens.emplace_back(t.raw, t.kind);
    return r.verb;
}

namespace {

// Principle: the asked clause ends where its condition begins. "How many draws do I need so that
// the 99% interval has a half-width of 0.05?" asks for the draws, "how probable are the counts
// once the probabilities are integrated out?" for the counts' probability; what follows states
// what must hold, in words of the story.
bool ends_in_condition(const std::vector<Token>& tokens, std::size_t i) {
    if (tokens[i].text == "once") return i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Word;
    return i + 1 < tokens.size() && (tokens[i].text == "so" || tokens[i].text == "such") &&
           tokens[i + 1].text == "that";
}

// "Compute the evidence ...; I need it for a model comparison": an order whose object points back at
// what was asked asks nothing new; nor does a wish to do something with it ("Where is the mode? I
// want to approximate it with a Gaussian there.").
bool object_points_back(const std::vector<Token>& tokens, std::size_t i) {
    if (!is_imperative_verb(tokens[i].text)) return false;
    std::size_t o = i + 1;
    if (o + 1 < tokens.size() && tokens[o].text == "to" && tokens[o + 1].kind == TokenKind::Word) o += 2;
    return o < tokens.size() && in_list(tokens[o].text, {"it", "this", "that", "them", "these", "those"});
}

// Principle: a salutation asks nothing. "hey, quick one: coordinates of the Halton point ...?": the
// words that greet or announce a question, closed by a colon, stand before the question itself.
std::size_t after_salutation(const std::vector<Token>& tokens, std::size_t v) {
    for (std::size_t k = v; k < tokens.size() && k < v + 6; ++k) {
        if (tokens[k].raw == ":" && k > v) return k + 1 < tokens.size() ? k + 1 : v;
        if (tokens[k].raw == "," || tokens[k].raw == "!") continue;
        if (!in_list(tokens[k].text, {"hey", "hi", "hello", "ok", "okay", "so", "quick", "one", "question", "please",
                                      "folks", "team", "all", "there", "thanks"}))
            return v;
    }
    return v;
}

std::pair<std::size_t, std::size_t> find_question_verb_in(const std::vector<Token>& tokens) {
    if (tokens.empty()) return {0, 0};
    // After an article, a determiner or an ordinal the word is a noun: "the first state",
    // "what is the estimate".
    static constexpr std::array<std::string_view, 16> kBeforeNoun = {
        "a",     "an",  "the", "each", "every", "this",   "that",  "its",
        "their", "our", "my",  "your", "first", "second", "third", "final"};
    // So is a verb left without an object: "what is the control-variate estimate?".
    auto noun = [&](std::size_t i) {
        // "how many draws do I need to estimate a mean": a verb after "to" is not the one that asks.
        if (i > 0 && tokens[i - 1].text == "to") return true;
        // "the probability of state 1": after "of" the word is a noun.
        if (i > 0 && tokens[i - 1].text == "of") return true;
        if (i + 1 == tokens.size() || is_clause_end_symbol(tokens[i + 1]) || tokens[i + 1].raw == ",") return i > 0;
        // "Estimate and ESS?": a verb takes an object, not "and" with the next noun of a list.
        if (!asks_as_verb(tokens, i)) return true;
        // "the control-variate estimate of E[Y]": a verb takes no "of".
        if (i > 0 && tokens[i + 1].text == "of") return true;
        if (i == 0 || tokens[i - 1].kind != TokenKind::Word) return false;
        return std::find(kBeforeNoun.begin(), kBeforeNoun.end(), tokens[i - 1].text) != kBeforeNoun.end();
    };
    // Without a verb the question is its last sentence, as in "Gamma(3, 2) prior, counts 4 and 6.
    // Posterior mean of the rate?", whose first sentence only states the data.
    // "Ishigami function, a = 5, b = 0.2: total-effect index of the third input?": so is what
    // follows the last colon, when it states no value.
    std::size_t v = 0;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (is_clause_end_symbol(tokens[i])) v = i + 1;
    // So is what follows a dash set apart by spaces, "laplace approx of beta(2.5, 6) - sd of the
    // approximating normal?", or an arrow, "mean 0.3 sd 0.1 -> beta prior?". A level ("the 80%
    // interval") states no value.
    for (std::size_t i = tokens.size(); i-- > v;) {
        if (tokens[i].raw == "%" && i > v && tokens[i - 1].kind == TokenKind::Number) {
            --i;
            continue;
        }
        if (tokens[i].kind == TokenKind::Number || tokens[i].kind == TokenKind::Group) break;
        const bool dash = tokens[i].raw == "-" && tokens[i].spaced && i + 1 < tokens.size() && tokens[i + 1].spaced;
        const bool arrow = tokens[i].raw == "\u2192" || (tokens[i].raw == ">" && i > 0 && tokens[i - 1].raw == "-");
        // "...: 95% interval" opens with its level.
        const bool level = i + 3 < tokens.size() && tokens[i + 1].kind == TokenKind::Number && tokens[i + 2].raw == "%" &&
                           tokens[i + 3].kind == TokenKind::Word;
        // "posterior odds H1 : H0": a colon between two numbered names is their ratio.
        const auto numbered = [&](std::size_t k) {
            return tokens[k].kind == TokenKind::Word && tokens[k].text.size() > 1 &&
                   tokens[k].text.find_first_not_of("0123456789", 1) == std::string::npos;
        };
        const bool ratio = i > 0 && i + 1 < tokens.size() && numbered(i - 1) && numbered(i + 1);
        // "Laplace approximation of Beta(10, 5), 90% interval upper end?", "90% credible interval for
        // the rate, upper end.": with no verb anywhere, the last comma opens what is asked when a name
        // follows it ("..., at the 99% level" and "..., please" name nothing).
        // "Beta(10, 4): 90% equal-tailed interval, the median?": a noun after its article names too.
        const auto names_after = [&] {
            std::size_t words = 0;
            const bool article = i + 2 < tokens.size() && in_list(tokens[i + 1].text, {"the", "its"});
            if (article) ++words;
            for (std::size_t k = i + (article ? 2 : 1); k < tokens.size(); ++k)
                if (tokens[k].kind == TokenKind::Word) {
                    // "..., log-odds first" orders what was asked before it.
                    if (tokens[k].text == "please" && article) continue;
                    if (is_stop_word(tokens[k].text) || in_list(tokens[k].text, {"please", "first"})) return false;
                    ++words;
                }
            return words >= 2;
        };
        const bool after_comma =
            tokens[i].raw == "," && i > v && names_after() &&
            std::none_of(tokens.begin(), tokens.end(), [](const Token& t) { return is_question_verb(t.text); });
        if ((tokens[i].raw == ":" || dash || arrow || after_comma) && !ratio && i + 1 < tokens.size() &&
            (tokens[i + 1].kind == TokenKind::Word || level)) {
            v = i + 1;
            break;
        }
    }
    bool verb = false;
    // "Use", "combine" and the like order something only when they open a sentence: "if I use a
    // flat prior" states how the data were treated.
    // "I need the weights ...": an order may also follow "I" or "we".
    auto opens_sentence = [&](std::size_t i) {
        const std::string& order = tokens[i].text;
        // "I only need the upper limit": an adverb between them too.
        if (i > 1 && in_list(tokens[i - 1].text, {"only", "just", "also", "really", "still", "actually"}) &&
            (tokens[i - 2].text == "i" || tokens[i - 2].text == "we"))
            --i;
        // Only a want is an order after them: "we use an exponential utility" says what was done.
        if (i > 0 && (tokens[i - 1].text == "i" || tokens[i - 1].text == "we")) {
            if (!in_list(order, {"need", "want"})) return false;
            --i;
        }
        // "Just want the Bayes factor.": the subject left out, an adverb opens the sentence.
        else if (i > 0 && in_list(tokens[i - 1].text, {"just", "only", "really"}) &&
                 (i == 1 || is_clause_end_symbol(tokens[i - 2])))
            --i;
        if (i > 0 && in_purpose_phrase(tokens, i - 1)) {
            while (i > 0 && in_purpose_phrase(tokens, i - 1)) --i;
            if (i > 0 && tokens[i - 1].raw == ",") --i;
        }
        // "By the method of moments, fit ...": the manner, in words set off by a comma, comes first.
        if (i > 1 && tokens[i - 1].raw == ",") {
            std::size_t s = i - 1;
            while (s > 0 && tokens[s - 1].kind == TokenKind::Word) --s;
            if (s + 1 < i - 1 && (s == 0 || is_clause_end_symbol(tokens[s - 1])) &&
                in_list(tokens[s].text, {"by", "using", "via"}))
                return true;
        }
        return i == 0 || is_clause_end_symbol(tokens[i - 1]);
    };
    // "What standard deviation does the approximation give?": after "what ... does" the verb belongs
    // to the clause that "what" asks about, and "what" is the one that asks.
    auto inner_verb = [&](std::size_t i) {
        bool auxiliary = false;
        for (std::size_t k = i; k-- > 0;) {
            if (is_clause_end_symbol(tokens[k])) return false;
            const std::string& w = tokens[k].text;
            if (w == "does" || w == "do" || w == "did" || w == "will" || w == "would" || w == "can" || w == "could" ||
                w == "should")
                auxiliary = true;
            if ((w == "what" || w == "which") && auxiliary) return true;
        }
        return false;
    };
    // "Which action is the Bayes action, and what is its expected loss?": a second question that
    // only points back at the first asks a second result of the same thing; the first names it.
    auto points_back = [&](std::size_t i) {
        if (i == 0 || tokens[i - 1].text != "and") return false;
        std::size_t n = i + 1;
        while (n < tokens.size() && in_list(tokens[n].text, {"is", "are", "was", "were"})) ++n;
        return n < tokens.size() && in_list(tokens[n].text, {"it", "its", "that", "this", "their", "they"});
    };
    // "Build its Laplace approximation and report the upper end": the second order of one sentence
    // says what is to be given.
    auto second_order = [&](std::size_t i) {
        if (!verb || i == 0 || tokens[i - 1].text != "and" || !is_imperative_verb(tokens[v].text)) return false;
        for (std::size_t k = v; k < i; ++k)
            if (is_clause_end_symbol(tokens[k])) return false;
        return true;
    };
    // "Where does the upper end fall?" asks; "where s has sd 0.3" only says what s is.
    auto asking_where = [&](std::size_t i) {
        if (tokens[i].text != "where") return true;
        if (!(opens_sentence(i) || tokens[i - 1].raw == ",") || i + 1 >= tokens.size() ||
            !in_list(tokens[i + 1].text, {"is", "are", "does", "do", "will", "would", "should"}))
            return false;
        for (std::size_t k = i + 1; k < tokens.size(); ++k)
            if (is_clause_end_symbol(tokens[k])) return tokens[k].raw == "?";
        return false;
    };
    // "Compare the exact sd with what first-order propagation gives": "what" after a preposition
    // stands for a thing, it asks nothing.
    const auto after_preposition = [&](std::size_t i) {
        return tokens[i].text == "what" && i > 0 && in_list(tokens[i - 1].text, {"with", "to", "against", "than"});
    };
    // "We estimate the prior at 3%", "I found 12": a verb with its subject says what was done.
    const auto stated = [&](std::size_t i) {
        return i > 0 && in_list(tokens[i - 1].text, {"i", "we"}) && !is_imperative_verb(tokens[i].text);
    };
    // "..., which have probabilities 0.2, 0.5 and 0.3": a relative clause that gives values says what
    // its noun has; it asks nothing.
    const auto relative = [&](std::size_t i) {
        if (tokens[i].text != "which" || i == 0 || tokens[i - 1].raw != "," || i + 1 >= tokens.size() ||
            !in_list(tokens[i + 1].text, {"have", "has", "had", "is", "are", "was", "were"}))
            return false;
        for (std::size_t k = i + 2; k < tokens.size() && !is_clause_end_symbol(tokens[k]); ++k)
            if (tokens[k].kind == TokenKind::Number) return true;
        return false;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Word && is_question_verb(tokens[i].text) && asking_where(i) && !noun(i) &&
            !after_preposition(i) && !stated(i) && !relative(i) &&
            (!is_imperative_verb(tokens[i].text) || opens_sentence(i) || second_order(i)) && !inner_verb(i) &&
            !(verb && (points_back(i) || object_points_back(tokens, i)))) {
            v = i;
            verb = true;
        }
    // Principle: a question mark asks. "Propagate the input covariance through y = A x. Standard
    // uncertainties of the outputs?": an order in an earlier sentence sets the task, and the last
    // sentence, a question without a verb of its own, says which result.
    if (verb && is_imperative_verb(tokens[v].text) && tokens.back().raw == "?") {
        std::size_t last = v;
        for (std::size_t i = v; i + 1 < tokens.size(); ++i)
            if (is_clause_end_symbol(tokens[i])) last = i + 1;
        if (last > v && tokens[last].kind == TokenKind::Word) v = last;
    }
    // Principle: a wish to know asks. "Before trusting the estimate I want to know the effective
    // sample size of these weights": without a question verb, what follows "to know" is asked.
    if (!verb)
        for (std::size_t i = v; i + 3 < tokens.size(); ++i)
            if (in_list(tokens[i].text, {"want", "like", "need", "wish"}) && tokens[i + 1].text == "to" &&
                tokens[i + 2].text == "know" && tokens[i + 3].kind == TokenKind::Word) {
                v = i + 3;
                break;
            }
    // Principle: "please" asks. "Regression slope of y on the control, please: y = ...; c = ...": with
    // no verb that asks and no question mark, the sentence that says "please" is the request.
    if (!verb && tokens.back().raw != "?")
        for (std::size_t i = 1; i < tokens.size(); ++i)
            if (tokens[i].text == "please" && tokens[i - 1].raw == ",") {
                std::size_t s = i;
                while (s > 0 && !is_clause_end_symbol(tokens[s - 1])) --s;
                if (tokens[s].kind == TokenKind::Word) v = s;
                break;
            }
    if (!verb && v + 1 >= tokens.size()) v = 0;
    if (!verb) v = after_salutation(tokens, v);
    std::size_t e = tokens.size();
    for (std::size_t i = v + 1; i < tokens.size(); ++i)
        if (is_clause_end_symbol(tokens[i]) || ends_in_condition(tokens, i)) {
            e = i;
            break;
        }
    // "expected payoff of each option: option A pays 12, 8 or 3 ...": with no verb that asks, a
    // heading of words before a colon that the values follow is what is asked.
    if (!verb && v == 0)
        for (std::size_t i = 2; i < e; ++i) {
            if (tokens[i - 1].kind != TokenKind::Word && tokens[i].raw != ":") break;
            if (tokens[i].raw != ":") continue;
            if (std::any_of(tokens.begin() + i, tokens.begin() + e, [](const Token& t) { return t.kind == TokenKind::Number; }))
                e = i;
            break;
        }
    return {v, e};
}

}  // namespace

// Principle: what a result is for is the story's. "For model comparison I need the log marginal
// likelihood", "I need it for a model comparison": the phrase after "for", opening the sentence
// before its subject or following a pronoun that stands for the result, says its use, and names no
// result asked.
bool in_purpose_phrase(const std::vector<Token>& tokens, std::size_t i) {
    std::size_t from = i + 1;
    while (from > 0 && !is_clause_end_symbol(tokens[from - 1]) && tokens[from - 1].text != "for") --from;
    if (from == 0 || tokens[from - 1].text != "for") return false;
    const std::size_t f = from - 1;
    for (std::size_t k = f + 1; k <= i; ++k)
        if (tokens[k].kind != TokenKind::Word) return false;
    // After a pronoun that stands for the result: to the end of the clause.
    if (f > 0 && in_list(tokens[f - 1].text, {"it", "this", "them", "these"})) return true;
    // Opening the sentence: up to its subject.
    if (f > 0 && !is_clause_end_symbol(tokens[f - 1])) return false;
    for (std::size_t k = f + 1; k <= i; ++k)
        if (in_list(tokens[k].text, {"i", "we"})) return false;
    return true;
}

std::pair<std::size_t, std::size_t> chosen_action_words(const std::vector<Token>& tokens) {
    const auto [v, e] = find_question_verb(tokens);
    if (v >= tokens.size() || tokens[v].text != "which") return {0, 0};
    for (std::size_t k = v + 1; k < e && k < tokens.size() && k <= v + 3; ++k) {
        if (tokens[k].kind != TokenKind::Word) return {0, 0};
        // "Which option has the smallest expected loss?"
        // "... the smallest posterior expected loss": one word may stand before "expected".
        const bool has_extreme =
            in_list(tokens[k].text, {"has", "gives", "yields"}) && k + 3 < tokens.size() &&
            tokens[k + 1].text == "the" &&
            in_list(tokens[k + 2].text, {"smallest", "lowest", "highest", "largest", "greatest", "biggest", "best",
                                         "smaller", "lower", "higher", "larger", "greater", "bigger", "better"}) &&
            (tokens[k + 3].text == "expected" || (k + 4 < tokens.size() && tokens[k + 4].text == "expected"));
        if (has_extreme || in_list(tokens[k].text, {"maximizes", "maximises", "minimizes", "minimises"}))
            // "Which has the lower expected loss?" names no option's kind: "which" stands for it.
            return k > v + 1 ? std::pair<std::size_t, std::size_t>{v + 1, k}
                             : std::pair<std::size_t, std::size_t>{v, v + 1};
    }
    return {0, 0};
}

// "the KL divergence D(P || Q)", "the estimate of E[Y]": a short word right before a bracket writes
// in notation what the words say, and is no word of the asked result.
bool names_by_notation(const std::vector<Token>& tokens, std::size_t i) {
    if (i + 1 >= tokens.size() || tokens[i].kind != TokenKind::Word || tokens[i + 1].spaced) return false;
    // "E_p[f]": a subscript says under what, and the letter is still notation.
    const std::string_view word = tokens[i].text;
    const std::size_t sub = word.find('_');
    if (utf8_char_count(word.substr(0, sub)) > 2 ||
        (sub != std::string_view::npos && (sub == 0 || utf8_char_count(word.substr(sub + 1)) > 2)))
        return false;
    const Token& next = tokens[i + 1];
    return next.raw == "(" || next.raw == "[" || (next.kind == TokenKind::Group && next.raw.starts_with('['));
}

QuantityPhrase read_quantity_phrase(const std::vector<Token>& tokens, std::size_t start, std::size_t end) {
    QuantityPhrase q;
    const std::size_t limit = std::min(end, tokens.size());
    std::size_t i = start;
    // Whose the head is, "the third input's first-order index", is what it is of.
    std::vector<std::string> whose, passed;
    const auto whose_words = [&] {
        whose.insert(whose.end(), std::make_move_iterator(q.head.begin()), std::make_move_iterator(q.head.end()));
        q.head.clear();
    };
    while (i < limit) {
        const Token& t = tokens[i];
        // "the equal-tailed 99% credible interval": a level inside the phrase does not end it.
        if (!q.head.empty() && t.kind == TokenKind::Number && i + 2 < limit && tokens[i + 1].raw == "%" &&
            tokens[i + 2].kind == TokenKind::Word) {
            i += 2;
            continue;
        }
        if (t.kind != TokenKind::Word) {
            // Principle: a possessive says whose, and the head follows it: "how many ewes' worth of
            // data", "the patients' equivalent sample size".
            if (!q.head.empty() && (t.raw == "'" || t.raw == "\u2019") && !t.spaced && i + 1 < limit &&
                tokens[i + 1].kind == TokenKind::Word) {
                whose_words();
                ++i;
                continue;
            }
            if (!q.head.empty()) break;
            if (t.kind == TokenKind::Number || t.raw == "'" || t.raw == "%") {
                ++i;
                continue;
            }
            break;
        }
        // So does a singular one: "the posterior mean rate's standard deviation" asks for the
        // deviation. Not a contraction: "it's", "that's".
        if (const auto whose = without_possessive(t.text);
            !q.head.empty() && whose.size() < t.text.size() && i + 1 < limit && tokens[i + 1].kind == TokenKind::Word &&
            !is_stop_word(whose)) {
            q.head.emplace_back(whose);
            whose_words();
            ++i;
            continue;
        }
        std::string w = without_apostrophes(t.text);
        if (q.head.empty()) {
            // "expected value at the break-even point": words passed over as fillers are the head
            // when a preposition follows them.
            if (!passed.empty() && in_list(w, {"at"})) {
                q.head = std::move(passed);
                break;
            }
            if (is_phrase_filler_word(w)) {
                if (in_list(w, {"expected", "value", "values", "total"})) passed.push_back(w);
                ++i;
                continue;
            }
        } else if (w == "against" && q.head.back() == "odds") {
            // "the odds against rain" name a result of their own; what follows is the event.
            q.head.push_back(std::move(w));
            ++i;
            break;
        } else if (is_phrase_break_word(w) || names_by_notation(tokens, i)) {
            break;
        } else if ((w == "number" || w == "no") && i + 1 < limit && tokens[i + 1].kind == TokenKind::Number) {
            break;  // "point number 7", "run no. 3": the number says which one, the word before is the head
        } else if (in_list(w, {"the", "a", "an", "his", "her", "its", "their", "my", "our", "your"}) &&
                   (q.head.back() == "probability" || q.head.back() == "chance")) {
            // "the probability the true rate is above 80%", "the probability his rate is above 60%": a
            // clause without its "that"
            break;
        }
        q.head.push_back(std::move(w));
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
            // "the probability of at most 3 successes": the bound is part of what is asked.
            if (w == "at" && i + 1 < limit && (tokens[i + 1].text == "most" || tokens[i + 1].text == "least")) {
                ++i;
                continue;
            }
            if (is_phrase_break_word(w) || names_by_notation(tokens, i)) break;
            q.of_words.push_back(std::move(w));
            ++i;
        }
    }
    for (auto& w : whose)
        if (q.of_words.size() < 6) q.of_words.push_back(std::move(w));
    // Principle: a statistic named before a noun is of that noun: "the posterior mean failure rate"
    // is the posterior mean of the failure rate, so the rate is what it is of, not the result asked.
    for (std::size_t k = 0; k + 1 < q.head.size(); ++k)
        if (in_list(q.head[k], {"mean", "median", "mode", "variance", "expectation"})) {
            q.of_words.insert(q.of_words.begin(), q.head.begin() + static_cast<std::ptrdiff_t>(k) + 1, q.head.end());
            q.head.resize(k + 1);
            if (q.of_words.size() > 6) q.of_words.resize(6);
            break;
        }
    return q;
}

std::size_t asked_phrase_start(const std::vector<Token>& tokens, std::size_t v, std::size_t e) {
    if (!asks_as_verb(tokens, v)) return v;
    // "Convert a probability of 0.8 into log-odds" orders what follows "into".
    if (is_imperative_verb(tokens[v].text))
        for (std::size_t k = v + 1; k + 1 < e && k + 1 < tokens.size(); ++k)
            if (tokens[k].text == "into") return k + 1;
    // "Where does the upper end fall?": what is asked follows the auxiliary.
    if (tokens[v].text == "where" && v + 2 < e) return v + 2;
    // Principle: a question of size asks for the thing it sizes. "How large is the total-effect
    // index of x3?", "how big is the Bayes factor": the adjective asks how much of what follows,
    // which is the quantity asked. Only a size: "how wide", "how different" or "how likely" asks
    // a quantity of its own.
    // "How strongly do the data favour p = 0.7 over p = 0.5, as a Bayes factor?": the strength is
    // asked as the quantity named after "as".
    if (tokens[v].text == "how" && v + 1 < e && in_list(tokens[v + 1].text, {"strongly", "much"}))
        for (std::size_t k = v + 2; k + 3 < e && k + 3 < tokens.size(); ++k)
            if (tokens[k].raw == "," && tokens[k + 1].text == "as" && in_list(tokens[k + 2].text, {"a", "an"}))
                return k + 3;
    if (tokens[v].text == "how" && v + 3 < e &&
        in_list(tokens[v + 1].text, {"big", "large", "high", "small", "low", "great"}) &&
        in_list(tokens[v + 2].text, {"is", "are", "was", "were"}) &&
        (in_list(tokens[v + 3].text, {"the", "a", "an", "this", "that", "its", "their", "my", "our", "your"}) ||
         names_by_notation(tokens, v + 3)))  // "how big is KL(q || p)"
        return v + 3;
    return v + 1;
}

// Principle: the scale a result is asked on names it. "What does that come to on the log-odds
// scale?", "what is it in terms of odds?", "how much did we learn, measured as the KL divergence?",
// "measure how much the data taught us by the KL divergence":
// the words of the scale or the measure are the asked result, whatever the clause says before them.
std::vector<std::string> measured_as(const std::vector<Token>& tokens, std::size_t v, std::size_t e,
                                     std::pair<std::size_t, std::size_t>* span) {
    const auto words_until = [&](std::size_t from, std::string_view stop) {
        std::vector<std::string> out;
        std::size_t k = from;
        for (; k < e && k < tokens.size() && out.size() <= 4; ++k) {
            if (tokens[k].kind != TokenKind::Word) {
                if (stop.empty()) break;  // "measured as the KL divergence KL(p || q)"
                return std::vector<std::string>{};
            }
            if (tokens[k].text == stop) break;
            out.push_back(tokens[k].text);
        }
        if (!stop.empty() && (k >= e || k >= tokens.size() || tokens[k].text != stop)) return std::vector<std::string>{};
        if (span && !out.empty()) *span = {v, k + (stop.empty() ? 0 : 1)};
        return out;
    };
    for (std::size_t k = v; k + 2 < e && k + 2 < tokens.size(); ++k) {
        const std::string& w = tokens[k].text;
        std::size_t from = k + 1;
        if ((w == "on" || w == "in") && in_list(tokens[from].text, {"the", "a"})) {
            auto scale = words_until(from + 1, "scale");  // "on the log-odds scale"
            if (!scale.empty()) return scale;
        }
        if (w == "in" && !in_list(tokens[from].text, {"the", "a"})) {
            auto terms = words_until(from, "terms");  // "in log-odds terms"
            if (!terms.empty()) return terms;
        }
        if (w == "terms" && tokens[from].text == "of") {  // "in terms of odds"
            if (in_list(tokens[from + 1].text, {"the", "a"})) ++from;
            auto of = words_until(from + 1, "");
            if (!of.empty()) return of;
        }
        // "Measure how much the data taught us by the KL divergence".
        // The order may stand before the "how" that the asked clause starts at.
        const bool measure_by = (in_list(tokens[v].text, {"measure", "quantify"}) ||
                                 (v > 0 && in_list(tokens[v - 1].text, {"measure", "quantify"}))) &&
                                k > v && w == "by";
        if (measure_by) from = k;
        if (measure_by || ((w == "measured" || w == "expressed") && in_list(tokens[from].text, {"as", "by"}))) {
            if (from + 1 < e && in_list(tokens[from + 1].text, {"the", "a"})) ++from;
            auto as = words_until(from + 1, "");
            if (!as.empty()) return as;
        }
    }
    return {};
}

bool is_size_comparative(std::string_view w) {
    return in_list(w, {"larger", "smaller", "bigger", "greater", "higher", "lower", "largest", "smallest", "biggest",
                       "greatest", "highest", "lowest"});
}

bool names_family(std::string_view prev, std::string_view word, std::string_view next, bool capital) {
    return in_list(fold_word(word), {"beta", "gamma", "dirichlet"}) &&
           (in_list(fold_word(without_possessive(next)), {"prior", "posterior", "distribution", "density"}) ||
            next == "parameters" || (capital && next.empty() && in_list(fold_word(prev), {"posterior", "updated", "prior"})));
}

bool family_capitalised(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    for (std::size_t k = from + 1; k < to && k < tokens.size(); ++k)
        if (tokens[k].raw == "Beta" || tokens[k].raw == "Gamma") return true;
    return false;
}

std::vector<std::string> without_family(const std::vector<std::string>& head, bool capital) {
    std::vector<std::string> out;
    for (std::size_t k = 0; k < head.size(); ++k)
        if (!names_family(k > 0 ? head[k - 1] : "", head[k], k + 1 < head.size() ? head[k + 1] : "", capital))
            out.push_back(head[k]);
    return out;
}

std::vector<std::string> asked_phrase(const std::vector<Token>& tokens) {
    if (tokens.empty()) return {};
    auto [v, e] = find_question_verb(tokens);
    if (auto measured = measured_as(tokens, v, e); !measured.empty()) return measured;
    std::size_t start;
    if (asks_as_verb(tokens, v)) {
        start = asked_phrase_start(tokens, v, e);
        if (const auto [a, b] = chosen_action_words(tokens); b > a) return {"action"};
        // "Estimate E[y] using the control": what is ordered is written in notation, so the order
        // names the result.
        // So is one written as a sign: "Estimate ∫₀² f(x) dx".
        if (tokens[v].text == "estimate" && start < e &&
            (names_by_notation(tokens, start) || tokens[start].kind == TokenKind::Symbol))
            return {"estimate"};
    } else {
        // "90% credible interval for the rate?": a level may open the phrase that asks.
        const bool level = tokens[v].kind == TokenKind::Number && v + 1 < tokens.size() && tokens[v + 1].raw == "%";
        if (!level && (tokens[v].kind != TokenKind::Word || is_statement_opener(tokens[v].text))) return {};
        start = v;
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

bool ends_context_scan(const Token& t) {
    if (t.kind == TokenKind::Number || t.kind == TokenKind::Group) return true;
    if (is_context_end_symbol(t)) return true;
    // "mean 0.05 sd 0.02 -> beta prior?": an arrow turns what is given into what is asked.
    if (t.raw == ">" || t.raw == "\u2192") return true;
    // "... with 95% confidence if the standard deviation is 1.5": a new clause begins.
    return t.text == "and" || t.text == "if" || t.text == "when" || t.text == "where";
}

}  // namespace

std::vector<ContextWord> value_context_words(const std::vector<Token>& tokens, std::size_t position, std::size_t span) {
    std::vector<ContextWord> out;
    std::size_t n = 0;
    for (std::size_t k = position; k > 0 && n < 6; --k) {
        const Token& t = tokens[k - 1];
        if (ends_context_scan(t)) break;
        // "Stratified sample: weights 0.6 and 0.4": words already name the value; what stands
        // before the colon titles the whole question.
        if (t.raw == ":" && n > 0) break;
        if (t.kind == TokenKind::Symbol) continue;
        append_context_word(out, t, n < 2 ? 1.0f : 0.8f);
        ++n;
    }
    std::size_t m = 0;
    for (std::size_t k = position + span + 1; k < tokens.size() && m < 3; ++k) {
        const Token& t = tokens[k];
        if (ends_context_scan(t)) break;
        // "mean 0.05 sd 0.02": a word right before the next number names that number; so does one
        // before "=", and a colon opens the next item ("known mean 1: y = 3.1, ...").
        if (t.kind == TokenKind::Word && k + 1 < tokens.size() &&
            (tokens[k + 1].kind == TokenKind::Number || tokens[k + 1].raw == "="))
            break;
        if (t.raw == ":") break;
        // "a sample of 16 has mean 53": after its verb the words describe something else.
        if (t.text == "has" || t.text == "have" || t.text == "had" || t.text == "is" || t.text == "are" ||
            t.text == "was" || t.text == "were" || t.text == "gives" || t.text == "gave")
            break;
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
