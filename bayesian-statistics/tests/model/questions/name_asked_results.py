#!/usr/bin/env python3
"""Names the asked result of the rows that ask for one result but were written without it.

Each target was read off the question by hand: the result a person asks for first. Run once from
this folder; rows already naming a result are left as they are."""
import json

ASKED = [
    ("tuning.json", "which action is the Bayes action?", "bayes_action"),
    ("tuning.json", "Which model has the highest posterior probability?", "best_model"),
    ("tuning_two.json", "Find the self-normalised estimate and the effective sample size.", "estimate"),
    ("tuning_three.json", "what's the posterior mean of the rate?", "posterior_mean"),
    ("held_out.json", "is most probable after the data, with priors [0.25, 0.25, 0.25, 0.25] and likelihoods [0.1, 0.2, 0.4, 0.3]?", "map_hypothesis"),
    ("set_four.json", "Which model is most probable after seeing the data, and how probable is it?", "best_model"),
    ("set_four.json", "Compute the first-order and total Sobol indices of Sobol's G-function with a = (0, 1, 4.5, 9, 99).", "first_order"),
    ("set_five.json", "with equal prior weight, how probable is the best one?", "best_probability"),
    ("set_five.json", "What is its positive likelihood ratio?", "lr_positive"),
    ("set_five.json", "which action minimizes posterior expected loss, and what's that loss?", "bayes_action"),
    ("set_five.json", "What's the standard error of the stratified estimate?", "standard_error"),
    ("set_five.json", "Find a beta prior with mean 0.3 and standard deviation 0.1.", "alpha"),
    ("set_five.json", "Which hypothesis ends up most probable, and with what posterior probability?", "map_hypothesis"),
    ("set_six.json", "Exact variance of Y?", "variance"),
    ("set_six.json", "Standard uncertainties of the outputs?", "uncertainties"),
    ("set_six.json", "Beta prior with mean 0.25 and SD 0.08: what's alpha?", "alpha"),
    ("set_eight.json", "Find the Bayes action and its posterior expected loss.", "bayes_action"),
    ("set_eight.json", "Give the self-normalised estimate and the effective sample size.", "estimate"),
    ("set_eight.json", "Find the Beta prior with mean 0.3 and standard deviation 0.1.", "alpha"),
    ("set_nine.json", "Which model comes out on top, and how probable is it?", "best_model"),
    ("set_ten.json", "Find the self-normalised estimate and the effective sample size.", "estimate"),
    ("set_ten.json", "Combine them into a weighted mean with its uncertainty and give the Birge ratio.", "weighted_mean"),
    ("set_ten.json", "Find the beta prior with mean 0.3 and standard deviation 0.1.", "alpha"),
    ("set_eleven.json", "Find the beta prior with mean 0.3 and standard deviation 0.1.", "alpha"),
    ("fresh_one.json", "what's the weighted mean and its uncertainty?", "weighted_mean"),
    ("fresh_two.json", "What's the inverse-variance weighted mean of the three results?", "weighted_mean"),
    ("fresh_two.json", "What's the posterior mean failure rate?", "posterior_mean"),
    ("fresh_held_out.json", "what's the weighted mean and its uncertainty?", "weighted_mean"),
    ("fresh_held_out.json", "Estimate the integral of f from 0 to 2 and give its standard error.", "estimate"),
    ("fresh_three.json", "compute the variance and the first-order indices.", "variance"),
    ("fresh_four.json", "Give the estimate and its standard error.", "estimate"),
    ("fresh_five.json", "Compute the self-normalised importance sampling estimate and the effective sample size.", "estimate"),
    ("fresh_five.json", "What's the Monte Carlo estimate and its standard error?", "estimate"),
    ("fresh_six.json", "Find the exact mean and variance of Y.", "mean"),
    ("fresh_seven.json", "What's the importance sampling estimate and the effective sample size?", "estimate"),
    ("fresh_seven.json", "Find the exact mean and variance of Y.", "mean"),
    ("fresh_seven.json", "compute the first-order and total Sobol indices of each input.", "first_order"),
    ("fresh_eight.json", "What's μ* (mean absolute elementary effect) for each input?", "mu_star"),
]

def main():
    files = {}
    for name, ending, target in ASKED:
        rows = files.setdefault(name, json.load(open(name, encoding="utf-8")))
        hits = [r for r in rows if r["text"].endswith(ending)]
        assert len(hits) >= 1, (name, ending)
        for r in hits:
            if r["target"] == "":
                r["target"] = target
    for name, rows in files.items():
        with open(name, "w", encoding="utf-8") as f:
            json.dump(rows, f, indent=1, ensure_ascii=False)
            f.write("\n")

main()
