/*
 * Sorts words into classes and kinds of meaning from fixed word lists, and finds the fixed phrases
 * that state a bound, a total or a link to a value. On first use tables() spreads kClasses over
 * three maps, one per form of comparison, and the lookups then read those maps without changing
 * them. A lookup brings its word to the form its class is kept in, or takes a form the caller has
 * already worked out. Phrases go another way: they are compared token by token, by stem for bounds
 * and meaning kinds and by exact text for links and totals. Nearly all of it rests on stem_word,
 * whose stemmer and cache belong to one thread, so lookups share no changing state.
 */
#include "ask/lexicon.hpp"

#include <libstemmer.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <unordered_map>

#include "ask/words.hpp"

namespace quorin {

namespace {

// How the entries of a class are compared: as written, after fold_word, or after stem_word. The
// form settles which of the three maps holds the class, and so which spellings of a word can match
// it. Moving a class to another form also changes is_stem, which looks in the stem map alone.
enum class Form : unsigned char { Text, Folded, Stem };

// One row of kClasses. form_of and is_entry stop at the first row of a class, so a second row for
// the same class would have its words entered in the maps but its form and its exact entries
// passed over.
struct ClassEntries {
    Lex lex;
    Form form;
    // The views point at string literals, and the list's backing array lives as long as kClasses
    // because it is initialised in place there. A row built inside a function and copied out would
    // be left pointing at an array that is gone.
    std::initializer_list<std::string_view> words;
};

// Every class, once. An entry of two words is a phrase, matched only where a class says so.
const ClassEntries kClasses[] = {
    {Lex::Article, Form::Text, {"a", "an", "the"}},
    {Lex::Determiner,
     Form::Text,
     {"the", "a", "an", "these", "those", "this", "that", "our", "their", "its", "my", "your", "his", "her"}},
    {Lex::ClauseDeterminer,
     Form::Text,
     {"a", "an", "the", "every", "each", "all", "no", "its", "their", "this", "that", "these", "those", "some", "any"}},
    {Lex::Whole, Form::Text, {"all", "every", "each", "both"}},
    {Lex::Each, Form::Text, {"each", "every"}},
    {Lex::OneOf, Form::Text, {"one", "a", "an", "the", "any", "single"}},
    {Lex::PartLead, Form::Text, {"of", "our", "the", "their", "its", "your", "two", "three", "four", "both", "these"}},
    {Lex::AskedLead,
     Form::Text,
     {"the", "a", "an", "each", "every", "this", "that", "its", "their", "one", "first", "second", "third", "other",
      "last", "next"}},
    {Lex::SubjectPronoun, Form::Text, {"i", "we", "you", "they", "he", "she", "it", "there"}},
    {Lex::ObjectPronoun, Form::Text, {"them", "it", "these", "those"}},
    {Lex::Imperative, Form::Text, {"use", "take", "treat", "put", "let", "assume", "suppose", "consider", "regard"}},
    {Lex::ResultLead, Form::Text, {"its", "the"}},
    {Lex::Conditioned, Form::Text, {"given", "after"}},
    {Lex::HoldsWhen, Form::Text, {"when", "if"}},
    {Lex::Dividing, Form::Text, {"by", "per"}},
    {Lex::Relative, Form::Text, {"that", "which", "who", "what", "whose"}},
    {Lex::RelativeOpener, Form::Text, {"which", "that"}},
    {Lex::RelativeVerb, Form::Text, {"is", "are", "was", "were", "means", "gives"}},
    {Lex::Be, Form::Text, {"is", "are", "was", "were"}},
    {Lex::Takes, Form::Text, {"as", "be"}},
    {Lex::Copula, Form::Text, {"is", "are", "was", "were", "equals", "be", "been"}},
    {Lex::CopulaLink,
     Form::Text,
     {"known", "given", "assumed", "taken", "set", "fixed", "estimated", "equal", "to", "as"}},
    {Lex::ClauseVerbWord, Form::Text, {"what", "how"}},
    {Lex::ComplementEnd, Form::Text, {"with", "given", "and", "using", "assuming", "where", "when", "if"}},
    {Lex::ConditionOpener,
     Form::Text,
     {"given", "where", "if", "when", "whenever", "assuming", "provided", "because", "since", "while", "whereas",
      "although", "who", "whose"}},
    {Lex::PredicateOpener,
     Form::Text,
     {"is", "are", "was", "were", "has", "have", "had", "gives", "give", "yields", "yield", "comes", "would", "will"}},
    {Lex::ReportingVerb, Form::Text, {"gave",   "got",     "get",      "gets",     "had",      "showed", "shows",
                                      "yields", "yielded", "produced", "returned", "obtained", "found",  "saw",
                                      "took",   "made",    "gives",    "give",     "reads",    "read"}},
    {Lex::EstimatingVerb,
     Form::Text,
     {"estimated", "computed", "calculated", "derived",   "assessed",     "quoted",  "stated",  "reported", "assumed",
      "taken",     "judged",   "guessed",    "specified", "listed",       "shown",   "written", "entered",  "tabulated",
      "supplied",  "provided", "valued",     "priced",    "approximated", "rounded", "found"}},
    {Lex::LinkVerb,
     Form::Text,
     {"came",    "come",     "comes",  "amounted", "amount",   "amounts", "totalled",  "totaled",  "totals", "stood",
      "stand",   "stands",   "ran",    "runs",     "reached",  "reach",   "reaches",   "being",    "became", "become",
      "becomes", "remained", "remain", "remains",  "equalled", "equaled", "equalling", "equaling", "read",   "reads",
      "worked",  "works",    "turned", "looked",   "look",     "looks",   "go",        "goes",     "went"}},
    {Lex::LinkPreposition, Form::Text, {"to", "as", "by", "at", "out", "like", "of"}},
    {Lex::Calling,
     Form::Text,
     {"call", "calls", "called", "name", "named", "denote", "denoted", "label", "labelled", "labeled", "term", "termed",
      "dub", "dubbed"}},
    {Lex::Respectively, Form::Text, {"respectively"}},
    {Lex::Coordinator, Form::Text, {"and", "or"}},
    {Lex::ListWord, Form::Text, {"and", "or", "then", "also"}},
    {Lex::Auxiliary,
     Form::Text,
     {"do", "does", "did", "will", "would", "can", "could", "should", "shall", "may", "might", "must"}},
    {Lex::Asking, Form::Text, {"what", "which", "how"}},
    {Lex::VerbNoun, Form::Text, {"state", "states", "estimate", "estimates"}},
    {Lex::NamePreposition, Form::Text, {"of", "in", "by", "per", "for", "under", "on", "at", "across"}},
    {Lex::SubjectPreposition, Form::Text, {"among", "within", "from", "over", "after", "during"}},
    {Lex::PartitionWord, Form::Text, {"by", "per", "across"}},
    {Lex::PartitionPreposition, Form::Text, {"for", "under", "in", "of", "at", "on", "within", "over"}},
    {Lex::PartitionGoesOn, Form::Text, {"of", "in", "by", "per", "for", "under", "across"}},
    {Lex::MeasurePreposition, Form::Text, {"in", "as"}},
    {Lex::MeasureFiller, Form::Text, {"of", "the"}},
    {Lex::TotalPreposition, Form::Text, {"in", "per"}},
    {Lex::OutOf, Form::Text, {"out", "every"}},
    {Lex::RangeOpener, Form::Text, {"from", "between"}},
    {Lex::IntervalPreposition, Form::Text, {"over", "on", "in", "within", "across", "between"}},
    {Lex::Container,
     Form::Text,
     {"table", "tables", "matrix", "matrices", "list", "lists", "vector", "vectors", "array", "arrays", "grid"}},
    {Lex::TablePart, Form::Folded, {"row", "column", "cell", "entry", "element"}},
    {Lex::RowOrColumn, Form::Folded, {"row", "column", "col"}},
    {Lex::GenericQuantity, Form::Folded, {"quantity", "amount", "item", "figure", "entry", "element"}},
    {Lex::Layout,
     Form::Stem,
     {"action",    "state",     "option",  "scenario",   "alternative", "decision",   "strategy",     "choice",
      "candidate", "plan",      "outcome", "hypothesis", "model",       "category",   "order",        "show",
      "give",      "list",      "contain", "hold",       "describe",    "record",     "represent",    "tabulate",
      "summarise", "summarize", "follow",  "one",        "two",         "three",      "four",         "five",
      "six",       "first",     "second",  "third",      "both",        "respective", "respectively", "here"}},
    {Lex::Order, Form::Text, {"first", "last", "order", "reverse", "respectively"}},
    {Lex::Having,
     Form::Text,
     {"has", "have", "had", "having", "with", "holds", "hold", "holding", "contains", "containing", "shows",
      "showing"}},
    {Lex::Ordinal, Form::Text, {"first", "second", "third", "fourth", "zeroth", "higher", "lower", "total"}},
    {Lex::AsideAdverb, Form::Text, {"already", "not", "also"}},
    {Lex::Interval, Form::Text, {"interval", "range", "region", "domain", "limits", "bounds", "support", "endpoints"}},
    {Lex::Money,
     Form::Folded,
     {"dollar", "usd", "eur", "euro", "gbp", "pound", "cent", "yen", "thousand", "million", "billion", "k", "$",
      "\u20ac", "\u00a3", "money", "cash"}},
    {Lex::MoneyCount, Form::Folded, {"thousand", "million", "billion", "k"}},
    {Lex::MoneyQualifier, Form::Text, {"net", "gross", "unit"}},
    {Lex::Measure,
     Form::Folded,
     {"millimetre", "millimeter", "mm",      "centimetre", "centimeter", "cm",    "metre",    "meter",   "m",
      "kilometre",  "kilometer",  "km",      "inch",       "foot",       "feet",  "yard",     "mile",    "gram",
      "g",          "kilogram",   "kg",      "milligram",  "mg",         "tonne", "ton",      "ounce",   "oz",
      "lb",         "litre",      "liter",   "millilitre", "milliliter", "ml",    "gallon",   "volt",    "v",
      "millivolt",  "mv",         "ampere",  "amp",        "ohm",        "watt",  "kilowatt", "kwh",     "joule",
      "newton",     "pascal",     "kelvin",  "celsius",    "fahrenheit", "hertz", "hz",       "decibel", "db",
      "mpg",        "hectare",    "acre",    "ppm",        "unit",       "point", "mile",     "calorie", "byte",
      "megabyte",   "gigabyte",   "percent", "mol",        "mole",       "lux",   "psi",      "bar",     "dose"}},
    {Lex::Time,
     Form::Stem,
     {"time", "duration", "lifetime", "wait", "waiting", "gap", "delay", "interval", "second", "minute", "hour", "day",
      "week", "month", "year", "elapsed"}},
    {Lex::DataWord, Form::Folded, {"data", "measurement", "observation", "reading", "sample", "record", "dataset"}},
    {Lex::SaysData,
     Form::Folded,
     {"data", "value", "score", "point", "sample", "number", "result", "figure", "record", "dataset", "reading",
      "observation", "measurement", "series", "draw", "datum"}},
    {Lex::DataOf, Form::Folded, {"data", "observation", "evidence", "result", "sample", "outcome"}},
    {Lex::ObservedMeaning,
     Form::Folded,
     {"observed", "observation", "measured", "measurement", "simulated", "recorded", "data", "reading", "count",
      "output", "draw", "point"}},
    {Lex::MeaningStop, Form::Text, {"of", "under", "given", "per"}},
    {Lex::Observing,
     Form::Text,
     {"received", "observed",  "recorded",  "counted", "logged",  "measured", "reported", "seen",      "sampled",
      "drawn",    "simulated", "collected", "noted",   "arrived", "occurred", "tallied",  "evaluated", "registered",
      "detected", "gathered",  "monitored", "tracked", "timed",   "clocked",  "weighed",  "got",       "obtained"}},
    {Lex::Counting, Form::Text, {"counted", "tallied", "tally", "tallies", "count", "counts", "counting"}},
    {Lex::RatioWord, Form::Stem, {"odds", "ratio", "factor", "rate", "utility"}},
    {Lex::NoShare, Form::Folded, {"ratio", "factor", "odd"}},
    {Lex::More, Form::Text, {"more", "fewer", "less", "additional", "further", "extra", "new", "other", "next"}},
    {Lex::Favour, Form::Stem, {"favour", "favor"}},
    {Lex::OtherOutcome,
     Form::Stem,
     {"false", "non", "fail", "failure", "lose", "losing", "lost", "loser", "miss", "missed", "missing", "wrong",
      "negative", "complement", "opposite", "unsuccessful", "unfavourable", "unfavorable", "null"}},
    {Lex::Transform,
     Form::Stem,
     {"squared", "square", "root", "sqrt", "log", "log10", "ln", "logarithm", "logit", "inverse", "reciprocal",
      "precision", "variance", "half", "double", "twice", "cube", "degree", "standard error"}},
    {Lex::Lower,
     Form::Stem,
     {"below", "smaller", "smallest", "lower", "lowest", "less", "least", "fewer", "fewest", "minimum", "worse",
      "against"}},
    {Lex::Higher,
     Form::Stem,
     {"above", "higher", "highest", "larger", "largest", "greater", "greatest", "bigger", "biggest", "exceed",
      "maximum", "best", "upper", "most", "top"}},
    {Lex::Caution,
     Form::Stem,
     {"caution", "cautious", "cautiousness", "pessimism", "pessimistic", "pessimist", "worst", "conservatism"}},
    {Lex::Burden,
     Form::Stem,
     {"cost", "loss", "regret", "penalty", "expense", "damage", "charge", "fee", "liability", "fine", "spending"}},
    {Lex::Gain,
     Form::Stem,
     {"payoff", "gain", "profit", "reward", "revenue", "income", "return", "earnings", "yield", "prize", "winnings",
      "payout", "takings", "jackpot", "proceeds", "bonus", "dividend"}},
    {Lex::Outcome,
     Form::Stem,
     {"success", "successes", "succeed", "successful", "favour", "favor", "positive", "win", "winning", "event",
      "events", "hit"}},
    {Lex::Share,
     Form::Stem,
     {"probability", "probabilities", "proportion", "fraction", "share", "percent", "percentage", "prevalence",
      "frequency", "chance"}},
    {Lex::TurnsNumber, Form::Stem, {"negative", "complement", "opposite", "false"}},
};

// The kinds, in the order a word is looked for in them.
constexpr std::pair<Lex, MeaningKind> kKinds[] = {{Lex::OtherOutcome, MeaningKind::OtherOutcome},
                                                  {Lex::Transform, MeaningKind::Transform},
                                                  {Lex::Lower, MeaningKind::Lower},
                                                  {Lex::Higher, MeaningKind::Higher},
                                                  {Lex::Caution, MeaningKind::Caution},
                                                  {Lex::Burden, MeaningKind::Burden},
                                                  {Lex::Gain, MeaningKind::Gain}};

// A bound on a number.
constexpr std::string_view kBoundPhrases[] = {
    "or more",       "or fewer",     "or less",     "or greater", "or higher",   "or lower",     "or above",
    "or below",      "or over",      "or under",    "or worse",   "or better",   "and above",    "and over",
    "and more",      "and higher",   "and greater", "and up",     "and upwards", "and beyond",   "and below",
    "and under",     "and fewer",    "and less",    "and lower",  "at least",    "at most",      "no more than",
    "no fewer than", "no less than", "more than",   "fewer than", "less than",   "greater than", "higher than",
    "lower than",    "up to"};

// A count of a total said in words ("18 out of 60", "3 of every 4").
constexpr std::string_view kTotalPhrases[] = {"out of", "of every"};

// Phrases that say the value follows, as tokens write them ("i.e." is "i", ".", "e", ".").
constexpr std::string_view kLinkPhrases[] = {"as follows",  "as below",    "namely",   "that is",  "that is to say",
                                             "i . e .",     "i . e",       "ie",       "viz .",    "viz",
                                             "to wit",      "which are",   "which is", "as under", "listed below",
                                             "shown below", "given below", "below"};

// Each row is a word, whether it counts only for an input that is a share, and the words that may
// stand for it. input_words adds the stems of the fellows when the input's own words hold the
// first word, so "prior" brings "belief" only to an input that also has a share word. The relation
// runs one way and is not followed further: "weight" brings "share", but "share" does not bring
// "weight", and a fellow's own row is not looked up in turn.
const std::vector<Fellows> kFellows = {
    // Prior probabilities of hypotheses are also called their prior weights or beliefs.
    {"prior", true, {"weight", "belief", "credence"}},
    // A gamble's outcomes are its amounts, prizes or final wealth, what it pays.
    {"outcome",
     false,
     {"outcome", "amount", "prize", "wealth", "winnings", "payout", "pay", "gamble", "lottery", "bet", "prospect",
      "ticket", "final", "terminal", "ending"}},
    {"wealth",
     false,
     {"outcome", "amount", "prize", "wealth", "winnings", "payout", "pay", "gamble", "lottery", "bet", "prospect",
      "ticket", "final", "terminal", "ending"}},
    // Monetary outcomes are what a gamble gains or returns.
    {"monetary", false, {"gain", "profit", "return", "reward", "payoff"}},
    // Uncertainties are standard uncertainties, standard deviations; strata make up a population.
    {"uncertainty", false, {"standard", "deviation", "sd", "sigma"}},
    {"deviation", false, {"sd", "sigma", "deviation"}},
    {"stratum", false, {"population"}},
    // Coefficients multiply; concentrations are a Dirichlet's parameters.
    {"coefficient", false, {"multiplier"}},
    {"concentration", false, {"parameter"}},
    // Counts are numbers or tallies of events; means are averages; weights that sum to 1 are shares.
    {"count", false, {"number", "tally"}},
    {"mean", false, {"average"}},
    {"weight", false, {"share", "proportion", "fraction"}},
};

// A noun that, after a word, names what that word names: "correlation coefficients" are correlations.
const std::vector<std::pair<std::string_view, std::string_view>> kCompoundFellows = {{"correlation", "coefficient"}};

// Singular first, then plural. input_words adds the plural when it finds the singular among an
// input's words and not the other way round. The singular is compared there without folding, so it
// has to be written in the form those words already have.
const std::vector<std::pair<std::string_view, std::string_view>> kPlurals = {
    {"stratum", "strata"}, {"criterion", "criteria"}, {"index", "indices"}, {"datum", "data"}};

using Bits = LexSet;
using Map = std::unordered_map<std::string, Bits, StringHash, std::equal_to<>>;

// The lists of kClasses made ready for lookup. The vectors are indexed by the numeric value of the
// class, and the same number is the bit that marks the class in the maps.
struct Tables {
    // A key maps to the set of all classes that hold it in that form. The forms are kept apart so
    // that a stem entered for one class cannot match a word that another class wants exactly as
    // written.
    Map text, folded, stem;
    std::vector<std::vector<std::string>> stems;                 // per class, each once
    std::vector<std::vector<std::vector<std::string>>> phrases;  // per class: stems of its entries of 2+ words
};

// Used on the token side of a comparison. The phrase entries contain no apostrophes and go through
// stem_word directly, so both sides meet as plain stems.
std::string stemmed_piece(std::string_view piece) { return stem_word(without_apostrophes(piece)); }

// Built once, by whichever thread asks first, while others wait for the static to be initialised.
// Nothing called during the build, stem_word included, may look a word up through tables(),
// because entering a static's initialisation again from within itself is undefined.
const Tables& tables() {
    static const Tables t = [] {
        Tables t;
        constexpr auto n = static_cast<std::size_t>(Lex::Count);
        t.stems.resize(n);
        t.phrases.resize(n);
        for (const auto& c : kClasses) {
            const auto i = static_cast<std::size_t>(c.lex);
            for (auto w : c.words) {
                // A phrase goes into phrases alone and skips both the maps and stems. So "standard
                // error" is not matched by is or is_stem and does not appear in lexicon_stems; of
                // the functions here, meaning_kind_at is the one that reads it.
                if (w.find(' ') != std::string_view::npos) {
                    std::vector<std::string> stems;
                    for (auto piece : split_on(w, ' ')) stems.push_back(stem_word(piece));
                    t.phrases[i].push_back(std::move(stems));
                    continue;
                }
                // Only the map of the class's form gets the bit. Setting a bit twice changes
                // nothing, so a word listed twice, as "mile" is under Measure, does no harm.
                switch (c.form) {
                    case Form::Text: t.text[std::string(w)].set(i); break;
                    case Form::Folded: t.folded[fold_word(w)].set(i); break;
                    case Form::Stem: t.stem[stem_word(w)].set(i); break;
                }
                // Stems are gathered for classes of every form, not just Form::Stem, so that
                // lexicon_stems answers for all of them. Entries that share a stem, such as
                // "success" and "successes", are kept once, in the place of the first.
                std::string s = stem_word(w);
                if (std::find(t.stems[i].begin(), t.stems[i].end(), s) == t.stems[i].end())
                    t.stems[i].push_back(std::move(s));
            }
        }
        return t;
    }();
    return t;
}

// A class without a row falls back to Text. That is harmless for is, since no key carries the bit
// of such a class and the lookup ends in false.
Form form_of(Lex c) {
    for (const auto& e : kClasses)
        if (e.lex == c) return e.form;
    return Form::Text;
}

// Finding the key is not enough, as it may be there for other classes: "given" is in the text map
// for Conditioned, among others, yet its bit for Be is unset. The maps hash and compare string
// views directly, so the search makes no temporary string.
bool in_map(const Map& m, std::string_view key, Lex c) {
    const auto it = m.find(key);
    return it != m.end() && it->second.test(static_cast<std::size_t>(c));
}

// The words of a phrase (stems) said from tokens[from] on: as written, or nothing.
std::optional<std::string> phrase_said_at(const std::vector<Token>& tokens, std::size_t from,
                                          const std::vector<std::string>& entry) {
    std::string said;
    // The words must stand in consecutive tokens. Running past the last token, a token that is not
    // a word or a different stem ends the attempt, so a phrase broken by punctuation is not found.
    for (std::size_t i = 0; i < entry.size(); ++i) {
        if (from + i >= tokens.size() || tokens[from + i].kind != TokenKind::Word ||
            stemmed_piece(tokens[from + i].text) != entry[i])
            return std::nullopt;
        // The raw spelling is collected, joined by single spaces, so the result shows the asker's
        // own capitals and endings even though the match was made on stems.
        said += (i ? " " : "") + tokens[from + i].raw;
    }
    return said;
}

// kBoundPhrases as lists of stems, worked out on the first call so that each search compares ready
// stems instead of splitting and stemming the phrases again.
const std::vector<std::vector<std::string>>& bound_entries() {
    static const auto entries = [] {
        std::vector<std::vector<std::string>> out;
        for (auto phrase : kBoundPhrases) {
            std::vector<std::string> stems;
            for (auto w : split_on(phrase, ' ')) stems.push_back(stem_word(w));
            out.push_back(std::move(stems));
        }
        return out;
    }();
    return entries;
}

// The word at k as written, with the bound it is a word of ("at most", not "most").
std::string bound_said_at(const std::vector<Token>& tokens, std::size_t k) {
    // The longest bound has three words, so one that covers k starts at most two tokens earlier;
    // the min keeps the subtraction from going below zero. Starting from the far end lets "no less
    // than" win over the "less than" inside it. The words of a bound are its spaces plus one: for
    // "at most" with k = 1, j = 0 gives 0 + 1 + 1 = 2 > 1, so it covers k. For "at most lower"
    // with k = 2 the same sum is not above 2, and the bound is passed over. A longer bound phrase
    // would need a wider window.
    for (std::size_t j = k - std::min<std::size_t>(k, 2); j <= k; ++j)
        if (const auto bound = bound_phrase_at(tokens, j))
            if (j + static_cast<std::size_t>(std::count(bound->begin(), bound->end(), ' ')) + 1 > k) return *bound;
    return tokens[k].raw;
}

}  // namespace

// Brings the word to the form of the class before the lookup, so is(Lex::Time, "hours") is true
// through the stem of "hour". A Text class gets no such help: is(Lex::Article, "The") is false,
// and callers have to pass the word in lower case.
bool is(Lex c, std::string_view word) {
    const Tables& t = tables();
    switch (form_of(c)) {
        case Form::Text: return in_map(t.text, word, c);
        case Form::Folded: return in_map(t.folded, fold_word(word), c);
        case Form::Stem: return in_map(t.stem, stem_word(word), c);
    }
    return false;
}

// Compares with the entries exactly as listed, whatever the form of the class. "hours" is
// therefore no entry of Time, although is accepts it, while "standard error" is an entry of
// Transform, although is does not find it.
bool is_entry(Lex c, std::string_view word) {
    for (const auto& e : kClasses)
        if (e.lex == c) return std::find(e.words.begin(), e.words.end(), word) != e.words.end();
    return false;
}

// Takes a word that is already a stem and does not stem it again, since a second pass may change
// it. It answers true only for classes of Form::Stem; for a Text class such as Article even "the"
// gives false.
bool is_stem(Lex c, std::string_view stem) { return in_map(tables().stem, stem, c); }

// The reference stays valid for the life of the process, because the tables do not change once
// built. The class indexes the vector unchecked, so it must be below Lex::Count.
const std::vector<std::string>& lexicon_stems(Lex c) { return tables().stems[static_cast<std::size_t>(c)]; }

// All classes of a word in one pass, instead of one call of is per class. The caller supplies the
// folded form and the stem of the same word, and nothing here checks that they belong together.
// With "first" in all three places, the text map gives AskedLead, Order and Ordinal and the stem
// map adds Layout.
LexSet lex_classes(std::string_view word, std::string_view folded, std::string_view stem) {
    const Tables& t = tables();
    LexSet bits;
    if (const auto it = t.text.find(word); it != t.text.end()) bits |= it->second;
    if (const auto it = t.folded.find(folded); it != t.folded.end()) bits |= it->second;
    if (const auto it = t.stem.find(stem); it != t.stem.end()) bits |= it->second;
    return bits;
}

// Returns a copy and not a reference into the cache, because a later call may empty the cache. An
// empty word, or any word when the stemmer could not be created, comes back unchanged; comparisons
// then still work, but only between equal spellings.
std::string stem_word(std::string_view word) {
    // A stemmer is not safe to share between threads: one per thread that reads questions, with the
    // stems it gave, since the doubts ask for the same few words again and again.
    struct Stemmer {
        // With no encoding named, libstemmer reads the bytes as UTF-8. The English stemmer expects
        // lower case.
        sb_stemmer* stemmer = sb_stemmer_new("english", nullptr);
        std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> stems;
        ~Stemmer() { sb_stemmer_delete(stemmer); }
    };
    thread_local Stemmer own;
    if (word.empty() || !own.stemmer) return std::string(word);
    if (const auto it = own.stems.find(word); it != own.stems.end()) return it->second;
    // The result points into the stemmer's own buffer, which the next call overwrites. It has no
    // entry in the cache, so it survives the clear below, and it is copied before anything else is
    // stemmed.
    const sb_symbol* stem =
        sb_stemmer_stem(own.stemmer, reinterpret_cast<const sb_symbol*>(word.data()), static_cast<int>(word.size()));
    if (!stem) return std::string(word);
    // Keeps a long-running thread from growing the cache without end. The test comes before the
    // insertion, so the cache holds at most 8193 stems; emptying it costs only the work of
    // stemming those words again.
    if (own.stems.size() > 8192) own.stems.clear();
    return own.stems
        .emplace(word, std::string(reinterpret_cast<const char*>(stem),
                                   static_cast<std::size_t>(sb_stemmer_length(own.stemmer))))
        .first->second;
}

// Gives British and American spellings one stem by rewriting the ending first, so that
// "normalised" and "normalized" meet. Both sides of a comparison need it: a stem made by stem_word
// from the British spelling may differ from the one made here.
std::string spelled_stem(std::string_view word) {
    static constexpr std::pair<std::string_view, std::string_view> kSpellings[] = {
        {"isation", "ization"}, {"ised", "ized"}, {"ising", "izing"}, {"ises", "izes"}, {"ise", "ize"}};
    std::string w(word);
    for (const auto& [uk, us] : kSpellings) {
        // More than three letters must stand before the ending, which spares short words where it
        // is part of the root. "raise" has 5 letters, not more than 3 + 3, and stays; "summarise"
        // has 9 and becomes "summarize".
        if (w.size() > uk.size() + 3 && w.ends_with(uk)) {
            w.replace(w.size() - uk.size(), uk.size(), us);
            break;
        }
    }
    return stem_word(w);
}

// The number of tokens taken by the longest of the phrases that starts at k, or 0 when none does,
// so a caller can step over the phrase by adding the result. Texts are compared exactly, without
// stems.
std::size_t phrase_at(const std::vector<Token>& tokens, std::size_t k, std::span<const std::string_view> phrases) {
    std::size_t best = 0;
    for (auto phrase : phrases) {
        const auto words = split_on(phrase, ' ');
        // The kind of token is not looked at, which lets the full stops in "i . e ." match as
        // tokens of their own.
        std::size_t i = 0;
        while (i < words.size() && k + i < tokens.size() && tokens[k + i].text == words[i]) ++i;
        // A phrase counts only when all its words matched. The maximum is needed where one phrase
        // begins another: on "that is to say" both "that is" (2) and the whole (4) match, and 4 is
        // returned whatever their order in the list.
        if (i == words.size()) best = std::max(best, i);
    }
    return best;
}

// For "3 of every 4" with k at "of" the result is 2, which puts the total at k + 2.
std::size_t total_phrase_at(const std::vector<Token>& tokens, std::size_t k) {
    return phrase_at(tokens, k, kTotalPhrases);
}

std::size_t link_phrase_at(const std::vector<Token>& tokens, std::size_t k) {
    return phrase_at(tokens, k, kLinkPhrases);
}

const std::vector<Fellows>& fellow_words() { return kFellows; }

bool names_as_compound(std::string_view modifier, std::string_view noun) {
    // Only the arguments are folded, so the pairs in kCompoundFellows have to be written in folded
    // form. The order counts too: the modifier is compared with the first word of a pair and the
    // noun with the second.
    const std::string m = fold_word(modifier), n = fold_word(noun);
    return std::any_of(kCompoundFellows.begin(), kCompoundFellows.end(),
                       [&](const auto& p) { return p.first == m && p.second == n; });
}

const std::vector<std::pair<std::string_view, std::string_view>>& irregular_plurals() { return kPlurals; }

// Judges the word as a single piece: it does not split at hyphens and knows no phrases.
// input_words.cpp therefore splits "half-width" before asking. Should a stem stand in two kinds,
// the earlier one in kKinds is the answer.
std::optional<MeaningKind> meaning_kind_of(std::string_view word) {
    const std::string stem = stem_word(word);
    for (const auto& [lex, kind] : kKinds)
        if (is_stem(lex, stem)) return kind;
    return std::nullopt;
}

// Returns a copy, which callers may take apart; input_words moves the stems out of it.
std::vector<std::string> kind_stems(MeaningKind kind) {
    for (const auto& [lex, k] : kKinds)
        if (k == kind) return lexicon_stems(lex);
    return {};
}

// Reads the token at k as a word of some kind and reports the kind, the stem that decided it and
// the wording to quote. That wording is wider than the word when the word belongs to a bound:
// "least" in "at least 3" gives Lower with "at least".
std::optional<KindWord> meaning_kind_at(const std::vector<Token>& tokens, std::size_t k) {
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) return std::nullopt;
    // A symbol written squared ("σ²") says its square.
    if (tokens[k].text.ends_with("\u00b2"))
        return KindWord{MeaningKind::Transform, stem_word("squared"), tokens[k].raw};
    // A compound is judged by each of its pieces, so "half-width" is a Transform through "half".
    // If every piece is dropped as a record, no stem is left to match.
    std::vector<std::string> pieces;
    for (auto piece : split_on(tokens[k].text, '-'))
        // "logged", "logging": a record kept, not a logarithm.
        if (!(piece.starts_with("logg") || piece == "logbook")) pieces.push_back(stemmed_piece(piece));
    const Tables& t = tables();
    // The kind order is the outer loop, so it outranks the order of the pieces: "log-loss" is a
    // Transform by "log", not a Burden by "loss", because Transform is tried earlier. The phrases
    // of a kind are likewise tried before the single words of the next.
    for (const auto& [lex, kind] : kKinds) {
        for (const auto& stem : lexicon_stems(lex))
            if (std::find(pieces.begin(), pieces.end(), stem) != pieces.end())
                return KindWord{kind, stem, bound_said_at(tokens, k)};
        // A phrase: the word at k is one of its words, the others stand beside it as written.
        for (const auto& entry : t.phrases[static_cast<std::size_t>(lex)])
            for (std::size_t at = 0; at < entry.size() && at <= k; ++at)
                if (auto said = phrase_said_at(tokens, k - at, entry)) return KindWord{kind, entry[at], *said};
    }
    return std::nullopt;
}

// The bound has to begin at k. To find one that merely covers k, bound_said_at calls this for the
// tokens before it as well.
std::optional<std::string> bound_phrase_at(const std::vector<Token>& tokens, std::size_t k) {
    for (const auto& entry : bound_entries())
        if (auto said = phrase_said_at(tokens, k, entry)) return said;
    return std::nullopt;
}

}  // namespace quorin
