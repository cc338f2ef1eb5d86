#include "ask/value_doubts.hpp"

#include <algorithm>
#include <string_view>

#include "ask/output.hpp"
#include "base/utf8.hpp"
#include "core/engine.hpp"
#include "core/units.hpp"

namespace quorin {

namespace {

bool holds(const std::vector<std::size_t>& at, std::size_t k) { return std::find(at.begin(), at.end(), k) != at.end(); }

bool holds_word(const std::vector<std::string>& words, std::string_view w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

const InputWords& words_of(const ValueContext& cx, const InputDecl& input) {
    return cx.words.inputs[static_cast<std::size_t>(&input - cx.capability.inputs.data())];
}

std::string said_with(const ValueContext& cx, std::size_t k, std::size_t at) {
    return "the word '" + cx.tokens[k].raw + "' said with " + cx.tokens[at].raw + " is not read";
}

// A distribution's parameters ("Dirichlet(2, 2, 2)"): a group glued to a word.
bool parameters(const ValueContext& cx, const StatedValue& v) {
    return !cx.tokens[v.at].spaced && v.at > 0 && cx.tokens[v.at - 1].kind == TokenKind::Word;
}

// Money itself, not a count of it ("thousands").
bool is_currency(std::string_view word) { return is_money_word(word) && !is(Lex::MoneyCount, word); }

// The kind of quantity a word names that an observed value is not, unless the input's texts say it: a burden, a
// gain, a transform, a share, a time, a ratio, money.
bool names_a_kind(std::string_view stem, std::string_view word) {
    const auto kind = meaning_kind_of(stem);
    if (kind == MeaningKind::Burden || kind == MeaningKind::Gain || kind == MeaningKind::Transform) return true;
    return is_time_word(stem) || is_share_word(stem) || is_currency(word) || is_stem(Lex::RatioWord, stem);
}

// ---- A symbol with another subscript ----

// A symbol with a subscript ("BF01") whose letters are those of a symbol in the input's texts with another
// subscript ("BF10"): that symbol, as the input writes it.
std::optional<std::string> other_subscript(const Token& t, const InputWords& lw, const InputDecl& input) {
    const auto split = [](std::string_view w) -> std::pair<std::string_view, std::string_view> {
        const auto at = w.find_first_of("0123456789");
        if (at == 0 || at == std::string_view::npos || w.find_first_not_of("0123456789", at) != std::string_view::npos)
            return {};
        return {w.substr(0, at), w.substr(at)};
    };
    const auto [letters, digits] = split(t.text);
    if (letters.empty()) return std::nullopt;
    const auto check = [&](const Token& m) -> std::optional<std::string> {
        const auto [l, d] = split(m.text);
        if (l == letters && d != digits) return "'" + m.raw + "'";
        return std::nullopt;
    };
    for (const auto& m : lw.meaning)
        if (auto s = check(m)) return s;
    for (const auto& m : tokenize_text(input.symbol))
        if (auto s = check(m)) return s;
    return std::nullopt;
}

std::optional<std::string> subscript_doubt(const ValueContext& cx, const StatedValue& v, std::size_t k,
                                           const InputWords& lw, const InputDecl& input) {
    if (auto other = other_subscript(cx.tokens[k], lw, input))
        return "the symbol '" + cx.tokens[k].raw + "' said with " + cx.tokens[v.at].raw + " is not " + *other;
    return std::nullopt;
}

// ---- The kinds of the words that qualify a number ----

// A direction word said of a thing of its own ("80% against the reference test"), not of the input's outcome
// ("4 against", "against the event").
bool said_of_another(const std::vector<Token>& tokens, std::size_t k, const WordSet& own) {
    bool another = false;
    for (std::size_t j = k + 1; j < tokens.size() && tokens[j].kind == TokenKind::Word; ++j) {
        const std::string w = fold_word(without_apostrophes(tokens[j].text));
        if (is_phrase_break_word(w) && j > k + 1) break;
        if (own.contains(stem_word(w)) || names_an_outcome({stem_word(w)})) return false;
        another = another || !passed_over(w);
    }
    return another;
}

// A word of a kind that turns the value into another quantity than the input's, standing where it qualifies
// it ("odds against 7", "5 non-successes", "sigma squared = 16").
std::optional<std::string> kind_doubt(const ValueContext& cx, const StatedValue& v, std::size_t span,
                                      const InputWords& lw, const InputDecl& input) {
    const auto& tokens = cx.tokens;
    for (const auto& [k, attached, modifier, of_own] : qualifying_words(tokens, v, span, lw.texts)) {
        if (auto d = subscript_doubt(cx, v, k, lw, input)) return d;
        const auto kw = meaning_kind_at(tokens, k);
        if (!kw || holds_kind_word(lw.text_stems, *kw)) continue;
        // A compound that the capability's name holds whole ("normal-inverse-gamma") names it.
        if (modifier && tokens[k].text.find('-') != std::string::npos &&
            to_lower(cx.capability.name).find(tokens[k].text) != std::string::npos)
            continue;
        const bool direction = kw->kind == MeaningKind::Lower || kw->kind == MeaningKind::Higher;
        if (direction && (!attached || of_own || (!lw.favours && said_of_another(tokens, k, lw.text_stems)))) continue;
        // The outcome a modifier names says which of its kind the value is ("its negative likelihood ratio"),
        // not that it counts the other outcome; and a quantity of no outcome ("times between failures") has no
        // other outcome to count.
        if (kw->kind == MeaningKind::OtherOutcome &&
            (modifier || !(names_an_outcome(lw.text_stems) || turns_a_number(kw->word))))
            continue;
        // A burden or a gain is a list's kind, told by its name alone.
        if (kw->kind == MeaningKind::Burden || kw->kind == MeaningKind::Gain) continue;
        if (kw->kind != MeaningKind::Transform && cx.words.name_stems.contains(kw->word)) continue;
        return "the word '" + kw->said + "' said with " + tokens[v.at].raw + " is not read";
    }
    return std::nullopt;
}

// ---- The name of a number ----

// A word of money, a measure or a time: what a value is measured in.
bool is_unit_word_or_money(const Token& t) {
    return is_money_word(t.text) || is(Lex::Measure, t.text) || is_time_word(stem_word(fold_word(t.text)));
}

// A plural noun that counts things ("observations", "tests"), not a quantity said in the plural ("odds").
bool looks_counted(std::string_view w) { return fold_word(w) != w && !is_stem(Lex::RatioWord, stem_word(w)); }

// The letters of `w` are the initials of consecutive words of the text ("sd" of "standard deviation").
bool initials_in(std::string_view w, const std::vector<Token>& text) {
    for (std::size_t k = 0, i = 0; w.size() >= 2 && k + w.size() <= text.size(); ++k, i = 0) {
        while (i < w.size() && text[k + i].kind == TokenKind::Word && text[k + i].text[0] == w[i]) ++i;
        if (i == w.size()) return true;
    }
    return false;
}

// Named by the noun after it ("A log shows 4 successes") where that holds the input's word and the words before it
// do not.
bool named_after_it(const ValueContext& cx, const StatedValue& v, const InputWords& lw) {
    const auto holds_own = [&](std::pair<std::size_t, std::size_t> r) {
        for (std::size_t k = r.first; k < r.second; ++k)
            if (cx.tokens[k].kind == TokenKind::Word)
                for (auto piece : split_on(cx.tokens[k].text, '-'))
                    if (lw.texts.contains(fold_word(without_apostrophes(piece)))) return true;
        return false;
    };
    return holds_own(v.noun_after) && !holds_own(v.name);
}

// The head of a value's name: what is said before it, else after it; none for a distribution's parameters or a
// value written with the input's symbol.
std::optional<std::pair<std::size_t, std::size_t>> name_head(const ValueContext& cx, const StatedValue& v,
                                                             const InputWords& lw, const InputDecl& input) {
    auto [from, to] = named_after_it(cx, v, lw) ? v.noun_after : v.head;
    while (from < to && is_stop_word(cx.tokens[from].text)) ++from;
    if (from == to || parameters(cx, v) || (v.symbol && to_lower(cx.tokens[*v.symbol].text) == to_lower(input.symbol)))
        return std::nullopt;
    return std::pair{from, to};
}

// What the head of a number's name says it is, against the input's head: a transform the input lacks ("known
// variance") or one it holds and the name lacks ("likelihoods" for log likelihoods), a piece of the input's
// compound ("width" of "half-width"), the input's noun with another modifier ("significance level" for a
// credibility level), or another noun ("risk coefficient" for a risk tolerance).
std::optional<std::string> head_doubt(const ValueContext& cx, const StatedValue& v,
                                      std::pair<std::size_t, std::size_t> h, const InputWords& lw,
                                      const InputDecl& input) {
    const auto& tokens = cx.tokens;
    const auto [from, to] = h;
    bool transform = false;
    for (std::size_t k = from; k < to; ++k) {
        const auto kw = meaning_kind_at(tokens, k);
        if (kw && kw->kind == MeaningKind::Transform && !holds_kind_word(lw.text_stems, *kw))
            return "the word '" + kw->said + "' said with " + tokens[v.at].raw + " is not read";
        transform = transform || (kw && kw->kind == MeaningKind::Transform);
    }
    WordSet named;
    std::optional<std::size_t> shared, last;
    for (std::size_t k = from; k < to; ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        for (auto& piece : split_folded_words(without_apostrophes(tokens[k].text), '-')) {
            if (lw.head_words.contains(piece) && !passed_over(piece)) shared = k;
            named.insert(std::move(piece));
        }
        if (utf8_char_count(tokens[k].text) >= 2) last = k;
    }
    if (!shared || !last || tokens[*last].text.find('-') != std::string::npos) return std::nullopt;
    if (lw.transform && !transform) {
        const auto pieces = split_folded_words(*lw.transform, '-');
        if (holds_word(pieces, fold_word(tokens[*shared].text)))
            return "the word '" + tokens[*shared].raw + "' said with " + tokens[v.at].raw + " is only a piece of '" +
                   *lw.transform + "'";
        return said_with(cx, *last, v.at) + ", as it names what " + input.symbol + " takes the " + pieces.back() +
               " of";
    }
    const std::string head_noun = lw.nouns.empty() ? std::string() : lw.nouns.back();
    const std::string noun = fold_word(without_apostrophes(tokens[*last].text));
    if (noun == head_noun && lw.nouns.size() == 2 && *last > from && !named.contains(lw.nouns[0]) && !lw.list) {
        const std::string modifier = fold_word(without_apostrophes(tokens[*last - 1].text));
        if (is_content_word(modifier) && !cx.words.said.contains(modifier) &&
            !cx.words.said.contains(stem_word(modifier)))
            return said_with(cx, *last - 1, v.at) + ", as it names another " + head_noun + " than the " + lw.nouns[0] +
                   " one of " + input.symbol;
    }
    // A share said by another word for one ("prior chance" for a prior probability). A list's name is judged
    // word for word.
    if (named.contains(head_noun) || lw.texts.contains(noun) || passed_over(noun) || initials_in(noun, lw.meaning) ||
        (is_share_word(noun) && is_share_word(head_noun)) || lw.list)
        return std::nullopt;
    return said_with(cx, *last, v.at) + ", as it names another quantity than the " + head_noun + " of " + input.symbol;
}

// A number named by a word of another of the capability's quantities that the input's own texts do not say: the
// noun that heads its name ("a probability of 0.75" where the odds are taken and the probability is the result),
// or a modifier that makes that noun another quantity's ("the posterior probability is 0.3" where the prior is
// taken).
std::optional<std::string> other_quantity_doubt(const ValueContext& cx, const StatedValue& v, const InputWords& lw,
                                                const InputDecl& input) {
    const auto& tokens = cx.tokens;
    const bool after = v.head.first > v.at;
    // Named after it by its first noun ("12 of 15 trials successful", "10 more trials").
    auto [from, to] = v.head;
    if (after) {
        while (from + 1 < to && is(Lex::More, tokens[from].text) && tokens[from].text != "next") ++from;
        to = std::min(to, from + 1);
    }
    // Written as a compound ("a 3-node rule") or as the total of a count ("out of 60 trials"): the words before it
    // do not name it.
    const bool compound = v.at + 2 < tokens.size() && tokens[v.at + 1].raw == "-" && !tokens[v.at + 1].spaced;
    const bool total = std::any_of(cx.shape.wholes.begin(), cx.shape.wholes.end(),
                                   [&](const WrittenWhole& w) { return w.counts && v.at > w.from && v.at < w.to; });
    const bool out_of = v.at >= 2 && tokens[v.at - 1].text == "of" && is(Lex::OutOf, tokens[v.at - 2].text);
    if (parameters(cx, v) || compound || ((total || out_of) && !after) ||
        (v.symbol && to_lower(tokens[*v.symbol].text) == to_lower(input.symbol)))
        return std::nullopt;
    std::optional<std::string> noun;  // the stem of the noun that heads the name
    for (std::size_t k = to; k > from; --k) {
        const Token& t = tokens[k - 1];
        if (t.kind != TokenKind::Word) return std::nullopt;
        const std::string w = fold_word(without_apostrophes(t.text));
        const std::string stem = stem_word(w);
        // The input's own word, its symbol too, heads the name ("propagation mu 1").
        if (lw.own.contains(stem) || to_lower(t.text) == to_lower(input.symbol)) {
            if (!noun) noun = stem;
            continue;
        }
        if (utf8_char_count(w) < 3 || passed_over(w) || is(Lex::Container, w) || is(Lex::More, w)) continue;
        if (w.find_first_of("0123456789_-") != std::string::npos) return std::nullopt;
        const bool other = lw.others.contains(stem);
        if (other && (!noun || std::any_of(lw.quantities.begin(), lw.quantities.end(),
                                           [&](const WordSet& q) { return q.contains(stem) && q.contains(*noun); })))
            return said_with(cx, k - 1, v.at) + ", as it names another quantity of this capability than " +
                   input.symbol;
        if (!noun) noun = stem;
    }
    return std::nullopt;
}

// A number named by a word nobody uses, or by a count of things where the input is no count: the noun that
// heads the name said right before it ("quorble = 21", "observations 2" for a standard deviation).
std::optional<std::string> unknown_name_doubt(const ValueContext& cx, const StatedValue& v, const InputWords& lw,
                                              const InputDecl& input) {
    const auto& tokens = cx.tokens;
    if (v.head.first >= v.head.second || v.head.first > v.at || parameters(cx, v) ||
        (v.symbol && to_lower(tokens[*v.symbol].text) == to_lower(input.symbol)) || named_after_it(cx, v, lw))
        return std::nullopt;
    // Said right before it, or linked to it by "=", ":" or a copula.
    std::size_t noun = v.head.second;
    while (noun > v.head.first && (tokens[noun - 1].kind != TokenKind::Word || is_stop_word(tokens[noun - 1].text)))
        --noun;
    if (noun == v.head.first) return std::nullopt;
    const Token& t = tokens[--noun];
    // A compound names by its last piece ("prior pseudo-observations").
    const auto& last = cx.shape.forms[noun].pieces.back();
    const std::string& w = last.folded;
    const std::string& stem = last.stem;
    if (t.text == to_lower(input.symbol) || utf8_char_count(w) < 3 ||
        w.find_first_of("0123456789_") != std::string::npos || is_unit_word_or_money(t))
        return std::nullopt;
    // The last piece of the compound that heads the input's name, said alone ("observations" for prior
    // pseudo-observations).
    if (lw.compound && cx.shape.forms[noun].pieces.size() == 1) {
        const auto pieces = split_folded_words(*lw.compound, '-');
        bool said = false;
        for (std::size_t k = v.head.first; k < v.head.second; ++k)
            for (const auto& piece : cx.shape.forms[k].pieces) said = said || piece.folded == pieces.front();
        if (pieces.back() == w && !said)
            return "the word '" + t.raw + "' said with " + tokens[v.at].raw + " is only a piece of '" + *lw.compound +
                   "'";
    }

    // Observations, readings or samples counted ("observations = 21").
    if (passed_over(w)) {
        if (!lw.whole && names_data(w) && looks_counted(t.text) && !lw.head.contains(stem))
            return said_with(cx, noun, v.at) + ", as it counts what " + input.symbol + " is not";
        return std::nullopt;
    }
    if (lw.own.contains(stem) || lw.own.contains(spelled_stem(w)) || initials_in(w, lw.meaning)) {
        // A count of things said before it that is no word of what the input is ("observations 2").
        if (!lw.whole && looks_counted(t.text) && !lw.head.contains(stem) && !lw.head.contains(spelled_stem(w)) &&
            !is_share_word(stem))
            return said_with(cx, noun, v.at) + ", as it counts what " + input.symbol + " is not";
        return std::nullopt;
    }
    if (cx.words.said.contains(stem) || cx.words.said.contains(w) || meaning_kind_of(stem) || is_share_word(stem) ||
        lw.others.contains(stem) || is(Lex::More, t.text) || is_stem(Lex::Layout, stem))
        return std::nullopt;
    return said_with(cx, noun, v.at) + ", as it is no word of " + input.symbol;
}

// A number named after it by a plural noun counts those things ("16 observations", "2 positive tests"): it is no
// value of an input that is not a count, unless that noun heads the input's own name.
std::optional<std::string> count_doubt(const ValueContext& cx, const StatedValue& v, const InputWords& lw,
                                       const InputDecl& input) {
    const auto& tokens = cx.tokens;
    const auto [from, to] = v.noun_after;
    if (lw.whole || lw.list || v.head != v.noun_after || from >= to || v.head.first < v.at) return std::nullopt;
    const std::string& last = tokens[to - 1].text;
    const std::string noun = fold_word(without_apostrophes(last));
    // Not a unit ("3 dollars", "2 hours"), nor a rate ("5 events per hour").
    if (noun == last || is_money_word(noun) || is(Lex::Measure, noun) || is_time_word(stem_word(noun)) ||
        (to < tokens.size() && is(Lex::PartitionWord, tokens[to].text)))
        return std::nullopt;
    if (lw.head.contains(spelled_stem(noun)) || lw.head.contains(stem_word(noun))) return std::nullopt;
    return said_with(cx, to - 1, v.at) + ", as it counts what " + input.symbol + " is not";
}

// ---- The name of a list ----

// "the probability of the data": a share said of the observed data.
bool said_of_the_data(const std::vector<Token>& tokens, std::size_t k) {
    std::size_t j = k + 1;
    if (j >= tokens.size() || tokens[j].text != "of") return false;
    while (++j < tokens.size() && is_determiner(tokens[j].text)) {}
    return j < tokens.size() && is(Lex::DataOf, tokens[j].text);
}

// How the words of a list's name stand to the input it is given to: each must be its own, hold or lay out values,
// or be a unit; a word of another kind, of another quantity of the capability or one nobody uses leaves it out.
// A word that says what was observed, where or when does not doubt observed data, but its own name must say that
// it holds data.
class ListName {
public:
    ListName(const ValueContext& cx, const StatedValue& v, const InputWords& lw, const InputDecl& input)
        : cx_(cx), v_(v), lw_(lw), input_(input) {
        // The word that heads its name: when that says it is data ("the measurements"), it names the data.
        for (std::size_t k = v.head.second; k > v.head.first; --k)
            if (cx.tokens[k - 1].kind == TokenKind::Word && !is_stop_word(cx.tokens[k - 1].text) &&
                !is(Lex::Container, cx.tokens[k - 1].text)) {
                head_ = k - 1;
                break;
            }
        counted_ = lw.counts ? v.counted : std::pair<std::size_t, std::size_t>{0, 0};
        // Said to be observed by the verb that links it ("we observed [...]", "were recorded as [...]").
        observed_ = lw.data && std::any_of(v.measure.begin(), v.measure.end(),
                                           [&](std::size_t k) { return says_observed(cx.tokens[k].text); });
    }

    struct Judged {
        std::optional<std::string> doubt;
        bool own = false;  // a word of the input's own says what it is
    };

    Judged judge(const std::vector<std::size_t>& words) const;

private:
    enum class Stand { Passed, Holds, Own, Unowned, NoWord, Other };

    Stand stand(std::size_t k, const WordForms::Piece& piece, bool phrase) const;
    bool named(std::size_t k) const { return holds(v_.naming, k); }
    // The noun a word modifies: the last word of the run of named words it stands in.
    std::size_t modified(std::size_t k) const {
        while (k + 1 < cx_.tokens.size() && cx_.tokens[k + 1].kind == TokenKind::Word && named(k + 1) &&
               !is_phrase_break_word(cx_.tokens[k + 1].text))
            ++k;
        return k;
    }
    const std::string& stem_at(std::size_t k) const { return cx_.shape.forms[k].pieces.back().stem; }
    // "the probability of the data": a share said of the observed data.
    bool of_data(std::size_t k) const { return said_of_the_data(cx_.tokens, k); }
    Stand other_quantity(std::size_t k, const std::string& stem) const;

    const ValueContext& cx_;
    const StatedValue& v_;
    const InputWords& lw_;
    const InputDecl& input_;
    std::optional<std::size_t> head_;
    std::pair<std::size_t, std::size_t> counted_;
    bool observed_ = false;

    friend std::optional<std::string> list_name_doubt(const ValueContext&, const StatedValue&, const InputWords&,
                                                      const InputDecl&);
};

// Another quantity's name: its noun, or a modifier that makes the noun it modifies another quantity's ("expanded
// uncertainties"), not one that only qualifies it ("test likelihoods"); a modifier of a word that only holds
// values heads the name ("expected values").
ListName::Stand ListName::other_quantity(std::size_t k, const std::string& stem) const {
    const std::size_t noun = modified(k);
    const std::string noun_stem = stem_at(noun);
    const std::string n = fold_word(without_apostrophes(cx_.tokens[noun].text));
    const auto both = [&](const WordSet& q) { return q.contains(stem) && q.contains(noun_stem); };
    if (lw_.others.contains(stem) && (noun == k || passed_over(n) || holds_any_values(n) ||
                                      std::any_of(lw_.quantities.begin(), lw_.quantities.end(), both)))
        return Stand::Other;
    // A modifier that another quantity's texts say with the same noun ("total probability").
    if (noun != k && std::any_of(lw_.meanings.begin(), lw_.meanings.end(), both)) return Stand::Other;
    return Stand::Passed;
}

ListName::Stand ListName::stand(std::size_t k, const WordForms::Piece& piece, bool phrase) const {
    const std::string& w = piece.folded;
    const std::string& stem = piece.stem;
    const auto& tokens = cx_.tokens;
    const bool modified_here =
        k > 0 && named(k - 1) && tokens[k - 1].kind == TokenKind::Word && !is_stop_word(tokens[k - 1].text);
    if (lw_.symbols.contains(w) && !lw_.own.contains(stem) && modified(k) == k && !modified_here) return Stand::Other;
    // The word that heads the input's texts names it, a word of data though it be ("input values").
    if (lw_.head.contains(stem) && passed_over(w)) return Stand::Own;
    if (passed_over(w) || holds_any_values(w) || names_rows_or_columns(w) || is(Lex::GenericQuantity, w)) {
        if (k == head_ && names_data(w) && !lw_.data && lw_.other_data) return Stand::Other;
        // Observed data is said to be data by a word of data, not by the table or list that holds it.
        return !lw_.data || is(Lex::SaysData, w) ? Stand::Holds : Stand::Passed;
    }
    // A word the input's texts say of its layout ("one row per action") lays it out; it names it only where it
    // heads them ("monetary outcomes").
    if (is_stem(Lex::Layout, stem) && !lw_.head.contains(stem)) return Stand::Passed;
    if (lw_.own.contains(stem) || lw_.own.contains(spelled_stem(w)) ||
        (lw_.probability_of_data && is_share_word(stem) && of_data(k)))
        return Stand::Own;
    // A compound of the input's own head word ("correlation coefficients").
    if (k > 0 && named(k - 1) && tokens[k - 1].kind == TokenKind::Word && names_as_compound(tokens[k - 1].text, w) &&
        lw_.head.contains(cx_.shape.forms[k - 1].pieces.back().stem))
        return Stand::Own;
    if ((lw_.others.contains(stem) || lw_.said_of_others.contains(stem)) && other_quantity(k, stem) == Stand::Other)
        return Stand::Other;
    // What was counted, unless it is a time or money ("2 returns", not "2 hours").
    if (lw_.data && k >= counted_.first && k < counted_.second && !is_time_word(stem) && !is_currency(w))
        return Stand::Holds;
    if (holds_word(lw_.other_kind, stem) || (lw_.data && !w.ends_with("ly") && names_a_kind(stem, w) &&
                                             !(phrase && is_time_word(stem)) && !says_observed(w)))
        return Stand::NoWord;
    if (is_stem(Lex::Layout, stem) || is_money_word(w) || is(Lex::MoneyQualifier, w)) return Stand::Passed;
    if (lw_.data) {
        if (w.ends_with("ly")) return Stand::Passed;  // when: "daily", "hourly"
        // A verb that says they were observed, not a participle before the noun it qualifies ("calls received
        // each day", "I counted [...] bees"; not "observed widgetry").
        const bool qualifies = k + 1 < tokens.size() && named(k + 1) && tokens[k + 1].kind == TokenKind::Word &&
                               !is_stop_word(tokens[k + 1].text) && !tokens[k + 1].text.ends_with("ly");
        return says_observed(w) && !qualifies ? Stand::Holds : Stand::Unowned;
    }
    if (!meaning_kind_of(stem) && !is_share_word(stem) && (lw_.capability.contains(stem) || lw_.others.contains(stem)))
        return Stand::Passed;
    if (parse_unit(tokens[k].raw) || is(Lex::Measure, w)) return Stand::Passed;
    // A plain adjective or a possessive of the input's own noun ("the possible outcomes", "the firm's payoffs"),
    // which makes it no other quantity; not of a word that only holds values ("snorkel matrix", "Zorgle's table"),
    // which leaves the adjective to say what they are.
    if (const std::size_t noun = modified(k); noun != k && !meaning_kind_of(stem) && !is_share_word(stem)) {
        const std::string n = fold_word(without_apostrophes(tokens[noun].text));
        const std::string noun_stem = stem_at(noun);
        const bool holder = is(Lex::Container, n) || is(Lex::TablePart, n);
        if ((lw_.head.contains(noun_stem) && !holder) ||
            (!passed_over(n) && !holds_any_values(n) && lw_.own.contains(noun_stem)))
            return Stand::Passed;
    }
    return Stand::NoWord;
}

ListName::Judged ListName::judge(const std::vector<std::size_t>& words) const {
    const auto& tokens = cx_.tokens;
    const auto doubt = [&](std::size_t k, const std::string& why) {
        return said_with(cx_, k, v_.at) + ", as it " + why;
    };
    Judged j;
    bool held = observed_;               // a word says it holds data
    std::optional<std::size_t> unowned;  // the last word of a list of data that no word says is data
    bool phrase = false;                 // past a preposition: "times between failures"
    for (std::size_t k : words) {
        const Token& t = tokens[k];
        if (t.kind != TokenKind::Word) continue;
        if (k < v_.at && is_phrase_break_word(t.text) && !is(Lex::Be, t.text) && !is(Lex::Coordinator, t.text))
            phrase = true;
        // The input's symbol, however short ("the y").
        if (t.text == to_lower(input_.symbol)) {
            j.own = held = true;
            continue;
        }
        const auto& pieces = cx_.shape.forms[k].pieces;
        // A compound named by its last piece ("variance-covariance matrix"), not another quantity's ("prior
        // pseudo-observations" for the observations).
        if (pieces.size() > 1 && lw_.own.contains(pieces.back().stem) &&
            std::none_of(pieces.begin(), pieces.end() - 1, [&](const WordForms::Piece& p) {
                return !lw_.own.contains(p.stem) &&
                       (lw_.others.contains(p.stem) || lw_.said_of_others.contains(p.stem));
            })) {
            j.own = held = true;
            continue;
        }
        for (const auto& piece : pieces) {
            const std::string& w = piece.folded;
            if (utf8_char_count(w) < 3 || w.find_first_of("0123456789_") != std::string::npos ||
                (is_stop_word(w) && !is_dataset_word(w)))
                continue;
            switch (stand(k, piece, phrase)) {
                case Stand::Other:
                    j.doubt = doubt(k, "names another quantity of this capability than " + input_.symbol);
                    return j;
                case Stand::NoWord: j.doubt = doubt(k, "is no word of " + input_.symbol); return j;
                case Stand::Own: j.own = held = true; break;
                case Stand::Holds: held = true; break;
                case Stand::Unowned:
                    unowned = k;
                    // A word before the value qualifies what follows it; that noun must say the list holds data.
                    if (k < v_.at && !phrase) held = false;
                    break;
                case Stand::Passed: break;
            }
        }
    }
    if (unowned && !held) j.doubt = doubt(*unowned, "is no word of " + input_.symbol);
    j.own = j.own || (lw_.data && held);
    return j;
}

// A name said in another quantity's words only, none of them the input's ("first order", "number of the chosen
// action"): that quantity's, though each of its words alone may only lay values out.
std::optional<std::string> another_quantitys_phrase(const ValueContext& cx, const StatedValue& v, const InputWords& lw,
                                                    const InputDecl& input) {
    std::vector<std::pair<std::size_t, std::string>> said;  // position and stem of each content word
    for (bool after : {false, true}) {
        for (std::size_t k : v.naming) {
            if ((k > v.at) != after) continue;
            for (const auto& piece : cx.shape.forms[k].pieces) {
                if (utf8_char_count(piece.folded) < 3 || passed_over(piece.folded) || holds_any_values(piece.folded))
                    continue;
                said.emplace_back(k, piece.stem);
            }
        }
        if (!said.empty()) break;
    }
    if (said.empty()) return std::nullopt;
    for (const auto& [k, stem] : said)
        if (lw.own.contains(stem) || (lw.probability_of_data && is_share_word(stem) && said_of_the_data(cx.tokens, k)))
            return std::nullopt;
    for (const auto& q : lw.meanings)
        if (std::all_of(said.begin(), said.end(), [&](const auto& s) { return q.contains(s.second); }))
            return said_with(cx, said.front().first, v.at) + ", as it names another quantity of this capability than " +
                   input.symbol;
    return std::nullopt;
}

// The words that name a list, judged: named as what it is of ("the marginal likelihood of the counts [3, 0, 1]"),
// the words after the "of" name it when they are the input's own; a distribution's parameters are named by the
// distribution ("symmetric Dirichlet(1, 1, 1)").
std::optional<std::string> list_name_doubt(const ValueContext& cx, const StatedValue& v, const InputWords& lw,
                                           const InputDecl& input, bool& own) {
    // Counted, where the input holds observed data that are no counts ("we counted [...]" for waiting times).
    if (lw.data && !lw.whole && !lw.counts)
        for (const auto* words : {&v.measure, &v.naming})
            for (std::size_t k : *words)
                if (is(Lex::Counting, cx.tokens[k].text))
                    return said_with(cx, k, v.at) + ", as it counts what " + input.symbol + " is not";
    if (auto d = another_quantitys_phrase(cx, v, lw, input)) return d;
    const ListName name(cx, v, lw, input);
    std::vector<std::size_t> before, rest;
    for (std::size_t k : v.naming) (k < v.at ? before : rest).push_back(k);
    if (parameters(cx, v)) {
        rest.insert(rest.begin(), v.at - 1);
        const auto j = name.judge(rest);
        own = true;
        return j.doubt;
    }
    // Not the subject of a copula ("the chance of the evidence under each is [...]"), which its head names.
    bool linked = false;
    for (std::size_t k = v.name.second; k < v.at; ++k)
        linked = linked || (cx.tokens[k].kind == TokenKind::Word &&
                            (is(Lex::Copula, cx.tokens[k].text) || is(Lex::LinkVerb, cx.tokens[k].text)));
    const auto of =
        std::find_if(before.rbegin(), before.rend(), [&](std::size_t k) { return cx.tokens[k].text == "of"; });
    if (of != before.rend() && !linked) {
        std::vector<std::size_t> after_of(of.base(), before.end());
        if (const auto b = name.judge(after_of); !b.doubt && b.own) {
            after_of.insert(after_of.end(), rest.begin(), rest.end());
            const auto j = name.judge(after_of);
            own = j.own;
            return j.doubt;
        }
    }
    before.insert(before.end(), rest.begin(), rest.end());
    const auto j = name.judge(before);
    own = j.own;
    return j.doubt;
}

// ---- The clause of a list named by nothing ----

// Another value's words, or this one's said apart from its name.
bool read_elsewhere(const ValueContext& cx, const StatedValue& v, std::size_t k) {
    if (holds(v.naming, k) || holds(v.layout, k) || holds(v.measure, k)) return true;
    if (std::any_of(cx.shape.values.begin(), cx.shape.values.end(), [&](const StatedValue& o) {
            return o.at != v.at && (holds(o.naming, k) || holds(o.layout, k) || holds(o.measure, k));
        }))
        return true;
    // What the question asks, read as its asked phrase and what it says of it; without a question verb, the phrase
    // read from its opening may be the value's own name.
    return cx.shape.has_verb &&
           (holds(cx.shape.asked.at, k) || (k >= cx.shape.asked_span.first && k < cx.shape.asked_span.second));
}

// A word of a clause that says nothing of what a value is: a word of the input or of its kind, of the
// capability's own texts that names no other quantity, a layout, a unit or a measure, how values were had, a
// verb that asks or states, a title the capability's texts say.
bool accounted(const ValueContext& cx, const InputWords& lw, std::size_t k, const WordForms::Piece& piece) {
    const std::string& w = piece.folded;
    const Token& t = cx.tokens[k];
    const std::string& stem = piece.stem;
    if (passed_over(w) || lw.own.contains(stem) || lw.own.contains(spelled_stem(w)) || lw.capability.contains(stem))
        return true;
    if (holds_any_values(w) || names_rows_or_columns(w) || is(Lex::GenericQuantity, w) || is_stem(Lex::Layout, stem))
        return true;
    if (is_money_word(w) || is(Lex::Measure, w) || parse_unit(t.raw) || is(Lex::MoneyQualifier, w)) return true;
    if (lw.data && (is_time_word(stem) || w.ends_with("ly") || says_observed(w))) return true;
    if (is(Lex::LinkVerb, t.text) || is(Lex::LinkPreposition, t.text) || says_observed(t.text)) return true;
    if ((is_question_verb(t.text) && k == cx.shape.verb) || is_statement_opener(t.text) ||
        is(Lex::EstimatingVerb, t.text) || is(Lex::ReportingVerb, t.text) || is(Lex::Copula, t.text) ||
        is(Lex::Calling, t.text) || is(Lex::More, t.text) || is(Lex::Whole, t.text) || is(Lex::Auxiliary, t.text) ||
        is(Lex::Article, t.text))
        return true;
    return false;
}

// A list named by nothing is placed by its type only when no word of its clause is left unread.
std::optional<std::string> unread_clause_word(const ValueContext& cx, const StatedValue& v, const InputWords& lw,
                                              const InputDecl& input) {
    const auto& tokens = cx.tokens;
    // A title before a colon that opens the clause ("Uncertainty of a sum: [...]"), in the capability's words.
    std::size_t titled = v.clause.first;
    for (std::size_t k = v.clause.first; k < v.clause.second && k < v.at; ++k)
        if (tokens[k].raw == ":") {
            titled = k;
            break;
        }
    for (std::size_t k = v.clause.first; k < titled && titled < v.at; ++k)
        if (tokens[k].kind == TokenKind::Word && !is_stop_word(tokens[k].text) &&
            !cx.words.said.contains(cx.shape.forms[k].pieces.back().stem))
            titled = v.clause.first;
    for (std::size_t k = v.clause.first; k < v.clause.second && k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind != TokenKind::Word || read_elsewhere(cx, v, k)) continue;
        const bool title = holds(v.title, k) || k < titled;
        for (const auto& piece : cx.shape.forms[k].pieces) {
            const std::string& w = piece.folded;
            if (utf8_char_count(w) < 3 || w.find_first_of("0123456789_") != std::string::npos) continue;
            if (accounted(cx, lw, k, piece) || (title && cx.words.said.contains(piece.stem))) continue;
            return said_with(cx, k, v.at) + ", as it is no word of " + input.symbol;
        }
    }
    return std::nullopt;
}

}  // namespace

// Written with the input's symbol, or with a symbol its meaning writes ("a_i = [...]" for the parameters a_i,
// "P(A_i) [...]"), before an "=" or as its name.
bool named_by_symbol(const ValueContext& cx, const StatedValue& v, const InputWords& lw, const InputDecl& input) {
    const auto symbol = [&](std::size_t k) {
        const std::string said = to_lower(cx.tokens[k].text);
        if (said == to_lower(input.symbol)) return true;
        return said.find_first_of("_0123456789") != std::string::npos &&
               std::any_of(lw.meaning.begin(), lw.meaning.end(), [&](const Token& t) { return t.text == said; });
    };
    return (v.symbol && symbol(*v.symbol)) || std::any_of(v.naming.begin(), v.naming.end(), symbol);
}

std::optional<std::string> said_with_doubt(const ValueContext& cx, std::size_t position, std::size_t span,
                                           const InputDecl& input) {
    const auto& tokens = cx.tokens;
    const StatedValue* v = stated_value(cx.shape, position);
    if (!v) return std::nullopt;
    const InputWords& lw = words_of(cx, input);
    // The first symbol with a subscript said before it names what it is of ("the Bayes factor of H0 over H1 is
    // 4", "P(H0) = 0.5").
    for (std::size_t k = v->before.first; k < position; ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        if (lw.texts.contains(fold_word(tokens[k].text)) &&
            tokens[k].text.find_first_of("0123456789") != std::string::npos)
            break;
        if (auto d = subscript_doubt(cx, *v, k, lw, input)) return d;
    }
    if (lw.list) {
        bool own = false;
        if (auto d = list_name_doubt(cx, *v, lw, input, own)) return d;
        // Written with its symbol, it is named.
        own = own || named_by_symbol(cx, *v, lw, input);
        if (!own && !v->respective)
            if (auto d = unread_clause_word(cx, *v, lw, input)) return d;
    }
    if (auto d = kind_doubt(cx, *v, span, lw, input)) return d;
    if (!lw.list) {
        if (auto d = other_quantity_doubt(cx, *v, lw, input)) return d;
        if (auto d = count_doubt(cx, *v, lw, input)) return d;
        if (auto d = unknown_name_doubt(cx, *v, lw, input)) return d;
    }
    if (const auto h = name_head(cx, *v, lw, input))
        if (auto d = head_doubt(cx, *v, *h, lw, input)) return d;
    // An aside that names the value is judged as its name is ("0.5 (a risk aversion)").
    const auto aside = aside_name(tokens, *v);
    if (aside.first == aside.second || v->head == aside) return std::nullopt;
    return head_doubt(cx, *v, aside, lw, input);
}

namespace {

// Past the last number of the run that starts at `first`.
std::size_t run_end(const ValueContext& cx, const StatedValue& v) {
    std::size_t end = v.run.second;
    while (end > v.run.first && cx.tokens[end - 1].kind != TokenKind::Number) --end;
    return end;
}

}  // namespace

std::optional<std::string> part_of_a_run(const ValueContext& cx, std::size_t first, std::size_t last) {
    const StatedValue* v = stated_value(cx.shape, first);
    if (!v || v->run.first != first || run_end(cx, *v) <= last + 1) return std::nullopt;
    return run_read_in_part(cx, first);
}

std::string run_read_in_part(const ValueContext& cx, std::size_t first) {
    const StatedValue* v = stated_value(cx.shape, first);
    return "'" + written(cx.tokens, v->run.first, run_end(cx, *v)) + "' is one list, read only in part";
}

std::vector<std::size_t> runs_read_in_part(const ValueContext& cx, const std::vector<std::size_t>& placed) {
    std::vector<std::size_t> runs;
    for (std::size_t p : placed) {
        const StatedValue* v = stated_value(cx.shape, p);
        if (!v || v->run.first == v->run.second || std::count(runs.begin(), runs.end(), v->run.first)) continue;
        const StatedValue* last = stated_value(cx.shape, run_end(cx, *v) - 1);
        const bool named_after =
            last && std::any_of(last->naming.begin(), last->naming.end(), [&](std::size_t k) { return k > last->at; });
        const auto in_run = std::count_if(cx.shape.values.begin(), cx.shape.values.end(), [&](const StatedValue& o) {
            return o.at >= v->run.first && o.at < v->run.second;
        });
        const auto placed_of_run = std::count_if(placed.begin(), placed.end(),
                                                 [&](std::size_t q) { return q >= v->run.first && q < v->run.second; });
        if (named_after && placed_of_run < in_run) runs.push_back(v->run.first);
    }
    return runs;
}

}  // namespace quorin
