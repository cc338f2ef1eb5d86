// The one name of every value a question states, read once where it stands, for numbers and lists alike.
// Punctuation is no wall: quotes are transparent, a dash or "as follows", "namely", "i.e." links what stands
// before to the value as a colon does, "respectively" pairs names with values in order, and "that we call"
// says a name. Every doubt about a value's name reads what is read here.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ask/input_words.hpp"
#include "ask/shape.hpp"
#include "base/utf8.hpp"

namespace quorin {

namespace {

using Range = std::pair<std::size_t, std::size_t>;

bool is_symbol(const Token& t, std::string_view raw) { return t.kind == TokenKind::Symbol && t.raw == raw; }

// "=" or ":" between a symbol or a name and its value.
bool links_a_symbol(const Token& t) { return t.raw == "=" || t.raw == ":"; }

bool is_quote(const Token& t) {
    return t.kind == TokenKind::Symbol &&
           (t.raw == "\"" || t.raw == "'" || t.raw == "`" || t.raw == "\u00ab" || t.raw == "\u00bb" ||
            t.raw == "\u2039" || t.raw == "\u203a" || t.raw == "\u201e" || t.raw == "\u201a");
}

// Any dash written between words ("Costs - [...]", "costs — [...]", "costs -- [...]", "costs ― [...]").
bool is_dash(const Token& t) {
    return t.kind == TokenKind::Symbol && (t.raw == "-" || t.raw == "\u2015" || t.raw == "\u2012" || t.raw == "~");
}

// ---- The question as its names are read ----

// Quotes dropped; a dash, or a phrase that says the value follows, read as a colon; "respectively" dropped,
// with the value before it marked; "that we call" dropped, and "called X" after a value read as the aside
// "(X)". Each token keeps its position in the question.
struct View {
    std::vector<Token> tokens;
    std::vector<std::size_t> at;
    std::vector<std::size_t> respectively;  // the last value of each run said "respectively"
};

bool value_follows(const std::vector<Token>& tokens, std::size_t k) {
    while (k < tokens.size() && (is_quote(tokens[k]) || links_a_symbol(tokens[k]) || tokens[k].raw == ",")) ++k;
    return k < tokens.size() && is_value(tokens[k]);
}

// "that we call", "which they term", "we call": the words before the name they say, or 0.
std::size_t calling_at(const std::vector<Token>& tokens, std::size_t k) {
    std::size_t j = k;
    if (j < tokens.size() && is(Lex::Relative, tokens[j].text)) ++j;
    const bool pronoun = j < tokens.size() && is(Lex::SubjectPronoun, tokens[j].text);
    if (pronoun) ++j;
    if (j == k || !pronoun || j >= tokens.size() || !is(Lex::Calling, tokens[j].text)) return 0;
    ++j;
    if (j < tokens.size() && is(Lex::ObjectPronoun, tokens[j].text)) ++j;
    return j < tokens.size() && tokens[j].kind == TokenKind::Word ? j - k : 0;
}

class ViewBuilder {
public:
    explicit ViewBuilder(const std::vector<Token>& tokens) : tokens_(tokens) {}

    View build() {
        const std::size_t n = tokens_.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Token& t = tokens_[k];
            if (is_quote(t) || in_own_brackets(k)) continue;
            if (is_dash(t) && !(k + 1 < n && tokens_[k + 1].kind == TokenKind::Number && !tokens_[k + 1].spaced)) {
                colon(k);
                while (k + 1 < n && is_dash(tokens_[k + 1])) ++k;
            } else if (t.kind != TokenKind::Word) {
                push(t, k);
            } else if (const std::size_t span = link_phrase_at(tokens_, k);
                       span > 0 && value_follows(tokens_, k + span)) {
                colon(k);
                k += span - 1;
            } else if (is(Lex::Respectively, t.text)) {
                if (const auto last = last_value(false)) view_.respectively.push_back(*last);
            } else if (const std::size_t calling = calling_at(tokens_, k)) {
                k += calling - 1;
            } else if (is(Lex::Calling, t.text) && t.text.ends_with("ed") && last_value(true) && k + 1 < n &&
                       tokens_[k + 1].kind == TokenKind::Word) {
                k = called_aside(k);
            } else {
                push(t, k);
            }
        }
        return std::move(view_);
    }

private:
    void push(const Token& t, std::size_t k) {
        view_.tokens.push_back(t);
        view_.at.push_back(k);
    }
    void push_symbol(std::string_view raw, bool spaced, std::size_t k) {
        push(Token{std::string(raw), std::string(raw), std::numeric_limits<double>::quiet_NaN(), spaced,
                   TokenKind::Symbol},
             k);
    }
    void drop_comma() {
        if (!view_.tokens.empty() && view_.tokens.back().raw == ",") {
            view_.tokens.pop_back();
            view_.at.pop_back();
        }
    }
    // A comma before the link is its own ("the costs, namely [...]").
    void colon(std::size_t k) {
        drop_comma();
        push_symbol(":", true, k);
    }
    // A value in brackets of its own ("the costs ([1, 2])") is the value.
    bool in_own_brackets(std::size_t k) const {
        const Token& t = tokens_[k];
        return (t.raw == "(" && k + 2 < tokens_.size() && is_value(tokens_[k + 1]) && tokens_[k + 2].raw == ")") ||
               (t.raw == ")" && k >= 2 && is_value(tokens_[k - 1]) && tokens_[k - 2].raw == "(");
    }
    // The last value before, in the same clause; right before, but for a comma, when `close`.
    std::optional<std::size_t> last_value(bool close) const {
        for (std::size_t j = view_.tokens.size(); j > 0; --j) {
            if (is_value(view_.tokens[j - 1])) return j - 1;
            if (is_clause_end_symbol(view_.tokens[j - 1]) || (close && view_.tokens[j - 1].raw != ",")) break;
        }
        return std::nullopt;
    }
    // "[...], called costs": the name said after a value, as an aside. The last token it reads.
    std::size_t called_aside(std::size_t k) {
        drop_comma();
        push_symbol("(", true, k);
        std::size_t j = k + 1;
        if (j < tokens_.size() && is(Lex::Takes, tokens_[j].text)) ++j;
        for (; j < tokens_.size() && tokens_[j].kind == TokenKind::Word && !is_phrase_break_word(tokens_[j].text); ++j)
            push(tokens_[j], j);
        push_symbol(")", false, j - 1);
        return j - 1;
    }

    const std::vector<Token>& tokens_;
    View view_;
};

// ---- Words that link a value to its name, and the phrase a name is ----

bool opens_relative(const std::vector<Token>& tokens, std::size_t k) {
    return k + 1 < tokens.size() && is(Lex::RelativeOpener, tokens[k].text) &&
           is(Lex::RelativeVerb, tokens[k + 1].text);
}

bool opens_condition(const Token& t) { return t.kind == TokenKind::Word && is(Lex::ConditionOpener, t.text); }

bool direction_at(const std::vector<Token>& tokens, std::size_t k) {
    const auto kw = meaning_kind_at(tokens, k);
    return kw && (kw->kind == MeaningKind::Lower || kw->kind == MeaningKind::Higher);
}

// Words that link a value to the clause whose subject names it: "is", ":" and those between ("is known: 9",
// "is set to 5").
bool is_copula(const Token& t) { return links_a_symbol(t) || is(Lex::Copula, t.text); }
bool links_to_copula(const Token& t) { return is(Lex::CopulaLink, t.text); }
// A verb that links a subject to its value: a copula, "came to", "given by", "were recorded as".
bool links_as_verb(const Token& t) {
    if (t.kind != TokenKind::Word) return is_copula(t);
    return is_copula(t) || is(Lex::LinkVerb, t.text) || is(Lex::EstimatingVerb, t.text) || says_observed(t.text) ||
           (links_to_copula(t) && !is(Lex::LinkPreposition, t.text));
}

// A copula or a verb like one ("came to"), whose subject names the value; not a participle ("given by"), which
// the noun right before it names.
bool makes_a_subject(const Token& t) { return is_copula(t) || is(Lex::LinkVerb, t.text); }

// A plural noun ("calls", "times"), which names the values before it.
bool looks_plural(std::string_view w) {
    if (fold_word(w) != w) return true;
    return w.size() > 3 && w.ends_with("s") && !w.ends_with("ss") && !w.ends_with("us") && !w.ends_with("is");
}

// A preposition that a noun phrase goes on through ("cost of each action in each state", "losses by state")
// where it names a part or a partition rather than another thing; in a clause's subject, one that goes on
// through any of these.
bool goes_through(const std::vector<Token>& tokens, std::size_t k, std::size_t end, bool subject) {
    const std::string& w = tokens[k].text;
    if (k + 1 >= end) return false;
    // "times between failures" names times whatever stands before it
    if (w == "between" || (subject && is(Lex::SubjectPreposition, w))) return true;
    if (!is(Lex::NamePreposition, w)) return false;
    if (subject || is(Lex::Dividing, w)) return true;
    const std::string& next = tokens[k + 1].text;
    if (is(Lex::Each, next)) return true;
    return w == "of" && (is(Lex::OneOf, next) || (k > 0 && holds_values(tokens[k - 1].text)));
}

// A word that reads as a verb before the noun that names a value ("faces outcomes [...]"): a plural form
// that neither possesses nor modifies a table, said of what follows in lower case.
bool reads_as_verb(const std::vector<Token>& tokens, std::size_t k, std::size_t end) {
    const Token& t = tokens[k];
    // Not right after an article: "the bayes action".
    if (k > 0 && is_determiner(tokens[k - 1].text)) return false;
    if (k + 1 >= end || tokens[k + 1].kind != TokenKind::Word || holds_any_values(tokens[k + 1].text) ||
        goes_through(tokens, k + 1, end, true) || meaning_kind_at(tokens, k + 1) ||
        t.raw.find('\'') != std::string::npos || t.text.find('-') != std::string::npos || t.raw.empty() ||
        is_upper_letter(static_cast<unsigned char>(t.raw[0])))
        return false;
    return !passed_over(t.text) && fold_word(t.text) != t.text;
}

// "by state", "per action", "for each plan", "under each action": what follows partitions the value.
bool opens_partition(const std::vector<Token>& tokens, std::size_t k, std::size_t end) {
    if (tokens[k].kind != TokenKind::Word) return false;
    if (is(Lex::PartitionWord, tokens[k].text)) return true;
    return k + 1 < end && is(Lex::PartitionPreposition, tokens[k].text) && is(Lex::Each, tokens[k + 1].text);
}

// "and" or "or" inside a partition ("by action and state", "for each action and state").
bool coordinates_a_partition(const std::vector<Token>& tokens, std::size_t k, std::size_t from, std::size_t end) {
    if (!is(Lex::Coordinator, tokens[k].text) || k + 1 >= end || tokens[k + 1].kind != TokenKind::Word) return false;
    for (std::size_t p = k, n = 0; p > from && n < 4; --p, ++n) {
        if (tokens[p - 1].kind != TokenKind::Word) return false;
        if (opens_partition(tokens, p - 1, end)) return true;
        if (is_phrase_break_word(tokens[p - 1].text)) return false;
    }
    return false;
}

bool says_rows_or_columns(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k)
        if (tokens[k].kind == TokenKind::Word && names_rows_or_columns(tokens[k].text)) return true;
    return false;
}

bool says_order(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k)
        // "first order", "second-order": a degree, not the order the values stand in.
        if (is(Lex::Order, tokens[k].text) && !(k + 1 < to && tokens[k + 1].text == "order") &&
            !(k > from && is(Lex::Ordinal, tokens[k - 1].text)))
            return true;
    return false;
}

// A word of a unit or a measure: money, a time, a length, "per hectare", "mpg".
bool is_unit_word(const Token& t) {
    return t.kind == TokenKind::Word &&
           (is_money_word(t.text) || is(Lex::Measure, t.text) || is_time_word(stem_word(fold_word(t.text))));
}

// A phrase that says what the value is measured in: "in dollars", "in thousands of dollars".
bool says_a_measure(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    return from < to && tokens[from].kind == TokenKind::Word && is(Lex::MeasurePreposition, tokens[from].text);
}

// "in dollars", "in thousands of USD", "in millimetres": what the value is measured in, which the name goes on
// through.
bool opens_a_measure(const std::vector<Token>& tokens, std::size_t k, std::size_t end) {
    if (!is(Lex::MeasurePreposition, tokens[k].text) || k + 1 >= end) return false;
    for (std::size_t j = k + 1; j < end; ++j)
        if (!is_unit_word(tokens[j]) && !is(Lex::MeasureFiller, tokens[j].text)) return false;
    return true;
}

// ---- The words of a name ----

struct Reader {
    const std::vector<Token>& tokens;
    StatedValue& v;

    void layout(std::size_t k) { v.layout.push_back(k); }

    // A noun after the value that names it ("4 successes"), which a phrase past a comma before it does not.
    bool named_after(Range r) const { return r.first < r.second && looks_plural(tokens[r.second - 1].text); }

    bool has_content(Range r) const {
        for (std::size_t k = r.first; k < r.second; ++k)
            if (tokens[k].kind == TokenKind::Word && !is_stop_word(tokens[k].text)) return true;
        return false;
    }

    // The words of [from, to) that name the value; those of a partition, of "each", of a measure and the
    // verbs that say how values were had apart ("costs by action and state", "in millimetres", "estimated").
    void add_named(std::size_t from, std::size_t to) {
        bool partition = false;
        for (std::size_t k = from; k < to; ++k) {
            const Token& t = tokens[k];
            if (t.kind != TokenKind::Word) continue;
            if (opens_partition(tokens, k, to)) {
                partition = true;
                continue;
            }
            if (partition && (is_phrase_break_word(t.text) || is_copula(t)) && !is(Lex::Coordinator, t.text))
                partition = is(Lex::PartitionGoesOn, t.text) && k + 1 < to && is(Lex::Each, tokens[k + 1].text);
            // "what each plan costs", "each of our two plans": the word after "each" says which part, not what
            // the value is
            bool part = false;
            for (std::size_t j = k; j > from && !part; --j) {
                const std::string& w = tokens[j - 1].text;
                part = is(Lex::Each, w);
                if (!part && !is(Lex::PartLead, w)) break;
            }
            if (partition || part)
                v.layout.push_back(k);
            else if (is_unit_word(t) && k > from && is(Lex::MeasurePreposition, tokens[from].text) &&
                     says_a_measure(tokens, from, to))
                v.measure.push_back(k);
            else if (is(Lex::EstimatingVerb, t.text))
                v.measure.push_back(k);
            else
                v.naming.push_back(k);
        }
    }

    // The noun phrase of a name read back from `end` within [from, end): through the prepositions it goes
    // through and the coordinations of a partition, up to the article that opens it; in a clause's subject,
    // through a relative clause ("the matrix that shows what each plan costs us").
    std::size_t name_start(std::size_t from, std::size_t end, bool subject) const {
        std::size_t k = end;
        bool stopped = false;
        while (k > from) {
            const std::size_t w = k - 1;
            const Token& t = tokens[w];
            if (t.kind != TokenKind::Word) break;
            const bool through = goes_through(tokens, w, end, subject) ||
                                 coordinates_a_partition(tokens, w, from, end) || opens_a_measure(tokens, w, end);
            // A subject pronoun opens a clause of its own ("Over 5 days I counted 2, 0 and 1"), whose verb is no
            // name ("we recorded first order of [...]").
            if (is(Lex::SubjectPronoun, t.text)) {
                if (k < end && tokens[k].kind == TokenKind::Word) v.measure.push_back(k++);
                break;
            }
            if (!through && (is_phrase_break_word(t.text) || is(Lex::ReportingVerb, t.text) ||
                             (w + 1 < end && reads_as_verb(tokens, w, end)))) {
                // Inside a relative clause, not at its opening word ("inputs whose standard deviations are").
                stopped = !is(Lex::Relative, t.text);
                break;
            }
            --k;
            // The article that opens the phrase, unless a direction takes it ("the odds against the event").
            if (is_determiner(t.text) && k > from && tokens[k - 1].kind == TokenKind::Word &&
                !goes_through(tokens, k - 1, end, subject) && !direction_at(tokens, k - 1))
                break;
        }
        if (stopped && subject) {
            // A subject that is a clause: its relative or interrogative word and the noun phrase before it.
            for (std::size_t r = from; r < k; ++r)
                if (tokens[r].kind == TokenKind::Word && is(Lex::Relative, tokens[r].text)) {
                    k = r;
                    while (k > from && tokens[k - 1].kind == TokenKind::Word &&
                           !is_phrase_break_word(tokens[k - 1].text) && !reads_as_verb(tokens, k - 1, end)) {
                        --k;
                        if (is_determiner(tokens[k].text)) break;
                    }
                    break;
                }
        }
        while (k < end && goes_through(tokens, k, end, true)) ++k;
        return k;
    }

    // The head of the name [from, end): the part before the first preposition it goes through, or the part
    // after an "of" when the first holds the values ("table of costs"); not the table itself ("cost table").
    Range head_of(std::size_t from, std::size_t end) const {
        const auto cuts = [&](std::size_t j) {
            return goes_through(tokens, j, end, true) || (j > from && direction_at(tokens, j));
        };
        std::size_t cut = from;
        while (cut < end && !cuts(cut)) ++cut;
        Range head{from, cut};
        if (cut < end && cut > from && tokens[cut].text == "of" && holds_values(tokens[cut - 1].text)) {
            std::size_t next = cut + 1;
            while (next < end && !goes_through(tokens, next, end, true)) ++next;
            head = {cut + 1, next};
        }
        while (head.second > head.first + 1 && holds_values(tokens[head.second - 1].text)) --head.second;
        return head;
    }

    // The name before the value, back to its clause's start a segment at a time: asides, and appositions
    // that say how it is laid out or partitioned or what it is measured in, until the segment that names it.
    // A bracketed aside [open, close) before the value: its layout, or words that name it.
    void read_aside_before(std::size_t open, std::size_t close) {
        if (says_rows_or_columns(tokens, open, close)) {
            for (std::size_t k = open; k < close; ++k)
                if (tokens[k].kind == TokenKind::Word) layout(k);
        } else {
            add_named(open, close);
        }
    }

    // The layout said in the segment [s, j) ("rows actions and columns states", "by state", "one per category",
    // "the payoff matrix has one row per action"): marks it, and gives what is left of the segment to read for
    // the name, [s, j) again, or nothing when the whole segment lays the value out.
    bool read_layout(std::size_t& s, std::size_t& j) {
        std::size_t part = s;
        while (part < j && !opens_partition(tokens, part, j) && !(part == s && says_rows_or_columns(tokens, s, s + 1)))
            ++part;
        // Nothing but the partition and what counts its parts.
        bool lead = part < j;
        for (std::size_t k = s; k < part && lead; ++k)
            lead = tokens[k].kind == TokenKind::Number ||
                   (tokens[k].kind == TokenKind::Word && is_stem(Lex::Layout, stem_word(tokens[k].text)));
        if (part == j || !(part == s || lead || says_rows_or_columns(tokens, part, j))) return true;
        // What counts its parts goes with it ("one row per action"), and what the name has or holds links it.
        while (part > s &&
               (tokens[part - 1].kind == TokenKind::Number || is_stem(Lex::Layout, stem_word(tokens[part - 1].text)) ||
                names_rows_or_columns(tokens[part - 1].text)))
            --part;
        std::size_t having = part;
        while (having > s && is(Lex::Having, tokens[having - 1].text)) --having;
        // The partition runs to its first phrase break past its own words: "by the law of total probability from
        // odds" partitions nothing by the rest.
        std::size_t end = part + 1;
        while (end < j && tokens[end].kind == TokenKind::Word &&
               (!is_phrase_break_word(tokens[end].text) || is(Lex::Coordinator, tokens[end].text) ||
                opens_partition(tokens, end, j)))
            ++end;
        if (lead) part = s;
        for (std::size_t k = part; k < end; ++k)
            if (tokens[k].kind == TokenKind::Word) layout(k);
        if (part != s) {
            j = having;
        } else if (end < j) {
            s = end;  // the name follows its partition in the segment
        } else {
            j = s;
            return false;
        }
        return true;
    }

    // The name before the value, back to its clause's start a segment at a time: asides, and appositions that
    // say how it is laid out or partitioned or what it is measured in, until the segment that names it.
    void read_before(std::size_t lo, const StatedValue* previous) {
        const std::size_t link = std::max(v.name.second, lo);
        bool subject = false;
        for (std::size_t k = link; k < v.at; ++k)
            subject = subject || (tokens[k].kind == TokenKind::Word && makes_a_subject(tokens[k]));
        std::size_t j = link;
        bool side = true;      // what was read since the value says nothing of what it is
        bool crossed = false;  // a comma was crossed with nothing said between
        bool apart = false;    // an aside, a layout or a measure stands between the name and the value
        while (j > lo && side) {
            if (tokens[j - 1].raw == ")") {
                std::size_t open = j - 1;
                while (open > lo && tokens[open - 1].raw != "(" && tokens[open - 1].raw != ")") --open;
                if (open == lo || tokens[open - 1].raw != "(") break;
                read_aside_before(open, j - 1);
                j = open - 1;
                apart = true;
                continue;
            }
            if (tokens[j - 1].raw == ",") {
                crossed = true;
                --j;
                continue;
            }
            std::size_t s = j;
            while (s > lo && !(tokens[s - 1].raw == "," || tokens[s - 1].raw == "(" || tokens[s - 1].raw == ")")) --s;
            const std::size_t laid_out = v.layout.size();
            const bool named = read_layout(s, j);
            apart = apart || v.layout.size() > laid_out;
            if (!named) continue;
            if (says_a_measure(tokens, s, j)) {
                add_named(s, j);
                j = s;
                apart = true;
                continue;
            }
            side = !read_name_segment(s, j, link, subject, crossed && !apart, previous);
        }
    }

    // The segment [s, j) that names the value: its clause's subject before an apposition ("the measured values
    // are, in millimetres, [...]"), not past a comma the words that name another value ("12 successes, 20
    // trials"). Whether it was read (the name ends here either way).
    bool read_name_segment(std::size_t s, std::size_t j, std::size_t link, bool subject, bool past_comma,
                           const StatedValue* previous) {
        std::size_t e = j;
        bool linked = false;
        while (e > s && (is_copula(tokens[e - 1]) || links_to_copula(tokens[e - 1]))) linked |= is_copula(tokens[--e]);
        if (!linked) e = j;
        subject = subject || (linked && tokens[e].kind == TokenKind::Word);
        if (past_comma && !linked &&
            ((previous && s < previous->noun_after.second && s >= previous->noun_after.first) ||
             named_after(v.noun_after)))
            return true;
        std::size_t start = name_start(s, e, subject);
        // A command that opens the clause ("Take [...] to be the costs") names nothing.
        while (start < e && is(Lex::Imperative, tokens[start].text)) ++start;
        add_named(start, e);
        if (start < e) {
            v.name = {start, link};
            v.head = head_of(start, e);
        }
        return true;
    }

    // An aside after the value says what it is when it is a noun phrase, or says what all of it is ("(entries
    // are fees)"); one that is a clause of its own ("(a minus sign marks a loss)") does not.
    void read_aside() {
        const std::size_t from = v.aside.first, to = v.aside.second;
        if (from >= to) return;
        // It names a value of its own ("(known mean 3)").
        if (to < tokens.size() && is_value(tokens[to])) return;
        // Like the rows and columns, the order of the values is their layout ("(constant term first)").
        if (says_rows_or_columns(tokens, from, to) || says_order(tokens, from, to)) {
            for (std::size_t k = from; k < to; ++k)
                if (tokens[k].kind == TokenKind::Word) layout(k);
            return;
        }
        // A phrase that says what it is in or of ("(in dollars of cost)").
        if (says_a_measure(tokens, from, to) || tokens[from].text == "of") {
            add_named(from, to);
            return;
        }
        bool whole = false;
        const auto named = aside_name(tokens, v, &whole);
        // A short noun phrase, with what it is of or in ("(our costs)", "(penalties in dollars)", "(times
        // between events)"); not one that goes on as a clause ("(penalties already subtracted)", "(a minus marks
        // money lost)").
        std::size_t head = 0;
        while (from + head < to && tokens[from + head].kind == TokenKind::Word &&
               !is_phrase_break_word(tokens[from + head].text))
            ++head;
        bool noun_phrase =
            head >= 1 && head <= 3 &&
            !(head >= 2 && tokens[from + head - 1].text.size() > 4 && tokens[from + head - 1].text.ends_with("ed"));
        for (std::size_t k = from; k < to && noun_phrase; ++k)
            noun_phrase = tokens[k].kind != TokenKind::Word ||
                          !(tokens[k].text.ends_with("ly") || is(Lex::AsideAdverb, tokens[k].text) ||
                            is_copula(tokens[k]) || is(Lex::PredicateOpener, tokens[k].text));
        // Its head names it; what follows only qualifies that ("(profits after costs)"), but for the of-phrase of a
        // head that only holds or counts ("(number of the most probable hypothesis)").
        bool holder = noun_phrase;
        for (std::size_t k = from; k < from + head && holder; ++k) holder = passed_over(fold_word(tokens[k].text));
        if (holder && from + head < to && tokens[from + head].text == "of")
            add_named(from, to);
        else if (noun_phrase)
            add_named(from, from + head);
        else if (whole)
            add_named(named.first, named.second);
    }

    // The words after the value that name it: an aside, a plural noun ("[3, 5, 4] calls"; not a word that
    // says something else of it, "equally good"), what a copula says it is.
    void read_after() {
        const std::size_t before = v.naming.size();
        read_aside();
        const bool aside = v.naming.size() > before;
        // A noun after it names it when plural, or when an article before it makes the value its modifier
        // ("the 10% significance level").
        bool noun = false;
        if (v.noun_after.first < v.noun_after.second) {
            const std::string& last = tokens[v.noun_after.second - 1].text;
            // A bracketed list is named by the noun after it, whatever its number.
            const bool article = v.at > 0 && is_determiner(tokens[v.at - 1].text);
            const bool list = tokens[v.at].kind == TokenKind::Group && !has_content(v.head);
            if ((looks_plural(last) || article || list) && !last.ends_with("ly")) {
                add_named(v.noun_after.first, v.noun_after.second);
                noun = true;
            }
        }
        add_named(v.complement.first, v.complement.second);
        // Without a name before it, its head is what is said after it.
        if (has_content(v.head)) return;
        if (aside) {
            const auto named = aside_name(tokens, v);
            v.head = named.first < named.second ? named : v.aside;
        } else if (noun) {
            v.head = v.noun_after;
        } else if (v.complement.first < v.complement.second) {
            v.head = v.complement;
        }
    }
};

// The noun phrase right after a value that may name it ("4 successes in 9 trials"), unless it names the next
// value ("shape 2 rate 1").
Range noun_after(const std::vector<Token>& tokens, std::size_t from) {
    std::size_t to = from;
    while (to < tokens.size() && tokens[to].kind == TokenKind::Word && !is_phrase_break_word(tokens[to].text) &&
           !is_stop_word(tokens[to].text) &&
           (!is_question_verb(tokens[to].text) || is(Lex::VerbNoun, tokens[to].text)) && !direction_at(tokens, to) &&
           to < from + 3)
        ++to;
    if (to == from ||
        (to < tokens.size() && (is_value(tokens[to]) || (links_a_symbol(tokens[to]) && value_follows(tokens, to + 1)))))
        return {from, from};
    return {from, to};
}

// Where what a value is said to be starts: past its article, with the words of its phrase that the asked phrase
// passes over ("the expected losses").
std::size_t complement_start(const std::vector<Token>& tokens, std::size_t k) {
    while (k < tokens.size() && tokens[k].kind == TokenKind::Word && is(Lex::Article, tokens[k].text)) ++k;
    return k;
}

// Back over the words that link a value to its name: an "of" right before it ("odds of 4"), and a copula or
// colon with the words between it and the value, whose clause's subject then names it. The name ends there.
void read_link(const std::vector<Token>& tokens, StatedValue& v) {
    const std::size_t first = v.before.first;
    std::size_t k = v.at;
    bool linked = false;
    std::size_t link = k;
    if (k > first && tokens[k - 1].text == "of") link = --k;
    for (std::size_t j = k, n = 0; j > first && n < 5; --j, ++n) {
        const Token& t = tokens[j - 1];
        const bool verb = links_as_verb(t);
        if (!verb && !links_to_copula(t) && !is(Lex::LinkPreposition, t.text)) break;
        linked = linked || verb;
        if (linked) link = j - 1;
    }
    for (std::size_t j = link; j < k; ++j)
        if (tokens[j].kind == TokenKind::Word && links_as_verb(tokens[j]) && !is_copula(tokens[j]))
            v.measure.push_back(j);
    v.name = {link, link};
    v.head = {link, link};
}

// The parts of a value's place that are not its name: the words after it, an aside, the word right after it,
// the noun after it, what a copula after it says, and the symbol it is written with.
void read_place(const std::vector<Token>& tokens, std::vector<StatedValue>& out, std::size_t at) {
    const std::size_t n = tokens.size();
    StatedValue v;
    v.at = at;
    std::size_t from = at;
    while (from > 0 && !ends_value_words(tokens[from - 1])) --from;
    v.before = {from, at};
    read_link(tokens, v);
    if (at >= 2 && links_a_symbol(tokens[at - 1]) && tokens[at - 2].kind == TokenKind::Word &&
        !is_copula(tokens[at - 2]) && !links_to_copula(tokens[at - 2]))
        v.symbol = at - 2;
    std::size_t to = at + 1;
    for (; to < n && !is_value(tokens[to]) && !is_clause_end_symbol(tokens[to]); ++to) {
        const Token& t = tokens[to];
        // A question verb that is a noun after a word ("an unnormalized estimate") asks nothing.
        const bool noun = is(Lex::VerbNoun, t.text) && tokens[to - 1].kind == TokenKind::Word;
        if (t.kind == TokenKind::Word && (opens_condition(t) || (is_question_verb(t.text) && !noun)) &&
            !opens_relative(tokens, to))
            break;
    }
    v.after = {at + 1, to};
    // A parenthesis right after it, or after a comma a relative clause or an appositive that holds no value of
    // its own.
    const std::size_t next = at + 1 < to && tokens[at + 1].raw == "%" ? at + 2 : at + 1;
    const bool paren = next < to && tokens[next].raw == "(";
    if (paren || (next + 1 < to && tokens[next].raw == "," &&
                  (opens_relative(tokens, next + 1) || is(Lex::Article, tokens[next + 1].text)))) {
        std::size_t close = next + 1;
        while (close < to && tokens[close].raw != (paren ? ")" : ",")) ++close;
        v.aside = {next + 1, close};
    }
    v.noun_after = noun_after(tokens, next);
    out.push_back(v);
}

void read_trailing(const std::vector<Token>& tokens, std::vector<StatedValue>& out, std::size_t i) {
    auto& v = out[i];
    const std::size_t to =
        i + 1 < out.size() && out[i + 1].at == v.after.second ? out[i + 1].name.first : v.after.second;
    // The word right after it, and the phrase that word opens when it is a preposition or a direction ("in
    // favour of the null", "on the worst outcome"), up to an aside.
    const std::size_t k = v.at + 1 < to && tokens[v.at + 1].raw == "%" ? v.at + 2 : v.at + 1;
    v.trailing = k;
    const auto ends = [&](const Token& t) {
        return is_context_end_symbol(t) || t.raw == ":" || t.raw == "(" || t.text == "and";
    };
    if (k < to && tokens[k].kind == TokenKind::Word && !ends(tokens[k])) {
        if (is_phrase_break_word(tokens[k].text) || direction_at(tokens, k))
            while (v.trailing < to && !ends(tokens[v.trailing])) ++v.trailing;
        else
            v.trailing = k + 1;
    }
    v.noun_after = noun_after(tokens, k);
    // "[[...]] are costs": what a copula after it says the value is, or a clause that says it by its verb ("are
    // what the gamble costs us").
    if (k + 1 < tokens.size() && is(Lex::Be, tokens[k].text) && is(Lex::ClauseVerbWord, tokens[k + 1].text)) {
        std::size_t end = k + 2;
        while (end < tokens.size() && tokens[end].kind == TokenKind::Word && !is(Lex::ComplementEnd, tokens[end].text))
            ++end;
        v.complement = {k + 1, end};
    } else if (k + 1 < to && (is(Lex::Takes, tokens[k].text) ||
                              (is(Lex::LinkPreposition, tokens[k].text) && is(Lex::Takes, tokens[k + 1].text)))) {
        // "Use [...] as the costs", "take [...] to be the costs".
        const std::size_t from = is(Lex::Takes, tokens[k].text) ? k + 1 : k + 2;
        const auto said = read_quantity_phrase(tokens, from, to);
        if (!said.head.empty() && !is_phrase_break_word(said.head[0]) && !said.head[0].ends_with("ed"))
            v.complement = {complement_start(tokens, from), said.at[said.head.size() - 1] + 1};
    } else if (k < to && is(Lex::Be, tokens[k].text)) {
        const auto said = read_quantity_phrase(tokens, k + 1, to);
        if (!said.head.empty() && !is_phrase_break_word(said.head[0]))
            v.complement = {complement_start(tokens, k + 1), said.at[said.head.size() - 1] + 1};
    }
}

// The coordinated noun phrases of [from, to): "the costs and the probabilities", "costs, odds and priors".
std::vector<Range> conjuncts(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::vector<Range> parts;
    std::size_t s = from;
    for (std::size_t k = from; k <= to; ++k) {
        if (k < to && !(tokens[k].raw == "," || is(Lex::Coordinator, tokens[k].text))) continue;
        if (k > s) parts.push_back({s, k});
        s = k + 1;
    }
    return parts;
}

// "The costs and the probabilities are [...] and [...] respectively", or the names after the values: each
// name goes with the value in its place.
void read_respectively(const std::vector<Token>& tokens, std::vector<StatedValue>& values, std::size_t last_at) {
    std::size_t last = 0;
    while (last < values.size() && values[last].at != last_at) ++last;
    if (last == values.size()) return;
    std::size_t first = last;
    while (first > 0) {
        const std::size_t gap_from = values[first - 1].at + 1, gap_to = values[first].at;
        bool joined = gap_from < gap_to;
        for (std::size_t k = gap_from; k < gap_to && joined; ++k)
            joined = tokens[k].raw == "," || is(Lex::Coordinator, tokens[k].text);
        if (!joined) break;
        --first;
    }
    const std::size_t m = last - first + 1;
    if (m < 2) return;
    // The names: the subject before the first value, or what a copula after the last says.
    std::vector<Range> parts;
    StatedValue& head = values[first];
    const std::size_t link = head.name.second;
    std::size_t from = link;
    while (from > 0) {
        const Token& t = tokens[from - 1];
        if (t.raw == ",") {
            --from;
            continue;
        }
        if (t.kind != TokenKind::Word ||
            (!is(Lex::Coordinator, t.text) && t.text != "of" && !goes_through(tokens, from - 1, link, false) &&
             (is_phrase_break_word(t.text) || is(Lex::SubjectPronoun, t.text))))
            break;
        --from;
    }
    // The last names before the values, as many as there are values ("..., the state probabilities and the
    // penalties, [...] and [...] respectively").
    if (link > from) parts = conjuncts(tokens, from, link);
    if (parts.size() > m) parts.erase(parts.begin(), parts.end() - static_cast<std::ptrdiff_t>(m));
    if (parts.size() != m) {
        parts.clear();
        const StatedValue& tail = values[last];
        std::size_t k = tail.at + 1;
        if (k < tokens.size() && is(Lex::Be, tokens[k].text)) {
            std::size_t end = k + 1;
            while (end < tokens.size() && !is_clause_end_symbol(tokens[end]) && !is_value(tokens[end]) &&
                   (tokens[end].kind == TokenKind::Word || tokens[end].raw == ","))
                ++end;
            parts = conjuncts(tokens, k + 1, end);
        }
    }
    if (parts.size() != m) return;
    for (std::size_t i = 0; i < m; ++i) {
        StatedValue& v = values[first + i];
        std::erase_if(v.naming, [&](std::size_t k) { return k < v.at && k >= from; });
        std::erase_if(v.naming, [&](std::size_t k) { return k > values[last].at; });
        Reader r{tokens, v};
        std::size_t s = parts[i].first;
        while (s < parts[i].second && is_determiner(tokens[s].text)) ++s;
        r.add_named(s, parts[i].second);
        v.head = r.head_of(s, parts[i].second);
        if (parts[i].first < v.at) v.name = {s, parts[i].second};
        v.respective = true;
    }
}

// A title before a colon at the opening of the question ("Bayes action: [[0, 10], [5, 0]] (losses)") is not
// the name of a value that a word after it names.
void read_title(const std::vector<Token>& tokens, StatedValue& v) {
    if (std::none_of(v.naming.begin(), v.naming.end(), [&](std::size_t k) { return k > v.at; })) return;
    // Before a colon, from its sentence's start: a title. Linked by "of", what it is of ("the risk premium of
    // [100, 400] (outcomes)").
    std::size_t colon = v.at;
    while (colon > 0 && tokens[colon - 1].raw != ":" && !is_clause_end_symbol(tokens[colon - 1]) &&
           !is_value(tokens[colon - 1]))
        --colon;
    const bool titled = colon > 0 && tokens[colon - 1].raw == ":" && [&] {
        for (std::size_t k = colon - 1; k > 0; --k) {
            if (is_clause_end_symbol(tokens[k - 1])) return true;
            if (is_value(tokens[k - 1])) return false;
        }
        return true;
    }();
    const bool of = tokens[v.at].kind == TokenKind::Group && v.name.second < v.at && tokens[v.name.second].text == "of";
    // A title stands before the colon that the value follows ("Bayes action: [...] (losses)"), not a name after it.
    if (!(titled &&
          std::none_of(v.naming.begin(), v.naming.end(), [&](std::size_t k) { return k >= colon && k < v.at; })) &&
        !of)
        return;
    for (std::size_t k : v.naming)
        if (k < v.at) v.title.push_back(k);
    std::erase_if(v.naming, [&](std::size_t k) { return k < v.at; });
    const auto after = std::find_if(v.naming.begin(), v.naming.end(), [&](std::size_t k) { return k > v.at; });
    v.head = {*after, *after + 1};
    for (std::size_t k = *after + 1;
         k < tokens.size() && std::find(v.naming.begin(), v.naming.end(), k) != v.naming.end(); ++k)
        v.head.second = k + 1;
    v.name = {v.name.second, v.name.second};
}

// A run of numbers ("4, 6 and 5 quorbles") is named after its last number too: each number's name holds what
// is said after the last.
void read_runs(const std::vector<Token>& tokens, std::vector<StatedValue>& values) {
    for (std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        bool listed = false;  // a comma parts two of its numbers: a written list, not "2 and 20 trials"
        while (j + 1 < values.size() && tokens[values[j].at].kind == TokenKind::Number &&
               tokens[values[j + 1].at].kind == TokenKind::Number) {
            std::size_t q = values[j].at + 1;
            const bool comma = q < tokens.size() && tokens[q].raw == ",";
            if (comma) ++q;
            const bool also = q < tokens.size() && tokens[q].text == "and";
            if (also) ++q;
            if ((!comma && !also) || q != values[j + 1].at) break;
            // The number after "and" that a comma and another number follow starts a list of its own ("1, 2, 3
            // and 4, 5").
            if (also && q + 2 < tokens.size() && tokens[q + 1].raw == "," && tokens[q + 2].kind == TokenKind::Number)
                break;
            listed = listed || comma;
            ++j;
            if (also) break;
        }
        if (j > i && listed) {
            std::vector<std::size_t> tail;
            for (std::size_t k : values[j].naming)
                if (k > values[j].at) tail.push_back(k);
            for (std::size_t r = i; r <= j; ++r) {
                values[r].run = {values[i].at, values[j].at + 1};
                if (r < j) values[r].naming.insert(values[r].naming.end(), tail.begin(), tail.end());
                if (r < j) values[r].counted = values[j].noun_after;
            }
        }
        i = j + 1;
    }
}

// Each value's clause: from its sentence's start, or the end of the previous value's words, to its sentence's
// end or the next value's name.
void read_clauses(const std::vector<Token>& tokens, std::vector<StatedValue>& values) {
    const auto sentence_start = [&](std::size_t k) {
        while (k > 0 && !is_clause_end_symbol(tokens[k - 1])) --k;
        return k;
    };
    const auto sentence_end = [&](std::size_t k) {
        while (k < tokens.size() && !is_clause_end_symbol(tokens[k])) ++k;
        return k;
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        StatedValue& v = values[i];
        const std::size_t value_end = v.run.second > v.run.first ? v.run.second : v.at + 1;
        std::size_t from = sentence_start(v.at);
        if (i > 0 && values[i - 1].at >= from) {
            std::size_t end = values[i - 1].at + 1;
            for (std::size_t k : values[i - 1].naming) end = std::max(end, k + 1);
            end = std::max(end, values[i - 1].aside.second);
            from = std::min(std::max(from, end), v.at);
        }
        std::size_t to = sentence_end(value_end);
        for (std::size_t n = i + 1; n < values.size(); ++n) {
            if (values[n].at < value_end) continue;
            if (values[n].at < to) {
                std::size_t name = values[n].at;
                for (std::size_t k : values[n].naming) name = std::min(name, k);
                to = std::max(value_end, name);
            }
            break;
        }
        v.clause = {from, to};
    }
}

std::size_t to_question(const View& view, std::size_t p, std::size_t n) { return p < view.at.size() ? view.at[p] : n; }

// A range runs to the next token kept, with any dropped before it ("(" before a value in brackets of its own).
// A range of words ends past its last word; one that runs up to a token (a clause, the words after a value) runs
// to that token, with any dropped before it ("(" before a value in brackets of its own).
Range to_question(const View& view, Range r, std::size_t n, bool up_to = false) {
    if (r.first >= r.second) return {to_question(view, r.first, n), to_question(view, r.first, n)};
    return {to_question(view, r.first, n),
            up_to ? to_question(view, r.second, n) : to_question(view, r.second - 1, n) + 1};
}

void to_question(const View& view, std::vector<std::size_t>& at, std::size_t n) {
    for (auto& k : at) k = to_question(view, k, n);
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
}

}  // namespace

namespace {

bool holds_a_piece(const WordSet& own, const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    for (auto piece : split_on(t.text, '-'))
        if (own.contains(fold_word(without_apostrophes(piece)))) return true;
    return false;
}

// The word that a phrase starting at `k` qualifies from before, among the words from `first` on: the
// word before it, or the word before its "of" ("the variance of one observation").
std::optional<std::size_t> modifier_before(const std::vector<Token>& tokens, std::size_t first, std::size_t k) {
    bool of = false;
    while (k > first) {
        const Token& t = tokens[--k];
        if (t.kind != TokenKind::Word) return std::nullopt;
        if (t.text == "of" && !of) {
            of = true;
            continue;
        }
        if (is(Lex::Article, t.text)) continue;
        if (is_phrase_break_word(t.text)) return std::nullopt;
        return k;
    }
    return std::nullopt;
}

// The word attached after a value, past stop words and, when no other value follows in its clause, a
// comma ("0.7 on the worst outcome", "4, against the event"); none when a bound follows ("0.2 or less").
std::optional<std::size_t> word_after_value(const std::vector<Token>& tokens, const StatedValue& v, std::size_t end) {
    std::size_t to = v.trailing;
    if (end < v.after.second && tokens[end].raw == "," &&
        (v.after.second == tokens.size() || !is_value(tokens[v.after.second])))
        to = v.after.second, ++end;
    if (bound_phrase_at(tokens, end)) return std::nullopt;
    for (std::size_t k = end; k < to && k < end + 3; ++k) {
        if (tokens[k].kind != TokenKind::Word) return std::nullopt;
        if (!is_stop_word(tokens[k].text) || meaning_kind_at(tokens, k)) return k;
    }
    return std::nullopt;
}

}  // namespace

std::pair<std::size_t, std::size_t> aside_name(const std::vector<Token>& tokens, const StatedValue& v,
                                               bool* whole_value) {
    const auto phrase = read_quantity_phrase(tokens, v.aside.first, v.aside.second);
    const std::size_t n = phrase.head.size();
    if (n == 0) return {0, 0};
    // A clause of its own ("(a minus sign marks a loss)", "(the middle category lost every vote)").
    for (std::size_t i = 1; i < n; ++i)
        if (is(Lex::ClauseDeterminer, phrase.head[i])) return {0, 0};
    // Said of the whole value ("(entries are losses)", "(all figures are regrets)"), not of a part of it
    // ("(negative entries are losses)").
    const std::size_t verb = phrase.at[n - 1] + 1;
    const bool whole =
        std::all_of(phrase.head.begin(), phrase.head.end() - 1, [](const std::string& w) { return is(Lex::Whole, w); });
    if (whole && verb < v.aside.second && is(Lex::Be, tokens[verb].text)) {
        const auto said = read_quantity_phrase(tokens, verb + 1, v.aside.second);
        if (!said.head.empty() && !is_phrase_break_word(said.head[0])) {
            if (whole_value) *whole_value = true;
            return {said.at.front(), said.at[said.head.size() - 1] + 1};
        }
    }
    // "(losses)", ", the losses of each action,": a short noun phrase and nothing more, named by a word of
    // a kind (not "(dollars)")
    if (whole_value)
        *whole_value = n <= 2 && phrase.at.back() + 1 == v.aside.second && !is_phrase_break_word(phrase.head[0]) &&
                       meaning_kind_of(phrase.head[n - 1]);
    return {phrase.at.front(), phrase.at[n - 1] + 1};
}

namespace {

// An aside qualifies the value when it is a phrase that says how ("(on the worst outcome)", "(in
// favour)", "(against the event)"), or names it by a word of a kind, of the input's or of a symbol
// ("(the variance of one draw)", "(BF01 = 3)"), not when it says something of its own ("(the
// pessimists disagree)", "(negative entries are losses)").
bool aside_names_value(const std::vector<Token>& tokens, const StatedValue& v, const WordSet& own) {
    const auto phrase = read_quantity_phrase(tokens, v.aside.first, v.aside.second);
    if (phrase.head.empty() || is_phrase_break_word(tokens[v.aside.first].text) || direction_at(tokens, v.aside.first))
        return true;
    const auto [from, to] = aside_name(tokens, v);
    if (from == to) return false;
    const std::string& w = tokens[to - 1].text;
    return meaning_kind_of(w) || own.contains(fold_word(w)) || w.find_first_of("0123456789_") != std::string::npos ||
           utf8_char_count(w) < 3;
}

}  // namespace

namespace {

// The words that name a value as given to an input whose words are `own`: those before it, or the noun after it
// when that is a word of the input's and the words before are not ("A log shows 4 successes").
std::pair<std::size_t, std::size_t> naming_words(const std::vector<Token>& tokens, const StatedValue& v,
                                                 const WordSet& own) {
    const auto holds = [&](std::pair<std::size_t, std::size_t> r) {
        for (std::size_t k = r.first; k < r.second; ++k)
            if (holds_a_piece(own, tokens[k])) return true;
        return false;
    };
    if (holds(v.noun_after) && !holds(v.name)) return v.noun_after;
    // A name said respectively stands apart from its value.
    return {v.name.first, v.respective ? v.name.second : v.at};
}

}  // namespace

std::vector<QualifyingWord> qualifying_words(const std::vector<Token>& tokens, const StatedValue& v, std::size_t span,
                                             const WordSet& own) {
    std::vector<QualifyingWord> words;
    const auto add = [&](std::size_t k, bool attached, bool modifier = false, bool of_own = false) {
        if (tokens[k].kind == TokenKind::Word) words.push_back({k, attached, modifier, of_own});
    };
    const std::size_t position = v.at;
    const auto [first, last] = naming_words(tokens, v, own);
    // The placing word: the nearest word of the input's among those that name it, else after it.
    std::optional<std::size_t> placing;
    std::size_t n = 0;
    for (std::size_t k = last; k > first && n < 6; --k) {
        if (tokens[k - 1].kind != TokenKind::Word) continue;
        ++n;
        if (holds_a_piece(own, tokens[k - 1])) {
            placing = k - 1;
            break;
        }
    }
    const std::size_t end = position + span + 1;
    if (placing) {
        std::size_t from = *placing;
        while (from > first && holds_a_piece(own, tokens[from - 1])) --from;
        for (std::size_t k = from; k < last; ++k) add(k, k <= *placing + 1 || k + 1 == last);
        // It says which one the value is when the value stands right after the words it modifies
        // ("lower sample mean 37"), not when others come between ("against H1: p uniform between 0").
        bool close = true;
        for (std::size_t k = *placing + 1; k < last; ++k)
            close = close && (tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].text));
        if (auto m = modifier_before(tokens, first, from)) add(*m, true, true, close);
    } else {
        std::size_t m = 0;
        for (std::size_t k = end; k < v.after.second && m < 3 && !ends_value_words(tokens[k]); ++k) {
            if (tokens[k].kind != TokenKind::Word) continue;
            ++m;
            if (holds_a_piece(own, tokens[k])) {
                for (std::size_t j = end; j <= k; ++j) add(j, j == end || j == k);
                placing = k;
                break;
            }
        }
        // Placed from after it, only the word right before it qualifies it ("out of 12 trials").
        // The noun that names it, with its modifier ("the cost table [[2, 7], [4, 6]]").
        if (!placing) {
            for (std::size_t k = last; k > first; --k)
                if (tokens[k - 1].kind == TokenKind::Word && !is_stop_word(tokens[k - 1].text)) {
                    add(k - 1, true);
                    if (auto m = modifier_before(tokens, first, k - 1)) add(*m, true, true);
                    break;
                }
        } else if (last > first) {
            add(last - 1, true, true);
        }
    }
    if (auto a = word_after_value(tokens, v, end)) add(*a, true);
    // "4 in favour of the null", up to its aside
    for (std::size_t k = end; k < (v.aside.first > end ? std::min(v.trailing, v.aside.first) : v.trailing); ++k)
        add(k, false);
    if (aside_names_value(tokens, v, own))
        for (std::size_t k = v.aside.first; k < v.aside.second; ++k) add(k, true);
    if (v.symbol && *v.symbol >= first && *v.symbol < last) add(*v.symbol, true);
    return words;
}

std::vector<StatedValue> stated_values(const std::vector<Token>& question) {
    const View view = ViewBuilder(question).build();
    const auto& tokens = view.tokens;
    std::vector<StatedValue> out;
    for (std::size_t at = 0; at < tokens.size(); ++at)
        if (is_value(tokens[at])) read_place(tokens, out, at);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::size_t lo = i > 0 ? out[i - 1].at + 1 : 0;
        // What a copula after the previous value says it is ("[...] are the variances of the measurements [...]").
        if (i > 0 && lo < out[i].at && is(Lex::Be, tokens[lo].text)) {
            const auto said = read_quantity_phrase(tokens, lo + 1, out[i].at);
            if (!said.head.empty()) lo = said.at[said.head.size() - 1] + 1;
        }
        for (std::size_t k = lo; k < out[i].at; ++k)
            if (is_clause_end_symbol(tokens[k])) lo = k + 1;
        Reader{tokens, out[i]}.read_before(lo, i > 0 ? &out[i - 1] : nullptr);
    }
    for (std::size_t i = 0; i < out.size(); ++i) read_trailing(tokens, out, i);
    for (auto& v : out) Reader{tokens, v}.read_after();
    for (std::size_t last : view.respectively) read_respectively(tokens, out, last);
    for (auto& v : out) read_title(tokens, v);
    read_runs(tokens, out);
    read_clauses(tokens, out);
    const std::size_t n = question.size();
    for (auto& v : out) {
        v.trailing = to_question(view, Range{v.at, v.trailing}, n, true).second;
        v.at = to_question(view, v.at, n);
        for (Range* r : {&v.before, &v.name, &v.head, &v.noun_after, &v.complement, &v.aside, &v.run, &v.counted})
            *r = to_question(view, *r, n);
        for (Range* r : {&v.after, &v.clause}) *r = to_question(view, *r, n, true);
        if (v.symbol) v.symbol = to_question(view, *v.symbol, n);
        for (auto* list : {&v.naming, &v.layout, &v.measure, &v.title}) to_question(view, *list, n);
    }
    return out;
}

}  // namespace quorin
