// Small model packs with formula relations, shared by the formula solver and formula branch tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/engine.hpp"
#include "core/pack.hpp"

namespace quorin::test {

// A form variant with the given main expression and nothing else.
inline std::string form(const std::string& expr) {
    // The expression goes in as raw JSON, so it must be one complete node such as {"s": "a"}. The
    // two lists are empty but present, because the pack reader refuses a form without "terms" with
    // "expected a list".
    return R"({"form": )" + expr + R"(, "terms": [], "bounded_terms": []})";
}

// Exponents are strings because the reader skips bare numbers in "dim", and positions left off the
// end read as zero. Mass sits at index 0, length at 1, time at 2 and temperature at 4, so force is
// 1, 1, -2. The two temperature kinds share dimension and unit, and only the "difference" flag
// tells them apart.
inline const char* kFormulaKinds = R"({
    "number": {"dim": [], "unit": "1"},
    "length": {"dim": ["0", "1"], "unit": "m"},
    "time": {"dim": ["0", "0", "1"], "unit": "s"},
    "speed": {"dim": ["0", "1", "-1"], "unit": "m/s"},
    "mass": {"dim": ["1"], "unit": "kg"},
    "acceleration": {"dim": ["0", "1", "-2"], "unit": "m/s^2"},
    "force": {"dim": ["1", "1", "-2"], "unit": "N"},
    "temperature": {"dim": ["0", "0", "0", "0", "1"], "unit": "K"},
    "temperature_difference": {"dim": ["0", "0", "0", "0", "1"], "unit": "K", "difference": true}
})";

// v = d / t, with signs on d and t.
inline std::string speed_relation(const std::string& key = "speed", bool dimensions_consistent = true) {
    // Each of the three quantities has a form, so the relation can be solved for any of them. The
    // residual terms sum to v - d / t: d = 10, t = 4 gives 0 for v = 2.5 and 0.5 for v = 3. The
    // key is spliced in unescaped, so it must not hold quotes or backslashes. The second argument
    // changes only the flag, not the equation or its kinds.
    return R"({"key": ")" + key + R"(", "name": "Average speed", "equation": "v = d / t", "lhs": "v",
        "order": ["d", "t", "v"],
        "symbols": {"d": {"kind": "length", "sign": "positive", "desc": "distance"},
                    "t": {"kind": "time", "sign": "positive"},
                    "v": {"kind": "speed", "desc": "speed"}},
        "forms": {"v": [)" +
           form(R"({"*": [{"s": "d"}, {"^": [{"s": "t"}, {"n": -1}]}]})") + R"(],
                  "d": [)" +
           form(R"({"*": [{"s": "v"}, {"s": "t"}]})") + R"(],
                  "t": [)" +
           form(R"({"*": [{"s": "d"}, {"^": [{"s": "v"}, {"n": -1}]}]})") + R"(]},
        "residual_terms": [{"s": "v"}, {"*": [{"n": -1}, {"s": "d"}, {"^": [{"s": "t"}, {"n": -1}]}]}],
        "residual_bounded": [{"s": "v"}],
        "assumptions": ["constant speed"], "requires": ["straight_line"],
        "dimensions_consistent": )" +
           (dimensions_consistent ? "true" : "false") + "}";
}

// x^2 = a with x = sqrt(a) and x = -sqrt(a) as two forms; the sign word of x is given.
inline std::string square_relation(const std::string& key, const std::string& x_sign) {
    // Both forms of x reuse this text, so they differ only by the factor -1. For a = 4 they give 2
    // and -2, and the sign word "positive" keeps just the 2. No sign word is set on a, so a
    // negative a reaches the root and makes it complex.
    const std::string root = R"({"^": [{"s": "a"}, {"q": [1, 2]}]})";
    return R"({"key": ")" + key + R"(", "name": "Square", "equation": "x**2 = a", "lhs": "x",
        "order": ["x", "a"],
        "symbols": {"x": {"kind": "number", "sign": ")" +
           x_sign + R"("}, "a": {"kind": "number"}},
        "forms": {"x": [)" +
           form(root) + ", " + form(R"({"*": [{"n": -1}, )" + root + "]}") + R"(],
                  "a": [)" +
           form(R"({"^": [{"s": "x"}, {"n": 2}]})") + R"(]},
        "residual_terms": [{"^": [{"s": "x"}, {"n": 2}]}, {"*": [{"n": -1}, {"s": "a"}]}],
        "residual_bounded": [{"s": "a"}],
        "dimensions_consistent": true})";
}

// y = s * exp(k) for a sign factor s (1 or -1); the sign word of y is given.
inline std::string exp_relation(const std::string& key, int s, const std::string& y_sign) {
    // The form and the residual share this text, so they agree for either sign factor. With s = -1
    // and k = 1 it is about -2.718. There is no form for k, so only y can be solved for.
    const std::string e = R"({"*": [{"n": )" + std::to_string(s) + R"(}, {"f": "exp", "a": [{"s": "k"}]}]})";
    return R"({"key": ")" + key + R"(", "name": "Growth", "equation": "y = e^k", "lhs": "y",
        "order": ["y", "k"],
        "symbols": {"y": {"kind": "length", "sign": ")" +
           y_sign + R"(", "desc": "size"}, "k": {"kind": "number"}},
        "forms": {"y": [)" +
           form(e) + R"(]},
        "residual_terms": [{"s": "y"}, {"*": [{"n": -1}, )" +
           e + R"(]}],
        "residual_bounded": [{"s": "y"}],
        "dimensions_consistent": true})";
}

// d = a - b: cancellation when a and b are nearly equal.
inline std::string difference_relation() {
    // Only d has a form. With a = 1 and b = 0.9999999 the result is about 1e-7, so roughly seven
    // of a double's sixteen digits cancel.
    return R"({"key": "diff", "name": "Difference", "equation": "d = a - b", "lhs": "d",
        "order": ["a", "b", "d"],
        "symbols": {"a": {"kind": "length"}, "b": {"kind": "length"}, "d": {"kind": "length", "desc": "gap"}},
        "forms": {"d": [)" +
           form(R"({"+": [{"s": "a"}, {"*": [{"n": -1}, {"s": "b"}]}]})") + R"(]},
        "residual_terms": [{"s": "d"}, {"*": [{"n": -1}, {"s": "a"}]}, {"s": "b"}],
        "residual_bounded": [{"s": "a"}],
        "dimensions_consistent": true})";
}

// T2 = T1 + dT, where dT is a temperature difference.
// dT_default is the "default" object of dT as JSON, or empty for none.
inline std::string warming_relation(const std::string& key = "warm", const std::string& dT_default = "") {
    // The comma belongs to the optional part, so leaving the default out does not leave a stray
    // comma in the dT object.
    const std::string dT_extra = dT_default.empty() ? "" : ", \"default\": " + dT_default;
    return R"({"key": ")" + key + R"(", "name": "Warming", "equation": "T2 = T1 + dT", "lhs": "T2",
        "order": ["T1", "dT", "T2"],
        "symbols": {"T1": {"kind": "temperature"}, "dT": {"kind": "temperature_difference")" +
           dT_extra + R"(},
                    "T2": {"kind": "temperature"}},
        "forms": {"T2": [)" +
           form(R"({"+": [{"s": "T1"}, {"s": "dT"}]})") + R"(]},
        "residual_terms": [{"s": "T2"}, {"*": [{"n": -1}, {"s": "T1"}]}, {"*": [{"n": -1}, {"s": "dT"}]}],
        "residual_bounded": [{"s": "T2"}],
        "dimensions_consistent": true})";
}

// F = m g, with a default for g (its "default" object as JSON).
inline std::string weight_relation(const std::string& key, const std::string& g_default) {
    // The default is written unconditionally, so g_default must be a complete JSON value. F and g
    // have forms, m has none.
    return R"({"key": ")" + key + R"(", "name": "Weight", "equation": "F = m g", "lhs": "F",
        "order": ["m", "g", "F"],
        "symbols": {"m": {"kind": "mass"}, "g": {"kind": "acceleration", "default": )" +
           g_default + R"(},
                    "F": {"kind": "force", "desc": "weight"}},
        "forms": {"F": [)" +
           form(R"({"*": [{"s": "m"}, {"s": "g"}]})") + R"(],
                  "g": [)" +
           form(R"({"*": [{"s": "F"}, {"^": [{"s": "m"}, {"n": -1}]}]})") + R"(]},
        "residual_terms": [{"s": "F"}, {"*": [{"n": -1}, {"s": "m"}, {"s": "g"}]}],
        "residual_bounded": [{"s": "F"}],
        "dimensions_consistent": true})";
}

// The relations are objects joined by commas without outer brackets, while procedures is a whole
// JSON array including its brackets.
inline Engine load_test_pack(const std::string& relations, const std::string& procedures = "[]") {
    std::string text = R"({"kinds": )" + std::string(kFormulaKinds) + R"(, "relations": [)" + relations +
                       R"(], "procedures": )" + procedures + "}";
    Result<Engine> r = load_pack(text);
    if (!r) {
        // This marks the test as failed but lets the function go on; the fatal macros cannot be
        // used in a function that returns a value. The caller then gets an empty engine, in which
        // relation_of finds no key and throws.
        ADD_FAILURE() << "test pack does not load: " << r.error().message;
        return Engine{};
    }
    return std::move(r).value();
}

// The result refers into engine.formulas, so the engine must outlive it. The first relation with
// the key wins.
inline const Relation& relation_of(const Engine& engine, const std::string& key) {
    for (const Relation& r : engine.formulas)
        if (r.key == key) return r;
    throw std::runtime_error("no relation " + key);
}

}  // namespace quorin::test
