#!/usr/bin/env python3
"""Writes probe_seventeen.json: wordings of the kinds of question that a reading answered wrongly
(a word beside a number that changes what it is, a placing word that is only a piece of the
input's, a bound or an opposite in the asking clause, two results told apart only by order, a
result named by a heading while a later clause asks another, a criterion no capability knows),
beside wordings of the same questions that are right as they stand, and questions that name
people, places, months, days and distributions. Each right reading was worked out by hand; the
conversions (degrees to radians, log-odds to odds, a precision or a variance to a standard
deviation, a full width to a half-width) are computed here. "key": "" marks a question whose
answer is no result of any capability, so only a refusal is right."""
import json
import math

def row(text, key="", inputs=None, target=""):
    return {"text": text, "key": key, "inputs": inputs or {}, "target": target}

NN = "normal_normal_summary"
J = "jeffreys_interval"
GP = "gamma_poisson_predictive"

ROWS = [
    # A word beside a number that turns it into another quantity than the input's.
    row("The odds against the event are 7. What is the probability?", "odds_to_probability", {"odds": 1 / 7}, "probability"),
    row("If the odds against a win are 3, what is the probability of a win?", "odds_to_probability", {"odds": 1 / 3}, "probability"),
    row("A bookmaker quotes odds against of 5. What is the implied probability?", "odds_to_probability", {"odds": 1 / 5}, "probability"),
    row("The odds in favour are 3. What is the probability?", "odds_to_probability", {"odds": 3}, "probability"),
    row("Log-odds of 1.2: what is the probability?", "odds_to_probability", {"odds": math.exp(1.2)}, "probability"),
    row("What is the lower limit of the Jeffreys interval for 4 successes in 30 trials at the 10% significance level?", J,
        {"successes": 4, "trials": 30, "level": 0.9}, "lower"),
    row("Jeffreys interval for 12 successes in 50 trials at a significance level of 0.05: what is the upper limit?", J,
        {"successes": 12, "trials": 50, "level": 0.95}, "upper"),
    row("What is the 5% significance Jeffreys interval for 3 successes in 40 trials?", J,
        {"successes": 3, "trials": 40, "level": 0.95}),
    row("What is the upper limit of the Jeffreys interval for 12 successes in 50 trials at level 0.95?", J,
        {"successes": 12, "trials": 50, "level": 0.95}, "upper"),
    row("Prior mean 5, prior sd 2, known variance 25, sample mean 7, n = 10: what is the posterior mean?", NN,
        {"prior_mean": 5, "prior_sd": 2, "sigma": 5, "sample_mean": 7, "n": 10}, "posterior_mean"),
    row("With a N(0, 1) prior on the mean, known measurement variance 4 and a sample mean of 1.5 from 8 observations, "
        "what is the posterior mean?", NN, {"prior_mean": 0, "prior_sd": 1, "sigma": 2, "sample_mean": 1.5, "n": 8},
        "posterior_mean"),
    row("The data have known precision 0.25 per observation; prior mean 0, prior sd 3, sample mean 2 from n = 5. What is "
        "the posterior mean?", NN, {"prior_mean": 0, "prior_sd": 3, "sigma": 1 / math.sqrt(0.25), "sample_mean": 2, "n": 5},
        "posterior_mean"),
    row("Known sigma 2, prior mean 0, prior sd 1, most recent sample mean 1.5 from n = 4. What is the posterior mean?", NN,
        {"prior_mean": 0, "prior_sd": 1, "sigma": 2, "sample_mean": 1.5, "n": 4}, "posterior_mean"),
    row("What is the weighted mean of the measurements [3.2, 3.6, 3.4] with variances [0.04, 0.09, 0.01]?",
        "inverse_variance_weighted_mean", {"values": [3.2, 3.6, 3.4], "uncertainties": [0.2, 0.3, 0.1]}, "weighted_mean"),
    row("Inverse-variance weighted mean of [10.1, 9.9] whose variances are [0.01, 0.04]?", "inverse_variance_weighted_mean",
        {"values": [10.1, 9.9], "uncertainties": [0.1, 0.2]}, "weighted_mean"),
    row("What is the certainty equivalent of outcomes [500, 100], probabilities [0.5, 0.5] and risk aversion 0.004?",
        "certainty_equivalent_exponential_utility",
        {"outcomes": [500, 100], "probabilities": [0.5, 0.5], "risk_tolerance": 1 / 0.004}, "certainty_equivalent"),
    row("Exponential utility with a risk aversion coefficient of 0.01: outcomes [200, 0] with probabilities [0.3, 0.7]. "
        "What is the certainty equivalent?", "certainty_equivalent_exponential_utility",
        {"outcomes": [200, 0], "probabilities": [0.3, 0.7], "risk_tolerance": 100}, "certainty_equivalent"),
    row("Exponential utility with risk tolerance 100: outcomes [200, 0] with probabilities [0.3, 0.7]. What is the "
        "certainty equivalent?", "certainty_equivalent_exponential_utility",
        {"outcomes": [200, 0], "probabilities": [0.3, 0.7], "risk_tolerance": 100}, "certainty_equivalent"),
    row("Under the Hurwicz criterion with a pessimism weight of 0.4, which action is best for payoffs [[5, 1], [3, 3]]?",
        "decision_criteria_under_uncertainty", {"payoffs": [[5, 1], [3, 3]], "criterion": "hurwicz", "optimism": 0.6},
        "best_action"),
    row("Under the Hurwicz criterion with optimism 0.4, which action is best for payoffs [[5, 1], [3, 3]]?",
        "decision_criteria_under_uncertainty", {"payoffs": [[5, 1], [3, 3]], "criterion": "hurwicz", "optimism": 0.4},
        "best_action"),
    row("What is the uncertainty of sin(x) when x is 45 degrees with a standard uncertainty of 2 degrees?",
        "uncertainty_function", {"x": math.radians(45), "ux": math.radians(2), "function": "sin"}, "uncertainty"),
    # A placing word that is only a piece of the input's own word.
    row("How many Monte Carlo draws do I need for a width of 0.3 at level 0.99 when sigma is 1.5?",
        "monte_carlo_sample_size", {"sigma": 1.5, "half_width": 0.15, "level": 0.99}, "draws"),
    row("How many draws do I need for an interval width of 0.1 with sigma 2?", "monte_carlo_sample_size",
        {"sigma": 2, "half_width": 0.05}, "draws"),
    row("How many Monte Carlo draws do I need for a half width of 0.2 at level 0.95 when sigma is 3?",
        "monte_carlo_sample_size", {"sigma": 3, "half_width": 0.2, "level": 0.95}, "draws"),
    row("What is the type B standard uncertainty of a rectangular distribution with a full width of 1.0?",
        "type_b_standard_uncertainty", {"half_width": 0.5, "distribution": "rectangular"}, "standard_uncertainty"),
    # A bound said in the asking clause.
    row("With a Gamma(shape=6, rate=2) posterior, what is the probability of 4 events or more in the next period?"),
    row("What is the probability of at least 3 events in the next interval with a posterior shape of 5 and rate of 2?"),
    row("Posterior Gamma with shape 6 and rate 2: what is the probability of at most 4 events next period?", GP,
        {"shape": 6, "rate": 2, "events": 4}, "prob_at_most"),
    row("What is the probability of 2 or fewer events in the next interval with a posterior shape of 5 and rate of 2?", GP,
        {"shape": 5, "rate": 2, "events": 2}, "prob_at_most"),
    row("What is the probability of exactly 2 events in the next interval with a posterior shape of 5 and rate of 2?", GP,
        {"shape": 5, "rate": 2, "events": 2}, "probability"),
    row("How many Monte Carlo draws do I need so that the half-width is 0.2 or less at level 0.95 when sigma is 2?",
        "monte_carlo_sample_size", {"sigma": 2, "half_width": 0.2, "level": 0.95}, "draws"),
    # The opposite of the answered result said in the asking clause.
    row("After 7 successes in 10 trials, what is the probability by the rule of succession that the next trial fails?"),
    row("Rule of succession with 3 successes out of 8: what is the chance the next one is a failure?"),
    row("For a rule of succession with 4 successes in 9 trials, what is the probability that the next trial succeeds?",
        "rule_of_succession", {"successes": 4, "trials": 9}, "p_next"),
    row("What is the probability of a negative test result if prevalence is 2%, sensitivity 0.95 and specificity 0.9?"),
    row("What is the probability of the complement if the odds in favour are 1.5?", "odds_to_probability", {"odds": 1.5},
        "complement"),
    # Two results told apart only by the order of their words.
    row("What is the Kullback-Leibler divergence from N2 to N1 with mean1 = 0, sd1 = 1, mean2 = 1, sd2 = 2?",
        "kl_divergence_normal", {"mean1": 0, "sd1": 1, "mean2": 1, "sd2": 2}, "kl_2_to_1"),
    row("What is the Kullback-Leibler divergence between the two normal distributions from N2 to N1 with mean1 = 0, "
        "sd1 = 1, mean2 = 1, sd2 = 2?", "kl_divergence_normal", {"mean1": 0, "sd1": 1, "mean2": 1, "sd2": 2}, "kl_2_to_1"),
    row("What is the Kullback-Leibler divergence between the two normal distributions from N1 to N2 with mean1 = 0, "
        "sd1 = 1, mean2 = 1, sd2 = 2?", "kl_divergence_normal", {"mean1": 0, "sd1": 1, "mean2": 1, "sd2": 2}, "kl_1_to_2"),
    row("What is the Kullback-Leibler divergence from N1 to N2 with mean1 = 0, sd1 = 1, mean2 = 1, sd2 = 2?",
        "kl_divergence_normal", {"mean1": 0, "sd1": 1, "mean2": 1, "sd2": 2}, "kl_1_to_2"),
    row("With alpha_a = 30, beta_a = 70, alpha_b = 25, beta_b = 75, what is the probability that A beats B?",
        "ab_test_probability_beta", {"alpha_a": 30, "beta_a": 70, "alpha_b": 25, "beta_b": 75}, "prob_a_greater"),
    row("With alpha_a = 12, beta_a = 88, alpha_b = 15, beta_b = 85, what is the probability that B beats A?",
        "ab_test_probability_beta", {"alpha_a": 12, "beta_a": 88, "alpha_b": 15, "beta_b": 85}, "prob_b_greater"),
    row("With shape1 = 10, rate1 = 2, shape2 = 14, rate2 = 3, what is the probability that rate 2 exceeds rate 1?",
        "probability_rate_greater_gamma", {"shape1": 10, "rate1": 2, "shape2": 14, "rate2": 3}, "prob_2_greater"),
    row("With shape1 = 10, rate1 = 2, shape2 = 14, rate2 = 3, what is the probability that rate 1 exceeds rate 2?",
        "probability_rate_greater_gamma", {"shape1": 10, "rate1": 2, "shape2": 14, "rate2": 3}, "prob_1_greater"),
    # The asked result named by the wrong words.
    row("Normal model with unknown mean and variance, mu0 = 1, kappa0 = 2, alpha0 = 3, beta0 = 2, data [1.2, 0.8, 1.5, "
        "1.1]. What is the posterior mean?", "normal_inverse_gamma_posterior",
        {"mu0": 1, "kappa0": 2, "alpha0": 3, "beta0": 2, "data": [1.2, 0.8, 1.5, 1.1]}, "mu_n"),
    row("What's the posterior mean of the rate for waiting times [2, 3, 1] with a gamma prior of shape 1 and rate 2?",
        "gamma_exponential_posterior", {"shape": 1, "rate": 2, "times": [2, 3, 1]}, "posterior_mean"),
    row("At what probability of the first state are actions with payoffs [[50, 0], [20, 30]] equally good?",
        "break_even_probability", {"payoffs": [[50, 0], [20, 30]]}, "break_even"),
    row("Break-even probability of two actions with payoffs [[50, 0], [20, 30]]?", "break_even_probability",
        {"payoffs": [[50, 0], [20, 30]]}, "break_even"),
    row("What is the observed proportion, and what does the rule of succession give, for 4 successes in 12 trials?",
        "rule_of_succession", {"successes": 4, "trials": 12}, "mle"),
    # A heading without a question verb, then a clause that asks.
    row("Rule of succession: 7 successes in 10 trials. Probability the next trial is a success?", "rule_of_succession",
        {"successes": 7, "trials": 10}, "p_next"),
    row("Gauss-Hermite rule, 6 nodes: weights?", "gauss_hermite_rule", {"n": 6}, "weights"),
    row("Probability 0.2 \u2014 odds?", "probability_to_odds", {"probability": 0.2}, "odds"),
    row("Jeffreys interval, 5 successes in 20 trials: upper limit?", J, {"successes": 5, "trials": 20}, "upper"),
    row("Beta prior with mean 0.4 and sd 0.1: what's beta?", "beta_prior_from_mean_sd", {"mean": 0.4, "sd": 0.1}, "beta"),
    row("Beta prior with mean 0.3 and standard deviation 0.1?", "beta_prior_from_mean_sd", {"mean": 0.3, "sd": 0.1}, "alpha"),
    # A criterion no capability knows; one that one does.
    row("Payoffs [[10, 2], [6, 6]] \u2014 apply the Wald criterion. Which action?", "decision_criteria_under_uncertainty",
        {"payoffs": [[10, 2], [6, 6]], "criterion": "maximin"}, "best_action"),
    row("Payoffs [[18, 2], [8, 10]] \u2014 use the Savage criterion. Which action?", "decision_criteria_under_uncertainty",
        {"payoffs": [[18, 2], [8, 10]], "criterion": "minimax regret"}, "best_action"),
    row("Payoffs [[18, 2], [8, 10]]: which action does the maximin criterion choose?", "decision_criteria_under_uncertainty",
        {"payoffs": [[18, 2], [8, 10]], "criterion": "maximin"}, "best_action"),
    row("Payoffs [[12, 3, 7], [9, 9, 2], [4, 6, 11]], Hurwicz 0.3: which action is chosen?",
        "decision_criteria_under_uncertainty",
        {"payoffs": [[12, 3, 7], [9, 9, 2], [4, 6, 11]], "criterion": "hurwicz", "optimism": 0.3}, "best_action"),
    # Names of people, places, months, days and distributions ask nothing by themselves.
    row("In London, for a rule of succession with 4 successes in 9 trials, what is the probability that the next trial "
        "succeeds?", "rule_of_succession", {"successes": 4, "trials": 9}, "p_next"),
    row("In March Alice saw 4 successes in 9 trials. By the rule of succession, what is the probability that the next "
        "trial succeeds?", "rule_of_succession", {"successes": 4, "trials": 9}, "p_next"),
    row("On Sunday, for a rule of succession with 4 successes in 9 trials, what is the probability that the next trial "
        "succeeds?", "rule_of_succession", {"successes": 4, "trials": 9}, "p_next"),
    row("Bob in Paris on Friday: known sigma 2, prior mean 0, prior sd 1, sample mean 1.5 from n = 4. What is the "
        "posterior mean?", NN, {"prior_mean": 0, "prior_sd": 1, "sigma": 2, "sample_mean": 1.5, "n": 4},
        "posterior_mean"),
    row("Maria in Madrid, under the Hurwicz criterion with optimism 0.4: which action is best for payoffs [[5, 1], "
        "[3, 3]]?", "decision_criteria_under_uncertainty",
        {"payoffs": [[5, 1], [3, 3]], "criterion": "hurwicz", "optimism": 0.4}, "best_action"),
    row("In January, Carol used exponential utility with risk tolerance 100: outcomes [200, 0] with probabilities "
        "[0.3, 0.7]. What is the certainty equivalent?", "certainty_equivalent_exponential_utility",
        {"outcomes": [200, 0], "probabilities": [0.3, 0.7], "risk_tolerance": 100}, "certainty_equivalent"),
    row("What is the Jeffreys interval for 7 successes in 50 trials at level 0.95, as Maria computed it in Paris?", J,
        {"successes": 7, "trials": 50, "level": 0.95}),
    row("With a Gaussian prior of mean 0 and sd 1, known sigma 2 and a sample mean of 1.5 from 8 observations, what is "
        "the posterior mean?", NN, {"prior_mean": 0, "prior_sd": 1, "sigma": 2, "sample_mean": 1.5, "n": 8},
        "posterior_mean"),
    row("A Gaussian prior with mean 5 and sd 2, known sigma 5, sample mean 7 from n = 10 observations. What is the "
        "posterior mean?", NN, {"prior_mean": 5, "prior_sd": 2, "sigma": 5, "sample_mean": 7, "n": 10}, "posterior_mean"),
]

with open("probe_seventeen.json", "w", encoding="utf-8") as f:
    json.dump(ROWS, f, indent=1, ensure_ascii=False)
    f.write("\n")
