/*
 * Reads the tokens of a question into a QuestionShape: the forms of its words, its values, the
 * clause that asks, and within that clause the asked quantity, its condition and its predicate.
 * read_question_shape drives the rest; written_wholes finds numbers that only make sense together,
 * such as "1 in 500", and last_asking_clause stands in when there is no question verb. Spans are
 * half open, [from, to), and count positions in the same token vector, so they hold only for the
 * tokens they were read from.
 */
#include "ask/shape.hpp"
#include "base/textspan.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace quorin {

namespace {

// "=" or ":" between a symbol or a name and its value.
bool links_a_symbol(const Token& t) { return t.raw == "=" || t.raw == ":"; }

// A clause of its own that sets a condition on what is asked, rather than saying what it is.
bool opens_condition(const Token& t) { return t.kind == TokenKind::Word && is(Lex::ConditionOpener, t.text); }

// The verb that opens what the asking clause says of the asked result.
bool opens_predicate(const Token& t) { return t.kind == TokenKind::Word && is(Lex::PredicateOpener, t.text); }

bool is_digits(std::string_view s, std::size_t least, std::size_t most) {
    return s.size() >= least && s.size() <= most && all_ascii_digits(s);
}

// No space stands before token k; a position past the end counts as not glued.
bool glued(const std::vector<Token>& tokens, std::size_t k) { return k < tokens.size() && !tokens[k].spaced; }

bool is_number(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Number;
}

// The end of the number at k, past a thousands separator ("1,500,000").
std::size_t number_end(const std::vector<Token>& tokens, std::size_t k) {
    // The first group has one to three digits and every later one starts with exactly three, with
    // no space on either side of the comma. "1,500,000" is five tokens and gives k + 5, "2,500.75"
    // is taken whole, while "1, 500" and "1,50" end after the 1.
    std::size_t end = k + 1;
    if (is_digits(tokens[k].raw, 1, 3))
        while (end + 1 < tokens.size() && tokens[end].raw == "," && glued(tokens, end) && glued(tokens, end + 1) &&
               is_number(tokens, end + 1) && is_digits(tokens[end + 1].raw.substr(0, 3), 3, 3) &&
               (tokens[end + 1].raw.size() == 3 || tokens[end + 1].raw[3] == '.'))
            end += 2;
    return end;
}

// The value of the number [k, end) written with or without thousands separators.
double number_value(const std::vector<Token>& tokens, std::size_t k, std::size_t end) {
    std::string digits;
    // Steps over the commas, which sit at every second token: "1", ",", "500" gives "1500".
    for (std::size_t j = k; j < end; j += 2) digits += tokens[j].raw;
    return decimal_value(digits);
}

// "1 in 500", "1 per 1000", "2 out of 1000", "3 of every 4", "1/3": a share said as a count of a
// total; the tokens of the total.
std::optional<std::pair<std::size_t, std::size_t>> count_of_total(const std::vector<Token>& tokens, std::size_t k) {
    const std::size_t n = tokens.size();
    std::size_t j = k + 1;
    if (j + 1 < n && tokens[j].raw == "/" && glued(tokens, j) && glued(tokens, j + 1) && is_number(tokens, j + 1)) {
        // Not a run of them ("10/5/3"), nor the second of one.
        if (k > 0 && tokens[k - 1].raw == "/" && glued(tokens, k)) return std::nullopt;
        // With the check above, this leaves "10/5/3" without any share: the 10 fails here, the 5
        // because a slash stands before it.
        if (j + 2 < n && tokens[j + 2].raw == "/" && glued(tokens, j + 2)) return std::nullopt;
        return std::pair(j + 1, j + 2);
    }
    if (j < n && tokens[j].kind == TokenKind::Word && is(Lex::TotalPreposition, tokens[j].text))
        ++j;
    else if (const std::size_t span = total_phrase_at(tokens, j))
        j += span;
    else
        return std::nullopt;
    // A total with a sign is no total, so "1 in -5" is left alone; is_number also covers j past
    // the end.
    if (!is_number(tokens, j) || tokens[j].raw.starts_with('-') || tokens[j].raw.starts_with('+')) return std::nullopt;
    // The total may have separators of its own: "1 in 1,000" spans all of "1,000".
    return std::pair(j, number_end(tokens, j));
}

// The shortest text of a share, to six significant digits.
std::string share_text(double value) {
    char buffer[32];
    // 1 of 3 gives "0.333333" and 1 of 500 gives "0.002"; six digits with sign and exponent fit
    // the buffer with room to spare.
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

// Finds token runs that must be taken as one, each with a message that quotes it and says why. The
// order of the cases matters: the thousands separator is tried before the share, so a number is
// never cut at its comma. Each case moves k to the last token it took, so the spans come in
// ascending order and do not overlap.
std::vector<WrittenWhole> written_wholes(const std::vector<Token>& tokens) {
    std::vector<WrittenWhole> out;
    const auto add = [&](std::size_t from, std::size_t to, const std::string& why, bool parameters = false) {
        const std::string said = written(tokens, from, to);
        out.push_back({from, to, said, "'" + said + "' " + why, parameters});
    };
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        // A parenthesised group glued to a word: a distribution's parameters, not a list of values.
        if (t.kind == TokenKind::Word && k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Group &&
            tokens[k + 1].raw.starts_with('(') && glued(tokens, k + 1)) {
            // The flag sets these apart from the numeric cases; the group is then skipped, so that
            // it is not looked at again.
            add(k, k + 2, "gives the parameters of a distribution, not a list of data", true);
            ++k;
            continue;
        }
        if (t.kind != TokenKind::Number) continue;
        // A thousands separator: "$2,500", "1,500,000".
        const std::size_t end = number_end(tokens, k);
        if (end > k + 1) {
            // A symbol glued to the front belongs to the quoted text, so "$2,500" is reported with
            // its "$".
            const std::size_t from = k > 0 && tokens[k - 1].kind == TokenKind::Symbol && glued(tokens, k) ? k - 1 : k;
            add(from, end, "is one number written with a thousands separator, which this reader does not read");
            // One short of the end, as the loop's own step moves on to it.
            k = end - 1;
            continue;
        }
        // A count of a total, which means their quotient where a share is taken.
        if (const auto total = count_of_total(tokens, k)) {
            const double whole = number_value(tokens, total->first, total->second);
            // "1 in 500" suggests 0.002. With a total of 0, or a quotient that is not finite, the
            // message goes out without a number.
            const std::string means = whole > 0 && std::isfinite(t.value / whole)
                                          ? ": write the number it means (" + share_text(t.value / whole) + ")"
                                          : std::string();
            add(k, total->second, "is a ratio, which this reader does not read as its numbers" + means);
            out.back().counts = true;
            k = total->second - 1;
            continue;
        }
        // A ratio: "3:1", "1 to 4" (not a range "from 1 to 4").
        const bool colon = k + 2 < tokens.size() && tokens[k + 1].raw == ":" && glued(tokens, k + 1) &&
                           glued(tokens, k + 2) && is_number(tokens, k + 2);
        // "1 to 4" is a ratio, but after a range opener, as in "from 1 to 4", it is left as two
        // numbers.
        const bool to = k + 2 < tokens.size() && tokens[k + 1].kind == TokenKind::Word && tokens[k + 1].text == "to" &&
                        is_number(tokens, k + 2) && !(k > 0 && is(Lex::RangeOpener, tokens[k - 1].text));
        if (colon || to) {
            add(k, k + 3, "is a ratio, which this reader does not read as its numbers");
            k += 2;
        }
    }
    return out;
}

// The asking clause of a question without a question verb: its last clause that says more than
// values (not "; prior shape 2, prior rate 1."), or the whole question when that is the first.
std::pair<std::size_t, std::size_t> last_asking_clause(const std::vector<Token>& tokens) {
    // Walks back from the end, one clause at a time. A clause with nothing but values moves end to
    // before its separator, and so does the empty clause after a closing mark, so the span
    // returned from here has no closing mark. Falling through to the whole question puts both
    // back.
    for (std::size_t k = tokens.size(), end = tokens.size(); k > 1; --k) {
        if (!parts_clauses(tokens[k - 1])) continue;
        if (!words_beyond_values(tokens, k, end).empty()) return {k, end};
        end = k - 1;
    }
    return {0, tokens.size()};
}

// A direction or an extreme at tokens[k] ("against", "lowest").
bool direction_at(const std::vector<Token>& tokens, std::size_t k) {
    const auto kw = meaning_kind_at(tokens, k);
    return kw && (kw->kind == MeaningKind::Lower || kw->kind == MeaningKind::Higher);
}

}  // namespace

// Rebuilds the text from the raw tokens with one space where a token was spaced, so "3:1" stays
// closed up; the space before the first token is dropped.
std::string written(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t k = from; k < to; ++k) s += (k > from && tokens[k].spaced ? " " : "") + tokens[k].raw;
    return s;
}

bool is_value(const Token& t) { return t.kind == TokenKind::Number || t.kind == TokenKind::Group; }

bool passed_over(std::string_view w) { return is_stop_word(w) || is_dataset_word(w); }

// Gives back the asker's own spelling of a folded word, as one hyphen piece without apostrophes.
// The search starts at from and wraps round, so a use at or after from wins over an earlier one;
// with no use at all the folded word itself is returned.
std::string as_written(const std::vector<Token>& tokens, const std::string& folded, std::size_t from) {
    for (std::size_t n = 0; n < tokens.size(); ++n) {
        const Token& t = tokens[(from + n) % tokens.size()];
        if (t.kind != TokenKind::Word) continue;
        for (auto piece : split_on(t.raw, '-')) {
            std::string w = without_apostrophes(piece);
            if (fold_word(to_lower(w)) == folded) return w;
        }
    }
    return folded;
}

// The context words of each value in the range, that is, the words that tell what the value is.
// Unlike words_beyond_values, it accepts a range that runs past the last token.
WordSet value_telling_words(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    WordSet telling;
    for (std::size_t p = from; p < to && p < tokens.size(); ++p)
        if (is_value(tokens[p]))
            for (auto& c : value_context_words(tokens, p, 0)) telling.insert(std::move(c.word));
    return telling;
}

// The words of a range that its values do not account for, folded, each once and in order of
// appearance. An empty result means that the range only states values: "prior shape 2" gives none
// if both words are context of the 2. last_asking_clause relies on this to skip such clauses.
std::vector<std::string> words_beyond_values(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    const WordSet telling = value_telling_words(tokens, from, to);
    std::vector<std::string> words;
    for (std::size_t p = from; p < to; ++p) {
        if (tokens[p].kind != TokenKind::Word) continue;
        for (auto piece : split_on(tokens[p].text, '-')) {
            std::string w = fold_word(without_apostrophes(piece));
            if (!w.empty() && !passed_over(w) && !telling.contains(w) &&
                std::find(words.begin(), words.end(), w) == words.end())
                words.push_back(std::move(w));
        }
    }
    return words;
}

// A dash parts clauses only with a space before it, so the hyphen of a compound does not; a colon
// does so in any position.
bool parts_clauses(const Token& t) {
    return t.kind == TokenKind::Symbol &&
           (is_clause_end_symbol(t) || t.raw == ":" || ((t.raw == "-" || t.raw == "\u2014") && t.spaced));
}

bool holds_values(std::string_view word) { return is(Lex::Container, word); }

bool is_determiner(std::string_view w) { return is(Lex::Determiner, w); }

// One piece is enough, so a compound counts when any part of it is in the list.
bool names_rows_or_columns(std::string_view word) {
    for (auto piece : split_on(word, '-'))
        if (is(Lex::RowOrColumn, piece)) return true;
    return false;
}

// The word lists are asked with the word as given, and only passed_over gets the folded form.
bool holds_any_values(std::string_view word) {
    const std::string folded = fold_word(word);
    return holds_values(word) || passed_over(folded) || is(Lex::TablePart, word);
}

// The pointer leads into shape.values, so it lasts only as long as that vector is unchanged; it is
// null when no value stands at the position.
const StatedValue* stated_value(const QuestionShape& shape, std::size_t position) {
    const auto it = std::find_if(shape.values.begin(), shape.values.end(), [&](auto& v) { return v.at == position; });
    return it != shape.values.end() ? &*it : nullptr;
}

// Fills the shape in steps that build on each other: the clause comes from the verb, the asked
// span from the clause, the condition from where that span stops, and the predicate from the asked
// quantity.
QuestionShape read_question_shape(const std::vector<Token>& tokens) {
    QuestionShape s;
    s.pieces = word_pieces(tokens);
    for (const auto& p : s.pieces) s.folded.insert(fold_word(p));
    // One entry for each token, so forms can be indexed by token position; tokens that are not
    // words keep an empty one.
    s.forms.resize(tokens.size());
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if (tokens[k].kind == TokenKind::Word) {
            const std::string word = without_apostrophes(tokens[k].text);
            for (auto piece : split_on(word, '-')) {
                std::string folded = fold_word(piece);
                // Taken before folded is moved from on the next line.
                std::string stem = stem_word(folded);
                s.forms[k].pieces.push_back({std::move(folded), std::move(stem)});
            }
        }
    s.wholes = written_wholes(tokens);
    s.values = stated_values(tokens);
    // What follows reads tokens[s.verb], so an empty question leaves here with its remaining
    // fields at their defaults.
    if (tokens.empty()) return s;
    std::tie(s.verb, s.verb_end) = find_question_verb(tokens);
    const std::size_t end = s.verb_end;
    // find_question_verb returns a position in any case, so the token there is checked before it
    // counts as a verb.
    s.has_verb = tokens[s.verb].kind == TokenKind::Word && is_question_verb(tokens[s.verb].text);
    if (s.has_verb)
        std::tie(s.clause_from, s.clause_end) = std::pair(s.verb, s.verb_end);
    else
        std::tie(s.clause_from, s.clause_end) = last_asking_clause(tokens);
    const std::vector<std::string> head = asked_phrase(tokens);
    s.names_asked = !head.empty();
    // Past the verb itself, or from the very start when there is none, even if the asking clause
    // begins later.
    const std::size_t from = s.has_verb ? s.verb + 1 : 0;
    if (s.names_asked) s.asked = read_quantity_phrase(tokens, from, end);
    std::size_t to = s.clause_from;
    while (to < s.clause_end && !opens_condition(tokens[to]) &&
           !(tokens[to].kind == TokenKind::Symbol &&
             (tokens[to].raw == "," || tokens[to].raw == ";" || tokens[to].raw == ":")))
        ++to;
    // Stops at the first condition opener, comma, semicolon or colon; with a question verb the
    // span includes the verb.
    s.asked_span = {s.clause_from, to};
    // Only when an opener, not punctuation, ended the asked span, and not as the clause's first
    // token, since nothing would then be asked before it.
    if (to > s.clause_from && to < s.clause_end && opens_condition(tokens[to])) {
        std::size_t c = to + 1;
        while (c < s.clause_end && !is_context_end_symbol(tokens[c]) && tokens[c].raw != ":") ++c;
        s.condition = {to, c};
    }
    // One past the rightmost token of the asked quantity, whatever order its positions are in: {5,
    // 3} gives 6. The predicate must open exactly there and before the condition, and a position
    // ahead of the asking clause, possible without a verb, is turned down.
    std::size_t after = s.asked.at.empty() ? from : *std::max_element(s.asked.at.begin(), s.asked.at.end()) + 1;
    if (after >= s.clause_from && after < to && opens_predicate(tokens[after])) s.predicate = {after, to};
    return s;
}

}  // namespace quorin
