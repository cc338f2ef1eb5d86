// The model's 78 procedures, one row each, sorted by capability id: the id (also the entry's
// name) and the inputs in the model pack's declared order. The entry declarations and the
// dispatch rows are both made from this list.
#pragma once

// clang-format off
#define BAYES_PROCEDURES(X) \
    X(ab_test_probability_beta, "alpha_a", "beta_a", "alpha_b", "beta_b") \
    X(bayes_action_minimum_expected_loss, "losses", "probabilities") \
    X(bayes_factor_binomial_simple, "successes", "trials", "p0", "p1") \
    X(bayes_factor_normal_mean, "sample_mean", "n", "sigma", "mu0", "prior_sd") \
    X(bayes_factor_point_null_binomial, "successes", "trials", "p0", "alpha", "beta") \
    X(bayes_theorem, "p_a", "p_b_given_a", "p_b_given_not_a") \
    X(beta_binomial_credible_interval, "alpha", "beta", "successes", "trials", "level") \
    X(beta_binomial_evidence, "alpha", "beta", "successes", "trials") \
    X(beta_binomial_posterior, "alpha", "beta", "successes", "trials") \
    X(beta_binomial_predictive, "alpha", "beta", "future_trials", "future_successes") \
    X(beta_credible_interval, "alpha", "beta", "level") \
    X(beta_hdi, "alpha", "beta", "level") \
    X(beta_posterior_tail_probability, "alpha", "beta", "threshold", "successes", "trials") \
    X(beta_prior_from_mean_sd, "mean", "sd") \
    X(break_even_probability, "payoffs") \
    X(certainty_equivalent_exponential_utility, "outcomes", "probabilities", "risk_tolerance") \
    X(certainty_equivalent_log_utility, "outcomes", "probabilities") \
    X(control_variate_estimate, "y", "c", "control_mean") \
    X(covariance_propagation_linear, "matrix", "covariance") \
    X(decision_criteria_under_uncertainty, "payoffs", "criterion", "optimism") \
    X(diagnostic_test_predictive_values, "prevalence", "sensitivity", "specificity") \
    X(dirichlet_multinomial_evidence, "alpha", "counts") \
    X(dirichlet_multinomial_posterior, "alpha", "counts") \
    X(discrete_bayes_posterior, "priors", "likelihoods") \
    X(expected_value_decision, "payoffs", "probabilities") \
    X(expected_value_of_perfect_information, "payoffs", "probabilities") \
    X(expected_value_of_sample_information, "payoffs", "priors", "likelihoods") \
    X(gamma_credible_interval, "shape", "rate", "level") \
    X(gamma_exponential_posterior, "shape", "rate", "times") \
    X(gamma_hdi, "shape", "rate", "level") \
    X(gamma_poisson_credible_interval, "shape", "rate", "counts", "level") \
    X(gamma_poisson_posterior, "shape", "rate", "counts") \
    X(gamma_poisson_predictive, "shape", "rate", "events") \
    X(gauss_hermite_rule, "n") \
    X(halton_point, "index", "dimension") \
    X(importance_sampling_estimate, "values", "target_density", "proposal_density") \
    X(inverse_variance_weighted_mean, "values", "uncertainties") \
    X(jeffreys_interval, "successes", "trials", "level") \
    X(kl_divergence_beta, "alpha1", "beta1", "alpha2", "beta2") \
    X(kl_divergence_normal, "mean1", "sd1", "mean2", "sd2") \
    X(laplace_approximation_beta, "alpha", "beta", "level") \
    X(likelihood_ratios, "sensitivity", "specificity") \
    X(lognormal_propagation, "mu", "sigma") \
    X(map_beta_binomial, "alpha", "beta", "successes", "trials") \
    X(map_gamma_poisson, "shape", "rate", "counts") \
    X(monte_carlo_integration, "values", "lower", "upper") \
    X(monte_carlo_sample_size, "sigma", "half_width", "level") \
    X(morris_elementary_effects, "outputs", "delta") \
    X(normal_inverse_gamma_posterior, "mu0", "kappa0", "alpha0", "beta0", "data", "level") \
    X(normal_normal_posterior, "prior_mean", "prior_sd", "sigma", "data") \
    X(normal_normal_summary, "prior_mean", "prior_sd", "sigma", "sample_mean", "n", "level") \
    X(normal_posterior_predictive, "prior_mean", "prior_sd", "sigma", "sample_mean", "n", "threshold") \
    X(odds_to_probability, "odds") \
    X(polynomial_of_normal_moments, "coefficients", "mean", "sd") \
    X(posterior_from_bayes_factor, "bayes_factor", "prior") \
    X(posterior_from_likelihood_ratio, "prior", "likelihood_ratio") \
    X(posterior_model_probabilities, "log_evidences", "priors") \
    X(probability_rate_greater_gamma, "shape1", "rate1", "shape2", "rate2") \
    X(probability_to_odds, "probability") \
    X(product_of_normals_exact_moments, "mean_x", "sd_x", "mean_y", "sd_y") \
    X(rule_of_succession, "successes", "trials") \
    X(sequential_test_posterior, "prevalence", "sensitivity", "specificity", "positives", "negatives") \
    X(sobol_indices_g_function, "a") \
    X(sobol_indices_interaction_model, "a1", "a2", "a12", "mean1", "sd1", "mean2", "sd2") \
    X(sobol_indices_ishigami, "a", "b") \
    X(sobol_indices_linear_model, "coefficients", "sds") \
    X(stratified_sampling_estimate, "weights", "means", "sds", "sizes") \
    X(total_probability, "priors", "conditionals") \
    X(treatment_threshold, "loss_fp", "loss_fn", "probability") \
    X(type_b_standard_uncertainty, "half_width", "distribution") \
    X(uncertainty_function, "x", "ux", "function") \
    X(uncertainty_linear_correlated, "values", "uncertainties", "correlation", "coefficients") \
    X(uncertainty_power, "x", "ux", "exponent") \
    X(uncertainty_power_law, "coefficient", "values", "exponents", "uncertainties") \
    X(uncertainty_product_correlated, "a", "ua", "b", "ub", "rho") \
    X(uncertainty_product_quotient, "a", "ua", "b", "ub") \
    X(uncertainty_sum, "values", "uncertainties", "coefficients") \
    X(welch_satterthwaite_expanded_uncertainty, "uncertainties", "dof", "level")
// clang-format on
