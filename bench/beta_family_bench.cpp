// Ordinary requests of the beta family through their entries (checks, computation, result
// cleaner): the predictive, the MAP estimate, the Laplace approximation, the prior from a mean and
// standard deviation, both divergences, the point-null factor, both evidences, the A/B comparison
// and the equal-tailed interval at shapes below 1, to hold their time against earlier builds.
#include <benchmark/benchmark.h>

#include <string_view>
#include <utility>
#include <vector>

#include "entry_cases.hpp"
#include "kit/kit.hpp"
#include "procedures/procedures.hpp"

namespace {

using bayes::V;
using bench_entries::floats;

ENTRY_CASE(beta_binomial_predictive_8_4_5_3, beta_binomial_predictive, {"alpha", V(8.0)}, {"beta", V(4.0)},
           {"future_trials", V(5)}, {"future_successes", V(3)});
ENTRY_CASE(beta_binomial_predictive_2e3_1e3_200_120, beta_binomial_predictive, {"alpha", V(2000.0)},
           {"beta", V(1000.0)}, {"future_trials", V(200)}, {"future_successes", V(120)});
ENTRY_CASE(map_beta_binomial_2_2_7_10, map_beta_binomial, {"alpha", V(2.0)}, {"beta", V(2.0)}, {"successes", V(7)},
           {"trials", V(10)});
ENTRY_CASE(laplace_approximation_beta_21_11, laplace_approximation_beta, {"alpha", V(21.0)}, {"beta", V(11.0)});
ENTRY_CASE(beta_prior_from_mean_sd_0_3_0_1, beta_prior_from_mean_sd, {"mean", V(0.3)}, {"sd", V(0.1)});
ENTRY_CASE(kl_divergence_normal_0_1_1_2, kl_divergence_normal, {"mean1", V(0.0)}, {"sd1", V(1.0)}, {"mean2", V(1.0)},
           {"sd2", V(2.0)});
ENTRY_CASE(kl_divergence_beta_2_2_3_5, kl_divergence_beta, {"alpha1", V(2.0)}, {"beta1", V(2.0)}, {"alpha2", V(3.0)},
           {"beta2", V(5.0)});
ENTRY_CASE(kl_divergence_beta_0_5_0_5_2_3, kl_divergence_beta, {"alpha1", V(0.5)}, {"beta1", V(0.5)},
           {"alpha2", V(2.0)}, {"beta2", V(3.0)});
ENTRY_CASE(bayes_factor_point_null_9_20_0_25_2_2, bayes_factor_point_null_binomial, {"successes", V(9)},
           {"trials", V(20)}, {"p0", V(0.25)}, {"alpha", V(2.0)}, {"beta", V(2.0)});
ENTRY_CASE(beta_binomial_evidence_1_1_3_12, beta_binomial_evidence, {"alpha", V(1.0)}, {"beta", V(1.0)},
           {"successes", V(3)}, {"trials", V(12)});
ENTRY_CASE(dirichlet_multinomial_evidence_1_1_1, dirichlet_multinomial_evidence, {"alpha", floats({1.0, 1.0, 1.0})},
           {"counts", floats({2.0, 1.0, 0.0})});
ENTRY_CASE(ab_test_probability_beta_21_81_31_71, ab_test_probability_beta, {"alpha_a", V(21.0)}, {"beta_a", V(81.0)},
           {"alpha_b", V(31.0)}, {"beta_b", V(71.0)});
ENTRY_CASE(beta_credible_interval_3_9_0_95, beta_credible_interval, {"alpha", V(3.0)}, {"beta", V(9.0)},
           {"level", V(0.95)});
ENTRY_CASE(beta_credible_interval_0_5_0_5_0_9, beta_credible_interval, {"alpha", V(0.5)}, {"beta", V(0.5)},
           {"level", V(0.9)});
ENTRY_CASE(beta_credible_interval_0_0005_0_3_0_9, beta_credible_interval, {"alpha", V(0.0005)}, {"beta", V(0.3)},
           {"level", V(0.9)});

}  // namespace

BENCHMARK_MAIN();
