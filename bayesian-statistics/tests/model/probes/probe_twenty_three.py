#!/usr/bin/env python3
"""Writes probe_twenty_three.json: a list or table given to an input only where the word that heads
its name is one of that input's own words, beside the same list named by a word of another kind, by a
word nobody uses ("Blorvat", "Snorkel") and by a word of the input's own kind; a value's name read
through its clause (a copula's subject with "of each ...", "in each ...", "by state" and a
possessive; "is known: 9"; "odds against ... are 4"; "4 against" before a verb) and from the noun
after it ("shows 6 successes"); words outside the name (a clause in an aside, a phrase after the
value, a verb before it) beside the same words naming it; and the forms of the words of a kind
("failing", "fails"). Each right reading was worked out by hand. "key": "" marks a question whose
answer is no result of any capability as it is read, so only a refusal is right."""
import json


def row(text, key="", inputs=None, target=""):
    return {"text": text, "key": key, "inputs": inputs or {}, "target": target}


EV = "expected_value_decision"
BA = "bayes_action_minimum_expected_loss"
DC = "decision_criteria_under_uncertainty"
NNS = "normal_normal_summary"
OP = "odds_to_probability"
RS = "rule_of_succession"
BBP = "beta_binomial_posterior"
CE = "certainty_equivalent_exponential_utility"
LR = "posterior_from_likelihood_ratio"
DMP = "dirichlet_multinomial_posterior"
PM = "posterior_model_probabilities"
GPP = "gamma_poisson_predictive"
BF = "posterior_from_bayes_factor"
JI = "jeffreys_interval"
GPO = "gamma_poisson_posterior"
MCI = "monte_carlo_integration"

TABLE = [[60, 10], [30, 25]]
STATES = [0.3, 0.7]
EV_IN = {"payoffs": TABLE, "probabilities": STATES}
EV_Q = " with state probabilities [0.3, 0.7]: which action has the best expected value?"
LOSSES = [[0, 10], [15, 5]]
HALF = [0.5, 0.5]
BA_IN = {"losses": LOSSES, "probabilities": HALF}
BA_Q = " with posterior probabilities [0.5, 0.5]: which action is the Bayes action?"
SMALL = [[50, 10], [20, 15]]
SMALL_Q = " with state probabilities [0.5, 0.5]: which action has the best expected value?"
NN_Q = "Prior mean 0, prior sd 1, sample mean 0.9, n = 5. "

ROWS = [
    # A copula's subject names the table, through "of each ...", "in each ...", "under each ..." and a
    # possessive with "by state".
    row("The cost of each action in each state is [[60, 10], [30, 25]]; the state probabilities are [0.3, 0.7]. "
        "Which action has the best expected value?"),
    row("The payoff of each action in each state is [[60, 10], [30, 25]]; the state probabilities are [0.3, 0.7]. "
        "Which action has the best expected value?", EV, EV_IN, "best_action"),
    row("Each action's losses by state are [[60, 10], [30, 25]] and the state probabilities are [0.3, 0.7]. "
        "Which action has the best expected value?"),
    row("Each action's payoffs by state are [[60, 10], [30, 25]] and the state probabilities are [0.3, 0.7]. "
        "Which action has the best expected value?", EV, EV_IN, "best_action"),
    row("The profit of each action under each state is [[0, 10], [15, 5]] and the posterior probabilities are "
        "[0.5, 0.5]. Which action is the Bayes action?"),
    row("The loss of each action under each state is [[0, 10], [15, 5]] and the posterior probabilities are "
        "[0.5, 0.5]. Which action is the Bayes action?", BA, BA_IN, "bayes_action"),
    # A name that goes on through "by" or "in each" without a copula.
    row("Costs by state [[60, 10], [30, 25]]" + EV_Q),
    row("Payoffs by state [[60, 10], [30, 25]]" + EV_Q, EV, EV_IN, "best_action"),
    row("Charges in each state [[60, 10], [30, 25]]" + EV_Q),
    row("Rewards in each state [[60, 10], [30, 25]]" + EV_Q, EV, EV_IN, "best_action"),
    # A word nobody uses, a word of another kind, and a word of the input's own kind, before a table.
    row("Blorvat table [[60, 10], [30, 25]]" + EV_Q),
    row("Fee matrix [[60, 10], [30, 25]]" + EV_Q),
    row("Outlay table [[60, 10], [30, 25]]" + EV_Q),
    row("Harm values [[60, 10], [30, 25]]" + EV_Q),
    row("Profit table [[60, 10], [30, 25]]" + EV_Q, EV, EV_IN, "best_action"),
    row("Revenue table [[60, 10], [30, 25]]" + EV_Q, EV, EV_IN, "best_action"),
    row("Values [[60, 10], [30, 25]]" + EV_Q, EV, EV_IN, "best_action"),
    # A made-up word before a word of the data, after a table's "of", before a run of numbers, in a copula's
    # subject, before "=", as a possessive and in a copula's complement.
    row("Blorvats values [[60, 10], [30, 25]]" + EV_Q),
    row("Table of blorvats [[60, 10], [30, 25]]" + EV_Q),
    row("Table of payoffs [[60, 10], [30, 25]]" + EV_Q, EV, EV_IN, "best_action"),
    row("Blorvats 3, 5, 7 and 2 with a gamma prior of shape 2 and rate 1: what is the posterior mean of the rate?"),
    row("Poisson counts 3, 5, 7 and 2 with a gamma prior of shape 2 and rate 1: what is the posterior mean of the "
        "rate?", GPO, {"shape": 2, "rate": 1, "counts": [3, 5, 7, 2]}, "posterior_mean"),
    row("The zorgle of each action in each state is [[60, 10], [30, 25]]; the state probabilities are [0.3, 0.7]. "
        "Which action has the best expected value?"),
    row("Zorgle = [[60, 10], [30, 25]]" + EV_Q),
    row("Zorgle's table [[60, 10], [30, 25]]" + EV_Q),
    row("The entries [[60, 10], [30, 25]] are zorgles; the state probabilities are [0.3, 0.7]. Which action has the "
        "best expected value?"),
    row("Snorkel matrix [[0, 10], [15, 5]]" + BA_Q),
    row("Reward matrix [[0, 10], [15, 5]]" + BA_Q),
    row("Penalty matrix [[0, 10], [15, 5]]" + BA_Q, BA, BA_IN, "bayes_action"),
    row("Damage matrix [[0, 10], [15, 5]]" + BA_Q, BA, BA_IN, "bayes_action"),
    # What a copula after the table says it is.
    row("The entries [[60, 10], [30, 25]] are fees; the state probabilities are [0.3, 0.7]. Which action has the "
        "best expected value?"),
    row("The entries [[60, 10], [30, 25]] are payoffs; the state probabilities are [0.3, 0.7]. Which action has the "
        "best expected value?", EV, EV_IN, "best_action"),
    # Vectors: a made-up word, and the input's own, before observed counts; evidences without their log.
    row("Observed widgetry [10, 0, 5] with a Dirichlet prior alpha = [1, 1, 1]: what are the posterior means?"),
    row("Observed counts [10, 0, 5] with a Dirichlet prior alpha = [1, 1, 1]: what are the posterior means?", DMP,
        {"alpha": [1, 1, 1], "counts": [10, 0, 5]}, "posterior_means"),
    row("Model evidences [0.004, 0.012] with prior probabilities [0.5, 0.5]: which model is most probable?"),
    row("Log evidences [-5.5, -4.4] with prior probabilities [0.5, 0.5]: which model is most probable?", PM,
        {"log_evidences": [-5.5, -4.4], "priors": HALF}, "best_model"),
    # A number completing "is known:" is named by the clause's subject.
    row(NN_Q + "The data variance is known: 9. What is the posterior mean?"),
    row(NN_Q + "The observation precision is known: 4. What is the posterior mean?"),
    row(NN_Q + "The standard deviation of one observation is known: 3. What is the posterior mean?", NNS,
        {"prior_mean": 0, "prior_sd": 1, "sigma": 3, "sample_mean": 0.9, "n": 5}, "posterior_mean"),
    # Odds against an event of any name, in the subject or right after the value before a verb.
    row("The odds against a delay today are 3. What is the probability of a delay?"),
    row("The odds against snow are 3. What is the probability?"),
    row("Odds of 3 against correspond to what probability?"),
    row("Odds of 3 correspond to what probability?", OP, {"odds": 3}, "probability"),
    # The noun after a value names it; a verb or a log before it does not.
    row("A tally sheet shows 6 successes in 11 trials. By the rule of succession, what is the probability that the "
        "next trial succeeds?", RS, {"successes": 6, "trials": 11}, "p_next"),
    row("The inspection diary records 15 successes in 20 trials; with prior alpha = 1 and beta = 1, what is the "
        "posterior mean?", BBP, {"alpha": 1, "beta": 1, "successes": 15, "trials": 20}, "posterior_mean"),
    row("The ship's log lists 15 successes in 20 trials; with prior alpha = 1 and beta = 1, what is the posterior "
        "mean?", BBP, {"alpha": 1, "beta": 1, "successes": 15, "trials": 20}, "posterior_mean"),
    row("The log of 15 successes in 20 trials is kept; with prior alpha = 1 and beta = 1, what is the posterior "
        "mean?", BBP, {"alpha": 1, "beta": 1, "successes": 15, "trials": 20}, "posterior_mean"),
    row("A careful saver with risk tolerance 800 weighs outcomes [0, 2000] with probabilities [0.5, 0.5]. What is "
        "her certainty equivalent under exponential utility?", CE,
        {"outcomes": [0, 2000], "probabilities": HALF, "risk_tolerance": 800}, "certainty_equivalent"),
    row("A positive result with likelihood ratio 6 follows a negative history; the pre-test probability is 0.2. "
        "What is the post-test probability?", LR, {"prior": 0.2, "likelihood_ratio": 6}, "posterior"),
    # Words outside the name: a clause in an aside, a phrase after the value; the same kind naming it.
    row("Payoffs [[50, -10], [20, 15]] (a minus sign marks a loss)" + SMALL_Q, EV,
        {"payoffs": [[50, -10], [20, 15]], "probabilities": HALF}, "best_action"),
    row("Payoffs [[50, 10], [20, 15]] (fees already deducted)" + SMALL_Q, EV, {"payoffs": SMALL, "probabilities": HALF},
        "best_action"),
    row("Payoffs [[50, 10], [20, 15]] with charges already netted out and state probabilities [0.5, 0.5]: which "
        "action has the best expected value?", EV, {"payoffs": SMALL, "probabilities": HALF}, "best_action"),
    row("Payoffs [[50, 10], [20, 15]] (entries are fees)" + SMALL_Q),
    row("Payoffs [[50, 10], [20, 15]] (dollars)" + SMALL_Q, EV, {"payoffs": SMALL, "probabilities": HALF},
        "best_action"),
    row("Payoffs [[50, 10], [20, 15]] (in thousands of dollars)" + SMALL_Q, EV,
        {"payoffs": SMALL, "probabilities": HALF}, "best_action"),
    row("Payoffs [[50, 10], [20, 15]] (net profits)" + SMALL_Q, EV, {"payoffs": SMALL, "probabilities": HALF},
        "best_action"),
    row("Payoffs [[50, 10], [20, 15], [30, 30]] under the maximin rule (safest worst case): which action?", DC,
        {"payoffs": [[50, 10], [20, 15], [30, 30]], "criterion": "maximin"}, "best_action"),
    row("With a Dirichlet(2, 2, 2) prior and counts [7, 0, 3] (the last option lost every round), what are the "
        "posterior means?", DMP, {"alpha": [2, 2, 2], "counts": [7, 0, 3]}, "posterior_means"),
    # The forms of the other outcome's words.
    row("Rule of succession: 12 successes, 15 trials. Probability of failing next?"),
    row("Rule of succession: 12 successes in 15 trials. Chance that the next trial fails?"),
    row("Rule of succession with 3 failures in 15 trials: what is the probability that the next trial succeeds?"),
    row("Rule of succession: 12 successes in 15 trials. What is the probability that the next trial succeeds?", RS,
        {"successes": 12, "trials": 15}, "p_next"),
    # A word of the capability's own texts modifying the input's noun, and a share by another word.
    row("Predictive mean and variance of the next count for gamma shape 12 and rate 4, events = 3?", GPP,
        {"shape": 12, "rate": 4, "events": 3}, "predictive_mean"),
    row("The Bayes factor is 2.5 and H1 has a 30% prior chance. What are the posterior odds?", BF,
        {"bayes_factor": 2.5, "prior": 0.3}, "posterior_odds"),
    # A condition of the asked clause that names another of the capability's quantities, beside one that
    # says something of its own.
    row("By the rule of succession with 6 successes in 11 trials, what is the probability that the next trial "
        "succeeds if the previous trial failed?", RS, {"successes": 6, "trials": 11}, "p_next"),
    row("By the rule of succession with 6 successes in 11 trials, what is the probability that the next trial "
        "succeeds where every retry costs time?", RS, {"successes": 6, "trials": 11}, "p_next"),
    row("What is the variance of the Ishigami function with a = 7 and b = 0.1 when x2 is fixed?"),
    # A table of counts named by what is counted.
    row("Poisson failure counts per year [2, 3, 2] with a gamma prior of shape 2 and rate 1: what is the posterior "
        "mean of the rate?", GPO, {"shape": 2, "rate": 1, "counts": [2, 3, 2]}, "posterior_mean"),
    # An interval's ends named by a preposition or its name are not the data, which takes the next list.
    row("Monte Carlo integration of f with x in [1, 3]: sampled values [0.5, 0.7, 0.9]. What is the estimate?"),
    row("Integration range: [1, 3]. Sampled values [0.5, 0.7, 0.9]. Monte Carlo estimate of the integral?"),
]

if __name__ == "__main__":
    with open(__file__.replace(".py", ".json"), "w", encoding="utf-8") as f:
        json.dump(ROWS, f, indent=1, ensure_ascii=False)
        f.write("\n")
