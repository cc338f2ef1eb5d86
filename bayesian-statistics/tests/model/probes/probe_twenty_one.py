#!/usr/bin/env python3
"""Writes probe_twenty_one.json: questions without a question verb whose last clause or sentence asks
(for the other outcome, or for what the opening words name), conditions in the asking clause that the
answered result holds or does not, and words that change a meaning where they qualify a value or the
asked result beside the same words standing as bystanders (a direction said of a thing of its own, an
aside that says something of its own, a criterion named generically, a bound after a comma, a list of
asked results, a phrase that names the value after it). Each right reading was worked out by hand;
the conversions (a Hurwicz weight on the worst outcome to an optimism, a percentage to a fraction)
are computed here. "key": "" marks a question whose answer is no result of any capability, so only a
refusal is right."""
import json

def row(text, key="", inputs=None, target=""):
    return {"text": text, "key": key, "inputs": inputs or {}, "target": target}

RS = "rule_of_succession"
SI = "sobol_indices_ishigami"
DT = "diagnostic_test_predictive_values"
OP = "odds_to_probability"
EV = "expected_value_decision"
DC = "decision_criteria_under_uncertainty"
NN = "normal_normal_summary"
GPP = "gamma_poisson_predictive"
UF = "uncertainty_function"
ME = "morris_elementary_effects"

RS_IN = {"successes": 7, "trials": 10}
SI_IN = {"a": 6, "b": 0.1}
DT_IN = {"prevalence": 2 / 100, "sensitivity": 95 / 100, "specificity": 90 / 100}
DT_Q = "Sensitivity 95%, specificity 90%, prevalence 2%. "
PAYOFFS = [[10, 2], [4, 6]]
EV_IN = {"payoffs": PAYOFFS, "probabilities": [0.5, 0.5]}
NN_IN = {"prior_mean": 0, "prior_sd": 2, "sigma": 1, "sample_mean": 1.5, "n": 4}

ROWS = [
    # Without a question verb: the last sentence asks, for the other outcome or for the named one.
    row("Rule of succession: 7 successes in 10 trials. Probability the next trial is a failure?"),
    row("Rule of succession: 7 successes in 10 trials. Probability the next trial is a success?", RS, RS_IN, "p_next"),
    row("Laplace rule: 7 successes in 10 trials. Chance of failure next time?"),
    row("Laplace rule: 7 successes in 10 trials. Chance of success next time?", RS, RS_IN, "p_next"),
    row("Laplace's rule of succession - 7 successes in 10 trials - probability of a failure on the next trial?"),
    row("Laplace's rule of succession - 7 successes in 10 trials - probability of a success on the next trial?", RS,
        RS_IN, "p_next"),
    row("Rule of succession; 7 successes in 10 trials; chance the next trial fails?"),
    row("Rule of succession; 7 successes in 10 trials; chance the next trial succeeds?", RS, RS_IN, "p_next"),
    # A condition in the asking clause that the answered result does not hold, beside none.
    row("Variance of the Ishigami function with a = 6 and b = 0.1 when x3 is fixed?"),
    row("Variance of the Ishigami function with a = 6 and b = 0.1?", SI, SI_IN, "variance"),
    row("Ishigami function, a = 6, b = 0.1: variance when x1 is held constant?"),
    row("Ishigami function, a = 6, b = 0.1: variance?", SI, SI_IN, "variance"),
    row(DT_Q + "What is the probability that a person who tests positive is actually healthy?"),
    row(DT_Q + "What is the probability that a person who tests positive has the condition?", DT, DT_IN, "ppv"),
    row(DT_Q + "What is the probability that a patient who tests negative is disease-free?", DT, DT_IN, "npv"),
    row(DT_Q + "What is the probability that a person tests positive?", DT, DT_IN, "p_positive"),
    # A direction said with a value: of the input's outcome, or of a thing of its own.
    row("Prevalence 2%, sensitivity 80% against the reference test, specificity 95%. What is the positive "
        "predictive value?", DT, {"prevalence": 0.02, "sensitivity": 0.8, "specificity": 0.95}, "ppv"),
    row("The odds are 4 against. What is the probability?", OP, {"odds": 1 / 4}, "probability"),
    row("Prevalence 2%, sensitivity 0.8 (validated against biopsy), specificity 0.95. What is the positive "
        "predictive value?", DT, {"prevalence": 0.02, "sensitivity": 0.8, "specificity": 0.95}, "ppv"),
    row("The odds are 3 (against). What is the probability?", OP, {"odds": 1 / 3}, "probability"),
    row("odds = 4, against the event. What is the probability?", OP, {"odds": 1 / 4}, "probability"),
    # An aside that says something of its own, beside one that names the value.
    row("Payoffs [[10, 2], [4, 6]], Hurwicz criterion with optimism 0.6 (the pessimists disagree). Which action is "
        "chosen?", DC, {"payoffs": PAYOFFS, "criterion": "hurwicz", "optimism": 0.6}, "best_action"),
    row("Payoffs [[10, 2], [4, 6]], Hurwicz criterion with weight 0.6 (on the worst outcome). Which action is chosen?",
        DC, {"payoffs": PAYOFFS, "criterion": "hurwicz", "optimism": 1 - 0.6}, "best_action"),
    row("Payoff matrix [[10, -2], [4, 6]] (negative entries are losses) with probabilities [0.5, 0.5]. Which action "
        "has the best expected value?", EV, {"payoffs": [[10, -2], [4, 6]], "probabilities": [0.5, 0.5]},
        "best_action"),
    row("sigma = 16 (the variance of one draw), half_width = 0.5, level = 0.95. How many Monte Carlo draws are "
        "needed?", "monte_carlo_sample_size", {"sigma": 4.0, "half_width": 0.5, "level": 0.95}, "draws"),
    # A criterion named generically, beside one named by another capability's choice.
    row("Our decision criterion needs it: payoffs [[10, 2], [4, 6]] with state probabilities [0.5, 0.5]. Which "
        "action has the best expected value?", EV, EV_IN, "best_action"),
    row("Decision criterion aside, payoffs [[10, 2], [4, 6]] and probabilities [0.5, 0.5]: which action has the "
        "best expected value?", EV, EV_IN, "best_action"),
    row("Payoffs [[10, 2], [4, 6]] with state probabilities [0.5, 0.5]: which action does the Hurwicz criterion "
        "choose?"),
    # A second direction word of one phrase names what the first is said of.
    row("Payoffs [[10, 2], [4, 6], [5, 5]]: under the maximin criterion, which action has the best worst case?", DC,
        {"payoffs": [[10, 2], [4, 6], [5, 5]], "criterion": "maximin"}, "best_action"),
    row("Loss table [[0, 10], [15, 5]] with posterior probabilities [0.5, 0.5]: which action has the largest "
        "expected loss?"),
    # A bound after a comma is no bound of the asked result; a bound with it is.
    row("Prior mean 0, prior sd 2, known sigma 1, n = 4, sample mean 1.5. What is the posterior mean, up to "
        "rounding?", NN, NN_IN, "posterior_mean"),
    row("Posterior shape 6 and rate 2: what is the probability of 3 events or fewer in the next period?", GPP,
        {"shape": 6, "rate": 2, "events": 3}, "prob_at_most"),
    # A phrase that names the value after it asks nothing.
    row("Known: sigma 1, prior mean 0, prior sd 2, sample mean 1.5, n = 4 - what is the posterior mean?", NN, NN_IN,
        "posterior_mean"),
    # A list of asked results, beside a result of another capability.
    row("Value and uncertainty of log10(x) for x = 100 with standard uncertainty 5?", UF,
        {"x": 100, "ux": 5, "function": "log10"}),
    row("Relative uncertainty of log10(x) for x = 100 with standard uncertainty 5?"),
    # A percentage for an input whose texts take one.
    row("Morris screening with step 20%: outputs [[1.0, 1.5, 1.1], [2.0, 2.6, 2.1]]. What is the mean absolute "
        "elementary effect?", ME, {"outputs": [[1.0, 1.5, 1.1], [2.0, 2.6, 2.1]], "delta": 20 / 100}, "mu_star"),
]

if __name__ == "__main__":
    with open(__file__.replace(".py", ".json"), "w") as f:
        json.dump(ROWS, f, indent=1, ensure_ascii=False)
        f.write("\n")
