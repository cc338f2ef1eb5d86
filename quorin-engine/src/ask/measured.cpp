// read_measured_formula: a question that names its measured quantities, each with its value and its
// standard uncertainty, and writes the formula that makes the result of them. People write the
// quantities as "m = 2.0 kg (standard uncertainty 0.05 kg)", "Mass 25.4 g with standard uncertainty
// 0.1 g", "x1 = 3.0 ± 0.1" or "r = 2.00 cm with u(r) = 0.02 cm", and the formula as "E = ½mv²", "area
// is length × width", "the density m/V" or "cos x". The formula's shape says which propagation is
// meant; "area", "energy" or "density" only name what is measured, so the words of the story are
// left out of the choice. The quantities go into the capability's inputs in the formula's order.
// People name a quantity in words as often as by a symbol ("an angle of 0.62 rad", "the edge is
// measured as 3.00 cm", "25.4 cm long", or only by its unit: "100.0 m in 9.58 s" is a distance and a
// time), share one uncertainty ("each with a standard uncertainty of 0.1 cm"), and write the formula
// in words ("cos of the angle", "distance divided by time", "length x width"). Values of one thing
// told one after another, each with its uncertainty, are asked for their total or for the one result
// combined of them (the weighted mean).
#include "ask/measured.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ask/lists.hpp"
#include "ask/roles.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

enum class Lx { Num, Id, Sym };

struct Lexeme {
    Lx kind;
    std::string text;  // an Id folded to lower case; `raw` keeps its case
    std::string raw;
    double value = 0.0;
};

// The signs people type for the operators of a formula, with their plain forms; any other letter
// outside ASCII separates words.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kSigns = {{
    {"\xE2\x88\x92", "-"},      // minus sign
    {"\xE2\x80\x93", "-"},      // en dash
    {"\xC3\x97", "*"},          // multiplication sign
    {"\xC2\xB7", "*"},          // middle dot
    {"\xE2\x8B\x85", "*"},      // dot operator
    {"\xC2\xB2", "^2"},         // superscript two
    {"\xC2\xB3", "^3"},         // superscript three
    {"\xC2\xBD", " 0.5 "},      // one half
    {"\xC2\xB1", " \x01 "},     // plus-minus
    {"\xCF\x81", " rho "},      // rho
    {"\xE2\x88\x9A", " sqrt "},  // square root sign
    {"+/-", " \x01 "},
    // Greek letters name quantities ("the angle θ = 0.62 rad", "cos θ").
    {"\xCE\xB8", " theta "},
    {"\xCF\x86", " phi "},
    {"\xCE\xB1", " alpha "},
    {"\xCE\xB2", " beta "},
    {"\xCE\xBB", " lambda "},
    {"\xCF\x89", " omega "},
    {"\xCF\x84", " tau "},
    {"\xCE\xBD", " nu "},
    {"\xCF\x80", " pi "},
    {"\xC2\xB0", " deg "},  // degree sign
}};

std::vector<Lexeme> lex(std::string_view question) {
    std::string s;
    for (std::size_t i = 0; i < question.size();) {
        bool replaced = false;
        for (const auto& [from, to] : kSigns)
            if (question.substr(i).starts_with(from)) {
                s += to;
                i += from.size();
                replaced = true;
                break;
            }
        if (replaced) continue;
        const unsigned char c = static_cast<unsigned char>(question[i]);
        s += c < 0x80 ? static_cast<char>(c) : ' ';
        ++i;
    }
    std::vector<Lexeme> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            std::size_t j = i;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            if (j + 1 < s.size() && s[j] == '.' && std::isdigit(static_cast<unsigned char>(s[j + 1]))) {
                ++j;
                while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            }
            const std::string text = s.substr(i, j - i);
            out.push_back({Lx::Num, text, text, std::strtod(text.c_str(), nullptr)});
            i = j;
        } else if (std::isalpha(c)) {
            std::size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '\''))
                ++j;
            std::string raw = s.substr(i, j - i);
            std::string folded = raw;
            for (auto& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            out.push_back({Lx::Id, std::move(folded), std::move(raw)});
            i = j;
        } else {
            out.push_back({Lx::Sym, std::string(1, s[i]), std::string(1, s[i])});
            ++i;
        }
    }
    // A sign told in words, as the question's tokens read it ("a correlation of minus 0.3").
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i].kind != Lx::Id || out[i + 1].kind != Lx::Num) continue;
        if (i > 0 && (out[i - 1].kind == Lx::Num || out[i - 1].text == ")")) continue;
        const bool told_value = i > 0 && in_list(out[i - 1].text, {"is", "of", "was", "be", "=", ":", "at", "by",
                                                                  "coefficient", "correlation", "rho", "mean"});
        if (out[i].text == "minus" || (out[i].text == "negative" && told_value)) out[i] = {Lx::Sym, "-", "-"};
    }
    return out;
}

bool is_one_of(std::string_view w, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

// A multiple written as a word: "half", "twice", "double", "a third of", "a quarter of"; 0 for none.
double multiple_of_word(std::string_view w) {
    if (w == "half") return 0.5;
    if (w == "twice" || w == "double") return 2.0;
    if (w == "third") return 1.0 / 3.0;
    if (w == "quarter") return 0.25;
    return 0.0;
}

// Words that tell a value or its uncertainty; never the name of a quantity.
bool is_telling_word(std::string_view w) {
    return is_one_of(w, {"with", "and", "of", "is", "are", "was", "were", "the", "a", "an", "its", "their", "uncertainty",
                         "uncertainties", "standard", "u", "measured", "each", "be", "to", "at", "in", "on", "by",
                         "for", "from", "as", "about", "where", "when", "then", "independently", "independent",
                         "correlated", "has", "have", "so", "but", "or", "if", "what", "whats", "what's"});
}

// The functions of one quantity, as people write them; "log" alone could be either logarithm.
std::string function_named(std::string_view w) {
    if (is_one_of(w, {"exp", "ln", "log10", "sqrt", "sin", "cos", "tan"})) return std::string(w);
    return {};
}

// What a number's name is when the name comes after its unit: "25.4 cm long and 12.2 cm wide".
std::string_view dimension_after(std::string_view w) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kDimensions = {{
        {"long", "length"},
        {"wide", "width"},
        {"high", "height"},
        {"tall", "height"},
        {"thick", "thickness"},
        {"deep", "depth"},
        {"across", "diameter"},
    }};
    for (const auto& [adjective, noun] : kDimensions)
        if (w == adjective) return noun;
    return {};
}

// What a unit measures, so that "100.0 m in 9.58 s" tells the distance and the time.
std::string_view kind_of_unit(std::string_view unit) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 29> kKinds = {{
        {"m", "distance"}, {"cm", "distance"}, {"mm", "distance"}, {"km", "distance"},
        {"s", "time"},     {"ms", "time"},     {"min", "time"},    {"h", "time"},
        {"g", "mass"},     {"kg", "mass"},     {"mg", "mass"},     {"V", "voltage"},
        {"A", "current"},  {"ohm", "resistance"}, {"W", "power"},  {"K", "temperature"},
        {"mL", "volume"},  {"L", "volume"},    {"cm^3", "volume"}, {"m^3", "volume"},
        {"seconds", "time"}, {"minutes", "time"}, {"hours", "time"}, {"hr", "time"}, {"sec", "time"},
        {"metres", "distance"}, {"meters", "distance"}, {"miles", "distance"}, {"grams", "mass"},
    }};
    for (const auto& [u, kind] : kKinds)
        if (unit == u) return kind;
    return {};
}

// Words that link a name to its value: "the angle is measured as 0.5 rad", "an angle of 0.62 rad",
// "its width as 8.0 mm".
bool is_linking_word(std::string_view w) {
    return is_one_of(w, {"is", "was", "of", "as", "at", "measured", "be", "comes", "came", "out", "reads"});
}

std::size_t spelled_count(std::string_view w) {
    static constexpr std::array<std::string_view, 5> kCounts = {"two", "three", "four", "five", "six"};
    const auto it = std::find(kCounts.begin(), kCounts.end(), w);
    return it == kCounts.end() ? 0 : static_cast<std::size_t>(it - kCounts.begin()) + 2;
}

struct Measured {
    std::string name, alias;  // folded
    double value = 0.0;
    std::optional<double> uncertainty;
    std::string kind;  // what its unit measures ("distance" for "100.0 m")
    std::vector<std::string> words;  // the other words of its noun phrase: "side", "square" of "the side of a square tile"
    bool listed = false;  // one of a list of values of one kind of thing
    std::size_t at = 0;   // the value's number
    std::size_t u_at = 0;  // the uncertainty's
};

struct Factor {
    std::size_t quantity;
    double exponent;
};

struct Term {
    double coefficient = 1.0;
    std::vector<Factor> factors;
    std::string function;  // a function of one quantity, the term's only factor
};

struct Formula {
    std::vector<Term> terms;
    std::size_t begin = 0, end = 0;
    bool shaped = false;  // an operator, a power or a function: more than a name
    std::vector<std::size_t> constants;  // the numbers of named constants it uses ("k", "^p")
};

// Whether the formula names one quantity twice ("Radius r", "I read a" read as a product): then it is
// a name and its alias, no formula.
bool repeats_a_quantity(const Formula& f) {
    std::vector<std::size_t> seen;
    for (const auto& term : f.terms)
        for (const auto& factor : term.factors) {
            if (std::find(seen.begin(), seen.end(), factor.quantity) != seen.end()) return true;
            seen.push_back(factor.quantity);
        }
    return false;
}

class Reader {
public:
    explicit Reader(std::string_view question) : t_(lex(question)), used_(t_.size(), false) {}

    std::optional<Reading> read(const Engine& engine);
    bool formula_written() const { return formula_written_; }

private:
    const Lexeme* at(std::size_t i) const { return i < t_.size() ? &t_[i] : nullptr; }
    bool is(std::size_t i, std::string_view text) const { return i < t_.size() && t_[i].text == text; }
    bool is_num(std::size_t i) const { return i < t_.size() && t_[i].kind == Lx::Num; }
    bool is_id(std::size_t i) const { return i < t_.size() && t_[i].kind == Lx::Id; }
    bool letter_given(const std::string& letter) const;

    std::optional<std::size_t> quantity_named(std::string_view name) const;
    std::vector<std::size_t> quantities_of(const Lexeme& id) const;
    std::vector<std::size_t> inputs_of(const Lexeme& id) const;
    std::optional<Reading> read_linear_model(const Engine& engine);
    std::optional<Reading> read_budget(const Engine& engine);
    std::optional<Reading> read_normal_product(const Engine& engine);
    std::optional<Reading> read_half_width(const Engine& engine);
    std::optional<Reading> read_log_normal(const Engine& engine, const Measured& normal);
    bool log_before(std::size_t i) const {
        for (std::size_t k = i; k-- > 0 && k + 12 > i && !is(k, ".") && !is(k, ";");)
            // "ln(Y)", "the log of", "log-returns", "its logarithm"; not "we log the weights".
            if (is(k, "ln") || is(k, "logarithm") ||
                (is(k, "log") && (is(k + 1, "of") || is(k + 1, "(") || is(k + 1, "-") ||
                                  (k > 0 && (is(k - 1, "the") || is(k - 1, "natural") || is(k - 1, "its"))))))
                return true;
        return false;
    }
    std::size_t skip_unit(std::size_t j);
    std::size_t unit_end(std::size_t j) const;
    // The unit written after the number at token n, as written; empty for none.
    std::string unit_of(std::size_t n) const {
        std::string unit;
        for (std::size_t j = n + 1; j < unit_end(n + 1); ++j) unit += t_[j].raw;
        return unit;
    }
    bool units_agree() const;
    // The unit after the number at n without a second word: "A" of "0.02 A through a resistance".
    std::string first_unit(std::size_t n) const {
        std::string unit;
        const std::size_t end = unit_end(n + 1);
        for (std::size_t j = n + 1; j < end; ++j) {
            if (j > n + 1 && is_id(j) && !is(j - 1, "/")) break;
            unit += t_[j].raw;
        }
        return unit;
    }
    std::optional<std::size_t> uncertainty_after(std::size_t j, bool& relative);
    std::optional<std::size_t> told_uncertainty(std::size_t i);
    bool read_quantities();
    std::optional<Formula> parse_formula(std::size_t p) const;
    // Whether the word at p names a quantity, a function or a multiple: where a formula may begin.
    bool formula_word(std::size_t p) const {
        sole_letter_ = is(p + 1, "^") || is(p + 1, "squared") || is(p + 1, "cubed");
        const bool named = !quantities_of(t_[p]).empty();
        sole_letter_ = false;
        return named || !function_named(t_[p].text).empty() || t_[p].raw == "e" || multiple_named(p) != 0.0;
    }
    std::size_t operator_at(std::size_t p, bool& divide) const;
    double multiple_named(std::size_t p) const { return is_id(p) ? multiple_of_word(t_[p].text) : 0.0; }
    const Measured* constant_named(std::string_view name) const {
        for (const auto& c : constants_)
            if (c.name == name) return &c;
        return nullptr;
    }
    std::optional<Formula> find_formula() const;
    bool mark_formula_numbers(std::size_t from, std::size_t to);
    std::optional<double> read_correlation(bool& stated);
    std::optional<Formula> read_told_product();
    std::optional<Formula> function_in_words() const;
    std::optional<Formula> pair_in_words() const;
    std::optional<Formula> list_asked_of();
    bool list_combined();
    std::vector<std::size_t> number_list_after(std::size_t j);

    std::vector<Lexeme> t_;
    std::vector<bool> used_;
    std::vector<Measured> quantities_;
    std::vector<Measured> constants_;  // named values told without an uncertainty
    bool formula_written_ = false;
    // Within a formula written as a definition, a word may name a quantity by its initial ("mass" for m).
    mutable bool initials_ = false;
    mutable bool sole_letter_ = false;
    mutable bool function_unread_ = false;  // a function written over more than one quantity alone  // a letter may stand for the one quantity measured
    bool combine_ = false;
    bool difference_ = false;  // a list of two asked for the first less the second
    std::optional<std::size_t> shared_;  // one uncertainty told for every value of a list
    bool bare_ = false;  // the last uncertainty read was told as "with 0.1 mm", without a word for it  // a list of results of one thing, to be combined into one
    // Reading a model over inputs told by name only: the names in the order first written.
    mutable bool free_ = false;
    mutable std::vector<std::string> inputs_;
};

std::optional<std::size_t> Reader::quantity_named(std::string_view name) const {
    for (std::size_t k = 0; k < quantities_.size(); ++k)
        if (quantities_[k].name == name || quantities_[k].alias == name) return k;
    // What its unit measures, or another word of the phrase it was told by, names a quantity when it
    // names no other.
    std::optional<std::size_t> found;
    for (std::size_t k = 0; k < quantities_.size(); ++k)
        if ((!quantities_[k].kind.empty() && quantities_[k].kind == name) ||
            std::find(quantities_[k].words.begin(), quantities_[k].words.end(), name) != quantities_[k].words.end()) {
            if (found) return std::nullopt;
            found = k;
        }
    return found;
}

// A name of the formula: a measured quantity's name; several one-letter names run together ("mv");
// or, when no quantity has it, the initial of exactly one quantity's word ("m" for the mass).
std::vector<std::size_t> Reader::quantities_of(const Lexeme& id) const {
    if (free_) return inputs_of(id);
    if (auto k = quantity_named(id.text)) return {*k};
    std::vector<std::size_t> run;
    if (id.text.size() >= 2 && id.text.size() <= 4) {
        for (char c : id.text) {
            auto k = quantity_named(std::string(1, c));
            if (!k) break;
            run.push_back(*k);
        }
        if (run.size() == id.text.size()) return run;
    }
    if (id.text.size() == 1) {
        std::vector<std::size_t> initial;
        for (std::size_t k = 0; k < quantities_.size(); ++k)
            for (const auto* word : {&quantities_[k].name, &quantities_[k].alias})
                if (word->size() > 1 && word->front() == id.text.front()) {
                    initial.push_back(k);
                    break;
                }
        // I is the current and t or T the time (a period), as everyone writes them; otherwise the
        // initial of what its unit measures: V for the voltage told in volts.
        if (initial.empty() && (id.text == "i" || id.text == "t"))
            if (auto k = quantity_named(id.text == "i" ? "current" : "time")) initial.push_back(*k);
        if (initial.empty())
            for (std::size_t k = 0; k < quantities_.size(); ++k)
                if (!quantities_[k].kind.empty() && quantities_[k].kind.front() == id.text.front())
                    initial.push_back(k);
        if (initial.size() == 1) return initial;
        // The one quantity measured, told by a word, and a letter for it raised to a power or under a
        // function ("a cube's edge ... its volume L^3", "cos x"); never a unit after a number ("0.001 m").
        if (sole_letter_ && quantities_.size() == 1 && quantities_[0].name.size() > 1 &&
            quantities_[0].name.front() != '#' && !is_telling_word(id.text))
            return {0};
    }
    if (initials_ && id.text.size() > 1 && !is_telling_word(id.text) && function_named(id.text).empty()) {
        std::vector<std::size_t> by_initial;
        for (std::size_t k = 0; k < quantities_.size(); ++k)
            for (const auto* word : {&quantities_[k].name, &quantities_[k].alias})
                if (word->size() == 1 && word->front() == id.text.front()) {
                    by_initial.push_back(k);
                    break;
                }
        if (by_initial.size() == 1) return by_initial;
    }
    return {};
}

// A model's inputs by their names alone ("y = 3 x1 - 2 x2", "cost = 4 × labour + 2 × materials"): a
// word not yet seen is a new input; one-letter inputs run together ("uv") are their product.
std::vector<std::size_t> Reader::inputs_of(const Lexeme& id) const {
    const auto known = [&](std::string_view name) -> std::optional<std::size_t> {
        const auto it = std::find(inputs_.begin(), inputs_.end(), name);
        if (it == inputs_.end()) return std::nullopt;
        return static_cast<std::size_t>(it - inputs_.begin());
    };
    if (auto k = known(id.text)) return {*k};
    if (is_telling_word(id.text) || !function_named(id.text).empty()) return {};
    std::vector<std::size_t> run;
    for (char c : id.text)
        if (auto k = known(std::string(1, c))) run.push_back(*k);
    if (id.text.size() >= 2 && run.size() == id.text.size()) return run;
    inputs_.push_back(id.text);
    return {inputs_.size() - 1};
}

// Past a unit after a number ("kg", "m/s", "cm^3"): at most two words with their signs.
std::size_t Reader::skip_unit(std::size_t j) {
    const std::size_t end = unit_end(j);
    for (; j + 1 < end; ++j)
        if (is(j, "^")) used_[j + 1] = true;
    return end;
}

std::size_t Reader::unit_end(std::size_t j) const {
    for (int words = 0; j < t_.size();) {
        // "A" after a number is the ampere, not the article.
        const bool unit_word = is_id(j) && (!is_telling_word(t_[j].text) || t_[j].raw == "A") &&
                               dimension_after(t_[j].text).empty() && function_named(t_[j].text).empty();
        if (unit_word && words < 2 && !is(j + 1, "=")) {
            ++words;
            ++j;
        } else if (words > 0 && is(j, "/") && is_id(j + 1)) {
            ++j;
        } else if (words > 0 && is(j, "^") && is_num(j + 1)) {
            j += 2;
        } else {
            break;
        }
    }
    return j;
}

// The uncertainty told right after a value: "± 0.1", "(standard uncertainty 0.05 kg)", "(u = 0.1 g)",
// ", with a standard uncertainty of 0.01 rad", "with 0.1 mm".
std::optional<std::size_t> Reader::uncertainty_after(std::size_t j, bool& relative) {
    std::optional<std::size_t> u;
    bare_ = false;
    // "0.60 rad, give or take 0.02 rad", "plus or minus 0.1": the sign in words.
    const std::size_t said = is(j, ",") ? j + 1 : j;
    if (((is(said, "give") && is(said + 2, "take")) || (is(said, "plus") && is(said + 2, "minus"))) &&
        is(said + 1, "or") && is_num(said + 3)) {
        u = said + 3;
    } else if (is(j, "\x01") && is_num(j + 1)) {
        u = j + 1;
    } else if (is(j, "(")) {
        std::size_t k = j + 1;
        if (is(k, "standard")) ++k;
        // "(standard uncertainty 0.05 kg)", "(u = 0.1 g)", "(SE 0.10)", "(standard error 0.1)"
        if (is(k, "uncertainty") || is(k, "u") || is(k, "error") || is(k, "se")) {
            ++k;
            if (is(k, "=") || is(k, "of") || is(k, "is")) ++k;
            if (is_num(k)) u = k;
        }
    } else {
        std::size_t k = j;
        if (is(k, ",")) ++k;
        if (is(k, "is") || is(k, "was")) ++k;
        if (is(k, "measured")) ++k;
        // "with 0.1 mm", "with a standard uncertainty of 0.01 rad", "with u = 0.1 g", "has a standard
        // uncertainty of 0.01 rad"
        if (is(k, "with") || is(k, "has") || is(k, "have")) {
            const bool with = is(k, "with");
            ++k;
            if (is(k, "a") || is(k, "an")) ++k;
            if (is(k, "standard")) ++k;
            bool named = false;
            if (is(k, "uncertainty") || (is(k, "u") && is(k + 1, "="))) {
                named = true;
                ++k;
                if (is(k, "of") || is(k, "=")) ++k;
            } else if (!with) {
                return std::nullopt;
            }
            if (is_num(k)) u = k;
            bare_ = u && !named;
            // "0.21 with 9 degrees of freedom" tells a component's degrees of freedom.
            if (u && !named && (is(*u + 1, "degrees") || is(*u + 1, "dof") || is(*u + 1, "df"))) u.reset();
        }
    }
    if (u && is(*u + 1, "%")) relative = true;
    return u;
}

// The value at i with its uncertainty told right after it, or nothing.
std::optional<std::size_t> Reader::told_uncertainty(std::size_t i) {
    bool relative = false;
    const auto u = uncertainty_after(unit_end(i + 1), relative);
    return relative || bare_ ? std::nullopt : u;
}

// Every quantity told with a name and a value, and the uncertainty told with it or as "u(name) = u".
// A name is written before the value ("m = 2.0 kg", "the mass is 25.4 g", "an angle of 0.62 rad") or
// after its unit ("25.4 cm long"); an uncertainty shared by all ("each measured with a standard
// uncertainty of 0.1 cm") goes to every quantity told without one. Values with their uncertainties
// told one after another ("9.79 ± 0.02, 9.82 ± 0.03 and 9.80 ± 0.01") are a list of one kind of thing.
// False when a told value cannot be kept apart from the others.
bool Reader::read_quantities() {
    std::vector<std::pair<std::string, std::size_t>> told;  // "u(x) = 0.02"
    for (std::size_t i = 0; i + 5 < t_.size(); ++i)
        if (is(i, "u") && is(i + 1, "(") && is_id(i + 2) && is(i + 3, ")") && is(i + 4, "=") && is_num(i + 5)) {
            told.emplace_back(t_[i + 2].text, i + 5);
            used_[i + 5] = true;
            skip_unit(i + 6);
        }
    // The values of a list, each with its uncertainty, joined by commas and "and".
    std::vector<bool> listed(t_.size(), false);
    for (std::size_t i = 0; i < t_.size(); ++i) {
        if (!is_num(i) || used_[i] || (i > 0 && is(i - 1, "^"))) continue;
        const auto u = told_uncertainty(i);
        if (!u) continue;
        std::size_t next = unit_end(*u + 1);
        if (is(next, ")")) ++next;  // "0.35 (SE 0.10) and 0.50 (SE 0.15)"
        if (is(next, ",") || is(next, ";")) ++next;
        if (is(next, "and")) ++next;
        // Results of one thing share their unit: "230 V ± 2 V and 1.5 A ± 0.02 A" are two quantities.
        if (is_num(next) && told_uncertainty(next) && kind_of_unit(unit_of(i)) == kind_of_unit(unit_of(next)))
            listed[i] = listed[next] = true;
    }
    for (std::size_t i = 0; i < t_.size(); ++i) {
        if (!is_num(i) || used_[i] || (i > 0 && is(i - 1, "^"))) continue;
        Measured q;
        q.value = t_[i].value;
        q.at = i;
        if (i >= 2 && is(i - 1, "-") && (is(i - 2, "=") || is(i - 2, "("))) q.value = -q.value;
        const std::size_t at = i >= 2 && is(i - 1, "-") && is(i - 2, "=") ? i - 1 : i;
        const std::string_view after = unit_end(i + 1) < t_.size() ? dimension_after(t_[unit_end(i + 1)].text) : "";
        if (listed[i]) {
            q.name = "#" + std::to_string(i);
            q.listed = true;
        } else if (at >= 2 && is(at - 1, "=") && is_id(at - 2)) {
            q.name = t_[at - 2].text;
            if (at >= 3 && is_id(at - 3) && !is_telling_word(t_[at - 3].text)) q.alias = t_[at - 3].text;
        } else if (!after.empty()) {
            q.name = std::string(after);
        } else {
            std::size_t k = at;
            while (k > 0 && k + 3 > at && is_id(k - 1) && is_linking_word(t_[k - 1].text)) --k;
            // "I measured 12.0 V": the one who measured is no name of what was measured.
            const bool subject = k < at && k > 0 && is_one_of(t_[k - 1].text, {"i", "we", "you", "they"});
            if (k > 0 && is_id(k - 1) && !subject && !is_telling_word(t_[k - 1].text) &&
                function_named(t_[k - 1].text).empty()) {
                q.name = t_[k - 1].text;
                // "the gross weight is 540.2 g": a word before the name names it too.
                if (k > 1 && is_id(k - 2) && !is_telling_word(t_[k - 2].text)) q.alias = t_[k - 2].text;
                for (std::size_t w = k - 1; w-- > 0 && w + 6 > k && is_id(w);) {
                    if (is(w, "of") || is(w, "a") || is(w, "an") || is(w, "the")) continue;
                    if (is_telling_word(t_[w].text)) break;
                    q.words.push_back(t_[w].text);
                }
            }
        }
        const std::size_t past = skip_unit(i + 1);
        bool relative = false;
        const auto u = uncertainty_after(after.empty() ? past : past + 1, relative);
        if (relative) return false;
        if (q.name.empty()) {
            // A number no name tells is left for the count of unread ones, unless an uncertainty told
            // as such makes it a measurement; then its unit may name it.
            if (!u || bare_) continue;
            q.name = "#" + std::to_string(i);
        }
        q.kind = std::string(kind_of_unit(unit_of(i)));
        used_[i] = true;
        if (u) {
            q.uncertainty = t_[*u].value;
            q.u_at = *u;
            used_[*u] = true;
            skip_unit(*u + 1);
        }
        // Two measurements of one name ("lab A reports 4.52 ± 0.05 and lab B reports 4.61 ± 0.08") are
        // not a formula's quantities: only a list of results of one thing.
        for (auto& other : quantities_)
            if (q.uncertainty && other.uncertainty && (other.name == q.name || other.alias == q.name)) {
                other.name = "#" + std::to_string(other.at);
                other.alias.clear();
                other.listed = q.listed = true;
                q.name = "#" + std::to_string(q.at);
            }
        quantities_.push_back(std::move(q));
    }
    for (const auto& [name, u] : told) {
        auto k = quantity_named(name);
        if (!k || quantities_[*k].uncertainty) return false;
        quantities_[*k].uncertainty = t_[u].value;
        quantities_[*k].u_at = u;
    }
    // "each measured with a standard uncertainty of 0.1 cm", "both ± 0.05": one uncertainty for all,
    // when none was told with its value.
    for (std::size_t i = 0; i < t_.size(); ++i) {
        if (!is(i, "each") && !is(i, "both") && !is(i, "all")) continue;
        std::optional<std::size_t> shared;
        for (std::size_t k = i + 1; k < t_.size() && k < i + 10 && !shared; ++k) {
            if (is_num(k)) break;
            if (is(k, "\x01") && is_num(k + 1)) shared = k + 1;
            if (is(k, "uncertainty")) {
                std::size_t n = k + 1;
                if (is(n, "of") || is(n, "=") || is(n, "is")) ++n;
                if (is_num(n)) shared = n;
            }
        }
        if (!shared || used_[*shared] || is(*shared + 1, "%")) continue;
        if (std::any_of(quantities_.begin(), quantities_.end(),
                        [](const Measured& q) { return q.uncertainty.has_value(); }))
            return false;
        if (quantities_.size() < 2) {
            shared_ = shared;  // for values told as a list: "5.00 mm and 3.00 mm, each with ..."
            break;
        }
        for (auto& q : quantities_) {
            q.uncertainty = t_[*shared].value;
            q.u_at = *shared;
        }
        used_[*shared] = true;
        skip_unit(*shared + 1);
        break;
    }
    // A value told with no uncertainty is no measurement: "E = 0.5 m v^2" begins a formula, "r = 0.5"
    // after "correlated" is a correlation; either is read as such or left unread. A named one may
    // still be a constant of the formula ("k = 0.5", "p = 2").
    for (std::size_t k = quantities_.size(); k-- > 0;)
        if (!quantities_[k].uncertainty) {
            used_[quantities_[k].at] = false;
            if (quantities_[k].name.front() != '#') constants_.push_back(quantities_[k]);
            quantities_.erase(quantities_.begin() + static_cast<std::ptrdiff_t>(k));
        }
    return true;
}

// A formula from token p: a sum of terms, each a number times powers of quantities ("0.5 m v^2",
// "x1^2 x2^(-0.5)", "mass / volume") or a function of one quantity ("cos(x)", "cos x", "e^X").
std::optional<Formula> Reader::parse_formula(std::size_t p) const {
    Formula f;
    f.begin = p;
    double sign = 1.0;
    if (is(p, "-")) {
        sign = -1.0;
        ++p;
    } else if (is(p, "+")) {
        ++p;
    }
    for (;;) {
        Term term;
        term.coefficient = sign;
        // "half of m times v squared", "twice the width": a multiple in words.
        if (const double m = multiple_named(p); m != 0.0) {
            term.coefficient *= m;
            f.shaped = true;
            p += is(p + 1, "of") ? 2 : 1;
            if (is(p, "the")) ++p;
        }
        bool divide = false, expect = true;
        for (;;) {
            const Lexeme* x = at(p);
            if (!x) break;
            const double power = divide ? -1.0 : 1.0;
            if (x->kind == Lx::Num || (x->kind == Lx::Id && x->text == "pi" && quantities_of(*x).empty())) {
                // "π r² h", "4 pi^2 L": π is a number of the formula.
                double v = x->kind == Lx::Num ? x->value : 3.14159265358979323846;
                if (!expect && x->kind == Lx::Num) break;
                if (x->kind == Lx::Id && is(p + 1, "^") && is_num(p + 2)) {
                    v = std::pow(v, t_[p + 2].value);
                    p += 2;
                }
                term.coefficient = divide ? term.coefficient / v : term.coefficient * v;
                ++p;
            } else if (const bool e_power = x->kind == Lx::Id && x->raw == "e" && is(p + 1, "^");
                       e_power || (x->kind == Lx::Id && !function_named(x->text).empty())) {
                // "cos(x)", "cos x", "e^X", "e^(X)".
                std::size_t q = p + (e_power ? 2 : 1);
                const bool bracket = is(q, "(");
                if (bracket) ++q;
                // "cos of the angle", "cos of that angle"
                if (!bracket && is(q, "of")) {
                    ++q;
                    if (is(q, "the") || is(q, "that") || is(q, "this") || is(q, "its")) ++q;
                }
                // "ln(x^2)", "sqrt(2x)": a function of more than one quantity alone is not read, and
                // no reading may take it for the function of the quantity.
                if (!is_id(q)) {
                    function_unread_ = true;
                    return std::nullopt;
                }
                sole_letter_ = true;
                const auto of = quantities_of(t_[q]);
                sole_letter_ = false;
                if (of.size() != 1 || (bracket && !is(q + 1, ")"))) {
                    function_unread_ = function_unread_ || !of.empty();
                    return std::nullopt;
                }
                term.factors.push_back({of[0], power});
                term.function = e_power ? "exp" : x->text;
                f.shaped = true;
                p = q + (bracket ? 2 : 1);
            } else if (const Measured* c = x->kind == Lx::Id && !free_ && expect &&
                                                   (x->text == "k" || x->text == "c") && quantities_of(*x).empty()
                                               ? constant_named(x->text)
                                               : nullptr) {
                // A constant factor told by its name: "y = k x^p z^q with k = 0.5".
                term.coefficient = divide ? term.coefficient / c->value : term.coefficient * c->value;
                f.constants.push_back(c->at);
                ++p;
            } else if (x->kind == Lx::Id) {
                sole_letter_ = !(p > 0 && is_num(p - 1)) && (is(p + 1, "^") || is(p + 1, "squared") || is(p + 1, "cubed"));
                const auto of = quantities_of(*x);
                sole_letter_ = false;
                if (of.empty()) break;
                for (std::size_t k : of) term.factors.push_back({k, power});
                ++p;
                // "T squared", "the edge cubed"
                if (is(p, "squared") || is(p, "cubed")) {
                    term.factors.back().exponent *= is(p, "squared") ? 2.0 : 3.0;
                    f.shaped = true;
                    ++p;
                }
                if (is(p, "^")) {
                    std::size_t q = p + 1;
                    const bool bracket = is(q, "(");
                    if (bracket) ++q;
                    double s = 1.0;
                    if (is(q, "-")) {
                        s = -1.0;
                        ++q;
                    }
                    double e = 0.0;
                    if (is_num(q)) {
                        e = t_[q].value;
                    } else if (const Measured* c = is_id(q) ? constant_named(t_[q].text) : nullptr) {
                        e = c->value;  // an exponent told by its name: "x^p ... p = 2"
                        f.constants.push_back(c->at);
                    } else {
                        return std::nullopt;
                    }
                    if (bracket && !is(q + 1, ")")) return std::nullopt;
                    term.factors.back().exponent *= s * e;
                    f.shaped = true;
                    p = q + (bracket ? 2 : 1);
                }
            } else {
                break;
            }
            divide = false;
            expect = false;
            if (const std::size_t next = operator_at(p, divide); next != p) {
                f.shaped = true;
                expect = true;
                p = next;
            }
        }
        if (expect && !term.factors.empty()) return std::nullopt;  // "a *" with nothing after
        if (term.factors.empty()) return std::nullopt;
        f.shaped = f.shaped || term.factors.size() > 1 || term.coefficient != 1.0;
        f.terms.push_back(std::move(term));
        if ((is(p, "+") || is(p, "-") || is(p, "plus") || is(p, "minus")) && p + 1 < t_.size() &&
            t_[p + 1].kind != Lx::Sym) {
            sign = is(p, "-") || is(p, "minus") ? -1.0 : 1.0;
            f.shaped = true;
            ++p;
            continue;
        }
        break;
    }
    f.end = p;
    return f;
}

// A product or quotient sign at p, written as a sign or in words ("times", "length x width",
// "divided by", "multiplied by", "over"): the token after it, or p when there is none.
std::size_t Reader::operator_at(std::size_t p, bool& divide) const {
    divide = is(p, "/") || (is(p, "divided") && is(p + 1, "by")) || is(p, "over");
    if (is(p, "*") || is(p, "/")) return p + 1;
    if (is(p, "times") || is(p, "over") || (is(p, "x") && !free_ && quantities_of(t_[p]).empty() && is_id(p + 1)))
        return is(p + 1, "the") ? p + 2 : p + 1;
    if ((is(p, "divided") || is(p, "multiplied")) && is(p + 1, "by")) return is(p + 2, "the") ? p + 3 : p + 2;
    return p;
}

// The formula written as "E = ...", "the area is length × width", or alone ("the density m/V",
// "r³", "cos x"): the first one found, in that order.
std::optional<Formula> Reader::find_formula() const {
    // The formula written where the uncertainty is asked ("the uncertainty of r^2") is the one asked,
    // whatever other formula the story defines.
    for (std::size_t p = 0; p + 2 < t_.size(); ++p) {
        if (!is(p, "uncertainty") || (!is(p + 1, "of") && !is(p + 1, "in"))) continue;
        std::size_t q = p + 2;
        if (is(q, "the") || is(q, "its")) ++q;
        if (q >= t_.size() || !is_id(q)) continue;
        if (!formula_word(q) && !is(q, "pi")) continue;
        if (auto f = parse_formula(q); f && f->shaped && !repeats_a_quantity(*f)) return f;
    }
    for (const bool defined : {true, false})
        for (std::size_t p = 0; p + 2 < t_.size(); ++p) {
            // "u = 0.01 m" tells an uncertainty, no formula.
            if (!is_id(p) || quantity_named(t_[p].text) || is(p, "u")) continue;
            const bool equals = is(p + 1, "=");
            const bool is_verb = is(p + 1, "is") && is_id(p + 2);
            if (defined ? !equals : !is_verb) continue;
            initials_ = true;
            auto f = parse_formula(p + 2);
            initials_ = false;
            if (f && f->shaped && !repeats_a_quantity(*f)) return f;
        }
    for (std::size_t p = 0; p < t_.size(); ++p) {
        if (!is_id(p) || (p > 0 && (is_num(p - 1) || is(p - 1, "(") || is(p - 1, "^"))) || is(p + 1, "=")) continue;
        // "half of m v^2", "the mass of a ...": a formula is not the object of a word that changes it.
        if (p > 0 && (multiple_named(p - 1) != 0.0 || is(p - 1, "pi") ||
                      (is(p - 1, "of") && p > 1 && multiple_named(p - 2) != 0.0)))
            continue;
        if (!formula_word(p)) continue;
        // "A resistor reads ...": an article is no initial of the quantity told "another".
        if ((is(p, "a") || is(p, "an")) && !quantity_named(t_[p].text) && is_id(p + 1)) continue;
        if (auto f = parse_formula(p); f && f->shaped && !repeats_a_quantity(*f)) return f;
    }
    return std::nullopt;
}

// Two quantities combined in words: "the ratio of a to b", "the product of the length and the width",
// "the sum of x and y", "the difference between T1 and T2"; the first named first.
std::optional<Formula> Reader::pair_in_words() const {
    for (std::size_t p = 0; p + 4 < t_.size(); ++p) {
        double second = 0.0;  // the second's exponent, or its coefficient in a sum
        bool sum = false;
        if (is(p, "ratio") || is(p, "quotient")) {
            second = -1.0;
        } else if (is(p, "product")) {
            second = 1.0;
        } else if (is(p, "sum")) {
            second = 1.0;
            sum = true;
        } else if (is(p, "difference")) {
            second = -1.0;
            sum = true;
        } else {
            continue;
        }
        std::size_t q = p + 1;
        if (!is(q, "of") && !is(q, "between")) continue;
        ++q;
        const auto quantity_at = [&](std::size_t& k) -> std::optional<std::size_t> {
            if (is(k, "the") || is(k, "its")) ++k;
            if (!is_id(k)) return std::nullopt;
            const auto of = quantities_of(t_[k]);
            if (of.size() != 1) return std::nullopt;
            ++k;
            return of[0];
        };
        const auto a = quantity_at(q);
        if (!a) continue;
        if (!is(q, "and") && !(second < 0.0 && !sum && (is(q, "to") || is(q, "over") || is(q, "by")))) continue;
        ++q;
        const auto b = quantity_at(q);
        if (!b || *a == *b) continue;
        Formula f;
        f.shaped = true;
        f.begin = f.end = p;
        if (sum) {
            Term first, other;
            first.factors = {{*a, 1.0}};
            other.factors = {{*b, 1.0}};
            other.coefficient = second;
            f.terms = {first, other};
        } else {
            Term term;
            term.factors = {{*a, 1.0}, {*b, second}};
            f.terms.push_back(std::move(term));
        }
        return f;
    }
    return std::nullopt;
}

// A function or power of one quantity named in words: "its square root", "the cosine of the angle",
// "the square of the side", "its reciprocal". Without "of", it is of the one quantity measured.
std::optional<Formula> Reader::function_in_words() const {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kFunctions = {{
        {"sine", "sin"},
        {"cosine", "cos"},
        {"tangent", "tan"},
        {"exponential", "exp"},
        {"reciprocal", "reciprocal"},
        {"root", "sqrt"},  // after "square"
    }};
    for (std::size_t p = 1; p < t_.size(); ++p) {
        if (!is_id(p)) continue;
        std::string function;
        double power = 1.0;
        std::size_t next = p + 1;
        // "the edge cubed", "the radius squared": the power follows the quantity.
        if ((is(p + 1, "squared") || is(p + 1, "cubed")) && !is_telling_word(t_[p].text)) {
            const auto of = quantities_of(t_[p]);
            if (of.size() != 1) continue;
            Formula f;
            f.shaped = true;
            f.begin = f.end = p;
            f.terms.push_back(Term{1.0, {{of[0], is(p + 1, "squared") ? 2.0 : 3.0}}, {}});
            return f;
        }
        if (is(p, "square") && is(p + 1, "root")) {
            function = "sqrt";
            next = p + 2;
        } else if (is(p, "natural") && (is(p + 1, "log") || is(p + 1, "logarithm"))) {
            function = "ln";
            next = p + 2;
        } else if (is(p, "square") || is(p, "cube")) {
            if (!is(p - 1, "its") && !is(p - 1, "the")) continue;
            power = is(p, "square") ? 2.0 : 3.0;
        } else {
            for (const auto& [word, name] : kFunctions)
                if (t_[p].text == word && word != "root") function = name;
            if (function.empty()) continue;
        }
        std::optional<std::size_t> quantity;
        if (is(next, "of")) {
            std::size_t q = next + 1;
            if (is(q, "the") || is(q, "its") || is(q, "that") || is(q, "this")) ++q;
            if (!is_id(q)) continue;
            const auto of = quantities_of(t_[q]);
            if (of.size() != 1) continue;
            quantity = of[0];
        } else if (is_id(next) && !is_telling_word(t_[next].text)) {
            continue;  // "a square tile": a word of the story
        } else if (quantities_.size() == 1) {
            quantity = 0;
        } else {
            continue;
        }
        Formula f;
        f.shaped = true;
        f.begin = f.end = p;
        Term term;
        term.factors = {{*quantity, power}};
        term.function = function;
        f.terms.push_back(std::move(term));
        return f;
    }
    return std::nullopt;
}

// How two quantities correlate: "correlated with ρ = 0.4", "a correlation coefficient of 0.3",
// "correlated, r = 0.5". Nothing when the question says nothing of it.
std::optional<double> Reader::read_correlation(bool& stated) {
    std::optional<std::size_t> told;
    for (std::size_t i = 0; i + 2 < t_.size(); ++i)
        if ((is(i, "rho") || is(i, "r")) && !quantity_named(t_[i].text) && is(i + 1, "=")) {
            const std::size_t k = is(i + 2, "-") ? i + 3 : i + 2;
            if (is_num(k) && !used_[k]) {
                told = k;
                break;
            }
        }
    for (std::size_t i = 0; i < t_.size() && !told; ++i) {
        if (!is_id(i) || !t_[i].text.starts_with("correlat")) continue;
        stated = true;
        for (std::size_t k = i + 1; k < t_.size() && k <= i + 6; ++k) {
            if (is_num(k) && !used_[k]) {
                told = k;
                break;
            }
            if (!is_id(k) && !is(k, "=") && !is(k, ",") && !is(k, "-")) break;
        }
    }
    for (const auto& x : t_) stated = stated || (x.kind == Lx::Id && x.text.starts_with("correlat"));
    if (!told) return std::nullopt;
    stated = true;
    used_[*told] = true;
    const double sign = *told >= 1 && is(*told - 1, "-") ? -1.0 : 1.0;
    // "anti-correlated with a coefficient of 0.2", "negatively correlated (0.6 in magnitude)": the
    // words give the sign that the number leaves out.
    bool negative = false;
    for (std::size_t i = 0; i + 1 < t_.size(); ++i)
        negative = negative || is(i, "anticorrelated") ||
                   (is(i, "anti") && is(i + 1, "-")) ||
                   ((is(i, "negatively") || is(i, "negative")) && is_id(i + 1) && t_[i + 1].text.starts_with("correlat"));
    return negative && sign > 0 ? -t_[*told].value : sign * t_[*told].value;
}

bool scalar_type(std::string_view type) { return type.empty() || type == "number" || type == "integer"; }

// A value the formula gives to an input of some role, and the type of input that takes it.
struct Fill {
    std::string_view role;
    std::string_view type;  // "number", "vector", "matrix" or "choice"
    InputValue value;
    bool taken = false;
    bool left_to_default = false;  // the capability must take it, at its own default
};

bool takes(const InputDecl& input, const Fill& fill) {
    if (input.role != fill.role) return false;
    if (fill.type == "number") return scalar_type(input.type);
    if (fill.type == "choice")
        return input.type == "choice" &&
               std::find(input.choices.begin(), input.choices.end(), fill.value.text_value()) != input.choices.end();
    return input.type == fill.type;
}

Fill scalar_fill(std::string_view role, double x) { return Fill{role, "number", InputValue::real(x)}; }

JsonValue number_list(const std::vector<double>& xs) {
    JsonValue a = JsonValue::array();
    for (double x : xs) a.push(json_number_from_double(x));
    return a;
}

// Numbers told as a list from token j: "0.1 m and 0.05 m", "0.02, 0.01 and 0.01 g".
std::vector<std::size_t> Reader::number_list_after(std::size_t j) {
    std::vector<std::size_t> list;
    while (is_num(j) && !used_[j]) {
        list.push_back(j);
        j = skip_unit(j + 1);
        if (is(j, "of") && is_id(j + 1) && !is_telling_word(t_[j + 1].text)) j += 2;  // "25.31 g of salt"
        if (is(j, ",")) ++j;
        if (is(j, "and")) ++j;
    }
    return list;
}

// A product told in words. "A rectangle is 4.2 m by 3.1 m", each side with "± u" or with a list of
// "standard uncertainties of 0.1 m and 0.05 m" in the same order; or the area of two measured
// quantities and nothing else ("length 12.3 mm ... and width 4.1 mm ...: the uncertainty of the area").
std::optional<Formula> Reader::read_told_product() {
    Formula f;
    f.shaped = true;
    Term term;
    if (quantities_.size() == 2) {
        // The few results everyone knows the formula of: the area of two sides, a density, a speed.
        static constexpr std::array<std::array<std::string_view, 3>, 3> kQuotients = {{
            {"density", "mass", "volume"},
            {"speed", "distance", "time"},
            {"velocity", "distance", "time"},
        }};
        for (const auto& x : t_) {
            if (x.kind != Lx::Id) continue;
            if (x.text == "area") {
                term.factors = {{0, 1.0}, {1, 1.0}};
                f.terms.push_back(std::move(term));
                return f;
            }
            for (const auto& [result, over, under] : kQuotients) {
                if (x.text != result) continue;
                const auto a = quantity_named(over), b = quantity_named(under);
                if (!a || !b || *a == *b) return std::nullopt;
                term.factors = {{*a, 1.0}, {*b, -1.0}};
                f.terms.push_back(std::move(term));
                return f;
            }
        }
        return std::nullopt;
    }
    if (!quantities_.empty()) return std::nullopt;
    for (std::size_t i = 0; i < t_.size(); ++i) {
        if (!is_num(i) || used_[i]) continue;
        bool relative = false;
        const std::size_t after_first = skip_unit(i + 1);
        const auto u1 = uncertainty_after(after_first, relative);
        const std::size_t by = u1 ? skip_unit(*u1 + 1) : after_first;
        if (!is(by, "by") || !is_num(by + 1) || relative) continue;
        const std::size_t second = by + 1;
        const auto u2 = uncertainty_after(skip_unit(second + 1), relative);
        if (relative || u1.has_value() != u2.has_value()) return std::nullopt;
        std::vector<std::size_t> us;
        if (u1) {
            us = {*u1, *u2};
        } else {
            // The list of uncertainties after "uncertainties (of)", in the order of the sides.
            for (std::size_t k = second + 1; k + 1 < t_.size() && us.empty(); ++k)
                if (is(k, "uncertainties")) us = number_list_after(is(k + 1, "of") || is(k + 1, "are") ? k + 2 : k + 1);
        }
        if (us.size() != 2) return std::nullopt;
        for (const std::size_t side : {i, second}) {
            Measured q;
            q.name = "#" + std::to_string(quantities_.size());
            q.value = t_[side].value;
            q.at = side;
            q.uncertainty = t_[us[quantities_.size()]].value;
            q.u_at = us[quantities_.size()];
            used_[side] = true;
            quantities_.push_back(std::move(q));
        }
        for (const std::size_t u : us) used_[u] = true;
        term.factors = {{0, 1.0}, {1, 1.0}};
        f.terms.push_back(std::move(term));
        return f;
    }
    // A total told in words: "parts weigh 120.5 g, 80.2 g and 45.7 g, with standard uncertainties of
    // 0.3 g, 0.2 g and 0.2 g: the uncertainty of their total".
    if (!list_combined() && !combine_) return std::nullopt;
    for (std::size_t i = 0; i < t_.size(); ++i) {
        if (!is_num(i) || used_[i]) continue;
        const auto values = number_list_after(i);
        if (values.size() < 2) return std::nullopt;
        std::vector<std::size_t> us;
        for (std::size_t k = values.back() + 1; k + 1 < t_.size() && us.empty(); ++k)
            if (is(k, "uncertainties")) us = number_list_after(is(k + 1, "of") || is(k + 1, "are") ? k + 2 : k + 1);
        if (us.empty() && shared_ && *shared_ > values.back()) us.assign(values.size(), *shared_);
        if (us.size() != values.size() || (difference_ && values.size() != 2)) return std::nullopt;
        for (std::size_t k = 0; k < values.size(); ++k) {
            Measured q;
            q.name = "#" + std::to_string(k);
            q.value = t_[values[k]].value;
            q.at = values[k];
            q.uncertainty = t_[us[k]].value;
            q.u_at = us[k];
            used_[values[k]] = used_[us[k]] = true;
            quantities_.push_back(std::move(q));
            Term one;
            one.factors = {{k, 1.0}};
            if (difference_ && k == 1) one.coefficient = -1.0;
            f.terms.push_back(std::move(one));
        }
        return f;
    }
    return std::nullopt;
}

// A value and its uncertainty in one unit, and the terms of a sum too: 12.3 cm and 4.5 mm are not
// added as 16.8 of anything. A unit written once after a list stands for the list.
bool Reader::units_agree() const {
    std::string common;
    for (const auto& q : quantities_) {
        const std::string v = first_unit(q.at), u = first_unit(q.u_at);
        if (!v.empty() && !u.empty() && v != u) return false;
        if (v.empty()) continue;
        if (!common.empty() && v != common) return false;
        common = v;
    }
    return true;
}

// The one capability that takes every fill, each input once and every fill by some input.
std::optional<Reading> fitting_reading(const Engine& engine, std::vector<Fill> fills,
                                      std::string_view gives = {}) {
    std::optional<Reading> found;
    for (const auto& c : engine.procedures) {
        if (!gives.empty() && !output_with_role(c, gives)) continue;
        std::vector<Fill> left = fills;
        std::vector<InputEntry> inputs;
        bool fits = true;
        for (const auto& input : c.inputs) {
            auto it = std::find_if(left.begin(), left.end(), [&](const Fill& f) { return !f.taken && takes(input, f); });
            if (it == left.end()) {
                fits = fits && !input.required;
                continue;
            }
            it->taken = true;
            if (it->left_to_default && input.required) fits = false;
            if (!it->left_to_default) inputs.push_back({input.symbol, it->value});
        }
        if (!fits || std::any_of(left.begin(), left.end(), [](const Fill& f) { return !f.taken; })) continue;
        if (found) return std::nullopt;  // two capabilities take this shape: not this reader's to choose
        found.emplace();
        found->key = c.key;
        found->inputs = std::move(inputs);
    }
    return found;
}

// What is asked of a list of measured values: their total ("total", "sum", "altogether"), or one
// result combined of them all ("combine them", "weighted mean", "inverse-variance weights"). True for
// a total; `combine_` says the other. Neither, or both, leaves the list unread.
bool Reader::list_combined() {
    bool total = false, combined = false;
    for (std::size_t i = 0; i < t_.size(); ++i) {
        const Lexeme& x = t_[i];
        if (x.kind != Lx::Id) continue;
        // "the combined standard uncertainty" is any result's uncertainty, no combining of results.
        if (x.text == "combined" && (is(i + 1, "standard") || is(i + 1, "uncertainty"))) continue;
        total = total || is_one_of(x.text, {"total", "sum", "altogether"});
        difference_ = difference_ || x.text == "difference";
        combined = combined || is_one_of(x.text, {"combine", "combined", "combining", "weighted", "weighting", "pool",
                                                  "pooled"});
    }
    if ((total || difference_) && combined) return false;
    if (total && difference_) return false;
    combine_ = combined;
    return total || difference_;
}

// A list of values, each told with its uncertainty, as the terms of a sum.
std::optional<Formula> Reader::list_asked_of() {
    if (quantities_.size() < 2 || (!list_combined() && !combine_)) return std::nullopt;
    if (difference_ && quantities_.size() != 2) return std::nullopt;
    Formula f;
    f.shaped = true;
    for (std::size_t k = 0; k < quantities_.size(); ++k) {
        Term one;
        one.factors = {{k, 1.0}};
        if (difference_ && k == 1) one.coefficient = -1.0;
        f.terms.push_back(std::move(one));
    }
    return f;
}

// A linear model over inputs told by their standard deviations: "y = 3 x1 − 2 x2 + 0.5 x3 with
// independent inputs whose standard deviations are 1, 2 and 4", "y = 4s + 0.8t, where s has sd 0.3
// and t has sd 2". What share of the output's variance each input makes is what such a model is
// asked about; without a word of shares, its variance.
std::optional<Reading> Reader::read_linear_model(const Engine& engine) {
    free_ = true;
    std::optional<Formula> formula;
    for (std::size_t p = 0; p + 2 < t_.size() && !formula; ++p) {
        if (!is_id(p) || !is(p + 1, "=") || is_telling_word(t_[p].text)) continue;
        inputs_.clear();
        inputs_.push_back(t_[p].text);  // the output is no input
        formula = parse_formula(p + 2);
        if (formula && formula->terms.size() < 2) formula.reset();
    }
    free_ = false;
    if (!formula) return std::nullopt;
    std::vector<double> cs;
    std::vector<std::size_t> order;
    for (const auto& term : formula->terms) {
        if (!term.function.empty() || term.factors.size() != 1 || term.factors[0].exponent != 1.0 ||
            term.factors[0].quantity == 0 ||
            std::find(order.begin(), order.end(), term.factors[0].quantity) != order.end())
            return std::nullopt;
        order.push_back(term.factors[0].quantity);
        cs.push_back(term.coefficient);
    }
    for (std::size_t i = formula->begin; i < formula->end; ++i) used_[i] = true;
    // The standard deviations: as a list in the formula's order, or each by its input's name.
    std::vector<double> sds;
    for (std::size_t k = 0; k < t_.size() && sds.empty(); ++k)
        if (is(k, "deviations") || is(k, "sds")) {
            std::size_t j = k + 1;
            if (is(j, "are") || is(j, "of") || is(j, "=")) ++j;
            for (const std::size_t n : number_list_after(j)) {
                sds.push_back(t_[n].value);
                used_[n] = true;
            }
        }
    if (sds.empty())
        for (const std::size_t input : order) {
            std::optional<std::size_t> told;
            for (std::size_t k = 0; k + 2 < t_.size() && !told; ++k) {
                if (!is_id(k) || t_[k].text != inputs_[input] || (k > 0 && is(k - 1, "="))) continue;
                std::size_t j = k + 1;
                if (is(j, "has") || is(j, "with")) ++j;
                if (is(j, "a") || is(j, "an")) ++j;
                if (is(j, "standard") && is(j + 1, "deviation")) ++j;
                if (!is(j, "sd") && !is(j, "deviation")) continue;
                ++j;
                if (is(j, "of") || is(j, "=")) ++j;
                if (is_num(j) && !used_[j]) told = j;
            }
            if (!told) return std::nullopt;
            sds.push_back(t_[*told].value);
            used_[*told] = true;
        }
    if (sds.size() != order.size()) return std::nullopt;
    for (std::size_t i = 0; i < t_.size(); ++i)
        if (is_num(i) && !used_[i]) return std::nullopt;
    auto reading = fitting_reading(engine, {Fill{role::kLinearCoefficients, "vector", InputValue::json_value(number_list(cs))},
                                            Fill{role::kSd, "vector", InputValue::json_value(number_list(sds))}});
    if (!reading) return std::nullopt;
    const Capability* c = find_capability(engine.procedures, reading->key);
    for (const auto& x : t_)
        if (x.kind == Lx::Id && spelled_count(x.text) == order.size()) ++reading->spelled_read;
    bool shares = false;
    for (const auto& x : t_)
        shares = shares || (x.kind == Lx::Id && is_one_of(x.text, {"index", "indices", "fraction", "share", "shares",
                                                                     "proportion", "each", "first-order"}));
    const OutputDecl* out = shares ? output_with_role(*c, role::kVarianceShares) : nullptr;
    if (shares && !out) return std::nullopt;
    reading->target = out ? out->symbol : c->primary;
    return reading;
}

// Two normal quantities, each told by its label with its mean and sd ("Current I is normal with mean
// 2.0 A and sd 0.1 A", "price has mean $12 and sd $1.50", "X ~ N(10, 2^2)"), and their product
// written over the labels ("V = I*R", "revenue = price x volume", "the product XY"). The first factor
// is the first normal. N(10, 2) says no more whether 2 is the sd or the variance: left unread.
std::optional<Reading> Reader::read_normal_product(const Engine& engine) {
    const auto label_before = [&](std::size_t i) -> std::optional<std::size_t> {
        while (i > 0 && (is(i - 1, "is") || is(i - 1, "normal") || is(i - 1, "normally") || is(i - 1, "distributed") ||
                         is(i - 1, "with") || is(i - 1, "has") || t_[i - 1].raw == "a" || is(i - 1, ",") ||
                         is(i - 1, "as") ||
                         is(i - 1, "(") || is(i - 1, "~") || (i > 1 && t_[i - 1].raw == "N" && is(i - 2, "~"))))
            --i;
        if (i == 0 || !is_id(i - 1) || (is_telling_word(t_[i - 1].text) && t_[i - 1].raw != "A")) return std::nullopt;
        return i - 1;
    };
    const auto number_after = [&](std::size_t k) -> std::optional<std::size_t> {
        if (is(k, "=") || is(k, "of") || is(k, "is")) ++k;
        if (is(k, "$")) ++k;
        if (!is_num(k) || used_[k]) return std::nullopt;
        return k;
    };
    std::vector<Measured> normals;
    for (std::size_t i = 0; i < t_.size(); ++i) {
        Measured q;
        std::optional<std::size_t> label;
        if (is(i, "mean")) {
            const auto m = number_after(i + 1);
            if (!m) continue;
            std::size_t j = unit_end(*m + 1);
            if (is(j, ",")) ++j;
            if (is(j, "and")) ++j;
            if (is(j, "sd")) {
                ++j;
            } else if (is(j, "standard") && is(j + 1, "deviation")) {
                j += 2;
            } else {
                continue;
            }
            const auto sd = number_after(j);
            if (!sd) continue;
            label = label_before(i);
            q.at = *m;
            q.u_at = *sd;
            i = *sd;
        } else if (is(i, "~") && i + 9 < t_.size() && t_[i + 1].raw == "N" && is(i + 2, "(") && is_num(i + 3) &&
                   is(i + 4, ",") && is_num(i + 5) && is(i + 6, "^") && is(i + 7, "2") && is(i + 8, ")")) {
            label = label_before(i + 1);
            q.at = i + 3;
            q.u_at = i + 5;
            used_[i + 7] = true;
        } else {
            continue;
        }
        // A mean and sd of no labelled quantity: only the log of one ("ln(Y) is normal with ...").
        if (!label && !log_before(q.at)) return std::nullopt;
        q.name = label ? t_[*label].text : std::string("#log");
        // "the price per unit": the words before the label name it too.
        if (label)
            for (std::size_t w = *label; w-- > 0 && w + 5 > *label && is_id(w) && !is_telling_word(t_[w].text);)
                q.words.push_back(t_[w].text);
        q.value = t_[q.at].value;
        q.uncertainty = t_[q.u_at].value;
        for (const auto& other : normals)
            if (other.name == q.name) return std::nullopt;
        normals.push_back(std::move(q));
    }
    if (normals.size() == 1) return read_log_normal(engine, normals.front());
    if (normals.size() != 2) return std::nullopt;
    quantities_ = normals;
    const auto formula = find_formula();
    if (!formula || formula->terms.size() != 1) return std::nullopt;
    const Term& term = formula->terms.front();
    if (term.coefficient != 1.0 || !term.function.empty() || term.factors.size() != 2 ||
        term.factors[0].exponent != 1.0 || term.factors[1].exponent != 1.0 ||
        term.factors[0].quantity == term.factors[1].quantity)
        return std::nullopt;
    for (const auto& q : quantities_) used_[q.at] = used_[q.u_at] = true;
    for (std::size_t i = formula->begin; i < formula->end; ++i) used_[i] = true;
    for (std::size_t i = 0; i < t_.size(); ++i)
        if (is_num(i) && !used_[i]) return std::nullopt;
    const Measured& x = quantities_[term.factors[0].quantity];
    const Measured& y = quantities_[term.factors[1].quantity];
    auto reading = fitting_reading(engine, {scalar_fill(role::kMeanOfX, x.value), scalar_fill(role::kSdOfX, *x.uncertainty),
                                            scalar_fill(role::kMeanOfY, y.value), scalar_fill(role::kSdOfY, *y.uncertainty)});
    if (reading) reading->target.reset();  // what is asked of the product is the words' to say
    return reading;
}

// Limits told without a measured value, and the distribution assumed between them: "the certificate
// says ±0.05 mm, rectangular", "a half-width of 0.4 °C", "within ±0.03 mL", "a tolerance of 0.5 ohm,
// uniform"; a resolution ("reads to the nearest 0.1 g") is twice the half-width. "Uniform" is the
// rectangular distribution.
std::optional<Reading> Reader::read_half_width(const Engine& engine) {
    std::string distribution;
    for (const auto& x : t_) {
        std::string named;
        if (x.text == "rectangular" || x.text == "uniform" || x.text == "uniformly") named = "rectangular";
        if (x.text == "triangular") named = "triangular";
        if (x.text == "arcsine") named = "arcsine";
        if (named.empty()) continue;
        if (!distribution.empty() && distribution != named) return std::nullopt;
        distribution = named;
    }
    if (distribution.empty()) return std::nullopt;
    std::optional<std::size_t> half, resolution;
    for (std::size_t i = 0; i + 1 < t_.size(); ++i) {
        std::size_t n = i + 1;
        if (is(n, "of") || is(n, "is") || is(n, "=")) ++n;
        if (is(n, "\x01")) ++n;
        if (!is_num(n) || used_[n] || is(n + 1, "%")) continue;
        const bool limit = is(i, "\x01") || (is(i, "width") && i > 0 && is(i - 1, "-") && is(i - 2, "half")) ||
                           (is(i, "width") && is(i - 1, "half")) || is(i, "within") || is(i, "tolerance");
        const bool step = is(i, "resolution") || is(i, "nearest") || (is(i, "to") && is(i - 1, "reads"));
        if (!limit && !step) continue;
        auto& slot = limit ? half : resolution;
        if (slot && t_[*slot].value != t_[n].value) return std::nullopt;  // two limits
        slot = n;
        i = n;
    }
    if (!half && !resolution) return std::nullopt;
    if (half && resolution && t_[*resolution].value != 2.0 * t_[*half].value) return std::nullopt;
    const double h = half ? t_[*half].value : t_[*resolution].value / 2.0;
    for (const auto slot : {half, resolution})
        if (slot)
            for (std::size_t i = 0; i < t_.size(); ++i)
                if (is_num(i) && t_[i].text == t_[*slot].text) used_[i] = true;  // said again
    for (std::size_t i = 0; i < t_.size(); ++i)
        if (is_num(i) && !used_[i]) return std::nullopt;
    auto reading = fitting_reading(engine, {scalar_fill(role::kHalfWidth, h),
                                            Fill{"", "choice", InputValue::text(distribution)}});
    if (reading) reading->target.reset();
    return reading;
}

// One normal told of a logarithm: "ln(Y) is normal with mean 1 and sd 0.5", "the log of the claim size
// is normally distributed, mean 8 and standard deviation 1.2". What is asked is of the thing itself,
// whose log it is: its mean or sd, the exponential's moments.
std::optional<Reading> Reader::read_log_normal(const Engine& engine, const Measured& normal) {
    if (!log_before(normal.at)) return std::nullopt;
    bool mean = false, sd = false, other = false;
    for (std::size_t i = normal.u_at + 1; i < t_.size(); ++i) {
        mean = mean || is(i, "mean") || is(i, "expected") || is(i, "average");
        sd = sd || is(i, "sd") || is(i, "deviation");
        other = other || is(i, "variance") || is(i, "first") || is(i, "delta") || is(i, "linear") ||
                is(i, "linearised") || is(i, "linearized") || is(i, "approximation");
    }
    if (!mean && !sd && !other) return std::nullopt;
    used_[normal.at] = used_[normal.u_at] = true;
    for (std::size_t i = 0; i < t_.size(); ++i)
        if (is_num(i) && !used_[i]) return std::nullopt;
    auto reading = fitting_reading(engine, {scalar_fill(role::kMean, normal.value), scalar_fill(role::kSd, *normal.uncertainty)},
                                   role::kMeanOfExponential);
    if (!reading) return std::nullopt;
    // The thing's mean alone, or its sd alone; anything more is the words' to say.
    const Capability* c = find_capability(engine.procedures, reading->key);
    const OutputDecl* exact_mean = output_with_role(*c, role::kMeanOfExponential);
    if (mean && !sd && !other && exact_mean) {
        reading->target = exact_mean->symbol;
    } else if (sd && !mean && !other) {
        reading->target = c->primary;
    } else {
        reading->target.reset();
    }
    return reading;
}

// An uncertainty budget told component by component, each with its degrees of freedom: "0.12 with 9
// degrees of freedom, 0.08 with 4, and 0.05 with 50", "0.12 from repeatability with 9 degrees of
// freedom, 0.05 from the reference standard with 50", "0.12 (Type A, 9 degrees of freedom), 0.08 (4
// dof)"; and the level of the expanded result, "95%".
std::optional<Reading> Reader::read_budget(const Engine& engine) {
    bool freedom = false;
    const auto counts_freedom = [&](std::size_t i) {
        return (is(i, "degrees") && is(i + 1, "of") && is(i + 2, "freedom")) || is(i, "dof") || is(i, "df") ||
               (is(i, "nu") && is(i + 1, "="));
    };
    for (std::size_t i = 0; i < t_.size(); ++i) freedom = freedom || counts_freedom(i);
    if (!freedom) return std::nullopt;
    std::vector<double> us, dofs;
    std::optional<double> level;
    for (std::size_t i = 0; i < t_.size(); ++i) {
        if (!is_num(i) || used_[i]) continue;
        if (is(i + 1, "%")) {
            if (level) return std::nullopt;
            level = t_[i].value / 100.0;
            used_[i] = true;
            continue;
        }
        // The component's source or type, in a few words, between its value and its degrees of freedom,
        // which follow "with" or are named as such.
        std::size_t j = i + 1;
        while (j < t_.size() && j < i + 7 && !is_num(j) && !is(j, ".") && !is(j, ")") && !is(j, ";")) ++j;
        const bool named_dof = is(j - 1, "=") && (is(j - 2, "nu") || is(j - 2, "dof") || is(j - 2, "df"));
        if (!is_num(j) || is(j + 1, "%") || !(is(j - 1, "with") || counts_freedom(j + 1) || named_dof)) continue;
        const std::size_t after = std::min(unit_end(i + 1), j);  // "0.12 mV with 9 ..."
        if (j > after && !is(after, "(") && !is(after, "from") && !is(after, "with")) continue;
        us.push_back(t_[i].value);
        dofs.push_back(t_[j].value);
        used_[i] = used_[j] = true;
        i = j;
    }
    if (us.size() < 2) return std::nullopt;
    for (std::size_t i = 0; i < t_.size(); ++i)
        if ((is_num(i) && !used_[i]) || (spelled_count(t_[i].text) && is(i + 1, "components") &&
                                         spelled_count(t_[i].text) != us.size()))
            return std::nullopt;
    std::vector<Fill> fills = {Fill{role::kUncertaintyComponents, "vector", InputValue::json_value(number_list(us))},
                               Fill{role::kDegreesOfFreedom, "vector", InputValue::json_value(number_list(dofs))}};
    if (level) fills.push_back(scalar_fill(role::kLevel, *level));
    auto reading = fitting_reading(engine, std::move(fills));
    // Which of its results is asked ("the effective degrees of freedom", "the expanded uncertainty") is
    // the words' to say.
    if (reading) reading->target.reset();
    return reading;
}

// Whether the question gives the letter a value: "a = 7.0".
bool Reader::letter_given(const std::string& letter) const {
    for (std::size_t k = 0; k + 2 < t_.size(); ++k)
        if (is_id(k) && t_[k].text == letter && is(k + 1, "=") && is_num(k + 2)) return true;
    return false;
}

std::optional<Reading> Reader::read(const Engine& engine) {
    if (!read_quantities()) return std::nullopt;
    std::optional<Formula> formula;
    const bool listed = std::any_of(quantities_.begin(), quantities_.end(), [](const Measured& q) { return q.listed; });
    if (listed) {
        // A list is of one kind of thing, not of the named quantities of a formula.
        if (!std::all_of(quantities_.begin(), quantities_.end(), [](const Measured& q) { return q.listed; }))
            return std::nullopt;
        formula = list_asked_of();
    } else {
        formula = quantities_.empty() ? std::nullopt : find_formula();
        if (!formula && !quantities_.empty()) formula = pair_in_words();
        if (!formula && !quantities_.empty()) formula = function_in_words();
        if (!formula) formula = read_told_product();
    }
    // Results of one thing told under names of their own ("one says 21.4 °C ..., the other 21.9 °C ...")
    // and asked to be combined: a list, when they share their unit.
    if (!formula && quantities_.size() >= 2 && list_combined() == false && combine_) {
        const std::string unit = first_unit(quantities_.front().at);
        if (std::all_of(quantities_.begin(), quantities_.end(), [&](const Measured& q) { return first_unit(q.at) == unit; }))
            formula = list_asked_of();
    }
    if (!formula && quantities_.empty()) {
        if (auto product = read_normal_product(engine)) return product;
        if (auto limits = read_half_width(engine)) return limits;
        if (auto model = read_linear_model(engine)) return model;
    }
    if (!formula) {
        // "x = 2.0 ± 0.1 ... the uncertainty of y^2": a power of a letter no quantity has is a formula
        // over something not measured, never the power of the quantity that was.
        bool unknown_power = false;
        for (std::size_t i = 0; i + 1 < t_.size(); ++i)
            unknown_power = unknown_power || (is_id(i) && t_[i].text.size() == 1 && !is_telling_word(t_[i].text) &&
                                              is(i + 1, "^") && quantities_of(t_[i]).empty() &&
                                              !constant_named(t_[i].text));
        formula_written_ = (function_unread_ || unknown_power) && !quantities_.empty();
        // "a = 7.0 and b = 2.0 ... Uncertainty of a*b?": a product or quotient of letters given values
        // is asked, though its quantities were not read with their uncertainties; it is no budget of
        // components to add up.
        for (std::size_t i = 0; i + 2 < t_.size() && quantities_.empty(); ++i)
            if (is_id(i) && t_[i].text.size() == 1 && (is(i + 1, "*") || is(i + 1, "/")) && is_id(i + 2) &&
                t_[i + 2].text.size() == 1 && letter_given(t_[i].text) && letter_given(t_[i + 2].text) &&
                !letter_given("u" + t_[i].text) && !letter_given("u" + t_[i + 2].text)) {  // "ua = 0.05" is read
                formula_written_ = true;
                return std::nullopt;
            }
        return quantities_.empty() ? read_budget(engine) : std::nullopt;
    }
    formula_written_ = true;
    bool correlated = false;
    const auto rho = read_correlation(correlated);
    if (correlated && (!rho || std::fabs(*rho) > 1.0)) return std::nullopt;

    // Every quantity is in the formula once, with its uncertainty; every number is read.
    std::vector<std::size_t> order;
    for (const auto& term : formula->terms)
        for (const auto& factor : term.factors) {
            if (std::find(order.begin(), order.end(), factor.quantity) != order.end()) return std::nullopt;
            order.push_back(factor.quantity);
        }
    if (order.size() != quantities_.size()) return std::nullopt;
    for (const auto& q : quantities_)
        if (!q.uncertainty ||
            (!first_unit(q.at).empty() && !first_unit(q.u_at).empty() && first_unit(q.at) != first_unit(q.u_at)))
            return std::nullopt;
    for (std::size_t i = formula->begin; i < formula->end; ++i) used_[i] = true;
    for (const std::size_t c : formula->constants) used_[c] = true;
    // A number of the formula said again ("0.61 · d² ..., with 0.61 taken as exact") is the same number.
    for (std::size_t i = 0; i < t_.size(); ++i)
        for (std::size_t k = formula->begin; k < formula->end && is_num(i) && !used_[i]; ++k)
            if (is_num(k) && t_[k].text == t_[i].text) used_[i] = true;
    for (std::size_t i = 0; i < t_.size(); ++i)
        if (is_num(i) && !used_[i]) return std::nullopt;

    const auto& first = formula->terms.front();
    std::vector<Fill> fills;
    std::optional<std::string_view> asked_role;
    bool function_of_one = false;
    auto scalar = [](std::string_view role, double x) { return Fill{role, "number", InputValue::real(x)}; };
    auto value_of = [&](std::size_t k) { return quantities_[k].value; };
    auto u_of = [&](std::size_t k) { return *quantities_[k].uncertainty; };
    if (formula->terms.size() == 1 && !first.function.empty()) {
        if (first.coefficient != 1.0 || first.factors.size() != 1 || first.factors[0].exponent != 1.0)
            return std::nullopt;
        const std::size_t k = first.factors[0].quantity;
        // An angle in degrees is no argument of sin, cos or tan, which take radians: not answered as if
        // it were.
        const std::string unit = first_unit(quantities_[k].at);
        if ((first.function == "sin" || first.function == "cos" || first.function == "tan") &&
            (unit.starts_with("deg") || unit.starts_with("Deg")))
            return std::nullopt;
        fills = {scalar(role::kMeasured, value_of(k)), scalar(role::kUncertainty, u_of(k)),
                 Fill{role::kFunctionApplied, "choice", InputValue::text(first.function)}};
        function_of_one = true;
    } else if (formula->terms.size() == 1 && first.factors.size() == 1 && first.coefficient == 1.0) {
        const std::size_t k = first.factors[0].quantity;
        if (first.factors[0].exponent == 1.0) return std::nullopt;
        fills = {scalar(role::kMeasured, value_of(k)), scalar(role::kUncertainty, u_of(k)),
                 scalar(role::kExponent, first.factors[0].exponent)};
    } else if (formula->terms.size() == 1 && first.factors.size() == 2 && first.coefficient == 1.0 &&
               first.factors[0].exponent == 1.0 && std::fabs(first.factors[1].exponent) == 1.0) {
        for (const auto& factor : first.factors) {
            fills.push_back(scalar(role::kMeasured, value_of(factor.quantity)));
            fills.push_back(scalar(role::kUncertainty, u_of(factor.quantity)));
        }
        asked_role = first.factors[1].exponent > 0 ? role::kProductUncertainty : role::kQuotientUncertainty;
        if (correlated) fills.push_back(scalar(role::kCorrelationCoefficient, *rho));
    } else if (formula->terms.size() == 1) {
        std::vector<double> xs, us, ps;
        for (const auto& factor : first.factors) {
            if (value_of(factor.quantity) <= 0.0) return std::nullopt;
            xs.push_back(value_of(factor.quantity));
            us.push_back(u_of(factor.quantity));
            ps.push_back(factor.exponent);
        }
        fills = {scalar(role::kConstantFactor, first.coefficient),
                 Fill{role::kMeasured, "vector", InputValue::json_value(number_list(xs))},
                 Fill{role::kExponent, "vector", InputValue::json_value(number_list(ps))},
                 Fill{role::kUncertainty, "vector", InputValue::json_value(number_list(us))}};
    } else {
        if (!units_agree()) return std::nullopt;
        std::vector<double> xs, us, cs;
        for (const auto& term : formula->terms) {
            if (!term.function.empty() || term.factors.size() != 1 || term.factors[0].exponent != 1.0)
                return std::nullopt;
            xs.push_back(value_of(term.factors[0].quantity));
            us.push_back(u_of(term.factors[0].quantity));
            cs.push_back(term.coefficient);
        }
        fills = {Fill{role::kMeasured, "vector", InputValue::json_value(number_list(xs))},
                 Fill{role::kUncertainty, "vector", InputValue::json_value(number_list(us))}};
        if (combine_) {
            // Results of one thing combined: the weighted mean, given whole.
            auto found = fitting_reading(engine, std::move(fills), role::kWeightedMean);
            if (!found) return std::nullopt;
            for (const auto& x : t_)
                if (x.kind == Lx::Id && spelled_count(x.text) == quantities_.size()) ++found->spelled_read;
            found->target.reset();
            return found;
        }
        // A plain sum states no coefficients: the capability's own ones stand, but it must be one that
        // takes coefficients (a weighted mean takes the same lists).
        fills.push_back(Fill{role::kLinearCoefficients, "vector", InputValue::json_value(number_list(cs))});
        fills.back().left_to_default = std::all_of(cs.begin(), cs.end(), [](double c) { return c == 1.0; });
        if (correlated) {
            if (xs.size() != 2) return std::nullopt;
            JsonValue m = JsonValue::array();
            m.push(number_list({1.0, *rho}));
            m.push(number_list({*rho, 1.0}));
            fills.push_back(Fill{role::kCorrelationMatrix, "matrix", InputValue::json_value(std::move(m))});
        }
    }

    // "relative uncertainty", "fractional uncertainty": the result relative to its value.
    // "(the value, not its uncertainty)": an uncertainty set aside is not asked, and then this reader,
    // which gives uncertainties, reads nothing.
    // Uncertainties told in the story ("with uncertainties 0.01 and 0.02. Total mass?") ask nothing:
    // a last sentence that asks a total without them leaves the asked result to its words.
    // "y = x^3: value of y?", "y and u(y), y first", "the sum, then its uncertainty": the last
    // sentence names the value before any uncertainty, and the answer leads with it.
    bool asked_uncertainty = false, relative = false, set_aside = false, negated = false, in_last = false,
         total_in_last = false, told_before = false, value_first = false, uncertainty_in_sentence = false,
         variance_asked = false;
    for (std::size_t i = 0; i < t_.size(); ++i) {
        if ((is(i, ".") || is(i, ";") || is(i, "?")) && i + 1 < t_.size()) {  // the question's own full stop ends nothing
            told_before = told_before || in_last;
            in_last = total_in_last = value_first = uncertainty_in_sentence = variance_asked = false;
        }
        if (is(i, ":")) value_first = uncertainty_in_sentence = variance_asked = false;
        variance_asked = variance_asked || is(i, "variance");
        // A letter standing alone as a noun, no quantity's and no unit's: "value of y?", "y first".
        const bool measurand = is_id(i) && quantities_of(t_[i]).empty() && t_[i].text.size() == 1 && t_[i].text != "u" &&
                               i > 0 && t_[i - 1].kind != Lx::Num && !is(i - 1, "u") && !is(i - 1, "/") &&
                               !is(i - 1, "^") && !is(i - 1, "*") && !is(i - 1, "of") &&
                               (i + 1 == t_.size() || is(i + 1, ",") || is(i + 1, "and") || is(i + 1, "first") ||
                                is(i + 1, "?") || is(i + 1, ".") || is(i + 1, ";"));
        if (!uncertainty_in_sentence && (is(i, "value") || is(i, "sum") || is(i, "product") || measurand))
            value_first = true;
        // An order says which leads, whatever was named first: "u(y) and y (y first)".
        if (is(i + 1, "first") && (is(i, "value") || measurand)) value_first = true;
        if (is(i + 1, "first") && (is(i, "uncertainty") || (is(i, ")") && i >= 3 && is(i - 3, "u"))))
            value_first = false;
        total_in_last = total_in_last || is(i, "total") || is(i, "sum");
        if (is(i, "not") || is(i, "never") || (is(i, "rather") && is(i + 1, "than")) || (is(i, "instead") && is(i + 1, "of")))
            negated = true;
        if (is(i, ")") || is(i, ",") || is(i, ".") || is(i, ";") || is(i, "?")) negated = false;
        const bool uncertainty = (is_id(i) && t_[i].text.starts_with("uncertain")) ||
                                 (is(i, "u") && is(i + 1, "(") && is_id(i + 2) && is(i + 3, ")") && !is(i + 4, "="));
        (negated ? set_aside : asked_uncertainty) |= uncertainty;
        uncertainty_in_sentence = uncertainty_in_sentence || uncertainty;
        // "Propagate that to cos of the angle" asks the uncertainty too.
        in_last = in_last || uncertainty || (is_id(i) && t_[i].text.starts_with("propagat"));
        relative = relative || is(i, "relative") || is(i, "fractional") || is(i, "percentage") || is(i, "percent");
    }
    // "x = 2 ± 0.1. What is exp(x)?": a function of a value told with its uncertainty, asked without
    // a word of uncertainty, asks the function's value, which the same propagation gives first.
    if (!asked_uncertainty && function_of_one && !set_aside) asked_role = role::kFunctionValue;
    else if (!asked_uncertainty || set_aside) return std::nullopt;
    const bool told_only = told_before && !in_last && total_in_last;
    // "x = 5.0 with standard uncertainty 0.1. What is ln(x) itself?": the same, when the uncertainty
    // was told in the story and the last sentence asks without it.
    if (told_before && !in_last && function_of_one && !set_aside) asked_role = role::kFunctionValue;
    if (relative) asked_role = role::kRelativeUncertainty;

    auto found = fitting_reading(engine, std::move(fills));
    if (!found) return std::nullopt;
    Reading reading = std::move(*found);
    const Capability* fit = find_capability(engine.procedures, reading.key);
    if (!fit) return std::nullopt;
    // "the two readings are correlated" counts the quantities read; it states no value of its own.
    for (const auto& x : t_)
        if (x.kind == Lx::Id && spelled_count(x.text) == quantities_.size()) ++reading.spelled_read;
    // "What is the variance of y?" asks a quantity this reader gives none of.
    if (variance_asked && !uncertainty_in_sentence) return std::nullopt;
    if (value_first && !relative && output_with_role(*fit, role::kFunctionValue)) asked_role = role::kFunctionValue;
    if (asked_role) {
        const OutputDecl* out = output_with_role(*fit, *asked_role);
        if (!out) return std::nullopt;
        reading.target = out->symbol;
    } else if (told_only) {
        reading.target.reset();
    } else {
        reading.target = fit->primary;
    }
    return reading;
}

}  // namespace

bool takes_measurements(const Capability& capability) {
    return input_with_role(capability, role::kMeasured) != nullptr;
}

MeasuredReading read_measured_formula(const Engine& engine, std::string_view question) {
    Reader reader(question);
    MeasuredReading m;
    m.reading = reader.read(engine);
    m.formula_written = reader.formula_written();
    return m;
}

}  // namespace quorin
