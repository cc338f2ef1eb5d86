// The entries of src/procedures/monte_carlo.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, Monte Carlo: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(MonteCarloEntries, StatedCases) {
    run_solved({
        {"integral worked",
         monte_carlo_integration,
         {{"values", floats({1, 3})}, {"lower", V(0)}, {"upper", V(2)}},
         {{"estimate", 4.0}, {"standard_error", 2.0}, Int("n", 2)}},
        {"integral 4",
         monte_carlo_integration,
         {{"values", floats({1.2, 0.8, 1.9, 1.4})}, {"lower", V(0.0)}, {"upper", V(2.0)}},
         {{"estimate", 2.65}, {"standard_error", 0.457347424467}, Int("n", 4)}},
        {"integral 1..4",
         monte_carlo_integration,
         {{"values", floats({3, 5, 4, 6})}, {"lower", V(1.0)}, {"upper", V(4.0)}},
         {{"estimate", 13.5}, {"standard_error", 1.9364916731}, Int("n", 4)}},
        {"equal values",
         monte_carlo_integration,
         {{"values", floats({2, 2})}, {"lower", V(0.0)}, {"upper", V(1.0)}},
         {{"estimate", 2.0}, {"standard_error", 0.0}, Int("n", 2)}},
        {"draws worked",
         monte_carlo_sample_size,
         {{"sigma", V(10.0)}, {"half_width", V(0.5)}, {"level", V(0.95)}},
         {Int("draws", 1537), {"z", 1.95996398454}, {"standard_error_target", 0.255106728462}}},
        {"draws default level",
         monte_carlo_sample_size,
         {{"sigma", V(10.0)}, {"half_width", V(0.5)}},
         {Int("draws", 1537), {"z", 1.95996398454}, {"standard_error_target", 0.255106728462}}},
        {"draws 99",
         monte_carlo_sample_size,
         {{"sigma", V(2.0)}, {"half_width", V(0.05)}, {"level", V(0.99)}},
         {Int("draws", 10616), {"z", 2.57582930355}, {"standard_error_target", 0.0194112241565}}},
        {"draws 0",
         monte_carlo_sample_size,
         {{"sigma", V(0.00001)}, {"half_width", V(1.0)}},
         {Int("draws", 0), {"z", 1.95996398454}, {"standard_error_target", 0.510213456925}}},
        {"is worked",
         importance_sampling_estimate,
         {{"values", floats({0, 1})},
          {"target_density", floats({0.5, 0.5})},
          {"proposal_density", floats({0.25, 0.75})}},
         {{"estimate", 0.25}, {"unnormalized_estimate", 0.333333333333}, {"effective_sample_size", 1.6}}},
        {"is 3",
         importance_sampling_estimate,
         {{"values", floats({1, 2, 3})},
          {"target_density", floats({0.2, 0.5, 0.3})},
          {"proposal_density", floats({0.4, 0.4, 0.2})}},
         {{"estimate", 2.30769230769}, {"unnormalized_estimate", 2.5}, {"effective_sample_size", 2.6}}},
        {"is equal",
         importance_sampling_estimate,
         {{"values", floats({5, 7})}, {"target_density", floats({1, 1})}, {"proposal_density", floats({1, 1})}},
         {{"estimate", 6.0}, {"unnormalized_estimate", 6.0}, {"effective_sample_size", 2.0}}},
        {"is unnormalised",
         importance_sampling_estimate,
         {{"values", floats({5, 7})}, {"target_density", floats({2, 4})}, {"proposal_density", floats({1, 1})}},
         {{"estimate", 6.33333333333}, {"unnormalized_estimate", 19.0}, {"effective_sample_size", 1.8}}},
        {"is zero target",
         importance_sampling_estimate,
         {{"values", floats({5, 7})}, {"target_density", floats({0, 1})}, {"proposal_density", floats({1, 1})}},
         {{"estimate", 7.0}, {"unnormalized_estimate", 3.5}, {"effective_sample_size", 1.0}}},
        {"cv worked",
         control_variate_estimate,
         {{"y", floats({1, 2, 3})}, {"c", floats({1, 2, 3})}, {"control_mean", V(2.5)}},
         {{"estimate", 2.5}, {"coefficient", 1.0}, {"plain_estimate", 2.0}, {"variance_reduction", 0.0}}},
        {"cv no correction",
         control_variate_estimate,
         {{"y", floats({2.1, 3.9, 6.2, 8.1})}, {"c", floats({1, 2, 3, 4})}, {"control_mean", V(2.5)}},
         {{"estimate", 5.075},
          {"coefficient", 2.03},
          {"plain_estimate", 5.075},
          {"variance_reduction", 0.00208257658312}}},
        {"cv 131",
         control_variate_estimate,
         {{"y", floats({1, 2, 2, 3})}, {"c", floats({0.1, 0.4, 0.5, 0.9})}, {"control_mean", V(0.5)}},
         {{"estimate", 2.06106870229},
          {"coefficient", 2.4427480916},
          {"plain_estimate", 2.0},
          {"variance_reduction", 0.0229007633588}}},
        {"cv negative",
         control_variate_estimate,
         {{"y", floats({3, 1, 2})}, {"c", floats({1, 2, 3})}, {"control_mean", V(2.0)}},
         {{"estimate", 2.0}, {"coefficient", -0.5}, {"plain_estimate", 2.0}, {"variance_reduction", 0.75}}},
        {"cv tenths",
         control_variate_estimate,
         {{"y", floats({1, 2, 3})}, {"c", floats({0.1, 0.1, 0.1})}, {"control_mean", V(0.5)}},
         {{"estimate", 2.0}, {"coefficient", 0.0}, {"plain_estimate", 2.0}, {"variance_reduction", 1.0}}},
    });
}

// c = 0.3 y exactly in decimal: r^2 rounds to one unit above 1 and 1 - r^2 would show
// -2^-52, a negative share of variance. Expected values: gen/closed_forms.py, Monte Carlo.
TEST(MonteCarloEntries, ExactLinearControlLeavesNoVariance) {
    run_solved(
        {{"three tenths",
          control_variate_estimate,
          {{"y", floats({0.3, 0.1, 0.9, 0.4})}, {"c", floats({0.09, 0.03, 0.27, 0.12})}, {"control_mean", V(0.1)}},
          {{"estimate", 0.333333333333},
           {"coefficient", 3.33333333333},
           {"plain_estimate", 0.425},
           {"variance_reduction", 0.0}}}});
}

// Weights and controls whose products or squares leave the range of doubles, and a correction
// that cancels the plain mean. Expected values by hand: the weights 1e-300 / 0.25 and
// 1e300 / 0.75 put 4e-300 / 2 on the unnormalised mean and 3e-600 (0) on the estimate; y = c
// gives the coefficient 1 and the estimate the control mean itself; with c = (1, 3, 2) 1e-300
// the coefficient is 1e-300 / 2e-600 and the estimate 2 - 5e299 (2e-300 - 2.5); y = 1e308 c with
// c = (1, 0, 1) gives the coefficient 1e308, the estimate 1e308 mu and the plain mean 2e308 / 3,
// values above 2^1023 that are scaled by 2^-1024 on the way. Outputs (a, b, 0) twice against a
// control (p, q) three times have sum y c = (a + b)(p + q) = sum y sum c / 6: no covariance at all,
// the coefficient exactly 0 and the estimate the plain mean (a + b) / 3 = 47909.3580169 (in exact rationals, to 12
// digits).
TEST(MonteCarloEntries, WeightsAndControlsAtTheEndsOfTheDoubleRange) {
    run_solved({
        {"is tiny weight on the only nonzero value",
         importance_sampling_estimate,
         {{"values", floats({1, 0})},
          {"target_density", floats({1e-300, 1e300})},
          {"proposal_density", floats({0.25, 0.75})}},
         {{"estimate", 0.0}, {"unnormalized_estimate", 2e-300}, {"effective_sample_size", 1.0}}},
        {"is proposal densities 1e-300 and 1e300",
         importance_sampling_estimate,
         {{"values", floats({0, 1})},
          {"target_density", floats({0.5, 0.5})},
          {"proposal_density", floats({1e-300, 1e300})}},
         {{"estimate", 0.0}, {"unnormalized_estimate", 2.5e-301}, {"effective_sample_size", 1.0}}},
        {"cv control mean at the control's average",
         control_variate_estimate,
         {{"y", floats({1, 2, 3})}, {"c", floats({1, 2, 3})}, {"control_mean", V(1e-20)}},
         {{"estimate", 1e-20}, {"coefficient", 1.0}, {"plain_estimate", 2.0}, {"variance_reduction", 0.0}}},
        {"cv control values far below the control mean",
         control_variate_estimate,
         {{"y", floats({1, 2, 3})}, {"c", floats({1e-300, 3e-300, 2e-300})}, {"control_mean", V(2.5)}},
         {{"estimate", 1.25e300}, {"coefficient", 5e299}, {"plain_estimate", 2.0}, {"variance_reduction", 0.75}}},
        {"cv outputs near the largest double",
         control_variate_estimate,
         {{"y", floats({1e308, 0, 1e308})}, {"c", floats({1, 0, 1})}, {"control_mean", V(0.5)}},
         {{"estimate", 5e307},
          {"coefficient", 1e308},
          {"plain_estimate", 6.66666666667e307},
          {"variance_reduction", 0.0}}},
        {"cv control with no covariance",
         control_variate_estimate,
         {{"y", floats({1.0000000000000004, 143727.07405068292, 0, 1.0000000000000004, 143727.07405068292, 0})},
          {"c", floats({-0.9999999999999999, 1.0000000000000002, -0.9999999999999999, 1.0000000000000002,
                        -0.9999999999999999, 1.0000000000000002})},
          {"control_mean", V(0.9999999999999997)}},
         {{"estimate", 47909.3580169},
          {"coefficient", 0.0},
          {"plain_estimate", 47909.3580169},
          {"variance_reduction", 1.0}}},
    });
}

// Values whose mean lies below the normal doubles over a wide interval: the mean of (2^-1074, 0, 0)
// rounds to 0, though the integral over a width of 3 2^1000 is 2^-74 (by hand), and so is its
// standard error, 3 2^1000 (2^-1074 / sqrt 3) / sqrt 3.
TEST(MonteCarloEntries, SubnormalValuesOverAWideInterval) {
    run_solved({{"integral of subnormal values",
                 monte_carlo_integration,
                 {{"values", floats({5e-324, 0, 0})}, {"lower", V(0.0)}, {"upper", V(std::ldexp(3.0, 1000))}},
                 {{"estimate", 5.29395592034e-23}, {"standard_error", 5.29395592034e-23}, Int("n", 3)}}});
}

// Expected values: gen/closed_forms.py, Monte Carlo: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
// A level so small that 1 + level rounds to 1 would make z exactly 0 and the target
// standard error a division by zero; z is then level sqrt(pi/2) to the last bit.
// A ratio sigma / half-width whose square leaves the double range is refused.
TEST(MonteCarloEntries, ExtremeSampleSizeInputs) {
    run_solved({{"level 1e-17",
                 monte_carlo_sample_size,
                 {{"sigma", V(1.0)}, {"half_width", V(1.0)}, {"level", V(1e-17)}},
                 {Int("draws", 0), {"z", 1.25331413732e-17}, {"standard_error_target", 7.97884560803e+16}}}});
    // The largest level below 1: (1 + level) / 2 rounds to 1, z comes from the lower tail.
    run_solved({{"level 1 - 2^-53",
                 monte_carlo_sample_size,
                 {{"sigma", V(1.0)}, {"half_width", V(1.0)}, {"level", V(std::nextafter(1.0, 0.0))}},
                 {Int("draws", 69), {"z", 8.29236107581}, {"standard_error_target", 0.12059291568}}}});
    const char* beyond =
        "the required number of draws lies beyond the range of numbers: the half-width is too small against "
        "the standard deviation";
    run_refused({
        {"square overflows", monte_carlo_sample_size, {{"sigma", V(1e200)}, {"half_width", V(1e-10)}}, beyond},
        {"ratio overflows", monte_carlo_sample_size, {{"sigma", V(1e308)}, {"half_width", V(1e-308)}}, beyond},
    });
    // A count past 64 bits is still an exact integer.
    PyResult big = monte_carlo_sample_size(V::dict({{"sigma", V(1e20)}, {"half_width", V(1.0)}}).py());
    ASSERT_TRUE(big.ok());
    V draws = V(big.value())["draws"];
    EXPECT_TRUE(draws.is_bigint());
}

TEST(MonteCarloEntries, Refusals) {
    run_refused({
        {"values not list",
         monte_carlo_integration,
         {{"values", V(1.0)}, {"lower", V(0)}, {"upper", V(1)}},
         "the function values must be a list of numbers"},
        {"one value",
         monte_carlo_integration,
         {{"values", floats({1})}, {"lower", V(0)}, {"upper", V(1)}},
         "the function values needs at least 2 values"},
        {"lower",
         monte_carlo_integration,
         {{"values", floats({1, 2})}, {"lower", V::str("a")}, {"upper", V(1)}},
         "the lower limit must be a finite number"},
        {"upper",
         monte_carlo_integration,
         {{"values", floats({1, 2})}, {"lower", V(0)}, {"upper", V(INFINITY)}},
         "the upper limit must be a finite number"},
        {"reversed",
         monte_carlo_integration,
         {{"values", floats({1, 2})}, {"lower", V(2)}, {"upper", V(0)}},
         "the upper limit must exceed the lower limit"},
        {"equal limits",
         monte_carlo_integration,
         {{"values", floats({1, 2})}, {"lower", V(1)}, {"upper", V(1)}},
         "the upper limit must exceed the lower limit"},
        {"sigma",
         monte_carlo_sample_size,
         {{"sigma", V(0)}, {"half_width", V(0)}},
         "the standard deviation must be positive"},
        {"half-width",
         monte_carlo_sample_size,
         {{"sigma", V(1)}, {"half_width", V(0)}},
         "the half-width must be positive"},
        {"level nan",
         monte_carlo_sample_size,
         {{"sigma", V(1)}, {"half_width", V(1)}, {"level", V(std::nan(""))}},
         "level must be a finite number"},
        {"level 95",
         monte_carlo_sample_size,
         {{"sigma", V(1)}, {"half_width", V(1)}, {"level", V(95)}},
         "the credibility level must be strictly between 0 and 1 (0.95 for 95%)"},
        {"is proposal zero",
         importance_sampling_estimate,
         {{"values", floats({1, 2})}, {"target_density", floats({0.2, 0.5})}, {"proposal_density", floats({0.4, 0})}},
         "proposal densities must be positive and target densities non-negative (not all zero)"},
        {"is target negative",
         importance_sampling_estimate,
         {{"values", floats({1, 2})}, {"target_density", floats({-0.2, 0.5})}, {"proposal_density", floats({0.4, 1})}},
         "proposal densities must be positive and target densities non-negative (not all zero)"},
        {"is target all zero",
         importance_sampling_estimate,
         {{"values", floats({1, 2})}, {"target_density", floats({0, 0})}, {"proposal_density", floats({0.4, 1})}},
         "proposal densities must be positive and target densities non-negative (not all zero)"},
        {"is target count",
         importance_sampling_estimate,
         {{"values", floats({1, 2})}, {"target_density", floats({1, 1, 1})}, {"proposal_density", floats({1, 1})}},
         "the target densities must have 2 values (one per entry of the other list)"},
        {"is proposal empty",
         importance_sampling_estimate,
         {{"values", floats({1, 2})}, {"target_density", floats({1, 1})}, {"proposal_density", floats({})}},
         "the proposal densities needs at least 1 values"},
        {"cv constant control",
         control_variate_estimate,
         {{"y", floats({1, 2, 3})}, {"c", floats({1, 1, 1})}, {"control_mean", V(2.5)}},
         "the outputs and the control must both vary"},
        {"cv constant outputs",
         control_variate_estimate,
         {{"y", floats({0.3, 0.3, 0.3})}, {"c", floats({1, 2, 3})}, {"control_mean", V(2.5)}},
         "the outputs and the control must both vary"},
        {"cv two outputs",
         control_variate_estimate,
         {{"y", floats({1, 2})}, {"c", floats({1, 2})}, {"control_mean", V(2.5)}},
         "the outputs needs at least 3 values"},
        {"cv control count",
         control_variate_estimate,
         {{"y", floats({1, 2, 3})}, {"c", floats({1, 2})}, {"control_mean", V(2.5)}},
         "the control values must have 3 values (one per entry of the other list)"},
        {"cv mean",
         control_variate_estimate,
         {{"y", floats({1, 2, 3})}, {"c", floats({1, 2, 3})}, {"control_mean", V::none()}},
         "the known control mean must be a finite number"},
    });
}
}  // namespace
}  // namespace bayes
