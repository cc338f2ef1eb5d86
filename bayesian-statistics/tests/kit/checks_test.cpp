// Tests of src/kit/checks.cpp.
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
using kit_test::value_error;

using kit_test::CheckCase;
using kit_test::run_check_cases;

// The string passed to each check is the name that opens its message, so the expected texts also
// pin how that name is used. A row with nullptr in place of a message is a value the check must
// accept.
TEST(ScalarChecks, Messages) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    using kit::require_finite;
    using kit::require_positive;
    using kit::require_probability;
    using kit::require_whole_number;
    // Booleans are refused although Python counts them as integers, so true cannot pass as 1 nor
    // false as 0. Negative zero compares equal to 0 and fails require_positive, while 1e-300
    // passes, since the bound is 0 itself. At the other end of a probability an excess of 1e-7 is
    // already refused in both modes; the flag decides whether 0 and 1 themselves pass and which
    // message is given.
    run_check_cases({
        {"bool", [] { return require_finite(V::boolean(true), "x"); }, "x must be a finite number"},
        {"false", [] { return require_finite(V::boolean(false), "x"); }, "x must be a finite number"},
        {"str", [] { return require_finite(V::str("3"), "the mean"); }, "the mean must be a finite number"},
        {"none", [] { return require_finite(V(), "x"); }, "x must be a finite number"},
        {"list", [] { return require_finite(V::list({}), "x"); }, "x must be a finite number"},
        {"nan", [=] { return require_finite(V(nan), "x"); }, "x must be a finite number"},
        {"-inf", [=] { return require_finite(V(-inf), "x"); }, "x must be a finite number"},
        {"zero", [] { return require_positive(V(0.0), "alpha"); }, "alpha must be positive"},
        {"-zero", [] { return require_positive(V(-0.0), "alpha"); }, "alpha must be positive"},
        {"tiny", [] { return require_positive(V(1e-300), "alpha"); }, nullptr},
        {"2.5", [] { return require_whole_number(V(2.5), "n", 0); }, "n must be a whole number >= 0"},
        {"-1", [] { return require_whole_number(V(-1), "n", 0); }, "n must be a whole number >= 0"},
        {"0 of min 1", [] { return require_whole_number(V(0), "n", 1); }, "n must be a whole number >= 1"},
        {"strict 0", [] { return require_probability(V(0), "p", true); }, "p must be strictly between 0 and 1"},
        {"strict 1", [] { return require_probability(V(1), "p", true); }, "p must be strictly between 0 and 1"},
        {"loose 0", [] { return require_probability(V(0), "p", false); }, nullptr},
        {"loose 1", [] { return require_probability(V(1), "p", false); }, nullptr},
        {"loose above", [] { return require_probability(V(1.0000001), "p", false); },
         "p must be a probability between 0 and 1"},
        {"strict above", [] { return require_probability(V(1.0000001), "p", true); },
         "p must be strictly between 0 and 1"},
    });
}

TEST(ScalarChecks, ConvertedValues) {
    // The checks hand back a converted value, not just a verdict: the int 3 becomes the float 3.0,
    // as the int probability 1 becomes 1.0 at the end of this test.
    V three = kit::require_finite(V(3), "x");
    EXPECT_TRUE(three.is_float());
    EXPECT_EQ(three.float_value(), 3.0);
    // Whole numbers convert the other way: a float without a fraction comes back as an int.
    V two = kit::require_whole_number(V(2.0), "n", 0);
    EXPECT_TRUE(two.is_int());
    EXPECT_EQ(two.as_i64(), 2);
    // 1e20 is above the 64-bit integer limit of about 9.2e18, so the result is compared as text
    // instead of through as_i64. The double holds 1e20 exactly, hence the clean digits.
    V big = kit::require_whole_number(V(1e20), "n", 0);
    EXPECT_EQ(format(big, ""), "100000000000000000000");
    EXPECT_EQ(kit::require_probability(V(1), "p", false).float_value(), 1.0);
}

TEST(CredibilityLevel, DefaultAndMessages) {
    // None stands for a level that was not given and selects 0.95.
    EXPECT_EQ(kit::credibility_level(V()).float_value(), 0.95);
    EXPECT_EQ(kit::credibility_level(V(0.9)).float_value(), 0.9);
    // A level of 95 is refused, not read as a percentage. True and NaN stop earlier, at the
    // finiteness test, whose message uses the shorter name "level".
    const char* level_message = "the credibility level must be strictly between 0 and 1 (0.95 for 95%)";
    run_check_cases({
        {"1", [] { return kit::credibility_level(V(1)); }, level_message},
        {"0", [] { return kit::credibility_level(V(0)); }, level_message},
        {"95", [] { return kit::credibility_level(V(95)); }, level_message},
        {"true", [] { return kit::credibility_level(V::boolean(true)); }, "level must be a finite number"},
        {"nan", [] { return kit::credibility_level(V(std::nan(""))); }, "level must be a finite number"},
    });
}

TEST(SuccessesTrials, OrderOfChecks) {
    // Builds the deferred call for one row. The inner lambda must copy the four values, because
    // the parameters are gone by the time the row runs. It returns alpha alone, since the check's
    // result is a struct and a row needs a single value.
    auto check = [](V a, V b, V k, V n) { return [=] { return kit::require_successes_trials(a, b, k, n).alpha; }; };
    // In the "trials first" row both counts are bad, 1.5 successes and -2 trials, and the message
    // about trials must win. Zero successes in zero trials is valid input, as 0 does not exceed 0.
    run_check_cases({
        {"too many", check(V(1), V(1), V(5), V(3)), "successes cannot exceed trials"},
        {"alpha", check(V(0), V(1), V(1), V(1)), "alpha must be positive"},
        {"trials first", check(V(1), V(1), V(1.5), V(-2)), "the number of trials must be a whole number >= 0"},
        {"no data", check(V(1), V(1), V(0), V(0)), nullptr},
    });
    // Shapes and counts convert in opposite directions: the int shape 1 becomes a float, and the
    // counts 2.0 and 3.0 become ints.
    auto out = kit::require_successes_trials(V(1), V(1), V(2.0), V(3.0));
    EXPECT_TRUE(out.alpha.is_float());
    EXPECT_TRUE(out.successes.is_int());
    EXPECT_EQ(out.successes.as_i64(), 2);
    EXPECT_EQ(out.trials.as_i64(), 3);
}

TEST(ListChecks, Messages) {
    using kit::require_matrix;
    using kit::require_number_list;
    using kit::require_probability_vector;
    const double nan = std::nan("");
    // A None for the expected length, or for the rows and columns of a matrix, leaves that size
    // unchecked.
    V none;
    // Where an input breaks two rules, the row fixes which one is reported: a bad item comes
    // before a wrong length, and the minimum length before the expected one.
    run_check_cases({
        {"str", [=] { return require_number_list(V::str("1, 2"), "the data", none, 1); },
         "the data must be a list of numbers"},
        {"dict", [=] { return require_number_list(V::dict({}), "the data", none, 1); },
         "the data must be a list of numbers"},
        {"item",
         [=] {
             return require_number_list(V::list({V(1), V::str("x")}), "the data", none, 1);
         },
         "the data must be a finite number"},
        {"bool item",
         [=] {
             return require_number_list(V::list({V(1), V::boolean(true)}), "the data", none, 1);
         },
         "the data must be a finite number"},
        {"empty", [=] { return require_number_list(V::list({}), "the data", none, 1); },
         "the data needs at least 1 values"},
        {"item before length", [=] { return require_number_list(floats({nan}), "the data", V(3), 1); },
         "the data must be a finite number"},
        {"expected",
         [=] {
             // Two values satisfy the minimum of 1, so only the expected length of 3 can refuse
             // them.
             return require_number_list(floats({1, 2}), "the data", V(3), 1);
         },
         "the data must have 3 values (one per entry of the other list)"},
        {"minimum before expected", [=] { return require_number_list(floats({1}), "the data", V(3), 2); },
         "the data needs at least 2 values"},
        {"negative",
         [=] {
             // These add up to 1, so the sum test alone would let them through; the sign has to be
             // tested separately.
             return require_probability_vector(floats({1.2, -0.2}), "the priors", none);
         },
         "the priors must not be negative"},
        {"sum",
         [=] {
             return require_probability_vector(floats({0.5, 0.6}), "the priors", none);
         },
         "the priors must sum to 1 (they sum to 1.1)"},
        {"sum prints as 1",
         [=] {
             // The sum is 0.9999999, short of 1 by 1e-7, which is outside the tolerance, yet the
             // message prints it with fewer digits and shows 1. The next row is the accepted side:
             // ten times 0.1 may miss 1 only by rounding.
             return require_probability_vector(floats({0.3333333, 0.3333333, 0.3333333}), "the priors", none);
         },
         "the priors must sum to 1 (they sum to 1)"},
        {"tenths", [=] { return require_probability_vector(V::list(std::vector<V>(10, V(0.1))), "p", none); }, nullptr},
        {"empty vector", [=] { return require_probability_vector(V::list({}), "p", none); },
         "p needs at least 1 values"},
        {"ragged",
         [=] {
             // The row count and the first row both fit the expected 2 by 2, so the short second
             // row is what gets refused.
             return require_matrix(V::list({floats({1, 2}), floats({3})}), "m", V(2), V(2));
         },
         "m must be rectangular"},
        {"rows",
         [=] {
             return require_matrix(V::list({floats({1, 2})}), "m", V(2), V(2));
         },
         "m must have 2 rows"},
        {"columns",
         [=] {
             // Both rows have one entry, so the matrix is rectangular and fails only on the
             // expected width.
             return require_matrix(V::list({floats({1}), floats({2})}), "m", V(2), V(2));
         },
         "m must have 2 columns"},
        {"no rows", [=] { return require_matrix(V::list({}), "m", none, none); },
         "m must be a matrix (rows of numbers)"},
        {"flat",
         [=] {
             return require_matrix(floats({1, 2}), "m", none, none);
         },
         "m must be a matrix (rows of numbers)"},
        {"empty row", [=] { return require_matrix(V::list({V::list({})}), "m", none, none); }, "m must be rectangular"},
        {"empty rows",
         [=] {
             // Rows of equal length are not enough: a matrix of width 0 is refused with the same
             // message as a ragged one.
             return require_matrix(V::list({V::list({}), V::list({})}), "m", none, none);
         },
         "m must be rectangular"},
        {"nan entry",
         [=] {
             return require_matrix(V::list({floats({1, nan})}), "m", none, none);
         },
         "m must be a finite number"},
    });
}

TEST(ListChecks, ConvertedValues) {
    // A tuple is accepted like a list and comes back as one, with its ints turned into floats. The
    // "r" format shows both, through the square brackets and the trailing .0.
    V list = kit::require_number_list(V::tuple({V(1), V(2)}), "x", V(), 1);
    EXPECT_EQ(format(list, "r"), "[1.0, 2.0]");
    V matrix = kit::require_matrix(V::list({V::list({V(1), V(2)}), V::tuple({V(3), V(4)})}), "m", V(2), V(2));
    EXPECT_EQ(format(matrix, "r"), "[[1.0, 2.0], [3.0, 4.0]]");
}
}  // namespace
}  // namespace bayes
