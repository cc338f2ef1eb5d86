// Tables of a procedure's expected outputs, shared by the procedure tests: each entry is called
// with an argument dict, its result dict compared output by output to the last bit, and called
// again to check that the runner's second run agrees.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/test_util.hpp"

namespace bayes::procedure_test {

// An expected output: a float, an int, a text, a list of floats or ints, rows of floats, or None.
// A plain {key, value} is a float; {key, std::nullopt} is None; a list or rows without a kind are
// floats.
struct Output {
    const char* key;
    std::optional<double> value;
    std::vector<double> list = {};
    enum Kind { Float, Int, Ints, Floats, Text, None, Rows } kind = Float;
    const char* text = nullptr;
    std::vector<std::vector<double>> rows = {};
};

inline Output Int(const char* key, long long v) { return {key, static_cast<double>(v), {}, Output::Int}; }
inline Output List(const char* key, std::vector<double> v) { return {key, std::nullopt, std::move(v), Output::Floats}; }
inline Output Ints(const char* key, std::vector<double> v) { return {key, std::nullopt, std::move(v), Output::Ints}; }
inline Output Text(const char* key, const char* t) { return {key, std::nullopt, {}, Output::Text, t}; }
inline Output None(const char* key) { return {key, std::nullopt, {}, Output::None}; }
inline Output Rows(const char* key, std::vector<std::vector<double>> v) {
    return {key, std::nullopt, {}, Output::Rows, nullptr, std::move(v)};
}

inline void expect_float(const V& v, double expected, const char* key) {
    ASSERT_TRUE(v.is_float()) << key << " = " << format(v, "r");
    EXPECT_EQ(v.float_value(), expected) << key << " = " << format(v, "r");
    EXPECT_EQ(std::signbit(v.float_value()), std::signbit(expected)) << key << " = " << format(v, "r");
}

inline void expect_floats(const V& v, const std::vector<double>& expected, const char* key) {
    ASSERT_TRUE(v.is_list()) << key;
    std::vector<V> got = v.items();
    ASSERT_EQ(got.size(), expected.size()) << key;
    for (size_t j = 0; j < got.size(); ++j) expect_float(got[j], expected[j], key);
}

inline void expect_output(const V& v, const Output& o) {
    Output::Kind kind = o.kind;
    if (kind == Output::Float && !o.value) {
        kind = !o.list.empty() ? Output::Floats : !o.rows.empty() ? Output::Rows : Output::None;
    }
    switch (kind) {
        case Output::Float: expect_float(v, *o.value, o.key); break;
        case Output::Int:
            ASSERT_TRUE(v.is_int()) << o.key << " = " << format(v, "r");
            EXPECT_EQ(v.as_i64(), static_cast<long long>(*o.value)) << o.key;
            break;
        case Output::Text: EXPECT_EQ(format(v, "r"), std::string("'") + o.text + "'") << o.key; break;
        case Output::None: EXPECT_TRUE(v.is_none()) << o.key << " = " << format(v, "r"); break;
        case Output::Floats: expect_floats(v, o.list, o.key); break;
        case Output::Ints: {
            ASSERT_TRUE(v.is_list()) << o.key;
            std::vector<V> got = v.items();
            ASSERT_EQ(got.size(), o.list.size()) << o.key;
            for (size_t j = 0; j < got.size(); ++j) {
                ASSERT_TRUE(got[j].is_int()) << o.key << "[" << j << "] = " << format(got[j], "r");
                EXPECT_EQ(got[j].as_i64(), static_cast<long long>(o.list[j])) << o.key;
            }
            break;
        }
        case Output::Rows: {
            ASSERT_TRUE(v.is_list()) << o.key;
            std::vector<V> got = v.items();
            ASSERT_EQ(got.size(), o.rows.size()) << o.key;
            for (size_t j = 0; j < got.size(); ++j) expect_floats(got[j], o.rows[j], o.key);
            break;
        }
    }
}

inline void expect_outputs(const PyResult& r, const std::vector<Output>& outputs) {
    ASSERT_EQ(kit_test::error_text(r), "ok");
    std::vector<std::pair<V, V>> items = V(r.value()).dict_items();
    ASSERT_EQ(items.size(), outputs.size());
    for (size_t i = 0; i < outputs.size(); ++i) {
        EXPECT_EQ(format(items[i].first, ""), outputs[i].key);
        expect_output(items[i].second, outputs[i]);
    }
}

struct SolvedCase {
    const char* name;
    kit_test::Entry entry;
    kit_test::Args args;
    std::vector<Output> outputs;
};

inline void run_solved(const std::vector<SolvedCase>& cases) {
    for (const SolvedCase& c : cases) {
        SCOPED_TRACE(c.name);
        PyResult first = c.entry(V::dict(c.args).py());
        expect_outputs(first, c.outputs);
        // The runner's second run must agree to the last bit.
        PyResult second = c.entry(V::dict(c.args).py());
        ASSERT_TRUE(second.ok());
        EXPECT_EQ(format(V(first.value()), "r"), format(V(second.value()), "r"));
    }
}

}  // namespace bayes::procedure_test
