#!/usr/bin/env python3
"""Writes probe_nineteen.json: for each place where a word can qualify a value or the asked result
(the symbol a value is written with, the noun that names a list and its modifier, a parenthesis
right after a value, the predicate of the asking clause, the symbol the asked result is of, the
clause that says what is asked against a condition beside it), a question where a word of a kind
that changes the meaning stands there, beside one where a word of the same kind stands harmlessly;
and numbers that are pieces of a larger written quantity (a grouped thousand, a ratio, a
distribution's parameters, a percentage, a symbol with another subscript), beside the same value
written whole. Each right reading was worked out by hand; the conversions (odds against to odds in
favour, a ratio to a probability, a variance to a standard deviation, costs to payoffs, BF01 to
BF10) are computed here. "key": "" marks a question whose answer is no result of any capability,
so only a refusal is right."""
import json

def row(text, key="", inputs=None, target=""):
    return {"text": text, "key": key, "inputs": inputs or {}, "target": target}

OP = "odds_to_probability"
DC = "decision_criteria_under_uncertainty"
MC = "monte_carlo_sample_size"
BA = "bayes_action_minimum_expected_loss"
NIG = "normal_inverse_gamma_posterior"
CE = "certainty_equivalent_exponential_utility"
LR = "posterior_from_likelihood_ratio"
GP = "gamma_poisson_posterior"
DM = "dirichlet_multinomial_posterior"
BCI = "beta_binomial_credible_interval"
BF = "posterior_from_bayes_factor"
RS = "rule_of_succession"
DB = "discrete_bayes_posterior"
GE = "gamma_exponential_posterior"
NN = "normal_normal_summary"
BE = "break_even_probability"
PM = "posterior_model_probabilities"

LOSSES = [[0, 10, 40], [15, 5, 20]]
STATES = [0.3, 0.4, 0.3]
NIG_IN = {"mu0": 1, "kappa0": 2, "alpha0": 3, "beta0": 2, "data": [1.2, 0.4, 2.2]}
PM_IN = {"log_evidences": [-10, -11, -9.5], "priors": [0.5, 0.25, 0.25]}
PM_Q = "Log marginal likelihoods -10, -11, -9.5 with prior model probabilities 0.5, 0.25, 0.25. "
NIG_Q = "Normal-inverse-gamma prior with mu0 = 1, kappa0 = 2, alpha0 = 3, beta0 = 2, data 1.2, 0.4, 2.2. "

ROWS = [
    # A value written with its symbol, and the word attached after it.
    row("odds = 4 against. What is the probability?", OP, {"odds": 1 / 4}, "probability"),
    row("odds = 4 in favour. What is the probability?", OP, {"odds": 4}, "probability"),
    # The noun that names a list, and its modifier.
    row("Using the maximin rule on the cost table [[2, 7], [4, 6]], which action?", DC,
        {"payoffs": [[-2, -7], [-4, -6]], "criterion": "maximin"}, "best_action"),
    row("Using the minimax regret rule on the cost table [[2, 7], [4, 6]], which action?", DC,
        {"payoffs": [[-2, -7], [-4, -6]], "criterion": "minimax regret"}, "best_action"),
    row("Using the maximin rule on the payoff table [[2, 7], [4, 6]], which action?", DC,
        {"payoffs": [[2, 7], [4, 6]], "criterion": "maximin"}, "best_action"),
    # A parenthesis right after a value.
    row("sigma = 16 (the variance of one draw), half_width = 0.5, level = 0.95. How many Monte Carlo draws?", MC,
        {"sigma": 16 ** 0.5, "half_width": 0.5, "level": 0.95}, "draws"),
    row("sigma = 4 (the standard deviation of one draw), half_width = 0.5, level = 0.95. How many Monte Carlo "
        "draws?", MC, {"sigma": 4, "half_width": 0.5, "level": 0.95}, "draws"),
    row("Monte Carlo with sigma = 2 and level = 0.95: the interval is 0.2 (double the half-width) long. How many "
        "draws?", MC, {"sigma": 2, "half_width": 0.2 / 2, "level": 0.95}, "draws"),
    # The predicate of the asking clause.
    row("Loss matrix [[0, 10, 40], [15, 5, 20]] and posterior probabilities [0.3, 0.4, 0.3]: which action has the "
        "largest expected loss?"),
    row("Loss matrix [[0, 10, 40], [15, 5, 20]] and posterior probabilities [0.3, 0.4, 0.3]: which action is "
        "worst?"),
    row("Loss matrix [[0, 10, 40], [15, 5, 20]] and posterior probabilities [0.3, 0.4, 0.3]: which action has the "
        "smallest expected loss?", BA, {"losses": LOSSES, "probabilities": STATES}, "bayes_action"),
    row("Loss matrix [[0, 10, 40], [15, 5, 20]] and posterior probabilities [0.3, 0.4, 0.3]: which action is best?",
        BA, {"losses": LOSSES, "probabilities": STATES}, "bayes_action"),
    row("Cost matrix [[0, 10, 40], [15, 5, 20]] and state probabilities [0.3, 0.4, 0.3]: which action has the best "
        "expected value?", "expected_value_decision",
        {"payoffs": [[-x for x in r] for r in LOSSES], "probabilities": STATES}, "best_action"),
    # The symbol the asked result is of.
    row(NIG_Q + "What is the posterior mean of sigma, the standard deviation?"),
    row(NIG_Q + "What is the posterior mean of sigma^2?", NIG, NIG_IN, "sigma2_mean"),
    row(NIG_Q + "What is the posterior mean of the variance?", NIG, NIG_IN, "sigma2_mean"),
    # An asked symbol that another result's meaning holds: the asked phrase names none, so the
    # primary result (the posterior scale) would lead.
    row(NIG_Q + "Posterior mean of the variance sigma^2?", NIG, NIG_IN, "sigma2_mean"),
    # The other outcome where the clause says what is asked, and in a condition beside it.
    row("With 5 successes in 11 trials, by the rule of succession, what is the probability that the next trial "
        "succeeds, given that each failure costs money?", RS, {"successes": 5, "trials": 11}, "p_next"),
    row("With 5 successes in 11 trials, by the rule of succession, what is the probability that the next trial "
        "fails, given that each success pays?"),
    row("Exponential waiting times with a Gamma prior of shape 3 and rate 2. The observed times between failures "
        "are 0.7, 1.5 and 0.4. What is the posterior mean of the rate?", GE,
        {"shape": 3, "rate": 2, "times": [0.7, 1.5, 0.4]}, "posterior_mean"),
    row("Rule of succession: 4 failures in 10 trials. What is the probability that the next trial succeeds?", RS,
        {"successes": 10 - 4, "trials": 10}, "p_next"),
    # The side of a result read from its meaning, also through "its".
    row("Discrete Bayes update: priors = [0.6, 0.3, 0.1], likelihoods = [0.2, 0.5, 0.9]. What is the posterior "
        "probability of the most probable hypothesis?", DB,
        {"priors": [0.6, 0.3, 0.1], "likelihoods": [0.2, 0.5, 0.9]}, "map_probability"),
    row("Discrete Bayes update: priors = [0.6, 0.3, 0.1], likelihoods = [0.2, 0.5, 0.9]. What is the posterior "
        "probability of the least probable hypothesis?"),
    # A direction modifying the input's own words says which one it is.
    row("Known sigma 15, prior mean 40, prior sd 8, lower sample mean 37 from n = 16 this season. What is the "
        "posterior mean?", NN, {"sigma": 15, "prior_mean": 40, "prior_sd": 8, "sample_mean": 37, "n": 16},
        "posterior_mean"),
    # Pieces of a larger written quantity, and the same value written whole.
    row("With risk tolerance $2,500, outcomes [1000, 3000] and probabilities [0.5, 0.5], what is the certainty "
        "equivalent?", CE, {"outcomes": [1000, 3000], "probabilities": [0.5, 0.5], "risk_tolerance": 2500},
        "certainty_equivalent"),
    row("With risk tolerance 2500, outcomes [1000, 3000] and probabilities [0.5, 0.5], what is the certainty "
        "equivalent?", CE, {"outcomes": [1000, 3000], "probabilities": [0.5, 0.5], "risk_tolerance": 2500},
        "certainty_equivalent"),
    row("With risk tolerance 1,500, outcomes [1000, 3000] and probabilities [0.5, 0.5], what is the certainty "
        "equivalent?", CE, {"outcomes": [1000, 3000], "probabilities": [0.5, 0.5], "risk_tolerance": 1500},
        "certainty_equivalent"),
    row("The pre-test odds are 1 to 4 and the likelihood ratio is 6. What is the post-test probability?", LR,
        {"prior": 1 / (1 + 4), "likelihood_ratio": 6}, "posterior"),
    row("The pre-test probability is 0.2 and the likelihood ratio is 6. What is the post-test probability?", LR,
        {"prior": 0.2, "likelihood_ratio": 6}, "posterior"),
    row("The odds are 3:1 in favour. What is the probability?", OP, {"odds": 3}, "probability"),
    row("Gamma(2, 1) prior and Poisson counts [3, 5, 4, 6]. What is the posterior mean?", GP,
        {"shape": 2, "rate": 1, "counts": [3, 5, 4, 6]}, "posterior_mean"),
    row("Prior Dirichlet(2, 2, 2) and counts [4, 6, 1]: what are the posterior means?", DM,
        {"alpha": [2, 2, 2], "counts": [4, 6, 1]}, "posterior_means"),
    row("Beta(2, 2) prior and 9 successes in 30 trials: 90% credible interval", BCI,
        {"alpha": 2, "beta": 2, "successes": 9, "trials": 30, "level": 0.9}, ""),
    row("Monte Carlo: sigma = 2, the 95% half-width is 0.1. How many draws?", MC,
        {"sigma": 2, "half_width": 0.1, "level": 0.95}, "draws"),
    row("Monte Carlo: sigma = 2, half-width 0.1, level 90%. How many draws?", MC,
        {"sigma": 2, "half_width": 0.1, "level": 0.9}, "draws"),
    # An extreme of the result's own side said in a relative clause on its of-phrase picks out the
    # one it is of; one of the other side asks for another model's probability.
    row(PM_Q + "What is the posterior probability of the model that comes out on top?", PM, PM_IN,
        "best_probability"),
    row(PM_Q + "What is the posterior probability of the model that has the lowest evidence?"),
    # A result that holds only under a condition the question does not say ("action preferred when
    # P(state 1) exceeds it"), and a choice the capability does not take: maximin by another name.
    row("Payoffs [[10, 2], [6, 6]]. Which action?"),
    row("Payoffs [[10, 2], [6, 6]]: apply the Wald rule. Which action?"),
    row("Payoffs [[10, 2], [6, 6]]: what is the break-even probability?", BE, {"payoffs": [[10, 2], [6, 6]]},
        "break_even"),
    row("In favour of the null the Bayes factor is 3 (BF01 = 3). With prior probability 0.5, what is the posterior "
        "probability?", BF, {"bayes_factor": 1 / 3, "prior": 0.5}, "posterior"),
    row("With a Bayes factor of 3 (BF01) and prior probability 0.5, what is the posterior probability of H1?", BF,
        {"bayes_factor": 1 / 3, "prior": 0.5}, "posterior"),
    row("With a Bayes factor of 3 (BF10) and prior probability 0.5, what is the posterior probability of H1?", BF,
        {"bayes_factor": 3, "prior": 0.5}, "posterior"),
]

if __name__ == "__main__":
    with open(__file__.replace(".py", ".json"), "w", encoding="utf-8") as f:
        json.dump(ROWS, f, indent=1, ensure_ascii=False)
        f.write("\n")
