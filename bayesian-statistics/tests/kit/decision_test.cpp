// Tests of src/kit/decision.cpp.
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "kit/kit.hpp"
#include "kit/test_util.hpp"

namespace bayes {
namespace {

using kit_test::floats;

using kit_test::error_kind;
using kit_test::run;
using kit_test::run_check_cases;
using kit_test::value_error;

TEST(DecisionTable, ExpectedValuesAndBestIndex) {
    // The payoffs go in as integers and come back as floats, which the text form below pins down:
    // 10 prints as 10.0.
    auto [rows, probs] = kit::check_decision_table(V::list({V::list({V(10), V(0)}), V::list({V(4), V(4)})}),
                                                   floats({0.5, 0.5}), "the payoff matrix");
    EXPECT_EQ(format(rows, "r"), "[[10.0, 0.0], [4.0, 4.0]]");
    // Each row is weighted by the state probabilities: 0.5 * 10 + 0.5 * 0 = 5 and 0.5 * 4 + 0.5 *
    // 4 = 4.
    V values = kit::expected_value_per_action(rows, probs);
    EXPECT_EQ(format(values, "r"), "[5.0, 4.0]");
    // The second argument is a sign: 1 picks the largest value (a payoff), -1 the smallest (a
    // loss).
    EXPECT_EQ(kit::index_of_best(values, V(1)).as_i64(), 0);
    EXPECT_EQ(kit::index_of_best(values, -V(1)).as_i64(), 1);
    // Exact sums: left to right this would be 0.9999999999999999.
    V exact = kit::expected_value_per_action(V::list({floats({1, 1, 1})}), floats({0.7, 0.2, 0.1}));
    EXPECT_EQ(format(exact, "r"), "[1.0]");
    // On a tie the earliest index wins, under either sign: 1 here, not 2.
    EXPECT_EQ(kit::index_of_best(floats({3, 5, 5}), V(1)).as_i64(), 1);
    EXPECT_EQ(kit::index_of_best(floats({3, 1, 1}), -V(1)).as_i64(), 1);
    // The stop is excluded, so equal ends give an empty list, and 5, 3, 1 ends before -1 would
    // pass 0.
    EXPECT_TRUE(kit::range_list(0, 0, 1).empty());
    EXPECT_EQ(format(V::list(kit::range_list(5, 0, -2)), "r"), "[5, 3, 1]");

    run_check_cases({
        {"probabilities length",
         [] {
             return kit::check_decision_table(V::list({floats({1, 2, 3}), floats({4, 5, 6})}), floats({0.5, 0.5}),
                                              "the payoff matrix")
                 .first;
         },
         "the state probabilities must have 3 values (one per entry of the other list)"},
        {"table first",
         [] {
             // The probabilities are wrong here too (one value, 2.0), so the message shows that
             // the table's shape is checked before them.
             return kit::check_decision_table(V::list({floats({1, 2}), floats({4})}), floats({2.0}), "the loss matrix")
                 .first;
         },
         "the loss matrix must be rectangular"},
    });
}
}  // namespace
}  // namespace bayes
