// Values told through a transform of what an input takes, and lists told of named things in
// another order than the things were named in. A value read into an input as written, when the
// words around it say it is the input's square, its reciprocal, its double, the other hypothesis'
// side or another unit's, answers a question nobody asked: the transform is read when it is sure,
// and blocks the answer when it is not. Never guessed.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/lists.hpp"
#include "ask/output.hpp"
#include "ask/place.hpp"
#include "ask/words.hpp"
#include "core/engine.hpp"

namespace quorin {

namespace {

bool is_word(const Token& t, std::string_view w) { return t.kind == TokenKind::Word && t.text == w; }

bool is_one_of(const Token& t, std::initializer_list<std::string_view> words) {
    if (t.kind != TokenKind::Word) return false;
    for (std::string_view w : words)
        if (t.text == w) return true;
    return false;
}

std::optional<double> scalar_of(const InputValue& v) {
    switch (v.kind()) {
    case InputKind::Float: return v.float_value();
    case InputKind::Int: return static_cast<double>(v.int_value());
    case InputKind::Number: return v.json().as_f64();
    default: return std::nullopt;
    }
}

bool same_number(double a, double b) { return std::abs(a - b) <= 1e-12 * std::max({1.0, std::abs(a), std::abs(b)}); }

// An input the placed values hold the number at p in: as its value, or as an item of its list.
struct Holder {
    const InputDecl* input;
    bool in_list;
};

std::vector<Holder> holders_of(const PlacementState& state, std::size_t p) {
    std::vector<Holder> found;
    const double x = state.tokens[p].value;
    const double fraction = fraction_at(state.tokens, p);
    const auto holds = [&](double v) { return same_number(v, x) || same_number(v, fraction); };
    for (const auto& input : state.capability.inputs) {
        auto it = state.placed_values.find(input.symbol);
        if (it == state.placed_values.end()) continue;
        if (const auto v = scalar_of(it->second)) {
            if (holds(*v)) found.push_back({&input, false});
        } else if (it->second.is_json() && it->second.json().is_array()) {
            for (const auto& item : it->second.json().items())
                if (item.is_number() && holds(json_number_value(item))) {
                    found.push_back({&input, true});
                    break;
                }
        }
    }
    return found;
}

// The words told of the number at p before it, back to the number or the clause before: "known
// measurement variance" of "Known measurement variance 4".
std::size_t lead_start(const std::vector<Token>& tokens, std::size_t p) {
    std::size_t k = p;
    while (k > 0 && tokens[k - 1].kind != TokenKind::Number && !is_context_end_symbol(tokens[k - 1])) --k;
    return k;
}

// The words right after the number at p, up to the next number or the clause's end: "in favour of
// the null" of "a Bayes factor of 3 in favour of the null".
std::size_t tail_end(const std::vector<Token>& tokens, std::size_t p) {
    std::size_t k = p + 1;
    while (k < tokens.size() && tokens[k].kind != TokenKind::Number && !is_context_end_symbol(tokens[k])) ++k;
    return k;
}

bool takes_sd(const InputDecl& input) {
    if (input.role.find("standard deviation") != std::string::npos || input.role == "standard uncertainty") return true;
    return reading_names_contain(input, "standard deviation");
}

// What the number at p is told as: the word nearest before it in its clause that names a quantity.
enum class Told { Variance, Precision, StandardError, Scale, Width, Other };

Told told_as(const std::vector<Token>& tokens, std::size_t p) {
    for (std::size_t k = p; k-- > lead_start(tokens, p);) {
        const Token& t = tokens[k];
        const bool after_half = (k > 0 && is_word(tokens[k - 1], "half")) ||
                                (k > 1 && tokens[k - 1].raw == "-" && is_word(tokens[k - 2], "half"));
        if (is_one_of(t, {"variance", "variances", "var"})) return Told::Variance;
        if (is_one_of(t, {"precision", "precisions"})) return Told::Precision;
        if (is_word(t, "se") || (is_word(t, "error") && k > 0 && is_word(tokens[k - 1], "standard")))
            return Told::StandardError;
        if (is_word(t, "scale")) return Told::Scale;
        if (is_one_of(t, {"width", "wide"}) && !after_half) return Told::Width;
        if (is_one_of(t, {"sd", "sds", "deviation", "deviations", "sigma", "σ", "std", "uncertainty", "uncertainties",
                          "error", "errors", "rate", "shape", "β", "beta", "half-width", "halfwidth", "margin", "±",
                          "within"}) ||
            (is_one_of(t, {"width", "wide"}) && after_half))
            return Told::Other;
    }
    return Told::Other;
}

// Principle: a value told as another quantity than the input it is placed in is read through the
// transform between the two, when that is sure: a variance is the sd's square and a precision its
// reciprocal square ("prior variance 16" is a prior sd of 4, "known measurement variance 4" an sd
// of 2, "prior precision 0.25" an sd of 2), a Gamma's scale is its rate's reciprocal ("shape 2 and
// scale 4" is a rate of 0.25), an interval's width is twice its half-width ("a 95% interval of
// width 0.1" is within ±0.05). Read for a single value; one in a list, or one written twice,
// blocks the answer, and so does a standard error, which is the sd of a mean and not of one
// observation. An input that takes the quantity as told ("variance" in its meaning) keeps it.
void read_quantity_told_as_another(PlacementState& state, std::size_t p, const std::vector<Holder>& holders) {
    struct Transform {
        Told told;
        std::string_view own;  // an input whose meaning names this takes the value as told
        bool (*takes)(const InputDecl&);
        double (*convert)(double);  // none: never sure
    };
    static const Transform kTransforms[] = {
        {Told::Variance, "variance", takes_sd, [](double v) { return std::sqrt(v); }},
        {Told::Precision, "precision", takes_sd, [](double v) { return 1.0 / std::sqrt(v); }},
        {Told::StandardError, "standard error", takes_sd, nullptr},
        {Told::Scale, "scale", [](const InputDecl& i) { return i.role.find("Gamma rate") != std::string::npos; },
         [](double v) { return 1.0 / v; }},
        {Told::Width, "", [](const InputDecl& i) { return i.role == "half-width"; }, [](double v) { return v / 2.0; }},
    };
    const Told told = told_as(state.tokens, p);
    const double v = state.tokens[p].value;
    for (const auto& t : kTransforms) {
        if (t.told != told) continue;
        for (const auto& h : holders)
            if (!t.own.empty() && reading_names_contain(*h.input, t.own)) return;
        for (const auto& h : holders) {
            if (!t.takes(*h.input)) continue;
            if (h.in_list || holders.size() > 1 || !t.convert || v <= 0) {
                state.reading.doubts.emplace_back("a value told as another quantity is not read as " + h.input->symbol);
                return;
            }
            state.placed_values.insert_or_assign(h.input->symbol, InputValue::real(t.convert(v)));
        }
    }
}

// The hypothesis named from k on, past "of the": 0 for the null ("H0", "the null"), 1 for the
// alternative ("H1", "the alternative"), nothing when the words name neither right there.
std::optional<int> hypothesis_at(const std::vector<Token>& tokens, std::size_t k, std::size_t end) {
    while (k < end && is_one_of(tokens[k], {"of", "the", "point"})) ++k;
    if (k >= end) return std::nullopt;
    const Token& t = tokens[k];
    if (is_one_of(t, {"null", "h0", "h₀"})) return 0;
    if (is_one_of(t, {"alternative", "h1", "h₁"})) return 1;
    if (is_word(t, "h") && k + 1 < end && tokens[k + 1].kind == TokenKind::Number && !tokens[k + 1].spaced &&
        (tokens[k + 1].value == 0 || tokens[k + 1].value == 1))
        return static_cast<int>(tokens[k + 1].value);
    return std::nullopt;
}

// Principle: a Bayes factor is of one hypothesis over the other, and one told for the null ("in
// favour of the null", "the data favour H0 by", "against H1") is the reciprocal of one for the
// alternative ("a Bayes factor of 3 for H0 over H1" is 1/3 for H1). Read for an input its meaning
// says is in favour of H1.
void read_bayes_factor_side(PlacementState& state, std::size_t p, const std::vector<Holder>& holders) {
    const auto& tokens = state.tokens;
    const InputDecl* bf = nullptr;
    for (const auto& h : holders)
        if (reading_names_contain(*h.input, "in favour of h1")) bf = h.input;
    if (!bf) return;
    const std::size_t from = lead_start(tokens, p), to = tail_end(tokens, p);
    std::optional<int> favoured;
    bool conflict = false;
    for (std::size_t k = from; k < to; ++k) {
        std::optional<int> side;
        if (is_one_of(tokens[k], {"favour", "favor", "favours", "favors", "favouring", "favoring", "supports",
                                  "support", "supporting", "for"})) {
            side = hypothesis_at(tokens, k + 1, to);
        } else if (is_word(tokens[k], "against") && !(k > 0 && hypothesis_at(tokens, k - 1, k + 1))) {
            // "H0 against H1" pairs the two; "against H1" takes a side.
            if (const auto against = hypothesis_at(tokens, k + 1, to)) side = 1 - *against;
        }
        if (!side) continue;
        conflict = conflict || (favoured && *favoured != *side);
        favoured = side;
    }
    if (conflict || (favoured && holders.size() > 1)) {
        state.reading.doubts.emplace_back("the Bayes factor's side is not read for " + bf->symbol);
        return;
    }
    if (favoured == 0 && tokens[p].value > 0)
        state.placed_values.insert_or_assign(bf->symbol, InputValue::real(1.0 / tokens[p].value));
}

// A unit of time by its length in seconds; 0 for months and years, whose length varies.
struct TimeUnit {
    std::string_view words[4];
    double seconds;
};
constexpr std::array<TimeUnit, 7> kTimeUnits{{{{"second", "seconds", "sec", "secs"}, 1},
                                               {{"minute", "minutes", "min", "mins"}, 60},
                                               {{"hour", "hours", "hr", "hrs"}, 3600},
                                               {{"day", "days", "", ""}, 86400},
                                               {{"week", "weeks", "", ""}, 604800},
                                               {{"month", "months", "", ""}, 0},
                                               {{"year", "years", "", ""}, 0}}};
constexpr std::array<std::string_view, 7> kTimeAdjectives{"", "", "hourly", "daily", "weekly", "monthly", "yearly"};

std::optional<std::size_t> time_unit(const Token& t) {
    if (t.kind != TokenKind::Word) return std::nullopt;
    for (std::size_t u = 0; u < kTimeUnits.size(); ++u)
        for (std::string_view w : kTimeUnits[u].words)
            if (!w.empty() && t.text == w) return u;
    return std::nullopt;
}

std::optional<std::size_t> time_adjective(const Token& t) {
    for (std::size_t u = 0; u < kTimeAdjectives.size(); ++u)
        if (!kTimeAdjectives[u].empty() && is_word(t, kTimeAdjectives[u])) return u;
    if (is_word(t, "annual")) return 6;
    return std::nullopt;
}

void add_unit(std::vector<std::size_t>& units, std::size_t u) {
    if (std::find(units.begin(), units.end(), u) == units.end()) units.push_back(u);
}

// Principle: times told in one unit and a rate in another ("a rate per hour; waiting times 30, 45
// and 15 minutes") are read in the rate's unit when both are plainly stated and of fixed length;
// counts told per another period than the rate's ("daily counts" of "a weekly rate") block the
// answer, since a count of a day is no count of a week. Without a rate, values read into the
// capability's inputs in two units of time ("an sd of 3 minutes, within 6 seconds") are no values of
// one scale, and the answer waits.
void read_times_in_the_rate_unit(PlacementState& state) {
    const auto& tokens = state.tokens;
    // Units told per ("per hour", "weekly") and units told bare ("30 minutes", "over a month").
    std::vector<std::size_t> rate_units, bare_units, placed_units;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (const auto a = time_adjective(tokens[k])) {
            add_unit(rate_units, *a);
            continue;
        }
        if (tokens[k].text.starts_with("per-")) {  // "a per-hour rate"
            Token unit = tokens[k];
            unit.text.erase(0, 4);
            if (const auto u = time_unit(unit)) {
                add_unit(rate_units, *u);
            }
            continue;
        }
        const auto u = time_unit(tokens[k]);
        if (!u) continue;
        std::size_t before = k;
        while (before > 0 && tokens[before - 1].raw == "-") --before;
        const bool per = before > 0 && (is_word(tokens[before - 1], "per") || tokens[before - 1].raw == "/");
        add_unit(per ? rate_units : bare_units, *u);
        if (!per && k > 0 && tokens[k - 1].kind == TokenKind::Number && !holders_of(state, k - 1).empty())
            add_unit(placed_units, *u);
    }
    if (rate_units.empty() && placed_units.size() > 1)
        state.reading.doubts.emplace_back("values are told in different units of time");
    if (rate_units.empty()) return;
    for (const auto& input : state.capability.inputs) {
        auto it = state.placed_values.find(input.symbol);
        if (it == state.placed_values.end() || !it->second.is_json() || !it->second.json().is_array()) continue;
        if (input.role == "counts of events") {
            if (rate_units.size() > 1)
                state.reading.doubts.emplace_back("the counts are told per another period than the rate");
            continue;
        }
        if (!reading_names_contain(input, "waiting times")) continue;
        if (rate_units.size() == 1 && bare_units.empty()) continue;
        if (rate_units.size() > 1 || bare_units.size() != 1) {
            state.reading.doubts.emplace_back("the times' unit is not read against the rate's");
            continue;
        }
        const double from = kTimeUnits[bare_units[0]].seconds, to = kTimeUnits[rate_units[0]].seconds;
        if (bare_units[0] == rate_units[0]) continue;
        if (from == 0 || to == 0) {
            state.reading.doubts.emplace_back("the times' unit is not read against the rate's");
            continue;
        }
        JsonValue converted = JsonValue::array();
        for (const auto& item : it->second.json().items())
            converted.push(json_number_from_double(json_number_value(item) * from / to));
        it->second = InputValue::json_value(std::move(converted));
    }
}

}  // namespace

void read_values_through_their_transform(PlacementState& state) {
    const auto& tokens = state.tokens;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
        if (tokens[p].kind != TokenKind::Number) continue;
        auto holders = holders_of(state, p);
        if (holders.empty()) continue;
        // A number written twice may be held for the other one: whichever the transform is of,
        // the reading is unsure, and one holder too many keeps the doubt.
        for (std::size_t q = 0; q < tokens.size(); ++q)
            if (q != p && tokens[q].kind == TokenKind::Number && same_number(tokens[q].value, tokens[p].value)) {
                holders.push_back(holders.front());
                break;
            }
        read_quantity_told_as_another(state, p, holders);
        read_bayes_factor_side(state, p, holders);
    }
    read_times_in_the_rate_unit(state);
}

namespace {

// A thing's label as it is written: a capital letter ("A", "Z") or one with its number ("H1",
// "M2"); its family is the letter for a numbered label and "" for a bare letter. The article "A"
// before a word and "I" are no labels, nor are letters in a formula or notation ("P(A|B)").
struct Label {
    std::string family;
    std::string name;
    std::size_t at;
};

std::optional<Label> label_at(const std::vector<Token>& tokens, std::size_t k) {
    const Token& t = tokens[k];
    if (t.kind != TokenKind::Word || t.raw.empty() || t.raw[0] < 'A' || t.raw[0] > 'Z') return std::nullopt;
    const auto formula = [](const Token& n) {
        return n.kind == TokenKind::Symbol && std::string_view("=+*/^|()[]<>·×−").find(n.raw) != std::string_view::npos;
    };
    if (k > 0 && formula(tokens[k - 1])) return std::nullopt;
    std::string name = t.raw;
    if (name.ends_with("'s")) name.resize(name.size() - 2);  // "M2's defect rate"
    std::size_t last = k;
    if (name.size() == 1 && k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Number && !tokens[k + 1].spaced &&
        tokens[k + 1].raw.find_first_not_of("0123456789") == std::string::npos) {
        name += tokens[k + 1].raw;
        last = k + 1;
    }
    if (last + 1 < tokens.size() && formula(tokens[last + 1])) return std::nullopt;
    if (name.size() == 1) {
        if (name == "I") return std::nullopt;
        if (name == "A" && last + 1 < tokens.size() && tokens[last + 1].kind == TokenKind::Word &&
            !is_one_of(tokens[last + 1], {"and", "or", "vs", "versus", "has", "have", "had", "is", "are", "was", "were",
                                          "made", "makes", "make", "gets", "got", "respectively"}))
            return std::nullopt;
        return Label{"", name, k};
    }
    const bool numbered = name.size() > 1 && name.find_first_not_of("0123456789", 1) == std::string::npos;
    if (!numbered) return std::nullopt;
    return Label{name.substr(0, 1), name, k};
}

}  // namespace

namespace {

// The list told in tokens [from, to) of things named there in the order `ranks` (each thing's place
// in the order they were first named), put in that first order: the numbers of the sentence are
// the items of one placed list, one per thing, in the order written ("C, B and A have defect rates
// of 4%, 2% and 1%", "0.6 under H2 and 0.2 under H1"). False when the sentence says less for sure.
bool put_in_first_order(PlacementState& state, std::size_t from, std::size_t to, const std::vector<std::size_t>& ranks) {
    const auto& tokens = state.tokens;
    std::vector<std::size_t> numbers;
    for (std::size_t k = from; k < to; ++k)
        if (tokens[k].kind == TokenKind::Number) numbers.push_back(k);
    if (numbers.size() != ranks.size()) return false;
    InputValue* list = nullptr;
    for (const auto& input : state.capability.inputs) {
        auto it = state.placed_values.find(input.symbol);
        if (input.type != "vector" || it == state.placed_values.end() || !it->second.is_json()) continue;
        const auto& items = it->second.json().items();
        bool same = items.size() == numbers.size();
        for (std::size_t i = 0; same && i < items.size(); ++i) {
            const double v = json_number_value(items[i]);
            same = same_number(v, tokens[numbers[i]].value) || same_number(v, fraction_at(tokens, numbers[i]));
        }
        if (!same) continue;
        if (list) return false;
        list = &it->second;
    }
    if (!list) return false;
    const auto& items = list->json().items();
    std::vector<JsonValue> ordered(items.size());
    for (std::size_t i = 0; i < ranks.size(); ++i) ordered[ranks[i]] = items[i];
    *list = InputValue::json_value(JsonValue::array(std::move(ordered)));
    return true;
}

}  // namespace

// Principle: every list reader takes values in the order they are written, so a list told of named
// things in another order than the one they were first named in ("Factories A, B and C make ...;
// C, B and A have defect rates of 4%, 2% and 1%", "the likelihood is 0.6 under H2 and 0.2 under
// H1", "M2's defect rate is 3% and M1's is 1%") is put in the things' first order when its sentence
// pairs each thing with one of its values; otherwise, and for things told by ordinals out of order
// ("60% go to the first, 25% to the third and 15% to the second"), the reading keeps a doubt.
void read_labelled_lists_in_order(PlacementState& state) {
    bool has_list = false;
    for (const auto& input : state.capability.inputs)
        has_list = has_list || (input.type == "vector" && state.placed_values.contains(input.symbol));
    if (!has_list) return;
    static constexpr std::string_view kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
    const auto& tokens = state.tokens;
    std::vector<Label> labels;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (k > 0 && is_word(tokens[k - 1], "the"))
            for (std::string_view o : kOrdinals)
                if (is_word(tokens[k], o)) labels.push_back({"ordinal", std::string(o), k});
        if (auto l = label_at(tokens, k)) labels.push_back(std::move(*l));
    }
    // Each family's things in the order first named (ordinals by their number).
    std::vector<std::pair<std::string, std::vector<std::string>>> orders;
    const auto rank = [&](const Label& l) -> std::size_t {
        for (std::size_t o = 0; o < std::size(kOrdinals); ++o)
            if (l.family == "ordinal" && l.name == kOrdinals[o]) return o;
        auto f = std::find_if(orders.begin(), orders.end(), [&](const auto& o) { return o.first == l.family; });
        if (f == orders.end()) f = orders.insert(orders.end(), {l.family, {}});
        auto n = std::find(f->second.begin(), f->second.end(), l.name);
        if (n == f->second.end()) n = f->second.insert(n, l.name);
        return static_cast<std::size_t>(n - f->second.begin());
    };
    const auto doubt = [&] { state.reading.doubts.emplace_back("the things are named out of their order"); };
    std::size_t last_ordinal = 0;
    for (std::size_t i = 0; i < labels.size();) {
        // One sentence's labels: [i, j).
        std::size_t from = labels[i].at;
        while (from > 0 && !is_clause_end_symbol(tokens[from - 1])) --from;
        std::size_t to = labels[i].at;
        while (to < tokens.size() && !is_clause_end_symbol(tokens[to])) ++to;
        std::size_t j = i;
        std::vector<std::pair<std::string, std::vector<std::size_t>>> named;  // family, ranks in order
        for (; j < labels.size() && labels[j].at < to; ++j) {
            const std::size_t r = rank(labels[j]);
            if (labels[j].family == "ordinal") {
                if (r < last_ordinal) return doubt();
                last_ordinal = r;
                continue;
            }
            auto f = std::find_if(named.begin(), named.end(), [&](const auto& n) { return n.first == labels[j].family; });
            if (f == named.end()) f = named.insert(named.end(), {labels[j].family, {}});
            f->second.push_back(r);
        }
        for (const auto& [family, ranks] : named) {
            if (std::is_sorted(ranks.begin(), ranks.end())) continue;
            const auto& kind = family;  // a binding no lambda may capture under every compiler
            const auto& order =
                std::find_if(orders.begin(), orders.end(), [&kind](const auto& o) { return o.first == kind; })->second;
            std::vector<std::size_t> distinct = ranks;
            std::sort(distinct.begin(), distinct.end());
            const bool each_once = std::unique(distinct.begin(), distinct.end()) == distinct.end() &&
                                   distinct.size() == order.size();
            if (!each_once || !put_in_first_order(state, from, to, ranks)) return doubt();
        }
        i = j;
    }
}

}  // namespace quorin
