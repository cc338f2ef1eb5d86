// The entries of src/procedures/weighted_mean.cpp called directly with argument dicts.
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

constexpr double kInf = std::numeric_limits<double>::infinity();

// An expected output: a float, a list of floats, a matrix, or None.
struct Output {
    const char* key;
    std::optional<double> value;
    std::vector<double> list = {};
    std::vector<std::vector<double>> rows = {};
};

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

TEST(WeightedMeanEntries, StatedCases) {
    run_solved({
        {"weighted mean worked example",
         inverse_variance_weighted_mean,
         {{"values", floats({5.1, 4.9})}, {"uncertainties", floats({0.1, 0.1})}},
         {{"weighted_mean", 5.0},
          {"uncertainty", 0.0707106781187},
          {"chi_square", 2.0},
          {"birge_ratio", 1.41421356237}}},
        {"three measurements",
         inverse_variance_weighted_mean,
         {{"values", floats({10.2, 9.8, 10.5})}, {"uncertainties", floats({0.2, 0.1, 0.4})}},
         {{"weighted_mean", 9.90952380952},
          {"uncertainty", 0.0872871560944},
          {"chi_square", 5.4880952381},
          {"birge_ratio", 1.65651671258}}},
        {"equal measurements",
         inverse_variance_weighted_mean,
         {{"values", floats({1, 1})}, {"uncertainties", floats({0.5, 0.5})}},
         {{"weighted_mean", 1.0}, {"uncertainty", 0.353553390593}, {"chi_square", 0.0}, {"birge_ratio", 0.0}}},
        {"unit uncertainties",
         inverse_variance_weighted_mean,
         {{"values", floats({1, 2, 3})}, {"uncertainties", floats({1, 1, 1})}},
         {{"weighted_mean", 2.0}, {"uncertainty", 0.57735026919}, {"chi_square", 2.0}, {"birge_ratio", 1.0}}},
    });
    // One thread keeps one list of names: every use shares it.
    EXPECT_TRUE(function_names().py().same_block(function_names().py()));
    EXPECT_EQ(format(distribution_names(), "r"), "['rectangular', 'triangular', 'arcsine']");
}

TEST(WeightedMeanEntries, Refusals) {
    run_refused({
        {"zero uncertainty",
         inverse_variance_weighted_mean,
         {{"values", floats({1, 2})}, {"uncertainties", floats({0.2, 0})}},
         "uncertainties must be positive"},
        {"short uncertainties",
         inverse_variance_weighted_mean,
         {{"values", floats({1, 2, 3})}, {"uncertainties", floats({0.2, 0.1})}},
         "the uncertainties must have 3 values (one per entry of the other list)"},
        {"one measurement",
         inverse_variance_weighted_mean,
         {{"values", floats({1})}, {"uncertainties", floats({0.2})}},
         "the measurements needs at least 2 values"},
        {"infinite measurement",
         inverse_variance_weighted_mean,
         {{"values", floats({1, kInf})}, {"uncertainties", V(1.0)}},
         "the measurements must be a finite number"},
    });
}
}  // namespace
}  // namespace bayes
