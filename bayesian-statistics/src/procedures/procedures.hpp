// Procedure entries of the inference capabilities: each takes the argument dict (input
// symbol to value) and returns the cleaned result dict, or the first error met. A Value
// error is the user's invalid input; every other kind is an internal failure.
#pragma once

#include <string_view>
#include <utility>

#include "kit/kit.hpp"
#include "procedure.hpp"

namespace bayes {

// Bodies, for callers that already hold the inputs (they take them in the entry's
// reading order and return the result dict before cleaning).
V beta_binomial_posterior_body(const V& alpha, const V& beta, const V& successes, const V& trials);
V beta_binomial_evidence_body(const V& alpha, const V& beta, const V& successes, const V& trials);
V map_beta_binomial_body(const V& alpha, const V& beta, const V& successes, const V& trials);
V beta_binomial_predictive_body(const V& alpha, const V& beta, const V& future_trials, const V& future_successes);
V beta_posterior_tail_probability_body(const V& alpha, const V& beta, const V& threshold, const V& successes,
                                       const V& trials);
V ab_test_probability_beta_body(const V& alpha_a, const V& beta_a, const V& alpha_b, const V& beta_b);
V beta_credible_interval_body(const V& alpha, const V& beta, const V& level);
V beta_binomial_credible_interval_body(const V& alpha, const V& beta, const V& successes, const V& trials,
                                       const V& level);
V gamma_poisson_credible_interval_body(const V& shape, const V& rate, const V& counts, const V& level);
// The checked (shape, rate, counts) of the gamma-Poisson procedures.
struct GammaPoissonInputs {
    V shape, rate, counts;
};
GammaPoissonInputs require_gamma_poisson_inputs(const V& shape, const V& rate, const V& counts);

// ln P(X = j) of the negative-binomial predictive count under a Gamma(a, b) rate.
V gamma_poisson_log_pmf(const V& a, const V& b, const V& j);
V probability_rate_greater_gamma_body(const V& shape1, const V& rate1, const V& shape2, const V& rate2);
struct DirichletInputs {
    V concentrations, counts;
};
DirichletInputs require_dirichlet_inputs(const V& concentrations, const V& counts);
V sequential_test_posterior_body(const V& prevalence, const V& sensitivity, const V& specificity, const V& positives,
                                 const V& negatives);
// Posterior probability, odds and complementary probability from prior odds times a ratio.
struct PosteriorFromOdds {
    V probability, odds, complement;
};
PosteriorFromOdds posterior_from_odds(const V& prior_odds, const V& ratio);
V bayes_factor_binomial_simple_body(const V& successes, const V& trials, const V& p0, const V& p1);
V bayes_factor_point_null_binomial_body(const V& successes, const V& trials, const V& p0, const V& alpha,
                                        const V& beta);
V bayes_factor_normal_mean_body(const V& sample_mean, const V& n, const V& sigma, const V& mu0, const V& prior_sd);
V posterior_model_probabilities_body(const V& log_evidences, const V& priors);
// The precision-weighted normal update: (posterior mean, posterior variance). Its
// callers have checked that prior_sd and sigma are positive, with squares inside the
// double range; a posterior outside that range is refused as too extreme.
std::pair<V, V> normal_posterior_update(const V& prior_mean, const V& prior_sd, const V& sigma, const V& sample_mean,
                                        const V& n);
struct NormalPrior {
    V mean, sd, sigma;
};
NormalPrior require_normal_prior(const V& prior_mean, const V& prior_sd, const V& sigma);
V normal_posterior_predictive_body(const V& prior_mean, const V& prior_sd, const V& sigma, const V& sample_mean,
                                   const V& n, const V& threshold);
V normal_normal_summary_body(const V& prior_mean, const V& prior_sd, const V& sigma, const V& sample_mean, const V& n,
                             const V& level);
V normal_normal_posterior_body(const V& prior_mean, const V& prior_sd, const V& sigma, const V& data);
V normal_inverse_gamma_posterior_body(const V& mu0, const V& kappa0, const V& alpha0, const V& beta0, const V& data,
                                      const V& level);

V decision_criteria_under_uncertainty_body(const V& payoffs, const V& criterion, const V& optimism);
V importance_sampling_estimate_body(const V& values, const V& target_density, const V& proposal_density);
V control_variate_estimate_body(const V& y, const V& c, const V& control_mean);
V gauss_hermite_rule_body(const V& n);
// (He_n(x), He_{n-1}(x)) of the probabilists' Hermite polynomials, by their recurrence.
std::pair<V, V> hermite_pair(long long n, const V& x);
// All eigenvalues, ascending, of the symmetric tridiagonal matrix with the given diagonal
// and off-diagonal (implicit QL with shifts); the Other error "ArithmeticError" when one
// eigenvalue needs more than 100 sweeps.
V symmetric_tridiagonal_eigen(const V& diag, const V& off);
// The first 20 primes, a list made once per thread and shared.
V first_primes();
// The radical inverse of the int i >= 0 in the int base b >= 2, as a float.
V radical_inverse(V i, const V& b);
// KL(N(m_a, s_a) || N(m_b, s_b)) in nats.
V kl_normal(const V& m_a, const V& s_a, const V& m_b, const V& s_b);
// psi(x) for a positive finite float x: the recurrence up to 10, then the asymptotic series.
V digamma(V x);

// Uncertainty and sensitivity helpers and bodies.
// A standard uncertainty: a finite number, not below 0, as a float.
V require_nonnegative(const V& x, std::string_view description);
// Refuses a matrix that is not square, not symmetric or not positive semi-definite,
// within tolerances scaled by its largest diagonal entry; gives the matrix back.
V require_covariance_matrix(const V& matrix, std::string_view description);
V uncertainty_sum_body(const V& values, const V& uncertainties, const V& coefficients);
V uncertainty_linear_correlated_body(const V& values, const V& uncertainties, const V& correlation,
                                     const V& coefficients);
V covariance_propagation_linear_body(const V& matrix, const V& covariance);
V uncertainty_product_correlated_body(const V& a, const V& ua, const V& b, const V& ub, const V& rho);
V uncertainty_product_quotient_body(const V& a, const V& ua, const V& b, const V& ub);
V uncertainty_power_law_body(const V& coefficient, const V& values, const V& exponents, const V& uncertainties);
V product_of_normals_exact_moments_body(const V& mean_x, const V& sd_x, const V& mean_y, const V& sd_y);
V welch_satterthwaite_body(const V& uncertainties, const V& dof, const V& level);
// The thread's lists of accepted names (made on first use, shared, not copied).
V function_names();
V distribution_names();
V uncertainty_function_body(const V& x, const V& ux, const V& function);
// E[Z^k] of the standard normal as a float.
V standard_normal_moment(long long k);
V polynomial_of_normal_moments_body(const V& coefficients, const V& mean, const V& sd);
V inverse_variance_weighted_mean_body(const V& values, const V& uncertainties);
V sobol_indices_interaction_model_body(const V& a1, const V& a2, const V& a12, const V& mean1, const V& sd1,
                                       const V& mean2, const V& sd2);
V morris_elementary_effects_body(const V& outputs, const V& delta);

// The largest count of terms a finite sum of the predictive and A/B procedures takes:
// each term costs several log-gamma evaluations and the predictive keeps every term,
// so an unbounded count would stall the compute job or exhaust memory.
inline constexpr long long kMaxSumTerms = 1000000;

}  // namespace bayes
