// The entries of src/procedures/morris.cpp called directly with argument dicts.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kit/test_util.hpp"
#include "procedures/procedures.hpp"

namespace bayes {
namespace {
using kit_test::floats;
using kit_test::matrix;

using kit_test::error_text;
using kit_test::expect_close;
using kit_test::value_error;

using kit_test::Args;
using kit_test::Entry;
using kit_test::RefusedCase;
using kit_test::run_refused;

// An expected output: a float, a list of floats, a matrix, or None.
struct Output {
    const char* key;
    std::optional<double> value;
    std::vector<double> list = {};
    std::vector<std::vector<double>> rows = {};
};

Output List(const char* key, std::vector<double> v) { return {key, std::nullopt, std::move(v)}; }

void expect_float(const V& v, double expected, const char* key) {
    ASSERT_TRUE(v.is_float()) << key << " = " << format(v, "r");
    EXPECT_EQ(v.float_value(), expected) << key << " = " << format(v, "r");
}

void expect_floats(const V& v, const std::vector<double>& expected, const char* key) {
    ASSERT_TRUE(v.is_list()) << key;
    std::vector<V> got = v.items();
    ASSERT_EQ(got.size(), expected.size()) << key;
    for (size_t j = 0; j < got.size(); ++j) expect_float(got[j], expected[j], key);
}

void expect_outputs(const PyResult& r, const std::vector<Output>& outputs) {
    ASSERT_EQ(error_text(r), "ok");
    std::vector<std::pair<V, V>> items = V(r.value()).dict_items();
    ASSERT_EQ(items.size(), outputs.size());
    for (size_t i = 0; i < outputs.size(); ++i) {
        const Output& o = outputs[i];
        EXPECT_EQ(format(items[i].first, ""), o.key);
        const V& v = items[i].second;
        if (o.value) {
            expect_float(v, *o.value, o.key);
        } else if (!o.list.empty()) {
            expect_floats(v, o.list, o.key);
        } else if (!o.rows.empty()) {
            ASSERT_TRUE(v.is_list()) << o.key;
            std::vector<V> got = v.items();
            ASSERT_EQ(got.size(), o.rows.size()) << o.key;
            for (size_t j = 0; j < got.size(); ++j) expect_floats(got[j], o.rows[j], o.key);
        } else {
            EXPECT_TRUE(v.is_none()) << o.key << " = " << format(v, "r");
        }
    }
}

struct SolvedCase {
    const char* name;
    Entry entry;
    Args args;
    std::vector<Output> outputs;
};

void run_solved(const std::vector<SolvedCase>& cases) {
    for (const SolvedCase& c : cases) {
        SCOPED_TRACE(c.name);
        expect_outputs(c.entry(V::dict(c.args).py()), c.outputs);
    }
}

TEST(MorrisEntries, StatedCases) {
    run_solved({
        {"Morris worked example",
         morris_elementary_effects,
         {{"outputs", matrix({{1, 3, 4}, {2, 3, 7}, {0, 1, 1}})}, {"delta", V(0.5)}},
         {List("mu", {2.66666666667, 3.33333333333}), List("mu_star", {2.66666666667, 3.33333333333}),
          List("sigma", {1.15470053838, 4.16333199893})}},
        {"Morris sign change",
         morris_elementary_effects,
         {{"outputs", matrix({{10, 12}, {11, 10}})}, {"delta", V(1.0)}},
         {List("mu", {0.5}), List("mu_star", {1.5}), List("sigma", {2.12132034356})}},
    });
}

TEST(MorrisEntries, Refusals) {
    run_refused({
        {"Morris one trajectory",
         morris_elementary_effects,
         {{"outputs", matrix({{1, 3, 4}})}, {"delta", V(0.5)}},
         "give at least 2 trajectories, each with k + 1 >= 2 outputs"},
        {"Morris no inputs",
         morris_elementary_effects,
         {{"outputs", matrix({{1}, {2}})}, {"delta", V(0.5)}},
         "give at least 2 trajectories, each with k + 1 >= 2 outputs"},
        {"Morris delta 0",
         morris_elementary_effects,
         {{"outputs", matrix({{1, 2}, {2, 3}})}, {"delta", V(0.0)}},
         "the step delta must be positive"},
        {"Morris matrix before delta",
         morris_elementary_effects,
         {{"outputs", V::list({floats({1, 2}), floats({1})})}, {"delta", V(-1.0)}},
         "the model outputs must be rectangular"},
        {"Morris empty rows",
         morris_elementary_effects,
         {{"outputs", matrix({{}, {}})}, {"delta", V(1.0)}},
         "the model outputs must be rectangular"},
    });
}
}  // namespace
}  // namespace bayes
