#include "ask/shape.hpp"
#include "base/textspan.hpp"

#include <algorithm>
#include <initializer_list>

namespace quorin {

namespace {

bool one_of(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// A clause of its own that sets a condition on what is asked, rather than saying what it is.
bool opens_condition(const Token& t) {
    return t.kind == TokenKind::Word &&
           one_of(t.text, {"given", "where", "if", "when", "whenever", "assuming", "provided", "because", "since",
                           "while", "whereas", "although", "who", "whose"});
}

// The verb that opens what the asking clause says of the asked result.
bool opens_predicate(const Token& t) {
    return t.kind == TokenKind::Word && one_of(t.text, {"is", "are", "was", "were", "has", "have", "had", "gives",
                                                        "give", "yields", "yield", "comes", "would", "will"});
}

bool is_digits(std::string_view s, std::size_t least, std::size_t most) {
    return s.size() >= least && s.size() <= most && all_ascii_digits(s);
}

bool glued(const std::vector<Token>& tokens, std::size_t k) { return k < tokens.size() && !tokens[k].spaced; }

bool is_number(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Number;
}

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
            add(k, k + 2, "gives the parameters of a distribution, not a list of data", true);
            ++k;
            continue;
        }
        if (t.kind != TokenKind::Number) continue;
        // A thousands separator: "$2,500", "1,500,000".
        std::size_t end = k + 1;
        if (is_digits(t.raw, 1, 3))
            while (end + 1 < tokens.size() && tokens[end].raw == "," && glued(tokens, end) && glued(tokens, end + 1) &&
                   is_number(tokens, end + 1) && is_digits(tokens[end + 1].raw.substr(0, 3), 3, 3) &&
                   (tokens[end + 1].raw.size() == 3 || tokens[end + 1].raw[3] == '.'))
                end += 2;
        if (end > k + 1) {
            const std::size_t from = k > 0 && tokens[k - 1].kind == TokenKind::Symbol && glued(tokens, k) ? k - 1 : k;
            add(from, end, "is one number written with a thousands separator, which this reader does not read");
            k = end - 1;
            continue;
        }
        // A ratio: "3:1", "1 to 4" (not a range "from 1 to 4").
        const bool colon = k + 2 < tokens.size() && tokens[k + 1].raw == ":" && glued(tokens, k + 1) &&
                           glued(tokens, k + 2) && is_number(tokens, k + 2);
        const bool to = k + 2 < tokens.size() && tokens[k + 1].kind == TokenKind::Word && tokens[k + 1].text == "to" &&
                        is_number(tokens, k + 2) && !(k > 0 && one_of(tokens[k - 1].text, {"from", "between"}));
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
    for (std::size_t k = tokens.size(), end = tokens.size(); k > 1; --k) {
        if (!parts_clauses(tokens[k - 1])) continue;
        WordSet telling;
        for (std::size_t p = k; p < end; ++p)
            if (tokens[p].kind == TokenKind::Number || tokens[p].kind == TokenKind::Group)
                for (auto& c : value_context_words(tokens, p, 0)) telling.insert(std::move(c.word));
        for (std::size_t p = k; p < end; ++p)
            for (auto piece : tokens[p].kind == TokenKind::Word ? split_on(tokens[p].text, '-')
                                                                 : std::vector<std::string_view>{}) {
                const std::string w = fold_word(without_apostrophes(piece));
                if (!w.empty() && !is_stop_word(w) && !is_dataset_word(w) && !telling.contains(w)) return {k, end};
            }
        end = k - 1;
    }
    return {0, tokens.size()};
}

bool is_value(const Token& t) { return t.kind == TokenKind::Number || t.kind == TokenKind::Group; }

// "which is", "that was": a relative clause on what stands before it, not a question.
bool opens_relative(const std::vector<Token>& tokens, std::size_t k) {
    return k + 1 < tokens.size() && one_of(tokens[k].text, {"which", "that"}) &&
           one_of(tokens[k + 1].text, {"is", "are", "was", "were", "means", "gives"});
}

bool is_container(const Token& t) { return t.kind == TokenKind::Word && holds_values(t.text); }

void name_of_value(const std::vector<Token>& tokens, StatedValue& v) {
    std::size_t k = v.at;
    for (int links = 0; links < 2 && k > v.before.first; ++links) {
        const Token& t = tokens[k - 1];
        if (!one_of(t.raw, {"=", ":"}) && !one_of(t.text, {"is", "are", "was", "were", "of", "equals", "be"})) break;
        --k;
    }
    const std::size_t end = k;
    // Back over an "of" only where what follows it is not a noun of its own ("variance of one
    // observation", "table of costs", not "log utility of outcomes").
    const auto joins = [&](std::size_t of) {
        return of + 1 < end && of > v.before.first &&
               (one_of(tokens[of + 1].text, {"one", "each", "a", "an", "the", "every", "any", "single"}) ||
                is_container(tokens[of - 1]));
    };
    while (k > v.before.first && tokens[k - 1].kind == TokenKind::Word &&
           (tokens[k - 1].text == "of" ? joins(k - 1) : !is_phrase_break_word(tokens[k - 1].text)))
        --k;
    v.name = {k, end};
    // The part before the first "of", or the part after it when the first holds the values.
    std::size_t of = k;
    while (of < end && tokens[of].text != "of") ++of;
    v.head = {k, of};
    if (of < end && of > k && is_container(tokens[of - 1])) {
        std::size_t next = of + 1;
        while (next < end && tokens[next].text != "of") ++next;
        v.head = {of + 1, next};
    }
    // "the cost table": the words before the table say what it holds.
    while (v.head.second > v.head.first + 1 && is_container(tokens[v.head.second - 1])) --v.head.second;
}

std::vector<StatedValue> stated_values(const std::vector<Token>& tokens) {
    std::vector<StatedValue> out;
    const std::size_t n = tokens.size();
    for (std::size_t at = 0; at < n; ++at) {
        if (!is_value(tokens[at])) continue;
        StatedValue v;
        v.at = at;
        std::size_t from = at;
        while (from > 0 && !is_value(tokens[from - 1]) && !is_context_end_symbol(tokens[from - 1]) &&
               tokens[from - 1].text != "and")
            --from;
        v.before = {from, at};
        name_of_value(tokens, v);
        if (at >= 2 && one_of(tokens[at - 1].raw, {"=", ":"}) && tokens[at - 2].kind == TokenKind::Word)
            v.symbol = at - 2;
        std::size_t to = at + 1;
        for (; to < n && !is_value(tokens[to]) && !is_clause_end_symbol(tokens[to]); ++to) {
            const Token& t = tokens[to];
            if (t.kind == TokenKind::Word && (opens_condition(t) || is_question_verb(t.text)) &&
                !opens_relative(tokens, to))
                break;
        }
        v.after = {at + 1, to};
        // A parenthesis right after it, or after a comma a relative clause or an appositive that holds
        // no value of its own.
        const std::size_t next = at + 1 < to && tokens[at + 1].raw == "%" ? at + 2 : at + 1;
        if (next < to && tokens[next].raw == "(") {
            std::size_t close = next + 1;
            while (close < to && tokens[close].raw != ")") ++close;
            v.aside = {next + 1, close};
        } else if (next + 1 < to && tokens[next].raw == "," &&
                   (opens_relative(tokens, next + 1) || one_of(tokens[next + 1].text, {"the", "a", "an"}))) {
            std::size_t close = next + 1;
            while (close < to && tokens[close].raw != ",") ++close;
            v.aside = {next + 1, close};
        }
        out.push_back(v);
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto& v = out[i];
        const std::size_t to = i + 1 < out.size() && out[i + 1].at == v.after.second ? out[i + 1].name.first
                                                                                     : v.after.second;
        v.trailing = v.at + 1;
        while (v.trailing < to && !is_context_end_symbol(tokens[v.trailing]) && tokens[v.trailing].raw != ":" &&
               tokens[v.trailing].text != "and")
            ++v.trailing;
    }
    return out;
}

}  // namespace

std::string written(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t k = from; k < to; ++k) s += (k > from && tokens[k].spaced ? " " : "") + tokens[k].raw;
    return s;
}

bool parts_clauses(const Token& t) {
    return t.kind == TokenKind::Symbol &&
           (is_clause_end_symbol(t) || t.raw == ":" || ((t.raw == "-" || t.raw == "\u2014") && t.spaced));
}

bool holds_values(std::string_view word) {
    return one_of(word, {"table", "tables", "matrix", "matrices", "list", "lists", "vector", "vectors", "array",
                         "arrays", "grid"});
}

const StatedValue* stated_value(const QuestionShape& shape, std::size_t position) {
    const auto it = std::lower_bound(shape.values.begin(), shape.values.end(), position,
                                     [](const StatedValue& v, std::size_t p) { return v.at < p; });
    return it != shape.values.end() && it->at == position ? &*it : nullptr;
}

QuestionShape read_question_shape(const std::vector<Token>& tokens) {
    QuestionShape s;
    s.pieces = word_pieces(tokens);
    for (const auto& p : s.pieces) s.folded.insert(fold_word(p));
    s.wholes = written_wholes(tokens);
    s.values = stated_values(tokens);
    if (tokens.empty()) return s;
    std::tie(s.verb, s.verb_end) = find_question_verb(tokens);
    const std::size_t end = s.verb_end;
    s.has_verb = tokens[s.verb].kind == TokenKind::Word && is_question_verb(tokens[s.verb].text);
    if (s.has_verb)
        std::tie(s.clause_from, s.clause_end) = std::pair(s.verb, s.verb_end);
    else
        std::tie(s.clause_from, s.clause_end) = last_asking_clause(tokens);
    const std::vector<std::string> head = asked_phrase(tokens);
    s.names_asked = !head.empty();
    const std::size_t from = s.has_verb ? s.verb + 1 : 0;
    if (s.names_asked) s.asked = read_quantity_phrase(tokens, from, end);
    std::size_t to = s.clause_from;
    while (to < s.clause_end && !opens_condition(tokens[to]) &&
           !(tokens[to].kind == TokenKind::Symbol && one_of(tokens[to].raw, {",", ";", ":"})))
        ++to;
    s.asked_span = {s.clause_from, to};
    if (to > s.clause_from && to < s.clause_end && opens_condition(tokens[to])) {
        std::size_t c = to + 1;
        while (c < s.clause_end && !is_context_end_symbol(tokens[c]) && tokens[c].raw != ":") ++c;
        s.condition = {to, c};
    }
    std::size_t after = s.asked.at.empty() ? from : *std::max_element(s.asked.at.begin(), s.asked.at.end()) + 1;
    if (after >= s.clause_from && after < to && opens_predicate(tokens[after])) s.predicate = {after, to};
    return s;
}

}  // namespace quorin
