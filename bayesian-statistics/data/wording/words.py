# The words people use for the model's capabilities, inputs and results, as question reading reads
# them: the capabilities' keywords and the other names of inputs and outputs. None of them is shown.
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
 "beta_hdi": ["HDI", "HPD interval", "highest posterior density interval", "shortest credible interval", "narrowest credible interval"],
 "beta_posterior_tail_probability": ["posterior probability above a threshold", "probability that the rate exceeds a value"],
 "gamma_credible_interval": ["equal-tailed interval", "central credible interval"],
 "gamma_hdi": ["HDI", "HPD interval", "highest posterior density interval", "shortest credible interval", "narrowest credible interval"],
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

KEYWORDS["posterior_model_probabilities"] += ["most probable model (highest posterior probability)"]
KEYWORDS["gauss_hermite_rule"] += ["n-point Gauss-Hermite rule"]
KEYWORDS["halton_point"] += ["n-th point of the Halton sequence"]
KEYWORDS["expected_value_decision"] += ["action that maximizes the expected value"]
KEYWORDS["inverse_variance_weighted_mean"] += ["combined measurement"]
KEYWORDS["beta_prior_from_mean_sd"] += ["matching beta distribution"]
KEYWORDS["inverse_variance_weighted_mean"] += ["combine measurements"]
KEYWORDS["beta_prior_from_mean_sd"] += ["turn a belief into a beta prior", "which beta prior to use"]
KEYWORDS["ab_test_probability_beta"] += ["probability that B has the higher conversion rate"]
KEYWORDS["jeffreys_interval"] += ["interval for a rate or proportion"]
KEYWORDS["beta_prior_from_mean_sd"] += ["beta parameters from a mean and sd", "beta distribution that encodes a belief"]
KEYWORDS["posterior_from_likelihood_ratio"] += ["LR+", "LR-"]
KEYWORDS["monte_carlo_sample_size"] += ["samples needed to estimate a mean"]
KEYWORDS["beta_binomial_predictive"] += ["probability of successes in the next trials"]
# The divergence of a posterior from its prior is the information gained; a Laplace approximation
# is of a beta distribution.
KEYWORDS["kl_divergence_beta"] += ["information, in nats, gained from prior to posterior"]
KEYWORDS["kl_divergence_normal"] += ["information, in nats, gained from prior to posterior"]
KEYWORDS["laplace_approximation_beta"] += ["Laplace approximation to a beta distribution"]
KEYWORDS["kl_divergence_beta"] += ["KL"]
KEYWORDS["kl_divergence_normal"] += ["KL"]
KEYWORDS["kl_divergence_beta"] += ["D_KL"]
KEYWORDS["kl_divergence_normal"] += ["D_KL"]
# Story problems name the parts of a partition by where items come from (machines, suppliers,
# urns) and the event by what happens to them (defective, red).
KEYWORDS["total_probability"] += ["overall defect rate from several machines or suppliers"]
KEYWORDS["discrete_bayes_posterior"] += ["which urn, machine or source, after an observation"]
KEYWORDS["jeffreys_interval"] += ["interval for a defect, conversion or success rate"]
KEYWORDS["beta_posterior_tail_probability"] += ["probability that a conversion or success rate is above a value"]
KEYWORDS["gauss_hermite_rule"] += ["weights normalized for a standard normal"]
KEYWORDS["expected_value_decision"] += ["option with the highest expected value"]
KEYWORDS["total_probability"] += ["probability that a randomly chosen item is defective"]
KEYWORDS["bayes_action_minimum_expected_loss"] += ["action that minimizes the posterior expected loss"]
KEYWORDS["kl_divergence_beta"] += ["information gain from prior to posterior"]
KEYWORDS["kl_divergence_normal"] += ["information gain from prior to posterior"]
KEYWORDS["gauss_hermite_rule"] += ["nodes and weights for approximating E[g(X)] under a normal"]
KEYWORDS["gamma_poisson_posterior"] += ["posterior distribution of a Poisson rate"]
KEYWORDS["expected_value_decision"] += ["action that maximises the expected payoff"]
KEYWORDS["laplace_approximation_beta"] += ["Laplace's method", "Gaussian approximation at the mode", "laplace approx"]
KEYWORDS["beta_prior_from_mean_sd"] += ["moment-match a beta", "method of moments"]
KEYWORDS["stratified_sampling_estimate"] += ["stratified survey estimate"]
KEYWORDS["kl_divergence_beta"] += ["information gained going from prior to posterior"]
KEYWORDS["beta_binomial_credible_interval"] += ["equal-tailed credible interval for a proportion"]
KEYWORDS["gamma_poisson_credible_interval"] += ["equal-tailed credible interval for a Poisson rate"]
KEYWORDS["ab_test_probability_beta"] += ["probability that variant B converts better than A"]
KEYWORDS["gamma_poisson_predictive"] += ["probability of scoring k goals (events) in the next match"]
KEYWORDS["beta_binomial_credible_interval"] += ["credible interval for the probability of heads or success"]
KEYWORDS["beta_binomial_posterior"] += ["posterior mean of a click-through or conversion rate"]
KEYWORDS["gamma_poisson_predictive"] += ["probability a team will score k goals in the next match"]
# The textbook stories of Bayes' rule, told without its name.
KEYWORDS["bayes_theorem"] += ["probability an email is spam given a word", "probability a defective part came from a machine",
                              "chance of a sign on rainy days and on dry days"]
KEYWORDS["uncertainty_sum"] += ["uncertainty of a total length of parts stacked end to end"]
KEYWORDS["beta_binomial_posterior"] += ["posterior of the chance of heads or of success"]
KEYWORDS["laplace_approximation_beta"] += ["approximate interval for a proportion"]
KEYWORDS["total_probability"] += ["probability that an item chosen at random is defective"]
KEYWORDS["monte_carlo_sample_size"] += ["runs needed to pin down a mean output to within so many units"]
# What some names say in other words: odds are asked from a probability, a posterior over
# hypotheses gives their probabilities, the best action maximizes the expected monetary value, an
# exponential rate is learnt from waiting times (which tells it from the gamma-Poisson posterior
# fed with counts), likelihood ratios are the positive and the negative one.
KEYWORDS["probability_to_odds"] += ["odds from a probability"]
KEYWORDS["discrete_bayes_posterior"] += ["posterior probabilities over several discrete hypotheses"]
KEYWORDS["expected_value_decision"] += ["action that maximizes expected monetary value"]
KEYWORDS["gamma_exponential_posterior"] += ["posterior for a rate from waiting times"]
KEYWORDS["likelihood_ratios"] += ["likelihood ratios of a test"]

# An update ends in the belief after the data, which people ask for as a whole: "what does my
# updated belief look like now?", "give me the posterior parameters".
for key in ("beta_binomial_posterior", "gamma_poisson_posterior", "gamma_exponential_posterior",
            "dirichlet_multinomial_posterior", "normal_inverse_gamma_posterior", "normal_normal_posterior",
            "normal_normal_summary"):
    KEYWORDS[key] += ["updated belief", "updated distribution", "posterior parameters"]

# A Dirichlet prior with one concentration for every category is called symmetric.
for key in ("dirichlet_multinomial_evidence", "dirichlet_multinomial_posterior"):
    KEYWORDS[key] += ["symmetric Dirichlet prior"]

# A proportion is as often called a rate, of events as of successes.
KEYWORDS["map_beta_binomial"] += ["most probable value of a rate or proportion"]
KEYWORDS["jeffreys_interval"] += ["interval for an event rate"]

# An equal-tailed interval leaves the same share in each tail.
for key in ("beta_credible_interval", "gamma_credible_interval", "beta_binomial_credible_interval",
            "gamma_poisson_credible_interval", "jeffreys_interval"):
    KEYWORDS[key] += ["same share left in each tail"]

# Other names of inputs and outputs: (key, "in"/"out", symbol) -> names. Each is read wherever
# question reading reads the meaning: its words, and the quantity it names first.
OTHER_NAMES = {}


def names(keys, side, symbol, *others):
    for key in ([keys] if isinstance(keys, str) else keys):
        OTHER_NAMES.setdefault((key, side, symbol), []).extend(others)


BINOMIAL = ("bayes_factor_binomial_simple", "bayes_factor_point_null_binomial", "beta_binomial_credible_interval",
            "beta_binomial_evidence", "beta_binomial_posterior", "jeffreys_interval", "map_beta_binomial",
            "rule_of_succession", "beta_posterior_tail_probability")
# Successes and trials as a coin or a test is counted; a proportion is watched through its visitors
# and impressions.
names(BINOMIAL, "in", "successes", "heads", "hits")
names(BINOMIAL, "in", "trials", "times tossed or flipped", "tosses", "flips", "attempts")
names(("beta_binomial_credible_interval", "beta_binomial_evidence", "beta_binomial_posterior", "jeffreys_interval",
       "map_beta_binomial", "rule_of_succession"), "in", "trials", "visitors", "impressions")

# A beta's two parameters said as its shape parameters.
for key, of in (("beta_binomial_credible_interval", "prior"), ("beta_binomial_evidence", "prior"),
                ("beta_binomial_posterior", "prior"), ("beta_posterior_tail_probability", "prior"),
                ("map_beta_binomial", "prior"), ("beta_credible_interval", ""), ("beta_hdi", ""),
                ("laplace_approximation_beta", ""), ("bayes_factor_point_null_binomial", "prior under H1"),
                ("beta_binomial_predictive", "current distribution")):
    for symbol, nth in (("alpha", "first"), ("beta", "second")):
        names(key, "in", symbol, "%s shape parameter%s" % (nth, " of the " + of if of else ""))
for symbol, nth in (("alpha", "first"), ("beta", "second")):
    names("beta_prior_from_mean_sd", "out", symbol, symbol, "%s shape parameter of the matching prior" % nth)

# Levels say which interval they belong to.
for key in ("beta_binomial_credible_interval", "beta_credible_interval", "gamma_credible_interval",
            "gamma_poisson_credible_interval", "jeffreys_interval", "normal_normal_summary",
            "normal_inverse_gamma_posterior"):
    names(key, "in", "level", "credible level", "level of the credible interval")
for key in ("beta_hdi", "gamma_hdi"):
    names(key, "in", "level", "probability level of the highest-density interval", "HDI level")
names("laplace_approximation_beta", "in", "level", "level of the interval")
names("monte_carlo_sample_size", "in", "level", "confidence level")
names("welch_satterthwaite_expanded_uncertainty", "in", "level", "coverage level of the expanded uncertainty")

# An interval's limits are as often called its bounds or ends.
for key in ("beta_binomial_credible_interval", "beta_credible_interval", "gamma_credible_interval",
            "normal_normal_summary", "gamma_poisson_credible_interval", "jeffreys_interval"):
    for side in ("lower", "upper"):
        names(key, "out", side, side + " bound")
for key in ("beta_hdi", "gamma_hdi"):
    for side in ("lower", "upper"):
        names(key, "out", side, side + " bound of the highest-density interval")
for side in ("lower", "upper"):
    names("normal_inverse_gamma_posterior", "out", side, side + " bound for the mean")
    names("laplace_approximation_beta", "out", side, side + " end of the approximate interval",
          side + " bound of the approximate interval")

# An equal-tailed interval is the central one; a highest-density interval the narrowest or shortest
# (said of the limits, whose names keep "interval" for the interval asked whole).
for key in ("beta_credible_interval", "gamma_credible_interval"):
    for side in ("lower", "upper"):
        names(key, "out", side, side + " central limit")
for key in ("beta_hdi", "gamma_hdi"):
    for side in ("lower", "upper"):
        names(key, "out", side, side + " narrowest limit", side + " shortest limit")
# The normal-inverse-gamma model's limits are those of the credible interval for the mean.
for side in ("lower", "upper"):
    names("normal_inverse_gamma_posterior", "out", side, side + " limit of the credible interval for the mean")

# An evidence's natural logarithm is asked for as the log marginal likelihood.
names("beta_binomial_evidence", "out", "log_marginal_likelihood", "log marginal likelihood")
# How probable the data were before they were seen is the evidence, not a chance of trials to come.
KEYWORDS["beta_binomial_evidence"] += ["how probable the observed data were a priori"]
names("dirichlet_multinomial_evidence", "out", "log_probability", "log marginal likelihood")
names("dirichlet_multinomial_evidence", "out", "probability", "marginal likelihood")

# Results written as a formula are asked by what they are.
for key in ("bayes_factor_binomial_simple", "bayes_factor_normal_mean", "bayes_factor_point_null_binomial"):
    names(key, "out", "bf10", "Bayes factor BF10 in favour of H1")
for key in ("bayes_factor_normal_mean", "bayes_factor_point_null_binomial"):
    names(key, "out", "bf01", "Bayes factor BF01 in favour of H0")
names("certainty_equivalent_exponential_utility", "out", "expected_utility", "expected utility")
names("certainty_equivalent_exponential_utility", "out", "certainty_equivalent", "certainty equivalent")
names("certainty_equivalent_log_utility", "out", "expected_log_utility", "expected log utility")
names("certainty_equivalent_log_utility", "out", "certainty_equivalent", "certainty equivalent")
names("certainty_equivalent_log_utility", "out", "expected_value", "expected value")
names("control_variate_estimate", "out", "estimate", "estimate with the control variate")
names("control_variate_estimate", "out", "coefficient", "coefficient of the control",
      "regression slope of y on the control")
# The signed mean keeps the sign of each effect.
names("morris_elementary_effects", "out", "mu", "signed mean elementary effect")
names("control_variate_estimate", "out", "plain_estimate", "plain estimate without the control")
names("covariance_propagation_linear", "out", "output_covariance", "covariance of the outputs")
names("covariance_propagation_linear", "out", "uncertainties", "uncertainties of the outputs")
names("importance_sampling_estimate", "out", "unnormalized_estimate", "unnormalised estimate", "unnormalized estimate")
names("importance_sampling_estimate", "out", "effective_sample_size", "effective sample size", "ESS")
names("inverse_variance_weighted_mean", "out", "weighted_mean", "weighted mean", "combined estimate",
      "combined value")
names("inverse_variance_weighted_mean", "out", "uncertainty", "uncertainty of the weighted mean")
names("inverse_variance_weighted_mean", "out", "chi_square", "chi-square", "chi squared")
names("inverse_variance_weighted_mean", "out", "birge_ratio", "Birge ratio")
names("kl_divergence_normal", "out", "kl_1_to_2", "KL divergence")
names("kl_divergence_normal", "out", "kl_2_to_1", "reverse KL divergence")
names("lognormal_propagation", "out", "exact_mean", "exact mean")
names("lognormal_propagation", "out", "exact_sd", "exact sd", "exact standard deviation")
# A first-order propagation is the delta method.
names("lognormal_propagation", "out", "first_order_mean", "first-order mean", "delta-method mean")
names("lognormal_propagation", "out", "first_order_sd", "first-order sd", "first-order standard deviation",
      "delta-method sd")
names("map_beta_binomial", "out", "mle", "maximum-likelihood estimate")
names("map_beta_binomial", "out", "posterior_mean", "posterior mean")
for key in ("map_beta_binomial", "map_gamma_poisson"):
    names(key, "out", "map", "MAP estimate", "a posteriori mode")
names("monte_carlo_integration", "out", "estimate", "estimate of the integral")
names("monte_carlo_integration", "out", "standard_error", "standard error of the estimate")
names("normal_posterior_predictive", "out", "predictive_sd", "predictive sd", "predictive standard deviation")
names("normal_posterior_predictive", "out", "prob_above", "probability above the threshold")
names("normal_posterior_predictive", "out", "prob_below", "probability below the threshold")
names("odds_to_probability", "out", "complement", "complement", "probability of the complement")
names("polynomial_of_normal_moments", "out", "mean", "mean of Y")
names("polynomial_of_normal_moments", "out", "variance", "variance of Y")
names("polynomial_of_normal_moments", "out", "sd", "standard deviation of Y")
names("probability_rate_greater_gamma", "out", "prob_1_greater", "probability that rate 1 exceeds rate 2")
names("probability_rate_greater_gamma", "out", "prob_2_greater", "probability that rate 2 exceeds rate 1")
names("product_of_normals_exact_moments", "out", "exact_mean", "mean of the product")
names("product_of_normals_exact_moments", "out", "exact_sd", "sd of the product", "standard deviation of the product")
names("product_of_normals_exact_moments", "out", "first_order_sd", "first-order sd", "first-order standard deviation")
names("stratified_sampling_estimate", "out", "estimate", "estimate of the overall mean", "population mean")
names("stratified_sampling_estimate", "out", "standard_error", "standard error of the estimate")
names("treatment_threshold", "out", "threshold", "threshold probability")
names("type_b_standard_uncertainty", "out", "standard_uncertainty", "standard uncertainty")
names("type_b_standard_uncertainty", "out", "divisor", "divisor")
names("uncertainty_function", "out", "value", "value")
names("uncertainty_function", "out", "uncertainty", "uncertainty of f(x)")
for key in ("uncertainty_linear_correlated", "uncertainty_power_law"):
    names(key, "out", "value", "value of y")
    names(key, "out", "uncertainty", "uncertainty of y")
# Its coefficients are c_i, so its values are x_i, as in the independent sum.
names("uncertainty_linear_correlated", "in", "values", "input values x_i")
names("uncertainty_power", "out", "value", "value")
names("uncertainty_power", "out", "uncertainty", "uncertainty of x^n")
for key in ("uncertainty_power", "uncertainty_power_law"):
    names(key, "out", "relative_uncertainty", "relative uncertainty")
for key in ("uncertainty_product_quotient", "uncertainty_product_correlated"):
    names(key, "out", "product", "product")
    names(key, "out", "u_product", "uncertainty of the product", "its standard uncertainty")
    names(key, "out", "quotient", "quotient")
    names(key, "out", "u_quotient", "uncertainty of the quotient", "its standard uncertainty")
# The total is the sum itself; its uncertainty is named as such.
names("uncertainty_sum", "out", "value", "value of the sum", "total")
names("uncertainty_sum", "out", "uncertainty", "standard uncertainty of the sum or total", "uncertainty of the total",
      "uncertainty of the sum")
names("welch_satterthwaite_expanded_uncertainty", "out", "combined_uncertainty", "combined uncertainty")
names("welch_satterthwaite_expanded_uncertainty", "out", "effective_dof", "effective degrees of freedom")
names("welch_satterthwaite_expanded_uncertainty", "out", "coverage_factor", "coverage factor")
names("welch_satterthwaite_expanded_uncertainty", "out", "expanded_uncertainty", "expanded uncertainty")
names("dirichlet_multinomial_evidence", "out", "probability", "marginal probability of the counts")
names("halton_point", "out", "point", "point coordinates")
names("sobol_indices_linear_model", "out", "variance", "variance of y", "output variance")
names("sobol_indices_interaction_model", "out", "variance", "variance of y", "output variance")

# "the probability of exactly 2 successes in the next 5 trials": "exactly" says how many, so it
# belongs to that input and not to the result; a cumulative result is asked in words ("the chance
# she makes at most 6 of them").
names("beta_binomial_predictive", "in", "future_successes", "exactly j")
names("beta_binomial_predictive", "in", "future_trials", "next trials")
names("beta_binomial_predictive", "out", "probability", "probability of that many future successes")
names("beta_binomial_predictive", "out", "prob_at_most", "probability of at most j future successes")
names("beta_binomial_predictive", "out", "prob_more", "probability of more than j future successes")
names("gamma_poisson_predictive", "in", "events", "exactly k", "at most k")
# A rate's data told as what was counted ("3, 5 and 4 events", "arrivals per night"), which waiting
# times and measurements never are.
for key in ("gamma_poisson_credible_interval", "gamma_poisson_posterior", "map_gamma_poisson"):
    names(key, "in", "counts", "numbers of events counted", "arrivals per interval")
names("gamma_poisson_predictive", "out", "prob_at_most", "probability of at most k events in the next interval")

# A diagnostic test told in the words of a clinic: sensitivity and specificity by their rates,
# without "positive"/"negative", which name the counts of results; a prevalence as the share of
# people with the disease; "the probability they have the disease" asks for the PPV by its head
# word; a share of positive results is the probability of a positive test; "healthy" after a
# negative one asks for the NPV.
SENSITIVITY = ("sensitivity", "sens", "the rate at which the test detects the condition when it is present",
               "P(+|condition)")
SPECIFICITY = ("specificity", "spec", "the rate at which the test clears those without the condition",
               "P(-|no condition)")
for key in ("diagnostic_test_predictive_values", "likelihood_ratios"):
    names(key, "in", "sensitivity", *SENSITIVITY)
    names(key, "in", "specificity", *SPECIFICITY)
names("sequential_test_posterior", "in", "sensitivity", *SENSITIVITY[1:])  # its meaning names it
names("sequential_test_posterior", "in", "specificity", *SPECIFICITY[1:])
for key in ("diagnostic_test_predictive_values", "sequential_test_posterior"):
    names(key, "in", "prevalence", "share of people with the condition (disease)", "prior or pretest probability")
names("sequential_test_posterior", "in", "positives", "positive test results")
names("sequential_test_posterior", "in", "negatives", "negative test results")
names("diagnostic_test_predictive_values", "out", "ppv", "probability of the condition (disease) given a positive result")
names("diagnostic_test_predictive_values", "out", "npv",
      "probability of no condition (healthy, disease-free) given a negative result")
names("diagnostic_test_predictive_values", "out", "p_positive", "probability of a positive test result P(+)",
      "share of all results that are positive", "fraction of all people who test positive")
# The chance of being healthy after a positive result, and of the condition after a negative one,
# are these two, so that "healthy" says the NPV only beside a negative result.
names("diagnostic_test_predictive_values", "out", "false_discovery_rate",
      "fraction of positive results that are false positives", "false discovery rate",
      "probability of no disease (healthy, disease-free) given a positive result")
names("diagnostic_test_predictive_values", "out", "false_omission_rate",
      "fraction of negative results that are false negatives", "false omission rate",
      "probability of the condition (disease) given a negative result")
# A result "correct" or "wrong" is the chance that what it says is so.
for sign, right, wrong in (("positive", "ppv", "false_discovery_rate"), ("negative", "npv", "false_omission_rate")):
    names("diagnostic_test_predictive_values", "out", right, "probability that a %s result is correct (right)" % sign,
          "fraction of %s results that are correct" % sign)
    names("diagnostic_test_predictive_values", "out", wrong, "probability that a %s result is wrong" % sign)
# A false alarm is a positive result without the condition.
names("diagnostic_test_predictive_values", "out", "false_discovery_rate",
      "probability that a positive result is a false alarm")
names("likelihood_ratios", "out", "lr_positive", "positive likelihood ratio", "LR+")
names("likelihood_ratios", "out", "lr_negative", "negative likelihood ratio", "LR-")
names("likelihood_ratios", "out", "diagnostic_odds_ratio", "diagnostic odds ratio")
# A probability before and after a test is said as a chance too, and before it as the clinical
# suspicion; a likelihood ratio is that of the result.
names("posterior_from_likelihood_ratio", "in", "prior", "chance", "clinical suspicion before the test")
names("posterior_from_likelihood_ratio", "in", "likelihood_ratio", "LR+ or LR- of the result")
names("posterior_from_likelihood_ratio", "out", "prior_odds", "prior odds")
names("posterior_from_likelihood_ratio", "out", "posterior_odds", "posterior odds")
# A prior is the chance given beforehand.
names("posterior_from_bayes_factor", "in", "prior", "its chance beforehand")
names("bayes_factor_point_null_binomial", "in", "p0", "point null value", "exactly p0")

# Known sds said of a measurement as often as of an observation, and as sigma; an sd said only as
# "sd" missed every "standard deviation"; a sample mean said as an average.
for key in ("bayes_factor_normal_mean", "normal_normal_summary", "normal_normal_posterior"):
    names(key, "in", "sigma", "sigma", "known standard deviation of a measurement")
names("normal_normal_posterior", "in", "prior_sd", "prior sd")
names("monte_carlo_sample_size", "in", "sigma", "sigma", "standard deviation of one run or simulation")
for key, symbols in (("kl_divergence_normal", ("sd1", "sd2")), ("product_of_normals_exact_moments", ("sd_x", "sd_y")),
                     ("sobol_indices_interaction_model", ("sd1", "sd2"))):
    for symbol in symbols:
        names(key, "in", symbol, "standard deviation")
for key in ("normal_normal_summary", "bayes_factor_normal_mean", "normal_posterior_predictive"):
    names(key, "in", "sample_mean", "sample mean x̄", "average of the data")
names("stratified_sampling_estimate", "in", "means", "averages", "averaged")

# A shape said "of rate 1" took every number that "rate" described: the gamma posteriors are said
# by their order.
for key in ("gamma_poisson_posterior", "gamma_exponential_posterior"):
    names(key, "out", "post_shape", "shape parameter of the posterior gamma")
    names(key, "out", "post_rate", "rate parameter of the posterior gamma")
names("beta_binomial_posterior", "out", "post_alpha", "alpha parameter of the posterior beta")
names("beta_binomial_posterior", "out", "post_beta", "beta parameter of the posterior beta")
for k, nth in ((1, "first"), (2, "second")):
    names("probability_rate_greater_gamma", "in", "shape%d" % k, "posterior shape of the %s gamma posterior (lambda_%d)" % (nth, k))
    names("probability_rate_greater_gamma", "in", "rate%d" % k, "posterior rate parameter of the %s gamma posterior (lambda_%d)" % (nth, k))

# A threshold is compared with a proportion (exceeds, above or below), or is the value a new
# observation is asked to be above.
names("beta_posterior_tail_probability", "in", "threshold", "proportion the rate is compared with (exceeds, above or below)")
names("normal_posterior_predictive", "in", "threshold", "threshold value", "the value a new observation is to be above")
# A belief's mean and sd are of a proportion or rate, the mean said as an average.
names("beta_prior_from_mean_sd", "in", "mean", "average of the proportion or rate")
names("beta_prior_from_mean_sd", "in", "sd", "standard deviation of the proportion")
names("beta_prior_from_mean_sd", "out", "prior_sample_size", "pseudo-observations it is worth",
      "observations (data) its belief is worth, the equivalent sample size")
names("break_even_probability", "out", "break_even", "probability of the first state",
      "probability at which the two options are equal")
names("break_even_probability", "out", "expected_value_at_break_even", "expected value at break-even")
names("certainty_equivalent_exponential_utility", "out", "risk_premium", "risk premium")
names("certainty_equivalent_log_utility", "out", "risk_premium", "risk premium")
# The chosen action is asked for as a decision, a strategy or an option as often as an action.
# What a certainty equivalent and the value of perfect information are, as people ask for them.
names(("certainty_equivalent_exponential_utility", "certainty_equivalent_log_utility"), "out", "certainty_equivalent",
      "sure amount just as good", "guaranteed amount equally good", "guaranteed wealth just as good",
      "sure amount worth the same", "worth for sure")
names("expected_value_of_perfect_information", "out", "evpi", "most to pay for a perfect forecast",
      "worth of a perfect forecast")
# The value had with the information, not its worth: "with" and "under" tell the two apart.
names("expected_value_of_perfect_information", "out", "ev_with_perfect_information",
      "expected value with perfect information", "expected value under perfect information",
      "expected payoff if we knew the state in advance")
names("expected_value_of_perfect_information", "out", "evpi", "value of knowing the state in advance")
KEYWORDS["expected_value_of_perfect_information"] += ["expected payoff if we knew the state in advance"]
# Decision analysts call perfect information clairvoyance.
names("expected_value_of_perfect_information", "out", "evpi", "value of clairvoyance")
KEYWORDS["expected_value_of_perfect_information"] += ["value of clairvoyance"]
names("expected_value_of_sample_information", "out", "ev_with_information",
      "expected value with the information")
names("expected_value_of_sample_information", "out", "evsi", "most to pay for a test or survey",
      "worth of a test or survey")
# The square roots of the output covariance's diagonal are the outputs' standard uncertainties.
names("covariance_propagation_linear", "out", "uncertainties", "standard uncertainties of the outputs")
names("covariance_propagation_linear", "out", "output_covariance", "covariance matrix of the outputs")
names("decision_criteria_under_uncertainty", "out", "best_action", "decision", "strategy", "option")
names("decision_criteria_under_uncertainty", "out", "criterion_value", "score of the chosen action", "best score")
names("expected_value_decision", "out", "best_action", "strategy", "option", "decision")
# "its posterior probability" carried no other word, so it won every question that said "posterior
# probabilities", even one asking for all of them.
names("discrete_bayes_posterior", "out", "map_probability", "posterior probability of the most probable hypothesis")
names("discrete_bayes_posterior", "in", "likelihoods", "the chance of the observation from each")
names("posterior_model_probabilities", "out", "best_probability", "posterior probability of the most probable (best) model")
names("posterior_model_probabilities", "out", "best_model", "best model")
names("gauss_hermite_rule", "in", "n", "number of points")
# A Halton point's dimension is the number of its coordinates, the variables or parameters a
# design spans.
names("halton_point", "in", "dimension", "number of coordinates (variables or parameters)")
names("inverse_variance_weighted_mean", "in", "values", "measurements")
names("laplace_approximation_beta", "out", "mode", "mode of the beta posterior")
names("control_variate_estimate", "in", "control_mean", "known mean of the control variate",
      "exact expectation (expected value) of the control variable")
# A sample size is asked as the accuracy to which a mean is estimated; draws are independent runs.
names("monte_carlo_sample_size", "in", "half_width", "accuracy to within which the mean (average) is estimated")
names("monte_carlo_sample_size", "out", "draws", "independent Monte Carlo draws (samples, simulations, runs)")
names("normal_inverse_gamma_posterior", "in", "kappa0", "kappa0 (κ)")
# "total-effect" is the other name of a total index.
for key, n in (("sobol_indices_interaction_model", 2), ("sobol_indices_ishigami", 3)):
    for k in range(1, n + 1):
        names(key, "out", "ST%d" % k, "total-effect index")
names("sobol_indices_g_function", "out", "first_order", "first-order indices")
names("sobol_indices_g_function", "out", "total_order", "total indices", "total-effect indices")
names("sobol_indices_interaction_model", "out", "S12", "its share of the variance")
# Story problems name the parts of a partition by where items come from and the event by what
# happens to them.
names("total_probability", "in", "priors", "share of each part of the partition (source, machine, supplier) in the output")
names("total_probability", "in", "conditionals", "probability of the event within each part (such as its defect rate)")
names("total_probability", "out", "p_b", "total probability of B overall", "the overall fraction (such as of defective items)")
names("welch_satterthwaite_expanded_uncertainty", "in", "dof", "degrees of freedom nu_i, one per term")


# What an input or a result is in the story a question tells, whatever its symbol: question reading
# finds the inputs and results that a story or a notation speaks of by these roles ("7 out of 25" is
# a count of successes out of a count of trials), never by their symbols.
ROLES = {}


def role(keys, side, symbol, text):
    for key in ([keys] if isinstance(keys, str) else keys):
        ROLES[(key, side, symbol)] = text


role(BINOMIAL, "in", "successes", "count of successes")
role(BINOMIAL, "in", "trials", "count of trials")
role("beta_binomial_predictive", "in", "future_successes", "count of successes to come")
role("beta_binomial_predictive", "in", "future_trials", "count of trials to come")
role("sequential_test_posterior", "in", "positives", "count of positive results")
role("sequential_test_posterior", "in", "negatives", "count of negative results")
# A measured value and its standard uncertainty, as lists or one by one, the uncertainty right after
# its value.
for key in ("inverse_variance_weighted_mean", "uncertainty_linear_correlated", "uncertainty_power_law",
            "uncertainty_sum"):
    role(key, "in", "values", "measured value")
    role(key, "in", "uncertainties", "standard uncertainty")
for key, pairs in (("uncertainty_product_quotient", ("a", "b")), ("uncertainty_product_correlated", ("a", "b")),
                   ("uncertainty_function", ("x",)), ("uncertainty_power", ("x",))):
    for symbol in pairs:
        role(key, "in", symbol, "measured value")
        role(key, "in", "u" + symbol, "standard uncertainty")
# Normals by their mean and sd: one, two in order, those of x and y, a prior's.
for key in ("beta_prior_from_mean_sd", "polynomial_of_normal_moments"):
    role(key, "in", "mean", "mean")
    role(key, "in", "sd", "standard deviation")
for key in ("kl_divergence_normal", "sobol_indices_interaction_model"):
    for k, nth in ((1, "first"), (2, "second")):
        role(key, "in", "mean%d" % k, nth + " mean")
        role(key, "in", "sd%d" % k, nth + " standard deviation")
role("uncertainty_function", "out", "value", "value of the function")
# The value of the measured quantities' sum or power (law) is the function's value too.
for key in ("uncertainty_sum", "uncertainty_power", "uncertainty_power_law", "uncertainty_linear_correlated"):
    role(key, "out", "value", "value of the function")
role("lognormal_propagation", "in", "mu", "mean")
role("lognormal_propagation", "in", "sigma", "standard deviation")
for v in ("x", "y"):
    role("product_of_normals_exact_moments", "in", "mean_" + v, "mean of " + v)
    role("product_of_normals_exact_moments", "in", "sd_" + v, "standard deviation of " + v)
for key in ("normal_normal_posterior", "normal_normal_summary", "normal_posterior_predictive"):
    role(key, "in", "prior_mean", "prior mean")
for key in ("bayes_factor_normal_mean", "normal_normal_posterior", "normal_normal_summary",
            "normal_posterior_predictive"):
    role(key, "in", "prior_sd", "prior standard deviation")
role(("bayes_factor_normal_mean", "normal_normal_summary", "normal_posterior_predictive"), "in", "n", "sample size")
role(("bayes_factor_normal_mean", "normal_normal_summary", "normal_posterior_predictive"), "in", "sample_mean",
     "sample mean")
role(("monte_carlo_sample_size", "type_b_standard_uncertainty"), "in", "half_width", "half-width")
role("odds_to_probability", "in", "odds", "odds in favour")
# Values told through their complement ("97% are healthy", "the null's prior is 0.8", "pessimism 0.3")
# are read into these.
role(("diagnostic_test_predictive_values", "sequential_test_posterior"), "in", "prevalence", "prevalence")
role("posterior_from_bayes_factor", "in", "prior", "prior probability of the alternative")
role("decision_criteria_under_uncertainty", "in", "optimism", "optimism coefficient")
role("uncertainty_power", "in", "exponent", "exponent")
# A measurement model written as a formula ("E = 0.5 m v^2", "P = V*I", "y = x1 - x2", "cos(x)"): its
# constant factor, its powers, the function applied, how two inputs correlate, and what it gives.
role("uncertainty_power_law", "in", "coefficient", "constant factor")
role("uncertainty_power_law", "in", "exponents", "exponent")
role("uncertainty_function", "in", "function", "function applied")
role("uncertainty_product_correlated", "in", "rho", "correlation coefficient")
role("uncertainty_linear_correlated", "in", "correlation", "correlation matrix")
for key in ("uncertainty_product_quotient", "uncertainty_product_correlated"):
    role(key, "out", "u_product", "uncertainty of the product")
    role(key, "out", "u_quotient", "uncertainty of the quotient")
role(("uncertainty_power", "uncertainty_power_law"), "out", "relative_uncertainty", "relative uncertainty")
role("inverse_variance_weighted_mean", "out", "weighted_mean", "weighted mean")
role("lognormal_propagation", "out", "exact_mean", "mean of the exponential")
# A linear model over inputs told by their standard deviations, and the share of its variance each makes.
role("sobol_indices_linear_model", "in", "sds", "standard deviation")
role("sobol_indices_linear_model", "out", "first_order", "variance share of each input")
# An uncertainty budget told component by component.
role("welch_satterthwaite_expanded_uncertainty", "in", "uncertainties", "uncertainty components")
role("welch_satterthwaite_expanded_uncertainty", "in", "dof", "degrees of freedom")
role("monte_carlo_integration", "in", "lower", "lower end")
role("monte_carlo_integration", "in", "upper", "upper end")
# Hypotheses: the value under the null and under the alternative.
role(("bayes_factor_binomial_simple", "bayes_factor_point_null_binomial"), "in", "p0", "null value")
role("bayes_factor_normal_mean", "in", "mu0", "null value")
role("bayes_factor_binomial_simple", "in", "p1", "alternative value")
# The families written in notation, one or two of them.
for key in ("bayes_factor_point_null_binomial", "beta_binomial_credible_interval", "beta_binomial_evidence",
            "beta_binomial_posterior", "beta_binomial_predictive", "beta_credible_interval", "beta_hdi",
            "beta_posterior_tail_probability", "laplace_approximation_beta", "map_beta_binomial"):
    role(key, "in", "alpha", "Beta alpha")
    role(key, "in", "beta", "Beta beta")
for key in ("gamma_credible_interval", "gamma_exponential_posterior", "gamma_hdi", "gamma_poisson_credible_interval",
            "gamma_poisson_posterior", "gamma_poisson_predictive", "map_gamma_poisson"):
    role(key, "in", "shape", "Gamma shape")
    role(key, "in", "rate", "Gamma rate")
# A divergence is asymmetric: which of its two distributions it measures from which.
role("kl_divergence_normal", "out", "kl_1_to_2", "divergence of the first from the second")
role("kl_divergence_beta", "out", "kl", "divergence of the first from the second")
role("kl_divergence_normal", "out", "kl_2_to_1", "divergence of the second from the first")
for k, nth in ((1, "first"), (2, "second")):
    role("kl_divergence_beta", "in", "alpha%d" % k, nth + " Beta alpha")
    role("kl_divergence_beta", "in", "beta%d" % k, nth + " Beta beta")
    role("probability_rate_greater_gamma", "in", "shape%d" % k, nth + " Gamma shape")
    role("probability_rate_greater_gamma", "in", "rate%d" % k, nth + " Gamma rate")
for label in ("a", "b"):
    role("ab_test_probability_beta", "in", "alpha_" + label, "Beta alpha of " + label.upper())
    role("ab_test_probability_beta", "in", "beta_" + label, "Beta beta of " + label.upper())
role(("dirichlet_multinomial_evidence", "dirichlet_multinomial_posterior"), "in", "alpha", "Dirichlet concentrations")
# Models written as a formula.
role(("sobol_indices_linear_model", "uncertainty_linear_correlated", "uncertainty_sum"), "in", "coefficients",
     "linear coefficients")
role("polynomial_of_normal_moments", "in", "coefficients", "polynomial coefficients")
role("sobol_indices_interaction_model", "in", "a1", "first coefficient")
role("sobol_indices_interaction_model", "in", "a2", "second coefficient")
role("sobol_indices_interaction_model", "in", "a12", "interaction coefficient")
for k, which in ((1, "first"), (2, "second")):
    role("sobol_indices_interaction_model", "out", "S%d" % k, "first-order index of the %s input" % which)
    role("sobol_indices_interaction_model", "out", "ST%d" % k, "total index of the %s input" % which)
# Lists told in sentences.
for key in ("certainty_equivalent_exponential_utility", "certainty_equivalent_log_utility"):
    role(key, "in", "outcomes", "outcome values")
    role(key, "in", "probabilities", "outcome probabilities")
role(("break_even_probability", "decision_criteria_under_uncertainty", "expected_value_decision",
      "expected_value_of_perfect_information", "expected_value_of_sample_information"), "in", "payoffs", "payoff table")
role("bayes_action_minimum_expected_loss", "in", "losses", "loss table")
# The action a decision chooses: what "which plan should we pick?" asks for.
role(("decision_criteria_under_uncertainty", "expected_value_decision"), "out", "best_action", "chosen action")
role("bayes_action_minimum_expected_loss", "out", "bayes_action", "chosen action")
role(("bayes_action_minimum_expected_loss", "expected_value_decision", "expected_value_of_perfect_information"), "in",
     "probabilities", "state probabilities")
# The two errors of a decision to act: acting when the condition is absent, not acting when present.
role("break_even_probability", "out", "break_even", "chance of the first state")
role("treatment_threshold", "in", "loss_fp", "loss of acting in vain")
role("treatment_threshold", "in", "loss_fn", "loss of failing to act")
role(("discrete_bayes_posterior", "expected_value_of_sample_information", "posterior_model_probabilities",
      "total_probability"), "in", "priors", "prior probabilities")
role("expected_value_of_sample_information", "in", "likelihoods", "signal likelihoods")
# The chance of the event under each hypothesis or part, told of the outcome a story's words name.
role("discrete_bayes_posterior", "in", "likelihoods", "chance of the event under each")
role("total_probability", "in", "conditionals", "chance of the event under each")
role("total_probability", "out", "p_b", "P(B)")
# An event's chances, in notation or told as a story.
role("bayes_theorem", "in", "p_a", "P(A)")
role("bayes_theorem", "in", "p_b_given_a", "P(B|A)")
role("bayes_theorem", "in", "p_b_given_not_a", "P(B|not A)")
role("bayes_theorem", "out", "p_a_given_b", "P(A|B)")
role("bayes_theorem", "out", "p_not_a_given_b", "P(not A|B)")
role("bayes_theorem", "out", "p_b", "P(B)")
role(("beta_binomial_credible_interval", "beta_credible_interval", "beta_hdi", "gamma_credible_interval", "gamma_hdi",
      "gamma_poisson_credible_interval", "jeffreys_interval", "laplace_approximation_beta", "monte_carlo_sample_size",
      "normal_inverse_gamma_posterior", "normal_normal_summary", "welch_satterthwaite_expanded_uncertainty"), "in",
     "level", "level")
# Results: which of two is the greater, an interval's two ends, what a sampling method estimates.
role("ab_test_probability_beta", "out", "prob_a_greater", "chance A is greater")
role("ab_test_probability_beta", "out", "prob_b_greater", "chance B is greater")
role("probability_rate_greater_gamma", "out", "prob_1_greater", "chance the first is greater")
role("probability_rate_greater_gamma", "out", "prob_2_greater", "chance the second is greater")
for key in ("beta_binomial_credible_interval", "beta_credible_interval", "beta_hdi", "gamma_credible_interval",
            "gamma_hdi", "gamma_poisson_credible_interval", "jeffreys_interval", "laplace_approximation_beta",
            "normal_inverse_gamma_posterior", "normal_normal_summary"):
    role(key, "out", "lower", "lower limit")
    role(key, "out", "upper", "upper limit")
role(("control_variate_estimate", "importance_sampling_estimate", "monte_carlo_integration",
      "stratified_sampling_estimate"), "out", "estimate", "estimate")

# Results named by what they are rather than by their names: the mode is where the approximating
# normal is centred; a first-order result is the first-order (delta-method) approximation; a
# prior's sample size is the data (observations) it is worth; a category's posterior mean
# probability is its posterior mean share.
names("laplace_approximation_beta", "out", "mode", "centre (center) of the approximating normal")
for key in ("lognormal_propagation", "product_of_normals_exact_moments"):
    names(key, "out", "first_order_sd", "first-order (delta-method) approximation of the sd")
names("beta_prior_from_mean_sd", "out", "prior_sample_size", "observations (data) the prior is worth",
      "equivalent number of observations")
names("dirichlet_multinomial_posterior", "out", "posterior_means", "posterior mean share of each category")
names("dirichlet_multinomial_posterior", "out", "post_alpha", "posterior concentration parameters")
# A conjugate update is asked for as the posterior distribution or its parameters: the whole result.
for key in ("beta_binomial_posterior", "gamma_poisson_posterior", "gamma_exponential_posterior",
            "normal_normal_posterior", "normal_inverse_gamma_posterior", "dirichlet_multinomial_posterior"):
    KEYWORDS[key] += ["posterior distribution", "posterior parameters"]
names(("lognormal_propagation", "product_of_normals_exact_moments"), "out", "first_order_sd",
      "linearised (linearized) approximation of the sd")
# First-order propagation is also told as linear (linearised) propagation and its result as an estimate.
for key in ("lognormal_propagation", "product_of_normals_exact_moments"):
    names(key, "out", "first_order_sd", "first-order (delta-method) estimate of the sd",
          "sd by linear (linearized) propagation")
names("lognormal_propagation", "out", "first_order_mean", "mean by linear (linearized) propagation",
      "first-order (delta-method) approximation of the mean")
# A quotient is a ratio; the ends of the interval for the mean are an interval's.
for key in ("uncertainty_product_correlated", "uncertainty_product_quotient"):
    names(key, "out", "quotient", "ratio")
    names(key, "out", "u_quotient", "uncertainty of the ratio")
for side in ("lower", "upper"):
    names("normal_inverse_gamma_posterior", "out", side, side + " end of the credible interval for the mean")
role(("diagnostic_test_predictive_values", "likelihood_ratios", "sequential_test_posterior"), "in", "sensitivity",
     "rate of positive results with the condition")
role(("diagnostic_test_predictive_values", "likelihood_ratios", "sequential_test_posterior"), "in", "specificity",
     "rate of negative results without the condition")
# The parameters of the belief an update ends in: asked for as a whole ("what does my updated belief
# look like now?"), they are that capability's whole answer.
for key, symbols in (("beta_binomial_posterior", ("post_alpha", "post_beta")),
                     ("gamma_poisson_posterior", ("post_shape", "post_rate")),
                     ("gamma_exponential_posterior", ("post_shape", "post_rate")),
                     ("dirichlet_multinomial_posterior", ("post_alpha",)),
                     ("normal_inverse_gamma_posterior", ("mu_n", "kappa_n", "alpha_n", "beta_n")),
                     ("normal_normal_posterior", ("posterior_mean", "posterior_sd")),
                     ("normal_normal_summary", ("posterior_mean", "posterior_sd"))):
    for symbol in symbols:
        role(key, "out", symbol, "parameter of the updated distribution")
# Counts of events per interval, which values measured in a unit of time never are.
role(("gamma_poisson_credible_interval", "gamma_poisson_posterior", "map_gamma_poisson"), "in", "counts",
     "counts of events")
# Waiting times between events, never 0, which a list with a 0 in it is not.
role("gamma_exponential_posterior", "in", "times", "waiting times")
# What tells neighbours apart by the story's structure: evidences given as logarithms.
role("posterior_model_probabilities", "in", "log_evidences", "log evidences")
# A new observation compared with a value ("the next bottle weighs more than 503 g", "at most 4 calls
# tomorrow"), and the chances asked of it.
role("normal_posterior_predictive", "in", "threshold", "value compared with")
role("gamma_poisson_predictive", "in", "events", "value compared with")
role("normal_posterior_predictive", "out", "prob_above", "chance above the value")
role("normal_posterior_predictive", "out", "prob_below", "chance below the value")
role("gamma_poisson_predictive", "out", "prob_at_most", "chance at most the value")
for key in ("bayes_factor_binomial_simple", "bayes_factor_point_null_binomial"):
    names(key, "out", "posterior_h1", "posterior probability of H1")

# Other names of a choice, as the criteria are named after the people who stated them or by what they
# assume: (key, symbol) -> {choice: names}. Read by question reading, never shown.
CHOICE_NAMES = {}


def choice_names(key, symbol, choice, *others):
    CHOICE_NAMES.setdefault((key, symbol), {}).setdefault(choice, []).extend(others)


choice_names("decision_criteria_under_uncertainty", "criterion", "minimax regret", "Savage", "regret criterion")
choice_names("decision_criteria_under_uncertainty", "criterion", "maximin", "Wald criterion")
choice_names("decision_criteria_under_uncertainty", "criterion", "laplace", "insufficient reason",
             "equally likely criterion")
choice_names("decision_criteria_under_uncertainty", "criterion", "hurwicz", "criterion of realism")
