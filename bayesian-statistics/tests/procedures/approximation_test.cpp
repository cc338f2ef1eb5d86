// The entries of src/procedures/approximation.cpp called directly with argument dicts.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Expected values: gen/closed_forms.py, approximation: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(ApproximationEntries, StatedCasesAndRefusals) {
    run_solved({
        {"laplace",
         laplace_approximation_beta,
         {{"alpha", V(3.0)}, {"beta", V(3.0)}, {"level", V(0.95)}},
         {{"mode", 0.5}, {"laplace_sd", 0.25}, {"lower", 0.010009003865}, {"upper", 0.989990996135}}},
        {"laplace 0.9",
         laplace_approximation_beta,
         {{"alpha", V(3.0)}, {"beta", V(3.0)}, {"level", V(0.9)}},
         {{"mode", 0.5}, {"laplace_sd", 0.25}, {"lower", 0.0887865932621}, {"upper", 0.911213406738}}},
        {"laplace 21 11",
         laplace_approximation_beta,
         {{"alpha", V(21.0)}, {"beta", V(11.0)}},
         {{"mode", 0.666666666667},
          {"laplace_sd", 0.0860662965824},
          {"lower", 0.497979825082},
          {"upper", 0.835353508251}}},
        {"laplace 10 4",
         laplace_approximation_beta,
         {{"alpha", V(10.0)}, {"beta", V(4.0)}, {"level", V(0.95)}},
         {{"mode", 0.75}, {"laplace_sd", 0.125}, {"lower", 0.505004501932}, {"upper", 0.994995498068}}},
        {"laplace 1.5",
         laplace_approximation_beta,
         {{"alpha", V(1.5)}, {"beta", V(1.5)}},
         {{"mode", 0.5}, {"laplace_sd", 0.5}, {"lower", -0.47998199227}, {"upper", 1.47998199227}}},
        {"beta prior",
         beta_prior_from_mean_sd,
         {{"mean", V(0.3)}, {"sd", V(0.1)}},
         {{"alpha", 6.0}, {"beta", 14.0}, {"prior_sample_size", 20.0}}},
        {"beta prior 0.8",
         beta_prior_from_mean_sd,
         {{"mean", V(0.8)}, {"sd", V(0.05)}},
         {{"alpha", 50.4}, {"beta", 12.6}, {"prior_sample_size", 63.0}}},
        {"beta prior 0.51",
         beta_prior_from_mean_sd,
         {{"mean", V(0.51)}, {"sd", V(0.1)}},
         {{"alpha", 12.2349}, {"beta", 11.7551}, {"prior_sample_size", 23.99}}},
        {"beta prior 0.169",
         beta_prior_from_mean_sd,
         {{"mean", V(0.8)}, {"sd", V(0.169)}},
         {{"alpha", 3.68163579707}, {"beta", 0.920408949266}, {"prior_sample_size", 4.60204474633}}},
        // A tiny deviation whose square is still a normal double stays an answer.
        {"beta prior 1e-150",
         beta_prior_from_mean_sd,
         {{"mean", V(0.3)}, {"sd", V(1e-150)}},
         {{"alpha", 6.3e+298}, {"beta", 1.47e+299}, {"prior_sample_size", 2.1e+299}}},
    });
    const char* interior = "the Laplace approximation needs an interior mode: alpha > 1 and beta > 1";
    const char* variance = "the variance must be smaller than mean x (1 - mean) for a beta distribution";
    const char* tiny =
        "the prior standard deviation is too small: alpha and beta would exceed the range of floating-point numbers";
    run_refused({
        {"laplace alpha 1", laplace_approximation_beta, {{"alpha", V(1.0)}, {"beta", V(4.0)}}, interior},
        {"laplace beta 0.5", laplace_approximation_beta, {{"alpha", V(4.0)}, {"beta", V(0.5)}}, interior},
        {"laplace alpha 0",
         laplace_approximation_beta,
         {{"alpha", V(0.0)}, {"beta", V(0.5)}, {"level", V(95.0)}},
         "alpha must be positive"},
        {"laplace level",
         laplace_approximation_beta,
         {{"alpha", V(3.0)}, {"beta", V(0.5)}, {"level", V(95.0)}},
         "the credibility level must be strictly between 0 and 1 (0.95 for 95%)"},
        {"variance above", beta_prior_from_mean_sd, {{"mean", V(0.5)}, {"sd", V(0.6)}}, variance},
        {"variance equal", beta_prior_from_mean_sd, {{"mean", V(0.5)}, {"sd", V(0.5)}}, variance},
        {"mean 1.2",
         beta_prior_from_mean_sd,
         {{"mean", V(1.2)}, {"sd", V(-1.0)}},
         "the prior mean must be strictly between 0 and 1"},
        {"mean 0",
         beta_prior_from_mean_sd,
         {{"mean", V(0.0)}, {"sd", V(0.1)}},
         "the prior mean must be strictly between 0 and 1"},
        {"mean 1",
         beta_prior_from_mean_sd,
         {{"mean", V(1.0)}, {"sd", V(0.1)}},
         "the prior mean must be strictly between 0 and 1"},
        {"sd 0",
         beta_prior_from_mean_sd,
         {{"mean", V(0.5)}, {"sd", V(0.0)}},
         "the prior standard deviation must be positive"},
        {"sd -0.1",
         beta_prior_from_mean_sd,
         {{"mean", V(0.5)}, {"sd", V(-0.1)}},
         "the prior standard deviation must be positive"},
        // The square underflows to 0 (a division by zero) or to a subnormal (infinite
        // parameters): both are refused with a reason.
        {"sd 1e-170", beta_prior_from_mean_sd, {{"mean", V(0.3)}, {"sd", V(1e-170)}}, tiny},
        {"sd 1e-160", beta_prior_from_mean_sd, {{"mean", V(0.3)}, {"sd", V(1e-160)}}, tiny},
    });
}
}  // namespace
}  // namespace bayes
