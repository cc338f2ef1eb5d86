#!/usr/bin/env python3
"""Writes probe_twenty_four.json: every word said next to a list names it. A table or list named by the
input's own word beside the same one named by a word of another kind, of another quantity of the capability
or by a word nobody uses ("Quorbles", "Fentaxes"), in each place a name can stand: before an aside or an
apposition that says how it is laid out, through a partition's coordination ("by action and state"), in an
aside after it, in a clause that names it by its verb; observed data named by what was observed, where and
when; a share said as a count of a total ("1 in 400"), beside counts said the same way; values held against
their names in a partial reading; a question asked of a neighbour by a word of its own name. Each right
reading was worked out by hand; "key": "" marks a question only a refusal answers rightly."""
import json


def row(text, key="", inputs=None, target=""):
    return {"text": text, "key": key, "inputs": inputs or {}, "target": target}


EV = "expected_value_decision"
DC = "decision_criteria_under_uncertainty"
BE = "break_even_probability"
BA = "bayes_action_minimum_expected_loss"
CE = "certainty_equivalent_exponential_utility"
GPO = "gamma_poisson_posterior"
NNP = "normal_normal_posterior"
DBP = "discrete_bayes_posterior"
IVW = "inverse_variance_weighted_mean"
DTP = "diagnostic_test_predictive_values"
LR = "posterior_from_likelihood_ratio"
BCI = "beta_binomial_credible_interval"
DMP = "dirichlet_multinomial_posterior"
SS = "stratified_sampling_estimate"

T = "[[40, 15], [25, 30]]"
TV = [[40, 15], [25, 30]]
P = "[0.4, 0.6]"
PV = [0.4, 0.6]
EV_IN = {"payoffs": TV, "probabilities": PV}
ASK = ": which action has the best expected value?"
SENT = ". Which action has the best expected value?"
MAX = "[[12, 30], [20, 22], [8, 40]]"
MAX_IN = {"payoffs": [[12, 30], [20, 22], [8, 40]], "criterion": "maximin"}
MAXQ = ": which action does the maximin criterion choose?"
BET = "[[90, -15], [35, 25]]"
BE_IN = {"payoffs": [[90, -15], [35, 25]]}
GQ = ". With a gamma prior of shape 2 and rate 1, what is the posterior mean of the Poisson rate?"
GQ_IN = {"shape": 2, "rate": 1, "counts": [4, 6, 5]}
NNQ = " with known sigma 8, prior mean 120 and prior sd 5: what is the posterior mean?"
NN_IN = {"sigma": 8, "prior_mean": 120, "prior_sd": 5, "data": [118, 126, 131]}

ROWS = [
    # An aside or an apposition that says how the table is laid out stands between the name and the table.
    row("Payoffs (rows are actions, columns are states): " + T + ", state probabilities " + P + SENT, EV, EV_IN,
        "best_action"),
    row("Cost table (rows are actions, columns are states): " + T + ", state probabilities " + P + SENT),
    row("Quorbles (rows: actions, columns: states) " + T + ", state probabilities " + P + ASK),
    row("Profits (rows: actions, columns: states) " + T + ", state probabilities " + P + ASK, EV, EV_IN,
        "best_action"),
    row("Outlays, rows actions and columns states: " + T + "; state probabilities " + P + SENT),
    row("Earnings, rows actions and columns states: " + T + "; state probabilities " + P + SENT, EV, EV_IN,
        "best_action"),
    row("Fentax matrix (rows = actions, columns = states): " + MAX + " Which action does the maximin criterion "
        "choose?"),
    row("Payoff matrix (rows = actions, columns = states): " + MAX + " Which action does the maximin criterion "
        "choose?", DC, MAX_IN, "best_action"),
    row("Expenses (USD) " + T + ", state probabilities " + P + ASK),
    row("Payoffs (USD) " + T + ", state probabilities " + P + ASK, EV, EV_IN, "best_action"),
    row("Charges in dollars " + T + ", state probabilities " + P + ASK),
    row("Payoffs in dollars " + T + ", state probabilities " + P + ASK, EV, EV_IN, "best_action"),
    # A coordination inside the name's partition.
    row("Fees by action and state " + T + ", state probabilities " + P + ASK),
    row("Rewards by action and state " + T + ", state probabilities " + P + ASK, EV, EV_IN, "best_action"),
    row("Our liabilities under each action and state are " + MAX + MAXQ[1:].capitalize().join(["; ", ""])),
    row("Our returns under each action and state are " + MAX + MAXQ[1:].capitalize().join(["; ", ""]), DC, MAX_IN,
        "best_action"),
    row("Quorbles for each action and state: " + T + ", state probabilities " + P + ASK),
    row("Profits for each action and state: " + T + ", state probabilities " + P + ASK, EV, EV_IN, "best_action"),
    row("Damages, for each action and state, " + T + "; state probabilities " + P + SENT),
    # What follows the table names it too: an aside, a clause named by its verb.
    row("Break-even probability for " + BET + " (fines)?"),
    row("Break-even probability for " + BET + " (drimbles)?"),
    row("Break-even probability for " + BET + " (our spending)?"),
    row("Break-even probability for " + BET + " (penalties in euros)?"),
    row("Break-even probability for " + BET + " (in euros of expense)?"),
    row("Break-even probability for " + BET + " (profits)?", BE, BE_IN, "break_even"),
    row("Break-even probability for " + BET + " (net returns in euros)?", BE, BE_IN, "break_even"),
    row("Break-even probability for " + BET + " (profits after fees)?", BE, BE_IN, "break_even"),
    row("The outcomes [1200, 300] are what the bet costs us, with probabilities [0.6, 0.4]. With exponential "
        "utility and risk tolerance 900, what is its certainty equivalent?"),
    row("The outcomes [1200, 300] are what the bet pays us, with probabilities [0.6, 0.4]. With exponential "
        "utility and risk tolerance 900, what is its certainty equivalent?", CE,
        {"outcomes": [1200, 300], "probabilities": [0.6, 0.4], "risk_tolerance": 900}, "certainty_equivalent"),
    row("The matrix that shows what each plan costs us in each state is " + T + ", state probabilities " + P + SENT),
    row("The matrix that shows what each plan earns in each state is " + T + ", state probabilities " + P + SENT,
        EV, EV_IN, "best_action"),
    row("What each of our two plans costs, by state, is " + T + "; the state probabilities are " + P + SENT),
    row("What each of our two plans earns, by state, is " + T + "; the state probabilities are " + P + SENT, EV,
        EV_IN, "best_action"),
    row("Combine the values [4.1, 3.9] with fractional uncertainties [0.05, 0.02]: what is the uncertainty of their "
        "sum?"),
    # Another quantity of the same capability names the list.
    row("Posterior over hypotheses with posteriors [0.6, 0.3, 0.1] and likelihoods [0.2, 0.5, 0.3]: which "
        "hypothesis is most probable?"),
    row("Posterior over hypotheses with priors [0.6, 0.3, 0.1] and likelihoods [0.2, 0.5, 0.3]: which hypothesis "
        "is most probable?", DBP,
        {"priors": [0.6, 0.3, 0.1], "likelihoods": [0.2, 0.5, 0.3]}, "map_hypothesis"),
    row("The rates are [4, 6, 5]" + GQ),
    row("The counts are [4, 6, 5]" + GQ, GPO, GQ_IN, "posterior_mean"),
    row("Combine the measurements [7.2, 7.6] with weights [16, 4]: weighted mean?"),
    row("Combine the measurements [7.2, 7.6] with uncertainties [0.25, 0.5]: weighted mean?", IVW,
        {"values": [7.2, 7.6], "uncertainties": [0.25, 0.5]}, "weighted_mean"),
    # Observed data named by what was observed, where and when, beside a word of another kind or quantity.
    row("Systolic pressure readings [118, 126, 131]" + NNQ, NNP, NN_IN, "posterior_mean"),
    row("Exam scores [118, 126, 131]" + NNQ, NNP, NN_IN, "posterior_mean"),
    row("Gauge readings [118, 126, 131]" + NNQ, NNP, NN_IN, "posterior_mean"),
    row("Field measurements [118, 126, 131]" + NNQ, NNP, NN_IN, "posterior_mean"),
    row("Daily observations [118, 126, 131]" + NNQ, NNP, NN_IN, "posterior_mean"),
    row("Variances [118, 126, 131]" + NNQ),
    row("Quorbles [118, 126, 131]" + NNQ),
    row("Emails received each hour: [4, 6, 5]" + GQ, GPO, GQ_IN, "posterior_mean"),
    row("The tallies were logged daily: [4, 6, 5]" + GQ, GPO, GQ_IN, "posterior_mean"),
    row("Waiting times [4, 6, 5]" + GQ),
    row("Durations (minutes): [4, 6, 5]" + GQ),
    row("Observed drimbles [4, 6, 5]" + GQ),
    row("Profits " + T + " (rows are ordering plans, columns are weather states), state probabilities " + P + ASK,
        EV, EV_IN, "best_action"),
    row("A raffle ticket has prizes [1500, 0] with chances [0.2, 0.8]. With exponential utility and risk "
        "tolerance 600, what is its certainty equivalent?", CE,
        {"outcomes": [1500, 0], "probabilities": [0.2, 0.8], "risk_tolerance": 600}, "certainty_equivalent"),
    row("Prior beliefs [0.7, 0.3] on two hypotheses and probability of the data under each [0.05, 0.15]. Which "
        "hypothesis is most probable afterwards?", DBP, {"priors": [0.7, 0.3], "likelihoods": [0.05, 0.15]},
        "map_hypothesis"),
    # A share said as a count of a total is no number of its own; counts said the same way are.
    row("A condition has prevalence 1 in 400. Sensitivity 0.95 and specificity 0.9. What is the positive "
        "predictive value?"),
    row("The prevalence is 3 per 1000. Sensitivity 0.95 and specificity 0.9. What is the positive predictive "
        "value?"),
    row("The prevalence is 5 out of 2000. Sensitivity 0.95 and specificity 0.9. What is the positive predictive "
        "value?"),
    row("Pre-test probability 1/5 and a likelihood ratio of 3: what is the post-test probability?"),
    row("The prevalence is 0.0025. Sensitivity 0.95 and specificity 0.9. What is the positive predictive value?",
        DTP, {"prevalence": 0.0025, "sensitivity": 0.95, "specificity": 0.9}, "ppv"),
    row("Pre-test probability 0.2 and a likelihood ratio of 3: what is the post-test probability?", LR,
        {"prior": 0.2, "likelihood_ratio": 3}, "posterior"),
    row("Jeffreys credible interval: 9 out of 40.", "jeffreys_interval", {"successes": 9, "trials": 40}),
    # A question asked of a neighbour by a word of its own name, with values that the neighbour takes too.
    row("The counts are [6, 2, 4]. Dirichlet-multinomial posterior with prior alpha = [2, 2, 2]."),
]

if __name__ == "__main__":
    with open(__file__.replace(".py", ".json"), "w", encoding="utf-8") as f:
        json.dump(ROWS, f, indent=1, ensure_ascii=False)
        f.write("\n")
