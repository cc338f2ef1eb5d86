# Keywords and reworded meanings for the model pack (written as people speak about statistics).
KEYWORDS = {
 "ab_test_probability_beta": ["A/B test", "probability that B is better than A", "comparison of two conversion rates"],
 "bayes_action_minimum_expected_loss": ["Bayes risk", "loss matrix decision"],
 "bayes_factor_binomial_simple": ["Bayes factor of two point hypotheses", "simple versus simple hypotheses"],
 "bayes_factor_normal_mean": ["Bayes factor for a mean with known sigma", "normal mean test"],
 "bayes_factor_point_null_binomial": ["Bayes factor for a point null", "whether a coin is fair"],
 "posterior_from_bayes_factor": ["posterior probability of a hypothesis from a Bayes factor", "update of a prior probability by a Bayes factor"],
 "posterior_model_probabilities": ["model comparison with log evidences", "log marginal likelihoods of candidate models"],
 "bayes_theorem": ["Bayes' rule", "conditional probability P(A|B)", "inverse probability"],
 "diagnostic_test_predictive_values": ["PPV", "NPV", "screening test", "diagnostic test", "probability of disease after a positive test"],
 "discrete_bayes_posterior": ["Bayes rule over several hypotheses", "discrete prior and likelihoods"],
 "sequential_test_posterior": ["repeated positive tests", "several test results", "probability of disease after repeated tests"],
 "total_probability": ["overall probability", "marginal probability over a partition"],
 "control_variate_estimate": ["control variate", "variance reduction with a control"],
 "halton_point": ["Halton sequence", "quasi-random point", "low-discrepancy point"],
 "importance_sampling_estimate": ["importance sampling", "importance weights", "ESS"],
 "monte_carlo_integration": ["Monte Carlo integral", "integration by random sampling"],
 "monte_carlo_sample_size": ["how many Monte Carlo samples", "Monte Carlo sample size", "number of simulations needed"],
 "stratified_sampling_estimate": ["stratified sampling", "strata"],
 "beta_binomial_evidence": ["marginal likelihood", "evidence of binomial data"],
 "beta_binomial_posterior": ["beta posterior", "update of a beta prior with binomial data", "posterior of a proportion"],
 "beta_binomial_predictive": ["chance of future successes", "beta-binomial distribution"],
 "dirichlet_multinomial_evidence": ["Dirichlet-multinomial marginal likelihood", "evidence of category counts"],
 "dirichlet_multinomial_posterior": ["Dirichlet posterior", "posterior of category probabilities", "multinomial update"],
 "gamma_exponential_posterior": ["exponential waiting times", "gamma posterior for an exponential rate"],
 "gamma_poisson_posterior": ["gamma posterior for a Poisson rate", "Poisson counts update"],
 "gamma_poisson_predictive": ["negative binomial predictive", "probability of k events in the next interval"],
 "map_beta_binomial": ["posterior mode of a proportion", "maximum a posteriori proportion"],
 "map_gamma_poisson": ["posterior mode of a Poisson rate", "maximum a posteriori rate"],
 "normal_inverse_gamma_posterior": ["normal-inverse-gamma", "unknown mean and variance"],
 "normal_normal_posterior": ["normal-normal update", "posterior of a normal mean from observations"],
 "normal_normal_summary": ["posterior from a sample mean", "shrinkage toward the prior mean"],
 "normal_posterior_predictive": ["predictive distribution of the next observation", "probability that a new observation exceeds a value"],
 "probability_rate_greater_gamma": ["comparison of two Poisson rates", "probability that one rate is higher"],
 "rule_of_succession": ["rule of succession", "probability of success on the next trial"],
 "beta_binomial_credible_interval": ["credible interval for a proportion", "credible interval for a success rate"],
 "beta_credible_interval": ["equal-tailed interval", "central credible interval"],
 "beta_hdi": ["HDI", "highest posterior density interval", "shortest credible interval"],
 "beta_posterior_tail_probability": ["posterior probability above a threshold", "probability that the rate exceeds a value"],
 "gamma_credible_interval": ["equal-tailed interval", "central credible interval"],
 "gamma_hdi": ["HDI", "highest posterior density interval", "shortest credible interval"],
 "gamma_poisson_credible_interval": ["credible interval for a rate", "credible interval for a Poisson rate"],
 "jeffreys_interval": ["Jeffreys prior interval", "Jeffreys credible interval"],
 "expected_value_decision": ["expected monetary value", "EMV", "best action by expected payoff"],
 "expected_value_of_perfect_information": ["EVPI", "value of perfect information", "worth of perfect information"],
 "expected_value_of_sample_information": ["EVSI", "value of sample information", "worth of an imperfect test"],
 "decision_criteria_under_uncertainty": ["maximin", "maximax", "minimax regret", "Hurwicz criterion", "Laplace criterion", "decision criterion"],
 "break_even_probability": ["indifference probability", "break-even point", "probability at which two actions are equally good"],
 "certainty_equivalent_exponential_utility": ["exponential utility", "certainty equivalent"],
 "certainty_equivalent_log_utility": ["log utility", "logarithmic utility", "certainty equivalent"],
 "treatment_threshold": ["treatment threshold", "threshold probability for treatment", "when to treat"],
 "gauss_hermite_rule": ["Gauss-Hermite quadrature"],
 "kl_divergence_beta": ["KL divergence", "relative entropy"],
 "kl_divergence_normal": ["KL divergence", "relative entropy"],
 "likelihood_ratios": ["LR+", "LR-", "positive and negative likelihood ratios", "diagnostic odds ratio"],
 "odds_to_probability": ["conversion of odds to a probability"],
 "posterior_from_likelihood_ratio": ["post-test probability", "update with a likelihood ratio"],
 "probability_to_odds": ["conversion of a probability to odds", "log-odds", "logit"],
 "laplace_approximation_beta": ["normal approximation of a beta posterior", "Laplace approximation"],
 "beta_prior_from_mean_sd": ["elicitation of a beta prior", "beta prior from a mean and an sd", "moment matching"],
 "morris_elementary_effects": ["Morris method", "elementary effects", "screening"],
 "sobol_indices_g_function": ["G-function", "Sobol G function"],
 "sobol_indices_interaction_model": ["interaction model", "Sobol indices with an interaction"],
 "sobol_indices_ishigami": ["Ishigami function"],
 "sobol_indices_linear_model": ["variance-based sensitivity of a linear model"],
 "covariance_propagation_linear": ["propagation of covariance", "Jacobian propagation"],
 "inverse_variance_weighted_mean": ["weighted mean", "combination of measurements", "weighted average of measurements"],
 "lognormal_propagation": ["exp of a normal variable", "lognormal"],
 "polynomial_of_normal_moments": ["polynomial of a normal variable"],
 "product_of_normals_exact_moments": ["product of two normals"],
 "type_b_standard_uncertainty": ["type B uncertainty", "rectangular distribution", "triangular distribution", "resolution"],
 "uncertainty_function": ["propagation through a function", "uncertainty of ln x", "uncertainty of a logarithm"],
 "uncertainty_linear_correlated": ["correlated inputs", "linear combination with correlation"],
 "uncertainty_power": ["uncertainty of x squared", "uncertainty of a square"],
 "uncertainty_power_law": ["power-law uncertainty"],
 "uncertainty_product_correlated": ["correlated product", "correlated quotient"],
 "uncertainty_product_quotient": ["uncertainty of an area", "ratio uncertainty"],
 "uncertainty_sum": ["uncertainty of a total", "addition in quadrature"],
 "welch_satterthwaite_expanded_uncertainty": ["Welch-Satterthwaite", "expanded uncertainty"],
}

# (key, "in"/"out", symbol) -> new meaning. Beta shape parameters no longer say "beta" in alpha's
# meaning, so "alpha 3 and beta 9" tells them apart; levels say which interval they belong to.
LEVEL_CREDIBLE = "credible level as a fraction (0.95 for a 95% credible interval; default 0.95)"
LEVEL_HDI = "probability level of the highest-density interval (HDI) as a fraction (0.95 for a 95% HDI; default 0.95)"
MEANINGS = {
 ("ab_test_probability_beta", "in", "alpha_a"): "posterior alpha of variant A (> 0)",
 ("ab_test_probability_beta", "in", "beta_a"): "posterior beta of variant A (> 0)",
 ("ab_test_probability_beta", "in", "alpha_b"): "posterior alpha of variant B (whole number >= 1)",
 ("ab_test_probability_beta", "in", "beta_b"): "posterior beta of variant B (> 0)",
 ("bayes_factor_point_null_binomial", "in", "alpha"): "alpha, first shape parameter of the prior under H1",
 ("bayes_factor_point_null_binomial", "in", "beta"): "beta, second shape parameter of the prior under H1",
 ("beta_binomial_predictive", "in", "alpha"): "alpha, first shape parameter of the current distribution (> 0)",
 ("beta_binomial_predictive", "in", "beta"): "beta, second shape parameter of the current distribution (> 0)",
 ("posterior_model_probabilities", "in", "priors"): "prior probabilities, one per candidate, in the same order (default: all equal)",
 ("laplace_approximation_beta", "out", "mode"): "mode of the beta posterior",
 ("laplace_approximation_beta", "in", "level"): "level of the approximate interval as a fraction (0.95 for a 95% interval; default 0.95)",
 ("monte_carlo_sample_size", "in", "level"): "confidence level as a fraction (0.95 for 95% confidence; default 0.95)",
 ("welch_satterthwaite_expanded_uncertainty", "in", "level"): "coverage level of the expanded uncertainty as a fraction (0.95 for a 95% expanded uncertainty; default 0.95)",
}
for key in ("beta_binomial_credible_interval", "beta_binomial_evidence", "beta_binomial_posterior", "beta_posterior_tail_probability", "map_beta_binomial"):
    MEANINGS[(key, "in", "alpha")] = "prior alpha, the first shape parameter (> 0)"
    MEANINGS[(key, "in", "beta")] = "prior beta, the second shape parameter (> 0)"
for key in ("beta_credible_interval",):
    MEANINGS[(key, "in", "alpha")] = "alpha, the first shape parameter (> 0)"
    MEANINGS[(key, "in", "beta")] = "beta, the second shape parameter (> 0)"
for key in ("beta_hdi", "laplace_approximation_beta"):
    MEANINGS[(key, "in", "alpha")] = "alpha, the first shape parameter (> 1)"
    MEANINGS[(key, "in", "beta")] = "beta, the second shape parameter (> 1)"
for key in ("beta_binomial_credible_interval", "beta_credible_interval", "gamma_credible_interval",
            "gamma_poisson_credible_interval", "jeffreys_interval", "normal_normal_summary", "normal_inverse_gamma_posterior"):
    MEANINGS[(key, "in", "level")] = LEVEL_CREDIBLE
for key in ("beta_hdi", "gamma_hdi"):
    MEANINGS[(key, "in", "level")] = LEVEL_HDI
MEANINGS[("diagnostic_test_predictive_values", "in", "prevalence")] = "prevalence, the prior (pretest) probability of the condition"
MEANINGS[("sequential_test_posterior", "in", "prevalence")] = "prevalence (prior or pretest probability of the condition)"
NAMES = {
 # "Odds and log-odds of a probability" told itself from "Probability from odds" only by "log".
 "probability_to_odds": "Odds from a probability",
 # Its results are probabilities: without the word in its name, "probability" alone told the
 # posterior model probabilities from it, and likelihoods were read as log evidences.
 "discrete_bayes_posterior": "Posterior probabilities over several discrete hypotheses",
}
# Sensitivity and specificity said without "positive"/"negative", which name the counts of results.
SENS = "sensitivity (sens), the rate at which the test detects the condition when it is present P(+|condition)"
SPEC = "specificity (spec), the rate at which the test clears those without the condition P(-|no condition)"
PREV = "prevalence, the share of people with the condition (disease), its prior or pretest probability"
for key in ("diagnostic_test_predictive_values", "sequential_test_posterior", "likelihood_ratios"):
    MEANINGS[(key, "in", "sensitivity")] = SENS
    MEANINGS[(key, "in", "specificity")] = SPEC
for key in ("diagnostic_test_predictive_values", "sequential_test_posterior"):
    MEANINGS[(key, "in", "prevalence")] = PREV
MEANINGS[("sequential_test_posterior", "in", "positives")] = "number of positive test results"
MEANINGS[("sequential_test_posterior", "in", "negatives")] = "number of negative test results (default 0)"
MEANINGS[("gauss_hermite_rule", "in", "n")] = "number of nodes or points (1 to 40)"
MEANINGS[("normal_normal_posterior", "in", "sigma")] = "known standard deviation (sigma) of each observation or measurement (> 0)"
KEYWORDS["posterior_model_probabilities"] += ["most probable model (highest posterior probability)"]
KEYWORDS["gauss_hermite_rule"] += ["n-point Gauss-Hermite rule"]
KEYWORDS["halton_point"] += ["n-th point of the Halton sequence"]
MEANINGS[("normal_normal_posterior", "in", "prior_sd")] = "prior standard deviation (sd) tau0 (> 0)"
MEANINGS[("likelihood_ratios", "out", "lr_positive")] = "positive likelihood ratio (LR+)"
MEANINGS[("likelihood_ratios", "out", "lr_negative")] = "negative likelihood ratio (LR-)"
MEANINGS[("likelihood_ratios", "out", "diagnostic_odds_ratio")] = "diagnostic odds ratio, LR+ / LR-"
NAMES["likelihood_ratios"] = "Positive and negative likelihood ratios of a test"
KEYWORDS["expected_value_decision"] += ["action that maximizes the expected value"]
KEYWORDS["inverse_variance_weighted_mean"] += ["combined measurement"]
# Outputs said in words (a formula alone gives the reader nothing to match); the head noun first,
# so that a question naming only it ("the uncertainty of the product") is not missing a qualifier.
OUT = {
 "bayes_factor_binomial_simple": {"bf10": "Bayes factor BF10 in favour of H1"},
 "bayes_factor_normal_mean": {"bf10": "Bayes factor BF10 in favour of H1", "bf01": "Bayes factor BF01 in favour of H0 (1/BF10)"},
 "bayes_factor_point_null_binomial": {"bf10": "Bayes factor BF10 in favour of H1", "bf01": "Bayes factor BF01 in favour of H0 (1/BF10)"},
 "certainty_equivalent_exponential_utility": {"expected_utility": "expected utility E[1 - exp(-x/R)]",
     "certainty_equivalent": "certainty equivalent -R ln E[exp(-x/R)]"},
 "certainty_equivalent_log_utility": {"expected_log_utility": "expected log utility E[ln x]",
     "certainty_equivalent": "certainty equivalent exp(E[ln x])", "risk_premium": "risk premium E[x] - CE",
     "expected_value": "expected value E[x]"},
 "control_variate_estimate": {"estimate": "estimate with the control variate, mean(y) - b (mean(c) - mu_c)",
     "coefficient": "coefficient of the control, b = cov(y, c)/var(c)", "plain_estimate": "plain estimate without the control, mean(y)"},
 "covariance_propagation_linear": {"output_covariance": "covariance of the outputs, A Sigma A^T",
     "uncertainties": "uncertainties of the outputs, square roots of the diagonal of A Sigma A^T"},
 "importance_sampling_estimate": {"estimate": "estimate, self-normalized: sum w f / sum w",
     "effective_sample_size": "effective sample size (sum w)^2 / sum w^2"},
 "inverse_variance_weighted_mean": {"weighted_mean": "weighted mean sum(x_i/u_i^2)/sum(1/u_i^2)",
     "uncertainty": "uncertainty of the weighted mean, 1/sqrt(sum 1/u_i^2)", "chi_square": "chi-square sum((x_i - mean)^2/u_i^2)",
     "birge_ratio": "Birge ratio sqrt(chi^2/(n-1))"},
 "kl_divergence_normal": {"kl_1_to_2": "KL divergence KL(N1 || N2) in nats", "kl_2_to_1": "reverse KL divergence KL(N2 || N1) in nats"},
 "lognormal_propagation": {"exact_mean": "exact mean exp(mu + sigma^2/2)", "exact_sd": "exact sd sqrt(exp(sigma^2) - 1) exp(mu + sigma^2/2)",
     "first_order_mean": "first-order mean exp(mu)", "first_order_sd": "first-order sd exp(mu) sigma"},
 "map_beta_binomial": {"map": "MAP estimate, the posterior mode (alpha + k - 1)/(alpha + beta + n - 2)",
     "mle": "maximum-likelihood estimate k/n", "posterior_mean": "posterior mean (alpha + k)/(alpha + beta + n)"},
 "map_gamma_poisson": {"map": "MAP estimate, the posterior mode (alpha' - 1)/beta'"},
 "monte_carlo_integration": {"estimate": "estimate of the integral, (b - a) times the mean of f",
     "standard_error": "standard error of the estimate, (b - a) s / sqrt(n)"},
 "normal_posterior_predictive": {"predictive_sd": "predictive sd sqrt(posterior variance + sigma^2)",
     "prob_above": "probability above the threshold, P(Y_new > c)", "prob_below": "probability below the threshold, P(Y_new < c)"},
 "odds_to_probability": {"complement": "complement 1 - probability"},
 "polynomial_of_normal_moments": {"mean": "mean of Y, E[Y]", "variance": "variance of Y, Var[Y]"},
 "product_of_normals_exact_moments": {"exact_mean": "mean of the product, mean_x mean_y",
     "exact_sd": "sd of the product, sqrt(mx^2 sy^2 + my^2 sx^2 + sx^2 sy^2)",
     "first_order_sd": "first-order sd sqrt(mx^2 sy^2 + my^2 sx^2)"},
 "probability_rate_greater_gamma": {"prob_1_greater": "probability that rate 1 exceeds rate 2, P(lambda_1 > lambda_2)",
     "prob_2_greater": "probability that rate 2 exceeds rate 1, P(lambda_2 > lambda_1)"},
 "sobol_indices_interaction_model": {"variance": "variance of y"},
 "sobol_indices_linear_model": {"variance": "variance of y"},
 "stratified_sampling_estimate": {"estimate": "estimate of the overall (population) mean, sum W_h mean_h",
     "standard_error": "standard error of the estimate, sqrt(sum W_h^2 s_h^2 / n_h)"},
 "treatment_threshold": {"threshold": "threshold probability loss_fp / (loss_fp + loss_fn)"},
 "type_b_standard_uncertainty": {"standard_uncertainty": "standard uncertainty a / divisor", "divisor": "divisor sqrt(3), sqrt(6) or sqrt(2)"},
 "uncertainty_function": {"value": "value f(x)", "uncertainty": "uncertainty of f(x), |f'(x)| u(x)"},
 "uncertainty_linear_correlated": {"value": "value of y", "uncertainty": "uncertainty of y, u_y"},
 "uncertainty_power": {"value": "value x^n", "uncertainty": "uncertainty of x^n, |n x^(n-1)| u(x)",
     "relative_uncertainty": "relative uncertainty |n| u(x)/|x|"},
 "uncertainty_power_law": {"value": "value of y", "uncertainty": "uncertainty of y, u_y", "relative_uncertainty": "relative uncertainty u_y/|y|"},
 "uncertainty_product_correlated": {"product": "product a*b", "u_product": "uncertainty of the product, u(a*b), its standard uncertainty",
     "quotient": "quotient a/b", "u_quotient": "uncertainty of the quotient, u(a/b), its standard uncertainty"},
 "uncertainty_product_quotient": {"product": "product a*b", "u_product": "uncertainty of the product, u(a*b), its standard uncertainty",
     "quotient": "quotient a/b", "u_quotient": "uncertainty of the quotient, u(a/b), its standard uncertainty"},
 "uncertainty_sum": {"value": "value of the sum, y = sum c_i x_i", "uncertainty": "standard uncertainty of the sum or total, u_y = sqrt(sum (c_i u_i)^2)"},
 "welch_satterthwaite_expanded_uncertainty": {"combined_uncertainty": "combined uncertainty u_c",
     "effective_dof": "effective degrees of freedom nu_eff", "coverage_factor": "coverage factor k = t_{(1+p)/2, nu_eff}",
     "expanded_uncertainty": "expanded uncertainty U = k u_c"},
 "halton_point": {"point": "point coordinates in [0, 1)"},
}
for key, outs in OUT.items():
    for sym, meaning in outs.items():
        MEANINGS[(key, "out", sym)] = meaning
MEANINGS[("welch_satterthwaite_expanded_uncertainty", "in", "dof")] = "degrees of freedom nu_i, one per term (> 0)"
MEANINGS[("break_even_probability", "out", "break_even")] = "probability of the first state (state 1) at which the expected values are equal"
KEYWORDS["beta_prior_from_mean_sd"] += ["matching beta distribution"]
NAMES["expected_value_decision"] = "Best action: the one that maximizes expected monetary value"
# Successes and trials as a coin or a test is counted.
for key in ("bayes_factor_binomial_simple", "bayes_factor_point_null_binomial", "beta_binomial_credible_interval",
            "beta_binomial_evidence", "beta_binomial_posterior", "jeffreys_interval", "map_beta_binomial",
            "rule_of_succession"):
    MEANINGS[(key, "in", "successes")] = "number of successes k (heads, hits)"
    MEANINGS[(key, "in", "trials")] = "number of trials n (times tossed or flipped, tosses, flips, attempts, visitors, impressions)"
MEANINGS[("beta_posterior_tail_probability", "in", "successes")] = "number of successes k (heads, hits; default 0)"
MEANINGS[("beta_posterior_tail_probability", "in", "trials")] = "number of trials n (times tossed or flipped, tosses, flips, attempts; default 0)"
for key in ("bayes_factor_binomial_simple", "bayes_factor_point_null_binomial"):
    MEANINGS[(key, "in", "trials")] = "number of trials n (times tossed or flipped, tosses, flips, attempts; at least 1)"
# "its posterior probability" carried no other word, so it won every question that said "posterior
# probabilities", even one asking for all of them.
MEANINGS[("discrete_bayes_posterior", "out", "map_probability")] = "posterior probability of the most probable hypothesis"
# Measurements are combined into a weighted mean; an approximate interval has ends; a sample size
# is asked as the accuracy to which a mean is estimated.
KEYWORDS["inverse_variance_weighted_mean"] += ["combine measurements"]
MEANINGS[("inverse_variance_weighted_mean", "in", "values")] = "measured values, the measurements"
MEANINGS[("laplace_approximation_beta", "out", "lower")] = "lower end (limit, bound) of the approximate interval"
MEANINGS[("laplace_approximation_beta", "out", "upper")] = "upper end (limit, bound) of the approximate interval"
# A known sd is said of a measurement as often as of an observation; a threshold compared with a
# proportion may be written as a percentage; the matched prior's parameters are asked by name.
for key in ("normal_normal_summary", "bayes_factor_normal_mean"):
    MEANINGS[(key, "in", "sigma")] = "known standard deviation (sigma) of one observation or measurement (> 0)"
MEANINGS[("beta_prior_from_mean_sd", "out", "alpha")] = "alpha, the first shape parameter of the matching prior"
MEANINGS[("beta_prior_from_mean_sd", "out", "beta")] = "beta, the second shape parameter of the matching prior"
KEYWORDS["beta_prior_from_mean_sd"] += ["turn a belief into a beta prior", "which beta prior to use"]
KEYWORDS["ab_test_probability_beta"] += ["probability that B has the higher conversion rate"]
KEYWORDS["jeffreys_interval"] += ["interval for a rate or proportion"]
# "total-effect" is the other name of a total index; "approximate" belongs to the result,
# not to the level; a belief's mean and sd are proportions and may be written in percent.
for key, n in (("sobol_indices_interaction_model", 2), ("sobol_indices_ishigami", 3)):
    for k in range(1, n + 1):
        MEANINGS[(key, "out", "ST%d" % k)] = "total index of x%d (total-effect index)" % k
MEANINGS[("sobol_indices_g_function", "out", "total_order")] = "total indices ST_i (total-effect indices)"
MEANINGS[("laplace_approximation_beta", "in", "level")] = "level of the interval as a fraction (0.95 for a 95% interval; default 0.95)"
MEANINGS[("beta_prior_from_mean_sd", "in", "sd")] = "prior standard deviation s of the proportion, with s squared below m(1 - m)"
KEYWORDS["beta_prior_from_mean_sd"] += ["beta parameters from a mean and sd", "beta distribution that encodes a belief"]
KEYWORDS["posterior_from_likelihood_ratio"] += ["LR+", "LR-"]
MEANINGS[("beta_prior_from_mean_sd", "in", "mean")] = "prior mean m (average) of the proportion or rate, 0 < m < 1"
MEANINGS[("posterior_from_likelihood_ratio", "in", "likelihood_ratio")] = "likelihood ratio (LR+ or LR- of the result, >= 0)"
# A shape said "of rate 1" took every number that "rate" described.
for k, nth in ((1, "first"), (2, "second")):
    MEANINGS[("probability_rate_greater_gamma", "in", "shape%d" % k)] = "posterior shape of the %s gamma posterior (lambda_%d)" % (nth, k)
    MEANINGS[("probability_rate_greater_gamma", "in", "rate%d" % k)] = "posterior rate parameter of the %s gamma posterior (lambda_%d)" % (nth, k)
# "the probability they have the disease" asks for the PPV by its head word; a share of positive
# results is the probability of a positive test; "healthy" after a negative one asks for the NPV.
MEANINGS[("diagnostic_test_predictive_values", "out", "ppv")] = "probability of the condition (disease) given a positive result, the positive predictive value P(condition|positive)"
MEANINGS[("diagnostic_test_predictive_values", "out", "npv")] = "probability of no condition (healthy, disease-free) given a negative result, the negative predictive value P(no condition|negative)"
MEANINGS[("diagnostic_test_predictive_values", "out", "p_positive")] = "probability of a positive test result P(+), the share of all results that are positive"
KEYWORDS["monte_carlo_sample_size"] += ["samples needed to estimate a mean"]
# "the probability of exactly 2 successes in the next 5 trials": "exactly" says how many
# successes, so it belongs to that input and not to the result.
MEANINGS[("beta_binomial_predictive", "out", "probability")] = "P(J = j), the probability of that many future successes"
MEANINGS[("beta_binomial_predictive", "in", "future_successes")] = "number of future successes j (exactly j)"
KEYWORDS["beta_binomial_predictive"] += ["probability of successes in the next trials"]
MEANINGS[("beta_binomial_predictive", "in", "future_trials")] = "number of future (next) trials m"
# An sd said only as "sd" missed every "standard deviation".
for key, pairs in (("kl_divergence_normal", (("sd1", "distribution 1"), ("sd2", "distribution 2"))),
                   ("product_of_normals_exact_moments", (("sd_x", "X"), ("sd_y", "Y"))),
                   ("sobol_indices_interaction_model", (("sd1", "x1"), ("sd2", "x2")))):
    for sym, of in pairs:
        MEANINGS[(key, "in", sym)] = "standard deviation (sd) of %s (> 0)" % of
# The chosen action is asked for as a strategy or an option as often as an action.
MEANINGS[("decision_criteria_under_uncertainty", "out", "best_action")] = "number of the chosen action (decision, strategy, option), first if tied"
MEANINGS[("expected_value_decision", "out", "best_action")] = "number (1-based) of the best action (strategy, option), first if tied"
for key in ("normal_normal_summary", "bayes_factor_normal_mean", "normal_posterior_predictive"):
    MEANINGS[(key, "in", "sample_mean")] = "sample mean x̄, the average of the data"
# A probability before and after a test is said as a chance too; the divergence of a posterior
# from its prior is the information gained; a Laplace approximation is of a beta distribution.
MEANINGS[("posterior_from_likelihood_ratio", "in", "prior")] = "pre-test (prior) probability or chance, the clinical suspicion before the test, 0 < p < 1"
KEYWORDS["kl_divergence_beta"] += ["information, in nats, gained from prior to posterior"]
KEYWORDS["kl_divergence_normal"] += ["information, in nats, gained from prior to posterior"]
KEYWORDS["laplace_approximation_beta"] += ["Laplace approximation to a beta distribution"]
# The joint probabilities are listed by the parts of the partition, not by "parts" a question counts.
MEANINGS[("total_probability", "out", "joint")] = "joint probabilities P(B and A_i), in the order of the partition"
KEYWORDS["kl_divergence_beta"] += ["KL"]
KEYWORDS["kl_divergence_normal"] += ["KL"]
KEYWORDS["kl_divergence_beta"] += ["D_KL"]
KEYWORDS["kl_divergence_normal"] += ["D_KL"]
# Story problems name the parts of a partition by where items come from (machines, suppliers,
# urns) and the event by what happens to them (defective, red).
MEANINGS[("total_probability", "in", "priors")] = "share of each part of the partition (source, machine, supplier) in the output, its probability P(A_i) (sum to 1)"
MEANINGS[("total_probability", "in", "conditionals")] = "probability of the event within each part (such as its defect rate), P(B|A_i)"
MEANINGS[("total_probability", "out", "p_b")] = "total probability of B overall, P(B): the overall fraction (such as of defective items)"
KEYWORDS["total_probability"] += ["overall defect rate from several machines or suppliers"]
MEANINGS[("discrete_bayes_posterior", "in", "likelihoods")] = "likelihood of the data under each hypothesis (the chance of the observation from each)"
KEYWORDS["discrete_bayes_posterior"] += ["which urn, machine or source, after an observation"]
KEYWORDS["jeffreys_interval"] += ["interval for a defect, conversion or success rate"]
KEYWORDS["beta_posterior_tail_probability"] += ["probability that a conversion or success rate is above a value"]
KEYWORDS["gauss_hermite_rule"] += ["weights normalized for a standard normal"]
KEYWORDS["expected_value_decision"] += ["option with the highest expected value"]
KEYWORDS["total_probability"] += ["probability that a randomly chosen item is defective"]
MEANINGS[("sobol_indices_interaction_model", "out", "S12")] = "interaction index (its share of the variance)"
KEYWORDS["bayes_action_minimum_expected_loss"] += ["action that minimizes the posterior expected loss"]
# "the chance she makes at most 6 of them": a cumulative result is asked in words.
MEANINGS[("beta_binomial_predictive", "out", "prob_at_most")] = "probability of at most j future successes, P(J <= j)"
MEANINGS[("beta_binomial_predictive", "out", "prob_more")] = "probability of more than j future successes, P(J > j)"
MEANINGS[("gamma_poisson_predictive", "out", "prob_at_most")] = "probability of at most k events in the next interval, P(X <= k), never above 1.0"
MEANINGS[("beta_posterior_tail_probability", "in", "threshold")] = "threshold c, the proportion the rate is compared with (exceeds, above or below), strictly between 0 and 1"
KEYWORDS["kl_divergence_beta"] += ["information gain from prior to posterior"]
KEYWORDS["kl_divergence_normal"] += ["information gain from prior to posterior"]
KEYWORDS["gauss_hermite_rule"] += ["nodes and weights for approximating E[g(X)] under a normal"]
KEYWORDS["gamma_poisson_posterior"] += ["posterior distribution of a Poisson rate"]
KEYWORDS["expected_value_decision"] += ["action that maximises the expected payoff"]
KEYWORDS["laplace_approximation_beta"] += ["Laplace's method", "Gaussian approximation at the mode", "laplace approx"]
KEYWORDS["beta_prior_from_mean_sd"] += ["moment-match a beta", "method of moments"]
MEANINGS[("beta_prior_from_mean_sd", "out", "prior_sample_size")] = "alpha + beta, the prior sample size (pseudo-observations it is worth)"
MEANINGS[("posterior_from_likelihood_ratio", "out", "posterior_odds")] = "post-test (posterior) odds"
MEANINGS[("posterior_from_likelihood_ratio", "out", "prior_odds")] = "pre-test (prior) odds"
MEANINGS[("dirichlet_multinomial_evidence", "out", "probability")] = "marginal probability of the counts, P(counts given alpha)"
KEYWORDS["stratified_sampling_estimate"] += ["stratified survey estimate"]
MEANINGS[("control_variate_estimate", "in", "control_mean")] = "known mean of the control variate"
KEYWORDS["kl_divergence_beta"] += ["information gained going from prior to posterior"]
KEYWORDS["beta_binomial_credible_interval"] += ["equal-tailed credible interval for a proportion"]
KEYWORDS["gamma_poisson_credible_interval"] += ["equal-tailed credible interval for a Poisson rate"]
MEANINGS[("monte_carlo_sample_size", "in", "sigma")] = "standard deviation (sigma) of one draw, run or simulation (> 0)"
MEANINGS[("diagnostic_test_predictive_values", "out", "false_discovery_rate")] = "fraction of positive results that are false positives (false discovery rate), 1 − PPV"
MEANINGS[("diagnostic_test_predictive_values", "out", "false_omission_rate")] = "fraction of negative results that are false negatives (false omission rate), 1 − NPV"
MEANINGS[("posterior_model_probabilities", "out", "best_probability")] = "posterior probability of the most probable (best) model"
MEANINGS[("posterior_model_probabilities", "out", "best_model")] = "number of the most probable (best) model"
KEYWORDS["ab_test_probability_beta"] += ["probability that variant B converts better than A"]
KEYWORDS["gamma_poisson_predictive"] += ["probability of scoring k goals (events) in the next match"]
KEYWORDS["beta_binomial_credible_interval"] += ["credible interval for the probability of heads or success"]
KEYWORDS["beta_binomial_posterior"] += ["posterior mean of a click-through or conversion rate"]
MEANINGS[("bayes_factor_point_null_binomial", "in", "p0")] = "success probability under H0, the point null value (exactly p0)"
KEYWORDS["gamma_poisson_predictive"] += ["probability a team will score k goals in the next match"]
MEANINGS[("gamma_poisson_predictive", "in", "events")] = "number of events k in the next interval (exactly k)"
# The textbook stories of Bayes' rule, told without its name.
KEYWORDS["bayes_theorem"] += ["probability an email is spam given a word", "probability a defective part came from a machine",
                              "chance of a sign on rainy days and on dry days"]
MEANINGS[("normal_inverse_gamma_posterior", "in", "kappa0")] = "prior pseudo-observations kappa0 (κ) for the mean (> 0)"
# Its data are waiting times, which tells it from the gamma-Poisson posterior fed with counts.
NAMES["gamma_exponential_posterior"] = "Gamma-exponential conjugate posterior for a rate from waiting times"
KEYWORDS["uncertainty_sum"] += ["uncertainty of a total length of parts stacked end to end"]
MEANINGS[("sobol_indices_linear_model", "out", "variance")] = "variance of y, the output variance"
MEANINGS[("sobol_indices_interaction_model", "out", "variance")] = "variance of y, the output variance"
KEYWORDS["beta_binomial_posterior"] += ["posterior of the chance of heads or of success"]
# A prior is the chance given beforehand.
MEANINGS[("posterior_from_bayes_factor", "in", "prior")] = "prior probability of H1 (its chance beforehand; default 0.5)"
# A stratum's mean is as often its average.
MEANINGS[("stratified_sampling_estimate", "in", "means")] = "stratum sample means (averages)"
# The approximate interval is asked for the proportion the beta describes; draws are independent;
# a MAP estimate is the a posteriori mode.
KEYWORDS["laplace_approximation_beta"] += ["approximate interval for a proportion"]
MEANINGS[("monte_carlo_sample_size", "out", "draws")] = "required number of independent Monte Carlo draws (samples, simulations, runs), rounded up"
MEANINGS[("map_gamma_poisson", "out", "map")] = "MAP estimate, the posterior (a posteriori) mode (alpha' - 1)/beta'"
MEANINGS[("map_beta_binomial", "out", "map")] = "MAP estimate, the posterior (a posteriori) mode (alpha + k - 1)/(alpha + beta + n - 2)"
KEYWORDS["total_probability"] += ["probability that an item chosen at random is defective"]
# The threshold is the value a new observation is asked to be above.
MEANINGS[("normal_posterior_predictive", "in", "threshold")] = "threshold value c for P(Y > c), the value a new observation is to be above"
KEYWORDS["monte_carlo_sample_size"] += ["runs needed to pin down a mean output to within so many units"]
# An interval's limits are as often called its bounds.
for key in ("beta_binomial_credible_interval", "beta_credible_interval", "gamma_credible_interval", "normal_normal_summary"):
    for side in ("lower", "upper"):
        MEANINGS[(key, "out", side)] = "%s credible limit (bound)" % side
for key in ("beta_hdi", "gamma_hdi"):
    for side in ("lower", "upper"):
        MEANINGS[(key, "out", side)] = "%s limit (bound) of the highest-density interval" % side
for side in ("lower", "upper"):
    MEANINGS[("gamma_poisson_credible_interval", "out", side)] = "%s limit (bound)" % side
    MEANINGS[("normal_inverse_gamma_posterior", "out", side)] = "%s credible limit (bound) for the mean" % side
MEANINGS[("jeffreys_interval", "out", "lower")] = "lower limit or bound (0 when k = 0)"
MEANINGS[("jeffreys_interval", "out", "upper")] = "upper limit or bound (1 when k = n)"
# An sd asked for as a standard deviation.
MEANINGS[("lognormal_propagation", "out", "exact_sd")] = "exact sd (standard deviation) sqrt(exp(sigma^2) - 1) exp(mu + sigma^2/2)"
MEANINGS[("lognormal_propagation", "out", "first_order_sd")] = "first-order sd (standard deviation) exp(mu) sigma"
MEANINGS[("normal_posterior_predictive", "out", "predictive_sd")] = "predictive sd (standard deviation) sqrt(posterior variance + sigma^2)"
MEANINGS[("polynomial_of_normal_moments", "out", "sd")] = "sd (standard deviation) of Y"
MEANINGS[("product_of_normals_exact_moments", "out", "exact_sd")] = "sd (standard deviation) of the product, sqrt(mx^2 sy^2 + my^2 sx^2 + sx^2 sy^2)"
MEANINGS[("product_of_normals_exact_moments", "out", "first_order_sd")] = "first-order sd (standard deviation) sqrt(mx^2 sy^2 + my^2 sx^2)"
# A risk premium is asked by its name; a Halton point's dimension is the number of its
# coordinates, the variables or parameters a design spans; a mean output is also its average.
MEANINGS[("certainty_equivalent_exponential_utility", "out", "risk_premium")] = "risk premium, the expected value minus the certainty equivalent"
MEANINGS[("halton_point", "in", "dimension")] = "dimension, the number of coordinates (variables or parameters), 1 to 20"
MEANINGS[("monte_carlo_sample_size", "in", "half_width")] = "target half-width, the accuracy to within which the mean (average) is estimated (> 0)"
