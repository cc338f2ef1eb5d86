#!/usr/bin/env python3
"""Writes probe_twenty.json: for each place where a word qualifies a stated value (the noun phrase
that names it, through "table of" and past "is"; the words after it across a comma; a relative
clause, appositive or parenthesis after it; the symbol before it) and for each kind of word judged
against the input's own texts (a burden where the input holds payoffs, a failure where it counts
successes, a variance where it takes a standard deviation, a coefficient or aversion where it takes a
tolerance, likelihoods where it takes their logs, another modifier of its own noun, a log10, the
other hypothesis), a question where the word changes the meaning beside one where the same word, or
the input's own, stands harmlessly. Each right reading was worked out by hand; the conversions
(costs to payoffs, a variance to a standard deviation, an aversion to a tolerance, likelihoods to
their natural logs, a significance level to a credibility level, log10 to the Bayes factor, BF01 to
BF10, failures to successes) are computed here. "key": "" marks a question whose answer is no result
of any capability, so only a refusal is right."""
import json
import math

def row(text, key="", inputs=None, target=""):
    return {"text": text, "key": key, "inputs": inputs or {}, "target": target}

DC = "decision_criteria_under_uncertainty"
EV = "expected_value_decision"
BA = "bayes_action_minimum_expected_loss"
NNP = "normal_normal_posterior"
NNS = "normal_normal_summary"
OP = "odds_to_probability"
PM = "posterior_model_probabilities"
DB = "discrete_bayes_posterior"
CE = "certainty_equivalent_exponential_utility"
JI = "jeffreys_interval"
BF = "posterior_from_bayes_factor"
MCI = "monte_carlo_integration"
RS = "rule_of_succession"

def negated(m):
    return [[-x for x in r] for r in m]

COSTS = [[100, 20], [40, 30]]
COSTS3 = [[100, -20], [40, 30], [60, 10]]
SMALL = [[10, 20], [15, 5]]
LOSSES = [[0, 10, 40], [15, 5, 20]]
STATES = [0.3, 0.4, 0.3]
DATA = [1.2, 0.8, 1.9, 1.4]
NN_DATA_Q = "prior mean 100, prior sd 10, sample mean 104 from n = 9. What is the posterior mean?"
NN_IN = {"prior_mean": 100, "prior_sd": 10, "sigma": 15, "sample_mean": 104, "n": 9}
CE_Q = ": outcomes [1, -1] with probabilities [0.5, 0.5]. What is the certainty equivalent?"
CE_IN = {"outcomes": [1, -1], "probabilities": [0.5, 0.5], "risk_tolerance": 1 / 0.5}
BF_Q = " and the prior probability of H1 is 0.5. What are the posterior odds?"

ROWS = [
    # The noun that names a table, with the word before it, after "table of", and the input's own
    # kind: a burden is the other outcome of payoffs, and the same kind as losses.
    row("Cost table [[100, 20], [40, 30]] with state probabilities [0.4, 0.6]: which action has the best expected "
        "value?", EV, {"payoffs": negated(COSTS), "probabilities": [0.4, 0.6]}, "best_action"),
    row("Payoff table [[100, 20], [40, 30]] with state probabilities [0.4, 0.6]: which action has the best expected "
        "value?", EV, {"payoffs": COSTS, "probabilities": [0.4, 0.6]}, "best_action"),
    row("Cost table [[100, -20], [40, 30], [60, 10]]: which action does the maximin criterion choose?", DC,
        {"payoffs": negated(COSTS3), "criterion": "maximin"}, "best_action"),
    row("Payoff table [[100, -20], [40, 30], [60, 10]]: which action does the maximin criterion choose?", DC,
        {"payoffs": COSTS3, "criterion": "maximin"}, "best_action"),
    # Regrets are no payoffs whatever the criterion: minimax regret of regrets is no criterion of a table.
    row("Regret matrix [[0, 50], [60, 0], [40, 20]]: which action does minimax regret choose?"),
    row("Payoff matrix [[0, 50], [60, 0], [40, 20]]: which action does minimax regret choose?", DC,
        {"payoffs": [[0, 50], [60, 0], [40, 20]], "criterion": "minimax regret"}, "best_action"),
    row("Penalty table [[5, 1], [2, 3]]: which action does maximax choose?", DC,
        {"payoffs": negated([[5, 1], [2, 3]]), "criterion": "maximax"}, "best_action"),
    row("Penalty matrix [[0, 10, 40], [15, 5, 20]] and posterior probabilities [0.3, 0.4, 0.3]: which action has "
        "the smallest expected loss?", BA, {"losses": LOSSES, "probabilities": STATES}, "bayes_action"),
    row("Opportunity loss table [[0, 10], [5, 0]] with state probabilities [0.5, 0.5]: which action has the best "
        "expected value?", EV, {"payoffs": negated([[0, 10], [5, 0]]), "probabilities": [0.5, 0.5]}, "best_action"),
    row("Expense table [[10, 20], [15, 5]] with state probabilities [0.5, 0.5]: which action has the best expected "
        "value?", EV, {"payoffs": negated(SMALL), "probabilities": [0.5, 0.5]}, "best_action"),
    row("Damage table [[10, 20], [15, 5]]: which action does maximin choose?", DC,
        {"payoffs": negated(SMALL), "criterion": "maximin"}, "best_action"),
    row("A table of costs [[10, 20], [15, 5]]: which action does maximin choose?", DC,
        {"payoffs": negated(SMALL), "criterion": "maximin"}, "best_action"),
    row("A table of payoffs [[10, 20], [15, 5]]: which action does maximin choose?", DC,
        {"payoffs": SMALL, "criterion": "maximin"}, "best_action"),
    row("Expense matrix [[0, 10, 40], [15, 5, 20]] and posterior probabilities [0.3, 0.4, 0.3]: which action has "
        "the smallest expected loss?", BA, {"losses": LOSSES, "probabilities": STATES}, "bayes_action"),
    # A transform heading the noun phrase, through "of one observation", and the input's own noun.
    row("Prior mean 0, prior sd 2, known variance of one observation 4, data [1.2, 0.8, 1.9, 1.4]. What is the "
        "posterior mean?", NNP, {"prior_mean": 0, "prior_sd": 2, "sigma": math.sqrt(4), "data": DATA},
        "posterior_mean"),
    row("Prior mean 0, prior sd 2, known sd of one observation 2, data [1.2, 0.8, 1.9, 1.4]. What is the posterior "
        "mean?", NNP, {"prior_mean": 0, "prior_sd": 2, "sigma": 2, "data": DATA}, "posterior_mean"),
    # A relative clause and an appositive after the value.
    row("Known sigma of 225, which is the variance, " + NN_DATA_Q, NNS, dict(NN_IN, sigma=math.sqrt(225)),
        "posterior_mean"),
    row("Known sigma of 15, which is the standard deviation, " + NN_DATA_Q, NNS, NN_IN, "posterior_mean"),
    row("Known sigma 225, the variance of one observation, " + NN_DATA_Q, NNS, dict(NN_IN, sigma=math.sqrt(225)),
        "posterior_mean"),
    row("Known sigma 15, the sd of one observation, " + NN_DATA_Q, NNS, NN_IN, "posterior_mean"),
    # The words after a value across a comma, and its symbol.
    row("odds = 4, against the event. What is the probability?", OP, {"odds": 1 / 4}, "probability"),
    row("odds = 4, in favour of the event. What is the probability?", OP, {"odds": 4}, "probability"),
    # Likelihoods where the input takes their logs, past "are"; the logs themselves.
    row("Marginal likelihoods [0.02, 0.05] with prior probabilities [0.5, 0.5]. What are the posterior model "
        "probabilities?", PM, {"log_evidences": [math.log(0.02), math.log(0.05)], "priors": [0.5, 0.5]},
        "posterior"),
    row("Log marginal likelihoods [-10, -11] with prior probabilities [0.5, 0.5]. What are the posterior model "
        "probabilities?", PM, {"log_evidences": [-10, -11], "priors": [0.5, 0.5]}, "posterior"),
    row("The likelihoods are [0.3, 0.6, 0.1] and the priors are [0.5, 0.25, 0.25]. What are the posterior "
        "probabilities?", DB, {"priors": [0.5, 0.25, 0.25], "likelihoods": [0.3, 0.6, 0.1]}, "posterior"),
    row("The log evidences are [-10, -11, -9.5] and the priors are [0.5, 0.25, 0.25]. What are the posterior model "
        "probabilities?", PM, {"log_evidences": [-10, -11, -9.5], "priors": [0.5, 0.25, 0.25]}, "posterior"),
    # Another noun in place of the input's ("coefficient", "aversion" of a tolerance), and its own.
    row("Exponential utility with risk coefficient 0.5" + CE_Q, CE, CE_IN, "certainty_equivalent"),
    row("Exponential utility with risk aversion 0.5" + CE_Q, CE, CE_IN, "certainty_equivalent"),
    row("Exponential utility with risk tolerance 2" + CE_Q, CE, CE_IN, "certainty_equivalent"),
    # Another modifier of the input's own noun, after "of" and before the value, and its own modifier.
    row("Jeffreys interval for 12 successes in 50 trials at a significance level of 0.05: what is the upper limit?",
        JI, {"successes": 12, "trials": 50, "level": 1 - 0.05}, "upper"),
    row("Jeffreys interval for 12 successes in 50 trials, significance level 0.05: what is the upper limit?", JI,
        {"successes": 12, "trials": 50, "level": 1 - 0.05}, "upper"),
    row("Jeffreys interval for 12 successes in 50 trials at a credibility level of 0.95: what is the upper limit?",
        JI, {"successes": 12, "trials": 50, "level": 0.95}, "upper"),
    row("Jeffreys interval for 12 successes in 50 trials, credibility level 0.95: what is the upper limit?", JI,
        {"successes": 12, "trials": 50, "level": 0.95}, "upper"),
    # A log10 naming the value, a hypothesis said before or after it, and the input's own.
    row("log10 Bayes factor 1.5, prior probability of H1 0.5. What are the posterior odds?", BF,
        {"bayes_factor": 10 ** 1.5, "prior": 0.5}, "posterior_odds"),
    row("Bayes factor 1.5, prior probability of H1 0.5. What are the posterior odds?", BF,
        {"bayes_factor": 1.5, "prior": 0.5}, "posterior_odds"),
    row("The Bayes factor of H0 over H1 is 4" + BF_Q, BF, {"bayes_factor": 1 / 4, "prior": 0.5}, "posterior_odds"),
    row("The Bayes factor of H1 over H0 is 4" + BF_Q, BF, {"bayes_factor": 4, "prior": 0.5}, "posterior_odds"),
    row("The Bayes factor is 4 in favour of the null" + BF_Q, BF, {"bayes_factor": 1 / 4, "prior": 0.5},
        "posterior_odds"),
    row("The Bayes factor is 4 in favour of H1" + BF_Q, BF, {"bayes_factor": 4, "prior": 0.5}, "posterior_odds"),
    # Two numbers over which something runs are an interval's ends, not the data.
    row("Monte Carlo integration over [0, 2]: the f values at uniform sample points are 1.2, 0.8 and 1.5. What is "
        "the estimate of the integral?", MCI, {"values": [1.2, 0.8, 1.5], "lower": 0, "upper": 2}, "estimate"),
    row("Monte Carlo integration: the f values at uniform sample points are [1.2, 0.8, 1.5], lower limit 0 and "
        "upper limit 2. What is the estimate of the integral?", MCI,
        {"values": [1.2, 0.8, 1.5], "lower": 0, "upper": 2}, "estimate"),
    # The other outcome naming a count of successes, and the same word beside another value.
    row("Rule of succession: 7 failures in 10 trials. What is the probability that the next trial succeeds?", RS,
        {"successes": 10 - 7, "trials": 10}, "p_next"),
    row("Rule of succession with 7 successes in 10 trials, a failure costing nothing: what is the probability that "
        "the next trial succeeds?", RS, {"successes": 7, "trials": 10}, "p_next"),
]

if __name__ == "__main__":
    with open(__file__.replace(".py", ".json"), "w", encoding="utf-8") as f:
        json.dump(ROWS, f, indent=1, ensure_ascii=False)
        f.write("\n")
