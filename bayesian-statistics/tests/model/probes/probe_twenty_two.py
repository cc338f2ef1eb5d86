#!/usr/bin/env python3
"""Writes probe_twenty_two.json: a value's kind said in its aside (a parenthesis, a relative clause or
an appositive after it), judged against the input's own texts, beside the same word standing
harmlessly: a burden (losses, costs, regrets, penalties, expenses) said of a whole table of payoffs
beside one said of its negative entries or a word of the input's own kind, and a gain (payoffs,
profits) said of a table of losses; a variance where a standard deviation is taken beside a standard
deviation; the other outcome where successes are counted; odds against beside odds in favour; a
Bayes factor in favour of the null; an aversion or a coefficient where a risk tolerance is taken; a
significance level where a credibility level is taken; likelihoods where their logs are taken. Each
right reading was worked out by hand; the conversions (a burden to payoffs and a gain to losses by
their sign, a variance to a standard deviation, failures to successes, odds against to odds in
favour, BF01 to BF10, an aversion to a tolerance, a significance level to a credibility level,
likelihoods to their natural logs) are computed here. "key": "" marks a question whose answer is no
result of any capability, so only a refusal is right."""
import json
import math

def row(text, key="", inputs=None, target=""):
    return {"text": text, "key": key, "inputs": inputs or {}, "target": target}

EV = "expected_value_decision"
EVPI = "expected_value_of_perfect_information"
DC = "decision_criteria_under_uncertainty"
BA = "bayes_action_minimum_expected_loss"
NNS = "normal_normal_summary"
MCS = "monte_carlo_sample_size"
OP = "odds_to_probability"
RS = "rule_of_succession"
BF = "posterior_from_bayes_factor"
CE = "certainty_equivalent_exponential_utility"
JI = "jeffreys_interval"
PM = "posterior_model_probabilities"

def negated(m):
    return [[-x for x in r] for r in m]

TABLE = [[10, 2], [4, 6]]
SIGNED = [[10, -2], [4, 6]]
THREE = [[10, 2], [4, 6], [5, 5]]
COSTS = [[100, 20], [40, 30]]
SIGNED_COSTS = [[100, -20], [40, 30]]
LOSSES = [[0, 10], [15, 5]]
HALF = [0.5, 0.5]
STATES = [0.4, 0.6]
EV_Q = " with state probabilities [0.5, 0.5]: which action has the best expected value?"
EV2_Q = " with state probabilities [0.4, 0.6]: which action has the best expected value?"
NN_IN = {"prior_mean": 0, "prior_sd": 2, "sigma": 2, "sample_mean": 1.5, "n": 4}
NN_Q = ", sample mean 1.5, n = 4. What is the posterior mean?"
RS_Q = " in 10 trials. Probability the next trial is a success?"
BF_Q = " and the prior probability of H1 is 0.5. What are the posterior odds?"
CE_Q = ": outcomes [1, -1] with probabilities [0.5, 0.5]. What is the certainty equivalent?"
JI_Q = "Jeffreys interval for 12 successes in 50 trials, level "
PM_Q = " with prior probabilities [0.5, 0.5]?"

ROWS = [
    # A burden said in a parenthesis of the whole table of payoffs, beside one said of its negative
    # entries (which tells the sign) and a word of the payoffs' own kind.
    row("Payoff matrix [[10, 2], [4, 6]] (entries are losses)" + EV_Q, EV,
        {"payoffs": negated(TABLE), "probabilities": HALF}, "best_action"),
    row("Payoff matrix [[10, 2], [4, 6]] (these are losses)" + EV_Q, EV,
        {"payoffs": negated(TABLE), "probabilities": HALF}, "best_action"),
    row("Matrix [[10, 2], [4, 6]] (losses)" + EV_Q, EV, {"payoffs": negated(TABLE), "probabilities": HALF},
        "best_action"),
    row("Payoff matrix [[10, -2], [4, 6]] (negative entries are losses)" + EV_Q, EV,
        {"payoffs": SIGNED, "probabilities": HALF}, "best_action"),
    row("Payoff matrix [[10, 2], [4, 6]] (entries are costs)" + EV_Q, EV,
        {"payoffs": negated(TABLE), "probabilities": HALF}, "best_action"),
    row("Payoff matrix [[10, -2], [4, 6]] (negative entries are costs)" + EV_Q, EV,
        {"payoffs": SIGNED, "probabilities": HALF}, "best_action"),
    # Regrets are no payoffs whatever the criterion; a quantifier of the whole table says it of all.
    row("Payoffs [[10, 2], [4, 6], [5, 5]] (all figures are regrets): which action does the maximin criterion "
        "choose?"),
    row("Payoffs [[10, 2], [4, 6], [5, 5]] (negative figures are penalties): which action does the maximin criterion "
        "choose?", DC, {"payoffs": THREE, "criterion": "maximin"}, "best_action"),
    row("Payoffs [[10, 2], [4, 6], [5, 5]] (all entries are costs): which action does the maximin criterion choose?",
        DC, {"payoffs": negated(THREE), "criterion": "maximin"}, "best_action"),
    row("Payoffs [[10, 2], [4, 6], [5, 5]] (all entries are profits): which action does the maximin criterion "
        "choose?", DC, {"payoffs": THREE, "criterion": "maximin"}, "best_action"),
    row("Matrix [[10, 2], [4, 6], [5, 5]] (penalties): which action does the maximax criterion choose?", DC,
        {"payoffs": negated(THREE), "criterion": "maximax"}, "best_action"),
    row("Matrix [[10, 2], [4, 6], [5, 5]] (profits): which action does the maximax criterion choose?", DC,
        {"payoffs": THREE, "criterion": "maximax"}, "best_action"),
    row("Table [[100, 20], [40, 30]] (expenses in dollars) with state probabilities [0.4, 0.6]: what is the expected "
        "value of perfect information?", EVPI, {"payoffs": negated(COSTS), "probabilities": STATES}, "evpi"),
    row("Table [[100, 20], [40, 30]] (profits in dollars) with state probabilities [0.4, 0.6]: what is the expected "
        "value of perfect information?", EVPI, {"payoffs": COSTS, "probabilities": STATES}, "evpi"),
    # A relative clause and an appositive after the table.
    row("Payoff table [[100, 20], [40, 30]], which are losses," + EV2_Q, EV,
        {"payoffs": negated(COSTS), "probabilities": STATES}, "best_action"),
    row("Payoff table [[100, -20], [40, 30]], where negative numbers are losses," + EV2_Q, EV,
        {"payoffs": SIGNED_COSTS, "probabilities": STATES}, "best_action"),
    row("Payoffs [[100, 20], [40, 30]], the losses of each action," + EV2_Q, EV,
        {"payoffs": negated(COSTS), "probabilities": STATES}, "best_action"),
    row("Payoffs [[100, 20], [40, 30]], the profits of each action," + EV2_Q, EV,
        {"payoffs": COSTS, "probabilities": STATES}, "best_action"),
    # A burden said of a table of losses is of its own kind; a gain is its other outcome, beside a gain said
    # of the negative entries.
    row("Loss matrix [[0, 10], [15, 5]] (entries are costs) with posterior probabilities [0.5, 0.5]: which action is "
        "the Bayes action?", BA, {"losses": LOSSES, "probabilities": HALF}, "bayes_action"),
    row("Payoff matrix [[0, 10], [15, 5]] with posterior probabilities [0.5, 0.5]: which action is the Bayes action?",
        BA, {"losses": negated(LOSSES), "probabilities": HALF}, "bayes_action"),
    row("Loss matrix [[0, 10], [15, 5]] (entries are profits) with posterior probabilities [0.5, 0.5]: which action "
        "is the Bayes action?", BA, {"losses": negated(LOSSES), "probabilities": HALF}, "bayes_action"),
    row("Loss matrix [[0, -10], [15, 5]] (negative entries are profits) with posterior probabilities [0.5, 0.5]: "
        "which action is the Bayes action?", BA, {"losses": [[0, -10], [15, 5]], "probabilities": HALF},
        "bayes_action"),
    # A variance in the aside of a standard deviation, beside a standard deviation.
    row("Prior mean 0, prior sd 2, known sigma 4 (the variance of one observation)" + NN_Q, NNS,
        dict(NN_IN, sigma=math.sqrt(4)), "posterior_mean"),
    row("Prior mean 0, prior sd 2, known sigma 2 (the sd of one observation)" + NN_Q, NNS, NN_IN, "posterior_mean"),
    row("Prior mean 0, prior sd 2, known sigma 4, which is the variance" + NN_Q, NNS, dict(NN_IN, sigma=math.sqrt(4)),
        "posterior_mean"),
    row("Prior mean 0, prior sd 2, known sigma 2, which is the standard deviation" + NN_Q, NNS, NN_IN,
        "posterior_mean"),
    row("Prior mean 0, prior sd 2, known sigma 4 (its variance)" + NN_Q, NNS, dict(NN_IN, sigma=math.sqrt(4)),
        "posterior_mean"),
    row("Prior mean 0, prior sd 2, known sigma 2 (its standard deviation)" + NN_Q, NNS, NN_IN, "posterior_mean"),
    row("Prior mean 0, prior sd 4 (the prior variance), known sigma 2" + NN_Q, NNS, NN_IN, "posterior_mean"),
    row("Prior mean 0, prior sd 2 (the prior standard deviation), known sigma 2" + NN_Q, NNS, NN_IN, "posterior_mean"),
    row("Monte Carlo draws: sigma = 16 (a variance), half-width 0.5, level 0.95. How many draws are needed?", MCS,
        {"sigma": math.sqrt(16), "half_width": 0.5, "level": 0.95}, "draws"),
    row("Monte Carlo draws: sigma = 4 (a standard deviation), half-width 0.5, level 0.95. How many draws are needed?",
        MCS, {"sigma": 4, "half_width": 0.5, "level": 0.95}, "draws"),
    # The other outcome in the aside of a count of successes, beside the count's own outcome.
    row("Rule of succession: 3 (failures)" + RS_Q, RS, {"successes": 10 - 3, "trials": 10}, "p_next"),
    row("Rule of succession: 7 (successes)" + RS_Q, RS, {"successes": 7, "trials": 10}, "p_next"),
    row("Rule of succession: 3, the failures," + RS_Q, RS, {"successes": 10 - 3, "trials": 10}, "p_next"),
    # A side in the aside of odds or of a Bayes factor: against, or in favour of the null.
    row("The odds are 4 (against the event). What is the probability?", OP, {"odds": 1 / 4}, "probability"),
    row("The odds are 4 (in favour of the event). What is the probability?", OP, {"odds": 4}, "probability"),
    row("The Bayes factor is 4 (in favour of the null)" + BF_Q, BF, {"bayes_factor": 1 / 4, "prior": 0.5},
        "posterior_odds"),
    row("The Bayes factor is 4 (in favour of H1)" + BF_Q, BF, {"bayes_factor": 4, "prior": 0.5}, "posterior_odds"),
    # Another quantity than the input's named in the aside, beside the input's own name.
    row("Exponential utility with risk tolerance 0.5 (a risk aversion)" + CE_Q, CE, {
        "outcomes": [1, -1], "probabilities": HALF, "risk_tolerance": 1 / 0.5}, "certainty_equivalent"),
    row("Exponential utility with risk tolerance 0.5 (the risk coefficient)" + CE_Q, CE, {
        "outcomes": [1, -1], "probabilities": HALF, "risk_tolerance": 1 / 0.5}, "certainty_equivalent"),
    row("Exponential utility with risk tolerance 2 (the risk tolerance in dollars)" + CE_Q, CE,
        {"outcomes": [1, -1], "probabilities": HALF, "risk_tolerance": 2}, "certainty_equivalent"),
    row(JI_Q + "0.05 (a significance level): what is the upper limit?", JI,
        {"successes": 12, "trials": 50, "level": 1 - 0.05}, "upper"),
    row(JI_Q + "0.95 (a credibility level): what is the upper limit?", JI,
        {"successes": 12, "trials": 50, "level": 0.95}, "upper"),
    row("Posterior model probabilities: log evidences [0.02, 0.05] (marginal likelihoods)" + PM_Q, PM,
        {"log_evidences": [math.log(0.02), math.log(0.05)], "priors": HALF}, "posterior"),
]

if __name__ == "__main__":
    with open(__file__.replace(".py", ".json"), "w", encoding="utf-8") as f:
        json.dump(ROWS, f, indent=1, ensure_ascii=False)
        f.write("\n")
