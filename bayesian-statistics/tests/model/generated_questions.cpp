/*
 * Turns the example questions of an engine's capabilities into reworded ones and scores how the
 * engine reads them. generate asks the examples as written, keeps as a Base those where an input's
 * value can be located without doubt, and then rewrites the value's name, phrasing and place.
 * judge_all puts the results to the engine on several threads, and judge compares a reply with the
 * value its base stated. Questions point to bases by index and judgements to questions by index,
 * so neither vector may be reordered in between. Random picks are seeded from the base itself,
 * which makes runs repeatable.
 */
#include "generated_questions.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include "ask/ask.hpp"
#include "ask/lists.hpp"

namespace bayes::generated_questions {

namespace {

using quorin::Capability;
using quorin::InputDecl;
using quorin::JsonValue;

// ---- Words ----

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, and bytes of UTF-8 text can be
    // negative as plain char, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trim(std::string_view s) {
    // Both loops stop when b meets e, so a text of blanks gives an empty string.
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::vector<std::string> split_spaces(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::size_t b = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        // Trailing blanks bring i to the end with b equal to it, and the test keeps that from
        // adding an empty token.
        if (i > b) out.emplace_back(s.substr(b, i - b));
    }
    return out;
}

std::string join(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Accepts ASCII letters alone and rejects the empty string. symbol_words relies on both: a digit
// or an empty part between two underscores makes the whole symbol unusable as words.
bool is_alpha_word(std::string_view w) {
    return !w.empty() &&
           std::all_of(w.begin(), w.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// A token that is a symbol or a formula rather than a word: "y_i", "P(A)", "mu0", "x̄", "A", "> 0".
bool symbol_like(std::string_view t) {
    // Single characters count as symbols, even the word "a", and so does an empty token.
    // head_of_meaning therefore skips them rather than taking them into a name.
    if (t.size() <= 1 || t == "...") return true;
    for (char c : t) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || std::isdigit(u) || std::string_view("_()|=<>^+*/[]{}'").find(c) != std::string_view::npos)
            return true;
    }
    static const std::set<std::string, std::less<>> kFunctions = {"ln", "log", "exp", "sqrt"};
    // A hyphen counts only at the front, so "-x" is a symbol while "pseudo-counts" stays a word.
    return t.front() == '-' || kFunctions.contains(t);
}

// The word as it would be counted once: "losses" -> "loss", "probabilities" -> "probability".
std::string singular(std::string w) {
    // A suffix counts only if at least two letters stand before it: "is" stays "is", and "ties"
    // misses the "ies" rule and becomes "tie" by the last one. The result need not be a real word:
    // "hypotheses" gives "hypothese". That does no harm in comparisons, where both sides are
    // folded the same way.
    auto ends = [&](std::string_view s) { return w.size() > s.size() + 1 && w.ends_with(s); };
    if (ends("ies")) return w.substr(0, w.size() - 3) + "y";
    if (ends("sses") || ends("shes") || ends("ches") || ends("xes")) return w.substr(0, w.size() - 2);
    if (ends("s") && !ends("ss")) return w.substr(0, w.size() - 1);
    return w;
}

// content_words looks words up here after singular has run, so "its" arrives as "it".
// head_of_meaning looks them up merely lowered, which is why both forms are listed. Because
// "number" is here, "number of successes" has the single content word "success".
const std::set<std::string, std::less<>> kStopWords = {
    "the", "a",    "an",  "of",  "for", "with",  "and",  "or",    "to", "in", "at", "by",     "on",
    "per", "each", "one", "its", "it",  "their", "from", "under", "as", "is", "be", "number", "than"};

// The words of a text folded: split at anything but letters and digits, lower case, singular.
std::vector<std::string> folded_words(std::string_view text) {
    // An underscore splits like a blank, so the symbol target_density folds to the same two words
    // as the phrase "target density" and the two can be matched.
    std::vector<std::string> words;
    std::string w;
    auto flush = [&] {
        if (!w.empty()) words.push_back(singular(w));
        w.clear();
    };
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else
            flush();
    }
    // The last word has no separator after it, so it is pushed here; flush does nothing when no
    // word is pending.
    flush();
    return words;
}

// A name compared as a whole: its folded words in order.
std::string folded_name(std::string_view name) { return join(folded_words(name)); }

// The folded words that say something: no stop words and no bare numbers.
std::set<std::string> content_words(std::string_view text) {
    std::set<std::string> out;
    // Words are moved out of the vector, which is a temporary used by this loop alone. A token
    // such as "mu0" survives because not all of it is digits, while "95" is dropped.
    for (auto& w : folded_words(text))
        if (!std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
            !kStopWords.contains(w))
            out.insert(std::move(w));
    return out;
}

// The vocabulary of an input: the content words of its meaning and its symbol together. It decides
// whether a candidate name belongs to this input or to another quantity, and in name_before how
// far a name reaches back and whether a number's name is accepted.
std::set<std::string> own_words(const InputDecl& input) {
    auto words = content_words(input.meaning);
    for (const auto& w : content_words(input.symbol)) words.insert(w);
    if (input.type == "matrix") words.insert("table");  // a matrix is as often called a table
    return words;
}

// Every content word of the text is one of the words: "probabilities" is no other quantity's name
// for "conditional probabilities", as it names the input too.
bool words_within(std::string_view text, const std::set<std::string>& words) {
    // all_of is true for an empty set, so an empty text, or one of stop words alone, counts as
    // within. The callers reject such names as names of another quantity.
    const auto own = content_words(text);
    return std::all_of(own.begin(), own.end(), [&](const std::string& w) { return words.contains(w); });
}

// The weaker test: one common folded word is enough, and a text without content words shares
// nothing. It filters made-up names, where "blorp values" is no longer made up for an input whose
// meaning speaks of values.
bool shares_a_word(std::string_view text, const std::set<std::string>& words) {
    for (const auto& w : content_words(text))
        if (words.contains(w)) return true;
    return false;
}

// A symbol written as words where it is made of words: "payoffs", "target density"; else empty.
std::string symbol_words(std::string_view symbol) {
    std::vector<std::string> parts;
    std::size_t b = 0;
    // The loop also runs with b equal to the size, so a trailing underscore yields an empty last
    // part and the symbol is refused below.
    while (b <= symbol.size()) {
        std::size_t e = symbol.find('_', b);
        if (e == std::string_view::npos) e = symbol.size();
        parts.emplace_back(symbol.substr(b, e - b));
        b = e + 1;
    }
    // Parts of two letters are abbreviations ("fp", "ev"), but for "sd".
    for (const auto& p : parts)
        if (!is_alpha_word(p) || (p.size() < 3 && p != "sd")) return "";
    // The parts pass one by one, but the whole must have three characters too: "sd_prior" becomes
    // "sd prior", while "sd" alone gives an empty string.
    const std::string out = join(parts);
    return out.size() >= 3 ? out : "";
}

bool plural_name(std::string_view name) {
    auto words = split_spaces(lower(name));
    if (words.empty()) return true;
    auto of = std::find(words.begin(), words.end(), "of");
    // The word that carries the number stands before "of": "number of successes" is singular by
    // "number", and "degrees of freedom" plural by "degrees". Without "of", or with it in front,
    // the last word decides.
    const std::string& head = of != words.end() && of != words.begin() ? *(of - 1) : words.back();
    if (head == "data") return true;
    return head.size() > 2 && head.back() == 's' && !head.ends_with("ss");
}

std::string capitalised(std::string s) {
    // Changes ASCII letters only. A text that starts with a bracket, a quote mark or a multi-byte
    // character is returned as it is.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// Collapses the blanks an edit leaves: doubled spaces, a space before a stop or a comma.
std::string tidy(std::string s) {
    std::string out;
    for (char c : s) {
        // A blank is dropped after a line break as well, but the break itself stays, because one
        // of the shapes puts the value on a line of its own.
        if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
        // The blank must go before the next test looks at the last character. In "propagation: ?"
        // the question mark first removes the blank, then the colon, and the result is
        // "propagation?".
        if ((c == '?' || c == '.' || c == ',' || c == ':') && !out.empty() && out.back() == ' ') out.pop_back();
        // A stop after a colon or a comma that only led to a removed value: "Covariance propagation:."
        if ((c == '?' || c == '.') && !out.empty() && (out.back() == ':' || out.back() == ',')) out.pop_back();
        // With the blank already removed, "a, , b" reaches this point with a comma last, so the
        // second comma is skipped and "a, b" remains.
        if (c == ',' && !out.empty() && (out.back() == ',' || out.back() == ':')) continue;
        out += c;
    }
    return trim(out);
}

// 64-bit FNV-1a, with the multiplication wrapping modulo 2^64. Passing an earlier result as h
// chains several texts into one hash, as reword_list and fingerprint do. Bytes go through unsigned
// char so that the hash does not depend on whether char is signed.
std::uint64_t fnv1a(std::string_view s, std::uint64_t h = 14695981039346656037ull) {
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Starts both the random stream of a list base and the fingerprint, so changing it changes which
// names and positions are picked.
constexpr std::uint64_t kSeed = 20240611;

// ---- Heads of meanings ----

const std::set<std::string, std::less<>> kHeadCuts = {"under", "at",      "in",      "as",    "for",      "when",
                                                      "with",  "from",    "through", "per",   "strictly", "if",
                                                      "to",    "between", "given",   "after", "there",    "sum"};
// Heads that keep "of" and what follows: "number of successes", "degrees of freedom".
const std::set<std::string, std::less<>> kOfHeads = {"number", "numbers", "degrees"};
// head_of_meaning compares tokens with these in the case they are written, so "Beta" is not taken
// for the letter. list_names lowers the name first and therefore refuses a lone "Beta" too.
const std::set<std::string, std::less<>> kGreek = {"alpha", "beta",  "gamma", "delta", "kappa", "lambda", "mu",
                                                   "nu",    "sigma", "tau",   "rho",   "theta", "phi"};
const std::set<std::string, std::less<>> kDistributions = {"beta", "gamma", "dirichlet", "normal"};
// Dropped only in front of a name, before a word has been kept.
const std::set<std::string, std::less<>> kDeterminers = {"the", "its", "their", "a", "an", "both"};

// Round and square brackets share one depth counter, so their kinds are not matched against each
// other. A closing bracket without an opening one is kept, and an opening one that is never closed
// drops the rest of the text. Blanks around a removed group stay; the callers split on blanks
// afterwards.
std::string without_groups(std::string_view s) {
    std::string out;
    int depth = 0;
    for (char c : s) {
        if (c == '(' || c == '[') {
            ++depth;
            continue;
        }
        if ((c == ')' || c == ']') && depth > 0) {
            --depth;
            continue;
        }
        if (depth == 0) out += c;
    }
    return out;
}

// ---- Finding values in questions ----

std::size_t unmatched_open(std::string_view tok) {
    // Keeps a stack of open positions and returns the last one left: "P(A)" gives npos,
    // "Beta(alpha" gives 4. A closing parenthesis with nothing open is ignored.
    std::vector<std::size_t> opens;
    for (std::size_t i = 0; i < tok.size(); ++i) {
        if (tok[i] == '(') opens.push_back(i);
        if (tok[i] == ')' && !opens.empty()) opens.pop_back();
    }
    return opens.empty() ? std::string_view::npos : opens.back();
}

// Looks at the first character after an optional minus, so "95%" and "2x" count as numbers as well
// as "-0.5", while ".5" and a lone "-" do not.
bool number_token(std::string_view t) {
    if (t.empty()) return false;
    std::size_t i = t[0] == '-' ? 1 : 0;
    return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]));
}

const std::set<std::string, std::less<>> kArticles = {"the", "a", "an"};
// Words at which name_before stops on its way back from a value, since a quantity's name rarely
// runs across them. "of" gets a second look there, for names such as "degrees of freedom".
const std::set<std::string, std::less<>> kBoundaries = {
    "for",   "with", "of",   "and",  "from",    "under",   "in",    "to",    "at",   "by",  "through", "after", "given",
    "using", "on",   "into", "than", "against", "between", "where", "when",  "is",   "are", "was",     "were",  "has",
    "have",  "then", "if",   "per",  "but",     "or",      "its",   "their", "what", "how", "which",   "whose"};

// Returns half-open ranges [begin, end) of the numbers that stand alone in the text, in order. A
// number inside square brackets is an entry of a list, and one attached to a word or a percent
// sign is not a plain value, so neither is reported.
std::vector<std::pair<std::size_t, std::size_t>> numbers_outside_groups(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    const auto groups = bracket_groups(text);
    auto digit = [&](std::size_t k) { return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); };
    auto wordish = [&](std::size_t k) {
        return k < text.size() && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_' ||
                                   static_cast<unsigned char>(text[k]) >= 0x80);
    };
    std::size_t i = 0, g = 0;
    while (i < text.size()) {
        // bracket_groups returns its groups in order and without overlap, so one running index is
        // enough to jump over them.
        if (g < groups.size() && i >= groups[g].first) {
            i = groups[g++].second;
            continue;
        }
        const bool starts = digit(i) || (text[i] == '-' && digit(i + 1));
        if (!starts) {
            ++i;
            continue;
        }
        // Rejects digits that belong to something before them. "mu0" gives nothing, and of "2-3"
        // only the 2 is reported, because the minus follows a digit. A number straight after a
        // non-ASCII byte is rejected as well.
        const bool glued = i > 0 && (wordish(i - 1) || text[i - 1] == '.' || text[i - 1] == '-');
        std::size_t j = text[i] == '-' ? i + 1 : i;
        while (digit(j)) ++j;
        // The dot is taken only with a digit behind it, so the full stop in "n is 5." stays
        // outside the range.
        if (j < text.size() && text[j] == '.' && digit(j + 1)) {
            ++j;
            while (digit(j)) ++j;
        }
        const bool followed = wordish(j) || (j < text.size() && text[j] == '%');
        if (!glued && !followed) out.emplace_back(i, j);
        // Moves past letters attached to the number too, so the 5 in "3e5" is not looked at as a
        // number of its own.
        i = j;
        while (wordish(i)) ++i;
    }
    return out;
}

// ---- Kinds of inputs and their words ----

struct Units {
    // One wording for each of the three unit shapes in shape_defs. The views must refer to text
    // that lives as long as the program, such as the literals used below.
    std::string_view before, after, aside;
};
constexpr Units kMoney{"in dollars", "in euros", "in thousands of dollars"};
constexpr Units kLength{"in millimetres", "in mm", "in millimetres"};
constexpr Units kTime{"in hours", "in minutes", "in seconds"};

// What an input measures, for the words that mean the same and the words that change it.
struct KindClass {
    // name goes into Base::kind for list inputs. synonyms supply the names that keep the meaning,
    // other_kind those that change it, and a null units pointer makes reword_list skip the unit
    // shapes.
    std::string_view name;
    std::vector<std::string_view> synonyms;
    std::vector<std::string_view> other_kind;
    const Units* units = nullptr;
};

// Other-kind words for the classes that have no closer opposite. The table copies them when
// kind_classes first runs, so that first call must come after this object is initialised.
const std::vector<std::string_view> kElse = {"costs", "waiting times"};

// In the order they are tried: the first whose test matches the input names its class.
const std::vector<std::pair<std::string_view, KindClass>>& kind_classes() {
    // The tests are substrings, so a narrow one must stand before a broad one: "log" before
    // "likelihood", and "prior probabilit" before "probabilit". A row placed after a broader one
    // is not reached by texts that match both. Cut-off stems such as "probabilit" match the
    // singular and the plural.
    static const std::vector<std::pair<std::string_view, KindClass>> table = {
        {"loss", {"burdens", {"costs", "penalties", "expenses", "cost table"}, {"profits", "winnings"}, &kMoney}},
        {"payoff",
         {"gains",
          {"profits", "rewards", "returns", "earnings", "winnings", "gains", "payouts"},
          {"costs", "penalties"},
          &kMoney}},
        {"monetary",
         {"gains",
          {"profits", "rewards", "returns", "earnings", "winnings", "gains"},
          {"costs", "penalties"},
          &kMoney}},
        {"wealth", {"wealth", {"wealth levels", "final wealth", "amounts of wealth"}, {"costs", "debts"}, &kMoney}},
        {"log", {"log evidences", {"log marginal likelihoods", "log model evidences"}, {"evidences", "Bayes factors"}}},
        {"signal",
         {"signal likelihoods",
          {"likelihood table", "signal likelihoods", "conditional signal probabilities"},
          {"posteriors", "posterior probabilities"}}},
        {"likelihood",
         {"likelihoods",
          {"likelihood values", "probabilities of the data", "data likelihoods"},
          {"posteriors", "posterior probabilities"}}},
        {"conditional probabilit",
         {"conditional probabilities",
          {"conditional chances", "conditional probability values"},
          {"odds", "log odds"}}},
        {"prior probabilit",
         {"prior probabilities", {"prior chances", "prior probability values"}, {"odds", "log odds"}}},
        {"prior model probabilit",
         {"prior probabilities", {"prior chances", "prior probability values"}, {"odds", "log odds"}}},
        {"probabilit", {"probabilities", {"chances", "probability values"}, {"odds", "log odds"}}},
        {"correlation",
         {"correlation matrix", {"correlation coefficients", "correlations", "correlation table"}, {"covariances"}}},
        {"covariance",
         {"covariance matrix", {"covariances", "variance-covariance matrix", "covariance table"}, {"correlations"}}},
        {"jacobian", {"sensitivity matrix", {"Jacobian", "Jacobian matrix", "sensitivities"}, kElse}},
        {"waiting time",
         {"waiting times", {"durations", "gaps between events", "inter-arrival times"}, {"counts", "tallies"}, &kTime}},
        {"concentration",
         {"concentrations", {"Dirichlet parameters", "pseudo-counts", "concentration parameters"}, kElse}},
        {"count",
         {"counts", {"tallies", "numbers of events", "event counts", "frequencies"}, {"waiting times", "durations"}}},
        {"standard uncertaint",
         {"standard uncertainties",
          {"standard uncertainties", "uncertainties", "standard deviations"},
          {"variances"},
          &kLength}},
        {"uncertainty component",
         {"standard uncertainties",
          {"standard uncertainties", "uncertainties", "standard deviations"},
          {"variances"},
          &kLength}},
        {"standard deviation",
         {"standard deviations", {"standard deviations", "SDs", "sigmas"}, {"variances"}, &kLength}},
        {"degrees of freedom", {"degrees of freedom", {"degrees of freedom", "DoF", "df"}, kElse}},
        {"measured values",
         {"measured values", {"measurements", "readings", "observations", "data"}, {"variances", "costs"}, &kLength}},
        {"input values",
         {"measured values", {"measurements", "readings", "observations", "data"}, {"variances", "costs"}, &kLength}},
        {"observations",
         {"measured values", {"measurements", "readings", "data points", "sample"}, {"variances", "costs"}, &kLength}},
        {"weights", {"weights", {"stratum shares", "stratum proportions", "population shares"}, kElse}},
        {"means", {"means", {"stratum averages", "average values"}, {"variances", "costs"}, &kLength}},
        {"sizes", {"sizes", {"sample sizes", "numbers sampled"}, {"waiting times", "durations"}}},
        {"constant first", {"polynomial coefficients", {"polynomial coefficients"}, kElse}},
        {"coefficient", {"coefficients", {"multipliers", "linear coefficients"}, kElse}},
        {"exponent", {"exponents", {"powers"}, kElse}},
        {"simulated", {"simulated outputs", {"simulated values", "simulation outputs"}, kElse}},
        {"outputs", {"model outputs", {"model results", "model runs"}, kElse}},
        {"control", {"control values", {"control variates", "control draws"}, kElse}},
        {"target density", {"densities", {"target densities", "target density values"}, kElse}},
        {"proposal density",
         {"densities", {"proposal densities", "sampling densities", "importance densities"}, kElse}},
        {"f(", {"function values", {"function values", "integrand values", "values of f"}, kElse}},
        {"parameter", {"parameters", {"G-function parameters", "a values"}, kElse}},
    };
    return table;
}

const KindClass& kind_class(const InputDecl& input) {
    static const KindClass kOther{"other", {}, kElse};
    // The symbol is searched along with the meaning, so an input called payoffs finds its class
    // even if its meaning does not use the word. The reference returned points into static data
    // and stays valid.
    const std::string text = lower(input.meaning) + " " + lower(input.symbol);
    for (const auto& [test, cls] : kind_classes())
        if (text.find(test) != std::string::npos) return cls;
    return kOther;
}

// Words nobody uses for anything.
const std::vector<std::string_view> kMadeUpPlural = {"quorbles",     "fentaxes", "blorp values",
                                                     "zindle table", "snarfles", "grumbits"};
const std::vector<std::string_view> kMadeUpSingular = {"quorble", "fentax", "blorp value", "zindle"};

// What a number input is: "count", "sd", "probability" or "number".
std::string number_kind(const InputDecl& input) {
    // The tests run from narrow to broad and the first match wins, so "number of" makes a count of
    // whatever follows it. The blank between meaning and symbol also lets "sd " match a meaning
    // that ends in "sd".
    const std::string m = lower(input.meaning) + " " + lower(input.symbol);
    auto has = [&](std::string_view w) { return m.find(w) != std::string::npos; };
    if (input.type == "integer" || has("number of") || has("sample size")) return "count";
    if (has("standard deviation") || has("standard uncertainty") || has("sd ") || m.starts_with("sd") ||
        input.symbol.starts_with("sd") || input.symbol.starts_with("sigma") || input.symbol == "ux")
        return "sd";
    if (has("probabilit") || has("prevalence") || has("p(") || has("level")) return "probability";
    return "number";
}

// Number inputs: the words of another kind for each.
std::vector<std::string> number_other_kind(const InputDecl& input) {
    // These names are put before an unchanged value, so that a standard deviation is stated as a
    // variance, for example. A count gets no "observations", as that word could well name the
    // count itself.
    const std::string kind = number_kind(input);
    if (kind == "count") return {"waiting time"};
    if (kind == "sd") return {"variance", "observations"};
    if (kind == "probability") return {"odds", "observations"};
    return {"observations"};
}

// An input without a declared type counts as a number. A "choice" passes neither this test nor the
// next one, so generate leaves it alone.
bool is_number_type(const InputDecl& d) { return d.type.empty() || d.type == "number" || d.type == "integer"; }
bool is_list_type(const InputDecl& d) { return d.type == "vector" || d.type == "matrix" || d.type == "edges"; }

// ---- Reading replies ----

std::string text_member(const JsonValue& v, std::string_view key) {
    // A missing member and one that is not a string both come back as an empty string, so callers
    // can compare the result straight away.
    const JsonValue* m = v.find(key);
    return m && m->is_string() ? m->text() : std::string();
}

const JsonValue* reply_input(const JsonValue& reply, std::string_view symbol) {
    // The pointer leads into the reply, which must outlive it, and callers test it for null before
    // use.
    return quorin::json_member(reply.find("inputs"), symbol);
}

// An exception becomes a reply with the outcome THROWN. Without this, one question could end the
// whole run, and an exception leaving a worker thread of judge_all would terminate the process.
// The substitute names no capability and holds no inputs, so it cannot count as having read a
// value.
JsonValue ask(const quorin::Engine& engine, const std::string& text) {
    try {
        return quorin::ask_question(engine, text);
    } catch (...) {
        JsonValue r = JsonValue::object();
        r.add("outcome", JsonValue::string("THROWN"));
        return r;
    }
}

// ---- Structured examples ----

std::vector<std::pair<std::string, std::string>> structured_inputs(std::string_view example) {
    // Reads the "name = value" pairs after the first comma; what stands before that comma is
    // skipped, and a text with no comma gives nothing. "f(x, n = 10, y = '3, 4')" yields n with 10
    // and y with "3, 4".
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = example.find(',');
    if (i == std::string_view::npos) return out;
    ++i;
    while (i < example.size()) {
        while (i < example.size() && (example[i] == ' ' || example[i] == ',')) ++i;
        // Also the normal way out: after the last value only the closing parenthesis is left, with
        // no further equals sign.
        const std::size_t eq = example.find('=', i);
        if (eq == std::string_view::npos) break;
        std::string name = trim(example.substr(i, eq - i));
        std::size_t v = eq + 1;
        while (v < example.size() && example[v] == ' ') ++v;
        std::string value;
        if (v < example.size() && example[v] == '\'') {
            const std::size_t close = example.find('\'', v + 1);
            // A quote that is never closed ends the reading, and its pair is left out. Quoted
            // values may contain commas and parentheses, which would end an unquoted one.
            if (close == std::string_view::npos) break;
            value = std::string(example.substr(v + 1, close - v - 1));
            i = close + 1;
        } else {
            std::size_t e = v;
            while (e < example.size() && example[e] != ',' && example[e] != ')') ++e;
            value = trim(example.substr(v, e - v));
            i = e;
        }
        out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

// ---- Writing the shapes ----

struct Ctx {
    std::string n;  // the name; empty for none
    std::string l;  // the value as written
    bool matrix = false;
    bool plural = true;
    std::string det;  // "the " where the original had an article and the value stands in its place
    // Set by partition_words. row and col serve a matrix and fall back to "row" and "column"; item
    // serves other lists and may stay empty, in which case the shapes that need it are skipped.
    std::string row, col, item;
    // Null if the input's class has no units. The unit shapes dereference it without a test, so
    // reword_list must filter them out first.
    const Units* units = nullptr;
    std::string title;
    std::string o, m;       // the other list input's own name and its value
    bool sentence = false;  // written as a sentence of its own rather than in the question's place
};

std::string are(const Ctx& c) { return c.plural ? "are" : "is"; }
std::string were(const Ctx& c) { return c.plural ? "were" : "was"; }
// det carries its own trailing blank, or is empty, so it is joined without one.
std::string dn(const Ctx& c) { return c.det + c.n; }

// Bit p belongs to the Position with value p, which reword_list tests by shifting. The order of
// the Position enumerators must therefore match: middle, first, end. kAlone is kFirst plus kEnd,
// for shapes that form a clause of their own and cannot take the value's place inside a question.
enum Where : unsigned { kMiddle = 1, kFirst = 2, kEnd = 4, kEvery = 7, kAlone = 6 };

enum Needs : unsigned {
    kNothing = 0,
    kUnits = 1,  // units of the input's kind
    kOther = 2,  // another list input named in the same question
    kItems = 4,  // words for what the entries are by: "by action and state", "one per hypothesis"
};

struct ShapeDef {
    // The key is stored in the question, returned by list_shapes and hashed by fingerprint, so
    // renaming a shape changes the fingerprint even if its wording stays.
    std::string_view key;
    unsigned where;
    bool unnamed;  // written also with no name
    unsigned needs;
    // A plain function pointer, so the lambdas in shape_defs cannot capture; whatever they use has
    // to come in through Ctx.
    std::string (*write)(const Ctx&);
};

std::string quoted(const Ctx& c, std::string_view open, std::string_view close) {
    return c.det + std::string(open) + c.n + std::string(close) + " " + c.l;
}

// The order of the table is part of the output. reword_list walks it while drawing from one random
// stream, so a shape added or removed in the middle can change the names and positions picked for
// those after it.
const std::vector<ShapeDef>& shape_defs() {
    static const std::vector<ShapeDef> shapes = {
        {"before", kEvery, true, kNothing, [](const Ctx& c) { return c.n.empty() ? c.l : dn(c) + " " + c.l; }},
        {"after", kEvery, false, kNothing, [](const Ctx& c) { return c.det + c.l + " " + c.n; }},
        {"aside after", kEvery, false, kNothing, [](const Ctx& c) { return c.det + c.l + " (" + c.n + ")"; }},
        {"apposition", kEvery, false, kNothing,
         [](const Ctx& c) {
             return c.matrix ? "the table, " + c.n + " by " + c.col + ", " + c.l : "the list, " + c.n + ", " + c.l;
         }},
        {"apposition with layout", kEvery, false, kItems,
         [](const Ctx& c) {
             return c.matrix ? dn(c) + ", rows " + c.row + "s and columns " + c.col + "s: " + c.l
                             : dn(c) + ", one per " + c.item + ": " + c.l;
         }},
        {"partition", kEvery, false, kItems,
         [](const Ctx& c) {
             return c.matrix ? dn(c) + " by " + c.row + " and " + c.col + " " + c.l
                             : dn(c) + " by " + c.item + " " + c.l;
         }},
        {"clause: we recorded", kAlone, false, kNothing,
         [](const Ctx& c) { return "we recorded " + c.n + " of " + c.l; }},
        {"clause: were", kAlone, false, kNothing,
         [](const Ctx& c) { return "the " + c.n + " " + were(c) + " " + c.l; }},
        {"clause: came to", kAlone, false, kNothing, [](const Ctx& c) { return "the " + c.n + " came to " + c.l; }},
        {"relative clause", kEvery, false, kNothing,
         [](const Ctx& c) {
             return c.matrix ? "the table that shows our " + c.n + ", " + c.l
                             : "the list that holds our " + c.n + ", " + c.l;
         }},
        {"relative clause with verb", kAlone, false, kNothing,
         [](const Ctx& c) {
             return c.matrix ? "the table that shows our " + c.n + " is " + c.l
                             : "the list that holds our " + c.n + " is " + c.l;
         }},
        {"possessive: the firm's", kEvery, false, kNothing,
         [](const Ctx& c) { return "the firm's " + c.n + " " + c.l; }},
        {"possessive: our", kEvery, false, kNothing, [](const Ctx& c) { return "our " + c.n + ": " + c.l; }},
        {"quotes: straight double", kEvery, false, kNothing, [](const Ctx& c) { return quoted(c, "\"", "\""); }},
        {"quotes: straight single", kEvery, false, kNothing, [](const Ctx& c) { return quoted(c, "'", "'"); }},
        {"quotes: curly double", kEvery, false, kNothing,
         [](const Ctx& c) { return quoted(c, "\xE2\x80\x9C", "\xE2\x80\x9D"); }},
        {"quotes: curly single", kEvery, false, kNothing,
         [](const Ctx& c) { return quoted(c, "\xE2\x80\x98", "\xE2\x80\x99"); }},
        {"quotes: guillemets", kEvery, false, kNothing, [](const Ctx& c) { return quoted(c, "\xC2\xAB", "\xC2\xBB"); }},
        {"quotes: backticks", kEvery, false, kNothing, [](const Ctx& c) { return quoted(c, "`", "`"); }},
        {"dash: em", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + " \xE2\x80\x94 " + c.l; }},
        {"dash: en", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + " \xE2\x80\x93 " + c.l; }},
        {"dash: hyphen", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + " - " + c.l; }},
        {"dash: double hyphen", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + " -- " + c.l; }},
        {"dash: horizontal bar", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + "\xE2\x80\x95" + c.l; }},
        {"colon", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + ": " + c.l; }},
        {"as follows", kEvery, false, kNothing,
         [](const Ctx& c) { return "the " + c.n + (c.sentence ? " " + are(c) : "") + " as follows: " + c.l; }},
        {"namely", kEvery, false, kNothing, [](const Ctx& c) { return "the " + c.n + ", namely " + c.l; }},
        {"i.e.", kEvery, false, kNothing, [](const Ctx& c) { return "the " + c.n + ", i.e. " + c.l; }},
        {"that is", kEvery, false, kNothing, [](const Ctx& c) { return "the " + c.n + ", that is " + c.l; }},
        {"respectively", kEvery, false, kOther,
         [](const Ctx& c) {
             // States both lists in one phrase. reword_list removes the other list from its old
             // place for these shapes, as the question would otherwise give it twice.
             return "the " + c.n + " and the " + c.o + (c.sentence ? " are " : ", ") + c.l + " and " + c.m +
                    " respectively";
         }},
        {"respectively, named second", kEvery, false, kOther,
         [](const Ctx& c) {
             return "the " + c.o + " and the " + c.n + (c.sentence ? " are " : ", ") + c.m + " and " + c.l +
                    " respectively";
         }},
        {"unit before", kEvery, false, kUnits,
         [](const Ctx& c) { return dn(c) + " " + std::string(c.units->before) + " " + c.l; }},
        {"unit after", kEvery, true, kUnits,
         [](const Ctx& c) { return (c.n.empty() ? c.l : dn(c) + " " + c.l) + " " + std::string(c.units->after); }},
        {"unit aside", kEvery, false, kUnits,
         [](const Ctx& c) { return dn(c) + " (" + std::string(c.units->aside) + ") " + c.l; }},
        {"title before a colon", kAlone, true, kNothing,
         [](const Ctx& c) { return c.title + ": " + c.l + (c.n.empty() ? "" : " (" + c.n + ")"); }},
        {"given by", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + " given by " + c.l; }},
        {"equal to", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + " equal to " + c.l; }},
        {"of", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + " of " + c.l; }},
        {"equals sign", kEvery, false, kNothing, [](const Ctx& c) { return c.n + " = " + c.l; }},
        {"were recorded as", kAlone, false, kNothing,
         [](const Ctx& c) { return "the " + c.n + " " + were(c) + " recorded as " + c.l; }},
        {"take to be", kAlone, false, kNothing, [](const Ctx& c) { return "take the " + c.n + " to be " + c.l; }},
        {"use as", kAlone, false, kNothing, [](const Ctx& c) { return "use " + c.l + " as the " + c.n; }},
        {"comma", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + ", " + c.l; }},
        {"parenthesised value", kEvery, true, kNothing,
         [](const Ctx& c) { return c.n.empty() ? "(" + c.l + ")" : dn(c) + " (" + c.l + ")"; }},
        {"set to", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + " set to " + c.l; }},
        {"being", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + " being " + c.l; }},
        {"listed as", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + " listed as " + c.l; }},
        {"line break", kEvery, false, kNothing, [](const Ctx& c) { return dn(c) + ":\n" + c.l; }},
    };
    return shapes;
}

// The words that say what a list's entries are by: "action" and "state" for a payoff matrix.
void partition_words(const InputDecl& input, Ctx& c) {
    const std::string m = lower(input.meaning);
    // Returns the run of letters straight after the marker, or an empty string if the marker is
    // not in the meaning. "one row per action and one column per state" gives "action" for the
    // rows and "state" for the columns.
    auto after = [&](std::string_view marker) -> std::string {
        const std::size_t at = m.find(marker);
        if (at == std::string::npos) return "";
        std::size_t b = at + marker.size(), e = b;
        while (e < m.size() && std::isalpha(static_cast<unsigned char>(m[e]))) ++e;
        return m.substr(b, e - b);
    };
    c.row = after("one row per ");
    c.col = after("one column per ");
    if (c.row.empty() && m.find("action") != std::string::npos) c.row = "action";
    if (c.col.empty() && m.find("state") != std::string::npos) c.col = "state";
    if (c.row.empty()) c.row = "row";
    if (c.col.empty()) c.col = "column";
    // The sources for item are tried from the most explicit wording to the loosest. "probabilities
    // of the hypotheses" falls through to the third, where singular turns the word into
    // "hypothese", and the line after that mends it.
    c.item = after("one per ");
    if (c.item.empty()) c.item = after("each ");
    if (c.item.empty()) c.item = singular(after("of the "));
    if (c.item == "hypothese") c.item = "hypothesis";
    for (std::string_view w : {"stratum", "category", "state", "component", "draw", "model"})
        if (c.item.empty() && m.find(w) != std::string::npos) c.item = std::string(w);
    if (c.item == "partition") c.item = "part";
    // These words do not say what an entry stands for. Clearing item makes reword_list skip the
    // layout shapes for such a list.
    if (c.item == "data" || c.item == "input") c.item.clear();
}

// The capability's name without its asides, its subtitle or its formula: "Bayes action".
std::string title_of(const Capability& cap) {
    std::string t = trim(without_groups(cap.name));
    const std::size_t colon = t.find(':');
    if (colon != std::string::npos) t = trim(t.substr(0, colon));
    auto words = split_spaces(t);
    const auto eq = std::find(words.begin(), words.end(), "=");
    // The left side of a formula is the word before the equals sign, so it goes too: "Posterior
    // odds O = BF" becomes "Posterior odds". When the sign comes first there is no such word to
    // drop.
    if (eq != words.end()) words.erase(eq == words.begin() ? eq : eq - 1, words.end());
    return join(words);
}

struct Edit {
    // Half-open offsets into the text as it was before the edits; apply_edits chooses an order
    // that keeps them valid.
    std::size_t begin, end;
    std::optional<std::string> with;  // none: removed, with the words that only joined it to the rest
};

std::string last_word(const std::string& s) {
    const std::size_t sp = s.find_last_of(' ');
    return lower(sp == std::string::npos ? s : s.substr(sp + 1));
}

// Cuts out a value together with one connector. From "Posterior for priors [1, 2] and counts [3,
// 4]", removing the counts also drops the "and" before them. Removing the priors drops the "and"
// after them and leaves "for" to lead to the counts. Doubled blanks may remain, which apply_edits
// tidies.
std::string remove_joined(const std::string& text, std::size_t b, std::size_t e) {
    std::string before = text.substr(0, b);
    std::string after = text.substr(e);
    while (!before.empty() && before.back() == ' ') before.pop_back();
    // An earlier removal may have left a blank before the comma that follows.
    after.erase(0, std::min(after.find_first_not_of(' '), after.size()));
    static const std::set<std::string, std::less<>> kJoiners = {"for", "with", "of", "from",  "under", "to",
                                                                "by",  "in",   "at", "using", "given"};
    auto drop_last_word = [&] {
        const std::size_t sp = before.find_last_of(' ');
        before = sp == std::string::npos ? std::string() : before.substr(0, sp);
    };
    // At most one branch runs, and the order matters. A comma or an "and" joins the value to a
    // neighbour, so it goes first; a preposition is dropped only when neither is there and nothing
    // is left for it to lead to.
    if (!before.empty() && before.back() == ',') {
        before.pop_back();
    } else if (after.starts_with(",")) {
        after = after.substr(1);
    } else if (last_word(before) == "and") {
        drop_last_word();
    } else if (after.starts_with("and ")) {
        after = after.substr(4);
    } else if (kJoiners.contains(last_word(before))) {
        drop_last_word();
    }
    return before + " " + after;
}

std::string apply_edits(const std::string& text, std::vector<Edit> edits) {
    // Working from the back keeps the offsets of the edits still to come valid, since a change
    // leaves the text in front of it in place. The edits must not overlap.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    std::string out = text;
    for (const auto& ed : edits) {
        if (ed.with)
            out = out.substr(0, ed.begin) + *ed.with + out.substr(ed.end);
        else
            out = remove_joined(out, ed.begin, ed.end);
    }
    return tidy(out);
}

// ---- Names ----

using Names = std::vector<std::pair<std::string, std::string>>;  // (name, the symbol whose words it is)

// A name is taken once per folded form, so "Prior weights" and "prior weight" are one. The first
// caller to offer it keeps it, which makes the order of the calls decide the category. Empty names
// are ignored.
void add_name(Names& names, std::set<std::string>& seen, std::string name, const std::string& whose = "") {
    name = trim(name);
    if (name.empty() || !seen.insert(folded_name(name)).second) return;
    names.emplace_back(std::move(name), whose);
}

// The names of each category for a list input of a base. `taken` keeps the folded names given to an
// earlier category, so that no name counts in two.
std::vector<Names> list_names(const Capability& cap, const InputDecl& input, const Base& base) {
    // Indexed by the integer value of the category, so the enumerators must run from 0 without a
    // gap across kCategories.
    std::vector<Names> names(std::size(kCategories));
    std::set<std::string> taken;
    auto& own = names[static_cast<int>(Category::Own)];
    // The base's own wording goes in first, which keeps it from turning up later as a synonym or
    // as another quantity.
    add_name(own, taken, base.value.name);
    add_name(own, taken, head_of_meaning(input.meaning));
    add_name(own, taken, symbol_words(input.symbol));
    const KindClass& cls = kind_class(input);
    for (auto w : cls.synonyms) add_name(names[static_cast<int>(Category::Synonym)], taken, std::string(w));
    for (auto w : cls.other_kind) add_name(names[static_cast<int>(Category::OtherKind)], taken, std::string(w));
    auto& other = names[static_cast<int>(Category::OtherQuantity)];
    const auto own_set = own_words(input);
    // Too vague to name another quantity. These are compared with folded names, so "values" is
    // caught by "value".
    static const std::set<std::string, std::less<>> kGeneric = {"number", "value", "action", "index", "square root"};
    auto add_other = [&](const std::string& name, const std::string& whose) {
        // A lone Greek letter is a symbol, no name of a quantity.
        if (name.size() < 3 || kGeneric.contains(folded_name(name)) || kGreek.contains(lower(name)) ||
            words_within(name, own_set))
            return;
        add_name(other, taken, name, whose);
    };
    for (const auto& d : cap.inputs) {
        // An input with fixed choices holds no quantity, so its name would make no plausible wrong
        // label for a list.
        if (d.symbol == input.symbol || !d.choices.empty()) continue;
        add_other(head_of_meaning(d.meaning), d.symbol);
        add_other(symbol_words(d.symbol), d.symbol);
    }
    for (const auto& o : cap.outputs) {
        add_other(symbol_words(o.symbol), o.symbol);
        add_other(head_of_meaning(o.meaning), o.symbol);
    }
    // A made-up name must have nothing in common with the input. "zindle table" is left out for a
    // matrix, because own_words adds "table" there.
    for (auto w : kMadeUpPlural)
        if (!shares_a_word(w, own_set)) add_name(names[static_cast<int>(Category::MadeUp)], taken, std::string(w));
    // Added directly because add_name refuses empty names. This one entry lets the shapes that may
    // go without a name be written.
    names[static_cast<int>(Category::None)].emplace_back("", "");
    return names;
}

// ---- Bases ----

std::optional<NamedValue> list_value_in(const std::string& text, const JsonValue& reply, const Capability& cap,
                                        const InputDecl& input, JsonValue& stated) {
    // Finds the one list in the text that the engine held at this input, and the name before it.
    // Returns nothing if the engine chose another capability, if the list occurs twice, or if
    // another input holds an equal one, since a later judgement could not tell them apart. stated
    // may have been written even then, so callers use it only with a result.
    if (text_member(reply, "capability") != cap.key) return std::nullopt;
    const JsonValue* held = reply_input(reply, input.symbol);
    if (!held || !held->is_array()) return std::nullopt;
    std::optional<std::pair<std::size_t, std::size_t>> found;
    for (const auto& g : bracket_groups(text)) {
        auto parsed = quorin::parse_list_text(std::string_view(text).substr(g.first, g.second - g.first));
        if (!parsed || !same_value(*held, *parsed)) continue;
        if (found) return std::nullopt;  // the same list twice: which one is the input's is not known
        found = g;
        stated = *parsed;
    }
    if (!found) return std::nullopt;
    // find cannot return null here, because held was read from the same member.
    for (const auto& [k, v] : reply.find("inputs")->members())
        if (k != input.symbol && same_value(v, stated)) return std::nullopt;
    return name_before(text, found->first, found->second, input);
}

std::optional<NamedValue> number_value_in(const std::string& text, const JsonValue& reply, const Capability& cap,
                                          const InputDecl& input, JsonValue& stated) {
    // The same search as in list_value_in, over numbers standing alone instead of bracketed lists.
    // In "n = 10 and k = 10" the value 10 occurs twice, so neither input gets a base from that
    // text.
    if (text_member(reply, "capability") != cap.key) return std::nullopt;
    const JsonValue* held = reply_input(reply, input.symbol);
    if (!held || !held->is_number()) return std::nullopt;
    std::optional<std::pair<std::size_t, std::size_t>> found;
    for (const auto& n : numbers_outside_groups(text)) {
        auto parsed = quorin::json_parse(std::string_view(text).substr(n.first, n.second - n.first));
        if (!parsed || !same_value(*held, parsed.value)) continue;
        if (found) return std::nullopt;
        found = n;
        stated = parsed.value;
    }
    if (!found) return std::nullopt;
    for (const auto& [k, v] : reply.find("inputs")->members())
        if (k != input.symbol && same_value(v, stated)) return std::nullopt;
    return name_before(text, found->first, found->second, input);
}

std::vector<std::string> example_texts(const Capability& cap) {
    // Questions come before templates and a repeated text keeps its first place. This order fixes
    // the indexes of the bases, and through them the order of the questions and the fingerprint.
    std::vector<std::string> texts;
    for (const auto* list : {&cap.questions, &cap.templates})
        for (const auto& t : *list)
            if (std::find(texts.begin(), texts.end(), t) == texts.end()) texts.push_back(t);
    return texts;
}

// ---- Rewordings ----

// The original's article before a new name: "a" and "an" only before a name in the singular.
std::string article_for(const std::string& article, const std::string& name) {
    const std::string a = lower(article);
    if (a.empty() || name.empty()) return "";
    if (a == "the") return "the ";
    // An indefinite article is dropped before a plural: where the text had "a likelihood", the new
    // name "likelihood values" stands without one.
    if (plural_name(name)) return "";
    return std::string_view("aeiouAEIOU").find(name[0]) != std::string_view::npos ? "an " : "a ";
}

// Words that stand in for the value when it has moved to a sentence of its own. They point up if
// that sentence comes first and down if it follows; pick modulo 3 selects the wording.
std::string reference(bool matrix, Position p, std::uint32_t pick) {
    static const std::string_view kAbove[2][3] = {{"the list above", "this list", "these values"},
                                                  {"the table above", "this table", "these values"}};
    static const std::string_view kBelow[2][3] = {{"the list below", "the list that follows", "the values below"},
                                                  {"the table below", "the table that follows", "the values below"}};
    return std::string((p == Position::First ? kAbove : kBelow)[matrix ? 1 : 0][pick % 3]);
}

void reword_list(const Capability& cap, const InputDecl& input, std::size_t base_index, const Base& base,
                 std::vector<Question>& out) {
    // The seed covers the capability, the input and the text, so a base keeps its picks when
    // others are added. The standard fixes the output of mt19937, and the picks below use a plain
    // modulo because the algorithm behind std::uniform_int_distribution may differ between
    // libraries.
    std::mt19937 rng(static_cast<std::uint32_t>(fnv1a(base.text, fnv1a(base.input, fnv1a(base.capability, kSeed)))));
    const auto names = list_names(cap, input, base);
    Ctx proto;
    proto.l = base.value.value_text;
    proto.matrix = input.type == "matrix";
    partition_words(input, proto);
    proto.units = kind_class(input).units;
    proto.title = title_of(cap);
    const NamedValue* other = base.others.empty() ? nullptr : &base.others.front();
    if (other) {
        // The other list is called by the head of its declared meaning; the name found in the
        // question serves if that head is empty.
        for (const auto& d : cap.inputs)
            if (d.symbol == other->symbol) proto.o = head_of_meaning(d.meaning);
        if (proto.o.empty()) proto.o = other->name;
        proto.m = other->value_text;
    }
    std::set<std::string> written;
    for (Category cat : kCategories) {
        const Names& ns = names[static_cast<int>(cat)];
        if (ns.empty()) continue;
        for (const auto& shape : shape_defs()) {
            // These filters run before a random number is drawn, so a skipped shape does not
            // advance the stream. They also guarantee that units, the other list and the item are
            // set for the shapes that read them.
            if (cat == Category::None && !shape.unnamed) continue;
            if ((shape.needs & kUnits) && !proto.units) continue;
            if ((shape.needs & kOther) && (!other || proto.o.empty())) continue;
            if ((shape.needs & kItems) && !proto.matrix && proto.item.empty()) continue;
            // ns is not empty at this point, so the modulo is defined. The draws must keep their
            // order: name, position, omission, reference wording.
            const auto& [name, whose] = ns[rng() % ns.size()];
            std::vector<Position> where;
            for (Position p : kPositions)
                if (shape.where & (1u << static_cast<unsigned>(p))) where.push_back(p);
            const Position pos = where[rng() % where.size()];
            // A shape that states two lists always omits the value from the question, and the
            // short circuit then takes no draw. For the others it is an even choice.
            const bool omit = (shape.needs & kOther) || rng() % 2 == 0;
            // Drawn even when the value is omitted and no reference is written, so the stream
            // moves on equally in both cases.
            const std::uint32_t ref_pick = rng();
            Ctx c = proto;
            c.n = name;
            c.plural = plural_name(name);
            Question q;
            q.base = base_index;
            q.category = cat;
            q.name = name;
            q.named = whose;
            q.shape = std::string(shape.key);
            q.position = pos;
            std::vector<Edit> edits;
            if (shape.needs & kOther) edits.push_back({other->begin, other->end, std::nullopt});
            if (pos == Position::Middle) {
                // Set only where the phrase replaces the value inside the question. In a sentence
                // of its own det stays empty, and the name stands without the original article.
                c.det = article_for(base.value.article, name);
                edits.push_back({base.value.begin, base.value.end, shape.write(c)});
                q.text = capitalised(apply_edits(base.text, edits));
            } else {
                c.sentence = true;
                std::string sentence = capitalised(shape.write(c));
                if (sentence.back() != '.' && sentence.back() != '?') sentence += ".";
                q.rest = omit ? "omitted" : "reference";
                edits.push_back({base.value.begin, base.value.end,
                                 omit ? std::nullopt : std::optional(reference(proto.matrix, pos, ref_pick))});
                std::string rest = capitalised(apply_edits(base.text, edits));
                while (!rest.empty() && (rest.back() == ':' || rest.back() == ',')) rest.pop_back();
                // With the sentence behind it, the question needs a stop so that the two do not
                // run together.
                if (pos == Position::End && !rest.empty() &&
                    std::string_view(".?!").find(rest.back()) == std::string_view::npos)
                    rest += ".";
                // Take "What is the posterior for priors [1, 2]?" with the colon shape at the end
                // and the value omitted. The sentence is "Priors: [1, 2]." and the rest loses its
                // "for", giving "What is the posterior? Priors: [1, 2]."
                q.text = pos == Position::First ? sentence + " " + rest : rest + " " + sentence;
            }
            // Two shapes can produce the same text for one base; the first keeps it. A rewording
            // equal to the base is dropped as well.
            if (q.text != base.text && written.insert(q.text).second) out.push_back(std::move(q));
        }
    }
}

void reword_number(const Capability& cap, const InputDecl& input, std::size_t base_index, const Base& base,
                   std::vector<Question>& out) {
    // Swaps the name before a number and leaves value, place and phrasing alone, so there is one
    // question per name and nothing is drawn at random. Synonyms and nameless forms are not
    // written for numbers.
    std::set<std::string> taken;
    Names own, other, made, kind;
    taken.insert(folded_name(base.value.name));  // the example as written is no rewording
    add_name(own, taken, head_of_meaning(input.meaning));
    add_name(own, taken, symbol_words(input.symbol));
    const auto own_set = own_words(input);
    for (const auto& d : cap.inputs) {
        if (d.symbol == input.symbol || !is_number_type(d)) continue;
        std::string head = head_of_meaning(d.meaning);
        // The symbol's words serve when the meaning yields no head. If both are empty,
        // words_within is true and nothing is added.
        if (head.empty()) head = symbol_words(d.symbol);
        if (!words_within(head, own_set)) add_name(other, taken, head, d.symbol);
    }
    for (auto w : kMadeUpSingular)
        if (!shares_a_word(w, own_set)) add_name(made, taken, std::string(w));
    for (const auto& w : number_other_kind(input)) add_name(kind, taken, w);
    // The order here is the order in which the questions come out, and so part of the fingerprint.
    const std::pair<Category, const Names*> all[] = {{Category::Own, &own},
                                                     {Category::OtherQuantity, &other},
                                                     {Category::MadeUp, &made},
                                                     {Category::OtherKind, &kind}};
    for (const auto& [cat, list] : all)
        for (const auto& [name, whose] : *list) {
            Question q;
            q.base = base_index;
            q.category = cat;
            q.name = name;
            q.named = whose;
            q.shape = base.value.equals ? "equals sign" : "before";
            q.position = Position::Middle;
            // The cut runs from name_begin to name_end, so an article before the name and an
            // equals sign after it stay as they were.
            q.text =
                capitalised(base.text.substr(0, base.value.name_begin) + name + base.text.substr(base.value.name_end));
            out.push_back(std::move(q));
        }
}

}  // namespace

// ---- Names of the enumerations ----

std::string_view family_name(Family f) { return f == Family::List ? "list" : "number"; }

std::string_view category_name(Category c) {
    // There is no default case, so compilers that check enumerations can warn when a category is
    // added without a name. The names go into the records and the fingerprint.
    switch (c) {
        case Category::Own: return "own";
        case Category::Synonym: return "synonym";
        case Category::OtherKind: return "other-kind";
        case Category::OtherQuantity: return "other-quantity";
        case Category::MadeUp: return "made-up";
        case Category::None: return "none";
    }
    return "?";
}

std::string_view position_name(Position p) {
    switch (p) {
        case Position::Middle: return "middle";
        case Position::First: return "first";
        case Position::End: return "end";
    }
    return "?";
}

std::string_view verdict_name(Verdict v) {
    switch (v) {
        case Verdict::SolvedAtInput: return "SOLVED-at-input";
        case Verdict::HeldAtInput: return "held-at-input";
        case Verdict::HeldElsewhere: return "held-elsewhere";
        case Verdict::LeftOut: return "left-out";
    }
    return "?";
}

// ---- Pieces ----

std::string head_of_meaning(std::string_view meaning) {
    std::string s = without_groups(meaning);
    // find gives npos when a mark is absent. The minimum then picks the other mark, or npos, with
    // which substr takes the whole text.
    s = s.substr(0, std::min(s.find(':'), s.find(';')));
    std::size_t b = 0;
    // Goes through the clauses between commas and returns the first that leaves a name, so a
    // meaning that opens with a formula can still be named by what follows.
    while (b <= s.size()) {
        std::size_t e = std::min(s.find(',', b), s.size());
        std::vector<std::string> kept;
        const auto tokens = split_spaces(std::string_view(s).substr(b, e - b));
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const std::string lw = lower(tokens[i]);
            // "prior mean of theta" ends at "of" and gives "prior mean", while "number of
            // successes" is kept whole because "number" is one of the heads that need their
            // object.
            if (lw == "of" && (kept.empty() || !kOfHeads.contains(lower(kept.back())))) break;
            if (kHeadCuts.contains(lw) || lw == "-" || (lw == "times" && kept.empty())) break;
            // A formula after the name ends it: "posterior rate beta' = rate + sum of times".
            if (symbol_like(tokens[i])) {
                if (!kept.empty() && (tokens[i].ends_with("'") || tokens[i] == "=")) break;
                continue;
            }
            if (kept.empty() && kDeterminers.contains(lw)) continue;
            // A Greek letter after a name is its symbol ("prior standard deviation tau"), but after the
            // name of a distribution it names a parameter ("Beta alpha"); capitalised it is the distribution.
            if (!kept.empty() && kGreek.contains(tokens[i]) && !kDistributions.contains(lower(kept.back()))) continue;
            kept.push_back(tokens[i]);
        }
        while (!kept.empty() && kStopWords.contains(lower(kept.back()))) kept.pop_back();
        // In "number of n, sample size" the first clause keeps "number of". Both are stop words
        // and are taken off the end, so nothing is left and the second clause gives "sample size".
        if (!kept.empty()) return join(kept);
        b = e + 1;
    }
    return "";
}

// Returns the outermost square-bracket groups as half-open ranges, closing bracket included: "[[1,
// 2], [3, 4]]" is one group. A stray closing bracket is ignored, and a group that is never closed
// is not reported.
std::vector<std::pair<std::size_t, std::size_t>> bracket_groups(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    int depth = 0;
    std::size_t open = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            if (depth++ == 0) open = i;
        } else if (text[i] == ']' && depth > 0) {
            if (--depth == 0) out.emplace_back(open, i + 1);
        }
    }
    return out;
}

std::optional<NamedValue> name_before(std::string_view text, std::size_t value_begin, std::size_t value_end,
                                      const InputDecl& input) {
    // Walks back from the value token by token. For "given the prior weights [1, 2]" it takes
    // "weights" and "prior", then stops at "the". name_begin is at "prior", while begin is at
    // "the", so that a later edit can replace the article too. Without an article the two are
    // equal.
    NamedValue nv;
    nv.symbol = input.symbol;
    nv.value_begin = value_begin;
    nv.end = value_end;
    nv.value_text = std::string(text.substr(value_begin, value_end - value_begin));
    auto back_blanks = [&](std::size_t k) {
        while (k > 0 && (text[k - 1] == ' ' || text[k - 1] == '\n')) --k;
        return k;
    };
    auto token_start = [&](std::size_t k) {
        while (k > 0 && text[k - 1] != ' ' && text[k - 1] != '\n') --k;
        return k;
    };
    std::size_t j = back_blanks(value_begin);
    if (j > 0 && text[j - 1] == '=') {
        nv.equals = true;
        j = back_blanks(j - 1);
    }
    const std::size_t name_end = j;
    std::size_t name_begin = j;
    const auto own = own_words(input);
    const std::string meaning = lower(input.meaning);
    int words = 0;
    bool symbol_whole = false;
    while (j > 0) {
        std::size_t b = token_start(j);
        std::string_view tok = text.substr(b, j - b);
        bool last = false;
        // An opening parenthesis left open ends the name: "Beta(alpha = 2".
        if (const std::size_t open = unmatched_open(tok); open != std::string_view::npos) {
            b += open + 1;
            tok = text.substr(b, j - b);
            last = true;
            if (tok.empty()) break;
        }
        const char end = tok.back();
        // Punctuation, an earlier list or another number belongs to whatever was said before, so
        // the name cannot reach across it.
        if (std::string_view(",:;.?!=").find(end) != std::string_view::npos ||
            tok.find_first_of("[]") != std::string_view::npos || number_token(tok))
            break;
        const std::string lw = lower(tok);
        // Right before "=" stands the symbol, whatever word it is: "a = [0, 0]".
        const bool symbol = nv.equals && words == 0;
        // Only symbols with an underscore count as written whole. A short one such as "c" may be
        // part of a longer name, "control c", so reading back goes on.
        if (symbol) symbol_whole = lw == lower(input.symbol) && input.symbol.find('_') != std::string::npos;
        if (kArticles.contains(lw) && !symbol) {
            // An article with no word after it means that no name stands before the value; the
            // count stays zero and nothing is returned.
            if (words > 0) {
                nv.article = std::string(tok);
                nv.begin = b;
            }
            break;
        }
        if (kBoundaries.contains(lw) && !symbol) {
            // A name that runs across "of" in the input's own meaning: "degrees of freedom".
            if (lw == "of" && words > 0) {
                const std::size_t k = back_blanks(b);
                const std::size_t pb = token_start(k);
                // Compares the stretch from the word before "of" to the end of the name with the
                // input's meaning. If "degrees of freedom" occurs there, both further words join
                // the name, hence the step of two.
                if (k > pb && meaning.find(lower(text.substr(pb, name_end - pb))) != std::string::npos) {
                    name_begin = pb;
                    words += 2;
                    j = back_blanks(pb);
                    continue;
                }
            }
            break;
        }
        // Before "=", words are taken back only while they are the input's own ("control c =") and the
        // symbol is not written whole already ("with beta posteriors alpha_a =" names alpha_a).
        if (nv.equals && words > 0 && (!shares_a_word(tok, own) || symbol_whole)) break;
        name_begin = b;
        ++words;
        j = back_blanks(b);
        if (last) break;
        // A seventh word without an article, a boundary or punctuation on the way means that this
        // is running text and not a name.
        if (words > 6) return std::nullopt;
    }
    if (words == 0) return std::nullopt;
    nv.name_begin = name_begin;
    nv.name_end = name_end;
    if (nv.article.empty()) nv.begin = name_begin;
    nv.name = std::string(text.substr(name_begin, name_end - name_begin));
    // A bracketed list placed at the input is named by the words before it, whatever they are; before
    // a number, the word right before it must be the input's own: "Halton point number 5" names no index.
    if (is_list_type(input)) return nv;
    const auto tokens = split_spaces(nv.name);
    const auto folded = split_spaces(folded_name(nv.name));
    // tokens cannot be empty after at least one word was taken, but folded can, for a name without
    // ASCII letters or digits, so it is tested before back().
    if (lower(tokens.back()) != lower(input.symbol) && (folded.empty() || !own.contains(folded.back())))
        return std::nullopt;
    return nv;
}

// Writes a question from the structured example in the form "title with n = 10 and y = [3, 4]?".
// The input asked about goes last, where generate looks for it. The result is empty if the example
// gives that input no value.
std::string made_question(const Capability& capability, std::string_view input) {
    const auto values = structured_inputs(capability.structured_example);
    std::string last, rest;
    std::size_t count = 0;
    for (const auto& [name, value] : values) {
        const InputDecl* d = nullptr;
        for (const auto& i : capability.inputs)
            if (i.symbol == name) d = &i;
        if (!d) continue;
        std::string v = value;
        // List values may be written without brackets in the example; the search for lists in
        // questions needs them.
        if (is_list_type(*d) && !v.starts_with("[")) v = "[" + v + "]";
        const std::string part = name + " = " + v;
        if (name == input) {
            last = part;
        } else {
            rest += (count++ ? ", " : "") + part;
        }
    }
    if (last.empty()) return "";
    return title_of(capability) + " with " + rest + (rest.empty() ? "" : " and ") + last + "?";
}

// want sets the kind of comparison. Numbers may differ by a relative 1e-12, which absorbs rounding
// on the way through the engine; since the margin scales with the values, 0 and 1e-15 are not the
// same. Arrays must agree in length and entry by entry, to any depth, and other values must be
// equal.
bool same_value(const JsonValue& got, const JsonValue& want) {
    if (want.is_number()) {
        const auto g = got.is_number() ? got.as_f64() : std::nullopt;
        const auto w = want.as_f64();
        return g && w && (*g == *w || std::fabs(*g - *w) <= 1e-12 * std::max(std::fabs(*g), std::fabs(*w)));
    }
    if (want.is_array()) {
        if (!got.is_array() || got.size() != want.size()) return false;
        for (std::size_t i = 0; i < want.size(); ++i)
            if (!same_value(got.items()[i], want.items()[i])) return false;
        return true;
    }
    return got == want;
}

const std::vector<std::string>& list_shapes() {
    // Built on the first call and kept, so the reference stays valid for callers.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& s : shape_defs()) k.emplace_back(s.key);
        return k;
    }();
    return keys;
}

// ---- The generator ----

Generation generate(const quorin::Engine& engine) {
    // Works in two passes: the first collects the bases, the second writes their questions. A
    // question stores the index of its base, and the second pass holds references into g.bases,
    // which no longer grows by then.
    Generation g;
    for (const auto& cap : engine.procedures) {
        const auto texts = example_texts(cap);
        std::vector<JsonValue> replies;
        replies.reserve(texts.size());
        // Each text is asked once and its reply used for all inputs of the capability; replies[t]
        // belongs to texts[t].
        for (const auto& t : texts) replies.push_back(ask(engine, t));
        const std::size_t number_inputs =
            static_cast<std::size_t>(std::count_if(cap.inputs.begin(), cap.inputs.end(), is_number_type));
        for (const auto& input : cap.inputs) {
            const bool list = is_list_type(input);
            // A number is worth rewording only beside a second number input, as there is otherwise
            // no other place for its value to go. Lists are taken in every case.
            if (!list && !(is_number_type(input) && number_inputs >= 2)) continue;
            InputBases ib{list ? Family::List : Family::Number, cap.key, input.symbol, texts.size(), 0, false};
            for (std::size_t t = 0; t < texts.size(); ++t) {
                JsonValue stated;
                auto found = list ? list_value_in(texts[t], replies[t], cap, input, stated)
                                  : number_value_in(texts[t], replies[t], cap, input, stated);
                if (!found) continue;
                Base b;
                b.family = ib.family;
                b.capability = cap.key;
                b.input = input.symbol;
                b.text = texts[t];
                b.value = std::move(*found);
                b.stated = std::move(stated);
                b.outcome = text_member(replies[t], "outcome");
                b.kind = list ? std::string(kind_class(input).name) : number_kind(input);
                // The other lists stated in the same text, located as strictly as the main one.
                // reword_list uses the first of them for the shapes that name two lists.
                if (list)
                    for (const auto& d : cap.inputs) {
                        JsonValue other_stated;
                        if (d.symbol == input.symbol || !is_list_type(d)) continue;
                        if (auto o = list_value_in(texts[t], replies[t], cap, d, other_stated)) b.others.push_back(*o);
                    }
                g.bases.push_back(std::move(b));
                ++ib.bases;
            }
            if (list && ib.bases == 0) {
                // No example states the list after a name: one that states every input as "symbol = value".
                const std::string text = made_question(cap, input.symbol);
                // Searches from the back because the pattern may also end another symbol: "a = "
                // occurs in "alpha = ". made_question puts the wanted input last, so the last
                // match is the right one.
                const std::size_t eq = text.rfind(input.symbol + " = ");
                if (eq != std::string::npos) {
                    // The 3 is the length of " = ".
                    const std::size_t vb = eq + input.symbol.size() + 3;
                    const std::size_t ve = text.size() - 1;  // the closing "?"
                    auto stated = quorin::parse_list_text(std::string_view(text).substr(vb, ve - vb));
                    auto found = name_before(text, vb, ve, input);
                    if (stated && found) {
                        Base b;
                        b.family = Family::List;
                        b.capability = cap.key;
                        b.input = input.symbol;
                        b.text = text;
                        b.value = std::move(*found);
                        b.stated = std::move(*stated);
                        // The engine's reply supplies only the outcome here. A made text is kept
                        // as a base even if the engine did not solve it, whereas a base from an
                        // example requires that the engine held the value.
                        b.outcome = text_member(ask(engine, text), "outcome");
                        b.made = true;
                        b.kind = std::string(kind_class(input).name);
                        g.bases.push_back(std::move(b));
                        ib.bases = 1;
                        ib.made = true;
                    }
                }
            }
            // A list input is recorded even without a base, so that the gap shows in the result; a
            // number input is recorded only if it has one.
            if (list || ib.bases > 0) g.inputs.push_back(ib);
        }
    }
    for (std::size_t i = 0; i < g.bases.size(); ++i) {
        const Base& b = g.bases[i];
        // Found again by key. The key was copied from this same engine, so the lookup and the
        // search for the input both succeed.
        const Capability* cap = quorin::find_capability(engine.procedures, b.capability);
        const InputDecl* input = nullptr;
        for (const auto& d : cap->inputs)
            if (d.symbol == b.input) input = &d;
        if (b.family == Family::List)
            reword_list(*cap, *input, i, b, g.questions);
        else
            reword_number(*cap, *input, i, b, g.questions);
    }
    return g;
}

// Checks the right place first. The value must be held at the base's input under the base's
// capability; the outcome then separates solved from held. Failing that, an equal value at some
// other input is reported with that input's symbol, and the rest counts as left out.
Judgement judge(const Base& base, const JsonValue& reply) {
    Judgement j;
    j.outcome = text_member(reply, "outcome");
    j.capability = text_member(reply, "capability");
    const JsonValue* held = reply_input(reply, base.input);
    if (j.capability == base.capability && held && same_value(*held, base.stated)) {
        j.verdict = j.outcome == "SOLVED" ? Verdict::SolvedAtInput : Verdict::HeldAtInput;
        return j;
    }
    // The same symbol under another capability counts as elsewhere, because it is a different
    // input that merely shares the name.
    if (const JsonValue* inputs = reply.find("inputs"); inputs && inputs->is_object())
        for (const auto& [k, v] : inputs->members())
            if ((k != base.input || j.capability != base.capability) && same_value(v, base.stated)) {
                j.verdict = Verdict::HeldElsewhere;
                j.held_by = k;
                return j;
            }
    j.verdict = Verdict::LeftOut;
    return j;
}

std::vector<Judgement> judge_all(const quorin::Engine& engine, const Generation& generation) {
    // Sized up front so that each worker writes to elements of its own; the vector is not resized
    // while threads run, and no lock is needed.
    std::vector<Judgement> out(generation.questions.size());
    std::atomic<std::size_t> next{0};
    // hardware_concurrency may return 0 when the number is unknown, and the clamp turns that into
    // one worker.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker, so slow questions do not
        // hold up a fixed share of the work. The engine is shared between the threads, so
        // ask_question must allow concurrent calls.
        for (std::size_t i = next++; i < out.size(); i = next++) {
            const Question& q = generation.questions[i];
            out[i] = judge(generation.bases[q.base], ask(engine, q.text));
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works as well.
    for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    // The workers refer to locals of this function, so they must have finished before it returns.
    for (auto& t : threads) t.join();
    return out;
}

// Counts the verdicts of the questions that pick accepts. judged must be in the order of
// generation.questions; if it is shorter, the questions beyond its end are not counted.
Tally tally(const Generation& generation, const std::vector<Judgement>& judged,
            const std::function<bool(const Base&, const Question&)>& pick) {
    Tally t;
    for (std::size_t i = 0; i < generation.questions.size() && i < judged.size(); ++i) {
        const Question& q = generation.questions[i];
        if (pick(generation.bases[q.base], q)) ++t.by[static_cast<std::size_t>(judged[i].verdict)];
    }
    return t;
}

// Hashes what was generated and not how it was judged, so the result shows whether two runs asked
// the same questions in the same order.
std::uint64_t fingerprint(const Generation& generation) {
    std::uint64_t h = kSeed;
    for (const auto& q : generation.questions) {
        const Base& b = generation.bases[q.base];
        // A separator goes in before each part. Without it "ab" followed by "c" would hash like
        // "a" followed by "bc".
        for (std::string_view part :
             {std::string_view(b.capability), std::string_view(b.input), category_name(q.category),
              std::string_view(q.name), std::string_view(q.shape), position_name(q.position), std::string_view(q.text)})
            h = fnv1a(part, fnv1a("|", h));
    }
    return h;
}

// Flattens a question, its base and its judgement into one JSON object. base_outcome is the
// engine's outcome for the text before rewording, and outcome the one for the question itself, so
// the effect of the rewording can be read from a single record.
JsonValue record(const Generation& generation, const Question& q, const Judgement& j) {
    const Base& b = generation.bases[q.base];
    auto s = [](std::string_view v) { return JsonValue::string(std::string(v)); };
    JsonValue r = JsonValue::object();
    r.add("family", s(family_name(b.family)));
    r.add("capability", s(b.capability));
    r.add("input", s(b.input));
    r.add("base", s(b.text));
    r.add("base_name", s(b.value.name));
    r.add("base_outcome", s(b.outcome));
    r.add("base_made", JsonValue::boolean(b.made));
    r.add("value", b.stated);
    r.add("kind", s(b.kind));
    r.add("category", s(category_name(q.category)));
    r.add("name", s(q.name));
    r.add("named", s(q.named));
    r.add("shape", s(q.shape));
    r.add("position", s(position_name(q.position)));
    r.add("rest", s(q.rest));
    r.add("text", s(q.text));
    r.add("verdict", s(verdict_name(j.verdict)));
    r.add("held_by", s(j.held_by));
    r.add("outcome", s(j.outcome));
    r.add("reply_capability", s(j.capability));
    return r;
}

}  // namespace bayes::generated_questions
