// The closed word classes of the reader's judgements, each named once: the words that link a value to its
// name, lay values out, hold them or measure them, say what kind of quantity a word names, and the phrases
// made of them. A class compares a word in one form, the one its entries were chosen in: as written in lower
// case, folded (singular, Greek letters spelt out) or stemmed.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/tokens.hpp"

namespace quorin {

enum class Lex : unsigned char {
    // Words that open a phrase or link one to a value.
    Article,           // a, an, the
    Determiner,        // an article or a possessive that opens a noun phrase: "our", "these"
    ClauseDeterminer,  // one inside an aside that opens a clause of its own: "every", "no", "some"
    Whole,             // said of every part: "all", "each", "both"
    Each,              // each, every
    OneOf,             // "one", "a", "single" after "of": a part that a name goes on through
    PartLead,          // what stands between "each" and its noun: "each of our two plans"
    AskedLead,         // what stands before a noun read as a question verb: "the", "first", "other"
    SubjectPronoun,    // i, we, they: a clause of its own
    ObjectPronoun,     // them, it: what a verb of calling names
    Imperative,        // use, take, assume: a command that opens a clause, no name
    ResultLead,        // its, the: what a result's name opens with
    Conditioned,       // given, after: a meaning that holds a condition
    HoldsWhen,         // when, if: where a result holds only under a condition
    Dividing,          // by, per: a name goes on through them
    Relative,          // that, which, who, what, whose
    RelativeOpener,    // which, that before a verb of being: a relative clause
    RelativeVerb,      // is, means, gives after "which"
    Be,                // is, are, was, were
    Takes,             // as, be after a value: what follows says what it is ("use [...] as the costs")
    Copula,            // a verb of being or equalling: links a subject to its value
    CopulaLink,        // what stands between a name and its copula: "known", "set", "to"
    ClauseVerbWord,    // what, how after a copula: a clause that says the value by its verb
    ComplementEnd,     // where such a clause ends
    ConditionOpener,   // a clause that sets a condition: "given", "when", "whose"
    PredicateOpener,   // the verb of what is said of the asked result
    ReportingVerb,     // a verb that reports values: "got", "showed"
    EstimatingVerb,    // a participle that says how values were had: "estimated", "computed"
    LinkVerb,          // a verb that links a subject to its value as a copula does: "came to", "stood at"
    LinkPreposition,   // what such a verb takes before the value: "to", "as", "by", "at"
    Calling,           // call, called, named, denoted: what follows is a name
    Respectively,      // names said in the order of their values
    Coordinator,       // and, or
    ListWord,          // and, or, then, also: the next item of a list of things asked
    Auxiliary,         // do, would: after "what" they make a later question verb the question's own
    Asking,            // what, which, how: the question verbs that ask rather than command
    VerbNoun,          // state, estimate: question verbs that are nouns after a value
    // Prepositions and the phrases they open.
    NamePreposition,       // a name goes on through these: "cost of each action"
    SubjectPreposition,    // in a subject, through these too: "times between failures"
    PartitionWord,         // by, per, across: a partition of the values
    PartitionPreposition,  // for, under, in ... before "each"
    PartitionGoesOn,       // inside a partition, these go on before "each"
    MeasurePreposition,    // in, as: "in dollars"
    MeasureFiller,         // of, the inside a measure: "in thousands of dollars"
    TotalPreposition,      // in, per: "1 in 500"
    OutOf,                 // out, every before "of": "18 out of 60"
    RangeOpener,           // from, between: "from 1 to 4" is a range, not a ratio
    IntervalPreposition,   // over, within: an interval's ends follow
    // What values are held in, laid out by or measured in.
    Container,        // table, matrix, list
    TablePart,        // row, column, cell, entry (folded)
    RowOrColumn,      // row, column, col (folded)
    GenericQuantity,  // quantity, amount, item (folded)
    Layout,           // what a table is laid out by or said to show (stems): action, state, shows
    Order,            // first, last, order: the order values stand in
    Ordinal,          // first, second, third: before "order" a degree
    Having,           // has, with, holds: what links a table's name to its layout
    AsideAdverb,      // already, not, also: an aside that is a clause of its own
    Interval,         // interval, range, bounds
    Money,            // dollars, euros, $, and counts of them (folded)
    MoneyCount,       // thousand, million: a count of money, not money (folded)
    MoneyQualifier,   // net, gross, unit
    Measure,          // units of length, mass, volume and the like, and their rates (folded)
    Time,             // time, duration, hour (stems)
    DataWord,         // data, measurement, observation: values said to be observed (folded)
    SaysData,         // data, values, scores, readings: words that say values are data (folded)
    DataOf,           // what a probability of the data is said of: "of the evidence" (folded)
    ObservedMeaning,  // the words of an input's meaning that say it holds observed data (folded)
    MeaningStop,      // where an input's meaning stops saying what it is: "of", "under"
    Observing,        // participles that say values were observed: "received", "counted"
    Counting,         // words that say values are counts: "counted", "tallied"
    RatioWord,        // odds, ratio, factor, rate, utility (stems)
    NoShare,          // ratio, factor, odds: a ratio of two, no share (folded)
    More,             // more, fewer, additional: how many, not what
    Favour,           // favour, favor (stems)
    // Kinds of quantity (stems); see meaning_kind_of.
    OtherOutcome,
    Transform,
    NaturalLog,  // log, ln, logarithm: one transform
    Lower,
    Higher,
    Caution,
    Burden,
    Gain,
    Outcome,      // an outcome that has another: "success", "positive"
    Share,        // probability, chance, proportion
    TurnsNumber,  // negative, complement: turns a number of no outcome round
    Count
};

// The word (lower case, as a token's text holds it) is one of the class, compared in the class's form.
bool is(Lex c, std::string_view word);
// For a class compared by stem: the stem is one of the class's.
bool is_stem(Lex c, std::string_view stem);
// The word is an entry of the class as the lexicon writes it.
bool is_entry(Lex c, std::string_view word);
// The stems of a class's entries, each once.
const std::vector<std::string>& lexicon_stems(Lex c);

// Every class a word is one of, each compared in its own form: worked out once per token.
using LexSet = std::bitset<static_cast<std::size_t>(Lex::Count)>;
LexSet lex_classes(std::string_view word, std::string_view folded, std::string_view stem);

// A word's stem by Snowball's English stemmer ("fails", "failed", "failing" -> "fail").
std::string stem_word(std::string_view word);
// A word's stem in one spelling: "normalised" and "normalized" meet.
std::string spelled_stem(std::string_view word);

// A phrase that says the value follows and names nothing itself ("as follows", "namely", "that is",
// "i.e.", "viz."), read from tokens[k]: the number of tokens it spans, or 0.
std::size_t link_phrase_at(const std::vector<Token>& tokens, std::size_t k);
// "out of", "of every" from tokens[k]: the number of tokens it spans, or 0.
std::size_t total_phrase_at(const std::vector<Token>& tokens, std::size_t k);

// Words that name what a word of an input's texts names ("prize" of a gamble's outcome, "belief" of a
// prior probability).
struct Fellows {
    std::string_view word;                  // folded
    bool of_a_share;                        // only where the input is a share
    std::vector<std::string_view> fellows;  // as written
};
const std::vector<Fellows>& fellow_words();
// A noun that after this modifier names what the modifier names ("correlation coefficients").
bool names_as_compound(std::string_view modifier, std::string_view noun);
// Plurals that folding does not know: singular, plural.
const std::vector<std::pair<std::string_view, std::string_view>>& irregular_plurals();

// The kinds of word that change what a value or an asked result means. A burden ("cost", "loss") is a
// quantity whose less is better: it turns a direction said of it. A gain ("payoff", "profit") is the other
// outcome of a burden.
enum class MeaningKind { OtherOutcome, Transform, Lower, Higher, Caution, Burden, Gain };
struct KindWord {
    MeaningKind kind;
    std::string word;  // the list's word, stemmed
    std::string said;  // as the question wrote it (a phrase with its fellow words)
};
// The kind of one word (any of its forms), or nothing.
std::optional<MeaningKind> meaning_kind_of(std::string_view word);
// The word of such a kind at tokens[k] (a piece of a hyphenated word counts), or nothing.
std::optional<KindWord> meaning_kind_at(const std::vector<Token>& tokens, std::size_t k);
// The stems of the one-word entries of a kind.
std::vector<std::string> kind_stems(MeaningKind kind);
// A bound said at tokens[k]: its words ("or more", "at least"), or nothing.
std::optional<std::string> bound_phrase_at(const std::vector<Token>& tokens, std::size_t k);

}  // namespace quorin
