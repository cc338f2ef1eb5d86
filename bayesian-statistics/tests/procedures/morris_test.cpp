// The entries of src/procedures/morris.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, Morris: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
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
