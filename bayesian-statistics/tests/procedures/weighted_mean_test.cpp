// The entries of src/procedures/weighted_mean.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: the closed forms in mpmath, rounded to the 12 digits the entries keep
// (gen/closed_forms.py reads this table and checks every row).
TEST(WeightedMeanEntries, StatedCases) {
    // Each value is weighted by 1 / u^2. For three measurements the weights are 25, 100 and 6.25,
    // with sum 131.25: the mean is 1300.625 / 131.25 = 9.90952380952 and its uncertainty 1 /
    // sqrt(131.25). The Birge ratio is sqrt(chi_square / (n - 1)), here sqrt(5.4880952381 / 2),
    // and is 0 when the values agree exactly.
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
    // Comparing the printed list fixes the order of the names as well as their spelling.
    EXPECT_EQ(format(distribution_names(), "r"), "['rectangular', 'triangular', 'arcsine']");
}

TEST(WeightedMeanEntries, Refusals) {
    // A zero uncertainty would give an infinite weight, and a single measurement would leave n - 1
    // = 0 under the Birge ratio, so both are refused. In the last row the uncertainties are not a
    // list, yet the infinite measurement is reported: the measurements are read first.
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
