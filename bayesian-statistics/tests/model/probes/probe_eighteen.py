#!/usr/bin/env python3
"""Writes probe_eighteen.json: for each kind of word that changes what a value or an asked result
means (the other outcome, a transform of the number, a direction or an extreme, a bound, a
cautious weight), questions where the word stands where it changes the meaning, beside questions
where the same word stands where it changes nothing; and questions whose nouns look like question
verbs, whose last clause only tells values, or that name a criterion the capability takes. Each
right reading was worked out by hand; the conversions (a variance or a standard error to a
standard deviation, the other outcome's count and odds, a caution to an optimism) are computed
here. "key": "" marks a question whose answer is no result of any capability, so only a refusal
is right."""
import json
import math

def row(text, key="", inputs=None, target=""):
    return {"text": text, "key": key, "inputs": inputs or {}, "target": target}

NN = "normal_normal_summary"
RS = "rule_of_succession"
OP = "odds_to_probability"
GP = "gamma_poisson_predictive"
DC = "decision_criteria_under_uncertainty"
EV = "expected_value_decision"
RG = "probability_rate_greater_gamma"
BB = "beta_binomial_posterior"
NIG = "normal_inverse_gamma_posterior"

ROWS = [
    # The other outcome, said with the value.
    row("Rule of succession: 5 non-successes out of 12 trials. What is the probability that the next trial succeeds?",
        RS, {"successes": 12 - 5, "trials": 12}, "p_next"),
    row("The odds of the horse losing are 5. What is the probability that it wins?", OP, {"odds": 1 / 5}, "probability"),
    row("The odds of losing are 4. What is the probability of winning?", OP, {"odds": 1 / 4}, "probability"),
    row("Rule of succession: 3 unsuccessful out of 10 trials. What is the probability that the next trial succeeds?",
        RS, {"successes": 10 - 3, "trials": 10}, "p_next"),
    # ... and the same words where they say nothing of the value.
    row("A treatment compared against standard care gave 14 successes in 20 trials; with prior alpha = 2 and beta = 2, "
        "what is the posterior mean?", BB, {"alpha": 2, "beta": 2, "successes": 14, "trials": 20}, "posterior_mean"),
    row("A team that failed last season now has 7 successes in 10 trials. By the rule of succession, what is the "
        "probability that the next trial succeeds?", RS, {"successes": 7, "trials": 10}, "p_next"),
    row("The odds of winning against them are 3. What is the probability?", OP, {"odds": 3}, "probability"),
    row("Prevalence 2%, sensitivity 0.9, specificity 0.95: what is the negative predictive value?",
        "diagnostic_test_predictive_values", {"prevalence": 0.02, "sensitivity": 0.9, "specificity": 0.95}, "npv"),
    # The other outcome asked for.
    row("With 6 successes in 9 trials, what is the probability by the rule of succession that the next trial is "
        "unsuccessful?"),
    row("With 6 successes in 9 trials, what is the probability by the rule of succession that the next trial is a "
        "failure?"),
    row("With 6 successes in 9 trials, what is the probability by the rule of succession that the next trial is "
        "successful?", RS, {"successes": 6, "trials": 9}, "p_next"),
    # A transform of the number, said with it.
    row("Prior mean 10, prior sd 3, sigma squared = 16 for one observation, sample mean 12, n = 4: what is the "
        "posterior mean?", NN, {"prior_mean": 10, "prior_sd": 3, "sigma": math.sqrt(16), "sample_mean": 12, "n": 4},
        "posterior_mean"),
    row("Known standard error 0.4 with n = 25, sample mean 3.1, prior mean 2 and prior sd 1: what is the posterior "
        "mean?", NN, {"prior_mean": 2, "prior_sd": 1, "sigma": 0.4 * math.sqrt(25), "sample_mean": 3.1, "n": 25},
        "posterior_mean"),
    row("The log odds are 0.5. What is the probability?", OP, {"odds": math.exp(0.5)}, "probability"),
    row("Prior mean 0, prior sd 1, sample mean 2 from n = 5, and the variance of one observation is 9: what is the "
        "posterior mean?", NN, {"prior_mean": 0, "prior_sd": 1, "sigma": 3, "sample_mean": 2, "n": 5}, "posterior_mean"),
    # ... and where the same words say nothing of the value.
    row("What is the certainty equivalent under log utility of outcomes [30, 120] with probabilities [0.4, 0.6]?",
        "certainty_equivalent_log_utility", {"outcomes": [30, 120], "probabilities": [0.4, 0.6]},
        "certainty_equivalent"),
    row("Normal-inverse-gamma prior with mu0 = 0, kappa0 = 1, alpha0 = 3, beta0 = 4 and data [1.1, 0.7, 1.6]: what is "
        "the posterior mean of the variance?", NIG,
        {"mu0": 0, "kappa0": 1, "alpha0": 3, "beta0": 4, "data": [1.1, 0.7, 1.6]}, "sigma2_mean"),
    row("Log marginal likelihoods [-7.2, -6.5] with prior model probabilities [0.5, 0.5]. What is the posterior "
        "probability of the most probable model?", "posterior_model_probabilities",
        {"log_evidences": [-7.2, -6.5], "priors": [0.5, 0.5]}, "best_probability"),
    row("Normal mean with known variance: prior mean 0, prior sd 2, sigma 3, sample mean 1 from n = 9. What is the "
        "posterior mean?", NN, {"prior_mean": 0, "prior_sd": 2, "sigma": 3, "sample_mean": 1, "n": 9}, "posterior_mean"),
    row("A screening test is used where 3% have the disease; sensitivity 0.92 and specificity 0.88. What is the "
        "positive predictive value?", "diagnostic_test_predictive_values",
        {"prevalence": 0.03, "sensitivity": 0.92, "specificity": 0.88}, "ppv"),
    # A direction or an extreme against the result's own.
    row("What is the probability that lambda_2 is smaller than lambda_1 with Gamma(shape1 = 7, rate1 = 1) and "
        "Gamma(shape2 = 4, rate2 = 1) posteriors?", RG, {"shape1": 7, "rate1": 1, "shape2": 4, "rate2": 1},
        "prob_1_greater"),
    row("What is the probability that lambda_1 is smaller than lambda_2 with Gamma(shape1 = 7, rate1 = 1) and "
        "Gamma(shape2 = 4, rate2 = 1) posteriors?", RG, {"shape1": 7, "rate1": 1, "shape2": 4, "rate2": 1},
        "prob_2_greater"),
    row("What is the probability that lambda_1 exceeds lambda_2 with Gamma(shape1 = 7, rate1 = 1) and "
        "Gamma(shape2 = 4, rate2 = 1) posteriors?", RG, {"shape1": 7, "rate1": 1, "shape2": 4, "rate2": 1},
        "prob_1_greater"),
    row("Payoffs [[40, 0], [10, 20]] with state probabilities [0.5, 0.5]: what is the worst expected value?"),
    row("Payoffs [[40, 0], [10, 20]] with state probabilities [0.5, 0.5]: what is the best expected value?", EV,
        {"payoffs": [[40, 0], [10, 20]], "probabilities": [0.5, 0.5]}, "best_expected_value"),
    # A bound in the asked result.
    row("With a gamma posterior of shape = 5 and rate = 2, what is the probability of 2 events and above?"),
    row("With a gamma posterior of shape = 5 and rate = 2, what is the probability of 2 events or above?"),
    row("With a gamma posterior of shape = 5 and rate = 2, what is the probability of exactly 2 events?", GP,
        {"shape": 5, "rate": 2, "events": 2}, "probability"),
    # A cautious weight where an optimism is read.
    row("Payoffs [[40, 0], [10, 20]], Hurwicz with caution 0.6: which action?", DC,
        {"payoffs": [[40, 0], [10, 20]], "criterion": "hurwicz", "optimism": 1 - 0.6}, "best_action"),
    row("Payoffs [[40, 0], [10, 20]], Hurwicz with optimism 0.4: which action?", DC,
        {"payoffs": [[40, 0], [10, 20]], "criterion": "hurwicz", "optimism": 0.4}, "best_action"),
    # Nouns that look like question verbs, a last clause that only tells values, a criterion the
    # capability takes.
    row("Given state probabilities [0.3, 0.7] and payoffs [[50, -10], [20, 25]], what is the best expected value?", EV,
        {"payoffs": [[50, -10], [20, 25]], "probabilities": [0.3, 0.7]}, "best_expected_value"),
    row("As a first estimate, with 3 successes in 8 trials, what is the probability by the rule of succession that the "
        "next trial succeeds?", RS, {"successes": 3, "trials": 8}, "p_next"),
    row("Posterior mean of the rate for Poisson counts [2, 4, 3, 5]; prior shape 2, prior rate 1.",
        "gamma_poisson_posterior", {"shape": 2, "rate": 1, "counts": [2, 4, 3, 5]}, "posterior_mean"),
    row("Payoffs [[6, 2], [3, 5]] and probabilities [0.5, 0.5]: under the expected value criterion, which action is "
        "best?", EV, {"payoffs": [[6, 2], [3, 5]], "probabilities": [0.5, 0.5]}, "best_action"),
]

with open("probe_eighteen.json", "w", encoding="utf-8") as f:
    json.dump(ROWS, f, indent=1, ensure_ascii=False)
    f.write("\n")
