// The Beta and Gamma kernels' entries at ordinary inputs, whose paths must not slow down, and at
// the combined extremes that take the asymptotic expansions, the vanishing-shape forms and the
// Stirling-series forms (each reply within a second: the A/B sum of a million terms among them).
#include <benchmark/benchmark.h>

#include <string_view>
#include <utility>
#include <vector>

#include "entry_cases.hpp"
#include "kit/kit.hpp"
#include "procedures/procedures.hpp"

namespace {

using bayes::V;

// ordinary inputs
ENTRY_CASE(tail_8_4_0_5, beta_posterior_tail_probability, {"alpha", V(8.0)}, {"beta", V(4.0)}, {"threshold", V(0.5)});
// A flat prior updated by 7 successes in 10 trials gives Beta(1 + 7, 1 + 3) = Beta(8, 4), the
// shapes the case above passes directly.
ENTRY_CASE(tail_1_1_7_10_0_6, beta_posterior_tail_probability, {"alpha", V(1.0)}, {"beta", V(1.0)},
           {"threshold", V(0.6)}, {"successes", V(7)}, {"trials", V(10)});
ENTRY_CASE(tail_300_900_0_26, beta_posterior_tail_probability, {"alpha", V(300.0)}, {"beta", V(900.0)},
           {"threshold", V(0.26)});
// Same mean of 0.25 as the case above, but the standard deviation falls from about 0.0125 to
// 0.0022, so 0.26 moves from 0.8 to about 4.6 deviations out.
ENTRY_CASE(tail_1e4_3e4_0_26, beta_posterior_tail_probability, {"alpha", V(1e4)}, {"beta", V(3e4)},
           {"threshold", V(0.26)});
ENTRY_CASE(beta_ci_3_9_0_95, beta_credible_interval, {"alpha", V(3.0)}, {"beta", V(9.0)}, {"level", V(0.95)});
ENTRY_CASE(beta_ci_1e5_1e5_0_95, beta_credible_interval, {"alpha", V(1e5)}, {"beta", V(1e5)}, {"level", V(0.95)});
ENTRY_CASE(beta_hdi_3_9_0_95, beta_hdi, {"alpha", V(3.0)}, {"beta", V(9.0)}, {"level", V(0.95)});
ENTRY_CASE(gamma_ci_3_0_9, gamma_credible_interval, {"shape", V(3.0)}, {"rate", V(0.5)}, {"level", V(0.9)});
// With a shape this small the mass crowds towards zero: the 5% quantile lies below 1e-130, yet is
// still a normal double.
ENTRY_CASE(gamma_ci_0_01_0_9, gamma_credible_interval, {"shape", V(0.01)}, {"rate", V(1.0)}, {"level", V(0.9)});
ENTRY_CASE(rate_greater_10_2_12_3, probability_rate_greater_gamma, {"shape1", V(10.0)}, {"rate1", V(2.0)},
           {"shape2", V(12.0)}, {"rate2", V(3.0)});
ENTRY_CASE(ab_21_81_31_71, ab_test_probability_beta, {"alpha_a", V(21.0)}, {"beta_a", V(81.0)}, {"alpha_b", V(31.0)},
           {"beta_b", V(71.0)});
// A is uniform here, so P(B > A) equals the mean of B, 1000000/1000001, which gives a value to
// check the long sum against.
ENTRY_CASE(ab_1_1_1000000_1, ab_test_probability_beta, {"alpha_a", V(1.0)}, {"beta_a", V(1.0)},
           {"alpha_b", V(1000000.0)}, {"beta_b", V(1.0)});
ENTRY_CASE(evidence_1_1_3_12, beta_binomial_evidence, {"alpha", V(1.0)}, {"beta", V(1.0)}, {"successes", V(3)},
           {"trials", V(12)});
ENTRY_CASE(point_null_9_20_0_25, bayes_factor_point_null_binomial, {"successes", V(9)}, {"trials", V(20)},
           {"p0", V(0.25)}, {"alpha", V(2.0)}, {"beta", V(2.0)});
ENTRY_CASE(kl_2_3_4_5, kl_divergence_beta, {"alpha1", V(2.0)}, {"beta1", V(3.0)}, {"alpha2", V(4.0)},
           {"beta2", V(5.0)});
// Prior odds of 1/99 times a likelihood ratio of 0.9/0.05 = 18 for each positive give 324/99, a
// posterior of about 0.766.
ENTRY_CASE(sequential_0_01_0_9_0_95_2, sequential_test_posterior, {"prevalence", V(0.01)}, {"sensitivity", V(0.9)},
           {"specificity", V(0.95)}, {"positives", V(2)});

// combined extremes
ENTRY_CASE(beta_ci_1e12_3e12_0_95, beta_credible_interval, {"alpha", V(1e12)}, {"beta", V(3e12)}, {"level", V(0.95)});
// The level leaves 1e-15 outside the interval, only about nine steps of a double just below 1.
ENTRY_CASE(beta_hdi_1e12_1e12_1m1e_15, beta_hdi, {"alpha", V(1e12)}, {"beta", V(1e12)},
           {"level", V(0.999999999999999)});
// The shapes differ by 1e8 while the difference of the two draws has a deviation of about 4.5e7,
// so the answer is not simply 0 or 1.
ENTRY_CASE(rate_greater_1e15, probability_rate_greater_gamma, {"shape1", V(1e15)}, {"rate1", V(1.0)},
           {"shape2", V(1.0000001e15)}, {"rate2", V(1.0)});
// The upper tail is about 1.05e-79, so taking it as one minus the lower tail would round to zero.
ENTRY_CASE(tail_1e_80_2_1e_5, beta_posterior_tail_probability, {"alpha", V(1e-80)}, {"beta", V(2.0)},
           {"threshold", V(1e-5)});
ENTRY_CASE(tail_1e_10_1e5_1e_5, beta_posterior_tail_probability, {"alpha", V(1e-10)}, {"beta", V(1e5)},
           {"threshold", V(1e-5)});
// With A uniform the answer is again the mean of B, about 1e6/1e300 = 1e-294, close to the bottom
// of the normal double range.
ENTRY_CASE(ab_1_1_1000000_1e300, ab_test_probability_beta, {"alpha_a", V(1.0)}, {"beta_a", V(1.0)},
           {"alpha_b", V(1000000.0)}, {"beta_b", V(1e300)});
ENTRY_CASE(ab_1e_300_1e300_1_1, ab_test_probability_beta, {"alpha_a", V(1e-300)}, {"beta_a", V(1e300)},
           {"alpha_b", V(1.0)}, {"beta_b", V(1.0)});
// The LL suffix keeps these counts as 64-bit integers. Under the flat prior each success count has
// probability 1/(1e18 + 1).
ENTRY_CASE(evidence_5e17_1e18, beta_binomial_evidence, {"alpha", V(1.0)}, {"beta", V(1.0)},
           {"successes", V(500000000000000000LL)}, {"trials", V(1000000000000000000LL)});
ENTRY_CASE(point_null_1e14, bayes_factor_point_null_binomial, {"successes", V(5)}, {"trials", V(10)}, {"p0", V(0.5)},
           {"alpha", V(1e14)}, {"beta", V(1e14)});
// The divergence grows with the square of the 1e-12 gap, to about 2e-25, far below the rounding
// error of subtracting log-gamma terms directly.
ENTRY_CASE(kl_nearly_equal, kl_divergence_beta, {"alpha1", V(2.0)}, {"beta1", V(3.0)}, {"alpha2", V(2.000000000001)},
           {"beta2", V(3.0)});

}  // namespace

BENCHMARK_MAIN();
