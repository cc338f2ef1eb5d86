// Tests of src/kit/log_sum_exp.cpp.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "kit/kit.hpp"
#include "kit/test_util.hpp"

namespace bayes {
namespace {

using kit_test::error_text;
using kit_test::expect_close;
using kit_test::run;

TEST(LogSumExp, StableAndWeighted) {
    auto list = [](std::initializer_list<double> xs) {
        std::vector<V> items;
        for (double x : xs) items.emplace_back(x);
        return V::list(std::move(items));
    };
    const double inf = std::numeric_limits<double>::infinity();
    expect_close(kit::log_sum_exp(list({0.0, 0.0})), 0.6931471805599453, 1e-15);
    expect_close(kit::log_sum_exp(list({1000.0, 1000.0})), 1000.6931471805599, 1e-15);
    expect_close(kit::log_sum_exp(list({1.0, 2.0, 3.0})), 3.40760596444438, 1e-14);
    expect_close(kit::log_sum_exp(list({0.0, std::log(3.0)}), list({0.5, 0.5})), 0.6931471805599453, 1e-15);
    EXPECT_EQ(kit::log_sum_exp(list({-inf, 0.0})).float_value(), 0.0);
    // A weight of zero or below drops the pair even when its value is the largest.
    expect_close(kit::log_sum_exp(list({5.0, 0.0, 0.0}), list({0.0, 1.0, 1.0})), 0.6931471805599453, 1e-15);
    expect_close(kit::log_sum_exp(list({5.0, 0.0, 0.0}), list({-1.0, 1.0, 1.0})), 0.6931471805599453, 1e-15);
    // An empty weights list is the same as none.
    expect_close(kit::log_sum_exp(list({0.0, 0.0}), list({})), 0.6931471805599453, 1e-15);
    EXPECT_TRUE(std::isnan(kit::log_sum_exp(list({inf, 0.0})).float_value()));
    EXPECT_EQ(kit_test::error_kind(run([&] { return kit::log_sum_exp(list({})); })), "Value");
}
}  // namespace
}  // namespace bayes
