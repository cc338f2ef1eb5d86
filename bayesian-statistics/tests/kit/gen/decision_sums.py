#!/usr/bin/env python3
"""Writes decision_sums.inc: requests of the decision and screening procedures whose sums of
products, mixtures and differences cancel (expected values of rows whose large payoffs nearly
balance, the gains of a test over nearly equal actions, a Hurwicz mixture of payoffs of opposite
sign, elementary effects of opposite sign, a control nearly uncorrelated with the outputs), each
output with its reference from the textbook forms that edge_sweep.py uses, at the inputs as the
doubles the program reads.

Every reference is evaluated at 800 and 1600 digits and kept only where the two agree to 1e-30
relative, and checked at 3200.

REFUSED are requests the program refuses as too extreme, with the texts the message must hold:
the name of an input that takes the arithmetic out of the doubles, or the whole number as written.

    python3 decision_sums.py > decision_sums.inc
"""
import sys
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
import edge_sweep as es  # noqa: E402

# (capability, inputs as typed)
CASES = [
    # rows whose large payoffs nearly cancel under the probabilities
    ("expected_value_decision", {"payoffs": "[[9e16, 1, -1e16], [1.5, 1.5, 1.5]]", "probabilities": "0.1, 0.0, 0.9"}),
    ("expected_value_decision", {"payoffs": "[[3e16, 1, -1e16], [0.5, 0.5, 0.5]]", "probabilities": "0.1, 0.6, 0.3"}),
    ("expected_value_decision", {"payoffs": "[[1e300, -1e300], [1e-300, 1e-300]]", "probabilities": "0.7, 0.3"}),
    ("bayes_action_minimum_expected_loss", {"losses": "[[3e16, 2, -1e16], [1, 1, 1]]",
                                            "probabilities": "0.1, 0.6, 0.3"}),
    ("bayes_action_minimum_expected_loss", {"losses": "[[0.1, 0.2, -0.3], [0.7, -0.1, -0.6]]",
                                            "probabilities": "0.3, 0.3, 0.4"}),
    ("expected_value_of_perfect_information", {"payoffs": "[[3e16, -1e16], [1, 1]]", "probabilities": "0.1, 0.9"}),
    ("expected_value_of_perfect_information", {"payoffs": "[[0.1, 0.7], [0.3, 0.3]]", "probabilities": "0.3, 0.7"}),
    # the gains of a test over actions whose expected values nearly agree
    ("expected_value_of_sample_information", {"payoffs": "[[9e16, -1e16], [1, 1]]", "priors": "0.1, 0.9",
                                              "likelihoods": "[[0.6, 0.2], [0.4, 0.8]]"}),
    ("expected_value_of_sample_information", {"payoffs": "[[0.3, 0.1], [0.1, 0.3]]", "priors": "0.5, 0.5",
                                              "likelihoods": "[[0.7, 0.3], [0.3, 0.7]]"}),
    ("expected_value_of_sample_information", {"payoffs": "[[1e17, -3e16, 7], [2, 2, 2]]",
                                              "priors": "0.1, 0.3, 0.6",
                                              "likelihoods": "[[0.9, 0.1, 0.5], [0.1, 0.9, 0.5]]"}),
    # a Hurwicz mixture of payoffs of opposite sign
    ("decision_criteria_under_uncertainty", {"payoffs": "[[7e16, -3e16], [1, 2]]", "criterion": "hurwicz",
                                             "optimism": "0.3"}),
    ("decision_criteria_under_uncertainty", {"payoffs": "[[0.7, -0.3], [0.1, 0.2]]", "criterion": "hurwicz",
                                             "optimism": "0.3"}),
    ("decision_criteria_under_uncertainty", {"payoffs": "[[1e300, -1e-300], [5, 5]]", "criterion": "hurwicz",
                                             "optimism": "1e-310"}),
    # elementary effects of opposite sign, and nearly equal effects
    ("morris_elementary_effects", {"outputs": "[[0, 0.1], [0.3, 0.2]]", "delta": "0.1"}),
    ("morris_elementary_effects", {"outputs": "[[0, 1e17], [0, 1.0000000000000002e17], [0, 1.0000000000000003e17]]",
                                   "delta": "0.1"}),
    ("morris_elementary_effects", {"outputs": "[[1, 3e16, 5], [2, -1e16, 0.1], [0.5, 0.7, 0.9]]", "delta": "0.3"}),
    # a control nearly uncorrelated with the outputs, a correction that nearly cancels the mean
    ("control_variate_estimate", {"y": "0.1, 0.2, 0.3, 0.4", "c": "0.4, 0.1, 0.1, 0.4", "control_mean": "0.3"}),
    ("control_variate_estimate", {"y": "1e8, 1, 2, 3", "c": "0.1, 0.2, 0.7, 0.3", "control_mean": "0.3"}),
]

# (capability, inputs as typed, texts the message must hold)
REFUSED = [
    ("gamma_credible_interval", {"shape": "1e300", "rate": "1e-300"}, ["shape", "rate"]),
    ("uncertainty_power", {"x": "3", "ux": "0.1", "exponent": "700"}, ["exponent"]),
    ("bayes_factor_binomial_simple", {"successes": "1", "trials": 9223372036854775808, "p0": "0.5", "p1": "0.6"},
     ["trials: ", "9223372036854775808"]),
    ("beta_binomial_posterior", {"alpha": "1", "beta": "1", "successes": "1", "trials": -9223372036854775809},
     ["trials: ", "-9223372036854775809"]),
]


def evaluate(key, inputs, dps):
    with mp.workdps(dps):
        return es.FORMS[key](**es.arguments(key, inputs))


def flat(value):
    """Items of a list output, or of a matrix output row by row."""
    if isinstance(value, list) and value and isinstance(value[0], list):
        return [x for row in value for x in row]
    return value


def json_text(inputs):
    """The inputs as a JSON object: texts as strings, whole numbers as JSON numbers written out."""
    return "{" + ",".join(f'"{k}":{v}' if isinstance(v, int) else f'"{k}":"{v}"' for k, v in inputs.items()) + "}"


def main():
    answers, refusals = [], []
    for key, inputs in CASES:
        first, second, third = (evaluate(key, inputs, d) for d in (800, 1600, 3200))
        for name, value in first.items():
            es.agree(value, second[name], f"{key} {inputs} {name}")
            es.agree(second[name], third[name], f"{key} {inputs} {name} (third)")
            items = flat(value)
            if isinstance(items, list):
                for i, x in enumerate(items):
                    answers.append(f'  {{"{key}", R"({json_text(inputs)})", "{name}", {i}, {es.fmt(x)}}},')
            else:
                answers.append(f'  {{"{key}", R"({json_text(inputs)})", "{name}", -1, {es.fmt(value)}}},')
    for key, inputs, parts in REFUSED:
        texts = ", ".join(f'"{p}"' for p in parts)
        refusals.append(f'  {{"{key}", R"({json_text(inputs)})", {{{texts}}}}},')
    out = ["// Generated by decision_sums.py (textbook forms in mpmath at two precisions, checked at a third);",
           "// do not edit. DECISION_SUMS_ANSWER {capability, inputs, output, index, reference};",
           "// DECISION_SUMS_REFUSAL {capability, inputs, {texts the message holds}}"]
    out += ["#ifdef DECISION_SUMS_ANSWER"] + answers + ["#endif", "#ifdef DECISION_SUMS_REFUSAL"] + refusals
    out += ["#endif"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
