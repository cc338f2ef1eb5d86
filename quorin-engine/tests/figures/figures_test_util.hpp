// A small engine for the generic figure tests: capabilities computed in C++ by a test compute
// function, so that their answers, their refusals and their work are known exactly.
//
//   "cost"   y = x; spends w work units (a failing spend is an internal failure)
//   "shape"  y = a^2 + n + v[0] + 2 v[1] + M[0][0] (or 3 a for mode "linear"; 7 for mode "flat");
//            level = "high" when y > 10 else "low"; ignores z; refuses a below 0
//   "gate"   y = sqrt(x - 3) for 3 < x < 4, refuses every other x
//   "slow"   y = x; spends 200,000 work units when 1.5 <= x < 1.6
//   "words"  code = the text shifted by k letters; length = number of letters of the text
//   "logic"  result = first and not second value of an assignment list ("a = 1, b = 0")
//   "sat"    satisfiable = whether the formula f (and, or, not, 0, 1, true, false, variables)
//            holds for some assignment; witness = the first such assignment
//   "cross"  p = chance of a child recessive in the first gene, from two parents' genotypes
//   "cov"    C = [[s, s/2], [s/2, s]], trace = 2 s
//   "pair"   product = the lengths of two texts multiplied
//   "pick"   y = the place of the chosen word among one .. five; refuses "three"
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.hpp"
#include "core/input.hpp"
#include "core/pack.hpp"
#include "core/solve.hpp"
#include "figures/budget.hpp"
#include "runtime/number_text.hpp"
#include "runtime/value.hpp"

namespace quorin::figures_test {

// Describes a set of small capabilities as a JSON pack and answers them from one C++ function.
// engine() loads the pack once and attaches compute, which picks a branch by key, reads the named
// inputs and writes a result, refusal or failure into the outcome it is given. Keys, symbols and
// choice spellings are matched as plain strings between the pack and compute, so a change on one
// side needs the same change on the other. TinyBool is the formula parser behind sat. CountedClock
// serves EvalBudget instead, turning its solve count into time through static state.
inline const char* kPack = R"pack({"kinds": {"number": {"dim": [], "unit": "1"},
  "length": {"dim": ["0", "1"], "unit": "m"}}, "relations": [], "procedures": [
  {"key": "cost", "name": "Cost", "method": "y = x", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "kind": "number", "meaning": "the value", "type": "number"},
              {"symbol": "w", "kind": "number", "meaning": "work", "type": "number"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "the value again"}]},
  {"key": "shape", "name": "Shape", "method": "y", "primary": "y", "native": true,
   "inputs": [{"symbol": "a", "kind": "number", "meaning": "Side length", "type": "number", "min": 0},
              {"symbol": "n", "kind": "number", "meaning": "count", "type": "integer", "required": false},
              {"symbol": "z", "kind": "number", "meaning": "unused", "type": "number", "required": false},
              {"symbol": "v", "kind": "number", "meaning": "weights", "type": "vector", "required": false},
              {"symbol": "M", "kind": "number", "meaning": "table", "type": "matrix", "required": false},
              {"symbol": "mode", "kind": "number", "meaning": "the mode", "type": "choice",
               "choices": ["square", "Linear", "flat"], "required": false}],
   "outputs": [{"symbol": "y", "kind": "length", "meaning": "the size"},
               {"symbol": "level", "kind": "number", "meaning": "Level of the size"}]},
  {"key": "gate", "name": "Gate", "method": "y = sqrt(x - 3)", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "kind": "number", "meaning": "the value", "type": "number"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "root of x minus three"}]},
  {"key": "slow", "name": "Slow", "method": "y = x", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "kind": "number", "meaning": "the value", "type": "number"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "the value again"}]},
  {"key": "logic", "name": "Logic", "method": "a and not b", "primary": "result", "native": true,
   "inputs": [{"symbol": "values", "kind": "number", "meaning": "the truth values", "type": "text"}],
   "outputs": [{"symbol": "result", "kind": "number", "meaning": "first and not second"}]},
  {"key": "sat", "name": "Satisfiable", "method": "search", "primary": "satisfiable", "native": true,
   "inputs": [{"symbol": "f", "kind": "number", "meaning": "the formula", "type": "text"}],
   "outputs": [{"symbol": "satisfiable", "kind": "number", "meaning": "Whether some assignment holds"},
               {"symbol": "witness", "kind": "number", "meaning": "a satisfying assignment"}]},
  {"key": "cross", "name": "Cross", "method": "punnett", "primary": "p", "native": true,
   "inputs": [{"symbol": "mother", "kind": "number", "meaning": "genotype of the mother", "type": "text"},
              {"symbol": "father", "kind": "number", "meaning": "genotype of the father", "type": "text"},
              {"symbol": "gate", "kind": "number", "meaning": "switches a = 1, b = 0", "type": "text",
               "required": false}],
   "outputs": [{"symbol": "p", "kind": "number", "meaning": "chance of a recessive child"}]},
  {"key": "cov", "name": "Covariance", "method": "C", "primary": "trace", "native": true,
   "inputs": [{"symbol": "s", "kind": "number", "meaning": "scale", "type": "number"}],
   "outputs": [{"symbol": "C", "kind": "number", "meaning": "covariance matrix"},
               {"symbol": "trace", "kind": "number", "meaning": "trace"}]},
  {"key": "pair", "name": "Pair", "method": "|a| |b|", "primary": "product", "native": true,
   "inputs": [{"symbol": "first", "kind": "number", "meaning": "first word", "type": "text"},
              {"symbol": "second", "kind": "number", "meaning": "second word", "type": "text"}],
   "outputs": [{"symbol": "product", "kind": "number", "meaning": "product of the lengths"}]},
  {"key": "pick", "name": "Pick", "method": "place", "primary": "y", "native": true,
   "inputs": [{"symbol": "word", "kind": "number", "meaning": "the word", "type": "choice",
               "choices": ["one", "two", "three", "four", "five"]}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "the place"}]},
  {"key": "words", "name": "Words", "method": "shift", "primary": "length", "native": true,
   "inputs": [{"symbol": "text", "kind": "number", "meaning": "the message", "type": "text"},
              {"symbol": "k", "kind": "number", "meaning": "shift", "type": "integer"}],
   "outputs": [{"symbol": "code", "kind": "number", "meaning": "the coded message"},
               {"symbol": "length", "kind": "number", "meaning": "number of letters"}]}
]})pack";

// Stores the text that float_repr gives, so the numeric outputs of compute share one spelling;
// counts and places are passed as doubles too.
inline JsonValue number_json(double x) { return JsonValue::number_text(float_repr(x)); }

// A formula of and, or, not, parentheses and truth constants, with variables set by `values`.
struct TinyBool {
    // Words and single parentheses in reading order: "(p and q)" gives five tokens.
    std::vector<std::string> tokens;
    // Index of the next token. It can run past the end when an operand is missing, so a full parse
    // is one where it equals tokens.size() exactly.
    std::size_t pos = 0;
    // Not owned: the list must outlive the call of any(). While it is null, names are unknown
    // operands.
    const std::vector<std::pair<std::string, bool>>* values = nullptr;
    // Goes from true to false and is never set back. Parsing carries on after an error, so a
    // result counts only while this still holds.
    bool ok = true;

    // Splits the text without checking its grammar. A parenthesis needs no spaces around it, but
    // other signs stay inside a word: "p&q" is one name.
    explicit TinyBool(const std::string& text) {
        for (std::size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (c == ' ') {
                ++i;
            } else if (c == '(' || c == ')') {
                tokens.emplace_back(1, c);
                ++i;
            } else {
                // The character at i is neither a space nor a parenthesis, so the word has at
                // least one character and the outer loop moves on.
                std::size_t j = i;
                while (j < text.size() && text[j] != ' ' && text[j] != '(' && text[j] != ')') ++j;
                tokens.push_back(text.substr(i, j - i));
                i = j;
            }
        }
    }
    // Past the end this gives an empty text, which equals no operator, so the loops in any() and
    // all() stop there.
    std::string peek() const { return pos < tokens.size() ? tokens[pos] : ""; }
    // Entry point and loosest level: "1 or 0 and 0" reads as 1 or (0 and 0), which is true. It
    // stops at the first token it can't use, so the caller has to compare pos with the token
    // count.
    bool any() {
        bool v = all();
        while (peek() == "or") {
            ++pos;
            // The right side is parsed first, whatever v is. With the operands swapped, "1 or 0"
            // would skip reading the 0, leave pos at 2 of 3 tokens and look like a broken formula.
            v = all() || v;
        }
        return v;
    }
    bool all() {
        bool v = unary();
        while (peek() == "and") {
            ++pos;
            // Same order as in any(): a false left side must not stop the right side from being
            // read.
            v = unary() && v;
        }
        return v;
    }
    // Takes one operand. "not" applies to the next operand alone, so "not 0 and 0" is (not 0) and
    // 0, which is false.
    bool unary() {
        const std::string t = peek();
        ++pos;
        if (t == "not") return !unary();
        if (t == "(") {
            bool v = any();
            // A missing parenthesis is noted and pos still advances, so the parse runs on to its
            // end.
            if (peek() != ")") ok = false;
            ++pos;
            return v;
        }
        if (t == "1" || t == "true") return true;
        if (t == "0" || t == "false") return false;
        // An operator standing in an operand's place, as in "p and and q", also gets here;
        // formula_names leaves operators out, so no value matches and ok is cleared.
        if (values)
            for (const auto& [name, v] : *values)
                if (name == t) return v;
        ok = false;
        return false;
    }
};

// Names come once each, in order of first appearance, and that order decides which bit of the row
// number sets them in sat. Using TinyBool's own tokens keeps them equal to the words unary() looks
// up. Case counts, so "True" is a name and not a constant.
inline std::vector<std::string> formula_names(const std::string& text) {
    std::vector<std::string> names;
    TinyBool t(text);
    for (const std::string& w : t.tokens)
        if (w != "and" && w != "or" && w != "not" && w != "(" && w != ")" && w != "0" && w != "1" && w != "true" &&
            w != "false" && std::find(names.begin(), names.end(), w) == names.end())
            names.push_back(w);
    return names;
}

// Each path assigns out before it returns. Bad input gives invalid_input, while refused work units
// and an unknown key give internal_failure, so tests can tell a refusal from a breakdown.
inline void compute(ComputeOutcome& out, std::string_view key, const ProcedureInputs& in) {
    // The fallback covers an absent input as well as one that holds neither a number nor an
    // integer, so optional inputs need no check of their own.
    auto number = [&](const char* name, double fallback) {
        auto it = in.find(name);
        if (it == in.end()) return fallback;
        if (it->second.tag() == TypedInputTag::Number) return std::get<double>(it->second.value);
        if (it->second.tag() == TypedInputTag::Integer)
            return static_cast<double>(std::get<std::int64_t>(it->second.value));
        return fallback;
    };
    if (key == "cost") {
        const double w = number("w", 0);
        // The count is rounded up: w = 2.5 spends 3 units, and zero or a negative w spends none.
        // The first refused unit ends the work with no output.
        for (double i = 0; i < w; ++i)
            if (!spend_work_unit()) {
                out = ComputeOutcome::internal_failure();
                return;
            }
        out = ComputeOutcome::outputs({{"y", number_json(number("x", 0))}}, 0.0);
        return;
    }
    if (key == "shape") {
        const double a = number("a", 0);
        // This comes before the mode is read, so a negative a is refused even for "flat", where a
        // has no effect on y.
        if (a < 0) {
            out = ComputeOutcome::invalid_input("a must be at least 0");
            return;
        }
        std::string mode = "square";
        if (auto it = in.find("mode"); it != in.end()) mode = std::get<std::string>(it->second.value);
        double y;
        // Flat skips the other terms as well, so n, v and M change nothing and the level is "low".
        if (mode == "flat") {
            y = 7;
        } else {
            // With a = 2, n = 1, v = [1, 2] and M = [[3]], square gives 4 + 1 + 1 + 4 + 3 = 13 and
            // Linear gives 15.
            y = mode == "Linear" ? 3 * a : a * a;
            y += number("n", 0);
            if (auto it = in.find("v"); it != in.end()) {
                const auto& v = std::get<std::vector<double>>(it->second.value);
                // Short or empty vectors add just the entries they have; the matrix below is
                // treated the same way.
                if (!v.empty()) y += v[0];
                if (v.size() > 1) y += 2 * v[1];
            }
            if (auto it = in.find("M"); it != in.end()) {
                const auto& m = std::get<std::vector<std::vector<double>>>(it->second.value);
                if (!m.empty() && !m[0].empty()) y += m[0][0];
            }
        }
        // The comparison is strict, so y = 10 is still "low".
        out = ComputeOutcome::outputs({{"y", number_json(y)}, {"level", JsonValue::string(y > 10 ? "high" : "low")}},
                                      0.0);
        return;
    }
    if (key == "gate") {
        const double x = number("x", 0);
        // Written as a negated range so that NaN is refused too and sqrt gets a positive number.
        // For x = 3.25 the answer is 0.5.
        if (!(x > 3 && x < 4)) {
            out = ComputeOutcome::invalid_input("x must lie between 3 and 4");
            return;
        }
        out = ComputeOutcome::outputs({{"y", number_json(std::sqrt(x - 3))}}, 0.0);
        return;
    }
    if (key == "slow") {
        const double x = number("x", 0);
        // Picks out one narrow stretch of x to be expensive: 1.55 * 10 rounds down to 15, while
        // 1.6 gives 16 and costs nothing.
        if (std::floor(x * 10) == 15)
            for (int i = 0; i < 200000; ++i)
                if (!spend_work_unit()) {
                    out = ComputeOutcome::internal_failure();
                    return;
                }
        out = ComputeOutcome::outputs({{"y", number_json(x)}}, 0.0);
        return;
    }
    // Has no fallback, unlike number. An optional text must be looked up with count first, as
    // cross does for its gate.
    auto text_of = [&](const char* name) { return std::get<std::string>(in.at(name).value); };
    if (key == "logic") {
        // "a = 1, b = 0": the values in order.
        std::vector<bool> values;
        const std::string t = text_of("values");
        // Looks for separators and never reads the names before them, so position alone decides
        // which value is first and which is second. Both "a = 1" and "a: 1" work.
        for (std::size_t i = 0; (i = t.find_first_of("=:", i)) != std::string::npos; ++i) {
            std::size_t j = t.find_first_not_of(" ", i + 1);
            std::string w;
            while (j < t.size() && std::isalnum(static_cast<unsigned char>(t[j])))
                w += static_cast<char>(std::tolower(t[j++]));
            // Case was folded above, so "True" and "T" count as true. A word outside this list, or
            // nothing after the separator, counts as false.
            values.push_back(w == "1" || w == "true" || w == "t");
        }
        // Values after the second are accepted and ignored.
        if (values.size() < 2) {
            out = ComputeOutcome::invalid_input("two values are needed");
            return;
        }
        out = ComputeOutcome::outputs({{"result", JsonValue::boolean(values[0] && !values[1])}}, 0.0);
        return;
    }
    if (key == "sat") {
        const std::string f = text_of("f");
        const auto names = formula_names(f);
        // Bit j of the row sets name j. For "p and not q", row 0 fails and row 1 sets p alone, so
        // the witness is p = 1, q = 0. A formula without names still gets one row.
        for (std::size_t row = 0; row < (std::size_t{1} << names.size()); ++row) {
            std::vector<std::pair<std::string, bool>> values;
            for (std::size_t j = 0; j < names.size(); ++j) values.emplace_back(names[j], (row >> j) & 1);
            TinyBool t(f);
            t.values = &values;
            const bool v = t.any();
            // Tested before the value is used, because a broken formula also returns one. The
            // position check catches leftovers: "p q" stops at 1 of 2 tokens with ok still true.
            if (!t.ok || t.pos != t.tokens.size()) {
                out = ComputeOutcome::invalid_input("not a formula");
                return;
            }
            if (v) {
                JsonValue witness = JsonValue::object();
                for (const auto& [name, b] : values) witness.add(name, JsonValue::boolean(b));
                out = ComputeOutcome::outputs({{"satisfiable", JsonValue::boolean(true)}, {"witness", witness}}, 0.0);
                return;
            }
        }
        out =
            ComputeOutcome::outputs({{"satisfiable", JsonValue::boolean(false)}, {"witness", JsonValue::null()}}, 0.0);
        return;
    }
    if (key == "cross") {
        auto recessive = [](const std::string& g) {
            // A negative share marks a text that is too short. Otherwise the result is the
            // lowercase share of the first two characters: "AA" 0, "Aa" 0.5, "aa" 1; later
            // characters are ignored.
            if (g.size() < 2) return -1.0;
            return ((g[0] >= 'a' && g[0] <= 'z') + (g[1] >= 'a' && g[1] <= 'z')) / 2.0;
        };
        const double m = recessive(text_of("mother")), f = recessive(text_of("father"));
        if (m < 0 || f < 0) {
            out = ComputeOutcome::invalid_input("genotypes are letter pairs");
            return;
        }
        // With switches "a = 1, b = 0" the chance counts only while a is on and b is off.
        double open = 1;
        // Without the switches the factor stays 1. Any setting other than a on and b off halves
        // the chance: "Aa" with "aa" gives 0.5, or 0.25 when halved.
        if (in.count("gate")) {
            const std::string g = text_of("gate");
            // Searches for the exact spelling with one space on both sides of the sign; "a=1" is
            // not found.
            const auto on = [&](char name) { return g.find(std::string(1, name) + " = 1") != std::string::npos; };
            open = on('a') && !on('b') ? 1 : 0.5;
        }
        out = ComputeOutcome::outputs({{"p", number_json(m * f * open)}}, 0.0);
        return;
    }
    if (key == "cov") {
        const double s = number("s", 0);
        // For s = 2 the rows are [2, 1] and [1, 2], with trace 4.
        JsonValue c = JsonValue::array({JsonValue::array({number_json(s), number_json(s / 2)}),
                                        JsonValue::array({number_json(s / 2), number_json(s)})});
        out = ComputeOutcome::outputs({{"C", c}, {"trace", number_json(2 * s)}}, 0.0);
        return;
    }
    if (key == "pair") {
        const double a = static_cast<double>(text_of("first").size()),
                     b = static_cast<double>(text_of("second").size());
        out = ComputeOutcome::outputs({{"product", number_json(a * b)}}, 0.0);
        return;
    }
    if (key == "pick") {
        const std::string word = text_of("word");
        if (word == "three") {
            out = ComputeOutcome::invalid_input("three is not a pick");
            return;
        }
        double place = 0;
        // The list follows the order of the pack's choices. "three" is refused above but keeps its
        // place here, so "four" still gives 4.
        for (const char* w : {"one", "two", "three", "four", "five"}) {
            ++place;
            if (word == w) break;
        }
        out = ComputeOutcome::outputs({{"y", number_json(place)}}, 0.0);
        return;
    }
    if (key == "words") {
        std::string text = std::get<std::string>(in.at("text").value);
        const long long k = static_cast<long long>(number("k", 0));
        std::string code;
        double letters = 0;
        for (char c : text) {
            if (c >= 'a' && c <= 'z') {
                // The remainder of a negative number is negative in C++, so 26 is added before the
                // second remainder: 'a' with k = -1 gives -1, then 25, which is 'z'.
                code += static_cast<char>('a' + ((c - 'a' + k) % 26 + 26) % 26);
                ++letters;
            } else if (c >= 'A' && c <= 'Z') {
                code += static_cast<char>('A' + ((c - 'A' + k) % 26 + 26) % 26);
                ++letters;
            } else {
                // Other characters are copied but not counted, so the code is as long as the text
                // while length may be smaller.
                code += c;
            }
        }
        out = ComputeOutcome::outputs({{"code", JsonValue::string(code)}, {"length", number_json(letters)}}, 0.0);
        return;
    }
    out = ComputeOutcome::internal_failure();
}

// The engine is built on the first call and shared by all later callers, who may keep the
// reference until the program ends.
inline const Engine& engine() {
    static const Engine e = [] {
        auto r = load_pack(kPack);
        // A broken pack throws here, and since the static was not set, the next call tries again.
        if (!r) throw std::runtime_error("figures test pack: " + r.error().message);
        Engine built = std::move(r).value();
        built.compute = &compute;
        return built;
    }();
    return e;
}

inline InputEntry text_input(std::string name, std::string text) {
    return InputEntry{std::move(name), InputValue::text(std::move(text))};
}

// The request's clock, run out by a count instead of by time: it reads the start until the budget
// has made `solves` solves, and a second later from then on.
struct CountedClock {
    // Static because now() takes no arguments and has to find the budget somewhere. The pointer is
    // not owned, and one budget can be followed at a time.
    static inline const EvalBudget* budget = nullptr;
    static inline std::uint64_t solves = 0;
    static EvalBudget::Clock::time_point now() {
        const EvalBudget::Clock::time_point start{};
        // With solves = 3 the clock reads the start at 0, 1 and 2 evaluations and one second later
        // from 3 on; with solves = 0 it has run out at once.
        return budget && budget->evaluations >= solves ? start + std::chrono::seconds(1) : start;
    }
};

// Keeps the address of the budget, so the budget must stay in place and alive while its clock is
// read. A second call takes the clock away from the first budget.
inline void run_clock_out_after(EvalBudget& budget, std::uint64_t solves) {
    CountedClock::budget = &budget;
    CountedClock::solves = solves;
    budget.clock = true;
    budget.now = &CountedClock::now;
    // Must equal the start value in now(), so that the elapsed time is exactly zero and then
    // exactly one second.
    budget.started = EvalBudget::Clock::time_point{};
}

}  // namespace quorin::figures_test
