// Procedure entries of the inference capabilities: each takes the argument dict (input
// symbol to value) and returns the cleaned result dict, or the first error met. A Value
// error is the user's invalid input; every other kind is an internal failure.
#pragma once

#include "kit/kit.hpp"

namespace bayes {

// Beta-binomial family
PyResult beta_binomial_posterior(PyValue args);
PyResult beta_binomial_evidence(PyValue args);
PyResult map_beta_binomial(PyValue args);
PyResult beta_binomial_predictive(PyValue args);
PyResult beta_posterior_tail_probability(PyValue args);
PyResult ab_test_probability_beta(PyValue args);
PyResult rule_of_succession(PyValue args);

// Credible intervals
PyResult beta_credible_interval(PyValue args);
PyResult beta_binomial_credible_interval(PyValue args);
PyResult gamma_credible_interval(PyValue args);
PyResult gamma_poisson_credible_interval(PyValue args);
PyResult beta_hdi(PyValue args);
PyResult gamma_hdi(PyValue args);
PyResult jeffreys_interval(PyValue args);

// Bodies, for callers that already hold the inputs (they take them in the entry's
// reading order and return the result dict before cleaning).
V beta_binomial_posterior_body(const V& alpha, const V& beta, const V& successes,
                               const V& trials);
V beta_binomial_evidence_body(const V& alpha, const V& beta, const V& successes,
                              const V& trials);
V map_beta_binomial_body(const V& alpha, const V& beta, const V& successes, const V& trials);
V beta_binomial_predictive_body(const V& alpha, const V& beta, const V& future_trials,
                                const V& future_successes);
V beta_posterior_tail_probability_body(const V& alpha, const V& beta, const V& threshold,
                                       const V& successes, const V& trials);
V ab_test_probability_beta_body(const V& alpha_a, const V& beta_a, const V& alpha_b,
                                const V& beta_b);
V beta_credible_interval_body(const V& alpha, const V& beta, const V& level);
V beta_binomial_credible_interval_body(const V& alpha, const V& beta, const V& successes,
                                       const V& trials, const V& level);
V gamma_poisson_credible_interval_body(const V& shape, const V& rate, const V& counts,
                                       const V& level);
// The checked (shape, rate, counts) of the gamma-Poisson procedures.
struct GammaPoissonInputs {
  V shape, rate, counts;
};
GammaPoissonInputs require_gamma_poisson_inputs(const V& shape, const V& rate, const V& counts);

// The largest count of terms a finite sum of the predictive and A/B procedures takes:
// each term costs several log-gamma evaluations and the predictive keeps every term,
// so an unbounded count would stall the compute job or exhaust memory.
inline constexpr long long kMaxSumTerms = 1000000;

}  // namespace bayes
