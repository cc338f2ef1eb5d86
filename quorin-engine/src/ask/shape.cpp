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

QuestionShape read_question_shape(const std::vector<Token>& tokens) {
    QuestionShape s;
    s.pieces = word_pieces(tokens);
    for (const auto& p : s.pieces) s.folded.insert(fold_word(p));
    s.wholes = written_wholes(tokens);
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
